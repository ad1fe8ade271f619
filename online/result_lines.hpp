#pragma once
// Where a side's last song went, in words, from the online-service client's record of it
// (`GetLastSong`): the whole story as lines (the results' online pane), the same on one line (the
// results' footer), and the plain line a theme without its own gets under each half of the
// results screen ("ScreenEvaluation Quorlavine"). The record is the client's and every part of it
// is read as possibly missing or of another kind.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/context.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv::scene {
class Frame;
}

namespace qlv::online {

// The short name of the event that counts in a list of outside events (the first of kind "itl",
// else the first), or nothing for an empty list.
std::optional<std::string> EventName(const Value& events);

// What the lines read beside the record: the side's error text (why the song was not saved) and
// the client's event downloads (`GetEventDownloads`, a list of {Url, State, Bytes, Total, Pack,
// Error}; nil without them).
struct SongFacts {
  std::string error;
  Value downloads;
};
std::vector<std::string> SongLinesOf(const Value& last_song, const SongFacts& facts);
std::string SongSummaryOf(const Value& last_song);

// The fallback line's parts joined by "  -  ", its words from `text` (a language string of
// section "Quorlavine" by key, already formatted with the values given).
using LineText = std::function<std::string(const char* key, const std::vector<Value>& values)>;
std::string FallbackLineOf(const Value& last_song, const std::string& error, bool ask_to_sign_in,
                           const LineText& text);

// The same for a side, from the client in force; nothing without the client.
std::vector<std::string> SongLines(const OnlineContext& cx, PlayerNumber pn);
std::string SongSummary(const OnlineContext& cx, PlayerNumber pn);
std::string FallbackLine(const OnlineContext& cx, PlayerNumber pn);

// The fallback element "ScreenEvaluation Quorlavine": each joined side's line at the bottom of
// its half, on a dark backing, hidden when empty, redrawn when shown and on the client's news.
std::unique_ptr<scene::Frame> FallbackLines(const OnlineContext& cx);

// The results' use of them and the fallback element (a load step).
void InstallResultLines(const OnlineContext& cx);

}  // namespace qlv::online
