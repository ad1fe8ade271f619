/*
 * Drives the operator's lightbox page on a fake host and checks the rows it lists. The fixture
 * picks the platform before the screen loads; a test then sets links, busy flags and preferences
 * on the host and reads the page back as plain strings. Reading goes through shown(), which lets
 * time pass and broadcasts a change so that the list is built from the state just set. Rows carry
 * their own callbacks, and tests press a row by calling its action or adjust directly. Derived
 * fixtures change the platform or take away lightbox support before the page exists.
 */
#include "operator/lightbox_page.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "look/rows_list.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

struct LightboxPageTest : tests::ScreenTest {
  explicit LightboxPageTest(std::string platform = "Linux")
      : ScreenTest({.screen = "ScreenQuorlavineLightbox", .before_load = [platform](host::Host& h) {
                      h.display.set_platform(platform);
                    }}) {}
  // Several lists may be live at once, and the last one is taken. Stopping the test on none keeps
  // back() from being called on an empty vector.
  const Look::RowsList& list() const {
    auto lists = Look::LiveRowsLists(sys);
    if (lists.empty()) tests::StopTest("no rows list", tests::CallSite::Here());
    return *lists.back();
  }
  // Each row as "text = value".
  std::vector<std::string> shown() {
    run_for(1.1);                                  // what the lightbox does in that time
    host.messages.broadcast("QuorlavineChanged");  // the list rebuilds now
    run_frames(1);
    std::vector<std::string> out;
    // A row without a value is written as its text alone, which is why the expected lists end in a
    // bare "Back".
    for (const Look::ListRow& r : list().rows())
      out.push_back(r.value.empty() ? r.text : r.text + " = " + r.value);
    return out;
  }
  // The reference points into the live list, so it is good only until the next rebuild. Read it at
  // once, or copy out what must outlive a frame.
  const Look::ListRow& row(const std::string& text) const {
    for (const Look::ListRow& r : list().rows())
      if (r.text == text) return r;
    tests::StopTest("no row " + text, tests::CallSite::Here());
  }
  // Types into the open text entry and confirms with Start. A failed ASSERT here leaves this
  // helper, not the calling test, so the caller goes on after it.
  void answer(const std::string& text) {
    ASSERT_EQ(host.dialogs.open_kind(), "TextEntry");
    host.input.type(text);
    run_frames(1);
    host.input.press(P1, "Start");
    run_frames(2);
  }
};

// The cases share one host and run in order, so each starts from what the earlier ones left. Wi-Fi
// use switched on in the third case is why the later ones show "Over Wi-Fi = on" without setting
// it.
TEST_F(LightboxPageTest, TheRowsFollowTheLightboxStatus) {
  struct Case {
    const char* what;
    std::function<void(host::Host&)> set;
    std::vector<std::string> rows;
  };
  const std::string dot = " \xC2\xB7 ";
  for (const Case& c : std::vector<Case>{
           {"nothing found, USB only",
            [](host::Host&) {},
            {"Lightbox = USB only (Wi-Fi off)", "Plug it in over USB = it's found by itself",
             "Light show = on", "Over Wi-Fi = off" + dot + "for the game that lights it",
             "Brightness = 100%", "Address on the network = found by itself", "Back"}},
           {"the show off",
            [](host::Host& h) { h.prefs.set("Lightbox", false); },
            {"Lightbox = off", "Light show = off",
             "Over Wi-Fi = off" + dot + "for the game that lights it", "Brightness = 100%",
             "Address on the network = found by itself", "Back"}},
           {"on USB while another game draws on it",
            [](host::Host& h) {
              h.lights.set_lightbox_link("usb", "ttyACM0");
              // Busy on USB adds no "In use" row. The next case sets busy over Wi-Fi and gets that
              // row and "Use it here" as well.
              h.lights.set_lightbox_busy(true, "Other");
              h.prefs.set("Lightbox", true);
              h.prefs.set("LightboxWifi", true);
            },
            {"Lightbox = on USB" + dot + "ttyACM0", "Light show = on", "Over Wi-Fi = on",
             "Brightness = 100%", "Put it on Wi-Fi = for phones and TVs to find it",
             "Address on the network = found by itself", "Back"}},
           {"on the network, busy",
            [](host::Host& h) {
              h.lights.set_lightbox_link("wifi", "10.0.0.9");
              h.lights.set_lightbox_busy(true, "Other Game");
            },
            {"Lightbox = on Wi-Fi" + dot + "10.0.0.9", "In use by another game = Other Game",
             "Use it here = the other game lets it go", "Light show = on", "Over Wi-Fi = on",
             "Brightness = 100%", "Address on the network = found by itself", "Back"}},
           {"a join that failed",
            [](host::Host& h) {
              h.lights.set_lightbox_link("usb", "ttyACM0");
              // The join must be told to fail before it is asked for. The busy flag from the case
              // before is still set, and back on USB its rows are gone again.
              h.lights.set_lightbox_joins(false);
              h.lights.LightboxJoinWifi("Arcade", "pw");
            },
            {"Lightbox = on USB" + dot + "ttyACM0", "Light show = on", "Over Wi-Fi = on",
             "Brightness = 100%", "It didn't join = check the network's name and password",
             "Put it on Wi-Fi = for phones and TVs to find it",
             "Address on the network = found by itself", "Back"}},
       }) {
    SCOPED_TRACE(c.what);
    c.set(host);
    EXPECT_EQ(shown(), c.rows);
  }
}

