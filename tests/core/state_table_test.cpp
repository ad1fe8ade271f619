/*
 * Exercises the table of game state that a System holds: one global record, one record per player
 * and a set of constants. Loading fills it, InitializeTessaline resets the records in place, and a
 * reload rebuilds the constants but carries the records over. The later tests write the table as
 * JSON, read that into a second System and compare the two dumps, then feed in texts that do not
 * fit and look for the field's path in the error.
 */
#include "core/state_table.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

// The host comes first because the System is built from its services, and members are destroyed in
// reverse order, so the host also outlives the System.
struct StateTableTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};
};

TEST_F(StateTableTest, FirstLoadResetsFromThePreferences) {
  // Set before the load, since the reset inside it turns this preference into the number of stages
  // remaining.
  host.prefs.set("SongsPerPlay", 5);
  sys.load();
  const GlobalRecord& g = sys.global();
  EXPECT_EQ(g.Stages.Remaining, 5);
  EXPECT_EQ(g.Stages.PlayedThisGame, 0);
  EXPECT_EQ(g.GameMode, "ITG");
  EXPECT_EQ(g.ScreenAfter.PlayAgain, "ScreenEvaluationSummary");
  for (const auto* page :
       {&g.ScreenAfter.PlayerOptions, &g.ScreenAfter.PlayerOptions2, &g.ScreenAfter.PlayerOptions3})
    EXPECT_EQ(*page, "ScreenGameplay");
  EXPECT_EQ(g.ContinuesRemaining, ThemePrefNumber(sys, "NumberOfContinuesAllowed"));
  ASSERT_EQ(g.MenuTimer.size(), 7u);
  EXPECT_EQ(g.MenuTimer.at("ScreenSelectMusic"), 300);
  EXPECT_EQ(g.MenuTimer.at("ScreenPlayerOptions"), 90);
  // No saved colour: the default of the colour preference.
  EXPECT_EQ(g.ActiveColorIndex(), 3);
}

TEST_F(StateTableTest, ColourIndexSurvivesEveryReset) {
  sys.load();
  sys.global().SetActiveColorIndex(7);
  // A second reset after the load; the index stays 7 and does not go back to the default of 3.
  InitializeTessaline(sys);
  EXPECT_EQ(sys.global().ActiveColorIndex(), 7);
}

TEST_F(StateTableTest, ResetGivesFreshRecords) {
  sys.load();
  // Taken before the reset and read after it, so the checks below also show that the reset writes
  // into the existing record.
  PlayerRecord& p1 = sys.player(PlayerNumber::P1);
  p1.ActiveModifiers.SpeedMod = 600;
  p1.ActiveModifiers.NoteSkin = "metal";
  // Indexing creates the entry for stage 1, so an empty map afterwards means the entry itself is
  // gone, not just its numbers.
  p1.Stages.Stats[1].TotalSeconds = 90;
  sys.global().Stages.PlayedThisGame = 2;
  sys.global().ContinuesRemaining = 4;
  InitializeTessaline(sys);
  EXPECT_EQ(p1.ActiveModifiers.SpeedMod, 250);
  EXPECT_FALSE(p1.ActiveModifiers.NoteSkin.has_value());
  EXPECT_TRUE(p1.Stages.Stats.empty());
  EXPECT_EQ(sys.global().Stages.PlayedThisGame, 0);
  EXPECT_EQ(sys.global().ContinuesRemaining, 0);
  // The same record objects: references taken before a reset stay valid.
  EXPECT_EQ(&p1, &sys.player(PlayerNumber::P1));
  // Indexing by player number and the named member reach one and the same object.
  EXPECT_EQ(&sys.tl()[PlayerNumber::P1], sys.tl().P1.get());
}

TEST_F(StateTableTest, ProfileLoadResetKeepsTheStages) {
  sys.load();
  PlayerRecord& p2 = sys.player(PlayerNumber::P2);
  p2.ActiveModifiers.Mini = "50%";
  p2.Stages.Stats[1].DeathSecond = 12.5;
  // The options go back to their defaults, so Mini turns from 50% to 0%, while the stage map is
  // left alone.
  p2.initialize_keeping_stages();
  EXPECT_EQ(p2.ActiveModifiers.Mini, "0%");
  ASSERT_EQ(p2.Stages.Stats.count(1), 1u);
  EXPECT_EQ(p2.Stages.Stats[1].DeathSecond, 12.5);
}

