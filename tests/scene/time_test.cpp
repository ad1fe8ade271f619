// Scene time counted in whole units: what lasts n of the host's ticks ends on tick n, however
// long the session.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/clock.hpp"
#include "scene/frame.hpp"
#include "scene/model.hpp"
#include "scene/quad.hpp"
#include "scene/runtime.hpp"
#include "scene/sprite.hpp"
#include "scene/time.hpp"
#include "tests/scene/scene_time.hpp"

namespace qlv::scene {
namespace {

void Ticks(Actor& a, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) a.update(kTick);
}

TEST(SceneTime, ATickIsAWholeNumberOfUnits) {
  EXPECT_EQ(UnitsIn(kTick), kUnitsPerTick);
  EXPECT_EQ(UnitsIn(0.5), 30 * kUnitsPerTick);
  EXPECT_EQ(UnitsIn(-1), 0);
  Stopwatch w;
  for (std::int64_t i = 0; i < kHour; ++i) w.advance(kTick);
  EXPECT_EQ(w.seconds(), 3600.0);
  EXPECT_TRUE(w.reached(3600));
  EXPECT_FALSE(w.reached(3600.001));
}

TEST(SceneTime, ATweenOfNTicksEndsOnTickN) {
  struct Case {
    double seconds;
    std::int64_t ticks;
  };
  for (const Case& c : {Case{0.5, 30}, Case{0.25, 15}, Case{1.0 / 3, 20}, Case{0.1, 6},
                        Case{0.7, 42}, Case{2, 120}, Case{kTick, 1}}) {
    SCOPED_TRACE(c.seconds);
    Quad q;
    q.linear(c.seconds).x(100);
    Ticks(q, c.ticks - 1);
    EXPECT_EQ(q.queued_segments(), 1u);
    EXPECT_LT(q.state().x, 100);
    q.update(kTick);
    EXPECT_EQ(q.queued_segments(), 0u);
    EXPECT_EQ(q.state().x, 100);
  }
}

TEST(SceneTime, ASelfRepeatingCommandKeepsItsPeriodForAnHour) {
  Frame f;
  std::vector<std::int64_t> fired;
  std::int64_t now = 0;
  f.on("Again", [&](Actor& a) {
    fired.push_back(now);
    a.sleep(2).queuecommand("Again");
  });
  f.playcommand("Again");  // as a screen's On starts it
  fired.clear();
  for (now = 1; now <= kHour; ++now) f.update(kTick);
  ASSERT_EQ(fired.size(), 1800u);
  for (std::size_t i = 0; i < fired.size(); ++i)
    ASSERT_EQ(fired[i], static_cast<std::int64_t>(i + 1) * 120) << i;
}

TEST(SceneTime, HibernationEndsOnItsTick) {
  Quad q;
  q.hibernate(0.5).linear(0.5).x(10);
  Ticks(q, 29);
  EXPECT_TRUE(q.hibernating());
  q.update(kTick);
  EXPECT_FALSE(q.hibernating());
  EXPECT_EQ(q.state().x, 0);
  Ticks(q, 29);
  EXPECT_EQ(q.queued_segments(), 1u);
  q.update(kTick);
  EXPECT_EQ(q.state().x, 10);
}

TEST(SceneTime, EffectSecondsAreCountedNotSummed) {
  Quad q;
  q.bob();  // 2 s a cycle: back where it began after every whole cycle
  Ticks(q, kHour);
  EXPECT_NEAR(q.drawn().y, 0, 1e-9);
  Ticks(q, 30);  // a quarter of a cycle: the top of the swing
  EXPECT_NEAR(q.drawn().y, 20, 1e-9);
}

class Sheets : public TextureInfo {
 public:
  std::optional<TextureSize> size(const std::string&) override {
    return TextureSize{400, 100, 512, 128};
  }
};

TEST(SceneTime, SpriteFramesStepOnWholeTicks) {
  Sheets sheets;
  Runtime runtime{nullptr, &sheets};
  Runtime::Scope scope{runtime};
  Sprite s = Sprite::make("Graphics/arrows 4x2.png");  // eight frames
  s.setallstatedelays(0.1);                            // six ticks each
  std::int64_t ticks = 0;
  for (int step = 1; step <= 16; ++step) {
    Ticks(s, 5);
    EXPECT_EQ(s.frame_index(), (step - 1) % 8) << step;
    Ticks(s, 1);
    EXPECT_EQ(s.frame_index(), step % 8) << step;
    ticks += 6;
  }
  Ticks(s, kHour - ticks + 6 * 3);  // an hour is a whole number of rounds, then three frames
  EXPECT_EQ(s.frame_index(), 3);
}

TEST(SceneTime, HurryingKeepsTheFractionReachedAndEndsOnATick) {
  struct Case {
    double factor;
    std::int64_t before, after;  // ticks run before hurrying, ticks it then takes to end
  };
  for (const Case& c : {Case{2, 15, 23}, Case{3, 15, 15}, Case{2.5, 30, 12}, Case{4, 0, 15}}) {
    SCOPED_TRACE(c.factor);
    Quad q;
    q.linear(1).x(100);  // 60 ticks
    Ticks(q, c.before);
    const double reached = q.state().x;
    q.hurrytweening(c.factor);
    q.update(0);
    EXPECT_NEAR(q.state().x, reached, 1e-9);
    Ticks(q, c.after - 1);
    EXPECT_LT(q.state().x, 100);
    q.update(kTick);
    EXPECT_EQ(q.state().x, 100);
    EXPECT_EQ(q.queued_segments(), 0u);
  }
  // Hurried twice, halfway through what is left: halfway from where it was.
  Quad q;
  q.linear(1).x(100);
  Ticks(q, 30);
  q.hurrytweening(2);
  Ticks(q, 6);  // of 15
  q.hurrytweening(3);
  EXPECT_NEAR(q.state().x, 50 + 50 * 6.0 / 15, 1e-9);
  Ticks(q, 3);  // of 3 (9 ticks left, three times as fast)
  EXPECT_EQ(q.state().x, 100);
}

TEST(SceneTime, AModelLoopCountsFramesFromTheClock) {
  Model m = Model::make("a.glb");
  m.playanimation("Dance");
  Ticks(m, kHour);
  EXPECT_EQ(m.frame(), 3600 * Model::kFramesPerSecond);
  m.rate(2);
  Ticks(m, 30);
  EXPECT_EQ(m.frame(), 3600 * Model::kFramesPerSecond + 30);
}

}  // namespace
}  // namespace qlv::scene
