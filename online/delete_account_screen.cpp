/*
 * Shows the address of the deletion page as a QR code and as text, with a button that opens it in
 * the browser where here_ is true. Build places the parts by LayOutDeletePage and keeps pointers
 * to the note and the button, so it must run before Tap or Open can use them. Presses come in
 * through Input, which can call Leave or Open, and taps through Tap, which can call Open. Both
 * paths are given leaving_, which Leave and Exit set.
 */
#include "online/delete_account_screen.hpp"

#include <algorithm>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "core/notefield.hpp"
#include "frontend/later_subsystems.hpp"
#include "look/glass.hpp"
#include "look/look.hpp"
#include "look/screen_input.hpp"
#include "look/titles.hpp"
#include "online/overlay_screen.hpp"
#include "online/page_input.hpp"
#include "online/website.hpp"
#include "platform/display.hpp"
#include "platform/input.hpp"
#include "platform/machine.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "platform/touch_controls.hpp"
#include "players/offline_client.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/runtime.hpp"
#include "scene/text.hpp"

namespace qlv::online {
namespace {

std::string Text(const OnlineContext& cx, const char* key) {
  return cx.theme.get_string(kDeleteAccountScreen, key);
}

// The page while it is up; nothing acts once it is leaving.
class DeleteAccountScreen : public std::enable_shared_from_this<DeleteAccountScreen> {
 public:
  // The address is worked out once, so the QR code, the printed text and the browser all get the
  // same string. cx is kept as a reference and must outlive the screen.
  explicit DeleteAccountScreen(const OnlineContext& cx)
      : cx_(cx), address_(DeletionPage(cx)), here_(OpensDeletionHere(cx)) {}

  std::unique_ptr<scene::Frame> Build();
  void Enter();
  void Exit();

 private:
  bool Input(const InputEvent& event);
  void Tap(double x, double y);
  void Open();
  void Leave();

  const OnlineContext& cx_;
  const std::string address_;
  const bool here_;
  bool leaving_ = false;
  scene::Text* note_ = nullptr;
  scene::Frame* button_ = nullptr;
  std::vector<Subscription> input_;
};

std::unique_ptr<scene::Frame> DeleteAccountScreen::Build() {
  const double w = cx_.display.width(), h = cx_.display.height();
  const bool portrait = IsPortraitScreen(cx_.system);
  const DeleteLayout lay = LayOutDeletePage(w, h, portrait, Look::Fingertip(cx_.system));
  const Color pink = Look::Colors.Pink;

  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("DeleteAccount"));
  root->add(Look::Header(cx_.system, {.title = Text(cx_, "Title"), .color = pink}));
  root->add(scene::Text::make(Look::Fonts.Body16)
                .name("Explain")
                .xy(w / 2, portrait ? std::max(130.0, Look::BackButtonBottom(cx_.system) + 40) : 84)
                .diffuse(Look::Colors.Dim)
                .wrapwidthpixels(w - 60)
                .settext(Text(cx_, "Explain")));

  scene::Frame& panel = root->add(scene::Frame::make().name("Panel").xy(w / 2, lay.panel_y));
  panel.add(Look::Panel(
      cx_.system,
      {.w = lay.panel_w, .h = lay.panel_h, .color = pink, .glow = true, .Name = "Glass"}));
  scene::Frame& qr = panel.add(scene::Frame::make().name("QR").xy(lay.qr_x, lay.qr_y));
  qr.add(scene::Quad::make().name("Margin").size(lay.qr, lay.qr).diffuse(Color{1, 1, 1, 1}));
  auto& modules = qr.add(scene::Mesh::make(scene::MeshMode::Quads).name("Modules"));
  // Without rows the white square stays empty, and the printed address is still there to type in.
  if (const std::optional<QrRows> rows = Quorlavine(cx_.system).QRCode(address_))
    modules.set_vertices(QRVertices(*rows, lay.qr));

  panel.add(scene::Text::make(Look::Fonts.Body22)
                .name("Address")
                .xy(lay.text_x, lay.text_y)
                .valign(0)
                .diffuse(Look::Colors.Text)
                .maxwidth(lay.text_w)
                .settext(WithoutScheme(address_)));
  note_ = &panel.add(scene::Text::make(Look::Fonts.Body16)
                         .name("Note")
                         .xy(lay.text_x, lay.text_y + 40)
                         .valign(0)
                         .diffuse(Look::Colors.Text)
                         .wrapwidthpixels(lay.text_w)
                         .settext(Text(cx_, here_ ? "HowHere" : "HowElsewhere")));
  // The button is built in every case and only hidden where here_ is false, so button_ is never
  // null after Build.
  button_ =
      &panel.add(scene::Frame::make().name("Open").xy(lay.text_x, lay.button_y).visible(here_));
  button_->add(scene::Quad::make()
                   .name("Hit")
                   .size(lay.button_w, lay.button_h)
                   .diffuse(Color{pink.r, pink.g, pink.b, 0.85}));
  button_->add(scene::Text::make(Look::Fonts.Body16)
                   .name("Label")
                   .diffuse(Look::Colors.Night)
                   .maxwidth(lay.button_w - 12)
                   .settext(Text(cx_, "Open")));

