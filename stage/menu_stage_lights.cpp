// The menu stage's lights, drawn live over its art: the moving heads on the truss, the sweepers
// on the towers' tops, the uplights along the riser, a laser fan up from behind the dancers and
// one down from each tower, the strobes, and the crowd's phones and glow sticks. Angles are in
// degrees: 0 hangs a beam straight down from its origin, a positive angle turns its far end
// toward the left of the screen, 180 points it straight up.

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "look/look.hpp"
#include "look/show/show_rules.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/theme.hpp"
#include "scene/frame.hpp"
#include "scene/sprite.hpp"
#include "stage/cabinet_show.hpp"
#include "stage/context.hpp"
#include "stage/light_batch.hpp"
#include "stage/light_patterns.hpp"
#include "stage/menu_stage_parts.hpp"
#include "stage/show_random.hpp"
#include "stage/stage_show.hpp"

namespace qlv::Stage {
namespace {

// The degrees a beam's far end swings at a pattern's full pan.
constexpr double kPan = 56;
constexpr double kPi = std::numbers::pi;

double Deg(double radians) {
  return radians * 180 / kPi;
}
double Rad(double degrees) {
  return degrees * kPi / 180;
}

// Replaces the alpha instead of scaling it. The colour comes by value, so a palette entry passed
// in stays as it was.
Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

enum class LightKind { Head, Sweeper, Uplight };

// One moving head, sweeper or uplight: its place and what its beam worked out this frame, which
// its halo, pool and lens read.
struct Light {
  LightKind kind;
  int number;  // the lights built so far, itself included
  double x, y;
  int side;
  double beam_w, beam_l;
  double floor_y;
  // The pan at which the beam would meet the floor line in the middle of the stage, worked out
  // once in MakeLight.
  double centre;
  // A head's place in its row.
  double u = 0;
  int k = 0, n = 0;
  bool alt = false;
  // The look and the angle, carried from frame to frame.
  double a = 0, length = 1, width = 1;
  Color colour = Look::Colors.Cyan;
  // Empty until the first frame, which takes the target at once instead of swinging to it from
  // zero.
  std::optional<double> angle;
};

struct Aims {
  HeadAim head;
  LaserAim laser;
};

// One aim record for all heads and sweepers and one for all lasers, each read at once after the
// call that fills it.
Aims& SharedAims(const StageContext& cx) {
  return cx.part<Aims>();
}

// The beam works out the light's look for the frame.
void AimLight(const StageContext& cx, bool quiet, Light& l, const Show::State& show) {
  // The left half follows cabinet lamp 0. The right half follows lamp 1, as does a head at the
  // very centre, where x is 0.
  const double lamp = l.x < 0 ? show.cabinet[0] : show.cabinet[1];
  double target = 0, brightness = 0, tilt = 1, speed = 12;
  Color tint = show.secondary;
  if (l.kind == LightKind::Uplight) {
    const double lit = Patterns(cx).Par(show, l.k, 6) ? 0.55 : 0;
    // One sway takes 4 units of show.light, and each light trails the one numbered before it by an
    // eighth of that. The lean stays between 2 and 18 degrees from straight up, outwards on both
    // sides.
    const double sway = std::cos(kPi * (show.light / 2 - 0.25 * l.number));
    target = 180 + l.side * (10 + 8 * sway);
    brightness = 0.12 + (show.mode > 0 ? lit : lit / 2) + (show.mode == 2 ? 0.7 : 0.3) * show.kick;
  } else {
    HeadAim& aim = SharedAims(cx).head;
    if (l.kind == LightKind::Sweeper) {
      Patterns(cx).Sweep(show, l.side, aim);
      brightness = 0.32 + 0.2 * show.energy + 0.2 * show.kick;
    } else {
      Patterns(cx).Head(show, l.u, l.k, l.n, l.centre, aim, l.alt);
      brightness = (show.mode == 0 ? 0.55 : show.mode == 2 ? 0.72 : 0.65) + 0.28 * show.kick;
    }
    // The Text colour wins over the pattern's tint while the aim flashes or this side's lamp is
    // above 0.7.
    tint = aim.flash > 0.5 || lamp > 0.7 ? Look::Colors.Text
           : aim.tint == 2               ? show.secondary
                                         : show.primary;
    // Positive angles swing left, so the minus makes a positive pan swing right: a pan of 0.5
    // gives -28 degrees.
    target = -aim.pan * kPan;
    brightness *= aim.level;
    tilt = 1 - 0.38 * aim.tilt;
    speed = aim.speed;
  }
  // Each frame covers a share of the remaining way. At 1/60 s and speed 12 the share is 0.2, so a
  // beam 10 degrees off moves 2. The cap at 1 keeps a long frame from overshooting the target.
  const double step = std::min(1.0, show.dt * speed);
  l.angle = l.angle ? *l.angle + (target - *l.angle) * step : target;
  l.length += (tilt - l.length) * step;
  // A shortened beam widens: at a tilt of 1 the length settles at 0.62 and the width at 1.304.
  l.width = 1 + (1 - l.length) * 0.8;
  // The lamp is added after the pattern's level, so it can light a head the pattern has turned
  // off. The clamp comes before the quiet factor, which holds a quiet light to 0.7 at most.
  l.a = Clamp01(brightness + 0.45 * lamp) * (quiet ? 0.7 : 1);
  l.colour = tint;
}

// The sprite is anchored at its top edge, so that a rotation swings the far end around the light's
// origin. Alpha 0 keeps it unseen until its frame function first runs.
scene::Sprite& Hung(const MenuStageBuild& b, std::string_view texture, double x, double y) {
  return b.stage.add(scene::Sprite::make(b.Tex(texture))
                         .xy(x, y)
                         .valign(0)
                         .blend(scene::BlendMode::Add)
                         .diffuse(Color{1, 1, 1, 0}));
}

// Builds a light's sprites and registers their frames, beam first.
void AddLight(const MenuStageBuild& b, const std::shared_ptr<Light>& light) {
  Light* l = light.get();
  scene::Sprite* beam = &Hung(b, "beam.png", l->x, l->y);
  // This function must stay ahead of the light's others: it sets the angle they dereference and
  // the look they read. The closures share ownership of the Light, and quiet is copied so that
  // nothing refers back to the build struct.
  b.EveryFrame([&cx = b.cx, light, beam, quiet = b.quiet](const Show::State& show) {
    AimLight(cx, quiet, *light, show);
    beam->zoomto(light->beam_w * light->width, light->beam_l * light->length)
        .rotationz(*light->angle)
        .diffuse(WithAlpha(light->colour, light->a));
  });
  if (l->kind != LightKind::Uplight) {
    scene::Sprite* halo = &Hung(b, "beam.png", l->x, l->y);
    b.EveryFrame([light, halo](const Show::State&) {
      halo->zoomto(light->beam_w * light->width * 2.6, light->beam_l * light->length * 1.04)
          .rotationz(*light->angle)
          .diffuse(WithAlpha(light->colour, light->a * 0.28));
    });
    scene::Sprite* pool = &b.stage.add(scene::Sprite::make(b.Tex("flare.png"))
                                           .blend(scene::BlendMode::Add)
                                           .diffuse(Color{1, 1, 1, 0}));
    const double W = b.W, H = b.H;
    b.EveryFrame([light, pool, W, H](const Show::State&) {
      const double angle = *light->angle;
      // Towards the horizontal the tangent grows without bound and would throw the pool far off
      // the stage, so it is hidden from 64 degrees on.
      if (std::abs(angle) >= 64) {
        pool->diffusealpha(0);
        return;
      }
      // Where the beam's line crosses the floor, drawn in as the beam shortens. At 45 degrees,
      // with a drop of 600 and a length of 0.62, the pool lies 372 to the left and 0.095 * H above
      // the floor line.
      const double reach = std::tan(Rad(angle)) * (light->floor_y - light->y) * light->length;
      pool->xy(light->x - reach, light->floor_y - (1 - light->length) * 0.25 * H)
          .zoomto(0.17 * W * light->width, 0.06 * H)
          .diffuse(WithAlpha(light->colour, light->a * 0.6));
    });
  }
  const double lens_size = (l->kind == LightKind::Uplight ? 0.03 : 0.05) * b.W;
  scene::Sprite* lens = &b.stage.add(scene::Sprite::make(b.Tex("lens.png"))
                                         .xy(l->x, l->y)
                                         .blend(scene::BlendMode::Add)
                                         .diffuse(Color{1, 1, 1, 0}));
  lens->zoomto(lens_size, lens_size);
  b.EveryFrame([light, lens](const Show::State&) {
    // The lens still glows at 0.35 when its beam is dark, and is at full strength from a beam
    // alpha of about 0.54.
    lens->diffuse(WithAlpha(light->colour, Clamp01(0.35 + 1.2 * light->a)));
  });
}

std::shared_ptr<Light> MakeLight(const MenuStageBuild& b, LightKind kind, int number, double fx,
                                 double fy, int side) {
  auto l = std::make_shared<Light>();
  l->kind = kind;
  l->number = number;
  l->x = b.X(fx);
  l->y = b.Y(fy);
  l->side = side;
  const double wide = kind == LightKind::Sweeper ? 1.6 : kind == LightKind::Uplight ? 0.7 : 1;
  const double long_ = kind == LightKind::Sweeper ? 1.15 : kind == LightKind::Uplight ? 0.55 : 1;
  l->beam_w = b.layout.beam_width * wide;
  l->beam_l = b.layout.beam_length * long_;
  l->floor_y = b.Y(b.layout.pool_y);
  // For x = 300 and a drop of 600 the middle is 26.6 degrees away, so this gives about -0.47. The
  // minus in AimLight turns that pan back into a swing of 26.6 degrees to the left.
  l->centre = -Deg(std::atan2(l->x, l->floor_y - l->y)) / kPan;
  return l;
}

// A laser: a glow two and a half times its width, then its core, both hanging from the origin.
struct Laser {
  std::optional<double> angle;
  double target = 0, brightness = 0;
  Color colour;
};

using LaserAimFn = std::function<void(const Show::State&, Laser&)>;

// The glow's function is registered first because it runs the aim and eases the angle that the
// core's function then dereferences. The sizes are set once, since only angle, colour and alpha
// change from frame to frame.
void AddLaser(const MenuStageBuild& b, double x, double y, double width, double length,
              LaserAimFn aim) {
  auto laser = std::make_shared<Laser>();
  scene::Sprite* glow = &Hung(b, "laser.png", x, y);
  glow->zoomto(width * 2.5, length);
  scene::Sprite* core = &Hung(b, "laser.png", x, y);
  core->zoomto(width, length);
  b.EveryFrame([laser, glow, aim = std::move(aim)](const Show::State& show) {
    aim(show, *laser);
    laser->angle =
        laser->angle ? *laser->angle + (laser->target - *laser->angle) * std::min(1.0, 20 * show.dt)
                     : laser->target;
    glow->rotationz(*laser->angle)
        .diffuse(WithAlpha(laser->colour, Clamp01(laser->brightness) * 0.3));
  });
  b.EveryFrame([laser, core](const Show::State&) {
    core->rotationz(*laser->angle).diffuse(WithAlpha(laser->colour, Clamp01(laser->brightness)));
  });
}

}  // namespace

std::vector<CrowdPoint> ParseStageHands(std::string_view text, bool portrait) {
  std::vector<CrowdPoint> out;
  const Json table = ParseOutsideJson(text);
  const char* shape = portrait ? "portrait" : "landscape";
  // A table without an array for this shape gives an empty list, not an error.
  if (!table.is_object() || !table.contains(shape) || !table[shape].is_array()) return out;
  for (const Json& p : table[shape]) {
    if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
        !p[2].is_string())
      continue;
    // Any text other than "up" or "head" counts as a low hand.
    const std::string kind = p[2].get<std::string>();
    out.push_back({p[0].get<double>(), p[1].get<double>(),
                   kind == "up"     ? CrowdPoint::Up
                   : kind == "head" ? CrowdPoint::Head
                                    : CrowdPoint::Low});
  }
  return out;
}

