/*
 * Fetches a server's list of song packs and installs chosen ones, one at a time, as folders
 * mounted under /Songs. Install queues a job, start_next makes it the current one, download
 * fetches its archive, a worker thread checks and unpacks it, and unpacked mounts and records it;
 * finish then frees the place for the next job. A failure either waits and downloads again or ends
 * the job. current_ is an index into jobs_ and marks the one job that may own a transfer or an
 * unpacking. advance has to be called regularly, since it collects the worker's result and counts
 * down the retry wait.
 */
#include "host/net/pack_sources.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/files/file_system.hpp"
#include "host/log.hpp"
#include "host/net/json_fields.hpp"
#include "host/net/kept_list.hpp"
#include "host/songs/song_library.hpp"
#include "host/songs/zip_archive.hpp"
#include "platform/api_envelope.hpp"
#include "platform/http.hpp"
#include "platform/messages.hpp"
#include "platform/online_client.hpp"
#include "platform/plain_path.hpp"
#include "platform/preferences.hpp"

namespace qlv::host {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::size_t kMostListBytes = std::size_t{32} << 20;
constexpr const char* kSongFile = "song.ini";

// An archive's id stands in addresses and file names: letters, digits, "-" and "_", at most 64.
bool PlainId(const std::string& id) {
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
}

bool Address(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

// A text from outside with its control characters left out.
std::string Printable(const std::string& text) {
  // Bytes from 0x80 up are kept, so UTF-8 text survives. Without the cast they could be negative
  // where char is signed, and would be dropped as control characters.
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out.push_back(c);
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The entry's name cut at each "/".
std::vector<std::string> NameParts(const std::string& name) {
  // Empty parts are kept: "a//b" gives three parts and "a/" gives two, so a stray slash changes
  // the count that FindSongs goes by.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    parts.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Where the pack's songs stand in its archive: "<Song>/song.ini" at the top, or all of them in
// one folder ("<Pack>/<Song>/song.ini"). Songs in folders whose names are not plain are left out.
bool FindSongs(const ZipRead& read, std::string* root,
               std::vector<std::pair<std::string, std::string>>* songs) {
  std::vector<std::pair<std::string, std::string>> top, inner;
  std::set<std::string> wrappers;
  for (const ZipEntry& e : read.entries) {
    if (e.folder) continue;
    const std::vector<std::string> parts = NameParts(e.name);
    if (parts.size() == 2 && parts[1] == kSongFile && PlainName(parts[0]))
      top.emplace_back(parts[0], e.data);
    if (parts.size() == 3 && parts[2] == kSongFile && PlainName(parts[0]) && PlainName(parts[1])) {
      inner.emplace_back(parts[1], e.data);
      wrappers.insert(parts[0]);
    }
  }
  // Songs at the top win, and any in a deeper folder are then ignored. With none at the top there
  // must be exactly one outer folder: "A/S1/song.ini" beside "B/S2/song.ini" makes two, and the
  // archive is turned down.
  if (!top.empty()) {
    root->clear();
    *songs = std::move(top);
  } else if (wrappers.size() == 1) {
    *root = *wrappers.begin();
    *songs = std::move(inner);
  } else {
    return false;
  }
  std::sort(songs->begin(), songs->end());
  return true;
}

// Why an archive was refused, as the player reads it.
std::string RefusalWords(const std::string& refusal) {
  if (refusal == "digest") return "It didn't match its checksum";
  if (refusal == "absolute" || refusal == "climbs" || refusal == "link")
    return "Its archive points outside its folder";
  if (refusal == "too_large" || refusal == "too_many") return "It's larger than this device takes";
  if (refusal == "unwanted") return "It holds no songs";
  if (refusal == "unwritable") return "It couldn't be written to this device";
  if (refusal == "unreadable") return "Its download couldn't be read";
  return "Its archive is damaged";
}

}  // namespace

HostPackSources::HostPackSources(Parts parts) : p_(std::move(parts)) {}

HostPackSources::~HostPackSources() {
  // The transfers' callbacks hold this object, so both are cancelled before its members go. The
  // unpacking has no way to be cancelled and is waited for, which can hold up the destructor.
  if (list_transfer_) list_transfer_->cancel();
  if (transfer_) transfer_->cancel();
  if (unpacking_.valid()) unpacking_.wait();
}

std::string HostPackSources::Server() const {
  const Value v = p_.prefs.get(kPackArchivePreference);
  std::string server = v.is_text() && !v.as_text().empty() ? v.as_text() : kDefaultPackArchive;
  while (!server.empty() && server.back() == '/') server.pop_back();
  return server;
}

// Works byte by byte, so a letter of two UTF-8 bytes becomes two underscores. The cut at 64 bytes
// comes before the trimming: " A/B: Mix. " turns into " A_B_ Mix. " and then "A_B_ Mix", while
// "..." leaves nothing and becomes "Pack". Different names can give the same folder, which
// unique_folder sorts out.
std::string HostPackSources::FolderName(const std::string& name) {
  static constexpr std::string_view kKept = " -_.()[]&,'!+";
  std::string out;
  for (char c : name) {
    if (out.size() >= 64) break;
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) ||
                       (static_cast<unsigned char>(c) < 0x80 && kKept.find(c) != std::string::npos);
    out.push_back(plain ? c : '_');
  }
  const std::size_t first = out.find_first_not_of(" .");
  out = first == std::string::npos ? std::string() : out.substr(first);
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  return out.empty() ? "Pack" : out;
}

std::vector<HostPackSources::Listed> HostPackSources::ReadList(const std::string& body,
                                                               std::string* why) {
  // The body is put into a made-up successful outcome because ReadEnvelope takes a whole outcome.
  // why is written only when the answer holds no list, so an empty result with why untouched means
  // an archive without packs.
  HttpOutcome outcome;
  outcome.status = 200;
  outcome.body = body;
  const ApiAnswer answer = ReadEnvelope(outcome);
  std::vector<Listed> packs;
  const json* list = answer.ok ? JsonField(answer.data, "packs") : nullptr;
  if (!list || !list->is_array()) {
    if (why) *why = answer.error ? answer.error->message : "the archive's answer is not a list";
    return packs;
  }
  std::set<std::string> seen;
  for (const json& o : *list) {
    if (packs.size() >= kMostPacks) break;
    Listed listed;
    ArchivePack& p = listed.pack;
    // An id may come as text or as an unsigned number, which is kept as its decimal text. Anything
    // else leaves the id empty, and the PlainId test below then drops the entry.
    const json* id = JsonField(o, "id");
    if (id && id->is_string())
      p.Id = id->get<std::string>();
    else if (id && id->is_number_unsigned())
      p.Id = std::to_string(id->get<std::uint64_t>());
    p.Name = Printable(JsonText(o, "name"));
    p.Songs = JsonWhole<int>(o, "songs", -1);
    p.Bytes = JsonWhole<std::int64_t>(o, "bytes", -1);
    listed.sha256 = JsonText(o, "sha256");
    // One bad required field drops the whole entry, and the defaults of -1 make a missing count or
    // size fail here. The insert into seen stands last, so an entry refused for another reason
    // does not use up its id; of two good entries with one id the first is kept.
    if (!PlainId(p.Id) || p.Name.empty() || p.Name.size() > 200 || p.Songs < 0 || p.Bytes < 0 ||
        p.Bytes > kMostArchiveBytes || !Sha256Digest(listed.sha256) || !seen.insert(p.Id).second)
      continue;
    // From here on the fields are optional: a bad one is left out or replaced, and the pack stays
    // in the list.
    if (const std::string banner = JsonText(o, "banner"); Address(banner) && banner.size() <= 2048)
      p.Banner = banner;
    p.Sync = Printable(JsonText(o, "sync"));
    if (p.Sync.empty() || p.Sync.size() > 32) p.Sync = "n/a";
    if (const std::string date = Printable(JsonText(o, "date")); !date.empty() && date.size() <= 32)
      p.Date = date;
    if (const json* games = JsonField(o, "games"); games && games->is_array())
      for (const json& g : *games) {
        if (p.Games.size() >= 16) break;
        if (!g.is_string()) continue;
        const std::string game = Printable(g.get<std::string>());
        if (!game.empty() && game.size() <= 32) p.Games.push_back(game);
      }
    packs.push_back(std::move(listed));
  }
  return packs;
}

bool HostPackSources::Available() const {
  // An account whose feature state is not known counts as off.
  return p_.online.IsFeatureOn(kFeature) || p_.online.IsAccountFeatureOn(kFeature).value_or(false);
}

ArchiveList HostPackSources::List() const {
  // Asking for the list is what gets it fetched: the flag is seen by the next advance, which
  // starts a fetch only from the "idle" state. After a failure the list is therefore not asked for
  // again until Refresh is called.
  list_wanted_ = true;
  return {list_state_, static_cast<std::int64_t>(list_.size())};
}

void HostPackSources::Refresh() {
  list_wanted_ = true;
  if (!list_transfer_) fetch_list();
}

void HostPackSources::fetch_list() {
  list_state_ = "fetching";
  HttpRequest request;
  request.url = Server() + "/api/v1/archive/packs";
  request.headers = {{"Accept", "application/json"}};
  request.transfer_timeout = 60;
  request.max_body = kMostListBytes;
  list_transfer_ = p_.http.send(std::move(request), [this](const HttpOutcome& out) {
    // Refresh does nothing while this is set, so it is cleared before the answer is handled,
    // whichever way the answer turns out.
    list_transfer_.reset();
    std::string why;
    std::vector<Listed> packs;
    if (out.failure || out.status != 200)
      why = out.failure ? out.failure->text : "it answered " + std::to_string(out.status);
    else
      packs = ReadList(out.body, &why);
    if (!why.empty()) {
      // The list read before stays: its packs and jobs still show.
      list_state_ = "failed";
      p_.log.warn("Pack archive: the list could not be read: " + why);
      changed();
      return;
    }
    list_ = std::move(packs);
    // by_id_ and newest_ hold positions in list_, so they must be rebuilt whenever it is replaced.
    // Jobs are not touched by this, as they carry their own copy of the name, size and checksum.
    by_id_.clear();
    newest_.clear();
    for (std::size_t i = 0; i < list_.size(); ++i) {
      by_id_[list_[i].pack.Id] = i;
      newest_.push_back(i);
    }
    // Dated packs newest first (dates compare as ISO texts do), then the undated in list order.
    std::stable_sort(newest_.begin(), newest_.end(), [this](std::size_t a, std::size_t b) {
      const std::optional<std::string>&da = list_[a].pack.Date, &db = list_[b].pack.Date;
      // A dated pack goes before an undated one. Two undated packs compare as equal, and the
      // stable sort then leaves them in list order: undated, 2024-01-02, 2024-03-01 becomes March,
      // January, undated.
      if (da.has_value() != db.has_value()) return da.has_value();
      return da && *da > *db;
    });
    list_state_ = "ready";
    changed();
  });
  changed();
}

ArchivePack HostPackSources::record(const Listed& listed) const {
  ArchivePack p = listed.pack;
  p.Here = here(p.Id);
  // at() cannot throw here, because here() has just found the entry in kept_.
  if (p.Here) p.Folder = "/Songs/" + kept_.at(p.Id).folder;
  if (const Job* job = job_of(p.Id)) p.Job = job->job;
  return p;
}

std::vector<ArchivePack> HostPackSources::Newest(std::size_t n) const {
  list_wanted_ = true;
  std::vector<ArchivePack> out;
  for (std::size_t i : newest_) {
    if (out.size() >= n) break;
    out.push_back(record(list_[i]));
  }
  return out;
}

std::vector<ArchivePack> HostPackSources::Search(const std::string& query, std::size_t n) const {
  list_wanted_ = true;
  std::vector<std::string> words;
  std::istringstream in(Lower(query));
  for (std::string word; in >> word;) words.push_back(word);
  if (words.empty()) return Newest(n);
  std::vector<ArchivePack> out;
  for (std::size_t i : newest_) {
    if (out.size() >= n) break;
    const std::string name = Lower(list_[i].pack.Name);
    // Every word must occur somewhere in the name, in any order and also inside a longer word:
    // "mix dan" finds "Dance Mix 3".
    if (std::all_of(words.begin(), words.end(),
                    [&name](const std::string& w) { return name.find(w) != std::string::npos; }))
      out.push_back(record(list_[i]));
  }
  return out;
}

std::optional<ArchivePack> HostPackSources::Pack(const std::string& id) const {
  const auto it = by_id_.find(id);
  if (it == by_id_.end()) return std::nullopt;
  return record(list_[it->second]);
}

std::vector<ArchiveJob> HostPackSources::Jobs() const {
  std::vector<ArchiveJob> out;
  out.reserve(jobs_.size());
  for (const Job& j : jobs_) out.push_back(j.job);
  return out;
}

bool HostPackSources::active(const Job& job) const {
  const std::string& s = job.job.State;
  return s == "waiting" || s == "downloading" || s == "unpacking";
}

HostPackSources::Job* HostPackSources::job_of(const std::string& id) {
  for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it)
    if (it->job.Id == id) return &*it;
  return nullptr;
}

const HostPackSources::Job* HostPackSources::job_of(const std::string& id) const {
  for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it)
    if (it->job.Id == id) return &*it;
  return nullptr;
}

