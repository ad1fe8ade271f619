#pragma once
// The product's native online-service client as profile and song selection call it: the sides'
// sign-ins and their card readers, chart boards, and the linked outside services. Until the
// online account's subsystem brings a client that talks to the service, the one in force is the
// offline client: nobody is signed in, no board ever loads and a presented card cannot be looked
// up. Optional operations answer nothing when a client lacks them; callers take that as a no.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qr_codes.hpp"
#include "platform/subscription.hpp"
#include "platform/types.hpp"

namespace qlv {

class System;
struct Song;

// Where a card presented at a side's reader stands; the client moves it from step to step.
enum class CardStep {
  None,
  Checking,
  Pin,
  SigningIn,
  NewCard,
  Phone,
  NewPin,
  ConfirmPin,
  Linking,
  Linked,
  Making,
  Made
};
// "none", "checking", "pin", "signing_in", ...
std::string_view CardStepName(CardStep step);
std::optional<CardStep> ParseCardStep(std::string_view name);

// A made card profile's code for keeping it on a phone.
struct CardKeep {
  std::vector<std::string> QR;  // rows of "1" (dark) and "0", first row on top
  std::string Code;
};

struct CardReaderState {
  CardStep Step = CardStep::None;
  std::string Error;  // empty, "wrong_pin", "locked", "pins_differ", "card_taken", ...
  std::string Hint;   // a short text naming the card to its owner
  int Digits = 0;     // PIN digits typed so far
  std::optional<CardKeep> Keep;
};

struct AccountState {
  std::string State = "signed_out";  // "signed_in" and "checking" count as signed in
  bool HasProfile = false;           // the side's own profile signs it in
  std::string DisplayName;           // may be empty
  std::string Username;
  bool Credit = false;  // a sign-in for this game only
  std::optional<CardReaderState> Card;
  bool SignedIn() const { return State == "signed_in" || State == "checking"; }
};

struct BoardPlayer {
  std::string username;
  std::string display_name;
};
struct BoardEntry {
  BoardPlayer player;
  int score = 0;  // hundredths of a percent
};
struct BoardPersonal {
  std::optional<int> itg_score, ex_score, itg_rank, ex_rank;
};
struct BoardPane {
  std::vector<BoardEntry> itg, ex;  // best first
  BoardPersonal personal;
};
struct ChartBoardState {
  std::string State = "signed_out";  // "ready", "loading", or why there is none
  std::string ChartHash;
  BoardPane Pane;
};

struct ArrowCloudState {
  bool Linked = false;   // the profile is linked to the outside service
  bool Allowed = false;  // the account has it on
};

struct MachineState {
  bool Paired = false;  // an arcade claimed this machine
};

// The client's messages, with {Player}.
inline constexpr const char* kQuorlavineAccountChanged = "QuorlavineAccountChanged";
inline constexpr const char* kQuorlavineBoardChanged = "QuorlavineBoardChanged";

class OnlineClient {
 public:
  virtual ~OnlineClient() = default;

  virtual AccountState GetAccount(PlayerNumber pn) const = 0;
  virtual void SignOut(PlayerNumber pn) = 0;
  // Optional: nothing when the client does not offer it.
  virtual std::optional<MachineState> GetMachine() const { return std::nullopt; }
  virtual std::optional<bool> HasCardReaders() const { return std::nullopt; }
  // Optional: the text as QR rows (platform/qr_codes.hpp); empty rows when it cannot be encoded.
  virtual std::optional<QrRows> QRCode(std::string_view) const { return std::nullopt; }

  // A name of 1 to 12 characters; the card moves to making, then made.
  virtual void MakeCardProfile(PlayerNumber pn, const std::string& name) = 0;
  // The card's step becomes phone; the side's next code carries the card.
  virtual void LinkCardWithPhone(PlayerNumber pn) = 0;
  // The side's card business ends.
  virtual void CancelCard(PlayerNumber pn) = 0;

  virtual ChartBoardState GetBoard(PlayerNumber pn) const = 0;
  // Fetches the board of the side's current chart; QuorlavineBoardChanged {Player} when in.
  virtual void RequestBoard(PlayerNumber pn) = 0;
  virtual std::optional<ArrowCloudState> GetArrowCloud(PlayerNumber pn) const = 0;
  // Optional.
  virtual std::optional<bool> SongHasScripts(const Song&) const { return std::nullopt; }
};

// The client without the service: every side signed out, boards never load, and a card
// presented at a reader (the platform's card readers, when the machine has them) is reported
// as a service that cannot be reached.
class OfflineClient : public OnlineClient {
 public:
  explicit OfflineClient(System& sys);

  AccountState GetAccount(PlayerNumber pn) const override;
  void SignOut(PlayerNumber pn) override;
  std::optional<bool> HasCardReaders() const override;
  // Made by the platform's QR codes; nothing when the platform makes none.
  std::optional<QrRows> QRCode(std::string_view text) const override;
  void MakeCardProfile(PlayerNumber pn, const std::string& name) override;
  void LinkCardWithPhone(PlayerNumber pn) override;
  void CancelCard(PlayerNumber pn) override;
  ChartBoardState GetBoard(PlayerNumber pn) const override;
  void RequestBoard(PlayerNumber pn) override;
  std::optional<ArrowCloudState> GetArrowCloud(PlayerNumber pn) const override;

 private:
  void present(PlayerNumber pn, const std::string& code);
  void unreachable(PlayerNumber pn);
  void changed(PlayerNumber pn);

  System& sys_;
  std::optional<CardReaderState> cards_[2];
  Subscription reader_;
};

// The client in force (the offline one until another is installed).
OnlineClient& Quorlavine(System& sys);
// Puts a client in force for this system; null puts the offline one back.
void InstallOnlineClient(System& sys, std::shared_ptr<OnlineClient> client);

}  // namespace qlv
