/*
 * Builds the actors for the top middle of the results: the title bar over the banner, the line of
 * tempo, length and artist below it, and the pulsing Start hint. The builders read the current
 * song or course, the style and the music rate from the context while building, and hand the
 * caller frames to own. Vertical places come from SongTitleY, so the banner and whatever is
 * measured from its foot move together in the casual game mode. SongFeatures and CasualHelpText
 * exclude each other: in a given mode one of them returns null, so the caller must accept a
 * missing frame.
 */
#include "results/song_block.hpp"

#include <cmath>
#include <cstdio>

#include "core/colors.hpp"
#include "core/display_bpm.hpp"
#include "core/play_helpers.hpp"
#include "core/typed_reads.hpp"
#include "core/utilities.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/song_selection.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::Results {
namespace {

constexpr double kTextZoom = 0.6;
// Half the zoomed bar is 146.3 wide, so texts aligned at 145 to either side end just inside it.
constexpr double kSideOffset = 145;

bool Casual(const ResultsContext& cx) {
  return cx.global().GameMode == "Casual";
}

// The bars' alpha: see-through under the look's own visual style.
double BarAlpha(const ResultsContext& cx) {
  return ThemePrefText(cx.system, "VisualStyle") == "Rarovovaz" ? 0.5 : 0.92;
}

// Takes the height before the zoom and scales it here along with the width, so the title bar's 25
// comes out 17.5 high and 292.6 wide. Name and place are left to the caller.
scene::Quad Bar(const ResultsContext& cx, double height) {
  return scene::Quad::make()
      .size(SongBlock::Width * SongBlock::Zoom, height * SongBlock::Zoom)
      .diffuse(Look::Colors.Panel)
      .diffusealpha(BarAlpha(cx));
}

// SongFeatures divides the song's length by this, so a zero, negative, infinite or NaN rate
// becomes 1.
double Rate(const ResultsContext& cx) {
  const double rate = cx.global().ActiveModifiers.MusicRate();
  return rate > 0 && std::isfinite(rate) ? rate : 1;
}

}  // namespace

double SongTitleY(std::string_view game_mode) {
  return SongBlock::TitleY + (game_mode == "Casual" ? SongBlock::CasualShift : 0);
}

// In the normal modes this is 46 + 66 + 57.4 = 169.4, which is also the top edge of the features
// bar (175 less half of 11.2). Changing one of these constants alone opens a gap or an overlap
// there.
double BannerFootY(std::string_view game_mode) {
  return SongTitleY(game_mode) + SongBlock::BannerGap +
         SongBlock::BannerHeight * SongBlock::Zoom / 2;
}

std::string FeaturesTempoText(std::string_view bpm, double rate, std::string_view rate_word) {
  if (rate == 1) return std::string(bpm) + " bpm";
  char buf[64];
  // %g drops trailing zeros, so 1.5 prints as "1.5x" and 2 as "2x".
  std::snprintf(buf, sizeof buf, "%gx", rate);
  return std::string(bpm) + " bpm (" + buf + " " + std::string(rate_word) + ")";
}

std::string FeaturesLengthText(double seconds) {
  if (!std::isfinite(seconds)) return {};
  // Negative lengths count as zero, and the cap at 1e12 keeps the cast within the range of long
  // long. The fraction is cut off, not rounded: 119.9 gives 119 seconds.
  const long long s = seconds > 0 ? static_cast<long long>(std::min(seconds, 1e12)) : 0;
  // The test uses the uncut value: exactly 3600 does not ask for the hours form, 3600.5 does.
  return ClockText(s, seconds > 3600);
}

std::string BannerPath(const ResultsContext& cx, const Song* song) {
  if (song && !song->banner.empty()) return song->banner;
  return cx.functions.call(fn::GetFallbackBanner);
}

std::string StageTitle(const ResultsContext& cx) {
  if (cx.style.is_course_mode()) {
    const Course* course = cx.selection.current_course();
    return course ? course->title : std::string();
  }
  const Song* song = cx.selection.current_song();
  return song ? song->display_full_title() : std::string();
}

std::unique_ptr<scene::Frame> TitleAndBanner(const ResultsContext& cx) {
  const double mid_x = cx.display.width() / 2;
  const double y = SongTitleY(cx.global().GameMode);
  // A course's songs' banners are not the course's: a course shows the look's own.
  const Song* song = cx.style.is_course_mode() ? nullptr : cx.selection.current_song();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("TitleAndBanner"));
  root->add(
      scene::Sprite::make(BannerPath(cx, song))
          .name("Banner")
          .xy(mid_x, y + SongBlock::BannerGap)
          .zoomto(SongBlock::Width * SongBlock::Zoom, SongBlock::BannerHeight * SongBlock::Zoom));
  // Added after the banner so that it is drawn over the banner's top edge, and before the title so
  // that the text stays on top.
  root->add(Bar(cx, SongBlock::TitleBarHeight).name("TitleBar").xy(mid_x, y));
  root->add(scene::Text::make("Common Normal")
                .name("Title")
                .xy(mid_x, y)
                .zoom(SongBlock::Zoom)
                .maxwidth(SongBlock::Width)
                .diffuse(Look::Colors.Text)
                .settext(StageTitle(cx)));
  return root;
}

std::unique_ptr<scene::Frame> SongFeatures(const ResultsContext& cx) {
  if (Casual(cx)) return nullptr;
  const double mid_x = cx.display.width() / 2;
  const double rate = Rate(cx);
  const Song* song = cx.selection.current_song();
  const PlayerNumber master = cx.players.master_player();
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("SongFeatures").xy(mid_x, SongBlock::FeaturesY));
  root->add(Bar(cx, SongBlock::FeaturesBarHeight).name("FeaturesBar"));

  const std::string tempo = FeaturesTempoText(StringifyDisplayBPMs(cx.system), rate,
                                              cx.theme.get_string("OptionTitles", "MusicRate"));
  root->add(scene::Text::make("Common Normal")
                .name("BPM")
                .zoom(kTextZoom)
                .maxwidth(SongBlock::Width / 0.875)
                .diffuse(Look::Colors.Text)
                .settext(tempo));

  std::string length;
  if (cx.style.is_course_mode()) {
    // Without a trail for the master player there is nothing to total, and the text stays empty.
    if (cx.selection.current_trail(master))
      length = FeaturesLengthText(TotalCourseLength(cx.system, master));
  } else if (song) {
    // Playing time at the chosen rate: 120 seconds at rate 1.5 show as 80.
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
      song && !cx.style.is_course_mode() ? song->artist.str() : std::string();
  // The artist starts at the left end and is squeezed to stay clear of the centred tempo. At
  // another rate the tempo text is longer, so the room falls from about 182 units before the zoom
  // to about 119.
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

std::unique_ptr<scene::Frame> CasualHelpText(const ResultsContext& cx) {
  if (!Casual(cx)) return nullptr;
  const double w = cx.display.width(), h = cx.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("CasualHelpText"));
  // Hidden at first: "On" waits three seconds and then queues "Pulse", which shows the text and
  // fades it between clear and opaque white.
  root->add(scene::Text::make("Common Bold")
                .name("PressStart")
                .xy(w / 2, h / 2 + 170)
                .zoom(0.55)
                .diffuse(Look::Colors.Text)
                .visible(false)
                .settext(cx.theme.get_string("ScreenEvaluation", "PressStartToContinue"))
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
