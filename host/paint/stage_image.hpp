#pragma once
// A render of the 3D stage (host/paint/stage_renderer.hpp): premultiplied, cairo's ARGB32, row
// by row, top row first.

#include <cstdint>
#include <vector>

namespace qlv::host::paint {

struct StageImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
};

}  // namespace qlv::host::paint
