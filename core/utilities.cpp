/*
 * Helpers for list values, number ranges and text output. The list functions take their length
 * from ListLength, so they agree on where a list ends and treat a value that is no table as having
 * no elements. Text for tables comes from a writer that walks nested tables recursively and
 * remembers those it has met; SM uses it before broadcasting and logging.
 */
#include "core/utilities.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/system.hpp"

namespace qlv {
namespace {

// The list part of a table: its array entries up to the first gap.
std::size_t ListLength(const Value& list) {
  // A length of 0 here keeps callers' loops from running, and so from calling as_table() on
  // something else.
  if (!list.is_table()) return 0;
  const auto& items = list.as_table().array;
  // A list of 7, nil, 9 has length 1: what follows the gap is not counted.
  std::size_t n = 0;
  while (n < items.size() && !items[n].is_nil()) ++n;
  return n;
}

void AppendScalar(std::string& out, const Value& v) {
  if (v.is_number() || v.is_bool()) {
    out += v.to_plain_text();
    return;
  }
  // Other kinds, nil included, go between quotes, so the text "5" can be told from the number 5.
  out += '"';
  out += v.to_plain_text();
  out += '"';
}

// Meant for one Write only: the text is moved out at the end while the tables met stay remembered.
class TableWriter {
 public:
  std::string Write(const Value& value, const std::string& name, const std::string& indent) {
    Entry(value, name, name, indent);
    if (!out_.empty() && out_.back() == '\n') out_.pop_back();
    return std::move(out_);
  }

 private:
  static constexpr const char* kLevel = "|    ";

  // The label is what gets printed; the path is the full route from the root, kept so that a later
  // reference can name where the table was first written.
  void Entry(const Value& value, const std::string& label, const std::string& path,
             const std::string& indent) {
    out_ += indent;
    out_ += label;
    out_ += " = ";
    if (!value.is_table()) {
      AppendScalar(out_, value);
      out_ += '\n';
      return;
    }
    const Table* t = value.table_ptr().get();
    // Tables are matched by address, not content. One table held by both a and b is written out at
    // the first; the second shows "{} -- Value.a (self reference)" if a came first.
    if (auto seen = seen_.find(t); seen != seen_.end()) {
      out_ += "{} -- ";
      out_ += seen->second;
      out_ += " (self reference)\n";
      return;
    }
    // Recorded before going into the entries; otherwise a table that contains itself would recurse
    // without end.
    seen_.emplace(t, path);
    // Empty positions are no entries: a table holding only those is an empty table.
    const bool no_entries =
        t->fields.empty() &&
        std::all_of(t->array.begin(), t->array.end(), [](const Value& e) { return e.is_nil(); });
    if (no_entries) {
      out_ += "{}\n";
      return;
    }
    out_ += "{\n";
    const std::string inner = indent + kLevel;
    for (std::size_t i = 0; i < t->array.size(); ++i) {
      // Gaps are skipped but positions kept: 7, nil, 9 prints [1] and [3], though ListLength would
      // stop at 1.
      if (t->array[i].is_nil()) continue;
      std::string key = "[";
      key += std::to_string(i + 1);
      key += ']';
      Entry(t->array[i], key, path + key, inner);
    }
    for (const auto& [key, v] : t->fields) Entry(v, key, path + "." + key, inner);
    out_ += indent;
    out_ += "}\n";
  }