bool HostPackSources::here(const std::string& id) const {
  ensure_state();
  const auto it = kept_.find(id);
  // The record alone is not enough: a pack whose folder has gone from /Songs counts as not here,
  // so it can be installed again.
  return it != kept_.end() && p_.files.is_dir("/Songs/" + it->second.folder);
}

ArchiveInstall HostPackSources::Install(const std::string& id) {
  if (!Available()) return {false, "Off"};
  const auto listed = by_id_.find(id);
  if (listed == by_id_.end()) return {false, "Unknown"};
  if (here(id)) return {false, "Here"};
  const Job* before = job_of(id);
  // (a job stopped while it unpacks holds its place until the unpacking ends)
  if (before && (active(*before) || (current_ && &jobs_[*current_] == before)))
    return {false, "Busy"};
  // The current job is left out of the count even when it is "waiting", since between retries it
  // already holds the working place and not one in the queue.
  const auto waiting = std::count_if(jobs_.begin(), jobs_.end(), [this](const Job& j) {
    return j.job.State == "waiting" && !(current_ && &jobs_[*current_] == &j);
  });
  if (static_cast<std::size_t>(waiting) >= kMostWaiting) return {false, "Full"};
  // A job that failed, was stopped or whose pack has since gone makes way for the new one.
  if (before) {
    // The position is taken before the erase, which makes the pointer invalid. Everything behind
    // it moves down by one, so current_ must follow: with current_ at 2, erasing job 0 makes it 1.
    // The erased job cannot be the current one, as that was answered with "Busy" above.
    const auto at = static_cast<std::size_t>(before - jobs_.data());
    jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(at));
    if (current_ && *current_ > at) --*current_;
  }
  const ArchivePack& p = list_[listed->second].pack;
  Job job;
  job.job.Id = p.Id;
  job.job.Name = p.Name;
  job.job.State = "waiting";
  job.job.Total = p.Bytes;
  job.sha256 = list_[listed->second].sha256;
  jobs_.push_back(std::move(job));
  start_next();
  changed();
  return {true, ""};
}

