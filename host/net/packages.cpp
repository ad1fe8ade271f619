#include "host/net/packages.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include <nlohmann/json.hpp>

#include "host/files/file_system.hpp"
#include "host/files/ini.hpp"
#include "host/log.hpp"
#include "host/net/json_fields.hpp"
#include "host/net/kept_list.hpp"
#include "host/songs/zip_archive.hpp"
#include "host/theme_resources.hpp"
#include "platform/api_envelope.hpp"
#include "platform/http.hpp"
#include "platform/messages.hpp"
#include "platform/online_client.hpp"
#include "platform/plain_path.hpp"

namespace qlv::host {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

bool Digest(const std::string& s) {
  return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool Address(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

// Reads a whole file of the device, off the frame loop (no platform layer there).
std::optional<std::string> ReadWhole(const fs::path& path, std::int64_t most) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || static_cast<std::int64_t>(size) > most) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  return bytes;
}

json InstalledJson(const InstalledPackage& p) {
  return {{"id", p.Id},           {"kind", p.Kind},       {"title", p.Title},
          {"version", p.Version}, {"managed", p.Managed}, {"leaving", p.Leaving},
          {"theme", p.Theme}};
}

}  // namespace

HostPackageService::HostPackageService(Parts parts) : p_(std::move(parts)) {}

HostPackageService::~HostPackageService() {
  if (check_) check_->cancel();
  if (transfer_) transfer_->cancel();
  if (unpacking_.valid()) unpacking_.wait();
}

bool HostPackageService::PlainId(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  const auto plain = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
  if (!plain(id.front())) return false;
  return std::all_of(id.begin(), id.end(),
                     [&plain](char c) { return plain(c) || c == '.' || c == '-' || c == '_'; }) &&
         id.find("..") == std::string::npos;
}

std::string HostPackageService::FolderOf(const std::string& kind, const std::string& id,
                                         const std::string& title) {
  if (kind == "theme") return "/Save/Themes/" + id;
  if (kind == "noteskin") return "/Save/NoteSkins/" + id;
  if (kind == "character") return CharacterName(title) ? "/Characters/" + title : std::string();
  return "/Save/Packages/" + id;
}

std::vector<HostPackageService::Offer> HostPackageService::ReadOffers(
    const std::string& body, std::optional<GameUpdate>* update, std::string* update_url,
    std::string* why) {
  HttpOutcome outcome;
  outcome.status = 200;
  outcome.body = body;
  const ApiAnswer answer = ReadEnvelope(outcome);
  std::vector<Offer> offers;
  const json* list = answer.ok ? JsonField(answer.data, "packages") : nullptr;
  if (!list || !list->is_array()) {
    if (why) *why = answer.error ? answer.error->message : "the service's answer is not a list";
    return offers;
  }
  for (const json& o : *list) {
    Offer offer;
    PackageOffer& p = offer.offer;
    p.Id = JsonText(o, "id");
    p.Kind = JsonText(o, "kind");
    p.Title = JsonText(o, "title");
    p.Version = JsonText(o, "version");
    p.Action = JsonText(o, "action");
    p.Optional = JsonTrue(o, "optional");
    p.RemovedByTheme = JsonTrue(o, "removed_by_theme");
    p.Banner = JsonText(o, "banner");
    if (!Address(p.Banner)) p.Banner.clear();
    const double size = JsonNumber(o, "size", -1);
    offer.url = JsonText(o, "url");
    offer.sha256 = JsonText(o, "sha256");
    if (!PlainId(p.Id) || p.Kind.empty() || p.Kind.size() > 32) continue;
    if (p.Kind == "character" && !CharacterName(p.Title)) continue;
    if (p.Action == "remove") {
      p.Size = 0;
    } else if (p.Action == "install" || p.Action == "update") {
      if (!Digest(offer.sha256) || !Address(offer.url) || !(size >= 0) ||
          size > static_cast<double>(kMostArchiveBytes))
        continue;
      p.Size = static_cast<std::int64_t>(size);
    } else {
      continue;
    }
    const bool again = std::any_of(offers.begin(), offers.end(),
                                   [&p](const Offer& kept) { return kept.offer.Id == p.Id; });
    if (!again) offers.push_back(std::move(offer));
  }
  if (update) {
    update->reset();
    if (const json* g = JsonObject(answer.data, "game_update")) {
      GameUpdate u;
      u.Version = JsonText(*g, "version");
      u.Required = JsonTrue(*g, "required");
      const std::string url = JsonText(*g, "url");
      u.Available = Address(url);
      if (!u.Version.empty()) {
        *update = u;
        if (update_url) *update_url = u.Available ? url : "";
      }
    }
  }
  return offers;
}

