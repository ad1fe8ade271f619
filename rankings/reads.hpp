#pragma once
// The rankings' reads of the service's JSON: a field of a record as a text or a number, else
// nothing, never walking deeper than the field itself.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qlv::rankings {

inline const nlohmann::json* FieldOf(const nlohmann::json& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  const auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}
inline std::optional<std::string> TextField(const nlohmann::json& record, std::string_view key) {
  const nlohmann::json* v = FieldOf(record, key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}
inline std::string TextOr(const nlohmann::json& record, std::string_view key,
                          std::string fallback = {}) {
  return TextField(record, key).value_or(std::move(fallback));
}
inline std::optional<double> NumberField(const nlohmann::json& record, std::string_view key) {
  const nlohmann::json* v = FieldOf(record, key);
  if (!v || !v->is_number()) return std::nullopt;
  const double d = v->get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

}  // namespace qlv::rankings
