/*
 * Failing, scores and profile checks go straight through to the shared game state with no copy
 * kept here, so that state must outlive this object.
 */
#include "host/gameplay.hpp"

#include "host/game_state.hpp"
#include "host/songs/high_scores.hpp"

namespace qlv::host {

void HostGameplay::fail_player(PlayerNumber pn) {
  game_.mutable_stage_stats(pn).failed = true;
}

void HostGameplay::set_play_score(PlayerNumber pn, int score) {
  game_.mutable_stage_stats(pn).score = score;
}

// Written whatever the current style is, and to the shared routine statistics rather than either
// player's own.
void HostGameplay::set_routine_score(int score) {
  game_.mutable_routine_stage_stats().score = score;
}

double HostGameplay::percent_dance_points(PlayerNumber pn) const {
  return game_.current_stage_stats(pn).percent_dp;
}

bool HostGameplay::profile_persistent(PlayerNumber pn) const {
  const std::optional<ProfileInfo> profile = game_.profile(pn);
  // A side without a profile answers false; testing that first keeps the empty optional from being
  // read.
  return profile && profile->persistent;
}

// An empty list does not tell a missing score store, song or chart from course mode.
std::vector<KeptHighScore> HostGameplay::high_scores(PlayerNumber pn) const {
  std::vector<KeptHighScore> kept;
  const Song* song = game_.current_song();
  const Steps* steps = game_.current_steps(pn);
  // A course keeps no scores in its songs' lists (the host keeps no course lists).
  if (!high_scores_ || !song || !steps || game_.is_course_mode()) return kept;
  for (const HighScore& s : high_scores_->profile_scores(pn, *song, *steps))
    kept.push_back({s.percent_dp, s.score});
  return kept;
}

// Names may repeat, since graphic() asks for the last one added.
Subscription HostGameplay::add_player_graphic(const std::string& name,
                                              PlayerGraphicFactory factory) {
  return graphics_.add(name, std::move(factory));
}

std::shared_ptr<PlayerGraphicFactory> HostGameplay::graphic(std::string_view name) const {
  return graphics_.last(name);
}

}  // namespace qlv::host
