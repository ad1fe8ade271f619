/*
 * Answers the questions that session screens share, through functions registered by name so that a
 * theme can replace them. DefineHelpers registers the plain answers and the session test, and
 * FitHelpersToTheme adds this theme's own and wraps the step after a profile save. The registered
 * functions capture the context by reference and read the session, players and style at each call,
 * so their answers follow the current state and the context must outlive the registry. The small
 * colour and name functions are the callers' way back into that registry.
 */
#include "together/helpers.hpp"

#include <algorithm>

#include "core/screen_flow.hpp"
#include "platform/display.hpp"
#include "platform/game_options.hpp"
#include "platform/multiplayer.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/types.hpp"
#include "results/standings_pane.hpp"
#include "scene/frame.hpp"
#include "together/context.hpp"

namespace qlv::together {
namespace {

bool InSession(const TogetherContext& cx) {
  return cx.multiplayer && cx.multiplayer->IsActive();
}

// Doubles as the test for being in a stage: Following and ChartLocked call it first, and once it
// returns a value the multiplayer pointer is known not to be null.
std::optional<double> StageRate(const TogetherContext& cx) {
  if (!InSession(cx) || !cx.multiplayer->IsInStage()) return std::nullopt;
  return cx.multiplayer->GetStage().Rate;
}

// Without a style or a top screen no span is collected, and the area becomes the whole width
// inside the margins: on a screen 854 wide, 782 centred at 427. A side that is not a human player,
// or has no player object on the screen, is passed over in the same way.
ScoreboardArea AreaOnTopScreen(const TogetherContext& cx) {
  std::vector<Covered> covered;
  const Style* style = cx.style.current_style();
  scene::Frame* top = cx.screens.top_frame();
  if (style && top) {
    for (PlayerNumber pn : kPlayers) {
      if (!cx.players.is_human_player(pn)) continue;
      const scene::Actor* player = scene::FindPath(top, "Player" + std::string(ShortName(pn)));
      if (!player) continue;
      const double mini = cx.options.player_options(pn, ModsLevel::Song).amount("Mini");
      const double half = CoveredHalfWidth(style->width_per_player, mini);
      const double x = player->state().x;
      covered.push_back({x - half, x + half});
    }
  }
  return WidestGap(std::move(covered), 0, cx.display.width(), 0, cx.display.height());
}

}  // namespace

// A 256-wide style covers 256 / 2 + 12 = 140 each side of its middle; with a mini of 0.5 it covers
// 256 * 0.75 / 2 + 12 = 108.
double CoveredHalfWidth(double style_width, double mini) {
  return style_width * (1 - mini / 2) / 2 + 12;
}

// For one field covering 287 to 567 on a screen 854 wide, the gaps are 36 to 287 and 567 to 818,
// both 251. The left one is kept, giving x = 161.5 and width = 251.
ScoreboardArea WidestGap(std::vector<Covered> covered, double screen_left, double screen_right,
                         double screen_top, double screen_bottom) {
  // The sweep below moves from left to right only, so it needs the spans in order of their left
  // ends.
  std::sort(covered.begin(), covered.end(),
            [](const Covered& a, const Covered& b) { return a.left < b.left; });
  double start = screen_left + kScoreboardEdge;
  double best_left = 0, best_width = 0;
  const auto gap = [&](double end) {
    if (end - start > best_width) {
      best_width = end - start;
      best_left = start;
    }
  };
  for (const Covered& c : covered) {
    gap(c.left);
    // The max matters when one span lies inside another: after 100 to 400, a span of 150 to 300
    // must not pull the start back to 300.
    start = std::max(start, c.right);
  }
  gap(screen_right - kScoreboardEdge);
  ScoreboardArea area;
  area.top = screen_top + kScoreboardTop;
  area.bottom = screen_bottom - kScoreboardBottom;
  // With no gap, x and width keep their zeros while top and bottom are still set, so callers
  // should test the width.
  if (best_width > 0) {
    area.x = best_left + best_width / 2;
    area.width = best_width;
  }
  return area;
}

std::string DeviceLabelOf(const MultiplayerLobbyDevice& device) {
  if (device.Players.empty()) return device.Name;
  std::string label = device.Name + "  (";
  bool first = true;
  for (const auto& p : device.Players) {
    if (!first) label += ", ";
    first = false;
    // Two unnamed players on a device called Laptop give "Laptop  (P1, P2)".
    label += p.Name.empty() ? Results::SlotText(p.Slot) : p.Name;
  }
  return label + ")";
}

Color AccentColor(const FunctionRegistry& f) {
  // The accent carries its own fallback colour; the warning and leader colours below do not, and
  // rely on DefineHelpers having run.
  return f.call_or(fn::MultiplayerAccentColor, ColorFromHex("#4fb3ff"));
}
Color WarningColor(const FunctionRegistry& f) {
  return f.call(fn::Together::WarningColor);
}
Color LeaderColor(const FunctionRegistry& f) {
  return f.call(fn::Together::LeaderColor);
}
std::pair<std::string, std::string> PlayerName(const FunctionRegistry& f,
                                               const MultiplayerStanding& entry) {
  return f.call(fn::Together::PlayerName, entry);
}

void DefineHelpers(const TogetherContext& cx) {
  FunctionRegistry& f = cx.functions;
  // The fallback layer's, each a theme's to replace.
  f.define_default(fn::Together::WarningColor, [] { return ColorFromHex("#ff6b6b"); });
  f.define_default(fn::Together::LeaderColor, [] { return ColorFromHex("#ffd54a"); });
  f.define_default(fn::Together::SongSelectBannerY, [] { return 18.0; });
  f.define_default(fn::Together::OptionsBannerY, [] { return 0.0 + 26; });
  f.define_default(fn::Together::ScoreboardArea, [&cx] { return AreaOnTopScreen(cx); });
  f.define_default(fn::Together::DeviceLabel,
                   [](const MultiplayerLobbyDevice& d) { return DeviceLabelOf(d); });
  f.define_default(fn::Together::SongSelectScreen, [&cx]() -> std::optional<std::string> {
    const bool joined =
        cx.players.is_side_joined(PlayerNumber::P1) || cx.players.is_side_joined(PlayerNumber::P2);
    // Both a joined side and a style are needed before a song-selection screen can be named.
    if (!joined || !cx.style.current_style()) return std::nullopt;
    return SelectMusicOrCourse(cx.system);
  });
  f.define(fn::Together::InMultiplayerSession, [&cx] { return InSession(cx); });
}

void FitHelpersToTheme(const TogetherContext& cx) {
  FunctionRegistry& f = cx.functions;
  // The banner under the theme's header, and the session stage's three.
  f.define(fn::Together::SongSelectBannerY, [] { return 52.0; });
  f.define(fn::Together::StageRate, [&cx] { return StageRate(cx); });
  f.define(fn::Together::Following, [&cx] {
    if (!StageRate(cx)) return false;
    // The answer may be unknown, and unknown counts as not following: only a definite "not the
    // controller" returns true.
    const std::optional<bool> controls = cx.multiplayer->IsController();
    return controls.has_value() && !*controls;
  });
  f.define(fn::Together::ChartLocked, [&cx] {
    if (!StageRate(cx)) return false;
    const std::optional<bool> managed = cx.multiplayer->IsManaged();
    // Charts are locked only in a room known to be managed whose stage locks the difficulty; an
    // unknown managed state counts as unmanaged.
    return managed.value_or(false) && cx.multiplayer->GetStage().Locked.Difficulty == true;
  });

  // A session plays as many songs as its players like: after a profile save it goes straight
  // back to song selection, counting no stage.
  cx.branch.wrap("AfterProfileSave", "MultiplayerAfterProfileSave",
                 [&cx](const Branch::Step& inner) {
                   // The wrapped step runs only outside a session. Inside one it is not called at
                   // all, so anything it does besides naming a screen is skipped too.
                   return InSession(cx) ? SelectMusicOrCourse(cx.system) : inner();
                 });
}

}  // namespace qlv::together
