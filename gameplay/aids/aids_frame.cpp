/*
 * Puts together one player's note-field aids and holds the column rules they share.
 * NoteFieldAids::Make builds the aids once and hangs them on a frame, whose On handler then shifts
 * the player's note field and sends it the beat bar settings. ColumnLights gives its derived
 * widgets one transparent quad per column to light. AidLayers::Install offers the aids frame and
 * the background filter as underlay layers.
 */
#include "gameplay/aids/aids_frame.hpp"

#include <algorithm>

#include "core/hud_layout.hpp"
#include "core/notefield.hpp"
#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "gameplay/aids/column_cues.hpp"
#include "gameplay/aids/error_bar.hpp"
#include "gameplay/aids/measure_counter.hpp"
#include "gameplay/aids/miss_flashes.hpp"
#include "gameplay/aids/player_flashes.hpp"
#include "gameplay/aids/subtractive_scoring.hpp"
#include "gameplay/classic_hud.hpp"
#include "gameplay/hud.hpp"
#include "look/look.hpp"
#include "platform/gameplay.hpp"
#include "scene/frame.hpp"

namespace qlv {

// Without a current style the defaults stand, 4 columns over 256. The count is held at 1 or more
// because x() and column_width() divide by it. With the defaults a column is 64 wide and the
// middles lie at -96, -32, 32 and 96.
AidColumns AidColumnsOf(const System& sys) {
  AidColumns c;
  if (const Style* style = sys.svc.style.current_style()) {
    c.count = std::max(1, style->columns_per_player);
    c.width = style->width_per_player > 0 ? style->width_per_player : 256;
  }
  return c;
}

// Each option flips the result, so two that hit the same column cancel out. With 4 columns Split
// turns 3 and 4 and Cross turns 2 and 3; both together leave 2 and 4 reversed. An amount such as
// 0.5 turns nothing.
bool IsReversedColumn(const PlayerOptions& o, int n, int c) {
  bool reversed = false;
  if (o.amount("Reverse") == 1) reversed = !reversed;
  if (o.amount("Alternate") == 1 && c % 2 == 0) reversed = !reversed;
  if (o.amount("Split") == 1 && c > n / 2.0) reversed = !reversed;
  if (o.amount("Cross") == 1 && c > n / 4.0 && c <= n - n / 4.0) reversed = !reversed;
  return reversed;
}

bool IsReversedColumn(const System& sys, PlayerNumber pn, int column) {
  return IsReversedColumn(sys.svc.options.player_options(pn, ModsLevel::Current),
                          AidColumnsOf(sys).count, column);
}

std::string CounterFont(const System&, const std::string&) {
  // The combo fonts' sheets hold figures only, and the counters write brackets, slashes, signs
  // and percents: every counter is drawn in the look's count font.
  return std::string(Look::Fonts.Count);
}

// Names are matched exactly, and any other value gives bars that are off with all alphas 0. The
// sixteenth lines stay at 0 in every case.
BeatBars BeatBarsFor(const std::string& lines) {
  if (lines == "Measure") return {true, {0.75, 0, 0, 0}};
  if (lines == "Quarter") return {true, {0.75, 0.5, 0, 0}};
  if (lines == "Eighth") return {true, {0.75, 0.5, 0.25, 0}};
  return {};
}

// The across offset is mirrored between the players: 10 moves player 1 by -10 and player 2 by 10.
// The vertical one is the same for both.
FieldOffset FieldOffsetOf(const ActiveModifiers& o, PlayerNumber pn) {
  return {o.NoteFieldOffsetX * (pn == PlayerNumber::P1 ? -1 : 1), o.NoteFieldOffsetY};
}

void ColumnLights::Build() {
  constexpr double kTop = 80;
  const System& sys = this->sys();
  const AidColumns cols = AidColumnsOf(sys);
  const double H = sys.svc.display.height();
  // Measured from the root, which itself stands at kTop. With the fallback of 145 and columns 64
  // wide it is 160 + 145 + 32 = 337.
  const double reverse_y = 2 * kTop + MetricNumber(sys, "Player", "ReceptorArrowsYReverse", 145) +
                           cols.column_width() / 2;
  root()
      .xy(GetNotefieldX(sys, pn_).value_or(0), kTop)
      .zoomx(Hud::MiniFactor(sys.player(pn_).ActiveModifiers.Mini));
  for (int i = 1; i <= cols.count; ++i) {
    const Part<scene::Quad> q = add(scene::Quad::make()
                                        .name(prefix_ + std::to_string(i))
                                        .size(cols.column_width(), H - kTop)
                                        .valign(0)
                                        .x(cols.x(i))
                                        .fadebottom(0.333)
                                        .diffuse(Color{1, 1, 1, 0}));
    // The quad hangs from its top edge, so half a turn about that edge makes it reach upwards, and
    // its faded end points up as well.
    if (IsReversedColumn(sys, pn_, i)) q->rotationz(180).y(reverse_y);
    // Kept in column order, since light() finds a column by its index here.
    lights_.push_back(q);
  }
}

// The test for less than 1 comes before the casts, as a negative column would turn into a huge
// index.
scene::Quad* ColumnLights::light(int column) const {
  if (column < 1 || static_cast<std::size_t>(column) > lights_.size()) return nullptr;
  return lights_[static_cast<std::size_t>(column) - 1].get();
}

std::unique_ptr<scene::Frame> NoteFieldAids::Make(System& sys, PlayerNumber pn) {
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("NoteFieldContainer" + std::string(ShortName(pn))));
  auto add = [&root](std::unique_ptr<scene::Frame> aid) {
    // An aid's Make may return null when the aid is not wanted, as ColumnCues::Make does; such an
    // aid is left out.
    if (aid) root->add(std::move(aid));
  };
  // Any amount of Reverse other than 0 picks the reversed layout, while IsReversedColumn asks for
  // exactly 1.
  const bool reverse =
      sys.svc.options.player_options(pn, ModsLevel::Current).amount("Reverse") != 0;
  const GameplayLayout layout = GetGameplayLayout(sys, pn, reverse);
  add(MissFlashes::Make(sys, pn));
  if (layout.ErrorBar) add(ErrorBar::Make(sys, pn, *layout.ErrorBar));
  if (layout.MeasureCounter) add(MeasureCounter::Make(sys, pn, *layout.MeasureCounter));
  if (layout.SubtractiveScoring) add(SubtractiveScoring::Make(sys, pn, *layout.SubtractiveScoring));
  add(ColumnCues::Make(sys, pn));
  add(PlayerFlashes::ModifierList(sys, pn));
  // The options are read when the screen starts, not when the frame is built. The frame's own y is
  // set outright, but the field's offsets are added to where it stands, so running On twice would
  // shift the field twice.
  root->on("On", [&sys, pn](scene::Actor& self) {
    const ActiveModifiers& o = sys.player(pn).ActiveModifiers;
    const FieldOffset offset = FieldOffsetOf(o, pn);
    self.y(offset.y);
    if (scene::Frame* field = GetPlayerAF(sys, pn)) {
      field->addx(offset.x).addy(offset.y);
      const BeatBars bars = BeatBarsFor(o.MeasureLines);
      Value params = Value::table();
      params.as_table().set("On", bars.on);
      params.as_table().set("Measure", bars.alphas[0]);
      params.as_table().set("Quarter", bars.alphas[1]);
      params.as_table().set("Eighth", bars.alphas[2]);
      params.as_table().set("Sixteenth", bars.alphas[3]);
      if (scene::Actor* notes = field->child("NoteField"))
        notes->run_handler(NoteFieldCommands::BeatBars, params);
    }
  });
  return root;
}

void AidLayers::Install(System& sys) {
  ScreenManager& screens = sys.svc.screens;
  sys.keep(screens.add_layer(NoteFieldContainer, ScreenLayer::Underlay, [&sys] {
    return ForEachHuman(sys, NoteFieldContainer, &NoteFieldAids::Make);
  }));
  sys.keep(screens.add_layer(BackgroundFilter, ScreenLayer::Underlay, [&sys] {
    return ForEachHuman(sys, BackgroundFilter, &PlayerFlashes::BackgroundFilter);
  }));
}

}  // namespace qlv
