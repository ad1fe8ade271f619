#include "songselect/casual_select.hpp"

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "look/screen_form.hpp"
#include "songselect/casual_input.hpp"
#include "songselect/casual_views.hpp"

namespace qlv {

namespace {

using casual::CasualOverlay;

// The screen in the one screen form: its overlay is the whole screen; as it begins it takes
// the input, and as it ends it lets it go.
class CasualSelection {
 public:
  explicit CasualSelection(System& sys) : sys_(sys) {}

  std::unique_ptr<scene::Frame> Build() {
    std::optional<CasualSetup> setup = Setup(sys_);
    if (!setup) return casual::NoValidSongs(sys_);
    auto [root, overlay] =
        Look::Widget::Mount<CasualOverlay>(sys_, "CasualOverlay", std::move(*setup));
    overlay_ = overlay;
    return std::move(root);
  }

  void Enter() {
    // As the standard selection does: a casual game carries no stale reload into its song.
    sys_.global().GameplayReloadCheck = false;
    const auto timer = sys_.global().MenuTimer.find(casual::kScreen);
    if (sys_.svc.menu_timer && timer != sys_.global().MenuTimer.end())
      sys_.svc.menu_timer->set_seconds(timer->second);
    const std::shared_ptr<CasualOverlay> overlay = overlay_.lock();
    if (!overlay) {
      // The no-songs notice: the first Start goes to game over.
      notice_input_ = sys_.svc.screens.add_input_callback(
          [&sys = sys_, done = false](const InputEvent& event) mutable {
            const ButtonEvent* press = FirstPress(event);
            if (done || !press || press->GameButton != "Start") return false;
            done = true;
            sys.svc.screens.go_to(kScreenGameOver);
            return true;
          });
      return;
    }
    casual::Run& run = overlay->run();
    run.input = sys_.svc.screens.add_input_callback(
        [weak = std::weak_ptr<CasualOverlay>(overlay)](const InputEvent& event) {
          if (const std::shared_ptr<CasualOverlay> o = weak.lock())
            casual::HandleInput(o->run(), event);
          return false;
        });
    run.WheelWithFocus =
        sys_.svc.selection.current_song() ? casual::Focus::Songs : casual::Focus::Groups;
    run.ActiveOptionRow = {1, 1};
    run.Enabled = false;
    run.input_clock->sleep(1.0 / 60).queuecommand("EnableInput");
  }

  void Exit() {
    if (const std::shared_ptr<CasualOverlay> overlay = overlay_.lock()) overlay->run().input = {};
    notice_input_ = {};
  }

 private:
  System& sys_;
  std::weak_ptr<CasualOverlay> overlay_;  // its tree owns it
  Subscription notice_input_;             // the no-songs notice's Start
};

}  // namespace

void InstallCasualSelection(System& sys) {
  Look::InstallScreenForm<CasualSelection>(sys, sys.svc.screens, casual::kScreen);
}

}  // namespace qlv
