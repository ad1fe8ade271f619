/*
 * Builds the box that counts a player's tap results during play and keeps its numbers current.
 * Make asks the shared HUD rules for a place, gathers the texts and colours once into Facts, and
 * passes them to the steps that fill the frame. The wide and narrow forms differ in their inner
 * measures and in where the difficulty stands, but share rows and counting. Once built, the box
 * changes its figures only through the judgment and replay reset messages.
 */
#include "gameplay/judgment_tally.hpp"

#include <cstdio>

#include "core/colors.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/timing.hpp"
#include "gameplay/chart_words.hpp"
#include "gameplay/hud_backdrop.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "platform/gameplay.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv {

namespace {

// The wide tally's difficulty column, and the sides kept clear inside the box.
constexpr double kColumn = 70;
constexpr double kInset = 10;
constexpr double kWideBlock = 38, kNarrowBlock = 28;
// Hud::Tally uses the same 26 and 40 when it works out the box's height, so a change here needs
// one there.
constexpr double kWideFirstRow = 26, kNarrowFirstRow = 40;

Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

}  // namespace

// Turns the box's size into positions inside its frame, where x 0 is the middle and y 0 the top. A
// wide box of 214 has rows from -27 to 97 and its block at -72; a narrow one of 170 has rows from
// -75 to 75 and its block at -61.
TallyInside TallyInsideOf(const Hud::TallyPlace& t) {
  TallyInside in;
  const double left = -t.w / 2;
  in.rows_right = t.w / 2 - kInset;
  if (t.wide) {
    in.rows_left = left + kColumn + kInset;
    in.first_row = kWideFirstRow;
    in.label_zoom = 0.42;
    in.count_zoom = 0.44;
    in.block = kWideBlock;
    in.block_x = left + kColumn / 2;
    in.block_y = t.h / 2;
  } else {
    in.rows_left = left + kInset;
    in.first_row = kNarrowFirstRow;
    in.label_zoom = 0.48;
    in.count_zoom = 0.5;
    in.block = kNarrowBlock;
    in.block_x = left + kInset + kNarrowBlock / 2;
    in.block_y = 6 + kNarrowBlock / 2;
  }
  return in;
}

// Rows count from 1 and the half step gives a row's middle: in the wide form row 1 is at 32.25 and
// row 6 at 94.75.
double TallyRowY(const Hud::TallyPlace& t, int row) {
  return TallyInsideOf(t).first_row + (row - 0.5) * t.row_h;
}

// The index found here is also the row's index in the labels, colours and counters, so all of them
// must keep the order of kTapGrades. Results outside that list are not counted.
std::optional<std::size_t> TallyCountOf(const JudgmentEvent& e, PlayerNumber pn) {
  if (e.player != pn || e.hold) return std::nullopt;
  for (std::size_t i = 0; i < kTapGrades.size(); ++i)
    if (kTapGrades[i] == e.tap) return i;
  return std::nullopt;
}

std::string TallyLabelSection(const std::string& game_mode) {
  return game_mode == "ITG" ? std::string("TapNoteScore") : "TapNoteScore" + game_mode;
}

// What the tally's parts are built from, read once.
struct JudgmentTally::Facts {
  // Facts lives only while Make runs, so handlers that outlast it must capture the System itself
  // and not this struct.
  System& sys;
  PlayerNumber pn;
  Hud::TallyPlace place;
  TallyInside in;
  ChartWords chart;
  std::array<std::string, 6> labels;
  std::array<Color, 6> colors;
  Color player;

