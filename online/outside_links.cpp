/*
 * Runs the two screens that link a local profile to an outside service, ArrowCloud or GrooveStats,
 * by showing a code to scan or opening the address on the device itself. One screen class does the
 * work, and a constant table per service holds the words, states and client calls that differ. The
 * caller puts the profile in the service's target slot before the screen is made. Entering starts
 * the link; from then on a timer and the service's change message both read the client's record
 * again and redraw from it. The visit ends in success, in an offer to try again, or in leaving,
 * which cancels a link still under way.
 */
#include "online/outside_links.hpp"

#include "online/website.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "core/notefield.hpp"
#include "frontend/later_subsystems.hpp"
#include "look/common_sound.hpp"
#include "look/glass.hpp"
#include "look/look.hpp"
#include "look/screen_input.hpp"
#include "look/titles.hpp"
#include "online/account_page.hpp"
#include "online/code_panel.hpp"
#include "online/overlay_screen.hpp"
#include "online/page_input.hpp"
#include "online/sign_in_screen.hpp"
#include "platform/display.hpp"
#include "platform/machine.hpp"
#include "platform/online_client.hpp"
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
namespace {

// The record is read four times a second; the success words stay up for 2.4 seconds before the
// screen leaves by itself.
constexpr double kTickSeconds = 0.25, kDoneSeconds = 2.4;

enum class Tone { Normal, Failure, Success };

// Each service has its own slot, so a target set for one is not picked up by the other's screen.
struct Targets {
  std::optional<OutsideTarget> groovestats, arrowcloud;
};

// A record of either service as the screen reads it.
struct LinkRecord {
  // What both services report alike: state, address, QR data, seconds left, name and error. What
  // only one of them has goes in the two fields below and keeps its empty value for the other.
  OutsideLinkState s;
  std::string code;  // ArrowCloud's match code
  bool reconnecting = false;
};

// What differs between the two screens.
struct Design {
  OutsideService service;
  const char* screen;
  const char* message;
  const char* name;  // the service's name in its words
  // A function and not a string, because the designs are static while the addresses are read from
  // the context by each screen.
  std::string (*address)(const ShownAddresses&);
  std::optional<LinkRecord> (*read)(const OnlineClient&, const std::string& id);
  void (OnlineClient::*start)(const std::string&);
  void (OnlineClient::*cancel)(const std::string&);
  // In an under_way state, leaving must cancel the link; in a showing state, the code panel is up.
  // ArrowCloud's "starting" is under way with nothing to show yet, so the first status stays.
  std::vector<std::string> under_way, showing;
  const char* first_status;
  bool success_needs_shown;  // a "linked" record counts only after this visit showed an address
  // True where the status words can change while the address stays the same, as GrooveStats's do
  // between connecting, waiting and reconnecting.
  bool status_every_tick;
  const char* success_tail;
  const char* expired;
  const char* cancelled;
  const char* failed;
  const char* after_open;
  // Takes the profile's name at %s and ends in a space, because Build appends the service's
  // address and the site's to it.
  const char* explain;
};

std::optional<LinkRecord> ReadArrowCloud(const OnlineClient& client, const std::string& id) {
  const std::optional<ArrowCloudLinkState> s = client.GetProfileArrowCloud(id);
  if (!s) return std::nullopt;
  return LinkRecord{*s, s->Code, false};
}

std::optional<LinkRecord> ReadGrooveStats(const OnlineClient& client, const std::string& id) {
  const std::optional<GrooveStatsLinkState> s = client.GetProfileGrooveStatsLink(id);
  if (!s) return std::nullopt;
  return LinkRecord{*s, {}, s->Reconnecting};
}

// The designs are built on first use and last until the program ends, so a screen can keep a
// reference to one. Any service other than ArrowCloud gets the GrooveStats design.
const Design& DesignOf(OutsideService service) {
  static const Design arrowcloud{
      .service = OutsideService::ArrowCloud,
      .screen = kArrowCloudScreen,
      .message = kQuorlavineArrowCloudChanged,
      .name = "ArrowCloud",
      .address = [](const ShownAddresses& a) { return a.arrowcloud; },
      .read = ReadArrowCloud,
      .start = &OnlineClient::StartProfileArrowCloudLink,
      .cancel = &OnlineClient::CancelProfileArrowCloudLink,
      .under_way = {"starting", "waiting"},
      .showing = {"waiting"},
      .first_status = "Asking ArrowCloud for a link…",
      .success_needs_shown = true,
      .status_every_tick = false,
      .success_tail = " This profile's songs go there too from now on.",
      .expired = "The link expired.",
      .cancelled = "The link was turned down on ArrowCloud.",
      .failed = "ArrowCloud didn't link the profile.",
      .after_open = "Approve it in your browser, then come back here.",
      .explain = "Linking the profile %s to your ArrowCloud account: its scores go to "};
  static const Design groovestats{
      .service = OutsideService::GrooveStats,
      .screen = kGrooveStatsScreen,
      .message = kQuorlavineGrooveStatsChanged,
      .name = "GrooveStats",
      .address = [](const ShownAddresses& a) { return a.groovestats; },
      .read = ReadGrooveStats,
      .start = &OnlineClient::StartProfileGrooveStatsLink,
      .cancel = &OnlineClient::CancelProfileGrooveStatsLink,
      .under_way = {"connecting", "waiting"},
      .showing = {"connecting", "waiting"},
      .first_status = "Reaching GrooveStats…",
      .success_needs_shown = false,
      .status_every_tick = true,
      .success_tail = " This profile's songs on a pad go there too from now on.",
      .expired = "The sign-in ran out of time.",
      .cancelled = "The sign-in was stopped.",
      .failed = "GrooveStats didn't link the profile.",
      .after_open = "Sign in to GrooveStats in your browser, then come back here.",
      .explain = "Linking the profile %s to your GrooveStats account: its songs on a pad go to "};
  return service == OutsideService::ArrowCloud ? arrowcloud : groovestats;
}

bool In(const std::vector<std::string>& states, const std::string& s) {
  return std::ranges::find(states, s) != states.end();
}

// One link screen while it is up. Every handler and timer does nothing once it is leaving.
class LinkScreen : public std::enable_shared_from_this<LinkScreen> {
 public:
  // Copies the target, so a later change to the slot doesn't reach a screen already up. With no
  // target set the ID is empty, which Begin answers with a message instead of starting a link.
  LinkScreen(const OnlineContext& cx, const Design& d)
      : cx_(cx),
        d_(d),
        target_(OutsideTargetOf(cx, d.service).value_or(OutsideTarget{})),
        device_(ReadLinkDevice(cx)),
        addresses_(ShownAddressesOf(cx)) {}

