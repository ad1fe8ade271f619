/*
 * Checks the layout of the gameplay note field: where it stands and how large it is, its margins,
 * its width per game and style, and how turn modifiers reorder its columns. The tests with a
 * System set the screen, preferences, metrics, players and style on a host and then ask the
 * functions through that System. The margin tests also define functions in sys.functions, which
 * are looked up by the name in the MarginFunction metric. Smaller tests cover combo thresholds,
 * menu buttons and the border outline.
 */
#include "core/notefield.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "tests/services_with.hpp"

namespace qlv {
namespace {

using PN = PlayerNumber;

struct NotefieldTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  void SetUp() override { sys.load(); }
  // Inside the fixture this name hides the Margins struct, so tests built on it write qlv::Margins
  // for the type.
  void Margins(double outer, double inner) {
    host.theme.set_metric("ScreenGameplay", "MarginOuter", outer);
    host.theme.set_metric("ScreenGameplay", "MarginInner", inner);
  }
};

TEST(WideScale, ScalesBetweenTheTwoShapesAndClamps) {
  struct Case {
    double width, a, b, expected;
  };
  // 747 lies halfway between 640 and 854, so 10 and 20 give 15. Widths outside that range stay at
  // the nearer end, and the scale may also fall, as 20 to 10 does at 1000.
  for (const Case& c : {Case{640, 10, 20, 10}, Case{747, 10, 20, 15}, Case{854, 10, 20, 20},
                        Case{1280, 10, 20, 20}, Case{480, 10, 20, 10}, Case{1000, 20, 10, 10}})
    EXPECT_DOUBLE_EQ(TL_WideScale(c.width, c.a, c.b), c.expected) << c.width;
}

TEST_F(NotefieldTest, ScreenShapeAndCentring) {
  struct Case {
    double w, h;
    bool center_pref;
    std::optional<bool> portrait_display;
    bool portrait, centred;
  };
  // IsPortraitScreen goes by the shape of the screen. The display's portrait flag acts on the
  // centring: set to true, it centres the field on an 854x480 screen that still isn't portrait.
  for (const Case& c :
       {Case{854, 480, false, std::nullopt, false, false},
        Case{854, 480, true, std::nullopt, false, true},
        Case{640, 1138, false, std::nullopt, true, true}, Case{854, 480, false, true, false, true},
        Case{854, 480, false, false, false, false}}) {
    host.display.set_size(c.w, c.h);
    host.prefs.set("Center1Player", c.center_pref);
    host.display.set_portrait_display(c.portrait_display);
    EXPECT_EQ(IsPortraitScreen(sys), c.portrait) << c.w << "x" << c.h;
    EXPECT_EQ(IsCenter1Player(sys), c.centred) << c.w << "x" << c.h << " " << c.center_pref;
  }
  host.display.set_size(854, 480);
  EXPECT_DOUBLE_EQ(TL_WideScale(sys, 10, 20), 20);
}

TEST_F(NotefieldTest, Placements) {
  struct Case {
    double width, height;
    std::string style;
    std::vector<PN> joined;
    bool center;
    PlayMode mode;
    PN player;
    double x, zoom;
  };
  // x is the middle of the room between the margins. On 640 a side has 320, less 40 at each edge
  // leaves 240, so a 256 wide field shrinks to 240 / 256 = 0.9375 with its centre at 40 + 120 =
  // 160. On 854 a side keeps 347, so the field stays at full size, centred at 40 + 173.5 = 213.5.
  const std::vector<Case> cases = {
      {854, 480, "single", {PN::P1}, false, PlayMode::Regular, PN::P1, 213.5, 1},
      {854, 480, "single", {PN::P1}, true, PlayMode::Regular, PN::P1, 427, 1},
      // Battle and rave keep each field on its side.
      {854, 480, "single", {PN::P1}, true, PlayMode::Battle, PN::P1, 213.5, 1},
      {854, 480, "single", {PN::P2}, false, PlayMode::Regular, PN::P2, 640.5, 1},
      {640, 480, "versus", {PN::P1, PN::P2}, false, PlayMode::Regular, PN::P2, 480, 0.9375},
      {640, 480, "versus", {PN::P1, PN::P2}, false, PlayMode::Regular, PN::P1, 160, 0.9375},
      {640, 480, "double", {PN::P1}, false, PlayMode::Regular, PN::P1, 320, 1},
      // Shared sides are always centred.
      {854, 480, "routine", {PN::P1, PN::P2}, false, PlayMode::Regular, PN::P2, 427, 1},
      // A portrait screen centres a lone player whatever the preference says.
      {640, 1138, "single", {PN::P1}, false, PlayMode::Regular, PN::P1, 320, 1},
  };
  for (const Case& c : cases) {
    // Each case gets its own host and System, so players, play mode and style from one case can't
    // reach the next.
    host::Host h;
    System s(h.services());
    s.load();
    h.theme.set_metric("ScreenGameplay", "MarginOuter", 40);
    h.theme.set_metric("ScreenGameplay", "MarginInner", 40);
    h.display.set_size(c.width, c.height);
    h.prefs.set("Center1Player", c.center);
    h.game.set_play_mode(c.mode);
    for (PN pn : c.joined) h.game.join_player(pn);
    ASSERT_TRUE(h.game.set_style(c.style));
    NotefieldPlacement p = GetNotefieldPlacement(s, c.player);
    EXPECT_DOUBLE_EQ(p.x, c.x) << c.style << " " << c.width;
    EXPECT_DOUBLE_EQ(p.zoom, c.zoom) << c.style << " " << c.width;
  }
}

// The placement falls back to the middle of the screen, 854 / 2 = 427, at full size. GetNotefieldX
// returns an empty optional instead, so its callers must check before reading it.
TEST_F(NotefieldTest, WithoutPlayerOrStyleTheFieldIsAtTheCentre) {
  host.display.set_size(854, 480);
  EXPECT_EQ(GetNotefieldPlacement(sys, PN::P1), (NotefieldPlacement{427, 1}));
  host.game.join_player(PN::P1);
  ASSERT_TRUE(host.game.set_style("single"));
  EXPECT_EQ(GetNotefieldPlacement(sys, std::nullopt), (NotefieldPlacement{427, 1}));
  EXPECT_FALSE(GetNotefieldX(sys, std::nullopt));
  host.game.clear_style();
  EXPECT_FALSE(GetNotefieldX(sys, PN::P1));
}

TEST_F(NotefieldTest, OffsetMovesEitherFieldOutward) {
  Margins(40, 40);
  host.display.set_size(854, 480);
  host.game.join_player(PN::P1);
  host.game.join_player(PN::P2);
  ASSERT_TRUE(host.game.set_style("versus"));
  sys.player(PN::P1).ActiveModifiers.NoteFieldOffsetX = 20;
  sys.player(PN::P2).ActiveModifiers.NoteFieldOffsetX = 20;
  // GetNotefieldX is the placement's x with the offset applied: the same positive 20 is subtracted
  // for P1 and added for P2.
  EXPECT_DOUBLE_EQ(*GetNotefieldX(sys, PN::P1), GetNotefieldPlacement(sys, PN::P1).x - 20);
  EXPECT_DOUBLE_EQ(*GetNotefieldX(sys, PN::P2), GetNotefieldPlacement(sys, PN::P2).x + 20);
}

TEST_F(NotefieldTest, ConfiguredMarginFunction) {
  host.display.set_size(854, 480);
  host.game.join_player(PN::P1);
  ASSERT_TRUE(host.game.set_style("single"));
  sys.functions.define(fn::FallbackNotefieldMargins, [](const std::vector<PN>&, StyleType) {
    // The values are left, centre and right. A lone P1 on 854 has 427, less 50 on the left and
    // half of 80 at the centre, which leaves 337, so x is 50 + 168.5 = 218.5.
    return qlv::Margins{50, 80, 40};
  });
  sys.functions.define(MarginFunction{"WideLeft"}, [](const std::vector<PN>& players, StyleType) {
    // One player makes the left margin 100 and leaves 287, so x is 100 + 143.5 = 243.5. This also
    // shows that the list of players reaches the function.
    return qlv::Margins{static_cast<double>(100 * players.size()), 80, 40};
  });
  struct Case {
    Value configured;
    double x;
  };
  // Unconfigured: the product's function (the fallback's margins for a dance style); a name
  // that is no defined function: the fallback's.
  for (const Case& c : {Case{Value(), 218.5}, Case{"NotefieldMargins", 218.5},
                        Case{"NoSuchFunction", 218.5}, Case{42, 218.5}, Case{"WideLeft", 243.5}}) {
    host.theme.set_metric("ScreenGameplay", "MarginFunction", c.configured);
    EXPECT_DOUBLE_EQ(GetNotefieldPlacement(sys, PN::P1).x, c.x) << c.configured.to_plain_text();
  }
}

TEST_F(NotefieldTest, OverrideBelongsToItsSystemAndSurvivesReload) {
  sys.functions.define(fn::FallbackNotefieldMargins, [](const std::vector<PN>&, StyleType) {
    return qlv::Margins{60, 120, 60};
  });
  sys.reload();
  // Calling FallbackNotefieldMargins directly runs the stock code. The override answers where the
  // lookup goes through sys.functions, as it does in GameplayMargins.
  EXPECT_EQ(FallbackNotefieldMargins(sys, {PN::P1}, StyleType::OnePlayerOneSide),
            (qlv::Margins{40, 80, 40}));
  EXPECT_EQ(GameplayMargins(sys, {PN::P1}, StyleType::OnePlayerOneSide),
            (qlv::Margins{60, 120, 60}));
  host::Host other_host;
  System other(other_host.services());
  other.load();
  EXPECT_EQ(GameplayMargins(other, {PN::P1}, StyleType::OnePlayerOneSide),
            (qlv::Margins{40, 80, 40}));
}

// A game the host does not offer: "vpx" with its five-panel single style.
class VpxStyle : public PlayStyle {
 public:
  std::optional<std::string> current_game() const override { return "vpx"; }
  const Style* current_style() const override { return &style_; }
  bool set_style(const std::string&) override { return false; }
  PlayMode play_mode() const override { return PlayMode::Regular; }
  void set_play_mode(PlayMode) override {}
  bool is_course_mode() const override { return false; }
  void apply_game_command(const std::string&) override {}