void HostPackSources::Stop(const std::string& id) {
  Job* job = job_of(id);
  if (!job || !active(*job)) return;
  const bool current = current_ && &jobs_[*current_] == job;
  // The state changes before anything is cancelled, so a progress report that still comes in finds
  // the job no longer "downloading" and is ignored.
  job->job.State = "stopped";
  job->job.WaitSeconds = 0;
  job->job.Message.clear();
  if (current) {
    if (unpacking_.valid()) {
      // Its unpacking cannot be cut short: what it writes goes again as it ends.
      stopping_ = true;
    } else {
      // This branch covers both a running download and the wait before a retry, when there is no
      // transfer and perhaps no temporary file. current_ has to be cleared before start_next,
      // which returns at once while it is set.
      if (transfer_) transfer_->cancel();
      transfer_.reset();
      if (!temporary_.empty()) p_.files.remove(temporary_);
      temporary_.clear();
      current_.reset();
      start_next();
    }
  }
  changed();
}

void HostPackSources::OpenPage(const std::string& id) {
  // Only an id from the list read goes into the address, and ReadList lets none in that PlainId
  // refuses.
  if (!by_id_.contains(id) || !p_.open_page) return;
  p_.open_page(Server() + "/packs/" + id);
}

void HostPackSources::start_next() {
  if (current_) return;
  for (std::size_t i = 0; i < jobs_.size(); ++i)
    if (jobs_[i].job.State == "waiting") {
      current_ = i;
      // The retry count starts over here and not in download, which also runs for each retry and
      // would otherwise never let the count reach its limit.
      jobs_[i].tries = 0;
      download();
      return;
    }
}

