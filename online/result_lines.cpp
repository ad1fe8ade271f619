/*
 * Turns the record of a player's last song into text for the results: full lines for each service,
 * a one-line summary, and the plain line drawn under each half of the screen. The functions ending
 * in Of work only from the values passed in, while SongLines, SongSummary and FallbackLine read
 * the record from the client and hand it to them. Small readers at the top turn missing or
 * mistyped fields into 0, empty text or an empty list, so the builders rarely check kinds
 * themselves. InstallResultLines publishes the text functions and the screen element, whose lines
 * are rebuilt whenever a submission or account message arrives.
 */
#include "online/result_lines.hpp"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "core/overridable.hpp"
#include "look/chrome.hpp"
#include "online/accounts.hpp"
#include "platform/display.hpp"
#include "platform/online_client.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "players/offline_client.hpp"
#include "results/later_subsystems.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::online {
namespace {

constexpr const char* kDot = " \xC2\xB7 ";         // " · "
constexpr const char* kEllipsis = "\xE2\x80\xA6";  // "…"
// The theme section FallbackLine takes its strings from; the other builders carry their English
// text in the code.
constexpr const char* kSection = "Quorlavine";

// The attribute makes the compiler check the arguments against the format. GCC does not accept it
// in this position on a definition, so the declaration stands apart.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return {};
  // vsnprintf returns the length the whole text would need, not what it wrote, so the length is
  // capped at the 511 bytes the buffer can hold besides its terminator. Longer text is cut there.
  return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

// A number of the record, 0 when missing, of another kind or not finite.
double Num(const Value& v) {
  return v.is_number() && std::isfinite(v.as_number()) ? v.as_number() : 0.0;
}
// Tells a real 0 from a missing number, which Num reports alike. Ranks and clear types depend on
// the difference.
bool HasNum(const Value& v) {
  return v.is_number() && std::isfinite(v.as_number());
}
// A number's whole part, held within what the conversions print.
long long Whole(double n) {
  // Truncation goes toward zero: 12.9 gives 12 and -12.9 gives -12. The clamp also keeps the cast
  // defined, as converting a double outside the range of long long is undefined. NaN would pass
  // through the clamp, so callers build their argument from Num.
  return static_cast<long long>(std::clamp(std::trunc(n), -1e15, 1e15));
}
long long Whole(const Value& v) {
  return Whole(Num(v));
}
// Booleans, tables and missing values all read as empty text, so a state field of the wrong kind
// matches no branch in the builders, just like an absent one.
std::string Text(const Value& v) {
  if (v.is_text()) return v.as_text();
  if (HasNum(v)) return FormatNumber(v.as_number());
  return {};
}
// Only the array part of a table is listed, not its keyed entries; for anything but a table the
// loops run zero times.
const std::vector<Value>& List(const Value& v) {
  static const std::vector<Value> kNone;
  return v.is_table() ? v.as_table().array : kNone;
}
// Looking into something that is not a table gives an empty Value, so lookups can be nested
// without checking each level.
Value Field(const Value& v, std::string_view key) {
  return v.is_table() ? v.get(key) : Value();
}

// " (%+d)" with the difference of now and before, or nothing when there is none.
std::string Change(const Value& now, const Value& before) {
  // The subtraction comes before the truncation, so 10.9 against 10.2 is 0.7, which becomes 0 and
  // prints nothing. 1520 against 1500 gives " (+20)". A missing earlier value counts as 0, so the
  // whole present value then shows as the change.
  const long long d = Whole(Num(now) - Num(before));
  return d == 0 ? std::string() : Printf(" (%+lld)", d);
}
std::string Change(const Value& pair) {
  return Change(Field(pair, "Now"), Field(pair, "Before"));
}

// "ITL Online 2025" becomes "ITL 2025"; a name that doesn't start with the long form is returned
// unchanged.
std::string ShortenItl(std::string name) {
  constexpr std::string_view kLong = "ITL Online";
  if (name.starts_with(kLong)) name = "ITL" + name.substr(kLong.size());
  return name;
}

// The suffix is added after shortening, so a doubles event called "ITL Online 2025" reads "ITL
// 2025 Doubles". An event without a name is shown as ITL.
std::string ShortName(const Value& event) {
  std::string name = Text(Field(event, "Name"));
  if (name.empty()) name = "ITL";
  name = ShortenItl(std::move(name));
  if (Field(event, "IsDoubles").truthy()) name += " Doubles";
  return name;
}

// An event of kind "itl" wins wherever it stands in the list; without one the first event is
// taken. The result is null when there are no events.
const Value* EventThatCounts(const Value& events) {
  const std::vector<Value>& list = List(events);
  for (const Value& e : list)
    if (Text(Field(e, "Kind")) == "itl") return &e;
  return list.empty() ? nullptr : &list.front();
}

// The caller names the flag because the boards spell it differently: "IsSelf" in an event's
// leaderboard, "isSelf" in the GrooveStats reply. The first marked entry wins.
const Value* SelfEntry(const Value& board, const char* self_key) {
  for (const Value& entry : List(board))
    if (Field(entry, self_key).truthy()) return &entry;
  return nullptr;
}

// Only whole numbers from 0 to 5 may index the names, so 2 gives "FC" while 7 or 2.5 is shown as
// the number itself. The HasNum test matters: Num turns a missing value into 0, which would
// otherwise read as "No Play" instead of "0".
std::string ClearType(const Value& current) {
  static const char* const kNames[] = {"No Play", "Clear", "FC", "FEC", "FFC", "FBFC"};
  const double n = Num(current);
  if (HasNum(current) && n == std::floor(n) && n >= 0 && n <= 5) return kNames[static_cast<int>(n)];
  return Text(current).empty() ? "0" : Text(current);
}

// Picks one of four wordings by the stat's name. An empty result means the stat has no name, and
// EventLines drops it.
std::string StatLine(const Value& stat) {
  const std::string name = Text(Field(stat, "Name"));
  const Value current = Field(stat, "Current");
  if (name == "clearType") return "Clear: " + ClearType(current);
  if (name == "grade") {
    const long long g = Whole(current);
    // 1 gives "New Quad!", 2 gives "New Quint!" and any other value the plain "New grade!".
    return Printf("New %s!", g == 1 ? "Quad" : g == 2 ? "Quint" : "grade");
  }
  // These stats put the gain first: TP with Gained 5 and Current 120 reads "+5 TP (120)".
  if (name == "TP" || name == "LP" || name == "BB" || name == "GOLD" || name == "JP")
    return Printf("+%lld %s (%lld)", Whole(Field(stat, "Gained")), name.c_str(), Whole(current));
  if (name.empty()) return {};
  // Other stats are treated as levels. "staminaLevel" with Current 12 and Gained 2 loses its last
  // five letters, gets a capital and reads "Stamina level 12 (+2)". A gain of 0 or less is not
  // shown.
  std::string shown = name;
  if (shown.ends_with("Level")) shown.resize(shown.size() - 5);
  if (!shown.empty() && shown[0] >= 'a' && shown[0] <= 'z')
    shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
  const long long gained = Whole(Field(stat, "Gained"));
  return Printf("%s level %lld", shown.c_str(), Whole(current)) +
         (gained > 0 ? Printf(" (+%lld)", gained) : std::string());
}

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
// stay as they are.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Finds the download by its address and words its state. An entry with the right address but an
// unknown state does not end the search, and when nothing fits the caller adds no line.
std::optional<std::string> DownloadLine(const std::string& url, const Value& downloads) {
  if (url.empty()) return std::nullopt;
  for (const Value& d : List(downloads)) {
    if (Text(Field(d, "Url")) != url) continue;
    const std::string state = Text(Field(d, "State"));
    if (state == "queued") return "Downloading the songs next";
    if (state == "downloading") {
      const double total = Num(Field(d, "Total"));
      // Without a positive total there is no percentage, which also avoids dividing by zero.
      // Rounding down keeps 2999 of 3000 bytes at 99%, so 100% appears only once all the bytes are
      // counted.
      if (total > 0)
        return Printf("Downloading the songs: %lld%%",
                      Whole(std::floor(Num(Field(d, "Bytes")) * 100 / total)));
      return std::string("Downloading the songs") + kEllipsis;
    }
    if (state == "installing") return std::string("Installing the songs") + kEllipsis;
    if (state == "done") return "The songs are in " + Text(Field(d, "Pack"));
    if (state == "failed") return "The songs weren't installed: " + Text(Field(d, "Error"));
  }
  return std::nullopt;
}

// Appends one event's lines: first the headline in the wording for its kind, then the parts both
// kinds share. Details of a quest or an achievement are indented by three spaces, so they must
// directly follow the title they belong to.
void EventLines(std::vector<std::string>& out, const Value& event, const Value& downloads) {
  const std::string n = ShortName(event);
  if (Text(Field(event, "Kind")) == "itl") {
    const Value points = Field(event, "Points");
    // Points of 1520 now and 1500 before read "ITL 2025: 1520 points (+20)".
    out.push_back(Printf("%s: %lld points", n.c_str(), Whole(Field(points, "Now"))) +
                  Change(points));
    const Value ranking = Field(event, "Ranking"), song = Field(event, "Song"),
                ex = Field(event, "Ex");
    out.push_back(Printf("Ranking points %lld", Whole(Field(ranking, "Now"))) + Change(ranking) +
                  Printf("%sSong %lld", kDot, Whole(Field(song, "Now"))) + Change(song) +
                  Printf("%sEX %lld", kDot, Whole(Field(ex, "Now"))) + Change(ex));
    // Score differences come in hundredths of a percent, so 125 prints "+1.25%". In this branch a
    // difference of 0 or below adds no line.
    const double delta = Num(Field(event, "ScoreDelta"));
    if (delta > 0) out.push_back(Printf("EX score +%.2f%%", delta / 100));
    const long long passes = Whole(Field(event, "Passes"));
    if (passes > 0) out.push_back(Printf("Passed %lld %s", passes, passes == 1 ? "time" : "times"));
  } else {
    const std::string result = Text(Field(event, "Result"));
    // A result outside these three leaves the event's name alone on the line.
    const char* word = result == "score-added"          ? "first score"
                       : result == "improved"           ? "new best"
                       : result == "score-not-improved" ? "no better"
                                                        : nullptr;
    out.push_back(word ? n + ": " + word : n);
    const double score = Num(Field(event, "ScoreDelta")), rate = Num(Field(event, "RateDelta"));
    // Unlike the ITL branch, losses show here too: -50 reads "Score -0.50%". A change of rate
    // alone still prints the score part, so a RateDelta of 5 gives "Score +0.00%" followed by
    // "rate +0.05x".
    if (score != 0 || rate != 0)
      out.push_back(Printf("Score %+.2f%%", score / 100) +
                    (rate != 0 ? Printf("%srate %+.2fx", kDot, rate / 100) : std::string()));
  }
  for (const Value& stat : List(Field(event, "Stats")))
    if (std::string line = StatLine(stat); !line.empty()) out.push_back(std::move(line));
  for (const Value& skill : List(Field(event, "Skills"))) out.push_back("Skill: " + Text(skill));
  for (const Value& quest : List(Field(event, "Quests"))) {
    out.push_back("Quest done: " + Text(Field(quest, "Title")));
    for (const Value& reward : List(Field(quest, "Rewards"))) {
      const std::string type = Text(Field(reward, "Type"));
      // The reward's type becomes a prefix in capitals, except when it is empty or "ad-hoc", where
      // the description stands alone.
      out.push_back("   " +
                    (type.empty() || type == "ad-hoc" ? std::string() : Upper(type) + ": ") +
                    Text(Field(reward, "Description")));
    }
    for (const Value& folder : List(Field(quest, "Folders")))
      out.push_back("   Unlocked: " + Text(folder));
    if (auto line = DownloadLine(Text(Field(quest, "Download")), downloads))
      out.push_back("   " + *line);
  }
  for (const Value& achievement : List(Field(event, "Achievements"))) {
    out.push_back("Achievement: " + Text(Field(achievement, "Title")));
    for (const Value& reward : List(Field(achievement, "Rewards"))) {
      const long long tier = Whole(Field(reward, "Tier"));
      if (tier > 0) out.push_back(Printf("   Tier %lld", tier));
      for (const Value& r : List(Field(reward, "Requirements"))) out.push_back("   " + Text(r));
      const std::string title = Text(Field(reward, "Title"));
      if (!title.empty()) out.push_back("   Title unlocked: \"" + title + "\"");
    }
  }
  if (const Value* self = SelfEntry(Field(event, "Leaderboard"), "IsSelf"))
    out.push_back(Printf("#%lld on this chart in %s", Whole(Field(*self, "Rank")), n.c_str()));
}

// The record's "Quorlavine" field chooses what is said; a missing or unknown state adds nothing.
// The error in facts is used only when the save failed.
void ServiceLines(std::vector<std::string>& out, const Value& song, const SongFacts& facts) {
  const std::string state = Text(song.get("Quorlavine"));
  if (state == "sending") {
    out.push_back(std::string("Sending to Quorlavine") + kEllipsis);
  } else if (state == "sent") {
    // A result that is not a table reads as an empty one.
    const Value result = song.get("Result").is_table() ? song.get("Result") : Value::table();
    const Value rank = result.get("itg_rank"), ex_rank = result.get("ex_rank");
    // With a rank the line gives the place instead of the plain "Saved" text. The EX rank is added
    // only when it differs: ranks 4 and 4 print just "#4 on this chart", while 4 and 2 add "EX
    // #2".
    if (HasNum(rank)) {
      std::string line = Printf("#%lld on this chart", Whole(rank));
      if (HasNum(ex_rank) && Whole(ex_rank) != Whole(rank))
        line += Printf("%sEX #%lld", kDot, Whole(ex_rank));
      out.push_back(std::move(line));
    } else {
      out.push_back("Saved to Quorlavine");
    }
    if (result.get("improved_itg").truthy() || result.get("improved_ex").truthy())
      out.push_back("New personal best!");
    const double xp = Num(result.get("xp_gained"));
    // The level, and the note that it went up, appear only along with gained XP: 12.5 XP at level
    // 8 reads "+12.5 XP", the dot, then "level 8".
    if (xp > 0)
      out.push_back(Printf("+%.1f XP%slevel %lld%s", xp, kDot, Whole(result.get("level")),
                           result.get("level_up").truthy() ? " (level up!)" : ""));
    for (const Value& award : List(result.get("awards")))
      out.push_back("Award: " + Text(Field(award, "title")));
    if (const Value itl = result.get("itl"); itl.is_table()) {
      std::string name = Text(itl.get("event"));
      name = ShortenItl(name.empty() ? "ITL" : name);
      // A missing previous_points counts as 0, so the full points then show as the change. The
      // rank is left out when it isn't a number.
      out.push_back(
          Printf("%s on Quorlavine: %lld points", name.c_str(), Whole(itl.get("points"))) +
          Change(itl.get("points"), itl.get("previous_points")) +
          (HasNum(itl.get("rank")) ? Printf("%s#%lld", kDot, Whole(itl.get("rank")))
                                   : std::string()));
      const Value now = Field(itl.get("totals"), "ranking_points");
      // ex_score is in hundredths of a percent, so 9876 prints as 98.76%.
      out.push_back(Printf("Ranking points %lld", Whole(now)) +
                    Change(now, Field(itl.get("previous"), "ranking_points")) +
                    Printf("%sbest EX %.2f%%", kDot, Num(itl.get("ex_score")) / 100));
    }
    std::string url = Text(Field(result.get("replay"), "url"));
    if (!url.empty()) {
      // Only this copy loses its scheme, for display; the record keeps the full address.
      for (std::string_view scheme : {"http://", "https://"})
        if (url.starts_with(scheme)) url.erase(0, scheme.size());
      out.push_back("Replay: " + url);
    }
  } else if (state == "queued") {
    out.push_back("Kept for Quorlavine: it goes once Quorlavine can be reached");
  } else if (state == "failed") {
    out.push_back("Not saved to Quorlavine: " +
                  (facts.error.empty() ? std::string("the server didn't answer") : facts.error));
  }
}

// The record may name another service in GrooveStats's place, so the full lines, the summary and
// the event-free states all take the name from here.
std::string OutsideName(const Value& song) {
  std::string s = Text(song.get("GrooveStatsService"));
  return s.empty() ? "GrooveStats" : s;
}

void GrooveStatsLines(std::vector<std::string>& out, const Value& song, const SongFacts& facts) {
  const std::string state = Text(song.get("GrooveStats"));
  const std::string s = OutsideName(song);
  if (state == "sending") {
    out.push_back("Posting to " + s + kEllipsis);
  } else if (state == "sent") {
    const Value reply = song.get("GrooveStatsReply");
    std::string line = "Posted to " + s;
    if (reply.is_table()) {
      // A rank in the reply replaces the "Posted to" wording, so the line becomes "GrooveStats #12
      // on this chart". Without the player's own entry, or without a number in it, the plain
      // wording stays.
      const Value* self = SelfEntry(reply.get("gsLeaderboard"), "isSelf");
      if (self && HasNum(Field(*self, "rank")))
        line = Printf("%s #%lld on this chart", s.c_str(), Whole(Field(*self, "rank")));
      const std::string result = Text(reply.get("result"));
      // A first score counts as a new best here, whereas EventLines words the two results
      // differently.
      if (result == "improved" || result == "score-added") line += std::string(kDot) + "new best";
    }
    out.push_back(std::move(line));
    for (const Value& event : List(song.get("GrooveStatsEvents")))
      EventLines(out, event, facts.downloads);
  } else if (state == "queued") {
    out.push_back(s + " gets it once it can be reached");
  } else if (state == "failed") {
    out.push_back(s + " didn't take the score");
  } else if (state == "skipped") {
    const std::string problems = Text(song.get("GrooveStatsProblems"));
    // A score skipped without a stated problem gets no line at all.
    if (!problems.empty()) out.push_back("Not posted to " + s + ": " + problems);
  }
}

void ArrowCloudLines(std::vector<std::string>& out, const Value& song) {
  const std::string state = Text(song.get("ArrowCloud"));
  if (state == "sending") {
    out.push_back(std::string("Posting to ArrowCloud") + kEllipsis);
  } else if (state == "sent") {
    const Value scores = song.get("ArrowCloudScores");
    // The three scores are in hundredths of a percent and share one percent sign at the end: 9512,
    // 9634 and 9801 print as H.EX 95.12, EX 96.34 and 98.01%.
    if (scores.is_table())
      out.push_back(Printf("Posted to ArrowCloud%sH.EX %.2f%sEX %.2f%s%.2f%%", kDot,
                           Num(scores.get("HardEx")) / 100, kDot, Num(scores.get("Ex")) / 100, kDot,
                           Num(scores.get("Itg")) / 100));
    else
      out.push_back("Posted to ArrowCloud");
    // The limit of three messages covers all boards together: with two boards of two messages
    // each, the second board shows only its first. Returning from inside the loops is enough
    // because nothing follows this branch.
    int shown = 0;
    for (const Value& board : List(Field(song.get("ArrowCloudReply"), "eventLeaderboards"))) {
      std::string name = Text(Field(board, "eventName"));
      if (name.empty()) name = "ArrowCloud";
      for (const Value& message : List(Field(board, "messages"))) {
        if (shown == 3) return;
        out.push_back(name + ": " + Text(message));
        ++shown;
      }
    }
  } else if (state == "queued") {
    out.push_back("ArrowCloud gets it once it can be reached");
  } else if (state == "failed") {
    out.push_back("ArrowCloud didn't take the score");
  } else if (state == "skipped") {
    const std::string problems = Text(song.get("ArrowCloudProblems"));
    if (!problems.empty()) out.push_back("Not posted to ArrowCloud: " + problems);
  }
}

// Splits a comma-separated list and drops empty pieces: "a, b,,c" gives a, b and c. Spaces before
// a reason are removed, those after it are kept.
std::vector<std::string> Reasons(const std::string& problems) {
  std::vector<std::string> out;
  std::size_t at = 0;
  // The end position itself is allowed, so text after the last comma, or an empty string, is
  // handled as one more piece. After the last piece the position is size + 1, which ends the loop.
  while (at <= problems.size()) {
    std::size_t comma = problems.find(',', at);
    if (comma == std::string::npos) comma = problems.size();
    std::string reason = problems.substr(at, comma - at);
    // For a piece made only of spaces the search returns npos, and erasing that many characters
    // empties it.
    reason.erase(0, reason.find_first_not_of(' '));
    if (!reason.empty()) out.push_back(std::move(reason));
    at = comma + 1;
  }
  return out;
}

SongFacts FactsOf(const OnlineContext& cx, OnlineClient& client, PlayerNumber pn,
                  const Value& song) {
  (void)cx;
  // This client keeps no outside events' downloads: no quest has a download line.
  SongFacts facts{.error = client.GetAccount(pn).Error, .downloads = Value()};
  // The account's error comes first; the one stored with the song is used only when the account
  // has none.
  if (facts.error.empty()) facts.error = Text(song.get("Error"));
  return facts;
}

}  // namespace

