#include "results/test_input_pane.hpp"

#include <memory>
#include <string>
#include <utility>

#include "core/typed_reads.hpp"
#include "platform/display.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "results/later_subsystems.hpp"
#include "results/panes.hpp"
#include "results/results_screen.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

// The pads' origins below the top of the screen: a pad at 0.8 covers 194 to 354.
constexpr double kPadY = 338;

std::string Text(const ResultsContext& cx, const char* key) {
  const ThemeResources& theme = cx.theme;
  return theme.has_string("ScreenEvaluation", key) ? theme.get_string("ScreenEvaluation", key)
                                                   : std::string(key);
}

void AddPad(const ResultsContext& cx, scene::Frame& pane, PlayerNumber pn, double x, double zoom) {
  if (std::unique_ptr<scene::Frame> pad = cx.functions.call(fn::TestPad::Make, pn))
    pane.add(std::move(pad)).xy(x, kPadY).zoom(zoom);
}

std::unique_ptr<scene::Frame> TestInputPane(const ResultsContext& cx, const PaneArgs& args) {
  if (Casual(cx) || !EnginePrefBool(cx.system, "OnlyDedicatedMenuButtons")) return nullptr;
  const std::string game = cx.style.current_game().value_or("");
  if (game != "dance" && game != "pump" && game != "techno") return nullptr;
  const Style* style = cx.style.current_style();
  const StyleType type = style ? style->type : StyleType::OnePlayerOneSide;
  auto pane = std::make_unique<scene::Frame>();
  pane->on("ExpandForDouble", [](scene::Actor&) {});
  // Positions are from the top of the landscape design, 480 units tall, centred on the screen
  // as the other panes are (a stacked portrait side then moves and scales the whole).
  pane->y(cx.display.height() / 2 - 240);
  auto heading = [&cx, &pane](double top, double x, double zoom, double width) {
    pane->add(scene::Text::make("Common Normal")
                  .name("Heading")
                  .settext(Text(cx, "TestInput"))
                  .valign(0)
                  .xy(x, top)
                  .zoom(zoom)
                  .maxwidth(width / zoom));
  };
  if (type == StyleType::OnePlayerOneSide || type == StyleType::TwoPlayersTwoSides) {
    // With one player joined both copies show the master player's pad.
    const PlayerNumber whose =
        cx.players.is_side_joined(args.player) ? args.player : cx.players.master_player();
    AddPad(cx, *pane, whose, 50, 0.8);
    heading(222, -90, 1.1, 100);
    pane->add(
        scene::Quad::make().name("Rule").size(96, 1).xy(-90, 245).diffuse(Color{1, 1, 1, 0.33}));
    pane->add(scene::Text::make("Common Normal")
                  .name("Instructions")
                  .settext(Text(cx, "TestInputInstructions"))
                  .valign(0)
                  .xy(-90, 255)
                  .zoom(0.8)
                  .wrapwidthpixels(100 / 0.8)
                  .vertspacing(-4));
  } else if (type == StyleType::TwoPlayersSharedSides) {
    heading(196, 0, 1, 200);
    AddPad(cx, *pane, PlayerNumber::P1, -66, 0.65);
    AddPad(cx, *pane, PlayerNumber::P2, 66, 0.65);
  } else if (type == StyleType::OnePlayerTwoSides) {
    // Double: both copies stand 50 units right of side P1's centre line (the side frames are 310
    // apart), and the two pads, 166 apart, are symmetric about the screen's centre, 105 further.
    pane->x(args.side == PlayerNumber::P1 ? 50 : -260);
    AddPad(cx, *pane, PlayerNumber::P1, 105 - 83, 0.8);
    AddPad(cx, *pane, PlayerNumber::P2, 105 + 83, 0.8);
  } else {
    AddPad(cx, *pane, PlayerNumber::P1, -83, 0.8);
    AddPad(cx, *pane, PlayerNumber::P2, 83, 0.8);
  }
  return pane;
}

}  // namespace

void DefineTestInputPane(const ResultsContext& cx) {
  DefinePane(cx, 6, [&cx](const PaneArgs& args) { return TestInputPane(cx, args); });
}

}  // namespace qlv::Results
