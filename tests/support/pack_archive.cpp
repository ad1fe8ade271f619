/*
 * Builds a ZIP for each listed pack, damaged on request, and serves it through two routes.
 * MakePackArchive turns a pack and its fault into bytes; the shelf that Impl derives from is given
 * that function, and the list, the download and the other calls for an archive go through the
 * shelf. The list takes size and digest from the bytes as they come out, fault included.
 */
#include "tests/support/pack_archive.hpp"

#include <algorithm>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "host/songs/zip_archive.hpp"
#include "tests/support/library_packs.hpp"
#include "tests/support/local_service.hpp"
#include "tests/support/served_archives.hpp"

namespace qlv::tests {

using nlohmann::json;

namespace {

std::string MakePackArchive(const PackArchive::Pack& p, PackArchive::Fault f) {
  using Fault = PackArchive::Fault;
  // Starts with the signature of a ZIP entry, so a look at the first four bytes takes it for an
  // archive. The id makes the bytes of each pack differ.
  if (f == Fault::Broken) return "PK\x03\x04 this is no archive at all " + p.id;
  std::vector<host::ZipWriteEntry> entries;
  const std::string root = p.wrapped ? p.name + "/" : "";
  if (f == Fault::NoSongs) {
    entries.push_back({root + "README.txt", "Nothing to play here.", false, true});
  } else {
    for (const PackArchive::Song& s : p.songs)
      entries.push_back({root + s.folder + "/song.ini",
                         s.ini.empty() ? PackArchive::SongIni(s.folder) : s.ini, false, true});
  }
  switch (f) {
    case Fault::Climbs:
      // Written without `root`: under the folder of a wrapped pack, the same name would only climb
      // to the top of the archive and not out of it.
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

}  // namespace

struct PackArchive::Impl : ArchiveShelf<Pack, Fault> {
  Impl() : ArchiveShelf(MakePackArchive) {}
};

PackArchive::PackArchive(LocalService& service) : impl_(std::make_shared<Impl>()) {
  Impl* impl = impl_.get();
  service.route("GET", "archive/packs", [impl](const LocalService::Request&) {
    std::lock_guard lock(impl->mutex);
    json packs = json::array();
    for (const Pack& p : impl->served.items) {
      const std::string bytes = impl->archive(p);
      json pack = {{"id", p.id},
                   {"name", p.name},
                   {"songs", p.songs.size()},
                   {"bytes", bytes.size()},
                   {"sync", p.sync},
                   {"games", p.games},
                   {"sha256", LibraryPacks::Sha256(bytes)}};
      // Left out of the answer rather than sent empty.
      if (!p.date.empty()) pack["date"] = p.date;
      if (!p.banner.empty()) pack["banner"] = p.banner;
      packs.push_back(std::move(pack));
    }
    return LocalService::Ok({{"packs", packs}});
  });
  service.route("GET", "archive/packs/*", [impl](const LocalService::Request& r) {
    constexpr std::string_view kPrefix = "archive/packs/", kSuffix = "/file";
    const std::string_view path = r.path;
    // The id stands between the prefix (14 characters) and the suffix (5): for
    // archive/packs/p1/file that leaves 21 - 14 - 5 = 2 characters. The length check turns away an
    // empty id, and also archive/packs/file, where the two overlap and the subtraction below would
    // wrap around.
    if (!path.ends_with(kSuffix) || path.size() <= kPrefix.size() + kSuffix.size())
      return LocalService::Fail(404, "NOT_FOUND", "No such page.");
    const std::string id(
        path.substr(kPrefix.size(), path.size() - kPrefix.size() - kSuffix.size()));
    return impl->download(id, "No such pack.");
  });
}

void PackArchive::add(Pack pack) {
  impl_->put(std::move(pack));
}

void PackArchive::remove(const std::string& id) {
  impl_->remove(id);
}

void PackArchive::set_fault(const std::string& id, Fault fault) {
  impl_->set_fault(id, fault);
}

int PackArchive::asked(const std::string& id) const {
  return impl_->asked(id);
}

std::string PackArchive::archive(const std::string& id) const {
  return impl_->archive_of(id);
}

std::string PackArchive::SongIni(const std::string& title) {
  return "[Song]\nTitle=" + title +
         "\nMusicLength=60\nBPMs=0=120\n\n[Chart Medium]\nStepsType=dance-single\nMeter=5\n"
         "Notes=1000 0100 0010 0001;\n";
}

}  // namespace qlv::tests
