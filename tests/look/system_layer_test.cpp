#include "look/system_layer.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/system.hpp"
#include "core/utilities.hpp"
#include "host/host.hpp"
#include "look/later_subsystems.hpp"
#include "look/load_steps.hpp"
#include "look/play_link.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::Look {
namespace {

struct SystemLayerTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  bool card_up = false, card_gone = true;

  void SetUp() override {
    host.theme.set_string("ScreenSystemLayer", "CreditsInsertCard", "INSERT CARD");
    host.theme.set_string("ScreenSystemLayer", "CreditsGuest", "GUEST");
    host.theme.set_string("ScreenSystemLayer", "CreditsCredits", "CREDITS");
    host.theme.set_string("ScreenSystemLayer", "EventMode", "EVENT MODE");
    host.theme.set_string("ScreenSystemLayer", "FreePlay", "FREE PLAY");
    RegisterLookLoadSteps(sys);
  }
  void Load() {
    sys.load();
    sys.functions.define(fn::PlayLink::CardUp, [this] { return card_up; });
    sys.functions.define(fn::PlayLink::CardGone, [this] { return card_gone; });
    host.screens.set_new_screen("ScreenOptionsService");
  }
  const scene::Frame& Layer() const {
    for (const scene::Actor* tree : host.screens.picture_trees())
      if (tree->name() == "SystemLayer") return static_cast<const scene::Frame&>(*tree);
    throw std::logic_error("no system layer");
  }
  const scene::Frame& Strip() const { return *Layer().child_as<scene::Frame>("SystemMessage"); }
  double TextAlpha() const {
    return Strip().child("Text")->state().corner(scene::Corner::TopLeft).a;
  }
  double BackingAlpha() const {
    return Strip().child("Backing")->state().corner(scene::Corner::TopLeft).a;
  }
  std::string StripText() const { return Strip().child_as<scene::Text>("Text")->text(); }
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) host.frame();
  }
  void Message(const char* text, Value duration = {}, Value stack = {}) {
    Value p = Value::table(true);
    p.as_table().set("Message", text);
    if (!duration.is_nil()) p.as_table().set("Duration", duration);
    if (!stack.is_nil()) p.as_table().set("Stack", stack);
    host.messages.broadcast("SystemMessage", p);
  }
};

TEST(SystemLayerRules, MessagesTheirDurationsAndStacks) {
  struct Case {
    Value duration, stack;
    std::optional<double> want_duration;
    bool want_stack;
  };
  for (const Case& c :
       {Case{Value(), Value(), std::nullopt, false}, Case{Value(5), Value(), 5, false},
        Case{Value(true), Value(5), 5, true}, Case{Value(2), Value(true), 2, true}}) {
    Value p = Value::table(true);
    p.as_table().set("Message", "hi");
    p.as_table().set("Duration", c.duration);
    p.as_table().set("Stack", c.stack);
    const StripMessage m = StripMessage::From(p);
    EXPECT_EQ(m.duration, c.want_duration);
    EXPECT_EQ(m.stack, c.want_stack);
  }
  StripMessage m;
  EXPECT_DOUBLE_EQ(ShowingUntil(m, 10), 13.58);
  m.duration = 5;
  EXPECT_DOUBLE_EQ(ShowingUntil(m, 0), 5.25);
  std::string lines;
  for (int i = 1; i <= 25; ++i) lines = StackLines(lines, "line " + std::to_string(i));
  EXPECT_EQ(lines.substr(0, 7), "line 7\n");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 18);
  EXPECT_EQ(StackLines("a\n\nb", ""), "a\nb");
}

