/*
 * Lays the standing of a live match, and the question whether to leave it, over a song being
 * played. GameplayLayer mounts the layer, and its Build places the standing, prepares the hidden
 * question and hooks up the input. Back or the kMoneyMatchLeave message goes through Ask, which
 * redirects the asking player's buttons and lets Show fill and place the prompt. Presses and taps
 * then become steps for Act: move the focus, Close, or SendForfeit. These methods share question_
 * for the open, focus and busy state, and held_ has to be emptied wherever the player gets the
 * buttons back.
 */
#include "moneymatch/screens/gameplay_layer.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "core/notefield.hpp"
#include "gameplay/hud.hpp"
#include "look/common_sound.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/titles.hpp"
#include "moneymatch/actions.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/screens/card.hpp"
#include "moneymatch/screens/standing_piece.hpp"
#include "moneymatch/text_fit.hpp"
#include "moneymatch/words.hpp"
#include "online/context.hpp"
#include "platform/clock.hpp"
#include "platform/display.hpp"
#include "platform/gameplay.hpp"
#include "platform/input.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/sound_objects.hpp"
#include "platform/theme.hpp"
#include "platform/touch_controls.hpp"
#include "scene/frame.hpp"
#include "scene/runtime.hpp"

namespace qlv::moneymatch {
namespace {

constexpr const char* kNormal = "Common Normal";
// kOverNotes is added to the width of the notes before kMostWidth caps it. kPad is the margin
// inside the panel on all four sides, and kButtonGap the space between the two buttons.
constexpr double kMostWidth = 300, kOverNotes = 24, kPad = 14, kButtonGap = 12;
constexpr double kFadeOut = 0.2;

std::string Word(const MoneyMatchContext& cx, const char* key) {
  return cx.theme.get_string(kStrings, key);
}

int HumanPlayers(const MoneyMatchContext& cx) {
  int n = 0;
  for (PlayerNumber pn : kPlayers) n += cx.players.is_human_player(pn) ? 1 : 0;
  return n;
}

}  // namespace

// With two human players the standing has to fit between their note fields, and none is given when
// SmallBetween finds no place, so Build then adds no standing at all. With fewer players it is the
// box under the room's standings, which always gets a place.
std::optional<GameplayStanding> GameplayStandingOf(const MoneyMatchContext& cx) {
  System& sys = cx.system;
  const Hud::HudView view = Hud::ViewOf(sys);
  if (HumanPlayers(cx) >= 2) {
    using P = PlayerNumber;
    const std::optional<SmallPlace> place =
        SmallBetween(Hud::FieldX(sys, P::P1), Hud::FieldWidth(sys, P::P1), Hud::FieldX(sys, P::P2),
                     Hud::FieldWidth(sys, P::P2), view.W, Hud::PlateHeight(view), view.portrait);
    if (!place) return std::nullopt;
    return GameplayStanding{StandingSize::Small, place->x, place->w, place->y};
  }
  const Hud::StandingsRoom room = Hud::Standings(view);
  const DockedBox box =
      BoxUnderStandings({room.x0, room.x1, room.top, room.bottom}, Hud::StandingsBottom(sys));
  return GameplayStanding{StandingSize::Box, box.x, box.w, box.y};
}

// Notes 256 wide give a question 280 wide; notes 290 wide would give 314 and are held at 300.
double QuestionWidth(double notes_width) {
  return std::min(kMostWidth, notes_width + kOverNotes);
}

// Names that are not listed, such as Up, still become a key, Other, so that a press by the asking
// player reaches the question whatever the button was.
QuestionKey QuestionKeyOf(std::string_view b) {
  if (b == "Left" || b == "MenuLeft") return QuestionKey::Left;
  if (b == "Right" || b == "MenuRight") return QuestionKey::Right;
  if (b == "Start") return QuestionKey::Start;
  if (b == "Back") return QuestionKey::Back;
  return QuestionKey::Other;
}

GameplayMatchLayer::GameplayMatchLayer(System& sys, const MoneyMatchContext& cx)
    : Widget(sys), cx_(cx) {}

void GameplayMatchLayer::Build() {
  if (const std::optional<GameplayStanding> place = GameplayStandingOf(cx_)) {
    MoneyMatchStandingArgs args;
    args.size = place->size;
    args.x = place->x;
    args.w = place->w;
    args.y = place->y;
    std::function<double()> top;
    if (place->size == StandingSize::Box) {
      // Docked under the room's standings, its line growing away from them; the song's number
      // is on the stage's plate.
      args.fixed = true;
      args.stake_only = true;
      // Worked out again at each call, because the bottom of the room's standings can move during
      // the song. The x and the width stay as they were chosen at build.
      top = [this] {
        const Hud::StandingsRoom room = Hud::Standings(Hud::ViewOf(sys()));
        return BoxUnderStandings({room.x0, room.x1, room.top, room.bottom},
                                 Hud::StandingsBottom(sys()))
            .y;
      };
    }
    StandingHooks hooks;
    hooks.top = std::move(top);
    auto [frame, piece] =
        Look::Widget::Mount<StandingPiece>(sys(), "Standing", cx_, args, std::move(hooks));
    standing_ = piece;
    scene::Frame& standing = root().add(std::move(frame));
    if (place->size == StandingSize::Box) {
      // The standing's own frame holds the piece: its handlers go with it.
      StandingPiece* box = piece.get();
      on(standing, kStandingsPlaced, [box] { box->Draw(); });
      // The other player's time to come back runs on the box's line.
      standing.every(1, [box](scene::Actor&) { box->Draw(); });
    }
  }

  prompt_ = add(scene::Frame::make().name("Question").visible(false));
  // The panel's width and height here hold until Show sends Resize with the measured size; the
  // prompt is hidden until then.
  panel_ = add(prompt_, Look::Panel(sys(), {.w = kMostWidth,
                                            .h = 200,
                                            .color = Look::Colors.Pink,
                                            .glow = true,
                                            .fill = 0.94,
                                            .hollow = true,
                                            .Name = "Panel"}));
  heading_ = add(prompt_, Look::GlowText({.font = Look::Fonts.Display22,
                                          .color = Look::Colors.Text,
                                          .glow = Look::Colors.Pink,
                                          .glow_alpha = 0.8,
                                          .zoom = 0.8,
                                          .maxwidth = kMostWidth - 2 * kPad,
                                          .Name = "Heading"}));
  text_ =
      add(prompt_, scene::Text::make(kNormal).name("Text").zoom(0.75).diffuse(Look::Colors.Text));
  status_ = add(prompt_, scene::Text::make(kNormal).name("Status").zoom(0.7));
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // The order is fixed: index 0 keeps playing and index 1 forfeits. DrawButtons and ButtonAt
    // turn an index into a QuestionButton by adding one, so swapping the two here would swap what
    // a tap does.
    ButtonParts& b = buttons_[i];
    b.frame = add(prompt_, scene::Frame::make().name(i == 0 ? "KeepPlaying" : "Forfeit"));
    b.edge = add(b.frame, scene::Quad::make().name("Edge"));
    b.fill = add(b.frame, scene::Quad::make().name("Fill"));
    b.label = add(b.frame, scene::Text::make(Look::Fonts.Wide16).name("Label").zoom(0.7));
  }
  hints_ =
      add(prompt_, scene::Text::make(kNormal).name("Hints").zoom(0.6).diffuse(Look::Colors.Dim));