TEST_F(StateTableTest, ReloadMidGameCarriesTheGameOn) {
  sys.load();
  PlayerRecord* p1 = &sys.player(PlayerNumber::P1);
  sys.global().Stages.PlayedThisGame = 1;
  sys.global().Stages.Remaining = 2;
  sys.global().ActiveModifiers.SetMusicRate(1.5);
  p1->ActiveModifiers.SpeedModType = "C";
  p1->Stages.Stats[1].TotalSeconds = 100;
  // An added key without a field of its own is game state too and must come through the reload.
  sys.tl().extra["NextTheme"] = Value("Other");
  sys.tl().ExWeights.W0 = 2;  // a constant table is rebuilt

  // Unlike a reset, this keeps the records' contents as well as their addresses, so pointers taken
  // earlier still see the running game.
  sys.reload();

  EXPECT_EQ(&sys.player(PlayerNumber::P1), p1);
  EXPECT_EQ(sys.global().Stages.PlayedThisGame, 1);
  EXPECT_EQ(sys.global().Stages.Remaining, 2);
  EXPECT_EQ(sys.global().ActiveModifiers.MusicRate(), 1.5);
  EXPECT_EQ(p1->ActiveModifiers.SpeedModType, "C");
  // Read with at, which throws if stage 1 was lost; indexing would quietly create an empty entry.
  EXPECT_EQ(p1->Stages.Stats.at(1).TotalSeconds, 100);
  EXPECT_EQ(sys.tl().extra.at("NextTheme"), Value("Other"));
  EXPECT_EQ(sys.tl().ExWeights.W0, 3.5);
  EXPECT_NE(sys.tl().ZUDI10, nullptr);
}

TEST(StateTableConstants, EveryModeManagesTheSameSixteenPreferences) {
  auto tl = TL::Build();
  const auto& itg = tl->ModePrefs("ITG");
  ASSERT_EQ(itg.size(), 16u);
  for (const char* mode : {"Casual", "FA+"}) {
    const auto& other = tl->ModePrefs(mode);
    // Stops the test on a length mismatch, because the loop below uses one index for both lists.
    // The keys must agree in order too, not only as a set.
    ASSERT_EQ(other.size(), itg.size()) << mode;
    for (std::size_t i = 0; i < itg.size(); ++i) EXPECT_EQ(other[i].first, itg[i].first) << mode;
  }
  EXPECT_EQ(tl->ModePref("FA+", "TimingWindowSecondsW1"), Value(0.0135));
  EXPECT_EQ(tl->ModePref("ITG", "MinTNSToHideNotes"), Value("TapNoteScore_W3"));
  // Checkpoint hits weigh nothing in any mode.
  for (const auto& [mode, metrics] : tl->Metrics)
    EXPECT_EQ(metrics.find("CheckpointHit")->score, 0);
}

TEST_F(StateTableTest, JsonDumpHoldsEveryOption) {
  sys.load();
  auto j = ToJson(sys.tl());
  ASSERT_TRUE(j.contains("P1") && j.contains("P2") && j.contains("Global"));
  // Fifty options at reset; the noteskin and its variant start absent.
  EXPECT_EQ(j["P1"]["ActiveModifiers"].size(), 50u);
  EXPECT_FALSE(j["P1"]["ActiveModifiers"].contains("NoteSkin"));
  EXPECT_EQ(j["Global"]["Stages"]["Remaining"], 3);
  EXPECT_TRUE(j["P2"]["Stages"]["Stats"].is_object());
  EXPECT_TRUE(j["P1"]["Streams"]["NotesPerMeasure"].is_array());
}

TEST(StateTableJson, AStageRecordIsWrittenWithItsAddedKeysBesideItsFields) {
  PlayerStageRecord r;
  r.ex_counts = ExCounts{};
  r.ex_counts->W1 = 4;
  // An offset without a number is a missed step and is written as the text "Miss": {2, nullopt,
  // true} becomes [2.0, "Miss", true].
  r.sequential_offsets = {{1.5, 0.25, false}, {2, std::nullopt, true}};
  r.TotalSeconds = 90;
  r.GraphLabel = "A";
  r.extra.as_table().set("grade", "Tier01");
  // This added key has the name of a field that is unset here. The field wins, so the dump holds
  // null and the text does not appear.
  r.extra.as_table().set("duration", "added keys never hide a field");
  const Json j = ToJson(r);
  EXPECT_EQ(j["ex_counts"]["W1"], 4);
  EXPECT_EQ(j["sequential_offsets"], Json::parse(R"([[1.5, 0.25, false], [2.0, "Miss", true]])"));
  EXPECT_EQ(j["TotalSeconds"], 90.0);
  EXPECT_TRUE(j["DeathSecond"].is_null());
  EXPECT_EQ(j["grade"], "Tier01");
  EXPECT_TRUE(j["duration"].is_null());
  // The added keys are written at the record's own level, not under a nested object.
  EXPECT_FALSE(j.contains("extra"));
}