  Facts(System& sys, PlayerNumber pn, const Hud::TallyPlace& place)
      : sys(sys),
        pn(pn),
        place(place),
        in(TallyInsideOf(place)),
        chart(ChartWordsOf(sys, sys.svc.selection.current_steps(pn))),
        player(Look::PlayerColor(pn)) {
    const std::string& mode = sys.global().GameMode;
    const std::string section = TallyLabelSection(mode);
    const auto& all = sys.tl().JudgmentColors;
    // A mode without colours of its own falls back to the text colour; one that has them needs an
    // entry for each grade.
    const auto mode_colors = all.find(mode);
    for (std::size_t i = 0; i < kTapGrades.size(); ++i) {
      labels[i] =
          Look::Capitals(sys.svc.theme.get_string(section, std::string(ShortName(kTapGrades[i]))));
      colors[i] =
          mode_colors == all.end() ? Look::Colors.Text : ColorFromHex(mode_colors->second[i]);
    }
  }
};

std::unique_ptr<scene::Frame> JudgmentTally::Make(System& sys, PlayerNumber pn) {
  const std::optional<Hud::TallyPlace> place = Hud::Tally(Hud::ViewOf(sys), pn);
  // With no room the player has no tally, and the caller gets a null pointer to check for.
  if (!place) return nullptr;
  const Facts f(sys, pn, *place);
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("JudgeBox" + std::string(ShortName(pn))).xy(place->x, place->top));
  // Starts hidden and is fully shown 0.65 seconds after On. Off stops that first, so leaving early
  // fades from whatever alpha was reached.
  root->diffusealpha(0)
      .on("On", [](scene::Actor& a) { a.sleep(0.3).linear(0.35).diffusealpha(1); })
      .on("Off", [](scene::Actor& a) { a.stoptweening().linear(0.3).diffusealpha(0); });
  // Added first so that the texts and the block draw over it.
  AddBackdrop(*root, f);
  AddLevelBlock(*root, f);
  if (place->wide)
    AddColumn(*root, f);
  else
    AddTopLine(*root, f);
  Follow(*root, f, AddRows(*root, f));
  return root;
}

void JudgmentTally::AddBackdrop(scene::Frame& root, const Facts& f) {
  // A 2-unit line centred at 1 covers 0 to 2, flush with the box's top.
  AddHudBackdrop(root, f.place.w, f.place.h, 0.8, 1, f.player);
}

// Zoom and width limit both scale with the block. At 38 the zoom is about 0.44, and dividing the
// 30 units allowed by it states the limit in the text's unzoomed units.
void JudgmentTally::AddLevelBlock(scene::Frame& root, const Facts& f) {
  const TallyInside& in = f.in;
  const double s = in.block;
  scene::Frame& block = root.add(scene::Frame::make().name("Level").xy(in.block_x, in.block_y));
  block.add(scene::Quad::make().size(s, s).diffuse(f.chart.color));
  // Laid over the coloured square and 4 smaller, it leaves a 2-unit border in the chart's colour.
  block.add(scene::Quad::make().size(s - 4, s - 4).diffuse(Look::Colors.Night));
  // The count font's figures stand about 0.7 of its 48 units high.
  block.add(scene::Text::make(Look::Fonts.Count)
                .name("Text")
                .settext(f.chart.level)
                .zoom(0.55 * s / 48)
                .maxwidth((s - 8) / (0.55 * s / 48))
                .diffuse(f.chart.color));
}

void JudgmentTally::AddColumn(scene::Frame& root, const Facts& f) {
  const Hud::TallyPlace& t = f.place;
  const double left = -t.w / 2, middle = left + kColumn / 2;
  const ThemeResources& theme = f.sys.svc.theme;
  root.add(scene::Text::make("Common Normal")
               .name("DifficultyLabel")
               .settext(Look::Capitals(theme.get_string(kScreenGameplay, "Difficulty")))
               .xy(middle, 14)
               .zoom(0.36)
               .maxwidth((kColumn - 8) / 0.36)
               .diffuse(Look::Colors.Dim));
  root.add(scene::Text::make("Common Normal")
               .name("Difficulty")
               .settext(f.chart.difficulty)
               .xy(middle, t.h - 14)
               .zoom(0.4)
               .maxwidth((kColumn - 8) / 0.4)
               .diffuse(f.chart.color));
  // Stops 8 short of the box at both ends: 91 high in a box of 107.
  root.add(scene::Quad::make()
               .size(1, t.h - 16)
               .xy(left + kColumn, t.h / 2)
               .diffuse(WithAlpha(Look::Colors.Text, 0.12)));
  root.add(scene::Text::make("Common Normal")
               .name("JudgeLabel")
               .settext(Look::Capitals(theme.get_string(kScreenGameplay, "Judge")))
               .halign(0)
               .xy(f.in.rows_left, 14)
               .zoom(0.36)
               .diffuse(Look::Colors.Dim));
}

