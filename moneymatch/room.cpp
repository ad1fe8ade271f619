// The online room of the match played here: joining it as the player here, keeping this game
// in it, joining again by itself when it is lost, and the picks.

#include <algorithm>
#include <cstdio>
#include <memory>

#include "moneymatch/actions.hpp"
#include "moneymatch/clock.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/reading.hpp"
#include "moneymatch/words.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/messages.hpp"
#include "platform/multiplayer.hpp"
#include "platform/songs.hpp"
#include "platform/theme.hpp"

namespace qlv::moneymatch {
namespace {

double GameNow(const MoneyMatchContext& cx) {
  return cx.clock.seconds();
}

std::string Say(const MoneyMatchContext& cx, const char* key) {
  return cx.theme.get_string(kStrings, key);
}

// Null when no match is current or it has another mode, which makes this the guard of nearly
// everything below. The pointer leads into LiveState and is void once the current match is reset
// or replaced, so callbacks fetch it again.
CurrentMatch* Online(const MoneyMatchContext& cx) {
  LiveState& s = LiveOf(cx);
  return s.current && s.current->mode == MatchMode::Online ? &*s.current : nullptr;
}

bool MatchLive(const MoneyMatchContext& cx) {
  const MoneyMatchView* v = Current(cx);
  return v && v->state == MatchState::Live;
}

void Changed(const MoneyMatchContext& cx) {
  // Synced before the broadcast, so that listeners don't meet the store as it was before the
  // change.
  SyncStore(cx);
  cx.messages.broadcast(kMoneyMatchChanged);
}

// The player's sign-in ended while the game was out of the room: the match goes on without
// this game.
void SignedOut(const MoneyMatchContext& cx, long serial) {
  LiveState& s = LiveOf(cx);
  CurrentMatch* c = Online(cx);
  // A callback from an earlier play carries that play's serial and must not end the one now
  // current.
  if (!c || c->serial != serial) return;
  cx.log.info(
      "Money match: its player isn't signed in here any more; the match goes on without "
      "this game");
  // A copy, because the reset below destroys what `c` points to while its id, name and drop time
  // are needed to the end.
  const CurrentMatch gone = *c;
  s.current.reset();
  s.picking.reset();
  s.stage.reset();
  s.called_off.reset();
  if (cx.multiplayer) cx.multiplayer->SetManagedPicker(false);
  ReadingState& r = ReadingOf(cx);
  // With these entries gone the player's list counts as never read, so Poll asks for it soon after
  // the player signs in again.
  r.loaded.erase(Lower(gone.username));
  r.polled.erase(Lower(gone.username));
  // The bar closes the id, so that clearing the notices of m1 leaves those of m12 alone. Once
  // erased, the match's notices can be said again.
  const std::string prefix = gone.id + "|";
  for (auto it = r.noticed.begin(); it != r.noticed.end();)
    it = it->starts_with(prefix) ? r.noticed.erase(it) : std::next(it);
  // With the need set to None, a later view that needs something differs from the stored one, and
  // Keep treats it as news.
  if (auto views = StoreOf(cx).views.find(Lower(gone.username)); views != StoreOf(cx).views.end())
    if (auto v = views->second.find(gone.id); v != views->second.end())
      v->second.needs = MatchNeeds::None;
  std::optional<double> back_by;
  // The time to be back runs from the drop, not from the sign-out: with a limit of 60 seconds, a
  // drop at 100 noticed as a sign-out at 130 gives 160. A match last seen with fewer than two
  // devices in its room gets no such time.
  if (gone.together)
    back_by = (gone.dropped ? gone.dropped_at : GameNow(cx)) + ClockSeconds(cx, MatchClock::Rejoin);
  s.signed_out = SignedOutMatch{gone.id, gone.username, back_by};
  Value params = Value::table(true);
  // This kind isn't in NoticeKind, so the message carries the table alone, without a typed
  // payload.
  params.as_table().set("Kind", std::string("SignedOut"));
  params.as_table().set("Username", gone.username);
  params.as_table().set("Id", gone.id);
  cx.messages.broadcast(kMoneyMatchNotice, params);
  Changed(cx);
}

// Reads the match as the player to learn what a loss meant.
void AfterDrop(const MoneyMatchContext& cx) {
  CurrentMatch* c = Online(cx);
  if (!c) return;
  const PlayerHere* player = Player(cx, c->username);
  if (!player) return SignedOut(cx, c->serial);
  // RoomChanged and RejoinTick both test this flag, so a second read of this sort doesn't start
  // while one is on its way.
  c->reading = true;
  const long serial = c->serial;
  const std::string id = c->id, username = c->username;
  Read(cx, *player, id, [&cx, serial, username](bool ok, const std::optional<ApiError>&) {
    CurrentMatch* c = Online(cx);
    // Another play may have begun while the answer was on its way; its serial differs, and this
    // answer has no say over it.
    if (!c || c->serial != serial) return;
    c->reading = false;
    // The game has joined again in the meantime, so there is no loss left to explain.
    if (c->joined) return;
    if (!ok) {
      if (!Player(cx, username)) return SignedOut(cx, serial);
      // The read failed but the player is still signed in, so RejoinTick reads again in a second.
      // `checking` stays as it was and goes on holding joins back if it did before.
      c->read_at = GameNow(cx) + 1;
      return Changed(cx);
    }
    c->checking = false;
    c->read_at.reset();
    const MoneyMatchView* v = Current(cx);
    if (v && v->state == MatchState::Live) {
      // A taken place together with a view that doesn't ask this player to play is understood as
      // the match going on elsewhere, which stops the automatic joins. Otherwise a time of 0 makes
      // a join due at the next tick, unless one is already set.
      if (c->taken && v->needs != MatchNeeds::Play)
        c->elsewhere = true;
      else if (!c->retry_at)
        c->retry_at = 0;
    }
    Changed(cx);
  });
}

bool JoinAgain(const MoneyMatchContext& cx) {
  CurrentMatch* c = Online(cx);
  const MoneyMatchView* v = Current(cx);
  const PlayerHere* player = c ? Player(cx, c->username) : nullptr;
  if (!c || !v || v->room_url.empty() || !player || !cx.multiplayer) return false;
  // Counted only once everything a join needs is there, so the number logged on the return is that
  // of real attempts.
  ++c->tries;
  const std::optional<bool> joined = cx.multiplayer->JoinUrl(v->room_url, player->account->token);
  if (!joined) return false;
  // `dropped` stays set after a successful join; RoomChanged clears it when the room reports its
  // lobby.
  if (*joined) c->joined = true;
  return *joined;
}

}  // namespace

PlayResult Play(const MoneyMatchContext& cx, const std::string& id, const std::string& username) {
  LiveState& s = LiveOf(cx);
  const MoneyMatchView* v = View(cx, id, Lower(username));
  const PlayerHere* player = Player(cx, username);
  // These refusals come before the room is left or the match replaced, so they leave both as they
  // were.
  if (!v || v->room_url.empty() || !player) return {false, Say(cx, "NoRoom")};
  if (!cx.multiplayer || !cx.multiplayer->OffersManagedRooms()) return {false, Say(cx, "NoRooms")};
  if (s.needs_update) return {false, Say(cx, "UpdateGameRoom")};
  RankedMode(cx);
  if (cx.multiplayer->IsActive()) cx.multiplayer->Leave();
  const std::string url = v->room_url;
  const std::optional<bool> joined = cx.multiplayer->JoinUrl(url, player->account->token);
  // The current match is replaced only below this point, so a refused join doesn't start a new
  // one.
  if (!joined || !*joined) return {false, cx.multiplayer->GetLastError()};
  std::optional<CurrentMatch> before = std::move(s.current);
  s.current = CurrentMatch{};
  CurrentMatch& c = *s.current;
  c.id = id;
  c.mode = MatchMode::Online;
  c.username = player->username();
  c.joined = true;
  // A fresh serial for each play, even of the same match, makes callbacks from the play before it
  // void.
  c.serial = ++s.serials;
  // Playing a dropped match again continues the same absence: the drop time is carried over so the
  // log covers all of it, and two earlier tries make this the third.
  if (before && before->id == id && before->dropped) {
    c.dropped = true;
    c.dropped_at = before->dropped_at;
    c.tries = before->tries + 1;
  } else if (!before || before->id != id) {
    // These start afresh for another match only; playing the same match again keeps them.
    s.counted_song.reset();
    s.linked.clear();
  }
  // From here on everything is cleared on each play, the same match included.
  s.result.reset();
  s.result_shown = false;
  s.uncounted.clear();
  s.songs_over = 0;
  s.strip_said.clear();
  s.strip_turns.clear();
  s.picking.reset();
  s.called_off.reset();
  s.forwarded.clear();
  Changed(cx);
  return {true, {}};
}

void RoomChanged(const MoneyMatchContext& cx) {
  CurrentMatch* c = Online(cx);
  if (!c || !cx.multiplayer) return;
  Multiplayer& mp = *cx.multiplayer;
  LiveState& s = LiveOf(cx);
  if (mp.IsActive()) {
    // An active connection isn't enough to be back: until the room reports its lobby the drop
    // stands, with its time and its tries.
    if (c->dropped && c->joined && mp.GetState() == "lobby") {
      char line[120];
      std::snprintf(line, sizeof line,
                    "Money match: back in the room %.1f s after leaving it (try %d)",
                    GameNow(cx) - c->dropped_at, c->tries);
      cx.log.info(line);
      c->dropped = c->checking = c->elsewhere = c->taken = false;
      c->retry_at.reset();
      c->read_at.reset();
      c->tries = 0;
      // News may have been missed while the game was out, so the match is read again for each
      // player here who has it.
      ReadAll(cx, c->id);
      Changed(cx);
      cx.messages.broadcast(kMoneyMatchRejoined);
    }
    UpdatePicker(cx);
    return;
  }
  // `joined` is cleared with the first report of a loss, so further calls while out of the room do
  // nothing.
  if (!c->joined) return;
  c->joined = false;
  // A join that succeeds but is lost again before the lobby belongs to the same absence, because
  // `dropped` is still set. The time, the log line and the dropped message are for the first loss
  // only.
  const bool first = !c->dropped;
  c->dropped = true;
  s.picking.reset();
  const std::optional<int> told = mp.GetLastCloseCode();
  const int code = told.value_or(0);
  const std::string bye = mp.GetLastBye().value_or(std::string());
  if (first) {
    c->dropped_at = GameNow(cx);
    c->tries = 0;
    char line[160];
    std::snprintf(line, sizeof line, "Money match: out of the room (close code %d%s%s)", code,
                  bye.empty() ? "" : ", ", bye.substr(0, 40).c_str());
    cx.log.info(line);
  }
  const MoneyMatchView* v = Current(cx);
  // A match without a stored view counts as over, so nothing is scheduled to get back into it.
  const bool over = !v || Over(v);
  // Another join would meet the same refusal, so the pending times are cleared and `needs_update`
  // stops both RejoinTick and RejoinNow.
  if (bye == "update_game" && !over) {
    s.needs_update = true;
    TooOld(cx) = true;
    c->checking = c->taken = c->elsewhere = false;
    c->retry_at.reset();
    c->read_at.reset();
    cx.log.info(
        "Money match: the room takes no game as old as this one; it isn't asked again "
        "until Quorlavine is updated");
    ReadAll(cx, c->id);
    Changed(cx);
    if (first) cx.messages.broadcast(kMoneyMatchDropped);
    return;
  }
  // These are losses the room itself may have meant: a bye, one of the listed codes, or no close
  // code at all. They are looked into before any join. Any other code without a bye is taken as a
  // broken connection and joined again soon.
  const bool rooms_doing = !bye.empty() || code == room_close::kMatchEnded ||
                           code == room_close::kPlaceTaken || code == room_close::kNotAPlayer ||
                           code == room_close::kSignInInvalid || !told;
  bool scheduled = false;
  if (rooms_doing) {
    if (!over) c->checking = true;
    // A missing close code counts as taken too, which leaves it to AfterDrop to decide by the view
    // whether the match goes on elsewhere.
    c->taken = code == room_close::kPlaceTaken || code == room_close::kNotAPlayer || !told;
    c->retry_at.reset();
    // On a repeated loss the read waits a second, so a room that lets the game in and puts it out
    // again isn't asked without pause.
    if (!over && !first) {
      if (!c->read_at) c->read_at = GameNow(cx) + 1;
      scheduled = true;
    }
  } else if (!over) {
    c->taken = false;
    // Zero is due at any game clock, so the first join comes at the next tick; after a further
    // loss it waits a second.
    c->retry_at = first ? 0 : GameNow(cx) + 1;
  }
  if (!over && !scheduled && !c->reading) AfterDrop(cx);
  // The match is looked up afresh because AfterDrop can end in SignedOut, which resets it; `c`
  // must not be used after that call.
  if (over && Online(cx)) ReadAll(cx, Online(cx)->id);
  Changed(cx);
  if (first) cx.messages.broadcast(kMoneyMatchDropped);
}

void RejoinTick(const MoneyMatchContext& cx) {
  CurrentMatch* c = Online(cx);
  if (!c || !c->dropped || c->joined || c->elsewhere || LiveOf(cx).needs_update || !MatchLive(cx))
    return;
  // A join needs the player's token, so without a sign-in the match is let go instead of being
  // tried again and again.
  if (!Player(cx, c->username)) return SignedOut(cx, c->serial);
  const double now = GameNow(cx);
  // A due read goes before a due join, since its answer may show that no join should be made.
  if (c->read_at && *c->read_at <= now && !c->reading) {
    c->read_at.reset();
    AfterDrop(cx);
    return;
  }
  // Until it is known what the loss meant, no join is tried.
  if (c->checking) return;
  if (c->retry_at && *c->retry_at <= now) {
    // Cleared before the attempt and set a second ahead only if it fails. The match is looked up
    // again for that, in case the attempt changed it.
    c->retry_at.reset();
    if (!JoinAgain(cx)) {
      if (CurrentMatch* still = Online(cx)) still->retry_at = now + 1;
    }
    Changed(cx);
  }
}

bool RejoinNow(const MoneyMatchContext& cx) {
  CurrentMatch* c = Online(cx);
  if (!c || !c->dropped || c->joined || LiveOf(cx).needs_update) return false;
  // The player's own wish overrides what was concluded so far, as `elsewhere` or `checking` would
  // hold RejoinTick back. The join itself isn't made here but at the next tick.
  c->elsewhere = c->checking = c->taken = false;
  c->retry_at = 0;
  Changed(cx);
  return true;
}

bool Rejoining(const MoneyMatchContext& cx) {
  const CurrentMatch* c = Online(cx);
  // `joined` isn't tested, so this stays true between a successful join and the room's lobby, as
  // well as between tries.
  return c && c->dropped && !c->elsewhere && !LiveOf(cx).needs_update && MatchLive(cx);
}
bool Checking(const MoneyMatchContext& cx) {
  const CurrentMatch* c = Online(cx);
  return c && c->dropped && c->checking;
}
bool Elsewhere(const MoneyMatchContext& cx) {
  const CurrentMatch* c = Online(cx);
  return c && c->elsewhere;
}
bool NeedsUpdate(const MoneyMatchContext& cx) {
  return LiveOf(cx).needs_update;
}
bool RoomTooOld(const MoneyMatchContext& cx) {
  return LiveOf(cx).needs_update || LiveOf(cx).update_heard;
}

std::optional<double> SignedOutLeft(const MoneyMatchContext& cx, std::string_view id,
                                    std::string_view username) {
  const std::optional<SignedOutMatch>& gone = LiveOf(cx).signed_out;
  if (!gone || gone->id != id || !SameName(gone->username, username) || !gone->back_by)
    return std::nullopt;
  // With a time of 160 this gives 10 at 150 and 0 at 170, never a negative number. Zero means the
  // time has run out, none that there is no such time.
  return std::max(0.0, *gone->back_by - GameNow(cx));
}

bool ServerPicks(const MoneyMatchView& match) {
  // A live online match that has a song but names no picker leaves the choice to the server.
  return match.mode == MatchMode::Online && match.state == MatchState::Live && match.song &&
         match.picker.empty();
}

std::string PickerName(const MoneyMatchContext& cx, const MoneyMatchView& match) {
  return ServerPicks(match) ? Say(cx, "TheServer") : NameOf(cx, match.picker);
}

bool PickTurn(const MoneyMatchContext& cx) {
  if (!InRoom(cx)) return false;
  const MoneyMatchView* v = Current(cx);
  if (!v || v->state != MatchState::Live || v->needs != MatchNeeds::Pick) return false;
  // The stored view can lag behind the room, so a stage already selected or started ends the turn
  // even while the view still needs a pick.
  const std::string phase = cx.multiplayer->GetStage().Phase;
  return phase != "selected" && phase != "started";
}

bool PickNext(const MoneyMatchContext& cx) {
  if (!InRoom(cx) || PickTurn(cx)) return false;
  const MoneyMatchView* v = Current(cx);
  if (!v || ServerPicks(*v) || !SameName(v->picker, Online(cx)->username)) return false;
  // The view names this player as picker but the turn hasn't come; with fewer than two devices in
  // the lobby, the other side is what it waits for.
  return cx.multiplayer->GetLobby().Devices.size() < 2;
}

bool ScoresComing(const MoneyMatchContext& cx) {
  if (!InRoom(cx) || PickTurn(cx)) return false;
  const MoneyMatchView* v = Current(cx);
  // A pick time that is already set means the next pick is open, so no scores are being waited
  // for.
  if (!v || !v->times.pick_by.empty()) return false;
  const std::string phase = cx.multiplayer->GetStage().Phase;
  return phase == "finished" || phase == "results" || SameName(v->picker, Online(cx)->username);
}

std::optional<std::string> MissingPick(const MoneyMatchContext& cx) {
  if (!InRoom(cx)) return std::nullopt;
  const MoneyMatchView* v = Current(cx);
  if (!v || !ServerPicks(*v)) return std::nullopt;
  const MultiplayerStage stage = cx.multiplayer->GetStage();
  // Before the stage is selected there is no song to judge, and "found" is the one result that
  // counts as having it.
  if ((stage.Phase != "selected" && stage.Phase != "started") || stage.SongMatch == "found")
    return std::nullopt;
  return stage.Title;
}

std::optional<int> NotSharedLeft(const MoneyMatchContext& cx) {
  if (!InRoom(cx)) return std::nullopt;
  return cx.multiplayer->GetLobby().NotSharedLeft;
}

void UpdatePicker(const MoneyMatchContext& cx) {
  if (!cx.multiplayer || !cx.multiplayer->IsActive()) return;
  if (cx.multiplayer->OffersManagedRooms()) cx.multiplayer->SetManagedPicker(PickTurn(cx));
  CurrentMatch* c = Online(cx);
  // Left at its last value while the game is dropped, so SignedOut can still tell whether both
  // sides had been in the room.
  if (c && InRoom(cx) && !c->dropped) c->together = cx.multiplayer->GetLobby().Devices.size() >= 2;
}

bool PicksOnSongSelect(const MoneyMatchContext& cx) {
  return cx.multiplayer && cx.multiplayer->OffersManagedRooms();
}

bool ControlsElsewhere(const std::vector<PlayerNumber>& held,
                       const std::vector<PlayerNumber>& ours) {
  // With P1 and P2 held and only P1 ours, P2 makes this true; nothing held gives false.
  for (PlayerNumber pn : held)
    if (std::find(ours.begin(), ours.end(), pn) == ours.end()) return true;
  return false;
}

nlohmann::json MoneyMatchPick::Body() const {
  nlohmann::json body{{"song", song}, {"steps_type", steps_type}, {"difficulty", difficulty}};
  if (chart) body["chart"] = *chart;
  return body;
}

std::optional<MoneyMatchPick> PickOf(const MoneyMatchContext& cx, const Song* song,
                                     const Steps* chart) {
  if (!song || !chart) return std::nullopt;
  const std::optional<std::string> digest = cx.songs.song_file_sha1(*song);
  // The song is named by its file's digest, so without one there is no pick to send.
  if (!digest || digest->empty()) return std::nullopt;
  MoneyMatchPick pick;
  pick.song = *digest;
  std::string type = chart->steps_type.str();
  // The prefix goes, then the case, then the underscores: StepsType_Dance_Single becomes
  // dance-single.
  if (type.starts_with("StepsType_")) type = type.substr(std::string_view("StepsType_").size());
  type = AsciiLower(type);
  std::replace(type.begin(), type.end(), '_', '-');
  pick.steps_type = type;
  std::string difficulty = chart->difficulty.str();
  // The difficulty loses its prefix but keeps its case: Difficulty_Hard becomes Hard.
  if (difficulty.starts_with("Difficulty_"))
    difficulty = difficulty.substr(std::string_view("Difficulty_").size());
  pick.difficulty = difficulty;
  // The chart counts itself, so more than one means that type and difficulty don't tell it apart,
  // as with two Edit charts of one type.
  int alike = 0;
  for (const Steps& s : song->steps)
    if (std::string_view(s.steps_type) == std::string_view(chart->steps_type) &&
        std::string_view(s.difficulty) == std::string_view(chart->difficulty))
      ++alike;
  if (alike > 1) {
    // The hash is added only if it is 16 hexadecimal digits once in lower case; otherwise the pick
    // goes out without a chart.
    const std::string hash = AsciiLower(chart->hash.view());
    const bool hex16 = hash.size() == 16 && std::all_of(hash.begin(), hash.end(), [](char c) {
                         return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                       });
    if (hex16) pick.chart = hash;
  }
  return pick;
}

void Pick(const MoneyMatchContext& cx, const Song* song, const Steps* chart, PickDone done) {
  LiveState& s = LiveOf(cx);
  CurrentMatch* c = Online(cx);
  const PlayerHere* player = c ? Player(cx, c->username) : nullptr;
  const std::optional<MoneyMatchPick> pick = PickOf(cx, song, chart);
  if (!player || !pick) {
    if (done) done(false, nullptr, {});
    return;
  }
  // Set before the answer so the screens can show the pick at once. A failed answer takes it back;
  // after a success it stays until the room selects a song or calls the stage off.
  s.picking = RoomPicking{song->title.str(), pick->difficulty, chart->meter};
  cx.messages.broadcast(kMoneyMatchChanged);
  Answer(cx, *player, c->id, MatchVerb::Pick, pick->Body(),
         [&cx, done = std::move(done)](bool ok, const MoneyMatchView* match,
                                       const std::optional<ApiError>& error) {
           if (!ok) LiveOf(cx).picking.reset();
           cx.messages.broadcast(kMoneyMatchChanged);
           if (!done) return;
           ErrorContext context;
           context.pick = true;
           done(ok, match, ok ? std::string() : ErrorText(cx, error ? &*error : nullptr, context));
         });
}

void SongSelected(const MoneyMatchContext& cx) {
  if (!InRoom(cx)) return;
  LiveState& s = LiveOf(cx);
  const MultiplayerStage stage = cx.multiplayer->GetStage();
  // A pick still pending marks the selected song as this player's own, so it has to be read before
  // the reset below.
  s.stage = RoomStage{stage.Title, stage.SongMatch != "found", s.picking.has_value(), false};
  s.picking.reset();
  // A song that is missing here leaves the earlier called-off note standing.
  if (!s.stage->missing) s.called_off.reset();
  cx.messages.broadcast(kMoneyMatchChanged);
}

void StagePlayed(const MoneyMatchContext& cx) {
  if (!InRoom(cx)) return;
  // StageAborted uses this to tell a song that had begun from one called off before its start.
  if (LiveState& s = LiveOf(cx); s.stage) s.stage->started = true;
}

void StageAborted(const MoneyMatchContext& cx) {
  if (!InRoom(cx)) return;
  LiveState& s = LiveOf(cx);
  ++s.aborts;
  // The order decides: a song that had begun isn't called off, then comes this player's own pick,
  // then another's song that is missing here. A song picked by another, present here and not yet
  // started, leaves the note unchanged.
  if (s.stage && s.stage->started && !s.picking) {
    s.called_off.reset();
  } else if (s.picking || (s.stage && s.stage->mine)) {
    // The title the room reported comes first; the pending pick's title serves only when the stage
    // has none.
    std::string title = s.stage && !s.stage->title.empty() ? s.stage->title
                        : s.picking                        ? s.picking->title
                                                           : std::string();
    s.called_off = CalledOff{std::move(title), true};
  } else if (s.stage && s.stage->missing) {
    s.called_off = CalledOff{s.stage->title, false};
  }
  s.stage.reset();
  s.picking.reset();
  if (CurrentMatch* c = Online(cx)) ReadAll(cx, c->id);
  cx.messages.broadcast(kMoneyMatchChanged);
}

void ScreenChanged(const MoneyMatchContext& cx, const std::string& name) {
  LiveState& s = LiveOf(cx);
  // Without this test a repeated name would push the current screen into `previous_screen` and
  // lose the real one.
  if (name == s.screen) return;
  s.previous_screen = std::move(s.screen);
  s.screen = name;
}

}  // namespace qlv::moneymatch
