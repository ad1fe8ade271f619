/*
 * Runs player options through a real host and a loaded system and checks both copies of them: the
 * engine's, read at ModsLevel::Current, and the typed one in KeptOptions. Stored text and timing
 * windows go in through LoadStoredOptions and SetTimingWindows, and RestoreStoredOptions later
 * brings the engine back to the kept copy. The game mode and the windows are set before the text
 * is loaded where a test depends on them, because the options that are kept already include them.
 */
#include "core/player_options.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

constexpr std::array<bool, 5> kAll{true, true, true, true, true};
constexpr std::array<bool, 5> kNoDecentsNorWayOffs{true, true, true, false, false};

TEST(OptionNumber, ANumberFollowedByItsUnitOrNothing) {
  struct Case {
    const char* text;
    const char* unit;
    double number;
  };
  // The unit may be missing, so "150" reads as 150, but one that is present must match and follow
  // the digits directly. "35%" asked for in ms gives 0, and so does "35 %" with its space.
  // Infinity and text without a number also give 0, so a caller can't tell a bad text from a real
  // "0ms".
  const Case cases[] = {
      {"35%", "%", 35},     {"-100%", "%", -100}, {"12.5%", "%", 12.5}, {"150", "%", 150},
      {"-20ms", "ms", -20}, {"0ms", "ms", 0},     {"35%", "ms", 0},     {"35 %", "%", 0},
      {"lots", "%", 0},     {"", "%", 0},         {"inf%", "%", 0},     {"%", "%", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(OptionNumber(c.text, c.unit), c.number) << c.text;
}

struct PlayerOptionsOwner : ::testing::Test {
  void SetUp() override {
    sys.load();
    host.game.join_player(P1);
  }
  // Reads the Current level although the tests below write to Preferred; they rely on a Preferred
  // write showing up here.
  const PlayerOptions& engine() { return host.game.player_options(P1, ModsLevel::Current); }
  const std::optional<PlayerOptions>& kept() { return sys.player(P1).KeptOptions; }
  // The host must stay declared before the system: members are built in this order, and the
  // system's initialiser calls host.services().
  host::Host host;
  System sys{host.services()};
};

TEST_F(PlayerOptionsOwner, TheEngineJudgesByTheWindowsTheRecordHolds) {
  struct Case {
    const char* mode;
    std::array<bool, 5> set, engine;
  };
  const Case cases[] = {
      {"Casual", kNoDecentsNorWayOffs, kNoDecentsNorWayOffs},
      {"Casual", kAll, kAll},
      {"FA+", kNoDecentsNorWayOffs, kNoDecentsNorWayOffs},
      {"ITG", kNoDecentsNorWayOffs, kAll},  // every window, whatever the record says
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The mode goes in before the windows because it decides what the engine is given: under ITG
    // the record keeps three windows while the engine gets all five.
    sys.global().GameMode = c.mode;
    SetTimingWindows(sys, P1, c.set);
    EXPECT_EQ(sys.player(P1).ActiveModifiers.TimingWindows, c.set);
    EXPECT_EQ(engine().timing_windows, c.engine);
    EXPECT_EQ(EngineTimingWindows(sys, P1), c.engine);
  }
}

TEST_F(PlayerOptionsOwner, AStoredTextReachesTheEngineAndIsKeptTyped) {
  // The fail type comes from this preference and not from the stored text: the FailOff loaded
  // below becomes EndOfSong, and is written back as FailAtEnd.
  host.prefs.set("DefaultModifiers", "FailAtEnd");
  sys.global().GameMode = "Casual";
  SetTimingWindows(sys, P1, kNoDecentsNorWayOffs);
  LoadStoredOptions(sys, P1, "1.5x, Overhead, FailOff");
  EXPECT_EQ(engine().speed, 1.5);
  EXPECT_EQ(engine().fail_type, FailType::EndOfSong);
  EXPECT_EQ(engine().timing_windows, kNoDecentsNorWayOffs);
  EXPECT_EQ(kept(), engine());
  // The file gets the engine's own text of them back, not the words the theme shows for them
  // (which here would add the timing scale).
  host.prefs.set("TimingWindowScale", 0.8);
  EXPECT_EQ(StoredOptionsText(sys, kept()), "1.5x, Overhead, FailAtEnd");
  // Nothing kept gives no text at all, which differs from an empty one.
  EXPECT_EQ(StoredOptionsText(sys, std::nullopt), std::nullopt);
}

// What a chart's scripts may do to the engine's preferred options during play; song selection
// puts the kept ones back, whatever the engine's text of them would have said.
TEST_F(PlayerOptionsOwner, SongSelectionUndoesWhateverDriftedDuringPlay) {
  struct Case {
    const char* what;
    const char* stored;
    std::function<void(PlayerOptions&)> drift;
  };
  const std::vector<Case> cases{
      {"a faster speed", "1.5x", [](PlayerOptions& o) { o.speed = 3; }},
      {"a C-mod over the X-mod of 1 kept", "Overhead",
       [](PlayerOptions& o) {
         // The stored text names no speed, so applying that text again would leave C450 in place.
         // Only the typed copy still knows the speed was an X-mod of 1.
         o.speed_type = 'C';
         o.speed = 450;
       }},
      {"a modifier turned on", "2x, 50% Mini", [](PlayerOptions& o) { o.set("Mirror", 1); }},
      {"a modifier turned off", "2x, Mirror", [](PlayerOptions& o) { o.set("Mirror", 0); }},
      {"a modifier's amount", "2x, 50% Mini", [](PlayerOptions& o) { o.set("Mini", 1); }},
      {"another noteskin", "2x, cel", [](PlayerOptions& o) { o.noteskin = "metal"; }},
      {"the windows and the fail type", "C450",
       [](PlayerOptions& o) {
         o.timing_windows = kAll;
         o.fail_type = FailType::Off;
       }},
  };
  sys.global().GameMode = "FA+";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture's host is shared by the whole loop, so modifiers from the previous case would
    // otherwise carry over into this one.
    host.game.reset_player_options(P1);
    SetTimingWindows(sys, P1, kNoDecentsNorWayOffs);
    LoadStoredOptions(sys, P1, c.stored);
    const PlayerOptions before = engine();
    PlayerOptions drifted = before;
    c.drift(drifted);
    drifted.visual_delay = -0.02;  // the rows' own, never put back
    host.game.set_player_options(P1, ModsLevel::Preferred, drifted);
    RestoreStoredOptions(sys, P1);
    PlayerOptions expected = before;
    expected.visual_delay = -0.02;
    EXPECT_EQ(engine(), expected);
    EXPECT_EQ(kept(), before);  // the kept options stay as they were
  }
}

TEST_F(PlayerOptionsOwner, OptionsThatDidNotDriftAreLeftAlone) {
  LoadStoredOptions(sys, P1, "2x, FailOff");
  host.prefs.set("DefaultModifiers", "FailAtEnd");
  PlayerOptions o = engine();
  // The preference now says FailAtEnd, but the options hold Off. Keeping and then restoring them
  // must not bring the preference's fail type back in.
  o.fail_type = FailType::Off;
  o.min_tns_to_hide_notes = "TapNoteScore_W2";
  host.game.set_player_options(P1, ModsLevel::Preferred, o);
  KeepStoredOptions(sys, P1);
  RestoreStoredOptions(sys, P1);
  EXPECT_EQ(engine(), o);
  // Nothing kept, nothing put back.
  sys.player(P1).KeptOptions.reset();
  o.speed = 4;
  host.game.set_player_options(P1, ModsLevel::Preferred, o);
  RestoreStoredOptions(sys, P1);
  EXPECT_EQ(engine().speed, 4);
}

}  // namespace
}  // namespace qlv
