#pragma once
// The rows of the two screens every theme gets over the package service: the downloads screen
// (`ScreenPackages`: the game update, the job that runs, the check, the offers, what the running
// game has to take in, what is installed) and the services menu (`ScreenQuorlavineMenu`: the way
// to the downloads, the themes on the device, Back). Both are lists of plain rows worked out
// afresh from the service's state on every refresh; what a row does is a closure over the
// screen's own hooks, so the rows are tested without a screen.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.hpp"

namespace qlv {
class PackageService;
}

namespace qlv::library {

struct LibraryContext;

inline constexpr const char* kPackagesScreen = "ScreenPackages";
inline constexpr const char* kPackagesReloadSongs = "ScreenPackagesReloadSongs";
inline constexpr const char* kServicesMenu = "ScreenQuorlavineMenu";

// One line of either list. A row can be chosen when it has an action.
struct PackageRow {
  std::string text, value;
  std::function<void()> action;
  std::string banner;    // an offer's banner address
  bool info = false;     // tells, is not a control
  bool warn = false;     // in the warning colour
  bool dim = false;      // quiet
  bool heading = false;  // a heading over the rows under it
};
bool Selectable(const PackageRow& row);

// A package size for people: "%.1f GB" from 1024^3 bytes, "%.1f MB" from 1024^2, else whole
// kilobytes rounded up ("0 KB", "2 KB" for 1536 bytes). The library's pages use it too.
std::string PackagesSize(double bytes);
// The colour of the focused row's bar and the warning colour (the play-together accent and
// warning where a theme defines them).
Color PackagesAccentColor(const LibraryContext& cx);
Color PackagesWarningColor(const LibraryContext& cx);
// The token to ask the package service with ("" leaves the choice to the service).
std::string PackagesTokenText(const LibraryContext& cx);
// Asks the service what to do unless a check or a job runs (as either screen opens).
void CheckUnlessBusy(const LibraryContext& cx, PackageService& packages);

// ---- The downloads screen

struct DownloadsHooks {
  // The installed package whose row asks to confirm its removal, or none.
  std::function<std::optional<std::string>()> confirming;
  std::function<void(std::optional<std::string>)> confirm;
  std::function<void()> leaving;                         // the screen is marked leaving
  std::function<void(const std::string& screen)> go_to;  // leads away to that screen
  std::function<void()> back;                            // leads away to the previous screen
};
std::vector<PackageRow> DownloadsRows(const LibraryContext& cx, PackageService& packages,
                                      const DownloadsHooks& hooks);

// The cursor after a rebuild: kept while the player has moved and its row is selectable, else
// the first selectable row (1 when there is none).
int DownloadsCursor(const std::vector<PackageRow>& rows, int cursor, bool moved);
// The next selectable row from the cursor by d (no wrap), or nothing.
std::optional<int> StepSelectable(const std::vector<PackageRow>& rows, int cursor, int d);

// ---- The services menu

struct MenuHooks {
  std::function<void(const std::string& screen)> go_to;
  std::function<void()> back;             // this screen's previous screen
  std::function<void(bool themes)> show;  // the theme list, or back to the menu's own
  std::function<void()> leaving;          // the screen is marked leaving
};
// The menu's own list (themes false) or the theme list.
std::vector<PackageRow> MenuRows(const LibraryContext& cx, PackageService& packages, bool themes,
                                 const MenuHooks& hooks);
// Whether the Theme row shows: the theme is the player's (no arcade mode) and there is a choice.
bool ThemeIsChoosable(const LibraryContext& cx);
// The first row shown so that the cursor stays in view, held between 1 and rows - shown + 1.
int KeepInView(int first, int cursor, int rows, int shown);

}  // namespace qlv::library
