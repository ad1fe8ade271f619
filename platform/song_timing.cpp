/*
 * Lays tempos and stops out once as segments in beat order, then answers each conversion from the
 * last segment starting at or before the asked beat or second. The constructor alone fills the
 * table and leaves at least one segment in it, which lets the lookups dereference without an empty
 * check. Within a segment the stop passes first, then beats advance at its tempo.
 */
#include "platform/song_timing.hpp"

#include <algorithm>
#include <cmath>

namespace qlv {

SongTiming::SongTiming() : SongTiming(0, {{0, 120}}) {}

SongTiming::SongTiming(double offset, std::vector<Change> tempos, std::vector<Change> stops)
    : offset_(offset) {
  auto by_beat = [](const Change& a, const Change& b) { return a.beat < b.beat; };
  // Stable, so tempos on one beat keep their written order and the sweep's last assignment wins.
  std::stable_sort(tempos.begin(), tempos.end(), by_beat);
  std::stable_sort(stops.begin(), stops.end(), by_beat);
  if (tempos.empty()) tempos.push_back({0, 120});
  tempos.front().beat = 0;
  // One sweep over both lists: a segment starts at every beat where either changes.
  std::size_t t = 0, s = 0;
  double second = offset;
  while (t < tempos.size() || s < stops.size()) {
    double beat = INFINITY;
    if (t < tempos.size()) beat = tempos[t].beat;
    if (s < stops.size()) beat = std::min(beat, stops[s].beat);
    if (!segments_.empty()) {
      const Segment& last = segments_.back();
      // Builds on the finished previous segment: 120 bpm from beat 0 with a 2 s stop there puts
      // beat 4 at 0 + 2 + 4 * 60 / 120 = 4 s.
      second = last.second + last.stop + (beat - last.beat) * 60.0 / last.bpm;
    }
    // A beat with only a stop keeps the tempo already running.
    Segment seg{beat, second, 0, segments_.empty() ? tempos.front().value : segments_.back().bpm};
    for (; t < tempos.size() && tempos[t].beat == beat; ++t) seg.bpm = tempos[t].value;
    for (; s < stops.size() && stops[s].beat == beat; ++s) seg.stop += stops[s].value;
    segments_.push_back(seg);
  }
}

double SongTiming::second_of(double beat) const {
  // The last segment that starts at or before the beat (the first for a beat before 0).
  auto it = std::upper_bound(segments_.begin(), segments_.end(), beat,
                             [](double b, const Segment& seg) { return b < seg.beat; });
  const Segment& seg = it == segments_.begin() ? *it : *(it - 1);
  if (beat <= seg.beat) return seg.second + (beat - seg.beat) * 60.0 / seg.bpm;
  return seg.second + seg.stop + (beat - seg.beat) * 60.0 / seg.bpm;
}

double SongTiming::beat_of(double second) const {
  auto it = std::upper_bound(segments_.begin(), segments_.end(), second,
                             [](double s, const Segment& seg) { return s < seg.second; });
  const Segment& seg = it == segments_.begin() ? *it : *(it - 1);
  if (second < seg.second) return seg.beat + (second - seg.second) * seg.bpm / 60.0;
  // For a 2 s stop starting at second 4, seconds from 4 to just under 6 land here.
  if (second < seg.second + seg.stop) return seg.beat;
  return seg.beat + (second - seg.second - seg.stop) * seg.bpm / 60.0;
}

double SongTiming::bpm_of(double second) const {
  auto it = std::upper_bound(segments_.begin(), segments_.end(), second,
                             [](double s, const Segment& seg) { return s < seg.second; });
  // Stops need no test here: a segment's tempo is already the one that follows its stop.
  return (it == segments_.begin() ? *it : *(it - 1)).bpm;
}

double SongTiming::lowest_bpm() const {
  double lo = INFINITY;
  for (const Segment& seg : segments_) lo = std::min(lo, seg.bpm);
  return std::isfinite(lo) ? lo : 0;
}

double SongTiming::highest_bpm() const {
  double hi = 0;
  for (const Segment& seg : segments_) hi = std::max(hi, seg.bpm);
  return hi;
}

}  // namespace qlv
