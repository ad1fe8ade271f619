/*
 * Builds five animated backdrops as scene frames and registers a factory for each under its own
 * graphic name. A layer is built whatever the current style is; Applies then decides whether it
 * shows. On "VisualStyleSelected" three of them fade in or out, Static switches at once and Snow
 * takes no notice. Tints are mostly taken from the theme's colour wheel at the active colour index
 * and read again on "ColorSelected". The factories and many handlers hold cx by reference, so the
 * context must outlive the graphics.
 */
#include "stage/legacy_backgrounds.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/colors.hpp"
#include "core/typed_reads.hpp"
#include "look/chrome.hpp"
#include "platform/display.hpp"
#include "platform/random.hpp"
#include "platform/theme.hpp"
#include "scene/all.hpp"
#include "stage/context.hpp"

namespace qlv::Stage::Legacy {
namespace {

constexpr double kStyleFade = 0.6;
constexpr const char* kFolder = "_shared background/";

std::string Style(const StageContext& cx) {
  return ThemePrefText(cx.system, "VisualStyle");
}
bool Rainbow(const StageContext& cx) {
  return ThemePrefBool(cx.system, "RainbowMode");
}
int ColorIndex(const StageContext& cx) {
  return cx.global().ActiveColorIndex();
}
// Hands n on unwrapped: a tile's offset can take it below the active index, and RainbowMode's
// counter keeps growing.
Color Wheel(const StageContext& cx, int n) {
  return GetHexColor(cx.system, Value(n), true);
}
Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}
std::string FolderArt(const StageContext& cx, const char* name) {
  return cx.theme.graphic_path(std::string(kFolder) + name);
}

// On "VisualStyleSelected" a layer that applies shows and fades in; one that does not fades out
// and hides.
void FadeByStyle(scene::Actor& a, bool applies) {
  // Cancels a fade still under way, so two quick style changes do not queue one behind the other.
  a.stoptweening();
  if (applies)
    a.visible(true).linear(kStyleFade).diffusealpha(1);
  else
    a.linear(kStyleFade).diffusealpha(0).visible(false);
}

// One drifting tile: p is both its x and its y, c the offset from the active colour index, a the
// opacity, u and v the texture's scroll speed. The row starting with 280 sits at (280, 280), one
// colour before the active one.
struct NormalSprite {
  double p;
  int c;
  double a, u, v;
};
constexpr std::array<NormalSprite, 10> kNormal{{{0, -1, 0.05, 0.03, 0.01},
                                                {40, 0, 0.2, 0.03, 0.02},
                                                {80, 0, 0.1, 0.03, 0.01},
                                                {120, -1, 0.1, 0.02, 0.02},
                                                {200, -1, 0.1, 0.03, 0.03},
                                                {280, -1, 0.1, 0.02, 0.02},
                                                {360, 0, 0.1, 0.03, 0.01},
                                                {400, 0, 0.05, -0.03, 0.01},
                                                {480, 0, 0.1, 0.05, 0.03},
                                                {560, 0, 0.1, 0.03, 0.04}}};

// Scrolling carries the texture coordinates past the picture's edge, so wrapping must be on for
// the pattern to repeat.
scene::Sprite TiledSprite(const std::string& texture, double u, double v) {
  return scene::Sprite::make(texture).zoom(1.3).texturewrapping(true).texcoordvelocity(u, v);
}

}  // namespace

// The layers are not exclusive: with style "Rarovovaz" and rainbow mode on, both RainbowMode and
// Rarovovaz apply. Style "ZUDI10" rules out Normal and RainbowMode whatever the rainbow setting.
// Only Static looks at loaded_style, so the other layers' callers simply pass the current style
// twice.
bool Applies(Layer layer, std::string_view style, bool rainbow, std::string_view loaded_style) {
  switch (layer) {
    case Layer::Normal:
      return !rainbow && style != "ZUDI10" && style != "Rarovovaz";
    case Layer::RainbowMode:
      return rainbow && style != "ZUDI10";
    case Layer::Static:
      // Both must match, because Static gives itself a picture only when it is built under this
      // style.
      return style == "ZUDI10" && loaded_style == "ZUDI10";
    case Layer::Rarovovaz:
      return style == "Rarovovaz";
    case Layer::Snow:
      return true;
  }
  // Reached only by a value that is none of the enumerators; the switch has no default, so a
  // compiler can warn about a newly added layer.
  return false;
}

