#pragma once
// A screen of the online account drawn wholly by its overlay: one object of class `Screen` is
// made as the overlay is built (`Build()` gives its tree), begins with the screen (`Enter()`)
// and ends with it (`Exit()`); the system keeps it in between.

#include <memory>
#include <utility>

#include "core/system.hpp"
#include "platform/screens.hpp"

namespace qlv::online {

template <typename Screen>
struct OverlaySlot {
  std::shared_ptr<Screen> screen;
};

template <typename Screen>
void InstallOverlayScreen(System& sys, const char* name) {
  sys.keep(sys.svc.screens.add_layer(name, ScreenLayer::Overlay, [&sys] {
    auto screen = std::make_shared<Screen>(sys);
    sys.part<OverlaySlot<Screen>>().screen = screen;
    return screen->Build();
  }));
  ScreenBehaviour behaviour;
  behaviour.begin = [&sys] {
    if (const std::shared_ptr<Screen> screen = sys.part<OverlaySlot<Screen>>().screen)
      screen->Enter();
  };
  behaviour.end = [&sys](bool) {
    if (const std::shared_ptr<Screen> screen = std::move(sys.part<OverlaySlot<Screen>>().screen))
      screen->Exit();
  };
  sys.keep(sys.svc.screens.add_behaviour(name, std::move(behaviour)));
}

}  // namespace qlv::online
