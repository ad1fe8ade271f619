/*
 * Gives three profile screens their layers and moves each screen on by a queued "Continue"
 * command, which reaches the top screen through ContinueProfileScreen. The load layer also shows a
 * panel and, at "Off", applies the players' options; the summary layer saves the machine profile
 * before it queues its own "Continue". The handlers capture the System by reference, so it must
 * outlive the layers.
 */
#include "players/profile_screens.hpp"

#include <memory>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "platform/profiles.hpp"
#include "players/player_option_rows.hpp"
#include "players/profile_settings.hpp"
#include "scene/frame.hpp"

namespace qlv {

namespace {

// One object that asks for Continue on the update after the screen comes on.
std::unique_ptr<scene::Frame> ContinueNextUpdate(System& sys) {
  auto frame = std::make_unique<scene::Frame>(scene::Frame::make().name("ProfileContinue"));
  frame->on("On", [](scene::Actor& a) { a.queuecommand("Continue"); });
  frame->on("Continue", [&sys](scene::Actor&) { ContinueProfileScreen(sys); });
  return frame;
}

std::unique_ptr<scene::Frame> LoadOverlay(System& sys) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto frame = std::make_unique<scene::Frame>(
      scene::Frame::make().name("ProfileLoad").xy(w / 2, h / 2).draworder(101));
  frame->add(Look::Panel(sys, {.w = 380, .h = 64, .color = Look::Colors.Cyan, .fill = 0.8}));
  frame->add(
      Look::GlowText({.font = Look::Fonts.Wide16,
                      .text = sys.svc.theme.get_string(kScreenProfileLoad, "Loading Profiles..."),
                      .color = Look::Colors.Text,
                      .glow = Look::Colors.Cyan,
                      .Name = "Loading"}));
  frame->diffusealpha(0).zoom(0.94);
  // The queued command waits for the 0.25 second fade to end, so the panel is fully visible before
  // the screen is asked to continue.
  frame->on("On", [](scene::Actor& a) {
    a.decelerate(0.25).diffusealpha(1).zoom(1);
    a.queuecommand("Continue");
  });
  frame->on("Continue", [&sys](scene::Actor&) { ContinueProfileScreen(sys); });
  frame->on("Off", [&sys](scene::Actor&) { PutProfilesIntoEffect(sys); });
  return frame;
}

std::unique_ptr<scene::Frame> SummaryDecorations(System& sys) {
  auto frame = ContinueNextUpdate(sys);
  scene::Frame& machine = frame->add(scene::Frame::make().name("MachineProfile"));
  machine.on("On", [&sys](scene::Actor& a) {
    // A failed save is logged and the screen continues all the same; without a profiles service
    // the save is skipped.
    if (Profiles* profiles = sys.svc.profiles; profiles && !profiles->save_machine_profile())
      sys.svc.log.error("The machine profile could not be saved");
    a.queuecommand("Continue");
  });
  return frame;
}

}  // namespace

void ContinueProfileScreen(System& sys) {
  // top gives null when another kind of screen is on top, so a late "Continue" does nothing.
  if (auto* screen = sys.svc.screens.top<ProfileScreen>()) screen->Continue();
}

void PutProfilesIntoEffect(System& sys) {
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    const auto profile = sys.svc.players.profile(pn);
    // A missing profile counts like a non-persistent one. The fresh start comes before ApplyMods,
    // so that the options put into effect are the fresh ones and not those left from before.
    if (!profile || !profile->persistent) LoadGuest(sys, pn);
    ApplyMods(sys, pn);
  }
}

void InstallProfileScreens(System& sys) {
  ScreenManager& screens = sys.svc.screens;
  sys.keep(screens.add_layer(kScreenProfileLoad, ScreenLayer::Overlay,
                             [&sys] { return LoadOverlay(sys); }));
  sys.keep(screens.add_layer(kScreenProfileSave, ScreenLayer::Decorations,
                             [&sys] { return ContinueNextUpdate(sys); }));
  sys.keep(screens.add_layer(kScreenProfileSaveSummary, ScreenLayer::Decorations,
                             [&sys] { return SummaryDecorations(sys); }));
}

}  // namespace qlv
