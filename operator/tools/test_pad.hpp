#pragma once
// The test pad (`_modules/TestInput Pad`): one player's dance pad in the product's look, neon
// panels with the game's arrows in the player's colour and, when asked for, the menu buttons
// under it, each lit while it is held. It hears every input event as `TestInputEvent`; whoever
// shows pads broadcasts that message (TestInputEventParams, songselect/test_input.hpp) for each
// event that is not a repeat.
//
// Units are from the pad's origin, y growing downwards; the caller places and zooms the frame.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operator/context.hpp"
#include "platform/input.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {}
namespace qlv::scene {
class Frame;
}

namespace qlv::TestPad {

inline constexpr const char* kMessage = "TestInputEvent";

struct Args {
  std::optional<PlayerNumber> Player{};  // absent: the game's master player
  bool ShowMenuButtons = false;
  bool ShowPlayerLabel = false;  // shown only on the input-test screen
};

// A panel that carries an arrow, and the arrow's turn in degrees clockwise from pointing up.
struct Arrow {
  std::string_view panel;
  double turn = 0;
  friend bool operator==(const Arrow&, const Arrow&) = default;
};

// The pad's layout for a game: "dance" is "dance-solo" when `solo_allowed` and there is no
// style or the style is "solo"; games without a layout of their own are drawn as dance.
std::string LayoutName(std::string_view game, bool solo_allowed, const std::string* style);
// The arrows of a layout, in drawing order.
std::vector<Arrow> ArrowsOf(std::string_view layout);

// The pad itself, for the player the arguments name (or the master player).
std::unique_ptr<scene::Frame> Make(const OperatorContext& cx, const Args& args);

// Defines the pad the results' test-input pane shows (fn::TestPad::Make): both flags off.
void DefineTestPad(const OperatorContext& cx);

}  // namespace qlv::TestPad
