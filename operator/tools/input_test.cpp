/*
 * Builds the input test's layer in one of two forms, chosen by the game when the layer is made.
 * With pads, an input callback runs from the screen's On to its Off: TakeInput sends presses and
 * releases to the pads as messages and lets Unmapped keep track of inputs without a game button,
 * whose lines then go into the text under the pads. Without pads, the layer just places the
 * engine's lists and takes no input.
 */
#include "operator/tools/input_test.hpp"

#include <memory>
#include <optional>

#include "look/look.hpp"
#include "operator/tools/test_pad.hpp"
#include "platform/display.hpp"
#include "platform/messages.hpp"
#include "platform/play_style.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "songselect/test_input.hpp"

namespace qlv::InputTest {

namespace {

// The engine's device list and input list on its screen, by name.
constexpr const char* kDeviceList = "DeviceList";
constexpr const char* kInputList = "InputList";

// The part of a device button's name after its type ("Key_a" gives "a").
std::string_view ShortButton(std::string_view button) {
  // The cut is at the first underscore, so later ones stay in the name; a name without one comes
  // back whole. The result is a view into the argument and must not outlive it.
  const std::size_t under = button.find('_');
  return under == std::string_view::npos ? button : button.substr(under + 1);
}

// State of one showing of the screen, shared by the On and Off commands and the input callback.
struct Page {
  Unmapped unmapped;
  Subscription handler;
};

// The engine's own objects of the screen, placed as the look places them.
void PlaceEngineLists(const OperatorContext& cx, bool pads) {
  scene::Frame* content = cx.screens.top_frame();
  if (!content) return;
  const double w = cx.display.width();
  const double h = cx.display.height();
  if (auto* devices = scene::FindPathAs<scene::Text>(content, kDeviceList)) {
    devices->zoom(0.8).diffuse(Look::Colors.Dim).xy(w / 2, h - 60).halign(0.5).valign(0.5);
  }
  if (auto* inputs = scene::FindPathAs<scene::Text>(content, kInputList)) {
    if (pads)
      inputs->visible(false);
    else
      inputs->halign(0).valign(0).xy(w / 2 - 250, 50).vertspacing(0).visible(true);
  }
}

// A keyboard key reaches the screens as a key event when no game button is mapped to it: here it
// is such an input of the device "Key".
std::optional<ButtonEvent> UnmappedKey(const InputEvent& event) {
  const auto* key = std::get_if<KeyEvent>(&event);
  if (!key) return std::nullopt;
  // The game button fields stay unset, which is how Unmapped::note recognises the event and why
  // such a key can't count as Back.
  ButtonEvent unmapped;
  unmapped.type = key->type;
  unmapped.device.device = "Key";
  unmapped.device.button = key->key;
  return unmapped;
}

bool TakeInput(const OperatorContext& cx, Page& page, scene::Text& held, const InputEvent& event) {
  const std::optional<ButtonEvent> key = UnmappedKey(event);
  // `button` may point into `key`, so `key` has to stay in scope for the rest of the function.
  const auto* button = key ? &*key : std::get_if<ButtonEvent>(&event);
  if (!button) return false;
  if (button->GameButton == "Back" && button->type == PressType::FirstPress) cx.screens.go_next();
  // Repeats change nothing on a pad, so only presses and releases are broadcast.
  if (button->type != PressType::Repeat)
    cx.messages.broadcast(TestPad::kMessage, TestInputEventParams(*button));
  if (page.unmapped.note(*button))
    held.settext(page.unmapped.text(cx.theme.get_string(kScreen, "not mapped")));
  return false;  // the engine's own handling goes on
}

std::unique_ptr<scene::Frame> Layer(const OperatorContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("InputTest"));
  const bool pads = ShowsPads(cx.style.current_game().value_or(""));
  if (!pads) {
    // No callback is added here, so leaving the screen is up to the engine's own handling.
    root->on("On", [&cx](scene::Actor&) { PlaceEngineLists(cx, false); });
    return root;
  }

  const double w = cx.display.width();
  const double h = cx.display.height();
  for (PlayerNumber pn : kPlayers) {
    scene::Frame& pad = root->add(
        TestPad::Make(cx, {.Player = pn, .ShowMenuButtons = true, .ShowPlayerLabel = true}));
    // The pads start transparent because their On command fades them in from there.
    pad.xy(w / 2 + (pn == PlayerNumber::P1 ? -150 : 150), h / 2).diffusealpha(0);
    pad.on("On", [](scene::Actor& self) { self.linear(0.3).diffusealpha(1); });
    pad.on("Off", [](scene::Actor& self) { self.linear(0.2).diffusealpha(0); });
  }
  scene::Text& held = root->add(scene::Text::make("Common Normal")
                                    .name("Unmapped")
                                    .halign(0.5)
                                    .valign(0)
                                    .xy(w / 2, h / 2 + 32)
                                    .vertspacing(-3));
  auto page = std::make_shared<Page>();
  root->on("On", [&cx, pads, page, &held](scene::Actor&) {
    PlaceEngineLists(cx, pads);
    page->handler = cx.screens.add_input_callback(
        [&cx, page, &held](const InputEvent& event) { return TakeInput(cx, *page, held, event); });
  });
  // The callback writes to `held`, which belongs to this layer, so the handler is dropped as the
  // screen goes off. The sleep outlasts the pads' fade of 0.2.
  root->on("Off", [page](scene::Actor& self) {
    page->handler = {};
    self.sleep(0.4);
  });
  return root;
}

}  // namespace

bool ShowsPads(std::string_view game) {
  return game == "dance" || game == "pump" || game == "techno";
}

bool Unmapped::note(const ButtonEvent& event) {
  if (!event.button.empty()) return false;
  const std::string key = event.device.device + " " + std::string(ShortButton(event.device.button));
  // Repeats count as held too. Device "Key" with button "Key_a" gets the key "Key a", so a later
  // release finds the same entry.
  held_[key] = event.type != PressType::Release;
  return true;
}

std::string Unmapped::text(std::string_view not_mapped) const {
  std::string out;
  // The map is sorted, so the lines stand in order of key, not of pressing.
  for (const auto& [key, held] : held_)
    if (held) out += key + " (" + std::string(not_mapped) + ")\n";
  return out;
}

void InstallInputTest(const OperatorContext& cx) {
  cx.keep(cx.screens.add_layer(kScreen, ScreenLayer::Underlay, [&cx] { return Layer(cx); }));
}

}  // namespace qlv::InputTest
