#pragma once
// The current song and each player's chart or course trail.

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
  // The full display title of the course being played; empty without one.
  virtual std::string current_course_title() const = 0;
  // In course mode, the position in the course of the entry being played (0 for the first).
  virtual int course_entry_index() const = 0;
  // The engine's own measure of a song: long and marathon versions by music length.
  virtual bool is_long_ver(const Song& song) const = 0;
  virtual bool is_marathon_ver(const Song& song) const = 0;
};

}  // namespace qlv