// A repeatable hash from t to the range 0 up to 1, not a random draw: the same t gives the same
// value, so the Rarovovaz fragments are laid out alike on each build. Zero is set apart because
// its sine would give 0 rather than a middle value.
double Noise(double t) {
  if (t == 0) return 0.5;
  const double x = std::sin(3229.3 * t) * 43758.5453;
  // Taking away the floor keeps negative x in range too: -0.25 gives 0.75.
  return x - std::floor(x);
}

// Places flake n up to 40 beyond the screen's edges, so the field does not begin in a neat
// rectangle. The number adds a little size, 0.005 for flake 1 and 1 for flake 200. Alpha starts at
// 0 and is raised by StepFlake.
Flake MakeFlake(Random& random, int n, double width, double height) {
  Flake f;
  f.across = random.uniform(-7, 7);
  f.down = random.uniform(55, 85);
  f.size = random.uniform(12, 35) + n / 200.0;
  f.x = random.uniform(-40, static_cast<int>(width) + 40);
  f.y = random.uniform(-40, static_cast<int>(height) + 40);
  f.alpha = 0;
  return f;
}

// Moves a flake by dt seconds, with across and down as speeds per second. Fading in takes one
// second, capped at 1 however long the step is.
void StepFlake(Flake& f, double dt, Random& random, double width, double height) {
  if (f.alpha < 1) f.alpha = std::min(1.0, f.alpha + dt);
  f.x += f.across * dt;
  f.y += f.down * dt;
  // The restart is well above the screen, so a flake comes back unseen: at speeds of 55 to 85 it
  // needs about 1.2 to 1.8 s to reach the top edge. Its x is kept.
  if (f.y > height + 50) f.y = -100;
  // The new x may itself be negative, in which case the next step draws again.
  if (f.x < 0) f.x = random.uniform(-40, static_cast<int>(width) + 40);
}

std::string StyleTexture(const StageContext& cx, std::string_view style) {
  return cx.theme.graphic_path("_VisualStyles/" + std::string(style) + "/SharedBackground.png");
}

std::unique_ptr<scene::Frame> Normal(const StageContext& cx, const std::string& texture) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Normal"));
  const bool applies = Applies(Layer::Normal, Style(cx), Rainbow(cx), Style(cx));
  root->visible(applies);
  for (std::size_t i = 0; i < kNormal.size(); ++i) {
    // A copy, since the colour handler below outlives this loop.
    const NormalSprite s = kNormal[i];
    root->add(TiledSprite(texture, s.u, s.v)
                  .name("Tile" + std::to_string(i + 1))
                  .xy(s.p, s.p)
                  .diffuse(WithAlpha(Wheel(cx, ColorIndex(cx) + s.c), s.a))
                  .on("ColorSelected", [&cx, s](scene::Actor& a) {
                    // The active index is read when the message arrives, so each tile keeps its
                    // offset from the newly chosen colour.
                    a.linear(0.5).diffuse(WithAlpha(Wheel(cx, ColorIndex(cx) + s.c), s.a));
                  }));
  }
  root->on("VisualStyleSelected", [&cx](scene::Actor& a) {
    const std::string style = Style(cx);
    const bool on = Applies(Layer::Normal, style, Rainbow(cx), style);
    FadeByStyle(a, on);
    // A layer on its way out keeps its old texture, so the picture does not change in the middle
    // of the fade.
    if (!on) return;
    auto& frame = static_cast<scene::Frame&>(a);
    for (std::size_t i = 0; i < frame.child_count(); ++i)
      if (auto* sprite = dynamic_cast<scene::Sprite*>(frame.child_at(i)))
        sprite->load(StyleTexture(cx, style));
  });
  return root;
}

