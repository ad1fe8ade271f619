#include "moneymatch/load_steps.hpp"

#include "core/system.hpp"
#include "look/later_subsystems.hpp"
#include "moneymatch/actions.hpp"
#include "moneymatch/context.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/reading.hpp"
#include "moneymatch/screens/matches_screen.hpp"
#include "moneymatch/tokens.hpp"
#include "online/later_subsystems.hpp"
#include "songselect/wheel_menu.hpp"

namespace qlv {
namespace {

using moneymatch::MoneyMatchContext;

template <void (*Piece)(const MoneyMatchContext&)>
constexpr auto Step = ContextStep<MoneyMatchContext, Piece>;

// What the online account hands over (the ticker's polls and the socket's news), and the
// model's questions the earlier menus ask: whether anyone here may play money matches (the
// title menu's card, song selection's menu entry) and how many matches need a player here.
void DefineModel(const MoneyMatchContext& cx) {
  cx.functions.define(fn::MoneyMatch::Available, [&cx] { return moneymatch::Available(cx); });
  cx.functions.define(fn::MoneyMatch::NeedsCount, [&cx] { return moneymatch::NeedsCount(cx); });
  cx.functions.define(fn::MoneyMatch::Poll, [&cx] { moneymatch::Poll(cx); });
  cx.functions.define(fn::MoneyMatch::Heard,
                      [&cx](const std::string& username, const nlohmann::json& data) {
                        moneymatch::Heard(cx, username, data);
                      });
}

}  // namespace

void RegisterMoneyMatchLoadSteps(System& sys) {
  constexpr Subsystem mm = Subsystem::MoneyMatch;
  // The token file is read as the model loads, before anything else of it runs.
  sys.load_steps.add(mm, LoadPhase::Definitions, "MoneyMatchTokens", Step<moneymatch::LoadTokens>);
  sys.load_steps.add(mm, LoadPhase::Definitions, "MoneyMatchModel", Step<DefineModel>);
  // The options and their waits belong to the script: a re-run starts without them.
  sys.load_steps.add(mm, LoadPhase::Definitions, "MoneyMatchOptions",
                     Step<moneymatch::ForgetOptions>);
  sys.load_steps.add(mm, LoadPhase::Definitions, "MoneyMatchReading",
                     Step<moneymatch::InstallReading>, Repeat::Once);
  // The matches screen and the flow into and out of it.
  sys.load_steps.add(mm, LoadPhase::Definitions, "MoneyMatchRouting",
                     Step<moneymatch::InstallRouting>);
  sys.load_steps.add(mm, LoadPhase::Screens, "MoneyMatchScreen",
                     Step<moneymatch::InstallMatchesScreen>);
}

}  // namespace qlv
