#include "platform/text.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qlv {
namespace {

// A copy of a shared text owns its bytes: it reads the same after what it shared is gone.
TEST(TextTest, CopiesOutliveWhatTheyShared) {
  auto held = std::make_unique<std::string>("a title longer than a short string");
  const Text shared = Text::Shared(*held);
  EXPECT_EQ(&shared.str(), held.get());  // shared, not copied
  Text copy = shared;
  Text assigned;
  assigned = shared;
  EXPECT_NE(&copy.str(), held.get());
  held.reset();
  EXPECT_EQ(copy, "a title longer than a short string");
  EXPECT_EQ(assigned, copy);
}

TEST(TextTest, MovesAndAssignmentsKeepTheText) {
  struct Case {
    Text text;
    std::string expected;
  };
  const std::string kept = "kept";
  Case cases[] = {{Text(), ""},
                  {Text("plain"), "plain"},
                  {Text(std::string(40, 'x')), std::string(40, 'x')},
                  {Text::Shared(kept), "kept"},
                  {Text::Shared(std::string()), ""}};
  for (Case& c : cases) {
    Text moved = std::move(c.text);
    EXPECT_EQ(moved.str(), c.expected);
    EXPECT_TRUE(c.text.empty());  // NOLINT: a moved-from text reads empty
    const Text& same = moved;
    moved = same;  // assigning a text to itself keeps it
    EXPECT_EQ(moved.str(), c.expected);
    moved = "other";
    EXPECT_EQ(moved, "other");
  }
}

TEST(TextTest, ComparesAndJoinsAsItsString) {
  const Text a = "Alpha", b = "Beta";
  EXPECT_LT(a, b);
  EXPECT_EQ(a, std::string("Alpha"));
  EXPECT_NE(a, b);
  EXPECT_EQ(a + "/" + b, "Alpha/Beta");
  EXPECT_EQ(std::string("x") + a, "xAlpha");
  EXPECT_EQ(a.substr(1, 3), "lph");
  EXPECT_EQ(a.find('p'), 2u);
  const std::string& as_string = a;
  EXPECT_EQ(as_string, "Alpha");
}

// A short text keeps its bytes inside itself up to its inline size and on the heap past it;
// either way it copies, moves and compares as the text it holds.
TEST(ShortTextTest, KeepsEveryLengthWhole) {
  const std::string lengths[] = {"",
                                 "abc",
                                 "f3f2659a99509b70",
                                 std::string(ShortText::kInline, 'i'),
                                 std::string(ShortText::kInline + 1, 'h'),
                                 std::string(100, 'x')};
  for (const std::string& expected : lengths) {
    ShortText text = expected;
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_EQ(text.empty(), expected.empty());
    EXPECT_STREQ(text.c_str(), expected.c_str());
    ShortText copy = text;
    ShortText assigned = "other";
    assigned = text;
    EXPECT_EQ(copy, expected);
    EXPECT_EQ(assigned, copy);
    ShortText moved = std::move(text);
    EXPECT_EQ(moved, expected);
    EXPECT_TRUE(text.empty());  // NOLINT: a moved-from text reads empty
    const ShortText& same = moved;
    moved = same;  // assigning a text to itself keeps it
    EXPECT_EQ(moved.str(), expected);
    moved = std::string("after");
    EXPECT_EQ(moved, "after");
  }
}

TEST(ShortTextTest, ComparesAndJoinsAsItsString) {
  const ShortText hash = "0123abcd";
  EXPECT_EQ(std::string("0123abcd"), hash);
  EXPECT_EQ(hash, Text("0123abcd"));
  EXPECT_NE(hash, "0123abce");
  EXPECT_LT(hash, ShortText("1"));
  EXPECT_EQ("[" + std::string() + hash + "]", "[0123abcd]");
  EXPECT_EQ(hash + ":", "0123abcd:");
}

}  // namespace
}  // namespace qlv
