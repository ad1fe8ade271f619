// The sync overlay's column (its form, where it stands, its readings) and side cards, and the
// column on a phone's gameplay screen: a finger's holds, the keys' names, the pause.
#include "gameplay/sync_overlay_layer.hpp"

#include <gtest/gtest.h>

#include "gameplay/sync_cards.hpp"
#include "host/screens/gameplay_screen.hpp"
#include "scene/all.hpp"
#include "tests/gameplay/gameplay_fixture.hpp"

namespace qlv {
namespace {

constexpr double kFrame = 1.0 / 60;

Hud::FieldView Field(double x, double width, bool reverse = false) {
  Hud::FieldView f;
  f.enabled = f.human = true;
  f.x = x;
  f.width = width;
  f.reverse = reverse;
  return f;
}

SyncRoom Room(double W, double H, std::optional<Hud::FieldView> p1,
              std::optional<Hud::FieldView> p2 = std::nullopt, double fingertip = 0) {
  SyncRoom room;
  room.view.W = W;
  room.view.H = H;
  room.view.portrait = H > W;
  room.view.fingertip = fingertip;
  room.view.touch_first = fingertip > 0;
  if (p1) room.view.fields[0] = *p1;
  if (p2) room.view.fields[1] = *p2;
  return room;
}

SyncReport Report(const char* autosync, bool by_hand, double ms = 0, double was = 0) {
  SyncReport r;
  r.Autosync = autosync;
  r.ByHand = by_hand;
  r.GlobalOffsetMs = ms;
  r.GlobalOffsetWasMs = was;
  r.SampleCount = 24;
  return r;
}

TEST(SyncColumn, FormWantedAndReadings) {
  EXPECT_EQ(SyncFormOf(true, Report("Off", true)), (SyncForm{true, true, false, false}));
  EXPECT_EQ(SyncFormOf(true, Report("Machine", false)), (SyncForm{true, false, false, true}));
  EXPECT_EQ(SyncFormOf(false, Report("Song", true)), (SyncForm{false, false, true, true}));
  struct Wanted {
    std::optional<SyncReport> report;
    bool wanted;
  };
  const Wanted wanted[] = {{std::nullopt, false},
                           {Report("Off", true), false},
                           {Report("Off", true, 20, 0), true},
                           {Report("Off", true, 20, 20), false},
                           {Report("Tempo", true), true}};
  for (const Wanted& w : wanted) EXPECT_EQ(SyncWanted(w.report), w.wanted);
  EXPECT_EQ(SyncNumberText(12), "+12");
  EXPECT_EQ(SyncNumberText(0), "0");
  EXPECT_EQ(SyncNumberText(-0.2), "0");
  EXPECT_EQ(SyncNumberText(-8), "-8");
  SyncReport r = Report("Machine", true);
  struct Share {
    int samples, count;
    double share;
  };
  for (const Share& s : {Share{0, 0, 0}, Share{3, 0, 1}, Share{6, 24, 0.25}, Share{30, 24, 1}}) {
    r.Samples = s.samples;
    r.SampleCount = s.count;
    EXPECT_DOUBLE_EQ(SyncCountShare(r), s.share) << s.samples << "/" << s.count;
  }
}

TEST(SyncColumn, WhereItStands) {
  const SyncForm keys = SyncFormOf(false, Report("Machine", true));
  const SyncForm touch = SyncFormOf(true, Report("Machine", true));
  // One player on side 1 with a wide stretch to the right: a column in it, from under the
  // plates.
  {
    const SyncRoom room = Room(854, 480, Field(213.5, 256));
    const SyncPlacement p = PlaceSyncColumn(room, keys);
    EXPECT_EQ(p.place, SyncPlace::Column);
    EXPECT_DOUBLE_EQ(p.x, (355.5 + 854) / 2);
    EXPECT_DOUBLE_EQ(p.w, 150);
    EXPECT_DOUBLE_EQ(p.y - p.h / 2, 66);
    EXPECT_FALSE(p.stacked);
  }
  // No stretch of 126 or more where a column fits: the corner strip at the top line's right end.
  {
    const SyncRoom room = Room(854, 480, Field(400, 700));
    const SyncPlacement p = PlaceSyncColumn(room, keys);
    EXPECT_EQ(p.place, SyncPlace::Corner);
    EXPECT_DOUBLE_EQ(p.w, 84 + 6 + 150 + 12);
    EXPECT_DOUBLE_EQ(p.x + p.w / 2, 854 - 8);
    EXPECT_DOUBLE_EQ(p.y, 2 + 24);
  }
  // Player 2 alone on a touch screen: the strip at the top line's left end begins past the
  // HUD's Back square (8 to 60) and past the engine's own touch Back without it.
  for (const bool hud_back : {true, false}) {
    Hud::FieldView wide = Field(454, 700);
    SyncRoom room = Room(854, 480, std::nullopt, wide, 40);
    room.view.touch_back_button = hud_back;
    room.view.back_button_right = 56;
    const SyncPlacement p = PlaceSyncColumn(room, touch);
    EXPECT_EQ(p.place, SyncPlace::Corner);
    EXPECT_DOUBLE_EQ(p.x - p.w / 2, hud_back ? 8 + 52 + 6 : 56 + 6) << hud_back;
  }
  // Two players leaving no room, the master player in reverse: the solid strip under the plates.
  {
    const SyncRoom room = Room(854, 480, Field(213, 400, true), Field(640, 400));
    const SyncPlacement p = PlaceSyncColumn(room, touch);
    EXPECT_EQ(p.place, SyncPlace::LanesEnd);
    EXPECT_TRUE(p.solid);
    EXPECT_DOUBLE_EQ(p.y - p.h / 2, 52 + 6);
  }
  // Not in reverse, over the on-screen pad: the strip's foot 6 above the pad.
  {
    SyncRoom room = Room(854, 480, Field(213, 400), Field(640, 400));
    room.pad = PadArea{100, 380, 750};
    const SyncPlacement p = PlaceSyncColumn(room, touch);
    EXPECT_DOUBLE_EQ(p.y + p.h / 2, 374);
  }
  // A narrow stretch takes a stacked column of keys; a tally above the middle pushes it down.
  {
    SyncRoom room = Room(854, 480, Field(400, 700));
    room.view.portrait = true;  // no corner strip
    room.tallies[0] = Hud::TallyPlace{.x = 809, .top = 70, .w = 60, .h = 100};
    const std::optional<SyncPlacement> p = ColumnIn(room, keys, {764, 854});
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->stacked);
    EXPECT_DOUBLE_EQ(p->w, 82);
    EXPECT_DOUBLE_EQ(p->y - p->h / 2, 180);
  }
  // A touch-first device whose report does not say ByHand: the number alone (and the count).
  {
    const SyncRoom room = Room(640, 1138, Field(320, 256), std::nullopt, 60);
    const SyncForm form = SyncFormOf(true, Report("Machine", false));
    const std::optional<SyncPlacement> p = ColumnIn(room, form, {462, 640});
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->earlier.h, 0);
    EXPECT_DOUBLE_EQ(p->h, 8 + 6 + 46 + 6 + 6 + 30 + 6);
  }
  // Fingers need a column at least a fingertip and 12 across.
  EXPECT_FALSE(ColumnIn(Room(854, 480, Field(400, 700), std::nullopt, 71), touch, {764, 854}));
  EXPECT_TRUE(ColumnIn(Room(854, 480, Field(400, 700), std::nullopt, 70), touch, {764, 854}));
}

