/*
 * Keeps the one program-wide table behind interned names: the constructor turns text into an id,
 * and text() uses that id as an index to get the string back.
 */
#include "scene/command_name.hpp"

#include <deque>
#include <functional>
#include <unordered_map>

namespace qlv::scene {

namespace {

struct Hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Table {
  std::deque<std::string> names{std::string()};  // stable addresses; id 0 is the empty name
  std::unordered_map<std::string_view, std::uint32_t, Hash, std::equal_to<>> ids{{"", 0}};
};

Table& Names() {
  static Table table;
  return table;
}

}  // namespace

CommandName::CommandName(std::string_view name) {
  Table& t = Names();
  auto it = t.ids.find(name);
  if (it != t.ids.end()) {
    id_ = it->second;
    return;
  }
  id_ = static_cast<std::uint32_t>(t.names.size());
  t.names.emplace_back(name);
  // The key views the string just stored, not the caller's text, which may go away; stored names
  // must stay unchanged.
  t.ids.emplace(t.names.back(), id_);
}

const std::string& CommandName::text() const {
  return Names().names[id_];
}

}  // namespace qlv::scene
