#pragma once
// The input service's connected controllers and the side each plays: an addition a build may
// lack (tested for before use; a missing service has no controllers).

#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace qlv {

struct Controller {
  int device = 0;                    // the controller's number, as input events carry it
  std::string name;                  // as shown to players
  std::optional<PlayerNumber> side;  // the side it plays; none when it plays no side
};

class Controllers {
 public:
  virtual ~Controllers() = default;
  virtual std::vector<Controller> GetControllers() const = 0;
  // Moves the controller to the side (the controller there swaps to the other side); true
  // when that controller now plays that side. The engine broadcasts "ControllerSidesChanged".
  virtual bool SetControllerPlayer(int device, PlayerNumber side) = 0;
};

}  // namespace qlv
