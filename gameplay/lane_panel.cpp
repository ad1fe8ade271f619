/*
 * Builds the panel behind one player's notes and keeps it moving with the song. Make reads the
 * field's measurements into Facts, and the Add functions lay out glass, lanes, edges and stop bar
 * from them, in coordinates that start at the panel's top and are centred across. AddLanes and
 * AddStopBar hand back pointers to pieces the root frame owns; Follow runs last because its update
 * function and judgment handler need those pointers.
 */
#include "gameplay/lane_panel.hpp"

#include <algorithm>
#include <cmath>

#include "core/system.hpp"
#include "core/timing.hpp"
#include "gameplay/hud.hpp"
#include "gameplay/hud_backdrop.hpp"
#include "look/look.hpp"
#include "platform/judgment.hpp"
#include "scene/quad.hpp"

namespace qlv {

// A filter name not listed here gets the middle opacity, 0.6. "Off" still leaves a thin glass of
// 0.3.
double LaneGlassOpacity(const std::string& filter) {
  if (filter == "Off") return 0.3;
  if (filter == "Darker") return 0.78;
  if (filter == "Darkest") return 0.92;
  return 0.6;
}

std::vector<Color> LaneColors(int columns) {
  const std::vector<Color> palette{Look::Colors.Magenta, Look::Colors.Gold, Look::Colors.Cyan,
                                   Look::Rgb(0xff4a4a), Look::Colors.Green};
  // The palette's fifth colour joins only outside 4 and 8 columns. With 8, lane index 4 wraps to
  // Magenta and the second half repeats the first; with 5, index 4 is Green.
  const std::size_t cycle = columns == 4 || columns == 8 ? 4 : 5;
  std::vector<Color> out;
  for (int i = 0; i < columns; ++i) out.push_back(palette[static_cast<std::size_t>(i) % cycle]);
  return out;
}

// For a receptor line at 100, a reach of 40 and a plate of 70, normal scroll starts at 70, not 60.
// In reverse, a line at 400 with the same reach ends at 440, or at the screen's height if that is
// less.
LaneSpan LaneSpanOf(bool reverse, double receptor_line, double reach, double plate, double H) {
  if (reverse) return {0, std::min(H, receptor_line + reach)};
  return {std::max(plate, receptor_line - reach), H};
}

namespace {

Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

}  // namespace

// What the panel's parts are built from, read once.
struct LanePanel::Facts {
  System& sys;
  PlayerNumber pn;
  Hud::FieldView field;
  int columns = 1;
  double width = 0, lane = 0;  // the panel's and one lane's
  LaneSpan span;
  double height = 0;
  Color player;

