#pragma once
// The songs the host knows: read from the songs folder (docs/song-format.md), each chart
// analysed once as it is read.

#include <map>
#include <string>
#include <vector>

#include "platform/songs.hpp"

namespace qlv::host {

class HostFileSystem;
class HostLog;

class HostSongLibrary : public SongLibrary {
 public:
  HostSongLibrary(HostFileSystem& files, HostLog& log);

  const std::vector<Song>& songs() const override { return songs_; }
  const Song* find(const std::string& dir) const override;
  const ChartAnalysis* analysis(const Steps& steps) const override;
  std::vector<ColumnCue> column_cues(const Steps& steps, double min_seconds) const override;

  // Reads every "<Group>/<Song>/song.ini" under the virtual folder (default "/Songs"), in name
  // order, replacing what was known. Pointers into the old songs are no longer valid.
  void load(const std::string& virtual_dir = "/Songs");
  // Adds a song built by a test; its charts are analysed. Earlier pointers into the library
  // may be invalidated.
  void add_song(Song song);
  void clear();
  int load_count() const { return load_count_; }

 private:
  void reanalyse();

  HostFileSystem& files_;
  HostLog& log_;
  std::vector<Song> songs_;
  std::map<const Steps*, ChartAnalysis> analyses_;
  int load_count_ = 0;
};

}  // namespace qlv::host
