/*
 * Each call asks hooks_ for its last entry and forwards to one hook; without it, rows come back
 * unchanged, apply does nothing and record_replay returns an empty Value, storing nothing.
 */
#include "host/embed_host.hpp"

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

}  // namespace qlv::host
