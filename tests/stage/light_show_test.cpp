#include "stage/light_show.hpp"

#include <cmath>

#include "look/look.hpp"
#include "look/show/show_rules.hpp"
#include "stage/context.hpp"
#include "stage/light_patterns.hpp"
#include "stage/stage_show.hpp"
#include "tests/stage/stage_fixture.hpp"

namespace qlv {
namespace {

using testing_stage::kFrame;
using testing_stage::StageTest;

TEST_F(StageTest, TwoUpdatesInOneFrameMoveTheShowOnce) {
  host.music.play("/Save/plain.ogg");
  Run(1);
  const Show::State& first = Frame();
  const double flow = first.flow, kick = first.kick;
  const long long steps = first.steps;
  for (int i = 0; i < 4; ++i) {
    const Show::State& again = Show::Update(sys);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.flow, flow);
    EXPECT_EQ(again.kick, kick);
    EXPECT_EQ(again.steps, steps);
  }
  EXPECT_NEAR(Frame().flow, flow + 2 * kFrame, 1e-12);
}

TEST_F(StageTest, BeatAtChosenSecondsAcrossTempoChangesAndStops) {
  // 120 a minute; a stop of 1 s at beat 8 (4 s); 240 from beat 16 (9 s).
  SaveFile("song.ke", "#OFFSET:0;\n#BPMS:0=120, 16=240;\n#STOPS:8=1;\n");
  host.music.play("/Save/song.ogg");
  struct Case {
    double seconds, beat, bpm;
    long long bar;
  };
  for (const Case& c :
       {Case{0, 0, 120, 0}, Case{3.5, 7, 120, 1}, Case{4, 8, 120, 2}, Case{4.5, 8, 120, 2},
        Case{5, 8, 120, 2}, Case{6, 10, 120, 2}, Case{9, 16, 240, 4}, Case{9.5, 18, 240, 4}}) {
    host.clock.tick();
    host.music.seek(c.seconds);
    const Show::State& s = Show::Update(sys);
    EXPECT_NEAR(s.beat, c.beat, 1e-9) << c.seconds;
    EXPECT_NEAR(s.bpm, c.bpm, 1e-9) << c.seconds;
    EXPECT_EQ(s.bar, c.bar) << c.seconds;
    EXPECT_EQ(*s.timed, true);
  }
}

TEST_F(StageTest, FastMusicLightsAtHalfTimeAndTheLightBeatCarriesOnAtABarLine) {
  // 170 a minute, 145 from beat 6 (half time holds), 139 from beat 10: half time ends at the
  // next bar line, beat 12, where the light beat stands at 6.
  SaveFile("fast.ke", "#BPMS:0=170,6=145,10=139;");
  host.music.play("/Save/fast.ogg");
  const Show::State& s = Show::Update(sys);
  while (Frame().beat < 12) {
    EXPECT_NEAR(s.light, s.beat / 2, 1e-12) << s.beat;
    EXPECT_NEAR(s.pace, s.bpm / 120, 1e-12) << s.beat;
  }
  EXPECT_NEAR(s.light, 6 + (s.beat - 12), 1e-9);
  EXPECT_NEAR(s.pace, 139.0 / 60, 1e-12);
  Run(2);
  EXPECT_NEAR(s.light, 6 + (s.beat - 12), 1e-9);
}

TEST_F(StageTest, BeatsBeforeTheFirstFallOnTheRightSixteenthBarAndPhrase) {
  // Beat 0 at 0.15 s: the music's second 0 is beat -0.3.
  SaveFile("early.ke", "#BPMS:0=120;#OFFSET:-0.15;");
  host.music.play("/Save/early.ogg");
  const Show::State& s = Show::Update(sys);
  EXPECT_NEAR(s.beat, -0.3, 1e-9);
  EXPECT_EQ(*s.last, -2);
  EXPECT_EQ(s.bar, -1);
  EXPECT_EQ(s.phrase, -1);
  // Phrase -1 plays the eighth palette.
  EXPECT_EQ(s.primary, Look::Colors.Magenta);
  EXPECT_EQ(s.secondary, Look::Colors.Violet);
}

TEST(LightShowSeed, FromNames) {
  struct Case {
    const char* name;
    long long seed;
  };
  // 7, then (31 * hash + byte) mod 1000003 for each byte.
  for (const Case& c : {Case{"", 7}, Case{"a", 314}, Case{"ab", (31 * 314 + 98) % 1000003},
                        Case{"Quorlavine Intro", -1}}) {
    long long expected = c.seed;
    if (expected < 0) {
      expected = 7;
      for (char ch : std::string(c.name)) expected = (31 * expected + ch) % 1000003;
    }
    EXPECT_EQ(Stage::SeedOf(c.name), expected) << c.name;
    EXPECT_GE(Stage::SeedOf(c.name), 0);
    EXPECT_LT(Stage::SeedOf(c.name), 1000003);
  }
}

TEST_F(StageTest, SeedFromTheCueNameThenFromTheSongFolder) {
  theme.Write("LightCues.txt", "[Loop]\nkick:9\nsnare:\nhat:\nenergy:5\n");
  theme.Write("Sounds/Loop.ke", "#BPMS:0=120;");
  host.music.play(Sound("Loop"));
  EXPECT_EQ(Frame().seed, Stage::SeedOf("Loop"));
  // A song's own beats: the song's folder seeds, and the theme sound's cues are dropped.
  host.music.play("/Songs/Group/Song/music.ogg");
  host.music.set_timing([](double s) { return MusicTiming{2 * s, 2}; });
  EXPECT_EQ(Frame().seed, Stage::SeedOf("/Songs/Group/Song"));
  // Music with neither leaves the seed as it was.
  host.music.play("/Save/plain.ogg");
  EXPECT_EQ(Frame().seed, Stage::SeedOf("/Songs/Group/Song"));
}

TEST(LightShowRules, PlainBeatByKindOfPart) {
  struct Case {
    int kind;
    long long i;
    int kick, snare, hat;
  };
  for (const Case& c : {
           Case{0, 0, 6, 0, 0},
           Case{0, 2, 0, 0, 3},
           Case{0, 8, 6, 0, 0},
           Case{0, 12, 0, 4, 0},
           Case{0, 4, 0, 0, 0},
           Case{1, 0, 7, 0, 4},
           Case{1, 4, 7, 6, 4},
           Case{1, 12, 7, 6, 4},
           Case{1, 3, 0, 0, 0},
           Case{2, 4, 8, 7, 5},
           Case{2, 1, 0, 0, 3},
           Case{2, -4, 8, 7, 5},
           Case{1, -16, 7, 0, 4},
           Case{0, -4, 0, 4, 0},
       }) {
    const Show::PlainHits h = Show::PlainBeat(c.kind, c.i);
    EXPECT_EQ(h.kick, c.kick) << c.kind << " " << c.i;
    EXPECT_EQ(h.snare, c.snare) << c.kind << " " << c.i;
    EXPECT_EQ(h.hat, c.hat) << c.kind << " " << c.i;
  }
}

TEST_F(StageTest, GroovePlainBeatStepsTheDanceOnEachKick) {
  host.music.play("/Save/plain.ogg");  // a groove at first (the arc's 0.5)
  const Show::State& s = Show::Update(sys);
  EXPECT_EQ(s.mode, 1);
  EXPECT_EQ(s.steps, 1);  // sixteenth 0's kick
  EXPECT_EQ(s.step, 1);
  EXPECT_NEAR(s.kick, 7.0 / 9, 1e-12);
  // A bar later (2 s): kicks on 0, 4, 8, 12 and the next 0 have stepped left, down, up, right,
  // left; snares of 6/9 and hats of 4/9 have played.
  Run(2);
  EXPECT_EQ(s.steps, 5);
  EXPECT_EQ(s.step, 1);
  Run(0.5);
  EXPECT_EQ(s.step, 3);  // the dance: 1, 2, 3, 4, 1, 3
}

TEST_F(StageTest, ACueKickOfThreeInACalmPartCountsButDoesNotStep) {
  theme.Write("LightCues.txt",
              "[Calm]\nkick: 3000\nsnare:\nhat:\nenergy: 1111\n"
              "[Groove]\nkick: 3000\nsnare:\nhat:\nenergy: 5555 5555 5555 5555\n");
  theme.Write("Sounds/Calm.ke", "#BPMS:0=120;");
  theme.Write("Sounds/Groove.ke", "#BPMS:0=120;");
  struct Case {
    const char* track;
    int mode;
    long long steps;
  };
  for (const Case& c : {Case{"Calm", 0, 0}, Case{"Groove", 1, 1}}) {
    // Some way into other music, so that the track's start is a jump back.
    host.music.play("/Save/plain.ogg");
    Run(3);
    const long long before = Show::state(sys).steps;
    host.music.play(Sound(c.track));
    const Show::State& s = Frame();
    EXPECT_TRUE(s.jumped) << c.track;
    EXPECT_EQ(s.mode, c.mode) << c.track;
    EXPECT_DOUBLE_EQ(s.kicked, 1.0 / 3) << c.track;
    EXPECT_EQ(s.steps - before, c.steps) << c.track;
  }
}

TEST_F(StageTest, HeardKicksReplaceThePlainBeatsKicksOnly) {
  host.music.play("/Save/plain.ogg");
  host.music.set_hearing(true);
  const Show::State& s = Show::Update(sys);
  EXPECT_TRUE(*s.hearing);
  EXPECT_EQ(s.steps, 0);  // the plain beat's kick on sixteenth 0 is silent
  Run(0.5);               // beat 1: its snare plays
  EXPECT_GT(s.snare, 0.5);
  EXPECT_EQ(s.steps, 0);
  host.music.hear_kick(0.8);
  const Show::State& heard = Frame();
  EXPECT_EQ(heard.steps, 1);
  EXPECT_DOUBLE_EQ(heard.kicked, 0.8);
  EXPECT_NEAR(heard.kick, 0.8 * std::exp(-7 * kFrame), 1e-12);
}

TEST_F(StageTest, TheTrackpadTicksWithTheMusicsHighsOnly) {
  theme.Write("LightCues.txt", "[Highs]\nkick: 9000\nsnare: 0030\nhat: 2005\nenergy: 5555\n");
  theme.Write("Sounds/Highs.ke", "#BPMS:0=120;");
  SaveFile("timed.ke", "#BPMS:0=120;");
  struct Case {
    const char* name;
    std::string music;  // empty: nothing plays
    std::vector<double> strengths;
  };
  // Over the first beat (sixteenths 0 to 3): the cue track's highs of 3 and more; a groove's
  // plain beat on the music's own beats (hats of 4 on the even sixteenths).
  const std::vector<Case> cases = {
      {"a cue track", Sound("Highs"), {3.0 / 9, 5.0 / 9}},
      {"the plain beat on the music's beats", "/Save/timed.ogg", {4.0 / 9, 4.0 / 9}},
      {"a steady beat of its own", "/Save/plain.ogg", {}},
      {"no music", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.music.empty()) host.music.play(c.music);
    host.trackpad.clear();
    Show::Update(sys);
    Run(0.45);
    std::vector<double> got;
    for (const host::HostTrackpad::Tick& t : host.trackpad.ticks()) got.push_back(t.strength);
    ASSERT_EQ(got.size(), c.strengths.size()) << ::testing::PrintToString(got);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.strengths[i]) << i;
    host.music.stop();
    Run(1);
  }
}

