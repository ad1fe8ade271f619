// A player's options set on the option rows stay as they were set through a whole stage (song
// selection, gameplay, the results, the next song's selection) and through the profile's save
// and load; and options a chart changed during play never outlive the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/player_options.hpp"
#include "core/state_table.hpp"
#include "players/player_option_rows.hpp"
#include "players/profile_settings.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

struct OptionsRoundTrip : tests::ScreenTest {
  void SetUp() override {
    ScreenTest::SetUp();
    join_on_demo_chart({P1});
  }
  // A profile of its own for player 1, loaded and put into effect as a new game does.
  void take_profile(const std::string& name) {
    profile = *host.profiles.find_or_create(name);
    LoadGuest(sys, P1);
    host.game.set_profile(P1, profile);
    ASSERT_TRUE(LoadProfileCustom(sys, profile, profile.dir));
    ApplyMods(sys, P1);
  }
  // The row saved with entry i (from 0) alone marked, as the options screen saves it.
  void choose(const std::string& name, std::size_t i) {
    const auto row = BuildOptionRow(sys, name);
    ASSERT_TRUE(row) << name;
    ASSERT_LT(i, row->size()) << name;
    row->SaveSelections(*row, Marked(Selections(row->size(), false), i), P1);
  }
  // The row saved with the entry of that choice text alone marked.
  void choose(const std::string& name, const std::string& choice) {
    const auto row = BuildOptionRow(sys, name);
    ASSERT_TRUE(row) << name;
    const auto at = std::find(row->Choices.begin(), row->Choices.end(), choice);
    ASSERT_NE(at, row->Choices.end()) << name << " offers no " << choice;
    choose(name, static_cast<std::size_t>(at - row->Choices.begin()));
  }
  // The speed as the speed rows leave it.
  void choose_speed(const std::string& kind, double speed) {
    mods().SpeedModType = kind;
    mods().SpeedMod = speed;
    choose("SpeedMod", 0);
  }
  void go(const std::string& screen) {
    host.screens.set_new_screen(screen);
    run_frames(3);
    ASSERT_EQ(top_screen(), screen);
  }
  // Gameplay, the results and the next song's selection; `during_play` runs on gameplay.
  void play_a_stage(const std::function<void()>& during_play = {}) {
    go("ScreenGameplay");
    if (during_play) during_play();
    go("ScreenEvaluationStage");
    go("ScreenSelectMusic");
  }
  // The profile written and read back into a fresh game, then song selection.
  void save_and_reload() {
    ASSERT_TRUE(SaveProfileCustom(sys, profile, profile.dir));
    host.game.reset_player_options(P1);
    sys.player(P1).initialize();
    ASSERT_TRUE(LoadProfileCustom(sys, profile, profile.dir));
    ApplyMods(sys, P1);
    go("ScreenSelectMusic");
  }
  const PlayerOptions& engine() { return host.game.player_options(P1, ModsLevel::Preferred); }
  ActiveModifiers& mods() { return sys.player(P1).ActiveModifiers; }
  ProfileInfo profile;
};

TEST_F(OptionsRoundTrip, RowsChosenSurviveTheStagesAndTheProfilesSaveAndLoad) {
  struct Case {
    const char* what;
    const char* game_mode;
    const char* default_modifiers;  // the machine's, which gives the fail type
    std::function<void(OptionsRoundTrip&)> rows;
  };
  const std::vector<Case> cases{
      {"a C-mod", "ITG", "", [](OptionsRoundTrip& t) { t.choose_speed("C", 450); }},
      {"an M-mod", "ITG", "", [](OptionsRoundTrip& t) { t.choose_speed("M", 600); }},
      {"an X-mod with a Mini", "ITG", "",
       [](OptionsRoundTrip& t) {
         t.choose_speed("X", 1.5);
         t.choose("Mini", "35%");
       }},
      {"the timing windows", "Casual", "",
       [](OptionsRoundTrip& t) { t.choose("TimingWindows", 1); }},
      {"theme options", "ITG", "",
       [](OptionsRoundTrip& t) {
         t.choose("ErrorBar", 3);         // "Text"
         t.choose("ErrorBarOptions", 0);  // "ErrorBarUp"
         t.choose("VisualDelay", "-20ms");
       }},
      {"the machine's fail type", "ITG", "FailAtEnd",
       [](OptionsRoundTrip& t) { t.choose("Mini", "-10%"); }},
  };
  int player = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.prefs.set("DefaultModifiers", Value(c.default_modifiers));
    sys.global().GameMode = c.game_mode;
    take_profile("Player " + std::to_string(++player));
    go("ScreenSelectMusic");
    c.rows(*this);  // on the options screen, after song selection
    const PlayerOptions set = engine();
    const Json theme = ToJson(mods());
    for (int stage = 1; stage <= 2; ++stage) {
      SCOPED_TRACE(stage);
      play_a_stage();
      EXPECT_EQ(engine(), set);
      EXPECT_EQ(ToJson(mods()), theme);
    }
    save_and_reload();
    EXPECT_EQ(engine(), set);
    EXPECT_EQ(ToJson(mods()), theme);
    play_a_stage();
    EXPECT_EQ(engine(), set);
    EXPECT_EQ(sys.player(P1).KeptOptions, set);
  }
}

// A chart's scripts change the player's preferred options during play; the next song's
// selection has the player's own back, and so has the profile saved after the stage.
TEST_F(OptionsRoundTrip, WhatAChartChangedDuringPlayIsGoneByTheNextSong) {
  struct Case {
    const char* what;
    std::function<void(PlayerOptions&)> change;
  };
  const std::vector<Case> cases{
      {"a modifier turned on", [](PlayerOptions& o) { o.set("Mirror", 1); }},
      {"an X-mod of 1 where a C-mod was",
       [](PlayerOptions& o) {
         o.speed_type = 'X';
         o.speed = 1;
       }},
      {"another noteskin", [](PlayerOptions& o) { o.noteskin = "metal"; }},
  };
  take_profile("Ana");
  go("ScreenSelectMusic");
  choose_speed("C", 450);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlayerOptions own = engine();
    play_a_stage([&] {
      PlayerOptions changed = engine();
      c.change(changed);
      host.game.set_player_options(P1, ModsLevel::Preferred, changed);
    });
    EXPECT_EQ(engine(), own);
    save_and_reload();
    play_a_stage();
    EXPECT_EQ(engine(), own);
  }
}

}  // namespace
}  // namespace qlv