std::unique_ptr<scene::Frame> RainbowMode(const StageContext& cx, const std::string& texture) {
  const double w = cx.display.width(), h = cx.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("RainbowMode"));
  root->visible(Applies(Layer::RainbowMode, Style(cx), Rainbow(cx), Style(cx)));
  root->on("VisualStyleSelected", [&cx](scene::Actor& a) {
    const bool rainbow = Rainbow(cx);
    FadeByStyle(a, Applies(Layer::RainbowMode, Style(cx), rainbow, Style(cx)));
    if (!rainbow) return;
    // Follows the names given below, Outer then Inner. If either is absent the pointer is null,
    // the cast yields null and no texture is loaded.
    scene::Actor* inner = static_cast<scene::Frame&>(a).child("Outer");
    inner = inner ? static_cast<scene::Frame*>(inner)->child("Inner") : nullptr;
    if (auto* frame = dynamic_cast<scene::Frame*>(inner))
      for (std::size_t i = 0; i < frame->child_count(); ++i)
        if (auto* sprite = dynamic_cast<scene::Sprite*>(frame->child_at(i)))
          sprite->load(StyleTexture(cx, Style(cx)));
  });
  // Two nested frames let two bobs add up: 50 vertically every 8 s here and 50 in depth every 12 s
  // inside. The combined sway repeats after 24 s.
  scene::Frame& outer = root->add(scene::Frame::make()
                                      .name("Outer")
                                      .xy(w / 2, h / 2)
                                      .bob()
                                      .effectmagnitude(0, 50, 0)
                                      .effectperiod(8));
  scene::Frame& inner = outer.add(scene::Frame::make()
                                      .name("Inner")
                                      .diffusealpha(0)
                                      .bob()
                                      .effectmagnitude(0, 0, 50)
                                      .effectperiod(12));
  struct Tile {
    int offset;
    double alpha;
  };
  auto tiles = std::make_shared<std::vector<Tile>>();
  // Sprite 1 sits at the centre; even ones go to the left with positive y, odd ones to the right
  // with negative y, each further out. Sprite 2 lands at (-50, 40), sprite 3 at (50, -80), and
  // from sprite 6 on there is an extra 10: (-150, 210).
  for (int i = 1; i <= 25; ++i) {
    const int k = i / 2;
    const double x = i == 1 ? 0 : (i % 2 == 0 ? -50.0 : 50.0) * k;
    const double y = i == 1 ? 0 : ((i - 1) * 40.0 + (i >= 6 ? 10 : 0)) * (i % 2 == 0 ? 1 : -1);
    // Runs evenly from 0 for the first sprite to -200 for the twenty-fifth.
    const double depth = -200.0 * (i - 1) / 24;
    // Since 7 and 25 share no factor, the remainders are all different, giving 25 distinct speeds
    // from 0.02 to 0.08 in a shuffled order. The next line does the same with 11, from 0.01 to
    // 0.04.
    const double u = 0.02 + 0.06 * ((i * 7) % 25) / 24.0;
    const double v = 0.01 + 0.03 * ((i * 11) % 25) / 24.0;
    const Tile tile{i % 2 == 0 ? 1 : -1, i % 3 == 0 ? 0.3 : 0.2};
    tiles->push_back(tile);
    inner.add(TiledSprite(texture, u, v).xy(x, y).z(depth));
  }
  // Every sprite is tinted at once, the frame fades in, then the colour steps round the wheel.
  auto index = std::make_shared<int>(ColorIndex(cx));
  // Matches tiles to Inner's children by position, so a child put in among the sprites would shift
  // every later tint. The shared pointers keep the tile list and counter alive after this function
  // returns.
  auto tint = [&cx, tiles, index](scene::Frame& f, double seconds) {
    for (std::size_t i = 0; i < f.child_count() && i < tiles->size(); ++i) {
      scene::Actor* s = f.child_at(i);
      const Color c = WithAlpha(Wheel(cx, *index + (*tiles)[i].offset), (*tiles)[i].alpha);
      if (seconds > 0)
        s->stoptweening().linear(seconds).diffuse(c);
      else
        s->diffuse(c);
    }
  };
  inner.on("On", [tint](scene::Actor& a) {
    tint(static_cast<scene::Frame&>(a), 0);
    a.linear(1).diffusealpha(1);
  });
  // The first step once the fade-in is over and 0.7 s more, then one every 0.7 s.
  inner.after(1, [tint, index](scene::Actor& self) {
    self.every(0.7, [tint, index](scene::Actor& a) {
      ++*index;
      // The tween lasts as long as the interval, so each colour runs straight into the next.
      tint(static_cast<scene::Frame&>(a), 0.7);
    });
  });
  return root;
}

