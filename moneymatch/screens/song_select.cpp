/*
 * Puts a live match into song selection: whose controls work, what a press does and which line the
 * strip shows. HoldOf and PressActionOf choose purely from fact structs; the SongSelectMatch layer
 * gathers those facts from the live state, the screen and the players, and acts on the answers.
 * Build mounts the strip and hooks the messages, On starts the input callback and the
 * quarter-second tick, and Off gives the controls back. held_ records the holds the layer took
 * itself, which is how it tells them from redirects made elsewhere.
 */
#include "moneymatch/screens/song_select.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/colors.hpp"
#include "core/notefield.hpp"
#include "core/screen_flow.hpp"
#include "look/common_sound.hpp"
#include "look/glass.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "look/widget.hpp"
#include "moneymatch/clock.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/reading.hpp"
#include "moneymatch/screens/routing.hpp"
#include "moneymatch/standing.hpp"
#include "moneymatch/text_fit.hpp"
#include "moneymatch/words.hpp"
#include "online/context.hpp"
#include "platform/display.hpp"
#include "platform/log.hpp"
#include "platform/menu_timer.hpp"
#include "platform/messages.hpp"
#include "platform/multiplayer.hpp"
#include "platform/music_wheel.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/song_selection.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "songselect/overlay_shared.hpp"

