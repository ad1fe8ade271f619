#include "platform/online_client.hpp"

#include <array>
#include <utility>

#include "platform/card_readers.hpp"
#include "platform/engine_names.hpp"
#include "platform/messages.hpp"

namespace qlv {
namespace {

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

constexpr EngineNames<SignInState, 8> kSignInStates{{{
    {SignInState::Starting, "starting"},
    {SignInState::Waiting, "waiting"},
    {SignInState::Checking, "checking"},
    {SignInState::SignedIn, "signed_in"},
    {SignInState::Denied, "denied"},
    {SignInState::Expired, "expired"},
    {SignInState::Failed, "failed"},
    {SignInState::SignedOut, "signed_out"},
}}};

// What names a card to its owner: the last four characters of its code, never the whole code.
std::string HintOf(const std::string& code) {
  return code.size() <= 4 ? std::string() : code.substr(code.size() - 4);
}

}  // namespace

std::string_view CardStepName(CardStep step) {
  for (const auto& [s, name] : kStepNames)
    if (s == step) return name;
  return "none";
}

std::string_view SignInStateName(SignInState state) {
  return kSignInStates.name(state);
}

std::optional<CardStep> ParseCardStep(std::string_view name) {
  for (const auto& [s, n] : kStepNames)
    if (n == name) return s;
  return std::nullopt;
}

UnreachableCards::UnreachableCards(CardReaders* readers, MessageBus& messages)
    : readers_(readers), messages_(messages) {
  if (readers_)
    reader_ =
        readers_->on_card([this](PlayerNumber pn, const std::string& code) { present(pn, code); });
}

std::optional<bool> UnreachableCards::attached() const {
  return readers_ && readers_->attached();
}

// The card's business ends: the card stays on the reader at its first step, with nothing to
// say, so the panel hears the change and puts the previous step's pieces and status away.
void UnreachableCards::cancel(PlayerNumber pn) {
  std::optional<CardReaderState>& card = cards_[Index(pn)];
  if (!card || (card->Step == CardStep::None && card->Error.empty())) return;
  card->Step = CardStep::None;
  card->Error.clear();
  card->Digits = 0;
  card->Keep.reset();
  changed(pn);
}

// The card is looked up on the service, which cannot be reached.
void UnreachableCards::present(PlayerNumber pn, const std::string& code) {
  CardReaderState card;
  card.Step = CardStep::Checking;
  card.Hint = HintOf(code);
  cards_[Index(pn)] = card;
  changed(pn);
  unreachable(pn);
}

void UnreachableCards::unreachable(PlayerNumber pn) {
  std::optional<CardReaderState>& card = cards_[Index(pn)];
  if (!card) return;
  card->Step = CardStep::None;
  card->Error = "server_unreachable";
  card->Digits = 0;
  card->Keep.reset();
  changed(pn);
}

void UnreachableCards::changed(PlayerNumber pn) {
  Value params = Value::table(true);
  params.as_table().set("Player", std::string(EngineName(pn)));
  messages_.broadcast(kQuorlavineAccountChanged, params);
}

}  // namespace qlv
