/*
 * Builds hidden banner frames and keeps their text in step with the session. A builder hands raw
 * pointers to the frame's actors to a shared state object, then binds that state's Pass to the
 * frame's On command and to session messages. Pass reads the session again, rewrites the texts,
 * shows or hides the frame and, while there is reason to, arms one timer for the next pass. The
 * two options forms share Pass and differ in Draw. States keep the context by reference, so it
 * must outlive the actors.
 */
#include "together/session_banners.hpp"

#include <algorithm>
#include <string>

#include "core/notefield.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "look/chrome.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "look/money_words.hpp"
#include "look/option_style.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/words.hpp"
#include "platform/display.hpp"
#include "platform/menu_timer.hpp"
#include "platform/multiplayer.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "scene/timers.hpp"
#include "together/banner_words.hpp"
#include "together/context.hpp"
#include "together/helpers.hpp"

namespace qlv::together {
namespace {

constexpr double kDownloadPoll = 0.25;
constexpr double kOptionsPass = 0.1;
// The theme's form: the header's right end and the time in its corner.
constexpr double kEdge = 10, kTimeRoom = 54, kTimeX = 32, kTimeY = 17;
constexpr double kStatusY = 11, kDevicesY = 25, kStatusZoom = 0.58, kDevicesZoom = 0.42;
constexpr double kMoneyZoom = 0.6, kUprightZoom = 0.75, kBandZoom = 0.72;
// Upright, the lines start where the screen's title ends; a status line is never squeezed
// below four fifths while a shorter title is left to try.
constexpr double kUprightLeft = 244, kLeastSqueeze = 0.8;

// Falls back to false, so without a registered session function the banners stay hidden.
bool InSession(const TogetherContext& cx) {
  return cx.functions.call_or(fn::Together::InMultiplayerSession, false);
}

SongSelectFacts SongSelectFactsOf(const TogetherContext& cx) {
  SongSelectFacts f;
  Multiplayer* mp = cx.multiplayer;
  // The service pointer is tested before anything else; with no service or no session the default
  // facts are returned and the pointer is never used.
  f.session = mp && InSession(cx);
  if (!f.session) return f;
  f.can_pick = mp->CanPickSong();
  f.stage = mp->GetStage();
  // The picker's wheel matters only while no song is chosen.
  if (!f.can_pick && f.stage.Phase != "selected" && f.stage.Phase != "started")
    f.wheel = mp->GetPickerWheel();
  return f;
}

// Owned through the frame's message handlers, while it points back at the frame with a raw
// pointer, so the two do not keep each other alive.
struct SongSelectState {
  explicit SongSelectState(const TogetherContext& c) : cx(c) {}
  const TogetherContext& cx;
  scene::Frame* root = nullptr;
  scene::Quad* backdrop = nullptr;
  scene::Text* text = nullptr;
  scene::Timer poll;

  void Pass() {
    // A message can start a pass while a poll is pending. Dropping that poll first keeps a single
    // chain of polls and ends it when the new facts no longer need one.
    poll.cancel();
    const SongSelectFacts f = SongSelectFactsOf(cx);
    const std::string words = SongSelectBannerText(cx.theme, f);
    if (words.empty()) {
      root->visible(false);
    } else {
      text->settext(words);
      // Measured after settext, so the backdrop fits the new words: text 200 wide on screen gives
      // a backdrop of 224.
      backdrop->size(text->zoomed_width() + 24, 24);
      root->visible(true);
    }
    if (SongSelectPolls(f)) poll = root->timers().after(kDownloadPoll, [this] { Pass(); });
  }
};

// What the options banner reads, the money match's names included.
OptionsFacts OptionsFactsOf(const TogetherContext& cx, bool money, bool upright) {
  OptionsFacts f;
  // Dereferenced without a test: call this only once OptionsOn has returned true, as both Draw
  // methods do.
  Multiplayer& mp = *cx.multiplayer;
  f.stage = mp.GetStage();
  f.lobby = mp.GetLobby();
  f.money = money;
  f.upright = upright;
  if (!money) return f;
  const moneymatch::MoneyMatchView* m = moneymatch::Current(cx.money);
  const std::optional<moneymatch::CurrentMatch>& c = moneymatch::LiveOf(cx.money).current;
  // In a money room with no current match, the match flag stays unset and both names stay empty;
  // the session facts are still filled in.
  if (!m || !c) return f;
  f.match = true;
  f.picker = moneymatch::PickerName(cx.money, *m);
  // The opponent is worked out from this device's own username in the current match, so it is the
  // other player as seen from here.
  f.other = moneymatch::NameOf(cx.money, moneymatch::OtherOf(*m, c->username));
  return f;
}

// Needs a service, and then leaves the choice to OptionsShown. The null test must stay first, as
// the arguments after it use the pointer.
bool OptionsOn(const TogetherContext& cx) {
  return cx.multiplayer &&
         OptionsShown(InSession(cx), cx.multiplayer->IsInStage(), cx.multiplayer->GetStage());
}

// The pieces both forms of the options banner share: the pass, its 0.1 s cycle and its
// messages.
struct OptionsState {
  explicit OptionsState(const TogetherContext& c) : cx(c) {}
  virtual ~OptionsState() = default;
  const TogetherContext& cx;
  scene::Frame* root = nullptr;
  scene::Timer cycle;

