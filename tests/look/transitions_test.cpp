/*
 * Checks how one screen hands over to the next. An out layer leaves records in
 * Transitions::Records (the screen left, the direction, the time it ended on black, a held card),
 * and the next in layer takes them to choose how it starts. Some tests drive this through
 * host.screens with real navigation; others put a single layer on a bare frame and update it by
 * hand. Taking a record clears it and the black one expires by the system's clock, so the order of
 * calls and the time run between them decide the results.
 */
#include "look/transitions.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "look/load_steps.hpp"
#include "look/play_link.hpp"
#include "look/transitions_layers.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

struct TransitionsTest : tests::ScreenTest {
  TransitionsTest() : ScreenTest({.load_steps = [](System& sys) { RegisterLookLoadSteps(sys); }}) {}
  // Looks up the top screen on each call, so after a change it gives the new screen; a test that
  // follows the old one must keep a pointer.
  scene::Frame& Screen() const { return *host.screens.top()->root(); }
  double Alpha(const scene::Actor& a) const { return a.state().corner(scene::Corner::TopLeft).a; }
  // The in layer's black, on the top screen.
  const scene::Actor& InBlack() const {
    // Both the cast and the child are used unchecked: this works for in layers that are frames
    // with a child named Cover.
    const auto* in = dynamic_cast<const scene::Frame*>(host.screens.top()->layer(ScreenLayer::In));
    return *in->child("Cover");
  }
};

// A screen's frame of our own, with a layer in it, for the layers' own numbers.
struct LayerOnScreen {
  // The layers move the frame they sit in, so the tests read the motion from screen and the
  // waiting time from layer.
  explicit LayerOnScreen(System& sys, const std::string& layer_name)
      : screen(scene::Frame::make().name("ScreenTest")) {
    auto built = Transitions::Layer(sys, layer_name);
    // Taken before the move below, because the screen then owns the layer. It stays null for a
    // name that has no layer.
    layer = built.get();
    if (built) screen.add(std::move(built));
  }
  scene::Frame screen;
  scene::Frame* layer = nullptr;
};

