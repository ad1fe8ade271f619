#pragma once
// The sync overlay's two side cards: Notices (the lines of the engine's report that are not
// about the machine's offset, while there are any) and Help (the sync keys, for 4.6 s after a
// sync key is pressed). They stand at the end of the widest free stretch away from the notes,
// where a card has room down the screen clear of the tallies, the song card, the versus counts,
// the on-screen pad and the sync column; with no such room a card lies over the song card;
// beside Step Statistics Help lies at the screen's foot; where the notes leave no stretch to
// speak of, both lie across the lanes' end. Both hide while the song is paused.

#include <optional>
#include <string>

#include "gameplay/sync_overlay_layer.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv {

class System;

// The room the cards share and their text's scale.
struct SyncCardsScale {
  Hud::Span room;          // the stretch (or the middle ± 160 when tight)
  bool tight = false;      // the free stretch is under 120 across
  int away = 1;            // 1: the right end, -1: the left end
  double larger = 1;       // max(1, fingertip / 44)
  double zoom = 0.6;       // the texts' zoom
  double help_zoom = 0.6;  // beside Step Statistics at most 0.7
  double wrap = 280;       // the texts wrap at this width (screen units)
};
SyncCardsScale SyncCardsScaleOf(const SyncRoom& room, bool any_step_stats);

struct SyncCardBox {
  bool shown = false;
  double left = 0, top = 0, w = 0, h = 0;
  friend bool operator==(const SyncCardBox&, const SyncCardBox&) = default;
};
struct SyncCardsPlacement {
  SyncCardBox notices, help;
};
// The cards' places for cards of those sizes (a Notices card of height 0 has no text).
SyncCardsPlacement PlaceSyncCards(const SyncRoom& room, const SyncCardsScale& scale,
                                  bool any_step_stats, const std::optional<Hud::Square>& column,
                                  double notices_w, double notices_h, double help_w, double help_h);

// The five lines of the Help card.
std::string SyncHelpText(const System& sys);

class SyncCards {
 public:
  SyncCards(System& sys, scene::Frame& layer);
  // Places both cards, Notices with that text (placed only with a master player who plays).
  void place(const std::string& notices);
  void show_help();
  void hide_help();
  void set_paused(bool paused);

 private:
  struct Card {
    scene::Frame* frame = nullptr;
    scene::Frame* body = nullptr;
    scene::Frame* panel = nullptr;
    scene::Text* text = nullptr;
  };
  Card make(scene::Frame& layer, const char* name, Color text_color);
  void put(Card& card, const SyncCardBox& box);

  System& sys_;
  Card notices_, help_;
  bool has_notices_ = false, paused_ = false;
};

}  // namespace qlv