namespace qlv::moneymatch {
namespace {

constexpr const char* kStrings = "QLVMoneyMatch";
const Color kRefused = ColorFromHex("#ff6b6b");
constexpr double kTickSeconds = 0.25;
constexpr double kStripRefresh = 30;
constexpr std::size_t kMostItems = 100;
// The hidden menu timer is lifted back to this many seconds on each tick, so it can't run out and
// end song selection during a turn.
constexpr double kTimerFloor = 10;

std::size_t Index(PlayerNumber pn) {
  return static_cast<std::size_t>(pn);
}

std::string Say(const MoneyMatchContext& cx, const char* key, const std::vector<Value>& args = {}) {
  return FormatPrintf(cx.theme.get_string(kStrings, key), args);
}

// The key, or its form ending in One for a one-song match.
std::string SayBySongs(const MoneyMatchContext& cx, bool one, const std::string& key,
                       const std::vector<Value>& one_args, const std::vector<Value>& args) {
  // The two forms take their own argument lists because the One words leave out the song numbers:
  // TheyPickBannerOne gets picker and clock, TheyPickBanner gets picker, song, songs and clock.
  return one ? Say(cx, (key + "One").c_str(), one_args) : Say(cx, key.c_str(), args);
}

// The refused pick's words on two lines: why, then what to do with the pick's clock.
std::string RefusedLines(const MoneyMatchContext& cx, const std::string& words,
                         const std::string& clock) {
  // Splits at the first colon followed by a space. "Too hard: Pick a 9" with clock 0:42 gives "Too
  // hard" on the first line and "Pick a 9", a bullet and 0:42 on the second. Without such a colon,
  // or with nothing after it, the second line starts with PickAgainShort.
  const std::size_t colon = words.find(": ");
  std::string why = colon == std::string::npos ? words : words.substr(0, colon);
  std::string rest;
  if (colon != std::string::npos) {
    const std::size_t from = words.find_first_not_of(' ', colon + 1);
    if (from != std::string::npos) rest = words.substr(from);
  }
  if (rest.empty()) rest = Say(cx, "PickAgainShort");
  return why + "\n" + rest + " " + std::string(kBullet) + " " + clock;
}

// The colour of a player's name: that of their place on screen, Gold for neither player.
Color NameColor(const MoneyMatchContext& cx, const MoneyMatchView& match,
                std::string_view username) {
  // An empty username matches neither side, so a match with no picker named gets Gold.
  for (const PlacedSide& p : Placed(cx, match))
    if (!username.empty() && SameName(p.side.username, username)) return p.color;
  return Look::Colors.Gold;
}

StripLine Line(std::string text, Color color) {
  StripLine line;
  line.text = std::move(text);
  line.color = color;
  line.news_color = kRefused;
  return line;
}

// The cases run from most to least urgent and the first that holds gives the line, so moving one
// changes what hides what. Being out of the room comes first, then the other player's absence, a
// missing song, a pick already made, and last whose turn it is.
StripLine OnlineLine(const MoneyMatchContext& cx, const MoneyMatchView& v, const StripTurn& turn,
                     int room) {
  // Not const, since a stale called-off pick is dropped further down while the line is being made.
  LiveState& s = LiveOf(cx);
  const Color gold = Look::Colors.Gold, pink = Look::Colors.Pink;
  const std::string me = s.current ? s.current->username : std::string();
  const MoneyMatchSide& other = OtherOf(v, me);
  const std::string other_name = NameOf(cx, other);
  if (turn.out_of_room) {
    if (Checking(cx)) return Line(Say(cx, "Checking"), gold);
    if (const std::optional<double> left = RejoinLeft(cx, v, me))
      return Line(Say(cx, "RejoiningBanner", {Clock(cx.theme, left)}), pink);
    return Line(Say(cx, "RejoiningBannerNoClock"), pink);
  }
  // Neither dropped nor in the room: the line stays empty.
  if (!InRoom(cx)) return {};
  if (const std::optional<double> left = RejoinLeft(cx, v, other.username))
    return Line(Say(cx, "OtherGoneBanner", {other_name, Clock(cx.theme, left)}), gold);
  if (const std::optional<std::string> missing = MissingPick(cx))
    return Line(Say(cx, "MissingPickBanner", {ShortTitle(*missing, room), other_name}), gold);
  const MultiplayerStage stage = cx.multiplayer ? cx.multiplayer->GetStage() : MultiplayerStage{};
  if (stage.Phase == "selected" || stage.Phase == "started")
    return Line(Say(cx, "PickedBanner", {PickerName(cx, v), ShortTitle(stage.Title, room)}),
                Look::Colors.Text);
  const SongAndCount n = SongNumber(cx, &v);
  const bool one = OneSong(&v);
  if (ServerPicks(v))
    return Line(SayBySongs(cx, one, "ServerPicksBanner", {}, {n.song, n.songs}), gold);
  if (PickNext(cx))
    return Line(
        SayBySongs(cx, one, "YouPickNextBanner", {other_name}, {n.song, n.songs, other_name}),
        gold);
  if (ScoresComing(cx)) return Line(Say(cx, "ScoresComingBanner"), gold);

  const bool mine = PickTurn(cx);
  // A called-off pick is worth telling only while the same side is still to pick again. Once the
  // turn has passed to the other side the note is cleared for good, not just hidden.
  if (s.called_off && s.called_off->mine != mine) s.called_off.reset();
  std::optional<double> pick_left;
  if (!v.times.pick_by.empty()) pick_left = SecondsLeft(cx, v.times.pick_by);
  // Without a pick deadline the clock shows ClockSeconds for the pick instead of a time left.
  const std::string pick_clock =
      Clock(cx.theme, pick_left ? pick_left : ClockSeconds(cx, MatchClock::Pick));
  const std::optional<double> start = StartLeft(cx, v);
  // Shows whichever deadline comes first. With 40 s to the start and 60 s to the pick the start
  // clock is shown; with 90 s and 60 s the pick clock. A tie goes to the start, and so does a
  // match with no pick deadline.
  const bool start_first = start && (v.times.pick_by.empty() || !pick_left || *start <= *pick_left);
  const std::string start_clock = start ? Clock(cx.theme, start) : std::string();
  const std::optional<int> not_shared = NotSharedLeft(cx);
  // The count is left out both when it is unknown and when it is 0 or less.
  const bool count = not_shared && *not_shared > 0;
  // For the player picking, a pick on its way hides the last refusal, and a refusal hides the
  // called-off note, so the strip answers the latest press first.
  if (mine) {
    const Color own = NameColor(cx, v, me);
    if (turn.sending) return Line(Say(cx, "PickSending"), gold);
    if (turn.problem) return Line(RefusedLines(cx, *turn.problem, pick_clock), kRefused);
    if (!PicksOnSongSelect(cx))
      return Line(Say(cx, "PickNeedsUpdate", {other_name, pick_clock}), gold);
    if (s.called_off && s.called_off->mine) {
      const std::string title = ShortTitle(s.called_off->title, room);
      if (count)
        return Line(Say(cx, "PickAgainLeft", {other_name, title, *not_shared, pick_clock}), gold);
      return Line(Say(cx, "PickAgain", {other_name, title, pick_clock}), gold);
    }
    if (start_first)
      return Line(
          SayBySongs(cx, one, "YourPickStartBanner", {start_clock}, {n.song, n.songs, start_clock}),
          own);
    return Line(SayBySongs(cx, one, "YourPickBanner", {pick_clock, other_name},
                           {n.song, n.songs, pick_clock, other_name}),
                own);
  }
  if (s.called_off && !s.called_off->mine) {
    const std::string title = ShortTitle(s.called_off->title, room);
    if (count)
      return Line(Say(cx, "TheyPickAgainLeft", {title, other_name, *not_shared, pick_clock}), gold);
    return Line(Say(cx, "TheyPickAgain", {title, other_name, pick_clock}), gold);
  }
  const std::string picker = PickerName(cx, v);
  const Color theirs = NameColor(cx, v, v.picker);
  if (start_first)
    return Line(SayBySongs(cx, one, "TheyPickStartBanner", {picker, start_clock},
                           {picker, n.song, n.songs, start_clock}),
                theirs);
  // Reached when there is neither a start time nor a pick deadline to count down, so this wording
  // has no clock.
  if (v.times.pick_by.empty())
    return Line(SayBySongs(cx, one, "TheyPickNoClock", {picker}, {picker, n.song, n.songs}),
                theirs);
  return Line(SayBySongs(cx, one, "TheyPickBanner", {picker, pick_clock},
                         {picker, n.song, n.songs, pick_clock}),
              theirs);
}

StripLine LocalLine(const MoneyMatchContext& cx, const MoneyMatchView& v, const StripTurn& turn,
                    int room) {
  const LiveState& s = LiveOf(cx);
  const std::optional<LocalTurnInfo> t = LocalTurn(cx);
  // The song is picked and the other player has to confirm. The line needs both a confirmer and a
  // current song; without either it is empty, not half filled.
  if (s.picked) {
    const PlayerHere* confirmer = turn.confirmer ? OnSide(cx, *turn.confirmer) : nullptr;
    const Song* song = cx.selection.current_song();
    if (!confirmer || !song) return {};
    const PlayerHere* picker = OnSide(cx, s.picked->side);
    return Line(Say(cx, "LocalPickedBanner",
                    {picker ? picker->name() : std::string(), ShortTitle(song->title.str(), room),
                     confirmer->name(), Clock(cx.theme, ReadyLeft(cx).value_or(0))}),
                Look::PlayerColor(*turn.confirmer));
  }
  // With no turn running, the line tells of the first side that missed songs and how long is left
  // to decide. Nothing missed means no line.
  if (!t) {
    const std::vector<MissedSongs> missed = Missed(v);
    if (missed.empty()) return {};
    const MissedSongs& gap = missed.front();
    const std::string name = NameOf(cx, gap.username);
    const std::string decide = Countdown(cx, v.times.decide_at).value_or("0:00");
    // The first missed song's number, or 1 when the gap lists none.
    const int number = gap.songs.empty() ? 1 : gap.songs.front().number;
    return Line(SayBySongs(cx, OneSong(&v), "MissedBanner", {name, decide}, {name, number, decide}),
                NameColor(cx, v, gap.username));
  }
  const std::string picker = NameOf(cx, t->username);
  const std::string next = NameOf(cx, OtherOf(v, t->username));
  const std::string clock = Clock(cx.theme, t->left);
  // The colour follows the side the player stands on here; a player without a side gets Gold.
  return Line(SayBySongs(cx, t->songs <= 1, "LocalPickBanner", {picker, clock, next},
                         {picker, t->song, t->songs, clock, next}),
              t->side ? Look::PlayerColor(*t->side) : Look::Colors.Gold);
}

}  // namespace

// ---- The turn's hold

TurnHold HoldOf(const TurnFacts& f) {
  TurnHold h;
  if (f.online) {
    // Online just the own side stays free, and after a drop not even that. While own_side is unset
    // it equals neither player, so both are held.
    for (PlayerNumber pn : kPlayers) h.held[Index(pn)] = f.dropped || f.own_side != pn;
    return h;
  }
  // Side by side nobody is held without a turn, when the turn's player has no known side, or once
  // the song is picked, since both players then choose charts.
  if (!f.turn || !f.turn_side || f.picked) return h;
  h.picking = f.turn_side;
  // With both joined and the turn on player 1, player 2 is held and player 1 is free. A side that
  // has not joined is not held.
  for (PlayerNumber pn : kPlayers) h.held[Index(pn)] = f.joined[Index(pn)] && pn != *f.turn_side;
  return h;
}

// ---- A press

PressAction PressActionOf(const PressFacts& f) {
  if (f.nobodys) return PressAction::None;
  // Repeats and releases do nothing here, so holding Start can't pick twice.
  if (f.type != PressType::FirstPress) return PressAction::None;
  if (f.elsewhere) return PressAction::None;
  // Start pressed with Select down is left to song selection's own button combinations. Back is
  // not affected by Select.
  if (f.button == "Start" && f.select_down) return PressAction::None;
  if (f.button == "Back") {
    // A drop is checked before the hold because a dropped player is held as well; the other way
    // round, Back would never lead to the card.
    if (f.online && f.dropped) return PressAction::LeaveToCard;
    return f.held ? PressAction::LeaveHeld : PressAction::Leave;
  }
  if (f.button != "Start") return PressAction::None;
  // Side by side the picker's Start is song selection's own business; just the confirmer's Start
  // during chart choice needs an action here.
  if (!f.online) return f.confirmer && f.choosing_charts ? PressAction::Confirm : PressAction::None;
  const bool can = !f.sending && !f.dropped && f.pick_turn && f.picks_on_song_select && f.song &&
                   f.on_song_row && f.chart;
  return can ? PressAction::Pick : PressAction::None;
}

// ---- The strip's line

StripLine StripLineOf(const MoneyMatchContext& cx, const StripTurn& turn, int title_room) {
  const MoneyMatchView* v = Current(cx);
  if (!v) return {};
  // A problem that stops plays from counting hides the turn's line and is shown without news. Out
  // of the room it gives way, so the rejoin clock stays visible.
  if (!turn.out_of_room)
    if (std::optional<std::string> problem = PlayProblem(cx))
      return Line(std::move(*problem), kRefused);
  StripLine line = v->mode == MatchMode::Online ? OnlineLine(cx, *v, turn, title_room)
                                                : LocalLine(cx, *v, turn, title_room);
  line.news = StripWhy(cx);
  line.news_color = kRefused;
  return line;
}

// ---- The strip's place

StripPlace StripPlaceOf(const MoneyMatchContext& cx) {
  System& sys = cx.system;
  StripPlace p;
  const double row = SSMLayout::ItemHeight(sys);
  p.grow = row;
  const double item_w = SSMLayout::ItemWidth(sys), left = SSMLayout::WheelLeft(sys);
  if (IsPortraitScreen(sys)) {
    // Upright, the strip covers two wheel rows with half a unit over at both edges, hence the
    // height of 2 * row + 1.
    p.top = SSMLayout::WheelTop(sys) - 0.5;
    p.w = item_w;
    p.x = left + item_w / 2;
    p.h = 2 * row + 1;
    return p;
  }
  const double centre = cx.online.display.width() / 2;
  p.top = 36;
  // Starts at a row's upper edge and climbs by whole rows while at least 40 units remain under the
  // top. With a row of 30 and a start of 200 it stops at 80, as another step would leave 14; the
  // height is then 44.5. Ending on a row's edge keeps the strip from cutting a row in half.
  double bottom = SSMLayout::WheelY(sys) - row / 2;
  while (bottom - row - p.top >= 40) bottom -= row;
  p.h = bottom - p.top + 0.5;
  const double right = left + item_w;
  // Mirrors the right edge about the screen's middle: centre 427 and right 800 give 54, so the
  // strip is 746 wide and centred.
  double from = centre - (right - centre);
  int humans = 0;
  for (PlayerNumber pn : kPlayers)
    if (cx.players.is_human_player(pn)) ++humans;
  // For a lone player a centred strip narrower than 424 is too tight, so it starts further left
  // instead. Centre 320 and right 500 would give 360, which takes this branch. With two players
  // the strip stays centred.
  if (humans == 1 && (right - from) - 24 < 400) {
    // From the song pane frame's line to the wheel's right edge, heading both columns.
    const bool wide = IsWideScreen(sys);
    const double s = SSMLayout::ColumnScale(sys);
    const double column = left - 8 - (centre + SSMLayout::ItemLeft(sys)) * s;
    const double frame = centre - (wide ? 170 : 166) - 418 * (wide ? 0.7655 : 0.75) / 2 - 8;
    from = std::max(4.0, column + frame * s) + Look::FRAME_LINE * s - Look::FRAME_LINE;
  }
  p.w = right - from;
  p.x = (right + from) / 2;
  return p;
}

// How far the info column moves down to clear the strip: 0 when upright, with no match, or unless
// exactly one human plays.
double ColumnDrop(const MoneyMatchContext& cx, const StripPlace& strip) {
  System& sys = cx.system;
  if (IsPortraitScreen(sys) || !Current(cx)) return 0;
  int humans = 0;
  for (PlayerNumber pn : kPlayers)
    if (cx.players.is_human_player(pn)) ++humans;
  if (humans != 1) return 0;
  const double s = SSMLayout::ColumnScale(sys);
  const double zoom = IsWideScreen(sys) ? 0.7655 : 0.75;
  const double t = 96 - 164 * zoom / 2 - 6;
  // Scaling about the screen's middle takes y to (1 - s) * height / 2 + y * s, so the frame's line
  // is worked out where it really appears.
  const double line_top = (1 - s) * cx.online.display.height() / 2 + (t + 1.4) * s;
  // Leaves a gap of 4 under the strip's line and never moves the column up. On a wide screen with
  // s = 1, line_top is 28.629; a strip from 36 with height 44.5 gives 83.1 - 28.629, a drop of
  // 54.471.
  return std::max(0.0, strip.top + strip.h - 1.4 + 4 - line_top);
}

// ---- The layer

namespace {

// The layer of a live match: the turn's hold, the presses, and the strip with its line.
class SongSelectMatch final : public Look::Widget {
 public:
  SongSelectMatch(System& sys, const MoneyMatchContext& cx) : Widget(sys), cx_(cx) {}
  // Has to be called before On runs: the input callback, the tick and the pick's answer hold this
  // weak pointer, and while it is empty they do nothing.
  void SetSelf(std::weak_ptr<SongSelectMatch> self) { self_ = std::move(self); }

