#pragma once
// The host's screens may outlive the system: what a display object runs that needs the system
// first asks this token's weak side, and does nothing once the system is gone.

#include <memory>

#include "core/system.hpp"

namespace qlv {

struct SystemAlive {
  std::shared_ptr<const bool> token = std::make_shared<const bool>(true);
};

// Expires as the system goes.
inline std::weak_ptr<const bool> AliveToken(System& sys) {
  return sys.part<SystemAlive>().token;
}

}  // namespace qlv
