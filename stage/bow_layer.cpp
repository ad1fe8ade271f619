/*
 * Stacks an additive flash, a glowing word and a black quad on top, each transparent until the
 * frame's On command runs. That command asks which screen it stands on, then queues either a plain
 * fade or the bow's tweens on the children. The frame sleeps as long as the chosen sequence lasts.
 * The handler keeps cx by reference, so the context must outlive the layer.
 */
#include "stage/bow_layer.hpp"

#include "core/screen_flow.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/transitions.hpp"
#include "platform/display.hpp"
#include "platform/theme.hpp"
#include "scene/quad.hpp"
#include "stage/context.hpp"
#include "stage/song_intro.hpp"
#include "stage/stage_show.hpp"

namespace qlv::Stage {
namespace {

// The colour's own alpha is dropped, so even the opaque black given for Dark starts unseen.
scene::Quad FullScreen(const StageContext& cx, const char* name, Color c) {
  const double w = cx.display.width(), h = cx.display.height();
  c.a = 0;
  return scene::Quad::make().name(name).size(w, h).xy(w / 2, h / 2).diffuse(c);
}

// The screens without a bow: the black waits, then fades in.
constexpr double kFadeAfter = 0.5, kFadeSeconds = 1;

}  // namespace

std::unique_ptr<scene::Frame> BowLayer(const StageContext& cx) {
  auto layer = std::make_unique<scene::Frame>(scene::Frame::make().name("QLV Bow"));
  layer->add(FullScreen(cx, "Flash", Look::Colors.Text).blend(scene::BlendMode::Add));
  const double w = cx.display.width(), h = cx.display.height();
  layer
      ->add(Look::GlowText({.font = Look::Fonts.Display48,
                            .color = Look::Colors.Text,
                            .glow = Look::Colors.Cyan,
                            .glow_alpha = 1,
                            .Name = "Word"}))
      .xy(w / 2, h / 2)
      .diffusealpha(0);
  layer->add(FullScreen(cx, "Dark", {0, 0, 0, 1}));

  layer->on("On", [&cx](scene::Actor& self) {
    auto& frame = static_cast<scene::Frame&>(self);
    scene::Actor* screen = Transitions::ScreenOf(&self);
    scene::Actor* dark = frame.child("Dark");
    if (!TakesABow(screen)) {
      // No bow here: only a fade to black.
      Transitions::Leaving(cx.system, screen, false);
      // Pairs with Transitions::TakeBlack, which BuildLayer asks before it fades a leftover black
      // away.
      Transitions::LeftBlack(cx.system);
      if (dark) dark->stoptweening().sleep(kFadeAfter).linear(kFadeSeconds).diffusealpha(1);
      // The frame itself sleeps 0.5 + 1 = 1.5 s, matching the dark's wait and fade.
      self.sleep(kFadeAfter + kFadeSeconds);
      return;
    }
    const bool failed = EveryPlayerFailed(cx.system);
    Intro(cx).End(failed);
    HideHud(screen);  // nothing is put back: the screen is ending
    Transitions::Leaving(cx.system, screen, false);
    Transitions::LeftBlack(cx.system);
    if (scene::Actor* flash = frame.child("Flash")) {
      Color c = failed ? Look::Colors.Pink : Look::Colors.Text;
      c.a = failed ? 0.25 : 0.5;
      flash->stoptweening().diffuse(c).decelerate(0.45).diffusealpha(0);
    }
    if (auto* word = frame.child_as<scene::Frame>("Word")) {
      const std::string text =
          cx.theme.get_string("ScreenEvaluation", failed ? "Failed" : "Cleared");
      word->playcommand("SetText", Look::SetTextParams(Look::Capitals(text)));
      if (scene::Actor* glow = word->child("Glow"))
        glow->diffuse(failed ? Look::Colors.Pink : Look::Colors.Cyan);
      // The word's steps take 0.2 + 0.3 + 0.7 + 0.7 = 1.9 s, with the first 0.2 s left to the
      // flash alone.
      word->stoptweening().zoom(2.3).diffusealpha(0).sleep(0.2);
      word->decelerate(0.3).zoom(1.8).diffusealpha(1);
      word->linear(0.7).zoom(1.74);
      word->accelerate(0.7).zoom(1.6).diffusealpha(0);
    }
    // Counted back from the end, so that full black falls exactly at kBow.
    if (dark) dark->stoptweening().sleep(SongIntro::kBow - 0.7).accelerate(0.7).diffusealpha(1);
    self.sleep(SongIntro::kBow);
  });
  return layer;
}

}  // namespace qlv::Stage
