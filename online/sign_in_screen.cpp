/*
 * Runs the sign-in screen from the first request for a code to the move to the next screen.
 * Entering starts an attempt, at once or after the add target's side has been prepared, and the
 * attempt's handlers redraw the panel when a code arrives, the sign-in is approved or it fails.
 * Approval leads to a closing sentence, by way of making a profile for the add target or bringing
 * a remote player's profile. A timer then leaves the screen. The flags for leaving, done and retry
 * decide what a late callback or a button press may still do.
 */
#include "online/sign_in_screen.hpp"

#include <algorithm>
#include <array>
#include <string_view>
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
#include "online/accounts.hpp"
#include "online/overlay_screen.hpp"
#include "online/page_input.hpp"
#include "online/remote_follow.hpp"
#include "online/requests.hpp"
#include "online/sign_in.hpp"
#include "platform/display.hpp"
#include "platform/players.hpp"
#include "platform/profiles.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "platform/touch_controls.hpp"
#include "platform/value.hpp"
#include "players/offline_client.hpp"
#include "players/sign_in.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/runtime.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "scene/timers.hpp"

namespace qlv::online {
namespace {

constexpr const char* kDefaultBack = "ScreenQuorlavine";
constexpr const char* kGettingCode = "Getting a code…";
// Used twice when a side is prepared, once before joining it and once after, so the add target
// asks for its code about 0.2 seconds after entering.
constexpr double kSideStepSeconds = 0.1;
constexpr double kGoodWaitSeconds = 2.2, kBadWaitSeconds = 3;

enum class Tone { Quiet, Good, Bad };
// What a press or tap repeats after a failure. Begin asks for a whole new sign-in, while Keep
// repeats only the making of the profile, with the account already approved.
enum class Retry { None, Begin, Keep };

// Holds the target between the code that asks for the screen and the screen itself. The screen
// copies it when constructed, so a later change does not reach a screen that is already up.
struct Handoff {
  std::optional<SignInScreenTarget> target;
};

std::string Text(const OnlineContext& cx, const char* key) {
  return cx.theme.get_string(kSignInSection, key);
}

// The screen while it is up. Every handler and timer does nothing once it is leaving.
class SignInScreen : public std::enable_shared_from_this<SignInScreen> {
 public:
  explicit SignInScreen(const OnlineContext& cx)
      : cx_(cx),
        target_(SignInTargetOf(cx).value_or(DefaultSignInTarget(cx))),
        device_(ReadSignInDevice(cx)) {}

  std::unique_ptr<scene::Frame> Build();
  void Enter();
  void Exit();
  void Tap(double x, double y);

 private:
  // The side used for the add target, with what Tidy needs to know to undo the screen's changes to
  // it.
  struct AddSide {
    PlayerNumber player = PlayerNumber::P1;
    // Whether the side was joined before the screen touched it. It stays true even if
    // ChooseAddSide then unjoins the side.
    bool joined = false;
    // Set on approval. From then until kept is true, leaving the screen signs this account out.
    std::optional<OnlineAccount> account;
    bool kept = false;
  };

  bool Input(const InputEvent& event);
  void ChooseAddSide();
  void Begin();
  void Shown(const SignInLink& link);
  void Approved(const OnlineAccount& account);
  void Failed(const std::string& message);
  void Keep();
  void Finish(const std::string& sentence, bool bad);
  void Leave();
  void Tidy();
  void OpenHere();
  void DoRetry();
  void Status(const std::string& text, Tone tone);
  void WaitingLook();
  void After(double seconds, std::function<void()> fn);
  std::string SignedInSentence(const OnlineAccount* account) const;
  std::string Back() const;
  std::string SiteAddress() const;
  bool OpenButtonShows() const;
  Color Tint() const;

  const OnlineContext& cx_;
  SignInScreenTarget target_;
  SignInDevice device_;
  // leaving_ silences handlers and timers, done_ is set once the closing sentence is up, and
  // tidied_ lets Leave and Exit both call Tidy while its work is done once.
  bool leaving_ = false, done_ = false, tidied_ = false;
  Retry retry_ = Retry::None;
  // The page where the sign-in is approved, known from Shown until the next Begin. It outlives a
  // failure, so retry_ has to be looked at before it is used.
  std::optional<std::string> approval_url_;
  std::optional<AddSide> add_;
  std::shared_ptr<SignInAttempt> attempt_;
  scene::Timer due_;  // what comes next, after a moment
  std::vector<Subscription> input_;