TEST_F(TransitionsTest, TheBlackHandOverIsTakenWithinFiveSecondsAndNotAfter) {
  struct Case {
    const char* name;
    std::optional<double> ended_on_black_ago;  // seconds before the next screen's in layer
    bool under_black;
  };
  const Case cases[] = {
      {"nothing ended on black", std::nullopt, false},
      {"just now", 0, true},
      {"4.9 s ago", 4.9, true},
      {"5 s ago", 5.0, false},
      {"6 s ago", 6.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous round's screen changes recorded, so that each case starts without a
    // black of its own.
    Transitions::Records(sys) = {};
    if (c.ended_on_black_ago) {
      Transitions::LeftBlack(sys);
      run_for(*c.ended_on_black_ago);
    }
    host.screens.set_new_screen("ScreenLogo");
    // Under black: opaque black over a screen that is already opaque, only growing into place.
    EXPECT_DOUBLE_EQ(Alpha(InBlack()), c.under_black ? 1 : 0);
    EXPECT_DOUBLE_EQ(Alpha(Screen()), c.under_black ? 1 : 0);
    EXPECT_DOUBLE_EQ(Screen().state().zoom_x, 0.96);
    run_for(0.15);
    // Halfway through the 0.3 s fade; it is even, so the alpha is 0.5.
    EXPECT_NEAR(Alpha(InBlack()), c.under_black ? 0.5 : 0, 1e-9);
    run_for(0.15);
    EXPECT_DOUBLE_EQ(Alpha(InBlack()), 0);
    EXPECT_DOUBLE_EQ(Alpha(Screen()), 1);
    EXPECT_DOUBLE_EQ(Screen().state().zoom_x, 1);
    // The record was taken once.
    EXPECT_FALSE(Transitions::Records(sys).black_at);
  }
}

TEST_F(TransitionsTest, TheProfileSavePassesTheBlackOn) {
  host.theme.set_metric("ScreenTitleJoin", "InLayer", Value("_pass black"));
  Transitions::LeftBlack(sys);  // the results ended on black
  // Separates the two times: the results ended on black at 0 s, and the profile save begins at 1
  // s.
  run_for(1);
  host.screens.set_new_screen("ScreenTitleJoin");
  // It stays dark, and the black is recorded again as it began.
  EXPECT_DOUBLE_EQ(Alpha(InBlack()), 1);
  run_for(0.5);
  EXPECT_DOUBLE_EQ(Alpha(InBlack()), 1);
  ASSERT_TRUE(Transitions::Records(sys).black_at);
  // It is 1, the start of this screen, neither the 0 of the first record nor the 1.5 of now. With
  // the first time kept, the black would be too old at 5.5 s.
  EXPECT_DOUBLE_EQ(*Transitions::Records(sys).black_at, 1);
  // 5.5 s after the results, 4.5 s after the profile save: song selection fades it away.
  run_for(4);
  host.screens.set_new_screen("ScreenLogo");
  EXPECT_DOUBLE_EQ(Alpha(InBlack()), 1);
  EXPECT_DOUBLE_EQ(Alpha(Screen()), 1);
  // Without a black to pass, the screen fades in as any other.
  host.screens.set_new_screen("ScreenTitleJoin");
  // The song selection before it took the record, so there is nothing left to pass on.
  EXPECT_DOUBLE_EQ(Alpha(InBlack()), 0);
  EXPECT_DOUBLE_EQ(Alpha(Screen()), 0);
  EXPECT_FALSE(Transitions::Records(sys).black_at);
}

TEST_F(TransitionsTest, TheRecordsAreTakenOnce) {
  Transitions::LeftBlack(sys);
  EXPECT_TRUE(Transitions::TakeBlack(sys));
  EXPECT_FALSE(Transitions::TakeBlack(sys));

  // Bare frames are enough here, since the records keep a screen's name and not the screen.
  scene::Frame music = scene::Frame::make().name("ScreenSelectMusic");
  scene::Frame other = scene::Frame::make().name("ScreenDownload");
  struct Case {
    const char* name;
    bool another_screen_ended_between;
    bool taken;
  };
  for (const Case& c : {Case{"the very next screen", false, true},
                        Case{"a screen ended in between", true, false}}) {
    SCOPED_TRACE(c.name);
    Transitions::Leaving(sys, &music, false);
    Transitions::LeftCard(sys, &music);
    if (c.another_screen_ended_between) Transitions::Leaving(sys, &other, false);
    // A card counts for the next screen only: once ScreenDownload is recorded as left after it,
    // the card of ScreenSelectMusic is refused. Either way the record is empty afterwards.
    EXPECT_EQ(Transitions::TakeCard(sys), c.taken);
    EXPECT_FALSE(Transitions::Records(sys).card);
    EXPECT_FALSE(Transitions::TakeCard(sys));
  }
  // Without a screen: an empty name, and no card.
  Transitions::Leaving(sys, nullptr, true);
  EXPECT_EQ(Transitions::Records(sys).left.name, "");
  EXPECT_TRUE(Transitions::Records(sys).left.back);
  EXPECT_TRUE(Transitions::From(sys, ""));
  Transitions::LeftCard(sys, nullptr);
  EXPECT_FALSE(Transitions::Records(sys).card);
}

TEST_F(TransitionsTest, AReloadKeepsTheHandOverRecords) {
  scene::Frame music = scene::Frame::make().name("ScreenSelectMusic");
  Transitions::Leaving(sys, &music, true);
  Transitions::LeftCard(sys, &music);
  Transitions::LeftBlack(sys);
  run_for(1);
  sys.reload();
  // Fetched after the reload, so that the reference is to the table now in use.
  const Transitions::Table& t = Transitions::Records(sys);
  EXPECT_EQ(t.left.name, "ScreenSelectMusic");
  EXPECT_TRUE(t.left.back);
  EXPECT_EQ(t.card, "ScreenSelectMusic");
  ASSERT_TRUE(t.black_at);
  // Still the time from before the reload. At 1 s on the clock it is well within the five seconds,
  // so the black can be taken below.
  EXPECT_DOUBLE_EQ(*t.black_at, 0);
  EXPECT_TRUE(Transitions::TakeBlack(sys));
}

TEST_F(TransitionsTest, ForwardTheScreensGrowBackTheyShrink) {
  struct Case {
    const char* name;
    const char* from;
    const char* button;
    const char* to;
    double leaving_zoom, coming_zoom;
    bool back;
  };
  const Case cases[] = {
      {"forward", "ScreenLogo", "Start", "ScreenTitleJoin", 1.04, 0.96, false},
      {"back", "ScreenTitleJoin", "Back", "ScreenLogo", 0.96, 1.04, true},
  };
  // A free-play cabinet: Start on the attract screen leads to the join screen.
  host.prefs.set("CoinMode", "CoinMode_Free");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.screens.set_new_screen(c.from);
    // Lets the in layer finish, so that the leaving motion starts from zoom 1 and full alpha.
    run_for(1);
    // Kept as a pointer because Screen() gives the next screen once that begins; it is not used
    // after that point.
    scene::Frame* leaving = &Screen();
    host.screens.press(P1, c.button);
    EXPECT_EQ(Transitions::Records(sys).left.name, c.from);
    EXPECT_EQ(Transitions::Records(sys).left.back, c.back);
    // Accelerating over 0.22 s: slow at first.
    run_for(0.1);
    // Six ticks of 1/60 s are 0.1 s, so t is 0.4545 and its square 0.2066. Going forward, the zoom
    // is 1 + 0.04 * 0.2066 = 1.0083 and the alpha 0.7934.
    const double t = (6.0 / 60) / 0.22;
    EXPECT_NEAR(leaving->state().zoom_x, 1 + (c.leaving_zoom - 1) * t * t, 1e-9);
    EXPECT_NEAR(Alpha(*leaving), 1 - t * t, 1e-9);
    // Zoomed about the screen's centre.
    EXPECT_NEAR(leaving->state().x, 427 * (1 - leaving->state().zoom_x), 1e-9);
    // The frame zooms about its top left corner, so it has to be shifted to keep the centre still:
    // at zoom 1.0083, y is about -1.98 and x about -3.53.
    EXPECT_NEAR(leaving->state().y, 240 * (1 - leaving->state().zoom_y), 1e-9);
    // The next screen begins once the out (or cancel) layer's 0.22 s are over.
    run_frames(7);  // 13 ticks: 0.2167 s
    EXPECT_EQ(top_screen(), c.from);
    EXPECT_DOUBLE_EQ(leaving->state().zoom_x,
                     1 + (c.leaving_zoom - 1) * (13.0 / 60 / 0.22) * (13.0 / 60 / 0.22));
    run_frames(1);  // the 14th tick puts the 0.22 s behind: the next screen begins in that frame
    ASSERT_EQ(top_screen(), c.to);
    // Read in the very frame in which the screen begins, before its own motion has moved it from
    // the starting zoom.
    EXPECT_NEAR(Screen().state().zoom_x, c.coming_zoom, 1e-9);
    run_for(0.3);
    EXPECT_DOUBLE_EQ(Screen().state().zoom_x, 1);
    EXPECT_DOUBLE_EQ(Screen().state().x, 0);
  }
}

