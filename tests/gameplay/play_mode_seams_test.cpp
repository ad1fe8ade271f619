/*
 * Exercises the set-up functions that gameplay reaches by name through the System's function
 * table: the computer opponent's options, the fail type of marathons and workouts, and the
 * tutorial's options. The fixture registers the load steps and loads the System first, so that
 * sys.functions.call finds the product's own definitions. Tests then put their own functions over
 * some names with define, either to steer a branch or to record the order of calls. Results are
 * read back from the host's game state, at the options levels the function under test writes.
 */
#include "gameplay/play_mode_seams.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/load_steps.hpp"
#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "gameplay/gameplay_layers.hpp"
#include "host/game_state.hpp"
#include "host/host.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

// The words of a text written "a, b, c".
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (std::size_t start = 0; start < text.size();) {
    // No separator follows the last word: find gives npos, min turns it into the text's length,
    // and start = end + 2 then lies past the end and stops the loop. For "C450, Overhead" the ends
    // are 4 and 14. An empty text gives no words.
    const std::size_t end = std::min(text.find(", ", start), text.size());
    words.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  return words;
}

TEST(CpuOptions, TheComputerTakesTheHumansSpeedAndTheOtherFlatLook) {
  struct Case {
    char kind;
    double speed;
    const char* noteskin;
    bool reverse;
    std::vector<std::string> installed;
    const char* expected;  // the engine's words for them
  };
  const std::vector<std::string> both{"quorlavine", "quorlavine-note", "quorlavine-flat"};
  // The computer gets the other look of the flat pair: quorlavine leads to quorlavine-flat, and
  // quorlavine-flat to quorlavine-note. 600.6 comes out as M600, where rounding would give M601. A
  // speed that comes to 1x or to nothing leaves no word at all, so only Overhead stays.
  const std::vector<Case> cases{
      {'C', 450, "quorlavine", false, both, "C450, Overhead, quorlavine-flat"},
      {'M', 600.6, "quorlavine-flat", true, both, "M600, Overhead, Reverse, quorlavine-note"},
      {'X', 1.5, "", false, {"default"}, "1.5x, Overhead"},  // no flat noteskin installed
      {'X', 1.004, "", false, {}, "Overhead"},               // to the hundredth: 1
      {'X', 0, "quorlavine", false, {}, "Overhead"},
      {'C', 0.4, "quorlavine", false, {}, "Overhead"},  // no speed of its kind
  };
  for (const Case& c : cases) {
    const PlayerOptions o = CpuOptions(c.kind, c.speed, c.noteskin, c.reverse, c.installed);
    EXPECT_EQ(host::HostGameState::OptionsWords(o), Words(c.expected)) << c.expected;
    // The expected words name no fail type, so it has to be checked apart from them.
    EXPECT_EQ(o.fail_type, FailType::Immediate) << c.expected;
  }
}

struct PlayModeSetUp : ::testing::Test {
  // The host stands before the System because members are built in the order of their declaration,
  // and the System is made from the host's services.
  host::Host host;
  System sys{host.services()};
  void SetUp() override {
    app::RegisterLoadSteps(sys);
    sys.load();
    host.game.join_player(P1);
    ASSERT_TRUE(host.game.set_style("single"));
  }
  FailType fail_type(PlayerNumber pn, ModsLevel level) {
    return host.game.player_options(pn, level).fail_type;
  }
};

TEST_F(PlayModeSetUp, AMarathonFailsAtOnceAWorkoutNever) {
  struct Case {
    PlayMode mode;
    bool workout;
    FailType expected;  // at the stage, song and current levels
  };
  for (const Case& c :
       {Case{PlayMode::Nonstop, false, FailType::Immediate},
        Case{PlayMode::Nonstop, true, FailType::Off}, Case{PlayMode::Regular, true, FailType::Off},
        Case{PlayMode::Regular, false, FailType::EndOfSong}}) {
    host.game.set_play_mode(c.mode);
    // Replaces the workout's own answer on each pass, so the case alone decides whether a workout
    // is on.
    sys.functions.define(fn::Workout::On, [&c] { return c.workout; });
    for (ModsLevel level : {ModsLevel::Stage, ModsLevel::Song, ModsLevel::Current}) {
      PlayerOptions o = host.game.player_options(P1, level);
      // Starts the three levels from EndOfSong again, so that a value left by the case before
      // cannot satisfy this one. It is also the value a regular stage without a workout must keep.
      o.fail_type = FailType::EndOfSong;
      host.game.set_player_options(P1, level, o);
    }
    // The marathon's rule runs before the workout's, as it does in the underlay. A Nonstop course
    // played as a workout would fail at once by the first rule, and the second has the last word
    // with Off.
    sys.functions.call(fn::PlayModes::FailCourseImmediately);
    sys.functions.call(fn::Workout::SetUpGameplay);
    for (ModsLevel level : {ModsLevel::Stage, ModsLevel::Song, ModsLevel::Current})
      EXPECT_EQ(fail_type(P1, level), c.expected) << static_cast<int>(c.mode) << c.workout;
  }
}

