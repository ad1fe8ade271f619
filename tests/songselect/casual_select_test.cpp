#include "songselect/casual_select.hpp"

#include <gtest/gtest.h>

#include <set>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "host/host.hpp"
#include "songselect/casual_setup.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/temp_folder.hpp"

namespace qlv {
namespace {

struct CasualTest : tests::ScreenTest {
  void SetUp() override {
    ScreenTest::SetUp();
    // The theme's "Other" folder is a scratch folder here, and the library only the test's.
    host.files.mount(sys.svc.theme.folder_path() + "/Other", other.path());
    host.songs.clear();
    host.game.set_current_game("dance");
    host.game.join_player(P1);
    ASSERT_TRUE(host.game.set_style("single"));
    host.prefs.set("LongVerSongSeconds", 150);
    SetThemePref(sys, "CasualMaxMeter", 10);
  }
  const Song& Add(const std::string& dir, double last_second, std::vector<int> meters,
                  bool locked = false, const char* steps_type = "StepsType_Dance_Single") {
    Song s;
    s.dir = dir;
    s.group = dir.substr(0, dir.find('/'));
    s.title = dir.substr(dir.find('/') + 1);
    s.last_second = s.music_length = last_second;
    s.locked_disabled = locked;
    const char* difficulties[] = {"Difficulty_Easy", "Difficulty_Medium", "Difficulty_Hard",
                                  "Difficulty_Edit", "Difficulty_Edit"};
    for (std::size_t i = 0; i < meters.size(); ++i) {
      Steps st;
      st.steps_type = steps_type;
      st.meter = meters[i];
      st.difficulty = difficulties[std::min<std::size_t>(i, 4)];
      s.steps.push_back(st);
    }
    return host.songs.add_song(std::move(s));
  }
  // The theme file with that text, or no such file.
  void ThemeFile(const std::string& name, const std::optional<std::string>& text) {
    const std::string path = sys.svc.theme.folder_path() + "/" + name;
    if (text)
      ASSERT_TRUE(host.files.write(path, *text));
    else
      host.files.remove(path);
  }
  CasualSongTest Test() { return CasualSongTestFor(sys, "StepsType_Dance_Single"); }
  tests::TempFolder other{"casual-theme"};
};

TEST_F(CasualTest, WhichSongsAreOffered) {
  struct Case {
    const char* name;
    double last_second;
    std::vector<int> meters;
    bool locked;
    const char* steps_type;
    bool offered;
  };
  const Case cases[] = {
      {"short and easy", 90, {3, 6}, false, "StepsType_Dance_Single", true},
      {"exactly the cutoff", 150, {3}, false, "StepsType_Dance_Single", false},
      {"a fraction shorter", 149.99, {3}, false, "StepsType_Dance_Single", true},
      {"locked", 90, {3}, true, "StepsType_Dance_Single", false},
      {"easiest at the meter limit", 90, {10, 12}, false, "StepsType_Dance_Single", true},
      {"every chart above the limit", 90, {11, 12}, false, "StepsType_Dance_Single", false},
      {"only an edit within the limit", 90, {11, 12, 13, 4}, false, "StepsType_Dance_Single", true},
      {"no chart of the style", 90, {3}, false, "StepsType_Dance_Double", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const Song& song =
        Add("Offer/Song" + std::to_string(++n), c.last_second, c.meters, c.locked, c.steps_type);
    EXPECT_EQ(Test().offers(host.songs, song), c.offered) << c.name;
  }
}

TEST_F(CasualTest, CurrentSongIndexRule) {
  const Song& a = Add("G/A", 90, {3});
  const Song& too_long = Add("G/Long", 400, {3});
  const Song& b = Add("G/B", 90, {3});
  const Song& first_long = Add("H/Long", 400, {3});
  Add("H/C", 90, {3});
  const Song& other = Add("Other/D", 90, {3});
  struct Case {
    const char* name;
    const Song* current;
    const char* group;
    int index;
  };
  const Case cases[] = {
      {"offered", &b, "G", 2},
      {"first offered", &a, "G", 1},
      {"not offered: the one before it", &too_long, "G", 1},
      {"not offered, none before it", &first_long, "H", 0},
      {"another group's song", &other, "G", 1},
      {"no current song", nullptr, "G", 1},
  };
  for (const Case& c : cases) {
    host.game.set_current_song(c.current);
    const GroupSongs got = PruneSongsFromGroup(sys, Test(), c.group);
    EXPECT_EQ(got.index, c.index) << c.name;
  }
  host.game.set_current_song(nullptr);
  EXPECT_EQ(PruneSongsFromGroup(sys, Test(), "G").songs, (std::vector<const Song*>{&a, &b}));
}

TEST_F(CasualTest, OfferedGroupsFollowTheGroupsFile) {
  Add("Easy/A", 90, {3});
  Add("Hard/A", 90, {14});
  Add("Locked/A", 90, {3}, true);
  Add("More/A", 90, {4});
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::vector<std::string> groups;
  };
  const Case cases[] = {
      {"no file: every suitable group", std::nullopt, {"Easy", "More"}},
      {"empty file", "", {"Easy", "More"}},
      {"the file's order, a group twice", "More\nEasy\r\nMore\n", {"More", "Easy", "More"}},
      {"names that do not exist are skipped", "Nothing\nMore\n", {"More"}},
      {"a space is part of the name", " More\nEasy", {"Easy"}},
      {"only unsuitable groups listed", "Hard\nLocked\n", {"Easy", "More"}},
  };
  for (const Case& c : cases) {
    ThemeFile("Other/CasualMode-Groups.txt", c.file);
    EXPECT_EQ(OfferedGroups(sys, Test()), c.groups) << c.name;
  }
}

TEST_F(CasualTest, MissingThemeFileWarnsOnceAndIsNotWritten) {
  Add("Easy/A", 90, {3});
  const std::string path = sys.svc.theme.folder_path() + "/Other/CasualMode-Groups.txt";
  const std::size_t before = host.log.lines().size();
  EXPECT_TRUE(ReadThemeLines(sys, "Other/CasualMode-Groups.txt").empty());
  EXPECT_EQ(host.log.lines().size(), before + 1);
  EXPECT_TRUE(host.log.contains(host::LogLevel::Warn, "CasualMode-Groups.txt"));
  EXPECT_FALSE(host.files.exists(path));
}

TEST_F(CasualTest, DefaultSong) {
  const Song& first = Add("G/First", 400, {3});  // not offered, still the first song
  const Song& offered = Add("G/Offered", 90, {3});
  const Song& second = Add("G/Second", 90, {4});
  Add("Hard/A", 90, {14});
  struct Case {
    const char* name;
    std::optional<std::string> file;
    const Song* song;
  };
  const Case cases[] = {
      {"no file: the first group's first song", std::nullopt, &first},
      {"one valid line", "G/Second\n", &second},
      {"a stale line is skipped", "G/Gone\nG/Second\n", &second},
      {"a song outside the offered groups is skipped", "Hard/A\nG/Second", &second},
      {"only stale lines: the first offered song", "G/Gone\n", &offered},
  };
  const std::vector<std::string> groups{"G"};
  for (const Case& c : cases) {
    ThemeFile("Other/CasualMode-DefaultSong.txt", c.file);
    EXPECT_EQ(GetDefaultSong(sys, Test(), groups), c.song) << c.name;
  }
  ThemeFile("Other/CasualMode-DefaultSong.txt", "G/Offered\nG/Second\n");
  std::set<const Song*> seen;
  for (int i = 0; i < 64; ++i) seen.insert(GetDefaultSong(sys, Test(), groups));
  EXPECT_EQ(seen, (std::set<const Song*>{&offered, &second}));
}

TEST_F(CasualTest, SetupKeepsTheCurrentSongAndFindsItsGroup) {
  Add("A/One", 90, {3});
  const Song& played = Add("B/Two", 90, {3});
  ThemeFile("Other/CasualMode-DefaultSong.txt", "A/One\n");
  host.game.set_current_song(&played);
  host.game.set_play_mode(PlayMode::Battle);
  const std::optional<CasualSetup> setup = qlv::Setup(sys);
  ASSERT_TRUE(setup);
  EXPECT_EQ(sys.svc.selection.current_song(), &played);
  EXPECT_EQ(setup->group_index, 2);
  EXPECT_EQ(sys.svc.style.play_mode(), PlayMode::Regular);
  EXPECT_EQ(setup->grid.row_h, 130);

  host.songs.clear();
  host.game.set_current_song(nullptr);
  Add("Hard/A", 90, {14});
  EXPECT_FALSE(qlv::Setup(sys));
}

TEST_F(CasualTest, StartingChartAndSpeed) {
  const Song& song = Add("G/S", 90, {3, 6, 11});
  host.game.set_current_song(&song);
  const std::vector<const Steps*> charts = CasualCharts(sys);
  ASSERT_EQ(charts.size(), 2u);  // the 11 is above the limit
  struct Case {
    const char* name;
    int meter;
    std::size_t start;
  };
  for (const Case& c : {Case{"played a Hard 9", 9, 1}, Case{"exactly a meter", 3, 0},
                        Case{"below every chart", 1, 0}})
    EXPECT_EQ(StartingChart(charts, c.meter), c.start) << c.name;
  const Song& unordered = Add("G/U", 90, {8, 2, 5, 5});
  host.game.set_current_song(&unordered);
  EXPECT_EQ(StartingChart(CasualCharts(sys), 6), 2u);  // the first of the two 5s

  PlayerOptions o;
  struct Speed {
    char type;
    double speed;
    std::size_t start;
  };
  for (const Speed& s : {Speed{'C', 300, 1}, Speed{'C', 125, 2}, Speed{'C', 210, 0},
                         Speed{'C', 450, 0}, Speed{'X', 2, 0}, Speed{'M', 300, 0}}) {
    o.speed_type = s.type;
    o.speed = s.speed;
    EXPECT_EQ(StartingSpeed(o), s.start) << s.type << s.speed;
  }
}

TEST_F(CasualTest, LateJoin) {
  struct Case {
    const char* name;
    const char* style;
    CoinMode coins;
    Premium premium;
    bool event;
    bool allowed;
  };
  const Case cases[] = {
      {"home, single", "single", CoinMode::Home, Premium::Off, false, true},
      {"double", "double", CoinMode::Home, Premium::Off, false, false},
      {"pay", "single", CoinMode::Pay, Premium::Off, false, false},
      {"pay, two for one credit", "single", CoinMode::Pay, Premium::TwoPlayersFor1Credit, false,
       true},
      {"pay, event mode", "single", CoinMode::Pay, Premium::Off, true, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(host.game.set_style(c.style)) << c.name;
    host.prefs.set("CoinMode", std::string(EngineName(c.coins)));
    host.prefs.set("Premium", std::string(EngineName(c.premium)));
    host.prefs.set("EventMode", c.event);
    EXPECT_EQ(AllowLateJoin(sys), c.allowed) << c.name;
  }
}

TEST(CasualPlaces, GroupAndSongWheels) {
  const double w = 854, col_w = 854.0 / 3 - 72, row_h = 130;
  const GroupPlace focus = PlaceGroupItem(7, col_w, w / 2);
  EXPECT_DOUBLE_EQ(focus.zoom, 0.9);
  EXPECT_DOUBLE_EQ(focus.x, w / 2);
  EXPECT_DOUBLE_EQ(focus.rotationy, 0);
  const GroupPlace far = PlaceGroupItem(14, col_w, w / 2);
  EXPECT_NEAR(far.zoom, 0.05, 1e-9);
  EXPECT_DOUBLE_EQ(far.rotationy, 25);
  EXPECT_DOUBLE_EQ(PlaceGroupItem(1, col_w, w / 2).rotationy, -25);
  struct Case {
    int slot;
    double x, y;
    bool shown;
  };
  for (const Case& c : {Case{6, col_w, 2 * row_h, true}, Case{5, col_w, row_h, true},
                        Case{3, 3 * col_w, row_h, true}, Case{7, col_w, 3 * row_h, true},
                        Case{9, 3 * col_w, 3 * row_h, true}, Case{1, w + col_w, row_h, false},
                        Case{2, w + col_w, row_h, true}, Case{12, w + col_w, 3 * row_h, false}}) {
    const SongPlace p = PlaceSongItem(c.slot, col_w, row_h, w);
    EXPECT_DOUBLE_EQ(p.x, c.x) << c.slot;
    EXPECT_DOUBLE_EQ(p.y, c.y) << c.slot;
    EXPECT_EQ(p.shown, c.shown) << c.slot;
  }
  EXPECT_EQ(CasualLengthText(95), "1:35");
  EXPECT_EQ(CasualLengthText(45), ":45");
}

// The chosen song's block: a wide screen keeps the grid's places, the picture beside its facts;
// an upright one fills its height, the picture large with its facts under it in the song's box
// and the option rows' box under that, between the header and the footer. On both the Start
// button stands on the line where the ready players' cursors stand.
TEST(CasualPlaces, TheChosenSongsBlock) {
  struct Case {
    double w, h;
    double header_h, info_h, start_y, picture_size;
  };
  for (const Case& c :
       {Case{854, 480, 65, 130, 404, 110}, Case{640, 480, 65, 130, 404, 110},
        Case{640, 1138, 65, 520.4, 919.7, 358.4}, Case{480, 854, 65, 430.8, 732.9, 268.8}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const CasualGrid grid = CasualGridFor(c.w, c.h);
    const CasualPlaces p = CasualPlacesFor(c.w, c.h, grid);
    EXPECT_DOUBLE_EQ(p.header_h, c.header_h);
    EXPECT_NEAR(p.info_h, c.info_h, 0.05);
    EXPECT_NEAR(p.start_y, c.start_y, 0.05);
    EXPECT_NEAR(p.picture_size, c.picture_size, 0.05);
    // The last row's cursor stands 15 over its box, 26 under the row's top.
    EXPECT_NEAR(p.rows_y + 3 * 62 + 26 - 15, p.start_y, 4);
    // The songs' arrows stand on the songs' band.
    EXPECT_DOUBLE_EQ(p.band_y, 2 * grid.row_h + 10);
    if (c.w > c.h) {
      // The picture (in the song wheel's frame) and the facts (in the band's) share a line.
      EXPECT_DOUBLE_EQ(p.picture_y, p.facts_y);
      continue;
    }
    // Both frames stand 13 over the screen's lines.
    const double info_top = p.info_y - p.info_h / 2, info_bottom = p.info_y + p.info_h / 2;
    const double picture_top = p.picture_y - 13 - p.picture_size / 2;
    const double picture_bottom = picture_top + p.picture_size;
    EXPECT_GT(info_top, p.header_h);
    EXPECT_GT(picture_top, info_top);
    EXPECT_DOUBLE_EQ(p.picture_x, c.w / 2);
    // The facts (the title 56 over their line, the genre 54 under it) under the picture.
    EXPECT_GT(p.facts_y - 13 - 56 * p.facts_zoom, picture_bottom);
    EXPECT_LT(p.facts_y - 13 + 54 * p.facts_zoom, info_bottom);
    EXPECT_DOUBLE_EQ(p.facts_x, c.w / 2 - p.picture_size / 2);
    // The option rows' box under the song's, holding the rows, the Start button and the
    // prompts, above the footer's help.
    const double options_top = p.options_y - p.options_h / 2;
    const double options_bottom = p.options_y + p.options_h / 2;
    EXPECT_GT(options_top, info_bottom);
    EXPECT_LT(options_top, p.rows_y + 62);
    EXPECT_LT(p.start_y + 17, options_bottom);
    EXPECT_GT(p.join_y, options_top);
    EXPECT_LT(p.join_y, options_bottom);
    EXPECT_LT(options_bottom, c.h - 32);
  }
}

// The screen itself on the demo's songs: Night Drive (95 s; Beginner 1, Easy 3, Medium 6) is
// offered; the wheel opens on it.
struct CasualScreenTest : tests::ScreenTest {
  CasualScreenTest()
      : ScreenTest({.before_load = [](host::Host& h) {
          h.game.set_current_game("dance");
          h.game.join_player(P1);
        }}) {}
  void Open(const char* style, bool two) {
    if (two) host.game.join_player(P2);
    ASSERT_TRUE(host.game.set_style(style));
    sys.global().GameMode = "Casual";
    host.game.set_current_song(host.songs.find("Quorlavine Demo/Night Drive"));
    sys.global().GameplayReloadCheck = true;  // as a restarted song leaves it
    host.screens.set_new_screen("ScreenSelectMusicCasual");
    run_for(0.6);
  }
  // A first press, then time for it and for any focus change to end.
  void Press(PlayerNumber pn, const char* button, double then = 0.1) {
    host.screens.press(pn, button);
    run_for(then);
  }
  const Steps* Chart(PlayerNumber pn) { return sys.svc.selection.current_steps(pn); }
};

TEST_F(CasualScreenTest, BothPlayersWalkTheRowsAndTheLastStartPlays) {
  Open("versus", true);
  ASSERT_EQ(top_screen(), "ScreenSelectMusicCasual");
  EXPECT_FALSE(sys.global().GameplayReloadCheck);  // no stale reload into the first song
  EXPECT_EQ(sys.svc.selection.current_song()->title, "Night Drive");
  auto heard = spy();
  Press(P1, "Start", 0.7);  // the song: both players' rows
  EXPECT_TRUE(heard.heard("SwitchFocusToSingleSong"));
  Press(P1, "MenuRight");  // Beginner 1 -> Easy 3
  Press(P1, "Start");      // chart kept
  EXPECT_EQ(Chart(P1)->meter, 3);
  Press(P1, "MenuRight");  // Normal -> More space
  Press(P1, "MenuDown");   // speed kept, on the last row
  EXPECT_EQ(sys.svc.options.player_options(P1, ModsLevel::Preferred).speed, 300);
  EXPECT_EQ(sys.svc.options.player_options(P1, ModsLevel::Preferred).speed_type, 'C');
  EXPECT_FALSE(heard.heard("BothPlayersAreReady"));
  Press(P1, "MenuDown");  // Down on the last row starts nothing
  Press(P1, "Start");     // nor does Start while P2 is not there
  EXPECT_EQ(top_screen(), "ScreenSelectMusicCasual");
  Press(P2, "MenuUp");  // on the first row Up does nothing
  EXPECT_FALSE(heard.heard("CancelBothPlayersAreReady"));
  Press(P2, "Start");
  Press(P2, "Start");
  EXPECT_TRUE(heard.heard("BothPlayersAreReady"));
  EXPECT_EQ(Chart(P2)->meter, 1);  // no chart before: the highest meter not above 1
  Press(P2, "MenuUp");             // breaks the ready state
  EXPECT_TRUE(heard.heard("CancelBothPlayersAreReady"));
  Press(P2, "Start");
  Press(P1, "Start", 2);  // everyone on the last row: the song
  EXPECT_NE(top_screen(), "ScreenSelectMusicCasual");
}

TEST_F(CasualScreenTest, LateJoinOnlyOnTheRowsInTheSingleStyle) {
  Open("single", false);
  Press(P2, "Start", 0.7);  // on the songs: nothing
  EXPECT_FALSE(host.game.is_side_joined(P2));
  Press(P1, "Start", 0.7);
  Press(P2, "Start");
  EXPECT_TRUE(host.game.is_side_joined(P2));
  Press(P1, "Start");
  Press(P1, "Start");
  Press(P1, "Start");  // P1 ready, P2 still on the charts: no song
  EXPECT_EQ(top_screen(), "ScreenSelectMusicCasual");
  Press(P2, "Start");
  Press(P2, "Start");
  Press(P2, "Start", 2);
  EXPECT_NE(top_screen(), "ScreenSelectMusicCasual");
}

TEST_F(CasualScreenTest, SelectAndTheCodes) {
  Open("single", false);
  auto heard = spy();
  Press(P1, "Select", 0.7);  // the songs: the folder closes
  EXPECT_TRUE(heard.heard("SwitchFocusToGroups"));
  heard.clear();
  Press(P1, "Select", 0.7);  // the groups: nothing
  EXPECT_FALSE(heard.heard("SwitchFocusToSongs"));
  Press(P1, "Start", 1.0);  // the group opens on its song
  EXPECT_TRUE(heard.heard("SwitchFocusToSongs"));
  EXPECT_EQ(sys.svc.selection.current_song()->title, "Night Drive");
  Press(P1, "Start", 0.7);
  heard.clear();
  // The chord sends everyone back to the songs.
  host.screens.press(P1, "MenuLeft");
  host.screens.press(P1, "MenuRight");
  run_for(0.7);
  EXPECT_TRUE(heard.heard("SingleSongCanceled"));
  // "Exit" after a stage, outside event mode: nothing.
  sys.global().Stages.PlayedThisGame = 1;
  for (const char* b : {"MenuUp", "MenuUp", "MenuDown", "MenuDown", "MenuLeft", "MenuRight",
                        "MenuLeft", "MenuRight"})
    Press(P1, b, 0.1);
  EXPECT_EQ(top_screen(), "ScreenSelectMusicCasual");
  EXPECT_EQ(sys.global().GameMode, "Casual");
  // Before any stage: back to the standard selection in "ITG".
  sys.global().Stages.PlayedThisGame = 0;
  for (const char* b : {"MenuUp", "MenuUp", "MenuDown", "MenuDown", "MenuLeft", "MenuRight",
                        "MenuLeft", "MenuRight"})
    Press(P1, b, 0.1);
  EXPECT_EQ(sys.global().GameMode, "ITG");
  run_until_screen("ScreenSelectMusic", 120);
}

TEST_F(CasualScreenTest, TimerWaitsForTheReadyPlayersStart) {
  host.prefs.set("MenuTimer", true);
  Open("single", false);
  Press(P1, "Start", 0.7);
  Press(P1, "Start");
  Press(P1, "Start");  // on the last row
  host.menu_timer.set_seconds(0.2);
  run_for(1.2);
  EXPECT_EQ(top_screen(), "ScreenSelectMusicCasual");
  Press(P1, "MenuUp");  // no longer ready: the timer's end plays the song
  run_for(2);
  EXPECT_NE(top_screen(), "ScreenSelectMusicCasual");
}

TEST_F(CasualScreenTest, TimerSavesTheShownChoicesAndPlays) {
  host.prefs.set("MenuTimer", true);
  Open("single", false);
  host.menu_timer.set_seconds(0.2);
  run_for(1.2);
  EXPECT_NE(top_screen(), "ScreenSelectMusicCasual");
  ASSERT_TRUE(Chart(P1));
  EXPECT_EQ(Chart(P1)->meter, 1);
  EXPECT_EQ(sys.svc.options.player_options(P1, ModsLevel::Preferred).speed, 210);
}

TEST_F(CasualScreenTest, NoSongsNoticeLeadsOnlyToGameOver) {
  host.songs.clear();
  Open("single", false);
  EXPECT_TRUE(has("NoValidSongs"));
  Press(P1, "MenuRight");
  Press(P1, "Back");
  EXPECT_EQ(top_screen(), "ScreenSelectMusicCasual");
  Press(P2, "Start");
  run_until_screen("ScreenGameOver", 120);
}

}  // namespace
}  // namespace qlv
