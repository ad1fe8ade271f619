#pragma once
// The noteskin preview piece: one hidden tap note of a noteskin in one column, named
// "NoteSkin_" and the noteskin's name ("NoteSkinVariant_" and the name for a variant), which
// screens draw through proxies. A noteskin the game does not have gives an inert piece of the
// same name.

#include <memory>
#include <optional>
#include <string>

namespace qlv {
class System;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv {

struct NoteSkinPreviewParams {
  std::string noteskin_name;
  std::optional<std::string> column{};  // the game's usual column when absent
  bool using_variant = false;
};

// The column a preview shows when none is asked for: "UpRight" in pump, "Key1" in kb7, else "Up".
std::string UsualPreviewColumn(const std::optional<std::string>& game);

std::unique_ptr<scene::Frame> NoteSkinPreview(const System& sys, const NoteSkinPreviewParams& p);

}  // namespace qlv
