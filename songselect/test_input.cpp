/*
 * Draws a dimmed screen with a 3 by 3 pad per side and lights the panels being held.
 * TestInputHandler, once installed as the input callback, turns button events into
 * "TestInputEvent" messages; each pad filters those for its own side and finds the panel by the
 * button's name. Start and Back don't close anything here: they queue "DirectInputToEngine" on the
 * overlay.
 */
#include "songselect/test_input.hpp"

#include <array>
#include <string>

#include "core/system.hpp"
#include "look/look.hpp"
#include "platform/services.hpp"
#include "players/pad_icon.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "songselect/preview.hpp"

namespace qlv {
namespace {

// Row by row, so the index gives the panel's place, and it has to match the order of the layout.
// The names become child names and are looked up by an event's button.
constexpr std::array<const char*, 9> kPanels{"UpLeft", "Up",       "UpRight", "Left",     "Center",
                                             "Right",  "DownLeft", "Down",    "DownRight"};
constexpr double kPanelSize = 44;
constexpr double kDark = 0.18;

bool HasTest(const System& sys) {
  if (!sys.svc.machine.is_event_mode()) return false;
  const std::string game = sys.svc.style.current_game().value_or("");
  return game == "dance" || game == "pump" || game == "techno";
}

bool BothSides(const System& sys) {
  const Style* style = sys.svc.style.current_style();
  return style && (style->type == StyleType::OnePlayerTwoSides ||
                   style->type == StyleType::TwoPlayersSharedSides);
}

}  // namespace

Value TestInputEventParams(const ButtonEvent& event) {
  Value params = Value::table(true);
  auto& t = params.as_table();
  t.set("button", event.button);
  t.set("GameButton", event.GameButton);
  // An event without a player gets no such key.
  if (event.PlayerNumber) t.set("PlayerNumber", std::string(EngineName(*event.PlayerNumber)));
  t.set("controller", ControllerName(event.controller));
  t.set("type", event.type == PressType::FirstPress ? "InputEventType_FirstPress"
                : event.type == PressType::Repeat   ? "InputEventType_Repeat"
                                                    : "InputEventType_Release");
  Value device = Value::table(true);
  device.as_table().set("device", event.device.device);
  device.as_table().set("button", event.device.button);
  t.set("DeviceInput", device);
  return params;
}

std::string ControllerName(int controller) {
  return controller == 0 ? "GameController_1" : "GameController_2";
}

std::unique_ptr<scene::Frame> TestInputPad(System& sys, PlayerNumber player) {
  const std::string game = sys.svc.style.current_game().value_or("dance");
  const PadIcon::Layout layout = PadIcon::LayoutFor(game, "", std::nullopt);
  const Color color = Look::PlayerColor(player);
  auto pad = std::make_unique<scene::Frame>(
      scene::Frame::make().name(std::string("Pad") + std::string(ShortName(player))));
  for (std::size_t i = 0; i < kPanels.size(); ++i) {
    // Column and row come from the index, with the middle panel at (0, 0): "Right" is index 5, so
    // column 2 and row 1 put it at (44, 0).
    auto& panel = pad->add(scene::Quad::make()
                               .name(kPanels[i])
                               .size(kPanelSize - 4, kPanelSize - 4)
                               .xy((static_cast<double>(i % 3) - 1) * kPanelSize,
                                   (static_cast<double>(i / 3) - 1) * kPanelSize)
                               .diffuse(color)
                               .diffusealpha(layout[i] ? kDark : 0.04));
    // A panel the game lacks stays in the frame hidden, so lighting it by name shows nothing.
    panel.visible(layout[i]);
  }
  const std::string side(EngineName(player));
  // In double and routine one pad is one controller; otherwise one player.
  const bool by_controller = BothSides(sys);
  const std::string controller = ControllerName(player == PlayerNumber::P1 ? 0 : 1);
  pad->on("TestInputEvent",
          [side, color, by_controller, controller](scene::Actor& self, const Value& p) {
            if (!p.is_table()) return;
            // In double one player's events come from two controllers; matched by player they
            // would all light one pad and leave the other dark.
            if (by_controller ? p.get("controller").to_plain_text() != controller
                              : p.get("PlayerNumber").to_plain_text() != side)
              return;
            auto* frame = dynamic_cast<scene::Frame*>(&self);
            // Buttons that aren't panels, such as Start, find no child and are dropped here.
            scene::Actor* panel = frame ? frame->child(p.get("button").to_plain_text()) : nullptr;
            if (!panel) return;
            const bool pressed = p.get("type").to_plain_text() == "InputEventType_FirstPress";
            panel->diffuse(color).diffusealpha(pressed ? 1 : kDark);
          });
  return pad;
}

std::unique_ptr<scene::Frame> TestInputOverlay(System& sys) {
  if (!HasTest(sys)) return nullptr;
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("TestInput").draworder(200).visible(false));
  root->add(scene::Quad::make()
                .name("Dim")
                .size(w, h)
                .xy(w / 2, h / 2)
                .diffuse(Color{0, 0, 0, 1})
                .diffusealpha(0.875));
  root->add(scene::Text::make(Look::Fonts.Body16)
                .name("Dismiss")
                .settext(sys.svc.theme.get_string("Common", "PopupDismissText"))
                .xy(w / 2, h - 40)
                .diffuse(Look::Colors.Text));
  const bool both = BothSides(sys);
  // At w 640 the pads stand at 204.8 and 435.2 when the style uses both sides together, otherwise
  // at 160 and 480.
  const double apart = both ? 0.18 : 0.25;
  std::array<scene::Actor*, 2> pads{};
  for (PlayerNumber pn : kPlayers) {
    const double side = pn == PlayerNumber::P1 ? -1 : 1;
    auto& pad = root->add(TestInputPad(sys, pn));
    pad.xy(w / 2 + side * w * apart, h * 0.56);
    pad.visible(both || sys.svc.players.is_side_joined(pn));
    pads[static_cast<std::size_t>(pn)] = &pad;
  }
  // The pads are children of root, so the pointers last as long as this handler.
  root->on("PlayerJoined", [&sys, pads](scene::Actor&) {
    for (PlayerNumber pn : kPlayers)
      pads[static_cast<std::size_t>(pn)]->visible(sys.svc.players.is_side_joined(pn));
  });
  root->on("ShowTestInput", [](scene::Actor& self) { self.visible(true); });
  root->on("HideTestInput", [](scene::Actor& self) { self.visible(false); });
  return root;
}

ScreenManager::InputCallback TestInputHandler(System& sys, scene::Actor& overlay) {
  // The callback can outlive the overlay, so it keeps a reference it can check and not a plain
  // pointer.
  scene::ActorRef to = overlay.ref();
  return [&sys, to](const InputEvent& event) {
    const auto* b = std::get_if<ButtonEvent>(&event);
    if (!b || !b->PlayerNumber || b->GameButton.empty()) return false;
    if (!sys.svc.players.is_side_joined(*b->PlayerNumber)) return false;
    stop_music(sys);
    // Repeats aren't sent: a pad lights on a first press alone, so a repeat would darken a panel
    // still held down.
    if (b->type != PressType::Repeat)
      sys.svc.messages.broadcast("TestInputEvent", TestInputEventParams(*b));
    // Releases are left out so that letting go of a button pressed before the test doesn't end it
    // at once.
    if (b->type != PressType::Release && (b->GameButton == "Start" || b->GameButton == "Back"))
      if (scene::Actor* o = to.get()) o->queuecommand("DirectInputToEngine");
    return false;
  };
}

}  // namespace qlv
