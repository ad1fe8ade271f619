// The touch Back's jobs and hold, the pause menu's rows, steps, keys and count, and the pause on
// the gameplay screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system.hpp"
#include "gameplay/back_button.hpp"
#include "gameplay/entrance.hpp"
#include "gameplay/pause_menu.hpp"
#include "host/screens/gameplay_screen.hpp"
#include "look/touch_buttons.hpp"
#include "scene/all.hpp"
#include "tests/gameplay/gameplay_fixture.hpp"

namespace qlv {
namespace {

// The hold test counts in these steps: 60 of them make the one second a hold needs, so the action
// falls on frame 59 when counting from 0.
constexpr double kFrame = 1.0 / 60;

// Only a HUD that shows its pausing Back, on a screen that can pause, gives Pause. If either is
// missing the button falls back to the hold, so there is still a way out.
TEST(BackButton, TheJobIsFixedByTheHudAndTheScreen) {
  EXPECT_EQ(BackJobOf(true, true), BackJob::Pause);
  EXPECT_EQ(BackJobOf(true, false), BackJob::HoldToLeave);  // a session that cannot pause
  EXPECT_EQ(BackJobOf(false, true), BackJob::HoldToLeave);  // two players
  EXPECT_EQ(BackJobOf(false, false), BackJob::HoldToLeave);
}

TEST(BackButton, HoldTimings) {
  // The engine's seconds held, frame by frame, and the frame (from 0) at which it acts.
  struct Case {
    const char* what;
    int frames_held;  // then lifted, then held again for as long
    bool twice;
    bool money_match, workout;
    std::vector<std::pair<int, LeaveAction>> acts;
  };
  const std::vector<Case> cases{
      {"a tap does nothing", 5, false, false, false, {}},
      {"let go a frame short", 59, false, false, false, {}},
      {"a second's hold backs out, once", 90, false, false, false, {{59, LeaveAction::BackOut}}},
      {"a Workout gives the song up", 60, false, false, true, {{59, LeaveAction::GiveUp}}},
      {"the money match wins over the Workout",
       60,
       false,
       true,
       true,
       {{59, LeaveAction::MoneyMatchLeave}}},
      {"outside a match a second hold does nothing",
       60,
       true,
       false,
       false,
       {{59, LeaveAction::BackOut}}},
      {"in a match a new hold asks again",
       60,
       true,
       true,
       false,
       {{59, LeaveAction::MoneyMatchLeave}, {60 + 1 + 59, LeaveAction::MoneyMatchLeave}}},
  };
  for (const Case& c : cases) {
    LeaveHold hold;
    std::vector<std::pair<int, LeaveAction>> acts;
    int frame = 0;
    scene::Stopwatch held;
    // One hold of the given length, then one frame with the finger lifted. The lifted frame is
    // counted too: a second 60-frame hold starts at frame 61 and reaches its full second at 60 + 1
    // + 59 = 120.
    auto run = [&](int frames) {
      for (int i = 0; i < frames; ++i, ++frame) {
        held.advance(kFrame);
        const LeaveAction a = hold.step(held.seconds(), c.money_match, c.workout);
        if (a != LeaveAction::None) acts.emplace_back(frame, a);
      }
      held.reset();
      // A step with 0 seconds tells the hold that the finger is up. In a money match this arms it
      // again; elsewhere the hold has acted once and stays spent.
      hold.step(0, c.money_match, c.workout);
      ++frame;
    };
    run(c.frames_held);
    if (c.twice) run(c.frames_held);
    EXPECT_EQ(acts, c.acts) << c.what;
  }
  EXPECT_EQ(BackHoldShare(0), 0);
  EXPECT_EQ(BackHoldShare(0.5), 0.5);
  // The share stops at 1, so a finger that stays down for 3 s does not overfill the drawing.
  EXPECT_EQ(BackHoldShare(3), 1);
}

// Restart needs event mode and is left out in a course or a Workout, even with event mode on. A
// course also drops "Song" from the autosync choices, and the exit label follows both facts: "End"
// in a Workout, "course" in a course.
TEST(PauseMenu, RowsByTheSituation) {
  struct Case {
    PauseFacts facts;
    std::vector<std::string> ids;
    std::string exit;
    std::vector<std::string> autosync;
  };
  const std::vector<Case> cases{
      {{}, {"resume", "autosync", "exit"}, "Exit song", {"Off", "Song", "Machine"}},
      {{.event_mode = true, .pad_preference = true},
       {"resume", "autosync", "pad", "restart", "exit"},
       "Exit song",
       {"Off", "Song", "Machine"}},
      {{.course = true, .event_mode = true},
       {"resume", "autosync", "exit"},
       "Exit course",
       {"Off", "Machine"}},
      {{.workout = true, .event_mode = true},
       {"resume", "autosync", "exit"},
       "End song",
       {"Off", "Song", "Machine"}},
      {{.course = true, .workout = true},
       {"resume", "autosync", "exit"},
       "End course",
       {"Off", "Machine"}},
  };
  for (const Case& c : cases) {
    const std::vector<PauseRow> rows = PauseRows(c.facts);
    std::vector<std::string> ids;
    for (const PauseRow& r : rows) ids.push_back(r.id);
    EXPECT_EQ(ids, c.ids) << c.exit;
    EXPECT_EQ(rows.back().label, c.exit);
    // Autosync is the second row in each situation, right under Resume.
    EXPECT_EQ(rows[1].choices, c.autosync) << c.exit;
  }
}

TEST(PauseMenu, CursorSwitchAndPadSteps) {
  // Rows count from 1 and the last argument is the number of rows, so a step past either end wraps
  // round.
  EXPECT_EQ(CursorAfter(1, -1, 4), 4);  // up on the first row goes to the last
  EXPECT_EQ(CursorAfter(4, +1, 4), 1);
  EXPECT_EQ(CursorAfter(2, +1, 4), 3);
  const std::vector<std::string> course{"Off", "Machine"};
  const std::vector<std::string> song{"Off", "Song", "Machine"};
  struct Step {
    const std::vector<std::string>* choices;
    const char* from;
    int by;
    const char* to;
  };
  // A value the row does not offer is stepped from as if it were the first choice. "Song" in a
  // course goes forward from "Off" to "Machine", and "Tempo" goes back from "Off", round to
  // "Machine".
  for (const Step& s : {Step{&course, "Machine", +1, "Off"}, Step{&course, "Song", +1, "Machine"},
                        Step{&song, "Off", -1, "Machine"}, Step{&song, "Song", +1, "Machine"},
                        Step{&song, "Tempo", -1, "Machine"}})
    EXPECT_EQ(ChoiceAfter(*s.choices, s.from, s.by), s.to) << s.from << s.by;
  struct Pad {
    const char* choice;
    double present;
    std::optional<double> store;
  };
  // A value is stored only when on and off would change. "On" over 2 stores nothing, so a
  // preference of 2 is not flattened to 1; "On" over 0 stores 1, and "Off" over 2 stores 0.
  for (const Pad& p : {Pad{"On", 2, std::nullopt}, Pad{"On", 0, 1}, Pad{"Off", 2, 0},
                       Pad{"Off", 0, std::nullopt}, Pad{"On", 1, std::nullopt}})
    EXPECT_EQ(PadOverlayToStore(p.choice, p.present), p.store) << p.choice << p.present;
}

// A digit gives way exactly on its boundary: one unit before it the old digit still shows. Past
// the third digit the answer stays 0, however late it is asked.
TEST(PauseMenu, TheCountOfThree) {
  const scene::TimeUnits digit = scene::UnitsIn(kCountDigitSeconds);
  struct Case {
    scene::TimeUnits at;
    int shows;
  };
  for (const Case c : {Case{0, 3}, Case{digit - 1, 3}, Case{digit, 2}, Case{2 * digit, 1},
                       Case{3 * digit - 1, 1}, Case{3 * digit, 0}, Case{10 * digit, 0}})
    EXPECT_EQ(CountDigitAt(c.at), c.shows) << c.at;
}

// NotTaken lets the press through to the song, while Taken swallows it with no effect. An open
// menu therefore takes even the buttons it has no use for, and lets go of the pad as soon as the
// count runs.
TEST(PauseMenu, PadAndKeyboardInput) {
  auto press = [](const char* button, PressType type = PressType::FirstPress) {
    ButtonEvent e = FirstPressOf(PlayerNumber::P1, button);
    e.type = type;
    return e;
  };
  // Two ages of the pause, one on each side of the short time in which Back is ignored.
  const scene::TimeUnits late = scene::UnitsIn(1), early = scene::UnitsIn(0.2);
  struct Case {
    const char* what;
    bool shown, counting, on_switch;
    scene::TimeUnits since;
    ButtonEvent event;
    MenuAct act;
  };
  // Repeats move the cursor but do not press a row, so a Start kept down acts once. Left and right
  // mean something only on a switch; on an action row they are swallowed.
  const std::vector<Case> cases{
      {"hidden: to the song", false, false, false, late, press("Start"), MenuAct::NotTaken},
      {"counting: to the song", true, true, false, late, press("Up"), MenuAct::NotTaken},
      {"a release", true, false, false, late, press("Start", PressType::Release), MenuAct::Taken},
      {"the pad's up", true, false, false, late, press("Up"), MenuAct::Up},
      {"menu down, repeating", true, false, false, late, press("MenuDown", PressType::Repeat),
       MenuAct::Down},
      {"left on a switch", true, false, true, late, press("Left"), MenuAct::StepLeft},
      {"right on a switch", true, false, true, late, press("MenuRight"), MenuAct::StepRight},
      {"right on an action", true, false, false, late, press("Right"), MenuAct::Taken},
      {"Start", true, false, false, late, press("Start"), MenuAct::Press},
      {"Start repeating", true, false, false, late, press("Start", PressType::Repeat),
       MenuAct::Taken},
      {"Back 0.2 s after the pause", true, false, false, early, press("Back"), MenuAct::Taken},
      {"Back later", true, false, false, late, press("Back"), MenuAct::Resume},
      {"Select", true, false, false, late, press("Select"), MenuAct::Taken},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadMenuInput(c.shown, c.counting, c.on_switch, c.since, c.event), c.act) << c.what;
}

// One player on a phone held sideways, on the gameplay screen after its build.
struct OnAPhone : tests::OnSongSelection {
  void SetUp() override {
    // Set before the base set-up, so that whatever it builds already runs on a phone.
    host.display.set_platform("iOS 17");
    tests::OnSongSelection::SetUp();
  }
  void Play(bool event_mode = false) {
    // The preference is written before the screen is made, since the rows offered depend on it.
    // The frames then run past the entrance, so a test begins with the song under way.
    host.prefs.set("EventMode", event_mode);
    host.screens.set_new_screen("ScreenGameplay");
    host.loop.run_for(kEntranceSeconds + 0.2);
  }
  host::GameplayScreen* Screen() { return dynamic_cast<host::GameplayScreen*>(host.screens.top()); }
  // Ask for this again after a screen change: a restart or a leave puts another screen on top, and
  // a reference kept from before may no longer be valid.
  PlayingScreen& Playing() {
    const ScreenManager& screens = host.screens;
    PlayingScreen* playing = screens.top<PlayingScreen>();
    EXPECT_NE(playing, nullptr);
    return *playing;
  }
  // The sum over the tap counts, whatever the judgment, so it stands still only if no note is
  // judged at all.
  int Judged() const {
    const PlayerStageStats& s = host.game.current_stage_stats(PlayerNumber::P1);
    int n = 0;
    for (int count : s.tap_note_scores.counts) n += count;
    return n;
  }
  // Three frames are 0.05 s, far short of the second that a hold needs. No frame runs after the
  // lift, so the release is seen in the next frames a test runs.
  void TapBack() {
    host.touch.hold("Back", true);
    host.loop.run_for(kFrame * 3);
    host.touch.hold("Back", false);
  }
  void Press(const char* button, int times = 1) {
    // The presses are queued together before a frame runs, so with times above 1 they test a
    // double press, not two separate ones.
    for (int i = 0; i < times; ++i) host.input.press(PlayerNumber::P1, button);
    host.loop.run_for(kFrame * 2);
  }
  scene::Actor& Menu() { return find<scene::Actor>("GameplayOverlay/PauseMenu"); }
};

TEST_F(OnAPhone, TheBackPausesTheSongAndTheCountResumesIt) {
  Play();
  EXPECT_TRUE(sys.functions.call(fn::HudBackShown));
  EXPECT_TRUE(find<scene::Actor>("GameplayUnderlay/BackButton/Body/Bars").state().visible);
  const TouchButton* back = host.touch.button("Back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Left, 8);  // moved onto the HUD's square
  auto spy_on = spy();
  TapBack();
  ASSERT_TRUE(Playing().IsPaused());
  EXPECT_TRUE(Menu().state().visible);
  // The song stands still: its position, its judging and its music.
  const double at = Screen()->music_seconds();
  const int judged = Judged();
  const double music = host.music.seconds();
  host.loop.run_for(1);
  EXPECT_EQ(Screen()->music_seconds(), at);
  EXPECT_EQ(Judged(), judged);
  EXPECT_EQ(host.music.seconds(), music);
  // Back resumes through the count; the song goes on from where it stopped.
  Press("Back");
  EXPECT_TRUE(Playing().IsPaused());
  host.loop.run_for(1.2);
  // The song must stay paused while the digits show; about 1.23 s into the count the last one is
  // still up.
  EXPECT_TRUE(Playing().IsPaused());
  EXPECT_TRUE(find<scene::Actor>("GameplayOverlay/PauseMenu/Count").state().visible);
  host.loop.run_for(0.3);
  EXPECT_FALSE(Playing().IsPaused());
  EXPECT_FALSE(Menu().state().visible);
  // On from where it stopped, by the few frames since the count ended.
  EXPECT_GT(Screen()->music_seconds(), at);
  // The song was still paused at the check before the last 0.3 s, so it cannot have moved on by
  // more than that.
  EXPECT_LT(Screen()->music_seconds(), at + 0.3);
  // The message is heard once for the pause and once more for the resume.
  EXPECT_EQ(spy_on.count("Paused"), 2);
}

TEST_F(OnAPhone, BackRightAfterThePauseIsTheTapThatPaused) {
  Play();
  TapBack();
  Press("Back");  // within 0.3 s of the pause
  // Longer than the whole count, so a Back wrongly read as Resume would have let the song go on by
  // now.
  host.loop.run_for(2);
  EXPECT_TRUE(Playing().IsPaused());
  host.loop.run_for(0.2);
  Press("Back");
  host.loop.run_for(2);
  EXPECT_FALSE(Playing().IsPaused());
}

TEST_F(OnAPhone, RestartTwiceInOneFrameRestartsOnce) {
  // Event mode is on because the Restart row is offered only with it.
  Play(true);
  Playing().PauseGame(true);
  host.loop.run_for(0.5);
  Press("MenuUp");  // Up from Resume: Exit; up again: Restart
  Press("MenuUp");
  // Both presses are queued before the next frame, so the second arrives while the first one's
  // restart is already under way.
  host.input.press(PlayerNumber::P1, "Start");
  host.input.press(PlayerNumber::P1, "Start");
  host.loop.run_for(1.5);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenGameplay");
  EXPECT_EQ(Restarts(sys).count, 1);
}

TEST_F(OnAPhone, ALeaveDuringTheCountIsTakenOnceAndNothingResumes) {
  Play();
  Playing().PauseGame(true);
  host.loop.run_for(0.5);
  Press("Start");  // Resume: the count runs, and the pad reaches the song again
  // Spied on only after the pause, so its own message is not counted and a "Paused" heard from
  // here on could only be a resume.
  auto spy_on = spy();
  host.input.press(PlayerNumber::P1, "Back");
  host.input.press(PlayerNumber::P1, "Back");
  // Long enough for the count to have run out, which shows that leaving also calls off the resume
  // that was waiting.
  host.loop.run_for(2);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenSelectMusic");
  EXPECT_EQ(spy_on.count("Paused"), 0);
}

TEST_F(OnAPhone, ARestartDuringTheCountIsTakenOnce) {
  Play(true);
  host.theme_prefs.set("KeyboardFeatures", true);
  // The screen is built again now that the keyboard preference is on. Going to it this way does
  // not add to the restart count, which ends at 1.
  Play(true);
  Playing().PauseGame(true);
  host.loop.run_for(0.5);
  Press("Start");
  // Control goes down first, then R twice in the same batch; the second R must not restart again.
  for (std::string_view k : {"Key_left ctrl", "Key_r", "Key_r"}) {
    KeyEvent e;
    e.key = std::string(k);
    host.input.queue(e);
  }
  host.loop.run_for(2);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenGameplay");
  EXPECT_EQ(Restarts(sys).count, 1);
  // The new screen starts unpaused: neither the old pause nor its count carries over.
  EXPECT_FALSE(Playing().IsPaused());
}

TEST_F(OnAPhone, ExitLeavesAndTheBackGoesBackToItsCorner) {
  // The corner is set before gameplay, since that is the place the HUD has to give back when it
  // lets go of the button.
  host.touch.set_button(host::HostTouchControls::corner("Back", 0, 50, 0, 50));
  Play();
  Playing().PauseGame(true);
  host.loop.run_for(0.5);
  Press("MenuUp");
  // A double Start on Exit: the screen is left once, for song selection, and the second press does
  // no more.
  Press("Start", 2);
  host.loop.run_for(1.5);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenSelectMusic");
  EXPECT_FALSE(sys.functions.call(fn::HudBackShown));
  // On gameplay the button was moved onto the HUD's square; here its right edge is back at the 50
  // it was given.
  EXPECT_EQ(host.touch.button("Back")->Right, 50);
}

TEST_F(OnAPhone, AutoSyncStepsAtTheSongAndCurrentLevels) {
  Play();
  Playing().PauseGame(true);
  host.loop.run_for(0.5);
  auto spy_on = spy();
  Press("MenuDown");
  // The switch stands at "Off", so one step left wraps round to "Machine".
  Press("MenuLeft");
  EXPECT_EQ(host.game.song_options(ModsLevel::Song).autosync, AutosyncType::Machine);
  // Both levels have to change together, with a single message for the two, and stepping a switch
  // leaves the song paused.
  EXPECT_EQ(host.game.song_options(ModsLevel::Current).autosync, AutosyncType::Machine);
  EXPECT_EQ(spy_on.count("AutosyncChanged"), 1);
  EXPECT_TRUE(Playing().IsPaused());
}

TEST_F(OnAPhone, TwoPlayersHoldToLeave) {
  host.game.join_player(PlayerNumber::P2);
  ASSERT_TRUE(host.game.set_style("versus"));
  Play();
  EXPECT_TRUE(find<scene::Actor>("GameplayUnderlay/BackButton/Body/Chevron").state().visible);
  // With two players the Back does not pause, so the menu is there but does not listen for the
  // message.
  EXPECT_FALSE(find<scene::Actor>("GameplayOverlay/PauseMenu").has_command("Paused"));
  host.touch.hold("Back", true);
  // Half the needed hold: the button shows its progress, but nothing is left or paused yet.
  host.loop.run_for(0.5);
  EXPECT_FALSE(Playing().IsPaused());
  EXPECT_TRUE(find<scene::Actor>("GameplayUnderlay/BackButton/Body/Hold").state().visible);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenGameplay");
  // 0.5 + 0.6 = 1.1 s held in all, just past the second at which the hold acts.
  host.loop.run_for(0.6);
  host.touch.hold("Back", false);
  host.loop.run_for(1);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenSelectMusic");
}

}  // namespace
}  // namespace qlv
