/*
 * Shows a running song download as a title, a bar and a status line, on top of SongDownloadLoop.
 * Build makes the tree and keeps plain pointers to the parts that Draw later updates, so it must
 * run before Draw or shown. The tree's Init command queues Begin, which starts the loop. Back
 * cancels the download and leaves.
 */
#include "library/fallback/song_download.hpp"

#include <algorithm>
#include <utility>

#include "library/context.hpp"
#include "library/song_download.hpp"
#include "look/screen_form.hpp"
#include "platform/display.hpp"
#include "platform/input.hpp"
#include "platform/screens.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::library {

namespace {

constexpr double kOnAfterFinished = 0.2;
constexpr Color kProblemColor{1, 0.45, 0.45, 1};

}  // namespace

std::string PlainDownloadStatus(const LibraryDownload& d) {
  // A problem takes the place of the sizes, since the line then has to offer the retry.
  if (!d.Problem.empty())
    return "Couldn't download it: " + d.Problem + "   Start: try again   Back: return";
  return FormatPrintf("%s of %s   Back: return",
                      {Value(PlainSize(d.Bytes)), Value(PlainSize(d.TotalBytes))});
}

PlainSongDownloadScreen::PlainSongDownloadScreen(const LibraryContext& cx)
    : SongDownloadLoop(cx, kOnAfterFinished, true) {}
PlainSongDownloadScreen::~PlainSongDownloadScreen() = default;

std::unique_ptr<scene::Frame> PlainSongDownloadScreen::Build() {
  const double w = cx_.display.width(), h = cx_.display.height();
  bar_w_ = 0.6 * w;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PlainSongDownload"));
  root->add(
      scene::Quad::make().name("Dim").xy(w / 2, h / 2).size(w, h).diffuse(Color{0, 0, 0, 0.8}));
  title_ = &root->add(scene::Text::make("Common Normal")
                          .name("Title")
                          .xy(w / 2, h / 2 - 40)
                          .maxwidth(w - 40)
                          .settext("Downloading the song"));
  scene::Frame& bar = root->add(scene::Frame::make().name("Bar").xy(w / 2, h / 2));
  bar.add(scene::Quad::make().name("Track").size(bar_w_, 10).diffuse(Color{0.25, 0.25, 0.25, 1}));
  // Anchored at its left edge, so it grows to the right: with w = 1000 the track is 600 wide, and
  // a quarter done fills from -150 - 150 = -300 to -150.
  fill_ = &bar.add(scene::Quad::make()
                       .name("Fill")
                       .x(-bar_w_ / 2)
                       .halign(0)
                       .size(0, 10)
                       .diffuse(Color{1, 1, 1, 1}));
  // The limit is divided by the zoom, so the drawn line still leaves 40 units of the width free.
  status_ = &root->add(scene::Text::make("Common Normal")
                           .name("Status")
                           .xy(w / 2, h / 2 + 36)
                           .zoom(0.8)
                           .maxwidth((w - 40) / 0.8));
  // Queued from its first making, so that the configuration's own On and Off stay its own.
  std::weak_ptr<PlainSongDownloadScreen> weak =
      std::static_pointer_cast<PlainSongDownloadScreen>(shared_from_this());
  // The weak pointer keeps the tree from holding the screen alive, and `begun_` lets a repeated
  // Begin pass without starting a second loop. Taking it from shared_from_this means that a
  // shared_ptr must already own the screen when Build runs.
  root->on("Begin", [weak](scene::Actor& self) {
    const std::shared_ptr<PlainSongDownloadScreen> screen = weak.lock();
    if (!screen || screen->begun_) return;
    screen->begun_ = true;
    screen->BeginLoop(self);
  });
  root->on("Init", [](scene::Actor& self) { self.queuecommand("Begin"); });
  return root;
}

void PlainSongDownloadScreen::Draw(const LibraryDownload& d) {
  title_->settext(d.Song.empty() ? std::string("Downloading the song") : "Downloading " + d.Song);
  fill_->setwidth(bar_w_ * DownloadFraction(d));
  status_->settext(PlainDownloadStatus(d));
  status_->diffuse(d.Problem.empty() ? Color{1, 1, 1, 1} : kProblemColor);
}

// The `leaving_` check ignores a second press while the screen departs. The record is read after
// the cancel, and with no library service an empty one stands in, which leads to
// "ScreenSelectMusic".
void PlainSongDownloadScreen::Back() {
  if (leaving_) return;
  if (cx_.library) cx_.library->CancelDownload();
  const LibraryDownload d = cx_.library ? cx_.library->GetDownload() : LibraryDownload{};
  Leave(d.Back.empty() ? std::string("ScreenSelectMusic") : d.Back);
}

// Gives the bar as a share of its full width, from the fill's final state; a width of 0 would
// otherwise divide by zero.
PlainSongDownloadScreen::Shown PlainSongDownloadScreen::shown() const {
  return {title_->text(), status_->text(), bar_w_ > 0 ? fill_->final_state().width / bar_w_ : 0};
}

void InstallPlainSongDownloadScreen(const LibraryContext& cx) {
  Look::InstallScreenForm<PlainSongDownloadScreen>(cx, cx.screens, kSongDownloadScreen);
}

}  // namespace qlv::library
