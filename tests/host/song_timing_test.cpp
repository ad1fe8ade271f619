/*
 * Holds the conversion between a song's seconds and beats to three measures: a plain walk over the
 * tempo changes and stops, values worked by hand, and the note times of a parsed song file. The
 * tempo maps are run in both directions, so second_of and beat_of must agree with each other as
 * well as with the walk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/songs/song_format.hpp"

namespace qlv::host {
namespace {

using Changes = std::vector<SongTiming::Change>;

// The plain walk over every tempo change and every stop, the measure the table must match.
// `tempos` are by beat with the first at beat 0.
double WalkSecondOf(double offset, const Changes& tempos, const Changes& stops, double beat) {
  double seconds = offset;
  for (std::size_t i = 0; i < tempos.size(); ++i) {
    double from = tempos[i].beat;
    double to = i + 1 < tempos.size() ? tempos[i + 1].beat : INFINITY;
    // Tempos are in beat order, so the first one at or past the beat ends the walk. With offset
    // -0.5 and tempos 120, then 240 from beat 8, beat 12 gives -0.5 + 4 + 1 = 4.5. Of two tempos
    // on one beat the first spans nothing and adds nothing.
    if (beat <= from) break;
    seconds += (std::min(beat, to) - from) * 60.0 / tempos[i].value;
  }
  // A stop on the beat itself is left out, so the beat's second is where that stop begins.
  for (const auto& stop : stops)
    if (stop.beat < beat) seconds += stop.value;
  return seconds;
}

struct TempoMap {
  const char* name;
  double offset;
  Changes tempos, stops;
};

std::vector<TempoMap> Maps() {
  std::vector<TempoMap> maps = {
      {"one tempo", 0, {{0, 120}}, {}},
      {"offset and changes", -0.5, {{0, 120}, {8, 240}, {16, 60}}, {}},
      {"stops between and on changes",
       1.25,
       {{0, 150}, {8, 200}, {12.5, 90}},
       {{3, 1}, {8, 0.5}, {8, 0.25}, {20, 2}}},
      {"a stop on beat 0", 0, {{0, 100}}, {{0, 1.5}, {2, 0}}},
      {"two tempos on one beat", 0, {{0, 120}, {4, 100}, {4, 200}}, {{4, 0.5}}},
  };
  TempoMap many{"many changes", 0.1, {}, {}};
  for (int i = 0; i < 500; ++i) {
    many.tempos.push_back({i * 0.75, 60.0 + (i * 37) % 200});
    // Odd i put the stop a quarter beat after the change, even i right on it: i = 7 gives beat 5.5
    // and 0.02 seconds. When i is also a multiple of 5 the stop has no length.
    if (i % 7 == 0) many.stops.push_back({i * 0.75 + (i % 2) * 0.25, 0.01 * (i % 5)});
  }
  maps.push_back(many);
  return maps;
}

TEST(SongTiming, TheSegmentTableMatchesTheWalkOverEveryChange) {
  for (const TempoMap& m : Maps()) {
    SCOPED_TRACE(m.name);
    const SongTiming timing(m.offset, m.tempos, m.stops);
    std::vector<double> beats;
    double last = 0;
    for (const auto& c : m.tempos) last = std::max(last, c.beat);
    for (const auto& c : m.stops) last = std::max(last, c.beat);
    for (double b = 0; b <= last + 8; b += 0.125) beats.push_back(b);
    for (const auto& c : m.tempos) beats.insert(beats.end(), {c.beat, c.beat + 1e-7});
    for (const auto& c : m.stops) beats.insert(beats.end(), {c.beat, c.beat + 1e-7});
    for (double b : beats) {
      const double walked = WalkSecondOf(m.offset, m.tempos, m.stops, b);
      EXPECT_NEAR(timing.second_of(b), walked, 1e-9 * std::max(1.0, std::abs(walked)))
          << "beat " << b;
      // And back: every beat's second leads to that beat.
      EXPECT_NEAR(timing.beat_of(timing.second_of(b)), b, 1e-7) << "beat " << b;
    }
  }
}

TEST(SongTiming, DuringAStopTheBeatStandsAndTheLeadInCountsBack) {
  const SongTiming timing(1, {{0, 120}}, {{4, 2}});  // beat 4 at second 3, held until 5
  struct Case {
    double second, beat;
  };
  // At 120 a second is two beats, so second 0, one before beat 0, is beat -2; second 5.5 is half a
  // second after the stop ends, so one beat on.
  const Case cases[] = {{0, -2}, {1, 0}, {3, 4}, {4, 4}, {4.999, 4}, {5, 4}, {5.5, 5}};
  for (const Case& c : cases) EXPECT_NEAR(timing.beat_of(c.second), c.beat, 1e-9) << c.second;
  EXPECT_DOUBLE_EQ(timing.second_of(4), 3);  // a note on the stop sounds as it begins
  EXPECT_DOUBLE_EQ(timing.second_of(5), 5.5);
}

TEST(SongTiming, StopsInASongFileDelayTheNotesAfterThem) {
  const char* const text =
      "[Song]\nMusicLength=30\nBPMs=0=120\nStops=1=0.5,2=0.25\n"
      "[Chart Easy]\nStepsType=dance-single\nNotes=1000 0100 0010 0001;\n";
  auto song = ParseSongFile(text, "Group", "Stops");
  ASSERT_TRUE(song);
  std::vector<double> seconds;
  for (const auto& n : song->song.steps[0].notes) seconds.push_back(n.second);
  // Rows lie a beat, half a second, apart. The row on beat 2 has the first stop behind it, 1 + 0.5
  // = 1.5; the one on beat 3 has both, 1.5 + 0.75 = 2.25.
  EXPECT_EQ(seconds, (std::vector<double>{0, 0.5, 1.5, 2.25}));

  struct Bad {
    const char* stops;
    const char* error;
  };
  const Bad bad[] = {{"1", "a stop needs beat=seconds"},
                     {"1=-1", "a stop needs a beat of 0 or more and a length of 0 or more"},
                     {"-1=1", "a stop needs a beat of 0 or more"}};
  for (const Bad& b : bad) {
    SongFileError error;
    const std::string file = std::string("[Song]\nMusicLength=30\nStops=") + b.stops + "\n";
    EXPECT_FALSE(ParseSongFile(file, "Group", "Bad", &error));
    EXPECT_EQ(error.line, 3) << b.stops;
    // Position 0 means the message starts with the expected words; it may go on after them.
    EXPECT_EQ(error.what.rfind(b.error, 0), 0u) << error.what;
  }
}

}  // namespace
}  // namespace qlv::host
