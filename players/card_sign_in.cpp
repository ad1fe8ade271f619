/*
 * Turns the state of a card at a reader into a status line, and a side's button presses into what
 * happens to that card. CardStatusKey picks the string key and tone, and CardStatus fetches the
 * text from the theme. PressCard changes only the side's own naming and choice; anything to be
 * done with the card itself comes back as a Call for the caller to carry out. The card's step
 * decides which buttons count, so the state passed in has to be the current one.
 */
#include "players/card_sign_in.hpp"

#include <array>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "platform/value.hpp"

namespace qlv::ProfileSignIn {
namespace {

constexpr const char* kSection = kScreenSelectProfile;

bool Among(std::string_view b, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (b == n) return true;
  return false;
}

int Move(std::string_view b) {
  if (Among(b, {"MenuLeft", "MenuUp", "DownLeft", "Left", "Up"})) return -1;
  if (Among(b, {"MenuRight", "MenuDown", "DownRight", "Right", "Down"})) return 1;
  return 0;
}
bool IsStart(std::string_view b) {
  return Among(b, {"Start", "Center"});
}
bool IsBack(std::string_view b) {
  return Among(b, {"Back", "Select"});
}

// Only the ends lose their blanks. A name of blanks alone gives an empty string, which PressCard
// replaces with a default name.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool IsPinStep(CardStep s) {
  return s == CardStep::Pin || s == CardStep::NewPin || s == CardStep::ConfirmPin;
}

bool IsCoveringStep(CardStep s) {
  return IsPinStep(s) || s == CardStep::NewCard || s == CardStep::Made;
}

bool HoldsSide(CardStep s) {
  return s == CardStep::Linking || s == CardStep::NewPin || s == CardStep::ConfirmPin ||
         s == CardStep::Making || s == CardStep::Made;
}

std::optional<StatusKey> CardStatusKey(const CardReaderState& card) {
  // An error is told only while no step runs or a PIN is being typed. At other steps the step's
  // own text wins, so "card_taken" during Linking still shows CardLinking. An error missing from
  // the table shows CardFailed.
  if (!card.Error.empty() && (card.Step == CardStep::None || IsPinStep(card.Step))) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kErrors{{
        {"wrong_pin", "CardWrongPin"},
        {"locked", "CardLocked"},
        {"pins_differ", "CardPinsDiffer"},
        {"card_taken", "CardTaken"},
        {"too_many_cards", "CardTooMany"},
        {"server_unreachable", "CardUnreachable"},
    }};
    for (const auto& [error, key] : kErrors)
      if (card.Error == error) return StatusKey{std::string(key), Tone::Bad};
    return StatusKey{"CardFailed", Tone::Bad};
  }
  switch (card.Step) {
    case CardStep::None:
      return std::nullopt;
    case CardStep::Checking:
      return StatusKey{"CardChecking", Tone::Quiet};
    case CardStep::Pin:
      return StatusKey{"CardPin", Tone::Quiet};
    case CardStep::SigningIn:
      return StatusKey{"CardSigningIn", Tone::Quiet};
    case CardStep::NewCard:
      return StatusKey{"CardNewCard", Tone::Quiet};
    case CardStep::Phone:
      return StatusKey{"CardPhone", Tone::Quiet};
    case CardStep::NewPin:
      return StatusKey{"CardNewPin", Tone::Quiet};
    case CardStep::ConfirmPin:
      return StatusKey{"CardConfirmPin", Tone::Quiet};
    case CardStep::Linking:
      return StatusKey{"CardLinking", Tone::Quiet};
    case CardStep::Linked:
      return StatusKey{"CardLinked", Tone::Good};
    case CardStep::Making:
      return StatusKey{"CardMaking", Tone::Quiet};
    case CardStep::Made:
      return StatusKey{"CardMade", Tone::Good};
  }
  return std::nullopt;
}

std::optional<StatusLine> CardStatus(const System& sys, const CardReaderState& card) {
  const std::optional<StatusKey> key = CardStatusKey(card);
  if (!key) return std::nullopt;
  std::string text = sys.svc.theme.get_string(kSection, key->key);
  // Only this string is used as a format; the others go out as they are, so a percent sign in them
  // needs no escaping.
  if (key->key == "CardPhone") text = FormatPrintf(text, {Value(card.Hint)});
  return StatusLine{std::move(text), key->tone};
}

std::string NameCharacter(int at) {
  if (at < 0 || at >= kNameEnd) return {};
  // Places 0 to 25 are letters, 26 to 35 digits and 36 to 38 marks: 28 gives "2" and 37 gives ".".
  // The check above stops at 39, which keeps the last index within kMarks.
  if (at < 26) return std::string(1, static_cast<char>('A' + at));
  if (at < 36) return std::string(1, static_cast<char>('0' + (at - 26)));
  static constexpr std::array<char, 3> kMarks{' ', '.', '-'};
  return std::string(1, kMarks[static_cast<std::size_t>(at - 36)]);
}

CardPress PressCard(CardSide& side, const CardReaderState& card, std::string_view button) {
  CardPress out;
  const int move = Move(button);
  // Naming goes on while the step is still NewCard, so it is tested before the choice further
  // down, which would otherwise take the same presses.
  if (side.naming && card.Step == CardStep::NewCard) {
    Naming& naming = *side.naming;
    out.taken = true;
    if (move != 0) {
      // Wraps at both ends. The remainder keeps the sign in C++, hence the added kNamePlaces: left
      // from 0, -1 becomes 40, DEL; right from 40, 41 becomes 0, the letter A.
      naming.at = ((naming.at + move) % kNamePlaces + kNamePlaces) % kNamePlaces;
    } else if (IsStart(button) && naming.at == kNameEnd) {
      std::string name = Trim(naming.name);
      // Copied out before the reset, which destroys what naming refers to.
      if (name.empty()) name = "PLAYER " + card.Hint;
      side.naming.reset();
      out.call = CardPress::Call::MakeProfile;
      out.name = std::move(name);
    } else if (IsStart(button) && naming.at == kNameDelete) {
      if (!naming.name.empty()) naming.name.pop_back();
    } else if (IsStart(button)) {
      if (naming.name.size() < kNameLongest) naming.name += NameCharacter(naming.at);
    } else if (IsBack(button)) {
      // Back takes characters away first and returns to the choice only from an empty name.
      if (naming.name.empty())
        side.naming.reset();
      else
        naming.name.pop_back();
    }
    return out;
  }
  if (card.Step == CardStep::NewCard) {
    out.taken = true;
    if (move != 0) {
      // No choice yet counts as 1, so the first move in either direction goes to 2.
      side.choice = side.choice == 2 ? 1 : 2;
    } else if (IsStart(button)) {
      out.start_sound = true;
      if (side.focused() == 1)
        side.naming = Naming{};
      else
        out.call = CardPress::Call::LinkWithPhone;
    } else if (IsBack(button)) {
      out.call = CardPress::Call::Cancel;
    }
    return out;
  }
  if (card.Step == CardStep::Made && IsStart(button)) {
    out.taken = true;
    out.call = CardPress::Call::Cancel;
    out.made_seen = true;
    return out;
  }
  // At a PIN step only Back is taken; other buttons come back with taken false.
  if (IsPinStep(card.Step) && IsBack(button)) {
    out.taken = true;
    out.call = CardPress::Call::Cancel;
  }
  return out;
}

}  // namespace qlv::ProfileSignIn
