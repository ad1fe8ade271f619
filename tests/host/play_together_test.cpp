// The session service's rooms for real, on 127.0.0.1: two or three services in this process
// host, find, join and leave a room on this network, play a song together on the shared clock
// with live standings, lose a device mid-song, shrug off malformed frames from a raw socket,
// and join the online rooms the local test service hosts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/message_bus.hpp"
#include "host/net/http_client.hpp"
#include "host/net/multiplayer.hpp"
#include "host/net/websocket_client.hpp"
#include "platform/log.hpp"
#include "tests/network_wait.hpp"
#include "tests/room_options.hpp"
#include "tests/screen_harness.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::host {
namespace {

using nlohmann::json;
using tests::LocalService;

// All three severities go into one list in the order they arrive, so a test can look for a line
// without knowing at which level the session wrote it.
struct RoomLinesLog : Log {
  std::vector<std::string> lines;
  void info(std::string_view line) override { lines.emplace_back(line); }
  void warn(std::string_view line) override { lines.emplace_back(line); }
  void error(std::string_view line) override { lines.emplace_back(line); }
  // Counts lines that hold the part, not how often it occurs: a line holding it twice still adds
  // one. Tests that expect exactly 1 therefore also fail when the session logs the same event
  // again.
  int count(std::string_view part) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
};

// One device: its own messages, log and session service.
struct RoomDevice {
  // Order matters here: members are destroyed from last to first, so the spy goes first, then the
  // session, and only then the log and the bus that the session was given.
  HostMessageBus messages;
  RoomLinesLog log;
  // Null until PlayTogether::add has filled in the options, because the session takes them when it
  // is constructed.
  std::unique_ptr<HostMultiplayer> session;
  tests::MessageSpy heard{messages};
  bool pumped = true;  // false: this device went silent
};

// A discovery range of this process's own, so that runs side by side never meet.
unsigned short DiscoveryBase() {
  // Bases lie 16 apart, from 30000 to 45984, so the cast loses nothing. Process 12345 gets 30000 +
  // 345 * 16 = 35520. The value is the same at each call in one process, which is how the devices
  // of a test, and the fake room, come to look in the same place.
  return static_cast<unsigned short>(30000 + (getpid() % 1000) * 16);
}

// Runs several devices in one process. A test adds devices, then waits through pump, which steps
// the shared socket client and the sessions by turns. The socket client is declared before the
// devices, so it outlives the sessions that use it.
struct PlayTogether : ::testing::Test {
  BeastWebSocketClient sockets;
  std::vector<std::unique_ptr<RoomDevice>> devices;
  // Sessions read this through a callback and not as a copy, so a change also reaches sessions
  // that already exist. OnlineRooms sets it in its constructor, and one of its tests clears it
  // midway.
  std::string service_url;

