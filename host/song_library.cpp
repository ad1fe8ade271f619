#include "host/song_library.hpp"

#include "host/file_system.hpp"
#include "host/log.hpp"

namespace qlv::host {

HostSongLibrary::HostSongLibrary(HostFileSystem& files, HostLog& log) : files_(files), log_(log) {}

const Song* HostSongLibrary::find(const std::string& dir) const {
  for (const Song& s : songs_)
    if (s.dir == dir) return &s;
  return nullptr;
}

const ChartAnalysis* HostSongLibrary::analysis(const Steps& steps) const {
  auto it = analyses_.find(&steps);
  return it == analyses_.end() ? nullptr : &it->second;
}

const SongTiming* HostSongLibrary::timing(const Song& song) const {
  for (std::size_t i = 0; i < songs_.size(); ++i)
    if (&songs_[i] == &song) return &timings_[i];
  return nullptr;
}

std::vector<ColumnCue> HostSongLibrary::column_cues(const Steps& steps, double min_seconds) const {
  return ColumnCues(steps, min_seconds);
}

void HostSongLibrary::load(const std::string& virtual_dir) {
  ++load_count_;
  songs_.clear();
  timings_.clear();
  measures_.clear();
  for (const std::string& group : files_.list(virtual_dir)) {
    std::string group_dir = virtual_dir + "/" + group;
    if (!files_.is_dir(group_dir)) continue;
    for (const std::string& folder : files_.list(group_dir)) {
      std::string path = group_dir + "/" + folder + "/song.ini";
      if (!files_.exists(path)) continue;
      auto text = files_.read(path);
      if (!text) {
        log_.error("Could not read " + path);
        continue;
      }
      SongFileError error;
      auto loaded = ParseSongFile(*text, group, folder, &error);
      if (!loaded) {
        log_.error(path + " line " + std::to_string(error.line) + ": " + error.what +
                   "; the song is skipped");
        continue;
      }
      songs_.push_back(std::move(loaded->song));
      timings_.push_back(std::move(loaded->timing));
      measures_.push_back(std::move(loaded->measures));
    }
  }
  reanalyse();
}

void HostSongLibrary::add_song(Song song, SongTiming timing) {
  songs_.push_back(std::move(song));
  timings_.push_back(std::move(timing));
  measures_.emplace_back();
  reanalyse();
}

bool HostSongLibrary::add_song_text(const std::string& text, const std::string& group,
                                    const std::string& folder) {
  SongFileError error;
  auto loaded = ParseSongFile(text, group, folder, &error);
  if (!loaded) {
    log_.error(group + "/" + folder + "/song.ini line " + std::to_string(error.line) + ": " +
               error.what + "; the song is skipped");
    return false;
  }
  songs_.push_back(std::move(loaded->song));
  timings_.push_back(std::move(loaded->timing));
  measures_.push_back(std::move(loaded->measures));
  reanalyse();
  return true;
}

void HostSongLibrary::clear() {
  songs_.clear();
  timings_.clear();
  measures_.clear();
  analyses_.clear();
}

void HostSongLibrary::reanalyse() {
  analyses_.clear();
  for (std::size_t i = 0; i < songs_.size(); ++i) {
    const Song& s = songs_[i];
    for (std::size_t c = 0; c < s.steps.size(); ++c) {
      int measures = c < measures_[i].size() ? measures_[i][c] : 0;
      analyses_[&s.steps[c]] = AnalyseChart(s.steps[c], timings_[i], measures);
    }
  }
}

}  // namespace qlv::host