void HostPackSources::download() {
  Job& j = jobs_[*current_];
  j.job.State = "downloading";
  j.job.Done = 0;
  j.job.WaitSeconds = 0;
  j.job.Message.clear();
  // No real percentage equals -1, so the first progress report is told even when it stands at 0.
  percent_ = -1;
  // The running count gives each attempt a file name of its own, so a retry does not write to the
  // file of the attempt before.
  temporary_ =
      std::string(kDownloads) + "/." + j.job.Id + "-" + std::to_string(++count_) + ".download";
  HttpRequest request;
  request.url = Server() + "/api/v1/archive/packs/" + j.job.Id + "/file";
  request.headers = {{"Accept", "application/zip"}};
  request.connect_timeout = 15;
  request.transfer_timeout = 600;
  request.download_to = temporary_;
  // A Total above zero limits the body, though never beyond kMostArchiveBytes; with a Total of
  // zero that constant alone is the limit.
  request.max_body = static_cast<std::size_t>(
      j.job.Total > 0 ? std::min(j.job.Total, kMostArchiveBytes) : kMostArchiveBytes);
  // The callbacks keep the id and not a reference to the job, since jobs_ can grow or lose an
  // entry while the transfer runs. Each looks up the current job anew and does nothing when that
  // is another pack's.
  const std::string id = j.job.Id;
  request.progress = [this, id](std::int64_t received, std::int64_t total) {
    if (!current_ || jobs_[*current_].job.Id != id) return;
    ArchiveJob& job = jobs_[*current_].job;
    if (job.State != "downloading") return;
    job.Done = received;
    if (total > 0) job.Total = total;
    const int percent = job.Total > 0 ? static_cast<int>(job.Done * 100 / job.Total) : 0;
    // Progress is told once for each whole percent and not for each piece received: 5 of 40 bytes
    // is 12, and nothing more is sent until it becomes 13.
    if (percent != percent_) {
      percent_ = percent;
      changed();
    }
  };
  transfer_ = p_.http.send(std::move(request), [this, id](const HttpOutcome& out) {
    transfer_.reset();
    if (!current_ || jobs_[*current_].job.Id != id) return;
    if (out.failure || out.status != 200) {
      p_.files.remove(temporary_);
      if (out.status == 404 || out.status == 410)
        return failed("The archive doesn't have it any more", false);
      // An oversized body also arrives as a failure, so it is picked out before the general rule
      // below, which would download it again.
      if (out.failure && out.failure->kind == http_failure::kReadError &&
          out.failure->text.find("too large") != std::string::npos)
        return failed("It's larger than the archive says", false);
      // Connection failures, server errors and 429 may pass, so they are tried again. Any other
      // status, such as 403, ends the job at once.
      const bool retry = out.failure || out.status >= 500 || out.status == 429;
      return failed(out.failure ? "The download failed"
                                : "The archive answered " + std::to_string(out.status),
                    retry);
    }
    downloaded(temporary_);
  });
}

