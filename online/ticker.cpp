#include "online/ticker.hpp"

#include "core/screen_names.hpp"
#include "frontend/later_subsystems.hpp"
#include "look/chrome.hpp"
#include "online/accounts.hpp"
#include "online/later_subsystems.hpp"
#include "online/realtime.hpp"
#include "online/sign_in.hpp"
#include "platform/messages.hpp"
#include "platform/multiplayer.hpp"
#include "platform/online_client.hpp"
#include "platform/screens.hpp"
#include "players/offline_client.hpp"
#include "scene/frame.hpp"
#include "scene/time.hpp"

namespace qlv::online {
namespace {

struct CreditFlag {
  bool asked = false;
};

}  // namespace

bool& CreditAsked(const OnlineContext& cx) {
  return cx.part<CreditFlag>().asked;
}

bool EndsCredit(const std::string& screen) {
  return screen == kScreenTitleJoin || screen == kScreenInit || screen == kScreenLogo ||
         screen == kScreenGameOver || screen.starts_with("ScreenAttract");
}

std::unique_ptr<scene::Frame> ServiceTicker(const OnlineContext& cx) {
  auto frame = std::make_unique<scene::Frame>(scene::Frame::make());
  frame->name("Quorlavine Service");
  auto since = std::make_shared<scene::Stopwatch>();
  frame->set_update_function([&cx, since](scene::Actor&, double dt) {
    since->advance(dt);
    if (!since->reached(kTickSeconds)) return;
    since->reset();
    // The offline stand-in's sign-ins hear how they went, then the money matches due are read.
    cx.functions.call(fn::OnlineTick);
    cx.functions.call(fn::MoneyMatch::Poll);
  });
  auto rebuild = [&cx](scene::Actor&) {
    Sync(cx);
    cx.messages.broadcast(kChanged);
  };
  frame->on(kQuorlavineAccountChanged, rebuild);
  frame->on(kQuorlavineProfilesChanged, rebuild);
  frame->on(kQuorlavineConfigChanged, rebuild);
  frame->on("QuorlavineImportChanged", [&cx](scene::Actor&) { cx.messages.broadcast(kChanged); });
  frame->on(kQuorlavineSongSubmitted, [&cx](scene::Actor&, const Value& p) {
    const Value match = p.get("MoneyMatch");
    if (!match.is_nil())
      cx.functions.call(fn::MoneyMatch::HeardPlay, p.get("Player").to_plain_text(), match);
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
    frame->on(r.message, [&cx, step = *r.step](scene::Actor&) { cx.functions.call(step); });
  // The room's results: the song was played, and the next pick may be this game's.
  frame->on(kMultiplayerResults, [&cx](scene::Actor&) {
    cx.functions.call(fn::MoneyMatch::StagePlayed);
    cx.functions.call(fn::MoneyMatch::UpdatePicker);
  });
  frame->on("ScreenChanged", [&cx](scene::Actor&) {
    const std::string name = cx.screens.top_screen_name();
    ScreenPresence(cx, name);
    cx.functions.call(fn::MoneyMatch::ScreenChanged, name);
    // The credit is over, however it ended: the next one is asked again, and no sign-in begun
    // for it is left open for the next player's phone.
    if (Quorlavine(cx.system).IsCreditMode() && EndsCredit(name)) {
      CreditAsked(cx) = false;
      CancelCreditAttempts(cx);
    }
  });
  return frame;
}

void InstallTicker(const OnlineContext& cx) {
  Look::DefineGraphic(
      cx.system, "_modules/Quorlavine Service",
      [&cx](System&) -> std::unique_ptr<scene::Actor> { return ServiceTicker(cx); });
}

}  // namespace qlv::online
