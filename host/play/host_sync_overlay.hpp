#pragma once
// The engine's sync during a song, as the host does it: AutoSync, the machine's offset moved by
// hand, and the reports to the sync overlay's layer.
//
// AutoSync ("Song" or "Machine", the song options' setting in force) gathers the offsets of the
// player's judged steps, `kAutosyncSamples` of them, and then decides: when they lie close
// together (their spread at most `kAutosyncMostSpread`) it takes their mean as a correction,
// else it takes nothing; either way it starts gathering again and says so with
// `AutosyncCorrection` {Applied}. A correction moves the song's own offset ("Song", held for the
// song and named among the report's notices) or the machine's, the engine preference
// "GlobalOffsetSeconds", which is saved at once ("Machine"). A late step means the notes should
// come later: the offset goes down by the mean.
//
// By hand: `HoldGlobalOffset` (a finger on the layer's buttons), Shift+F12 / Shift+F11 on a
// keyboard, or Select with Up / Down on a controller move the machine's offset a step
// (`kSyncStep`) at once and again while held; letting go saves the preference. F12 / F11 alone
// move the song's offset a step, F4 takes both back to where they were as the song began; every
// sync key (F4, F9 to F12) shows the layer the keys' help.
//
// Each change is reported to the layer once, with `SetSync` (a kept table written over in
// place); nothing is sent while nothing changes.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/game_options.hpp"
#include "platform/input.hpp"
#include "platform/judgment.hpp"
#include "platform/sync_overlay.hpp"
#include "scene/actor.hpp"
#include "scene/time.hpp"

namespace qlv {
class MessageBus;
}  // namespace qlv

namespace qlv::host {

class HostGameState;
class HostPreferences;

inline constexpr int kAutosyncSamples = 24;
inline constexpr double kAutosyncMostSpread = 0.03;
inline constexpr double kSyncStep = 0.02;
// A held step repeats after this long, then at this period.
inline constexpr double kSyncRepeatDelay = 0.4;
inline constexpr double kSyncRepeatPeriod = 0.1;

// What AutoSync takes from the offsets it gathered: nothing (not applied, 0) from no offsets or
// from offsets spread wider than `most_spread`; else their mean. Offsets that are not finite
// are left out.
struct SyncCorrection {
  bool applied = false;
  double seconds = 0;
  friend bool operator==(const SyncCorrection&, const SyncCorrection&) = default;
};
SyncCorrection CorrectionOf(std::span<const double> offsets,
                            double most_spread = kAutosyncMostSpread);
// Whether the judgment is a step AutoSync gathers: a tap hit W1 to W5 with a finite offset, not
// a hold's result nor a replay's seeking.
bool GathersForAutosync(const JudgmentEvent& e);

class HostSyncOverlay : public SyncOverlay {
 public:
  HostSyncOverlay(HostPreferences& prefs, const HostGameState& game, MessageBus& messages);

  bool offers(std::string_view operation) const override;
  void HoldGlobalOffset(int direction) override;

  // ---- The host's side
  // The layer's tree the reports are played on (null while there is none).
  void set_layer(scene::Actor* layer) { layer_ = layer; }
  scene::Actor* layer() const { return layer_; }
  // A song begins (the machine's offset as it stands is where it began), and ends (nothing
  // held, the report says nothing is to be done).
  void song_began();
  void song_ended();
  void set_paused(bool paused);
  void hear(const JudgmentEvent& e);
  // Every frame of the song while it plays: a held step's repeats, AutoSync's setting followed.
  void update(double dt);
  // The sync keys during a song; whether the event was one.
  bool input(const InputEvent& event);
  // The song's own offset as AutoSync and the keys moved it during this song (seconds).
  double song_offset_change() const { return song_change_; }
  double global_offset() const;
  const SyncReport& last_report() const { return sent_; }
  int reports_sent() const { return reports_; }
  int samples() const { return sample_n_; }
  void withdraw(std::string_view operation) { withdrawn_ = operation; }

 private:
  AutosyncType autosync() const;
  int held() const { return finger_ != 0 ? finger_ : keys_; }
  void step(int direction);
  void hold_changed(int before);
  void decide();
  void send();
  void save_if_moved();

  HostPreferences& prefs_;
  const HostGameState& game_;
  MessageBus& messages_;
  scene::Actor* layer_ = nullptr;
  std::array<double, kAutosyncSamples> samples_{};
  int sample_n_ = 0;
  bool active_ = false, paused_ = false;
  int finger_ = 0, keys_ = 0;
  bool controller_ = false, shift_ = false, select_ = false;
  scene::Stopwatch held_for_;
  int repeats_ = 0;
  double was_ = 0, saved_ = 0, song_change_ = 0;
  AutosyncType followed_ = AutosyncType::Off;
  SyncReport sent_;
  bool any_sent_ = false;
  int reports_ = 0;
  Value params_;
  std::string withdrawn_;
};

}  // namespace qlv::host
