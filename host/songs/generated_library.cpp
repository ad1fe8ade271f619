/*
 * Builds songs and charts from a seeded generator and can write the same songs out as files. The
 * constructor draws values song by song from one Rng, keeps the songs in owned_ and points both
 * list_ and by_dir_ into that vector, so what find gives lives as long as the library.
 * WriteGeneratedSongsFolder makes such a library from its count and seed, then turns the songs
 * into song.ini text, with note rows that GeneratedNotes draws from a seed of their own.
 */
#include "host/songs/generated_library.hpp"

#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>

namespace qlv::host {
namespace {

// Words in Latin letters, and words in other scripts with their transliterations.
constexpr std::array<const char*, 24> kWords{
    "Rain",  "Neon",   "Drive",  "Lantern", "Echo",   "Pulse", "Velvet", "Storm",
    "Orbit", "Cinder", "Mirror", "Harbor",  "Static", "Bloom", "Comet",  "Signal",
    "Tide",  "Ember",  "Prism",  "Hollow",  "Café",   "Névé",  "Über",   "Señal"};
struct Foreign {
  const char* word;
  const char* translit;
};
constexpr std::array<Foreign, 6> kForeign{{{"夜空", "Yozora"},
                                           {"ночь", "Noch"},
                                           {"星の歌", "Hoshi no Uta"},
                                           {"바람", "Baram"},
                                           {"Ωμέγα", "Omega"},
                                           {"火花", "Hibana"}}};
constexpr std::array<const char*, 5> kDifficulties{"Difficulty_Beginner", "Difficulty_Easy",
                                                   "Difficulty_Medium", "Difficulty_Hard",
                                                   "Difficulty_Challenge"};

// A small fast generator (xorshift32): the same seed, the same library.
struct Rng {
  std::uint32_t state;
  // The state must not be zero: shifts and exclusive ors of zero give zero again, so next would
  // repeat it for good. Both users of Rng see to that as they seed it.
  std::uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Takes the remainder, so the answer runs from 0 to n - 1. n must be above zero, as a remainder
  // by zero is undefined.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

}  // namespace

GeneratedSongLibrary::GeneratedSongLibrary(std::size_t count, std::uint32_t seed) {
  // Seed 0 becomes 1 to keep the generator running, so those two seeds make the same library.
  Rng rng{seed ? seed : 1};
  // Must come before the first emplace_back: list_ and by_dir_ keep pointers to these songs, and a
  // vector that grew past its capacity would move them and leave the pointers dangling.
  owned_.reserve(count);
  list_.reserve(count);
  by_dir_.reserve(count);
  char buf[64];
  for (std::size_t i = 0; i < count; ++i) {
    Song* song = &owned_.emplace_back();
    const std::size_t pack = i / 50;
    // Songs 0 to 49 are pack 0, and packs 3, 10, 17 and so on take the accented name. Song 150
    // thus gets the dir "Ünïcode Pack 3/Song 150". buf is used twice, so the group is set before
    // the song's name overwrites it.
    std::snprintf(buf, sizeof buf, "%s Pack %zu", pack % 7 == 3 ? "Ünïcode" : "Generated", pack);
    song->group = buf;
    std::snprintf(buf, sizeof buf, "Song %zu", i);
    song->dir = song->group + "/" + buf;
    // Later values depend on how many draws came before, so adding or removing a draw here changes
    // the rest of the library for a given seed.
    if (rng.below(8) == 0) {
      const Foreign& f = kForeign[static_cast<std::size_t>(rng.below(kForeign.size()))];
      song->title = f.word;
      song->title_translit = f.translit;
    } else {
      song->title = std::string(kWords[static_cast<std::size_t>(rng.below(kWords.size()))]) + " " +
                    kWords[static_cast<std::size_t>(rng.below(kWords.size()))];
    }
    // The index makes titles distinct even when the drawn words repeat. The transliteration gets
    // no number: "夜空 12" goes with "Yozora".
    song->title = song->title + " " + std::to_string(i);
    if (rng.below(4) == 0) song->subtitle = "(Extended Mix)";
    song->artist = "Generated Artist " + std::to_string(rng.below(500));
    // Lengths run from 60 to 299 seconds, so last_second stays between 58 and 297.
    song->music_length = 60 + rng.below(240);
    song->last_second = song->music_length - 2;
    song->display_bpm_low = 60 + rng.below(340);
    // About one song in six gets a higher top tempo, 10 to 129 above the low one. Equal values
    // mean a steady tempo, which WriteGeneratedSongsFolder tests for.
    song->display_bpm_high =
        rng.below(6) == 0 ? song->display_bpm_low + 10 + rng.below(120) : song->display_bpm_low;
    song->music = song->dir + "/music.ogg";
    song->sample_start = 20;
    song->sample_length = 12;
    const bool doubles_only = rng.below(40) == 0;
    const char* type = doubles_only ? "StepsType_Dance_Double" : "StepsType_Dance_Single";
    // Starts at 1 to 3 and grows by 1 to 4 after each difficulty, so the five meters strictly rise
    // and the last is at most 19. The edit below draws its own, from 1 to 30.
    int meter = 1 + rng.below(3);
    for (const char* difficulty : kDifficulties) {
      Steps st;
      st.steps_type = type;
      st.difficulty = difficulty;
      st.meter = meter;
      st.display_bpm_low = song->display_bpm_low;
      st.display_bpm_high = song->display_bpm_high;
      song->steps.push_back(std::move(st));
      meter += 1 + rng.below(4);
    }
    if (rng.below(10) == 0) {
      Steps edit;
      edit.steps_type = type;
      edit.difficulty = "Difficulty_Edit";
      edit.meter = 1 + rng.below(30);
      song->steps.push_back(std::move(edit));
    }
    list_.push_back(song);
    by_dir_.emplace(song->dir, song);
  }
}

const Song* GeneratedSongLibrary::find(const std::string& dir) const {
  auto it = by_dir_.find(dir);
  return it == by_dir_.end() ? nullptr : it->second;
}

// Beat 8 at a low tempo of 120 is 8 * 60 / 120 = 4 seconds. A tempo of zero or less counts as 120,
// which also keeps the division valid. The chart is not looked at.
double GeneratedSongLibrary::second_of_beat(const Song& song, const Steps*, double beat) const {
  const double bpm = song.display_bpm_low > 0 ? song.display_bpm_low : 120;
  return beat * 60 / bpm;
}

}  // namespace qlv::host

namespace qlv::host {
namespace {

// The file type of an engine steps type ("StepsType_Dance_Single" -> "dance-single").
std::string FileStepsType(const std::string& engine) {
  // Cuts after the first underscore; without one, npos + 1 wraps to 0 and the whole name is kept.
  std::string out = engine.substr(engine.find('_') + 1);
  for (char& c : out)
    c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A few measures of notes, denser for a higher meter, with a hold and a mine.
std::string GeneratedNotes(int columns, int meter, std::uint32_t seed) {
  // Setting the lowest bit keeps the state from being zero. An even seed therefore gives the same
  // notes as the odd one after it.
  Rng rng{seed | 1u};
  std::string notes;
  // Meter 6 gives 4 rows a measure and meter 7 gives 8, so the six measures come to 24 or 48 rows.
  const int rows = meter > 6 ? 8 : 4;
  for (int m = 0; m < 6; ++m) {
    if (m) notes += ",\n";
    for (int r = 0; r < rows; ++r) {
      std::string row(static_cast<std::size_t>(columns), '0');
      // Measure 2 holds its first column from its first row to its last.
      const int lowest = m == 2 ? 1 : 0;
      // In measure 2 the tap is drawn from the second column on, which leaves the held column
      // free. That needs at least two columns, or below would be asked for a range of 0.
      row[static_cast<std::size_t>(lowest + rng.below(columns - lowest))] = '1';
      // The hold's first row is replaced after its tap was drawn, so it has the hold's start
      // alone. The last row keeps its tap beside the end, such as "3010".
      if (m == 2 && r == 0) row = std::string(static_cast<std::size_t>(columns), '0'), row[0] = '2';
      if (m == 2 && r == rows - 1) row[0] = '3';
      // The mine goes in last and may replace the row's tap: "0001" becomes "000M".
      if (m == 4 && r == 1) row[static_cast<std::size_t>(columns - 1)] = 'M';
      if (r) notes += ' ';
      notes += row;
    }
  }
  return notes;
}

}  // namespace

bool WriteGeneratedSongsFolder(const std::filesystem::path& dir, std::size_t count,
                               std::uint32_t seed) {
  namespace fs = std::filesystem;
  const GeneratedSongLibrary songs(count, seed);
  std::error_code ec;
  std::string text;
  // Taken once, so the song files of one run share the same time.
  const fs::file_time_type written = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const Song* song : songs.songs()) {
    const fs::path folder = dir / song->dir.str();
    fs::create_directories(folder, ec);
    if (ec) return false;
    text = "[Song]\nTitle=" + song->title + "\n";
    if (!song->subtitle.empty()) text += "Subtitle=" + song->subtitle + "\n";
    if (!song->title_translit.empty()) text += "TitleTranslit=" + song->title_translit + "\n";
    text += "Artist=" + song->artist + "\nMusic=music.ogg\nBanner=banner.png\n";
    text += "MusicLength=" + std::to_string(static_cast<int>(song->music_length)) + "\n";
    text += "SampleStart=20\nSampleLength=12\n";
    // A steady song gets one entry, "0=120"; a changing one gets a second at 16, as in
    // "0=120,16=180".
    text += "BPMs=0=" + std::to_string(static_cast<int>(song->display_bpm_low));
    if (song->display_bpm_high != song->display_bpm_low)
      text += ",16=" + std::to_string(static_cast<int>(song->display_bpm_high));
    text += "\n";
    for (std::size_t c = 0; c < song->steps.size(); ++c) {
      const Steps& st = song->steps[c];
      const std::string type = FileStepsType(st.steps_type);
      // The chart's index in the heading keeps headings distinct within a song. It also goes into
      // the notes' seed with the title's length in bytes, so charts of equal index, columns, meter
      // and title length share their notes.
      text += "\n[Chart " + st.difficulty.substr(st.difficulty.find('_') + 1) + " " +
              std::to_string(c) + "]\nStepsType=" + type + "\nMeter=" + std::to_string(st.meter) +
              "\nCredit=Generated\nNotes=" +
              GeneratedNotes(type == "dance-double" ? 8 : 4, st.meter,
                             static_cast<std::uint32_t>(c * 7919 + song->title.size())) +
              ";\n";
    }
    std::FILE* f = std::fopen((folder / "song.ini").c_str(), "wb");
    if (!f) return false;
    const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first so that the file is closed even after a short write. Its own result
    // counts too, since buffered text may fail to reach the disk until then.
    if (std::fclose(f) != 0 || !wrote) return false;
    std::FILE* banner = std::fopen((folder / "banner.png").c_str(), "wb");
    // Opened and closed with nothing written, which leaves an empty file.
    if (!banner || std::fclose(banner) != 0) return false;
    // Written an hour ago, as a library is older than the start that reads it.
    fs::last_write_time(folder / "song.ini", written, ec);
    if (ec) return false;
  }
  return true;
}

}  // namespace qlv::host
