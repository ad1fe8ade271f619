#include "host/paint/stage_renderer.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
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
#if defined(__SANITIZE_ADDRESS__)  // GCC's word for the address sanitizer
#define QLV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)  // clang's
#if __has_feature(address_sanitizer)
#define QLV_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(QLV_ADDRESS_SANITIZER)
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

// Mesa's shader compiler is a library of some hundred megabytes of code, and loading it runs
// constructors spread all over it: tens of megabytes of its code stay mapped in, the kernel
// having read them in around each one, though the compiler needs a fraction of them. Its code
// pages (clean, read from the file) are let go before a context is made: what a compile needs
// comes back as it runs. The file's pages stay in the system's cache; only this process's
// mapping of them goes.
void LetGoOfCompilerCode() {
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return;
  char line[512];
  // A line longer than the buffer comes in pieces: only a line's first piece is read.
  for (bool starts = true; std::fgets(line, sizeof line, maps);
       starts = std::strchr(line, '\n') != nullptr) {
    if (!starts) continue;
    unsigned long begin = 0, end = 0;
    char perms[8] = {};
    if (std::sscanf(line, "%lx-%lx %7s", &begin, &end, perms) != 3) continue;
    // Only code: never a page written since it was read (data, relocations).
    if (std::strcmp(perms, "r-xp") != 0 || !std::strstr(line, "/libLLVM")) continue;
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
  }
  std::fclose(maps);
}

// ---- The glow ---------------------------------------------------------------------------

// The vertex stage the glow's fragment shaders run behind: a picture over the whole target,
// its texture's place handed on.
constexpr const char* kGlowVertexShader =
    "#version 120\n"
    "void main() {\n"
    "  gl_Position = gl_Vertex;\n"
    "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "}\n";

// The threshold of the bright pass: the lights glow, and the song on the big screen only where
// it is brightest.
constexpr float kGlowThreshold = 0.7f;

// A shader or program kept when its status says it worked, else deleted with what the
// compiler or linker said.
template <typename GetStatus, typename GetLog, typename Delete>
GLuint KeptIfItWorked(GLuint id, GLenum status, GetStatus get_status, GetLog get_log, Delete remove,
                      std::string& error) {
  GLint ok = GL_FALSE;
  get_status(id, status, &ok);
  if (ok == GL_TRUE) return id;
  std::array<char, 512> said{};
  get_log(id, static_cast<GLsizei>(said.size()), nullptr, said.data());
  error = said.data();
  remove(id);
  return 0;
}

// A shader compiled, or 0 with what the compiler said.
GLuint CompileShader(GLenum kind, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return KeptIfItWorked(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog,
                        glDeleteShader, error);
}

// A program of the glow's vertex stage and one fragment shader, or 0 with why not.
GLuint LinkGlowProgram(const std::string& fragment, std::string& error) {
  const GLuint vs = CompileShader(GL_VERTEX_SHADER, kGlowVertexShader, error);
  if (!vs) return 0;
  const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  return KeptIfItWorked(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
                        glDeleteProgram, error);
}

// A texture of w by h, filtered and held at its edges, for a pass to draw into or read.
void SizeTexture(GLuint id, int w, int h) {
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

// Drawing flat over the whole of what is drawn into, after the world: no camera, no depth, no
// lights, no alpha test.
void FlatOverTheWhole() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_LIGHTING);
}

// A picture over the whole of what is drawn into, its texture whole.
void WholeQuad() {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(-1, 1);
  glEnd();
}

}  // namespace

