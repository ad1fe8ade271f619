#pragma once
// Text with a neon halo under it: the text in the font's halo twin, drawn additively in the glow
// colour, under the text itself.

#include <optional>
#include <string>
#include <string_view>

#include "look/look.hpp"
#include "scene/frame.hpp"

namespace qlv::Look {

// The text with the letters a to z upper-cased; every other character as it is.
std::string Capitals(std::string_view text);
// The text for the all-capitals fonts, which have no middle dot: Capitals, every "·" a "•".
std::string AllCapitals(std::string_view text);

// A command's or message's text parameter: the text (a number as its text), or empty when it is
// missing or of another kind.
std::string ParamText(const Value& params, std::string_view key);
// The parameters of "SetText" {text}.
Value SetTextParams(std::string text);

struct GlowTextParams {
  std::string_view font{};  // a font with a halo twin
  std::string text{};
  Color color = Colors.Text;
  std::optional<Color> glow{};  // the halo's colour; the text's colour when not given
  double glow_alpha = 0.8;
  double zoom = 1;
  std::optional<double> maxwidth{};  // the widest on screen, after the zoom
  double align = 0.5;                // horizontal alignment: 0 left, 0.5 centred, 1 right
  std::string Name{};
};

// A frame of two texts, "Glow" then "Text", both with the zoom, the alignment and the maximum
// width divided by the zoom (so that the limit holds on screen). "SetText" {text} played on the
// frame sets both layers' text.
scene::Frame GlowText(const GlowTextParams& p);

}  // namespace qlv::Look
