/*
 * Checks the speed and tempo texts of the player options, first through the plain functions that
 * compose them and then on the options screen. The fixture gives each player a chart with a known
 * tempo range and lists the rows; open() sets the speeds and brings the screen on. Row texts live
 * in the screen's container, while the header texts and the previews that proxies draw live in its
 * overlay. Charts, rate and row list are read as the screen comes on, so tests set them before
 * open(), or send the matching message afterwards.
 */
#include "players/speed_display.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/play_helpers.hpp"
#include "core/state_table.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/options_screen.hpp"
#include "players/load_steps.hpp"
#include "players/noteskin_list.hpp"
#include "players/row_previews.hpp"
#include "scene/frame.hpp"
#include "scene/proxy.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

using Strings = std::vector<std::string>;

TEST(SpeedDisplayVariants, ListsStepsAndTexts) {
  // The flag says whether the plain name is a choice of its own; if so it leads the list.
  EXPECT_EQ(SpeedDisplay::VariantList("couples", {"couples__blue", "couples__red"}, true),
            (Strings{"couples", "couples__blue", "couples__red"}));
  EXPECT_EQ(SpeedDisplay::VariantList("couples", {"couples__blue", "couples__red"}, false),
            (Strings{"couples__blue", "couples__red"}));
  EXPECT_EQ(SpeedDisplay::VariantList("plain", {}, true), Strings{"plain"});
  struct Case {
    const char* current;
    int direction;
    const char* to;
  };
  const Strings list{"a", "a_1", "a_2"};
  // Steps wrap at both ends, and a name that isn't in the list counts as the first entry: "other"
  // with 0 gives "a", and with 1 gives "a_1".
  const Case cases[] = {{"a", 1, "a_1"},   {"a_2", 1, "a"},   {"a", -1, "a_2"},
                        {"a_1", 0, "a_1"}, {"other", 0, "a"}, {"other", 1, "a_1"}};
  for (const Case& c : cases)
    EXPECT_EQ(SpeedDisplay::StepVariant(list, c.current, c.direction), c.to) << c.current;
  // The text drops the base name and one of the two underscores; a name without a variant is shown
  // whole.
  EXPECT_EQ(SpeedDisplay::VariantText("couples__blue"), "_blue");
  EXPECT_EQ(SpeedDisplay::VariantText("plain"), "plain");
  EXPECT_EQ(SpeedDisplay::MusicRateTitle("Music rate", "225"), "Music rate\nbpm: 225");
}

TEST(RowPreviewPlaces, ProxiesAndNames) {
  struct Case {
    double w;
    PlayerNumber pn;
    double x;
  };
  // The places don't simply scale with the width: 387 on a width of 854 would become 290 on 640,
  // but the narrow screen uses 310. The players stand 240 apart on the wide screen and 200 on the
  // narrow one.
  const Case cases[] = {{854, P1, 387}, {854, P2, 627}, {640, P1, 310}, {640, P2, 510}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RowPreviews::ProxyX(c.w, c.pn), c.x) << c.w;
  EXPECT_EQ(RowPreviews::TargetName("ComboFont", P2, "Darid"), "P2_ComboFont_Darid");
  EXPECT_EQ(RowPreviews::TargetName("MusicRate", P1, ""), "P1_MusicRate_");
  // A noteskin preview carries no player, so two players with the same noteskin point at the same
  // target; the other previews are named per player.
  EXPECT_EQ(RowPreviews::TargetName("NoteSkin", P2, "metal"), "NoteSkin_metal");
  // Counts from 0, so the third name gives 2, and the blank after a comma does no harm. A row that
  // isn't listed gives nullopt, not 0.
  EXPECT_EQ(RowPreviews::LineIndex("SpeedMod, ComboFont,MusicRate", "MusicRate"), 2u);
  EXPECT_EQ(RowPreviews::LineIndex("SpeedMod", "ComboFont"), std::nullopt);
  EXPECT_TRUE(RowPreviews::PreviewRow("HoldJudgment"));
  EXPECT_FALSE(RowPreviews::PreviewRow("SpeedMod"));
}