struct StageRenderer::Impl {
  // The contexts kept (one at a time), each with its size and its textures; it draws into the
  // pixels of the picture asked for.
  // File pictures uploaded, by path (id 0: no picture), and when each was last used.
  struct Texture {
    GLuint id = 0;
    std::size_t bytes = 0;
    std::uint64_t used = 0;
  };
  // The glow's programs, compiled from the shaders last given, and its pictures: the world's
  // and one for each pass to draw into. They go with their context.
  // A pass's program and where its uniforms are (looked up once, as it is linked): its texture,
  // its texel (the bright pass's `u_SourceTexel`, the blurs' `u_Texel`) and its threshold.
  struct GlowPass {
    GLuint program = 0;
    GLint texture = -1, texel = -1, threshold = -1;
  };
  struct Glow {
    scene::Stage::BloomShaders from;
    bool compiled = false;  // from `from`, whether or not it worked
    std::array<GlowPass, 3> passes{};
    GLuint world = 0;
    int world_width = 0, world_height = 0;
    std::array<GLuint, 3> pictures{}, targets{};
    int width = 0, height = 0;
  };
  struct Context {
    int width = 0, height = 0;
    OSMesaContext context = nullptr;
    std::map<std::string, Texture, std::less<>> kept;
    std::size_t kept_bytes = 0;
    Glow glow;
  };
  static constexpr std::size_t kMaxContexts = 1;
  std::vector<Context> contexts;
  bool tried = false;
  Context* current = nullptr;
  std::uint64_t renders = 0;
  // Render targets' textures, uploaded for one render.
  std::vector<std::pair<cairo_surface_t*, GLuint>> passing;
  // Models by real path, and each model path's model (null: no file).
  std::map<std::string, std::optional<GltfModel>> models;
  std::map<std::string, const std::optional<GltfModel>*, std::less<>> model_of_path;
  Pose pose;
  // Why the glow's shaders last given do not run (empty: they do, or none were given).
  std::string glow_refusal;

  ~Impl() { let_go(); }

  bool let_go() {
    const bool any = !contexts.empty();
    for (Context& c : contexts)
      if (c.context) OSMesaDestroyContext(c.context);
    contexts.clear();
    current = nullptr;
    tried = false;
    return any;
  }

  bool ready() {
    if (!tried) {
      tried = true;
      LetGoOfCompilerCode();
      contexts.reserve(kMaxContexts);
      if (OSMesaContext first = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr))
        contexts.push_back({0, 0, first, {}, 0, {}});
    }
    return !contexts.empty();
  }

  // Mesa's offscreen context does not follow its buffer to another size (the screen turned):
  // each size has its own (the first made for the size least recently drawn at goes when there
  // are too many).
  Context* context_for(int width, int height) {
    for (Context& c : contexts)
      if (c.width == width && c.height == height) return &c;
    Context* c = nullptr;
    if (contexts.front().width == 0) {
      c = &contexts.front();
    } else {
      // The one drawn at longest ago goes before another is made: Mesa's own buffers for a
      // context are large.
      if (contexts.size() == kMaxContexts) {
        OSMesaDestroyContext(contexts.back().context);
        contexts.pop_back();
      }
      OSMesaContext made = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
      if (!made) return nullptr;
      contexts.push_back({0, 0, made, {}, 0, {}});
      c = &contexts.back();
    }
    c->width = width;
    c->height = height;
    return c;
  }

  static GLuint upload(cairo_surface_t* s) {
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
    return id;
  }

  // The texture of a picture by its path in the current context; 0 when there is none.
  GLuint texture(const std::string& path, const Pictures& pictures) {
    auto& kept = current->kept;
    if (auto it = kept.find(path); it != kept.end()) {
      it->second.used = renders;
      return it->second.id;
    }
    const Picture p = pictures(path);
    cairo_surface_t* surface = p.surface.get();
    if (!p.lasts) {
      if (!surface) return 0;
      for (const auto& [s, id] : passing)
        if (s == surface) return id;
      passing.push_back({surface, upload(surface)});
      return passing.back().second;
    }
    Texture t;
    t.used = renders;
    if (surface) {
      t.id = upload(surface);
      t.bytes = static_cast<std::size_t>(cairo_image_surface_get_width(surface)) *
                static_cast<std::size_t>(cairo_image_surface_get_height(surface)) * 4;
      current->kept_bytes += t.bytes;
    }
    kept.emplace(path, t);
    return t.id;
  }

  // After a render: the render targets' textures go, and the file pictures used longest ago
  // while those kept are past their bound (never one this render used).
  void forget_textures() {
    for (const auto& [surface, id] : passing) glDeleteTextures(1, &id);
    passing.clear();
    auto& kept = current->kept;
    while (current->kept_bytes > kTextureBytes) {
      auto oldest = kept.end();
      for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->second.id != 0 && (oldest == kept.end() || it->second.used < oldest->second.used))
          oldest = it;
      if (oldest == kept.end() || oldest->second.used == renders) break;
      glDeleteTextures(1, &oldest->second.id);
      current->kept_bytes -= oldest->second.bytes;
      kept.erase(oldest);
    }
  }

  const GltfModel* model(const std::string& path, const Files& files) {
    auto it = model_of_path.find(path);
    if (it == model_of_path.end()) {
      const std::optional<GltfModel>* found = nullptr;
      if (const std::optional<std::string> real = files(path)) {
        auto m = models.find(*real);
        if (m == models.end()) m = models.emplace(*real, ReadGltfModel(*real)).first;
        found = &m->second;
      }
      it = model_of_path.emplace(path, found).first;
    }
    return it->second && *it->second ? &**it->second : nullptr;
  }

  void draw(const scene::DrawItem& item, const Pictures& pictures, const Files& files);
  void tint(const Color& by);
  void glow(Context& c, const scene::Stage& stage, int width, int height);
  static void forget_glow_programs(Glow& g) {
    for (GlowPass& pass : g.passes) {
      if (pass.program) glDeleteProgram(pass.program);
      pass = {};
    }
  }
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
    const GLuint pic = m.texture_path().empty() ? 0 : texture(m.texture_path(), pictures);
    if (pic) {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, pic);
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
  if (kind == scene::Kind::Sprite) {
    const auto& s = static_cast<const scene::Sprite&>(a);
    if (s.blank()) {
      glPopMatrix();
      return;
    }
    const GLuint pic = texture(s.texture_path(), pictures);
    if (!pic) {
      glPopMatrix();
      return;
    }
    tr = s.texture_rect();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, pic);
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
  const GltfModel* found = model(m.path(), files);
  if (!found) return;
  const GltfModel& model = *found;
  // How far into its loop the model is: held to the beat, that share of the loop's length;
  // else its frames at 30 a second.
  const auto loop = model.animations.find(m.animation());
  const double length = loop == model.animations.end() ? 0 : loop->second.duration;
  const double seconds = m.locked_beats() > 0 ? m.beat_fraction() * length
                                              : m.frame() / scene::Model::kFramesPerSecond;
  PoseInto(pose, model, m.animation(), seconds, m.previous_animation(), seconds, m.blend_weight());
  const std::vector<std::optional<Matrix>>& placed = pose.placed;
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

