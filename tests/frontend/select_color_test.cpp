// The theme colour screen reached directly, as its preferences allow it after load.

#include "frontend/select_color.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/colors.hpp"
#include "core/event_style.hpp"
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "host/paint/painter.hpp"
#include "intro_fixture.hpp"
#include "scene/all.hpp"

namespace qlv {
namespace {

struct SelectColorTest : FrontendFixture {
  std::optional<tests::MessageSpy> said;  // since the screen opened
  void Open(double w, double h, int active, const std::string& style = "Rarovovaz") {
    host.display.set_size(w, h);
    SetThemePref(sys, "VisualStyle", style);
    sys.global().SetActiveColorIndex(active);
    said.emplace(host.messages);
    host.screens.set_new_screen("ScreenSelectColor");
    run_frames(3);
  }
  void Press(const std::string& button) {
    host.input.press(PlayerNumber::P1, button);
    host.frame();
  }
  int Active() const { return sys.global().ActiveColorIndex(); }
  int Selected() const { return said ? said->count("ColorSelected") : 0; }
};

TEST(SelectColorPlaces, NarrowAndWideSlots) {
  struct Case {
    int slot, count;
    bool wide;
    SelectColor::HeartPlace want;
  };
  const double w = 700;
  for (const Case& c : {
           Case{1, 7, false, {-300, -20, -3, 0.25, 0, 0}},
           Case{2, 7, false, {-200, -20, -2, 0.5, 0, 1}},
           Case{4, 7, false, {0, -20, 0, 1, 0, 1}},
           Case{7, 7, false, {300, -20, -3, 0.25, 0, 0}},
           Case{1, 11, true, {-350, 280, -5, 0, -75, 0}},
           Case{3, 11, true, {-210, 88, -3, 0.5, -45, 1}},
           Case{6, 11, true, {0, -20, 0, 1.25, 0, 1}},
           Case{10, 11, true, {280, 172, -4, 0.25, 60, 1}},
       }) {
    const SelectColor::HeartPlace p = SelectColor::PlaceOf(c.slot, c.count, c.wide, w);
    EXPECT_DOUBLE_EQ(p.x, c.want.x) << c.slot << "/" << c.count;
    EXPECT_DOUBLE_EQ(p.y, c.want.y) << c.slot << "/" << c.count;
    EXPECT_DOUBLE_EQ(p.z, c.want.z) << c.slot << "/" << c.count;
    EXPECT_DOUBLE_EQ(p.zoom, c.want.zoom) << c.slot << "/" << c.count;
    EXPECT_DOUBLE_EQ(p.rotation, c.want.rotation) << c.slot << "/" << c.count;
    EXPECT_DOUBLE_EQ(p.alpha, c.want.alpha) << c.slot << "/" << c.count;
  }
}

TEST(SelectColorWords, CentreReadsQueerNeighboursFollow) {
  EXPECT_EQ(SelectColor::WordFor(5, 5), "queer");
  EXPECT_EQ(SelectColor::WordFor(6, 5), "I'm gay");
  EXPECT_EQ(SelectColor::WordFor(4, 5), "proud");
  EXPECT_EQ(SelectColor::WordFor(1, 12), "I'm gay");
  EXPECT_EQ(SelectColor::WordFor(7, 5), "we're gay");
}

TEST_F(SelectColorTest, HeartCountFollowsTheScreenShape) {
  struct Case {
    double w, h;
    std::size_t items;
  };
  for (const Case& c : {Case{640, 480, 7}, Case{854, 480, 11}, Case{480, 854, 7},
                        Case{768, 480, 11}, Case{740, 480, 7}}) {
    Open(c.w, c.h, 3);
    const scene::Actor& wheel = find("ColorWheel");
    EXPECT_EQ(wheel.child_count(), c.items) << c.w << "x" << c.h;
  }
}

TEST_F(SelectColorTest, MovesStoreSaveAndAnnounceAndWrapAround) {
  Open(854, 480, 1);
  EXPECT_EQ(Active(), 1);
  Press("MenuLeft");
  EXPECT_EQ(Active(), 12);
  EXPECT_EQ(ThemePrefNumber(sys, "TessalineColor"), 12);
  EXPECT_EQ(Selected(), 1);
  Press("MenuRight");
  EXPECT_EQ(Active(), 1);
  Press("MenuRight");
  Press("MenuRight");
  EXPECT_EQ(Active(), 3);
  EXPECT_EQ(Selected(), 4);
  const std::vector<std::string> sounds = host.sounds.played_names();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ScreenSelectMaster/change"), 4);
  // Saved to the file, not only held.
  const std::optional<std::string> file = host.files.read("/Save/ThemePrefs.ini");
  ASSERT_TRUE(file);
  EXPECT_NE(file->find("TessalineColor=3"), std::string::npos);
}

TEST_F(SelectColorTest, BackKeepsTheColourLastMovedTo) {
  host.screens.set_new_screen("ScreenTitleMenu");
  host.frame();
  Open(640, 480, 5);
  Press("MenuRight");
  Press("Back");
  run_frames(60);
  EXPECT_NE(top_screen(), "ScreenSelectColor");
  EXPECT_EQ(Active(), 6);
  EXPECT_EQ(ThemePrefNumber(sys, "TessalineColor"), 6);
}

TEST_F(SelectColorTest, StartFinishesOnceWithTheStartSound) {
  Open(640, 480, 2);
  Press("Start");
  Press("Start");
  const std::vector<std::string> sounds = host.sounds.played_names();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "common/start"), 1);
  run_frames(90);
  EXPECT_NE(top_screen(), "ScreenSelectColor");
  EXPECT_EQ(Active(), 2);
}