TEST_F(TransitionsTest, GoingBackIsLeavingForThePreviousScreen) {
  host.screens.set_new_screen("ScreenTitleJoin");
  scene::Frame* join = &Screen();
  EXPECT_EQ(host.screens.previous_screen_name(), "ScreenLogo");
  EXPECT_FALSE(Transitions::GoingBack(sys, join));  // not leaving yet
  EXPECT_FALSE(Transitions::GoingBack(sys, nullptr));
  host.screens.press(P1, "Back");
  EXPECT_TRUE(Transitions::GoingBack(sys, join));
  scene::Frame elsewhere = scene::Frame::make().name("ScreenOther");
  // The top screen is going back at this moment, but the answer is about the frame passed in, and
  // this one is not the screen being left.
  EXPECT_FALSE(Transitions::GoingBack(sys, &elsewhere));
  // Forward to a screen other than the previous one.
  run_for(0.5);
  host.screens.set_new_screen("ScreenLogo");
  host.screens.press(P1, "Start");
  EXPECT_FALSE(Transitions::GoingBack(sys, &Screen()));
}

TEST_F(TransitionsTest, ALayerLastsItsOwnWaitsOnly) {
  struct Case {
    const char* layer;
    double lasts;
    bool ends_on_black;
  };
  const Case cases[] = {
      {"Screen in", 0, false},           {"Screen out", 0.22, false},
      {"Screen cancel", 0.22, false},    {"_in parts", 0, false},
      {"_dialog in", 0, false},          {"_dialog out", 0.14, false},
      {"_playlink out", 0.14, false},    {"_fade out fast", 0.2, true},
      {"_fade out normal", 0.5, true},   {"_fade in fast", 0.2, false},
      {"_fade in normal", 0.4, false},   {"_prompt in instant", 0, false},
      {"_prompt in normal", 0.3, false}, {"_wait", 0.4, false},
      {"_pass black", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    // The fades out record a black; without this, the later cases would find it and the check of
    // black_at would fail.
    Transitions::Records(sys) = {};
    LayerOnScreen s(sys, c.layer);
    ASSERT_NE(s.layer, nullptr);
    EXPECT_EQ(s.layer->name(), c.layer);
    s.layer->playcommand("On");
    // Counts the layer and what is in it, not the screen around it. That is why the in layers of a
    // screen and a dialog give 0 although they move their screen, and why an out layer needs a
    // wait as long as the motion.
    EXPECT_NEAR(s.layer->subtree_tween_time_left(), c.lasts, 1e-9);
    // No time has passed since On, so the record is made when the fade starts and not when it
    // ends.
    EXPECT_EQ(Transitions::Records(sys).black_at.has_value(), c.ends_on_black);
  }
  EXPECT_EQ(Transitions::Layer(sys, "_nothing like it"), nullptr);
}

TEST_F(TransitionsTest, FadesToAndFromAQuadOverTheWholeScreen) {
  struct Case {
    const char* layer;
    double start_alpha, end_alpha;
    Color colour;
    double half_way;  // seconds
    double alpha_half_way;
  };
  const Color black{0, 0, 0, 1}, white{1, 1, 1, 1};
  // The slower fade out is at half alpha after 0.3 s of its 0.5 s, not after 0.25 s, so it is not
  // even over its whole length. The other three are at half alpha in the middle.
  const Case cases[] = {
      {"_fade out fast", 0, 1, black, 0.1, 0.5},
      {"_fade out normal", 0, 1, black, 0.3, 0.5},
      {"_fade in fast", 1, 0, white, 0.1, 0.5},
      {"_fade in normal", 1, 0, white, 0.2, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    LayerOnScreen s(sys, c.layer);
    const auto* quad = s.layer->child_as<scene::Quad>("Cover");
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->state().width, 854);
    EXPECT_EQ(quad->state().height, 480);
    EXPECT_EQ(quad->state().x, 427);
    const Color& corner = quad->state().corner(scene::Corner::TopLeft);
    // Red alone tells the two colours apart: 0 for black, 1 for white.
    EXPECT_EQ(corner.r, c.colour.r);
    EXPECT_DOUBLE_EQ(corner.a, c.start_alpha);
    s.layer->playcommand("On");
    s.screen.update(c.half_way);
    EXPECT_NEAR(Alpha(*quad), c.alpha_half_way, 1e-9);
    // Runs well past the end, so this also shows that the alpha stays at its last value.
    s.screen.update(1);
    EXPECT_DOUBLE_EQ(Alpha(*quad), c.end_alpha);
  }
}

TEST_F(TransitionsTest, BackgroundsOfTheirOwn) {
  // "_dark bg": the menus' background with the shared stage, under black at 0.65.
  auto dark = Transitions::Layer(sys, "_dark bg");
  // Exactly two children in this order: the menus' background first, then the black.
  ASSERT_EQ(dark->child_count(), 2u);
  const auto* menu = dynamic_cast<const scene::Frame*>(dark->child_at(0));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->name(), "ScreenWithMenuElements background");
  EXPECT_NE(menu->child("_shared background"), nullptr);
  EXPECT_EQ(dark->child_at(1)->state().corner(scene::Corner::TopLeft), (Color{0, 0, 0, 0.65}));
  auto black = Transitions::Layer(sys, "_black");
  ASSERT_EQ(black->child_count(), 1u);
  EXPECT_EQ(black->child_at(0)->state().corner(scene::Corner::TopLeft), (Color{0, 0, 0, 1}));
  EXPECT_EQ(black->child_at(0)->state().width, 854);
}

