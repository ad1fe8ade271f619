#include "look/show/show.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "look/look.hpp"
#include "tests/look/show_fixture.hpp"

namespace qlv {
namespace {
using testing_show::kFrame;

// Cue tracks "Test Beat" and "Quiet Beat" whose timing files set 120 beats a minute.
struct ShowTest : testing_show::ShowFixture {
  void SetUp() override {
    theme.Write("LightCues.txt",
                "[Test Beat]\n"
                "kick: 9000 0000 5000 0200 | 0000 0000 0000 0000\n"
                "snare: 0\nhat: 0\n"
                "energy: 5555 5555 5555 5555\n"
                "[Quiet Beat]\n"
                "kick: 3000 0000 4000 0000\nsnare:\nhat:\nenergy: 1111 1111\n");
    theme.Write("Sounds/Test Beat.ke", "#BPMS:0=120;\n#OFFSET:0;\n");
    theme.Write("Sounds/Quiet Beat.ke", "#BPMS:0=120;\n");
    ShowFixture::SetUp();
  }
};

TEST_F(ShowTest, SteadyHundredTwentyWithoutTiming) {
  host.music.play("/Save/plain.ogg");
  Show::Update(sys);
  EXPECT_NEAR(Run(1.5).beat, 3, 1e-9);
  EXPECT_NEAR(Show::state(sys).light, 3, 1e-9);
  EXPECT_NEAR(Look::MusicBeat(sys), 3, 1e-9);
  EXPECT_NEAR(Look::Beat(sys), 3, 1e-9);
}

TEST_F(ShowTest, BeatFromATimingFileWithTempoChangeStopAndGlobalOffset) {
  // 120 a minute; a stop of 1 s at beat 8 (reached at 4 s); 240 a minute from beat 16 (9 s).
  SaveFile("song.ke", "Our song.\n#OFFSET:0;\n#BPMS:0=120, 16 = 240;\n#STOPS:8=1;\n");
  ASSERT_TRUE(host.prefs.set("GlobalOffsetSeconds", 0.25));
  host.music.play("/Save/song.ogg");
  struct Case {
    double seconds, beat;
  };
  // The music's seconds are shifted by the global offset before they are looked up.
  for (const Case& c : {Case{0, 0.5}, Case{1.75, 4}, Case{3.75, 8}, Case{4.25, 8}, Case{4.75, 8},
                        Case{5.75, 10}, Case{8.75, 16}, Case{9.75, 20}, Case{10.25, 22}}) {
    host.clock.tick();
    host.music.seek(c.seconds);
    EXPECT_NEAR(Show::Update(sys).beat, c.beat, 1e-9) << c.seconds;
  }
}

TEST_F(ShowTest, TimingFileReadOncePerFile) {
  SaveFile("song.ke", "#BPMS:0=60;");
  Show::UseMusic(sys, std::string("/Save/song.ogg"));
  host.music.play("/Save/song.ogg");
  EXPECT_NEAR(Run(1).beat, 1, 1e-9);
  // A changed file is not read again while the program runs.
  SaveFile("song.ke", "#BPMS:0=240;");
  host.music.play("/Save/other.ogg");
  Frame();
  host.music.play("/Save/song.ogg");
  Frame();
  EXPECT_NEAR(Run(1).beat, 1 + kFrame, 1e-9);
}

TEST_F(ShowTest, FileWithoutAFirstTempoAboveZeroGivesTheSteadyBeat) {
  SaveFile("zero.ke", "#BPMS:0=0,4=180;");
  host.music.play("/Save/zero.ogg");
  Show::Update(sys);
  EXPECT_NEAR(Run(1).beat, 2, 1e-9);
}

TEST_F(ShowTest, OnceForEachClockReading) {
  host.music.play(Sound("Test Beat"));
  const Show::State& first = Show::Update(sys);
  EXPECT_DOUBLE_EQ(first.kick, 1);
  Frame();
  const double kick = Show::state(sys).kick;
  const double beat = Show::state(sys).beat;
  for (int i = 0; i < 5; ++i) {
    const Show::State& again = Show::Update(sys);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.kick, kick);
    EXPECT_EQ(again.beat, beat);
  }
  EXPECT_LT(Frame().kick, kick);
}

TEST_F(ShowTest, StalledMusicCarriesOnAtItsTempo) {
  host.music.play("/Save/plain.ogg");
  Show::Update(sys);
  Run(1);
  host.music.hold();
  const double held = Show::state(sys).beat;
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(Frame().beat, held) << i;  // 0.25 s standing still
  Run(0.1);  // past 0.3 s the beat carries on at 2 a second
  for (int i = 1; i <= 5; ++i) {
    const double before = Show::state(sys).beat;
    EXPECT_NEAR(Frame().beat - before, 2 * kFrame, 1e-9) << i;
  }
  EXPECT_GT(Show::state(sys).beat, held + 2 * 0.1);
  // The music goes on where it was: the beat follows it again.
  host.music.resume();
  EXPECT_NEAR(Frame().beat, held + 2 * kFrame, 1e-9);
}

TEST_F(ShowTest, TempoHeldBetweenHalfAndEightBeatsASecond) {
  struct Case {
    const char* bpms;
    double bps;
  };
  for (const Case& c :
       {Case{"#BPMS:0=600;", 8}, Case{"#BPMS:0=15;", 0.5}, Case{"#BPMS:0=90;", 1.5}}) {
    const std::string name = std::to_string(static_cast<int>(c.bps * 100));
    SaveFile(name + ".ke", c.bpms);
    host.music.play("/Save/" + name + ".ogg");
    Run(1);
    host.music.hold();
    Run(0.5);  // the music's clock stands: the beat carries on at the tempo it had
    const double before = Show::state(sys).beat;
    Run(0.5);
    EXPECT_NEAR(Show::state(sys).beat, before + c.bps * 0.5, 1e-9) << c.bpms;
    host.music.resume();
  }
}

TEST_F(ShowTest, FastMusicLightsAtHalfTime) {
  SaveFile("fast.ke", "#BPMS:0=170;");
  host.music.play("/Save/fast.ogg");
  const Show::State& s = Run(2);
  EXPECT_GT(s.beat, 5);
  EXPECT_DOUBLE_EQ(s.light, s.beat / 2);
  EXPECT_DOUBLE_EQ(Look::Beat(sys), Look::MusicBeat(sys) / 2);
}

TEST_F(ShowTest, HalfTimeChangesOnABarLineAndTheLightBeatCarriesOn) {
  // 170 a minute, then 139 from beat 6: half time ends at the next bar line, beat 8, where the
  // light beat stands at 4 and from where it goes at full speed.
  SaveFile("slower.ke", "#BPMS:0=170,6=139;");
  host.music.play("/Save/slower.ogg");
  const Show::State& s = Show::Update(sys);
  while (Frame().beat < 8) EXPECT_NEAR(s.light, s.beat / 2, 1e-12) << s.beat;
  EXPECT_NEAR(s.light, 4 + (s.beat - 8), 1e-9);
  Run(3);
  EXPECT_NEAR(s.light, 4 + (s.beat - 8), 1e-9);
}

TEST_F(ShowTest, KickFromTheCueTrackDiesAwayBySevenPerSecond) {
  host.music.play(Sound("Test Beat"));
  // Sixteenth 0 has a 9: full strength on the first update (no time has passed).
  EXPECT_DOUBLE_EQ(Show::Update(sys).kick, 1);
  // Nothing lands on sixteenths 1 to 7 (up to 1 s at 120 a minute).
  for (int n = 1; n < 60; ++n) EXPECT_NEAR(Frame().kick, std::exp(-7 * n * kFrame), 1e-12) << n;
  // Sixteenth 8 (beat 2, 1 s) has a 5: the kick jumps to 5/9 and has lived one frame.
  EXPECT_NEAR(Frame().kick, 5.0 / 9 * std::exp(-7 * kFrame), 1e-12);
  // Sixteenth 13 has a 2, which does not count.
  Run(0.75);
  EXPECT_NEAR(Show::state(sys).kick, 5.0 / 9 * std::exp(-7 * (0.75 + kFrame)), 1e-12);
}

TEST_F(ShowTest, CalmPartsCountOnlyTheFirmerKicks) {
  host.music.play(Sound("Quiet Beat"));
  // A 3 on sixteenth 0 of a calm part does not count; the 4 on sixteenth 8 does.
  EXPECT_DOUBLE_EQ(Show::Update(sys).kick, 0);
  Run(59 * kFrame);
  EXPECT_DOUBLE_EQ(Show::state(sys).kick, 0);
  EXPECT_NEAR(Frame().kick, 4.0 / 9 * std::exp(-7 * kFrame), 1e-12);
}

TEST_F(ShowTest, PlainBeatKicksWithoutCues) {
  // No cues and no timing: music about which nothing is known starts as a groove, a 7 on
  // every beat.
  host.music.play("/Save/plain.ogg");
  EXPECT_NEAR(Show::Update(sys).kick, 7.0 / 9, 1e-12);
  Run(29 * kFrame);
  EXPECT_LT(Show::state(sys).kick, 0.1);
  EXPECT_NEAR(Frame().kick, 7.0 / 9 * std::exp(-7 * kFrame), 1e-12);
}

TEST_F(ShowTest, BigMomentWhenALoudPartLandsOnTheBarLine) {
  // Four calm bars, then loud ones: the hit comes on the first loud bar line and dies away.
  theme.Write("LightCues.txt",
              "[Build]\nkick:\nsnare:\nhat:\n"
              "energy: 2222 2222 2222 2222 9999 9999 9999 9999\n");
  theme.Write("Sounds/Build.ke", "#BPMS:0=120;");
  host.music.play(Sound("Build"));
  Show::Update(sys);
  EXPECT_DOUBLE_EQ(Run(8 - kFrame).hit, 0);  // beat 16 at 8 s
  EXPECT_NEAR(Frame().hit, std::exp(-2.2 * kFrame), 1e-12);
  EXPECT_NEAR(Run(1).hit, std::exp(-2.2 * (1 + kFrame)), 1e-12);
}

TEST_F(ShowTest, LoudMusicFromTheStartGivesNoBigMoment) {
  theme.Write("LightCues.txt", "[Loud]\nkick:\nsnare:\nhat:\nenergy: 9999 9999 9999 9999\n");
  theme.Write("Sounds/Loud.ke", "#BPMS:0=120;");
  host.music.play(Sound("Loud"));
  Show::Update(sys);
  EXPECT_DOUBLE_EQ(Run(4).hit, 0);
}

TEST_F(ShowTest, PhraseColourTakenAtOnceThenEased) {
  host.music.play("/Save/plain.ogg");
  EXPECT_EQ(Show::Update(sys).primary, Look::Colors.Cyan);  // phrase 0, from black
  // Phrase 1 starts at beat 32 (16 s): Violet, eased at twice the frame time a second.
  Run(16 - kFrame);
  EXPECT_EQ(Show::state(sys).primary, Look::Colors.Cyan);
  const Color& c = Frame().primary;
  const Color from = Look::Colors.Cyan, to = Look::Colors.Violet;
  const double f = 2 * kFrame;
  EXPECT_NEAR(c.r, from.r + (to.r - from.r) * f, 1e-9);
  EXPECT_NEAR(c.g, from.g + (to.g - from.g) * f, 1e-9);
  EXPECT_EQ(c.a, 1);
  Run(5);
  EXPECT_NEAR(Show::state(sys).primary.r, to.r, 1e-4);
}

TEST_F(ShowTest, FollowsTheMusicTheEnginePlays) {
  // Handed a theme sound before it plays: its timing and cues.
  Show::UseMusic(sys, Sound("Test Beat"));
  host.music.play(Sound("Test Beat"));
  EXPECT_DOUBLE_EQ(Show::Update(sys).kick, 1);
  // A song with the engine's own timing.
  host.music.play("/Songs/Group/Song/song.ogg");
  host.music.set_timing([](double s) { return MusicTiming{4 + 3 * s, 3}; });
  Run(0.25);
  EXPECT_NEAR(Show::state(sys).beat, 4.75, 1e-9);
  Run(1);
  EXPECT_NEAR(Show::state(sys).beat, 7.75, 1e-9);
  // The music stopped: its clock stands, and after 0.3 s the beat carries on at its tempo.
  host.music.stop();
  Run(0.25);
  EXPECT_NEAR(Show::state(sys).beat, 7.75, 1e-9);
  Run(0.75);  // about 0.7 s of carrying on at 3 a second
  EXPECT_NEAR(Show::state(sys).beat, 7.75 + 3 * 0.7, 4 * kFrame);
}

TEST_F(ShowTest, CueNamesAreExactAndOnlyForThemeSounds) {
  struct Case {
    std::string path;
    bool cues;
  };
  // The track "Test Beat" is silent on beat 1, where the plain beat kicks.
  for (const Case& c :
       {Case{Sound("Test Beat"), true}, Case{Sound("test beat"), false},
        Case{"/Save/Test Beat.ogg", false}, Case{"/THEMES/Quorlavine/Sounds/Test Beat.mp3", true},
        Case{"/Themes/Quorlavine/Sounds/Test Beat", false}}) {
    host.clock.tick(30 * host::TickClock::kTicksPerSecond);
    host.music.play(c.path);
    Show::Update(sys);
    EXPECT_EQ(Run(0.5).kick < 0.1, c.cues) << c.path;
  }
}

TEST_F(ShowTest, WithoutAReportOfTheMusicTheShowKeepsTheMusicItWasGiven) {
  Services without = host.services();
  without.music = nullptr;
  System other{without};
  RegisterLookLoadSteps(other);
  other.load();
  host.clock.tick(600);
  // The music given counts from when it was given: its 9 on sixteenth 0 lands at once.
  Show::UseMusic(other, Sound("Test Beat"));
  EXPECT_DOUBLE_EQ(Show::Update(other).kick, 1);
  host.clock.tick(60);
  EXPECT_NEAR(Show::Update(other).beat, 2, 1e-9);
  // The engine playing other music changes nothing the show can see.
  host.music.play("/Save/plain.ogg");
  host.clock.tick(30);
  EXPECT_NEAR(Show::Update(other).beat, 3, 1e-9);
}

TEST_F(ShowTest, ALaterDefinitionTakesOverAndCanBeWithdrawn) {
  host.music.play("/Save/plain.ogg");
  Run(1);
  int updates = 0;
  sys.functions.define(fn::Show::Update, [&]() -> const Show::State& {
    ++updates;
    Show::Record(sys).beat = 42;
    return Show::Record(sys);
  });
  EXPECT_DOUBLE_EQ(Look::MusicBeat(sys), 42);
  EXPECT_DOUBLE_EQ(Show::state(sys).beat, 42);
  EXPECT_EQ(updates, 1);
  sys.functions.define(fn::Show::Update, nullptr);
  EXPECT_NEAR(Frame().beat, 2 + 2 * kFrame, 1e-9);
}

TEST_F(ShowTest, AReloadKeepsTheShowAndItsRecord) {
  host.music.play("/Save/plain.ogg");
  const Show::State* record = &Run(1);
  sys.reload();
  EXPECT_EQ(&Frame(), record);
  EXPECT_NEAR(record->beat, 2 + 2 * kFrame, 1e-9);
}

}  // namespace
}  // namespace qlv
