/*
 * Drives the Play Together screen as a player would and reads back what it shows. A test changes
 * the fake session's fields, broadcasts the message the service would send, lets two frames run,
 * and then compares the rows, title and line under it. In the other direction, button presses
 * reach the screen through the input host, and the fake's record of calls and its role show what
 * the screen asked of the service. The tests go from browsing and refusals through joining to
 * rooms as host, client and managed device, and end with a build that has no service.
 */
#include "together/lobby.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "look/rows_list.hpp"
#include "platform/multiplayer.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/together/fake_session.hpp"
#include "together/helpers.hpp"

namespace qlv {
namespace {

using tests::Device;
using tests::Found;

struct LobbySession {
  tests::FakeSession session;
};

// The session's struct is the first base so that it is built before ScreenTest, whose service swap
// keeps a pointer to it, and destroyed after it.
struct LobbyTest : LobbySession, tests::ScreenTest {
  LobbyTest()
      : ScreenTest({.screen = "ScreenMultiplayer",
                    .services = [this](tests::ServiceSwaps& s) { s.multiplayer = &session; }}) {}
  // Takes the last of the live lists. StopTest ends the test here because gtest's ASSERT macros
  // return without a value and so cannot be used in a function that returns a reference.
  const Look::RowsList& list() const {
    auto lists = Look::LiveRowsLists(sys);
    if (lists.empty()) tests::StopTest("no rows list", tests::CallSite::Here());
    return *lists.back();
  }
  // The service changed: the screen hears it and redraws.
  void changed(const char* message = kMultiplayerLobbyChanged) {
    host.messages.broadcast(message);
    run_frames(2);
  }
  // Each row as "text = value".
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const Look::ListRow& r : list().rows())
      out.push_back(r.value.empty() ? r.text : r.text + " = " + r.value);
    return out;
  }
  // The cursor counts from 1 while the vector counts from 0. A cursor outside the rows gives an
  // empty string instead of reading past the end.
  std::string at_cursor() const {
    const auto& rows = list().rows();
    const int c = list().cursor();
    return c >= 1 && c <= static_cast<int>(rows.size()) ? rows[c - 1].text : "";
  }
  // The reference points into the live list, so look the row up again after anything that redraws
  // the screen.
  const Look::ListRow& row(const std::string& text) const {
    for (const Look::ListRow& r : list().rows())
      if (r.text == text) return r;
    tests::StopTest("no row " + text, tests::CallSite::Here());
  }
  void press(const char* button) {
    host.input.press(P1, button);
    run_frames(2);
  }
  // Moves the cursor to the row and presses Start.
  void choose(const std::string& text) {
    // Tries down first and then up, at most 30 presses each way, so the row is found from either
    // side of the cursor and a missing row cannot loop forever. If it isn't found, the ASSERT
    // leaves this helper before Start is pressed, but the calling test runs on.
    for (int i = 0; i < 30 && at_cursor() != text; ++i) press("MenuDown");
    for (int i = 0; i < 30 && at_cursor() != text; ++i) press("MenuUp");
    ASSERT_EQ(at_cursor(), text);
    press("Start");
  }
  std::string title() { return find<scene::Text>("PlayTogether/Title/Text").text(); }
  std::string line() { return find<scene::Text>("PlayTogether/SubLine").text(); }
  // Replaces the registered function so that it names a screen without a player joined or a style
  // set, which is what the lobby takes as players being set up.
  void players_set_up() {
    sys.functions.define(fn::Together::SongSelectScreen,
                         [] { return std::optional<std::string>("ScreenSelectMusic"); });
  }
};

TEST_F(LobbyTest, BrowsingWithNothingFoundHostsALocalRoomFirst) {
  run_frames(2);
  EXPECT_EQ(shown(), (std::vector<std::string>{"Host a local room = players on this network join",
                                               "Looking for rooms on this network…", "Back"}));
  EXPECT_EQ(at_cursor(), "Host a local room");
  EXPECT_TRUE(session.browsing);
  EXPECT_EQ(title(), "JOIN OR HOST A ROOM");
  EXPECT_EQ(line(), "This device: Den Cabinet");
}

