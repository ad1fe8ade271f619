/*
 * Exercises the online client with no server behind it: accounts stay signed out, boards do not
 * load, and card requests end as unreachable or cancelled. The fixture turns account messages into
 * short lines in `heard`, so a test can compare the order of steps as well as the final account.
 * The last tests replace the client and check the names of the card steps.
 */
#include "players/offline_client.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "players_fixture.hpp"

namespace qlv {
namespace {

struct OnlineClientTest : PlayersTest {
  std::vector<std::string> heard;  // "P1 checking", "P2 none server_unreachable", ...
  // The message carries only the player, so the listener asks the client for the account; a step
  // must therefore already be stored when its message goes out. A step without an error gives two
  // words, as "P1 none", and one with an error gives three.
  Subscription listen = host.messages.subscribe(kQuorlavineAccountChanged, [this](const Value& p) {
    const auto pn = ParsePlayer(p.get("Player").to_plain_text());
    ASSERT_TRUE(pn);
    const AccountState account = Quorlavine(sys).GetAccount(*pn);
    std::string line(ShortName(*pn));
    if (!account.Card) {
      line += " no card";
    } else {
      line.append(" ").append(CardStepName(account.Card->Step));
      if (!account.Card->Error.empty()) line.append(" ").append(account.Card->Error);
    }
    heard.push_back(line);
  });
};

TEST_F(OnlineClientTest, OfflineNobodyIsSignedInAndNoBoardLoads) {
  OnlineClient& client = Quorlavine(sys);
  for (PlayerNumber pn : kPlayers) {
    const AccountState account = client.GetAccount(pn);
    EXPECT_EQ(account.State, SignInState::SignedOut);
    EXPECT_FALSE(account.SignedIn());
    EXPECT_FALSE(account.HasProfile);
    EXPECT_FALSE(account.Card);
    client.RequestBoard(pn);
    // Asking for a board must not leave it "loading", since offline no answer would follow to end
    // that state.
    EXPECT_NE(client.GetBoard(pn).State, "ready");
    EXPECT_NE(client.GetBoard(pn).State, "loading");
    EXPECT_FALSE(client.GetArrowCloud(pn));
  }
  EXPECT_FALSE(client.GetMachine());
  EXPECT_EQ(client.HasCardReaders(), false);
  client.SignOut(P1);
  EXPECT_TRUE(heard.empty());
}

TEST_F(OnlineClientTest, APresentedCardCannotBeLookedUp) {
  host.cards.present(P2, "0123456789");
  EXPECT_EQ(Quorlavine(sys).HasCardReaders(), true);
  // Both lines are there as soon as present() returns: the lookup starts and fails within the
  // call, with no frame run between.
  EXPECT_EQ(heard, (std::vector<std::string>{"P2 checking", "P2 none server_unreachable"}));
  const AccountState account = Quorlavine(sys).GetAccount(P2);
  ASSERT_TRUE(account.Card);
  EXPECT_EQ(account.Card->Hint, "6789");  // never the whole code
  EXPECT_FALSE(Quorlavine(sys).GetAccount(P1).Card);
}

TEST_F(OnlineClientTest, CardBusinessOfflineEndsUnreachableOrCancelled) {
  host.cards.present(P1, "42");
  // A ten-digit code shows its last four digits as the hint, but for a code as short as "42" the
  // hint stays empty, as it would give away the whole code.
  EXPECT_EQ(Quorlavine(sys).GetAccount(P1).Card->Hint, "");
  // Drops the two lines that presenting the card produced, so that the list below holds the card
  // requests alone.
  heard.clear();
  Quorlavine(sys).MakeCardProfile(P1, "ANNA");
  Quorlavine(sys).LinkCardWithPhone(P1);
  Quorlavine(sys).CancelCard(P1);
  Quorlavine(sys).CancelCard(P1);  // nothing left to end
  Quorlavine(sys).LinkCardWithPhone(P2);
  // Making a profile and linking by phone each fail with one line, and the first cancel adds "P1
  // none" without an error. The second cancel and the link for P2, who presented no card, add
  // nothing.
  EXPECT_EQ(heard, (std::vector<std::string>{"P1 none server_unreachable",
                                             "P1 none server_unreachable", "P1 none"}));
  // The cancelled card is left at its first step, its hint kept and nothing else.
  const std::optional<CardReaderState> card = Quorlavine(sys).GetAccount(P1).Card;
  ASSERT_TRUE(card);
  EXPECT_EQ(card->Step, CardStep::None);
  EXPECT_EQ(card->Error, "");
  EXPECT_EQ(card->Digits, 0);
  EXPECT_FALSE(card->Keep);
}

TEST_F(OnlineClientTest, AnInstalledClientStandsInForTheOfflineOne) {
  // Overrides the account alone and inherits the rest, constructor included. Checking is enough
  // for SignedIn() to be true, which the offline client's SignedOut is not.
  struct Signed : OfflineClient {
    using OfflineClient::OfflineClient;
    AccountState GetAccount(PlayerNumber) const override {
      AccountState a;
      a.State = SignInState::Checking;
      return a;
    }
  };
  InstallOnlineClient(sys, std::make_shared<Signed>(sys));
  EXPECT_TRUE(Quorlavine(sys).GetAccount(P1).SignedIn());
  InstallOnlineClient(sys, nullptr);
  EXPECT_FALSE(Quorlavine(sys).GetAccount(P1).SignedIn());
}

TEST(CardStepNames, ReadBackEveryStep) {
  for (const char* name : {"none", "checking", "pin", "signing_in", "new_card", "phone", "new_pin",
                           "confirm_pin", "linking", "linked", "making", "made"}) {
    const auto step = ParseCardStep(name);
    ASSERT_TRUE(step) << name;
    EXPECT_EQ(CardStepName(*step), name);
  }
  // "pinned" starts with the valid name "pin", so a parser that compared only the beginning would
  // wrongly accept it.
  EXPECT_FALSE(ParseCardStep("pinned"));
}

}  // namespace
}  // namespace qlv
