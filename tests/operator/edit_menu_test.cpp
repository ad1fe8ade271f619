/*
 * Follows the edit menu from its geometry to a chart saved on disk. The layout, title and
 * cursor-row functions are first called on plain numbers and hand-built frames; then the real menu
 * is opened on a stored song and chart and driven by buttons, taps and keys. The stored chart goes
 * into the theme preferences before the screen opens, since the menu restores from them, and the
 * tests then look at the game state, the preferences or the song's file. Input takes effect as
 * frames run, so a check comes after at least one. The test that creates a chart works on a copy
 * of the song.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/files/data_dir.hpp"
#include "operator/tools/edit_menu_layout.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv {
namespace {

TEST(EditMenuLayout, BothShapesPlaceThePanelAndItsColumns) {
  struct Case {
    const char* what;
    double w, h, back_bottom;
    double panel_w, left, top, rows_bottom, bottom, value_x, banner_x, value_w, zoom;
  };
  // In each case value_w is banner_x less value_x less 61, as in 714 - 220 - 61 = 433. Seven equal
  // rows fill top to rows_bottom: 315 / 7 = 45 each in the first two cases, 378 / 7 = 54 upright.
  // With a Back button ending at 60, the upright panel is clear of it and has its middle at 0.45
  // of the height, 512.1 of 1138.
  for (const Case& c : std::vector<Case>{
           {"16:9", 854, 480, 0, 794, 30, 62, 377, 421, 220, 714, 433, 0.8},
           {"4:3", 640, 480, 0, 580, 30, 62, 377, 421, 220, 500, 219, 0.8},
           {"upright phone", 640, 1138, 60, 616, 12, 285.1, 663.1, 739.1, 170, 532, 301, 0.92},
           // A tall Back button pushes the panel down to 36 below it.
           {"upright, tall button", 640, 1138, 300, 616, 12, 336, 714, 790, 170, 532, 301, 0.92},
       }) {
    SCOPED_TRACE(c.what);
    const EditMenu::Layout l = EditMenu::LayoutFor(c.w, c.h, c.back_bottom);
    EXPECT_NEAR(l.w, c.panel_w, 1e-9);
    EXPECT_NEAR(l.left, c.left, 1e-9);
    EXPECT_NEAR(l.top, c.top, 1e-9);
    EXPECT_NEAR(l.rows_bottom, c.rows_bottom, 1e-9);
    EXPECT_NEAR(l.bottom, c.bottom, 1e-9);
    EXPECT_NEAR(l.value_x, c.value_x, 1e-9);
    EXPECT_NEAR(l.banner_x, c.banner_x, 1e-9);
    EXPECT_NEAR(l.value_w, c.value_w, 1e-9);
    EXPECT_DOUBLE_EQ(l.text_zoom, c.zoom);
    // RowY counts from 1 and gives a row's middle: with rows 45 high from 62, row 1 is at 84.5 and
    // row 7 at 354.5.
    EXPECT_NEAR(l.RowY(1), c.top + l.spacing / 2, 1e-9);
    EXPECT_NEAR(l.RowY(7), c.rows_bottom - l.spacing / 2, 1e-9);
  }
}

TEST(EditMenuLayout, TheTitleSharesItsRowWithASubtitleOnly) {
  struct Case {
    double w, h;
    const char* subtitle;
    double title_y, subtitle_y, subtitle_zoom;
    bool subtitle_shown;
  };
  // The offsets and the subtitle's size scale with text_zoom: at 0.8 they are -10 * 0.8 = -8, 12.5
  // * 0.8 = 10 and 0.75 * 0.8 = 0.6, and at 0.92 they are -9.2, 11.5 and 0.69. An empty subtitle
  // is hidden and leaves the title at 0; its expected position and zoom are then not looked at.
  for (const Case& c : std::vector<Case>{
           {854, 480, "(Extended Mix)", -8, 10, 0.6, true},
           {640, 1138, "(Extended Mix)", -9.2, 11.5, 0.69, true},
           {854, 480, "", 0, 0, 1, false},
       }) {
    SCOPED_TRACE(std::to_string(c.h) + " " + c.subtitle);
    const EditMenu::Layout l = EditMenu::LayoutFor(c.w, c.h, 0);
    scene::Frame banner = scene::Frame::make();
    scene::Text& title = banner.add(scene::Text::make("Common Normal").name("Title"));
    scene::Text& subtitle = banner.add(scene::Text::make("Common Normal").name("Subtitle"));
    title.settext("Night Drive");
    subtitle.settext(c.subtitle);
    EditMenu::FitTitle(l, banner);
    EXPECT_NEAR(title.state().y, c.title_y, 1e-9);
    EXPECT_NEAR(title.state().zoom_x, l.text_zoom, 1e-9);
    EXPECT_EQ(subtitle.state().visible, c.subtitle_shown);
    if (c.subtitle_shown) {
      EXPECT_NEAR(subtitle.state().y, c.subtitle_y, 1e-9);
      EXPECT_NEAR(subtitle.state().zoom_x, c.subtitle_zoom, 1e-9);
    }
  }
}

TEST(EditMenuLayout, TheCursorsRowIsWhereTheArrowsStand) {
  const EditMenu::Layout l = EditMenu::LayoutFor(854, 480, 0);
  EXPECT_EQ(EditMenu::CurrentRow(l, nullptr), std::nullopt);
  scene::Frame menu = scene::Frame::make().name("EditMenu");
  menu.add(scene::Text::make("Common Normal").name("Label1"));
  EXPECT_EQ(EditMenu::CurrentRow(l, &menu), std::nullopt) << "no arrows";
  scene::Frame& arrow = menu.add(scene::Frame::make());
  for (const auto& [y, row] : std::vector<std::pair<double, std::optional<int>>>{
           {l.RowY(1), 1}, {l.RowY(3) + 0.9, 3}, {l.RowY(7), 7}, {l.RowY(4) + 10, std::nullopt}}) {
    // One arrow is moved from row to row, so each answer has to come from where it stands now. 0.9
    // off a row's middle still counts as that row; 10 off counts as none, though the next row is
    // 45 away.
    arrow.y(y);
    EXPECT_EQ(EditMenu::CurrentRow(l, &menu), row) << y;
  }
}

}  // namespace
}  // namespace qlv

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "host/screens/edit_screen.hpp"
#include "host/songs/song_format.hpp"
#include "operator/tools/edit_menu.hpp"
#include "scene/sprite.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/temp_folder.hpp"

namespace qlv {
namespace {

// Without a leading slash, as the song list's find and the folder on disk take it; the stored
// preference has the slash in front.
constexpr const char* kSong = "Quorlavine Demo/Night Drive";

// Filled by position, and all four are strings, so a swapped pair still compiles: keep the order
// song, steps type, style type, difficulty.
struct Stored {
  std::string song, steps_type, style_type, difficulty;
};

struct EditMenuScreen : tests::ScreenHarness {
  explicit EditMenuScreen(Stored s, double rate = 1)
      : ScreenHarness({.before_load = [s](host::Host& h) {
          h.game.set_current_game("dance");
          h.songs.load();
          h.theme_prefs.set("EditModeLastSeenSong", s.song);
          h.theme_prefs.set("EditModeLastSeenStepsType", s.steps_type);
          h.theme_prefs.set("EditModeLastSeenStyleType", s.style_type);
          h.theme_prefs.set("EditModeLastSeenDifficulty", s.difficulty);
        }}) {
    load();
    // Set before the menu opens, so a test can see that opening puts a rate such as 1.5 back to 1.
    sys.global().ActiveModifiers.SetMusicRate(rate);
    host.screens.set_new_screen("ScreenEditMenu");
    run_for(0.3);
  }
  Stored stored() const {
    return {host.theme_prefs.get("EditModeLastSeenSong").to_plain_text(),
            host.theme_prefs.get("EditModeLastSeenStepsType").to_plain_text(),
            host.theme_prefs.get("EditModeLastSeenStyleType").to_plain_text(),
            host.theme_prefs.get("EditModeLastSeenDifficulty").to_plain_text()};
  }
};

// The name is the part after the second underscore, in lower case; a type with no such part gives
// an empty name.
TEST(EditMenuLastChart, TheStyleComesFromTheStepsType) {
  EXPECT_EQ(EditMenu::StyleNameOf("StepsType_Dance_Single"), "single");
  EXPECT_EQ(EditMenu::StyleNameOf("StepsType_Pump_Halfdouble"), "halfdouble");
  EXPECT_EQ(EditMenu::StyleNameOf("StepsType"), "");
}

TEST(EditMenuLastChart, OpeningRestoresWhatIsValidOfTheStoredChart) {
  const std::string single = "StepsType_Dance_Single", one_side = "StyleType_OnePlayerOneSide";
  struct Case {
    const char* what;
    Stored stored;
    bool song, p1, p2, chart;
    const char* style;
  };
  // Restoring goes in stages. Without the song nothing comes back; with it, an empty difficulty or
  // an unknown style type stops before players join; past those, the players and the style are set
  // even when the song lacks the chart. The expected chart is false in every row; a chart that is
  // found is checked in the test that opens the stored one.
  for (const Case& c : std::vector<Case>{
           {"nothing stored", {}, false, false, false, false, ""},
           {"a song that is gone",
            {"/Quorlavine Demo/Gone", single, one_side, "Difficulty_Easy"},
            false,
            false,
            false,
            false,
            ""},
           {"an empty difficulty restores only the song",
            {"/Quorlavine Demo/Night Drive", single, one_side, ""},
            true,
            false,
            false,
            false,
            ""},
           {"a style type that is no name",
            {"/Quorlavine Demo/Night Drive", single, "Nope", "X"},
            true,
            false,
            false,
            false,
            ""},
           {"a chart the song no longer has",
            {"/Quorlavine Demo/Night Drive", single, one_side, "Difficulty_Edit"},
            true,
            true,
            false,
            false,
            "single"},
           {"a couple chart joins both",
            {"/Quorlavine Demo/Night Drive", "StepsType_Dance_Couple",
             "StyleType_TwoPlayersSharedSides", "Difficulty_Edit"},
            true,
            true,
            true,
            false,
            "couple"},
       }) {
    SCOPED_TRACE(c.what);
    EditMenuScreen s(c.stored);
    EXPECT_EQ(s.host.game.current_song() != nullptr, c.song);
    EXPECT_EQ(s.host.game.is_human_player(P1), c.p1);
    EXPECT_EQ(s.host.game.is_human_player(P2), c.p2);
    EXPECT_EQ(s.host.game.current_steps(P1) != nullptr, c.chart);
    const Style* style = s.host.game.current_style();
    EXPECT_EQ(style ? style->name : "", c.style);
  }
}

TEST(EditMenuArrows, TheArrowsAreTheInterfaceChevronsTheLeftOneTurned) {
  EditMenuScreen s({"/Quorlavine Demo/Night Drive", "StepsType_Dance_Single",
                    "StyleType_OnePlayerOneSide", "Difficulty_Easy"});
  const auto& menu = s.find<scene::Frame>("EditMenu");
  const double turns[] = {180, 0};
  for (std::size_t side = 0; side < 2; ++side) {
    SCOPED_TRACE(side == 0 ? "left" : "right");
    const auto* arrow = dynamic_cast<const scene::Frame*>(menu.unnamed_child(side));
    ASSERT_TRUE(arrow);
    const auto* chevron = arrow->child_as<scene::Sprite>("Chevron");
    ASSERT_TRUE(chevron);
    EXPECT_TRUE(chevron->texture_path().ends_with("ui/chevron.png")) << chevron->texture_path();
    EXPECT_DOUBLE_EQ(chevron->state().width * chevron->state().zoom_x, 26);
    EXPECT_DOUBLE_EQ(chevron->state().height * chevron->state().zoom_y, 26);
    EXPECT_DOUBLE_EQ(chevron->state().rotation_z, turns[side]);
    // What the engine drew there gives way, and a change of row dresses nothing twice.
    for (std::size_t i = 0; i < arrow->child_count(); ++i)
      EXPECT_EQ(arrow->child_at(i)->state().visible, arrow->child_at(i) == chevron) << i;
  }
  // The count of 2 is the chevron and one other child; dressing the arrow again after the move
  // would make it 3.
  s.host.input.press(P1, "MenuDown");
  s.run_frames(2);
  EXPECT_EQ(dynamic_cast<const scene::Frame*>(menu.unnamed_child(0))->child_count(), 2u);
}

TEST(EditMenuLastChart, TheStoredChartOpensAndGoingOnRemembersTheNewOne) {
  // A separate host reads the song first, so the stored difficulty is one the song really has. The
  // reference into its song list stays good while probe lives, to the end of the test.
  tests::ScreenHarness probe;
  probe.host.songs.load();
  const Song* song = probe.host.songs.find(kSong);
  ASSERT_TRUE(song);
  const Steps& first = song->steps.front();
  ASSERT_EQ(first.steps_type, "StepsType_Dance_Single");

  EditMenuScreen s({"/Quorlavine Demo/Night Drive", first.steps_type, "StyleType_OnePlayerOneSide",
                    first.difficulty},
                   1.5);
  EXPECT_DOUBLE_EQ(s.sys.global().ActiveModifiers.MusicRate(), 1) << "the rate is set back";
  ASSERT_TRUE(s.host.game.current_steps(P1));
  EXPECT_EQ(s.host.game.current_steps(P1)->difficulty, first.difficulty);
  EXPECT_TRUE(s.host.game.is_human_player(P1));
  EXPECT_FALSE(s.host.game.is_human_player(P2)) << "a single chart joins player 1 alone";
  EXPECT_TRUE(s.has("EditMenuUnderlay/Panel"));

  // Backing out keeps what was stored, whatever the menu now shows.
  const Song* other = s.host.songs.find("Quorlavine Demo/Paper Lanterns");
  ASSERT_TRUE(other);
  s.host.game.set_current_song(other);
  s.host.game.set_current_steps(P1, &other->steps.back());
  // The game's song and steps were changed without the menu's rows, so if Back stored the current
  // chart the check below would find Paper Lanterns.
  s.host.input.press(P1, "Back");
  s.run_until_screen("ScreenTitleMenu", 120);
  EXPECT_EQ(s.stored().song, "/Quorlavine Demo/Night Drive");

  // Going on from the action row remembers the song and chart the rows chose.
  s.host.screens.set_new_screen("ScreenEditMenu");
  s.run_for(0.3);
  s.host.input.press(P1, "MenuDown");
  // One press down leads to the song row. The loop turns through the songs by title and gives up
  // after 20 steps, so a title that never comes fails the ASSERT below instead of hanging.
  for (int i = 0;
       i < 20 && s.find<scene::Text>("EditMenu/SongTextBanner/Title").text() != other->title; ++i) {
    s.host.input.press(P1, "MenuRight");
    s.run_frames(1);
  }
  ASSERT_EQ(s.find<scene::Text>("EditMenu/SongTextBanner/Title").text(), other->title);
  // The difficulty row, on to one the song has; the source rows then stand hidden.
  s.host.input.press(P1, "MenuDown");
  s.host.input.press(P1, "MenuDown");
  for (int i = 0; i < 6 && s.find<scene::Text>("EditMenu/Value7").text() != "Edit Existing"; ++i) {
    s.host.input.press(P1, "MenuRight");
    s.run_frames(1);
  }
  ASSERT_EQ(s.find<scene::Text>("EditMenu/Value7").text(), "Edit Existing");
  // Rows 5 and 6 are the hidden source rows, so one press goes from row 4 to row 7.
  s.host.input.press(P1, "MenuDown");
  s.run_frames(1);
  EXPECT_EQ(EditMenu::CurrentRow(EditMenu::LayoutOf(s.sys.context<qlv::OperatorContext>()),
                                 &s.find<scene::Frame>("EditMenu")),
            7)
      << "the arrows stand on the action row";
  s.host.input.press(P1, "Start");
  s.run_until_screen("ScreenEdit", 120);
  ASSERT_TRUE(s.host.game.current_steps(P1));
  const Stored now = s.stored();
  EXPECT_EQ(now.song, "/Quorlavine Demo/Paper Lanterns");
  EXPECT_EQ(now.steps_type, s.host.game.current_steps(P1)->steps_type);
  EXPECT_EQ(now.difficulty, s.host.game.current_steps(P1)->difficulty);
  EXPECT_EQ(now.style_type, "StyleType_OnePlayerOneSide");
}

}  // namespace
}  // namespace qlv

namespace qlv {
namespace {

// The edit menu opened on a chart the song has (the two source rows stand hidden), with every
// button pulsed by a tap recorded (with the tick it came at) and, unless `deaf`, delivered.
struct TappedEditMenu : EditMenuScreen {
  struct Pulse {
    std::string button;
    std::int64_t tick;
  };
  explicit TappedEditMenu(bool deaf = false)
      : EditMenuScreen({"/Quorlavine Demo/Night Drive", "StepsType_Dance_Single",
                        "StyleType_OnePlayerOneSide", FirstDifficulty()}) {
    // A pulse is recorded before the deaf check, so a deaf menu still shows what was sent. The
    // release is queued straight after the press so that the button does not stay held. The sink
    // keeps this, so the object must stay where it was built.
    host.touch.set_pulse_sink([this, deaf](PlayerNumber pn, const std::string& button) {
      pulses.push_back({button, host.clock.ticks()});
      if (deaf) return;
      ButtonEvent press = FirstPressOf(pn, button);
      host.input.queue(press);
      press.type = PressType::Release;
      host.input.queue(press);
    });
  }
  // Static because it supplies an argument of the base constructor, before there is an object. It
  // returns a copy, as the songs go with probe.
  static std::string FirstDifficulty() {
    tests::ScreenHarness probe;
    probe.host.songs.load();
    return probe.host.songs.find(kSong)->steps.front().difficulty;
  }
  std::optional<int> row() {
    return EditMenu::CurrentRow(EditMenu::LayoutOf(sys.context<OperatorContext>()),
                                &find<scene::Frame>("EditMenu"));
  }
  std::vector<std::string> buttons() const {
    std::vector<std::string> out;
    for (const Pulse& p : pulses) out.push_back(p.button);
    return out;
  }
  std::vector<Pulse> pulses;
};

TEST(EditMenuTaps, ATapStepsTheCursorPressesOrDoesNothing) {
  enum class Across { Name, LeftOfMiddle, RightOfMiddle, LeftOfPanel, RightOfPanel };
  struct Case {
    const char* what;
    int from;
    int tapped;
    Across across;
    std::vector<std::string> presses;
    int to;
  };
  const std::vector<std::string> none;
  // A tap on another visible row inside the panel moves the cursor and changes no value. On the
  // current row the side of the middle picks the direction, and the name does nothing except on
  // the action row, where it presses Start. Rows 5 and 6 are hidden, so going from 1 to 7 takes
  // four presses, through 2, 3 and 4.
  for (const Case& c : std::vector<Case>{
           {"two rows below", 1, 3, Across::RightOfMiddle, {"MenuDown", "MenuDown"}, 3},
           {"two rows above", 4, 2, Across::Name, {"MenuUp", "MenuUp"}, 2},
           {"past the hidden rows",
            1,
            7,
            Across::LeftOfMiddle,
            {"MenuDown", "MenuDown", "MenuDown", "MenuDown"},
            7},
           {"a hidden row", 1, 5, Across::RightOfMiddle, none, 1},
           {"left of the panel", 1, 2, Across::LeftOfPanel, none, 1},
           {"right of the panel", 1, 2, Across::RightOfPanel, none, 1},
           {"the current row right of the middle", 3, 3, Across::RightOfMiddle, {"MenuRight"}, 3},
           {"the current row left of the middle", 3, 3, Across::LeftOfMiddle, {"MenuLeft"}, 3},
           {"the current row's name", 3, 3, Across::Name, none, 3},
           {"the action row", 7, 7, Across::Name, {"Start"}, 7},
       }) {
    SCOPED_TRACE(c.what);
    TappedEditMenu s;
    // Reaching row 7 sends six presses where four are enough; the ASSERT holds because the cursor
    // stays on the last row. These presses do not go through the pulse sink, so pulses holds the
    // tap's alone.
    for (int i = 1; i < c.from; ++i) {
      s.host.input.press(PlayerNumber::P1, "MenuDown");
      s.run_frames(1);
    }
    ASSERT_EQ(s.row(), c.from);
    const EditMenu::Layout l = EditMenu::LayoutOf(s.sys.context<qlv::OperatorContext>());
    const double middle = (l.arrow_left + l.arrow_right) / 2;
    const double x = c.across == Across::Name            ? l.label_x + 10
                     : c.across == Across::LeftOfMiddle  ? middle - 20
                     : c.across == Across::RightOfMiddle ? middle + 20
                     : c.across == Across::LeftOfPanel   ? l.left - 4
                                                         : l.right + 4;
    // A third of a row below the middle is still inside the row, which reaches half a row each
    // way.
    s.host.input.tap(x, l.RowY(c.tapped) + l.spacing / 3);
    s.run_frames(1);
    EXPECT_TRUE(s.host.touch.gesture_handled()) << "every tap on the menu is claimed";
    s.run_for(1);
    EXPECT_EQ(s.buttons(), c.presses);
    // Six ticks are 0.1 s, with one tick of slack. With fewer than two pulses there is no gap to
    // check and the loop does not run.
    for (std::size_t i = 1; i < s.pulses.size(); ++i)
      EXPECT_NEAR(static_cast<double>(s.pulses[i].tick - s.pulses[i - 1].tick), 6, 1)
          << "a press every 0.1 s";
    // Start goes on to another screen, so the cursor is not looked for after it.
    if (c.presses != std::vector<std::string>{"Start"}) {
      EXPECT_EQ(s.row(), c.to);
    }
  }
}

TEST(EditMenuTaps, SteppingStopsAfterSevenPressesAndANewTapTakesOver) {
  TappedEditMenu deaf(true);
  const EditMenu::Layout l = EditMenu::LayoutOf(deaf.sys.context<qlv::OperatorContext>());
  // No press reaches the menu, so the cursor stays on row 1, short of row 4. At a press every 0.1
  // s, two seconds leave time for about 20, so a count of 7 shows the limit.
  deaf.host.input.tap(l.label_x, l.RowY(4));
  deaf.run_for(2);
  EXPECT_EQ(deaf.buttons(), std::vector<std::string>(7, "MenuDown"))
      << "the cursor never came: seven presses, then no more";

  TappedEditMenu s;
  s.host.input.tap(l.label_x, l.RowY(7));
  s.run_frames(1);
  ASSERT_EQ(s.buttons(), std::vector<std::string>{"MenuDown"});
  // The cursor is on row 2 now, on its way to the action row.
  s.host.input.tap(l.label_x, l.RowY(1));
  // From row 2 a single MenuUp reaches row 1; another MenuDown in the list would mean the first
  // tap's goal was still being followed.
  s.run_for(1);
  EXPECT_EQ(s.row(), 1) << "the second tap's row is where the cursor goes";
  EXPECT_EQ(s.buttons(), (std::vector<std::string>{"MenuDown", "MenuUp"}));
}

}  // namespace
}  // namespace qlv

namespace qlv {
namespace {

// The edit menu on a copy of the demo's first song, which the editor may write.
struct EditMenuOnACopy : tests::ScreenHarness {
  // Runs while the base's arguments are made, hence static: the copy must be on disk before the
  // host loads its songs.
  static host::HostOptions Options(const tests::TempFolder& songs) {
    const std::filesystem::path song = songs.path() / "Quorlavine Demo" / "Night Drive";
    std::filesystem::create_directories(song.parent_path());
    // The parent must exist, as copy makes just the last folder. With no options it takes the
    // files directly in the song's folder and does not go into subfolders.
    std::filesystem::copy(std::filesystem::path(host::DefaultDataDir()) / "songs" / kSong, song);
    host::HostOptions o;
    o.songs_dir = songs.string();
    return o;
  }
  // The temporary folder belongs to the caller and has to outlive this object, so declare it
  // first, as the test does.
  explicit EditMenuOnACopy(const tests::TempFolder& songs)
      : ScreenHarness(
            {.before_load =
                 [](host::Host& h) {
                   h.game.set_current_game("dance");
                   h.songs.load();
                   h.theme_prefs.set("EditModeLastSeenSong", "/Quorlavine Demo/Night Drive");
                   h.theme_prefs.set("EditModeLastSeenStepsType", "StepsType_Dance_Single");
                   h.theme_prefs.set("EditModeLastSeenStyleType", "StyleType_OnePlayerOneSide");
                   h.theme_prefs.set("EditModeLastSeenDifficulty", "Difficulty_Beginner");
                 },
             .host = Options(songs)}),
        file(songs.path() / kSong / "song.ini") {
    load();
    host.screens.set_new_screen("ScreenEditMenu");
    run_for(0.3);
  }
  void press(const std::string& button, int times = 1) {
    for (int i = 0; i < times; ++i) {
      host.input.press(PlayerNumber::P1, button);
      run_frames(1);
    }
  }
  void key(const std::string& name) {
    host.input.key(KeyEvent{PressType::FirstPress, "Key_" + name, name});
    run_frames(1);
  }
  // The chart of that difficulty as the song's file now holds it.
  std::optional<Steps> stored(const std::string& difficulty) const {
    // Read from disk on each call, so the answer is what has been written, not what the game holds
    // in memory. It is empty both when the file does not parse and when it has no single chart of
    // that difficulty.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<host::LoadedSong> song =
        host::ParseSongFile(text.str(), "Quorlavine Demo", "Night Drive");
    if (!song) return std::nullopt;
    for (const Steps& s : song->song.steps)
      if (s.steps_type == "StepsType_Dance_Single" && s.difficulty == difficulty) return s;
    return std::nullopt;
  }
  std::filesystem::path file;
};

TEST(EditMenuCreateNew, StoresAnEmptyChartTheEditorWritesAndSaves) {
  const tests::TempFolder songs("qlv-create-new");
  EditMenuOnACopy s(songs);
  // The difficulty row, on from Beginner to Hard, a chart the song lacks.
  s.press("MenuDown", 3);
  s.press("MenuRight", 3);
  ASSERT_EQ(s.find<scene::Text>("EditMenu/Value7").text(), "Create New");
  EXPECT_FALSE(s.stored("Difficulty_Hard"));
  // With a chart to create, the source rows are shown, so it takes three presses from row 4 to row
  // 7, against one when the chart exists.
  s.press("MenuDown", 3);
  s.press("Start");
  s.run_until_screen("ScreenEdit", 120);

  const std::optional<Steps> made = s.stored("Difficulty_Hard");
  ASSERT_TRUE(made) << "the new chart is in the song's file";
  EXPECT_TRUE(made->notes.empty());
  const Song* song = s.host.songs.find(kSong);
  ASSERT_TRUE(song);
  EXPECT_EQ(song->steps.size(), 4u) << "the song as listed has it";
  const Steps* current = s.host.game.current_steps(PlayerNumber::P1);
  ASSERT_TRUE(current);
  EXPECT_EQ(current->difficulty, "Difficulty_Hard");
  EXPECT_EQ(s.host.game.current_song(), song);
  EXPECT_EQ(s.host.theme_prefs.get("EditModeLastSeenDifficulty").to_plain_text(), "Difficulty_Hard")
      << "the new chart is the one remembered";

  // Editing: a tap in column 1 on beat 0 and in column 2 on beat 1 (column 4 put and taken
  // away again); recording from beat 1, a step on the right arrow.
  auto& editor = *dynamic_cast<host::EditScreen*>(s.host.screens.top());
  // Keys count columns from 1 and stored notes from 0, so keys 1 and 2 end up as columns 0 and 1
  // in the list below. MenuDown moves on one beat, and the second press of 4 takes its note away,
  // which leaves two.
  s.key("1");
  s.press("MenuDown");
  s.key("4");
  s.key("4");
  s.key("2");
  ASSERT_TRUE(editor.notes());
  EXPECT_EQ(editor.notes()->size(), 2u);
  s.press("Select");
  ASSERT_EQ(editor.mode(), host::EditScreen::Mode::Record);
  // Half a second of recording passes first, so the step falls after beat 1.
  s.run_for(0.5);
  s.press("Right");
  s.press("Start");
  EXPECT_EQ(editor.mode(), host::EditScreen::Mode::Edit);
  ASSERT_EQ(editor.notes()->size(), 3u);
  // Copied out before Back, since the editor's notes are not to be relied on once its screen is
  // left.
  const double recorded = editor.notes()->back().beat;
  EXPECT_EQ(s.stored("Difficulty_Hard")->notes.size(), 0u) << "nothing is saved before leaving";

  s.press("Back");
  s.run_until_screen("ScreenEditMenu", 120);
  const std::optional<Steps> saved = s.stored("Difficulty_Hard");
  ASSERT_TRUE(saved);
  struct Placed {
    double beat;
    int column;
  };
  const std::vector<Placed> want{{0, 0}, {1, 1}, {recorded, 3}};
  ASSERT_EQ(saved->notes.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_DOUBLE_EQ(saved->notes[i].beat, want[i].beat) << i;
    EXPECT_EQ(saved->notes[i].column, want[i].column) << i;
    EXPECT_EQ(saved->notes[i].type, 1) << i;
  }
  EXPECT_GT(recorded, 1);
  // A sixteenth is a quarter of a beat, so four times the beat must be whole: 1.75 gives 7, while
  // 1.8 gives 7.2.
  EXPECT_DOUBLE_EQ(recorded * 4, std::round(recorded * 4)) << "to the nearest sixteenth";
  ASSERT_TRUE(s.stored("Difficulty_Easy"));
  EXPECT_FALSE(s.stored("Difficulty_Easy")->notes.empty()) << "the other charts are kept";
  // The menu opens on the saved chart, which now exists.
  s.run_for(0.3);
  EXPECT_EQ(s.find<scene::Text>("EditMenu/Value7").text(), "Edit Existing");
  ASSERT_TRUE(s.host.game.current_steps(PlayerNumber::P1));
  // The chart the game holds has the same three notes as the file, so the save reached both.
  EXPECT_EQ(s.host.game.current_steps(PlayerNumber::P1)->notes.size(), 3u);
}

}  // namespace
}  // namespace qlv
