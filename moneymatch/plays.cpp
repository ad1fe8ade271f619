// Counted plays and results: what the service made of each play of the match played here.

#include <algorithm>
#include <array>
#include <cmath>

#include "moneymatch/actions.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/reading.hpp"
#include "moneymatch/words.hpp"
#include "platform/messages.hpp"
#include "platform/online_client.hpp"
#include "platform/players.hpp"
#include "platform/theme.hpp"
#include "players/offline_client.hpp"

namespace qlv::moneymatch {
namespace {

constexpr PlayerNumber kSides[] = {PlayerNumber::P1, PlayerNumber::P2};

// A play's answer, read once from what the client passed on.
struct PlayAnswer {
  std::string match;
  bool linked = false;
  // The song's number within the match, set only when it reads as 1 to 1000.
  std::optional<int> song;
  // Absent means the answer said nothing of totals, and the stored ones stay; an empty table does
  // replace them.
  std::optional<std::map<std::string, MoneyMatchTotal>> totals;
  // Stands when the answer gives no reason, so an uncounted play still has a key to look up words
  // by.
  std::string reason = "error";
  std::optional<MatchState> state;
  std::string winner;
};

// Takes a finite number, or text that is a number to its very end: "12.5" gives 12.5, while
// "12abc", empty text and "inf" give nothing.
std::optional<double> NumberIn(const Value& v) {
  if (v.is_number() && std::isfinite(v.as_number())) return v.as_number();
  if (v.is_text()) {
    const std::string& t = v.as_text();
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    if (!t.empty() && end == t.c_str() + t.size() && std::isfinite(d)) return d;
  }
  return std::nullopt;
}

// The states after which HeardPlay closes the match here; a live or open one is not among them.
bool Decided(MatchState state) {
  return state == MatchState::Settling || state == MatchState::Settled ||
         state == MatchState::Cancelling || state == MatchState::Cancelled ||
         state == MatchState::Declined;
}

// Only a table with a match id in text is an answer at all. Any other field that is missing or of
// the wrong type falls back to its default, so one bad field doesn't lose the rest.
std::optional<PlayAnswer> ReadAnswer(const Value& v) {
  if (!v.is_table()) return std::nullopt;
  PlayAnswer a;
  const Value id = v.get("match");
  if (!id.is_text()) return std::nullopt;
  a.match = id.as_text();
  a.linked = v.get("linked").is_bool() && v.get("linked").as_bool();
  // The range is checked before the cast, so the conversion to int can't overflow; a fraction is
  // cut off, 3.7 becoming 3.
  if (const std::optional<double> song = NumberIn(v.get("song"));
      song && *song >= 1 && *song <= 1000)
    a.song = static_cast<int>(*song);
  if (const Value totals = v.get("totals"); totals.is_table()) {
    a.totals.emplace();
    for (const auto& [key, entry] : totals.as_table().fields) {
      if (!entry.is_table()) continue;
      MoneyMatchTotal t;
      // A missing or unreadable score counts as 0, and the entry is kept.
      t.score = NumberIn(entry.get("score")).value_or(0);
      t.other = NumberIn(entry.get("other")).value_or(0);
      (*a.totals)[key] = t;
    }
  }
  // Cut to 64 bytes, since the reason becomes part of a string key and may be shown as it is.
  if (const Value reason = v.get("reason"); reason.is_text() && !reason.as_text().empty())
    a.reason = reason.as_text().substr(0, 64);
  // A state name that isn't known leaves the state unset, so the match is not closed on it.
  if (const Value state = v.get("state"); state.is_text())
    if (const std::optional<MatchState> s = kMatchStateNames.parse(state.as_text())) a.state = s;
  // The winner comes either as plain text or as a table with a username; both end up as the
  // username.
  const Value winner = v.get("winner");
  if (winner.is_text()) a.winner = winner.as_text();
  if (winner.is_table() && winner.get("username").is_text())
    a.winner = winner.get("username").as_text();
  return a;
}

bool HasString(const MoneyMatchContext& cx, const std::string& key) {
  return cx.theme.has_string(kStrings, key);
}
std::string String(const MoneyMatchContext& cx, const std::string& key) {
  return cx.theme.get_string(kStrings, key);
}

// The words of a key: said of the player, and said to them ("_yours").
std::pair<std::string, std::string> Words(const MoneyMatchContext& cx, const std::string& key,
                                          const std::string& fallback) {
  std::string why = HasString(cx, key) ? String(cx, key) : fallback;
  // Without a "_yours" string the player is told the same words as the others.
  std::string own = HasString(cx, key + "_yours") ? String(cx, key + "_yours") : why;
  return {std::move(why), std::move(own)};
}

std::string Blanks(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

// No words means the player's last play counted, and clears the reason. Otherwise the reason is
// replaced under the lower-case username, the key Uncounted looks it up by.
void Uncount(const MoneyMatchContext& cx, const std::string& username,
             const std::optional<std::pair<std::string, std::string>>& words) {
  LiveState& s = LiveOf(cx);
  const std::string key = Lower(username);
  if (!words) {
    s.uncounted.erase(key);
    return;
  }
  UncountedReason& r = s.uncounted[key];
  r.why = words->first;
  r.own = words->second.empty() ? words->first : words->second;
  // Grows with every reason set, even one with the same words, so a repeat still reads as news.
  r.news = ++s.news_count;
}

// The rule a player's last play broke, in words; nothing when none is told.
std::optional<std::pair<std::string, std::string>> Was(const MoneyMatchContext& cx,
                                                       PlayerNumber pn) {
  const Value last = Quorlavine(cx.system).GetLastSong(pn);
  if (!last.is_table()) return std::nullopt;
  const Value problems = last.get("GrooveStatsProblems");
  if (!problems.is_text()) return std::nullopt;
  const std::string& text = problems.as_text();
  std::size_t at = 0;
  // Takes the first item of the comma-separated list that isn't skipped below. "failed, too slow"
  // skips "failed" and looks up "Was_too_slow", falling back to "too slow" itself. Setting the
  // position past each comma ends the loop after the last item, also for empty text.
  while (at <= text.size()) {
    std::size_t comma = text.find(',', at);
    if (comma == std::string::npos) comma = text.size();
    std::string item = text.substr(at, comma - at);
    const auto first = item.find_first_not_of(" \t");
    const auto last_char = item.find_last_not_of(" \t");
    item = first == std::string::npos ? std::string() : item.substr(first, last_char - first + 1);
    at = comma + 1;
    if (item.empty() || item == "gave up" || item == "failed" || item == "game type" ||
        item == "solo style")
      continue;
    return Words(cx, "Was_" + Blanks(item, ' ', '_'), item);
  }
  return std::nullopt;
}

// The username of the side's player: the money-match player joined there, else the player this
// game plays an online match as.
std::string UsernameOf(const MoneyMatchContext& cx, PlayerNumber pn) {
  if (const PlayerHere* p = OnSide(cx, pn)) return p->username();
  const LiveState& s = LiveOf(cx);
  // This fallback doesn't look at the side: in an online match either side without a player here
  // stands for the one username it is played as.
  if (s.current && s.current->mode == MatchMode::Online) return s.current->username;
  return {};
}

// Accepts the enum's long text as well as the short form; any other text names no side.
std::optional<PlayerNumber> SideNamed(std::string_view player) {
  if (player == "PlayerNumber_P1" || player == "P1") return PlayerNumber::P1;
  if (player == "PlayerNumber_P2" || player == "P2") return PlayerNumber::P2;
  return std::nullopt;
}

// How the client marks the side's last play, or empty text when it has none; callers compare it
// with "skipped" and "sending".
std::string LastState(const MoneyMatchContext& cx, PlayerNumber pn) {
  const Value last = Quorlavine(cx.system).GetLastSong(pn);
  if (!last.is_table()) return {};
  const Value state = last.get("Quorlavine");
  return state.is_text() ? state.as_text() : std::string();
}

// Judged by the shown words, not by a flag, so it holds whether a reason came from an answer or
// from the match's record. Either wording will do, as one's own side and the other side read
// differently online.
bool BothNeedUpdate(const MoneyMatchContext& cx, const MoneyMatchView& match,
                    const std::vector<UncountedEntry>& entries) {
  if (match.mode != MatchMode::Online || entries.size() != 2) return false;
  const std::string a = String(cx, "Reason_update_game"),
                    b = String(cx, "Reason_update_game_theirs");
  for (const UncountedEntry& e : entries)
    if (e.why != a && e.why != b) return false;
  return true;
}

std::string Fill(const MoneyMatchContext& cx, const std::string& key,
                 const std::vector<std::string>& args) {
  std::vector<Value> values;
  for (const std::string& a : args) values.emplace_back(a);
  return FormatPrintf(String(cx, key), values);
}

}  // namespace

// Takes in the service's answer to one play. Answers for a match other than the one played here
// are dropped. Totals and state apply even when the side can't be told; counting a play needs a
// username.
void HeardPlay(const MoneyMatchContext& cx, const std::string& player, const Value& value) {
  const std::optional<PlayAnswer> answer = ReadAnswer(value);
  LiveState& s = LiveOf(cx);
  if (!answer || !s.current || answer->match != s.current->id) return;
  const std::optional<PlayerNumber> pn = SideNamed(player);
  std::string username;
  if (pn) username = UsernameOf(cx, *pn);
  // Remembers the song as counted ahead of the next read of the match: SongsScored adds these
  // songs, and ResultsWaiting compares the last one with the songs the view has as played.
  if (answer->linked && answer->song && !username.empty()) {
    s.linked[*answer->song].insert(Lower(username));
    s.counted_song = answer->song;
  }
  MoneyMatchStore& store = StoreOf(cx);
  // Each player here may hold their own view of the match, so a change goes to every stored one;
  // otherwise the screens would differ by whose view they read.
  auto each_view = [&](auto f) {
    for (auto& [who, views] : store.views)
      if (auto it = views.find(answer->match); it != views.end()) f(it->second);
  };
  if (answer->totals) each_view([&](MoneyMatchView& v) { v.totals = *answer->totals; });
  if (!username.empty()) {
    if (answer->linked) {
      // A counted play wipes the reason left by an earlier one.
      Uncount(cx, username, std::nullopt);
    } else {
      // A reason with no string of its own is shown with blanks for underscores: "some_reason"
      // reads "some reason".
      std::pair<std::string, std::string> words =
          Words(cx, "Reason_" + answer->reason, Blanks(answer->reason, '_', ' '));
      if (answer->reason == "update_game") {
        s.update_heard = true;
        TooOld(cx) = true;
      }
      // The service only says that some ranked rule was broken; the client's record of the last
      // play can name which, and the general words stay when it can't.
      if (answer->reason == "ranked_rules" && pn)
        if (auto rule = Was(cx, *pn)) words = std::move(*rule);
      Uncount(cx, username, words);
    }
  }
  if (answer->state && Decided(*answer->state)) {
    // A copy of the first view changed, so the calls below don't depend on a pointer into the
    // store.
    std::optional<MoneyMatchView> decided;
    each_view([&](MoneyMatchView& v) {
      v.state = *answer->state;
      if (!answer->winner.empty()) v.winner = answer->winner;
      // Fills in only an outcome the view lacks: settling or settled reads as won by whoever the
      // winner field names, and cancelling, cancelled or declined as a draw.
      if (v.outcome == MatchOutcome::None)
        v.outcome = *answer->state == MatchState::Settling || *answer->state == MatchState::Settled
                        ? MatchOutcome::Won
                        : MatchOutcome::Draw;
      if (!decided) decided = v;
    });
    if (decided) {
      Finish(cx, *decided);
      ReadAll(cx, decided->id);
    }
  }
  // Sent last, so that whoever listens reads the state with all of the above in place.
  cx.messages.broadcast(kMoneyMatchChanged);
}

// The count feeds the news number that Uncounted gives a side needing an update, so that reason is
// news again after each song.
void SongOver(const MoneyMatchContext& cx) {
  if (LiveOf(cx).current) ++LiveOf(cx).songs_over;
}

// Finds plays the client itself marked as skipped and gives the broken rule as the reason. If no
// rule can be named, what is already stored for the player stays as it is.
void SeeSkipped(const MoneyMatchContext& cx) {
  if (!LiveOf(cx).current || !Live(cx)) return;
  bool any = false;
  for (PlayerNumber pn : kSides) {
    if (!cx.players.is_human_player(pn)) continue;
    const std::string username = UsernameOf(cx, pn);
    if (username.empty() || LastState(cx, pn) != "skipped") continue;
    if (auto rule = Was(cx, pn)) {
      Uncount(cx, username, rule);
      any = true;
    }
  }
  if (any) cx.messages.broadcast(kMoneyMatchChanged);
}

// The sides whose play doesn't count, in the order Placed gives; a null match means the current
// one.
std::vector<UncountedEntry> Uncounted(const MoneyMatchContext& cx, const MoneyMatchView* match) {
  if (!match) match = Current(cx);
  std::vector<UncountedEntry> out;
  if (!match) return out;
  const LiveState& s = LiveOf(cx);
  // In an online match the player may not be on the list of players here, so their side is also
  // known by the username the match is played as.
  const bool online_here =
      s.current && s.current->id == match->id && s.current->mode == MatchMode::Online;
  for (const PlacedSide& placed : Placed(cx, *match)) {
    const SideView& side = placed.side;
    const MoneyMatchSide& record =
        side.role == MatchRole::Challenger ? match->challenger : match->opponent;
    UncountedEntry e;
    e.username = record.username;
    e.name = NameOf(cx, record);
    e.mine = Player(cx, record) != nullptr ||
             (online_here && SameName(record.username, s.current->username));
    // A reason heard for a play goes before the record's update flag, which speaks only when no
    // reason is stored.
    if (auto it = s.uncounted.find(Lower(record.username)); it != s.uncounted.end()) {
      e.why = it->second.why;
      e.own = it->second.own;
      e.news = it->second.news;
    } else if (record.update_game) {
      // Side by side both players stand at this machine, so the wording for the other side's game
      // is used only online.
      e.why = String(cx, e.mine || match->mode == MatchMode::Local ? "Reason_update_game"
                                                                   : "Reason_update_game_theirs");
      e.own = e.why;
      // Negative, so it can't equal a number from the rising count, which starts at 1. With no
      // song over it is -1, after two songs -3: it changes with each song though the words don't.
      e.news = -(s.songs_over + 1);
    } else {
      continue;
    }
    out.push_back(std::move(e));
  }
  return out;
}

// Gives nothing when both sides count, one line for a single side, and for two sides either one
// shared reason or a line for each.
std::optional<std::string> Note(const MoneyMatchContext& cx, const MoneyMatchView* match) {
  if (!match) match = Current(cx);
  if (!match) return std::nullopt;
  const std::vector<UncountedEntry> entries = Uncounted(cx, match);
  if (entries.empty()) return std::nullopt;
  if (entries.size() == 1) return Fill(cx, "DoesntCount", {entries[0].name, entries[0].why});
  // Comes before the plain comparison because online the two sides' words for an update differ,
  // and comparing them would list two reasons for one cause.
  if (BothNeedUpdate(cx, *match, entries))
    return Fill(cx, "NeitherCountSame", {String(cx, "Reason_update_game_both")});
  if (entries[0].why == entries[1].why) return Fill(cx, "NeitherCountSame", {entries[0].why});
  std::string text = String(cx, "NeitherCount");
  for (const UncountedEntry& e : entries)
    text += "\n" + Fill(cx, "NeitherCountLine", {e.name, e.why});
  return text;
}

// The same choice of words as Note, cut into items for the strip; empty unless a match is being
// played here.
std::vector<StripItem> StripWhy(const MoneyMatchContext& cx) {
  std::vector<StripItem> out;
  const LiveState& s = LiveOf(cx);
  const MoneyMatchView* match = Current(cx);
  if (!s.current || !match) return out;
  const std::vector<UncountedEntry> entries = Uncounted(cx, match);
  if (entries.empty()) return out;
  const bool both = BothNeedUpdate(cx, *match, entries);
  if (both || (entries.size() == 2 && entries[0].why == entries[1].why)) {
    const std::string why = both ? String(cx, "Reason_update_game_both") : entries[0].why;
    StripItem item;
    item.key = "both";
    // The larger of the two, so a newly heard reason on either side makes the joint item new. Both
    // branches leading here have exactly two entries.
    item.news = std::max(entries[0].news, entries[1].news);
    // The words are copied into the function because the entries end with this call, while the
    // context is held by reference and must outlive the item.
    item.text = [&cx, why](std::string_view) { return Fill(cx, "StripNeitherCount", {why}); };
    out.push_back(std::move(item));
    return out;
  }
  for (const UncountedEntry& e : entries) {
    StripItem item;
    item.key = e.username;
    item.news = e.news;
    // The player of an online match is addressed directly and the item carries no name; the others
    // are named, with the name passed in when the text is made.
    if (s.current->mode == MatchMode::Online && SameName(e.username, s.current->username)) {
      const std::string own = e.own;
      item.text = [&cx, own](std::string_view) { return Fill(cx, "StripYourDidntCount", {own}); };
    } else {
      item.name = e.name;
      const std::string why = e.why;
      item.text = [&cx, why](std::string_view name) {
        return Fill(cx, "StripDoesntCount", {std::string(name), why});
      };
    }
    out.push_back(std::move(item));
  }
  return out;
}

// Counts songs for each side and takes the larger. Played songs 1 and 2 with linked songs 2 and 3
// make three, as the set holds song 2 once; in a match of two songs the result is capped at 2.
int SongsScored(const MoneyMatchContext& cx, const MoneyMatchView* match) {
  if (!match) match = Current(cx);
  if (!match) return 0;
  const LiveState& s = LiveOf(cx);
  const bool here = s.current && s.current->id == match->id;
  std::size_t most = 0;
  for (const MoneyMatchSide* side : {&match->challenger, &match->opponent}) {
    std::set<int> songs;
    for (const MoneyMatchPlayedSong& p : match->played)
      if (p.scores.contains(side->username)) songs.insert(p.number);
    // Linked songs belong to the match played here, so they are left out for any other.
    if (here)
      for (const auto& [song, who] : s.linked)
        if (who.contains(Lower(side->username))) songs.insert(song);
    most = std::max(most, songs.size());
  }
  return std::min(static_cast<int>(most), std::max(1, match->songs));
}

// True only when every joined side's last play is still being sent; with nobody joined it is
// false, not true by default.
bool PlaysOnTheirWay(const MoneyMatchContext& cx) {
  bool any = false;
  for (PlayerNumber pn : kSides) {
    if (!cx.players.is_human_player(pn)) continue;
    any = true;
    if (LastState(cx, pn) != "sending") return false;
  }
  return any;
}

bool ResultsWaiting(const MoneyMatchContext& cx, const MoneyMatchView* match) {
  if (!match) match = Current(cx);
  const LiveState& s = LiveOf(cx);
  if (!match || !s.current || s.current->id != match->id || s.current->mode != MatchMode::Online ||
      !Live(cx))
    return false;
  if (PlaysOnTheirWay(cx)) return true;
  // The service counted a song the view doesn't have yet: with song 3 counted and two songs played
  // in the view, the result is still to come.
  return s.counted_song && SongsPlayed(cx, match) < *s.counted_song;
}

SongAndCount SongNumber(const MoneyMatchContext& cx, const MoneyMatchView* match) {
  if (!match) match = Current(cx);
  SongAndCount out;
  if (!match) return out;
  out.songs = std::max(1, match->songs);
  // The song after those played, unless the match itself tells it below. After the last song this
  // is one too many, 6 of 5, and the clamp brings it back to 5.
  int song = SongsPlayed(cx, match) + 1;
  if (match->mode == MatchMode::Online && match->song) {
    // Compares pointers, so a copy of the current view doesn't take this branch. Without a local
    // song number the last song is meant.
    song = *match->song;
  } else if (match->mode == MatchMode::Local && LocalLive(cx) && Current(cx) == match) {
    song = LocalSong(cx, match).value_or(out.songs);
  }
  out.song = std::clamp(song, 1, out.songs);
  return out;
}

bool ResultDue(const MoneyMatchContext& cx) {
  const LiveState& s = LiveOf(cx);
  // Looked at before the live check, since a result can still be unshown once the match is no
  // longer live.
  if (s.result && !s.result_shown) return true;
  if (!Live(cx)) return false;
  const MoneyMatchView* v = Current(cx);
  // A match that gives no song count is treated as one song, so it isn't due before anything is
  // played.
  return v && SongsPlayed(cx, v) >= std::max(1, v->songs);
}

// Stays true between the end of the match and the showing of its result.
bool Showing(const MoneyMatchContext& cx) {
  return Live(cx) || ResultDue(cx);
}

}  // namespace qlv::moneymatch
