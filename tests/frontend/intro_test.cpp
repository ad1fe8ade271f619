/*
 * Checks the intro's drawn frame beat by beat without playing the screen: a tree is built, placed
 * at a chosen beat, and the visibility, position, zoom, opacity and words of its actors are read
 * back. The tree and the run that moves it are made together, so building again replaces both.
 * Placing goes straight to a beat, forwards or backwards, with no frames run in between. The tests
 * of the prompt's words and of the screen measures need no tree and work on the loaded system
 * alone.
 */
#include "frontend/intro/intro.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/intro/timeline.hpp"
#include "frontend/title_picture.hpp"
#include "intro_fixture.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/transitions.hpp"
#include "scene/frame.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv {
namespace {

// Every object of a tree that shows (itself and its ancestors visible), depth first.
void WalkShown(const scene::Actor& a, const std::function<void(const scene::Actor&)>& visit) {
  if (!a.state().visible) return;
  visit(a);
  for (std::size_t i = 0; i < a.child_count(); ++i) WalkShown(*a.child_at(i), visit);
}

// The first direct child of the root with that name.
scene::Actor& Child(const scene::Frame& root, std::string_view name) {
  scene::Actor* a = root.child(name);
  EXPECT_NE(a, nullptr) << name;
  return *a;
}

// The direct children of that name, in order.
std::vector<const scene::Actor*> All(const scene::Frame& root, std::string_view name) {
  // Names repeat in the tree, as with the four pads, so tests tell such actors apart by their
  // place in this list, which follows child order.
  std::vector<const scene::Actor*> out;
  for (std::size_t i = 0; i < root.child_count(); ++i)
    if (root.child_at(i)->name() == name) out.push_back(root.child_at(i));
  return out;
}

// A loaded system with one intro tree built and not yet placed; a test calls At before it reads an
// actor's state.
struct IntroFrameTest : FrontendFixture {
  std::shared_ptr<Intro::Run> run = std::make_shared<Intro::Run>();
  std::unique_ptr<scene::Frame> root;
  Show::State show;

