#include "host/ini.hpp"

#include <gtest/gtest.h>

namespace qlv::host {
namespace {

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
  auto ini = ParseIni(
      "\xEF\xBB\xBF"
      "Orphan=1\r\n"
      "  # a comment\r\n"
      "[Quorlavine]\r\n"
      "Speed=1.5\r\n"
      " Name = two words\r\n"
      "Empty=\r\n"
      "\r\n"
      "[_fallback]\n"
      "On=true\n"
      "[Quorlavine]\n"
      "Speed=2",
      &problems);
  ASSERT_TRUE(ini);
  EXPECT_EQ(ini->size(), 2u);
  const IniSection& q = ini->at("Quorlavine");
  EXPECT_EQ(q.at("Speed"), Value(2));  // the last value of a repeated key
  EXPECT_EQ(q.at("Name"), Value(" two words"));
  EXPECT_EQ(q.at("Empty"), Value(""));
  EXPECT_EQ(ini->at("_fallback").at("On"), Value(true));
  ASSERT_EQ(problems.size(), 1u);  // the key before any section
  EXPECT_EQ(problems[0].line, 1);
}

TEST(Ini, RefusesTextThatIsNotIni) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {{"[Open\nA=1\n", 1}, {"[S]\njust words\n", 2}, {"[S]\n=value\n", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<IniProblem> problems;
    EXPECT_FALSE(ParseIni(c.text, &problems));
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.back().line, c.line);
  }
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
  auto back = ParseIni(text);
  ASSERT_TRUE(back);
  s["Alpha"].erase("Table");
  EXPECT_EQ(*back, s);
  EXPECT_EQ(WriteIni(*back), text);
}

TEST(Ini, ALineBreakInsideAValueCannotOpenASection) {
  IniSections s;
  s["A"]["k"] = Value("one\n[B]\nx=1");
  auto back = ParseIni(WriteIni(s));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size(), 1u);
  EXPECT_EQ(back->at("A").at("k"), Value("one [B] x=1"));
}

}  // namespace
}  // namespace qlv::host
