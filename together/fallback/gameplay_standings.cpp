/*
 * Draws two separate things over gameplay: a standings table and one centred line of text. Build
 * makes both hidden and subscribes to the messages; "On" then reads the scoreboard area and starts
 * a timer. Redraw, run by the two messages, handles the table alone, while Tick, run by the timer,
 * handles the line until Stop ends it.
 */
#include "together/fallback/gameplay_standings.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "look/widget.hpp"
#include "platform/display.hpp"
#include "platform/multiplayer.hpp"
#include "scene/all.hpp"
#include "together/context.hpp"
#include "together/helpers.hpp"
#include "together/stage_facts.hpp"
#include "together/standings_board.hpp"

namespace qlv::together {
namespace {

// The table may show once the time until the song is down to this many seconds: hidden at 0.6,
// allowed at 0.5.
constexpr double kStandingsFrom = 0.5;

class PlainStandings final : public Look::Widget {
 public:
  PlainStandings(System& sys, const TogetherContext& cx)
      : Widget(sys),
        cx_(cx),
        board_(StandingsBoard::Form::Plain, AccentColor(cx.functions), cx.functions) {}

 protected:
  void Build() override {
    table_ = add(scene::Frame::make().name("Standings"));
    table_->visible(false);
    backdrop_ = add(table_, scene::Quad::make()
                                .name("Backdrop")
                                .diffuse(Color{0, 0, 0, 1})
                                .diffusealpha(0.65)
                                .valign(0));
    board_.Build(*table_);
    const double w = cx_.display.width(), h = cx_.display.height();
    line_ = add(
        scene::Text::make("Common Bold").name("Waiting").xy(w / 2, h / 2 - 80).maxwidth(w - 40));
    line_->visible(false);

    scene::Frame& root = this->root();
    for (const char* message : {kMultiplayerScoreboardChanged, kMultiplayerStageStarted})
      on(root, message, [this] { Redraw(); });
    on(root, "On", [this] {
      // Redraw gives up while area_ is empty, so a message that comes before this point draws
      // nothing.
      area_ = cx_.functions.call(fn::Together::ScoreboardArea);
      // The timer is stored before the first Tick, because that Tick may already end in Stop,
      // which cancels it.
      tick_ = root_part()->timers().every(kWaitingTick, [this] { Tick(); });
      Tick();
    });
    entries_.reserve(kMaxRows + 1);
  }

 private:
  void Redraw() {
    Multiplayer* session = cx_.multiplayer;
    if (!session || !area_) return;
    // The entries and the stage are read into members, so their storage can serve again at the
    // next redraw.
    ReadScoreboard(*session, entries_);
    session->ReadStage(stage_);
    // Entries past kMaxRows are left out, and with fewer than two there is nothing to compare, so
    // the table hides.
    const std::size_t count = std::min(entries_.size(), kMaxRows);
    const bool show = count >= 2 && session->IsInStage() && stage_.Phase == "started" &&
                      session->GetSecondsUntilSong() <= kStandingsFrom;
    if (!show) {
      table_->visible(false);
      return;
    }
    const double width = std::min(area_->width - 12, kPlainMaxWidth);
    const StandingsLayout layout =
        PlainLayout(board_.font(), width, area_->bottom - area_->top - kBelowRows, count);
    const Color warning = WarningColor(cx_.functions), leader = LeaderColor(cx_.functions);
    const Color white{1, 1, 1, 1};
    // A failed player's row takes the warning colour. Rank 1 keeps the leader colour in the first
    // field even when failed, so such a row shows both. The third field is the same tint at 0.7 of
    // its opacity.
    board_.Draw(entries_, count, layout, 0.5 * layout.row_height,
                [&](const MultiplayerStanding& e) {
                  const Color tint = e.Failed ? warning : white;
                  Color ex = tint;
                  ex.a *= 0.7;
                  return RowColors{e.Rank == 1 ? leader : tint, tint, ex, tint};
                });
    table_->xy(area_->x, area_->top);
    backdrop_->y(-4).size(width, static_cast<double>(count) * layout.row_height + kBelowRows);
    table_->visible(true);
  }

  // "selected" shows the waiting text and "started" the countdown. Another phase, the countdown's
  // end, a missing session or leaving the stage ends the line for good.
  void Tick() {
    Multiplayer* session = cx_.multiplayer;
    if (!session || !session->IsInStage()) return Stop();
    const MultiplayerStage stage = session->GetStage();
    if (stage.Phase == "selected") {
      line_->settext(WaitingText(cx_.theme, WaitingFactsOf(*session, false)));
      line_->zoom(1.1).visible(true);
      return;
    }
    if (stage.Phase == "started") {
      const double seconds = session->GetSecondsUntilSong();
      if (seconds <= kCountdownEnd) return Stop();
      line_->settext(std::to_string(CountdownNumber(seconds)));
      line_->zoom(3).visible(true);
      return;
    }
    Stop();
  }

  // Only "On" starts the timer again, so after this a later phase change does not bring the line
  // back.
  void Stop() {
    line_->visible(false);
    tick_.cancel();
  }

  const TogetherContext& cx_;
  StandingsBoard board_;
  std::optional<ScoreboardArea> area_;
  Part<scene::Frame> table_;
  Part<scene::Quad> backdrop_;
  Part<scene::Text> line_;
  std::vector<MultiplayerStanding> entries_;
  MultiplayerStage stage_;
  scene::Timer tick_;
};

}  // namespace

std::unique_ptr<scene::Frame> PlainGameplayStandings(const TogetherContext& cx) {
  return Look::Widget::Mount<PlainStandings>(cx.system, "Multiplayer", cx).first;
}

}  // namespace qlv::together
