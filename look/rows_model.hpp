#pragma once
// The rows list's model: the rows a screen describes, the cursor kept on a row that can be
// chosen, the window of slots over the rows, unfolding a text told in sentences and what a
// redraw depends on. No display objects here; the widget (look/rows_list.hpp) draws it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv::Look {

// A brief label in a box of its colour, ahead of a row's text.
struct RowTag {
  std::string text;
  Color color;
};

// One row as the screen describes it; every field is optional.
struct ListRow {
  std::string text;   // the label, at the left
  std::string value;  // right-aligned
  // Chosen: by Start with the player who pressed it, or by a tap with no player.
  std::function<void(std::optional<PlayerNumber>)> action;
  // The value stepped by -1 or +1: Left/Right, or a tap on the row's outer thirds.
  std::function<void(int delta)> adjust;
  bool info = false;               // information only: never selectable, quiet unless bright
  bool bright = false;             // an info row in the normal colours
  bool warn = false;               // coral label
  bool accent = false;             // gold label
  bool dim = false;                // quiet
  bool focus = false;              // takes the cursor while the player has not moved it
  bool browse = false;             // selectable with nothing to choose
  std::optional<std::string> key;  // identity; defaults to text
  std::optional<RowTag> tag;
  std::optional<Color> value_color;
  // A shorter value, and the group whose rows all show it when one of them would not fit.
  std::optional<std::string> short_value;
  std::string group;
  // For a row without a value: its text as sentences, each of which may become a row.
  std::vector<std::string> pieces;
  std::string banner;  // in banner mode: the banner's address
  Value data;          // the screen's own fields, passed through untouched
};

// Exists, is not info, and has an action, an adjustment or browse.
bool Selectable(const ListRow* row);
// The row's key, else its text.
const std::string& Identity(const ListRow& row);

// The first row shown (from 1) for a cursor over `rows` rows in `slots` slots: the cursor in
// the middle slot, never scrolling past either end.
int FirstShown(int cursor, int rows, int slots);

// The rows as last built and the cursor on them (an index from 1).
class RowsCursor {
 public:
  const std::vector<ListRow>& rows() const { return rows_; }
  int cursor() const { return cursor_; }
  bool moved() const { return moved_; }
  // The row under the cursor; null when the list is empty.
  const ListRow* current() const;
  ListRow* current();

  // Takes freshly built (and unfolded) rows, keeping the cursor on the row it was on, or on a
  // focus row while the player has not moved, or on the nearest selectable row above.
  void rebuild(std::vector<ListRow> fresh);
  // A focus request: with a key the cursor goes to that row (the player counts as having
  // moved); without one (a view shown anew) to the opening row of the rows built next: the
  // first selectable row marked focus, else the first selectable row. The caller rebuilds
  // after.
  void focus(const std::optional<std::string>& key);
  // Steps by d to the next selectable row; false (and nothing changes) at either end.
  bool move(int d);
  // Puts the cursor on a row (from 1) the player tapped.
  void tap(int index);

 private:
  int first_selectable(bool focus_only) const;
  std::vector<ListRow> rows_;
  int cursor_ = 1;
  bool moved_ = false;
  bool opening_ = false;  // the next rebuild puts the cursor on the opening row
};

// What a redraw shows: the cursor and, for every row, what it looks like (a change only of
// bright, value_color, short, group, focus or a screen's own fields is not in it).
std::string Signature(const std::vector<ListRow>& rows, int cursor);

// Turns each row told in sentences whose text would be squeezed below nine tenths of its width
// into one row per sentence, while the rows still fit the slots. `natural_width` gives a text's
// width on the row as drawn (its zoom applied), `room` the room of a row.
std::vector<ListRow> Unfold(std::vector<ListRow> rows, int slots,
                            const std::function<double(const std::string&)>& natural_width,
                            const std::function<double(const ListRow&)>& room);

// How wide label and value may be when they share the room: the value keeps
// max(min(its width, 0.42 x room), room - label), the label the rest; neither below 1.
struct RoomShare {
  double label = 0, value = 0;
};
RoomShare ShareRoom(double label_width, double value_width, double room);

// The value as a row shows it: between "‹  " and "  ›" on an adjustable selectable row.
std::string ShownValue(const ListRow& row, const std::string& value);
// Every digit replaced by "0", so that a changing number measures the same.
std::string ZeroDigits(std::string text);

}  // namespace qlv::Look
