/*
 * Shows the standings of a multiplayer session as a results pane that keeps itself up to date.
 * DefineStandingsPane registers a builder for pane 8; the builder creates a fixed stock of hidden
 * rows, and Redraw fills them when the pane comes on and again on each results or scoreboard
 * message. A redraw reads the whole board afresh and takes nothing from the message itself, so the
 * order of messages does not matter. Outside a session the builder returns null.
 */
#include "results/standings_pane.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/screen_names.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/multiplayer.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "results/later_subsystems.hpp"
#include "results/panes.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

constexpr double kAboveCentre = 62, kZoom = 0.8, kFirstRowTop = 38;
// The name's room from its left end to the EX text's (right-aligned at 80) and the score's (at
// 150), each at its widest.
constexpr double kNameRoomBesideEx = 116, kNameRoom = 190;

std::string Heading(const ResultsContext& cx, bool final) {
  const char* key = final ? "SessionResults" : "WaitingForResults";
  const ThemeResources& theme = cx.theme;
  return Look::Capitals(theme.has_string(kScreenMultiplayer, key)
                            ? theme.get_string(kScreenMultiplayer, key)
                            : std::string(key));
}

std::string Printed(const char* format, double value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Plain pointers into the pane's own tree: the pane owns the actors, so a Row must not be used
// after the pane is gone.
struct Row {
  scene::Quad* band;
  scene::Text *rank, *name, *ex, *score;
  scene::Frame* frame;
};

void Redraw(const ResultsContext& cx, scene::Text& heading, std::vector<Row>& rows) {
  std::vector<MultiplayerStanding> board;
  bool final = false;
  // Without a session object the board stays empty and not final: the heading shows the waiting
  // text and the rows are hidden.
  if (cx.multiplayer) std::tie(board, final) = StandingsBoard(*cx.multiplayer);
  heading.settext(Heading(cx, final)).diffuse(final ? Look::Colors.Cyan : Look::Colors.Dim);
  // This bounds board[i] below. Rows past it are hidden and skipped, so entries of an earlier,
  // longer board do not linger.
  const std::size_t count = std::min(board.size(), kMostStandings);
  const StandingRows size = StandingRowsFor(count);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    row.frame->visible(i < count);
    if (i >= count) continue;
    const MultiplayerStanding& e = board[i];
    // The half step gives the row's middle: at height 20 the first row is centred at 48 and the
    // second at 68.
    row.frame->y(kFirstRowTop + (static_cast<double>(i) + 0.5) * size.height);
    row.band->size(296, size.height - 2).visible(e.IsMe);
    const bool first = e.Rank == 1;
    const Color name_color = e.Failed ? Look::Colors.Pink : Look::Colors.Text;
    row.rank->settext(std::to_string(e.Rank))
        .zoom(size.zoom)
        .diffuse(first ? Look::Colors.Gold : Look::Colors.Dim);
    // The width limit applies before the zoom, so the room is divided by it: 116 units beside an
    // EX score at zoom 0.9 allow about 129.
    const auto [name, suffix] = cx.functions.call(fn::Together::PlayerName, e);
    // The name ends clear of the EX column where the entry has one, else of the score.
    row.name->settext(name + suffix)
        .zoom(size.zoom)
        .maxwidth((e.Ex ? kNameRoomBesideEx : kNameRoom) / size.zoom)
        .diffuse(name_color);
    row.ex->visible(e.Ex.has_value()).zoom(0.85 * size.zoom);
    if (e.Ex) row.ex->settext(Printed("EX %.2f", *e.Ex));
    // A first-ranked score is gold even after a fail, while the name beside it stays pink.
    row.score->settext(Printed("%.2f%%", e.Score))
        .zoom(size.zoom)
        .diffuse(first ? Look::Colors.Gold : name_color);
  }
}

std::unique_ptr<scene::Frame> StandingsPane(const ResultsContext& cx) {
  if (!InMultiplayerSession(cx.system)) return nullptr;
  auto pane = std::make_unique<scene::Frame>();
  pane->y(cx.display.height() / 2 - kAboveCentre).zoom(kZoom);
  scene::Text& heading = pane->add(
      scene::Text::make(Look::Fonts.Wide16).name("Heading").align(0, 0.5).xy(-140, 22).zoom(0.6));
  pane->add(scene::Quad::make()
                .name("Rule")
                .size(290, 1)
                .xy(5, 34)
                .diffuse(Look::Colors.Cyan)
                .diffusealpha(0.45));
  // Shared because the three handlers below each hold a copy of the lambda and need the rows after
  // this function has returned.
  auto rows = std::make_shared<std::vector<Row>>();
  for (std::size_t i = 0; i < kMostStandings; ++i) {
    auto& frame = pane->add(scene::Frame::make().name("Row" + std::to_string(i + 1)));
    Row row{};
    row.frame = &frame;
    row.band = &frame.add(
        scene::Quad::make().name("Band").x(5).diffuse(Look::Colors.Cyan).diffusealpha(0.16));
    row.rank = &frame.add(scene::Text::make("Common Normal").name("Rank").halign(1).x(-120));
    row.name = &frame.add(scene::Text::make("Common Normal").name("Name").halign(0).x(-110));
    row.ex = &frame.add(
        scene::Text::make("Common Normal").name("Ex").halign(1).x(80).diffuse(Look::Colors.Dim));
    row.score = &frame.add(scene::Text::make("Common Normal").name("Score").halign(1).x(150));
    frame.visible(false);
    rows->push_back(row);
  }
  // The heading lives in the pane that holds these handlers, so its reference lasts as long as
  // they do; the context must outlive the pane.
  auto redraw = [&cx, &heading, rows](scene::Actor&) { Redraw(cx, heading, *rows); };
  pane->on("On", redraw);
  pane->on(kMultiplayerResults, redraw);
  pane->on(kMultiplayerScoreboardChanged, redraw);
  return pane;
}

}  // namespace

StandingRows StandingRowsFor(std::size_t count) {
  StandingRows r;
  // Ten or more rows share the 180 units that nine full rows take: ten get 18 each and zoom 0.82,
  // sixteen get 11.25 and zoom 0.51.
  if (count > 9) r.height = 180.0 / static_cast<double>(count);
  r.zoom = r.height >= 20 ? 0.9 : r.height / 22;
  return r;
}

std::pair<std::string, std::string> MultiplayerPlayerName(const MultiplayerStanding& entry) {
  if (!entry.Name.empty()) return {entry.Name, ""};
  // The suffix brings its own leading space, so the two parts can be joined as they are: device
  // "Pad" with slot 2 reads "Pad P2". Without a slot the suffix is a single space.
  return {entry.Device, " " + (entry.Slot ? SlotText(*entry.Slot) : std::string())};
}

std::string SlotText(int slot) {
  return "P" + std::to_string(slot);
}

std::pair<std::vector<MultiplayerStanding>, bool> StandingsBoard(const Multiplayer& session) {
  std::vector<MultiplayerStanding> final = session.GetResults();
  // A single final entry is enough to replace the live scoreboard; the two lists are not merged.
  if (!final.empty()) return {std::move(final), true};
  return {session.GetScoreboard(), false};
}

void DefineStandingsPane(const ResultsContext& cx) {
  DefinePane(cx, 8, [&cx](const PaneArgs&) { return StandingsPane(cx); });
}

}  // namespace qlv::Results
