/*
 * Drives the look's system layer, the strip for system messages plus the credit line, corner
 * credits, avatars and screen modules, through the messages and screen changes it listens to. The
 * fixture puts theme strings in place, loads the system when a test asks, and replaces the two
 * play-link queries with flags that the test flips. Tests then broadcast, move time on with
 * run_for or single frames, and read text, alpha and position back from the actors. The rules that
 * need no actors are tested by direct calls.
 */
#include "look/system_layer.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "core/utilities.hpp"
#include "host/host.hpp"
#include "look/later_subsystems.hpp"
#include "look/load_steps.hpp"
#include "look/play_link.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Look {
namespace {

// The system loads when the test says, once it has set the machine up.
struct SystemLayerTest : ::testing::Test, tests::ScreenHarness {
  // The strings are set before the load, so code that reads them while loading finds them too.
  SystemLayerTest()
      : ScreenHarness(
            {.load_steps = [](System& sys) { RegisterLookLoadSteps(sys); },
             .before_load =
                 [](host::Host& host) {
                   host.theme.set_string("ScreenSystemLayer", "CreditsInsertCard", "INSERT CARD");
                   host.theme.set_string("ScreenSystemLayer", "CreditsGuest", "GUEST");
                   host.theme.set_string("ScreenSystemLayer", "CreditsCredits", "CREDITS");
                   host.theme.set_string("ScreenSystemLayer", "EventMode", "EVENT MODE");
                   host.theme.set_string("ScreenSystemLayer", "FreePlay", "FREE PLAY");
                 }}) {}
  // Two flags, because a card can be down (card_up false) and still not be gone. The defaults
  // describe a machine with no card.
  bool card_up = false, card_gone = true;

  // Modules must be added before this call. The queries are defined after load() so that they take
  // over from anything the load steps defined, and they read the flags at each call, so a test may
  // flip a flag at any moment.
  void Load() {
    load();
    sys.functions.define(fn::PlayLink::CardUp, [this] { return card_up; });
    sys.functions.define(fn::PlayLink::CardGone, [this] { return card_gone; });
    host.screens.set_new_screen("ScreenOptionsService");
  }
  // Layer() and the helpers below it need Load() to have run, since they look actors up by name
  // and dereference the result.
  const scene::Frame& Layer() const { return find<scene::Frame>("SystemLayer"); }
  const scene::Frame& Strip() const { return *Layer().child_as<scene::Frame>("SystemMessage"); }
  // Alpha is kept for each corner; the top left one stands for the whole text here and for the
  // whole backing below.
  double TextAlpha() const {
    return Strip().child("Text")->state().corner(scene::Corner::TopLeft).a;
  }
  double BackingAlpha() const {
    return Strip().child("Backing")->state().corner(scene::Corner::TopLeft).a;
  }
  std::string StripText() const { return Strip().child_as<scene::Text>("Text")->text(); }
  // Broadcasts the raw message, so a test can give the fields in forms that SM() calls here do not
  // use. A nil argument leaves its key out of the table.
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
  // The third case has the two fields swapped: a Duration of true with a Stack of 5 must read as 5
  // seconds, stacked. A nil field counts as not given.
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
  // Without a duration the strip shows for 3.58 s, so from 10 it ends at 13.58. A given duration
  // gets 0.25 s on top, the time the backing takes to fade.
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

// With no duration given, the text holds for 3 s and fades over half a second, while the backing
// starts later and is gone at 3.58 s. The checks at 2.95, 3.25 and 3.6 s fall on either side of
// those points.
TEST_F(SystemLayerTest, SMShowsOnTheStripAndFades) {
  Load();
  SM(sys, Value("Hello"));
  EXPECT_EQ(StripText(), "Hello");
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);
  EXPECT_DOUBLE_EQ(BackingAlpha(), 0.85);
  run_for(2.95);
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);
  run_for(0.3);  // 3.25: the text is halfway, the backing still full
  EXPECT_NEAR(TextAlpha(), 0.5, 0.05);
  EXPECT_DOUBLE_EQ(BackingAlpha(), 0.85);
  run_for(0.35);
  EXPECT_DOUBLE_EQ(TextAlpha(), 0);
  EXPECT_DOUBLE_EQ(BackingAlpha(), 0);
}

