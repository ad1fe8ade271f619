/*
 * Runs the Wi-Fi page against a fake host with a small set of networks, choosing rows by their
 * text and typing into the dialogs they open. The checks read the rows back and count the calls
 * the host received, which shows both what the operator sees and what the page asked for. Derived
 * fixtures change the host before the page opens, for Wi-Fi that is unmanaged, unavailable or not
 * permitted. The last tests call the page's text functions directly, with no screen.
 */
#include "operator/wifi_page.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/operator/device_page_test.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

// The page with a world of three networks; `world` changes it before the page opens.
struct WifiPageTest : tests::DevicePageTest {
  // Home starts out saved and Backroom hidden, and Arcade is the one without a password. `world`
  // runs after the networks are added, so it can override anything set here. It is captured by
  // value because the lambda is kept for later, and tested first because calling an empty
  // std::function throws.
  explicit WifiPageTest(std::function<void(host::HostWifi&)> world = {})
      : DevicePageTest({.screen = "ScreenQuorlavineWifi", .before_load = [world](host::Host& h) {
                          h.wifi.add_network("Cafe", 80, true, "hunter22");
                          h.wifi.add_network("Arcade", 55, false, "");
                          h.wifi.add_network("Home", 70, true, "homepass", true);
                          h.wifi.add_network("Backroom", 40, true, "s3cret", false, true);
                          if (world) world(h.wifi);
                        }}) {}
  // The base SetUp has to run first, as it brings up the screen whose frames are then run. Tests
  // therefore start with the networks already listed, and call counts include the opening scan
  // unless a test takes its own baseline.
  void SetUp() override {
    ScreenTest::SetUp();
    run_for(1.5);  // the first scan ends
  }
};

TEST_F(WifiPageTest, TheMainViewListsTheConnectionAndTheNetworksInRange) {
  host.wifi.connect("Home");
  run_frames(2);
  EXPECT_EQ(row("Connected to").value, "Home \xC2\xB7 70%");
  EXPECT_TRUE(row("Connected to").accent);
  EXPECT_EQ(row("Address").value, "192.168.1.23 \xC2\xB7 from the network");
  // Home is both saved and in use, and a row has one tag to show for the two.
  EXPECT_EQ(row("Home").tag->text, "IN USE") << "in use wins over saved";
  EXPECT_EQ(row("Cafe").value, "80% \xC2\xB7 password");
  EXPECT_EQ(row("Arcade").value, "55% \xC2\xB7 open");
  EXPECT_FALSE(row("Cafe").tag);
  EXPECT_FALSE(has("Backroom")) << "a hidden network is not listed";
  EXPECT_EQ(texts().front(), "Wi-Fi management");
  EXPECT_EQ(texts().back(), "Back");
}

// The order of the cases matters. Cafe asks again after the wrong password, so a failed join saves
// nothing, while the right one saves it and the last case joins with no question.
TEST_F(WifiPageTest, EveryJoinPathAsksWhatItNeeds) {
  struct Case {
    const char* network;
    std::vector<std::string> typed;  // one answer per question asked
    const char* result;              // the result row after the join
  };
  for (const Case& c : {
           Case{"Arcade", {}, "Joined Arcade"}, Case{"Home", {}, "Joined Home"},
           Case{"Cafe", {"wrong"}, "Cafe: the password isn't right"},
           Case{"Cafe", {"hunter22"}, "Joined Cafe"},
           Case{"Cafe", {}, "Joined Cafe"},  // saved once joined
       }) {
    SCOPED_TRACE(c.network);
    // Leaves whatever the previous case joined, so each join starts with no network in use.
    host.wifi.disconnect();
    run_frames(2);
    choose(c.network);
    choose("Join");
    for (const std::string& t : c.typed) answer(t);
    // With the listed answers given, no dialog may be left open. This catches a page that asks one
    // question too many, such as a password for the open Arcade.
    EXPECT_FALSE(host.dialogs.is_open());
    run_for(0.7);
    EXPECT_TRUE(has(c.result)) << testing::PrintToString(texts());
  }
  // The hidden network: its name, then its password.
  host.wifi.disconnect();
  run_frames(2);
  choose("Join a network that's hidden");
  answer("Backroom");
  answer("s3cret");
  run_for(0.7);
  EXPECT_TRUE(has("Joined Backroom"));
  // Backroom is kept out of the list of networks, yet once joined its name and signal show here
  // like those of any other.
  EXPECT_EQ(row("Connected to").value, "Backroom \xC2\xB7 40%");
}