TEST_F(TransitionsTest, ThePlayLinkOutOnlyRecordsWhileTheCardIsHeld) {
  sys.functions.define(fn::PlayLink::Holding, [] { return true; });
  LayerOnScreen s(sys, "_playlink out");
  s.layer->playcommand("On");
  EXPECT_DOUBLE_EQ(s.layer->subtree_tween_time_left(), 0);
  EXPECT_EQ(s.screen.tween_time_left(), 0);  // no motion
  // The name comes from the frame around the layer, here the one LayerOnScreen made.
  EXPECT_EQ(Transitions::Records(sys).left.name, "ScreenTest");
  EXPECT_FALSE(Transitions::Records(sys).left.back);
  // Otherwise the dialog's going.
  sys.functions.define(fn::PlayLink::Holding, nullptr);
  // Defining the function as null takes it away again. A new layer on a new frame is used, so
  // nothing from the held case carries over.
  LayerOnScreen other(sys, "_playlink out");
  other.layer->playcommand("On");
  EXPECT_NEAR(other.screen.tween_time_left(), 0.14, 1e-9);
  EXPECT_DOUBLE_EQ(other.screen.final_state().zoom_x, 0.98);
}

TEST_F(TransitionsTest, DialogsPopUpAndGoQuickly) {
  LayerOnScreen in(sys, "_dialog in");
  in.layer->playcommand("On");
  EXPECT_DOUBLE_EQ(in.screen.state().zoom_x, 0.97);
  EXPECT_DOUBLE_EQ(Alpha(in.screen), 0);
  EXPECT_NEAR(in.screen.tween_time_left(), 0.16, 1e-9);
  in.screen.update(0.08);
  // Half of the 0.16 s: decelerating gives 1 - 0.5 * 0.5 = 0.75 of the way, so the zoom is 0.9925.
  EXPECT_NEAR(in.screen.state().zoom_x, 0.97 + 0.03 * 0.75, 1e-9);  // decelerating
  in.screen.update(0.08);
  EXPECT_DOUBLE_EQ(Alpha(in.screen), 1);
  EXPECT_DOUBLE_EQ(in.screen.state().zoom_x, 1);

  LayerOnScreen out(sys, "_dialog out");
  out.layer->playcommand("On");
  out.screen.update(0.07);
  // Half of the 0.14 s: accelerating gives 0.5 * 0.5 = 0.25 of the way, so the zoom is 0.995.
  EXPECT_NEAR(out.screen.state().zoom_x, 1 - 0.02 * 0.25, 1e-9);  // accelerating
  out.screen.update(0.07);
  EXPECT_DOUBLE_EQ(Alpha(out.screen), 0);
  EXPECT_DOUBLE_EQ(out.screen.state().zoom_x, 0.98);
}