  std::string out_;
  std::map<const Table*, std::string> seen_;
};

}  // namespace

void SM(System& sys, const Value& value, std::optional<double> duration,
        std::optional<bool> stack) {
  std::string text = value.is_table() ? TableToString(value) : value.to_plain_text();
  Value params = Value::table(true);
  params.as_table().set("Message", text);
  // Duration and Stack are left out when not given, so a receiver can tell "not given" from a
  // value.
  if (duration) params.as_table().set("Duration", *duration);
  if (stack) params.as_table().set("Stack", *stack);
  sys.svc.messages.broadcast("SystemMessage", params);
  sys.svc.log.info(text);
}

std::optional<std::vector<double>> range(std::optional<double> start, std::optional<double> stop,
                                         std::optional<double> step) {
  if (!start) return std::nullopt;
  double from = *start;
  double to = 0;
  if (stop) {
    to = *stop;
  } else {
    // The single-bound form: range(5) runs from 1 to 5.
    to = from;
    from = 1;
  }
  double by = step.value_or(1);
  // Only a positive step is turned around: range(5, 1) gives 5, 4, 3, 2, 1, while range(1, 5, -1)
  // stays as asked and comes out empty.
  if (by > 0 && from > to) by = -by;
  std::vector<double> out;
  // A zero or undefined step would never reach the end, nor would an endless bound; a range
  // longer than the longest list is empty rather than a memory exhausted.
  const double steps = (to - from) / by;
  // The negated comparison also catches an undefined result, for which any comparison is false.
  // Zero needs its own test, since a falling range divided by it can give minus infinity, which
  // passes the limit. From 1 to 1,000,000 is 999,999 steps and just fits.
  if (by == 0 || !(steps < static_cast<double>(kMaxRangeLength))) return out;
  // A negative count means the end lies behind the start; it must not be converted to an unsigned
  // size.
  if (steps >= 0) out.reserve(static_cast<std::size_t>(steps) + 1);
  const auto past_end = [by, to](double v) { return by > 0 ? v > to : v < to; };
  for (double v = from; !past_end(v); v += by) {
    out.push_back(v);
    // A step below the numbers' precision would add nothing from here on.
    if (v + by == v) break;
  }
  return out;
}

std::optional<std::vector<std::string>> stringify(const Value& list,
                                                  std::optional<std::string> format) {
  if (!list.is_table()) return std::nullopt;
  std::vector<std::string> out;
  std::size_t n = ListLength(list);
  out.reserve(n);
  const auto& items = list.as_table().array;
  for (std::size_t i = 0; i < n; ++i) {
    const Value& v = items[i];
    // The format applies to numbers alone; a text or truth value in the list keeps its plain form.
    if (format && v.is_number())
      out.push_back(FormatPrintf(*format, {v}));
    else
      out.push_back(v.to_plain_text());
  }
  return out;
}

// A nil needle is never found, because the search ends before the first gap.
std::optional<std::size_t> FindInTable(const Value& needle, const Value& list) {
  std::size_t n = ListLength(list);
  for (std::size_t i = 0; i < n; ++i)
    if (list.as_table().array[i] == needle) return i + 1;
  return std::nullopt;
}

Value map(const std::function<Value(const Value&)>& fn, const Value& list) {
  Value out = Value::table();
  std::size_t n = ListLength(list);
  auto& items = out.as_table().array;
  items.reserve(n);
  // Results keep their positions, so a nil returned by fn leaves a gap at which the other list
  // functions will stop.
  for (std::size_t i = 0; i < n; ++i) items.push_back(fn(list.as_table().array[i]));
  return out;
}

// Keeps the first of equal elements in their order: 3, 1, 3, 2, 1 becomes 3, 1, 2. It needs only
// equality, at the price of comparing each element with those kept so far.
Value deduplicate(const Value& list) {
  Value out = Value::table();
  std::size_t n = ListLength(list);
  auto& kept = out.as_table().array;
  for (std::size_t i = 0; i < n; ++i) {
    const Value& v = list.as_table().array[i];
    bool seen = false;
    for (const Value& k : kept) {
      if (k == v) {
        seen = true;
        break;
      }
    }
    if (!seen) kept.push_back(v);
  }
  return out;
}

std::string TableToString(const Value& table, const std::string& name, const std::string& indent) {
  return TableWriter().Write(table, name, indent);
}

std::string ClockText(long long seconds, bool with_hours) {
  char text[48];
  // 3725 seconds gives "1:02:05" with hours and "62:05" without, where the minutes run on past 59.
  if (with_hours)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

}  // namespace qlv