// The whole picture multiplied by the tint (nothing to do for white).
void StageRenderer::Impl::tint(const Color& by) {
  const double r = Clamp01(by.r), g = Clamp01(by.g), b = Clamp01(by.b);
  if (r == 1 && g == 1 && b == 1) return;
  FlatOverTheWhole();
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);
  glColor4d(r, g, b, 1);
  WholeQuad();
}

// The glow: the world's picture copied, the bright pass and the two blurs each drawn into a
// picture of the glow's size by its shader, the last added back over the world at the stage's
// strength. Shaders that do not compile or link give no glow, and say why once.
void StageRenderer::Impl::glow(Context& c, const scene::Stage& stage, int width, int height) {
  Glow& g = c.glow;
  const scene::Stage::BloomShaders& shaders = stage.bloom_shaders();
  if (!g.compiled || g.from != shaders) {
    forget_glow_programs(g);
    g.from = shaders;
    g.compiled = true;
    std::string error;
    const std::array<const std::string*, 3> sources{&shaders.bright, &shaders.across,
                                                    &shaders.down};
    for (std::size_t i = 0; i < sources.size() && error.empty(); ++i) {
      GlowPass& pass = g.passes[i];
      pass.program = LinkGlowProgram(*sources[i], error);
      if (!pass.program) break;
      pass.texture = glGetUniformLocation(pass.program, "u_Texture");
      pass.texel = glGetUniformLocation(pass.program, i == 0 ? "u_SourceTexel" : "u_Texel");
      pass.threshold = glGetUniformLocation(pass.program, "u_Threshold");
    }
    glow_refusal = error;
    if (!error.empty()) forget_glow_programs(g);
  }
  if (!g.passes[0].program) return;
  const int gw = stage.glow_width() > 0 ? stage.glow_width() : std::max(1, width / 4);
  const int gh = stage.glow_height() > 0 ? stage.glow_height() : std::max(1, height / 4);
  if (!g.world) {
    glGenTextures(1, &g.world);
    glGenTextures(3, g.pictures.data());
    glGenFramebuffers(3, g.targets.data());
  }
  if (g.world_width != width || g.world_height != height) {
    SizeTexture(g.world, width, height);
    g.world_width = width;
    g.world_height = height;
  }
  if (g.width != gw || g.height != gh) {
    for (std::size_t i = 0; i < 3; ++i) {
      SizeTexture(g.pictures[i], gw, gh);
      glBindFramebuffer(GL_FRAMEBUFFER, g.targets[i]);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.pictures[i], 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g.width = gw;
    g.height = gh;
  }
  glBindTexture(GL_TEXTURE_2D, g.world);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);

  FlatOverTheWhole();
  glDisable(GL_BLEND);
  glViewport(0, 0, gw, gh);
  const std::array<GLuint, 3> reads{g.world, g.pictures[0], g.pictures[1]};
  for (std::size_t i = 0; i < 3; ++i) {
    const GlowPass& pass = g.passes[i];
    glBindFramebuffer(GL_FRAMEBUFFER, g.targets[i]);
    glUseProgram(pass.program);
    glBindTexture(GL_TEXTURE_2D, reads[i]);
    glUniform1i(pass.texture, 0);
    if (i == 0) {
      glUniform2f(pass.texel, 1.f / static_cast<float>(width), 1.f / static_cast<float>(height));
      glUniform1f(pass.threshold, kGlowThreshold);
    } else {
      glUniform2f(pass.texel, 2.f / static_cast<float>(gw), 2.f / static_cast<float>(gh));
    }
    WholeQuad();
  }
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, g.pictures[2]);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glColor4d(1, 1, 1, Clamp01(stage.bloom_strength()));
  WholeQuad();
  glDisable(GL_TEXTURE_2D);
}

