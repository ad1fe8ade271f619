/*
 * Runs the wait between choosing a song and playing it while its files arrive. SongDownloadLoop
 * holds the logic: a timer copies the service's record into last_, hands it to the screen's Draw,
 * and after the finish starts a second timer that leaves. SongDownloadScreen supplies the picture,
 * the way back and the actor commands that start the loop. Every departure goes through Leave,
 * where the leaving_ flag lets only the first one through. Build must run before anything is
 * drawn, since it creates the actors that Draw writes to.
 */
#include "library/song_download.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/later_subsystems.hpp"
#include "core/notefield.hpp"
#include "core/screen_flow.hpp"
#include "library/context.hpp"
#include "library/fallback/song_download.hpp"
#include "library/model.hpp"
#include "look/common_sound.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/screen_form.hpp"
#include "platform/display.hpp"
#include "platform/screens.hpp"
#include "platform/sound_objects.hpp"
#include "platform/touch_controls.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/runtime.hpp"
#include "scene/text.hpp"

namespace qlv::library {

namespace {

constexpr const char* kReady = "Ready";
constexpr Color kReadyColor{0x7e / 255.0, 0xe7 / 255.0, 0x87 / 255.0, 1};
constexpr Color kWarnColor{1, 0x6b / 255.0, 0x6b / 255.0, 1};
constexpr double kOnAfterFinished = 0.3;
constexpr double kBarHeight = 14, kMargin = 60;

}  // namespace

// With 3,000,000 of 12,000,000 bytes the result is 0.25. While the total is unknown, files are
// counted: 2 of 5 gives 0.4, and a Total of 0 divides by 1 instead. More bytes than announced are
// held at 1.
double DownloadFraction(const LibraryDownload& d) {
  const double f = d.TotalBytes > 0
                       ? static_cast<double>(d.Bytes) / static_cast<double>(d.TotalBytes)
                       : static_cast<double>(d.Done) / std::max(d.Total, 1);
  return std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0;
}

std::string DownloadHeading(const LibraryDownload& d) {
  return d.Songs > 1 ? FormatPrintf("Downloading %d songs", {Value(d.Songs)})
                     : std::string("Downloading the song");
}

std::string DownloadHelp(bool problem_seen) {
  return problem_seen ? "Start: try again   ·   Back: choose another song"
                      : "It stays on this device after this.   ·   Back: choose another song";
}

// Adding 1023 before the division rounds up, so 1 byte shows as "1 KB" and 1,048,575 bytes as
// "1024 KB". 1,572,864 bytes show as "1.5 MB", and a negative size as "0 KB".
std::string PlainSize(std::int64_t bytes) {
  char text[48];
  if (bytes >= 1048576)
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1048576);
  else
    std::snprintf(text, sizeof text, "%lld KB",
                  static_cast<long long>((std::max<std::int64_t>(bytes, 0) + 1023) / 1024));
  return text;
}

SongDownloadLoop::SongDownloadLoop(const LibraryContext& cx, double pause_after_finished,
                                   bool input_back_on_leaving)
    : cx_(cx), pause_(pause_after_finished), input_back_on_leaving_(input_back_on_leaving) {}
SongDownloadLoop::~SongDownloadLoop() = default;

void SongDownloadLoop::BeginLoop(scene::Actor& root) {
  if (leaving_) return;
  timer_root_ = root.ref();
  // The callback and the timers hold the loop weakly. A strong reference would form a cycle, as
  // the loop itself owns the subscriptions and timers.
  std::weak_ptr<SongDownloadLoop> weak = weak_from_this();
  input_.push_back(cx_.screens.add_input_callback([weak](const InputEvent& e) {
    const std::shared_ptr<SongDownloadLoop> live = weak.lock();
    return live && live->Input(e);
  }));
  for (PlayerNumber pn : kPlayers) input_.push_back(cx_.screens.redirect_input(pn));
  poll_ = root.timers().every(kSongDownloadPoll, [weak] {
    if (auto s = weak.lock()) s->Poll();
  });
  // Draws at once instead of after the first 0.1 s. It comes after poll_ is set because a record
  // that is already finished makes Poll cancel that timer.
  Poll();
}

// The ending for a screen that is being taken down: unlike Leave it goes nowhere, and it gives the
// input back whatever input_back_on_leaving_ says. Setting the flag also stops a later Leave.
void SongDownloadLoop::EndLoop() {
  leaving_ = true;
  poll_.cancel();
  on_.cancel();
  input_.clear();
}

