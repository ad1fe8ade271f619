// Whether online rooms are open to this device, as the online-service client stands: the
// first state that holds wins, and each reads as the "Host an online room" row's value.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "online/accounts.hpp"
#include "online/context.hpp"
#include "tests/player_numbers.hpp"
#include "tests/results/last_song_client.hpp"
#include "tests/screen_harness.hpp"
#include "together/context.hpp"
#include "together/online_rooms.hpp"

namespace qlv::together {
namespace {

// A client whose sides, tokens, reach and build the test sets.
struct RoomsAccountClient : tests::LastSongClient {
  bool too_old = false;
  std::optional<std::string> token[2];
  bool IsUpdateRequired() const override { return too_old; }
  std::optional<std::string> GetSessionToken(PlayerNumber pn) const override {
    // Indexed by player number; player 1 is index 0, the same index that anna() fills in the
    // accounts.
    return token[int(pn)];
  }
};

// Built before ScreenTest, which takes the client's address while it is being built.
struct WithRoomsAccountClient {
  RoomsAccountClient client;
};

struct RoomAvailability : WithRoomsAccountClient, tests::ScreenTest {
  RoomAvailability()
      : ScreenTest({.services = [this](tests::ServiceSwaps& s) { s.quorlavine = &client; }}) {}
  // Player 1 signed in as anna with these features on (none: they have not come yet).
  void anna(const std::vector<std::string>& features) {
    AccountState& a = client.account[0];
    a.State = SignInState::SignedIn;
    a.Username = "anna";
    a.DisplayName = "Anna Star";
    // With no names given the feature map stays empty, which reads as still checking. A map that
    // has other features but lacks "multiplayer_online" reads as closed. The two must stay apart,
    // or an account still loading would be told that rooms are not open to it.
    for (const std::string& f : features) a.Features[f] = true;
    client.token[0] = "t0k3n";
  }
  Availability now() {
    // The client's state is synced into the online context first, because the test changes the
    // client directly; without this the answer could rest on the previous case.
    online::Sync(sys.context<online::OnlineContext>());
    return AvailabilityOf(sys.context<TogetherContext>(), {});
  }
};

// The cases follow the order of precedence. The first is too old, offline and signed in with the
// feature on, and still reads as an update; the second drops the old build and reads as offline.
TEST_F(RoomAvailability, TheFirstStateThatHoldsWinsAndReadsAsTheRowsValue) {
  const struct {
    const char* what;
    std::function<void(RoomAvailability&)> set;
    OnlineRooms state;
    std::string value;
  } cases[] = {
      {"this build too old, offline too",
       [](RoomAvailability& t) {
         t.client.too_old = true;
         t.client.online = false;
         t.anna({"multiplayer_online"});
       },
       OnlineRooms::Update, "update Quorlavine first"},
      {"the service not reached",
       [](RoomAvailability& t) {
         t.client.online = false;
         t.anna({"multiplayer_online"});
       },
       OnlineRooms::Offline, "Quorlavine can't be reached"},
      {"no account", [](RoomAvailability&) {}, OnlineRooms::Link,
       "link a profile to your account first"},
      {"the account's features on their way", [](RoomAvailability& t) { t.anna({}); },
       OnlineRooms::Checking, "checking your account…"},
      {"rooms not open to the account", [](RoomAvailability& t) { t.anna({"online_library"}); },
       OnlineRooms::Closed, "not open to your account yet"},
      {"open", [](RoomAvailability& t) { t.anna({"multiplayer_online"}); }, OnlineRooms::Ready,
       "friends anywhere join"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Assigning a fresh value clears the last case's account, token and flags while the object
    // keeps its address, which the system already holds.
    client = {};
    c.set(*this);
    const Availability a = now();
    EXPECT_EQ(a.state, c.state);
    EXPECT_EQ(AvailabilityValue(a.state, false), c.value);
    // An account comes with the answer in the ready state alone; in the other states the pointer
    // is null, so callers must look at the state first.
    EXPECT_EQ(a.account != nullptr, c.state == OnlineRooms::Ready);
  }
  // The second argument marks a room being opened, which replaces the ready text.
  EXPECT_EQ(AvailabilityValue(OnlineRooms::Ready, true), "opening…");
}

}  // namespace
}  // namespace qlv::together