TEST_F(PlayModeSetUp, TheComputerOpponentIsSetUpOnlyInABattle) {
  host.game.set_controller(P2, PlayerController::Cpu);
  PlayerOptions human = host.game.player_options(P1, ModsLevel::Preferred);
  human.speed_type = 'C';
  human.speed = 500;
  host.game.set_player_options(P1, ModsLevel::Preferred, human);
  sys.functions.call(fn::PlayModes::SetUpCpu);
  // The play mode is not Battle yet, so the human's 500 must not have reached player 2.
  EXPECT_NE(host.game.player_options(P2, ModsLevel::Preferred).speed, 500);
  host.game.set_play_mode(PlayMode::Battle);
  sys.functions.call(fn::PlayModes::SetUpCpu);
  const PlayerOptions& cpu = host.game.player_options(P2, ModsLevel::Preferred);
  EXPECT_EQ(cpu.speed_type, 'C');
  EXPECT_EQ(cpu.speed, 500);
  EXPECT_EQ(cpu.noteskin, "quorlavine-flat");
  // The human's own options are only read: the swap to the other look must not come back to player
  // 1.
  EXPECT_EQ(host.game.player_options(P1, ModsLevel::Preferred).noteskin, human.noteskin);
}

TEST_F(PlayModeSetUp, TheUnderlayCallsEachSetUpInItsTurn) {
  std::vector<std::string> calls;
  // Makes a function that only writes down its name. It holds calls by reference, so calls must
  // outlive the definitions' use, and it copies the pointer to the literal.
  auto note = [&calls](const char* what) { return [&calls, what] { calls.push_back(what); }; };
  // The four names are redefined before the underlay is built, because the first of them is called
  // during the building.
  sys.functions.define(fn::PlayModes::SetUpCpu, note("cpu"));
  sys.functions.define(fn::PlayModes::FailCourseImmediately, note("marathon"));
  sys.functions.define(fn::Workout::SetUpGameplay, note("workout"));
  sys.functions.define(fn::Tutorial::SetUpGameplay, note("tutorial"));
  std::unique_ptr<scene::Frame> underlay = GameplayUnderlay(sys);
  EXPECT_EQ(calls, std::vector<std::string>{"cpu"});  // as it loads
  underlay->playcommand("On");
  EXPECT_EQ(calls, (std::vector<std::string>{"cpu", "marathon", "workout", "tutorial"}));
}

TEST_F(PlayModeSetUp, TheTutorialPlaysAtAFixedSpeedWithThePlayersNoteskinAndMini) {
  sys.functions.define(fn::Tutorial::On, [] { return true; });
  PlayerOptions mine = host.game.player_options(P1, ModsLevel::Preferred);
  mine.noteskin = "quorlavine";
  // Flip is set at the stage level only to be found gone: the tutorial's options start over and
  // take just the noteskin and the mini from the player.
  mine.set("Flip", 1);
  host.game.set_player_options(P1, ModsLevel::Preferred, mine);
  host.game.set_player_options(P1, ModsLevel::Stage, mine);
  // The mini comes from the player's chosen modifiers as a text in percent, and "25%" must arrive
  // as the amount 0.25.
  sys.player(P1).ActiveModifiers.Mini = "25%";
  sys.functions.call(fn::Tutorial::SetUpGameplay);
  const PlayerOptions& o = host.game.player_options(P1, ModsLevel::Stage);
  EXPECT_EQ(o.speed_type, 'C');
  EXPECT_EQ(o.speed, 150);
  EXPECT_EQ(o.noteskin, "quorlavine");
  EXPECT_EQ(o.fail_type, FailType::Off);
  EXPECT_EQ(o.amount("Flip"), 0);
  EXPECT_DOUBLE_EQ(o.amount("Mini"), 0.25);
  EXPECT_EQ(o.amount("Overhead"), 1);
}

}  // namespace
}  // namespace qlv
