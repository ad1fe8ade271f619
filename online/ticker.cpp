#include "online/ticker.hpp"

#include "core/system.hpp"
#include "frontend/later_subsystems.hpp"
#include "look/chrome.hpp"
#include "online/accounts.hpp"
#include "online/later_subsystems.hpp"
#include "online/realtime.hpp"
#include "platform/multiplayer.hpp"
#include "platform/online_client.hpp"
#include "players/offline_client.hpp"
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
    // The sign-in attempts hear how they went, then the money matches due are read.
    sys.functions.call(fn::OnlineTick);
    sys.functions.call(fn::MoneyMatch::Poll);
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
  frame->on(kQuorlavineSongSubmitted, [&sys](scene::Actor&, const Value& p) {
    const Value match = p.get("MoneyMatch");
    if (!match.is_nil())
      sys.functions.call(fn::MoneyMatch::HeardPlay, p.get("Player").to_plain_text(), match);
  });
  // The session service's room messages go to the money-match model.
  const struct {
    const char* message;
    const Overridable<void()>* step;
  } room[] = {{kMultiplayerStateChanged, &fn::MoneyMatch::RoomChanged},
              {kMultiplayerLobbyChanged, &fn::MoneyMatch::UpdatePicker},
              {kMultiplayerStageAborted, &fn::MoneyMatch::StageAborted},
              {kMultiplayerSongSelected, &fn::MoneyMatch::SongSelected},
              {kMultiplayerStageStarted, &fn::MoneyMatch::StagePlayed}};
  for (const auto& r : room)
    frame->on(r.message, [&sys, step = *r.step](scene::Actor&) { sys.functions.call(step); });
  frame->on(kMultiplayerResults, [&sys](scene::Actor&) {
    sys.functions.call(fn::MoneyMatch::StagePlayed);
    sys.functions.call(fn::MoneyMatch::UpdatePicker);
  });
  frame->on("ScreenChanged", [&sys](scene::Actor&) {
    const std::string name = sys.svc.screens.top_screen_name();
    ScreenPresence(sys, name);
    sys.functions.call(fn::MoneyMatch::ScreenChanged, name);
    if (Quorlavine(sys).IsCreditMode() && EndsCredit(name)) CreditAsked(sys) = false;
  });
  return frame;
}

void InstallTicker(System& sys) {
  Look::DefineGraphic(sys, "_modules/Quorlavine Service",
                      [](System& s) -> std::unique_ptr<scene::Actor> { return ServiceTicker(s); });
}

}  // namespace qlv::online
