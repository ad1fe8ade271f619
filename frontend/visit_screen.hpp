#pragma once
// A screen whose underlay makes a fresh state for each visit (its run): the underlay builds the
// screen's tree and stores the run in `VisitOf<Run>`, the out layer only holds the screen for
// its leaving motions, and from the screen's beginning to its end the run takes the screen's
// input. As the screen ends the run is let go (its tree keeps it as long as the tree lives).
//
// Run has a member `Subscription input`, which the screen's own code empties to stop taking
// input (as it goes on or back).

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/system.hpp"
#include "frontend/system_alive.hpp"
#include "look/transitions_layers.hpp"
#include "platform/screens.hpp"
#include "scene/frame.hpp"

namespace qlv {

template <class Run>
struct VisitOf {
  std::shared_ptr<Run> run;
};

template <class Run>
struct VisitScreen {
  const char* screen = "";
  std::function<std::unique_ptr<scene::Frame>()> underlay = nullptr;
  std::string leaving = "";  // the out layer's name
  double leaving_seconds = 0;
  // The run's answer to an input event: true when it took it.
  std::function<bool(Run&, const InputEvent&)> press = nullptr;
  // After the run took the input, as the screen begins (may be empty).
  std::function<void(const std::weak_ptr<Run>&)> begun = nullptr;
};

template <class Run>
void InstallVisitScreen(System& sys, VisitScreen<Run> visit) {
  sys.keep(sys.svc.screens.add_layer(visit.screen, ScreenLayer::Underlay, visit.underlay));
  sys.keep(sys.svc.screens.add_layer(visit.screen, ScreenLayer::Out,
                                     [leaving = visit.leaving, seconds = visit.leaving_seconds] {
                                       return Transitions::Hold(leaving, seconds);
                                     }));
  ScreenBehaviour take_input;
  take_input.begin = [&sys, alive = AliveToken(sys), press = std::move(visit.press),
                      begun = std::move(visit.begun)] {
    if (alive.expired()) return;
    const std::shared_ptr<Run> run = sys.part<VisitOf<Run>>().run;
    if (!run) return;
    std::weak_ptr<Run> weak = run;
    run->input = sys.svc.screens.add_input_callback([weak, press](const InputEvent& event) {
      const std::shared_ptr<Run> r = weak.lock();
      return r && press(*r, event);
    });
    if (begun) begun(weak);
  };
  take_input.end = [&sys](bool) {
    if (const std::shared_ptr<Run>& run = sys.part<VisitOf<Run>>().run) run->input = {};
    sys.part<VisitOf<Run>>().run.reset();
  };
  sys.keep(sys.svc.screens.add_behaviour(visit.screen, std::move(take_input)));
}

}  // namespace qlv
