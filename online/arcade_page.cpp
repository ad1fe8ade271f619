/*
 * Turns the online client's machine record into an arcade page and a pairing screen. ArcadeRows
 * and PairingStatus are plain mappings from a record to rows or to a status line; the two screen
 * classes call them with a freshly read record at every refresh. Control runs the other way: a
 * row, button or tap calls the client, and the effect shows once the record is read again. Both
 * screens keep a leaving_ flag that is set before they ask for another screen, so that callbacks
 * arriving later do nothing.
 */
#include "online/arcade_page.hpp"

#include <algorithm>
#include <memory>
#include <utility>
#include <variant>

#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "frontend/later_subsystems.hpp"
#include "look/common_sound.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/rows_list.hpp"
#include "look/screen_input.hpp"
#include "look/titles.hpp"
#include "online/code_panel.hpp"
#include "online/outside_links.hpp"
#include "online/overlay_screen.hpp"
#include "online/page_input.hpp"
#include "online/remote_profiles.hpp"
#include "online/sign_in.hpp"
#include "platform/display.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "platform/touch_controls.hpp"
#include "platform/value.hpp"
#include "players/offline_client.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/runtime.hpp"
#include "scene/text.hpp"
#include "scene/timers.hpp"

namespace qlv::online {

using Look::ListRow;

namespace {

// The indent marks a row that explains the arcade mode row above it.
constexpr const char* kSubRow = "      ";
constexpr const char* kOperatorMenu = kScreenOptionsService;
// In seconds: the tick given to the arcade page's rows, the gap between refreshes of the pairing
// screen, and how long its paired message stands before the arcade page comes back.
constexpr double kPageTickSeconds = 1, kPairTickSeconds = 0.5, kPairedSeconds = 2.5;

struct RowLook {
  bool info = false, warn = false, accent = false, dim = false, focus = false;
};

// Information rows pass no act, and r.action then stays as ListRow makes it. When there is one,
// the wrapper drops the player who chose the row, since these actions concern the whole machine.
ListRow MakeRow(std::string text, std::string value, RowLook look, std::function<void()> act = {},
                std::optional<std::string> key = std::nullopt) {
  ListRow r;
  r.text = std::move(text);
  r.value = std::move(value);
  r.info = look.info;
  r.warn = look.warn;
  r.accent = look.accent;
  r.dim = look.dim;
  r.focus = look.focus;
  r.key = std::move(key);
  if (act) r.action = [act](std::optional<PlayerNumber>) { act(); };
  return r;
}

std::string Or(const std::string& s, const char* otherwise) {
  return s.empty() ? std::string(otherwise) : s;
}

std::string ConnectionWords(const std::string& c) {
  if (c == "connecting") return "connecting…";
  if (c == "elsewhere") return "offline: another copy of this machine is connected as it";
  return c;  // "online", "offline", and any other word as it is
}

}  // namespace

// Picks one of three lists: no record, a record that isn't paired, or a paired one. Everything
// shown comes from the arguments, so the caller must pass a current record and the current unpair
// flag at each call; nothing is remembered here.
std::vector<ListRow> ArcadeRows(const std::optional<MachineState>& machine, bool asked,
                                const std::string& site, const ArcadeActions& act) {
  std::vector<ListRow> rows;
  const RowLook warn{.info = true, .warn = true};
  if (!machine) {
    rows.push_back(MakeRow("Pairing with an arcade isn't in this version of Quorlavine",
                           "update Quorlavine first", warn));
    rows.push_back(MakeRow("Back", {}, {.focus = true}, act.back));
    return rows;
  }
  const MachineState& m = *machine;
  if (!m.Paired) {
    rows.push_back(
        MakeRow("Not paired", "with no arcade on " + site, {.info = true, .accent = true}));
    if (!m.Error.empty()) rows.push_back(MakeRow(m.Error, {}, warn));
    rows.push_back(MakeRow("Pair with an arcade", "a code a manager claims on the website",
                           {.focus = true}, act.pair));
    rows.push_back(
        MakeRow("Arcade mode", "once the machine is paired", {.info = true, .dim = true}));
    rows.push_back(MakeRow("Back", {}, {}, act.back));
    return rows;
  }
  // While the state is "checking" the Connection word is left out altogether: the row says
  // "checking…" and gets neither the warning nor the accent, whatever Connection holds.
  const bool checking = m.State == "checking";
  // Empty names fall back to general words, so a record with neither name reads "Paired with an
  // arcade as this machine".
  rows.push_back(MakeRow(FormatPrintf("Paired with %s as %s", {Value(Or(m.ArcadeName, "an arcade")),
                                                               Value(Or(m.Name, "this machine"))}),
                         checking ? std::string("checking…") : ConnectionWords(m.Connection),
                         {.info = true,
                          .warn = !checking && m.Connection == "elsewhere",
                          .accent = !checking && m.Connection == "online"}));
  if (!m.Error.empty()) rows.push_back(MakeRow(m.Error, {}, warn));
  if (!m.Kept)
    rows.push_back(MakeRow("This system keeps the pairing only until the game closes", {}, warn));
  // The key stays "arcade mode" whatever the row shows. This row also takes the focus here, while
  // the two lists above give it to Back and to the pairing row.
  ListRow mode = MakeRow("Arcade mode", m.ArcadeMode ? "On" : "Off", {.focus = true}, act.toggle,
                         "arcade mode");
  // With just two values the direction doesn't matter, so adjusting either way does the same as
  // choosing the row.
  mode.adjust = [act](int) { act.toggle(); };
  rows.push_back(std::move(mode));
  const RowLook quiet{.info = true, .dim = true};
  rows.push_back(MakeRow(
      std::string(kSubRow) + (m.ArcadeMode ? "Players can't open the options, the song library, "
                                             "edit mode or Exit"
                                           : "Players can open everything, the options too"),
      {}, quiet));
  if (m.ArcadeMode)
    rows.push_back(
        MakeRow(std::string(kSubRow) + "The operator's button opens the options", {}, quiet));
  // The switch has been made on this machine but the service hasn't been told yet.
  if (m.ArcadeModeUnsent)
    rows.push_back(MakeRow(std::string(kSubRow) + site + " hears of it once the machine is online",
                           {}, quiet));
  // Once unpairing has been asked for, the row carries no action, so it can't be asked for a
  // second time while the answer is awaited.
  if (m.Unpairing == "asking")
    rows.push_back(MakeRow("Unpairing…", {}, quiet));
  else
    rows.push_back(MakeRow("Unpair this machine" + std::string(asked ? "?" : ""),
                           asked ? std::string("choose again to unpair it")
                                 : "let " + Or(m.ArcadeName, "the arcade") + " go of it",
                           {.warn = asked}, act.unpair, "unpair"));
  rows.push_back(MakeRow("Back", {}, {}, act.back));
  return rows;
}

// Besides the text, the result decides whether a new code may be asked for: new_code is true for
// "expired", "collected", "failed", "cancelled" and "none", and false while a code is being
// fetched, is waiting or has been claimed. PairScreen::NewCode relies on that flag, so a state
// added here must set it deliberately. An unknown state gives an empty line and no new code.
PairStatus PairingStatus(const MachineState& m, bool touch_first) {
  const MachinePairing& p = m.Pairing;
  const std::string new_code = touch_first ? "Tap for a new code." : "Press Start for a new code.";
  if (p.State == "asking") return {"Getting a code…"};
  if (p.State == "waiting") {
    std::string text = FormatPrintf(
        "A manager of the arcade opens this page signed in, picks the arcade and names this "
        "machine. %s left.",
        {Value(TimeLeft(p.SecondsLeft))});
    // An error during the wait doesn't end it: it goes on a second line and the tone stays normal,
    // since the code can still be claimed.
    if (!p.Error.empty()) text += "\n" + p.Error;
    return {text};
  }
  if (p.State == "paired")
    return {FormatPrintf("Paired with %s as %s.", {Value(Or(m.ArcadeName, "the arcade")),
                                                   Value(Or(m.Name, "this machine"))}),
            PairTone::Success};
  if (p.State == "expired")
    return {"The code ran out before a manager claimed it. " + new_code, PairTone::Failure, true};
  if (p.State == "collected")
    return {"That code's machine was paired already, but this machine didn't hear. " + new_code,
            PairTone::Failure, true};
  // With an empty Error on a touch device this reads "No code came.  Tap for a new code."
  if (p.State == "failed")
    return {Or(p.Error, "No code came.") + "  " + new_code, PairTone::Failure, true};
  // Nothing is said in these states, yet Start or a tap still gets a code.
  if (p.State == "cancelled" || p.State == "none") return {{}, PairTone::Normal, true};
  return {};
}

namespace {

// The arcade page: its rows follow the record; the one flag is the unpair question.
class ArcadePage : public std::enable_shared_from_this<ArcadePage> {
 public:
  // Only the reference is kept, so the context must outlive the page.
  explicit ArcadePage(const OnlineContext& cx) : cx_(cx) {}
  std::unique_ptr<scene::Frame> Build();
  void Enter() {}
  void Exit() { leaving_ = true; }

