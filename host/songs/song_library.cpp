#include "host/songs/song_library.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <openssl/sha.h>

#include "host/files/file_system.hpp"
#include "host/files/mapped_file.hpp"
#include "host/log.hpp"
#include "host/worker_pool.hpp"

namespace qlv::host {
namespace {

// The cue track a song may keep beside its song file, and the longest track made of its beats.
constexpr const char* kHeardCuesFile = "cues.txt";
constexpr double kMostHeardBeats = 4000;
// A file changed within this long before a scan looked at it may change again within the
// file system's clock step and keep its time: its stamp is checked against its text.
constexpr std::int64_t kRacyNs = 2'000'000'000;

// A hidden folder (a song being written in, one set aside) is never a group nor a song.
bool IsHiddenName(const std::string& name) {
  return name.starts_with('.');
}

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A song's pictures, named in its file relative to its folder, become paths of the song's folder
// where `there(name, path)` finds them and nothing where not; the names not found are returned.
template <typename There>
std::vector<std::string> PlacePictures(Song& song, const std::string& song_dir, There there) {
  std::vector<std::string> missing;
  for (Text* picture : {&song.banner, &song.cd_title, &song.background, &song.jacket}) {
    if (picture->empty()) continue;
    std::string name = picture->str();
    std::string at = song_dir + "/" + name;
    if (there(name, at)) {
      *picture = std::move(at);
    } else {
      *picture = std::string();
      missing.push_back(std::move(name));
    }
  }
  return missing;
}

}  // namespace

struct HostSongLibrary::Details {
  std::optional<SongTiming> timing;     // none when the file no longer reads as it did
  std::vector<ChartAnalysis> analyses;  // by chart; empty with no timing
};

struct HostSongLibrary::Entry {
  Song* song = nullptr;  // `owned`, or one that a cache's storage holds
  std::unique_ptr<Song> owned;
  // What the song was read from (a test's song has none): a reload keeps the entry when the
  // file still reads the same.
  std::optional<SongStamp> stamp;
  // Read the first time they are asked for; a test's song comes with them.
  std::unique_ptr<Details> details;
};

// The texts of the songs a worker read from their files, each kept once however many of them
// share it (a chart's credit, an artist, a group), in storage that never moves them.
class HostSongLibrary::SongTexts {
 public:
  // Makes each of the song's texts one that this storage holds.
  void keep(Song& song) {
    for (Text* t : {&song.dir, &song.group, &song.title, &song.subtitle, &song.title_translit,
                    &song.subtitle_translit, &song.artist, &song.genre, &song.music, &song.banner,
                    &song.cd_title, &song.background, &song.jacket})
      keep(*t);
    for (Steps& st : song.steps)
      for (Text* t :
           {&st.steps_type, &st.difficulty, &st.description, &st.author_credit, &st.chart_name})
        keep(*t);
  }
  // The look-up is only needed while texts are added.
  void done() { std::unordered_map<std::string_view, const std::string*>().swap(index_); }
  bool empty() const { return texts_.empty(); }

