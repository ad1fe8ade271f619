#include "stage/build_layer.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "look/custom_sounds.hpp"
#include "look/look.hpp"
#include "look/transitions.hpp"
#include "platform/display.hpp"
#include "platform/players.hpp"
#include "scene/quad.hpp"
#include "scene/sound.hpp"
#include "stage/context.hpp"
#include "stage/song_intro.hpp"
#include "stage/stage_show.hpp"
#include "stage/title_card.hpp"

namespace qlv::Stage {
namespace {

scene::Quad FullScreen(const StageContext& cx, const char* name, const Color& c) {
  const double w = cx.display.width(), h = cx.display.height();
  return scene::Quad::make().name(name).size(w, h).xy(w / 2, h / 2).diffuse(c);
}

constexpr double kSettleAt = 0.35;  // the card settles this far into the build
constexpr double kDarkFrom = 0.15;  // the dark starts to lift
constexpr double kDarkLeft = 0.18;  // and waits at this until it clears on the drop
constexpr double kFlashFrom = 0.6;  // the drop's flash, easing out over 0.5 s
constexpr double kFlickerPeak = 0.13;
constexpr double kFlickerDecay = 0.05;

}  // namespace

double FlickerAt(double t) {
  if (t >= SongIntro::kDrop) return 0;
  double strength = 0;
  for (int i = 1; i <= SongIntro::kSnareCount && SongIntro::SnareTime(i) <= t; ++i)
    strength = std::max(strength, kFlickerPeak * SongIntro::SnareStrength(i) *
                                      std::exp((SongIntro::SnareTime(i) - t) / kFlickerDecay));
  return strength;
}

std::unique_ptr<scene::Frame> BuildLayer(const StageContext& cx) {
  auto layer = std::make_unique<scene::Frame>(scene::Frame::make().name("QLV Build"));
  // The card stands up in the dark, under the snares' flicker and the drop's flash.
  scene::Actor& dark = layer->add(FullScreen(cx, "Dark", {0, 0, 0, 1}));
  scene::Frame& card = layer->add(TitleCard::Make(cx));
  card.diffusealpha(0);
  // Both lights are the look's text colour, added to what is under them.
  layer->add(FullScreen(cx, "Flicker", Look::Colors.Text).blend(scene::BlendMode::Add))
      .diffusealpha(0);
  layer->add(FullScreen(cx, "Flash", Look::Colors.Text).blend(scene::BlendMode::Add))
      .diffusealpha(0);
  // A bar of snares over a riser, then the drop, timed as the build is.
  scene::Sound& sound =
      layer->add(scene::Sound::make().name("Sound").load_theme("", kBuildSound).action(true));

  // What the build still has to put back at the drop.
  auto restore = std::make_shared<std::function<void()>>();
  layer->on("On", [&cx, &card, &dark, &sound, restore](scene::Actor& self) {
    if (cx.global().GameplayReloadCheck || !TakesABow(Transitions::ScreenOf(&self))) {
      // A restart, or a screen without the build: no card; the black it was left on fades
      // away.
      if (Transitions::TakeBlack(cx.system))
        dark.stoptweening().linear(Transitions::InSeconds).diffusealpha(0);
      else
        dark.stoptweening().diffusealpha(0);
      return;
    }
    Intro(cx).Begin();
    // The master player's own song start sound plays in place of the build's.
    if (!PlayCustomSound(cx.system, kSongStartSounds, cx.players.master_player())) sound.play();
    *restore = HideHud(Transitions::ScreenOf(&self));
    const double drop = SongIntro::kDrop;
    if (Transitions::TakeCard(cx.system)) {
      card.playcommand("Refresh");
      card.stoptweening().diffusealpha(1);
      card.sleep(kSettleAt);
    } else {
      card.playcommand("Appear");
      card.sleep(kSettleAt - 0.25);  // after the 0.25 s of appearing
    }
    card.queuecommand("Settle");
    dark.stoptweening().diffusealpha(1).sleep(kDarkFrom);
    dark.decelerate(drop - kDarkFrom - 0.2).diffusealpha(kDarkLeft);
    dark.sleep(0.2).diffusealpha(0);
  });
  layer->set_update_function([&cx, &card, restore](scene::Actor& self, double) {
    auto& frame = static_cast<scene::Frame&>(self);
    const std::optional<double> t = Intro(cx).Time();
    if (scene::Actor* flicker = frame.child("Flicker"))
      flicker->diffusealpha(t ? FlickerAt(*t) : 0);
    if (!*restore || (t && *t < SongIntro::kDrop)) return;
    // The drop: the HUD lands, the card bursts, the screen flashes.
    (*restore)();
    *restore = nullptr;
    card.playcommand("Burst");
    if (scene::Actor* flash = frame.child("Flash"))
      flash->stoptweening().diffusealpha(kFlashFrom).decelerate(0.5).diffusealpha(0);
  });
  return layer;
}

}  // namespace qlv::Stage
