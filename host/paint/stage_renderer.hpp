#pragma once
// The host's renderer of the 3D stage (scene::Stage): OpenGL on Mesa's software rasteriser
// through OSMesa, offscreen, so it runs on a machine without a display or a GPU. The world is
// drawn with perspective and a depth buffer from the stage's camera, models shaded by the
// stage's three lights, additive pieces without writing depth; then the stage's tint (danger,
// failed) and, when the stage asks for it, its glow (a bright pass at a quarter of the size,
// blurred across and down, added back). The painter composites the picture it gives.
//
// Models are glTF files (host/paint/gltf_model.hpp) drawn in their node trees, posed by the
// model object's loop: its place within the loop (held to the song's beats, or by its frames),
// blended from the loop before while a blend runs. Parts with normals are shaded by the stage's
// lights in the object's colour times their own; emissive parts glow in that colour with the
// object's glow; parts without normals (the set's pre-shaded pieces) take their own colours.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/paint/pictures.hpp"

namespace qlv::scene {
class Stage;
}

namespace qlv::host::paint {

class StageRenderer {
 public:
  // A picture by its path (a file or a render target's texture): null when there is none.
  // A file's picture lasts (the same path always shows the same pixels), so it is uploaded once
  // and kept; a render target's is uploaded afresh for each render.
  struct Picture {
    Surface surface;  // a reference of its own, held while it goes up
    bool lasts = false;
  };
  using Pictures = std::function<Picture(const std::string& path)>;
  // A model's path as a real file, when there is one; asked once a path.
  using Files = std::function<std::optional<std::string>(const std::string& path)>;

  // The bound in bytes of the file pictures kept uploaded between renders: those used longest
  // ago go first.
  static constexpr std::size_t kTextureBytes = std::size_t{12} << 20;

  StageRenderer();
  ~StageRenderer();
  StageRenderer(const StageRenderer&) = delete;
  StageRenderer& operator=(const StageRenderer&) = delete;

  // Whether an offscreen OpenGL context could be made (made at the first render).
  bool available();
  // Draws the stage into `argb` (premultiplied, cairo's ARGB32, row by row, top row first),
  // width x height pixels; false when there is no OpenGL context. Once a stage's pictures and
  // models are known and `argb` has its size, a render makes no allocation of its own: the
  // textures, the models' places and poses, the pixels and the context (while the size
  // stays) are kept.
  bool render(const scene::Stage& stage, int width, int height, const Pictures& pictures,
              const Files& files, std::vector<std::uint32_t>& argb);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qlv::host::paint
