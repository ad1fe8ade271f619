/*
 * Assembles the centre column for versus play. Make reads the shared facts once, gives up early
 * when the column does not apply, then records the column's band for the HUD and adds the
 * backdrop, counts, scores and banner in that order. The counts and scores are chosen player by
 * player, and each score then follows its own message for the rest of the stage.
 */
#include "gameplay/aids/versus_column.hpp"

#include <cstdio>
#include <string>

#include "core/colors.hpp"
#include "core/ex_score.hpp"
#include "core/system.hpp"
#include "core/timing.hpp"
#include "core/typed_reads.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "gameplay/aids/step_statistics.hpp"
#include "gameplay/hud.hpp"
#include "gameplay/hud_backdrop.hpp"
#include "look/look.hpp"
#include "platform/gameplay.hpp"
#include "platform/stages.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv {

bool VersusColumnBuilt(const VersusFacts& f) {
  return f.style == "versus" && f.wide && !f.ultrawide && !f.multiplayer && f.any_counts;
}

// Each digit past the fourth takes off 0.12: five digits give 0.68 and six give 0.56.
double VersusCountsZoomX(int width) {
  return width > 4 ? 0.8 - 0.12 * (width - 4) : 0.8;
}

// This is a local of Make, gone once the column is built. Message handlers outlive it, so they
// capture the System and the player number, not the facts.
struct VersusColumn::Facts {
  System& sys;
  AidsShape shape;
  bool tournament = false, tournament_shows = false;
  int humans = 0;
  // Whether a player's counts show: a human player with the step statistics, or any human
  // player while tournament mode shows them.
  bool shows_counts(PlayerNumber pn) const {
    return sys.svc.players.is_human_player(pn) &&
           (sys.player(pn).ActiveModifiers.DataVisualizations == "Step Statistics" ||
            tournament_shows);
  }
};

std::unique_ptr<scene::Frame> VersusColumn::Make(System& sys) {
  Facts facts{.sys = sys, .shape = AidsShapeOf(sys)};
  facts.tournament = ThemePrefBool(sys, "EnableTournamentMode");
  facts.tournament_shows = facts.tournament && ThemePrefText(sys, "StepStats") == "Show";
  for (PlayerNumber pn : kPlayers) facts.humans += sys.svc.players.is_human_player(pn) ? 1 : 0;
  const AidsShape& shape = facts.shape;
  VersusFacts f;
  const Style* style = sys.svc.style.current_style();
  f.style = style ? style->name : std::string();
  f.wide = shape.wide();
  f.ultrawide = shape.ultrawide();
  f.multiplayer = InMultiplayerSession(sys);
  f.any_counts = facts.shows_counts(PlayerNumber::P1) || facts.shows_counts(PlayerNumber::P2);
  if (!VersusColumnBuilt(f)) return nullptr;
  const double mid_y = shape.H / 2;
  // Recorded only once the column is sure to be built, in screen coordinates: on a screen 480 tall
  // the band runs from 100 to 246.
  Hud::State(sys).VersusStats = Hud::Span{mid_y - 140, mid_y + 6};

  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("VersusStepStatistics").xy(shape.W / 2, mid_y));
  // The backdrop goes in first so that the counts, scores and banner are drawn over it.
  AddBackdrop(*root, facts);
  for (PlayerNumber pn : kPlayers) {
    if (!facts.shows_counts(pn)) continue;
    // One human alone gets no counts here but can still get a score, as the next test does not
    // look at the number of humans.
    if (facts.humans > 1) AddCounts(*root, facts, pn);
    const ActiveModifiers& o = sys.player(pn).ActiveModifiers;
    if (o.NPSGraphAtTop || facts.tournament) AddScore(*root, facts, pn);
  }
  AddSongBanner(sys, *root, 0, 70, 0.3);
  return root;
}

void VersusColumn::AddBackdrop(scene::Frame& root, const Facts& f) {
  const System& sys = f.sys;
  // A side with no human player has no filter setting to follow and takes a fixed 0.25.
  const auto opacity = [&sys](PlayerNumber pn) {
    if (!sys.svc.players.is_human_player(pn)) return 0.25;
    return FilterOpacity(sys.player(pn).ActiveModifiers.BackgroundFilter, 0.25, 0.9);
  };
  Color left = Look::Colors.Night, right = Look::Colors.Night;
  left.a = opacity(PlayerNumber::P1);
  right.a = opacity(PlayerNumber::P2);
  const double H = f.shape.H;
  const std::optional<GlassWindow> window = StageGlassWindow(sys, H / 2, kPaneWindowShare);
  // The root stands at the screen's middle, so -H/2 to H/2 covers the full height.
  AddTallGlass(root, "Backdrop", 150, -H / 2, H / 2, left, right, window);
}

void VersusColumn::AddCounts(scene::Frame& root, const Facts& f, PlayerNumber pn) {
  const bool p1 = pn == PlayerNumber::P1;
  std::unique_ptr<scene::Frame> counts = TapNoteJudgments::Make(f.sys, pn, false, p1);
  // The width comes from the chart's total of taps and holds, not from the counts so far, so the
  // columns keep one zoom throughout the song.
  const int width = CountWidth(static_cast<int>(ExChartTotals(f.sys, pn).taps_and_holds));
  counts->name("TapNoteJudgments" + std::string(ShortName(pn)))
      .xy(p1 ? -64 : 66, 100)
      .zoom(0.8)
      .zoomx(VersusCountsZoomX(width));
  root.add(std::move(counts));
}

void VersusColumn::AddScore(scene::Frame& root, const Facts& f, PlayerNumber pn) {
  System& sys = f.sys;
  const bool p1 = pn == PlayerNumber::P1;
  // Aligned by its right edge, so a longer score grows to the left and the last digit stays put.
  scene::Text& score = root.add(scene::Text::make(Look::Fonts.Count)
                                    .name("Score" + std::string(ShortName(pn)))
                                    .settext("0.00")
                                    .zoom(0.45)
                                    .halign(1)
                                    .valign(1)
                                    .xy(p1 ? -7 : 65, -150));
  // The EX branch returns before the percent handler is attached, so a score has a single source
  // for its text.
  if (sys.player(pn).ActiveModifiers.ShowExScore) {
    const auto& colors = sys.tl().JudgmentColors;
    const auto it = colors.find("ITG");
    if (it != colors.end()) score.diffuse(ColorFromHex(it->second[0]));
    score.on("ExCountsChanged", [pn](scene::Actor& a, const Value& p) {
      // The message comes for either player; without this test both scores would show the latest
      // one.
      if (PlayerField(p) != pn) return;
      const Value v = p.get("ExScore");
      if (!v.is_number()) return;
      char text[32];
      std::snprintf(text, sizeof text, "%.02f", v.as_number());
      static_cast<scene::Text&>(a).settext(text);
    });
    return;
  }
  score.on(GameplayMessages::Judgment, [&sys, pn](scene::Actor& a) {
    const JudgmentEvent* event = EngineJudgment(sys);
    if (!event || event->player != pn) return;
    std::string text = PercentScoreText(sys.svc.stages.current_stage_stats(pn).percent_dp);
    // Drops the text's last character. The check is needed because pop_back on an empty string is
    // undefined.
    if (!text.empty()) text.pop_back();
    static_cast<scene::Text&>(a).settext(text);
  });
}

}  // namespace qlv
