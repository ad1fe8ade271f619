/*
 * Builds one player's counter and drives it from the parameters sent with each "Combo" command.
 * PlayerCombo settles the font first and returns either a bare named frame or a mounted Counter,
 * whose Build places the number and the two milestone bursts. From then on a "Combo" command sets
 * visibility, text and colour through the free functions here, which read nothing but their
 * arguments. The bursts run apart from the number, on their own milestone commands, in the colour
 * that was current when the counter was built.
 */
#include "gameplay/combo.hpp"

#include <algorithm>
#include <cstdio>

#include "core/colors.hpp"
#include "core/notefield.hpp"
#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "gameplay/hud.hpp"
#include "look/look.hpp"
#include "look/widget.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv {
namespace {

constexpr double kShiftPeriod = 0.8;

struct FullComboColors {
  const char* flag;
  unsigned one, two;
};
// The order is the priority: ComboColors stops at the first flag that is set, so W1 beats W3 when
// both are present. W4 has the same white twice, so its shift runs without a visible change.
constexpr std::array<FullComboColors, 4> kFullCombo{{{"FullComboW1", 0xC8FFFF, 0x6BF0FF},
                                                     {"FullComboW2", 0xFDFFC9, 0xFDDB85},
                                                     {"FullComboW3", 0xC9FFC9, 0x94FEC1},
                                                     {"FullComboW4", 0xFFFFFF, 0xFFFFFF}}};

// Nothing for a missing or non-numeric value keeps "no such count" apart from a count of 0, a
// difference the callers depend on.
std::optional<int> CountOf(const Value& params, std::string_view key) {
  const Value v = params.get(key);
  if (!v.is_number()) return std::nullopt;
  return SaturatingInt(v.as_number());
}

}  // namespace

ComboLook ComboColors(const Value& params, std::optional<Color> routine_white) {
  for (const FullComboColors& fc : kFullCombo)
    if (params.get(fc.flag).truthy()) return {true, Look::Rgb(fc.one), Look::Rgb(fc.two)};
  // The presence of "Combo" decides, not its size: a combo of 0 is still white. Parameters with
  // neither count come out red.
  const Color plain =
      CountOf(params, "Combo") ? routine_white.value_or(Color{1, 1, 1, 1}) : Look::Rgb(0xed1c24);
  return {false, plain, plain};
}

std::optional<std::string> ComboText(const Value& params, const std::string& font) {
  const std::optional<int> count =
      CountOf(params, "Combo") ? CountOf(params, "Combo") : CountOf(params, "Misses");
  // This font gets text even without a count: 255 gives "ff", a missing count gives "0". Negative
  // counts are raised to 0 first, since the unsigned cast would turn -1 into "ffffffff".
  if (font == "Source Code") {
    char text[24];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(std::max(0, count.value_or(0))));
    return std::string(text);
  }
  if (!count) return std::nullopt;
  return std::to_string(*count);
}

std::optional<std::string> ChosenComboFont(const System& sys, PlayerNumber pn) {
  const std::vector<std::string> fonts = GetComboFonts(sys);
  const std::string& chosen = sys.player(pn).ActiveModifiers.ComboFont;
  if (std::find(fonts.begin(), fonts.end(), chosen) != fonts.end()) return chosen;
  if (fonts.empty()) return std::nullopt;
  return fonts.front();
}

std::string VisualStyleArt(const System& sys, const std::string& name) {
  return sys.svc.theme.graphic_path("_VisualStyles/" + ThemePrefText(sys, "VisualStyle") + "/" +
                                    name);
}

