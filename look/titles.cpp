/*
 * Builds a screen's header and its bottom hint line, both out of glowing text. Header makes the
 * logo and title first, because the title must exist before its width can be measured, then hands
 * that width to PlaceHeader, which works on numbers alone, and applies the answer to both. After
 * that the event handlers take over: they slide the frame in, record the top screen's name through
 * HeaderScreen and fade the frame out, sharing one flag that marks the screen as leaving.
 */
#include "look/titles.hpp"

#include <algorithm>
#include <memory>

#include "core/notefield.hpp"
#include "core/system.hpp"
#include "look/glow_text.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::Look {
namespace {

constexpr double kLandscapeY = 34, kPortraitY = 64;
constexpr double kLandscapeLogo = 130, kPortraitLogo = 120, kSmallLogo = 97.5;
constexpr double kLogoLeft = 72, kLogoGap = 14, kRightMargin = 72;
constexpr double kPortraitLogoAbove = 40, kPortraitTitleBelow = 6;
constexpr double kSqueezedZoom = 0.9;
constexpr double kDrop = 16;

struct HeaderRecord {
  std::optional<std::string> screen;
};

}  // namespace

void OnScreenEnd(scene::Actor& actor, const std::function<void(scene::Actor&)>& fn) {
  actor.on("Off", fn);
  actor.on("Cancel", fn);
}

std::optional<std::string>& HeaderScreen(const System& sys) {
  return sys.part<HeaderRecord>().screen;
}

// On a 640-wide landscape screen the full logo and its gap end at 72 + 130 + 14 = 216, so a title
// up to 208 wide stays centred at 320. With the small logo the edge is 183.5, and zoomed to 0.9 a
// title up to about 303 still clears it.
HeaderPlace PlaceHeader(double w, bool portrait, double y, double title_width) {
  const double cx = w / 2;
  HeaderPlace place;
  if (portrait) {
    place.logo = {cx, y - kPortraitLogoAbove};
    place.logo_width = kPortraitLogo;
    place.title = {cx, y + kPortraitTitleBelow};
    return place;
  }
  const double half = title_width / 2;
  place.logo = {kLogoLeft + kLandscapeLogo / 2, y};
  place.logo_width = kLandscapeLogo;
  place.title = {cx, y};
  const double beside_logo = kLogoLeft + kLandscapeLogo + kLogoGap;
  if (cx - half >= beside_logo) return place;
  if (cx - kSqueezedZoom * half >= kLogoLeft + kSmallLogo + kLogoGap) {
    place.logo = {kLogoLeft + kSmallLogo / 2, y};
    place.logo_width = kSmallLogo;
    place.title_zoom = kSqueezedZoom;
    return place;
  }
  // Neither centred layout fits, so the logo keeps its full size and the title moves. At 640 wide
  // the free strip runs from 216 to 568, which puts the title's centre at 392 with a limit of 352.
  const double right = w - kRightMargin;
  place.title = {(beside_logo + right) / 2, y};
  place.title_limit = right - beside_logo;
  return place;
}

scene::Frame Header(const System& sys, const HeaderParams& p) {
  const bool portrait = IsPortraitScreen(sys);
  const double w = sys.svc.display.width();
  const double y = p.y.value_or(portrait ? kPortraitY : kLandscapeY);
  const double most = (portrait ? 0.9 : 0.5) * w;

  // The frame starts 16 above its place and transparent. The children carry the real screen
  // positions, so the frame rests at y 0.
  scene::Frame header = scene::Frame::make().name("QLVHeader").y(-kDrop).diffusealpha(0);
  scene::Sprite& logo = header.add(scene::Sprite::make(Art(sys, "Logo.png")).name("Logo"));
  scene::Frame& title = header.add(GlowText({.font = Fonts.Display32,
                                             .text = p.title,
                                             .glow = p.color,
                                             .maxwidth = most,
                                             .Name = "Title"}));
  // A missing "Text" layer counts as width 0, which gives the plain centred layout.
  const auto* text = title.child_as<scene::Text>("Text");
  const HeaderPlace place = PlaceHeader(w, portrait, y, text ? text->zoomed_width() : 0);
  logo.xy(place.logo.x, place.logo.y);
  // The zoom comes from the picture's own width; a picture without one is left unscaled rather
  // than divided by zero.
  if (logo.state().width > 0) logo.zoom(place.logo_width / logo.state().width);
  title.xy(place.title.x, place.title.y).zoom(place.title_zoom);
  // The cast relies on GlowText giving the title nothing but Text children. The limit goes to each
  // layer so that glow and letters stay the same width.
  if (place.title_limit)
    for (std::size_t i = 0; i < title.child_count(); ++i)
      static_cast<scene::Text*>(title.child_at(i))->maxwidth(*place.title_limit);

  // Shared by the three handlers below, which run long after this function has returned.
  auto leaving = std::make_shared<bool>(false);
  header.on("On", [&sys, leaving](scene::Actor& a) {
    const std::string& top = sys.svc.screens.top_screen_name();
    // An empty top screen name clears the record, so no earlier screen's name lingers.
    HeaderScreen(sys) = top.empty() ? std::nullopt : std::optional<std::string>(top);
    *leaving = false;
    a.decelerate(0.35).y(0).diffusealpha(1);
  });
  OnScreenEnd(header, [leaving](scene::Actor& a) {
    *leaving = true;
    a.linear(0.2).diffusealpha(0);
  });
  header.on("QLVNoticeOverHeader", [leaving](scene::Actor& a, const Value& params) {
    // A notice that comes or goes during the exit must not stop the fade or bring the header back.
    if (*leaving) return;
    const bool over = params.is_table() && params.get("On").truthy();
    // Finishing first completes an entrance still under way, so the header is at y 0 before only
    // its opacity changes.
    a.finishtweening().linear(0.15).diffusealpha(over ? 0 : 1);
  });
  return header;
}

scene::Frame Hints(const System& sys, const HintsParams& p) {
  const bool portrait = IsPortraitScreen(sys);
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  std::string shown = p.text;
  if (TouchFirst(sys) && p.touch) shown = *p.touch;
  scene::Frame hints = GlowText({.font = Fonts.Wide16,
                                 .text = shown,
                                 .color = Colors.Dim,
                                 .glow = Colors.Violet,
                                 .glow_alpha = 0.35,
                                 .zoom = portrait ? 0.75 : 0.8,
                                 .maxwidth = 0.94 * w,
                                 .Name = "Hints"})
                           .xy(w / 2, p.y.value_or(h - (portrait ? 24 : 18)));
  OnScreenEnd(hints, [](scene::Actor& a) { a.linear(0.2).diffusealpha(0); });
  return hints;
}

}  // namespace qlv::Look
