/*
 * Draws framed panels that can change size without distorting their corners. NineSliceVertices and
 * RoundedFillVertices only compute vertices into a caller's buffer; MakeNineSlice and Panel wrap
 * them in meshes whose "Resize" handlers lay the vertices again. Each part of a panel keeps its
 * own size and answers "Resize" by itself, so all of them must receive the message to stay
 * aligned. The size they take is the panel's outer size, from which each part works out its own
 * growth or inset.
 */
#include "look/glass.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "scene/quad.hpp"
#include "scene/runtime.hpp"

namespace qlv::Look {
namespace {

constexpr double kFillInset = 8;    // the plain fill is this much smaller than the frame
constexpr double kHaloGrowth = 64;  // the halo reaches 32 beyond the frame on every side
constexpr double kFrameCorner = 32, kHaloCorner = 96;
constexpr double kHaloAlpha = 0.55;
constexpr int kArcSteps = 8;  // each rounded corner in 11.25-degree steps

PictureSize SizeOf(const std::string& path) {
  TextureInfo* textures = scene::Runtime::Current().textures();
  if (!textures) return {};
  const std::optional<TextureSize> size = textures->size(path);
  if (!size) return {};
  return {size->image_width, size->image_height};
}

// Reads {w, h} of a "Resize", keeping what is missing.
void ReadSize(const Value& params, double& w, double& h) {
  if (!params.is_table()) return;
  if (const Value v = params.get("w"); v.is_number()) w = v.as_number();
  if (const Value v = params.get("h"); v.is_number()) h = v.as_number();
}

// A nine-slice whose box stays `growth` larger than the size a "Resize" asks for.
scene::Mesh MakeNineSlice(const NineSliceParams& p, double growth) {
  struct Box {
    NineSliceParams params;
    PictureSize picture;
    std::array<scene::Vertex, 36> buffer;
  };
  // Held jointly by `lay` and the "Resize" handler, which outlives this call, so the size lasts
  // from one resize to the next. The picture's size is read once, here, and not again on a resize.
  auto box = std::make_shared<Box>(Box{p, SizeOf(p.Texture), {}});
  scene::Mesh mesh = scene::Mesh::make(scene::MeshMode::Quads).texture(p.Texture);
  if (p.blend) mesh.blend(*p.blend);
  const auto lay = [box](scene::Mesh& m) {
    const std::size_t n = NineSliceVertices(box->params, box->picture, box->buffer);
    std::span<scene::Vertex> out = m.vertices(n);
    std::copy_n(box->buffer.begin(), n, out.begin());
  };
  lay(mesh);
  mesh.on("Resize", [box, lay, growth](scene::Actor& a, const Value& params) {
    // The growth comes off before reading and goes back on after, so a missing dimension stays
    // put: a 264-wide halo counts as 200, and a request for 300 makes it 364.
    double w = box->params.w - growth, h = box->params.h - growth;
    ReadSize(params, w, h);
    box->params.w = w + growth;
    box->params.h = h + growth;
    lay(static_cast<scene::Mesh&>(a));
  });
  return mesh;
}

}  // namespace

std::size_t NineSliceVertices(const NineSliceParams& p, PictureSize picture,
                              std::span<scene::Vertex, 36> out) {
  // Corners are capped at half of each side so that opposite ones never overlap. With w 40, h 100,
  // corner 32 and unit 1, cu is 20: the columns lie at -20, 0, 0 and 20, and the middle one has no
  // width. cv is the same length in picture pixels, so a picture 80 wide gives fu = 0.25.
  const double cu = std::min({p.corner * p.unit, p.w / 2, p.h / 2});
  const double cv = p.unit > 0 ? cu / p.unit : 0;
  // An unknown picture size comes in as 0 and gives 0 here instead of a division by zero.
  const auto fraction = [cv](double size) { return size > 0 ? cv / size : 0; };
  const double fu = fraction(picture.width), fv = fraction(picture.height);
  const std::array<double, 4> xs{-p.w / 2, -p.w / 2 + cu, p.w / 2 - cu, p.w / 2};
  const std::array<double, 4> ys{-p.h / 2, -p.h / 2 + cu, p.h / 2 - cu, p.h / 2};
  const std::array<double, 4> us{0, fu, 1 - fu, 1};
  const std::array<double, 4> vs{0, fv, 1 - fv, 1};
  const Color white{1, 1, 1, 1};
  std::size_t n = 0;
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t col = 0; col < 3; ++col) {
      // Without the middle there are 8 cells and 32 vertices instead of 36, so callers must use
      // the returned count.
      if (p.hollow && row == 1 && col == 1) continue;
      const auto corner = [&](std::size_t c, std::size_t r) {
        out[n++] = scene::Vertex{xs[c], ys[r], 0, white, us[c], vs[r]};
      };
      corner(col, row);
      corner(col, row + 1);
      corner(col + 1, row + 1);
      corner(col + 1, row);
    }
  }
  return n;
}

