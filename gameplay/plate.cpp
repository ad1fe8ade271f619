#include "gameplay/plate.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/ex_score.hpp"
#include "core/neighbours.hpp"
#include "core/system.hpp"
#include "gameplay/hud.hpp"
#include "look/look.hpp"
#include "platform/judgment.hpp"
#include "players/option_rows.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv {

PlateGeometry PlateGeometryOf(PlayerNumber pn, double W, bool portrait, int humans, double start,
                              bool has_avatar) {
  PlateGeometry g;
  const double cx = W / 2;
  const bool p2 = pn == PlayerNumber::P2;
  if (portrait && humans < 2) {
    g.left = start;
    g.right = W - 8;
  } else if (portrait) {
    g.left = p2 ? cx + 4 : start;
    g.right = p2 ? W - 8 : cx - 4;
  } else {
    g.left = p2 ? cx + 96 : start;
    g.right = p2 ? W - 8 : cx - 96;
  }
  g.w = g.right - g.left;
  g.h = portrait ? 64 : 52;
  g.badge = std::floor(0.85 * g.h);
  g.slant = 0.22 * g.badge;
  if (has_avatar && g.w >= 220) g.avatar = g.h - 14;
  g.content_start = g.badge + g.slant + 10 + (g.avatar ? *g.avatar + 8 : 0);
  g.score_zoom = portrait ? 0.62 : 0.52;
  g.gauge_h = std::max(8.0, std::floor(0.2 * g.h));
  g.gauge_w = g.w - g.content_start - 10;
  g.segments = std::max(10, std::min(32, static_cast<int>(std::floor(g.gauge_w / 9))));
  return g;
}

SegmentPaint PaintSegment(int i, int count, double life, double t, double beat_fraction,
                          const Color& player, const Color& far, bool workout) {
  const double filled = std::min(1.0, life) * count;
  const double f = static_cast<double>(i - 1) / std::max(1, count - 1);
  const double lit = std::clamp(filled - (i - 1), 0.0, 1.0);
  Color c;
  if (!workout && life > 0 && life < 0.25) {
    const double pulse = 0.6 + 0.4 * std::exp(-5 * beat_fraction);
    c = {1 * pulse, 0.18 * pulse, 0.22 * pulse, 1};
  } else if (life >= 1) {
    const double s = 0.75 + 0.25 * std::cos(std::numbers::pi * (4 * f - 3 * t));
    c = {(0.6 + 0.4 * player.r) * s, (0.6 + 0.4 * player.g) * s, (0.6 + 0.4 * player.b) * s, 1};
  } else {
    const double k = 0.7 + 0.3 * f;
    c = {(player.r + (far.r - player.r) * f) * k, (player.g + (far.g - player.g) * f) * k,
         (player.b + (far.b - player.b) * f) * k, 1};
  }
  const Color dim = Look::Colors.Dim;
  SegmentPaint out;
  out.lit = lit;
  out.color = {c.r * lit + dim.r * 0.12 * (1 - lit), c.g * lit + dim.g * 0.12 * (1 - lit),
               c.b * lit + dim.b * 0.12 * (1 - lit), lit > 0 ? 1.0 : 0.55};
  return out;
}

double PlateDancePoints(const System& sys, PlayerNumber pn, bool routine) {
  if (routine) {
    const PlayerStageStats* stats = sys.svc.stages.routine_stage_stats();
    return stats ? stats->percent_dp : 0.0;
  }
  return sys.svc.gameplay ? sys.svc.gameplay->percent_dance_points(pn) : 0.0;
}

