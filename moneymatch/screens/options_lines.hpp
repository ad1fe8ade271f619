#pragma once
// The money match's lines on every player-options page ("ScreenPlayerOptions overlay/MoneyMatch",
// in each page's shared layer): while a match is played here, a line saying why the options
// that would stop a play from counting are gone; side by side also who picked the song, when it
// starts, and the time left to get ready in the header's corner, the screen's own menu timer
// hidden and set to that time so both players go on to the song when it runs out. Where the
// header lacks the room (settled as the screen is made) the lines stand in a band under it.
// Online, where the room's words are in the header, only the options line, and the way back to
// the match's card when the room is lost.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "look/widget.hpp"
#include "moneymatch/context.hpp"
#include "platform/color.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::moneymatch {

// The page's places, worked out once as its layer is built.
struct OptionsLinesLayout {
  double header = 34;
  double right = 0;      // the right edge
  double lines_end = 0;  // where the two lines end
  double band = 0;       // the band's height under the header (landscape only), 0 for none
  double air = 0;
  double options_y = 0;  // the options line's middle
  double two_room = 170, two_size = 0.6, options_size = 0.72, band_size = 0.72;
};
OptionsLinesLayout LayOutOptionsLines(double screen_w, bool portrait, double band, double air,
                                      double back_button_bottom);

// The options line's strip for n lines at a size: its height.
double OptionsStripHeight(int lines, double size, double air);
// The countdown's seconds and colour: the ready time left rounded up (0 for none), Pink at 5 s
// or less, Cyan above.
struct ReadyCount {
  int seconds = 0;
  Color color;
};
ReadyCount ReadyCountOf(std::optional<double> ready_left);
// What the screen's menu timer is set to: its own seconds where it holds more than 0 and fewer
// than the ready time, else the ready time; never below 1.
double TimerSecondsFor(double timer_left, double ready_left);

class OptionsLines final : public Look::Widget {
 public:
  OptionsLines(System& sys, const MoneyMatchContext& cx);

  struct Shown {
    std::string options;  // the options line as laid (its lines apart)
    double options_y = 0, strip_w = 0, strip_h = 0;
    std::string picker, start;  // side by side
    double two_room = 0;
    bool band = false;
    std::string count;
    Color count_color;
  };
  const Shown& shown() const { return shown_; }
  const OptionsLinesLayout& layout() const { return layout_; }

 private:
  void Build() override;
  void Lay();
  void Place();
  void DrawOptionsLine();
  void WaitForBand();
  void DrawBand();
  void SetTimer();
  void Tick();
  std::optional<double> SpeedEnd() const;

  const MoneyMatchContext& cx_;
  OptionsLinesLayout layout_;
  bool portrait_ = false, local_ = false;
  bool counting_ = false;  // the screen's timer counts the ready time
  Shown shown_;

  Part<scene::Quad> strip_, plate_, box_;
  Part<scene::Text> options_, picker_, start_, count_;
  std::array<Part<scene::Text>, 3> band_lines_;
};

// The lines of the options page built last, while it lives.
struct OptionsLinesSlot {
  std::weak_ptr<OptionsLines> lines;
};

// The layer as each options page builds it: empty while no match is played here.
std::unique_ptr<scene::Frame> OptionsLayer(const MoneyMatchContext& cx);

}  // namespace qlv::moneymatch
