/*
 * Makes the mode cards and the fan they stand in. Info and PlayModeInfo turn a choice name into
 * texts, icon and colour, and a ModeCard widget builds its parts from that and answers its
 * screen's commands. The scroller moves each card's root through Place, while the card animates
 * only frames inside that root, so the two don't fight over one position. Layout supplies the
 * measures to both the cards and the fan.
 */
#include "frontend/mode_cards.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "core/colors.hpp"
#include "core/later_subsystems.hpp"
#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "frontend/system_alive.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/show/show.hpp"
#include "look/titles.hpp"
#include "look/transitions.hpp"
#include "look/widget.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"

namespace qlv::Modes {
namespace {

using Look::Colors;

struct TableEntry {
  std::string_view name, icon;
  Color color;
};

// Rows are found by name, so their order is free; a choice without a row gets kAnyOther.
constexpr TableEntry kTitleMenu[] = {
    {"1", "play", Colors.Cyan},        {"2", "edit", Colors.Green},
    {"3", "options", Colors.Blue},     {"4", "exit", Colors.Pink},
    {"5", "together", Colors.Magenta}, {"6", "account", Colors.Gold},
    {"7", "library", Colors.Violet},   {"8", "rankings", Colors.Cyan},
    {"9", "money", Colors.Gold},
};

constexpr TableEntry kPlayModes[] = {
    {"Casual", "together", Colors.Magenta},
    {"ITG", "play", Colors.Cyan},
    {"FA+", "edit", Colors.Gold},
    {"Regular", "play", Colors.Cyan},
    {"Dance", "play", Colors.Cyan},
    {"Battle", "battle", Colors.Magenta},
    {"Marathon", "marathon", Colors.Violet},
    {"Survival", "survival", Colors.Gold},
    {"Workout", "workout", Colors.Green},
    {"Tutorial", "tutorial", Colors.Blue},
    {"ITL", "itl", Colors.Gold},
    {"Computer", "computer", Colors.Pink},
    {"Player", "together", Colors.Blue},
};

constexpr TableEntry kAnyOther{"", "play", Colors.Cyan};

// The tables and the fallback are constants with static lifetime, so the returned reference stays
// valid.
template <std::size_t N>
const TableEntry& Lookup(const TableEntry (&table)[N], std::string_view name) {
  for (const TableEntry& e : table)
    if (e.name == name) return e;
  return kAnyOther;
}

std::string IconPath(const System& sys, std::string_view icon) {
  return Look::Art(sys, "modes/" + std::string(icon) + ".png");
}

// A language string, or empty when the section has no such key.
std::string StringOr(const System& sys, const std::string& section, const std::string& key) {
  return sys.svc.theme.has_string(section, key) ? sys.svc.theme.get_string(section, key)
                                                : std::string();
}

// The fan's shape.
constexpr double kMostOffset = 3.2, kHiddenBeyond = 2.9;
// Offsets count cards from the centre. Depth, shrink and fade grow with that distance, and
// kBunching narrows the steps beyond the first neighbour; PlaceFor puts them together.
constexpr double kBunching = 0.62, kDepth = 60, kShrink = 0.14, kMostShrink = 2.5;
constexpr double kTurn = 32, kFartherTurn = 6, kFade = 0.27, kMostFade = 2.6;
constexpr double kFieldOfView = 42;

// A card's look.
constexpr double kPanelFill = 0.8, kIconAbove = 0.16, kFaintIcon = 0.35;
constexpr double kTitleInset = 24, kLineInset = 28, kTwoLineTitle = 0.9;
constexpr double kGlintWidth = 0.35, kGlintInset = 16, kGlintTravel = 0.32, kGlintAlpha = 0.35;
constexpr Color kUnfocusedTint{0.72, 0.72, 0.8, 1};

// Unavailable outranks needs: a mode with both set shows the unavailable colour.
Color LineColor(const ModeCardInfo& info) {
  if (info.unavailable) return Colors.Pink;
  return info.needs ? Colors.Gold : Colors.Dim;
}

// The cast is unchecked, so every child of the title frame must be a scene::Text. All the layers
// get the same text, or the glow would no longer match the letters.
void SetTitleLayers(scene::Frame& title, const std::string& text, double spacing) {
  for (std::size_t i = 0; i < title.child_count(); ++i) {
    auto& layer = static_cast<scene::Text&>(*title.child_at(i));
    layer.vertspacing(spacing).settext(text);
  }
}

// A card: a widget that keeps its parts and what it shows while its screen lives.
class ModeCard final : public Look::Widget {
 public:
  ModeCard(System& sys, ModeCardArgs args)
      : Widget(sys), args_(std::move(args)), layout_(Layout(sys)) {
    // Without a tagline the icon and title move down by layout_.plain to use the free room.
    down_ = args_.info.tagline.empty() ? layout_.plain : 0;
  }

