// The live standing's places, rows and choices for each size and width, the strip's rows for
// each layout and its news taking turns, and the forfeit question's answers: only the asking
// player's own buttons and taps, never in its first 0.3 s.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "moneymatch/forfeit_question.hpp"
#include "moneymatch/standing.hpp"
#include "tests/player_numbers.hpp"

namespace qlv::moneymatch {
namespace {

struct GapCase {
  double gap;
  // Nothing here means the gap is too narrow for the small standing, which is a different answer
  // from a width of 0.
  std::optional<double> width;
};

TEST(MoneyMatchStanding, SmallStandingTakesTheGapBetweenTheNotes) {
  // The widths fit the gap less 8, rounded down to whole units and capped at 140: 148 gives 140,
  // 147.9 gives 139 and 124.7 gives 116. The narrowest standing is 116, so a gap of 123, which
  // would leave 115, gets none, and neither does a zero gap or the negative one of overlapping
  // fields.
  const std::vector<GapCase> cases = {{230, 140},          {148, 140},        {147.9, 139},
                                      {124, 116},          {124.7, 116},      {123, std::nullopt},
                                      {120, std::nullopt}, {0, std::nullopt}, {-40, std::nullopt}};
  for (const GapCase& c : cases) EXPECT_EQ(SmallWidth(c.gap), c.width) << c.gap;
}

TEST(MoneyMatchStanding, SmallStandingSitsCentredUnderThePlatesAndNeverUpright) {
  // Fields 256 wide centred at 160 and 640 on an 800-wide screen: a gap of 224.
  const auto place = SmallBetween(160, 256, 640, 256, 800, 40, false);
  ASSERT_TRUE(place);
  // The fields' inner edges are 160 + 128 = 288 and 640 - 128 = 512. The standing is centred
  // between them at 400, the gap of 224 is wide enough for the full 140, and the 40 passed in puts
  // it at 43.
  EXPECT_EQ(*place, (SmallPlace{400, 43, 140}));
  EXPECT_FALSE(SmallBetween(160, 256, 640, 256, 800, 40, true));
  // Fields that leave 120 between them get none.
  EXPECT_FALSE(SmallBetween(200, 256, 576, 256, 800, 40, false));
}

TEST(MoneyMatchStanding, DockedBoxKeepsToTheStandingsRoom) {
  struct DockCase {
    // The room's four numbers are its left, right, top and bottom: the first case is centred at
    // (10 + 410) / 2 = 210.
    StandingsRoomArea room;
    // Once there is a reported value, the box goes 6 below it (180 gives 186) and the estimate
    // from two rows is not used.
    std::optional<double> reported;
    DockedBox want;
  };
  // The row heights fit half of what the room's height leaves after 22 + 8, kept within 14 to 22.
  // The last room is 66 high, so (66 - 30) / 2 = 18; the first is 200 high and stops at 22; the
  // third is only 10 high and stops at 14, even though its rows then reach past the room.
  const std::vector<DockCase> cases = {
      // Rows clamp to 22, the box to 270, placed under two usual rows until reported.
      {{10, 410, 100, 300}, std::nullopt, {210, 100 + 22 + 44 + 8 + 6, 270, 22}},
      {{10, 410, 100, 300}, 180.0, {210, 186, 270, 22}},
      // A short room: rows of 14; a narrow room: the box as wide as the room.
      {{0, 200, 50, 60}, std::nullopt, {100, 50 + 22 + 28 + 8 + 6, 200, 14}},
      {{0, 200, 0, 66}, std::nullopt, {100, 22 + 36 + 8 + 6, 200, 18}},
  };
  for (const DockCase& c : cases) EXPECT_EQ(BoxUnderStandings(c.room, c.reported), c.want);
}

TEST(MoneyMatchStanding, FramesFillTheirDefaultsBySizeAndShape) {
  struct FrameCase {
    StandingSize size;
    bool portrait;
    StandingFrame want;
  };
  // The frame reads x, y, width, height, zoom. The default x is the middle of the 800-wide screen,
  // and being upright changes only the strip, whose zoom becomes 1.0.
  const std::vector<FrameCase> cases = {
      {StandingSize::Box, false, {400, 60, 292, 46, 0.8}},
      {StandingSize::Small, false, {400, 60, 140, 42, 0.8}},
      {StandingSize::Strip, false, {400, 60, 292, 42, 0.8}},
      {StandingSize::Strip, true, {400, 60, 292, 42, 1.0}},
      {StandingSize::Box, true, {400, 60, 292, 46, 0.8}},
  };
  for (const FrameCase& c : cases) {
    MoneyMatchStandingArgs args;
    args.size = c.size;
    EXPECT_EQ(FrameOf(args, 800, c.portrait), c.want);
  }
  // Values that are given win one by one over the defaults: y is left out here and stays 60 while
  // everything around it changes.
  MoneyMatchStandingArgs given;
  given.x = 10;
  given.w = 420;
  given.h = 60;
  given.zoom = 1;
  EXPECT_EQ(FrameOf(given, 800, true), (StandingFrame{10, 60, 420, 60, 1}));
}

TEST(MoneyMatchStanding, RowsForEachSize) {
  struct RowsCase {
    StandingSize size;
    bool portrait, zoom_given;
    double w, h;
    StandingRows want;
  };
  // The last number is the width the texts may take. For the box and the small standing it is the
  // width less 16 (292 gives 276, 420 gives 404, 140 gives 124); for the strip it is half the
  // width less 24, so 600 gives 276.
  const std::vector<RowsCase> cases = {
      {StandingSize::Strip, false, false, 600, 42, {-10, -10, 12, 130, 276}},
      {StandingSize::Strip, true, false, 600, 42, {-1, -1, 12, 130, 276}},
      {StandingSize::Box, false, false, 292, 46, {-11, 8, 12, 128, 276}},
      {StandingSize::Box, true, true, 420, 60, {-13, 12, 12, 192, 404}},
      {StandingSize::Small, false, false, 140, 42, {-9, 9, 10, 56, 124}},
  };
  for (const RowsCase& c : cases)
    EXPECT_EQ(RowsOf(c.size, c.portrait, c.zoom_given, c.w, c.h), c.want);
}

TEST(MoneyMatchStanding, NarrowByWidth) {
  struct NarrowCase {
    StandingSize size;
    double w, zoom;
    bool narrow;
  };
  // The strip's limit goes by its unzoomed width: 440 at 0.8 and 550 at 1.0 are both 550 units,
  // and anything less is narrow. The small standing isn't narrow even at 116, the least width
  // SmallWidth gives.
  const std::vector<NarrowCase> cases = {
      {StandingSize::Strip, 439, 0.8, true},  {StandingSize::Strip, 440, 0.8, false},
      {StandingSize::Strip, 549, 1.0, true},  {StandingSize::Strip, 550, 1.0, false},
      {StandingSize::Box, 229, 0.8, true},    {StandingSize::Box, 230, 0.8, false},
      {StandingSize::Small, 116, 0.8, false},
  };
  for (const NarrowCase& c : cases) EXPECT_EQ(Narrow(c.size, c.w, c.zoom), c.narrow) << c.w;
}

TEST(MoneyMatchStanding, CaptionForms) {
  struct CaptionCase {
    CaptionFacts facts;
    CaptionForm want;
  };
  CaptionFacts box;
  box.w = 292;
  box.songs = 3;
  // The facts are taken by value, so each case changes its own copy of the three-song box and no
  // change carries over to the next case.
  auto with = [](CaptionFacts f, auto change) {
    change(f);
    return f;
  };
  // The order of the rules shows where two facts meet. A single song leaves only the stake, but a
  // match that is over gets its heading even then; a played song changes the heading only once no
  // plays are still on their way.
  const std::vector<CaptionCase> cases = {
      {with(box, [](CaptionFacts& f) { f.size = StandingSize::Small; }), CaptionForm::Stake},
      {with(box, [](CaptionFacts& f) { f.stake_only = true; }), CaptionForm::Stake},
      {with(box, [](CaptionFacts& f) { f.narrow = true; }), CaptionForm::Stake},
      {with(box, [](CaptionFacts& f) { f.songs = 1; }), CaptionForm::Stake},
      {with(box,
            [](CaptionFacts& f) {
              f.songs = 1;
              f.over = true;
            }),
       CaptionForm::HeadOver},
      {box, CaptionForm::HeadSong},
      {with(box, [](CaptionFacts& f) { f.played = true; }), CaptionForm::HeadPlayed},
      {with(box,
            [](CaptionFacts& f) {
              f.played = true;
              f.plays_on_their_way = true;
            }),
       CaptionForm::HeadSong},
      {with(box,
            [](CaptionFacts& f) {
              f.size = StandingSize::Strip;
              f.w = 600;
              f.strip_caption_width = 400;  // 400 × 0.8 × 0.8 = 256 ≤ 276
            }),
       CaptionForm::StripCaption},
      {with(box,
            [](CaptionFacts& f) {
              f.size = StandingSize::Strip;
              f.w = 600;
              f.strip_caption_width = 440;  // 281.6 > 276
            }),
       CaptionForm::Stake},
  };
  // The cases have no names, so a failure prints the index, counted from 0.
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(CaptionOf(cases[i].facts), cases[i].want) << i;
}

TEST(MoneyMatchStanding, BareTotalsAndTheBoxLinesBand) {
  // The small standing's totals are bare even at width 0, and the strip's depend on the flag after
  // the size: without it, even 1000 is not enough. For the others the limit lies between 162 and
  // 163 at zoom 0.8, that is between 129.6 and 130.4 units as drawn.
  EXPECT_TRUE(TotalsBare(StandingSize::Small, false, 0, 0.8, 100));
  EXPECT_FALSE(TotalsBare(StandingSize::Strip, false, 1000, 0.8, 100));
  EXPECT_TRUE(TotalsBare(StandingSize::Strip, true, 163, 0.8, 100));
  EXPECT_FALSE(TotalsBare(StandingSize::Box, false, 162, 0.8, 100));
  EXPECT_TRUE(TotalsBare(StandingSize::Box, false, 163, 0.8, 100));

  struct BandCase {
    int lines;
    bool above, fixed;
    BoxBand want;
  };
  const std::vector<BandCase> cases = {
      {0, false, false, {19, 23 + 9.5, 0}}, {1, false, false, {19, 23 + 9.5, 0}},
      {2, false, false, {32, 23 + 16, 13}},  // a forfeit's two lines move the box up
      {2, false, true, {32, 23 + 16, 0}},   {2, true, false, {32, -(23 + 16), 0}},
  };
  for (const BandCase& c : cases)
    EXPECT_EQ(BandOf(c.lines, 13, 46, c.above, c.fixed), c.want) << c.lines;
}

TEST(MoneyMatchStanding, StripRowsForEachLayoutAndShape) {
  struct RowCase {
    const char* what;
    StripRowFacts facts;
    StripRows want;
  };
  // The wide font's lines 20 apart unzoomed; a wheel row 30 high.
  const auto landscape = [](double h, bool two, bool spaced) {
    // The facts are filled by position: upright, height, wheel row, two lines, spaced, zoom, line
    // distance. The two flags side by side are easily swapped without the compiler noticing.
    return StripRowFacts{false, h, 30, two, spaced, 0.8, 20};
  };
  const auto upright = [](bool two, bool spaced) {
    return StripRowFacts{true, 61, 30, two, spaced, 1.0, 20};
  };
  // A landscape strip that grows by a row has its middle 15 lower and takes the rows of a strip 60
  // high moved by that much: -19 becomes -4 and 11 becomes 26. Spacing the lines moves the text's
  // centre up by half the added space, 4 × 0.8 / 2 = 1.6, so 26 becomes 24.4. Upright, the caption
  // stays at -10.5 and only the line moves down.
  const std::vector<RowCase> cases = {
      {"landscape, one line", landscape(42, false, false), {42, 0, -10, 10, 0}},
      // A short strip grows downwards by a row; its rows keep to the panel's middle.
      {"landscape, short, two lines", landscape(42, true, false), {72, 15, -4, 26, 0}},
      // Together: the reason 19 over the line, (19 - 16) / 0.8 = 3.75 made 4 units; the lower
      // line stays where it was.
      {"landscape, short, spaced", landscape(42, true, true), {72, 15, -4, 24.4, 4}},
      {"landscape, three rows tall, two lines", landscape(60, true, false), {60, 0, -19, 11, 0}},
      {"landscape, three rows tall, spaced", landscape(60, true, true), {60, 0, -19, 9.4, 4}},
      {"upright, one line", upright(false, false), {61, 0, -10.5, 23.5, 0}},
      {"upright, two lines 24 apart", upright(true, false), {91, 15, -10.5, 39.5, 4}},
      {"upright, together: never spaced", upright(true, true), {91, 15, -10.5, 39.5, 4}},
  };
  for (const RowCase& c : cases) {
    const StripRows r = StripRowsOf(c.facts);
    EXPECT_DOUBLE_EQ(r.height, c.want.height) << c.what;
    EXPECT_DOUBLE_EQ(r.panel_y, c.want.panel_y) << c.what;
    EXPECT_DOUBLE_EQ(r.caption_y, c.want.caption_y) << c.what;
    // These two come out of sums with the zoom of 0.8, which a double can't hold exactly, so they
    // are compared within a tolerance.
    EXPECT_NEAR(r.line_y, c.want.line_y, 1e-9) << c.what;
    EXPECT_NEAR(r.spacing, c.want.spacing, 1e-9) << c.what;
  }
}

TEST(MoneyMatchStanding, StripNewsTakesTurnsOfSixSecondsInTheirOrder) {
  const std::vector<StripNewsItem> items = {{"anna", 1, "ANNA: LATE"}, {"bo", 2, "BO: RATE"}};
  // What was said and whose turn began when are kept across all the steps below, so the steps work
  // only in this order, with time going forward.
  StripSaid said;
  StripTurns turns;
  struct Step {
    const char* what;
    double now;
    long strip;
    std::string words;
    bool words_break;
    // The index of the reason that stands in the line's place, or nothing when the line itself is
    // shown.
    std::optional<std::size_t> alone;
  };
  // The strip fades in until 10: the first reason's seconds begin then, the second's 6 s later.
  const std::vector<Step> steps = {
      {"before the fade-in ends", 9, 1, "ANNA PICKS", false, 0},
      {"the first's last moment", 15.9, 1, "ANNA PICKS", false, 0},
      {"the second's turn", 16, 1, "ANNA PICKS", false, 1},
      {"the second's last moment", 21.9, 1, "ANNA PICKS", false, 1},
      {"both said: the line", 22, 1, "ANNA PICKS", false, std::nullopt},
      {"said on a later screen too", 30, 2, "ANNA PICKS", false, std::nullopt},
  };
  for (const Step& s : steps) {
    const StripNewsMoment at{s.now, 10, s.strip, s.words, s.words_break};
    // Turns are begun before asking which reason stands alone, at the same moment, as the second
    // call reads the turns the first one records.
    BeginNewsTurns(items, said, turns, at);
    EXPECT_EQ(NewsStandingAlone(items, said, turns, at), s.alone) << s.what;
  }
  // The first step came at 9, yet the turn counts from the end of the fade-in, so no part of the 6
  // s is lost while the strip is still appearing.
  EXPECT_DOUBLE_EQ(turns.at("anna").since, 10);
  EXPECT_DOUBLE_EQ(turns.at("bo").since, 16);

  // Newer news of a player is said again, from now.
  const std::vector<StripNewsItem> again = {{"anna", 3, "ANNA: FAILED"}};
  // The fade-in ended long ago, at 10, so this turn counts from now. The item's number is 3 where
  // the one already said was 1, which makes it news again for the same player.
  const StripNewsMoment later{40, 10, 2, "ANNA PICKS", false};
  BeginNewsTurns(again, said, turns, later);
  EXPECT_EQ(NewsStandingAlone(again, said, turns, later), std::optional<std::size_t>(0));
  EXPECT_DOUBLE_EQ(turns.at("anna").since, 40);

  // Its time is over at once when the line's words change, when another strip began it (song
  // selection opened again), or when the line came on two lines.
  const std::vector<StripNewsMoment> over = {
      {41, 10, 2, "ANNA PICKED", false},
      {41, 10, 3, "ANNA PICKS", false},
      {41, 10, 2, "ANNA PICKS", true},
  };
  // At 41 only one of the turn's 6 s has gone, so it is the one changed fact in each moment that
  // ends it. Each round starts with nothing said and its own copy of the turns, which shows that
  // NewsStandingAlone itself marks the reason as said.
  for (const StripNewsMoment& at : over) {
    StripSaid fresh;
    StripTurns begun = turns;
    EXPECT_EQ(NewsStandingAlone(again, fresh, begun, at), std::nullopt) << at.words << at.strip;
    EXPECT_TRUE(Said(again[0], fresh));
  }
}

// ---- The forfeit question ----

ForfeitQuestion OpenedFor(PlayerNumber pn) {
  ForfeitQuestion q;
  // The question opens at 10.0, and the times in the tests below count from there. EXPECT is used
  // because ASSERT can't stand in a function that returns a value.
  EXPECT_TRUE(q.Ask(pn, P1, true, 10.0));
  return q;
}

TEST(MoneyMatchForfeitQuestion, OpensOnceForTheGivenSideElseTheMaster) {
  ForfeitQuestion q;
  EXPECT_FALSE(q.Ask(P2, P1, false, 1.0)) << "no current match";
  EXPECT_TRUE(q.Ask(std::nullopt, P1, true, 1.0));
  EXPECT_EQ(q.asking, P1);
  EXPECT_FALSE(q.Ask(P2, P1, true, 2.0)) << "already open";
  EXPECT_EQ(q.asking, P1);
  // The refused second Ask left the opening time alone too; otherwise asking again would restart
  // the 0.3 s in which answers are ignored.
  EXPECT_EQ(q.opened, 1.0);
  q.Close();
  q.busy = true;
  EXPECT_FALSE(q.Ask(P2, P1, true, 3.0)) << "a forfeit on its way";
}

TEST(MoneyMatchForfeitQuestion, OnlyTheAskingPlayersPressesAnswer) {
  struct PressCase {
    PlayerNumber who;
    QuestionKey key;
    double at;
    QuestionStep want;
    QuestionButton focus;
  };
  // Every case gets a fresh question with the focus on keeping playing, so a hasty Start can't
  // forfeit. The wait ends at 0.3 s itself: 10.2 is ignored and 10.3 answers. With two buttons,
  // Left and Right both go to the other one.
  const std::vector<PressCase> cases = {
      {P2, QuestionKey::Start, 11, QuestionStep::Nothing, QuestionButton::KeepPlaying},
      {P2, QuestionKey::Back, 11, QuestionStep::Nothing, QuestionButton::KeepPlaying},
      {P2, QuestionKey::Right, 11, QuestionStep::Nothing, QuestionButton::KeepPlaying},
      {P1, QuestionKey::Start, 10.2, QuestionStep::Nothing, QuestionButton::KeepPlaying},
      {P1, QuestionKey::Start, 10.3, QuestionStep::KeepPlaying, QuestionButton::KeepPlaying},
      {P1, QuestionKey::Back, 11, QuestionStep::KeepPlaying, QuestionButton::KeepPlaying},
      {P1, QuestionKey::Right, 11, QuestionStep::Moved, QuestionButton::Forfeit},
      {P1, QuestionKey::Left, 11, QuestionStep::Moved, QuestionButton::Forfeit},
      {P1, QuestionKey::Other, 11, QuestionStep::Nothing, QuestionButton::KeepPlaying},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ForfeitQuestion q = OpenedFor(P1);
    EXPECT_EQ(q.Press(cases[i].who, cases[i].key, cases[i].at), cases[i].want) << i;
    EXPECT_EQ(q.focus, cases[i].focus) << i;
  }
  // One question runs through all of these presses: the focus P2 moved to Forfeit must survive
  // P1's ignored Start for P2's own Start to forfeit.
  ForfeitQuestion q = OpenedFor(P2);
  EXPECT_EQ(q.Press(P2, QuestionKey::Right, 11), QuestionStep::Moved);
  EXPECT_EQ(q.Press(P1, QuestionKey::Start, 11), QuestionStep::Nothing);
  EXPECT_EQ(q.Press(P2, QuestionKey::Start, 11), QuestionStep::Forfeit);
  // The flag is set by hand here, in the place of whoever sends the forfeit; while it is set, even
  // the asking player's Back does nothing.
  q.busy = true;
  EXPECT_EQ(q.Press(P2, QuestionKey::Back, 12), QuestionStep::Nothing) << "on its way";
  q.busy = false;  // refused: the question stays; Back keeps playing
  EXPECT_EQ(q.Press(P2, QuestionKey::Back, 12), QuestionStep::KeepPlaying);
}

TEST(MoneyMatchForfeitQuestion, TapsPressTheButtonTheyHitOnlyForTheAskingSide) {
  struct TapCase {
    std::optional<QuestionButton> hit;
    double x;
    bool side_by_side;
    double at;
    QuestionStep want;
  };
  const std::vector<TapCase> cases = {
      {QuestionButton::Forfeit, 100, true, 11, QuestionStep::Forfeit},
      {QuestionButton::KeepPlaying, 100, true, 11, QuestionStep::KeepPlaying},
      {QuestionButton::Forfeit, 700, true, 11, QuestionStep::Nothing},   // the other side's
      {QuestionButton::Forfeit, 700, false, 11, QuestionStep::Forfeit},  // one player: anyone
      {QuestionButton::Forfeit, 100, true, 10.1, QuestionStep::Nothing},
      {std::nullopt, 100, true, 11, QuestionStep::Nothing},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ForfeitQuestion q = OpenedFor(P1);
    // On a screen 800 wide, 100 lies in the left half, P1's, and 700 in the right half. The side
    // counts only with two players side by side, so the same tap at 700 answers when there is one.
    const auto by = TapSide(cases[i].x, 800, cases[i].side_by_side);
    EXPECT_EQ(q.Tap(cases[i].hit, by, cases[i].at), cases[i].want) << i;
  }
}

}  // namespace
}  // namespace qlv::moneymatch