  std::unique_ptr<scene::Frame> Build();
  void Enter();
  void Exit();

 private:
  std::string Text(const char* key) const { return cx_.theme.get_string(d_.screen, key); }
  std::optional<LinkRecord> Record() const { return d_.read(Quorlavine(cx_.system), target_.id); }
  void Begin();
  void Follow();
  void Succeed(const LinkRecord& r);
  void Leave();
  void OpenHere();
  bool Input(const InputEvent& event);
  void Tap(double x, double y);
  void ResetPanel();
  std::string ShowingStatus(const LinkRecord& r) const;
  void Status(const std::string& text, Tone tone);

  const OnlineContext& cx_;
  const Design& d_;
  OutsideTarget target_;
  LinkDevice device_;
  ShownAddresses addresses_;
  // leaving_ and done_ are not cleared once set. retry_ holds from a failed link until the next
  // Begin, and shown_once_ outlasts retries because it speaks for the whole visit.
  bool leaving_ = false, done_ = false, retry_ = false, shown_once_ = false;
  // The address last drawn: nothing before the first record in a showing state, and possibly empty
  // while the service has yet to give one.
  std::optional<std::string> shown_url_;
  std::vector<Subscription> input_;

  // The raw pointers below point into this actor's tree, which owns them. Follow, Succeed, Status
  // and ResetPanel check root_ before touching them.
  scene::ActorRef root_;
  scene::Timer tick_, after_;
  scene::Quad* dim_ = nullptr;
  scene::Frame* qr_ = nullptr;
  scene::Frame* code_block_ = nullptr;
  scene::Text* code_ = nullptr;
  scene::Text* time_ = nullptr;
  scene::Frame* open_ = nullptr;
  scene::Text* status_ = nullptr;
  scene::Frame* hints_ = nullptr;
  CodePanel code_panel_;
  double square_ = 0, status_y_ = 0, status_up_y_ = 0;
};

// Builds the tree and keeps pointers to the parts that change later. The screen must already be
// owned by a shared_ptr, since shared_from_this throws otherwise.
std::unique_ptr<scene::Frame> LinkScreen::Build() {
  const double w = cx_.display.width(), h = cx_.display.height();
  const bool portrait = IsPortraitScreen(cx_.system);
  const SignInLayout lay = LayOutSignIn(w, h, portrait, device_.touch_first);
  square_ = lay.square;
  const Color tint = Look::Colors.Cyan;

  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Link"));
  root_ = root->ref();

  // Without a name the sentence still reads well: "Linking the profile on this device to your…".
  const std::string name = target_.name.empty() ? std::string("on this device") : target_.name;
  code_panel_ = AddCodePanel(
      cx_, *root,
      {.title = Text("Title"),
       .explanation = FormatPrintf(d_.explain, {Value(name)}) + d_.address(addresses_) +
                      " as well as " + addresses_.site + ".",
       .panel_w = lay.panel_w,
       .panel_h = lay.panel_h,
       .square = lay.square,
       .hints = Text("Hints"),
       .touch_hints = device_.touch_first ? std::optional(Text("HintsTouch")) : std::nullopt});
  scene::Frame& panel = *code_panel_.panel;
  dim_ = code_panel_.dim;
  qr_ = code_panel_.qr;
  hints_ = code_panel_.hints;
  const double sq = lay.square;
  const double text_x = code_panel_.text_x, text_w = code_panel_.text_w,
               text_top = code_panel_.text_top;
  code_block_ =
      &panel.add(scene::Frame::make().name("CodeBlock").xy(text_x, text_top).visible(false));
  code_block_->add(scene::Text::make(Look::Fonts.Body16)
                       .name("Label")
                       .diffuse(Look::Colors.Dim)
                       .maxwidth(text_w)
                       .settext(Text("MatchCode")));
  code_ = &code_block_->add(scene::Text::make(Look::Fonts.Display48)
                                .name("Code")
                                .y(portrait ? 38 : 42)
                                .diffuse(Look::Colors.Gold)
                                .maxwidth(text_w));
  // ArrowCloud's match code stands above the time line and pushes it down; GrooveStats has no
  // code, so its time line starts at the top of the block.
  const double time_y = d_.service == OutsideService::ArrowCloud ? (portrait ? 76 : 84) : 0;
  time_ = &code_block_->add(scene::Text::make(Look::Fonts.Body16)
                                .name("Time")
                                .y(time_y)
                                .diffuse(Look::Colors.Text)
                                .maxwidth(text_w));
  // At least 40 high, and more where a fingertip needs it.
  const double open_h = std::max(40.0, Look::Fingertip(cx_.system));
  const double open_w = std::min(text_w, 360.0);
  open_ = &code_block_->add(
      scene::Frame::make().name("OpenHere").y(time_y + 18 + open_h / 2).visible(false));
  open_->add(scene::Quad::make()
                 .name("Hit")
                 .size(open_w, open_h)
                 .diffuse(Color{tint.r, tint.g, tint.b, 0.85}));
  open_->add(scene::Text::make(Look::Fonts.Body16)
                 .name("Label")
                 .diffuse(Look::Colors.Night)
                 .maxwidth(open_w - 12)
                 .settext(Text("OpenHere")));

  // The status goes below the time line, and below the open button where the device has one. In
  // portrait with a button 40 high, the button spans time_y + 18 to time_y + 58 and the status
  // starts at time_y + 84, both counted from text_top.
  status_y_ = portrait ? text_top + time_y + 44 + (device_.opens_here ? open_h : 0)
                       : time_y + 52 + (device_.opens_here ? open_h : 0) - sq / 2 + 14;
  // Where the status slides on success, into the room left by the hidden code block.
  status_up_y_ = portrait ? text_top : -sq / 2 + 14;
  status_ = &panel.add(scene::Text::make(Look::Fonts.Body16)
                           .name("Status")
                           .xy(text_x, status_y_)
                           .valign(0)
                           .diffuse(Look::Colors.Text)
                           .wrapwidthpixels(text_w)
                           .maxheight(std::max(20.0, lay.panel_h / 2 - 12 - status_y_)));

  Look::OnTouchTap(*root, shared_from_this(), &LinkScreen::Tap);
  // The root keeps this handler, so it holds the screen weakly: the handler doesn't prolong the
  // screen's life, and does nothing once the screen is gone.
  std::weak_ptr<LinkScreen> weak = weak_from_this();
  // The service's news of a profile's link: only this profile's.
  root->on(d_.message, [weak](scene::Actor&, const Value& p) {
    const std::shared_ptr<LinkScreen> live = weak.lock();
    const Value id = p.get("ProfileId");
    if (live && id.is_text() && id.as_text() == live->target_.id) live->Follow();
  });
  return root;
}

// Begin comes before the timer, so the link has been asked for by the time of the first tick.
void LinkScreen::Enter() {
  Look::TakeEveryPlayersInput(cx_.screens, shared_from_this(), &LinkScreen::Input, input_);
  Begin();
  if (scene::Actor* root = root_.get())
    tick_ = root->timers().every(kTickSeconds, [this] {
      if (!leaving_) Follow();
    });
}

// However the screen ends, a link still under way is stopped: nothing is left asking the
// outside service for a profile nobody is looking at.
void LinkScreen::Exit() {
  // After Leave this is skipped, as Leave has already cancelled; a screen closed in some other way
  // cancels here.
  if (!leaving_) {
    leaving_ = true;
    if (const std::optional<LinkRecord> r = Record(); r && In(d_.under_way, r->s.Link))
      (Quorlavine(cx_.system).*d_.cancel)(target_.id);
  }
  input_.clear();
}

// Returns the panel to its state without a code, both before a start and after an end. Follow
// shows the parts again when a showing state arrives.
void LinkScreen::ResetPanel() {
  if (!root_) return;
  dim_->visible(true);
  qr_->visible(false);
  code_block_->visible(false);
  open_->visible(false);
}

// Serves the first start and each retry. Forgetting the shown address makes the next one count as
// new, so the panel hidden here is drawn again even if the service gives the same address twice.
void LinkScreen::Begin() {
  retry_ = false;
  shown_url_.reset();
  ResetPanel();
  if (target_.id.empty()) {
    Status("Choose a profile on the Account screen first.", Tone::Failure);
    return;
  }
  Status(d_.first_status, Tone::Normal);
  (Quorlavine(cx_.system).*d_.start)(target_.id);
}

std::string LinkScreen::ShowingStatus(const LinkRecord& r) const {
  if (d_.service == OutsideService::ArrowCloud)
    return device_.opens_here
               ? "Tap OPEN ON THIS PHONE, or scan the code with another device."
               : "Scan the code with your phone, check the code matches, and approve it on "
                 "ArrowCloud.";
  if (r.s.Link == "connecting") return "Reaching GrooveStats…";
  if (r.reconnecting) return "Reaching GrooveStats again…";
  return device_.opens_here
             ? "Tap SIGN IN ON THIS PHONE and sign in to GrooveStats, then come back here. Keep "
               "the game open. Or scan the code with another phone."
             : "Scan the code with your phone and sign in to GrooveStats there.";
}

// Called from both the timer and the change message, so it must bear being run again on an
// unchanged record. Nothing happens without a record, and a state it doesn't know leaves the
// screen as it is.
void LinkScreen::Follow() {
  if (leaving_ || done_ || target_.id.empty()) return;
  const std::optional<LinkRecord> record = Record();
  if (!record) return;
  const LinkRecord& r = *record;
  const std::string& link = r.s.Link;
  if (In(d_.showing, link)) {
    // "\x01" stands for no address drawn yet, so even an empty address is new the first time. A
    // GrooveStats record in "connecting" with no address opens the panel once; when the address
    // arrives it differs from the empty one and the panel is drawn again with its code.
    const bool fresh = r.s.Url != shown_url_.value_or("\x01");
    if (fresh) {
      shown_url_ = r.s.Url;
      if (!r.s.Url.empty()) shown_once_ = true;
      if (root_) {
        ShowCode(code_panel_, r.s.QR);
        code_block_->visible(true);
        code_block_->child("Label")->visible(!r.code.empty());
        code_->visible(!r.code.empty()).settext(r.code);
        open_->visible(device_.opens_here && !r.s.Url.empty());
      }
      if (!d_.status_every_tick) Status(ShowingStatus(r), Tone::Normal);
    }
    if (d_.status_every_tick) Status(ShowingStatus(r), Tone::Normal);
    // Outside the fresh check, because the time left runs down while the address stays the same.
    if (root_)
      time_->settext("on " + d_.address(addresses_) + " · " + TimeLeft(r.s.SecondsLeft) + " left");
    return;
  }
  // For ArrowCloud, a record that already reads "linked" when the screen opens is passed over
  // until an address has been shown.
  if (link == "linked" && (!d_.success_needs_shown || shown_once_)) return Succeed(r);
  const char* words = link == "expired"     ? d_.expired
                      : link == "cancelled" ? d_.cancelled
                      : link == "failed"    ? d_.failed
                                            : nullptr;
  if (!words) return;
  ResetPanel();
  retry_ = true;
  // The service's own error is preferred, but only for "failed"; an expired or cancelled link
  // keeps the design's words.
  const std::string why = link == "failed" && !r.s.Error.empty() ? r.s.Error : std::string(words);
  Status(why + "  " + (device_.touch_first ? "Tap to try again." : "Press Start to try again."),
         Tone::Failure);
}

// Setting done_ first makes later calls of Follow return at once, so the sound and the leave timer
// start only once.
void LinkScreen::Succeed(const LinkRecord& r) {
  done_ = true;
  retry_ = false;
  ResetPanel();
  if (root_) {
    dim_->visible(false);
    status_->stoptweening().linear(0.2).y(status_up_y_);
    hints_->stoptweening().linear(0.2).diffusealpha(0);
  }
  const std::string linked =
      r.s.Name.empty()
          ? "Linked to " + std::string(d_.name) + "."
          : FormatPrintf("Linked to " + std::string(d_.name) + " as %s.", {Value(r.s.Name)});
  Status(linked + d_.success_tail, Tone::Success);
  PlayCommonSound("start");
  if (scene::Actor* root = root_.get())
    after_ = root->timers().after(kDoneSeconds, [this] { Leave(); });
}

// Reached from the player's input and from the timer after success; the flag lets only the first
// call through. The cancel goes out before the screen change, and an empty back target leads to
// the account page.
void LinkScreen::Leave() {
  if (leaving_) return;
  leaving_ = true;
  if (const std::optional<LinkRecord> r = Record(); r && In(d_.under_way, r->s.Link))
    (Quorlavine(cx_.system).*d_.cancel)(target_.id);
  cx_.screens.go_to(target_.back.empty() ? std::string(kAccountPage) : target_.back);
}

void LinkScreen::OpenHere() {
  // Needs an address already drawn and a device that may open it. BrowserMayOpen then compares it
  // with the service's address, and the status changes only if the machine reports that the
  // browser opened.
  if (!shown_url_ || !device_.opens_here) return;
  if (!BrowserMayOpen(*shown_url_, d_.address(addresses_))) return;
  if (cx_.machine.OpenUrl(*shown_url_)) Status(d_.after_open, Tone::Normal);
}

bool LinkScreen::Input(const InputEvent& event) {
  return PageButtons(
      event, leaving_, [this] { Leave(); },
      [this] {
        // Retry is asked first because a failed link leaves its old address in shown_url_; the
        // other way round, a touch device would try to open that address instead of starting
        // again.
        if (retry_)
          Begin();
        else if (device_.touch_first && shown_url_ && !done_)
          OpenHere();
      });
}

void LinkScreen::Tap(double x, double y) {
  if (!TakeTap(cx_, leaving_)) return;
  if (Pressed(open_, x, y))
    OpenHere();
  else if (retry_)
    Begin();
}

void LinkScreen::Status(const std::string& text, Tone tone) {
  if (!root_) return;
  status_->settext(text);
  status_->diffuse(tone == Tone::Failure   ? Look::Colors.Pink
                   : tone == Tone::Success ? Look::Colors.Green
                                           : Look::Colors.Text);
}

// InstallOverlayScreen is given a type and not a design, so each service gets a type of its own
// that picks its design.
template <OutsideService S>
struct ServiceScreen : LinkScreen {
  explicit ServiceScreen(const OnlineContext& cx) : LinkScreen(cx, DesignOf(S)) {}
};

}  // namespace

