#pragma once
// The music the headless host "plays": nothing is heard; the position runs on the host clock.
// As with the engine, music that stops leaves its position (seconds and timing) where it was.

#include <functional>
#include <optional>
#include <string>

#include "platform/clock.hpp"
#include "platform/music.hpp"
#include "platform/song_timing.hpp"

namespace qlv::host {

class HostMusic : public Music {
 public:
  explicit HostMusic(const Clock& clock) : clock_(clock) {}

  const std::string& path() const override { return path_; }
  double seconds() const override;
  std::optional<MusicTiming> timing() const override;
  void play(const std::string& path) override;
  void stop() override;
  bool hearing() const override { return hearing_; }
  double heard_kick() override;
  const LightCueTrack* heard_cues() const override;
  void dim(double volume, double seconds) override;
  // The volume the music is heard at now: the dim asked last while it holds, else full.
  double volume() const;
  void play_part(const MusicPart& part) override;
  // The part played last (an empty path after a silence).
  const std::optional<MusicPart>& last_part() const { return last_part_; }

  // Plays a song's music from `seconds` (negative in its lead-in) by the song's own timing (120
  // beats a minute without one), and hears `heard` of it once kHeardAfter seconds of it played.
  static constexpr double kHeardAfter = 2;
  void play_song(const std::string& path, const SongTiming* timing, LightCueTrack heard,
                 double seconds);

  // The music's clock stands still (loading, a pause) until resumed, where it was.
  void hold();
  void resume();
  // Moves the music to a place in it (a loop back to its start).
  void seek(double seconds);
  // The engine's own timing of the music now playing (a song's), from its seconds; cleared by
  // the next play.
  void set_timing(std::function<MusicTiming(double seconds)> timing) {
    timing_ = std::move(timing);
  }
  // The engine listening to the music: whether it listens, and a kick it has just heard (the
  // strongest since the last ask is told once).
  void set_hearing(bool on) { hearing_ = on; }
  void hear_kick(double strength);
  // The cue track the engine will have heard of the music now playing once its seconds reach
  // `after`; the next play forgets it.
  void hear_cues(LightCueTrack cues, double after);

 private:
  const Clock& clock_;
  std::string path_;
  double start_ = 0;  // the clock's reading at the music's second 0
  std::optional<double> held_;
  double dim_volume_ = 1;
  double dim_until_ = 0;  // the clock's reading when the dim ends
  std::function<MusicTiming(double)> timing_;
  bool hearing_ = false;
  double heard_ = 0;
  std::optional<LightCueTrack> cues_;
  double cues_after_ = 0;
  std::optional<MusicPart> last_part_;
};

}  // namespace qlv::host