TEST_F(WifiPageTest, ASavedNetworkJoinsWithANewPassword) {
  choose("Home");
  choose("Join with a new password");
  answer("fresh-one");
  run_for(0.7);
  EXPECT_TRUE(has("Joined Home"));
  EXPECT_EQ(texts().front(), "Wi-Fi management") << "back in the main view";
}

// Both entries are checked by the single count at the end: no Join call may reach the host from
// either of them.
TEST_F(WifiPageTest, ACancelledEntryOrAnEmptyHiddenNameSendsNothing) {
  choose("Cafe");
  choose("Join");
  host.input.press(P1, "Back");
  run_frames(2);
  // Cancelling the password leaves the page in Cafe's own view, so this choice is needed to get
  // back to the row for hidden networks.
  choose("Back");
  choose("Join a network that's hidden");
  answer("");
  run_for(0.7);
  EXPECT_EQ(host.wifi.calls("Join"), 0);
}

// With Approves set, the system decides on the join and the page can only report its answer. Being
// turned down is the one outcome of the four shown as a warning.
TEST_F(WifiPageTest, AJoinTheSystemAsksAboutShowsItsAnswer) {
  using Case = tests::SystemAnswer;
  for (const Case& c :
       {Case{"joined", "Joined Arcade", false},
        Case{"declined", "Arcade wasn't joined: the system's question was turned down", true},
        Case{"saved", "The system saved Arcade: it joins once it's in range", false},
        Case{"returned", "Arcade isn't joined", false}}) {
    SCOPED_TRACE(c.answer);
    WifiAbilities ab = host.wifi.GetAbilities();
    ab.Approves = true;
    host.wifi.set_abilities(ab);
    // The answer is in place before Join is chosen, so the fake host has it ready when the request
    // arrives.
    host.wifi.set_join_answer(c.answer);
    host.wifi.disconnect();
    run_frames(2);
    choose("Arcade");
    EXPECT_EQ(row("Join").value, "the system asks first");
    choose("Join");
    run_for(0.7);
    EXPECT_EQ(row(c.row).warn, c.warn);
  }
}

// No time is run between the choice and the checks, so the result, the lost connection and the
// missing tag must all be there as soon as choose() returns.
TEST_F(WifiPageTest, ForgettingTheNetworkInUseLeavesItAtOnce) {
  host.wifi.connect("Home");
  run_frames(2);
  choose("Home");
  EXPECT_EQ(row("Forget this network").value, "and leave it");
  choose("Forget this network");
  EXPECT_TRUE(has("Forgot Home"));
  EXPECT_EQ(row("Connected to").value, "no network here");
  EXPECT_FALSE(row("Home").tag);
}

// The network in use opens on its first choice, and leaving it the main view opens on its own,
// not on the Back the cursor was on.
TEST_F(WifiPageTest, EachViewOpensOnItsFirstChoice) {
  host.wifi.connect("Home");
  run_frames(2);
  // The opening row is read from the page instead of being spelled out, so the test holds if the
  // main view's first choice changes. It must not be Back, or the last check could not tell a
  // reset cursor from one left where it was.
  const std::string opening = under_cursor();
  ASSERT_NE(opening, "Back");
  choose("Home");
  EXPECT_EQ(under_cursor(), "Join with a new password");
  choose("Back");
  EXPECT_EQ(under_cursor(), opening);
}

