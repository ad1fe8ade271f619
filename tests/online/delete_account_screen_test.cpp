// The account deletion page: the website's page as a QR code that reads back and as its address,
// opened in this device's browser only where the device may (not a television, a credit's
// cabinet or another machine players share), Back and Select to the account page; which
// addresses the browser is handed; the panel's places in both shapes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/paint/painter.hpp"
#include "online/context.hpp"
#include "online/delete_account_screen.hpp"
#include "online/website.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/qr_decode.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// Loads the page for one described device, presses or taps, and reads back the panel's texts, the
// addresses the host was asked to open and the codes a decoder finds in the painted picture.
// DeletePageSetup describes the device, and DeletePage puts it in place before the screen loads.
// The last two tests need no screen and call the layout and address functions directly. The site's
// capital Q survives into the shown, encoded and opened address, so the expected page keeps it.
constexpr const char* kSite = "https://Quorlavine.example";
constexpr const char* kPage = "https://Quorlavine.example/settings/delete";

// The defaults make a home computer in landscape, which may open the page, so a test names just
// the fields that differ. Designated initialisers must follow this order of declaration, so moving
// a field can break them.
struct DeletePageSetup {
  std::string platform = "linux";
  std::string coin_mode = "CoinMode_Home";
  bool touch_active = false;
  tests::ScreenShape shape = tests::kLandscape;
};

struct DeletePage : tests::ScreenHarness {
  explicit DeletePage(const DeletePageSetup& s)
      : ScreenHarness(
            {.screen = online::kDeleteAccountScreen,
             .shape = s.shape,
             .prefs = {{"QuorlavineSite", Value(kSite)}, {"CoinMode", Value(s.coin_mode)}},
             .before_load = [s](host::Host& h) {
               h.display.set_platform(s.platform);
               h.touch.set_active(s.touch_active);
               // Every setup gets a browser, so where nothing opens it is the platform, the coin
               // mode or touch that stops it.
               h.game.set_browser(true);
             }}) {
    load();
    run_for(0.5);
  }
  // Back goes to the account page by its name.
  bool went_to_account() { return top_screen() == online::kAccountScreen; }
  std::string text(const char* path) { return find<scene::Text>(path).text(); }
  bool open_shown() { return find("DeleteAccount/Panel/Open").is_drawn(); }
  const online::OnlineContext& cx() { return sys.context<online::OnlineContext>(); }
  // Paints the screen at one pixel per display unit and decodes the pixels, so the tests compare
  // what can be read off the picture, not the string meant for the code.
  std::vector<std::string> painted_codes() {
    const double w = host.display.width(), h = host.display.height();
    host::Painter painter{host.fonts, host.textures, host.log};
    return tests::DecodeQrCodes(painter.paint(host.screens.picture_trees(), w, h, int(w), int(h)));
  }
};

TEST(DeleteAccountPage, OnAComputerStartOpensThePageAndTheNoteSaysSo) {
  DeletePage page({});
  EXPECT_EQ(page.text("DeleteAccount/Panel/Address"), "Quorlavine.example/settings/delete");
  EXPECT_EQ(page.painted_codes(), std::vector<std::string>{kPage});
  EXPECT_TRUE(page.open_shown());
  const std::string before = page.text("DeleteAccount/Panel/Note");
  page.host.input.press(P1, "Start");
  page.run_frames(2);
  EXPECT_EQ(page.host.game.opened_urls(), std::vector<std::string>{kPage});
  EXPECT_NE(page.text("DeleteAccount/Panel/Note"), before);
  EXPECT_EQ(page.text("DeleteAccount/Panel/Note"),
            page.host.theme.get_string(online::kDeleteAccountScreen, "Opened"));
  // Back returns to the account page.
  page.host.input.press(P2, "Back");
  page.run_for(1);
  EXPECT_TRUE(page.went_to_account());
}

