/*
 * Builds the three-dimensional stage as one scene frame and drives it each frame from a single
 * show state. MakeStage3D fills a Build with the set's layout, the world and a list of per-frame
 * functions; each Add function puts its pieces into the world and appends the functions that light
 * or move them. The root's update function fetches the state from Show::Update and runs the list
 * in the order it was filled. The camera's function is appended before those of the dancers and
 * the heads, because it refreshes the shared eye position they turn towards.
 */
#include "stage/stage3d.hpp"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "core/display_bpm.hpp"
#include "core/notefield.hpp"
#include "core/support_checks.hpp"
#include "core/timing.hpp"
#include "gameplay/stage_seams.hpp"
#include "look/look.hpp"
#include "look/show/dances.hpp"
#include "look/show/show.hpp"
#include "platform/display.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/gameplay.hpp"
#include "platform/screens.hpp"
#include "platform/song_position.hpp"
#include "platform/song_selection.hpp"
#include "platform/theme.hpp"
#include "scene/mesh.hpp"
#include "scene/model.hpp"
#include "scene/proxy.hpp"
#include "scene/quad.hpp"
#include "scene/render_target.hpp"
#include "scene/runtime.hpp"
#include "scene/sprite.hpp"
#include "scene/stage.hpp"
#include "stage/context.hpp"
#include "stage/light_patterns.hpp"
#include "stage/menu_stage_parts.hpp"
#include "stage/song_intro.hpp"
#include "stage/stage_camera.hpp"
#include "stage/stage_dancers.hpp"
#include "stage/stage_sets.hpp"
#include "stage/stage_show.hpp"

namespace qlv::Stage {

namespace {

constexpr double kPan = 40;  // degrees a head swings at a full pan
const Color kDanger{1, 0.32, 0.32, 1}, kFailed{0.42, 0.42, 0.52, 1};
constexpr double kNear = 10, kFar = 8000;
// The render target's size. AddBigScreen takes the same pair as the size of both picture and
// texture, so the curved screen's crop is right only while the two agree.
constexpr double kSongScreenWidth = 960, kSongScreenHeight = 540;
constexpr const char* kMannequin = "_Quorlavine/models/Dancer.gltf";
constexpr const char* kEventStageModel = "_Quorlavine/models/EventStage.gltf";
constexpr const char* kEventStageNeon = "_Quorlavine/models/EventStage neon.gltf";
constexpr const char* kCrowdSheet = "_Quorlavine/crowd 8x2.png";

// t is not clamped here, so the easing callers cap their step at 1: a long frame then lands on the
// target instead of shooting past it.
double Lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

double Deg(double radians) {
  return radians * 180 / std::numbers::pi;
}

double Rad(double degrees) {
  return degrees * std::numbers::pi / 180;
}

// Takes the colour by value, so the show's shared state keeps its own alpha.
Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

// The channels are not clamped and may pass 1, as a crowd lift of 1.5 makes them. The alpha is set
// apart and does not follow k.
Color Scaled(const Color& c, double k, double alpha = 1) {
  return {c.r * k, c.g * k, c.b * k, alpha};
}

scene::StageShot ToScene(const CameraShot& s) {
  return {{s.eye.x, s.eye.y, s.eye.z}, {s.at.x, s.at.y, s.at.z}, s.fov, s.sway};
}

// What the pieces share while they are built.
struct Build {
  const StageContext& cx;
  // Refers to the copy that the root's update function keeps alive, not to a local of MakeStage3D.
  const StageSetLayout& layout;
  bool full;
  scene::Stage& world;
  // The list the root runs. Build itself is a local of MakeStage3D, so a function put here has to
  // copy the pointers and values it needs and must not capture the Build.
  std::vector<EveryFrameFn>& every;
  std::shared_ptr<Vec3d> eye;  // the camera's eye as last read
  std::string song_screen;     // the song screen's texture, when there is one

