#pragma once
// The product's native online-service client (`QUORLAVINE`): the sides' sign-ins by code and
// their card readers, kept sign-ins with local profiles, account features, the service's
// configuration, chart boards and the linked outside services. Optional operations answer
// nothing when a client lacks them; callers take that as a no.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qr_codes.hpp"
#include "platform/subscription.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {

class CardReaders;
class MessageBus;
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

// Where a sign-in stands: asking the service for a code, showing the code, checking a kept
// sign-in, signed in, or why not; Checking and SignedIn count as signed in.
enum class SignInState {
  Starting,
  Waiting,
  Checking,
  SignedIn,
  Denied,
  Expired,
  Failed,
  SignedOut
};
// "starting", "waiting", "checking", "signed_in", "denied", "expired", "failed", "signed_out"
std::string_view SignInStateName(SignInState state);

// One sign-in as the client holds it: a side's, or a local profile's link.
struct AccountState {
  SignInState State = SignInState::SignedOut;
  bool HasProfile = false;  // the side's own profile signs it in
  std::string DisplayName;  // may be empty
  std::string Username;
  std::map<std::string, bool> Features;  // the account's features that are on
  bool Credit = false;                   // a sign-in for this game only
  // While "waiting": the code to type, the approval page, its QR code, seconds until it expires.
  std::string Code;
  std::string Url;
  std::vector<std::string> QR;
  double SecondsLeft = 0;
  std::string Error;  // empty when none
  std::optional<CardReaderState> Card;
  // A local profile's entry (GetProfiles): its ID (folder "/Save/LocalProfiles/<Id>/") and name.
  std::string Id;
  std::string Name;
  bool SignedIn() const { return State == SignInState::SignedIn || State == SignInState::Checking; }
};

// What the client's account messages carry beside their parameters, as it changes: the side
// (none for a local profile's link, kQuorlavineProfilesChanged) and its sign-in as it now is.
// A card reader's news comes without it.
struct AccountNews {
  std::optional<PlayerNumber> player;
  const AccountState& account;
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

// The outside score service's three boards of a player's chart, as the client fetched them.
struct ArrowCloudBoardRow {
  int Rank = 0;
  std::string Name;  // may be empty
  double Score = 0;  // hundredths of a percent
  std::string Date;
  bool Self = false, Rival = false;
};
struct ArrowCloudBoardList {
  int Total = 0;                         // players with a score on the board
  std::vector<ArrowCloudBoardRow> Rows;  // in rank order
};
struct ArrowCloudBoardState {
  // "loading", "failed", "off" (the profile is not linked) or "ready".
  std::string State = "off";
  std::map<std::string, ArrowCloudBoardList, std::less<>> Boards;  // "HardEx", "Ex", "Itg"
};

// The pairing of the machine with an arcade under way: "asking", "waiting" (with the claim
// code, the claim page's address, its QR rows and seconds left), "paired", "expired",
// "collected" (the code's token went elsewhere), "failed", "cancelled" or "none".
struct MachinePairing {
  std::string State = "none";
  std::string Code;
  std::string Url;
  std::vector<std::string> QR;
  double SecondsLeft = 0;
  std::string Error;
};

struct MachineState {
  bool Paired = false;     // an arcade claimed this machine
  std::string Name;        // the machine's name at the arcade, empty for none
  std::string ArcadeName;  // empty when the client has none
  std::string State;       // "checking" while the pairing is checked with the service
  std::string Connection;  // "online", "connecting", "offline", "elsewhere", or another word
  std::string Error;       // empty when none
  bool Kept = true;        // false: the pairing lasts only until the game closes
  bool ArcadeMode = false;
  bool ArcadeModeUnsent = false;  // the service has not heard of the last change yet
  std::string Unpairing;          // "asking" while the release is asked for
  MachinePairing Pairing;
};

// How a profile's GrooveStats scores come into the service: a local profile's on the account
// page, and a side's offer to import them at sign-in, for a profile that carries that service's
// key.
struct GrooveStatsImportState {
  std::string Name{};    // the GrooveStats name they come from, as the offer shows it
  std::string Import{};  // "sending", "running", "done", "failed", or nothing under way
  int ImportTotal = 0, ImportChecked = 0, ImportFound = 0;
  std::string ImportError{};
  bool Imported = false;     // brought in before
  bool CanImport = false;    // will be brought in
  bool OfferImport = false;  // the sign-in's offer is open
  bool CrossPost = false;    // scores here go to the outside service too
};

// A local profile's link with an outside score service and the link under way. `Link`:
// ArrowCloud "starting", "waiting", "linked", "expired", "cancelled", "failed", "invalid" (the
// key is no longer taken); GrooveStats "connecting", "waiting", "linked", "expired",
// "cancelled", "failed"; anything else: nothing under way.
struct OutsideLinkState {
  bool Allowed = false;  // the profile's account has the service on
  bool Linked = false;   // the profile holds the service's key
  std::string Link;
  std::string Name;  // the outside account's name
  std::string Url;   // the approval page while waiting
  std::vector<std::string> QR;
  double SecondsLeft = 0;
  std::string Error;
};
struct ArrowCloudLinkState : OutsideLinkState {
  int Kept = 0;      // posts waiting to be sent
  std::string Code;  // the code shown beside the approval, to match
};
struct GrooveStatsLinkState : OutsideLinkState {
  bool PadPlayer = true;      // posts go only for a pad player
  bool Reconnecting = false;  // while waiting, the client reaches GrooveStats again
};

// The client's messages: account changes with {Player} (and the AccountNews of a sign-in's
// change), boards with {Player}.
inline constexpr const char* kQuorlavineAccountChanged = "QuorlavineAccountChanged";
inline constexpr const char* kQuorlavineProfilesChanged = "QuorlavineProfilesChanged";
inline constexpr const char* kQuorlavineConfigChanged = "QuorlavineConfigChanged";
inline constexpr const char* kQuorlavineBoardChanged = "QuorlavineBoardChanged";
// The machine's record changed; a profile's outside link changed: {ProfileId}.
inline constexpr const char* kQuorlavineMachineChanged = "QuorlavineMachineChanged";
inline constexpr const char* kQuorlavineArrowCloudChanged = "QuorlavineArrowCloudChanged";
inline constexpr const char* kQuorlavineGrooveStatsChanged = "QuorlavineGrooveStatsChanged";
// A play's submission was answered: {Player, MoneyMatch}; the answer is in GetLastSong.
inline constexpr const char* kQuorlavineSongSubmitted = "QuorlavineSongSubmitted";
// The boards asked for a player came in or failed: {Player}.
inline constexpr const char* kQuorlavineArrowCloudBoardChanged = "QuorlavineArrowCloudBoardChanged";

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
  // The client's record of the side's last song (its submission states "Quorlavine" and
  // "GrooveStats", "sending" while under way, and the services' answers "Result" and
  // "GrooveStatsReply"); nil before the client sent any song for that side.
  virtual Value GetLastSong(PlayerNumber) const { return {}; }
  // Asks for the three outside boards of the side's current chart with its profile's key; the
  // answer comes later with QuorlavineArrowCloudBoardChanged {Player}.
  virtual void RequestArrowCloudBoard(PlayerNumber) {}
  virtual ArrowCloudBoardState GetArrowCloudBoard(PlayerNumber) const { return {}; }

