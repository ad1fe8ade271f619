/*
 * Checks the game state a Host carries: who has joined and what it cost, the style, the stages
 * left, the player options, the song position and the limits of large counts. The tests build a
 * Host of their own, set preferences or songs on it, call host.game and read the result back. The
 * preferences steer the rules, so the table tests make a new Host for a case where one case's
 * joins or coins would spoil the next.
 */
#include "host/game_state.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <utility>

#include "host/host.hpp"
#include "tests/player_numbers.hpp"

namespace qlv::host {
namespace {

// A credit costs CoinsPerCredit coins and is taken whole or not at all. With a price of 2 and 3
// coins, P1 pays 2, P2 is refused, and the 1 coin left stays. With two players for one credit,
// P1's coin also covers P2, who joins at 0 coins. A price of 0 counts as 1.
TEST(GameState, JoiningInPayModeTakesACreditAndFailsWithoutOne) {
  struct Case {
    const char* name;
    const char* coin_mode;
    const char* premium;
    bool event_mode;
    int coins_per_credit;
    int coins;
    bool p1_joins, p2_joins;
    int coins_left;
  };
  const Case cases[] = {
      {"home mode is free", "CoinMode_Home", "Premium_Off", false, 1, 0, true, true, 0},
      {"free mode is free", "CoinMode_Free", "Premium_Off", false, 1, 0, true, true, 0},
      {"pay: one credit each", "CoinMode_Pay", "Premium_Off", false, 2, 4, true, true, 0},
      {"pay: enough for one side", "CoinMode_Pay", "Premium_Off", false, 2, 3, true, false, 1},
      {"pay: not enough", "CoinMode_Pay", "Premium_Off", false, 2, 1, false, false, 1},
      {"pay: second side free", "CoinMode_Pay", "Premium_2PlayersFor1Credit", false, 1, 1, true,
       true, 0},
      {"pay in event mode", "CoinMode_Pay", "Premium_Off", true, 1, 0, true, true, 0},
      {"pay: a price below 1 is 1", "CoinMode_Pay", "Premium_Off", false, 0, 1, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host host;
    host.prefs.set("CoinMode", c.coin_mode);
    host.prefs.set("Premium", c.premium);
    host.prefs.set("EventMode", c.event_mode);
    host.prefs.set("CoinsPerCredit", c.coins_per_credit);
    host.game.set_coins(c.coins);
    // P1 goes first, so P2's result depends on the coins P1 left behind.
    EXPECT_EQ(host.game.try_join(P1), c.p1_joins);
    EXPECT_EQ(host.game.try_join(P2), c.p2_joins);
    EXPECT_EQ(host.game.is_side_joined(P1), c.p1_joins);
    EXPECT_EQ(host.game.is_side_joined(P2), c.p2_joins);
    EXPECT_EQ(host.game.coins(), c.coins_left);
  }
}

// The master is the side that joined first, not the lower number: P2 holds it until it leaves,
// then it passes to P1. Autoplay makes a joined side not human, yet the side stays enabled.
TEST(GameState, JoinedSidesPlayAndTheFirstIsTheMaster) {
  Host host;
  host.prefs.set("SongsPerPlay", 4);
  host.prefs.set("CoinMode", "CoinMode_Pay");
  EXPECT_FALSE(host.game.is_player_enabled(P2));
  host.game.join_player(P2);  // a scripted join pays nothing
  host.game.join_player(P1);
  EXPECT_EQ(host.game.coins(), 0);
  EXPECT_EQ(host.game.master_player(), P2);
  EXPECT_TRUE(host.game.is_human_player(P1));
  EXPECT_TRUE(host.game.is_player_enabled(P1));
  EXPECT_EQ(host.game.stages_left(P1), 4);
  host.game.set_controller(P1, PlayerController::Autoplay);
  EXPECT_FALSE(host.game.is_human_player(P1));
  EXPECT_TRUE(host.game.is_player_enabled(P1));
  host.game.unjoin_player(P2);
  EXPECT_EQ(host.game.master_player(), P1);
  EXPECT_FALSE(host.game.is_player_enabled(P2));
}

// A join that has no two-player style to move to is refused and leaves the style alone, as with
// solo and double. With no style chosen yet the join succeeds and the choice stays open. Couple
// already seats two, so it stays on the join, but when one side leaves it becomes single, although
// the first player never picked that.
TEST(GameState, ASecondPlayerJoiningTakesTheTwoPlayerStyleOfThePadAndLeavingGivesItBack) {
  struct Case {
    const char* name;
    const char* game;
    const char* style;  // the style the first player plays; "" for none
    bool joins;
    const char* together;  // the style once the second side joined ("": none)
    const char* after;     // the style once the first player left again
  };
  const Case cases[] = {
      {"single becomes versus", "dance", "single", true, "versus", "single"},
      {"pump's single becomes its versus", "pump", "single", true, "versus", "single"},
      {"the eight panels", "techno", "single8", true, "versus8", "single8"},
      {"no style yet: none is picked", "dance", "", true, "", ""},
      {"six panels alone have no style for two", "dance", "solo", false, "solo", "solo"},
      {"one player on both pads", "dance", "double", false, "double", "double"},
      {"a style for two stays", "dance", "couple", true, "couple", "single"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host host;
    host.game.set_current_game(std::string(c.game));
    if (*c.style) {
      ASSERT_TRUE(host.game.set_style(c.style));
    }
    ASSERT_TRUE(host.game.try_join(P1));
    EXPECT_EQ(host.game.try_join(P2), c.joins);
    EXPECT_EQ(host.game.is_side_joined(P2), c.joins);
    const auto style_name = [&host] {
      const Style* s = host.game.current_style();
      return std::string(s ? s->name : "");
    };
    EXPECT_EQ(style_name(), c.together);
    // The first player leaves, so the remaining side is P2; the one-player style must come back
    // for that side too.
    host.game.unjoin_player(P1);
    EXPECT_EQ(style_name(), c.after);
  }
}

// A normal song costs 1 stage, a long one 2 and a marathon 3. From 7 the first two songs leave 5
// and then 2.
TEST(GameState, EndingAStageTakesTheSongsCostAndAFailEndsTheSet) {
  Host host;
  const Song* normal = host.songs.find("Quorlavine Demo/Night Drive");
  const Song* long_song = host.songs.find("Quorlavine Demo/Long Way Home");
  const Song* marathon = host.songs.find("Quorlavine Demo/Marathon Lights");
  ASSERT_TRUE(normal && long_song && marathon);
  EXPECT_FALSE(host.game.is_long_ver(*normal));
  EXPECT_TRUE(host.game.is_long_ver(*long_song));
  EXPECT_FALSE(host.game.is_long_ver(*marathon));
  EXPECT_TRUE(host.game.is_marathon_ver(*marathon));

  host.prefs.set("SongsPerPlay", 7);
  host.game.join_player(P1);
  host.game.join_player(P2);
  host.game.set_current_song(long_song);
  host.game.end_stage();
  EXPECT_EQ(host.game.stages_left(P1), 5);
  host.game.set_current_song(marathon);
  host.game.end_stage();
  EXPECT_EQ(host.game.stages_left(P2), 2);
  // One of two failing does not end the set; both failing does.
  host.game.set_current_song(normal);
  // P1 fails alone, so only the normal cost is taken: 2 becomes 1.
  host.game.mutable_stage_stats(P1).failed = true;
  host.game.end_stage();
  EXPECT_EQ(host.game.stages_left(P1), 1);
  // The extra stage lifts P1 to 2, so the song's cost alone would leave 1. Reading 0 afterwards
  // shows that the set was ended. P1's failed flag is still set from the stage before, so P2's
  // failure makes it both.
  host.game.add_stage_to_player(P1);
  host.game.mutable_stage_stats(P2).failed = true;
  host.game.end_stage();
  EXPECT_EQ(host.game.stages_left(P1), 0);
  EXPECT_EQ(host.game.stages_left(P2), 0);
  // This counts the end_stage calls, not the stages they cost, which come to 7.
  EXPECT_EQ(host.game.stages_played(), 4);

  // The preference moves the line: 95 s is long when long starts at 90 s.
  host.prefs.set("LongVerSongSeconds", 90);
  EXPECT_TRUE(host.game.is_long_ver(*normal));
}

// Words come in the order speed, mods as stored, fail type. Defaults give no word: 1x speed and
// FailType::Immediate are left out, so plain options give an empty list. A mod at 1 is its bare
// name, and any other amount here is a percentage in front, so 0.5 of Mini reads "50% Mini".
TEST(GameState, OptionsAreListedInTheEnginesWords) {
  struct Case {
    char speed_type;
    double speed;
    std::vector<std::pair<std::string, double>> mods;
    FailType fail;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {'X', 1.0, {}, FailType::Immediate, {}},
      {'X', 1.5, {{"Overhead", 1}}, FailType::Off, {"1.5x", "Overhead", "FailOff"}},
      {'C',
       300,
       {{"Mini", 1}},
       FailType::ImmediateContinue,
       {"C300", "Mini", "FailImmediateContinue"}},
      {'M',
       250,
       {{"Mini", 0.5}, {"Flip", 0.25}},
       FailType::EndOfSong,
       {"M250", "50% Mini", "25% Flip", "FailAtEnd"}},
  };
  for (const Case& c : cases) {
    PlayerOptions o;
    o.speed_type = c.speed_type;
    o.speed = c.speed;
    o.mods = c.mods;
    o.fail_type = c.fail;
    EXPECT_EQ(HostGameState::OptionsWords(o), c.words);
  }
}

// Writing the preferred level copies the options to the stage, song and current levels, while
// writing the song level leaves the preferred one at 2.
TEST(GameState, PreferredOptionsReachEveryLevelAndStylesBelongToTheGame) {
  Host host;
  PlayerOptions o;
  o.speed = 2;
  host.game.set_player_options(P1, ModsLevel::Preferred, o);
  for (ModsLevel l : {ModsLevel::Stage, ModsLevel::Song, ModsLevel::Current})
    EXPECT_EQ(host.game.player_options(P1, l).speed, 2);
  o.speed = 3;
  host.game.set_player_options(P1, ModsLevel::Song, o);
  EXPECT_EQ(host.game.player_options(P1, ModsLevel::Song).speed, 3);
  EXPECT_EQ(host.game.player_options(P1, ModsLevel::Preferred).speed, 2);
  EXPECT_EQ(host.game.player_options_words(P1, ModsLevel::Song), std::vector<std::string>{"3x"});

  EXPECT_EQ(host.game.current_game(), "dance");
  ASSERT_TRUE(host.game.set_style("double"));
  EXPECT_EQ(host.game.current_style()->type, StyleType::OnePlayerTwoSides);
  EXPECT_EQ(host.game.current_style()->columns_per_player, 8);
  // A refused name returns false and keeps the style that was set.
  EXPECT_FALSE(host.game.set_style("halfdouble"));
  EXPECT_EQ(host.game.current_style()->name, "double");
  // Changing the game drops the style, so current_style() is null until a style of the new game is
  // set. The same name can then mean another layout: pump's single has 5 columns.
  host.game.set_current_game("pump");
  EXPECT_EQ(host.game.current_style(), nullptr);
  ASSERT_TRUE(host.game.set_style("single"));
  EXPECT_EQ(host.game.current_style()->columns_per_player, 5);
  EXPECT_EQ(host.game.current_style()->width_per_player, 250);
}

// Beat 0 falls at 0.5 s, the offset. Four beats at 60 bpm last until 4.5 s, and from there 120 bpm
// gives two beats a second, so 5.5 s is 4 + 2 = 6. Time before the offset counts backwards: -0.5 s
// is beat -1. Without a song the beat is twice the seconds, with no offset.
TEST(GameState, TheSongPositionFollowsTheCurrentSongsTempo) {
  Host host;
  host.songs.clear();
  ASSERT_TRUE(host.songs.add_song_text("[Song]\nMusicLength=30\nOffset=0.5\nBPMs=0=60,4=120\n",
                                       "Group", "Tempo"));
  struct Case {
    double seconds, beat_without_song, beat;
  };
  const Case cases[] = {{-0.5, -1, -1}, {0.5, 1, 0}, {4.5, 9, 4}, {5.5, 11, 6}};
  for (const Case& c : cases) {
    host.game.set_music_seconds(c.seconds);
    host.game.set_current_song(nullptr);
    EXPECT_DOUBLE_EQ(host.game.song_beat(), c.beat_without_song) << c.seconds;  // 120 bpm
    host.game.set_current_song(host.songs.find("Group/Tempo"));
    // Choosing a song must not move the music time; only the beat is worked out anew.
    EXPECT_DOUBLE_EQ(host.game.music_seconds(), c.seconds);
    EXPECT_DOUBLE_EQ(host.game.song_beat(), c.beat) << c.seconds;
  }
}

// Sums are held between 0 and INT_MAX. INT_MAX - 1 plus 5 would overflow an int, which is
// undefined in C++, and INT_MAX plus INT_MIN is -1, which reads as 0.
TEST(Saturation, CoinsStopAtTheEndsAndHugeCountsReadAsTheLargest) {
  Host host;
  host.game.set_coins(INT_MAX - 1);
  host.game.insert_coins(5);
  EXPECT_EQ(host.game.coins(), INT_MAX);
  host.game.insert_coins(INT_MIN);
  EXPECT_EQ(host.game.coins(), 0);
  host.game.insert_coins(-5);
  EXPECT_EQ(host.game.coins(), 0);

  // Converting a double beyond int's range is undefined too, so the count has to be limited before
  // it becomes an int.
  host.prefs.set("SongsPerPlay", 1e300);
  host.game.join_player(P1);
  EXPECT_EQ(host.game.stages_left(P1), INT_MAX);

  // The meters are an exponent, a number too wide for 32 bits, and INT_MAX + 1, the first value
  // that does not fit.
  for (const char* meter : {"1e300", "99999999999", "2147483648"}) {
    auto song = ParseSongFile(std::string("[Song]\nMusicLength=9\n[Chart Hard]\nStepsType=") +
                                  "dance-single\nMeter=" + meter + "\nNotes=1000;\n",
                              "Group", "Huge");
    ASSERT_TRUE(song) << meter;
    EXPECT_EQ(song->song.steps[0].meter, INT_MAX) << meter;
  }
}

}  // namespace
}  // namespace qlv::host