  void EveryFrame(EveryFrameFn fn) const { every.push_back(std::move(fn)); }
  std::string Tex(std::string_view name) const { return Look::Texture(cx.system, name); }
  double Facing(double x, double z) const { return Deg(std::atan2(eye->x - x, eye->z - z)); }
};

const Song* CurrentSong(const StageContext& cx) {
  return cx.selection.current_song();
}

// The song's picture for a screen: its background, else its jacket, else its banner.
std::string SongPicture(const StageContext& cx, bool jacket_first) {
  const Song* song = CurrentSong(cx);
  if (!song) return "";
  // jacket_first swaps the first two choices; the banner stays last either way.
  const Text* order[] = {jacket_first ? &song->jacket : &song->background,
                         jacket_first ? &song->background : &song->jacket, &song->banner};
  for (const Text* p : order)
    if (!p->empty()) return *p;
  // The empty path covers both no song and a song without any of the three pictures; callers hide
  // their picture on it.
  return "";
}

// ---- The night, the set's pieces and the big screen --------------------------------------

// The screen's "SongBackground" (null without one), hidden so that the song's background shows
// on the stage's big screen rather than behind the stage.
scene::Actor* HideSongBackground(const StageContext& cx) {
  // Both steps may come up empty: there may be no top screen, and a screen need not have that
  // layer.
  scene::Frame* screen = cx.screens.top_screen_frame();
  scene::Actor* back = screen ? screen->child("SongBackground") : nullptr;
  if (back) back->visible(false);
  return back;
}

// As the stage comes on the proxy shows the song's background as the engine draws it; without
// that layer the proxy draws nothing.
void ShowSongBackground(const StageContext& cx, scene::Proxy& proxy) {
  proxy.on("On", [&cx](scene::Actor& self) {
    // The handler hangs on the proxy itself, so self is that proxy and the cast holds. A null
    // target is passed on when the screen has no background.
    static_cast<scene::Proxy&>(self).settarget(HideSongBackground(cx));
  });
}

void AddNebula(const Build& b) {
  const auto& n = b.layout.NEBULA;
  scene::Sprite& s = b.world.add(scene::Sprite::make(b.Tex("nebula.png")).name("Nebula"));
  s.xy(0, n.y).z(n.z).zoomto(n.w, n.h);
  // The drifting coordinates leave the 0 to 1 range, so the texture has to wrap for the picture to
  // go on without an edge.
  s.customtexturerect(0, 0, n.u, n.v).texcoordvelocity(0.004, 0).texturewrapping(true);
  scene::Sprite* p = &s;
  b.EveryFrame([p](const Show::State& show) {
    p->diffuse(WithAlpha(show.primary, Clamp01(0.18 + 0.1 * show.energy)));
  });
}

// The body and its neon share one place and zoom so that the additive neon lies exactly on the
// body; move or scale both together. The height is written in model units: 0.6 of them at zoom 170
// is 102 up, since y grows downwards.
void AddEventBack(const Build& b) {
  b.world.add(scene::Model::make(b.cx.theme.graphic_path(kEventStageModel))
                  .name("EventStage")
                  .xy(0, -0.6 * 170)
                  .z(-470)
                  .zoom(170));
  scene::Model& neon = b.world.add(scene::Model::make(b.cx.theme.graphic_path(kEventStageNeon))
                                       .name("EventStageNeon")
                                       .xy(0, -0.6 * 170)
                                       .z(-470)
                                       .zoom(170)
                                       .blend(scene::BlendMode::Add));
  scene::Model* p = &neon;
  b.EveryFrame([p](const Show::State& show) {
    // With additive blending the scaled colour is the brightness: 0.55 at rest, up to 1.2 when
    // kick and hit are both 1.
    p->diffuse(Scaled(show.primary, 0.55 + 0.35 * show.kick + 0.3 * show.hit));
  });
}

void AddArenaBack(const Build& b) {
  b.world.add(scene::Quad::make()
                  .name("Floor")
                  .size(7200, 6000)
                  .rotationx(90)
                  .z(-600)
                  .diffuse(Color{0.02, 0.026, 0.06, 1}));
  // The spacing sets the vertex count: 200 gives 37 lines across and 31 in depth, 300 gives 25 and
  // 21. The lines span x from -3600 to 3600 and z from -3600 to 2400, exactly the floor's extent.
  const double step = b.full ? 200 : 300;
  std::vector<scene::Vertex> lines;
  // Makes a line as a flat quad 5 wide, broadened in x when it runs along z and in z otherwise. It
  // lies at y -1, just above the floor at 0, so the two do not compete for the same depth.
  const auto strip = [&lines](double x0, double z0, double x1, double z1, bool along_z) {
    const double hw = 2.5;
    const double dx = along_z ? hw : 0, dz = along_z ? 0 : hw;
    for (auto [x, z] : {std::pair{x0 - dx, z0 - dz}, std::pair{x0 + dx, z0 + dz},
                        std::pair{x1 + dx, z1 + dz}, std::pair{x1 - dx, z1 - dz}})
      lines.push_back({x, -1, z, {1, 1, 1, 1}, 0, 0});
  };
  // The tiny allowance keeps the last line when the running sum rounds to just above the limit;
  // the loop below does the same.
  for (double x = -3600; x <= 3600 + 1e-9; x += step) strip(x, -3600, x, 2400, true);
  for (double z = -3600; z <= 2400 + 1e-9; z += step) strip(-3600, z, 3600, z, false);
  scene::Mesh& grid = b.world.add(
      scene::Mesh::make(scene::MeshMode::Quads).name("Grid").blend(scene::BlendMode::Add));
  grid.set_vertices(std::move(lines));
  scene::Mesh* p = &grid;
  b.EveryFrame([p](const Show::State& show) {
    // The vertices are white, so this one colour tints the whole grid. Its alpha runs from 0.12 to
    // 0.45 for kicks and hits between 0 and 1.
    p->diffuse(WithAlpha(show.primary, Clamp01(0.12 + 0.18 * show.kick + 0.15 * show.hit)));
  });
}

// Adds a picture that finds its own file, both when the stage comes on and whenever the current
// song changes. Without a picture it hides, and whatever the caller put behind it shows.
void AddScreenPicture(const Build& b, scene::Frame& frame, double w, double h, bool jacket_first) {
  scene::Sprite& pic = frame.add(scene::Sprite::make().name("Picture"));
  scene::Sprite* p = &pic;
  const StageContext* cx = &b.cx;
  // Copies the pointers and sizes because the handlers run long after the Build is gone.
  const auto load = [p, cx, w, h, jacket_first](scene::Actor&) {
    const std::string path = SongPicture(*cx, jacket_first);
    p->visible(!path.empty());
    if (!path.empty()) p->load(path).cropto(w, h);
  };
  pic.on("On", load).on(GameplayMessages::CurrentSongChanged, load);
}

void AddArenaMiddle(const Build& b) {
  constexpr double kW = 640, kH = 380;
  for (int side : {-1, 1}) {
    scene::Frame& f = b.world.add(scene::Frame::make().name(side < 0 ? "SideLeft" : "SideRight"));
    // Mirrored by side: the left screen stands at x -1150 turned +28 degrees, the right one at
    // 1150 turned -28, so both face the middle.
    f.xy(side * 1150, -560).z(-1080).rotationy(-side * 28);
    // Added before the black panel, which covers its middle; what remains is the rim, since the
    // glow is 14 percent wider and 24 percent higher than the screen.
    scene::Sprite& glow = f.add(scene::Sprite::make(b.Tex("frame glow.png"))
                                    .zoomto(1.14 * kW, 1.24 * kH)
                                    .blend(scene::BlendMode::Add));
    f.add(scene::Quad::make().size(kW, kH).diffuse(Color{0, 0, 0, 1}));
    AddScreenPicture(b, f, kW, kH, true);
    scene::Sprite& led =
        f.add(scene::Sprite::make(b.Tex("led.png")).zoomto(kW, kH).blend(scene::BlendMode::Add));
    // Repeats the LED pattern once per 48 units, about 13.3 times across and 7.9 down, which needs
    // wrapping.
    led.customtexturerect(0, 0, kW / 48, kH / 48).texturewrapping(true);
    scene::Sprite *g = &glow, *l = &led;
    b.EveryFrame([g, l, side](const Show::State& show) {
      g->diffuse(WithAlpha(side < 0 ? show.primary : show.secondary,
                           Clamp01(0.2 + 0.35 * show.kick + 0.3 * show.hit)));
      l->diffuse(WithAlpha(show.primary, Clamp01(0.06 + 0.1 * show.kick)));
    });
  }
}

// Builds a box front out of flat pieces whose numbers depend on each other: the top reaches from z
// -680 to -360, the face stands at z -360 from y -90 to 0, and the glowing edge runs where they
// meet.
void AddArenaFront(const Build& b) {
  b.world.add(scene::Quad::make()
                  .name("RiserTop")
                  .size(1100, 320)
                  .rotationx(90)
                  .xy(0, -90)
                  .z(-520)
                  .diffuse(Color{0.03, 0.035, 0.08, 1}));
  b.world.add(scene::Quad::make()
                  .name("RiserFace")
                  .size(1100, 90)
                  .xy(0, -45)
                  .z(-360)
                  .diffuse(Color{0.02, 0.025, 0.06, 1}));
  scene::Quad& edge = b.world.add(scene::Quad::make()
                                      .name("RiserEdge")
                                      .size(1100, 6)
                                      .xy(0, -90)
                                      .z(-360)
                                      .blend(scene::BlendMode::Add));
  scene::Quad* p = &edge;
  b.EveryFrame([p](const Show::State& show) {
    p->diffuse(WithAlpha(show.secondary, Clamp01(0.5 + 0.5 * show.kick)));
  });
}

// Has two forms. A curved wall is a mesh strip textured with the render target or a picture file;
// a flat wall is a frame holding either a proxy of the engine's background or, on a portrait
// display, a picture.
void AddBigScreen(const Build& b) {
  const auto& wall = b.layout.WALL;
  if (wall.curve) {
    const auto& c = *wall.curve;
    scene::Mesh& strip =
        b.world.add(scene::Mesh::make(scene::MeshMode::QuadStrip).name("BigScreen"));
    scene::Mesh* p = &strip;
    const StageContext* cx = &b.cx;
    const StageSetLayout::Curve curve = c;
    // Copied by value for the handlers. It is empty when MakeStage3D made no render target, and
    // then the song's picture file is used.
    const std::string live = b.song_screen;
    const auto refresh = [p, cx, curve, live](scene::Actor&) {
      const std::string path = live.empty() ? SongPicture(*cx, false) : live;
      p->visible(!path.empty());
      if (path.empty()) return;
      p->texture(path);
      // The song screen is all picture; a picture file may sit in a larger texture.
      TextureInfo* info = live.empty() ? scene::Runtime::Current().textures() : nullptr;
      // A size that is missing or zero falls back to 1 in the lines below, and the texture's size
      // falls back to the picture's, so none of the divisions meets a zero from here.
      const TextureSize size = !live.empty() ? TextureSize{kSongScreenWidth, kSongScreenHeight,
                                                           kSongScreenWidth, kSongScreenHeight}
                               : info        ? info->size(path).value_or(TextureSize{})
                                             : TextureSize{};
      const double iw = size.image_width > 0 ? size.image_width : 1;
      const double ih = size.image_height > 0 ? size.image_height : 1;
      const double tw = size.texture_width > 0 ? size.texture_width : iw;
      const double th = size.texture_height > 0 ? size.texture_height : ih;
      // The screen's shape over the picture's. Above 1 the picture is too tall and loses top and
      // bottom, below 1 it loses its sides. A 2:1 screen with a 16:9 picture gives 1.125, so cv is
      // about 0.056 and that share goes from the top and again from the bottom.
      const double fit = (2 * curve.half / (curve.bottom - curve.top)) / (iw / ih);
      const double cu = fit < 1 ? (1 - fit) / 2 : 0, cv = fit > 1 ? (1 - 1 / fit) / 2 : 0;
      // Twenty-five columns of a top and a bottom vertex; the count has to match the loop's 0 to
      // 24.
      std::span<scene::Vertex> v = p->vertices(50);
      for (int i = 0; i <= 24; ++i) {
        const double f = i / 24.0, x = Lerp(-curve.half, curve.half, f), z = curve.At(x);
        // The crop is in shares of the picture, and the last factor turns them into shares of the
        // texture: a picture 640 wide in a texture 1024 wide ends at u 0.625.
        const double u = Lerp(cu, 1 - cu, f) * (iw / tw);
        const Color grey{0.72, 0.72, 0.72, 1};
        v[static_cast<std::size_t>(2 * i)] = {x, curve.top, z, grey, u, cv * (ih / th)};
        v[static_cast<std::size_t>(2 * i + 1)] = {x, curve.bottom,        z, grey,
                                                  u, (1 - cv) * (ih / th)};
      }
    };
    strip
        .on("On",
            [refresh, cx](scene::Actor& self) {
              // Needed here because without a render target there is no proxy whose handler would
              // hide the background.
              HideSongBackground(*cx);
              refresh(self);
            })
        .on(GameplayMessages::CurrentSongChanged, refresh);
    return;
  }
  const double sw = b.cx.display.width(), sh = b.cx.display.height();
  // Fits the whole display into the wall. A 1920 by 1080 display on a wall 1280 by 600 takes the
  // smaller of 0.667 and 0.556 and comes out about 1067 by 600; with no wall height the width
  // alone decides.
  const double scale = wall.h ? std::min(wall.w / sw, *wall.h / sh) : wall.w / sw;
  const bool wide = sw >= sh;
  // A portrait display's background would be a tall strip, so the screen becomes a 16:9 frame as
  // wide as the wall and shows a picture file instead.
  const double w = wide ? sw * scale : wall.w, h = wide ? sh * scale : wall.w * 9 / 16;
  scene::Frame& f = b.world.add(scene::Frame::make().name("BigScreen"));
  f.xy(0, wall.y).z(wall.z);
  if (wall.glow) {
    // Goes in before the black panel, so that the panel leaves just its rim visible.
    scene::Sprite& glow = f.add(scene::Sprite::make(b.Tex("frame glow.png"))
                                    .zoomto(1.12 * w, 1.18 * h)
                                    .blend(scene::BlendMode::Add));
    scene::Sprite* g = &glow;
    b.EveryFrame([g](const Show::State& show) {
      g->diffuse(WithAlpha(show.primary, Clamp01(0.25 + 0.35 * show.kick + 0.4 * show.hit)));
    });
  }
  f.add(scene::Quad::make().size(w, h).diffuse(Color{0, 0, 0, 1}));
  if (wide) {
    // The whole background as the engine draws it (its changes too), fitted to the picture.
    scene::Proxy& live = f.add(scene::Proxy::make().name("SongBackground"));
    // The background is laid out from the display's top left corner, so it moves back by half its
    // scaled size to sit centred in the frame.
    live.zoom(scale).xy(-scale * sw / 2, -scale * sh / 2);
    ShowSongBackground(b.cx, live);
  } else {
    AddScreenPicture(b, f, w, h, false);
  }
  // Lies over the picture and dims it by 30 percent.
  f.add(scene::Quad::make().size(w, h).diffuse(Color{0, 0, 0, 0.3}));
  if (b.full) {
    scene::Sprite& led =
        f.add(scene::Sprite::make(b.Tex("led.png")).zoomto(w, h).blend(scene::BlendMode::Add));
    led.customtexturerect(0, 0, w / 64, h / 64).texturewrapping(true).diffusealpha(0.06);
  }
}

// ---- The lights ----------------------------------------------------------------------------

void AddHaze(const Build& b) {
  scene::Sprite& haze = b.world.add(scene::Sprite::make(b.Tex("haze.png")).name("Haze"));
  haze.xy(0, -540).z(-600).zoomto(3400, 1300).blend(scene::BlendMode::Add);
  // Shows 1.6 widths of the texture and lets them drift, which takes wrapping.
  haze.customtexturerect(0, 0, 1.6, 1).texcoordvelocity(0.01, 0).texturewrapping(true);
  scene::Sprite* p = &haze;
  b.EveryFrame([p](const Show::State& show) {
    p->diffuse(WithAlpha(show.primary, Clamp01(0.05 + 0.04 * show.energy + 0.08 * show.hit)));
  });
}

void AddDanceFloor(const Build& b) {
  scene::Mesh& floor = b.world.add(
      scene::Mesh::make(scene::MeshMode::Quads).name("DanceFloor").blend(scene::BlendMode::Add));
  // The rows start at this z and step towards the viewer, as z grows that way.
  const double z_edge = b.layout.DANCEFLOOR;
  {
    // Twelve by five tiles of 92 on a pitch of 102, four vertices each. The offset of 5 centres
    // them: x runs from -607 to 607. They lie at y -2, above the arena's grid at -1.
    std::span<scene::Vertex> v = floor.vertices(12 * 5 * 4);
    std::size_t k = 0;
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 12; ++c) {
        const double x0 = (c - 6) * 102 + 5, z0 = z_edge + r * 102;
        for (auto [x, z] : {std::pair{x0, z0}, std::pair{x0 + 92, z0}, std::pair{x0 + 92, z0 + 92},
                            std::pair{x0, z0 + 92}})
          v[k++] = {x, -2, z, {0, 0, 0, 1}, 0, 0};
      }
  }
  scene::Mesh* p = &floor;
  b.EveryFrame([p](const Show::State& show) {
    // Just the colours are rewritten; the positions laid at build time are kept, so the count
    // asked for must stay the same as there.
    std::span<scene::Vertex> v = p->vertices(12 * 5 * 4);
    // The wave leaves the middle on each beat and moves 8 columns a beat. The outermost columns,
    // 5.5 from the middle, are reached at about 0.69 of the beat.
    const double beat = show.light - std::floor(show.light), wave = beat * 8;
    const long long lb = static_cast<long long>(std::floor(show.light));
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 12; ++c) {
        const double from_middle = std::abs(c + 0.5 - 6);
        // Light falls off over 1.4 columns either side of the wave. A quarter into the beat the
        // wave is at 2, and the columns 1.5 and 2.5 from the middle both get about 0.64.
        const double ring = Clamp01(1 - std::abs(from_middle - wave) / 1.4);
        const double lane = show.dir[static_cast<std::size_t>(c % 4)];
        // The light squares trade places each beat. The second remainder keeps the parity at 0 or
        // 1 when the beat is negative, before the song's start.
        const double checker = ((c + r + lb) % 2 + 2) % 2 == 0 ? 0.25 : 0.06;
        const double bass = show.cabinet[c < 6 ? 4 : 5];
        const double level = Clamp01(checker * (show.mode > 0 ? 1 : 0.4) + 0.65 * ring * show.kick +
                                     0.35 * lane + 0.5 * show.hit + 0.45 * bass);
        // Uses the parity without the beat, so a tile keeps its colour role while its brightness
        // alternates.
        const Color& tint = (c + r) % 2 == 0 ? show.primary : show.secondary;
        const Color col = Scaled(tint, level);
        // Must follow the build loop's order: row 2, column 3 is tile 27 and starts at vertex 108.
        const std::size_t at = static_cast<std::size_t>((r * 12 + c) * 4);
        for (std::size_t i = 0; i < 4; ++i) v[at + i].color = col;
      }
  });
}

