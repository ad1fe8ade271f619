/*
 * Checks the operator menu's option rows without opening a page. A row is looked up by its call
 * text, its load function marks a choice from the stored preference, and its save function turns
 * the marked choice back into a stored value. The fixture wraps these steps, so a test can set a
 * preference, build the row, compare the marked text and save. The preference has to be set before
 * the row is built, since some rows shape their choices after the stored value.
 */
#include "operator/operator_rows.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/temp_folder.hpp"

namespace qlv {
namespace {

struct OperatorRowsTest : tests::ScreenTest {
  // The row's choice marked as it loads, from 0.
  static std::size_t Marked(const OptionRowDefinition& row) {
    // Loading starts from an all-false list and the first true entry counts. With nothing marked
    // the result is row.size(), one past the last choice, which MarkedText turns into "(none)".
    const Selections list = row.LoadSelections(row, Selections(row.size(), false), P1);
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]) return i;
    return row.size();
  }
  static std::string MarkedText(const OptionRowDefinition& row) {
    const std::size_t i = Marked(row);
    return i < row.size() ? row.Choices[i] : "(none)";
  }
  // Leaves the page with the row's loaded choice (or another) marked.
  static void Save(const OptionRowDefinition& row, std::optional<std::size_t> choice = {}) {
    // Builds a list with one entry true, as for a single choice. Without a choice given, the row
    // has to load with one marked, because that index is used as it is.
    Selections list(row.size(), false);
    list[choice.value_or(Marked(row))] = true;
    row.SaveSelections(row, list, P1);
  }
  static std::size_t IndexOf(const OptionRowDefinition& row, const std::string& text) {
    for (std::size_t i = 0; i < row.size(); ++i)
      if (row.Choices[i] == text) return i;
    // Reports the failure but goes on with choice 0, since a helper that returns a value cannot
    // use a fatal assertion.
    ADD_FAILURE() << "no choice " << text << " on " << row.Name;
    return 0;
  }
  OptionRowDefinition Row(const std::string& call) {
    auto row = OperatorRows::RowForCall(sys.context<OperatorContext>(), call);
    // The lookup gives an empty result for an unknown call, so the test stops here before the
    // dereference.
    if (!row) tests::StopTest("no row for " + call, tests::CallSite::Here());
    return *row;
  }
  Value Pref(const std::string& name) const { return host.prefs.get(name); }
};

TEST_F(OperatorRowsTest, EveryRowIsOneChoiceForAllAndOnlyTheStageDanceSavesAsItChanges) {
  // The call texts vary in quoting and spacing: double quotes, single quotes and blanks inside the
  // brackets must all be parsed.
  for (const char* call :
       {"OperatorMenuOptionRows.Theme()", "OperatorMenuOptionRows.EditorNoteskin()",
        "OperatorMenuOptionRows.OtherGamesSongs()", "OperatorMenuOptionRows.DefaultFailType()",
        "OperatorMenuOptionRows.LongAndMarathonTime(\"Long\")",
        "OperatorMenuOptionRows.LongAndMarathonTime('Marathon')",
        "OperatorMenuOptionRows.MusicWheelSpeed()", "OperatorMenuOptionRows.VideoRenderer()",
        "OperatorMenuOptionRows.StageQuality()", "OperatorMenuOptionRows.StageDance()",
        "OperatorMenuOptionRows.GlobalOffsetSeconds()",
        "OperatorMenuOptionRows.VisualDelaySeconds()", "OperatorMenuOptionRows.MemoryCards()",
        "OperatorMenuOptionRows.CustomSongsMaxSeconds()",
        "OperatorMenuOptionRows.CustomSongsMaxMegabytes()",
        "OperatorMenuOptionRows.CustomSongsLoadTimeout()",
        "offsetMS( \"VisualDelaySeconds\" , -50, 50 )"}) {
    const OptionRowDefinition row = Row(call);
    EXPECT_TRUE(row.OneChoiceForAllPlayers) << call;
    EXPECT_EQ(row.SelectType, RowSelect::SelectOne) << call;
    // Comparing two booleans checks both directions: StageDance must export on change, and the
    // rest must not.
    EXPECT_EQ(row.ExportOnChange, row.Name == "StageDance") << call;
    EXPECT_FALSE(row.Choices.empty()) << call;
  }
  EXPECT_EQ(Row("OperatorMenuOptionRows.LongAndMarathonTime(\"Long\")").Name, "Long Time");
  // Five ways to miss: an unknown row, an unknown preference, an unsupported argument, a name
  // without the call form, and a call outside the known ones. Each must give no row rather than a
  // wrong one.
  for (const char* not_a_row :
       {"OperatorMenuOptionRows.Nothing()", "offsetMS(\"NoSuchPref\",1,2)",
        "OperatorMenuOptionRows.LongAndMarathonTime(\"Short\")", "Theme", "os.execute(\"x\")"})
    EXPECT_FALSE(OperatorRows::RowForCall(sys.context<OperatorContext>(), not_a_row)) << not_a_row;
}

