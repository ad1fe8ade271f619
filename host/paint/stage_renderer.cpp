#include "host/paint/stage_renderer.hpp"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "host/paint/gltf_model.hpp"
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
  std::map<std::string, std::optional<GltfModel>> models;  // by real path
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
  const std::optional<std::string> real = files(m.path());
  if (!real) return;
  auto it = models.find(*real);
  if (it == models.end()) it = models.emplace(*real, ReadGltfModel(*real)).first;
  if (!it->second) return;
  const GltfModel& model = *it->second;
  // How far into its loop the model is: held to the beat, that share of the loop's length;
  // else its frames at 30 a second.
  const auto loop = model.animations.find(m.animation());
  const double length = loop == model.animations.end() ? 0 : loop->second.duration;
  const double seconds = m.locked_beats() > 0 ? m.beat_fraction() * length
                                              : m.frame() / scene::Model::kFramesPerSecond;
  const std::vector<std::optional<Matrix>> placed =
      Posed(model, m.animation(), seconds, m.previous_animation(), seconds, m.blend_weight());
  const Color colour = Times(d.corner(scene::Corner::TopLeft), tint);
  // The glowing parts take the object's own colour, brighter with its glow.
  const Color g = d.glow;
  const Color glow{colour.r * 0.6 + g.r * g.a, colour.g * 0.6 + g.g * g.a,
                   colour.b * 0.6 + g.b * g.a, 1};
  // The model's up is the stage's up: negative y.
  const Matrix up = Matrix::Scaling(1, -1, 1);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const int mesh = model.nodes[i].mesh;
    if (!placed[i] || mesh < 0) continue;
    const Matrix w = up * *placed[i];
    const Point3 origin = w.apply({0, 0, 0});
    for (const GltfPrimitive& prim : model.meshes[static_cast<std::size_t>(mesh)]) {
      const bool lit = prim.lit && !prim.glows;
      if (lit)
        glEnable(GL_LIGHTING);
      else
        glDisable(GL_LIGHTING);
      glBegin(GL_TRIANGLES);
      for (const GltfVertex& v : prim.vertices) {
        if (prim.glows) {
          glColor4d(Clamp01(glow.r * v.c.r), Clamp01(glow.g * v.c.g), Clamp01(glow.b * v.c.b), 1);
        } else if (lit) {
          const Point3 n = w.apply(v.n);
          glNormal3d(n.x - origin.x, n.y - origin.y, n.z - origin.z);
          glColor4d(Clamp01(colour.r * v.c.r), Clamp01(colour.g * v.c.g), Clamp01(colour.b * v.c.b),
                    1);
        } else {
          PremultipliedColor(Times(v.c, colour));
        }
        const Point3 q = w.apply(v.p);
        glVertex3d(q.x, q.y, q.z);
      }
      glEnd();
    }
  }
  glDisable(GL_LIGHTING);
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