 private:
  void Build() override;
  void On();
  void Off();
  void Tick();
  void Update();
  void SongChosen();
  void MatchChanged();
  void Rejoined();
  void Draw();
  bool Dropped() const {
    const LiveState& s = LiveOf(cx_);
    return online_ && s.current && s.current->dropped;
  }
  bool ElsewhereNow() const;
  TurnFacts Facts();
  void ApplyTurn();
  void ReleaseHolds();
  void SayTurn(std::optional<PlayerNumber> side);
  void KeepTimer();
  std::optional<PlayerNumber> Confirmer() const;
  void MarkChosen(std::optional<PlayerNumber> side);
  bool Press(const InputEvent& event);
  void PlaceColumn();

  const MoneyMatchContext& cx_;
  std::weak_ptr<SongSelectMatch> self_;  // for the answers and the screen's input callback
  bool online_ = false;
  // The last side known for this player; it is kept when a later lookup finds none, so a brief gap
  // does not hold the player's own controls.
  std::optional<PlayerNumber> own_side_;
  bool sending_ = false;
  std::optional<std::string> problem_;
  // held_ and holds_ go together by player index: the flag says the layer wants the side held, the
  // subscription keeps the redirect alive.
  std::array<bool, 2> held_{false, false};
  std::array<Subscription, 2> holds_;
  bool elsewhere_ = false;
  long frames_ = 0;
  // The frame in which a button code was entered; presses in that same frame are ignored, as they
  // belong to the code.
  std::optional<long> code_frame_;
  std::array<bool, 2> select_down_{false, false};
  // The side last said; none at all until the first is said.
  std::optional<std::optional<PlayerNumber>> said_;
  int ticks_ = 0;
  // Lets a lost room open the card once in this layer's life, so later match changes do not open
  // it again.
  bool card_opened_ = false;
  bool mark_picker_ = false;
  bool on_ = false;
  Subscription input_;