TEST_F(TransitionsTest, ThePromptsSoundAndUnderlay) {
  for (const char* name : {"_prompt in instant", "_prompt in normal"}) {
    LayerOnScreen s(sys, name);
    // The host keeps a list of what was played, which already holds the first prompt's sound in
    // the second round; hence the comparison with the count before.
    const std::size_t before = host.sounds.played().size();
    s.layer->playcommand("On");
    ASSERT_EQ(host.sounds.played().size(), before + 1);
    EXPECT_EQ(host.sounds.played().back().request.name, "_prompt");
    EXPECT_TRUE(host.sounds.played().back().request.action);
  }
  LayerOnScreen s(sys, "_prompt underlay");
  const auto* night = s.layer->child_as<scene::Quad>("Cover");
  ASSERT_NE(night, nullptr);
  EXPECT_DOUBLE_EQ(Alpha(*night), 0);
  s.layer->playcommand("On");
  s.screen.update(0.15);
  // Half of the 0.3 s, accelerating: a quarter of the final 0.9, which is 0.225.
  EXPECT_NEAR(Alpha(*night), 0.9 * 0.25, 1e-9);
  s.screen.update(0.15);
  EXPECT_DOUBLE_EQ(Alpha(*night), 0.9);
  s.layer->playcommand("Off");
  // Read without an update in between: Off clears the cover at once instead of fading it.
  EXPECT_DOUBLE_EQ(Alpha(*night), 0);
}