std::unique_ptr<scene::Frame> Plate(System& sys, PlayerNumber pn) {
  const Hud::HudView view = Hud::ViewOf(sys);
  const std::optional<Hud::Square> back = Hud::BackButton(view);
  const double start = back            ? back->x + back->w + 6
                       : view.portrait ? 8
                                       : std::max(8.0, Look::BackButtonRight(sys, true) + 6);
  const PlateGeometry g = PlateGeometryOf(pn, view.W, view.portrait, view.human_players, start,
                                          GetPlayerAvatarPath(sys, pn).has_value());
  const double dir = pn == PlayerNumber::P1 ? 1 : -1;
  const double outer = pn == PlayerNumber::P1 ? g.left : g.right;
  const Color player = Look::PlayerColor(pn);
  const Color far = pn == PlayerNumber::P1 ? Look::Colors.Magenta : Look::Colors.Violet;
  const ActiveModifiers& o = sys.player(pn).ActiveModifiers;
  const bool tutorial = sys.functions.call(fn::Tutorial::On);
  const bool workout = sys.functions.call(fn::Workout::On);
  auto with_alpha = [](Color c, double a) {
    c.a = a;
    return c;
  };
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("Plate" + std::string(ShortName(pn))).xy(outer, 0));
  root->diffusealpha(0).addy(-12);
  root->on("On", [](scene::Actor& a) { a.decelerate(0.35).diffusealpha(1).addy(12); })
      .on("Off", [](scene::Actor& a) { a.linear(0.3).diffusealpha(0); });
  scene::Quad& glass = root->add(scene::Quad::make()
                                     .size(g.w, g.h)
                                     .xy(dir * g.w / 2, g.h / 2)
                                     .diffuse(with_alpha(Look::Colors.Night, 0.82)));
  if (dir > 0)
    glass.diffuseleftedge(with_alpha(Look::Colors.Panel, 0.95));
  else
    glass.diffuserightedge(with_alpha(Look::Colors.Panel, 0.95));
  scene::Quad& line =
      root->add(scene::Quad::make().size(g.w, 2).xy(dir * g.w / 2, g.h - 1).diffuse(player));
  if (dir > 0)
    line.diffuserightedge(with_alpha(player, 0.1));
  else
    line.diffuseleftedge(with_alpha(player, 0.1));
  // The badge: a block whose inner side leans.
  scene::Mesh& badge = root->add(scene::Mesh::make(scene::MeshMode::Quads));
  const std::array<scene::Vertex, 4> corners{
      scene::Vertex{0, 6, 0, player}, scene::Vertex{dir * (g.badge + g.slant), 6, 0, player},
      scene::Vertex{dir * g.badge, g.h - 6, 0, player}, scene::Vertex{0, g.h - 6, 0, player}};
  badge.set_vertices(corners);
  root->add(scene::Text::make(Look::Fonts.Display32)
                .settext(ShortName(pn))
                .xy(dir * (g.badge + g.slant / 2) / 2, g.h / 2)
                .zoom(g.h / 64)
                .diffuse(Look::Colors.Night));
  // Scores: the inner edge 10 from the inner end, growing outward.
  const double inner = dir * (g.w - 10);
  const double align = dir > 0 ? 1 : 0;
  scene::Text& score = root->add(scene::Text::make(Look::Fonts.Count)
                                     .name("Score")
                                     .settext(o.ShowExScore ? "0.00" : "0.00%")
                                     .halign(align)
                                     .xy(inner, 0.34 * g.h)
                                     .zoom(g.score_zoom)
                                     .diffuse(Look::Colors.Text));
  if (tutorial) score.diffusealpha(0);
  // The second score stands 10 outside the widest main score.
  score.settext(o.ShowExScore ? "100.00" : "100.00%");
  const double widest = score.zoomed_width();
  score.settext(o.ShowExScore ? "0.00" : "0.00%");
  scene::Text& other =
      root->add(scene::Text::make(Look::Fonts.Count)
                    .name("Other")
                    .settext(o.ShowExScore ? "0.00%" : "EX 0.00")
                    .halign(align)
                    .xy(inner - dir * (widest + 10), 0.36 * g.h)
                    .zoom(0.72 * g.score_zoom)
                    .diffuse(o.ShowExScore ? Look::Colors.Dim : Look::Colors.Cyan));
  if (tutorial || workout || sys.svc.style.play_mode() == PlayMode::Oni) other.visible(false);
  scene::Text* score_text = &score;
  scene::Text* other_text = &other;
  // Dance points: redrawn at the text's next update after each judgment of the player's.
  scene::Text* dp_text = o.ShowExScore ? &other : &score;
  if (!workout && sys.svc.style.play_mode() != PlayMode::Oni) {
    // In the routine style the share is the routine's, which either player's steps change.
    const bool routine = RoutineStyle(sys);
    dp_text->on("Redraw", [&sys, pn, routine](scene::Actor& a) {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f%%", PlateDancePoints(sys, pn, routine) * 100);
      static_cast<scene::Text&>(a).settext(text);
    });
    root->on("Judgment", [pn, dp_text, routine](scene::Actor&, const Value& params) {
      if (!routine && PlayerField(params) != pn) return;
      if (params.get("IsReplaySeeking").truthy()) return;
      if (dp_text->queued_segments() == 0) dp_text->queuecommand("Redraw");
    });
  }
  root->on("ExCountsChanged", [pn, score_text, other_text, ex = o.ShowExScore](
                                  scene::Actor&, const Value& params) {
    if (PlayerField(params) != pn) return;
    const Value v = params.get("ExScore");
    char text[32];
    std::snprintf(text, sizeof text, ex ? "%.2f" : "EX %.2f", v.is_number() ? v.as_number() : 0.0);
    (ex ? score_text : other_text)->settext(text);
  });
  if (!o.HideLifebar) {
    scene::Frame& life =
        root->add(scene::Frame::make().name("Life").xy(dir * g.content_start, 0.62 * g.h));
    scene::Mesh& segments = life.add(scene::Mesh::make(scene::MeshMode::Quads));
    struct Gauge {
      scene::Mesh* mesh;
      PlateGeometry g;
      double dir;
      double value = 0.5;
      double painted = -1;
    };
    auto gauge = std::make_shared<Gauge>(Gauge{&segments, g, dir});
    auto paint = [&sys, gauge, player, far, workout](double t) {
      const PlateGeometry& pg = gauge->g;
      const double step = pg.gauge_w / pg.segments;
      std::span<scene::Vertex> v = gauge->mesh->vertices(static_cast<std::size_t>(pg.segments) * 4);
      const double beat = sys.svc.position.song_beat();
      const double fraction = beat - std::floor(beat);
      for (int i = 1; i <= pg.segments; ++i) {
        const SegmentPaint p =
            PaintSegment(i, pg.segments, gauge->value, t, fraction, player, far, workout);
        const double x0 = (i - 1) * step, x1 = x0 + 0.72 * step, lean = 0.45 * pg.gauge_h;
        scene::Vertex* q = &v[static_cast<std::size_t>(i - 1) * 4];
        q[0] = {gauge->dir * (x0 + lean), 0, 0, p.color};
        q[1] = {gauge->dir * (x1 + lean), 0, 0, p.color};
        q[2] = {gauge->dir * x1, pg.gauge_h, 0, p.color};
        q[3] = {gauge->dir * x0, pg.gauge_h, 0, p.color};
      }
      gauge->painted = gauge->value;
    };
    if (sys.svc.gameplay)
      if (std::optional<double> meter = sys.svc.gameplay->life(pn)) gauge->value = *meter;
    paint(0);
    life.on("LifeChanged", [pn, gauge, workout](scene::Actor&, const Value& params) {
      if (workout || PlayerField(params) != pn) return;
      const Value v = params.get("Life");
      if (v.is_number()) gauge->value = v.as_number();
    });
    life.set_update_function([&sys, gauge, paint](scene::Actor&, double) {
      const double v = gauge->value;
      if ((v > 0 && v < 0.25) || v >= 1 || v != gauge->painted) paint(sys.svc.clock.seconds());
    });
  }
  return root;
}

}  // namespace qlv