  // Makes a device and its session. The reference returned stays good when more devices are added,
  // since the vector holds pointers and the devices themselves never move. The hook `more` runs
  // after the defaults are set and before the session is built, so it can replace any of them.
  RoomDevice& add(const std::string& name, double silent_ms = 3000,
                  const std::function<void(HostMultiplayerOptions&)>& more = {}) {
    auto d = std::make_unique<RoomDevice>();
    HostMultiplayerOptions o = tests::LoopbackRoomOptions(DiscoveryBase(), name);
    o.silent_ms = silent_ms;
    // The log lives inside the heap object, so this address still holds after the owning pointer
    // is moved into the vector.
    o.log = &d->log;
    // This one key is the only song the devices have. Any other reads as "missing", whatever its
    // title.
    o.song_match = [](const std::string& song, const std::string&) {
      return std::string(song == "Group/Night Drive" ? "found" : "missing");
    };
    o.service_url = [this] { return service_url; };
    if (more) more(o);
    d->session = std::make_unique<HostMultiplayer>(sockets, d->messages, o);
    devices.push_back(std::move(d));
    return *devices.back();
  }
  // One turn for everything: the shared sockets first, then each session. A device with pumped
  // false gets no deliver call, yet its connection is not closed, so to the room it looks like a
  // device that hangs and not like one that left.
  void step() {
    sockets.deliver();
    for (auto& d : devices)
      if (d->pumped) d->session->deliver();
  }
  // Waiting on one device moves all the others on as well, so a condition may depend on an answer
  // from another device. False means the condition did not hold within the seconds given.
  bool pump(const std::function<bool()>& done, double seconds = 8) {
    return tests::PumpUntil([&] { step(); }, done, seconds);
  }
  // Until every device sees the stage so.
  bool all_see(const std::function<bool(const MultiplayerStage&)>& stage) {
    // Devices gone silent are passed over, as their stage no longer changes and would hold the
    // wait until it runs out.
    return pump([&] {
      for (auto& d : devices)
        if (d->pumped && !stage(d->session->GetStage())) return false;
      return true;
    });
  }
  // Hosts a room on A and has the others find it and join it.
  void room_of(RoomDevice& host, const std::vector<RoomDevice*>& guests) {
    // A failed ASSERT leaves only this helper and not the test that called it. Callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE, without which a test would go on with a room that
    // is not complete.
    ASSERT_TRUE(host.session->Host(*host.session->GetDeviceName()));
    for (RoomDevice* g : guests) {
      g->session->SetBrowsing(true);
      // Exactly one room must show up, since index 0 is what gets joined next.
      ASSERT_TRUE(pump([&] { return g->session->GetFoundSessions().size() == 1; }));
      ASSERT_TRUE(g->session->JoinFound(g->session->GetFoundSessions()[0].Key));
      g->session->SetBrowsing(false);
    }
    // The host counts too, so two guests make 3. Every active device must see the full number,
    // because each keeps its own view of the lobby and they do not change at the same moment.
    // Devices outside the room are not active and are passed over.
    const std::size_t n = guests.size() + 1;
    ASSERT_TRUE(pump([&] {
      for (auto& d : devices)
        if (d->session->IsActive() && d->session->GetLobby().Devices.size() != n) return false;
      return true;
    }));
  }
};

// Follows a room from opening to closing. Bo is in the lobby before Cy starts to look, which fixes
// the order of the rows checked below: Ann at 0, Bo at 1.
TEST_F(PlayTogether, ADeviceHostsOthersFindTheRoomJoinAndLeave) {
  RoomDevice& ann = add("Ann");
  RoomDevice& bo = add("Bo");
  RoomDevice& cy = add("Cy");
  ann.session->SetPlayers({{"Ann", 1}});
  ASSERT_TRUE(ann.session->Host("Ann"));
  EXPECT_EQ(ann.session->GetRole(), "host");
  ASSERT_TRUE(pump([&] { return ann.session->GetState() == "lobby"; }));

  bo.session->SetBrowsing(true);
  ASSERT_TRUE(pump([&] { return bo.session->GetFoundSessions().size() == 1; }));
  EXPECT_TRUE(bo.heard.heard(kMultiplayerSessionsChanged));
  // A copy, so the key used for the join stays the one whose fields were checked, even if browsing
  // refreshes the list in between.
  const MultiplayerFoundSession found = bo.session->GetFoundSessions()[0];
  EXPECT_EQ(found.Name, "Ann's room");
  EXPECT_EQ(found.HostDevice, "Ann");
  EXPECT_EQ(found.Devices, 1);
  EXPECT_EQ(found.MaxDevices, 8);
  EXPECT_TRUE(found.Compatible);
  EXPECT_EQ(bo.session->GetDiscoveryError(), "");

  // A key that browsing did not find is never joined.
  EXPECT_FALSE(bo.session->JoinFound("127.0.0.1:1"));
  EXPECT_FALSE(bo.session->IsActive());

  // True says only that the attempt has begun. The state is "connecting" until the room answers,
  // so the lobby has to be waited for.
  ASSERT_TRUE(bo.session->JoinFound(found.Key));
  EXPECT_EQ(bo.session->GetRole(), "client");
  EXPECT_EQ(bo.session->GetState(), "connecting");
  ASSERT_TRUE(pump([&] { return bo.session->GetLobby().Devices.size() == 2; }));
  EXPECT_EQ(bo.session->GetState(), "lobby");
  // The room says so to whoever looks next.
  cy.session->SetBrowsing(true);
  // Finding the room is not enough: an announcement from before Bo joined would still say 1
  // device.
  ASSERT_TRUE(pump([&] {
    auto f = cy.session->GetFoundSessions();
    return f.size() == 1 && f[0].Devices == 2;
  }));
  ASSERT_TRUE(cy.session->JoinFound(cy.session->GetFoundSessions()[0].Key));
  // Ann's and Bo's lobbies are separate views, and the checks below read Bo's, so waiting for
  // Ann's alone could be too early.
  ASSERT_TRUE(pump([&] {
    return ann.session->GetLobby().Devices.size() == 3 &&
           bo.session->GetLobby().Devices.size() == 3;
  }));

  const MultiplayerLobby lobby = bo.session->GetLobby();
  EXPECT_EQ(lobby.SessionName, "Ann's room");
  ASSERT_EQ(lobby.Devices.size(), 3u);
  EXPECT_EQ(lobby.Devices[0].Id, 0);
  EXPECT_EQ(lobby.Devices[0].Name, "Ann");
  EXPECT_TRUE(lobby.Devices[0].IsLeader);
  EXPECT_TRUE(lobby.Devices[0].IsPicker);
  ASSERT_EQ(lobby.Devices[0].Players.size(), 1u);
  EXPECT_EQ(lobby.Devices[0].Players[0].Name, "Ann");
  EXPECT_EQ(lobby.Devices[1].Name, "Bo");
  EXPECT_TRUE(lobby.Devices[1].IsMe);
  EXPECT_FALSE(lobby.Devices[0].IsMe);
  EXPECT_TRUE(ann.session->IsLeader());
  EXPECT_FALSE(bo.session->IsLeader());
  EXPECT_TRUE(ann.session->CanPickSong());
  EXPECT_FALSE(bo.session->CanPickSong());
  // The answer is an optional, and comparing it with a filled one also fails when no answer is
  // given. Bo must be told plainly that he is not the controller.
  EXPECT_EQ(ann.session->IsController(), std::optional(true));
  EXPECT_EQ(bo.session->IsController(), std::optional(false));

  // The leader's settings reach every device; anyone else's go nowhere.
  ann.session->SetPickMode("turns");
  ann.session->SetWaitSeconds(60);
  bo.session->SetPickMode("random");
  // Cy set nothing himself, so what he sees came through the room. Ann sets the wait after the
  // pick mode, so 60 seconds showing up is the cue to read the pick mode too.
  ASSERT_TRUE(pump([&] { return cy.session->GetLobby().Settings.WaitSeconds == 60; }));
  EXPECT_EQ(cy.session->GetLobby().Settings.Pick, "turns");

  bo.session->Leave();
  EXPECT_FALSE(bo.session->IsActive());
  EXPECT_EQ(bo.session->GetRole(), "none");
  ASSERT_TRUE(pump([&] { return cy.session->GetLobby().Devices.size() == 2; }));
  // The host leaving closes the room for everyone in it.
  ann.session->Leave();
  // Cy did nothing to leave; his session ends by itself and keeps the reason in GetLastError.
  ASSERT_TRUE(pump([&] { return !cy.session->IsActive(); }));
  EXPECT_EQ(cy.session->GetLastError(), "The room closed.");
}

// Takes three devices through one whole song: select, ready, go, loaded, started, scores, finish,
// results. Each step waits until the devices have seen the one before it, since an early call
// would act on a stage that is not there yet.
TEST_F(PlayTogether, ASongPlayedTogetherStartsOnTheSharedClockAndRanksEveryoneLive) {
  RoomDevice& ann = add("Ann");
  RoomDevice& bo = add("Bo");
  RoomDevice& cy = add("Cy", 1500);
  ASSERT_NO_FATAL_FAILURE(room_of(ann, {&bo, &cy}));
  for (auto& d : devices) d->session->SetPlayers({{d->session->GetDeviceName().value_or(""), 1}});

  // Bo does not hold the pick, so his call is refused at once by its return value. It comes before
  // Ann's so that the stage read below can only be hers.
  EXPECT_FALSE(bo.session->SelectSong({"Night Drive", "Group/Night Drive", 1.5, ""}));
  ASSERT_TRUE(ann.session->SelectSong({"Night Drive", "Group/Night Drive", 1.5, ""}));
  ASSERT_TRUE(all_see([](const MultiplayerStage& s) { return s.Phase == "selected"; }));
  EXPECT_TRUE(cy.heard.heard(kMultiplayerSongSelected));
  MultiplayerStage stage = cy.session->GetStage();
  EXPECT_EQ(stage.Phase, "selected");
  EXPECT_EQ(stage.Title, "Night Drive");
  EXPECT_EQ(stage.PickerName, "Ann");
  EXPECT_EQ(stage.Rate, 1.5);
  // This is the answer of the song_match callback in add, which Cy's own session asks about the
  // key that Ann sent.
  EXPECT_EQ(stage.SongMatch, "found");
  EXPECT_EQ(stage.Expected, 3);
  EXPECT_EQ(stage.ControllerName, "Ann");
  EXPECT_TRUE(stage.OptionsFlow);
  EXPECT_TRUE(cy.session->IsInStage());
  EXPECT_EQ(cy.session->GetState(), "stage");

  // Everyone ready: the stage goes; everyone loaded: the first beat is set.
  for (auto& d : devices) d->session->SetReady(true);
  ASSERT_TRUE(all_see([](const MultiplayerStage& s) { return s.Go; }));
  EXPECT_TRUE(cy.heard.heard(kMultiplayerStageGo));
  EXPECT_EQ(cy.session->GetStage().StageReady, 3);
  for (auto& d : devices) d->session->SetLoaded();
  // Waits for the message on each device and not just on one, because the countdown is read from
  // two of them right afterwards.
  ASSERT_TRUE(pump([&] {
    for (auto& d : devices)
      if (!d->heard.heard(kMultiplayerStageStarted)) return false;
    return true;
  }));
  // The first beat is set three seconds ahead. A value above 2 leaves up to a second for the start
  // to travel and the pump to notice it. Both values are read back to back, since they shrink with
  // real time.
  const double ann_left = ann.session->GetSecondsUntilSong();
  const double bo_left = bo.session->GetSecondsUntilSong();
  EXPECT_GT(ann_left, 2);
  EXPECT_LE(ann_left, 3);
  // The same moment on every device, within what the clock may be off (and a little for the
  // time between the two reads).
  EXPECT_NEAR(bo_left, ann_left, (bo.session->GetClockStatus().UncertaintyMs + 20) / 1000);

  // Live standings as the scores come in.
  ann.session->SendScores({{{"Ann", 1}, 91.5, 88.0, false}});
  // Each entry is the player's name and slot, the score, the optional Ex score and whether the
  // player failed. Bo and Cy give no Ex, which must not keep them off the board.
  bo.session->SendScores({{{"Bo", 1}, 95.25, std::nullopt, false}});
  cy.session->SendScores({{{"Cy", 1}, 91.5, std::nullopt, true}});
  ASSERT_TRUE(pump([&] { return ann.session->GetScoreboard().size() == 3; }));
  // Bo's 95.25 comes first. Ann and Cy both have 91.5, so the ranks run 1, 2, 2, with Ann's row
  // before that of Cy, who failed.
  std::vector<MultiplayerStanding> board = ann.session->GetScoreboard();
  EXPECT_EQ(board[0].Name, "Bo");
  EXPECT_EQ(board[0].Rank, 1);
  // Peer is the device's id in the room: the host is 0, so Bo, who joined first, is 1.
  EXPECT_EQ(board[0].Peer, 1);
  EXPECT_EQ(board[1].Rank, 2);
  EXPECT_EQ(board[2].Rank, 2) << "a tie shares its rank";
  EXPECT_EQ(board[1].Ex, std::optional(88.0));
  EXPECT_TRUE(board[1].IsMe);
  EXPECT_TRUE(board[2].Failed);
  EXPECT_TRUE(ann.heard.heard(kMultiplayerScoreboardChanged));
  // Standings are live during the song, but results stay empty until it has ended for everyone
  // still in the room.
  EXPECT_TRUE(ann.session->GetResults().empty());

  // Cy's device goes silent mid-song: the room drops it after its time-out, and the song ends
  // once the others have finished.
  cy.pumped = false;
  // Cy's connection is still open, so only the time-out can remove him. Six seconds leave room
  // beyond the 3000 ms that Ann's session was made with.
  ASSERT_TRUE(pump([&] { return ann.session->GetLobby().Devices.size() == 2; }, 6));
  EXPECT_EQ(ann.log.count("went silent"), 1);
  ann.session->FinishStage();
  // Two rows on Bo's board mean that Cy's score went when his device was dropped, so the results
  // below hold two players.
  ASSERT_TRUE(pump([&] { return bo.session->GetScoreboard().size() == 2; }));
  EXPECT_TRUE(bo.session->GetResults().empty()) << "Bo has not finished";
  bo.session->FinishStage();
  ASSERT_TRUE(pump([&] { return bo.heard.heard(kMultiplayerResults); }));
  EXPECT_EQ(bo.session->GetStage().Phase, "results");
  const std::vector<MultiplayerStanding> results = bo.session->GetResults();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].Name, "Bo");
  EXPECT_EQ(results[1].Name, "Ann");
  // The session is back in the lobby although the stage still says "results": the two are
  // separate, and the results can be read after the song is over.
  EXPECT_EQ(bo.session->GetState(), "lobby");
}

