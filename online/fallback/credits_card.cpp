/*
 * Lays a feedback card over the credit roll and ends the screen after it. Build makes the card
 * invisible, and Enter starts a wait as long as the roll on the timer_ frame. Show and End are
 * each reached from that timer or from Start, whichever comes first, and shown_ and ended_ let
 * each take effect once. Build has to come before Enter, which uses timer_.
 */
#include "online/fallback/credits_card.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/later_subsystems.hpp"
#include "online/fallback/feedback_form.hpp"
#include "online/overlay_screen.hpp"
#include "online/website.hpp"
#include "platform/credit_roll.hpp"
#include "platform/display.hpp"
#include "platform/input.hpp"
#include "platform/online_client.hpp"
#include "platform/screens.hpp"
#include "players/offline_client.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::online {
namespace {

constexpr const char* kFont = "Common Normal";
constexpr Color kAccent{0.35, 0.8, 1, 1};
constexpr Color kLight{0.92, 0.94, 1, 1};
constexpr Color kQuiet{0.65, 0.68, 0.75, 1};
constexpr double kQr = 150;

class CreditsCard : public std::enable_shared_from_this<CreditsCard> {
 public:
  explicit CreditsCard(const OnlineContext& cx) : cx_(cx) {}
  std::unique_ptr<scene::Frame> Build();
  void Enter();
  void Exit();

 private:
  bool Input(const InputEvent& event);
  void Show();
  void End();

  const OnlineContext& cx_;
  bool shown_ = false, ended_ = false;
  scene::Frame* card_ = nullptr;
  scene::Frame* timer_ = nullptr;
  std::vector<Subscription> input_;
};

scene::Text Line(const std::string& text, double x, double y, double zoom, Color color) {
  return scene::Text::make(kFont).xy(x, y).zoom(zoom).diffuse(color).settext(text);
}

std::unique_ptr<scene::Frame> CreditsCard::Build() {
  const double w = cx_.display.width(), h = cx_.display.height();
  const double bw = std::min(w - 40, 640.0);
  const double top = std::max(20.0, h / 2 - 170);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("CreditsCard"));
  timer_ = &root->add(scene::Frame::make().name("Timer"));
  timer_->on("Show", [this](scene::Actor&) { Show(); });
  timer_->on("End", [this](scene::Actor&) { End(); });
  card_ = &root->add(scene::Frame::make().name("Card").diffusealpha(0));
  card_->add(
      Line("Found a bug? Got an idea?", w / 2, top + 20, 1, kAccent).name("Heading").maxwidth(bw));
  // maxwidth counts in the text's own units before the zoom, so the wanted width is divided by the
  // zoom: 640 / 0.65 is about 985.
  card_->add(
      Line("We fix and ship faster than any team on the planet.", w / 2, top + 60, 0.65, kLight)
          .name("Pitch")
          .maxwidth(bw / 0.65));
  card_->add(Line("Tell us what to fix:", w / 2, top + 84, 0.65, kLight).name("Ask"));

  const std::string page = FeedbackPage(cx_);
  // The QR code and the words beside it, centred as one block.
  const double tw = std::min(bw - kQr - 20, 300.0);
  // At w = 854 the words get 300 and the block is 470 wide, so left is 192 and tx 362. At w = 400
  // bw is 360, the words shrink to 190 and the block fills bw exactly, starting at 20.
  const double left = (w - (kQr + 20 + tw)) / 2, qr_y = top + 110 + kQr / 2;
  scene::Frame& qr = card_->add(scene::Frame::make().name("QR").xy(left + kQr / 2, qr_y));
  qr.add(scene::Quad::make().name("Margin").size(kQr, kQr).diffuse(Color{1, 1, 1, 1}));
  auto& modules = qr.add(scene::Mesh::make(scene::MeshMode::Quads).name("Modules"));
  if (const std::optional<QrRows> rows = Quorlavine(cx_.system).QRCode(page))
    modules.set_vertices(QRVertices(*rows, kQr));
  const double tx = left + kQr + 20;
  card_->add(Line(WithoutScheme(page), tx, top + 120, 0.75, kAccent)
                 .name("Address")
                 .halign(0)
                 .maxwidth(tw / 0.75));
  card_->add(Line("Bugs, ideas, anything: words and screenshots,\nsigned in or not.\n\nOn a "
                  "keyboard, Ctrl+Shift+F on any screen sends\na screenshot of it with what you "
                  "type.",
                  tx, top + 142, 0.6, kLight)
                 .name("How")
                 .halign(0)
                 .valign(0)
                 .maxwidth(tw / 0.6));
  card_->add(Line("Press Start to go on", w / 2, top + 110 + kQr + 40, 0.6, kQuiet).name("Go"));
  return root;
}

void CreditsCard::Enter() {
  // A weak pointer keeps the callback from holding the card alive; once the card is gone, the
  // callback reports the event as not taken.
  std::weak_ptr<CreditsCard> weak = weak_from_this();
  input_.push_back(cx_.screens.add_input_callback([weak](const InputEvent& event) {
    const std::shared_ptr<CreditsCard> live = weak.lock();
    return live && live->Input(event);
  }));
  const CreditRoll* roll = cx_.screens.top<CreditRoll>();
  // With no CreditRoll on top the wait is 0 and the card comes up straight away.
  timer_->sleep(roll ? roll->run_seconds() : 0).queuecommand("Show");
}

void CreditsCard::Exit() {
  // A Show or End still queued on the timer does nothing after this.
  ended_ = true;
  input_.clear();
}

// Start is the card's: during the roll it brings the card, on the card it ends the screen.
bool CreditsCard::Input(const InputEvent& event) {
  const ButtonEvent* press = FirstPress(event);
  if (!press || press->GameButton != "Start") return false;
  if (!shown_)
    Show();
  else
    End();
  return true;
}

// Start can call this while the roll's wait is still running. Stopping timer_ drops that wait with
// its queued "Show"; otherwise the wait before "End" would only begin once the roll's time was
// over.
void CreditsCard::Show() {
  if (shown_ || ended_) return;
  shown_ = true;
  if (CreditRoll* roll = cx_.screens.top<CreditRoll>()) roll->fade_out(kCreditsRollFade);
  card_->stoptweening().linear(kCreditsCardFade).diffusealpha(1);
  // As when the screen's menu timer runs out.
  timer_->stoptweening().sleep(kCreditsCardSeconds).queuecommand("End");
}

void CreditsCard::End() {
  // The name is checked before ended_ is set, so an End that comes while another screen is on top
  // moves nothing on, and a later Start can still end the card.
  if (ended_ || cx_.screens.top_screen_name() != kCreditsScreen) return;
  ended_ = true;
  cx_.screens.go_next();
}

}  // namespace

void InstallCreditsCard(const OnlineContext& cx) {
  InstallOverlayScreen<CreditsCard>(cx, kCreditsScreen);
}

}  // namespace qlv::online