TEST_F(StageTest, TheLightboxHearsEachPhraseChangeOnce) {
  host.music.play("/Save/plain.ogg");
  Show::Update(sys);
  Run(40);  // phrases 0 and 1 (a phrase is 16 s at 120 a minute), into phrase 2
  const auto calls = host.lights.palette_calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].primary, Look::Colors.Cyan);
  EXPECT_EQ(calls[0].secondary, Look::Colors.Magenta);
  EXPECT_EQ(calls[1].primary, Look::Colors.Violet);
  EXPECT_NEAR(calls[1].seconds - calls[0].seconds, 16, 2 * kFrame);
  EXPECT_EQ(calls[2].primary, Look::Colors.Magenta);
  EXPECT_EQ(Show::state(sys).lightbox_palette, 3);
}

TEST_F(StageTest, ChartLampsLandAsKicksUnlessTheDriversShowTheShowsOwn) {
  host.music.play("/Save/plain.ogg");
  host.music.set_hearing(true);  // no plain kicks
  Show::Update(sys);
  Run(0.3);
  struct Case {
    bool showing;
    double kick;
  };
  for (const Case& c : {Case{true, 0}, Case{false, 0.85}}) {
    host.lights.set_showing(c.showing);
    host.lights.set_cabinet_light("BassLeft", true);
    const Show::State& s = Frame();
    EXPECT_EQ(s.cabinet[4], 1);
    EXPECT_EQ(s.bass, 1);
    EXPECT_NEAR(s.kick, c.kick, 1e-12) << c.showing;
    host.lights.set_cabinet_light("BassLeft", false);
    EXPECT_NEAR(Frame().cabinet[4], std::exp(-9 * kFrame), 1e-12);
    Run(1);
  }
}

