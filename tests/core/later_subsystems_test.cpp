/*
 * Covers what surrounds play itself: the tutorial and workout modes, players who run out of stages
 * while another goes on, the timing-windows option row and the lookup of player avatars. The modes
 * and the late-join steps are called by key through the system's function registry, while the row
 * and the avatar path are plain functions. The host supplies the state they read, such as
 * environment values, songs, stages left and files. Cases that would leave such state behind build
 * a host and system of their own inside the loop.
 */
#include "core/later_subsystems.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

struct PlayModes : ::testing::Test {
  void SetUp() override {
    host.songs.clear();  // no training song unless a test adds one
    sys.load();
  }
  // The training song with the given charts.
  void add_training_song(std::vector<std::pair<std::string, std::string>> charts,
                         bool locked = false) {
    Song song;
    song.dir = "Ze Zav Oridov/Training1";
    song.group = "Ze Zav Oridov";
    song.title = "Training1";
    song.locked_disabled = locked;
    for (auto& [type, difficulty] : charts) {
      Steps s;
      s.steps_type = type;
      s.difficulty = difficulty;
      song.steps.push_back(s);
    }
    host.songs.add_song(song);
  }
  host::Host host;
  System sys{host.services()};
  // Comes after sys because members are initialised in declaration order; it refers to the
  // registry inside sys.
  const FunctionRegistry& q = sys.functions;
};

TEST_F(PlayModes, ModesFollowTheEnvironment) {
  struct Case {
    const char* mode;  // nullptr: unset
    bool tutorial, workout;
  };
  // The match is by exact letter case: "tutorial" turns nothing on.
  const Case cases[] = {{nullptr, false, false},
                        {"Tutorial", true, false},
                        {"Workout", false, true},
                        {"tutorial", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode ? c.mode : "unset");
    // Nothing here clears the variable, so the unset case has to come first.
    if (c.mode) host.game.set_env("QLVMode", c.mode);
    EXPECT_EQ(q.call(fn::Tutorial::On), c.tutorial);
    EXPECT_EQ(q.call(fn::Workout::On), c.workout);
  }
}

