#pragma once
// The embedding host of the website's game, as a fake a scenario or a test drives: whether a
// chart or a replay is played from the page, the option rows it writes for the page (through
// the system's EmbedOptionRows, kept as the page's file), the page's choices handed back before
// the song, and the replay recorder, which keeps what GetReplayOptions gives as each song ends.

#include <map>
#include <optional>
#include <string>

#include "host/listener_list.hpp"
#include "platform/embed_host.hpp"

namespace qlv::host {

class HostEmbed : public EmbedHost {
 public:
  std::optional<std::string> EmbedMode() const override { return mode_; }
  Subscription set_hooks(EmbedHooks hooks) override { return hooks_.add(std::move(hooks)); }

  // "play", "replay", or nothing (the game on its own).
  void set_mode(std::optional<std::string> mode) { mode_ = std::move(mode); }
  // The page's rows: the system shapes the given rows of the options screens.
  Value page_rows(const Value& rows, PlayerNumber pn) const;
  // Hands the page's choices (or a replay's options) to the system.
  void apply(PlayerNumber pn, const Value& options) const;
  // The replay recorder, as a song ends: what the system keeps with the replay.
  Value record_replay(PlayerNumber pn);
  const std::map<PlayerNumber, Value>& replays() const { return replays_; }

 private:
  std::optional<std::string> mode_;
  ListenerList<EmbedHooks> hooks_;
  std::map<PlayerNumber, Value> replays_;
};

}  // namespace qlv::host
