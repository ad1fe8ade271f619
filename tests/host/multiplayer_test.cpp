// The session service's match rooms against the running local service: joining with a token,
// the lobby and the stage as the room tells them, the picker's frame, the close codes that end
// the session and the goodbye's reason, and addresses it never reaches.

#include "host/net/multiplayer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/message_bus.hpp"
#include "host/net/websocket_client.hpp"
#include "tests/network_wait.hpp"
#include "tests/screen_harness.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::host {
namespace {

using nlohmann::json;
using tests::LocalService;

// Members are built from top to bottom and destroyed in reverse, so the service, the bus and the
// sockets stand above `multiplayer`, which is built on them and must go first.
struct Rooms : ::testing::Test {
  LocalService service;
  HostMessageBus messages;
  BeastWebSocketClient sockets;
  HostMultiplayer multiplayer{sockets, messages, OnService()};
  tests::MessageSpy heard{messages};
  std::string token;

  Rooms() {
    service.add_account({"anna", "Anna", json::object()});
    service.add_account({"bo", "Bo", json::object()});
    token = service.sign_in("anna");
  }
  HostMultiplayerOptions OnService() {
    HostMultiplayerOptions o;
    // The address is asked for through a function that captures the fixture, so the options hold
    // no copy of it.
    o.service_url = [this] { return service.url(); };
    return o;
  }
  std::string room_url(const std::string& room) {
    std::string url = service.url() + "/api/v1/rooms/" + room;
    return url.replace(0, 4, "ws");
  }
  // Calls deliver over and over until `done` holds, and returns whether it did. Nothing that comes
  // over a socket can be expected right after the call that caused it, so the tests wait through
  // this.
  bool pump(const std::function<bool()>& done) {
    return tests::PumpUntil([&] { sockets.deliver(); }, done, 8);
  }
};

TEST_F(Rooms, AGameJoinsTheRoomAndHearsItsLobbyAndStage) {
  ASSERT_EQ(multiplayer.JoinUrl(room_url("m1"), token), std::optional(true));
  EXPECT_TRUE(multiplayer.IsActive());
  // Joining only starts the connection; the state turns to "lobby" later, while the sockets are
  // pumped.
  EXPECT_EQ(multiplayer.GetState(), "connecting");
  ASSERT_TRUE(pump([&] { return multiplayer.GetState() == "lobby"; }));
  ASSERT_EQ(multiplayer.GetLobby().Devices.size(), 1u);
  EXPECT_EQ(multiplayer.GetLobby().Devices[0].Name, "anna");
  EXPECT_TRUE(heard.heard(kMultiplayerLobbyChanged));

  // The other player's game comes in: both hear a lobby of two.
  HostMultiplayer other{sockets, messages, OnService()};
  // This second session shares the sockets and the bus with the first, so the spy hears the
  // messages of both.
  ASSERT_EQ(other.JoinUrl(room_url("m1"), service.sign_in("bo")), std::optional(true));
  ASSERT_TRUE(pump([&] { return multiplayer.GetLobby().Devices.size() == 2; }));

  const struct {
    const char* phase;
    const char* message;
  } phases[] = {{"selected", kMultiplayerSongSelected},
                {"started", kMultiplayerStageStarted},
                {"aborted", kMultiplayerStageAborted},
                {"results", kMultiplayerResults}};
  for (const auto& p : phases) {
    SCOPED_TRACE(p.phase);
    // Clearing first keeps a message heard in an earlier phase from ending the wait of this one.
    heard.clear();
    service.room_push("m1", "room:stage",
                      {{"phase", p.phase}, {"title", "Night Drive"}, {"song_match", "found"}});
    ASSERT_TRUE(pump([&] { return heard.heard(p.message); }));
    EXPECT_EQ(multiplayer.GetStage().Phase, p.phase);
    EXPECT_EQ(multiplayer.GetStage().Title, "Night Drive");
    EXPECT_EQ(multiplayer.GetStage().SongMatch, "found");
  }
  // Answers that are not events change nothing.
  service.room_push("m1", "room:stage", json::array({1, 2}));
  service.room_push("m1", "room:lobby", "x");
  // A well-formed event sent last serves as a marker: messages on one socket arrive in order, so
  // once the goodbye is seen, the two malformed ones before it have been handled and the checks
  // below mean something.
  service.room_push("m1", "room:bye", {{"reason", "later"}});
  ASSERT_TRUE(
      pump([&] { return multiplayer.GetLastBye() == std::optional<std::string>("later"); }));
  EXPECT_EQ(multiplayer.GetStage().Phase, "results");
  EXPECT_EQ(multiplayer.GetLobby().Devices.size(), 2u);

  EXPECT_TRUE(multiplayer.SetManagedPicker(true));
  ASSERT_TRUE(pump([&] { return !service.frames_from("anna").empty(); }));
  // Compared as parsed JSON, so the order of keys and the spacing in the frame do not matter.
  EXPECT_EQ(json::parse(service.frames_from("anna").back()),
            (json{{"type", "room:picker"}, {"data", {{"on", true}}}}));

  multiplayer.Leave();
  EXPECT_FALSE(multiplayer.IsActive());
  // The leaving is confirmed from the other side: the remaining player's lobby shrinks to one.
  ASSERT_TRUE(pump([&] { return other.GetLobby().Devices.size() == 1; }));
}

TEST_F(Rooms, TheCloseCodesOfAnEndedMatchEndTheSessionOthersReconnect) {
  ASSERT_EQ(multiplayer.JoinUrl(room_url("m2"), token), std::optional(true));
  ASSERT_TRUE(pump([&] { return multiplayer.GetState() == "lobby"; }));
  // A close the session survives: the socket comes back and the lobby with it.
  service.close_room("m2", 1001);
  // Waits for the close code before looking at the state, which still reads "lobby" from before
  // the close and would let a wait on it pass at once.
  ASSERT_TRUE(pump([&] { return multiplayer.GetLastCloseCode() == std::optional(1001); }));
  EXPECT_TRUE(multiplayer.IsActive());
  ASSERT_TRUE(pump([&] { return multiplayer.GetState() == "lobby"; }));
  for (int code : {4001, 4002, 4004, 4401}) {
    SCOPED_TRACE(code);
    // Each of these codes ends the session for good, so every round has to join afresh.
    ASSERT_EQ(multiplayer.JoinUrl(room_url("m2"), token), std::optional(true));
    ASSERT_TRUE(pump([&] { return multiplayer.GetState() == "lobby"; }));
    service.close_room("m2", code);
    ASSERT_TRUE(pump([&] { return !multiplayer.IsActive(); }));
    EXPECT_EQ(multiplayer.GetLastCloseCode(), std::optional(code));
    EXPECT_EQ(multiplayer.GetState(), "");
  }
}

TEST_F(Rooms, AnAddressElsewhereOrNoTokenIsNeverJoined) {
  // Another host, a web address instead of a socket one, a text that is no address, and an empty
  // string are each refused at once with the same error.
  for (const std::string& url :
       {std::string("ws://192.0.2.1/api/v1/rooms/m3"), std::string("http://127.0.0.1/rooms/m3"),
        std::string("not an address"), std::string()}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(multiplayer.JoinUrl(url, token), std::optional(false));
    EXPECT_EQ(multiplayer.GetLastError(), "The match's room can't be reached.");
    EXPECT_FALSE(multiplayer.IsActive());
  }
  EXPECT_EQ(multiplayer.JoinUrl(room_url("m3"), ""), std::optional(false));
  // Even the valid room address with an empty token led to no request, so the refusal happens
  // before anything is sent to the service.
  EXPECT_EQ(service.requests_to("rooms"), 0);
}

TEST(RoomSongMatch, TheRoomsChecksumTellsAFoundCopyFromADifferingOne) {
  struct Case {
    bool have;
    const char* own;   // this copy's checksum
    const char* room;  // the picker's
    const char* match;
  };
  const Case cases[] =
      {
          {false, "", "aa", "missing"}, {false, "aa", "aa", "missing"},
          {true, "aa", "aa", "found"},  {true, "bb", "aa", "different"},
          {true, "bb", "", "found"},  // a picker whose copy did not read
          {true, "", "aa", "found"},  // this copy's file does not read
      };
  // Not having the song gives "missing" even when the checksums agree. With a copy at hand,
  // "different" needs two known checksums that disagree, as "bb" and "aa" do; if either is empty
  // there is nothing to compare and the answer is "found".
  for (const Case& c : cases)
    EXPECT_EQ(SongMatchOf(c.have, c.own, c.room), c.match)
        << c.have << " " << c.own << " " << c.room;
}

}  // namespace
}  // namespace qlv::host
