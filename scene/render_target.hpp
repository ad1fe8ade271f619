#pragma once
// A frame that draws its children into a texture instead of the screen. The texture's name is
// shared by everything on its runtime (scene/runtime.hpp): sprites and meshes name it as their
// picture. A render target registers in the runtime in scope as it is made and moves to its
// scene's runtime as it is attached; it stays there until it goes or is attached to a scene of
// another runtime. A name is held by the first render target registered with it for as long as
// that one lives; a later one of the same name is not registered (registered() is false) and
// draws nowhere.
//
// It is drawn when asked (request_draw(), once) or every frame (draweveryframe(true)); the
// host asks take_draw_request() once per frame whether to draw it.

#include <string>
#include <string_view>

#include "scene/frame.hpp"
#include "scene/runtime.hpp"

namespace qlv::scene {

class RenderTarget : public Chained<RenderTarget, Frame> {
 public:
  static RenderTarget make(std::string_view texture_name);
  explicit RenderTarget(std::string_view texture_name);
  RenderTarget(RenderTarget&& other) noexcept;
  ~RenderTarget() override;

  // The texture's size in units; the buffers it keeps.
  RenderTarget& create(double width, double height) &;
  QLV_SCENE_RVALUE_SETTER(RenderTarget, create)
  RenderTarget& enablealphabuffer(bool on) &;
  QLV_SCENE_RVALUE_SETTER(RenderTarget, enablealphabuffer)
  RenderTarget& enabledepthbuffer(bool on) &;
  QLV_SCENE_RVALUE_SETTER(RenderTarget, enabledepthbuffer)
  RenderTarget& draweveryframe(bool on) &;
  QLV_SCENE_RVALUE_SETTER(RenderTarget, draweveryframe)
  RenderTarget& request_draw() &;
  QLV_SCENE_RVALUE_SETTER(RenderTarget, request_draw)

  // Whether to draw it now: every frame, or once after each request.
  bool take_draw_request();

  const std::string& texture_name() const { return texture_name_; }
  bool registered() const { return registered_; }
  double texture_width() const { return texture_width_; }
  double texture_height() const { return texture_height_; }
  bool alpha_buffer() const { return alpha_; }
  bool depth_buffer() const { return depth_; }
  bool every_frame() const { return every_frame_; }

  // The runtime it is registered in (or would be); null once that runtime is gone.
  Runtime* runtime() const { return runtime_; }
  // The live render target holding a texture name in the runtime in scope.
  static RenderTarget* find(std::string_view texture_name);

 protected:
  void on_attach() override;

 private:
  friend class Runtime;
  void let_go() {
    runtime_ = nullptr;
    registered_ = false;
  }

  std::string texture_name_;
  Runtime* runtime_ = nullptr;
  bool registered_ = false;
  double texture_width_ = 0, texture_height_ = 0;
  bool alpha_ = true, depth_ = false, every_frame_ = false, requested_ = false;
};

}  // namespace qlv::scene
