// The attract loop's screens reached directly, as the loop reaches them outside home coin mode.

#include "frontend/attract.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/colors.hpp"
#include "core/system.hpp"
#include "frontend/load_steps.hpp"
#include "host/host.hpp"
#include "intro_fixture.hpp"
#include "look/load_steps.hpp"
#include "scene/all.hpp"

namespace qlv {
namespace {

// The machine's scores by chart, as the engine keeps them.
struct FakeScores : HighScores {
  // Keyed by the chart's address, so a lookup succeeds just for the very Steps object a test
  // registered, and a copy of it has no scores.
  std::map<const Steps*, std::vector<HighScore>> lists;
  int list_size() const override { return 10; }
  std::vector<HighScore> machine_scores(const Song&, const Steps& steps) const override {
    auto it = lists.find(&steps);
    return it == lists.end() ? std::vector<HighScore>{} : it->second;
  }
  std::vector<HighScore> profile_scores(PlayerNumber, const Song&, const Steps&) const override {
    // Always empty, so a score that shows up in a row can only have come from the machine's list.
    return {};
  }
  bool give_ranking_name(PlayerNumber, const std::string&) override { return false; }
  void set_last_used_name(PlayerNumber, const std::string&) override {}
};

// The opacity once the queued tweens are done.
double FinalAlpha(const scene::Actor& a) {
  // Reads one corner for the whole actor, which holds as long as the four corners share one
  // opacity.
  return a.final_state().corner(scene::Corner::TopLeft).a;
}

// A base of its own so that scores exists before ScreenTest is constructed and is destroyed after
// it; as a member of AttractTest it would come to life later than the base that is given its
// address.
struct WithFakeScores {
  FakeScores scores;
};

// WithFakeScores has to stay first in this list, because bases are constructed in the order they
// are declared.
struct AttractTest : WithFakeScores, tests::ScreenTest {
  AttractTest()
      : ScreenTest({.load_steps =
                        [](System& sys) {
                          RegisterLookLoadSteps(sys);
                          RegisterFrontendLoadSteps(sys);
                        },
                    .services = [this](tests::ServiceSwaps& svc) { svc.high_scores = &scores; }}) {}
  Song song;
  void SetUp() override {
    // The base sets up first, and the ranking columns are then configured on top of it.
    ScreenTest::SetUp();
    host.theme.set_metric("ScreenRankingSingle", "NumColumns", Value(3));
    host.theme.set_metric("ScreenRankingSingle", "ColumnDifficulty1", Value("Easy"));
    host.theme.set_metric("ScreenRankingSingle", "ColumnDifficulty2", Value("Medium"));
    host.theme.set_metric("ScreenRankingSingle", "ColumnDifficulty3", Value("Hard"));
    song.title = "Night Drive";
    // The charts and the configured columns differ on purpose: there is no Hard chart for the
    // third column, and the Challenge chart has no column.
    for (const char* d : {"Difficulty_Easy", "Difficulty_Medium", "Difficulty_Challenge"}) {
      Steps steps;
      steps.difficulty = d;
      // Growing the vector can move the charts, so their addresses are taken only after this loop
      // is done.
      song.steps.push_back(steps);
    }
  }
};

TEST(AttractPlaces, RowsFollowTheScreensWidth) {
  struct Case {
    double w;
    Attract::RowPlaces want;
  };
  // The places run linearly between the two widths: 747 is halfway from 640 to 854, so column_x is
  // halfway from 140 to 40, which is 90.
  for (const Case& c :
       {Case{640, {140, -280, -220}}, Case{854, {40, -320, -280}}, Case{747, {90, -300, -250}}}) {
    const Attract::RowPlaces p = Attract::RowPlacesFor(c.w);
    EXPECT_DOUBLE_EQ(p.column_x, c.want.column_x) << c.w;
    EXPECT_DOUBLE_EQ(p.banner_x, c.want.banner_x) << c.w;
    EXPECT_DOUBLE_EQ(p.title_x, c.want.title_x) << c.w;
  }
}

// The players' bands, the masks and the lines frame the visible stretch, 162 above and below
// the screen's centre, in both shapes: the bands from 78 to 402 on a landscape screen.
TEST_F(AttractTest, TheUnderlayFramesTheVisibleStretchInBothShapes) {
  struct Case {
    double w, h;
  };
  for (const Case& c : {Case{854, 480}, Case{640, 480}, Case{640, 1138}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The size is set before the underlay is built, because its places are worked out from the
    // display's size.
    host.display.set_size(c.w, c.h);
    const std::unique_ptr<scene::Frame> underlay = Attract::RankingUnderlay(sys);
    const double cy = c.h / 2;
    const auto top_bottom = [](const scene::Actor& a) {
      // An actor's y is its centre here, so its edges lie half its height above and below.
      return std::pair{a.state().y - a.state().height / 2, a.state().y + a.state().height / 2};
    };
    for (const char* band : {"BandP1", "BandP2"}) {
      const auto [top, bottom] = top_bottom(tests::FindIn(*underlay, band));
      EXPECT_DOUBLE_EQ(top, cy - 162) << band;
      EXPECT_DOUBLE_EQ(bottom, cy + 162) << band;
    }
    // The bands' x is the same at both widths; only their vertical place follows the screen.
    EXPECT_DOUBLE_EQ(tests::FindIn(*underlay, "BandP1").state().x, 465);
    EXPECT_DOUBLE_EQ(tests::FindIn(*underlay, "BandP2").state().x, 565);
    const auto [mask_top, mask_top_end] = top_bottom(tests::FindIn(*underlay, "MaskTop"));
    const auto [mask_bottom, mask_bottom_end] = top_bottom(tests::FindIn(*underlay, "MaskBottom"));
    // The masks cover what lies outside the stretch and meet the bands exactly. At 640x1138 the
    // centre is 569, so the top mask runs from 0 to 407 and the bottom one from 731 to 1138.
    EXPECT_DOUBLE_EQ(mask_top, 0);
    EXPECT_DOUBLE_EQ(mask_top_end, cy - 162);
    EXPECT_DOUBLE_EQ(mask_bottom, cy + 162);
    EXPECT_DOUBLE_EQ(mask_bottom_end, c.h);
  }
}

TEST_F(AttractTest, ColumnsComeFromTheSingleScreensConfiguration) {
  EXPECT_EQ(Attract::RankingColumns(sys), (std::vector<std::string>{"Easy", "Medium", "Hard"}));
  const std::vector<const Steps*> entries =
      Attract::RankingEntries(sys, song, "StepsType_Dance_Single");
  ASSERT_EQ(entries.size(), 3u);
  // Compared by address: the entries point into song.steps and are valid only as long as that
  // vector is unchanged.
  EXPECT_EQ(entries[0], &song.steps[0]);
  EXPECT_EQ(entries[1], &song.steps[1]);
  // A column without a chart keeps its slot as nullptr, so that entries and columns stay matched
  // by index.
  EXPECT_EQ(entries[2], nullptr);  // no Hard chart
  EXPECT_EQ(Attract::RankingEntries(sys, song, "StepsType_Dance_Double"),
            (std::vector<const Steps*>{nullptr, nullptr, nullptr}));
}

TEST_F(AttractTest, AColumnShowsTheBestMachineScoreOrNothing) {
  HighScore best;
  best.name = "ACE";
  best.percent_dp = 0.9876;
  HighScore second;
  second.name = "BOB";
  second.percent_dp = 0.5;
  // Registered under the address of the Easy chart, the same pointer that RankingEntries returns
  // for the first column.
  scores.lists[&song.steps[0]] = {best, second};
  // Set before the row is built, since 854 decides its places: columns from x 40 and the banner at
  // -320.
  host.display.set_size(854, 480);
  std::unique_ptr<scene::Frame> row = Attract::RankingRow(sys);
  Attract::SetRankingRow(sys, *row, &song,
                         Attract::RankingEntries(sys, song, "StepsType_Dance_Single"));
  const auto* easy = tests::FindOrNullIn<scene::Text>(*row, "HighScore_Easy");
  const auto* medium = tests::FindOrNullIn<scene::Text>(*row, "HighScore_Medium");
  const auto* hard = tests::FindOrNullIn<scene::Text>(*row, "HighScore_Hard");
  ASSERT_TRUE(easy && medium && hard);
  EXPECT_EQ(easy->text(), "ACE\n98.76%");
  EXPECT_TRUE(easy->is_drawn());
  // A chart without a score and a column without a chart draw nothing while the screen shows.
  EXPECT_FALSE(medium->is_drawn());
  EXPECT_FALSE(hard->is_drawn());
  EXPECT_DOUBLE_EQ(easy->state().x, 40);
  // The third column, two steps of 100 to the right of the first: 40 + 200.
  EXPECT_DOUBLE_EQ(hard->state().x, 240);
  EXPECT_EQ(tests::FindOrNullIn<scene::Text>(*row, "Title")->text(), "Night Drive");
  EXPECT_DOUBLE_EQ(tests::FindIn(*row, "Banner").state().x, -320);
  // Without a banner of its own the song keeps the fallback banner; with one, it shows.
  const auto* banner = tests::FindOrNullIn<scene::Sprite>(*row, "Banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->texture_path(), sys.functions.call(fn::GetFallbackBanner));
  song.banner = "/Songs/Demo/Night Drive/banner.png";
  // An empty entry list updates the song's banner but leaves the column texts alone, as the last
  // check of this test shows.
  Attract::SetRankingRow(sys, *row, &song, {});
  EXPECT_EQ(banner->texture_path(), song.banner);
  // A row set without a song keeps what it showed.
  Attract::SetRankingRow(sys, *row, nullptr, {});
  EXPECT_EQ(easy->text(), "ACE\n98.76%");
}

TEST_F(AttractTest, RankingTitlesWrapByTheThemesRuleEastAsianToo) {
  host.display.set_size(854, 480);
  std::unique_ptr<scene::Frame> row = Attract::RankingRow(sys);
  auto* title = tests::FindOrNullIn<scene::Text>(*row, "Title");
  ASSERT_NE(title, nullptr);
  std::string wide;
  // Each of these characters takes three bytes in UTF-8, so the title is 180 bytes long before any
  // break is added.
  for (int i = 0; i < 60; ++i) wide += "\u591c";  // no blank anywhere to break at
  struct Case {
    std::string title;
    bool broken;  // the text itself gains line breaks
  };
  for (const Case& c : {Case{wide, true}, Case{"Night Drive", false}}) {
    song.title = c.title;
    // The same row is filled twice, so the short title also shows that no line break is left over
    // from the long one.
    Attract::SetRankingRow(sys, *row, &song, {});
    EXPECT_EQ(title->text().find('\n') != std::string::npos, c.broken) << c.title;
    // The breaks are added to the text and do not replace characters, so a wrapped title is longer
    // than the one given.
    EXPECT_EQ(title->text().size() > c.title.size(), c.broken) << c.title;
  }
}

TEST_F(AttractTest, TheTwoRankingScreensFollowEachOtherWithoutAFadeBetween) {
  host.screens.set_new_screen("ScreenRankingSingle");
  const scene::Actor* single = &find("RankingUnderlay");
  // Coming from outside the pair, the single screen does fade in: from 0 at the start to 1 within
  // half a second.
  EXPECT_DOUBLE_EQ(Alpha(*single), 0);
  run_for(0.5);
  EXPECT_DOUBLE_EQ(Alpha(*single), 1);
  host.screens.go_next();
  // Neither the single screen's layer nor the screen as a whole fades out: it hands over at once.
  EXPECT_DOUBLE_EQ(FinalAlpha(*single), 1);
  EXPECT_DOUBLE_EQ(FinalAlpha(find("ScreenRankingSingle")), 1);
  run_for(0.1);
  ASSERT_EQ(top_screen(), "ScreenRankingDouble");
  // Looked up anew, because single belongs to the screen that has just been left.
  const scene::Actor* twin = &find("RankingUnderlay");
  // Nor does the double screen fade in.
  EXPECT_DOUBLE_EQ(Alpha(*twin), 1);
  EXPECT_DOUBLE_EQ(FinalAlpha(find("ScreenRankingDouble")), 1);
  run_for(1);
  host.screens.go_next();
  run_for(0.2);
  // Leaving the double screen does fade: 0.2 s on, the layer is partway between 1 and 0.
  EXPECT_LT(Alpha(*twin), 1);
  EXPECT_GT(Alpha(*twin), 0);
}

TEST_F(AttractTest, TheMemoryCardNoticeComesInPartByPartAndEndsAtOnce) {
  host.screens.set_new_screen("ScreenMemoryCard");
  const scene::Actor* icon = &find("Icon");
  const scene::Actor* top = &find("Top");
  const scene::Actor* bottom = &find("Bottom");
  struct Moment {
    double at, icon, top, bottom;
  };
  double now = 0;
  // The times count from the start of the screen and are picked between the fades, so the
  // opacities are plain 0 or 1. Icon and Top are in by 3.0, Bottom follows by 4.05, and the three
  // are gone together between 8.95 and 9.8.
  for (const Moment& m : {Moment{0.9, 0, 0, 0}, Moment{3.0, 1, 1, 0}, Moment{4.05, 1, 1, 1},
                          Moment{8.95, 1, 1, 1}, Moment{9.8, 0, 0, 0}}) {
    // run_for takes a length of time, so the moment already reached is subtracted: from 0.9 to 3.0
    // it runs 2.1 s.
    run_for(m.at - now);
    now = m.at;
    EXPECT_NEAR(Alpha(*icon), m.icon, 1e-9) << m.at;
    EXPECT_NEAR(Alpha(*top), m.top, 1e-9) << m.at;
    EXPECT_NEAR(Alpha(*bottom), m.bottom, 1e-9) << m.at;
  }
}

}  // namespace
}  // namespace qlv