  std::weak_ptr<GameplayMatchLayer> weak = weak_from_this();
  on(root(), "On", [this, weak] {
    // The callback is handed to the screens and so holds the layer weakly: once the layer is gone
    // it answers false and the press is left alone.
    input_ = cx_.screens.add_input_callback([weak](const InputEvent& event) {
      auto self = weak.lock();
      return self && self->Heard(event);
    });
  });
  // The message names no player, so the master player that Ask passes along stands in as the one
  // asking.
  on(root(), kMoneyMatchLeave, [this] { Ask(std::nullopt); });
  on(root(), "TouchTap", [this](scene::Actor&, const Value& p) {
    const Value x = p.get("X"), y = p.get("Y");
    if (x.is_number() && y.is_number()) Tap(x.as_number(), y.as_number());
  });
  // As the screen ends both players' buttons reach the engine again.
  Look::OnScreenEnd(root(), [weak](scene::Actor&) {
    if (auto self = weak.lock()) {
      self->held_ = {};
      self->input_ = {};
    }
  });
}

// Returns true for the events the layer takes for itself. Only a first press acts, but the repeats
// and the release of a taken button are taken as well, so the rest of a held Back does not go
// elsewhere. Events without a player, or from a side with no human player, are left alone.
bool GameplayMatchLayer::Heard(const InputEvent& event) {
  const auto* press = std::get_if<ButtonEvent>(&event);
  if (!press || !press->PlayerNumber || !cx_.players.is_human_player(*press->PlayerNumber))
    return false;
  const PlayerNumber pn = *press->PlayerNumber;
  const bool first = press->type == PressType::FirstPress;
  if (question_.Open()) {
    // The asking player's buttons are the question's; another player's Back never leaves the
    // song of a match.
    if (pn == *question_.asking) {
      if (first) Act(question_.Press(pn, QuestionKeyOf(press->GameButton), cx_.clock.seconds()));
      return true;
    }
    return press->GameButton == "Back";
  }
  if (press->GameButton != "Back" || !Live(cx_)) return false;
  if (first) Ask(pn);
  return true;
}

