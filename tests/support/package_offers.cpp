/*
 * Answers a check by comparing what the caller has installed with the catalog, and serves the
 * archives, some made hostile on purpose. The check gets each offered archive from the shelf to
 * state its size and digest, and its links lead to the download route. Impl adds the game build
 * and the last token to the shelf and guards them with the same mutex as the catalog.
 */
#include "tests/support/package_offers.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "host/songs/zip_archive.hpp"
#include "tests/support/library_packs.hpp"
#include "tests/support/local_service.hpp"
#include "tests/support/served_archives.hpp"

namespace qlv::tests {

using nlohmann::json;

namespace {

// The archive with its hostile entry, if it is to have one.
std::string MakePackageArchive(const PackageOffers::Package& p, PackageOffers::Fault fault) {
  using Fault = PackageOffers::Fault;
  std::vector<host::ZipWriteEntry> entries;
  for (const PackageOffers::File& f : p.files) entries.push_back({f.name, f.data, false, true});
  switch (fault) {
    case Fault::Climbs:
      entries.push_back({"../escaped.txt", "out", false, true});
      break;
    case Fault::ClimbsWithBackslashes:
      // Split at slashes alone, this is one plain name; with backslashes as separators it goes
      // into art and up twice, one level above the root.
      entries.push_back({"art\\..\\..\\escaped.txt", "out", false, true});
      break;
    case Fault::Absolute:
      entries.push_back({"/tmp/qlv-escaped.txt", "out", false, true});
      break;
    case Fault::Link:
      entries.push_back({"linked", "/etc", true, false});
      break;
    case Fault::TooMany:
      // The entries are empty, so their count alone goes over the cap.
      for (int i = 0; i < 4100; ++i)
        entries.push_back({"many/" + std::to_string(i), "", false, false});
      break;
    case Fault::TooLarge:
      // 2,097,152 times the same letter, which packs down to very little.
      entries.push_back({"big.bin", std::string(std::size_t{2} << 20, 'z'), false, true});
      break;
    default:
      break;
  }
  return host::WriteZip(entries);
}

}  // namespace

struct PackageOffers::Impl : ArchiveShelf<Package, Fault> {
  Impl() : ArchiveShelf(MakePackageArchive) {}
  std::optional<GameBuild> build;
  std::string token;
};

PackageOffers::PackageOffers(LocalService& service) : impl_(std::make_shared<Impl>()) {
  // The routes keep the record: a request may come after its owner is gone.
  std::shared_ptr<Impl> impl = impl_;
  // Taken once, so the links keep the address the service gave at construction.
  const std::string base = service.url() + "/api/v1/packages/file/";
  service.route("POST", "packages/check", [impl, base](const LocalService::Request& r) {
    // Malformed JSON gives a discarded value instead of an exception. That is no object, so
    // nothing counts as installed and the whole catalog is offered for install.
    const json body = json::parse(r.body, nullptr, false);
    std::map<std::string, std::string> installed;
    if (body.is_object() && body.contains("installed") && body["installed"].is_array())
      for (const json& e : body["installed"])
        if (e.is_object() && e.value("id", json()).is_string())
          installed[e["id"].get<std::string>()] = e.value("version", std::string());
    std::lock_guard lock(impl->mutex);
    // A check without a token replaces the last one with an empty string.
    impl->token = r.token.value_or("");
    json packages = json::array();
    for (const Package& p : impl->served.items) {
      const auto here = installed.find(p.id);
      // Versions are compared for equality only: an installed 3 against an offered 2 is an update
      // too. An entry sent without a version is held as an empty one and so differs from the
      // default 1.
      if (here != installed.end() && here->second == p.version) continue;
      const std::string bytes = impl->archive(p);
      packages.push_back({{"id", p.id},
                          {"kind", p.kind},
                          {"title", p.title},
                          {"version", p.version},
                          {"size", bytes.size()},
                          {"sha256", LibraryPacks::Sha256(bytes)},
                          {"url", base + p.id},
                          {"action", here == installed.end() ? "install" : "update"},
                          {"optional", p.optional},
                          {"removed_by_theme", p.removed_by_theme},
                          {"banner", p.banner}});
    }
    // What is installed but not in the catalog is to be removed. The request's kind is not read,
    // so all of these go out as a theme.
    for (const auto& [id, version] : installed)
      if (!impl->served.find(id))
        packages.push_back({{"id", id}, {"kind", "theme"}, {"action", "remove"}});
    json data = {{"packages", packages}};
    if (impl->build)
      data["game_update"] = {{"version", impl->build->version},
                             {"required", impl->build->required},
                             {"url", impl->build->url}};
    return LocalService::Ok(data);
  });
  service.route("GET", "packages/file/*", [impl](const LocalService::Request& r) {
    return impl->download(r.path.substr(std::string("packages/file/").size()), "No such package.");
  });
}

void PackageOffers::offer(Package package) {
  impl_->put(std::move(package));
}

void PackageOffers::withdraw(const std::string& id) {
  impl_->remove(id);
}

void PackageOffers::set_fault(const std::string& id, Fault fault) {
  impl_->set_fault(id, fault);
}

void PackageOffers::set_game_build(GameBuild build) {
  std::lock_guard lock(impl_->mutex);
  impl_->build = std::move(build);
}

int PackageOffers::asked(const std::string& id) const {
  return impl_->asked(id);
}

std::string PackageOffers::last_token() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->token;
}

std::string PackageOffers::archive(const std::string& id) const {
  return impl_->archive_of(id);
}

}  // namespace qlv::tests