  // Runs on messages and on its own timer. When Draw returns false nothing is armed again, so a
  // hidden banner costs nothing until the next message wakes it.
  void Pass() {
    cycle.cancel();
    if (!Draw()) {
      root->visible(false);
      return;
    }
    root->visible(true);
    // While the room's stage holds the options its clock is theirs: the screen's own timer
    // neither shows nor sends the players on.
    if (MenuTimer* timer = cx.menu_timer; timer && timer->active()) {
      timer->pause();
      timer->set_hidden(true);
    }
    // The cycle keeps the seconds left moving between messages; the cancel at the top stops a
    // message from starting a second cycle beside it.
    cycle = root->timers().after(kOptionsPass, [this] { Pass(); });
  }
  // Draws the banner; false when it hides (and the cycle stops).
  virtual bool Draw() = 0;
};

struct PlainOptionsState final : OptionsState {
  using OptionsState::OptionsState;
  scene::Quad* backdrop = nullptr;
  scene::Text *status = nullptr, *devices = nullptr, *time = nullptr;

  bool Draw() override {
    if (!OptionsOn(cx)) return false;
    const OptionsFacts f = OptionsFactsOf(cx, false, false);
    status->settext(OptionsStatus(cx.theme, f, false));
    // A device is labelled by the registered function where there is one, else by its bare name.
    devices->settext(OptionsDevicesPlain(cx.theme, f, [this](const MultiplayerLobbyDevice& d) {
      return cx.functions.call_or(fn::Together::DeviceLabel, d.Name, d);
    }));
    const double W = cx.display.width();
    const double wide = std::max(status->zoomed_width(), devices->zoomed_width());
    // A negative OptionsSecondsLeft means no time limit. With a limit the backdrop is 70 wider
    // than the longer line instead of 24, to hold the time: lines of 300 give 370, and the time
    // then sits at x 159, 26 inside the right edge at 185.
    const bool limited = f.stage.OptionsSecondsLeft >= 0;
    const double width = std::min(wide + (limited ? 70 : 24), W - 20);
    backdrop->size(width, 44);
    const std::optional<int> seconds = OptionsSecondsShown(f.stage);
    time->visible(seconds.has_value());
    if (seconds) {
      time->settext(FormatPrintf(cx.theme.get_string("ScreenMultiplayer", "OptionsSecondsLeft"),
                                 {Value(*seconds)}));
      time->x(width / 2 - 26);
      time->diffuse(OptionsTimeWarns(f.stage) ? WarningColor(cx.functions) : Look::Colors.Text);
    }
    return true;
  }
};

struct ThemeOptionsState final : OptionsState {
  using OptionsState::OptionsState;
  bool settled = false, money = false, band = false, upright = false, sent_back = false;
  scene::Text *status = nullptr, *devices = nullptr, *count = nullptr;
  scene::Frame* time = nullptr;

  // Runs once, at the first Draw, so the layout cannot change while the banner is up. The band
  // wins over the upright form: a portrait screen whose match band has a height gets band true and
  // upright false.
  void Settle() {
    if (settled) return;
    settled = true;
    money = moneymatch::InRoom(cx.money);
    band = money && OptionsLayout::MatchBand(cx.system) > 0;
    upright = money && !band && IsPortraitScreen(cx.system);
  }

