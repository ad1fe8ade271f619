/*
 * Keeps a player's result line beside the name in the bottom corner. FooterLine builds a frame of
 * two texts, and Redraw fills and places them when the piece comes on, when a song submission for
 * this player is announced and when the money match changes. PlaceFooterLine is plain arithmetic
 * on widths.
 */
#include "results/footer_line.hpp"

#include <algorithm>

#include "core/notefield.hpp"
#include "look/later_subsystems.hpp"
#include "look/system_layer.hpp"
#include "platform/display.hpp"
#include "platform/online_client.hpp"
#include "results/context.hpp"
#include "results/results_screen.hpp"
#include "results/song_lines.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

constexpr const char* kFont = "Common Normal";

// The name the corner shows: a money match's name for the side while one is played here (an
// empty text counts), else the player's own.
std::string CornerName(const ResultsContext& cx, PlayerNumber pn) {
  if (const auto* name = cx.functions.find(fn::MoneyMatch::FooterName))
    if (std::optional<std::string> match = (*name)(pn)) return *match;
  return Look::CornerCredit(cx.system, pn);
}

void Redraw(const ResultsContext& cx, PlayerNumber pn, scene::Frame& piece) {
  const double w = cx.display.width(), h = cx.display.height();
  // The names must match those FooterLine gives its children. Name stays hidden and serves only to
  // measure the corner's text.
  auto& name = *piece.child_as<scene::Text>("Name");
  auto& line = *piece.child_as<scene::Text>("Line");
  name.settext(CornerName(cx, pn));
  // The limit set by the last redraw is reset before the new text is measured below.
  line.maxwidth(0).settext(SongSummary(cx, pn));
  const FooterPlace place =
      PlaceFooterLine(w, TL_WideScale(cx.system, 38, 45), TL_WideScale(cx.system, 0.8, 0.9),
                      name.width(), line.width());
  const bool p1 = pn == PlayerNumber::P1;
  // P2 mirrors P1: a start of 130 on a 640 wide screen puts the line's right end at 510. The limit
  // is divided by the zoom because it applies to the unzoomed text.
  line.visible(place.shown && !line.text().empty())
      .halign(p1 ? 0 : 1)
      .xy(p1 ? place.start : w - place.start, h - 9)
      .maxwidth(place.room / kFooterZoom);
}

}  // namespace

FooterPlace PlaceFooterLine(double screen_width, double name_x, double name_zoom, double name_width,
                            double line_width) {
  FooterPlace p;
  // A name at 38, 100 wide at zoom 0.8, gives 38 + 80 + 12 = 130.
  p.start = name_x + name_width * name_zoom + 12;
  // What is left before the clock; a name that reaches past it gives 0, which hides the line.
  p.room = std::max(screen_width / 2 - kFooterClockHalfWidth - p.start, 0.0);
  p.shown = p.room > 40 && p.room >= kFooterReadable * line_width * kFooterZoom;
  return p;
}

std::unique_ptr<scene::Frame> FooterLine(const ResultsContext& cx, PlayerNumber pn) {
  auto piece = std::make_unique<scene::Frame>(
      scene::Frame::make().name(std::string("ResultLine") + std::string(EngineName(pn))));
  piece->add(scene::Text::make(kFont).name("Name").visible(false));
  piece->add(scene::Text::make(kFont).name("Line").valign(1).zoom(kFooterZoom).visible(false));
  auto redraw = [&cx, pn](scene::Actor& a) { Redraw(cx, pn, static_cast<scene::Frame&>(a)); };
  piece->on("On", redraw);
  piece->on(kQuorlavineSongSubmitted, [pn, redraw](scene::Actor& a, const Value& p) {
    if (MessageForPlayer(p, pn)) redraw(a);
  });
  piece->on(kMoneyMatchChanged, redraw);
  return piece;
}

void DefineFooterLine(const ResultsContext& cx) {
  DefinePiece(cx, Piece::ResultLine, [&cx](std::optional<PlayerNumber> pn) {
    return FooterLine(cx, pn.value_or(PlayerNumber::P1));
  });
}

}  // namespace qlv::Results