 private:
  // Reads the record anew at each call. A client that cannot pair gives nothing without being
  // asked for its record, and ArcadeRows then shows the update rows.
  std::optional<MachineState> Machine() const {
    OnlineClient& client = Quorlavine(cx_.system);
    return client.CanPairMachine() ? client.GetMachine() : std::nullopt;
  }
  // The first request wins. The flag goes up before go_to, so a second press before the screen
  // changes cannot send the page somewhere else.
  void GoTo(const char* screen) {
    if (leaving_) return;
    leaving_ = true;
    cx_.screens.go_to(screen);
  }

  const OnlineContext& cx_;
  // asked_ is true between the first and the second choice of the unpair row; choosing arcade mode
  // clears it as well.
  bool asked_ = false, leaving_ = false;
};

// The page must already be owned by a shared_ptr, because weak_from_this supplies the pointer that
// the rows and actions hold.
std::unique_ptr<scene::Frame> ArcadePage::Build() {
  const double w = cx_.display.width();
  const double title_y = IsPortraitScreen(cx_.system) ? 76 : 58;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Arcade"));
  root->add(Look::GlowText({.font = Look::Fonts.Display32,
                            .text = "ARCADE",
                            .color = Look::Colors.Text,
                            .glow = Look::Colors.Cyan,
                            .zoom = 0.8,
                            .Name = "Title"})
                .xy(w / 2, title_y));
  std::weak_ptr<ArcadePage> weak = weak_from_this();
  // Wraps a page action so that it runs only while the page exists and isn't leaving. It takes a
  // plain function pointer, so the lambdas below cannot capture anything and reach the page only
  // through their argument, which the lock keeps alive for the call.
  auto with = [weak](void (*fn)(ArcadePage&)) {
    return [weak, fn] {
      if (std::shared_ptr<ArcadePage> page = weak.lock(); page && !page->leaving_) fn(*page);
    };
  };
  ArcadeActions act;
  act.pair = with([](ArcadePage& p) { p.GoTo(kArcadePairScreen); });
  act.back = with([](ArcadePage& p) { p.GoTo(kOperatorMenu); });
  // Drops a pending unpair question first, so that a later choice of the unpair row asks again.
  // The new mode is the opposite of the record as it stands now, not of what the row last showed.
  act.toggle = with([](ArcadePage& p) {
    p.asked_ = false;
    if (const std::optional<MachineState> m = p.Machine())
      Quorlavine(p.cx_.system).SetArcadeMode(!m->ArcadeMode);
  });
  // Two-step confirmation: the flag is cleared before the request goes out, so the row is back to
  // its first wording if the pairing is still there afterwards.
  act.unpair = with([](ArcadePage& p) {
    if (!p.asked_) {
      p.asked_ = true;
      return;
    }
    p.asked_ = false;
    Quorlavine(p.cx_.system).UnpairMachine();
  });
  Look::RowsArgs args;
  // Called for each filling of the list, so the record, the question and the site address are all
  // current. If the page is gone the list is empty.
  args.rows = [weak, act] {
    std::shared_ptr<ArcadePage> page = weak.lock();
    if (!page) return std::vector<ListRow>{};
    return ArcadeRows(page->Machine(), page->asked_, remote::SiteAddress(page->cx_), act);
  };
  args.back = [back = act.back](std::optional<PlayerNumber>) { back(); };
  args.top = title_y + 62;
  args.count = 12;
  args.tick = kPageTickSeconds;
  scene::Frame& list = root->add(Look::MakeRowsList(cx_.system, std::move(args)));
  // Changes reported by the client refresh the list at once instead of waiting for the tick.
  list.on(kQuorlavineMachineChanged, [](scene::Actor& self) { self.playcommand("Refresh"); });
  return root;
}

// The pairing screen: a claim code and its QR code until the machine is paired, then back to
// the arcade page.
class PairScreen : public std::enable_shared_from_this<PairScreen> {
 public:
  explicit PairScreen(const OnlineContext& cx)
      : cx_(cx), touch_first_(Look::TouchFirst(cx.system)) {}
  std::unique_ptr<scene::Frame> Build();
  void Enter();
  void Exit();

