/*
 * Builds the panel behind a prompt and registers it as the dialogs' underlay piece. The panel
 * starts hidden; its queued Fit command reads where the question and first answer stand in the
 * prompt, has Fitted work out the rectangle, then places, shows and resizes the panel. Off and
 * Cancel fade it out.
 */
#include "operator/prompt_panel.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "frontend/system_alive.hpp"
#include "look/glass.hpp"
#include "look/look.hpp"
#include "look/transitions_layers.hpp"
#include "platform/dialogs.hpp"
#include "platform/display.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv::PromptPanel {
namespace {

Value Size(double w, double h) {
  Value v = Value::table(true);
  v.as_table().set("w", w);
  v.as_table().set("h", h);
  return v;
}

// The first answer there is: one, two or three answers.
const scene::Actor* FirstAnswer(const scene::Frame& prompt) {
  for (const char* name : {"Answer1Of1", "Answer1Of2", "Answer1Of3"})
    if (const scene::Actor* a = prompt.child(name)) return a;
  return nullptr;
}

std::unique_ptr<scene::Frame> Underlay(const OperatorContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PromptUnderlay"));
  if (std::unique_ptr<scene::Frame> backdrop = Transitions::Layer(cx.system, "_prompt underlay"))
    root->add(std::move(*backdrop));
  Look::PanelParams params;
  params.color = Look::Colors.Cyan;
  params.glow = true;
  params.fill = 0.9;
  params.Name = "Panel";
  scene::Frame& panel = root->add(Look::Panel(cx.system, params));
  panel.visible(false);
  // Fitted once the engine has put the question and the answers beside the underlay.
  panel.on("On", [](scene::Actor& a) { a.queuecommand("Fit"); });
  panel.on("Fit", [&cx, alive = AliveToken(cx)](scene::Actor& a) {
    const scene::Frame* layer = a.parent();
    const scene::Frame* prompt = layer ? layer->parent() : nullptr;
    const auto* question =
        prompt ? dynamic_cast<const scene::Text*>(prompt->child("Question")) : nullptr;
    // Returning here leaves a panel not yet fitted hidden; cx is used only after this test.
    if (alive.expired() || !question) return;
    const scene::ActorState& qs = question->state();
    // Height and width are multiplied by the zoom to get the size as drawn.
    const Question q{qs.y, question->height() * qs.zoom_y, question->width() * qs.zoom_x};
    const scene::Actor* answer = FirstAnswer(*prompt);
    const Fit fit = Fitted(cx.display.width(), q,
                           answer ? std::optional<double>(answer->state().y) : std::nullopt);
    a.xy(fit.x, fit.y).visible(true);
    a.playcommand("Resize", Size(fit.w, fit.h));
  });
  // The running tween is stopped first, so the fade does not wait behind it.
  for (const char* end : {"Off", "Cancel"})
    panel.on(end, [](scene::Actor& a) { a.stoptweening().linear(0.15).diffusealpha(0); });
  return root;
}

}  // namespace

// On a 640 wide screen, a question at y 200, 300 wide and 40 high, with its answer at y 300, gives
// top 152 and bottom 340: a panel 440 by 188 centred on (320, 246). Without an answer the bottom
// is 260.
Fit Fitted(double screen_w, const Question& q, std::optional<double> answer_y) {
  const double top = q.y - q.height / 2 - 28;
  const double bottom = answer_y ? *answer_y + 40 : q.y + q.height / 2 + 40;
  // The screen limit is applied last, so on a narrow screen it wins over the minimum of 440.
  const double w = std::min(screen_w - 40, std::max(440.0, q.width + 90));
  return {screen_w / 2, (top + bottom) / 2, w, bottom - top};
}

void InstallPromptPanel(const OperatorContext& cx) {
  if (Dialogs* dialogs = cx.dialogs)
    cx.keep(dialogs->set_piece(DialogPiece::PromptUnderlay, [&cx] { return Underlay(cx); }));
}

}  // namespace qlv::PromptPanel