  // Members initialise in the order they are declared, so columns must stay before lane and span
  // before height. The floor of 1 column keeps the lane division from dividing by zero. A field
  // 256 wide with 4 columns gives a panel of 276 and lanes of 64.
  Facts(System& sys, PlayerNumber pn, const Hud::HudView& view)
      : sys(sys),
        pn(pn),
        field(view.field(pn)),
        columns(std::max(1, field.columns)),
        width(field.width + 20),
        lane(field.width / columns),
        span(LaneSpanOf(field.reverse, field.receptor_line, Hud::ReceptorReach(view, pn) + 8,
                        Hud::PlateHeight(view), view.H)),
        height(span.bottom - span.top),
        player(Look::PlayerColor(pn)) {}
};

std::unique_ptr<scene::Frame> LanePanel::Make(System& sys, PlayerNumber pn) {
  // Two players on shared sides have one field between them, so only the master player gets a
  // panel. Callers must accept a null result.
  const Style* style = sys.svc.style.current_style();
  if (style && style->type == StyleType::TwoPlayersSharedSides &&
      pn != sys.svc.players.master_player())
    return nullptr;
  const Facts f(sys, pn, Hud::ViewOf(sys));
  auto root = std::make_unique<scene::Frame>(scene::Frame::make()
                                                 .name("LanePanel" + std::string(ShortName(pn)))
                                                 .xy(f.field.x, f.span.top));
  root->diffusealpha(0)
      .on("On", [](scene::Actor& a) { a.linear(0.4).diffusealpha(1); })
      .on("Off", [](scene::Actor& a) { a.linear(0.3).diffusealpha(0); });
  AddGlass(*root, f);
  const std::shared_ptr<std::vector<scene::Actor*>> flashes = AddLanes(*root, f);
  AddEdges(*root, f);
  const StopBar stop = AddStopBar(*root, f);
  Follow(*root, f, flashes, stop);
  return root;
}

void LanePanel::AddGlass(scene::Frame& root, const Facts& f) {
  const Color glass = WithAlpha(
      Look::Colors.Night, LaneGlassOpacity(f.sys.player(f.pn).ActiveModifiers.BackgroundFilter));
  // The window is asked for with the panel's top on the screen, while the glass itself is placed
  // at 0 inside the root.
  const std::optional<GlassWindow> window = StageGlassWindow(f.sys, f.span.top, kLaneWindowShare);
  AddTallGlass(root, "Glass", f.width, 0, f.height, glass, glass, window);
}

std::shared_ptr<std::vector<scene::Actor*>> LanePanel::AddLanes(scene::Frame& root,
                                                                const Facts& f) {
  const double width = f.width, height = f.height, lane = f.lane;
  const bool reverse = f.field.reverse;
  const std::vector<Color> colors = LaneColors(f.columns);
  const double flash_length = std::min(height, 220.0);
  // Shared, because the judgment handler goes on using the list after Make returns.
  auto flashes = std::make_shared<std::vector<scene::Actor*>>();
  for (int i = 0; i < f.columns; ++i) {
    // The 10 skips the panel's margin and the half reaches the lane's middle. For a width of 276
    // and lanes of 64 the middles fall at -96, -32, 32 and 96.
    const double x = -width / 2 + 10 + (i + 0.5) * lane;
    const Color c = colors[static_cast<std::size_t>(i)];
    root.add(
        scene::Quad::make().size(lane - 2, height).xy(x, height / 2).diffuse(WithAlpha(c, 0.07)));
    // The flash sits at the receptor end of the lane, the bottom in reverse, and fades out toward
    // the incoming notes. It starts transparent and waits for a hit.
    scene::Quad& flash = root.add(scene::Quad::make()
                                      .size(lane - 2, flash_length)
                                      .xy(x, reverse ? height - flash_length / 2 : flash_length / 2)
                                      .blend(scene::BlendMode::Add)
                                      .diffuse(WithAlpha(c, 0))
                                      .reservetweens(1));  // each hit's fade
    if (reverse)
      flash.fadetop(1);
    else
      flash.fadebottom(1);
    flashes->push_back(&flash);
    if (i + 1 < f.columns)
      root.add(scene::Quad::make()
                   .size(1, height)
                   .xy(x + lane / 2, height / 2)
                   .diffuse(WithAlpha(Look::Colors.Text, 0.08)));
  }
  return flashes;
}

void LanePanel::AddEdges(scene::Frame& root, const Facts& f) {
  const double width = f.width, height = f.height;
  const Color player = f.player;
  // The glow's middle lies half its own width beyond the rail, so it spreads outward only: from
  // 138 to 152 for a panel 276 wide.
  for (int side : {-1, 1}) {
    root.add(
        scene::Quad::make().size(2.5, height).xy(side * width / 2, height / 2).diffuse(player));
    scene::Quad& glow = root.add(scene::Quad::make()
                                     .size(14, height)
                                     .xy(side * (width / 2 + 7), height / 2)
                                     .blend(scene::BlendMode::Add)
                                     .diffuse(WithAlpha(player, 0.22)));
    if (side < 0)
      glow.fadeleft(1);
    else
      glow.faderight(1);
  }
  // The bar closes the end just past the receptors, y 0 in normal scroll and the full height in
  // reverse. Its extra 5 covers the rails' thickness at both corners.
  root.add(
      scene::Quad::make().size(width + 5, 2.5).xy(0, f.field.reverse ? height : 0).diffuse(player));
}

LanePanel::StopBar LanePanel::AddStopBar(scene::Frame& root, const Facts& f) {
  const double width = f.width;
  const Color player = f.player;
  // The receptor line is a screen position, so the panel's top is taken off: a line at 100 in a
  // panel starting at 60 gives 40. The pieces inside are placed around that line, which lets one
  // move of this frame carry them all.
  scene::Frame& stop =
      root.add(scene::Frame::make().name("Stop").y(f.field.receptor_line - f.span.top));
  scene::Quad& upper = stop.add(scene::Quad::make()
                                    .name("Upper")
                                    .size(width, 34)
                                    .y(-17)
                                    .blend(scene::BlendMode::Add)
                                    .diffuse(WithAlpha(player, 0.12)));
  upper.fadetop(1);
  scene::Quad& lower = stop.add(scene::Quad::make()
                                    .name("Lower")
                                    .size(width, 34)
                                    .y(17)
                                    .blend(scene::BlendMode::Add)
                                    .diffuse(WithAlpha(player, 0.12)));
  lower.fadebottom(1);
  scene::Quad& hit = stop.add(scene::Quad::make()
                                  .name("Flash")
                                  .size(width, 64)
                                  .blend(scene::BlendMode::Add)
                                  .diffuse(WithAlpha(player, 0))
                                  .reservetweens(1));
  hit.fadetop(0.5).fadebottom(0.5);
  stop.add(scene::Quad::make().size(width, 2).diffuse(WithAlpha(player, 0.85)));
  return {&stop, &upper, &lower, &hit};
}

void LanePanel::Follow(scene::Frame& root, const Facts& f,
                       std::shared_ptr<std::vector<scene::Actor*>> flashes, const StopBar& bar) {
  System& sys = f.sys;
  const PlayerNumber pn = f.pn;
  const Color player = f.player;
  struct Live {
    bool reverse;
    scene::Actor *stop, *upper, *lower, *hit;
    double top;
  };
  // The update function and the judgment handler share this state, which lives as long as either
  // of them. The top is stored because later receptor lines must be made relative to the same root
  // position.
  auto live = std::make_shared<Live>(
      Live{f.field.reverse, bar.stop, bar.upper, bar.lower, bar.hit, f.span.top});
  root.set_update_function([&sys, pn, live](scene::Actor&, double) {
    const double pulse = Look::Pulse(sys.svc.position.song_beat(), 6);
    // The resting opacity of 0.12 rises with the pulse; a pulse of 0.5 gives 0.18.
    live->upper->diffusealpha(0.12 + 0.12 * pulse);
    live->lower->diffusealpha(0.12 + 0.12 * pulse);
    const bool reverse =
        sys.svc.options.player_options(pn, ModsLevel::Current).amount("Reverse") > 0.5;
    // Only a change of scroll starts the move. Without this test the tween would be stopped and
    // started again on each update and could not run its course.
    if (reverse == live->reverse) return;
    live->reverse = reverse;
    // The view is read afresh because the one in Facts holds the receptor line from when the panel
    // was built.
    const Hud::HudView now = Hud::ViewOf(sys);
    live->stop->stoptweening().decelerate(0.2).y(now.field(pn).receptor_line - live->top);
  });
  root.on("Judgment", [&sys, pn, live, flashes, player](scene::Actor&) {
    const JudgmentEvent* event = EngineJudgment(sys);
    if (!event) return;
    const JudgmentEvent& e = *event;
    // Judgments of the other player arrive here too, and hold results light nothing.
    if (e.player != pn || e.hold) return;
    if (e.tap == TapResult::None || e.tap == TapResult::Miss || e.tap == TapResult::AvoidMine ||
        e.tap == TapResult::CheckpointMiss)
      return;
    auto restart = [](scene::Actor& a, double alpha) {
      // The previous fade is finished first, so quick hits in one lane restart the light instead
      // of queueing fades one after another.
      a.finishtweening().diffusealpha(alpha).decelerate(0.25).diffusealpha(0);
    };
    auto light = [&](int lane) {
      if (lane >= 1 && static_cast<std::size_t>(lane) <= flashes->size())
        restart(*(*flashes)[static_cast<std::size_t>(lane - 1)], 0.3);
    };
    // Note columns count from 1 but first_track counts from 0, hence the added 1: track 0 lights
    // lane 1, which is entry 0 of the flashes. The track is used only when the event lists no
    // notes.
    if (e.note_count > 0)
      for (std::size_t i = 0; i < e.note_count; ++i) light(e.notes[i].column);
    else if (e.first_track)
      light(*e.first_track + 1);
    const bool best = e.tap == TapResult::W1 || e.tap == TapResult::W2;
    // The running fade is finished before the colour changes, so the new colour is not queued
    // behind it. W1 and W2 flash brighter, in the text colour; other results that get this far use
    // the player's.
    live->hit->finishtweening().diffusecolor(best ? Look::Colors.Text : player);
    restart(*live->hit, best ? 0.45 : 0.3);
  });
}

}  // namespace qlv
