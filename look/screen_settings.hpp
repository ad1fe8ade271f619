#pragma once
// The commands the screen configuration writes for a screen (its own, or inherited through its
// "Fallback" chain: ScreenConfigOf, core/typed_reads.hpp).
//
// Commands written in the screen configuration ("HeaderOnCommand=sleep,0.1;linear,0.2;y,0"):
// steps separated by ";", each a word and its arguments separated by ",". The words:
//   sleep, linear, accelerate, decelerate, smooth   seconds
//   x, y, addx, addy, zoom, diffusealpha            a number
//   visible                                         true or false (1 or 0)
//   stoptweening, finishtweening                    nothing
// Blanks around words and numbers are ignored; an empty text is a command that does nothing.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/actor.hpp"

namespace qlv {

class System;

namespace Look {

using ConfiguredCommand = std::function<void(scene::Actor&)>;

// The command, or nothing with the reason in `error` (the first step it could not read).
std::optional<ConfiguredCommand> ParseConfiguredCommand(std::string_view text,
                                                        std::string* error = nullptr);

// The command the setting `key` of a screen (or of the screens it falls back on) writes; a
// setting that is not a command it can read is a warning naming the screen and the key, and
// does nothing, as does a missing one.
ConfiguredCommand ScreenCommand(const System& sys, const std::string& screen,
                                const std::string& key);

}  // namespace Look
}  // namespace qlv