TEST_F(SelectColorTest, EventStyleShowsTheCentreColoursFaction) {
  Open(640, 480, 4, "ZUDI10");
  const auto& faction = find<scene::Text>("Faction");
  EXPECT_EQ(faction.text(), sys.tl().ZUDI10->GetFactionName(4));
  Press("MenuRight");
  EXPECT_EQ(faction.text(), sys.tl().ZUDI10->GetFactionName(5));
}

// The wheel's item frames ("item1" ...) and each one's heart, its unnamed first child.
struct Hearts {
  const scene::Actor* wheel;
  explicit Hearts(const scene::Actor& wheel) : wheel(&wheel) {}
  const scene::Actor& item(int k) const {
    return *wheel->child_at(static_cast<std::size_t>(k - 1));
  }
  const scene::Actor& heart(int k) const { return *item(k).child_at(0); }
  static double Alpha(const scene::Actor& a) { return a.state().corner(scene::Corner::TopLeft).a; }
};

// Until the first move, item k stands in slot k: the hearts are hidden as the screen is built,
// take their colours without showing, and fade in from left to right as it starts.
TEST_F(SelectColorTest, HeartsFadeInFromLeftToRight) {
  Open(854, 480, 6);  // three frames in
  const Hearts h{find("ColorWheel")};
  const Color centre = ColorFromHex(sys.tl().DecorativeColors[5]);
  EXPECT_NEAR(h.heart(6).state().corner(scene::Corner::TopLeft).r, centre.r, 1e-9);
  std::vector<double> shown(11, -1);
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(Hearts::Alpha(h.heart(k)), 0) << k;
  for (int f = 4; f <= 60; ++f) {
    host.frame();
    for (int k = 1; k <= 11; ++k)
      if (shown[k - 1] < 0 && Hearts::Alpha(h.heart(k)) > 0) shown[k - 1] = f / 60.0;
  }
  for (int k = 1; k <= 11; ++k) {
    EXPECT_NEAR(shown[k - 1], 0.2 + 0.04 * k, 1.5 / 60) << k;
    EXPECT_DOUBLE_EQ(Hearts::Alpha(h.heart(k)), 1) << k;
  }
}

// Leaving forward, the hearts fade out one after another from left to right within the leaving
// layer's 0.64 s.
TEST_F(SelectColorTest, LeavingFadesTheHeartsFromLeftToRight) {
  Open(854, 480, 6);
  const Hearts h{find("ColorWheel")};
  run_frames(60);
  Press("Start");
  // The screen goes 0.64 s after Start; the hearts' trees with it.
  std::vector<int> faded(11, -1);
  for (int f = 1; f <= 36; ++f) {
    ASSERT_EQ(top_screen(), "ScreenSelectColor");
    for (int k = 2; k <= 10; ++k)
      if (faded[k - 1] < 0 && Hearts::Alpha(h.item(k)) < 1) faded[k - 1] = f;
    host.frame();
  }
  for (int k = 3; k <= 10; ++k) {
    EXPECT_GT(faded[k - 1], faded[k - 2]) << k;
    EXPECT_NEAR(faded[k - 1] - faded[k - 2], 0.04 * 60, 1) << k;
  }
  ASSERT_EQ(top_screen(), "ScreenSelectColor");
  for (int k = 1; k <= 11; ++k) EXPECT_NEAR(Hearts::Alpha(h.item(k)), 0, 0.1) << k;
}

