/*
 * Feeds text to ParseLightCues and checks the tracks it returns, keyed by the name in square
 * brackets. Each track holds its fields as strings of digits, which LightCueTrack::Digit reads by
 * index. Most tests use short literal texts to pin the parsing rules and the reports of faulty
 * lines. The last one reads the theme's own data file, so an edit to that file can fail it as well
 * as an edit to the parser.
 */
#include "look/show/light_cues.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/files/data_dir.hpp"

namespace qlv::Show {
namespace {

TEST(LightCues, DigitsByIndexZeroOutside) {
  LightCues cues =
      ParseLightCues("# a comment\n[Short]\nkick: 9000 0000\nsnare:\nhat: 1 | 2\nenergy: 45\n");
  ASSERT_EQ(cues.count("Short"), 1u);
  const LightCueTrack& t = cues.at("Short");
  EXPECT_EQ(t.kick, "90000000");
  EXPECT_EQ(t.hat, "12");
  struct Case {
    const std::string* digits;
    long long index;
    int digit;
  };
  // Indexes count digits after the spaces and the bar are dropped: hat "1 | 2" is kept as "12", so
  // index 1 reads 2. Energy "45" ends at index 1, so index 2 gives 0, as do a negative index and
  // an empty field.
  for (const Case& c : {Case{&t.energy, 0, 4}, Case{&t.energy, 1, 5}, Case{&t.energy, 2, 0},
                        Case{&t.kick, 0, 9}, Case{&t.kick, 1, 0}, Case{&t.kick, -1, 0},
                        Case{&t.snare, 0, 0}, Case{&t.hat, 1, 2}, Case{&t.hat, 1000, 0}})
    EXPECT_EQ(LightCueTrack::Digit(*c.digits, c.index), c.digit) << c.index;
}

TEST(LightCues, FieldsOverSeveralLinesAreJoined) {
  LightCues cues = ParseLightCues("[A]\nkick: 12\nkick: 34\n\n[B]\nenergy: 9\n");
  EXPECT_EQ(cues.at("A").kick, "1234");
  EXPECT_EQ(cues.at("B").energy, "9");
}

TEST(LightCues, FaultyTracksAreLeftOutAndNamed) {
  std::vector<std::string> problems;
  LightCues cues = ParseLightCues(
      "kick: 1\n[Good]\nkick: 1\n[Bad]\nkick: 12x\n[Worse]\nbass: 1\n[Also good]\nhat: 3\n",
      &problems);
  EXPECT_EQ(cues.count("Good"), 1u);
  EXPECT_EQ(cues.count("Also good"), 1u);
  EXPECT_EQ(cues.count("Bad"), 0u);
  EXPECT_EQ(cues.count("Worse"), 0u);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].rfind("line 1:", 0), 0u);
  EXPECT_EQ(problems[1].rfind("line 5:", 0), 0u);
}

TEST(LightCues, NamesAreExact) {
  LightCues cues = ParseLightCues("[Quorlavine Intro]\nkick: 9\n");
  EXPECT_EQ(cues.count("Quorlavine Intro"), 1u);
  EXPECT_EQ(cues.count("quorlavine intro"), 0u);
}

TEST(LightCues, TheThemesTracksRead) {
  std::ifstream in(host::DefaultDataDir() + "/LightCues.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> problems;
  LightCues cues = ParseLightCues(text.str(), &problems);
  EXPECT_TRUE(problems.empty());
  // A file that failed to open would leave the text empty and might report no problem; this check
  // is what catches it, and it stops the test before at() can throw.
  ASSERT_EQ(cues.count("Quorlavine Intro"), 1u);
  const LightCueTrack& intro = cues.at("Quorlavine Intro");
  // The intro's 144 beats and its last hit: one digit per sixteenth and per beat.
  EXPECT_GE(intro.kick.size(), 144u * 4);
  EXPECT_EQ(intro.snare.size(), intro.kick.size());
  EXPECT_EQ(intro.hat.size(), intro.kick.size());
  EXPECT_EQ(intro.energy.size() * 4, intro.kick.size());
  // Bars 1 to 3 are the synth alone; the drums come in on beat 12; the drop is loud.
  for (int i = 0; i < 48; ++i) EXPECT_EQ(LightCueTrack::Digit(intro.kick, i), 0) << i;
  // The same index means different times: 48 in kick is a sixteenth, 48 / 4 = beat 12, while 48 in
  // energy is beat 48 itself.
  EXPECT_GT(LightCueTrack::Digit(intro.kick, 48), 0);
  EXPECT_GT(LightCueTrack::Digit(intro.energy, 48), 6);
  // The menus' music loop: sixteen bars, quiet to start, loud before it comes round.
  ASSERT_EQ(cues.count("Elastic Bass Groove (loop)"), 1u);
  const LightCueTrack& loop = cues.at("Elastic Bass Groove (loop)");
  EXPECT_EQ(loop.kick.size(), 16u * 16);
  EXPECT_EQ(loop.energy.size(), 16u * 4);
  EXPECT_LT(LightCueTrack::Digit(loop.energy, 0), 4);
  // Energy has four digits a bar, so index 60 is the first beat of the sixteenth and last bar.
  EXPECT_GT(LightCueTrack::Digit(loop.energy, 60), 6);
}

}  // namespace
}  // namespace qlv::Show
