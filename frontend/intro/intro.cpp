#include "frontend/intro/intro.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "frontend/intro/elements.hpp"
#include "frontend/intro/timeline.hpp"
#include "frontend/title_picture.hpp"
#include "look/glow_text.hpp"
#include "look/transitions.hpp"
#include "look/widget.hpp"
#include "platform/machine.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/runtime.hpp"
#include "scene/sprite.hpp"

namespace qlv::Intro {
namespace {

// The game buttons the screen's own handling takes, or the engine's; they never skip.
constexpr std::array<std::string_view, 8> kScreenButtons{"Start", "Back",  "MenuLeft", "MenuRight",
                                                         "Left",  "Right", "Coin",     "Operator"};
// The first six are the screen's own: each ends it through its cancel.
constexpr std::span<const std::string_view> kOwnButtons{kScreenButtons.data(), 6};

// How long the dim asked on each frame holds.
constexpr double kDimHold = 0.5;
// After a landed ending the song stops this soon; after a skip the frame fades out first.
constexpr double kLandedStop = 0.05;
constexpr double kSkipFade = DIM + 0.1;

bool Skips(const InputEvent& event) {
  if (const auto* b = std::get_if<ButtonEvent>(&event)) {
    if (b->type != PressType::FirstPress) return false;
    return std::find(kScreenButtons.begin(), kScreenButtons.end(), b->GameButton) ==
           kScreenButtons.end();
  }
  if (const auto* k = std::get_if<KeyEvent>(&event)) return k->type == PressType::FirstPress;
  if (const auto* mouse = std::get_if<MouseEvent>(&event))
    return mouse->kind == MouseEvent::Kind::Press;
  if (const auto* touch = std::get_if<TouchEvent>(&event))
    return touch->kind == TouchEvent::Kind::Tap;
  return false;
}

// A machine taking coins takes Start only with a credit in.
bool StartTaken(const System& sys) {
  const Machine& machine = sys.svc.machine;
  if (machine.coin_mode() != CoinMode::Pay || machine.is_event_mode()) return true;
  const Value per = sys.svc.prefs.get("CoinsPerCredit");
  return machine.coins() >=
         CoinsPerCredit(per.is_number() ? std::optional<double>(per.as_number()) : std::nullopt);
}

// The screen's own handling of its buttons: the screen ends through its cancel, which goes on to
// the screen after the intro; Start without a credit does nothing.
bool OwnButton(System& sys, const InputEvent& event) {
  const auto* b = std::get_if<ButtonEvent>(&event);
  if (!b || b->type != PressType::FirstPress ||
      std::find(kOwnButtons.begin(), kOwnButtons.end(), b->GameButton) == kOwnButtons.end())
    return false;
  if (b->GameButton != "Start" || StartTaken(sys)) sys.svc.screens.go_back();
  return true;
}

// The intro of the first screen now on, for its behaviour and its transitions.
struct RunningIntro {
  std::shared_ptr<Run> run;
  Subscription skips;
};

}  // namespace

// ---- Measures

Measures Measure(const System& sys) {
  Measures m;
  m.W = sys.svc.display.width();
  m.H = sys.svc.display.height();
  m.cx = m.W / 2;
  m.cy = m.H / 2;
  m.short_side = std::min(m.W, m.H);
  m.portrait = IsPortraitScreen(sys);
  const Transitions::LogoPlace home = Transitions::TitleLogo(sys);
  m.home_x = home.x;
  m.home_y = home.y;
  m.home_w = home.width;
  const bool p = m.portrait;
  m.big_w = p ? 0.92 * m.W : std::min(0.68 * m.W, 1.2 * m.H);
  m.small_w = p ? 0.5 * m.W : std::min(0.26 * m.W, 0.46 * m.H);
  m.small_y = (p ? 0.1 : 0.13) * m.H;
  m.prompt_y = PromptY(sys);
  m.arrow = std::max(34.0, 0.09 * m.short_side);
  m.arrow_gap = 1.5 * m.arrow;
  m.word_y = m.cy - (p ? 0.04 : 0.06) * m.H;
  m.callout_y = (p ? 0.52 : 0.58) * m.H;
  m.high_y = (p ? 0.2 : 0.26) * m.H;
  return m;
}

std::string SongPath(const System& sys) {
  return sys.svc.theme.folder_path() + "/Sounds/Quorlavine Intro.ogg";
}

// ---- The run

void Run::place(const Show::State& show, double beat) const {
  for (const EveryFrame& fn : every_frame_) fn(show, beat);
}

void Run::frame(System& sys) {
  const Show::State& show = Show::Update(sys);
  const double beat = show.beat;
  place(show, beat);
  const double volume = leaving_ && !landed_ ? 0 : SongVolume(beat);
  // Asked again every frame so that it follows the curve; never once the song has stopped,
  // because the engine's dim outlasts its screen and would dim the next screen's music.
  if (volume < 1 && !quiet_ && sys.svc.music) sys.svc.music->dim(volume, kDimHold);
  if (beat >= DONE) leave(sys, true);
}

bool Run::skip(System& sys, const InputEvent& event) {
  if (leaving_ || !Skips(event)) return false;
  if (SoundPlayer* sounds = scene::Runtime::Current().sounds()) {
    SoundRequest start;
    start.section = "Common";
    start.name = "start";
    sounds->play(start);
  }
  leave(sys, false);
  return true;
}

void Run::leave(System& sys, bool landed) {
  if (leaving_) return;
  leaving_ = true;
  landed_ = landed;
  if (landed) sys.product.IntroLanded = true;
  sys.svc.screens.go_next();
}

void Run::hand_over(System& sys, scene::Frame& root) {
  if (handed_over_) return;
  handed_over_ = true;
  leaving_ = true;
  // The stage follows the next screen's music as soon as that starts.
  const std::string next = sys.branch.ask("AfterInit");
  const Value music = sys.svc.theme.metric(next, "Music");
  Show::UseMusic(sys, music.is_text() && !music.as_text().empty()
                          ? std::optional<std::string>(sys.svc.theme.folder_path() + "/Sounds/" +
                                                       music.as_text())
                          : std::nullopt);
  root.stoptweening();
  if (landed_) {
    root.sleep(kLandedStop);
  } else {
    root.linear(kSkipFade).diffusealpha(0);
  }
  root.queuecommand("Hush");
}

void Run::hush(System& sys) {
  if (quiet_) return;
  quiet_ = true;
  if (sys.svc.music) sys.svc.music->stop();
}

// ---- The frame

std::string Maker::Words(std::string_view key) const {
  return sys.svc.theme.get_string(kScreenInit, std::string(key));
}

std::string Maker::Ui(std::string_view name) const {
  return Look::Texture(sys, name);
}

namespace {

// The intro's frame: a widget that builds every element over its run and hands the run the
// frame's ending and every frame.
class Picture final : public Look::Widget {
 public:
  Picture(System& sys, std::shared_ptr<Run> run) : Widget(sys), run_(std::move(run)) {}