 private:
  // Five columns and a width of 320. current_style hands out a pointer to this member, so the
  // object must outlive the System that uses it.
  Style style_{"single", StyleType::OnePlayerOneSide, 5, 320};
};

TEST(VpxMargins, FiveFieldStaysOnItsSideAtFullSize) {
  host::Host host;
  VpxStyle style;
  host.game.join_player(PN::P1);
  // Just the style service is replaced; players, display, preferences and metrics still come from
  // host. style is declared before sys and so is destroyed after it.
  System sys(tests::ServicesWith(host.services(), {.style = &style}));
  sys.load();
  host.theme.set_metric("ScreenGameplay", "MarginOuter", 60);
  host.theme.set_metric("ScreenGameplay", "MarginInner", 60);
  const std::vector<PN> one{PN::P1};
  const auto side = StyleType::OnePlayerOneSide;

  host.display.set_size(854, 480);
  // The metrics ask for {60, 120, 60}, which leaves 427 - 120 = 307 on a side, less than the
  // field's 320. The 107 left beside the field is split into 53.5 at each edge, and the centre
  // margin is twice that because both halves share it.
  EXPECT_EQ(NotefieldMargins(sys, one, side), (Margins{53.5, 107, 53.5}));
  // The side's room is now exactly the field's width.
  EXPECT_EQ(GetNotefieldPlacement(sys, PN::P1), (NotefieldPlacement{213.5, 1}));

  // The gameplay screen's configured function decides: unconfigured or named, the product's
  // widened margins; a value that names no function, the fallback's.
  struct Case {
    Value configured;
    Margins margins;
  };
  for (const Case& c :
       {Case{Value(), {53.5, 107, 53.5}}, Case{"NotefieldMargins", {53.5, 107, 53.5}},
        Case{"NoSuchFunction", {60, 120, 60}}, Case{42, {60, 120, 60}}}) {
    host.theme.set_metric("ScreenGameplay", "MarginFunction", c.configured);
    EXPECT_EQ(GameplayMargins(sys, one, side), c.margins) << c.configured.to_plain_text();
  }
  host.theme.set_metric("ScreenGameplay", "MarginFunction", Value());

  host.display.set_size(640, 480);  // the side margins would drop below 32
  EXPECT_EQ(NotefieldMargins(sys, one, side), (Margins{60, 120, 60}));
  host.display.set_size(854, 480);
  // Widening is for one player on one side. Two players, a style across both sides and a centred
  // field keep the configured margins.
  EXPECT_EQ(NotefieldMargins(sys, {PN::P1, PN::P2}, side), (Margins{60, 120, 60}));
  EXPECT_EQ(NotefieldMargins(sys, one, StyleType::OnePlayerTwoSides), (Margins{60, 120, 60}));
  host.prefs.set("Center1Player", true);
  EXPECT_EQ(NotefieldMargins(sys, one, side), (Margins{60, 120, 60}));
}

TEST(WidenMargins, OnlyWhenTheFieldIsTooWideAndTheMarginsAllowIt) {
  struct Case {
    double screen, field;
    Margins expected;
  };
  // A field of 300 fits in the 307 left by the margins, so nothing changes. At 363 the side
  // margins shrink to (427 - 363) / 2 = 32, which is still accepted, while 380 would need 23.5 and
  // so keeps the original margins.
  for (const Case& c : {Case{854, 320, {53.5, 107, 53.5}}, Case{854, 300, {60, 120, 60}},
                        Case{640, 320, {60, 120, 60}}, Case{854, 350, {38.5, 77, 38.5}},
                        Case{854, 363, {32, 64, 32}}, Case{854, 380, {60, 120, 60}}})
    EXPECT_EQ(WidenMarginsForField({60, 120, 60}, c.screen, c.field), c.expected) << c.field;
}

TEST_F(NotefieldTest, NotefieldWidths) {
  struct Case {
    std::string game, style;
    Value expected;
  };
  // Two kinds of miss differ: a known game without that style gives an empty Value, and an unknown
  // game gives false.
  for (const Case& c : {Case{"dance", "double", 512}, Case{"dance", "threepanel", 192},
                        Case{"pump", "halfdouble", 300}, Case{"techno", "double8", 543},
                        Case{"vpx", "double10", 648}, Case{"kb7", "versus", 270},
                        Case{"dance", "fourpanel", Value()}, Case{"kickbox", "single", false}})
    EXPECT_EQ(NotefieldWidth(c.game, c.style), c.expected) << c.game << " " << c.style;

  EXPECT_EQ(GetNotefieldWidth(sys), Value(false));  // no style
  ASSERT_TRUE(host.game.set_style("double"));
  EXPECT_EQ(GetNotefieldWidth(sys), Value(512));
  host.game.set_current_game(std::nullopt);
  EXPECT_EQ(GetNotefieldWidth(sys), Value(false));
}

TEST_F(NotefieldTest, ComboThresholds) {
  struct Case {
    std::string game, which;
    std::optional<std::string> expected;
  };
  // The game ez2 gives an empty optional, and so does a word other than Maintain or Continue, such
  // as Keep.
  for (const Case& c :
       {Case{"para", "Maintain", "TapNoteScore_W5"}, Case{"para", "Continue", "TapNoteScore_W3"},
        Case{"pump", "Maintain", "TapNoteScore_W4"}, Case{"kb7", "Continue", "TapNoteScore_W4"},
        Case{"lights", "Maintain", "TapNoteScore_W3"}, Case{"vpx", "Continue", "TapNoteScore_W3"},
        Case{"ez2", "Maintain", std::nullopt}, Case{"dance", "Keep", std::nullopt}})
    EXPECT_EQ(ComboThreshold(c.game, c.which), c.expected) << c.game << " " << c.which;

  host.game.set_current_game("para");
  EXPECT_EQ(GetComboThreshold(sys, "Maintain"), "TapNoteScore_W5");
  host.game.set_current_game(std::nullopt);  // read as "dance"
  EXPECT_EQ(GetComboThreshold(sys, "Maintain"), "TapNoteScore_W3");
}

PlayerOptions With(std::initializer_list<std::pair<const char*, double>> mods) {
  PlayerOptions o;
  for (const auto& [mod, amount] : mods) o.set(mod, amount);
  return o;
}

TEST(ColumnMapping, TurnsOnFourAndEightColumns) {
  using V = std::vector<int>;
  struct Case {
    int columns;
    PlayerOptions options;
    std::optional<V> expected;
  };
  // Turns combine: Flip and Mirror each reverse the columns and so cancel out, and Mirror turns
  // Left's {2, 4, 1, 3} into {3, 1, 4, 2}. Flip at 0.5 already counts in full. On eight columns
  // Left turns each half on its own, so the second half is the first plus 4. An empty optional
  // means that no mapping is given, as for the shuffles, for Flip with Invert and for the turns
  // tried on five and six columns.
  const std::vector<Case> cases = {
      {4, With({}), V{1, 2, 3, 4}},
      {4, With({{"Flip", 1}}), V{4, 3, 2, 1}},
      {4, With({{"Flip", 0.5}}), V{4, 3, 2, 1}},
      {4, With({{"Left", 1}}), V{2, 4, 1, 3}},
      {4, With({{"Right", 1}}), V{3, 1, 4, 2}},
      {4, With({{"Flip", 1}, {"Mirror", 1}}), V{1, 2, 3, 4}},
      {4, With({{"Left", 1}, {"Mirror", 1}}), V{3, 1, 4, 2}},
      {4, With({{"LRMirror", 1}}), V{4, 2, 3, 1}},
      {4, With({{"Invert", 1}}), V{2, 1, 4, 3}},
      {4, With({{"Flip", 1}, {"Invert", 1}}), std::nullopt},
      {8, With({{"Mirror", 1}}), V{8, 7, 6, 5, 4, 3, 2, 1}},
      {8, With({{"Left", 1}}), V{2, 4, 1, 3, 6, 8, 5, 7}},
      {8, With({{"LRMirror", 1}}), V{8, 6, 7, 5, 4, 2, 3, 1}},
      {8, With({{"Flip", 1}, {"LRMirror", 1}}), V{1, 3, 2, 4, 5, 7, 6, 8}},
      {5, With({}), V{1, 2, 3, 4, 5}},
      {5, With({{"Mirror", 1}}), std::nullopt},
      {6, With({{"LRMirror", 1}}), std::nullopt},
      {4, With({{"Shuffle", 1}}), std::nullopt},
      {5, With({{"Shuffle", 1}}), std::nullopt},
      {8, With({{"Shuffle", 1}}), std::nullopt},
      {4, With({{"HyperShuffle", 1}}), std::nullopt},
      {4, With({{"Echo", 1}}), std::nullopt},
      {4, With({{"NoJumps", 1}}), std::nullopt},
      {4, With({{"Backwards", 1}}), std::nullopt},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(ColumnMapping(cases[i].options, cases[i].columns), cases[i].expected) << "case " << i;
}

TEST_F(NotefieldTest, ColumnMappingFromThePreferredOptionsAndStyle) {
  EXPECT_FALSE(GetColumnMapping(sys, PN::P1));  // no style
  host.game.join_player(PN::P1);
  ASSERT_TRUE(host.game.set_style("single"));
  host.game.set_player_options(PN::P1, ModsLevel::Preferred, With({{"Mirror", 1}}));
  EXPECT_EQ(GetColumnMapping(sys, PN::P1), (std::vector<int>{4, 3, 2, 1}));
  host.game.set_current_game("pump");
  ASSERT_TRUE(host.game.set_style("single"));
  // The mirror has to go: a mirrored field of five columns has no mapping, so GetColumnMapping
  // would return nothing.
  host.game.set_player_options(PN::P1, ModsLevel::Preferred, With({}));
  EXPECT_EQ(GetColumnMapping(sys, PN::P1), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(NotefieldTest, GameButtonsThatDoubleAsMenuButtons) {
  // These strings rename the arrows, so the label Up Arrow matches and the plain name Up no longer
  // does.
  for (const char* b : {"Left", "Down", "Up", "Right"})
    host.theme.set_string("GameButton", b, std::string(b) + " Arrow");
  struct Case {
    std::string label;
    std::optional<int> expected;
  };
  for (const Case& c : {Case{"Left Arrow", 1}, Case{"Up Arrow", 3}, Case{"Right Arrow", 4},
                        Case{"Start", std::nullopt}, Case{"Up", std::nullopt}})
    EXPECT_EQ(IsGameAndMenuButton(sys, c.label), c.expected) << c.label;

  // The lookup is kept while the scripts stay loaded.
  host.theme.set_string("GameButton", "Up", "Arrow Up");
  EXPECT_EQ(IsGameAndMenuButton(sys, "Up Arrow"), 3);
  sys.reload();
  EXPECT_EQ(IsGameAndMenuButton(sys, "Up Arrow"), std::nullopt);
  EXPECT_EQ(IsGameAndMenuButton(sys, "Arrow Up"), 3);

  // Unlike changed labels, the preference and the current game take effect with no reload.
  host.prefs.set("OnlyDedicatedMenuButtons", true);
  EXPECT_EQ(IsGameAndMenuButton(sys, "Arrow Up"), std::nullopt);
  host.prefs.set("OnlyDedicatedMenuButtons", false);
  host.game.set_current_game("kickbox");
  EXPECT_EQ(IsGameAndMenuButton(sys, "Arrow Up"), std::nullopt);
  host.game.set_current_game("pump");
  EXPECT_EQ(IsGameAndMenuButton(sys, "Center"), 3);  // unnamed: the button's own name
}

TEST(BorderTest, OutlineOfTheGivenThickness) {
  // The first rectangle is the inside, 100 - 2 * 3 = 94 by 50 - 2 * 3 = 44, written to the mask.
  // The second has the full size and is drawn where there is no mask, which leaves an outline 3
  // wide. The third clears the mask, so it has to come last.
  BorderFrame f = Border(100, 50, 3);
  EXPECT_EQ(f.rects[0], (BorderRect{94, 44, MaskMode::WriteMaskOnly}));
  EXPECT_EQ(f.rects[1], (BorderRect{100, 50, MaskMode::DrawWhereNoMask}));
  EXPECT_EQ(f.rects[2].mode, MaskMode::ClearMaskInvisible);
  // With no arguments the frame is 2 by 2 and 1 thick, so its inside is 0 by 0.
  BorderFrame d = Border();
  EXPECT_EQ(d.rects[0], (BorderRect{0, 0, MaskMode::WriteMaskOnly}));
  EXPECT_EQ(d.rects[1], (BorderRect{2, 2, MaskMode::DrawWhereNoMask}));
}

}  // namespace
}  // namespace qlv
