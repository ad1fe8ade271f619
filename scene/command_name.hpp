#pragma once
// Command and message names, interned: each distinct name is stored once for the whole program
// and compared as a number. Interning a name already known allocates nothing, so running a
// command by a text name in the steady state costs a hash look-up and no allocation.

#include <cstdint>
#include <string>
#include <string_view>

namespace qlv::scene {

class CommandName {
 public:
  CommandName() = default;             // the empty name
  CommandName(std::string_view name);  // NOLINT: implicit, so "On" reads as a name
  CommandName(const char* name) : CommandName(std::string_view(name)) {}
  CommandName(const std::string& name) : CommandName(std::string_view(name)) {}

  const std::string& text() const;
  std::uint32_t id() const { return id_; }
  bool empty() const { return id_ == 0; }
  friend bool operator==(CommandName a, CommandName b) { return a.id_ == b.id_; }

 private:
  std::uint32_t id_ = 0;
};

}  // namespace qlv::scene
