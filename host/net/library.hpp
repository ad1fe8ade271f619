#pragma once
// The native library service: the packs of the online libraries of the players signed in here.
// Each pack's songs are listed on the wheel as soon as the service names them (their song files
// fetched, the rest of their files named in a marker beside them, "Quorlavine.remote"); a pack
// put on this device downloads the rest in the background, one file at a time, across screens.
// Every file is fetched beside the file it becomes, its SHA-256 checked before it takes its
// place; a pack's songs stand in a folder of their own under the save folder, mounted as the
// pack's group under /Songs. What is on the device (the packs put here, their whole flags and
// the music download mode) is kept in /Save/Quorlavine/library.json, written atomically; a file
// that does not read is set aside and never written over.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/library.hpp"
#include "platform/library_changes.hpp"
#include "platform/subscription.hpp"
#include "platform/types.hpp"

namespace qlv {
class HttpTransfer;
class MessageBus;
class OnlineClient;
}  // namespace qlv

namespace qlv::host {

class CurlHttpClient;
class HostFileSystem;
class HostGameState;
class HostLog;
class HostScreenManager;
class HostSongLibrary;

class HostLibrary : public LibraryService, public LibraryChanges {
 public:
  struct Parts {
    CurlHttpClient& http;  // its downloads are taken up where they stopped
    HostFileSystem& files;
    HostSongLibrary& songs;
    MessageBus& messages;
    OnlineClient& online;
    HostLog& log;
    // The song about to be played, and the screens whose way into gameplay waits on the song
    // download screen while that song misses files.
    HostGameState& game;
    HostScreenManager& screens;
  };
  static constexpr const char* kSongDownloadScreen = "ScreenQuorlavineSongDownload";
  static constexpr const char* kStateFile = "/Save/Quorlavine/library.json";
  static constexpr const char* kMarker = "Quorlavine.remote";
  // The most files one pack may name, and the most bytes one file may have.
  static constexpr std::size_t kMostFiles = 20000;
  static constexpr std::int64_t kMostFileBytes = std::int64_t{2} << 30;

  explicit HostLibrary(Parts parts);
  ~HostLibrary() override;

  std::optional<std::string> OnDevice(std::int64_t id) const override;
  std::string GetDownloads() const override { return mode_; }
  void SetDownloads(const std::string& mode) override;
  void SetInstalled(std::int64_t id, bool on) override;
  bool IsWhole(std::int64_t id) const override;
  void SetWhole(std::int64_t id, bool whole) override;
  // Reads the signed-in players' libraries again, lists what is new and brings what is missing.
  void Sync() override;
  void Stop() override;
  LibraryState GetState() const override;
  std::string GetStatusText() const override;
  // The songs about to be played: a song of a pack here whose files are not all on the device
  // downloads every file it misses, ahead of the background, as the game goes to a gameplay
  // screen by way of the song download screen; a cut file is taken up where it stopped.
  LibraryDownload GetDownload() const override;
  void CancelDownload() override;
  void RetryDownload() override;
  std::uint64_t Changes() const override { return changes_; }

  // The screen to go to in place of `to` as the top screen leaves for it: the song download
  // screen, with its download started, when `to` is a gameplay screen and the song about to be
  // played misses files; else nothing.
  std::optional<std::string> Route(const std::string& to);

  // One file of a song as the service names it.
  struct RemoteFile {
    std::string path;  // inside the song's folder, a plain relative path
    std::string url;
    std::string sha256;
    std::int64_t size = 0;
  };
  struct RemoteSong {
    std::string folder;  // the song's folder in its pack, a plain name
    std::string music;   // the path of its music file
    std::vector<RemoteFile> files;
  };
  struct Pack {
    std::int64_t id = 0;
    std::string title;
    std::string group;  // its group on the wheel: the title where it is a plain name
    std::vector<RemoteSong> songs;
  };
  // The service's answer read into packs: anything malformed is left out, never followed
  // (paths and folder names that are not plain, digests that are not 64 lower-case hex digits).
  static std::vector<Pack> ReadPacks(const std::string& body, std::string* why = nullptr);

 private:
  struct Job {
    std::int64_t pack = 0;
    std::size_t song = 0, file = 0;
    bool play = false;  // a file of the songs about to be played
    bool same(const Job& o) const { return pack == o.pack && song == o.song && file == o.file; }
  };
  // The download of the songs about to be played.
  struct PlayDownload {
    bool active = false;
    std::vector<std::pair<std::int64_t, std::size_t>> songs;  // pack and song
    std::string title;
    std::int64_t bytes_done = 0;  // of the files finished
    std::int64_t received = 0;    // of the file under way
    std::int64_t total_bytes = 0;
    int done = 0, total = 0;
    bool finished = false;
    std::string problem;
    std::string next;
  };
  void queue_play();
  bool play_left() const;
  void drop_play_jobs();
  void read_state();
  void ensure_state();
  void write_state();
  void read_library(PlayerNumber pn);
  void take(std::vector<Pack> packs);
  void list(const Pack& pack);
  void queue_missing();
  void next();
  void finished(const Job& job, bool ok, const std::string& why);
  std::string song_dir(const Pack& pack,
                       const RemoteSong& song) const;  // "/Songs/<group>/<folder>"
  bool on_disk(const Pack& pack, const RemoteSong& song, const RemoteFile& file) const;
  bool complete(const Pack& pack) const;
  bool wanted(const Pack& pack, const RemoteSong& song, const RemoteFile& file) const;
  void changed();

  Parts p_;
  std::string mode_ = "on_play";
  std::map<std::int64_t, bool> installed_, whole_;
  std::map<std::int64_t, Pack> packs_;
  std::deque<Job> queue_;
  std::shared_ptr<HttpTransfer> under_way_;
  std::vector<std::shared_ptr<HttpTransfer>> reads_;
  std::optional<Job> current_;
  bool running_ = false;
  bool state_read_ = false;
  bool state_unreadable_ = false;
  std::string problem_;
  PlayDownload play_;
  std::string status_;  // what GetStatusText answers, made again on every change
  std::uint64_t changes_ = 1;
  Subscription gate_;
};

}  // namespace qlv::host