// Covers the controller cutting the options wait short, and the pick passing to the next device
// once a song has ended.
TEST_F(PlayTogether, TheOptionsWaitSendsEveryoneOnAndTurnsPassThePick) {
  RoomDevice& ann = add("Ann");
  RoomDevice& bo = add("Bo");
  ASSERT_NO_FATAL_FAILURE(room_of(ann, {&bo}));
  ann.session->SetPickMode("turns");
  ann.session->SetWaitSeconds(30);
  ASSERT_TRUE(pump([&] { return bo.session->GetLobby().Settings.WaitSeconds == 30; }));
  ASSERT_TRUE(ann.session->SelectSong({"Night Drive", "Group/Night Drive", 1, ""}));
  ASSERT_TRUE(pump([&] { return bo.session->GetStage().Phase == "selected"; }));
  // The wait was set to 30 seconds. A value above 29 allows up to a second for the selection to
  // arrive and be noticed.
  const double left = bo.session->GetStage().OptionsSecondsLeft;
  EXPECT_GT(left, 29);
  EXPECT_LE(left, 30.1) << "within what the clock may be off";
  // The controller need not wait for everyone.
  bo.session->StartStage();
  // Nobody has called SetReady, and the wait still has nearly 30 seconds to run while the pump
  // below gives up after 8. The go can therefore only come from a StartStage call.
  ann.session->StartStage();
  ASSERT_TRUE(all_see([](const MultiplayerStage& s) { return s.Go; }));
  for (auto& d : devices) d->session->SetLoaded();
  ASSERT_TRUE(all_see([](const MultiplayerStage& s) { return s.Phase == "started"; }));
  for (auto& d : devices) d->session->FinishStage();
  // With two devices taking turns, the pick goes from Ann to Bo when the song ends, and Ann must
  // lose it at the same time.
  ASSERT_TRUE(pump([&] { return bo.session->CanPickSong(); }));
  EXPECT_FALSE(ann.session->CanPickSong());
  // The picker's wheel: the others follow it.
  bo.session->SetPickerWheel({"song", false, "Night Drive", "Group/Night Drive"});
  ASSERT_TRUE(pump([&] { return ann.session->GetPickerWheel().has_value(); }));
  EXPECT_TRUE(ann.heard.heard(kMultiplayerPickerBrowsing));
  EXPECT_EQ(ann.session->GetPickerWheel()->Title, "Night Drive");
  EXPECT_TRUE(ann.session->GetPickerWheel()->HasSong);
}

