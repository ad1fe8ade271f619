/*
 * Builds the prompt's overlay and runs its three choices. Overlay makes a new Prompt, which the
 * actor commands share through a shared pointer. The On command subscribes to input, and Off or
 * Cancel drops the subscription again. In between, OnButton moves the focus or carries out the
 * focused choice, and for Yes and No that ends in SwitchTheme.
 */
#include "operator/theme_prompt.hpp"

#include <array>
#include <memory>
#include <string>

#include "core/game_mode.hpp"
#include "core/notefield.hpp"
#include "frontend/system_alive.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/log.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "scene/frame.hpp"
#include "scene/sound.hpp"
#include "scene/text.hpp"

namespace qlv::ThemePrompt {
namespace {

constexpr double kColumn = 420;
constexpr double kChoiceGap = 150;
constexpr double kInfoZoom = 0.6;

struct Prompt {
  std::size_t focus = Yes;
  // Indexed by Choice. The labels belong to the overlay's frame tree, and these are only borrowed
  // pointers into it.
  std::array<scene::Actor*, 3> choices{nullptr, nullptr, nullptr};
  scene::Sound* change = nullptr;
  Subscription input;
};

double Focused(const OperatorContext& cx) {
  return TL_WideScale(cx.system, 1.15, 1.1);
}
double Unfocused(const OperatorContext& cx) {
  return TL_WideScale(cx.system, 0.55, 0.5);
}

void Show(const OperatorContext& cx, Prompt& p, std::size_t choice, bool focused) {
  scene::Actor& c = *p.choices[choice];
  // finishtweening completes a zoom still running, so quick presses do not pile up. The colour set
  // on the next line belongs to the same 0.1 s tween.
  c.finishtweening().linear(0.1).zoom(focused ? Focused(cx) : Unfocused(cx));
  c.diffuse(focused ? Look::PlayerColor(PlayerNumber::P2) : Color{1, 1, 1, 1});
}

void SwitchTheme(const OperatorContext& cx) {
  const auto found = cx.tl().extra.find("NextTheme");
  // An entry that is missing or not text leaves the current theme in place and only logs a
  // warning.
  if (found == cx.tl().extra.end() || !found->second.is_text()) {
    cx.log.warn("The theme prompt has no theme to switch to");
    return;
  }
  cx.theme.switch_theme(found->second.as_text());
}

// Takes every press of a player's button; acts on first presses.
bool OnButton(const OperatorContext& cx, Prompt& p, const InputEvent& event) {
  const auto* press = std::get_if<ButtonEvent>(&event);
  if (!press || !press->PlayerNumber || press->GameButton.empty()) return false;
  // Repeats and releases are taken without acting, so holding a direction moves the focus one step
  // only.
  if (press->type != PressType::FirstPress) return true;
  const std::string& b = press->GameButton;
  if (b == "MenuLeft" || b == "MenuRight") {
    // The old label has to shrink before the focus changes, because Show is told which label to
    // draw by index.
    Show(cx, p, p.focus, false);
    p.focus = Moved(p.focus, b == "MenuRight" ? 1 : -1);
    Show(cx, p, p.focus, true);
    if (p.change) p.change->play();
  } else if (b == "Back" || (b == "Start" && p.focus == Cancel)) {
    cx.screens.go_back();
  } else if (b == "Start" && p.focus == Yes) {
    // This reset is the whole difference between Yes and No, and it is done before the switch.
    ResetPreferencesToStockKE5(cx.system);
    SwitchTheme(cx);
  } else if (b == "Start" && p.focus == No) {
    SwitchTheme(cx);
  }
  return true;
}

scene::Text& Paragraph(const OperatorContext& cx, scene::Frame& root, const char* key, double y,
                       double valign) {
  const double w = cx.display.width();
  // Wrapping is measured before zoom, so the column is divided by it: at zoom 1.15 the text wraps
  // at about 365, which is 420 on screen.
  const double zoom = TL_WideScale(cx.system, 1.15, 1);
  scene::Text& t = root.add(scene::Text::make("Common Normal")
                                .name(key)
                                .align(0, valign)
                                .xy(w / 2 - kColumn / 2, y)
                                .zoom(zoom)
                                .wrapwidthpixels(kColumn / zoom)
                                .diffuse(Look::Colors.Text)
                                .diffusealpha(0));
  t.settext(cx.theme.get_string(kScreen, key));
  t.on("On", [](scene::Actor& a) { a.stoptweening().linear(0.15).diffusealpha(1); });
  return t;
}

std::unique_ptr<scene::Frame> Overlay(const OperatorContext& cx) {
  const double w = cx.display.width(), h = cx.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("ThemePrompt"));
  auto p = std::make_shared<Prompt>();
  // The first paragraph is held by its bottom edge and the second by its top, so longer text grows
  // away from the choices between them.
  Paragraph(cx, *root, "Paragraph1", h / 2 - 70, 1);
  Paragraph(cx, *root, "Paragraph2", h / 2 + 110, 0);
  scene::Frame& row = root->add(scene::Frame::make().name("Choices").diffusealpha(0));
  row.on("On", [](scene::Actor& a) { a.stoptweening().sleep(0.333).linear(0.15).diffusealpha(1); });
  const ThemeResources& theme = cx.theme;
  // Labels, names and infos are all read with the same index, so their order must stay that of
  // Choice.
  const std::array<std::string, 3> labels{theme.get_string(kScreen, "Yes"),
                                          theme.get_string(kScreen, "No"),
                                          theme.get_string("ScreenTextEntry", "Cancel")};
  const std::array<const char*, 3> names{"Yes", "No", "Cancel"};
  const std::array<const char*, 3> infos{"YesInfo", "NoInfo", nullptr};
  for (std::size_t i = 0; i < 3; ++i) {
    // The indices 0, 1 and 2 give offsets of -150, 0 and 150 from the middle of the screen.
    scene::Frame& choice = row.add(scene::Frame::make().name(names[i]).xy(
        w / 2 + (static_cast<double>(i) - 1) * kChoiceGap, h / 2));
    // The label grows and shrinks with the focus; the line under it keeps its size.
    p->choices[i] = &choice.add(scene::Text::make("Common Bold").name("Label").settext(labels[i]));
    p->choices[i]
        ->zoom(i == Yes ? Focused(cx) : Unfocused(cx))
        .diffuse(i == Yes ? Look::PlayerColor(PlayerNumber::P2) : Color{1, 1, 1, 1});
    // Cancel has no line of its own. The others wrap at (150 - 16) / 0.6, about 223 before zoom,
    // so they are 134 wide on screen and keep clear of the neighbouring choice.
    if (infos[i])
      choice.add(scene::Text::make("Common Normal")
                     .name("Info")
                     .valign(0)
                     .y(24)
                     .zoom(kInfoZoom)
                     .wrapwidthpixels((kChoiceGap - 16) / kInfoZoom)
                     .diffuse(Look::Colors.Text)
                     .settext(theme.get_string(kScreen, infos[i])));
  }
  p->change =
      &root->add(scene::Sound::make().load_theme("ScreenSelectMaster", "change").action(true));
  // The commands hold cx by reference, so they check this token before they use it.
  auto alive = AliveToken(cx);
  root->on("On", [&cx, p, alive](scene::Actor&) {
    if (alive.expired()) return;
    p->input = cx.screens.add_input_callback([&cx, p, alive](const InputEvent& event) {
      return !alive.expired() && OnButton(cx, *p, event);
    });
  });
  // The input callback holds p while p holds the subscription, so clearing it here also lets the
  // Prompt be freed.
  root->on("Off", [p](scene::Actor&) { p->input = Subscription(); });
  root->on("Cancel", [p](scene::Actor&) { p->input = Subscription(); });
  return root;
}

}  // namespace

std::size_t Moved(std::size_t focus, int direction) {
  // The added threes keep the sum from going below zero in unsigned arithmetic. Left from 0 gives
  // (0 + 3 + 2) % 3 = 2, and Right from 2 gives (2 + 3 + 4) % 3 = 0.
  return (focus + 3 + static_cast<std::size_t>(direction + 3)) % 3;
}

void InstallThemePrompt(const OperatorContext& cx) {
  cx.keep(cx.screens.add_layer(kScreen, ScreenLayer::Overlay, [&cx] { return Overlay(cx); }));
}

}  // namespace qlv::ThemePrompt
