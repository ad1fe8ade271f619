// The theme colour screen reached directly, as its preferences allow it after load.

#include "frontend/select_color.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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
  int selected = 0;
  Subscription heard;
  void Open(double w, double h, int active, const std::string& style = "Rarovovaz") {
    host.display.set_size(w, h);
    SetThemePref(sys, "VisualStyle", style);
    sys.global().SetActiveColorIndex(active);
    heard = host.messages.subscribe("ColorSelected", [this](const Value&) { ++selected; });
    host.screens.set_new_screen("ScreenSelectColor");
    for (int i = 0; i < 3; ++i) host.frame();
  }
  void Press(const std::string& button) {
    host.input.press(PlayerNumber::P1, button);
    host.frame();
  }
  int Active() const { return sys.global().ActiveColorIndex(); }
  const scene::Actor* Find(std::string_view name) const {
    for (const scene::Actor* tree : host.screens.picture_trees())
      if (const scene::Actor* found = Find(*tree, name)) return found;
    return nullptr;
  }
  static const scene::Actor* Find(const scene::Actor& a, std::string_view name) {
    if (a.name() == name) return &a;
    for (std::size_t i = 0; i < a.child_count(); ++i)
      if (const scene::Actor* found = Find(*a.child_at(i), name)) return found;
    return nullptr;
  }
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
    const scene::Actor* wheel = Find("ColorWheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->child_count(), c.items) << c.w << "x" << c.h;
  }
}

TEST_F(SelectColorTest, MovesStoreSaveAndAnnounceAndWrapAround) {
  Open(854, 480, 1);
  EXPECT_EQ(Active(), 1);
  Press("MenuLeft");
  EXPECT_EQ(Active(), 12);
  EXPECT_EQ(ThemePrefNumber(sys, "TessalineColor"), 12);
  EXPECT_EQ(selected, 1);
  Press("MenuRight");
  EXPECT_EQ(Active(), 1);
  Press("MenuRight");
  Press("MenuRight");
  EXPECT_EQ(Active(), 3);
  EXPECT_EQ(selected, 4);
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
  for (int i = 0; i < 60; ++i) host.frame();
  EXPECT_NE(host.screens.top_screen_name(), "ScreenSelectColor");
  EXPECT_EQ(Active(), 6);
  EXPECT_EQ(ThemePrefNumber(sys, "TessalineColor"), 6);
}

TEST_F(SelectColorTest, StartFinishesOnceWithTheStartSound) {
  Open(640, 480, 2);
  Press("Start");
  Press("Start");
  const std::vector<std::string> sounds = host.sounds.played_names();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "common/start"), 1);
  for (int i = 0; i < 90; ++i) host.frame();
  EXPECT_NE(host.screens.top_screen_name(), "ScreenSelectColor");
  EXPECT_EQ(Active(), 2);
}

TEST_F(SelectColorTest, EventStyleShowsTheCentreColoursFaction) {
  Open(640, 480, 4, "ZUDI10");
  const auto* faction = dynamic_cast<const scene::Text*>(Find("Faction"));
  ASSERT_NE(faction, nullptr);
  EXPECT_EQ(faction->text(), sys.tl().ZUDI10->GetFactionName(4));
  Press("MenuRight");
  EXPECT_EQ(faction->text(), sys.tl().ZUDI10->GetFactionName(5));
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
    for (int i = 0; i < 60; ++i) host.frame();
    ASSERT_EQ(host.screens.top_screen_name(), "ScreenSelectColor");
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
  for (int i = 0; i < 50; ++i) host.frame();
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenSelectColor");
  EXPECT_EQ(Starts(), 0);
  for (int i = 0; i < 30; ++i) host.frame();
  EXPECT_EQ(Starts(), 1);
  for (int i = 0; i < 60; ++i) host.frame();
  EXPECT_NE(host.screens.top_screen_name(), "ScreenSelectColor");
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Active(), 4);
}

TEST_F(SelectColorTimerTest, StartAtTheTimersEndFinishesOnce) {
  OpenTimed(true, Value(1));
  for (int i = 0; i < 56; ++i) host.frame();
  Press("Start");
  for (int i = 0; i < 120; ++i) host.frame();
  EXPECT_EQ(Starts(), 1);
}

TEST_F(SelectColorTimerTest, WithoutTimersOrATimerTheScreenWaits) {
  for (const bool on : {false, true}) {
    OpenTimed(on, on ? Value() : Value(1));
    for (int i = 0; i < 300; ++i) host.frame();
    EXPECT_EQ(host.screens.top_screen_name(), "ScreenSelectColor") << on;
    EXPECT_EQ(Starts(), 0) << on;
  }
}

}  // namespace
}  // namespace qlv