// A move: the heart pushed off one end crosses to the other hidden, the one moving into an end
// slot fades out as it goes, the one leaving the other end fades in.
TEST_F(SelectColorTest, TheWrappingHeartCrossesHidden) {
  Open(640, 480, 3);
  const Hearts h{find("ColorWheel")};
  run_frames(60);
  Press("MenuRight");
  for (int f = 1; f < 12; ++f) {
    EXPECT_EQ(Hearts::Alpha(h.item(1)), 0) << f;  // slot 1 to slot 7
    if (f == 6) {
      EXPECT_GT(Hearts::Alpha(h.item(2)), 0.3);  // slot 2 to slot 1
      EXPECT_LT(Hearts::Alpha(h.item(2)), 0.8);
      EXPECT_GT(Hearts::Alpha(h.item(7)), 0.2);  // slot 7 to slot 6
      EXPECT_LT(Hearts::Alpha(h.item(7)), 0.7);
    }
    host.frame();
  }
  EXPECT_NEAR(Hearts::Alpha(h.item(2)), 0, 1e-9);
  EXPECT_NEAR(Hearts::Alpha(h.item(7)), 1, 1e-9);
  EXPECT_GT(h.item(1).state().x, 0);  // now at the right end
  // Its colour is the one slot 7 shows now: colour 7, the new centre's third to the right.
  const Color want = ColorFromHex(sys.tl().DecorativeColors[6]);
  EXPECT_NEAR(h.heart(1).state().corner(scene::Corner::TopLeft).g, want.g, 1e-9);
}

// What the screen's input handler ignores: a release, a repeat, a button no player owns.
TEST_F(SelectColorTest, OnlyFirstPressesOfAPlayersButtonsAct) {
  Open(640, 480, 3);
  ButtonEvent release = FirstPressOf(PlayerNumber::P1, "MenuRight");
  release.type = PressType::Release;
  ButtonEvent repeat = FirstPressOf(PlayerNumber::P1, "MenuRight");
  repeat.type = PressType::Repeat;
  ButtonEvent nobodys = FirstPressOf(PlayerNumber::P1, "MenuRight");
  nobodys.PlayerNumber.reset();
  ButtonEvent no_button = FirstPressOf(PlayerNumber::P1, "");
  for (const ButtonEvent& e : {release, repeat, nobodys, no_button}) {
    host.input.queue(e);
    host.frame();
  }
  EXPECT_EQ(Active(), 3);
  EXPECT_EQ(Selected(), 0);
  // A press the screen acts on is passed on all the same.
  int heard_after = 0;
  const Subscription later = host.screens.add_input_callback([&](const InputEvent& e) {
    heard_after += FirstPress(e) != nullptr;
    return false;
  });
  host.input.queue(FirstPressOf(PlayerNumber::P2, "MenuRight"));
  host.frame();
  EXPECT_EQ(Active(), 4);
  EXPECT_EQ(heard_after, 1);
}

