/*
 * Checks name entry from its layout and letter wheel up to the whole screen. The first tests call
 * the placing function, the wheel's lookups and a single player's press handling without a screen.
 * The fixture then plays through a set: Join picks the song and chart, Profile may give a player a
 * stored name, Play records stages, Open marks who is entering and shows the screen, and Press
 * sends buttons. That order matters, since Play uses the song and steps that Join found, and the
 * screen is opened on the scores already recorded.
 */
#include "results/name_entry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "scene/all.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Results {
namespace {

TEST(NameEntryPlace, ATallScreenCentresTheWholeAndOnePlayersPanelSpansIt) {
  // On a wide screen the number of players changes nothing; only the tall screen below tells one
  // from two.
  EXPECT_EQ(PlaceNameEntry(854, 480, 1), (NameEntryPlace{60, 250, 1, false}));
  EXPECT_EQ(PlaceNameEntry(854, 480, 2), (NameEntryPlace{60, 250, 1, false}));
  const NameEntryPlace one = PlaceNameEntry(640, 1138, 1);
  EXPECT_TRUE(one.one_panel);
  EXPECT_EQ(one.zoom, 2);
  // The content ends 202 units below name_y before zooming, so 404 at zoom 2. Centring means that
  // what is left under that bottom edge equals top.
  const double bottom = one.name_y + (142 + 60) * one.zoom;
  EXPECT_NEAR(one.top, 1138 - bottom, 1e-9) << "as much room above as below";
  const NameEntryPlace two = PlaceNameEntry(640, 1138, 2);
  EXPECT_FALSE(two.one_panel);
  EXPECT_EQ(two.zoom, 1);
  EXPECT_LT(two.top, 1138 / 2.0);
}

TEST(NameWheel, FortyEntriesThatWrap) {
  // BACK is 0, OK is 1, A to Z run from 2 to 27, the digits start at 28, and ? and ! close the
  // wheel at 38 and 39. Indexes outside that range wrap, so -1 is 39 and 40 is 0.
  EXPECT_EQ(NameWheelEntry(kWheelBack), "&BACK;");
  EXPECT_EQ(NameWheelEntry(kWheelOk), "&OK;");
  EXPECT_EQ(NameWheelEntry(kWheelA), "A");
  EXPECT_EQ(NameWheelEntry(27), "Z");
  EXPECT_EQ(NameWheelEntry(28), "0");
  EXPECT_EQ(NameWheelEntry(38), "?");
  EXPECT_EQ(NameWheelEntry(39), "!");
  EXPECT_EQ(NameWheelEntry(-1), "!");
  EXPECT_EQ(NameWheelEntry(40), "&BACK;");
  // The entry is the code that the press logic works with, while the label is the text drawn on
  // the wheel.
  EXPECT_EQ(NameWheelLabel(kWheelBack), "\u2190");
  EXPECT_EQ(NameWheelLabel(kWheelOk), "OK");
}

TEST(NameWheel, PressesEditTheNameUpToFourCharacters) {
  struct Case {
    const char* what;
    std::string name;
    int focus;
    std::vector<const char*> presses;
    std::string after;
    int focus_after;
    NameSound last;
    bool entering = true;
  };
  // Focus moves by itself in two cases: on the fourth character and on a refused fifth, both times
  // to OK. Deleting leaves it where it is, so from OK one MenuLeft reaches BACK, and Start there
  // turns ABCD into ABC with the focus still on BACK.
  const Case cases[] = {
      {"a letter", "", kWheelA, {"Start"}, "A", kWheelA, NameSound::Enter},
      {"the fourth jumps to OK", "ABC", kWheelA + 3, {"Start"}, "ABCD", kWheelOk, NameSound::Enter},
      {"a fifth is refused", "ABCD", kWheelA, {"Start"}, "ABCD", kWheelOk, NameSound::Invalid},
      {"BACK removes the last",
       "ABCD",
       kWheelOk,
       {"MenuLeft", "Start"},
       "ABC",
       kWheelBack,
       NameSound::Delete},
      {"Select removes the last", "AB", kWheelA, {"Select"}, "A", kWheelA, NameSound::Delete},
      {"nothing to remove", "", kWheelBack, {"Start"}, "", kWheelBack, NameSound::Invalid},
      {"left from BACK reaches !", "", kWheelBack, {"MenuLeft"}, "", 39, NameSound::Move},
      {"right from ! reaches BACK", "", 39, {"MenuRight"}, "", kWheelBack, NameSound::Move},
      {"OK ends the entry", "AB", kWheelOk, {"Start"}, "AB", kWheelOk, NameSound::Enter, false},
      {"the pad's Back does nothing", "AB", kWheelA, {"Back"}, "AB", kWheelA, NameSound::None},
  };
  for (const Case& c : cases) {
    NameEntryPlayer p{.entering = true, .name = c.name, .focus = c.focus};
    NameSound last = NameSound::None;
    // Only the sound of the last press is kept, so a case with several presses says nothing about
    // the earlier sounds.
    for (const char* b : c.presses) last = p.press(b);
    EXPECT_EQ(p.name, c.after) << c.what;
    EXPECT_EQ(p.focus, c.focus_after) << c.what;
    EXPECT_EQ(last, c.last) << c.what;
    EXPECT_EQ(p.entering, c.entering) << c.what;
  }
  // Once a player has finished, a press changes nothing and makes no sound, even Start with the
  // focus at its default.
  NameEntryPlayer done{.entering = false, .name = "AB"};
  EXPECT_EQ(done.press("Start"), NameSound::None);
  EXPECT_EQ(done.name, "AB");
}

// Name entry after a set of the demo's first chart, one stage a song.
struct NameEntry : tests::ScreenTest {
  const Song* song = nullptr;
  const Steps* steps = nullptr;
  void Join(std::initializer_list<PlayerNumber> players) {
    song = &join_on_demo_chart(players);
    steps = &song->steps.front();
  }
  void Profile(PlayerNumber pn, const char* last_used) {
    // Each player gets a separate directory, so the two profiles cannot be taken for one another.
    ProfileInfo p;
    p.persistent = true;
    p.dir = pn == P1 ? "/Save/LocalProfiles/00000000/" : "/Save/LocalProfiles/00000001/";
    p.display_name = pn == P1 ? "Ada" : "Bob";
    p.last_used_high_score_name = last_used;
    host.game.set_profile(pn, p);
  }
  // A stage of the set: each player's share, with a record earned where asked.
  void Play(std::initializer_list<std::pair<PlayerNumber, double>> shares) {
    GlobalRecord& global = sys.global();
    // The counter is raised before it is used, so the song and each player's steps are stored
    // under the same new stage number. The first stage is 1, which matches actor names such as
    // Stage1 and HighScoreList1P1.
    const int stage = ++global.Stages.PlayedThisGame;
    global.Stages.Stats[stage].song = song->dir;
    for (const auto& [pn, share] : shares) {
      PlayerStageStats& stats = host.game.mutable_stage_stats(pn);
      // Starts from empty stats so that nothing from the stage before leaks into this one.
      stats = PlayerStageStats{};
      stats.percent_dp = share;
      // The score follows the share, 0.9 giving 900, so both rank the stages in the same order.
      stats.score = static_cast<int>(share * 1000);
      sys.player(pn).Stages.Stats[stage].steps = steps;
    }
    // The scores are recorded from the stats just filled in, before the stage is put away with the
    // set.
    host.high_scores.record_stage(host::StockGradeTiers());
    host.game.keep_played_stages();
  }
  void Open(std::initializer_list<PlayerNumber> entering) {
    // The flags are set before the screen is made; players not listed keep theirs as it was.
    for (PlayerNumber pn : entering) sys.player(pn).HighScores.EnteringName = true;
    host.screens.set_new_screen("ScreenNameEntryTraditional");
    run_for(0.5);
    ASSERT_EQ(top_screen(), "ScreenNameEntryTraditional");
  }
  void Press(PlayerNumber pn, const char* button, int times = 1) {
    for (int i = 0; i < times; ++i) {
      // A frame runs after each press, so repeated presses are handled one by one.
      host.input.press(pn, button);
      host.frame();
    }
  }
  std::string Shown(const char* path) { return find<scene::Text>(path).text(); }
  std::vector<std::string> MachineNames() {
    // Names come in the order of the machine's list, and a score without a name gives an empty
    // string.
    std::vector<std::string> names;
    for (const HighScore& h : host.high_scores.machine_scores(*song, *steps))
      names.push_back(h.name);
    return names;
  }
  std::vector<std::string> SoundsPlayed() { return host.sounds.played_names(); }
};

TEST_F(NameEntry, AProfilesLastNameIsFilledInAndOneStartStoresIt) {
  Join({P1});
  Profile(P1, "ABCD");
  Play({{P1, 0.9}});
  Open({P1});
  EXPECT_EQ(Shown("PlayerNameAndDecorations_P1/PlayerName"), "ABCD");
  // Item3 is the focused entry. The filled-in name already has four characters, so the wheel
  // starts on OK and a single Start is enough.
  EXPECT_EQ(Shown("PlayerNameAndDecorations_P1/AlphabetWheel_P1/Item3"), "OK");
  Press(P1, "Start");
  run_for(2);
  EXPECT_FALSE(sys.player(P1).HighScores.EnteringName);
  EXPECT_NE(top_screen(), "ScreenNameEntryTraditional");
  EXPECT_EQ(MachineNames(), std::vector<std::string>{"ABCD"});
  EXPECT_EQ(host.game.profile(P1)->last_used_high_score_name, "ABCD");
}

TEST_F(NameEntry, AGuestTypesANameAndTheFifthCharacterIsRefused) {
  Join({P1});
  Play({{P1, 0.9}});
  Open({P1});
  EXPECT_EQ(Shown("PlayerNameAndDecorations_P1/PlayerName"), "");
  EXPECT_EQ(Shown("PlayerNameAndDecorations_P1/AlphabetWheel_P1/Item3"), "A");
  // Item1 lies two places before the focus: A is 2, so this is 0, the BACK entry.
  EXPECT_EQ(Shown("PlayerNameAndDecorations_P1/AlphabetWheel_P1/Item1"), "\u2190");
  Press(P1, "Start");      // A
  Press(P1, "MenuRight");  // B
  Press(P1, "Start", 3);   // B B B: the fourth jumps to OK
  EXPECT_EQ(Shown("PlayerNameAndDecorations_P1/PlayerName"), "ABBB");
  EXPECT_EQ(Shown("PlayerNameAndDecorations_P1/HighScoreList1P1/HighScoreEntry1/Name"), "ABBB")
      << "the new score's row reads the name being typed";
  EXPECT_EQ(Shown("PlayerNameAndDecorations_P1/AlphabetWheel_P1/Item3"), "OK");
  // Right from OK lands on A, so the Start that follows tries to add a fifth letter.
  Press(P1, "MenuRight");
  Press(P1, "Start");  // a fifth: refused, back on OK
  EXPECT_EQ(sys.player(P1).HighScores.Name, "ABBB");
  EXPECT_EQ(SoundsPlayed().back(), "Common/invalid");
  Press(P1, "MenuLeft");  // BACK
  Press(P1, "Start");
  EXPECT_EQ(Shown("PlayerNameAndDecorations_P1/PlayerName"), "ABB");
  EXPECT_EQ(SoundsPlayed().back(), "Common/_change value");
  EXPECT_LT(host.sounds.played().back().request.balance, 0);  // heard on player 1's side
  // Deleting left the focus on BACK, and OK is the next entry to the right.
  Press(P1, "MenuRight");
  Press(P1, "Start");                                     // OK
  EXPECT_EQ(top_screen(), "ScreenNameEntryTraditional");  // the Start on OK asks to finish
  run_for(2);
  EXPECT_EQ(MachineNames(), std::vector<std::string>{"ABB"});
  // A guest keeps no last used name.
  EXPECT_FALSE(host.game.profile(P1).has_value());
}

TEST_F(NameEntry, NobodyEnteringSeesOutOfRankingAndTheFirstStartEnds) {
  Join({P1, P2});
  Profile(P1, "ADA");
  Play({{P1, 0.9}, {P2, 0.8}});
  Open({});
  EXPECT_FALSE(has("PlayerNameAndDecorations_P1/AlphabetWheel_P1"));
  EXPECT_EQ(Shown("PlayerNameAndDecorations_P2/OutOfRanking"), "No new record");
  Press(P2, "Start");
  run_for(2);
  EXPECT_NE(top_screen(), "ScreenNameEntryTraditional");
  // Player 1's 0.9 stands first and carries the profile's last used name although nobody typed it;
  // the guest's score stays unnamed.
  EXPECT_EQ(MachineNames(), (std::vector<std::string>{"ADA", ""}));
}

TEST_F(NameEntry, TheOtherPlayersStartWaitsForTheOneEnteringAndTheTimerStoresWhatIsTyped) {
  Join({P1, P2});
  Play({{P1, 0.9}, {P2, 0.8}});
  Open({P1});
  Press(P2, "Start");
  run_for(0.2);
  EXPECT_EQ(top_screen(), "ScreenNameEntryTraditional");
  Press(P1, "Start", 3);  // AAA
  // The number of sounds so far is also the index of the next one, so the check at the end looks
  // at the first sound after the timer runs out.
  const std::size_t before = SoundsPlayed().size();
  host.messages.broadcast("MenuTimerExpired", Value::table());
  run_for(2);
  EXPECT_NE(top_screen(), "ScreenNameEntryTraditional");
  EXPECT_EQ(MachineNames(), (std::vector<std::string>{"AAA", ""}));
  ASSERT_GT(SoundsPlayed().size(), before);
  EXPECT_EQ(SoundsPlayed()[before], "Common/start");
}

TEST_F(NameEntry, EachStageShowsForFourSecondsInTurnWithItsList) {
  Join({P1});
  // All three stages use the same chart, so their scores share one machine list and rank 0.9, 0.8,
  // 0.7.
  for (double share : {0.9, 0.8, 0.7}) Play({{P1, share}});
  Open({P1});
  // A stage counts as shown only when both its banner part and the player's list for it are
  // visible.
  auto shown = [this](int stage) {
    return find("Stages/Stage" + std::to_string(stage)).state().visible &&
           find("PlayerNameAndDecorations_P1/HighScoreList" + std::to_string(stage) + "P1")
               .state()
               .visible;
  };
  EXPECT_TRUE(shown(1));
  EXPECT_FALSE(shown(2));
  // Open has already run half a second, so the checks fall at about 4.5, 8.5 and 12.5 seconds,
  // each half a second past a change. The last one finds the turn back at stage 1.
  run_for(4);
  EXPECT_FALSE(shown(1));
  EXPECT_TRUE(shown(2));
  run_for(4);
  EXPECT_TRUE(shown(3));
  run_for(4);
  EXPECT_TRUE(shown(1));
  EXPECT_FALSE(shown(3));
  // Each list compares its own stage: stage 1's 0.9 stands first, stage 3's 0.7 third.
  auto& first = find<scene::Frame>("PlayerNameAndDecorations_P1/HighScoreList1P1");
  // The shifting colour marks the row that the stage itself earned.
  EXPECT_EQ(first.child("HighScoreEntry1")->effect().kind, scene::EffectKind::DiffuseShift);
  auto& third = find<scene::Frame>("PlayerNameAndDecorations_P1/HighScoreList3P1");
  EXPECT_EQ(third.child("HighScoreEntry3")->effect().kind, scene::EffectKind::DiffuseShift);
  EXPECT_EQ(third.child("HighScoreEntry1")->effect().kind, scene::EffectKind::None);
}

}  // namespace
}  // namespace qlv::Results