TEST_F(LobbyTest, FoundRoomsReadTheirHostAndDevicesAndTheDiscoveryErrorWarnsUnderThem) {
  // Attic's room and host device share one name, so its row leaves the device out and reads "1 of
  // 8 devices", while Den's row names Den Cabinet. Old carries false as its last argument and
  // comes out dimmed.
  session.found = {Found("Den", "Den Cabinet", 2), Found("Attic", "Attic", 1),
                   Found("Old", "Old Pad", 3, false)};
  session.discovery = "Wi-Fi is off.";
  changed(kMultiplayerSessionsChanged);
  EXPECT_EQ(shown(), (std::vector<std::string>{
                         "Host a local room = players on this network join",
                         "Den = Den Cabinet · 2 of 8 devices", "Attic = 1 of 8 devices",
                         "Old = Old Pad · 3 of 8 devices", "Wi-Fi is off.", "Back"}));
  EXPECT_TRUE(row("Old").dim);
  EXPECT_TRUE(row("Wi-Fi is off.").warn);
  // The warning is a row like the others but the cursor must not stop on it.
  EXPECT_FALSE(Look::Selectable(&row("Wi-Fi is off.")));
  EXPECT_EQ(row("Den").key, "local key-Den");
}

TEST_F(LobbyTest, EachRefusalIsTheMessageAtTheTopInTheWarningColour) {
  struct Case {
    const char* what;
    std::function<void(tests::FakeSession&)> set;
    std::string choose, message;
  };
  for (const Case& c : std::vector<Case>{
           {"hosting fails", [](tests::FakeSession& s) { s.host_ok = false; }, "Host a local room",
            "The room could not be reached."},
           {"another version", [](tests::FakeSession&) {}, "Old",
            "That room runs a different version of Quorlavine."},
           {"joining fails", [](tests::FakeSession& s) { s.join_ok = false; }, "Den",
            "The room could not be reached."},
       }) {
    SCOPED_TRACE(c.what);
    // Assigning a fresh value resets the fake but keeps its address, which the screen's service
    // pointer relies on. The screen itself is not rebuilt between cases, so the message of one
    // case is still up when the next begins and has to be replaced by the new one.
    session = {};
    session.found = {Found("Den", "Den Cabinet", 2), Found("Old", "Old Pad", 3, false)};
    c.set(session);
    changed(kMultiplayerSessionsChanged);
    choose(c.choose);
    ASSERT_FALSE(list().rows().empty());
    EXPECT_EQ(list().rows()[0].text, c.message);
    EXPECT_TRUE(list().rows()[0].warn);
    // A refused attempt must leave the device outside any room.
    EXPECT_EQ(session.role, "none");
  }
  // The message stays until the next action clears it.
  changed();
  EXPECT_EQ(list().rows()[0].text, "The room could not be reached.");
}

TEST_F(LobbyTest, LocalNetworkOffOffersItsSettingsAndTurningItOnFocusesHosting) {
  session.network_off = true;
  // A found room and a discovery error are set on purpose: with the network off neither may appear
  // among the rows.
  session.found = {Found("Den", "Den Cabinet", 2)};
  session.discovery = "No network.";
  changed(kMultiplayerSessionsChanged);
  EXPECT_EQ(shown(),
            (std::vector<std::string>{"Local Network is off for Quorlavine",
                                      "Open Settings = to find rooms on this network", "Back"}));
  EXPECT_EQ(at_cursor(), "Open Settings");
  press("Start");
  EXPECT_EQ(session.calls.back(), "OpenLocalNetworkSettings");
  session.network_off = false;
  session.found.clear();
  session.discovery.clear();
  // No message is broadcast after the change, so the screen has to notice by itself within 0.6 s
  // that the network is back.
  run_for(0.6);
  EXPECT_EQ(at_cursor(), "Host a local room");
}

