#pragma once
// A card presented at a side's reader instead of the sign-in panel's code: the card's steps as
// the online-service client moves them, what the panel says of each, and the side's buttons
// while a step needs them (a new card's NEW PROFILE / LINK ACCOUNT choice, its name picked one
// character at a time, a made profile's keep code, backing out of a PIN).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "players/offline_client.hpp"

namespace qlv {
class System;
}

namespace qlv::ProfileSignIn {

// The status line's tones: bad (Pink), good (Green), quiet (Dim).
enum class Tone { Bad, Good, Quiet };

struct StatusLine {
  std::string text;
  Tone tone = Tone::Quiet;
  friend bool operator==(const StatusLine&, const StatusLine&) = default;
};

// Steps whose PIN is typed on the reader's keypad: pin, new_pin, confirm_pin.
bool IsPinStep(CardStep step);
// Steps that draw their own piece where the code is: the PIN steps, new_card and made.
bool IsCoveringStep(CardStep step);
// Steps the side waits for before it goes on: linking, new_pin, confirm_pin, making, made.
bool HoldsSide(CardStep step);

// The string key (section "ScreenSelectProfile") and tone of what the card's step or error says;
// nothing when there is nothing to say.
struct StatusKey {
  std::string key;
  Tone tone = Tone::Quiet;
  friend bool operator==(const StatusKey&, const StatusKey&) = default;
};
std::optional<StatusKey> CardStatusKey(const CardReaderState& card);
// The same as the player reads it ("CardPhone" with the card's hint in its %s).
std::optional<StatusLine> CardStatus(const System& sys, const CardReaderState& card);

// ---- A new card profile's name

inline constexpr int kNamePlaces = 41;  // A-Z, 0-9, blank, ".", "-", END, DEL
inline constexpr int kNameEnd = 39, kNameDelete = 40;
inline constexpr std::size_t kNameLongest = 12;
// The character at a place (0-based); empty for END and DEL.
std::string NameCharacter(int at);

struct Naming {
  std::string name;
  int at = 0;  // the place under the cursor
};

// The card's part of a side's sign-in record.
struct CardSide {
  // What to do once the card no longer holds the side: the approval came while it did.
  std::function<void()> after_card;
  bool phone = false;            // the phone step has started the code that carries the card
  std::optional<Naming> naming;  // while a new card profile's name is picked
  std::optional<int> choice;     // 1 NEW PROFILE, 2 LINK ACCOUNT; none counts as 1
  int focused() const { return choice.value_or(1); }
};

// What a side's button did to its card.
struct CardPress {
  bool taken = false;
  enum class Call { None, MakeProfile, LinkWithPhone, Cancel } call = Call::None;
  std::string name;          // the profile's name, for MakeProfile
  bool start_sound = false;  // LINK ACCOUNT or NEW PROFILE chosen
  bool made_seen = false;    // START on a made profile's keep code: the side goes on
};
// A first press of `button` on a side whose card is `card`; changes the side's naming and
// choice as the button says.
CardPress PressCard(CardSide& side, const CardReaderState& card, std::string_view button);

}  // namespace qlv::ProfileSignIn
