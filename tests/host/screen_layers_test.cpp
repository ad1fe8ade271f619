/*
 * Checks how a screen is put together from layers: which are chosen, in what order they are drawn,
 * what they hear and how long their transitions hold the screen. The tests register layer
 * factories under a screen name and a ScreenLayer kind, then show the screen, whose layers are
 * built at that point. Two records are compared: tree_names reads what is drawn now, while heard
 * collects what the layers were told since it was last cleared. Theme metrics steer the choice
 * through fallback screens and keys such as InLayer. Transition tests move the host's time on with
 * run_for.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"

namespace qlv::host {
namespace {

struct ScreenLayers : ::testing::Test {
  // A layer that writes down the lifecycle commands and messages it gets, under its name.
  LayerFactory layer(const std::string& name, double on_tween = 0) {
    // Each call builds a new frame, since the same layer may be needed again when its screen is
    // shown another time. Everything captured besides this is a copy, as the factory outlives the
    // call that made it.
    return [this, name, on_tween] {
      auto frame = std::make_unique<scene::Frame>(scene::Frame::make().name(name));
      // The handlers capture the pointer and not a string; that holds because literals live as
      // long as the program.
      for (const char* command : {"Init", "On", "Off", "Cancel", "SystemMessage"})
        frame->on(command, [this, name, command, on_tween](scene::Actor& a) {
          heard.push_back(name + " " + command);
          // The tween gives the layer its length: a transition lasts as long as the tween that On
          // starts. With the default of 0 none is started. The target of 10 has no meaning of its
          // own.
          if (std::string_view(command) == "On" && on_tween > 0) a.linear(on_tween).x(10);
        });
      return frame;
    };
  }
  // The names of what is drawn, bottom to top: the top screen's trees (its frame's children in
  // place of its frame), then the system layer.
  std::vector<std::string> tree_names() const {
    std::vector<std::string> out;
    // Without a top screen root is null, so no tree is unfolded and each goes in under its own
    // name.
    const scene::Actor* root = host.screens.top() ? host.screens.top()->root() : nullptr;
    for (const scene::Actor* tree : host.screens.picture_trees()) {
      // The background and the system layer are trees of their own and are written as they are.
      // The screen's frame bears the same name as its content, so listing it too would show
      // "ScreenLogo" twice.
      if (tree != root) {
        out.push_back(tree->name());
        continue;
      }
      for (std::size_t i = 0; i < root->child_count(); ++i)
        out.push_back(root->child_at(i)->name());
    }
    return out;
  }
  // The top screen's content (the first tree over its background and underlay).
  const scene::Frame* content() const {
    // Needs a top screen. Gives null when no tree bears the screen's name, or when the one that
    // does is not a Frame.
    for (const scene::Actor* tree : host.screens.top()->trees())
      if (tree->name() == host.screens.top_screen_name())
        return dynamic_cast<const scene::Frame*>(tree);
    return nullptr;
  }
  // The name broadcast is the command name the frames from layer() listen for, so each frame
  // reached adds one entry to heard.
  void message() { host.messages.broadcast("SystemMessage"); }

  Host host;
  std::vector<std::string> heard;
};

TEST_F(ScreenLayers, LayersByNameInTheirOrderWithoutRegardToCase) {
  // Holding the handles keeps the registrations alive until the test ends.
  std::vector<Subscription> handles;
  // Registered out of order and under names in any case; one factory gives nothing.
  handles.push_back(host.screens.add_layer("screenlogo", ScreenLayer::Cancel, layer("cancel")));
  handles.push_back(host.screens.add_layer("SCREENLOGO", ScreenLayer::Overlay, layer("overlay")));
  handles.push_back(host.screens.add_layer("ScreenLogo", ScreenLayer::Background, layer("bg")));
  handles.push_back(host.screens.add_layer("ScreenLogo", ScreenLayer::Underlay,
                                           [] { return std::unique_ptr<scene::Frame>(); }));
  handles.push_back(host.screens.add_layer("ScreenLogo", ScreenLayer::In, layer("in")));
  handles.push_back(
      host.screens.add_layer("ScreenLogo", ScreenLayer::Decorations, layer("decorations")));
  handles.push_back(host.screens.add_layer("ScreenLogo", ScreenLayer::Out, layer("out")));
  handles.push_back(host.screens.add_layer("ScreenTitleJoin", ScreenLayer::Overlay, layer("x")));
  host.screens.set_new_screen("ScreenLogo");
  // The kind decides the place, not the order of registration: cancel was added first and is drawn
  // last. The factory that gave null leaves no tree between "bg" and the content, and "x" belongs
  // to another screen.
  EXPECT_EQ(tree_names(), (std::vector<std::string>{"bg", "ScreenLogo", "overlay", "decorations",
                                                    "in", "out", "cancel"}));
  // Every layer got Init; On went to all but the out- and cancel-transitions.
  EXPECT_EQ(heard, (std::vector<std::string>{"bg Init", "overlay Init", "decorations Init",
                                             "in Init", "out Init", "cancel Init", "bg On",
                                             "overlay On", "decorations On", "in On"}));
  // A screen without layers has its content alone.
  host.screens.set_new_screen("ScreenInit");
  EXPECT_EQ(tree_names(), (std::vector<std::string>{"ScreenInit"}));
}

// A gameplay screen's own song background stands under all its layers.
TEST_F(ScreenLayers, AScreenWithoutALayerTakesItsFallbackScreens) {
  Subscription gameplay =
      host.screens.add_layer("ScreenGameplay", ScreenLayer::Overlay, layer("gameplay overlay"));
  Subscription own =
      host.screens.add_layer("ScreenGameplayShared", ScreenLayer::Underlay, layer("shared"));
  host.screens.set_new_screen("ScreenGameplayShared");
  // The search is made for each kind apart. The screen's own underlay does not stop it from taking
  // the overlay of ScreenGameplay, which its fallback leads to.
  EXPECT_EQ(tree_names(), (std::vector<std::string>{"SongBackground", "shared",
                                                    "ScreenGameplayShared", "gameplay overlay"}));
  Subscription shared_overlay =
      host.screens.add_layer("ScreenGameplayShared", ScreenLayer::Overlay, layer("own overlay"));
  host.screens.set_new_screen("ScreenGameplayShared");
  // The screen's own overlay takes the place of the fallback's; the two are not drawn together.
  EXPECT_EQ(tree_names(), (std::vector<std::string>{"SongBackground", "shared",
                                                    "ScreenGameplayShared", "own overlay"}));
}

TEST_F(ScreenLayers, TheFallbackChainIsWalkedOnceThroughALoopToEveryScreensDefaults) {
  // ScreenA -> ScreenB -> ScreenC; ScreenLoopA <-> ScreenLoopB, which names a missing layer.
  for (const char* screen : {"ScreenA", "ScreenB", "ScreenC", "ScreenLoopA", "ScreenLoopB"})
    host.theme.set_metric(screen, "Class", Value("plain"));
  host.theme.set_metric("ScreenA", "Fallback", Value("ScreenB"));
  host.theme.set_metric("ScreenB", "Fallback", Value("ScreenC"));
  host.theme.set_metric("ScreenLoopA", "Fallback", Value("ScreenLoopB"));
  host.theme.set_metric("ScreenLoopB", "Fallback", Value("ScreenLoopA"));
  // No layer is registered under this name, so the walk must warn and go on as if the key were not
  // set.
  host.theme.set_metric("ScreenLoopB", "OverlayLayer", Value("nowhere"));
  Subscription c = host.screens.add_layer("ScreenC", ScreenLayer::Overlay, layer("c overlay"));
  Subscription every = host.screens.add_layer("Screen", ScreenLayer::Overlay, layer("every"));
  struct Case {
    const char* screen;
    std::vector<std::string> trees;
  };
  // ScreenA and ScreenB have no overlay, so ScreenA ends up with that of ScreenC. ScreenLoopA goes
  // to ScreenLoopB, finds nothing, comes back to itself and stops there, and then the defaults
  // under "Screen" are asked. The first two cases never get "every", because the chain has already
  // given them a layer.
  for (const Case& k : {Case{"ScreenA", {"ScreenA", "c overlay"}},  // two steps up
                        Case{"ScreenC", {"ScreenC", "c overlay"}},  // its own
                        Case{"ScreenLoopA", {"ScreenLoopA", "every"}}}) {
    host.screens.set_new_screen(k.screen);
    EXPECT_EQ(tree_names(), k.trees) << k.screen;
  }
  // The loop's screens were asked once each: the missing layer is warned of once.
  int missing = 0;
  // The comparison counts as 1 or 0, so the sum is the number of matching lines.
  for (const LogLine& line : host.log.lines())
    missing += line.text.find("There is no layer named \"nowhere\"") != std::string::npos;
  EXPECT_EQ(missing, 1);
  EXPECT_TRUE(host.log.contains("The Fallback chain of ScreenLoopA comes back to ScreenLoopA"));
}

TEST_F(ScreenLayers, ALaterLayerStandsOverAnEarlierOneWhileItsHandleLives) {
  Subscription first = host.screens.add_layer("ScreenLogo", ScreenLayer::Overlay, layer("first"));
  Subscription second = host.screens.add_layer("ScreenLogo", ScreenLayer::Overlay, layer("second"));
  host.screens.set_new_screen("ScreenLogo");
  EXPECT_EQ(tree_names(), (std::vector<std::string>{"ScreenLogo", "second"}));
  // The earlier registration was covered, not overwritten, so it comes back once the later one is
  // gone. The screen is shown again because layers are chosen when a screen is built.
  second.reset();
  host.screens.set_new_screen("ScreenLogo");
  EXPECT_EQ(tree_names(), (std::vector<std::string>{"ScreenLogo", "first"}));
  first.reset();
  host.screens.set_new_screen("ScreenLogo");
  EXPECT_EQ(tree_names(), (std::vector<std::string>{"ScreenLogo"}));
}

TEST_F(ScreenLayers, LeavingPlaysOffOrCancelAndWaitsForItsTransition) {
  struct Case {
    const char* name;
    const char* button;
    std::vector<std::string> expected;
    const char* lands_on;
  };
  // The layers that stay hear Off or Cancel before the transition gets its On, and the transition
  // that is not used hears nothing. The resolver below would name ScreenSelectMusic for either
  // way, so landing on ScreenLogo shows that Back did not ask it.
  const Case cases[] = {
      {"forward", "Start", {"overlay Off", "out On"}, "ScreenSelectMusic"},
      {"back", "Back", {"overlay Cancel", "cancel On"}, "ScreenLogo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host fresh;
    heard.clear();
    std::vector<Subscription> handles;
    handles.push_back(
        fresh.screens.add_layer("ScreenTitleJoin", ScreenLayer::Overlay, layer("overlay")));
    handles.push_back(
        fresh.screens.add_layer("ScreenTitleJoin", ScreenLayer::Out, layer("out", 0.5)));
    handles.push_back(
        fresh.screens.add_layer("ScreenTitleJoin", ScreenLayer::Cancel, layer("cancel", 0.5)));
    Subscription resolver = fresh.screens.set_step_resolver(
        [](const std::string&) { return std::optional<std::string>("ScreenSelectMusic"); });
    fresh.screens.set_new_screen("ScreenTitleJoin");
    // Drops the Init and On entries from showing the screen, leaving just what the button causes.
    heard.clear();
    fresh.screens.press(P1, c.button);
    EXPECT_EQ(heard, c.expected);
    fresh.loop.run_for(0.4);  // the transition's half second is not over yet
    EXPECT_EQ(fresh.screens.top_screen_name(), "ScreenTitleJoin");
    // Now 0.6 seconds have passed, beyond the 0.5 of the tween. Checking a tenth of a second to
    // either side keeps the test from hanging on the exact frame.
    fresh.loop.run_for(0.2);
    EXPECT_EQ(fresh.screens.top_screen_name(), c.lands_on);
  }
}

TEST_F(ScreenLayers, TheConfigurationNamesLayersAndEveryScreenHasTheDefaults) {
  std::vector<Subscription> handles;
  handles.push_back(host.screens.add_layer("Screen", ScreenLayer::In, layer("default in")));
  handles.push_back(host.screens.add_layer("Screen", ScreenLayer::Out, layer("default out")));
  handles.push_back(host.screens.add_layer("_wait", ScreenLayer::In, layer("_wait")));
  handles.push_back(host.screens.add_layer("_dark", ScreenLayer::Background, layer("_dark")));
  handles.push_back(host.screens.add_layer("ScreenLogo", ScreenLayer::Out, layer("logo out")));
  struct Case {
    const char* name;
    std::map<std::string, std::string> config;  // keys of ScreenLogo
    std::vector<std::string> trees;
  };
  // A layer registered for the screen itself comes first, then one named by the metric, then the
  // default under "Screen". So with both keys set to "_wait" the in-layer changes from "default
  // in" to "_wait", while "logo out" stays. A list of names makes one layer, which bears the list
  // as its name just as it was written.
  const Case cases[] = {
      {"its own over the defaults", {}, {"ScreenLogo", "default in", "logo out"}},
      {"named layers, under its own",
       {{"InLayer", "_wait"}, {"OutLayer", "_wait"}},
       {"ScreenLogo", "_wait", "logo out"}},
      {"a layer of another kind",
       {{"BackgroundLayer", "_dark"}},
       {"_dark", "ScreenLogo", "default in", "logo out"}},
      {"several in one", {{"InLayer", "_wait, _dark"}}, {"ScreenLogo", "_wait, _dark", "logo out"}},
      {"an unknown name: as if none were named",
       {{"InLayer", "_none"}},
       {"ScreenLogo", "default in", "logo out"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one Host, so each key is written every time; an empty Value clears what the
    // case before may have set.
    for (const char* key : {"InLayer", "OutLayer", "BackgroundLayer"}) {
      auto it = c.config.find(key);
      host.theme.set_metric("ScreenLogo", key, it == c.config.end() ? Value() : Value(it->second));
    }
    host.screens.set_new_screen("ScreenLogo");
    EXPECT_EQ(tree_names(), c.trees);
  }
  // A screen's fallback screen comes before the defaults.
  handles.push_back(host.screens.add_layer("ScreenGameplay", ScreenLayer::In, layer("play in")));
  host.screens.set_new_screen("ScreenGameplayShared");
  // The fallback screen has an in-layer only, so the out-layer still comes from the defaults.
  EXPECT_EQ(tree_names(), (std::vector<std::string>{"SongBackground", "ScreenGameplayShared",
                                                    "play in", "default out"}));
}

TEST_F(ScreenLayers, SeveralNamedLayersStartTogetherAndLastAsTheLongest) {
  std::vector<Subscription> handles;
  handles.push_back(host.screens.add_layer("_sound", ScreenLayer::In, layer("_sound")));
  handles.push_back(host.screens.add_layer("_pop", ScreenLayer::In, layer("_pop", 0.3)));
  host.theme.set_metric("ScreenLogo", "InLayer", Value("_sound,_pop"));
  heard.clear();
  host.screens.set_new_screen("ScreenLogo");
  // Both parts get Init before either gets On, so they start at the same moment.
  EXPECT_EQ(heard, (std::vector<std::string>{"_sound Init", "_pop Init", "_sound On", "_pop On"}));
  const scene::Actor* in = host.screens.top()->layer(ScreenLayer::In);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->name(), "_sound,_pop");
  // Of the two parts only "_pop" has a tween, so 0.3 is left for the whole. The exact value holds
  // because no frame has run since the screen was shown.
  EXPECT_DOUBLE_EQ(in->subtree_tween_time_left(), 0.3);
}

TEST_F(ScreenLayers, EachLayerIsBuiltOnceAndTheBackgroundStandsApart) {
  std::map<std::string, int> built;
  // The counts are captured by reference so that the test can read them after the factories have
  // run; the name is copied.
  auto counted = [&](const std::string& name) -> LayerFactory {
    return [&built, name] {
      ++built[name];
      return std::make_unique<scene::Frame>(scene::Frame::make().name(name));
    };
  };
  std::vector<Subscription> handles;
  handles.push_back(host.screens.add_layer("ScreenLogo", ScreenLayer::Background, counted("bg")));
  handles.push_back(host.screens.add_layer("ScreenLogo", ScreenLayer::Underlay, counted("under")));
  handles.push_back(host.screens.add_layer("ScreenLogo", ScreenLayer::In, counted("in")));
  host.screens.set_new_screen("ScreenLogo");
  // A layer built twice would show a 2 here, and one never built would have no entry at all.
  EXPECT_EQ(built, (std::map<std::string, int>{{"bg", 1}, {"in", 1}, {"under", 1}}));
  // Drawn: the background, then the screen's own frame with everything else.
  const std::vector<const scene::Actor*> roots = host.screens.picture_trees();
  // The in-layer and the underlay do not count as roots, since they hang under the screen's frame.
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name(), "bg");
  EXPECT_EQ(roots[1], host.screens.top()->root());
  EXPECT_EQ(roots[1]->name(), "ScreenLogo");
  EXPECT_EQ(host.screens.top()->layer(ScreenLayer::In)->parent(), host.screens.top()->root());
  // The background has no parent, which is why picture_trees has to list it beside the frame.
  EXPECT_EQ(host.screens.top()->layer(ScreenLayer::Background)->parent(), nullptr);
}

TEST_F(ScreenLayers, ACancelMayGoThroughTheOutLayer) {
  std::vector<Subscription> handles;
  // The two lengths differ on purpose. The screen must still be up after 0.4 seconds, which the
  // cancel-layer's 0.1 could not bring about.
  handles.push_back(host.screens.add_layer("ScreenTitleJoin", ScreenLayer::Out, layer("out", 0.5)));
  handles.push_back(
      host.screens.add_layer("ScreenTitleJoin", ScreenLayer::Cancel, layer("cancel", 0.1)));
  host.theme.set_metric("ScreenTitleJoin", "CancelThroughOut", Value(true));
  host.screens.set_new_screen("ScreenTitleJoin");
  EXPECT_EQ(host.screens.previous_screen_name(), "ScreenLogo");
  EXPECT_EQ(host.screens.next_screen_name(), "");
  heard.clear();
  host.screens.press(P1, "Back");
  // The out-layer plays the transition and then hears Cancel like any other layer, while the
  // cancel-layer is left out altogether. On the usual way back the order is the reverse: Cancel to
  // the layers first, then On to the transition.
  EXPECT_EQ(heard, (std::vector<std::string>{"out On", "out Cancel"}));
  EXPECT_EQ(host.screens.next_screen_name(), "ScreenLogo");
  host.loop.run_for(0.4);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenTitleJoin");
  host.loop.run_for(0.2);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenLogo");
  // A previous screen that is a step's expression is not asked before the screen goes back.
  host.screens.set_new_screen("ScreenSelectMusic");
  // An empty name here does not mean that Back leads nowhere, only that the answer is not worked
  // out yet.
  EXPECT_EQ(host.screens.previous_screen_name(), "");
}

TEST_F(ScreenLayers, MessagesReachOnlyTheTreesOnScreen) {
  Subscription logo = host.screens.add_layer("ScreenLogo", ScreenLayer::Overlay, layer("logo"));
  Subscription join =
      host.screens.add_layer("ScreenTitleJoin", ScreenLayer::Overlay, layer("join"));
  host.screens.set_new_screen("ScreenLogo");
  heard.clear();
  message();
  EXPECT_EQ(heard, (std::vector<std::string>{"logo SystemMessage"}));
  // The logo screen ends; its trees live until the next update but hear nothing more.
  host.screens.set_new_screen("ScreenTitleJoin");
  heard.clear();
  message();
  EXPECT_EQ(heard, (std::vector<std::string>{"join SystemMessage"}));
  // Once the frame has passed, the outcome must be the same as before it.
  host.frame();
  heard.clear();
  message();
  EXPECT_EQ(heard, (std::vector<std::string>{"join SystemMessage"}));
}

TEST_F(ScreenLayers, TheSystemLayerStaysAboveEveryScreenAndNeverGetsOn) {
  Subscription handle = host.screens.set_system_layer(layer("system"));
  // Init comes as soon as the layer is set, even with no screen up.
  EXPECT_EQ(heard, (std::vector<std::string>{"system Init"}));
  for (const char* screen : {"ScreenLogo", "ScreenTitleJoin"}) {
    host.screens.set_new_screen(screen);
    host.frame();
    EXPECT_EQ(tree_names(), (std::vector<std::string>{screen, "system"}));
  }
  host.screens.press(P1, "Back");
  host.frame();
  message();
  // Nothing was cleared since the start, so this covers two screens shown and one left by Back:
  // the system layer heard no On, Off or Cancel from any of it.
  EXPECT_EQ(heard, (std::vector<std::string>{"system Init", "system SystemMessage"}));
  // A new system layer replaces it; without one there is none.
  Subscription next = host.screens.set_system_layer(layer("next"));
  EXPECT_EQ(tree_names(), (std::vector<std::string>{"ScreenLogo", "next"}));
  // The first handle is still held, so its layer comes back, just as with the layers of a screen.
  next.reset();
  host.frame();
  EXPECT_EQ(tree_names(), (std::vector<std::string>{"ScreenLogo", "system"}));
  handle.reset();
  host.frame();
  EXPECT_EQ(tree_names(), (std::vector<std::string>{"ScreenLogo"}));
}

TEST_F(ScreenLayers, EveryScreenIsPicturedOnceWhenItsEntranceIsOverOrAsItGoes) {
  std::vector<std::string> pictured;
  // The tick is written beside the name, so the test sees when a picture was taken as well as how
  // often.
  host.screens.set_picture_taker([&](const std::string& screen) {
    pictured.push_back(screen + "@" + std::to_string(host.clock.ticks()));
  });
  Subscription in = host.screens.add_layer("ScreenLogo", ScreenLayer::In, layer("in", 1.0));
  host.screens.set_new_screen("ScreenTitleJoin");  // left after a tenth of a second
  host.loop.run_for(0.1);
  host.screens.set_new_screen("ScreenLogo");  // its in-transition lasts a second
  host.loop.run_for(2);
  host.screens.set_new_screen("ScreenTitleJoin");
  host.loop.run_for(1);
  // Here 0.1 seconds are 6 ticks, so a second is 60. The join screen is replaced at tick 6 and
  // pictured as it goes. The logo starts at 6 and its entrance ends at 66; leaving at 126 adds no
  // second picture. The join screen then starts at 126 and, with no in-layer, is pictured half a
  // second later, at 156. Coming back to a screen counts as a new visit with a picture of its own.
  EXPECT_EQ(pictured, (std::vector<std::string>{"ScreenTitleJoin@6", "ScreenLogo@66",
                                                "ScreenTitleJoin@156"}));
}

TEST_F(ScreenLayers, AStandInsGroundLetsTheScreensOwnBackgroundShowThrough) {
  // Looks for the first tree with a child named "Ground" and reads the alpha of one corner. When
  // there is none the result is -1, which no real alpha can be, so each check below fails.
  auto ground_alpha = [&] {
    for (const scene::Actor* tree : host.screens.top()->trees())
      if (const auto* frame = dynamic_cast<const scene::Frame*>(tree))
        if (const scene::Actor* ground = frame->child("Ground"))
          return ground->state().corner(scene::Corner::TopLeft).a;
    return -1.0;
  };
  // The arcade join screen drawn as a stand-in, words and all.
  host.theme.set_metric("ScreenTitleJoin", "Content", Value("stand-in"));
  host.screens.set_new_screen("ScreenTitleJoin");
  EXPECT_EQ(ground_alpha(), 1.0);
  Subscription bg = host.screens.add_layer("ScreenTitleJoin", ScreenLayer::Background, layer("bg"));
  host.screens.set_new_screen("ScreenTitleJoin");
  // With a background the ground must be see-through but still there, so both ends of the range
  // are ruled out.
  EXPECT_GT(ground_alpha(), 0.0);
  EXPECT_LT(ground_alpha(), 1.0);
}

TEST_F(ScreenLayers, StandInScreensShowTheirNameWhatToDoAndWhatTheyHold) {
  // A lambda that returns a value cannot use ASSERT, so a missing frame is noted with EXPECT and
  // then stepped around. The caller gets "(none)", which matches none of the expected texts.
  auto text_of = [&](const char* name) {
    const scene::Frame* frame = content();
    EXPECT_NE(frame, nullptr);
    const auto* text = frame ? frame->child_as<scene::Text>(name) : nullptr;
    return text ? text->text() : std::string("(none)");
  };
  // The join screen drawn as a stand-in, words and all.
  host.theme.set_metric("ScreenTitleJoin", "Content", Value("stand-in"));
  host.screens.set_new_screen("ScreenTitleJoin");
  EXPECT_EQ(text_of("Title"), "ScreenTitleJoin");
  EXPECT_EQ(text_of("Hint"), "Press START");
  EXPECT_EQ(text_of("Details"), "Nobody has joined yet");
  host.game.join_player(P1);
  // The details are brought up to date by a frame, not by the joining itself.
  host.frame();
  EXPECT_EQ(text_of("Details"), "Joined: P1");

  ASSERT_TRUE(host.game.set_style("single"));
  // The choice is made before the screen is shown and takes hold when song selection begins, so
  // song and steps are already there without a frame.
  host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
  host.screens.set_new_screen("ScreenSelectMusic");
  ASSERT_NE(host.game.current_song(), nullptr);
  // Must not be null, as the next line reads through it.
  ASSERT_NE(host.game.current_steps(P1), nullptr);
  EXPECT_EQ(host.game.current_steps(P1)->difficulty, "Difficulty_Medium");
  // Song selection in working form draws its wheel and keeps the song's banner, no stand-in.
  ASSERT_NE(content(), nullptr);
  EXPECT_NE(content()->child("MusicWheel"), nullptr);
  EXPECT_NE(content()->child("Banner"), nullptr);
  EXPECT_EQ(content()->child("Details"), nullptr);

  // Gameplay in working form draws the note fields, not a stand-in.
  host.screens.set_new_screen("ScreenGameplay");
  ASSERT_NE(content(), nullptr);
  EXPECT_NE(content()->child("PlayerP1"), nullptr);
  EXPECT_EQ(content()->child("Details"), nullptr);
}

}  // namespace
}  // namespace qlv::host