void AddTowers(const Build& b) {
  const auto& t = b.layout.TOWERS;
  for (int side : {-1, 1}) {
    scene::Frame& f = b.world.add(scene::Frame::make().name(side < 0 ? "TowerLeft" : "TowerRight"));
    // Turned by opposite signs, so the two towers mirror each other.
    f.xy(side * t.x, t.y).z(t.z).rotationy(-side * t.turn);
    f.add(scene::Quad::make().size(t.w, t.h).diffuse(Color{0.012, 0.016, 0.04, 1}));
    const Color body{0.03, 0.035, 0.07, 1};
    // Closes the box behind the front face: for each sign one side wall and one top or bottom, all
    // centred half the depth back.
    for (int e : {-1, 1}) {
      f.add(scene::Quad::make()
                .size(t.depth, t.h)
                .x(e * t.w / 2)
                .z(-t.depth / 2)
                .rotationy(90)
                .diffuse(body));
      f.add(scene::Quad::make()
                .size(t.w, t.depth)
                .y(e * t.h / 2)
                .z(-t.depth / 2)
                .rotationx(90)
                .diffuse(body));
    }
    // The panel, the tubes and the arrows stand 1, 2 and 3 in front of the face, so that no two
    // layers share a depth.
    scene::Sprite& panel = f.add(scene::Sprite::make(b.Tex("tower panel (mipmaps).png"))
                                     .z(1)
                                     .zoomto(0.94 * t.w, 0.96 * t.h)
                                     .blend(scene::BlendMode::Add));
    // The neon frame: the top and bottom in two pieces, each side in three.
    std::vector<scene::Sprite*> first, second;
    // Lays a tube between two points by its midpoint, length and angle, and files it under the
    // colour it will follow. A vertical piece running down comes out at 90 degrees.
    const auto tube = [&](double x0, double y0, double x1, double y1, bool primary) {
      const double len = std::hypot(x1 - x0, y1 - y0);
      scene::Sprite& s = f.add(scene::Sprite::make(b.Tex("tube.png"))
                                   .xy((x0 + x1) / 2, (y0 + y1) / 2)
                                   .z(2)
                                   .zoomto(len, 30)
                                   .rotationz(Deg(std::atan2(y1 - y0, x1 - x0)))
                                   .blend(scene::BlendMode::Add));
      (primary ? first : second).push_back(&s);
    };
    const double L = -t.w / 2, R = t.w / 2, T = -t.h / 2, B = t.h / 2;
    for (auto [a0, a1] : {std::pair{0.0, 0.46}, std::pair{0.54, 1.0}}) {
      tube(Lerp(L, R, a0), T, Lerp(L, R, a1), T, true);
      tube(Lerp(L, R, a0), B, Lerp(L, R, a1), B, false);
    }
    for (double x : {L, R}) {
      const std::pair<double, double> pieces[] = {{0, 0.3}, {0.35, 0.65}, {0.7, 1}};
      // The topmost piece of each side follows the primary colour with the top edge, the other two
      // the secondary with the bottom edge.
      for (std::size_t i = 0; i < 3; ++i)
        tube(x, Lerp(T, B, pieces[i].first), x, Lerp(T, B, pieces[i].second), i == 0);
    }
    // dir counts from 1, so the show's array is read at dir - 1; height picks one of the layout's
    // arrow heights.
    struct Arrow {
      int dir;
      double turn;
      Color colour;
      std::size_t height;
    };
    const std::array<Arrow, 2> arrows =
        side < 0 ? std::array<Arrow, 2>{Arrow{1, -90, Look::Colors.Magenta, 0},
                                        Arrow{2, 180, Look::Colors.Blue, 1}}
                 : std::array<Arrow, 2>{Arrow{3, 0, Look::Colors.Cyan, 0},
                                        Arrow{4, 90, Look::Colors.Magenta, 1}};
    std::vector<std::pair<scene::Sprite*, int>> lit;
    for (const Arrow& a : arrows) {
      scene::Sprite& s = f.add(scene::Sprite::make(b.Tex("tower arrow (mipmaps).png"))
                                   .y(t.arrows[a.height])
                                   .z(3)
                                   .zoomto(t.arrow, t.arrow)
                                   .rotationz(a.turn)
                                   .diffuse(a.colour)
                                   .blend(scene::BlendMode::Add));
      lit.emplace_back(&s, a.dir);
    }
    scene::Sprite* pp = &panel;
    // The left tower listens to cabinet light 2, the right one to 3.
    const std::size_t lamp = side < 0 ? 2 : 3;
    // Copies the lists of sprite pointers; the sprites themselves belong to the tower's frame.
    b.EveryFrame([pp, first, second, lit, lamp](const Show::State& show) {
      const double marquee = show.cabinet[lamp];
      pp->diffuse(WithAlpha(show.primary, Clamp01(0.06 + 0.08 * show.kick + 0.2 * marquee)));
      const double a = Clamp01(0.75 + 0.25 * show.kick + 0.3 * show.hit);
      for (scene::Sprite* s : first) s->diffuse(WithAlpha(show.primary, a));
      for (scene::Sprite* s : second) s->diffuse(WithAlpha(show.secondary, a));
      // Each arrow rests at half alpha and rises with the stronger of its own direction and the
      // cabinet light, so the two do not add up.
      for (auto [s, d] : lit)
        s->diffusealpha(
            Clamp01(0.5 + 0.5 * std::max(show.dir[static_cast<std::size_t>(d - 1)], marquee)));
    });
  }
}