  // ---- Device sign-in, kept sign-ins and features. A client without the service answers as
  // one that never reaches it: nobody signed in, no features, no configuration.
  // Starts a side's sign-in by code (keep: one the device may keep; else this credit's only);
  // calling again asks for a new code.
  virtual void StartSignIn(PlayerNumber, bool keep) { (void)keep; }
  // Drops a sign-in under way; a signed-in side stays so.
  virtual void CancelSignIn(PlayerNumber) {}
  virtual std::optional<std::string> GetSessionToken(PlayerNumber) const { return std::nullopt; }
  // One entry per local profile, with Id and Name.
  virtual std::vector<AccountState> GetProfiles() const { return {}; }
  virtual std::optional<std::string> GetProfileSessionToken(const std::string&) const {
    return std::nullopt;
  }
  virtual void RefreshProfiles() {}
  // Optional: keeps the side's current sign-in on this device with a local profile: the one of
  // existing_id when given, else a new one named after the account, made from the profile files
  // in from_dir when that is given, else empty. The profile's ID; nothing when it was not kept.
  virtual bool CanKeepSignIn() const { return false; }
  virtual std::optional<std::string> KeepSignIn(PlayerNumber, const std::string& from_dir,
                                                const std::string& existing_id) {
    (void)from_dir;
    (void)existing_id;
    return std::nullopt;
  }
  virtual void SignOutProfile(const std::string&) {}
  // Links a local profile by code; its entry of GetProfiles moves as a side's state does.
  virtual void StartProfileLink(const std::string&) {}
  virtual void CancelProfileLink(const std::string&) {}
  // Features on for anyone here, or for one joined side.
  virtual bool IsFeatureOn(const std::string&, std::optional<PlayerNumber> = std::nullopt) const {
    return false;
  }
  // Optional: a feature on for some account held here (a side signed in or a kept sign-in);
  // nothing where the client cannot say.
  virtual std::optional<bool> IsAccountFeatureOn(const std::string&) const { return std::nullopt; }
  virtual bool IsSignedIn(PlayerNumber pn) const { return GetAccount(pn).SignedIn(); }
  // The service is reached now.
  virtual bool IsOnline() const { return false; }
  // This build is too old for the service.
  virtual bool IsUpdateRequired() const { return false; }
  // Coin-op play: sign-ins last for a credit.
  virtual bool IsCreditMode() const { return false; }
  // The service address ("" for none).
  virtual std::string GetServer() const { return {}; }
  // The service's configuration (realtime_url, features), nil when none was read.
  virtual Value GetConfig() const { return {}; }
  // Fetches the configuration and features again; a change comes as QuorlavineConfigChanged.
  virtual void RefreshConfig() {}
  // A joined side that should be offered sign-in.
  virtual bool ShouldAskToSignIn(PlayerNumber) const { return false; }
  // Optional: the platform word ("linux", "windows", ...).
  virtual std::optional<std::string> GetPlatform() const { return std::nullopt; }
  // Optional: the machine, paired with an arcade, is in arcade mode.
  virtual std::optional<bool> IsArcadeMode() const { return std::nullopt; }
  // Optional: the screen changes the machine (an operator's screen).
  virtual std::optional<bool> IsOperatorScreen(const std::string&) const { return std::nullopt; }
  // Optional: this client's plays can carry a side-by-side money match.
  virtual bool CarriesMoneyMatches() const { return false; }
  // Optional: tells the client whether a money match is live here; false where it does not
  // listen.
  virtual bool SetMoneyMatchLive(bool) { return false; }
  // Whether the client listens to SetMoneyMatchLive.
  virtual bool HearsMoneyMatchLive() const { return false; }
  // With CarriesMoneyMatches: from now on every play carries this side-by-side match and its
  // token; each play's answer comes as the MoneyMatch field of QuorlavineSongSubmitted.
  virtual void SetMoneyMatch(const std::string&, const std::string&) {}
  // The id of the match the plays carry, or nothing.
  virtual std::optional<std::string> GetMoneyMatch() const { return std::nullopt; }
  // Later plays carry no match.
  virtual void ClearMoneyMatch() {}
  // Optional: what would keep the side's play, made now, from counting in a ranked match, in
  // the engine's words ("timing windows", "music rate", "autoplay", "course", ...).
  virtual std::optional<std::vector<std::string>> GetRankingProblems(PlayerNumber) const {
    return std::nullopt;
  }