// Checks the clock estimate against the truth, which is possible only because both ends run in
// this process, and then the click test that is built on it.
TEST_F(PlayTogether, TheClockOffsetIsEstimatedWithAMeasuredUncertainty) {
  int bo_clicks_played = 0;
  // Kept in seconds, while the session's audio offset calls use milliseconds: 0.25 reads as 250,
  // and setting -30 stores -0.03. The callbacks capture it by reference, so the test sees what the
  // session writes.
  double bo_offset = 0.25;
  RoomDevice& ann = add("Ann");
  RoomDevice& bo = add("Bo", 3000, [&](HostMultiplayerOptions& o) {
    o.click = [&] { ++bo_clicks_played; };
    o.get_offset = [&] { return bo_offset; };
    o.set_offset = [&](double seconds) { bo_offset = seconds; };
  });
  // Moves the room's clock about two minutes ahead before Bo joins. Without the skew, a session
  // that merely used its own clock could be nearly right by chance; with it, such a session would
  // be far outside the tolerance.
  ann.session->set_room_clock_skew(123456.0);
  ASSERT_NO_FATAL_FAILURE(room_of(ann, {&bo}));
  // The host is synced without any exchange, since the room's clock is its own. Bo has to measure
  // first, hence the wait.
  EXPECT_EQ(ann.session->GetClockStatus().Synced, true);
  ASSERT_TRUE(pump([&] { return bo.session->GetClockStatus().Synced; }));
  // Taken once and kept, so that the bounds below use the uncertainty that was current at this
  // point.
  const MultiplayerClockStatus clock = bo.session->GetClockStatus();
  EXPECT_GT(clock.UncertaintyMs, 0);
  EXPECT_LT(clock.UncertaintyMs, 50);
  // Both clocks run in this process: the room's is the host's steady clock less its start plus
  // the skew, so the estimate must land within its own uncertainty of the truth.
  const double room_now_by_bo = bo.session->room_clock_ms();
  const double room_now_by_ann = ann.session->room_clock_ms();
  EXPECT_NEAR(room_now_by_bo, room_now_by_ann, clock.UncertaintyMs + 2);
  EXPECT_GT(room_now_by_ann, 123000);
  // Bo's sync figure reaches the room.
  ASSERT_TRUE(pump([&] { return ann.session->GetLobby().Devices[1].SyncMs >= 0; }));

  // The sync test: every device clicks on the same beats of the room's clock, each played
  // through the machine's own audio offset.
  EXPECT_EQ(bo.session->GetAudioOffsetMs(), 250);
  bo.session->SetAudioOffsetMs(-30);
  EXPECT_EQ(bo_offset, -0.03);
  EXPECT_EQ(bo.session->GetAudioOffsetMs(), -30);
  bo.session->StartSyncTest();  // only the host starts one
  ann.session->StartSyncTest();
  ASSERT_TRUE(pump([&] { return bo.heard.heard(kMultiplayerSyncTest); }));
  // Click times are in seconds. They are fetched once the message has come, as the list empties
  // again when the clicks are over.
  const std::vector<double> bo_clicks = bo.session->GetSyncClicks();
  const std::vector<double> ann_clicks = ann.session->GetSyncClicks();
  ASSERT_EQ(bo_clicks.size(), 8u);
  ASSERT_EQ(ann_clicks.size(), 8u);
  // Both devices aim at the same beat of the room's clock. Bo's offset of -0.03 puts his click 30
  // ms earlier, and the tolerance covers the clock estimate and the time between the two reads.
  EXPECT_NEAR(bo_clicks[0], ann_clicks[0] - 0.03, (clock.UncertaintyMs + 20) / 1000);
  // Both clicks are on one device, so any clock error cancels out and the half second between them
  // must be nearly exact.
  EXPECT_NEAR(bo_clicks[1] - bo_clicks[0], 0.5, 1e-6);
  // Eight clicks half a second apart span 3.5 seconds, so eight seconds are enough for all of
  // them. The count then shows that the callback ran once per click.
  ASSERT_TRUE(pump([&] { return bo.session->GetSyncClicks().empty(); }, 8));
  EXPECT_EQ(bo_clicks_played, 8);
}

// Speaks to Ann's room over a bare socket as a device named Eve. Each bad frame has its own reason
// to be dropped, the log must name each reason once, and Bo must stay unharmed.
TEST_F(PlayTogether, MalformedOversizedAndOutOfOrderFramesAreDroppedWithALogLine) {
  RoomDevice& ann = add("Ann");
  RoomDevice& bo = add("Bo");
  ASSERT_NO_FATAL_FAILURE(room_of(ann, {&bo}));
  SocketOptions raw;
  raw.url = "ws://127.0.0.1:" + std::to_string(ann.session->room_port()) + "/room";
  // Without this the socket could come back after the room has dropped it, and the last wait could
  // miss the moment when Eve is gone.
  raw.reconnect = false;
  std::vector<std::string> told;
  bool open = false;
  // The handler runs while the pump delivers, and writes to locals declared before the socket.
  // They are destroyed after it, so a late item never finds them gone.
  std::unique_ptr<WebSocket> socket = sockets.open(raw, [&](const SocketItem& item) {
    if (item.kind == SocketItemKind::Open) open = true;
    if (item.kind == SocketItemKind::Message) told.push_back(item.text);
  });
  // The room speaks first. Waiting for its message means that the connection is up in both
  // directions before anything is sent.
  ASSERT_TRUE(pump([&] { return open && !told.empty(); }));
  // The result of the send is ignored, as the proof that a frame arrived is the log line it
  // causes.
  auto say = [&](std::string text) { socket->send(std::move(text), [](bool) {}); };
  say(R"({"type":"device:settings","seq":1,"data":{"pick":"random","wait":0}})");  // no hello
  say("not json at all");
  say(std::string(20000, '['));  // oversized
  say(R"({"type":"device:hello","seq":2,"data":{"name":"Eve","protocol":1}})");
  say(R"({"type":"device:screen","seq":2,"data":{"state":"select"}})");  // repeats its number
  say(R"({"type":"device:settings","seq":3,"data":{"pick":"random","wait":0}})");  // not leader
  say(R"({"type":"device:select","seq":4,"data":{"title":"X","song":"Y"}})");      // not picker
  // The number is a valid finite double and the frame reads as JSON, so it has to be stopped by a
  // check on the score itself. There is also no song running.
  say(R"({"type":"device:scores","seq":5,"data":{"scores":[{"slot":1,"score":1e308}]}})");
  // A good frame, sent last on purpose. Frames are handled in order, so once Eve's player shows in
  // the lobby all the earlier ones have been dealt with and the log can be counted.
  say(R"({"type":"device:players","seq":6,"data":{"players":[{"name":"Eve","slot":1}]}})");
  ASSERT_TRUE(pump([&] {
    const auto lobby = ann.session->GetLobby();
    return lobby.Devices.size() == 3 && lobby.Devices[2].Players.size() == 1;
  }));
  EXPECT_EQ(ann.log.count("before its hello"), 1);
  EXPECT_EQ(ann.log.count("it is not JSON"), 1);
  EXPECT_EQ(ann.log.count("a frame of 20000 bytes"), 1);
  // Only the second frame numbered 2 counts here. Frames 3, 4 and 5 are refused for other reasons,
  // and 6 is still accepted after them.
  EXPECT_EQ(ann.log.count("out of order"), 1);
  EXPECT_EQ(ann.log.count("does not lead"), 1);
  EXPECT_EQ(ann.log.count("does not pick"), 1);
  EXPECT_EQ(ann.log.count("scores outside the song"), 1);
  // The refusals left no trace: the pick mode is still the default, and no stage was begun.
  EXPECT_EQ(ann.session->GetLobby().Settings.Pick, "leader");
  EXPECT_EQ(ann.session->GetStage().Phase, "");
  // A device that says nothing more is dropped after the time-out.
  ASSERT_TRUE(pump([&] { return ann.session->GetLobby().Devices.size() == 2; }, 6));
  EXPECT_TRUE(bo.session->IsActive());
}