  // Throws the old tree away with its run, so actors looked up earlier must be looked up again. A
  // fresh run also forgets choices made once, such as the words of the songs callout.
  void Build() {
    run = std::make_shared<Intro::Run>();
    root = Intro::BuildIntro(sys, run);
  }
  void SetUp() override {
    FrontendFixture::SetUp();
    Build();
  }
  void At(double beat) { run->place(show, beat); }
  bool Shown(std::string_view name) { return Child(*root, name).state().visible; }
};

TEST_F(IntroFrameTest, ElementsComeAndGoOnTheirBeats) {
  struct Case {
    double beat;
    std::string element;
    bool shown;
  };
  // Welcome and Dance meet at 24, where the first is already hidden and the second shown: a span
  // includes its start and leaves out its end. The logo differs at 48, where its opacity starts
  // from 0, so it first shows just after.
  const std::vector<Case> cases{
      {0.5, "Welcome", false},
      {1, "Welcome", true},
      {23.9, "Welcome", true},
      {24, "Welcome", false},
      {24, "Dance", true},
      {28, "Dance", false},
      {28, "Create", true},
      {33, "Compete", true},
      {39.9, "Together", true},
      {43.9, "Ready", false},
      {44, "Ready", true},
      {47.9, "Ready", false},
      {47.9, "Logo", false},
      {48, "Logo", false},
      {48.1, "Logo", true},
      {60, "Logo", true},
      {81, "Logo", false},
      {127.9, "Logo", false},
      {128.2, "Logo", true},
      {144, "Logo", true},
      {47.9, "Beams", false},
      {50, "Beams", true},
      {56, "Beams", false},
      {100, "Beams", false},
      {130, "Beams", true},
      {30, "Sky", true},
      {40, "Sky", false},
      {47.9, "Line", false},
      {10, "Line", true},
      {105, "ModeBattle", true},
      {106, "ModeBattle", false},
      {106, "ModeSurvival", true},
      {110.75, "ModeTutorial", false},
      {110.75, "ModeDance", true},
      {111.75, "ModeDance", false},
      {108, "Modes", true},
      {111.8, "Modes", false},
      {113.5, "StepsTitle", true},
      {112.5, "StepsLine", false},
      {113.5, "StepsLine", true},
      {120, "StepsTitle", false},
      {120, "InputsTitle", true},
      {124, "Cabinets", true},
      {128, "Cabinets", false},
      {120.5, "Pads", true},
      {120.5, "Controllers", false},
      {123, "Keyboards", true},
      {136.4, "TitlePrompt", false},
      {136.5, "TitlePrompt", true},
      {50, "Flash", false},
      {48, "Flash", true},
      {47.9, "Flash", false},
      {85, "Backlight", true},
      {79.9, "Backlight", false},
  };
  // One tree serves the whole list, which also runs backwards, as from 144 to 47.9, so none of
  // these elements may depend on the beat placed before.
  for (const Case& c : cases) {
    At(c.beat);
    EXPECT_EQ(Shown(c.element), c.shown) << c.element << " at beat " << c.beat;
  }
}

TEST_F(IntroFrameTest, AJumpOfTheBeatDrawsTheLaterBeatExactly) {
  // A long hitch from 47 to 49 draws every element as a frame at 49 alone would.
  const auto states = [&] {
    // The actor's address is part of each entry, so both lists must come from the same tree; a
    // hidden actor shows up as a missing entry.
    std::vector<std::tuple<const scene::Actor*, double, double, double, double, double>> out;
    WalkShown(*root, [&](const scene::Actor& a) {
      const scene::ActorState& s = a.state();
      out.emplace_back(&a, s.x, s.y, s.zoom_x, s.rotation_z, Alpha(a));
    });
    return out;
  };
  show.kick = 0.4;
  At(49);
  const auto straight = states();
  // Steps of a thirtieth of a beat carry the run to just short of 47 before the jump. The
  // comparison is exact, so even a rounding remainder carried over from an earlier beat would
  // fail.
  for (double beat = 30; beat < 47; beat += 1 / 30.0) At(beat);
  At(49);
  EXPECT_EQ(states(), straight);
}

TEST_F(IntroFrameTest, TheGreetingSlamsAndTheWordsLandOnTheirPlaces) {
  const Intro::Measures m = Intro::Measure(sys);
  At(24.1);
  const scene::Actor& dance = Child(*root, "Dance");
  EXPECT_EQ(TextOf(dance), "Dance");
  EXPECT_EQ(dance.state().x, m.cx);
  EXPECT_EQ(dance.state().y, m.word_y);
  // Lands from 1.5 times its size; fully there a sixth of a beat in.
  EXPECT_NEAR(dance.state().zoom_x, Intro::Lerp(1.5, 1, Intro::Out(0.2)), 1e-9);
  // Opacity and zoom run at different speeds: 0.1 beat is 0.6 of the sixth of a beat for opacity
  // but 0.2 of the half beat for zoom.
  EXPECT_NEAR(Alpha(dance), 0.6, 1e-9);
  At(26);
  EXPECT_DOUBLE_EQ(dance.state().zoom_x, 1);
  EXPECT_DOUBLE_EQ(Alpha(dance), 1);
  // Grows as it fades over its last 0.35 beat.
  At(28 - 0.35 / 2);
  EXPECT_NEAR(dance.state().zoom_x, 1.075, 1e-9);
  EXPECT_NEAR(Alpha(dance), 0.5, 1e-9);
}

TEST_F(IntroFrameTest, PadArrowsStepInOneABeat) {
  const std::vector<const scene::Actor*> pads = All(*root, "Pad");
  ASSERT_EQ(pads.size(), 4u);
  At(16.1);
  EXPECT_TRUE(pads[0]->state().visible);
  // This is 0.1 beat into a fade of a quarter beat: 0.1 / 0.25 = 0.4.
  EXPECT_NEAR(Alpha(*pads[0]), 0.4, 1e-9);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(pads[static_cast<std::size_t>(i)]->state().visible);
  At(17);
  EXPECT_TRUE(pads[1]->state().visible);
  // The fade that began at 16 covers the whole row: the second pad comes in on 17 at full opacity,
  // not from 0.
  EXPECT_DOUBLE_EQ(Alpha(*pads[1]), 1);
  EXPECT_NEAR(pads[1]->state().zoom_x, 1.12, 1e-9);  // lit by its first step
  EXPECT_DOUBLE_EQ(pads[1]->state().rotation_z, 180);
  At(40);
  for (const scene::Actor* pad : pads) EXPECT_FALSE(pad->state().visible);
  At(136);
  for (const scene::Actor* pad : pads) {
    EXPECT_TRUE(pad->state().visible);
    EXPECT_NEAR(pad->state().zoom_x, 1.12, 1e-9);  // all lit, the burst just beginning
  }
  At(137.5);
  for (const scene::Actor* pad : pads) EXPECT_FALSE(pad->state().visible);
}

TEST_F(IntroFrameTest, FlyingArrowsHideOnlyWhileTheGapLasts) {
  const Intro::Measures m = Intro::Measure(sys);
  const std::vector<const scene::Actor*> flying = All(*root, "Flying");
  // Seventeen arrows for each drop: indices 0 to 16 belong to the one at 48, 17 to 33 to the one
  // at 112.
  ASSERT_EQ(flying.size(), 34u);
  At(40);
  EXPECT_TRUE(flying[0]->state().visible);
  EXPECT_EQ(flying[0]->state().x, m.cx);
  EXPECT_NEAR(flying[0]->state().width * flying[0]->state().zoom_x, 0.7 * m.arrow, 1e-6);
  const auto shown = [&](std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from; i < to; ++i) n += flying[i]->state().visible ? 1 : 0;
    return n;
  };
  // Inside the gap before the drop, which starts at 47.75, even arrows still on their way are
  // hidden; at 48.1 the last four show again.
  At(47.8);
  EXPECT_EQ(shown(0, 17), 0);
  // Hits 14 to 17 are still in flight after the drop.
  At(48.1);
  EXPECT_EQ(shown(13, 17), 4);
  At(48.48);
  EXPECT_EQ(shown(0, 17), 0);
  At(111.8);
  EXPECT_EQ(shown(17, 34), 0);
  At(112.1);
  EXPECT_EQ(shown(30, 34), 4);
}

