/*
 * Runs the card reader's side of the online client with no service behind it, and turns card steps
 * into names and back. A presented card goes through present, which stores it as checking and then
 * passes it to unreachable, which ends it with an error. Each change to a side's card is followed
 * by a broadcast from changed, and listeners read the new state through GetAccount. Quorlavine
 * makes this client on first use unless another was installed.
 */
#include "players/online_client.hpp"

#include <array>
#include <utility>

#include "core/system.hpp"

namespace qlv {
namespace {

// Both lookups below search this table, so a new step needs a row here and a larger array size;
// without a row its name would come out as "none".
constexpr std::array<std::pair<CardStep, std::string_view>, 12> kStepNames{{
    {CardStep::None, "none"},
    {CardStep::Checking, "checking"},
    {CardStep::Pin, "pin"},
    {CardStep::SigningIn, "signing_in"},
    {CardStep::NewCard, "new_card"},
    {CardStep::Phone, "phone"},
    {CardStep::NewPin, "new_pin"},
    {CardStep::ConfirmPin, "confirm_pin"},
    {CardStep::Linking, "linking"},
    {CardStep::Linked, "linked"},
    {CardStep::Making, "making"},
    {CardStep::Made, "made"},
}};

// What names a card to its owner: the last four characters of its code, never the whole code.
std::string HintOf(const std::string& code) {
  // "12345678" gives "5678". A code of four characters or fewer gives an empty hint, since its
  // last four would be the whole code.
  return code.size() <= 4 ? std::string() : code.substr(code.size() - 4);
}

struct ClientSlot {
  std::shared_ptr<OnlineClient> client;
};

}  // namespace

std::string_view CardStepName(CardStep step) {
  for (const auto& [s, name] : kStepNames)
    if (s == step) return name;
  return "none";
}

std::optional<CardStep> ParseCardStep(std::string_view name) {
  for (const auto& [s, n] : kStepNames)
    if (n == name) return s;
  // Unlike CardStepName, which falls back to "none", an unknown name gives nothing, so callers can
  // tell it from the real step "none".
  return std::nullopt;
}

OfflineClient::OfflineClient(System& sys) : sys_(sys) {
  // The callback holds this object's address, so the client must stay where it is while reader_ is
  // subscribed. Without card readers, nothing is subscribed and cards_ stays empty.
  if (CardReaders* readers = sys.svc.cards)
    reader_ =
        readers->on_card([this](PlayerNumber pn, const std::string& code) { present(pn, code); });
}

AccountState OfflineClient::GetAccount(PlayerNumber pn) const {
  AccountState account;
  account.Card = cards_[static_cast<int>(pn)];
  return account;
}

void OfflineClient::SignOut(PlayerNumber) {}

std::optional<bool> OfflineClient::HasCardReaders() const {
  // Always a definite answer: a machine without card readers gives false, not an empty optional.
  return sys_.svc.cards && sys_.svc.cards->attached();
}

std::optional<QrRows> OfflineClient::QRCode(std::string_view text) const {
  if (!sys_.svc.qr_codes) return std::nullopt;
  return sys_.svc.qr_codes->QRCode(text);
}

void OfflineClient::MakeCardProfile(PlayerNumber pn, const std::string&) {
  unreachable(pn);
}

void OfflineClient::LinkCardWithPhone(PlayerNumber pn) {
  unreachable(pn);
}

// The card's business ends: the card stays on the reader at its first step, with nothing to
// say, so the panel hears the change and puts the previous step's pieces and status away.
void OfflineClient::CancelCard(PlayerNumber pn) {
  std::optional<CardReaderState>& card = cards_[static_cast<int>(pn)];
  // Nothing to put away, so no message is sent; cancelling twice in a row broadcasts once.
  if (!card || (card->Step == CardStep::None && card->Error.empty())) return;
  card->Step = CardStep::None;
  card->Error.clear();
  card->Digits = 0;
  card->Keep.reset();
  changed(pn);
}

ChartBoardState OfflineClient::GetBoard(PlayerNumber) const {
  return {};
}

void OfflineClient::RequestBoard(PlayerNumber) {}

std::optional<ArrowCloudState> OfflineClient::GetArrowCloud(PlayerNumber) const {
  return std::nullopt;
}

// The card is looked up on the service, which cannot be reached.
void OfflineClient::present(PlayerNumber pn, const std::string& code) {
  CardReaderState card;
  card.Step = CardStep::Checking;
  card.Hint = HintOf(code);
  // Replaces the whole state, so the error and digits of a card presented earlier do not carry
  // over to this one.
  cards_[static_cast<int>(pn)] = card;
  // Announced before the failure, so one presented card sends two messages: first for checking,
  // then for the error set by unreachable.
  changed(pn);
  unreachable(pn);
}

void OfflineClient::unreachable(PlayerNumber pn) {
  std::optional<CardReaderState>& card = cards_[static_cast<int>(pn)];
  // MakeCardProfile and LinkCardWithPhone can be called for a side that has presented no card;
  // there is then no state to mark.
  if (!card) return;
  card->Step = CardStep::None;
  // The hint is left in place, so the error can still be shown with the card it belongs to.
  card->Error = "server_unreachable";
  card->Digits = 0;
  card->Keep.reset();
  changed(pn);
}

void OfflineClient::changed(PlayerNumber pn) {
  // The message names only the side; the card's state itself has to be fetched with GetAccount.
  Value params = Value::table(true);
  params.as_table().set("Player", std::string(EngineName(pn)));
  sys_.svc.messages.broadcast(kQuorlavineAccountChanged, params);
}

OnlineClient& Quorlavine(System& sys) {
  ClientSlot& slot = sys.part<ClientSlot>();
  if (!slot.client) slot.client = std::make_shared<OfflineClient>(sys);
  return *slot.client;
}

void InstallOnlineClient(System& sys, std::shared_ptr<OnlineClient> client) {
  // With null, the next call to Quorlavine makes a new offline client, which starts without the
  // cards the earlier one held.
  sys.part<ClientSlot>().client = std::move(client);
}

}  // namespace qlv
