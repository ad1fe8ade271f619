#pragma once
// The step statistics pane: a side pane in the half of the screen the player's notes leave
// free, with the song's banner, the player's live tap judgment counts, the holds, mines and
// rolls done out of the chart's, the time left and the total, and the chart's density graph
// under the player's life line. Built only where the screen has room; the versus centre column
// reuses its tap judgment counts.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "look/widget.hpp"
#include "platform/color.hpp"
#include "platform/judgment.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv {

class System;

// ---- Placement -----------------------------------------------------------------------------

// What the pane's refusal and placement read.
struct PaneFacts {
  double W = 854, H = 480;
  bool wide = true, ultrawide = false;
  std::string style = "single";
  bool centred = false;      // the player's note field stands in the middle
  double field_width = 256;  // GetNotefieldWidth; 0 when the style has none
  int human_players = 1;
  bool step_statistics = true;  // the player's DataVisualizations is "Step Statistics"
  bool multiplayer = false;
  bool tournament_hides = false;  // tournament mode with StepStats "Hide"
  bool casual = false;
};

struct PanePlace {
  enum class Kind { Side, Centred, Double, UltrawideTwo };
  Kind kind = Kind::Side;
  double width = 0, cx = 0, y = 0;
  double zoom = 1;   // of the banner and the data
  double raise = 0;  // the banner and data raised
  friend bool operator==(const PanePlace&, const PanePlace&) = default;
};
// Nothing when the pane is refused.
std::optional<PanePlace> PlacePane(const PaneFacts& f, PlayerNumber pn);
PaneFacts PaneFactsOf(const System& sys, PlayerNumber pn);

// ---- Counts --------------------------------------------------------------------------------

// The digits a count is written with: the digits of the chart's tap total, at least 4.
int CountWidth(int total);
// A count written with leading zeros to the width, and how many leading characters are zeros
// added (dimmed).
struct PaddedCount {
  std::string text;
  int dim = 0;
  friend bool operator==(const PaddedCount&, const PaddedCount&) = default;
};
PaddedCount PadCount(int count, int width);
// The digits of the holds, mines and rolls: the digits of the largest possible count, held to
// 3..4 (a negative largest gives 3).
int HoldsWidth(int holds, int mines, int rolls);
// "042/125" with its dimmed characters: the done count's leading zeros and, from the slash,
// the slash and the possible count's leading zeros; "???" for a possible of -1, "10k+" above
// 9999.
struct DoneText {
  std::string text;
  int dim_done = 0;        // characters dimmed from the start
  int slash = 0;           // where the slash stands
  int dim_from_slash = 0;  // characters dimmed from the slash, the slash included
  friend bool operator==(const DoneText&, const DoneText&) = default;
};
DoneText DoneOutOf(int done, int possible, int width);

// The tap judgment rows: W1 to W5 and Miss, with W0 first under the FA+ split.
struct TapRow {
  TapResult result = TapResult::W1;
  bool w0 = false;
  bool window_on = true;
  Color color;
  std::string label;
};
std::vector<TapRow> TapRowsOf(const System& sys, PlayerNumber pn);
// The row (index into the rows) a judgment counts in; nothing when it counts nowhere.
std::optional<std::size_t> TapRowOf(const std::vector<TapRow>& rows, const JudgmentEvent& e,
                                    bool w0);

// ---- Time ----------------------------------------------------------------------------------

enum class TimeFormat { MSS, MMSS, HMMSS, HHMMSS };
TimeFormat TimeFormatFor(double total);
// Whole seconds in the format; the text's buffer is the caller's (no allocation).
void FormatTime(double seconds, TimeFormat format, char (&out)[32]);
// The time left: total less the course offset less the song position at the rate, within
// 0..total.
double RemainingSeconds(double total, double course_offset, double position, double rate);

// ---- The pieces ----------------------------------------------------------------------------

// The tap judgment counts ("TapNoteJudgments"): one count per row in the count font, labelled
// when asked; they follow the player's engine judgments (none on autoplay) and go back to 0 on
// a replay reset. `left` aligns the counts' left edges at the group's x. A widget
// (look/widget.hpp) that keeps its rows, their counts and texts.
class TapNoteJudgments final : public Look::Widget {
 public:
  static std::unique_ptr<scene::Frame> Make(System& sys, PlayerNumber pn, bool labels, bool left);
  TapNoteJudgments(System& sys, PlayerNumber pn, bool labels, bool left);

 private:
  void Build() override;
  void Judged();
  void Redraw(std::size_t i);

  PlayerNumber pn_;
  bool labels_, left_;
  std::vector<TapRow> rows_;
  bool split_ = false;
  int width_ = 4;
  std::vector<int> counts_;
  std::vector<Part<scene::Text>> texts_;
};

// The song's banner, sized 418 x 164 at the zoom, loaded again at each song of a course.
void AddSongBanner(System& sys, scene::Frame& to, double x, double y, double zoom);

class StepStatistics {
 public:
  // "StepStatsPane<P1|P2>", or nothing where the pane is refused.
  static std::unique_ptr<scene::Frame> Make(System& sys, PlayerNumber pn);

 private:
  // What the pane's parts share, read once.
  struct Facts;
  static void AddDarkBackground(scene::Frame& root, const Facts& p);
  static void AddBanner(scene::Frame& data, const Facts& p);
  static void AddTapCounts(scene::Frame& data, const Facts& p);
  static void AddHoldsMinesRolls(scene::Frame& data, const Facts& p);
  static void AddTime(scene::Frame& data, const Facts& p);
};

}  // namespace qlv
