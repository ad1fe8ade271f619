/*
 * Starts from the state table turned to JSON and adds up to two sections under keys of their own.
 * Each section hangs on its source: a null pointer from the stage service, or a null from the
 * money match helper, leaves its key out, so a reader tells "none" by the absent key and not by an
 * empty value.
 */
#include "app/state_dump.hpp"

#include "core/state_table.hpp"
#include "core/system.hpp"
#include "moneymatch/context.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/tokens.hpp"

namespace qlv::app {
namespace {

// The money matches of the players here as the model lists them: the entries, ranked, and
// each match as a player here sees it.
Json MoneyMatches(System& sys) {
  const auto& cx = sys.context<moneymatch::MoneyMatchContext>();
  Json entries = Json::array(), matches = Json::object();
  for (const moneymatch::MoneyMatchEntry& e : moneymatch::Entries(cx)) {
    const moneymatch::MoneyMatchView& m = *e.match;
    Json needs = Json::array();
    for (const moneymatch::NeedHere& n : e.needs)
      needs.push_back({{"username", n.player->username()},
                       {"needs", std::string(moneymatch::kMatchNeedsNames.name(n.needs))}});
    // The array keeps the order and the rank; the details go into `matches` under the same id, so
    // the two are joined by that id.
    entries.push_back({{"id", e.id}, {"rank", e.rank}, {"needs", std::move(needs)}});
    Json match{{"state", std::string(moneymatch::kMatchStateNames.name(m.state))},
               {"mode", std::string(moneymatch::kMatchModeNames.name(m.mode))},
               {"challenger", m.challenger.username},
               {"opponent", m.opponent.username},
               {"token_here", moneymatch::TokenOf(cx, e.id) != nullptr}};
    // The key is left out while the outcome is None; Other is spelled out here instead of being
    // looked up in the name table.
    if (m.outcome != moneymatch::MatchOutcome::None)
      match["outcome"] = m.outcome == moneymatch::MatchOutcome::Other
                             ? std::string("other")
                             : std::string(moneymatch::kMatchOutcomeNames.name(m.outcome));
    if (!m.winner.empty()) match["winner"] = m.winner;
    matches[e.id] = std::move(match);
  }
  // Null, not an empty object: StateJson tests for it before adding the key.
  if (entries.empty()) return nullptr;
  return {{"entries", std::move(entries)}, {"matches", std::move(matches)}};
}

}  // namespace

Json StateJson(System& sys) {
  Json state = ToJson(sys.tl());
  if (const PlayerStageStats* routine = sys.svc.stages.routine_stage_stats()) {
    // A result that never came gets no key, so without any judgments this stays an empty object.
    Json counts = Json::object();
    // The judgments the stage had, by name.
    for (std::size_t i = 0; i < kTapResultCount; ++i)
      if (const int count = routine->tap_note_scores.counts[i])
        counts[std::string(ShortName(static_cast<TapResult>(i)))] = count;
    // Held sums both kinds: 3 holds and 2 rolls give 5.
    state["RoutineStageStats"] = {
        {"TapNoteScores", counts},
        {"Held", routine->radar_actual_holds + routine->radar_actual_rolls},
        {"PercentDancePoints", routine->percent_dp},
        {"Score", routine->score},
        {"Grade", routine->grade},
        {"Failed", routine->failed},
        {"MaxCombo", routine->max_combo}};
  }
  if (Json matches = MoneyMatches(sys); !matches.is_null())
    state["MoneyMatches"] = std::move(matches);
  return state;
}

}  // namespace qlv::app
