#pragma once
// JSON in both directions: free-form `Value`s, and typed records through their one field list
// (platform/record.hpp). Reading back keeps a field the text leaves out as it stands; a value of
// the wrong kind is an error naming the field's path, never a silent default.

#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/record.hpp"
#include "platform/value.hpp"

namespace qlv {

using Json = nlohmann::json;

// nil and numbers that are not finite are null; whole numbers below 9e15 are integers; a table
// with only an array part is an array (an empty table is [] unless marked as a map); any other
// table is an object whose array entries are keyed "1", "2", ...
Json ToJson(const Value& v);
// null is nil; an array is a table's array part; an object a table of keyed fields (marked as a
// map, so that it is written back as {}).
Value ValueFromJson(const Json& j);

// The deepest nesting of arrays and objects a JSON text read from outside may have: deeper
// answers are refused, so that nothing that walks a value read from outside (a copy, a
// conversion to `Value`) goes deeper than this.
inline constexpr int kMaxJsonDepth = 64;
// A JSON text read from outside (network answers and frames, saved files, archives' manifests):
// its value, or a discarded value (`is_discarded()`) when it is not JSON or nests deeper than
// `kMaxJsonDepth`, and then `why` (when given) says which. The text is read without recursion,
// and a text too deep is never built.
Json ParseOutsideJson(std::string_view text, std::string* why = nullptr);

// A JSON text that does not fit the type it is read into.
class JsonReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline Json ToJson(bool b) {
  return b;
}
inline Json ToJson(int n) {
  return n;
}
inline Json ToJson(double n) {
  return n;
}
inline Json ToJson(const std::string& s) {
  return s;
}
template <typename T>
Json ToJson(const std::optional<T>& o);
template <typename T>
Json ToJson(const std::vector<T>& list);
template <typename T, std::size_t N>
Json ToJson(const std::array<T, N>& list);
template <typename K, typename T, typename C>
Json ToJson(const std::map<K, T, C>& map);
template <RecordType R>
Json ToJson(const R& record);

void FromJson(const Json& j, bool& out, const std::string& path);
void FromJson(const Json& j, int& out, const std::string& path);
void FromJson(const Json& j, double& out, const std::string& path);
void FromJson(const Json& j, std::string& out, const std::string& path);
void FromJson(const Json& j, Value& out, const std::string& path);
template <typename T>
void FromJson(const Json& j, std::optional<T>& out, const std::string& path);
template <typename T>
void FromJson(const Json& j, std::vector<T>& out, const std::string& path);
template <typename T, std::size_t N>
void FromJson(const Json& j, std::array<T, N>& out, const std::string& path);
template <typename K, typename T, typename C>
void FromJson(const Json& j, std::map<K, T, C>& out, const std::string& path);
template <RecordType R>
void FromJson(const Json& j, R& out, const std::string& path);

// ---- Implementation ----------------------------------------------------------------------

namespace json_detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

[[noreturn]] void Mismatch(const std::string& path, const char* expected);
std::string Child(const std::string& path, std::string_view key);
std::string Index(const std::string& path, std::size_t i);

template <typename K>
std::string KeyText(const K& key) {
  if constexpr (std::is_same_v<K, std::string>)
    return key;
  else
    return std::to_string(key);
}

template <typename K>
K KeyFrom(const std::string& text, const std::string& path) {
  if constexpr (std::is_same_v<K, std::string>) {
    return text;
  } else {
    K key{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
    if (ec != std::errc() || end != text.data() + text.size()) Mismatch(path, "a whole-number key");
    return key;
  }
}

template <typename R, typename T>
void Write(Json& j, const R& r, const FieldEntry<R, T>& f) {
  const T& value = f.get(r);
  if constexpr (std::is_same_v<T, Value>) {
    if (f.flags == FieldFlags::ExtraKeys) {
      // The record's own fields win over added keys of the same name.
      const Json added = ToJson(value);
      if (added.is_object())
        for (auto& [key, v] : added.items()) j.emplace(key, v);
      return;
    }
  }
  if constexpr (IsOptional<T>::value) {
    if (f.flags == FieldFlags::OmitWhenAbsent && !value) return;
  }
  j[std::string(f.name)] = ToJson(value);
}

template <typename R, typename T>
void Write(Json& j, const R& r, const AccessorEntry<R, T>& f) {
  j[std::string(f.name)] = ToJson(f.get(r));
}

template <typename R, typename T>
void Read(const Json& j, R& r, const FieldEntry<R, T>& f, const std::string& path,
          const std::set<std::string_view>& names) {
  if constexpr (std::is_same_v<T, Value>) {
    if (f.flags == FieldFlags::ExtraKeys) {
      Value& extra = r.*f.member;
      if (!extra.is_table()) extra = Value::table(true);
      for (auto& [key, v] : j.items())
        if (!names.count(key)) extra.as_table().set(key, ValueFromJson(v));
      return;
    }
  }
  auto it = j.find(std::string(f.name));
  if (it != j.end()) FromJson(*it, r.*f.member, Child(path, f.name));
}

template <typename R, typename T>
void Read(const Json& j, R& r, const AccessorEntry<R, T>& f, const std::string& path,
          const std::set<std::string_view>&) {
  auto it = j.find(std::string(f.name));
  if (it == j.end()) return;
  T value = f.get(r);
  FromJson(*it, value, Child(path, f.name));
  f.set(r, value);
}

}  // namespace json_detail

template <typename T>
Json ToJson(const std::optional<T>& o) {
  return o ? ToJson(*o) : Json(nullptr);
}

template <typename T>
Json ToJson(const std::vector<T>& list) {
  Json j = Json::array();
  for (const T& e : list) j.push_back(ToJson(e));
  return j;
}

template <typename T, std::size_t N>
Json ToJson(const std::array<T, N>& list) {
  Json j = Json::array();
  for (const T& e : list) j.push_back(ToJson(e));
  return j;
}

template <typename K, typename T, typename C>
Json ToJson(const std::map<K, T, C>& map) {
  Json j = Json::object();
  for (const auto& [key, value] : map) j[json_detail::KeyText(key)] = ToJson(value);
  return j;
}

template <RecordType R>
Json ToJson(const R& record) {
  Json j = Json::object();
  ForEachField<R>([&](const auto& f) { json_detail::Write(j, record, f); });
  return j;
}

template <typename T>
void FromJson(const Json& j, std::optional<T>& out, const std::string& path) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  T value = out.value_or(T{});
  FromJson(j, value, path);
  out = std::move(value);
}