std::unique_ptr<scene::Frame> Static(const StageContext& cx) {
  const double w = cx.display.width(), h = cx.display.height();
  // Fixed for the layer's whole life. When it is not "ZUDI10", the reload handler returns early
  // and Applies keeps the layer hidden, even if that style is chosen later.
  const std::string loaded = Style(cx);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Static"));
  root->visible(Applies(Layer::Static, loaded, Rainbow(cx), loaded)).diffusealpha(0);
  root->on("On", [](scene::Actor& a) { a.decelerate(0.8).diffusealpha(1); });
  // Triples each channel up to a ceiling of 1 and leaves alpha alone: (0.2, 0.5, 0.1) becomes
  // (0.6, 1, 0.3). Capping can shift the hue, as the green does here.
  auto tint = [&cx] {
    Color c = cx.functions.call(fn::GetCurrentColor);
    c.r = std::min(1.0, c.r * 3);
    c.g = std::min(1.0, c.g * 3);
    c.b = std::min(1.0, c.b * 3);
    return c;
  };
  auto picture = [&cx] {
    return cx.theme.graphic_path(ThemePrefBool(cx.system, "AllowThemeVideos")
                                     ? "_VisualStyles/ZUDI10/BackgroundVideo.mp4"
                                     : "_VisualStyles/ZUDI10/SharedBackground.png");
  };
  scene::Sprite& shown = root->add(scene::Sprite::make(loaded == "ZUDI10" ? picture() : "")
                                       .name("Picture")
                                       .xy(w / 2, h / 2)
                                       .diffuse(tint()));
  // Sized from the height alone to 16:9, whatever the display's shape: a height of 480 gives a
  // width of about 853.
  shown.zoomto(h * 16 / 9, h);
  shown.on("ColorSelected", [tint](scene::Actor& a) { a.diffuse(tint()); });
  auto reload = [&cx, picture, loaded, h](scene::Actor& a) {
    auto& sprite = static_cast<scene::Sprite&>(a);
    if (loaded != "ZUDI10") return;
    sprite.load(picture());
    // The video and the still picture may differ in size, so the fit is made again after each
    // load.
    sprite.zoomto(h * 16 / 9, h);
    a.visible(Style(cx) == "ZUDI10");
  };
  shown.on("VisualStyleSelected", reload);
  shown.on("AllowThemeVideoChanged", reload);
  root->on("VisualStyleSelected", [&cx, loaded](scene::Actor& a) {
    a.visible(Applies(Layer::Static, Style(cx), Rainbow(cx), loaded));
  });
  // Added after the picture, so it lies over it and halves its brightness.
  root->add(
      scene::Quad::make().name("Veil").size(w, h).xy(w / 2, h / 2).diffuse(Color{0, 0, 0, 0.5}));
  return root;
}

