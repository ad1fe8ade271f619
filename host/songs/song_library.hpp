#pragma once
// The songs the host knows: read from the songs folder (docs/song-format.md) through the
// library cache (docs/song-cache.md).
//
// A song is held as its summary (titles, tempos, length, its charts' meters, counts and radar):
// what the cache keeps. Its timing, its charts' notes and their analysis are read from its song
// file the first time they are asked for (a chart played or previewed) and then kept with it.
//
// Every song lives in storage that stays for the library's life (its own, or that of the songs
// a cache was read into, made together), so a pointer to a song or to one of its charts stays
// valid whatever is added or reloaded later. A reload keeps the very same object for each song
// whose file still reads the same; a song that went away or changed leaves the list (find() no
// longer gives it) but stays readable for whoever still holds it.
// Only clear() frees songs.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/songs/song_cache.hpp"
#include "host/songs/song_format.hpp"
#include "platform/light_cues.hpp"
#include "platform/songs.hpp"

namespace qlv::host {

class HostFileSystem;
class HostLog;

// How far a load has come, for whoever shows it while the load runs on another thread: the song
// folders found so far (each group's as it is listed) and those looked at. Only counted up.
struct SongLoadProgress {
  std::atomic<std::size_t> found{0};
  std::atomic<std::size_t> read{0};
};

class HostSongLibrary : public SongLibrary {
 public:
  HostSongLibrary(HostFileSystem& files, HostLog& log);
  ~HostSongLibrary() override;

  const std::vector<const Song*>& songs() const override { return list_; }
  std::uint64_t revision() const override { return revision_; }
  const Song* find(const std::string& dir) const override;
  // Its song.ini read again in place of the one held.
  bool reread(const std::string& dir) override;
  const ChartAnalysis* analysis(const Steps& steps) const override;
  std::vector<ColumnCue> column_cues(const Steps& steps, double min_seconds) const override;
  // The host's charts follow their song's timing; a song it does not hold, 120 bpm from second 0.
  double second_of_beat(const Song& song, const Steps* steps, double beat) const override;

  // Reads every "<Group>/<Song>/song.ini" under the virtual folder (default "/Songs"), in name
  // order; the list becomes what the folder holds (see above for what happens to the others).
  // With the save folder mounted, the library cache there (docs/song-cache.md) stands for the
  // files that did not change, and is written again when anything did; the song files that
  // must be read are read and parsed on the host's worker threads. With `progress`, counts the
  // song folders found and looked at there as it goes.
  void load(const std::string& virtual_dir = "/Songs", SongLoadProgress* progress = nullptr);
  // Where the cache is read and written (default kSongCachePath); empty: no cache.
  void set_cache_file(std::string virtual_path) { cache_file_ = std::move(virtual_path); }
  // Adds a song built by a test, with its tempo; its charts are analysed.
  const Song& add_song(Song song, SongTiming timing = {});
  // Reads one song file's text as the library would ("Group", "Song" name its folders).
  bool add_song_text(const std::string& text, const std::string& group, const std::string& folder);
  // The song's timing, read from its file the first time; null for a song the library does not
  // hold or whose file no longer reads.
  const SongTiming* timing(const Song& song) const;
  // Fills the chart's notes from its song file unless they are there (a chart of a song the
  // library does not hold is left as it is): as a chart is played or previewed.
  void read_notes(const Steps& steps) const;
  // The path the host reports playing for a song: its music, else its song file.
  std::string music_path(const Song& song) const;
  // The SHA-1 of its song.ini; nothing for a song without a file here.
  std::optional<std::string> song_file_sha1(const Song& song) const override;
  // The song's own file ("<folder>/<group>/<title>/song.ini").
  std::string song_file(const Song& song) const;
  // What the engine hears of a song as it plays it (nothing is heard on this machine, so the
  // host stands in): the first track of "cues.txt" beside the song file, in the theme's light
  // cues' form (docs/light-cues.md), else a kick on each of its beats, every bar's first the
  // hardest, through a groove.
  LightCueTrack heard_cues(const Song& song) const;
  // Writes the chart of that steps type and difficulty into its song's file, with these notes:
  // over the notes of the chart the song has, or as a chart of its own added to the file; the
  // file is written in one piece, every other line kept, and only when it read and still reads
  // as a song file. The songs are then read again; the chart as the song now lists it, or null
  // when nothing was written (a song from the online library, a file that does not read, a
  // steps type or difficulty the format lacks, a failed write).
  const Steps* save_chart(const Song& song, const std::string& steps_type,
                          const std::string& difficulty, const std::vector<Steps::Note>& notes);
  // Forgets every song: every pointer into the library is invalid afterwards.
  void clear();
  int load_count() const { return load_count_; }
  // The virtual folder the songs are read from.
  const std::string& folder() const { return virtual_dir_; }
  // Reads the folder last loaded again; false (and nothing read) before any load.
  bool reload() {
    if (load_count_ == 0) return false;
    load(virtual_dir_);
    return true;
  }
  // Reads, in the folder last loaded, the song folders that hold no song of the list (found by
  // their "Group/Song"), on the worker threads as load() does, and adds their songs at the end
  // of the list. Every song listed stays as it is, whatever became of its files; a folder that
  // did not read before is tried again. The cache is written again when a song came or a
  // folder failed. False (and nothing read) before any load.
  bool read_new_songs() override;
  // Why the song folder "Group/Song" was skipped since the last load(); null when it was not.
  const std::string* load_error(const std::string& dir) const;
  // What the last load() (or read_new_songs()) did: the song folders it looked at, the song
  // files it read and parsed, whether it used the cache and wrote it.
  struct LoadFigures {
    std::size_t folders = 0, parsed = 0;
    bool cache_used = false, cache_written = false;
  };
  const LoadFigures& last_load() const { return figures_; }

