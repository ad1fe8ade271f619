/*
 * Tests the theme's own preferences, from their declaration to the ThemePrefs.ini file they are
 * kept in. Get builds the declarations anew from the language strings and the date; Init declares
 * them, reads the file, puts invalid values back to their defaults and writes the file only if
 * something had to change. Set values stay in memory until a save, which a reload and a visit to
 * the operator menu both make. Typed reads fall back to the declared default when the stored value
 * has the wrong type. Many cases build a host of their own, so that files and write counts do not
 * carry over.
 */
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

namespace fs = std::filesystem;

// The section of ThemePrefs.ini that belongs to this theme; other sections in the file are other
// themes' and must be left as they are.
constexpr const char* kSection = "Quorlavine";

// Nothing is loaded here: some tests need to place a file or set the date first, and several call
// Init alone to leave out what a full load adds.
struct ThemePrefsTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};

  fs::path file_path() const { return fs::path(host.save_dir()) / "ThemePrefs.ini"; }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next step reads it. An existing file is replaced.
  void write_file(const std::string& text) const { std::ofstream(file_path()) << text; }
  std::string read_file() const {
    std::ifstream in(file_path());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Also fails the test if the file has lines the parser cannot place, so it suits only files that
  // should come out well formed.
  IniSections saved() const {
    std::vector<host::IniProblem> problems;
    IniSections parsed = host::ParseIni(read_file(), &problems);
    EXPECT_TRUE(problems.empty());
    return parsed;
  }
  // The result points into the given table and is valid only as long as that table lives. A key
  // that is not declared gives null.
  const ThemePrefDeclaration* find(const ThemePrefDeclarations& decls, const std::string& key) {
    for (const auto& [k, d] : decls)
      if (k == key) return &d;
    return nullptr;
  }
};

