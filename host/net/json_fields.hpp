#pragma once
// The fields of a JSON object read from outside, each of the kind asked or else its fallback: a
// missing key, a value of another kind or a number out of range never throws, and nothing
// reaches past the object (a const JSON value's `[]` of a missing key would).

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace qlv::host {

// The field's value, or null when `j` is no object or lacks it.
inline const nlohmann::json* JsonField(const nlohmann::json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

inline std::string JsonText(const nlohmann::json& j, const char* key) {
  const nlohmann::json* field = JsonField(j, key);
  return field && field->is_string() ? field->get<std::string>() : std::string();
}

inline double JsonNumber(const nlohmann::json& j, const char* key, double fallback) {
  const nlohmann::json* field = JsonField(j, key);
  return field && field->is_number() ? field->get<double>() : fallback;
}

// A whole number that fits `Int`; else the fallback.
template <typename Int>
Int JsonWhole(const nlohmann::json& j, const char* key, Int fallback) {
  const nlohmann::json* field = JsonField(j, key);
  if (!field || !field->is_number_integer()) return fallback;
  if (field->is_number_unsigned())
    return field->get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<Int>::max())
               ? static_cast<Int>(field->get<std::uint64_t>())
               : fallback;
  const std::int64_t n = field->get<std::int64_t>();
  return n >= std::numeric_limits<Int>::min() && n <= std::numeric_limits<Int>::max()
             ? static_cast<Int>(n)
             : fallback;
}

// True only for a field that is true.
inline bool JsonTrue(const nlohmann::json& j, const char* key) {
  const nlohmann::json* field = JsonField(j, key);
  return field && field->is_boolean() && field->get<bool>();
}

// The field when it is an object, else null.
inline const nlohmann::json* JsonObject(const nlohmann::json& j, const char* key) {
  const nlohmann::json* field = JsonField(j, key);
  return field && field->is_object() ? field : nullptr;
}

}  // namespace qlv::host