// A chart with nothing but its displayed tempo range, the part of it these tests rely on.
Steps Chart(double low, double high) {
  Steps s;
  s.display_bpm_low = low;
  s.display_bpm_high = high;
  return s;
}

// The player options' first page on the host with the system's layers.
struct PlayerOptionsTest : tests::ScreenTest {
  PlayerOptionsTest()
      : ScreenTest({.load_steps = [](System& sys) { RegisterPlayersLoadSteps(sys); }}) {}
  // The game is handed pointers to these, so they must live as long as the screen does, and
  // assigning a new Chart to one changes the current chart without another set_current_steps.
  Steps p1_chart = Chart(120, 180), p2_chart = Chart(150, 150);
  void SetUp() override {
    ScreenTest::SetUp();
    host.game.join_player(P1);
    host.game.set_style("single");
    host.game.set_current_steps(P1, &p1_chart);
    host.game.set_current_steps(P2, &p2_chart);
    // The order matters to the presses below: a player starts on SpeedModType, and one MenuDown
    // leads to SpeedMod.
    host.theme.set_metric("ScreenPlayerOptions", "LineNames",
                          Value("SpeedModType,SpeedMod,NoteSkin,MusicRate"));
    host.theme.set_metric("ScreenPlayerOptions", "NextScreen", Value("ScreenGameplay"));
  }
  // Writes the speed and kind of both players, joined or not, so a speed set before this call is
  // lost. The screen starts afterwards and gets three frames to fill its texts.
  void open(double mod = 1.5, const char* kind = "X") {
    for (PlayerNumber pn : kPlayers) {
      sys.player(pn).ActiveModifiers.SpeedModType = kind;
      sys.player(pn).ActiveModifiers.SpeedMod = mod;
    }
    host.screens.set_new_screen("ScreenPlayerOptions");
    run_frames(3);
  }
  // Holds while the options screen is on top; with another screen there the cast gives null and
  // the dereference is invalid.
  host::OptionsScreen& screen() { return *dynamic_cast<host::OptionsScreen*>(host.screens.top()); }
  // Null if the row or its child is missing, so a test can assert on it before reading the text.
  scene::Text* text(const char* row, const char* child) {
    auto* frame = screen().container()->child_as<scene::Frame>(row);
    return frame ? frame->child_as<scene::Text>(child) : nullptr;
  }
  std::string helper(PlayerNumber pn) {
    auto* t =
        screen().overlay()->child_as<scene::Text>(std::string(ShortName(pn)) + "SpeedModHelper");
    // "?" marks a missing header text, which makes a comparison fail with a readable value in
    // place of a crash.
    return t ? t->text() : "?";
  }
  void press(PlayerNumber pn, const char* button) {
    host.input.press(pn, button);
    run_frames(3);
  }
};

TEST_F(PlayerOptionsTest, TheSpeedRowAndTheHeaderShowTheSpeed) {
  open();
  ASSERT_NE(text("SpeedMod", "ItemP1"), nullptr);
  EXPECT_EQ(text("SpeedMod", "ItemP1")->text(), "1.50x");
  // 1.5 times the chart's 120 to 180 gives 180 to 270.
  EXPECT_EQ(helper(P1), "X180-270");
  press(P1, "MenuDown");
  press(P1, "MenuRight");
  // One step on this row is 0.05 for the X kind: 1.50 goes to 1.55, and two steps back give 1.45.
  EXPECT_DOUBLE_EQ(sys.player(P1).ActiveModifiers.SpeedMod, 1.55);
  EXPECT_EQ(text("SpeedMod", "ItemP1")->text(), "1.55x");
  press(P1, "MenuLeft");
  press(P1, "MenuLeft");
  EXPECT_EQ(text("SpeedMod", "ItemP1")->text(), "1.45x");
}