  // Build hands the tree to its caller, so the raw pointers below do not own what they point at.
  // The methods that redraw check root_ before using them.
  scene::ActorRef root_;
  scene::Quad* dim_ = nullptr;
  scene::Frame* qr_ = nullptr;
  scene::Sprite* icon_ = nullptr;
  scene::Frame* code_block_ = nullptr;
  scene::Text* code_ = nullptr;
  scene::Text* at_ = nullptr;
  scene::Frame* open_ = nullptr;
  scene::Text* status_ = nullptr;
  scene::Frame* hints_ = nullptr;
  // The side length the QR mesh is made for, kept because the link arrives long after Build has
  // worked out the layout.
  double square_ = 0;
  double status_up_y_ = 0;
};

// A target with a side takes that player's colour. A profile link, or an add target without a
// side, is cyan.
Color SignInScreen::Tint() const {
  if (target_.pn) return Look::PlayerColor(SideOf(*target_.pn));
  return Look::Colors.Cyan;
}

// Positions inside the panel are measured from its centre, so left and top are negative. The parts
// for later stages are made here but hidden, and the handlers only switch them on, fill them or
// move them.
std::unique_ptr<scene::Frame> SignInScreen::Build() {
  const double w = cx_.display.width(), h = cx_.display.height();
  const bool portrait = IsPortraitScreen(cx_.system);
  const SignInLayout lay = LayOutSignIn(w, h, portrait, device_.phone);
  square_ = lay.square;
  const Color tint = Tint();

  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("SignIn"));
  root_ = root->ref();

  const char* title = target_.add ? "TitleAdd" : target_.dir ? "TitleLink" : "Title";
  root->add(Look::Header(cx_.system, {.title = Text(cx_, title), .color = tint}));

  std::string explanation;
  if (target_.add) {
    explanation = "Your profile is made on this device and linked to your account.";
  } else if (target_.dir) {
    explanation = "Linking the profile " + target_.name.value_or("on this device") +
                  " to your Quorlavine account.";
  } else if (target_.pn) {
    const Value number(target_.pn == "P2" ? 2.0 : 1.0);
    explanation =
        FormatPrintf(target_.remote ? "Player %s: sign in to play with your Quorlavine profile."
                                    : "Signing in Player %s for this game.",
                     {number});
  }
  // In portrait the text starts 30 below the back button, but no higher than 120.
  const double explain_y = portrait ? std::max(120.0, Look::BackButtonBottom(cx_.system) + 30) : 84;
  root->add(scene::Text::make(Look::Fonts.Body16)
                .name("Explanation")
                .xy(w / 2, explain_y)
                .diffuse(Look::Colors.Text)
                .wrapwidthpixels(w - 60)
                .settext(explanation));

  // The panel is placed by its centre, so portrait adds half its height to keep its top edge 40
  // below the explanation's position.
  const double panel_y = portrait ? explain_y + 40 + lay.panel_h / 2 : h / 2 + 16;
  scene::Frame& panel = root->add(scene::Frame::make().name("Panel").xy(w / 2, panel_y));
  panel.add(Look::Panel(cx_.system, {.w = lay.panel_w,
                                     .h = lay.panel_h,
                                     .color = tint,
                                     .glow = true,
                                     .fill = 0.9,
                                     .Name = "Glass"}));

  // The square on the left (landscape) or on top (portrait), the texts beside or under it.
  const double sq = lay.square;
  const double sq_x = portrait ? 0 : -lay.panel_w / 2 + 35 + sq / 2;
  const double sq_y = portrait ? -lay.panel_h / 2 + 30 + sq / 2 : 0;
  scene::Frame& square = panel.add(scene::Frame::make().name("Square").xy(sq_x, sq_y));
  // Stands in for the QR code while there is none. WaitingLook brings it back whenever a code is
  // dropped.
  dim_ = &square.add(scene::Quad::make().name("Dim").size(sq, sq).diffuse(Color{1, 1, 1, 0.08}));
  qr_ = &square.add(scene::Frame::make().name("QR").visible(false));
  // A QR code needs a light ground and border to be readable, so the white quad lies under the
  // modules and is added before them.
  qr_->add(scene::Quad::make().name("Margin").size(sq, sq).diffuse(Color{1, 1, 1, 1}));
  // Empty until Shown fills it. Shown finds it by this name and casts it to a Mesh, so its name
  // and type must change together with that code.
  qr_->add(scene::Mesh::make(scene::MeshMode::Quads).name("Modules"));
  icon_ = &square.add(scene::Sprite::make(Look::Art(cx_.system, "modes/account.png"))
                          .name("AccountIcon")
                          .diffuse(tint)
                          .blend(scene::BlendMode::Add)
                          .visible(false));
  icon_->zoomto(0.62 * sq, 0.62 * sq);