TEST(DeleteAccountPage, ATapOnTheButtonOpensItATapElsewhereDoesNothing) {
  DeletePage page({});
  // The miss comes first because opened_urls keeps what earlier taps opened; after a hit the list
  // could not be empty.
  page.host.input.tap(5, 5);
  page.run_frames(2);
  EXPECT_TRUE(page.host.game.opened_urls().empty());
  const auto box = tests::BoxOnScreen(page.find("DeleteAccount/Panel/Open/Hit"));
  page.host.input.tap((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  page.run_frames(2);
  EXPECT_EQ(page.host.game.opened_urls(), std::vector<std::string>{kPage});
}

TEST(DeleteAccountPage, WhereTheDeviceMayNotOpenItOnlyTheCodeAndTheAddressServe) {
  // Each row changes one field from the defaults, so a failure points to a single cause. The trace
  // prints no touch flag: the touch row shows there as "linux CoinMode_Home".
  const std::vector<DeletePageSetup> cases = {
      {.platform = "tvOS 17"},        {.platform = "Android TV"}, {.coin_mode = "CoinMode_Pay"},
      {.coin_mode = "CoinMode_Free"}, {.touch_active = true},
  };
  for (const DeletePageSetup& s : cases) {
    DeletePage page(s);
    SCOPED_TRACE(s.platform + " " + s.coin_mode);
    EXPECT_FALSE(page.open_shown());
    EXPECT_EQ(page.text("DeleteAccount/Panel/Note"),
              page.host.theme.get_string(online::kDeleteAccountScreen, "HowElsewhere"));
    // Pressed although the button is hidden: Start itself must be refused, not merely its button
    // taken away.
    page.host.input.press(P1, "Start");
    page.run_frames(2);
    EXPECT_TRUE(page.host.game.opened_urls().empty());
    EXPECT_EQ(page.painted_codes(), std::vector<std::string>{kPage});
    page.host.input.press(P1, "Select");
    page.run_for(1);
    EXPECT_TRUE(page.went_to_account());
  }
}

TEST(DeleteAccountPage, ThePhoneInPortraitStacksTheCodeOverTheAddress) {
  DeletePage page({.platform = "iOS 18", .shape = tests::kPortrait});
  EXPECT_TRUE(page.open_shown());
  EXPECT_EQ(page.painted_codes(), std::vector<std::string>{kPage});
  const auto qr = tests::BoxOnScreen(page.find("DeleteAccount/Panel/QR/Margin"));
  const auto button = tests::BoxOnScreen(page.find("DeleteAccount/Panel/Open/Hit"));
  EXPECT_LT(qr.bottom, button.top);
}

TEST(DeleteAccountPage, TheLayoutKeepsTheCodeInsideThePanelInBothShapes) {
  struct Case {
    double w, h;
    bool portrait;
  };
  for (const Case& c : {Case{854, 480, false}, Case{640, 480, false}, Case{640, 1138, true}}) {
    const online::DeleteLayout lay = online::LayOutDeletePage(c.w, c.h, c.portrait, 44);
    EXPECT_LE(lay.panel_w, c.portrait ? 460 : 700);
    EXPECT_LE(lay.qr, c.portrait ? 240 : 260);
    // qr_x and qr_y are offsets of the code's centre from the panel's centre. In a panel 700 wide,
    // a code of 260 may sit at most 350 - 130 = 220 to either side.
    EXPECT_LE(std::abs(lay.qr_x) + lay.qr / 2, lay.panel_w / 2) << c.w;
    EXPECT_LE(std::abs(lay.qr_y) + lay.qr / 2, lay.panel_h / 2) << c.w;
    EXPECT_GE(lay.button_h, 44);
    EXPECT_LE(lay.button_w, 360);
    // panel_y is the panel's centre measured from the top of the screen; at a height of 480 the
    // lower edge may reach 450 at most.
    EXPECT_LE(lay.panel_y + lay.panel_h / 2, c.h - 30) << c.w;
  }
}

TEST(Website, OnlySecureAddressesOnTheSitesHostGoToTheBrowser) {
  struct Case {
    const char* address;
    bool opens;
  };
  // The host must match as a whole, in whatever case: kSite has a capital Q, the first row has
  // none. Comparing just the start would let quorlavine.example.evil through, and text before an @
  // is user information, so that row's host is evil.example. The right host on port 8443 is
  // refused too.
  const std::vector<Case> cases = {
      {"https://quorlavine.example/settings/delete", true},
      {"https://QUORLAVINE.example/feedback?x=1", true},
      {"http://quorlavine.example/settings/delete", false},
      {"https://quorlavine.example.evil/settings", false},
      {"https://evil.example/quorlavine.example", false},
      {"https://quorlavine.example@evil.example/", false},
      {"https://quorlavine.example:8443/settings", false},
      {"javascript:alert(1)", false},
      {"https://quorlavine.example/a b", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(online::BrowserMayOpen(c.address, kSite), c.opens) << c.address;
  // A site given as http still yields an https page, with its host and port kept.
  EXPECT_EQ(online::SecurePage("http://127.0.0.1:8080", "/settings/delete"),
            "https://127.0.0.1:8080/settings/delete");
  EXPECT_EQ(online::WithoutScheme("https://a.example/x"), "a.example/x");
}

}  // namespace
}  // namespace qlv
