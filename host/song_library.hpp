#pragma once
// The songs the host knows: read from the songs folder (docs/song-format.md), each chart
// analysed once as it is read.

#include <map>
#include <string>
#include <vector>

#include "host/song_format.hpp"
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
  // Adds a song built by a test, with its tempo; its charts are analysed. Earlier pointers into
  // the library may be invalidated.
  void add_song(Song song, SongTiming timing = {});
  // Reads one song file's text as the library would ("Group", "Song" name its folders).
  bool add_song_text(const std::string& text, const std::string& group, const std::string& folder);
  const SongTiming* timing(const Song& song) const;
  void clear();
  int load_count() const { return load_count_; }

 private:
  void reanalyse();

  HostFileSystem& files_;
  HostLog& log_;
  std::vector<Song> songs_;
  std::vector<SongTiming> timings_;                 // by song
  std::vector<std::vector<int>> measures_;          // by song, then chart
  std::map<const Steps*, ChartAnalysis> analyses_;  // rebuilt whenever the songs move
  int load_count_ = 0;
};

}  // namespace qlv::host
