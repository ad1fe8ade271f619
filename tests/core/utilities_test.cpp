/*
 * Checks the general helpers: on-screen system messages, tables written as text, number ranges,
 * and the list functions that stringify, search, map and deduplicate. The message tests need a
 * host, whose message history and log they read back; the others call plain functions on values.
 * Several rules recur in the list functions: positions count from 1, a list ends at its first nil,
 * and tables are equal by identity and not by contents.
 */
#include "core/utilities.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <cmath>

#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

// A Value() among the items leaves a nil at that position, which is how the tests below make lists
// with gaps.
Value List(std::vector<Value> items) {
  return Value::list(std::move(items));
}

// sys is left unloaded, so SM has to work without sys.load().
struct UtilitiesTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};

  // Picks the parameters of the "SystemMessage" broadcasts out of the host's history, in the order
  // they were sent.
  std::vector<Value> system_messages() const {
    std::vector<Value> out;
    for (const auto& [name, params] : host.messages.history())
      if (name == "SystemMessage") out.push_back(params);
    return out;
  }
};

TEST_F(UtilitiesTest, SystemMessageCarriesOnlyTheArgumentsGiven) {
  SM(sys, "hello");
  // The message is turned into text ("2.5") while the duration stays a number.
  SM(sys, 2.5, 4.0, true);
  SM(sys, Value(), std::nullopt, false);
  std::vector<Value> sent = system_messages();
  // An ASSERT, because the indexing below would run past the end if a message were lacking.
  ASSERT_EQ(sent.size(), 3u);

  EXPECT_EQ(sent[0].get("Message"), Value("hello"));
  EXPECT_TRUE(sent[0].get("Duration").is_nil());
  EXPECT_TRUE(sent[0].get("Stack").is_nil());

  EXPECT_EQ(sent[1].get("Message"), Value("2.5"));
  EXPECT_EQ(sent[1].get("Duration"), Value(4.0));
  EXPECT_EQ(sent[1].get("Stack"), Value(true));

  EXPECT_EQ(sent[2].get("Message"), Value("nil"));
  EXPECT_TRUE(sent[2].get("Duration").is_nil());
  // A Stack of false is sent as false, which differs from the nil of a call that gave no Stack.
  EXPECT_EQ(sent[2].get("Stack"), Value(false));

  EXPECT_TRUE(host.log.contains(host::LogLevel::Info, "hello"));
}

TEST_F(UtilitiesTest, SystemMessageShowsATableAsIndentedText) {
  Value t = Value::table();
  t.as_table().set("a", 1);
  SM(sys, t);
  std::vector<Value> sent = system_messages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].get("Message"), Value("Value = {\n|    a = 1\n}"));
  EXPECT_TRUE(host.log.contains("|    a = 1"));
}

TEST(TableToString, WritesEveryKindOfEntry) {
  Value inner = List({"x", true});
  Value t = Value::table();
  t.as_table().array = {Value(3), inner};
  t.as_table().set("empty", Value::table());
  t.as_table().set("name", "Tessa");
  t.as_table().set("off", false);
  // The list part comes first with its positions in brackets, then the named fields. An empty
  // table stays on one line, and text is quoted.
  EXPECT_EQ(TableToString(t),
            "Value = {\n"
            "|    [1] = 3\n"
            "|    [2] = {\n"
            "|    |    [1] = \"x\"\n"
            "|    |    [2] = true\n"
            "|    }\n"
            "|    empty = {}\n"
            "|    name = \"Tessa\"\n"
            "|    off = false\n"
            "}");
}

TEST(TableToString, NameIndentAndPlainValues) {
  struct Case {
    Value value;
    const char* name;
    const char* indent;
    const char* text;
  };
  // The indent goes before each line of the output. A nil entry is left out but does not shift the
  // others: {nil, 2} still prints 2 as [2], and a list of nils prints as an empty table.
  const Case cases[] = {
      {Value::table(), "Value", "", "Value = {}"},
      {List({0.5}), "opts", "", "opts = {\n|    [1] = 0.5\n}"},
      {List({1e20}), "Value", "  ", "  Value = {\n  |    [1] = 1e+20\n  }"},
      {Value("hi"), "Value", "", "Value = \"hi\""},
      {Value(7), "n", "", "n = 7"},
      {List({Value(), Value()}), "Value", "", "Value = {}"},
      {List({Value(), 2}), "Value", "", "Value = {\n|    [2] = 2\n}"},
  };
  for (const Case& c : cases) EXPECT_EQ(TableToString(c.value, c.name, c.indent), c.text);
}