void GameplayMatchLayer::Ask(std::optional<PlayerNumber> side) {
  const MoneyMatchView* match = Current(cx_);
  if (!question_.Ask(side, cx_.players.master_player(), match != nullptr, cx_.clock.seconds()))
    return;
  // The redirection lasts as long as held_ keeps it; assigning an empty subscription gives the
  // buttons back.
  held_ = cx_.screens.redirect_input(*question_.asking);
  Show(*match);
}

// Fills the texts first and places the parts afterwards, because the heights of the wrapped
// sentence and hints decide the height of the panel. Clearing shown_ also clears the status left
// by an earlier failed forfeit.
void GameplayMatchLayer::Show(const MoneyMatchView& match) {
  System& sys = this->sys();
  const PlayerNumber pn = *question_.asking;
  const double sh = cx_.online.display.height();
  const double w = QuestionWidth(Hud::FieldWidth(sys, pn));
  const double inner = w - 2 * kPad;
  // The other player of the one who would leave.
  const LiveState& live = LiveOf(cx_);
  std::string leaver;
  // Online, the match belongs to the account that joined it, so the name comes from the live
  // state; in a match played side by side it comes from the side that asked.
  if (match.mode == MatchMode::Online && live.current)
    leaver = live.current->username;
  else if (const PlayerHere* here = OnSide(cx_, pn))
    leaver = here->username();
  shown_ = {};
  shown_.heading = Caps(Word(cx_, "LeaveHeading"));
  shown_.text = FormatPrintf(Word(cx_, "GameplayLeaveText"),
                             {Value(NameOf(cx_, OtherOf(match, leaver))),
                              Value(Money(match.stake_minor, match.currency))});
  const bool touch = Look::TouchFirst(sys);
  shown_.hints = touch ? Word(cx_, "GameplayLeaveHintsTouch")
                       : Word(cx_, "GameplayLeaveHints") + "\n" + Word(cx_, "GameplayLeaveHints2");
  shown_.buttons = {Caps(Word(cx_, "KeepPlaying")), Caps(Word(cx_, "Forfeit"))};
  heading_->playcommand("SetText", Look::SetTextParams(shown_.heading));
  // Wrap widths count before the zoom, so they are divided by it: 252 units of room at zoom 0.75
  // wrap at 336.
  text_->wrapwidthpixels(inner / 0.75).settext(shown_.text);
  hints_->wrapwidthpixels(inner / 0.6).settext(shown_.hints);
  status_->maxwidth(inner / 0.7).settext("");
  button_h_ = std::max(30.0, Look::Fingertip(sys));
  // For a question 280 wide, inner is 252 and each button is 120 wide. Their centres then stand 66
  // left and right of the middle, which leaves the gap of 12 and fills the inner width exactly.
  button_w_ = (inner - kButtonGap) / 2;

  // From the top: the heading, the sentence, the status line, the buttons and the hints.
  Look::Column col(0);
  const Look::Box heading = col.add(22, 0);
  const Look::Box text = col.add(text_->zoomed_height(), 8);
  const Look::Box status = col.add(14, 6);
  const Look::Box row = col.add(button_h_, 6);
  const Look::Box hints = col.add(hints_->zoomed_height(), 8);
  const double h = col.height() + 2 * kPad;
  // The parts are placed around the prompt's middle, so the column begins half the height up plus
  // the margin: a column 200 high gives h = 228 and top = -100.
  const double top = -h / 2 + kPad;
  heading_->y(top + heading.cy);
  text_->y(top + text.cy);
  status_->y(top + status.cy);
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i].frame->xy((i == 0 ? -1 : 1) * (button_w_ + kButtonGap) / 2, top + row.cy);
  hints_->y(top + hints.cy);
  Value size = Value::table(true);
  size.as_table().set("w", w);
  size.as_table().set("h", h);
  panel_->playcommand("Resize", size);
  const double x = Hud::FieldX(sys, pn);
  // A question asked again while the last one is still fading would go on fading out, so the tween
  // is stopped before the alpha is set back to 1.
  prompt_->xy(x, sh / 2).visible(true).stoptweening().diffusealpha(1);
  shown_.x = x;
  shown_.y = sh / 2;
  shown_.w = w;
  shown_.h = h;
  DrawButtons();
}

