/*
 * Plays the profile selection screen through button presses, taps, messages and the menu timer on
 * a running host. Controllers, memory cards and the sign-in are simple implementations that the
 * test fills and reads directly. A test sets preferences, metrics and functions first, then opens
 * the screen, acts for each side, and finally compares the sides' readiness, the chosen profiles,
 * the coins and the messages sent. That order matters, because the lists choose their first row
 * from the remembered profiles as the screen opens. The table tests open the screen anew for each
 * case on the same host.
 */
#include "players/profile_select.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/state_table.hpp"
#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "frontend/later_subsystems.hpp"
#include "frontend/load_steps.hpp"
#include "host/host.hpp"
#include "host/screens/profile_select_screen.hpp"
#include "look/load_steps.hpp"
#include "players/later_subsystems.hpp"
#include "players/load_steps.hpp"
#include "players/profile_select_input.hpp"
#include "players/profile_select_sign_in.hpp"
#include "scene/all.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::SelectProfile {
namespace {

struct FakeControllers : Controllers {
  std::vector<Controller> list;
  // The requested moves in order, kept apart from the list so that a test can tell that a refused
  // move was not asked for at all.
  std::vector<std::pair<int, PlayerNumber>> moves;
  std::vector<Controller> GetControllers() const override { return list; }
  // Changes the list as well, so that a later GetControllers() shows the controller on its new
  // side.
  bool SetControllerPlayer(int device, PlayerNumber side) override {
    moves.emplace_back(device, side);
    for (Controller& c : list)
      if (c.device == device) c.side = side;
    return true;
  }
};

struct FakeCards : MemoryCards {
  std::map<PlayerNumber, std::string> cards;
  // A side without an entry has no card in.
  std::optional<std::string> CardName(PlayerNumber pn) const override {
    auto it = cards.find(pn);
    return it == cards.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
};

// A sign-in that the test completes by hand.
struct FakeSignIn : ProfileSignIn::Module {
  // Indexed by the player's number, 0 for P1 and 1 for P2, like the callbacks below.
  std::array<bool, 2> open{false, false};
  std::array<ProfileSignIn::Ready, 2> ready{};
  std::vector<std::string> inputs;
  bool IsOpen(PlayerNumber pn) const override { return open[static_cast<std::size_t>(pn)]; }
  // Only stores the callback. Nothing is reported until the test calls sign_in(), so the state in
  // between can be examined.
  void Open(PlayerNumber pn, ProfileSignIn::Ready r) override {
    open[static_cast<std::size_t>(pn)] = true;
    ready[static_cast<std::size_t>(pn)] = std::move(r);
  }
  // Also drops the result, so that a closed sign-in leaves no profile behind for its side.
  void Close(PlayerNumber pn) override {
    open[static_cast<std::size_t>(pn)] = false;
    result(pn).reset();
  }
  void Back(PlayerNumber pn) override { Close(pn); }
  void Input(const ButtonEvent& e) override { inputs.push_back(e.GameButton); }
  bool Tap(PlayerNumber, double, double) override { return true; }
  std::unique_ptr<scene::Frame> Panel(PlayerNumber) override {
    return std::make_unique<scene::Frame>(scene::Frame::make().name("SignIn").visible(false));
  }
  // The side signs in with the profile of that ID (or one for this game only).
  void sign_in(PlayerNumber pn, std::optional<std::string> id, const std::string& name) {
    // The sign-in is closed and its result stored before the callback runs, so whoever is called
    // finds both already in place.
    open[static_cast<std::size_t>(pn)] = false;
    result(pn) = ProfileSignIn::SignInResult{std::move(id), name};
    ready[static_cast<std::size_t>(pn)](pn, name);
  }
};

// Made before the system, which holds them, and gone after it.
struct ProfileFakes {
  FakeControllers controllers;
  FakeCards cards;
};

// The order of the bases matters: they are constructed from left to right and destroyed in
// reverse, so the controllers and cards exist before the system is built and outlive it.
struct SelectProfileTest : ProfileFakes, tests::ScreenTest {
  SelectProfileTest()
      : ScreenTest({.load_steps =
                        [](System& sys) {
                          RegisterLookLoadSteps(sys);
                          RegisterFrontendLoadSteps(sys);
                          RegisterPlayersLoadSteps(sys);
                        },
                    .services =
                        [this](tests::ServiceSwaps& s) {
                          // Hands over addresses and not copies, so what a test later puts into
                          // controllers or cards is seen by the screen.
                          s.controllers = &controllers;
                          s.memory_cards = &cards;
                        }}) {}
  // Null until with_sign_in() is called.
  std::shared_ptr<FakeSignIn> sign_in;
  ProfileInfo ana, bo;