TEST_F(LobbyTest, JoiningShowsTheRoomsNameAndCancelOrBackLeaves) {
  session.found = {Found("Den", "Den Cabinet", 2)};
  changed(kMultiplayerSessionsChanged);
  // Both ways run on the same screen, so the second round also proves that leaving brought back
  // the browsing list with Den still in it.
  for (const char* way : {"Cancel", "Back"}) {
    SCOPED_TRACE(way);
    choose("Den");
    changed(kMultiplayerStateChanged);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Joining Den…", "Cancel"}));
    EXPECT_EQ(title(), "JOINING");
    EXPECT_EQ(line(), "Den");
    if (std::string(way) == "Cancel")
      press("Start");
    else
      press("Back");
    changed(kMultiplayerStateChanged);
    EXPECT_EQ(session.calls.back(), "Leave");
    EXPECT_EQ(title(), "JOIN OR HOST A ROOM");
    EXPECT_EQ(top_screen(), "ScreenMultiplayer");
  }
}

TEST_F(LobbyTest, TheRoomListsItsDevicesWithTheirSyncAndTheLeadersSettings) {
  // Device takes its number, name, sync error in milliseconds and whether it is this device. The
  // error of 2.4 shows as ±2.4 ms and -1 as syncing…, while the leader's 3 isn't shown at all.
  MultiplayerLobbyDevice me = Device(0, "Den Cabinet", 3, true);
  me.IsLeader = true;
  me.Players = {{"Ada", 1}, {"", 2}};
  MultiplayerLobbyDevice picker = Device(1, "Phone", 2.4);
  picker.IsPicker = true;
  session.InRoom("host", {me, picker, Device(2, "Tablet", -1)});
  session.leader = true;
  session.lobby.Settings = {kPickRandom, 120};
  session.stage.Phase = "selected";
  session.stage.Title = "Night Drive";
  session.stage.PickerName = "Phone";
  players_set_up();
  changed(kMultiplayerStateChanged);
  EXPECT_EQ(shown(),
            (std::vector<std::string>{
                "Den Cabinet  (Ada, P2) = You · Leader", "Phone = Picks the song · ±2.4 ms",
                "Tablet = syncing…", "Night Drive = chosen by Phone",
                "Song pick = Random each song", "Start songs = After 120 seconds",
                "Go to song selection", "Sync test = every device clicks on the same beat",
                "Audio offset = +0 ms", "Leave the room"}));
  EXPECT_TRUE(row("Den Cabinet  (Ada, P2)").accent);
  // The cursor starts on the way to the songs, below the device rows and settings, so that Start
  // alone goes on.
  EXPECT_EQ(at_cursor(), "Go to song selection");
  EXPECT_EQ(title(), "DEN");
  EXPECT_EQ(line(), "Local room on this network");
  // Random steps on to leader; 120 seconds stays at the end; one left makes the offset -1 ms.
  choose("Song pick");
  press("MenuRight");
  EXPECT_EQ(session.calls.back(), "SetPickMode leader");
  EXPECT_EQ(row("Song pick").value, "Leader picks");
  press("MenuDown");
  press("MenuRight");
  // The value is already at its end, yet the press still reaches the service with 120 again.
  EXPECT_EQ(session.calls.back(), "SetWaitSeconds 120");
  choose("Audio offset");
  press("MenuLeft");
  EXPECT_EQ(row("Audio offset").value, "-1 ms");
  choose("Sync test");
  EXPECT_EQ(session.calls.back(), "StartSyncTest");
  changed(kMultiplayerSyncTest);
  EXPECT_EQ(list().rows()[0].text,
            "Listen: every device clicks on the same beat. Change Audio offset until they sound "
            "as one.");
  // The hint uses the same top row as the refusals but must not look like a warning.
  EXPECT_FALSE(list().rows()[0].warn);
  choose("Go to song selection");
  run_until_screen("ScreenSelectMusic", 600);
}

