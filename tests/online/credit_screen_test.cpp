// The credit sign-in screen against the running local service on a cabinet in pay mode: when the
// song-selection step sends a credit here, a sign-in approved on the phone, a guest by Start or
// Back, a declined code that decides nothing, the time limit, a late joiner without a panel; the
// code read back from the screen's picture; the panels' places in both shapes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/screen_flow.hpp"
#include "core/system.hpp"
#include "host/paint/painter.hpp"
#include "online/accounts.hpp"
#include "online/credit_screen.hpp"
#include "online/sign_in.hpp"
#include "online/ticker.hpp"
#include "players/offline_client.hpp"
#include "scene/text.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/player_numbers.hpp"
#include "tests/qr_decode.hpp"

namespace qlv {
namespace {

constexpr const char* kSongSelection = "ScreenSelectMusic";

struct CreditScreenTest : tests::OnlineTest {
  explicit CreditScreenTest(tests::ScreenShape shape = tests::kLandscape) : OnlineTest(shape) {
    // The service turns score submission on for every device, so a credit with nobody signed
    // in yet is asked.
    service.set_config_feature("score_submit", true);
  }
  void SetUp() override {
    coin_mode(CoinMode::Pay);
    OnlineTest::SetUp();
  }
  double opened = 0;
  void coin_mode(CoinMode mode) { host.prefs.set("CoinMode", std::string(EngineName(mode))); }
  void join(PlayerNumber pn) { host.game.join_player(pn); }
  // Where the game goes next, as the stage before song selection asks it.
  void open() {
    ASSERT_EQ(SelectMusicOrCourse(sys), online::kCreditScreen);
    host.screens.set_new_screen(online::kCreditScreen);
    opened = host.clock.seconds();
    run_frames(2);
  }
  std::string text(PlayerNumber pn, const char* part) {
    return find<scene::Text>("Credit/" + std::string(ShortName(pn)) + "/" + part).text();
  }
  std::string status(PlayerNumber pn) { return text(pn, "Status"); }
  std::string code(PlayerNumber pn) { return text(pn, "Code"); }
  bool shows_code(PlayerNumber pn) { return !code(pn).empty(); }
  // The screen the game is leaving for, "" while it stays.
  std::string leaving_for() { return host.screens.next_screen_name(); }
  // The move-on comes `seconds` after `since` (now when not given), not 0.1 s sooner and at most
  // 0.02 s later; the game then arrives at song selection.
  void moves_on_after(double seconds, std::optional<double> since = std::nullopt) {
    run_for(seconds - 0.1 - (host.clock.seconds() - since.value_or(host.clock.seconds())));
    EXPECT_EQ(leaving_for(), "");
    run_for(0.12);
    EXPECT_EQ(leaving_for(), kSongSelection);
    run_until_screen(kSongSelection, 120);
  }
  bool drawn(PlayerNumber pn, const char* part) {
    return find("Credit/" + std::string(ShortName(pn)) + "/" + part).is_drawn();
  }
  void press(PlayerNumber pn, const std::string& button) {
    host.screens.press(pn, button);
    run_frames(1);
  }
  // Signs the side in for this credit before the screen, the phone approving the code.
  void sign_in_first(PlayerNumber pn, const std::string& username) {
    host.quorlavine.StartSignIn(pn, false);
    ASSERT_TRUE(pump([&] { return !Quorlavine(sys).GetAccount(pn).Code.empty(); }));
    ASSERT_TRUE(service.approve(Quorlavine(sys).GetAccount(pn).Code, username));
    ASSERT_TRUE(pump([&] { return Quorlavine(sys).GetAccount(pn).SignedIn(); }));
    online::Sync(sys.context<online::OnlineContext>());
  }
};

TEST_F(CreditScreenTest, TheSongSelectionStepSendsACreditHereOnlyWhileItsPlayersWereNotAsked) {
  join(P1);
  const struct {
    const char* name;
    CoinMode coin_mode;
    bool asked;
    const char* want;
  } cases[] = {
      {"a pay cabinet's credit not yet asked", CoinMode::Pay, false, online::kCreditScreen},
      {"a free-play cabinet counts credits too", CoinMode::Free, false, online::kCreditScreen},
      {"the credit was asked", CoinMode::Pay, true, kSongSelection},
      {"at home", CoinMode::Home, false, kSongSelection},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    coin_mode(c.coin_mode);
    online::CreditAsked(sys.context<online::OnlineContext>()) = c.asked;
    EXPECT_EQ(SelectMusicOrCourse(sys), c.want);
  }
  coin_mode(CoinMode::Pay);
  online::CreditAsked(sys.context<online::OnlineContext>()) = false;
  // Without score submission on the service, nobody is asked.
  service.set_config_feature("score_submit", false);
  Quorlavine(sys).RefreshConfig();
  EXPECT_TRUE(pump([&] { return SelectMusicOrCourse(sys) == kSongSelection; }));
  service.set_config_feature("score_submit", true);
  Quorlavine(sys).RefreshConfig();
  EXPECT_TRUE(pump([&] { return SelectMusicOrCourse(sys) == online::kCreditScreen; }));
  sign_in_first(P1, "anna");
  EXPECT_EQ(SelectMusicOrCourse(sys), kSongSelection) << "everyone in is signed in";
}

TEST_F(CreditScreenTest, ASignInApprovedOnThePhoneDecidesThePanelAndTheScreenMovesOn) {
  join(P1);
  // The code comes half a second late, so the panel is seen asking for it on any machine.
  service.set_fault("auth/device", {.delay_seconds = 0.5});
  open();
  EXPECT_FALSE(has("Credit/P2"));
  EXPECT_EQ(status(P1), "Getting a code…");
  ASSERT_TRUE(pump([&] { return shows_code(P1); }));
  service.clear_faults();
  EXPECT_EQ(status(P1), "Scan to sign in for this game");
  EXPECT_TRUE(drawn(P1, "Square/QR"));
  // The code on screen reads back as the approval page, once the screen has come in.
  run_for(0.5);
  const double w = host.display.width(), h = host.display.height();
  host::Painter painter{host.fonts, host.textures, host.log};
  EXPECT_EQ(tests::DecodeQrCodes(painter.paint(host.screens.picture_trees(), w, h, int(w), int(h))),
            std::vector<std::string>{service.url() + "/link?code=" + code(P1)});

  ASSERT_TRUE(service.approve(code(P1), "anna"));
  ASSERT_TRUE(pump([&] { return status(P1) == "Signed in as Anna"; }));
  EXPECT_FALSE(drawn(P1, "Square/QR"));
  EXPECT_TRUE(drawn(P1, "Square/AccountIcon"));
  EXPECT_EQ(code(P1), "");
  EXPECT_EQ(text(P1, "Guest"), "");
  // The sign-in lasts for this credit only.
  EXPECT_TRUE(Quorlavine(sys).GetAccount(P1).Credit);
  moves_on_after(online::kAfterSignInSeconds);
  EXPECT_TRUE(online::CreditAsked(sys.context<online::OnlineContext>()));
  EXPECT_EQ(SelectMusicOrCourse(sys), kSongSelection);
}

TEST_F(CreditScreenTest, WithOnePlayerSignedInOnlyTheOtherIsAskedAndBackMakesThemAGuest) {
  join(P1);
  join(P2);
  sign_in_first(P1, "anna");
  open();
  EXPECT_EQ(status(P1), "Signed in as Anna");
  EXPECT_TRUE(drawn(P1, "Square/AccountIcon"));
  EXPECT_EQ(text(P1, "Guest"), "");
  ASSERT_TRUE(pump([&] { return shows_code(P2); }));
  EXPECT_EQ(online::AttemptCount(sys.context<online::OnlineContext>()), 1u);
  EXPECT_FALSE(shows_code(P1));

  press(P1, "Start");  // a decided panel's player changes nothing
  EXPECT_EQ(status(P1), "Signed in as Anna");
  press(P2, "Back");  // Back never leaves the screen: it makes the player a guest
  EXPECT_EQ(top_screen(), online::kCreditScreen);
  EXPECT_EQ(status(P2), "Playing as a guest");
  EXPECT_EQ(code(P2), "");
  EXPECT_FALSE(drawn(P2, "Square/QR"));
  EXPECT_EQ(text(P2, "Guest"), "");
  moves_on_after(online::kAfterGuestSeconds);
  EXPECT_EQ(online::AttemptCount(sys.context<online::OnlineContext>()), 0u);
  EXPECT_FALSE(Quorlavine(sys).GetAccount(P2).SignedIn());
}

TEST_F(CreditScreenTest, ADeclinedSignInDecidesNothingUntilThePlayerPressesStart) {
  join(P1);
  open();
  ASSERT_TRUE(pump([&] { return shows_code(P1); }));
  ASSERT_TRUE(service.deny(code(P1)));
  ASSERT_TRUE(pump([&] { return status(P1) != "Scan to sign in for this game"; }));
  EXPECT_EQ(status(P1), "The sign-in was declined.  Press Start to play as a guest.");
  EXPECT_FALSE(drawn(P1, "Square/QR"));
  EXPECT_NE(text(P1, "Guest"), "");
  run_for(5);
  EXPECT_EQ(top_screen(), online::kCreditScreen);
  press(P1, "Select");  // only Start and Back answer
  EXPECT_NE(status(P1), "Playing as a guest");
  press(P1, "Start");
  EXPECT_EQ(status(P1), "Playing as a guest");
  moves_on_after(online::kAfterGuestSeconds);
}

TEST_F(CreditScreenTest, AfterNinetySecondsTheUndecidedPlayAsGuestsAndALateJoinerHasNoPanel) {
  join(P1);
  open();
  ASSERT_TRUE(pump([&] { return shows_code(P1); }));
  const std::string shown = code(P1);
  join(P2);
  run_frames(2);
  EXPECT_FALSE(has("Credit/P2"));
  press(P2, "Start");
  EXPECT_NE(status(P1), "Playing as a guest");
  EXPECT_EQ(online::AttemptCount(sys.context<online::OnlineContext>()), 1u);
  moves_on_after(online::kCreditLimitSeconds, opened);
  EXPECT_TRUE(online::CreditAsked(sys.context<online::OnlineContext>()));
  // The attempt is cancelled: the code approved now signs nobody in.
  EXPECT_EQ(Quorlavine(sys).GetAccount(P1).State, SignInState::SignedOut);
  service.approve(shown, "anna");
  pump([] { return false; }, 1.5);
  EXPECT_EQ(online::AttemptCount(sys.context<online::OnlineContext>()), 0u);
  EXPECT_FALSE(Quorlavine(sys).GetAccount(P1).SignedIn());
}

// However the screen or the credit ends (an operator's key, the cabinet back at its attract
// loop), no sign-in begun for the credit stays open: a code approved afterwards signs nobody in.
TEST_F(CreditScreenTest, EveryWayOutCancelsTheCreditsOpenSignIns) {
  const struct {
    const char* name;
    bool on_screen;  // the attempt is the screen's own; else begun for the credit elsewhere
    const char* then;
  } cases[] = {
      {"the screen left by another way", true, "ScreenOptionsService"},
      {"the credit ends at the attract loop", false, "ScreenLogo"},
      {"the credit ends at game over", false, "ScreenGameOver"},
  };
  join(P1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    online::CreditAsked(sys.context<online::OnlineContext>()) = false;
    std::string shown;
    std::shared_ptr<SignInAttempt> attempt;
    Outcome out;
    if (c.on_screen) {
      open();
      ASSERT_TRUE(pump([&] { return shows_code(P1); }));
      shown = code(P1);
    } else {
      attempt = start(P1, false, out);
      ASSERT_TRUE(pump([&] { return out.link.has_value(); }));
      shown = out.link->code;
    }
    ASSERT_EQ(online::AttemptCount(sys.context<online::OnlineContext>()), 1u);
    host.screens.set_new_screen(c.then);
    run_frames(3);
    EXPECT_EQ(online::AttemptCount(sys.context<online::OnlineContext>()), 0u);
    EXPECT_FALSE(online::CreditAsked(sys.context<online::OnlineContext>()) && !c.on_screen);
    service.approve(shown, "anna");
    pump([] { return false; }, 1.5);
    EXPECT_FALSE(Quorlavine(sys).GetAccount(P1).SignedIn());
    EXPECT_FALSE(out.approved.has_value());
    if (!host.game.is_side_joined(P1)) join(P1);
  }
}

TEST(CreditLayout, PanelsStandSideBySideInLandscapeAndOneAboveTheOtherInPortrait) {
  const struct {
    const char* name;
    double w, h;
    bool portrait;
    int count;
    online::CreditLayout want;
  } cases[] = {
      {"one, wide", 854, 480, false, 1, {330, 360, 184, {427, 0}, {284, 0}}},
      {"two, wide", 854, 480, false, 2, {330, 360, 184, {230.58, 623.42}, {284, 284}}},
      {"two, four by three", 640, 480, false, 2, {268.8, 360, 184, {172.8, 467.2}, {284, 284}}},
      {"two, portrait", 640, 1138, true, 2, {330, 400, 224, {320, 320}, {428, 844}}},
      {"one, portrait", 640, 1138, true, 1, {330, 400, 224, {320, 0}, {636, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double top = c.portrait ? 150 : 104;
    const online::CreditLayout got = online::LayOutCredit(c.w, c.h, c.portrait, c.count, top);
    EXPECT_NEAR(got.panel_w, c.want.panel_w, 1e-9);
    EXPECT_NEAR(got.panel_h, c.want.panel_h, 1e-9);
    EXPECT_NEAR(got.square, c.want.square, 1e-9);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_NEAR(got.x[i], c.want.x[i], 1e-9);
      EXPECT_NEAR(got.y[i], c.want.y[i], 1e-9);
    }
  }
}

}  // namespace
}  // namespace qlv