  void SetUp() override {
    ScreenTest::SetUp();
    // Ana becomes row 1 and Bo row 2. IDs below 4 stay free, so that a test can add a profile that
    // sorts before them.
    ana = make_at("00000004", "Ana");
    bo = make_at("00000005", "Bo");
    host.theme.set_metric("ScreenSelectProfile", "TimerSeconds", Value(30));
  }
  // A local profile in the folder of that ID.
  ProfileInfo make_at(const std::string& id, const std::string& name) {
    // Writing the folder's file is what creates the profile: the host then lists it under the ID
    // given by the folder, which find_or_create does not let the test choose.
    EXPECT_TRUE(host.files.write("/Save/LocalProfiles/" + id + "/Editable.ini",
                                 "[Editable]\nDisplayName=" + name + "\n"));
    for (const ProfileInfo& p : host.profiles.local_profiles())
      if (p.id == id) return p;
    ADD_FAILURE() << id;
    return {};
  }
  // Called before open(), since the sign-in row and the module have to be there when the screen is
  // built.
  void with_sign_in() {
    sys.functions.define(fn::RemoteProfilesOn, [] { return true; });
    sys.functions.define(fn::Online, [] { return true; });
    sign_in = std::make_shared<FakeSignIn>();
    // The function and the test share one module, so the test can complete or close the very
    // sign-in that the screen opened.
    auto module = sign_in;
    sys.functions.define(ProfileSignIn::Load,
                         [module]() -> std::shared_ptr<ProfileSignIn::Module> { return module; });
  }
  // Opens the screen with these sides joined and waits until it takes input.
  void open(std::vector<PlayerNumber> joined) {
    for (PlayerNumber pn : joined) host.game.join_player(pn);
    host.screens.set_new_screen("ScreenSelectProfile");
    // Passes the first half second, in which the screen takes no input.
    run_for(0.6);
    ASSERT_TRUE(screen());
    ASSERT_TRUE(screen()->input);
  }
  // Runs one frame after the press, so that its effects can be checked straight away.
  void press(PlayerNumber pn, const std::string& button) {
    host.screens.press(pn, button);
    host.frame();
  }
  // Looked up on each call, because the table tests open several screens one after another.
  Screen* screen() { return CurrentScreen(sys); }
  Input& input() { return *screen()->input; }
  bool on_screen() { return top_screen() == "ScreenSelectProfile"; }
  // Waits for the finish (0.5 s after Off) and the screen's leaving.
  void finish() {
    run_for(1.2);
    EXPECT_FALSE(on_screen());
  }
  std::string chosen(PlayerNumber pn) {
    const auto& p = host.profiles.chosen(pn);
    return p ? p->display_name : "guest";
  }
  std::string pref(const std::string& name) { return host.prefs.get(name).to_plain_text(); }
};

TEST_F(SelectProfileTest, BothPlayersChooseTheirProfiles) {
  host.prefs.set("DefaultLocalProfileIDP1", Value(ana.id));
  open({P1, P2});
  EXPECT_EQ(screen()->focused_row(P1)->displayname, "Ana");
  EXPECT_EQ(screen()->focused_index(P2), 0);  // nothing remembered: [Guest]
  // From [Guest] at 0 to Ana at 1, then Bo at 2.
  press(P2, "MenuDown");
  press(P2, "MenuDown");
  EXPECT_EQ(screen()->focused_row(P2)->displayname, "Bo");
  EXPECT_EQ(screen()->panel(P2)->selected_text().text(), "Bo");
  press(P1, "Start");
  EXPECT_TRUE(input().ready(P1));
  // One ready side does not end the screen while the other is still choosing.
  EXPECT_TRUE(on_screen());
  press(P2, "Start");
  EXPECT_TRUE(input().finished());
  finish();
  EXPECT_EQ(chosen(P1), "Ana");
  EXPECT_EQ(chosen(P2), "Bo");
  EXPECT_EQ(pref("DefaultLocalProfileIDP2"), bo.id);  // the engine remembers the choice
}

TEST_F(SelectProfileTest, TheSecondSideCannotTakeTheProfileTheReadySideChose) {
  host.prefs.set("DefaultLocalProfileIDP1", Value(ana.id));
  host.prefs.set("DefaultLocalProfileIDP2", Value(ana.id));
  open({P1, P2});
  press(P1, "Start");
  // Forgets the messages sent so far, so that the count covers just P2's refused press.
  host.messages.clear_history();
  press(P2, "Start");
  EXPECT_FALSE(input().ready(P2));
  EXPECT_EQ(host.messages.count("InvalidChoice"), 1);
  // Both lists opened on Ana, so one step up reaches [Guest].
  press(P2, "MenuUp");  // [Guest] may be chosen by both
  press(P2, "Start");
  finish();
  EXPECT_EQ(chosen(P1), "Ana");
  EXPECT_EQ(chosen(P2), "guest");
  // [Guest] on either side empties both default profiles.
  EXPECT_EQ(pref("DefaultLocalProfileIDP2"), "");
}

TEST_F(SelectProfileTest, APlayerJoiningLateChoosesToo) {
  open({P1});
  EXPECT_TRUE(screen()->panel(P2)->join_frame().state().visible);
  EXPECT_FALSE(screen()->panel(P2)->scroller_frame().state().visible);
  press(P2, "Start");  // joins
  EXPECT_TRUE(host.game.is_side_joined(P2));
  // The press that joins a side does not also choose the row in focus; that takes a second Start.
  EXPECT_FALSE(input().ready(P2));
  EXPECT_FALSE(screen()->panel(P2)->join_frame().state().visible);
  EXPECT_TRUE(screen()->panel(P2)->scroller_frame().state().visible);
  press(P1, "Start");  // [Guest]
  // Longer than the half second between Off and the finish, so a screen that had begun to end
  // would be gone by now.
  run_for(1);
  EXPECT_TRUE(on_screen());
  press(P2, "MenuDown");
  press(P2, "Start");
  finish();
  EXPECT_EQ(chosen(P1), "guest");
  EXPECT_EQ(chosen(P2), "Ana");
}

TEST_F(SelectProfileTest, APlayerJoiningWhileTheOtherIsReadyIsWaitedFor) {
  open({P1, P2});
  press(P1, "Start");
  // P1 is ready and P2 counts as ready once it has unjoined, yet that alone does not finish the
  // screen; a side has to choose.
  press(P2, "Back");   // unjoins: nothing readies the screen
  press(P2, "Start");  // joins again
  run_for(1);
  EXPECT_TRUE(on_screen());
  EXPECT_TRUE(screen()->panel(P1)->join_frame().state().visible);  // "Waiting"
  EXPECT_EQ(screen()->panel(P1)->prompt().text(), "Waiting...");
  press(P2, "Start");
  finish();
}

TEST_F(SelectProfileTest, TheOnlyOtherSideUnjoiningLeavesTheReadySideWaiting) {
  open({P1, P2});
  press(P1, "Start");
  press(P2, "Back");
  EXPECT_FALSE(host.game.is_side_joined(P2));
  // P1's earlier choice is not acted on when P2 leaves. P1 has to take it back and press Start
  // again.
  run_for(1);
  EXPECT_TRUE(on_screen());
  press(P1, "Back");  // takes the choice back
  EXPECT_FALSE(input().ready(P1));
  press(P1, "Start");
  finish();
}

TEST_F(SelectProfileTest, ButtonsDoWhatTheSidesStateAllows) {
  struct Case {
    const char* state;
    const char* button;
    // A side that has not joined counts as ready, since nobody needs to wait for it. That is why
    // the rows ending with P1 not joined expect true here.
    bool joined_after, ready_after;
    // Compared only while P1 has joined; otherwise the 1 has no effect.
    int focus_after;
  };
  // Each case starts from its state, with P1 on Ana (row 1) while it has joined.
  const Case cases[] = {
      {"not joined", "Start", true, false, 1},    {"not joined", "Center", true, false, 1},
      {"not joined", "MenuDown", false, true, 1}, {"not joined", "Back", false, true, 1},
      {"choosing", "Start", true, true, 1},       {"choosing", "MenuDown", true, false, 2},
      {"choosing", "DownRight", true, false, 2},  {"choosing", "MenuUp", true, false, 0},
      {"choosing", "DownLeft", true, false, 0},   {"choosing", "Back", false, true, 1},
      {"choosing", "Select", false, true, 1},     {"choosing", "MenuStart", true, false, 1},
      {"ready", "Start", true, true, 1},          {"ready", "MenuDown", true, true, 1},
      {"ready", "Back", true, false, 1},
  };
  host.prefs.set("DefaultLocalProfileIDP1", Value(ana.id));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " " + c.button);
    // The cases share one host, so both sides leave before the next screen opens.
    host.game.unjoin_player(P1);
    host.game.unjoin_player(P2);
    const std::string state = c.state;
    // P2 stays joined and choosing so that nobody's readiness ends the screen.
    open(state == "not joined" ? std::vector{P2} : std::vector{P1, P2});
    // Readies P1 first, so that the button of the case meets a side that has already chosen.
    if (state == "ready") press(P1, "Start");
    press(P1, c.button);
    EXPECT_EQ(host.game.is_side_joined(P1), c.joined_after);
    EXPECT_EQ(input().ready(P1), c.ready_after);
    if (host.game.is_side_joined(P1)) {
      EXPECT_EQ(screen()->focused_index(P1), c.focus_after);
    }
    EXPECT_TRUE(on_screen());
  }
}