std::string HostPackSources::unique_folder(const std::string& name) const {
  const std::string base = FolderName(name);
  // A name is also taken when only the record in kept_ holds it, even if the pack's files are
  // gone, or when another active job has chosen it. Numbering starts at 2: "Mix", "Mix (2)", "Mix
  // (3)".
  const auto taken = [this](const std::string& f) {
    if (p_.files.exists("/Songs/" + f) || p_.files.exists(std::string(kPacksFolder) + "/" + f))
      return true;
    for (const auto& [id, kept] : kept_)
      if (kept.folder == f) return true;
    for (const Job& j : jobs_)
      if (j.folder == f && active(j)) return true;
    return false;
  };
  if (!taken(base)) return base;
  for (int n = 2;; ++n) {
    const std::string candidate = base + " (" + std::to_string(n) + ")";
    if (!taken(candidate)) return candidate;
  }
}

void HostPackSources::downloaded(const std::string& temporary) {
  // unique_folder reads kept_ directly, so the saved records must be loaded first, or a name
  // already in use could be given out.
  ensure_state();
  Job& j = jobs_[*current_];
  j.folder = unique_folder(j.job.Name);
  const std::optional<fs::path> archive = p_.files.real_path(temporary);
  const std::optional<fs::path> target =
      p_.files.real_path(std::string(kPacksFolder) + "/" + j.folder);
  temporary_.clear();
  if (!archive || !target) {
    p_.files.remove(temporary);
    return failed("It has nowhere to go on this device", false);
  }
  j.job.State = "unpacking";
  j.job.Done = 0;
  j.job.Total = 0;
  percent_ = -1;
  changed();
  struct Progress {
    std::atomic<std::int64_t> written{0}, total{0};
  };
  auto progress = std::make_shared<Progress>();
  // Both pointers share ownership of the whole Progress while pointing at one counter, so the
  // counters live as long as either the worker or this object needs them.
  unpacked_bytes_ = std::shared_ptr<std::atomic<std::int64_t>>(progress, &progress->written);
  unpacked_total_ = std::shared_ptr<std::atomic<std::int64_t>>(progress, &progress->total);
  // Checked and unpacked off the frame loop; the download is gone either way once it is read.
  unpacking_ = std::async(
      std::launch::async,
      [path = *archive, folder = *target, sha = j.sha256, progress, most = most_unpacked_,
       entries = most_entries_]() -> Unpacked {
        // The worker uses only its captured copies and the shared counters, never this object, so
        // the frame thread may change jobs_ while it runs.
        Unpacked result;
        std::optional<std::string> bytes =
            ReadRegularFile(path, static_cast<std::size_t>(kMostArchiveBytes) + 1);
        std::error_code ec;
        fs::remove(path, ec);
        if (!bytes || bytes->size() > static_cast<std::size_t>(kMostArchiveBytes)) {
          result.refusal = "unreadable";
          return result;
        }
        fs::create_directories(folder.parent_path(), ec);
        ZipInstall how;
        how.most_bytes = most;
        how.most_entries = entries;
        how.sha256 = sha;
        how.wanted = [&result](const ZipRead& read) {
          return FindSongs(read, &result.root, &result.songs);
        };
        how.progress = [&progress](std::size_t written, std::size_t total) {
          // Relaxed order is enough, because the counters are only shown and no other data is read
          // on the strength of them. The result itself comes through the future.
          progress->total.store(static_cast<std::int64_t>(total), std::memory_order_relaxed);
          progress->written.store(static_cast<std::int64_t>(written), std::memory_order_relaxed);
        };
        const ZipRead read = InstallZip(*bytes, folder, how);
        result.refusal = read.refusal;
        result.entry = read.entry;
        // FindSongs may have filled the songs before a later step refused the archive, so they are
        // cleared and a refused result carries none.
        if (result.refusal) result.songs.clear();
        return result;
      });
}