  // In landscape the text column keeps 20 clear of both the square and the panel's edge. With a
  // panel 700 wide and a square of 260, sq_x is -185 and the square ends at -55, so the centre is
  // 147.5 and the width 365, which spans -35 to 330.
  const double text_x = portrait ? 0 : (sq_x + sq / 2 + lay.panel_w / 2) / 2;
  const double text_w = portrait ? lay.panel_w - 40 : lay.panel_w / 2 - 20 - (sq_x + sq / 2) - 20;
  const double text_top = portrait ? sq_y + sq / 2 + 28 : -sq / 2 + 14;
  code_block_ =
      &panel.add(scene::Frame::make().name("CodeBlock").xy(text_x, text_top).visible(false));
  code_block_->add(scene::Text::make(Look::Fonts.Body16)
                       .name("Label")
                       .diffuse(Look::Colors.Dim)
                       .maxwidth(text_w)
                       .settext(Text(cx_, "YourCode")));
  code_ = &code_block_->add(scene::Text::make(Look::Fonts.Display48)
                                .name("Code")
                                .y(portrait ? 40 : 44)
                                .diffuse(Look::Colors.Gold)
                                .maxwidth(text_w));
  at_ = &code_block_->add(scene::Text::make(Look::Fonts.Body16)
                              .name("At")
                              .y(portrait ? 80 : 88)
                              .diffuse(Look::Colors.Text)
                              .maxwidth(text_w));
  // At least a fingertip high, and the status line's place in portrait is worked out from it too,
  // so a taller button pushes that line down.
  const double open_h = std::max(40.0, Look::Fingertip(cx_.system));
  open_ = &code_block_->add(scene::Frame::make()
                                .name("OpenHere")
                                .y((portrait ? 80 : 88) + 18 + open_h / 2)
                                .visible(false));
  open_->add(scene::Quad::make()
                 .name("Hit")
                 .size(std::min(text_w, 260.0), open_h)
                 .diffuse(Color{tint.r, tint.g, tint.b, 0.85}));
  open_->add(scene::Text::make(Look::Fonts.Body16)
                 .name("Label")
                 .diffuse(Look::Colors.Night)
                 .maxwidth(std::min(text_w, 260.0) - 12)
                 .settext(Text(cx_, "OpenHere")));

  // In portrait the status goes below the room kept for the code and the button. In landscape it
  // sits 24 above the square's lower edge.
  const double status_y = portrait ? text_top + 110 + open_h : sq / 2 - 24;
  // Where Finish slides the status once the code block is hidden: the middle of the panel in
  // landscape, near the top of the text area in portrait.
  status_up_y_ = portrait ? text_top + 44 : 0;
  status_ = &panel.add(scene::Text::make(Look::Fonts.Body16)
                           .name("Status")
                           .xy(text_x, status_y)
                           .diffuse(Look::Colors.Text)
                           .wrapwidthpixels(text_w)
                           .maxheight(2 * (lay.panel_h / 2 - 12 - status_y))
                           .settext(kGettingCode));

  const char* touch_hints = device_.opens_here ? "HintsTouch" : "HintsTouchNoOpen";
  hints_ = &root->add(Look::Hints(
      cx_.system,
      {.text = Text(cx_, "Hints"),
       .touch = device_.touch_first ? std::optional(Text(cx_, touch_hints)) : std::nullopt}));

