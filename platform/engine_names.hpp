#pragma once
// An enum's values beside the engine's names for them, in one table read both ways: the name
// of a value and the value of a name. A value missing from the table has no name; a name that
// is not in it reads as nothing, and each caller says what that stands for.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace qlv {

template <class E, std::size_t N>
struct EngineNames {
  struct Row {
    E value;
    std::string_view name;
  };
  std::array<Row, N> rows;

  constexpr std::string_view name(E value) const {
    for (const Row& r : rows)
      if (r.value == value) return r.name;
    return {};
  }
  constexpr std::optional<E> parse(std::string_view name) const {
    for (const Row& r : rows)
      if (r.name == name) return r.value;
    return std::nullopt;
  }
};

}  // namespace qlv
