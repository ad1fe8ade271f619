#pragma once
// Records with one field list. A record names its fields once, in a static `fields()` that
// returns a tuple of `field(...)` and `accessor(...)` entries; that one list drives every
// conversion of the record (the JSON dump and reading it back, platform/json.hpp).
//
//   struct ExCounts {
//     int W0 = 0, W1 = 0;
//     static constexpr auto fields() {
//       return std::tuple{field("W0", &ExCounts::W0), field("W1", &ExCounts::W1)};
//     }
//   };

#include <concepts>
#include <string_view>
#include <tuple>

namespace qlv {

enum class FieldFlags {
  None,
  // An optional field that is left out while it holds nothing (instead of written as null).
  OmitWhenAbsent,
  // A `Value` table whose keys stand beside the record's own fields: keys added at run time.
  ExtraKeys,
};

template <typename Record, typename T>
struct FieldEntry {
  std::string_view name;
  T Record::*member;
  FieldFlags flags;
  const T& get(const Record& r) const { return r.*member; }
};

// A computed field: read through a getter, written back through a setter.
template <typename Record, typename T>
struct AccessorEntry {
  std::string_view name;
  T (Record::*getter)() const;
  void (Record::*setter)(T);
  T get(const Record& r) const { return (r.*getter)(); }
  void set(Record& r, T v) const { (r.*setter)(v); }
};

template <typename Record, typename T>
constexpr FieldEntry<Record, T> field(std::string_view name, T Record::*member,
                                      FieldFlags flags = FieldFlags::None) {
  return {name, member, flags};
}

template <typename Record, typename T>
constexpr AccessorEntry<Record, T> accessor(std::string_view name, T (Record::*getter)() const,
                                            void (Record::*setter)(T)) {
  return {name, getter, setter};
}

// A type with a field list.
template <typename T>
concept RecordType = requires {
  T::fields();
};

// Calls `fn` with every entry of the record's field list, in order.
template <RecordType R, typename Fn>
constexpr void ForEachField(Fn&& fn) {
  std::apply([&](const auto&... entry) { (fn(entry), ...); }, R::fields());
}

}  // namespace qlv