PackageState HostPackageService::GetState() const {
  PackageState s;
  s.Busy = IsBusy();
  if (job_) {
    s.Id = job_->offer.Id;
    s.Title = job_->offer.Title;
    s.Done = done_;
    s.Total = total_;
  }
  s.Waiting = waiting_;
  s.Checking = checking_;
  s.Error = error_;
  return s;
}

std::vector<PackageOffer> HostPackageService::GetAvailable() const {
  std::vector<PackageOffer> out;
  out.reserve(offers_.size());
  for (const Offer& o : offers_) out.push_back(o.offer);
  return out;
}

std::vector<InstalledPackage> HostPackageService::GetInstalled() const {
  ensure_state();
  std::vector<InstalledPackage> out;
  out.reserve(installed_.size() + by_hand_.size());
  for (const auto& entry : installed_) out.push_back(entry.second);
  // A folder put in place by hand that a package has since come into is that package's.
  for (const InstalledPackage& p : by_hand_) {
    const std::string folder = FolderOf(p.Kind, p.Id, p.Title);
    const bool managed = std::any_of(installed_.begin(), installed_.end(), [&](const auto& e) {
      return e.first == p.Id || FolderOf(e.second.Kind, e.second.Id, e.second.Title) == folder;
    });
    if (!managed) out.push_back(p);
  }
  return out;
}

void HostPackageService::find_by_hand() const {
  by_hand_.clear();
  const auto folders = [this](const std::string& dir) {
    std::vector<std::string> out;
    for (const std::string& name : p_.files.list(dir))
      if (!name.empty() && name.front() != '.' && p_.files.is_dir(dir + "/" + name))
        out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
  };
  for (const std::string& name : folders(kThemesFolder)) {
    // The built-in theme is the game's own, never a package.
    if (name == HostThemeResources::kFolderName) continue;
    InstalledPackage p;
    p.Id = name;
    p.Kind = "theme";
    p.Theme = name;
    if (const std::optional<std::string> text =
            p_.files.read(std::string(kThemesFolder) + "/" + name + "/ThemeInfo.ini")) {
      const RawIniSections ini = ParseRawIni(*text);
      if (const auto info = ini.find("ThemeInfo"); info != ini.end()) {
        if (const auto d = info->second.find("DisplayName"); d != info->second.end())
          p.Title = d->second;
        if (const auto v = info->second.find("Version"); v != info->second.end())
          p.Version = v->second;
      }
    }
    by_hand_.push_back(std::move(p));
  }
  for (const std::string& name : folders(kCharactersFolder)) {
    if (!CharacterName(name)) continue;
    InstalledPackage p;
    p.Id = name;
    p.Kind = "character";
    p.Title = name;
    by_hand_.push_back(std::move(p));
  }
}

std::optional<GameUpdate> HostPackageService::GetGameUpdate() const {
  return game_update_;
}

PackageReloads HostPackageService::GetReloadNeeded() const {
  return reloads_;
}

bool HostPackageService::IsBusy() const {
  return job_.has_value() || !queue_.empty();
}

void HostPackageService::CheckForUpdates(const std::string& token) {
  ensure_state();
  if (checking_) return;
  checking_ = true;
  find_by_hand();
  json installed = json::array();
  for (const auto& entry : installed_)
    if (entry.second.Managed && !entry.second.Leaving)
      installed.push_back({{"id", entry.second.Id}, {"version", entry.second.Version}});
  HttpRequest request;
  request.method = "POST";
  request.url = p_.online.GetServer() + "/api/v1/packages/check";
  request.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
  if (!token.empty()) request.headers.emplace_back("Authorization", "Bearer " + token);
  request.body = json{{"installed", installed}}.dump();
  check_ = p_.http.send(std::move(request), [this](const HttpOutcome& out) {
    check_.reset();
    checking_ = false;
    if (out.failure || out.status != 200) {
      error_ =
          out.failure ? out.failure->text : "the server answered " + std::to_string(out.status);
    } else {
      std::string why;
      std::vector<Offer> offers = ReadOffers(out.body, &game_update_, &game_update_url_, &why);
      error_ = why;
      if (why.empty()) offers_ = std::move(offers);
    }
    if (!error_.empty()) p_.log.warn("Packages: the check failed: " + error_);
    p_.messages.broadcast(kPackagesChecked);
  });
}

const HostPackageService::Offer* HostPackageService::offer(const std::string& id) const {
  const auto it = std::find_if(offers_.begin(), offers_.end(),
                               [&id](const Offer& o) { return o.offer.Id == id; });
  return it == offers_.end() ? nullptr : &*it;
}