TEST_F(LightboxPageTest, TheRowsAreReadAgainEverySixtyFramesExactly) {
  host.lights.set_lightbox_link("usb", "ttyACM0");
  const auto lightbox = [this] { return row("Lightbox").value; };
  const std::string dot = " \xC2\xB7 ";
  // Lines the test up with a read: the wait ends on the frame where the new link first shows, so
  // the count below starts right after a read.
  run_until(
      "the rows read again", [&] { return lightbox() == "on USB" + dot + "ttyACM0"; }, 61);
  for (int read = 0; read < 30; ++read) {
    // The names alternate, ttyACM1 for read 0 and ttyACM0 for read 1, so each wait sees a real
    // change from the text before it.
    const std::string where = "ttyACM" + std::to_string((read + 1) % 2);
    host.lights.set_lightbox_link("usb", where);
    // The limit is 61, one more than the expected 60, so a read that comes a frame late is
    // reported as a wrong count.
    ASSERT_EQ(run_until(
                  where, [&] { return lightbox() == "on USB" + dot + where; }, 61),
              60)
        << "read " << read;
  }
}

// Steps are 16 wide and clamped to 16 to 255. From 31 a step down would give 15 and stops at 16;
// from 240 a step up would give 256 and stops at 255. Percentages are rounded shares of 255: 16
// gives 6.3, shown as 6%.
TEST_F(LightboxPageTest, BrightnessStepsBySixteenWithinItsRange) {
  EXPECT_EQ(LightboxPage::Stepped(255, 1), 255);
  EXPECT_EQ(LightboxPage::Stepped(255, -1), 239);
  EXPECT_EQ(LightboxPage::Stepped(31, -1), 16);
  EXPECT_EQ(LightboxPage::Stepped(16, 1), 32);
  EXPECT_EQ(LightboxPage::Stepped(240, 1), 255);
  EXPECT_EQ(LightboxPage::Percent(255), "100%");
  EXPECT_EQ(LightboxPage::Percent(16), "6%");
  int b = 255;
  // Fourteen steps bring 255 down to 31, and the fifteenth is cut short at 16.
  for (int i = 0; i < 15; ++i) b = LightboxPage::Stepped(b, -1);
  EXPECT_EQ(b, 16);

  shown();
  const int saves = host.prefs.save_count();
  {
    // The callback is copied out of the row, since stepping the value may rebuild the list that
    // owns it.
    auto adjust = row("Brightness").adjust;
    adjust(-1);
  }
  run_frames(2);
  EXPECT_EQ(host.prefs.get("LightboxBrightness"), Value(239));
  EXPECT_GT(host.prefs.save_count(), saves) << "saved at once";
  // 239 / 255 is 93.7%, rounded up to 94%.
  EXPECT_EQ(row("Brightness").value, "94%");
}

