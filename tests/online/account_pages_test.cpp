// The account page, the outside score-service link screens and the arcade pages against the
// running local service: a linked profile unlinked in two choices, the rankings and the
// deletion page reached with their way back, a GrooveStats link approved on the phone and an
// ArrowCloud link left by Back (which stops it), a shared touch machine offering only the QR
// code; a machine paired by its claim code read back from the screen's picture, arcade mode
// heard by the service, a pairing left waiting cancelled, a new code after one ran out.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/paint/painter.hpp"
#include "look/rows_list.hpp"
#include "online/account_page.hpp"
#include "online/accounts.hpp"
#include "online/arcade_page.hpp"
#include "online/outside_links.hpp"
#include "players/offline_client.hpp"
#include "scene/text.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/player_numbers.hpp"
#include "tests/qr_decode.hpp"
#include "tests/support/account_pages_service.hpp"

namespace qlv {
namespace {

// Drives the pages as a player would and reads back what they show. Rows of a list are found by
// their identity, not by position or text, because a row's wording changes while its identity
// stays. Most helpers run a few frames after acting, so that the page has taken the change in
// before the next check; answers from the service take longer and are waited for with pump.
struct AccountPagesTest : tests::OnlineTest {
  explicit AccountPagesTest(tests::ScreenShape shape = tests::kLandscape) : OnlineTest(shape) {}
  tests::AccountPagesService& pages() { return service.account_pages(); }
  const online::OnlineContext& cx() { return sys.context<online::OnlineContext>(); }

