#include "stage/cabinet_show.hpp"

#include <cmath>

#include "look/show/show_rules.hpp"
#include "stage/light_patterns.hpp"

namespace qlv::Stage {
namespace {

using Show::FloorMod;

struct LampTimes {
  double on, rest;
};
constexpr LampTimes kMarquee{0.18, 0.26};
constexpr LampTimes kBass{0.08, 0.07};
constexpr double kThump = 0.6;      // the kick strength that flashes the lights
constexpr double kSoftThump = 0.4;  // in a calm part, the firmer kicks still flash the bass
constexpr double kJust = 0.1;       // a kick this soon after the marquee lit is the same moment
constexpr double kLately = 0.2;     // a beat this soon after the marquee lit has had its light
constexpr double kLull = 1.5;       // music without its own beat: a lull in thumping kicks

// The two couples of each scheme, by lamps along the marquee.
constexpr std::array<std::array<std::array<int, 2>, 2>, 3> kSchemes{{
    {{{1, 2}, {3, 4}}},  // the top, the bottom
    {{{1, 4}, {2, 3}}},  // the left side, the right side
    {{{1, 3}, {2, 4}}},  // the two diagonals
}};

const LampTimes& TimesOf(int lamp) {
  return lamp <= 4 ? kMarquee : kBass;
}

}  // namespace

bool CabinetShow::Rested(int lamp) const {
  return now_ >= ends_[static_cast<std::size_t>(lamp - 1)] + TimesOf(lamp).rest;
}

bool CabinetShow::Flash(int lamp) {
  if (!Rested(lamp)) return false;  // let go
  ends_[static_cast<std::size_t>(lamp - 1)] = now_ + TimesOf(lamp).on;
  if (lamp <= 4) marquee_lit_ = now_;
  return true;
}

double CabinetShow::Since() const {
  return now_ - marquee_lit_.value_or(-1);
}

void CabinetShow::LightCouple() {
  const auto& couples = kSchemes[static_cast<std::size_t>(scheme_ - 1)];
  for (int c : {couple_ == 1 ? 2 : 1, couple_}) {
    const auto& lamps = couples[static_cast<std::size_t>(c - 1)];
    if (Rested(lamps[0]) && Rested(lamps[1])) {
      Flash(lamps[0]);
      Flash(lamps[1]);
      couple_ = c;
      return;
    }
  }
}

void CabinetShow::LightOne(long long light_beat) {
  // This beat's lamp; if it is resting, the one before it, then the one before that, and last
  // the next beat's. The lamp travels the way the phrase's moves go.
  const long long s = dir_ < 0 ? -1 : 1;
  for (long long t = 0; t < 4; ++t) {
    const int lamp = static_cast<int>(FloorMod(s * (light_beat - t), 4)) + 1;
    if (Flash(lamp)) {
      alone_ = lamp;
      return;
    }
  }
}

CabinetLamps& CabinetShow::Fill(const Show::State& show, CabinetLamps& out) {
  const PatternMoment& m = patterns_.Moment(show);
  now_ = show.now.value_or(0);
  scheme_ = m.cab;
  dir_ = m.dir;
  const double B = m.B, b = m.b;

  const bool timed = show.timed != false;
  const bool quiet = show.mode == Show::kCalm;
  const bool downbeat = FloorMod(Show::Floor(B), 4) == 0 && B - std::floor(B) < 0.25;
  if (timed && ((!quiet && downbeat) || show.hit > 0.5))
    for (int lamp = 1; lamp <= 4; ++lamp) Flash(lamp);

  // With no music there are no kicks, whatever the plain beat would play.
  const double kicked = show.silent == true ? 0 : show.kicked;
  if (kicked >= kThump) {
    if (Since() >= kJust) {
      LightCouple();
    } else if (alone_) {
      // The beat's lamp and its kick a moment after: that makes a couple.
      const auto& couples = kSchemes[static_cast<std::size_t>(scheme_ - 1)];
      for (const auto& couple : couples) {
        if (couple[0] == *alone_) Flash(couple[1]);
        if (couple[1] == *alone_) Flash(couple[0]);
      }
      alone_.reset();
    }
    last_thump_ = now_;
    Flash(5);
    Flash(6);
  } else if (quiet && kicked >= kSoftThump) {
    Flash(5);
    Flash(6);
  }

  const long long light_beat = Show::Floor(b);
  if (light_beat != handled_) {
    handled_ = light_beat;
    alone_.reset();
    if (b - std::floor(b) < 0.5 && Since() >= kLately) {
      if (!timed) {
        // The engine's steady beat has nothing to do with such music: it ticks only through
        // a lull in the kicks, so that the marquee is never left dark.
        if (!last_thump_ || now_ - *last_thump_ >= kLull) LightOne(light_beat);
      } else if (quiet && show.still == true) {
        LightOne(light_beat);
      } else {
        LightCouple();
      }
    }
  }

  for (std::size_t i = 0; i < out.lit.size(); ++i) out.lit[i] = now_ < ends_[i];
  return out;
}

double CabinetShow::Strobe(const Show::State& show) {
  const PatternMoment& m = patterns_.Moment(show);
  double level = 0.8 * show.hit;
  if (show.mode == Show::kLoud) {
    level += show.snare * show.snare;
    if (FloorMod(Show::Floor(m.B), 4) == 0) level += 0.7 * std::exp(-14 * (m.B - std::floor(m.B)));
  }
  return level;
}

}  // namespace qlv::Stage
