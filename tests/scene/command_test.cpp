/*
 * Tests how commands and time move through the tree of scene objects. playcommand runs a handler
 * at once and passes on down the children, while queuecommand waits in the object's queue behind
 * sleeps until update reaches it. The later tests cover the tree itself: lookup by name and path,
 * draw order, parent pointers when a frame is moved, and ownership when a child is removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::scene {
namespace {

// Names compare by text however they were made, from a literal or a std::string. The empty name
// has id 0.
TEST(CommandName, SameTextSameName) {
  CommandName a("GainFocus"), b(std::string("GainFocus")), c("LoseFocus");
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == c);
  EXPECT_EQ(a.text(), "GainFocus");
  EXPECT_TRUE(CommandName().empty());
  EXPECT_EQ(CommandName("").id(), 0u);
}

// A tree whose objects write their names into a log when a command reaches them.
struct Logged : ::testing::Test {
  std::vector<std::string> log;
  // The handler writes to this fixture's log, so it must not outlive the test. Objects need
  // distinct names for the log to tell them apart.
  Handler note() {
    return [this](Actor& a, const Value&) { log.push_back(a.name()); };
  }
};

TEST_F(Logged, PlayReachesEveryChildDepthFirstInChildOrder) {
  Frame root = Frame::make().name("root").on("On", note());
  Frame& a = root.add(Frame::make().name("a").on("On", note()));
  a.add(Quad::make().name("a1").on("On", note()));
  a.add(Quad::make().name("a2"));  // no handler: skipped quietly
  // Drawn before the others because of -1 but still reached last: commands follow the order of
  // adding, not the draw order.
  root.add(Quad::make().name("b").on("On", note()).draworder(-1));
  root.playcommand("On");
  EXPECT_EQ(log, (std::vector<std::string>{"root", "a", "a1", "b"}));
  log.clear();
  a.playcommand("On");
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a1"}));
  log.clear();
  // run_handler stays on the object itself, so a1 is not logged, and its result tells whether
  // there was a handler to run.
  EXPECT_TRUE(a.run_handler("On"));
  EXPECT_FALSE(a.run_handler("Off"));
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(Logged, ParametersReachTheHandler) {
  Text t = Text::make("Common Normal");
  t.on("SetText",
       [](Actor& a, const Value& p) { static_cast<Text&>(a).settext(p.get("text").as_text()); });
  Value params = Value::table();
  params.as_table().set("text", "Hello");
  t.playcommand("SetText", params);
  EXPECT_EQ(t.text(), "Hello");
}

TEST_F(Logged, QueuedCommandsRunOnTheNextUpdateAfterWhatIsQueuedBefore) {
  Quad q;
  q.name("q").on("Show", note());
  q.queuecommand("Show");
  EXPECT_TRUE(log.empty());
  q.update(0);
  EXPECT_EQ(log.size(), 1u);
  // The command waits behind the sleep: after 0.4 s there is 0.1 left, and the update that uses it
  // up also runs the command.
  q.sleep(0.5).queuecommand("Show");
  q.update(0.4);
  EXPECT_EQ(log.size(), 1u);
  q.update(0.1);
  EXPECT_EQ(log.size(), 2u);
}

// One tick at time 0 and one at each quarter second gives 5. A step of 1/64 is exact in binary, so
// 16 steps make exactly 0.25 and no tick slips to a later frame through rounding.
TEST_F(Logged, ATimerLoopTicksOnTheClockAndNeverSpinsWithinAFrame) {
  Quad q;
  int ticks = 0;
  q.on("Tick", [&](Actor& a) {
    ++ticks;
    a.sleep(0.25).queuecommand("Tick");
  });
  q.queuecommand("Tick");
  q.update(0);                                      // first tick
  for (int i = 0; i < 64; ++i) q.update(1.0 / 64);  // one second
  EXPECT_EQ(ticks, 5);
  // A command that queues itself with no wait runs once a frame.
  Quad spinner;
  int spins = 0;
  spinner.on("Spin", [&](Actor& a) {
    ++spins;
    a.queuecommand("Spin");
  });
  // If commands queued by a handler ran within the same update, this one would never let update
  // return.
  spinner.queuecommand("Spin");
  for (int i = 0; i < 3; ++i) spinner.update(0.016);
  EXPECT_EQ(spins, 3);
}

// The running handler must stay alive until it returns, even though its slot has been given
// another. The new one waits for the next command, so each counts once.
TEST_F(Logged, AHandlerMayReplaceItselfWhileRunning) {
  Quad q;
  int first = 0, second = 0;
  q.on("Go", [&](Actor& a) {
    ++first;
    a.on("Go", [&](Actor&) { ++second; });
  });
  q.playcommand("Go").playcommand("Go");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// The second init call must add nothing to the log.
TEST_F(Logged, InitRunsOnceParentsFirst) {
  Frame root = Frame::make().name("root").on("Init", note());
  root.add(Quad::make().name("child").on("Init", note()));
  root.init();
  root.init();
  EXPECT_EQ(log, (std::vector<std::string>{"root", "child"}));
}

TEST(UpdateFunction, GetsTheFramesTimeAfterTheTweens) {
  Frame f;
  std::vector<double> seen;
  // A straight move from 0 to 10 within a second stands at 2.5 after 0.25 s and at 7.5 after 0.75
  // s. Seeing these values means the function runs after the tween has moved; run before it, the
  // function would see 0 first.
  f.linear(1).x(10);
  f.set_update_function([&](Actor& a, double dt) {
    seen.push_back(dt);
    seen.push_back(a.state().x);
  });
  f.update(0.25);
  f.update(0.5);
  EXPECT_EQ(seen, (std::vector<double>{0.25, 2.5, 0.5, 7.5}));
}

TEST(Frame, ChildrenByNameIndexAndDrawOrder) {
  Frame f;
  // The references stay good while more children are added, so the checks can compare addresses.
  Quad& back = f.add(Quad::make().name("Back").draworder(90));
  Quad& first = f.add(Quad::make());
  Quad& front = f.add(Quad::make().name("Front").draworder(-1));
  Quad& second = f.add(Quad::make());
  EXPECT_EQ(f.child("Back"), &back);
  EXPECT_EQ(f.child("Missing"), nullptr);
  EXPECT_EQ(f.unnamed_child(0), &first);
  EXPECT_EQ(f.unnamed_child(1), &second);
  EXPECT_EQ(f.unnamed_child(2), nullptr);
  // Equal draw orders keep the order of adding, and objects without one count as 0. unnamed_child
  // above likewise counts only the children that have no name.
  EXPECT_EQ(f.draw_list(), (std::vector<Actor*>{&front, &first, &second, &back}));
  first.draworder(101);
  EXPECT_EQ(f.draw_list(), (std::vector<Actor*>{&front, &second, &back, &first}));
  // By z within one draw order, when asked.
  second.z(5);
  f.drawbyzposition(true);
  back.draworder(0);
  // Draw order still comes first: the object at 101 is last although its z is 0. Only back and
  // second, both at draw order 0, are sorted by z, 0 before 5.
  EXPECT_EQ(f.draw_list(), (std::vector<Actor*>{&front, &back, &second, &first}));
  // Only direct children count for names.
  Frame& inner = f.add(Frame::make().name("Inner"));
  Quad& deep = inner.add(Quad::make().name("Deep"));
  EXPECT_EQ(f.child("Deep"), nullptr);
  EXPECT_EQ(deep.parent(), &inner);
  EXPECT_EQ(inner.grandparent(), nullptr);
  EXPECT_EQ(static_cast<Frame*>(deep.parent())->grandparent(), nullptr);
  EXPECT_EQ(deep.parent()->parent(), &f);
}

// Each name in a path goes down exactly one level, so "B" is not found from the root although A
// has one. An empty path is the root itself, and a null root gives null.
TEST(Frame, PathsOfNamesLeadDownTheTree) {
  Frame root;
  Frame& a = root.add(Frame::make().name("A"));
  Frame& b = a.add(Frame::make().name("B"));
  Quad& c = b.add(Quad::make().name("C"));
  a.add(Frame::make().name("B"));  // a second B is passed over: the first of a name counts
  Text& t = root.add(Text::make("Common Normal").name("T"));
  struct Case {
    const char* path;
    Actor* found;
  };
  const Case cases[] = {
      {"", &root},    {"A", &a},        {"A/B", &b},          {"A/B/C", &c},          {"T", &t},
      {"B", nullptr}, {"A/C", nullptr}, {"A/B/C/D", nullptr}, {"Missing/B", nullptr},
  };
  for (const Case& k : cases) EXPECT_EQ(FindPath(&root, k.path), k.found) << k.path;
  EXPECT_EQ(FindPath(nullptr, "A"), nullptr);
  EXPECT_EQ(FindPathAs<Quad>(&root, "A/B/C"), &c);
  EXPECT_EQ(FindPathAs<Text>(&root, "A/B/C"), nullptr);  // there, but not of that kind
}

// The child keeps its address while its owner changes, so its parent pointer has to be set to the
// new frame; left alone it would point at the emptied one.
TEST(Frame, MovingAFrameKeepsItsChildrenPointingAtIt) {
  Frame a;
  Quad& q = a.add(Quad::make().name("q"));
  Frame outer;
  Frame& moved = outer.add(std::move(a));
  EXPECT_EQ(q.parent(), &moved);
  EXPECT_EQ(moved.child("q"), &q);
  EXPECT_EQ(moved.parent(), &outer);
}

// remove hands ownership to the caller and clears the parent. The ref follows the object's life
// and not its place in the tree: it still works after the removal and turns null only once the
// object is destroyed.
TEST(Frame, RemovedChildrenComeBackToTheCaller) {
  Frame f;
  Quad& q = f.add(Quad::make().name("q"));
  ActorRef ref = q.ref();
  std::unique_ptr<Actor> out = f.remove(q);
  ASSERT_EQ(out.get(), &q);
  EXPECT_EQ(q.parent(), nullptr);
  EXPECT_EQ(f.child_count(), 0u);
  EXPECT_EQ(ref.get(), &q);
  out.reset();
  EXPECT_EQ(ref.get(), nullptr);
  Quad stranger;
  // Something that is not a child gives null and is not taken over, which matters here because the
  // object is a local variable.
  EXPECT_EQ(f.remove(stranger), nullptr);
}

}  // namespace
}  // namespace qlv::scene