bool HostPackSources::settle(double seconds) const {
  // Waiting does not take the result: the next advance still has to collect it. True also when
  // nothing is being unpacked.
  return !unpacking_.valid() ||
         unpacking_.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready;
}

void HostPackSources::advance(double dt) {
  if (list_wanted_ && list_state_ == "idle" && Available()) fetch_list();
  if (unpacking_.valid()) {
    // A wait of zero only asks whether the worker is done, so the frame is not held up. get() then
    // leaves the future invalid before unpacked runs, so the result is handled once and a job
    // started from there finds no unpacking pending.
    if (unpacking_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      unpacked(unpacking_.get());
    } else if (current_ && !stopping_ && unpacked_bytes_) {
      ArchiveJob& job = jobs_[*current_].job;
      job.Done = unpacked_bytes_->load(std::memory_order_relaxed);
      job.Total = unpacked_total_->load(std::memory_order_relaxed);
      const int percent = job.Total > 0 ? static_cast<int>(job.Done * 100 / job.Total) : 0;
      if (percent != percent_) {
        percent_ = percent;
        changed();
      }
    }
  }
  if (current_ && jobs_[*current_].job.State == "waiting" && jobs_[*current_].job.WaitSeconds > 0) {
    ArchiveJob& job = jobs_[*current_].job;
    // The floor at zero makes the exact comparison below work: 0.01 s left with a step of 0.016 s
    // gives 0, not -0.006.
    job.WaitSeconds = std::max(0.0, job.WaitSeconds - dt);
    if (job.WaitSeconds == 0) {
      download();
      changed();
    }
  }
}

