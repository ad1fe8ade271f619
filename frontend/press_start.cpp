#include "frontend/press_start.hpp"

#include <algorithm>

#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "frontend/later_subsystems.hpp"
#include "frontend/system_alive.hpp"
#include "frontend/title_picture.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/show/show.hpp"
#include "look/transitions.hpp"
#include "look/transitions_layers.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::PressStart {
namespace {

constexpr double kLogoIn = 0.7;     // the logo's entrance, fresh
constexpr double kWordsFade = 0.4;  // the words' and the bottom line's fade in
constexpr double kPartsOut = 0.15;  // the words' and the bottom line's fade out
constexpr double kLogoAway = 0.25;  // the logo's going, any way but Start

Value TextParam(const std::string& text) {
  Value v = Value::table(true);
  v.as_table().set("text", text);
  return v;
}

// The parts the per-frame work and the endings reach.
struct PressStartParts {
  scene::Frame* logo = nullptr;
  scene::Frame* inner = nullptr;
  scene::Sprite* flash = nullptr;
  scene::Frame* words = nullptr;
  scene::Frame* prompt = nullptr;
  scene::Actor* prompt_glow = nullptr;
  scene::Frame* bottom = nullptr;
  scene::Text* online_word = nullptr;
  scene::Sprite* online_dot = nullptr;
};

void BuildBottom(System& sys, scene::Frame& root, PressStartParts& parts) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  const double line_y = h - 22;
  scene::Frame& bottom = root.add(scene::Frame::make().name("Bottom").diffusealpha(0));
  bottom.add(scene::Quad::make()
                 .name("Band")
                 .size(w, 64)
                 .xy(w / 2, h - 32)
                 .diffuse(Color{0, 0, 0, 0.55})
                 .fadetop(1));
  scene::Sprite& dot =
      bottom.add(scene::Sprite::make(Look::Texture(sys, "led.png")).name("Dot").xy(22, line_y));
  dot.zoomto(12, 12);
  parts.online_dot = &dot;
  parts.online_word = &bottom.add(
      scene::Text::make(Look::Fonts.Wide16).name("Online").halign(0).zoom(0.8).xy(34, line_y));
  scene::Text& version = bottom.add(scene::Text::make(Look::Fonts.Body12)
                                        .name("Version")
                                        .settext(VersionLine(sys))
                                        .halign(1)
                                        .diffuse(Look::Colors.Dim)
                                        .xy(w - 18, line_y));
  version.maxwidth(0.45 * w);
  parts.bottom = &bottom;
}

}  // namespace

Arrival ArrivalNow(System& sys) {
  if (sys.product.IntroLanded) return Arrival::Landed;
  const Transitions::Left& left = Transitions::Records(sys).left;
  if (left.name == kScreenTitleMenu && left.back) return Arrival::Returning;
  return Arrival::Fresh;
}

std::string VersionLine(const System& sys) {
  std::string brand;
  if (const auto* product_brand = sys.functions.find(fn::ProductBrand))
    brand = (*product_brand)();
  else
    brand = sys.svc.engine.family_name().value_or("");
  return brand + " " + sys.svc.engine.version_text().value_or("");
}