 private:
  void keep(Text& t) {
    if (t.empty()) return;
    auto it = index_.find(t.view());
    if (it == index_.end()) {
      const std::string& kept = texts_.emplace_back(t.str());
      it = index_.emplace(kept, &kept).first;
    }
    t = Text::Shared(*it->second);
  }
  std::deque<std::string> texts_;
  std::unordered_map<std::string_view, const std::string*> index_;
};

// What a worker found of one song folder.
struct HostSongLibrary::Found {
  enum What { NoSong, Refused, Unreadable, Unchanged, Parsed, Failed } what = NoSong;
  std::string folder;
  const Known* known = nullptr;  // Unchanged
  SongStamp stamp;
  std::unique_ptr<Song> song;  // Parsed
  std::string error;           // Failed
};

// What the workers found of one group's song folders.
struct HostSongLibrary::ScannedGroup {
  bool refused = false;  // a link out of the songs folder
  std::vector<Found> found;
  std::unique_ptr<SongTexts> texts = std::make_unique<SongTexts>();
};

HostSongLibrary::HostSongLibrary(HostFileSystem& files, HostLog& log) : files_(files), log_(log) {}

HostSongLibrary::~HostSongLibrary() = default;

void HostSongLibrary::index() const {
  if (indexed_) return;
  indexed_ = true;
  by_dir_.clear();
  by_dir_.reserve(entries_.size());
  for (const auto& e : entries_) by_dir_.emplace(e->song->dir, e.get());  // the first of a name
  by_song_.clear();
  by_first_chart_.clear();
  by_song_.reserve(entries_.size() + retired_.size());
  by_first_chart_.reserve(entries_.size() + retired_.size());
  for (const auto* entries : {&entries_, &retired_})
    for (const auto& e : *entries) {
      by_song_.emplace_back(e->song, e.get());
      if (!e->song->steps.empty()) by_first_chart_.emplace_back(e->song->steps.data(), e.get());
    }
  auto by_address = [](const auto& a, const auto& b) {
    return std::less<const void*>()(a.first, b.first);
  };
  std::sort(by_song_.begin(), by_song_.end(), by_address);
  std::sort(by_first_chart_.begin(), by_first_chart_.end(), by_address);
}

const Song* HostSongLibrary::find(const std::string& dir) const {
  index();
  auto it = by_dir_.find(dir);
  return it == by_dir_.end() ? nullptr : it->second->song;
}

// The entry whose address range (its song, or its charts) holds `at`.
template <typename Of>
static Of* Holding(const std::vector<std::pair<const void*, Of*>>& index, const void* at,
                   std::size_t (*span)(const Of&)) {
  auto it = std::upper_bound(index.begin(), index.end(), at, [](const void* a, const auto& b) {
    return std::less<const void*>()(a, b.first);
  });
  if (it == index.begin()) return nullptr;
  --it;
  const auto* first = static_cast<const char*>(it->first);
  const auto* p = static_cast<const char*>(at);
  return !std::less<const char*>()(p, first) &&
                 std::less<const char*>()(p, first + span(*it->second))
             ? it->second
             : nullptr;
}

HostSongLibrary::Entry* HostSongLibrary::entry_of_song(const Song& song) const {
  index();
  return Holding<Entry>(by_song_, &song, [](const Entry&) { return sizeof(Song); });
}

HostSongLibrary::Entry* HostSongLibrary::entry_of_chart(const Steps& steps) const {
  index();
  return Holding<Entry>(by_first_chart_, &steps,
                        [](const Entry& e) { return e.song->steps.size() * sizeof(Steps); });
}

const HostSongLibrary::Details& HostSongLibrary::details(Entry& e) const {
  if (e.details) return *e.details;
  e.details = std::make_unique<Details>();
  Song& song = *e.song;
  const std::string path = virtual_dir_ + "/" + song.dir + "/song.ini";
  const std::size_t slash = song.dir.find('/');
  const std::optional<std::string> text = files_.read(path);
  std::optional<LoadedSong> loaded;
  if (text) loaded = ParseSongFile(*text, song.group, song.dir.substr(slash + 1));
  if (!loaded || loaded->song.steps.size() != song.steps.size()) {
    log_.warn(path +
              " no longer reads as it did when the library was read; its charts' notes "
              "are left out until the library is read again");
    return *e.details;
  }
  for (std::size_t c = 0; c < song.steps.size(); ++c) {
    Steps& st = song.steps[c];
    if (st.notes.empty()) st.notes = std::move(loaded->song.steps[c].notes);
    e.details->analyses.push_back(AnalyseChart(st, loaded->timing, loaded->measures[c]));
  }
  e.details->timing = std::move(loaded->timing);
  return *e.details;
}

const ChartAnalysis* HostSongLibrary::analysis(const Steps& steps) const {
  Entry* e = entry_of_chart(steps);
  if (!e) return nullptr;
  const Details& d = details(*e);
  const auto c = static_cast<std::size_t>(&steps - e->song->steps.data());
  return c < d.analyses.size() ? &d.analyses[c] : nullptr;
}

const SongTiming* HostSongLibrary::timing(const Song& song) const {
  Entry* e = entry_of_song(song);
  if (!e) return nullptr;
  const Details& d = details(*e);
  return d.timing ? &*d.timing : nullptr;
}

const Steps* HostSongLibrary::save_chart(const Song& song, const std::string& steps_type,
                                         const std::string& difficulty,
                                         const std::vector<Steps::Note>& notes) {
  const int columns = ColumnsOf(steps_type);
  const SongTiming* song_timing = timing(song);
  if (song.remote || columns == 0 || !song_timing) return nullptr;
  const std::string path = virtual_dir_ + "/" + song.dir + "/song.ini";
  const std::optional<std::string> text = files_.read(path);
  if (!text) return nullptr;
  const std::optional<std::string> next =
      WithChartNotes(*text, steps_type, difficulty, NotesText(notes, columns, *song_timing));
  const std::size_t slash = song.dir.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? song.dir.str() : song.dir.substr(slash + 1);
  if (!next || !ParseSongFile(*next, song.group, folder) || !files_.write(path, *next))
    return nullptr;
  reload();
  if (const Song* now = find(song.dir))
    for (const Steps& s : now->steps)
      if (s.steps_type == steps_type && s.difficulty == difficulty) return &s;
  return nullptr;
}

void HostSongLibrary::read_notes(const Steps& steps) const {
  if (Entry* e = entry_of_chart(steps)) details(*e);
}

std::string HostSongLibrary::song_file(const Song& song) const {
  return virtual_dir_ + "/" + song.dir + "/song.ini";
}

std::string HostSongLibrary::music_path(const Song& song) const {
  return song.music.empty() ? song_file(song) : song.music.str();
}

std::optional<std::string> HostSongLibrary::song_file_sha1(const Song& song) const {
  const std::optional<std::string> text = files_.read(virtual_dir_ + "/" + song.dir + "/song.ini");
  if (!text) return std::nullopt;
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(text->data()), text->size(), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : digest) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

LightCueTrack HostSongLibrary::heard_cues(const Song& song) const {
  const std::string path = virtual_dir_ + "/" + song.dir + "/" + kHeardCuesFile;
  if (const std::optional<std::string> text = files_.read(path)) {
    std::vector<std::string> problems;
    const LightCues cues = ParseLightCues(*text, &problems);
    for (const std::string& p : problems) log_.warn(path + " " + p);
    if (!cues.empty()) return cues.begin()->second;
  }
  // A kick on every beat of the song, the first of each bar the hardest.
  const SongTiming* t = timing(song);
  const double beats = t ? t->beat_of(song.music_length) : 2 * song.music_length;
  const auto count = static_cast<std::size_t>(std::clamp(beats, 0.0, kMostHeardBeats));
  LightCueTrack heard;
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
  read_notes(steps);
  return ColumnCues(steps, min_seconds);
}

void HostSongLibrary::skipped(const std::string& dir, const std::string& why) {
  log_.error(why);
  load_errors_[dir] = why;
}

const std::string* HostSongLibrary::load_error(const std::string& dir) const {
  auto it = load_errors_.find(dir);
  return it == load_errors_.end() ? nullptr : &it->second;
}

void HostSongLibrary::KnownFolders::sort() {
  auto by_name = [](const auto& a, const auto& b) { return a.first < b.first; };
  // A cache's records come in the library's order, which is almost always sorted already.
  if (!std::is_sorted(by_dir_.begin(), by_dir_.end(), by_name))
    std::stable_sort(by_dir_.begin(), by_dir_.end(), by_name);
}

const HostSongLibrary::Known* HostSongLibrary::KnownFolders::find(std::string_view dir) const {
  auto it = std::lower_bound(by_dir_.begin(), by_dir_.end(), dir,
                             [](const auto& a, std::string_view d) { return a.first < d; });
  return it != by_dir_.end() && it->first == dir ? &it->second : nullptr;
}

HostSongLibrary::Found HostSongLibrary::scan_folder(const std::string& group,
                                                    const std::string& folder, bool listed_link,
                                                    const std::filesystem::path& group_real,
                                                    int group_fd, const KnownFolders& known,
                                                    std::string& dir, SongTexts& texts) const {
  namespace fs = std::filesystem;
  Found found;
  found.folder = folder;
  dir.assign(group).append("/").append(folder);
  // What lies in the folder is read through its real folder, but a link in it goes the checked
  // way.
  std::optional<fs::path> real;
  if (listed_link) {
    real = files_.real_path(virtual_dir_ + "/" + dir);
    if (!real) {
      found.what = Found::Refused;
      return found;
    }
  }
  auto real_folder = [&]() -> const fs::path& {
    if (!real) real = group_real / folder;
    return *real;
  };
  struct stat st {};
  // Beside its group's open folder, the path walked to the file is two names long.
  const bool beside = !listed_link && group_fd >= 0;
  if ((beside ? ::fstatat(group_fd, (folder + "/song.ini").c_str(), &st, AT_SYMLINK_NOFOLLOW)
              : ::lstat((real_folder() / "song.ini").c_str(), &st)) != 0)
    return found;  // no song here
  const bool link = S_ISLNK(st.st_mode);
  const fs::path file = beside && !link ? fs::path() : real_folder() / "song.ini";
  if (link && ::stat(file.c_str(), &st) != 0) return found;
  found.what = Found::Unreadable;
  if (!S_ISREG(st.st_mode)) return found;
  found.stamp.size = static_cast<std::uint64_t>(st.st_size);
  found.stamp.mtime_ns =
      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  const Known* k = known.find(dir);
  const SongStamp* was = k ? k->stamp : nullptr;
  if (was) found.known = k;
  if (was && was->size == found.stamp.size && was->mtime_ns == found.stamp.mtime_ns &&
      found.stamp.mtime_ns < scanned_at_ns_ - kRacyNs) {
    found.stamp.text_hash = was->text_hash;
    found.what = Found::Unchanged;
    return found;
  }
  const std::string song_dir = virtual_dir_ + "/" + dir;
  const std::optional<std::string> text =
      link ? files_.read(song_dir + "/song.ini") : ReadRegularFile(real_folder() / "song.ini");
  if (!text) return found;
  found.stamp.size = text->size();
  found.stamp.text_hash = TextHash(*text);
  if (was && *was == found.stamp) {
    found.what = Found::Unchanged;
    return found;
  }
  SongFileError error;
  std::optional<LoadedSong> loaded = ParseSongFile(*text, group, folder, &error);
  if (!loaded) {
    found.what = Found::Failed;
    found.error = song_dir + "/song.ini line " + std::to_string(error.line) + ": " + error.what +
                  "; the song is skipped";
    return found;
  }
  found.what = Found::Parsed;
  found.song = std::make_unique<Song>(std::move(loaded->song));
  // The notes are read again when a chart is played or previewed.
  for (Steps& chart : found.song->steps) std::vector<Steps::Note>().swap(chart.notes);
  // The cache names a picture only when its file is there.
  PlacePictures(*found.song, song_dir, [&](const std::string& name, const std::string& at) {
    struct stat p {};
    return ::lstat((real_folder() / name).c_str(), &p) == 0 &&
           (S_ISLNK(p.st_mode) ? files_.exists(at) : true);
  });
  texts.keep(*found.song);
  return found;
}

std::optional<SongCache> HostSongLibrary::read_cache(const std::string& songs_folder) {
  // Mapped, not copied: the records are read in place, and only what a song keeps is copied.
  const std::optional<std::filesystem::path> real = files_.real_path(cache_file_);
  const std::optional<MappedFile> bytes = real ? MappedFile::Open(*real) : std::nullopt;
  if (!bytes) return std::nullopt;
  std::string why;
  // Each stretch of the file goes from memory once it is decoded, so the songs being made and
  // the whole file are never resident at once.
  std::optional<SongCache> cache = DecodeSongCache(
      bytes->bytes(), &why, [&bytes](std::string_view done) { bytes->release(done); });
  if (cache && cache->songs_folder != songs_folder) {
    why = "it was made for another songs folder";
    cache.reset();
  }
  if (!cache) log_.warn(cache_file_ + " is not used: " + why);
  return cache;
}

void HostSongLibrary::write_cache(const std::string& songs_folder) {
  std::vector<CacheRecord> records;
  records.reserve(entries_.size() + failed_.size());
  for (const auto& e : entries_)
    if (e->stamp) records.push_back({e->song->dir, *e->stamp, e->song, {}});
  for (const Failed& f : failed_) {
    const std::string* why = load_error(f.dir);
    records.push_back({f.dir, f.stamp, nullptr, why ? std::string_view(*why) : "skipped"});
  }
  figures_.cache_written =
      files_.write_in_pieces(cache_file_, [&](const std::function<bool(std::string_view)>& write) {
        return EncodeSongCache(songs_folder, scanned_at_ns_, records, write);
      });
}

void HostSongLibrary::load(const std::string& virtual_dir, SongLoadProgress* progress) {
  ++load_count_;
  virtual_dir_ = virtual_dir;
  load_errors_.clear();
  figures_ = {};
  const std::int64_t previous_scan = scanned_at_ns_;
  const std::int64_t now = NowNs();

  // What was known of each folder: this library's own entries, else the cache's.
  std::map<std::string, std::unique_ptr<Entry>, std::less<>> before;
  for (auto& e : entries_) {
    const std::string dir = e->song->dir;
    if (e->stamp && !before.count(dir))
      before.emplace(dir, std::move(e));
    else
      retired_.push_back(std::move(e));
  }
  entries_.clear();
  indexed_ = false;
  const std::optional<std::filesystem::path> root = files_.real_path(virtual_dir);
  const std::string songs_folder = root ? root->string() : std::string();
  std::optional<SongCache> cache;
  const bool cached_here = !cache_file_.empty() && files_.real_path(cache_file_);
  if (before.empty() && cached_here) cache = read_cache(songs_folder);
  KnownFolders known;
  if (cache) {
    figures_.cache_used = true;
    scanned_at_ns_ = cache->scanned_at_ns;
    known.reserve(cache->songs.size());
    for (CachedSong& c : cache->songs) known.add(c.dir, Known{&c.stamp, &c});
  } else {
    scanned_at_ns_ = previous_scan;
    for (const auto& [dir, e] : before) known.add(dir, Known{&*e->stamp, nullptr});
  }
  known.sort();

  // The folders, a group a job on the workers; what they found is taken in, in name order.
  std::vector<std::string> groups = files_.list(virtual_dir);
  std::erase_if(groups, IsHiddenName);
  std::vector<ScannedGroup> scanned = scan_groups(groups, known, false, progress);
  scanned_at_ns_ = now;

  bool changed = !cache || cache->songs_folder != songs_folder;
  std::size_t kept = 0;
  failed_.clear();
  std::string dir;  // each folder's "Group/Song" in turn
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::string& group = groups[g];
    const std::string group_dir = virtual_dir + "/" + group;
    if (scanned[g].refused) {
      skipped(group, "The song group " + group_dir +
                         " is a link that leads out of the songs folder; it is skipped");
      continue;
    }
    for (Found& f : scanned[g].found) {
      dir.assign(group).append("/").append(f.folder);
      ++figures_.folders;
      if (f.what != Found::Unchanged) {
        changed = take_found(f, dir, group_dir) || changed;
        continue;
      }
      ++kept;
      if (!f.known->cached) {
        auto b = before.find(dir);
        b->second->stamp = f.stamp;
        entries_.push_back(std::move(b->second));
        before.erase(b);
        continue;
      }
      CachedSong& c = *f.known->cached;
      if (c.song) {
        auto entry = entry_of(*c.song);
        entry->stamp = f.stamp;
        list(std::move(entry));
      } else {
        skipped(dir, std::string(c.skipped));
        failed_.push_back({dir, f.stamp});
      }
    }
    if (!scanned[g].texts->empty()) texts_read_.push_back(std::move(scanned[g].texts));
    std::vector<Found>().swap(scanned[g].found);  // gone before the cache is written
  }
  if (cache && kept != cache->songs.size()) changed = true;  // songs went away
  if (cache) caches_read_.push_back(std::move(cache->storage));
  for (auto& [dir, e] : before) retired_.push_back(std::move(e));
  rebuild_list();
  if (changed && cached_here) write_cache(songs_folder);
}

