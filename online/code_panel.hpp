#pragma once
// What the screens that show a code to scan share (the outside links' screens, the arcade
// pairing screen): the header, the explanatory line under it, a Cyan neon panel a little below
// the screen's middle with the QR code's square at its left (landscape) or on top (portrait),
// and the hint line; the texts beside or under the square are each screen's own.

#include <optional>
#include <string>
#include <vector>

#include "online/context.hpp"

namespace qlv::scene {
class Frame;
class Quad;
}  // namespace qlv::scene

namespace qlv::online {

// What a code screen shows around its code: the heading and explanation, the panel's and the
// square's sizes, and the hint line.
struct CodePanelWords {
  std::string title, explanation;
  double panel_w = 0, panel_h = 0, square = 0;
  std::string hints;
  std::optional<std::string> touch_hints;  // on touch-first devices
};

// The pieces a screen fills: the panel ("Panel"), the dim square and the QR code ("Square/Dim",
// "Square/QR" with "Margin" and "Modules"), the hint line, and where the texts stand in the panel.
struct CodePanel {
  scene::Frame* panel = nullptr;
  scene::Quad* dim = nullptr;
  scene::Frame* qr = nullptr;
  scene::Frame* hints = nullptr;
  double square = 0;
  double text_x = 0, text_w = 0, text_top = 0;
  bool portrait = false;
};
CodePanel AddCodePanel(const OnlineContext& cx, scene::Frame& root, const CodePanelWords& words);

// Draws the rows on the QR code ("1" dark, "0" light) and shows it while there are rows, the dim
// square otherwise.
void ShowCode(const CodePanel& panel, const std::vector<std::string>& rows);

}  // namespace qlv::online
