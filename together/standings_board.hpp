#pragma once
// The sixteen rows both forms of gameplay's session standings draw on, made once with the
// screen: a drawing assigns each shown player a row (the row map), slides rows that were showing
// to their new places over 0.25 s, lets a newcomer's row appear in place, hides the rest, and
// fills each row's rank, fitted name, EX and score in the form's colours. Nothing is made while
// drawing, and a steady board allocates nothing.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/overridable.hpp"
#include "look/widget.hpp"
#include "platform/color.hpp"
#include "platform/multiplayer.hpp"
#include "together/standings_layout.hpp"
#include "together/standings_rows.hpp"

namespace qlv {
struct MultiplayerStanding;
}

namespace qlv::scene {
class Quad;
class Text;
}  // namespace qlv::scene

namespace qlv::together {

// The colours a row is drawn in.
struct RowColors {
  Color rank, name, ex, score;
};

class StandingsBoard {
 public:
  enum class Form { Theme, Plain };
  // `functions` names each standing (MultiplayerPlayerName in force).
  StandingsBoard(Form form, Color wash, const FunctionRegistry& functions)
      : form_(form), wash_(wash), functions_(functions) {}

  // Makes the rows (hidden) and the measuring text in `into`.
  void Build(scene::Frame& into);
  // The row font's measures at zoom 1.
  const RowFont& font() const { return font_; }
  // Draws the first `count` entries: entry i's row centre at first_centre + i × row height.
  // `colors(entry)` gives a row's colours; the own row's wash shows on IsMe.
  template <class ColorsOf>
  void Draw(const std::vector<MultiplayerStanding>& entries, std::size_t count,
            const StandingsLayout& layout, double first_centre, const ColorsOf& colors) {
    Assign(entries, count);
    for (std::size_t i = 0; i < count; ++i)
      Fill(entries[i], rows_[static_cast<std::size_t>(assigned_[i] - 1)], layout,
           first_centre + static_cast<double>(i) * layout.row_height, colors(entries[i]));
    HideUnassigned();
  }
  // The row objects by number (1 to 16), for tests.
  const scene::Frame& row(int number) const {
    return *rows_[static_cast<std::size_t>(number - 1)].frame;
  }
  const RowMap& row_map() const { return map_; }

 private:
  struct Row {
    Look::Part<scene::Frame> frame;
    Look::Part<scene::Quad> wash, marker;
    Look::Part<scene::Text> rank, name, ex, score;
  };
  void Assign(const std::vector<MultiplayerStanding>& entries, std::size_t count);
  void Fill(const MultiplayerStanding& e, Row& row, const StandingsLayout& layout, double y,
            const RowColors& colors);
  void HideUnassigned();

  Form form_;
  Color wash_;
  const FunctionRegistry& functions_;
  RowFont font_;
  std::array<Row, kMaxRows> rows_{};
  RowMap map_;
  FittedNames names_;
  std::vector<std::string> keys_;
  std::vector<std::string_view> key_views_;
  std::vector<int> assigned_;
  std::array<bool, kMaxRows> used_{};
};

}  // namespace qlv::together
