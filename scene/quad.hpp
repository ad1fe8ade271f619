#pragma once
// A filled rectangle of its set size, in its corner colours, cropped and faded at its edges.

#include "scene/actor.hpp"

namespace qlv::scene {

class Quad : public Chained<Quad> {
 public:
  static Quad make() { return Quad(); }
  Quad() : Chained<Quad>(Kind::Quad) {}
};

}  // namespace qlv::scene
