/*
 * Moves a course from song to song in a fixed order of calls: begin() seats the first song,
 * begin_change() picks the next entry and times the cover, ready() is polled until that time, then
 * seat_next() and announce_seated() finish the change. The pick waits in next_ until it is seated,
 * so the song announced is the song played.
 */
#include "host/play/course_play.hpp"

#include <string>

#include "host/game_state.hpp"
#include "host/gameplay.hpp"
#include "host/songs/courses.hpp"

namespace qlv::host {

void CoursePlay::begin() {
  if (game_.is_course_mode()) SeatCourseSong(game_, 0);
  // The same game plays the same endless order.
  random_.seed(static_cast<std::minstd_rand::result_type>(game_.stages_played() + 1));
  gameplay_.set_next_course_song(nullptr);
  change_until_.reset();
}

std::optional<int> CoursePlay::next_entry() {
  const int now = game_.course_entry_index();
  // Not checked against the trail's end here: begin_change() starts no change when CourseSongAt
  // gives no song.
  if (game_.play_mode() != PlayMode::Endless) return now + 1;
  const Trail* trail = game_.current_trail(game_.master_player());
  const int count = trail ? static_cast<int>(trail->entries.size()) : 0;
  if (count == 0) return std::nullopt;
  if (count == 1) return 0;
  // Any entry but the one just played.
  const int pick = static_cast<int>(random_() % static_cast<unsigned>(count - 1));
  // With four entries and now = 1, the draws 0, 1 and 2 become 0, 2 and 3.
  return pick >= now ? pick + 1 : pick;
}

bool CoursePlay::begin_change(scene::Actor* cover, double now) {
  if (!game_.is_course_mode()) return false;
  next_ = next_entry();
  const Song* next = next_ ? CourseSongAt(game_, *next_) : nullptr;
  if (!next) return false;
  gameplay_.set_next_course_song(next);
  messages_.broadcast(std::string(GameplayMessages::BeforeLoadingNextCourseSong));
  // Played before the time left is read below, so that the tweens it starts are counted; without a
  // cover the wait is zero.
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
  SeatCourseSong(game_, next_.value_or(game_.course_entry_index() + 1));
  next_.reset();
  gameplay_.set_next_course_song(nullptr);
}

void CoursePlay::announce_seated(scene::Actor* cover) {
  messages_.broadcast(std::string(GameplayMessages::CurrentSongChanged));
  if (cover) cover->playcommand(CourseSongCommands::ChangeOut);
}

}  // namespace qlv::host
