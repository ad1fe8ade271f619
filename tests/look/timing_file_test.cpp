#include "look/show/timing_file.hpp"

#include <gtest/gtest.h>

#include <time.h>
#include <string>
#include <vector>

namespace qlv::Show {
namespace {

// The address sanitizer's build reads a timing file some thirty times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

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

TEST(TimingFile, FaultyValuesArePassedOverAndNamedWithTheirLine) {
  std::vector<std::string> problems;
  auto t =
      ParseTimingFile("#BPMS:0=120,8=-60,x=5,\n12=;\n#STOPS:2=-1,3=abc;#OFFSET:soon;", &problems);
  ASSERT_TRUE(t);
  // The negative tempo and the negative stop count for nothing.
  EXPECT_DOUBLE_EQ(t->at(8).beat, 16);
  const std::vector<std::string> expected{
      "line 1: BPMS: \"x=5\" is not beat=value",
      "line 2: BPMS: \"12=\" is not beat=value",
      "line 3: STOPS: \"3=abc\" is not beat=value",
      "line 3: OFFSET: \"soon\" is not a number",
      "line 1: BPMS: a tempo of 0 or less is passed over",
      "line 3: STOPS: a stop of negative length counts as no stop",
  };
  EXPECT_EQ(problems, expected);
}

// A hostile file of many bad items, one a line: each is named with its line, and the whole is
// read in time linear in its size (counted from the start for each item, this takes minutes).
TEST(TimingFile, ManyBadItemsAreNamedInLinearTime) {
  constexpr int kItems = 200000;
  std::string text = "#BPMS:0=120";
  for (int i = 0; i < kItems; ++i) text += ",\nx";
  text += ";#STOPS:";
  for (int i = 0; i < kItems; ++i) text += "y,\n";
  text += ";";
  std::vector<std::string> problems;
  // This thread's own time, which a busy machine does not stretch as it does the clock's.
  const auto cpu_seconds = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  const double start = cpu_seconds();
  ASSERT_TRUE(ParseTimingFile(text, &problems));
  const double took = cpu_seconds() - start;
  ASSERT_EQ(problems.size(), 2u * kItems);
  EXPECT_EQ(problems[0], "line 2: BPMS: \"x\" is not beat=value");
  EXPECT_EQ(problems[kItems - 1],
            "line " + std::to_string(kItems + 1) + ": BPMS: \"x\" is not beat=value");
  EXPECT_EQ(problems[kItems],
            "line " + std::to_string(kItems + 1) + ": STOPS: \"y\" is not beat=value");
  EXPECT_EQ(problems.back(),
            "line " + std::to_string(2 * kItems) + ": STOPS: \"y\" is not beat=value");
  // Linear, it takes a tenth of a second (some three under the sanitizers); a read that went back
  // to the top for each item would scan some 240 GB of text, minutes in either build.
  EXPECT_LT(took, kSanitized ? 20.0 : 5.0);
}

TEST(TimingFile, UnorderedBeatsAreTakenInBeatOrderAndNamed) {
  std::vector<std::string> problems;
  auto t = ParseTimingFile("#BPMS:0=60,\n8=240,\n4=120;", &problems);
  ASSERT_TRUE(t);
  // 1 a second to beat 4 (4 s), 2 a second to beat 8 (6 s), then 4.
  EXPECT_DOUBLE_EQ(t->at(6).beat, 8);
  EXPECT_DOUBLE_EQ(t->at(7).beat, 12);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "line 3: BPMS: beat 4 comes after a later beat; the items are taken in beat order");
}

TEST(TimingFile, AFirstTempoOfZeroIsNamed) {
  std::vector<std::string> problems;
  EXPECT_FALSE(ParseTimingFile("\n#BPMS:0=0,4=180;", &problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "line 2: BPMS: the first tempo is not above 0");
}

TEST(TimingFile, NoUsableFirstTempoIsNoTiming) {
  for (const char* text :
       {"", "#OFFSET:1;", "#BPMS:;", "#BPMS:0=0,4=120;", "#BPMS:0=-120;", "#BPMS:zero;"})
    EXPECT_FALSE(ParseTimingFile(text)) << text;
}

}  // namespace
}  // namespace qlv::Show
