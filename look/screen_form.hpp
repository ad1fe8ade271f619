#pragma once
// The one form of a screen the system draws whole: a class `Screen`, made from the system, with
//   std::unique_ptr<scene::Frame> Build();  // its tree, as its layer is built
//   void Enter();                            // as the screen begins
//   void Exit();                             // as it ends
// One object is made per visit as the layer is built; the system keeps it from then until the
// screen ends, and nothing keeps it after (its tree may own it longer, as a widget's root does).

#include <concepts>
#include <memory>
#include <utility>

#include "core/system.hpp"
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
// its Enter and Exit as the screen's beginning and end.
template <ScreenForm Screen>
void InstallScreenForm(System& sys, const char* name, ScreenLayer layer = ScreenLayer::Overlay) {
  sys.keep(sys.svc.screens.add_layer(name, layer, [&sys] {
    auto screen = std::make_shared<Screen>(sys);
    sys.part<ScreenSlot<Screen>>().screen = screen;
    return screen->Build();
  }));
  ScreenBehaviour behaviour;
  behaviour.begin = [&sys] {
    if (const std::shared_ptr<Screen> screen = sys.part<ScreenSlot<Screen>>().screen)
      screen->Enter();
  };
  behaviour.end = [&sys](bool) {
    if (const std::shared_ptr<Screen> screen = std::move(sys.part<ScreenSlot<Screen>>().screen))
      screen->Exit();
  };
  sys.keep(sys.svc.screens.add_behaviour(name, std::move(behaviour)));
}

}  // namespace qlv::Look
