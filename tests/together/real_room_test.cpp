// The Play Together screen over real rooms on 127.0.0.1: another session service in this
// process hosts a room on this network, the screen finds it, joins it on Start, shows the room
// with both devices and leaves it again; a neighbour that restarts and hosts again is found
// again at its new address once its old one is forgotten.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/message_bus.hpp"
#include "host/net/multiplayer.hpp"
#include "host/net/websocket_client.hpp"
#include "look/rows_list.hpp"
#include "tests/network_wait.hpp"
#include "tests/player_numbers.hpp"
#include "tests/room_options.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// A discovery range of this process's own, apart from the host tests' range.
unsigned short LobbyDiscoveryBase() {
  return static_cast<unsigned short>(30008 + (getpid() % 1000) * 16);
}

host::HostMultiplayerOptions RoomOptions(const std::string& name) {
  return tests::LoopbackRoomOptions(LobbyDiscoveryBase(), name);
}

struct RealRoomTest : tests::ScreenTest {
  RealRoomTest()
      : ScreenTest({.screen = "ScreenMultiplayer", .services = [this](tests::ServiceSwaps& s) {
                      host.multiplayer.set_options(RoomOptions("Den Cabinet"));
                      s.multiplayer = &host.multiplayer;
                    }}) {}
  host::BeastWebSocketClient sockets;
  host::HostMessageBus bus;
  std::unique_ptr<host::HostMultiplayer> attic =
      std::make_unique<host::HostMultiplayer>(sockets, bus, RoomOptions("Attic"));

  bool pump(const std::function<bool()>& done) {
    return tests::PumpUntil(
        [&] {
          sockets.deliver();
          attic->deliver();
          run_frames(1);
        },
        done, 8);
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    const auto lists = Look::LiveRowsLists(sys);
    if (lists.empty()) return out;
    for (const Look::ListRow& r : lists.back()->rows()) out.push_back(r.text);
    return out;
  }
  bool shows(const std::string& text) const {
    const std::vector<std::string> rows = shown();
    return std::find(rows.begin(), rows.end(), text) != rows.end();
  }
  int times_shown(const std::string& text) const {
    const std::vector<std::string> rows = shown();
    return static_cast<int>(std::count(rows.begin(), rows.end(), text));
  }
  void cursor_to(const std::string& text) {
    for (int i = 0; i < 10 && at_cursor() != text; ++i) {
      host.input.press(P1, "MenuDown");
      run_frames(2);
    }
  }
  std::string at_cursor() const {
    const auto lists = Look::LiveRowsLists(sys);
    if (lists.empty()) return {};
    const auto& rows = lists.back()->rows();
    const int c = lists.back()->cursor();
    return c >= 1 && c <= static_cast<int>(rows.size()) ? rows[c - 1].text : "";
  }
};

TEST_F(RealRoomTest, TheScreenFindsARoomOnThisNetworkJoinsItAndLeaves) {
  ASSERT_TRUE(attic->Host("Attic"));
  ASSERT_TRUE(pump([&] { return attic->GetState() == "lobby"; }));
  const std::string room = attic->GetLobby().SessionName;
  ASSERT_FALSE(room.empty());
  ASSERT_TRUE(pump([&] { return shows(room); })) << "the screen never listed " << room;
  cursor_to(room);
  ASSERT_EQ(at_cursor(), room);
  host.input.press(P1, "Start");
  ASSERT_TRUE(pump([&] { return shows("Leave the room"); })) << "never in the room";
  EXPECT_TRUE(shows("Den Cabinet")) << testing::PrintToString(shown());
  EXPECT_TRUE(shows("Attic")) << testing::PrintToString(shown());
  EXPECT_EQ(at_cursor(), "Set up players");
  ASSERT_TRUE(pump([&] { return attic->GetLobby().Devices.size() == 2; }));
  // Back leaves the room; the host hears the device go and the screen browses again.
  host.input.press(P1, "Back");
  ASSERT_TRUE(pump([&] { return shows("Host a local room"); }));
  ASSERT_TRUE(pump([&] { return attic->GetLobby().Devices.size() == 1; }));
  EXPECT_EQ(top_screen(), "ScreenMultiplayer");
}

TEST_F(RealRoomTest, ANeighbourThatRestartsIsFoundAgainAtItsNewAddressAndJoined) {
  ASSERT_TRUE(attic->Host("Attic"));
  const std::string room = attic->GetLobby().SessionName;
  const std::string before = "127.0.0.1:" + std::to_string(attic->room_port());
  ASSERT_TRUE(pump([&] { return shows(room); }));

  // The neighbour's game ends and starts again: the same room, served on a port of its own.
  attic.reset();
  attic = std::make_unique<host::HostMultiplayer>(sockets, bus, RoomOptions("Attic"));
  ASSERT_TRUE(attic->Host("Attic"));
  const std::string after = "127.0.0.1:" + std::to_string(attic->room_port());
  ASSERT_NE(after, before);
  const auto keys = [&] {
    std::vector<std::string> out;
    for (const MultiplayerFoundSession& f : host.multiplayer.GetFoundSessions())
      out.push_back(f.Key);
    return out;
  };
  // The old address stops answering and is dropped after its time-out; the room is listed once.
  ASSERT_TRUE(pump([&] { return keys() == std::vector<std::string>{after}; }))
      << testing::PrintToString(keys());
  ASSERT_TRUE(pump([&] { return times_shown(room) == 1; })) << testing::PrintToString(shown());

  cursor_to(room);
  ASSERT_EQ(at_cursor(), room);
  host.input.press(P1, "Start");
  ASSERT_TRUE(pump([&] { return shows("Leave the room"); })) << "never in the room";
  ASSERT_TRUE(pump([&] { return attic->GetLobby().Devices.size() == 2; }));
  EXPECT_EQ(host.multiplayer.GetLastError(), "");
}

}  // namespace
}  // namespace qlv