// Under "Gay" the hearts carry words and the centre one bobs, except in December with easter eggs
// on, when nothing bobs but the words stay.
TEST_F(SelectColorTest, GayStyleWordsAndBob) {
  struct Case {
    Date date;
    bool eggs, bobs;
  };
  for (const Case& c : {Case{{2026, 6, 1}, true, true}, Case{{2026, 12, 20}, false, true},
                        Case{{2026, 12, 20}, true, false}}) {
    SCOPED_TRACE(c.date.as_number());
    host.calendar.set(c.date);
    host.prefs.set("EasterEggs", c.eggs);
    Open(640, 480, 5, "Gay");
    const Hearts h{find("ColorWheel")};
    const auto word = [&](int k) { return tests::FindIn<scene::Text>(h.item(k), "Word").text(); };
    EXPECT_EQ(word(4), "queer");
    EXPECT_EQ(word(5), "I'm gay");
    EXPECT_EQ(word(3), "proud");
    for (int k = 1; k <= 7; ++k) {
      const scene::Effect& bob = h.item(k).effect();
      EXPECT_EQ(bob.kind, c.bobs ? scene::EffectKind::Bob : scene::EffectKind::None) << k;
      if (c.bobs) {
        EXPECT_EQ(bob.magnitude.y, k == 4 ? 4 : 0) << k;
      }
    }
    // The two items at the end the wheel moves towards take their colours again, with the
    // index from before the move; every other item keeps its word.
    Press("MenuRight");
    EXPECT_EQ(word(1), "queer");  // slot 1 to 7: colour 9
    EXPECT_EQ(word(7), "proud");  // slot 7 to 6: colour 8
    EXPECT_EQ(word(5), "I'm gay");
    if (c.bobs) {
      EXPECT_EQ(h.item(5).effect().magnitude.y, 4);  // now in the centre
      EXPECT_EQ(h.item(4).effect().magnitude.y, 0);
    }
  }
}

// The screen painted in both shapes (left in "test-pictures/"): the centre heart stands in
// the middle in the active colour, its neighbours smaller on either side.
TEST_F(SelectColorTest, PaintsTheCentreHeartInTheActiveColour) {
  std::filesystem::create_directories("test-pictures");
  struct Case {
    double w, h;
    const char* file;
  };
  for (const Case& c : {Case{640, 1138, "test-pictures/select_color_portrait.png"},
                        Case{854, 480, "test-pictures/select_color_landscape.png"}}) {
    SCOPED_TRACE(c.file);
    Open(c.w, c.h, 6);
    run_frames(60);
    ASSERT_EQ(top_screen(), "ScreenSelectColor");
    host::Painter painter{host.fonts, host.textures, host.log};
    // The screen itself, without the stage behind it.
    std::vector<const scene::Actor*> trees;
    for (const scene::Actor* tree : host.screens.picture_trees())
      if (tree->name() == "ScreenSelectColor") trees.push_back(tree);
    ASSERT_EQ(trees.size(), 1u);
    ASSERT_TRUE(painter.paint_png(trees, c.w, c.h, int(c.w), int(c.h), c.file));
    const host::PaintedImage image = painter.paint(trees, c.w, c.h, int(c.w), int(c.h));
    const Color want = ColorFromHex(sys.tl().DecorativeColors[5]);
    const host::Pixel centre = image.at(int(c.w / 2), int(c.h / 2 - 20));
    EXPECT_NEAR(centre.r, want.r * 255, 60);
    EXPECT_NEAR(centre.g, want.g * 255, 60);
    EXPECT_NEAR(centre.b, want.b * 255, 60);
  }
}

}  // namespace
}  // namespace qlv

namespace qlv {
namespace {

struct SelectColorTimerTest : SelectColorTest {
  void OpenTimed(bool timers_on, const Value& seconds) {
    host.prefs.set("MenuTimer", timers_on);
    host.theme.set_metric("ScreenSelectColor", "TimerSeconds", seconds);
    Open(640, 480, 3);
  }
  int Starts() const {
    const std::vector<std::string> sounds = host.sounds.played_names();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), "common/start"));
  }
};

TEST_F(SelectColorTimerTest, TheTimerRunningOutFinishesLikeStart) {
  OpenTimed(true, Value(1));
  Press("MenuRight");
  run_frames(50);
  EXPECT_EQ(top_screen(), "ScreenSelectColor");
  EXPECT_EQ(Starts(), 0);
  run_frames(30);
  EXPECT_EQ(Starts(), 1);
  run_frames(60);
  EXPECT_NE(top_screen(), "ScreenSelectColor");
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Active(), 4);
}

TEST_F(SelectColorTimerTest, StartAtTheTimersEndFinishesOnce) {
  OpenTimed(true, Value(1));
  run_frames(56);
  Press("Start");
  run_frames(120);
  EXPECT_EQ(Starts(), 1);
}

TEST_F(SelectColorTimerTest, WithoutTimersOrATimerTheScreenWaits) {
  for (const bool on : {false, true}) {
    OpenTimed(on, on ? Value() : Value(1));
    run_frames(300);
    EXPECT_EQ(top_screen(), "ScreenSelectColor") << on;
    EXPECT_EQ(Starts(), 0) << on;
  }
}

}  // namespace
}  // namespace qlv
