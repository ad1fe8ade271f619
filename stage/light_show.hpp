#pragma once
// The light show the stages play: the music's clock (its beat, the light beat, bars, phrases,
// passes and a seed for the music), what lands on each sixteenth (kick, snare, hi-hat, the
// dance pad's arrows), how loud the music is and so which kind of part it is, the big moment
// as a loud part lands, the phrase's two colours, and the machine's lamps and lightbox. One
// update a reading of the game clock, into the system's one `Show::State` record.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "look/show/light_cues.hpp"
#include "look/show/show.hpp"
#include "look/show/show_clock.hpp"
#include "look/show/timing_file.hpp"
#include "platform/lights.hpp"

namespace qlv {
struct Song;
struct StageContext;
struct Steps;
}  // namespace qlv

namespace qlv::Stage {

class CabinetShow;

class LightShow {
 public:
  // The show writes its state into `record` and asks `cabinet` for the lamps it plays.
  LightShow(const StageContext& cx, Show::State& record, CabinetShow& cabinet);

  const Show::State& Update();
  // Plays along with the theme's cue track of that name, or the plain beat.
  void Use(const std::optional<std::string>& name);
  void UseMusic(const std::optional<std::string>& path);
  void UseCues(const std::optional<Show::LightCueTrack>& cues);

 private:
  void MoveClock();
  void Seed();
  void DecideBar();
  void PlaySixteenth(long long i);
  void LandKick(double strength);
  void Step(int arrow);
  void PlayLamps();
  double Loudness(long long beat) const;
  double LoudnessOver(long long from, int beats) const;
  const std::vector<double>* DensityLevels();
  bool PlayingSilence() const;

  const StageContext& cx_;
  Show::State& s_;
  CabinetShow& cabinet_;

  Show::ShowClock clock_;
  bool on_song_ = false;  // the clock follows a song's own beats this update

  const Show::LightCueTrack* cue_ = nullptr;
  std::optional<Show::LightCueTrack> given_;  // a track given whole
  std::optional<std::string> cue_name_;
  std::optional<Show::TimingRecord> music_;
  std::optional<std::string> playing_;
  double given_at_ = 0;  // the game clock's reading when the music was last given
  bool following_ = true;

  std::optional<std::string> seeded_from_;
  std::optional<std::string> silence_;  // the theme's silence, looked up once
  std::optional<int> part_;             // the kind chosen for the current half-phrase
  const std::vector<double>* bars_ = nullptr;
  struct Density {
    bool known = false;
    const Song* song = nullptr;
    const Steps* steps = nullptr;
    std::vector<double> bars;  // one level per measure, the first measure first
    bool ok = false;
  } density_;
  CabinetLamps lamps_;
};

// The chart's busyness standing in for loudness: a level per measure from its notes per
// measure, judged four measures at a time; nothing when the chart has too little to judge.
std::optional<std::vector<double>> DensityLevelsOf(const std::vector<int>& notes_per_measure);

// The seed of a name: each song, and each theme sound, plays patterns of its own.
long long SeedOf(std::string_view name);

}  // namespace qlv::Stage
