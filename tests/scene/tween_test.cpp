/*
 * Drives quads and frames through queued tween segments by calling update with chosen times, and
 * compares the state reached with values worked out by hand. A setter acts at once while nothing
 * is queued, and otherwise changes the target of the last segment queued. A segment starts from
 * the state the one before it left, and an update carries leftover time on into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/frame.hpp"
#include "scene/quad.hpp"

namespace qlv::scene {
namespace {

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (Ease e : {Ease::Linear, Ease::Accelerate, Ease::Decelerate, Ease::Smooth, Ease::Spring,
                 Ease::Bounce, Ease::Sleep}) {
    // Progress outside 0 to 1 is clamped, so a step past the end gives the same value as the end.
    // Sleep holds 0 on the way and still has to give 1 there.
    EXPECT_EQ(ApplyEase(e, 0), 0);
    EXPECT_EQ(ApplyEase(e, 1), 1);
    EXPECT_EQ(ApplyEase(e, -1), 0);
    EXPECT_EQ(ApplyEase(e, 2), 1);
  }
}

TEST(Ease, HalfwayValues) {
  struct Case {
    Ease ease;
    double at_half;
  };
  for (const Case& c :
       {Case{Ease::Linear, 0.5}, Case{Ease::Accelerate, 0.25}, Case{Ease::Decelerate, 0.75},
        Case{Ease::Smooth, 0.5}, Case{Ease::Sleep, 0}})
    EXPECT_DOUBLE_EQ(ApplyEase(c.ease, 0.5), c.at_half) << static_cast<int>(c.ease);
  // Slow start, fast start.
  EXPECT_LT(ApplyEase(Ease::Smooth, 0.1), 0.1);
  EXPECT_GT(ApplyEase(Ease::Decelerate, 0.1), 0.1);
  // The spring overshoots somewhere; the bounce never passes 1.
  double spring_max = 0, bounce_max = 0;
  for (int i = 0; i <= 100; ++i) {
    spring_max = std::max(spring_max, ApplyEase(Ease::Spring, i / 100.0));
    bounce_max = std::max(bounce_max, ApplyEase(Ease::Bounce, i / 100.0));
  }
  EXPECT_GT(spring_max, 1);
  EXPECT_LE(bounce_max, 1);
}

// The state of a quad after updates of `step` seconds up to each named time.
struct Sample {
  double time;
  double x, alpha;
};

// Takes full steps while they fit, then one shorter update to land on the sample's time. The time
// carries over from sample to sample, so they must be listed in rising order. The 1e-9 keeps
// rounding in the summed steps from leaving a due step out.
void ExpectTimeline(Quad& q, const std::vector<Sample>& samples, double step = 0.05) {
  double now = 0;
  for (const Sample& s : samples) {
    while (now + step <= s.time + 1e-9) {
      q.update(step);
      now += step;
    }
    if (now < s.time - 1e-9) {
      q.update(s.time - now);
      now = s.time;
    }
    SCOPED_TRACE("t=" + std::to_string(s.time));
    EXPECT_NEAR(q.state().x, s.x, 1e-9);
    EXPECT_NEAR(q.state().corners[0].a, s.alpha, 1e-9);
  }
}

TEST(Tween, ChainedSegmentsRunOneAfterAnother) {
  Quad q = Quad::make();
  q.diffusealpha(0).linear(0.2).diffusealpha(1).linear(0.3).x(10);
  // Nothing moves before the first update.
  EXPECT_EQ(q.state().corners[0].a, 0);
  EXPECT_EQ(q.final_state().x, 10);
  EXPECT_EQ(q.final_state().corners[0].a, 1);
  EXPECT_NEAR(q.tween_time_left(), 0.5, 1e-12);
  ExpectTimeline(q, {{0.1, 0, 0.5}, {0.2, 0, 1}, {0.35, 5, 1}, {0.5, 10, 1}, {0.9, 10, 1}});
  EXPECT_EQ(q.queued_segments(), 0u);
}

TEST(Tween, EasesShapeTheWay) {
  struct Case {
    const char* name;
    void (*queue)(Quad&);
    double x_at_half;  // of 0 -> 100 over 1 s
  };
  const Case cases[] = {
      {"linear", [](Quad& q) { q.linear(1).x(100); }, 50},
      {"accelerate", [](Quad& q) { q.accelerate(1).x(100); }, 25},
      {"decelerate", [](Quad& q) { q.decelerate(1).x(100); }, 75},
      {"smooth", [](Quad& q) { q.smooth(1).x(100); }, 50},
      {"sleep", [](Quad& q) { q.sleep(1).x(100); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Quad q;
    c.queue(q);
    q.update(0.5);
    EXPECT_NEAR(q.state().x, c.x_at_half, 1e-9);
    q.update(0.5);
    EXPECT_NEAR(q.state().x, 100, 1e-9);
  }
}

TEST(Tween, OneLongUpdateCrossesSeveralSegments) {
  Quad q;
  q.linear(0.1).x(10).linear(0.1).x(20).linear(0.2).x(40);
  q.update(0.3);  // the third segment half done
  // The first two segments use up 0.2, so 0.1 is left for the third: 20 + (40 - 20) x 0.1 / 0.2 =
  // 30.
  EXPECT_NEAR(q.state().x, 30, 1e-9);
}

TEST(Tween, ASegmentStartsFromTheStateReachedWhenItBegins) {
  Quad q;
  q.sleep(0.5).linear(0.5).x(100);
  // Set directly while queued: lands on the last segment's target, not on the state now.
  q.y(7);
  EXPECT_EQ(q.state().y, 0);
  q.update(0.75);
  EXPECT_NEAR(q.state().x, 50, 1e-9);
  EXPECT_NEAR(q.state().y, 3.5, 1e-9);  // the last segment moves it too, from 0
  q.update(0.25);
  EXPECT_NEAR(q.state().y, 7, 1e-9);
}

TEST(Tween, ValuesPastOneAreKept) {
  Quad q;
  // diffusecolor leaves alpha alone: the color given here has alpha 1, yet the check below finds
  // 2.
  q.linear(1).diffusealpha(2).diffusecolor(Color{1.35, 1, 1, 1});
  q.update(1);
  EXPECT_EQ(q.state().corners[2].a, 2);
  EXPECT_EQ(q.state().corners[0].r, 1.35);
}

TEST(Tween, VisibilityShowsAtTheStartAndHidesAtTheEnd) {
  Quad q;
  // Visibility has no halfway value. Turning it on shows from the segment's start, so a fade can
  // be seen, and turning it off waits for the end.
  q.visible(false).linear(1).visible(true).diffusealpha(0);
  q.update(0.01);
  EXPECT_TRUE(q.state().visible);
  q.update(1);
  q.linear(1).visible(false);
  q.update(0.5);
  EXPECT_TRUE(q.state().visible);
  q.update(0.5);
  EXPECT_FALSE(q.state().visible);
}

TEST(Tween, StopKeepsTheValuesReachedAndDropsTheRest) {
  Quad q;
  int ticks = 0;
  q.on("Tick", [&](Actor&) { ++ticks; });
  // The command would come due after 2 seconds, so the 5 second update below would run it had the
  // stop left it queued.
  q.linear(1).x(100).sleep(1).queuecommand("Tick").linear(1).x(0);
  q.update(0.25);
  q.stoptweening();
  EXPECT_NEAR(q.state().x, 25, 1e-9);
  EXPECT_EQ(q.queued_segments(), 0u);
  EXPECT_EQ(q.tween_time_left(), 0);
  q.update(5);
  EXPECT_NEAR(q.state().x, 25, 1e-9);
  EXPECT_EQ(ticks, 0);
  // Setting now acts at once again.
  q.x(3);
  EXPECT_EQ(q.state().x, 3);
}

TEST(Tween, FinishJumpsToTheEndAndStopsTheEffect) {
  Quad q;
  int ticks = 0;
  q.on("Tick", [&](Actor&) { ++ticks; });
  q.bob().linear(1).x(100).queuecommand("Tick").linear(1).diffusealpha(0.5);
  q.update(0.1);
  q.finishtweening();
  EXPECT_EQ(q.state().x, 100);
  EXPECT_EQ(q.state().corners[0].a, 0.5);
  EXPECT_EQ(q.effect().kind, EffectKind::None);
  EXPECT_EQ(q.queued_segments(), 0u);
  q.update(1);
  EXPECT_EQ(ticks, 0);  // skipped, not run
}

TEST(Tween, HurryShortensWhatIsLeft) {
  struct Case {
    double factor, first_update, expected_x, expected_left;
  };
  // Half a second in, 1.5 is left, and a factor of 2 makes it 0.75. Factors of 0 and -1 change
  // nothing, so the 1.5 stays.
  for (const Case& c : {Case{2, 0.5, 25, 0.75}, Case{4, 0.0, 0, 0.5}, Case{0, 0.5, 25, 1.5},
                        Case{-1, 0.5, 25, 1.5}}) {
    SCOPED_TRACE(c.factor);
    Quad q;
    q.linear(2).x(100);
    q.update(c.first_update);
    q.hurrytweening(c.factor);
    EXPECT_NEAR(q.state().x, c.expected_x, 1e-9);  // hurrying never jumps
    EXPECT_NEAR(q.tween_time_left(), c.expected_left, 1e-9);
    if (c.factor == 2) {
      q.update(0.375);  // half of what is left, hurried
      EXPECT_NEAR(q.state().x, 62.5, 1e-9);
    }
  }
}

TEST(Tween, StopAndFinishNeverReachChildren) {
  Frame f = Frame::make();
  Quad& child = f.add(Quad::make().linear(1).x(100));
  f.linear(1).y(50);
  f.update(0.5);
  f.stoptweening();
  // The child has a queue of its own: stopping or finishing the frame leaves it halfway, at 50,
  // and later updates of the frame still carry it on.
  EXPECT_EQ(child.queued_segments(), 1u);
  f.finishtweening();
  EXPECT_NEAR(child.state().x, 50, 1e-9);
  f.update(0.5);
  EXPECT_NEAR(child.state().x, 100, 1e-9);
}

TEST(Tween, ASubtreeLastsAsLongAsItsLongestTween) {
  Frame f;
  f.linear(0.3).x(1);
  Frame& inner = f.add(Frame::make().sleep(0.2));
  inner.add(Quad::make().sleep(0.5).linear(0.7).x(3));
  f.add(Quad::make().linear(0.4).x(2));
  // Parent and children play at the same time, so the longest line counts and not a sum: the inner
  // quad's 0.5 + 0.7 = 1.2 outlasts 0.3, 0.2 and 0.4.
  EXPECT_NEAR(f.subtree_tween_time_left(), 1.2, 1e-12);
  f.update(1);
  EXPECT_NEAR(f.subtree_tween_time_left(), 0.2, 1e-12);
  EXPECT_NEAR(f.tween_time_left(), 0, 1e-12);
}

TEST(Tween, NegativeAndZeroTimesDoNotMoveBackwards) {
  Quad q;
  q.linear(1).x(10);
  q.update(-5);
  EXPECT_EQ(q.state().x, 0);
  q.update(0.5);
  // A NaN added to the time would spoil what is computed from it, so it has to count as no time: x
  // stays at 5.
  q.update(std::nan(""));
  EXPECT_NEAR(q.state().x, 5, 1e-9);
}

TEST(Tween, HibernatingObjectsStandStill) {
  Quad q;
  q.hibernate(1).linear(1).x(10);
  q.update(0.5);
  EXPECT_TRUE(q.hibernating());
  EXPECT_FALSE(q.is_drawn());
  q.update(1);  // half a second of sleep left, then half of the tween
  EXPECT_FALSE(q.hibernating());
  EXPECT_NEAR(q.state().x, 5, 1e-9);
}

// A queue keeps the room it was given: the segments already run make way for new ones before it
// grows, and what plays is the same.
TEST(Tween, AQueueGivenRoomKeepsItWhileSegmentsComeAndGo) {
  Quad q = Quad::make();
  q.reservetweens(2);
  const std::size_t room = q.tween_room();
  EXPECT_GE(room, 2u);
  q.linear(1).x(10).linear(1).x(20);
  q.update(1);  // the first ran
  EXPECT_NEAR(q.state().x, 10, 1e-9);
  // Where the room is just two, a third segment fits only in the place of the one that ran. The
  // second must still start from 10, the state that one left.
  q.linear(1).x(30);  // queued behind the second
  EXPECT_EQ(q.queued_segments(), 2u);
  EXPECT_EQ(q.tween_room(), room);
  q.update(1);
  EXPECT_NEAR(q.state().x, 20, 1e-9);
  q.update(1);
  EXPECT_NEAR(q.state().x, 30, 1e-9);
  // Ten segments pass through in all, two at a time, as each pass clears the queue before it adds
  // more.
  for (int i = 0; i < 5; ++i) q.stoptweening().linear(0.5).x(i).sleep(0.5);
  EXPECT_EQ(q.tween_room(), room);
}

}  // namespace
}  // namespace qlv::scene
