/*
 * Runs the play-together lobby as one list of rows. Rows builds that list from the session's
 * current state, each row carrying its own action or adjustment, and PlainScreen draws a window of
 * it and sends presses and taps to the focused row. The list is not patched but rebuilt by
 * Refresh, on a timer, on session messages and after each action, with the cursor corrected before
 * drawing. Enter and Exit switch the session's browsing on and off, and leaving_ silences the
 * screen once it is on its way out.
 */
#include "together/fallback/plain_screen.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <variant>

#include "core/colors.hpp"
#include "frontend/later_subsystems.hpp"
#include "look/common_sound.hpp"
#include "look/look.hpp"
#include "look/screen_form.hpp"
#include "look/screen_input.hpp"
#include "online/accounts.hpp"
#include "platform/display.hpp"
#include "platform/input.hpp"
#include "platform/multiplayer.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "platform/touch_controls.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "together/context.hpp"
#include "together/helpers.hpp"
#include "together/lobby.hpp"
#include "together/room.hpp"

namespace qlv::together {
namespace plain {
namespace {

constexpr const char* kSection = "ScreenMultiplayer";
constexpr double kRedrawSeconds = 0.5;
const Color kDimGrey = ColorFromHex("#888888");
const Color kInfoGrey = ColorFromHex("#c8c8c8");
const Color kValueGrey = ColorFromHex("#a0a0a0");
const Color kWhite{1, 1, 1, 1};
const Color kMessageYellow = ColorFromHex("#ffd23f");

std::string Words(const TogetherContext& cx, const std::string& key) {
  return cx.theme.get_string(kSection, key);
}

// An information row has neither action nor adjustment, so the cursor passes over it.
Row Info(std::string text, std::string value = {}) {
  Row row;
  row.text = std::move(text);
  row.value = std::move(value);
  row.info = true;
  return row;
}

Row Action(std::string text, std::function<void()> action, std::string value = {}) {
  Row row;
  row.text = std::move(text);
  row.value = std::move(value);
  row.action = std::move(action);
  return row;
}

std::string JoinTags(const std::vector<std::string>& tags) {
  std::string out;
  for (const std::string& tag : tags)
    if (!tag.empty()) out += (out.empty() ? "" : "   ") + tag;
  return out;
}

std::string Label(const TogetherContext& cx, const MultiplayerLobbyDevice& device) {
  return cx.functions.call_or(fn::Together::DeviceLabel, device.Name, device);
}

// The destination is looked up while the row is built and captured with it, so the label and the
// place it leads to agree. Without a song-selection screen the row offers player setup and passes
// on an empty screen.
Row LeadOn(const TogetherContext& cx, const Hooks& hooks, bool may_pick) {
  const std::optional<std::string> screen = SongSelectScreen(cx);
  return Action(Words(cx, !screen    ? "SetUpPlayers"
                          : may_pick ? "ChooseSong"
                                     : "GoToSongSelect"),
                [go = hooks.go, screen] { go(screen); });
}

Row AudioOffset(const TogetherContext& cx, Multiplayer& mp) {
  Row row;
  row.text = Words(cx, "AudioOffset");
  row.value = OffsetText(mp.GetAudioOffsetMs());
  // The offset is read again at the press instead of being captured, so each step adds to the
  // current value. The session is held by reference and must outlive the row.
  row.adjust = [&mp](int d) { mp.SetAudioOffsetMs(mp.GetAudioOffsetMs() + d); };
  return row;
}

Row SongRow(const TogetherContext& cx, const MultiplayerStage& stage) {
  Row row = Info(stage.Title, FormatPrintf(Words(cx, "ChosenBy"), {Value(stage.PickerName)}));
  row.song = true;
  return row;
}

bool SongPhase(const MultiplayerStage& stage) {
  return stage.Phase == "selected" || stage.Phase == "started";
}

void BrowseRows(const TogetherContext& cx, Multiplayer& mp, const Hooks& hooks,
                std::vector<Row>& rows) {
  rows.push_back(Action(Words(cx, "HostSession"), [&mp, say = hooks.say] {
    if (!mp.Host(mp.GetDeviceName().value_or(""))) say(mp.GetLastError());
  }));
  const std::vector<MultiplayerFoundSession> found = mp.GetFoundSessions();
  for (const MultiplayerFoundSession& s : found) {
    // The found session is captured by value, because the list it comes from ends with this
    // function while the row lives on. With 2 of 4 devices the value ends in "2/4".
    Row row = Action(
        s.Name,
        [&cx, &mp, s, say = hooks.say] {
          // A session of another version stays selectable, so that choosing it explains why it
          // cannot be joined; the dim label only hints at it.
          if (!s.Compatible)
            say(Words(cx, "DifferentVersion"));
          else if (!mp.JoinFound(s.Key))
            say(mp.GetLastError());
        },
        FormatPrintf("%s   %d/%d", {Value(s.HostDevice), Value(s.Devices), Value(s.MaxDevices)}));
    row.dim = !s.Compatible;
    rows.push_back(std::move(row));
  }
  if (found.empty()) rows.push_back(Info(Words(cx, "Searching")));
  if (std::string error = mp.GetDiscoveryError(); !error.empty()) {
    Row row = Info(std::move(error));
    row.warn = true;
    rows.push_back(std::move(row));
  }
  // The title screen is asked for at the press, not when the row is built.
  rows.push_back(
      Action(Words(cx, "Back"), [&cx, go = hooks.go] { go(cx.branch.ask("TitleMenu")); }));
}

// A managed room gets no settings and no row for leaving; what can be chosen is going on to song
// selection and, off arcade machines, the audio offset.
void ManagedRows(const TogetherContext& cx, Multiplayer& mp, const Hooks& hooks,
                 std::vector<Row>& rows) {
  Row title = Info(Words(cx, "ManagedLobby"));
  title.song = true;
  rows.push_back(std::move(title));
  for (const MultiplayerLobbyDevice& device : mp.GetLobby().Devices) {
    Row row = Info(Label(cx, device), device.IsMe ? Words(cx, "You") : "");
    row.me = device.IsMe;
    rows.push_back(std::move(row));
  }
  const MultiplayerStage stage = mp.GetStage();
  rows.push_back(SongPhase(stage) ? SongRow(cx, stage) : Info(Words(cx, "ManagedWaiting")));
  rows.push_back(LeadOn(cx, hooks, false));
  if (!Arcade(cx)) rows.push_back(AudioOffset(cx, mp));
}

void RoomRowsPlain(const TogetherContext& cx, Multiplayer& mp, const Hooks& hooks,
                   std::vector<Row>& rows) {
  const MultiplayerLobby lobby = mp.GetLobby();
  for (const MultiplayerLobbyDevice& device : lobby.Devices) {
    // The leader is named as such before any sync figure is looked at. For the others a negative
    // figure means no measurement yet and reads as syncing.
    const std::string sync = device.IsLeader     ? Words(cx, "Leader")
                             : device.SyncMs < 0 ? Words(cx, "Syncing")
                                                 : PlusMinusMs(device.SyncMs);
    Row row = Info(Label(cx, device), JoinTags({device.IsMe ? Words(cx, "You") : "",
                                                device.IsPicker ? Words(cx, "Picks") : "", sync}));
    row.me = device.IsMe;
    rows.push_back(std::move(row));
  }
  const MultiplayerStage stage = mp.GetStage();
  if (SongPhase(stage)) rows.push_back(SongRow(cx, stage));
  const std::string pick = lobby.Settings.Pick;
  // Called with 0, the stepper gives the value shown, and with d the next one, so the text and the
  // change follow one rule. The wait below is handled the same way.
  const std::string pick_text = Words(cx, "Pick_" + StepPick(pick, 0));
  if (mp.IsLeader()) {
    Row mode;
    mode.text = Words(cx, "SongPick");
    mode.value = pick_text;
    // The step starts from the mode captured when the row was built. That works for repeated
    // presses because Adjust refreshes the list after each one, which captures the new mode.
    mode.adjust = [&mp, pick](int d) { mp.SetPickMode(StepPick(pick, d)); };
    rows.push_back(std::move(mode));
    const int wait = StepWait(lobby.Settings.WaitSeconds, 0);
    Row start;
    start.text = Words(cx, "StartWhen");
    start.value = wait == 0 ? Words(cx, "WaitEveryone")
                            : FormatPrintf(Words(cx, "WaitSeconds"), {Value(wait)});
    start.adjust = [&mp, wait](int d) { mp.SetWaitSeconds(StepWait(wait, d)); };
    rows.push_back(std::move(start));
  } else {
    rows.push_back(Info(Words(cx, "SongPick"), pick_text));
  }
  rows.push_back(LeadOn(cx, hooks, mp.CanPickSong()));
  const bool calibrates = !Arcade(cx);
  // The sync test is offered to the host only, while the offset row below is there for every
  // device that calibrates.
  if (mp.GetRole() == "host" && calibrates)
    rows.push_back(Action(Words(cx, "SyncTest"), [&mp] { mp.StartSyncTest(); }));
  if (calibrates) rows.push_back(AudioOffset(cx, mp));
  rows.push_back(Action(Words(cx, "LeaveSession"), [&mp] { mp.Leave(); }));
}

}  // namespace

bool Selectable(const Row& row) {
  return row.action || row.adjust;
}

// The order matters: without a role there is no room to describe, and while connecting the room's
// kind is not yet asked for. Each of the four forms holds at least one row with an action, so the
// cursor has a place to land.
std::vector<Row> Rows(const TogetherContext& cx, Multiplayer& session, const Hooks& hooks) {
  std::vector<Row> rows;
  if (session.GetRole() == "none")
    BrowseRows(cx, session, hooks, rows);
  else if (session.GetState() == "connecting") {
    rows.push_back(Info(Words(cx, "Joining")));
    rows.push_back(Action(Words(cx, "Cancel"), [&session] { session.Leave(); }));
  } else if (Managed(session))
    ManagedRows(cx, session, hooks, rows);
  else
    RoomRowsPlain(cx, session, hooks, rows);
  return rows;
}

// Positions count from 1. The cursor stays where it is if that row can be chosen, otherwise it
// goes to the first one that can: with two information rows and then an action, cursor 1 becomes
// 3. A list with nothing to choose gives n + 1, which lies outside it and so focuses no row.
int CursorAfter(const std::vector<Row>& rows, int cursor) {
  const int n = static_cast<int>(rows.size());
  if (cursor >= 1 && cursor <= n && Selectable(rows[static_cast<std::size_t>(cursor - 1)]))
    return cursor;
  for (int i = 1; i <= n; ++i)
    if (Selectable(rows[static_cast<std::size_t>(i - 1)])) return i;
  return n + 1;
}

// Walks from the cursor in steps of d, passing over information rows, and gives nothing at either
// end instead of wrapping round. d must not be 0, or the walk would not advance.
std::optional<int> Step(const std::vector<Row>& rows, int cursor, int d) {
  const int n = static_cast<int>(rows.size());
  for (int i = cursor + d; i >= 1 && i <= n; i += d)
    if (Selectable(rows[static_cast<std::size_t>(i - 1)])) return i;
  return std::nullopt;
}

int FirstShown(int cursor, int count) {
  // Keeps up to six rows above the cursor: cursor 9 in a long list starts the window at 3. The
  // second term stops the scrolling once the last row is in the window, and the outer limit keeps
  // a short list at 1. kNumRows must be at least 7 for the cursor to stay in view.
  return std::max(1, std::min(cursor - 6, count - (kNumRows - 1)));
}

double RowWidth(double screen_width) {
  return std::min(screen_width - 60, kMostWidth);
}

// The first match wins, so a warning stays a warning even though it is also an information row.
// This device's own row and the song's row are kept white to stand out from the other information.
Color LabelColor(const TogetherContext& cx, const Row& row) {
  if (row.warn) return cx.functions.call_or(fn::Together::WarningColor, ColorFromHex("#ff6b6b"));
  if (row.dim) return kDimGrey;
  if (row.info && !row.me && !row.song) return kInfoGrey;
  return kWhite;
}

Color ValueColor(const Row& row) {
  return row.info ? kValueGrey : kWhite;
}

std::string ShownValue(const Row& row) {
  return row.adjust ? "‹  " + row.value + "  ›" : row.value;
}

// Outside a session the line names this device. Inside one it names the session, and a client also
// gets its clock's uncertainty, or the syncing word until the clock is set.
std::string SubLine(const TogetherContext& cx, const Multiplayer& session) {
  if (!session.IsActive())
    return Words(cx, "ThisDevice") + "  " + session.GetDeviceName().value_or("");
  std::string line = session.GetLobby().SessionName;
  if (session.GetRole() == "client") {
    const MultiplayerClockStatus clock = session.GetClockStatus();
    line += "   ·   " + (clock.Synced ? PlusMinusMs(clock.UncertaintyMs) : Words(cx, "Syncing"));
  }
  return line;
}

namespace {

// The screen while it is up; every handler does nothing once it is leaving.
class PlainScreen : public std::enable_shared_from_this<PlainScreen> {
 public:
  explicit PlainScreen(const TogetherContext& cx) : cx_(cx) {}