std::vector<CrowdPoint> StageHands(const StageContext& cx, bool portrait) {
  const std::string path = cx.theme.graphic_path(std::string(kStageHandsFile));
  std::optional<std::string> text = cx.files.read(path);
  // Without the file the list is empty, and AddCrowdLights then builds nothing.
  if (!text) return {};
  return ParseStageHands(*text, portrait);
}

void AddBackFan(const MenuStageBuild& b) {
  if (b.quiet) return;
  const double x = b.X(b.layout.laser_origin.x), y = b.Y(b.layout.laser_origin.y);
  for (int j = 1; j <= 9; ++j) {
    // Spreads the nine beams evenly over -1..1: j = 1 gives -1, j = 5 gives 0 and j = 9 gives 1.
    const double o = (j - 5) / 4.0;
    AddLaser(
        b, x, y, 0.03 * b.W, 0.95 * b.H, [&cx = b.cx, o, j](const Show::State& show, Laser& l) {
          LaserAim& aim = SharedAims(cx).laser;
          Patterns(cx).Laser(show, o, j, 9, aim);
          // 180 is straight up, so an aim angle of 1 leans the beam 66 degrees to the right.
          l.target = 180 + 66 * aim.angle;
          l.colour = j % 2 == 0                            ? show.primary
                     : Show::FloorMod(show.phrase, 2) == 0 ? Look::Colors.Green
                                                           : show.secondary;
          // With every accent at 1 the factor is 1.75; AddLaser clamps the brightness when it
          // draws.
          l.brightness = aim.level * (0.5 + 0.5 * show.hat + 0.35 * show.snare + 0.4 * show.hit);
        });
  }
}

