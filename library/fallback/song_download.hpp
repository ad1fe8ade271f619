#pragma once
// The fallback layer's plain song download screen, which every theme without its own gets: the
// same loop as the theme's (library/song_download.hpp) over the screen darkened to 80%, with the
// song's line, a white bar on dark grey and one status line (sizes in its own MB and KB form, or
// the problem with its retry). It starts polling from a command queued as it is first made, so
// that a theme's configuration may give the overlay On and Off commands of its own; it gives the
// input back as it departs, goes on 0.2 s after everything is here, and goes back, without a
// sound, to `Back` or "ScreenSelectMusic".

#include <memory>
#include <string>

#include "library/song_download.hpp"
#include "platform/library.hpp"

namespace qlv::library {

// The plain screen's status line for a record.
std::string PlainDownloadStatus(const LibraryDownload& d);

class PlainSongDownloadScreen : public SongDownloadLoop {
 public:
  explicit PlainSongDownloadScreen(const LibraryContext& cx);
  ~PlainSongDownloadScreen() override;
  std::unique_ptr<scene::Frame> Build();
  void Enter() {}
  void Exit() { EndLoop(); }

  struct Shown {
    std::string title, status;
    double bar = 0;
  };
  Shown shown() const;

 private:
  void Draw(const LibraryDownload& d) override;
  void Back() override;

  double bar_w_ = 0;
  bool begun_ = false;
  scene::Text *title_ = nullptr, *status_ = nullptr;
  scene::Quad* fill_ = nullptr;
};

void InstallPlainSongDownloadScreen(const LibraryContext& cx);

}  // namespace qlv::library
