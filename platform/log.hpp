#pragma once

#include <string_view>

namespace qlv {

class Log {
 public:
  virtual ~Log() = default;
  virtual void info(std::string_view line) = 0;
  virtual void warn(std::string_view line) = 0;
  // A script error: reported, and the rest carries on.
  virtual void error(std::string_view line) = 0;
};

}  // namespace qlv