 private:
  void Build() override {
    AddParts();
    scene::Frame& root = this->root();
    on(root, "GainFocus", [this] { Focus(true); });
    on(root, "LoseFocus", [this] { Focus(false); });
    on(root, "On", [this] {
      SplitLongTitle();
      // One frame on, once the scroller has placed the card.
      this->root().queuecommand("DealIn");
    });
    on(root, "DealIn", [this] { DealIn(); });
    on(root, "Off", [this] { GoOn(); });
    on(root, "Cancel", [this] { GoBack(); });
    on(root, kModeRefused, [this] { ShakeHead(); });
    on(root, kMoneyMatchChanged, [this] { Refresh(); });
    every_frame(root, [this](scene::Actor&, double dt) { Beat(dt); });
  }

  void AddParts() {
    System& sys = this->sys();
    const ModeLayout& l = layout_;
    const ModeCardInfo& info = args_.info;
    // The nested frames split the work: the scroller places the root, card_ takes the focus tint
    // and the shake, and deal_ takes the way in and out. Stopping the tweens of one leaves the
    // others running.
    card_ = add(scene::Frame::make().name("Card").diffuse(kUnfocusedTint));
    deal_ = add(card_, scene::Frame::make().name("Deal"));
    const Part<scene::Frame> panel =
        add(deal_, Look::Panel(sys, {.w = l.w,
                                     .h = l.h,
                                     .color = info.unavailable ? Colors.Dim : info.color,
                                     .glow = true,
                                     .fill = kPanelFill,
                                     .Name = "Panel"}));
    // The panel may come without a "Glow" child; glow_ then stays empty, which Beat checks.
    if (scene::Actor* glow = panel->child("Glow")) glow_ = Part<scene::Actor>(*glow);
    icon_ = add(deal_, scene::Frame::make().name("Icon").y(icon_y()).diffusealpha(
                           info.unavailable ? kFaintIcon : 1));
    icon_
        ->add(scene::Sprite::make(info.icon)
                  .name("Tint")
                  .blend(scene::BlendMode::Add)
                  .diffuse(info.color))
        .zoomto(l.icon, l.icon);
    // An untinted copy over the coloured icon, both drawn additively, so raising its alpha in Beat
    // whitens the icon.
    core_ = add(
        icon_,
        scene::Sprite::make(info.icon).name("Core").blend(scene::BlendMode::Add).diffusealpha(0.3));
    core_->zoomto(l.icon, l.icon);
    title_ = add(deal_, Look::GlowText({.font = Look::Fonts.Display32,
                                        .text = info.title,
                                        .glow = info.color,
                                        .maxwidth = l.w - kTitleInset,
                                        .Name = "Title"})
                            .y(title_y()));
    line_ = add(deal_, scene::Text::make(Look::Fonts.Body12)
                           .name("Line")
                           .settext(info.tagline)
                           .diffuse(LineColor(info))
                           .y(l.tagline_y));
    // The reason a mode is unavailable may be a whole sentence, so it wraps; a tagline is held to
    // one line by squeezing it.
    if (info.unavailable)
      line_->wrapwidthpixels(l.w - kLineInset).vertspacing(-2);
    else
      line_->maxwidth(l.w - kLineInset);
    glint_ = add(deal_, scene::Sprite::make(Look::Texture(sys, "flare.png"))
                            .name("Glint")
                            .blend(scene::BlendMode::Add)
                            .diffusealpha(0));
    glint_->zoomto(kGlintWidth * l.w, l.h - kGlintInset);
  }

  double title_y() const { return layout_.title_y + down_ + (two_lines_ ? 1 : 0); }
  double icon_y() const { return -kIconAbove * layout_.h + down_; }

  // A title of several words that would be squeezed below nine tenths goes onto two lines.
  void SplitLongTitle() {
    const auto* text = title_->child_as<scene::Text>("Text");
    const std::string& words = args_.info.title;
    const std::size_t blank = words.find(' ');
    if (!text || blank == std::string::npos) return;
    // The same test as asking whether squeezing would go below 0.9. With a room of 180, a title up
    // to 200 wide stays on one line.
    if (text->width() * kTwoLineTitle <= layout_.w - kTitleInset) return;
    // Only the first blank breaks the line: "One Two Three" becomes "One" over "Two Three".
    SetTitleLayers(*title_, words.substr(0, blank) + "\n" + words.substr(blank + 1), -8);
    two_lines_ = true;
    title_->y(title_y());
    // Makes room for the title's second line.
    line_->y(layout_.tagline_y + 10);
  }

