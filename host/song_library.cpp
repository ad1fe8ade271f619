/*
 * Reads song folders into entries and answers lookups of songs, timings and chart analyses by the
 * address of the object asked about. A song file's text goes from load() or add_song_text()
 * through parse() to list(), which analyses the charts and fills the two address maps;
 * rebuild_list() has to run afterwards so that songs() shows the result. On a reload, entries move
 * between the listed and the retired vector instead of being freed, because the maps and outside
 * callers keep pointers to them. Folders that are refused or do not parse go through skipped(),
 * which keeps the reason for load_error().
 */
#include "host/song_library.hpp"

#include <algorithm>
#include <optional>

#include "host/file_system.hpp"
#include "host/log.hpp"

namespace qlv::host {
namespace {

// The cue track a song may keep beside its song file, and the longest track made of its beats.
constexpr const char* kHeardCuesFile = "cues.txt";
// Bounds the made track however long the song says it is: at most 4000 beats, so 16000 kick
// characters.
constexpr double kMostHeardBeats = 4000;

}  // namespace

// The entry and its song are each on the heap, so moving an entry from one vector to another
// changes neither address; by_song_ and analyses_ depend on that.
struct HostSongLibrary::Entry {
  std::unique_ptr<Song> song;
  SongTiming timing;
  std::vector<int> measures;  // by chart
  // What the song was read from (a test's song has none): a reload keeps the entry when the
  // file still reads the same.
  std::optional<std::string> source;
};

HostSongLibrary::HostSongLibrary(HostFileSystem& files, HostLog& log) : files_(files), log_(log) {}

// Defined here because the header only declares Entry, and destroying the unique_ptrs needs the
// complete type.
HostSongLibrary::~HostSongLibrary() = default;

// Searches the listed entries in order, so of two songs with the same dir the earlier is found;
// retired songs are not.
const Song* HostSongLibrary::find(const std::string& dir) const {
  for (const auto& e : entries_)
    if (e->song->dir == dir) return e->song.get();
  return nullptr;
}

// The key is the chart's address: a copy of a Steps gets null even when its notes are equal.
const ChartAnalysis* HostSongLibrary::analysis(const Steps& steps) const {
  auto it = analyses_.find(&steps);
  return it == analyses_.end() ? nullptr : &it->second;
}

const SongTiming* HostSongLibrary::timing(const Song& song) const {
  auto it = by_song_.find(&song);
  return it == by_song_.end() ? nullptr : &it->second->timing;
}

std::string HostSongLibrary::music_path(const Song& song) const {
  return song.music.empty() ? virtual_dir_ + "/" + song.dir + "/song.ini" : song.music;
}

LightCueTrack HostSongLibrary::heard_cues(const Song& song) const {
  const std::string path = virtual_dir_ + "/" + song.dir + "/" + kHeardCuesFile;
  if (const std::optional<std::string> text = files_.read(path)) {
    std::vector<std::string> problems;
    const LightCues cues = ParseLightCues(*text, &problems);
    for (const std::string& p : problems) log_.warn(path + " " + p);
    // A cue file that yields no track counts like a missing one, and the made beat below takes
    // over.
    if (!cues.empty()) return cues.begin()->second;
  }
  // A kick on every beat of the song, the first of each bar the hardest.
  const SongTiming* t = timing(song);
  // A song the library does not hold gets two beats a second, the default 120 bpm: 90 seconds give
  // 180 beats.
  const double beats = t ? t->beat_of(song.music_length) : 2 * song.music_length;
  const auto count = static_cast<std::size_t>(std::clamp(beats, 0.0, kMostHeardBeats));
  LightCueTrack heard;
  // The kick track has four characters a beat, with the hit on the first of them; the energy track
  // has one a beat. Beats 0, 4 and 8 get '9', the beats between them '7'.
  heard.kick.assign(4 * count, '0');
  for (std::size_t beat = 0; beat < count; ++beat) heard.kick[4 * beat] = beat % 4 == 0 ? '9' : '7';
  heard.energy.assign(count, '5');
  return heard;
}

double HostSongLibrary::second_of_beat(const Song& song, const Steps*, double beat) const {
  const SongTiming* t = timing(song);
  return t ? t->second_of(beat) : SongTiming{}.second_of(beat);
}

std::vector<ColumnCue> HostSongLibrary::column_cues(const Steps& steps, double min_seconds) const {
  return ColumnCues(steps, min_seconds);
}

std::unique_ptr<HostSongLibrary::Entry> HostSongLibrary::parse(const std::string& text,
                                                               const std::string& group,
                                                               const std::string& folder,
                                                               const std::string& where) {
  SongFileError error;
  auto loaded = ParseSongFile(text, group, folder, &error);
  if (!loaded) {
    skipped(group + "/" + folder, where + " line " + std::to_string(error.line) + ": " +
                                      error.what + "; the song is skipped");
    return nullptr;
  }
  auto entry = std::make_unique<Entry>();
  entry->song = std::make_unique<Song>(std::move(loaded->song));
  entry->timing = std::move(loaded->timing);
  entry->measures = std::move(loaded->measures);
  // Kept whole for load() to compare with. A song from add_song_text() has it too, so it can stay
  // listed over a reload if its folder holds the same text.
  entry->source = text;
  return entry;
}

void HostSongLibrary::skipped(const std::string& dir, const std::string& why) {
  log_.error(why);
  load_errors_[dir] = why;
}

const std::string* HostSongLibrary::load_error(const std::string& dir) const {
  auto it = load_errors_.find(dir);
  return it == load_errors_.end() ? nullptr : &it->second;
}

void HostSongLibrary::load(const std::string& virtual_dir) {
  ++load_count_;
  virtual_dir_ = virtual_dir;
  load_errors_.clear();
  std::map<std::string, std::unique_ptr<Entry>> before;
  for (auto& e : entries_) {
    const std::string dir = e->song->dir;
    // The count check comes first because emplace() on a key already present may still take the
    // entry out of e and destroy it, while the maps point to it. Songs from add_song() have no
    // source and are retired at once.
    if (e->source && !before.count(dir))
      before.emplace(dir, std::move(e));
    else
      retired_.push_back(std::move(e));
  }
  entries_.clear();
  for (const std::string& group : files_.list(virtual_dir)) {
    std::string group_dir = virtual_dir + "/" + group;
    // A listed folder that the file system refuses is a link that leads out of the songs
    // folder: it is passed over, and named.
    if (!files_.real_path(group_dir)) {
      skipped(group, "The song group " + group_dir +
                         " is a link that leads out of the songs folder; it is skipped");
      continue;
    }
    if (!files_.is_dir(group_dir)) continue;
    for (const std::string& folder : files_.list(group_dir)) {
      std::string path = group_dir + "/" + folder + "/song.ini";
      if (!files_.real_path(group_dir + "/" + folder)) {
        skipped(group + "/" + folder, "The song folder " + group_dir + "/" + folder +
                                          " is a link that leads out of the songs folder; the "
                                          "song is skipped");
        continue;
      }
      if (!files_.exists(path)) continue;
      auto text = files_.read(path);
      if (!text) {
        skipped(group + "/" + folder, "Could not read " + path);
        continue;
      }
      auto kept = before.find(group + "/" + folder);
      // Equal text puts the same object back into the list. Its analyses and map entries are still
      // in place, so list() is not called for it.
      if (kept != before.end() && kept->second->source == *text) {
        entries_.push_back(std::move(kept->second));
        // Without the erase, the loop at the end would push the emptied pointer into retired_.
        before.erase(kept);
        continue;
      }
      if (auto entry = parse(*text, group, folder, path)) {
        // The cache names a picture only when its file is there.
        for (std::string* picture : {&entry->song->banner, &entry->song->cd_title,
                                     &entry->song->background, &entry->song->jacket}) {
          if (picture->empty()) continue;
          // The name in the song file is taken relative to the song's folder: "bn.png" becomes
          // "/Songs/Group/Song/bn.png", or empty without that file.
          const std::string at = group_dir + "/" + folder + "/" + *picture;
          *picture = files_.exists(at) ? at : std::string();
        }
        list(std::move(entry));
      }
    }
  }
  // What is left here was removed, changed or no longer reads.
  for (auto& [dir, e] : before) retired_.push_back(std::move(e));
  rebuild_list();
}

const Song& HostSongLibrary::add_song(Song song, SongTiming timing) {
  auto entry = std::make_unique<Entry>();
  entry->song = std::make_unique<Song>(std::move(song));
  entry->timing = std::move(timing);
  const Song& added = list(std::move(entry));
  rebuild_list();
  return added;
}

bool HostSongLibrary::add_song_text(const std::string& text, const std::string& group,
                                    const std::string& folder) {
  auto entry = parse(text, group, folder, group + "/" + folder + "/song.ini");
  if (!entry) return false;
  list(std::move(entry));
  rebuild_list();
  return true;
}

// Analyses a new entry's charts and puts it at the end of the list.
const Song& HostSongLibrary::list(std::unique_ptr<Entry> entry) {
  const Song& s = *entry->song;
  for (std::size_t c = 0; c < s.steps.size(); ++c) {
    // A song from add_song() has no measure counts; 0 lets AnalyseChart() go by the last note.
    int measures = c < entry->measures.size() ? entry->measures[c] : 0;
    analyses_[&s.steps[c]] = AnalyseChart(s.steps[c], entry->timing, measures);
  }
  // Has to come before the move below, which leaves `entry` null. `s` stays good, as the song
  // itself does not move.
  by_song_[&s] = entry.get();
  entries_.push_back(std::move(entry));
  return s;
}

void HostSongLibrary::rebuild_list() {
  list_.clear();
  for (const auto& e : entries_) list_.push_back(e->song.get());
}

// Load errors, the load count and the virtual folder are kept.
void HostSongLibrary::clear() {
  entries_.clear();
  retired_.clear();
  list_.clear();
  by_song_.clear();
  analyses_.clear();
}

}  // namespace qlv::host
