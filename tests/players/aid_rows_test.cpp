/*
 * Checks how option rows turn selections into stored modifiers and back. A test fetches a row by
 * name, saves marks or a single entry for P1, and looks at the modifiers, the engine's amounts or
 * the results pane; loading a row shows the stored state as marks again. What some rows offer
 * depends on theme preferences, display size and style, so these are set before the row is
 * fetched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/theme_prefs.hpp"
#include "players_fixture.hpp"

namespace qlv {
namespace {

using AidRows = PlayersTest;

TEST_F(AidRows, HideSetsDarkAndCover) {
  const OptionRowDefinition r = row("Hide");
  // The first two of the seven marks set HideTargets and HideSongBG, and the engine's Dark and
  // Cover must follow at full amount.
  r.SaveSelections(r, {true, true, false, false, false, false, false}, P1);
  EXPECT_TRUE(mods().HideTargets && mods().HideSongBG);
  EXPECT_EQ(engine().amount("Dark"), 1);
  EXPECT_EQ(engine().amount("Cover"), 1);
  EXPECT_EQ(load(r), (Selections{true, true, false, false, false, false, false}));
  // Clearing the marks must also bring the engine's amounts back to 0, or the targets and
  // background would stay hidden.
  r.SaveSelections(r, Selections(7, false), P1);
  EXPECT_EQ(engine().amount("Dark"), 0);
  EXPECT_EQ(engine().amount("Cover"), 0);
}

TEST_F(AidRows, FaPlusChoosesTheResultsFirstPane) {
  struct Case {
    Selections on;  // window, EX, pane, hard EX
    int pane;
  };
  // Pane 2 needs the pane mark together with the window or EX mark; hard EX does not count toward
  // it. The cases share one player, so the third also checks the way back from 2 to 1.
  const Case cases[] = {{{true, false, true, false}, 2},
                        {{false, true, true, false}, 2},
                        {{false, false, true, false}, 1},
                        {{false, false, true, true}, 1},
                        {{true, true, false, false}, 1}};
  const OptionRowDefinition r = row("FaPlus");
  for (const Case& c : cases) {
    r.SaveSelections(r, c.on, P1);
    EXPECT_EQ(sys.player(P1).EvalPanePrimary, c.pane);
    EXPECT_EQ(mods().ShowHardExScore, c.on[3]);
  }
}

TEST_F(AidRows, TournamentModeOffersTheWindowAlone) {
  SetThemePref(sys, "EnableTournamentMode", true);
  SetThemePref(sys, "ScoringSystem", "ITG");
  // Both start opposite to what is expected below, so saving the single entry has to change them
  // itself.
  mods().ShowExScore = true;
  mods().ShowFaPlusPane = false;
  const OptionRowDefinition r = row("FaPlus");
  ASSERT_EQ(r.size(), 1u);
  save_entry(r, 0);
  EXPECT_TRUE(mods().ShowFaPlusWindow);
  EXPECT_FALSE(mods().ShowExScore);
  EXPECT_TRUE(mods().ShowFaPlusPane);
  EXPECT_EQ(sys.player(P1).EvalPanePrimary, 2);
  EXPECT_EQ(row("DataVisualizations").size(), 2u);
}

TEST_F(AidRows, TargetScoreStoresThePosition) {
  const OptionRowDefinition r = row("TargetScore");
  ASSERT_EQ(r.size(), 18u);
  EXPECT_EQ(r.value_at(0), Value("GradeTier16"));
  EXPECT_EQ(r.value_at(10), Value("GradeTier06"));
  struct Case {
    int stored;
    std::size_t marked;
  };
  // The stored number is the position counted from 1, so 11 marks index 10. Numbers outside 1 to
  // 18, such as 0 and 40, also mark index 10, which is GradeTier06.
  for (const Case& c : {Case{11, 10}, Case{18, 17}, Case{1, 0}, Case{40, 10}, Case{0, 10}}) {
    mods().TargetScore = c.stored;
    EXPECT_EQ(FirstMarked(load(r)), c.marked) << c.stored;
  }
  save_entry(r, 17);
  EXPECT_EQ(mods().TargetScore, 18);
}

TEST_F(AidRows, NarrowVersusScreensHaveNoRoomForStepStatistics) {
  struct Case {
    double w, h;
    const char* style;
    std::size_t offered;
  };
  const Case cases[] = {{854, 480, "versus", 3}, {640, 480, "versus", 2}, {640, 480, "single", 3}};
  for (const Case& c : cases) {
    host.display.set_size(c.w, c.h);
    ASSERT_TRUE(host.game.set_style(c.style));
    EXPECT_EQ(row("DataVisualizations").size(), c.offered) << c.w << " " << c.style;
  }
  // The display is still 640x480 from the last case, so this stored choice is not on offer in
  // versus and ApplyMods has to reset it.
  mods().DataVisualizations = "Step Statistics";
  host.game.set_style("versus");
  ApplyMods(sys, P1);
  EXPECT_EQ(mods().DataVisualizations, "None");
}

TEST_F(AidRows, TheExtrasMoveTheGraphByScreenShape) {
  host.display.set_size(640, 480);
  EXPECT_EQ(row("GameplayExtrasB").value_at(0), Value("NPSGraphAtTop"));
  // The graph entry moves and is not doubled: the row without it is down to two entries, here
  // GameplayExtras and on the wider display GameplayExtrasB.
  EXPECT_EQ(row("GameplayExtras").size(), 2u);
  host.display.set_size(854, 480);
  EXPECT_EQ(row("GameplayExtras").value_at(2), Value("NPSGraphAtTop"));
  EXPECT_EQ(row("GameplayExtrasB").size(), 2u);
}

TEST_F(AidRows, FlagRowsStoreOneTruthValuePerValue) {
  const OptionRowDefinition r = row("JudgmentFlash");
  EXPECT_EQ(r.Choices.size(), 6u);
  // The marks run from Miss to Fantastic, so the first and last of them set FlashMiss and
  // FlashFantastic.
  r.SaveSelections(r, {true, false, false, false, false, true}, P1);
  EXPECT_TRUE(mods().FlashMiss);
  EXPECT_TRUE(mods().FlashFantastic);
  EXPECT_FALSE(mods().FlashGreat);
  EXPECT_EQ(load(r), (Selections{true, false, false, false, false, true}));
}

}  // namespace
}  // namespace qlv
