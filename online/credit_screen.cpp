/*
 * Lets each human player sign in for one credit or play as a guest, then goes on to song
 * selection. Build makes a panel per player, Enter starts a sign-in attempt for each undecided one
 * and arms an overall time limit. A panel becomes decided through a sign-in whose profile has been
 * dealt with or through Start or Back, and the last decision replaces the limit with a short wait.
 * The attempts' callbacks look up their panel afresh and stop at leaving_ or decided, so late
 * answers change nothing.
 */
#include "online/credit_screen.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/notefield.hpp"
#include "core/screen_flow.hpp"
#include "frontend/later_subsystems.hpp"
#include "look/common_sound.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/screen_input.hpp"
#include "look/titles.hpp"
#include "online/accounts.hpp"
#include "online/overlay_screen.hpp"
#include "online/remote_follow.hpp"
#include "online/ticker.hpp"
#include "platform/display.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/runtime.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::online {
namespace {

constexpr const char* kGettingCode = "Getting a code…";
constexpr const char* kScan = "Scan to sign in for this game";
constexpr const char* kGuestAfterFailure = "Press Start to play as a guest.";
constexpr const char* kGuest = "Playing as a guest";
// Kept free under the panels, and between the two when they are stacked.
constexpr double kMargin = 16;

enum class Tone { Normal, Warning, Success };

std::string Text(const OnlineContext& cx, const char* key) {
  return cx.theme.get_string(kCreditSection, key);
}

// Without a name the sentence is "Signed in as you".
std::string SignedInAs(const std::optional<std::string>& name) {
  return FormatPrintf("Signed in as %s", {Value(name.value_or("you"))});
}

// The screen while it is up. Every handler and timer does nothing once it is leaving.
class CreditScreen : public std::enable_shared_from_this<CreditScreen> {
 public:
  explicit CreditScreen(const OnlineContext& cx) : cx_(cx) {}

  std::unique_ptr<scene::Frame> Build();
  void Enter();
  void Exit();

 private:
  struct Panel {
    PlayerNumber player = PlayerNumber::P1;
    // Goes from false to true once and never back; callbacks and presses for a decided panel are
    // ignored.
    bool decided = false;
    // Set while a sign-in may need cancelling, and emptied when it is approved, fails or is
    // cancelled.
    std::shared_ptr<SignInAttempt> attempt;
    scene::Frame* qr = nullptr;
    scene::Sprite* icon = nullptr;
    scene::Text* code = nullptr;
    scene::Text* status = nullptr;
    scene::Text* guest = nullptr;
  };

  void AddPanel(scene::Frame& root, Panel& panel, const CreditLayout& lay, int index);
  void Begin(Panel& panel);
  void Shown(Panel& panel, const SignInLink& link);
  void Approved(Panel& panel, const OnlineAccount& account);
  void Failed(Panel& panel, const std::string& sentence);
  void Decide(Panel& panel, double move_on);
  bool Input(const InputEvent& event);
  void MoveOnIn(double seconds);
  void MoveOn();
  Panel* PanelOf(PlayerNumber pn);
  static void Status(Panel& panel, const std::string& text, Tone tone);