void JudgmentTally::AddTopLine(scene::Frame& root, const Facts& f) {
  const TallyInside& in = f.in;
  // Starts 8 past the block's right edge: at a width of 170 that is -39, leaving 114 units up to
  // the rows' right end.
  const double x = in.block_x + in.block / 2 + 8;
  const double zoom = 0.5;
  root.add(scene::Text::make("Common Normal")
               .name("Difficulty")
               .settext(f.chart.difficulty)
               .halign(0)
               .xy(x, in.block_y)
               .zoom(zoom)
               .maxwidth(std::max(0.0, in.rows_right - x) / zoom)
               .diffuse(f.chart.color));
}

// Returns pointers to the count texts, which belong to the frame and stay valid while it keeps
// them.
JudgmentTally::Counts JudgmentTally::AddRows(scene::Frame& root, const Facts& f) {
  const TallyInside& in = f.in;
  const double width = in.rows_right - in.rows_left;
  Counts counts{};
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    scene::Frame& frame =
        root.add(scene::Frame::make().name("Row" + std::to_string(row)).y(TallyRowY(f.place, row)));
    // The label may take 70% of the row; the count is set from the right edge, so more digits grow
    // towards the label.
    frame.add(scene::Text::make("Common Normal")
                  .name("Label")
                  .settext(f.labels[i])
                  .halign(0)
                  .x(in.rows_left)
                  .zoom(in.label_zoom)
                  .maxwidth(0.7 * width / in.label_zoom)
                  .diffuse(f.colors[i]));
    counts[i] = &frame.add(scene::Text::make("Common Normal")
                               .name("Count")
                               .settext("0")
                               .halign(1)
                               .x(in.rows_right)
                               .zoom(in.count_zoom)
                               .diffuse(Look::Colors.Text));
  }
  return counts;
}

void JudgmentTally::Follow(scene::Frame& root, const Facts& f, const Counts& counts) {
  struct Live {
    Counts texts;
    std::array<int, 6> counts{};
  };
  // Both handlers share this one object, so a reset clears the very counters that judgments raise.
  // It starts at zero to match the "0" the rows were built with.
  auto live = std::make_shared<Live>(Live{counts, {}});
  auto redraw = [](scene::Text& text, int count) {
    // Room for any 32-bit count with its sign and the closing null, 12 characters at most.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", count);
    text.settext(digits);
  };
  System& sys = f.sys;
  const PlayerNumber pn = f.pn;
  root.on(GameplayMessages::Judgment, [&sys, pn, live, redraw](scene::Actor&) {
    const JudgmentEvent* event = EngineJudgment(sys);
    if (!event) return;
    const std::optional<std::size_t> i = TallyCountOf(*event, pn);
    if (!i) return;
    // The counter goes up before it is drawn, and only the row concerned gets new text.
    redraw(*live->texts[*i], ++live->counts[*i]);
  });
  // A replay that starts over judges its notes again, so counts kept from before would add up
  // twice.
  root.on(GameplayMessages::ReplayReset, [live, redraw](scene::Actor&) {
    for (std::size_t i = 0; i < live->counts.size(); ++i) {
      live->counts[i] = 0;
      redraw(*live->texts[i], 0);
    }
  });
}

}  // namespace qlv