namespace {

// The hundred burst: two turning explosions, the splode and the minisplode in the current
// colour, each restarting on the hundred-milestone command.
scene::Frame HundredBurst(const System& sys, const Color& current) {
  scene::Frame burst = scene::Frame::make();
  // Each of its parts queues one segment a burst, the first time mid-song.
  burst.name("OneHundredMilestone").visible(false).reservetweens(1);
  // The 0.6 seconds match the longest tween inside, the splode's. Stopping the old tweens first
  // lets a new milestone restart the burst instead of queueing behind the last one.
  burst.on("HundredMilestone",
           [](scene::Actor& a) { a.stoptweening().visible(true).sleep(0.6).visible(false); });
  burst.on("ThousandMilestone", [](scene::Actor& a) {
    a.stoptweening();
    a.playcommand("HundredMilestone");
  });
  const std::string explosion = sys.svc.theme.graphic_path("Combo 100milestone/explosion.png");
  // The two copies start at the same angle and turn a quarter circle in opposite directions while
  // they shrink from zoom 2 to 1 and fade out.
  for (const double turn : {90.0, -90.0})
    burst.add(scene::Sprite::make(explosion)
                  .blend(scene::BlendMode::Add)
                  .diffusealpha(0)
                  .reservetweens(1)
                  .on("HundredMilestone", [turn](scene::Actor& a) {
                    a.stoptweening().rotationz(0).zoom(2).diffusealpha(0.5);
                    a.linear(0.5).rotationz(turn).zoom(1).diffusealpha(0);
                  }));
  burst.add(scene::Sprite::make(VisualStyleArt(sys, "Combo 100milestone splode.png"))
                .blend(scene::BlendMode::Add)
                .diffuse(current)
                .diffusealpha(0)
                .reservetweens(1)
                .on("HundredMilestone", [](scene::Actor& a) {
                  a.stoptweening().rotationz(10).zoom(0.25).diffusealpha(0.6);
                  a.decelerate(0.6).rotationz(0).zoom(2).diffusealpha(0);
                }));
  burst.add(scene::Sprite::make(VisualStyleArt(sys, "Combo 100milestone minisplode.png"))
                .blend(scene::BlendMode::Add)
                .diffuse(current)
                .diffusealpha(0)
                .reservetweens(1)
                .on("HundredMilestone", [](scene::Actor& a) {
                  a.stoptweening().rotationz(10).zoom(0.25).diffusealpha(1);
                  a.linear(0.4).rotationz(0).zoom(1.8).diffusealpha(0);
                }));
  return burst;
}

// The thousand burst: a copy of the hundred burst and two swooshes flying apart.
scene::Frame ThousandBurst(const System& sys, const Color& current) {
  scene::Frame burst = scene::Frame::make();
  burst.name("OneThousandMilestone").visible(false).reservetweens(1);
  // Visible for 0.7 seconds, as long as the swooshes fly. On a plain hundred this frame stays
  // hidden, and the nested copy of the hundred burst with it.
  burst.on("ThousandMilestone",
           [](scene::Actor& a) { a.stoptweening().visible(true).sleep(0.7).visible(false); });
  burst.add(HundredBurst(sys, current));
  // One picture serves both directions: the second is mirrored by a half turn about the y axis and
  // ends at x -100 instead of 100.
  for (const double side : {1.0, -1.0})
    burst.add(scene::Sprite::make(VisualStyleArt(sys, "Combo 1000milestone swoosh.png"))
                  .blend(scene::BlendMode::Add)
                  .diffuse(current)
                  .diffusealpha(0)
                  .rotationy(side > 0 ? 0 : 180)
                  .reservetweens(1)
                  .on("ThousandMilestone", [side](scene::Actor& a) {
                    a.stoptweening().zoom(0.25).diffusealpha(0.7).x(0);
                    a.linear(0.7).zoom(3).diffusealpha(0).x(100 * side);
                  }));
  return burst;
}

}  // namespace

// The flag goes before the counts, so parameters with both FullComboW3 and "Combo" give the
// rainbow. FullComboW1 or FullComboW2 alone does not, and the counts decide.
CursedStep CursedComboStep(const Value& params) {
  if (params.get("FullComboW3").truthy()) return CursedStep::Rainbow;
  if (CountOf(params, "Combo")) return CursedStep::Plain;
  if (CountOf(params, "Misses")) return CursedStep::Growing;
  return CursedStep::None;
}

namespace {

// The counter: a widget that keeps its number and what the font and the style decided.
class Counter final : public Look::Widget {
 public:
  Counter(System& sys, PlayerNumber pn, std::string font)
      : Widget(sys),
        pn_(pn),
        font_(std::move(font)),
        cursed_(font_ == "Darid (Cursed)"),
        show_at_(MetricNumber(sys, "Combo", "ShowComboAt", 4)) {
    const Style* style = sys.svc.style.current_style();
    routine_ = style && style->type == StyleType::TwoPlayersSharedSides;
    // Outside the routine style routine_white_ stays empty, and ComboColors then falls back to
    // plain white.
    if (routine_)
      routine_white_ = pn == PlayerNumber::P1 ? Look::Rgb(0xADD8E6) : Look::Rgb(0xFFC0CB);
    const Value field_width = GetNotefieldWidth(sys);
    // A room of 0 stands for an unknown field width and switches off the width check in Cursed.
    room_ = field_width.is_number() ? field_width.as_number() : 0;
  }

