#include "online/ticker.hpp"

#include "core/system.hpp"
#include "frontend/later_subsystems.hpp"
#include "look/chrome.hpp"
#include "online/accounts.hpp"
#include "online/realtime.hpp"
#include "platform/online_client.hpp"
#include "players/online_client.hpp"
#include "scene/frame.hpp"
#include "scene/time.hpp"

namespace qlv::online {
namespace {

struct CreditFlag {
  bool asked = false;
};

}  // namespace

bool& CreditAsked(System& sys) {
  return sys.part<CreditFlag>().asked;
}

bool EndsCredit(const std::string& screen) {
  return screen == "ScreenTitleJoin" || screen == "ScreenInit" || screen == "ScreenLogo" ||
         screen == "ScreenGameOver" || screen.starts_with("ScreenAttract");
}

std::unique_ptr<scene::Frame> ServiceTicker(System& sys) {
  auto frame = std::make_unique<scene::Frame>(scene::Frame::make());
  frame->name("Quorlavine Service");
  auto since = std::make_shared<scene::Stopwatch>();
  frame->set_update_function([&sys, since](scene::Actor&, double dt) {
    since->advance(dt);
    if (!since->reached(kTickSeconds)) return;
    since->reset();
    sys.functions.call(fn::OnlineTick);
  });
  auto rebuild = [&sys](scene::Actor&) {
    Sync(sys);
    sys.svc.messages.broadcast(kChanged);
  };
  frame->on(kQuorlavineAccountChanged, rebuild);
  frame->on(kQuorlavineProfilesChanged, rebuild);
  frame->on(kQuorlavineConfigChanged, rebuild);
  frame->on("QuorlavineImportChanged",
            [&sys](scene::Actor&) { sys.svc.messages.broadcast(kChanged); });
  frame->on("ScreenChanged", [&sys](scene::Actor&) {
    const std::string name = sys.svc.screens.top_screen_name();
    ScreenPresence(sys, name);
    if (Quorlavine(sys).IsCreditMode() && EndsCredit(name)) CreditAsked(sys) = false;
  });
  return frame;
}

void InstallTicker(System& sys) {
  Look::DefineGraphic(sys, "_modules/Quorlavine Service",
                      [](System& s) -> std::unique_ptr<scene::Actor> { return ServiceTicker(s); });
}

}  // namespace qlv::online
