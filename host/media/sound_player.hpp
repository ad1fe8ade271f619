#pragma once
// The host's sound player: nothing is heard on this machine, so it records what was played and
// stopped, for tests and scenarios. Action sounds are not played while actions are muted: by
// set_mute_actions, or while the engine preference "MuteActions" is on.

#include <string>
#include <vector>

#include "platform/sound_objects.hpp"

namespace qlv {
class EnginePreferences;
}

namespace qlv::host {

class RecordingSoundPlayer : public SoundPlayer {
 public:
  struct Entry {
    SoundRequest request;
    Handle handle = 0;
    bool stopped = false;
  };
  Handle play(const SoundRequest& request) override;
  void stop(Handle handle) override;

  void set_mute_actions(bool on) { mute_actions_ = on; }
  // The preferences whose "MuteActions" mutes action sounds; none: only set_mute_actions does.
  void set_preferences(const EnginePreferences* prefs) { prefs_ = prefs; }
  const std::vector<Entry>& played() const { return played_; }
  // "Section/name" or the file, for each sound played, in order.
  std::vector<std::string> played_names() const;

 private:
  std::vector<Entry> played_;
  Handle next_ = 1;
  bool mute_actions_ = false;
  const EnginePreferences* prefs_ = nullptr;
};

}  // namespace qlv::host