// The other direction: here the device under test is the guest, and the room is a bare RoomNetwork
// that sends whatever it is told to.
TEST_F(PlayTogether, FramesFromTheRoomThatDoNotReadOrComeOutOfOrderAreDroppedWithALogLine) {
  RoomDevice& bo = add("Bo");
  // A room that says what this test tells it.
  RoomNetwork room(tests::LoopbackRoomOptions(DiscoveryBase(), "Fake").network);
  std::string why;
  // The room's clock is fixed at zero, since nothing here depends on time. If serving fails, the
  // reason lands in `why` and is printed with the failure.
  ASSERT_TRUE(room.serve([] { return 0.0; }, &why)) << why;
  room.announce({"Fake room", "Fake", 1, 8});
  bo.session->SetBrowsing(true);
  ASSERT_TRUE(pump([&] { return bo.session->GetFoundSessions().size() == 1; }));
  ASSERT_TRUE(bo.session->JoinFound(bo.session->GetFoundSessions()[0].Key));
  // Zero stands for no connection yet. The wait goes through the network's items, passing over
  // those that are not an Open, until Bo's connection has its number.
  int connection = 0;
  ASSERT_TRUE(pump([&] {
    for (const RoomNetworkItem& item : room.take())
      if (item.kind == RoomNetworkItem::Kind::Open) connection = item.connection;
    return connection != 0;
  }));
  // Builds a lobby frame that always lists the same two devices. The room's name is the only thing
  // that tells one frame from another on Bo's side.
  const auto lobby = [](int seq, const std::string& name) {
    const json devices = json::array({{{"id", 0}, {"name", "Fake"}}, {{"id", 1}, {"name", "Bo"}}});
    return json{
        {"type", "room:lobby"}, {"seq", seq}, {"data", {{"name", name}, {"devices", devices}}}}
        .dump();
  };
  // Gives Bo the id 1, which is the id of his row in the lobby frames that follow.
  room.send(connection, R"({"type":"room:welcome","seq":1,"data":{"id":1,"protocol":1}})");
  room.send(connection, lobby(2, "First"));
  room.send(connection, "not json at all");
  room.send(connection, std::string(20000, '['));                          // oversized
  room.send(connection, lobby(2, "Repeated"));                             // repeats its number
  room.send(connection, R"({"type":"room:nonsense","seq":3,"data":{}})");  // unknown
  room.send(connection, lobby(4, "Last"));
  // "Last" is sent after all the bad frames, so seeing it means they have been handled. It also
  // shows that dropping them did not end the connection.
  ASSERT_TRUE(pump([&] { return bo.session->GetLobby().SessionName == "Last"; }));
  // The four are the text that is not JSON, the oversized one, the second frame numbered 2 and the
  // unknown type. "First" and "Last" are accepted.
  EXPECT_EQ(bo.log.count("dropped a frame from the room"), 4)
      << testing::PrintToString(bo.log.lines);
  EXPECT_EQ(bo.log.count("out of order"), 1);
  EXPECT_TRUE(bo.session->IsActive());
}

// Seven guests and Ann make 8, the most a room takes, so the next device has to be refused.
TEST_F(PlayTogether, AFullRoomTurnsADeviceAwaySayingSoAndARoomGoneQuietIsLeft) {
  RoomDevice& ann = add("Ann");
  std::vector<RoomDevice*> guests;
  // The pointers stay valid as the list grows, because each device has its own heap allocation.
  for (int i = 1; i < 8; ++i) guests.push_back(&add("Guest " + std::to_string(i)));
  ASSERT_NO_FATAL_FAILURE(room_of(ann, guests));

  RoomDevice& late = add("Late");
  late.session->SetBrowsing(true);
  // Waits for an announcement that says 8, so that Late tries to join a room already known to be
  // full.
  ASSERT_TRUE(pump([&] {
    const auto found = late.session->GetFoundSessions();
    return found.size() == 1 && found[0].Devices == 8;
  }));
  // The join starts even though the room is listed as full. The refusal comes from the host, and
  // so only after a wait.
  ASSERT_TRUE(late.session->JoinFound(late.session->GetFoundSessions()[0].Key));
  ASSERT_TRUE(pump([&] { return !late.session->IsActive(); }));
  EXPECT_EQ(late.session->GetLastError(), "That room is full.");
  EXPECT_TRUE(late.heard.heard(kMultiplayerError));
  EXPECT_EQ(ann.log.count("the room is full"), 1);
  EXPECT_EQ(ann.session->GetLobby().Devices.size(), 8u);

  // The room goes quiet without closing: each device gives it up after its time-out.
  ann.session->set_silent(true);
  // The guests' sessions have a time-out of 3000 ms, so the pump's eight seconds leave room for
  // it. The words differ from those of a room that closes properly.
  ASSERT_TRUE(pump([&] { return !guests[0]->session->IsActive(); }));
  EXPECT_EQ(guests[0]->session->GetLastError(), "The room stopped answering.");
}

TEST_F(PlayTogether, ARoomFoundWhosePortRefusesCantBeReachedAndItsGuestsStay) {
  RoomDevice& ann = add("Ann");
  RoomDevice& bo = add("Bo");
  RoomDevice& cy = add("Cy");
  ASSERT_NO_FATAL_FAILURE(room_of(ann, {&bo}));
  // New connections are refused from here on, while Bo's open one stays and the room goes on being
  // announced. This gives Cy a room he can see but not reach.
  ann.session->stop_listening();
  cy.session->SetBrowsing(true);
  ASSERT_TRUE(pump([&] { return cy.session->GetFoundSessions().size() == 1; }));
  ASSERT_TRUE(cy.session->JoinFound(cy.session->GetFoundSessions()[0].Key));
  // The join is accepted first and fails later, so the error must be waited for and cannot be read
  // from JoinFound.
  EXPECT_EQ(cy.session->GetState(), "connecting");
  ASSERT_TRUE(pump([&] { return !cy.session->IsActive(); }));
  EXPECT_EQ(cy.session->GetLastError(), "That room can't be reached.");
  EXPECT_TRUE(cy.heard.heard(kMultiplayerError));
  // Cy's failed attempt must leave the room as it was: Bo still in the lobby, and two devices on
  // Ann's list.
  EXPECT_EQ(bo.session->GetState(), "lobby");
  EXPECT_EQ(ann.session->GetLobby().Devices.size(), 2u);
}

