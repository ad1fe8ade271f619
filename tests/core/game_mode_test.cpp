/*
 * Checks how a game mode turns into rules: the fail type parsed from the operator's default
 * modifiers, the engine preferences written from the mode's table, and the options given to joined
 * players. Tests set GameMode on the loaded system first, since ApplyGameModePreferences and
 * SetGameModePreferences take the mode from there. The first writes the preferences; the second
 * also updates player options and the statistics prefix. A player's timing windows live in both
 * the system's record and the engine's options, and the tests expect the two to agree.
 */
#include "core/game_mode.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

struct GameMode : ::testing::Test {
  void SetUp() override { sys.load(); }
  host::Host host;
  System sys{host.services()};
};

TEST(FailType, FromTheOperatorsDefaultModifiers) {
  struct Case {
    const char* modifiers;
    FailType expected;
  };
  // The last fail word in the list wins, whatever its letter case, and a list without a known one
  // gives Immediate. FailAtEnd is the word for EndOfSong; FailEndOfSong gives ImmediateContinue.
  const Case cases[] = {
      {"1.5x, FailOff, Overhead", FailType::Off},
      {"1.5x, Overhead", FailType::Immediate},
      {"FailAtEnd, FailOff", FailType::Off},
      {"FailOff, FailAtEnd", FailType::EndOfSong},
      {"FAILATEND", FailType::EndOfSong},
      {"FailSometimes", FailType::Immediate},
      {"faildefault", FailType::ImmediateContinue},
      {"", FailType::Immediate},
      {"FailArcade", FailType::Immediate},
      {"FailImmediate", FailType::Immediate},
      {"FailEndOfSong", FailType::ImmediateContinue},
      {"C400,FailImmediateContinue", FailType::ImmediateContinue},
      // Words are runs of letters and digits: the blank splits this one.
      {"Fail Off", FailType::Immediate},
      {"2x;failoff", FailType::Off},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FailTypeFromModifiers(c.modifiers), c.expected) << c.modifiers;
}

TEST_F(GameMode, DefaultFailTypeReadsTheEnginePreference) {
  host.prefs.set("DefaultModifiers", "1.5x, FailAtEnd, Overhead");
  EXPECT_EQ(GetDefaultFailType(sys), FailType::EndOfSong);
  host.prefs.set("DefaultModifiers", "");
  EXPECT_EQ(GetDefaultFailType(sys), FailType::Immediate);
}

TEST_F(GameMode, ApplyWritesEveryManagedPreference) {
  // One system goes through the three modes, so each pass must overwrite what the one before left.
  for (const char* mode : {"Casual", "FA+", "ITG"}) {
    SCOPED_TRACE(mode);
    sys.global().GameMode = mode;
    ApplyGameModePreferences(sys);
    const ModePreferences& prefs = sys.tl().ModePrefs(mode);
    // A short or empty table would let the loop below pass while checking too little.
    ASSERT_EQ(prefs.size(), 16u);
    for (const auto& [name, value] : prefs) EXPECT_EQ(host.prefs.get(name), value) << name;
  }
}

