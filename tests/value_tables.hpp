#pragma once
// Tables of values written in place, as the system's messages and answers carry them.

#include <initializer_list>
#include <utility>

#include "platform/value.hpp"

namespace qlv::tests {

inline Value TableOf(std::initializer_list<std::pair<const char*, Value>> fields) {
  Value t = Value::table();
  for (const auto& [key, v] : fields) t.as_table().set(key, v);
  return t;
}

}  // namespace qlv::tests