TEST_F(StateTableTest, TheDumpReadsBackIntoTheSameTable) {
  sys.load();
  // The values below differ from the defaults and cover the awkward shapes: optionals, lists
  // within lists, maps with number keys, mixed lists and added keys. A default would match even if
  // it were not read back.
  PlayerRecord& p1 = sys.player(PlayerNumber::P1);
  p1.ActiveModifiers.SpeedMod = 640;
  p1.ActiveModifiers.NoteSkin = "cel";
  p1.ActiveModifiers.TimingWindows = {true, false, true, false, true};
  p1.Streams.NotesPerMeasure = {4, 16, 0};
  p1.Streams.ColumnCues = {{1.5, 2, {{1, false}, {3, true}}}};
  p1.Streams.Measures = {{1, 5, false}, {5, 6, true}};
  PlayerStageRecord& stage = p1.Stages.Stats[1];
  stage.ex_counts = ExCounts{};
  stage.ex_counts->W010 = 7;
  stage.sequential_offsets = {{3, -0.01, false}, {4, std::nullopt, false}};
  stage.column_judgments = Value::list({1, "two"});
  stage.extra.as_table().set("note", 0.9876);
  p1.KeptOptions = PlayerOptions{};
  p1.KeptOptions->speed_type = 'C';
  p1.KeptOptions->speed = 450;
  p1.KeptOptions->set("Mini", 0.5);
  p1.KeptOptions->set("Mirror", 1);
  p1.KeptOptions->fail_type = FailType::EndOfSong;
  p1.KeptOptions->timing_windows = {true, true, true, false, false};
  p1.KeptOptions->noteskin = "cel";
  p1.Favorites = {"Pack/Song"};
  GlobalRecord& g = sys.global();
  g.Stages.Stats[2] = {"Pack/Other", 1.25};
  g.PrevScreenOptionsServiceRow["ScreenOptionsService"] = 4;
  g.SetActiveColorIndex(9);
  g.TimeAtSessionStart = 12.5;
  const Json dumped = ToJson(sys.tl());

  // A host and System of their own, so a value can only get there through the JSON.
  host::Host other_host;
  System other(other_host.services());
  other.load();
  FromJson(dumped, other.tl());
  // Comparing the dumps covers everything that is written; the checks after it look at a few
  // values directly, which would catch one that both dumps leave out.
  EXPECT_EQ(ToJson(other.tl()), dumped);
  EXPECT_EQ(other.player(PlayerNumber::P1).Stages.Stats.at(1).extra.get("note"), Value(0.9876));
  EXPECT_EQ(other.global().ActiveColorIndex(), 9);
  EXPECT_EQ(other.player(PlayerNumber::P1).KeptOptions, p1.KeptOptions);
}

TEST_F(StateTableTest, ATextThatDoesNotFitIsAnErrorNamingTheField) {
  sys.load();
  struct Case {
    const char* text;
    const char* path;
  };
  // The path joins keys with dots and puts list positions in brackets. The cases are a text for a
  // number, a stage key that is no number, one timing window where five belong, a text other than
  // "Miss" for an offset, and a fraction for a whole number.
  const Case cases[] = {
      {R"({"P1": {"ActiveModifiers": {"SpeedMod": "fast"}}})", "P1.ActiveModifiers.SpeedMod"},
      {R"({"Global": {"Stages": {"Stats": {"one": {}}}}})", "Global.Stages.Stats.one"},
      {R"({"P2": {"ActiveModifiers": {"TimingWindows": [true]}}})",
       "P2.ActiveModifiers.TimingWindows"},
      {R"({"P1": {"Stages": {"Stats": {"1": {"sequential_offsets": [[1, "late", false]]}}}}})",
       "P1.Stages.Stats.1.sequential_offsets[0][1]"},
      {R"({"Global": {"ContinuesRemaining": 1.5}})", "Global.ContinuesRemaining"},
  };
  for (const Case& c : cases) {
    try {
      FromJson(Json::parse(c.text), sys.tl());
      ADD_FAILURE() << c.text << " was read";
    } catch (const JsonReadError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(c.path)) << e.what();
    }
  }
}

}  // namespace
}  // namespace qlv
