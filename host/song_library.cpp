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

std::vector<ColumnCue> HostSongLibrary::column_cues(const Steps&, double) const {
  return {};
}

void HostSongLibrary::load(const std::string&) {
  ++load_count_;
  songs_.clear();
  reanalyse();
}

void HostSongLibrary::add_song(Song song) {
  songs_.push_back(std::move(song));
  reanalyse();
}

void HostSongLibrary::clear() {
  songs_.clear();
  analyses_.clear();
}

void HostSongLibrary::reanalyse() {
  analyses_.clear();
  for (const Song& s : songs_)
    for (const Steps& st : s.steps) analyses_[&st] = ChartAnalysis{};
}

}  // namespace qlv::host
