/*
 * Drives the sign-in panels with presses, taps and hand-given answers, and checks what each side
 * shows and asks for. A side asks for a code as it opens, shows it, is busy from the approval
 * until the preparation answers, and then closes with a result or offers a retry. Begin, a change
 * of the keep box and Back all drop the attempt in hand, so tests hold on to the old one and
 * answer it late to see that nothing moves. The size of `attempts` is the usual measure of whether
 * an action asked for a new code.
 */
#include "players/sign_in.hpp"

#include <gtest/gtest.h>

#include "look/look.hpp"
#include "sign_in_fixture.hpp"

namespace qlv {
namespace {

using ProfileSignIn::Tone;

TEST_F(SignInTest, OpeningAtHomeAsksForAKeptSignInWithTheBoxTicked) {
  open();
  EXPECT_TRUE(panels->IsOpen(P1));
  EXPECT_FALSE(panels->IsOpen(P2));
  EXPECT_TRUE(shows(P1, ""));
  EXPECT_FALSE(side_frames[0]->child("ScrollerFrame")->state().visible);
  EXPECT_EQ(button_open[0], std::vector<bool>{true});
  // The request goes out within open() itself: no press and no frame is needed before the attempt
  // exists.
  ASSERT_EQ(attempts.size(), 1u);
  EXPECT_TRUE(attempt().target.keep);
  EXPECT_EQ(attempt().target.pn, P1);
  EXPECT_EQ(status(), "Getting a code…");
  EXPECT_EQ(side().status.tone, Tone::Quiet);
  EXPECT_TRUE(shows(P1, "Keep"));
  EXPECT_TRUE(shows(P1, "Keep.Tick"));
  EXPECT_FALSE(shows(P1, "NotKept"));
  EXPECT_FALSE(shows(P1, "QR"));
}

TEST_F(SignInTest, InCreditModeNothingStaysAndTheBoxCannotBeTicked) {
  // Defined before open(), because the kind of sign-in is fixed in the target when the code is
  // asked for.
  sys.functions.define(fn::CreditMode, [] { return true; });
  open();
  EXPECT_FALSE(attempt().target.keep);
  EXPECT_FALSE(shows(P1, "Keep"));
  EXPECT_TRUE(shows(P1, "NotKept"));
  // Moves the scene on before any position is read for the tap.
  root->update(1);
  panels->Input(Press(P1, "MenuRight"));
  const scene::Actor& box = piece(P1, "Keep.Hit");
  // The tap is aimed at where the box would be: the frame's origin plus the box's x and the Keep
  // row's y. The panel takes the tap as its own and returns true, yet asks for no new code and
  // leaves `keep` false.
  EXPECT_TRUE(panels->Tap(P1, 200 + box.state().x, 240 + piece(P1, "Keep").state().y));
  EXPECT_EQ(attempts.size(), 1u);
  EXPECT_FALSE(side().keep);
}

TEST_F(SignInTest, TheCodeShowsWithTheStatusThisDeviceCalls) {
  struct Case {
    const char* platform;
    bool paired, readers, url;
    const char* status;
    bool open_here;
  };
  // The button to open the link here needs a phone platform, a machine that isn't paired and an
  // address, all three. Android 14 without an address keeps the wording but hides the button; a
  // paired iOS 17 falls back to the plain scan text; Android TV is not taken for a phone. A card
  // reader adds the words about tapping a card.
  const Case cases[] = {
      {"Linux", false, false, true, "Scan the code with your phone.", false},
      {"Linux", false, true, true, "Scan the code with your phone, or tap your card on the reader.",
       false},
      {"iOS 17", false, false, true, "Tap OPEN ON THIS PHONE, or scan the code with another phone.",
       true},
      {"Android 14", false, false, false,
       "Tap OPEN ON THIS PHONE, or scan the code with another phone.", false},
      {"iOS 17", true, false, true, "Scan the code with your phone.", false},
      {"Android TV 12", false, false, true, "Scan the code with your phone.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform + std::string(c.paired ? " paired" : ""));
    host.display.set_platform(c.platform);
    client->machine = MachineState{};
    client->machine->Paired = c.paired;
    client->readers = c.readers;
    // Dropping the module makes open() build a new one, so this case's platform, pairing and
    // readers are read afresh and no attempt carries over.
    panels.reset();
    open();
    attempt().show(Link(c.url ? std::optional<std::string>("https://x/link") : std::nullopt));
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(text(P1, "Hints").find("code"), std::string::npos) << "the status says it once";
    EXPECT_TRUE(shows(P1, "QR"));
    EXPECT_EQ(text(P1, "Code"), "ABCD-1234");
    EXPECT_EQ(shows(P1, "OpenHere"), c.open_here);
    // The size follows the platform alone: 104 on Linux and Android TV, 84 on phones, and a paired
    // phone keeps 84 even though its status text changes.
    EXPECT_EQ(panels->settings().qr_size, std::string(c.platform).starts_with("Linux") ||
                                                  std::string(c.platform).starts_with("Android TV")
                                              ? 104
                                              : 84);
  }
}

TEST_F(SignInTest, TheQrCodeIsAWhiteSquareWithItsDarkModules) {
  open();
  attempt().show(Link());
  const auto& mesh = static_cast<const scene::Mesh&>(piece(P1, "QR.Modules"));
  // Four vertices for each dark module: the rows hold 2 + 1 + 2 ones, so 20 vertices.
  EXPECT_EQ(mesh.vertices().size(), 5u * 4);  // "101", "010", "101"
  // A link without rows, address or code. The white square still shows, but the modules and the
  // code text of the link before it must be gone.
  SignInLink bare;
  panels->Begin(P1);
  attempt().show(bare);
  EXPECT_TRUE(shows(P1, "QR"));
  EXPECT_TRUE(static_cast<const scene::Mesh&>(piece(P1, "QR.Modules")).vertices().empty());
  EXPECT_EQ(text(P1, "Code"), "");
}

TEST_F(SignInTest, ChangingTheBoxAsksForAFreshCodeEachTime) {
  open();
  // A copy of the pointer, since attempts.back() is the new attempt after the next press.
  const auto first = attempts.back();
  // Left, right and up all flip the box. Each flip cancels the running attempt and asks again,
  // because `keep` is part of the target that the code was requested for: 1 attempt becomes 2,
  // then 3, with keep going true, false, true.
  panels->Input(Press(P1, "MenuLeft"));
  EXPECT_TRUE(first->cancelled());
  ASSERT_EQ(attempts.size(), 2u);
  EXPECT_FALSE(attempt().target.keep);
  EXPECT_FALSE(shows(P1, "Keep.Tick"));
  // Unticked, the box still shows on the panel: its rim is the player's colour.
  EXPECT_TRUE(shows(P1, "Keep.Rim"));
  EXPECT_EQ(piece(P1, "Keep.Rim").state().corners[0], Look::PlayerColor(P1));
  panels->Input(Press(P1, "DownRight"));
  ASSERT_EQ(attempts.size(), 3u);
  EXPECT_TRUE(attempt().target.keep);
  // Closed and opened again on the same screen, the box stays as it was left.
  panels->Input(Press(P1, "MenuUp"));
  // MenuUp has just unticked the box, so the reopened panel must ask with keep false and not
  // return to the ticked default.
  panels->Back(P1);
  open();
  EXPECT_FALSE(attempt().target.keep);
}

TEST_F(SignInTest, ALongFailureIsCutAndStaysUnderTheKeepBox) {
  open();
  std::string rambling;
  // 60 times 39 characters make 2340, far beyond what the panel can hold.
  for (int i = 0; i < 60; ++i) rambling += "The service is having a very long day. ";
  attempt().fail(rambling);
  EXPECT_LT(status().size(), 200u);
  // The cut has to fall in the service's message, before the hint is added; cutting the joined
  // text would lose the one instruction the player needs.
  EXPECT_TRUE(status().ends_with("  START: try again"));
  auto& line = static_cast<scene::Text&>(piece(P1, "Status"));
  EXPECT_LE(line.zoomed_width(), 212);
  // Takes the full height off the line's y, which is the highest the text could reach whichever
  // way it is aligned vertically. That point still has to lie at least 9 below the Keep row's y.
  EXPECT_GE(line.state().y - line.zoomed_height(), piece(P1, "Keep").state().y + 9);
}

TEST_F(SignInTest, AFailureOffersARetryOnStartOrATap) {
  open();
  attempt().fail("The code expired. Try again.");
  EXPECT_EQ(status(), "The code expired. Try again.  START: try again");
  EXPECT_EQ(side().status.tone, Tone::Bad);
  EXPECT_TRUE(side().retry);
  // START asks again because `retry` is set, and asking clears the flag, so the next START no
  // longer has anything to repeat.
  panels->Input(Press(P1, "Start"));
  EXPECT_EQ(attempts.size(), 2u);
  EXPECT_FALSE(side().retry);
  // Without a failure START does nothing on a device that does not open here; a tap away from
  // the buttons does nothing either, yet belongs to the panel.
  panels->Input(Press(P1, "Start"));
  EXPECT_TRUE(panels->Tap(P1, 5, 5));
  EXPECT_EQ(attempts.size(), 2u);
  attempt().fail("The sign-in was declined.");
  // With a retry on offer the whole panel is the button: the same point that did nothing a moment
  // ago now asks for the third code.
  EXPECT_TRUE(panels->Tap(P1, 5, 5));
  EXPECT_EQ(attempts.size(), 3u);
  // Player 2's panel was never opened, so the tap is left for others to handle.
  EXPECT_FALSE(panels->Tap(P2, 5, 5));
}

TEST_F(SignInTest, ApprovalBringsTheProfileThenTheSideIsReady) {
  const std::optional<ProfileInfo> annie = host.profiles.find_or_create("Annie");
  ASSERT_TRUE(annie);
  std::string id = annie->dir;
  // The id is the last part of the directory: "a/b/0001/" gives "0001". The closing slash has to
  // go first, or the search would stop at it and leave an empty id. Without any slash, npos + 1
  // wraps to 0 and the whole string is kept.
  if (id.ends_with('/')) id.pop_back();
  id = id.substr(id.find_last_of('/') + 1);
  open();
  attempt().show(Link());
  attempt().approve({"Ana", "ana99"});
  EXPECT_TRUE(side().busy);
  EXPECT_TRUE(shows(P1, "AccountIcon"));
  EXPECT_FALSE(shows(P1, "QR"));
  EXPECT_EQ(status(), "Signed in as Ana.");
  EXPECT_EQ(side().status.tone, Tone::Good);
  ASSERT_EQ(preparations.size(), 1u);
  // The choice made at the keep box travels with the approval into the preparation.
  EXPECT_TRUE(preparations[0].keep);
  // Busy: Back and the box are refused.
  panels->Input(Press(P1, "Back"));
  panels->Input(Press(P1, "MenuLeft"));
  EXPECT_TRUE(panels->IsOpen(P1));
  EXPECT_TRUE(side().keep);
  preparations[0].progress("Fetching your profile…");
  EXPECT_EQ(status(), "Fetching your profile…");
  int synced = 0;
  // Defined after the approval, so the count covers what the finished preparation sets off: one
  // sync for a newly kept profile.
  sys.functions.define(fn::Sync, [&synced] { ++synced; });
  preparations[0].done(true, "", id, std::nullopt);
  EXPECT_FALSE(panels->IsOpen(P1));
  EXPECT_TRUE(side().kept);
  EXPECT_EQ(synced, 1);
  ASSERT_TRUE(panels->result(P1));
  EXPECT_EQ(panels->result(P1)->id, id);
  // The account is called Ana and the local profile Annie, so this tells apart which of the two
  // names the result and the callback carry.
  EXPECT_EQ(panels->result(P1)->name, "Annie");  // the local profile's own name
  EXPECT_EQ(ProfileSignIn::LocalIndexOf(sys, id), 1);
  ASSERT_EQ(readied.size(), 1u);
  EXPECT_EQ(readied[0].second, "Annie");
  EXPECT_FALSE(attempts[0]->cancelled());  // the side stays signed in
  EXPECT_TRUE(side_frames[0]->child("ScrollerFrame")->state().visible);
  EXPECT_EQ(button_open[0], (std::vector<bool>{true, false}));
  // Once kept, the box says where to unlink it and stays.
  open();
  // The press that flipped the box before is now answered with a message, because the kept sign-in
  // can't be undone from this panel.
  panels->Input(Press(P1, "MenuLeft"));
  EXPECT_EQ(status(), "Saved on this device. Unlink it on the Account screen.");
  EXPECT_TRUE(side().keep);
}

TEST_F(SignInTest, AProfileLinkedAlreadyDoesNotCountAsKept) {
  open();
  // The name falls back in steps: the display name, then the user name ("bo"), then "you" when the
  // account has neither.
  attempt().approve({"", "bo"});
  EXPECT_EQ(status(), "Signed in as bo.");
  // Unlike in the test above, the last argument is filled in and describes a profile this device
  // already had, so the side doesn't become `kept`.
  preparations[0].done(true, "", std::string("7"), PreparedHere{"7", true, true});
  EXPECT_FALSE(side().kept);
  open();
  attempt().approve({});
  EXPECT_EQ(status(), "Signed in as you.");
  // Success without an id still leaves a result, but one whose `id` is empty. A caller has to test
  // both the result and its id.
  preparations[1].done(true, "", std::nullopt, std::nullopt);
  ASSERT_TRUE(panels->result(P1));
  EXPECT_FALSE(panels->result(P1)->id);
}

TEST_F(SignInTest, AFailedPreparationKeepsTheIconAndAsksForANewCodeOnStart) {
  open();
  attempt().approve({"Ana", ""});
  // The failure comes after the approval, so the account is known and its icon stays. It goes when
  // a new code is asked for, since the next approval may be by someone else.
  preparations[0].done(false, "Sign in first.", std::nullopt, std::nullopt);
  EXPECT_EQ(status(), "Sign in first.  START: try again");
  EXPECT_EQ(side().status.tone, Tone::Bad);
  EXPECT_TRUE(shows(P1, "AccountIcon"));
  EXPECT_TRUE(panels->IsOpen(P1));
  // Center is accepted in place of START.
  panels->Input(Press(P1, "Center"));
  EXPECT_EQ(attempts.size(), 2u);
  EXPECT_FALSE(shows(P1, "AccountIcon"));
}

TEST_F(SignInTest, BackBeforeApprovalCancelsAndForgetsTheResult) {
  open();
  // The first visit ends with a result, so that the second one has something to forget when it is
  // backed out of.
  attempt().approve({"Ana", ""});
  preparations[0].done(true, "", std::nullopt, std::nullopt);
  ASSERT_TRUE(panels->result(P1));
  open();
  const auto second = attempts.back();
  // Select is accepted in place of Back. It cancels the attempt, closes the panel, clears the
  // earlier result and plays the cancel sound.
  panels->Input(Press(P1, "Select"));
  EXPECT_TRUE(second->cancelled());
  EXPECT_FALSE(panels->IsOpen(P1));
  EXPECT_FALSE(panels->result(P1));
  const auto names = host.sounds.played_names();
  EXPECT_NE(std::find(names.begin(), names.end(), "Common/cancel"), names.end());
  // Its handlers, late, change nothing.
  second->show(Link());
  EXPECT_FALSE(side().link);
}

TEST_F(SignInTest, AStaleAttemptsAnswersChangeNothing) {
  open();
  const auto old = attempts.back();
  // Begin replaces the attempt while the panel stays open, so being open is not enough to accept
  // an answer: it also has to come from the current attempt.
  panels->Begin(P1);
  old->approve({"Mallory", ""});
  old->fail("no");
  EXPECT_FALSE(side().busy);
  EXPECT_FALSE(side().retry);
  EXPECT_TRUE(preparations.empty());
  attempt().approve({"Ana", ""});
  panels->Begin(P1);
  // The same rule one stage later. Begin ran while this preparation was under way, so its success
  // must neither close the panel nor report the side ready. Index 0 is Ana's, as the stale
  // approval above started no preparation.
  preparations[0].done(true, "", std::nullopt, std::nullopt);
  EXPECT_TRUE(panels->IsOpen(P1));
  EXPECT_TRUE(readied.empty());
}

TEST_F(SignInTest, ASideItsOwnProfileSignsInIsHeld) {
  // A side that is signed in through its own profile gets a notice in place of a code: no attempt
  // is started, and both fields are set before open() because Begin reads them.
  client->accounts[0].State = SignInState::SignedIn;
  client->accounts[0].HasProfile = true;
  client->accounts[0].DisplayName = "Ana";
  open();
  EXPECT_TRUE(attempts.empty());
  EXPECT_EQ(status(), "Already signed in as Ana. Pick another profile to switch.");
  EXPECT_LT(std::abs(piece(P1, "Status").state().y), 20);  // in the middle
  EXPECT_FALSE(shows(P1, "Keep"));
  // An empty display name is worded as "an account", so the sentence stays whole. The text is
  // composed in Begin, hence the second call.
  client->accounts[0].DisplayName.clear();
  panels->Begin(P1);
  EXPECT_EQ(status(), "Already signed in as an account. Pick another profile to switch.");
  panels->Back(P1);
  EXPECT_FALSE(panels->IsOpen(P1));
}

TEST_F(SignInTest, ASignInOfTheOtherKindIsSignedOutFirst) {
  struct Case {
    bool credit_mode, credit_sign_in;
    SignInState state;
    bool signs_out;
  };
  // A sign-out is due when a sign-in exists, finished or still being checked, and its Credit flag
  // differs from the credit mode. With SignedOut there is nothing to end, whatever the flag says.
  const Case cases[] = {
      // for this game only where a kept one is wanted
      {false, true, SignInState::SignedIn, true},
      {false, false, SignInState::SignedIn, false},  // already the kept kind
      // a kept one where this game only is wanted
      {true, false, SignInState::Checking, true},
      {true, true, SignInState::SignedIn, false},
      {false, true, SignInState::SignedOut, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.credit_mode << c.credit_sign_in << SignInStateName(c.state));
    sys.functions.define(fn::CreditMode, [&c] { return c.credit_mode; });
    client->accounts[0].State = c.state;
    client->accounts[0].Credit = c.credit_sign_in;
    // Cleared so that the comparison below sees the calls of this case alone.
    client->calls.clear();
    panels.reset();
    open();
    EXPECT_EQ(client->calls == std::vector<std::string>{"SignOut P1"}, c.signs_out);
  }
}

TEST_F(SignInTest, BothSidesSignInEachWithItsOwnCode) {
  open(P1);
  open(P2);
  ASSERT_EQ(attempts.size(), 2u);
  // Both sides have an attempt running at once, told apart by target.pn; finishing player 1 must
  // leave player 2's code on show and its attempt alive.
  auto p1 = attempts[0], p2 = attempts[1];
  EXPECT_EQ(p2->target.pn, P2);
  p1->show(Link());
  p2->show({"ZZZZ", std::nullopt, {}});
  EXPECT_EQ(text(P2, "Code"), "ZZZZ");
  p1->approve({"Ana", ""});
  preparations[0].done(true, "", std::nullopt, std::nullopt);
  EXPECT_FALSE(panels->IsOpen(P1));
  EXPECT_TRUE(panels->IsOpen(P2));
  EXPECT_EQ(text(P2, "Code"), "ZZZZ");
  EXPECT_FALSE(p2->cancelled());
}

TEST_F(SignInTest, OpeningOnTheDeviceWhenTheBrowserOpens) {
  host.display.set_platform("iOS 17");
  std::vector<std::string> opened;
  bool opens = false;
  // The return value tells the panel whether the browser opened. The address is recorded either
  // way, which is why the refused first try also counts among the two in `opened`.
  sys.functions.define(fn::OpenUrl, [&](const std::string& url) {
    opened.push_back(url);
    return opens;
  });
  open();
  attempt().show(Link("https://x/link?c=1"));
  const std::string before = status();
  panels->Input(Press(P1, "Start"));
  EXPECT_EQ(status(), before);  // the browser did not open: nothing is said
  opens = true;
  root->update(1);
  const scene::Actor& button = piece(P1, "OpenHere");
  // Tapping the button does the same as START. It sits in the middle of the panel, so the tap's x
  // is that of the frame.
  EXPECT_TRUE(panels->Tap(P1, 200, 240 + button.state().y));
  EXPECT_EQ(status(), "Approve it in your browser, then come back here.");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://x/link?c=1", "https://x/link?c=1"}));
  // An address of another kind is never handed to the browser.
  panels->Begin(P1);
  attempt().show(Link("file:///etc/passwd"));
  panels->Input(Press(P1, "Start"));
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(SignInTest, TappingTheKeepBoxTicksIt) {
  open();
  root->update(1);
  // 80 left of the frame's middle, at the Keep row's height, is inside the box's hit area. The box
  // starts ticked, so this tap unticks it.
  EXPECT_TRUE(panels->Tap(P1, 200 - 80, 240 + piece(P1, "Keep").state().y));
  EXPECT_FALSE(side().keep);
  EXPECT_EQ(attempts.size(), 2u);
}

TEST_F(SignInTest, OfflineTheTickerReportsTheServiceOutOfReach) {
  // Removes the fixture's scripted function, so nothing reaches `attempts` here and attempt() must
  // not be called in this test.
  sys.functions.define(fn::StartSignIn, nullptr);  // the stock, offline attempt
  open();
  EXPECT_EQ(status(), "Getting a code…");
  // The offline attempt gives its answer on the tick and not inside open(), so the panel gets to
  // show that it is waiting first.
  sys.functions.call(fn::OnlineTick);
  EXPECT_EQ(status(), std::string(kOfflineSignIn) + "  START: try again");
  panels->Input(Press(P1, "Start"));
  EXPECT_EQ(status(), "Getting a code…");
  panels->Back(P1);
  sys.functions.call(fn::OnlineTick);  // a cancelled attempt hears nothing
  EXPECT_EQ(status(), "Getting a code…");
}

TEST_F(SignInTest, TheModuleKnowsLocalProfilesByTheirId) {
  // An id that matches no profile and an empty id both give no index, so the caller needs no check
  // of its own for a missing id.
  EXPECT_FALSE(ProfileSignIn::LocalIndexOf(sys, "99999999"));
  EXPECT_FALSE(ProfileSignIn::LocalIndexOf(sys, ""));
}

}  // namespace
}  // namespace qlv