// Hangs the moving heads from the truss. Each has two crossed beams, a halo and a lens in its own
// frame, and a pool of light on the floor whose place is worked out from the beam's angles.
void AddTrussAndHeads(const Build& b) {
  const auto& truss = b.layout.TRUSS;
  b.world.add(scene::Quad::make()
                  .name("Truss")
                  .size(2700, 26)
                  .xy(0, truss.y - 20)
                  .z(truss.z)
                  .diffuse(Color{0.08, 0.09, 0.14, 1}));
  // Fewer heads stand further apart and get wider beams: 8 at 300 span 2100, 4 at 560 span 1680,
  // both within the truss's 2700.
  const int n = b.full ? 8 : 4;
  const double spacing = b.full ? 300 : 560, beam_w = b.full ? 120 : 150;
  // The floor is at y 0 and up is negative, so this is the truss's height above the floor.
  const double height = -truss.y;
  struct Head {
    double x, u, centre;
    // Angle and tilt are in degrees and carry over from frame to frame, since each frame moves
    // them part of the way to their aim.
    double angle = 0, tilt = 20, a = 0;
    Color colour = Look::Colors.Cyan;
    HeadAim aim;
    scene::Sprite *beam1, *beam2, *halo, *lens, *pool;
  };
  // Shared so that copies of the per-frame function work on the same heads.
  auto heads = std::make_shared<std::vector<Head>>();
  for (int i = 1; i <= n; ++i) {
    Head h;
    h.x = (i - (n + 1) / 2.0) * spacing;
    // Runs from -1 for the leftmost head to 1 for the rightmost. The divisor needs at least two
    // heads.
    h.u = (i - (n + 1) / 2.0) / ((n - 1) / 2.0);
    // The pan that aims at the stage's middle, in units of kPan, whose value the 40 repeats. For a
    // head at x 1050 on a truss 1050 high the angle is 45 degrees and the centre -1.125; the
    // update turns that back to 45, and the pool lands at x 0.
    h.centre = -Deg(std::atan(h.x / height)) / 40;
    scene::Frame& f = b.world.add(scene::Frame::make().name("Head"));
    f.xy(h.x, truss.y).z(truss.z);
    // Pins the beam's top to the lamp so that it swings from there. The holder turns it about the
    // vertical, and the beams at 0 and 90 degrees cross, so one of them shows its breadth from
    // wherever the camera stands.
    const auto beam = [&](double turn) -> scene::Sprite& {
      scene::Frame& holder = f.add(scene::Frame::make().rotationy(turn));
      return holder.add(
          scene::Sprite::make(b.Tex("beam.png")).valign(0).blend(scene::BlendMode::Add));
    };
    h.beam1 = &beam(0);
    h.beam2 = &beam(90);
    h.halo = &beam(0);
    h.lens =
        &f.add(scene::Sprite::make(b.Tex("lens.png")).zoomto(90, 90).blend(scene::BlendMode::Add));
    heads->push_back(h);
  }
  // The pools go into the world, not the heads' frames, because they are placed in world
  // coordinates. They are set on the vector's entries, which are copies of the h built above.
  for (Head& h : *heads)
    h.pool = &b.world.add(scene::Sprite::make(b.Tex("flare.png"))
                              .name("Pool")
                              .rotationx(90)
                              .blend(scene::BlendMode::Add));
  const StageContext* cx = &b.cx;
  const double truss_z = truss.z;
  auto eye = b.eye;
  b.EveryFrame([cx, heads, n, beam_w, height, truss_z, eye](const Show::State& show) {
    LightPatterns& patterns = Patterns(*cx);
    for (std::size_t k = 0; k < heads->size(); ++k) {
      Head& h = (*heads)[k];
      const int i = static_cast<int>(k) + 1;
      patterns.Head(show, h.u, i, n, h.centre, h.aim);
      // The share of the remaining way covered this frame: at 60 frames a second a speed of 6
      // gives 0.1.
      const double step = std::min(1.0, show.dt * h.aim.speed);
      h.angle = Lerp(h.angle, -h.aim.pan * kPan, step);
      // A tilt of 0 to 1 becomes 6 to 40 degrees.
      h.tilt = Lerp(h.tilt, 6 + 34 * h.aim.tilt, step);
      // The left half of the heads follows cabinet light 0, the right half light 1.
      const double marquee = i <= n / 2 ? show.cabinet[0] : show.cabinet[1];
      const double bright = (show.mode == 0   ? 0.55
                             : show.mode == 1 ? 0.65
                                              : 0.72) +
                            0.28 * show.kick;
      // The cabinet light is added outside the product, so it shows even on heads the pattern has
      // turned down to 0.
      h.a = Clamp01(bright * h.aim.level + 0.45 * marquee);
      h.colour = h.aim.flash > 0.5 || marquee > 0.7 ? Look::Colors.Text
                 : h.aim.tint == 2                  ? show.secondary
                                                    : show.primary;
      // How long a beam must be to reach the floor at this slant: straight down it is the height,
      // and at 30 degrees across and 40 out it is about 1.5 times that.
      const double length = height / (std::cos(Rad(h.angle)) * std::cos(Rad(h.tilt)));
      for (scene::Sprite* s : {h.beam1, h.beam2, h.halo}) {
        // The halo moves with the beams at a little over twice the width and a third of the alpha.
        const bool halo = s == h.halo;
        s->zoomto(beam_w * (halo ? 2.1 : 1), length * (halo ? 1.03 : 1));
        s->rotationz(h.angle).rotationx(-h.tilt);
        s->diffuse(WithAlpha(h.colour, h.a * (halo ? 0.3 : 0.9)));
      }
      // Turns the flat lens towards the camera's eye as last read, about the vertical alone.
      h.lens->rotationy(Deg(std::atan2(eye->x - h.x, eye->z - truss_z)));
      h.lens->diffuse(WithAlpha(h.colour, Clamp01(0.4 + h.a)));
      // Where the beam meets the floor: across by the angle, and towards the viewer by the tilt.
      const double reach = std::tan(Rad(h.angle)) * height, out = std::tan(Rad(h.tilt)) * height;
      h.pool->xy(h.x - reach, -2).z(truss_z + out);
      // Stretched as a slanting beam's spot would be; the floor of 0.4 limits the stretch to 2.5
      // times, 750 long.
      h.pool->zoomto(300, 300 / std::max(0.4, std::cos(Rad(h.tilt))));
      // Past 60 degrees the spot would lie over 1.7 truss heights to the side, so it is put out.
      h.pool->diffuse(WithAlpha(h.colour, std::abs(h.angle) < 60 ? h.a * 0.55 : 0));
    }
  });
}

