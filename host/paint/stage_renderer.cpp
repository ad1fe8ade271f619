#include "host/paint/stage_renderer.hpp"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

#include "scene/draw_walk.hpp"
#include "scene/mesh.hpp"
#include "scene/model.hpp"
#include "scene/sprite.hpp"
#include "scene/stage.hpp"

// Mesa keeps a few small records of its own for the life of the process; the leak checker of
// the sanitized build is told they are Mesa's.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libOSMesa\nleak:libgallium\nleak:libLLVM\n";
}
#endif

namespace qlv::host::paint {

namespace {

using scene::Matrix;
using scene::Point3;

struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 operator-(V3 a, V3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 Normalised(V3 a) {
  const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return l > 0 ? V3{a.x / l, a.y / l, a.z / l} : V3{0, 0, 1};
}
double Dot(V3 a, V3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

void LoadTransposed(const Matrix& m) {
  GLdouble t[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) t[j * 4 + i] = m.at(i, j);
  glMultMatrixd(t);
}

double Clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

// A colour as GL takes it for premultiplied blending.
void PremultipliedColor(const Color& c) {
  const double a = Clamp01(c.a);
  glColor4d(Clamp01(c.r) * a, Clamp01(c.g) * a, Clamp01(c.b) * a, a);
}

Color Times(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// ---- The mannequin ----------------------------------------------------------------------

// Its parts as boxes about their joints, in metres with up positive; 1.83 m tall.
struct Pose {
  double bob = 0, lean = 0, twist = 0, sway = 0;
  double arm_out[2]{}, arm_fwd[2]{}, elbow[2]{};
  double leg_fwd[2]{}, knee[2]{};
};

std::uint32_t NameHash(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// A pose from the loop's name (its style) and how many beats into the loop it is.
Pose PoseOf(const std::string& loop, double beat) {
  const std::uint32_t h = NameHash(loop);
  const double style_arms = 0.4 + ((h >> 3) % 7) / 10.0;  // how far the arms reach
  const double style_legs = 0.2 + ((h >> 7) % 5) / 10.0;  // how high the knees come
  const double style_twist = ((h >> 11) % 5) * 6.0;       // degrees of twist
  const bool alternate = ((h >> 15) & 1) != 0;            // arms in turn or together
  const bool overhead = ((h >> 17) % 3) == 0;             // arms raised
  const double pi = std::numbers::pi;
  const double s = std::sin(pi * beat), c = std::cos(pi * beat);
  Pose p;
  p.bob = -0.05 * std::abs(std::sin(pi * beat));
  p.lean = 6 * std::sin(pi * beat / 2);
  p.twist = style_twist * s;
  p.sway = 0.05 * std::sin(pi * beat / 2);
  for (int side = 0; side < 2; ++side) {
    const double phase = alternate && side == 1 ? -1 : 1;
    p.arm_out[side] = (overhead ? 110 : 30) + 50 * style_arms * phase * s;
    p.arm_fwd[side] = 40 * style_arms * phase * c;
    p.elbow[side] = 25 + 55 * style_arms * (0.5 + 0.5 * phase * s);
    const double step = side == 0 ? s : -s;
    p.leg_fwd[side] = 22 * style_legs * std::max(0.0, step);
    p.knee[side] = 40 * style_legs * std::max(0.0, step);
  }
  return p;
}

struct Box {
  Matrix at;       // the box's joint in the model
  double w, h, d;  // its size
  double drop;     // how far below its joint it hangs (its centre at -drop)
  bool joint;      // a joint's ball (glowing) rather than a shell
};

std::vector<Box> MannequinBoxes(const Pose& p) {
  std::vector<Box> boxes;
  boxes.reserve(24);
  const Matrix hips = Matrix::Translation(p.sway, 0.98 + p.bob, 0) * Matrix::RotationY(p.twist);
  const Matrix chest = hips * Matrix::RotationX(p.lean) * Matrix::Translation(0, 0.5, 0);
  boxes.push_back({hips * Matrix::Translation(0, 0.26, 0), 0.34, 0.5, 0.2, 0.0, false});
  boxes.push_back({chest * Matrix::Translation(0, 0.05, 0), 0.42, 0.16, 0.22, 0.0, false});
  boxes.push_back({chest * Matrix::Translation(0, 0.22, 0), 0.09, 0.12, 0.09, 0.0, false});
  boxes.push_back({chest * Matrix::Translation(0, 0.4, 0), 0.2, 0.25, 0.22, 0.0, false});
  boxes.push_back({hips, 0.1, 0.1, 0.1, 0.0, true});
  for (int side = 0; side < 2; ++side) {
    const double sx = side == 0 ? -1 : 1;
    // An arm: from the shoulder, out to its side and forward, bent at the elbow.
    const Matrix shoulder = chest * Matrix::Translation(sx * 0.25, 0.08, 0) *
                            Matrix::RotationZ(sx * p.arm_out[side]) *
                            Matrix::RotationX(-p.arm_fwd[side]);
    boxes.push_back({shoulder, 0.09, 0.3, 0.09, 0.15, false});
    const Matrix elbow =
        shoulder * Matrix::Translation(0, -0.3, 0) * Matrix::RotationX(-p.elbow[side]);
    boxes.push_back({shoulder, 0.08, 0.08, 0.08, 0.0, true});
    boxes.push_back({elbow, 0.075, 0.28, 0.075, 0.14, false});
    boxes.push_back({elbow, 0.07, 0.07, 0.07, 0.0, true});
    boxes.push_back({elbow * Matrix::Translation(0, -0.3, 0), 0.07, 0.09, 0.05, 0.04, false});
    // A leg: from the hip, forward at the thigh, bent at the knee.
    const Matrix hip =
        hips * Matrix::Translation(sx * 0.11, 0, 0) * Matrix::RotationX(-p.leg_fwd[side]);
    boxes.push_back({hip, 0.13, 0.46, 0.13, 0.23, false});
    const Matrix knee = hip * Matrix::Translation(0, -0.46, 0) * Matrix::RotationX(p.knee[side]);
    boxes.push_back({knee, 0.08, 0.08, 0.08, 0.0, true});
    boxes.push_back({knee, 0.1, 0.46, 0.1, 0.23, false});
    boxes.push_back({knee * Matrix::Translation(0, -0.48, 0.05), 0.1, 0.05, 0.24, 0.0, false});
  }
  return boxes;
}

// Draws a box of the mannequin, its up turned to the stage's up (negative y).
void DrawBox(const Box& b) {
  static constexpr std::array<std::array<int, 3>, 6> kNormals{
      {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
  const Matrix flip = Matrix::Scaling(1, -1, 1);
  const Matrix m =
      flip * b.at * Matrix::Translation(0, -b.drop, 0) * Matrix::Scaling(b.w / 2, b.h / 2, b.d / 2);
  for (const auto& n : kNormals) {
    // The face's four corners about its normal.
    const V3 nn{static_cast<double>(n[0]), static_cast<double>(n[1]), static_cast<double>(n[2])};
    const V3 u = std::abs(nn.y) > 0.5 ? V3{1, 0, 0} : V3{0, 1, 0};
    const V3 v = Cross(nn, u);
    const Point3 wn0 = m.apply({0, 0, 0});
    const Point3 wn1 = m.apply({nn.x, nn.y, nn.z});
    const V3 normal = Normalised(V3{wn1.x - wn0.x, wn1.y - wn0.y, wn1.z - wn0.z});
    glNormal3d(normal.x, normal.y, normal.z);
    const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& k : corners) {
      const Point3 q = m.apply({nn.x + u.x * k[0] + v.x * k[1], nn.y + u.y * k[0] + v.y * k[1],
                                nn.z + u.z * k[0] + v.z * k[1]});
      glVertex3d(q.x, q.y, q.z);
    }
  }
}

// ---- Static glTF meshes -----------------------------------------------------------------

struct Triangle {
  std::array<V3, 3> p;
  std::array<Color, 3> c;
  V3 n;
};

std::string DecodeBase64(std::string_view s) {
  std::string out;
  int value = 0, bits = -8;
  for (char ch : s) {
    int d;
    if (ch >= 'A' && ch <= 'Z')
      d = ch - 'A';
    else if (ch >= 'a' && ch <= 'z')
      d = ch - 'a' + 26;
    else if (ch >= '0' && ch <= '9')
      d = ch - '0' + 52;
    else if (ch == '+')
      d = 62;
    else if (ch == '/')
      d = 63;
    else
      break;
    value = (value << 6) + d;
    bits += 6;
    if (bits >= 0) {
      out.push_back(static_cast<char>((value >> bits) & 0xFF));
      bits -= 8;
    }
  }
  return out;
}

// The triangles of a glTF file's default scene, in the model's own units; empty when the file
// cannot be read.
std::vector<Triangle> ReadGltf(const std::string& real_path) {
  std::vector<Triangle> tris;
  std::ifstream in(real_path, std::ios::binary);
  if (!in) return tris;
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_object()) return tris;
  const std::string folder = real_path.substr(0, real_path.find_last_of('/') + 1);
  std::vector<std::string> buffers;
  for (const auto& b : doc.value("buffers", nlohmann::json::array())) {
    const std::string uri = b.value("uri", "");
    if (const auto comma = uri.find(";base64,"); uri.rfind("data:", 0) == 0 && comma != uri.npos) {
      buffers.push_back(DecodeBase64(std::string_view(uri).substr(comma + 8)));
    } else if (!uri.empty() && uri.find("..") == uri.npos && uri.find('/') == uri.npos) {
      std::ifstream bin(folder + uri, std::ios::binary);
      std::stringstream bytes;
      bytes << bin.rdbuf();
      buffers.push_back(bytes.str());
    } else {
      buffers.emplace_back();
    }
  }
  const auto& accessors = doc.value("accessors", nlohmann::json::array());
  const auto& views = doc.value("bufferViews", nlohmann::json::array());
  // An accessor's elements as numbers, `width` per element (normalised integers in 0..1).
  const auto read = [&](int index, int width) {
    std::vector<double> out;
    if (index < 0 || index >= static_cast<int>(accessors.size())) return out;
    const auto& a = accessors[static_cast<std::size_t>(index)];
    const int view_index = a.value("bufferView", -1);
    if (view_index < 0 || view_index >= static_cast<int>(views.size())) return out;
    const auto& view = views[static_cast<std::size_t>(view_index)];
    const int buffer = view.value("buffer", 0);
    if (buffer < 0 || buffer >= static_cast<int>(buffers.size())) return out;
    const std::string& data = buffers[static_cast<std::size_t>(buffer)];
    const int type = a.value("componentType", 5126);
    const std::size_t size = type == 5126 || type == 5125 ? 4 : type == 5123 ? 2 : 1;
    const std::size_t count = a.value("count", 0u);
    const std::size_t stride = view.value("byteStride", 0u)
                                   ? view.value("byteStride", 0u)
                                   : size * static_cast<std::size_t>(width);
    const std::size_t start = view.value("byteOffset", 0u) + a.value("byteOffset", 0u);
    const bool normalised = a.value("normalized", false);
    for (std::size_t i = 0; i < count; ++i)
      for (int k = 0; k < width; ++k) {
        const std::size_t at = start + i * stride + static_cast<std::size_t>(k) * size;
        if (at + size > data.size()) return std::vector<double>();
        const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
        double v = 0;
        if (type == 5126) {
          float f;
          std::copy(p, p + 4, reinterpret_cast<unsigned char*>(&f));
          v = f;
        } else if (type == 5125) {
          std::uint32_t u;
          std::copy(p, p + 4, reinterpret_cast<unsigned char*>(&u));
          v = u;
        } else if (type == 5123) {
          std::uint16_t u;
          std::copy(p, p + 2, reinterpret_cast<unsigned char*>(&u));
          v = normalised ? u / 65535.0 : u;
        } else {
          v = normalised ? p[0] / 255.0 : p[0];
        }
        out.push_back(v);
      }
    return out;
  };
  const auto& meshes = doc.value("meshes", nlohmann::json::array());
  const auto& materials = doc.value("materials", nlohmann::json::array());
  const auto& nodes = doc.value("nodes", nlohmann::json::array());
  const std::function<void(int, const Matrix&, int)> visit = [&](int ni, const Matrix& parent,
                                                                 int depth) {
    if (ni < 0 || ni >= static_cast<int>(nodes.size()) || depth > 32) return;
    const auto& node = nodes[static_cast<std::size_t>(ni)];
    Matrix local;
    if (node.contains("matrix") && node["matrix"].size() == 16) {
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) local.at(i, j) = node["matrix"][j * 4 + i].get<double>();
    } else {
      const auto t = node.value("translation", std::vector<double>{0, 0, 0});
      const auto r = node.value("rotation", std::vector<double>{0, 0, 0, 1});
      const auto s = node.value("scale", std::vector<double>{1, 1, 1});
      Matrix rot;
      if (r.size() == 4) {
        const double x = r[0], y = r[1], z = r[2], w = r[3];
        rot.at(0, 0) = 1 - 2 * (y * y + z * z);
        rot.at(0, 1) = 2 * (x * y - z * w);
        rot.at(0, 2) = 2 * (x * z + y * w);
        rot.at(1, 0) = 2 * (x * y + z * w);
        rot.at(1, 1) = 1 - 2 * (x * x + z * z);
        rot.at(1, 2) = 2 * (y * z - x * w);
        rot.at(2, 0) = 2 * (x * z - y * w);
        rot.at(2, 1) = 2 * (y * z + x * w);
        rot.at(2, 2) = 1 - 2 * (x * x + y * y);
      }
      if (t.size() == 3 && s.size() == 3)
        local = Matrix::Translation(t[0], t[1], t[2]) * rot * Matrix::Scaling(s[0], s[1], s[2]);
    }
    const Matrix world = parent * local;
    const int mi = node.value("mesh", -1);
    if (mi >= 0 && mi < static_cast<int>(meshes.size())) {
      for (const auto& prim :
           meshes[static_cast<std::size_t>(mi)].value("primitives", nlohmann::json::array())) {
        if (prim.value("mode", 4) != 4) continue;
        const auto& attrs = prim.value("attributes", nlohmann::json::object());
        const std::vector<double> pos = read(attrs.value("POSITION", -1), 3);
        if (pos.empty()) continue;
        const std::vector<double> col = read(attrs.value("COLOR_0", -1), 4);
        Color base{1, 1, 1, 1};
        const int mat = prim.value("material", -1);
        if (mat >= 0 && mat < static_cast<int>(materials.size())) {
          const auto f = materials[static_cast<std::size_t>(mat)]
                             .value("pbrMetallicRoughness", nlohmann::json::object())
                             .value("baseColorFactor", std::vector<double>{1, 1, 1, 1});
          if (f.size() == 4) base = {f[0], f[1], f[2], f[3]};
        }
        std::vector<double> idx = read(prim.value("indices", -1), 1);
        const std::size_t vertex_count = pos.size() / 3;
        if (idx.empty())
          for (std::size_t i = 0; i < vertex_count; ++i) idx.push_back(static_cast<double>(i));
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
          Triangle tri;
          bool ok = true;
          for (int k = 0; k < 3; ++k) {
            const auto v = static_cast<std::size_t>(idx[t + static_cast<std::size_t>(k)]);
            if (v >= vertex_count) {
              ok = false;
              break;
            }
            const Point3 q = world.apply({pos[v * 3], pos[v * 3 + 1], pos[v * 3 + 2]});
            // The model's up is the stage's up: negative y.
            tri.p[static_cast<std::size_t>(k)] = {q.x, -q.y, q.z};
            tri.c[static_cast<std::size_t>(k)] =
                col.size() >= (v + 1) * 4
                    ? Times(base, {col[v * 4], col[v * 4 + 1], col[v * 4 + 2], col[v * 4 + 3]})
                    : base;
          }
          if (!ok) continue;
          tri.n = Normalised(Cross(tri.p[1] - tri.p[0], tri.p[2] - tri.p[0]));
          tris.push_back(tri);
        }
      }
    }
    for (const auto& child : node.value("children", nlohmann::json::array()))
      if (child.is_number_integer()) visit(child.get<int>(), world, depth + 1);
  };
  const int scene_index = doc.value("scene", 0);
  const auto& scenes = doc.value("scenes", nlohmann::json::array());
  if (scene_index >= 0 && scene_index < static_cast<int>(scenes.size()))
    for (const auto& n :
         scenes[static_cast<std::size_t>(scene_index)].value("nodes", nlohmann::json::array()))
      if (n.is_number_integer()) visit(n.get<int>(), Matrix(), 0);
  return tris;
}

bool IsMannequin(const std::string& path) {
  const auto ends = [&](std::string_view tail) {
    return path.size() >= tail.size() &&
           path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
  };
  return ends("/Dancer.gltf") || path == "Dancer.gltf" || path.rfind("/Characters/", 0) == 0;
}

// ---- The glow ---------------------------------------------------------------------------

// Adds the glow of what is brighter than the threshold: a bright pass at a quarter of the size
// each way, blurred across and down, added back at `strength`.
void AddGlow(std::vector<std::uint32_t>& argb, int w, int h, double threshold, double strength) {
  const int gw = std::max(1, w / 4), gh = std::max(1, h / 4);
  std::vector<std::array<float, 3>> small(static_cast<std::size_t>(gw * gh)), tmp(small.size());
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) {
      std::array<float, 3> sum{};
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) {
          const int sx = std::min(w - 1, x * 4 + dx), sy = std::min(h - 1, y * 4 + dy);
          const std::uint32_t p = argb[static_cast<std::size_t>(sy * w + sx)];
          const float r = ((p >> 16) & 0xFF) / 255.f, g = ((p >> 8) & 0xFF) / 255.f,
                      b = (p & 0xFF) / 255.f;
          const float lum = 0.2126f * r + 0.7152f * g + 0.0722f * b;
          const float keep =
              lum > threshold ? static_cast<float>((lum - threshold) / (1 - threshold)) : 0.f;
          sum[0] += r * keep;
          sum[1] += g * keep;
          sum[2] += b * keep;
        }
      for (float& v : sum) v /= 16;
      small[static_cast<std::size_t>(y * gw + x)] = sum;
    }
  constexpr int kRadius = 5;
  const auto blur = [&](const std::vector<std::array<float, 3>>& from,
                        std::vector<std::array<float, 3>>& to, int ddx, int ddy) {
    for (int y = 0; y < gh; ++y)
      for (int x = 0; x < gw; ++x) {
        std::array<float, 3> sum{};
        float weight = 0;
        for (int k = -kRadius; k <= kRadius; ++k) {
          const int sx = std::clamp(x + k * ddx, 0, gw - 1),
                    sy = std::clamp(y + k * ddy, 0, gh - 1);
          const float wgt = std::exp(-static_cast<float>(k * k) / 8.f);
          const auto& s = from[static_cast<std::size_t>(sy * gw + sx)];
          for (int c = 0; c < 3; ++c)
            sum[static_cast<std::size_t>(c)] += s[static_cast<std::size_t>(c)] * wgt;
          weight += wgt;
        }
        for (float& v : sum) v /= weight;
        to[static_cast<std::size_t>(y * gw + x)] = sum;
      }
  };
  blur(small, tmp, 1, 0);
  blur(tmp, small, 0, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Bilinear from the glow's quarter size.
      const double fx = std::clamp((x + 0.5) / 4 - 0.5, 0.0, gw - 1.0);
      const double fy = std::clamp((y + 0.5) / 4 - 0.5, 0.0, gh - 1.0);
      const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
      const int x1 = std::min(gw - 1, x0 + 1), y1 = std::min(gh - 1, y0 + 1);
      const double tx = fx - x0, ty = fy - y0;
      std::uint32_t& p = argb[static_cast<std::size_t>(y * w + x)];
      std::uint32_t out = p & 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        const auto at = [&](int xx, int yy) {
          return small[static_cast<std::size_t>(yy * gw + xx)][static_cast<std::size_t>(c)];
        };
        const double g = (at(x0, y0) * (1 - tx) + at(x1, y0) * tx) * (1 - ty) +
                         (at(x0, y1) * (1 - tx) + at(x1, y1) * tx) * ty;
        const int shift = 16 - 8 * c;
        const int v = static_cast<int>((p >> shift) & 0xFF) + static_cast<int>(g * strength * 255);
        out |= static_cast<std::uint32_t>(std::min(255, v)) << shift;
      }
      p = out;
    }
}

}  // namespace