 private:
  void Build() override {
    System& sys = this->sys();
    // Any amount of Reverse other than 0 counts as reversed, a partial one too.
    const Hud::Spot spot = Hud::ComboSpot(
        sys.svc.options.player_options(pn_, ModsLevel::Current).amount("Reverse") != 0);
    root().xy(spot.x, spot.y).zoom(spot.zoom).draworder(101).visible(false);
    if (!sys.player(pn_).ActiveModifiers.HideComboExplosions) {
      // The colour function may not be registered, hence the fallback to blue. The bursts copy the
      // colour here and do not follow later changes.
      const auto* current_color = sys.functions.find(fn::GetCurrentColor);
      const Color current = current_color ? (*current_color)() : Look::Colors.Blue;
      root().add(HundredBurst(sys, current));
      root().add(ThousandBurst(sys, current));
    }
    number_ = add(scene::Text::make(ComboFontPath(sys, font_)).name("Number").zoom(0.75));
    number_->shadowlength(1);
    // Both players share the field here, so the numbers move apart, 240 units from each other when
    // their spots coincide.
    if (routine_) number_->addx(pn_ == PlayerNumber::P1 ? -120 : 120).addy(-20);
    on(root(), "Combo", [this](scene::Actor&, const Value& params) { Combo(params); });
  }

  void Combo(const Value& params) {
    const std::optional<int> misses = CountOf(params, "Misses");
    const int count = misses ? *misses : CountOf(params, "Combo").value_or(0);
    // With ShowComboAt at 4, a count of 3 stays hidden and 4 shows. The second condition hides the
    // counter when neither count came, even if the threshold is 0.
    root().visible(count >= show_at_ && (misses || CountOf(params, "Combo")));
    number_->settext(ComboText(params, font_).value_or(""));
    // The cursed font takes its own path, and the shared colours below never touch it.
    if (cursed_) {
      Cursed(params);
      return;
    }
    const ComboLook look = ComboColors(params, routine_white_);
    if (look.shift) {
      number_->diffuseshift()
          .effectperiod(kShiftPeriod)
          .effectcolor1(look.color1)
          .effectcolor2(look.color2);
    } else {
      // Without stopeffect the shift of a lost full combo would keep running over the plain
      // colour. Both colours of the look are equal here, so color1 is enough.
      number_->stopeffect().diffuse(look.color1);
    }
  }

  // The cursed font's colours, and its growing misses kept within the field beside another
  // player.
  void Cursed(const Value& params) {
    scene::Text& shown = *number_;
    switch (CursedComboStep(params)) {
      case CursedStep::Rainbow:
        shown.rainbow();
        break;
      case CursedStep::Plain:
        // Undoes what the growing misses may have changed: zoom, alignment and position, besides
        // the colour.
        shown.stopeffect().zoom(0.75).halign(0.5).x(0).diffuse(Color{1, 1, 1, 1});
        break;
      case CursedStep::Growing: {
        shown.stopeffect().diffuse(Look::Rgb(0xed1c24));
        // The growth compounds because it starts from the zoom now in force: 0.1 percent a
        // command, so 100 misses in a row take 0.75 to about 0.83.
        shown.zoom(shown.state().zoom_x * 1.001);
        const System& sys = this->sys();
        const bool two = sys.svc.players.is_side_joined(PlayerNumber::P1) &&
                         sys.svc.players.is_side_joined(PlayerNumber::P2);
        // The text's width is unscaled, so it is multiplied by the zoom before it is compared with
        // the room. Once too wide, player 1's number is pinned by its right edge and player 2's by
        // its left, and further growth runs away from that edge.
        if (two && room_ > 0 && shown.width() * shown.state().zoom_x > room_) {
          if (pn_ == PlayerNumber::P1)
            shown.halign(1).x(shown.width());
          else
            shown.halign(0).x(-shown.width());
        }
        break;
      }
      // With neither a flag nor a count the number keeps its present look.
      case CursedStep::None:
        break;
    }
  }

  PlayerNumber pn_;
  std::string font_;
  // Must stay declared after font_: members are initialised in declaration order, and this one's
  // initialiser reads font_.
  bool cursed_;
  double show_at_;
  bool routine_ = false;
  std::optional<Color> routine_white_;
  double room_ = 0;
  Part<scene::Text> number_;
};

}  // namespace

// Both outcomes carry the name "Player Combo". The early return also guarantees that the font
// holds a value where it is dereferenced below.
std::unique_ptr<scene::Frame> PlayerCombo(System& sys, PlayerNumber pn) {
  const std::optional<std::string> font = ChosenComboFont(sys, pn);
  if (sys.player(pn).ActiveModifiers.HideCombo ||
      !font)  // an invisible counter that answers nothing
    return std::make_unique<scene::Frame>(scene::Frame::make().name("Player Combo"));
  return Look::Widget::Mount<Counter>(sys, "Player Combo", pn, *font).first;
}

}  // namespace qlv