std::optional<std::string> EventName(const Value& events) {
  const Value* event = EventThatCounts(events);
  if (!event) return std::nullopt;
  return ShortName(*event);
}

// The order of the three calls is the order on the screen. A player without a last song has no
// table here and gets an empty list.
std::vector<std::string> SongLinesOf(const Value& last_song, const SongFacts& facts) {
  std::vector<std::string> out;
  if (!last_song.is_table()) return out;
  ServiceLines(out, last_song, facts);
  GrooveStatsLines(out, last_song, facts);
  ArrowCloudLines(out, last_song);
  return out;
}

std::string SongSummaryOf(const Value& last_song) {
  if (!last_song.is_table()) return {};
  std::vector<std::string> parts;
  const std::string own = Text(last_song.get("Quorlavine"));
  const Value result =
      last_song.get("Result").is_table() ? last_song.get("Result") : Value::table();
  if (own == "sending") {
    parts.push_back(std::string("Quorlavine: sending") + kEllipsis);
  } else if (own == "sent") {
    const Value rank = result.get("itg_rank");
    parts.push_back(HasNum(rank) ? Printf("Quorlavine #%lld", Whole(rank))
                                 : std::string("Saved to Quorlavine"));
    if (result.get("improved_itg").truthy() || result.get("improved_ex").truthy())
      parts.push_back("new best");
    if (const double xp = Num(result.get("xp_gained")); xp > 0)
      parts.push_back(Printf("+%.1f XP", xp));
  } else if (own == "queued") {
    parts.push_back("Quorlavine later");
  } else if (own == "failed") {
    parts.push_back("Quorlavine: not saved");
  }
  const std::string outside = Text(last_song.get("GrooveStats"));
  const std::string s = OutsideName(last_song);
  if (outside == "sent") {
    parts.push_back("Sent to " + s);
    if (const Value* event = EventThatCounts(last_song.get("GrooveStatsEvents"))) {
      const std::string n = ShortName(*event);
      // An ITL event is summed up by its points, any other event by the first of its stats.
      if (Text(Field(*event, "Kind")) == "itl") {
        const Value points = Field(*event, "Points");
        parts.push_back(Printf("%s %lld pts", n.c_str(), Whole(Field(points, "Now"))) +
                        Change(points));
      } else {
        const std::vector<Value>& stats = List(Field(*event, "Stats"));
        // An event without stats gives just its name; otherwise a first stat TP with Gained 5 adds
        // "+5 TP" after it.
        parts.push_back(stats.empty() ? n
                                      : n + Printf(" +%lld ", Whole(Field(stats[0], "Gained"))) +
                                            Text(Field(stats[0], "Name")));
      }
    }
  } else if (outside == "queued") {
    parts.push_back(s + " later");
  } else if (outside == "failed") {
    parts.push_back(s + ": not sent");
  }
  const std::string arrow = Text(last_song.get("ArrowCloud"));
  if (arrow == "sent") parts.push_back("Sent to ArrowCloud");
  if (arrow == "queued") parts.push_back("ArrowCloud later");
  if (arrow == "failed") parts.push_back("ArrowCloud: not sent");
  std::string line;
  // The separator goes before every part but the first, so the line neither starts nor ends with a
  // dot.
  for (const std::string& part : parts) line += (line.empty() ? "" : kDot) + part;
  return line;
}

