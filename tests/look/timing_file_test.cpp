#include "look/show/timing_file.hpp"

#include <gtest/gtest.h>

namespace qlv::Show {
namespace {

TEST(TimingFile, PathBesideTheMusic) {
  EXPECT_EQ(TimingFilePath("/Themes/Q/Sounds/Intro.ogg"), "/Themes/Q/Sounds/Intro.ke");
  EXPECT_EQ(TimingFilePath("/Themes/Q/Sounds/a.b.ogg"), "/Themes/Q/Sounds/a.b.ke");
  EXPECT_EQ(TimingFilePath("/Themes/Q.v2/Sounds/Intro"), "/Themes/Q.v2/Sounds/Intro.ke");
}

TEST(TimingFile, StopHoldsTheBeat) {
  // A stop of 1 s at beat 8 at 120 a minute: beat 8 at 4 s, held until 5 s, beat 10 at 6 s.
  auto t = ParseTimingFile("#BPMS:0=120;#STOPS:8=1;#OFFSET:0;");
  ASSERT_TRUE(t);
  struct Case {
    double seconds, beat;
  };
  for (const Case& c :
       {Case{0, 0}, Case{-1, -2}, Case{4, 8}, Case{4.5, 8}, Case{5, 8}, Case{6, 10}}) {
    EXPECT_DOUBLE_EQ(t->at(c.seconds).beat, c.beat) << c.seconds;
    EXPECT_DOUBLE_EQ(t->at(c.seconds).beats_per_second, 2) << c.seconds;
  }
}

TEST(TimingFile, TempoChangesOffsetAndShift) {
  auto t = ParseTimingFile("#BPMS:16=180, 0=60, 4=120 ;\n#OFFSET: 0.5 ;");
  ASSERT_TRUE(t);
  // Beat 0 at -0.5 s; 1 a second to beat 4 (3.5 s), 2 a second to beat 16 (9.5 s), then 3.
  struct Case {
    double seconds, beat, bps;
  };
  for (const Case& c : {Case{-0.5, 0, 1}, Case{3.5, 4, 2}, Case{4.5, 6, 2}, Case{9.5, 16, 3},
                        Case{10.5, 19, 3}, Case{-1.5, -1, 1}})
    EXPECT_DOUBLE_EQ(t->at(c.seconds).beat, c.beat) << c.seconds;
  t->shift = 1;
  EXPECT_DOUBLE_EQ(t->at(2.5).beat, 4);
}

TEST(TimingFile, FirstTempoHoldsFromBeatZero) {
  auto t = ParseTimingFile("#BPMS:4=120;");
  ASSERT_TRUE(t);
  EXPECT_DOUBLE_EQ(t->at(1).beat, 2);
}

TEST(TimingFile, TempoChangeBeforeAStopOfTheSameBeat) {
  auto t = ParseTimingFile("#STOPS:4=0.5;#BPMS:0=120,4=240;");
  ASSERT_TRUE(t);
  // Beat 4 at 2 s; the stop keeps the new tempo while its beat stands.
  EXPECT_DOUBLE_EQ(t->at(2.25).beat, 4);
  EXPECT_DOUBLE_EQ(t->at(2.25).beats_per_second, 4);
  EXPECT_DOUBLE_EQ(t->at(3).beat, 6);
}

TEST(TimingFile, FaultyValuesArePassedOver) {
  std::vector<std::string> problems;
  auto t = ParseTimingFile("#BPMS:0=120,8=-60,x=5,12=;#STOPS:2=-1,3=abc;#OFFSET:soon;", &problems);
  ASSERT_TRUE(t);
  // The negative tempo and the negative stop count for nothing.
  EXPECT_DOUBLE_EQ(t->at(8).beat, 16);
  EXPECT_EQ(problems.size(), 4u);
}

TEST(TimingFile, NoUsableFirstTempoIsNoTiming) {
  for (const char* text :
       {"", "#OFFSET:1;", "#BPMS:;", "#BPMS:0=0,4=120;", "#BPMS:0=-120;", "#BPMS:zero;"})
    EXPECT_FALSE(ParseTimingFile(text)) << text;
}

}  // namespace
}  // namespace qlv::Show
