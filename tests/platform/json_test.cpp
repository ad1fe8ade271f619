/*
 * Checks the conversions between Value, plain structs and JSON text, and the depth limit on text
 * from outside. Values and records are written with ToJson, read back with ValueFromJson or
 * FromJson, and mostly compared as dumped text. Records use one fields() list for both directions.
 * The last test gives deeply nested text to ParseOutsideJson and then to ReadEnvelope, which must
 * turn it into an error answer.
 */
#include "platform/json.hpp"

#include "platform/api_envelope.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qlv {
namespace {

// A table with both a list part and a keyed entry. A JSON array can't hold keys, so the whole is
// expected as an object whose list positions become the keys "1" and "2".
Value Mixed() {
  Value t = Value::table();
  t.as_table().array = {1, "two"};
  t.as_table().set("key", true);
  return t;
}

TEST(ValueJson, EveryKindOfValue) {
  struct Case {
    const char* name;
    Value value;
    const char* json;
  };
  // JSON has no NaN or infinity, so both become null. An empty table counts as a list unless it
  // was made with true, which marks it as a map.
  const Case cases[] = {
      {"nil", Value(), "null"},
      {"truth", true, "true"},
      {"whole number", 42, "42"},
      {"fraction", 0.5, "0.5"},
      {"not a number", std::nan(""), "null"},
      {"infinity", std::numeric_limits<double>::infinity(), "null"},
      {"huge whole number", 1e16, "1e+16"},
      {"text", "hi", "\"hi\""},
      {"empty table", Value::table(), "[]"},
      {"empty map", Value::table(true), "{}"},
      {"list", Value::list({1, "a"}), "[1,\"a\"]"},
      {"list and keys", Mixed(), R"({"1":1,"2":"two","key":true})"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToJson(c.value).dump(), c.json) << c.name;
}

TEST(ValueJson, ReadingBackGivesTheSameText) {
  for (const char* text : {"null", "false", "3", "2.25", "\"x\"", "[]", "{}",
                           R"([1,[2,{"a":false}]])", R"({"a":[true,"b"],"c":{"d":1.5}})"}) {
    EXPECT_EQ(ToJson(ValueFromJson(Json::parse(text))).dump(), text) << text;
  }
  // A null in an object is no entry of the table.
  EXPECT_TRUE(ValueFromJson(Json::parse(R"({"a":null})")).as_table().fields.empty());
}

struct Inner {
  int n = 0;
  static constexpr auto fields() { return std::tuple{field("n", &Inner::n)}; }
};

struct Outer {
  std::optional<std::string> maybe;
  std::optional<int> shown;
  std::map<int, Inner> by_number;
  Value extra = Value::table(true);
  int twice = 0;
  int half() const { return twice / 2; }
  void set_half(int h) { twice = 2 * h; }
  // The entries of extra are written beside the named fields, and keys that match no field are
  // read into it. An empty maybe leaves no key, whereas an empty shown is written as null. half
  // goes through its getter and setter: twice = 8 is written as 4 and read back as 2 * 4 = 8.
  static constexpr auto fields() {
    return std::tuple{field("maybe", &Outer::maybe, FieldFlags::OmitWhenAbsent),
                      field("shown", &Outer::shown), field("by_number", &Outer::by_number),
                      field("extra", &Outer::extra, FieldFlags::ExtraKeys),
                      accessor("half", &Outer::half, &Outer::set_half)};
  }
};

TEST(RecordJson, OneFieldListWritesAndReads) {
  Outer o;
  o.by_number[3].n = 7;
  o.extra.as_table().set("added", "yes");
  o.twice = 8;
  const Json j = ToJson(o);
  EXPECT_EQ(j.dump(), R"({"added":"yes","by_number":{"3":{"n":7}},"half":4,"shown":null})");
  Outer back;
  FromJson(j, back, "");
  EXPECT_EQ(ToJson(back), j);
  EXPECT_EQ(back.twice, 8);
  EXPECT_EQ(back.extra.get("added"), Value("yes"));
  // Keys the text leaves out keep their values.
  back.maybe = "kept";
  FromJson(Json::parse(R"({"half": 1})"), back, "");
  EXPECT_EQ(back.maybe, "kept");
  EXPECT_EQ(back.twice, 2);
  // Three refusals: a map key that is just partly a number, a list where a record is expected, and
  // 3000000000, which is past the int that set_half takes.
  EXPECT_THROW(FromJson(Json::parse(R"({"by_number": {"3x": {}}})"), back, ""), JsonReadError);
  EXPECT_THROW(FromJson(Json::parse("[]"), back, ""), JsonReadError);
  EXPECT_THROW(FromJson(Json::parse(R"({"half": 3000000000})"), back, ""), JsonReadError);
}

}  // namespace
// `n` arrays, one inside the other.
std::string Nested(int n) {
  return std::string(static_cast<std::size_t>(n), '[') +
         std::string(static_cast<std::size_t>(n), ']');
}

TEST(OutsideJson, ATextNestedDeeperThanTheLimitIsRefusedWithoutBeingBuilt) {
  std::string why;
  EXPECT_EQ(ParseOutsideJson(R"({"a": [1, {"b": null}]})", &why),
            Json::parse(R"({"a": [1, {"b": null}]})"));
  // The limit is inclusive: kMaxJsonDepth levels still parse, and one more is discarded.
  EXPECT_FALSE(ParseOutsideJson(Nested(kMaxJsonDepth)).is_discarded());
  EXPECT_TRUE(ParseOutsideJson(Nested(kMaxJsonDepth + 1), &why).is_discarded());
  EXPECT_NE(why.find("deeper than 64"), std::string::npos) << why;
  // An answer of a few hundred kilobytes nested 150,000 deep, as a hostile service might send:
  // refused at once, and neither the reading nor a walk of its value runs out of stack.
  const std::string hostile = "{\"success\":true,\"data\":" + Nested(150000) + "}";
  const Json refused = ParseOutsideJson(hostile, &why);
  EXPECT_TRUE(refused.is_discarded());
  EXPECT_TRUE(ParseOutsideJson("{\"a\": ", &why).is_discarded());
  EXPECT_EQ(why, "it is not JSON");
  HttpOutcome answer;
  // The status reports success, so the error has to come from the refused body.
  answer.status = 200;
  answer.body = hostile;
  const ApiAnswer read = ReadEnvelope(answer);
  EXPECT_FALSE(read.ok);
  ASSERT_TRUE(read.error);
}

}  // namespace qlv