TEST_F(GameMode, SwitchGivesBothPlayersTheModesRulesAndOneFailType) {
  host.prefs.set("DefaultModifiers", "FailAtEnd");
  // Both players start from fail types, windows and a hide threshold that differ from the expected
  // ones, so a setting left unwritten fails the test.
  for (PlayerNumber pn : {P1, P2}) {
    host.game.join_player(pn);
    PlayerOptions o;
    o.fail_type = pn == P1 ? FailType::Off : FailType::Immediate;
    o.min_tns_to_hide_notes = "TapNoteScore_W1";
    o.timing_windows = {true, false, true, false, true};
    host.game.set_player_options(pn, ModsLevel::Preferred, o);
    sys.player(pn).ActiveModifiers.TimingWindows = {false, false, false, false, false};
  }
  sys.global().GameMode = "FA+";
  SetGameModePreferences(sys);
  for (PlayerNumber pn : {P1, P2}) {
    SCOPED_TRACE(ShortName(pn));
    const PlayerOptions& o = host.game.player_options(pn, ModsLevel::Preferred);
    EXPECT_EQ(o.fail_type, FailType::EndOfSong);
    EXPECT_EQ(o.min_tns_to_hide_notes, "TapNoteScore_W4");
    EXPECT_EQ(o.timing_windows, (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_EQ(sys.player(pn).ActiveModifiers.TimingWindows,
              (std::array<bool, 5>{true, true, true, true, true}));
  }
  EXPECT_EQ(host.prefs.get("TimingWindowSecondsW1"), Value(0.0135));
}

TEST_F(GameMode, CasualTurnsDecentAndWayOffOffForItsPlayersOnly) {
  host.game.join_player(P1);
  sys.global().GameMode = "Casual";
  SetGameModePreferences(sys);
  EXPECT_EQ(sys.player(P1).ActiveModifiers.TimingWindows,
            (std::array<bool, 5>{true, true, true, false, false}));
  // The engine judges by the same windows.
  EXPECT_EQ(host.game.player_options(P1, ModsLevel::Preferred).timing_windows,
            (std::array<bool, 5>{true, true, true, false, false}));
  EXPECT_EQ(host.game.player_options(P1, ModsLevel::Preferred).min_tns_to_hide_notes,
            "TapNoteScore_W3");
  // P2 is not playing: its record keeps the defaults.
  EXPECT_EQ(sys.player(P2).ActiveModifiers.TimingWindows,
            (std::array<bool, 5>{true, true, true, true, true}));
}

TEST_F(GameMode, AModeWithoutPreferencesPlaysAsItgForItsPlayersToo) {
  host.game.join_player(P1);
  PlayerOptions o;
  // Starting from W1 shows that the fallback reaches the player's options and not just the engine
  // preference.
  o.min_tns_to_hide_notes = "TapNoteScore_W1";
  host.game.set_player_options(P1, ModsLevel::Preferred, o);
  sys.global().GameMode = "Unknown";
  SetGameModePreferences(sys);
  EXPECT_TRUE(host.log.contains(host::LogLevel::Warn, "Unknown"));
  EXPECT_EQ(host.prefs.get("MinTNSToHideNotes"), Value("TapNoteScore_W3"));
  EXPECT_EQ(host.game.player_options(P1, ModsLevel::Preferred).min_tns_to_hide_notes,
            "TapNoteScore_W3");
}

TEST_F(GameMode, StatisticsPrefixFollowsTheMode) {
  struct Step {
    const char* mode;
    const char* prefix;
  };
  // Casual comes twice because the prefix has to be replaced, not added to: a second switch must
  // not give "Casual-Casual-".
  const Step steps[] = {{"ITG", ""}, {"Casual", "Casual-"}, {"Casual", "Casual-"}, {"ITG", ""}};
  for (const Step& s : steps) {
    sys.global().GameMode = s.mode;
    SetGameModePreferences(sys);
    EXPECT_EQ(host.game.stats_prefix(), s.prefix) << s.mode;
  }
  EXPECT_EQ(StatsPrefixForMode("ITG"), "");
}

TEST_F(GameMode, ResetPutsTheDefaultsBackAndSavesOnce) {
  // Moves the managed preferences to the mode's values first, so the reset has something to undo.
  ApplyGameModePreferences(sys);
  // Counting from here shows that the reset saves once for the whole set, not once per preference.
  const int saves = host.prefs.save_count();
  ResetPreferencesToStockKE5(sys);
  EXPECT_EQ(host.prefs.save_count(), saves + 1);
  auto text = host.files.read(host::HostPreferences::kFile);
  ASSERT_TRUE(text);
  const IniSections saved = host::ParseIni(*text);
  const auto& options = saved.at("Options");
  // The table serves as the list of managed names; its values are not compared.
  for (const auto& [name, value] : sys.tl().ModePrefs("ITG")) {
    SCOPED_TRACE(name);
    EXPECT_EQ(host.prefs.get(name), host.prefs.default_value(name));
    // The file holds the defaults: it was written after every preference was reset.
    EXPECT_EQ(options.at(name), host.prefs.default_value(name));
  }
}

}  // namespace
}  // namespace qlv