TEST_F(WifiPageTest, ARefusedAddressStaysInTheAddressViewWithTheReason) {
  host.wifi.connect("Home");
  run_frames(2);
  choose("Address");
  EXPECT_EQ(row("Home").value, "192.168.1.23/24");
  choose("Set it by hand");
  answer("300.1.1.1");
  answer("24");
  answer("");
  answer("1.1.1.1");
  EXPECT_TRUE(has("That address can't work: 300.1.1.1"));
  EXPECT_TRUE(has("Router")) << "still the address view";
  choose("Back");
  EXPECT_FALSE(has("That address can't work: 300.1.1.1")) << "a change of view clears it";
}

// A single letter is refused and the row stays there to be chosen again. Lower case is accepted
// and shown in capitals: de becomes DE.
TEST_F(WifiPageTest, TheCountryIsTypedAndARefusalShowsTheReason) {
  choose("Wi-Fi country");
  answer("x");
  EXPECT_TRUE(has("A country is two letters, like GB"));
  choose("Wi-Fi country");
  answer("de");
  EXPECT_TRUE(has("The Wi-Fi country is DE"));
  EXPECT_EQ(row("Wi-Fi country").value, "DE");
}

TEST_F(WifiPageTest, TheChosenNetworkGoingAwayShowsNotInRange) {
  choose("Cafe");
  host.wifi.remove_network("Cafe");
  run_frames(2);
  EXPECT_EQ(row("Cafe").value, "not in range now");
  EXPECT_TRUE(row("Cafe").warn);
  // The two texts left are the network's own row and Back, so nothing that would act on the
  // missing network is still offered.
  EXPECT_EQ(texts().size(), 2u);
}

TEST_F(WifiPageTest, TheStatusIsReadEveryThreeSecondsAndNetworksEveryThirty) {
  const int scans = host.wifi.calls("Scan"), reads = host.wifi.calls("Refresh");
  run_for(9.1);
  EXPECT_EQ(host.wifi.calls("Refresh") - reads, 3);
  EXPECT_EQ(host.wifi.calls("Scan"), scans);
  run_for(21);
  EXPECT_EQ(host.wifi.calls("Scan") - scans, 1);
}

// Counts frames instead of seconds, so a timer that drifts by a single frame fails. At 60 frames a
// second, 180 frames are three seconds and 1800 are thirty.
TEST_F(WifiPageTest, TheStatusIsReadEvery180FramesExactlyAndTheNetworksEvery1800) {
  // Runs up to a scan first, so that the count below starts at the beginning of a period.
  frames_to_next(host.wifi, "Scan");
  for (int period = 0; period < 4; ++period) {
    for (int read = 1; read < 10; ++read)
      ASSERT_EQ(frames_to_next(host.wifi, "Refresh"), 180)
          << "period " << period << ", read " << read;
    // Nine reads of 180 frames make 1620, and the scan comes 180 later, at 1800. The tenth read
    // would fall on that same frame, so the read count must not move.
    const int reads = host.wifi.calls("Refresh");
    ASSERT_EQ(frames_to_next(host.wifi, "Scan"), 180) << "period " << period;
    EXPECT_EQ(host.wifi.calls("Refresh"), reads) << "the scan stands in for that read";
  }
}

struct WifiUnmanaged : WifiPageTest {
  WifiUnmanaged() : WifiPageTest([](host::HostWifi& w) { w.set_managed(false); }) {}
};

// The whole page is compared, so any network row showing while management is off would fail.
TEST_F(WifiUnmanaged, AsksNothingUntilManagementIsTurnedOn) {
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Wi-Fi management", "Turn it on to see and join networks here", "Back"}));
  run_for(10);
  EXPECT_EQ(host.wifi.calls("Scan"), 1) << "only the one scan as the page opened";
  EXPECT_EQ(host.wifi.calls("Refresh"), 0);
  choose("Wi-Fi management");
  // Turning management on asks for a scan at once, without waiting for the thirty-second period;
  // two frames are enough to see it.
  run_frames(2);
  EXPECT_EQ(host.wifi.calls("Scan"), 2) << "a scan on the next frame";
}

struct WifiUnavailable : WifiPageTest {
  WifiUnavailable() : WifiPageTest([](host::HostWifi& w) { w.set_available(false); }) {}
};

