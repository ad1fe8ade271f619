#pragma once
// The look's least light show: the music's beat (the engine's timing of it, the timing file
// beside a theme sound, or a steady 120 beats a minute), the light beat at half time for fast
// music, kicks from the music's light cues or a plain beat, the kind of each part (calm, groove,
// loud) and its big moment, and the phrase's colour.

#include <optional>
#include <string>

#include "look/show/light_cues.hpp"
#include "look/show/show.hpp"
#include "look/show/show_clock.hpp"
#include "look/show/timing_file.hpp"

namespace qlv::Show {

class BeatShow {
 public:
  // The show writes its state into `record`.
  BeatShow(const System& sys, State& record);

  const State& Update();
  void UseMusic(const std::optional<std::string>& path);
  void UseCues(const std::optional<LightCueTrack>& cues);

 private:
  // Plays along with a cue track by name, or the plain beat; counts sixteenths afresh.
  void Use(const std::optional<std::string>& name);
  // Moves the clock on by the music; true when the beat jumped.
  bool MoveClock(double dt);
  void DecideBar(long long bar, bool jumped);
  void PlaySixteenth(long long i);
  double Loudness(long long beat) const;
  double LoudnessOver(long long from, int beats) const;

  const System& sys_;
  State& state_;

  ShowClock clock_;
  bool on_song_ = false;  // this update's beat is the engine's timing of the music
  std::optional<double> now_;

  std::optional<long long> last_;     // the last sixteenth counted
  std::optional<long long> decided_;  // the last bar whose kind was decided
  std::optional<int> part_;           // the kind chosen for the current half-phrase
  int mode_ = 1;                      // the kind of part: 0 calm, 1 groove, 2 loud

  const LightCueTrack* cue_ = nullptr;
  std::optional<LightCueTrack> given_;  // a track given whole
  std::optional<std::string> cue_name_;
  std::optional<TimingRecord> music_;
  std::optional<std::string> playing_;
  double given_at_ = 0;  // the game clock's reading when the music was last given
  bool following_ = true;
};

}  // namespace qlv::Show