// Builds the line from theme strings: text receives a key and the values to fill in. The own
// service's part comes first, then GrooveStats's.
std::string FallbackLineOf(const Value& last_song, const std::string& error, bool ask_to_sign_in,
                           const LineText& text) {
  std::vector<std::string> parts;
  const Value song = last_song.is_table() ? last_song : Value::table();
  const std::string own = Text(song.get("Quorlavine"));
  if (own == "sending") {
    parts.push_back(text("Saving", {}));
  } else if (own == "sent") {
    const long long rank = Whole(song.get("ItgRank"));
    // The rank is read from the record itself, not from its Result table. Missing, 0 or negative
    // means there is none, and the text without a rank is used.
    parts.push_back(rank > 0 ? text("SavedRank", {Value(rank)}) : text("Saved", {}));
  } else if (own == "failed") {
    // The sign-in request is reached only when the own service's state is none of the three above,
    // so it never stands beside a saving, saved or failed text.
    parts.push_back(text("NotSaved", {Value(error)}));
  } else if (ask_to_sign_in) {
    parts.push_back(text("SignInToSave", {}));
  }
  const std::string outside = Text(song.get("GrooveStats"));
  if (outside == "sending") parts.push_back(text("PostingGrooveStats", {}));
  if (outside == "sent") parts.push_back(text("PostedGrooveStats", {}));
  if (outside == "failed") parts.push_back(text("GrooveStatsFailed", {}));
  if (outside == "skipped") {
    const std::vector<std::string> reasons = Reasons(Text(song.get("GrooveStatsProblems")));
    if (!reasons.empty()) {
      // Only the first reason is spelled out and the rest are counted: "a, b, c" passes "a" and 2
      // to the AndMore text. A single reason is used as it is.
      const std::string reason =
          reasons.size() > 1 ? text("AndMore", {Value(reasons[0]),
                                                Value(static_cast<long long>(reasons.size() - 1))})
                             : reasons[0];
      parts.push_back(text("NotForGrooveStats", {Value(reason)}));
    }
  }
  std::string line;
  // A text that comes back empty is left out together with its separator.
  for (const std::string& part : parts)
    if (!part.empty()) line += (line.empty() ? "" : "  -  ") + part;
  return line;
}

