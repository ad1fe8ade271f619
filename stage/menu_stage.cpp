/*
 * Builds the menu stage from layers of sprites and light meshes and moves them with the music.
 * Each layer is added to one stage frame centred on the screen, and its per-frame function goes
 * into a shared list. On each update the root advances the show once and passes the same state to
 * the whole list, in the order the layers were added. The layers keep what they must remember
 * between frames, such as running rings or the current dance, in objects their functions own. The
 * flash, vignette and dim sit outside the stage frame, so its drift and zoom leave them still.
 */
#include "stage/menu_stage.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "look/look.hpp"
#include "look/show/dances.hpp"
#include "look/show/show_rules.hpp"
#include "platform/display.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/runtime.hpp"
#include "scene/sprite.hpp"
#include "stage/context.hpp"
#include "stage/light_batch.hpp"
#include "stage/menu_stage_parts.hpp"
#include "stage/stage_dances.hpp"

namespace qlv::Stage {
namespace {

constexpr double kPi = std::numbers::pi;
// The diamond of "diamond.png" fills this much of the picture across and down.
constexpr double kDiamondFill = 0.844;
// The dancers' sheets held loaded, so a change of dance never waits for one.
constexpr std::size_t kPool = 5;

Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

// The sprite starts at alpha 0 and shows nothing until the caller or its frame function gives it a
// colour.
scene::Sprite& AddSprite(const MenuStageBuild& b, const std::string& path, double x, double y,
                         bool additive = true) {
  scene::Sprite& s = b.stage.add(scene::Sprite::make(path).xy(x, y).diffuse(Color{1, 1, 1, 0}));
  if (additive) s.blend(scene::BlendMode::Add);
  return s;
}

void AddArena(const MenuStageBuild& b) {
  const std::string art = Look::ArtFor(b.cx.system, "Stage");
  b.stage.add(scene::Sprite::make(art).name("Arena"));
  // The same picture is added over itself, so the swell brightens the art's lit parts and leaves
  // black ones black.
  scene::Sprite* swell = &AddSprite(b, art, 0, 0);
  swell->name("Swell");
  b.EveryFrame([swell](const Show::State& show) {
    swell->diffusealpha(Clamp01(0.1 * show.kick + 0.3 * show.hit));
  });
}

void AddHaze(const MenuStageBuild& b) {
  const bool portrait = b.H > b.W;
  scene::Sprite* haze =
      &AddSprite(b, b.Tex("haze.png"), 0, b.Y(portrait ? 0.3 : 0.32)).name("Haze");
  haze->customtexturerect(0, 0, 1.6, 1).zoomto(1.1 * b.W, 0.55 * b.H);
  const double base = b.quiet ? 0.05 : 0.09;
  // Starts at a value that a pace of zero or more can't give, so the first frame always hands over
  // a rate.
  auto rate = std::make_shared<double>(-1);
  b.EveryFrame([haze, base, rate](const Show::State& show) {
    // The scroll rate is handed over only when it changes.
    const double u = 0.006 * show.pace;
    if (u != *rate) haze->texcoordvelocity(*rate = u, 0);
    haze->diffuse(WithAlpha(show.primary, Clamp01(base * (1 + 0.5 * show.energy + show.hit))));
  });
}

void AddDiamond(const MenuStageBuild& b) {
  const double dx = b.X(b.layout.diamond.x), dy = b.Y(b.layout.diamond.y);
  // Dividing by the fill sizes the diamond itself rather than its picture: for a frame of 300
  // units the picture is drawn about 355 across.
  const double S = b.layout.diamond_frame * b.H / kDiamondFill;
  scene::Sprite* glow = &AddSprite(b, b.Tex("flare.png"), dx, dy).name("DiamondGlow");
  glow->zoomto(1.6 * S, 1.6 * S);
  b.EveryFrame([glow](const Show::State& show) {
    glow->diffuse(WithAlpha(show.primary, Clamp01(0.06 + 0.2 * show.kick + 0.3 * show.hit)));
  });
  // Six rings running out of the diamond as the dance steps, then the inner frame's flash.
  struct Ring {
    // An age of 99 is past the longest life, so a ring that has not been started stays dark.
    double age = 99, strength = 0.8;
    Color colour;
  };
  struct Rings {
    std::array<Ring, 6> rings;
    std::size_t next = 0;
    // The step count last acted on. One change starts one ring, however many steps it covers.
    long long seen = 0;
  };
  auto rings = std::make_shared<Rings>();
  // Quads 0 to 5 are the rings and quad 6 is the inner frame's flash, which keeps its full size.
  scene::Mesh& mesh = b.stage.add(LightBatch::Make(b.Tex("diamond.png"), 7));
  mesh.name("Rings");
  LightBatch batch(mesh);
  batch.place(6, dx, dy, S, S);
  b.EveryFrame([rings, batch, dx, dy, S](const Show::State& show) mutable {
    if (show.steps != rings->seen) {
      rings->seen = show.steps;
      Ring& r = rings->rings[rings->next];
      r.age = 0;
      r.colour = Show::FloorMod(show.steps, 2) == 0 ? show.primary : show.secondary;
      r.strength = show.mode == 0 ? 0.5 : 0.85;
      // The slots are reused in turn, so a seventh ring takes over the oldest one.
      rings->next = (rings->next + 1) % rings->rings.size();
    }
    for (std::size_t i = 0; i < rings->rings.size(); ++i) {
      Ring& r = rings->rings[i];
      r.age += show.dt;
      const double life = r.age / (show.mode == 2 ? 0.5 : 0.75);
      if (life >= 1) {
        batch.color(i, Color{1, 1, 1, 0});
        continue;
      }
      // The ring grows quickly and then slows while it fades evenly: at a quarter of its life it
      // is already about 0.49 of full size, with 0.75 of its strength left.
      const double size = S * (0.1 + 0.9 * std::pow(life, 0.6));
      batch.place(i, dx, dy, size, size);
      batch.color(i, WithAlpha(r.colour, r.strength * (1 - life)));
    }
    batch.color(6, WithAlpha(show.secondary, Clamp01(0.45 * show.kick + 0.6 * show.hit)));
  });
}

void AddTowers(const MenuStageBuild& b) {
  // The screens: quadrilaterals of the art itself on their corners, so the light falls on the
  // screen's own dots, arrows and frame.
  const std::string art = Look::ArtFor(b.cx.system, "Stage");
  scene::Mesh& screens = b.stage.add(LightBatch::Make(art, 2));
  screens.name("TowerScreens");
  LightBatch batch(screens);
  double ru = 1, rv = 1;
  const std::vector<scene::Vertex>& made = screens.vertices();
  // Vertex 2 is the quad's bottom right, so its texture coordinates tell how far the picture
  // reaches into its texture. If that is 0.9375 across, a point halfway over the art samples at
  // about 0.469. They must be read before the corners below are overwritten.
  if (!made.empty()) ru = made[2].u, rv = made[2].v;
  for (std::size_t t = 0; t < 2; ++t) {
    const auto& q = b.layout.tower_screens[t];
    std::array<scene::Vertex, 4> v;
    // Top left, bottom left, bottom right, top right, as the batch's quads go.
    const std::array<std::size_t, 4> order{0, 3, 2, 1};
    for (std::size_t k = 0; k < 4; ++k) {
      const ArtPoint& p = q[order[k]];
      // Position and texture coordinates come from the same art point, so each quad lies exactly
      // over the part of the picture it brightens.
      v[k] = {b.X(p.x), b.Y(p.y), 0, Color{1, 1, 1, 0}, p.x * ru, p.y * rv};
    }
    batch.corners(t, v[0], v[1], v[2], v[3]);
  }
  b.EveryFrame([batch](const Show::State& show) mutable {
    for (std::size_t t = 0; t < 2; ++t)
      batch.color(
          t, Color{1, 1, 1, Clamp01(0.05 + 0.25 * show.kick + 0.6 * show.cabinet[t == 0 ? 2 : 3])});
  });
  // The arrows, flaring as the dance steps on them: left, down, up, right.
  scene::Mesh& arrows = b.stage.add(LightBatch::Make(b.Tex("flare.png"), 4));
  arrows.name("TowerArrows");
  LightBatch lit(arrows);
  const double size = 1.6 * b.layout.arrow_size * b.W;
  for (std::size_t d = 0; d < 4; ++d)
    lit.place(d, b.X(b.layout.arrows[d].x), b.Y(b.layout.arrows[d].y), size, size);
  b.EveryFrame([lit, &layout = b.layout](const Show::State& show) mutable {
    for (std::size_t d = 0; d < 4; ++d) {
      // Left and down follow the first tower's lamp, up and right the second's, matching the
      // screens above. Taking the larger of step and lamp keeps the flare at 0.7 when both are
      // full.
      const double lamp = show.cabinet[d < 2 ? 2 : 3];
      lit.color(d, WithAlpha(layout.arrows[d].colour, Clamp01(0.7 * std::max(show.dir[d], lamp))));
    }
  });
}

void AddPad(const MenuStageBuild& b) {
  const std::size_t rows = b.layout.pad.size();
  scene::Mesh& mesh = b.stage.add(LightBatch::Make(b.Tex("flare.png"), rows * 4));
  mesh.name("Pad");
  LightBatch batch(mesh);
  for (std::size_t r = 0; r < rows; ++r) {
    const MenuStageLayout::PadRow& row = b.layout.pad[r];
    for (std::size_t c = 0; c < 4; ++c)
      batch.place(r * 4 + c, b.X(row.x[c]), b.Y(row.y), 1.5 * row.width * b.W,
                  0.6 * row.width * b.W);
  }
  b.EveryFrame([batch, rows](const Show::State& show) mutable {
    for (std::size_t r = 0; r < rows; ++r) {
      // Later rows shine brighter: with three rows a full step gives alphas of 0.6, 0.75 and 0.9.
      const double weight = static_cast<double>(r + 1) / static_cast<double>(rows);
      for (std::size_t c = 0; c < 4; ++c) {
        const Color& tint = c == 0 || c == 3 ? Look::Colors.Magenta : Look::Colors.Cyan;
        batch.color(r * 4 + c, WithAlpha(tint, Clamp01((0.45 + 0.45 * weight) * show.dir[c])));
      }
    }
  });
}

// The dancers: a lead in the diamond's glow and two behind her either side, mirroring each
// other; they dance together, in time with the light beat.
class Dancers {
 public:
  // The values must rise with loudness, because Choose compares them to tell whether the music has
  // grown louder; kNone stays outside that test.
  enum Mood { kNone = -1, kCalm = 0, kGroove = 1, kLoud = 2 };