void HostPackageService::Install(const std::string& id) {
  if (!offer(id)) return;
  if ((job_ && job_->offer.Id == id) || std::find(queue_.begin(), queue_.end(), id) != queue_.end())
    return;
  queue_.push_back(id);
  start_next();
}

void HostPackageService::InstallAll() {
  std::vector<std::string> ids;
  for (const Offer& o : offers_)
    if (!o.offer.Optional) ids.push_back(o.offer.Id);
  for (const std::string& id : ids) Install(id);
}

void HostPackageService::Remove(const std::string& id) {
  ensure_state();
  const auto it = installed_.find(id);
  if (it == installed_.end() || !it->second.Managed || it->second.Leaving) return;
  it->second.Leaving = true;
  write_state();
  p_.messages.broadcast(kPackageRemoved);
}

void HostPackageService::ClearReloadNeeded(std::string_view what) {
  if (what == "Theme") reloads_.Theme = false;
  if (what == "Songs") reloads_.Songs = false;
  if (what == "NoteSkins") reloads_.NoteSkins = false;
}

void HostPackageService::ReloadTheme() {
  reloads_.Theme = false;
  if (p_.reload_theme) p_.reload_theme();
}

void HostPackageService::RefreshNoteSkins() {
  reloads_.NoteSkins = false;
  if (p_.refresh_noteskins) p_.refresh_noteskins(GetInstalled());
}

bool HostPackageService::OpenGameUpdate() {
  if (!game_update_ || !game_update_->Available || game_update_url_.empty() || !p_.open_page)
    return false;
  return p_.open_page(game_update_url_);
}

void HostPackageService::start_next() {
  ensure_state();
  if (job_) return;
  while (!queue_.empty()) {
    const std::string id = queue_.front();
    queue_.pop_front();
    const Offer* o = offer(id);
    if (!o) continue;
    job_ = *o;
    tries_ = 0;
    done_ = 0;
    total_ = o->offer.Size;
    if (o->offer.Action == "remove") {
      const auto it = installed_.find(id);
      if (it != installed_.end() && it->second.Managed && !it->second.Leaving) {
        it->second.Leaving = true;
        write_state();
      }
      job_done(kPackageRemoved);
      return;
    }
    download();
    return;
  }
}

void HostPackageService::download() {
  const std::string temporary =
      std::string(kDownloads) + "/." + job_->sha256 + "-" + std::to_string(++count_) + ".download";
  HttpRequest request;
  request.url = job_->url;
  request.connect_timeout = 15;
  request.transfer_timeout = 600;
  request.download_to = temporary;
  request.max_body = static_cast<std::size_t>(job_->offer.Size);
  request.progress = [this](std::int64_t received, std::int64_t total) {
    done_ = received;
    if (total > 0) total_ = total;
  };
  transfer_ = p_.http.send(std::move(request), [this, temporary](const HttpOutcome& out) {
    transfer_.reset();
    if (out.failure || out.status != 200) {
      p_.files.remove(temporary);
      job_failed(
          out.failure ? out.failure->text : "the server answered " + std::to_string(out.status),
          true);
      return;
    }
    downloaded(temporary);
  });
}

void HostPackageService::downloaded(const std::string& temporary) {
  const std::optional<fs::path> archive = p_.files.real_path(temporary);
  const std::string folder = FolderOf(job_->offer.Kind, job_->offer.Id, job_->offer.Title);
  const std::optional<fs::path> target = folder.empty() ? std::nullopt : p_.files.real_path(folder);
  if (!archive || !target) {
    p_.files.remove(temporary);
    job_failed("it has nowhere to go", false);
    return;
  }
  done_ = total_;
  // Checked and unpacked off the frame loop; the archive is gone either way once it is read.
  unpacking_ = std::async(std::launch::async,
                          [path = *archive, folder = *target, sha = job_->sha256,
                           most = most_unpacked_, entries = most_entries_]() -> Unpacked {
                            std::optional<std::string> bytes = ReadWhole(path, kMostArchiveBytes);
                            std::error_code ec;
                            fs::remove(path, ec);
                            if (!bytes) return {"unreadable", {}};
                            fs::create_directories(folder.parent_path(), ec);
                            ZipInstall how;
                            how.most_bytes = most;
                            how.most_entries = entries;
                            how.sha256 = sha;
                            const ZipRead read = InstallZip(*bytes, folder, how);
                            return {read.refusal, read.entry};
                          });
}

bool HostPackageService::settle(double seconds) const {
  return !unpacking_.valid() ||
         unpacking_.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready;
}

