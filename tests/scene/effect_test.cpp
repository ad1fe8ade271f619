/*
 * Checks that an effect bends what an actor is drawn with while its stored state stays put. Time
 * reaches an effect either through update, which adds up seconds, or through the scene's beat
 * source, which a test sets directly. The tests therefore step or set the time first and then
 * compare drawn() with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/message_bus.hpp"
#include "scene/quad.hpp"
#include "scene/scene.hpp"
#include "tests/scene/scene_time.hpp"

namespace qlv::scene {
namespace {

// Each effect with period 1 on the seconds clock, read a quarter and half a period in.
TEST(Effect, CurvesOnTheSecondsClock) {
  // One effect and its expected readings. The captureless lambdas convert to plain function
  // pointers, so a row can carry its own setup and pick the one field that its effect moves.
  struct Case {
    const char* what;
    void (*start)(Quad&);
    double (*read)(const ActorState&);
    double at_quarter, at_half;
  };
  // The readings follow from the curves. Pulse goes from zoom 1 to 2, so it is at 1.5 a quarter in
  // and at 2 halfway. Bounce is half a sine wave upwards: -10 * sin(45 degrees), then the full
  // -10. Wag and bob are full waves, at their peak after a quarter and back at 0 after half. Spin
  // turns 180 degrees a second.
  const Case cases[] = {
      {"pulse", [](Quad& q) { q.pulse().effectmagnitude(1, 2, 1); },
       [](const ActorState& d) { return d.zoom_x; }, 1.5, 2},
      {"diffuseshift",
       [](Quad& q) {
         q.diffuseshift().effectcolor1(Color{1, 1, 1, 1}).effectcolor2(Color{0, 0, 0, 1});
       },
       [](const ActorState& d) { return d.corners[0].r; }, 0.5, 0},
      {"glowshift",
       [](Quad& q) {
         q.glowshift().effectcolor1(Color{1, 1, 1, 0}).effectcolor2(Color{1, 1, 1, 1});
       },
       [](const ActorState& d) { return d.glow.a; }, 0.5, 1},
      {"rainbow", [](Quad& q) { q.rainbow().effectperiod(1); },
       [](const ActorState& d) { return d.corners[0].g; }, 0.75, 0.5},
      {"wag", [](Quad& q) { q.wag().effectperiod(1); },
       [](const ActorState& d) { return d.rotation_z; }, 20, 0},
      {"bob", [](Quad& q) { q.bob().effectperiod(1).effectmagnitude(0, 4, 0); },
       [](const ActorState& d) { return d.y; }, 4, 0},
      {"bounce", [](Quad& q) { q.bounce().effectperiod(1).effectmagnitude(0, 10, 0); },
       [](const ActorState& d) { return d.y; }, -10 * std::sqrt(0.5), -10},
      {"spin", [](Quad& q) { q.spin(); }, [](const ActorState& d) { return d.rotation_z; }, 45, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Quad q;
    c.start(q);
    q.update(0.25);
    EXPECT_NEAR(c.read(q.drawn()), c.at_quarter, 1e-9);
    // Updates add up, so this reads the effect at 0.5 seconds.
    q.update(0.25);
    EXPECT_NEAR(c.read(q.drawn()), c.at_half, 1e-9);
    // The state itself is never changed by an effect.
    EXPECT_EQ(q.state(), ActorState{});
  }
}

TEST(Effect, VibrateStaysWithinItsMagnitudeAndRepeats) {
  Quad a, b;
  a.vibrate().effectmagnitude(3, 3, 0);
  b.vibrate().effectmagnitude(3, 3, 0);
  // The summed movement guards against a quad that passes the bounds below simply by standing
  // still.
  double moved = 0;
  for (int i = 0; i < 50; ++i) {
    a.update(0.02);
    b.update(0.02);
    const ActorState d = a.drawn();
    EXPECT_LE(std::abs(d.x), 3);
    EXPECT_LE(std::abs(d.y), 3);
    EXPECT_EQ(d.z, 0);
    EXPECT_EQ(d.x, b.drawn().x);  // the same clock, the same shake
    moved += std::abs(d.x);
  }
  EXPECT_GT(moved, 0);
}

TEST(Effect, OnTheBeatWithAnOffset) {
  TestBeat beat;
  host::HostMessageBus bus;
  Scene scene(bus, &beat);
  Quad& q = scene.attach(Quad::make());
  q.bob().effectclock(EffectClock::Beat).effectperiod(0.666 * 3).effectmagnitude(0, 6, 0);
  beat.now = 0.666 * 3 / 4;  // a quarter period: the full swing, however long ago it began
  EXPECT_NEAR(q.drawn().y, 6, 1e-9);
  // The offset is added to the beat: a quarter period from each makes half a period, where the
  // wave crosses 0.
  q.effectoffset(0.666 * 3 / 4);  // half a period in
  EXPECT_NEAR(q.drawn().y, 0, 1e-9);
  // The old offset is cleared so that the phase comes from the other beat alone. Three quarters of
  // a period is the opposite swing, -6, whereas beat.now would still give +6.
  q.effectclock(EffectClock::BeatNoOffset).effectoffset(0);
  beat.without_offset = 0.666 * 3 * 3 / 4;
  EXPECT_NEAR(q.drawn().y, -6, 1e-9);
  // Off screen the beat stands at 0: the bob at its start.
  const std::unique_ptr<Actor> off = scene.detach(q);
  EXPECT_NEAR(off->drawn().y, 0, 1e-9);
}

TEST(Effect, ChoosingAnEffectResetsItsClockAndStoppingEndsIt) {
  Quad q;
  q.spin();
  q.update(1);
  EXPECT_NEAR(q.drawn().rotation_z, 180, 1e-9);
  // Choosing the same effect again also starts it afresh; otherwise the angle would stay at 180.
  q.spin();
  EXPECT_EQ(q.drawn().rotation_z, 0);
  q.update(0.5);
  // Half a second of spinning had turned the quad by 90 degrees. Stopping drops that turn at once
  // and does not leave it in the state.
  q.stopeffect();
  EXPECT_EQ(q.drawn().rotation_z, 0);
  EXPECT_EQ(q.effect().kind, EffectKind::None);
}

}  // namespace
}  // namespace qlv::scene
