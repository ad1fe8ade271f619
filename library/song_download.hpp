#pragma once
// The song download screen `ScreenQuorlavineSongDownload`: the library service routes the way
// into gameplay through it while the songs about to be played miss files. It polls the
// service's download record every 0.1 s and draws it (a heading, the song, a progress bar, the
// sizes, a status line and a help line), lets the player try a failed download again (Start, or
// a tap) or go back to choose another song (Back or Select, which cancels the download), and
// goes on to the gameplay screen that was coming 0.3 s after everything is here. The first
// departure wins; after it every press, poll and departure does nothing.
//
// The fallback layer carries a plain form of the same loop (library/fallback/song_download.hpp)
// that every other theme gets.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.hpp"
#include "platform/library.hpp"
#include "platform/subscription.hpp"
#include "scene/actor.hpp"
#include "scene/timers.hpp"

namespace qlv::scene {
class Frame;
class Quad;
class Text;
}  // namespace qlv::scene

namespace qlv::library {

struct LibraryContext;

inline constexpr const char* kSongDownloadScreen = "ScreenQuorlavineSongDownload";
inline constexpr double kSongDownloadPoll = 0.1;

// The share of the bar filled: Bytes / TotalBytes once the size is known, else Done / Total;
// between 0 and 1.
double DownloadFraction(const LibraryDownload& d);
// The theme's lines for a record: the heading, and the help line (after a problem was once
// shown, it offers the retry for the rest of the screen's life).
std::string DownloadHeading(const LibraryDownload& d);
std::string DownloadHelp(bool problem_seen);
// The plain screen's sizes: "%.1f MB" from 1,048,576 bytes up, else "%d KB" rounded up.
std::string PlainSize(std::int64_t bytes);

// The loop both song download screens run: a poll of the service's record every 0.1 s, drawn
// by the screen; once everything is here the polls stop and, after the screen's pause, it goes
// on to the gameplay screen that was coming; Start retries while a problem stands; Back or
// Select goes back (the screen's own way). The first departure sets the leaving flag: after it
// every press, poll and departure does nothing.
class SongDownloadLoop : public std::enable_shared_from_this<SongDownloadLoop> {
 public:
  virtual ~SongDownloadLoop();
  bool leaving() const { return leaving_; }

 protected:
  // `pause_after_finished`: seconds from "everything is here" to the way on;
  // `input_back_on_leaving`: the input goes back as the screen departs (else on the screen's own
  // command).
  SongDownloadLoop(const LibraryContext& cx, double pause_after_finished,
                   bool input_back_on_leaving);
  // The input handler added, both players' buttons redirected to it, and the first poll.
  void BeginLoop(scene::Actor& root);
  // The input given back.
  void GiveInputBack() { input_.clear(); }
  // Leaving: the timers end and the input goes back.
  void EndLoop();
  void Retry();
  void Leave(const std::string& to);
  virtual void Draw(const LibraryDownload& d) = 0;
  virtual void Back() = 0;

  const LibraryContext& cx_;
  LibraryDownload last_;
  bool leaving_ = false;

 private:
  void Poll();
  bool Input(const InputEvent& event);

  double pause_;
  bool input_back_on_leaving_;
  bool finished_ = false;
  scene::ActorRef timer_root_;
  scene::Timer poll_, on_;
  std::vector<Subscription> input_;
};

class SongDownloadScreen : public SongDownloadLoop {
 public:
  explicit SongDownloadScreen(const LibraryContext& cx);
  ~SongDownloadScreen() override;
  std::unique_ptr<scene::Frame> Build();
  void Enter() {}
  void Exit() { EndLoop(); }

  // What the screen shows, for the tests.
  struct Shown {
    std::string heading, song, size, status, help;
    double bar = 0;  // the filled width's share
  };
  Shown shown() const;

 private:
  void Draw(const LibraryDownload& d) override;
  void Back() override;

  double bar_w_ = 0;
  bool problem_seen_ = false;
  scene::Frame* heading_ = nullptr;
  scene::Text *song_ = nullptr, *size_ = nullptr, *status_ = nullptr, *help_ = nullptr;
  scene::Quad* fill_ = nullptr;
};

// The screen's layer and behaviour, the theme's over the plain one (a load step).
void InstallSongDownloadScreen(const LibraryContext& cx);

}  // namespace qlv::library
