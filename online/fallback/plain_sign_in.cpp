/*
 * Shows each joined player a panel with a sign-in code, its QR code and buttons, and drives the
 * sign-ins until the screen can go on. `Build` lays out the whole tree with the panels hidden;
 * `Enter` then queues "Begin", which takes over input, starts the sign-ins that are wanted and
 * begins the tick chain. Ticks, presses, taps and the client's change messages all lead to
 * `Refresh`, which reads both sides anew, so the panels keep no account state but the code last
 * drawn. `leaving_` closes the screen: once `MoveOn` or `Exit` has set it, ticks, presses and taps
 * no longer act.
 */
#include "online/fallback/plain_sign_in.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <variant>

#include "core/colors.hpp"
#include "core/screen_names.hpp"
#include "frontend/later_subsystems.hpp"
#include "online/overlay_screen.hpp"
#include "online/sign_in.hpp"
#include "platform/display.hpp"
#include "platform/input.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "platform/touch_controls.hpp"
#include "players/offline_client.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::online::plain {

// Both the "NewCode" button's visibility and the choice made in `Act` rest on this, so Start does
// what the panel offers. Checking, Starting and Waiting answer false because an answer or a code
// is still on its way.
bool NeedsNewCode(SignInState state) {
  return state == SignInState::Expired || state == SignInState::Denied ||
         state == SignInState::Failed || state == SignInState::SignedOut;
}

std::string TimeLeft(double seconds) {
  // NaN and infinity become 0 and large values stop at 1e9, because converting a double outside
  // the integer's range is undefined. 75.9 gives 75 and so "1:15", -3 gives "0:00", and 3600 gives
  // "60:00", as minutes don't roll over into hours.
  const long long s =
      std::isfinite(seconds)
          ? static_cast<long long>(std::max(0.0, std::floor(std::min(seconds, 1e9))))
          : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  return text;
}

// The strings come through `words`, so the choice of text depends on the arguments alone. The
// offer matters only in the SignedIn state; elsewhere it is ignored.
std::string PanelMessage(const AccountState& account,
                         const std::optional<GrooveStatsImportState>& offer, const Words& words) {
  switch (account.State) {
    case SignInState::Checking:
      return words("Checking", {});
    case SignInState::Starting:
      return words("GettingCode", {});
    case SignInState::Waiting:
      return words("ScanOrVisit", {Value(ShortUrl(account.Url))});
    case SignInState::SignedIn: {
      std::string text = words("SignedInAs", {Value(account.DisplayName)});
      if (!offer) return text;
      std::string more;
      // An open offer goes before whatever `Import` says, and a value of `Import` not listed here
      // leaves `more` empty, so no blank paragraph is added. With `Import` "running", 40 checked
      // of 200, the text is the "SignedInAs" line, an empty line, then "Importing" with 40 and
      // 200.
      if (offer->OfferImport)
        more = words("OfferImport", {Value(offer->Name.empty() ? "GrooveStats" : offer->Name)});
      else if (offer->Import == "sending")
        more = words("ImportStarting", {});
      else if (offer->Import == "running")
        more = words("Importing", {Value(offer->ImportChecked), Value(offer->ImportTotal)});
      else if (offer->Import == "done")
        more = words("ImportDone", {Value(offer->ImportFound)});
      else if (offer->Import == "failed")
        more = words("ImportFailed", {Value(offer->ImportError)});
      if (!more.empty()) text += "\n\n" + more;
      if (offer->CrossPost) text += "\n\n" + words("CrossPost", {});
      return text;
    }
    case SignInState::Denied:
      return words("Denied", {});
    case SignInState::Expired:
      return words("Expired", {});
    case SignInState::Failed:
      return words("Failed", {Value(account.Error)});
    // Leaves the switch for the "NotSignedIn" text below, which also answers a state outside the
    // listed ones.
    case SignInState::SignedOut:
      break;
  }
  return words("NotSignedIn", {});
}

// A side that isn't signed in holds the screen only while `ask` is true, so declining for good
// releases it. An import that is "running" doesn't hold it, while one that is "sending" does. With
// no joined side at all the answer is true.
bool Settled(const std::vector<SideNow>& sides) {
  for (const SideNow& s : sides) {
    if (!s.joined) continue;
    if (!s.account.SignedIn() && s.ask) return false;
    if (s.offer && (s.offer->OfferImport || s.offer->Import == "sending")) return false;
  }
  return true;
}