TEST_F(LobbyTest, AClientSeesThePickOnlyAndItsClockOnTheLine) {
  // Number 0 for the first device is what makes the line say "Local room"; the check further down
  // swaps in a list that starts at 1.
  MultiplayerLobbyDevice leader = Device(0, "Den Cabinet", 0);
  leader.IsLeader = true;
  session.InRoom("client", {leader, Device(3, "Phone", 1.5, true)});
  session.can_pick = true;
  changed(kMultiplayerStateChanged);
  EXPECT_EQ(shown(), (std::vector<std::string>{"Den Cabinet = Leader", "Phone = You · ±1.5 ms",
                                               "Song pick = Leader picks", "Set up players",
                                               "Audio offset = +0 ms", "Leave the room"}));
  EXPECT_FALSE(Look::Selectable(&row("Song pick")));
  EXPECT_EQ(line(), "Local room on this network   ·   syncing…");
  // The clock is now in sync with an error of 0.84, shown with one decimal as ±0.8 ms. Before this
  // the line said syncing….
  session.clock = {true, 0.84};
  players_set_up();
  changed();
  EXPECT_EQ(line(), "Local room on this network   ·   in sync ±0.8 ms");
  // With players set up, the row that read "Set up players" gives way to one that leads to the
  // songs.
  EXPECT_EQ(row("Choose a song").key, "songs");
  // Online rooms' devices count from 1.
  session.lobby.Devices = {Device(1, "Phone", 1.5, true)};
  changed();
  // Searching backwards from position 0 can match at the start alone, so this checks the prefix
  // and leaves the rest of the line open.
  EXPECT_EQ(line().rfind("Online room on ", 0), 0u) << line();
  // Back leaves the room and the screen stays.
  press("Back");
  EXPECT_EQ(session.calls.back(), "Leave");
  EXPECT_EQ(top_screen(), "ScreenMultiplayer");
}

TEST_F(LobbyTest, AManagedRoomCannotBeLeftAndFollowsTheManagersSong) {
  session.InRoom("client", {Device(1, "Den Cabinet", 2, true), Device(2, "Phone", 1)});
  session.managed = true;
  changed(kMultiplayerStateChanged);
  EXPECT_EQ(shown(), (std::vector<std::string>{"Den Cabinet = You", "Phone",
                                               "Waiting for the manager to choose a song",
                                               "Set up players", "Audio offset = +0 ms"}));
  press("Back");
  // Counts over the whole record of calls, since looking at the last one would miss a Leave
  // followed by something else.
  EXPECT_EQ(std::count(session.calls.begin(), session.calls.end(), "Leave"), 0);
  // Without players set up the device stays; with them, the manager's song takes it on.
  session.stage.Phase = "selected";
  session.stage.Title = "Night Drive";
  changed(kMultiplayerSongSelected);
  EXPECT_EQ(top_screen(), "ScreenMultiplayer");
  EXPECT_EQ(row("Night Drive").value, "the manager's song");
  players_set_up();
  // Redefining the function sends no message, so one is broadcast to make the screen look again.
  // The song chosen earlier is still in the stage, and that is what takes the device on.
  changed(kMultiplayerPickerBrowsing);
  run_until_screen("ScreenSelectMusic", 600);
}

TEST_F(LobbyTest, TheServicesErrorIsTheMessage) {
  session.error = "The host left.";
  changed(kMultiplayerError);
  EXPECT_EQ(list().rows()[0].text, "The host left.");
  EXPECT_TRUE(list().rows()[0].warn);
}

TEST_F(LobbyTest, BackWhileBrowsingGoesToTheTitleMenuAndBrowsingStops) {
  press("Back");
  // Waits for the screen to change before reading the flag, as browsing is expected to stop with
  // the screen and not with the key press.
  run_until(
      "the screen gone", [this] { return top_screen() != "ScreenMultiplayer"; }, 600);
  EXPECT_FALSE(session.browsing);
}

// Does not build on LobbyTest, whose fake would supply the very service that has to be absent
// here.
struct NoSession : tests::ScreenTest {
  NoSession() : ScreenTest({.screen = "ScreenMultiplayer", .without = {.multiplayer = true}}) {}
};

TEST_F(NoSession, TheScreenSaysSoAndOffersOnlyBack) {
  run_frames(2);
  const auto lists = Look::LiveRowsLists(sys);
  ASSERT_FALSE(lists.empty());
  std::vector<std::string> texts;
  for (const Look::ListRow& r : lists.back()->rows()) texts.push_back(r.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Playing together isn't in this version of Quorlavine",
                                             "Back"}));
  EXPECT_EQ(find<scene::Text>("PlayTogether/Title/Text").text(), "PLAY TOGETHER");
}

}  // namespace
}  // namespace qlv
