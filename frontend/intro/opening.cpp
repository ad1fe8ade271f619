// The intro's atmosphere and its opening words: the darkness over the stage, the night sky, the
// lines of light, the greeting, the four words, the call to get ready, the flash and the
// vignette.

#include <algorithm>
#include <array>
#include <cmath>

#include "frontend/intro/elements.hpp"
#include "frontend/intro/timeline.hpp"
#include "look/glow_text.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"

namespace qlv::Intro {
namespace {

// Each star takes four vertices and five draws, so changing this also moves the glints, which draw
// after the stars.
constexpr int kStars = 140;

// Takes the strongest bell instead of the sum, so bells that overlap do not add up to a brighter
// glow. The result is never below 0.
double Largest(double beat, double length) {
  double most = 0;
  for (double b : BELLS) most = std::max(most, Hit(beat, b, length));
  return most;
}

}  // namespace

// This has to be the first element added, since later ones are drawn over it. The quad stays in
// place throughout and only its alpha changes.
void AddDarkness(Maker& mk) {
  scene::Quad& q = mk.root.add(scene::Quad::make()
                                   .name("Darkness")
                                   .size(mk.m.W, mk.m.H)
                                   .xy(mk.m.cx, mk.m.cy)
                                   .diffuse(Look::Colors.Night));
  scene::Quad* dark = &q;
  mk.run.every_frame(
      [dark](const Show::State&, double beat) { dark->diffusealpha(Darkness(beat)); });
}

// Stars, glows and glints share one frame and one per-frame function, so a single alpha fades the
// whole sky. They also share one run of draws: 140 stars use the first 700, and each glint then
// takes three.
void AddSky(Maker& mk) {
  const Measures& m = mk.m;
  scene::Frame& sky = mk.root.add(scene::Frame::make().name("Sky"));
  Draws draws(7);
  // The stars: one mesh of small squares, made once and moved as a whole.
  scene::Mesh& stars = sky.add(scene::Mesh::make(scene::MeshMode::Quads).name("Stars"));
  std::span<scene::Vertex> v = stars.vertices(4 * kStars);
  for (int i = 0; i < kStars; ++i) {
    const double x = draws.next() * m.W, y = draws.next() * m.H;
    // This is half the side: a draw under 0.15 makes a star 2.8 across, any other 1.5.
    const double s = draws.next() < 0.15 ? 1.4 : 0.75;
    const double r = draws.next(), r2 = draws.next();
    const Color c{0.75 + 0.25 * r, 0.85, 1, 0.2 + 0.6 * r2};
    // The corners go round the square in order, as a quad needs; listed crosswise they would fold
    // it. Star i owns vertices 4i to 4i + 3, so star 2 fills 8 to 11.
    const std::array<std::array<double, 2>, 4> corners{
        {{x - s, y - s}, {x + s, y - s}, {x + s, y + s}, {x - s, y + s}}};
    for (std::size_t k = 0; k < 4; ++k)
      v[4 * static_cast<std::size_t>(i) + k] = {corners[k][0], corners[k][1], 0, c, 0, 0};
  }
  // Three soft glows circling the words' line.
  const std::array<Color, 3> tints{Look::Colors.Violet, Look::Colors.Cyan, Look::Colors.Magenta};
  std::array<scene::Sprite*, 3> glows{};
  for (std::size_t k = 0; k < 3; ++k)
    glows[k] = &sky.add(scene::Sprite::make(mk.Ui("flare.png"))
                            .name("Glow")
                            .blend(scene::BlendMode::Add)
                            .diffuse(tints[k]));
  // A glint on each sparkle, Cyan at an even place of the list, Magenta at an odd one.
  std::array<scene::Sprite*, BELLS.size()> glints{};
  // The size is kept apart from the sprite because zoomto sets it afresh on each frame while the
  // glint grows.
  std::array<double, BELLS.size()> glint_size{};
  for (std::size_t i = 0; i < BELLS.size(); ++i) {
    const double x = m.W * (0.12 + 0.76 * draws.next());
    const double y = m.H * (0.12 + 0.5 * draws.next());
    glint_size[i] = m.short_side * (0.14 + 0.1 * draws.next());
    glints[i] = &sky.add(scene::Sprite::make(mk.Ui("lens.png"))
                             .name("Glint")
                             .blend(scene::BlendMode::Add)
                             .xy(x, y)
                             .diffuse((i + 1) % 2 == 0 ? Look::Colors.Cyan : Look::Colors.Magenta)
                             .visible(false));
  }
  scene::Frame* frame = &sky;
  scene::Mesh* field = &stars;
  mk.run.every_frame(
      [frame, field, glows, glints, glint_size, m](const Show::State& show, double beat) {
        // The sky follows the darkness: it starts to show above 0.35 and is full at 0.975, so a
        // darkness of 0.6 gives an alpha of 0.4. From BUILD on it is gone.
        const double a = beat < BUILD ? Clamp((Darkness(beat) - 0.35) * 1.6) : 0;
        if (a <= 0) {
          frame->visible(false);
          return;
        }
        frame->visible(true).diffusealpha(a);
        // The drift is worked out from the beat, not added up per frame, so a dropped frame leaves
        // no error: at beat 40 the field stands 48 higher.
        field->y(-1.2 * beat);
        const double ring = Largest(beat, 2);
        for (std::size_t k = 0; k < 3; ++k) {
          const double kk = static_cast<double>(k + 1);
          // 2.1 radians is close to a third of a turn, which spreads the three glows evenly round
          // their ellipse. One round takes about 52 beats.
          const double angle = 0.12 * beat + 2.1 * kk;
          // The size swings between 0.85 and 1.35 of the short side, and adding kk keeps the three
          // from swelling in step.
          const double g = m.short_side * (1.1 + 0.25 * std::sin(0.4 * beat + kk));
          glows[k]
              ->xy(m.cx + std::cos(angle) * 0.16 * m.W, m.word_y + std::sin(angle) * 0.12 * m.H)
              .zoomto(1.4 * g, g)
              .diffusealpha(0.18 + 0.22 * ring + 0.15 * show.kick);
        }
        for (std::size_t i = 0; i < glints.size(); ++i) {
          const double p = (beat - BELLS[i]) / 1.6;
          if (p < 0 || p >= 1) {
            glints[i]->visible(false);
            continue;
          }
          // The glint reaches full size after a quarter of its life, 0.4 beats, and keeps turning
          // and fading for the rest.
          const double size = Out(4 * p) * glint_size[i];
          glints[i]->visible(true).zoomto(size, size).rotationz(40 * p).diffusealpha(1 - p);
        }
      });
}

// Two lines start together on the words' line, part to make room for the greeting and the words,
// and close again during the build-up.
void AddLines(Maker& mk) {
  const Measures& m = mk.m;
  const std::array<Color, 2> colours{Look::Colors.Cyan, Look::Colors.Magenta};
  for (int k = 0; k < 2; ++k) {
    // Minus moves the Cyan line up and plus moves the Magenta one down by the same distance, which
    // keeps the words centred between them.
    const double side = k == 0 ? -1 : 1;
    const Color colour = colours[static_cast<std::size_t>(k)];
    scene::Frame& line = mk.root.add(scene::Frame::make().name("Line").x(m.cx).visible(false));
    Color glow = colour;
    glow.a = 0.5;
    scene::Sprite& g = line.add(scene::Sprite::make(mk.Ui("flare.png"))
                                    .name("Glow")
                                    .blend(scene::BlendMode::Add)
                                    .diffuse(glow));
    g.zoomto(1.1 * m.W, 0.8 * m.arrow);
    line.add(scene::Quad::make()
                 .name("Light")
                 .size(m.W, 2)
                 .diffuse(colour)
                 .blend(scene::BlendMode::Add)
                 .fadeleft(0.35)
                 .faderight(0.35));
    Color hair = Look::Colors.Text;
    hair.a = 0.8;
    line.add(scene::Quad::make()
                 .name("Hairline")
                 .size(0.7 * m.W, 1)
                 .diffuse(hair)
                 .fadeleft(0.4)
                 .faderight(0.4));
    scene::Frame* frame = &line;
    mk.run.every_frame([frame, side, m](const Show::State& show, double beat) {
      if (beat >= DROP - GAP) {
        frame->visible(false);
        return;
      }
      // Three beats after WELCOME each line stands 0.17 of the height from the middle, about 184
      // at a height of 1080.
      double open = 0.17 * m.H * Out((beat - WELCOME) / 3);
      // Closing scales the opening down instead of setting a new distance, so there is no jump at
      // BUILD. It completes at BUILD + 7.75, the same beat at which the swell of the ready call
      // peaks.
      if (beat >= BUILD) open *= 1 - In((beat - BUILD) / 7.75);
      // Stretching only across makes the lines draw themselves outward from the centre over the
      // first two beats.
      frame->visible(true)
          .y(m.word_y + side * open)
          .zoomx(Out(beat / 2))
          .diffusealpha(0.55 + 0.45 * show.kick);
    });
  }
}

void AddGreeting(Maker& mk) {
  const Measures& m = mk.m;
  // The zoom is used again below for the sheens: at 1.6 the 48 becomes a height of 76.8.
  const double zoom = m.portrait ? 1.2 : 1.6;
  scene::Frame& f = mk.root.add(Look::GlowText({.font = Look::Fonts.Display48,
                                                .text = mk.Words("Welcome"),
                                                .color = Look::Colors.Text,
                                                .glow = Look::Colors.Cyan,
                                                .zoom = zoom,
                                                .maxwidth = 0.9 * m.W,
                                                .Name = "Welcome"}));
  f.xy(m.cx, m.word_y).visible(false);
  scene::Frame* frame = &f;
  scene::Actor* glow = f.child("Glow");
  mk.run.every_frame([frame, glow](const Show::State& show, double beat) {
    if (beat < WELCOME || beat >= GROOVE) {
      frame->visible(false);
      return;
    }
    // The exit runs from beat 23.6 to 24, halfway at 23.8. These are plain beats, so moving GROOVE
    // does not move the fade with it.
    const double exit = Clamp((beat - 23.6) / 0.4);
    // A slow growth of 4 percent over 23 beats keeps the greeting from standing still once its
    // entry is over.
    const double drift = 1 + 0.04 * Clamp((beat - WELCOME) / 23);
    frame->visible(true)
        .zoom(Lerp(1.15, 1, Out((beat - WELCOME) / 3)) * drift * (1 + 0.035 * show.kick) *
              (1 + 0.15 * exit))
        .diffusealpha(Out((beat - WELCOME) / 2) * (1 - exit));
    glow->diffusealpha(0.4 + 0.3 * Largest(beat, 1.5) + 0.4 * show.kick);
  });
  for (double at : {3.0, 12.1}) Sheen(mk, at, m.cx, m.word_y, 0.5 * m.W, 48 * zoom);
}

// Each word is a Slam, which does the per-frame work. A window includes its first beat but not its
// last, so at beat 28 the second word replaces the first without both showing.
void AddWords(Maker& mk) {
  const Measures& m = mk.m;
  const double zoom = m.portrait ? 1.25 : 1.7;
  // The key serves twice, as the name of the theme's string and as the name of the actor.
  struct Word {
    const char* key;
    Color glow;
    double from, to;
  };
  const std::array<Word, 4> words{{{"Dance", Look::Colors.Cyan, 24, 28},
                                   {"Create", Look::Colors.Blue, 28, 32},
                                   {"Compete", Look::Colors.Violet, 32, 36},
                                   {"Together", Look::Colors.Magenta, 36, 40}}};
  for (const Word& w : words) {
    Slam(mk, {.text = mk.Words(w.key),
              .glow = w.glow,
              .zoom = zoom,
              .y = m.word_y,
              .from = w.from,
              .to = w.to})
        .name(w.key);
    // The sheen starts just after the word lands and lasts 0.6 beats, well inside the word's four.
    Sheen(mk, w.from + 0.1, m.cx, m.word_y, 0.55 * m.W, 48 * zoom);
  }
}

void AddReady(Maker& mk) {
  const Measures& m = mk.m;
  scene::Frame& f = mk.root.add(Look::GlowText({.font = Look::Fonts.Display48,
                                                .text = mk.Words("Ready"),
                                                .color = Look::Colors.Text,
                                                .glow = Look::Colors.Gold,
                                                .zoom = m.portrait ? 1.1 : 1.4,
                                                .Name = "Ready"}));
  f.xy(m.cx, m.word_y).visible(false);
  scene::Frame* frame = &f;
  mk.run.every_frame([frame](const Show::State&, double beat) {
    const double from = BUILD + 4;
    if (beat < from || beat >= DROP - GAP) {
      frame->visible(false);
      return;
    }
    // ROLL holds beats counted from BUILD. The strongest hit wins, so close strokes pulse the text
    // without piling up.
    double pulse = 0;
    for (double r : ROLL) pulse = std::max(pulse, Hit(beat, BUILD + r, 0.3));
    // The pulse rides on a steady swell: a full pulse at the end of the swell gives 1 + 0.18 +
    // 0.25 = 1.43. The fade in takes a quarter of a beat.
    frame->visible(true)
        .zoom(1 + 0.18 * pulse + 0.25 * In((beat - from) / 3.75))
        .diffusealpha(Clamp(4 * (beat - from)));
  });
}

// It is added after all the other moving elements, so its additive light brightens the whole
// picture.
void AddFlash(Maker& mk) {
  scene::Quad& q = mk.root.add(scene::Quad::make()
                                   .name("Flash")
                                   .size(mk.m.W, mk.m.H)
                                   .xy(mk.m.cx, mk.m.cy)
                                   .diffuse(Look::Colors.Text)
                                   .blend(scene::BlendMode::Add)
                                   .visible(false));
  scene::Quad* flash = &q;
  mk.run.every_frame([flash](const Show::State&, double beat) {
    const double a = Flash(beat);
    // An alpha of 0.003 is less than one step of an 8-bit channel, so below it the full-screen
    // quad is skipped.
    flash->visible(a > 0.003).diffusealpha(a);
  });
}

// Gives the run no per-frame function, because it looks the same at every beat. Being added last,
// it shades the flash too.
void AddVignette(Maker& mk) {
  scene::Sprite& s = mk.root.add(scene::Sprite::make(mk.Ui("vignette.png"))
                                     .name("Vignette")
                                     .xy(mk.m.cx, mk.m.cy)
                                     .diffusealpha(0.55));
  s.zoomto(mk.m.W, mk.m.H);
}

}  // namespace qlv::Intro
