#include "frontend/press_start.hpp"

#include <algorithm>

#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "frontend/later_subsystems.hpp"
#include "frontend/title_picture.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/show/show.hpp"
#include "look/transitions.hpp"
#include "look/transitions_layers.hpp"
#include "look/widget.hpp"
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

// The picture: a widget that keeps the parts the per-frame work and the endings reach.
class Picture final : public Look::Widget {
 public:
  Picture(System& sys, bool arcade)
      : Widget(sys),
        arcade_(arcade),
        arrival_(ArrivalNow(sys)),
        place_(Transitions::TitleLogo(sys)) {}

 private:
  void Build() override;
  void AddLogo();
  void AddWords();
  void AddBottom();
  // One per-frame step moves the show on once and hands its state to every part.
  void Beat();
  void Leave(bool to_header);

  bool arcade_;
  Arrival arrival_;
  Transitions::LogoPlace place_;
  Part<scene::Frame> logo_, inner_, words_, prompt_, bottom_;
  Part<scene::Sprite> flash_, online_dot_;
  Part<scene::Actor> prompt_glow_;
  Part<scene::Text> online_word_;
  std::optional<bool> online_shown_;
};

void Picture::Build() {
  AddLogo();
  AddWords();
  if (!arcade_) AddBottom();
  every_frame(root(), [this](scene::Actor&, double) { Beat(); });
  // Start at home: the logo glides up into the title menu's header. Any other ending: it
  // swells away.
  on(root(), "Off", [this] { Leave(!arcade_); });
  on(root(), "Cancel", [this] { Leave(false); });
}

// The logo: plain, and an additive copy for the flashes.
void Picture::AddLogo() {
  const std::string art = Look::Art(sys(), "Logo.png");
  logo_ = add(scene::Frame::make().name("Logo").xy(place_.x, place_.y).zoom(0.9).diffusealpha(0));
  inner_ = add(logo_, scene::Frame::make().name("Inner"));
  inner_->add(scene::Sprite::make(art).name("Plain"))
      .zoomto(place_.width, place_.width * LOGO_ASPECT);
  flash_ = add(inner_,
               scene::Sprite::make(art).name("Flash").blend(scene::BlendMode::Add).diffusealpha(0));
  flash_->zoomto(place_.width, place_.width * LOGO_ASPECT);
  if (arrival_ == Arrival::Fresh)
    logo_->decelerate(kLogoIn).diffusealpha(1).zoom(1);
  else
    logo_->diffusealpha(1).zoom(1);
}

// The words and the tagline, where the intro left them; they follow the coins and the coin
// mode.
void Picture::AddWords() {
  words_ = add(TitlePrompt(sys(), PromptWords(sys(), arcade_)));
  words_->diffusealpha(arrival_ == Arrival::Landed ? 1 : 0);
  if (arrival_ != Arrival::Landed)
    words_->sleep(arrival_ == Arrival::Returning ? 0.05 : 0.35).linear(kWordsFade).diffusealpha(1);
  prompt_ = Part<scene::Frame>(*static_cast<scene::Frame*>(words_->child("Prompt")));
  prompt_glow_ = Part<scene::Actor>(*prompt_->child("Glow"));
  const auto choose_words = [this] {
    prompt_->playcommand("SetText", TextParam(PromptWords(sys(), arcade_)));
  };
  on(*words_, "CoinsChanged", choose_words);
  on(*words_, "CoinModeChanged", choose_words);
}

// At home: the band at the foot with the online state and the version.
void Picture::AddBottom() {
  System& sys = this->sys();
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  const double line_y = h - 22;
  bottom_ = add(scene::Frame::make().name("Bottom").diffusealpha(0));
  bottom_->add(scene::Quad::make()
                   .name("Band")
                   .size(w, 64)
                   .xy(w / 2, h - 32)
                   .diffuse(Color{0, 0, 0, 0.55})
                   .fadetop(1));
  online_dot_ =
      add(bottom_, scene::Sprite::make(Look::Texture(sys, "led.png")).name("Dot").xy(22, line_y));
  online_dot_->zoomto(12, 12);
  online_word_ =
      add(bottom_,
          scene::Text::make(Look::Fonts.Wide16).name("Online").halign(0).zoom(0.8).xy(34, line_y));
  scene::Text& version = bottom_->add(scene::Text::make(Look::Fonts.Body12)
                                          .name("Version")
                                          .settext(VersionLine(sys))
                                          .halign(1)
                                          .diffuse(Look::Colors.Dim)
                                          .xy(w - 18, line_y));
  version.maxwidth(0.45 * w);
  bottom_->sleep(arrival_ == Arrival::Returning ? 0.1 : 0.5).linear(kWordsFade).diffusealpha(1);
}

void Picture::Beat() {
  System& sys = this->sys();
  const Show::State& show = Show::Update(sys);
  inner_->zoom(1 + 0.012 * show.kick + 0.02 * show.hit);
  flash_->diffusealpha(0.3 * show.kick + 0.5 * show.hit);
  Color glow = show.primary;
  glow.a = 0.45 + 0.55 * show.kick;
  prompt_glow_->diffuse(glow);
  if (!online_word_) return;
  const bool online = sys.functions.call(fn::Online);
  if (online_shown_ == online) return;
  online_shown_ = online;
  const Color c = online ? Look::Colors.Green : Look::Colors.Dim;
  online_word_->settext(sys.svc.theme.get_string(kScreenPressStart, online ? "Online" : "Offline"));
  online_word_->diffuse(c);
  online_dot_->diffuse(c);
}

// Either way the words and the bottom line fade out, and the intro's picture is over.
void Picture::Leave(bool to_header) {
  System& sys = this->sys();
  sys.product.IntroLanded = false;
  logo_->stoptweening();
  if (to_header) {
    const Transitions::LogoPlace title = Transitions::TitleLogo(sys);
    const Transitions::LogoPlace header = Transitions::HeaderLogo(sys);
    logo_->decelerate(Transitions::LogoSeconds)
        .xy(header.x, header.y)
        .zoom(title.width > 0 ? header.width / title.width : 1);
  } else {
    logo_->accelerate(kLogoAway).zoom(1.08).diffusealpha(0);
  }
  for (const Part<scene::Frame>& part : {words_, bottom_}) {
    if (!part) continue;
    part->stoptweening();
    part->linear(kPartsOut).diffusealpha(0);
  }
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
  return Look::Widget::Mount<Picture>(sys, "PressStart", arcade).first;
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