// Seven beams fan out from one point at the middle of the truss. They are made hidden and appear
// when the show's mode calls for them.
void AddLasers(const Build& b) {
  const auto& truss = b.layout.TRUSS;
  struct Laser {
    scene::Sprite* s;
    LaserAim aim;
    double angle = 0, lift = 0;
    bool started = false;
  };
  auto lasers = std::make_shared<std::vector<Laser>>();
  for (int j = 1; j <= 7; ++j) {
    scene::Sprite& s = b.world.add(scene::Sprite::make(b.Tex("laser.png"))
                                       .name("Laser")
                                       .valign(0)
                                       .xy(0, truss.y + 30)
                                       .z(truss.z)
                                       .zoomto(14, 3200)
                                       .blend(scene::BlendMode::Add)
                                       .visible(false));
    lasers->push_back({&s, {}});
  }
  const StageContext* cx = &b.cx;
  b.EveryFrame([cx, lasers](const Show::State& show) {
    LightPatterns& patterns = Patterns(*cx);
    // The bar within its phrase of eight, kept in 0 to 7 for negative bars too: bar -3 gives 5.
    const long long in_phrase = ((show.bar % 8) + 8) % 8;
    // Full in mode 2; in mode 1 at 0.6 and just for the second half of each phrase; dark
    // otherwise.
    const double on = show.mode == 2 ? 1 : show.mode == 1 && in_phrase >= 4 ? 0.6 : 0;
    for (std::size_t k = 0; k < lasers->size(); ++k) {
      Laser& l = (*lasers)[k];
      l.s->visible(on > 0);
      // A dark laser keeps its last angles, and glides on from them when it is lit again.
      if (on <= 0) continue;
      const int j = static_cast<int>(k) + 1;
      // The place in the fan, -1 to 1 with laser 4 at 0.
      patterns.Laser(show, (j - 4) / 3.0, j, 7, l.aim);
      // The first lit frame jumps straight to the aim, so that no laser sweeps in from its
      // starting zeros.
      const double step = l.started ? std::min(1.0, show.dt * 20) : 1;
      l.started = true;
      l.angle = Lerp(l.angle, l.aim.angle, step);
      l.lift = Lerp(l.lift, l.aim.lift, step);
      // The beam hangs down from its top, and the lean of 58 to 70 degrees for a lift of 0 to 1
      // swings it out towards the viewer.
      l.s->rotationz(-45 * l.angle).rotationx(-58 - 12 * l.lift);
      l.s->diffuse(
          WithAlpha(k % 2 == 1 ? show.primary : show.secondary,
                    Clamp01(on * l.aim.level *
                            (0.3 + 0.55 * show.snare + 0.25 * show.hat + 0.3 * show.hit))));
    }
  });
}

// ---- The people ----------------------------------------------------------------------------

// The crew's clock: one beat for every dancer, drawn onto the song's when it moves.
struct CrewClock {
  // The crew's own beat count and its speed in beats per second. The count keeps running while the
  // song stands still, so the dancers do not stop.
  double beat = 0, bps = 2;
  // The song's beat at the frame before, empty on the first one.
  std::optional<double> last;
  // Runs of frames in which the song stood still or moved on; a frame of one kind clears the
  // other's run.
  int still = 0, moving = 0;
  // frozen means the song's beat is not advancing and loops are timed by rate; started means the
  // crew has gone from bouncing to dancing.
  bool frozen = true, started = false;
};

struct Dancer {
  scene::Model* model;
  double x, z, size;
  bool character;
  // The mood and the bar last handled. Both are empty while the dancer waits, so the first bar of
  // dancing brings a pick.
  std::optional<int> mood;
  std::optional<long long> bar;
  // True when the loop is tied to the song's beats, false when it runs by rate, empty when a new
  // loop has begun and this must be set afresh.
  std::optional<bool> locked;
  // How much of the waiting hop is applied, eased between 1 and 0.
  double hop = 1;
  bool lead;
};