namespace {

constexpr const char* kSection = kScreenQuorlavineSignIn;
constexpr const char* kFont = "Common Normal";
// The side of the QR square and the height of a button, in screen units. The places of the code,
// the time left and the words are all reckoned from `kQr`, so a change to it moves them along.
constexpr double kQr = 140, kButtonH = 26;

// Has to be owned by a `shared_ptr` before `Build` runs: `weak_from_this` gives an empty pointer
// otherwise, and the callbacks made from it would then do nothing.
class PlainSignInScreen : public std::enable_shared_from_this<PlainSignInScreen> {
 public:
  explicit PlainSignInScreen(const OnlineContext& cx) : cx_(cx) {}
  std::unique_ptr<scene::Frame> Build();
  void Enter();
  void Exit();

 private:
  // One side's actors, as pointers into the tree that `Build` returns; they own nothing and are
  // good only as long as that tree lives.
  struct Panel {
    PlayerNumber pn = PlayerNumber::P1;
    scene::Frame* frame = nullptr;
    scene::Text *heading = nullptr, *words = nullptr, *code = nullptr, *left = nullptr;
    scene::Frame* qr = nullptr;
    scene::Frame *yes = nullptr, *no = nullptr, *renew = nullptr, *never = nullptr;
    std::string drawn_code;  // the code whose QR is drawn
  };
  SideNow Read(PlayerNumber pn) const;
  void Refresh();
  void RefreshPanel(Panel& panel, const SideNow& side, int joined);
  void Tick();
  bool Input(const InputEvent& event);
  void Tap(double x, double y);
  void Act(PlayerNumber pn);
  void Decline(PlayerNumber pn);
  void MoveOn();
  scene::Frame& Button(scene::Frame& parent, const char* name, const char* key, double w);
  std::string Say(const char* key, const std::vector<Value>& values = {}) const {
    return FormatPrintf(cx_.theme.get_string(kSection, key), values);
  }

