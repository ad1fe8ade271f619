// The intro's arrows: the four pad arrows stepped on the beat at the prompt's height, and the
// arrows that fly out from the middle on each hit of the builds' snare rolls.

#include <algorithm>
#include <array>
#include <cmath>

#include "frontend/intro/elements.hpp"
#include "frontend/intro/timeline.hpp"
#include "scene/sprite.hpp"

namespace qlv::Intro {
namespace {

// Takes a lane counted from 0 and doesn't check it, so callers must stay within 0 to 3.
Color LaneColor(std::size_t lane) {
  const std::array<Color, 4> colours{Look::Colors.Cyan, Look::Colors.Blue, Look::Colors.Violet,
                                     Look::Colors.Magenta};
  return colours[lane];
}

}  // namespace

// Each pad is a frame holding a glow, the arrow itself and a ring. The frame carries the lane's
// turn, place and overall fade, so the per-frame work only has to size and light the parts.
void AddPadArrows(Maker& mk) {
  const Measures& m = mk.m;
  for (std::size_t i = 0; i < LANES.size(); ++i) {
    // Counted from 1 for PadLit and the start times. The four lanes sit at -1.5, -0.5, 0.5 and 1.5
    // gaps from the centre.
    const int lane = static_cast<int>(i) + 1;
    scene::Frame& pad = mk.root.add(scene::Frame::make()
                                        .name("Pad")
                                        .xy(m.cx + (lane - 2.5) * m.arrow_gap, m.prompt_y)
                                        .rotationz(LANES[i].turn)
                                        .visible(false));
    scene::Sprite& glow = pad.add(scene::Sprite::make(mk.Ui("glow arrow.png"))
                                      .name("Glow")
                                      .blend(scene::BlendMode::Add)
                                      .diffuse(LaneColor(i)));
    glow.zoomto(1.45 * m.arrow, 1.45 * m.arrow);
    scene::Sprite& art =
        pad.add(scene::Sprite::make(mk.Ui("pad arrow.png")).name("Pad").diffuse(LaneColor(i)));
    art.zoomto(m.arrow, m.arrow);
    scene::Sprite& ring = pad.add(scene::Sprite::make(mk.Ui("glow arrow.png"))
                                      .name("Ring")
                                      .blend(scene::BlendMode::Add)
                                      .diffuse(Look::Colors.Text)
                                      .diffusealpha(0));
    scene::Frame* frame = &pad;
    scene::Sprite *g = &glow, *a = &art, *r = &ring;
    const double arrow = m.arrow;
    mk.run.every_frame([frame, g, a, r, lane, arrow](const Show::State&, double beat) {
      // The lanes join one beat apart, the first at ARROWS and the fourth at ARROWS + 3; from then
      // on they share PadShown.
      const double shown = beat < ARROWS + (lane - 1) ? 0 : PadShown(beat);
      if (shown <= 0) {
        frame->visible(false);
        return;
      }
      const double lit = PadLit(lane, beat);
      // From the last hit on, the pad swells as Out rises over 1.2 beats, up to 2.5 times its size
      // when Out reaches 1.
      const double burst = beat >= LAST ? Out((beat - LAST) / 1.2) : 0;
      frame->visible(true).diffusealpha(shown).zoom((1 + 0.12 * lit) * (1 + 1.5 * burst));
      g->diffusealpha(0.25 + 0.75 * lit);
      a->diffusealpha(0.45 + 0.55 * lit);
      // The ring widens as the light dies: 1.2 arrows at full light, 1.92 at half and 2.64 at
      // none, while its opacity falls with the square, from 0.9 to 0.225 to 0.
      const double size = 1.2 * arrow * (1 + 1.2 * (1 - lit));
      r->zoomto(size, size).diffusealpha(0.9 * lit * lit);
    });
  }
}

void AddFlyingArrows(Maker& mk) {
  const Measures& m = mk.m;
  const double reach = 0.62 * std::max(m.W, m.H);
  for (double start : {BUILD, BUILD2}) {
    for (int r = 1; r <= static_cast<int>(ROLL.size()); ++r) {
      const std::size_t lane = static_cast<std::size_t>((r - 1) % 4);
      const Lane& l = LANES[lane];
      // A fixed scatter from -1 to 1 that is the same on every run: r = 1 gives (4 - 5) / 5 =
      // -0.2, r = 2 gives 0.6 and r = 3 gives -0.8.
      const double spread = ((37 * r % 11) - 5) / 5.0;
      // Later hits of a roll fly faster: the first arrow lives about 1.66 beats, a seventeenth
      // 1.1.
      const double life = 1.7 - 0.6 * r / 17.0;
      const double at = start + ROLL[static_cast<std::size_t>(r - 1)];
      scene::Sprite& s = mk.root.add(scene::Sprite::make(mk.Ui("glow arrow.png"))
                                         .name("Flying")
                                         .blend(scene::BlendMode::Add)
                                         .rotationz(l.turn)
                                         .diffuse(LaneColor(lane))
                                         .visible(false));
      scene::Sprite* arrow = &s;
      mk.run.every_frame([arrow, l, spread, life, at, reach, m](const Show::State&, double beat) {
        const double p = (beat - at) / life;
        // Returning before the powers below also keeps a negative p out of std::pow, which has no
        // real result for it with these exponents.
        if (p < 0 || p >= 1 || InGap(beat)) {
          arrow->visible(false);
          return;
        }
        const double d = reach * std::pow(p, 1.7);
        // The drift grows with the distance. Swapping dx and dy when it is applied turns it across
        // the flight for a lane that points along an axis.
        const double sideways = spread * d * 0.35;
        const double size = m.arrow * Lerp(0.7, 3.8, std::pow(p, 1.5));
        // Fades in over the first tenth of the life and out late: half-way through, the opacity is
        // still 1 - 0.0625.
        arrow->visible(true)
            .xy(m.cx + l.dx * d + l.dy * sideways, m.word_y + l.dy * d + l.dx * sideways)
            .zoomto(size, size)
            .diffusealpha(Clamp(10 * p) * (1 - p * p * p * p));
      });
    }
  }
}

}  // namespace qlv::Intro
