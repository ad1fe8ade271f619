/*
 * Turns a match's JSON into a MoneyMatchView and answers questions about such views. The small
 * readers treat a missing or wrongly typed field as absent, so ReadView refuses a match only when
 * its id is missing or not a string and otherwise falls back field by field. The functions after
 * it work on finished views, states and names and keep no state of their own.
 */
#include "moneymatch/views.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace qlv::moneymatch {
namespace {

using nlohmann::json;

// Gives null for a value that is no object, so callers can pass in any nested value unchecked. The
// pointer leads into o and lasts only as long as it does.
const json* Field(const json& o, std::string_view key) {
  if (!o.is_object()) return nullptr;
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

std::string TextOf(const json& o, std::string_view key) {
  const json* v = Field(o, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

bool TrueOf(const json& o, std::string_view key) {
  const json* v = Field(o, key);
  return v && v->is_boolean() && v->get<bool>();
}

std::optional<double> NumberOf(const json& o, std::string_view key) {
  const json* v = Field(o, key);
  if (!v || !v->is_number()) return std::nullopt;
  const double d = v->get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

// A whole number of small reach (song numbers, counts, scales), from a number.
std::optional<int> SmallWholeOf(const json& o, std::string_view key) {
  std::optional<double> d = NumberOf(o, key);
  // The bound of 1e9 keeps the cast within an int. 2.0 gives 2, while 2.5 gives nothing.
  if (!d || *d != std::floor(*d) || std::fabs(*d) > 1e9) return std::nullopt;
  return static_cast<int>(*d);
}

MoneyMatchSide ReadSide(const json& o) {
  MoneyMatchSide side;
  side.username = TextOf(o, "username");
  side.approved = TrueOf(o, "approved");
  side.update_game = TrueOf(o, "update_game");
  side.rejoin_by = TextOf(o, "rejoin_by");
  return side;
}

}  // namespace

MoneyMatchCurrency ReadCurrency(const json& o) {
  MoneyMatchCurrency c;
  c.code = TextOf(o, "code");
  c.name = TextOf(o, "name");
  c.symbol = TextOf(o, "symbol");
  c.scale = SmallWholeOf(o, "scale");
  c.decimals = SmallWholeOf(o, "decimals");
  return c;
}

int NeedsRank(MatchNeeds needs) {
  switch (needs) {
    case MatchNeeds::Answer:
      return 1;
    case MatchNeeds::Approve:
      return 2;
    case MatchNeeds::Pick:
      return 3;
    case MatchNeeds::Play:
      return 4;
    default:
      // Needs without a case of their own, Other among them, share the last rank.
      return 5;
  }
}

std::optional<std::int64_t> ReadMinor(const json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // 9e15 lies just under 2^53, up to which a double holds every whole number exactly. 1250.0
    // passes; 12.5 and 1e16 do not.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  std::int64_t out = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text has to be the number: "1250" gives 1250, "12.50" stops at the dot and is
  // refused, and a value too large for 64 bits is refused through ec. A leading minus is read, a
  // leading plus or space is not.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return out;
}

std::optional<MoneyMatchView> ReadView(const json& data) {
  const json* id = Field(data, "id");
  if (!id || !id->is_string()) return std::nullopt;
  MoneyMatchView v;
  v.id = id->get<std::string>();
  v.state = kMatchStateNames.parse(TextOf(data, "state")).value_or(MatchState::Unknown);
  // Any text but the one compared with, a missing field included, takes the other value; you and
  // scoring are read the same way.
  v.mode = TextOf(data, "mode") == "local" ? MatchMode::Local : MatchMode::Online;
  v.you = TextOf(data, "you") == "opponent" ? MatchRole::Opponent : MatchRole::Challenger;
  // An absent or empty text leaves needs as it was constructed, while a word not in the table
  // becomes Other, so callers can tell no need from an unfamiliar one. The outcome below follows
  // the same rule.
  if (const std::string needs = TextOf(data, "needs"); !needs.empty())
    v.needs = kMatchNeedsNames.parse(needs).value_or(MatchNeeds::Other);
  v.approve_url = TextOf(data, "approve_url");
  v.refusal = TextOf(data, "refusal");
  if (const json* s = Field(data, "challenger")) v.challenger = ReadSide(*s);
  if (const json* s = Field(data, "opponent")) v.opponent = ReadSide(*s);
  if (const json* c = Field(data, "currency")) v.currency = ReadCurrency(*c);
  // A stake that does not read becomes 0, but a payout that does not read stays empty, so it can
  // be told from a payout of zero.
  if (const json* s = Field(data, "stake_minor")) v.stake_minor = ReadMinor(*s).value_or(0);
  if (const json* p = Field(data, "payout_minor")) v.payout_minor = ReadMinor(*p);
  v.scoring = TextOf(data, "scoring") == "ex" ? MatchScoring::Ex : MatchScoring::Itg;
  v.songs = SmallWholeOf(data, "songs").value_or(1);
  v.song = SmallWholeOf(data, "song");
  v.picker = TextOf(data, "picker");
  // The winner comes either as a plain name or as an object with a username; a JSON null ends as
  // an empty text.
  if (const json* w = Field(data, "winner"))
    v.winner = w->is_string() ? w->get<std::string>() : TextOf(*w, "username");
  if (const std::string outcome = TextOf(data, "outcome"); !outcome.empty())
    v.outcome = kMatchOutcomeNames.parse(outcome).value_or(MatchOutcome::Other);
  v.unpaid = TrueOf(data, "unpaid");
  if (const json* played = Field(data, "played"); played && played->is_array()) {
    for (const json& p : *played) {
      if (!p.is_object()) continue;
      MoneyMatchPlayedSong song;
      // A song without a usable number is kept as 0, since only entries that are not objects are
      // skipped. A player whose score is not a finite number gets no entry in scores, which Missed
      // then counts as a missed song.
      song.number = SmallWholeOf(p, "number").value_or(0);
      song.title = TextOf(p, "title");
      if (const json* scores = Field(p, "scores"); scores && scores->is_object())
        for (const auto& [name, s] : scores->items())
          if (std::optional<double> score = NumberOf(s, "score")) song.scores[name] = *score;
      v.played.push_back(std::move(song));
    }
  }
  // An entry that is an object always gives a total, with 0 for a number that does not read. Any
  // other entry is left out, and TotalOf finds nothing under that name.
  if (const json* totals = Field(data, "totals"); totals && totals->is_object())
    for (const auto& [name, t] : totals->items())
      if (t.is_object())
        v.totals[name] = {NumberOf(t, "score").value_or(0), NumberOf(t, "other").value_or(0)};
  if (const json* room = Field(data, "room")) v.room_url = TextOf(*room, "url");
  MoneyMatchTimes& t = v.times;
  // The times stay texts as received; nothing here parses or checks them.
  t.created_at = TextOf(data, "created_at");
  t.agreed_at = TextOf(data, "agreed_at");
  t.live_at = TextOf(data, "live_at");
  t.ended_at = TextOf(data, "ended_at");
  t.challenge_expires_at = TextOf(data, "challenge_expires_at");
  t.approval_expires_at = TextOf(data, "approval_expires_at");
  t.start_by = TextOf(data, "start_by");
  t.pick_by = TextOf(data, "pick_by");
  t.decide_at = TextOf(data, "decide_at");
  t.expires_at = TextOf(data, "expires_at");
  return v;
}

bool Over(const MoneyMatchView* match) {
  if (!match) return false;
  switch (match->state) {
    // Settling and Cancelling count as over here and as busy in BusyState, so the two are not
    // opposites.
    case MatchState::Settling:
    case MatchState::Settled:
    case MatchState::Cancelling:
    case MatchState::Cancelled:
    case MatchState::Declined:
      return true;
    default:
      return false;
  }
}

bool BusyState(MatchState state) {
  switch (state) {
    case MatchState::Approving:
    case MatchState::Open:
    case MatchState::Live:
    case MatchState::Settling:
    case MatchState::Cancelling:
      return true;
    default:
      return false;
  }
}

bool Unpaid(const MoneyMatchView* match) {
  return match && match->unpaid;
}

std::string Lower(std::string_view text) {
  // Folds only A to Z, whatever the locale; other bytes, such as those of accented letters in
  // UTF-8, stay as they are.
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  // Folding never changes a name's length, so unequal sizes settle it at once.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

const MoneyMatchTotal* TotalOf(const MoneyMatchView& match, std::string_view username) {
  // The exact spelling is tried first, then the lower-case one: "Ann" finds a total under "Ann" or
  // "ann". The pointer leads into the match and must not outlive it.
  if (auto it = match.totals.find(std::string(username)); it != match.totals.end())
    return &it->second;
  if (auto it = match.totals.find(Lower(username)); it != match.totals.end()) return &it->second;
  return nullptr;
}

std::vector<MissedSongs> Missed(const MoneyMatchView& match) {
  std::vector<MissedSongs> out;
  // The challenger's entry comes before the opponent's, and a side that missed nothing gets none.
  // A song with no scores at all counts against neither: with scores for ann alone, it is listed
  // under bob.
  for (const MoneyMatchSide* side : {&match.challenger, &match.opponent}) {
    MissedSongs missed{side->username, {}};
    for (const MoneyMatchPlayedSong& song : match.played)
      if (!song.scores.empty() && !song.scores.contains(side->username))
        missed.songs.push_back({song.number, song.title});
    if (!missed.songs.empty()) out.push_back(std::move(missed));
  }
  return out;
}

}  // namespace qlv::moneymatch
