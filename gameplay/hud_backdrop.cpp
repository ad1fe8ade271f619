#include "gameplay/hud_backdrop.hpp"

#include "look/look.hpp"
#include "scene/quad.hpp"

namespace qlv {

void AddHudBackdrop(scene::Frame& root, double w, double h, double opacity, double line_y,
                    std::optional<Color> line) {
  Color night = Look::Colors.Night;
  night.a = opacity;
  root.add(scene::Quad::make().name("Backdrop").size(w, h).y(h / 2).diffuse(night));
  scene::Quad& edge = root.add(scene::Quad::make().size(w, 2).y(line_y));
  if (line)
    edge.diffuse(*line);
  else
    edge.diffuseleftedge(Look::Colors.Cyan).diffuserightedge(Look::Colors.Magenta);
}

}  // namespace qlv