TEST_F(SelectProfileTest, ListsDoNotWrapAtEitherEnd) {
  open({P1, P2});
  host.messages.clear_history();
  press(P1, "MenuUp");
  EXPECT_EQ(screen()->focused_index(P1), 0);
  // The message accompanies a real move, so a press against the end of the list sends none.
  EXPECT_EQ(host.messages.count("DirectionButton"), 0);
  for (int i = 0; i < 4; ++i) press(P1, "MenuDown");
  EXPECT_EQ(screen()->focused_index(P1), 2);
  // Four presses meet two rows below [Guest]: the first two move and the last two do nothing.
  EXPECT_EQ(host.messages.count("DirectionButton"), 2);
}

TEST_F(SelectProfileTest, NoInputIsTakenInTheFirstHalfSecond) {
  host.game.join_player(P1);
  host.screens.set_new_screen("ScreenSelectProfile");
  // 0.2 s falls inside the half second without input; the further 0.4 s below passes its end.
  run_for(0.2);
  press(P1, "MenuDown");
  EXPECT_EQ(screen()->focused_index(P1), 0);
  // The early press was dropped and not kept for later: the next one moves to row 1, not row 2.
  run_for(0.4);
  press(P1, "MenuDown");
  EXPECT_EQ(screen()->focused_index(P1), 1);
}