// The counter belongs to the caller and runs on across calls. Its value sets each uplight's phase
// in the sway, so building more or fewer lights before the uplights shifts their wave.
void AddHeadsAndSweepers(const MenuStageBuild& b, int& lights_built) {
  for (const MenuStageLayout::Sweeper& s : b.layout.sweepers)
    AddLight(b, MakeLight(b, LightKind::Sweeper, ++lights_built, s.x, s.y, s.side));
  for (std::size_t row = 0; row < b.layout.heads.size(); ++row) {
    const std::vector<ArtPoint>& heads = b.layout.heads[row];
    const int n = static_cast<int>(heads.size());
    for (int k = 1; k <= n; ++k) {
      // A quiet stage builds only the odd-numbered heads, in their places.
      if (b.quiet && k % 2 == 0) continue;
      const ArtPoint& p = heads[static_cast<std::size_t>(k - 1)];
      std::shared_ptr<Light> l = MakeLight(b, LightKind::Head, ++lights_built, p.x, p.y, 0);
      l->k = k;
      l->n = n;
      // The head's place from -1 to 1 across its row: of seven, k = 1 gives -1 and k = 4 gives 0.
      // A row of one would divide by zero and takes 0 instead. On a quiet stage n still counts the
      // heads left out, so the others keep their places.
      l->u = n > 1 ? (k - (n + 1) / 2.0) / ((n - 1) / 2.0) : 0;
      l->alt = row == 1;
      AddLight(b, l);
    }
  }
}