TEST_F(PlayerOptionsTest, TheSpeedTextsAtSeveralTemposAndRates) {
  struct Case {
    double low, high, rate, mod;
    const char* kind;
    const char* helper;
    const char* title;
  };
  // X multiplies the chart's range by rate and speed: 100 to 200 at rate 0.5 and speed 2 is 100 to
  // 200 again, while the title shows 50 to 100, the range after the rate alone. M sets the top:
  // 600 over a high of 300 doubles the range to 300 to 600. C is the speed itself, whatever the
  // chart.
  const Case cases[] = {
      {120, 180, 1, 1.5, "X", "X180-270", "120 - 180"},
      {150, 300, 1, 600, "M", "M300-600", "150 - 300"},
      {150, 150, 1, 450, "C", "C450", "150"},
      {150, 150, 1.5, 1, "X", "X225", "225"},
      {100, 200, 0.5, 2, "X", "X100-200", "50 - 100"},
  };
  for (const Case& c : cases) {
    // The game already points at p1_chart, so the assignment is enough; open() then builds a new
    // screen that reads the chart and the rate.
    p1_chart = Chart(c.low, c.high);
    sys.global().ActiveModifiers.SetMusicRate(c.rate);
    open(c.mod, c.kind);
    EXPECT_EQ(helper(P1), c.helper) << c.helper;
    EXPECT_EQ(
        text("MusicRate", "Title")->text(),
        SpeedDisplay::MusicRateTitle(host.theme.get_string("OptionTitles", "MusicRate"), c.title));
  }
}

TEST_F(PlayerOptionsTest, AChangeOfKindGoesThroughTheChartsHighestTempo) {
  p1_chart = Chart(150, 150);
  open(1.5, "X");
  press(P1, "MenuRight");  // the kind row: X to C
  EXPECT_EQ(sys.player(P1).ActiveModifiers.SpeedModType, "C");
  // The new value keeps the scrolling speed at the chart's highest tempo: 1.5 times 150 is 225.
  EXPECT_DOUBLE_EQ(sys.player(P1).ActiveModifiers.SpeedMod, 225);
  EXPECT_EQ(text("SpeedMod", "ItemP1")->text(), "C225");
  EXPECT_EQ(helper(P1), "C225");
}

TEST_F(PlayerOptionsTest, WithoutAChartTheHeaderShowsTheKindAlone) {
  // The screen has to cope with a null chart: without a range the header keeps the kind's letter,
  // and the title is composed from an empty tempo.
  host.game.set_current_steps(P1, nullptr);
  open(1.5, "X");
  EXPECT_EQ(helper(P1), "X");
  EXPECT_EQ(text("MusicRate", "Title")->text(),
            SpeedDisplay::MusicRateTitle(host.theme.get_string("OptionTitles", "MusicRate"), ""));
}

TEST_F(PlayerOptionsTest, TwoPlayersOnChartsOfDifferentTemposSplitTheTitle) {
  host.game.join_player(P2);
  host.game.set_style("versus");
  // Clears what joining and the style change sent, so the search below sees the messages of this
  // opening. The loop keeps the last match, the range as it finally stood.
  host.messages.clear_history();
  open();
  EXPECT_EQ(
      text("MusicRate", "Title")->text(),
      SpeedDisplay::MusicRateTitle(host.theme.get_string("OptionTitles", "MusicRate"),
                                   host.theme.get_string("ScreenPlayerOptions", "SplitBPMs")));
  Value range;
  for (const auto& [name, params] : host.messages.history())
    if (name == "RefreshBPMRange") range = params;
  ASSERT_TRUE(range.is_table());
  // The table is keyed by player number from 1, and its values are the same texts that the
  // previews show.
  EXPECT_EQ(range.at(1).as_text(), "120 - 180");
  EXPECT_EQ(range.at(2).as_text(), "150");
  EXPECT_EQ(screen().overlay()->child_as<scene::Text>("P2_MusicRate_")->text(), "150");
  EXPECT_EQ(helper(P2), "X225");
  // Each player steps their own speed.
  press(P2, "MenuDown");
  press(P2, "MenuRight");
  EXPECT_DOUBLE_EQ(sys.player(P2).ActiveModifiers.SpeedMod, 1.55);
  EXPECT_DOUBLE_EQ(sys.player(P1).ActiveModifiers.SpeedMod, 1.5);
  EXPECT_EQ(text("SpeedMod", "ItemP2")->text(), "1.55x");
  EXPECT_EQ(text("SpeedMod", "ItemP1")->text(), "1.50x");
}

