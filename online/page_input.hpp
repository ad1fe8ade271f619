#pragma once
// How the account's pages that show a code or an address (sign-in, outside links, arcade
// pairing, account deletion) take buttons and taps: Back or Select leaves, Start or Center goes
// on, and a tap is the page's alone.

#include <functional>

#include "online/context.hpp"
#include "platform/input.hpp"

namespace qlv::scene {
class Frame;
}

namespace qlv::online {

// A page's buttons: the first press of Back or Select plays the cancel sound and calls `leave`,
// of Start or Center calls `go`; every other button and every press once the page is leaving is
// taken and does nothing. False for input that is not a button's (left to the screen).
bool PageButtons(const InputEvent& event, bool leaving, const std::function<void()>& leave,
                 const std::function<void()>& go);

// A tap on a page that is not leaving is the page's: nothing else on the screen acts on it (the
// touch controls are told, where there are any). False when the page is leaving.
bool TakeTap(const OnlineContext& cx, bool leaving);

// Whether the point lies on the button's "Hit" box while the button is drawn.
bool Pressed(const scene::Frame* button, double x, double y);

}  // namespace qlv::online
