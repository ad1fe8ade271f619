#pragma once
// A screen of the online account drawn wholly by its overlay: one object of class `Screen` is
// made as the overlay is built (`Build()` gives its tree), begins with the screen (`Enter()`)
// and ends with it (`Exit()`); the system keeps it in between.

#include <memory>
#include <utility>

#include "online/context.hpp"
#include "platform/screens.hpp"

namespace qlv::online {

template <typename Screen>
struct OverlaySlot {
  std::shared_ptr<Screen> screen;
};

template <typename Screen>
void InstallOverlayScreen(const OnlineContext& cx, const char* name) {
  cx.keep(cx.screens.add_layer(name, ScreenLayer::Overlay, [&cx] {
    auto screen = std::make_shared<Screen>(cx);
    cx.part<OverlaySlot<Screen>>().screen = screen;
    return screen->Build();
  }));
  ScreenBehaviour behaviour;
  behaviour.begin = [&cx] {
    if (const std::shared_ptr<Screen> screen = cx.part<OverlaySlot<Screen>>().screen)
      screen->Enter();
  };
  behaviour.end = [&cx](bool) {
    if (const std::shared_ptr<Screen> screen = std::move(cx.part<OverlaySlot<Screen>>().screen))
      screen->Exit();
  };
  cx.keep(cx.screens.add_behaviour(name, std::move(behaviour)));
}

}  // namespace qlv::online