// The menu timer runs out with the sides in each state.
TEST_F(SelectProfileTest, TheTimersEndNeverStripsAReadySideNorLeavesTwoOnOneProfile) {
  struct Case {
    const char* what;
    int p1_focus, p2_focus;  // rows: 0 [Guest], 1 Ana, 2 Bo
    bool p1_ready, p2_ready;
    const char* p1_plays;
    const char* p2_plays;
  };
  // When neither side is ready, a profile both stand on goes to neither, so both play as guests.
  // When one is ready, it keeps the profile and the other becomes the guest. Two guests do not
  // conflict.
  const Case cases[] = {
      {"both on Ana, neither ready", 1, 1, false, false, "guest", "guest"},
      {"both on Ana, P1 ready", 1, 1, true, false, "Ana", "guest"},
      {"both on Ana, P2 ready", 1, 1, false, true, "guest", "Ana"},
      {"different profiles", 1, 2, false, false, "Ana", "Bo"},
      {"one ready on its own", 2, 1, true, false, "Bo", "Ana"},
      {"both on [Guest]", 0, 0, false, false, "guest", "guest"},
  };
  // Replaces the 30 seconds from SetUp and has to come before open(), as the timer starts with the
  // screen.
  host.theme.set_metric("ScreenSelectProfile", "TimerSeconds", Value(2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.game.unjoin_player(P1);
    host.game.unjoin_player(P2);
    // The host remembers the choices of the case before, which would otherwise move the opening
    // focus and throw off the number of presses below.
    for (const char* pref : {"DefaultLocalProfileIDP1", "DefaultLocalProfileIDP2"})
      host.prefs.set(pref, Value(""));  // both lists open on [Guest]
    open({P1, P2});
    for (int i = 0; i < c.p1_focus; ++i) press(P1, "MenuDown");
    for (int i = 0; i < c.p2_focus; ++i) press(P2, "MenuDown");
    if (c.p1_ready) press(P1, "Start");
    if (c.p2_ready) press(P2, "Start");
    // The timer's 2 s and the half second to the finish come to 2.5 s, so 3 s are enough.
    run_for(3);
    EXPECT_FALSE(on_screen());
    EXPECT_EQ(chosen(P1), c.p1_plays);
    EXPECT_EQ(chosen(P2), c.p2_plays);
  }
}

TEST_F(SelectProfileTest, TheTimersEndComparesTheProfileASignInBroughtNotTheRow) {
  with_sign_in();
  host.theme.set_metric("ScreenSelectProfile", "TimerSeconds", Value(2));
  open({P1, P2});
  // Both start on the sign-in row (row 3); P1 signs in and gets Ana's profile.
  ASSERT_TRUE(sign_in->IsOpen(P1));
  // P1's list still stands on row 3, but what it plays is now Ana's profile.
  sign_in->sign_in(P1, ana.id, "Ana");
  EXPECT_TRUE(input().ready(P1));
  EXPECT_EQ(screen()->panel(P1)->selected_text().text(), "Ana");
  // P2's sign-in opened along with the screen; it is closed so that the presses below move the
  // list.
  sign_in->Close(P2);
  press(P2, "MenuUp");
  press(P2, "MenuUp");  // Ana's row, at another place in the list than the sign-in row
  run_for(3);
  // Comparing rows would find 3 and 1, no conflict, and let both play Ana. Comparing the profiles
  // finds the same one twice and makes the side that was not ready a guest.
  EXPECT_FALSE(on_screen());
  EXPECT_EQ(chosen(P1), "Ana");
  EXPECT_EQ(chosen(P2), "guest");
}

TEST_F(SelectProfileTest, BothOnTheSignInRowAreQueuedToSignInAfterTheScreen) {
  with_sign_in();
  host.theme.set_metric("ScreenSelectProfile", "TimerSeconds", Value(2));
  open({P1, P2});
  // Closing the sign-ins leaves both lists resting on the sign-in row with no result.
  sign_in->Close(P1);
  sign_in->Close(P2);
  // Set after the opening, so it does not move P1's focus. Finding it empty at the end shows that
  // the finish cleared it.
  host.prefs.set("DefaultLocalProfileIDP1", Value(ana.id));
  run_for(3);
  EXPECT_FALSE(on_screen());
  // Both sides may stand on this row, since it is no profile of its own; they are queued with P1
  // first.
  EXPECT_EQ(sys.part<RemoteSignInQueue>().sides, (std::vector<PlayerNumber>{P1, P2}));
  EXPECT_EQ(chosen(P1), "guest");
  EXPECT_EQ(pref("DefaultLocalProfileIDP1"), "");
}

TEST_F(SelectProfileTest, ASignInBringingTheOtherSidesProfileIsRefused) {
  with_sign_in();
  host.prefs.set("DefaultLocalProfileIDP2", Value(ana.id));
  open({P1, P2});
  EXPECT_TRUE(sign_in->IsOpen(P1));  // no profile remembered: straight into signing in
  EXPECT_FALSE(sign_in->IsOpen(P2));
  press(P2, "Start");
  EXPECT_TRUE(input().ready(P2));
  sign_in->sign_in(P1, ana.id, "Ana");
  EXPECT_FALSE(input().ready(P1));
  // The refused result is dropped, so it cannot be played when the screen ends.
  EXPECT_FALSE(sign_in->result(P1));
  // A sign-in for this game only plays without a local profile.
  sign_in->open[0] = true;
  // Without an ID there is no local profile that could clash with P2's, so P1 becomes ready. As P2
  // is ready already, this ends the screen.
  sign_in->sign_in(P1, std::nullopt, "ana_dances");
  finish();
  EXPECT_EQ(chosen(P1), "guest");
  EXPECT_EQ(chosen(P2), "Ana");
}

TEST_F(SelectProfileTest, AKeptSignInPlaysItsProfileByIdEvenWhenTheListMoved) {
  with_sign_in();
  host.prefs.set("DefaultLocalProfileIDP2", Value(bo.id));
  open({P1, P2});
  EXPECT_EQ(screen()->focused_index(P2), 2);  // Bo is the list's second row
  // The sign-in keeps a new local profile, which the engine lists first.
  make_at("00000001", "Cy");
  // With Cy in front, Ana moves from row 1 to 2 and Bo from 2 to 3. P2's list was built before
  // that and still says 2, so playing by row number would give P2 Ana.
  sign_in->sign_in(P1, "00000001", "Cy");
  press(P2, "Start");
  finish();
  EXPECT_EQ(chosen(P1), "Cy");
  EXPECT_EQ(chosen(P2), "Bo");
}

TEST_F(SelectProfileTest, BackWithNobodyJoinedCancelsOrInAFastSwitchShakesThePanels) {
  open({});
  host.messages.clear_history();
  // During a fast switch Back must not lead to the title menu, even with nobody joined, so the
  // same press is answered with a message.
  sys.global().FastProfileSwitchInProgress = true;
  press(P1, "Back");
  EXPECT_EQ(host.messages.count("PreventEscape"), 1);
  EXPECT_TRUE(on_screen());
  sys.global().FastProfileSwitchInProgress = false;
  press(P1, "Back");
  run_for(0.5);
  EXPECT_EQ(top_screen(), "ScreenTitleMenu");
}

TEST_F(SelectProfileTest, PayModeTakesACreditToJoinAndRefundsItOnUnjoin) {
  host.prefs.set("CoinMode", Value("CoinMode_Pay"));
  open({});
  // In pay mode a press without credits does nothing, and the side can try again once a coin is
  // in.
  press(P1, "Start");
  EXPECT_FALSE(host.game.is_side_joined(P1));  // no credits
  host.game.insert_coins(1);
  press(P1, "Start");
  EXPECT_TRUE(host.game.is_side_joined(P1));
  EXPECT_EQ(host.game.coins(), 0);
  press(P1, "Back");
  EXPECT_FALSE(host.game.is_side_joined(P1));
  // The credit comes back because the side left before playing.
  EXPECT_EQ(host.game.coins(), 1);
}

TEST_F(SelectProfileTest, TheTwoForOneCreditPremiumChargesTheFirstAndRefundsTheLast) {
  host.prefs.set("CoinMode", Value("CoinMode_Pay"));
  host.prefs.set("Premium", Value("Premium_2PlayersFor1Credit"));
  host.game.insert_coins(1);
  open({});
  press(P1, "Start");
  press(P2, "Start");
  // P1's joining takes the one credit, and P2 joins with none left.
  EXPECT_EQ(host.game.coins(), 0);
  EXPECT_TRUE(host.game.is_side_joined(P2));
  press(P2, "Back");
  // P1 is still in on that credit, so P2's leaving returns nothing. It is P1, the last to leave,
  // who gets it back.
  EXPECT_EQ(host.game.coins(), 0);
  press(P1, "Back");
  EXPECT_EQ(host.game.coins(), 1);
}

TEST_F(SelectProfileTest, AControllerMovesToASideBeforeItJoins) {
  controllers.list = {{7, "Pad", P2}};
  open({});
  // Built by hand instead of through press(), because the move depends on which controller sent
  // the event. Its number 7 matches the device in the list.
  ButtonEvent left = FirstPressOf(P2, "MenuLeft");
  left.device.is_joystick = true;
  left.controller = 7;
  host.messages.clear_history();
  EXPECT_TRUE(host.screens.input(left));
  EXPECT_EQ(controllers.moves, (std::vector<std::pair<int, PlayerNumber>>{{7, P1}}));
  EXPECT_EQ(host.messages.count("ControllerMoved"), 1);
  // Toward a side that has joined: refused with a shake of that side.
  controllers.list = {{7, "Pad", P2}};
  // The list was put back to P2 just before, since the first move had changed it to P1. Now that
  // P1 has joined, the same event has to be refused.
  host.game.join_player(P1);
  EXPECT_TRUE(host.screens.input(left));
  // Still the one move from before: the refusal comes before the controllers are asked to change
  // anything.
  EXPECT_EQ(controllers.moves.size(), 1u);
  EXPECT_EQ(host.messages.count("InvalidChoice"), 1);
  EXPECT_TRUE(screen()->panel(P1)->controller_label().state().visible);
}

TEST_F(SelectProfileTest, AMemoryCardPlaysTheCardsProfile) {
  // The card is in before the screen opens, so the panel shows the icon and the card's name
  // instead of the list.
  cards.cards[P1] = "CardKid";
  open({P1});
  EXPECT_TRUE(screen()->panel(P1)->usb_icon().state().visible);
  EXPECT_FALSE(screen()->panel(P1)->scroller_frame().state().visible);
  EXPECT_EQ(screen()->panel(P1)->selected_text().text(), "CardKid");
  press(P1, "MenuDown");  // directions do nothing on a card
  EXPECT_EQ(screen()->focused_index(P1), 0);
  // The choice is read from the host's own screen, as a card has no local profile to compare.
  auto* engine = dynamic_cast<host::ProfileSelectScreen*>(host.screens.top());
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->code(P1), ProfileCode::Card);
}

