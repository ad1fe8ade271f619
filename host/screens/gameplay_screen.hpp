#pragma once
// Gameplay in working form. The song position runs on the game clock at the music rate from a
// negative lead-in (the screen configuration's "MinSecondsToMusic", 2 s when absent), through
// the song's tempo changes and stops. Each joined player has a note field ("PlayerP1" with its
// "NoteField") whose notes scroll by the song position at the player's speed, in reverse and
// with mini as the player's options say, and into which the system's per-player graphics are
// loaded. Every note is judged at its time (scripted, else W1 at offset 0; holds, rolls and
// mines too) and each judgment reaches the system as the engine's judgment message; the screen
// keeps each player's life meter, health, combo and stage statistics, fails a player whose life
// runs out, and goes next when the song is over or every player failed. Back backs out.
// In course mode the songs of the master player's trail play in turn on the one screen: as a
// song ends the next one is announced, the next-course-song layer is told the change starts,
// the next song loads once that layer's tweens are over (its lead-in, each player's chart of
// the entry), the current song changes and the layer is told the song is ready. Life, combo,
// scripted judgments and the stage's statistics run on across the songs; the screen goes next
// after the last song, or when every player failed.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "host/screens/screen.hpp"
#include "host/scripting.hpp"
#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "platform/songs.hpp"

namespace qlv::host {

class HostMusic;

class GameplayScreen : public HostScreen {
 public:
  using HostScreen::HostScreen;
  void begin() override;
  void update(double dt) override;
  void press(PlayerNumber pn, const std::string& button) override;

  // The song position the screen plays at now (music seconds).
  double music_seconds() const { return music_seconds_; }

 protected:
  bool draws_stand_in() const override { return false; }
  void build(scene::Frame& content, double w, double h) override;

 private:
  // One thing judged at its time: a row of taps and hold heads, a hold's end or a mine.
  struct Judged {
    enum class Kind { Row, HoldEnd, Mine } kind = Kind::Row;
    double second = 0;
    std::size_t first = 0, count = 1;  // notes of the chart (a row's are consecutive)
  };
  struct Field {
    PlayerNumber pn = PlayerNumber::P1;
    const Steps* steps = nullptr;
    std::vector<Judged> judged;
    std::size_t next = 0;
    std::vector<TapResult> head_results;  // by note, for the hold ends
    JudgmentScript script;
    std::size_t next_tap = 0, next_hold = 0, next_mine = 0;
    bool fail_midway = false;
    double life = 0.5;
    HealthState health = HealthState::Alive;
    int combo = 0, misses = 0, worst = 1;
    bool combo_broken = false;
    double dance_points = 0, possible_points = 0;
    bool shares_field = false;  // the routine: only this player's notes of the shared chart
    // Drawing.
    scene::Frame* frame = nullptr;
    scene::Actor* combo_graphic = nullptr;
    std::vector<scene::Actor*> receptors, explosions, arrows, bodies;
    std::size_t first_visible = 0;
  };

  // The chart totals a player's score counts against: the trail's in a course.
  const RadarValues* totals_of(PlayerNumber pn) const;
  // Lays out what the player's current chart judges, from its first note.
  void load_chart(Field& f);
  // The current song starts from its lead-in, at that time of the screen.
  void start_song(double at);
  // In a course with a song after this one: announces it and raises the cover; false otherwise.
  bool begin_course_change();
  void load_next_course_song();
  void judge(Field& f, const Judged& j);
  void judge_row(Field& f, const Judged& j);
  void judge_hold_end(Field& f, const Judged& j);
  void judge_mine(Field& f, const Judged& j);
  void count_dance_points(Field& f, double points);
  void change_life(Field& f, double delta);
  void count_combo(Field& f, TapResult result);
  void scroll(Field& f);
  // The routine's statistics from both players' (the routine style only).
  void tally_routine();
  // Flashes a column's hit explosion (from 1): dim in the result's colour, bright near white.
  static void explode(Field& f, int column, TapResult result, bool bright);
  void finish();

  std::array<std::optional<Field>, 2> fields_;
  double rate_ = 1, lead_in_ = 2, end_second_ = 0, music_seconds_ = 0;
  double song_start_ = 0;               // when the current song's lead-in began (screen time)
  std::optional<double> change_until_;  // between two course songs: when the next one loads
  // The song's music as the host's music plays it, kept on the song's seconds.
  HostMusic* music_ = nullptr;
  std::string music_path_;
  bool done_ = false, routine_ = false;
  Subscription ending_;
};

}  // namespace qlv::host
