#pragma once
// A notice over a whole screen: the screen dims, and a glowing panel says something with an
// optional heading.

#include <optional>
#include <string>

#include "look/look.hpp"
#include "scene/frame.hpp"

namespace qlv::Look {

struct NoticeParams {
  std::optional<std::string> heading{};  // shown in capitals
  std::string text{};
  Color color = Colors.Cyan;   // the panel's and the heading's glow
  double h = 200;              // the panel's height
  std::string show{}, hide{};  // the commands that bring it up and take it down
};

// A frame centred on the screen: "Dim" (the screen in Night, transparent until shown) and "Box"
// (the panel min(W - 48, 760) wide with the "Heading" and the "Body"). "SetText" {text} or {Text}
// changes the body (empty when neither is given).
scene::Frame Notice(const System& sys, const NoticeParams& p);

}  // namespace qlv::Look
