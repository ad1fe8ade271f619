#pragma once
// A course played on the one gameplay screen: the songs of the master player's trail in turn.
// At a song's end the next one is announced (the engine's `BeforeLoadingNextCourseSong`, with
// `Gameplay::next_course_song`) and the next-course-song layer is told the change starts; the
// next song is seated once that layer's tweens are over, and the layer is told it is ready
// after the engine's `CurrentSongChanged`. An endless course (play mode Endless) never runs out:
// after each song another of its songs, at random and not the one just played, comes next.

#include <optional>
#include <random>

#include "platform/messages.hpp"
#include "scene/actor.hpp"

namespace qlv::host {

class HostGameState;
class HostGameplay;

class CoursePlay {
 public:
  CoursePlay(HostGameState& game, HostGameplay& gameplay, MessageBus& messages)
      : game_(game), gameplay_(gameplay), messages_(messages) {}

  // The play's start: in course mode the trail's first song is seated.
  void begin();
  // At the end of a song, `now` on the screen's time: with a song after this one in a course,
  // announces it and raises the cover; false otherwise.
  bool begin_change(scene::Actor* cover, double now);
  // Between two songs: whether the next song is to be seated now (the cover is up); false when
  // no change is under way.
  bool ready(double now) const;
  bool changing() const { return change_until_.has_value(); }
  // Seats the next song of the trail: the current song and each player's chart change.
  void seat_next();
  // After the new song started: tells the engine and lowers the cover.
  void announce_seated(scene::Actor* cover);

 private:
  HostGameState& game_;
  HostGameplay& gameplay_;
  MessageBus& messages_;
  // The entry that plays next: the following one, or in an endless course one at random.
  std::optional<int> next_entry();

  std::optional<double> change_until_;  // when the next song loads
  std::optional<int> next_;             // the entry the change under way seats
  std::minstd_rand random_;
};

}  // namespace qlv::host