  // The strip: the live standing in its strip size.
  StripPlace place_;
  std::shared_ptr<StandingPiece> strip_;
  // The column's y before it was first moved. Drops are added to this, so placing it again does
  // not add up.
  std::optional<double> column_y_;
  std::vector<scene::ActorRef> items_;
};

// Something other than the turn holds a player's controls: a side is kept from song selection
// that the turn does not hold (as ControlsElsewhere reads it, without making its lists each
// frame).
bool SongSelectMatch::ElsewhereNow() const {
  // A side the layer holds itself does not count, so its own redirects can't block ApplyTurn.
  for (PlayerNumber pn : kPlayers)
    if (cx_.screens.input_redirected(pn) && !held_[Index(pn)]) return true;
  return false;
}

TurnFacts SongSelectMatch::Facts() {
  TurnFacts f;
  f.online = online_;
  f.dropped = Dropped();
  const LiveState& s = LiveOf(cx_);
  if (online_ && s.current)
    if (const PlayerHere* p = Player(cx_, s.current->username); p && p->pn) own_side_ = p->pn;
  f.own_side = own_side_;
  for (PlayerNumber pn : kPlayers) f.joined[Index(pn)] = cx_.players.is_side_joined(pn);
  if (!online_) {
    const std::optional<LocalTurnInfo> turn = LocalTurn(cx_);
    f.turn = turn.has_value();
    if (turn) f.turn_side = turn->side;
    f.picked = LiveOf(cx_).picked.has_value();
  }
  return f;
}

void SongSelectMatch::ApplyTurn() {
  // While something else holds the controls nothing is changed, as releasing or taking a redirect
  // now would interfere with it. Update calls again once it is over.
  if (ElsewhereNow()) return;
  const TurnHold hold = HoldOf(Facts());
  for (PlayerNumber pn : kPlayers) {
    const std::size_t i = Index(pn);
    const bool want = hold.held[i];
    // Compares the screen's real state as well as the flag, so a hold that was undone elsewhere is
    // taken anew on the next tick.
    if (held_[i] == want && cx_.screens.input_redirected(pn) == want) continue;
    // The old hold goes before a new one is taken, so the two do not overlap on one side.
    holds_[i].reset();
    if (want) holds_[i] = cx_.screens.redirect_input(pn);
    held_[i] = want;
  }
  if (!online_) SayTurn(hold.picking);
}

void SongSelectMatch::ReleaseHolds() {
  for (PlayerNumber pn : kPlayers) {
    holds_[Index(pn)].reset();
    held_[Index(pn)] = false;
  }
}

void SongSelectMatch::SayTurn(std::optional<PlayerNumber> side) {
  // The same turn is broadcast once, though ApplyTurn runs on each tick. Resetting said_ forces a
  // repeat. A turn of nobody is sent without a Side.
  if (said_ && *said_ == side) return;
  said_ = side;
  Value params = Value::table();
  if (side) params.as_table().set("Side", Value(std::string(EngineName(*side))));
  cx_.messages.broadcast(kMoneyMatchTurn, params);
}

void SongSelectMatch::KeepTimer() {
  MenuTimer* timer = cx_.menu_timer;
  if (!timer) return;
  if (timer->seconds_left() < kTimerFloor) timer->set_seconds(kTimerFloor);
  timer->pause();
  timer->set_hidden(true);
}

std::optional<PlayerNumber> SongSelectMatch::Confirmer() const {
  const LiveState& s = LiveOf(cx_);
  if (!s.picked) return std::nullopt;
  // With player 1 as picker and both joined, this is player 2. Before a pick, or with no other
  // side joined, there is none.
  for (PlayerNumber pn : kPlayers)
    if (cx_.players.is_side_joined(pn) && pn != s.picked->side) return pn;
  return std::nullopt;
}

void SongSelectMatch::MarkChosen(std::optional<PlayerNumber> side) {
  if (!side) return;
  SongSelectionScreen* selection = cx_.screens.top<SongSelectionScreen>();
  // Does nothing outside chart choice, so a late tick can't choose in the wrong phase.
  if (selection && selection->choosing_charts()) selection->choose_chart(*side);
}

bool SongSelectMatch::Press(const InputEvent& event) {
  const auto* button = std::get_if<ButtonEvent>(&event);
  if (!button || !button->PlayerNumber) return false;
  const PlayerNumber pn = *button->PlayerNumber;
  PressFacts f;
  f.nobodys = online_ ? own_side_ != pn : !cx_.players.is_side_joined(pn);
  if (f.nobodys) return false;
  // Tracked before the action is chosen, and on releases too, so a Start later in the combination
  // sees the right state.
  if (button->GameButton == "Select") select_down_[Index(pn)] = button->type != PressType::Release;
  f.type = button->type;
  f.button = button->GameButton;
  f.elsewhere = elsewhere_ || ElsewhereNow() || code_frame_ == frames_;
  f.select_down = select_down_[Index(pn)];
  f.held = held_[Index(pn)];
  f.online = online_;
  f.dropped = Dropped();
  const SongSelectionScreen* selection = cx_.screens.top<SongSelectionScreen>();
  f.choosing_charts = selection && selection->choosing_charts();
  f.confirmer = Confirmer() == pn;
  f.sending = sending_;
  f.pick_turn = online_ && PickTurn(cx_);
  f.picks_on_song_select = PicksOnSongSelect(cx_);
  const Song* song = cx_.selection.current_song();
  const Steps* chart = cx_.selection.current_steps(pn);
  f.song = song != nullptr;
  f.on_song_row =
      cx_.wheel && cx_.wheel->chosen() && cx_.wheel->chosen()->kind == WheelRowKind::Song;
  f.chart = chart != nullptr;
  switch (PressActionOf(f)) {
    case PressAction::None:
      break;
    case PressAction::Leave:
      // Just notes who asked; this player's Back still reaches song selection, which does the
      // leaving.
      HandOffOf(cx_).leaving = pn;
      break;
    case PressAction::LeaveHeld:
      // A held side's Back does not get through to song selection, so the sound and the way back
      // are done here.
      HandOffOf(cx_).leaving = pn;
      PlayCommonSound("cancel");
      cx_.screens.go_back();
      break;
    case PressAction::LeaveToCard: {
      HandOffOf(cx_).leaving = pn;
      PlayCommonSound("cancel");
      const LiveState& s = LiveOf(cx_);
      Open(cx_, SelectMusicOrCourse(cx_.system),
           s.current ? std::optional<std::string>(s.current->id) : std::nullopt);
      break;
    }
    case PressAction::Confirm:
      MarkChosen(pn);
      break;
    case PressAction::Pick: {
      // Set before the pick is sent, so a second Start meanwhile does nothing and even an
      // immediate answer clears it again.
      sending_ = true;
      problem_.reset();
      PlayCommonSound("start");
      Draw();
      moneymatch::Pick(cx_, song, chart,
                       [weak = self_](bool ok, const MoneyMatchView*, const std::string& error) {
                         // The answer may come after the layer is gone; it is then dropped.
                         const std::shared_ptr<SongSelectMatch> self = weak.lock();
                         if (!self) return;
                         self->sending_ = false;
                         // A pick that could not be made (nothing sent) has no words.
                         if (ok || error.empty())
                           self->problem_.reset();
                         else
                           self->problem_ = error;
                         self->Draw();
                       });
      break;
    }
  }
  return false;  // the press goes on to song selection as well
}

void SongSelectMatch::On() {
  on_ = true;
  // Clears what an earlier visit left, before the rules and the turn are worked out: an old pick
  // would otherwise keep HoldOf from holding anyone.
  HandOffOf(cx_).leaving.reset();
  LiveState& s = LiveOf(cx_);
  s.picked.reset();
  s.turn.reset();
  ApplyRules(cx_);
  UpdatePicker(cx_);
  ApplyTurn();
  KeepTimer();
  PlaceColumn();
  // The upright wheel's items under the strip, by index.
  items_.clear();
  if (SSMLayout::StripOverWheel(cx_.system))
    if (scene::Frame* content = cx_.screens.top_frame())
      if (auto* wheel = dynamic_cast<scene::Frame*>(content->child("MusicWheel")))
        for (std::size_t i = 0; i < wheel->child_count() && items_.size() < kMostItems; ++i)
          if (scene::Actor* item = wheel->child_at(i); item && item->name() == "Item")
            items_.push_back(item->ref());
  input_ = cx_.screens.add_input_callback([weak = self_](const InputEvent& event) {
    const std::shared_ptr<SongSelectMatch> self = weak.lock();
    return self && self->Press(event);
  });
  // Online, the live state notes this screen's name while the layer is on; Off and the next
  // layer's making clear it.
  if (online_) s.keeps_free = cx_.screens.top_screen_name();
  Draw();
  root().every(kTickSeconds, [weak = self_](scene::Actor&) {
    if (const std::shared_ptr<SongSelectMatch> self = weak.lock()) self->Tick();
  });
}

void SongSelectMatch::Off() {
  if (!on_) return;
  on_ = false;
  LiveOf(cx_).keeps_free.clear();
  ReleaseHolds();
  input_.reset();
  // Forgetting the last turn first makes sure the broadcast of no turn goes out, even if none was
  // the last thing said.
  said_.reset();
  SayTurn(std::nullopt);
}

void SongSelectMatch::Tick() {
  if (!on_) return;
  // Once the chart columns have faded in, the turn is said again.
  if (++ticks_ == 3) said_.reset();
  ApplyTurn();
  KeepTimer();
  // When the ready time is exactly 0 the confirmer's chart is chosen for them. An unset time does
  // not match, so nothing is forced without a running clock.
  if (LiveOf(cx_).picked && ReadyLeft(cx_) == std::optional<double>(0.0)) MarkChosen(Confirmer());
  Draw();
}

void SongSelectMatch::Update() {
  if (!on_) return;
  ++frames_;
  if (mark_picker_) {
    mark_picker_ = false;
    // Runs a frame after the song was chosen and marks the picker as done, leaving just the
    // confirmer to press Start.
    if (const LiveState& s = LiveOf(cx_); s.picked) MarkChosen(s.picked->side);
  }
  const bool elsewhere = ElsewhereNow();
  // Acts on the frame in which the other hold ends, so the turn's holds return at once and not at
  // the next tick.
  if (elsewhere_ && !elsewhere) {
    elsewhere_ = false;
    ApplyTurn();
  }
  elsewhere_ = elsewhere;
  for (const scene::ActorRef& ref : items_)
    if (scene::Actor* item = ref.get())
      item->diffusealpha(SSMLayout::StripFade(cx_.system, item->state().y));
}

void SongSelectMatch::SongChosen() {
  if (!on_ || !LocalLive(cx_)) return;
  // Comes before ApplyTurn, whose facts read the live state's pick.
  Picked(cx_);
  ReleaseHolds();
  ApplyTurn();
  Draw();
  // Song selection is still choosing the song in the frame in which it says so.
  mark_picker_ = true;
}

void SongSelectMatch::MatchChanged() {
  if (!on_) return;
  PlaceColumn();
  Draw();
  if (!online_ || card_opened_) return;
  const LiveState& s = LiveOf(cx_);
  // The card is opened for a real loss of the room; while the connection is still being checked or
  // a rejoin is under way, the strip's line is enough.
  if (!s.current || !s.current->dropped || s.current->checking || Rejoining(cx_)) return;
  card_opened_ = true;
  Open(cx_, SelectMusicOrCourse(cx_.system), s.current->id);
}

void SongSelectMatch::Rejoined() {
  if (!on_) return;
  UpdatePicker(cx_);
  ApplyTurn();
  Draw();
}

void SongSelectMatch::PlaceColumn() {
  scene::Actor* overlay = root().parent();
  auto* frame = dynamic_cast<scene::Frame*>(overlay);
  scene::Actor* column = frame ? frame->child("InfoColumn") : nullptr;
  if (!column) return;
  if (!column_y_) column_y_ = column->state().y;
  const auto* holder = dynamic_cast<scene::Frame*>(column);
  // A column without an InfoFrame goes back to its own y, as the drop is measured from that
  // frame's line.
  const bool framed = holder && holder->child("InfoFrame");
  column->y(*column_y_ + (framed ? ColumnDrop(cx_, place_) : 0));
}

void SongSelectMatch::Build() {
  System& sys = cx_.system;
  const LiveState& s = LiveOf(cx_);
  // Settled once for the layer's life; the holds, the presses and the card all follow it.
  online_ = s.current && s.current->mode == MatchMode::Online;
  place_ = StripPlaceOf(cx_);
  const bool portrait = IsPortraitScreen(sys);
  MoneyMatchStandingArgs args;
  args.size = StandingSize::Strip;
  args.x = place_.x;
  args.y = place_.top;
  args.w = place_.w;
  args.h = place_.h;
  args.grow = place_.grow;
  args.refresh = kStripRefresh;
  StandingHooks hooks;
  hooks.line = [this](int room) {
    StripTurn turn;
    turn.sending = sending_;
    turn.problem = problem_;
    turn.out_of_room = Dropped();
    turn.confirmer = Confirmer();
    return StripLineOf(cx_, turn, room);
  };
  // Upright, how many wheel rows the strip lies over; none in landscape.
  hooks.covers = [&sys, portrait, row = place_.grow](double height) {
    // Upright, a height of 61 over rows of 30 rounds to 2 covered rows. Landscape passes 0, which
    // also clears a cover left from an upright layout.
    SSMLayout::Cover(sys, portrait && row > 0 ? std::optional<double>(std::round(height / row))
                                              : std::optional<double>(0));
  };
  auto [frame, piece] =
      Look::Widget::Mount<StandingPiece>(sys, "Strip", cx_, args, std::move(hooks));
  strip_ = piece;
  root().add(std::move(frame)).draworder(100);

  scene::Frame& root = this->root();
  on(root, "On", [this] { On(); });
  on(root, "Off", [this] { Off(); });
  on(root, "Code", [this] { code_frame_ = frames_; });
  on(root, "SongChosen", [this] { SongChosen(); });
  // The rules are applied again whenever the song or a chart changes, since a new choice may bring
  // its own settings.
  for (const char* message :
       {"CurrentSongChanged", "CurrentStepsP1Changed", "CurrentStepsP2Changed"})
    on(root, message, [this] { ApplyRules(cx_); });
  on(root, kMoneyMatchChanged, [this] { MatchChanged(); });
  on(root, kMoneyMatchRejoined, [this] { Rejoined(); });
  for (const char* message :
       {"MultiplayerSongSelected", "MultiplayerPickerBrowsing", "MultiplayerStageAborted"})
    on(root, message, [this] { Draw(); });
  every_frame(root, [this](scene::Actor&, double) { Update(); });
}

void SongSelectMatch::Draw() {
  if (strip_) strip_->Draw();
}

}  // namespace

std::unique_ptr<scene::Actor> SongSelectLayer(const MoneyMatchContext& cx) {
  // Cleared even when no match is live, so a name left by an earlier layer does not linger.
  LiveOf(cx).keeps_free.clear();
  // The empty frame has the same name as the real layer, so a lookup by name finds a child either
  // way.
  if (!Live(cx)) return std::make_unique<scene::Frame>(scene::Frame::make().name("MoneyMatch"));
  auto [root, match] = Look::Widget::Mount<SongSelectMatch>(cx.system, "MoneyMatch", cx);
  // Mount has built the widget by now, but On has not run yet, so the callbacks registered there
  // get a filled pointer.
  match->SetSelf(match);
  return std::move(root);
}

void InstallSongSelectLayer(const MoneyMatchContext& cx) {
  cx.functions.define(fn::MoneyMatch::SongSelectLayer,
                      [&cx]() -> std::unique_ptr<scene::Actor> { return SongSelectLayer(cx); });
}

}  // namespace qlv::moneymatch
