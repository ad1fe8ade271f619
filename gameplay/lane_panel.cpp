#include "gameplay/lane_panel.hpp"

#include <algorithm>
#include <cmath>

#include "core/system.hpp"
#include "core/timing.hpp"
#include "gameplay/hud.hpp"
#include "look/look.hpp"
#include "platform/judgment.hpp"
#include "scene/quad.hpp"

namespace qlv {

double LaneGlassOpacity(const std::string& filter) {
  if (filter == "Off") return 0.3;
  if (filter == "Darker") return 0.78;
  if (filter == "Darkest") return 0.92;
  return 0.6;
}

std::vector<Color> LaneColors(int columns) {
  const std::vector<Color> palette{Look::Colors.Magenta, Look::Colors.Gold, Look::Colors.Cyan,
                                   Look::Rgb(0xff4a4a), Look::Colors.Green};
  const std::size_t cycle = columns == 4 || columns == 8 ? 4 : 5;
  std::vector<Color> out;
  for (int i = 0; i < columns; ++i) out.push_back(palette[static_cast<std::size_t>(i) % cycle]);
  return out;
}

LaneSpan LaneSpanOf(bool reverse, double receptor_line, double reach, double plate, double H) {
  if (reverse) return {0, std::min(H, receptor_line + reach)};
  return {std::max(plate, receptor_line - reach), H};
}

std::unique_ptr<scene::Frame> LanePanel(System& sys, PlayerNumber pn) {
  const Style* style = sys.svc.style.current_style();
  if (style && style->type == StyleType::TwoPlayersSharedSides &&
      pn != sys.svc.players.master_player())
    return nullptr;
  const Hud::HudView view = Hud::ViewOf(sys);
  const Hud::FieldView& field = view.field(pn);
  const int columns = std::max(1, field.columns);
  const double width = field.width + 20, lane = field.width / columns;
  const double reach = Hud::ReceptorReach(view, pn) + 8;
  const LaneSpan span =
      LaneSpanOf(field.reverse, field.receptor_line, reach, Hud::PlateHeight(view), view.H);
  const double height = span.bottom - span.top;
  const Color player = Look::PlayerColor(pn);
  auto with_alpha = [](Color c, double a) {
    c.a = a;
    return c;
  };
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("LanePanel" + std::string(ShortName(pn))).xy(field.x, span.top));
  root->diffusealpha(0)
      .on("On", [](scene::Actor& a) { a.linear(0.4).diffusealpha(1); })
      .on("Off", [](scene::Actor& a) { a.linear(0.3).diffusealpha(0); });
  root->add(
      scene::Quad::make()
          .size(width, height)
          .xy(0, height / 2)
          .diffuse(with_alpha(Look::Colors.Night,
                              LaneGlassOpacity(sys.player(pn).ActiveModifiers.BackgroundFilter))));
  const std::vector<Color> colors = LaneColors(columns);
  const double flash_length = std::min(height, 220.0);
  auto flashes = std::make_shared<std::vector<scene::Actor*>>();
  for (int i = 0; i < columns; ++i) {
    const double x = -width / 2 + 10 + (i + 0.5) * lane;
    const Color c = colors[static_cast<std::size_t>(i)];
    root->add(
        scene::Quad::make().size(lane - 2, height).xy(x, height / 2).diffuse(with_alpha(c, 0.07)));
    scene::Quad& flash =
        root->add(scene::Quad::make()
                      .size(lane - 2, flash_length)
                      .xy(x, field.reverse ? height - flash_length / 2 : flash_length / 2)
                      .blend(scene::BlendMode::Add)
                      .diffuse(with_alpha(c, 0)));
    if (field.reverse)
      flash.fadetop(1);
    else
      flash.fadebottom(1);
    flashes->push_back(&flash);
    if (i + 1 < columns)
      root->add(scene::Quad::make()
                    .size(1, height)
                    .xy(x + lane / 2, height / 2)
                    .diffuse(with_alpha(Look::Colors.Text, 0.08)));
  }
  for (int side : {-1, 1}) {
    root->add(
        scene::Quad::make().size(2.5, height).xy(side * width / 2, height / 2).diffuse(player));
    scene::Quad& glow = root->add(scene::Quad::make()
                                      .size(14, height)
                                      .xy(side * (width / 2 + 7), height / 2)
                                      .blend(scene::BlendMode::Add)
                                      .diffuse(with_alpha(player, 0.22)));
    if (side < 0)
      glow.fadeleft(1);
    else
      glow.faderight(1);
  }
  root->add(
      scene::Quad::make().size(width + 5, 2.5).xy(0, field.reverse ? height : 0).diffuse(player));
  // The stop bar, at the receptor line.
  scene::Frame& stop =
      root->add(scene::Frame::make().name("Stop").y(field.receptor_line - span.top));
  scene::Quad& upper = stop.add(scene::Quad::make()
                                    .name("Upper")
                                    .size(width, 34)
                                    .y(-17)
                                    .blend(scene::BlendMode::Add)
                                    .diffuse(with_alpha(player, 0.12)));
  upper.fadetop(1);
  scene::Quad& lower = stop.add(scene::Quad::make()
                                    .name("Lower")
                                    .size(width, 34)
                                    .y(17)
                                    .blend(scene::BlendMode::Add)
                                    .diffuse(with_alpha(player, 0.12)));
  lower.fadebottom(1);
  scene::Quad& hit = stop.add(scene::Quad::make()
                                  .name("Flash")
                                  .size(width, 64)
                                  .blend(scene::BlendMode::Add)
                                  .diffuse(with_alpha(player, 0)));
  hit.fadetop(0.5).fadebottom(0.5);
  stop.add(scene::Quad::make().size(width, 2).diffuse(with_alpha(player, 0.85)));