  // ---- Pairing with an arcade. Optional: a client that cannot pair says false.
  virtual bool CanPairMachine() const { return false; }
  // Asks the service for a claim code (afresh when one was asked before); see MachinePairing.
  virtual void StartMachinePairing() {}
  // Stops asking; nothing when nothing is under way.
  virtual void CancelMachinePairing() {}
  virtual void SetArcadeMode(bool) {}
  virtual void UnpairMachine() {}

  // ---- A local profile's outside score-service links, by its ID. Nothing: no record.
  virtual std::optional<GrooveStatsImportState> GetProfileGrooveStats(const std::string&) const {
    return std::nullopt;
  }
  virtual std::optional<GrooveStatsLinkState> GetProfileGrooveStatsLink(const std::string&) const {
    return std::nullopt;
  }
  virtual std::optional<ArrowCloudLinkState> GetProfileArrowCloud(const std::string&) const {
    return std::nullopt;
  }
  virtual void StartProfileGrooveStatsLink(const std::string&) {}
  virtual void CancelProfileGrooveStatsLink(const std::string&) {}
  virtual void UnlinkProfileGrooveStats(const std::string&) {}
  virtual void StartProfileArrowCloudLink(const std::string&) {}
  virtual void CancelProfileArrowCloudLink(const std::string&) {}
  virtual void UnlinkProfileArrowCloud(const std::string&) {}
};

// What a client does with the cards presented at the machine's readers while the service
// cannot look them up: each is reported as a service that cannot be reached.
class UnreachableCards {
 public:
  UnreachableCards(CardReaders* readers, MessageBus& messages);
  std::optional<CardReaderState> card(PlayerNumber pn) const { return cards_[Index(pn)]; }
  std::optional<bool> attached() const;
  void unreachable(PlayerNumber pn);
  void cancel(PlayerNumber pn);

 private:
  static std::size_t Index(PlayerNumber pn) { return static_cast<std::size_t>(pn); }
  void present(PlayerNumber pn, const std::string& code);
  void changed(PlayerNumber pn);

  CardReaders* readers_;
  MessageBus& messages_;
  std::optional<CardReaderState> cards_[2];
  Subscription reader_;
};

}  // namespace qlv
