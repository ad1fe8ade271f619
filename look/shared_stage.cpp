#include "look/shared_stage.hpp"

#include <optional>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "look/look.hpp"
#include "look/show/show.hpp"
#include "look/transitions.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"

namespace qlv::Look {
namespace {

// Where the light stands on the stage picture (the horizon's middle), and its size in screens.
constexpr double kLightX = 0.5, kLightY = 0.58;
constexpr double kLightWidth = 1.1, kLightHeight = 0.6;

// Where the one stage is: here while no screen's frame holds it, else in `mount`.
struct StageSlot {
  std::unique_ptr<scene::Actor> stage;
  scene::ActorRef mount;
  // The screen size the stage was laid out for.
  double width = 0, height = 0;
};

// What the system keeps: the slot, shared with the frames that hold the stage, which may
// outlive the system.
struct SharedStage {
  std::shared_ptr<StageSlot> slot = std::make_shared<StageSlot>();
};

// A screen's frame for the stage: hands the stage back to the slot as it goes.
class StageMount final : public scene::Frame {
 public:
  explicit StageMount(std::weak_ptr<StageSlot> slot) : slot_(std::move(slot)) {
    name("_shared background");
  }
  ~StageMount() override {
    std::shared_ptr<StageSlot> slot = slot_.lock();
    if (slot && child_count() > 0 && !slot->stage) slot->stage = remove(*child_at(0));
  }

 private:
  std::weak_ptr<StageSlot> slot_;
};

std::unique_ptr<scene::Frame> BuildStockStage(System& sys, std::weak_ptr<const void> alive) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Shared Stage"));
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
  root->add(
      scene::Quad::make().name("Cover").size(w, h).xy(w / 2, h / 2).diffuse(Color{0, 0, 0, 0}));
  // The light follows the show: the phrase's colour, brighter on each kick; it stands still
  // once the system is gone (the host's screens may outlive it).
  scene::Sprite* lit = &light;
  root->set_update_function([&sys, lit, alive](scene::Actor&, double) {
    if (alive.expired()) return;
    const Show::State& show = Show::Update(sys);
    Color c = show.primary;
    c.a = 0.35 + 0.45 * show.kick;
    lit->diffuse(c);
  });
  return root;
}

}  // namespace

std::unique_ptr<scene::Frame> SharedBackground(System& sys) {
  StageSlot& slot = *sys.part<SharedStage>().slot;
  auto mount = std::make_unique<StageMount>(sys.part<SharedStage>().slot);
  // The stage comes from the slot, or from the frame of the screen before.
  std::unique_ptr<scene::Actor> stage = std::move(slot.stage);
  if (!stage)
    if (scene::Actor* old = slot.mount.get(); old && old->child_count() > 0)
      if (auto* frame = dynamic_cast<scene::Frame*>(old)) stage = frame->remove(*old->child_at(0));
  const bool fresh = !stage;
  // A screen turned since the stage was laid out gets a stage laid out anew, its cover eased on
  // from where the old one stood.
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  std::optional<double> carried;
  if (!fresh && (w != slot.width || h != slot.height)) {
    if (const scene::Actor* old = static_cast<scene::Frame*>(stage.get())->child("Cover"))
      carried = old->state().corner(scene::Corner::TopLeft).a;
    stage.reset();
  }
  if (!stage) {
    stage = sys.functions.call(fn::Look::SharedStage,
                               std::weak_ptr<const void>(sys.part<SharedStage>().slot));
    slot.width = w;
    slot.height = h;
  }
  auto* frame = static_cast<scene::Frame*>(stage.get());
  const double dim = Transitions::StageDim(sys, sys.svc.screens.top_screen_name());
  if (scene::Actor* cover = frame->child("Cover")) {
    cover->stoptweening();
    if (carried) cover->diffusealpha(*carried);
    if (!fresh) cover->decelerate(StageDimSeconds);
    cover->diffusealpha(dim);
  }
  mount->add(std::move(stage));
  slot.mount = mount->ref();
  return mount;
}

void DefineSharedStage(System& sys) {
  sys.functions.define_default(fn::Look::SharedStage, [&sys](std::weak_ptr<const void> alive) {
    return BuildStockStage(sys, std::move(alive));
  });
}

void InstallSharedBackground(System& sys) {
  sys.keep(sys.svc.screens.add_layer(kScreenInit, ScreenLayer::Background,
                                     [&sys] { return SharedBackground(sys); }));
}

}  // namespace qlv::Look
