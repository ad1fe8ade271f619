/*
 * Builds results pane 3 and reads the record behind it. DefineColumnPane registers ColumnPane,
 * which takes its judgment rows from RowsOf and its numbers from ReadColumnCounts, then lays out
 * the percent box, the labels and one frame per column. Labels and counts work out their heights
 * separately from the same row index, so their formulas must stay equal. Row::judgment carries the
 * index into ColumnCounts::judgments whichever set of rows is in use.
 */
#include "results/column_pane.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/typed_reads.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/game_options.hpp"
#include "platform/noteskins.hpp"
#include "platform/play_style.hpp"
#include "platform/screens.hpp"
#include "platform/stages.hpp"
#include "players/noteskin_preview.hpp"
#include "results/context.hpp"
#include "results/fa_plus_pane.hpp"
#include "results/panes.hpp"
#include "results/score_pane.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

constexpr double kBoxWidth = 230, kDoubleWidth = 520, kBoxHeight = 146;
constexpr double kSideGap = 310;  // the side frames stand this far apart
// The small counts (early judgments, misses because held) and the label of the held ones.
constexpr double kSmallCountZoom = 0.65;

// A missing, non-numeric, infinite or NaN entry counts as 0. The clamp comes before the cast
// because converting a double outside int's range is undefined: -3 becomes 0, 2.7 becomes 2.
int CountOf(const Value& table, std::string_view key) {
  const Value n = table.get(key);
  if (!n.is_number() || !std::isfinite(n.as_number())) return 0;
  return static_cast<int>(std::clamp(n.as_number(), 0.0, 1e9));
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// One line of the pane. A row that is not shown is skipped when drawing but stays in the list, so
// the rows below it keep their heights.
struct Row {
  std::size_t judgment;  // index into ColumnCounts::judgments
  std::string section, key;
  Color color;
  bool shown;
};

// The shown rows: W1 to Miss of the game mode, or W0 to Miss as the FA+ pane names them while
// the player shows both the FA+ window and the FA+ pane.
std::vector<Row> RowsOf(const ResultsContext& cx, PlayerNumber pn) {
  const ActiveModifiers& mods = cx.player(pn).ActiveModifiers;
  std::vector<Row> rows;
  if (mods.ShowFaPlusWindow && mods.ShowFaPlusPane) {
    const FaPlusNumbers fa = FaPlusCounts(cx, pn);
    for (std::size_t i = 0; i < fa.rows.size(); ++i)
      rows.push_back({i, fa.rows[i].section, fa.rows[i].string_key,
                      fa.rows[i].window_on ? fa.rows[i].color : Look::Colors.Dim,
                      fa.rows[i].window_on});
    return rows;
  }
  const std::string mode = cx.global().GameMode;
  const std::string section = mode == "ITG" ? "TapNoteScore" : "TapNoteScore" + mode;
  static constexpr const char* kKeys[] = {"W1", "W2", "W3", "W4", "W5", "Miss"};
  // W0 has no row here, so the judgment index runs one ahead: W1 at i 0 reads slot 1, Miss at i 5
  // reads slot 6. Miss has no timing window, and testing i first keeps TimingWindows from being
  // read at 5.
  for (std::size_t i = 0; i < 6; ++i)
    rows.push_back(
        {i + 1, section, kKeys[i], JudgmentColorOf(cx, i), i == 5 || mods.TimingWindows[i]});
  return rows;
}

std::unique_ptr<scene::Frame> ColumnPane(const ResultsContext& cx, const PaneArgs& args) {
  const PlayerNumber pn = args.player;
  const Style* style = cx.style.current_style();
  const std::string game = cx.style.current_game().value_or("dance");
  const std::vector<std::string> names =
      style ? StyleColumnNames(game, *style) : std::vector<std::string>{};
  const bool double_style = style && style->type == StyleType::OnePlayerTwoSides;
  const bool routine = RoutineStyle(cx);
  const double cy = cx.display.height() / 2;
  const double width = double_style ? kDoubleWidth : kBoxWidth;
  // Without a style there are no names; the 1 avoids dividing by zero, and the pane then has its
  // box and labels but no columns.
  const int columns = std::max<int>(1, static_cast<int>(names.size()));
  const double column_width = width / columns;
  const std::vector<Row> rows = RowsOf(cx, pn);
  // RowsOf returns six or seven rows, never none, so this is 146 / 6 = 24.3 or 146 / 7 = 20.9.
  const double row_height = kBoxHeight / static_cast<double>(rows.size());
  const double origin_x = routine ? -102 : -104, origin_y = cy - 40;
  const bool shifted = game == "techno" || (game == "dance" && style && style->name == "solo") ||
                       (style && style->name == "routine");
  const int stage = cx.global().Stages.PlayedThisGame + 1;
  const auto record = cx.player(pn).Stages.Stats.find(stage);
  // A stage with no record gives zeros. The result has one entry per name, which is what lets the
  // loop below index counts by column.
  const std::vector<ColumnCounts> counts = ReadColumnCounts(
      record == cx.player(pn).Stages.Stats.end() ? Value() : record->second.column_judgments,
      static_cast<int>(names.size()));

  auto pane = std::make_unique<scene::Frame>();
  pane->on("ExpandForDouble", [](scene::Actor&) {});
  if (double_style && args.side == PlayerNumber::P2) pane->x(-kSideGap);

  // The percent box.
  scene::Frame& box = pane->add(scene::Frame::make().name("PercentBox").xy(-115, cy - 42));
  box.add(scene::Quad::make()
              .size(70, 28)
              .diffuse(Look::Colors.Night)
              .diffusealpha(ThemePrefText(cx.system, "VisualStyle") == "Rarovovaz" ? 0.5 : 1));
  AddPaneText(box, Look::Fonts.Count, PercentText(cx.stages.current_stage_stats(pn).percent_dp), 31,
              0, 0.45, Look::Colors.Text)
      .name("Percent");

  // The labels, level with their rows.
  scene::Frame& labels = pane->add(scene::Frame::make().name("Labels"));
  // The last row's height, the same for six rows as for seven: with cy 240 it is 200 + 146 + 4 =
  // 350.
  const double miss_y = origin_y + static_cast<double>(rows.size()) * row_height + 4;
  for (std::size_t j = 0; j < rows.size(); ++j) {
    if (!rows[j].shown) continue;
    const double y = origin_y + static_cast<double>(j + 1) * row_height + 4;
    scene::Text& label = AddPaneText(labels, Look::Fonts.Body16,
                                     Look::Capitals(StringOrKey(cx, rows[j].section, rows[j].key)),
                                     -80, y, 0.8, rows[j].color);
    label.maxwidth(65).name(rows[j].key);
    if (j + 1 == rows.size()) {
      // The label is held to 65 before its 0.8 zoom, so it takes up at most 52 and Held is placed
      // no further left than -134.
      const double drawn = std::min(65.0, label.width()) * 0.8;
      const std::string screen = cx.screens.top_screen_name();
      // In the counts' own font and size, so that it reads beside the held misses it names.
      AddPaneText(labels, "Common Normal", StringOrKey(cx, screen, "Held"), -80 - drawn - 2,
                  miss_y - 6 - 6, kSmallCountZoom, rows[j].color)
          .name("Held");
    }
  }

  // The arrows and under each its counts.
  const std::string noteskin = [&] {
    // The player's preferred skin, else the first one listed for the game; with neither, the name
    // stays empty.
    std::string skin = cx.options.player_options(pn, ModsLevel::Preferred).noteskin;
    if (skin.empty() && cx.noteskins) {
      const std::vector<std::string> all = cx.noteskins->names(game);
      if (!all.empty()) skin = all.front();
    }
    return Lower(skin);
  }();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Four columns in 230 are 57.5 wide each, so from -104 they stand at -46.5 up to 126 before
    // any shift.
    const double x = origin_x + column_width * static_cast<double>(i + 1) + (shifted ? 10 : 0);
    scene::Frame& column = pane->add(scene::Frame::make().name("Column" + std::to_string(i + 1)));
    std::unique_ptr<scene::Frame> arrow = NoteSkinPreview(cx.system, {noteskin, names[i]});
    arrow->xy(x, origin_y).zoom(0.4).on("On", [](scene::Actor& a) { a.visible(true); });
    column.add(std::move(arrow));
    const ColumnCounts& c = counts[i];
    double miss_width = 0;
    for (std::size_t j = 0; j < rows.size(); ++j) {
      if (!rows[j].shown) continue;
      const double y = origin_y + static_cast<double>(j + 1) * row_height + 4;
      scene::Text& count =
          AddPaneText(column, "Common Normal", std::to_string(c.judgments[rows[j].judgment]), x, y,
                      0.9, Look::Colors.Text, 0.5);
      count.name(rows[j].key);
      // Slot 6 is Miss. Its drawn width places the small counts, so this loop must finish before
      // small_x is worked out.
      if (rows[j].judgment == 6) miss_width = count.width() * 0.9;
    }
    // The small counts at the upper left of the counts they belong to.
    const double small_x = x - 1 - miss_width / 2;
    for (std::size_t j = 0; j < rows.size(); ++j) {
      const std::size_t k = rows[j].judgment;
      // Slots 4 and 5 are W4 and W5. The test uses the judgment index because their place in the
      // list differs between the two sets of rows.
      if (!rows[j].shown || (k != 4 && k != 5)) continue;
      const double y = origin_y + static_cast<double>(j + 1) * row_height + 4;
      AddPaneText(column, "Common Normal", std::to_string(k == 4 ? c.early_w4 : c.early_w5),
                  small_x, y - 10, kSmallCountZoom, rows[j].color)
          .name("Early" + rows[j].key);
    }
    AddPaneText(column, "Common Normal", std::to_string(c.held_misses), small_x, miss_y - 6,
                kSmallCountZoom, rows.back().color)
        .name("HeldMiss");
  }
  return pane;
}

}  // namespace