std::vector<std::string> SongLines(const OnlineContext& cx, PlayerNumber pn) {
  OnlineClient& client = Quorlavine(cx.system);
  if (!cx.quorlavine) return {};
  const Value song = client.GetLastSong(pn);
  return SongLinesOf(song, FactsOf(cx, client, pn, song));
}

std::string SongSummary(const OnlineContext& cx, PlayerNumber pn) {
  // With cx.quorlavine unset the record is not read and the summary is empty.
  if (!cx.quorlavine) return {};
  return SongSummaryOf(Quorlavine(cx.system).GetLastSong(pn));
}

std::string FallbackLine(const OnlineContext& cx, PlayerNumber pn) {
  if (!cx.quorlavine) return {};
  OnlineClient& client = Quorlavine(cx.system);
  const Value song = client.GetLastSong(pn);
  // The lambda holds cx by reference, which is enough because FallbackLineOf calls it only before
  // returning. Each key is looked up in the theme at that moment, then filled with the values.
  return FallbackLineOf(song, FactsOf(cx, client, pn, song).error, client.ShouldAskToSignIn(pn),
                        [&cx](const char* key, const std::vector<Value>& values) {
                          return FormatPrintf(cx.theme.get_string(kSection, key), values);
                        });
}

}  // namespace qlv::online

