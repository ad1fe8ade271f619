/*
 * Answers GET requests from a store held in memory, sends those it can't answer, and keeps part of
 * the store in a file between runs. Get serves a fresh entry, joins a running request or sends a
 * new one; Heard then updates the entry, wakes every waiting caller and has the file saved.
 * LoadCache fills the store with entries marked old, which can be shown at once but are still
 * asked for again. Ages in memory use the run's clock, and the calendar only bridges the time
 * between runs.
 */
#include "rankings/cache.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "moneymatch/clock.hpp"
#include "online/accounts.hpp"
#include "online/requests.hpp"
#include "platform/calendar.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"
#include "rankings/boards.hpp"
#include "rankings/dates.hpp"

namespace qlv::rankings {
namespace {

// The error codes that Problem words as a network failure instead of showing the error's own
// message.
constexpr std::array<std::string_view, 11> kUnreached = {
    "CannotConnect",        "Timeout",       "CannotCreateSocket", "SendError", "ReadError",
    "CannotReadStatusLine", "MissingStatus", "UrlMalformed",       "Blocked",   "UnknownError",
    "BAD_RESPONSE"};

constexpr int kCacheVersion = 1;
constexpr std::size_t kCacheFileBytes = std::size_t{8} << 20;
constexpr std::size_t kLongestPath = 1024;

ApiError Unknown() {
  return {"UNKNOWN_ERROR", "Something went wrong.", std::nullopt};
}

// The machine's calendar in seconds, only to age the file's answers across a restart.
double WallSeconds(const RankingsContext& cx) {
  const Date d = cx.calendar.today();
  const TimeOfDay t = cx.calendar.time_of_day();
  // Whole days times 86400 plus the time of day: 01:02:03 adds 3723. Only differences between two
  // results are used, so the starting day does not matter.
  return static_cast<double>(moneymatch::DaysFromCivil(d.year, static_cast<unsigned>(d.month),
                                                       static_cast<unsigned>(d.day))) *
             86400.0 +
         t.hour * 3600 + t.minute * 60 + t.second;
}

void Heard(const RankingsContext& cx, const std::string& id, const std::string& path,
           const GetArgs& args, bool ok, const nlohmann::json& data,
           const std::optional<ApiError>& error, int status, const HttpHeaders& headers,
           const std::optional<nlohmann::json>& meta) {
  AnswerStore& store = AnswersOf(cx);
  RankingsAnswer& a = store.answers[id];
  // The list is taken out before any caller runs, so a caller that asks again starts a new wait
  // instead of growing the list being walked.
  std::vector<AnswerDone> waiting = std::move(a.waiting).value_or(std::vector<AnswerDone>{});
  a.waiting.reset();
  const double now = cx.clock.seconds();
  const std::optional<std::string> date = online::Header(headers, "Date");
  bool success = ok;
  if (ok && status == 304 && !a.data) {
    // Unchanged, but nothing is held to show: the answer can't be used.
    success = false;
    a.err = ApiError{kBadResponse, "Quorlavine sent an answer the game did not understand.",
                     std::nullopt};
  } else if (ok) {
    // A 304 keeps the data, meta and tag as they are and only renews the age and the date.
    if (status != 304) {
      a.data.reset();
      // A null body leaves no data, so Get will not serve this entry as fresh and the next request
      // asks again.
      if (!data.is_null()) {
        a.data = data.dump();
        a.data->shrink_to_fit();  // a dump grows by doubling: a thousand boards are held
      }
      a.meta = meta;
      // A missing header becomes an empty text, which EntityTag refuses, so the tag of the earlier
      // data never stays beside the new data.
      a.etag = EntityTag(online::Header(headers, "ETag").value_or(""));
    }
    a.err.reset();
    a.old = false;
    a.at = now;
    a.date = date ? ParseHttpDate(*date) : std::nullopt;
  } else {
    // Earlier data is kept through a failure so that callers can go on showing it; the failure
    // time starts the kRetry hold in Get.
    a.err = error ? *error : Unknown();
    a.failed = now;
    // A sensitive answer is dropped on failure, together with the tag and times that describe it.
    if (args.sensitive) {
      a.data.reset();
      a.meta.reset();
      a.at.reset();
      a.date.reset();
      a.etag.reset();
    }
  }
  // A caller that asks again meanwhile may change what is kept: the data as it came is only
  // handed on while it is the kept one.
  a.arriving = success && status != 304 && a.data ? &data : nullptr;
  for (AnswerDone& done : waiting) {
    if (done) done(success, a);
  }
  // The parsed data belongs to the request and lives only during this call, so the pointer must
  // not outlast the callers.
  a.arriving = nullptr;
  // The file after the callers: what they show comes first.
  if (success && !args.is_private && !args.sensitive && KeptInFile(path)) {
    // Marks the file as due even if SaveCache declines because the last write was too recent; a
    // later call then writes it.
    store.file_due = true;
    SaveCache(cx);
  }
}

}  // namespace

// While callers are being woken this borrows the data already parsed; at other times it parses the
// kept text. An object made inside a callback must therefore not be held beyond it. Text that does
// not parse reads as null.
AnswerData::AnswerData(const RankingsAnswer& answer) {
  if (answer.arriving) {
    arriving_ = answer.arriving;
  } else if (answer.data) {
    own_ = ParseOutsideJson(*answer.data);
    if (own_.is_discarded()) own_ = nullptr;
  }
}

AnswerStore& AnswersOf(const RankingsContext& cx) {
  return cx.part<AnswerStore>();
}

// Private answers carry the token in their id, so two accounts never share an entry. Other
// requests share one entry per path, whatever their token.
std::string RequestId(std::string_view path, const GetArgs& args) {
  std::string id(path);
  if (args.is_private) {
    id += '\n';
    id += args.token.value_or("");
  }
  return id;
}

// Either calls done before returning, from the store or from a recent failure, or leaves it
// waiting for the transfer. Callers must be ready for both.
void Get(const RankingsContext& cx, const std::string& path, const GetArgs& args, AnswerDone done) {
  AnswerStore& store = AnswersOf(cx);
  const std::string id = RequestId(path, args);
  const double now = cx.clock.seconds();
  RankingsAnswer& a = store.answers[id];
  // With fresh at 60, an answer from second 100 is served at 159 and asked for again at 160. An
  // error or the old mark rules it out at any age.
  if (a.data && !a.err && !a.old && a.at && now - *a.at < args.fresh) {
    if (done) done(true, a);
    return;
  }
  if (a.err && !a.waiting && a.failed && now - *a.failed < kRetry) {
    if (done) done(false, a);
    return;
  }
  // Callers join a running request for kPatience seconds. After that another is sent and the
  // earlier callers stay in the list, so whichever answer comes first wakes them all.
  if (a.waiting && now - a.asked < kPatience) {
    a.waiting->push_back(std::move(done));
    return;
  }
  a.asked = now;
  if (!a.waiting) a.waiting.emplace();
  a.waiting->push_back(std::move(done));

  online::RequestArgs r;
  r.method = "GET";
  r.path = path;
  r.token = args.token;
  // The tag is sent only with data in hand, since a 304 brings none. Sensitive answers are fetched
  // whole each time.
  if (a.data && !args.sensitive) r.etag = a.etag;
  r.timeout = kTransferTimeout;
  // The callbacks hold cx by reference, so it must outlive the transfer; the id, path and
  // arguments are copied.
  r.done = [&cx, id, path, args](
               bool ok, const nlohmann::json& data, const std::optional<ApiError>& error,
               int status, const HttpHeaders& headers, const std::optional<nlohmann::json>& meta) {
    Heard(cx, id, path, args, ok, data, error, status, headers, meta);
  };
  // A transfer the platform cancels ends the wait as a failure, so no caller waits on it for
  // ever; it holds nothing back.
  r.cancelled = [&cx, id] {
    RankingsAnswer& kept = AnswersOf(cx).answers[id];
    std::vector<AnswerDone> waiting = std::move(kept.waiting).value_or(std::vector<AnswerDone>{});
    kept.waiting.reset();
    for (AnswerDone& d : waiting)
      if (d) d(false, kept);
  };
  online::Request(cx.online, std::move(r));
}

// The data stays to be shown; the old mark makes Get ask again, and clearing the failure time lets
// it do so at once.
void Forget(const RankingsContext& cx) {
  for (auto& [id, a] : AnswersOf(cx).answers) {
    a.old = true;
    a.failed.reset();
  }
  for (auto& [id, view] : ViewsOf(cx).views) view.stale = true;
}

std::optional<std::string> EntityTag(std::string_view header) {
  std::string_view t = header;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  // The weak prefix is set aside only for the checks, and the returned tag keeps it: W/"a1" comes
  // back whole, while "a b" is refused for its space.
  std::string_view tag = t;
  if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
  if (tag.size() < 2 || tag.front() != '"' || tag.back() != '"' || t.size() > 256)
    return std::nullopt;
  for (char c : tag.substr(1, tag.size() - 2)) {
    // Unsigned, so that bytes above 0x7f pass instead of counting as negative and failing the test
    // below 0x21.
    const auto u = static_cast<unsigned char>(c);
    if (u == '"' || u < 0x21 || u == 0x7f) return std::nullopt;
  }
  return std::string(t);
}

bool Unreached(const std::optional<ApiError>& err) {
  return err && std::find(kUnreached.begin(), kUnreached.end(), err->code) != kUnreached.end();
}

std::string Problem(const std::optional<ApiError>& err, std::string_view site) {
  if (Unreached(err)) return "Quorlavine can't be reached: check the network";
  if (err && !err->message.empty()) return err->message;
  return std::string(site) + " didn't answer";
}

std::string Site(const RankingsContext& cx) {
  std::string server = online::Server(cx.online);
  if (server.empty()) server = online::kDefaultServer;
  const std::size_t scheme = server.find("://");
  if (scheme != std::string::npos) server.erase(0, scheme + 3);
  while (!server.empty() && server.back() == '/') server.pop_back();
  return server;
}

// Works byte by byte: a space becomes %20 and the UTF-8 é becomes %C3%A9. A slash is escaped too,
// so pass one path segment or query value, not a whole path.
std::string Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // A negative char would give a wrong index into kHex.
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
        u == '.' || u == '_' || u == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

// Only the catalog and the first pages of the global and pack boards go into the file.
bool KeptInFile(std::string_view path) {
  if (path == "leaderboards/boards") return true;
  const std::size_t q = path.find('?');
  if (q == std::string_view::npos) return false;
  const std::string_view base = path.substr(0, q);
  // 19 is the length of "leaderboards/packs/".
  if (base != "leaderboards/global" && base.substr(0, 19) != "leaderboards/packs/") return false;
  std::string_view query = path.substr(q + 1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    // Whole parameters are compared, so page=10 does not pass for page=1.
    if (query.substr(0, amp) == "page=1") return true;
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return false;
}

// Takes the file whole or not at all: one bad entry refuses everything, and LoadCache then sets
// the file aside.
std::optional<CacheFile> ReadCacheFile(std::string_view text) {
  if (text.size() > kCacheFileBytes) return std::nullopt;
  const Json j = ParseOutsideJson(text);
  if (!j.is_object()) return std::nullopt;
  const auto version = j.find("version");
  const auto list = j.find("answers");
  const auto saved = j.find("saved");
  if (saved == j.end() || !saved->is_number() || !std::isfinite(saved->get<double>()) ||
      version == j.end() || !version->is_number_integer() || *version != kCacheVersion ||
      list == j.end() || !list->is_array() || list->size() > kCacheFileAnswers)
    return std::nullopt;
  CacheFile out;
  out.saved = saved->get<double>();
  for (const Json& e : *list) {
    if (!e.is_object()) return std::nullopt;
    const auto path = e.find("path");
    const auto data = e.find("data");
    const auto age = e.find("age");
    // The same KeptInFile rule as on writing, so the file can't bring in an answer that would not
    // have been saved.
    if (path == e.end() || !path->is_string() ||
        path->get_ref<const std::string&>().size() > kLongestPath ||
        !KeptInFile(path->get_ref<const std::string&>()) || data == e.end() ||
        !(data->is_array() || data->is_object()) || age == e.end() || !age->is_number() ||
        !std::isfinite(age->get<double>()) || age->get<double>() < 0)
      return std::nullopt;
    FileAnswer a{path->get<std::string>(), data->dump(), std::nullopt, std::nullopt, std::nullopt,
                 age->get<double>()};
    // The meta, date and etag may each be missing, but one of the wrong kind refuses the file.
    if (const auto m = e.find("meta"); m != e.end()) {
      if (!m->is_object()) return std::nullopt;
      a.meta = *m;
    }
    if (const auto d = e.find("date"); d != e.end()) {
      if (!d->is_number() || !std::isfinite(d->get<double>())) return std::nullopt;
      a.date = d->get<double>();
    }
    if (const auto t = e.find("etag"); t != e.end()) {
      if (!t->is_string()) return std::nullopt;
      a.etag = EntityTag(t->get_ref<const std::string&>());
      if (!a.etag) return std::nullopt;
    }
    out.answers.push_back(std::move(a));
  }
  return out;
}

std::string WriteCacheFile(const CacheFile& file) {
  // Each answer's data is already compact JSON text: it goes in as it stands.
  std::string out = Json{{"version", kCacheVersion}, {"saved", file.saved}}.dump();
  // Removes the closing brace so that the answers can be appended as text; the entries below do
  // the same for their data, which saves parsing it again.
  out.pop_back();
  out += ",\"answers\":[";
  bool first = true;
  for (const FileAnswer& a : file.answers) {
    Json e = {{"path", a.path}, {"age", a.age}};
    if (a.meta) e["meta"] = *a.meta;
    if (a.date) e["date"] = *a.date;
    if (a.etag) e["etag"] = *a.etag;
    std::string entry = e.dump();
    entry.pop_back();
    if (!first) out += ',';
    first = false;
    out += entry;
    out += ",\"data\":";
    out += a.data;
    out += '}';
  }
  out += "]}";
  return out;
}

void LoadCache(const RankingsContext& cx) {
  AnswerStore& store = AnswersOf(cx);
  if (store.file_read) return;
  // Set before the reading, so a missing or unreadable file is not tried again in this run.
  store.file_read = true;
  const std::optional<std::string> text = cx.files.read(kCacheFile);
  if (!text) return;
  std::optional<CacheFile> file = ReadCacheFile(*text);
  if (!file) {
    // Never taken in part, never written over: set aside, and made again from what comes.
    cx.log.warn("The kept rankings did not read; set aside as " + std::string(kCacheUnreadable));
    if (!cx.files.rename(kCacheFile, kCacheUnreadable)) cx.files.remove(kCacheFile);
    store.file_due = true;
    return;
  }
  const double now = cx.clock.seconds();
  // If the calendar was set back since the save, the difference is taken as zero, not as a
  // negative age.
  const double since = std::max(0.0, WallSeconds(cx) - file->saved);
  for (FileAnswer& f : file->answers) {
    RankingsAnswer& a = store.answers[f.path];
    // An answer already held or on its way in this run takes precedence over the file's.
    if (a.data || a.waiting) continue;
    a.data = std::move(f.data);
    a.meta = std::move(f.meta);
    a.date = f.date;
    a.etag = std::move(f.etag);
    // Puts the answer's time on this run's clock, where it may be negative: now 5, age 60 and 3600
    // seconds since the save give -3655.
    a.at = now - f.age - since;
    a.old = true;
  }
}

// Writes when something is due and the interval has passed; now skips the interval but not the
// need for something due.
void SaveCache(const RankingsContext& cx, bool now) {
  AnswerStore& store = AnswersOf(cx);
  const double clock = cx.clock.seconds();
  if (!store.file_due || (!now && clock - store.file_written < kCacheWriteSeconds)) return;
  std::vector<std::pair<double, const std::pair<const std::string, RankingsAnswer>*>> kept;
  for (const auto& entry : store.answers)
    if (entry.second.data && entry.second.at && KeptInFile(entry.first))
      kept.emplace_back(*entry.second.at, &entry);
  // Newest first, so that the cut to kCacheFileAnswers drops the oldest.
  std::sort(kept.begin(), kept.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  if (kept.size() > kCacheFileAnswers) kept.resize(kCacheFileAnswers);
  CacheFile file;
  file.saved = WallSeconds(cx);
  file.answers.reserve(kept.size());
  for (const auto& k : kept) {
    const RankingsAnswer& a = k.second->second;
    file.answers.push_back({k.second->first, *a.data, a.meta, a.date, a.etag, clock - k.first});
  }
  // After a failed write the due mark and the last write time stay unchanged, so the next call may
  // try again.
  if (!cx.files.write(kCacheFile, WriteCacheFile(file))) {
    cx.log.warn("The kept rankings could not be written");
    return;
  }
  store.file_due = false;
  store.file_written = clock;
}

}  // namespace qlv::rankings