TEST_F(PlayModes, TutorialNeedsAPlayableBeginnerSingleChart) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> charts;
    bool locked;
  };
  // Each case breaks one condition: the difficulty, the steps type, or the song's lock.
  const Case cases[] = {
      {"no beginner chart", {{"StepsType_Dance_Single", "Difficulty_Easy"}}, false},
      {"beginner double only", {{"StepsType_Dance_Double", "Difficulty_Beginner"}}, false},
      {"locked", {{"StepsType_Dance_Single", "Difficulty_Beginner"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::Host h;
    System s(h.services());
    s.load();
    h.songs.clear();
    h.game.join_player(P1);
    Song song;
    song.dir = "Ze Zav Oridov/Training1";
    song.locked_disabled = c.locked;
    for (auto& [type, difficulty] : c.charts) {
      Steps st;
      st.steps_type = type;
      st.difficulty = difficulty;
      song.steps.push_back(st);
    }
    h.songs.add_song(song);
    EXPECT_EQ(s.functions.call(fn::Tutorial::Prepare), "ScreenSelectPlayMode2");
    // A refusal must leave nothing half done: no song chosen, no event mode, no saved stage count.
    EXPECT_EQ(h.game.current_song(), nullptr);
    EXPECT_FALSE(h.game.is_event_mode());
    EXPECT_FALSE(h.game.env("QLVTutorialStagesP1"));
  }
  // No training song at all.
  host.game.join_player(P1);
  EXPECT_EQ(q.call(fn::Tutorial::Prepare), "ScreenSelectPlayMode2");
}

TEST_F(PlayModes, TutorialPreparesTheTrainingSongForEveryHumanPlayer) {
  // The easy chart comes first, so taking the first chart instead of the beginner one would fail.
  add_training_song({{"StepsType_Dance_Single", "Difficulty_Easy"},
                     {"StepsType_Dance_Single", "Difficulty_Beginner"}});
  host.game.join_player(P1);
  host.game.join_player(P2);
  host.game.set_stages_left(P2, 2);
  EXPECT_EQ(q.call(fn::Tutorial::Prepare), "ScreenGameplayTutorial");
  const Song* song = host.songs.find("Ze Zav Oridov/Training1");
  EXPECT_EQ(host.game.current_song(), song);
  for (PlayerNumber pn : {P1, P2}) {
    ASSERT_NE(host.game.current_steps(pn), nullptr);
    EXPECT_EQ(host.game.current_steps(pn)->difficulty, "Difficulty_Beginner");
  }
  // P1 keeps the starting count of 3, while P2 was set to 2 above; each player's own count is
  // saved as text.
  EXPECT_EQ(host.game.env("QLVTutorialStagesP1"), "3");
  EXPECT_EQ(host.game.env("QLVTutorialStagesP2"), "2");
  EXPECT_TRUE(host.game.is_event_mode());
  // Marks that Prepare itself turned event mode on; the next test expects no mark when it was
  // already on.
  EXPECT_EQ(host.game.env("QLVTutorialEvent"), "1");
}

TEST_F(PlayModes, TutorialInEventModeLeavesTheEventFlagAlone) {
  add_training_song({{"StepsType_Dance_Single", "Difficulty_Beginner"}});
  host.prefs.set("EventMode", true);
  host.game.join_player(P1);
  host.game.set_env("QLVMode", "Tutorial");
  // Through the flow's step after the profile load.
  EXPECT_EQ(sys.branch.ask("AfterSelectPlayMode"), "ScreenGameplayTutorial");
  EXPECT_FALSE(host.game.env("QLVTutorialEvent"));
}

TEST_F(PlayModes, WorkoutAfterResults) {
  EXPECT_EQ(q.call(fn::Workout::AfterResults), "ScreenSelectMusic");
  // Only the play mode changes between the two calls, so it is what decides the screen.
  host.game.set_play_mode(PlayMode::Endless);
  EXPECT_EQ(q.call(fn::Workout::AfterResults), "ScreenWorkoutOptions");
}

TEST_F(PlayModes, LateJoinBookkeeping) {
  struct Case {
    const char* name;
    int p1_left, p2_left;
    bool event_mode;
    int most;
    std::vector<PlayerNumber> finished;
  };
  // A player is finished with no stages left while another joined player still has some, and not
  // in event mode. With 0 and 0 nobody goes, since no one is left to play on.
  const Case cases[] = {
      {"both playing", 2, 1, false, 2, {}},
      {"P1 done, P2 joined late", 0, 2, false, 2, {P1}},
      {"everyone done", 0, 0, false, 0, {}},
      {"event mode", 0, 2, true, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::Host h;
    System s(h.services());
    s.load();
    h.prefs.set("EventMode", c.event_mode);
    h.game.join_player(P1);
    h.game.join_player(P2);
    h.game.set_stages_left(P1, c.p1_left);
    h.game.set_stages_left(P2, c.p2_left);
    EXPECT_EQ(s.functions.call(fn::LateJoin::MostStagesLeft), c.most);
    // Asked before LetFinishedGo, which takes the finished players off their sides and would
    // change the answer.
    EXPECT_EQ(s.functions.call(fn::LateJoin::Finished), c.finished);
    EXPECT_EQ(s.functions.call(fn::LateJoin::LetFinishedGo), !c.finished.empty());
    EXPECT_EQ(h.game.is_side_joined(P1), c.finished.empty());
    // Once P1 has gone, the set's remaining count is that of the player who stays, 2 here.
    if (!c.finished.empty()) {
      EXPECT_EQ(s.global().Stages.Remaining, c.p2_left);
    }
  }
}

TEST_F(PlayModes, MostStagesLeftWithNobodyJoinedIsTheSetsCount) {
  sys.global().Stages.Remaining = 2;
  EXPECT_EQ(q.call(fn::LateJoin::MostStagesLeft), 2);
  q.call(fn::LateJoin::Forget);  // nobody waits; nothing to clear, nothing breaks
  EXPECT_TRUE(q.call(fn::LateJoin::Finished).empty());
}

TEST_F(PlayModes, NoPlayModeIsUnavailable) {
  // No player is joined and no training song exists, yet "Tutorial" is not reported as
  // unavailable.
  for (const char* mode : {"Workout", "Tutorial", "ITL", "Dance"})
    EXPECT_FALSE(q.call(fn::PlayModes::Unavailable, mode)) << mode;
}

// ---- The timing-windows row ----------------------------------------------------------------

TEST_F(PlayModes, TimingWindowsRowFollowsTheGameMode) {
  EXPECT_FALSE(CustomOptionRow(sys, "NoSuchRow"));
  host.theme.set_string("TLPlayerOptions", "TimingWindowsAll", "Every window");
  auto row = CustomOptionRow(sys, "TimingWindows");
  ASSERT_TRUE(row);
  ASSERT_EQ(row->Choices.size(), 2u);
  EXPECT_EQ(row->Choices[0], "Every window");
  EXPECT_FALSE(row->Choices[1].empty());

  host.game.join_player(P1);
  PlayerOptions o;
  // These windows match neither choice, so both cases depend on the game mode.
  o.timing_windows = {true, false, false, true, false};
  host.game.set_player_options(P1, ModsLevel::Preferred, o);
  struct Case {
    const char* mode;
    std::vector<bool> marked;
    std::array<bool, 5> windows;
    std::array<bool, 5> engine_windows;
  };
  const Case cases[] = {
      // The engine judges by the windows the row shows.
      {"Casual", {false, true}, {true, true, true, false, false}, {true, true, true, false, false}},
      {"ITG", {true, false}, {true, true, true, true, true}, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    sys.global().GameMode = c.mode;
    // Loading the selections also writes: besides returning the marks it sets the windows in the
    // player's record and in the engine's options, so the two checks below have to follow this
    // call.
    EXPECT_EQ(row->LoadSelections(*row, {false, false}, P1), c.marked);
    EXPECT_EQ(sys.player(P1).ActiveModifiers.TimingWindows, c.windows);
    EXPECT_EQ(host.game.player_options(P1, ModsLevel::Preferred).timing_windows, c.engine_windows);
  }
  // A short list grows to hold the choice.
  sys.global().GameMode = "Casual";
  EXPECT_EQ(row->LoadSelections(*row, {}, P2), (std::vector<bool>{false, true}));
}

// ---- Avatars -------------------------------------------------------------------------------

// The first bytes of an 8 x 8 picture in the format its path's ending names, as far as the host
// reads a picture's size; anything else for an ending it cannot read.
std::string PictureFor(const std::string& path) {
  // Without a dot, rfind gives npos and adding 1 wraps to 0, so the whole path would count as the
  // ending.
  const std::string ending = path.substr(path.rfind('.') + 1);
  // The lengths 24, 10 and 11 are given because the literals hold zero bytes; a string made from
  // the pointer alone would stop at the first.
  if (ending == "png")
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08", 24) +
           std::string(17, '\0');
  if (ending == "gif") return std::string("GIF89a\x08\0\x08\0", 10) + std::string(8, '\0');
  if (ending == "jpg" || ending == "jpeg")
    return std::string("\xFF\xD8\xFF\xC0\0\x11\x08\0\x08\0\x08", 11) + std::string(10, '\0');
  return "picture";
}

TEST_F(PlayModes, AvatarLookupOrder) {
  const std::string dir = "/Save/LocalProfiles/00000001";
  struct Case {
    const char* name;
    std::vector<std::string> files;  // virtual paths to make
    std::string display_name;
    std::optional<std::string> expected;
  };
  // The profile's folder is searched before the shared avatars; in it avatar files come before
  // profile pictures, and jpeg before gif. The display name "../../Save/Secret" would reach the
  // existing /Save/Secret.png if joined to the avatars folder as it is, so finding nothing shows
  // that the name is refused.
  const Case cases[] = {
      {"avatar before profile picture",
       {dir + "/profile picture.png", dir + "/avatar.jpg"},
       "Zed",
       dir + "/avatar.jpg"},
      {"endings in order",
       {dir + "/avatar.gif", dir + "/avatar.jpeg"},
       "Zed",
       dir + "/avatar.jpeg"},
      {"profile picture", {dir + "/profile picture.gif"}, "Zed", dir + "/profile picture.gif"},
      {"by display name", {"/Appearance/Avatars/Zed.gif"}, "Zed", "/Appearance/Avatars/Zed.gif"},
      // A picture the host cannot read is passed over for the next candidate.
      {"an unreadable picture is passed over",
       {dir + "/avatar.bmp", "/Appearance/Avatars/Zed.png"},
       "Zed",
       "/Appearance/Avatars/Zed.png"},
      {"a folder is no picture", {dir + "/avatar.png/inside.txt"}, "Nobody", std::nullopt},
      {"a name never leaves the folder", {"/Save/Secret.png"}, "../../Save/Secret", std::nullopt},
      {"nothing found", {dir + "/avatar.txt"}, "Zed", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::Host h;
    System s(h.services());
    s.load();
    // Writing avatar.png/inside.txt makes avatar.png a folder.
    for (const std::string& f : c.files) ASSERT_TRUE(h.files.write(f, PictureFor(f)));
    // The files exist already, so the missing profile is what gives no path.
    EXPECT_FALSE(GetPlayerAvatarPath(s, P1));  // no profile in the slot
    ProfileInfo profile;
    profile.persistent = true;
    // The folder ends in a slash here, but the expected paths have just one before the file name.
    profile.dir = dir + "/";
    profile.display_name = c.display_name;
    h.game.set_profile(P1, profile);
    EXPECT_EQ(GetPlayerAvatarPath(s, P1), c.expected);
    EXPECT_FALSE(GetPlayerAvatarPath(s, P2));
  }
}

}  // namespace
}  // namespace qlv