// With a duration, text and backing start to fade together, at different speeds. At 5.15 s the
// text is 0.15 s into a fade of 0.5 s, leaving 0.7, and the backing 0.15 s into one of 0.25 s,
// leaving 0.4 of its 0.85.
TEST_F(SystemLayerTest, AGivenDurationHoldsBothUntilThen) {
  Load();
  SM(sys, Value("Five"), 5.0);
  run_for(4.95);
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);
  EXPECT_DOUBLE_EQ(BackingAlpha(), 0.85);
  run_for(0.2);
  EXPECT_NEAR(TextAlpha(), 0.7, 0.05);
  EXPECT_NEAR(BackingAlpha(), 0.85 * 0.4, 0.05);
  run_for(0.4);
  EXPECT_DOUBLE_EQ(TextAlpha(), 0);
}

// The newest message sets when the stack hides, even if an older one asked for longer. The second
// comes at 1 s and its wait ends at 4.58 s, before the first's 5.25 s. Then 3 s of hold and half a
// second of fade end at 8.08 s, just inside the 8.1 s this test runs.
TEST_F(SystemLayerTest, StackedMessagesGoUnderOneAnother) {
  Load();
  Message("ordinary");
  Message("first", Value(true), Value(5));  // the two the other way round
  EXPECT_EQ(StripText(), "first");          // the ordinary one ended displaying
  run_for(1);
  Message("second", Value(), Value(true));
  EXPECT_EQ(StripText(), "first\nsecond");
  run_for(3.5);  // the second's wait of 3.58 s has not run out
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);
  run_for(0.2);
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);  // the hide began: 3 s more before the text fades
  run_for(3.4);
  EXPECT_DOUBLE_EQ(TextAlpha(), 0);
}

// Of two ordinary messages held back, only the later is shown. No broadcast announces that the
// card is gone, so the layer has to notice it on its own in the next frame.
TEST_F(SystemLayerTest, MessagesWaitWhileAPlayLinkCardIsUp) {
  Load();
  card_up = true;
  card_gone = false;
  SM(sys, Value("one"));
  SM(sys, Value("two"));
  EXPECT_DOUBLE_EQ(TextAlpha(), 0);
  card_up = false;
  run_for(1);  // the card left for the song: still held
  EXPECT_DOUBLE_EQ(TextAlpha(), 0);
  card_gone = true;
  host.frame();
  EXPECT_EQ(StripText(), "two");
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);
  // The time starts when the message appears; counted from the SM() call over a second earlier,
  // the text would already be fading.
  run_for(2.9);
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);  // its full duration
}

// The interrupted message starts over with its full time. It had been up for 1 s, so with only the
// remainder left it would be fading well before the last check at 2.9 s.
TEST_F(SystemLayerTest, ACardOverAMessageOnShowHoldsItForLater) {
  Load();
  SM(sys, Value("shown"));
  run_for(1);
  card_up = true;
  card_gone = false;
  host.messages.broadcast("PlayLinkCard");
  EXPECT_DOUBLE_EQ(TextAlpha(), 0);
  EXPECT_DOUBLE_EQ(BackingAlpha(), 0);
  // Longer than the message's whole 3.58 s, so it must not run out under the card.
  run_for(5);
  card_up = false;
  card_gone = true;
  host.messages.broadcast("PlayLinkCard");
  EXPECT_EQ(StripText(), "shown");
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);
  run_for(2.9);
  EXPECT_DOUBLE_EQ(TextAlpha(), 1);
}

// No frame runs between the broadcast and the check, so the clearing has to happen inside the
// message handler.
TEST_F(SystemLayerTest, HideSystemMessageClearsAtOnce) {
  Load();
  SM(sys, Value("gone"));
  host.messages.broadcast("HideSystemMessage");
  EXPECT_DOUBLE_EQ(TextAlpha(), 0);
}

