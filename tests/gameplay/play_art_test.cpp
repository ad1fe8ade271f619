// The art the play's pieces name is installed, and the pieces take it.
#include <gtest/gtest.h>

#include <vector>

#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "gameplay/combo.hpp"
#include "gameplay/judgment_graphic.hpp"
#include "host/host.hpp"
#include "scene/all.hpp"

namespace qlv {
namespace {

// A loaded system with its host; the host comes first because the system is built from its
// services. The tests ask the real file service, so they depend on the theme's art being present.
struct PlayArt : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  void SetUp() override { sys.load(); }
  // The theme resolves the name to a path first, so the check covers the place the pieces would
  // load from.
  bool exists(const std::string& graphic) {
    return sys.svc.files.exists(sys.svc.theme.graphic_path(graphic));
  }
};

TEST_F(PlayArt, TheDefaultsOfAFreshPlayerAreInstalled) {
  const ActiveModifiers fresh;
  const std::vector<std::string> sheets = GetJudgmentGraphics(sys);
  ASSERT_FALSE(sheets.empty());
  // The first sheet is also the fallback for unknown names, so falling back and starting fresh
  // give the same look.
  EXPECT_EQ(sheets.front(), fresh.JudgmentGraphic);
  EXPECT_EQ(ChosenJudgmentSheet(sys, PlayerNumber::P1), fresh.JudgmentGraphic);
  EXPECT_EQ(ChosenHoldJudgment(sys, PlayerNumber::P1), fresh.HoldJudgment);
  EXPECT_EQ(ChosenComboFont(sys, PlayerNumber::P1), fresh.ComboFont);
  EXPECT_EQ(GetComboFonts(sys),
            (std::vector<std::string>{"Darid", "Source Code", "Darid (Cursed)"}));
  // Every layout of frames the graphic knows has a sheet.
  std::vector<int> frames;
  for (const std::string& sheet : sheets)
    if (sheet != "None") frames.push_back(scene::ParseSheetHint(sheet).frames());
  // The frame count comes from the file name: a sheet marked 2x6 has 12 frames. None is skipped
  // above because it names no sheet.
  for (const int layout : {6, 12, 14})
    EXPECT_NE(std::find(frames.begin(), frames.end(), layout), frames.end()) << layout;
  const std::vector<std::string> holds = GetHoldJudgments(sys);
  EXPECT_NE(std::find(holds.begin(), holds.end(), "None 1x2.png"), holds.end());
}

// Checks that each file is there without loading it.
TEST_F(PlayArt, TheBurstsAndTheDancersArePictures) {
  for (const char* graphic :
       {"Combo 100milestone/explosion.png", "_VisualStyles/Rarovovaz/Combo 100milestone splode.png",
        "_VisualStyles/Rarovovaz/Combo 100milestone minisplode.png",
        "_VisualStyles/Rarovovaz/Combo 1000milestone swoosh.png",
        "_Quorlavine/dancers/Shuffle 8x4.png"})
    EXPECT_TRUE(exists(graphic)) << graphic;
}

TEST_F(PlayArt, MilestonesPlayTheirBursts) {
  std::unique_ptr<scene::Frame> combo = PlayerCombo(sys, PlayerNumber::P1);
  scene::Actor* hundred = combo->child("OneHundredMilestone");
  scene::Actor* thousand = combo->child("OneThousandMilestone");
  // Asserted, not merely expected, because the pointers are dereferenced below.
  ASSERT_TRUE(hundred && thousand);
  ASSERT_NE(combo->child("Number"), nullptr);
  combo->playcommand("HundredMilestone");
  EXPECT_TRUE(hundred->state().visible);
  EXPECT_FALSE(thousand->state().visible);
  // The combo is not attached to a scene, so the test advances it directly, just past the burst's
  // end.
  combo->update(0.65);
  EXPECT_FALSE(hundred->state().visible);  // hidden again after 0.6 s
  combo->playcommand("ThousandMilestone");
  EXPECT_TRUE(hundred->state().visible);  // the counter's hundred burst plays along
  EXPECT_TRUE(thousand->state().visible);
  // Without explosions the number still counts and no burst is built.
  sys.player(PlayerNumber::P1).ActiveModifiers.HideComboExplosions = true;
  std::unique_ptr<scene::Frame> quiet = PlayerCombo(sys, PlayerNumber::P1);
  EXPECT_EQ(quiet->child("OneHundredMilestone"), nullptr);
  EXPECT_NE(quiet->child("Number"), nullptr);
}

}  // namespace
}  // namespace qlv