// Finds a room first, so that switching the local network off has something to clear away.
TEST_F(PlayTogether, WithLocalNetworkOffNothingIsFoundUntilItIsOnAgain) {
  RoomDevice& ann = add("Ann");
  RoomDevice& bo = add("Bo");
  ASSERT_TRUE(ann.session->Host("Ann"));
  bo.session->SetBrowsing(true);
  ASSERT_TRUE(pump([&] { return bo.session->GetFoundSessions().size() == 1; }));
  EXPECT_EQ(bo.session->IsLocalNetworkOff(), std::optional<bool>(false));

  // The message has been heard already, so only a rise in the count can show that switching off
  // sent another.
  const int told = bo.heard.count(kMultiplayerSessionsChanged);
  bo.session->set_local_network_off(true);
  EXPECT_EQ(bo.session->IsLocalNetworkOff(), std::optional<bool>(true));
  // No step lies between the switch and these checks: the list is emptied and browsing stops
  // within the call itself.
  EXPECT_TRUE(bo.session->GetFoundSessions().empty());
  EXPECT_FALSE(bo.session->browsing());
  EXPECT_GT(bo.heard.count(kMultiplayerSessionsChanged), told);
  // Asked again while off, it still looks for nothing.
  bo.session->SetBrowsing(false);
  bo.session->SetBrowsing(true);
  // Something that must not happen can't be waited for, so the test gives an announcement 50 turns
  // in which to arrive and then looks.
  for (int i = 0; i < 50; ++i) step();
  EXPECT_TRUE(bo.session->GetFoundSessions().empty());
  EXPECT_EQ(bo.session->OpenLocalNetworkSettings(), std::optional<bool>(true));
  EXPECT_EQ(bo.session->local_network_settings_opened(), 1);

  bo.session->set_local_network_off(false);
  // Nobody calls SetBrowsing again here. The session remembers that browsing was asked for while
  // the network was off, and takes it up by itself.
  EXPECT_TRUE(bo.session->browsing());
  ASSERT_TRUE(pump([&] { return bo.session->GetFoundSessions().size() == 1; }));
}

// Measures what one device's share of a busy room costs: three devices with two players each, so
// six rows in the standings.
TEST_F(PlayTogether, TheRoomsTrafficPerDeviceInASongIsMeasured) {
  RoomDevice& ann = add("Ann");
  RoomDevice& bo = add("Bo");
  RoomDevice& cy = add("Cy");
  ASSERT_NO_FATAL_FAILURE(room_of(ann, {&bo, &cy}));
  for (auto& d : devices) d->session->SetPlayers({{"Player", 1}, {"Other", 2}});
  ASSERT_TRUE(ann.session->SelectSong({"Night Drive", "Group/Night Drive", 1, ""}));
  ASSERT_TRUE(all_see([](const MultiplayerStage& s) { return s.Phase == "selected"; }));
  for (auto& d : devices) d->session->SetReady(true);
  ASSERT_TRUE(all_see([](const MultiplayerStage& s) { return s.Go; }));
  for (auto& d : devices) d->session->SetLoaded();
  ASSERT_TRUE(all_see([](const MultiplayerStage& s) { return s.Phase == "started"; }));
  // Two seconds of a song: each device sends its two players' scores four times a second, as
  // the gameplay screen does.
  const std::uint64_t before = bo.session->room_bytes();
  const auto start = std::chrono::steady_clock::now();
  double score = 0;
  auto next = start;
  // The pump serves as a timed loop: its condition does the sending and turns true after two
  // seconds. Its result is not used, and the limit of 4 is only a stop in case the loop hangs.
  pump(
      [&] {
        const auto now = std::chrono::steady_clock::now();
        if (now >= next) {
          // Rises with each sending, so no frame repeats the one before. Nine sendings reach 13.5,
          // well inside the range of a score.
          score += 1.5;
          for (auto& d : devices)
            d->session->SendScores({{{"Player", 1}, score, score, false},
                                    {{"Other", 2}, score / 2, std::nullopt, false}});
          // Counts on from the planned time and not from now, so a late turn does not shift the
          // later ones and the rate stays at four a second on average.
          next += std::chrono::milliseconds(250);
        }
        return now - start >= std::chrono::seconds(2);
      },
      4);
  // The time really taken, since the loop can run a little past two seconds and dividing by a flat
  // 2 would then give too high a rate.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double per_second = static_cast<double>(bo.session->room_bytes() - before) / seconds;
  std::cout << "room traffic per device in a song of three devices: " << std::lround(per_second)
            << " bytes per second\n";
  EXPECT_GT(per_second, 0);
  EXPECT_LT(per_second, 8000) << "the standings go out at most four times a second";
}

// ---- Online rooms of the local test service

struct OnlineRooms : PlayTogether {
  // These members are destroyed before those of the base class, so the service and its client go
  // first and the devices after them.
  LocalService service;
  CurlHttpClient http;
  std::string token_ann, token_bo;

  // The accounts must exist before they can sign in. Setting service_url last makes this service
  // the configured one for the sessions a test adds afterwards.
  OnlineRooms() {
    service.add_account({"ann", "Ann", json{{"multiplayer_online", true}}});
    service.add_account({"bo", "Bo", json{{"multiplayer_online", true}}});
    token_ann = service.sign_in("ann");
    token_bo = service.sign_in("bo");
    service_url = service.url();
  }
  // Sends one request to the rooms address and waits for the answer. An answer that is not JSON
  // comes back as a discarded value, since parsing is told not to throw; no answer within 8
  // seconds comes back as null. Tests can thus tell the two apart.
  json call(const std::string& method, const std::string& token, std::optional<json> body = {}) {
    HttpRequest r;
    r.method = method;
    r.url = service.url() + "/api/v1/play/rooms";
    r.headers = {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}};
    if (body) r.body = body->dump();
    std::optional<HttpOutcome> got;
    // The transfer is held in a local until the function returns, and its handler writes to `got`,
    // which was declared before it and so outlives it.
    auto transfer = http.send(r, [&](const HttpOutcome& o) { got = o; });
    // Only the HTTP client is driven here. The devices stand still during a call, so a slow answer
    // eats into their time-outs.
    tests::PumpUntil([&] { http.deliver(); }, [&] { return got.has_value(); }, 8);
    return got ? json::parse(got->body, nullptr, false) : json();
  }
};