 private:
  void Build() override {
    System& sys = this->sys();
    const Measures m = Measure(sys);
    Maker mk{sys, m, *run_, root()};
    AddDarkness(mk);
    AddSky(mk);
    AddLines(mk);
    AddBeams(mk);
    AddFlyingArrows(mk);
    AddGreeting(mk);
    AddWords(mk);
    AddPadArrows(mk);
    AddReady(mk);
    AddLogo(mk);
    AddCallouts(mk);
    AddBreak(mk);
    AddModes(mk);
    AddSteps(mk);
    AddInputs(mk);
    AddHome(mk);
    AddFlash(mk);
    AddVignette(mk);
    on(root(), "Off", [this] { run_->hand_over(this->sys(), root()); });
    on(root(), "Cancel", [this] { run_->hand_over(this->sys(), root()); });
    on(root(), "Hush", [this] { run_->hush(this->sys()); });
    // One update drives every element; nothing of the picture counts time of its own.
    every_frame(root(), [this](scene::Actor&, double) {
      if (!run_->quiet()) run_->frame(this->sys());
    });
  }

  std::shared_ptr<Run> run_;
};

}  // namespace

std::unique_ptr<scene::Frame> BuildIntro(System& sys, const std::shared_ptr<Run>& run) {
  return Look::Widget::Mount<Picture>(sys, "Intro", run).first;
}

// ---- The shared kinds

scene::Frame& Slam(Maker& mk, SlamParams p) {
  const Measures& m = mk.m;
  scene::Frame& f = mk.root.add(Look::GlowText({.font = p.font,
                                                .text = p.text,
                                                .color = p.color,
                                                .glow = p.glow,
                                                .zoom = p.zoom,
                                                .maxwidth = p.maxwidth.value_or(0.9 * m.W)}));
  f.xy(p.x.value_or(m.cx), p.y).visible(false);
  scene::Frame* frame = &f;
  scene::Actor* glow = f.child("Glow");
  mk.run.every_frame([frame, glow, p](const Show::State& show, double beat) {
    if (beat < p.from || beat >= p.to || InGap(beat)) {
      frame->visible(false);
      return;
    }
    const double enter = Out((beat - p.from) / p.enter);
    const double exit = Clamp((beat - (p.to - p.fade)) / p.fade);
    frame->visible(true)
        .zoom(Lerp(p.big, 1, enter) * (1 + 0.035 * show.kick) * (1 + 0.15 * exit))
        .diffusealpha(Clamp(6 * (beat - p.from)) * (1 - exit));
    glow->diffusealpha(0.55 + 0.45 * show.kick);
  });
  return f;
}

void Sheen(Maker& mk, double at, double x, double y, double width, double height) {
  scene::Sprite& s = mk.root.add(scene::Sprite::make(mk.Ui("streak.png"))
                                     .name("Sheen")
                                     .blend(scene::BlendMode::Add)
                                     .rotationz(24)
                                     .visible(false));
  s.zoomto(0.35 * height, 1.5 * height);
  scene::Sprite* sheen = &s;
  mk.run.every_frame([sheen, at, x, y, width](const Show::State&, double beat) {
    const double p = (beat - at) / 0.6;
    if (p < 0 || p >= 1) {
      sheen->visible(false);
      return;
    }
    sheen->visible(true)
        .xy(Lerp(x - 0.55 * width, x + 0.55 * width, p), y)
        .diffusealpha(0.9 * (1 - p));
  });
}

void Band(Maker& mk, double y, double height, double from, double to) {
  scene::Quad& q = mk.root.add(scene::Quad::make()
                                   .name("Band")
                                   .size(mk.m.W, height)
                                   .xy(mk.m.cx, y)
                                   .diffuse(Look::Colors.Night)
                                   .fadetop(0.35)
                                   .fadebottom(0.35)
                                   .visible(false));
  scene::Quad* band = &q;
  mk.run.every_frame([band, from, to](const Show::State&, double beat) {
    if (beat < from || beat >= to || InGap(beat)) {
      band->visible(false);
      return;
    }
    band->visible(true).diffusealpha(0.62 * Clamp(4 * (beat - from)) *
                                     (1 - Clamp((beat - (to - 0.4)) / 0.4)));
  });
}

// ---- The first screen

namespace {

// The screen's leaving layer: it lasts until the song may stop.
class Leaving final : public Look::Widget {
 public:
  explicit Leaving(System& sys) : Widget(sys) {}