void HostPackageService::advance(double dt) {
  if (unpacking_.valid() &&
      unpacking_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    unpacked(unpacking_.get());
  if (waiting_ > 0 && job_) {
    waiting_ = std::max(0.0, waiting_ - dt);
    if (waiting_ == 0) download();
  }
}

void HostPackageService::unpacked(Unpacked result) {
  ensure_state();
  if (!job_) return;
  if (result.refusal) {
    const std::string why = *result.refusal == "digest"
                                ? "it did not match its checksum"
                                : "its archive was refused (" + *result.refusal +
                                      (result.entry.empty() ? std::string() : ": " + result.entry) +
                                      ")";
    // Wrong bytes may come right on a second download; a hostile archive stays hostile.
    job_failed(why, *result.refusal == "digest" || *result.refusal == "unreadable");
    return;
  }
  const PackageOffer& o = job_->offer;
  InstalledPackage& p = installed_[o.Id];
  p.Id = o.Id;
  p.Kind = o.Kind;
  p.Title = o.Title;
  p.Version = o.Version;
  p.Managed = true;
  p.Leaving = false;
  p.Theme = o.Kind == "theme" ? o.Id : "";
  write_state();
  if (o.Kind == "theme") reloads_.Theme = true;
  if (o.Kind == "noteskin") reloads_.NoteSkins = true;
  if (o.Kind == "pack" || o.Kind == "songs") reloads_.Songs = true;
  const std::string id = o.Id;
  offers_.erase(std::remove_if(offers_.begin(), offers_.end(),
                               [&id](const Offer& kept) { return kept.offer.Id == id; }),
                offers_.end());
  p_.log.info("Packages: installed " + id);
  job_done(kPackageInstalled);
}

void HostPackageService::job_failed(const std::string& why, bool retry) {
  p_.log.warn("Packages: " + job_->offer.Id + " could not be installed: " + why);
  if (retry && tries_ < kRetries) {
    ++tries_;
    waiting_ = kRetrySeconds;
    done_ = 0;
    p_.messages.broadcast(kPackageFailed);
    return;
  }
  job_done(kPackageFailed);
}

void HostPackageService::job_done(const char* message) {
  job_.reset();
  waiting_ = 0;
  done_ = total_ = 0;
  p_.messages.broadcast(message);
  start_next();
}

void HostPackageService::ensure_state() const {
  if (state_read_) return;
  state_read_ = true;
  read_state();
  find_by_hand();
}

void HostPackageService::read_state() const {
  const std::optional<json> list =
      ReadKeptList(p_.files, p_.log, kStateFile, "installed",
                   "/Save/Quorlavine/packages.unreadable.json", "packages'");
  if (!list) return;
  for (const json& e : *list) {
    InstalledPackage p;
    p.Id = JsonText(e, "id");
    p.Kind = JsonText(e, "kind");
    p.Title = JsonText(e, "title");
    p.Version = JsonText(e, "version");
    p.Managed = JsonTrue(e, "managed");
    p.Leaving = JsonTrue(e, "leaving");
    p.Theme = JsonText(e, "theme");
    if (!PlainId(p.Id) || (!p.Theme.empty() && p.Theme != p.Id)) continue;
    installed_[p.Id] = std::move(p);
  }
  remove_leaving();
  forget_gone();
}

// A package whose folder was deleted by hand while the game was off is installed no more.
void HostPackageService::forget_gone() const {
  bool forgot = false;
  for (auto it = installed_.begin(); it != installed_.end();) {
    const std::string folder = FolderOf(it->second.Kind, it->second.Id, it->second.Title);
    if (it->second.Managed && !folder.empty() && !p_.files.is_dir(folder)) {
      p_.log.warn("The package " + it->second.Id + " is no longer installed: its folder " + folder +
                  " is gone");
      it = installed_.erase(it);
      forgot = true;
    } else {
      ++it;
    }
  }
  if (forgot) write_state();
}

// The packages removed in an earlier run go now, before anything reads their folders.
void HostPackageService::remove_leaving() const {
  bool removed = false;
  for (auto it = installed_.begin(); it != installed_.end();) {
    if (it->second.Leaving) {
      const std::string folder = FolderOf(it->second.Kind, it->second.Id, it->second.Title);
      if (!folder.empty()) p_.files.remove_tree(folder);
      it = installed_.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  if (removed) write_state();
}

void HostPackageService::write_state() const {
  json list = json::array();
  for (const auto& entry : installed_) list.push_back(InstalledJson(entry.second));
  if (!p_.files.write(kStateFile, json{{"installed", list}}.dump(2) + "\n"))
    p_.log.warn(std::string("The installed packages could not be saved in ") + kStateFile);
}

}  // namespace qlv::host
