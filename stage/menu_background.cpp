#include "stage/menu_background.hpp"

#include "core/support_checks.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/shared_stage.hpp"
#include "scene/frame.hpp"
#include "scene/proxy.hpp"
#include "scene/quad.hpp"
#include "scene/render_target.hpp"
#include "stage/menu_stage.hpp"

namespace qlv::Stage {
namespace {

// The veil's darkness as it is built, before the screen's own is set.
constexpr double kVeilAlpha = 0.45;

void AddScreenshotTarget(System& sys, scene::Frame& root, std::weak_ptr<const void> alive) {
  if (!SupportsRenderToTexture(sys)) return;
  scene::RenderTarget& target =
      root.add(scene::RenderTarget::make(kScreenshotTexture).name("Screenshot_AFT").visible(false));
  scene::Proxy* proxy = &target.add(scene::Proxy::make().name("Overlay_Screenshot"));
  auto made = std::make_shared<bool>(false);
  target.on("ScreenshotCurrentScreen", [](scene::Actor& self) { self.queuecommand("Render"); });
  target.on("Render", [&sys, proxy, made, alive](scene::Actor& self) {
    if (alive.expired()) return;
    scene::Frame* screen = sys.svc.screens.top_screen_frame();
    if (!screen) return;
    auto& t = static_cast<scene::RenderTarget&>(self);
    if (!*made) {
      const double h = EnginePrefNumber(sys, "DisplayHeight", sys.svc.display.height());
      const double aspect = EnginePrefNumber(sys, "DisplayAspectRatio",
                                             sys.svc.display.width() / sys.svc.display.height());
      t.create(h * aspect, h);
      *made = true;
    }
    proxy->settarget(screen);
    t.request_draw();
    sys.global().ScreenshotTexture = t.texture_name();
    if (scene::Actor* overlay = sys.svc.screens.top_layer(ScreenLayer::Overlay))
      overlay->queuecommand("AnimateScreenshot");
  });
}

}  // namespace

std::unique_ptr<scene::Frame> MenuBackground(System& sys, std::weak_ptr<const void> alive) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Shared Stage"));
  root->add(MakeMenuStage(sys, {}, alive));
  root->add(scene::Quad::make()
                .name("Cover")
                .size(w, h)
                .xy(w / 2, h / 2)
                .diffuse(Color{0, 0, 0, kVeilAlpha}));
  AddScreenshotTarget(sys, *root, std::move(alive));
  return root;
}

void DefineMenuBackground(System& sys) {
  sys.functions.define(fn::Look::SharedStage, [&sys](std::weak_ptr<const void> alive) {
    return MenuBackground(sys, std::move(alive));
  });
}

}  // namespace qlv::Stage
