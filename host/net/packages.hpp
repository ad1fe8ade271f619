#pragma once
// The native package service: themes, noteskins, characters and other packages the online
// service offers, and a newer build of the game.
//
// A check (POST "packages/check" with what is installed here) brings the offers: each a zip
// archive with its address, size and SHA-256. One job runs at a time: the archive downloads off
// the frame loop into /Downloads/Packages beside nothing it could replace, its digest is checked,
// and it is unpacked off the frame loop through InstallZip (host/songs/zip_archive.hpp) into the
// package's own folder, written whole beside it and swapped in: a refused archive writes nothing
// and leaves the package there before as it was. A download that fails tries again twice, a few
// seconds apart; a refused archive does not.
//
// The installed list is kept in /Save/Quorlavine/packages.json, written atomically; a file that
// does not read is set aside and never written over. A removed package is listed as leaving and
// its folder goes as the game next starts.
//
// Packages put in place by hand are listed too, not managed (never removed, updated or reported
// to the online service): each theme folder in /Themes and each character's folder in
// /Characters that no managed package brings, named by its folder (a theme's title and version
// from its ThemeInfo.ini where it says). Folders whose names begin with "." and links that lead
// out of their folder are not looked at. They are looked for as the list is first read and again
// at every check.

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/packages.hpp"

namespace qlv {
class HttpClient;
class HttpTransfer;
class MessageBus;
class OnlineClient;
}  // namespace qlv

namespace qlv::host {

class HostFileSystem;
class HostLog;

class HostPackageService : public PackageService {
 public:
  struct Parts {
    HttpClient& http;
    HostFileSystem& files;
    MessageBus& messages;
    OnlineClient& online;
    HostLog& log;
    // The running theme is read again; noteskins just installed are offered at once.
    std::function<void()> reload_theme{};
    std::function<void(const std::vector<InstalledPackage>&)> refresh_noteskins{};
    // Opens a page of the newer build; true when it did.
    std::function<bool(const std::string& url)> open_page{};
  };
  static constexpr const char* kStateFile = "/Save/Quorlavine/packages.json";
  static constexpr const char* kDownloads = "/Downloads/Packages";
  // Where themes stand beside the built-in one, and the stage's characters.
  static constexpr const char* kThemesFolder = "/Themes";
  static constexpr const char* kCharactersFolder = "/Characters";
  // The most one archive may hold, packed and unpacked, and its most entries.
  static constexpr std::int64_t kMostArchiveBytes = std::int64_t{256} << 20;
  static constexpr std::size_t kMostUnpackedBytes = std::size_t{512} << 20;
  static constexpr std::size_t kMostEntries = 4096;
  static constexpr double kRetrySeconds = 5;
  static constexpr int kRetries = 2;

  explicit HostPackageService(Parts parts);
  ~HostPackageService() override;

  PackageState GetState() const override;
  std::vector<PackageOffer> GetAvailable() const override;
  std::vector<InstalledPackage> GetInstalled() const override;
  std::optional<GameUpdate> GetGameUpdate() const override;
  PackageReloads GetReloadNeeded() const override;
  void CheckForUpdates(const std::string& token) override;
  bool IsChecking() const override { return checking_; }
  bool IsBusy() const override;
  void Install(const std::string& id) override;
  void InstallAll() override;
  void Remove(const std::string& id) override;
  void ClearReloadNeeded(std::string_view what) override;
  void ReloadTheme() override;
  void RefreshNoteSkins() override;
  bool OpenGameUpdate() override;

  // Counts down a failed job's wait and takes in an unpacked archive; the frame loop's network
  // step calls it.
  void advance(double dt);
  // Waits up to that many seconds of the real clock for an archive being unpacked off the frame
  // loop, so that the next frame takes it in; scenarios call it to end a job on the same frame
  // every run. False when it is still being unpacked.
  bool settle(double seconds) const;
  // The caps on what one archive may unpack into (tests lower them).
  void set_caps(std::size_t most_unpacked, std::size_t most_entries) {
    most_unpacked_ = most_unpacked;
    most_entries_ = most_entries;
  }
  // For tests: the songs' flag as a pack's install sets it.
  void set_songs_reload_needed(bool on) { reloads_.Songs = on; }

  // An offer as the service sends it, with where it comes from.
  struct Offer {
    PackageOffer offer;
    std::string url;
    std::string sha256;
  };
  // The check's answer read into offers and the game update; anything malformed is left out
  // (ids that are not plain, digests that are not 64 lower-case hex digits, sizes out of range,
  // addresses that are not http(s), characters whose title is no character's name).
  static std::vector<Offer> ReadOffers(const std::string& body, std::optional<GameUpdate>* update,
                                       std::string* update_url, std::string* why);
  // A package id names its folder: lower-case letters, digits, ".", "-" and "_", beginning with a
  // letter or digit, at most 128 long.
  static bool PlainId(const std::string& id);
  // Where a package of that kind, id and title goes, as a platform path: a character's folder is
  // named by its title, the character's name ("/Characters/<Title>"), and is "" (nowhere) for a
  // title that is no character's name; every other kind's by its id.
  static std::string FolderOf(const std::string& kind, const std::string& id,
                              const std::string& title);

 private:
  struct Unpacked {
    std::optional<std::string> refusal;
    std::string entry;
  };
  // The installed list is read on first use (the folders are mounted after the service is made).
  void ensure_state() const;
  void read_state() const;
  void write_state() const;
  void start_next();
  void download();
  void downloaded(const std::string& temporary);
  void unpacked(Unpacked result);
  void job_failed(const std::string& why, bool retry);
  void job_done(const char* message);
  void remove_leaving() const;
  void forget_gone() const;
  // Looks again for the packages put in place by hand.
  void find_by_hand() const;
  const Offer* offer(const std::string& id) const;

  Parts p_;
  std::vector<Offer> offers_;
  mutable std::map<std::string, InstalledPackage> installed_;
  mutable std::vector<InstalledPackage> by_hand_;  // in folder order, kinds in turn
  std::optional<GameUpdate> game_update_;
  std::string game_update_url_;
  PackageReloads reloads_;
  bool checking_ = false;
  std::string error_;
  std::shared_ptr<HttpTransfer> check_;

  std::deque<std::string> queue_;
  std::optional<Offer> job_;
  std::shared_ptr<HttpTransfer> transfer_;
  std::future<Unpacked> unpacking_;
  std::int64_t done_ = 0, total_ = 0;
  double waiting_ = 0;
  int tries_ = 0;
  std::uint64_t count_ = 0;
  mutable bool state_read_ = false;
  std::size_t most_unpacked_ = kMostUnpackedBytes, most_entries_ = kMostEntries;
};

}  // namespace qlv::host
