/*
 * Gives the money-match functions stock bodies that do nothing, so the account code can call them
 * with no money-match model defined. Being defaults, they stand only until that model supplies its
 * own.
 */
#include "online/later_subsystems.hpp"

namespace qlv::online {

void DefineOnlineLaterSubsystems(const OnlineContext& cx) {
  FunctionRegistry& f = cx.functions;
  f.define_default(fn::MoneyMatch::Poll, [] {});
  f.define_default(fn::MoneyMatch::Heard, [](const std::string&, const nlohmann::json&) {});
  f.define_default(fn::MoneyMatch::HeardPlay, [](const std::string&, const Value&) {});
  for (const auto& step :
       {fn::MoneyMatch::RoomChanged, fn::MoneyMatch::UpdatePicker, fn::MoneyMatch::StageAborted,
        fn::MoneyMatch::SongSelected, fn::MoneyMatch::StagePlayed})
    f.define_default(step, [] {});
  f.define_default(fn::MoneyMatch::ScreenChanged, [](const std::string&) {});
}

}  // namespace qlv::online