TEST_F(IntroFrameTest, TheSecondDropJudgesItsSteps) {
  struct Case {
    double beat;
    bool judged;
    std::string name;
    bool gold;
    std::string combo;  // empty: no combo
  };
  // The first landing, at 112, shows no combo; the number starts with the second step at 114.
  // 116.75 is the sixth landing, judged EXCELLENT in gold.
  const std::vector<Case> cases{
      {111.9, false, "", false, ""},        {112, true, "FANTASTIC", false, ""},
      {114, true, "FANTASTIC", false, "2"}, {116.75, true, "EXCELLENT", true, "6"},
      {118, true, "FANTASTIC", false, "7"}, {118.5, true, "FANTASTIC", false, "8"},
      {120, false, "", false, ""}};
  const scene::Actor& judgment = Child(*root, "Judgment");
  const auto& combo = static_cast<const scene::Text&>(Child(*root, "Combo"));
  for (const Case& c : cases) {
    At(c.beat);
    EXPECT_EQ(judgment.state().visible, c.judged) << c.beat;
    EXPECT_EQ(combo.state().visible, !c.combo.empty()) << c.beat;
    if (!c.judged) continue;
    EXPECT_EQ(TextOf(judgment), c.name) << c.beat;
    const auto& text = *static_cast<const scene::Frame&>(judgment).child("Text");
    const Color expected = c.gold ? Look::Colors.Gold : Look::Colors.Cyan;
    EXPECT_EQ(text.state().corner(scene::Corner::TopLeft).r, expected.r) << c.beat;
    EXPECT_NEAR(judgment.state().zoom_x, 1.25, 1e-9) << c.beat;  // a kick on each landing
    if (!c.combo.empty()) {
      EXPECT_EQ(combo.text(), c.combo) << c.beat;
    }
  }
  At(119.85);
  EXPECT_NEAR(Alpha(judgment), 0.5, 1e-9);
}

TEST_F(IntroFrameTest, TheBreaksDancersKeepTheSongsBeat) {
  const std::vector<const scene::Actor*> dancers = All(*root, "Dancer");
  ASSERT_EQ(dancers.size(), 3u);
  At(83.5);
  for (const scene::Actor* d : dancers) {
    EXPECT_TRUE(d->state().visible);
    // No time is run between placing and reading, so the sheet frame must come from the beat
    // itself and not from the sprite's own animation.
    EXPECT_EQ(static_cast<const scene::Sprite*>(d)->frame_index(), 28);
  }
  // The mirrored pair sway opposite ways.
  At(84.5);
  EXPECT_NEAR(dancers[1]->state().rotation_z, -dancers[2]->state().rotation_z, 1e-9);
  EXPECT_NEAR(dancers[2]->state().rotation_z, 1, 1e-9);
}

TEST_F(IntroFrameTest, EndsOnTheTitleScreensPicture) {
  At(144);
  // The expected places come from TitleLogo and PromptY rather than from fixed numbers, so they
  // follow a change made there, and the position checks are exact.
  const Transitions::LogoPlace home = Transitions::TitleLogo(sys);
  const scene::Actor& logo = Child(*root, "Logo");
  EXPECT_EQ(logo.state().x, home.x);
  EXPECT_EQ(logo.state().y, home.y);
  EXPECT_DOUBLE_EQ(logo.state().zoom_x, 1);
  EXPECT_DOUBLE_EQ(logo.state().rotation_z, 0);
  const scene::Actor& prompt = Child(*root, "TitlePrompt");
  EXPECT_EQ(prompt.state().y, PromptY(sys));
  EXPECT_DOUBLE_EQ(Alpha(prompt), 1);
  EXPECT_EQ(TextOf(*static_cast<const scene::Frame&>(prompt).child("Prompt")), "Press Start");
}

