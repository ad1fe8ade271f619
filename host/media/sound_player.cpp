/*
 * Records the sounds that are not muted under rising handles, and marks an entry when its handle
 * is stopped.
 */
#include "host/media/sound_player.hpp"

#include "platform/preferences.hpp"

namespace qlv::host {

SoundPlayer::Handle RecordingSoundPlayer::play(const SoundRequest& request) {
  const bool muted = mute_actions_ || (prefs_ && prefs_->get("MuteActions").truthy());
  // A muted action leaves no entry; handles start at 1, so stopping its 0 matches nothing.
  if (request.action && muted) return 0;
  played_.push_back({request, next_, false});
  return next_++;
}

void RecordingSoundPlayer::stop(Handle handle) {
  for (Entry& e : played_)
    if (e.handle == handle) e.stopped = true;
}

std::vector<std::string> RecordingSoundPlayer::played_names() const {
  std::vector<std::string> out;
  for (const Entry& e : played_)
    out.push_back(e.request.file.empty() ? e.request.section + "/" + e.request.name
                                         : e.request.file);
  return out;
}

}  // namespace qlv::host
