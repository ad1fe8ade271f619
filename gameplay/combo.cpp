#include "gameplay/combo.hpp"

#include <algorithm>
#include <cstdio>

#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "gameplay/hud.hpp"
#include "look/look.hpp"
#include "scene/text.hpp"

namespace qlv {
namespace {

constexpr double kShiftPeriod = 0.8;

struct FullComboColors {
  const char* flag;
  unsigned one, two;
};
constexpr std::array<FullComboColors, 4> kFullCombo{{{"FullComboW1", 0xC8FFFF, 0x6BF0FF},
                                                     {"FullComboW2", 0xFDFFC9, 0xFDDB85},
                                                     {"FullComboW3", 0xC9FFC9, 0x94FEC1},
                                                     {"FullComboW4", 0xFFFFFF, 0xFFFFFF}}};

std::optional<int> CountOf(const Value& params, std::string_view key) {
  const Value v = params.get(key);
  if (!v.is_number()) return std::nullopt;
  return SaturatingInt(v.as_number());
}

}  // namespace

ComboLook ComboColors(const Value& params, std::optional<Color> routine_white) {
  for (const FullComboColors& fc : kFullCombo)
    if (params.get(fc.flag).truthy()) return {true, Look::Rgb(fc.one), Look::Rgb(fc.two)};
  const Color plain =
      CountOf(params, "Combo") ? routine_white.value_or(Color{1, 1, 1, 1}) : Look::Rgb(0xed1c24);
  return {false, plain, plain};
}

std::optional<std::string> ComboText(const Value& params, const std::string& font) {
  const std::optional<int> count =
      CountOf(params, "Combo") ? CountOf(params, "Combo") : CountOf(params, "Misses");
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

std::unique_ptr<scene::Frame> PlayerCombo(System& sys, PlayerNumber pn) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Player Combo"));
  const ActiveModifiers& o = sys.player(pn).ActiveModifiers;
  const std::optional<std::string> font = ChosenComboFont(sys, pn);
  if (o.HideCombo || !font) return root;  // an invisible counter that answers nothing
  const Hud::Spot spot =
      Hud::ComboSpot(sys.svc.options.player_options(pn, ModsLevel::Current).amount("Reverse") != 0);
  root->xy(spot.x, spot.y).zoom(spot.zoom).draworder(101).visible(false);
  const std::string font_path =
      sys.svc.theme.folder_path() + "/Fonts/_Combo Fonts/" + *font + "/" + *font;
  const Style* style = sys.svc.style.current_style();
  const bool routine = style && style->type == StyleType::TwoPlayersSharedSides;
  std::optional<Color> routine_white;
  if (routine) routine_white = pn == PlayerNumber::P1 ? Look::Rgb(0xADD8E6) : Look::Rgb(0xFFC0CB);
  if (!o.HideComboExplosions) {
    for (const char* burst : {"OneHundredMilestone", "OneThousandMilestone"}) {
      const double lasts = burst[3] == 'H' ? 0.6 : 0.7;
      root->add(scene::Frame::make()
                    .name(burst)
                    .blend(scene::BlendMode::Add)
                    .visible(false)
                    .on(burst[3] == 'H' ? "HundredMilestone" : "ThousandMilestone",
                        [lasts](scene::Actor& a) {
                          a.stoptweening().visible(true).sleep(lasts).visible(false);
                        }));
    }
  }
  scene::Text& number = root->add(scene::Text::make(font_path).name("Number").zoom(0.75));
  number.shadowlength(1);
  if (routine) number.addx(pn == PlayerNumber::P1 ? -120 : 120).addy(-20);
  scene::Text* shown = &number;
  const double show_at = MetricNumber(sys, "Combo", "ShowComboAt", 4);
  const std::string font_name = *font;
  root->on("Combo",
           [shown, show_at, font_name, routine_white](scene::Actor& self, const Value& params) {
             const std::optional<int> misses = CountOf(params, "Misses");
             const int count = misses ? *misses : CountOf(params, "Combo").value_or(0);
             self.visible(count >= show_at && (misses || CountOf(params, "Combo")));
             shown->settext(ComboText(params, font_name).value_or(""));
             const ComboLook look = ComboColors(params, routine_white);
             if (look.shift) {
               shown->diffuseshift()
                   .effectperiod(kShiftPeriod)
                   .effectcolor1(look.color1)
                   .effectcolor2(look.color2);
             } else {
               shown->stopeffect().diffuse(look.color1);
             }
           });
  return root;
}

}  // namespace qlv