TEST_F(WifiUnavailable, ShowsOnlyTheReasonAndBack) {
  EXPECT_EQ(texts(),
            (std::vector<std::string>{"This system keeps its network settings itself", "Back"}));
  // Unlike the unmanaged page, this one does not scan even as it opens.
  EXPECT_EQ(host.wifi.calls("Scan"), 0);
  choose("Back");
  run_until_screen("ScreenOptionsService", 120);
}

// Permission is missing and asking for it is refused as well, so choosing the row leaves things as
// they were.
struct WifiNoPermission : WifiPageTest {
  WifiNoPermission()
      : WifiPageTest([](host::HostWifi& w) {
          w.set_permission(false);
          w.set_grants_permission(false);
        }) {}
};

TEST_F(WifiNoPermission, KeepsOfferingAllowIt) {
  EXPECT_TRUE(has("Quorlavine isn't allowed to see networks"));
  choose("Allow it");
  EXPECT_TRUE(has("Allow it"));
  // A total of one also shows that opening the page did not ask by itself.
  EXPECT_EQ(host.wifi.calls("AskPermission"), 1);
  host.wifi.set_permission(true);
  run_frames(2);
  // Two frames may be too short for a scan to end, so a scan under way counts as well as a listed
  // network.
  EXPECT_TRUE(has("Cafe") || host.wifi.GetBusy() == "Looking for networks");
}

// One status is changed step by step, so each check builds on the fields set before it. The kind
// is still ethernet while the states are tried, which shows that it counts only when connected. A
// state the page does not know reads as not connected.
TEST(WifiTexts, ConnectionAndAddress) {
  EXPECT_EQ(WifiPage::ConnectionText(std::nullopt), "finding out\xE2\x80\xA6");
  WifiStatus s;
  s.State = "connected";
  s.Kind = "wifi";
  s.Signal = 61;
  EXPECT_EQ(WifiPage::ConnectionText(s), "Wi-Fi \xC2\xB7 61%") << "no name told";
  s.Kind = "ethernet";
  EXPECT_EQ(WifiPage::ConnectionText(s), "a network cable");
  for (const auto& [state, text] :
       std::vector<std::pair<std::string, std::string>>{{"connecting", "connecting\xE2\x80\xA6"},
                                                        {"off", "Wi-Fi is off"},
                                                        {"unavailable", "no network here"},
                                                        {"weird", "not connected"}}) {
    s.State = state;
    EXPECT_EQ(WifiPage::ConnectionText(s), text);
  }
  // The address text goes by the address and how it was set: the state is still the unknown one
  // here, and the address shows once it is filled in.
  EXPECT_EQ(WifiPage::AddressText(s), "none yet");
  s.Address = "10.0.0.2";
  s.Manual = true;
  EXPECT_EQ(WifiPage::AddressText(s), "10.0.0.2 \xC2\xB7 set by hand");
}

// A refused request shows the reason it came with, as a warning. For asked, the request itself
// went through, so the text and the warning come from the system's answer in the status; while
// that is empty, the row says the system is still asking.
TEST(WifiTexts, ResultRows) {
  struct Case {
    WifiResult result;
    std::string answer;
    std::string text;
    bool warn;
  };
  for (const Case& c : {
           Case{{"country", true, "GB", ""}, "", "The Wi-Fi country is GB", false},
           Case{{"radio", true, "", ""}, "", "Done", false},
           Case{{"address", false, "", "no"}, "", "no", true},
           Case{{"asked", true, "Net", ""},
                "failed",
                "Net: the system couldn't join it (is the password right?)",
                true},
           Case{{"asked", true, "Net", ""},
                "settings",
                "Choose Net in the system's Wi-Fi settings",
                false},
           Case{{"asked", true, "Net", ""}, "", "The system is asking to join Net", false},
       }) {
    WifiStatus status;
    status.JoinAnswer = c.answer;
    const auto line = WifiPage::ResultRow(c.result, status);
    // Stops here when no row comes back, since the lines below read through it.
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, c.text);
    EXPECT_EQ(line->warn, c.warn) << c.text;
  }
}

}  // namespace
}  // namespace qlv