void AddTowerFans(const MenuStageBuild& b) {
  if (b.quiet) return;
  for (const MenuStageLayout::Sweeper& s : b.layout.sweepers)
    for (int j = 1; j <= 4; ++j) {
      const double o = (j - 2.5) / 1.5;
      AddLaser(b, b.X(s.x), b.Y(s.y), 0.024 * b.W, 1.1 * b.H,
               [&cx = b.cx, o, j, side = s.side](const Show::State& show, Laser& l) {
                 LaserAim& aim = SharedAims(cx).laser;
                 Patterns(cx).Laser(show, o, j, 4, aim);
                 // The side turns both fans inwards. For aim angles from -1 to 1 a beam stands 14
                 // to 74 degrees off the vertical.
                 l.target = side * (44 + 30 * aim.angle);
                 l.colour = j % 2 == 0 ? show.secondary : show.primary;
                 l.brightness =
                     aim.level * (0.4 + 0.45 * show.kick + 0.35 * show.hat + 0.4 * show.hit);
               });
    }
}

void AddUplights(const MenuStageBuild& b, int& lights_built) {
  for (int k = 1; k <= 6; ++k) {
    // Uplights left of the middle get side -1 and lean left, the others lean right.
    const double fx = b.layout.uplights[static_cast<std::size_t>(k - 1)];
    std::shared_ptr<Light> l =
        MakeLight(b, LightKind::Uplight, ++lights_built, fx, b.layout.uplight_y, fx < 0.5 ? -1 : 1);
    l->k = k;
    l->n = 6;
    AddLight(b, l);
  }
}