  // shared_from_this needs a shared_ptr that already owns the screen, so Build cannot be called
  // from the constructor or on a screen held in another way.
  Look::OnTouchTap(*root, shared_from_this(), &SignInScreen::Tap);
  return root;
}

// The buttons are taken before anything starts, so the player can leave while a side is still
// being prepared.
void SignInScreen::Enter() {
  Look::TakeEveryPlayersInput(cx_.screens, shared_from_this(), &SignInScreen::Input, input_);
  if (target_.add)
    ChooseAddSide();
  else
    Begin();
}

// leaving_ is set before the cancel so that no handler the cancel may set off can redraw or
// restart anything. If Leave ran first, tidied_ keeps the side from being undone twice.
void SignInScreen::Exit() {
  leaving_ = true;
  if (attempt_) attempt_->Cancel();
  Tidy();
  input_.clear();
}

// The timer belongs to the root, so nothing is scheduled once the tree is gone. leaving_ is tested
// when the timer fires, not when it is set. Only one timer is held, so a new one takes the place
// of the last.
void SignInScreen::After(double seconds, std::function<void()> fn) {
  if (scene::Actor* root = root_.get())
    due_ = root->timers().after(seconds, [this, fn = std::move(fn)] {
      if (!leaving_) fn();
    });
}

// The add target's side: the master player when joined, else player 1. A side holding a
// profile or a sign-in is let go of (nobody is signed out) and joined afresh.
void SignInScreen::ChooseAddSide() {
  Players& players = cx_.players;
  AddSide side;
  side.player =
      players.is_side_joined(players.master_player()) ? players.master_player() : PlayerNumber::P1;
  // Read before any unjoining, because Tidy must know how the side was found.
  side.joined = players.is_side_joined(side.player);
  const std::optional<ProfileInfo> profile = players.profile(side.player);
  // A joined side with neither a saved profile nor a sign-in is used as it is.
  if (side.joined && ((profile && profile->persistent) ||
                      Quorlavine(cx_.system).GetAccount(side.player).SignedIn()))
    players.unjoin_player(side.player);
  add_ = side;
  Status(kGettingCode, Tone::Quiet);
  After(kSideStepSeconds, [this] {
    // Asked again after the pause, since the side is still joined if there was nothing to let go
    // of.
    if (!cx_.players.is_side_joined(add_->player)) cx_.players.join_player(add_->player);
    After(kSideStepSeconds, [this] { Begin(); });
  });
}

// Serves both the first request and a retry. A retry for the add target keeps the side already
// chosen in add_ and does not go through ChooseAddSide again.
void SignInScreen::Begin() {
  retry_ = Retry::None;
  approval_url_.reset();
  WaitingLook();
  Status(kGettingCode, Tone::Quiet);
  SignInTarget target;
  target.dir = target_.dir;
  // The side chosen for adding wins over one named by the target. With a dir as well, the attempt
  // links the profile and does not sign in the side.
  const std::optional<std::string> pn =
      add_ ? std::optional(std::string(ShortName(add_->player))) : target_.pn;
  // Only the add target asks for a sign-in that is kept. Others made for a side count as being for
  // this credit, so CancelCreditAttempts ends them.
  target.keep = target_.add;
  if (attempt_) attempt_->Cancel();
  // The screen holds the attempt and the attempt holds these handlers, so a strong pointer here
  // would keep both alive for good.
  std::weak_ptr<SignInScreen> weak = weak_from_this();
  auto live = [weak] {
    std::shared_ptr<SignInScreen> s = weak.lock();
    return s && !s->leaving_ ? s : nullptr;
  };
  SignInHandlers handlers;
  handlers.shown = [live](const SignInLink& link) {
    if (auto s = live()) s->Shown(link);
  };
  handlers.approved = [live](const OnlineAccount& account) {
    if (auto s = live()) s->Approved(account);
  };
  handlers.failed = [live](const std::string& message) {
    if (auto s = live()) s->Failed(message);
  };
  // With nobody to sign in, the failure goes through the usual handler, so the player sees the
  // same message and retry as for any other failure.
  if (!target.dir && !pn) {
    attempt_.reset();
    handlers.failed(kNoTarget);
    return;
  }
  if (pn) target.pn = SideOf(*pn);
  attempt_ = cx_.functions.call(fn::StartSignIn, std::move(target), std::move(handlers));
}

void SignInScreen::WaitingLook() {
  if (!root_) return;
  dim_->visible(true);
  qr_->visible(false);
  icon_->visible(false);
  code_block_->visible(false);
  open_->visible(false);
}

// The link's page must be stored before OpenButtonShows is asked, since that reads approval_url_.
// Without a QR code the square stays blank and the code text is what the player uses.
void SignInScreen::Shown(const SignInLink& link) {
  approval_url_ = link.verify_url;
  if (root_) {
    static_cast<scene::Mesh*>(qr_->child("Modules"))->set_vertices(QRVertices(link.qr, square_));
    dim_->visible(false);
    qr_->visible(!link.qr.empty());
    code_block_->visible(true);
    code_->settext(link.code);
    const std::string short_url = ShortUrl(approval_url_.value_or(""));
    at_->settext(short_url.empty() ? std::string() : "at " + short_url);
    open_->visible(OpenButtonShows());
  }
  if (device_.opens_here)
    Status("Tap OPEN ON THIS PHONE, or scan the code with another device.", Tone::Quiet);
  else
    Status("Scan with your phone, or type the code at " + ShortUrl(SiteAddress()) + "/link.",
           Tone::Quiet);
}

// A failure or the closing sentence rules the button out even though approval_url_ is still set
// then.
bool SignInScreen::OpenButtonShows() const {
  return device_.opens_here && approval_url_ && !approval_url_->empty() && retry_ == Retry::None &&
         !done_;
}

// An account without a name reads "Signed in as you."
std::string SignInScreen::SignedInSentence(const OnlineAccount* account) const {
  return FormatPrintf("Signed in as %s.", {Value(AccountName(account).value_or("you"))});
}

// The attempt is let go of first, since it is over and a later Leave has nothing to cancel. The
// add target goes on to Keep, a remote side waits for its profile, and the rest finish at once.
void SignInScreen::Approved(const OnlineAccount& account) {
  attempt_.reset();
  if (root_) {
    dim_->visible(false);
    qr_->visible(false);
    code_block_->visible(false);
    icon_->visible(true);
  }
  if (add_) {
    add_->account = account;
    Keep();
    return;
  }
  const std::string sentence = SignedInSentence(&account);
  if (!target_.remote || !target_.pn) return Finish(sentence, false);
  std::weak_ptr<SignInScreen> weak = weak_from_this();
  // This may end after the player has left, so its callbacks hold the screen weakly and check
  // leaving_. An empty message means the profile came. Otherwise the sign-in still stands, but the
  // closing sentence is shown as bad news and stays longer.
  BringRemoteProfile(
      cx_, SideOf(*target_.pn), account,
      [weak](const std::string& text) {
        if (auto s = weak.lock(); s && !s->leaving_) s->Status(text, Tone::Quiet);
      },
      [weak, sentence](const std::string& message) {
        auto s = weak.lock();
        if (!s || s->leaving_) return;
        if (!message.empty())
          s->Finish(sentence + "  " + message + " Playing without a profile.", true);
        else
          s->Finish(sentence, false);
      });
}

// The old code no longer works, so it is taken off the screen before the retry is offered.
void SignInScreen::Failed(const std::string& message) {
  attempt_.reset();
  retry_ = Retry::Begin;
  WaitingLook();
  Status(ProfileSignIn::FailureLine(message, device_.try_again), Tone::Bad);
}

// Needs add_ with its account set, which Approved does just before calling it. A retry comes
// straight here, so the player does not have to approve the sign-in again.
void SignInScreen::Keep() {
  retry_ = Retry::None;
  const OnlineAccount account = *add_->account;
  Status(FormatPrintf("Signed in as %s. Making your profile…",
                      {Value(AccountName(&account).value_or("you"))}),
         Tone::Quiet);
  std::weak_ptr<SignInScreen> weak = weak_from_this();
  cx_.functions.call(
      fn::KeepProfile, add_->player, account,
      [weak](const std::string& text) {
        if (auto s = weak.lock(); s && !s->leaving_) s->Status(text, Tone::Quiet);
      },
      [weak, account](bool ok, const std::string& message, const std::optional<std::string>& id,
                      const std::optional<PreparedHere>& here) {
        auto s = weak.lock();
        if (!s || s->leaving_) return;
        if (!ok) {
          // kept stays false here, so leaving instead of trying again signs the account out.
          s->retry_ = Retry::Keep;
          s->Status(ProfileSignIn::FailureLine(message, s->device_.try_again), Tone::Bad);
          return;
        }
        // Set before Finish, whose timer leads to Tidy: the account is then left signed in, though
        // the side is still unjoined.
        s->add_->kept = true;
        Sync(s->cx_);
        std::string name;
        // The profile's own name on this device is preferred, and the account's name is used when
        // the id is missing or not in the list.
        if (id && s->cx_.profiles)
          for (const ProfileInfo& p : s->cx_.profiles->local_profiles())
            if (p.id == *id) name = p.display_name;
        if (name.empty()) name = AccountName(&account).value_or("Your profile");
        const Value n(name);
        std::string sentence;
        // The order matters, because the first two cases both have a linked profile. If the one
        // here is "A" and the kept id is "B" or missing, the first sentence is used; if both are
        // "A", the second. An unlinked one gives the third, and none at all the fourth.
        if (here && here->linked && here->id != id.value_or(""))
          sentence = FormatPrintf("%s on this device is already linked to your account.", {n});
        else if (here && here->linked)
          sentence = FormatPrintf("Your profile %s is already on this device, linked.", {n});
        else if (here)
          sentence = FormatPrintf("Your profile %s is linked again.", {n});
        else
          sentence = FormatPrintf("Your profile %s is ready.", {n});
        // A message with a kept profile: the sign-in was kept for this session only.
        if (!message.empty()) sentence += "  " + message;
        s->Finish(sentence, !message.empty());
      });
}

// With done_ set and retry_ cleared, Start neither opens the page nor tries again while the
// sentence is being read.
void SignInScreen::Finish(const std::string& sentence, bool bad) {
  done_ = true;
  retry_ = Retry::None;
  if (root_) {
    open_->visible(false);
    status_->stoptweening().linear(0.2).y(status_up_y_);
    hints_->stoptweening().linear(0.2).diffusealpha(0);
  }
  Status(sentence, bad ? Tone::Bad : Tone::Good);
  PlayCommonSound("start");
  After(bad ? kBadWaitSeconds : kGoodWaitSeconds, [this] { Leave(); });
}

// The service's site: the address the client is given, else the built-in one.
std::string SignInScreen::SiteAddress() const {
  const std::string server = Quorlavine(cx_.system).GetServer();
  return server.empty() ? std::string(kDefaultServer) : server;
}

// A back_step wins over a fixed name. It is called only on leaving, so it can answer from how
// things stand at that moment.
std::string SignInScreen::Back() const {
  if (target_.back_step) return target_.back_step();
  return target_.back.empty() ? std::string(kDefaultBack) : target_.back;
}

// The side is tidied before the next screen is asked for, so that screen does not find a
// half-finished sign-in on it.
void SignInScreen::Leave() {
  if (leaving_) return;
  leaving_ = true;
  if (attempt_) attempt_->Cancel();
  Tidy();
  cx_.screens.go_to(Back());
}

// A sign-in approved but not kept with a profile is signed out; the side is unjoined when it
// was approved or was not joined before the screen.
void SignInScreen::Tidy() {
  if (tidied_ || !add_) return;
  tidied_ = true;
  // Without an approval, a side joined before the screen stays joined and one the screen joined is
  // let go. With one, the side is always unjoined, and is signed out first if no profile was kept.
  if (add_->account && !add_->kept) Quorlavine(cx_.system).SignOut(add_->player);
  if (add_->account || !add_->joined) cx_.players.unjoin_player(add_->player);
}

void SignInScreen::OpenHere() {
  if (!approval_url_) return;
  // Only the service's own secure page is handed to the browser.
  if (!approval_url_->starts_with("https://")) return;
  // Opening pages is optional: if the function is not defined or returns false, the status keeps
  // its earlier instructions. The approval itself comes back through the attempt's handlers, not
  // from here.
  const auto* open = cx_.functions.find(fn::OpenUrl);
  if (open && (*open)(*approval_url_))
    Status("Approve it in your browser, then come back here.", Tone::Quiet);
}

void SignInScreen::DoRetry() {
  // Cleared before the call, not after, because the call can fail at once. Begin without a target
  // sets retry_ again through Failed, and clearing it afterwards would lose that retry.
  const Retry retry = std::exchange(retry_, Retry::None);
  if (retry == Retry::Begin) Begin();
  if (retry == Retry::Keep) Keep();
}

// Every player's buttons are the screen's while it is up; only first presses count.
bool SignInScreen::Input(const InputEvent& event) {
  return PageButtons(
      event, leaving_, [this] { Leave(); },
      [this] {
        // The retry is tested first because approval_url_ is still set after a failure, and Start
        // would otherwise open the page of the dead code.
        if (retry_ != Retry::None)
          DoRetry();
        else if (device_.opens_here && approval_url_ && !done_)
          OpenHere();
      });
}

void SignInScreen::Tap(double x, double y) {
  if (!TakeTap(cx_, leaving_)) return;
  // After a failure a tap anywhere outside the button tries again, so the target does not have to
  // be hit exactly.
  if (Pressed(open_, x, y))
    OpenHere();
  else if (retry_ != Retry::None)
    DoRetry();
}

void SignInScreen::Status(const std::string& text, Tone tone) {
  if (!root_) return;
  status_->settext(text);
  status_->diffuse(tone == Tone::Bad    ? Look::Colors.Pink
                   : tone == Tone::Good ? Look::Colors.Green
                                        : Look::Colors.Text);
}

}  // namespace