 private:
  std::string Text(const char* key) const { return cx_.theme.get_string(kArcadePairScreen, key); }
  void Refresh();
  void NewCode();
  void Leave();
  bool Input(const InputEvent& event);
  void Tap(double x, double y);

  const OnlineContext& cx_;
  // done_ goes up when the record first says "paired". From then on leaving the screen must not
  // cancel the pairing, and no new code can be asked for.
  bool touch_first_ = false, leaving_ = false, done_ = false;
  // The rows last handed to ShowCode, kept to tell whether the code has to be drawn again.
  std::vector<std::string> qr_rows_;
  std::vector<Subscription> input_;
  scene::ActorRef root_;
  scene::Timer tick_, after_;
  CodePanel panel_;
  // These four point into the tree that Build returns and don't own anything; Refresh checks root_
  // before it uses them.
  scene::Text* label_ = nullptr;
  scene::Text* code_ = nullptr;
  scene::Text* url_ = nullptr;
  scene::Text* status_ = nullptr;
  double square_ = 0;
};

// Sizes the panel and the square from the display, then hangs the four texts in the panel. On an
// 854 by 480 landscape display panel_w is min(814, 760) = 760, panel_h is min(330, 340) = 330, and
// the square is min(300, 260, 304) = 260. The lower bound of 0 keeps the square from going
// negative on a very small display.
std::unique_ptr<scene::Frame> PairScreen::Build() {
  const double w = cx_.display.width(), h = cx_.display.height();
  const bool portrait = IsPortraitScreen(cx_.system);
  const double panel_w = std::min(w - 40, portrait ? 460.0 : 760.0);
  const double panel_h = portrait ? std::min(h - 260, 560.0) : std::min(h - 150, 340.0);
  square_ = std::max(0.0, portrait ? std::min({300.0, panel_w - 100, 0.46 * panel_h})
                                   : std::min({300.0, panel_h - 70, 0.4 * panel_w}));
  const double sq = square_;

  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("ArcadePair"));
  root_ = root->ref();
  panel_ = AddCodePanel(
      cx_, *root,
      {.title = Text("Title"),
       .explanation = "Pairing makes this game one of the arcade's machines on " +
                      remote::SiteAddress(cx_) + ".",
       .panel_w = panel_w,
       .panel_h = panel_h,
       .square = sq,
       .hints = Text("Hints"),
       .touch_hints = touch_first_ ? std::optional(Text("HintsTouch")) : std::nullopt});
  scene::Frame& panel = *panel_.panel;
  const double text_x = panel_.text_x, text_w = panel_.text_w;
  const double top = panel_.text_top;
  label_ = &panel.add(scene::Text::make(Look::Fonts.Body16)
                          .name("Label")
                          .xy(text_x, top)
                          .diffuse(Look::Colors.Dim)
                          .maxwidth(text_w));
  code_ = &panel.add(scene::Text::make(Look::Fonts.Display48)
                         .name("Code")
                         .xy(text_x, top + (portrait ? 38 : 44))
                         .diffuse(Look::Colors.Gold)
                         .maxwidth(text_w));
  url_ = &panel.add(scene::Text::make(Look::Fonts.Body16)
                        .name("Url")
                        .xy(text_x, top + (portrait ? 76 : 88))
                        .diffuse(Look::Colors.Text)
                        .maxwidth(text_w));
  const double status_y = top + (portrait ? 100 : 116);
  // Positions count from the panel's centre, so the text may run from status_y to 12 above the
  // lower edge at panel_h / 2. In the 854 by 480 example top is -130 + 14 = -116, status_y is 0
  // and the height is 165 - 12 = 153; it never drops below 20.
  status_ = &panel.add(scene::Text::make(Look::Fonts.Body16)
                           .name("Status")
                           .xy(text_x, status_y)
                           .valign(0)
                           .diffuse(Look::Colors.Text)
                           .wrapwidthpixels(text_w)
                           .maxheight(std::max(20.0, panel_h / 2 - 12 - status_y)));
  Look::OnTouchTap(*root, shared_from_this(), &PairScreen::Tap);
  std::weak_ptr<PairScreen> weak = weak_from_this();
  // The tree holds only a weak pointer, so this handler doesn't keep the screen alive.
  root->on(kQuorlavineMachineChanged, [weak](scene::Actor&) {
    if (const std::shared_ptr<PairScreen> live = weak.lock(); live && !live->leaving_)
      live->Refresh();
  });
  return root;
}

void PairScreen::Enter() {
  OnlineClient& client = Quorlavine(cx_.system);
  if (!client.CanPairMachine()) {
    // The arcade page says why.
    leaving_ = true;
    cx_.screens.go_to(kArcadePage);
    return;
  }
  Look::TakeEveryPlayersInput(cx_.screens, shared_from_this(), &PairScreen::Input, input_);
  // Pairing starts before the first Refresh, so the first drawing already reads the record after
  // the request.
  client.StartMachinePairing();
  Refresh();
  // The timer is needed besides the message handler because the time left changes without the
  // record having to announce it.
  if (scene::Actor* root = root_.get())
    tick_ = root->timers().every(kPairTickSeconds, [this] {
      if (!leaving_) Refresh();
    });
}

// However the screen ends before the machine is paired, the pairing stops.
void PairScreen::Exit() {
  OnlineClient& client = Quorlavine(cx_.system);
  // done_ guards a finished pairing: without it, the normal return to the arcade page would cancel
  // what was just made.
  if (!done_ && client.CanPairMachine()) client.CancelMachinePairing();
  leaving_ = true;
  input_.clear();
}

// Brings every text in line with the record; it may run any number of times. If the tree is gone
// or there is no record it returns early and leaves the screen as it was.
void PairScreen::Refresh() {
  if (!root_) return;
  const std::optional<MachineState> machine = Quorlavine(cx_.system).GetMachine();
  if (!machine) return;
  const MachinePairing& p = machine->Pairing;
  // Drawn again only when the rows change.
  if (p.QR != qr_rows_) {
    qr_rows_ = p.QR;
    ShowCode(panel_, qr_rows_);
  }
  // Code and address show only while the code can be claimed, so an expired one disappears from
  // the texts at the next refresh.
  const bool waiting = p.State == "waiting";
  label_->settext(waiting && !p.Code.empty() ? Text("YourCode") : std::string());
  code_->settext(waiting ? p.Code : std::string());
  url_->settext(waiting ? ShortUrl(p.Url) : std::string());
  const PairStatus status = PairingStatus(*machine, touch_first_);
  status_->settext(status.text);
  status_->diffuse(status.tone == PairTone::Failure   ? Look::Colors.Pink
                   : status.tone == PairTone::Success ? Look::Colors.Green
                                                      : Look::Colors.Text);
  // Refresh keeps running while the record says "paired"; done_ makes the sound and the return
  // timer happen once. Without it each half-second refresh would set the 2.5 second wait anew.
  if (p.State == "paired" && !done_) {
    done_ = true;
    PlayCommonSound("start");
    after_ = root_.get()->timers().after(kPairedSeconds, [this] {
      // The player may have left by hand during the wait, and then there is nowhere left to go.
      if (leaving_) return;
      leaving_ = true;
      cx_.screens.go_to(kArcadePage);
    });
  }
}

void PairScreen::NewCode() {
  if (done_ || leaving_) return;
  const std::optional<MachineState> machine = Quorlavine(cx_.system).GetMachine();
  // Asks the same function that writes the prompt, so a press works exactly when the status allows
  // a new code. This keeps a stray Start from replacing a code that is still waiting.
  if (!machine || !PairingStatus(*machine, touch_first_).new_code) return;
  Quorlavine(cx_.system).StartMachinePairing();
  Refresh();
}

void PairScreen::Leave() {
  if (leaving_) return;
  // After a successful pairing Back only shortens the wait.
  if (!done_) Quorlavine(cx_.system).CancelMachinePairing();
  leaving_ = true;
  cx_.screens.go_to(kArcadePage);
}

bool PairScreen::Input(const InputEvent& event) {
  return PageButtons(
      event, leaving_, [this] { Leave(); }, [this] { NewCode(); });
}

// Anywhere on the screen, a tap asks for a new code.
void PairScreen::Tap(double, double) {
  // The position is ignored, and NewCode still turns the tap down while a code is running.
  if (TakeTap(cx_, leaving_)) NewCode();
}

}  // namespace

void InstallArcadePages(const OnlineContext& cx) {
  InstallOverlayScreen<ArcadePage>(cx, kArcadePage);
  InstallOverlayScreen<PairScreen>(cx, kArcadePairScreen);
}

}  // namespace qlv::online