void SongDownloadLoop::Poll() {
  if (leaving_ || finished_) return;
  last_ = cx_.library ? cx_.library->GetDownload() : LibraryDownload{};
  Draw(last_);
  if (!last_.Finished) return;
  // Kept apart from leaving_: polling is over, but Back still works during the pause, and its
  // Leave cancels the waiting departure.
  finished_ = true;
  poll_.cancel();
  std::weak_ptr<SongDownloadLoop> weak = weak_from_this();
  if (scene::Actor* root = timer_root_.get())
    on_ = root->timers().after(pause_, [weak] {
      const std::shared_ptr<SongDownloadLoop> s = weak.lock();
      // last_ no longer changes once finished_ is set, so this is the Next of the record that
      // reported the finish.
      if (s) s->Leave(s->last_.Next.empty() ? std::string("ScreenGameplay") : s->last_.Next);
    });
}

bool SongDownloadLoop::Input(const InputEvent& event) {
  const auto* button = std::get_if<ButtonEvent>(&event);
  // Only the first press counts, so holding Start does not repeat the retry.
  if (!button || button->type != PressType::FirstPress || leaving_) return false;
  if (button->GameButton == "Back" || button->GameButton == "Select")
    Back();
  else if (button->GameButton == "Start")
    Retry();
  // False is returned for handled presses as well.
  return false;
}

void SongDownloadLoop::Retry() {
  // Judged by the last record polled: Start does nothing while a download runs without a problem.
  if (leaving_ || last_.Problem.empty() || !cx_.library) return;
  cx_.library->RetryDownload();
}

void SongDownloadLoop::Leave(const std::string& to) {
  if (leaving_) return;
  // Set before go_to, so a call that comes back here during the change of screen returns at once.
  leaving_ = true;
  poll_.cancel();
  on_.cancel();
  // When this is off, both players' buttons stay redirected until GiveInputBack or EndLoop, so
  // presses during the way out still come here and are ignored.
  if (input_back_on_leaving_) input_.clear();
  cx_.screens.go_to(to);
}

SongDownloadScreen::SongDownloadScreen(const LibraryContext& cx)
    : SongDownloadLoop(cx, kOnAfterFinished, false) {}
SongDownloadScreen::~SongDownloadScreen() = default;

// The caller owns the returned frame, while this object keeps plain pointers to its children. Draw
// and shown are therefore valid only as long as that frame lives.
std::unique_ptr<scene::Frame> SongDownloadScreen::Build() {
  const double w = cx_.display.width(), h = cx_.display.height();
  const bool portrait = IsPortraitScreen(cx_.system);
  // 60 percent of the width up to 480: a width of 640 gives 384, and from 800 on the bar stays at
  // 480.
  bar_w_ = std::min(0.6 * w, 480.0);
  const double top = h / 2 - (portrait ? 90 : 70);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("SongDownload"));
  root->add(
      scene::Quad::make().name("Dim").xy(w / 2, h / 2).size(w, h).diffuse(Color{0, 0, 0, 0.75}));
  heading_ = &root->add(Look::GlowText({.font = Look::Fonts.Display32,
                                        .text = "Downloading the song",
                                        .color = Look::Colors.Cyan,
                                        .maxwidth = w - kMargin,
                                        .Name = "Heading"}));
  heading_->xy(w / 2, top);
  song_ = &root->add(scene::Text::make(Look::Fonts.Body16)
                         .name("Song")
                         .xy(w / 2, top + 44)
                         .diffuse(Look::Colors.Text)
                         .maxwidth(w - kMargin));
  scene::Frame& bar = root->add(scene::Frame::make().name("Bar").xy(w / 2, top + 84));
  bar.add(scene::Quad::make().name("Track").size(bar_w_, kBarHeight).diffuse(Look::Colors.Panel));
  // Anchored by its left edge at the track's left end, so that a change of width grows it to the
  // right only. On a bar of 384 it starts at -192, and at half its width reaches the middle.
  fill_ = &bar.add(scene::Quad::make()
                       .name("Fill")
                       .x(-bar_w_ / 2)
                       .halign(0)
                       .size(0, kBarHeight)
                       .diffuse(Look::Colors.Cyan));
  size_ = &root->add(scene::Text::make(Look::Fonts.Body16)
                         .name("Size")
                         .xy(w / 2, top + 116)
                         .diffuse(Look::Colors.Dim)
                         .maxwidth(w - kMargin));
  status_ = &root->add(scene::Text::make(Look::Fonts.Body16)
                           .name("Status")
                           .xy(w / 2, top + 150)
                           .valign(0)
                           .wrapwidthpixels(w - kMargin));
  help_ = &root->add(scene::Text::make(Look::Fonts.Wide16)
                         .name("Help")
                         .xy(w / 2, h - (portrait ? 60 : 36))
                         .diffuse(Look::Colors.Dim)
                         .maxwidth(w - kMargin)
                         .settext(DownloadHelp(false)));

  // shared_from_this throws unless a shared_ptr already owns the screen, so Build cannot be called
  // from the constructor or on a screen held by value.
  std::weak_ptr<SongDownloadScreen> weak =
      std::static_pointer_cast<SongDownloadScreen>(shared_from_this());
  root->on("On", [weak](scene::Actor& self) {
    if (auto screen = weak.lock()) screen->BeginLoop(self);
  });
  // The constructor asks the loop not to return the input on leaving, so this command does it.
  root->on("Off", [weak](scene::Actor&) {
    if (auto screen = weak.lock()) screen->GiveInputBack();
  });
  // A tap is Start.
  root->on("TouchTap", [weak](scene::Actor&) {
    const std::shared_ptr<SongDownloadScreen> screen = weak.lock();
    if (!screen || screen->leaving_) return;
    // The gesture is claimed even when there is nothing to retry, but not once the screen is
    // leaving.
    if (TouchControls* touch = screen->cx_.touch) touch->SetGestureHandled();
    screen->Retry();
  });
  return root;
}

