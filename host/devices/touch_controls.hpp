#pragma once
// The host's native touch service: corner buttons that tests and scenarios place and hold, the
// gesture marking of the touch in progress, the light switch's question, the mouse as a finger
// and the Back moved onto a screen's own square. A held button's `Held` is derived from a count
// of whole scene units, never summed in seconds. Operations can be withdrawn to play builds
// that lack them.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/touch_controls.hpp"
#include "scene/time.hpp"

namespace qlv::host {

class HostTouchControls : public TouchControls {
 public:
  HostTouchControls();

  bool offers(std::string_view operation) const override;
  const std::vector<TouchButton>& GetButtons() const override { return buttons_; }
  void SetThemeDrawsButtons(bool on) override { theme_draws_ = on; }
  void SetGestureHandled() override { gesture_handled_ = true; }
  void SetTorchQuestionArea(double left, double top, double right, double bottom) override;
  void AnswerTorchLights(bool yes) override;
  bool MouseActsAsTouch() const override { return mouse_as_touch_; }
  void SetBackButton(double left, double top, double right, double bottom) override;
  std::optional<PadArea> GetPadArea() const override { return pad_; }
  bool IsActive() const override { return active_; }
  void PulseButton(PlayerNumber pn, const std::string& button) override;

  // ---- The host's side
  // A button of that name over that rectangle, neither held nor on.
  static TouchButton corner(std::string name, double left, double right, double top, double bottom);
  // Adds the button or replaces the one of the same name.
  void set_button(const TouchButton& button);
  void remove_button(const std::string& name);
  TouchButton* button(const std::string& name);
  // Holds the button (its `Held` grows with `advance`) or lets it go.
  void hold(const std::string& name, bool held);
  // The buttons held grow older by dt seconds.
  void advance(double dt);
  // Whether the button's hold began since the last ask (a touch-down), once.
  bool take_touch_down(const std::string& name);
  // The Back moved by SetBackButton goes back to where it was before (or away, when there was
  // none); nothing when it was not moved.
  void restore_back_button();
  bool back_button_moved() const { return moved_back_.has_value(); }
  void withdraw(const std::string& operation) { withdrawn_.insert(operation); }
  void set_mouse_as_touch(bool on) { mouse_as_touch_ = on; }
  void set_active(bool on) { active_ = on; }
  // Where PulseButton's presses go (the host's input).
  void set_pulse_sink(std::function<void(PlayerNumber, const std::string&)> sink) {
    pulse_ = std::move(sink);
  }
  // The gameplay screen's on-screen pad, while it shows.
  void set_pad_area(std::optional<PadArea> area) { pad_ = area; }

  // A new gesture begins unmarked; whether the one in progress was marked used.
  void begin_gesture() { gesture_handled_ = false; }
  bool gesture_handled() const { return gesture_handled_; }
  bool theme_draws_buttons() const { return theme_draws_; }

  struct Area {
    double left = 0, top = 0, right = 0, bottom = 0;
  };
  const Area& torch_question_area() const { return area_; }
  // The answers given, in order.
  const std::vector<bool>& answers() const { return answers_; }

 private:
  std::vector<TouchButton> buttons_;
  std::set<std::string, std::less<>> withdrawn_;
  std::map<std::string, scene::Stopwatch, std::less<>> held_;
  std::set<std::string, std::less<>> touched_down_;
  // The Back as it was before SetBackButton moved it (empty inside: there was none).
  std::optional<std::optional<TouchButton>> moved_back_;
  std::vector<bool> answers_;
  Area area_;
  std::optional<PadArea> pad_;
  bool theme_draws_ = false;
  bool gesture_handled_ = false;
  bool mouse_as_touch_ = false;
  bool active_ = false;
  std::function<void(PlayerNumber, const std::string&)> pulse_;
};

}  // namespace qlv::host