// The same song as in a local room, but the service is the host and both devices are guests.
TEST_F(OnlineRooms, TwoDevicesJoinAnOnlineRoomAndPlayTogether) {
  RoomDevice& ann = add("Ann's phone");
  RoomDevice& bo = add("Bo's tablet");
  const json opened = call("POST", token_ann, json{{"name", "Ann's room"}});
  ASSERT_TRUE(opened.value("success", false)) << opened.dump();
  const std::string url = opened["data"]["url"];
  // Opening a room puts nobody in it. Even its owner has to join with a device.
  EXPECT_EQ(opened["data"]["devices"], 0);
  EXPECT_EQ(opened["data"]["max_devices"], 8);

  // The room's first device leads it. The two connections run side by side, so Ann is in the
  // room before Bo joins: else a busy machine may let Bo's connection through first.
  ASSERT_EQ(ann.session->JoinUrl(url, token_ann), std::optional(true));
  ASSERT_TRUE(pump([&] { return ann.session->GetLobby().Devices.size() == 1; }));
  ASSERT_EQ(bo.session->JoinUrl(url, token_bo), std::optional(true));
  ASSERT_TRUE(pump([&] {
    return ann.session->GetLobby().Devices.size() == 2 &&
           bo.session->GetLobby().Devices.size() == 2;
  }));
  const MultiplayerLobby lobby = bo.session->GetLobby();
  EXPECT_EQ(lobby.SessionName, "Ann's room");
  EXPECT_EQ(lobby.Devices[0].Id, 1) << "an online room's devices count from 1";
  EXPECT_TRUE(lobby.Devices[1].IsMe);
  EXPECT_TRUE(ann.session->IsLeader());
  // Ann leads the room and is still a "client", because the service holds it. Leading and hosting
  // go together only in a local room.
  EXPECT_EQ(ann.session->GetRole(), "client");

  const json listed = call("GET", token_bo);
  ASSERT_EQ(listed["data"].size(), 1u);
  EXPECT_EQ(listed["data"][0]["devices"], 2);
  EXPECT_EQ(listed["data"][0]["owner"]["display_name"], "Ann");

  ASSERT_TRUE(ann.session->SelectSong({"Night Drive", "Group/Night Drive", 1, ""}));
  ASSERT_TRUE(all_see([](const MultiplayerStage& s) { return s.Phase == "selected"; }));
  // The service lists the title of the song picked, so someone choosing a room can see what is
  // being played.
  EXPECT_EQ(call("GET", token_bo)["data"][0]["song_title"], "Night Drive");
  ann.session->SetReady(true);
  bo.session->SetReady(true);
  ASSERT_TRUE(all_see([](const MultiplayerStage& s) { return s.Go; }));
  ann.session->SetLoaded();
  bo.session->SetLoaded();
  ASSERT_TRUE(all_see([](const MultiplayerStage& s) { return s.Phase == "started"; }));
  // The first beat lies ahead, at most the lead-in away, the same moment on both devices within
  // what their clocks may be off (and a little for the time between the reads).
  ASSERT_TRUE(pump(
      [&] { return ann.session->GetClockStatus().Synced && bo.session->GetClockStatus().Synced; }));
  const double bo_left = bo.session->GetSecondsUntilSong();
  const double ann_left = ann.session->GetSecondsUntilSong();
  // Neither device owns the room's clock here, so both uncertainties count, not just one as in a
  // local room. With 5 and 7 ms the tolerance is (5 + 7 + 20) / 1000 = 0.032 seconds.
  const double off = (ann.session->GetClockStatus().UncertaintyMs +
                      bo.session->GetClockStatus().UncertaintyMs + 20) /
                     1000;
  EXPECT_LE(bo_left, 3 + off);
  EXPECT_NEAR(bo_left, ann_left, off);
  ann.session->SendScores({{{"Ann", 1}, 80, std::nullopt, false}});
  bo.session->SendScores({{{"Bo", 1}, 90, std::nullopt, false}});
  ann.session->FinishStage();
  bo.session->FinishStage();
  ASSERT_TRUE(pump([&] { return ann.session->GetResults().size() == 2; }));
  EXPECT_EQ(ann.session->GetResults()[0].Name, "Bo");

  bo.session->Leave();
  ASSERT_TRUE(pump([&] { return ann.session->GetLobby().Devices.size() == 1; }));
}