std::vector<HostSongLibrary::ScannedGroup> HostSongLibrary::scan_groups(
    const std::vector<std::string>& groups, const KnownFolders& known, bool new_only,
    SongLoadProgress* progress) const {
  if (new_only) index();  // looked up from the workers at once, never changed meanwhile
  std::vector<ScannedGroup> scanned(groups.size());
  RunOnWorkers(groups.size(), [&](std::size_t g) {
    const std::string group_dir = virtual_dir_ + "/" + groups[g];
    // A listed folder that the file system refuses is a link that leads out of the songs
    // folder: it is passed over, and named.
    const std::optional<std::filesystem::path> real = files_.real_path(group_dir);
    if (!real) {
      scanned[g].refused = true;
      return;
    }
    // The song folders, listed once with their kinds; one that is a link is resolved the
    // checked way, the others lie in the group's real folder.
    const OpenFd fd(::open(real->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return;
    std::vector<FolderEntry> folders =
        ListOpenFolder(fd.get()).value_or(std::vector<FolderEntry>{});
    std::string dir;
    std::erase_if(folders, [&](const FolderEntry& f) {
      if (IsHiddenName(f.name)) return true;
      if (!new_only) return false;
      dir.assign(groups[g]).append("/").append(f.name);
      return by_dir_.contains(std::string_view(dir));
    });
    if (progress) progress->found.fetch_add(folders.size(), std::memory_order_relaxed);
    scanned[g].found.reserve(folders.size());
    for (const FolderEntry& folder : folders) {
      scanned[g].found.push_back(scan_folder(groups[g], folder.name, folder.link, *real, fd.get(),
                                             known, dir, *scanned[g].texts));
      if (progress) progress->read.fetch_add(1, std::memory_order_relaxed);
    }
    scanned[g].texts->done();
  });
  return scanned;
}

bool HostSongLibrary::take_found(Found& f, const std::string& dir, const std::string& group_dir) {
  switch (f.what) {
    case Found::NoSong:
    case Found::Unchanged:
      return false;
    case Found::Refused:
      skipped(dir, "The song folder " + group_dir + "/" + f.folder +
                       " is a link that leads out of the songs folder; the song is skipped");
      return false;
    case Found::Unreadable:
      skipped(dir, "Could not read " + group_dir + "/" + f.folder + "/song.ini");
      return false;
    case Found::Parsed: {
      ++figures_.parsed;
      auto entry = entry_of(std::move(f.song));
      entry->stamp = f.stamp;
      list(std::move(entry));
      return true;
    }
    case Found::Failed:
      ++figures_.parsed;
      skipped(dir, f.error);
      failed_.push_back({dir, f.stamp});
      return true;
  }
  return false;
}

bool HostSongLibrary::read_new_songs() {
  if (load_count_ == 0) return false;
  figures_ = {};
  std::vector<std::string> groups = files_.list(virtual_dir_);
  std::erase_if(groups, IsHiddenName);
  KnownFolders none;
  none.sort();
  std::vector<ScannedGroup> scanned = scan_groups(groups, none, true, nullptr);
  // The scan time stays the last load's: the songs kept were looked at then, not now.
  bool changed = false;
  bool listed = false;
  std::string dir;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::string group_dir = virtual_dir_ + "/" + groups[g];
    if (scanned[g].refused) {
      skipped(groups[g], "The song group " + group_dir +
                             " is a link that leads out of the songs folder; it is skipped");
      continue;
    }
    for (Found& f : scanned[g].found) {
      dir.assign(groups[g]).append("/").append(f.folder);
      ++figures_.folders;
      // A folder tried again says only why it is skipped now.
      load_errors_.erase(dir);
      std::erase_if(failed_, [&dir](const Failed& failed) { return failed.dir == dir; });
      listed = listed || f.what == Found::Parsed;
      changed = take_found(f, dir, group_dir) || changed;
    }
    if (!scanned[g].texts->empty()) texts_read_.push_back(std::move(scanned[g].texts));
  }
  if (listed) rebuild_list();
  if (changed && !cache_file_.empty() && files_.real_path(cache_file_)) {
    const std::optional<std::filesystem::path> root = files_.real_path(virtual_dir_);
    write_cache(root ? root->string() : std::string());
  }
  return true;
}

std::unique_ptr<HostSongLibrary::Entry> HostSongLibrary::entry_of(
    std::unique_ptr<Song> song) const {
  auto entry = std::make_unique<Entry>();
  entry->song = song.get();
  entry->owned = std::move(song);
  return entry;
}

std::unique_ptr<HostSongLibrary::Entry> HostSongLibrary::entry_of(Song& song) const {
  auto entry = std::make_unique<Entry>();
  entry->song = &song;
  return entry;
}

const Song& HostSongLibrary::add_song(Song song, SongTiming timing) {
  auto entry = entry_of(std::make_unique<Song>(std::move(song)));
  entry->details = std::make_unique<Details>();
  for (const Steps& st : entry->song->steps)
    entry->details->analyses.push_back(AnalyseChart(st, timing));
  entry->details->timing = std::move(timing);
  const Song& added = list(std::move(entry));
  rebuild_list();
  return added;
}

bool HostSongLibrary::add_song_text(const std::string& text, const std::string& group,
                                    const std::string& folder) {
  SongFileError error;
  std::optional<LoadedSong> loaded = ParseSongFile(text, group, folder, &error);
  const std::string dir = group + "/" + folder;
  if (!loaded) {
    skipped(dir, dir + "/song.ini line " + std::to_string(error.line) + ": " + error.what +
                     "; the song is skipped");
    return false;
  }
  auto entry = entry_of(std::make_unique<Song>(std::move(loaded->song)));
  const std::vector<std::string> missing =
      PlacePictures(*entry->song, virtual_dir_ + "/" + dir,
                    [&](const std::string&, const std::string& at) { return files_.exists(at); });
  // A song of an online library names pictures still to come (its marker lists them).
  if (!files_.exists(virtual_dir_ + "/" + dir + "/Quorlavine.remote"))
    for (const std::string& name : missing)
      log_.warn("The song " + dir + " names the picture " + name + ", which its folder lacks");
  entry->details = std::make_unique<Details>();
  const std::vector<Steps>& charts = entry->song->steps;
  for (std::size_t c = 0; c < charts.size(); ++c)
    entry->details->analyses.push_back(
        AnalyseChart(charts[c], loaded->timing, loaded->measures[c]));
  entry->details->timing = std::move(loaded->timing);
  // A song read again takes its old entry's place; the old one stays held.
  const auto same = std::find_if(entries_.begin(), entries_.end(),
                                 [&dir](const auto& e) { return e->song->dir.str() == dir; });
  if (same != entries_.end()) {
    retired_.push_back(std::move(*same));
    *same = std::move(entry);
  } else {
    list(std::move(entry));
  }
  rebuild_list();
  return true;
}

bool HostSongLibrary::reread(const std::string& dir) {
  const std::size_t slash = dir.find('/');
  if (slash == std::string::npos || dir.find('/', slash + 1) != std::string::npos) return false;
  const std::optional<std::string> text = files_.read(virtual_dir_ + "/" + dir + "/song.ini");
  return text && add_song_text(*text, dir.substr(0, slash), dir.substr(slash + 1));
}

// Puts a new entry at the end of the list.
const Song& HostSongLibrary::list(std::unique_ptr<Entry> entry) {
  const Song& s = *entry->song;
  entries_.push_back(std::move(entry));
  return s;
}

void HostSongLibrary::rebuild_list() {
  list_.clear();
  list_.reserve(entries_.size());
  for (const auto& e : entries_) list_.push_back(e->song);
  ++revision_;
  indexed_ = false;
}

void HostSongLibrary::clear() {
  entries_.clear();
  retired_.clear();
  caches_read_.clear();
  texts_read_.clear();
  list_.clear();
  ++revision_;
  indexed_ = false;
  failed_.clear();
}

}  // namespace qlv::host