scene::Mesh NineSlice(const NineSliceParams& p) {
  return MakeNineSlice(p, 0);
}

void RoundedFillVertices(double w, double h, std::span<scene::Vertex, 38> out) {
  const double r = std::min({FRAME_RADIUS, w / 2, h / 2});
  const Color white{1, 1, 1, 1};
  // The corners' centres, clockwise from the top right, with the angle each arc starts at.
  const std::array<std::array<double, 3>, 4> arcs{{
      {w / 2 - r, -h / 2 + r, -90},
      {w / 2 - r, h / 2 - r, 0},
      {-w / 2 + r, h / 2 - r, 90},
      {-w / 2 + r, -h / 2 + r, 180},
  }};
  // The centre, four arcs of 9 points and the closing point make 1 + 36 + 1 = 38, exactly the
  // buffer's size, so changing kArcSteps means changing the span sizes too.
  std::size_t n = 0;
  out[n++] = scene::Vertex{0, 0, 0, white, 0, 0};
  for (const auto& arc : arcs) {
    for (int step = 0; step <= kArcSteps; ++step) {
      // With y growing downward, -90 points up: the first arc runs from the top edge at (w/2 - r,
      // -h/2) to the right edge at (w/2, -h/2 + r).
      const double degrees = arc[2] + 90.0 * step / kArcSteps;
      const double radians = degrees * std::numbers::pi / 180;
      out[n++] = scene::Vertex{
          arc[0] + r * std::cos(radians), arc[1] + r * std::sin(radians), 0, white, 0, 0};
    }
  }
  // The last arc ends on the top edge at the left, so repeating the first arc point closes the fan
  // along that edge.
  out[n] = out[1];
}

scene::Frame Panel(const System& sys, const PanelParams& p) {
  scene::Frame panel = scene::Frame::make();
  if (!p.Name.empty()) panel.name(p.Name);
  const double fill = p.fill.value_or(kDefaultPanelFill);
  Color fill_color = Colors.Panel;
  fill_color.a = fill;

  const auto add_rims = [&] {
    if (p.glow) {
      Color halo = p.color;
      halo.a = kHaloAlpha;
      panel.add(MakeNineSlice({.Texture = Texture(sys, "frame glow.png"),
                               .w = p.w + kHaloGrowth,
                               .h = p.h + kHaloGrowth,
                               .corner = kHaloCorner,
                               .blend = scene::BlendMode::Add,
                               .hollow = p.hollow},
                              kHaloGrowth)
                    .name("Glow")
                    .diffuse(halo));
    }
    panel.add(NineSlice({.Texture = Texture(sys, "frame.png"),
                         .w = p.w,
                         .h = p.h,
                         .corner = kFrameCorner,
                         .hollow = p.hollow})
                  .name("Frame")
                  .diffuse(p.color));
  };

  if (!p.hollow) {
    panel.add(scene::Quad::make()
                  .name("Fill")
                  .size(p.w - kFillInset, p.h - kFillInset)
                  .diffuse(fill_color)
                  .on("Resize", [](scene::Actor& a, const Value& params) {
                    // Works back to the outer size, for instance 192 + 8 = 200, so a dimension the
                    // message lacks ends up unchanged.
                    double w = a.state().width + kFillInset, h = a.state().height + kFillInset;
                    ReadSize(params, w, h);
                    a.size(w - kFillInset, h - kFillInset);
                  }));
    add_rims();
    return panel;
  }

  // The rims go in before the fill here, the reverse of the plain case, and both are built without
  // their middle cell.
  add_rims();
  struct Fill {
    double w, h;
    std::array<scene::Vertex, 38> buffer;
  };
  auto shape = std::make_shared<Fill>(Fill{p.w, p.h, {}});
  const auto lay = [shape](scene::Mesh& m) {
    // The stored size stays the outer one and the line's width comes off only here, so repeated
    // resizes don't shrink the fill step by step.
    RoundedFillVertices(shape->w - 2 * FRAME_LINE, shape->h - 2 * FRAME_LINE, shape->buffer);
    std::span<scene::Vertex> out = m.vertices(shape->buffer.size());
    std::copy(shape->buffer.begin(), shape->buffer.end(), out.begin());
  };
  scene::Mesh& rounded =
      panel.add(scene::Mesh::make(scene::MeshMode::Fan)
                    .name("Fill")
                    .diffuse(fill_color)
                    .on("Resize", [shape, lay](scene::Actor& a, const Value& params) {
                      ReadSize(params, shape->w, shape->h);
                      lay(static_cast<scene::Mesh&>(a));
                    }));
  lay(rounded);
  return panel;
}

}  // namespace qlv::Look
