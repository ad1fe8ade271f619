/*
 * Builds the translucent quads that stand behind HUD pieces, adding them straight to the caller's
 * frame. Callers should add them before their own content, as later children draw on top.
 * StageGlassWindow yields a window only while the stage flag is set, and AddTallGlass takes that
 * result as it is.
 */
#include "gameplay/hud_backdrop.hpp"

#include "core/system.hpp"
#include "gameplay/hud.hpp"
#include "look/look.hpp"
#include "scene/quad.hpp"

namespace qlv {

void AddHudBackdrop(scene::Frame& root, double w, double h, double opacity, double line_y,
                    std::optional<Color> line) {
  Color night = Look::Colors.Night;
  night.a = opacity;
  // Quads are placed by their middle, so h / 2 puts the top edge at the frame's y 0.
  root.add(scene::Quad::make().name("Backdrop").size(w, h).y(h / 2).diffuse(night));
  scene::Quad& edge = root.add(scene::Quad::make().size(w, 2).y(line_y));
  if (line)
    edge.diffuse(*line);
  else
    edge.diffuseleftedge(Look::Colors.Cyan).diffuserightedge(Look::Colors.Magenta);
}

std::optional<GlassWindow> StageGlassWindow(const System& sys, double frame_y, double share) {
  if (!Hud::State(sys).stage_behind) return std::nullopt;
  return GlassWindow{sys.svc.display.height() / 2 - frame_y, share};
}

void AddTallGlass(scene::Frame& root, const std::string& name, double w, double top, double bottom,
                  Color left, Color right, std::optional<GlassWindow> at) {
  // Reads the window without a check, so it may be called only past the early return below. Only
  // alpha changes: 0.8 at a share of 0.35 becomes 0.28.
  const auto thin = [&at](Color c) {
    c.a *= at->share;
    return c;
  };
  const std::optional<double> window = at ? std::optional<double>(at->y) : std::nullopt;
  // A window on or beyond either end would give a quad of zero or negative height, so one plain
  // quad is drawn.
  if (!window || *window <= top || *window >= bottom) {
    root.add(scene::Quad::make()
                 .name(name)
                 .size(w, bottom - top)
                 .y((top + bottom) / 2)
                 .diffuseleftedge(left)
                 .diffuserightedge(right));
    return;
  }
  root.add(scene::Quad::make()
               .name(name)
               .size(w, *window - top)
               .y((top + *window) / 2)
               .diffuseupperleft(left)
               .diffuseupperright(right)
               .diffuselowerleft(thin(left))
               .diffuselowerright(thin(right)));
  // Its upper corners repeat the first quad's lower ones, so no seam shows where they meet.
  root.add(scene::Quad::make()
               .size(w, bottom - *window)
               .y((*window + bottom) / 2)
               .diffuseupperleft(thin(left))
               .diffuseupperright(thin(right))
               .diffuselowerleft(left)
               .diffuselowerright(right));
}

}  // namespace qlv