 private:
  void Build() override {
    on(root(), "On", [this] {
      const std::shared_ptr<Run>& run = sys().part<RunningIntro>().run;
      root().sleep(run && run->landed() ? kLandedStop : kSkipFade);
    });
  }
};

}  // namespace

void InstallIntro(System& sys) {
  sys.keep(sys.svc.screens.add_layer(kScreenInit, ScreenLayer::Underlay, [&sys] {
    RunningIntro& current = sys.part<RunningIntro>();
    current.run = std::make_shared<Run>();
    current.skips = {};
    return BuildIntro(sys, current.run);
  }));
  // The screen's leaving lasts until the song may stop: at once after a landed ending, after
  // the frame's fade otherwise.
  for (ScreenLayer kind : {ScreenLayer::Out, ScreenLayer::Cancel})
    sys.keep(sys.svc.screens.add_layer(kScreenInit, kind, [&sys] {
      return Look::Widget::Mount<Leaving>(sys, "Intro leaving").first;
    }));
  ScreenBehaviour play;
  play.begin = [&sys] {
    RunningIntro& current = sys.part<RunningIntro>();
    // A failed start-up check has already switched away.
    if (!current.run || sys.svc.screens.top_screen_name() != kScreenInit) return;
    if (sys.svc.music) sys.svc.music->play(SongPath(sys));
    Show::UseMusic(sys, SongPath(sys));
    std::weak_ptr<Run> weak = current.run;
    current.skips = sys.svc.screens.add_input_callback([&sys, weak](const InputEvent& event) {
      const std::shared_ptr<Run> run = weak.lock();
      return run && run->skip(sys, event);
    });
  };
  play.input = [&sys](const InputEvent& event) { return OwnButton(sys, event); };
  play.end = [&sys](bool) {
    RunningIntro& current = sys.part<RunningIntro>();
    if (current.run) current.run->hush(sys);
    current.skips = {};
  };
  sys.keep(sys.svc.screens.add_behaviour(kScreenInit, std::move(play)));
}

}  // namespace qlv::Intro
