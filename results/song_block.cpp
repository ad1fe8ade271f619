#include "results/song_block.hpp"

#include <cmath>
#include <cstdio>

#include "core/colors.hpp"
#include "core/display_bpm.hpp"
#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "core/utilities.hpp"
#include "look/look.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::Results {
namespace {

constexpr double kTextZoom = 0.6;
constexpr double kSideOffset = 145;

bool Casual(const System& sys) {
  return sys.global().GameMode == "Casual";
}

// The bars' alpha: see-through under the look's own visual style.
double BarAlpha(const System& sys) {
  return ThemePrefText(sys, "VisualStyle") == "Rarovovaz" ? 0.5 : 0.92;
}

scene::Quad Bar(const System& sys, double height) {
  return scene::Quad::make()
      .size(SongBlock::Width * SongBlock::Zoom, height * SongBlock::Zoom)
      .diffuse(Look::Colors.Panel)
      .diffusealpha(BarAlpha(sys));
}

double Rate(const System& sys) {
  const double rate = sys.global().ActiveModifiers.MusicRate();
  return rate > 0 && std::isfinite(rate) ? rate : 1;
}

}  // namespace

double SongTitleY(std::string_view game_mode) {
  return SongBlock::TitleY + (game_mode == "Casual" ? SongBlock::CasualShift : 0);
}

double BannerFootY(std::string_view game_mode) {
  return SongTitleY(game_mode) + SongBlock::BannerGap +
         SongBlock::BannerHeight * SongBlock::Zoom / 2;
}

std::string FeaturesTempoText(std::string_view bpm, double rate, std::string_view rate_word) {
  if (rate == 1) return std::string(bpm) + " bpm";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%gx", rate);
  return std::string(bpm) + " bpm (" + buf + " " + std::string(rate_word) + ")";
}

std::string FeaturesLengthText(double seconds) {
  if (!std::isfinite(seconds)) return {};
  const long long s = seconds > 0 ? static_cast<long long>(std::min(seconds, 1e12)) : 0;
  return ClockText(s, seconds > 3600);
}

std::string BannerPath(System& sys, const Song* song) {
  if (song && !song->banner.empty()) return song->banner;
  return sys.functions.call(fn::GetFallbackBanner);
}

std::string StageTitle(const System& sys) {
  if (sys.svc.style.is_course_mode()) {
    const Course* course = sys.svc.selection.current_course();
    return course ? course->title : std::string();
  }
  const Song* song = sys.svc.selection.current_song();
  return song ? song->display_full_title() : std::string();
}

std::unique_ptr<scene::Frame> TitleAndBanner(System& sys) {
  const double cx = sys.svc.display.width() / 2;
  const double y = SongTitleY(sys.global().GameMode);
  // A course's songs' banners are not the course's: a course shows the look's own.
  const Song* song = sys.svc.style.is_course_mode() ? nullptr : sys.svc.selection.current_song();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("TitleAndBanner"));
  root->add(
      scene::Sprite::make(BannerPath(sys, song))
          .name("Banner")
          .xy(cx, y + SongBlock::BannerGap)
          .zoomto(SongBlock::Width * SongBlock::Zoom, SongBlock::BannerHeight * SongBlock::Zoom));
  root->add(Bar(sys, SongBlock::TitleBarHeight).name("TitleBar").xy(cx, y));
  root->add(scene::Text::make("Common Normal")
                .name("Title")
                .xy(cx, y)
                .zoom(SongBlock::Zoom)
                .maxwidth(SongBlock::Width)
                .diffuse(Look::Colors.Text)
                .settext(StageTitle(sys)));
  return root;
}

std::unique_ptr<scene::Frame> SongFeatures(System& sys) {
  if (Casual(sys)) return nullptr;
  const double cx = sys.svc.display.width() / 2;
  const double rate = Rate(sys);
  const Song* song = sys.svc.selection.current_song();
  const PlayerNumber master = sys.svc.players.master_player();
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("SongFeatures").xy(cx, SongBlock::FeaturesY));
  root->add(Bar(sys, SongBlock::FeaturesBarHeight).name("FeaturesBar"));

  const std::string tempo = FeaturesTempoText(
      StringifyDisplayBPMs(sys), rate, sys.svc.theme.get_string("OptionTitles", "MusicRate"));
  root->add(scene::Text::make("Common Normal")
                .name("BPM")
                .zoom(kTextZoom)
                .maxwidth(SongBlock::Width / 0.875)
                .diffuse(Look::Colors.Text)
                .settext(tempo));

  std::string length;
  if (sys.svc.style.is_course_mode()) {
    if (sys.svc.selection.current_trail(master))
      length = FeaturesLengthText(TotalCourseLength(sys, master));
  } else if (song) {
    length = FeaturesLengthText(song->music_length / rate);
  }
  root->add(scene::Text::make("Common Normal")
                .name("Length")
                .x(kSideOffset)
                .halign(1)
                .zoom(kTextZoom)
                .diffuse(Look::Colors.Text)
                .settext(length));

  const std::string artist =
      song && !sys.svc.style.is_course_mode() ? song->artist.str() : std::string();
  root->add(scene::Text::make("Common Normal")
                .name("Artist")
                .x(-kSideOffset)
                .halign(0)
                .zoom(kTextZoom)
                .maxwidth(SongBlock::Width / (rate == 1 ? 2.3 : 3.5))
                .diffuse(Look::Colors.Text)
                .settext(artist));
  return root;
}

std::unique_ptr<scene::Frame> CasualHelpText(System& sys) {
  if (!Casual(sys)) return nullptr;
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("CasualHelpText"));
  root->add(scene::Text::make("Common Bold")
                .name("PressStart")
                .xy(w / 2, h / 2 + 170)
                .zoom(0.55)
                .diffuse(Look::Colors.Text)
                .visible(false)
                .settext(sys.svc.theme.get_string("ScreenEvaluation", "PressStartToContinue"))
                .on("On", [](scene::Actor& a) { a.sleep(3).queuecommand("Pulse"); })
                .on("Pulse", [](scene::Actor& a) {
                  a.visible(true)
                      .diffuseshift()
                      .effectperiod(3)
                      .effectcolor1(Color{1, 1, 1, 0})
                      .effectcolor2(Color{1, 1, 1, 1});
                }));
  return root;
}

}  // namespace qlv::Results
