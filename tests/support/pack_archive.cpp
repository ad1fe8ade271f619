#include "tests/support/pack_archive.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "host/songs/zip_archive.hpp"
#include "tests/support/library_packs.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::tests {

using nlohmann::json;

struct PackArchive::Impl {
  mutable std::mutex mutex;
  std::vector<Pack> list;
  std::map<std::string, Fault> faults;
  std::map<std::string, int> asked;

  const Pack* find(const std::string& id) const {
    const auto it =
        std::find_if(list.begin(), list.end(), [&id](const Pack& p) { return p.id == id; });
    return it == list.end() ? nullptr : &*it;
  }
  Fault fault(const std::string& id) const {
    const auto it = faults.find(id);
    return it == faults.end() ? Fault::None : it->second;
  }
  // Each pack's archive as first made for its fault: made again, the zip's times would change its
  // bytes, and the digest the list gave would no longer match what is served.
  mutable std::map<std::pair<std::string, Fault>, std::string> made;
  std::string archive(const Pack& p) const {
    const auto key = std::pair{p.id, fault(p.id)};
    if (const auto it = made.find(key); it != made.end()) return it->second;
    return made[key] = make_archive(p);
  }
  std::string make_archive(const Pack& p) const {
    const Fault f = fault(p.id);
    if (f == Fault::Broken) return "PK\x03\x04 this is no archive at all " + p.id;
    std::vector<host::ZipWriteEntry> entries;
    const std::string root = p.wrapped ? p.name + "/" : "";
    if (f == Fault::NoSongs) {
      entries.push_back({root + "README.txt", "Nothing to play here.", false, true});
    } else {
      for (const Song& s : p.songs)
        entries.push_back({root + s.folder + "/song.ini", s.ini.empty() ? SongIni(s.folder) : s.ini,
                           false, true});
    }
    switch (f) {
      case Fault::Climbs:
        entries.push_back({"../escaped.txt", "out", false, true});
        break;
      case Fault::Absolute:
        entries.push_back({"/tmp/qlv-archive-escaped.txt", "out", false, true});
        break;
      case Fault::Link:
        entries.push_back({root + "linked", "/etc", true, false});
        break;
      default:
        break;
    }
    return host::WriteZip(entries);
  }
};

PackArchive::PackArchive(LocalService& service) : impl_(std::make_shared<Impl>()) {
  Impl* impl = impl_.get();
  service.route("GET", "archive/packs", [impl](const LocalService::Request&) {
    std::lock_guard lock(impl->mutex);
    json packs = json::array();
    for (const Pack& p : impl->list) {
      const std::string bytes = impl->archive(p);
      json pack = {{"id", p.id},
                   {"name", p.name},
                   {"songs", p.songs.size()},
                   {"bytes", bytes.size()},
                   {"sync", p.sync},
                   {"games", p.games},
                   {"sha256", LibraryPacks::Sha256(bytes)}};
      if (!p.date.empty()) pack["date"] = p.date;
      if (!p.banner.empty()) pack["banner"] = p.banner;
      packs.push_back(std::move(pack));
    }
    return LocalService::Ok({{"packs", packs}});
  });
  service.route("GET", "archive/packs/*", [impl](const LocalService::Request& r) {
    constexpr std::string_view kPrefix = "archive/packs/", kSuffix = "/file";
    const std::string_view path = r.path;
    if (!path.ends_with(kSuffix) || path.size() <= kPrefix.size() + kSuffix.size())
      return LocalService::Fail(404, "NOT_FOUND", "No such page.");
    const std::string id(
        path.substr(kPrefix.size(), path.size() - kPrefix.size() - kSuffix.size()));
    std::string bytes;
    Fault fault = Fault::None;
    {
      std::lock_guard lock(impl->mutex);
      const Pack* p = impl->find(id);
      if (!p) return LocalService::Fail(404, "NOT_FOUND", "No such pack.");
      ++impl->asked[id];
      bytes = impl->archive(*p);
      fault = impl->fault(id);
    }
    LocalService::Answer a;
    a.content_type = "application/zip";
    switch (fault) {
      case Fault::Refused:
        return LocalService::Fail(403, "FORBIDDEN", "Not for this device.");
      case Fault::Cut:
        a.cut_after = bytes.size() / 2;
        break;
      case Fault::Wrong:
        for (char& c : bytes) c = static_cast<char>(c ^ 0x5a);
        break;
      case Fault::Slow:
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        break;
      default:
        break;
    }
    a.raw = std::move(bytes);
    return a;
  });
}

void PackArchive::add(Pack pack) {
  std::lock_guard lock(impl_->mutex);
  std::erase_if(impl_->list, [&pack](const Pack& p) { return p.id == pack.id; });
  std::erase_if(impl_->made, [&pack](const auto& e) { return e.first.first == pack.id; });
  impl_->list.push_back(std::move(pack));
}

void PackArchive::remove(const std::string& id) {
  std::lock_guard lock(impl_->mutex);
  std::erase_if(impl_->list, [&id](const Pack& p) { return p.id == id; });
}

void PackArchive::set_fault(const std::string& id, Fault fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults[id] = fault;
}

int PackArchive::asked(const std::string& id) const {
  std::lock_guard lock(impl_->mutex);
  const auto it = impl_->asked.find(id);
  return it == impl_->asked.end() ? 0 : it->second;
}

std::string PackArchive::archive(const std::string& id) const {
  std::lock_guard lock(impl_->mutex);
  const Pack* p = impl_->find(id);
  return p ? impl_->archive(*p) : std::string();
}

std::string PackArchive::SongIni(const std::string& title) {
  return "[Song]\nTitle=" + title +
         "\nMusicLength=60\nBPMs=0=120\n\n[Chart Medium]\nStepsType=dance-single\nMeter=5\n"
         "Notes=1000 0100 0010 0001;\n";
}

}  // namespace qlv::tests