TEST_F(StageTest, ASlowFrameLandsEveryElementWhereASmoothRunWould) {
  // Two systems on one clock: one updated every frame, one only after a hitch of 0.4 s.
  SaveFile("song.ke", "#BPMS:0=150;");
  host::Host other_host{Options(theme)};
  System other{other_host.services()};
  Register(other);
  other.load();
  host.music.play("/Save/song.ogg");
  other_host.music.play("/Save/song.ogg");
  ASSERT_TRUE(other_host.files.write("/Save/song.ke", "#BPMS:0=150;"));
  for (int i = 0; i < 300; ++i) {
    Frame();
    other_host.clock.tick();
    Show::Update(other);
  }
  Run(0.4);
  other_host.clock.tick(host::TickClock::TicksIn(0.4));
  const Show::State& smooth = Show::state(sys);
  const Show::State& hitched = Show::Update(other);
  EXPECT_DOUBLE_EQ(hitched.beat, smooth.beat);
  EXPECT_DOUBLE_EQ(hitched.light, smooth.light);
  EXPECT_EQ(hitched.bar, smooth.bar);
  EXPECT_EQ(hitched.phrase, smooth.phrase);
  EXPECT_EQ(hitched.mode, smooth.mode);
  EXPECT_EQ(hitched.steps, smooth.steps);
  EXPECT_EQ(hitched.step, smooth.step);
  EXPECT_EQ(hitched.last, smooth.last);
  EXPECT_EQ(hitched.lightbox_palette, smooth.lightbox_palette);
  Stage::HeadAim a, b;
  for (int k = 1; k <= 5; ++k) {
    const double u = -1 + 0.5 * (k - 1);
    Stage::Patterns(cx).Head(smooth, u, k, 5, 0, a);
    Stage::Patterns(other.context<StageContext>()).Head(hitched, u, k, 5, 0, b);
    EXPECT_DOUBLE_EQ(a.pan, b.pan) << k;
    EXPECT_DOUBLE_EQ(a.tilt, b.tilt) << k;
    EXPECT_EQ(a.tint, b.tint) << k;
  }
}

