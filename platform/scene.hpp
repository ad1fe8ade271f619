#pragma once
// The screen manager's view of a screen: named actors in a tree. The display objects themselves
// are the scene graph's (scene/); text is measured through platform/fonts.hpp.

#include <string>
#include <string_view>
#include <vector>

#include "platform/color.hpp"
#include "platform/value.hpp"

namespace qlv {

namespace scene {
class Actor;
}  // namespace scene

class Actor {
 public:
  virtual ~Actor() = default;
  virtual std::string_view name() const = 0;
  virtual std::vector<Actor*> children() const = 0;
  // The display object the engine draws for this part, when it is one (a screen's banner);
  // null otherwise.
  virtual scene::Actor* display_object() const { return nullptr; }
  // Runs the object's own handler of a command (a note field's explosion, platform/gameplay.hpp);
  // false when it has none.
  virtual bool run_command(std::string_view command, const Value& params) {
    static_cast<void>(command);
    static_cast<void>(params);
    return false;
  }
  Actor* child(std::string_view child_name) const {
    for (Actor* c : children())
      if (c->name() == child_name) return c;
    return nullptr;
  }
};

}  // namespace qlv
