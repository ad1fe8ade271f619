/*
 * Builds the bar at the top of song selection and works out its texts. SongSelectHeader chooses
 * between a session clock, refreshed by an update function on the root frame, and a stage text
 * written once while building. Both sides get a pad, refreshed through its Set command at building
 * and again when a player joins. The match and playing-together functions are optional: each is
 * looked up before it is called, and without them the header and the multiplayer graphic take
 * their plain form.
 */
#include "songselect/header.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/notefield.hpp"
#include "core/screen_flow.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/chrome.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "players/pad_icon.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "songselect/overlay_shared.hpp"

namespace qlv {
namespace {

constexpr double kMiddleY = 18;

std::string StageWord(const System& sys) {
  return sys.svc.theme.get_string("Stage", "Stage");
}

// A value for 640 units of width and for 854, on the line between, held within the two.
double ByWidth(const System& sys, double a, double b) {
  return TL_WideScale(sys, a, b);
}

// The header's pad for a side: the style screen's pad icon, showing the panels of the game and
// style being played, lit for a joined player (both in double).
scene::Frame& AddPad(System& sys, scene::Frame& parent, PlayerNumber pn, double x, double y) {
  auto& holder = parent.add(scene::Frame::make()
                                .name(std::string("Pad") + std::string(ShortName(pn)))
                                .xy(x, y)
                                .zoom(0.24));
  PadIcon::Args args;
  args.on = Look::PlayerColor(pn);
  args.pad = pn == PlayerNumber::P1 ? 1 : 2;
  holder.add(PadIcon::MakePadIcon(sys, args));
  return holder;
}

// Sets the pad for its side's player: the panels in use lit when the side is in play.
void SetPad(scene::Frame& pad, PlayerNumber pn) {
  Value params = Value::table();
  params.as_table().set("Player", Value(EngineName(pn)));
  pad.playcommand("Set", params);
}

}  // namespace

std::string SSM_Header_StageText(System& sys) {
  const int played = sys.global().Stages.PlayedThisGame;
  const std::string stage = StageWord(sys);
  auto numbered = [&](int n) { return stage + " " + std::to_string(n); };
  // With continues allowed, every screen gets the plain number, and the "Final" and "Marathon"
  // wordings below are not reached.
  if (ThemePrefNumber(sys, "NumberOfContinuesAllowed") > 0) return numbered(played + 1);
  const std::string& top = sys.svc.screens.top_screen_name();
  if (top == kScreenEvaluationStage || top == "ScreenEvaluationEmbed") {
    const Song* song = sys.svc.selection.current_song();
    double rate = sys.global().ActiveModifiers.MusicRate();
    // A zero, negative, infinite or NaN rate counts as 1, which keeps the division below
    // meaningful.
    if (!(rate > 0) || !std::isfinite(rate)) rate = 1;
    const double length = song ? song->last_second / rate : 0;
    // The cost follows the length as played: a song ending at 240 seconds lasts 160 at rate 1.5,
    // and is measured as 160 against the long and marathon limits.
    const int cost = StageCostForLength(length, EnginePrefNumber(sys, "LongVerSongSeconds", 150),
                                        EnginePrefNumber(sys, "MarathonVerSongSeconds", 300));
    // The song just played is not yet in the played count here, so its cost is added first. With 3
    // songs per play, 1 played and a cost of 2 make 3 and give "Final"; 0 played and a cost of 2
    // give number 2.
    if (played + cost >= EnginePrefNumber(sys, "SongsPerPlay", 3))
      return sys.svc.theme.get_string("Stage", "Final");
    return numbered(played + cost);
  }
  if (top == kScreenEvaluationNonstop)
    return sys.svc.theme.get_string(kScreenSelectPlayMode, "Marathon");
  return numbered(played + 1);
}

std::string SessionClockText(double seconds) {
  // Negative, NaN and infinite times become 0, and the cap keeps the conversion within the
  // integer's range. Fractions are cut off, so 59.9 shows as 00:59.
  const long long s =
      seconds > 0 && std::isfinite(seconds) ? static_cast<long long>(std::min(seconds, 1e12)) : 0;
  char buf[48];
  // 3725 seconds split into 1 hour, 2 minutes and 5 seconds, shown as "1:02:05".
  const long long h = s / 3600, m = s / 60 % 60, sec = s % 60;
  if (s < 3600)
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", m, sec);
  else if (s < 36000)
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", h, m, sec);
  else
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, sec);
  return buf;
}