void GameplayMatchLayer::DrawButtons() {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    ButtonParts& b = buttons_[i];
    const Color c = i == 0 ? Look::Colors.Cyan : Look::Colors.Pink;
    // QuestionButton counts from 1, hence the i + 1. While a forfeit is on its way neither button
    // is drawn as focused.
    const bool focused =
        !question_.busy && static_cast<int>(question_.focus) == static_cast<int>(i) + 1;
    b.edge->size(button_w_, button_h_).diffuse(c).diffusealpha(focused ? 1 : 0.7);
    // Six units smaller than the edge behind it, which leaves a border 3 wide on each side.
    b.fill->size(button_w_ - 6, button_h_ - 6).diffuse(focused ? c : Look::Colors.Panel);
    b.label->maxwidth((button_w_ - 12) / 0.7)
        .settext(shown_.buttons[i])
        .diffuse(focused ? Look::Colors.Night : c);
  }
}

// Gives nothing while the question is closed. The test is needed because Close fades the prompt
// without hiding it, so its buttons keep their place on the screen.
std::optional<QuestionButton> GameplayMatchLayer::ButtonAt(double x, double y) const {
  if (!question_.Open()) return std::nullopt;
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].edge->hit(x, y)) return static_cast<QuestionButton>(i + 1);
  return std::nullopt;
}

// The tap is credited to a side by where it fell only when two people share a local match. A tap
// that leads to no step is not marked as handled and remains free for other uses. The buttons are
// drawn before Act because the KeepPlaying step does not draw them.
void GameplayMatchLayer::Tap(double x, double y) {
  if (!question_.Open()) return;
  const std::optional<PlayerNumber> by =
      TapSide(x, cx_.online.display.width(), LocalLive(cx_) && HumanPlayers(cx_) >= 2);
  const QuestionStep step = question_.Tap(ButtonAt(x, y), by, cx_.clock.seconds());
  if (step == QuestionStep::Nothing) return;
  if (cx_.online.touch) cx_.online.touch->SetGestureHandled();
  DrawButtons();
  Act(step);
}

