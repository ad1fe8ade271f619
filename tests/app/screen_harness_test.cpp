// The screen tests' harness: what its waits, finds and spy say when a test goes wrong, and that
// it sets a screen up as asked.

#include "tests/screen_harness.hpp"

#include <gtest/gtest-spi.h>

#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv::tests {
namespace {

// What EXPECT_FATAL_FAILURE runs may not name the test's locals: it reaches the harness here.
ScreenHarness* harness = nullptr;

// Fixture that brings a ScreenTest up at "ScreenPressStart" and publishes itself through the
// namespace's pointer, so that a statement inside EXPECT_FATAL_FAILURE can still call it.
struct OnPressStart : ScreenTest {
  OnPressStart() : ScreenTest({.screen = "ScreenPressStart"}) {}
  void SetUp() override {
    // The base sets up first, so the pointer is published only once that has returned.
    ScreenTest::SetUp();
    harness = this;
  }
  // The fixture object lasts for one test, so the pointer is cleared before it can dangle.
  void TearDown() override { harness = nullptr; }
};

TEST_F(OnPressStart, RunUntilCountsTheFramesAndFailsAtTheLimitSayingWhatItWaitedFor) {
  // A condition that already holds costs no frames: the result is 0 and the limit of 5 plays no
  // part.
  EXPECT_EQ(run_until(
                "the screen to stand", [] { return true; }, 5),
            0);
  const double at = host.clock.seconds();
  // The result is the number of frames run: 0.1 s at sixty frames a second is 6, well inside the
  // limit of 60.
  EXPECT_EQ(run_until(
                "a tenth of a second", [&] { return host.clock.seconds() >= at + 0.1; }, 60),
            6);
  // The macro expects exactly one fatal failure whose message contains the given text. The harness
  // ends a failed call with a TestStopped, which has to be caught inside the statement, or it
  // would escape the macro before the message is compared.
  EXPECT_FATAL_FAILURE(
      try {
        harness->run_until(
            "the moon to rise", [] { return false; }, 7);
      } catch (const TestStopped&){},
      "waited 7 frames for the moon to rise in vain; the top screen is \"ScreenPressStart\"");
  EXPECT_FATAL_FAILURE(
      try { harness->run_until_screen("ScreenNowhere", 3); } catch (const TestStopped&){},
      "waited 3 frames for the screen \"ScreenNowhere\" in vain");
}

TEST_F(OnPressStart, RunForRunsTheClockOnBySixtyFramesASecond) {
  const double at = host.clock.seconds();
  // Half a second is 30 frames; the 3 frames run after it add 0.05 s, hence 0.55 below. The
  // comparison allows 1e-9 for rounding in the summed clock.
  run_for(0.5);
  EXPECT_NEAR(host.clock.seconds() - at, 0.5, 1e-9);
  run_frames(3);
  EXPECT_NEAR(host.clock.seconds() - at, 0.55, 1e-9);
}

TEST_F(OnPressStart, FindFollowsAPathOfNamesAndSaysWhichStepWasMissing) {
  // Here the screen's own name is a valid first step, unlike in FindIn, where the root's name is
  // not searched.
  scene::Frame& screen = find<scene::Frame>("ScreenPressStart");
  EXPECT_EQ(screen.name(), "ScreenPressStart");
  // Each step is looked for at any depth under the one before.
  const scene::Actor& prompt = find("ScreenPressStart/Prompt");
  // The addresses are compared, so the short path has to reach the very same actor and not just
  // one of the same name.
  EXPECT_EQ(&find("Prompt"), &prompt);
  EXPECT_TRUE(has("Prompt"));
  // A missing step makes has() return false without failing the test, which is what sets it apart
  // from find().
  EXPECT_FALSE(has("Prompt/NoSuchThing"));
  EXPECT_EQ(find_or_null<scene::Text>("ScreenPressStart"), nullptr);  // a frame, not a text

  // The message gives the whole path, then the step that failed and the actor it was sought under.
  // The expected text stops at "its children: " because a substring is enough, so the prompt
  // screen's children can change without breaking this test.
  EXPECT_FATAL_FAILURE(
      try { harness->find("ScreenPressStart/NoSuchThing"); } catch (const TestStopped&){},
      "find(\"ScreenPressStart/NoSuchThing\"): no \"NoSuchThing\" under \"ScreenPressStart\"; "
      "its children: ");
  // With the first step missing there is no parent to name, so the message lists the trees that
  // were searched.
  EXPECT_FATAL_FAILURE(
      try { harness->find("Nowhere/Prompt"); } catch (const TestStopped&){},
      "find(\"Nowhere/Prompt\"): no \"Nowhere\" under the screen's trees; the trees: "
      "\"_shared background\", \"ScreenPressStart\", \"SyncOverlay\", \"SystemLayer\"");
  // An actor that is found but has the wrong type gets its own message with both types, so it is
  // not mistaken for a missing name.
  EXPECT_FATAL_FAILURE(
      try { harness->find<scene::Text>("ScreenPressStart"); } catch (const TestStopped&){},
      "find(\"ScreenPressStart\"): it is a qlv::scene::Frame, not a qlv::scene::Text (the top "
      "screen is \"ScreenPressStart\")");
}

TEST(ScreenHarnessFindIn, LooksUnderTheRootAndNamesItsChildrenWhenAStepIsMissing) {
  // Builds Root with children A and B, then Deep under A and the text Leaf under Deep.
  scene::Frame root = scene::Frame::make().name("Root");
  // add() returns a reference to the child it added, so the chained call on the next line hangs
  // Leaf under Deep, not under A.
  scene::Frame& a = root.add(scene::Frame::make().name("A"));
  a.add(scene::Frame::make().name("Deep")).add(scene::Text::make("Common Normal").name("Leaf"));
  root.add(scene::Frame::make().name("B"));
  // "A/Leaf" passes over Deep, since a step may match at any depth; both calls must give the same
  // text.
  EXPECT_EQ(&FindIn<scene::Text>(root, "A/Leaf"), FindOrNullIn<scene::Text>(root, "Leaf"));
  EXPECT_EQ(FindOrNullIn(root, "Root"), nullptr);  // the root is not a step
  // Leaf stands under A, so the search below B must not widen to the rest of the tree.
  EXPECT_EQ(FindOrNullIn(root, "B/Leaf"), nullptr);
  // Static, because the macro runs its statement in a static function that cannot use automatic
  // locals. It is assigned separately so that it points to this run's root.
  static const scene::Frame* shared;
  shared = &root;
  // A and Deep are matched, so the message names Deep, the last step found, and lists its single
  // child.
  EXPECT_FATAL_FAILURE(
      try { FindIn(*shared, "A/Deep/Nope"); } catch (const TestStopped&){},
      "no \"Nope\" under \"Deep\"; its children: \"Leaf\"");
  EXPECT_FATAL_FAILURE(
      try { FindIn(*shared, "C"); } catch (const TestStopped&){},
      "no \"C\" under the root; its children: \"A\", \"B\"");
}

TEST_F(OnPressStart, TheSpyHearsWhatIsBroadcastFromItsMakingOnInOrder) {
  host.messages.broadcast("Before");
  // The spy is made after "Before" is sent, so that message must be absent from its record.
  MessageSpy spy = this->spy();
  // The two "Ping" messages carry different values of n, so the checks can tell which one last()
  // and all() return.
  Value one = Value::table(true);
  one.as_table().set("n", 1);
  Value two = Value::table(true);
  two.as_table().set("n", 2);
  host.messages.broadcast("Ping", one);
  host.messages.broadcast("Pong");
  host.messages.broadcast("Ping", two);
  EXPECT_FALSE(spy.heard("Before"));
  EXPECT_EQ(spy.count("Ping"), 2);
  EXPECT_EQ(spy.last("Ping").get("n").as_number(), 2);
  ASSERT_EQ(spy.all("Ping").size(), 2u);
  EXPECT_EQ(spy.all("Ping")[0].get("n").as_number(), 1);
  EXPECT_EQ(spy.names(), (std::vector<std::string>{"Ping", "Pong", "Ping"}));
  // Given a list of names, names() keeps just the messages on it.
  EXPECT_EQ(spy.names({"Pong"}), (std::vector<std::string>{"Pong"}));
  // What the screens say as time passes is heard too; a spy gone hears no more.
  { MessageSpy gone = this->spy(); }
  // Clearing empties the record but does not end the listening: "After" is still heard and stands
  // alone.
  spy.clear();
  host.messages.broadcast("After");
  EXPECT_EQ(spy.names(), (std::vector<std::string>{"After"}));

  static const MessageSpy* shared;
  shared = &spy;
  // The pings were heard before the clear, so last() fails as if they had not been sent, and the
  // message lists what has been heard since.
  EXPECT_FATAL_FAILURE(
      try { shared->last("Ping"); } catch (const TestStopped&){},
      "no \"Ping\" was broadcast since the spy began; it heard 1 messages: After");
}

TEST(ScreenHarnessSetup, PortraitShapePrefsAndLoadStepsComeBeforeTheLoad) {
  // These locals are declared before the harness because its callbacks write to them by reference.
  // Their starting values would fail the checks if a callback did not run.
  bool registered = false;
  double width_at_load = 0;
  ScreenHarness h({.load_steps = [&](System&) { registered = true; },
                   .shape = kPortrait,
                   .prefs = {{"CoinsPerCredit", 3}},
                   .before_load = [&](host::Host& host) { width_at_load = host.display.width(); },
                   .fixed_fonts = true});
  h.load();
  EXPECT_TRUE(registered);
  // The width was read inside before_load, so 640 shows that the portrait shape was already
  // applied by then.
  EXPECT_EQ(width_at_load, 640);
  EXPECT_EQ(h.host.display.height(), 1138);
  EXPECT_EQ(h.host.prefs.get("CoinsPerCredit").as_number(), 3);
  // The setup names no screen, so after the load there is no top screen and the name is empty.
  EXPECT_EQ(h.top_screen(), "");
  EXPECT_DOUBLE_EQ(scene::Runtime::Current().fonts().metrics("Common Normal")->line_height(), 20);
  EXPECT_EQ(&scene::Runtime::Current(), &h.host.runtime);
}

// The system is made with the fakes the setup names, a service every build has as well as an
// optional one, and without the optional services it leaves out; the rest are the host's.
TEST(ScreenHarnessSetup, TheSystemIsMadeWithTheSetupsFakesAndWithoutWhatItLeavesOut) {
  // Declared before the harness so that it is destroyed after it: the system refers to its
  // services.
  host::Host other;  // its services stand in for a test's fakes
  ScreenHarness h({.load_steps = [](System&) {},
                   .services =
                       [&](ServiceSwaps& s) {
                         s.stages = &other.game;
                         s.songs = &other.songs;
                         s.high_scores = &other.high_scores;
                       },
                   .without = {.music = true, .workouts = true}});
  EXPECT_EQ(&h.sys.svc.stages, &other.game);
  EXPECT_EQ(&h.sys.svc.songs, &other.songs);
  EXPECT_EQ(h.sys.svc.high_scores, &other.high_scores);
  EXPECT_EQ(h.sys.svc.music, nullptr);
  EXPECT_EQ(h.sys.svc.workouts, nullptr);
  // The host's game fills both the stages and the players slot, yet only stages was swapped, so
  // players must still point to the host's own.
  EXPECT_EQ(&h.sys.svc.players, &h.host.game);
  EXPECT_EQ(h.sys.svc.profiles, &h.host.profiles);
}

TEST(ScreenHarnessSetup, TheFirstScreenIsTheProgramsFirst) {
  ScreenHarness h({.first_screen = true});
  h.load();
  EXPECT_EQ(h.top_screen(), "ScreenInit");
  // The limit is in frames: 90 * 60 is 5400, or 90 seconds at sixty frames a second.
  h.run_until_screen("ScreenPressStart", 90 * 60);
}

}  // namespace
}  // namespace qlv::tests
