/*
 * Checks signing in with a card, from the rules for a single step up to the panel a player sees.
 * The first tests need no panel: they map steps and errors to status lines and run button presses
 * through PressCard, which changes a CardSide and returns the call to make. The panel tests then
 * play the online client, setting card steps with set_card and pressing buttons, and compare the
 * pieces shown, the status and the calls sent. Order matters there, since an approval or a focused
 * choice from one step carries over to later ones.
 */
#include "players/card_sign_in.hpp"

#include <gtest/gtest.h>

#include "look/look.hpp"
#include "sign_in_fixture.hpp"

namespace qlv {
namespace {

using namespace ProfileSignIn;

TEST(CardSteps, GroupsAndStatusLines) {
  struct Case {
    CardStep step;
    const char* error;
    std::optional<StatusKey> status;
    // Whether PIN digits are being entered, whether the step's piece covers the sign-in code, and
    // whether an approval has to wait for the card. They vary separately: Linking holds the side
    // without covering it, and NewCard covers without holding.
    bool pin, covering, holds;
  };
  const Case cases[] = {
      {CardStep::None, "", std::nullopt, false, false, false},
      {CardStep::Checking, "", StatusKey{"CardChecking", Tone::Quiet}, false, false, false},
      {CardStep::Pin, "", StatusKey{"CardPin", Tone::Quiet}, true, true, false},
      {CardStep::SigningIn, "", StatusKey{"CardSigningIn", Tone::Quiet}, false, false, false},
      {CardStep::NewCard, "", StatusKey{"CardNewCard", Tone::Quiet}, false, true, false},
      {CardStep::Phone, "", StatusKey{"CardPhone", Tone::Quiet}, false, false, false},
      {CardStep::NewPin, "", StatusKey{"CardNewPin", Tone::Quiet}, true, true, true},
      {CardStep::ConfirmPin, "", StatusKey{"CardConfirmPin", Tone::Quiet}, true, true, true},
      {CardStep::Linking, "", StatusKey{"CardLinking", Tone::Quiet}, false, false, true},
      {CardStep::Linked, "", StatusKey{"CardLinked", Tone::Good}, false, false, false},
      {CardStep::Making, "", StatusKey{"CardMaking", Tone::Quiet}, false, false, true},
      {CardStep::Made, "", StatusKey{"CardMade", Tone::Good}, false, true, true},
      // Errors speak while no step or a PIN step is under way.
      {CardStep::None, "wrong_pin", StatusKey{"CardWrongPin", Tone::Bad}, false, false, false},
      {CardStep::Pin, "locked", StatusKey{"CardLocked", Tone::Bad}, true, true, false},
      {CardStep::ConfirmPin, "pins_differ", StatusKey{"CardPinsDiffer", Tone::Bad}, true, true,
       true},
      {CardStep::None, "card_taken", StatusKey{"CardTaken", Tone::Bad}, false, false, false},
      {CardStep::None, "too_many_cards", StatusKey{"CardTooMany", Tone::Bad}, false, false, false},
      {CardStep::None, "server_unreachable", StatusKey{"CardUnreachable", Tone::Bad}, false, false,
       false},
      {CardStep::NewPin, "E42", StatusKey{"CardFailed", Tone::Bad}, true, true, true},
      {CardStep::NewCard, "wrong_pin", StatusKey{"CardNewCard", Tone::Quiet}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(CardStepName(c.step)) + " " + c.error);
    // An error code without a line of its own, such as E42, falls to CardFailed. In NewCard an
    // error is passed over and the step's own line stays.
    EXPECT_EQ(CardStatusKey(Card(c.step, c.error)), c.status);
    EXPECT_EQ(IsPinStep(c.step), c.pin);
    EXPECT_EQ(IsCoveringStep(c.step), c.covering);
    EXPECT_EQ(HoldsSide(c.step), c.holds);
  }
}

// Places 0 to 25 are the letters, 26 to 35 the digits, and 36 to 38 the blank, the dot and the
// dash. END and DEL are places too, but they stand for actions and so have no character.
TEST(CardName, PlacesRunFromAToDelete) {
  EXPECT_EQ(NameCharacter(0), "A");
  EXPECT_EQ(NameCharacter(25), "Z");
  EXPECT_EQ(NameCharacter(26), "0");
  EXPECT_EQ(NameCharacter(35), "9");
  EXPECT_EQ(NameCharacter(36), " ");
  EXPECT_EQ(NameCharacter(37), ".");
  EXPECT_EQ(NameCharacter(38), "-");
  EXPECT_EQ(NameCharacter(kNameEnd), "");
  EXPECT_EQ(NameCharacter(kNameDelete), "");
}

// A run of presses on a card in one step, and what came of it.
struct PressCase {
  const char* what;
  CardStep step;
  // Set while a name is being picked: the name so far and the place of the character on offer.
  std::optional<Naming> naming;
  // 1 is NEW PROFILE and 2 is LINK ACCOUNT. With no value nothing has been focused yet, and START
  // then acts as NEW PROFILE.
  std::optional<int> choice;
  std::vector<std::string> buttons;
  // After the last press:
  bool taken;
  // PressCard has no client to talk to, so it returns the wanted call and leaves making it to the
  // caller.
  CardPress::Call call;
  std::string name;  // the profile's name, or the name so far while picking
  std::optional<int> at;
  std::optional<int> choice_after;
  // Stays true in the last case: a press that the card does not take leaves the old naming as it
  // was, even though the step has moved on.
  bool naming_after;
};

TEST(CardPresses, DoWhatTheStepAsks) {
  using Call = CardPress::Call;
  // In "a character is added", START adds A at place 0, the move goes to place 1 and the second
  // START adds B, which gives "AB" at place 1. With twelve characters START is still taken but
  // changes nothing. END trims blanks at both ends, so "  ANA  " becomes "ANA", and a name of
  // blanks alone is replaced by one with the card's ending, "PLAYER 4711".
  const PressCase cases[] = {
      {"left from A lands on DEL",
       CardStep::NewCard,
       Naming{"", 0},
       1,
       {"MenuLeft"},
       true,
       Call::None,
       "",
       kNameDelete,
       1,
       true},
      {"right from DEL lands on A",
       CardStep::NewCard,
       Naming{"", kNameDelete},
       1,
       {"DownRight"},
       true,
       Call::None,
       "",
       0,
       1,
       true},
      {"a character is added",
       CardStep::NewCard,
       Naming{"", 0},
       1,
       {"Start", "MenuRight", "Start"},
       true,
       Call::None,
       "AB",
       1,
       1,
       true},
      {"twelve is the most",
       CardStep::NewCard,
       Naming{"ABCDEFGHIJKL", 3},
       1,
       {"Start"},
       true,
       Call::None,
       "ABCDEFGHIJKL",
       3,
       1,
       true},
      {"DEL takes one away",
       CardStep::NewCard,
       Naming{"ABCDEFGHIJKL", kNameDelete},
       1,
       {"Center"},
       true,
       Call::None,
       "ABCDEFGHIJK",
       kNameDelete,
       1,
       true},
      {"BACK takes one away",
       CardStep::NewCard,
       Naming{"AB", 5},
       1,
       {"Back"},
       true,
       Call::None,
       "A",
       5,
       1,
       true},
      {"BACK on nothing goes back to the choice",
       CardStep::NewCard,
       Naming{"", 5},
       2,
       {"Select"},
       true,
       Call::None,
       "",
       std::nullopt,
       2,
       false},
      {"END trims the name",
       CardStep::NewCard,
       Naming{"  ANA  ", kNameEnd},
       1,
       {"Start"},
       true,
       Call::MakeProfile,
       "ANA",
       std::nullopt,
       1,
       false},
      {"END on blanks names the card",
       CardStep::NewCard,
       Naming{"   ", kNameEnd},
       1,
       {"Start"},
       true,
       Call::MakeProfile,
       "PLAYER 4711",
       std::nullopt,
       1,
       false},
      {"a move from no choice focuses LINK ACCOUNT",
       CardStep::NewCard,
       std::nullopt,
       std::nullopt,
       {"MenuDown"},
       true,
       Call::None,
       "",
       std::nullopt,
       2,
       false},
      {"a move goes to the other choice",
       CardStep::NewCard,
       std::nullopt,
       2,
       {"MenuUp"},
       true,
       Call::None,
       "",
       std::nullopt,
       1,
       false},
      {"START on NEW PROFILE picks a name",
       CardStep::NewCard,
       std::nullopt,
       std::nullopt,
       {"Start"},
       true,
       Call::None,
       "",
       0,
       std::nullopt,
       true},
      {"START on LINK ACCOUNT links with a phone",
       CardStep::NewCard,
       std::nullopt,
       2,
       {"Start"},
       true,
       Call::LinkWithPhone,
       "",
       std::nullopt,
       2,
       false},
      {"BACK on the choice drops the card",
       CardStep::NewCard,
       std::nullopt,
       1,
       {"Back"},
       true,
       Call::Cancel,
       "",
       std::nullopt,
       1,
       false},
      {"START on the keep code drops the card",
       CardStep::Made,
       std::nullopt,
       1,
       {"Start"},
       true,
       Call::Cancel,
       "",
       std::nullopt,
       1,
       false},
      {"BACK in a PIN step drops the card",
       CardStep::ConfirmPin,
       std::nullopt,
       1,
       {"Back"},
       true,
       Call::Cancel,
       "",
       std::nullopt,
       1,
       false},
      {"START in a PIN step is not the card's",
       CardStep::Pin,
       std::nullopt,
       1,
       {"Start"},
       false,
       Call::None,
       "",
       std::nullopt,
       1,
       false},
      {"BACK with no card business is not the card's",
       CardStep::None,
       std::nullopt,
       1,
       {"Back"},
       false,
       Call::None,
       "",
       std::nullopt,
       1,
       false},
      {"a move while linking is not the card's",
       CardStep::Linking,
       std::nullopt,
       1,
       {"MenuLeft"},
       false,
       Call::None,
       "",
       std::nullopt,
       1,
       false},
      {"naming ends when the step is no longer new_card",
       CardStep::Made,
       Naming{"AB", 1},
       1,
       {"MenuLeft"},
       false,
       Call::None,
       "AB",
       1,
       1,
       true},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.what);
    CardSide side;
    side.naming = c.naming;
    side.choice = c.choice;
    CardPress last;
    // The side carries the state from press to press, while the result is judged for the last
    // press alone.
    for (const std::string& b : c.buttons) last = PressCard(side, Card(c.step), b);
    EXPECT_EQ(last.taken, c.taken);
    EXPECT_EQ(last.call, c.call);
    EXPECT_EQ(side.choice, c.choice_after);
    ASSERT_EQ(side.naming.has_value(), c.naming_after);
    // Asking for the profile ends the naming, so the finished name is read from the press. While
    // picking goes on it is read from the side, and otherwise there is no name to compare.
    if (c.call == Call::MakeProfile) {
      EXPECT_EQ(last.name, c.name);
    } else if (side.naming) {
      EXPECT_EQ(side.naming->name, c.name);
    }
    if (side.naming) {
      EXPECT_EQ(side.naming->at, c.at);
    }
  }
}

struct CardPanelTest : SignInTest {
  void SetUp() override {
    SignInTest::SetUp();
    // Readers are switched on after the shared set-up and before a test opens the panel.
    client->readers = true;
  }
};

TEST_F(CardPanelTest, EachStepShowsItsPieceAndStatus) {
  open();
  attempt().show(Link());
  client->set_card(P1, Card(CardStep::Checking));
  EXPECT_EQ(status(), "Checking your card…");
  EXPECT_TRUE(shows(P1, "QR"));
  EXPECT_FALSE(shows(P1, "Keep"));  // a card step is under way
  client->set_card(P1, Card(CardStep::Pin, "", 2));
  EXPECT_FALSE(shows(P1, "QR"));
  EXPECT_FALSE(shows(P1, "Code"));
  EXPECT_TRUE(shows(P1, "CardPin"));
  EXPECT_EQ(text(P1, "CardPin.Ending"), "Card 4711");
  // Two digits have been entered, so the second dot has the player's colour and the third is still
  // faint.
  EXPECT_EQ(piece(P1, "CardPin.Dot2").state().corners[0], Look::PlayerColor(P1));
  EXPECT_NEAR(piece(P1, "CardPin.Dot3").state().corners[0].a, 0.35, 1e-9);
  // A refused PIN arrives as the same step with an error and no digits, so the player can enter it
  // again at once.
  client->set_card(P1, Card(CardStep::Pin, "wrong_pin", 0));
  EXPECT_EQ(status(), "That PIN is wrong. Try again.");
  EXPECT_EQ(side().status.tone, Tone::Bad);
  client->set_card(P1, Card(CardStep::NewCard));
  EXPECT_TRUE(shows(P1, "CardChoice"));
  EXPECT_FALSE(shows(P1, "CardPin"));
  EXPECT_EQ(text(P1, "Hints"), "UP/DOWN: choose · START: go on · BACK: drop the card");
  panels->Input(Press(P1, "Start"));  // NEW PROFILE
  EXPECT_TRUE(shows(P1, "CardName"));
  EXPECT_FALSE(shows(P1, "CardChoice"));
  EXPECT_EQ(text(P1, "CardName.Name"), "_");
  EXPECT_EQ(text(P1, "CardName.Character"), "A");
  // From A, 36 moves pass the letters and digits and reach the blank, which is shown as the word
  // SPACE. Three more pass the dot and the dash and reach END at place 39.
  for (int i = 0; i < 36 - 0; ++i) panels->Input(Press(P1, "MenuRight"));
  EXPECT_EQ(text(P1, "CardName.Character"), "SPACE");
  panels->Input(Press(P1, "MenuRight"));
  panels->Input(Press(P1, "MenuRight"));
  panels->Input(Press(P1, "MenuRight"));
  EXPECT_EQ(text(P1, "CardName.Character"), "END");
  panels->Input(Press(P1, "Start"));
  // No character was added, so START on END sends the name made from the card's ending.
  EXPECT_EQ(client->calls.back(), "MakeCardProfile P1 PLAYER 4711");
  CardReaderState made = Card(CardStep::Made);
  made.Keep = CardKeep{{"11", "11"}, "KEEP-1"};
  client->set_card(P1, made);
  EXPECT_TRUE(shows(P1, "CardKeep"));
  EXPECT_EQ(text(P1, "CardKeep.Code"), "KEEP-1");
  EXPECT_EQ(status(), "Your profile is ready. Scan the code to keep it.");
  EXPECT_EQ(side().status.tone, Tone::Good);
  EXPECT_EQ(text(P1, "Hints"), "START: done");
}

TEST_F(CardPanelTest, ThePhoneStepAsksForExactlyOneNewCode) {
  open();
  attempt().show(Link());
  client->set_card(P1, Card(CardStep::NewCard));
  panels->Input(Press(P1, "MenuDown"));
  panels->Input(Press(P1, "Start"));
  EXPECT_EQ(client->calls.back(), "LinkCardWithPhone P1");
  // Counted before the step begins. The first Phone update asks for a new code; the two repeats
  // report the same step and must not replace the code the player may already be scanning.
  const std::size_t before = attempts.size();
  client->set_card(P1, Card(CardStep::Phone));
  client->set_card(P1, Card(CardStep::Phone));
  client->set_card(P1, Card(CardStep::Phone));
  EXPECT_EQ(attempts.size(), before + 1);
  attempt().show(Link());
  EXPECT_EQ(status(), "Approve the code on your phone to link card 4711.");
  // A second new card on the same screen starts with the choice last focused.
  client->set_card(P1, Card(CardStep::NewCard));
  EXPECT_EQ(side().card.focused(), 2);
}

TEST_F(CardPanelTest, AnApprovalWaitsWhileTheCardHoldsTheSide) {
  open();
  attempt().show(Link());
  client->set_card(P1, Card(CardStep::NewPin, "", 1));
  // The approval arrives while NewPin holds the side, so it is put aside in after_card. ConfirmPin
  // and Made hold the side as well, and START merely sends CancelCard; the preparation begins when
  // the client reports the step as None.
  attempt().approve({"Ana", ""});
  EXPECT_TRUE(preparations.empty());
  EXPECT_TRUE(side().card.after_card);
  EXPECT_FALSE(shows(P1, "AccountIcon"));  // the PIN covers it
  client->set_card(P1, Card(CardStep::ConfirmPin, "", 4));
  EXPECT_TRUE(preparations.empty());
  CardReaderState made = Card(CardStep::Made);
  client->set_card(P1, made);
  EXPECT_TRUE(preparations.empty());
  panels->Input(Press(P1, "Start"));  // the keep code has been seen
  EXPECT_EQ(client->calls.back(), "CancelCard P1");
  client->set_card(P1, Card(CardStep::None));
  ASSERT_EQ(preparations.size(), 1u);
  EXPECT_EQ(status(), "Signed in as Ana.");
  EXPECT_TRUE(shows(P1, "AccountIcon"));
}

TEST_F(CardPanelTest, BackOnAPinDropsTheCardAndKeepsTheCode) {
  open();
  attempt().show(Link());
  client->set_card(P1, Card(CardStep::Pin));
  panels->Input(Press(P1, "Back"));
  EXPECT_EQ(client->calls.back(), "CancelCard P1");
  // Without a card step, BACK leads to the profiles. Here the press belongs to the PIN, so the
  // panel has to stay open.
  EXPECT_TRUE(panels->IsOpen(P1));
  // First there is no card state at all, then a card with no step under way. After both, the code
  // shown before the PIN is back without another attempt being shown.
  client->set_card(P1, std::nullopt);
  client->set_card(P1, Card(CardStep::None));
  EXPECT_TRUE(shows(P1, "QR"));
  EXPECT_TRUE(shows(P1, "Keep"));
}

TEST_F(CardPanelTest, TheOtherSidesCardAndAClosedPanelLeaveTheStatusAlone) {
  open(P1);
  attempt().show(Link());
  const std::string shown = status(P1);
  // Card updates reach the panels by side. This one belongs to P2, whose panel is not open, so P1
  // keeps its line and P2 gets none.
  client->set_card(P2, Card(CardStep::Checking));
  EXPECT_EQ(status(P1), shown);
  EXPECT_EQ(status(P2), "");
  EXPECT_EQ(text(P1, "Hints"), "LEFT/RIGHT: keep me signed in · BACK: profiles");
}

TEST_F(CardPanelTest, OfflineAPresentedCardCannotBeChecked) {
  // The panels are let go after the client is removed, so that open() starts without one.
  InstallOnlineClient(sys, nullptr);
  panels.reset();
  open();
  // With no client to report card steps, the card comes in through the host's own readers, and the
  // panel has to answer by itself.
  host.cards.present(P1, "00001234");
  EXPECT_EQ(status(), "The card can't be checked: the online service can't be reached.");
  EXPECT_EQ(side().status.tone, Tone::Bad);
}

}  // namespace
}  // namespace qlv
