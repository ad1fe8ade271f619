#include "host/play/course_play.hpp"

#include <string>

#include "host/courses.hpp"
#include "host/game_state.hpp"
#include "host/gameplay.hpp"

namespace qlv::host {

void CoursePlay::begin() {
  if (game_.is_course_mode()) SeatCourseSong(game_, 0);
  gameplay_.set_next_course_song(nullptr);
  change_until_.reset();
}

bool CoursePlay::begin_change(scene::Actor* cover, double now) {
  if (!game_.is_course_mode()) return false;
  const Song* next = CourseSongAt(game_, game_.course_entry_index() + 1);
  if (!next) return false;
  gameplay_.set_next_course_song(next);
  messages_.broadcast(std::string(GameplayMessages::BeforeLoadingNextCourseSong));
  if (cover) cover->playcommand(CourseSongCommands::ChangeIn);
  // The next song loads once the cover is up.
  change_until_ = now + (cover ? cover->subtree_tween_time_left() : 0.0);
  return true;
}

bool CoursePlay::ready(double now) const {
  return change_until_ && now + 1e-9 >= *change_until_;
}

void CoursePlay::seat_next() {
  change_until_.reset();
  SeatCourseSong(game_, game_.course_entry_index() + 1);
  gameplay_.set_next_course_song(nullptr);
}

void CoursePlay::announce_seated(scene::Actor* cover) {
  messages_.broadcast(std::string(GameplayMessages::CurrentSongChanged));
  if (cover) cover->playcommand(CourseSongCommands::ChangeOut);
}

}  // namespace qlv::host
