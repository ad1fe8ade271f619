/*
 * Compares small INI texts byte for byte with what the reader and writer make of them. ParseIni
 * gives typed values, ParseRawIni gives them as text, and ReadIniDocument also holds the lines
 * that fit nowhere, so that WriteIni can put them back. SetIniEntry edits the text itself and
 * leaves the order of keys alone, where WriteIni sorts typed sections and their keys.
 */
#include "host/files/ini.hpp"

#include <gtest/gtest.h>

namespace qlv::host {
namespace {

// The whole text must read as a number or a boolean to become one, so "5x" and " 5" stay text, as
// do "nan" and "True". Nothing is trimmed at this step.
TEST(Ini, TypesValuesAsTheyAreRead) {
  struct Case {
    const char* text;
    Value expected;
  };
  const Case cases[] = {
      {"5", 5},       {"-2.5", -2.5},   {"1e3", 1000},    {"0.0225", 0.0225},
      {"true", true}, {"false", false}, {"True", "True"}, {"", ""},
      {"nan", "nan"}, {"inf", "inf"},   {" 5", " 5"},     {"5 ", "5 "},
      {"5x", "5x"},   {"C300", "C300"}, {"1.5x", "1.5x"}, {"a=b", "a=b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IniValue(c.text), c.expected);
  }
}

TEST(Ini, ReadsSectionsKeysAndCommentsWithAnyLineEnds) {
  std::vector<IniProblem> problems;
  // The second [Quorlavine] heading goes on with the first section, so its Speed replaces 1.5
  // while Name and Count stay. The last line has no end and must still be read.
  const IniSections ini = ParseIni(
      "\xEF\xBB\xBF"
      "Orphan=1\r\n"
      "  # a comment\r\n"
      "[Quorlavine]\r\n"
      "Speed=1.5\r\n"
      " Name = two words \r\n"
      "\tCount\t=\t3\r\n"
      "Empty=\r\n"
      "\r\n"
      "[_fallback]\n"
      "On=true\n"
      "[Quorlavine]\n"
      "Speed=2",
      &problems);
  EXPECT_EQ(ini.size(), 2u);
  const IniSection& q = ini.at("Quorlavine");
  EXPECT_EQ(q.at("Speed"), Value(2));  // the last value of a repeated key
  EXPECT_EQ(q.at("Name"), Value("two words"));
  EXPECT_EQ(q.at("Count"), Value(3));  // blanks around the "=" are no part of the value
  EXPECT_EQ(q.at("Empty"), Value(""));
  EXPECT_EQ(ini.at("_fallback").at("On"), Value(true));
  ASSERT_EQ(problems.size(), 1u);  // the key before any section
  EXPECT_EQ(problems[0].line, 1);
}

TEST(Ini, StrayLinesAreReportedWithTheirNumbersAndKeptAsWritten) {
  struct Case {
    const char* text;
    std::vector<int> lines;      // reported
    const char* written;         // the document written again
    std::vector<std::string> a;  // keys section A holds
  };
  const Case cases[] = {
      {"[A]\nx=1\njust words\ny=2\n", {3}, "[A]\nx=1\ny=2\njust words\n\n", {"x", "y"}},
      {"[A]\n=value\nx=1\n", {2}, "[A]\nx=1\n=value\n\n", {"x"}},
      {"Orphan=1\n[A]\nx=1\n", {1}, "Orphan=1\n[A]\nx=1\n\n", {"x"}},
      // A broken section line keeps the keys under it from landing in the section before.
      {"[A]\nx=1\n[B\ny=2\n[C]\nz=3\n", {3}, "[A]\nx=1\n[B\ny=2\n\n[C]\nz=3\n\n", {"x"}},
      {"  stray with blanks  \r\n[A]\nx = 1\n", {1}, "  stray with blanks  \n[A]\nx=1\n\n", {"x"}},
      {"stray\r\r\n[A]\nx=1\n", {1}, "stray\n[A]\nx=1\n\n", {"x"}},
      {"\xEF\xBB\xBF\xEF\xBB\xBFstray\n[A]\nx=1\n",
       {1},
       "\xEF\xBB\xBF\xEF\xBB\xBFstray\n[A]\nx=1\n\n",
       {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<IniProblem> problems;
    const IniDocument doc = ReadIniDocument(c.text, &problems);
    std::vector<int> lines;
    for (const auto& p : problems) lines.push_back(p.line);
    EXPECT_EQ(lines, c.lines);
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc.sections.at("A")) keys.push_back(key);
    EXPECT_EQ(keys, c.a);
    const std::string written = WriteIni(doc);
    EXPECT_EQ(written, c.written);
    // Written again, the text reads back the same: nothing drifts from one save to the next.
    EXPECT_EQ(WriteIni(ReadIniDocument(written)), written);
  }
}

TEST(Ini, ValuesAsWrittenPassThroughTheRawDocument) {
  const std::string text =
      "[Other]\nBigId=12345678901234567\nCode=007\nHex=0x1A\nRatio=1.50\nWord = yes \n\n";
  // The values stay text because a number type would change them: 12345678901234567 is odd and
  // beyond 2^53, so a double cannot hold it, and 007 would lose its zeros.
  const IniDocument doc = ReadIniDocument(text);
  EXPECT_EQ(doc.sections.at("Other").at("BigId"), "12345678901234567");
  EXPECT_EQ(WriteIni(doc),
            "[Other]\nBigId=12345678901234567\nCode=007\nHex=0x1A\nRatio=1.50\nWord=yes\n\n");
}

TEST(Ini, WritesSortedSectionsAndKeysAndReadsBackTheSame) {
  IniSections s;
  s["Zeta"]["b"] = Value(0.1);
  s["Zeta"]["a"] = Value(true);
  s["Alpha"]["Count"] = Value(3);
  s["Alpha"]["Text"] = Value("x y");
  s["Alpha"]["Off"] = Value(false);
  s["Alpha"]["Table"] = Value::table();  // has no INI form: left out
  const std::string text = WriteIni(s);
  EXPECT_EQ(text,
            "[Alpha]\nCount=3\nOff=false\nText=x y\n\n"
            "[Zeta]\na=true\nb=0.1\n\n");
  const IniSections back = ParseIni(text);
  // The table never reached the text, so it leaves the expected side before the comparison.
  s["Alpha"].erase("Table");
  EXPECT_EQ(back, s);
  EXPECT_EQ(WriteIni(back), text);
}

TEST(Ini, KeyNamesThatReadBackAsThemselves) {
  for (const char* good : {"Speed", "Two words", "a.b", "x]", "ÄÖ"})
    EXPECT_TRUE(IsIniKeyName(good));
  // Read back, "a=b" would split into key a and value b, and outer blanks would be trimmed. "["
  // and "#" are refused at the end of a name too, while "]" and inner blanks pass.
  for (const char* bad : {"", " ", " a", "a\t", "a=b", "[a", "a[", "#a", "a#", "a\nb", "a\rb"})
    EXPECT_FALSE(IsIniKeyName(bad)) << bad;
}

TEST(Ini, ALineBreakInsideAValueCannotOpenASection) {
  IniSections s;
  // Written with its breaks, this value would put [B] and x=1 on lines of their own. Each break
  // becomes a blank instead, so the breaks do not come back.
  s["A"]["k"] = Value("one\n[B]\nx=1");
  const IniSections back = ParseIni(WriteIni(s));
  EXPECT_EQ(back.size(), 1u);
  EXPECT_EQ(back.at("A").at("k"), Value("one [B] x=1"));
}

// One entry set in a text: every other byte stays, and the text reads back with the new value.
TEST(Ini, SettingOneEntryKeepsEveryOtherByte) {
  struct Case {
    const char* what;
    const char* before;
    const char* after;
  };
  // A replaced value keeps the blanks around its "=". A new key goes right below the section's
  // last key, or below the heading when there is none, and follows the line end used there, even a
  // missing one. If E is absent, its heading is added at the end of the text.
  const Case cases[] = {
      {"a value replaced in place", "# kept\n[E]\nB=2\nK = old\nA=1\n",
       "# kept\n[E]\nB=2\nK = new\nA=1\n"},
      {"the last of a repeated key, the one read", "[E]\nK=one\n[F]\nx=1\n[E]\nK=two\n",
       "[E]\nK=one\n[F]\nx=1\n[E]\nK=new\n"},
      {"a line end of its own kept", "[E]\r\nK=old\r\nA=1\r\n", "[E]\r\nK=new\r\nA=1\r\n"},
      {"added after the section's last key", "[E]\nA=1\n\n# note\n[F]\nx=1\n",
       "[E]\nA=1\nK=new\n\n# note\n[F]\nx=1\n"},
      {"added under a heading without keys", "[F]\nx=1\n[E]\n", "[F]\nx=1\n[E]\nK=new\n"},
      {"added after a last line without its end", "[E]\nA=1", "[E]\nA=1\nK=new"},
      {"added with the section's line ends", "[E]\r\nA=1\r\n", "[E]\r\nA=1\r\nK=new\r\n"},
      {"the key in another section untouched", "[F]\nK=old\n", "[F]\nK=old\n[E]\nK=new\n"},
      {"a section after a text without its end", "[F]\nx=1", "[F]\nx=1\n[E]\nK=new\n"},
      {"an empty text", "", "[E]\nK=new\n"},
      {"a commented key is no key", "[E]\n# K=old\n", "[E]\nK=new\n# K=old\n"},
      {"a heading after a byte order mark", "\xEF\xBB\xBF[E]\nK=old\n", "\xEF\xBB\xBF[E]\nK=new\n"},
      {"a key under a section line without its end is no key of the section",
       "[E]\nK=old\n[F\nK=stray\n", "[E]\nK=new\n[F\nK=stray\n"},
      {"added before a section line without its end", "[E]\nA=1\n[F\nB=2\n",
       "[E]\nA=1\nK=new\n[F\nB=2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string after = SetIniEntry(c.before, "E", "K", "new");
    EXPECT_EQ(after, c.after);
    // The new value is the one read, and no line became a stray one.
    std::vector<IniProblem> problems, problems_before;
    // Some texts hold a broken section line from the start, so the count of problems is compared
    // with the old text's, not with zero.
    ParseRawIni(c.before, &problems_before);
    EXPECT_EQ(ParseRawIni(after, &problems).at("E").at("K"), "new");
    EXPECT_EQ(problems.size(), problems_before.size());
  }
}

}  // namespace
}  // namespace qlv::host