TEST_F(SelectProfileTest, TenInvalidChoicesPlayTheEasterEggOnce) {
  host.prefs.set("DefaultLocalProfileIDP1", Value(ana.id));
  host.prefs.set("DefaultLocalProfileIDP2", Value(ana.id));
  open({P1, P2});
  press(P1, "Start");
  host.messages.clear_history();
  // Goes two past the tenth refusal, so that a message repeated on the 11th or 12th would show up
  // in the count.
  for (int i = 0; i < 12; ++i) press(P2, "Start");
  EXPECT_EQ(host.messages.count("InvalidChoice"), 12);
  EXPECT_EQ(host.messages.count("What"), 1);
}

TEST_F(SelectProfileTest, OnlyTheMastersPanelIsBuiltForOneSidePreferred) {
  // Set before the screen opens, because it decides which panels are built. For the side left out,
  // panel() returns null.
  SetThemePref(sys, "PreferredStyle", Value("single"));
  open({P1});
  EXPECT_TRUE(screen()->panel(P1));
  EXPECT_FALSE(screen()->panel(P2));
  press(P2, "Start");  // the other side's buttons do nothing
  EXPECT_FALSE(host.game.is_side_joined(P2));
}

struct SelectProfileMoreTest : SelectProfileTest {
  // Sends a tap as the message the screen listens to. The coordinates are those of the screen, the
  // same that PlacePanel works in.
  void tap(double x, double y) {
    Value p = Value::table(true);
    p.as_table().set("X", x);
    p.as_table().set("Y", y);
    host.messages.broadcast("TouchTap", p);
    host.frame();
  }
  // Sends a named button code for one side, with the player given under the engine's name.
  void code(const std::string& name, PlayerNumber pn) {
    Value p = Value::table(true);
    p.as_table().set("Name", name);
    p.as_table().set("PlayerNumber", EngineName(pn));
    host.messages.broadcast("Code", p);
    host.frame();
  }
};