TEST(TableToString, TablesMetAgainAreNamedByTheirFirstPath) {
  Value t = Value::table();
  Value shared = List({1});
  // "self" is set first but printed last: fields are written in key order. That order also makes
  // root.a, and not the copy under b, the first path to the shared table.
  t.as_table().set("self", t);
  t.as_table().set("a", shared);
  Value holder = Value::table();
  holder.as_table().array = {shared};
  t.as_table().set("b", holder);
  EXPECT_EQ(TableToString(t, "root"),
            "root = {\n"
            "|    a = {\n"
            "|    |    [1] = 1\n"
            "|    }\n"
            "|    b = {\n"
            "|    |    [1] = {} -- root.a (self reference)\n"
            "|    }\n"
            "|    self = {} -- root (self reference)\n"
            "}");
  // The cycle is broken by hand so the tables can be freed.
  t.as_table().set("self", Value());

  Value outer = Value::table();
  Value nested = Value::table();
  outer.as_table().array = {nested};
  // A table that holds itself is named by the path where it was first met, with list positions in
  // brackets: Value[1].
  nested.as_table().set("back", nested);
  EXPECT_EQ(TableToString(outer),
            "Value = {\n"
            "|    [1] = {\n"
            "|    |    back = {} -- Value[1] (self reference)\n"
            "|    }\n"
            "}");
  nested.as_table().set("back", Value());
}

TEST(Range, CountsAsDescribed) {
  using V = std::vector<double>;
  struct Case {
    std::optional<double> start, stop, step;
    V expected;
  };
  // One argument counts from 1 to it, so 0 gives {1, 0}. Without a step the count goes towards
  // stop by 1. A positive step is turned round when stop is lower (2, -2, 2 gives 2, 0, -2), but a
  // negative step towards a higher stop gives an empty list, as does a step of zero.
  const Case cases[] = {
      {3, std::nullopt, std::nullopt, V{1, 2, 3}},
      {2, 5, std::nullopt, V{2, 3, 4, 5}},
      {0, 10, 4, V{0, 4, 8}},
      {2, -2, 2, V{2, 0, -2}},
      {2, -2, -2, V{2, 0, -2}},
      {1, 5, -1, V{}},
      {4, 1, std::nullopt, V{4, 3, 2, 1}},
      {5, 5, std::nullopt, V{5}},
      {0, std::nullopt, std::nullopt, V{1, 0}},
      {1, 2, 0.5, V{1, 1.5, 2}},
      {1, 3, 0, V{}},
  };
  for (const Case& c : cases) {
    auto r = range(c.start, c.stop, c.step);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, c.expected);
  }
  // Without a start there is no result at all, which differs from an empty list.
  EXPECT_FALSE(range(std::nullopt).has_value());
  EXPECT_FALSE(range(std::nullopt, 5, 1).has_value());
}

TEST(Range, FractionalStepsAccumulate) {
  auto r = range(0.05, 3, 0.01);
  ASSERT_TRUE(r.has_value());
  // (3 - 0.05) / 0.01 is 295 steps, and the start makes 296. The rounding gathered on the way must
  // not lose the last value.
  ASSERT_EQ(r->size(), 296u);
  EXPECT_EQ(r->front(), 0.05);
  EXPECT_NEAR(r->back(), 3.0, 1e-9);
  // Each value is the one before plus the step, not start + i * step.
  EXPECT_EQ((*r)[2], (0.05 + 0.01) + 0.01);
}

