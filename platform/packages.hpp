#pragma once
// The product's native package service (`PACKAGES`, optional): it learns from the online service
// what to install, update or remove (themes, noteskins, characters, song packs, a newer game
// build), runs one package job at a time and keeps the installed list. Screens read its state and
// ask it to act; everything it does ends on the frame thread with one of its messages.
//
// Its messages, broadcast with no parameters: PackagesChecked (a check for updates ended, well or
// not), PackageInstalled, PackageRemoved and PackageFailed (a job ended so). Screens rebuild their
// rows on them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlv {

inline constexpr const char* kPackagesChecked = "PackagesChecked";
inline constexpr const char* kPackageInstalled = "PackageInstalled";
inline constexpr const char* kPackageRemoved = "PackageRemoved";
inline constexpr const char* kPackageFailed = "PackageFailed";

// The built-in theme's own package: its update comes as any other theme's.
inline constexpr const char* kBuiltInThemePackage = "qlv.theme.quorlavine";

// How the service stands.
struct PackageState {
  bool Busy = false;       // a job runs (or waits to try again)
  std::string Id;          // the job's package, "" for none
  std::string Title;       // its title, "" for none
  std::int64_t Done = 0;   // bytes of the job done so far
  std::int64_t Total = 0;  // in all, 0 until known
  double Waiting = 0;      // seconds until a failed job tries again, else 0
  bool Checking = false;   // a check for updates runs
  std::string Error;       // why the last check failed, "" for none
};

// The job's progress in whole percent: floor(100 × Done / Total), 0 when Total is 0.
inline int PackagePercent(const PackageState& s) {
  if (s.Total <= 0 || s.Done <= 0) return 0;
  if (s.Done >= s.Total) return 100;
  return static_cast<int>((s.Done * 100) / s.Total);
}

// Something the service offers to do.
struct PackageOffer {
  std::string Id;
  std::string Kind;   // "theme", "noteskin", "character", or another (say "pack")
  std::string Title;  // "" when only the Id is to be shown
  std::string Version;
  std::int64_t Size = 0;  // bytes
  std::string Action;     // "install", "update" or "remove"
  bool Optional = false;  // waits to be picked: InstallAll leaves it
  bool RemovedByTheme = false;
  std::string Banner;  // an address, or ""
};

// A package on this device.
struct InstalledPackage {
  std::string Id;
  std::string Kind;
  std::string Title;
  std::string Version;
  bool Managed = false;  // false: put here by hand
  bool Leaving = false;  // removed; goes when the game starts again
  std::string Theme;     // the theme folder it brings, or ""
};

// A newer build of the game.
struct GameUpdate {
  std::string Version;
  bool Required = false;   // the update is needed to keep playing online
  bool Available = false;  // there is a page to open for it (OpenGameUpdate)
};

// Installed things the running game has not taken in yet.
struct PackageReloads {
  bool Theme = false;
  bool Songs = false;
  bool NoteSkins = false;
};

class PackageService {
 public:
  virtual ~PackageService() = default;

  virtual PackageState GetState() const = 0;
  virtual std::vector<PackageOffer> GetAvailable() const = 0;
  virtual std::vector<InstalledPackage> GetInstalled() const = 0;
  virtual std::optional<GameUpdate> GetGameUpdate() const = 0;
  virtual PackageReloads GetReloadNeeded() const = 0;

  // Asks the online service what to install, update or remove, with a sign-in token (or "");
  // PackagesChecked follows, also when the check fails (GetState().Error then says why).
  virtual void CheckForUpdates(const std::string& token) = 0;
  virtual bool IsChecking() const = 0;
  virtual bool IsBusy() const = 0;
  // Takes up that offer (withdrawn ones too, while the service still knows them); the job waits
  // its turn. PackageInstalled or PackageFailed follows.
  virtual void Install(const std::string& id) = 0;
  // Every offer that is not optional.
  virtual void InstallAll() = 0;
  // A managed package: listed as Leaving until the game starts again. PackageRemoved follows.
  virtual void Remove(const std::string& id) = 0;
  // "Theme", "Songs" or "NoteSkins": that kind has been taken in (called just before it is).
  virtual void ClearReloadNeeded(std::string_view what) = 0;
  // The running theme is loaded again; callers stop drawing first.
  virtual void ReloadTheme() = 0;
  // Noteskins just installed play at once.
  virtual void RefreshNoteSkins() = 0;
  // Opens the newer build's store or download page; true when it did.
  virtual bool OpenGameUpdate() = 0;

  // Songs were installed since the songs were last read.
  bool songs_reload_needed() const { return GetReloadNeeded().Songs; }
};

}  // namespace qlv
