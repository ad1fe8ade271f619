#pragma once
// The beat the scene's effects follow: where the song position stands, by the current song's
// timing (120 beats a minute without a song). The beat is taken at the music's seconds shifted
// by the engine preference "GlobalOffsetSeconds" and by what the song's sync moved the song's own
// offset during the song; the beat without the offset at the music's own seconds. Read live, so an
// effect drawn after the gameplay screen moved the music this frame is drawn at this frame's beat.

#include <string>

#include "host/game_state.hpp"
#include "host/play/host_sync_overlay.hpp"
#include "platform/preferences.hpp"
#include "scene/beat.hpp"

namespace qlv::host {

class HostSongBeat : public scene::BeatSource {
 public:
  HostSongBeat(const HostGameState& game, const EnginePreferences& prefs,
               const HostSyncOverlay* sync = nullptr)
      : game_(game), prefs_(prefs), sync_(sync) {}

  double beat() const override {
    const Value offset = prefs_.get(key_);
    return game_.song_beat_at(game_.music_seconds() +
                              (offset.is_number() ? offset.as_number() : 0) +
                              (sync_ ? sync_->song_offset_change() : 0));
  }
  double beat_no_offset() const override { return game_.song_beat(); }

 private:
  const HostGameState& game_;
  const EnginePreferences& prefs_;
  const HostSyncOverlay* sync_;
  const std::string key_ = "GlobalOffsetSeconds";  // made once: a frame allocates nothing
};

}  // namespace qlv::host