std::vector<ColumnCounts> ReadColumnCounts(const Value& record, int columns) {
  // A negative number of columns becomes 0 first, as the cast would turn it into a huge size.
  std::vector<ColumnCounts> out(static_cast<std::size_t>(std::max(0, columns)));
  if (!record.is_table()) return out;
  const std::vector<Value>& kept = record.as_table().array;
  // This order is the layout of ColumnCounts::judgments, which RowsOf's indexes rely on.
  static constexpr const char* kKeys[] = {"W0", "W1", "W2", "W3", "W4", "W5", "Miss"};
  // Stops at the shorter list: a record of 4 columns read for 8 fills the first 4 and leaves the
  // rest at zero.
  for (std::size_t i = 0; i < out.size() && i < kept.size(); ++i) {
    const Value& column = kept[i];
    if (!column.is_table()) continue;
    for (std::size_t k = 0; k < 7; ++k) out[i].judgments[k] = CountOf(column, kKeys[k]);
    out[i].held_misses = CountOf(column, "MissBecauseHeld");
    const Value early = column.get("Early");
    if (early.is_table()) {
      out[i].early_w4 = CountOf(early, "W4");
      out[i].early_w5 = CountOf(early, "W5");
    }
  }
  return out;
}

void DefineColumnPane(const ResultsContext& cx) {
  // The builder holds cx by reference, so the context must outlive every call of it.
  DefinePane(cx, 3, [&cx](const PaneArgs& args) { return ColumnPane(cx, args); });
}

}  // namespace qlv::Results
