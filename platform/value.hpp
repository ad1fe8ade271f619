#pragma once
// One free-form value, as the script model knows it: nil, truth value, number, text or table.
// Tables have reference semantics (copies share the table), an array part indexed from 1 and
// keyed fields beside it, exactly like the message parameters and option tables they carry.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qlv {

struct Table;

class Value {
 public:
  using TablePtr = std::shared_ptr<Table>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int n) : v_(static_cast<double>(n)) {}
  Value(long n) : v_(static_cast<double>(n)) {}
  Value(long long n) : v_(static_cast<double>(n)) {}
  Value(double n) : v_(n) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(TablePtr t) : v_(std::move(t)) {}

  // A new, empty table. `as_object` marks an empty table as a map for JSON output.
  static Value table(bool as_object = false);
  static Value list(std::vector<Value> items);

  bool is_nil() const { return std::holds_alternative<std::monostate>(v_); }
  bool is_bool() const { return std::holds_alternative<bool>(v_); }
  bool is_number() const { return std::holds_alternative<double>(v_); }
  bool is_text() const { return std::holds_alternative<std::string>(v_); }
  bool is_table() const { return std::holds_alternative<TablePtr>(v_); }

  bool as_bool() const { return std::get<bool>(v_); }
  double as_number() const { return std::get<double>(v_); }
  const std::string& as_text() const { return std::get<std::string>(v_); }
  Table& as_table() const { return *std::get<TablePtr>(v_); }
  const TablePtr& table_ptr() const { return std::get<TablePtr>(v_); }

  // Script truth: everything but nil and false.
  bool truthy() const { return !is_nil() && !(is_bool() && !as_bool()); }

  // Field access on a table value (nil when this is no table or the key is absent).
  Value get(std::string_view key) const;
  Value at(std::size_t index_from_1) const;

  // Makes this the text, reusing the room of the text it held, if any: no allocation when that
  // text was at least as long.
  void assign_text(std::string_view s);

  // "nil", "true"/"false", numbers in their shortest form, texts as they are, "table".
  std::string to_plain_text() const;

  // Numbers, texts and truth values by value; tables by identity.
  friend bool operator==(const Value& a, const Value& b);

 private:
  std::variant<std::monostate, bool, double, std::string, TablePtr> v_;
};

struct Table {
  std::vector<Value> array;                          // positions 1..n
  std::map<std::string, Value, std::less<>> fields;  // keyed entries
  bool object_hint = false;                          // an empty table is written as {} in JSON

  Value get(std::string_view key) const;
  // A field set anew, or removed for nil; a field already there is assigned in place.
  void set(std::string_view key, Value v);
  // A text field set in place (Value::assign_text): a table written again with the same fields
  // allocates nothing.
  void set_text(std::string_view key, std::string_view text);
};

// Numbers as text: up to 14 significant digits, no trailing zeros ("%.14g").
std::string FormatNumber(double n);

// A printf-style format applied to values, one conversion per value (%s %d %i %f %g %x %%).
// Missing values format as empty; extra values are ignored. The whole-number conversions take
// a number's whole part, held at the ends of the 64-bit range beyond them ("%x" of a negative
// number in two's complement); a number that is not finite shows as "nan", "inf" or "-inf" in
// the conversion's width.
std::string FormatPrintf(std::string_view format, const std::vector<Value>& values);

// Digits grouped by threes with commas: "1234567" -> "1,234,567".
std::string GroupedDigits(std::string_view digits);

}  // namespace qlv
