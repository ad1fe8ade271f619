// A link that brings a sign-in pass, against the running local service: the card signs the game
// in with the pass on its own, keeps the sign-in with a new local profile, and asks again as that
// profile; with a player in the game the profiles are saved and the game ends first.

#include <gtest/gtest.h>

#include <string>

#include "core/screen_names.hpp"
#include "host/net/play_links.hpp"
#include "players/offline_client.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/playlinks/demo_link.hpp"

namespace qlv {
namespace {

struct PassFlow : tests::OnlineTest {
  void SetUp() override {
    OnlineTest::SetUp();
    add_link();
    host.screens.set_new_screen("ScreenTitleMenu");
    run_until_screen("ScreenTitleMenu", 300);
    run_for(0.5);
  }
  void add_link() { tests::AddDemoSongLink(service, host); }
  std::string state() {
    const PlayLinkState s = host.playlinks.GetState();
    return s.Refusal.empty() ? s.State : s.State + ":" + s.Refusal;
  }
  // Frames until the service comes to rest after the pass, noting every screen on top.
  void note_top() {
    if (seen.empty() || seen.back() != top_screen()) seen.push_back(top_screen());
  }
  void sign_in_with_pass() {
    ASSERT_TRUE(pump(
        [&] {
          note_top();
          return state() != "signing_in" && state() != "asking" &&
                 top_screen() == kScreenQuorlavinePlayLink;
        },
        15));
  }
  std::vector<std::string> seen;
  std::string kept_username() {
    for (const AccountState& p : Quorlavine(sys).GetProfiles())
      if (p.SignedIn()) return p.Username;
    return {};
  }
};

TEST_F(PassFlow, APassSignsNobodyInYetKeepsTheSignInAndTheCardIsReadyForThatProfile) {
  service.add_pass("pass-1", "anna");
  host.playlinks.open("http://127.0.0.1/s/night-drive?pass=pass-1");
  ASSERT_TRUE(pump([&] { return top_screen() == kScreenQuorlavinePlayLink; }));
  ASSERT_TRUE(pump([&] { return state() != "asking"; }));
  EXPECT_EQ(state(), "signing_in");
  sign_in_with_pass();
  EXPECT_EQ(state(), "ready");
  EXPECT_EQ(seen, std::vector<std::string>{kScreenQuorlavinePlayLink});
  EXPECT_EQ(kept_username(), "anna");
  const PlayLinkState st = host.playlinks.GetState();
  ASSERT_TRUE(st.Who);
  EXPECT_EQ(st.Who->Kind, "profile");
  EXPECT_EQ(st.Who->Username, "anna");
  // The pass sign-in leaves nobody joined and no sign-in for this game behind.
  EXPECT_FALSE(host.game.is_side_joined(PlayerNumber::P1));
  EXPECT_FALSE(Quorlavine(sys).GetAccount(PlayerNumber::P1).SignedIn());
}

TEST_F(PassFlow, WithAPlayerInTheProfilesAreSavedAndTheGameEndsBeforeThePassSignsIn) {
  // A game in event mode takes a link in (any other holds it back until the game's end).
  host.prefs.set("EventMode", Value(true));
  host.game.join_player(PlayerNumber::P1);
  service.add_pass("pass-2", "anna");
  host.playlinks.open("http://127.0.0.1/s/night-drive?pass=pass-2");
  ASSERT_TRUE(pump([&] {
    note_top();
    return state() == "signing_in";
  })) << state()
      << " " << top_screen();
  sign_in_with_pass();
  EXPECT_EQ(state(), "ready");
  // The card laid over the title menu saves the player's profile, ends the game and comes back.
  EXPECT_EQ(seen,
            (std::vector<std::string>{kScreenQuorlavinePlayLink, "ScreenQuorlavinePlayLinkSave",
                                      kScreenQuorlavinePlayLink}));
  EXPECT_EQ(kept_username(), "anna");
  EXPECT_FALSE(host.game.is_side_joined(PlayerNumber::P1));
}

TEST_F(PassFlow, ThePassJoinsItsPlayerThenBeginsItsSignInSixFramesApart) {
  service.add_pass("pass-4", "anna");
  host.playlinks.open("http://127.0.0.1/s/night-drive?pass=pass-4");
  ASSERT_TRUE(pump([&] { return host.game.is_human_player(PlayerNumber::P1); }));
  EXPECT_EQ(run_until(
                "the sign-in to begin",
                [&] {
                  return Quorlavine(sys).GetAccount(PlayerNumber::P1).State !=
                         SignInState::SignedOut;
                },
                100),
            6);
}

TEST_F(PassFlow, APassThatSignsNobodyInIsRefusedTenSecondsAfterTheCodeCame) {
  host.playlinks.open("http://127.0.0.1/s/night-drive?pass=no-such-pass");
  ASSERT_TRUE(pump([&] {
    const AccountState a = Quorlavine(sys).GetAccount(PlayerNumber::P1);
    return a.State == SignInState::Waiting && !a.Code.empty();
  }));
  // The frame the code came on counts: the refusal is on the 600th frame from it.
  int frames = 1;
  while (state() == "signing_in" && frames < 2000) {
    run_frames(1);
    ++frames;
  }
  EXPECT_EQ(state(), "refused:sign_in_needed");
  EXPECT_EQ(frames, host::HostPlayLinks::kPassSeconds * 60);
}

struct PassLaunch : PassFlow {
  void SetUp() override {
    OnlineTest::SetUp();
    PassFlow::add_link();
  }
};

TEST_F(PassLaunch, ALinkThatStartsTheGameSignsInWithItsPass) {
  service.add_pass("pass-3", "anna");
  host.playlinks.open("http://127.0.0.1/s/night-drive?pass=pass-3");
  ASSERT_TRUE(pump([&] { return state() == "signing_in"; }));
  sign_in_with_pass();
  EXPECT_EQ(state(), "ready");
  EXPECT_EQ(seen, std::vector<std::string>{kScreenQuorlavinePlayLink});
}

}  // namespace
}  // namespace qlv