void AddDancers(const Build& b) {
  const std::vector<DancerSpot> spots = DancerSpots(b.full);
  const std::vector<std::optional<std::string>> crew = Crew(b.cx, static_cast<int>(spots.size()));
  // White, then four of the look's colours mixed towards white: no channel falls below 0.45 for
  // colours of 0 to 1, so a dark one still shows the figure.
  const Color outfits[5] = {
      {1, 1, 1, 1},
      {0.45 + 0.55 * Look::Colors.Cyan.r, 0.45 + 0.55 * Look::Colors.Cyan.g,
       0.45 + 0.55 * Look::Colors.Cyan.b, 1},
      {0.45 + 0.55 * Look::Colors.Magenta.r, 0.45 + 0.55 * Look::Colors.Magenta.g,
       0.45 + 0.55 * Look::Colors.Magenta.b, 1},
      {0.45 + 0.55 * Look::Colors.Violet.r, 0.45 + 0.55 * Look::Colors.Violet.g,
       0.45 + 0.55 * Look::Colors.Violet.b, 1},
      {0.45 + 0.55 * Look::Colors.Gold.r, 0.45 + 0.55 * Look::Colors.Gold.g,
       0.45 + 0.55 * Look::Colors.Gold.b, 1}};
  auto dancers = std::make_shared<std::vector<Dancer>>();
  const auto& riser = b.layout.RISER;
  for (std::size_t k = 0; k < spots.size(); ++k) {
    const DancerSpot& s = spots[k];
    // A spot the crew list does not fill gets the mannequin.
    const bool character = k < crew.size() && crew[k].has_value();
    const std::string path = character ? *crew[k] : b.cx.theme.graphic_path(kMannequin);
    scene::Model& m = b.world.add(scene::Model::make(path).name("Dancer"));
    m.xy(s.x, riser.y).z(riser.z + s.z).zoom(380 * s.size / 1.83);
    // Characters get an even brightening that keeps their own colours; the mannequins go through
    // the five outfits in turn, the sixth spot starting over.
    m.diffuse(character ? Color{1.35, 1.35, 1.35, 1} : outfits[k % 5]);
    dancers->push_back({&m, s.x, riser.z + s.z, s.size, character, {}, {}, {}, 1, k == 0});
  }
  auto clock = std::make_shared<CrewClock>();
  const StageContext* cx = &b.cx;
  const double riser_y = riser.y;
  auto eye = b.eye;
  b.EveryFrame([cx, dancers, clock, riser_y, eye](const Show::State& show) {
    const std::vector<DanceLoop>& loops = DanceLoops(*cx);
    CrewClock& c = *clock;
    // The crew's clock.
    const double dt = show.dt, song = cx->position.song_beat();
    const double bps = HeardBeatsPerSecond(cx->system);
    // Readings outside 15 to 720 beats a minute are dropped and the last good speed stays.
    if (bps > 0.25 && bps < 12) c.bps = bps;
    // Compares how far the song's beat went with how far it should have gone in this time. At 2
    // beats a second and 60 frames the expected step is 0.033: below 0.0033 counts as still, 0.017
    // to 0.2 as moving.
    const double expected = dt * c.bps, moved = c.last ? song - *c.last : 0;
    c.last = song;
    // A frame without elapsed time says nothing about the song. A jump or a step back fits neither
    // branch and leaves both runs as they were.
    if (dt > 0) {
      if (std::abs(moved) < 0.1 * expected) {
        ++c.still;
        c.moving = 0;
      } else if (moved > 0.5 * expected && moved < 3 * expected + 0.1) {
        ++c.moving;
        c.still = 0;
      }
    }
    // Three such frames are needed to change over, so a single uneven frame does not flip the
    // dancers between their two ways of timing.
    if (c.still >= 3)
      c.frozen = true;
    else if (c.moving >= 3)
      c.frozen = false;
    c.beat += expected;
    if (!c.frozen) {
      // Corrects the phase alone, to the nearest beat, so the crew's count never leaps by whole
      // beats. With the song at 10.2 and the crew at 3.9 the difference of 6.3 becomes 0.3, and at
      // 60 frames a second 0.02 of it is made up at once.
      const double off = song - c.beat;
      c.beat += (off - std::floor(off + 0.5)) * std::min(1.0, 4 * dt);
    }
    const bool building = Intro(*cx).Time().has_value();
    // The crew waits through the build and negative beats, then for 12 moving frames. Once
    // started, a song that merely halts does not send it back to bouncing.
    if (song < 0 || building)
      c.started = false;
    else if (!c.started && !c.frozen && c.moving >= 12)
      c.started = true;

    const std::optional<std::string> chosen = Dances::Chosen(cx->system);
    const long long bar = static_cast<long long>(std::floor(song / 4));
    // Eight bars of four beats, the span after which PickDance gets a new phrase number.
    const long long phrase = static_cast<long long>(std::floor(song / 32));
    for (std::size_t k = 0; k < dancers->size(); ++k) {
      Dancer& d = (*dancers)[k];
      scene::Model& m = *d.model;
      const bool bouncing = m.animation() == kBounce;
      if (!c.started) {
        if (!bouncing) {
          // The very first animation starts without a blend, having nothing to blend from; later
          // returns to the bounce take one beat.
          m.playanimation(kBounce, m.animation().empty() ? 0 : OneBeat(c.bps));
          d.locked.reset();
        }
        d.mood.reset();
        d.bar.reset();
      } else if (!d.bar || *d.bar != bar || bouncing) {
        d.bar = bar;
        // Modes 0 and 2 keep their own mood and all others count as 1, so a change among those
        // others brings no new pick.
        const int mood = show.mode == 0 || show.mode == 2 ? show.mode : 1;
        // Reached once a bar, or at once when leaving the bounce. A new dance is then asked for on
        // a change of mood, in the first bar of a phrase, or out of the bounce.
        if (!d.mood || *d.mood != mood || ((bar % 8) + 8) % 8 == 0 || bouncing) {
          const std::optional<std::string> pick =
              PickDance(loops, chosen, show.mode, phrase, static_cast<int>(k) + 1, d.character);
          // With no pick, or the same dance again, the running loop goes on undisturbed.
          if (pick && *pick != m.animation()) {
            m.playanimation(*pick, OneBeat(c.bps));
            // The new loop may span another number of beats, so its timing is set again below.
            d.locked.reset();
          }
        }
        d.mood = mood;
      }
      const int beats = SongBeats(loops, m.animation(), c.bps);
      if (!c.frozen) {
        if (d.locked != true) {
          // Coming from free running the loop is started again with a 0.3 blend, which softens the
          // jump to the song's beat. After a fresh pick locked is empty and the blend already
          // under way is left alone.
          if (d.locked == false) m.playanimation(m.animation(), 0.3);
          // At least 1, because 0 is the value that releases the lock further down.
          m.lockbeats(std::max(1, beats));
          d.locked = true;
        }
      } else {
        if (d.locked != false) {
          m.lockbeats(0);
          d.locked = false;
        }
        // A model that tells its loop's frames times it (a character's loops have their own
        // lengths); else the loop table's seconds, else 2 s.
        double seconds = 2;
        if (const std::optional<int> frames = m.frames()) {
          seconds = *frames / scene::Model::kFramesPerSecond;
        } else {
          for (const DanceLoop& l : loops)
            if (l.name == m.animation() && l.seconds > 0) seconds = l.seconds;
        }
        // Set on each frozen frame, so it follows the tempo. A loop of 4 seconds over 8 beats at 2
        // beats a second plays at 1; over 4 beats it plays at 2.
        m.rate(seconds * c.bps / std::max(1, beats));
      }
      // The hop fades out as the dance takes over, and back in when the crew waits again.
      d.hop = Lerp(d.hop, c.started ? 0 : 1, std::min(1.0, 8 * show.dt));
      const double f = c.beat - std::floor(c.beat);
      // A parabola over the beat: on the floor at the beat, three quarters up at a quarter beat,
      // and highest, 30 times the size, halfway.
      m.y(riser_y - 30 * d.size * d.hop * 4 * f * (1 - f));
      m.rotationy(Deg(std::atan2(eye->x - d.x, eye->z - d.z)));
      // Characters get less than half the glow of the mannequins.
      const double glow = (0.06 + 0.14 * show.kick + 0.2 * show.hit) * (d.character ? 0.45 : 1);
      m.glow(WithAlpha(d.lead ? show.primary : show.secondary, glow));
    }
  });
}