TEST_F(StageTest, TheLookAndTheSharedStageReadTheStagesShow) {
  host.music.play("/Save/plain.ogg");
  Run(1);
  // Only the stage's show counts snares and steps.
  EXPECT_GT(Show::state(sys).steps, 0);
  EXPECT_NEAR(Look::MusicBeat(sys), Show::state(sys).beat, 1e-12);
  EXPECT_NEAR(Look::Beat(sys), Show::state(sys).light, 1e-12);
}

TEST(DensityLevels, FromNotesPerMeasure) {
  struct Case {
    std::vector<int> notes;
    std::optional<std::vector<double>> levels;
  };
  const std::vector<Case> cases{
      {{1, 2, 3}, std::nullopt},                 // fewer than 4 measures
      {{4, 4, 4, 4, 0, 0, 0, 0}, std::nullopt},  // fewer than 4 busy groups
      // Busy groups within one note a measure of each other: 0.6, and 0 for an empty group.
      {{4, 4, 4, 4, 4, 5, 4, 5, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4},
       std::vector<double>{0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0,   0,
                           0,   0,   0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6}},
      // Means 2, 4, 8, 16 (the last group of one measure): low 2, high 16.
      {{2, 2, 2, 2, 4, 4, 4, 4, 8, 8, 8, 8, 16},
       std::vector<double>{0.1, 0.1, 0.1, 0.1, 0.1 + 0.85 * 2 / 14, 0.1 + 0.85 * 2 / 14,
                           0.1 + 0.85 * 2 / 14, 0.1 + 0.85 * 2 / 14, 0.1 + 0.85 * 6 / 14,
                           0.1 + 0.85 * 6 / 14, 0.1 + 0.85 * 6 / 14, 0.1 + 0.85 * 6 / 14, 0.95}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto levels = Stage::DensityLevelsOf(cases[i].notes);
    ASSERT_EQ(levels.has_value(), cases[i].levels.has_value()) << i;
    if (!levels) continue;
    ASSERT_EQ(levels->size(), cases[i].levels->size()) << i;
    for (std::size_t m = 0; m < levels->size(); ++m)
      EXPECT_NEAR((*levels)[m], (*cases[i].levels)[m], 1e-12) << i << " " << m;
  }
}

TEST_F(StageTest, ABadTimingFileGivesTheSteadyBeatAndALogLineWithItsName) {
  SaveFile("bad.ke", "#BPMS:0=-5,\n4=0;\n#STOPS:2=-3;");
  host.music.play("/Save/bad.ogg");
  Show::Update(sys);
  EXPECT_NEAR(Run(1).beat, 2, 1e-9);
  EXPECT_FALSE(*Show::state(sys).timed);
  EXPECT_TRUE(host.log.contains("/Save/bad.ke line 1: BPMS: the first tempo is not above 0"));
}

}  // namespace
}  // namespace qlv
