// How a player's modifiers (a Battle's attacks) change where the note field draws its notes and
// receptors, and which it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "host/play/note_field_view.hpp"

namespace qlv::host {
namespace {

using Looks = NoteFieldView::Looks;

// Distances are measured from the receptors at 0 out to kReach; a negative one is a note already
// past them.
constexpr double kLane = 64, kReach = 600;

// A column's place with nothing changing it: four columns a lane apart around the middle.
double Plain(int column) {
  // Columns 0 to 3 stand at -96, -32, 32 and 96.
  return (column - 1.5) * kLane;
}

// Each case sets at most one modifier on fresh options and hands the resulting Looks to its check.
// column_x() takes the column, the number of columns, the lane's width, the note's distance and
// the time.
TEST(NoteFieldLooks, EachModifierMovesHidesOrCrowdsTheNotesItsOwnWay) {
  struct Case {
    const char* name;
    const char* mod;  // the modifier at full amount; "" for none
    std::function<void(const Looks&)> check;
  };
  const Case cases[] = {
      {"no modifier changes nothing", "",
       [](const Looks& l) {
         EXPECT_FALSE(l.any());
         for (double d : {-30.0, 0.0, 250.0, kReach}) {
           EXPECT_EQ(l.distance(d, kReach), d);
           EXPECT_TRUE(l.shows(d, kReach));
         }
         for (int c = 0; c < 4; ++c) {
           EXPECT_EQ(l.column_x(c, 4, kLane, 300, 7.5), Plain(c));
           EXPECT_EQ(l.column_y(c, kLane, 7.5), 0);
         }
       }},
      {"flip mirrors the columns, receptors and notes alike", "Flip",
       [](const Looks& l) {
         for (int c = 0; c < 4; ++c)
           for (double d : {0.0, 300.0}) EXPECT_EQ(l.column_x(c, 4, kLane, d, 2), Plain(3 - c));
       }},
      {"tornado leaves the receptors and swings the notes across", "Tornado",
       [](const Looks& l) {
         EXPECT_EQ(l.column_x(0, 4, kLane, 0, 2), Plain(0));
         // A column 96 from the middle has crossed over by a distance of 96 x pi, about 302:
         // column 0 goes from -96 to 96. The swing is worked out in floating point, hence the
         // tolerance.
         EXPECT_NEAR(l.column_x(0, 4, kLane, kLane * 1.5 * std::numbers::pi, 2), Plain(3), 1e-9);
       }},
      {"drunk sways the columns with the time, half a lane at most", "Drunk",
       [](const Looks& l) {
         const double now = l.column_x(1, 4, kLane, 0, 0);
         const double later = l.column_x(1, 4, kLane, 0, 1.5);
         EXPECT_NE(now, later);
         for (double x : {now, later}) EXPECT_LE(std::abs(x - Plain(1)), kLane / 2 + 1e-9);
         // The columns sway one behind the other.
         EXPECT_NE(l.column_x(0, 4, kLane, 0, 0) - Plain(0), now - Plain(1));
       }},
      {"tipsy bobs each column up and down on its own", "Tipsy",
       [](const Looks& l) {
         EXPECT_NE(l.column_y(0, kLane, 1), l.column_y(1, kLane, 1));
         EXPECT_NE(l.column_y(0, kLane, 1), 0);
         for (int c = 0; c < 4; ++c) EXPECT_LE(std::abs(l.column_y(c, kLane, 1)), kLane * 0.4);
       }},
      {"boost crowds the far notes, which speed up as they come", "Boost",
       [](const Looks& l) {
         EXPECT_EQ(l.distance(0, kReach), 0);
         EXPECT_EQ(l.distance(kReach, kReach), kReach / 2);
         double last = 0, last_step = kReach;
         // Every further 50 must still move the drawn place outward, or notes would change order,
         // but by less than the 50 before, which is the crowding.
         for (double d = 50; d <= kReach; d += 50) {
           const double drawn = l.distance(d, kReach);
           EXPECT_GT(drawn, last);
           EXPECT_LT(drawn - last, last_step);  // farther on, the same way is drawn shorter
           last_step = drawn - last;
           last = drawn;
         }
         EXPECT_EQ(l.distance(-20, kReach), -20);  // a passed note is not pulled back
       }},
      {"wave bobs the notes along their way, 20 at most", "Wave",
       [](const Looks& l) {
         bool moved = false;
         for (double d = 0; d <= kReach; d += 25) {
           const double drawn = l.distance(d, kReach);
           EXPECT_LE(std::abs(drawn - d), 20 + 1e-9);
           // Distances left untouched would also keep within the bound of 20, so at least one must
           // differ.
           moved = moved || drawn != d;
         }
         EXPECT_TRUE(moved);
       }},
      {"sudden shows the notes only from part of the way", "Sudden",
       [](const Looks& l) {
         EXPECT_TRUE(l.shows(0, kReach));
         // Shown at 180 of 600 and not at 300, so the edge lies somewhere between; its exact place
         // is left open.
         EXPECT_TRUE(l.shows(kReach * 0.3, kReach));
         EXPECT_FALSE(l.shows(kReach * 0.5, kReach));
       }},
      {"hidden takes the notes away before they arrive", "Hidden",
       [](const Looks& l) {
         // The reverse of Sudden: shown at 300, gone at 120, and back at 0.
         EXPECT_TRUE(l.shows(kReach * 0.5, kReach));
         EXPECT_FALSE(l.shows(kReach * 0.2, kReach));
         EXPECT_TRUE(l.shows(0, kReach));  // at the receptors it is judged
       }},
      {"dark moves nothing", "Dark",
       [](const Looks& l) {
         // Dark leaves places and notes alone, yet any() must be true, so options with only Dark
         // are not taken for plain ones.
         EXPECT_TRUE(l.any());
         EXPECT_EQ(l.column_x(2, 4, kLane, 100, 3), Plain(2));
         EXPECT_EQ(l.distance(100, kReach), 100);
         EXPECT_TRUE(l.shows(100, kReach));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerOptions o;
    // The first case sets nothing and so checks the default options.
    if (*c.mod) o.set(c.mod, 1);
    c.check(Looks::Of(o));
  }
}

}  // namespace
}  // namespace qlv::host
