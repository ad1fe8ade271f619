/*
 * Turns the state of the package service into lists of PackageRow for the downloads screen and the
 * menu, and does the cursor and scroll arithmetic for them. DownloadsRows and MenuRows build a
 * fresh list per call from small helpers; nothing is stored here, so the caller must rebuild after
 * a change and holds the state between builds, such as which removal awaits confirmation, behind
 * the hooks. Whether a row can be chosen follows from its action alone. Actions keep references to
 * the context and the service, which must outlive the rows, but copy ids and hooks. Cursor
 * positions count from 1.
 */
#include "library/package_rows.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/colors.hpp"
#include "library/context.hpp"
#include "online/accounts.hpp"
#include "platform/online_client.hpp"
#include "platform/packages.hpp"
#include "platform/preferences.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"

namespace qlv::library {
namespace {

constexpr const char* kDownloadsSection = "ScreenPackages";
constexpr const char* kMenuSection = "ScreenQuorlavineMenu";
// Parts of a value: a middle dot with three spaces each side.
constexpr const char* kJoin = "   \xc2\xb7   ";

std::string Words(const LibraryContext& cx, const char* key) {
  return cx.theme.get_string(kDownloadsSection, key);
}
std::string MenuWords(const LibraryContext& cx, const char* key) {
  return cx.theme.get_string(kMenuSection, key);
}

// Has no action, so the cursor passes over the row.
PackageRow Info(std::string text, std::string value = {}) {
  PackageRow row;
  row.text = std::move(text);
  row.value = std::move(value);
  row.info = true;
  return row;
}

// The action alone makes the row selectable; the value is optional and comes last so that simple
// rows can leave it out.
PackageRow Action(std::string text, std::function<void()> action, std::string value = {}) {
  PackageRow row;
  row.text = std::move(text);
  row.value = std::move(value);
  row.action = std::move(action);
  return row;
}

PackageRow Heading(std::string text) {
  PackageRow row = Info(std::move(text));
  row.heading = true;
  return row;
}

// Gives back a reference to one of the arguments, so neither may be a temporary if the result is
// kept, as JobRows does with its name.
const std::string& NameOf(const std::string& title, const std::string& id) {
  return title.empty() ? id : title;
}

// A withdrawn package shows neither version nor size, as there is nothing to fetch. Otherwise the
// value is the version text and the size, with a note added when the theme had removed the package
// here. The action copies the id because the offer belongs to a list that ends with the build.
PackageRow OfferRow(const LibraryContext& cx, PackageService& packages, const PackageOffer& o) {
  std::string value;
  if (o.Action == "remove") {
    value = Words(cx, "Withdrawn");
  } else {
    value =
        FormatPrintf(Words(cx, o.Action == "update" ? "UpdateTo" : "Install"), {Value(o.Version)}) +
        kJoin + PackagesSize(static_cast<double>(o.Size));
    if (o.RemovedByTheme) value += kJoin + Words(cx, "RemovedHere");
  }
  PackageRow row = Action(
      NameOf(o.Title, o.Id), [&packages, id = o.Id] { packages.Install(id); }, std::move(value));
  row.banner = o.Banner;
  return row;
}

// Adds at most one row, and none while the service is busy without naming a package. A wait is
// rounded up to whole seconds, so 0.4 seconds left shows as 1 and not 0.
void JobRows(const LibraryContext& cx, const PackageState& s, std::vector<PackageRow>& rows) {
  if (!s.Busy || s.Id.empty()) return;
  const std::string& name = NameOf(s.Title, s.Id);
  if (s.Waiting > 0) {
    PackageRow row =
        Info(FormatPrintf(Words(cx, "Waiting"), {Value(name), Value(PackagePercent(s)),
                                                 Value(static_cast<int>(std::ceil(s.Waiting)))}));
    row.warn = true;
    rows.push_back(std::move(row));
  } else {
    rows.push_back(
        Info(FormatPrintf(Words(cx, "Working"), {Value(name), Value(PackagePercent(s))})));
  }
}

// Adds at most one row: a running check hides the last error, and an error hides the "up to date"
// line. The caller passes whether there are offers that are not optional, so optional ones alone
// still count as up to date.
void CheckRow(const LibraryContext& cx, const PackageState& s, bool offers,
              std::vector<PackageRow>& rows) {
  if (s.Checking) {
    rows.push_back(Info(Words(cx, "Checking")));
  } else if (!s.Error.empty()) {
    PackageRow row = Info(Words(cx, "Problem"), s.Error);
    row.warn = true;
    rows.push_back(std::move(row));
  } else if (!offers && !s.Busy) {
    rows.push_back(Info(Words(cx, "UpToDate")));
  }
}

// The three reloads are independent, so up to three rows can appear. The hooks are copied into the
// actions and called without a test, so leaving and go_to must be set.
void ReloadRows(const LibraryContext& cx, PackageService& packages, const DownloadsHooks& hooks,
                std::vector<PackageRow>& rows) {
  const PackageReloads reload = packages.GetReloadNeeded();
  if (reload.Theme)
    rows.push_back(Action(
        Words(cx, "ReloadTheme"),
        [&packages, leaving = hooks.leaving] {
          // The screen is told it is being left before the reload that replaces it begins.
          leaving();
          packages.ReloadTheme();
        },
        Words(cx, "ReloadThemeInfo")));
  if (reload.Songs)
    rows.push_back(Action(Words(cx, "ReloadSongs"), [&packages, go_to = hooks.go_to] {
      // Cleared before leaving for the reload screen, so the row is not offered again for the same
      // change.
      packages.ClearReloadNeeded("Songs");
      go_to(kPackagesReloadSongs);
    }));
  if (reload.NoteSkins)
    rows.push_back(
        Action(Words(cx, "RefreshNoteSkins"), [&packages] { packages.RefreshNoteSkins(); }));
}

// Removal takes two presses over two builds: the first hands the id to the confirm hook, the next
// build finds it through confirming and shows the question, and the second press removes the
// package.
void InstalledRows(const LibraryContext& cx, PackageService& packages, const DownloadsHooks& hooks,
                   std::vector<PackageRow>& rows) {
  rows.push_back(Heading(Words(cx, "Installed")));
  const std::vector<InstalledPackage> installed = packages.GetInstalled();
  if (installed.empty()) {
    PackageRow row = Info(Words(cx, "NothingInstalled"));
    row.dim = true;
    rows.push_back(std::move(row));
    return;
  }
  // Asked once for the whole list. An empty optional equals no id, so without a pending question
  // none of the packages shows one.
  const std::optional<std::string> confirming = hooks.confirming();
  const std::string running = cx.theme.current_theme();
  for (const InstalledPackage& p : installed) {
    PackageRow row;
    row.text = NameOf(p.Title, p.Id);
    // The order of the cases matters: a folder put in by hand cannot be removed from here, and a
    // package already leaving must not offer removal again.
    if (!p.Managed) {
      // A folder put in place by hand may say no version.
      row.value = (p.Version.empty() ? "" : p.Version + kJoin) + Words(cx, "AddedByHand");
      row.info = true;
    } else if (p.Leaving) {
      row.value = Words(cx, "Leaving");
      row.info = row.dim = true;
    } else if (confirming == p.Id) {
      row.value = Words(cx, "ConfirmRemove");
      row.warn = true;
      row.action = [&packages, id = p.Id, confirm = hooks.confirm] {
        // The question is withdrawn before the removal starts, so a rebuild set off by Remove does
        // not show it again.
        confirm(std::nullopt);
        packages.Remove(id);
      };
    } else {
      row.value = p.Version + kJoin + Words(cx, "Remove");
      row.action = [id = p.Id, confirm = hooks.confirm] { confirm(id); };
    }
    rows.push_back(std::move(row));
    // A separate row right below the package, since the package's own row is taken by removal. The
    // running theme gets none.
    if (p.Managed && p.Kind == "theme" && !p.Theme.empty() && p.Theme != running)
      rows.push_back(Action(
          Words(cx, "UseTheme"), [&cx, theme = p.Theme] { cx.theme.switch_theme(theme); },
          p.Theme));
  }
}

}  // namespace

bool Selectable(const PackageRow& row) {
  return static_cast<bool>(row.action);
}

// Kilobytes are rounded up so that a small file never reads as 0 KB: 1 byte gives "1 KB" and 1536
// bytes give "2 KB", while 1572864 bytes give "1.5 MB". Negative sizes count as 0. The unit is
// picked before rounding, so 1048575 bytes read "1024 KB".
std::string PackagesSize(double bytes) {
  constexpr double kKB = 1024, kMB = kKB * 1024, kGB = kMB * 1024;
  char out[48];
  if (bytes >= kGB)
    std::snprintf(out, sizeof out, "%.1f GB", bytes / kGB);
  else if (bytes >= kMB)
    std::snprintf(out, sizeof out, "%.1f MB", bytes / kMB);
  else
    std::snprintf(out, sizeof out, "%d KB",
                  static_cast<int>(std::ceil(std::max(0.0, bytes) / kKB)));
  return out;
}

Color PackagesAccentColor(const LibraryContext& cx) {
  return cx.functions.call_or(fn::MultiplayerAccentColor, ColorFromHex("#4fb3ff"));
}

Color PackagesWarningColor(const LibraryContext& cx) {
  return cx.functions.call_or(fn::MultiplayerWarningColor, ColorFromHex("#ff6b6b"));
}

// Two cases end in an empty text: the fallback of the call and a function that answers with no
// token.
std::string PackagesTokenText(const LibraryContext& cx) {
  return cx.functions.call_or(fn::PackagesToken, std::optional<std::string>()).value_or("");
}

// For checks nobody asked for by hand: it leaves a running check or job alone. The "CheckAgain"
// row calls the service directly, without this test.
void CheckUnlessBusy(const LibraryContext& cx, PackageService& packages) {
  if (!packages.IsChecking() && !packages.GetState().Busy)
    packages.CheckForUpdates(PackagesTokenText(cx));
}

std::vector<PackageRow> DownloadsRows(const LibraryContext& cx, PackageService& packages,
                                      const DownloadsHooks& hooks) {
  std::vector<PackageRow> rows;
  // One snapshot serves the job, check and reload rows, so they cannot contradict each other
  // within a build.
  const PackageState state = packages.GetState();
  if (const std::optional<GameUpdate> update = packages.GetGameUpdate()) {
    PackageRow row = Action(
        FormatPrintf(Words(cx, "GameUpdate"), {Value(update->Version)}),
        [&packages] { packages.OpenGameUpdate(); },
        Words(cx, update->Required ? "GameRequired" : "GetGameUpdate"));
    row.warn = update->Required;
    rows.push_back(std::move(row));
  }
  JobRows(cx, state, rows);
  const std::vector<PackageOffer> offers = packages.GetAvailable();
  // These point into offers, which must stay untouched until the last offer row is made.
  // Partitioning this way keeps the service's order within both groups.
  std::vector<const PackageOffer*> wanted, optional;
  for (const PackageOffer& o : offers) (o.Optional ? optional : wanted).push_back(&o);
  CheckRow(cx, state, !wanted.empty(), rows);
  for (const PackageOffer* o : wanted) rows.push_back(OfferRow(cx, packages, *o));
  // With a single offer its own row does the same job.
  if (wanted.size() >= 2)
    rows.push_back(Action(Words(cx, "InstallAll"), [&packages] { packages.InstallAll(); }));
  // Reloads wait until the running job is done.
  if (!state.Busy) ReloadRows(cx, packages, hooks, rows);
  if (!optional.empty()) {
    rows.push_back(Heading(Words(cx, "MoreToDownload")));
    for (const PackageOffer* o : optional) rows.push_back(OfferRow(cx, packages, *o));
  }
  InstalledRows(cx, packages, hooks, rows);
  rows.push_back(Action(Words(cx, "CheckAgain"),
                        [&cx, &packages] { packages.CheckForUpdates(PackagesTokenText(cx)); }));
  rows.push_back(Action(Words(cx, "Back"), hooks.back));
  return rows;
}

// A cursor the player has moved stays put as long as its row can still be chosen; otherwise it
// goes to the first selectable row. With rows info, action, action, a cursor at 3 stays at 3 if
// moved and goes to 2 if not. The result is 1 when nothing is selectable, even for an empty list,
// so check before using it as an index.
int DownloadsCursor(const std::vector<PackageRow>& rows, int cursor, bool moved) {
  const int n = static_cast<int>(rows.size());
  if (moved && cursor >= 1 && cursor <= n && Selectable(rows[static_cast<std::size_t>(cursor - 1)]))
    return cursor;
  for (int i = 1; i <= n; ++i)
    if (Selectable(rows[static_cast<std::size_t>(i - 1)])) return i;
  return 1;
}

// Looks from the row after the cursor in steps of d and stops at the ends without wrapping. From 1
// with d = 1 and an information row at 2 it gives 3. A d of 0 is not allowed, as the search would
// not advance.
std::optional<int> StepSelectable(const std::vector<PackageRow>& rows, int cursor, int d) {
  const int n = static_cast<int>(rows.size());
  for (int i = cursor + d; i >= 1 && i <= n; i += d)
    if (Selectable(rows[static_cast<std::size_t>(i - 1)])) return i;
  return std::nullopt;
}

// Without the online client, or when it gives no answer, the device counts as not being in arcade
// mode. A single theme leaves nothing to choose.
bool ThemeIsChoosable(const LibraryContext& cx) {
  const bool arcade = cx.quorlavine && cx.quorlavine->IsArcadeMode().value_or(false);
  return !arcade && cx.theme.selectable_themes().size() > 1;
}

std::vector<PackageRow> MenuRows(const LibraryContext& cx, PackageService& packages, bool themes,
                                 const MenuHooks& hooks) {
  std::vector<PackageRow> rows;
  if (themes) {
    const std::string running = cx.theme.current_theme();
    for (const std::string& name : cx.theme.selectable_themes()) {
      if (name == running) {
        // The empty action keeps the running theme selectable, so the cursor can rest on it
        // although a press changes nothing.
        rows.push_back(Action(
            cx.theme.display_name_of(name), [] {}, MenuWords(cx, "ThemeInUse")));
        continue;
      }
      rows.push_back(Action(cx.theme.display_name_of(name), [&cx, name, leaving = hooks.leaving] {
        // Preferences are saved before the switch, so changes made so far are written while this
        // theme is still running.
        leaving();
        cx.prefs.save();
        cx.theme.switch_theme(name);
      }));
    }
    rows.push_back(Action(MenuWords(cx, "Back"), [show = hooks.show] { show(false); }));
    return rows;
  }
  // Stays empty when there is nothing to report. A game update takes the place of the package
  // count, which leaves out optional offers: five offers with two optional ones count as 3.
  std::string downloads;
  if (const std::optional<GameUpdate> update = packages.GetGameUpdate()) {
    downloads = FormatPrintf(MenuWords(cx, "GameUpdate"), {Value(update->Version)});
  } else {
    const std::vector<PackageOffer> offers = packages.GetAvailable();
    const auto wanted = std::count_if(offers.begin(), offers.end(),
                                      [](const PackageOffer& o) { return !o.Optional; });
    if (wanted > 0)
      downloads =
          FormatPrintf(MenuWords(cx, "DownloadsAvailable"), {Value(static_cast<int>(wanted))});
  }
  rows.push_back(Action(
      MenuWords(cx, "Downloads"), [go_to = hooks.go_to] { go_to(kPackagesScreen); },
      std::move(downloads)));
  if (ThemeIsChoosable(cx))
    rows.push_back(Action(
        MenuWords(cx, "Theme"), [show = hooks.show] { show(true); },
        cx.theme.display_name_of(cx.theme.current_theme())));
  rows.push_back(Action(MenuWords(cx, "Back"), hooks.back));
  return rows;
}

// Moves the window only as far as needed. With first 1, 10 rows and 5 shown, a cursor at 8 gives 8
// - 5 + 1 = 4, so rows 4 to 8 are visible. The clamp also pulls the window back after the list has
// shrunk; the inner max keeps its upper bound at 1 or more when all rows fit, since std::clamp is
// undefined if the bounds cross.
int KeepInView(int first, int cursor, int rows, int shown) {
  if (cursor < first) first = cursor;
  if (cursor > first + shown - 1) first = cursor - shown + 1;
  return std::clamp(first, 1, std::max(1, rows - shown + 1));
}

}  // namespace qlv::library
