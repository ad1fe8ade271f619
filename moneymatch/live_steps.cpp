// What the results, gameplay, song selection, the options and the play links ask of the match
// played here, defined over their stock absence.

#include "core/later_subsystems.hpp"
#include "core/screen_names.hpp"
#include "gameplay/gameplay_layers.hpp"
#include "gameplay/later_subsystems.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/screens/gameplay_layer.hpp"
#include "moneymatch/screens/options_lines.hpp"
#include "players/later_subsystems.hpp"
#include "results/later_subsystems.hpp"
#include "songselect/overlay_shared.hpp"

namespace qlv::moneymatch {

void DefineLiveSeams(const MoneyMatchContext& cx) {
  FunctionRegistry& f = cx.functions;
  f.define(fn::MoneyMatch::ChartSide, [&cx] { return ChartSide(cx); });
  f.define(fn::MoneyMatch::ApplyRules, [&cx] { ApplyRules(cx); });
  f.define(fn::MoneyMatch::ApplyRulesForSong, [&cx] { return ApplyRules(cx, true); });
  f.define(fn::MoneyMatch::InRoom, [&cx] { return InRoom(cx); });
  f.define(fn::MoneyMatch::Rejoining, [&cx] { return Rejoining(cx); });
  f.define(fn::MoneyMatch::ConfirmsOnSongSelect, [&cx] { return ConfirmsOnSongSelect(cx); });
  f.define(fn::MoneyMatch::SongOver, [&cx] { SongOver(cx); });
  f.define(fn::MoneyMatch::SeeSkipped, [&cx] { SeeSkipped(cx); });
  // The layers gameplay and the options pages hang: the standing and the forfeit question, the
  // lines on the options.
  f.define(fn::MoneyMatch::GameplayLayer, [&cx] { return GameplayLayer(cx); });
  f.define(fn::MoneyMatch::OptionsLayer, [&cx] { return OptionsLayer(cx); });
}

}  // namespace qlv::moneymatch
