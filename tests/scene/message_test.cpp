/*
 * Checks who hears a broadcast and when. Attaching a tree to a scene lets its handlers receive
 * messages from the bus, and detaching, removing or destroying takes them out again. The fixture's
 * handlers write "name:text" into one shared list, so the tests can compare both the receivers and
 * their order. Subscriber counts on the bus show whether a scene has left anything behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/message_bus.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/scene.hpp"

namespace qlv::scene {
namespace {

struct Messages : ::testing::Test {
  host::HostMessageBus bus;
  std::vector<std::string> heard;
  // The handler keeps a pointer to the fixture, which outlives the scenes and actors that the test
  // bodies create. A payload that is not text is noted as an empty string.
  Handler note() {
    return [this](Actor& a, const Value& p) {
      heard.push_back(a.name() + ":" + (p.is_text() ? p.as_text() : std::string()));
    };
  }
  // Two actors listen to SystemMessage, only the child to Other, and one to nothing, so that
  // counts can tell listeners from mere members of the tree.
  Frame tree() {
    Frame root = Frame::make().name("root").on("SystemMessage", note());
    root.add(Quad::make().name("child").on("SystemMessage", note()).on("Other", note()));
    root.add(Quad::make().name("deaf"));
    return root;
  }
};

TEST_F(Messages, OnlyObjectsOnScreenHear) {
  Frame off_screen = tree();
  bus.broadcast("SystemMessage", "before");
  EXPECT_TRUE(heard.empty());
  Scene scene(bus);
  Frame& root = scene.attach(std::move(off_screen));
  bus.broadcast("SystemMessage", "one");
  EXPECT_EQ(heard, (std::vector<std::string>{"root:one", "child:one"}));
  EXPECT_EQ(scene.listener_count("SystemMessage"), 2u);
  // A lifecycle command is never a message.
  root.on("On", note());
  bus.broadcast("On");
  EXPECT_EQ(heard.size(), 2u);
  // Detached: nothing more, and the bus keeps no subscription.
  std::unique_ptr<Actor> back = scene.detach(root);
  bus.broadcast("SystemMessage", "two");
  EXPECT_EQ(heard.size(), 2u);
  // The scene is still alive here; its subscriptions end with the last listener, not with the
  // scene itself.
  EXPECT_EQ(bus.subscriber_count("SystemMessage"), 0);
  EXPECT_EQ(bus.subscriber_count("Other"), 0);
  // Attached again: heard again.
  scene.attach(std::move(back));
  bus.broadcast("Other", "three");
  EXPECT_EQ(heard.back(), "child:three");
}

TEST_F(Messages, RemovedOrDestroyedObjectsHearNothing) {
  Scene scene(bus);
  Frame& root = scene.attach(tree());
  // Taken out of the tree but still owned here, the child is alive and must nevertheless hear
  // nothing.
  std::unique_ptr<Actor> child = root.remove(*root.child("child"));
  bus.broadcast("SystemMessage", "a");
  EXPECT_EQ(heard, (std::vector<std::string>{"root:a"}));
  child.reset();
  bus.broadcast("Other", "b");
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(bus.subscriber_count("Other"), 0);
}

TEST_F(Messages, ADestroyedSceneLeavesNoSubscription) {
  {
    Scene scene(bus);
    scene.attach(tree());
    EXPECT_EQ(bus.subscriber_count("SystemMessage"), 1);  // one per message and scene
  }
  EXPECT_EQ(bus.subscriber_count("SystemMessage"), 0);
  bus.broadcast("SystemMessage", "late");
  EXPECT_TRUE(heard.empty());
}

TEST_F(Messages, ChildrenAddedOnScreenHearAndGetInit) {
  Scene scene(bus);
  Frame& root = scene.attach(Frame::make());
  int inits = 0;
  root.add(
      Quad::make().name("late").on("SystemMessage", note()).on("Init", [&](Actor&) { ++inits; }));
  // Init runs during add because the parent is already on screen.
  EXPECT_EQ(inits, 1);
  bus.broadcast("SystemMessage", "x");
  EXPECT_EQ(heard, (std::vector<std::string>{"late:x"}));
  // A handler added later on an object on screen hears from then on.
  root.on("Late", note());
  bus.broadcast("Late", "y");
  EXPECT_EQ(heard.back(), ":y");
}

TEST_F(Messages, AHandlerMayRemoveOthersDuringTheDelivery) {
  Scene scene(bus);
  Frame& root = scene.attach(Frame::make());
  // The second quad is destroyed while the broadcast that it also listens to is under way, so the
  // delivery has to leave out listeners that vanish before their turn.
  root.add(Quad::make().name("first").on("Clear", [&root](Actor&) {
    root.remove(*root.child("second"));  // destroyed at once
  }));
  root.add(Quad::make().name("second").on("Clear", note()));
  bus.broadcast("Clear");
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(scene.listener_count("Clear"), 1u);
}

TEST_F(Messages, SceneUpdateRunsEveryTree) {
  Scene scene(bus);
  Quad& a = scene.attach(Quad::make().linear(1).x(10));
  Quad& b = scene.attach(Quad::make().linear(2).x(10));
  scene.update(1);
  EXPECT_EQ(a.state().x, 10);
  // Halfway through its two-second tween, b has covered 5 of 10, while a has finished its
  // one-second tween.
  EXPECT_EQ(b.state().x, 5);
  EXPECT_EQ(a.scene(), &scene);
  EXPECT_EQ(scene.tree_count(), 2u);
}

}  // namespace
}  // namespace qlv::scene
