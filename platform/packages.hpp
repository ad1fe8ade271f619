#pragma once
// The product's native package service (`PACKAGES`, optional): what the online service offers
// to install, update or remove (themes, noteskins, characters, song packs, a newer game build),
// the one job it runs at a time, what is installed, and what the running game has not taken in
// yet. Every call has a neutral answer, so a service that knows only some of it still stands.
//
// Its messages, broadcast with no parameters: PackagesChecked (a check ended), PackageInstalled,
// PackageRemoved and PackageFailed (a job ended).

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

// How the service stands now.
struct PackageState {
  bool Busy = false;      // a job runs
  std::string Id, Title;  // the job's package ("" for none)
  double Done = 0;        // bytes (or steps) of the job done
  double Total = 0;       // of how many; 0 while unknown
  double Waiting = 0;     // seconds until a failed job tries again, else 0
  bool Checking = false;  // a check with the online service runs
  std::string Error;      // why the last check failed, "" for none
};

// Something the service offers.
struct PackageOffer {
  std::string Id;
  std::string Kind;   // "theme", "noteskin", "character" or another
  std::string Title;  // "" shows the id
  std::string Version;
  double Size = 0;              // bytes
  std::string Action;           // "install", "update" or "remove"
  bool Optional = false;        // waits to be picked; installing all leaves it
  bool RemovedByTheme = false;  // the running theme took it off this device
  std::string Banner;           // its banner's address, "" for none
};

// A package on this device.
struct InstalledPackage {
  std::string Id, Kind, Title, Version;
  bool Managed = false;  // false: added by hand
  bool Leaving = false;  // removed; goes when the game restarts
  std::string Theme;     // the theme folder it brings, "" for none
};

// A newer build of the game.
struct GameUpdate {
  std::string Version;
  bool Required = false;   // needed to keep playing online
  bool Available = false;  // its store or download page can be opened from here
};

// Installed things the running game has not taken in.
struct ReloadNeeded {
  bool Theme = false, Songs = false, NoteSkins = false;
};

class PackageService {
 public:
  virtual ~PackageService() = default;
  // True when packs were downloaded or granted since the songs were last read.
  virtual bool songs_reload_needed() const = 0;
  virtual void clear_reload_needed(std::string_view what) = 0;

  virtual PackageState GetState() const { return {}; }
  virtual std::vector<PackageOffer> GetAvailable() const { return {}; }
  virtual std::vector<InstalledPackage> GetInstalled() const { return {}; }
  virtual std::optional<GameUpdate> GetGameUpdate() const { return std::nullopt; }
  virtual ReloadNeeded GetReloadNeeded() const { return {songs_reload_needed(), false, false}; }
  // Asks the online service what to do, with a sign-in token or "" (the service then picks a
  // signed-in player); PackagesChecked follows.
  virtual void CheckForUpdates(const std::string& /*token*/) {}
  virtual bool IsChecking() const { return GetState().Checking; }
  virtual bool IsBusy() const { return GetState().Busy; }
  // Takes up an offer (a withdrawn one too); PackageInstalled or PackageFailed follows.
  virtual void Install(const std::string& /*id*/) {}
  // Every offer that is not optional.
  virtual void InstallAll() {}
  // A managed package; it is listed as leaving until the game restarts; PackageRemoved follows.
  virtual void Remove(const std::string& /*id*/) {}
  // The running theme is loaded again; callers stop drawing first.
  virtual void ReloadTheme() {}
  // Noteskins just installed play at once.
  virtual void RefreshNoteSkins() {}
  // Opens the newer build's store or download page; true when it did.
  virtual bool OpenGameUpdate() { return false; }
};

}  // namespace qlv
