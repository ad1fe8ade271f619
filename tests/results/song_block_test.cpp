/*
 * Checks the song part of the results screen at two levels. Plain table tests call the tempo and
 * length formatters directly, with no host. The fixture tests then build whole frames from a
 * loaded system holding one made-up song, and read texts, positions and visibility back by child
 * name. Music rate and game mode live in the shared system state, so each check sets them first
 * and builds its frame afterwards.
 */
#include "results/song_block.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "results/context.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

using Results::FeaturesLengthText;
using Results::FeaturesTempoText;

// The tempo arrives as text already scaled to the rate: 187.5 is 150 * 1.25, and the formatter
// only adds the unit and, at a rate other than 1, the rate in brackets. An empty tempo still gets
// its unit, which leaves " bpm" with the leading space.
TEST(SongFeaturesTexts, TempoAtMusicRates) {
  struct Case {
    const char* bpm;
    double rate;
    const char* text;
  };
  const Case cases[] = {
      {"150", 1, "150 bpm"},
      {"187.5", 1.25, "187.5 bpm (1.25x Music rate)"},
      {"225", 1.5, "225 bpm (1.5x Music rate)"},
      {"100 - 200", 0.5, "100 - 200 bpm (0.5x Music rate)"},
      {"", 1, " bpm"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FeaturesTempoText(c.bpm, c.rate, "Music rate"), c.text) << c.rate;
}

TEST(SongFeaturesTexts, Lengths) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {3725, "1:02:05"}, {3725 / 1.25, "49:40"}, {247, "4:07"},
      {3600, "60:00"},   {3600.5, "1:00:00"},    {0, "0:00"},
      {-3, "0:00"},      {59.99, "0:59"},        {36000 + 61, "10:01:01"},
      {3601, "1:00:01"}, {7322, "2:02:02"},
  };
  for (const Case& c : cases) EXPECT_EQ(FeaturesLengthText(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(FeaturesLengthText(std::nan("")), "");
}

// Member order matters: sys is built from host's services and cx is fetched from sys, so each must
// be declared after the one it uses.
struct SongBlockTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  const ResultsContext& cx = sys.context<ResultsContext>();
  void SetUp() override {
    RegisterLookLoadSteps(sys);
    sys.load();
    host.game.set_current_game("dance");
    host.game.join_player(P1);
    ASSERT_TRUE(host.game.set_style("single"));
    Song s;
    s.dir = "Test/Long";
    s.group = "Test";
    s.title = "Long";
    s.subtitle = "(Extended)";
    s.artist = "Somebody";
    // The expected 1:02:05 is this length. The last second, 3700, would read 1:01:40, so the two
    // values tell which one the frame uses.
    s.music_length = 3725;
    s.last_second = 3700;
    s.display_bpm_low = s.display_bpm_high = 150;
    Steps steps;
    steps.display_bpm_low = steps.display_bpm_high = 150;
    s.steps.push_back(steps);
    // The pointer is taken from the host's own song, because the local one has been moved from;
    // the chart set below is that song's too.
    song = &host.songs.add_song(std::move(s));
    host.game.set_current_song(song);
    host.game.set_current_steps(P1, &song->steps[0]);
  }
  std::string TextOf(scene::Frame& f, const char* name) {
    auto* t = dynamic_cast<scene::Text*>(f.child(name));
    return t ? t->text() : "<none>";
  }
  const Song* song = nullptr;
};

// The expected lengths follow from 3725 seconds: at rate 2 it is 1862.5, shown as 31:02. The rate
// word comes from the theme, so rewording it there does not break the test.
TEST_F(SongBlockTest, FeaturesLineAtRates) {
  const std::string rate_word = host.theme.get_string("OptionTitles", "MusicRate");
  struct Case {
    double rate;
    std::string bpm, length;
  };
  const Case cases[] = {
      {1, "150 bpm", "1:02:05"},
      {1.25, "187.5 bpm (1.25x " + rate_word + ")", "49:40"},
      {2, "300 bpm (2x " + rate_word + ")", "31:02"},
  };
  for (const Case& c : cases) {
    sys.global().ActiveModifiers.SetMusicRate(c.rate);
    std::unique_ptr<scene::Frame> features = Results::SongFeatures(cx);
    ASSERT_TRUE(features);
    EXPECT_EQ(TextOf(*features, "BPM"), c.bpm) << c.rate;
    EXPECT_EQ(TextOf(*features, "Length"), c.length) << c.rate;
    EXPECT_EQ(TextOf(*features, "Artist"), "Somebody");
    EXPECT_DOUBLE_EQ(features->state().y, Results::SongBlock::FeaturesY);
  }
}

// Casual mode moves title and banner down by the same 4 units, 46 to 50 and 112 to 116. The
// features line and the casual help exclude each other: each builder returns null in the mode
// where the other one is shown.
TEST_F(SongBlockTest, TitleBarOnTheBannerAndTheCasualBlockLower) {
  std::unique_ptr<scene::Frame> block = Results::TitleAndBanner(cx);
  EXPECT_EQ(TextOf(*block, "Title"), "Long (Extended)");
  EXPECT_DOUBLE_EQ(block->child("Title")->state().y, 46);
  EXPECT_DOUBLE_EQ(block->child("Banner")->state().y, 112);
  EXPECT_NEAR(Results::BannerFootY("ITG"), 169.4, 1e-9);
  EXPECT_TRUE(Results::CasualHelpText(cx) == nullptr);

  sys.global().GameMode = "Casual";
  block = Results::TitleAndBanner(cx);
  EXPECT_DOUBLE_EQ(block->child("Title")->state().y, 50);
  EXPECT_DOUBLE_EQ(block->child("Banner")->state().y, 116);
  EXPECT_TRUE(Results::SongFeatures(cx) == nullptr);
  std::unique_ptr<scene::Frame> hint = Results::CasualHelpText(cx);
  ASSERT_TRUE(hint);
  scene::Actor* press = hint->child("PressStart");
  hint->playcommand("On");
  EXPECT_FALSE(press->state().visible);
  // The hint stays hidden 2.9 seconds after "On" and must show by 3.11.
  hint->update(2.9);
  EXPECT_FALSE(press->state().visible);
  hint->update(0.2);
  hint->update(0.01);
  EXPECT_TRUE(press->state().visible);
}

TEST_F(SongBlockTest, BarsAreSeeThroughUnderTheLooksStyle) {
  std::unique_ptr<scene::Frame> block = Results::TitleAndBanner(cx);
  const double alpha = block->child("TitleBar")->state().corners[0].a;
  EXPECT_DOUBLE_EQ(alpha, 0.5);  // the look forces its own visual style at every load
}

}  // namespace
}  // namespace qlv
