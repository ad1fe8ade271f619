/*
 * Checks the plain Play Together screen at three levels: the list arithmetic on hand-made rows,
 * the rows built from a session's state, and the drawn screen driven by buttons and taps. The fake
 * session is shared by the last two: tests set its fields, and it records the calls made on it.
 * Rows() is asked afresh for each look, whereas the drawn screen is sent a message and given
 * frames before its labels are read.
 */
#include "together/fallback/plain_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/load_steps.hpp"
#include "core/load_steps.hpp"
#include "core/system.hpp"
#include "platform/multiplayer.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/together/fake_session.hpp"
#include "together/context.hpp"
#include "together/helpers.hpp"

namespace qlv::together {
namespace {

using tests::Device;
using tests::Found;

// The first row is the cursor less 6, held between 1 and the count less 11, so twelve rows fit.
// Row 8 of 20 starts at 2; row 20 of 20 would start at 14 but is held to 9, which keeps the last
// page full.
TEST(PlainList, TheFirstRowShownKeepsSixAboveTheCursor) {
  struct Case {
    int cursor, count, first;
  };
  for (const Case& c : std::vector<Case>{
           {15, 20, 9}, {1, 20, 1}, {20, 20, 9}, {8, 20, 2}, {5, 5, 1}, {12, 12, 1}, {13, 13, 2}})
    EXPECT_EQ(plain::FirstShown(c.cursor, c.count), c.first) << c.cursor << " of " << c.count;
  // 640 leaves 60 beside the rows, but 854 less 60 would be 794, so the wider screen stops at 760.
  EXPECT_DOUBLE_EQ(plain::RowWidth(854), 760);
  EXPECT_DOUBLE_EQ(plain::RowWidth(640), 580);
}

TEST(PlainList, TheCursorKeepsASelectableIndexElseTakesTheFirstSelectableRow) {
  const auto act = [] {};
  // Indexes count from 1. Rows 2 and 4 can be selected, through an action or an adjust; row 1 is
  // information and row 3 has neither.
  std::vector<plain::Row> rows(4);
  rows[0].info = true;
  rows[1].action = act;
  rows[3].adjust = [](int) {};
  EXPECT_EQ(plain::CursorAfter(rows, 4), 4);
  EXPECT_EQ(plain::CursorAfter(rows, 3), 2);
  // An index past the end is treated like a row that cannot be selected: the cursor goes to the
  // first selectable row, 2.
  EXPECT_EQ(plain::CursorAfter(rows, 9), 2);
  EXPECT_EQ(plain::Step(rows, 2, +1), 4);
  // Stepping does not wrap: with no selectable row further that way there is no answer, and row 3
  // is skipped on the way from 2 to 4.
  EXPECT_EQ(plain::Step(rows, 2, -1), std::nullopt);
  EXPECT_EQ(plain::Step(rows, 4, +1), std::nullopt);
  std::vector<plain::Row> none(2);
  // With nothing to select the cursor is one past the two rows, so it marks none of them.
  EXPECT_EQ(plain::CursorAfter(none, 1), 3);
}

// A base of its own, so that the session is built before ScreenTest, which is handed its address.
struct PlainSession {
  tests::FakeSession session;
};

// The plain screen alone, as a theme without its own lobby shows it.
struct PlainScreenTest : PlainSession, tests::ScreenTest {
  PlainScreenTest()
      : ScreenTest({.load_steps =
                        [](System& sys) {
                          app::RegisterLoadSteps(sys);
                          // An empty step under this name is added after the app's own steps, so
                          // no themed lobby takes the plain screen's place. The order matters: the
                          // app's steps have to be registered first.
                          sys.load_steps.add(Subsystem::Together, LoadPhase::Screens,
                                             "PlayTogetherLobby", [](System&) {});
                        },
                    .screen = "ScreenMultiplayer",
                    .services = [this](tests::ServiceSwaps& s) { s.multiplayer = &session; }}) {}
  const TogetherContext& cx() { return sys.context<TogetherContext>(); }
  // The hooks write into the fixture, so a test can run a row's action and then read what was said
  // or where it went. A missing screen name is kept as "(next)".
  plain::Hooks hooks() {
    plain::Hooks h;
    h.say = [this](const std::string& text) { said = text; };
    h.go = [this](const std::optional<std::string>& s) { went = s.value_or("(next)"); };
    return h;
  }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (const plain::Row& r : plain::Rows(cx(), session, hooks()))
      out.push_back(r.value.empty() ? r.text : r.text + " = " + r.value);
    return out;
  }
  // Builds the rows again at each call, so a row fetched after a change to the session shows that
  // change. An unknown text stops the test instead of returning an empty row.
  plain::Row row(const std::string& text) {
    for (plain::Row& r : plain::Rows(cx(), session, hooks()))
      if (r.text == text) return r;
    tests::StopTest("no row " + text, tests::CallSite::Here());
  }
  std::string label(int slot) {
    return find<scene::Text>("PlainPlayTogether/Row" + std::to_string(slot) + "/Label").text();
  }
  // Sends the message and lets two frames pass, so that labels are read after the screen has had
  // time to redraw.
  void changed(const char* message = kMultiplayerLobbyChanged) {
    host.messages.broadcast(message);
    run_frames(2);
  }
  void press(const char* button) {
    host.input.press(P1, button);
    run_frames(2);
  }
  std::string said, went;
};

TEST_F(PlainScreenTest, BrowsingNamesTheSessionsFoundAndDimsAnotherVersion) {
  EXPECT_EQ(rows(), (std::vector<std::string>{"Host a session",
                                              "Looking for sessions on this network…", "Back"}));
  session.found = {Found("Den", "Den Cabinet", 2), Found("Old", "Old Pad", 1, false)};
  session.discovery = "No network.";
  EXPECT_EQ(rows(), (std::vector<std::string>{"Host a session", "Den = Den Cabinet   2/8",
                                              "Old = Old Pad   1/8", "No network.", "Back"}));
  EXPECT_TRUE(row("Old").dim);
  EXPECT_TRUE(row("No network.").warn);
  // The dimmed row still has an action: it says why the session can't be joined and makes no join
  // call.
  row("Old").action();
  EXPECT_EQ(said, "That session runs a different version.");
  // The call list may be empty here, and back() on an empty vector is undefined, so that is asked
  // first.
  EXPECT_TRUE(session.calls.empty() || session.calls.back() != "JoinFound key-Old");
  session.host_ok = false;
  row("Host a session").action();
  EXPECT_EQ(said, "The room could not be reached.");
}

TEST_F(PlainScreenTest, TheRoomsRowsUseTheLanguageStringsAndTheLeadersSettingsStep) {
  MultiplayerLobbyDevice me = Device(0, "Den Cabinet", 3, true);
  me.IsLeader = true;
  MultiplayerLobbyDevice picker = Device(1, "Phone", 2.4);
  picker.IsPicker = true;
  session.InRoom("host", {me, picker, Device(2, "Tablet", -1)});
  session.leader = true;
  session.lobby.Settings = {kPickRandom, 120};
  session.can_pick = true;
  // Gives the "Choose a song" row a screen to go to; the name returned here is what reaches the go
  // hook.
  sys.functions.define(fn::Together::SongSelectScreen,
                       [] { return std::optional<std::string>("ScreenSelectMusic"); });
  EXPECT_EQ(rows(),
            (std::vector<std::string>{"Den Cabinet = You   Leader", "Phone = Picks   ±2.4 ms",
                                      "Tablet = syncing…", "Song pick = Random each song",
                                      "Start songs = After 120 seconds", "Choose a song",
                                      "Sync test", "Audio offset = +0 ms", "Leave the session"}));
  // Adjusting writes through to the session's settings, with the same steps as the lobby: random
  // wraps to leader, while 120 seconds stays at its upper end.
  row("Song pick").adjust(+1);
  EXPECT_EQ(session.lobby.Settings.Pick, kPickLeader);
  row("Start songs").adjust(+1);
  EXPECT_EQ(session.lobby.Settings.WaitSeconds, 120);
  row("Choose a song").action();
  EXPECT_EQ(went, "ScreenSelectMusic");
  EXPECT_EQ(plain::ShownValue(row("Audio offset")), "‹  +0 ms  ›");
  // A client sees the pick only, and its clock on the sub-line.
  session.role = "client";
  session.leader = false;
  // The row is still there for a client, but without an action or adjust the cursor passes over
  // it.
  EXPECT_FALSE(plain::Selectable(row("Song pick")));
  EXPECT_EQ(plain::SubLine(cx(), session), "Den   ·   syncing…");
  session.clock = {true, 1.34};
  EXPECT_EQ(plain::SubLine(cx(), session), "Den   ·   ±1.3 ms");
}

TEST_F(PlainScreenTest, AManagedRoomHasNoLeaveRow) {
  session.InRoom("client", {Device(1, "Den Cabinet", 2, true)});
  session.managed = true;
  EXPECT_EQ(rows(), (std::vector<std::string>{"This machine's room is run from the website",
                                              "Den Cabinet = You",
                                              "Waiting for the manager to choose a song",
                                              "Set up players", "Audio offset = +0 ms"}));
  // The drawn screen must know of the managed room before Back is pressed; otherwise the press
  // would test the browsing state.
  changed(kMultiplayerStateChanged);
  press("Back");
  EXPECT_EQ(std::count(session.calls.begin(), session.calls.end(), "Leave"), 0);
}

TEST_F(PlainScreenTest, TheScreenDrawsTheRowsAndTakesButtonsAndTaps) {
  session.found = {Found("Den", "Den Cabinet", 2)};
  changed(kMultiplayerSessionsChanged);
  EXPECT_EQ(label(1), "Host a session");
  EXPECT_EQ(label(2), "Den");
  // Host, the one found session and Back fill three slots, so the fourth is hidden.
  EXPECT_FALSE(find("PlainPlayTogether/Row4").state().visible);
  EXPECT_EQ(find<scene::Text>("PlainPlayTogether/SubLine").text(), "This device:  Den Cabinet");
  // The cursor starts on the first row, so one step down reaches "Den".
  press("MenuDown");
  press("Start");
  EXPECT_EQ(session.calls.back(), "JoinFound key-Den");
  changed(kMultiplayerStateChanged);
  EXPECT_EQ(label(1), "Joining…");
  EXPECT_EQ(label(2), "Cancel");
  // Back while joining leaves, and the screen stays.
  press("Back");
  EXPECT_EQ(session.calls.back(), "Leave");
  EXPECT_EQ(top_screen(), "ScreenMultiplayer");
  // A tap in the middle third of the audio offset row only moves the cursor there; one on its
  // left third lowers the offset.
  session.InRoom("client", {Device(1, "Den Cabinet", 2, true)});
  changed(kMultiplayerStateChanged);
  // The slot is looked up by its label, so the taps do not depend on how many rows stand above it.
  int offset_slot = 0;
  for (int i = 1; i <= 6; ++i)
    if (label(i) == "Audio offset") offset_slot = i;
  ASSERT_GT(offset_slot, 0);
  // Slot 1 lies at kTop and each further slot one row height lower.
  const double y = plain::kTop + (offset_slot - 1) * plain::kRowHeight;
  Value tap = Value::table(true);
  tap.as_table().set("X", 854.0 / 2);
  tap.as_table().set("Y", y);
  host.messages.broadcast("TouchTap", tap);
  run_frames(1);
  EXPECT_EQ(session.offset, 0);
  // 427 less 300 is 127, well inside the left third, so the offset goes from 0 to -1.
  tap.as_table().set("X", 854.0 / 2 - 300);
  host.messages.broadcast("TouchTap", tap);
  run_frames(1);
  EXPECT_EQ(session.offset, -1);
}

}  // namespace
}  // namespace qlv::together
