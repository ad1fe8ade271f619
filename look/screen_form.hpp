#pragma once
// The one form of a screen the system draws whole: a class `Screen`, made from its owner (the
// system, or a folder's context record), with
//   std::unique_ptr<scene::Frame> Build();  // its tree, as its layer is built
//   void Enter();                            // as the screen begins
//   void Exit();                             // as it ends
// One object is made per visit as the layer is built; the system keeps it from then until the
// screen ends, and nothing keeps it after (its tree may own it longer, as a widget's root does).

#include <concepts>
#include <memory>
#include <utility>

#include "platform/screens.hpp"

namespace qlv::Look {

template <typename Screen>
concept ScreenForm = requires(Screen& s) {
  { s.Build() } -> std::convertible_to<std::unique_ptr<scene::Frame>>;
  s.Enter();
  s.Exit();
};

// The visit's screen object, between its Build and its Exit.
template <typename Screen>
struct ScreenSlot {
  std::shared_ptr<Screen> screen;
};

// Registers `Screen` as the whole of screen `name`'s `layer` (the overlay unless said), with
// its Enter and Exit as the screen's beginning and end. The owner (the system or a context
// record) makes each visit's object and keeps it.
template <ScreenForm Screen, typename Owner>
void InstallScreenForm(Owner& owner, ScreenManager& screens, const char* name,
                       ScreenLayer layer = ScreenLayer::Overlay) {
  owner.keep(screens.add_layer(name, layer, [&owner] {
    auto screen = std::make_shared<Screen>(owner);
    owner.template part<ScreenSlot<Screen>>().screen = screen;
    return screen->Build();
  }));
  ScreenBehaviour behaviour;
  behaviour.begin = [&owner] {
    if (const std::shared_ptr<Screen> screen = owner.template part<ScreenSlot<Screen>>().screen)
      screen->Enter();
  };
  behaviour.end = [&owner](bool) {
    if (const std::shared_ptr<Screen> screen =
            std::move(owner.template part<ScreenSlot<Screen>>().screen))
      screen->Exit();
  };
  owner.keep(screens.add_behaviour(name, std::move(behaviour)));
}

}  // namespace qlv::Look
