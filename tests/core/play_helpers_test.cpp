/*
 * Checks helpers for play screens: graphic and font lists, the text of a player's modifiers, the
 * lookup of a player's frame, credits, course lengths, chart credits and date effects. The
 * PlayHelpers tests set preferences, theme strings, songs or coins on the host and read the result
 * through sys, with temporary folders mounted over the theme's where files matter. The
 * PlayerFrames tests swap the host's screen manager for OneScreen, so that a frame tree made by
 * the test stands as the top screen.
 */
#include "core/play_helpers.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <climits>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "host/host.hpp"
#include "scene/frame.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/services_with.hpp"
#include "tests/temp_folder.hpp"

namespace qlv {
namespace {

namespace fs = std::filesystem;
using host::LogLevel;

// A real folder for the test's files, removed at the end.
struct TempDir {
  tests::TempFolder folder{"qlv-helpers"};
  // Bound from folder, which therefore has to stay declared before it.
  const fs::path& path = folder.path();
  void file(const std::string& relative) const {
    // Opening a stream doesn't create missing folders, so the parents of a nested name such as
    // Alpha/Alpha.ini are made first.
    fs::create_directories((path / relative).parent_path());
    std::ofstream(path / relative) << "x";
  }
};

// The system with no load steps of its own.
struct PlayHelpers : tests::ScreenTest {
  PlayHelpers() : ScreenTest({.load_steps = [](System&) {}}) {}
  // The theme's folder below `sub` shows the files of a temporary folder.
  void mount_theme(const std::string& sub, const TempDir& dir) {
    // The listing then comes from the real folder, so dir has to live as long as the test reads
    // through the mount.
    host.files.mount(host.theme.folder_path() + "/" + sub, dir.path);
  }
};

// ---- Graphic names and lists ---------------------------------------------------------------

TEST(SpriteHints, StripAndRecognise) {
  struct Case {
    const char* name;
    const char* stripped;
    bool sheet;
  };
  // The hints are a sheet size after a space and the (doubleres) mark, and .png goes with them.
  // Another extension stays, so the jpg becomes Wide.jpg. A sheet needs a complete size and an
  // extension: Half 2x lacks the second number, Joined2x6 the space, and NoDot 2x6 the extension,
  // though its size is still stripped.
  const Case cases[] = {
      {"Tessa 2x6 (doubleres).png", "Tessa", true},
      {"Chromatic 1x2.png", "Chromatic", true},
      {"None", "None", false},
      {"Readme.txt", "Readme.txt", false},
      {"Darid (Cursed) 5x3 (doubleres).png", "Darid (Cursed)", true},
      {"Mini 5x3.png", "Mini", true},
      {"Wide 12x10 (doubleres).jpg", "Wide.jpg", true},
      {"Half 2x.png", "Half 2x", false},
      {"NoDot 2x6", "NoDot", false},
      {"Joined2x6.png", "Joined2x6", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripSpriteHints(c.name), c.stripped) << c.name;
    EXPECT_EQ(IsSpriteSheet(c.name), c.sheet) << c.name;
  }
}

TEST(SpriteHints, TessaSheetsLeadTheJudgmentList) {
  // Both Tessa sheets move ahead of Alpha, and the 2x6 one ends up first although it comes last in
  // the listing. Files that aren't sheets are dropped and None closes the list, so even an empty
  // listing gives one choice.
  EXPECT_EQ(JudgmentGraphicsFromListing(
                {"Tessa 1x2.png", "Alpha 2x6.png", "Readme.txt", "Tessa 2x6 (doubleres).png"}),
            (std::vector<std::string>{"Tessa 2x6 (doubleres).png", "Tessa 1x2.png", "Alpha 2x6.png",
                                      "None"}));
  EXPECT_EQ(JudgmentGraphicsFromListing({}), std::vector<std::string>{"None"});
  // Darid goes to the front, Darid (Cursed) to the end, and the rest stays between them.
  EXPECT_EQ(OrderComboFonts({"Darid (Cursed)", "Alpha", "Darid"}),
            (std::vector<std::string>{"Darid", "Alpha", "Darid (Cursed)"}));
}

TEST_F(PlayHelpers, JudgmentAndHoldGraphicsComeFromTheThemesFolders) {
  // The theme's own sheets until the folders are mounted over.
  EXPECT_EQ(GetJudgmentGraphics(sys).front(), "Tessa 2x6 (doubleres).png");
  EXPECT_EQ(GetJudgmentGraphics(sys).back(), "None");
  TempDir judgments, holds;
  for (const char* f : {"Alpha 2x6.png", "Readme.txt", "Tessa 2x6 (doubleres).png", "Zed 2x6.png"})
    judgments.file(f);
  for (const char* f : {"Tessa 1x2 (doubleres).png", "notes.txt", "Zed 1x2.png"}) holds.file(f);
  mount_theme("Graphics/_judgments", judgments);
  mount_theme("Graphics/_HoldJudgments", holds);
  EXPECT_EQ(GetJudgmentGraphics(sys),
            (std::vector<std::string>{"Tessa 2x6 (doubleres).png", "Alpha 2x6.png", "Zed 2x6.png",
                                      "None"}));
  // The list of hold judgments gets no None at its end, unlike that of the judgments.
  EXPECT_EQ(GetHoldJudgments(sys),
            (std::vector<std::string>{"Tessa 1x2 (doubleres).png", "Zed 1x2.png"}));
}

TEST_F(PlayHelpers, ComboFontsAreFoldersWithTheirSheetAndIni) {
  TempDir fonts;
  // A font counts if its folder holds a sheet and an ini that both bear the folder's name. NoIni
  // lacks the ini, the sheet in WrongSheet has another name, and Loose isn't in a folder of its
  // own, so all three are left out.
  for (const char* f : {"Alpha/Alpha 5x3.png", "Alpha/Alpha.ini", "Darid/Darid 5x3 (doubleres).png",
                        "Darid/Darid.ini", "Darid (Cursed)/Darid (Cursed) 5x3.png",
                        "Darid (Cursed)/Darid (Cursed).ini", "Mini/Mini 5x3.png", "Mini/Mini.ini",
                        "NoIni/NoIni 5x3.png", "WrongSheet/Other 5x3.png",
                        "WrongSheet/WrongSheet.ini", "Loose 5x3.png"})
    fonts.file(f);
  mount_theme("Fonts/_Combo Fonts", fonts);
  EXPECT_EQ(GetComboFonts(sys),
            (std::vector<std::string>{"Darid", "Alpha", "Mini", "Darid (Cursed)"}));
}

// ---- Modifier text -------------------------------------------------------------------------

TEST_F(PlayHelpers, PlayerOptionsText) {
  struct Case {
    const char* name;
    char speed_type;
    double speed;
    std::vector<std::pair<std::string, double>> mods;
    FailType fail_type;
    double window_scale;
    const char* expected;
  };
  // Of the fail types tried here just FailType::Off adds text, and a window scale of 1 adds none.
  // SuperShuffle appears as Blender and HyperShuffle as Random, while HoldsToLights is left out.
  const Case cases[] = {
      {"1x and a fail type left out",
       'X',
       1,
       {{"Overhead", 1}},
       FailType::ImmediateContinue,
       1,
       "1x, Overhead"},
      {"timing window scale",
       'X',
       1,
       {{"Overhead", 1}},
       FailType::ImmediateContinue,
       0.8,
       "1x, Overhead, Windows at 80%"},
      {"shuffles and mirrors renamed",
       'X',
       1.5,
       {{"SuperShuffle", 1}, {"LRMirror", 1}},
       FailType::Immediate,
       1,
       "1.5x, Blender, LR-Mirror"},
      {"FailOff stays", 'C', 400, {{"HyperShuffle", 1}}, FailType::Off, 1, "C400, Random, FailOff"},
      {"mini from the option, cover from the language",
       'M',
       600,
       {{"Mini", 0.5}, {"Cover", 1}},
       FailType::EndOfSong,
       1,
       "M600, 50% Mini, Dark Cover"},
      {"lights left out",
       'X',
       2,
       {{"HoldsToLights", 1}, {"UDMirror", 1}},
       FailType::Immediate,
       1,
       "2x, UD-Mirror"},
      {"speed alone", 'M', 250, {}, FailType::Immediate, 1, "M250"},
  };
  host.theme.set_string("ScreenGameplay", "TimingWindowScale", "Windows at %d%%");
  host.theme.set_string("OptionNames", "Cover", "Dark Cover");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerOptions o;
    o.speed_type = c.speed_type;
    o.speed = c.speed;
    o.mods = c.mods;
    o.fail_type = c.fail_type;
    host.game.set_player_options(P1, ModsLevel::Preferred, o);
    // The speed goes both into the engine's options and into the player's ActiveModifiers, so the
    // two agree. Mini is 50% in each case here, yet it is printed just for the case whose engine
    // options hold Mini.
    auto& mods = sys.player(P1).ActiveModifiers;
    mods.SpeedModType = std::string(1, c.speed_type);
    mods.SpeedMod = c.speed;
    mods.Mini = "50%";
    host.prefs.set("TimingWindowScale", c.window_scale);
    EXPECT_EQ(GetPlayerOptionsString(sys, P1), c.expected);
  }
}

TEST_F(PlayHelpers, TimingWindowScaleTextOnEveryScreen) {
  host.prefs.set("TimingWindowScale", 0.8);
  PlayerOptions o;
  o.speed_type = 'C';
  o.speed = 400;
  host.game.set_player_options(P1, ModsLevel::Preferred, o);
  sys.player(P1).ActiveModifiers.SpeedModType = "C";
  sys.player(P1).ActiveModifiers.SpeedMod = 400;
  for (const char* screen : {"ScreenSelectMusic", "ScreenPlayerOptions", "ScreenGameplay",
                             "ScreenEvaluationStage", "ScreenEvaluationSummary"}) {
    host.screens.set_new_screen(screen);
    ASSERT_EQ(host.screens.top_screen_name(), screen);
    EXPECT_EQ(GetPlayerOptionsString(sys, P1), "C400, Timing 80%") << screen;
  }
  // A screen's own text comes first.
  host.theme.set_string("ScreenEvaluationStage", "TimingWindowScale", "Windows %d%%");
  host.screens.set_new_screen("ScreenEvaluationStage");
  EXPECT_EQ(GetPlayerOptionsString(sys, P1), "C400, Windows 80%");
}

TEST_F(PlayHelpers, OptionsTextAtAnotherLevel) {
  PlayerOptions song_level;
  // Set for the song level alone. The preferred options of P2 stay untouched, so the text at the
  // default level is empty.
  song_level.speed = 2;
  song_level.mods = {{"Flip", 1}};
  host.game.set_player_options(P2, ModsLevel::Song, song_level);
  EXPECT_EQ(GetPlayerOptionsString(sys, P2, ModsLevel::Song), "2x, Flip");
  EXPECT_EQ(GetPlayerOptionsString(sys, P2), "");
}

// ---- The player's frame --------------------------------------------------------------------

// A part of a made-up screen's frame, named as given.
scene::Frame* Add(scene::Frame& parent, const std::string& name) {
  // The tests keep the returned pointers while they add more parts to the same parent, so a part
  // must not move when others are added.
  return &parent.add(scene::Frame::make().name(name));
}

// A screen manager showing one made-up screen.
struct OneScreen : ScreenManager {
  const std::string& top_screen_name() const override { return top ? name : none; }
  scene::Frame* top_frame() const override { return top; }
  const ScreenAbilities* top_abilities() const override { return nullptr; }
  std::string screen_class(const std::string& s) const override {
    return s == name ? cls : "ScreenWithMenuElements";
  }
  void set_new_screen(const std::string&) override {}
  void go_next() override {}
  void go_back() override {}
  void go_to(const std::string&) override {}
  void go_back_to(const std::string&) override {}
  void add_screen_on_top(const std::string&) override {}
  bool top_is_laid() const override { return false; }
  Subscription set_step_resolver(StepResolver) override { return {}; }
  Subscription add_screen_begin_listener(ScreenListener) override { return {}; }
  Subscription add_screen_end_listener(ScreenEndListener) override { return {}; }
  Subscription add_behaviour(const std::string&, ScreenBehaviour) override { return {}; }
  Subscription add_layer(const std::string&, ScreenLayer, LayerFactory) override { return {}; }
  Subscription set_system_layer(LayerFactory) override { return {}; }
  Subscription add_input_callback(InputCallback) override { return {}; }
  Subscription redirect_input(PlayerNumber) override { return {}; }
  // Not owned: a test that needs a screen points this at a frame of its own.
  scene::Frame* top = nullptr;
  std::string name = "ScreenGameplay", cls = "ScreenGameplay", none;
};

struct PlayerFrames : ::testing::Test {
  PlayerFrames() {
    sys = std::make_unique<System>(tests::ServicesWith(host.services(), {.screens = &screens}));
    sys->load();
  }
  host::Host host;
  OneScreen screens;
  // Declared after host and screens, whose services it uses, so it is destroyed before them.
  std::unique_ptr<System> sys;
};

TEST_F(PlayerFrames, NoScreenYetIsAScriptError) {
  // top is still null here, and that is logged as an error. A screen that merely lacks the
  // player's frame, as in the next test, also gives null but leaves no log entry.
  EXPECT_EQ(GetPlayerAF(*sys, P1), nullptr);
  EXPECT_TRUE(host.log.contains(LogLevel::Error, "GetPlayerAF"));
}

TEST_F(PlayerFrames, GameplayFramesByName) {
  scene::Frame screen = scene::Frame::make().name("ScreenGameplay");
  scene::Frame* p2 = Add(screen, "PlayerP2");
  screens.top = &screen;
  EXPECT_EQ(GetPlayerAF(*sys, P2), p2);
  EXPECT_EQ(GetPlayerAF(*sys, P1), nullptr);
  EXPECT_FALSE(host.log.contains(LogLevel::Error, "GetPlayerAF"));
}

TEST_F(PlayerFrames, EditScreenFramesAreTheNamelessOnesHoldingANoteField) {
  // The lookup goes by the class that screen_class returns, as this name isn't that of the edit
  // screen.
  screens.name = "ScreenEditStandIn";
  screens.cls = "ScreenEdit";
  scene::Frame screen = scene::Frame::make().name("ScreenEditStandIn");
  Add(screen, "");  // nameless, no note field
  scene::Frame* first = Add(screen, "");
  Add(*first, "NoteField");
  // This one holds a note field but has a name, so it is passed over.
  Add(*Add(screen, "Named"), "NoteField");
  screens.top = &screen;
  // One frame: it serves both players.
  EXPECT_EQ(GetPlayerAF(*sys, P1), first);
  EXPECT_EQ(GetPlayerAF(*sys, P2), first);
  // With two such frames P1 gets the first and P2 the second, in the order in which they were
  // added.
  scene::Frame* second = Add(screen, "");
  Add(*second, "NoteField");
  EXPECT_EQ(GetPlayerAF(*sys, P1), first);
  EXPECT_EQ(GetPlayerAF(*sys, P2), second);
}

// ---- Credits and filters -------------------------------------------------------------------

TEST_F(PlayHelpers, CreditsCountWholeCreditsAndTheRemainder) {
  struct Case {
    int coins, per;
    CreditsRecord expected;
    bool warns;
  };
  // 7 coins at 3 make 2 credits with 1 coin over. A price of 0 or less is taken as 1 with a
  // warning, so 5 coins make 5 credits and nothing is divided by zero.
  const Case cases[] = {
      {7, 3, {2, 1, 3}, false},
      {0, 2, {0, 0, 2}, false},
      {5, 0, {5, 0, 1}, true},
      {4, -3, {4, 0, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins at " + std::to_string(c.per));
    // Without this a warning from the case before would count for this one.
    host.log.clear();
    host.game.set_coins(c.coins);
    host.prefs.set("CoinsPerCredit", c.per);
    EXPECT_EQ(GetCredits(sys), c.expected);
    EXPECT_EQ(host.log.contains(LogLevel::Warn, "CoinsPerCredit"), c.warns);
  }
}

// A credit costs a join what the credit count says it costs, whatever the preference holds.
TEST_F(PlayHelpers, AJoinTakesTheCoinsTheCreditCountPrices) {
  host.prefs.set("CoinMode", "CoinMode_Pay");
  struct Case {
    double per;
    int price;
  };
  // The price is the preference cut down to a whole number and kept between 1 and INT_MAX: 2.7
  // gives 2, 0.5 would give 0 and becomes 1, and 1e300 is too large for an int and becomes
  // INT_MAX.
  const Case cases[] = {{0, 1}, {-3, 1}, {0.5, 1}, {1, 1}, {3, 3}, {2.7, 2}, {1e300, INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.per);
    host.prefs.set("CoinsPerCredit", c.per);
    // The case before may have joined P1 and spent the coin, so both are put back.
    host.game.unjoin_player(P1);
    host.game.set_coins(1);
    const CreditsRecord credits = GetCredits(sys);
    EXPECT_EQ(credits.CoinsPerCredit, c.price);
    EXPECT_EQ(host.game.join_cost(P1), c.price);
    // One coin: a credit and a join, or neither.
    EXPECT_EQ(credits.Credits, c.price == 1 ? 1 : 0);
    EXPECT_EQ(host.game.try_join(P1), c.price == 1);
    EXPECT_EQ(host.game.coins(), c.price == 1 ? 0 : 1);
  }
}

TEST(BackgroundFilter, DarknessPerOptionIsANewTableEachTime) {
  auto values = BackgroundFilterValues();
  EXPECT_EQ(values, (std::map<std::string, double, std::less<>>{
                        {"Off", 0}, {"Dark", 50}, {"Darker", 75}, {"Darkest", 95}}));
  values["Dark"] = 1;
  EXPECT_EQ(BackgroundFilterValues().at("Dark"), 50);
}

// ---- Course lengths ------------------------------------------------------------------------

TEST_F(PlayHelpers, CourseLengthsAtARate) {
  Trail trail;
  const double last_notes[] = {100, 120, 90};
  for (int i = 0; i < 3; ++i) {
    Song song;
    song.dir = "Course/Song" + std::to_string(i);
    song.last_second = last_notes[i];
    host.songs.add_song(song);
  }
  for (int i = 0; i < 3; ++i)
    trail.entries.push_back({host.songs.find("Course/Song" + std::to_string(i)), nullptr});
  host.game.set_course_mode(true);
  host.game.set_current_trail(P1, trail);
  sys.global().ActiveModifiers.SetMusicRate(1.5);
  // The songs last 100 + 120 + 90 = 310 seconds, which at a rate of 1.5 is 206.67.
  EXPECT_NEAR(TotalCourseLength(sys, P1), 206.67, 0.005);

  struct Case {
    std::optional<double> death;
    double expected;
  };
  // Songs count in full up to and including the one in which the player died, and the death is
  // measured in time at the played rate. The first song ends at 100 / 1.5 = 66.67, so a death at
  // 50 counts one song, and a death at 70 counts two, 220 / 1.5 = 146.67. A death after the end
  // gives the whole course, and no death gives -1.
  const Case cases[] = {
      {50, 66.67}, {70, 146.67}, {200, 206.67}, {300, 206.67}, {std::nullopt, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.death ? FormatNumber(*c.death) : "no death");
    sys.player(P1).Stages.Stats[1].DeathSecond = c.death;
    EXPECT_NEAR(TotalCourseLengthPlayed(sys, P1), c.expected, 0.005);
  }
  // The record of the stage being played counts, not an earlier one.
  sys.global().Stages.PlayedThisGame = 1;
  EXPECT_EQ(TotalCourseLengthPlayed(sys, P1), -1);
  EXPECT_EQ(TotalCourseLength(sys, P2), 0);
}

// ---- Chart author texts --------------------------------------------------------------------

TEST_F(PlayHelpers, StepsCreditOfAChart) {
  Steps chart;
  chart.author_credit = "Zed";
  chart.chart_name = "Zed";
  // The game keeps the pointer, so the later edits to chart show up without another call.
  host.game.set_current_steps(P1, &chart);
  // Equal texts aren't merged, and the description, which isn't set yet, is left out.
  EXPECT_EQ(GetStepsCredit(sys, P1), (std::vector<std::string>{"Zed", "Zed"}));
  chart.description = "Crossover practice";
  chart.chart_name = "";
  EXPECT_EQ(GetStepsCredit(sys, P1), (std::vector<std::string>{"Zed", "Crossover practice"}));
  EXPECT_TRUE(GetStepsCredit(sys, P2).empty());
}

TEST_F(PlayHelpers, StepsCreditOfACourseByEntry) {
  Steps described, credited, bare;
  described.description = "D1";
  described.author_credit = "A1";
  credited.author_credit = "A2";
  Trail trail;
  // A course gives one text per entry, so the list lines up with the trail. The description wins
  // over the author credit, and an entry with neither text or with no chart gives an empty one
  // instead of being skipped.
  trail.entries = {
      {nullptr, &described}, {nullptr, &credited}, {nullptr, &bare}, {nullptr, nullptr}};
  host.game.set_course_mode(true);
  host.game.set_current_trail(P1, trail);
  EXPECT_EQ(GetStepsCredit(sys, P1), (std::vector<std::string>{"D1", "A2", "", ""}));
}

// ---- Date tests ----------------------------------------------------------------------------

TEST_F(PlayHelpers, HolidayAndSpookyDates) {
  struct Case {
    const char* name;
    Date date;
    bool easter_eggs, rainbow;
    const char* visual_style;
    const char* engine_theme;  // the theme the engine runs
    bool holiday, dark, spooky;
  };
  // HolidayCheer needs easter eggs and the December date. DarkUI follows it or RainbowMode, but
  // just while the engine runs Quorlavine: with the fallback theme it is false though both are on.
  // IsSpooky needs easter eggs, October and the Spooky style together, so 1 November fails, and so
  // does 2 October without eggs.
  const Case cases[] = {
      {"24 December", {2026, 12, 24}, true, false, "Rarovovaz", "Quorlavine", true, true, false},
      {"no easter eggs",
       {2026, 12, 24},
       false,
       false,
       "Rarovovaz",
       "Quorlavine",
       false,
       false,
       false},
      {"rainbow without eggs",
       {2026, 12, 24},
       false,
       true,
       "Rarovovaz",
       "Quorlavine",
       false,
       true,
       false},
      {"switching games", {2026, 12, 24}, true, true, "Rarovovaz", "fallback", true, false, false},
      {"October spooky", {2026, 10, 31}, true, false, "Spooky", "Quorlavine", false, false, true},
      {"October, other style",
       {2026, 10, 31},
       true,
       false,
       "Rarovovaz",
       "Quorlavine",
       false,
       false,
       false},
      {"spooky in November",
       {2026, 11, 1},
       true,
       false,
       "Spooky",
       "Quorlavine",
       false,
       false,
       false},
      {"spooky without eggs",
       {2026, 10, 2},
       false,
       false,
       "Spooky",
       "Quorlavine",
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.calendar.set(c.date);
    host.prefs.set("EasterEggs", c.easter_eggs);
    host.theme.set_current_theme(c.engine_theme);
    SetThemePref(sys, "RainbowMode", c.rainbow);
    SetThemePref(sys, "VisualStyle", c.visual_style);
    EXPECT_EQ(HolidayCheer(sys), c.holiday);
    EXPECT_EQ(DarkUI(sys), c.dark);
    EXPECT_EQ(IsSpooky(sys), c.spooky);
  }
}

}  // namespace
}  // namespace qlv