TEST_F(ThemePrefsTest, DeclaresEveryKeyInOrderWithItsDefault) {
  // A day before the event style is offered, so that VisualStyle has its nine regular choices
  // whatever the real date is.
  host.calendar.set(Date{2026, 1, 1});
  ThemePrefDeclarations decls = TL_CustomPrefs::Get(sys);
  ASSERT_EQ(decls.size(), 46u);
  EXPECT_EQ(decls.front().first, "AllowFailingOutOfSet");
  EXPECT_EQ(decls[9].first, "VisualStyle");
  EXPECT_EQ(decls.back().first, "EnforceNoCmod");

  struct Case {
    const char* key;
    Value def;
    std::size_t choices;
  };
  const Case cases[] = {
      {"AllowFailingOutOfSet", true, 2},
      {"NumberOfContinuesAllowed", 0, 10},
      {"HideStockNoteSkins", false, 2},
      {"PreferredStyle", "none", 5},
      {"VisualStyle", "Rarovovaz", 9},
      {"TessalineColor", 3, 12},
      {"EditModeLastSeenSong", "", 0},
      {"StageDance", "Mix", 0},
      {"ScreenSelectMusicMenuTimer", 300, 27},
      {"ScreenPlayerOptionsMenuTimer", 90, 29},
      {"ScreenEvaluationMenuTimer", 60, 30},
      {"CasualMaxMeter", 10, 11},
      {"nice", 0, 3},
      {"ScoringSystem", "EX", 2},
      {"EnforceNoCmod", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const ThemePrefDeclaration* d = find(decls, c.key);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Default, c.def);
    EXPECT_EQ(d->Choices.size(), c.choices);
    // A declaration may have no separate values; where it has them, they pair with the choices by
    // position and the lengths must agree.
    if (!d->Values.empty()) {
      EXPECT_EQ(d->Values.size(), d->Choices.size());
    }
  }
  // Keys are declared once each.
  std::vector<std::string> keys;
  for (const auto& [k, d] : decls) keys.push_back(k);
  // Sorting puts equal keys side by side, so finding no equal neighbours means that no key is
  // declared twice.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

TEST_F(ThemePrefsTest, ChoiceTextsFollowTheLanguageStrings) {
  host.theme.set_string("ThemePrefs", "Yes", "Sure");
  host.theme.set_string("ThemePrefs", "No", "Nope");
  host.theme.set_string("ThemePrefs", "Hide", "Conceal");
  host.theme.set_string("ScreenSelectStyle", "Versus", "Two sides");
  ThemePrefDeclarations decls = TL_CustomPrefs::Get(sys);

  const ThemePrefDeclaration* yes_no = find(decls, "AllowDanceSolo");
  EXPECT_EQ(yes_no->Choices, (std::vector<std::string>{"Sure", "Nope"}));
  // Only the shown words follow the language. The stored values stay true and false, so a saved
  // file keeps its meaning when the language changes.
  EXPECT_EQ(yes_no->Values, (std::vector<Value>{true, false}));

  const ThemePrefDeclaration* notes = find(decls, "HideStockNoteSkins");
  // Here the second choice, the hiding one, stands for true: the order is the reverse of the yes
  // and no rows.
  EXPECT_EQ(notes->Choices[1], "Conceal");
  EXPECT_EQ(notes->Values, (std::vector<Value>{false, true}));

  const ThemePrefDeclaration* style = find(decls, "PreferredStyle");
  EXPECT_EQ(style->Choices[3], "Two sides");
  EXPECT_EQ(style->Values[3], Value("versus"));

  // A new table on every call: a change of language shows at the next call.
  host.theme.set_string("ThemePrefs", "Yes", "Oui");
  // The temporary table lives until the end of this statement, which is long enough for the
  // pointer into it.
  EXPECT_EQ(find(TL_CustomPrefs::Get(sys), "AllowDanceSolo")->Choices[0], "Oui");
}

TEST_F(ThemePrefsTest, NumberChoicesShowPlainNumbersOrMinutes) {
  ThemePrefDeclarations decls = TL_CustomPrefs::Get(sys);
  const ThemePrefDeclaration* continues = find(decls, "NumberOfContinuesAllowed");
  EXPECT_EQ(continues->Choices.front(), "0");
  EXPECT_EQ(continues->Choices.back(), "9");
  EXPECT_EQ(continues->Values.back(), Value(9));

  const ThemePrefDeclaration* timer = find(decls, "ScreenEvaluationMenuTimer");
  EXPECT_EQ(timer->Choices.front(), "0:15");
  // The choices go up in steps of 15 seconds: position 3 is 15 + 3 * 15 = 60 seconds, shown as
  // 1:00, and the last, 450 seconds, is shown as 7:30.
  EXPECT_EQ(timer->Choices[3], "1:00");
  EXPECT_EQ(timer->Choices.back(), "7:30");
  EXPECT_EQ(timer->Values.front(), Value(15));
  EXPECT_EQ(timer->Values.back(), Value(450));

  const ThemePrefDeclaration* nice = find(decls, "nice");
  EXPECT_EQ(nice->Values, (std::vector<Value>{0, 1, 2}));
}

TEST_F(ThemePrefsTest, EventStyleIsOfferedFromItsDay) {
  struct Case {
    Date date;
    bool offered;
  };
  // The first day itself counts, and so do all the later ones, across the turn of the year.
  const Case cases[] = {
      {{2026, 6, 28}, false}, {{2026, 6, 29}, true}, {{2027, 1, 1}, true}, {{2025, 12, 31}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.as_number());
    host.calendar.set(c.date);
    ThemePrefDeclarations decls = TL_CustomPrefs::Get(sys);
    const ThemePrefDeclaration* d = find(decls, "VisualStyle");
    // Stops the test before the positions below are read from a list that is too short. The event
    // style is added at the end, so the default style stays at position 8 either way.
    ASSERT_EQ(d->Values.size(), c.offered ? 10u : 9u);
    EXPECT_EQ(d->Values[8], Value("Rarovovaz"));
    EXPECT_EQ(d->Choices[8], "\U0001F300");
    if (c.offered) {
      EXPECT_EQ(d->Choices[9], "\U0001F58C");
      EXPECT_EQ(d->Values[9], Value("ZUDI10"));
    }
  }
}

TEST_F(ThemePrefsTest, ValidationKeepsValidValuesAndDropsUnknownKeys) {
  // Placed first in the file so that its text can be compared as the leading part of the result.
  // It uses a key of this theme with a value that would be invalid here, and a key unknown here.
  const std::string other =
      "[OtherTheme]\n"
      "AllowFailingOutOfSet=maybe\n"
      "Foo=1\n"
      "\n";
  // Foo is the one thing to correct in this section, and dropping it is what causes the write.
  write_file(other +
             "[Quorlavine]\nAllowFailingOutOfSet=false\nNumberOfContinuesAllowed=3\n"
             "Foo=1\n");
  TL_CustomPrefs::Init(sys);

  // Written back at once.
  EXPECT_EQ(host.theme_prefs.write_count(), 1);
  IniSections file = saved();
  const IniSection& own = file.at(kSection);
  // Valid values that differ from their defaults (true and 0) stay as stored.
  EXPECT_EQ(own.at("AllowFailingOutOfSet"), Value(false));
  EXPECT_EQ(own.at("NumberOfContinuesAllowed"), Value(3));
  EXPECT_EQ(own.count("Foo"), 0u);
  // Every declared key is in the file, the missing ones at their defaults.
  EXPECT_EQ(own.size(), 46u);
  EXPECT_EQ(own.at("ScreenSelectMusicMenuTimer"), Value(300));
  // The other theme's section passes through untouched, even where it would not validate here.
  EXPECT_EQ(read_file().substr(0, other.size()), other);

  EXPECT_FALSE(ThemePrefBool(sys, "AllowFailingOutOfSet"));
  EXPECT_EQ(ThemePrefNumber(sys, "NumberOfContinuesAllowed"), 3);
}

TEST_F(ThemePrefsTest, StoredValuesOfTheWrongTypeOrOutsideTheChoicesGoBack) {
  struct Case {
    const char* key;
    const char* stored;
    Value expected;
  };
  // The stored text is first read as a value, which must then have the default's type and, where
  // there are choices, be one of them. So "0" is a number and no boolean, "123" is no text, and 61
  // falls between two timer steps. Texts match with their case, and against the values, not the
  // shown words: the cat emoji is refused where "Cats" is kept. The lists differ by key: 15
  // seconds is fine for the evaluation timer but not for the player options.
  const Case cases[] = {
      {"NumberOfContinuesAllowed", "3", 3},
      {"NumberOfContinuesAllowed", "12", 0},
      {"NumberOfContinuesAllowed", "two", 0},
      {"ScreenSelectMusicMenuTimer", "61", 300},
      {"ScreenSelectMusicMenuTimer", "75", 75},
      {"ScreenEvaluationMenuTimer", "15", 15},
      {"ScreenPlayerOptionsMenuTimer", "15", 90},
      {"AllowFailingOutOfSet", "false", false},
      {"AllowFailingOutOfSet", "0", true},
      {"AllowFailingOutOfSet", "no", true},
      {"HideStockNoteSkins", "true", true},
      {"HideStockNoteSkins", "Hide", false},
      {"StageCharacter", "123", ""},
      {"StageCharacter", "Someone", "Someone"},
      {"EditModeLastSeenSong", "", ""},
      {"EditModeLastSeenSong", "Group/Song", "Group/Song"},
      {"StageDance", "true", "Mix"},
      {"PreferredStyle", "versus", "versus"},
      {"PreferredStyle", "Versus", "none"},
      {"MusicWheelStyle", "IIDX", "IIDX"},
      {"MusicWheelStyle", "Other", "ITG"},
      {"StepStats", "Hide", "Hide"},
      {"StepStats", "hide", "Show"},
      {"TessalineColor", "12", 12},
      {"TessalineColor", "13", 3},
      {"TessalineColor", "7.5", 3},
      {"nice", "2", 2},
      {"nice", "3", 0},
      {"VisualStyle", "Cats", "Cats"},
      {"VisualStyle", "\U0001F63A", "Rarovovaz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
    // A new host for each row gives it an empty save folder and a write count that starts at zero.
    host::Host h;
    System s{h.services()};
    std::ofstream(fs::path(h.save_dir()) / "ThemePrefs.ini") << "[Quorlavine]\n"
                                                             << c.key << "=" << c.stored << "\n";
    TL_CustomPrefs::Init(s);
    EXPECT_EQ(GetThemePref(s, c.key), c.expected);
    // Reads the stored text the way the file reader does: "3" gives 3 and is kept, "12" gives 12
    // where 0 is expected and so was changed. The other keys are absent from this file, and that
    // alone causes no write.
    const bool kept = host::IniValue(c.stored) == c.expected;
    // The file is written back only when validation changed something.
    EXPECT_EQ(h.theme_prefs.write_count(), kept ? 0 : 1);
  }
}

TEST_F(ThemePrefsTest, EventStyleSurvivesValidationOnlyFromItsDay) {
  struct Case {
    Date date;
    const char* expected;
  };
  const Case cases[] = {
      {{2026, 6, 28}, "Rarovovaz"}, {{2026, 6, 29}, "ZUDI10"}, {{2026, 7, 1}, "ZUDI10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.as_number());
    host::Host h;
    System s{h.services()};
    // The date must be set before Init, because the declarations it validates against are built
    // for that day. One day too early, the saved event style is not among the choices and goes
    // back to the default.
    h.calendar.set(c.date);
    std::ofstream(fs::path(h.save_dir()) / "ThemePrefs.ini")
        << "[Quorlavine]\nVisualStyle=ZUDI10\n";
    TL_CustomPrefs::Init(s);
    EXPECT_EQ(GetThemePref(s, "VisualStyle"), Value(c.expected));
  }
}

TEST_F(ThemePrefsTest, TheOperatorMenuSavesThenDeclaresAndValidatesAgain) {
  sys.load();
  SetThemePref(sys, "CasualMaxMeter", 12);  // pending, not yet saved
  host.theme.set_string("ThemePrefs", "Yes", "Ja");
  // Entering this screen does the work. The pending 12 has to be saved before the file is read
  // again, or the old value in the file would replace it.
  host.screens.set_new_screen("ScreenOptionsService");
  // Saved before the file was read again, and the rows speak the new words.
  EXPECT_EQ(ThemePrefNumber(sys, "CasualMaxMeter"), 12);
  EXPECT_EQ(saved().at(kSection).at("CasualMaxMeter"), Value(12));
  EXPECT_EQ(host.theme_prefs.row_choices("AllowFailingOutOfSet").front(), "Ja");

  // A value that does not validate, put in the file meanwhile, is dropped at the next visit.
  std::string text = read_file();
  // 17 is the length of "CasualMaxMeter=12".
  text.replace(text.find("CasualMaxMeter=12"), 17, "CasualMaxMeter=99");
  // 13 is the length of the header with its line break, so the unknown key lands directly under
  // it, inside this theme's section.
  text.insert(text.find("[Quorlavine]\n") + 13, "Foo=1\n");
  write_file(text);
  // Leaves the operator menu first, so that the next line is a new visit that reads the edited
  // file.
  host.screens.set_new_screen("ScreenInit");
  host.screens.set_new_screen("ScreenOptionsService");
  EXPECT_EQ(saved().at(kSection).count("Foo"), 0u);
  // The invalid 99 goes to the declared default of 10, not back to the 12 set earlier.
  EXPECT_EQ(ThemePrefNumber(sys, "CasualMaxMeter"), 10);
}

TEST_F(ThemePrefsTest, AValueSetButNotSavedSurvivesAReload) {
  struct Case {
    const char* name;
    bool writable;  // whether the reload's own save can write the file
  };
  const Case cases[] = {{"the reload saves it", true}, {"the save fails", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::Host h;
    System s{h.services()};
    s.load();
    // Changes the value in memory only; the file written by the load still holds the default of 0.
    SetThemePref(s, "NumberOfContinuesAllowed", 4);
    const fs::path real = fs::path(h.save_dir()) / "ThemePrefs.ini";
    if (!c.writable) {
      fs::remove(real);
      fs::create_directory(real);  // a folder in place of the file: nothing can be written
    }
    s.reload();
    // Checked for both cases: when the save fails, the pending value must not be replaced by the
    // default.
    EXPECT_EQ(GetThemePref(s, "NumberOfContinuesAllowed"), Value(4));
    if (c.writable) {
      std::ifstream in(real);
      std::stringstream text;
      text << in.rdbuf();
      const IniSections file = host::ParseIni(text.str());
      EXPECT_EQ(file.at(kSection).at("NumberOfContinuesAllowed"), Value(4));
    } else {
      // The failed save shows up as an error in the log, and the reload itself still goes through.
      EXPECT_TRUE(h.log.contains(host::LogLevel::Error, "/Save/ThemePrefs.ini"));
    }
  }
}

TEST_F(ThemePrefsTest, TheSystemAnswersComputedConfigurationValues) {
  sys.load();
  struct Case {
    const char* style;
    bool auto_set;
  };
  // The metric is worked out from the preference at each read, so it follows the change at once
  // without a reload. It is true for "auto" alone.
  for (const Case& c : {Case{"auto", true}, Case{"none", false}, Case{"single", false}}) {
    SCOPED_TRACE(c.style);
    SetThemePref(sys, "PreferredStyle", c.style);
    // Read once through the host's theme and once through the typed read, since both ways have to
    // reach the computed value.
    EXPECT_EQ(host.theme.metric("Common", "AutoSetStyle"), Value(c.auto_set));
    EXPECT_EQ(MetricBool(sys, "Common", "AutoSetStyle"), c.auto_set);
  }
  struct Expression {
    const char* text;
    std::optional<Value> answer;
  };
  SetThemePref(sys, "CasualMaxMeter", 12);
  // Only a comparison gets an answer. An unknown key compares as false, while a text that is no
  // comparison gives no answer at all, which is different from false.
  const Expression expressions[] = {
      {"ThemePref.CasualMaxMeter == 12", Value(true)},
      {"ThemePref.CasualMaxMeter == 10", Value(false)},
      {"ThemePref.NoSuchKey == x", Value(false)},
      {"ThemePref.CasualMaxMeter", std::nullopt},  // no comparison
      {"Branch.AfterInit", std::nullopt},          // a step is never run for a value
      {"ScreenInit", std::nullopt},
  };
  for (const Expression& e : expressions) EXPECT_EQ(sys.resolve_value(e.text), e.answer) << e.text;
}

TEST_F(ThemePrefsTest, WithoutAFileInitWritesNothing) {
  // Init alone, without the load: with no file there is nothing to validate, so the defaults serve
  // from memory and no file appears.
  TL_CustomPrefs::Init(sys);
  EXPECT_FALSE(fs::exists(file_path()));
  EXPECT_EQ(host.files.write_count(), 0);
  // Every key reads its default.
  EXPECT_EQ(ThemePrefNumber(sys, "TessalineColor"), 3);
  EXPECT_EQ(ThemePrefText(sys, "StageDance"), "Mix");
}

TEST_F(ThemePrefsTest, FirstRunWritesEveryKeyAtItsDefault) {
  // Unlike Init alone, the full load leaves a file behind on a first run.
  sys.load();
  ASSERT_TRUE(fs::exists(file_path()));
  IniSections file = saved();
  const IniSection& own = file.at(kSection);
  ThemePrefDeclarations decls = TL_CustomPrefs::Get(sys);
  ASSERT_EQ(own.size(), decls.size());
  for (const auto& [key, d] : decls) {
    SCOPED_TRACE(key);
    // The first run switches this one key to true, so it is the only one expected to differ from
    // its declared default.
    EXPECT_EQ(own.at(key), key == "TouchMenuButtonsChosen" ? Value(true) : d.Default);
  }
}

TEST_F(ThemePrefsTest, AFileWithoutThisThemesSectionIsNotWritten) {
  const std::string text = "[OtherTheme]\nFoo=1\n\n";
  write_file(text);
  // Without a section of its own there is nothing to correct, so the other theme's file stays byte
  // for byte as it was.
  TL_CustomPrefs::Init(sys);
  EXPECT_EQ(host.theme_prefs.write_count(), 0);
  EXPECT_EQ(read_file(), text);
  EXPECT_TRUE(ThemePrefBool(sys, "AllowFailingOutOfSet"));
}

TEST_F(ThemePrefsTest, AnUnreadableFileIsNeitherValidatedNorOverwritten) {
  fs::create_directory(file_path());       // there, but no file to read
  EXPECT_TRUE(TL_CustomPrefs::Init(sys));  // nothing needed writing
  EXPECT_TRUE(host.log.contains(host::LogLevel::Warn, "could not be read"));
  sys.load();  // the first run's switch wants a save, which is refused
  EXPECT_TRUE(host.log.contains(host::LogLevel::Error, "not written over"));
  // The refused save must leave what is at the path in place and not put a new file there.
  EXPECT_TRUE(fs::is_directory(file_path()));
  // With nothing readable, the declared default answers.
  EXPECT_EQ(ThemePrefNumber(sys, "NumberOfContinuesAllowed"), 0);
}

TEST_F(ThemePrefsTest, HandEditedFilesAreValidatedWithoutLosingAnything) {
  struct Case {
    const char* name;
    const char* file;
    const char* key;
    Value expected;
    bool rewritten;                   // validation changed something
    std::vector<std::string> kept;    // lines the file still holds afterwards
    std::vector<std::string> warned;  // in the host log
  };
  // The first file is valid, so it is not rewritten and keeps its blanks. In the second, dropping
  // Foo forces a rewrite, yet the other theme's values keep their exact spelling: 007 does not
  // become 7. In the third, 12 lies outside the choices and is written back as 0, while the stray
  // line stays in the file.
  const Case cases[] = {
      {"blanks around the equals sign",
       "[Quorlavine]\nNumberOfContinuesAllowed = 3\n",
       "NumberOfContinuesAllowed",
       3,
       false,
       {"NumberOfContinuesAllowed = 3"},
       {}},
      {"another theme's values pass through as written",
       "[OtherTheme]\nBigId=12345678901234567\nCount=007\nMask=0x1A\n\n"
       "[Quorlavine]\nNumberOfContinuesAllowed=3\nFoo=1\n",
       "NumberOfContinuesAllowed",
       3,
       true,
       {"[OtherTheme]\nBigId=12345678901234567\nCount=007\nMask=0x1A\n\n",
        "NumberOfContinuesAllowed=3\n"},
       {}},
      {"a stray line is reported and kept, and the rest is used",
       "[Quorlavine]\nAllowFailingOutOfSet=false\nthis line is no setting\n"
       "NumberOfContinuesAllowed=12\n",
       "AllowFailingOutOfSet",
       false,
       true,
       {"this line is no setting\n", "NumberOfContinuesAllowed=0\n",
        "AllowFailingOutOfSet=false\n"},
       {"ThemePrefs.ini line 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::Host h;
    System s{h.services()};
    const fs::path real = fs::path(h.save_dir()) / "ThemePrefs.ini";
    std::ofstream(real) << c.file;
    // True here covers both outcomes: nothing needed writing, or the write succeeded.
    EXPECT_TRUE(TL_CustomPrefs::Init(s));
    EXPECT_EQ(GetThemePref(s, c.key), c.expected);
    EXPECT_EQ(h.theme_prefs.write_count(), c.rewritten ? 1 : 0);
    std::ifstream in(real);
    std::stringstream text;
    text << in.rdbuf();
    // Looks for pieces of the raw text, because parsing the file again would hide changes in
    // spelling and blanks.
    for (const std::string& line : c.kept)
      EXPECT_NE(text.str().find(line), std::string::npos) << line;
    for (const std::string& w : c.warned) EXPECT_TRUE(h.log.contains(host::LogLevel::Warn, w)) << w;
    // Later saves go on working.
    SetThemePref(s, "CasualMaxMeter", 12);
    // A stray line kept in the file does not count as unreadable, so saving is not refused as it
    // is for a folder in the file's place.
    EXPECT_TRUE(SaveThemePrefs(s));
  }
}

TEST_F(ThemePrefsTest, OperatorRowsForEveryKeyWithChoices) {
  TL_CustomPrefs::Init(sys);
  std::vector<std::string> rows = host.theme_prefs.row_keys();
  // Of the 46 keys, only those with a list of choices can be shown as a row; free texts such as
  // StageCharacter have none.
  EXPECT_EQ(rows.size(), 40u);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "StageCharacter"), 0);
  EXPECT_EQ(host.theme_prefs.row_choices("TessalineColor").back(), "12");
  // The selection is a position counted from zero: the default colour 3 is the third choice, at
  // position 2.
  EXPECT_EQ(host.theme_prefs.row_selection("TessalineColor"), 2);
}

TEST_F(ThemePrefsTest, TypedReadsFallBackToTheDeclaredDefault) {
  TL_CustomPrefs::Init(sys);
  // Setting does not check the type, so all three wrong values are stored as given; it is the
  // typed reads that turn to the default.
  SetThemePref(sys, "AllowFailingOutOfSet", "yes");
  SetThemePref(sys, "ScreenSelectMusicMenuTimer", "long");
  SetThemePref(sys, "StageDance", 5);
  EXPECT_TRUE(ThemePrefBool(sys, "AllowFailingOutOfSet"));
  EXPECT_EQ(ThemePrefNumber(sys, "ScreenSelectMusicMenuTimer"), 300);
  EXPECT_EQ(ThemePrefText(sys, "StageDance"), "Mix");
  // The raw read gives what was stored.
  EXPECT_EQ(GetThemePref(sys, "StageDance"), Value(5));

  SetThemePref(sys, "ScreenSelectMusicMenuTimer", 120);
  EXPECT_EQ(ThemePrefNumber(sys, "ScreenSelectMusicMenuTimer"), 120);
  // An empty value also reads as the declared default, not as an empty text.
  SetThemePref(sys, "StageDance", Value());
  EXPECT_EQ(ThemePrefText(sys, "StageDance"), "Mix");

  // A key that was never declared has no default to fall back on, so each typed read gives the
  // plain zero of its type.
  EXPECT_FALSE(ThemePrefBool(sys, "NoSuchKey"));
  EXPECT_EQ(ThemePrefNumber(sys, "NoSuchKey"), 0);
  EXPECT_EQ(ThemePrefText(sys, "NoSuchKey"), "");
}

TEST_F(ThemePrefsTest, WithoutAServiceEveryKeyReadsItsDefault) {
  // The file holds a valid value and an unknown key, either of which would leave a trace if the
  // file were read or validated.
  write_file("[Quorlavine]\nNumberOfContinuesAllowed=3\nFoo=1\n");
  const std::string before = read_file();
  // A copy, so clearing the pointer affects only the bare System; the host keeps its own service,
  // which the end of the test examines.
  Services services = host.services();
  services.theme_prefs = nullptr;
  System bare{services};
  bare.load();

  // The default 0, not the 3 in the file.
  EXPECT_EQ(GetThemePref(bare, "NumberOfContinuesAllowed"), Value(0));
  EXPECT_EQ(GetThemePref(bare, "VisualStyle"), Value("Rarovovaz"));
  // The raw read of an undeclared key gives no value, where a typed read would give a zero.
  EXPECT_TRUE(GetThemePref(bare, "Foo").is_nil());
  // There is nowhere to keep the value, so setting it has no effect and the save after it reports
  // failure.
  SetThemePref(bare, "NumberOfContinuesAllowed", 5);
  EXPECT_EQ(ThemePrefNumber(bare, "NumberOfContinuesAllowed"), 0);
  EXPECT_FALSE(SaveThemePrefs(bare));
  // The load's own reset reads preferences as well, and it too must get the defaults for the
  // colour and the menu timers.
  EXPECT_EQ(bare.global().ActiveColorIndex(), 3);
  EXPECT_EQ(bare.global().MenuTimer.at("ScreenPlayerOptions"), 90);
  // Nothing was declared, validated or saved.
  EXPECT_TRUE(host.theme_prefs.row_keys().empty());
  EXPECT_EQ(read_file(), before);
}

}  // namespace
}  // namespace qlv