void SongDownloadScreen::Draw(const LibraryDownload& d) {
  LibraryDownload shown = d;
  if (shown.Songs == 0) shown.Songs = 1;
  heading_->playcommand("SetText", Look::SetTextParams(DownloadHeading(shown)));
  song_->settext(d.Song);
  fill_->setwidth(bar_w_ * DownloadFraction(d));
  size_->settext(FormatPrintf("%s of %s", {Value(FormatBytes(static_cast<double>(d.Bytes))),
                                           Value(FormatBytes(static_cast<double>(d.TotalBytes)))}));
  // A finished record wins over a problem text still in it. With neither, the status is emptied,
  // which clears an old error once a retry is under way; the colour need not be reset, as both
  // other branches set it with their text.
  if (d.Finished) {
    status_->settext(kReady);
    status_->diffuse(kReadyColor);
  } else if (!d.Problem.empty()) {
    status_->settext(FormatPrintf("Couldn't download it: %s", {Value(d.Problem)}));
    status_->diffuse(kWarnColor);
    problem_seen_ = true;
  } else {
    status_->settext("");
  }
  help_->settext(DownloadHelp(problem_seen_));
}

void SongDownloadScreen::Back() {
  // Checked here as well as in Leave, so that a second press neither cancels nor plays the sound
  // again.
  if (leaving_) return;
  if (cx_.library) cx_.library->CancelDownload();
  PlayCommonSound("cancel");
  // Read afresh after the cancel instead of using last_, which may be a poll old. In the tutorial
  // its Back is not used.
  const LibraryDownload d = cx_.library ? cx_.library->GetDownload() : LibraryDownload{};
  if (cx_.functions.call(fn::Tutorial::On))
    Leave("ScreenSelectPlayMode2");
  else
    Leave(d.Back.empty() ? SelectMusicOrCourse(cx_.system) : d.Back);
}

// Reads the actors themselves, so it reports what was drawn. The bar's width is taken from the
// final state, which is where a running animation would end.
SongDownloadScreen::Shown SongDownloadScreen::shown() const {
  Shown s;
  if (const auto* text = heading_->child_as<scene::Text>("Text")) s.heading = text->text();
  s.song = song_->text();
  s.size = size_->text();
  s.status = status_->text();
  s.help = help_->text();
  s.bar = bar_w_ > 0 ? fill_->final_state().width / bar_w_ : 0;
  return s;
}

void InstallSongDownloadScreen(const LibraryContext& cx) {
  // The plain screen first: the theme's, registered after it, stands over it.
  InstallPlainSongDownloadScreen(cx);
  Look::InstallScreenForm<SongDownloadScreen>(cx, cx.screens, kSongDownloadScreen);
}

}  // namespace qlv::library
