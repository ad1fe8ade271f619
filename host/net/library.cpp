#include "host/net/library.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>

#include <nlohmann/json.hpp>

#include "host/files/file_system.hpp"
#include "host/log.hpp"
#include "host/net/json_fields.hpp"
#include "host/songs/song_library.hpp"
#include "platform/api_envelope.hpp"
#include "platform/http.hpp"
#include "platform/json.hpp"
#include "platform/messages.hpp"
#include "platform/online_client.hpp"

namespace qlv::host {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kSongFile = "song.ini";

// A name that stays one folder: no separator, no "." or "..", nothing hidden, no control byte.
bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name.front() == '.' || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
  });
}

// A relative path of plain names.
bool PlainPath(const std::string& path) {
  if (path.empty() || path.size() > 400) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (!PlainName(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

bool Digest(const std::string& s) {
  return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

HostLibrary::HostLibrary(Parts parts) : p_(std::move(parts)) {}

HostLibrary::~HostLibrary() {
  if (under_way_) under_way_->cancel();
  for (auto& read : reads_)
    if (read) read->cancel();
}

std::vector<HostLibrary::Pack> HostLibrary::ReadPacks(const std::string& body, std::string* why) {
  HttpOutcome outcome;
  outcome.status = 200;
  outcome.body = body;
  const ApiAnswer answer = ReadEnvelope(outcome);
  std::vector<Pack> packs;
  const json* list = answer.ok ? JsonField(answer.data, "packs") : nullptr;
  if (!list || !list->is_array()) {
    if (why) *why = answer.error ? answer.error->message : "the library's answer is not a list";
    return packs;
  }
  std::size_t files = 0;
  for (const json& p : *list) {
    Pack pack;
    const double id = JsonNumber(p, "id", 0);
    if (id < 1 || id > 9e15) continue;
    pack.id = static_cast<std::int64_t>(id);
    pack.title = JsonText(p, "title");
    pack.group = PlainName(pack.title) ? pack.title : "Pack " + std::to_string(pack.id);
    const json* songs = JsonField(p, "songs");
    if (!songs || !songs->is_array()) continue;
    for (const json& s : *songs) {
      RemoteSong song;
      song.folder = JsonText(s, "folder");
      song.music = JsonText(s, "music");
      if (!PlainName(song.folder)) continue;
      const json* named = JsonField(s, "files");
      if (!named || !named->is_array()) continue;
      for (const json& f : *named) {
        RemoteFile file{JsonText(f, "path"), JsonText(f, "url"), JsonText(f, "sha256"),
                        static_cast<std::int64_t>(JsonNumber(f, "size", -1))};
        if (!PlainPath(file.path) || file.path == kMarker || !Digest(file.sha256) ||
            file.size < 0 || file.size > kMostFileBytes ||
            !(file.url.starts_with("http://") || file.url.starts_with("https://")))
          continue;
        if (++files > kMostFiles) break;
        song.files.push_back(std::move(file));
      }
      const bool has_song_file =
          std::any_of(song.files.begin(), song.files.end(),
                      [](const RemoteFile& f) { return f.path == kSongFile; });
      if (has_song_file) pack.songs.push_back(std::move(song));
    }
    packs.push_back(std::move(pack));
  }
  return packs;
}

std::optional<std::string> HostLibrary::OnDevice(std::int64_t id) const {
  const auto it = packs_.find(id);
  if (it == packs_.end()) return std::nullopt;
  if (!installed_.contains(id) || !installed_.at(id)) return "listed";
  return complete(it->second) ? "here" : "coming";
}

void HostLibrary::SetDownloads(const std::string& mode) {
  ensure_state();
  if (mode != "on_play" && mode != "all") return;
  mode_ = mode;
  write_state();
  queue_missing();
}

void HostLibrary::SetInstalled(std::int64_t id, bool on) {
  ensure_state();
  installed_[id] = on;
  write_state();
  if (!on) {
    // The pack's music and pictures go; its song files stay listed.
    const auto it = packs_.find(id);
    if (it != packs_.end()) {
      queue_.erase(
          std::remove_if(queue_.begin(), queue_.end(), [id](const Job& j) { return j.pack == id; }),
          queue_.end());
      for (const RemoteSong& song : it->second.songs)
        for (const RemoteFile& file : song.files)
          if (file.path != kSongFile) p_.files.remove(song_dir(it->second, song) + "/" + file.path);
      list(it->second);
    }
  }
  queue_missing();
  changed();
}

bool HostLibrary::IsWhole(std::int64_t id) const {
  const auto it = whole_.find(id);
  return it != whole_.end() && it->second;
}

void HostLibrary::SetWhole(std::int64_t id, bool whole) {
  ensure_state();
  whole_[id] = whole;
  write_state();
  queue_missing();
}

void HostLibrary::Sync() {
  ensure_state();
  running_ = true;
  problem_.clear();
  for (PlayerNumber pn : {PlayerNumber::P1, PlayerNumber::P2}) read_library(pn);
  queue_missing();
  changed();
}

void HostLibrary::Stop() {
  running_ = false;
  queue_.clear();
  if (under_way_) under_way_->cancel();
  under_way_.reset();
  current_.reset();
  changed();
}

LibraryState HostLibrary::GetState() const {
  LibraryState s;
  s.Running = running_ && (current_ || !queue_.empty());
  s.Problem = problem_;
  const auto here =
      std::count_if(installed_.begin(), installed_.end(), [](const auto& e) { return e.second; });
  if (here > 0)
    s.Summary = std::to_string(here) + (here == 1 ? " pack" : " packs") + " on this device";
  return s;
}

std::string HostLibrary::GetStatusText() const {
  if (!running_ || !current_) return "";
  const auto it = packs_.find(current_->pack);
  if (it == packs_.end()) return "";
  const std::size_t left = 1 + static_cast<std::size_t>(std::count_if(
                                   queue_.begin(), queue_.end(),
                                   [this](const Job& j) { return j.pack == current_->pack; }));
  return "Downloading " + it->second.title + ": " + std::to_string(left) +
         (left == 1 ? " file" : " files") + " to go";
}

void HostLibrary::ensure_state() {
  if (state_read_) return;
  state_read_ = true;
  read_state();
}

void HostLibrary::read_state() {
  const std::optional<std::string> text = p_.files.read(kStateFile);
  if (!text) return;
  std::string why;
  const json state = ParseOutsideJson(*text, &why);
  if (state.is_discarded() || !state.is_object()) {
    // Never written over: set aside, said once, and the kept choices start afresh.
    if (!state_unreadable_) {
      state_unreadable_ = true;
      const std::string aside = "/Save/Quorlavine/library.unreadable.json";
      p_.files.rename(kStateFile, aside);
      p_.log.warn(std::string("The library's file ") + kStateFile + " could not be read (" +
                  (why.empty() ? "not an object" : why) + "); it was kept as " + aside);
    }
    return;
  }
  const std::string mode = JsonText(state, "downloads");
  if (mode == "on_play" || mode == "all") mode_ = mode;
  if (const json* packs = JsonField(state, "packs"); packs && packs->is_object())
    for (const auto& [key, value] : packs->items()) {
      std::int64_t id = 0;
      try {
        id = std::stoll(key);
      } catch (...) {
        continue;
      }
      if (const json* on = JsonField(value, "installed"); on && on->is_boolean())
        installed_[id] = on->get<bool>();
      if (const json* whole = JsonField(value, "whole"); whole && whole->is_boolean())
        whole_[id] = whole->get<bool>();
    }
}

void HostLibrary::write_state() {
  json packs = json::object();
  for (const auto& [id, on] : installed_) packs[std::to_string(id)]["installed"] = on;
  for (const auto& [id, whole] : whole_) packs[std::to_string(id)]["whole"] = whole;
  const json state = {{"downloads", mode_}, {"packs", packs}};
  if (!p_.files.write(kStateFile, state.dump(2) + "\n"))
    p_.log.warn(std::string("The library's choices could not be saved in ") + kStateFile);
}

void HostLibrary::read_library(PlayerNumber pn) {
  const std::optional<std::string> token = p_.online.GetSessionToken(pn);
  if (!token) return;
  HttpRequest request;
  request.url = p_.online.GetServer() + "/api/v1/library/files";
  request.headers = {{"Authorization", "Bearer " + *token}};
  request.transfer_timeout = 60;
  reads_.push_back(p_.http.send(std::move(request), [this](const HttpOutcome& out) {
    if (out.failure || out.status != 200) {
      problem_ =
          "The library could not be read: " +
          (out.failure ? out.failure->text : "the server answered " + std::to_string(out.status));
      changed();
      return;
    }
    std::string why;
    std::vector<Pack> packs = ReadPacks(out.body, &why);
    if (!why.empty()) problem_ = "The library could not be read: " + why;
    take(std::move(packs));
  }));
}

void HostLibrary::take(std::vector<Pack> packs) {
  for (Pack& pack : packs) {
    const std::int64_t id = pack.id;
    if (packs_.contains(id)) continue;
    // The pack's group stands in a folder of its own under the save folder.
    const std::optional<fs::path> save = p_.files.real_path("/Save");
    if (!save) continue;
    const fs::path real = *save / "Library" / std::to_string(id);
    std::error_code ec;
    fs::create_directories(real, ec);
    p_.files.mount("/Songs/" + pack.group, real);
    const Pack& kept = packs_.emplace(id, std::move(pack)).first->second;
    list(kept);
    // Songs brought by an earlier run go on the wheel again.
    for (const RemoteSong& song : kept.songs)
      if (const std::optional<std::string> text =
              p_.files.read(song_dir(kept, song) + "/" + kSongFile))
        p_.songs.add_song_text(*text, kept.group, song.folder);
  }
  queue_missing();
  changed();
  p_.messages.broadcast(kQuorlavinePlayerLibraryChanged);
}

void HostLibrary::list(const Pack& pack) {
  // A song is on the wheel once its song file is here; its marker names what is still to come.
  for (const RemoteSong& song : pack.songs) {
    json missing = json::array();
    for (const RemoteFile& file : song.files)
      if (!on_disk(pack, song, file))
        missing.push_back(
            {{"path", file.path}, {"url", file.url}, {"sha256", file.sha256}, {"size", file.size}});
    const std::string marker = song_dir(pack, song) + "/" + kMarker;
    if (missing.empty())
      p_.files.remove(marker);
    else
      p_.files.write(marker, json{{"music", song.music}, {"files", missing}}.dump() + "\n");
  }
}

bool HostLibrary::wanted(const Pack& pack, const RemoteSong& song, const RemoteFile& file) const {
  if (file.path == kSongFile) return true;
  if (!installed_.contains(pack.id) || !installed_.at(pack.id)) return false;
  if (file.path != song.music) return true;  // pictures and the rest come at once
  return mode_ == "all" || IsWhole(pack.id);
}

bool HostLibrary::on_disk(const Pack& pack, const RemoteSong& song, const RemoteFile& file) const {
  const std::optional<std::uint64_t> size =
      p_.files.file_size(song_dir(pack, song) + "/" + file.path);
  return size && static_cast<std::int64_t>(*size) == file.size;
}

bool HostLibrary::complete(const Pack& pack) const {
  for (const RemoteSong& song : pack.songs)
    for (const RemoteFile& file : song.files)
      if (wanted(pack, song, file) && !on_disk(pack, song, file)) return false;
  return true;
}

std::string HostLibrary::song_dir(const Pack& pack, const RemoteSong& song) const {
  return "/Songs/" + pack.group + "/" + song.folder;
}

void HostLibrary::queue_missing() {
  if (!running_) return;
  for (const auto& [id, pack] : packs_)
    for (std::size_t s = 0; s < pack.songs.size(); ++s)
      for (std::size_t f = 0; f < pack.songs[s].files.size(); ++f) {
        const RemoteFile& file = pack.songs[s].files[f];
        if (!wanted(pack, pack.songs[s], file) || on_disk(pack, pack.songs[s], file)) continue;
        const Job job{id, s, f};
        const auto same = [&job](const Job& j) {
          return j.pack == job.pack && j.song == job.song && j.file == job.file;
        };
        if ((current_ && same(*current_)) || std::any_of(queue_.begin(), queue_.end(), same))
          continue;
        // Song files first: they put the songs on the wheel.
        if (file.path == kSongFile)
          queue_.push_front(job);
        else
          queue_.push_back(job);
      }
  next();
}

void HostLibrary::next() {
  if (current_ || queue_.empty() || !running_) return;
  current_ = queue_.front();
  queue_.pop_front();
  const Job job = *current_;
  const Pack& pack = packs_.at(job.pack);
  const RemoteSong& song = pack.songs[job.song];
  const RemoteFile& file = song.files[job.file];
  const std::string target = song_dir(pack, song) + "/" + file.path;
  const std::string temporary = target.substr(0, target.rfind('/') + 1) + "." + file.sha256 + "-" +
                                std::to_string(++count_) + ".download";
  HttpRequest request;
  request.url = file.url;
  request.connect_timeout = 15;
  request.transfer_timeout = 600;
  request.download_to = temporary;
  request.max_body = static_cast<std::size_t>(file.size);
  under_way_ = p_.http.send(std::move(request), [this, job, target, temporary,
                                                 sha = file.sha256](const HttpOutcome& out) {
    under_way_.reset();
    if (out.failure || out.status != 200) {
      p_.files.remove(temporary);
      finished(
          job, false,
          out.failure ? out.failure->text : "the server answered " + std::to_string(out.status));
      return;
    }
    // The old file stays until the checked one takes its name.
    if (p_.files.sha256(temporary) != sha) {
      p_.files.remove(temporary);
      finished(job, false, "it did not match its checksum");
      return;
    }
    if (!p_.files.rename(temporary, target)) {
      p_.files.remove(temporary);
      finished(job, false, "it could not be written");
      return;
    }
    finished(job, true, "");
  });
}

void HostLibrary::finished(const Job& job, bool ok, const std::string& why) {
  current_.reset();
  const auto it = packs_.find(job.pack);
  if (it != packs_.end()) {
    const Pack& pack = it->second;
    const RemoteSong& song = pack.songs[job.song];
    const RemoteFile& file = song.files[job.file];
    list(pack);
    if (!ok) {
      problem_ = "Couldn't download " + FileName(file.path) + " of " + song.folder + ": " + why;
      p_.log.warn("Library: " + problem_);
    } else if (file.path == kSongFile) {
      p_.songs.reread(pack.group + "/" + song.folder);
    }
  }
  changed();
  next();
}

void HostLibrary::changed() {
  p_.messages.broadcast(kQuorlavineDownloads);
}

}  // namespace qlv::host