TEST_F(SelectProfileMoreTest, ATapOnAJoinPanelJoinsThatSide) {
  open({});
  // The size has to be that of the screen in the test. P2's centre is then at 625, 246, and the
  // tap lands at 725, 146.
  const PanelPlace p2 = PlacePanel(854, 480, P2);
  tap(p2.x + 100, p2.y - 100);  // inside the panel, near its corner
  EXPECT_TRUE(host.game.is_side_joined(P2));
  EXPECT_FALSE(host.game.is_side_joined(P1));
  tap(5, 5);  // on no panel
  EXPECT_FALSE(host.game.is_side_joined(P1));
}

TEST_F(SelectProfileMoreTest, ATapOnSignInJoinsTheSideAndOpensItsSignIn) {
  with_sign_in();
  host.prefs.set("DefaultLocalProfileIDP1", Value(ana.id));
  open({P2});
  sign_in->Close(P2);
  // The button is found in two steps: an offset in the panel's own units (46 in from the left
  // edge, 20 above the top) is multiplied by the zoom and then added to the panel's centre.
  const PanelPlace p1 = PlacePanel(854, 480, P1);
  // The SIGN IN button stands above the panel's top left corner.
  tap(p1.x + (-kPanelWidth / 2 + 46) * p1.zoom, p1.y + (-kPanelHeight / 2 - 20) * p1.zoom);
  EXPECT_TRUE(host.game.is_side_joined(P1));
  EXPECT_TRUE(sign_in->IsOpen(P1));
  // Open, the button (PROFILES) goes back to the list.
  tap(p1.x + (-kPanelWidth / 2 + 46) * p1.zoom, p1.y + (-kPanelHeight / 2 - 20) * p1.zoom);
  EXPECT_FALSE(sign_in->IsOpen(P1));
}