// Five coins at two a credit make 2 credits with 1 of 2 coins towards the next; at one coin a
// credit no fraction is written. Event mode replaces the line in pay mode but leaves home mode
// empty.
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
    // A new host for each case, so coins and preferences do not carry over. The system is never
    // loaded: CreditLine works without the layer.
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

// A picture's header of that size: all the host reads of it.
std::string Png(unsigned w, unsigned h) {
  // The length is given because the literal holds zero bytes, at the first of which the string
  // would otherwise end.
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // Each size goes in as four bytes, highest first: 64 becomes 0, 0, 0, 64.
  for (unsigned v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>(v >> shift & 0xFF));
  return s + std::string(17, '\0');
}

// The picture is 64 by 48 but must stand 32 by 32, so it is stretched to a square. Player 1 sits
// in the bottom left corner and player 2 in the bottom right, each aligned to its own edge.
TEST_F(SystemLayerTest, AvatarsComeAtTheirPlaceAndOnlyFadeIn) {
  Load();
  const double w = host.display.width(), h = host.display.height();
  struct Case {
    PlayerNumber pn;
    const char* sprite;
    double x, halign;
  };
  for (const Case& c : {Case{PlayerNumber::P1, "SystemLayer/AvatarP1", 0, 0},
                        Case{PlayerNumber::P2, "SystemLayer/AvatarP2", w, 1}}) {
    SCOPED_TRACE(c.sprite);
    const std::string dir = c.pn == PlayerNumber::P1 ? "/Save/A/" : "/Save/B/";
    ASSERT_TRUE(host.files.write(dir + "avatar.png", Png(64, 48)));
    host.game.join_player(c.pn);
    host.game.set_profile(c.pn, ProfileInfo{true, dir, "Ada", false, "", "", 0});
    host.messages.broadcast("PlayerProfileSet", Value());
    run_frames(2);
    const auto& avatar = find<scene::Sprite>(c.sprite);
    // Halfway through its fade it already stands 32 by 32 in its corner.
    const scene::ActorState& now = avatar.state();
    EXPECT_GT(now.corner(scene::Corner::TopLeft).a, 0);
    EXPECT_LT(now.corner(scene::Corner::TopLeft).a, 1);
    EXPECT_DOUBLE_EQ(now.width * now.zoom_x, 32);
    EXPECT_DOUBLE_EQ(now.height * now.zoom_y, 32);
    EXPECT_DOUBLE_EQ(now.x, c.x);
    EXPECT_DOUBLE_EQ(now.y, h);
    EXPECT_DOUBLE_EQ(now.halign, c.halign);
    EXPECT_DOUBLE_EQ(now.valign, 1);
    // The profile cleared mid-fade: gone at once.
    run_frames(1);
    // The running fade must be cut off as well as the sprite hidden, or it would go on raising the
    // alpha; hence the check that no tween time is left. The same sprite is used again below.
    host.game.set_profile(c.pn, std::nullopt);
    host.messages.broadcast("PlayerProfileSet", Value());
    run_frames(2);
    EXPECT_FALSE(avatar.state().visible);
    EXPECT_DOUBLE_EQ(avatar.state().corner(scene::Corner::TopLeft).a, 0);
    EXPECT_DOUBLE_EQ(avatar.tween_time_left(), 0);
    // Shown again, it fades in once more over 0.075 s, in place from its first frame.
    host.game.set_profile(c.pn, ProfileInfo{true, dir, "Ada", false, "", "", 0});
    host.messages.broadcast("PlayerProfileSet", Value());
    run_frames(2);
    EXPECT_DOUBLE_EQ(avatar.state().x, c.x);
    EXPECT_LT(avatar.state().corner(scene::Corner::TopLeft).a, 1);
    run_for(0.1);
    EXPECT_DOUBLE_EQ(avatar.state().corner(scene::Corner::TopLeft).a, 1);
  }
}

// Each step adds a source that outranks the one before: guest, the request for a card, the
// profile's name, then the name given by a money match. A side that has not joined gets an empty
// text.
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

// A module can fail at two points, when it is loaded and when the function it returned is run.
// Each failure is logged with its own wording, and B.lua, added last, must still come through.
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
  // The layer gathers the objects of all modules for one screen in a frame named after that
  // screen, visible only there.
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
