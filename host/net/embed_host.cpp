/*
 * Hands option rows to the hooks that hooks_.last() gives, and returns the rows unchanged, an
 * empty value or nothing at all when the hook is not set. Rows forced on a player wait in forced_,
 * move to managed_ as a stage begins and are undone by a "restore" as it ends.
 */
#include "host/net/embed_host.hpp"

namespace qlv::host {

Value HostEmbed::page_rows(const Value& rows, PlayerNumber pn) const {
  const auto hooks = hooks_.last();
  if (!hooks || !hooks->EmbedOptionRows) return rows;
  return hooks->EmbedOptionRows(rows, pn);
}

void HostEmbed::apply(PlayerNumber pn, const Value& options) const {
  const auto hooks = hooks_.last();
  if (hooks && hooks->ApplyEmbedOptions) hooks->ApplyEmbedOptions(pn, options, mode_.value_or(""));
}

Value HostEmbed::record_replay(PlayerNumber pn) {
  const auto hooks = hooks_.last();
  if (!hooks || !hooks->GetReplayOptions) return {};
  return replays_[pn] = hooks->GetReplayOptions(pn);
}

void HostEmbed::managed(PlayerNumber pn, const Value& rows, const std::string& action) const {
  const auto hooks = hooks_.last();
  if (hooks && hooks->ApplyManagedOptions) hooks->ApplyManagedOptions(pn, rows, action);
}

void HostEmbed::force_next_stage(PlayerNumber pn, std::optional<Value> rows) {
  if (rows)
    forced_[pn] = std::move(*rows);
  else
    forced_.erase(pn);
}

// Captured before they are forced, once a stage: a stage that begins again (a restart) keeps the
// capture of the player's own options.
void HostEmbed::stage_begins() {
  for (const auto& [pn, rows] : forced_) {
    // A player already in managed_ was captured earlier in this stage; capturing again would take
    // the forced rows for the player's own.
    if (!managed_.contains(pn)) managed(pn, Value(), "capture");
    managed(pn, rows, "apply");
    managed_[pn] = rows;
  }
  forced_.clear();
}

// Rows forced while the stage ran stay in forced_ and are applied when the next one begins.
void HostEmbed::stage_ends() {
  for (const auto& [pn, rows] : managed_) managed(pn, Value(), "restore");
  managed_.clear();
}

}  // namespace qlv::host
