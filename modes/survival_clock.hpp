#pragma once
// The Survival clock: in a Survival course each player's life is time. The layer writes the time
// each player has left into the score's place on their plate (red, swelling on the beat, in its
// last ten seconds), shows under the plate what each step gave or took, coloured by how good it
// was, and calls out in the middle of each player's notes the seconds each new song adds.

#include <memory>
#include <optional>
#include <string>

#include "modes/context.hpp"
#include "platform/color.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"

namespace qlv::Survival {

// The red of the last seconds and of a bad step.
inline constexpr Color kRed{1.0, 0x4a / 255.0, 0x4a / 255.0, 1};

// The clock as shown: minutes, a colon and the seconds with two decimals, "1:05.30". The time
// is rounded to hundredths before it is split, so 59.996 s reads "1:00.00"; below 0, "0:00.00".
// Writes into `out` (at least 16 characters) and answers the text's length.
std::size_t ClockText(double seconds, char* out, std::size_t size);
std::string ClockText(double seconds);
// A change of the clock: "%+.1f" (+0.5, -1.0).
std::string ChangeText(double difference);
// The seconds a song adds as called out: "+%d", rounded half up (+30).
std::string GainText(double seconds);
// The colour a `LifeChanged` change is shown in: a hold's green when held, else red; nothing for
// a change no judgment made; a tap's green for W1, the Look's gold for W2, else red.
std::optional<Color> ChangeColor(const Value& params);
// The clock's size in its last seconds: 1 + 0.12 e^(-5 (beat mod 1)) times the base.
double Swell(double beat);
// The seconds the current song of the course adds: its entry's; 0 without a course or entry.
double SongGainSeconds(const ModesContext& cx);

// The layer, built by the gameplay underlay after the plates: empty outside Survival.
std::unique_ptr<scene::Frame> Layer(const ModesContext& cx);

}  // namespace qlv::Survival
