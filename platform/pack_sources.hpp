#pragma once
// The product's native pack-archive client (`PackSources`, optional): the song packs of an
// outside pack archive, the newest or those a search by name finds, installed on this device on
// request. It reads the archive's list, runs one download at a time (at most eight waiting),
// unpacks each pack into the songs folder and puts its songs on the wheel.
//
// Its message, broadcast with no parameters: QuorlavinePackSourcesChanged (its list or its jobs
// changed). Pages that show it read it again on it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qlv {

inline constexpr const char* kQuorlavinePackSourcesChanged = "QuorlavinePackSourcesChanged";

// The archive's address: the engine preference the client reaches it at, and that pages name it
// by (without its scheme).
inline constexpr const char* kPackArchivePreference = "PackArchiveServer";
inline constexpr const char* kDefaultPackArchive = "https://packs.quorlavine.example";

// The archive's list as the client holds it.
struct ArchiveList {
  // "failed" (the archive did not answer), "ready", or another word while it is being fetched
  // (or not asked for yet).
  std::string State;
  std::int64_t Count = 0;  // how many packs the archive lists
};

// One install job.
struct ArchiveJob {
  std::string Id, Name;  // the pack's
  // "waiting", "downloading", "unpacking", "installed", "failed" or "stopped".
  std::string State;
  // Bytes done and in all, of the download and then of the unpacking.
  std::int64_t Done = 0, Total = 0;
  double WaitSeconds = 0;  // until a waiting job tries again; 0 when it is simply next in line
  std::string Message;     // why it waits or why it failed, or ""
  int Songs = 0;           // the songs added, once installed
};

// One pack of the archive.
struct ArchivePack {
  std::string Id;
  std::string Name;
  int Songs = 0;
  std::int64_t Bytes = 0;
  std::optional<std::string> Banner;  // its banner's address
  // How its charts are timed: "null" (synced to the music), "9ms" (the +9 ms offset), "n/a"
  // (not given), or another word.
  std::string Sync;
  std::optional<std::string> Date;  // when it was added to the archive
  std::vector<std::string> Games;   // the games it has charts for, as the archive names them
  bool Here = false;                // on this device already
  std::optional<std::string> Folder;
  std::optional<ArchiveJob> Job;
};

// Install's answer: ok, or why not: "Off", "Unknown", "Here", "Busy", "Full", or a sentence.
struct ArchiveInstall {
  bool ok = false;
  std::string why;
};

class PackSources {
 public:
  virtual ~PackSources() = default;

  // Whether the archive may be offered on this device.
  virtual bool Available() const = 0;
  virtual ArchiveList List() const = 0;
  // Fetches the archive's list again; List() reports how it goes.
  virtual void Refresh() = 0;
  // At most n packs, the newest first.
  virtual std::vector<ArchivePack> Newest(std::size_t n) const = 0;
  // At most n packs whose names match the query.
  virtual std::vector<ArchivePack> Search(const std::string& query, std::size_t n) const = 0;
  // The pack as the client knows it now.
  virtual std::optional<ArchivePack> Pack(const std::string& id) const = 0;
  // The install jobs, in the client's order.
  virtual std::vector<ArchiveJob> Jobs() const = 0;
  // Queues the pack's job.
  virtual ArchiveInstall Install(const std::string& id) = 0;
  // Stops the pack's job; it then reports "stopped".
  virtual void Stop(const std::string& id) = 0;
  // Opens the pack's page on the archive's website in the system's browser.
  virtual void OpenPage(const std::string& id) = 0;
};

}  // namespace qlv