TEST_F(OperatorRowsTest, ChoicesAndStoredValuesOfEachTimedRow) {
  struct Case {
    const char* call;
    std::size_t choices;
    const char* first;
    const char* last;
    // What value_at gives for the first and last choice, in the unit the preference stores: "2:30"
    // is 150 seconds and "-1000ms" is -1.0 second.
    Value first_value, last_value;
  };
  // Offsets from -1000 to 1000 ms in steps of 1 ms make 2001 choices, both ends and zero included.
  for (const Case& c : {
           Case{"OperatorMenuOptionRows.LongAndMarathonTime(\"Long\")", 12, "2:30", "Off", 150,
                999999},
           Case{"OperatorMenuOptionRows.LongAndMarathonTime(\"Marathon\")", 22, "5:00", "Off", 300,
                999999},
           Case{"OperatorMenuOptionRows.CustomSongsMaxSeconds()", 55, "1:45", "2:00:00", 105, 7200},
           Case{"OperatorMenuOptionRows.CustomSongsMaxMegabytes()", 17, "3 MB",
                "1 GB \xF0\x9F\x98\xAE", 3, 1000},
           Case{"OperatorMenuOptionRows.GlobalOffsetSeconds()", 2001, "-1000ms", "1000ms", -1.0,
                1.0},
       }) {
    const OptionRowDefinition row = Row(c.call);
    ASSERT_EQ(row.size(), c.choices) << c.call;
    EXPECT_EQ(row.Choices.front(), c.first) << c.call;
    EXPECT_EQ(row.Choices.back(), c.last) << c.call;
    EXPECT_EQ(row.value_at(0), c.first_value) << c.call;
    EXPECT_EQ(row.value_at(row.size() - 1), c.last_value) << c.call;
  }
  const OptionRowDefinition mb = Row("OperatorMenuOptionRows.CustomSongsMaxMegabytes()");
  EXPECT_EQ(mb.Choices[8], "12.5 MB");
  EXPECT_EQ(mb.value_at(8), Value(12.5));
  EXPECT_EQ(mb.Choices[9], "15 MB");
}

