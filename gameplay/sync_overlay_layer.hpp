#pragma once
// The layer of the engine's sync overlay ("ScreenSyncOverlay" overlay): while AutoSync is on, or
// once the machine's offset has been moved during the song, a small column beside the notes
// shows the machine's offset in milliseconds, a button over it and one under it that move the
// offset a step (a finger holds them; a keyboard's or controller's sync keys are named where
// they are), and AutoSync's count of the steps it is gathering, which flashes green when it took
// a correction and pink when it took nothing (then the buttons are nudged). The column stands
// in the first free stretch beside the notes that has room, else in the corner of the top line,
// else across the lanes' end. The same layer holds the side cards (gameplay/sync_cards.*).
//
// The layer only shows the engine's reports (`SetSync`) and passes a finger's holds on
// (`SyncOverlay::HoldGlobalOffset`); an engine without reports drives its stock status and
// adjustment texts.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "gameplay/hud.hpp"
#include "platform/sync_overlay.hpp"
#include "platform/touch_controls.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// How the column is drawn, decided at each placement.
struct SyncForm {
  bool fingers = false;   // a touch-first device
  bool touch = false;     // fingers, and the report says ByHand: the buttons are buttons
  bool keys = false;      // not fingers: the buttons are the keys' names and their words
  bool autosync = false;  // AutoSync is on: the count is drawn
  friend bool operator==(const SyncForm&, const SyncForm&) = default;
};
SyncForm SyncFormOf(bool touch_first, const SyncReport& report);

// Whether the column is wanted: a report came, and AutoSync is on or the offset moved.
bool SyncWanted(const std::optional<SyncReport>& report);

// One part of the column, its middle relative to the column's middle, and its size.
struct SyncPart {
  double x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const SyncPart&, const SyncPart&) = default;
};
enum class SyncPlace { Column, Corner, LanesEnd };
struct SyncPlacement {
  SyncPlace place = SyncPlace::Column;
  double x = 0, y = 0, w = 0, h = 0;  // the column's middle and size on the screen
  SyncPart earlier, number, later, count;
  bool stacked = false, strip = false, solid = false;
};

// What the placement reads of the screen.
struct SyncRoom {
  Hud::HudView view;
  std::array<std::optional<Hud::TallyPlace>, 2> tallies;
  std::optional<Hud::CardPlace> card;  // the song card, when it was built
  std::optional<Hud::Span> versus;
  bool battle = false;
  std::optional<PadArea> pad;
  PlayerNumber master = PlayerNumber::P1;
  // The room under the plates starts here (plates, and the tug-of-war bar in a Battle).
  double under_plates() const;
  // The pad's top over a span, when the pad lies under it.
  std::optional<double> pad_top(double left, double right) const;
};

// The stretches across the screen that no notes, panes, versus counts cover, left to right.
std::vector<Hud::Span> FreeStretches(const SyncRoom& room);
std::optional<SyncPlacement> ColumnIn(const SyncRoom& room, const SyncForm& form, Hud::Span s);
SyncPlacement StripOf(const SyncForm& form, double height, double room_across);
std::optional<SyncPlacement> CornerStrip(const SyncRoom& room, const SyncForm& form);
SyncPlacement LanesEndStrip(const SyncRoom& room, const SyncForm& form);
SyncPlacement PlaceSyncColumn(const SyncRoom& room, const SyncForm& form);

// The room as the screen has it now.
SyncRoom SyncRoomOf(const System& sys);

// The number's text: "+12" above 0, else the number as it is ("0", "-8").
std::string SyncNumberText(double ms);
// The count's bar as a share of its track: Samples / max(1, SampleCount), at most 1.
double SyncCountShare(const SyncReport& report);

// The column's place on the screen while it is up (`SyncColumn` of `QLV`); the side cards keep
// clear of it.
struct SyncColumnState {
  std::optional<Hud::Square> column;  // middle x, y, width, height
};

class SyncOverlayLayer {
 public:
  // The layer "ScreenSyncOverlay" overlay: the column and the side cards.
  static std::unique_ptr<scene::Frame> Make(System& sys);
  static void Install(System& sys);
};

}  // namespace qlv
