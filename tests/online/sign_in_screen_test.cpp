// The sign-in screen against the running local service: a side signed in for this game, a
// declined code and a new one, the add target's side and its sign-in let go of when the keep
// fails, nobody to sign in; the code read back from the screen's picture; the panel's sizes.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/net/host_online_client.hpp"
#include "host/paint/painter.hpp"
#include "look/look.hpp"
#include "online/accounts.hpp"
#include "online/sign_in_screen.hpp"
#include "players/offline_client.hpp"
#include "players/profile_select_sign_in.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/player_numbers.hpp"
#include "tests/qr_decode.hpp"
#include "tests/support/local_service.hpp"

namespace qlv {
namespace {

// Drives the screen as a player would, by buttons and by what is drawn, while the local service
// plays the phone's part. Texts are found by their path in the scene, so renaming a node of the
// panel breaks these helpers at run time, not when compiling.
struct SignInScreenTest : tests::OnlineTest {
  void open(online::SignInScreenTarget target) {
    // The target travels through the shared online context, not through the screen change, so it
    // has to be in place before the screen is set. The two frames afterwards let the new screen
    // come up before a test reads it.
    online::SignInTargetOf(sys.context<online::OnlineContext>()) = std::move(target);
    host.screens.set_new_screen(online::kSignInScreen);
    run_frames(2);
  }
  std::string text(const char* path) { return find<scene::Text>(path).text(); }
  std::string status() { return text("SignIn/Panel/Status"); }
  // Gives an empty string while the block is hidden, whatever text the node inside it still holds.
  // Tests can therefore wait for a code to appear or go away by its visibility.
  std::string code() {
    return find("SignIn/Panel/CodeBlock").is_drawn() ? text("SignIn/Panel/CodeBlock/Code") : "";
  }
  bool code_shown() { return !code().empty(); }
  // The frame after the press gives the screen a chance to act on it, so a test can read the
  // result straight away.
  void press(const std::string& button) {
    host.screens.press(P1, button);
    run_frames(1);
  }
};

// Follows a sign-in from the code to the way out: the code is shown, painted and decoded, the
// service approves it, the account appears on the side, and the screen leaves by itself for its
// `back`.
TEST_F(SignInScreenTest, ASideSignsInForThisGameAndTheScreenLeavesForItsWayBack) {
  host.game.join_player(P1);
  open({.pn = "P1", .back = "ScreenSelectStyle"});
  EXPECT_EQ(text("SignIn/Explanation"), "Signing in Player 1 for this game.");
  ASSERT_TRUE(pump([&] { return code_shown(); }));
  EXPECT_EQ(status(), "Scan with your phone, or type the code at 127.0.0.1:" +
                          std::to_string(service.port()) + "/link.");
  EXPECT_EQ(text("SignIn/Panel/CodeBlock/At"),
            "at 127.0.0.1:" + std::to_string(service.port()) + "/link");
  // The code on screen reads back as the approval page, once the screen has come in.
  run_for(0.5);
  const double w = host.display.width(), h = host.display.height();
  // Paints what the screens hold into an image at the display's own size, so the square is judged
  // by the pixels a phone's camera would get.
  host::Painter painter{host.fonts, host.textures, host.log};
  const host::PaintedImage image =
      painter.paint(host.screens.picture_trees(), w, h, int(w), int(h));
  // Comparing the whole list also proves that exactly one code is in the picture. Its address must
  // carry the same code as the text, or scanning and typing would lead to different sign-ins.
  EXPECT_EQ(tests::DecodeQrCodes(image),
            std::vector<std::string>{service.url() + "/link?code=" + code()});

  ASSERT_TRUE(service.approve(code(), "anna"));
  ASSERT_TRUE(pump([&] { return status() == "Signed in as Anna."; }));
  EXPECT_TRUE(find("SignIn/Panel/Square/AccountIcon").is_drawn());
  EXPECT_EQ(Quorlavine(sys).GetAccount(P1).Username, "anna");
  // Brackets the pause in which the greeting can be read: the screen is still up after 2.0 seconds
  // and gone by 2.6.
  run_for(2.0);
  EXPECT_EQ(top_screen(), online::kSignInScreen);
  run_for(0.6);
  EXPECT_EQ(top_screen(), "ScreenSelectStyle");
  EXPECT_TRUE(Quorlavine(sys).GetAccount(P1).SignedIn());  // kept for this game
}

// A refusal is an ordinary outcome, not the end of the screen: the block is hidden, the status
// explains in pink, and nothing new is requested until Start.
TEST_F(SignInScreenTest, ADeclinedCodeWaitsForStartAndStartAsksForANewOne) {
  host.game.join_player(P1);
  open({.pn = "P1", .back = "ScreenTitleMenu"});
  ASSERT_TRUE(pump([&] { return code_shown(); }));
  const std::string first = code();
  ASSERT_TRUE(service.deny(first));
  ASSERT_TRUE(pump([&] { return !code_shown(); }));
  EXPECT_EQ(status(), "The sign-in was declined.  Press Start to try again.");
  EXPECT_EQ(find("SignIn/Panel/Status").state().corners[0], Look::Colors.Pink);
  press("Start");
  ASSERT_TRUE(pump([&] { return code_shown(); }));
  // The declined code is spent, so showing it again would leave the player with one that can't be
  // approved.
  EXPECT_NE(code(), first);
  // Leaves while the second code is still waiting. The check after it shows that the pending
  // attempt is dropped with the screen, so the side is not left half signed in.
  press("Back");
  run_for(0.6);
  EXPECT_EQ(top_screen(), "ScreenTitleMenu");
  EXPECT_EQ(Quorlavine(sys).GetAccount(P1).State,
            SignInState::SignedOut);  // the attempt was cancelled
}

TEST_F(SignInScreenTest, ALongFailureIsCutAndFitsThePanelUnderTheCode) {
  std::string rambling;
  // Sixty copies of a 39-character sentence make 2340 characters, far beyond the 200 bytes allowed
  // for the whole status, including the advice to press Start that must survive the cut.
  for (int i = 0; i < 60; ++i) rambling += "The service is having a very long day. ";
  // The route has to be replaced before the screen opens, since the screen asks for its code on
  // its own. The text is captured by copy, so the handler does not depend on the local string.
  service.route("POST", "auth/device", [rambling](const tests::LocalService::Request&) {
    return tests::LocalService::Fail(503, "UNAVAILABLE", rambling);
  });
  host.game.join_player(P1);
  open({.pn = "P1", .back = "ScreenTitleMenu"});
  ASSERT_TRUE(pump([&] { return status().ends_with("Press Start to try again."); }));
  EXPECT_LT(status().size(), 200u);
  auto& line = find<scene::Text>("SignIn/Panel/Status");
  // The line's y is measured from the panel's middle, so its lower edge is compared with half the
  // panel's height.
  const double half_panel = find<scene::Quad>("SignIn/Panel/Glass/Fill").state().height / 2;
  EXPECT_LE(line.state().y + line.zoomed_height() / 2, half_panel);
  // "At" lies inside CodeBlock and its y is relative to that block, whereas the status sits
  // directly in the panel. Adding the block's y brings both into the same coordinates.
  EXPECT_GE(line.state().y - line.zoomed_height() / 2,
            find("SignIn/Panel/CodeBlock/At").state().y + find("SignIn/Panel/CodeBlock").state().y);
}

TEST_F(SignInScreenTest, AnAddTargetKeepsTheSignInWithANewProfileAndFindsItTheNextTime) {
  // Runs the whole add once and returns the final status, so the second pass can be compared with
  // the first. It uses EXPECT because gtest's ASSERT macros return without a value and don't
  // compile in a lambda that returns a string.
  const auto add_as_anna = [&] {
    open({.add = true, .back = "ScreenTitleMenu"});
    run_for(0.25);
    EXPECT_TRUE(pump([&] { return code_shown(); }));
    EXPECT_TRUE(service.approve(code(), "anna"));
    EXPECT_TRUE(pump([&] { return status().find("Your profile") == 0; }));
    return status();
  };
  EXPECT_EQ(add_as_anna(), "Your profile Anna is ready.");
  // A new local profile keeps the sign-in; the side's own sign-in is over.
  std::string id;
  for (const AccountState& p : Quorlavine(sys).GetProfiles())
    if (p.Name == "Anna") id = p.Id;
  ASSERT_FALSE(id.empty());
  // The service must hold one session for the account, the one the profile uses. A second would
  // mean the side's temporary sign-in was left open. A missing token becomes "-", which shows up
  // as a mismatch.
  EXPECT_EQ(service.sessions_of("anna"),
            std::vector<std::string>{Quorlavine(sys).GetProfileSessionToken(id).value_or("-")});
  EXPECT_EQ(Quorlavine(sys).GetAccount(P1).State, SignInState::SignedOut);
  EXPECT_EQ(host.files.read("/Save/Quorlavine/RemoteProfiles/anna/kept.txt"), id + "\n");
  EXPECT_EQ(host.files.read("/Save/Quorlavine/RemoteProfiles/anna/kept-version.txt"), "0\n");
  ASSERT_TRUE(host.files.read(host::kKeptSignInsFile));
  EXPECT_NE(host.files.read(host::kKeptSignInsFile)->find("\"" + id + "\""), std::string::npos);
  EXPECT_EQ(online::LinkedName(sys.context<online::OnlineContext>(), online::ProfileDir(id)),
            "Anna");
  run_for(2.9);
  EXPECT_EQ(top_screen(), "ScreenTitleMenu");
  // The side was joined for the sake of adding a profile, so it has to be free again once the
  // screen has gone.
  EXPECT_FALSE(host.game.is_side_joined(P1));

  // The same account again: its profile here signs in by itself, the new sign-in is let go.
  EXPECT_EQ(add_as_anna(), "Your profile Anna is already on this device, linked.");
  EXPECT_EQ(Quorlavine(sys).GetAccount(P1).State, SignInState::SignedOut);
  // Each comparison adds 0 or 1. The count must stay at 1, since a second add of the same account
  // is meant to find the first profile and not make a twin.
  int annas = 0;
  for (const AccountState& p : Quorlavine(sys).GetProfiles()) annas += p.Name == "Anna";
  EXPECT_EQ(annas, 1);
}

TEST_F(SignInScreenTest, AKeptSignInTheDeviceCannotSaveIsToldAsForThisSessionOnly) {
  // A folder full of things where the kept sign-ins file would be written.
  const std::filesystem::path file = *host.files.real_path(host::kKeptSignInsFile);
  // Creating a folder below the file's path turns the path itself into a directory, so writing a
  // file there fails. This has to be done before the approval, because the keep follows it.
  std::filesystem::create_directories(file / "in-the-way");
  open({.add = true, .back = "ScreenTitleMenu"});
  run_for(0.25);
  ASSERT_TRUE(pump([&] { return code_shown(); }));
  ASSERT_TRUE(service.approve(code(), "anna"));
  ASSERT_TRUE(pump([&] { return status().find("Your profile") == 0; }));
  // A keep that can't reach the disk still counts as done, with the limitation added to the usual
  // sentence, so the player knows the profile will not stay signed in.
  EXPECT_EQ(status(), std::string("Your profile Anna is ready.  ") + host::kKeptForTheSession);
  run_for(0.5);  // the status takes the bad tone's colour
  EXPECT_EQ(find("SignIn/Panel/Status").state().corners[0], Look::Colors.Pink);
  // The profile plays signed in for now.
  std::string id;
  for (const AccountState& p : Quorlavine(sys).GetProfiles())
    if (p.Name == "Anna") id = p.Id;
  EXPECT_TRUE(Quorlavine(sys).GetProfileSessionToken(id));
}

TEST_F(SignInScreenTest, AnAddTargetWhoseKeepFailsLetsTheSignInGoAsItLeaves) {
  // An account whose name would pick a folder outside the accounts' folder is not kept.
  service.add_account({"../bo", "", nlohmann::json::object()});
  // The side was not joined: the screen joins it, signs it in to keep, and lets it go again.
  open({.add = true, .back = "ScreenTitleMenu"});
  EXPECT_EQ(text("SignIn/Explanation"),
            "Your profile is made on this device and linked to your account.");
  // Joining is not done at once: the side is still free after the two frames of open() and joined
  // 0.15 seconds later. The other add tests wait 0.25 seconds before looking for a code for the
  // same reason.
  EXPECT_FALSE(host.game.is_side_joined(P1));
  run_for(0.15);
  EXPECT_TRUE(host.game.is_side_joined(P1));
  ASSERT_TRUE(pump([&] { return code_shown(); }));
  ASSERT_TRUE(service.approve(code(), "../bo"));
  ASSERT_TRUE(
      pump([&] { return status().find("Press Start to try again.") != std::string::npos; }));
  EXPECT_EQ(status(), "This device couldn't keep the sign-in.  Press Start to try again.");
  // The service approved the sign-in and just the keeping failed, so the side stays signed in.
  // That is what makes the retry below possible without another code.
  EXPECT_TRUE(Quorlavine(sys).GetAccount(P1).SignedIn());
  // Start tries keeping again with the same sign-in: no new code.
  press("Start");
  EXPECT_FALSE(code_shown());
  // No code is waiting at the service, which shows that Start repeated the keep and did not begin
  // a new attempt.
  EXPECT_EQ(service.pending_codes().size(), 0u);
  press("Back");
  run_for(0.6);
  EXPECT_EQ(top_screen(), "ScreenTitleMenu");
  EXPECT_EQ(Quorlavine(sys).GetAccount(P1).State, SignInState::SignedOut);
  EXPECT_FALSE(host.game.is_side_joined(P1));
  // "../bo" below the RemoteProfiles folder would resolve to this path, so this looks where a
  // folder made from the raw name would land.
  EXPECT_FALSE(host.files.exists("/Save/Quorlavine/bo"));
  EXPECT_TRUE(Quorlavine(sys).GetProfiles().empty());
}

TEST_F(SignInScreenTest, NobodyToSignInFailsAtOnceEveryTime) {
  // Neither a side nor an add is given. The failure needs no answer from the service, so the
  // status is read without pumping, and Start must give the same result again.
  open({.back = "ScreenTitleMenu"});
  EXPECT_EQ(status(), "No profile or player to sign in.  Press Start to try again.");
  press("Start");
  EXPECT_EQ(status(), "No profile or player to sign in.  Press Start to try again.");
  EXPECT_EQ(top_screen(), online::kSignInScreen);
}

TEST_F(SignInScreenTest, TheProgramKeepsProfileSelectionsSignInPanelsBesideTheOnlineAccount) {
  // The online account's load steps leave the players' own in place.
  EXPECT_NE(sys.functions.find(ProfileSignIn::Load), nullptr);
}

// The screen in both shapes, its code read back from the picture ("test-pictures/").
struct SignInScreenShapes : tests::OnlineTest, ::testing::WithParamInterface<bool> {
  // The parameter chooses the shape: true is portrait. The same flag names the picture below, so
  // the two runs don't overwrite each other's file.
  SignInScreenShapes() : OnlineTest(GetParam() ? tests::kPortrait : tests::kLandscape) {}
};

TEST_P(SignInScreenShapes, TheCodeReadsBackAsTheApprovalPage) {
  host.game.join_player(P1);
  // Signs in the second side, with both sides joined, so the code's address is also checked for a
  // player other than P1.
  online::SignInTargetOf(sys.context<online::OnlineContext>()) =
      online::SignInScreenTarget{.pn = "P2", .back = "ScreenTitleMenu"};
  host.game.join_player(PlayerNumber::P2);
  host.screens.set_new_screen(online::kSignInScreen);
  ASSERT_TRUE(pump([&] { return find("SignIn/Panel/CodeBlock").is_drawn(); }));
  run_for(0.5);
  const double w = host.display.width(), h = host.display.height();
  host::Painter painter{host.fonts, host.textures, host.log};
  const host::PaintedImage image =
      painter.paint(host.screens.picture_trees(), w, h, int(w), int(h));
  const std::string code = find<scene::Text>("SignIn/Panel/CodeBlock/Code").text();
  EXPECT_EQ(tests::DecodeQrCodes(image),
            std::vector<std::string>{service.url() + "/link?code=" + code});
  std::filesystem::create_directories("test-pictures");
  EXPECT_TRUE(painter.paint_png(host.screens.picture_trees(), w, h, int(w), int(h),
                                std::string("test-pictures/online_sign_in_screen") +
                                    (GetParam() ? "_portrait" : "") + ".png"));
}
INSTANTIATE_TEST_SUITE_P(Shapes, SignInScreenShapes, ::testing::Bool());

TEST(SignInLayout, ThePanelAndTheSquareFitTheScreen) {
  // The wanted values are panel width, panel height and square, in that order. 854x480 appears
  // twice: the phone flag alone shrinks the square from 260 to 220 and leaves the panel as it is.
  const struct {
    double w, h;
    bool portrait, phone;
    online::SignInLayout want;
  } cases[] = {
      {854, 480, false, false, {700, 330, 260}},   {1280, 720, false, false, {700, 340, 270}},
      {640, 480, false, false, {600, 330, 240}},   {854, 480, false, true, {700, 330, 220}},
      {640, 1138, true, false, {460, 560, 257.6}}, {390, 844, true, true, {350, 560, 220}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const online::SignInLayout got = online::LayOutSignIn(c.w, c.h, c.portrait, c.phone);
    EXPECT_DOUBLE_EQ(got.panel_w, c.want.panel_w);
    EXPECT_DOUBLE_EQ(got.panel_h, c.want.panel_h);
    EXPECT_DOUBLE_EQ(got.square, c.want.square);
  }
}

}  // namespace
}  // namespace qlv
