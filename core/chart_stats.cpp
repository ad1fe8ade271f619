/*
 * Copies a chart's analysis into the player's stream record, then turns the notes per measure into
 * stream and break segments and those into text. The player versions read what ParseChartInfo last
 * stored, so it has to run for a chart before its breakdown or totals are asked for. The text
 * fitting measures real text at one level after another, while the totals count measures directly
 * and skip the segments.
 */
#include "core/chart_stats.hpp"

#include <algorithm>
#include <charconv>

#include "core/system.hpp"
#include "scene/text.hpp"

namespace qlv {

namespace {

void AppendNumber(std::string& out, int n) {
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, res.ptr);
}

// The mark of a break that shows in the text, by its size in measures.
std::string_view BreakMark(int size) {
  if (size <= 4) return "-";
  if (size < 32) return "/";
  return " | ";
}

}  // namespace

void ParseChartInfo(System& sys, const Steps& steps, PlayerNumber pn) {
  Streams& s = sys.player(pn).Streams;
  const ChartAnalysis* a = sys.svc.songs.analysis(steps);
  // Every field copied below is also reset here; otherwise the previous chart's numbers would stay
  // in the player's record and pass for this chart's.
  if (!a) {
    s.NotesPerMeasure.clear();
    s.NPSperMeasure.clear();
    s.PeakNPS = 0;
    s.Crossovers = s.Footswitches = s.Sideswitches = s.Jacks = s.Brackets = 0;
    sys.svc.log.warn("ParseChartInfo: the engine has no analysis of this chart");
    return;
  }
  s.NotesPerMeasure = a->notes_per_measure;
  s.NPSperMeasure = a->nps_per_measure;
  s.PeakNPS = a->peak_nps;
  s.Crossovers = a->crossovers;
  s.Footswitches = a->footswitches;
  s.Sideswitches = a->sideswitches;
  s.Jacks = a->jacks;
  s.Brackets = a->brackets;
}

void ParseColumnCues(System& sys, const Steps& steps, PlayerNumber pn) {
  const std::vector<ColumnCue> cues =
      sys.svc.songs.column_cues(steps, sys.global().ColumnCueMinTime);
  std::vector<CueRecord> records;
  records.reserve(cues.size());
  for (const ColumnCue& cue : cues) {
    CueRecord r;
    r.startTime = cue.start_time;
    r.duration = cue.duration;
    r.columns.reserve(cue.columns.size());
    for (const ColumnCueColumn& c : cue.columns) r.columns.push_back({c.col_num, c.note_type == 4});
    records.push_back(std::move(r));
  }
  sys.player(pn).Streams.ColumnCues = std::move(records);
}

// A segment's start is the number of measures before it and its end the position of its last
// measure, so end minus start is its length. With threshold 16, the counts 16, 16, 0, 0, 16 give
// stream positions 1, 2, 5 and the segments 0 to 2 (stream), 2 to 4 (break) and 4 to 5 (stream).
std::vector<SegmentRecord> GetStreamSequences(std::span<const int> notesPerMeasure,
                                              int notesThreshold) {
  std::vector<SegmentRecord> segments;
  const int measures = static_cast<int>(notesPerMeasure.size());
  // Positions count from 1: the measure numbered m sits at position m + 1.
  std::vector<int> stream;
  for (int m = 0; m < measures; ++m)
    if (notesPerMeasure[static_cast<std::size_t>(m)] >= notesThreshold) stream.push_back(m + 1);
  if (stream.empty()) return segments;

  if (stream.front() - 1 >= 2) segments.push_back({0, stream.front() - 1, true});

  std::size_t i = 0;
  while (i < stream.size()) {
    const int a = stream[i];
    std::size_t j = i;
    while (j + 1 < stream.size() && stream[j + 1] == stream[j] + 1) ++j;
    const int b = stream[j];
    segments.push_back({a - 1, b, false});
    // After the last run the gap reaches to the end of the chart. A gap of one measure is not
    // recorded, which leaves two streams side by side in the list; the breakdown text relies on
    // that to spot them.
    const int gap_end = j + 1 < stream.size() ? stream[j + 1] - 1 : measures;
    if (gap_end - b >= 2) segments.push_back({b, gap_end, true});
    i = j + 1;
  }
  return segments;
}

