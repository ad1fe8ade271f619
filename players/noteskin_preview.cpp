#include "players/noteskin_preview.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "core/system.hpp"
#include "look/look.hpp"
#include "scene/all.hpp"

namespace qlv {

namespace {

// How far a column's arrow turns from pointing up.
double Turn(const std::string& column) {
  if (column == "Left" || column == "DownLeft") return -90;
  if (column == "Right" || column == "DownRight") return 90;
  if (column == "Down") return 180;
  if (column == "UpLeft") return -45;
  if (column == "UpRight") return 45;
  return 0;
}

// An arrow pointing up, 64 units tall, centred: a head and a shaft.
std::vector<scene::Vertex> ArrowVertices(Color fill) {
  const std::array<std::array<double, 2>, 9> points{
      {{0, -32}, {32, 0}, {12, 0}, {12, 32}, {-12, 32}, {-12, 0}, {-32, 0}, {0, -32}, {0, -32}}};
  std::vector<scene::Vertex> out;
  auto add = [&](int a, int b, int c) {
    for (int i : {a, b, c}) {
      scene::Vertex v;
      v.x = points[static_cast<std::size_t>(i)][0];
      v.y = points[static_cast<std::size_t>(i)][1];
      v.color = fill;
      out.push_back(v);
    }
  };
  add(0, 1, 6);  // the head
  add(2, 3, 4);  // the shaft
  add(2, 4, 5);
  return out;
}

}  // namespace

std::string UsualPreviewColumn(const std::optional<std::string>& game) {
  if (game == "pump") return "UpRight";
  if (game == "kb7") return "Key1";
  return "Up";
}

std::unique_ptr<scene::Frame> NoteSkinPreview(const System& sys, const NoteSkinPreviewParams& p) {
  const std::string name = (p.using_variant ? "NoteSkinVariant_" : "NoteSkin_") + p.noteskin_name;
  auto piece = std::make_unique<scene::Frame>(scene::Frame::make().name(name).visible(false));
  const std::optional<std::string> game = sys.svc.style.current_game();
  if (!sys.svc.noteskins || !game) return piece;
  const std::vector<std::string> names = sys.svc.noteskins->names(*game);
  if (std::find(names.begin(), names.end(), p.noteskin_name) == names.end()) return piece;
  const std::string column = p.column.value_or(UsualPreviewColumn(game));
  piece->add(scene::Mesh::make(scene::MeshMode::Triangles)
                 .set_vertices(ArrowVertices(Look::Colors.Pink))
                 .name("TapNote")
                 .rotationz(Turn(column)));
  return piece;
}

}  // namespace qlv
