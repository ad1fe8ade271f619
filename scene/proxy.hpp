#pragma once
// Draws another object at the proxy's own place: the target's own offset and zoom are applied
// under the proxy's, whatever the target's visibility (a hidden background shown through
// proxies). Until it has a target (or once its target is gone) it draws nothing.

#include "scene/actor.hpp"

namespace qlv::scene {

class Proxy : public Chained<Proxy> {
 public:
  static Proxy make() { return Proxy(); }
  Proxy() : Chained<Proxy>(Kind::Proxy) {}

  Proxy& settarget(Actor* target) & {
    target_ = target ? target->ref() : ActorRef();
    return *this;
  }
  QLV_SCENE_RVALUE_SETTER(Proxy, settarget)
  Actor* target() const { return target_.get(); }

 private:
  ActorRef target_;
};

}  // namespace qlv::scene
