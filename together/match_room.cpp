/*
 * Turns the state of an online money match into what the Play Together screen shows and does: its
 * rows, its heading, and whether to send the players on to song selection. Each call reads two
 * sources afresh, the money-match model behind `cx.money` and the multiplayer session, and keeps
 * nothing between calls. Whether this game is out of the room is settled first, since the waiting
 * line then replaces all other rows. The forward key is only worked out and compared here; nothing
 * in this code records it as forwarded.
 */
#include "together/match_room.hpp"

#include "core/screen_flow.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/money_words.hpp"
#include "moneymatch/clock.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/words.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"
#include "together/context.hpp"
#include "together/room.hpp"

namespace qlv::together {
namespace {

using moneymatch::MatchMode;
using moneymatch::MatchState;
using moneymatch::MoneyMatchView;

constexpr const char* kNone = "-";

std::string S(const TogetherContext& cx, const char* key) {
  return cx.theme.get_string(moneymatch::kStrings, key);
}
std::string F(const TogetherContext& cx, const char* key, const std::vector<Value>& args) {
  return FormatPrintf(S(cx, key), args);
}

// The pointer leads into the model's own current match, so use it at once and don't keep it; a
// match of another mode gives nullptr, the same as no match.
const moneymatch::CurrentMatch* OnlineCurrent(const TogetherContext& cx) {
  const std::optional<moneymatch::CurrentMatch>& c = moneymatch::LiveOf(cx.money).current;
  return c && c->mode == MatchMode::Online ? &*c : nullptr;
}

bool SongPhase(const MultiplayerStage& stage) {
  return stage.Phase == "selected" || stage.Phase == "started";
}

// A row that only informs: it has no action, and `bright` and `dim` are set as opposites, so
// passing false greys a line that merely waits.
Look::ListRow Line(std::string text, std::string value = {}, bool bright = true) {
  Look::ListRow row;
  row.text = std::move(text);
  row.value = std::move(value);
  row.info = true;
  row.bright = bright;
  row.dim = !bright;
  return row;
}

// The seconds left of a time of the match, on the service's clock.
std::optional<double> Left(const TogetherContext& cx, const std::string& iso) {
  // A time the match doesn't have is empty; returning nothing lets callers leave the clock out
  // instead of showing one at zero.
  if (iso.empty()) return std::nullopt;
  return moneymatch::SecondsLeft(cx.money, iso);
}

// The start clock, when the match's start comes before its pick time (or there is none).
std::optional<std::string> StartClock(const TogetherContext& cx, const MoneyMatchView& m) {
  const std::optional<double> start = moneymatch::StartLeft(cx.money, m);
  if (!start) return std::nullopt;
  const std::optional<double> pick = Left(cx, m.times.pick_by);
  // The nearer deadline wins: 40 s to the start and 30 s to the pick gives nothing, so the pick
  // clock shows; 20 s to the start and 30 s to the pick shows the start clock, as does a tie.
  if (pick && *start > *pick) return std::nullopt;
  return F(cx, m.songs == 1 ? "StartClockOne" : "StartClock",
           {Value(moneymatch::Clock(cx.theme, start))});
}

// A player with no entry yet counts as 0, so the standing can be shown before the first song is
// scored.
double Total(const MoneyMatchView& m, std::string_view username) {
  const auto it = m.totals.find(std::string(username));
  return it == m.totals.end() ? 0 : it->second.score;
}

// The turn row: whose pick it is, or what the room waits for.
Look::ListRow TurnRow(const TogetherContext& cx, const Multiplayer& session,
                      const MoneyMatchView& m, const std::string& me, const MatchRoomHooks& hooks) {
  // The order of the tests below is the priority of the messages; the first that holds makes the
  // row, so moving one changes what players are told when several hold at once.
  const MultiplayerStage stage = session.GetStage();
  const bool one = m.songs == 1;
  const std::string other = moneymatch::NameOf(cx.money, moneymatch::OtherOf(m, me));
  // The server-picks line can be reached before a song number exists, so 1 stands in; the lines
  // after the "Deciding" test have a real number.
  const int song = m.song.value_or(1);
  // Comes before the stage test, so a pick this device is missing is named even while the stage
  // reports a chosen song.
  if (const std::optional<std::string> missing = moneymatch::MissingPick(cx.money))
    return Line(*missing, S(cx, "RoomMissingPick"));
  if (SongPhase(stage))
    return Line(stage.Title, F(cx, "PickedBy", {Value(moneymatch::PickerName(cx.money, m))}));
  if (moneymatch::ServerPicks(m))
    return Line(one ? S(cx, "ServerPicksOne") : F(cx, "ServerPicks", {Value(song)}),
                S(cx, "ServerPicksValue"));
  if (!m.song) return Line(S(cx, "Deciding"), {}, false);
  const std::optional<std::string> start = StartClock(cx, m);
  // StartLeft is asked directly rather than through `start`, which is empty when the pick time
  // comes first; while the other player is absent, the start time is what matters.
  if (session.GetLobby().Devices.size() < 2 && moneymatch::StartLeft(cx.money, m))
    return Line(F(cx, "WaitingFor", {Value(other)}),
                F(cx, one ? "StartClockOne" : "StartClock",
                  {Value(moneymatch::Clock(cx.theme, moneymatch::StartLeft(cx.money, m)))}));
  if (moneymatch::PickNext(cx.money))
    return Line(one ? F(cx, "YouPickNextOne", {Value(other)})
                    : F(cx, "YouPickNext", {Value(song), Value(other)}));
  const std::optional<double> pick = Left(cx, m.times.pick_by);
  if (moneymatch::PickTurn(cx.money)) {
    // Nothing here means players aren't set up yet; the row then says so, and its action passes
    // the empty value on to `go`.
    const std::optional<std::string> screen = SongSelectScreen(cx);
    Look::ListRow row;
    row.key = "songs";
    row.text = !screen ? S(cx, "SetUpPlayers")
               : one   ? S(cx, "PickSongOne")
                       : F(cx, "PickSong", {Value(song)});
    // The start clock replaces the pick clock when there is one; with neither time known the value
    // stays empty.
    row.value = start ? *start
                : pick
                    ? F(cx, "PickClock", {Value(moneymatch::Clock(cx.theme, pick)), Value(other)})
                    : std::string();
    row.accent = row.focus = true;
    // Copies the hook and the screen name, because the row is used after this call has returned
    // and `hooks` is only a reference.
    row.action = [go = hooks.go, screen](std::optional<PlayerNumber>) { go(screen); };
    return row;
  }
  if (moneymatch::ScoresComing(cx.money)) return Line(S(cx, "ScoresComing"), {}, false);
  const std::string picker = moneymatch::PickerName(cx.money, m);
  return Line(
      one ? F(cx, "TheyPickOne", {Value(picker)}) : F(cx, "TheyPick", {Value(picker), Value(song)}),
      start  ? *start
      : pick ? F(cx, "TheyPickClock", {Value(moneymatch::Clock(cx.theme, pick))})
             : std::string());
}

}  // namespace

bool OutOfMatchRoom(const TogetherContext& cx) {
  const moneymatch::CurrentMatch* c = OnlineCurrent(cx);
  // Being dropped isn't enough: the match must also be under a check or on its way back in.
  // Dropped with neither is the case MatchRoomLost looks for.
  return c && c->dropped && (c->checking || moneymatch::Rejoining(cx.money));
}

bool InMatchRoom(const TogetherContext& cx) {
  return moneymatch::InRoom(cx.money) || OutOfMatchRoom(cx);
}

bool MatchRoomLost(const TogetherContext& cx, bool online_only) {
  const std::optional<moneymatch::CurrentMatch>& c = moneymatch::LiveOf(cx.money).current;
  if (!c || (online_only && c->mode != MatchMode::Online) || !c->dropped) return false;
  // OutOfMatchRoom only looks at online matches, so with `online_only` false a dropped match of
  // another mode is lost as soon as the role is "none". Without a session service the answer is
  // false.
  return !OutOfMatchRoom(cx) && cx.multiplayer && cx.multiplayer->GetRole() == "none";
}

// Song 3 with no pick time and one abort gives "3|-|1"; once a chosen song waits it is
// "3|picked|1". The abort count makes the key new when a song is called off and the same number is
// played again.
std::string ForwardKey(const MoneyMatchView& match, bool chosen_waiting, int aborts) {
  const std::string song = match.song ? std::to_string(*match.song) : kNone;
  const std::string pick = chosen_waiting                ? std::string("picked")
                           : match.times.pick_by.empty() ? std::string(kNone)
                                                         : match.times.pick_by;
  return song + "|" + pick + "|" + std::to_string(aborts);
}

std::optional<std::string> ForwardDue(const TogetherContext& cx) {
  if (!moneymatch::InRoom(cx.money) || OutOfMatchRoom(cx) || !cx.multiplayer) return std::nullopt;
  const MoneyMatchView* m = moneymatch::Current(cx.money);
  if (!m || m->state != MatchState::Live) return std::nullopt;
  // A chosen song this device is missing doesn't count as waiting, so it alone is no reason to
  // send the players on.
  const bool waiting = cx.multiplayer->GetStage().Phase == "selected" &&
                       !moneymatch::MissingPick(cx.money).has_value();
  if (m->times.pick_by.empty() && !moneymatch::ServerPicks(*m) && !waiting) return std::nullopt;
  const moneymatch::LiveState& live = moneymatch::LiveOf(cx.money);
  // Matches every screen whose name starts this way; players who have just come back from choosing
  // songs are left in the room instead of being sent straight back.
  if (live.previous_screen.starts_with("ScreenSelectMusic")) return std::nullopt;
  if (!SongSelectScreen(cx)) return std::nullopt;
  std::string key = ForwardKey(*m, waiting, live.aborts);
  // An equal key means this turn was already forwarded; without the test each refresh would send
  // the players on again.
  if (key == live.forwarded) return std::nullopt;
  return key;
}

std::vector<Look::ListRow> MatchRoomRows(const TogetherContext& cx, const Multiplayer& session,
                                         const MatchRoomHooks& hooks) {
  std::vector<Look::ListRow> rows;
  const MoneyMatchView* m = moneymatch::Current(cx.money);
  const moneymatch::CurrentMatch* c = OnlineCurrent(cx);
  // Both are needed: `m` holds the match's terms and totals, `c` says which of its two players is
  // on this device.
  if (!m || !c) {
    rows.push_back(Line(S(cx, "Loading"), {}, false));
    return rows;
  }
  if (OutOfMatchRoom(cx)) {
    // While the match is still being checked no return time is shown; the rejoin clock comes only
    // after that.
    if (c->checking) {
      rows.push_back(Line(S(cx, "Checking")));
      return rows;
    }
    const std::optional<double> back = moneymatch::RejoinLeft(cx.money, *m, c->username);
    rows.push_back(
        Line(S(cx, "RoomRejoining"),
             back ? F(cx, "RoomRejoiningValue", {Value(moneymatch::Clock(cx.theme, back))}) : ""));
    return rows;
  }
  const moneymatch::SongAndCount n = moneymatch::SongNumber(cx.money, m);
  // Names and totals below are taken from the same index, so each score stays beside its player
  // whichever side is placed first.
  const std::array<moneymatch::PlacedSide, 2> placed = moneymatch::Placed(cx.money, *m);
  const auto name = [&cx](std::string_view username) {
    return moneymatch::NameOf(cx.money, username);
  };
  rows.push_back(Line(
      m->songs == 1 ? S(cx, "RoomSongOne") : F(cx, "RoomSong", {Value(n.song), Value(n.songs)}),
      F(cx, "RoomStanding",
        {Value(name(placed[0].side.username)),
         Value(moneymatch::Score(Total(*m, placed[0].side.username))),
         Value(name(placed[1].side.username)),
         Value(moneymatch::Score(Total(*m, placed[1].side.username)))})));
  rows.push_back(Line(name(c->username), S(cx, "RoomYou")));
  const moneymatch::MoneyMatchSide& them = moneymatch::OtherOf(*m, c->username);
  Look::ListRow other = Line(name(them.username));
  // Two devices in the lobby are taken as the other player being in the room. Failing that, a
  // running rejoin time shows a gold countdown, and with neither the row is dimmed.
  if (session.GetLobby().Devices.size() >= 2) {
    other.value = S(cx, "RoomIn");
  } else if (const std::optional<double> left =
                 moneymatch::RejoinLeft(cx.money, *m, them.username)) {
    other.value = F(cx, "OtherGone", {Value(moneymatch::Clock(cx.theme, left))});
    other.value_color = Look::Colors.Gold;
  } else {
    other.value = S(cx, "OtherNotInRoom");
    other.bright = false;
    other.dim = true;
  }
  rows.push_back(std::move(other));
  rows.push_back(TurnRow(cx, session, *m, c->username, hooks));
  // PickTurn is also the test under which TurnRow builds its own row keyed "songs", so this one is
  // left out then and the key isn't used twice.
  if (!moneymatch::PickTurn(cx.money)) {
    const std::optional<std::string> screen = SongSelectScreen(cx);
    Look::ListRow songs;
    songs.key = "songs";
    songs.text = screen ? S(cx, "GoToSongs") : S(cx, "SetUpPlayers");
    songs.accent = songs.focus = true;
    songs.action = [go = hooks.go, screen](std::optional<PlayerNumber>) { go(screen); };
    rows.push_back(std::move(songs));
  }
  Look::ListRow leave;
  leave.key = "leave";
  leave.text = S(cx, "LeaveMatch");
  // Shows the stake beside the choice, so the player sees the amount before asking to leave.
  leave.value = F(cx, "LeaveMatchValue", {Value(MoneyMatch::Money(m->stake_minor, m->currency))});
  leave.action = [leave_match = hooks.leave](std::optional<PlayerNumber>) { leave_match(); };
  rows.push_back(std::move(leave));
  return rows;
}

MatchHeading MatchRoomHeading(const TogetherContext& cx, const Multiplayer& session) {
  MatchHeading h;
  const MoneyMatchView* m = moneymatch::Current(cx.money);
  // Tested before the match is looked at: while joining, the only useful hint is how to stop, and
  // the terms stay empty.
  if (session.GetState() == "connecting") {
    h.title = Look::AllCapitals(S(cx, "JoiningRoom"));
    h.hints = "START CHOOSE • BACK STOP JOINING";
    h.touch = "TAP CANCEL TO STOP JOINING";
    return h;
  }
  const bool out = OutOfMatchRoom(cx);
  h.hints = S(cx, out ? "CardHintsBack" : "RoomHints");
  h.touch = S(cx, out ? "CardHintsBackTouch" : "RoomHintsTouch");
  // Without the match the hints are already filled in but the title is empty and `known` is false,
  // so the caller keeps the room's own title.
  if (!m) return h;
  h.known = true;
  const std::array<moneymatch::PlacedSide, 2> placed = moneymatch::Placed(cx.money, *m);
  h.title = Look::AllCapitals(F(cx, "Versus",
                                {Value(moneymatch::NameOf(cx.money, placed[0].side.username)),
                                 Value(moneymatch::NameOf(cx.money, placed[1].side.username))}));
  h.terms = moneymatch::Terms(cx.theme, moneymatch::TermsOf(*m));
  return h;
}

std::string AfterMatchRoom(const TogetherContext& cx) {
  // SongSelectScreen serves only as the test that players are set up; the screen returned comes
  // from SelectMusicOrCourse.
  return SongSelectScreen(cx) ? SelectMusicOrCourse(cx.system) : cx.branch.ask("TitleMenu");
}

}  // namespace qlv::together