TEST_F(TransitionsTest, OptionRowsAreDealtInFromTheTop) {
  struct Case {
    double y;
    double starts_after, leaves_after;
  };
  // The delays follow how far down the row is, taken as 0 at y 40, 0.48 at 300 and 1 at 700. At
  // 300 the row starts after 0.06 + 0.4 * 0.48 = 0.252 s and leaves after 0.12 * 0.48 = 0.0576 s.
  const Case cases[] = {{40, 0.06, 0}, {300, 0.252, 0.0576}, {700, 0.46, 0.12}};
  // Gives the Back press at the end a previous screen to go to; the direction of the rows depends
  // on it.
  host.screens.set_new_screen("ScreenTitleJoin");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    // The row's place down the list is read from the y of the frame inside it, not from the row's
    // own; its x of 100 is where it must come to rest.
    scene::Frame row = scene::Frame::make().x(100);
    row.add(scene::Frame::make().y(c.y));
    Transitions::OptionRowOn(row);
    EXPECT_EQ(row.draw_order(), -1);
    EXPECT_DOUBLE_EQ(Alpha(row), 0);
    // Starts 30 to the left of its place and covers that in 0.26 s after the delay.
    EXPECT_DOUBLE_EQ(row.state().x, 70);
    EXPECT_NEAR(row.tween_time_left(), c.starts_after + 0.26, 1e-9);
    // Stops just short of the delay's end, where the row must not have moved yet.
    row.update(c.starts_after - 1e-6);
    EXPECT_DOUBLE_EQ(row.state().x, 70);
    row.update(1);
    EXPECT_DOUBLE_EQ(row.state().x, 100);
    EXPECT_DOUBLE_EQ(Alpha(row), 1);
    // Going on they leave to the right.
    Transitions::OptionRowOff(sys, row);
    EXPECT_NEAR(row.tween_time_left(), c.leaves_after + 0.14, 1e-9);
    EXPECT_DOUBLE_EQ(row.final_state().x, 124);
  }
  // Going back, to the left.
  host.screens.press(P1, "Back");
  scene::Frame row;
  row.add(scene::Frame::make().y(300));
  Transitions::OptionRowOff(sys, row);
  // The row rests at x 0, so 24 to the left is -24; going forward, 100 became 124.
  EXPECT_DOUBLE_EQ(row.final_state().x, -24);
  // A row without an inner frame counts as at the top.
  scene::Frame bare;
  bare.add(scene::Quad::make().y(500));
  // The quad's y of 500 is ignored because only an inner frame counts for the delay.
  EXPECT_DOUBLE_EQ(Transitions::OptionRowDelay(bare), 0);
}