  void DealIn() {
    // The scroller has set the root's x by now; shifting deal_ by -x starts the card near the
    // centre, from where it slides out to its place.
    const double x = root().state().x;
    // Cards farther out start later: the centre one after 0.04 s, one a full spacing away after
    // 0.11 s, and from three spacings on the delay stays at 0.25 s.
    const double away = std::min(3.0, std::abs(x) / layout_.spacing);
    deal_->stoptweening().x(-x).zoom(0.86).diffusealpha(0);
    deal_->sleep(0.04 + 0.07 * away).decelerate(0.42).x(0).zoom(1).diffusealpha(1);
  }

  void GoOn() {
    if (!focused_) {
      deal_->accelerate(0.2).zoom(0.94).diffusealpha(0);
      return;
    }
    // Runs once the screen goes on, for the focused card alone, and before its flash is queued.
    if (args_.chosen) args_.chosen();
    deal_->linear(0.06).zoom(1.06).glow(Color{1, 1, 1, 0.6});
    deal_->decelerate(0.28).zoom(1.12).glow(Color{1, 1, 1, 0}).diffusealpha(0);
  }

  // Pulls the card four fifths of the way back towards the centre while it fades.
  void GoBack() { deal_->accelerate(0.28).x(-0.8 * root().state().x).zoom(0.88).diffusealpha(0); }

  void ShakeHead() {
    if (!focused_) return;
    // Finishing rather than stopping the tweens lands an earlier shake at its end. The moves add
    // up to -10 + 20 - 20 + 10 = 0, so repeated refusals don't push the card aside.
    card_->finishtweening();
    card_->linear(0.04).addx(-10).linear(0.08).addx(20).linear(0.08).addx(-20).linear(0.04).addx(
        10);
  }

  // Cards made without an `again` function keep their first texts. Otherwise only the line, its
  // colour and the shift that depends on it follow the new info; title and icon art stay as built.
  void Refresh() {
    if (!args_.again) return;
    ModeCardInfo info = args_.again();
    if (info.tagline == line_->text()) return;
    args_.info.tagline = info.tagline;
    args_.info.needs = info.needs;
    line_->settext(info.tagline).diffuse(LineColor(info));
    // Must come before the two moves below, since icon_y() and title_y() read it.
    down_ = info.tagline.empty() ? layout_.plain : 0;
    icon_->y(icon_y());
    title_->y(title_y());
  }

  void Focus(bool focused) {
    focused_ = focused;
    card_->stoptweening().decelerate(0.15).diffuse(focused ? Color{1, 1, 1, 1} : kUnfocusedTint);
    // Losing focus changes only the tint; a glint already under way plays to its end.
    if (!focused) return;
    const double w = layout_.w;
    // Puts the glint back at the left edge of its path, so quick refocusing restarts the sweep. It
    // fades in over 0.08 s, crosses in 0.3 s and fades out in 0.1 s.
    glint_->stoptweening().x(-kGlintTravel * w).diffusealpha(0);
    glint_->linear(0.08).diffusealpha(kGlintAlpha).linear(0.3).x(kGlintTravel * w);
    glint_->linear(0.1).diffusealpha(0);
  }

  // The music's share, every frame: the focus level eases, the focused card beats with the
  // kicks.
  void Beat(double dt) {
    const double target = focused_ ? 1 : 0;
    // Closes a share of the gap that depends on the frame time: a sixth at 60 frames a second. The
    // cap at 1 lets a frame of 0.1 s or more land on the target instead of overshooting it.
    level_ += (target - level_) * std::min(1.0, 10 * dt);
    const double kick = focused_ ? Show::state(sys()).kick : 0;
    icon_->zoom(1 + 0.05 * kick);
    // An unfocused card settles at 0.25; a focused one rests at 0.6 and reaches 0.9 on a kick of
    // 1.
    core_->diffusealpha(0.25 + 0.35 * level_ + 0.3 * kick);
    if (glow_) glow_->diffusealpha(0.18 + 0.6 * level_ + 0.25 * kick);
  }

