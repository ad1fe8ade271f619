// The Stage Dancers row: its choices, where it opens, and what choosing does.

#include "stage/stage_dance_row.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "players/player_option_rows.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

struct StageDanceRowTest : tests::ScreenTest {};

std::size_t Opened(const OptionRowDefinition& row, const Selections& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]) return i;
  return row.size();
}

TEST_F(StageDanceRowTest, OffersMixAndTheDancesAndOpensOnTheStoredOne) {
  const std::optional<OptionRowDefinition> row = BuildOptionRow(sys, "StageDance");
  ASSERT_TRUE(row);
  ASSERT_EQ(row->size(), 14u);
  EXPECT_EQ(row->value_at(0).to_plain_text(), "Mix");
  EXPECT_EQ(row->Choices[0], "Mix");
  EXPECT_EQ(row->value_at(8).to_plain_text(), "Robot");
  EXPECT_EQ(row->Choices[4], "House");
  EXPECT_TRUE(row->OneChoiceForAllPlayers);
  struct Case {
    const char* stored;
    std::size_t opened;
  };
  // A value the choices lack (the quiet sway, or no dance at all) opens on Mix.
  for (const Case& c : {Case{"Mix", 0}, Case{"Robot", 8}, Case{"SideToSide", 13},
                        Case{"Idle_Loop", 0}, Case{"Moonwalk", 0}}) {
    SetThemePref(sys, "StageDance", c.stored);
    EXPECT_EQ(
        Opened(*row, row->LoadSelections(*row, Selections(row->size(), false), PlayerNumber::P1)),
        c.opened)
        << c.stored;
  }
}

TEST_F(StageDanceRowTest, ChoosingSetsSavesAndTellsTheStagesButApplyingOptionsDoesNot) {
  SetThemePref(sys, "StageDance", "Idle_Loop");
  const std::optional<OptionRowDefinition> row = BuildOptionRow(sys, "StageDance");
  ASSERT_TRUE(row);
  tests::MessageSpy spy = this->spy();
  ApplyMods(sys, PlayerNumber::P1);
  EXPECT_EQ(ThemePrefText(sys, "StageDance"), "Idle_Loop");
  EXPECT_FALSE(spy.heard("StageDanceChanged"));

  Selections robot(row->size(), false);
  robot[8] = true;
  row->SaveSelections(*row, robot, PlayerNumber::P2);
  EXPECT_EQ(ThemePrefText(sys, "StageDance"), "Robot");
  EXPECT_EQ(spy.count("StageDanceChanged"), 1);
  // Saved: the file holds it.
  const std::optional<std::string> file = sys.svc.files.read("/Save/ThemePrefs.ini");
  ASSERT_TRUE(file);
  EXPECT_NE(file->find("StageDance=Robot"), std::string::npos);
  // The same choice again changes nothing and says nothing.
  row->SaveSelections(*row, robot, PlayerNumber::P1);
  EXPECT_EQ(spy.count("StageDanceChanged"), 1);
}

}  // namespace
}  // namespace qlv