// Returns the stored target itself, so callers set it by assigning through the reference, and must
// do so before the screen is constructed.
std::optional<SignInScreenTarget>& SignInTargetOf(const SystemSide& cx) {
  return cx.part<Handoff>().target;
}

// With the master player not joined the target stays empty, and Begin then reports that there is
// no one to sign in.
SignInScreenTarget DefaultSignInTarget(const OnlineContext& cx) {
  Players& players = cx.players;
  const PlayerNumber pn = players.master_player();
  SignInScreenTarget target;
  if (!players.is_side_joined(pn)) return target;
  const std::optional<ProfileInfo> profile = players.profile(pn);
  const std::string name = profile ? profile->display_name : std::string();
  // A profile stored on this machine is linked by its directory. A joined side with any other
  // profile, or none, is signed in as a player.
  if (profile && profile->dir.find("LocalProfiles/") != std::string::npos) {
    target.dir = profile->dir;
    target.name = name;
  } else {
    target.pn = std::string(ShortName(pn));
    target.name = name;
  }
  return target;
}

SignInDevice ReadSignInDevice(const OnlineContext& cx) {
  SignInDevice d;
  const std::string platform = cx.display.platform_name();
  const std::string_view p = platform;
  // "Android TV" also starts with "Android", so it has to be ruled out by its own test.
  d.phone = p.starts_with("iOS") || (p.starts_with("Android") && !p.starts_with("Android TV"));
  const std::optional<MachineState> machine = Quorlavine(cx.system).GetMachine();
  // A phone paired as a machine does not offer to open the page. When the client has no machine
  // state, the phone counts as unpaired.
  d.opens_here = d.phone && !(machine && machine->Paired);
  d.touch_first = Look::TouchFirst(cx.system);
  d.try_again = d.touch_first ? "Tap to try again." : "Press Start to try again.";
  return d;
}

// The smallest limit wins for each size. A landscape screen of 854 by 480 gives a panel of 700 by
// 330 and a square of 260, the least of 260, 280 and 280, or 220 on a phone. In portrait, 480 by
// 854 gives 440 by 560 and a square of 257.6, again 220 on a phone.
SignInLayout LayOutSignIn(double w, double h, bool portrait, bool phone) {
  SignInLayout lay;
  if (portrait) {
    lay.panel_w = std::min(w - 40, 460.0);
    lay.panel_h = std::min(h - 260, 560.0);
    lay.square = std::min({lay.panel_w - 100, 0.46 * lay.panel_h, phone ? 220.0 : 300.0});
  } else {
    lay.panel_w = std::min(w - 40, 700.0);
    lay.panel_h = std::min(h - 150, 340.0);
    lay.square = std::min({lay.panel_h - 70, 0.4 * lay.panel_w, phone ? 220.0 : 280.0});
  }
  return lay;
}

void InstallSignInScreen(const OnlineContext& cx) {
  InstallOverlayScreen<SignInScreen>(cx, kSignInScreen);
}

}  // namespace qlv::online