struct StageRenderer::Impl {
  OSMesaContext context = nullptr;
  bool tried = false;
  int width = 0, height = 0;  // the size the context last drew at
  std::vector<std::uint32_t> buffer;
  std::map<std::string, std::vector<Triangle>> models;  // by real path
  // The textures of one render, by picture.
  std::map<cairo_surface_t*, GLuint> textures;

  ~Impl() {
    if (context) OSMesaDestroyContext(context);
  }

  bool ready() {
    if (!tried) {
      tried = true;
      context = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
    }
    return context != nullptr;
  }

  GLuint texture(cairo_surface_t* s) {
    auto it = textures.find(s);
    if (it != textures.end()) return it->second;
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, stride / 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // cairo's ARGB32 in memory is BGRA, premultiplied: the blending below expects that.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 cairo_image_surface_get_data(s));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    textures.emplace(s, id);
    return id;
  }

  void forget_textures() {
    for (auto& [s, id] : textures) glDeleteTextures(1, &id);
    textures.clear();
  }

  void draw(const scene::DrawItem& item, const Pictures& pictures, const Files& files);
  void draw_model(const scene::Model& m, const scene::ActorState& d, const Color& tint,
                  const Files& files);
};

void StageRenderer::Impl::draw(const scene::DrawItem& item, const Pictures& pictures,
                               const Files& files) {
  const scene::Actor& a = *item.actor;
  const scene::Kind kind = a.kind();
  if (kind != scene::Kind::Quad && kind != scene::Kind::Sprite && kind != scene::Kind::Mesh &&
      kind != scene::Kind::Model)
    return;
  const scene::ActorState d = a.drawn();
  const bool add = a.blend_mode() == scene::BlendMode::Add;
  glBlendFunc(GL_ONE, add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(add ? GL_FALSE : GL_TRUE);
  glPushMatrix();
  LoadTransposed(item.world);
  if (kind == scene::Kind::Model) {
    draw_model(static_cast<const scene::Model&>(a), d, item.tint, files);
    glPopMatrix();
    return;
  }
  const auto corner = [&](scene::Corner c) { return Times(d.corner(c), item.tint); };
  if (kind == scene::Kind::Mesh) {
    const auto& m = static_cast<const scene::Mesh&>(a);
    cairo_surface_t* pic = m.texture_path().empty() ? nullptr : pictures(m.texture_path());
    if (pic) {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, texture(pic));
    }
    GLenum mode = GL_QUADS;
    switch (m.mode()) {
      case scene::MeshMode::Quads:
        mode = GL_QUADS;
        break;
      case scene::MeshMode::QuadStrip:
        mode = GL_QUAD_STRIP;
        break;
      case scene::MeshMode::Fan:
        mode = GL_TRIANGLE_FAN;
        break;
      case scene::MeshMode::Strip:
        mode = GL_TRIANGLE_STRIP;
        break;
      case scene::MeshMode::Triangles:
        mode = GL_TRIANGLES;
        break;
      case scene::MeshMode::LineStrip:
        mode = GL_LINE_STRIP;
        break;
      case scene::MeshMode::LineLoop:
        mode = GL_LINE_LOOP;
        break;
    }
    if (mode == GL_LINE_STRIP || mode == GL_LINE_LOOP)
      glLineWidth(static_cast<GLfloat>(m.line_width()));
    const Color base = corner(scene::Corner::TopLeft);
    glBegin(mode);
    for (const scene::Vertex& v : m.vertices()) {
      PremultipliedColor(Times(v.color, base));
      glTexCoord2d(v.u, v.v);
      glVertex3d(v.x, v.y, v.z);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    return;
  }
  // A quad or a sprite: a rectangle in its own plane.
  const double left = -d.halign * d.width, top = -d.valign * d.height;
  const double right = left + d.width, bottom = top + d.height;
  scene::TextureRect tr;
  cairo_surface_t* pic = nullptr;
  if (kind == scene::Kind::Sprite) {
    const auto& s = static_cast<const scene::Sprite&>(a);
    if (s.blank()) {
      glPopMatrix();
      return;
    }
    pic = pictures(s.texture_path());
    if (!pic) {
      glPopMatrix();
      return;
    }
    tr = s.texture_rect();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture(pic));
  }
  const double l = left + d.width * d.crop_left, r = right - d.width * d.crop_right;
  const double t = top + d.height * d.crop_top, b = bottom - d.height * d.crop_bottom;
  const auto u = [&](double x) {
    return tr.left + (tr.right - tr.left) * (d.width > 0 ? (x - left) / d.width : 0);
  };
  const auto v = [&](double y) {
    return tr.top + (tr.bottom - tr.top) * (d.height > 0 ? (y - top) / d.height : 0);
  };
  glBegin(GL_QUADS);
  const std::array<std::pair<double, double>, 4> at{{{l, t}, {r, t}, {r, b}, {l, b}}};
  const std::array<scene::Corner, 4> corners{scene::Corner::TopLeft, scene::Corner::TopRight,
                                             scene::Corner::BottomRight, scene::Corner::BottomLeft};
  for (std::size_t i = 0; i < 4; ++i) {
    PremultipliedColor(corner(corners[i]));
    glTexCoord2d(u(at[i].first), v(at[i].second));
    glVertex3d(at[i].first, at[i].second, 0);
  }
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glPopMatrix();
}

