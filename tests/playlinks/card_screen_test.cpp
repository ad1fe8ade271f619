// The card screen over the menu a link found, against the running local service: the menu waits
// beneath the card as it was, and the card's Cancel gives it back unchanged.

#include <gtest/gtest.h>

#include <string>

#include "core/screen_names.hpp"
#include "host/net/play_links.hpp"
#include "host/screens/screen.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/playlinks/demo_link.hpp"

namespace qlv {
namespace {

struct CardOverMenu : tests::OnlineTest {
  void SetUp() override {
    OnlineTest::SetUp();
    // A link plays one more song of a game under way only in event mode.
    host.prefs.set("EventMode", Value(true));
    tests::AddDemoSongLink(service, host);
  }
  // Opens the link and waits for its card to be ready.
  void open_link() {
    host.playlinks.open("http://127.0.0.1/s/night-drive");
    ASSERT_TRUE(pump([&] {
      return top_screen() == kScreenQuorlavinePlayLink &&
             host.playlinks.GetState().State == "ready";
    }));
    run_for(0.5);
  }
};

TEST_F(CardOverMenu, CancelGivesBackTheSameSongSelectionOnTheSameSong) {
  join_on_demo_song({PlayerNumber::P1});
  run_until_screen("ScreenSelectMusic", 60);
  run_for(0.5);
  host.input.press(PlayerNumber::P1, "MenuRight");
  run_for(0.5);
  const host::HostScreen* selection = host.screens.top();
  const Song* song = host.game.current_song();
  ASSERT_NE(song, nullptr);
  ASSERT_NE(song->dir, host.songs.find(tests::kDemoSong)->dir);
  open_link();
  EXPECT_TRUE(host.screens.top_is_laid());
  EXPECT_TRUE(host.playlinks.GetState().Stacked);
  // The menu stays in sight beneath the card's dim.
  EXPECT_TRUE(has("ScreenSelectMusic"));
  EXPECT_TRUE(has(std::string(kScreenQuorlavinePlayLink) + "/PlayLinkScreen/Dim"));
  host.input.press(PlayerNumber::P1, "Back");
  run_until_screen("ScreenSelectMusic", 60);
  EXPECT_EQ(host.screens.top(), selection);
  EXPECT_EQ(host.game.current_song(), song);
  EXPECT_EQ(host.screens.history().back(), kScreenQuorlavinePlayLink);
  EXPECT_EQ(host.playlinks.GetState().State, "idle");
}

}  // namespace
}  // namespace qlv
