/*
 * Reads the cue tracks and timing files through the system's file service and keeps the parsed
 * results in one cache part of the system, so a repeated request reads no file and logs no problem
 * twice. The references handed out point into that cache. ReadMusic stores nothing: each call
 * builds one reading from the engine's music state, or from the clock and a timing record.
 */
#include "look/show/show_sources.hpp"

#include <map>
#include <utility>
#include <vector>

#include "core/system.hpp"

namespace qlv::Show {
namespace {

struct ShowSourceCache {
  std::optional<LightCues> cues;
  std::map<std::string, std::optional<TimingRecord>, std::less<>> timings;  // by timing file
};

}  // namespace

const LightCues& ThemeLightCues(const System& sys) {
  ShowSourceCache& sources = sys.part<ShowSourceCache>();
  // A file that can't be read still fills the optional, with empty cues, so it is not tried again.
  if (!sources.cues) {
    const std::string path = sys.svc.theme.folder_path() + "/" + kLightCuesFile;
    std::vector<std::string> problems;
    if (auto text = sys.svc.files.read(path))
      sources.cues = ParseLightCues(*text, &problems);
    else
      sources.cues.emplace();
    for (const auto& p : problems) sys.svc.log.warn(path + " " + p);
  }
  return *sources.cues;
}

const std::optional<TimingRecord>& TimingFileOf(const System& sys, const std::string& music_path) {
  ShowSourceCache& sources = sys.part<ShowSourceCache>();
  const std::string path = TimingFilePath(music_path);
  auto it = sources.timings.find(path);
  if (it != sources.timings.end()) return it->second;
  std::optional<TimingRecord> record;
  if (auto text = sys.svc.files.read(path)) {
    std::vector<std::string> problems;
    record = ParseTimingFile(*text, &problems);
    for (const auto& p : problems) sys.svc.log.warn(path + " " + p);
    if (!record) sys.svc.log.warn(path + ": no tempo above 0; the music plays on a steady beat");
  }
  // Map entries stay where they are as others are added, so references returned earlier remain
  // valid.
  return sources.timings.emplace(path, std::move(record)).first->second;
}

ShowClock::Reading ReadMusic(const System& sys, const std::optional<TimingRecord>& music,
                             double given_at, bool& on_song) {
  const Music* playing = sys.svc.music;
  const double seconds = playing ? playing->seconds() : sys.svc.clock.seconds() - given_at;
  on_song = false;
  if (auto timing = playing ? playing->timing() : std::nullopt) {
    on_song = true;
    return {seconds, timing->beat, timing->beats_per_second};
  }
  if (music) {
    const MusicTiming t = music->at(seconds);
    return {seconds, t.beat, t.beats_per_second};
  }
  // At 3 seconds this gives beat 6.
  return {seconds, seconds * 2, 2};  // the engine's steady 120 beats a minute
}

}  // namespace qlv::Show
