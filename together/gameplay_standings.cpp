/*
 * Runs two displays in one widget: a standings box that changes on session messages, and a waiting
 * or countdown panel that a timer drives. Build measures the room once and makes both hidden;
 * Redraw and Tick then each decide from the session's present state whether their own part shows.
 * Whenever the box is drawn its bottom edge is reported through Hud::StandingsPlaced, so other
 * things on the screen can be placed by it. The timer stops itself once a started stage's
 * countdown is over, while Redraw goes on answering messages.
 */
#include "together/gameplay_standings.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/screen_names.hpp"
#include "gameplay/hud.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/widget.hpp"
#include "platform/multiplayer.hpp"
#include "platform/theme.hpp"
#include "scene/all.hpp"
#include "songselect/overlay_shared.hpp"
#include "together/context.hpp"
#include "together/helpers.hpp"
#include "together/stage_facts.hpp"
#include "together/standings_board.hpp"

namespace qlv::together {
namespace {

// A box narrower than this is not shown at all; Redraw tests the width against it.
constexpr double kLeastBox = 90;

class ThemeStandings final : public Look::Widget {
 public:
  ThemeStandings(System& sys, const TogetherContext& cx)
      : Widget(sys),
        cx_(cx),
        board_(StandingsBoard::Form::Theme, Look::Colors.Cyan, cx.functions) {}

 protected:
  void Build() override {
    // The room is asked once, as the graphic is made; asking forgets the bottom stored for the
    // song before.
    Hud::State(cx_.system).standings_bottom.reset();
    room_ = Hud::Standings(Hud::ViewOf(cx_.system));
    // A room whose edges cross counts as 0 wide, which keeps the box hidden through kLeastBox
    // instead of giving it a negative size.
    const double room_w = std::max(0.0, room_.x1 - room_.x0);
    width_ = std::min(room_w, kThemeBoxWidth);
    // The height left for rows once the heading and the space under the rows are taken out.
    // ThemeLayout gets it with the row count on every redraw.
    rows_room_ = room_.bottom - room_.top - kThemeHeading - kBelowRows;

    box_ = add(scene::Frame::make().name("Standings").xy((room_.x0 + room_.x1) / 2, room_.top));
    box_->visible(false);
    backdrop_ = add(box_, scene::Quad::make()
                              .name("Backdrop")
                              .diffuse(Look::Colors.Night)
                              .diffusealpha(0.8)
                              .valign(0)
                              .size(width_, 0));
    add(box_,
        scene::Quad::make().name("TopLine").valign(0).size(width_, 2).diffuse(Look::Colors.Cyan));
    add(box_, scene::Text::make(Look::Fonts.Wide16)
                  .name("Heading")
                  .settext(Look::Capitals(StringOr("Standings")))
                  .align(0, 0.5)
                  .xy(-width_ / 2 + 10, 12)
                  .zoom(0.4)
                  .diffuse(Look::Colors.Dim));
    board_.Build(*box_);

    panel_ = add(scene::Frame::make().name("Waiting").xy((room_.x0 + room_.x1) / 2,
                                                         (room_.top + room_.bottom) / 2));
    panel_->visible(false);
    panel_backdrop_ =
        add(panel_,
            scene::Quad::make().name("Backdrop").diffuse(Look::Colors.Night).diffusealpha(0.82));
    text_ = add(panel_, scene::Text::make("Common Normal")
                            .name("Text")
                            .zoom(0.7)
                            .vertspacing(2)
                            .maxwidth(std::max(120.0, room_w - 20) / 0.7)
                            .diffuse(Look::Colors.Text));
    count_ = add(
        panel_,
        scene::Text::make(Look::Fonts.Count).name("Count").zoom(1.6).diffuse(Look::Colors.Cyan));

    // In a money match's room the match's box docks under the standings from the start: their
    // bottom for two rows is reported before they first show.
    if (InMoneyRoom()) {
      // This is the same sum Redraw makes for its height, with the count fixed at 2, so the
      // reported edge does not move when a two-player box first appears. Change the two together.
      const StandingsLayout two = ThemeLayout(board_.font(), width_, rows_room_, 2);
      Hud::StandingsPlaced(cx_.system, room_.top + kThemeHeading + 2 * two.row_height + kBelowRows);
    }

    scene::Frame& root = this->root();
    for (const char* message :
         {kMultiplayerScoreboardChanged, kMultiplayerStageStarted, kMultiplayerStateChanged})
      on(root, message, [this] { Redraw(); });
    // The timer is stored before the first direct Tick, so if the song is already under way that
    // Tick can cancel it at once. The direct call also spares the panel a wait of one interval.
    on(root, "On", [this] {
      tick_ = root_part()->timers().every(kWaitingTick, [this] { Tick(); });
      Tick();
    });
    entries_.reserve(kMaxRows + 1);
  }

