#pragma once
// The money match's layer over a gameplay song ("ScreenGameplay overlay/MoneyMatch"), the last
// piece of the overlay: during a live match it shows the match's standing where the notes leave
// room (the small standing between two players' note fields, or with one player online the box
// docked under the room's standings) and turns Back into a question over the asking player's
// notes: keep playing (first) or forfeit the match. Meanwhile the song goes on without that
// player's steps: their buttons reach the question, not the engine, until it closes. Outside a
// live match the layer is empty.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "look/widget.hpp"
#include "moneymatch/context.hpp"
#include "moneymatch/forfeit_question.hpp"
#include "moneymatch/standing.hpp"
#include "platform/input.hpp"
#include "platform/subscription.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::moneymatch {

class StandingPiece;
struct MoneyMatchView;

inline constexpr const char* kMoneyMatchLeave = "QLVMoneyMatchLeave";
inline constexpr const char* kStandingsPlaced = "QLVStandingsPlaced";

// Where the standing goes as the layer loads, chosen once.
struct GameplayStanding {
  StandingSize size = StandingSize::Small;
  double x = 0, w = 0;
  double y = 0;  // the small size's top; the box's is asked at every draw
};
std::optional<GameplayStanding> GameplayStandingOf(const MoneyMatchContext& cx);

// The question's width over notes that wide.
double QuestionWidth(double notes_width);

// A question key from a button's name ("MenuLeft", "Left", "Start", ...).
QuestionKey QuestionKeyOf(std::string_view game_button);

class GameplayMatchLayer final : public Look::Widget,
                                 public std::enable_shared_from_this<GameplayMatchLayer> {
 public:
  GameplayMatchLayer(System& sys, const MoneyMatchContext& cx);

  // Asks the side (none: the master player); nothing while it cannot be asked.
  void Ask(std::optional<PlayerNumber> side);
  // A tap on the screen while the question is up.
  void Tap(double x, double y);

  const ForfeitQuestion& question() const { return question_; }
  const StandingPiece* standing() const { return standing_.get(); }
  // What the question shows.
  struct Shown {
    double x = 0, y = 0, w = 0, h = 0;
    std::string heading, text, status, hints;
    std::array<std::string, 2> buttons;
  };
  const Shown& shown() const { return shown_; }
  // The question's button (1 Keep playing, 2 Forfeit) whose edge holds the screen point.
  std::optional<QuestionButton> ButtonAt(double x, double y) const;

 private:
  void Build() override;
  bool Heard(const InputEvent& event);
  void Act(QuestionStep step);
  void Show(const MoneyMatchView& match);
  void DrawButtons();
  void Status(const std::string& text, bool warning);
  void Close();
  void SendForfeit();

  const MoneyMatchContext& cx_;
  ForfeitQuestion question_;
  Subscription input_, held_;  // the layer's input, and the asking player's buttons held back
  std::shared_ptr<StandingPiece> standing_;
  Shown shown_;

  Part<scene::Frame> prompt_, panel_, heading_;
  Part<scene::Text> text_, status_, hints_;
  struct ButtonParts {
    Part<scene::Frame> frame;
    Part<scene::Quad> edge, fill;
    Part<scene::Text> label;
  };
  std::array<ButtonParts, 2> buttons_;
  double button_w_ = 0, button_h_ = 30;
};

// The layer of the gameplay screen on top, while it lives.
struct GameplayLayerSlot {
  std::weak_ptr<GameplayMatchLayer> layer;
};

// The layer as the gameplay overlay loads it: empty outside a live match.
std::unique_ptr<scene::Frame> GameplayLayer(const MoneyMatchContext& cx);

}  // namespace qlv::moneymatch