  struct Live {
    bool reverse;
    scene::Actor *stop, *upper, *lower, *hit;
    double top;
    JudgmentEvent event;
  };
  auto live =
      std::make_shared<Live>(Live{field.reverse, &stop, &upper, &lower, &hit, span.top, {}});
  root->set_update_function([&sys, pn, live](scene::Actor&, double) {
    const double pulse = Look::Pulse(sys.svc.position.song_beat(), 6);
    live->upper->diffusealpha(0.12 + 0.12 * pulse);
    live->lower->diffusealpha(0.12 + 0.12 * pulse);
    const bool reverse =
        sys.svc.options.player_options(pn, ModsLevel::Current).amount("Reverse") > 0.5;
    if (reverse == live->reverse) return;
    live->reverse = reverse;
    const Hud::HudView now = Hud::ViewOf(sys);
    live->stop->stoptweening().decelerate(0.2).y(now.field(pn).receptor_line - live->top);
  });
  root->on("Judgment", [&sys, pn, live, flashes, player](scene::Actor&, const Value& params) {
    if (!IsEngineJudgment(sys, params) || !ReadJudgment(params, live->event)) return;
    const JudgmentEvent& e = live->event;
    if (e.player != pn || e.hold) return;
    if (e.tap == TapResult::None || e.tap == TapResult::Miss || e.tap == TapResult::AvoidMine ||
        e.tap == TapResult::CheckpointMiss)
      return;
    auto restart = [](scene::Actor& a, double alpha) {
      a.finishtweening().diffusealpha(alpha).decelerate(0.25).diffusealpha(0);
    };
    auto light = [&](int lane) {
      if (lane >= 1 && static_cast<std::size_t>(lane) <= flashes->size())
        restart(*(*flashes)[static_cast<std::size_t>(lane - 1)], 0.3);
    };
    if (e.note_count > 0)
      for (std::size_t i = 0; i < e.note_count; ++i) light(e.notes[i].column);
    else if (e.first_track)
      light(*e.first_track + 1);
    const bool best = e.tap == TapResult::W1 || e.tap == TapResult::W2;
    live->hit->finishtweening().diffusecolor(best ? Look::Colors.Text : player);
    restart(*live->hit, best ? 0.45 : 0.3);
  });
  return root;
}

}  // namespace qlv