std::unique_ptr<scene::Frame> Underlay(System& sys, bool arcade) {
  const Arrival arrival = ArrivalNow(sys);
  const Transitions::LogoPlace place = Transitions::TitleLogo(sys);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PressStart"));
  auto parts = std::make_shared<PressStartParts>();

  // The logo: plain, and an additive copy for the flashes.
  const std::string art = Look::Art(sys, "Logo.png");
  scene::Frame& logo =
      root->add(scene::Frame::make().name("Logo").xy(place.x, place.y).zoom(0.9).diffusealpha(0));
  scene::Frame& inner = logo.add(scene::Frame::make().name("Inner"));
  inner.add(scene::Sprite::make(art).name("Plain")).zoomto(place.width, place.width * LOGO_ASPECT);
  scene::Sprite& flash = inner.add(
      scene::Sprite::make(art).name("Flash").blend(scene::BlendMode::Add).diffusealpha(0));
  flash.zoomto(place.width, place.width * LOGO_ASPECT);
  parts->logo = &logo;
  parts->inner = &inner;
  parts->flash = &flash;
  if (arrival == Arrival::Fresh)
    logo.decelerate(kLogoIn).diffusealpha(1).zoom(1);
  else
    logo.diffusealpha(1).zoom(1);

  // The words and the tagline, where the intro left them.
  scene::Frame& words = root->add(TitlePrompt(sys, PromptWords(sys, arcade)));
  words.diffusealpha(arrival == Arrival::Landed ? 1 : 0);
  if (arrival != Arrival::Landed)
    words.sleep(arrival == Arrival::Returning ? 0.05 : 0.35).linear(kWordsFade).diffusealpha(1);
  parts->words = &words;
  parts->prompt = static_cast<scene::Frame*>(words.child("Prompt"));
  parts->prompt_glow = parts->prompt->child("Glow");
  // The words follow the coins and the coin mode.
  const std::weak_ptr<const bool> alive = AliveToken(sys);
  const auto choose_words = [&sys, arcade, parts, alive](scene::Actor&) {
    if (alive.expired()) return;
    parts->prompt->playcommand("SetText", TextParam(PromptWords(sys, arcade)));
  };
  words.on("CoinsChanged", choose_words);
  words.on("CoinModeChanged", choose_words);

  if (!arcade) {
    BuildBottom(sys, *root, *parts);
    parts->bottom->sleep(arrival == Arrival::Returning ? 0.1 : 0.5)
        .linear(kWordsFade)
        .diffusealpha(1);
  }

  // One per-frame function moves the show on once and hands its state to every part.
  root->set_update_function(
      [&sys, parts, alive, shown = std::optional<bool>()](scene::Actor&, double) mutable {
        if (alive.expired()) return;
        const Show::State& show = Show::Update(sys);
        parts->inner->zoom(1 + 0.012 * show.kick + 0.02 * show.hit);
        parts->flash->diffusealpha(0.3 * show.kick + 0.5 * show.hit);
        Color glow = show.primary;
        glow.a = 0.45 + 0.55 * show.kick;
        parts->prompt_glow->diffuse(glow);
        if (!parts->online_word) return;
        const bool online = sys.functions.call(fn::Online);
        if (shown == online) return;
        shown = online;
        const Color c = online ? Look::Colors.Green : Look::Colors.Dim;
        parts->online_word->settext(
            sys.svc.theme.get_string(kScreenPressStart, online ? "Online" : "Offline"));
        parts->online_word->diffuse(c);
        parts->online_dot->diffuse(c);
      });

  // Start at home: the logo glides up into the title menu's header. Any other ending: it
  // swells away. Either way the words and the bottom line fade out, and the intro's picture
  // is over.
  const auto leave = [&sys, parts, alive](bool to_header) {
    if (alive.expired()) return;
    sys.product.IntroLanded = false;
    scene::Frame& logo = *parts->logo;
    logo.stoptweening();
    if (to_header) {
      const Transitions::LogoPlace title = Transitions::TitleLogo(sys);
      const Transitions::LogoPlace header = Transitions::HeaderLogo(sys);
      logo.decelerate(Transitions::LogoSeconds)
          .xy(header.x, header.y)
          .zoom(title.width > 0 ? header.width / title.width : 1);
    } else {
      logo.accelerate(kLogoAway).zoom(1.08).diffusealpha(0);
    }
    for (scene::Frame* part : {parts->words, parts->bottom}) {
      if (!part) continue;
      part->stoptweening();
      part->linear(kPartsOut).diffusealpha(0);
    }
  };
  root->on("Off", [leave, arcade](scene::Actor&) { leave(!arcade); });
  root->on("Cancel", [leave](scene::Actor&) { leave(false); });
  return root;
}

void InstallPressStart(System& sys) {
  sys.keep(sys.svc.screens.add_layer(kScreenPressStart, ScreenLayer::Underlay,
                                     [&sys] { return Underlay(sys, false); }));
  for (const char* screen : {kScreenLogo, kScreenTitleJoin}) {
    sys.keep(sys.svc.screens.add_layer(screen, ScreenLayer::Underlay,
                                       [&sys] { return Underlay(sys, true); }));
    // The arcade screens stand on the menus' stage too.
    sys.keep(sys.svc.screens.add_layer(screen, ScreenLayer::Background, [&sys] {
      return Transitions::Layer(sys, "_shared background");
    }));
  }
  // Start leaves PRESS START going on: the title menu takes over just before the logo's glide
  // ends and shows its own logo in the header at once.
  sys.keep(sys.svc.screens.add_layer(kScreenPressStart, ScreenLayer::Out, [&sys] {
    return Transitions::HoldLeaving(sys, "PressStart leaving", Transitions::LogoHandover);
  }));
}

}  // namespace qlv::PressStart
