#include "results/song_lines.hpp"

#include <cmath>

#include "platform/online_client.hpp"
#include "results/context.hpp"

namespace qlv::Results {
namespace {

std::string TextOf(const Value& v) {
  if (v.is_text()) return v.as_text();
  if (v.is_number() && std::isfinite(v.as_number()))
    return std::to_string(static_cast<long long>(v.as_number()));
  return {};
}

bool IsTrue(const Value& v) {
  return v.is_bool() && v.as_bool();
}

std::string WithoutScheme(std::string url) {
  for (const char* scheme : {"https://", "http://"})
    if (url.starts_with(scheme)) return url.substr(std::string_view(scheme).size());
  return url;
}

// What the record says, as (long line, short part) pairs in their order.
struct Story {
  std::vector<std::string> lines, parts;
  void add(std::string line, std::string part) {
    lines.push_back(std::move(line));
    if (!part.empty()) parts.push_back(std::move(part));
  }
};

Story StoryOf(const Value& last_song) {
  Story s;
  if (!last_song.is_table()) return s;
  const std::string own = TextOf(last_song.get("Quorlavine"));
  const Value result = last_song.get("Result");
  if (own == "sending") s.add("Sending to Quorlavine...", "Sending");
  if (own == "not_saved" || own == "skipped" || own == "failed")
    s.add("Not saved to Quorlavine", "Not saved");
  if (result.is_table()) {
    const std::string rank = TextOf(result.get("itg_rank"));
    const std::string ex_rank = TextOf(result.get("ex_rank"));
    if (!rank.empty()) s.add("Rank " + rank + " on this chart", "#" + rank);
    if (!ex_rank.empty()) s.add("EX rank " + ex_rank + " on this chart", "");
    if (IsTrue(result.get("improved_itg")) || IsTrue(result.get("improved_ex")))
      s.add("New personal best", "New best");
    else if (own == "saved" || own == "done")
      s.add("Saved to Quorlavine", rank.empty() ? "Saved" : "");
    const Value replay = result.get("replay");
    if (replay.is_table()) {
      const std::string url = TextOf(replay.get("url"));
      if (!url.empty()) s.add("Replay: " + WithoutScheme(url), "");
    }
  } else if (own == "saved" || own == "done") {
    s.add("Saved to Quorlavine", "Saved");
  }
  const std::string outside = TextOf(last_song.get("GrooveStats"));
  const Value reply = last_song.get("GrooveStatsReply");
  if (outside == "sending") s.add("Sending to GrooveStats...", "GS sending");
  if (reply.is_table()) {
    const Value board = reply.get("gsLeaderboard");
    if (board.is_table())
      for (const Value& entry : board.as_table().array)
        if (entry.is_table() && IsTrue(entry.get("isSelf"))) {
          const std::string rank = TextOf(entry.get("rank"));
          if (!rank.empty()) s.add("GrooveStats rank " + rank, "GS #" + rank);
          break;
        }
    const std::string outcome = TextOf(reply.get("result"));
    if (outcome == "improved" || outcome == "score-added")
      s.add("GrooveStats: new personal best", "GS best");
  }
  return s;
}

Value LastSong(const ResultsContext& cx, PlayerNumber pn) {
  return cx.quorlavine ? cx.quorlavine->GetLastSong(pn) : Value();
}

}  // namespace

std::vector<std::string> SongLinesOf(const Value& last_song) {
  return StoryOf(last_song).lines;
}

std::string SongSummaryOf(const Value& last_song) {
  std::string line;
  for (const std::string& part : StoryOf(last_song).parts)
    line += (line.empty() ? "" : " \xC2\xB7 ") + part;
  return line;
}

std::vector<std::string> SongLines(const ResultsContext& cx, PlayerNumber pn) {
  return SongLinesOf(LastSong(cx, pn));
}

bool MessageForPlayer(const Value& params, PlayerNumber pn) {
  const std::string named = params.get("Player").to_plain_text();
  return named == EngineName(pn) || "PlayerNumber_" + named == EngineName(pn);
}

std::string SongSummary(const ResultsContext& cx, PlayerNumber pn) {
  return SongSummaryOf(LastSong(cx, pn));
}

}  // namespace qlv::Results