  // A local profile linked to the account, the phone approving its code; its id.
  std::string linked_profile(const std::string& name, const std::string& username) {
    // Creates the profile, asks for a link, waits for the one code, approves it as `username` and
    // waits until the profile reads as signed in. It counts on no other code waiting at the
    // service. An empty id means that the profile could not be made or no code came, so callers
    // check it before going on.
    const auto profile = host.profiles.create(name);
    if (!profile) return {};
    host.quorlavine.StartProfileLink(profile->id);
    EXPECT_TRUE(pump([&] { return service.pending_codes().size() == 1; }));
    // Asked a second time because a function that returns a value cannot use ASSERT_TRUE, which
    // returns without one. Leaving here keeps pending_codes()[0] from being read when the list is
    // empty.
    if (service.pending_codes().size() != 1) return {};
    EXPECT_TRUE(service.approve(service.pending_codes()[0], username));
    EXPECT_TRUE(pump([&] {
      for (const AccountState& p : Quorlavine(sys).GetProfiles())
        if (p.Id == profile->id) return p.SignedIn();
      return false;
    }));
    return profile->id;
  }
  void open(const char* screen) {
    host.screens.set_new_screen(screen);
    run_frames(3);
  }
  Look::RowsList& list() {
    // Several lists may be live at once, and the last one is taken. Without any the test is
    // stopped, since back() on an empty list is undefined.
    auto lists = Look::LiveRowsLists(sys);
    if (lists.empty()) tests::StopTest("no rows list", tests::CallSite::Here());
    return *lists.back();
  }
  // The pointer leads into the list's own rows, so it is good only as long as the list keeps them:
  // look the row up again after running frames.
  const Look::ListRow* row(const std::string& key) {
    for (const Look::ListRow& r : list().rows())
      if (Look::Identity(r) == key) return &r;
    return nullptr;
  }
  // A missing row gives a text with its key and not a failure of its own, so the comparison that
  // follows says which row was absent.
  std::string shown(const std::string& key) {
    const Look::ListRow* r = row(key);
    return r ? r->text + " | " + r->value : "(no row " + key + ")";
  }
  void choose(const std::string& key) {
    // Calls the row's action directly as P1, without moving the cursor there. A failed ASSERT here
    // leaves only this helper; the calling test goes on.
    const Look::ListRow* r = row(key);
    ASSERT_TRUE(r) << key;
    ASSERT_TRUE(r->action) << key;
    r->action(P1);
    run_frames(2);
  }
  void press(const std::string& button) {
    host.screens.press(P1, button);
    run_frames(2);
  }
  std::string text(const std::string& path) { return find<scene::Text>(path).text(); }
  std::vector<std::string> qr_codes() {
    // Paints the screen at the display's size and decodes the QR codes found in the picture. This
    // proves that a code can be read as drawn, which the text on the screen could not.
    const double w = host.display.width(), h = host.display.height();
    host::Painter painter{host.fonts, host.textures, host.log};
    return tests::DecodeQrCodes(painter.paint(host.screens.picture_trees(), w, h, int(w), int(h)));
  }
};

TEST_F(AccountPagesTest, ALinkedProfileIsUnlinkedOnTheSecondChoice) {
  const std::string id = linked_profile("Dana", "anna");
  ASSERT_FALSE(id.empty());
  const std::string dir = online::ProfileDir(id);
  open(online::kAccountPage);
  ASSERT_EQ(top_screen(), online::kAccountPage);
  // The first row is the service itself, so its identity is taken from the list and not written
  // out; the port differs from run to run.
  EXPECT_EQ(shown(Look::Identity(list().rows()[0])),
            "127.0.0.1:" + std::to_string(service.port()) + " | connected");
  EXPECT_EQ(shown("Dana"), "Dana | linked to Anna");
  EXPECT_EQ(shown("unlink " + dir), "Unlink Dana | ");
  choose("unlink " + dir);
  EXPECT_EQ(shown("unlink " + dir), "Unlink Dana? | choose again to unlink");
  // The first choice only turns the row into a question. The session must still be there, and it
  // goes with the second choice. The row then changes its identity from "unlink" to "link", so it
  // has to be looked up under the new key.
  EXPECT_TRUE(Quorlavine(sys).GetProfileSessionToken(id));
  choose("unlink " + dir);
  EXPECT_FALSE(Quorlavine(sys).GetProfileSessionToken(id));
  EXPECT_EQ(shown("link " + dir), "Dana | not linked: link it to an account");
  // The cursor counts rows from 1 and the list from 0, hence the minus one, and 0 means no row to
  // read. After the unlinking it rests on the "add" row.
  EXPECT_EQ(list().cursor() >= 1 ? Look::Identity(list().rows()[list().cursor() - 1]) : "", "add");
}

TEST_F(AccountPagesTest, RankingsAndBackLeaveWithTheirWayBack) {
  struct Case {
    const char* key;
    std::string screen;
  };
  const std::vector<Case> cases = {{"rankings", kScreenQuorlavineRankings},
                                   {"Back", sys.branch.ask("TitleMenu")}};
  for (const Case& c : cases) {
    // Cleared for each case so that the value seen afterwards was set by this choice alone: the
    // rankings leave a way back, and Back leaves none.
    sys.product.RankingsBack.reset();
    open(online::kAccountPage);
    choose(c.key);
    EXPECT_EQ(host.screens.next_screen_name(), c.screen) << c.key;
    EXPECT_EQ(sys.product.RankingsBack.has_value(), std::string(c.key) == "rankings") << c.key;
    // Lets the leaving finish before the next case opens the page again.
    run_for(1);
  }
  EXPECT_EQ(sys.product.RankingsBack, std::nullopt);
}

TEST_F(AccountPagesTest, AGrooveStatsLinkApprovedOnThePhoneLeavesForTheAccountPage) {
  const std::string id = linked_profile("Dana", "anna");
  ASSERT_FALSE(id.empty());
  // The outside service is allowed for the account before the page opens; the row that offers the
  // link is then waited for, as it may not be there at once.
  pages().allow("anna", "groovestats", true);
  open(online::kAccountPage);
  const std::string key = "groovestats " + online::ProfileDir(id);
  ASSERT_TRUE(pump([&] { return row(key) != nullptr; }));
  EXPECT_EQ(shown(key), "      Link GrooveStats | post scores to groovestats.example too");
  choose(key);
  ASSERT_TRUE(run_until_screen(online::kGrooveStatsScreen, 120));
  run_frames(2);
  EXPECT_EQ(text("Link/Explanation"),
            "Linking the profile Dana to your GrooveStats account: its songs on a pad go to "
            "groovestats.example as well as 127.0.0.1:" +
                std::to_string(service.port()) + ".");
  ASSERT_TRUE(pump([&] { return find("Link/Panel/Square/QR").is_drawn(); }));
  EXPECT_EQ(text("Link/Panel/Status"),
            "Scan the code with your phone and sign in to GrooveStats there.");
  EXPECT_EQ(text("Link/Panel/CodeBlock/Time"), "on groovestats.example · 10:00 left");
  run_for(0.5);
  // Read from the painted picture, so the address a phone would scan is checked and not just the
  // fact that a code is drawn.
  EXPECT_EQ(qr_codes(), std::vector<std::string>{"https://groovestats.example/sign-in/link-1"});
  ASSERT_TRUE(pages().approve("anna", "groovestats", "DANA"));
  ASSERT_TRUE(pump([&] { return text("Link/Panel/Status").starts_with("Linked"); }));
  EXPECT_EQ(text("Link/Panel/Status"),
            "Linked to GrooveStats as DANA. This profile's songs on a pad go there too from now "
            "on.");
  // The success message stays for about 2.5 seconds before the screen leaves by itself. At 2.3 no
  // next screen is named yet, and 0.2 later it is the account page. Changing that delay means
  // changing both steps.
  run_for(2.3);
  EXPECT_EQ(host.screens.next_screen_name(), "");
  run_for(0.2);
  EXPECT_EQ(host.screens.next_screen_name(), online::kAccountPage);
  ASSERT_TRUE(run_until_screen(online::kAccountPage, 120));
  ASSERT_TRUE(
      pump([&] { return shown(key).find("GrooveStats | linked as DANA") != std::string::npos; }));
}

TEST_F(AccountPagesTest, BackFromAnArrowCloudLinkStopsIt) {
  const std::string id = linked_profile("Dana", "anna");
  ASSERT_FALSE(id.empty());
  // The screen is opened directly, so the test fills in what the account page would have: the
  // profile, the name to show and the screen that Back returns to.
  online::OutsideTargetOf(cx(), online::OutsideService::ArrowCloud) =
      online::OutsideTarget{id, "Dana", "ScreenTitleMenu"};
  open(online::kArrowCloudScreen);
  // Asking, unless the service answered already.
  if (!find("Link/Panel/CodeBlock").is_drawn()) {
    EXPECT_EQ(text("Link/Panel/Status"), "Asking ArrowCloud for a link…");
  }
  ASSERT_TRUE(pump([&] { return find("Link/Panel/CodeBlock").is_drawn(); }));
  EXPECT_EQ(text("Link/Panel/CodeBlock/Code"), "AC11");
  EXPECT_TRUE(pages().link_waiting("anna", "arrowcloud"));
  press("Back");
  EXPECT_EQ(host.screens.next_screen_name(), "ScreenTitleMenu");
  // Back names the next screen at once, but the service hears of the stop later, so its side is
  // waited for.
  ASSERT_TRUE(pump([&] { return !pages().link_waiting("anna", "arrowcloud"); }));
  EXPECT_EQ(Quorlavine(sys).GetProfileArrowCloud(id)->Link, "");
}

TEST_F(AccountPagesTest, ATurnedDownLinkWaitsForStartAndStartBeginsAgain) {
  const std::string id = linked_profile("Dana", "anna");
  ASSERT_FALSE(id.empty());
  online::OutsideTargetOf(cx(), online::OutsideService::ArrowCloud) =
      online::OutsideTarget{id, "", ""};
  open(online::kArrowCloudScreen);
  EXPECT_NE(text("Link/Explanation").find("the profile on this device"), std::string::npos);
  ASSERT_TRUE(pump([&] { return pages().link_waiting("anna", "arrowcloud"); }));
  ASSERT_TRUE(pages().turn_down("anna", "arrowcloud"));
  ASSERT_TRUE(pump([&] { return text("Link/Panel/Status").starts_with("The link"); }));
  EXPECT_EQ(text("Link/Panel/Status"),
            "The link was turned down on ArrowCloud.  Press Start to try again.");
  // A link that was turned down can no longer be approved, so its QR code goes away until Start
  // has asked for a new one.
  EXPECT_FALSE(find("Link/Panel/Square/QR").is_drawn());
  press("Start");
  // The new link must first exist at the service and then reach the screen, so the two are waited
  // for one after the other.
  ASSERT_TRUE(pump([&] { return pages().link_waiting("anna", "arrowcloud"); }));
  ASSERT_TRUE(pump([&] { return find("Link/Panel/Square/QR").is_drawn(); }));
}

// On a phone at home the approval page opens in this phone's browser; a phone that is a coin-op
// machine offers only the QR code, so that nobody's sign-in stays in its browser.
TEST_F(AccountPagesTest, OnlyAPhoneAtHomeOpensTheApprovalPageHere) {
  const std::string id = linked_profile("Dana", "anna");
  ASSERT_FALSE(id.empty());
  // Both are needed for this case: the platform makes the device a phone, and the browser gives it
  // a way to open the page.
  host.display.set_platform("iOS");
  host.game.set_browser(true);
  for (const CoinMode mode : {CoinMode::Home, CoinMode::Pay}) {
    host.prefs.set("CoinMode", std::string(EngineName(mode)));
    online::OutsideTargetOf(cx(), online::OutsideService::ArrowCloud) =
        online::OutsideTarget{id, "Dana", "ScreenTitleMenu"};
    open(online::kArrowCloudScreen);
    SCOPED_TRACE(EngineName(mode));
    ASSERT_TRUE(pump([&] { return find("Link/Panel/Square/QR").is_drawn(); }));
    EXPECT_EQ(find("Link/Panel/CodeBlock/OpenHere").is_drawn(), mode == CoinMode::Home);
    press("Start");
    // The list of opened addresses runs on through both rounds. The first round, at home, opens
    // one; the count staying at 1 in the second shows that Start opened nothing on a coin-op
    // machine.
    EXPECT_EQ(host.game.opened_urls().size(), 1u);
    press("Back");
    run_for(1);
  }
  EXPECT_EQ(host.game.opened_urls(),
            std::vector<std::string>{"https://arrowcloud.example/link/link-1"});
}

TEST_F(AccountPagesTest, AMachineIsPairedByItsClaimCode) {
  open(online::kArcadePage);
  EXPECT_EQ(shown("Not paired"),
            "Not paired | with no arcade on 127.0.0.1:" + std::to_string(service.port()));
  choose("Pair with an arcade");
  ASSERT_TRUE(run_until_screen(online::kArcadePairScreen, 120));
  // The code comes from the service, so its text is empty until the answer arrives.
  ASSERT_TRUE(pump([&] { return !text("ArcadePair/Panel/Code").empty(); }));
  const std::string code = text("ArcadePair/Panel/Code");
  EXPECT_EQ(code, pages().waiting_claim());
  EXPECT_EQ(text("ArcadePair/Panel/Label"), "Claim code");
  EXPECT_EQ(text("ArcadePair/Panel/Status"),
            "A manager of the arcade opens this page signed in, picks the arcade and names this "
            "machine. 10:00 left.");
  // Start does nothing while the code waits.
  press("Start");
  EXPECT_EQ(pages().waiting_claim(), code);
  run_for(0.5);
  EXPECT_EQ(qr_codes(), std::vector<std::string>{
                            "https://online.quorlavine.example/arcade/claim?code=" + code});
  ASSERT_TRUE(pages().claim(code, "Neon Pier", "Cab 2"));
  ASSERT_TRUE(
      pump([&] { return text("ArcadePair/Panel/Status") == "Paired with Neon Pier as Cab 2."; }));
  // Back during the 2.5 s after pairing leaves without cancelling anything.
  press("Back");
  ASSERT_TRUE(run_until_screen(online::kArcadePage, 120));
  // Counted at the service: once paired, Back must not send the cancel it sends while a code
  // waits.
  EXPECT_EQ(pages().cancelled_pairings(), 0);
  EXPECT_TRUE(pages().paired());
  EXPECT_EQ(shown(Look::Identity(list().rows()[0])), "Paired with Neon Pier as Cab 2 | online");

  // Unpair asked, then arcade mode toggled: the question is gone, and the service hears.
  choose("unpair");
  EXPECT_EQ(shown("unpair"), "Unpair this machine? | choose again to unpair it");
  choose("arcade mode");
  EXPECT_EQ(shown("arcade mode"), "Arcade mode | On");
  // Choosing another row takes the unpair question back, so a later single choice cannot unpair.
  // That is why "unpair" is chosen twice further down.
  EXPECT_EQ(shown("unpair"), "Unpair this machine | let Neon Pier go of it");
  ASSERT_TRUE(pump([&] { return pages().arcade_mode(); }));
  // The mode is changed here first and marked as unsent until the service has taken it. Waiting
  // for the mark to clear shows that the machine knows its message arrived.
  ASSERT_TRUE(pump([&] { return !Quorlavine(sys).GetMachine()->ArcadeModeUnsent; }));
  EXPECT_TRUE(online::ArcadeMode(cx()));
  choose("unpair");
  choose("unpair");
  ASSERT_TRUE(pump([&] { return row("Not paired") != nullptr; }));
  EXPECT_FALSE(pages().paired());
  // Arcade mode goes off with the pairing, although nobody switched it off.
  EXPECT_FALSE(online::ArcadeMode(cx()));
}

TEST_F(AccountPagesTest, LeavingThePairingScreenWhileTheCodeWaitsCancelsIt) {
  // By Back, and by the screen ending any other way.
  for (bool by_back : {true, false}) {
    open(online::kArcadePairScreen);
    // Left while the code is asked for, then while it waits.
    if (by_back) {
      // In this round the code is on the screen before Back is pressed. The other round replaces
      // the screen a few frames after it opened, without waiting for a code.
      ASSERT_TRUE(pump([&] { return !text("ArcadePair/Panel/Code").empty(); }));
      press("Back");
    } else {
      host.screens.set_new_screen("ScreenTitleMenu");
    }
    // A code asked for as the screen went is let go once its answer comes.
    const int cancelled = by_back ? 1 : 2;
    // The service's count runs on through both rounds, so it is 1 after the first and 2 after the
    // second. The cancel arrives later than the leaving, which is why it is waited for.
    ASSERT_TRUE(pump([&] { return pages().cancelled_pairings() == cancelled; }));
    EXPECT_TRUE(pages().waiting_claim().empty());
    run_for(1);
  }
  EXPECT_EQ(pages().cancelled_pairings(), 2);
  EXPECT_EQ(Quorlavine(sys).GetMachine()->Pairing.State, "cancelled");
}

TEST_F(AccountPagesTest, AnExpiredCodeWaitsForStartWhichAsksForANewOne) {
  open(online::kArcadePairScreen);
  ASSERT_TRUE(pump([&] { return !text("ArcadePair/Panel/Code").empty(); }));
  // Kept so that the code shown after Start can be told from the one that ran out.
  const std::string first = pages().waiting_claim();
  ASSERT_TRUE(pages().expire_claim(first));
  // The old code is taken off the screen when it runs out, so nobody can go on typing it in.
  ASSERT_TRUE(pump([&] { return text("ArcadePair/Panel/Code").empty(); }));
  EXPECT_EQ(text("ArcadePair/Panel/Status"),
            "The code ran out before a manager claimed it. Press Start for a new code.");
  // The screen does not ask for a new code by itself. Start, which does nothing while a code
  // waits, is what asks here.
  press("Start");
  ASSERT_TRUE(pump([&] { return !text("ArcadePair/Panel/Code").empty(); }));
  EXPECT_NE(text("ArcadePair/Panel/Code"), first);
}

}  // namespace
}  // namespace qlv
