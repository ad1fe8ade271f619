#include "gameplay/hud.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tests/player_numbers.hpp"

namespace qlv::Hud {
namespace {

// One player in portrait: W 640, a 256-unit field in the middle.
HudView PortraitOne() {
  HudView v;
  v.W = 640;
  v.H = 1138;
  v.portrait = true;
  v.human_players = 1;
  FieldView& f = v.fields[0];
  f.enabled = f.human = true;
  f.x = 320;
  f.width = 256;
  f.field_y = 230;
  f.receptor_line = 230 - 125;
  return v;
}

TEST(Hud, PlatesBackSquareAndSpots) {
  HudView v = PortraitOne();
  EXPECT_EQ(PlateHeight(v), 64);
  v.portrait = false;
  EXPECT_EQ(PlateHeight(v), 52);
  EXPECT_FALSE(BackButton(v));
  v.touch_first = v.touch_back_button = true;
  EXPECT_EQ(BackButton(v), (Square{8, 0, 52, 52}));
  EXPECT_TRUE(Pauses(v));
  v.human_players = 2;
  EXPECT_FALSE(Pauses(v));
  v.embed_playing = true;
  EXPECT_FALSE(BackButton(v));
  // The top line begins past the Back square, else past the engine's touch Back in landscape.
  struct Start {
    bool back, portrait;
    double engine_back, start;
  };
  for (const Start& c : {Start{true, false, 56, 66}, Start{false, false, 56, 62},
                         Start{false, false, 0, 8}, Start{false, true, 56, 8}}) {
    HudView s = PortraitOne();
    s.portrait = c.portrait;
    s.touch_first = s.touch_back_button = c.back;
    s.back_button_right = c.engine_back;
    EXPECT_DOUBLE_EQ(TopLineStart(s), c.start) << c.back << c.portrait << c.engine_back;
  }
  EXPECT_EQ(JudgmentSpot(true), (Spot{0, 30, 1}));
  EXPECT_EQ(ComboSpot(true), (Spot{0, -30, 1}));
  EXPECT_EQ(ComboSpot(false).y, 30);
}

TEST(Hud, MiniShrinksTheField) {
  EXPECT_DOUBLE_EQ(MiniFactor("35%"), 0.825);
  EXPECT_DOUBLE_EQ(MiniFactor("150%"), 0.25);
  EXPECT_DOUBLE_EQ(MiniFactor("0%"), 1);
  EXPECT_DOUBLE_EQ(MiniFactor("lots"), 1);
}

TEST(Hud, OnePlayerInPortraitTakesTheLeftGapForTheCard) {
  const HudView v = PortraitOne();
  EXPECT_EQ(FreeArea(v), (Span{8, 170}));
  const CardPlace card = Card(v);
  EXPECT_EQ(card.layout, "tall");
  EXPECT_EQ(card.w, 162);
  EXPECT_EQ(card.jacket, 96);
  EXPECT_EQ(card.h, 234);
  EXPECT_EQ(card.cx, 89);
  EXPECT_EQ(card.top, 76);
  const std::optional<TallyPlace> tally = Tally(v, P1);
  ASSERT_TRUE(tally);
  EXPECT_FALSE(tally->wide);
  EXPECT_EQ(tally->w, 170);
  EXPECT_EQ(tally->x, 543);

  HudView phone = v;
  phone.fingertip = 50;
  EXPECT_EQ(Card(phone).layout, "slim");
  EXPECT_FALSE(Tally(phone, P1));
}

TEST(Hud, CardLayoutsByRoom) {
  struct Case {
    double room;
    const char* layout;
  };
  for (const Case& c : std::vector<Case>{
           {300, "wide"}, {299.9, "tall"}, {110, "tall"}, {70, "slim"}, {69.9, "bar"}}) {
    HudView v;
    v.W = 854;
    v.H = 480;
    // One field covering all but a gap of the room at the left (8 units kept each side).
    FieldView& f = v.fields[0];
    f.enabled = f.human = true;
    f.width = 2000;
    f.x = c.room + 16 + 14 + 1000;
    EXPECT_EQ(Card(v).layout, std::string(c.layout)) << c.room;
    // At the foot of a landscape screen the card stays over the corner credits' line.
    if (std::string(c.layout) != "bar") {
      EXPECT_LE(Card(v).top + Card(v).h, v.H - 16 - 6) << c.room;
    }
  }
}

// Two players on two sides of an 854-wide screen, their fields 256 wide at these places.
HudView TwoSides(double x1, double x2) {
  HudView v;
  v.W = 854;
  v.shared_between = true;
  for (PlayerNumber pn : {P1, P2}) {
    FieldView& f = v.fields[static_cast<std::size_t>(pn)];
    f.enabled = f.human = true;
    f.width = 256;
  }
  v.fields[0].x = x1;
  v.fields[1].x = x2;
  return v;
}

TEST(Hud, TwoPlayersShareTheRoomBetween) {
  const HudView v = TwoSides(300, 300 + 256 + 100);  // 100 between the fields
  const std::optional<BesidePlace> b = Beside(v, P1);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->side, -1);  // 46 toward the middle is too little: the outer side
  EXPECT_DOUBLE_EQ(b->room, 300 - 128 - 8);
}

TEST(Hud, TallyWidthsAndTheMiddleSideFirst) {
  HudView v;
  v.W = 699;  // room toward the middle (right) 214: the wide tally
  v.H = 480;
  FieldView& f = v.fields[0];
  f.enabled = f.human = true;
  f.width = 256;
  f.x = 349;
  f.receptor_line = 240 - 125;
  ASSERT_TRUE(Tally(v, P1));
  EXPECT_TRUE(Tally(v, P1)->wide);
  EXPECT_EQ(Tally(v, P1)->h, 107);
  v.W = 698;  // 213
  ASSERT_TRUE(Tally(v, P1));
  EXPECT_FALSE(Tally(v, P1)->wide);
  EXPECT_EQ(Tally(v, P1)->h, 132);

  // Toward the middle 100 is enough for a judgment, so it is taken, and too narrow for a tally.
  const HudView two = TwoSides(200, 664);
  EXPECT_DOUBLE_EQ(Beside(two, P1)->room, 100);
  EXPECT_EQ(Beside(two, P1)->side, 1);
  EXPECT_FALSE(Tally(two, P1));
}

TEST(Hud, StandingsKeepClearOfTalliesAndTheCard) {
  const HudView v = PortraitOne();
  const StandingsRoom r = Standings(v);
  EXPECT_EQ(r.x0, 8);
  EXPECT_EQ(r.x1, 170);
  EXPECT_EQ(r.top, 76 + 234 + 10);  // under the card, which stands high
  EXPECT_EQ(r.bottom, 1138 - 10);
}

}  // namespace
}  // namespace qlv::Hud
