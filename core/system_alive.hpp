#pragma once
// The host's screens may outlive the system: what a display object runs that needs the system
// first asks this token's weak side, and does nothing once the system is gone.

#include <memory>

namespace qlv {

struct SystemAlive {
  std::shared_ptr<const bool> token = std::make_shared<const bool>(true);
};

// Expires as the system goes; asked of the system or of a folder's context record.
template <typename SystemOrContext>
std::weak_ptr<const bool> AliveToken(SystemOrContext& sys) {
  return sys.template part<SystemAlive>().token;
}

}  // namespace qlv
