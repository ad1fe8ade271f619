/*
 * Checks how a list of rows behaves apart from its drawing: which rows can be chosen, where the
 * cursor stands, which part of a long list shows and how texts share the width. The cursor tests
 * give rows to rebuild(), move or request a focus, then rebuild with changed rows and see where
 * the cursor went. Cursor places count from 1 while the vectors count from 0, so rows[3] is place
 * 4. The remaining tests call free functions with plain values and compare the results.
 */
#include "look/rows_model.hpp"

#include <gtest/gtest.h>

#include <map>

namespace qlv::Look {
namespace {

// The action does nothing when run; its presence is what makes the row one that can be chosen.
ListRow Choice(std::string text) {
  ListRow row;
  row.text = std::move(text);
  row.action = [](std::optional<PlayerNumber>) {};
  return row;
}

ListRow Info(std::string text) {
  ListRow row;
  row.text = std::move(text);
  row.info = true;
  return row;
}

// The texts are distinct, "Row 1" to "Row n", because a row without a key is followed by its text
// from one rebuild to the next.
std::vector<ListRow> Choices(int n) {
  std::vector<ListRow> rows;
  for (int i = 1; i <= n; ++i) rows.push_back(Choice("Row " + std::to_string(i)));
  return rows;
}

TEST(RowsModel, WhatCanBeChosen) {
  ListRow adjust;
  adjust.adjust = [](int) {};
  ListRow browse;
  browse.browse = true;
  // The info mark wins over an action: this row has both and still cannot be chosen.
  ListRow info_with_action = Choice("x");
  info_with_action.info = true;
  struct Case {
    // A pointer, so that the table can hold the null that current() gives for an empty list; null
    // counts as not selectable.
    const ListRow* row;
    bool selectable;
  };
  const ListRow plain, choice = Choice("c");
  for (const Case& c : {Case{nullptr, false}, Case{&plain, false}, Case{&choice, true},
                        Case{&adjust, true}, Case{&browse, true}, Case{&info_with_action, false}})
    EXPECT_EQ(Selectable(c.row), c.selectable);
}

// With 11 slots the middle one has five rows above it, so cursor 15 gives 15 - 5 = 10. The result
// is held between 1 and the last full window: cursor 3 would give -2 and becomes 1, and cursor 20
// would give 15 but stops at 20 - 11 + 1 = 10. A list shorter than the slots, even an empty one,
// starts at 1.
TEST(RowsModel, TheWindowKeepsTheCursorInTheMiddleSlot) {
  struct Case {
    int cursor, rows, slots, first;
  };
  for (const Case& c :
       {Case{15, 20, 11, 10}, Case{3, 20, 11, 1}, Case{20, 20, 11, 10}, Case{11, 20, 11, 6},
        Case{2, 3, 11, 1}, Case{1, 0, 11, 1}, Case{7, 8, 4, 5}})
    EXPECT_EQ(FirstShown(c.cursor, c.rows, c.slots), c.first)
        << c.cursor << " of " << c.rows << " in " << c.slots;
}

TEST(RowsModel, OpensOnTheFirstFocusRowElseTheFirstSelectable) {
  RowsCursor cursor;
  std::vector<ListRow> rows = {Info("head"), Choice("a"), Choice("b"), Choice("c")};
  cursor.rebuild(rows);
  EXPECT_EQ(cursor.cursor(), 2);
  rows[3].focus = true;
  // A new cursor, because the first one already stands on a row and would not show how a list
  // opens.
  RowsCursor focused;
  focused.rebuild(rows);
  EXPECT_EQ(focused.cursor(), 4);
}

TEST(RowsModel, TheCursorFollowsItsRowWhenRowsComeAndGo) {
  RowsCursor cursor;
  cursor.rebuild(Choices(5));
  ASSERT_TRUE(cursor.move(1));
  ASSERT_TRUE(cursor.move(1));  // on "Row 3"
  std::vector<ListRow> more = Choices(5);
  // The new row pushes "Row 3" from place 3 to place 4. A cursor that kept its number would now be
  // on "Row 2".
  more.insert(more.begin(), Choice("New"));
  cursor.rebuild(more);
  EXPECT_EQ(cursor.current()->text, "Row 3");
  EXPECT_EQ(cursor.cursor(), 4);
  // A key names the row whatever its text says.
  std::vector<ListRow> keyed = Choices(3);
  keyed[2].key = "third";
  RowsCursor k;
  k.rebuild(keyed);
  k.move(1);
  k.move(1);
  // The text changes and the place shifts in the same rebuild, so the key is all that still ties
  // the cursor to this row.
  keyed[2].text = "renamed";
  keyed.insert(keyed.begin(), Choice("top"));
  k.rebuild(keyed);
  EXPECT_EQ(k.current()->text, "renamed");
}

TEST(RowsModel, AFocusRowTakesTheCursorOnlyUntilThePlayerMoves) {
  RowsCursor cursor;
  cursor.rebuild(Choices(4));
  std::vector<ListRow> with_focus = Choices(4);
  with_focus[2].focus = true;
  cursor.rebuild(with_focus);
  EXPECT_EQ(cursor.cursor(), 3);

  RowsCursor moved;
  moved.rebuild(Choices(4));
  // One move to place 2 is enough to make the cursor the player's own; the focus mark on row 3
  // then no longer pulls it away.
  moved.move(1);
  moved.rebuild(with_focus);
  EXPECT_EQ(moved.cursor(), 2);
}

// The cursor was moved to row 3, which then turns into an info row or disappears. The order of
// choice is a focus row, then the nearest choosable row above, then the first one below. A focus
// row counts here although the player has moved, since the row moved to is lost.
TEST(RowsModel, WhenTheCursorsRowCannotBeChosenAnyMore) {
  struct Case {
    const char* what;
    std::vector<ListRow> after;
    int want;
  };
  // Takes the rows by value and marks index i, counted from 0, so index 2 is the row at cursor
  // place 3.
  auto turned = [](std::vector<ListRow> rows, std::size_t i) {
    rows[i].info = true;
    return rows;
  };
  std::vector<ListRow> focus_below = turned(Choices(5), 2);
  focus_below[4].focus = true;
  std::vector<ListRow> only_below = Choices(5);
  // Rows 1 to 3 become info rows, which leaves nothing above the cursor and makes row 4 the first
  // one below.
  for (std::size_t i = 0; i < 3; ++i) only_below[i].info = true;
  for (const Case& c :
       {Case{"a focus row", focus_below, 5}, Case{"the nearest above", turned(Choices(5), 2), 2},
        Case{"the first below", only_below, 4}, Case{"the list grew shorter", Choices(2), 2}}) {
    RowsCursor cursor;
    cursor.rebuild(Choices(5));
    cursor.move(1);
    cursor.move(1);  // row 3, moved
    cursor.rebuild(c.after);
    EXPECT_EQ(cursor.cursor(), c.want) << c.what;
  }
}

TEST(RowsModel, WithNothingToChooseTheCursorRestsOnTheLastRow) {
  RowsCursor cursor;
  cursor.rebuild({Info("a"), Info("b"), Info("c")});
  EXPECT_EQ(cursor.cursor(), 3);
  EXPECT_FALSE(cursor.move(-1));
  RowsCursor empty;
  empty.rebuild({});
  // Place 1 is reported even with no rows, so a caller must test current() for null and not take
  // the place as proof of a row.
  EXPECT_EQ(empty.cursor(), 1);
  EXPECT_EQ(empty.current(), nullptr);
}

TEST(RowsModel, MovesSkipWhatCannotBeChosenAndStopAtTheEnds) {
  RowsCursor cursor;
  cursor.rebuild({Choice("a"), Info("gap"), Choice("b"), Info("tail")});
  EXPECT_FALSE(cursor.move(-1));
  // A move that finds no row to go to does not count as the player having moved, so a focus row
  // could still take the cursor afterwards.
  EXPECT_FALSE(cursor.moved());
  EXPECT_TRUE(cursor.move(1));
  EXPECT_EQ(cursor.cursor(), 3);
  EXPECT_TRUE(cursor.moved());
  // Only the info row "tail" lies below, so the cursor stays on place 3 and does not step onto it.
  EXPECT_FALSE(cursor.move(1));
  EXPECT_EQ(cursor.cursor(), 3);
}

TEST(RowsModel, FocusRequests) {
  std::vector<ListRow> rows = {Info("head"), Choice("a"), Choice("b"), Choice("c")};
  rows[1].focus = true;
  RowsCursor cursor;
  cursor.rebuild(rows);
  // The rows have no keys, so the request finds "c" by its text. It beats the focus mark on row 2
  // and counts as a move, which keeps later focus marks from taking the cursor.
  cursor.focus("c");
  cursor.rebuild(rows);
  EXPECT_EQ(cursor.cursor(), 4);
  EXPECT_TRUE(cursor.moved());
  // An unknown key: row 1 when it could be chosen; here it cannot, so where building puts it.
  cursor.focus("nothing");
  cursor.rebuild(rows);
  EXPECT_EQ(cursor.cursor(), 2);
  // Without a key the focus rows take the cursor again.
  cursor.move(1);
  // Clears the moved state as well; without that the cursor would stay where the move above put
  // it.
  cursor.focus(std::nullopt);
  cursor.rebuild(rows);
  EXPECT_EQ(cursor.cursor(), 2);
  EXPECT_FALSE(cursor.moved());
}

// A view shown anew (a focus request without a key) opens on its first choosable row marked
// focus, else on its first choosable row: never on a row of the same name or place as the one
// the cursor was on in the view before.
TEST(RowsModel, AViewShownAnewOpensOnItsOpeningRow) {
  struct Case {
    const char* name;
    std::vector<ListRow> before, after;
    int on_before;  // the row the player moved to in the view before (from 1)
    int want;
  };
  auto focused = [](ListRow row) {
    row.focus = true;
    return row;
  };
  // Each case has a tempting wrong answer. In the first, the cursor was on "Pad C" at place 3:
  // following the name leads to an info row and following the place leads to "Forget this device",
  // while the opening row is "Rename" at place 2.
  const Case cases[] = {
      {"the same place holds a row to avoid",
       {Choice("Pad A"), Choice("Pad B"), Choice("Pad C"), Choice("Back")},
       {Info("Pad C"), Choice("Rename"), Choice("Forget this device"), Choice("Back")},
       3,
       2},
      {"a row of the same name",
       {Choice("Network"), Choice("Back")},
       {Info("In use"), Choice("Forget"), Choice("Back")},
       2,
       2},
      {"a focus row",
       {Choice("a"), Choice("b"), Choice("Back")},
       {Choice("x"), focused(Choice("Join")), Choice("Back")},
       3,
       2},
      {"back on the main view",
       {Choice("Forget"), Choice("Back")},
       {Info("head"), Choice("Network"), Choice("Settings"), Choice("Back")},
       2,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RowsCursor cursor;
    cursor.rebuild(c.before);
    // The list opens on place 1, so on_before - 1 moves reach the wanted row; this needs every row
    // up to it to be choosable.
    for (int i = 1; i < c.on_before; ++i) cursor.move(1);
    ASSERT_EQ(cursor.cursor(), c.on_before);
    cursor.rebuild(c.before);
    // The request has to come before the rebuild with the new rows, or that rebuild would look for
    // the old row, such as "Back", and follow it.
    cursor.focus(std::nullopt);
    cursor.rebuild(c.after);
    EXPECT_EQ(cursor.cursor(), c.want);
    EXPECT_FALSE(cursor.moved());
  }
}

// Two lists with equal signatures count as drawn alike. Each case changes one field of the second
// row and tells whether the signature must change with it. A new field of ListRow that alters the
// picture needs a case here with true.
TEST(RowsModel, TheSignatureHoldsWhatIsDrawnOnly) {
  std::vector<ListRow> base = Choices(2);
  const std::string before = Signature(base, 1);
  struct Case {
    const char* what;
    void (*change)(ListRow&);
    bool differs;
  };
  for (const Case& c : {
           Case{"text", [](ListRow& r) { r.text = "x"; }, true},
           Case{"value", [](ListRow& r) { r.value = "5"; }, true},
           Case{"banner", [](ListRow& r) { r.banner = "/b.png"; }, true},
           Case{"tag",
                [](ListRow& r) {
                  r.tag = RowTag{"LAN", {1, 0, 0, 1}};
                },
                true},
           Case{"selectable", [](ListRow& r) { r.info = true; }, true},
           Case{"adjustable", [](ListRow& r) { r.adjust = [](int) {}; }, true},
           Case{"warn", [](ListRow& r) { r.warn = true; }, true},
           Case{"accent", [](ListRow& r) { r.accent = true; }, true},
           Case{"dim", [](ListRow& r) { r.dim = true; }, true},
           Case{"bright", [](ListRow& r) { r.bright = true; }, false},
           Case{"value colour",
                [](ListRow& r) {
                  r.value_color = Color{1, 0, 0, 1};
                },
                false},
           Case{"short", [](ListRow& r) { r.short_value = "s"; }, false},
           Case{"group", [](ListRow& r) { r.group = "g"; }, false},
           Case{"focus", [](ListRow& r) { r.focus = true; }, false},
           Case{"own data", [](ListRow& r) { r.data = Value(7); }, false},
       }) {
    // A fresh copy for each case, so that one change cannot hide or cause the difference seen in
    // the next.
    std::vector<ListRow> changed = base;
    c.change(changed[1]);
    EXPECT_EQ(Signature(changed, 1) != before, c.differs) << c.what;
  }
  EXPECT_NE(Signature(base, 2), before);
  // Texts cannot run into one another.
  std::vector<ListRow> a = {Choice("ab"), Choice("c")}, b = {Choice("a"), Choice("bc")};
  // Both lists join to "abc", so a signature that merely strung the texts together would be the
  // same for the two.
  EXPECT_NE(Signature(a, 1), Signature(b, 1));
}

// A row is split into its pieces when its text would be squeezed too far, there are at least two
// pieces, it has no value and the slots can hold the added rows. Two rows in 3 slots become three;
// in 2 slots they stay two.
TEST(RowsModel, UnfoldingATextToldInSentences) {
  // The text has to stay exactly "One. Two.", since the width function below knows the whole text
  // by it and gives 40 for anything else.
  auto told = [](std::vector<std::string> pieces) {
    ListRow row = Info("One. Two.");
    row.pieces = std::move(pieces);
    return row;
  };
  // Widths: the whole text 100 on a row with room 80 (squeezed to 0.8 of it).
  auto width = [](const std::string& t) { return t == "One. Two." ? 100.0 : 40.0; };
  auto room = [](const ListRow&) { return 80.0; };
  struct Case {
    const char* what;
    std::vector<ListRow> rows;
    int slots;
    std::size_t want_rows;
  };
  ListRow with_value = told({"One.", "Two."});
  with_value.value = "v";
  for (const Case& c : {
           Case{"room for one more row", {told({"One.", "Two."}), Choice("x")}, 3, 3},
           Case{"no room to spare", {told({"One.", "Two."}), Choice("x")}, 2, 2},
           Case{"one piece only", {told({"One. Two."})}, 5, 1},
           Case{"a row with a value", {with_value}, 5, 1},
       })
    EXPECT_EQ(Unfold(c.rows, c.slots, width, room).size(), c.want_rows) << c.what;
  const std::vector<ListRow> out = Unfold({told({"One.", "Two."})}, 4, width, room);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].text, "One.");
  EXPECT_EQ(out[1].text, "Two.");
  EXPECT_TRUE(out[1].info);
  // The new rows carry no pieces of their own, so they have nothing left to unfold.
  EXPECT_TRUE(out[1].pieces.empty());
  // A text squeezed no more than to nine tenths stays whole.
  auto fits = [](const std::string&) { return 88.0; };
  // Room 80 for a width of 88 is a squeeze to about 0.91, just above the limit of 0.9, so the
  // single row remains.
  EXPECT_EQ(Unfold({told({"One.", "Two."})}, 4, fits, room).size(), 1u);
}

// Widths that fit are left alone. When they do not, a short value keeps its width and the label
// gives way: 90 and 30 in 100 become 70 and 30. When both are long the room is split 58 to 42, and
// a short label leaves the rest to the value: 20 and 80. Neither falls below 1, even where the two
// together then exceed the room.
TEST(RowsModel, LabelAndValueShareTheRoom) {
  struct Case {
    double label, value, room, want_label, want_value;
  };
  for (const Case& c :
       {Case{50, 30, 100, 50, 30}, Case{90, 30, 100, 70, 30}, Case{90, 80, 100, 58, 42},
        Case{20, 150, 100, 20, 80}, Case{200, 200, 1, 1, 1}}) {
    const RoomShare s = ShareRoom(c.label, c.value, c.room);
    EXPECT_DOUBLE_EQ(s.label, c.want_label);
    EXPECT_DOUBLE_EQ(s.value, c.want_value);
  }
}

TEST(RowsModel, ValuesAsShown) {
  ListRow row = Choice("Volume");
  EXPECT_EQ(ShownValue(row, "5"), "5");
  row.adjust = [](int) {};
  EXPECT_EQ(ShownValue(row, "5"), "\u2039  5  \u203a");
  // The info mark takes the arrows away again although adjust is still set, as such a row cannot
  // be chosen.
  row.info = true;
  EXPECT_EQ(ShownValue(row, "5"), "5");
  // Digits become zeros and other characters stay, so a running clock gives the same text at each
  // tick as long as its number of digits stays the same.
  EXPECT_EQ(ZeroDigits("12:59 left"), "00:00 left");
}

}  // namespace
}  // namespace qlv::Look
