#pragma once
// The engine's environment table (key/value text) and its statistics prefix.

#include <optional>
#include <string>

namespace qlv {

class GameEnvironment {
 public:
  virtual ~GameEnvironment() = default;
  virtual std::optional<std::string> env(const std::string& key) const = 0;
  virtual void set_env(const std::string& key, const std::string& value) = 0;
  // Removes the key: env() then answers nothing for it.
  virtual void remove_env(const std::string& key) = 0;
  virtual std::string stats_prefix() const = 0;
  virtual void set_stats_prefix(const std::string& prefix) = 0;
};

}  // namespace qlv