// Draws each row of people as one mesh of textured quads, with a second mesh for its lights if it
// has any. The update moves and tints the vertices in place.
void AddCrowd(const Build& b) {
  const std::vector<CrowdRow> rows = PlaceCrowd(b.layout, CrowdHands(b.cx));
  struct Row {
    scene::Mesh* people;
    scene::Mesh* lights;
    // The resting heights. The bounce is taken from these each frame, so it does not pile up in
    // the vertices.
    std::vector<double> base_y, light_base_y;
    int n;
  };
  auto built = std::make_shared<std::vector<Row>>();
  int n = 0;
  for (const CrowdRow& row : rows) {
    ++n;
    Row r{nullptr, nullptr, {}, {}, n};
    scene::Mesh& people = b.world.add(scene::Mesh::make(scene::MeshMode::Quads).name("Crowd"));
    people.texture(b.cx.theme.graphic_path(kCrowdSheet));
    std::span<scene::Vertex> v = people.vertices(row.people.size() * 4);
    std::size_t k = 0;
    for (const CrowdPerson& p : row.people) {
      // The sheet has 8 frames across and 2 down, and the whole-number division picks the row:
      // frame 11 is column 3 of the second row, u 0.375 and v 0.5.
      const double u0 = (p.frame % 8) / 8.0, v0 = (p.frame / 8) / 2.0;
      const double l = p.cx - p.w / 2, rr = p.cx + p.w / 2;
      v[k++] = {l, -p.h, p.z, {1, 1, 1, 1}, u0, v0};
      v[k++] = {rr, -p.h, p.z, {1, 1, 1, 1}, u0 + 0.125, v0};
      v[k++] = {rr, 0, p.z, {1, 1, 1, 1}, u0 + 0.125, v0 + 0.5};
      v[k++] = {l, 0, p.z, {1, 1, 1, 1}, u0, v0 + 0.5};
    }
    for (const scene::Vertex& x : people.vertices()) r.base_y.push_back(x.y);
    r.people = &people;
    // A row without lights keeps a null mesh, which the update skips.
    if (!row.lights.empty()) {
      scene::Mesh& lights = b.world.add(scene::Mesh::make(scene::MeshMode::Quads)
                                            .name("CrowdLights")
                                            .blend(scene::BlendMode::Add));
      lights.texture(b.Tex("flare.png"));
      std::span<scene::Vertex> lv = lights.vertices(row.lights.size() * 4);
      std::size_t q = 0;
      for (const CrowdLight& l : row.lights) {
        lv[q++] = {l.x - 26, l.y - 26, l.z, {1, 1, 1, 1}, 0, 0};
        lv[q++] = {l.x + 26, l.y - 26, l.z, {1, 1, 1, 1}, 1, 0};
        lv[q++] = {l.x + 26, l.y + 26, l.z, {1, 1, 1, 1}, 1, 1};
        lv[q++] = {l.x - 26, l.y + 26, l.z, {1, 1, 1, 1}, 0, 1};
      }
      for (const scene::Vertex& x : lights.vertices()) r.light_base_y.push_back(x.y);
      r.lights = &lights;
    }
    built->push_back(std::move(r));
  }
  b.EveryFrame([built](const Show::State& show) {
    const double lift = 0.75 + 0.35 * show.kick + 0.4 * show.hit;
    // The height of the jump by mode: lowest in mode 0, highest in mode 2.
    const double height = show.mode == 0 ? 4 : show.mode == 2 ? 22 : 12;
    for (Row& r : *built) {
      // Each row lags 0.08 of a beat behind the one before, so the bounce travels through the
      // crowd; the next line wraps it back into 0 to 1.
      double bb = show.light - 0.08 * r.n;
      bb -= std::floor(bb);
      // Highest on the beat, then falling off fast: a jump of 12 is down to about 2.7 a quarter
      // beat later.
      const double bounce = std::exp(-6 * bb) * height;
      const Color& tint = r.n % 2 == 0 ? show.primary : show.secondary;
      std::span<scene::Vertex> v = r.people->vertices(r.base_y.size());
      const Color col = Scaled(tint, lift);
      for (std::size_t i = 0; i < v.size(); ++i) {
        v[i].y = r.base_y[i] - bounce;
        v[i].color = col;
      }
      if (!r.lights) continue;
      std::span<scene::Vertex> lv = r.lights->vertices(r.light_base_y.size());
      for (std::size_t i = 0; i < lv.size(); ++i) {
        // Four vertices make one light, and all four have to get the same colour.
        const std::size_t light = i / 4;
        lv[i].y = r.light_base_y[i] - bounce;
        // Every third light takes the secondary colour, and the row number shifts which one it is.
        const bool second = (light + static_cast<std::size_t>(r.n)) % 3 == 0;
        lv[i].color = Scaled(second ? show.secondary : show.primary, 0.5 + 0.5 * show.kick);
      }
    }
  });
}

// ---- The frame -----------------------------------------------------------------------------

void AddCameraAndLights(const Build& b, bool tall) {
  scene::Stage* world = &b.world;
  const StageContext* cx = &b.cx;
  world->SetDepthRange(kNear, kFar).SetDangerColor(kDanger).SetFailedColor(kFailed);
  std::vector<scene::StageShot> cycle;
  for (const CameraShot& s : ShotCycle(tall)) cycle.push_back(ToScene(s));
  world->SetShots(cycle, kShotBeats, 4);
  auto eye = b.eye;
  b.EveryFrame([world, cx, eye](const Show::State& show) {
    world->diffuse(Color{1, 1, 1, 1});
    // Read once here, for the functions later in the list that turn things towards the viewer.
    const scene::Vec3 e = world->GetEye();
    *eye = {e.x, e.y, e.z};
    const double lift = 0.75 + 0.45 * show.kick + 0.4 * show.hit;
    // The key light's colour is the primary mixed half with white and lifted by kick and hit, up
    // to 1.6 times.
    world->SetLight(1, {{0.3, -0.8, 0.55},
                        {0.42, 0.42, 0.48, 1},
                        {(0.5 + 0.5 * show.primary.r) * lift, (0.5 + 0.5 * show.primary.g) * lift,
                         (0.5 + 0.5 * show.primary.b) * lift, 1}});
    world->SetLight(2, {{-0.25, -0.35, -1},
                        {0, 0, 0, 1},
                        {show.secondary.r, show.secondary.g, show.secondary.b, 1}});
    world->SetLight(3, {{0, -0.25, 1}, {0, 0, 0, 1}, {0.3, 0.3, 0.34, 1}});
    // How the play stands: in danger while any player is, failed once every player has.
    bool danger = false, failed = true, any = false;
    if (cx->gameplay)
      for (PlayerNumber pn : kPlayers) {
        if (!IsHumanPlayer(cx->system, pn)) continue;
        any = true;
        const HealthState h = cx->gameplay->health(pn);
        danger |= h == HealthState::Danger;
        failed &= h == HealthState::Dead;
      }
    // failed starts true and is narrowed by each human player, so any is needed: with nobody
    // playing it would otherwise report a failure.
    world->SetPlayState(danger, any && failed);
  });
  struct Flight {
    // Set while the build or the bow holds the camera, so that the cycle is put back once
    // afterwards and not on each frame.
    bool flying = false;
    // The way out, fixed on the bow's first frame.
    std::optional<CameraPath> departure;
  };
  auto flight = std::make_shared<Flight>();
  b.EveryFrame([world, cx, tall, cycle, flight](const Show::State&) {
    SongIntro& intro = Intro(*cx);
    const std::optional<double> t = intro.Time();
    const auto one = [world](const CameraShot& s) {
      const scene::StageShot shot = ToScene(s);
      world->SetShots(std::span<const scene::StageShot>(&shot, 1), kShotBeats, 0);
    };
    // The flight in ends at the drop, about 1.83 seconds in. The build's time runs on to 3.4, but
    // from the drop the camera is back on its cycle.
    if (t && *t < SongIntro::kDrop) {
      one(Along(ArrivalPath(tall), Ease(*t / SongIntro::kDrop)));
      flight->flying = true;
      return;
    }
    if (const std::optional<double> bow = intro.BowTime()) {
      // Worked out once from where the camera stands. Done again on each frame it would start from
      // the eye that the path itself has just moved.
      if (!flight->departure) {
        const scene::Vec3 e = world->GetEye();
        const std::array<CameraShot, 5> shots = ShotCycle(tall);
        // The shot counts from 1; a number outside 1 to 5 falls back to the first shot.
        const int at = world->GetShot();
        const CameraShot from =
            at >= 1 && at <= 5 ? shots[static_cast<std::size_t>(at - 1)] : shots[0];
        flight->departure = DeparturePath({e.x, e.y, e.z}, from, tall);
      }
      // The bow's time runs half a second past kBow, and the cap holds the camera at the path's
      // end for that long.
      one(Along(*flight->departure, Ease(std::min(1.0, *bow / SongIntro::kBow))));
      flight->flying = true;
      return;
    }
    // Hands the camera back with the same arguments as at the start, and drops the path so that
    // the next bow makes a new one.
    if (flight->flying) {
      flight->flying = false;
      flight->departure.reset();
      world->SetShots(cycle, kShotBeats, 4);
    }
  });
}

}  // namespace