  bool Draw() override {
    Settle();
    if (sent_back) return false;
    if (!OptionsOn(cx)) {
      // A money match's song called off on the way here: back to song selection to pick again.
      if (money && InSession(cx) && !cx.multiplayer->IsInStage()) {
        // Latched before go_back, so later passes stop at the test above and the screen is asked
        // to go back once.
        sent_back = true;
        cx.screens.go_back();
      }
      return false;
    }
    const OptionsFacts f = OptionsFactsOf(cx, money, upright);
    const double W = cx.display.width();
    const std::optional<int> seconds = OptionsSecondsShown(f.stage);
    time->visible(seconds.has_value());
    if (seconds) {
      count->settext(std::to_string(*seconds));
      count->diffuse(OptionsTimeWarns(f.stage) ? Look::Colors.Pink : Look::Colors.Cyan);
    }
    // The lines end left of the time when it shows: on a display 640 wide at 576, or at 630
    // without it.
    const double end = W - kEdge - (seconds ? kTimeRoom : 0);
    status->diffuse(OptionsStatusReady(f.stage) ? Look::Colors.Green : Look::Colors.Text);
    devices->settext(OptionsDevicesTheme(cx.theme, f));
    if (band) {
      const std::optional<Options::BandRect> rect = Options::MatchBandRect(cx.system);
      status->visible(rect.has_value());
      devices->visible(rect.has_value());
      // Without a rectangle both lines are hidden, yet true is returned: the time stays up and the
      // cycle goes on, so the lines appear once the band has a place.
      if (!rect) return true;
      status->settext(OptionsStatus(cx.theme, f, true));
      // maxwidth counts units before zoom, hence the division: a line_w of 360 allows 500 at zoom
      // 0.72, which is 360 on screen.
      for (scene::Text* line : {status, devices})
        line->halign(0.5).x(W / 2).zoom(kBandZoom).maxwidth(rect->line_w / kBandZoom);
      status->y(rect->lines[0]);
      devices->y(rect->lines[1]);
      return true;
    }
    status->visible(true);
    devices->visible(true);
    if (upright) {
      // Never negative, even where the display is too narrow to leave space beside the title.
      const double room = std::max(0.0, end - kUprightLeft);
      for (scene::Text* line : {status, devices})
        line->halign(1).x(end).zoom(kUprightZoom).maxwidth(room / kUprightZoom);
      status->y(kStatusY);
      devices->y(kDevicesY);
      // Tries the title lengths in their listed order and keeps the first that fits. If none does,
      // the last one tried stays and maxwidth squeezes it as far as needed.
      for (const int most : MoneyMatch::kTitleRoom) {
        status->settext(OptionsStatus(cx.theme, f, true, most));
        // On a display 480 wide with the time showing, end is 416 and room 172. A status of width
        // 280 passes, as 280 * 0.75 * 0.8 is 168; one of 300 needs 180 and a shorter title is
        // tried.
        if (status->width() * kUprightZoom * kLeastSqueeze <= room) break;
      }
      return true;
    }
    status->settext(OptionsStatus(cx.theme, f, true));
    // Each line may take 45% of the display, whatever its zoom: 288 of 640, which is a maxwidth of
    // 480 at the money zoom of 0.6.
    const double most = 0.45 * W;
    const double status_zoom = money ? kMoneyZoom : kStatusZoom;
    const double devices_zoom = money ? kMoneyZoom : kDevicesZoom;
    status->halign(1).xy(end, kStatusY).zoom(status_zoom).maxwidth(most / status_zoom);
    devices->halign(1).xy(end, kDevicesY).zoom(devices_zoom).maxwidth(most / devices_zoom);
    return true;
  }
};

// Call this after the state's actor pointers are set, since Pass uses them untested. The handlers
// hold the shared state, which keeps it alive as long as they are; message contents are ignored
// because Pass reads everything again.
template <class State>
void ListenForPasses(scene::Frame& root, const std::shared_ptr<State>& state,
                     std::initializer_list<const char*> messages) {
  root.on("On", [state](scene::Actor&) { state->Pass(); });
  for (const char* name : messages) root.on(name, [state](scene::Actor&) { state->Pass(); });
}

}  // namespace

std::unique_ptr<scene::Actor> SongSelectBanner(const TogetherContext& cx) {
  const double W = cx.display.width();
  auto state = std::make_shared<SongSelectState>(cx);
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make()
          .name("SessionBanner")
          .xy(W / 2, cx.functions.call_or(fn::Together::SongSelectBannerY, 18.0))
          .visible(false));
  // Moving the unique_ptr out at the return does not move the frame itself, so this raw pointer
  // stays good.
  state->root = root.get();
  state->backdrop = &root->add(scene::Quad::make()
                                   .name("Backdrop")
                                   .size(24, 24)
                                   .diffuse(Look::Rgb(0x000000))
                                   .diffusealpha(0.75));
  state->text = &root->add(scene::Text::make(Look::Fonts.Body16)
                               .name("Text")
                               .zoom(0.75)
                               .maxwidth((W - 60) / 0.75)
                               .diffuse(Look::Colors.Text));
  ListenForPasses(*root, state,
                  {kMultiplayerSongSelected, kMultiplayerPickerChanged, kMultiplayerStateChanged,
                   kMultiplayerResults, kMultiplayerPickerBrowsing});
  return root;
}

