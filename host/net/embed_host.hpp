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
  // A managed room's manager: the rows forced on the player for their next stage (nothing: none
  // forced). As the stage begins the player's own options are captured and the rows applied;
  // as it ends the player's own come back.
  void force_next_stage(PlayerNumber pn, std::optional<Value> rows);
  void stage_begins();
  void stage_ends();
  // One action of the system's ApplyManagedOptions, as the room calls it.
  void managed(PlayerNumber pn, const Value& rows, const std::string& action) const;
  const std::map<PlayerNumber, Value>& replays() const { return replays_; }

 private:
  std::optional<std::string> mode_;
  ListenerList<EmbedHooks> hooks_;
  std::map<PlayerNumber, Value> replays_;
  std::map<PlayerNumber, Value> forced_;   // for the next stage
  std::map<PlayerNumber, Value> managed_;  // forced on the stage under way
};

}  // namespace qlv::host
