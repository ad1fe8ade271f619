/*
 * Stacks the menu stage, a black cover and, where the platform can render to textures, a hidden
 * render target into one frame, and registers that builder as the look's shared stage. The
 * handlers keep a reference to the stage context and a weak token from the caller. Once that token
 * has expired, the render handler does nothing.
 */
#include "stage/menu_background.hpp"

#include "core/support_checks.hpp"
#include "core/typed_reads.hpp"
#include "look/shared_stage.hpp"
#include "platform/display.hpp"
#include "platform/screens.hpp"
#include "scene/frame.hpp"
#include "scene/proxy.hpp"
#include "scene/quad.hpp"
#include "scene/render_target.hpp"
#include "stage/context.hpp"
#include "stage/menu_stage.hpp"

namespace qlv::Stage {
namespace {

// The veil's darkness as it is built, before the screen's own is set.
constexpr double kVeilAlpha = 0.45;

void AddScreenshotTarget(const StageContext& cx, scene::Frame& root,
                         std::weak_ptr<const void> alive) {
  if (!SupportsRenderToTexture(cx.system)) return;
  scene::RenderTarget& target =
      root.add(scene::RenderTarget::make(kScreenshotTexture).name("Screenshot_AFT").visible(false));
  scene::Proxy* proxy = &target.add(scene::Proxy::make().name("Overlay_Screenshot"));
  // One flag per built target, shared with the handler so that it outlives this function and the
  // texture is created on the first render only.
  auto made = std::make_shared<bool>(false);
  target.on("ScreenshotCurrentScreen", [](scene::Actor& self) { self.queuecommand("Render"); });
  target.on("Render", [&cx, proxy, made, alive](scene::Actor& self) {
    if (alive.expired()) return;
    scene::Frame* screen = cx.screens.top_screen_frame();
    if (!screen) return;
    auto& t = static_cast<scene::RenderTarget&>(self);
    if (!*made) {
      // The preferences fall back on the display's own size; a height of 720 at an aspect of 16:9
      // gives a texture 1280 wide.
      const double h = EnginePrefNumber(cx.system, "DisplayHeight", cx.display.height());
      const double aspect = EnginePrefNumber(cx.system, "DisplayAspectRatio",
                                             cx.display.width() / cx.display.height());
      t.create(h * aspect, h);
      *made = true;
    }
    proxy->settarget(screen);
    t.request_draw();
    cx.global().ScreenshotTexture = t.texture_name();
    if (scene::Actor* overlay = cx.screens.top_layer(ScreenLayer::Overlay))
      overlay->queuecommand("AnimateScreenshot");
  });
}

}  // namespace

std::unique_ptr<scene::Frame> MenuBackground(const StageContext& cx,
                                             std::weak_ptr<const void> alive) {
  const double w = cx.display.width(), h = cx.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Shared Stage"));
  root->add(MakeMenuStage(cx, {}, alive));
  root->add(scene::Quad::make()
                .name("Cover")
                .size(w, h)
                .xy(w / 2, h / 2)
                .diffuse(Color{0, 0, 0, kVeilAlpha}));
  // The token is moved here because this is its last use; the menu stage above takes a copy, so it
  // has to be made first.
  AddScreenshotTarget(cx, *root, std::move(alive));
  return root;
}

void DefineMenuBackground(const StageContext& cx) {
  cx.functions.define(fn::Look::SharedStage, [&cx](std::weak_ptr<const void> alive) {
    return MenuBackground(cx, std::move(alive));
  });
}

}  // namespace qlv::Stage