// Eve writes her own frames, so she can send what a session would not. The test checks both what
// the others see of her and what the service logs.
TEST_F(OnlineRooms, TheServiceRelaysOnlyTheScoresADeviceMayGiveAndSaysWhyItDroppedTheRest) {
  service.add_account({"eve", "Eve", json{{"multiplayer_online", true}}});
  RoomDevice& ann = add("Ann's phone");
  RoomDevice& bo = add("Bo's tablet");
  const json opened = call("POST", token_ann, json{{"name", "Ann's room"}});
  const std::string url = opened["data"]["url"];
  ASSERT_EQ(ann.session->JoinUrl(url, token_ann), std::optional(true));
  ASSERT_TRUE(pump([&] { return ann.session->GetLobby().Devices.size() == 1; }));
  // Bo's join is not waited for, and Eve may get in before him. The checks below find them by
  // score and name, so their order in the lobby does not matter.
  ASSERT_EQ(bo.session->JoinUrl(url, token_bo), std::optional(true));
  // A third device of the room speaks for itself over a raw socket.
  SocketOptions raw;
  raw.url = url + "?token=" + service.sign_in("eve");
  raw.reconnect = false;
  std::vector<std::string> told;
  std::unique_ptr<WebSocket> eve = sockets.open(raw, [&](const SocketItem& item) {
    if (item.kind == SocketItemKind::Message) told.push_back(item.text);
  });
  ASSERT_TRUE(pump([&] { return !told.empty(); }));
  int seq = 0;
  // Numbers the frames itself unless a number is given, and a given one does not move the count.
  // The hello is 1, so the scores with Eve's name are frame 5, and passing `seq` after them sends
  // a second 5.
  auto say = [&](const std::string& type, const json& data, int number = -1) {
    eve->send(json{{"type", type}, {"seq", number < 0 ? ++seq : number}, {"data", data}}.dump(),
              [](bool) {});
  };
  say("device:hello", {{"name", "Eve's laptop"}, {"protocol", 1}});
  ASSERT_TRUE(pump([&] { return ann.session->GetLobby().Devices.size() == 3; }));
  // No song has been selected, so this is the first of the two frames to be logged as scores
  // outside the song.
  say("device:scores", {{"scores", json::array({{{"slot", 1}, {"score", 99}}})}});  // no song
  ASSERT_TRUE(ann.session->SelectSong({"Night Drive", "Group/Night Drive", 1, ""}));
  ASSERT_TRUE(all_see([](const MultiplayerStage& s) { return s.Phase == "selected"; }));
  for (RoomDevice* d : {&ann, &bo}) d->session->SetReady(true);
  // The stage waits for all three devices, so Eve must say that she is ready, and later that she
  // has loaded, or the song never starts.
  say("device:ready", {{"on", true}});
  ASSERT_TRUE(all_see([](const MultiplayerStage& s) { return s.Go; }));
  for (RoomDevice* d : {&ann, &bo}) d->session->SetLoaded();
  say("device:loaded", json::object());
  ASSERT_TRUE(all_see([](const MultiplayerStage& s) { return s.Phase == "started"; }));

  // One player twice, a score past 100 and a frame that repeats its number: Eve stands once,
  // at the first score given for her side.
  say("device:scores",
      {{"scores", json::array({{{"name", "Eve"}, {"slot", 1}, {"score", 50.5}},
                               {{"name", "Eve again"}, {"slot", 1}, {"score", 99}}})}});
  // Repeats the number 5, so it is logged as out of order and not as scores outside the song,
  // which keeps the two counts below apart.
  say("device:scores", {{"scores", json::array({{{"slot", 1}, {"score", 1e9}}})}}, seq);
  ann.session->SendScores({{{"Ann", 1}, 80, std::nullopt, false}});
  bo.session->SendScores({{{"Bo", 1}, 90, std::nullopt, false}});
  ASSERT_TRUE(pump([&] { return bo.session->GetScoreboard().size() == 3; }));
  for (int i = 0; i < 100; ++i) step();  // time for a forged frame to do harm
  // The order is Bo with 90, Ann with 80 and Eve with 50.5. Had either 99 or 1e9 been let through,
  // Eve would stand first and not third.
  std::vector<MultiplayerStanding> board = bo.session->GetScoreboard();
  ASSERT_EQ(board.size(), 3u);
  EXPECT_EQ(board[2].Device, "Eve's laptop");
  EXPECT_EQ(board[2].Name, "Eve");
  EXPECT_EQ(board[2].Score, 50.5);
  // Eve finishes; scores after that count no more, and the others' results hold hers.
  say("device:finished", json::object());
  // If this counted, 100 would lift Eve above everyone in the results, so her 50.5 in third place
  // shows that it did not.
  say("device:scores", {{"scores", json::array({{{"slot", 1}, {"score", 100}}})}});
  ann.session->FinishStage();
  bo.session->FinishStage();
  ASSERT_TRUE(pump([&] { return ann.session->GetResults().size() == 3; }));
  EXPECT_EQ(ann.session->GetResults()[2].Score, 50.5);
  // The frame after Eve's finish may reach the service after the results have gone out.
  std::vector<std::string> logged;
  // Reads the list by reference, so it counts afresh each time the wait below fetches the log
  // again.
  auto logged_count = [&](std::string_view part) {
    return std::count_if(logged.begin(), logged.end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  pump([&] {
    logged = service.play_room_log();
    return logged_count("scores outside the song") >= 2;
  });
  // The two are the scores sent before a song was selected and those sent after Eve had finished.
  EXPECT_EQ(logged_count("scores outside the song"), 2) << testing::PrintToString(logged);
  EXPECT_EQ(logged_count("out of order"), 1) << testing::PrintToString(logged);
}

// A device sends its token along when it joins, so the address is checked before any connection is
// made.
TEST_F(OnlineRooms, TheTokenGoesOnlyToARoomOnTheConfiguredService) {
  RoomDevice& ann = add("Ann's phone");
  const json opened = call("POST", token_ann, json{{"name", "Ann's room"}});
  std::string url = opened["data"]["url"];
  // The same room address on another port: not the service's.
  const std::string port = std::to_string(service.port());
  std::string elsewhere = url;
  // Puts port 1 in place of the service's, leaving the rest of the address as it was. The second
  // address tried has the right port but names the host differently, so both host and port have to
  // match.
  elsewhere.replace(elsewhere.find(port), port.size(), "1");
  for (const std::string& bad : {elsewhere, std::string("ws://localhost:") + port + "/x"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ann.session->JoinUrl(bad, token_ann), std::optional(false));
    EXPECT_EQ(ann.session->GetLastError(), "That room isn't on the online service.");
  }
  // No request for the socket arrived, so the refusal took place on the device and the token was
  // never sent.
  EXPECT_EQ(service.requests_to("play/rooms/socket"), 0);
  // With no service configured even the address that was good a moment ago is refused. The session
  // made earlier notices, as it asks for the service's address through the callback.
  service_url.clear();
  EXPECT_EQ(ann.session->JoinUrl(url, token_ann), std::optional(false));
}

// A room the service closed after the list was read: the join ends at once, in words, rather
// than knocking at its door for ever.
TEST_F(OnlineRooms, JoiningARoomTheServiceNoLongerHasEndsTheJoin) {
  RoomDevice& ann = add("Ann's phone");
  const json opened = call("POST", token_ann, json{{"name", "Ann's room"}});
  ASSERT_TRUE(opened.value("success", false)) << opened.dump();
  // Set after the room was opened, so its address is genuine and passes the device's own check.
  // Only the service's answer can end the join.
  service.set_play_rooms_fault(LocalService::PlayRoomsFault::Gone);
  ASSERT_EQ(ann.session->JoinUrl(opened["data"]["url"], token_ann), std::optional(true));
  EXPECT_EQ(ann.session->GetState(), "connecting");
  ASSERT_TRUE(pump([&] { return ann.session->GetRole() == "none"; }));
  EXPECT_EQ(ann.session->GetLastError(), "That room isn't there any more.");
  EXPECT_TRUE(ann.heard.heard(kMultiplayerError));
  // Exactly one request: the session took the answer as final and did not try again.
  EXPECT_EQ(service.requests_to("play/rooms/socket"), 1);

  // The room is there again: it is joined as any other.
  service.set_play_rooms_fault(LocalService::PlayRoomsFault::None);
  ASSERT_EQ(ann.session->JoinUrl(opened["data"]["url"], token_ann), std::optional(true));
  EXPECT_TRUE(pump([&] { return ann.session->GetLobby().Devices.size() == 1; }));
}

TEST_F(OnlineRooms, AServiceThatRefusesToOpenRoomsGivesNoAnswer) {
  service.set_play_rooms_fault(LocalService::PlayRoomsFault::Refuse);
  // Discarded means that an answer came but was not JSON. Had none come at all, the result would
  // be null and this check would fail.
  EXPECT_TRUE(call("POST", token_ann, json{{"name", "Ann's room"}}).is_discarded());
  // Listing still works while opening is refused, and the empty list shows that the refused
  // request left no room behind.
  EXPECT_EQ(call("GET", token_ann)["data"], json::array());
  service.set_play_rooms_fault(LocalService::PlayRoomsFault::None);
  EXPECT_TRUE(call("POST", token_ann, json{{"name", "Ann's room"}}).value("success", false));
}

TEST_F(OnlineRooms, RoomNamesAreCutOnACharacter) {
  // 39 bytes, then a character of two: the cut leaves the character out whole.
  const std::string name = std::string(39, 'a') + "\xC3\xA9";
  const json opened = call("POST", token_ann, json{{"name", name}});
  // The name is 41 bytes long and the limit is 40, which falls between the two bytes of the last
  // character. Keeping 40 would leave half of it, so 39 remain.
  EXPECT_EQ(opened["data"]["name"], std::string(39, 'a'));
  // Each character here takes 3 bytes. A limit of 4 falls inside the second, so only the first 3
  // bytes are kept.
  EXPECT_EQ(CutOnCharacter("\xE2\x82\xAC\xE2\x82\xAC", 4), "\xE2\x82\xAC");
  EXPECT_EQ(CutOnCharacter("abc", 40), "abc");
  const json refused = call("POST", service.sign_in("ann"), json{{"name", ""}});
  // The fallback is true, so an answer without the field fails the test: the service must say
  // outright that an empty name is refused.
  EXPECT_FALSE(refused.value("success", true));
}

}  // namespace
}  // namespace qlv::host