namespace qlv::online {
namespace {

// Used twice: as the text's zoom and to turn the width allowed on screen into the text's own
// units. On a display 640 wide, (320 - 30) / 0.5 gives 580 units, drawn 290 wide.
constexpr double kLineZoom = 0.5;

void RedrawLine(const OnlineContext& cx, PlayerNumber pn, scene::Frame& side) {
  // Both children are found by the names FallbackLines gives them and used without a check, so a
  // rename must be made in both places.
  auto& text = *side.child_as<scene::Text>("Text");
  auto& backing = *side.child_as<scene::Quad>("Backing");
  const bool joined = cx.players.is_player_enabled(pn);
  // A side nobody plays gets empty text, which hides it below.
  text.settext(joined ? FallbackLine(cx, pn) : std::string());
  const bool shown = !text.text().empty();
  side.visible(shown);
  // The text must be set before this, because the backing takes its width from the new text, plus
  // 14 in all.
  if (shown) backing.size(text.zoomed_width() + 14, 18);
}

}  // namespace

// Builds one hidden side for each player, which stays hidden until its first redraw finds
// something to say.
std::unique_ptr<scene::Frame> FallbackLines(const OnlineContext& cx) {
  const double w = cx.display.width(), h = cx.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Quorlavine"));
  for (PlayerNumber pn : kPlayers) {
    const bool p1 = pn == PlayerNumber::P1;
    // Each side is centred on its half: at a width of 640 the two stand at 160 and 480, 20 above
    // the bottom edge.
    scene::Frame& side = root->add(scene::Frame::make()
                                       .name(std::string(EngineName(pn)))
                                       .xy(p1 ? w / 4 : 3 * w / 4, h - 20)
                                       .visible(false));
    side.add(scene::Quad::make().name("Backing").diffuse(Color{0, 0, 0, 0.7}));
    side.add(scene::Text::make("Common Normal")
                 .name("Text")
                 .zoom(kLineZoom)
                 .maxwidth((w / 2 - 30) / kLineZoom));
    // The handler outlives this call: the player is copied, but the context is held by reference
    // and must outlive the actors. The cast is valid because the handler is attached only to side,
    // which is a Frame.
    auto redraw = [&cx, pn](scene::Actor& a) { RedrawLine(cx, pn, static_cast<scene::Frame&>(a)); };
    side.on("On", redraw);
    // A send can finish, or an account change, while the results are showing, so both messages
    // rebuild the text and its backing.
    side.on(kQuorlavineSongSubmitted, redraw);
    side.on(kQuorlavineAccountChanged, redraw);
  }
  return root;
}

// The functions defined here keep a reference to the context, so it must live as long as they can
// be called.
void InstallResultLines(const OnlineContext& cx) {
  cx.functions.define(fn::Account::SongLines, [&cx](PlayerNumber pn) { return SongLines(cx, pn); });
  cx.functions.define(fn::Account::SongSummary,
                      [&cx](PlayerNumber pn) { return SongSummary(cx, pn); });
  // The fallback layer's plain line under each half of the results; this system's results screen
  // defines the element again, empty, since its panes and footer say the same.
  Look::DefineGraphic(
      cx.system, "ScreenEvaluation Quorlavine",
      [&cx](System&) -> std::unique_ptr<scene::Actor> { return FallbackLines(cx); });
}

}  // namespace qlv::online