std::unique_ptr<scene::Frame> Rarovovaz(const StageContext& cx) {
  const double w = cx.display.width(), h = cx.display.height();
  // Read once: the opacities and tints below keep the mode the layer was built in, while the style
  // handler reads the setting afresh for visibility.
  const bool rainbow = Rainbow(cx);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Rarovovaz").fov(90));
  root->visible(Applies(Layer::Rarovovaz, Style(cx), rainbow, Style(cx)));
  root->on("VisualStyleSelected", [&cx](scene::Actor& a) {
    FadeByStyle(a, Applies(Layer::Rarovovaz, Style(cx), Rainbow(cx), Style(cx)));
  });
  // One draw for the whole layer, so under rainbow mode the tinted fragments and the arrow share a
  // single wheel colour until the layer is built again.
  const int k = cx.random.uniform(1, 12);
  // Fully transparent under rainbow mode, which leaves whatever is drawn beneath visible.
  root->add(scene::Quad::make()
                .name("Back")
                .size(w, h)
                .xy(w / 2, h / 2)
                .diffuse(Color{20 / 255.0, 20 / 255.0, 20 / 255.0, rainbow ? 0.0 : 1.0}));
  // Each row holds the scroll speeds u and v, then the opacity, which is higher under rainbow
  // mode.
  const std::array<std::array<double, 3>, 3> squares{{{0.05, 0.07, rainbow ? 0.15 : 0.1},
                                                      {0.04, 0.02, rainbow ? 0.2 : 0.05},
                                                      {0.02, 0.015, rainbow ? 0.25 : 0.025}}};
  for (const auto& [u, v, a] : squares) {
    scene::Sprite& s = root->add(
        scene::Sprite::make(FolderArt(cx, "square.png")).xy(w / 2, h / 2).diffusealpha(a));
    s.texturewrapping(true).texcoordvelocity(u, v);
    // Tiled 60 x 60 over twenty times its size.
    s.zoomto(60 * 20, 60 * 20).customtexturerect(0, 0, 20, 20);
  }
  // The current colour's tint, or under rainbow mode colour k's at half the opacity.
  auto colored = [&cx, rainbow, k](double alpha) {
    return rainbow ? WithAlpha(Wheel(cx, k), alpha / 2)
                   : WithAlpha(Wheel(cx, ColorIndex(cx)), alpha);
  };
  // Captures by reference because it is called only while this function runs; the colour handler
  // inside outlives it and so copies what it needs.
  auto fragment = [&](int i, double opacity, double turn, double zoom, double depth_scale,
                      double speed, double phase, bool tinted) {
    // The zoom passed in runs from 0.35 up to 1.35, so the division for z never meets zero, and
    // smaller pieces are spread deeper. With a depth scale of 850 and zoom 1, z lies between -510
    // and 340.
    scene::Model& m = root->add(scene::Model::make(FolderArt(cx, "circlefrag_model.txt"))
                                    .name("Fragment" + std::to_string(i))
                                    .xy(w / 2, h / 2)
                                    .rotationx(-60)
                                    .rotationy(20)
                                    .rotationz(phase + turn)
                                    .zoom(zoom)
                                    .z((Noise(13.0 * i) - 0.6) * depth_scale / zoom)
                                    .spin()
                                    .effectmagnitude(0, 0, speed));
    m.diffuse(tinted ? colored(opacity) : WithAlpha(Color{1, 1, 1, 1}, opacity));
    if (tinted)
      m.on("ColorSelected", [colored, opacity](scene::Actor& a) { a.diffuse(colored(opacity)); });
  };
  for (int i = 1; i <= 10; ++i) {
    const bool tinted = i == 2 || i == 3 || i == 7 || i == 9;
    // Noise(i) sets both opacity and turn, so the two go together: a value of 0.5 means half
    // opacity and 200 degrees.
    fragment(i, Noise(i), Noise(i) * 400, Noise(1.6 * i) + 0.35, 850, Noise(3.4 * i) * 14,
             Noise(1.2 * i) * 400, tinted);
  }
  // The large ring turns at 10 and the small one at 4, so they keep sliding past each other.
  for (const auto& [zoom, speed] : {std::pair{1.75, 10.0}, std::pair{0.75, 4.0}}) {
    root->add(scene::Model::make(FolderArt(cx, "ring_model.txt"))
                  .xy(w / 2, h / 2)
                  .rotationx(-60)
                  .rotationy(20)
                  .rotationz(50)
                  .zoom(zoom)
                  .diffuse(Color{1, 1, 1, 0.8})
                  .spin()
                  .effectmagnitude(0, 0, speed));
  }
  // Not the same as colored(0.7): under rainbow mode that would give 0.35, while the arrow takes
  // 0.4.
  auto arrow_color = [&cx, rainbow, k] {
    return rainbow ? WithAlpha(Wheel(cx, k), 0.4) : WithAlpha(Wheel(cx, ColorIndex(cx)), 0.7);
  };
  scene::Model& arrow = root->add(scene::Model::make(FolderArt(cx, "arrow_model.txt"))
                                      .name("Arrow")
                                      .xy(w / 2, h / 2)
                                      .rotationz(20)
                                      .zoom(1.2)
                                      .diffuse(arrow_color())
                                      .spin()
                                      .effectmagnitude(0, 10, 0));
  arrow.on("ColorSelected", [arrow_color](scene::Actor& a) { a.diffuse(arrow_color()); });
  // Eight more, untinted and spread over twice the depth. Their phase of 2000 degrees per number
  // comes to 200 more each time once whole turns are dropped: 40 for fragment 11, 240 for fragment
  // 12.
  for (int i = 11; i <= 18; ++i)
    fragment(i, Noise(i / 1.6), Noise(i) * 2000, Noise(2.8 * i) + 0.35, 1700, Noise(3.6 * i) * 14,
             i * 2000.0, false);
  return root;
}

