/*
 * Checks the custom option rows from lookup to effect. A row is fetched by name, load() marks the
 * entry that matches the stored state, and save_entry() writes a chosen entry back; the effects
 * are then read from the player's mods, the engine's options, the global state and the messages
 * sent. Much of a row, such as its choices and enabled players, is settled when it is fetched, so
 * tests fetch it again after changing the style, mode or song. ApplyMods runs the same load and
 * save over the rows without a screen.
 */
#include "players/player_option_rows.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/display_bpm.hpp"
#include "core/later_subsystems.hpp"
#include "players/game_rows.hpp"
#include "players/later_subsystems.hpp"
#include "players/noteskin_list.hpp"
#include "players/speed.hpp"
#include "players_fixture.hpp"

namespace qlv {
namespace {

// The names the override table must hold. The test below compares the count and looks up each
// name, so together they catch a row that is missing and one that was added without being listed
// here.
constexpr const char* kRows[] = {"SpeedModType",
                                 "SpeedMod",
                                 "NoteSkin",
                                 "NoteSkinVariant",
                                 "JudgmentGraphic",
                                 "HoldJudgment",
                                 "ComboFont",
                                 "BackgroundFilter",
                                 "JudgmentLayer",
                                 "Mini",
                                 "VisualDelay",
                                 "NoteFieldOffsetX",
                                 "NoteFieldOffsetY",
                                 "Hide",
                                 "FaPlus",
                                 "DataVisualizations",
                                 "TargetScore",
                                 "ActionOnMissedTarget",
                                 "GameplayExtras",
                                 "GameplayExtrasB",
                                 "TiltMultiplier",
                                 "ErrorBar",
                                 "ErrorBarTrim",
                                 "ErrorBarOptions",
                                 "MeasureCounter",
                                 "MeasureCounterOptions",
                                 "MeasureLines",
                                 "JudgmentFlash",
                                 "TimingWindowOptions",
                                 "LifeMeterType",
                                 "MusicRate",
                                 "Stepchart",
                                 "TimingWindows",
                                 "ScreenAfterPlayerOptions",
                                 "ScreenAfterPlayerOptions2",
                                 "ScreenAfterPlayerOptions3"};

using OptionRows = PlayersTest;

TEST_F(OptionRows, EveryRowIsThereAndNoOther) {
  EXPECT_EQ(OptionRowOverrides(sys).rows.size(), std::size(kRows));
  for (const char* name : kRows) EXPECT_TRUE(CustomOptionRow(sys, name)) << name;
  EXPECT_FALSE(CustomOptionRow(sys, "NoSuchRow"));
  EXPECT_FALSE(CustomOptionRow(sys, ""));
  // The engine's options screens get the same rows.
  ASSERT_TRUE(host.option_rows.row("Mini"));
  EXPECT_EQ(host.option_rows.row("Mini")->Choices.size(), 251u);
}

TEST_F(OptionRows, RowsKeepTheirLayoutAndExport) {
  struct Case {
    const char* row;
    RowSelect select;
    RowLayout layout;
    bool exported;
  };
  // Hide is the one row here that takes several choices at once; the others replace their choice.
  const Case cases[] = {
      {"SpeedModType", RowSelect::SelectOne, RowLayout::ShowOneInRow, true},
      {"NoteSkin", RowSelect::SelectOne, RowLayout::ShowOneInRow, true},
      {"Mini", RowSelect::SelectOne, RowLayout::ShowAllInRow, false},
      {"VisualDelay", RowSelect::SelectOne, RowLayout::ShowOneInRow, true},
      {"Hide", RowSelect::SelectMultiple, RowLayout::ShowAllInRow, false},
      {"MusicRate", RowSelect::SelectOne, RowLayout::ShowAllInRow, true},
      {"Stepchart", RowSelect::SelectOne, RowLayout::ShowAllInRow, true},
      {"ScreenAfterPlayerOptions", RowSelect::SelectOne, RowLayout::ShowAllInRow, false},
  };
  for (const Case& c : cases) {
    const OptionRowDefinition r = row(c.row);
    EXPECT_EQ(r.SelectType, c.select) << c.row;
    EXPECT_EQ(r.LayoutType, c.layout) << c.row;
    EXPECT_EQ(r.ExportOnChange, c.exported) << c.row;
  }
}

TEST_F(OptionRows, ARoutineStyleSharesEveryRowButTheLookOnes) {
  struct Case {
    const char* row;
    bool shared_in_versus, shared_in_routine;
  };
  // The noteskin, judgment and combo font rows stay separate for each player even in routine.
  // Mini, SpeedMod and Hide become shared there, and the music rate and next-screen rows are
  // shared in both styles.
  const Case cases[] = {{"NoteSkin", false, false},
                        {"ComboFont", false, false},
                        {"Mini", false, true},
                        {"SpeedMod", false, true},
                        {"MusicRate", true, true},
                        {"ScreenAfterPlayerOptions3", true, true},
                        {"JudgmentGraphic", false, false},
                        {"Hide", false, true}};
  for (const Case& c : cases)
    EXPECT_EQ(row(c.row).OneChoiceForAllPlayers, c.shared_in_versus) << c.row;
  ASSERT_TRUE(host.game.set_style("routine"));
  // The rows are fetched again, since a definition taken before the style changed would keep its
  // old sharing.
  for (const Case& c : cases)
    EXPECT_EQ(row(c.row).OneChoiceForAllPlayers, c.shared_in_routine) << c.row;
}

TEST_F(OptionRows, AValuesOnlyRowShowsStringsButStoresTheValues) {
  // Set before the row is fetched, as the choices take their text from the theme then. The save
  // must still store "Darker", or the setting would depend on the language.
  host.theme.set_string("TLPlayerOptions", "Darker", "Plus sombre");
  const OptionRowDefinition r = row("BackgroundFilter");
  EXPECT_EQ(r.Choices[2], "Plus sombre");
  save_entry(r, 2);
  EXPECT_EQ(mods().BackgroundFilter, "Darker");
}

TEST_F(OptionRows, GenericLoadsMarkTheStoredValue) {
  struct Case {
    const char* row;
    std::string stored;
    std::size_t marked;
  };
  // Mini and VisualDelay both reach 100 below zero, so a stored number sits 100 entries further
  // on: 35% is entry 135 and -25ms is entry 75.
  const Case cases[] = {{"ErrorBar", "Monochrome", 2},
                        {"ErrorBar", "Sparkly", 0},  // not a value: the first entry
                        {"SpeedModType", "C", 1},
                        {"Mini", "35%", 135},
                        {"VisualDelay", "-25ms", 75}};
  for (const Case& c : cases) {
    SetMod(mods(), c.row, Value(c.stored));
    const OptionRowDefinition r = row(c.row);
    EXPECT_EQ(FirstMarked(load(r)), c.marked) << c.row << " " << c.stored;
  }
}

TEST_F(OptionRows, ApplyModsPassesEveryOptionThroughItsRow) {
  // These values are set behind the rows' backs, some of them not on offer, to show what a load
  // followed by a save makes of each.
  mods().ErrorBar = "Sparkly";
  mods().Mini = "150%";
  mods().VisualDelay = "-25ms";
  mods().HideTargets = true;
  mods().SpeedModType = "C";
  mods().SpeedMod = 600;
  mods().NoteFieldOffsetX = 60;
  mods().TiltMultiplier = 1.75;
  sys.global().ScreenAfter.PlayerOptions2 = "ScreenPlayerOptions3";
  ApplyMods(sys, P1);
  // "Sparkly" matches no entry, so the load marks the first one and the save writes that back as
  // "None".
  EXPECT_EQ(mods().ErrorBar, "None");
  EXPECT_EQ(mods().NoteFieldOffsetX, 60);  // marks no entry, so it stays
  EXPECT_EQ(mods().TiltMultiplier, 1);
  EXPECT_EQ(engine().amount("Mini"), 1.5);
  // The mod is stored as text in milliseconds, the engine's value as a number in seconds: "-25ms"
  // becomes -0.025.
  EXPECT_DOUBLE_EQ(engine().visual_delay, -0.025);
  // HideTargets alone was set, so of the options behind the Hide row Dark goes to 1 and Cover is
  // 0.
  EXPECT_EQ(engine().amount("Dark"), 1);
  EXPECT_EQ(engine().amount("Cover"), 0);
  EXPECT_EQ(engine().speed_type, 'C');
  EXPECT_EQ(engine().speed, 600);
  // A next-screen row loads with its first entry marked whatever was stored, so applying the mods
  // sends the player to gameplay rather than to the page chosen earlier.
  EXPECT_EQ(sys.global().ScreenAfter.PlayerOptions2, "ScreenGameplay");
  // The flag must be down again once ApplyMods returns, or later changes would be taken for part
  // of the applying.
  EXPECT_FALSE(OptionRowOverrides(sys).applying);
  EXPECT_EQ(host.messages.count("SpeedModTypeP1Set"), 1);
  EXPECT_EQ(mods().SpeedModType, "C");  // the message alone changes no kind
}

TEST_F(OptionRows, TheRecordByNameKeepsKinds) {
  // SetMod checks the value against the field's kind and converts nothing: 12 is accepted, while
  // 2.5 and the text "12" are refused and leave the stored 12 as it was.
  EXPECT_TRUE(SetMod(mods(), "TargetScore", Value(12)));
  EXPECT_FALSE(SetMod(mods(), "TargetScore", Value(2.5)));
  EXPECT_FALSE(SetMod(mods(), "TargetScore", Value("12")));
  EXPECT_FALSE(SetMod(mods(), "NoSuchKey", Value(true)));
  EXPECT_EQ(mods().TargetScore, 12);
  EXPECT_TRUE(SetMod(mods(), "NoteSkin", Value("cel")));
  EXPECT_EQ(GetMod(mods(), "NoteSkin"), Value("cel"));
  // Nil is a valid value for an optional field such as this one and clears it.
  EXPECT_TRUE(SetMod(mods(), "NoteSkin", Value()));
  EXPECT_TRUE(GetMod(mods(), "NoteSkin").is_nil());
  EXPECT_TRUE(HasMod("TimingWindows"));
  // GameplayExtras is a row but no field of the record, so a row's name cannot be assumed to be a
  // mod's name.
  EXPECT_FALSE(HasMod("GameplayExtras"));
}

TEST_F(OptionRows, TheNoteSkinIsChosenOnlyByThePlayersOwnPick) {
  PlayerOptions o = engine();
  o.noteskin = "cel";
  host.game.set_player_options(P1, ModsLevel::Preferred, o);
  ApplyMods(sys, P1);
  EXPECT_FALSE(mods().NoteSkinChosen);
  EXPECT_EQ(mods().NoteSkin, "cel");  // the engine's noteskin when none is stored
  const OptionRowDefinition r = row("NoteSkin");
  const auto cel = FirstMarked(load(r));
  ASSERT_TRUE(cel);
  // Saving the entry that is already marked happens whenever the options screen is left, so it
  // must not count as the player's own choice. Only the save of a different entry below sets the
  // flag.
  save_entry(r, *cel);  // left where it was on the options screen
  EXPECT_FALSE(mods().NoteSkinChosen);
  save_entry(r, 0);  // another one
  EXPECT_EQ(mods().NoteSkinChosen, true);
  EXPECT_EQ(engine().noteskin, r.Choices[0]);
}

TEST_F(OptionRows, TheVariantRowIsForPlayersWhoseNoteSkinHasVariants) {
  mods(P1).NoteSkin = "couples";
  mods(P2).NoteSkin = "cel";
  const OptionRowDefinition r = row("NoteSkinVariant");
  EXPECT_TRUE(r.HideOnDisable);
  // "couples" has variants and "cel" has none, so only P1 may use the row.
  EXPECT_EQ(r.enabled_players(), std::vector<PlayerNumber>{P1});
  mods(P1).NoteSkinVariant = "couples__red";
  save_entry(r, 0);
  // The engine receives the variant's full name and not the base noteskin's.
  EXPECT_EQ(engine().noteskin, "couples__red");
}

TEST(NoteSkinList, TheProductsOwnComeFirst) {
  struct Case {
    std::vector<std::string> names, stock;
    bool hide;
    std::vector<std::string> expected;
  };
  // In the first case "quorlavine" moves ahead of "quorlavine-flat" although it came last, and the
  // stock "cel" remains because hiding is off. In the third, hiding would leave nothing to choose
  // from, so the full list is returned.
  const Case cases[] = {
      {{"cel", "quorlavine-flat", "metal", "quorlavine"},
       {"cel"},
       false,
       {"quorlavine", "quorlavine-flat", "cel", "metal"}},
      {{"cel", "metal", "mine"}, {"cel", "metal"}, true, {"mine"}},
      {{"cel", "metal"}, {"cel", "metal"}, true, {"cel", "metal"}},  // nothing else: all
  };
  for (const Case& c : cases) EXPECT_EQ(OrderNoteSkins(c.names, c.stock, c.hide), c.expected);
}

TEST_F(OptionRows, MusicRatesRunFromAFiftiethToThree) {
  const OptionRowDefinition r = row("MusicRate");
  // The rates go up by 0.01 from 0.05, so entry i is 0.05 + i / 100: entry 95 is 1, entry 145 is
  // 1.5, and entry 295, the last of 296, is 3.
  ASSERT_EQ(r.Choices.size(), 296u);
  EXPECT_EQ(r.Choices.front(), "0.05");
  EXPECT_EQ(r.Choices[95], "1");
  EXPECT_EQ(r.Choices[96], "1.01");
  EXPECT_EQ(r.Choices.back(), "3");
  struct Case {
    double stored;
    std::size_t marked;
  };
  // 3.5 lies above the last rate and falls back to the first entry, the same one that 0.05 matches
  // properly.
  for (const Case& c : {Case{1.0, 95}, Case{1.5, 145}, Case{3.5, 0}, Case{0.05, 0}}) {
    sys.global().ActiveModifiers.SetMusicRate(c.stored);
    EXPECT_EQ(FirstMarked(load(r)), c.marked) << c.stored;
  }
  save_entry(r, 145);
  EXPECT_EQ(sys.global().ActiveModifiers.MusicRate(), 1.5);
  // The count of one comes from the save alone; the four direct calls to SetMusicRate in the loop
  // sent no such message.
  EXPECT_EQ(host.messages.count("MusicRateChanged"), 1);
}

TEST_F(OptionRows, SharedPlayFixesTheRate) {
  sys.functions.define(fn::MoneyMatch::Live, [] { return true; });
  EXPECT_EQ(row("MusicRate").Choices, std::vector<std::string>{"1"});
  sys.global().ActiveModifiers.SetMusicRate(1.5);
  ApplyMods(sys, P1);
  // With "1" as the only entry, loading cannot match 1.5 and marks that entry, so the save brings
  // the rate back to 1.
  EXPECT_EQ(sys.global().ActiveModifiers.MusicRate(), 1);
  sys.functions.define(fn::Together::Following, [] { return true; });
  // The money match is still live here, so the rate of the shared stage takes precedence over its
  // fixed rate of 1.
  sys.functions.define(fn::Together::StageRate, [] { return std::optional<double>(1.25); });
  const OptionRowDefinition r = row("MusicRate");
  EXPECT_EQ(r.Choices, std::vector<std::string>{"1.25"});
  save_entry(r, 0);
  EXPECT_EQ(sys.global().ActiveModifiers.MusicRate(), 1.25);
}

TEST_F(OptionRows, TheEditorsRateLeavesThePreferredSongOptionsAlone) {
  // The metric is set before the screen is requested, and the test is skipped if the screen still
  // does not come up, because the row looks at the current screen when it saves.
  host.theme.set_metric("ScreenEditOptions", "Class", Value("standin"));
  host.screens.set_new_screen("ScreenEditOptions");
  host.frame();
  if (host.screens.top_screen_name() != "ScreenEditOptions") GTEST_SKIP() << "no such screen";
  save_entry(row("MusicRate"), 145);
  // Entry 145 is the rate 1.5. It reaches the song level only, so a rate tried in the editor does
  // not carry over to ordinary play.
  EXPECT_EQ(host.game.song_options(ModsLevel::Song).music_rate, 1.5);
  EXPECT_EQ(host.game.song_options(ModsLevel::Preferred).music_rate, 1);
}

TEST_F(OptionRows, TheStepchartRowSetsThePreferredDifficultyAndOffersACoursesTrails) {
  host.songs.load();
  host.courses.load(host.files, host.log);
  const Song* night = host.songs.find("Quorlavine Demo/Night Drive");
  ASSERT_TRUE(night);
  host.game.set_current_song(night);
  {
    SCOPED_TRACE("a song");
    const OptionRowDefinition r = row("Stepchart");
    // Entry 1 is saved next, so the song needs at least two charts in this style.
    ASSERT_GE(r.size(), 2u);
    save_entry(r, 1, P1);
    ASSERT_TRUE(host.game.current_steps(P1));
    EXPECT_EQ(host.game.preferred_difficulty(P1), host.game.current_steps(P1)->difficulty);
    EXPECT_FALSE(host.game.preferred_difficulty(P2));  // the other player's is left alone
  }
  SCOPED_TRACE("a course");
  host.game.set_course_mode(true);
  EXPECT_TRUE(row("Stepchart").Choices.empty());  // no course started: nothing to offer
  const host::HostCourse* course = host.courses.find("Quorlavine Demo/After Dark");
  ASSERT_TRUE(course);
  // Starting the course is what makes its trails playable, and it looks up the course's songs in
  // the loaded list.
  ASSERT_TRUE(host::StartCourse(host.game, host.songs, *course, host.log));
  const OptionRowDefinition r = row("Stepchart");
  const std::vector<Trail> trails = host.game.playable_trails();
  ASSERT_EQ(r.size(), trails.size());
  ASSERT_EQ(r.size(), 5u);  // one a difficulty
  for (std::size_t i = 0; i < r.size(); ++i)
    EXPECT_EQ(r.Choices[i], TrailChoiceText(sys, trails[i]));
  EXPECT_EQ(r.Choices[3],
            host.theme.get_string("Difficulty", "Hard") + " " + std::to_string(trails[3].meter));
  // The current trail (the Medium one here) is marked as the row loads.
  EXPECT_EQ(load(r, P2), Marked(Selections(r.size(), false), 2));
  // Clears the messages sent so far, so that the counts below belong to this one save. A trail
  // must announce itself as a trail and not as a change of steps.
  host.messages.clear_history();
  save_entry(r, 3, P2);
  ASSERT_TRUE(host.game.current_trail(P2));
  EXPECT_EQ(host.game.current_trail(P2)->difficulty, "Difficulty_Hard");
  EXPECT_EQ(host.game.preferred_difficulty(P2), "Difficulty_Hard");
  EXPECT_EQ(host.messages.count("CurrentTrailP2Changed"), 1);
  EXPECT_EQ(host.messages.count("CurrentStepsP2Changed"), 0);
  EXPECT_EQ(load(r, P2), Marked(Selections(r.size(), false), 3));
}

TEST_F(OptionRows, TheStepchartRowOffersTheSongsChartsOfTheStyle) {
  EXPECT_TRUE(row("Stepchart").Choices.empty());
  // The row has no choices at this point, so applying the mods must cope with a marked entry that
  // does not exist.
  ApplyMods(sys, P1);  // no song: loads entry 1 and saves nothing
  host.songs.load();
  ASSERT_FALSE(host.songs.songs().empty());
  host.game.set_current_song(host.songs.songs().front());
  const OptionRowDefinition r = row("Stepchart");
  ASSERT_FALSE(r.Choices.empty());
  // The part before the line break is the chart's type, so the difficulty and meter appear on a
  // second line.
  EXPECT_EQ(r.Choices[0].substr(0, 7), "single\n");
  save_entry(r, r.size() - 1, P2);
  ASSERT_TRUE(host.game.current_steps(P2));
  EXPECT_EQ(ChartChoiceText(sys, *host.game.current_steps(P2)), r.Choices.back());
  EXPECT_EQ(host.messages.count("CurrentStepsP2Changed"), 1);
  sys.functions.define(fn::Together::ChartLocked, [] { return true; });
  EXPECT_TRUE(row("Stepchart").enabled_players().empty());
  // Defining an empty function takes the lock away again, so that the next check sees the money
  // match alone.
  sys.functions.define(fn::Together::ChartLocked, {});
  sys.functions.define(fn::MoneyMatch::LocalLive, [] { return true; });
  sys.functions.define(fn::MoneyMatch::ChartSide, [] { return P2; });
  // In a local money match only the side that picks the chart may use the row.
  EXPECT_EQ(row("Stepchart").enabled_players(), std::vector<PlayerNumber>{P2});
}

TEST_F(OptionRows, AChartShowsItsTypeDifficultyAndMeter) {
  host.theme.set_string("Difficulty", "Medium", "Normal");
  Steps medium;
  medium.difficulty = "Difficulty_Medium";
  medium.meter = 9;
  // No steps type is set here, and the default reads as "single". The difficulty's name comes from
  // the theme, hence "Normal".
  EXPECT_EQ(ChartChoiceText(sys, medium), "single\nNormal 9");
  Steps edit;
  edit.steps_type = "StepsType_Dance_Double";
  edit.difficulty = "Difficulty_Edit";
  edit.description = "My Edit";
  edit.meter = 12;
  // An edit is shown by its description in place of the difficulty's name, since several edits
  // could share that one difficulty.
  EXPECT_EQ(ChartChoiceText(sys, edit), "double\nMy Edit 12");
}

TEST_F(OptionRows, TimingWindowsFollowTheGameMode) {
  const OptionRowDefinition itg = row("TimingWindows");
  EXPECT_EQ(itg.Choices.size(), 1u);
  save_entry(itg, 0);
  EXPECT_EQ(engine().timing_windows, (std::array<bool, 5>{true, true, true, true, true}));
  sys.global().GameMode = "Casual";
  const OptionRowDefinition casual = row("TimingWindows");
  ASSERT_EQ(casual.Choices.size(), 2u);
  // Casual opens with the second entry marked, which switches off the last two of the five
  // windows, as the save below shows.
  EXPECT_EQ(FirstMarked(load(casual)), 1u);
  save_entry(casual, 1);
  EXPECT_EQ(engine().timing_windows, (std::array<bool, 5>{true, true, true, false, false}));
}

TEST_F(OptionRows, NextScreenRowsLeadWhereTheyShould) {
  struct Case {
    const char* name;
    bool locked;
    std::size_t entry;
    std::string screen;
  };
  // A locked music wheel removes the song selection entry, so the row shrinks from four entries to
  // three and page 2 moves from entry 2 to entry 1.
  const Case cases[] = {{"unlocked, song selection", false, 1, "ScreenSelectMusic"},
                        {"unlocked, page 2", false, 2, "ScreenPlayerOptions2"},
                        {"locked, page 2 moves up", true, 1, "ScreenPlayerOptions2"},
                        {"gameplay", false, 0, "ScreenGameplay"}};
  for (const Case& c : cases) {
    sys.global().MusicWheelLocked = c.locked;
    const OptionRowDefinition r = row("ScreenAfterPlayerOptions");
    EXPECT_EQ(r.size(), c.locked ? 3u : 4u) << c.name;
    // From the second case on, the global still holds the screen saved by the case before, yet the
    // first entry is marked: the row does not reopen on the earlier choice.
    EXPECT_EQ(FirstMarked(load(r)), 0u) << c.name;
    save_entry(r, c.entry);
    EXPECT_EQ(sys.global().ScreenAfter.PlayerOptions, c.screen) << c.name;
  }
  std::vector<std::string> told;
  sys.functions.define(fn::PlayLink::OptionsNextChosen, [&](const std::string& v) {
    told.push_back(v);
    return false;
  });
  const OptionRowDefinition r = row("ScreenAfterPlayerOptions");
  // The selection is counted from 1, unlike the entries of save_entry: 4 is the last of the four
  // entries, "Options3".
  EXPECT_FALSE(r.NotifyOfSelection(r, P1, 4));
  EXPECT_EQ(told, std::vector<std::string>{"Options3"});
}

TEST_F(OptionRows, AChangeOfKindGoesThroughThePlayersChart) {
  host.songs.load();
  const Song* song = host.songs.songs().front();
  host.game.set_current_song(song);
  host.game.set_current_steps(P1, &song->steps.front());
  const auto bpms = GetDisplayBPMs(sys, P1);
  ASSERT_TRUE(bpms);
  mods().SpeedModType = "X";
  mods().SpeedMod = 1.5;
  SetSpeedModType(sys, P1, "C");
  EXPECT_EQ(mods().SpeedModType, "C");
  // The X multiplier is turned into a speed with the chart's second display BPM and rounded to the
  // nearest 5. At 128 BPM, 1.5 would give 192, and 5 * floor(38.4 + 0.5) is 190.
  EXPECT_DOUBLE_EQ(mods().SpeedMod, 5 * std::floor(1.5 * (*bpms)[1] / 5 + 0.5));
  EXPECT_EQ(CalculateScrollSpeed(sys, P1), FormatNumber(mods().SpeedMod));
  ChangeSpeedMod(sys, P1, 1);
  // One step of a C speed is 5, so the change starts from the rounded value and stays a multiple
  // of 5.
  EXPECT_DOUBLE_EQ(mods().SpeedMod, 5 * std::floor(1.5 * (*bpms)[1] / 5 + 0.5) + 5);
  // Without steps and song there is no BPM to convert with, so only the kind changes and the
  // scroll speed comes back as empty text.
  host.game.set_current_steps(P1, nullptr);
  host.game.set_current_song(nullptr);
  SetSpeedModType(sys, P1, "M");  // no chart: the number stays
  EXPECT_EQ(mods().SpeedModType, "M");
  EXPECT_EQ(CalculateScrollSpeed(sys, P1), "");
}

}  // namespace
}  // namespace qlv