void AddCrowdLights(const MenuStageBuild& b) {
  if (b.quiet) return;
  const std::vector<CrowdPoint> points = StageHands(b.cx, b.H > b.W);
  if (points.empty()) return;
  struct Held {
    double x, y, phase, size, lift, behind, sway;
    Color tint;
  };
  auto held = std::make_shared<std::vector<Held>>();
  // The fixed seed gives the same crowd each time. The draws below share one sequence and some are
  // conditional, so adding or reordering one changes every light after it.
  ShowRandom random(11);
  for (const CrowdPoint& p : points) {
    Held h;
    h.x = b.X(p.x);
    h.y = b.Y(p.y);
    h.phase = 4 * random.Next();
    const bool stick = random.Next() < 0.4;
    if (stick) {
      const int pick = random.Whole(1, 3);
      h.tint = pick == 1 ? Look::Colors.Cyan : pick == 2 ? Look::Colors.Magenta : Look::Colors.Gold;
    } else {
      h.tint = Look::Colors.Text;
    }
    h.size = 0.008 * b.W * (0.8 + 0.4 * random.Next());
    h.lift = 0.006 * b.H * (p.kind == CrowdPoint::Up ? 1 : p.kind == CrowdPoint::Head ? 0.7 : 0.5);
    // About a quarter of the lights bob half a cycle out of step; the rest are shifted by less
    // than 0.06, so they don't move as one.
    h.behind = random.Next() < 0.25 ? 0.5 : 0.06 * random.Next();
    h.sway = stick ? 0.0012 * b.W : 0;
    held->push_back(h);
  }
  // The batch has one slot per point, and the loop below uses the same index for both.
  scene::Mesh& mesh = b.stage.add(LightBatch::Make(b.Tex("flare.png"), held->size()));
  mesh.name("CrowdLights");
  LightBatch batch(mesh);
  b.EveryFrame([held, batch](const Show::State& show) mutable {
    const double loud = show.mode == 2 ? 1.6 : show.mode == 0 ? 0.6 : 1;
    const double jump = show.mode == 2 ? 0.8 * show.kick : 0;
    for (std::size_t i = 0; i < held->size(); ++i) {
      const Held& h = (*held)[i];
      const double t = show.flow + h.behind;
      // Half a sine wave over the fraction of t: the light rises and returns once per unit of flow
      // and never dips below its painted place.
      const double bob = std::sin(kPi * (t - std::floor(t)));
      const double y = h.y - h.lift * (loud * bob + jump);
      const double x = h.x + h.sway * std::sin(0.5 * kPi * show.flow + h.phase);
      const double twinkle = 0.5 + 0.5 * std::sin(1.5 * show.flow + 7 * h.phase);
      // Phases run from 0 to 4, so about half the lights also flash with the hat.
      const double a = Clamp01(0.4 * twinkle + 0.3 + (h.phase > 2 ? 0.5 * show.hat : 0));
      batch.place(i, x, y, h.size, h.size);
      batch.color(i, WithAlpha(h.tint, a));
    }
  });
}

// Both tower tops flash with the same strength, on a quiet stage too. The size is fixed and only
// the alpha follows the show.
void AddStrobes(const MenuStageBuild& b) {
  for (const MenuStageLayout::Sweeper& s : b.layout.sweepers) {
    scene::Sprite* strobe = &b.stage.add(scene::Sprite::make(b.Tex("lens.png"))
                                             .xy(b.X(s.x), b.Y(s.y))
                                             .blend(scene::BlendMode::Add)
                                             .diffuse(Color{1, 1, 1, 0}));
    strobe->zoomto(0.14 * b.W, 0.14 * b.W);
    b.EveryFrame([&cx = b.cx, strobe](const Show::State& show) {
      strobe->diffuse(WithAlpha(Look::Colors.Text, Clamp01(Cabinet(cx).Strobe(show))));
    });
  }
}

}  // namespace qlv::Stage