TEST_F(SystemLayerTest, SMShowsOnTheStripAndFades) {
  Load();
  SM(sys, Value("Hello"));
  EXPECT_EQ(StripText(), "Hello");
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);
  EXPECT_DOUBLE_EQ(BackingAlpha(), 0.85);
  Seconds(2.95);
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);
  Seconds(0.3);  // 3.25: the text is halfway, the backing still full
  EXPECT_NEAR(TextAlpha(), 0.5, 0.05);
  EXPECT_DOUBLE_EQ(BackingAlpha(), 0.85);
  Seconds(0.35);
  EXPECT_DOUBLE_EQ(TextAlpha(), 0);
  EXPECT_DOUBLE_EQ(BackingAlpha(), 0);
}

TEST_F(SystemLayerTest, AGivenDurationHoldsBothUntilThen) {
  Load();
  SM(sys, Value("Five"), 5.0);
  Seconds(4.95);
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);
  EXPECT_DOUBLE_EQ(BackingAlpha(), 0.85);
  Seconds(0.2);
  EXPECT_NEAR(TextAlpha(), 0.7, 0.05);
  EXPECT_NEAR(BackingAlpha(), 0.85 * 0.4, 0.05);
  Seconds(0.4);
  EXPECT_DOUBLE_EQ(TextAlpha(), 0);
}

TEST_F(SystemLayerTest, StackedMessagesGoUnderOneAnother) {
  Load();
  Message("ordinary");
  Message("first", Value(true), Value(5));  // the two the other way round
  EXPECT_EQ(StripText(), "first");          // the ordinary one ended displaying
  Seconds(1);
  Message("second", Value(), Value(true));
  EXPECT_EQ(StripText(), "first\nsecond");
  Seconds(3.5);  // the second's wait of 3.58 s has not run out
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);
  Seconds(0.2);
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);  // the hide began: 3 s more before the text fades
  Seconds(3.4);
  EXPECT_DOUBLE_EQ(TextAlpha(), 0);
}

TEST_F(SystemLayerTest, MessagesWaitWhileAPlayLinkCardIsUp) {
  Load();
  card_up = true;
  card_gone = false;
  SM(sys, Value("one"));
  SM(sys, Value("two"));
  EXPECT_DOUBLE_EQ(TextAlpha(), 0);
  card_up = false;
  Seconds(1);  // the card left for the song: still held
  EXPECT_DOUBLE_EQ(TextAlpha(), 0);
  card_gone = true;
  host.frame();
  EXPECT_EQ(StripText(), "two");
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);
  Seconds(2.9);
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);  // its full duration
}

TEST_F(SystemLayerTest, ACardOverAMessageOnShowHoldsItForLater) {
  Load();
  SM(sys, Value("shown"));
  Seconds(1);
  card_up = true;
  card_gone = false;
  host.messages.broadcast("PlayLinkCard");
  EXPECT_DOUBLE_EQ(TextAlpha(), 0);
  EXPECT_DOUBLE_EQ(BackingAlpha(), 0);
  Seconds(5);
  card_up = false;
  card_gone = true;
  host.messages.broadcast("PlayLinkCard");
  EXPECT_EQ(StripText(), "shown");
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);
  Seconds(2.9);
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);
}

TEST_F(SystemLayerTest, HideSystemMessageClearsAtOnce) {
  Load();
  SM(sys, Value("gone"));
  host.messages.broadcast("HideSystemMessage");
  EXPECT_DOUBLE_EQ(TextAlpha(), 0);
}

TEST_F(SystemLayerTest, TheCreditLine) {
  struct Case {
    const char* mode;
    int per_credit, coins;
    bool event;
    const char* line;
  };
  for (const Case& c :
       {Case{"CoinMode_Pay", 2, 5, false, "CREDITS     2     1/2"},
        Case{"CoinMode_Pay", 1, 3, false, "CREDITS     3"},
        Case{"CoinMode_Free", 1, 0, false, "FREE PLAY"}, Case{"CoinMode_Home", 1, 0, false, ""},
        Case{"CoinMode_Home", 1, 0, true, ""}, Case{"CoinMode_Pay", 1, 0, true, "EVENT MODE"}}) {
    host::Host h;
    System s{h.services()};
    h.theme.set_string("ScreenSystemLayer", "CreditsCredits", "CREDITS");
    h.theme.set_string("ScreenSystemLayer", "EventMode", "EVENT MODE");
    h.theme.set_string("ScreenSystemLayer", "FreePlay", "FREE PLAY");
    h.prefs.set("CoinMode", c.mode);
    h.prefs.set("CoinsPerCredit", c.per_credit);
    h.prefs.set("EventMode", c.event);
    h.game.insert_coins(c.coins);
    EXPECT_EQ(CreditLine(s), c.line) << c.mode << " " << c.coins;
  }
}

