/*
 * Keeps a cursor on a row that can be chosen while the rows are replaced wholesale, and works out
 * the strings and widths a drawing depends on. Positions count from 1, so vector accesses subtract
 * one. `focus` records its request in the cursor and two flags, and the next `rebuild` settles it
 * against the fresh rows. The free functions hold no state of their own.
 */
#include "look/rows_model.hpp"

#include <algorithm>
#include <cstdio>

namespace qlv::Look {
namespace {

void AddColor(std::string& out, const Color& c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.6g,%.6g,%.6g,%.6g", c.r, c.g, c.b, c.a);
  out += buf;
}

void AddField(std::string& out, const std::string& text) {
  // Length first, so that no text can pass for another's field boundary.
  out += std::to_string(text.size());
  out += ':';
  out += text;
}

}  // namespace

bool Selectable(const ListRow* row) {
  return row && !row->info && (row->action || row->adjust || row->browse);
}

const std::string& Identity(const ListRow& row) {
  return row.key ? *row.key : row.text;
}

// With 20 rows in 11 slots, cursor 10 gives min(5, 10) = 5 and cursor 18 gives min(13, 10) = 10,
// so the last row fills the last slot. The max is outermost because fewer rows than slots push the
// second term below 1.
int FirstShown(int cursor, int rows, int slots) {
  return std::max(1, std::min(cursor - slots / 2, rows - slots + 1));
}

const ListRow* RowsCursor::current() const {
  if (cursor_ < 1 || cursor_ > static_cast<int>(rows_.size())) return nullptr;
  return &rows_[static_cast<std::size_t>(cursor_ - 1)];
}

ListRow* RowsCursor::current() {
  return const_cast<ListRow*>(static_cast<const RowsCursor&>(*this).current());
}

int RowsCursor::first_selectable(bool focus_only) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (Selectable(&rows_[i]) && (!focus_only || rows_[i].focus)) return static_cast<int>(i) + 1;
  return 0;
}

void RowsCursor::rebuild(std::vector<ListRow> fresh) {
  if (opening_) {
    // A view shown anew: its opening row, whatever the cursor was on before.
    opening_ = false;
    rows_ = std::move(fresh);
    const int focus = first_selectable(true);
    const int first = first_selectable(false);
    cursor_ = focus ? focus : first ? first : std::max(1, static_cast<int>(rows_.size()));
    return;
  }
  const ListRow* was = current();
  // Copied, since the old row and its identity live in the vector that is replaced next.
  std::optional<std::string> identity;
  if (Selectable(was)) identity = Identity(*was);
  rows_ = std::move(fresh);
  if (identity) {
    // The first match wins, so among rows of equal identity the cursor returns to the topmost.
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (Selectable(&rows_[i]) && Identity(rows_[i]) == *identity) {
        cursor_ = static_cast<int>(i) + 1;
        break;
      }
  }
  // Until the player has moved, a focus row wins even over the row just matched; after that, only
  // when the cursor's row cannot be chosen.
  if (!moved_ || !Selectable(current())) {
    if (const int focus = first_selectable(true)) {
      cursor_ = focus;
      return;
    }
  }
  if (Selectable(current())) return;
  const int n = static_cast<int>(rows_.size());
  // Clamped because the list may have shrunk: from cursor 7 with 5 rows left, the search starts at
  // 5.
  for (int i = std::min(cursor_, n); i >= 1; --i)
    if (Selectable(&rows_[static_cast<std::size_t>(i - 1)])) {
      cursor_ = i;
      return;
    }
  if (const int first = first_selectable(false)) {
    cursor_ = first;
    return;
  }
  cursor_ = std::max(1, n);
}

void RowsCursor::focus(const std::optional<std::string>& key) {
  if (!key) {
    moved_ = false;
    opening_ = true;
    return;
  }
  // Cancels a pending opening, which would otherwise override this key at the next rebuild.
  opening_ = false;
  moved_ = true;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (Selectable(&rows_[i]) && Identity(rows_[i]) == *key) {
      cursor_ = static_cast<int>(i) + 1;
      return;
    }
  // No such row: row 1 when it can be chosen, else where building puts the cursor.
  cursor_ = 1;
}

bool RowsCursor::move(int d) {
  const int n = static_cast<int>(rows_.size());
  // `d` must not be 0, or the loop would never end on a row that cannot be chosen.
  for (int i = cursor_ + d; i >= 1 && i <= n; i += d) {
    if (Selectable(&rows_[static_cast<std::size_t>(i - 1)])) {
      cursor_ = i;
      moved_ = true;
      return true;
    }
  }
  return false;
}

void RowsCursor::tap(int index) {
  cursor_ = index;
  moved_ = true;
}

std::string Signature(const std::vector<ListRow>& rows, int cursor) {
  std::string out = std::to_string(cursor);
  out += '|';
  for (const ListRow& row : rows) {
    AddField(out, row.text);
    AddField(out, row.value);
    AddField(out, row.banner);
    // An absent tag adds nothing yet cannot be confused with a present one: a field starts with a
    // digit, the flags with 's' or '-'.
    if (row.tag) {
      AddField(out, row.tag->text);
      AddColor(out, row.tag->color);
    }
    out += Selectable(&row) ? 's' : '-';
    out += row.adjust ? 'a' : '-';
    out += row.warn ? 'w' : '-';
    out += row.accent ? 'g' : '-';
    out += row.dim ? 'd' : '-';
    out += row.info ? 'i' : '-';
    out += '|';
  }
  return out;
}

std::vector<ListRow> Unfold(std::vector<ListRow> rows, int slots,
                            const std::function<double(const std::string&)>& natural_width,
                            const std::function<double(const ListRow&)>& room) {
  std::vector<ListRow> out;
  out.reserve(rows.size());
  int total = static_cast<int>(rows.size());
  for (ListRow& row : rows) {
    const int extra = static_cast<int>(row.pieces.size()) - 1;
    // `total` includes earlier unfoldings: 9 rows in 11 slots let one row of 3 sentences unfold (9
    // + 2 = 11), after which the others stay whole.
    if (extra > 0 && row.value.empty() && total + extra <= slots &&
        natural_width(row.text) * 0.9 > room(row)) {
      std::vector<std::string> pieces = std::move(row.pieces);
      row.pieces.clear();
      for (std::string& piece : pieces) {
        ListRow copy = row;
        copy.text = std::move(piece);
        out.push_back(std::move(copy));
      }
      total += extra;
      continue;
    }
    out.push_back(std::move(row));
  }
  return out;
}

RoomShare ShareRoom(double label_width, double value_width, double room) {
  RoomShare share{label_width, value_width};
  if (label_width + value_width > room) {
    // Label 600 and value 500 in a room of 800: the value gets max(336, 200) = 336, the label 464.
    // A label of only 100 leaves the value 700.
    share.value = std::max(std::min(value_width, 0.42 * room), room - label_width);
    share.label = room - share.value;
  }
  share.label = std::max(1.0, share.label);
  share.value = std::max(1.0, share.value);
  return share;
}

std::string ShownValue(const ListRow& row, const std::string& value) {
  if (row.adjust && Selectable(&row)) return "\u2039  " + value + "  \u203a";
  return value;
}

std::string ZeroDigits(std::string text) {
  for (char& c : text)
    if (c >= '0' && c <= '9') c = '0';
  return text;
}

}  // namespace qlv::Look
