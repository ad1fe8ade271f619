/*
 * Converts free-form values to JSON and back, reads the plain types that typed records are built
 * from, and parses JSON text from outside. Both value conversions recurse once per nesting level,
 * which is why ParseOutsideJson bounds the depth before its result reaches them. The FromJson
 * overloads for bool, numbers and text check the kind before they assign, so a mismatch throws and
 * leaves the target as it was.
 */
#include "platform/json.hpp"

#include <cmath>
#include <limits>

namespace qlv {

Json ToJson(const Value& v) {
  if (v.is_nil()) return nullptr;
  if (v.is_bool()) return v.as_bool();
  if (v.is_number()) {
    double n = v.as_number();
    if (!std::isfinite(n)) return nullptr;
    // A double holds every whole number up to 2^53, about 9.007e15, so below this bound the cast
    // is exact: 3.0 is written as 3, while 2.5 stays a double.
    if (n == std::floor(n) && std::fabs(n) < 9.0e15) return static_cast<long long>(n);
    return n;
  }
  if (v.is_text()) return v.as_text();
  const Table& t = v.as_table();
  if (t.fields.empty() && (!t.object_hint || !t.array.empty())) {
    Json arr = Json::array();
    for (const auto& e : t.array) arr.push_back(ToJson(e));
    return arr;
  }
  Json obj = Json::object();
  // The named fields are written after these entries, so a field called "1" replaces the first
  // array entry.
  for (std::size_t i = 0; i < t.array.size(); ++i) obj[std::to_string(i + 1)] = ToJson(t.array[i]);
  for (const auto& [k, e] : t.fields) obj[k] = ToJson(e);
  return obj;
}

Value ValueFromJson(const Json& j) {
  switch (j.type()) {
    case Json::value_t::boolean:
      return j.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return j.get<double>();
    case Json::value_t::string:
      return j.get<std::string>();
    case Json::value_t::array: {
      Value out = Value::table();
      for (const Json& e : j) out.as_table().array.push_back(ValueFromJson(e));
      return out;
    }
    case Json::value_t::object: {
      Value out = Value::table(true);
      for (auto& [key, e] : j.items()) out.as_table().set(key, ValueFromJson(e));
      return out;
    }
    // Null ends here; inside an array it still takes its place, so the entries after it keep their
    // index.
    default:
      return {};
  }
}

namespace json_detail {

void Mismatch(const std::string& path, const char* expected) {
  throw JsonReadError((path.empty() ? std::string("the text") : path) + ": expected " + expected);
}

// At the root the path is empty and the key stands without a leading dot; together with Index this
// builds paths such as "rows[2].name".
std::string Child(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Index(const std::string& path, std::size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

}  // namespace json_detail

void FromJson(const Json& j, bool& out, const std::string& path) {
  if (!j.is_boolean()) json_detail::Mismatch(path, "true or false");
  out = j.get<bool>();
}

void FromJson(const Json& j, int& out, const std::string& path) {
  // A number written as 3.0 is a float to the parser and is refused here.
  if (!j.is_number_integer()) json_detail::Mismatch(path, "a whole number");
  // An unsigned number above the long long range would wrap in the conversion below,
  // 18446744073709551615 into -1, and pass the range check, so it is tested in its unsigned form.
  const bool too_big = j.is_number_unsigned() &&
                       j.get<unsigned long long>() >
                           static_cast<unsigned long long>(std::numeric_limits<int>::max());
  const auto n = j.get<long long>();
  if (too_big || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
    json_detail::Mismatch(path, "a whole number in range");
  out = static_cast<int>(n);
}

void FromJson(const Json& j, double& out, const std::string& path) {
  if (!j.is_number()) json_detail::Mismatch(path, "a number");
  out = j.get<double>();
}

void FromJson(const Json& j, std::string& out, const std::string& path) {
  if (!j.is_string()) json_detail::Mismatch(path, "a text");
  out = j.get<std::string>();
}

void FromJson(const Json& j, Value& out, const std::string&) {
  out = ValueFromJson(j);
}

Json ParseOutsideJson(std::string_view text, std::string* why) {
  bool too_deep = false;
  // A value begun deeper than the limit is not kept (nor anything in it), and the text is
  // refused; the reading goes on without building it, to its end.
  const Json::parser_callback_t keep = [&too_deep](int depth, Json::parse_event_t event, Json&) {
    // The outermost container starts at depth 0, so 64 nested ones pass and the 65th sets the
    // flag.
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxJsonDepth)
      too_deep = true;
    return !too_deep;
  };
  Json value = Json::parse(text.begin(), text.end(), keep, /*allow_exceptions=*/false);
  // This comes before the other check because the parser turns a top value rejected by the
  // callback into null, which would pass for a valid text.
  if (too_deep) {
    if (why) *why = "it nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return Json(Json::value_t::discarded);
  }
  if (value.is_discarded() && why) *why = "it is not JSON";
  return value;
}

}  // namespace qlv
