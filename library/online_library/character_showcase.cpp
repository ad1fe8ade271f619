// A character dancing in a 3D world of its own, for the Characters page's preview.

#include <atomic>
#include <cmath>
#include <numbers>
#include <span>
#include <string>

#include "core/support_checks.hpp"
#include "library/context.hpp"
#include "library/online_library/characters.hpp"
#include "look/look.hpp"
#include "platform/engine.hpp"
#include "platform/random.hpp"
#include "scene/frame.hpp"
#include "scene/model.hpp"
#include "scene/quad.hpp"
#include "scene/render_target.hpp"
#include "scene/sprite.hpp"
#include "scene/stage.hpp"
#include "stage/context.hpp"

namespace qlv::library {
namespace {

// The tallest character stands this tall, in metres (the models' units).
constexpr double kTallest = 1.9;
constexpr double kHeightShare = 0.92;
constexpr double kFieldOfView = 28;  // degrees, top to bottom
constexpr double kTurn = -12;        // degrees about the vertical axis
// The showcase's light: from the front (toward the camera, +z) and above (up is -y).
const scene::StageLight kLight{{0.35, -0.45, 1}, {0.5, 0.5, 0.56, 1}, {1, 0.97, 0.94, 1}};

// Render targets' names are shared by the whole program: each showcase takes its own.
std::string TextureName(const std::string& key) {
  static std::atomic<int> made{0};
  return "QLV Character " + key + " " + std::to_string(++made);
}

}  // namespace

std::unique_ptr<scene::Frame> MakeCharacterShowcase(const LibraryContext& cx,
                                                    const CharacterShowcaseArgs& args) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name(args.name));
  const double h = args.height;
  if (h <= 0 || !cx.stage.engine.has_display_class("Stage") || !SupportsRenderToTexture(cx.system))
    return root;
  // The world is seen in a square of the showcase's height; `width` only says there is room.
  const double w = h;
  const std::string texture = TextureName(args.name);
  scene::RenderTarget& target = root->add(scene::RenderTarget::make(texture).name("World"));
  target.create(w, h).enablealphabuffer(false).enabledepthbuffer(true).draweveryframe(true);

  scene::Stage& world = target.add(scene::Stage::make().name("Stage"));
  // The camera stands back so that the floor's plane through the middle fills the view: one
  // unit of the world is one unit of the showcase there.
  const double distance = (h / 2) / std::tan(kFieldOfView / 2 * std::numbers::pi / 180);
  const scene::StageShot shot{{0, 0, distance}, {0, 0, 0}, kFieldOfView, 0};
  world.SetShots(std::span<const scene::StageShot>(&shot, 1), 16, 0);
  world.SetDepthRange(distance / 10, distance * 10);
  world.SetLight(1, kLight);
  // A backdrop in the panel's dark blue far behind, so that the world sits in the panel.
  const double far = distance * 4;
  const double cover = (h + 2 * far * std::tan(kFieldOfView / 2 * std::numbers::pi / 180)) * 1.2;
  world.add(scene::Quad::make()
                .name("Backdrop")
                .size(cover, cover)
                .z(-far + distance)
                .diffuse(Look::Colors.Panel)
                .diffusebottomedge(Look::Colors.Night));

  scene::Model& model = world.add(scene::Model::make(args.model).name("Model"));
  model.xy(0, h / 2).zoom(h * kHeightShare / kTallest).rotationy(kTurn);
  // A dance picked at random at once and every few seconds; the first starts at once, every
  // later one blends in from the last.
  Random& random = cx.stage.random;
  const auto dance = [&random](scene::Model& m, double blend) {
    const int pick = random.uniform(0, static_cast<int>(kShowcaseDances.size()) - 1);
    m.playanimation(kShowcaseDances[static_cast<std::size_t>(pick)], blend).rate(1);
  };
  dance(model, 0);
  model.every(kShowcaseDanceSeconds,
              [dance](scene::Actor& a) { dance(static_cast<scene::Model&>(a), kShowcaseBlend); });

  root->add(scene::Sprite::make().name("Shown").load(texture).zoomto(w, h));
  return root;
}

}  // namespace qlv::library