  ModeCardArgs args_;
  ModeLayout layout_;
  bool focused_ = false;
  double level_ = 0;
  bool two_lines_ = false;
  double down_ = 0;
  Part<scene::Frame> card_, deal_, icon_, title_;
  Part<scene::Sprite> core_, glint_;
  Part<scene::Actor> glow_;
  Part<scene::Text> line_;
};

}  // namespace

// The values are matched to ModeLayout's fields by position, so a change to the struct must be
// made in both lists. The measures are worked out on each call from the current display, but a
// card keeps the copy it took when constructed.
ModeLayout Layout(const System& sys) {
  const double h = sys.svc.display.height();
  if (IsPortraitScreen(sys)) return {0.55 * h, 300, 400, 360, 176, 1.18, 96, 142, 24, 100, h - 24};
  return {h / 2 + 14, 190, 246, 227, 112, 1.1, 56, 90, 16, 34, h - 18};
}

// The name picks the table row, and the machine's state may pick a variant that swaps in other
// texts. FanScroller plays no part in this; the result goes to a card through ModeCardArgs.
ModeCardInfo Info(const System& sys, const std::string& name) {
  const TableEntry& entry = Lookup(kTitleMenu, name);
  const FunctionRegistry& f = sys.functions;
  std::string variant;
  if ((name == "1" || name == "2") && f.call(fn::AddSongs::None)) {
    variant = "NoSongs";
  } else if (name == "7" && !f.call(fn::Library::Open)) {
    // The variant is one key suffix, blank included: the tagline is looked up as "7 Tagline
    // NoLibrary CantAdd".
    variant = f.call(fn::AddSongs::Possible) ? "NoLibrary" : "NoLibrary CantAdd";
  } else if (name == "9" && f.call(fn::MoneyMatch::NeedsCount) > 0) {
    variant = "Needs";
  }
  const auto text = [&](const std::string& what) {
    const std::string key = name + " " + what;
    // A variant needs only the strings that differ. A missing one falls back straight to the plain
    // key, such as "7 Tagline", and a missing plain key gives an empty text.
    if (!variant.empty() && sys.svc.theme.has_string("QLVModes", key + " " + variant))
      return sys.svc.theme.get_string("QLVModes", key + " " + variant);
    return StringOr(sys, "QLVModes", key);
  };
  return {name,          IconPath(sys, entry.icon), entry.color,
          text("Title"), text("Tagline"),           variant == "Needs",
          std::nullopt};
}

ModeCardInfo PlayModeInfo(const System& sys, const std::string& name) {
  const TableEntry& entry = Lookup(kPlayModes, name);
  std::optional<std::string> unavailable;
  // Looked up with find because the function may be undefined; each mode then counts as available.
  if (const auto* why = sys.functions.find(fn::PlayModes::Unavailable)) unavailable = (*why)(name);
  std::string title = sys.svc.theme.has_string("QLVPlayModes", name + " Title")
                          ? sys.svc.theme.get_string("QLVPlayModes", name + " Title")
                          : Look::Capitals(name);
  // The reason takes the tagline's place on the card. It is copied here, so moving `unavailable`
  // into the result below does no harm.
  std::string line = unavailable ? *unavailable : StringOr(sys, "QLVPlayModes", name + " Tagline");
  return {name,  IconPath(sys, entry.icon), entry.color, std::move(title), std::move(line),
          false, std::move(unavailable)};
}

// Worked example for offset 2: x is 1.62 spacings to the right, z is -120, zoom is 0.72 of the
// layout's scale, the turn is -32 - 6 = -38 degrees and alpha is 1 - 0.54 = 0.46. Offset -2
// mirrors x and the turn.
FanPlace PlaceFor(const ModeLayout& layout, double offset) {
  // Cards beyond 3.2 share one place; as that lies past kHiddenBeyond they are invisible there.
  const double o = std::clamp(offset, -kMostOffset, kMostOffset);
  const double a = std::abs(o);
  // Offset 0 counts as the right side, which is harmless because every term that uses it is then
  // zero.
  const double side = o < 0 ? -1 : 1;
  FanPlace p{};
  p.x =
      a <= 1 ? o * layout.spacing : side * (layout.spacing + (a - 1) * kBunching * layout.spacing);
  p.z = -kDepth * a;
  p.zoom = (1 - kShrink * std::min(a, kMostShrink)) * layout.scale;
  p.rotation_y = -side * kTurn * std::min(a, 1.0) - side * kFartherTurn * std::max(0.0, a - 1);
  // The fade bottoms out at 1 - 0.27 * 2.6, about 0.3, from 2.6 on; past 2.9 the card vanishes
  // outright.
  p.alpha = a > kHiddenBeyond ? 0 : 1 - kFade * std::min(a, kMostFade);
  return p;
}

void Place(const System& sys, scene::Actor& item, double offset) {
  const FanPlace p = PlaceFor(Layout(sys), offset);
  item.x(p.x).z(p.z).zoom(p.zoom).rotationy(p.rotation_y).diffusealpha(p.alpha);
}

void SetupScroller(const System& sys, scene::Frame& scroller) {
  // PlaceFor gives cards farther from the centre a lower z, so sorting by z draws the centre card
  // over its neighbours.
  scroller.drawbyzposition(true)
      .fov(kFieldOfView)
      .vanishpoint(sys.svc.display.width() / 2, Layout(sys).y);
}

std::unique_ptr<scene::Frame> Card(System& sys, ModeCardArgs args) {
  return Look::Widget::Mount<ModeCard>(sys, "", std::move(args)).first;
}

std::unique_ptr<scene::Frame> PlayModeScroll(System& sys, const std::string& choice) {
  // With neither callback set, the chosen card only plays its flash and Refresh does nothing.
  return Card(sys, {.info = PlayModeInfo(sys, choice), .chosen = {}, .again = {}});
}

void FanScroller(System& sys, ChoiceScroller& scroller) {
  scroller.transform = [&sys](scene::Actor& card, double offset) { Place(sys, card, offset); };
  scroller.setup = [&sys](scene::Frame& s) {
    // The same point as the vanishing point in SetupScroller; if they differed, the fan's
    // perspective would lean to one side.
    s.xy(sys.svc.display.width() / 2, Layout(sys).y);
    SetupScroller(sys, s);
  };
}

ChoiceScroller PlayModeCards(System& sys) {
  ChoiceScroller cards;
  // The stored functions refer to sys, which therefore has to outlive the scroller.
  cards.item = [&sys](const std::string& choice) { return PlayModeScroll(sys, choice); };
  FanScroller(sys, cards);
  return cards;
}

void InstallPlayModeCards(System& sys) {
  // What add_choice_scroller returns is handed to sys.keep, so it isn't dropped at the end of the
  // loop step.
  for (const char* screen : {kScreenSelectPlayMode, kScreenSelectPlayMode2, kScreenSelectBattle})
    sys.keep(sys.svc.screens.add_choice_scroller(screen, PlayModeCards(sys)));
}

scene::Text PlayModeIcon(System& sys, const std::string& screen, const std::string& choice,
                         int index) {
  const Color grey{0x88 / 255.0, 0x88 / 255.0, 0x88 / 255.0, 1};
  scene::Text label = scene::Text::make("Common Bold")
                          .name("ModeName" + std::to_string(index))
                          .settext(sys.svc.theme.get_string(screen, choice))
                          .halign(1)
                          .maxwidth(256);
  // Focus grows the label to 0.75 and gives it player one's colour; losing it shrinks the label to
  // 0.3 in grey. Each stops the other's tween first, so fast scrolling doesn't queue them up.
  label.on("GainFocus", [&sys](scene::Actor& a) {
    a.stoptweening().linear(0.1).zoom(0.75).diffuse(
        sys.functions.call(fn::PlayerColor, std::optional<PlayerNumber>(PlayerNumber::P1)));
  });
  label.on("LoseFocus",
           [grey](scene::Actor& a) { a.stoptweening().linear(0.1).zoom(0.3).diffuse(grey); });
  Look::OnScreenEnd(label, [](scene::Actor& a) { a.linear(0.2).diffusealpha(0); });
  return label;
}

std::unique_ptr<scene::Frame> LeavingFlash(System& sys, const std::string& name) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto out = std::make_unique<scene::Frame>(scene::Frame::make().name(name));
  scene::Quad& flash = out->add(scene::Quad::make()
                                    .name("Flash")
                                    .size(w, h)
                                    .xy(w / 2, h / 2)
                                    .diffuse(Color{1, 1, 1, 0})
                                    .blend(scene::BlendMode::Add));
  // The quad belongs to the frame whose handler captures this pointer, so it is there whenever the
  // handler runs.
  scene::Quad* f = &flash;
  out->on("On", [&sys, f, alive = AliveToken(sys)](scene::Actor& a) {
    if (alive.expired()) return;
    Transitions::Leaving(sys, Transitions::ScreenOf(&a), false);
    // Peaks at a quarter of full white after 0.08 s, then dies away over 0.32 s; being additive,
    // it brightens the screen without covering it.
    f->linear(0.08).diffusealpha(0.25).decelerate(0.32).diffusealpha(0);
    a.sleep(0.36);
  });
  return out;
}

}  // namespace qlv::Modes
