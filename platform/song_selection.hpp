#pragma once
// The current song and each player's chart or course trail.

#include <optional>
#include <string>
#include <vector>

#include "platform/songs.hpp"
#include "platform/types.hpp"

namespace qlv {

class SongSelection {
 public:
  virtual ~SongSelection() = default;
  virtual const Song* current_song() const = 0;
  virtual void set_current_song(const Song* song) = 0;
  virtual const Steps* current_steps(PlayerNumber pn) const = 0;
  virtual void set_current_steps(PlayerNumber pn, const Steps* steps) = 0;
  virtual const Trail* current_trail(PlayerNumber pn) const = 0;
  // The course being played in course mode; null otherwise.
  virtual const Course* current_course() const { return nullptr; }
  // Forgets the current course (a change of play mode picks anew).
  virtual void clear_current_course() {}
  // In course mode, the trails the current course can be played with in the current style, one
  // a difficulty, easiest first; none outside course mode or when the course lists none.
  virtual std::vector<Trail> playable_trails() const { return {}; }
  virtual void set_current_trail(PlayerNumber /*pn*/, const Trail& /*trail*/) {}
  // The difficulty song selection gives the player's chart as the song changes ("Hard" or
  // "Difficulty_Hard"); nothing when none is preferred, and the chart's own difficulty goes on.
  virtual std::optional<std::string> preferred_difficulty(PlayerNumber /*pn*/) const {
    return std::nullopt;
  }
  virtual void set_preferred_difficulty(PlayerNumber /*pn*/, const std::string& /*difficulty*/) {}
  // The engine's second preferred difficulty, kept beside the chosen one for another dance
  // game's themes: a player starts on the lowest, and while it is set the engine looks for a
  // chart of it first each time the wheel reaches a song. Not every engine keeps one: test
  // `offers_preferred_vpx_difficulty` before setting it; nothing takes it away.
  virtual bool offers_preferred_vpx_difficulty() const { return false; }
  virtual std::optional<std::string> preferred_vpx_difficulty(PlayerNumber /*pn*/) const {
    return std::nullopt;
  }
  virtual void set_preferred_vpx_difficulty(PlayerNumber /*pn*/,
                                            std::optional<std::string> /*difficulty*/) {}
  // In course mode, the position in the course of the entry being played (0 for the first).
  virtual int course_entry_index() const = 0;
  // The engine's own measure of a song: long and marathon versions by music length.
  virtual bool is_long_ver(const Song& song) const = 0;
  virtual bool is_marathon_ver(const Song& song) const = 0;
};

}  // namespace qlv