void HostPackSources::unpacked(Unpacked result) {
  unpacked_bytes_.reset();
  unpacked_total_.reset();
  if (!current_) return;
  Job& j = jobs_[*current_];
  const std::string folder = std::string(kPacksFolder) + "/" + j.folder;
  // Stop could not interrupt the worker, so a pack that was unpacked in full is deleted here,
  // before anything is mounted or recorded.
  if (stopping_) {
    if (!result.refusal) p_.files.remove_tree(folder);
    return finish();
  }
  if (result.refusal) {
    p_.log.warn("Pack archive: " + j.job.Id + "'s archive was refused (" + *result.refusal +
                (result.entry.empty() ? std::string() : ": " + result.entry) + ")");
    // Wrong bytes may come right on a second download; a hostile archive stays hostile.
    return failed(RefusalWords(*result.refusal),
                  *result.refusal == "digest" || *result.refusal == "unreadable");
  }
  // An outer folder in the archive is skipped by mounting what lies inside it. For
  // "Big/SongA/song.ini" unpacked as "Mix", the root is "Big" and the song appears as
  // /Songs/Mix/SongA.
  const std::string group = "/Songs/" + j.folder;
  const std::optional<fs::path> real =
      p_.files.real_path(result.root.empty() ? folder : folder + "/" + result.root);
  int songs = 0;
  if (real) {
    p_.files.mount(group, *real);
    for (const auto& [song, text] : result.songs)
      if (p_.songs.add_song_text(text, j.folder, song)) ++songs;
  }
  // One readable song is enough to keep the pack. With none, or without a real path, the mount is
  // taken back before the files are deleted, and no record is written.
  if (songs == 0) {
    p_.files.unmount(group);
    p_.files.remove_tree(folder);
    return failed("It holds no songs this game can read", false);
  }
  ensure_state();
  // Recorded only now that songs have been added, so start does not mount a pack that failed. If
  // the save fails it is only logged, and the pack stays usable for this run.
  kept_[j.job.Id] = {j.job.Id, j.job.Name, j.folder, result.root, songs};
  write_state();
  j.job.State = "installed";
  j.job.Songs = songs;
  j.job.Done = j.job.Total;
  p_.log.info("Pack archive: installed " + j.job.Id + " in " + group);
  finish();
}

