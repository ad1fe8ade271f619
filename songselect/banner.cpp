/*
 * Builds the banner frame once and leaves commands on its actors to keep it current. Sizes, zooms,
 * course mode and the music rate are read while building; the song, the money match state and the
 * screen's own banner are read when a command runs. The layers are added back to front: fallback
 * picture, proxy, rate strip, effects strip, CD title. The handlers capture the System by
 * reference, so it must outlive the frame.
 */
#include "songselect/banner.hpp"

#include <algorithm>
#include <cstdio>

#include "core/colors.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/later_subsystems.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "players/offline_client.hpp"
#include "scene/proxy.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "songselect/overlay_shared.hpp"

namespace qlv {
namespace {

// A function that has not been set counts as a no.
bool Ask(const System& sys, Overridable<bool()> f) {
  const std::function<bool()>* fn = sys.functions.find(f);
  return fn && (*fn)();
}

// A money match here, or one on its way back into its room, and a song of scripts of its own.
bool EffectsOff(System& sys) {
  const Song* song = sys.svc.selection.current_song();
  if (!song || !(Ask(sys, fn::MoneyMatch::Live) || Ask(sys, fn::MoneyMatch::Rejoining)))
    return false;
  // The song is looked into after the cheaper match questions, and an answer that is not known yet
  // counts as no scripts, which keeps the strip hidden.
  const std::optional<bool> scripts = Quorlavine(sys).SongHasScripts(*song);
  return scripts.value_or(false);
}

void ShowCdTitle(scene::Sprite& cd) {
  const auto& size = cd.texture_size();
  // Without a usable size there is no zoom to work out, so the sprite stays hidden as load left
  // it.
  if (!size || size->image_width <= 0 || size->image_height <= 0) return;
  cd.visible(true).finishtweening();
  const double zoom = CdTitleZoom(size->image_width, size->image_height);
  // Starting from 0 makes this one whole turn in half a second, also when the previous title was
  // cut off in mid-spin.
  cd.zoom(zoom).rotationy(0).linear(0.5).rotationy(360);
}

}  // namespace

double BannerZoom(bool wide) {
  return wide ? 0.7655 : 0.75;
}

double EffectsZoom(double block_zoom, double column_scale, double column_zoom) {
  const double on_screen = block_zoom * column_scale * column_zoom;
  // The text is shrunk by three zooms in a row, so the floor is divided by their product: at 0.5
  // the zoom is 1.2, and 1.2 * 0.5 = 0.6 on screen. At 0.7655 the quotient is about 0.78 and 0.85
  // wins. A product of 0 would divide by zero, hence the test.
  return on_screen > 0 ? std::max(0.85, 0.6 / on_screen) : 0.85;
}

double CdTitleZoom(double width, double height) {
  const double long_side = std::max(width, height), short_side = std::min(width, height);
  if (long_side <= 0 || short_side <= 0) return 0;
  // A 100 x 100 picture gets ratio 2.5 and zoom 0.55, so 55 x 55. A 300 x 60 one gets ratio 5 and
  // zoom 0.367, so 110 x 22.
  const double ratio = std::max(long_side / short_side, 2.5);
  return 22 / long_side * ratio;
}

std::string RateText(double rate, const std::string& title) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", rate);
  return std::string(buf) + "x " + title;
}