 private:
  struct Entry;
  struct Details;
  struct Found;
  struct ScannedGroup;
  class SongTexts;
  // What was known of a song folder before a load: its stamp, and the cache's record of it
  // (none for the library's own entry).
  struct Known {
    const SongStamp* stamp = nullptr;
    CachedSong* cached = nullptr;
  };
  // The folders known before a load ("Group/Song"), sorted once they are all added, then only
  // looked up (from the workers at once); of a folder added twice, the first is found.
  class KnownFolders {
   public:
    void reserve(std::size_t n) { by_dir_.reserve(n); }
    void add(std::string_view dir, Known known) { by_dir_.emplace_back(dir, known); }
    void sort();
    const Known* find(std::string_view dir) const;

   private:
    std::vector<std::pair<std::string_view, Known>> by_dir_;
  };
  // Reads one song folder on a worker (`listed_link`: the folder is listed as a link, which is
  // resolved the checked way; `group_fd`: its group's open folder, whose real folder is
  // `group_real`): its stamp, and its summary when it is not the known one. `dir` is room for
  // its "Group/Song"; the texts of a song read from its file are kept in `texts`.
  Found scan_folder(const std::string& group, const std::string& folder, bool listed_link,
                    const std::filesystem::path& group_real, int group_fd,
                    const KnownFolders& known, std::string& dir, SongTexts& texts) const;
  // The song folders of those groups of the folder read, a group a job on the workers, each
  // as scan_folder does; with `new_only`, a folder whose song is listed is passed over.
  std::vector<ScannedGroup> scan_groups(const std::vector<std::string>& groups,
                                        const KnownFolders& known, bool new_only,
                                        SongLoadProgress* progress) const;
  // Takes in what was found of a folder that was not known unchanged: its song is listed, or
  // why it is not is kept. Whether the cache must be written again.
  bool take_found(Found& found, const std::string& dir, const std::string& group_dir);
  std::unique_ptr<Entry> entry_of(std::unique_ptr<Song> song) const;
  // An entry of a song that a cache's storage holds.
  std::unique_ptr<Entry> entry_of(Song& song) const;
  const Song& list(std::unique_ptr<Entry> entry);
  // Logs why the song folder is skipped and keeps it for load_error().
  void skipped(const std::string& dir, const std::string& why);
  void rebuild_list();
  std::optional<SongCache> read_cache(const std::string& songs_folder);
  void write_cache(const std::string& songs_folder);
  // The entry holding a song or a chart (listed or retired); null when none does.
  Entry* entry_of_song(const Song& song) const;
  Entry* entry_of_chart(const Steps& steps) const;
  // The entry's timing, notes and analyses, read from its file the first time.
  const Details& details(Entry& e) const;

  HostFileSystem& files_;
  HostLog& log_;
  std::vector<std::unique_ptr<Entry>> entries_;  // listed, in order
  std::vector<std::unique_ptr<Entry>> retired_;  // left the list, still held by someone maybe
  // The songs and texts of the caches the songs were read from, kept while the songs are.
  std::vector<std::unique_ptr<CacheStorage>> caches_read_;
  // The texts of the songs read from their files, a group's at a time, kept while the songs are.
  std::vector<std::unique_ptr<SongTexts>> texts_read_;
  std::vector<const Song*> list_;
  std::uint64_t revision_ = 0;  // moved on with every change of list_
  // The look-ups, made at the first look after the entries changed: listed songs by folder,
  // and every entry (listed and retired) by its song's address and its first chart's.
  void index() const;
  mutable bool indexed_ = false;
  mutable std::unordered_map<std::string_view, Entry*> by_dir_;
  mutable std::vector<std::pair<const void*, Entry*>> by_song_, by_first_chart_;
  std::map<std::string, std::string> load_errors_;  // by song folder
  // The song files that did not parse at the last load, for the cache.
  struct Failed {
    std::string dir;
    SongStamp stamp;
  };
  std::vector<Failed> failed_;
  std::int64_t scanned_at_ns_ = 0;  // when the last load looked at the files
  LoadFigures figures_;
  int load_count_ = 0;
  std::string virtual_dir_ = "/Songs";
  std::string cache_file_ = kSongCachePath;
};

}  // namespace qlv::host
