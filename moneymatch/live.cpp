/*
 * Runs the money match played on this machine: which match it is, whether it is live here, whose
 * turn it is side by side, and which option rules hold. Views of matches arrive at Follow, which
 * starts a side-by-side match through GoLive and ends the current one through Finish; Done then
 * lets go of it. Live is the gate that turns, strips and rules pass first. LiveState holds the
 * match and LiveScript what ForgetLiveScript drops, while SyncStore copies the current id and
 * liveness to the store after they change.
 */
#include "moneymatch/live.hpp"

#include <algorithm>
#include <cmath>

#include "core/game_mode.hpp"
#include "moneymatch/actions.hpp"
#include "moneymatch/clock.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/ranked_options.hpp"
#include "moneymatch/reading.hpp"
#include "moneymatch/tokens.hpp"
#include "moneymatch/words.hpp"
#include "platform/clock.hpp"
#include "platform/game_options.hpp"
#include "platform/messages.hpp"
#include "platform/multiplayer.hpp"
#include "platform/online_client.hpp"
#include "platform/players.hpp"
#include "platform/preferences.hpp"
#include "platform/screens.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/theme.hpp"
#include "players/offline_client.hpp"
#include "players/player_option_rows.hpp"

namespace qlv::moneymatch {
namespace {

constexpr PlayerNumber kSides[] = {PlayerNumber::P1, PlayerNumber::P2};

double GameNow(const MoneyMatchContext& cx) {
  return cx.clock.seconds();
}

// A preference as a number; nothing where it can't be read as one.
std::optional<double> NumberPref(const MoneyMatchContext& cx, const char* name) {
  if (!cx.prefs.exists(name)) return std::nullopt;
  const Value v = cx.prefs.get(name);
  if (v.is_number()) return v.as_number();
  // A switch reads as 1 or 0, so it can be held against the same limits as a number.
  if (v.is_bool()) return v.as_bool() ? 1.0 : 0.0;
  return std::nullopt;
}
bool BoolPref(const MoneyMatchContext& cx, const char* name) {
  if (!cx.prefs.exists(name)) return false;
  const Value v = cx.prefs.get(name);
  // A numeric 0 counts as off, whatever truthy() says of it.
  return v.truthy() && !(v.is_number() && v.as_number() == 0);
}

OnlineClient& Client(const MoneyMatchContext& cx) {
  return Quorlavine(cx.system);
}

}  // namespace

LiveState& LiveOf(const MoneyMatchContext& cx) {
  return cx.part<LiveState>();
}
LiveScript& LiveScriptOf(const MoneyMatchContext& cx) {
  return cx.part<LiveScript>();
}
void ForgetLiveScript(const MoneyMatchContext& cx) {
  LiveScriptOf(cx) = LiveScript{};
}

// The store holds copies: a change to `s.current`, or to what Live reads, shows there only once
// this has run.
void SyncStore(const MoneyMatchContext& cx) {
  MoneyMatchStore& store = StoreOf(cx);
  const LiveState& s = LiveOf(cx);
  store.current = s.current ? s.current->id : std::string();
  store.live = Live(cx);
}

// ---- The match played here

const MoneyMatchView* Current(const MoneyMatchContext& cx) {
  const LiveState& s = LiveOf(cx);
  if (!s.current) return nullptr;
  // An online match prefers the view of the player who plays it, looked up by lower-cased name,
  // since the other player's view has a different side as its own. Any kept view serves otherwise.
  // The answer can be null while `s.current` is set.
  if (s.current->mode == MatchMode::Online) {
    if (const MoneyMatchView* v = View(cx, s.current->id, Lower(s.current->username))) return v;
  }
  return Any(cx, s.current->id);
}

bool InRoom(const MoneyMatchContext& cx) {
  const LiveState& s = LiveOf(cx);
  return s.current && s.current->mode == MatchMode::Online && s.current->joined && cx.multiplayer &&
         cx.multiplayer->IsActive();
}

// A view in state Live is not enough. Online, the player must also be in the match's room; side by
// side, the client must be carrying this very id, which GoLive sets and Finish clears. Current
// gives null without `s.current`, so a view proves that `s.current` may be read.
bool Live(const MoneyMatchContext& cx) {
  const LiveState& s = LiveOf(cx);
  const MoneyMatchView* v = Current(cx);
  if (!v || v->state != MatchState::Live) return false;
  if (s.current->mode == MatchMode::Online) return InRoom(cx);
  if (!Client(cx).CarriesMoneyMatches()) return false;
  const std::optional<std::string> carried = Client(cx).GetMoneyMatch();
  return carried && *carried == v->id;
}

bool OutOfRoom(const MoneyMatchContext& cx) {
  const LiveState& s = LiveOf(cx);
  // The `dropped` mark is needed too, so an online match whose room was not joined yet does not
  // count as left.
  if (!s.current || s.current->mode != MatchMode::Online || !s.current->dropped) return false;
  const MoneyMatchView* v = Current(cx);
  return v && v->state == MatchState::Live;
}

// Has three answers: a name, an empty text, or nothing. The empty text goes to a side with no
// human player, during an online match or on the screen named in `keeps_free`; a player of the
// match gets their name.
std::optional<std::string> FooterName(const MoneyMatchContext& cx, PlayerNumber pn) {
  const LiveState& s = LiveOf(cx);
  const bool human = cx.players.is_human_player(pn);
  if (!Live(cx) && !OutOfRoom(cx)) {
    if (!s.keeps_free.empty() && s.keeps_free == cx.screens.top_screen_name() && !human)
      return std::string();
    return std::nullopt;
  }
  if (const MoneyMatchView* v = Current(cx)) {
    if (const PlayerHere* p = OnSide(cx, pn)) {
      if (SameName(p->username(), v->challenger.username) ||
          SameName(p->username(), v->opponent.username))
        return NameOf(cx, p->username());
    }
  }
  if (s.current && s.current->mode == MatchMode::Online && !human) return std::string();
  return std::nullopt;
}

// Gives the first problem found, and a preference that is missing or unreadable counts as
// harmless. The small margins let rounding through: a scale of 1.00005 passes, 1.5 does not, and
// one below 1 is no problem. PlayProblem builds string names from these words
// ("MachineJudgingStrip"), so a new word needs its own string.
std::optional<std::string> MachineProblem(const MoneyMatchContext& cx) {
  if (NumberPref(cx, "TimingWindowScale").value_or(1) > 1.0001) return "Judging";
  if (NumberPref(cx, "LifeDifficultyScale").value_or(1) > 1.0001) return "Life";
  if (BoolPref(cx, "MercifulDrain")) return "Life";
  if (NumberPref(cx, "PadStickSeconds").value_or(0) > 0.0001) return "Pad";
  return std::nullopt;
}

const std::vector<std::string>& RankedProblems(const MoneyMatchContext& cx) {
  LiveScript& script = LiveScriptOf(cx);
  const double now = GameNow(cx);
  // The list is kept for one second of the game clock, an empty one included. Callers get a
  // reference to the kept list, which a later call may rewrite.
  if (script.problems_at && now - *script.problems_at < 1) return script.problems;
  script.problems.clear();
  script.problems_at = now;
  for (PlayerNumber pn : kSides) {
    if (!cx.players.is_human_player(pn)) continue;
    const std::optional<std::vector<std::string>> words = Client(cx).GetRankingProblems(pn);
    // If the client has no answer for one player, the whole list is dropped, so the other player's
    // problems are not shown either until the next reading.
    if (!words) {
      script.problems.clear();
      return script.problems;
    }
    for (const std::string& w : *words) {
      if (w == "failed" || w == "game type" || w == "solo style") continue;
      // Two players with the same problem give one entry.
      if (std::find(script.problems.begin(), script.problems.end(), w) == script.problems.end())
        script.problems.push_back(w);
    }
  }
  return script.problems;
}

// The machine's problem goes before the players', and only the first of theirs is worded.
std::optional<std::string> PlayProblem(const MoneyMatchContext& cx) {
  if (!Live(cx)) return std::nullopt;
  if (const std::optional<std::string> kind = MachineProblem(cx))
    return cx.theme.get_string(kStrings, "Machine" + *kind + "Strip");
  const std::vector<std::string>& problems = RankedProblems(cx);
  if (problems.empty()) return std::nullopt;
  // Spaces become underscores: a problem "a b" looks for "Problem_a_b". Without such a string the
  // client's own word is shown.
  std::string key = "Problem_" + problems.front();
  std::replace(key.begin(), key.end(), ' ', '_');
  const std::string word =
      cx.theme.has_string(kStrings, key) ? cx.theme.get_string(kStrings, key) : problems.front();
  return FormatPrintf(cx.theme.get_string(kStrings, "ProblemStrip"), {Value(word)});
}

void RankedMode(const MoneyMatchContext& cx) {
  if (!cx.loaded() || !cx.tl().Global) return;
  GlobalRecord& g = cx.global();
  // Remembered before the mode is overwritten: the players' mods, the metrics and the message
  // follow only a real change, while the mode's preferences are set again on each call. The
  // message goes last, so listeners find the new preferences and metrics in place.
  const bool changed = g.GameMode != "ITG";
  g.GameMode = "ITG";
  if (changed)
    for (PlayerNumber pn : kSides)
      if (cx.players.is_human_player(pn)) ApplyMods(cx.system, pn);
  SetGameModePreferences(cx.system);
  if (changed) {
    cx.theme.reload_metrics();
    cx.messages.broadcast(kGameModeChanged);
  }
}

namespace {

// A side-by-side match goes live here with its token.
void GoLive(const MoneyMatchContext& cx, const MoneyMatchView& match) {
  const std::string* token = TokenOf(cx, match.id);
  OnlineClient& client = Client(cx);
  if (!token || !client.CarriesMoneyMatches()) return;
  // Follow comes here for each live view of the match. Without this return, every such view would
  // wipe the songs counted so far and start the match anew.
  if (const std::optional<std::string> carried = client.GetMoneyMatch(); carried == match.id)
    return;
  LiveState& s = LiveOf(cx);
  s.current = CurrentMatch{};
  s.current->id = match.id;
  s.current->mode = MatchMode::Local;
  // Each start gets a new number, even when the same match id goes live again.
  s.current->serial = ++s.serials;
  s.linked.clear();
  s.uncounted.clear();
  s.strip_said.clear();
  s.strip_turns.clear();
  s.songs_over = 0;
  s.counted_song.reset();
  s.result.reset();
  s.result_shown = false;
  RankedMode(cx);
  const std::string carried_token = *token;  // the store may change under the call
  client.SetMoneyMatch(match.id, carried_token);
  LiveScript& script = LiveScriptOf(cx);
  // Without a pick length the turns run on the defaults, so the options are asked for, once,
  // through whichever player is here. The flag is set before the request because Options may
  // answer at once.
  if (!ClockLengthsOf(cx).pick && !script.options_asked) {
    const PlayerHere* p = Player(cx, match.challenger);
    if (!p) p = Player(cx, match.opponent);
    if (p) {
      script.options_asked = true;
      Options(cx, *p);
    }
  }
  // Must follow SetMoneyMatch: Live checks the id the client carries, so before that the store
  // would say not live and ApplyRules would do nothing.
  SyncStore(cx);
  ApplyRules(cx);
}

}  // namespace

void Follow(const MoneyMatchContext& cx, const MoneyMatchView& match) {
  LiveState& s = LiveOf(cx);
  if (match.mode == MatchMode::Local && match.state == MatchState::Live && TokenOf(cx, match.id))
    GoLive(cx, match);
  // Worked out after GoLive, which may just have made this match the current one.
  const bool here = s.current && s.current->id == match.id;
  // An ended match that is not the current one only loses its token; for the current one Finish
  // does that, after clearing the client.
  if (Over(&match) && !here) ForgetToken(cx, match.id);
  if (!here) return;
  if (Over(&match)) Finish(cx, match);
  if (s.current && s.current->mode == MatchMode::Online) {
    UpdatePicker(cx);
    CurrentMatch& c = *s.current;
    // Only the current player's own view may lift these marks; with two players here, the other
    // one's view says nothing about this seat.
    if (c.elsewhere && match.state == MatchState::Live && match.needs == MatchNeeds::Play &&
        SameName(match.own().username, c.username)) {
      c.elsewhere = false;
      c.taken = false;
      c.retry_at = 0;
    }
  }
  SyncStore(cx);
}

// Stores the ended match as the result and stops the client carrying it. `s.current` stays until
// Done, so Current can still find the match while its result is shown. It may run again for later
// views of the same match.
void Finish(const MoneyMatchContext& cx, const MoneyMatchView& match) {
  LiveState& s = LiveOf(cx);
  OnlineClient& client = Client(cx);
  // The ids are compared so that ending one match does not clear another the client has since
  // taken up.
  if (client.CarriesMoneyMatches() && client.GetMoneyMatch() == match.id) client.ClearMoneyMatch();
  ForgetToken(cx, match.id);
  // Only a different match makes the result unshown again; a repeated view of the same one just
  // refreshes it.
  if (!s.result || s.result->id != match.id) s.result_shown = false;
  s.result = match;
  if (cx.multiplayer) cx.multiplayer->SetManagedPicker(false);
  SyncStore(cx);
}

void Done(const MoneyMatchContext& cx) {
  LiveState& s = LiveOf(cx);
  if (s.current && s.current->mode == MatchMode::Online && s.current->joined && cx.multiplayer &&
      cx.multiplayer->IsActive()) {
    // Cleared before Leave, so whatever that call sets off already finds InRoom false.
    s.current->joined = false;
    cx.multiplayer->Leave();
  }
  s.current.reset();
  s.result_shown = true;
  // The store is brought up to date before the message, so listeners do not read the match just
  // let go.
  SyncStore(cx);
  cx.messages.broadcast(kMoneyMatchChanged);
}

// Gives the highest song number that both players have a score for, not a count. The service's
// list and the scores linked here are both read, as either may be ahead: both scores listed for
// song 1 and both linked for song 2 give 2.
int SongsPlayed(const MoneyMatchContext& cx, const MoneyMatchView* match) {
  if (!match) match = Current(cx);
  if (!match) return 0;
  int most = 0;
  for (const MoneyMatchPlayedSong& p : match->played)
    if (p.scores.contains(match->challenger.username) &&
        p.scores.contains(match->opponent.username))
      most = std::max(most, p.number);
  const LiveState& s = LiveOf(cx);
  if (s.current && s.current->id == match->id) {
    const std::string a = Lower(match->challenger.username), b = Lower(match->opponent.username);
    for (const auto& [song, who] : s.linked)
      if (who.contains(a) && who.contains(b)) most = std::max(most, song);
  }
  return most;
}

// ---- Side-by-side turns and ranked rules

bool LocalLive(const MoneyMatchContext& cx) {
  const LiveState& s = LiveOf(cx);
  return Live(cx) && s.current->mode == MatchMode::Local;
}

// Finds the first song nobody has a score for. One score is enough to pass a song here, where
// SongsPlayed wants both: of three songs, with song 1 scored and song 2 linked by one player, it
// gives 3. Nothing is left once each has a score.
std::optional<int> LocalSong(const MoneyMatchContext& cx, const MoneyMatchView* match) {
  if (!match) match = Current(cx);
  if (!match) return std::nullopt;
  const LiveState& s = LiveOf(cx);
  const bool here = s.current && s.current->id == match->id;
  for (int song = 1; song <= std::max(1, match->songs); ++song) {
    bool played = false;
    for (const MoneyMatchPlayedSong& p : match->played)
      if (p.number == song && !p.scores.empty()) played = true;
    if (here) {
      auto it = s.linked.find(song);
      if (it != s.linked.end() && !it->second.empty()) played = true;
    }
    if (!played) return song;
  }
  return std::nullopt;
}

std::optional<LocalTurnInfo> LocalTurn(const MoneyMatchContext& cx) {
  if (!LocalLive(cx)) return std::nullopt;
  const MoneyMatchView* v = Current(cx);
  const std::optional<int> song = LocalSong(cx, v);
  if (!v || !song) return std::nullopt;
  LiveState& s = LiveOf(cx);
  const double now = GameNow(cx);
  // Asking for the turn also keeps its state: the first call for a new song starts the pick clock
  // and drops the last song's pick.
  if (!s.turn || s.turn->id != v->id || s.turn->song != *song) {
    s.turn = LiveState::Turn{v->id, *song, now};
    s.picked.reset();
  }
  // The challenger begins odd songs, the opponent even ones.
  const MoneyMatchSide& first = *song % 2 == 1 ? v->challenger : v->opponent;
  const MoneyMatchSide& second = *song % 2 == 1 ? v->opponent : v->challenger;
  const double pick = ClockSeconds(cx, MatchClock::Pick);
  const double elapsed = std::max(0.0, now - s.turn->since);
  // Each full pick length without a pick hands the turn over. At 120 seconds a turn, 130 elapsed
  // is one pass: the second player picks with 120 - (130 - 120) = 110 left. At 250 it is the first
  // player's again, also with 110.
  const double passes = std::floor(elapsed / pick);
  const bool first_picks = static_cast<long long>(passes) % 2 == 0;
  const MoneyMatchSide* whose = first_picks ? &first : &second;
  const MoneyMatchSide* other = first_picks ? &second : &first;
  auto joined = [&cx](const MoneyMatchSide& side) {
    const PlayerHere* p = Player(cx, side);
    return p && p->pn ? p : nullptr;
  };
  // A player with no side here can't pick, so the turn goes to the one who has. If neither has,
  // the name stays and `side` is empty.
  if (!joined(*whose) && joined(*other)) std::swap(whose, other);
  LocalTurnInfo turn;
  turn.song = *song;
  turn.songs = std::max(1, v->songs);
  if (const PlayerHere* p = joined(*whose)) turn.side = p->pn;
  turn.username = whose->username;
  turn.left = pick - (elapsed - passes * pick);
  return turn;
}

void Picked(const MoneyMatchContext& cx) {
  // Asked before the pick is stored: for a new song LocalTurn resets `picked` and would wipe it
  // out again. With no side on turn, the master player counts as the picker.
  const std::optional<LocalTurnInfo> turn = LocalTurn(cx);
  LiveOf(cx).picked =
      LiveState::Picked{GameNow(cx), turn && turn->side ? *turn->side : cx.players.master_player()};
  ApplyRules(cx);
}

std::optional<double> ReadyLeft(const MoneyMatchContext& cx) {
  const LiveState& s = LiveOf(cx);
  if (!LocalLive(cx) || !s.picked) return std::nullopt;
  return std::max(0.0, ClockSeconds(cx, MatchClock::Ready) - (GameNow(cx) - s.picked->at));
}

PlayerNumber ChartSide(const MoneyMatchContext& cx) {
  const LiveState& s = LiveOf(cx);
  // The pick outranks the turn, because the pick clock runs on after a pick and could hand the
  // turn, and with it the chart, to the other side.
  if (s.picked) return s.picked->side;
  if (const std::optional<LocalTurnInfo> turn = LocalTurn(cx); turn && turn->side)
    return *turn->side;
  return PlayerNumber::P1;
}

void KeepNotes(const MoneyMatchContext& cx, PlayerNumber pn) {
  moneymatch::KeepNotes(cx.options, pn);
}

std::optional<double> PlayOnMMod(const MoneyMatchContext& cx, PlayerNumber pn) {
  return moneymatch::PlayOnMMod(cx.options, cx.part<MovedSpeeds>(), pn);
}

// Puts options that break the ranked rules back, for each human player and ruled level. `song`
// adds the check of the chart's tempo. The answer is the speed PlayOnMMod gave, the later side's
// if both got one, or nothing.
std::optional<double> KeepRankedRules(const MoneyMatchContext& cx, bool song) {
  std::optional<double> speed;
  const bool disqualification = BoolPref(cx, "Disqualification");
  if (cx.prefs.exists("AutoPlay")) {
    const Value autoplay = cx.prefs.get("AutoPlay");
    // The preference may be a text or a switch, and it is written back in the kind it was read.
    const bool human =
        autoplay.is_text() ? autoplay.as_text() == "PlayerController_Human" : !autoplay.truthy();
    if (!human)
      cx.prefs.set("AutoPlay", autoplay.is_text() ? Value("PlayerController_Human") : Value(false));
  }
  std::optional<PlayerNumber> first_human;
  for (PlayerNumber pn : kSides) {
    if (!cx.players.is_human_player(pn)) continue;
    if (!first_human) first_human = pn;
    KeepNotes(cx, pn);
    for (ModsLevel level : kRuledPlayerLevels) {
      PlayerOptions o = cx.options.player_options(pn, level);
      const PlayerOptions before = o;
      for (std::string_view mod : {"RandomAttacks", "NoAttacks", "PlayerAutoPlay"})
        if (o.on(mod)) o.set(mod, 0);
      if (disqualification && o.on("Cover")) o.set("Cover", 0);
      // Written only when something changed, so repeated calls leave settled options alone.
      if (!(o == before)) cx.options.set_player_options(pn, level, o);
    }
    if (song && disqualification) {
      const Steps* steps = cx.selection.current_steps(pn);
      // Tempos more than 0.5 apart count as changing: 120 to 140 does, 120 to 120.4 does not. A
      // chart without both bounds is left alone.
      const bool tempo_changes = steps && steps->timing_bpm_low && steps->timing_bpm_high &&
                                 *steps->timing_bpm_high - *steps->timing_bpm_low > 0.5;
      if (tempo_changes)
        if (const std::optional<double> mmod = PlayOnMMod(cx, pn)) speed = mmod;
    }
  }
  bool effect = false;
  KeepRateOfOne(cx.options, true);
  for (ModsLevel level : kRuledPlayerLevels)
    if (first_human &&
        AsciiLower(cx.options.player_options_text(*first_human, level)).find("effect") !=
            std::string::npos)
      effect = true;
  if (effect && first_human)
    cx.options.set_player_options_text(*first_human, ModsLevel::Preferred, "no effect");
  if (cx.loaded() && cx.tl().Global) cx.global().ActiveModifiers.SetMusicRate(1);
  return speed;
}

std::optional<double> ApplyRules(const MoneyMatchContext& cx, bool song) {
  LiveState& s = LiveOf(cx);
  // Setting charts or options below may lead back here. `applying` makes such an inner call return
  // at once, so it has to be cleared on every way out after it is set.
  if (s.applying || !Live(cx)) return std::nullopt;
  s.applying = true;
  if (s.current->mode == MatchMode::Local) {
    const PlayerNumber lead = ChartSide(cx);
    const PlayerNumber other = lead == PlayerNumber::P1 ? PlayerNumber::P2 : PlayerNumber::P1;
    // Side by side both play one chart: the other side is given the chart of the side that picked,
    // and only when it differs.
    const Steps* chart = cx.selection.current_steps(lead);
    if (chart && cx.players.is_human_player(other) && cx.selection.current_steps(other) != chart)
      cx.selection.set_current_steps(other, chart);
  }
  const std::optional<double> speed = KeepRankedRules(cx, song);
  s.applying = false;
  return speed;
}

bool ConfirmsOnSongSelect(const MoneyMatchContext& cx) {
  if (!LocalLive(cx)) return false;
  int joined = 0;
  for (PlayerNumber pn : kSides)
    if (cx.players.is_side_joined(pn)) ++joined;
  return joined > 1;
}

}  // namespace qlv::moneymatch