  Dancers(const MenuStageBuild& b) : cx_(b.cx), H_(b.H) {
    for (std::size_t i = 0; i < kPool; ++i) {
      keep_[i] = &b.stage.add(scene::Sprite::make().name("Keep" + std::to_string(i + 1)));
      keep_[i]->visible(false);
    }
    for (std::size_t i = 0; i < 3; ++i) {
      const MenuStageLayout::Spot& spot = b.layout.spots[i];
      Dancer& d = dancers_[i];
      d.spot = spot;
      d.x = b.X(spot.x);
      d.feet = b.Y(spot.feet);
      d.sprite = &b.stage.add(scene::Sprite::make().name("Dancer").visible(false));
      // Move picks the frame from the light beat, so the sprite must not advance on its own.
      d.sprite->animate(false);
    }
    Load();
  }

  // The sets by mood and the sheets held loaded, worked out again.
  void Load() {
    // Names are gathered from calm, then groove, then loud, without duplicates, until the pool is
    // full. If calm and groove already give five, a further loud dance is loaded only when danced.
    // A name with no sheet leaves its slot blank and out of the held paths.
    sets_ = MenuDanceSets(cx_);
    std::vector<std::string> names;
    for (const auto* set : {&sets_.calm, &sets_.groove, &sets_.loud})
      for (const std::string& n : *set)
        if (names.size() < kPool && std::find(names.begin(), names.end(), n) == names.end())
          names.push_back(n);
    paths_.clear();
    for (std::size_t i = 0; i < kPool; ++i) {
      const Dances::DanceSheet* d = i < names.size() ? Dances::Get(cx_.system, names[i]) : nullptr;
      if (d) paths_.emplace_back(d, Look::Art(cx_.system, "dancers/" + d->sheet));
      keep_[i]->load(d ? paths_.back().second : "_blank");
    }
    // A dancer not dancing yet holds the longest path once, so that a later change of dance
    // takes a sheet without making room for its name.
    const auto longest = std::max_element(
        paths_.begin(), paths_.end(),
        [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
    for (Dancer& d : dancers_)
      if (!d.playing && longest != paths_.end()) d.sprite->load(longest->second);
  }
  // With no dance playing, the next Choose passes both of its early returns and picks from the
  // current sets, even in the middle of a bar.
  void Redance() {
    for (Dancer& d : dancers_) d.playing = nullptr, d.mood = kNone;
  }

  void Frame(const Show::State& show) {
    for (Dancer& d : dancers_) Choose(d, show);
    for (Dancer& d : dancers_) Move(d, show);
  }

 private:
  struct Dancer {
    MenuStageLayout::Spot spot;
    double x = 0, feet = 0;
    scene::Sprite* sprite = nullptr;
    const Dances::DanceSheet* playing = nullptr;
    Mood mood = kNone;
    std::optional<long long> bar;
    double base_zoom = 1;
  };

  // Decides once a bar while a dance is playing, and on every frame while none is. A louder mood
  // changes the dance at once, but a calmer one waits for a bar divisible by 8: from groove, a
  // loud part at bar 13 switches there, while a calm one holds until 16. All three dancers see the
  // same bar, mode and phrase, which keeps them on the same dance.
  void Choose(Dancer& d, const Show::State& show) {
    if (d.bar == show.bar && d.playing) return;
    d.bar = show.bar;
    const Mood mood = show.mode == 0 ? kCalm : show.mode == 2 ? kLoud : kGroove;
    const bool louder = d.mood != kNone && mood > d.mood;
    if (d.playing && Show::FloorMod(show.bar, 8) != 0 && !louder) return;
    const std::vector<std::string>& set = sets_.ForMode(mood);
    // Noted before the set is checked, so a mood without dances keeps the current one going.
    d.mood = mood;
    if (set.empty()) return;
    // The phrase walks through the set in order: with three dances, phrase 7 takes index 1. The
    // floored remainder keeps the index in range for negative phrases too, so phrase -1 takes
    // index 2.
    const std::string& want = set[static_cast<std::size_t>(
        Show::FloorMod(show.phrase, static_cast<long long>(set.size())))];
    if (d.playing && d.playing->name == want) return;
    const auto held = std::find_if(paths_.begin(), paths_.end(),
                                   [&want](const auto& p) { return p.first->name == want; });
    // A dance beyond the held sheets is loaded when it is first danced.
    const Dances::DanceSheet* dance =
        held != paths_.end() ? held->first : Dances::Get(cx_.system, want);
    if (!dance) return;
    d.playing = dance;
    const double height = d.spot.height * H_ * dance->grow;
    if (held != paths_.end())
      d.sprite->load(held->second);
    else
      d.sprite->load(Look::Art(cx_.system, "dancers/" + dance->sheet));
    d.sprite->valign(1).x(d.x).visible(true);
    // Width and drop are in 256ths of the drawn height: at a height of 512, a width of 128 draws
    // 256 across and a drop of 16 moves the sprite down by 32.
    d.sprite->zoomto(height * dance->width / 256.0, height);
    // Read after zoomto, which sets the zoom from the loaded sheet's size; Move scales from this
    // value, so kicks never build up.
    d.base_zoom = d.sprite->state().zoom_y;
    // zoomto has just set a fresh horizontal zoom, so negating it mirrors the dancer once and
    // doesn't flip back an earlier mirroring.
    if (d.spot.mirrored) d.sprite->zoomx(-d.sprite->state().zoom_x);
    d.sprite->y(d.feet + height * dance->drop / 256.0);
  }

  void Move(Dancer& d, const Show::State& show) {
    if (!d.playing) return;
    const double pass = show.light / d.playing->beats;
    // For a dance of 8 beats and 32 frames, light beat 10 is 1.25 passes, which gives frame 8.
    // Subtracting the floor also works for a negative beat, and the clamp below catches a product
    // that rounds up to the frame count.
    const int frame = static_cast<int>(std::floor((pass - std::floor(pass)) * d.playing->frames));
    d.sprite->setstate(std::clamp(frame, 0, d.playing->frames - 1));
    const double big = show.mode == 2 ? 1.6 : show.mode == 1 ? 1 : 0.6;
    const double lean = d.playing->name == "Dance_Loop" ? 2.5 : 0.8;
    const double side = d.spot.mirrored ? -1 : 1;
    // The squash is at most 5.6 percent, on a full kick in mode 2. The bottom alignment set in
    // Choose keeps the feet in place.
    d.sprite->zoomy(d.base_zoom * (1 - 0.035 * big * show.kick));
    // The lean is zero on whole light beats and changes side from one beat to the next; mirrored
    // dancers lean the opposite way.
    d.sprite->rotationz(side * lean * big * std::sin(kPi * show.light));
    const double lift = 0.8 + 0.3 * show.kick + 0.4 * show.hit;
    const Color& c = d.spot.lead ? show.primary : show.secondary;
    d.sprite->diffuse(Color{c.r * lift, c.g * lift, c.b * lift, 1});
  }

  const StageContext& cx_;
  double H_;
  std::array<scene::Sprite*, kPool> keep_{};
  std::array<Dancer, 3> dancers_;
  MixSets sets_;
  // The held dances and their sheets' paths.
  std::vector<std::pair<const Dances::DanceSheet*, std::string>> paths_;
};

void AddDancers(const MenuStageBuild& b) {
  auto dancers = std::make_shared<Dancers>(b);
  b.EveryFrame([dancers](const Show::State& show) { dancers->Frame(show); });
  b.stage.on("StageDanceChanged", [dancers](scene::Actor& stage) {
    // Load runs while the dancers still count as playing, so it leaves their sprites alone;
    // Redance then frees them to choose again.
    dancers->Load();
    stage.playcommand("Redance");
  });
  b.stage.on("Redance", [dancers](scene::Actor&) { dancers->Redance(); });
}

}  // namespace

std::string MenuStageBuild::Tex(std::string_view name) const {
  return Look::Texture(cx.system, name);
}

// A given name wins, and an empty one means no music. Without one, the top screen's name plus "
// music" is looked up. An empty path counts as none.
std::optional<std::string> MenuStageMusic(const StageContext& cx, const MenuStageParams& params) {
  std::optional<std::string> path;
  if (params.music)
    path = params.music->empty() ? std::nullopt : cx.theme.sound_path(*params.music);
  else if (const std::string& top = cx.screens.top_screen_name(); !top.empty())
    path = cx.theme.sound_path(top + " music");
  if (path && path->empty()) path.reset();
  return path;
}

std::unique_ptr<scene::Frame> MakeMenuStage(const StageContext& cx, const MenuStageParams& params,
                                            std::weak_ptr<const void> alive) {
  const double sw = cx.display.width(), sh = cx.display.height();
  const Look::Size art = Look::StageSize(cx.system);
  const bool portrait = art.height > art.width;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Menu Stage"));
  scene::Frame& stage = root->add(scene::Frame::make().name("Stage"));
  const double base = Look::StageZoom(cx.system);
  stage.xy(sw / 2, sh / 2).zoom(base);
  // The update function at the end shares this list, which keeps it alive after the local build
  // record is gone.
  auto every = std::make_shared<std::vector<EveryFrameFn>>();
  const MenuStageBuild b{cx,           portrait ? PortraitMenuStage() : LandscapeMenuStage(),
                         art.width,    art.height,
                         params.quiet, stage,
                         *every};
  int lights = 0;
  // A frame draws its children in the order they were added, so this order is also the layering:
  // the dancers cover the back fan, and the lights added after them fall over them.
  AddArena(b);
  AddHaze(b);
  AddDiamond(b);
  AddTowers(b);
  AddBackFan(b);
  AddDancers(b);
  AddHeadsAndSweepers(b, lights);
  AddTowerFans(b);
  AddUplights(b, lights);
  AddPad(b);
  AddCrowdLights(b);
  AddStrobes(b);
  // The fit and the drift, at the music's pace: flow counts light beats.
  scene::Frame* drifting = &stage;
  b.EveryFrame([drifting, base, sw, sh](const Show::State& show) {
    const double t = show.flow / 2;
    const double punch = 0.012 * show.hit + 0.003 * show.kick * (show.mode == 2 ? 1 : 0.4);
    // Worked out from the base each frame, so nothing accumulates: a full hit and kick in mode 2
    // add 1.5 percent to the slow sway of 1 percent either way.
    drifting->zoom(base * (1 + 0.01 * std::sin(0.21 * t) + punch));
    drifting->xy(sw / 2 + std::sin(0.13 * t) * sw * 0.01, sh / 2 + std::cos(0.17 * t) * sh * 0.007);
  });
  // Over the stage, in screen units: the white flash, the dark edges, the dim.
  scene::Quad* flash = &root->add(scene::Quad::make()
                                      .name("Flash")
                                      .size(sw, sh)
                                      .xy(sw / 2, sh / 2)
                                      .blend(scene::BlendMode::Add)
                                      .diffuse(WithAlpha(Look::Colors.Text, 0)));
  b.EveryFrame([flash](const Show::State& show) { flash->diffusealpha(Clamp01(0.25 * show.hit)); });
  scene::Sprite& vignette =
      root->add(scene::Sprite::make(Look::Texture(cx.system, "vignette.png")).name("Vignette"));
  vignette.xy(sw / 2, sh / 2).zoomto(sw, sh).diffusealpha(0.45);
  if (params.dim > 0)
    root->add(scene::Quad::make()
                  .name("Dim")
                  .size(sw, sh)
                  .xy(sw / 2, sh / 2)
                  .diffuse(Color{0, 0, 0, params.dim}));

  // The music is chosen once, as the stage is built, so a default name comes from the screen on
  // top at that moment.
  Show::UseMusic(cx.system, MenuStageMusic(cx, params));
  root->set_update_function([&cx, every, alive](scene::Actor&, double) {
    // Checked before the context is used, as this function holds only a reference to it.
    if (alive.expired()) return;
    const Show::State& show = Show::Update(cx.system);
    for (const EveryFrameFn& fn : *every) fn(show);
  });
  return root;
}

}  // namespace qlv::Stage
