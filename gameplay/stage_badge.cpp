/*
 * Shows two lines of text at the top of the screen, worked out from one reading of the game's
 * state. BadgeFactsOf gathers that state, and the two line functions each take the first case that
 * fits, so the order of their tests decides what is shown when several modes are on together. Make
 * lays the lines out once; when the song changes, the facts are gathered afresh and the upper line
 * alone is set again.
 */
#include "gameplay/stage_badge.hpp"

#include <cctype>

#include "core/later_subsystems.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "gameplay/hud.hpp"
#include "gameplay/hud_backdrop.hpp"
#include "look/glow_text.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "platform/gameplay.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "songselect/header.hpp"

namespace qlv {

namespace {

// Leaves 6 units free on each side of the 176 wide badge.
constexpr double kLinesWidth = 164;

std::string Caps(const System& sys, std::string text) {
  return sys.functions.call(fn::MoneyMatch::Caps, std::optional<std::string>(std::move(text)));
}

}  // namespace

BadgeFacts BadgeFactsOf(System& sys) {
  BadgeFacts b;
  b.course = sys.svc.style.is_course_mode();
  const PlayMode mode = sys.svc.style.play_mode();
  b.endless = mode == PlayMode::Endless;
  // The entry index counts from 0 and the line shown to players from 1.
  b.course_song = sys.svc.selection.course_entry_index() + 1;
  const Trail* trail = sys.svc.selection.current_trail(sys.svc.players.master_player());
  b.trail_entries = trail ? static_cast<int>(trail->entries.size()) : 0;
  b.tutorial = sys.functions.call(fn::Tutorial::On);
  b.workout = sys.functions.call(fn::Workout::On);
  b.battle = mode == PlayMode::Battle || mode == PlayMode::Rave;
  b.survival = sys.functions.call(fn::PlayModes::IsSurvival);
  // The match field stays empty unless a match is live, and that is what the line functions test.
  // A live match without a current view still gets a default count, so it is still treated as a
  // match.
  if (sys.functions.call(fn::MoneyMatch::Live)) {
    const std::optional<MoneyMatch::Match> current = sys.functions.call(fn::MoneyMatch::Current);
    b.match_current = current.has_value();
    b.match = current ? sys.functions.call(fn::MoneyMatch::SongNumber, *current)
                      : MoneyMatch::SongCount{};
  }
  b.stage_text = SSM_Header_StageText(sys);
  if (const Style* style = sys.svc.style.current_style()) b.style = style->name;
  return b;
}

std::string BadgeStageLine(const System& sys, const BadgeFacts& b) {
  const ThemeResources& theme = sys.svc.theme;
  // A course comes before the other modes, so a workout played as a course shows its song number
  // here and is named on the lower line instead.
  if (b.course)
    return b.endless ? FormatPrintf("SONG %d", {Value(b.course_song)})
                     : FormatPrintf("SONG %d / %d", {Value(b.course_song), Value(b.trail_entries)});
  if (b.tutorial) return theme.get_string("QLVPlayModes", "Tutorial Title");
  if (b.workout) return theme.get_string("QLVPlayModes", "Workout Title");
  if (b.match) {
    // A match of one song has no number worth showing, so the mode's name stands here and the
    // lower line says "OneSong". A longer match shows its song number here and the mode's name
    // below.
    if (b.match->count == 1) return Caps(sys, theme.get_string("QLVMoneyMatch", "BadgeMode"));
    return Caps(sys, FormatPrintf(theme.get_string("QLVMoneyMatch", "HudSong"),
                                  {Value(b.match->number), Value(b.match->count)}));
  }
  return Look::Capitals(b.stage_text);
}

std::string BadgeStyleLine(const System& sys, const BadgeFacts& b) {
  const ThemeResources& theme = sys.svc.theme;
  if (b.match)
    return Caps(sys,
                theme.get_string("QLVMoneyMatch",
                                 b.match_current && b.match->count == 1 ? "OneSong" : "BadgeMode"));
  if (b.battle) return theme.get_string("QLVBattle", "Battle");
  if (b.survival) return theme.get_string("QLVSurvival", "Survival");
  if (b.workout && b.course) return theme.get_string("QLVPlayModes", "Workout Title");
  // Also guards the access to the first letter below.
  if (b.style.empty()) return {};
  std::string key = b.style;
  // The string's key starts with a capital: "single" looks up "Single". The cast is needed because
  // toupper is undefined for negative char values. Without such a string the key itself is shown.
  key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return Look::Capitals(
      theme.has_string(kScreenSelectMusic, key) ? theme.get_string(kScreenSelectMusic, key) : key);
}

// What the badge's parts are built from, read once.
struct StageBadge::Facts {
  System& sys;
  double h = 52;
  BadgeFacts badge;

  Facts(System& sys, const Hud::HudView& view)
      : sys(sys), h(Hud::PlateHeight(view)), badge(BadgeFactsOf(sys)) {}
};

std::unique_ptr<scene::Frame> StageBadge::Make(System& sys) {
  const Hud::HudView view = Hud::ViewOf(sys);
  // Callers get null in portrait and must test for it before adding the badge.
  if (view.portrait) return nullptr;
  // Lives only as long as this call, so the handlers set up below hold the System and not these
  // facts.
  const Facts f(sys, view);
  auto root =
      std::make_unique<scene::Frame>(scene::Frame::make().name("StageBadge").xy(view.W / 2, 0));
  root->diffusealpha(0)
      .on("On", [](scene::Actor& a) { a.sleep(0.1).linear(0.35).diffusealpha(1); })
      .on("Off", [](scene::Actor& a) { a.stoptweening().linear(0.3).diffusealpha(0); });
  AddBackdrop(*root, f);
  AddLines(*root, f);
  return root;
}

void StageBadge::AddBackdrop(scene::Frame& root, const Facts& f) {
  AddHudBackdrop(root, kBadgeWidth, f.h, 0.8, f.h - 1);
}

void StageBadge::AddLines(scene::Frame& root, const Facts& f) {
  System& sys = f.sys;
  scene::Frame& stage = root.add(Look::GlowText({.font = Look::Fonts.Display22,
                                                 .text = BadgeStageLine(sys, f.badge),
                                                 .color = Look::Colors.Text,
                                                 .glow = Look::Colors.Cyan,
                                                 .zoom = 0.95,
                                                 .maxwidth = kLinesWidth,
                                                 .Name = "Stage"}));
  // With a height of 52 the upper line sits at 20 and the lower one at 38, and both move with the
  // plate's height.
  stage.y(f.h / 2 - 6);
  root.add(scene::Text::make(Look::Fonts.Wide16)
               .name("Style")
               .settext(BadgeStyleLine(sys, f.badge))
               .xy(0, f.h / 2 + 12)
               .zoom(0.6)
               .maxwidth(kLinesWidth / 0.6)
               .diffuse(Look::Colors.Dim));
  root.on(GameplayMessages::CurrentSongChanged, [&sys](scene::Actor& a) {
    scene::Actor* line = static_cast<scene::Frame&>(a).child("Stage");
    // The facts are read again here, since the course entry has moved on since the badge was made.
    if (line)
      line->playcommand("SetText", Look::SetTextParams(BadgeStageLine(sys, BadgeFactsOf(sys))));
  });
}

}  // namespace qlv