  // Held by reference, so the context must outlive the screen.
  const OnlineContext& cx_;
  // Goes from false to true once and is not set back, so a screen object serves a single visit.
  bool leaving_ = false;
  // Seconds settled in a row, counted in ticks; a single unsettled tick puts it back to 0.
  double settled_ = 0;
  double panel_w_ = 0, panel_h_ = 0;
  // Index 0 is P1 and index 1 is P2, the same order in which `Refresh` reads the sides.
  std::array<Panel, 2> panels_;
  scene::Frame* timer_ = nullptr;
  scene::Frame* continue_ = nullptr;
  // The input callback and the redirect for each player, held from "Begin" until `Exit` clears
  // them.
  std::vector<Subscription> input_;
};

// Makes a hidden button; the caller places it and shows it. The quad's name "Hit" matters, since
// `Tap` looks that child up to test the point.
scene::Frame& PlainSignInScreen::Button(scene::Frame& parent, const char* name, const char* key,
                                        double w) {
  const Color accent = cx_.functions.call_or(fn::MultiplayerAccentColor, Color{0.3, 0.7, 1, 1});
  scene::Frame& b = parent.add(scene::Frame::make().name(name).visible(false));
  b.add(scene::Quad::make()
            .name("Hit")
            .size(w, kButtonH)
            .diffuse(Color{accent.r, accent.g, accent.b, 0.35}));
  // The width limit is divided by the zoom because it is given in the text's own units: a button
  // 180 wide leaves 172 on screen, which is about 312.7 at zoom 0.55.
  b.add(
      scene::Text::make(kFont).name("Label").zoom(0.55).maxwidth((w - 8) / 0.55).settext(Say(key)));
  return b;
}

std::unique_ptr<scene::Frame> PlainSignInScreen::Build() {
  const double w = cx_.display.width(), h = cx_.display.height();
  // Two panels centred on the quarter points must fit side by side. A screen 640 wide gives 296,
  // which leaves 12 on either side of a panel within its half; wider ones stop at 300.
  panel_w_ = std::min(300.0, w / 2 - 24);
  // Leaves 85 above and 85 below, the lower part being for the Continue button and the help line.
  // At a height of 480 the panel is 310 high and runs from 85 to 395.
  panel_h_ = h - 170;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PlainSignIn"));
  timer_ = &root->add(scene::Frame::make().name("Timer"));
  timer_->on("Tick", [this](scene::Actor&) { Tick(); });
  root->add(scene::Text::make(kFont)
                .name("Explanation")
                .xy(w / 2, 40)
                .zoom(0.7)
                .wrapwidthpixels((w - 40) / 0.7)
                .settext(Say("Explanation")));
  for (std::size_t i = 0; i < 2; ++i) {
    Panel& p = panels_[i];
    p.pn = i == 0 ? PlayerNumber::P1 : PlayerNumber::P2;
    // No x is set here: it depends on how many sides are joined, so `RefreshPanel` sets it along
    // with the visibility.
    p.frame = &root->add(scene::Frame::make()
                             .name(std::string(EngineName(p.pn)))
                             .y(85 + panel_h_ / 2)
                             .visible(false));
    p.frame->add(
        scene::Quad::make().name("Backing").size(panel_w_, panel_h_).diffuse(Color{0, 0, 0, 0.6}));
    p.heading = &p.frame->add(
        scene::Text::make(kFont).name("Heading").y(-panel_h_ / 2 + 18).maxwidth(panel_w_ - 20));
    p.qr = &p.frame->add(
        scene::Frame::make().name("QR").y(-panel_h_ / 2 + 40 + kQr / 2).visible(false));
    p.qr->add(scene::Quad::make().name("Margin").size(kQr, kQr).diffuse(Color{1, 1, 1, 1}));
    p.qr->add(scene::Mesh::make(scene::MeshMode::Quads).name("Modules"));
    p.words =
        &p.frame->add(scene::Text::make(kFont).name("Words").valign(0).zoom(0.6).wrapwidthpixels(
            (panel_w_ - 20) / 0.6));
    p.code = &p.frame->add(scene::Text::make(kFont)
                               .name("Code")
                               .y(-panel_h_ / 2 + 40 + kQr + 18)
                               .maxwidth(panel_w_ - 20));
    p.left = &p.frame->add(
        scene::Text::make(kFont).name("TimeLeft").y(-panel_h_ / 2 + 40 + kQr + 42).zoom(0.6));
    // Two buttons share a row with a gap of 10. A panel 300 wide gives 135 each, centred at -72.5
    // and 72.5. Yes and No take the bottom row and the other two the row above, since a side may
    // show "NewCode" and "Never" together.
    const double half = (panel_w_ - 30) / 2, foot = panel_h_ / 2 - 10 - kButtonH / 2;
    p.yes = &Button(*p.frame, "Yes", "ImportYesButton", half);
    p.yes->xy(-half / 2 - 5, foot);
    p.no = &Button(*p.frame, "No", "ImportNoButton", half);
    p.no->xy(half / 2 + 5, foot);
    p.renew = &Button(*p.frame, "NewCode", "NewCodeButton", half);
    p.renew->xy(-half / 2 - 5, foot - kButtonH - 8);
    p.never = &Button(*p.frame, "Never", "NeverButton", half);
    p.never->xy(half / 2 + 5, foot - kButtonH - 8);
  }
  continue_ = &Button(*root, "Continue", "ContinueButton", 180);
  continue_->xy(w / 2, h - 62).visible(true);
  root->add(scene::Text::make(kFont)
                .name("Help")
                .xy(w / 2, h - 24)
                .zoom(0.55)
                .maxwidth((w - 40) / 0.55)
                .settext(Say("Help")));
  // The callbacks below hold the screen weakly, so they neither keep it alive nor touch it once it
  // has gone.
  std::weak_ptr<PlainSignInScreen> weak = weak_from_this();
  timer_->on("Begin", [weak](scene::Actor&) {
    const std::shared_ptr<PlainSignInScreen> live = weak.lock();
    // "Begin" is queued, so the screen may already be leaving when it runs; input must not be
    // taken over then.
    if (!live || live->leaving_) return;
    live->input_.push_back(live->cx_.screens.add_input_callback([weak](const InputEvent& e) {
      const std::shared_ptr<PlainSignInScreen> s = weak.lock();
      return s && s->Input(e);
    }));
    for (PlayerNumber pn : kPlayers) live->input_.push_back(live->cx_.screens.redirect_input(pn));
    OnlineClient& client = Quorlavine(live->cx_.system);
    // Sign-ins start before the first `Refresh`, so that the panels are painted from the state
    // these calls leave.
    for (PlayerNumber pn : kPlayers)
      if (live->cx_.players.is_player_enabled(pn) && client.ShouldAskToSignIn(pn))
        client.StartSignIn(pn, false);
    live->Refresh();
    // Starts the tick chain; from here each `Tick` queues the next until the screen leaves.
    live->timer_->sleep(kTickSeconds).queuecommand("Tick");
  });
  // Repaints as soon as the client reports a change rather than at the next tick. The settled time
  // is still counted by `Tick` alone.
  for (const char* message : {kQuorlavineAccountChanged, kQuorlavineImportChanged})
    root->on(message, [weak](scene::Actor&) {
      if (const std::shared_ptr<PlainSignInScreen> live = weak.lock(); live && !live->leaving_)
        live->Refresh();
    });
  root->on("TouchTap", [weak](scene::Actor&, const Value& p) {
    const std::shared_ptr<PlainSignInScreen> live = weak.lock();
    const Value x = p.get("X"), y = p.get("Y");
    if (live && x.is_number() && y.is_number()) live->Tap(x.as_number(), y.as_number());
  });
  return root;
}

// The start is queued, not run from the screen's beginning: the screen configuration may give the
// overlay commands of its own first.
void PlainSignInScreen::Enter() {
  timer_->queuecommand("Begin");
}

// Sets `leaving_` first, so a tick still queued ends the chain instead of renewing it.
void PlainSignInScreen::Exit() {
  leaving_ = true;
  input_.clear();
}

SideNow PlainSignInScreen::Read(PlayerNumber pn) const {
  OnlineClient& client = Quorlavine(cx_.system);
  SideNow s;
  s.joined = cx_.players.is_player_enabled(pn);
  s.ask = client.ShouldAskToSignIn(pn);
  s.account = client.GetAccount(pn);
  // Without the offers interface `offer` stays empty, and a signed-in panel then shows just the
  // name.
  if (SignInOffers* offers = SignInOffersOf(client)) s.offer = offers->GetGrooveStats(pn);
  return s;
}

void PlainSignInScreen::Refresh() {
  // Both sides are read before either panel is drawn, because a panel's place depends on whether
  // the other side is joined.
  const std::vector<SideNow> sides = {Read(PlayerNumber::P1), Read(PlayerNumber::P2)};
  const int joined = static_cast<int>(sides[0].joined) + static_cast<int>(sides[1].joined);
  for (std::size_t i = 0; i < 2; ++i) RefreshPanel(panels_[i], sides[i], joined);
}

void PlainSignInScreen::RefreshPanel(Panel& p, const SideNow& side, int joined) {
  p.frame->visible(side.joined);
  if (!side.joined) return;
  const double w = cx_.display.width();
  const bool p1 = p.pn == PlayerNumber::P1;
  // A lone player's panel stands in the middle. With two on a screen 640 wide, P1 is at 160 and P2
  // at 480.
  p.frame->x(joined < 2 ? w / 2 : p1 ? w / 2 - w / 4 : w / 2 + w / 4);
  const std::optional<ProfileInfo> profile = cx_.players.profile(p.pn);
  const std::string name = profile ? profile->display_name : std::string();
  p.heading->settext(name.empty() ? Say("Player", {Value(p1 ? 1 : 2)}) : name);
  const bool waiting = side.account.State == SignInState::Waiting;
  p.qr->visible(waiting && !side.account.QR.empty());
  // The mesh is rebuilt only when the code differs from the one drawn, not at every tick. The cast
  // relies on `Build` having added "Modules" as a `Mesh`.
  if (waiting && side.account.Code != p.drawn_code) {
    static_cast<scene::Mesh*>(p.qr->child("Modules"))
        ->set_vertices(QRVertices(side.account.QR, kQr));
    p.drawn_code = side.account.Code;
  }
  p.code->settext(waiting ? side.account.Code : std::string());
  p.left->settext(waiting ? Say("CodeWorksFor", {Value(TimeLeft(side.account.SecondsLeft))})
                          : std::string());
  // While a code is shown the words start 240 below the panel's top, under the QR code, the code
  // and the time left. Otherwise they move up to 44 below it.
  p.words->y(waiting ? -panel_h_ / 2 + 40 + kQr + 60 : -panel_h_ / 2 + 44)
      .settext(
          PanelMessage(side.account, side.offer,
                       [this](const char* k, const std::vector<Value>& v) { return Say(k, v); }));
  const bool offer = side.offer && side.offer->OfferImport;
  p.yes->visible(offer);
  p.no->visible(offer);
  p.renew->visible(NeedsNewCode(side.account.State));
  // Hidden while Checking, since the side may yet turn out to be signed in, and for a side without
  // a profile.
  p.never->visible(side.account.HasProfile && side.account.State != SignInState::SignedIn &&
                   side.account.State != SignInState::Checking);
}

void PlainSignInScreen::Tick() {
  if (leaving_) return;
  Refresh();
  const bool settled = Settled({Read(PlayerNumber::P1), Read(PlayerNumber::P2)});
  // Six settled ticks add up to 1.5 s and move the screen on. The small margin in the comparison
  // keeps a rounding error in the sum from costing another tick.
  settled_ = settled ? settled_ + kTickSeconds : 0;
  if (settled_ >= kSettledSeconds - 1e-9)
    MoveOn();
  else
    timer_->sleep(kTickSeconds).queuecommand("Tick");
}

bool PlainSignInScreen::Input(const InputEvent& event) {
  // Events other than buttons answer false. Button events answer true from here on, even those
  // that do nothing, such as one that isn't a first press or that comes while the screen is
  // leaving.
  if (!std::holds_alternative<ButtonEvent>(event)) return false;
  const ButtonEvent* press = FirstPress(event);
  if (!press || leaving_ || !press->PlayerNumber) return true;
  const std::string& b = press->GameButton;
  if (b == "Start") Act(*press->PlayerNumber);
  if (b == "Select") Decline(*press->PlayerNumber);
  if (b == "Back") MoveOn();
  // `Act` and `Back` may have moved the screen on, and then there is nothing left to repaint.
  if (!leaving_) Refresh();
  return true;
}

void PlainSignInScreen::Tap(double x, double y) {
  if (leaving_) return;
  const auto hit = [x, y](const scene::Frame* b) {
    // Whether the button is drawn is tested first, so a hidden button can't be tapped although its
    // quad has a place.
    return b->is_drawn() && b->child("Hit")->hit(x, y);
  };
  for (Panel& p : panels_) {
    if (!p.frame->is_drawn()) continue;
    // "Yes" and "NewCode" do the same as Start, "No" and "Never" the same as Select. The state
    // read in `Act` or `Decline` decides which of the two is meant.
    const bool act = hit(p.yes) || hit(p.renew), decline = hit(p.no) || hit(p.never);
    if (!act && !decline) continue;
    if (cx_.touch) cx_.touch->SetGestureHandled();
    act ? Act(p.pn) : Decline(p.pn);
    if (!leaving_) Refresh();
    return;
  }
  if (hit(continue_)) {
    if (cx_.touch) cx_.touch->SetGestureHandled();
    MoveOn();
  }
}

// Reads the side again instead of relying on what was last painted. A new code comes before an
// open offer, and anything else goes on: Start pressed while a code is waiting therefore leaves
// the screen for both players and drops the waiting sign-ins.
void PlainSignInScreen::Act(PlayerNumber pn) {
  OnlineClient& client = Quorlavine(cx_.system);
  const SideNow side = Read(pn);
  SignInOffers* offers = SignInOffersOf(client);
  if (NeedsNewCode(side.account.State))
    client.StartSignIn(pn, false);
  else if (offers && side.offer && side.offer->OfferImport)
    offers->StartGrooveStatsImport(pn);
  else
    MoveOn();
}

// An open offer is declined first; the sign-in itself is turned down only for a side not signed
// in. Without the offers interface Select does nothing.
void PlainSignInScreen::Decline(PlayerNumber pn) {
  OnlineClient& client = Quorlavine(cx_.system);
  const SideNow side = Read(pn);
  SignInOffers* offers = SignInOffersOf(client);
  if (offers && side.offer && side.offer->OfferImport)
    offers->DeclineGrooveStatsImport(pn, false);
  else if (offers && !side.account.SignedIn())
    offers->NeverAskToSignIn(pn);
}

void PlainSignInScreen::MoveOn() {
  if (leaving_) return;
  // Set before the cancels and `go_next`, so that anything they set off finds the screen already
  // leaving and a second call returns at once.
  leaving_ = true;
  // Every sign-in still waiting is dropped; a finished one stays.
  OnlineClient& client = Quorlavine(cx_.system);
  for (PlayerNumber pn : kPlayers)
    if (cx_.players.is_player_enabled(pn)) client.CancelSignIn(pn);
  cx_.screens.go_next();
}

}  // namespace

void InstallPlainSignInScreen(const OnlineContext& cx) {
  InstallOverlayScreen<PlainSignInScreen>(cx, kScreenQuorlavineSignIn);
}

}  // namespace qlv::online::plain
