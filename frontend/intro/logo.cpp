// The intro's logo: the beams turning behind it while it is big, the logo itself (crashing in on
// the first drop, rising to the top, gone for the break and back at the title screen's place),
// its shock waves, sheens and glints.

#include <array>
#include <cmath>

#include "frontend/intro/elements.hpp"
#include "frontend/intro/timeline.hpp"
#include "scene/sprite.hpp"

namespace qlv::Intro {
namespace {

// The braces fill LogoMeasures by position, and all nine values are doubles, so two of them
// swapped here would still compile and only show up as a misplaced logo.
LogoMeasures LogoMeasuresOf(const Measures& m) {
  return {m.cx, m.cy, m.H, m.big_w, m.small_w, m.small_y, m.home_x, m.home_y, m.home_w};
}

// Callers count from 1, so the first item is Magenta and the second Cyan.
Color Alternate(int i) {
  return i % 2 == 0 ? Look::Colors.Cyan : Look::Colors.Magenta;
}

}  // namespace

// Twelve beams sit fixed in one frame, and only that frame is moved, turned and faded, so they
// keep their spacing like the spokes of a wheel.
void AddBeams(Maker& mk) {
  const Measures& m = mk.m;
  // A beam has to pass the corners from near the centre, so it is longer than half the diagonal:
  // at 1920 by 1080 the diagonal is about 2203 and the reach about 1366, against a half diagonal
  // of 1101.
  const double reach = 0.62 * std::sqrt(m.W * m.W + m.H * m.H);
  scene::Frame& beams = mk.root.add(scene::Frame::make().name("Beams").visible(false));
  // Steps of 30 degrees close the circle at 360, and an even number of beams keeps the two colours
  // alternating across the join.
  for (int i = 1; i <= 12; ++i) {
    Color c = Alternate(i);
    c.a = 0.22;
    scene::Sprite& beam = beams.add(scene::Sprite::make(mk.Ui("beam.png"))
                                        .name("Beam")
                                        .valign(0)
                                        .rotationz(30 * i)
                                        .blend(scene::BlendMode::Add)
                                        .diffuse(c));
    beam.zoomto(0.24 * reach, reach);
  }
  scene::Frame* frame = &beams;
  // The measures are captured by copy, because this function runs long after the Maker that lent
  // them is gone.
  mk.run.every_frame([frame, m](const Show::State& show, double beat) {
    const bool home = beat >= HOME;
    // There are two showings, from DROP up to CALLOUTS and from HOME onwards.
    if (!home && (beat < DROP || beat >= CALLOUTS)) {
      frame->visible(false);
      return;
    }
    // Each showing fades in from its own start, so the beams do not pop in at full strength at
    // HOME.
    const double start = home ? HOME : DROP;
    frame->visible(true)
        .xy(home ? m.home_x : m.cx, home ? m.home_y : m.cy - 0.04 * m.H)
        .rotationz(9 * beat)
        .diffusealpha(Clamp(0.5 + 0.5 * show.kick) * Out(2 * (beat - start)));
  });
}

// LogoPlace alone decides where the logo is. The frame asks it on every beat, while waves and
// glints ask it once, as they are built, so a change to that path moves them all together.
void AddLogo(Maker& mk) {
  const Measures& m = mk.m;
  const LogoMeasures lm = LogoMeasuresOf(m);
  const std::string art = Look::Art(mk.sys, "Logo.png");

  scene::Frame& logo = mk.root.add(scene::Frame::make().name("Logo").visible(false));
  scene::Sprite& plain = logo.add(scene::Sprite::make(art).name("Plain"));
  scene::Sprite& glow =
      logo.add(scene::Sprite::make(art).name("Glow").blend(scene::BlendMode::Add));
  scene::Frame* frame = &logo;
  scene::Sprite *p = &plain, *g = &glow;
  mk.run.every_frame([frame, p, g, lm](const Show::State& show, double beat) {
    const LogoSpot at = LogoPlace(lm, beat);
    if (!at.shown || at.opacity <= 0) {
      frame->visible(false);
      return;
    }
    // The pulse scales the frame and the width sizes the sprites, so the two multiply: a kick and
    // a hit both at 1 give 1.05 times the size. The crash tilt runs from -7 degrees to level
    // within 0.6 beats of DROP.
    frame->visible(true)
        .xy(at.x, at.y)
        .zoom(at.scale * (1 + 0.02 * show.kick + 0.03 * show.hit))
        .diffusealpha(at.opacity)
        .rotationz(beat < DROP + 1 ? Lerp(-7, 0, Out((beat - DROP) / 0.6)) : 0);
    p->zoomto(at.width, at.width * LOGO_ASPECT);
    g->zoomto(at.width, at.width * LOGO_ASPECT)
        .diffusealpha(Clamp(0.3 * show.kick + 0.5 * show.hit + 0.9 * Hit(beat, DROP, 1) +
                            0.9 * Hit(beat, LAST, 1.2)));
  });

  // The shock waves, each where the logo stands just after its beat.
  for (double a : {DROP, DROP + 0.25, DROP + 0.5, HOME, LAST, LAST + 0.25}) {
    const LogoSpot at = LogoPlace(lm, a + 0.01);
    scene::Sprite& s = mk.root.add(scene::Sprite::make(mk.Ui("diamond.png"))
                                       .name("Wave")
                                       .blend(scene::BlendMode::Add)
                                       .xy(at.x, at.y)
                                       .visible(false));
    scene::Sprite* wave = &s;
    const double w = at.width;
    mk.run.every_frame([wave, a, w](const Show::State& show, double beat) {
      // A wave lives 1.2 beats, so the three from DROP overlap. Halfway through, at p = 0.5, its
      // alpha is 0.4.
      const double p = (beat - a) / 1.2;
      if (p < 0 || p >= 1) {
        wave->visible(false);
        return;
      }
      const double size = w * Lerp(0.25, 1.9, Out(p));
      // The colour is read on each frame, so a wave already spreading follows the show when its
      // primary colour changes.
      Color c = show.primary;
      c.a = 0.8 * (1 - p);
      wave->visible(true).zoomto(size, size).diffuse(c);
    });
  }

  Sheen(mk, DROP + 0.6, m.cx, m.cy - 0.04 * m.H, m.big_w, m.big_w * LOGO_ASPECT);
  Sheen(mk, LAST + 0.4, m.home_x, m.home_y, m.home_w, m.home_w * LOGO_ASPECT);

  // Eight glints around the big logo, six around the home one.
  Draws draws(13);
  for (int i = 1; i <= 14; ++i) {
    const double u = draws.next() - 0.5, v = draws.next() - 0.5;
    const double a = (i <= 8 ? DROP : LAST) + 0.3 + 2.5 * draws.next();
    // The factor follows the arrow size: with a short side of 1080 the arrow is 97.2, so draws
    // from 0 to 1 give zooms of about 0.61 to 1.46.
    const double scale = (0.25 + 0.35 * draws.next()) * m.arrow / 40;
    const LogoSpot at = LogoPlace(lm, a);
    scene::Sprite& s =
        mk.root.add(scene::Sprite::make(mk.Ui("lens.png"))
                        .name("Glint")
                        .blend(scene::BlendMode::Add)
                        .diffuse(Alternate(i))
                        .xy(at.x + 1.2 * u * at.width, at.y + 1.1 * v * at.width * LOGO_ASPECT)
                        .visible(false));
    scene::Sprite* glint = &s;
    mk.run.every_frame([glint, a, scale](const Show::State&, double beat) {
      const double p = (beat - a) / 1.1;
      if (p < 0 || p >= 1) {
        glint->visible(false);
        return;
      }
      // It swells over the first 0.3 of its life and shrinks over the other 0.7, with both
      // branches meeting at full size.
      const double grow = p < 0.3 ? Out(p / 0.3) : 1 - In((p - 0.3) / 0.7);
      glint->visible(true).zoom(scale * grow).rotationz(30 + 60 * p);
    });
  }
}

}  // namespace qlv::Intro
