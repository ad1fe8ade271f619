#pragma once
// The host's sync measurement. A song's reading is scripted beside it in "sync.txt"
// (docs/song-format.md: the attack's bias around the beats in ms, the confidence, the beats
// measured); a song without one, or whose reading has no beats or no defined bias, cannot be
// read. Songs asked for are measured a few a frame, never while a song is played, so a pack's
// reading fills in over time. A pack is played as its "Pack.ini" says (`SyncOffset` ITG or
// NULL), else as the machine's default, ITG; writing a pack's agreed sync rewrites that key
// atomically and keeps every other line, and a Pack.ini that cannot be read is never written.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/songs/song_library.hpp"
#include "platform/sync_check.hpp"

namespace qlv {
class FileSystem;
class MessageBus;
class SongLibrary;
}  // namespace qlv

namespace qlv::host {

class HostSyncCheck : public SyncCheck {
 public:
  // Songs measured each frame.
  static constexpr int kPerFrame = 3;

  HostSyncCheck(const HostSongLibrary& songs, FileSystem& files, MessageBus& messages)
      : songs_(songs), files_(files), messages_(messages) {}

  void Start(const Song& song, const Steps* steps) override;
  std::optional<ChartSyncReading> Get(const Song& song, const Steps* steps) const override;
  void StartPack(const std::string& pack) override;
  std::optional<PackSyncReading> GetPack(const std::string& pack) const override;
  SyncApplyResult ApplyPack(const std::string& pack) override;

  // The folder the songs are read from: the song library's own unless one is set here.
  void set_songs_folder(std::string folder) { folder_ = std::move(folder); }
  const std::string& songs_folder() const { return folder_.empty() ? songs_.folder() : folder_; }
  // A frame: a few waiting songs measured, unless a song is being played.
  void update(bool playing);

 private:
  struct Reading {
    enum class State { Waiting, Done, Failed } state = State::Waiting;
    double bias = 0, confidence = 0;
    int beats = 0;
  };
  void ask(const Song& song);
  void measure(const std::string& dir);
  std::vector<const Song*> pack_songs(const std::string& pack) const;
  std::string pack_ini(const std::string& pack) const;
  // What the pack's Pack.ini says: "ITG", "NULL", or nothing; `readable` false when the file is
  // there and cannot be read.
  std::optional<std::string> pack_sync(const std::string& pack, bool& present,
                                       bool& readable) const;

  const HostSongLibrary& songs_;
  FileSystem& files_;
  MessageBus& messages_;
  std::string folder_;                       // empty: the song library's own folder
  std::map<std::string, Reading> readings_;  // by song folder
  std::vector<std::string> waiting_;
};

// The text of a Pack.ini with its SyncOffset set to the value, every other line kept.
std::string WithSyncOffset(const std::string& text, const std::string& value);

}  // namespace qlv::host