TEST_F(PlayerOptionsTest, TheMusicRateRowsPreviewsDrawEachRangeAndFollowRateAndChart) {
  host.game.join_player(P2);
  host.game.set_style("versus");
  open();
  auto* frame =
      screen().container()->child_as<scene::Frame>("MusicRate")->child_as<scene::Frame>("Frame");
  ASSERT_NE(frame, nullptr);
  auto proxy = [&](PlayerNumber pn) {
    return frame->child_as<scene::Proxy>("Preview" + std::string(ShortName(pn)));
  };
  auto range = [&](PlayerNumber pn) {
    return screen().overlay()->child_as<scene::Text>(std::string(ShortName(pn)) + "_MusicRate_");
  };
  struct Case {
    const char* what;
    double rate;
    Steps p2;
    const char* p1_range;
    const char* p2_range;
    bool shown;
  };
  // The cases build on one another, so their order counts. At rate 1.5, 120 to 180 becomes 180 to
  // 270 and 150 becomes 225. Once both charts give the same range the proxies hide, and they must
  // come back when the ranges part again.
  const Case cases[] = {
      {"as the screen comes on", 1, Chart(150, 150), "120 - 180", "150", true},
      {"a rate change", 1.5, Chart(150, 150), "180 - 270", "225", true},
      {"a chart change to the same range", 1.5, Chart(120, 180), "180 - 270", "180 - 270", false},
      {"a chart change to another range", 1, Chart(100, 100), "120 - 180", "100", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The value is written before the message, since the message has no parameters and a listener
    // can only read the new state. Nothing is sent when the rate is unchanged, so a chart change
    // is tested on its own message.
    if (sys.global().ActiveModifiers.MusicRate() != c.rate) {
      sys.global().ActiveModifiers.SetMusicRate(c.rate);
      host.messages.broadcast("MusicRateChanged");
    }
    if (p2_chart.display_bpm_low != c.p2.display_bpm_low ||
        p2_chart.display_bpm_high != c.p2.display_bpm_high) {
      p2_chart = c.p2;
      host.messages.broadcast("CurrentStepsP2Changed");
    }
    run_frames(3);
    for (PlayerNumber pn : kPlayers) {
      SCOPED_TRACE(ShortName(pn));
      ASSERT_NE(proxy(pn), nullptr);
      // Each proxy draws its own player's range text from the start, and only it.
      ASSERT_NE(proxy(pn)->target(), nullptr);
      EXPECT_EQ(proxy(pn)->target(), range(pn));
      EXPECT_EQ(proxy(pn)->state().visible, c.shown);
      // The texts themselves are drawn through the proxies alone.
      EXPECT_FALSE(range(pn)->state().visible);
    }
    EXPECT_EQ(range(P1)->text(), c.p1_range);
    EXPECT_EQ(range(P2)->text(), c.p2_range);
  }
}

TEST_F(PlayerOptionsTest, TheComboFontPreviewsAreDrawnInTheFontsGameplayDrawsTheComboIn) {
  open();
  const std::vector<std::string> fonts = GetComboFonts(sys);
  ASSERT_FALSE(fonts.empty());
  for (const std::string& font : fonts) {
    SCOPED_TRACE(font);
    // "None" draws no combo, so there is no font to compare for it.
    if (font == "None") continue;
    auto* text = screen().overlay()->child_as<scene::Text>("P1_ComboFont_" + font);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font(), ComboFontPath(sys, font));
    // The installed font itself (its sheet), not a stand-in for a name nothing knows.
    EXPECT_NE(host.fonts.sheet_font(text->font()), nullptr);
  }
}

