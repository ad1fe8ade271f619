#pragma once
// The option screens in the product's look (the `Options` table): the rows on one neon glass
// panel with a hairline under each and a Cyan wash and bar on the focused row, the information
// panel about the row with the cursor, the operator menu's row placement and the cursors'
// colours; with the dialog looks: the number pad's defaults, the text-entry dialog's underlay
// and the question dialog's cursor.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "look/layouts.hpp"
#include "platform/color.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv {
class System;
}

namespace qlv::Options {

using Place = OptionsLayout::Place;
// A place, or a function giving one afresh each time it is needed.
using PlaceSource = std::function<Place()>;

struct Rect {
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct RowParams {
  double x = 0;  // the row's left edge
  double width = 0;
  double height = 30;
  std::optional<double> title_width;  // a darker column behind the title
  bool chevron = false;               // the row opens a page
};
// One option row's frame; it answers "Focus" {on}.
scene::Frame Row(const System& sys, const RowParams& p);

// Where the top screen's rows cover the screen: its row container "Container" (zoom and place)
// and the number of rows in it; nothing without a container or rows.
std::optional<Rect> ListRect(const System& sys, const Place& place);
// The same for a row container and a number of rows.
Rect RowsRect(const Place& place, double zoom, double x, double y, int rows);

// The glass behind a screen's rows ("ListPanel"), placed on the frame after its screen starts.
scene::Frame ListPanel(System& sys, PlaceSource place);

struct InfoParams {
  PlaceSource rows;
  Color color;  // the panel's colour; Violet when not set
  bool color_set = false;
};
// The panel about the row with the cursor ("InfoPanel"): its heading and explanation follow
// "OptionRowChanged" {Title}. A widget (look/widget.hpp) that keeps the latest row until it is
// laid out.
std::unique_ptr<scene::Frame> InfoPanel(System& sys, const InfoParams& p);
// The heading of a row's title: line breaks as blanks, leading blanks removed, in capitals.
std::string InfoHeading(const std::string& title);
// Where the information panel stands beside (or, upright, under) the rows.
Rect InfoRect(const System& sys, const Rect& rows);

// Cyan where all players share one cursor (the top screen's "InputMode" is "together"), else
// the player's colour.
Color TintFor(const System& sys, std::optional<PlayerNumber> player);
void Tint(const System& sys, scene::Actor& piece, std::optional<PlayerNumber> player);

// The operator menu's rows.
double ServiceRowLeft(const System& sys);
double ServiceRowWidth(const System& sys);
Place ServiceRows(const System& sys);

// The money match's band under the player options' header once the rows are in place.
struct BandRect {
  double left = 0, right = 0, top = 0, bottom = 0;
  std::vector<double> lines;  // the middles of its three lines
  double line_w = 0;
};
std::optional<BandRect> MatchBandRect(const System& sys);

// ---- Dialogs

// The number pad's record as a caller gives it; what it leaves out is filled in.
struct NumPadKey {
  double x = 0, y = 0;
};
struct NumPad {
  std::vector<NumPadKey> keys;  // positions, row by row
  std::optional<int> rows, columns;
  std::optional<NumPadKey> value_pos, prompt_pos;
  std::optional<Color> cursor_color, key_color, prompt_color;
  std::string font, key_font, prompt_font, prompt_text;
  bool has_cursor = false, has_key = false, has_prompt = false;
};
// Twelve keys in four rows of three when the caller laid nothing out, the value and prompt over
// them; what the fill-in decided for the cursor, keys and prompt.
struct NumPadFill {
  NumPad pad;
  Color cursor_color, key_color, prompt_color;
  std::string key_font, prompt_font;
};
NumPadFill FillNumPad(NumPad pad);
// The pieces the fill-in makes: the cursor ("Move" {x, y, z}, "Fit" {key}), a key ("Set",
// "GainFocus", "LoseFocus") and the prompt ("Set").
scene::Quad NumPadCursor(const NumPadFill& fill);
scene::Text NumPadKeyText(const NumPadFill& fill);
scene::Text NumPadPrompt(const NumPadFill& fill);

// Behind the engine's text-entry dialog: a dim, the question's box and the answer's box.
scene::Frame TextEntryUnderlay(System& sys);
// The answer with the cursor on the engine's question dialog.
scene::Frame PromptCursor(const System& sys);

// Opens the engine's number pad with the pad filled in (FillNumPad and its pieces), starting
// from `initial`, at most `max_digits` digits (0: no limit); done(value), or done(nothing) when
// the player backs out. False when the build has no stock dialogs: nothing opens.
bool NumPadEntry(System& sys, NumPad pad, const std::string& initial, std::size_t max_digits,
                 std::function<void(std::optional<std::string>)> done);
// Hands the engine's dialogs the text entry's underlay and the prompt's cursor (a load step).
void InstallDialogPieces(System& sys);

}  // namespace qlv::Options
