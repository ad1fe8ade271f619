/*
 * Builds the theme list from one snapshot of the package service and feeds presses back to it.
 * Rows merges the built-in theme, the managed installed themes and the remaining offers into
 * ThemeEntry values, sorts them by title and turns them into list rows. ReadCatalog runs apart
 * from that: its answer arrives later, fills banners_ and asks the frame to refresh, so rows built
 * earlier simply lack those pictures. Row actions keep the service pointer and copies of ids, so
 * they do not depend on the locals of the build.
 */
#include "library/online_library/themes_page.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/colors.hpp"
#include "library/context.hpp"
#include "library/online_library/songs_page.hpp"
#include "library/package_rows.hpp"
#include "online/requests.hpp"
#include "platform/packages.hpp"
#include "platform/theme.hpp"

namespace qlv::library {
namespace {

using nlohmann::json;

constexpr const char* kJoin = " \xc2\xb7 ";  // " · "

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which the bytes of UTF-8 text can be where char is signed.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Returns a reference to one of its arguments, so both must outlive the use of the result; a
// temporary passed here would leave it dangling.
const std::string& NameOf(const std::string& title, const std::string& id) {
  return title.empty() ? id : title;
}

// One theme of the list before it becomes a row.
struct ThemeEntry {
  // An entry without an action ends up as an information row, so leaving action empty is how a
  // theme is shown as having nothing to press.
  std::string title, value, banner;
  std::function<void()> action;
  bool dim = false;
};

}  // namespace

ThemesPage::ThemesPage(const LibraryContext& cx, std::weak_ptr<LibraryFrame> frame)
    : cx_(cx), frame_(std::move(frame)) {}

void ThemesPage::ReadCatalog() {
  const std::shared_ptr<LibraryFrame> frame = frame_.lock();
  if (!frame) return;
  // The request may outlast the page, so the callback holds only a weak pointer. This needs the
  // page to be owned by a shared_ptr; otherwise the pointer is empty and the answer is dropped.
  std::weak_ptr<ThemesPage> weak = weak_from_this();
  online::RequestArgs r;
  r.path = "packages/catalog?kind=theme";
  r.account = frame->ShownRecord();
  r.done = [weak](bool ok, const json& data, const std::optional<ApiError>&, int,
                  const HttpHeaders&, const std::optional<json>&) {
    const std::shared_ptr<ThemesPage> self = weak.lock();
    // A failed answer or one that is not a list leaves the banners read earlier in place.
    if (!self || !ok || !data.is_array()) return;
    for (const json& entry : data) {
      if (!entry.is_object()) continue;
      const auto id = entry.find("id");
      const auto url = entry.find("banner_url");
      // The type tests must come before get_ref, which throws on a value of another kind. One bad
      // entry is passed over and the rest are still read.
      if (id == entry.end() || !id->is_string() || url == entry.end() || !url->is_string() ||
          url->get_ref<const std::string&>().empty())
        continue;
      // Only web addresses: an answer never names a file of the game's own.
      const std::string address = ServiceBanner(url->get<std::string>(), "");
      // Assignment lets a later answer replace an address, while ids missing from that answer keep
      // the one they had.
      if (!address.empty()) self->banners_[id->get<std::string>()] = address;
    }
    if (const std::shared_ptr<LibraryFrame> f = self->frame_.lock()) f->Refresh();
  };
  online::Request(cx_.online, std::move(r));
}

void ThemesPage::Rows(LibraryFrame&, std::vector<Look::ListRow>& rows) {
  const LibraryContext& cx = cx_;
  const auto info = [&rows](std::string text, std::string value = {}) -> Look::ListRow& {
    Look::ListRow row;
    row.text = std::move(text);
    row.value = std::move(value);
    row.info = true;
    rows.push_back(std::move(row));
    return rows.back();
  };
  PackageService* packages = cx.packages;
  if (!packages) {
    info("Downloads aren't available on this device");
    return;
  }
  // Taken once, so the progress row at the top and the test for the reload row further down agree
  // even if the job moves on meanwhile.
  const PackageState state = packages->GetState();
  if (state.Busy && !state.Id.empty()) {
    const std::string percent = std::to_string(PackagePercent(state)) + "%";
    Look::ListRow& row = info("Getting " + NameOf(state.Title, state.Id), percent);
    // A wait in progress replaces the plain percentage. Rounding up keeps the countdown from
    // showing 0 while time is left: at 40 percent with 2.2 seconds to go the value reads "40% ·
    // again in 3s".
    if (state.Waiting > 0) {
      row.value = percent + kJoin + "again in " +
                  std::to_string(static_cast<long long>(std::ceil(state.Waiting))) + "s";
      row.warn = true;
    }
  } else if (state.Checking) {
    info("Checking for updates\xe2\x80\xa6");
  } else if (!state.Error.empty()) {
    info("Couldn't check for updates", state.Error).warn = true;
  }

  std::map<std::string, PackageOffer> offers;  // the theme offers, by id
  std::map<std::string, std::string> offer_banners;
  for (PackageOffer& o : packages->GetAvailable()) {
    // Banners are kept for offers of any kind and must be copied before the offer is moved into
    // the map below. With emplace the first offer of an id wins.
    if (!o.Banner.empty()) offer_banners.emplace(o.Id, o.Banner);
    if (o.Kind == "theme") offers.emplace(o.Id, std::move(o));
  }
  std::vector<std::string> updates;
  for (const auto& [id, o] : offers)
    if (o.Action == "update") updates.push_back(id);
  // A single update already has its own row, so the joint row appears from two on. Its action
  // holds the ids found now, not those on offer when it is pressed.
  if (updates.size() > 1) {
    Look::ListRow all;
    all.text = "Update all (" + std::to_string(updates.size()) + ")";
    all.accent = true;
    all.action = [packages, updates](std::optional<PlayerNumber>) {
      for (const std::string& id : updates) packages->Install(id);
    };
    rows.push_back(std::move(all));
  }
  // The banner sent with an offer goes before the one from the catalog answer; with neither the
  // result is empty.
  const auto banner_of = [&](const std::string& id) {
    if (const auto it = offer_banners.find(id); it != offer_banners.end()) return it->second;
    if (const auto it = banners_.find(id); it != banners_.end()) return it->second;
    return std::string();
  };
  // The pointer leads into offers, which stays unchanged for the rest of this build. It must not
  // be kept in a row's action, since the map is gone once Rows returns.
  const auto update_of = [&](const std::string& id) -> const PackageOffer* {
    const auto it = offers.find(id);
    return it != offers.end() && it->second.Action == "update" ? &it->second : nullptr;
  };
  const auto install = [packages](std::string id) {
    return [packages, id = std::move(id)] { packages->Install(id); };
  };

  const std::vector<InstalledPackage> installed = packages->GetInstalled();
  std::vector<ThemeEntry> entries;
  {
    // The built-in theme is listed even when no package record exists for it. A managed record
    // only changes the wording, from "built in" to "installed".
    bool managed = false;
    for (const InstalledPackage& p : installed)
      if (p.Id == kBuiltInThemePackage && p.Managed) managed = true;
    ThemeEntry built;
    built.title = "Quorlavine";
    built.banner = cx.functions.call_or(fn::GetFallbackBanner, std::string());
    const std::string word = managed ? "installed" : "built in";
    if (const PackageOffer* update = update_of(kBuiltInThemePackage)) {
      // For an update of 2097152 bytes to a theme without a managed record this gives "built in ·
      // update · 2.0 MB".
      built.value =
          word + kJoin + "update" + kJoin + PackagesSize(static_cast<double>(update->Size));
      built.action = install(kBuiltInThemePackage);
    } else {
      built.value = word + kJoin + "in use";
    }
    entries.push_back(std::move(built));
  }
  // Shared by both loops below so that an id gets one row. Starting with the built-in package
  // keeps it from being listed a second time.
  std::set<std::string> listed{kBuiltInThemePackage};
  const std::string running = cx.theme.current_theme();
  for (const InstalledPackage& p : installed) {
    // The insert comes last on purpose: a theme folder that is not managed does not claim its id,
    // so an offer for the same id can still get an install row.
    if (p.Kind != "theme" || !p.Managed || !listed.insert(p.Id).second) continue;
    ThemeEntry e;
    e.title = NameOf(p.Title, p.Id);
    e.banner = banner_of(p.Id);
    // The order of these cases decides what a press does. A theme about to be removed offers
    // nothing, and a waiting update goes before switching, so "use it" appears only once no update
    // is on offer.
    if (p.Leaving) {
      e.value = "removed when the game restarts";
      e.dim = true;
    } else if (const PackageOffer* update = update_of(p.Id)) {
      e.value = std::string("update") + kJoin + PackagesSize(static_cast<double>(update->Size));
      e.action = install(p.Id);
    } else if (!p.Theme.empty() && p.Theme == running) {
      e.value = std::string("installed") + kJoin + "in use";
    } else if (!p.Theme.empty()) {
      e.value = std::string("installed") + kJoin + "use it";
      e.action = [&cx, theme = p.Theme] { cx.theme.switch_theme(theme); };
    } else {
      e.value = "installed";
    }
    entries.push_back(std::move(e));
  }
  for (const auto& [id, o] : offers) {
    // Offers to remove a package get no row here, and themes already listed above are skipped, so
    // what remains is shown as an install.
    if (o.Action == "remove" || !listed.insert(id).second) continue;
    ThemeEntry e;
    e.title = NameOf(o.Title, o.Id);
    e.banner = banner_of(o.Id);
    e.value = std::string("install") + kJoin + PackagesSize(static_cast<double>(o.Size));
    e.action = install(o.Id);
    entries.push_back(std::move(e));
  }
  // Stable, so titles that differ only in case keep the order they were added in: built-in,
  // installed, then offers.
  std::stable_sort(entries.begin(), entries.end(), [](const ThemeEntry& a, const ThemeEntry& b) {
    return Lower(a.title) < Lower(b.title);
  });
  for (ThemeEntry& e : entries) {
    Look::ListRow row;
    // The key must be built before the title is moved out on the next line.
    row.key = "Theme " + e.title;
    row.text = std::move(e.title);
    row.value = std::move(e.value);
    row.banner = std::move(e.banner);
    row.dim = e.dim;
    if (e.action) {
      row.action = [action = std::move(e.action)](std::optional<PlayerNumber>) { action(); };
    } else {
      // Without an action the row is information only, but it stays bright so that a theme in use
      // does not look unavailable; one being removed is dimmed instead.
      row.info = true;
      row.bright = !e.dim;
    }
    rows.push_back(std::move(row));
  }

  // Held back while a job runs, so the theme is not reloaded in the middle of a download or
  // install.
  if (packages->GetReloadNeeded().Theme && !state.Busy) {
    Look::ListRow reload;
    reload.text = "Reload the theme now";
    reload.value = "to use its update";
    reload.accent = true;
    std::weak_ptr<LibraryFrame> weak = frame_;
    reload.action = [weak, packages](std::optional<PlayerNumber>) {
      const std::shared_ptr<LibraryFrame> f = weak.lock();
      // Marking the frame as leaving before the reload makes a second press do nothing.
      if (!f || f->Leaving()) return;
      f->MarkLeaving();
      packages->ReloadTheme();
    };
    rows.push_back(std::move(reload));
  }
  Look::ListRow check;
  check.text = "Check for updates";
  std::weak_ptr<LibraryFrame> weak = frame_;
  check.action = [weak, packages](std::optional<PlayerNumber>) {
    // The token is asked for at the press, not when the row was built. If the frame is gone, no
    // check is started.
    if (const std::shared_ptr<LibraryFrame> f = weak.lock()) packages->CheckForUpdates(f->Token());
  };
  rows.push_back(std::move(check));
}

}  // namespace qlv::library