TEST(Range, EndlessAndHugeRangesAreEmpty) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::optional<double> start, stop, step;
    std::size_t size;
  };
  // An endless or overlong range comes back empty and not cut short: 1 to 1e6 is still given in
  // full, 1 to 1e7 is not. At 1e17 neighbouring doubles are 16 apart, so adding 1 rounds back to
  // the same number. An infinite step passes stop at once and leaves just the start.
  const Case cases[] = {
      {1, inf, std::nullopt, 0},
      {inf, std::nullopt, std::nullopt, 0},
      {-inf, 0, std::nullopt, 0},
      {1, std::nan(""), std::nullopt, 0},
      {0, 1, std::nan(""), 0},
      {1, 1e7, std::nullopt, 0},
      {0, 1, 1e-9, 0},
      {1, 1e6, std::nullopt, kMaxRangeLength},
      // The step adds nothing to a number this large: the list ends at once.
      {1e17, 1e17 + 64, std::nullopt, 1},
      {0, 5, inf, 1},
  };
  for (const Case& c : cases) {
    auto r = range(c.start, c.stop, c.step);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->size(), c.size) << c.start.value_or(-1) << " " << c.stop.value_or(-1);
  }
}

TEST(Stringify, ListPartOnlyWithOptionalFormat) {
  Value l = List({7, false, "ab"});
  l.as_table().set("key", "skipped");
  EXPECT_EQ(stringify(l), (std::vector<std::string>{"7", "false", "ab"}));

  // The format applies to numbers; text in the same list passes through unchanged.
  EXPECT_EQ(stringify(List({-100, 0.5, "x"}), "%g%%"),
            (std::vector<std::string>{"-100%", "0.5%", "x"}));
  EXPECT_EQ(stringify(List({3, 0.5, 1e20})), (std::vector<std::string>{"3", "0.5", "1e+20"}));
  // The list ends at the first gap.
  EXPECT_EQ(stringify(List({1, Value(), 3})), (std::vector<std::string>{"1"}));
  // A value that is not a table gives no result instead of an empty list.
  EXPECT_FALSE(stringify(Value()).has_value());
}

TEST(FindInTable, FirstEqualElement) {
  Value t = Value::table();
  Value same_contents = Value::table();
  Value list = List({1, "x", t, 2, 2});
  struct Case {
    Value needle;
    Value list;
    std::optional<std::size_t> expected;
  };
  // same_contents is as empty as t yet is not found, because tables match by identity. The text
  // "1" does not match the number 1, and the 3 behind a nil is never reached.
  const Case cases[] = {
      {"x", Value::table(), std::nullopt},
      {2, List({1, 2, 2}), 2},
      {"x", list, 2},
      {t, list, 3},
      {same_contents, list, std::nullopt},
      {"1", list, std::nullopt},
      {true, List({1, true}), 2},
      {3, List({1, Value(), 3}), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindInTable(c.needle, c.list), c.expected);
}

TEST(Map, NewListOfResultsInOrder) {
  auto twice = [](const Value& v) { return Value(v.as_number() * 2); };
  Value empty = map(twice, Value::table());
  ASSERT_TRUE(empty.is_table());
  EXPECT_TRUE(empty.as_table().array.empty());

  Value l = List({1, 2, 3});
  // A named field must be neither mapped nor copied to the result.
  l.as_table().set("k", 10);
  Value out = map(twice, l);
  EXPECT_EQ(out.as_table().array, (std::vector<Value>{2, 4, 6}));
  EXPECT_TRUE(out.as_table().fields.empty());
  EXPECT_NE(out.table_ptr(), l.table_ptr());
}

TEST(Deduplicate, KeepsFirstOccurrences) {
  Value t = Value::table();
  Value u = Value::table();
  struct Case {
    Value list;
    std::vector<Value> expected;
  };
  // The number 1 and the text "1" are kept as different values, and so are the two empty tables t
  // and u.
  const Case cases[] = {
      {List({1, 2, 3, 2, 1}), {1, 2, 3}},
      {List({"a", 1, "1", "a", true, true}), {"a", 1, "1", true}},
      {List({t, u, t}), {t, u}},
      {Value::table(), {}},
  };
  for (const Case& c : cases) {
    Value out = deduplicate(c.list);
    EXPECT_EQ(out.as_table().array, c.expected);
    // The result is a new table even when nothing was removed, so changing it leaves the input
    // alone.
    EXPECT_NE(out.table_ptr(), c.list.table_ptr());
  }
}

}  // namespace
}  // namespace qlv
