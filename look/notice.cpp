/*
 * Builds the notice as two layers, a quad that dims the screen and a box with the panel and its
 * texts above it. Both start transparent and answer the same show and hide commands, each with its
 * own timing. The body alone can change afterwards, through a message that travels down the whole
 * frame.
 */
#include "look/notice.hpp"

#include <algorithm>

#include "core/system.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::Look {
namespace {

constexpr double kMargin = 48, kWidest = 760;
constexpr double kBodyZoom = 0.9;
constexpr double kBodyInset = 48;  // 24 units kept from either side
constexpr double kHeadingFromTop = 34, kBodyUnderHeading = 16;
constexpr double kDimmed = 0.86;
constexpr double kPanelFill = 0.9;

}  // namespace

scene::Frame Notice(const System& sys, const NoticeParams& p) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  // A screen 640 wide gets a panel of 592; from 808 on it stays at 760.
  const double panel_w = std::min(w - kMargin, kWidest);
  scene::Frame notice = scene::Frame::make().xy(w / 2, h / 2);

  notice.add(
      scene::Quad::make()
          .name("Dim")
          .size(w, h)
          .diffuse(Colors.Night)
          .diffusealpha(0)
          .on(p.show,
              [](scene::Actor& a) {
                // Starts opaque and settles at 0.86 in half a second. Stopping the running tween
                // first lets a notice shown during its own fade-out start at once.
                a.stoptweening().diffusealpha(1).linear(0.5).diffusealpha(kDimmed);
              })
          .on(p.hide, [](scene::Actor& a) { a.stoptweening().linear(0.5).diffusealpha(0); }));

  scene::Frame& box = notice.add(
      scene::Frame::make()
          .name("Box")
          .diffusealpha(0)
          .on(p.show,
              [](scene::Actor& a) {
                // The wait of 0.3 and the fade of 0.2 end together with the dimming's half second.
                a.stoptweening().diffusealpha(0).sleep(0.3).linear(0.2).diffusealpha(1);
              })
          .on(p.hide, [](scene::Actor& a) { a.stoptweening().linear(0.5).diffusealpha(0); }));
  box.add(Panel(sys, {.w = panel_w, .h = p.h, .color = p.color, .glow = true, .fill = kPanelFill}));
  if (p.heading) {
    scene::Frame& heading = box.add(GlowText({.font = Fonts.Display32,
                                              .text = Capitals(*p.heading),
                                              .glow = p.color,
                                              .zoom = 0.8,
                                              .Name = "Heading"})
                                        .y(-p.h / 2 + kHeadingFromTop));
    // The body's "SetText" reaches every child of the notice; the heading keeps its own.
    for (std::size_t i = 0; i < heading.child_count(); ++i)
      heading.child_at(i)->on("SetText", [](scene::Actor&) {});
  }
  // The wrap width counts unzoomed units, hence the division: a panel of 760 leaves 712 on screen,
  // which is about 791 before the zoom of 0.9.
  box.add(scene::Text::make("Common Normal")
              .name("Body")
              .settext(p.text)
              .diffuse(Colors.Text)
              .zoom(kBodyZoom)
              .wrapwidthpixels((panel_w - kBodyInset) / kBodyZoom)
              .y(p.heading ? kBodyUnderHeading : 0)
              .on("SetText", [](scene::Actor& a, const Value& params) {
                // "text" wins, and "Text" is read only when the first comes back empty.
                std::string text = ParamText(params, "text");
                if (text.empty()) text = ParamText(params, "Text");
                static_cast<scene::Text&>(a).settext(text);
              }));
  return notice;
}

}  // namespace qlv::Look