TEST_F(PlayerOptionsTest, TheJudgmentPreviewStandsClearOfTheChoiceText) {
  // Replaces the fixture's row list, which has no judgment row; it has to happen before open().
  host.theme.set_metric("ScreenPlayerOptions", "LineNames", Value("SpeedMod,JudgmentGraphic"));
  struct Case {
    const char* what;
    bool two;
    double w, h;
  };
  // The two-player cases come last because joining isn't undone between rounds. Both shapes are
  // tried since the places of texts and proxies depend on the width.
  const Case cases[] = {{"one player", false, 854, 480},
                        {"one player upright", false, 640, 1138},
                        {"two players", true, 854, 480},
                        {"two players upright", true, 640, 1138}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.display.set_size(c.w, c.h);
    if (c.two) {
      host.game.join_player(P2);
      host.game.set_style("versus");
    }
    open();
    auto* row = screen().container()->child_as<scene::Frame>("JudgmentGraphic");
    ASSERT_NE(row, nullptr);
    for (PlayerNumber pn : kPlayers) {
      if (!host.game.is_human_player(pn)) continue;
      SCOPED_TRACE(ShortName(pn));
      auto* proxy = row->child_as<scene::Frame>("Frame")->child_as<scene::Proxy>(
          "Preview" + std::string(ShortName(pn)));
      ASSERT_NE(proxy, nullptr);
      ASSERT_NE(proxy->target(), nullptr);
      // The preview's first cell, as wide as the proxy and the preview's own zoom draw it.
      auto* preview = dynamic_cast<scene::Frame*>(proxy->target());
      ASSERT_NE(preview, nullptr);
      ASSERT_GT(preview->child_count(), 0u);
      const scene::Actor& cell = *preview->child_at(0);
      // The drawn width is the cell's width times the preview's zoom times the proxy's zoom. Half
      // of it on either side of the proxy's x gives the span: a half of 30 around 387 would cover
      // 357 to 417.
      const double half = cell.state().width * preview->state().zoom_x * proxy->state().zoom_x / 2;
      const double left = proxy->state().x - half, right = proxy->state().x + half;
      // Every human player's choice text on the row.
      for (PlayerNumber other : kPlayers) {
        if (!host.game.is_human_player(other)) continue;
        const scene::Text& item = *text("JudgmentGraphic", other == P1 ? "ItemP1" : "ItemP2");
        // The text has a zoom of its own and a second one for its content; leaving out either
        // would give the wrong width.
        const double item_half = item.width() * item.state().zoom_x * item.content_zoom_x() / 2;
        // The spans are apart when the preview ends before the text begins or begins after it
        // ends. Touching edges count as overlap. Each preview is held against both players' texts,
        // since a preview could also run into the neighbour's choice.
        EXPECT_TRUE(right < item.state().x - item_half || left > item.state().x + item_half)
            << "the preview spans " << left << " to " << right << ", the text of "
            << ShortName(other) << " " << item.state().x - item_half << " to "
            << item.state().x + item_half;
      }
    }
  }
}