 private:
  std::string StringOr(const char* key) const {
    return cx_.theme.has_string(kScreenMultiplayer, key)
               ? cx_.theme.get_string(kScreenMultiplayer, key)
               : std::string(key);
  }
  // The function is looked up before it is called, so a registry without it simply means no money
  // match.
  bool InMoneyRoom() const {
    const FunctionRegistry& f = cx_.functions;
    return f.find(fn::MoneyMatch::InRoom) && f.call(fn::MoneyMatch::InRoom);
  }

  void Redraw() {
    Multiplayer* session = cx_.multiplayer;
    if (!session) return;
    ReadScoreboard(*session, entries_);
    session->ReadStage(stage_);
    const std::size_t count = std::min(entries_.size(), kMaxRows);
    // A single entry is no contest and shows nothing. The last test keeps the box away until the
    // song's start is reached; passing that moment redraws nothing by itself, so the box appears
    // with the next message after it.
    const bool show = count >= 2 && width_ >= kLeastBox && session->IsInStage() &&
                      stage_.Phase == "started" && session->GetSecondsUntilSong() <= 0;
    if (!show) {
      // Hiding reports no new bottom edge; the one last reported stands.
      box_->visible(false);
      return;
    }
    const StandingsLayout layout = ThemeLayout(board_.font(), width_, rows_room_, count);
    // The offset is the middle of the first row, measured from the box's top: the heading's height
    // plus half a row.
    board_.Draw(entries_, count, layout, kThemeHeading + 0.5 * layout.row_height,
                [](const MultiplayerStanding& e) {
                  const bool first = e.Rank == 1;
                  const Color name = e.Failed ? Look::Colors.Pink : Look::Colors.Text;
                  // Gold for first place wins over the failed colour in the first and last slots,
                  // but the name keeps its own: a failed leader gets gold, pink, dim, gold, and a
                  // failed third place dim, pink, dim, pink.
                  return RowColors{first ? Look::Colors.Gold : Look::Colors.Dim, name,
                                   Look::Colors.Dim, first ? Look::Colors.Gold : name};
                });
    const double height =
        kThemeHeading + static_cast<double>(count) * layout.row_height + kBelowRows;
    backdrop_->size(width_, height);
    box_->visible(true);
    // The height is relative to the box, so the room's top is added to give the edge in the room's
    // own coordinates.
    Hud::StandingsPlaced(cx_.system, room_.top + height);
  }

  // Chooses between three states: the waiting text while the stage is selected, the number while a
  // started stage is still counting down, and otherwise nothing. Each branch sets the visibility
  // of text, backdrop and number again, since the one before may have left them differently.
  void Tick() {
    Multiplayer* session = cx_.multiplayer;
    const bool in_stage = session && session->IsInStage();
    const std::string phase = in_stage ? session->GetStage().Phase : std::string();
    if (in_stage && phase == "selected") {
      text_->settext(WaitingText(cx_.theme, WaitingFactsOf(*session, InMoneyRoom())));
      text_->visible(true);
      count_->visible(false);
      // The backdrop is sized from the measured text, so this has to follow settext; it leaves 15
      // at each side and 9 above and below.
      panel_backdrop_->visible(true).size(text_->zoomed_width() + 30, text_->zoomed_height() + 18);
      panel_->visible(true);
      return;
    }
    // Any phase but a started one yields 0 here, without asking the session for the time.
    const double seconds = in_stage && phase == "started" ? session->GetSecondsUntilSong() : 0;
    if (in_stage && phase == "started" && seconds > kCountdownEnd) {
      text_->visible(false);
      panel_backdrop_->visible(false);
      count_->settext(std::to_string(CountdownNumber(seconds))).visible(true);
      panel_->visible(true);
      return;
    }
    panel_->visible(false);
    // Outside a stage, or in another phase, the timer keeps running, because a stage may yet
    // start. Once cancelled it is not started again until the next On.
    if (in_stage && phase == "started") tick_.cancel();
  }

  const TogetherContext& cx_;
  StandingsBoard board_;
  Hud::StandingsRoom room_;
  double width_ = 0, rows_room_ = 0;
  Part<scene::Frame> box_, panel_;
  Part<scene::Quad> backdrop_, panel_backdrop_;
  Part<scene::Text> text_, count_;
  std::vector<MultiplayerStanding> entries_;
  // Redraw passes this and entries_ to the session's readers to be filled, so neither holds
  // anything to rely on between redraws.
  MultiplayerStage stage_;
  scene::Timer tick_;
};

}  // namespace

std::unique_ptr<scene::Frame> GameplayStandings(const TogetherContext& cx) {
  return Look::Widget::Mount<ThemeStandings>(cx.system, "Multiplayer", cx).first;
}

}  // namespace qlv::together