template <typename T>
void FromJson(const Json& j, std::vector<T>& out, const std::string& path) {
  if (!j.is_array()) json_detail::Mismatch(path, "an array");
  std::vector<T> items(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) FromJson(j[i], items[i], json_detail::Index(path, i));
  out = std::move(items);
}

template <typename T, std::size_t N>
void FromJson(const Json& j, std::array<T, N>& out, const std::string& path) {
  if (!j.is_array() || j.size() != N)
    json_detail::Mismatch(path, ("an array of " + std::to_string(N)).c_str());
  for (std::size_t i = 0; i < N; ++i) FromJson(j[i], out[i], json_detail::Index(path, i));
}

template <typename K, typename T, typename C>
void FromJson(const Json& j, std::map<K, T, C>& out, const std::string& path) {
  if (!j.is_object()) json_detail::Mismatch(path, "an object");
  std::map<K, T, C> items;
  for (auto& [key, value] : j.items()) {
    const std::string child = json_detail::Child(path, key);
    FromJson(value, items[json_detail::KeyFrom<K>(key, child)], child);
  }
  out = std::move(items);
}

template <RecordType R>
void FromJson(const Json& j, R& out, const std::string& path) {
  if (!j.is_object()) json_detail::Mismatch(path, "an object");
  std::set<std::string_view> names;
  ForEachField<R>([&](const auto& f) { names.insert(f.name); });
  ForEachField<R>([&](const auto& f) { json_detail::Read(j, out, f, path, names); });
}

}  // namespace qlv
