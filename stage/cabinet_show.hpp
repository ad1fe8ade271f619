#pragma once
// The cabinet's own show: the four marquee lamps and the two bass lights as the light show
// plays them on the menus, and the strobes' level. The bass lights flash with each kick that
// thumps; the marquee keeps time, so every beat lights something: one lamp a beat travelling
// the marquee while the music is nearly still, the phrase's two couples of lamps by turns once
// anything is going on, all four on each bar's downbeat when the music is going and as a loud
// part lands. A lamp that has flashed rests dark before it may flash again: the marquee's bulbs
// are slow to light and slower to go out, the bass lights quick and crisp.

#include <array>
#include <optional>

#include "look/show/show.hpp"
#include "platform/lights.hpp"

namespace qlv::Stage {

class LightPatterns;

class CabinetShow {
 public:
  explicit CabinetShow(LightPatterns& patterns) : patterns_(patterns) {}

  // The lamps lit now, filled into `out` and returned; the show calls it once an update.
  CabinetLamps& Fill(const Show::State& show, CabinetLamps& out);
  // The strobes' brightness now: 0 or more, possibly past 1 (the caller clamps it).
  double Strobe(const Show::State& show);

 private:
  bool Flash(int lamp);  // lamps 1..4 along the marquee, 5 and 6 the bass lights
  bool Rested(int lamp) const;
  double Since() const;
  void LightCouple();
  void LightOne(long long light_beat);

  LightPatterns& patterns_;
  double now_ = 0;
  int scheme_ = 1;
  int dir_ = 1;
  std::array<double, 6> ends_{-1, -1, -1, -1, -1, -1};  // when each lamp's flash ends
  std::optional<double> marquee_lit_;                   // when anything last lit the marquee
  int couple_ = 2;                                      // the couple lit last
  std::optional<int> alone_;          // the lamp the light beat lit alone in this beat
  std::optional<long long> handled_;  // the light beat last handled
  std::optional<double> last_thump_;  // the time of the last thumping kick
};

}  // namespace qlv::Stage