struct PromptCase {
  std::string platform;
  CoinMode mode;
  int coins;
  std::string words;
};

TEST_F(FrontendFixture, TheIntrosPromptAsksForCreditsOnlyWhereTheyAreMissing) {
  for (const PromptCase& c : {PromptCase{"linux", CoinMode::Home, 0, "Press Start"},
                              PromptCase{"linux", CoinMode::Free, 0, "Press Start"},
                              PromptCase{"linux", CoinMode::Pay, 1, "Press Start"},
                              PromptCase{"iOS", CoinMode::Home, 0, "Tap to start"},
                              PromptCase{"linux", CoinMode::Pay, 0, "Insert credits to play"}}) {
    host.display.set_platform(c.platform);
    host.prefs.set("CoinMode", std::string(EngineName(c.mode)));
    // A credit costs one coin here, so in pay mode one coin gives "Press Start" and none asks for
    // credits. Each case sets all four values, so nothing carries over from the one before.
    host.prefs.set("CoinsPerCredit", 1);
    host.game.set_coins(c.coins);
    EXPECT_EQ(PromptWords(sys, true), c.words) << c.platform << " " << c.coins;
  }
}

TEST_F(IntroFrameTest, TheSongsCalloutChoosesItsWordsWhenItFirstShows) {
  bool open = false;
  sys.functions.define(fn::Library::Open, [&open] { return open; });
  const scene::Actor& songs = Child(*root, "Callout");
  const auto title = [&] {
    return TextOf(*static_cast<const scene::Frame&>(songs).child("Title"));
  };
  At(55);
  open = true;  // opens before the callout shows
  At(56);
  EXPECT_EQ(title(), "Thousands of songs");
  // The first tree has made its choice, so the other answer needs a new one. The reference songs,
  // and with it title, belongs to the destroyed tree from here on.
  Build();
  const scene::Actor& again = Child(*root, "Callout");
  open = false;
  At(56.5);
  open = true;  // too late: the words stay
  At(57);
  EXPECT_EQ(TextOf(*static_cast<const scene::Frame&>(again).child("Title")), "Bring your songs");
}

TEST_F(IntroFrameTest, ACalloutWithoutItsLineShowsItsHeadlineAlone) {
  host.theme.remove_string("ScreenInit", "TogetherLine");
  // SetUp has already built a tree with the line in it, so the string must be removed first and
  // the intro built again.
  Build();
  const std::vector<const scene::Actor*> callouts = All(*root, "Callout");
  ASSERT_EQ(callouts.size(), 5u);
  const auto& together = static_cast<const scene::Frame&>(*callouts[1]);
  EXPECT_EQ(TextOf(*together.child("Title")), "Play together");
  EXPECT_EQ(TextOf(*together.child("Line")), "");
  At(91.6);
  EXPECT_LT(Alpha(*callouts[3]), 1);  // yours slides and fades from 91.5
  EXPECT_LT(callouts[3]->state().x, Intro::Measure(sys).cx);
  At(92);
  EXPECT_FALSE(callouts[3]->state().visible);
  EXPECT_TRUE(callouts[4]->state().visible);
}

TEST_F(FrontendFixture, APortraitScreenUsesThePortraitMeasures) {
  host.display.set_size(640, 1138);
  const Intro::Measures m = Intro::Measure(sys);
  EXPECT_TRUE(m.portrait);
  EXPECT_DOUBLE_EQ(m.big_w, 0.92 * 640);
  EXPECT_DOUBLE_EQ(m.small_y, 0.1 * 1138);
  EXPECT_DOUBLE_EQ(m.word_y, 569 - 0.04 * 1138);
  EXPECT_DOUBLE_EQ(m.arrow, 0.09 * 640);
  host.display.set_size(854, 480);
  const Intro::Measures l = Intro::Measure(sys);
  EXPECT_FALSE(l.portrait);
  // 0.68 of the width is 580.72 and 1.2 of the height is 576, so here the height sets the limit.
  EXPECT_DOUBLE_EQ(l.big_w, std::min(0.68 * 854, 1.2 * 480));
  // The arrow is 0.09 of the shorter side in both shapes: 480 gives 43.2, as 640 gave 57.6 above.
  EXPECT_DOUBLE_EQ(l.arrow, 43.2);
  EXPECT_LE(l.prompt_y, 480 - 78);
}

}  // namespace
}  // namespace qlv
