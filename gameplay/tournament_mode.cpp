/*
 * Builds an invisible piece that, when its On command runs, turns a C-mod into an M-mod if the
 * current song's title forbids C-mods.
 */
#include "gameplay/tournament_mode.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "gameplay/speed_mods.hpp"

namespace qlv {
namespace {

// Takes a copy to lower in place. The match is a plain substring with one space, so "(No CMOD)"
// counts and "no-cmod" does not.
bool HoldsNoCmod(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text.find("no cmod") != std::string::npos;
}

}  // namespace

bool SaysNoCmod(const Song& song) {
  return HoldsNoCmod(song.display_full_title()) || HoldsNoCmod(song.translit_full_title());
}

std::unique_ptr<scene::Frame> TournamentMode(System& sys, PlayerNumber pn) {
  // Read once at building; the song and modifiers are read later, when On runs, and C650 then
  // becomes M650.
  if (!ThemePrefBool(sys, "EnableTournamentMode") || !ThemePrefBool(sys, "EnforceNoCmod"))
    return nullptr;
  auto piece = std::make_unique<scene::Frame>(scene::Frame::make().name("TournamentMode"));
  piece->on("On", [&sys, pn](scene::Actor&) {
    const Song* song = sys.svc.selection.current_song();
    const ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
    if (!song || !SaysNoCmod(*song) || mods.SpeedModType != "C") return;
    const ModsLevel level = sys.svc.screens.top_screen_name() == "ScreenEditOptions"
                                ? ModsLevel::Stage
                                : ModsLevel::Preferred;
    ApplySpeed(sys, pn, 'M', mods.SpeedMod, {level});
  });
  return piece;
}

}  // namespace qlv
