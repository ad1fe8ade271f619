/*
 * Builds the modal's underlay and row frame and registers both with the screen and option row
 * services. The underlay's panel and name start without their final place; the queued Size command
 * then counts the rows in the screen's Container, gets the size from PanelFor and sets both around
 * the container's position. The On command fills in the profile's name. The handlers hold
 * references to actors owned by the root frame, so these must stay in it.
 */
#include "operator/profile_actions.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "core/text_fitting.hpp"
#include "frontend/system_alive.hpp"
#include "look/glass.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/option_rows.hpp"
#include "platform/profiles.hpp"
#include "platform/screens.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::ProfileActions {
namespace {

constexpr double kRowPitch = 28, kPanelWidth = 240, kPanelMargin = 12;

// The rows the modal holds: the unnamed children of its row container.
std::size_t RowCount(const scene::Frame& container) {
  // Named children are left out, so a row given a name would no longer add to the panel's height.
  std::size_t rows = 0;
  for (std::size_t i = 0; i < container.child_count(); ++i)
    if (const scene::Actor* row = container.child_at(i); row && row->name().empty()) ++rows;
  return rows;
}

}  // namespace

PanelSize PanelFor(std::size_t rows) {
  // Three rows give 252 by 96 (28 * 3 + 12); ten or more give 252 by 292.
  const double shown = static_cast<double>(std::min(rows, kMostRows));
  return {kPanelWidth + kPanelMargin, kRowPitch * shown + kPanelMargin};
}

std::unique_ptr<scene::Frame> Underlay(const OperatorContext& cx) {
  const double w = cx.display.width(), h = cx.display.height();
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("ProfileActions"));
  root->add(scene::Quad::make()
                .name("Cover")
                .xy(w / 2, h / 2)
                .size(2 * w, 2 * h)
                .diffuse(Color{0, 0, 0, 0.75}));
  Look::PanelParams params;
  params.color = Look::Colors.Cyan;
  params.glow = true;
  params.fill = 0.92;
  params.Name = "Panel";
  scene::Frame& panel = root->add(Look::Panel(cx.system, params));
  scene::Text& name = root->add(
      scene::Text::make("Common Normal").name("ProfileName").halign(0).diffuse(Look::Colors.Text));
  // Sized once the screen has put its rows beside the underlay.
  root->on("Init", [](scene::Actor& a) { a.queuecommand("Size"); });
  root->on("Size", [&panel, &name](scene::Actor& a) {
    const scene::Frame* screen = a.parent();
    const auto* container =
        screen ? dynamic_cast<const scene::Frame*>(screen->child("Container")) : nullptr;
    // Without a Container there is nothing to measure, and the panel and name stay as built.
    if (!container) return;
    const PanelSize size = PanelFor(RowCount(*container));
    const double x = container->state().x, y = container->state().y;
    panel.xy(x, y);
    Value resize = Value::table(true);
    resize.as_table().set("w", size.w);
    resize.as_table().set("h", size.h);
    panel.playcommand("Resize", resize);
    // The left-aligned name starts 6 inside the panel's left edge and 14 above its top: a 252 by
    // 96 panel at (320, 240) puts it at (200, 178).
    name.xy(x - size.w / 2 + 6, y - size.h / 2 - 14);
  });
  root->on("On", [&cx, &name, alive = AliveToken(cx)](scene::Actor&) {
    // The token is tested before cx, which is captured by reference, is used.
    if (alive.expired()) return;
    const std::optional<ProfileInfo> edited =
        cx.profiles ? cx.profiles->edit_local_profile() : std::nullopt;
    // No profile service or no edited profile gives an empty name.
    name.settext(edited ? edited->display_name : std::string());
    DiffuseEmojis(name);
  });
  return root;
}

std::unique_ptr<scene::Frame> RowFrame() {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make());
  root->add(scene::Quad::make().name("Quad")).on("On", [](scene::Actor& a) { a.size(236, 24); });
  return root;
}

void InstallProfileActions(const OperatorContext& cx) {
  cx.keep(cx.screens.add_layer(kScreen, ScreenLayer::Underlay, [&cx] { return Underlay(cx); }));
  if (OptionRowService* rows = cx.option_rows)
    cx.keep(rows->set_row_graphics(
        [](const std::string& name) { return name == kRowFrame ? RowFrame() : nullptr; }));
}

}  // namespace qlv::ProfileActions