TEST_F(OperatorRowsTest, StoredValuesMarkTheirChoiceAndLeavingWritesItBack) {
  struct Case {
    const char* call;
    const char* pref;
    Value stored;
    const char* marked;
    Value written;  // the preference after leaving the page with the marked choice
  };
  // A stored value that is not a choice is handled row by row: a Long time of 200 and a size of 11
  // fall back to the first choice, speed 20 gets a Custom choice that keeps it, and an offset of
  // -0.0125 s, which is -12.5 ms, marks -12ms and is stored as -0.012.
  for (const Case& c : {
           Case{"OperatorMenuOptionRows.LongAndMarathonTime(\"Long\")", "LongVerSongSeconds",
                999999, "Off", 999999},
           Case{"OperatorMenuOptionRows.LongAndMarathonTime(\"Long\")", "LongVerSongSeconds", 200,
                "2:30", 150},
           Case{"OperatorMenuOptionRows.LongAndMarathonTime(\"Marathon\")",
                "MarathonVerSongSeconds", 435, "7:15", 435},
           Case{"OperatorMenuOptionRows.CustomSongsMaxSeconds()", "CustomSongsMaxSeconds", 7200,
                "2:00:00", 7200},
           Case{"OperatorMenuOptionRows.CustomSongsMaxSeconds()", "CustomSongsMaxSeconds", 900,
                "15:00", 900},
           Case{"OperatorMenuOptionRows.CustomSongsMaxMegabytes()", "CustomSongsMaxMegabytes", 17.5,
                "17.5 MB", 17.5},
           Case{"OperatorMenuOptionRows.CustomSongsMaxMegabytes()", "CustomSongsMaxMegabytes", 11,
                "3 MB", 3},
           Case{"OperatorMenuOptionRows.CustomSongsLoadTimeout()", "CustomSongsLoadTimeout", 60,
                "60", 60},
           Case{"OperatorMenuOptionRows.MusicWheelSpeed()", "MusicWheelSwitchSpeed", 45,
                "Ludicrous", 45},
           Case{"OperatorMenuOptionRows.MusicWheelSpeed()", "MusicWheelSwitchSpeed", 20, "Custom",
                20},
           Case{"OperatorMenuOptionRows.VideoRenderer()", "VideoRenderers", "d3d,opengl", "opengl",
                "opengl"},
           Case{"OperatorMenuOptionRows.StageQuality()", "StageQuality", "Flat", "Off", "Off"},
           Case{"OperatorMenuOptionRows.StageQuality()", "StageQuality", "Shiny", "Lite", "Lite"},
           Case{"OperatorMenuOptionRows.StageQuality()", "StageQuality", "Full", "Full", "Full"},
           Case{"OperatorMenuOptionRows.MemoryCards()", "MemoryCards", true, "On", true},
           Case{"OperatorMenuOptionRows.MemoryCards()", "MemoryCards", false, "Off", false},
           Case{"OperatorMenuOptionRows.GlobalOffsetSeconds()", "GlobalOffsetSeconds", -0.0125,
                "-12ms", -0.012},
           Case{"OperatorMenuOptionRows.EditorNoteskin()", "EditorNoteSkinP1", "no such skin",
                "cel", "cel"},  // the first noteskin listed
           Case{"OperatorMenuOptionRows.EditorNoteskin()", "EditorNoteSkinP1", "quorlavine-vivid",
                "quorlavine-vivid", "quorlavine-vivid"},
       }) {
    SCOPED_TRACE(std::string(c.call) + " with " + c.stored.to_plain_text());
    ASSERT_TRUE(host.prefs.set(c.pref, c.stored));
    // Read after the preference is set, so that write does not count towards the rise expected
    // below, which is required even where the written value equals the stored one.
    const int saves = host.prefs.save_count();
    const OptionRowDefinition row = Row(c.call);
    EXPECT_EQ(MarkedText(row), c.marked);
    Save(row);
    EXPECT_EQ(Pref(c.pref), c.written);
    EXPECT_GT(host.prefs.save_count(), saves) << "saved at once";
  }
}

TEST_F(OperatorRowsTest, ALoadTimeOutOrOffsetOutsideTheListWidensIt) {
  // 45 is not among the usual choices, so it is appended after 60 instead of being sorted in.
  host.prefs.set("CustomSongsLoadTimeout", 45);
  const OptionRowDefinition timeout = Row("OperatorMenuOptionRows.CustomSongsLoadTimeout()");
  EXPECT_EQ(timeout.Choices,
            (std::vector<std::string>{"3", "4", "5", "6", "7", "8", "9", "10", "60", "45"}));
  EXPECT_EQ(MarkedText(timeout), "45");

  // 1.5 s is 1500 ms, past the usual end of 1000; the upper end moves out to it and the lower end
  // stays.
  host.prefs.set("GlobalOffsetSeconds", 1.5);
  const OptionRowDefinition offset = Row("OperatorMenuOptionRows.GlobalOffsetSeconds()");
  EXPECT_EQ(offset.Choices.front(), "-1000ms");
  EXPECT_EQ(offset.Choices.back(), "1500ms");
  EXPECT_EQ(MarkedText(offset), "1500ms");

  const OptionRowDefinition speed = Row("OperatorMenuOptionRows.MusicWheelSpeed()");
  EXPECT_EQ(speed.size(), 7u) << "a stored speed of the seven adds no Custom choice";
}

