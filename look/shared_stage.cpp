#include "look/shared_stage.hpp"

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/look.hpp"
#include "look/show/show.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"

namespace qlv::Look {
namespace {

constexpr double kDefaultDim = 0.45;
// Where the light stands on the stage picture (the horizon's middle), and its size in screens.
constexpr double kLightX = 0.5, kLightY = 0.58;
constexpr double kLightWidth = 1.1, kLightHeight = 0.6;

}  // namespace

double StageDim(const System& sys, const std::string& screen) {
  if (screen.empty()) return kDefaultDim;
  return MetricNumber(sys, screen, "StageDim", kDefaultDim);
}

std::unique_ptr<scene::Frame> SharedBackground(System& sys) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("_shared background"));
  root->add(scene::Sprite::make(ArtFor(sys, "Stage"))
                .name("Stage")
                .xy(w / 2, h / 2)
                .zoom(StageZoom(sys)));
  const Point at = StagePoint(sys, kLightX, kLightY);
  scene::Sprite& light = root->add(scene::Sprite::make(Texture(sys, "flare.png"))
                                       .name("Light")
                                       .xy(at.x, at.y)
                                       .blend(scene::BlendMode::Add));
  light.zoomto(kLightWidth * w, kLightHeight * h);
  root->add(scene::Quad::make()
                .name("Cover")
                .size(w, h)
                .xy(w / 2, h / 2)
                .diffuse(Color{0, 0, 0, StageDim(sys, sys.svc.screens.top_screen_name())}));
  // The light follows the show: the phrase's colour, brighter on each kick.
  scene::Sprite* lit = &light;
  root->set_update_function([&sys, lit](scene::Actor&, double) {
    const Show::State& show = Show::Update(sys);
    Color c = show.primary;
    c.a = 0.35 + 0.45 * show.kick;
    lit->diffuse(c);
  });
  return root;
}

void InstallSharedBackground(System& sys) {
  sys.keep(sys.svc.screens.add_layer("ScreenInit", ScreenLayer::Background,
                                     [&sys] { return SharedBackground(sys); }));
}

}  // namespace qlv::Look