  const OnlineContext& cx_;
  bool leaving_ = false;
  std::vector<Panel> panels_;
  double square_ = 0;
  std::vector<Subscription> input_;
  scene::ActorRef root_;
  // An empty frame used as a clock: its tween queue holds the pending move-on.
  scene::Frame* timer_ = nullptr;
};

// The panels are made before anything is laid out, because their number decides the layout. A
// player who is signed in already starts out decided and so counts in Decide's check.
std::unique_ptr<scene::Frame> CreditScreen::Build() {
  for (PlayerNumber pn : kPlayers)
    if (cx_.players.is_human_player(pn)) {
      Panel& panel = panels_.emplace_back();
      panel.player = pn;
      panel.decided = SignedIn(cx_, std::string(ShortName(pn)));
    }

  const double w = cx_.display.width(), h = cx_.display.height();
  const bool portrait = IsPortraitScreen(cx_.system);
  const double explain_y = portrait ? std::max(120.0, Look::BackButtonBottom(cx_.system) + 30) : 84;
  const CreditLayout lay = LayOutCredit(w, h, portrait, static_cast<int>(panels_.size()),
                                        explain_y + (portrait ? 30 : 20));
  square_ = lay.square;

  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Credit"));
  root_ = root->ref();
  timer_ = &root->add(scene::Frame::make().name("Timer"));
  timer_->on("MoveOn", [this](scene::Actor&) { MoveOn(); });
  root->add(Look::Header(cx_.system, {.title = Text(cx_, "Title"), .color = Look::Colors.Cyan}));
  root->add(scene::Text::make(Look::Fonts.Body16)
                .name("Explain")
                .xy(w / 2, explain_y)
                .diffuse(Look::Colors.Dim)
                .wrapwidthpixels(w - 60)
                .settext(Text(cx_, "Explain")));
  for (std::size_t i = 0; i < panels_.size(); ++i)
    AddPanel(*root, panels_[i], lay, static_cast<int>(i));
  return root;
}

// Heights count from the panel's centre, with top as its upper edge. For a panel of 330 by 400 the
// square is 224: it runs from -148 to 76, the code stands at 102, the status begins at 126 and the
// guest line is at 182. The 176 that LayOutCredit takes off the panel height makes room for these
// lines, so the two must change together.
void CreditScreen::AddPanel(scene::Frame& root, Panel& panel, const CreditLayout& lay, int index) {
  const Color tint = Look::PlayerColor(panel.player);
  const double pw = lay.panel_w, ph = lay.panel_h, sq = lay.square, top = -ph / 2;
  const std::string side(ShortName(panel.player));
  scene::Frame& frame = root.add(scene::Frame::make().name(side).xy(lay.x[index], lay.y[index]));
  frame.add(Look::Panel(
      cx_.system, {.w = pw, .h = ph, .color = tint, .glow = true, .fill = 0.9, .Name = "Glass"}));
  frame
      .add(Look::GlowText(
          {.font = Look::Fonts.Display22,
           .text = Text(cx_, panel.player == PlayerNumber::P2 ? "Player2" : "Player1"),
           .color = tint,
           .maxwidth = pw - 40,
           .Name = "Heading"}))
      .y(top + 28);

  // The code's square under the heading, the code, the status and the guest line under it.
  scene::Frame& square = frame.add(scene::Frame::make().name("Square").y(top + 52 + sq / 2));
  panel.qr = &square.add(scene::Frame::make().name("QR").visible(false));
  panel.qr->add(scene::Quad::make().name("Margin").size(sq, sq).diffuse(Color{1, 1, 1, 1}));
  panel.qr->add(scene::Mesh::make(scene::MeshMode::Quads).name("Modules"));
  // Stands in the square instead of a code once the player is signed in, hence hidden at first.
  panel.icon = &square.add(scene::Sprite::make(Look::Art(cx_.system, "modes/account.png"))
                               .name("AccountIcon")
                               .diffuse(tint)
                               .blend(scene::BlendMode::Add)
                               .visible(false));
  panel.icon->zoomto(0.62 * sq, 0.62 * sq);
  panel.code = &frame.add(scene::Text::make(Look::Fonts.Display32)
                              .name("Code")
                              .y(top + 52 + sq + 26)
                              .diffuse(Look::Colors.Gold)
                              .maxwidth(pw - 40));
  panel.status = &frame.add(scene::Text::make(Look::Fonts.Body16)
                                .name("Status")
                                .y(top + 52 + sq + 50)
                                .valign(0)
                                .diffuse(Look::Colors.Text)
                                .wrapwidthpixels(pw - 30));
  panel.guest = &frame.add(scene::Text::make(Look::Fonts.Body12)
                               .name("Guest")
                               .y(ph / 2 - 18)
                               .diffuse(Look::Colors.Dim)
                               .maxwidth(pw - 30)
                               .settext(panel.decided ? std::string() : Text(cx_, "Guest")));
}

void CreditScreen::Enter() {
  Look::TakeEveryPlayersInput(cx_.screens, shared_from_this(), &CreditScreen::Input, input_);
  for (Panel& panel : panels_) Begin(panel);
  // Armed even if nobody does anything, so the screen cannot wait for ever on an undecided player.
  MoveOnIn(kCreditLimitSeconds);
}

void CreditScreen::Exit() {
  // Set before the attempts are cancelled, so a handler that runs during Cancel finds the screen
  // leaving and does nothing.
  leaving_ = true;
  for (Panel& panel : panels_)
    if (panel.attempt) panel.attempt->Cancel();
  input_.clear();
}

// Null when no human player is on that side.
CreditScreen::Panel* CreditScreen::PanelOf(PlayerNumber pn) {
  for (Panel& panel : panels_)
    if (panel.player == pn) return &panel;
  return nullptr;
}

// A decided panel just shows its account and starts no attempt. The others say that a code is
// being fetched and leave the rest to the three handlers, which lead to Shown, Approved and
// Failed.
void CreditScreen::Begin(Panel& panel) {
  if (panel.decided) {
    const std::string pn(ShortName(panel.player));
    const auto& players = AccountsOf(cx_).players;
    const auto record = players.find(pn);
    // A side without a record passes null to AccountName.
    Status(panel, SignedInAs(AccountName(record == players.end() ? nullptr : record->second.get())),
           Tone::Success);
    panel.icon->visible(true);
    return;
  }
  Status(panel, kGettingCode, Tone::Normal);
  std::weak_ptr<CreditScreen> weak = weak_from_this();
  const PlayerNumber pn = panel.player;
  // The handlers find their panel again by its side, and only while the screen stays.
  auto live = [weak, pn]() -> std::pair<std::shared_ptr<CreditScreen>, Panel*> {
    std::shared_ptr<CreditScreen> s = weak.lock();
    if (!s || s->leaving_) return {nullptr, nullptr};
    Panel* p = s->PanelOf(pn);
    if (!p || p->decided) return {nullptr, nullptr};
    return {s, p};
  };
  SignInHandlers handlers;
  handlers.shown = [live](const SignInLink& link) {
    if (auto [s, p] = live(); s) s->Shown(*p, link);
  };
  handlers.approved = [live](const OnlineAccount& account) {
    if (auto [s, p] = live(); s) s->Approved(*p, account);
  };
  handlers.failed = [live](const std::string& sentence) {
    if (auto [s, p] = live(); s) s->Failed(*p, sentence);
  };
  // For this credit only: the sign-in is not kept on the device.
  panel.attempt = cx_.functions.call(fn::StartSignIn, SignInTarget{.pn = pn, .keep = false},
                                     std::move(handlers));
}

void CreditScreen::Shown(Panel& panel, const SignInLink& link) {
  static_cast<scene::Mesh*>(panel.qr->child("Modules"))->set_vertices(QRVertices(link.qr, square_));
  // A link without rows hides the square's code, but the code to type still appears.
  panel.qr->visible(!link.qr.empty());
  panel.code->settext(link.code);
  Status(panel, kScan, Tone::Normal);
}

// Approval doesn't decide the panel yet: the account's profile is brought first, with its progress
// in the status line. Until that ends the player can still press Start or Back, after which
// panel_of turns the remaining callbacks away.
void CreditScreen::Approved(Panel& panel, const OnlineAccount& account) {
  panel.attempt.reset();
  panel.qr->visible(false);
  panel.code->settext("");
  const PlayerNumber pn = panel.player;
  // Made into a string now, so the callbacks below don't have to hold on to the account reference.
  const std::string name = SignedInAs(AccountName(&account));
  std::weak_ptr<CreditScreen> weak = weak_from_this();
  auto panel_of = [weak, pn]() -> std::pair<std::shared_ptr<CreditScreen>, Panel*> {
    std::shared_ptr<CreditScreen> s = weak.lock();
    Panel* p = s && !s->leaving_ ? s->PanelOf(pn) : nullptr;
    // The panel pointer may be set while the screen pointer is null, as for a decided panel, so
    // only the first of the pair tells whether to go on.
    return {p && !p->decided ? s : nullptr, p};
  };
  BringRemoteProfile(
      cx_, pn, account,
      [panel_of](const std::string& text) {
        if (auto [s, p] = panel_of(); s) Status(*p, text, Tone::Normal);
      },
      [panel_of, name](const std::string& message) {
        auto [s, p] = panel_of();
        if (!s) return;
        // A message means the profile step had something to report; the player is still signed in,
        // so the name stays in the text, in the warning colour and without the icon. Either way
        // the panel is decided.
        if (!message.empty()) {
          Status(*p, name + "; " + message, Tone::Warning);
        } else {
          Status(*p, name, Tone::Success);
          p->icon->visible(true);
        }
        s->Decide(*p, kAfterSignInSeconds);
      });
}

// The panel stays undecided on purpose of the prompt: the player confirms with Start, or the time
// limit moves the screen on.
void CreditScreen::Failed(Panel& panel, const std::string& sentence) {
  panel.attempt.reset();
  panel.qr->visible(false);
  Status(panel, sentence + "  " + kGuestAfterFailure, Tone::Warning);
}

// The panel has decided: the start sound, and the screen moves on a little later once every
// panel has.
void CreditScreen::Decide(Panel& panel, double move_on) {
  // Set before the check below, which has to count this panel too. With two players, the first
  // decision leaves the long limit running, and the second replaces it with move_on.
  panel.decided = true;
  panel.guest->settext("");
  PlayCommonSound("start");
  if (std::ranges::all_of(panels_, [](const Panel& p) { return p.decided; })) MoveOnIn(move_on);
}

// Start or Back on an undecided panel makes its player a guest; nothing else does anything, and
// Back never leaves the screen.
bool CreditScreen::Input(const InputEvent& event) {
  // Button events are answered with true even when they are ignored, other events with false.
  if (!std::holds_alternative<ButtonEvent>(event)) return false;
  const ButtonEvent* press = FirstPress(event);
  if (!press || leaving_ || !press->PlayerNumber) return true;
  if (press->GameButton != "Start" && press->GameButton != "Back") return true;
  Panel* panel = PanelOf(*press->PlayerNumber);
  if (!panel || panel->decided) return true;
  // The pointer is emptied before Cancel runs. The code and status are reset after it, so whatever
  // the attempt may still write to them while being cancelled is overwritten.
  if (panel->attempt) std::exchange(panel->attempt, nullptr)->Cancel();
  panel->qr->visible(false);
  panel->code->settext("");
  Status(*panel, kGuest, Tone::Normal);
  Decide(*panel, kAfterGuestSeconds);
  return true;
}

// One move-on is pending at a time: a later one replaces it.
void CreditScreen::MoveOnIn(double seconds) {
  // stoptweening drops the earlier sleep together with its queued command; without it the old
  // move-on would still come first. The root_ check protects timer_, which points into that tree.
  if (root_) timer_->stoptweening().sleep(seconds).queuecommand("MoveOn");
}

// Runs from the timer, for the short wait and the limit alike. Attempts still open at the limit
// are cancelled here, with leaving_ already set so that their handlers stay quiet.
void CreditScreen::MoveOn() {
  if (leaving_) return;
  leaving_ = true;
  // Must be set before SelectMusicOrCourse is called below, or the answer could be this screen
  // again.
  CreditAsked(cx_) = true;
  for (Panel& panel : panels_)
    if (panel.attempt) std::exchange(panel.attempt, nullptr)->Cancel();
  // With the credit asked, the song-selection step answers as it would without the question.
  cx_.screens.go_to(SelectMusicOrCourse(cx_.system));
}

void CreditScreen::Status(Panel& panel, const std::string& text, Tone tone) {
  panel.status->settext(text);
  panel.status->diffuse(tone == Tone::Warning   ? Look::Colors.Pink
                        : tone == Tone::Success ? Look::Colors.Green
                                                : Look::Colors.Text);
}

}  // namespace