TEST_F(LightboxPageTest, PuttingItOnWifiAsksTheNameThenThePasswordHidden) {
  host.lights.set_lightbox_link("usb", "ttyACM0");
  shown();
  {
    auto action = row("Put it on Wi-Fi").action;  // a copy: the rows are rebuilt as it runs
    action(std::nullopt);
  }
  run_frames(2);
  answer("Arcade");
  ASSERT_EQ(host.dialogs.open_kind(), "TextEntry");
  host.input.type("pw1");
  run_frames(1);
  // One bullet, three bytes in UTF-8, stands for each of the three typed characters.
  EXPECT_EQ(host.dialogs.shown_answer(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2")
      << "the password is hidden";
  host.input.press(P1, "Start");
  run_frames(2);
  EXPECT_EQ(host.lights.lightbox_calls("LightboxJoinWifi"), 1);
  // Read without shown(), because the time that passes there is enough for the join to finish and
  // the row to turn into "On Wi-Fi".
  EXPECT_EQ(row("Joining Wi-Fi\xE2\x80\xA6").value, "Arcade");
  shown();
  EXPECT_EQ(row("On Wi-Fi").value, "Arcade");
  // An empty name ends the join with nothing done.
  {
    auto action = row("Put it on Wi-Fi").action;  // a copy: the rows are rebuilt as it runs
    action(std::nullopt);
  }
  run_frames(2);
  ASSERT_EQ(host.dialogs.open_kind(), "TextEntry");
  EXPECT_EQ(host.dialogs.shown_answer(), "Arcade") << "the name last typed";
  // Seven presses of Select in all, one more than the six letters of "Arcade", leave the answer
  // empty.
  host.input.press(P1, "Select");
  for (int i = 0; i < 6; ++i) {
    host.input.press(P1, "Select");
    run_frames(1);
  }
  host.input.press(P1, "Start");
  run_frames(2);
  EXPECT_FALSE(host.dialogs.is_open());
  // The count is still the 1 from the first join, so the empty name asked for no second one.
  EXPECT_EQ(host.lights.lightbox_calls("LightboxJoinWifi"), 1);
}

TEST_F(LightboxPageTest, TheAddressIsStoredAsTyped) {
  shown();
  {
    auto action = row("Address on the network").action;  // a copy: the rows are rebuilt as it runs
    action(std::nullopt);
  }
  run_frames(2);
  answer("10.0.0.42");
  EXPECT_EQ(host.prefs.get("LightboxAddress"), Value("10.0.0.42"));
  EXPECT_EQ(row("Address on the network").value, "10.0.0.42");
}

struct LightboxOnPhone : LightboxPageTest {
  LightboxOnPhone() : LightboxPageTest("iOS 18") {}
};

TEST_F(LightboxOnPhone, HintsAtTheLightboxsOwnWifi) {
  // Row 0 is the status, so the hints start at index 1. With Wi-Fi use off the hint points at the
  // switch; once it is on, two hints replace it.
  std::vector<std::string> rows = shown();
  EXPECT_EQ(rows[1], "Turn on Over Wi-Fi = below, to use it from here");
  host.prefs.set("LightboxWifi", true);
  rows = shown();
  EXPECT_EQ(rows[1], "Join its own Wi-Fi = WLED-AP, password pomb7315");
  EXPECT_EQ(rows[2], "Or put it on your Wi-Fi = it's found by itself");
}

struct LightboxInBrowser : LightboxPageTest {
  LightboxInBrowser() : LightboxPageTest("Web") {}
};

// The whole list is compared, so a Wi-Fi, address or joining row that turned up in a browser would
// fail the test.
TEST_F(LightboxInBrowser, HasNoWifiRowsAndAsksTheBrowserForUsb) {
  EXPECT_EQ(shown(),
            (std::vector<std::string>{"Lightbox = not found yet",
                                      "Connect it over USB = pick it from the browser's list",
                                      "Light show = on", "Brightness = 100%", "Back"}));
  {
    auto action = row("Connect it over USB").action;  // a copy: the rows are rebuilt as it runs
    action(std::nullopt);
  }
  EXPECT_EQ(host.lights.lightbox_calls("LightboxAskForUsb"), 1);
}

struct LightboxNone : LightboxPageTest {
  // Support is taken away before the base SetUp runs, so the page already comes up without it.
  void SetUp() override {
    host.lights.set_has_lightboxes(false);
    LightboxPageTest::SetUp();
  }
};

TEST_F(LightboxNone, NeedsANewerGame) {
  EXPECT_EQ(shown(), (std::vector<std::string>{"Lightboxes need a newer Quorlavine", "Back"}));
}

}  // namespace
}  // namespace qlv