void StageRenderer::Impl::draw_model(const scene::Model& m, const scene::ActorState& d,
                                     const Color& tint, const Files& files) {
  const Color colour = Times(d.corner(scene::Corner::TopLeft), tint);
  if (IsMannequin(m.path())) {
    const double beats = m.locked_beats() > 0 ? m.beat_fraction() * m.locked_beats()
                                              : m.frame() / scene::Model::kFramesPerSecond * 2;
    const Pose pose = PoseOf(m.animation(), beats);
    const std::vector<Box> boxes = MannequinBoxes(pose);
    glEnable(GL_LIGHTING);
    glColor4d(Clamp01(colour.r), Clamp01(colour.g), Clamp01(colour.b), 1);
    glBegin(GL_QUADS);
    for (const Box& b : boxes)
      if (!b.joint) DrawBox(b);
    glEnd();
    glDisable(GL_LIGHTING);
    // The joints glow in the mannequin's own colour, brighter with its glow.
    const Color g = d.glow;
    glColor4d(Clamp01(colour.r * 0.6 + g.r * g.a), Clamp01(colour.g * 0.6 + g.g * g.a),
              Clamp01(colour.b * 0.6 + g.b * g.a), 1);
    glBegin(GL_QUADS);
    for (const Box& b : boxes)
      if (b.joint) DrawBox(b);
    glEnd();
    return;
  }
  const std::optional<std::string> real = files(m.path());
  if (!real) return;
  auto it = models.find(*real);
  if (it == models.end()) it = models.emplace(*real, ReadGltf(*real)).first;
  glBegin(GL_TRIANGLES);
  for (const Triangle& t : it->second)
    for (std::size_t k = 0; k < 3; ++k) {
      PremultipliedColor(Times(t.c[k], colour));
      glVertex3d(t.p[k].x, t.p[k].y, t.p[k].z);
    }
  glEnd();
}

