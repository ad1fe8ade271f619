// The classic HUD pieces: their places by the screen's width and the touch Back, the life meter
// the chooser loads, the BPM and rate texts, and the pieces built as the layers a configuration
// names.
#include "gameplay/classic_hud.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "scene/all.hpp"
#include "tests/gameplay/gameplay_fixture.hpp"

namespace qlv {
namespace {

TEST(ClassicHud, PlacesByTheScreenAndTheTouchBack) {
  struct Case {
    const char* what;
    double W;
    PlayerNumber pn;
    double back_reach;
    MeterSpan meter;
    MeterSpot difficulty;
  };
  const Case cases[] = {
      {"4:3, no touch Back", 640, PlayerNumber::P1, 0, {320 - 238 - 68, 136}, {320 - 292.5, 56}},
      {"16:9, player 2", 854, PlayerNumber::P2, 0, {427 + 288 - 68, 136}, {427 + 342.5, 56}},
      // On a 640-wide touch screen player 1's meter starts 6 right of the Back, and the
      // difficulty square drops below it.
      {"4:3 touch, player 1", 640, PlayerNumber::P1, 60, {66, 14 + 136 - 66}, {27.5, 79}},
      {"4:3 touch, player 2 untouched",
       640,
       PlayerNumber::P2,
       60,
       {320 + 238 - 68, 136},
       {320 + 292.5, 56}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StandardMeterSpan(c.W, c.pn, c.back_reach), c.meter) << c.what;
    EXPECT_EQ(DifficultyMeterSpot(c.W, c.pn, 0, c.back_reach), c.difficulty) << c.what;
  }
  // The note field's offset moves the square, its sign turned for player 1.
  EXPECT_EQ(DifficultyMeterSpot(854, PlayerNumber::P1, 10, 0).x, 427 - 342.5 - 10);
  EXPECT_EQ(DifficultyMeterSpot(854, PlayerNumber::P2, 10, 0).x, 427 + 342.5 + 10);
}

TEST(ClassicHud, TheLifeMeterChosen) {
  EXPECT_EQ(ChosenLifeMeter(true, "ITG", "Surround", std::nullopt), std::nullopt);
  EXPECT_EQ(ChosenLifeMeter(false, "Casual", "Surround", std::nullopt), std::nullopt);
  EXPECT_EQ(ChosenLifeMeter(false, "ITG", "Vertical", "Standard"), "Vertical");
  EXPECT_EQ(ChosenLifeMeter(false, "ITG", "", "Surround"), "Surround");
  EXPECT_EQ(ChosenLifeMeter(false, "ITG", "", std::nullopt), "Standard");
}

TEST(ClassicHud, BpmAndRate) {
  EXPECT_EQ(ShownBpm(2, 1.5), 180);     // 120 bpm at 1.5x
  EXPECT_EQ(ShownBpm(2.0125, 1), 121);  // 120.75, halves up
  EXPECT_EQ(ShownBpm(0.125, 1), 8);     // 7.5
  EXPECT_EQ(ShownBpm(0, 1), 0);
  EXPECT_EQ(RateLine(1.5, "x rate"), "1.50x rate");
  EXPECT_EQ(RateLine(1.0, "x rate"), "");
  EXPECT_EQ(RateLine(1.001, "x rate"), "");
}

struct ClassicOnGameplay : tests::OnSongSelection {
  void Play() {
    host.screens.set_new_screen("ScreenGameplay");
    host.loop.run_for(3);
  }
};

TEST_F(ClassicOnGameplay, ThePiecesAsLayers) {
  Play();
  // The product's gameplay screen loads none of them.
  EXPECT_FALSE(has("GameplayUnderlay/LifeMeterP1"));
  sys.player(PlayerNumber::P1).ActiveModifiers.LifeMeterType = "";
  std::unique_ptr<scene::Frame> chooser = ClassicHud::LifeMeter(sys, PlayerNumber::P1);
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->name(), "LifeMeterP1");  // the row's first value: the standard meter
  sys.player(PlayerNumber::P1).ActiveModifiers.HideLifebar = true;
  EXPECT_EQ(ClassicHud::LifeMeter(sys, PlayerNumber::P1), nullptr);
  sys.player(PlayerNumber::P1).ActiveModifiers.HideLifebar = false;
  // A full life turns the standard meter's fill white and its stripe opaque.
  std::unique_ptr<scene::Frame> meter = ClassicHud::StandardLifeMeter(sys, PlayerNumber::P1);
  ASSERT_NE(scene::FindPath(meter.get(), "Fill"), nullptr);
  ASSERT_NE(scene::FindPath(meter.get(), "Stripe"), nullptr);
  scene::Actor& fill = *scene::FindPath(meter.get(), "Fill");
  scene::Actor& stripe = *scene::FindPath(meter.get(), "Stripe");
  Value hot = Value::table(true);
  hot.as_table().set("PlayerNumber", "PlayerNumber_P1");
  hot.as_table().set("HealthState", "HealthState_Hot");
  meter->run_handler("HealthStateChanged", hot);
  EXPECT_EQ(fill.state().corners[0], (Color{1, 1, 1, 1}));
  EXPECT_EQ(stripe.state().corners[0].a, 1);
  hot.as_table().set("HealthState", "HealthState_Alive");
  meter->run_handler("HealthStateChanged", hot);
  EXPECT_EQ(stripe.state().corners[0].a, 0.2);
  // A surround meter at a quarter of the life covers the lower quarter of its side.
  std::unique_ptr<scene::Frame> surround = ClassicHud::SurroundLifeMeter(sys, PlayerNumber::P1);
  EXPECT_EQ(surround->name(), "LifeMeter_P1");
  Value life = Value::table(true);
  life.as_table().set("Player", "PlayerNumber_P1");
  life.as_table().set("Life", 0.25);
  surround->run_handler(GameplayMessages::LifeChanged, life);
  surround->update(0.5);
  ASSERT_GT(surround->child_count(), 0u);
  EXPECT_DOUBLE_EQ(surround->child_at(0)->state().crop_top, 0.75);
  // The score starts at 0.00 under the name the overlay shades by; the header spans the screen.
  std::unique_ptr<scene::Frame> score = ClassicHud::Score(sys, PlayerNumber::P1);
  ASSERT_NE(score, nullptr);
  ASSERT_NE(scene::FindPathAs<scene::Text>(score.get(), "P1Score"), nullptr);
  EXPECT_EQ(scene::FindPathAs<scene::Text>(score.get(), "P1Score")->text(), "0.00");
  std::unique_ptr<scene::Frame> header = ClassicHud::Header(sys);
  EXPECT_EQ(scene::FindPath(header.get(), "Header")->state().width, sys.svc.display.width());
  std::unique_ptr<scene::Frame> bar = ClassicHud::SongInfoBar(sys);
  ASSERT_NE(sys.svc.selection.current_song(), nullptr);
  ASSERT_NE(scene::FindPathAs<scene::Text>(bar.get(), "SongTitle"), nullptr);
  EXPECT_EQ(scene::FindPathAs<scene::Text>(bar.get(), "SongTitle")->text(),
            sys.svc.selection.current_song()->display_full_title());
  std::unique_ptr<scene::Frame> bpm = ClassicHud::BPMDisplay(sys);
  bpm->update(1.0 / 60);
  ASSERT_NE(scene::FindPathAs<scene::Text>(bpm.get(), "BPMDisplay"), nullptr);
  EXPECT_FALSE(scene::FindPathAs<scene::Text>(bpm.get(), "BPMDisplay")->text().empty());
}

TEST_F(ClassicOnGameplay, UsedWhereTheScreenConfigurationNamesThem) {
  host.theme.set_metric("ScreenSelectStyle", "DecorationsLayer",
                        std::string("Shared/Header,PerPlayer/DifficultyMeter"));
  host.screens.set_new_screen("ScreenSelectStyle");
  host.loop.run_for(0.1);
  // Anywhere on the screen, by name.
  const std::function<bool(const scene::Actor&, std::string_view)> holds =
      [&holds](const scene::Actor& a, std::string_view name) {
        if (a.name() == name) return true;
        for (std::size_t i = 0; i < a.child_count(); ++i)
          if (const scene::Actor* c = a.child_at(i); c && holds(*c, name)) return true;
        return false;
      };
  const auto on_screen = [&](std::string_view name) {
    for (scene::Actor* t : trees())
      if (holds(*t, name)) return true;
    return false;
  };
  EXPECT_TRUE(on_screen("HeaderFrame"));
  EXPECT_TRUE(on_screen("PerPlayer DifficultyMeter"));
  EXPECT_TRUE(on_screen("DifficultyMeterP1"));
  EXPECT_FALSE(on_screen("DifficultyMeterP2"));  // player 2 has not joined
}

}  // namespace
}  // namespace qlv