TEST_F(TransitionsTest, StageDimFromTheScreenConfiguration) {
  struct Case {
    const char* name;
    Value own, fallbacks;
    double dim;
  };
  const Case cases[] = {
      {"none", Value(), Value(), 0.45},
      {"a number", Value(0.8), Value(), 0.8},
      {"not a number", Value("abc"), Value(), 0.45},
      {"inherited", Value(), Value(0.3), 0.3},
      {"its own over the inherited", Value(0.1), Value(0.3), 0.1},
  };
  // Makes the course screen inherit from the music screen, which is where the fallback values
  // below are put.
  host.theme.set_metric("ScreenSelectCourse", "Fallback", Value("ScreenSelectMusic"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both metrics are written in each round, empty values included, so no case sees a number from
    // the one before.
    host.theme.set_metric("ScreenSelectCourse", "StageDim", c.own);
    host.theme.set_metric("ScreenSelectMusic", "StageDim", c.fallbacks);
    EXPECT_DOUBLE_EQ(Transitions::StageDim(sys, "ScreenSelectCourse"), c.dim);
  }
  EXPECT_DOUBLE_EQ(Transitions::StageDim(sys, ""), 0.45);
}

TEST_F(TransitionsTest, ToSongIsAScreenThatPlaysTheSongAtOnce) {
  struct Case {
    std::optional<std::string> name;
    bool to_song;
  };
  // The tutorial counts as well as plain gameplay. A name that merely ends in Song does not, nor
  // does an empty or absent name.
  for (const Case& c :
       {Case{"ScreenGameplayTutorial", true}, Case{"ScreenGameplay", true},
        Case{std::nullopt, false}, Case{"ScreenQuorlavineDownloadSong", false}, Case{"", false}}) {
    EXPECT_EQ(Transitions::ToSong(c.name), c.to_song) << c.name.value_or("(nothing)");
  }
}

TEST_F(TransitionsTest, TheLogosTwoPlacesInBothShapes) {
  struct Case {
    double w, h;
    Transitions::LogoPlace title, header;
  };
  // The larger of the two ratios of screen to art, times 1.04, scales the art. For 854 x 480 the
  // width decides: 0.6672 * 1.04 * 720 * 0.15 is 74.94, so y is 165.06. For 640 x 480 the height
  // decides and y is 165.12. In portrait the height decides again: 569 - 118.35 = 450.65.
  const Case cases[] = {
      // Landscape: the stage art (1280 x 720) covers 854 x 480 at 4% to spare.
      {854, 480, {427, 240 - 0.15 * 720 * (854.0 / 1280 * 1.04), 854 * 0.56}, {147, 34, 150}},
      {640, 480, {320, 240 - 0.15 * 720 * (480.0 / 720 * 1.04), 0.56 * 640}, {147, 34, 150}},
      // Portrait: 720 x 1280 art.
      {640, 1138, {320, 569 - 0.1 * 1280 * (1138.0 / 1280 * 1.04), 576}, {320, 70, 320}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    // Both places are worked out from the display at the time of the call, so the size has to be
    // set first.
    host.display.set_size(c.w, c.h);
    const Transitions::LogoPlace title = Transitions::TitleLogo(sys);
    EXPECT_NEAR(title.x, c.title.x, 1e-9);
    EXPECT_NEAR(title.y, c.title.y, 1e-9);
    EXPECT_NEAR(title.width, c.title.width, 1e-9);
    const Transitions::LogoPlace header = Transitions::HeaderLogo(sys);
    EXPECT_DOUBLE_EQ(header.x, c.header.x);
    EXPECT_DOUBLE_EQ(header.y, c.header.y);
    EXPECT_DOUBLE_EQ(header.width, c.header.width);
  }
}

TEST_F(TransitionsTest, InPartsFadesOnlyAHandedOverBlack) {
  for (const bool black : {false, true}) {
    SCOPED_TRACE(black);
    // The first round has no black to take; the second records one just before the screen begins,
    // well within the time limit.
    if (black) Transitions::LeftBlack(sys);
    host.theme.set_metric("ScreenLogo", "InLayer", Value("_in parts"));
    host.screens.set_new_screen("ScreenLogo");
    // No whole-screen fade: the screen is there at once.
    EXPECT_DOUBLE_EQ(Alpha(Screen()), 1);
    EXPECT_DOUBLE_EQ(Screen().state().zoom_x, 1);
    EXPECT_DOUBLE_EQ(Alpha(InBlack()), black ? 1 : 0);
    // With a black handed over, the layer lasts the 0.3 s that the cover takes to fade; without
    // one it has nothing to run.
    EXPECT_NEAR(host.screens.top()->layer(ScreenLayer::In)->subtree_tween_time_left(),
                black ? 0.3 : 0, 1e-9);
  }
}

}  // namespace
}  // namespace qlv