TEST_F(SystemLayerTest, TheCorners) {
  Load();
  host.game.join_player(PlayerNumber::P1);
  EXPECT_EQ(CornerCredit(sys, PlayerNumber::P1), "GUEST");  // memory cards off
  host.prefs.set("MemoryCards", true);
  EXPECT_EQ(CornerCredit(sys, PlayerNumber::P1), "INSERT CARD");
  host.game.set_profile(PlayerNumber::P1, ProfileInfo{true, "/Save/P", "Ada", false, "", "", 0});
  EXPECT_EQ(CornerCredit(sys, PlayerNumber::P1), "Ada");
  sys.functions.define(fn::MoneyMatch::FooterName, [](PlayerNumber pn) {
    return pn == PlayerNumber::P1 ? std::optional<std::string>("Ada (match)") : std::nullopt;
  });
  EXPECT_EQ(CornerCredit(sys, PlayerNumber::P1), "Ada (match)");
  EXPECT_EQ(CornerCredit(sys, PlayerNumber::P2), "");
  // On the results a side nobody plays is hidden.
  host.screens.set_new_screen("ScreenEvaluationStage");
  EXPECT_TRUE(Layer().child("CreditsP1")->state().visible);
  EXPECT_FALSE(Layer().child("CreditsP2")->state().visible);
}

TEST_F(SystemLayerTest, ModulesShowOnTheirScreenAndAFailureSkipsOnlyItself) {
  int module_commands = 0;
  auto giving = [&module_commands](const char* name) {
    return [&module_commands, name](System&) -> ModuleRun {
      return [&module_commands, name](System&) {
        ModuleObjects objects;
        auto frame = std::make_unique<scene::Frame>(scene::Frame::make().name(name));
        frame->on("Module", [&module_commands](scene::Actor&) { ++module_commands; });
        objects["ScreenOptionsService"].push_back(std::move(frame));
        return objects;
      };
    };
  };
  AddModule(sys, "A.lua", giving("a"));
  AddModule(sys, "Broken.lua", [](System&) -> ModuleRun { throw std::runtime_error("syntax"); });
  AddModule(sys, "Fails.lua", [](System&) -> ModuleRun {
    return [](System&) -> ModuleObjects { throw std::runtime_error("nil value"); };
  });
  AddModule(sys, "B.lua", giving("b"));
  Load();
  const auto* frame = Layer().child_as<scene::Frame>("Module ScreenOptionsService");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->child_count(), 2u);
  EXPECT_TRUE(frame->state().visible);
  host.frame();
  EXPECT_EQ(module_commands, 2);
  host.screens.set_new_screen("ScreenSystemOptions");
  EXPECT_FALSE(frame->state().visible);
  EXPECT_TRUE(host.log.contains("Loading module: /Themes/Quorlavine/Modules/A.lua"));
  EXPECT_TRUE(host.log.contains(
      host::LogLevel::Error,
      "Error loading module: /Themes/Quorlavine/Modules/Broken.lua with error:\n    syntax"));
  EXPECT_TRUE(host.log.contains(
      host::LogLevel::Error,
      "Error executing module: /Themes/Quorlavine/Modules/Fails.lua with error:\n    nil value"));
}

}  // namespace
}  // namespace qlv::Look