StageRenderer::StageRenderer() : impl_(std::make_unique<Impl>()) {}
StageRenderer::~StageRenderer() = default;

bool StageRenderer::available() {
  return impl_->ready();
}

bool StageRenderer::render(const scene::Stage& stage, int width, int height,
                           const Pictures& pictures, const Files& files,
                           std::vector<std::uint32_t>& argb) {
  if (width <= 0 || height <= 0 || !impl_->ready()) return false;
  Impl& im = *impl_;
  // Mesa's offscreen context does not follow its buffer to another size (the screen turned):
  // a context is made afresh for each size it draws at.
  if (width != im.width || height != im.height) {
    OSMesaDestroyContext(im.context);
    im.context = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
    if (!im.context) return false;
    im.width = width;
    im.height = height;
  }
  im.buffer.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  if (!OSMesaMakeCurrent(im.context, im.buffer.data(), GL_UNSIGNED_BYTE, width, height))
    return false;
  OSMesaPixelStore(OSMESA_Y_UP, 0);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const scene::StageShot& cam = stage.camera();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double near = stage.depth_near(), far = stage.depth_far();
  const double top = near * std::tan(cam.fov * std::numbers::pi / 360);
  const double aspect = static_cast<double>(width) / height;
  glFrustum(-top * aspect, top * aspect, -top, top, near, far);

  // The world's y runs down: the view flips it, so the camera's up is the world's -y.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const V3 eye{cam.eye.x, -cam.eye.y, cam.eye.z}, at{cam.at.x, -cam.at.y, cam.at.z};
  const V3 f = Normalised(at - eye);
  const V3 side = Normalised(Cross(f, {0, 1, 0}));
  const V3 up = Cross(side, f);
  Matrix view;
  view.at(0, 0) = side.x;
  view.at(0, 1) = side.y;
  view.at(0, 2) = side.z;
  view.at(0, 3) = -Dot(side, eye);
  view.at(1, 0) = up.x;
  view.at(1, 1) = up.y;
  view.at(1, 2) = up.z;
  view.at(1, 3) = -Dot(up, eye);
  view.at(2, 0) = -f.x;
  view.at(2, 1) = -f.y;
  view.at(2, 2) = -f.z;
  view.at(2, 3) = Dot(f, eye);
  LoadTransposed(view * Matrix::Scaling(1, -1, 1));

  // The stage's three lights, directions in world units.
  glEnable(GL_NORMALIZE);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  const GLfloat no_ambient[] = {0, 0, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, no_ambient);
  for (int i = 0; i < scene::Stage::kLights; ++i) {
    const scene::StageLight& l = stage.lights()[static_cast<std::size_t>(i)];
    const GLenum id = GL_LIGHT0 + static_cast<GLenum>(i);
    const GLfloat dir[] = {static_cast<GLfloat>(l.direction.x), static_cast<GLfloat>(l.direction.y),
                           static_cast<GLfloat>(l.direction.z), 0};
    const GLfloat amb[] = {static_cast<GLfloat>(l.ambient.r), static_cast<GLfloat>(l.ambient.g),
                           static_cast<GLfloat>(l.ambient.b), 1};
    const GLfloat dif[] = {static_cast<GLfloat>(l.diffuse.r), static_cast<GLfloat>(l.diffuse.g),
                           static_cast<GLfloat>(l.diffuse.b), 1};
    glLightfv(id, GL_POSITION, dir);
    glLightfv(id, GL_AMBIENT, amb);
    glLightfv(id, GL_DIFFUSE, dif);
    glEnable(id);
  }

  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.004f);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  scene::WalkStage(stage, [&](const scene::DrawItem& item) { im.draw(item, pictures, files); });
  glFinish();
  im.forget_textures();

  // The tint, then the glow.
  const Color tint = stage.play_tint();
  argb.resize(im.buffer.size());
  const auto scale = [](std::uint32_t p, int shift, double k) {
    return static_cast<std::uint32_t>(
               std::clamp(static_cast<int>(((p >> shift) & 0xFF) * Clamp01(k) + 0.5), 0, 255))
           << shift;
  };
  for (std::size_t i = 0; i < im.buffer.size(); ++i) {
    const std::uint32_t p = im.buffer[i];
    argb[i] = 0xFF000000u | scale(p, 16, tint.r) | scale(p, 8, tint.g) | scale(p, 0, tint.b);
  }
  if (stage.bloom()) AddGlow(argb, width, height, 0.7, 0.55);
  return true;
}

}  // namespace qlv::host::paint