TEST_F(SelectProfileMoreTest, StartIsRefusedByTheProfileEachSidePlaysNotByTheRowsTheyStandOn) {
  // P1's list rests on Ana's row, but P1 signed in through its SIGN IN button and plays what
  // the sign-in brought; P2 then chooses Ana's row.
  struct Case {
    // The ID of the local profile the sign-in brings; no value means an account without one.
    std::optional<std::string> p1_signs_in_as;
    bool refused;
  };
  const Case cases[] = {
      {std::string("00000005"), false},  // Bo's profile: Ana is free
      {std::nullopt, false},             // an account for this game only: Ana is free
      {std::string("00000004"), true},   // Ana's own profile: P2 may not take it too
  };
  with_sign_in();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p1_signs_in_as.value_or("none"));
    // Both sides leave so that the next case starts without the readiness of the last.
    host.game.unjoin_player(P1);
    host.game.unjoin_player(P2);
    host.prefs.set("DefaultLocalProfileIDP1", Value(ana.id));
    host.prefs.set("DefaultLocalProfileIDP2", Value(ana.id));
    open({P1, P2});
    // The test depends on this: with both lists on Ana's row, comparing rows would refuse P2 in
    // all three cases, while two of them must be allowed.
    ASSERT_EQ(screen()->focused_index(P1), screen()->focused_index(P2));
    const PanelPlace p1 = PlacePanel(854, 480, P1);
    tap(p1.x + (-kPanelWidth / 2 + 46) * p1.zoom, p1.y + (-kPanelHeight / 2 - 20) * p1.zoom);
    ASSERT_TRUE(sign_in->IsOpen(P1));
    // The same name is used throughout, so the outcomes can differ only through the ID.
    sign_in->sign_in(P1, c.p1_signs_in_as, "someone");
    ASSERT_TRUE(input().ready(P1));
    host.messages.clear_history();
    press(P2, "Start");
    EXPECT_EQ(input().ready(P2), !c.refused);
    EXPECT_EQ(host.messages.count("InvalidChoice"), c.refused ? 1 : 0);
  }
}

