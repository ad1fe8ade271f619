#pragma once
// A list of vertices drawn as quads, strips, fans or lines, each vertex with its own position,
// colour and texture coordinates; optionally textured (a picture or a render target's name).
// The whole list may be replaced every frame: the buffer keeps its capacity, so a steady count
// allocates nothing.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scene/actor.hpp"

namespace qlv::scene {

struct Vertex {
  double x = 0, y = 0, z = 0;
  Color color;
  double u = 0, v = 0;
  friend bool operator==(const Vertex&, const Vertex&) = default;
};

enum class MeshMode {
  Quads,      // every four vertices a quad
  QuadStrip,  // pairs of vertices, each pair closing a quad with the pair before
  Fan,        // triangles sharing the first vertex
  Strip,      // triangles from each three consecutive vertices
  Triangles,  // every three vertices a triangle
  LineStrip,  // a line through the vertices, `line_width` wide
  LineLoop,   // the same, closed back to the first vertex
};

class Mesh : public Chained<Mesh> {
 public:
  static Mesh make(MeshMode mode = MeshMode::Quads) {
    Mesh m;
    m.mode_ = mode;
    return m;
  }
  Mesh() : Chained<Mesh>(Kind::Mesh) {}

  Mesh& drawmode(MeshMode mode) & {
    mode_ = mode;
    return *this;
  }
  QLV_SCENE_RVALUE_SETTER(Mesh, drawmode)
  Mesh& linewidth(double width) & {
    line_width_ = width;
    return *this;
  }
  QLV_SCENE_RVALUE_SETTER(Mesh, linewidth)
  // Sharp: each quad that is an upright rectangle of one colour is drawn with its edges moved to
  // the nearest whole pixels and without smoothing, so that a grid of such quads (a QR code's
  // modules) stays a grid of crisp cells with no seams between neighbours.
  Mesh& sharp(bool on) & {
    sharp_ = on;
    return *this;
  }
  QLV_SCENE_RVALUE_SETTER(Mesh, sharp)
  // A picture path or a render target's name; empty: untextured.
  Mesh& texture(std::string_view path) & {
    texture_.assign(path);
    return *this;
  }
  QLV_SCENE_RVALUE_SETTER(Mesh, texture)
  Mesh& set_vertices(std::span<const Vertex> vertices) & {
    vertices_.assign(vertices.begin(), vertices.end());
    return *this;
  }
  // Takes the list over without copying it (the mesh's own buffer goes with the old list).
  Mesh& set_vertices(std::vector<Vertex>&& vertices) & {
    vertices_ = std::move(vertices);
    return *this;
  }
  QLV_SCENE_RVALUE_SETTER(Mesh, set_vertices)
  // Makes room for that many vertices, so that a list that grows up to them later (a line drawn
  // as a song goes) allocates nothing.
  void reserve_vertices(std::size_t count) { vertices_.reserve(count); }
  std::size_t vertex_room() const { return vertices_.capacity(); }
  // Resizes the list and hands it over for writing in place.
  std::span<Vertex> vertices(std::size_t count) {
    vertices_.resize(count);
    return vertices_;
  }

  const std::vector<Vertex>& vertices() const { return vertices_; }
  MeshMode mode() const { return mode_; }
  double line_width() const { return line_width_; }
  bool is_sharp() const { return sharp_; }
  const std::string& texture_path() const { return texture_; }

 private:
  std::vector<Vertex> vertices_;
  MeshMode mode_ = MeshMode::Quads;
  double line_width_ = 1;
  bool sharp_ = false;
  std::string texture_;
};

}  // namespace qlv::scene
