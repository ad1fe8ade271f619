#include "frontend/zavur_overlay.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "frontend/system_alive.hpp"
#include "frontend/zavur_elements.hpp"
#include "frontend/zavur_timeline.hpp"
#include "look/transitions.hpp"
#include "scene/all.hpp"
#include "scene/frame.hpp"

namespace qlv::Zavur {

namespace {

// The splash pool, and the most one splash asks of it.
constexpr int kSplashPool = 20;
constexpr int kSplashMost = 15;
// The pictures of the splash sheet in use: 11 of its 12.
constexpr int kSplashPictures = 11;
// A random real number from 0 up to 1, in steps this fine.
constexpr int kFractionSteps = 1 << 20;
// What the texture draws of the screen: its underlay and the memory-card displays.
constexpr std::array<const char*, 3> kCopied{"Underlay", "MemoryCardDisplayP1",
                                             "MemoryCardDisplayP2"};

// Every layer draws into a texture of its own name: the leaving screen's layer may still hold
// its own while the next one is built.
struct TextureNames {
  int made = 0;
};

std::string Picture(System& sys, const char* file) {
  return sys.svc.theme.graphic_path(std::string(kLayerName) + "/" + file);
}

class Run {
 public:
  explicit Run(System& sys)
      : sys_(sys),
        alive_(AliveToken(sys)),
        elements_(sys.svc.random),
        w_(sys.svc.display.width()),
        h_(sys.svc.display.height()),
        offset_(EnginePrefNumber(sys, "GlobalOffsetSeconds", 0)) {}

  void build(scene::Frame& root);
  void update(scene::Actor& root);

 private:
  void bind(scene::Actor& root);
  void run(const Entry& entry, const ScreenView& view);
  void giants();
  void splash(int count);
  double fraction() {
    return sys_.svc.random.uniform(0, kFractionSteps - 1) / double(kFractionSteps);
  }
  // Zooms a giant picture to fit a box of that share of the screen, centred.
  void fit(scene::Sprite& giant, double share) const {
    const double bw = share * w_, bh = share * h_;
    giant.scaletofit(w_ / 2 - bw / 2, h_ / 2 - bh / 2, w_ / 2 + bw / 2, h_ / 2 + bh / 2);
  }
  scene::Sprite make_giant(const std::string& path);
  scene::Sprite make_copy(const std::string& texture, const char* name);

  System& sys_;
  std::weak_ptr<const bool> alive_;
  Elements elements_;
  const double w_, h_, offset_;

  double beat_ = 0, previous_ = -1;
  std::size_t cursor_ = 0;
  PulseCounter pulses_;
  bool bounce_ = false, sway_ = false;
  double pulse_strength_ = 0;

