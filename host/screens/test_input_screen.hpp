#pragma once
// The engine's input-test screen (class "ScreenTestInput") in working form: the list of input
// devices ("DeviceList") and the list of the inputs held with what each is mapped to
// ("InputList"), two texts of its content that the system's layers place and show. Back goes
// back; nothing else of the screen's own leaves it.

#include <map>
#include <string>

#include "host/screens/screen.hpp"

namespace qlv::host {

class TestInputScreen final : public HostScreen {
 public:
  using HostScreen::HostScreen;
  void begin() override;
  void press(PlayerNumber pn, const std::string& button) override;

 protected:
  bool draws_stand_in() const override { return false; }
  void build(scene::Frame& content, double w, double h) override;

 private:
  void note(const ButtonEvent& event);
  void refresh();

  // Held inputs by "<device> <button>", with what each is mapped to.
  std::map<std::string, std::string> held_;
  std::map<std::string, bool> devices_{{"Keyboard", true}};
  Subscription watching_;
  scene::Frame* frame_ = nullptr;  // the content, once built
};

}  // namespace qlv::host
