#pragma once
// The host's renderer of the 3D stage (scene::Stage): OpenGL on Mesa's software rasteriser
// through OSMesa, offscreen, so it runs on a machine without a display or a GPU. The world is
// drawn with perspective and a depth buffer from the stage's camera, models shaded by the
// stage's three lights, additive pieces without writing depth; then the stage's tint (danger,
// failed) and, when the stage asks for it, its glow: the stage's three fragment shaders (a
// bright pass at the glow's size, a blur across and one down) run on the world's picture, the
// last one's added back. The world is drawn at the size the stage is presented at, when it
// gives one, else at the screen's; the painter stretches the picture over the screen.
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
#include "host/paint/stage_image.hpp"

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
  // Draws the stage for a screen of the size given into `out`: at the stage's presented size
  // when it gives one, else the screen's; false when there is no OpenGL context. Once a
  // stage's pictures and models are known and `out` has its size, a render makes no
  // allocation of its own: the textures, the models' places and poses, the glow's programs
  // and pictures, the pixels and the context (while the size stays) are kept.
  bool render(const scene::Stage& stage, int screen_width, int screen_height,
              const Pictures& pictures, const Files& files, StageImage& out);
  // What the compiler said of the glow's shaders last given, when they do not run (empty
  // when they do, or when none were given).
  const std::string& glow_refusal() const;
  // Lets go of the OpenGL context with all it holds (its pixels, its textures, the glow's
  // programs and pictures): the next render makes them again. The models read are kept.
  // Whether there was a context to let go of.
  bool let_go();
  // Whether it holds an OpenGL context (from a render since the last `let_go`).
  bool holds_context() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qlv::host::paint