TEST_F(SelectProfileMoreTest, TheSelectCodeCancelsWithNobodyJoinedAndNeverInPayMode) {
  // Pay mode is tested first and on the same screen, which shows that the coin mode is read when
  // the code arrives and not when the screen opens.
  host.prefs.set("CoinMode", Value("CoinMode_Pay"));
  open({});
  code("Select", P1);
  run_for(0.5);
  EXPECT_TRUE(on_screen());
  host.prefs.set("CoinMode", Value("CoinMode_Home"));
  code("Select", P1);
  run_for(0.5);
  EXPECT_EQ(top_screen(), "ScreenTitleMenu");
}

TEST_F(SelectProfileMoreTest, AFastSwitchChargesNothingAndEndsItsFlag) {
  host.prefs.set("CoinMode", Value("CoinMode_Pay"));
  host.game.insert_coins(1);
  // Set before the opening, because the dimmed background is built with the screen.
  sys.global().FastProfileSwitchInProgress = true;
  open({P1});
  EXPECT_TRUE(screen()->underlay->child("Dim"));
  press(P2, "Start");
  EXPECT_TRUE(host.game.is_side_joined(P2));
  // P2 joined in pay mode with a credit at hand, and it was not taken.
  EXPECT_EQ(host.game.coins(), 1);
  host.messages.clear_history();
  press(P1, "Start");
  press(P2, "Start");
  finish();
  EXPECT_FALSE(sys.global().FastProfileSwitchInProgress);
  // No card is in, so song selection has no need to reload; the next test is the counterpart.
  EXPECT_EQ(host.messages.count("ReloadScreenForMemoryCards"), 0);
}

TEST_F(SelectProfileMoreTest, AFastSwitchWithACardInReloadsSongSelection) {
  cards.cards[P1] = "CardKid";
  sys.global().FastProfileSwitchInProgress = true;
  open({P1});
  press(P1, "Start");
  finish();
  // Sent once, although only P1 has joined and chosen.
  EXPECT_EQ(host.messages.count("ReloadScreenForMemoryCards"), 1);
  EXPECT_FALSE(sys.global().FastProfileSwitchInProgress);
}

TEST_F(SelectProfileMoreTest, AKeptProfileIsBroughtUpToDateBeforeTheSideIsReady) {
  // Holds the callback that ends the refresh, so the test decides when it is over and can look at
  // the busy side before that.
  fn::RefreshDone later;
  std::string refreshed;
  sys.functions.define(fn::RefreshKeptProfile,
                       [&](const std::string& dir, fn::RefreshProgress, fn::RefreshDone done) {
                         refreshed = dir;
                         later = std::move(done);
                       });
  host.prefs.set("DefaultLocalProfileIDP1", Value(ana.id));
  open({P1, P2});
  press(P1, "Start");
  EXPECT_EQ(refreshed, ana.dir);
  // Busy and not yet ready: the choice has been made, but the side still waits for its profile.
  EXPECT_TRUE(input().busy(P1));
  EXPECT_FALSE(input().ready(P1));
  press(P1, "MenuDown");  // a busy side's input is ignored
  EXPECT_EQ(screen()->focused_index(P1), 1);
  later(false, "offline");  // played whatever the refresh reports
  // A failed refresh does not keep the side from playing; the profile is used as it is.
  EXPECT_TRUE(input().ready(P1));
  EXPECT_FALSE(input().busy(P1));
}

TEST_F(SelectProfileTest, TheHintLineNamesControllersWhenSomeAreConnected) {
  // Reads the text anew on each call. A missing text gives "?", which fails the comparison visibly
  // instead of using a null pointer.
  const auto hint = [this] {
    const auto* text = dynamic_cast<const scene::Text*>(screen()->hints_frame->child("Text"));
    return text ? text->text() : std::string("?");
  };
  open({P1});
  EXPECT_EQ(hint(), "UP/DOWN: choose · START: play · BACK: leave");
  controllers.list = {{1, "Pad", P1}};
  // Changing the list alone tells the screen nothing; the message makes it write the hint again.
  host.messages.broadcast("ControllerSidesChanged");
  EXPECT_NE(hint().find("LEFT/RIGHT before joining"), std::string::npos) << hint();
}

}  // namespace
}  // namespace qlv::SelectProfile