// Returns the slot itself, so callers can set or clear the target through the reference.
std::optional<OutsideTarget>& OutsideTargetOf(const SystemSide& cx, OutsideService service) {
  Targets& t = cx.part<Targets>();
  return service == OutsideService::ArrowCloud ? t.arrowcloud : t.groovestats;
}

LinkDevice ReadLinkDevice(const OnlineContext& cx) {
  LinkDevice d;
  d.touch_first = Look::TouchFirst(cx.system);
  const std::optional<MachineState> machine = Quorlavine(cx.system).GetMachine();
  // A machine outside home coin mode, or one that is paired, counts as shared, and there the
  // address isn't opened on the device even with touch. Without a machine state, the coin mode
  // alone decides.
  const bool shared = cx.machine.coin_mode() != CoinMode::Home || (machine && machine->Paired);
  d.opens_here = d.touch_first && !shared;
  return d;
}

std::string TimeLeft(double seconds) {
  // Rounds down and stops at zero: 65.9 becomes 65 and reads "1:05", while -0.5 becomes -1 and
  // then 0, which reads "0:00".
  const int s = std::max(0, static_cast<int>(std::floor(seconds)));
  return FormatPrintf("%d:%02d",
                      {Value(static_cast<double>(s / 60)), Value(static_cast<double>(s % 60))});
}

void InstallOutsideLinkScreens(const OnlineContext& cx) {
  InstallOverlayScreen<ServiceScreen<OutsideService::GrooveStats>>(cx, kGrooveStatsScreen);
  InstallOverlayScreen<ServiceScreen<OutsideService::ArrowCloud>>(cx, kArrowCloudScreen);
}

}  // namespace qlv::online