TEST(SyncCards, WhereTheyStand) {
  // A free stretch of 119: the cards centred across the screen's middle, at the foot.
  {
    const SyncRoom room = Room(854, 480, Field(427, 556));
    const Hud::Span free = Hud::FreeArea(room.view);
    ASSERT_DOUBLE_EQ(free.x1 - free.x0, 119);
    const SyncCardsScale s = SyncCardsScaleOf(room, false);
    EXPECT_TRUE(s.tight);
    const SyncCardsPlacement p = PlaceSyncCards(room, s, false, std::nullopt, 200, 40, 240, 90);
    EXPECT_DOUBLE_EQ(p.notices.left, 427 - 100);
    EXPECT_DOUBLE_EQ(p.help.left, 427 - 120);
    EXPECT_DOUBLE_EQ(p.help.top + 90, 480 - 6);
    EXPECT_DOUBLE_EQ(p.notices.top + 40 + 6, p.help.top);
  }
  // A wide stretch right of the notes: both at its right end, Notices first from under the
  // plates, Help under it; empty Notices: Help takes the first spot.
  {
    const SyncRoom room = Room(854, 480, Field(213.5, 256));
    const SyncCardsScale s = SyncCardsScaleOf(room, false);
    EXPECT_FALSE(s.tight);
    EXPECT_EQ(s.away, 1);
    const SyncCardsPlacement p = PlaceSyncCards(room, s, false, std::nullopt, 200, 40, 240, 90);
    EXPECT_DOUBLE_EQ(p.help.left + 240, 854 - 8);
    EXPECT_DOUBLE_EQ(p.notices.top, 58);
    EXPECT_DOUBLE_EQ(p.help.top, 58 + 40 + 6);
    const SyncCardsPlacement none = PlaceSyncCards(room, s, false, std::nullopt, 0, 0, 240, 90);
    EXPECT_FALSE(none.notices.shown);
    EXPECT_DOUBLE_EQ(none.help.top, 58);
    // The column in the band: the cards go under it.
    const Hud::Square column{780, 150, 100, 180};
    const SyncCardsPlacement under = PlaceSyncCards(room, s, false, column, 200, 40, 240, 90);
    EXPECT_DOUBLE_EQ(under.notices.top, 60 + 180 + 6);
  }
  // Two players with the versus column between them and the strip across the lanes' end: a Help
  // card with no spot between them stands over the strip, never on it.
  {
    SyncRoom room = Room(854, 480, Field(213.5, 256), Field(640.5, 256));
    room.versus = Hud::Span{100, 246};
    const SyncCardsScale s = SyncCardsScaleOf(room, false);
    ASSERT_FALSE(s.tight);
    const Hud::Square strip{427, 440, 260, 60};
    const SyncCardsPlacement p = PlaceSyncCards(room, s, false, strip, 0, 0, 110, 156);
    EXPECT_DOUBLE_EQ(p.help.top + 156, 410 - 6);
  }
  // Step Statistics: Help at the screen's foot whatever else is there.
  {
    const SyncRoom room = Room(854, 480, Field(213.5, 256));
    const SyncCardsScale s = SyncCardsScaleOf(room, true);
    const SyncCardsPlacement p = PlaceSyncCards(room, s, true, std::nullopt, 200, 40, 240, 90);
    EXPECT_DOUBLE_EQ(p.help.top, 480 - 6 - 90);
  }
}

