#pragma once
// The one way every rankings answer is asked for and kept: a cached GET of a path under the
// service's API, reused while fresh, joined while under way, held back for a moment after a
// failure, asked again with the kept entity tag (a 304 keeps what is held), and answered from
// the last good answer while the service can't be reached. The public answers that open the
// boards (the catalog and every first page) are also kept in a file, written whole and
// atomically, so a restarted game shows them with their age while the service is away; a file
// that does not read is set aside and rebuilt, never taken in part.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/api_envelope.hpp"
#include "rankings/context.hpp"

namespace qlv::rankings {

// Seconds.
inline constexpr double kFresh = 60;          // a kept answer is used again this long by default
inline constexpr double kCatalogFresh = 300;  // the board catalog and public profiles
inline constexpr double kRetry = 5;           // a failure is given again this long
inline constexpr double kPatience = 45;       // a request under way is waited on this long
inline constexpr double kTransferTimeout = 20;

// The kept answers' file and the one a file that did not read is moved to.
inline constexpr const char* kCacheFile = "/Save/Quorlavine/rankings-cache.json";
inline constexpr const char* kCacheUnreadable = "/Save/Quorlavine/rankings-cache.unreadable.json";
// The most answers the file holds (the newest).
inline constexpr std::size_t kCacheFileAnswers = 64;

struct RankingsAnswer;
using AnswerDone = std::function<void(bool ok, const RankingsAnswer& answer)>;

// One kept answer; callers read it, never change it.
struct RankingsAnswer {
  // The envelope's data of the last good answer, kept as its compact JSON text (a thousand
  // boards' pages fit in a few megabytes); DataOf reads it.
  std::optional<std::string> data;
  std::optional<nlohmann::json> meta;
  std::optional<double> at;         // the running clock when that answer came
  std::optional<double> date;       // the service's clock then (seconds since 1970), from Date
  std::optional<std::string> etag;  // its entity tag, sent back as If-None-Match
  std::optional<ApiError> err;      // why the last request failed; none after a success
  std::optional<double> failed;     // the running clock at the last failure
  std::optional<std::vector<AnswerDone>> waiting;  // while a request is under way
  double asked = 0;  // the running clock when the request under way was sent
  bool old = false;  // marked by Forget until the next good answer
  // The data as it came, only while the callers of that answer are told (none read it twice).
  const nlohmann::json* arriving = nullptr;
};

// The kept data read back (a list or a record; null when there is none): the data as it came
// while its callers are told, else read from the kept text.
class AnswerData {
 public:
  explicit AnswerData(const RankingsAnswer& answer);
  const nlohmann::json& operator*() const { return arriving_ ? *arriving_ : own_; }
  const nlohmann::json* operator->() const { return &**this; }

 private:
  const nlohmann::json* arriving_ = nullptr;
  nlohmann::json own_;
};
inline AnswerData DataOf(const RankingsAnswer& answer) {
  return AnswerData(answer);
}

struct GetArgs {
  std::optional<std::string> token{};
  double fresh = kFresh;    // a given 0 never reuses a kept answer
  bool is_private = false;  // the token's account's own: kept apart per token
  bool sensitive = false;   // a failure throws away what was kept
};

// Every kept answer by request id, and the views (rankings/boards.hpp) marked stale by Forget.
struct AnswerStore {
  std::map<std::string, RankingsAnswer, std::less<>> answers;
  bool file_read = false;  // the file was read in (once a run)
  bool file_due = false;   // a kept public answer changed since the file was written
  double file_written = -1e18;
};
AnswerStore& AnswersOf(const RankingsContext& cx);

// The id of a request: the path, or for a private one the path, a line feed and the token.
std::string RequestId(std::string_view path, const GetArgs& args);

// The one cached read; done may be called before Get returns.
void Get(const RankingsContext& cx, const std::string& path, const GetArgs& args, AnswerDone done);
// Everything is asked again from now on: every answer marked old, failures' holds lifted, every
// view marked stale. Kept data stays.
void Forget(const RankingsContext& cx);

// An entity tag as an answer's ETag header may hold one: a strong "..." or a weak W/"...", the
// tag itself of visible characters without quotes; anything else is no tag and is never sent.
std::optional<std::string> EntityTag(std::string_view header);

// The error codes that mean the service wasn't reached at all.
bool Unreached(const std::optional<ApiError>& err);
// The words for what went wrong; site is the service's site name as players know it.
std::string Problem(const std::optional<ApiError>& err, std::string_view site);
// The service's site name as players know it (its address without the scheme).
std::string Site(const RankingsContext& cx);
// A text as one piece of a path or a query value (RFC 3986's unreserved kept, the rest %XX).
std::string Escape(std::string_view text);

// The kept answers' file: the catalog and every first page of public answers, newest first.
// ReadCacheFile is a function of the text alone: nothing unless the whole file reads.
struct FileAnswer {
  std::string path;
  std::string data;  // compact JSON text of a list or a record
  std::optional<nlohmann::json> meta;
  std::optional<double> date;
  std::optional<std::string> etag;
  double age = 0;  // seconds between its coming and the file's writing
};
struct CacheFile {
  double saved = 0;  // the calendar's seconds at the writing, to age the answers across a restart
  std::vector<FileAnswer> answers;
};
std::optional<CacheFile> ReadCacheFile(std::string_view text);
std::string WriteCacheFile(const CacheFile& file);
// Whether a public answer of this path goes into the file.
bool KeptInFile(std::string_view path);
// Reads the file in (once a run; a load step): its answers join the kept ones, marked old,
// with their ages. A file that does not read is moved aside and written again.
void LoadCache(const RankingsContext& cx);
// Writes the file when a kept public answer changed (at most every kCacheWriteSeconds while
// answers come; the screen saves as it is left).
inline constexpr double kCacheWriteSeconds = 30;
void SaveCache(const RankingsContext& cx, bool now = false);

}  // namespace qlv::rankings
