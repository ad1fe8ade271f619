/*
 * Formats the bringing line from a command's parameters and builds the plain layer that shows it.
 * BringingText takes the section as an argument, so the theme's own layer uses it too with its own
 * strings.
 */
#include "library/fallback/bringing.hpp"

#include "library/context.hpp"
#include "platform/display.hpp"
#include "platform/theme.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::library {

std::string BringingText(const ThemeResources& theme, const char* section, const Value& params) {
  // A missing or non-numeric count becomes 0 and a missing game an empty text, so the format gets
  // its three arguments in the order game, number, total.
  const auto whole = [](const Value& v) { return v.is_number() ? v : Value(0); };
  return FormatPrintf(theme.get_string(section, "Bringing"),
                      {params.get("Game").is_text() ? params.get("Game") : Value(""),
                       whole(params.get("Number")), whole(params.get("Total"))});
}

std::unique_ptr<scene::Frame> PlainBringingLayer(const LibraryContext& cx) {
  const double w = cx.display.width(), h = cx.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PlainBringing"));
  root->add(
      scene::Quad::make().name("Ground").xy(w / 2, h / 2).size(w, h).diffuse(Color{0, 0, 0, 1}));
  // Made without a text, so the line is blank until the first "Bringing" command. It is not
  // zoomed, so its width limit needs no correction.
  root->add(scene::Text::make("Common Normal")
                .name("Line")
                .xy(w / 2, h / 2)
                .maxwidth(0.9 * w)
                .on("Bringing", [&cx](scene::Actor& self, const Value& params) {
                  static_cast<scene::Text&>(self).settext(
                      BringingText(cx.theme, kPlainBringingSection, params));
                }));
  return root;
}

}  // namespace qlv::library
