/*
 * Builds, reads, compares and prints script values, and applies printf-style formats to them.
 * Lookups through get and at answer nil for a wrong kind or a missing entry, whereas the as_
 * accessors throw on a wrong kind, so the code here tests the kind first. FormatPrintf walks the
 * format once, hands each conversion the next value, and uses SaturatingWhole and PadAsText for
 * numbers an integer conversion cannot take directly.
 */
#include "platform/value.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace qlv {

Value Value::table(bool as_object) {
  auto t = std::make_shared<Table>();
  t->object_hint = as_object;
  return Value(std::move(t));
}

Value Value::list(std::vector<Value> items) {
  Value v = table();
  v.as_table().array = std::move(items);
  return v;
}

Value Value::get(std::string_view key) const {
  if (!is_table()) return {};
  return as_table().get(key);
}

Value Value::at(std::size_t i) const {
  // Zero is refused before the subtraction below, where an unsigned 0 - 1 would wrap to a huge
  // index.
  if (!is_table() || i == 0 || i > as_table().array.size()) return {};
  return as_table().array[i - 1];
}

std::string Value::to_plain_text() const {
  if (is_nil()) return "nil";
  if (is_bool()) return as_bool() ? "true" : "false";
  if (is_number()) return FormatNumber(as_number());
  if (is_text()) return as_text();
  return "table";
}

bool operator==(const Value& a, const Value& b) {
  // The variant compares the kind first, so the number 1 equals neither true nor the text "1".
  // Tables compare as pointers: two tables with the same contents are unequal.
  return a.v_ == b.v_;
}

Value Table::get(std::string_view key) const {
  auto it = fields.find(key);
  return it == fields.end() ? Value() : it->second;
}

void Table::set(std::string_view key, Value v) {
  auto it = fields.find(key);
  // Nil is not stored, because get could not tell it from an absent key; removing a key that is
  // not there does nothing.
  if (v.is_nil()) {
    if (it != fields.end()) fields.erase(it);
    return;
  }
  if (it != fields.end())
    it->second = std::move(v);
  else
    fields.emplace(std::string(key), std::move(v));
}

void Table::set_text(std::string_view key, std::string_view text) {
  auto it = fields.find(key);
  // A new field starts as nil and becomes a text in assign_text, as does an existing field of
  // another kind.
  if (it == fields.end()) it = fields.emplace(std::string(key), Value()).first;
  it->second.assign_text(text);
}

void Value::assign_text(std::string_view s) {
  // Room for the engine's names of results and states at once, so that writing one over
  // another never grows the text.
  constexpr std::size_t kRoom = 32;
  auto* text = std::get_if<std::string>(&v_);
  if (!text) {
    v_ = std::string();
    text = &std::get<std::string>(v_);
  }
  // A first text of 20 bytes reserves 32, so one of 30 written later fits the same storage; a text
  // of 40 reserves 40.
  if (text->capacity() < s.size()) text->reserve(std::max(s.size(), kRoom));
  text->assign(s);
}

std::string FormatNumber(double n) {
  if (std::isnan(n)) return "nan";
  if (std::isinf(n)) return n > 0 ? "inf" : "-inf";
  char buf[64];
  // Fourteen digits hide binary rounding, so 0.1 + 0.2 shows as 0.3; whole numbers from 1e14 up
  // turn to exponent form, "1e+14".
  std::snprintf(buf, sizeof buf, "%.14g", n);
  return buf;
}

namespace {

// The whole part of a finite number, held at the ends of the 64-bit range beyond them.
long long SaturatingWhole(double n) {
  // This bound is exact as a double, while the largest long long is not, hence the >= above and
  // the strict < below: -2^63 itself fits. NaN must be kept out by the caller.
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (n >= kLimit) return std::numeric_limits<long long>::max();
  if (n < -kLimit) return std::numeric_limits<long long>::min();
  return static_cast<long long>(n);
}

// A text in the place of a number conversion: its width and left alignment kept, the flags
// that only mean something for numbers dropped.
std::string PadAsText(const std::string& conversion, const std::string& text) {
  std::string format = "%";
  if (conversion.find('-') != std::string::npos) format += '-';
  std::size_t i = 1;
  while (i < conversion.size() &&
         std::string_view("-+ #0").find(conversion[i]) != std::string_view::npos)
    ++i;
  // Copying stops at a point, so any precision is dropped and cannot shorten the word: "%08.2d"
  // becomes "%8s", and infinity shows as "inf" after five blanks.
  while (i < conversion.size() && conversion[i] >= '0' && conversion[i] <= '9')
    format += conversion[i++];
  format += 's';
  char buf[512];
  std::snprintf(buf, sizeof buf, format.c_str(), text.c_str());
  return buf;
}

}  // namespace

std::string GroupedDigits(std::string_view digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: for "1234567" before index 1 (six
    // left) and index 4 (three left). The i > 0 test keeps "123456" from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string FormatPrintf(std::string_view fmt, const std::vector<Value>& values) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // Collect the conversion: flags, width, precision, then the letter.
    std::size_t j = i + 1;
    while (j < fmt.size() &&
           std::string_view("-+ #0123456789.").find(fmt[j]) != std::string_view::npos)
      ++j;
    // A format that ends inside a conversion is copied as it stands, so "50%" stays "50%".
    if (j >= fmt.size()) {
      out.append(fmt.substr(i));
      break;
    }
    std::string conversion(fmt.substr(i, j - i + 1));
    char conv = fmt[j];
    // With the values used up, nil stands in: the number conversions show it as 0, "%s" as empty.
    Value v = next < values.size() ? values[next] : Value();
    // An unknown letter uses up a value too: in "%q %d" the "%d" takes the second one.
    ++next;
    char buf[512];
    switch (conv) {
      case 'd':
      case 'i':
      case 'x':
      case 'X': {
        const double n = v.is_number() ? v.as_number() : 0.0;
        if (!std::isfinite(n)) {
          out += PadAsText(conversion, FormatNumber(n));
          break;
        }
        if (conv == 'i') conversion.back() = 'd';
        // The argument is a long long, so the length must be in the conversion: "%5i" becomes
        // "%5d", then "%5lld".
        conversion.insert(conversion.size() - 1, "ll");
        const long long whole = SaturatingWhole(n);
        if (conv == 'x' || conv == 'X')
          // Negative numbers in two's complement, as the script model's integers show them.
          std::snprintf(buf, sizeof buf, conversion.c_str(),
                        static_cast<unsigned long long>(whole));
        else
          std::snprintf(buf, sizeof buf, conversion.c_str(), whole);
        out += buf;
        break;
      }
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'e':
      case 'E': {
        double n = v.is_number() ? v.as_number() : 0.0;
        std::snprintf(buf, sizeof buf, conversion.c_str(), n);
        out += buf;
        break;
      }
      case 's': {
        std::string s = v.is_nil() ? std::string() : v.to_plain_text();
        // Plain "%s" appends the text directly, whatever its length; with a width or precision,
        // snprintf needs a buffer sized from the text.
        if (conversion == "%s") {
          out += s;
        } else {
          std::vector<char> wide(s.size() + sizeof buf);
          std::snprintf(wide.data(), wide.size(), conversion.c_str(), s.c_str());
          out += wide.data();
        }
        break;
      }
      default:
        out += conversion;
        break;
    }
    // Moves to the conversion's letter; the loop's own step then goes past it.
    i = j;
  }
  return out;
}

}  // namespace qlv