const std::string& StageRenderer::glow_refusal() const {
  return impl_->glow_refusal;
}

bool StageRenderer::let_go() {
  return impl_->let_go();
}

bool StageRenderer::holds_context() const {
  return !impl_->contexts.empty();
}

StageRenderer::StageRenderer() : impl_(std::make_unique<Impl>()) {}
StageRenderer::~StageRenderer() = default;

bool StageRenderer::available() {
  return impl_->ready();
}

bool StageRenderer::render(const scene::Stage& stage, int screen_width, int screen_height,
                           const Pictures& pictures, const Files& files, StageImage& out) {
  // The world's picture at the size the stage is presented at, else the screen's.
  const bool presented = stage.world_width() > 0;
  const int width = presented ? stage.world_width() : screen_width;
  const int height = presented ? stage.world_height() : screen_height;
  if (width <= 0 || height <= 0 || !impl_->ready()) return false;
  Impl& im = *impl_;
  Impl::Context* context = im.context_for(width, height);
  if (!context) return false;
  im.current = context;
  ++im.renders;
  // Mesa draws straight into the picture's pixels.
  out.width = width;
  out.height = height;
  out.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (!OSMesaMakeCurrent(context->context, out.argb.data(), GL_UNSIGNED_BYTE, width, height))
    return false;
  OSMesaPixelStore(OSMESA_Y_UP, 0);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1);
  // The context is kept from the render before: clearing heeds the depth mask it left.
  glDepthMask(GL_TRUE);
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
  // One reference captured, so the visitor is held without an allocation.
  struct Walking {
    Impl& im;
    const Pictures& pictures;
    const Files& files;
  } walking{im, pictures, files};
  scene::WalkStage(stage, [&walking](const scene::DrawItem& item) {
    walking.im.draw(item, walking.pictures, walking.files);
  });
  // The tint, then the glow over the tinted world.
  im.tint(stage.play_tint());
  if (stage.bloom()) im.glow(*context, stage, width, height);
  glFinish();
  im.forget_textures();
  for (std::uint32_t& pixel : out.argb) pixel |= 0xFF000000u;
  return true;
}

}  // namespace qlv::host::paint
