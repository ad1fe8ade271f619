/*
 * Builds the frame shared by screens that show a code to scan, and later swaps its contents.
 * AddCodePanel adds the parts to the caller's root and returns plain pointers into that tree with
 * the place left for texts; ShowCode uses those pointers, so the tree must still exist.
 */
#include "online/code_panel.hpp"

#include <algorithm>

#include "core/notefield.hpp"
#include "frontend/later_subsystems.hpp"
#include "look/glass.hpp"
#include "look/look.hpp"
#include "look/titles.hpp"
#include "platform/display.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::online {

CodePanel AddCodePanel(const OnlineContext& cx, scene::Frame& root, const CodePanelWords& words) {
  const double w = cx.display.width(), h = cx.display.height();
  const Color tint = Look::Colors.Cyan;
  CodePanel out;
  out.portrait = IsPortraitScreen(cx.system);
  out.square = words.square;
  root.add(Look::Header(cx.system, {.title = words.title, .color = tint}));
  const double explain_y =
      out.portrait ? std::max(120.0, Look::BackButtonBottom(cx.system) + 30) : 84;
  root.add(scene::Text::make(Look::Fonts.Body16)
               .name("Explanation")
               .xy(w / 2, explain_y)
               .diffuse(Look::Colors.Dim)
               .wrapwidthpixels(w - 60)
               .settext(words.explanation));

  const double pw = words.panel_w, ph = words.panel_h, sq = words.square;
  // In portrait the panel's top edge sits 40 below explain_y: with 120 and a height of 560 the
  // centre is 440.
  const double panel_y = out.portrait ? explain_y + 40 + ph / 2 : h / 2 + 16;
  out.panel = &root.add(scene::Frame::make().name("Panel").xy(w / 2, panel_y));
  out.panel->add(Look::Panel(
      cx.system, {.w = pw, .h = ph, .color = tint, .glow = true, .fill = 0.9, .Name = "Glass"}));
  const double sq_x = out.portrait ? 0 : -pw / 2 + 35 + sq / 2;
  const double sq_y = out.portrait ? -ph / 2 + 30 + sq / 2 : 0;
  scene::Frame& square = out.panel->add(scene::Frame::make().name("Square").xy(sq_x, sq_y));
  out.dim = &square.add(scene::Quad::make().name("Dim").size(sq, sq).diffuse(Color{1, 1, 1, 0.08}));
  out.qr = &square.add(scene::Frame::make().name("QR").visible(false));
  out.qr->add(scene::Quad::make().name("Margin").size(sq, sq).diffuse(Color{1, 1, 1, 1}));
  out.qr->add(scene::Mesh::make(scene::MeshMode::Quads).name("Modules"));
  // In landscape the texts are centred between the square and the panel's right edge. For a 760
  // panel and a 260 square, those edges are -85 and 380, giving text_x 147.5 and text_w 425, which
  // leaves 20 free on each side.
  out.text_x = out.portrait ? 0 : (sq_x + sq / 2 + pw / 2) / 2;
  out.text_w = out.portrait ? pw - 40 : pw / 2 - 20 - (sq_x + sq / 2) - 20;
  out.text_top = out.portrait ? sq_y + sq / 2 + 24 : -sq / 2 + 14;
  out.hints = &root.add(Look::Hints(cx.system, {.text = words.hints, .touch = words.touch_hints}));
  return out;
}

void ShowCode(const CodePanel& panel, const std::vector<std::string>& rows) {
  // The cast relies on AddCodePanel having named a Mesh "Modules".
  static_cast<scene::Mesh*>(panel.qr->child("Modules"))
      ->set_vertices(QRVertices(rows, panel.square));
  panel.qr->visible(!rows.empty());
  panel.dim->visible(rows.empty());
}

}  // namespace qlv::online
