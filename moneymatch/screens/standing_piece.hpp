#pragma once
// The live standing as drawn in its box and small sizes: the stake in the caption, each
// player's total at their own end (with their names where they fit) and, on a box, the line on
// its dark band that says what the last plays or the match's room made of it. It shows the
// decided match played here while its result is to be shown, else the match played here, and
// hides itself while there is neither. It holds no totals of its own: every draw reads the
// match the model holds, on each `QLVMoneyMatchChanged`.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "look/widget.hpp"
#include "moneymatch/context.hpp"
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

class StandingPiece final : public Look::Widget {
 public:
  // `top`, where given, is asked for the piece's top edge at every draw (a box docked under
  // something whose place is known only later).
  StandingPiece(System& sys, const MoneyMatchContext& cx, MoneyMatchStandingArgs args,
                std::function<double()> top = {});

  // Places the piece and draws the caption, the totals and the box's line again.
  void Draw();

  // What the last draw showed (empty texts while hidden).
  struct Drawn {
    bool shown = false;
    std::string caption;
    std::array<std::string, 2> totals;
    std::vector<std::string> line;
    double top = 0;
  };
  const Drawn& drawn() const { return drawn_; }
  const StandingFrame& frame() const { return frame_; }

 private:
  void Build() override;
  const MoneyMatchView* Shown() const;
  double Measure(std::string_view text, scene::Text& with);
  void DrawTotals(const MoneyMatchView& match);
  void DrawLine(const MoneyMatchView& match);

  const MoneyMatchContext& cx_;
  MoneyMatchStandingArgs args_;
  std::function<double()> top_;
  StandingFrame frame_;
  StandingRows rows_;
  bool portrait_ = false;
  Drawn drawn_;
  std::string laid_text_;  // the box's line last laid out
  std::vector<std::string> laid_lines_;
  double shift_ = 0;

  Part<scene::Frame> body_, band_frame_;
  Part<scene::Quad> glass_;
  Part<scene::Text> caption_, line_, measure_wide_, measure_body_;
  std::array<Part<scene::Text>, 2> totals_;
};

}  // namespace qlv::moneymatch