void HostPackSources::failed(const std::string& why, bool retry) {
  Job& j = jobs_[*current_];
  p_.log.warn("Pack archive: " + j.job.Id + " could not be installed: " + why);
  // A job waiting for its retry stays the current one, so the jobs behind it wait too; advance
  // starts the download again. The first try is not counted, so kRetries further tries can follow
  // it.
  if (retry && j.tries < kRetries) {
    ++j.tries;
    j.job.State = "waiting";
    j.job.WaitSeconds = kRetrySeconds;
    j.job.Message = why;
    j.job.Done = 0;
    changed();
    return;
  }
  j.job.State = "failed";
  j.job.Message = why;
  finish();
}

void HostPackSources::finish() {
  // All three are cleared before start_next: a current_ still set would keep the next job from
  // starting, and a leftover stopping_ would have its finished pack deleted.
  current_.reset();
  stopping_ = false;
  temporary_.clear();
  start_next();
  changed();
}

void HostPackSources::start() {
  ensure_state();
  for (const auto& [id, kept] : kept_) {
    const std::string folder = std::string(kPacksFolder) + "/" + kept.folder;
    const std::optional<fs::path> real =
        p_.files.real_path(kept.root.empty() ? folder : folder + "/" + kept.root);
    std::error_code ec;
    // A pack whose folder is missing is not mounted, but its record stays, so its folder name
    // remains taken.
    if (real && fs::is_directory(*real, ec)) p_.files.mount("/Songs/" + kept.folder, *real);
  }
}

void HostPackSources::ensure_state() const {
  if (state_read_) return;
  // Set before the reading, so an unreadable file is tried once and not at every call.
  state_read_ = true;
  read_state();
}

void HostPackSources::read_state() const {
  const std::optional<json> list =
      ReadKeptList(p_.files, p_.log, kStateFile, "packs",
                   "/Save/Quorlavine/pack_sources.unreadable.json", "archive packs'");
  if (!list) return;
  for (const json& e : *list) {
    Kept k;
    k.id = JsonText(e, "id");
    k.name = JsonText(e, "name");
    k.folder = JsonText(e, "folder");
    k.root = JsonText(e, "root");
    k.songs = JsonWhole<int>(e, "songs", 0);
    // These names are joined into paths, so a record with one that is not plain is skipped, and
    // the next write_state leaves it out of the file. An empty root is valid and means the songs
    // stand at the top of the pack's folder.
    if (!PlainId(k.id) || !PlainName(k.folder) || (!k.root.empty() && !PlainName(k.root))) continue;
    kept_[k.id] = std::move(k);
  }
}

void HostPackSources::write_state() const {
  json list = json::array();
  for (const auto& [id, k] : kept_)
    list.push_back({{"id", k.id},
                    {"name", k.name},
                    {"folder", k.folder},
                    {"root", k.root},
                    {"songs", k.songs}});
  // The whole file is written anew from kept_, so the saved records must have been read before
  // this is called, or they would be lost.
  if (!p_.files.write(kStateFile, json{{"packs", list}}.dump(2) + "\n"))
    p_.log.warn(std::string("The archive packs could not be saved in ") + kStateFile);
}

void HostPackSources::changed() {
  p_.messages.broadcast(kQuorlavinePackSourcesChanged);
}

}  // namespace qlv::host