  scene::Sprite* giant1_ = nullptr;
  scene::Sprite* giant2_ = nullptr;
  std::array<scene::Proxy*, kCopied.size()> proxies_{};
  struct Splash {
    scene::Frame* frame;
    scene::Sprite* sprite;
  };
  std::vector<Splash> splashes_;
};

scene::Sprite Run::make_giant(const std::string& path) {
  const double beats2 = 2 * kBeatSeconds;
  return scene::Sprite::make(path)
      .name("Giant")
      .on("On",
          [this](scene::Actor& a) {
            a.visible(false);
            fit(static_cast<scene::Sprite&>(a), 0.5);
          })
      .on("HideZavur", [](scene::Actor& a) { a.stoptweening().visible(false).stopeffect(); })
      .on("GiantZavur", [this, beats2](scene::Actor& a) {
        auto& giant = static_cast<scene::Sprite&>(a);
        giant.stoptweening().vibrate().effectmagnitude(6, 6, 0).diffusealpha(0.2);
        giant.linear(beats2);
        fit(giant, 1);
        giant.diffusealpha(0.6).linear(beats2);
        fit(giant, 1.5);
        giant.diffusealpha(0);
      });
}

// The texture drawn again, over the screen or into itself: it flashes on every pulse.
scene::Sprite Run::make_copy(const std::string& texture, const char* name) {
  const double beat = kBeatSeconds;
  return scene::Sprite::make(texture)
      .name(name)
      .xy(w_ / 2, h_ / 2)
      .zoom(1.05)
      .diffusealpha(0)
      .blend(scene::BlendMode::Add)
      .on("Pulse",
          [this, beat](scene::Actor& a) {
            a.stoptweening().zoom(1.05).diffusealpha(pulse_strength_);
            a.linear(beat).zoom(1).diffusealpha(0);
          })
      .on("GiantZavur", [beat](scene::Actor& a) {
        a.stoptweening().zoom(1).diffusealpha(0);
        a.linear(2 * beat).zoom(1.1).diffusealpha(1).linear(2 * beat).zoom(1).diffusealpha(0);
      });
}

void Run::build(scene::Frame& root) {
  const std::string giant = Picture(sys_, "zavur.png");
  giant1_ = &root.add(make_giant(giant));

  const std::string texture =
      std::string(kLayerName) + " " + std::to_string(++sys_.part<TextureNames>().made);
  auto& target = root.add(scene::RenderTarget::make(texture)
                              .name("Texture")
                              .create(w_, h_)
                              .enablealphabuffer(false)
                              .draweveryframe(true));
  for (std::size_t i = 0; i < kCopied.size(); ++i)
    proxies_[i] = &target.add(scene::Proxy::make().name(std::string("Copy") + kCopied[i]));
  giant2_ = &target.add(make_giant(giant));
  for (int i = 0; i < 2; ++i) target.add(make_copy(texture, "Echo"));
  root.add(make_copy(texture, "Flash"));

  const std::string sheet = Picture(sys_, "splash 4x3.png");
  splashes_.reserve(kSplashPool);
  for (int i = 0; i < kSplashPool; ++i) {
    auto& frame = root.add(scene::Frame::make().name("Splash").visible(false).on(
        "Hide", [](scene::Actor& a) { a.visible(false); }));
    auto& sprite = frame.add(scene::Sprite::make(sheet).animate(false).diffusealpha(0));
    splashes_.push_back({&frame, &sprite});
  }

  // The copies are bound one frame after the screen starts, when the screen is whole.
  root.on("On", [](scene::Actor& a) { a.queuecommand("BindZavurCopies"); });
  root.on("BindZavurCopies", [this](scene::Actor& a) { bind(a); });
}

void Run::bind(scene::Actor& root) {
  scene::Actor* screen = Transitions::ScreenOf(&root);
  for (std::size_t i = 0; i < kCopied.size(); ++i)
    if (scene::Actor* target = scene::FindPath(screen, kCopied[i])) proxies_[i]->settarget(target);
}

void Run::update(scene::Actor& root) {
  if (alive_.expired()) return;
  const double seconds = sys_.svc.music ? sys_.svc.music->seconds() : 0;
  beat_ = (seconds + offset_) * kBpm / 60;
  // The music started again or jumped back: so does the timeline.
  if (beat_ < previous_) {
    cursor_ = 0;
    pulses_.count = 0;
  }
  const ScreenView view = See(Transitions::ScreenOf(&root));
  pulses_.advance(
      beat_, [this](int count) { splash(count); },
      [this] { sys_.svc.messages.broadcast("Pulse"); });
  const std::vector<Entry>& timeline = Timeline();
  while (cursor_ < timeline.size() && beat_ > timeline[cursor_].beat)
    run(timeline[cursor_++], view);
  giants();
  elements_.frame(view, beat_, bounce_, sway_);
  previous_ = beat_;
}

void Run::run(const Entry& entry, const ScreenView& view) {
  switch (entry.what) {
    case Do::PulseStrength:
      pulse_strength_ = entry.value;
      break;
    case Do::Bounce:
      bounce_ = entry.value != 0;
      break;
    case Do::Sway:
      sway_ = entry.value != 0;
      break;
    // A screen that opens late does not send them.
    case Do::HideZavur:
      if (beat_ < entry.value) sys_.svc.messages.broadcast("HideZavur");
      break;
    case Do::GiantZavur:
      if (beat_ < entry.value) sys_.svc.messages.broadcast("GiantZavur");
      break;
    case Do::Randomize:
      elements_.randomize(view, static_cast<int>(entry.value), entry.skew);
      break;
    case Do::ShuffleLR:
      elements_.shuffle_lr(view);
      break;
    case Do::ShuffleUD:
      elements_.shuffle_ud(view);
      break;
  }
}

void Run::giants() {
  if (!giant1_ || !giant2_) return;
  for (scene::Sprite* giant : {giant1_, giant2_}) {
    // Fading in over beats 96 to 132, from nothing at 40 % of the screen to 0.15 at 50 %.
    if (beat_ > 96 && beat_ < 132) {
      const double t = (beat_ - 96) / 36;
      giant->visible(true).stopeffect();
      fit(*giant, 0.4 + 0.1 * t);
      giant->diffusealpha(0.15 * t);
    }
    // The shake of the blow-up grows from 6 to 14.
    const double shake = beat_ > 132 && beat_ < 136 ? 6 + 2 * (beat_ - 132) : 0;
    giant->effectmagnitude(shake, shake, 0);
  }
}

void Run::splash(int count) {
  const int n = std::min({count, kSplashMost, static_cast<int>(splashes_.size())});
  Random& random = sys_.svc.random;
  for (int i = 0; i < n; ++i) {
    const Splash& s = splashes_[static_cast<std::size_t>(i)];
    const double zoom = (h_ / 480) * (0.8 + 0.4 * fraction()) * 0.8;
    const double turn_from = 360 * fraction();
    const double delay = 0.2 * fraction();
    const double travel = (0.8 + 0.4 * fraction()) * 1.25;
    const double x = 0.1 * w_ + 0.8 * w_ * fraction();
    const double y = h_ + 64 * zoom + 10 + 60 * zoom * fraction();
    const double rise = (200 + random.uniform(1, 300)) * zoom;
    const double side = random.uniform(-50, 50);
    s.frame->finishtweening().visible(true).xy(x, y).zoom(zoom);
    s.frame->sleep(delay).decelerate(travel).addy(-rise).addx(side).visible(false);
    // Above full opacity, it stays fully opaque until halfway.
    const int picture = random.uniform(0, kSplashPictures - 1);
    const double turn = random.uniform(180, 360) * (random.uniform(0, 1) == 0 ? 1 : -1);
    s.sprite->setstate(picture);
    s.sprite->rotationz(turn_from).sleep(delay).diffusealpha(2);
    s.sprite->linear(travel).diffusealpha(0).addrotationz(turn);
  }
}

}  // namespace

std::unique_ptr<scene::Frame> Overlay(System& sys) {
  auto run = std::make_shared<Run>(sys);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name(kLayerName));
  run->build(*root);
  // The run lives as long as its tree; every piece's time comes from this one update.
  root->set_update_function([run](scene::Actor& self, double) { run->update(self); });
  return root;
}

void InstallZavurOverlay(System& sys) {
  sys.keep(
      sys.svc.screens.add_layer(kLayerName, ScreenLayer::Overlay,
                                [&sys, alive = AliveToken(sys)]() -> std::unique_ptr<scene::Frame> {
                                  if (alive.expired()) return nullptr;
                                  return Overlay(sys);
                                }));
}

}  // namespace qlv::Zavur
