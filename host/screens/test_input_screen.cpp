/*
 * Lists the input devices and the inputs now held. An input callback set up in begin passes button
 * events to note, which updates two maps and then has refresh rewrite both texts from them. Both
 * maps are sorted by name, so the lists keep a steady order whatever the order of presses.
 */
#include "host/screens/test_input_screen.hpp"

#include "host/screen_manager.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv::host {

void TestInputScreen::build(scene::Frame& content, double w, double h) {
  content.add(scene::Text::make("Common Normal").name("DeviceList").xy(w / 2, h - 60));
  content.add(scene::Text::make("Common Normal").name("InputList").xy(w / 2 - 250, 50));
  // frame_ must be set before the refresh, which does nothing while it is null.
  frame_ = &content;
  refresh();
}

void TestInputScreen::begin() {
  watching_ = add_input_callback([this](const InputEvent& event) {
    if (const auto* button = std::get_if<ButtonEvent>(&event)) note(*button);
    return false;
  });
}

void TestInputScreen::press(PlayerNumber, const std::string& button) {
  // Other buttons are dropped here and not passed on to HostScreen, so testing them does not work
  // the screen.
  if (button == "Back") manager_.go_back();
}

void TestInputScreen::note(const ButtonEvent& event) {
  // A joystick is listed from its first button event on and is not taken off again.
  if (event.device.is_joystick && !event.device.device.empty())
    devices_[event.device.device] = true;
  const std::string device = event.device.device.empty() ? "Key" : event.device.device;
  // Press and release must build the same key, or the input would stay listed as held. The event's
  // own button name stands in when the device gives none.
  const std::string key =
      device + " " + (event.device.button.empty() ? event.button : event.device.button);
  if (event.type == PressType::Release) {
    held_.erase(key);
  } else {
    std::string mapped = "not mapped";
    if (!event.button.empty())
      mapped = (event.PlayerNumber ? std::string(ShortName(*event.PlayerNumber)) + " " : "") +
               event.button;
    held_[key] = mapped;
  }
  refresh();
}

void TestInputScreen::refresh() {
  scene::Frame* frame = frame_;
  if (!frame) return;
  std::string devices = "Input devices:";
  for (const auto& [name, on] : devices_)
    if (on) devices += " " + name;
  std::string inputs;
  for (const auto& [key, mapped] : held_) inputs += key + " (" + mapped + ")\n";
  // The texts are looked up by name at each refresh, and one that is not found is skipped.
  if (auto* d = scene::FindPathAs<scene::Text>(frame, "DeviceList")) d->settext(devices);
  if (auto* i = scene::FindPathAs<scene::Text>(frame, "InputList")) i->settext(inputs);
}

}  // namespace qlv::host
