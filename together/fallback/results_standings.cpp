/*
 * Lays out and draws a block of player standings at the foot of the screen. PlainResults makes
 * every part once in Build, a fixed pool of kMaxEntries entries included, and Redraw then fills,
 * moves and hides those parts whenever the screen comes on or the session reports new results or
 * scores. The geometry comes from two pure functions: ResultsBlockFor turns the entry count and
 * screen size into a shape, and EntryPlaceFor turns that shape and an index into a position. The
 * widget holds the context by reference, so the context has to outlive it.
 */
#include "together/fallback/results_standings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/screen_names.hpp"
#include "look/widget.hpp"
#include "platform/display.hpp"
#include "platform/multiplayer.hpp"
#include "platform/theme.hpp"
#include "scene/all.hpp"
#include "together/context.hpp"
#include "together/helpers.hpp"

namespace qlv::together {
namespace {

constexpr double kColumnWidth = 250, kBottomGap = 24, kZoom = 0.7;

// A language without the string shows the key itself, so the heading is never blank for want of a
// translation.
std::string Heading(const ThemeResources& theme, bool final) {
  const char* key = final ? "SessionResults" : "WaitingForResults";
  return theme.has_string(kScreenMultiplayer, key) ? theme.get_string(kScreenMultiplayer, key)
                                                   : std::string(key);
}

class PlainResults final : public Look::Widget {
 public:
  PlainResults(System& sys, const TogetherContext& cx) : Widget(sys), cx_(cx) {}

 protected:
  void Build() override {
    const double w = cx_.display.width();
    // The block's origin is the screen's centre line, which is what lets EntryPlace::cx be used
    // unchanged as an entry's x.
    block_ = add(scene::Frame::make().name("Standings").x(w / 2));
    backdrop_ = add(block_, scene::Quad::make()
                                .name("Backdrop")
                                .diffuse(Color{0, 0, 0, 1})
                                .diffusealpha(0.7)
                                .valign(0));
    heading_ = add(block_, scene::Text::make("Common Bold").name("Heading").zoom(0.6));
    for (std::size_t i = 0; i < kMaxEntries; ++i) {
      Entry& e = entries_[i];
      e.frame = add(block_, scene::Frame::make().name("Entry" + std::to_string(i + 1)));
      e.rank = add(e.frame, scene::Text::make("Common Normal").name("Rank").halign(0).zoom(kZoom));
      e.name = add(e.frame, scene::Text::make("Common Normal").name("Name").halign(0).zoom(kZoom));
      e.score =
          add(e.frame, scene::Text::make("Common Normal").name("Score").halign(1).zoom(kZoom));
    }
    scene::Frame& root = this->root();
    for (const char* message : {"On", kMultiplayerResults, kMultiplayerScoreboardChanged})
      on(root, message, [this] { Redraw(); });
  }

 private:
  struct Entry {
    Part<scene::Frame> frame;
    Part<scene::Text> rank, name, score;
  };

  // Final results take precedence: the live scoreboard is read only while GetResults is empty.
  // With no session the board stays empty, and the backdrop, the heading and all entries are
  // hidden.
  void Redraw() {
    std::vector<MultiplayerStanding> board;
    bool final = false;
    if (Multiplayer* session = cx_.multiplayer) {
      board = session->GetResults();
      final = !board.empty();
      if (!final) board = session->GetScoreboard();
    }
    const std::size_t n = std::min(board.size(), kMaxEntries);
    const ResultsBlock b = ResultsBlockFor(n, cx_.display.width(), cx_.display.height());
    const double width = b.columns * b.column_width + 20;
    // The backdrop starts 30 above the first row to hold the heading and ends 6 below the last
    // one: three rows give 60 + 36 = 96.
    backdrop_->y(b.first_top - 30).size(width, b.rows * kEntryHeight + 36).visible(n > 0);
    heading_->settext(Heading(cx_.theme, final)).y(b.first_top - 16).visible(!board.empty());
    const Color warning = WarningColor(cx_.functions), accent = AccentColor(cx_.functions),
                leader = LeaderColor(cx_.functions), white{1, 1, 1, 1};
    for (std::size_t i = 0; i < kMaxEntries; ++i) {
      Entry& e = entries_[i];
      e.frame->visible(i < n);
      if (i >= n) continue;
      const MultiplayerStanding& s = board[i];
      const EntryPlace at = EntryPlaceFor(b, i);
      e.frame->xy(at.cx, at.y);
      // Failure outranks being this device's player, so a failed player here is drawn in the
      // warning colour, not the accent. The leader colour below touches the rank number alone.
      const Color tint = s.Failed ? warning : s.IsMe ? accent : white;
      const double left = -b.column_width / 2;
      e.rank->settext(std::to_string(s.Rank)).x(left + 8).diffuse(s.Rank == 1 ? leader : tint);
      const auto [name, suffix] = PlayerName(cx_.functions, s);
      e.name->settext(name + suffix)
          .maxwidth(std::max(0.0, b.column_width - 110) / kZoom)
          .x(left + 30)
          .diffuse(tint);
      char score[32];
      std::snprintf(score, sizeof score, "%.2f%%", s.Score);
      e.score->settext(score).x(-left - 8).diffuse(tint);
    }
  }

  const TogetherContext& cx_;
  Part<scene::Frame> block_;
  Part<scene::Quad> backdrop_;
  Part<scene::Text> heading_;
  std::array<Entry, kMaxEntries> entries_{};
};

}  // namespace

// Five entries make (5 + 3) / 4 = 2 columns and (5 + 1) / 2 = 3 rows; on a screen 480 high the
// first row's top is then 480 - 24 - 60 = 396. Zero entries still give one column, which keeps
// both divisions valid, with no rows.
ResultsBlock ResultsBlockFor(std::size_t n, double screen_w, double bottom) {
  ResultsBlock b;
  const int count = static_cast<int>(std::min(n, kMaxEntries));
  b.columns = std::clamp((count + 3) / 4, 1, 4);
  b.rows = (count + b.columns - 1) / b.columns;
  b.column_width = std::min(kColumnWidth, (screen_w - 40) / b.columns);
  b.first_top = bottom - kBottomGap - b.rows * kEntryHeight;
  return b;
}

EntryPlace EntryPlaceFor(const ResultsBlock& b, std::size_t i) {
  EntryPlace p;
  // An empty block has 0 rows, so the divisor is held at 1 or more.
  const int rows = std::max(b.rows, 1);
  p.column = static_cast<int>(i) / rows;
  p.row = static_cast<int>(i) % rows;
  // Columns are centred about 0: two columns of 250 stand at -125 and 125, three at -250, 0 and
  // 250.
  p.cx = (p.column - (b.columns - 1) / 2.0) * b.column_width;
  p.y = b.first_top + 10 + p.row * kEntryHeight;
  return p;
}

std::unique_ptr<scene::Frame> PlainResultsStandings(const TogetherContext& cx) {
  return Look::Widget::Mount<PlainResults>(cx.system, "Multiplayer", cx).first;
}

}  // namespace qlv::together
