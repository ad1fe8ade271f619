#pragma once
// The native pack-archive client: the song packs of an outside pack archive, whose address is
// the preference "PackArchiveServer" (kPackArchivePreference).
//
// The archive's list ("archive/packs", each pack with its id, name, songs, size, banner, timing,
// date, games and SHA-256) is fetched the first time it is read, and again on Refresh; Newest and
// Search answer from it (newest by date; a search keeps the packs whose names hold every word of
// the query, in any case). Install queues a job: one downloads at a time
// ("archive/packs/<id>/file") into /Downloads/PackSources, at most eight wait behind it, and a
// download that fails tries again twice, a few seconds apart. The archive is then checked against
// its digest and unpacked off the frame loop through InstallZip (host/songs/zip_archive.hpp) into a
// folder of its own under /Save/PackSources, mounted as the pack's group under /Songs, and its
// songs go on the wheel: a refused archive (damaged, an entry outside its folder, a link, too
// large, no songs) writes nothing. The packs installed are kept in
// /Save/Quorlavine/pack_sources.json, written atomically; a file that does not read is set aside
// and never written over. The archive is offered to an account signed in here with the feature
// "pack_sources" (or to everyone here when the service's configuration has it on).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/pack_sources.hpp"

namespace qlv {
class EnginePreferences;
class HttpClient;
class HttpTransfer;
class MessageBus;
class OnlineClient;
}  // namespace qlv

namespace qlv::host {

class HostFileSystem;
class HostLog;
class HostSongLibrary;

class HostPackSources : public PackSources {
 public:
  struct Parts {
    HttpClient& http;
    HostFileSystem& files;
    HostSongLibrary& songs;
    MessageBus& messages;
    OnlineClient& online;
    EnginePreferences& prefs;
    HostLog& log;
    // Opens a page in the system's browser; true when it did.
    std::function<bool(const std::string& url)> open_page{};
  };
  static constexpr const char* kFeature = "pack_sources";
  static constexpr const char* kStateFile = "/Save/Quorlavine/pack_sources.json";
  static constexpr const char* kPacksFolder = "/Save/PackSources";
  static constexpr const char* kDownloads = "/Downloads/PackSources";
  static constexpr std::size_t kMostWaiting = 8;
  // The most one pack's archive may hold, packed and unpacked, and its most entries; the most
  // packs a list may name.
  static constexpr std::int64_t kMostArchiveBytes = std::int64_t{1} << 30;
  static constexpr std::size_t kMostUnpackedBytes = std::size_t{2} << 30;
  static constexpr std::size_t kMostEntries = 20000;
  static constexpr std::size_t kMostPacks = 100000;
  static constexpr double kRetrySeconds = 5;
  static constexpr int kRetries = 2;

  explicit HostPackSources(Parts parts);
  ~HostPackSources() override;

  bool Available() const override;
  ArchiveList List() const override;
  void Refresh() override;
  std::vector<ArchivePack> Newest(std::size_t n) const override;
  std::vector<ArchivePack> Search(const std::string& query, std::size_t n) const override;
  std::optional<ArchivePack> Pack(const std::string& id) const override;
  std::vector<ArchiveJob> Jobs() const override;
  ArchiveInstall Install(const std::string& id) override;
  void Stop(const std::string& id) override;
  void OpenPage(const std::string& id) override;

  // Mounts the packs installed in earlier runs under /Songs; the host calls it before the songs
  // are read, so that they are read with the rest.
  void start();
  // Fetches the list once it was first read, counts down a failed job's wait, follows an
  // unpacking and takes in an unpacked archive; the frame loop's network step calls it.
  void advance(double dt);
  // Waits up to that many seconds of the real clock for an archive being unpacked off the frame
  // loop, so that the next frame takes it in. False when it is still being unpacked.
  bool settle(double seconds) const;
  // The archive's address, without a trailing "/".
  std::string Server() const;
  // The caps on what one archive may unpack into (tests lower them).
  void set_caps(std::size_t most_unpacked, std::size_t most_entries) {
    most_unpacked_ = most_unpacked;
    most_entries_ = most_entries;
  }

  // One pack of the list with what its download is checked against.
  struct Listed {
    ArchivePack pack;  // without Here, Folder and Job
    std::string sha256;
  };
  // The list's answer read into packs: anything malformed is left out (ids that are not plain,
  // digests that are not 64 lower-case hex digits, sizes out of range, banners that are not
  // http(s) addresses), and so is a second pack of the same id.
  static std::vector<Listed> ReadList(const std::string& body, std::string* why);
  // The folder a pack of that name gets under /Songs: its plain letters, digits, blanks and
  // "-_.()[]&,'!+" (anything else becomes "_"), at most 64 bytes, never starting with "." or a
  // blank; "Pack" for a name with nothing left.
  static std::string FolderName(const std::string& name);

 private:
  struct Job {
    ArchiveJob job;
    std::string sha256;
    int tries = 0;
    std::string folder;  // under /Songs, once downloaded
  };
  struct Unpacked {
    std::optional<std::string> refusal;
    std::string entry;
    std::string root;                                        // inside the folder: the pack's
    std::vector<std::pair<std::string, std::string>> songs;  // song folder, song.ini's text
  };
  // What is installed here.
  struct Kept {
    std::string id, name, folder, root;
    int songs = 0;
  };
  void ensure_state() const;
  void read_state() const;
  void write_state() const;
  void fetch_list();
  bool active(const Job& job) const;
  Job* job_of(const std::string& id);
  const Job* job_of(const std::string& id) const;
  ArchivePack record(const Listed& listed) const;
  bool here(const std::string& id) const;
  void start_next();
  void download();
  void downloaded(const std::string& temporary);
  void unpacked(Unpacked result);
  void failed(const std::string& why, bool retry);
  void finish();
  std::string unique_folder(const std::string& name) const;
  void changed();

  Parts p_;
  std::vector<Listed> list_;
  std::vector<std::size_t> newest_;  // indexes into list_, the newest first
  std::map<std::string, std::size_t> by_id_;
  std::string list_state_ = "idle";
  mutable bool list_wanted_ = false;
  std::shared_ptr<HttpTransfer> list_transfer_;

  mutable std::map<std::string, Kept> kept_;
  mutable bool state_read_ = false;
  std::vector<Job> jobs_;
  std::optional<std::size_t> current_;  // the job downloading, unpacking or waiting to try again
  bool stopping_ = false;               // the current job was stopped while it was unpacked
  std::shared_ptr<HttpTransfer> transfer_;
  std::string temporary_;
  std::future<Unpacked> unpacking_;
  std::shared_ptr<std::atomic<std::int64_t>> unpacked_bytes_, unpacked_total_;
  int percent_ = -1;  // the current job's last percent announced
  std::uint64_t count_ = 0;
  std::size_t most_unpacked_ = kMostUnpackedBytes, most_entries_ = kMostEntries;
};

}  // namespace qlv::host