struct SyncOnAPhone : tests::OnSongSelection {
  void SetUp() override {
    host.display.set_platform("iOS 17");
    tests::OnSongSelection::SetUp();
  }
  void Play(AutosyncType autosync) {
    SongOptions o = host.game.song_options(ModsLevel::Song);
    o.autosync = autosync;
    host.game.set_song_options(ModsLevel::Song, o);
    host.game.set_song_options(ModsLevel::Current, o);
    host.screens.set_new_screen("ScreenGameplay");
    host.loop.run_for(3);
  }
  scene::Actor& Layer() { return *host.sync.layer(); }
  scene::Actor& Part(const char* path) {
    scene::Actor* a = scene::FindPath(&Layer(), path);
    EXPECT_NE(a, nullptr) << path;
    return *a;
  }
  double Offset() { return host.prefs.get("GlobalOffsetSeconds").as_number(); }
};

TEST_F(SyncOnAPhone, AutosyncBringsTheColumnAndAFingerHoldsTheOffset) {
  Play(AutosyncType::Off);
  EXPECT_FALSE(Part("SyncColumn").state().visible);
  Play(AutosyncType::Machine);
  ASSERT_TRUE(Part("SyncColumn").state().visible);
  const std::optional<Hud::Square> column = sys.part<SyncColumnState>().column;
  ASSERT_TRUE(column);
  // The column keeps clear of the notes.
  const double fx = Hud::FieldX(sys, PlayerNumber::P1), fw = Hud::FieldWidth(sys, PlayerNumber::P1);
  EXPECT_TRUE(column->x - column->w / 2 >= fx + fw / 2 || column->x + column->w / 2 <= fx - fw / 2);
  EXPECT_EQ(static_cast<scene::Text&>(Part("SyncColumn/Number/Digits")).text(), "0");
  // A finger on the Earlier button moves the offset at once, and lets go as it lifts.
  const scene::Actor& earlier = Part("SyncColumn/Earlier");
  const double x = column->x + earlier.state().x, y = column->y + earlier.state().y;
  host.input.drag(x, y, x, y, 0.2);
  host.loop.run_for(kFrame * 2);
  EXPECT_NEAR(Offset(), 0.02, 1e-9);
  host.loop.run_for(0.3);
  EXPECT_NEAR(Offset(), 0.02, 1e-9);
  EXPECT_EQ(static_cast<scene::Text&>(Part("SyncColumn/Number/Digits")).text(), "+20");
  // Paused: the column hides and a held finger is let go.
  host.input.drag(x, y, x, y, 2);
  host.loop.run_for(kFrame * 2);
  const double held = Offset();
  PlayingScreen* playing = static_cast<const ScreenManager&>(host.screens).top<PlayingScreen>();
  ASSERT_NE(playing, nullptr);
  playing->PauseGame(true);
  host.loop.run_for(kFrame * 2);
  EXPECT_FALSE(Part("SyncColumn").state().visible);
  EXPECT_FALSE(sys.part<SyncColumnState>().column);
  host.loop.run_for(1);
  EXPECT_DOUBLE_EQ(Offset(), held);
  EXPECT_FALSE(Part("Help").state().visible);
}

}  // namespace
}  // namespace qlv