std::unique_ptr<scene::Frame> SongSelectHeader(System& sys) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Header"));
  // The generic header bar: the dark bar with the screen's name at its left.
  if (std::unique_ptr<scene::Actor> bar = Look::LoadGraphic(sys, "", "_header"))
    root->add(std::move(bar));

  const bool event = sys.svc.machine.is_event_mode();
  scene::Text* middle = nullptr;
  if (event) {
    // Set only when there is no start yet, so building the header again lets a running session's
    // clock go on.
    if (!sys.global().TimeAtSessionStart) sys.global().TimeAtSessionStart = sys.svc.clock.seconds();
    middle = &root->add(scene::Text::make(Look::Fonts.Numbers)
                            .name("Session Timer")
                            .zoom(0.38)
                            .xy(w / 2, kMiddleY)
                            .diffuse(Look::Colors.Text));
    // The start is read anew at each update, so the clock shows 00:00 if it is cleared. The
    // captured text is the root's own child and lives as long as this function's owner.
    root->set_update_function([&sys, middle](scene::Actor&, double) {
      const std::optional<double> start = sys.global().TimeAtSessionStart;
      middle->settext(SessionClockText(start ? sys.svc.clock.seconds() - *start : 0));
    });
    middle->settext(SessionClockText(0));
  } else {
    middle = &root->add(scene::Text::make(Look::Fonts.Display22)
                            .name("Stage Number")
                            .settext(AsciiUpper(SSM_Header_StageText(sys)))
                            .xy(w / 2, kMiddleY)
                            .diffuse(Look::Colors.Gold));
  }
  // Starts transparent; the On command fades it in.
  middle->diffusealpha(0);
  middle->on("On", [&sys, event](scene::Actor& a) {
    // Asked when On runs rather than at building, so a match that went live in between still hides
    // the text.
    const bool live = event && sys.functions.find(fn::MoneyMatch::Live) &&
                      sys.functions.call(fn::MoneyMatch::Live);  // the match's pick has the clock
    a.visible(!live);
    a.sleep(0.1).decelerate(0.33).diffusealpha(1);
  });

  // Both pads are placed from the right edge. On an 854 by 480 display they stand at 720 and 740
  // for touch, 749 and 773 with the menu timer on, and 813 and 837 otherwise.
  double x1 = 0, x2 = 0;
  if (Look::TouchFirst(sys)) {
    // The shorter side sets the scale, so the 98-unit margin follows the width on a portrait
    // display.
    const double e = w - 98 * std::min(w, h) / 480;
    x1 = e - 36;
    x2 = e - 16;
  } else if (EnginePrefBool(sys, "MenuTimer")) {
    x1 = w - ByWidth(sys, 90, 105);
    x2 = w - ByWidth(sys, 70, 81);
  } else {
    x1 = w - ByWidth(sys, 35, 41);
    x2 = w - ByWidth(sys, 15, 17);
  }
  const double pad_y = ByWidth(sys, 22, 23.5);
  for (PlayerNumber pn : kPlayers) {
    scene::Frame& pad = AddPad(sys, *root, pn, pn == PlayerNumber::P1 ? x1 : x2, pad_y);
    // Sets the state of players who are already in, since the handler below reacts only to later
    // joins.
    SetPad(pad, pn);
    // A player joining while the header is up lights that side's pad at once.
    pad.on("PlayerJoined", [pn](scene::Actor& self, const Value& params) {
      const Value p = params.is_table() ? params.get("Player") : Value();
      // A message that names no player in text refreshes both pads; otherwise only the named
      // side's pad changes.
      if (!p.is_text() || ParsePlayer(p.as_text()) == pn)
        SetPad(static_cast<scene::Frame&>(self), pn);
    });
  }
  root->on("Off", [](scene::Actor& a) { a.linear(0.1).diffusealpha(0); });
  return root;
}

std::unique_ptr<scene::Actor> SongSelectMultiplayer(System& sys) {
  const bool in_room =
      sys.functions.find(fn::MoneyMatch::InRoom) && sys.functions.call(fn::MoneyMatch::InRoom);
  if (!in_room && sys.functions.find(fn::Together::SongSelectBanner))
    if (std::unique_ptr<scene::Actor> banner = sys.functions.call(fn::Together::SongSelectBanner))
      return banner;
  // An empty frame stands in both in a match's room and when there is no banner, so the caller
  // gets an actor either way.
  return std::make_unique<scene::Frame>(scene::Frame::make().name("Multiplayer"));
}

}  // namespace qlv