TEST_F(OperatorRowsTest, TheFailWordIsChangedInPlace) {
  struct Case {
    const char* modifiers;
    const char* type;
    // Empty when the modifiers need no change: Immediate with no fail word present adds nothing.
    std::optional<std::string> expected;
  };
  // Fail words match with or without capitals, and each one present is replaced where it stands,
  // keeping the other modifiers and their spacing. With none present the new word goes in front,
  // followed by a comma without a space unless the text is empty.
  for (const Case& c : {
           Case{"1.5x, Overhead", "ImmediateContinue", "failimmediatecontinue,1.5x, Overhead"},
           Case{"1.5x, Overhead", "Immediate", std::nullopt},
           Case{"", "Off", "failoff"},
           Case{"FailImmediateContinue, Overhead", "Off", "failoff, Overhead"},
           Case{"failatend, C400", "Immediate", "failimmediate, C400"},
           Case{"FailOff, 2x, FailOff", "Immediate", "failimmediate, 2x, failimmediate"},
       })
    EXPECT_EQ(OperatorRows::WithFailWord(c.modifiers, c.type), c.expected)
        << c.modifiers << " / " << c.type;

  // No choice stands for failatend, so the row marks Immediate; saving Off then replaces that word
  // and leaves C400 alone.
  host.prefs.set("DefaultModifiers", "failatend, C400");
  const OptionRowDefinition row = Row("OperatorMenuOptionRows.DefaultFailType()");
  EXPECT_EQ(MarkedText(row), "Immediate") << "the end-of-song word is not offered";
  Save(row, IndexOf(row, "Off"));
  EXPECT_EQ(Pref("DefaultModifiers"), Value("failoff, C400"));
}

TEST_F(OperatorRowsTest, TheStageDanceSavesAndAnnouncesOnlyAChangeOfValue) {
  const OptionRowDefinition row = Row("OperatorMenuOptionRows.StageDance()");
  ASSERT_GE(row.size(), 2u);
  EXPECT_EQ(row.value_at(0), Value("Mix"));
  auto spy = this->spy();
  // The second save repeats the first one's value and must stay silent; the step to choice 1 and
  // the way back to 0 make the two messages.
  Save(row, 1);
  Save(row, 1);
  Save(row, 0);
  EXPECT_EQ(spy.count("StageDanceChanged"), 2);
  EXPECT_EQ(ThemePrefText(sys, "StageDance"), "Mix");
}

TEST_F(OperatorRowsTest, TheThemeSwitchesAtOnceInsideTheFamilyAndAsksFirstOutsideIt) {
  host.theme.add_theme("Tessaline Classic");
  host.theme.add_theme("Plain Old");
  host.theme.add_theme("Renamed");
  tests::TempFolder renamed;
  // The theme's folder is named Renamed, but its ThemeInfo.ini shows a family name, and that is
  // enough to switch without asking.
  host.files.mount("/Themes/Renamed", renamed.path());
  ASSERT_TRUE(host.files.write("/Themes/Renamed/ThemeInfo.ini",
                               "[ThemeInfo]\nDisplayName=Quorlavine Nova\n"));
  EXPECT_EQ(OperatorRows::HowToSwitch(sys.context<OperatorContext>(), "Quorlavine"),
            OperatorRows::ThemeSwitch::Nothing);
  EXPECT_EQ(OperatorRows::HowToSwitch(sys.context<OperatorContext>(), "Tessaline Classic"),
            OperatorRows::ThemeSwitch::Switch);
  EXPECT_EQ(OperatorRows::HowToSwitch(sys.context<OperatorContext>(), "Renamed"),
            OperatorRows::ThemeSwitch::Switch);
  EXPECT_EQ(OperatorRows::HowToSwitch(sys.context<OperatorContext>(), "Plain Old"),
            OperatorRows::ThemeSwitch::AskFirst);
  // A name with a parent step does not count as the family theme Renamed, so it asks first.
  EXPECT_EQ(OperatorRows::HowToSwitch(sys.context<OperatorContext>(), "../Renamed"),
            OperatorRows::ThemeSwitch::AskFirst);

  const OptionRowDefinition row = Row("OperatorMenuOptionRows.Theme()");
  EXPECT_EQ(MarkedText(row), "Quorlavine");
  Save(row);
  EXPECT_EQ(host.theme.theme_switches(), 0) << "the current theme: nothing happens";
  Save(row, IndexOf(row, "Tessaline Classic"));
  EXPECT_EQ(host.theme.current_theme(), "Tessaline Classic");
  EXPECT_EQ(sys.tl().extra.count("NextTheme"), 0u);
}

}  // namespace
}  // namespace qlv
