/*
 * Serves a pack catalog, each account's library and a list of theme banners from memory. Tests
 * fill the state through the public methods; the routes read it, and "library/add" is the one that
 * changes it, by copying a catalog pack into the signed-in account's library. Each handler locks
 * the shared mutex itself and counts the request under its path, which tests read back through
 * asked.
 */
#include "tests/support/library_catalog.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include <nlohmann/json.hpp>

#include "tests/support/local_service.hpp"

namespace qlv::tests {

using nlohmann::json;

struct LibraryCatalog::Impl {
  mutable std::mutex mutex;
  std::vector<Pack> packs;
  // Holds a copy of the pack, so replacing it in the catalog with add does not change what an
  // account already owns.
  struct Owned {
    Pack pack;
    std::string source;
  };
  std::map<std::string, std::vector<Owned>> libraries;  // username -> packs
  std::string refusal;
  std::vector<std::pair<std::string, std::string>> theme_banners;
  std::map<std::string, int> asked;

  // The pointer leads into packs, which add may reallocate, so it is good only while the mutex is
  // held.
  const Pack* find(std::int64_t id) const {
    for (const Pack& p : packs)
      if (p.id == id) return &p;
    return nullptr;
  }
};

namespace {

// The whole text must be a number: "12a" gives the fallback. stoi throws on empty text and on
// numbers too large for an int, and the catch turns both into the fallback.
int Number(const std::string& text, int fallback) {
  try {
    std::size_t used = 0;
    const int n = std::stoi(text, &used);
    return used == text.size() ? n : fallback;
  } catch (...) {
    return fallback;
  }
}

json SongsJson(const std::vector<LibraryCatalog::Song>& songs) {
  json out = json::array();
  for (const LibraryCatalog::Song& s : songs)
    out.push_back({{"title", s.title}, {"artist", s.artist}});
  return out;
}

json PackJson(const LibraryCatalog::Pack& p) {
  return {{"id", p.id},
          {"title", p.title},
          {"origin", p.origin},
          {"song_count", p.songs.size()},
          {"banner_url", p.banner_url},
          {"games", p.games},
          {"size_bytes", p.size_bytes}};
}

}  // namespace

LibraryCatalog::LibraryCatalog(LocalService& service) : impl_(std::make_shared<Impl>()) {
  // The routes keep the catalog: a request may come after its owner is gone.
  std::shared_ptr<Impl> impl = impl_;
  service.route("GET", "packs", [impl](const LocalService::Request& r) {
    std::lock_guard lock(impl->mutex);
    ++impl->asked["packs"];
    const std::string origin = r.param("origin");
    // Out of range values are moved to the nearest limit: 0 becomes 1 and 500 becomes 100.
    const int per_page = std::clamp(Number(r.param("per_page"), 50), 1, 100);
    const int page = std::max(1, Number(r.param("page"), 1));
    std::vector<const Pack*> of;
    for (const Pack& p : impl->packs)
      if (origin.empty() || p.origin == origin) of.push_back(&p);
    // Packs with the same title keep the order they have in the catalog, so pages come out the
    // same each time.
    std::stable_sort(of.begin(), of.end(),
                     [](const Pack* a, const Pack* b) { return a->title < b->title; });
    const int total = static_cast<int>(of.size());
    // Rounds up: 101 packs at 50 a page give (101 + 49) / 50 = 3 pages. An empty catalog still
    // reports one page.
    const int pages = std::max(1, (total + per_page - 1) / per_page);
    json list = json::array();
    // Page 3 of those 101 packs runs from 100 to 101 and holds one pack. A page past the end runs
    // no steps and gives an empty list.
    for (int i = (page - 1) * per_page; i < std::min(total, page * per_page); ++i)
      list.push_back(PackJson(*of[static_cast<std::size_t>(i)]));
    return LocalService::Ok(
        list,
        json{{"page", page}, {"per_page", per_page}, {"total", total}, {"total_pages", pages}});
  });
  service.route("GET", "packs/*", [impl](const LocalService::Request& r) {
    std::lock_guard lock(impl->mutex);
    // Counted under the full path, such as "packs/7", and before the lookup, so requests for
    // unknown packs count too.
    ++impl->asked[r.path];
    const int id = Number(r.path.substr(std::string("packs/").size()), -1);
    const Pack* p = impl->find(id);
    if (!p) return LocalService::Fail(404, "NOT_FOUND", "No such pack.");
    json out = PackJson(*p);
    out["songs"] = SongsJson(p->songs);
    return LocalService::Ok(out);
  });
  service.route("GET", "library", [impl](const LocalService::Request& r) {
    // Requests without a session are turned away before the count, so asked does not include them;
    // the same holds for "library/add".
    if (!r.username) return LocalService::Fail(401, "UNAUTHORIZED", "Sign in first.");
    std::lock_guard lock(impl->mutex);
    ++impl->asked["library"];
    json packs = json::array();
    for (const Impl::Owned& o : impl->libraries[*r.username]) {
      json p = PackJson(o.pack);
      p["source"] = o.source;
      p["songs"] = SongsJson(o.pack.songs);
      packs.push_back(std::move(p));
    }
    return LocalService::Ok(json{{"packs", packs}});
  });
  service.route("POST", "library/add", [impl](const LocalService::Request& r) {
    if (!r.username) return LocalService::Fail(401, "UNAUTHORIZED", "Sign in first.");
    std::lock_guard lock(impl->mutex);
    ++impl->asked["library/add"];
    // Comes before the body is read, so while additions are refused even an unknown pack gets the
    // 403. The request has been counted by then.
    if (!impl->refusal.empty()) return LocalService::Fail(403, "FORBIDDEN", impl->refusal);
    const json body = json::parse(r.body, nullptr, false);
    // A body that is no object gives end(), so broken JSON, a missing pack_id and one that is no
    // integer all end in the same 404.
    const auto id = body.is_object() ? body.find("pack_id") : body.end();
    const Pack* p =
        id != body.end() && id->is_number_integer() ? impl->find(id->get<std::int64_t>()) : nullptr;
    if (!p) return LocalService::Fail(404, "NOT_FOUND", "No such pack.");
    std::vector<Impl::Owned>& mine = impl->libraries[*r.username];
    // Adding a pack the account already owns changes nothing and still succeeds.
    if (std::none_of(mine.begin(), mine.end(),
                     [p](const Impl::Owned& o) { return o.pack.id == p->id; }))
      mine.push_back({*p, "added"});
    return LocalService::Ok(json::object());
  });
  service.route("GET", "packages/catalog", [impl](const LocalService::Request& r) {
    std::lock_guard lock(impl->mutex);
    ++impl->asked["packages/catalog"];
    json list = json::array();
    // Any other kind gets an empty list, not an error.
    if (r.param("kind") == "theme")
      for (const auto& [id, url] : impl->theme_banners)
        list.push_back({{"id", id}, {"banner_url", url}});
    return LocalService::Ok(list);
  });
}

void LibraryCatalog::add(Pack pack) {
  std::lock_guard lock(impl_->mutex);
  for (Pack& p : impl_->packs)
    if (p.id == pack.id) {
      // Replaced in place, so the pack keeps its position in the catalog and each id appears once.
      p = std::move(pack);
      return;
    }
  impl_->packs.push_back(std::move(pack));
}

void LibraryCatalog::own(const std::string& username, Pack pack, const std::string& source) {
  std::lock_guard lock(impl_->mutex);
  // The pack need not be in the catalog, a set refusal does not apply, and there is no check for
  // an id already owned.
  impl_->libraries[username].push_back({std::move(pack), source});
}

std::vector<std::int64_t> LibraryCatalog::library(const std::string& username) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::int64_t> out;
  // Uses find, so asking about an unknown account gives an empty list without creating a library
  // for it.
  const auto it = impl_->libraries.find(username);
  if (it != impl_->libraries.end())
    for (const Impl::Owned& o : it->second) out.push_back(o.pack.id);
  return out;
}

void LibraryCatalog::refuse_additions(const std::string& message) {
  std::lock_guard lock(impl_->mutex);
  impl_->refusal = message;
}

void LibraryCatalog::theme_banner(const std::string& id, const std::string& url) {
  std::lock_guard lock(impl_->mutex);
  impl_->theme_banners.emplace_back(id, url);
}

int LibraryCatalog::asked(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  const auto it = impl_->asked.find(path);
  return it == impl_->asked.end() ? 0 : it->second;
}

}  // namespace qlv::tests
