/*
 * Fills a song library in memory from a count and a seed, reading no files. The constructor does
 * all the work in one pass: it draws every varying value from one generator, so adding or removing
 * a draw changes the songs that follow. Songs live in owned_, while list_ and by_dir_ hold plain
 * pointers into it, which find then hands out.
 */
#include "host/generated_library.hpp"

#include <array>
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
  // The state must not be zero, since shifts and exclusive-ors of zero stay zero. From state 1 the
  // first result is 270369.
  std::uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Gives 0 to n - 1, so n must be above zero; the remainder is taken unsigned so that it cannot
  // be negative.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

}  // namespace

GeneratedSongLibrary::GeneratedSongLibrary(std::size_t count, std::uint32_t seed) {
  Rng rng{seed ? seed : 1};
  // Room for every song is taken first, because growing later would move the songs and leave the
  // stored pointers dangling.
  owned_.reserve(count);
  list_.reserve(count);
  by_dir_.reserve(count);
  char buf[64];
  for (std::size_t i = 0; i < count; ++i) {
    Song* song = &owned_.emplace_back();
    // Fifty songs to a pack: song 149 falls in pack 2, and songs 150 to 199 in "Ünïcode Pack 3".
    const std::size_t pack = i / 50;
    std::snprintf(buf, sizeof buf, "%s Pack %zu", pack % 7 == 3 ? "Ünïcode" : "Generated", pack);
    song->group = buf;
    std::snprintf(buf, sizeof buf, "Song %zu", i);
    song->dir = song->group + "/" + buf;
    if (rng.below(8) == 0) {
      const Foreign& f = kForeign[static_cast<std::size_t>(rng.below(kForeign.size()))];
      song->title = f.word;
      song->title_translit = f.translit;
    } else {
      song->title = std::string(kWords[static_cast<std::size_t>(rng.below(kWords.size()))]) + " " +
                    kWords[static_cast<std::size_t>(rng.below(kWords.size()))];
    }
    // The number keeps titles distinct when the same words are drawn again.
    song->title += " " + std::to_string(i);
    if (rng.below(4) == 0) song->subtitle = "(Extended Mix)";
    song->artist = "Generated Artist " + std::to_string(rng.below(500));
    song->music_length = 60 + rng.below(240);
    song->last_second = song->music_length - 2;
    song->display_bpm_low = 60 + rng.below(340);
    song->display_bpm_high =
        rng.below(6) == 0 ? song->display_bpm_low + 10 + rng.below(120) : song->display_bpm_low;
    song->music = song->dir + "/music.ogg";
    song->sample_start = 20;
    song->sample_length = 12;
    const bool doubles_only = rng.below(40) == 0;
    const char* type = doubles_only ? "StepsType_Dance_Double" : "StepsType_Dance_Single";
    // Meters rise strictly, by 1 to 4 a chart, so the fifth lies between 5 and 19.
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

// Treats the song as one steady tempo from second 0, taking the low display tempo even when a
// range is shown: at 120, beat 8 falls at 4 seconds.
double GeneratedSongLibrary::second_of_beat(const Song& song, const Steps*, double beat) const {
  const double bpm = song.display_bpm_low > 0 ? song.display_bpm_low : 120;
  return beat * 60 / bpm;
}

}  // namespace qlv::host