// Take streams of 8 and 8 one measure apart, a break of 4, then a stream of 16. Level 0 gives "8-8
// (4) 16", level 1 "8-8-16", level 2 "17*-16" and level 3 "32 Total".
std::string GenerateBreakdownText(std::span<const int> notes_per_measure, int minimization_level) {
  if (notes_per_measure.empty()) return "Not available!";
  const int level = std::clamp(minimization_level, 0, 3);
  const std::vector<SegmentRecord> segments =
      GetStreamSequences(notes_per_measure, kBreakdownStreamThreshold);

  std::string text;
  int pending = 0;
  bool broken = false;
  int total = 0;
  // Ends a merged run: level 2 writes it, with a star when it was broken, and level 3 only adds it
  // to the total. The caller resets the run afterwards.
  auto flush = [&] {
    if (pending == 0) return;
    if (level == 2) {
      AppendNumber(text, pending);
      if (broken) text += '*';
    } else {
      total += pending;
    }
  };

  for (std::size_t i = 0; i < segments.size(); ++i) {
    const SegmentRecord& seg = segments[i];
    const int size = seg.streamEnd - seg.streamStart;
    if (seg.isBreak) {
      // Leading and trailing breaks never show.
      if (i == 0 || i + 1 == segments.size()) continue;
      switch (level) {
        case 0:
          text += " (";
          AppendNumber(text, size);
          text += ") ";
          break;
        case 1:
          text += BreakMark(size);
          break;
        default:
          flush();
          if (level == 2) text += BreakMark(size);
          pending = 0;
          broken = false;
          break;
      }
      continue;
    }
    // A stream right after a stream: the two are one measure apart.
    const bool after_stream = i > 0 && !segments[i - 1].isBreak;
    switch (level) {
      case 0:
      case 1:
        if (after_stream) text += '-';
        AppendNumber(text, size);
        break;
      case 2:
        if (after_stream) {
          broken = true;
          pending += 1;  // the measure between the two
        }
        pending += size;
        break;
      default:
        if (after_stream) broken = true;
        pending += size;
        break;
    }
  }
  // No inner break follows the last run, so it is still pending here.
  flush();

  // This returns before the empty check, so a chart without streams reads "0 Total" at level 3 and
  // "No Streams!" at the others.
  if (level == 3) {
    AppendNumber(text, total);
    text += " Total";
    return text;
  }
  if (text.empty()) return "No Streams!";
  return text;
}

std::string GenerateBreakdownText(const System& sys, PlayerNumber pn, int minimization_level) {
  return GenerateBreakdownText(sys.player(pn).Streams.NotesPerMeasure, minimization_level);
}

int BreakdownLevelThatFits(const std::function<double(int level)>& width_at, double fits) {
  int level = 0;
  while (level < 3 && width_at(level) > fits) ++level;
  return level;
}

void SetFittingBreakdown(scene::Text& text, const System& sys, PlayerNumber pn, double fits) {
  const int level = BreakdownLevelThatFits(
      [&](int l) {
        text.settext(GenerateBreakdownText(sys, pn, l));
        return text.width();
      },
      fits);
  // The text holds the last level measured, which is 2 when none fitted and level 3 was chosen, so
  // it has to be set once more.
  text.settext(GenerateBreakdownText(sys, pn, level));
}

// Single-measure gaps count as breaks here, though they form no break segment: 16, 0, 16 gives 2
// stream measures and 1 break measure.
std::pair<int, int> TotalStreamAndBreakMeasures(std::span<const int> notes_per_measure) {
  const auto stream =
      static_cast<int>(std::count_if(notes_per_measure.begin(), notes_per_measure.end(),
                                     [](int n) { return n >= kBreakdownStreamThreshold; }));
  return {stream, static_cast<int>(notes_per_measure.size()) - stream};
}

std::pair<int, int> GetTotalStreamAndBreakMeasures(const System& sys, PlayerNumber pn) {
  return TotalStreamAndBreakMeasures(sys.player(pn).Streams.NotesPerMeasure);
}

}  // namespace qlv