// Shares the space between top and the bottom margin among the panels; x and y are panel centres.
// Two players at 854 by 480 with top 104 have 360 of room: panels of 330 by 360, a square of
// min(280, 250, 184) = 184, and centres at about 231 and 623 across, 284 down.
CreditLayout LayOutCredit(double w, double h, bool portrait, int count, double top) {
  CreditLayout lay;
  const bool side_by_side = count == 2 && !portrait;
  const bool stacked = count == 2 && portrait;
  lay.panel_w = std::min(330.0, (side_by_side ? 0.42 : 0.7) * w);
  const double room = std::max(0.0, h - kMargin - top);
  lay.panel_h = std::min(400.0, stacked ? (room - kMargin) / 2 : room);
  lay.square = std::max(0.0, std::min({280.0, lay.panel_w - 80, lay.panel_h - 176}));
  if (stacked) {
    // Centres the pair in the room. At 480 by 854 with top 150 the room is 688 and each panel 336
    // high, so the centres are 318 and 670 and the lower panel ends at 838, the margin above the
    // edge.
    const double first = top + (room - 2 * lay.panel_h - kMargin) / 2 + lay.panel_h / 2;
    lay.x[0] = lay.x[1] = w / 2;
    lay.y[0] = first;
    lay.y[1] = first + lay.panel_h + kMargin;
  } else {
    // A single panel stands in the middle; x[1] matters only when two stand side by side.
    lay.x[0] = side_by_side ? 0.27 * w : w / 2;
    lay.x[1] = 0.73 * w;
    lay.y[0] = lay.y[1] = top + room / 2;
  }
  return lay;
}

void InstallCreditScreen(const OnlineContext& cx) {
  InstallOverlayScreen<CreditScreen>(cx, kCreditScreen);
}

}  // namespace qlv::online
