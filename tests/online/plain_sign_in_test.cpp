// The fallback layer's plain sign-in screen: what a panel says for each state, the code's time
// left, when everyone is settled, and the screen against a client whose sides the test sets (this
// theme's own sign-in screen left out, so that the plain one shows): moving on by itself, Start,
// Select and Back, a panel alone in the middle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "online/fallback/plain_sign_in.hpp"
#include "platform/sign_in_offers.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/results/last_song_client.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

namespace plain = online::plain;

// Stands in for the translated text: the key comes back with each value in brackets after it, so
// the cases check which key and values are chosen, not any wording. "Importing" with 3 and 9 gives
// "Importing(3)(9)".
std::string KeyWords(const char* key, const std::vector<Value>& values) {
  std::string out = key;
  for (const Value& v : values) out += "(" + v.to_plain_text() + ")";
  return out;
}

// Fills in the name, the address and the error whatever the state, so a message that showed a
// field belonging to another state would fail its case.
AccountState In(SignInState state) {
  AccountState a;
  a.State = state;
  a.DisplayName = "Anna";
  a.Url = "https://quorlavine.example/link?code=K7Q2";
  a.Error = "no network";
  return a;
}

TEST(PlainSignInWords, EachStateAndOffer) {
  GrooveStatsImportState open;
  open.OfferImport = true;
  GrooveStatsImportState running;
  running.Import = "running";
  running.ImportChecked = 3;
  running.ImportTotal = 9;
  running.CrossPost = true;
  GrooveStatsImportState failed;
  failed.Import = "failed";
  failed.ImportError = "bad key";
  struct Case {
    SignInState state;
    std::optional<GrooveStatsImportState> offer;
    std::string says;
  };
  // Parts of a message are parted by a blank line. An offer that is present but has nothing set
  // must read the same as no offer at all.
  const std::vector<Case> cases = {
      {SignInState::Checking, std::nullopt, "Checking"},
      {SignInState::Starting, std::nullopt, "GettingCode"},
      {SignInState::Waiting, std::nullopt, "ScanOrVisit(quorlavine.example/link)"},
      {SignInState::SignedIn, std::nullopt, "SignedInAs(Anna)"},
      {SignInState::SignedIn, open, "SignedInAs(Anna)\n\nOfferImport(GrooveStats)"},
      {SignInState::SignedIn, running, "SignedInAs(Anna)\n\nImporting(3)(9)\n\nCrossPost"},
      {SignInState::SignedIn, failed, "SignedInAs(Anna)\n\nImportFailed(bad key)"},
      {SignInState::SignedIn, GrooveStatsImportState{}, "SignedInAs(Anna)"},
      {SignInState::Denied, std::nullopt, "Denied"},
      {SignInState::Expired, std::nullopt, "Expired"},
      {SignInState::Failed, std::nullopt, "Failed(no network)"},
      {SignInState::SignedOut, std::nullopt, "NotSignedIn"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plain::PanelMessage(In(c.state), c.offer, KeyWords), c.says)
        << SignInStateName(c.state);
}

TEST(PlainSignInWords, TheTimeLeftAndANewCode) {
  // Part seconds are dropped, not rounded: 125.9 becomes 125, which is 2 minutes and 5 seconds.
  EXPECT_EQ(plain::TimeLeft(125.9), "2:05");
  EXPECT_EQ(plain::TimeLeft(59), "0:59");
  // A time already past stays at zero, with no minus sign.
  EXPECT_EQ(plain::TimeLeft(-3), "0:00");
  for (SignInState s :
       {SignInState::Expired, SignInState::Denied, SignInState::Failed, SignInState::SignedOut})
    EXPECT_TRUE(plain::NeedsNewCode(s));
  for (SignInState s :
       {SignInState::Starting, SignInState::Waiting, SignInState::Checking, SignInState::SignedIn})
    EXPECT_FALSE(plain::NeedsNewCode(s));
}

TEST(PlainSignInWords, Settled) {
  plain::SideNow waiting{.joined = true, .ask = true, .account = In(SignInState::Waiting)};
  plain::SideNow in{.joined = true, .ask = false, .account = In(SignInState::SignedIn)};
  // Signed out, yet settled, because this side isn't to be asked.
  plain::SideNow not_asked{.joined = true, .ask = false, .account = In(SignInState::SignedOut)};
  // Signed in, so the unanswered import offer is all that can keep this side from being settled.
  plain::SideNow offered = in;
  offered.offer = GrooveStatsImportState{.OfferImport = true};
  plain::SideNow sending = in;
  sending.offer = GrooveStatsImportState{.Import = "sending"};
  // Differs from the waiting side in joined alone, which shows that a side not playing can't hold
  // the screen.
  plain::SideNow unjoined = waiting;
  unjoined.joined = false;
  EXPECT_TRUE(plain::Settled({in, not_asked}));
  EXPECT_TRUE(plain::Settled({in, unjoined}));
  EXPECT_FALSE(plain::Settled({in, waiting}));
  EXPECT_FALSE(plain::Settled({offered}));
  EXPECT_FALSE(plain::Settled({sending}));
}

// A client whose sides the test sets: a sign-in started waits on a code; the calls are counted.
struct OffersClient : tests::LastSongClient, SignInOffers {
  // Indexed by int(pn), with P1 at 0. A test sets ask; never is set through NeverAskToSignIn and
  // outweighs it.
  bool ask[2] = {false, false};
  bool never[2] = {false, false};
  int started[2] = {0, 0}, cancelled[2] = {0, 0};
  // Worked out afresh at each call, so signing in or choosing never changes the answer while ask
  // stays as the test set it.
  bool ShouldAskToSignIn(PlayerNumber pn) const override {
    return ask[int(pn)] && !never[int(pn)] && !account[int(pn)].SignedIn();
  }
  void StartSignIn(PlayerNumber pn, bool) override {
    ++started[int(pn)];
    AccountState& a = account[int(pn)];
    a.State = SignInState::Waiting;
    // The count is part of the code, so a second sign-in shows K7Q2 and can be told from the first
    // one's K7Q1.
    a.Code = "K7Q" + std::to_string(started[int(pn)]);
    a.QR = {"1110111", "1010101", "1110111"};
    a.SecondsLeft = 299.5;
    a.Url = "https://quorlavine.example/link";
  }
  void CancelSignIn(PlayerNumber pn) override {
    // Counted even when no sign-in is under way; an account already signed in keeps its state.
    ++cancelled[int(pn)];
    if (!account[int(pn)].SignedIn()) account[int(pn)].State = SignInState::SignedOut;
  }
  void NeverAskToSignIn(PlayerNumber pn) override { never[int(pn)] = true; }
  std::optional<GrooveStatsImportState> GetGrooveStats(PlayerNumber) const override {
    return std::nullopt;
  }
  void StartGrooveStatsImport(PlayerNumber) override {}
  void DeclineGrooveStatsImport(PlayerNumber, bool) override {}
};

// A base and not a member of the fixture: bases are built in the order they are listed, so the
// client exists before the harness that is given its address, and outlives it.
struct WithOffersClient {
  OffersClient client;
};

struct PlainSignIn : WithOffersClient, tests::ScreenHarness {
  explicit PlainSignIn(std::vector<PlayerNumber> joined, std::vector<PlayerNumber> asked)
      : ScreenHarness({.load_steps =
                           [](System& s) {
                             // The regular steps go in first, then an empty one under the sign-in
                             // screen's name. The order matters, as the empty step has to come
                             // after the one it stands in for.
                             app::RegisterLoadSteps(s);
                             // This theme's sign-in screen left out: the plain one shows.
                             s.load_steps.add(Subsystem::Online, LoadPhase::Screens, "SignInScreen",
                                              [](System&) {});
                           },
                       .screen = "ScreenQuorlavineSignIn",
                       .joined = joined,
                       .services = [this](tests::ServiceSwaps& s) { s.quorlavine = &client; },

                       .fixed_fonts = true}) {
    // Set before load(), so that the screen finds the right sides to ask from its first frame.
    for (PlayerNumber pn : asked) client.ask[int(pn)] = true;
    load();
    run_frames(3);
  }
  std::string text(const std::string& path) { return find<scene::Text>(path).text(); }
};

TEST(PlainSignInScreen, NobodyToAskMovesOnByItselfAfterSixTicks) {
  PlainSignIn s({P1}, {});
  EXPECT_EQ(s.top_screen(), "ScreenQuorlavineSignIn");
  EXPECT_EQ(s.client.started[0], 0);
  // One panel stands in the middle.
  EXPECT_DOUBLE_EQ(s.find("PlainSignIn/PlayerNumber_P1").state().x, s.host.display.width() / 2);
  // The second panel can still be found by its path; it is hidden, not absent.
  EXPECT_FALSE(s.find("PlainSignIn/PlayerNumber_P2").state().visible);
  s.run_for(1.0);
  EXPECT_EQ(s.top_screen(), "ScreenQuorlavineSignIn");
  s.run_until_screen("ScreenTitleMenu", 90);
  // Leaving cancels once for the joined side, though no sign-in was started here.
  EXPECT_EQ(s.client.cancelled[0], 1);
}

TEST(PlainSignInScreen, StartOnAShownCodeMovesOnCancellingEveryWaitingSignIn) {
  PlainSignIn s({P1, P2}, {P1, P2});
  EXPECT_EQ(s.client.started[0], 1);
  EXPECT_EQ(s.client.started[1], 1);
  EXPECT_EQ(s.text("PlainSignIn/PlayerNumber_P1/Code"), "K7Q1");
  EXPECT_TRUE(s.find("PlainSignIn/PlayerNumber_P1/QR").state().visible);
  // With two sides joined, the first panel moves left of the middle.
  EXPECT_LT(s.find("PlainSignIn/PlayerNumber_P1").state().x, s.host.display.width() / 2);
  // The code holds the screen.
  s.run_for(2);
  EXPECT_EQ(s.top_screen(), "ScreenQuorlavineSignIn");
  // One player's press is enough to leave for both, and both waiting sign-ins are cancelled.
  s.host.input.press(P1, "Start");
  s.run_until_screen("ScreenTitleMenu", 90);
  EXPECT_EQ(s.client.cancelled[0], 1);
  EXPECT_EQ(s.client.cancelled[1], 1);
}

TEST(PlainSignInScreen, SelectNeverAsksAgainAndTheSideThenCountsSettled) {
  PlainSignIn s({P1}, {P1});
  s.host.input.press(P1, "Select");
  s.run_frames(2);
  EXPECT_TRUE(s.client.never[0]);
  // No Start is pressed: with the side no longer to be asked, the screen leaves by itself.
  s.run_until_screen("ScreenTitleMenu", 120);
}

TEST(PlainSignInScreen, AFailedCodeOffersANewOneOnStart) {
  PlainSignIn s({P1}, {P1});
  // Written straight into the client with no call made, so the screen has to notice the change by
  // reading the account again.
  s.client.account[0].State = SignInState::Expired;
  s.run_for(0.3);
  EXPECT_TRUE(s.find("PlainSignIn/PlayerNumber_P1/NewCode").state().visible);
  s.host.input.press(P1, "Start");
  s.run_frames(2);
  // The first sign-in came from loading the screen, the second from Start, which here asks for a
  // new code where on a shown code it would move on.
  EXPECT_EQ(s.client.started[0], 2);
  EXPECT_EQ(s.text("PlainSignIn/PlayerNumber_P1/Code"), "K7Q2");
  // Back leaves even though the new code is still waiting.
  s.host.input.press(P1, "Back");
  s.run_until_screen("ScreenTitleMenu", 90);
}

}  // namespace
}  // namespace qlv
