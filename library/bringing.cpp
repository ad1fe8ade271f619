/*
 * Builds this theme's bringing layer and registers it together with the fallback's plain one. The
 * tree is laid out once from the display's size; after that only the "Bringing" command changes
 * it, putting the text that BringingText formats into the line. The handlers and makers hold the
 * context by reference, so it must outlive them.
 */
#include "library/bringing.hpp"

#include "core/notefield.hpp"
#include "library/context.hpp"
#include "library/fallback/bringing.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/other_games_bringing.hpp"
#include "platform/screens.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::library {

std::unique_ptr<scene::Frame> BringingLayer(const LibraryContext& cx) {
  const double w = cx.display.width(), h = cx.display.height();
  const double zoom = IsPortraitScreen(cx.system) ? 1.08 : 0.9;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Bringing"));
  root->add(
      scene::Quad::make().name("Ground").xy(w / 2, h / 2).size(w, h).diffuse(Look::Colors.Night));
  // The width limit is divided by the zoom because it applies before zooming: at w = 1000 and zoom
  // 0.9 it is 1000, drawn 900 wide.
  root->add(scene::Text::make("Common Normal")
                .name("Line")
                .xy(w / 2, h / 2)
                .zoom(zoom)
                .maxwidth(0.9 * w / zoom)
                .diffuse(Look::Colors.Text)
                .on("Bringing", [&cx](scene::Actor& self, const Value& params) {
                  static_cast<scene::Text&>(self).settext(
                      BringingText(cx.theme, kBringingSection, params));
                }));
  return root;
}

void InstallBringingLayers(const LibraryContext& cx) {
  cx.keep(cx.screens.add_element(kOtherGamesBringing, [&cx] { return PlainBringingLayer(cx); }));
  cx.keep(cx.screens.add_element(kOtherGamesBringing, [&cx] { return BringingLayer(cx); }));
}

}  // namespace qlv::library
