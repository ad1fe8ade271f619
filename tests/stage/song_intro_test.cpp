/*
 * Checks the build-up that opens a song and the bow that ends it, both laid over the running show.
 * Begin and End start a clock; the layer changes the show's state in Show::Update, while Time,
 * BowTime and JustBowed can be read without an update. The tests therefore move time in two ways:
 * Run and Frame update the show as they go, and Wait does not. The last two tests hide the HUD on
 * bare scene trees, with no show or clock.
 */
#include "stage/song_intro.hpp"

#include <cmath>

#include "gameplay/gameplay_layers.hpp"
#include "scene/all.hpp"
#include "stage/context.hpp"
#include "stage/stage_show.hpp"
#include "tests/stage/stage_fixture.hpp"

namespace qlv {
namespace {

using Stage::SongIntro;
using testing_stage::StageTest;

struct SongIntroTest : StageTest {
  SongIntro& intro() { return Stage::Intro(cx); }
  // Moves the clock in one tick with no update, so the next update meets the whole gap at once.
  void Wait(double seconds) { host.clock.tick(host::TickClock::TicksIn(seconds)); }
};

TEST(SongIntroTimes, SixteenSnaresClimbToTheDrop) {
  const double beat = 60 / 130.9;
  struct Case {
    int i;
    double beat, strength;
  };
  // The gaps shrink from half a beat to a quarter at snare 5 and an eighth at snare 9, so snare 16
  // falls at 3 + 7/8 = 3.875. Strength rises with (i - 1) / 15, from 0.35 to 1; a case with -1
  // checks the time only.
  for (const Case& c : {Case{1, 0, 0.35}, Case{4, 1.5, 0.35 + 0.65 * std::pow(3 / 15.0, 1.3)},
                        Case{5, 2, 0.35 + 0.65 * std::pow(4 / 15.0, 1.3)}, Case{8, 2.75, -1},
                        Case{9, 3, -1}, Case{16, 3.875, 1}}) {
    EXPECT_NEAR(SongIntro::SnareTime(c.i), c.beat * beat, 1e-12) << c.i;
    if (c.strength >= 0) {
      EXPECT_NEAR(SongIntro::SnareStrength(c.i), c.strength, 1e-12) << c.i;
    }
  }
  EXPECT_NEAR(SongIntro::kDrop, 4 * beat, 1e-12);
}

TEST_F(SongIntroTest, OneSecondIntoTheBuild) {
  host.music.play("/Save/plain.ogg");
  Show::Update(sys);
  intro().Begin();
  // A beat is about 0.458 s: snare 5 falls at 0.917 s and snare 6 at 1.031 s, so one second lies
  // between them.
  Run(1);
  const Show::State& s = Show::Update(sys);
  // Five snares heard (the fifth at beat 2); the energy climbs with the riser.
  EXPECT_EQ(intro().SnaresHeard(), 5);
  EXPECT_GT(s.snare, 0.2);
  EXPECT_EQ(s.mode, 1);
  const double climb = 1 / SongIntro::kDrop;
  EXPECT_NEAR(s.energy, 0.2 + 0.8 * std::pow(climb, 1.5), 1e-12);
  // The drop: the big moment, loud from there.
  Run(SongIntro::kDrop - 1 + 1.0 / 60);
  // The drop is at about 1.833 s and the run ends within a frame after it, so the hit is read
  // before it decays.
  EXPECT_EQ(Show::state(sys).mode, 2);
  EXPECT_GE(Show::state(sys).energy, 0.85);
  EXPECT_NEAR(Show::state(sys).hit, 1, 1e-12);
}

TEST_F(SongIntroTest, TheBuildsClockEndsAtTheMusic) {
  EXPECT_FALSE(intro().Time());
  intro().Begin();
  Wait(3.4);
  EXPECT_NEAR(*intro().Time(), 3.4, 1e-9);
  // The build's clock runs on past the drop: it still reads at 3.4 s and is empty a sixtieth
  // later.
  Wait(1.0 / 60);
  EXPECT_FALSE(intro().Time());
  // The next update unwraps the show.
  EXPECT_TRUE(intro().Wrapped());
  Show::Update(sys);
  EXPECT_FALSE(intro().Wrapped());
}

TEST_F(SongIntroTest, AFailingBowPowersTheLightsDown) {
  host.music.play("/Save/plain.ogg");
  Run(1);
  host.lights.set_showing(false);
  host.lights.set_cabinet_light("BassRight", true);
  intro().End(true);
  EXPECT_TRUE(intro().Failed());
  Wait(0.3);
  host.lights.set_cabinet_light("BassRight", false);
  const Show::State& s = Show::Update(sys);
  EXPECT_EQ(s.mode, 0);
  EXPECT_EQ(s.snare, 0);
  EXPECT_EQ(s.hat, 0);
  EXPECT_EQ(s.hit, 0);
  EXPECT_EQ(s.bass, 0);
  EXPECT_EQ(s.cabinet[5], 0);
  for (double d : s.dir) EXPECT_EQ(d, 0);
  // The layer runs on every call: a second call in the frame halves the energy once more.
  const double energy = s.energy;
  Show::Update(sys);
  EXPECT_NEAR(s.energy, energy / 2, 1e-12);
  // By 0.6 s into the bow the energy must be exactly 0, not merely small.
  Wait(0.3);
  EXPECT_EQ(Show::Update(sys).energy, 0);
  EXPECT_EQ(s.kick, 0);
}

TEST_F(SongIntroTest, AClearFlaresOnceAndTheShowCarriesOn) {
  host.music.play("/Save/plain.ogg");
  Run(1);
  intro().End(false);
  const Show::State& s = Frame();
  EXPECT_EQ(s.hit, 1);
  EXPECT_EQ(s.kick, 1);
  EXPECT_EQ(s.mode, 2);
  EXPECT_EQ(s.energy, 1);
  EXPECT_LT(Frame().hit, 1);  // the hit decays from there
  // The hit is already fading, but the bow's layer still lies over the show.
  EXPECT_TRUE(intro().Wrapped());
}

TEST_F(SongIntroTest, BowClocks) {
  intro().End(false);
  EXPECT_NEAR(*intro().BowTime(), 0, 1e-12);
  Wait(2.4);
  EXPECT_TRUE(intro().BowTime());
  Wait(1.0 / 60);
  EXPECT_FALSE(intro().BowTime());
  // Brings the total to 4.8 s since End: the bow's own time ran out after 2.4 s, yet JustBowed
  // still holds here.
  Wait(4.8 - 2.4 - 1.0 / 60);
  EXPECT_TRUE(intro().JustBowed());
  Wait(0.1);
  EXPECT_FALSE(intro().JustBowed());
  // A build clears the bow.
  intro().End(true);
  // The first bow has run out by now, so a new one was started to give Begin something to clear.
  intro().Begin();
  EXPECT_FALSE(intro().BowTime());
  EXPECT_FALSE(intro().JustBowed());
}

TEST_F(SongIntroTest, BeginTwiceLaysTheBuildOverOnce) {
  host.music.play("/Save/plain.ogg");
  Run(1);
  intro().Begin();
  intro().Begin();
  // One tick leaps over the whole build; the drop must still land on the next update.
  Wait(SongIntro::kDrop + 1.0 / 60);
  const Show::State& s = Show::Update(sys);
  EXPECT_EQ(s.hit, 1);
  Frame();
  EXPECT_LT(s.hit, 1);  // the drop's big moment lands once
}

TEST(HideHud, HidesTheNotesAndHudButNotTheStageAndPutsThemBack) {
  scene::Frame screen;
  auto& underlay = screen.add(scene::Frame().name("Underlay"));
  auto& stage = underlay.add(scene::Frame().name("Stage"));
  auto& plate = underlay.add(scene::Frame().name("Plate"));
  auto& hidden_before = underlay.add(scene::Frame().name("Aid"));
  // Hidden before the call, so restore has to leave it hidden and not simply show the underlay's
  // children.
  hidden_before.visible(false);
  auto& p1 = screen.add(scene::Frame().name("PlayerP1"));
  auto& overlay = screen.add(scene::Frame().name("Overlay"));
  auto& other = screen.add(scene::Frame().name("Other"));
  auto restore = Stage::HideHud(&screen);
  EXPECT_TRUE(stage.state().visible);
  EXPECT_FALSE(plate.state().visible);
  EXPECT_FALSE(p1.state().visible);
  EXPECT_FALSE(overlay.state().visible);
  EXPECT_TRUE(other.state().visible);
  restore();
  EXPECT_TRUE(plate.state().visible);
  EXPECT_FALSE(hidden_before.state().visible);
  EXPECT_TRUE(p1.state().visible);
  EXPECT_TRUE(overlay.state().visible);
  // A missing screen hides nothing.
  Stage::HideHud(nullptr)();
}

TEST(HideHud, FindsTheGameplayLayersAndThePlayersInTheScreensOwnContent) {
  // The screen's layers by their own names; the players in the content frame named after it.
  scene::Frame screen = scene::Frame().name("ScreenGameplay");
  auto& underlay = screen.add(scene::Frame().name(kGameplayUnderlay));
  auto& stage = underlay.add(scene::Frame().name("Stage"));
  auto& plate = underlay.add(scene::Frame().name("Plate"));
  auto& content = screen.add(scene::Frame().name("ScreenGameplay"));
  auto& p1 = content.add(scene::Frame().name("PlayerP1"));
  auto& p2 = content.add(scene::Frame().name("PlayerP2"));
  auto& overlay = screen.add(scene::Frame().name(kGameplayOverlay));
  auto restore = Stage::HideHud(&screen);
  EXPECT_TRUE(stage.state().visible);
  // The players are hidden one by one inside the content frame, which itself stays visible.
  EXPECT_TRUE(content.state().visible);
  for (const scene::Actor* hidden : {&plate, &p1, &p2, &overlay})
    EXPECT_FALSE(hidden->state().visible) << hidden->name();
  restore();
  for (const scene::Actor* back : {&plate, &p1, &p2, &overlay})
    EXPECT_TRUE(back->state().visible) << back->name();
}

}  // namespace
}  // namespace qlv