std::unique_ptr<scene::Frame> BannerBlock(System& sys) {
  const bool wide = IsWideScreen(sys);
  const double zoom = BannerZoom(wide);
  const double cx = sys.svc.display.width() / 2;
  const double w = kBannerWidth, h = kBannerHeight;
  // The frame is placed by its centre; adding half the zoomed height keeps the top edge at y = 34
  // for either zoom.
  auto root = std::make_unique<scene::Frame>(scene::Frame::make()
                                                 .name("banner")
                                                 .xy(cx - (wide ? 170 : 165), 34 + h / 2 * zoom)
                                                 .zoom(zoom));
  const bool show_banners = EnginePrefBool(sys, "ShowBanners", true);
  const bool course = sys.svc.style.is_course_mode();
  std::string fallback;
  if (sys.functions.find(fn::GetFallbackBanner))
    fallback = sys.functions.call(fn::GetFallbackBanner);
  auto& fallback_banner = root->add(scene::Sprite::make(fallback).name("FallbackBanner"));
  fallback_banner.zoomto(w, h);
  if (show_banners) {
    fallback_banner.on("Banner", [&sys, course](scene::Actor& self) {
      bool has = false;
      if (course) {
        has = false;  // no course here names a banner of its own
      } else if (const Song* song = sys.svc.selection.current_song()) {
        // The fallback shows when there is no song or the song names no banner.
        has = !song->banner.empty();
      }
      self.visible(!has);
    });
    for (const char* message : {"On", "CurrentSongChanged", "CurrentCourseChanged"})
      fallback_banner.on(message, [](scene::Actor& self) { self.playcommand("Banner"); });
    auto& proxy = root->add(scene::Proxy::make().name("BannerProxy"));
    proxy.on("On", [&sys](scene::Actor& self) {
      // The screen's own banner, when it has one: drawn here in its place.
      const scene::Frame* screen = sys.svc.screens.top_frame();
      static_cast<scene::Proxy&>(self).settarget(screen ? screen->child("Banner") : nullptr);
    });
  }
  // Read once: at a rate of 1 no strip is made, and a later change of rate does not reach this
  // frame.
  const double rate = sys.global().ActiveModifiers.MusicRate();
  if (rate != 1) {
    auto& strip = root->add(scene::Frame::make().name("MusicRate").y(h / 2 - 14));
    strip.add(scene::Quad::make().size(w, 28).diffuse(Color{0, 0, 0, 0.7}));
    auto& text = strip.add(
        scene::Text::make(Look::Fonts.Body22).maxwidth(w - 16).diffuse(Look::Colors.Text));
    text.on("On", [&sys, rate](scene::Actor& self) {
      static_cast<scene::Text&>(self).settext(
          RateText(rate, sys.svc.theme.get_string("OptionTitles", "MusicRate")));
    });
  }
  {
    const double effects_zoom =
        EffectsZoom(zoom, SSMLayout::ColumnScale(sys), SSMLayout::ColumnZoom(sys));
    auto& effects = root->add(scene::Frame::make().name("EffectsOff").visible(false));
    auto& strip = effects.add(scene::Quad::make().name("Strip").diffuse(Color{0, 0, 0, 0.8}));
    auto& line = effects.add(scene::Text::make(Look::Fonts.Body16)
                                 .name("Line")
                                 .zoom(effects_zoom)
                                 .maxwidth((w - 12) / effects_zoom)
                                 .diffuse(Look::Colors.Gold)
                                 .settext(sys.svc.theme.get_string("QLVMoneyMatch", "EffectsOff")));
    // Measured after the words and zoom are set. The strip grows with the line, and its lower edge
    // stays on the banner's.
    const double tall = std::max(14.0, line.zoomed_height() + 4);
    strip.size(w, tall);
    effects.y(h / 2 - tall / 2);
    auto update = [&sys](scene::Actor& self) { self.visible(EffectsOff(sys)); };
    for (const char* message : {"On", "CurrentSongChanged", kMoneyMatchChanged})
      effects.on(message, update);
  }
  if (!course) {
    auto& cd = root->add(scene::Sprite::make().name("CDTitle").draworder(101).visible(false));
    cd.xy(w / 2 - 30, h / 2 - 20);
    auto load = [&sys](scene::Actor& self) {
      auto& sprite = static_cast<scene::Sprite&>(self);
      const Song* song = sys.svc.selection.current_song();
      // Ends a spin still under way, so that it does not carry on with the next song's picture.
      sprite.stoptweening();
      if (!song || song->cd_title.empty()) {
        sprite.visible(false).load("");
        return;
      }
      // No background loading here: the picture is loaded at once.
      sprite.load(song->cd_title);
      sprite.playcommand("TextureReady");
    };
    cd.on("On", load);
    cd.on("CurrentSongChanged", load);
    cd.on("TextureReady",
          [](scene::Actor& self) { ShowCdTitle(static_cast<scene::Sprite&>(self)); });
  }
  return root;
}

}  // namespace qlv
