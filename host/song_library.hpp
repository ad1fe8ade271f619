#pragma once
// The songs the host knows: read from the songs folder (docs/song-format.md), each chart
// analysed once as it is read.
//
// Every song lives in storage of its own for the library's life, so a pointer to a song or to
// one of its charts stays valid whatever is added or reloaded later. A reload keeps the very
// same object for each song whose file still reads the same; a song that went away or changed
// leaves the list (find() no longer gives it) but stays readable for whoever still holds it.
// Only clear() frees songs.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/song_format.hpp"
#include "platform/light_cues.hpp"
#include "platform/songs.hpp"

namespace qlv::host {

class HostFileSystem;
class HostLog;

class HostSongLibrary : public SongLibrary {
 public:
  HostSongLibrary(HostFileSystem& files, HostLog& log);
  ~HostSongLibrary() override;

  const std::vector<const Song*>& songs() const override { return list_; }
  const Song* find(const std::string& dir) const override;
  const ChartAnalysis* analysis(const Steps& steps) const override;
  std::vector<ColumnCue> column_cues(const Steps& steps, double min_seconds) const override;
  // The host's charts follow their song's timing; a song it does not hold, 120 bpm from second 0.
  double second_of_beat(const Song& song, const Steps* steps, double beat) const override;

  // Reads every "<Group>/<Song>/song.ini" under the virtual folder (default "/Songs"), in name
  // order; the list becomes what the folder holds (see above for what happens to the others).
  void load(const std::string& virtual_dir = "/Songs");
  // Adds a song built by a test, with its tempo; its charts are analysed.
  const Song& add_song(Song song, SongTiming timing = {});
  // Reads one song file's text as the library would ("Group", "Song" name its folders).
  bool add_song_text(const std::string& text, const std::string& group, const std::string& folder);
  const SongTiming* timing(const Song& song) const;
  // The path the host reports playing for a song: its music, else its song file.
  std::string music_path(const Song& song) const;
  // What the engine hears of a song as it plays it (nothing is heard on this machine, so the
  // host stands in): the first track of "cues.txt" beside the song file, in the theme's light
  // cues' form (docs/light-cues.md), else a kick on each of its beats, every bar's first the
  // hardest, through a groove.
  LightCueTrack heard_cues(const Song& song) const;
  // Forgets every song: every pointer into the library is invalid afterwards.
  void clear();
  int load_count() const { return load_count_; }
  // Why the song folder "Group/Song" was skipped since the last load(); null when it was not.
  const std::string* load_error(const std::string& dir) const;

 private:
  struct Entry;
  // Parses one song file; logs and gives nothing when it does not parse.
  std::unique_ptr<Entry> parse(const std::string& text, const std::string& group,
                               const std::string& folder, const std::string& where);
  const Song& list(std::unique_ptr<Entry> entry);
  // Logs why the song folder is skipped and keeps it for load_error().
  void skipped(const std::string& dir, const std::string& why);
  void rebuild_list();

  HostFileSystem& files_;
  HostLog& log_;
  std::vector<std::unique_ptr<Entry>> entries_;  // listed, in order
  std::vector<std::unique_ptr<Entry>> retired_;  // left the list, still held by someone maybe
  std::vector<const Song*> list_;
  std::map<const Song*, const Entry*> by_song_;     // listed and retired
  std::map<const Steps*, ChartAnalysis> analyses_;  // listed and retired
  std::map<std::string, std::string> load_errors_;  // by song folder
  int load_count_ = 0;
  std::string virtual_dir_ = "/Songs";
};

}  // namespace qlv::host
