/*
 * Checks the profile panel's decisions as plain values, without opening the screen. Facts, rows or
 * controllers go in, and an index, a place or a look comes out: the row a list opens on, the
 * position and zoom of a panel, the contents of the strip, the controller label and the join
 * prompt. The strip also gets the frame of preview pieces and names a piece only if that frame
 * holds it, which is why the fixture fills the frame before each test.
 */
#include "players/profile_panel.hpp"

#include <gtest/gtest.h>

#include <string>

#include "players_fixture.hpp"
#include "scene/all.hpp"

namespace qlv::SelectProfile {
namespace {

// Fills in just enough for the focus and strip tests; the noteskin, the judgment and the linked
// account stay at their defaults until a test sets them.
ProfileRow Local(int index, const std::string& dir, const std::string& guid = "") {
  ProfileRow r;
  r.index = index;
  r.dir = dir;
  r.displayname = "P" + std::to_string(index);
  r.guid = guid;
  return r;
}

// Leaves the folder empty, since this row stands for no local profile; the remote flag tells it
// apart.
ProfileRow SignInRow(int index) {
  ProfileRow r;
  r.index = index;
  r.remote = true;
  r.displayname = "Sign in";
  return r;
}

TEST(ProfilePanelFocus, OpensOnTheRememberedProfileElseSigningInElseGuest) {
  const ProfileList locals{Local(1, "/Save/LocalProfiles/00000000/", "g0"),
                           Local(2, "/Save/LocalProfiles/00000001/", "g1")};
  ProfileList with_sign_in = locals;
  with_sign_in.push_back(SignInRow(3));
  struct Case {
    const char* what;
    // The three facts are, in order: whether this is a fast switch, the guid of the profile being
    // played, and the folder of the remembered profile. A fast switch goes by the guid alone: with
    // no guid it gives 0, even though the folder would match row 2.
    FocusFacts facts;
    // Null means a list without rows.
    const ProfileList* rows;
    int focus;
  };
  const std::string second = "/Save/LocalProfiles/00000001/";
  const Case cases[] = {
      {"default profile", {false, {}, second}, &locals, 2},
      {"default profile gone, sign-in row",
       {false, {}, "/Save/LocalProfiles/9/"},
       &with_sign_in,
       3},
      {"default profile gone, no sign-in row", {false, {}, "/Save/LocalProfiles/9/"}, &locals, 0},
      {"nothing remembered, sign-in row", {false, {}, {}}, &with_sign_in, 3},
      {"nothing remembered", {false, {}, {}}, &locals, 0},
      {"fast switch: the profile played now", {true, "g1", second}, &with_sign_in, 2},
      {"fast switch as a guest: never the sign-in row", {true, {}, second}, &with_sign_in, 0},
      {"fast switch, unknown profile", {true, "zz", {}}, &with_sign_in, 0},
      {"no rows at all", {false, {}, {}}, nullptr, 0},
  };
  const ProfileList empty;
  for (const Case& c : cases)
    EXPECT_EQ(InitialFocus(c.facts, c.rows ? *c.rows : empty), c.focus) << c.what;
}

TEST(ProfilePanelPlace, SideBySideInLandscapeStackedInPortrait) {
  // The place is the panel's centre. Here x is 427 - 198 = 229 for P1 and 625 for P2, and y lies 6
  // below the middle of the screen.
  const PanelPlace p1 = PlacePanel(854, 480, PlayerNumber::P1);
  const PanelPlace p2 = PlacePanel(854, 480, PlayerNumber::P2);
  EXPECT_DOUBLE_EQ(p1.zoom, 1.2);  // 480 / 400
  EXPECT_DOUBLE_EQ(p1.x, 427 - 165 * 1.2);
  EXPECT_DOUBLE_EQ(p2.x, 427 + 165 * 1.2);
  EXPECT_DOUBLE_EQ(p1.y, 246);
  // A narrow landscape screen keeps both panels on it.
  const PanelPlace narrow = PlacePanel(640, 480, PlayerNumber::P1);
  // Half the width less 16 is 304, and 304 / 279 is about 1.09. That is smaller than the 1.2 the
  // height would allow, so the width decides.
  EXPECT_DOUBLE_EQ(narrow.zoom, (320 - 16) / 279.0);
  // Tests the left edge, half a zoomed panel away from the centre.
  EXPECT_GE(narrow.x - kPanelWidth / 2 * narrow.zoom, 0);
  const PanelPlace top = PlacePanel(640, 1138, PlayerNumber::P1);
  const PanelPlace bottom = PlacePanel(640, 1138, PlayerNumber::P2);
  EXPECT_DOUBLE_EQ(top.zoom, 1.6);
  EXPECT_DOUBLE_EQ(top.x, 320);
  // The middle is 1138 / 2 = 569 and the distance 140 * 1.6 = 224, which puts the panels at 345
  // and 793.
  EXPECT_DOUBLE_EQ(top.y, 569 - 140 * 1.6);
  EXPECT_DOUBLE_EQ(bottom.y, 569 + 140 * 1.6);
  EXPECT_DOUBLE_EQ(PlacePanel(300, 1138, PlayerNumber::P1).zoom, 1);  // never below 1
}

struct ProfilePanelTest : PlayersTest {
  scene::Frame previews = scene::Frame::make();
  void SetUp() override {
    PlayersTest::SetUp();
    // The pieces need nothing but their names. Tests ask for "cel" and "Chromatic.png" precisely
    // because no piece here matches them.
    previews.add(scene::Frame::make().name("NoteSkin_metal"));
    previews.add(scene::Frame::make().name("JudgmentGraphic_Love"));
    previews.add(scene::Frame::make().name("JudgmentGraphic_None"));
  }
};

TEST_F(ProfilePanelTest, TheStripShowsGuestSignInAndLocalProfiles) {
  // A null row means [Guest].
  const StripLook guest = StripFor(sys, nullptr, {}, &previews);
  EXPECT_TRUE(guest.placeholder);
  EXPECT_EQ(guest.placeholder_text, "[Guest]");
  // Unset and empty are different results: for [Guest] there is no line, while the sign-in row
  // below has one with no text in it.
  EXPECT_FALSE(guest.songs);
  EXPECT_FALSE(guest.mods);
  EXPECT_FALSE(guest.noteskin_piece);
  EXPECT_EQ(guest.judgment_piece, "JudgmentGraphic_None");

  const ProfileRow sign_in = SignInRow(2);
  const StripLook remote = StripFor(sys, &sign_in, {}, &previews);
  EXPECT_TRUE(remote.placeholder);
  EXPECT_EQ(remote.placeholder_text, "No avatar");
  EXPECT_EQ(remote.songs, "Play with your Quorlavine account.");
  EXPECT_EQ(remote.mods, "");  // shown, empty
  EXPECT_EQ(remote.judgment_piece, "JudgmentGraphic_None");

  ProfileRow ana = Local(1, "/Save/LocalProfiles/00000000/");
  ana.totalsongs = "1 song played";
  ana.mods = "C450, 0% Mini";
  ana.noteskin = "metal";
  ana.judgment = "Love 2x7 (doubleres).png";
  // The avatars are keyed by the row's index, here 1 for Ana.
  const StripLook local = StripFor(sys, &ana, {{1, "/Save/ana.png"}}, &previews);
  EXPECT_FALSE(local.placeholder);
  EXPECT_EQ(local.avatar, "/Save/ana.png");
  EXPECT_EQ(local.songs, "1 song played");
  EXPECT_EQ(local.noteskin_piece, "NoteSkin_metal");
  EXPECT_EQ(local.judgment_piece, "JudgmentGraphic_Love");
  EXPECT_EQ(local.mods, "C450, 0% Mini");

  // Linked to an account: a second line; previews the screen lacks stay hidden; no avatar.
  ana.quorlavine = "ana_dances";
  ana.noteskin = "cel";
  ana.judgment = "Chromatic.png";
  const StripLook linked = StripFor(sys, &ana, {}, &previews);
  EXPECT_EQ(linked.songs, "1 song played\nQuorlavine: ana_dances");
  // A missing noteskin piece leaves nothing to show, whereas a missing judgment piece falls back
  // to JudgmentGraphic_None.
  EXPECT_FALSE(linked.noteskin_piece);
  EXPECT_EQ(linked.judgment_piece, "JudgmentGraphic_None");
  EXPECT_TRUE(linked.placeholder);
  EXPECT_EQ(linked.placeholder_text, "No avatar");
}

TEST_F(ProfilePanelTest, TheControllerLabelNamesTheSidesControllers) {
  const std::vector<Controller> none;
  // With no controllers connected the label is hidden. Once one is connected, a side without its
  // own shows a dim "No controller" instead.
  EXPECT_FALSE(ControllerLabelFor(sys, P1, none, false).visible);
  const std::vector<Controller> one{{1, "Pad", P1}};
  const ControllerLabelLook mine = ControllerLabelFor(sys, P1, one, false);
  EXPECT_TRUE(mine.visible);
  EXPECT_EQ(mine.text, "Pad");
  EXPECT_FALSE(mine.dim);
  EXPECT_EQ(mine.room, 200);
  const ControllerLabelLook other = ControllerLabelFor(sys, P2, one, true);
  EXPECT_TRUE(other.visible);
  EXPECT_EQ(other.text, "No controller");
  EXPECT_TRUE(other.dim);
  EXPECT_EQ(other.room, 124);
  const std::vector<Controller> two{{1, "Pad", P1}, {2, "Stick", P1}, {3, "Keys", P2}};
  // The names are joined in the order of the list, and Keys is left out because it belongs to P2.
  EXPECT_EQ(ControllerLabelFor(sys, P1, two, false).text, "Pad + Stick");
}

TEST_F(ProfilePanelTest, TheJoinPromptFollowsTheCredits) {
  // The fixture has joined both sides, while the prompt is tested here with nobody joined.
  host.game.unjoin_player(P1);
  host.game.unjoin_player(P2);
  EXPECT_EQ(JoinPrompt(sys), "Press START to join");
  host.prefs.set("CoinMode", Value("CoinMode_Pay"));
  EXPECT_EQ(JoinPrompt(sys), "Insert credits to join");
  host.game.insert_coins(1);
  EXPECT_EQ(JoinPrompt(sys), "Press START to join");
  EXPECT_EQ(CoinsNeededToJoin(sys), 1);
  host.prefs.set("CoinMode", Value("CoinMode_Free"));
  // Empties the credits, so that the prompt cannot be due to the coin inserted above.
  host.game.set_coins(0);
  EXPECT_EQ(JoinPrompt(sys), "Press START to join");
  EXPECT_EQ(CoinsNeededToJoin(sys), 0);
}

}  // namespace
}  // namespace qlv::SelectProfile
