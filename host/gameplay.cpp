#include "host/gameplay.hpp"

#include "host/game_state.hpp"

namespace qlv::host {

void HostGameplay::fail_player(PlayerNumber pn) {
  game_.mutable_stage_stats(pn).failed = true;
}

void HostGameplay::set_play_score(PlayerNumber pn, int score) {
  game_.mutable_stage_stats(pn).score = score;
}

double HostGameplay::percent_dance_points(PlayerNumber pn) const {
  return game_.current_stage_stats(pn).percent_dp;
}

bool HostGameplay::profile_persistent(PlayerNumber pn) const {
  return game_.profile(pn).has_value();
}

Subscription HostGameplay::add_player_graphic(const std::string& name,
                                              PlayerGraphicFactory factory) {
  auto& list = graphics_[name];
  if (!list) list = std::make_unique<ListenerList<PlayerGraphicFactory>>();
  return list->add(std::move(factory));
}

std::shared_ptr<PlayerGraphicFactory> HostGameplay::graphic(std::string_view name) const {
  auto it = graphics_.find(name);
  return it == graphics_.end() ? nullptr : it->second->last();
}

}  // namespace qlv::host
