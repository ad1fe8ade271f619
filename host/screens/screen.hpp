#pragma once
// The base of the host's screens, and the plain stand-in: Start goes to the configured next
// screen, Back to the previous one, and AutoNext (when configured) goes next after that many
// seconds. Time on a screen is counted in clock ticks from its beginning.
//
// A screen holds its input callbacks and its players' input redirections: both end with it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "host/listener_list.hpp"
#include "host/screens/frame_actor.hpp"
#include "platform/screens.hpp"

namespace qlv::host {

class HostScreenManager;

class HostScreen : public FrameActor {
 public:
  HostScreen(std::string name, HostScreenManager& manager);
  ~HostScreen() override;
  const std::string& screen_name() const { return screen_name_; }

  // The class's own behaviour: as the screen begins, every frame, and the engine's own
  // handling of a first press of a game button by a player.
  virtual void begin() {}
  virtual void update(double dt);
  virtual void press(PlayerNumber pn, const std::string& button);

  Subscription add_input_callback(ScreenManager::InputCallback callback);
  // Whether some callback took the event.
  bool offer_to_callbacks(const InputEvent& event) const;
  Subscription redirect(PlayerNumber pn);
  bool redirected(PlayerNumber pn) const;

 protected:
  // Seconds of the clock since the screen was made.
  double elapsed() const;

  HostScreenManager& manager_;

 private:
  struct InputState {
    ListenerList<ScreenManager::InputCallback> callbacks;
    std::array<int, 2> redirections{0, 0};
  };

  std::string screen_name_;
  std::int64_t begin_tick_;
  bool auto_fired_ = false;
  std::shared_ptr<InputState> input_;
};

}  // namespace qlv::host
