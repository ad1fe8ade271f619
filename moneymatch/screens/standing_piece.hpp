#pragma once
// The live standing as drawn in its three sizes: the stake in the caption, each player's total
// at their own end (with their names where they fit) and, on a box, the line on its dark band
// that says what the last plays or the match's room made of it; on song selection's strip, the
// line its screen gives (whose pick it is, or the news of plays that didn't count, which take
// turns). It shows the decided match played here while its result is to be shown, else the
// match played here, and hides itself while there is neither. It holds no totals of its own:
// every draw reads the match the model holds, on each `QLVMoneyMatchChanged`.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "look/widget.hpp"
#include "moneymatch/context.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/standing.hpp"
#include "platform/color.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::moneymatch {

struct MoneyMatchView;

// What the box's line says, and in which colour (the first case that holds).
struct StandingLine {
  std::string text;
  Color color;
};
StandingLine BoxLineOf(const MoneyMatchContext& cx, const MoneyMatchView& match, bool played);

// The box's line laid on lines within r text units: each paragraph wider than r split after its
// first colon that a space follows, each part still wider than 1.1 r on even lines.
std::vector<std::string> LayOutBoxLine(const std::string& text, double r,
                                       const std::function<double(std::string_view)>& measure);

// What a strip's screen gives for its line with room for that many characters of a song's
// title: the text (empty: no line) and its colour, and the news of plays that didn't count with
// its colour.
struct StripLine {
  std::string text;
  Color color;
  std::vector<StripItem> news;
  Color news_color;
};

// What the piece asks of the screen that loads it; each is optional.
struct StandingHooks {
  // The piece's top edge, asked at every draw (a box docked under something whose place is
  // known only later).
  std::function<double()> top;
  // The strip's line for a title room, asked for each room at every draw.
  std::function<StripLine(int room)> line;
  // Told the strip's height as drawn at every draw, 0 while it shows no match.
  std::function<void(double height)> covers;
};

class StandingPiece final : public Look::Widget {
 public:
  StandingPiece(System& sys, const MoneyMatchContext& cx, MoneyMatchStandingArgs args,
                StandingHooks hooks = {});

  // Places the piece and draws the caption, the totals and the box's line again.
  void Draw();

  // What the last draw showed (empty texts while hidden).
  struct Drawn {
    bool shown = false;
    std::string caption;
    std::array<std::string, 2> totals;
    std::vector<std::string> line;
    double top = 0;
    // The strip: its line as drawn, its height, and how its rows stand.
    std::string strip_line;
    Color strip_color;
    double height = 0;
    bool two_lines = false, spaced = false, together = false, alone = false;
  };
  const Drawn& drawn() const { return drawn_; }
  const StandingFrame& frame() const { return frame_; }

 private:
  void Build() override;
  const MoneyMatchView* Shown() const;
  double Measure(std::string_view text, scene::Text& with);
  void DrawTotals(const MoneyMatchView& match);
  void DrawLine(const MoneyMatchView& match);
  void DrawStrip();
  void FadeIn();
  void ReadAgain();

  const MoneyMatchContext& cx_;
  MoneyMatchStandingArgs args_;
  StandingHooks hooks_;
  StandingFrame frame_;
  StandingRows rows_;
  bool portrait_ = false;
  Drawn drawn_;
  std::string laid_text_;  // the box's line last laid out
  std::vector<std::string> laid_lines_;
  double shift_ = 0;
  // The strip.
  long id_ = 0;
  double shown_from_ = 0;  // the game clock's time its fade-in ends
  bool two_lines_ = false;
  bool kept_three_ = false;  // a reason has stood alone: it keeps three rows

  Part<scene::Frame> body_, band_frame_, panel_;
  Part<scene::Quad> glass_;
  Part<scene::Text> caption_, line_, measure_wide_, measure_body_;
  std::array<Part<scene::Text>, 2> totals_;
};

}  // namespace qlv::moneymatch
