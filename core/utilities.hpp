#pragma once
// General list utilities and SM, the one-call way to put any value on the system message strip.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/value.hpp"

namespace qlv {

class System;

// Shows a value on the system message strip ("SystemMessage" {Message, Duration, Stack}) and
// writes it to the log. Tables are shown as indented text.
void SM(System& sys, const Value& value, std::optional<double> duration = std::nullopt,
        std::optional<bool> stack = std::nullopt);

// The most values a range gives.
inline constexpr std::size_t kMaxRangeLength = 1'000'000;

// range(n): 1..n; range(a, b, step): a to b inclusive. Nothing without a start. Empty for a zero
// or undefined step, for an undefined or endless bound and for a range of more than
// kMaxRangeLength values; it ends early where the step no longer changes the value.
std::optional<std::vector<double>> range(std::optional<double> start,
                                         std::optional<double> stop = std::nullopt,
                                         std::optional<double> step = std::nullopt);
// Each element of the list's array part as text; numbers through the format when given.
std::optional<std::vector<std::string>> stringify(const Value& list,
                                                  std::optional<std::string> format = std::nullopt);
// Position (from 1) of the first element equal to the needle.
std::optional<std::size_t> FindInTable(const Value& needle, const Value& list);
Value map(const std::function<Value(const Value&)>& fn, const Value& list);
Value deduplicate(const Value& list);
// Whole seconds as "m:ss", or "h:mm:ss" with hours; the caller picks where hours begin.
std::string ClockText(long long seconds, bool with_hours);
std::string TableToString(const Value& table, const std::string& name = "Value",
                          const std::string& indent = "");

}  // namespace qlv