std::unique_ptr<scene::Frame> Snow(const StageContext& cx) {
  const double w = cx.display.width(), h = cx.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("snow"));
  root->add(scene::Quad::make()
                .name("Sky")
                .size(w, h)
                .xy(w / 2, h / 2)
                .diffusetopedge(Color{0, 0, 0, 1})
                .diffusebottomedge(ColorFromHex("#061f4f")));
  scene::Frame& flakes = root->add(scene::Frame::make().name("Flakes"));
  // Entry i belongs to child i of Flakes; the update function relies on that order. It also shares
  // ownership, as the list must live on after Snow returns.
  auto state = std::make_shared<std::vector<Flake>>();
  state->reserve(200);
  const bool rainbow = Rainbow(cx);
  const std::string art = FolderArt(cx, "snowflake.png");
  for (int n = 1; n <= 200; ++n) {
    const Flake f = MakeFlake(cx.random, n, w, h);
    state->push_back(f);
    scene::Sprite& s = flakes.add(scene::Sprite::make(art).xy(f.x, f.y).diffusealpha(0));
    s.zoomto(f.size, f.size);
    // A random offset for each flake keeps them from all showing the same hue at once.
    if (rainbow) s.rainbow().effectoffset(cx.random.uniform(0, 1000) / 1000.0);
  }
  // Moves the sprites by setting their position directly on each update, with no tweens involved.
  flakes.set_update_function([&cx, state, w, h](scene::Actor& a, double dt) {
    auto& frame = static_cast<scene::Frame&>(a);
    for (std::size_t i = 0; i < state->size() && i < frame.child_count(); ++i) {
      Flake& f = (*state)[i];
      StepFlake(f, dt, cx.random, w, h);
      frame.child_at(i)->xy(f.x, f.y).diffusealpha(f.alpha);
    }
  });
  return root;
}

// Nothing is built here. The style and its texture are read when a factory runs, so a graphic made
// later picks up the setting of that moment.
void DefineLegacyBackgrounds(const StageContext& cx) {
  const std::string base = "_shared background ";
  Look::DefineGraphic(cx.system, base + "Normal", [&cx](System&) -> std::unique_ptr<scene::Actor> {
    return Normal(cx, StyleTexture(cx, Style(cx)));
  });
  Look::DefineGraphic(cx.system, base + "RainbowMode",
                      [&cx](System&) -> std::unique_ptr<scene::Actor> {
                        return RainbowMode(cx, StyleTexture(cx, Style(cx)));
                      });
  Look::DefineGraphic(cx.system, base + "Static",
                      [&cx](System&) -> std::unique_ptr<scene::Actor> { return Static(cx); });
  Look::DefineGraphic(cx.system, base + "Rarovovaz",
                      [&cx](System&) -> std::unique_ptr<scene::Actor> { return Rarovovaz(cx); });
  Look::DefineGraphic(cx.system, base + "snow",
                      [&cx](System&) -> std::unique_ptr<scene::Actor> { return Snow(cx); });
}

}  // namespace qlv::Stage::Legacy