// Gives all three shaders or nothing: one absent or empty file means no glow at all.
std::optional<scene::Stage::BloomShaders> ReadBloomShaders(const StageContext& cx) {
  const auto read = [&](const char* name) {
    return cx.files.read(cx.theme.graphic_path(std::string(kBloomShaderFolder) + name));
  };
  std::optional<std::string> bright = read("bloom bright.frag"), across = read("bloom blur h.frag"),
                             down = read("bloom blur v.frag");
  if (!bright || !across || !down || bright->empty() || across->empty() || down->empty())
    return std::nullopt;
  return scene::Stage::BloomShaders{std::move(*bright), std::move(*across), std::move(*down)};
}

std::unique_ptr<scene::Frame> MakeStage3D(const StageContext& cx, const Stage3DParams& params) {
  // The caller gets null where the engine has no stage class, and has to do without the stage.
  if (!cx.engine.has_display_class("Stage")) return nullptr;
  // Any quality but the exact word Lite counts as Full.
  const bool full = params.quality != "Lite";
  const bool tall = IsPortraitScreen(cx.system);
  const StageSetEntry& set = SetFor(cx, params.set);
  const StageSetLayout layout = LayoutOf(set);
  const double sw = cx.display.width(), sh = cx.display.height();

  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("QLV Stage3D"));
  // A curved big screen shows the song's background as the engine draws it through a render
  // target of its own (Full only); its name is this stage's own, since render targets' names
  // are shared by the whole program.
  std::string song_screen;
  if (layout.WALL.curve && full && SupportsRenderToTexture(cx.system)) {
    // Counts on for as long as the program runs, so two stages alive at once do not share a
    // target.
    static int made = 0;
    song_screen = "QLV Stage3D song " + std::to_string(++made);
    scene::RenderTarget& target =
        root->add(scene::RenderTarget::make(song_screen).name("SongScreen"));
    target.create(kSongScreenWidth, kSongScreenHeight)
        .enablealphabuffer(false)
        .enabledepthbuffer(false)
        .draweveryframe(true);
    scene::Proxy& live = target.add(scene::Proxy::make().name("SongBackground"));
    // Squeezes the whole display into the target, each axis on its own: 0.5 both ways on a 1920 by
    // 1080 display.
    live.zoomx(kSongScreenWidth / sw).zoomy(kSongScreenHeight / sh);
    ShowSongBackground(cx, live);
  } else {
    // An empty frame under the same name holds the place, so the root's children keep their order
    // and names in both cases.
    root->add(scene::Frame::make().name("SongScreen"));
  }
  scene::Stage& world = root->add(scene::Stage::make().name("Presented"));
  // The glow: in Full, on a display that runs shaders, with all three of the theme's.
  std::optional<scene::Stage::BloomShaders> shaders;
  if (full && cx.display.supports_shaders()) shaders = ReadBloomShaders(cx);
  const double pixels_high = cx.display.pixel_height();
  // Given the width in real pixels: a layout 1280 by 720 on a display 1080 pixels high makes 1920.
  // It needs to know whether there are shaders, so they are read first.
  const Presentation shown = Present(sw * pixels_high / sh, pixels_high,
                                     SupportsRenderToTexture(cx.system), shaders.has_value());
  if (!shown.straight)
    world.SetPresentedSizes(shown.width, shown.height, shown.glow_width, shown.glow_height);
  if (shaders) world.SetBloom(true).SetBloomShaders(std::move(*shaders));
  auto every = std::make_shared<std::vector<EveryFrameFn>>();
  // Held by the update function below, as Build refers to it without owning it.
  auto layout_kept = std::make_shared<StageSetLayout>(layout);
  // The eye starts at a fixed guess in front of the stage, until the first camera function reads
  // the real one.
  const Build b{cx,         *layout_kept, full,
                world,      *every,       std::make_shared<Vec3d>(Vec3d{0, -560, 1350}),
                song_screen};

  // The glow lifts with the show's kicks and hits.
  if (world.bloom())
    b.EveryFrame([w = &world](const Show::State& show) {
      w->SetBloomStrength(std::clamp(0.4 + 0.25 * show.kick + 0.3 * show.hit, 0.0, 1.0));
    });
  // Goes ahead of the pieces so that the eye is fresh when lenses and dancers turn to it within
  // the same frame.
  AddCameraAndLights(b, tall);
  // The crew's clock goes first of the dancers' work; the dancers are built in their place.
  AddNebula(b);
  if (set.id == "event")
    AddEventBack(b);
  else
    AddArenaBack(b);
  AddBigScreen(b);
  if (set.id != "event") AddArenaMiddle(b);
  if (full) AddHaze(b);
  if (set.id != "event") AddArenaFront(b);
  AddDanceFloor(b);
  AddTowers(b);
  AddDancers(b);
  AddTrussAndHeads(b);
  if (full) AddLasers(b);
  AddCrowd(b);

  // Covers the display in screen coordinates and is added after the world, so it lights the whole
  // picture; it starts invisible.
  scene::Quad& flash = root->add(scene::Quad::make()
                                     .name("Flash")
                                     .size(sw, sh)
                                     .xy(sw / 2, sh / 2)
                                     .blend(scene::BlendMode::Add)
                                     .diffuse(WithAlpha(Look::Colors.Text, 0)));
  scene::Quad* fp = &flash;
  b.EveryFrame([fp](const Show::State& show) { fp->diffusealpha(Clamp01(0.18 * show.hit)); });
  // Added after the flash, so that its darkening also falls on the flash.
  root->add(scene::Sprite::make(Look::Texture(cx.system, "vignette.png"))
                .name("Vignette")
                .xy(sw / 2, sh / 2)
                .zoomto(sw, sh)
                .diffusealpha(0.45));

  // Owns the list and the layout through its captures, so both live as long as the root. cx is
  // held by reference and must outlive the frame.
  root->set_update_function([&cx, every, layout_kept](scene::Actor&, double) {
    const Show::State& show = Show::Update(cx.system);
    // In the order they were appended; the eye's reading before its use depends on this.
    for (const EveryFrameFn& fn : *every) fn(show);
  });
  return root;
}

void DefineStage3D(const StageContext& cx) {
  // Registers the builder under its function name. Callers choose the quality, and the set is left
  // empty for SetFor to settle. The reference to cx has to stay valid for as long as the function
  // can be called.
  cx.functions.define(fn::Gameplay::Stage3D, [&cx](const std::string& quality) {
    return MakeStage3D(cx, {quality, std::nullopt});
  });
}

}  // namespace qlv::Stage
