#pragma once
// The product's native library service (`LIBRARY`, optional): the packs of the online libraries
// of the players signed in here, on this device or not, and their downloads. Every song of those
// libraries is on the music wheel whether or not its files are here; the packs chosen for this
// device download in the background across screens, and any other song downloads as it is
// played, on the song download screen every gameplay screen can wait on.
//
// Its messages, broadcast with no parameters: QuorlavineDownloads (its downloads' progress or
// state changed) and QuorlavinePlayerLibraryChanged (the library of a player signed in here
// changed).

#include <cstdint>
#include <optional>
#include <string>

namespace qlv {

inline constexpr const char* kQuorlavineDownloads = "QuorlavineDownloads";
inline constexpr const char* kQuorlavinePlayerLibraryChanged = "QuorlavinePlayerLibraryChanged";

// How the background downloads stand.
struct LibraryState {
  bool Running = false;  // background downloads run
  std::string Problem;   // why they stopped, a sentence; empty when nothing is wrong
  std::string Summary;   // what is on the device, a sentence; empty when there is nothing to say
};

// The download of the songs about to be played, as the song download screen polls it.
struct LibraryDownload {
  int Songs = 0;                // songs it brings (0: the service does not say)
  std::string Song;             // the title line to show, "" for none
  std::int64_t Bytes = 0;       // received so far
  std::int64_t TotalBytes = 0;  // in all, 0 until known
  int Done = 0;                 // items finished
  int Total = 0;                // items in all
  bool Finished = false;        // everything the songs miss is on the device
  std::string Problem;          // "" while all is well, else why it stopped
  std::string Back;             // the screen to return to, "" for the screen's default
  std::string Next;             // the gameplay screen that was coming, "" for ScreenGameplay
};

class LibraryService {
 public:
  virtual ~LibraryService() = default;
  // "here" (complete), "coming" (its files still downloading), "listed" (its songs on the
  // wheel, their files coming when played), or nothing: not on the device at all.
  virtual std::optional<std::string> OnDevice(std::int64_t id) const = 0;
  // "on_play" (a song's music comes as it is played) or "all" (music comes right away).
  virtual std::string GetDownloads() const = 0;
  virtual void SetDownloads(const std::string& mode) = 0;
  // On: the pack stays on this device, its pictures at once, its music by the mode and its whole
  // flag; off: its music and pictures go and its songs stay listed.
  virtual void SetInstalled(std::int64_t id, bool on) = 0;
  // A whole pack's music comes right away even while the mode is "on_play".
  virtual bool IsWhole(std::int64_t id) const = 0;
  virtual void SetWhole(std::int64_t id, bool whole) = 0;
  // Starts (or goes on with) the background downloads; Stop halts them until the next Sync.
  virtual void Sync() = 0;
  virtual void Stop() = 0;
  virtual LibraryState GetState() const = 0;
  // One sentence of what downloads in the background now, "" when nothing does.
  virtual std::string GetStatusText() const = 0;
  // The songs about to be played: the record at every call, also after CancelDownload.
  virtual LibraryDownload GetDownload() const = 0;
  virtual void CancelDownload() = 0;
  // Called only while the record has a problem: the failed download starts again.
  virtual void RetryDownload() = 0;
};

}  // namespace qlv