  // On a cabinet the credit line stands along the bottom: the hints go above it.
  const bool cabinet = cx_.machine.coin_mode() != CoinMode::Home;
  root->add(Look::Hints(
      cx_.system, {.text = Text(cx_, here_ ? "Hints" : "HintsNoBrowser"),
                   .touch = Look::TouchFirst(cx_.system) ? std::optional(Text(cx_, "HintsTouch"))
                                                         : std::nullopt,
                   .y = cabinet ? std::optional(h - 36) : std::nullopt}));

  Look::OnTouchTap(*root, shared_from_this(), &DeleteAccountScreen::Tap);
  return root;
}

void DeleteAccountScreen::Enter() {
  Look::TakeEveryPlayersInput(cx_.screens, shared_from_this(), &DeleteAccountScreen::Input, input_);
}

void DeleteAccountScreen::Exit() {
  leaving_ = true;
  input_.clear();
}

bool DeleteAccountScreen::Input(const InputEvent& event) {
  return PageButtons(
      event, leaving_, [this] { Leave(); }, [this] { Open(); });
}

void DeleteAccountScreen::Tap(double x, double y) {
  // TakeTap runs before the hit test, so it sees the taps that miss the button as well.
  if (TakeTap(cx_, leaving_) && Pressed(button_, x, y)) Open();
}

void DeleteAccountScreen::Open() {
  // Hiding the button doesn't stop Input from calling Open, so here_ is tested again. The note
  // changes only when OpenUrl reports success; otherwise the instructions stay.
  if (!here_ || !BrowserMayOpen(address_, Website(cx_))) return;
  if (!cx_.machine.OpenUrl(address_)) return;
  note_->settext(Text(cx_, "Opened")).diffuse(Look::Colors.Green);
}

void DeleteAccountScreen::Leave() {
  if (leaving_) return;
  leaving_ = true;
  cx_.screens.go_to(kAccountScreen);
}

}  // namespace

std::string DeletionPage(const OnlineContext& cx) {
  return SecurePage(Website(cx), kDeletePath);
}

bool OpensDeletionHere(const OnlineContext& cx) {
  const std::string platform = cx.display.platform_name();
  // The view points into the local string, which keeps it valid for both tests. They match
  // prefixes, so "Android TV" with anything after it counts as a television, while plain "Android"
  // goes on to the SharedMachine test.
  const std::string_view p = platform;
  if (p.starts_with("tvOS") || p.starts_with("Android TV")) return false;
  return !SharedMachine(cx);
}

// Positions other than panel_y are measured from the panel's centre, with y growing downwards;
// text_x is the middle of the text column.
DeleteLayout LayOutDeletePage(double w, double h, bool portrait, double fingertip) {
  DeleteLayout lay;
  lay.button_h = std::max(40.0, fingertip);
  // Here the parts stack, and qr_x and text_x stay 0, the panel's middle. At w = 480 the square is
  // min(240, 239.2, 400) = 239.2, its centre is at -260 + 24 + 119.6 = -116.4 and the text starts
  // at 23.2.
  if (portrait) {
    lay.panel_w = std::min(w - 40, 460.0);
    lay.panel_h = 520;
    lay.panel_y = h / 2 + 40;
    lay.qr = std::min({240.0, 0.46 * lay.panel_h, lay.panel_w - 40});
    lay.qr_y = -lay.panel_h / 2 + 24 + lay.qr / 2;
    lay.text_w = lay.panel_w - 40;
    lay.text_y = lay.qr_y + lay.qr / 2 + 20;
  } else {
    // At w = 854 the panel is 700 wide and the square 260. qr_x is -350 + 20 + 130 = -200, text_w
    // 376 and text_x -200 + 130 + 24 + 188 = 142, so the column ends at 330, 20 short of the
    // panel's edge.
    lay.panel_w = std::min(w - 40, 700.0);
    lay.qr = std::min(260.0, 0.4 * lay.panel_w);
    lay.panel_h = lay.qr + 40;
    lay.panel_y = h / 2 + 30;
    lay.qr_x = -lay.panel_w / 2 + 20 + lay.qr / 2;
    lay.text_w = lay.panel_w - lay.qr - 64;
    lay.text_x = lay.qr_x + lay.qr / 2 + 24 + lay.text_w / 2;
    lay.text_y = -lay.panel_h / 2 + 24;
  }
  lay.button_w = std::min(360.0, lay.text_w);
  // Set from the panel's lower edge, so a taller button grows upwards and keeps its margin of 20:
  // in a panel 300 high, a height of 40 gives 110 and one of 60 gives 100.
  lay.button_y = lay.panel_h / 2 - 20 - lay.button_h / 2;
  return lay;
}

void InstallDeleteAccountScreen(const OnlineContext& cx) {
  InstallOverlayScreen<DeleteAccountScreen>(cx, kDeleteAccountScreen);
}

}  // namespace qlv::online
