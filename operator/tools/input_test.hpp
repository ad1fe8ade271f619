#pragma once
// The input test (`ScreenTestInput`'s underlay): in the games dance, pump and techno both
// players' test pads with their menu buttons and labels, the inputs held that no game button is
// mapped to, and the engine's list of input devices; Back leaves. In every other game the
// engine's own list of inputs stands in for the pads, and the screen keeps its own handling.

#include <map>
#include <string>
#include <string_view>

#include "core/screen_names.hpp"
#include "operator/context.hpp"
#include "platform/input.hpp"

namespace qlv::InputTest {

inline constexpr const char* kScreen = kScreenTestInput;

// Whether a game shows test pads ("dance", "pump", "techno").
bool ShowsPads(std::string_view game);

// The inputs mapped to no game button, by "<device> <button>" (the device's and its button's
// short names), with whether each is held. A released key stays, unshown.
class Unmapped {
 public:
  // Notes an event of an input mapped to no game button; false for any other event.
  bool note(const ButtonEvent& event);
  // One line a held key: the key and "(<not_mapped>)", each line ending in a line break.
  std::string text(std::string_view not_mapped) const;

 private:
  std::map<std::string, bool> held_;
};

void InstallInputTest(const OperatorContext& cx);

}  // namespace qlv::InputTest
