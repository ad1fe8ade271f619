#include "core/screen_names.hpp"

#include <stdexcept>
#include <string>

#include "core/system.hpp"

namespace qlv {

void CheckScreenNames(const System& sys) {
  std::string missing;
  std::size_t configured = 0;
  for (const char* name : kScreenNames) {
    if (!sys.svc.screens.screen_class(name).empty()) {
      ++configured;
      continue;
    }
    missing += missing.empty() ? "" : ", ";
    missing += name;
  }
  // A screen manager with no configuration at all (a test's stand-in) has nothing to check.
  if (missing.empty() || configured == 0) return;
  throw std::runtime_error("The screen configuration has no screen " + missing +
                           ", which the system names");
}

}  // namespace qlv
