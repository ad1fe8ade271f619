#pragma once
// The per-player speed, noteskin-variant and BPM display of the player options' first page.
//
// The speed row ("SpeedMod") and the variant row ("NoteSkinVariant") each offer one blank
// choice; the logic here keeps the real values in each player's ActiveModifiers, changes them
// on the players' left and right presses, and writes them into the rows' per-player texts. It
// also writes the display BPM under the music-rate row's title, tells the music-rate previews
// each player's BPM range ("RefreshBPMRange"), and shows each player's scroll speed in the
// header ("<pn>SpeedModHelper").
//
// It lives in page 1's overlay frame, which carries the commands "Capture" (find the rows'
// texts, as the screen comes on), "Refresh" (music-rate title and speed texts) and
// "RefreshVariants"; each player's logic object answers "Set<pn>" and "Set<pn>Variant".

#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {
class System;
}

namespace qlv::SpeedDisplay {

// The variant list of a noteskin: its variants with its own name first (not in the routine
// style, unless `own_first` says so), or its name alone when it has none.
std::vector<std::string> VariantList(const std::string& noteskin,
                                     const std::vector<std::string>& variants, bool own_first);
// One step through a list with wrap-around from the current entry (1-based position; an
// entry not in the list counts as the first); direction 0 keeps an entry of the list, else
// gives the first.
std::string StepVariant(const std::vector<std::string>& list, const std::string& current,
                        int direction);
// What the variant row shows: the part after the first "_" ("couples__blue" is "_blue").
std::string VariantText(const std::string& variant);
// The music-rate row's title: "<title>\nbpm: <text>".
std::string MusicRateTitle(const std::string& title, const std::string& bpm);
// The header's speed text: the kind letter and the scroll speed ("X180-270", "C450", "X").
std::string SpeedHelperText(const System& sys, PlayerNumber pn);

// The index of the first row of that name on the top options screen; nothing without one.
std::optional<std::size_t> FindOptionRowIndex(const System& sys, const std::string& name);

// Adds the logic objects and speed texts of every human player to page 1's overlay frame, and
// the frame's commands (the routine default and the variant lists are settled here).
void AddSpeedDisplay(System& sys, scene::Frame& overlay);

}  // namespace qlv::SpeedDisplay
