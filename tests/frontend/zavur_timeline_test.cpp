// The easter-egg style's clock: its timeline, its bounce curve and its pulses.

#include "frontend/zavur_timeline.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace qlv::Zavur {
namespace {

TEST(ZavurTimeline, FixedOpeningThenPhrasesThenTheLastStrength) {
  const std::vector<Entry>& t = Timeline();
  ASSERT_EQ(t.size(), kFixedEntries + kGeneratedEntries + 1);
  // The opening ends on the flash strength going up at 136.
  EXPECT_EQ(t[0].beat, 0);
  EXPECT_EQ(t[3].what, Do::HideZavur);
  EXPECT_EQ(t[3].value, 1);
  EXPECT_EQ(t[kFixedEntries - 1].beat, 136);
  EXPECT_EQ(t[kFixedEntries - 1].what, Do::PulseStrength);
  EXPECT_EQ(t[kFixedEntries - 1].value, 1);
  // The generated part runs from 136 (a jump with the lean) to 235.5, in order.
  const Entry& first = t[kFixedEntries];
  EXPECT_EQ(first.beat, 136);
  EXPECT_EQ(first.what, Do::Randomize);
  EXPECT_TRUE(first.skew);
  for (std::size_t i = kFixedEntries + 1; i < kFixedEntries + kGeneratedEntries; ++i)
    ASSERT_GE(t[i].beat, t[i - 1].beat) << i;
  EXPECT_EQ(t[kFixedEntries + kGeneratedEntries - 1].beat, 235.5);
  // The last entry stands after 235.5, so it waits for it.
  EXPECT_EQ(t.back().beat, 235);
  EXPECT_EQ(t.back().what, Do::PulseStrength);
  EXPECT_EQ(t.back().value, 0);
}

TEST(ZavurTimeline, EntriesOfEachKind) {
  std::map<Do, int> count;
  int leaning = 0;
  for (const Entry& e : Timeline()) {
    ++count[e.what];
    leaning += e.skew ? 1 : 0;
  }
  // Every full phrase starts with a leaning jump: 12 of them, the half phrase has none.
  EXPECT_EQ(leaning, 12);
  EXPECT_EQ(count[Do::HideZavur], 1);
  EXPECT_EQ(count[Do::GiantZavur], 1);
  EXPECT_EQ(count[Do::PulseStrength], 3);
  EXPECT_EQ(count[Do::Bounce], 6);
  EXPECT_EQ(count[Do::Sway], 3);
  // 4 + 6 jumps of the opening; the phrases' jumps, slides side to side and up and down.
  EXPECT_EQ(count[Do::Randomize] + count[Do::ShuffleLR] + count[Do::ShuffleUD], 290);
  EXPECT_EQ(count[Do::ShuffleUD], 42);
}

TEST(ZavurTimeline, PhraseEntriesAtTheirBeats) {
  struct Case {
    double beat;
    Do what;
    double value;
  };
  auto at = [](double beat) {
    std::vector<Entry> out;
    for (const Entry& e : Timeline())
      if (e.beat == beat) out.push_back(e);
    return out;
  };
  for (const Case& c : {
           Case{137, Do::Randomize, 1},  // a quarter-beat jump
           Case{140.75, Do::ShuffleLR, 0},
           Case{141.5, Do::ShuffleUD, 0},
           Case{149.5, Do::ShuffleLR, 0},  // the second phrase's own pattern
           Case{166.25, Do::ShuffleUD, 0},
           Case{229, Do::Randomize, 3},  // the last full phrase's big jumps
           Case{230.75, Do::ShuffleUD, 0},
           Case{233, Do::Randomize, 2},
           Case{234.25, Do::Randomize, 1},
       }) {
    SCOPED_TRACE(c.beat);
    const std::vector<Entry> found = at(c.beat);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].what, c.what);
    EXPECT_EQ(found[0].value, c.value);
  }
  // The third phrase leaves out some of the quarter-beat jumps.
  for (double beat : {153.0, 153.5, 154.25, 155.0}) EXPECT_TRUE(at(beat).empty()) << beat;
}

TEST(ZavurBeatBounce, FullOnWholeBeatsAlternatingAndRestingAtTheEnd) {
  struct Case {
    double beat, want;
  };
  const double eased_out = 1 - (0.2 / 0.55) * (0.2 / 0.55);  // 0.2 beat after the beat
  for (const Case& c : {
           Case{1, 10},   // odd beats the positive way, at full strength
           Case{2, -10},  // even beats the negative way
           Case{0, -10},
           Case{2.9, 2.5},  // easing in over the 0.2 beat before beat 3: (0.1 / 0.2)^2
           Case{3.2, 10 * eased_out},
           Case{3.74, 0.0},  // 0.55 beat after it, back at rest
           Case{3.6, 0.0},   // p = 0.8: resting
           Case{4.79, 0.0},
           Case{131, 10},
       }) {
    SCOPED_TRACE(c.beat);
    EXPECT_NEAR(BeatBounce(c.beat, 10), c.want, 1e-9);
  }
  // The strength's sign turns it over.
  EXPECT_NEAR(BeatBounce(1, -32), -32, 1e-9);
}

struct Heard {
  int pulses = 0;
  std::vector<std::pair<int, int>> splashes;  // the counter as it splashed, and how many
};

Heard Advance(PulseCounter& c, double beat) {
  Heard h;
  c.advance(
      beat,
      [&](int n) {
        h.splashes.push_back({c.count, n});
      },
      [&] { ++h.pulses; });
  return h;
}

TEST(ZavurPulses, EveryWholeBeatButTheGiantsFour) {
  struct Case {
    double from, to;
    int pulses;
  };
  for (const Case& c : {
           Case{0, 0, 0},           // nothing passed yet
           Case{0, 0.01, 1},        // beat 0 passed
           Case{0, 10.5, 11},       // a screen that opens at 10.5 catches up at once
           Case{0, 131.5, 132},     // 0 to 131
           Case{131.5, 135.99, 0},  // no pulse for beats 132 to 135
           Case{131.5, 136.01, 1},  // the first of the last part
           Case{100.5, 110.5, 10},  // a slow frame
       }) {
    SCOPED_TRACE(c.to);
    PulseCounter counter;
    Advance(counter, c.from);
    EXPECT_EQ(Advance(counter, c.to).pulses, c.pulses);
  }
}

TEST(ZavurPulses, SplashesEveryEightBeatsOfTheLastPart) {
  PulseCounter counter;
  const Heard h = Advance(counter, 400);
  std::vector<std::pair<int, int>> want;
  for (int beat = 136; beat < 168; beat += 8) want.push_back({beat, 5});
  for (int beat = 168; beat < 200; beat += 8) want.push_back({beat, 10});
  for (int beat = 200; beat <= 224; beat += 8) want.push_back({beat, 15});
  EXPECT_EQ(h.splashes, want);
  for (const auto& [c, n] :
       {std::pair{135, 0}, {136, 5}, {137, 0}, {168, 10}, {224, 15}, {232, 0}, {128, 0}})
    EXPECT_EQ(SplashCount(c), n) << c;
}

}  // namespace
}  // namespace qlv::Zavur