  std::unique_ptr<scene::Frame> Build();
  void Enter();
  void Exit();

 private:
  // The actors of one drawn row, owned by the root frame. A slot keeps its place on the screen;
  // scrolling changes which row it shows.
  struct Slot {
    scene::Frame* frame = nullptr;
    scene::Quad* bar = nullptr;
    scene::Text* label = nullptr;
    scene::Text* value = nullptr;
  };
  void Refresh();
  void Draw();
  bool Input(const InputEvent& event);
  void Move(int d);
  void Activate();
  void Adjust(int d);
  void Back();
  void Tap(double x, double y);
  void GoTo(const std::optional<std::string>& screen);
  Row* Focused();
  Hooks MakeHooks();

  const TogetherContext& cx_;
  // Replaced as a whole by Refresh, so a pointer to a row is good only until then.
  std::vector<Row> rows_;
  // Counts from 1, as CursorAfter and Step do; subtract 1 to index rows_.
  int cursor_ = 1;
  std::string message_;
  // Set by GoTo or Exit and not cleared again, so a screen that has begun to leave cannot be used
  // further.
  bool leaving_ = false;
  double width_ = 0;
  std::vector<Slot> slots_;
  scene::Quad* backdrop_ = nullptr;
  scene::Text* title_ = nullptr;
  scene::Text* line_ = nullptr;
  scene::Text* message_text_ = nullptr;
  std::vector<Subscription> input_;
};

// The hooks hold the screen weakly because they end up in the actions of rows_, which the screen
// itself owns; a shared pointer there would form a ring and keep the screen alive. Saying
// something only stores the text, and the refresh after the action draws it.
Hooks PlainScreen::MakeHooks() {
  std::weak_ptr<PlainScreen> weak = weak_from_this();
  Hooks hooks;
  hooks.say = [weak](const std::string& text) {
    if (const std::shared_ptr<PlainScreen> live = weak.lock()) live->message_ = text;
  };
  hooks.go = [weak](const std::optional<std::string>& screen) {
    if (const std::shared_ptr<PlainScreen> live = weak.lock()) live->GoTo(screen);
  };
  return hooks;
}

// The screen must already be owned by a shared pointer, since the handlers take weak references to
// it and the touch handler takes a shared one.
std::unique_ptr<scene::Frame> PlainScreen::Build() {
  const double W = cx_.display.width(), H = cx_.display.height();
  width_ = RowWidth(W);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PlainPlayTogether"));
  title_ = &root->add(scene::Text::make(Look::Fonts.Display22)
                          .name("Title")
                          .xy(W / 2, kTitleY)
                          .maxwidth(W - 40)
                          .settext(Words(cx_, "Title")));
  // The width limit is divided by the zoom so that the scaled text fills the intended space: on a
  // 640 wide screen, 600 / 0.8 = 750, which drawn at 0.8 is 600 again. The other zoomed texts do
  // the same.
  line_ = &root->add(scene::Text::make(Look::Fonts.Body16)
                         .name("SubLine")
                         .xy(W / 2, kTitleY + 28)
                         .zoom(0.8)
                         .maxwidth((W - 40) / 0.8)
                         .diffuse(kInfoGrey));
  // Anchored at its top edge, 8 above the first row, so Draw only has to change the height and the
  // panel grows downwards.
  backdrop_ = &root->add(scene::Quad::make()
                             .name("Backdrop")
                             .valign(0)
                             .xy(W / 2, kTop - kRowHeight / 2 - 8)
                             .size(width_ + 24, kRowHeight + 16)
                             .diffuse(Color{0, 0, 0, 0.6}));
  for (int i = 0; i < kNumRows; ++i) {
    Slot slot;
    slot.frame = &root->add(scene::Frame::make()
                                .name("Row" + std::to_string(i + 1))
                                .xy(W / 2, kTop + i * kRowHeight)
                                .visible(false));
    slot.bar = &slot.frame->add(scene::Quad::make().name("Bar").size(width_, kBarHeight));
    slot.label = &slot.frame->add(scene::Text::make(Look::Fonts.Body16)
                                      .name("Label")
                                      .halign(0)
                                      .x(-width_ / 2 + 16)
                                      .zoom(0.9)
                                      .maxwidth(width_ * 0.55 / 0.9));
    slot.value = &slot.frame->add(scene::Text::make(Look::Fonts.Body16)
                                      .name("Value")
                                      .halign(1)
                                      .x(width_ / 2 - 16)
                                      .zoom(0.8)
                                      .maxwidth(width_ * 0.42 / 0.8));
    slots_.push_back(slot);
  }
  message_text_ = &root->add(scene::Text::make(Look::Fonts.Body16)
                                 .name("Message")
                                 .xy(W / 2, H - 48)
                                 .zoom(0.8)
                                 .wrapwidthpixels((W - 80) / 0.8)
                                 .diffuse(kMessageYellow));
  std::weak_ptr<PlainScreen> weak = weak_from_this();
  const auto refresh = [weak](scene::Actor&) {
    if (const std::shared_ptr<PlainScreen> live = weak.lock()) live->Refresh();
  };
  // The rows are rebuilt on this timer as well as on the messages below, so a changed value does
  // not depend on a message to appear.
  root->every(kRedrawSeconds, refresh);
  for (const char* name :
       {kMultiplayerStateChanged, kMultiplayerLobbyChanged, kMultiplayerSessionsChanged,
        kMultiplayerPickerChanged, kMultiplayerResults, kMachineChanged})
    root->on(name, refresh);
  // In a managed room this takes the device to song selection by itself, if there is such a
  // screen. GoTo sets leaving_, so the refresh after it does nothing. Browsing skips the refresh,
  // while a selected song needs it for the song's row.
  const auto follow = [weak](bool and_refresh) {
    const std::shared_ptr<PlainScreen> live = weak.lock();
    if (!live || live->leaving_) return;
    Multiplayer* mp = live->cx_.multiplayer;
    if (mp && Managed(*mp))
      if (std::optional<std::string> screen = SongSelectScreen(live->cx_)) live->GoTo(screen);
    if (and_refresh) live->Refresh();
  };
  root->on(kMultiplayerSongSelected, [follow](scene::Actor&) { follow(true); });
  root->on(kMultiplayerPickerBrowsing, [follow](scene::Actor&) { follow(false); });
  root->on(kMultiplayerError, [weak](scene::Actor&) {
    const std::shared_ptr<PlainScreen> live = weak.lock();
    if (!live || !live->cx_.multiplayer) return;
    // The text is stored before Refresh, which is what puts it on the screen.
    live->message_ = live->cx_.multiplayer->GetLastError();
    live->Refresh();
  });
  root->on(kMultiplayerSyncTest, [weak](scene::Actor&) {
    const std::shared_ptr<PlainScreen> live = weak.lock();
    if (!live) return;
    live->message_ = Words(live->cx_, Arcade(live->cx_) ? "SyncTestListenOnly" : "SyncTestListen");
    live->Refresh();
  });
  Look::OnTouchTap(*root, shared_from_this(), &PlainScreen::Tap);
  return root;
}

void PlainScreen::Enter() {
  Look::TakeEveryPlayersInput(cx_.screens, shared_from_this(), &PlainScreen::Input, input_);
  if (cx_.multiplayer) cx_.multiplayer->SetBrowsing(true);
  Refresh();
}

// leaving_ is set first, so a message arriving while browsing is switched off finds the screen
// leaving and redraws nothing.
void PlainScreen::Exit() {
  leaving_ = true;
  if (cx_.multiplayer) cx_.multiplayer->SetBrowsing(false);
  input_.clear();
}

// The cursor is corrected against the new rows before Draw uses it, as the list may have become
// shorter or changed its kind. Draw uses the session unchecked; that holds because rows_ is filled
// only here, after the check, and Move and Tap draw only when there are rows.
void PlainScreen::Refresh() {
  if (leaving_ || !cx_.multiplayer) return;
  rows_ = Rows(cx_, *cx_.multiplayer, MakeHooks());
  cursor_ = CursorAfter(rows_, cursor_);
  Draw();
}

// Gives null when the cursor is outside the list, as before the first refresh. The pointer does
// not outlive the next Refresh.
Row* PlainScreen::Focused() {
  if (cursor_ < 1 || cursor_ > static_cast<int>(rows_.size())) return nullptr;
  return &rows_[static_cast<std::size_t>(cursor_ - 1)];
}

void PlainScreen::Draw() {
  Multiplayer& mp = *cx_.multiplayer;
  line_->settext(SubLine(cx_, mp));
  message_text_->settext(message_);
  const int count = static_cast<int>(rows_.size());
  const int first = FirstShown(cursor_, count);
  // The number of rows in the window, which sets the panel's height: three rows starting at 1 give
  // 3, and a longer list stops at kNumRows.
  const int shown = std::clamp(count - first + 1, 0, kNumRows);
  backdrop_->size(width_ + 24, shown * kRowHeight + 16);
  const Color accent = cx_.functions.call_or(fn::MultiplayerAccentColor, ColorFromHex("#4fb3ff"));
  for (int i = 0; i < kNumRows; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    const int index = first + i;
    if (index > count) {
      slot.frame->visible(false);
      continue;
    }
    const Row& row = rows_[static_cast<std::size_t>(index - 1)];
    slot.frame->visible(true);
    // The bar marks only a row that can be chosen; the others keep it transparent, not hidden.
    const bool focused = index == cursor_ && Selectable(row);
    slot.bar->diffuse(focused ? accent : Color{0, 0, 0, 0});
    slot.label->settext(row.text).diffuse(LabelColor(cx_, row));
    slot.value->settext(ShownValue(row)).diffuse(ValueColor(row));
  }
}

bool PlainScreen::Input(const InputEvent& event) {
  return Look::TakeMenuPress(event, leaving_,
                             {.up = [this] { Move(-1); },
                              .down = [this] { Move(+1); },
                              .left = [this] { Adjust(-1); },
                              .right = [this] { Adjust(+1); },
                              .start = [this] { Activate(); },
                              .back = [this] { Back(); }});
}

// At either end Step gives nothing, so the cursor stays and no sound is played.
void PlainScreen::Move(int d) {
  if (const std::optional<int> to = Step(rows_, cursor_, d)) {
    cursor_ = *to;
    PlayCommonSound("value");
    Draw();
  }
}

void PlainScreen::Activate() {
  Row* row = Focused();
  if (!row || !row->action) return;
  PlayCommonSound("start");
  // The old message goes before the action runs, since the action may say something new that has
  // to remain.
  message_.clear();
  // The function is copied because a message sent during the call can lead to Refresh, which
  // replaces rows_ and would destroy the function while it runs. Adjust copies for the same
  // reason.
  const std::function<void()> action = row->action;
  action();
  // Shows what the action changed or said. After an action that left the screen, leaving_ makes
  // this do nothing.
  Refresh();
}

void PlainScreen::Adjust(int d) {
  Row* row = Focused();
  if (!row || !row->adjust) return;
  const std::function<void(int)> adjust = row->adjust;
  adjust(d);
  PlayCommonSound("value");
  Refresh();
}

// BackIn decides from the session alone. Its Leave answer is acted on without a null check, so it
// relies on there being a session; leaving keeps this screen up and redraws it.
void PlainScreen::Back() {
  switch (BackIn(cx_.multiplayer)) {
    case BackDoes::Refuse:
      PlayCommonSound("invalid");
      return;
    case BackDoes::Leave:
      cx_.multiplayer->Leave();
      Refresh();
      return;
    case BackDoes::TitleMenu:
      GoTo(cx_.branch.ask("TitleMenu"));
      return;
  }
}

void PlainScreen::Tap(double x, double y) {
  if (leaving_) return;
  const int count = static_cast<int>(rows_.size());
  // The same window as in Draw, so the slot under the finger leads to the row drawn there.
  const int first = FirstShown(cursor_, count);
  for (int i = 0; i < kNumRows && first + i <= count; ++i) {
    // The highlight bar's area, drawn or transparent.
    const double middle_y = kTop + i * kRowHeight;
    if (std::abs(y - middle_y) > kBarHeight / 2 ||
        std::abs(x - cx_.display.width() / 2) > width_ / 2)
      continue;
    const int index = first + i;
    // A tap on an information row ends here, before the gesture is marked as handled and without
    // moving the cursor.
    if (!Selectable(rows_[static_cast<std::size_t>(index - 1)])) return;
    if (cx_.touch) cx_.touch->SetGestureHandled();
    cursor_ = index;
    const double middle = cx_.display.width() / 2;
    const bool adjusts = static_cast<bool>(rows_[static_cast<std::size_t>(index - 1)].adjust);
    // An adjustable row is split in thirds: at a width of 600 the outer 200 on each side step down
    // or up. The middle third only moves the cursor, unless the row also has an action. Adjust
    // redraws through Refresh, so only the other branch calls Draw.
    if (adjusts && x < middle - width_ / 6)
      Adjust(-1);
    else if (adjusts && x > middle + width_ / 6)
      Adjust(+1);
    else {
      Draw();
      Activate();
    }
    return;
  }
}

// The flag is set before going on, so a second press or a message arriving meanwhile cannot start
// another change of screen.
void PlainScreen::GoTo(const std::optional<std::string>& screen) {
  if (leaving_) return;
  leaving_ = true;
  GoOn(cx_, screen);
}

}  // namespace
}  // namespace plain

// Each screen made from this form keeps a reference to cx, which therefore has to outlive them.
void InstallPlainScreen(const TogetherContext& cx) {
  Look::InstallScreenForm<plain::PlainScreen>(cx, cx.screens, kLobbyScreen);
}

}  // namespace qlv::together