std::unique_ptr<scene::Actor> PlainOptionsBanner(const TogetherContext& cx) {
  const double W = cx.display.width();
  auto state = std::make_shared<PlainOptionsState>(cx);
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make()
          .name("SessionBanner")
          .xy(W / 2, cx.functions.call_or(fn::Together::OptionsBannerY, 26.0))
          .visible(false));
  state->root = root.get();
  state->backdrop = &root->add(scene::Quad::make()
                                   .name("Backdrop")
                                   .size(24, 44)
                                   .diffuse(Look::Rgb(0x000000))
                                   .diffusealpha(0.8));
  // The limit is also divided by the zoom: on a display 640 wide a line takes at most 530 on
  // screen, which leaves 110 for the margins and the time.
  state->status = &root->add(scene::Text::make("Common Normal")
                                 .name("Status")
                                 .y(-9)
                                 .zoom(0.75)
                                 .maxwidth((W - 110) / 0.75));
  state->devices = &root->add(scene::Text::make("Common Normal")
                                  .name("Devices")
                                  .y(10)
                                  .zoom(0.55)
                                  .diffusealpha(0.8)
                                  .maxwidth((W - 110) / 0.55));
  state->time = &root->add(scene::Text::make("Common Bold").name("Time").zoom(0.9).visible(false));
  ListenForPasses(*root, state, {kMultiplayerLobbyChanged, kMultiplayerStageGo});
  return root;
}

std::unique_ptr<scene::Actor> OptionsBanner(const TogetherContext& cx) {
  const double W = cx.display.width();
  auto state = std::make_shared<ThemeOptionsState>(cx);
  // The frame gets no position, so its children sit at screen coordinates, which is what Draw
  // reckons in.
  auto root =
      std::make_unique<scene::Frame>(scene::Frame::make().name("SessionBanner").visible(false));
  state->root = root.get();
  state->status = &root->add(
      scene::Text::make(Look::Fonts.Body16).name("Status").halign(1).xy(W - kEdge, kStatusY));
  state->devices = &root->add(scene::Text::make(Look::Fonts.Body16)
                                  .name("Devices")
                                  .halign(1)
                                  .xy(W - kEdge, kDevicesY)
                                  .diffuse(Look::Colors.Dim));
  state->time =
      &root->add(scene::Frame::make().name("TimeLeft").xy(W - kTimeX, kTimeY).visible(false));
  state->time->add(scene::Quad::make()
                       .name("Panel")
                       .size(44, 26)
                       .diffuse(Look::Colors.Panel)
                       .diffusealpha(0.95));
  // Placed inside the time's frame, so Draw shows or hides panel and number together through that
  // frame.
  state->count = &state->time->add(scene::Text::make(Look::Fonts.Count).name("Count").zoom(0.5));
  // The abort message is heard here as well, so a money match whose song is called off goes back
  // at once instead of at the next timed pass.
  ListenForPasses(*root, state,
                  {kMultiplayerLobbyChanged, kMultiplayerStageGo, kMultiplayerStageAborted});
  return root;
}

}  // namespace qlv::together
