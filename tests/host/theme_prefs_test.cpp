/*
 * Checks how declared defaults, the ThemePrefs.ini file in the save folder and values set in
 * memory combine into the preferences a theme sees. Declaring reads the file and fills gaps with
 * the defaults, setting changes memory alone, and saving writes the whole file when there is
 * something new. Rows of choices work on the same values. A file must therefore be in place before
 * declare is called, and changes reach the disk only through save.
 */
#include "host/files/theme_prefs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "host/host.hpp"

namespace qlv::host {
namespace {
namespace fs = std::filesystem;

// Declarations used throughout: a key, its default, the names of its choices and the values behind
// them. The last two get no row, but their defaults are still kept and written, as Broken=1 and
// NoChoices=x.
ThemePrefDeclarations Declarations() {
  ThemePrefDeclarations d;
  d.push_back({"ShowClock", {true, {"Show", "Hide"}, {true, false}}});
  d.push_back({"Speed", {Value(2), {"1", "2", "3"}, {Value(1), Value(2), Value(3)}}});
  // With no values listed, the names are the values: choosing index 1 sets "Wild".
  d.push_back({"Mood", {Value("Calm"), {"Calm", "Wild"}, {}}});
  // Values of another type than the default: no row.
  d.push_back({"Broken", {Value(1), {"One"}, {Value("1")}}});
  d.push_back({"NoChoices", {Value("x"), {}, {}}});
  return d;
}

// Reads the real file past the host, in binary so that line ends are compared as they are. A
// missing file gives an empty string.
std::string ReadReal(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ThemePrefsTest : public ::testing::Test {
 protected:
  fs::path file() const { return fs::path(host_.save_dir()) / "ThemePrefs.ini"; }
  void write_real(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
  // host_ must stay above prefs_: members are built in the order they are declared, and the
  // reference binds to a part of the host.
  Host host_;
  HostThemePrefService& prefs_ = host_.theme_prefs;
};

TEST_F(ThemePrefsTest, DeclaringDefaultsAloneWritesNoFile) {
  prefs_.declare(Declarations());
  EXPECT_EQ(prefs_.get("Speed"), Value(2));
  EXPECT_EQ(prefs_.get("ShowClock"), Value(true));
  EXPECT_TRUE(prefs_.save());
  EXPECT_EQ(prefs_.write_count(), 0);
  EXPECT_FALSE(fs::exists(file()));
  // A missing file reads as no sections at all; nullopt is kept for a file that exists but cannot
  // be read.
  EXPECT_EQ(prefs_.read_file(), IniSections{});
  // Removing a key that no section has changes nothing either.
  prefs_.set("Undeclared", Value());
  EXPECT_TRUE(prefs_.save());
  EXPECT_EQ(prefs_.write_count(), 0);
}

TEST_F(ThemePrefsTest, SavingKeepsOtherSectionsAndLeavesNoTemporaryFile) {
  // Speed stands in two sections with different values, 9 and 3, so reading it shows which section
  // wins. Shared and Color are each in one section, neither of them the theme's own.
  write_real(
      "[OtherTheme]\nSpeed=9\nColor=red\n\n"
      "[_fallback]\nShared=7\n\n"
      "[Quorlavine]\nSpeed=3\n\n");
  prefs_.declare(Declarations());
  EXPECT_EQ(prefs_.get("Speed"), Value(3));      // the stored value wins over the default
  EXPECT_EQ(prefs_.get("Shared"), Value(7));     // from the fallback section
  EXPECT_EQ(prefs_.get("Color"), Value("red"));  // from any section that has it
  prefs_.set("Shared", Value(8));                // set where get reads it
  prefs_.set("Mood", Value());                   // nothing: removed, not written
  ASSERT_TRUE(prefs_.save());
  EXPECT_EQ(prefs_.write_count(), 1);
  EXPECT_TRUE(prefs_.save());  // nothing new since: no second write
  EXPECT_EQ(prefs_.write_count(), 1);
  // Sections and keys come out sorted, which puts Color before Speed and [_fallback] last. The
  // theme's section gains the defaults the file lacked, but not Mood, which was removed. Shared is
  // changed in place and not copied into the theme's section.
  EXPECT_EQ(ReadReal(file()),
            "[OtherTheme]\nColor=red\nSpeed=9\n\n"
            "[Quorlavine]\nBroken=1\nNoChoices=x\nShowClock=true\nSpeed=3\n\n"
            "[_fallback]\nShared=8\n\n");
  // A file left over from writing, under whatever name, would fail here.
  for (const auto& e : fs::directory_iterator(host_.save_dir()))
    EXPECT_EQ(e.path().filename(), "ThemePrefs.ini");
}

TEST_F(ThemePrefsTest, AnUnreadableFileIsReportedAndNeverOverwritten) {
  fs::create_directory(file());  // exists, but cannot be read as a file
  prefs_.declare(Declarations());
  EXPECT_TRUE(host_.log.contains(LogLevel::Error, "cannot be read"));
  EXPECT_TRUE(prefs_.file_unreadable());
  EXPECT_EQ(prefs_.get("Speed"), Value(2));  // works on in memory, from the defaults
  prefs_.set("Speed", Value(1));
  EXPECT_EQ(prefs_.get("Speed"), Value(1));
  // Writing now would replace contents that could not be read, so the save fails even though a
  // value has changed, and what is on disk stays.
  EXPECT_FALSE(prefs_.save());
  EXPECT_TRUE(host_.log.contains(LogLevel::Error, "not written over"));
  EXPECT_TRUE(fs::is_directory(file()));
  EXPECT_EQ(prefs_.read_file(), std::nullopt);
  EXPECT_EQ(prefs_.write_count(), 0);
}

TEST_F(ThemePrefsTest, HandEditedFilesAreUsedAndWrittenBackAsTheyWere) {
  struct Case {
    const char* name;
    const char* file;
    std::vector<std::pair<const char*, Value>> reads;  // what get() gives
    const char* written;                               // after setting Speed to 1 and saving
    std::vector<int> stray_lines;
  };
  // Code reads as 7 and Hex as 26, yet both are written back as 007 and 0x1A, so the text has to
  // be kept beside the parsed value. BigId is an odd number above 2^53, which a double cannot hold
  // exactly; a round trip through one would change it. In the last case the stray lines are the
  // second and the seventh; they are written after the keys of their own section, and the # line
  // is not counted as stray.
  const Case cases[] = {
      {"other sections keep their values as written",
       "[Other]\nBigId=12345678901234567\nCode=007\nHex=0x1A\nRatio=1.50\n\n"
       "[Quorlavine]\nSpeed=3\n",
       {{"Code", Value(7)}, {"Hex", Value(26)}},
       "[Other]\nBigId=12345678901234567\nCode=007\nHex=0x1A\nRatio=1.50\n\n"
       "[Quorlavine]\nBroken=1\nMood=Calm\nNoChoices=x\nShowClock=true\nSpeed=1\n\n",
       {}},
      {"blanks around keys and values are trimmed",
       "[Quorlavine]\n  Mood  =  Wild  \nShowClock = false\n\n",
       {{"Mood", Value("Wild")}, {"ShowClock", Value(false)}},
       "[Quorlavine]\nBroken=1\nMood=Wild\nNoChoices=x\nShowClock=false\nSpeed=1\n\n",
       {}},
      {"a stray line is reported, kept, and the rest is used",
       "[Other]\nnot a setting\nK=v\n[Quorlavine]\nMood=Wild\n# a comment\noops\n",
       {{"Mood", Value("Wild")}, {"K", Value("v")}},
       "[Other]\nK=v\nnot a setting\n\n"
       "[Quorlavine]\nBroken=1\nMood=Wild\nNoChoices=x\nShowClock=true\nSpeed=1\noops\n\n",
       {2, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host host;
    const fs::path real = fs::path(host.save_dir()) / "ThemePrefs.ini";
    std::ofstream(real, std::ios::binary) << c.file;
    host.theme_prefs.declare(Declarations());
    for (const auto& [key, value] : c.reads) EXPECT_EQ(host.theme_prefs.get(key), value) << key;
    EXPECT_FALSE(host.theme_prefs.file_unreadable());
    for (int line : c.stray_lines)
      EXPECT_TRUE(host.log.contains(LogLevel::Warn, "ThemePrefs.ini line " + std::to_string(line)))
          << line;
    // The count is exact, so a warning about anything but the stray lines fails too.
    EXPECT_EQ(host.log.count(LogLevel::Warn), static_cast<int>(c.stray_lines.size()));
    host.theme_prefs.set("Speed", Value(1));
    ASSERT_TRUE(host.theme_prefs.save());
    EXPECT_EQ(ReadReal(real), c.written);
    // Read again and saved again, the file stays as it is.
    HostOptions same_folder;
    same_folder.save_dir = host.save_dir();
    Host again(same_folder);
    again.theme_prefs.declare(Declarations());
    again.theme_prefs.set("Speed", Value(1));
    ASSERT_TRUE(again.theme_prefs.save());
    // The second pass starts from the sorted form, with stray lines already behind the keys, and
    // shows that this form no longer shifts or grows.
    EXPECT_EQ(ReadReal(real), c.written);
  }
}

TEST_F(ThemePrefsTest, AFailedSaveIsAnErrorNamingTheFileAndReportedToTheCaller) {
  struct Case {
    const char* name;
    bool needs_permissions;  // root writes into read-only folders anyway
    void (*spoil)(const fs::path& save_dir);
  };
  // The two cases fail at different points. In the read-only folder the file is simply missing, so
  // declaring works and the write fails; with a folder in the file's place the read already fails.
  const Case cases[] = {
      {"a read-only save folder", true,
       [](const fs::path& dir) {
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
       }},
      {"a folder in place of the file", false,
       [](const fs::path& dir) { fs::create_directory(dir / "ThemePrefs.ini"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Skips this one case and not the whole test, so the other still runs for root.
    if (c.needs_permissions && geteuid() == 0) continue;
    Host host;
    const fs::path dir = host.save_dir();
    c.spoil(dir);
    host.theme_prefs.declare(Declarations());
    host.theme_prefs.set("Speed", Value(3));
    EXPECT_FALSE(host.theme_prefs.save());
    // The error gives the virtual path, not the real folder on disk.
    EXPECT_TRUE(host.log.contains(LogLevel::Error, "/Save/ThemePrefs.ini"));
    EXPECT_EQ(host.theme_prefs.write_count(), 0);
    EXPECT_EQ(host.theme_prefs.get("Speed"), Value(3));  // still set, and still pending
    EXPECT_TRUE(host.theme_prefs.dirty());
    fs::permissions(dir, fs::perms::owner_all);  // so that the host can remove its folder
  }
}

TEST(ThemePrefNames, NamesTheFileCannotHoldAreRefused) {
  // Each of these would not come back from the file as the same key. Blanks at the ends are
  // trimmed on reading, "a=b" would be split at the equals sign, and a line break would make two
  // lines of one.
  const char* const bad[] = {"",          " ",     "\t",       " Lead", "Trail ",     "a=b",
                             "[Section]", "Open[", "#Comment", "Not#e", "Two\nLines", "Carriage\r"};
  for (const char* name : bad) {
    SCOPED_TRACE(name);
    Host host;
    ThemePrefDeclarations decls = Declarations();
    decls.push_back({name, {Value(1), {}, {}}});
    EXPECT_FALSE(host.theme_prefs.declare(decls));  // the others are declared all the same
    EXPECT_EQ(host.theme_prefs.get("Speed"), Value(2));
    EXPECT_TRUE(host.log.contains(LogLevel::Error, "refused"));
    // Cleared so that the next "refused" can only come from set and not from declare.
    host.log.clear();
    EXPECT_FALSE(host.theme_prefs.set(name, Value(5)));
    EXPECT_TRUE(host.log.contains(LogLevel::Error, "refused"));
    // Nothing of it reaches the file, which reads back whole and can be saved again.
    ASSERT_TRUE(host.theme_prefs.set("Speed", Value(3)));
    ASSERT_TRUE(host.theme_prefs.save());
    std::vector<IniProblem> problems;
    ParseIni(ReadReal(fs::path(host.save_dir()) / "ThemePrefs.ini"), &problems);
    EXPECT_TRUE(problems.empty());
    host.theme_prefs.declare(Declarations());
    EXPECT_FALSE(host.theme_prefs.file_unreadable());
    ASSERT_TRUE(host.theme_prefs.set("Speed", Value(1)));
    EXPECT_TRUE(host.theme_prefs.save());
    // Two changes of Speed, to 3 and then to 1, make two writes; the declaration between them adds
    // none.
    EXPECT_EQ(host.theme_prefs.write_count(), 2);
  }
  // Blanks inside a name, dots and a closing bracket are accepted, though "Open[" above is not.
  for (const char* name : {"Speed", "Two words", "a.b", "x]"}) {
    Host host;
    EXPECT_TRUE(host.theme_prefs.set(name, Value(1))) << name;
  }
}

TEST_F(ThemePrefsTest, RowsOpenOnTheCurrentChoiceAndChoosingSetsAndBroadcasts) {
  write_real("[Quorlavine]\nShowClock=false\nMood=Unknown\n");
  prefs_.declare(Declarations());
  // Rows keep the order of declaration, and Broken and NoChoices are left out.
  EXPECT_EQ(prefs_.row_keys(), (std::vector<std::string>{"ShowClock", "Speed", "Mood"}));
  EXPECT_EQ(prefs_.row_choices("ShowClock"), (std::vector<std::string>{"Show", "Hide"}));
  EXPECT_EQ(prefs_.row_selection("ShowClock"), 1);  // the stored value
  EXPECT_EQ(prefs_.row_selection("Speed"), 1);      // the default's choice
  EXPECT_EQ(prefs_.row_selection("Mood"), 0);       // neither matches: the default "Calm"
  // Choices count from zero, so 2 is the third, whose value is 3.
  prefs_.choose("Speed", 2);
  EXPECT_EQ(prefs_.get("Speed"), Value(3));
  EXPECT_EQ(prefs_.row_selection("Speed"), 2);
  // Checked before Mood is chosen, so that it counts the choice of Speed alone.
  ASSERT_EQ(host_.messages.count("ThemePrefChanged"), 1);
  EXPECT_EQ(host_.messages.history().back().second.get("Name"), Value("Speed"));
  prefs_.choose("Mood", 1);
  EXPECT_EQ(prefs_.get("Mood"), Value("Wild"));
  ASSERT_TRUE(prefs_.save());
  auto file = prefs_.read_file();
  // Stops the test before the optional is dereferenced below.
  ASSERT_TRUE(file);
  EXPECT_EQ(file->at("Quorlavine").at("Speed"), Value(3));
  EXPECT_EQ(file->at("Quorlavine").at("ShowClock"), Value(false));
}

TEST_F(ThemePrefsTest, AKeyNoSectionHasIsNilWithAWarning) {
  prefs_.declare(Declarations());
  // The key is neither stored nor declared, so there is no default to give; the warning carries
  // its name.
  EXPECT_TRUE(prefs_.get("Missing").is_nil());
  EXPECT_TRUE(host_.log.contains(LogLevel::Warn, "Missing"));
}

}  // namespace
}  // namespace qlv::host