void GameplayMatchLayer::Act(QuestionStep step) {
  switch (step) {
    case QuestionStep::Nothing:
      return;
    case QuestionStep::Moved:
      PlayCommonSound("value");
      DrawButtons();
      return;
    case QuestionStep::KeepPlaying:
      Close();
      return;
    case QuestionStep::Forfeit:
      SendForfeit();
      return;
  }
}

void GameplayMatchLayer::Status(const std::string& text, bool warning) {
  shown_.status = text;
  status_->settext(text).diffuse(warning ? kProblemColor : Look::Colors.Text);
}

// The buttons go back to the player at once, before the fade of 0.2 seconds has run.
void GameplayMatchLayer::Close() {
  question_.Close();
  held_ = {};
  prompt_->stoptweening().linear(kFadeOut).diffusealpha(0);
}

// Sends the forfeit in the name of the player who asked. If the match ended meanwhile, or that
// player cannot be found, there is nothing to send and the question just closes. Otherwise it
// stays open and busy until the answer comes.
void GameplayMatchLayer::SendForfeit() {
  const MoneyMatchView* match = Current(cx_);
  const LiveState& live = LiveOf(cx_);
  const PlayerHere* leaver = nullptr;
  if (match && live.current)
    leaver = match->mode == MatchMode::Online ? Player(cx_, live.current->username)
                                              : OnSide(cx_, *question_.asking);
  if (!match || !leaver) {
    Close();
    return;
  }
  question_.busy = true;
  Status(Word(cx_, "Forfeiting"), false);
  DrawButtons();
  ErrorContext context;
  context.opponent = OtherOf(*match, leaver->username()).username;
  context.forfeit = true;
  // Copied because the match may be replaced before the answer arrives; ErrorContext takes a
  // pointer, which is set to this copy inside the callback.
  const MoneyMatchCurrency currency = match->currency;
  std::weak_ptr<GameplayMatchLayer> weak = weak_from_this();
  Forfeit(cx_, *leaver, match->id,
          [weak, context, currency](bool ok, const MoneyMatchView*,
                                    const std::optional<ApiError>& error) {
            auto self = weak.lock();
            if (!self || !self->system_alive()) return;
            // Cleared before the outcome is looked at, so that after a failure the question can be
            // answered again.
            self->question_.busy = false;
            if (ok && LiveOf(self->cx_).result) {
              // Decided here: back out of the song; the way back leads to the match's result.
              self->held_ = {};
              // If another kind of screen is on top by now, top gives null and nothing is backed
              // out of.
              if (PlayingScreen* screen = self->cx_.screens.top<PlayingScreen>()) screen->BackOut();
              return;
            }
            // Reached when the forfeit failed, or went through without a result being known here.
            // The question stays up with the reason in its status line.
            ErrorContext words = context;
            words.currency = &currency;
            self->Status(ok ? Word(self->cx_, "NotOn")
                            : ErrorText(self->cx_, error ? &*error : nullptr, words),
                         true);
            self->DrawButtons();
          });
}

// Outside a live match the caller still gets a frame of the same name, with nothing in it and no
// input hooked up. The slot gets a weak pointer, so it does not keep the layer alive after its
// screen.
std::unique_ptr<scene::Frame> GameplayLayer(const MoneyMatchContext& cx) {
  if (!Live(cx)) return std::make_unique<scene::Frame>(scene::Frame::make().name("MoneyMatch"));
  auto [root, layer] = Look::Widget::Mount<GameplayMatchLayer>(cx.system, "MoneyMatch", cx);
  cx.part<GameplayLayerSlot>().layer = layer;
  return std::move(root);
}

}  // namespace qlv::moneymatch