TEST_F(PlayerOptionsTest, TheRoutineStyleSharesOneSpeedThatTheMasterWrites) {
  // The fixture has already joined player 1, who has to leave and come back after player 2 for
  // player 2 to be the master.
  host.game.unjoin_player(P1);
  host.game.join_player(P2);  // the master
  host.game.join_player(P1);
  host.game.set_style("routine");
  sys.player(P1).ActiveModifiers.SpeedMod = 3;
  open(1.5, "X");
  sys.player(P1).ActiveModifiers.SpeedMod = 3;  // copied from the master as the screen comes on
  // Sets the screen directly, because open() would write 1.5 to both players and hide whether the
  // master's speed was copied over the 3.
  host.screens.set_new_screen("ScreenPlayerOptions");
  run_frames(3);
  EXPECT_DOUBLE_EQ(sys.player(P1).ActiveModifiers.SpeedMod, 1.5);
  EXPECT_EQ(text("SpeedMod", "ItemP2")->text(), "1.50x");
  // Player 1's press changes the shared speed from 1.5 to 1.55, so both players' values move and
  // the text on player 2's item follows.
  press(P1, "MenuDown");
  press(P1, "MenuRight");
  EXPECT_DOUBLE_EQ(sys.player(P1).ActiveModifiers.SpeedMod, 1.55);
  EXPECT_DOUBLE_EQ(sys.player(P2).ActiveModifiers.SpeedMod, 1.55);
  EXPECT_EQ(text("SpeedMod", "ItemP2")->text(), "1.55x");
}

TEST_F(PlayerOptionsTest, TheNoteSkinRowsProxiesShowEachPlayersNoteSkin) {
  host.game.join_player(P2);
  host.game.set_style("versus");
  const Strings skins = NoteSkinChoices(sys);
  // Two different noteskins are needed, or proxies pointing at the wrong player's preview would
  // still pass.
  ASSERT_GE(skins.size(), 2u);
  sys.player(P1).ActiveModifiers.NoteSkin = skins[0];
  sys.player(P2).ActiveModifiers.NoteSkin = skins[1];
  open();
  auto* row = screen().container()->child_as<scene::Frame>("NoteSkin");
  ASSERT_NE(row, nullptr);
  auto* frame = row->child_as<scene::Frame>("Frame");
  ASSERT_NE(frame, nullptr);
  for (PlayerNumber pn : kPlayers) {
    auto* proxy = frame->child_as<scene::Proxy>("Preview" + std::string(ShortName(pn)));
    ASSERT_NE(proxy, nullptr);
    ASSERT_NE(proxy->target(), nullptr);
    EXPECT_EQ(proxy->target()->name(), "NoteSkin_" + skins[pn == P1 ? 0 : 1]);
    // 854 is the width of the landscape shape this fixture runs in.
    EXPECT_DOUBLE_EQ(proxy->state().x, RowPreviews::ProxyX(854, pn));
    EXPECT_DOUBLE_EQ(proxy->state().zoom_x, 0.4);
  }
  // The speed row's proxies sleep for good.
  auto* speed =
      screen().container()->child_as<scene::Frame>("SpeedMod")->child_as<scene::Frame>("Frame");
  EXPECT_FALSE(speed->child_as<scene::Proxy>("PreviewP1")->state().visible);
}

TEST_F(PlayerOptionsTest, TitlesTakeTheColourOfThePlayersOnThem) {
  host.game.join_player(P2);
  host.game.set_style("versus");
  open();
  // Player 1 is now on SpeedMod and player 2 still on SpeedModType, so the two titles carry
  // different player colours.
  press(P1, "MenuDown");
  const Color p1 = text("SpeedMod", "Title")->state().corners[0];
  EXPECT_NE(p1, text("SpeedModType", "Title")->state().corners[0]);
  press(P2, "MenuDown");
  // Both on one row: the title pulses between the two colours.
  EXPECT_NE(text("SpeedMod", "Title")->effect().kind, scene::Effect{}.kind);
  press(P2, "MenuDown");
  // Both players have left SpeedModType, so its title must be back to the colour of Exit, a row
  // that neither has visited.
  EXPECT_EQ(text("SpeedModType", "Title")->state().corners[0],
            text("Exit", "Title")->state().corners[0]);
}

}  // namespace
}  // namespace qlv
