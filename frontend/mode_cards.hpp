#pragma once
// Mode cards: the title menu's fan of choices and the play-mode choice screens' cards. A card is
// a glowing glass panel in its colour with its icon and title, and a line under the title only
// where the title alone would not say what it opens (or, for a play mode that cannot be played
// here, why). The fan holds the focused card in the middle and the others to both sides, angled
// toward it like a hand of cards. Cards deal themselves in and take themselves away.
//
// A card answers the scroller's "GainFocus" and "LoseFocus", the screen's "On", "Off" and
// "Cancel", and the messages "QLVModeRefused" (the focused card shakes) and
// "QLVMoneyMatchChanged" (a card that can ask for its info again refreshes its line).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/choice_screen.hpp"
#include "platform/color.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv {
class System;
}

namespace qlv::Modes {

// What one card shows.
struct ModeCardInfo {
  std::string name{};  // the choice's name in the screen configuration
  std::string icon{};  // the icon's path
  Color color{};
  std::string title{};
  std::string tagline{};
  bool needs = false;                        // title menu: a money match needs a player here
  std::optional<std::string> unavailable{};  // play-mode cards: why it cannot be played here
};

struct ModeCardArgs {
  ModeCardInfo info{};
  std::function<void()> chosen{};         // called as the screen leaves with this card focused
  std::function<ModeCardInfo()> again{};  // the card's info anew, for a line that may change
};

// The cards' measures for the screen's shape.
struct ModeLayout {
  double y;          // the cards' middle line
  double w, h;       // a card's size
  double spacing;    // from the middle card to its nearest neighbours
  double icon;       // the icon's size
  double scale;      // the whole card's zoom in the fan
  double title_y;    // the title's y in the card
  double tagline_y;  // the line's y in the card
  double plain;      // how much lower icon and title sit on a card without a line
  double header_y;   // the title menu's header line
  double hints_y;    // the title menu's hint line
};

ModeLayout Layout(const System& sys);

// The title-menu card of a choice ("1" to "9"), its texts from the language section "QLVModes".
ModeCardInfo Info(const System& sys, const std::string& name);
// The play-mode card of a mode, its texts from "QLVPlayModes".
ModeCardInfo PlayModeInfo(const System& sys, const std::string& name);

// Where the fan puts a card `offset` items from the focused one (fractional while it moves).
struct FanPlace {
  double x, z, zoom, rotation_y, alpha;
};
FanPlace PlaceFor(const ModeLayout& layout, double offset);
// The scroller's item transform: places the item where PlaceFor says.
void Place(const System& sys, scene::Actor& item, double offset);
// The scroller's set-up: its items drawn by depth (the middle last), in perspective with a
// 42-degree field of view converging on the fan's middle.
void SetupScroller(const System& sys, scene::Frame& scroller);

// One card's tree: a frame holding "Card" (the focus tint), which holds "Deal" (the coming and
// going) with "Panel", "Icon" (its "Tint" and "Core"), "Title", "Line" and "Glint".
std::unique_ptr<scene::Frame> Card(System& sys, ModeCardArgs args);

// The play-mode screens' scroll graphic for a choice.
std::unique_ptr<scene::Frame> PlayModeScroll(System& sys, const std::string& choice);
// The play-mode screens' per-choice label, where the configuration asks for one.
scene::Text PlayModeIcon(System& sys, const std::string& screen, const std::string& choice,
                         int index);

// The fan's part of a choice screen's scroller: the item transform (Place) and the set-up (the
// scroller at the layout's line, then SetupScroller).
void FanScroller(System& sys, ChoiceScroller& scroller);
// A scroller of play-mode cards in the fan.
ChoiceScroller PlayModeCards(System& sys);
// The play-mode screens' scrollers ("ScreenSelectPlayMode", "ScreenSelectPlayMode2" and Battle's
// "ScreenSelectBattle"): the fan of play-mode cards.
void InstallPlayModeCards(System& sys);

// The out layer of a screen of cards: records the screen as going on, and a white flash over
// the whole screen, drawn additively, rises to 0.25 over 0.08 s and eases back to nothing over
// 0.32 s while the chosen card lifts away; it lasts 0.36 s.
std::unique_ptr<scene::Frame> LeavingFlash(System& sys, const std::string& name);

// The message a play-mode screen sends when the choice has nowhere to go.
inline constexpr const char* kModeRefused = "QLVModeRefused";

}  // namespace qlv::Modes
