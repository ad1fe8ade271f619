/*
 * Builds the scene frames that dress a mini menu and hands them to the engine as factories.
 * InstallMiniMenuLook registers RowFrame under its graphic name with the option-row service, and
 * registers both RowFrame and Opening as dialog pieces. The frames then run on messages alone: a
 * row answers Focus, Dim and Bare, while the opening answers On by moving its parent.
 * Registrations go to cx.keep, and the factories hold cx by reference, so it must outlive them.
 */
#include "operator/tools/mini_menu.hpp"

#include <string>

#include "look/look.hpp"
#include "operator/tools/tint.hpp"
#include "platform/dialogs.hpp"
#include "platform/display.hpp"
#include "platform/option_rows.hpp"
#include "players/row_previews.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sound.hpp"

namespace qlv::MiniMenu {

namespace {

using Tools::WithAlpha;

constexpr double kBackAlpha = 0.94;
constexpr double kFocusFade = 0.08;
constexpr double kPopSeconds = 0.16, kPopFrom = 0.97;

}  // namespace

// The line is not clamped at either end: a width of 1280 gives 543 + 640 * 177 / 214, about 1072.
double RowWidth(double w) {
  return 543 + (w - 640) * (720.0 - 543.0) / (854.0 - 640.0);
}

std::unique_ptr<scene::Frame> RowFrame(const OperatorContext& cx) {
  const double w = RowWidth(cx.display.width());
  auto frame = std::make_unique<scene::Frame>(scene::Frame::make().name("RowBackground"));
  scene::Quad& back = frame->add(scene::Quad::make()
                                     .name("Back")
                                     .size(w, kRowHeight)
                                     .diffuse(WithAlpha(Look::Colors.Panel, kBackAlpha)));
  frame->add(scene::Quad::make()
                 .name("Line")
                 .size(w, 1)
                 .y(kRowHeight / 2)
                 .diffuse(WithAlpha(Look::Colors.Blue, 0.3)));
  scene::Frame& focus = frame->add(scene::Frame::make().name("Focus").diffusealpha(0));
  focus.add(scene::Quad::make()
                .name("Wash")
                .size(w, kRowHeight)
                .diffuseleftedge(WithAlpha(Look::Colors.Cyan, 0.26))
                .diffuserightedge(WithAlpha(Look::Colors.Cyan, 0.03)));
  focus.add(
      scene::Quad::make().name("Bar").size(4, kRowHeight).x(-w / 2 + 2).diffuse(Look::Colors.Cyan));
  // Repainting the backdrop here undoes an earlier Dim. Stopping the running fade first lets a
  // quick run of cursor moves start from the present alpha instead of queueing fades.
  frame->on("Focus", [&back, &focus](scene::Actor&, const Value& params) {
    const Value on = params.get("on");
    back.diffuse(WithAlpha(Look::Colors.Panel, kBackAlpha));
    focus.stoptweening().linear(kFocusFade).diffusealpha(on.truthy() ? 1 : 0);
  });
  frame->on("Dim", [&back, &focus](scene::Actor&) {
    back.diffuse(WithAlpha(Look::Colors.Night, kBackAlpha));
    focus.stoptweening().diffusealpha(0);
  });
  frame->on("Bare", [](scene::Actor& self) { self.visible(false); });
  return frame;
}

std::unique_ptr<scene::Frame> Opening(const OperatorContext& cx) {
  const double mid_x = cx.display.width() / 2, mid_y = cx.display.height() / 2;
  auto opening = std::make_unique<scene::Frame>(scene::Frame::make().name("ScreenMiniMenu in"));
  scene::Sound& sound =
      opening->add(scene::Sound::make().name("Sound").load_theme("", "_prompt").action(true));
  opening->on("On", [&sound, mid_x, mid_y](scene::Actor& self) {
    sound.play();
    // The menu grows about the screen's centre: its origin moves in as it zooms.
    scene::Frame* menu = self.parent();
    if (!menu) return;
    // With a screen 640 wide, mid_x is 320 and the start offset is 320 * 0.03 = 9.6, so the centre
    // lands on 320 * 0.97 + 9.6 = 320 and stays put throughout the pop.
    menu->stoptweening()
        .diffusealpha(0)
        .zoom(kPopFrom)
        .xy(mid_x * (1 - kPopFrom), mid_y * (1 - kPopFrom))
        .decelerate(kPopSeconds)
        .diffusealpha(1)
        .zoom(1)
        .xy(0, 0);
  });
  return opening;
}

void InstallMiniMenuLook(const OperatorContext& cx) {
  // Either service may be null, and its part is then skipped. Names other than kRowFrame go on to
  // RowPreviews, so this single provider must keep serving both.
  if (OptionRowService* rows = cx.option_rows)
    cx.keep(rows->set_row_graphics([&cx](const std::string& name) {
      return name == kRowFrame ? RowFrame(cx) : RowPreviews::RowGraphic(cx.system, name);
    }));
  if (Dialogs* dialogs = cx.dialogs) {
    cx.keep(dialogs->set_piece(DialogPiece::MiniMenuRow, [&cx] { return RowFrame(cx); }));
    cx.keep(dialogs->set_piece(DialogPiece::MiniMenuIn, [&cx] { return Opening(cx); }));
  }
}

}  // namespace qlv::MiniMenu
