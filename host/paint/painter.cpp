/*
 * Draws trees of scene actors into a pixel image with cairo and hands it back or writes it as a
 * PNG. Both ways go through paint_surface, which walks the roots: draw_walk works out perspective,
 * draw_item handles masks, and draw_shape picks the routine for the object's kind. Impl keeps what
 * outlasts a picture, such as faces and decoded pictures, beside the state of the one being
 * painted, such as runtime and pixels_per_unit, so pictures are painted one after another. A
 * render target is painted by a nested draw_walk when its texture is first asked for.
 */
#include "host/paint/painter.hpp"

#include <cairo.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "host/files/atomic_file.hpp"
#include "host/media/textures.hpp"
#include "host/paint/font_faces.hpp"
#include "host/paint/pictures.hpp"
#include "host/paint/placement.hpp"
#include "host/paint/png_writer.hpp"
#include "host/paint/shading.hpp"
#include "host/paint/stage_renderer.hpp"
#include "host/text/fonts.hpp"
#include "scene/draw_walk.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/render_target.hpp"
#include "scene/runtime.hpp"
#include "scene/scene.hpp"
#include "scene/sprite.hpp"
#include "scene/stage.hpp"
#include "scene/text.hpp"

namespace qlv::host {

using namespace paint;
using scene::operator*;

namespace {

// The box a missing picture of no known size is drawn as.
constexpr double kMissingSize = 64;
constexpr double kMissingLabelPixels = 12;
const Color kMissingColor{1, 0, 1, 1};
// The glow around a halo font: strokes this many pixels of its size wide, each this strong.
constexpr double kHaloWidths[] = {0.28, 0.16, 0.07};
// The strokes overlap near the letters: at full alpha with the ordinary blend, coverage rises from
// 0.22 to 0.39 to 0.53 towards the outline.
constexpr double kHaloAlpha = 0.22;

// cairo_set_source takes a reference of its own, so a Pattern may go out of scope while it is
// still the context's source.
struct PatternDeleter {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

// The rectangle an object draws in its own plane, from its set size and alignment.
Rect Box(const scene::ActorState& d, double width, double height) {
  // With halign 0.5 a width of 100 runs from -50 to 50: the alignment names the point of the box
  // that sits at the object's origin.
  const double left = -d.halign * width, top = -d.valign * height;
  return {left, top, left + width, top + height};
}

// Crops are fractions of the uncropped box: 0.25 off the left of -50 to 50 leaves -25 to 50. Crops
// that meet or cross leave nothing, which callers test with empty().
Rect Cropped(const Rect& box, const scene::ActorState& d) {
  return {box.left + box.width() * d.crop_left, box.top + box.height() * d.crop_top,
          box.right - box.width() * d.crop_right, box.bottom - box.height() * d.crop_bottom};
}

Shading ShadingOf(const scene::ActorState& d, const Color& tint) {
  Shading s;
  for (std::size_t i = 0; i < 4; ++i) s.corners[i] = Clamped(d.corners[i] * tint);
  s.fade_left = d.fade_left;
  s.fade_right = d.fade_right;
  s.fade_top = d.fade_top;
  s.fade_bottom = d.fade_bottom;
  return s;
}

// The same corners and fades in one colour, each corner keeping its alpha times the colour's.
Shading Recoloured(const Shading& s, const Color& c) {
  // Used for glows and for masks: white gives a pattern that carries just the corners' alphas and
  // the fades.
  Shading out = s;
  for (Color& k : out.corners) k = {c.r, c.g, c.b, k.a * c.a};
  return out;
}

void SetSource(cairo_t* cr, const Color& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Hinting is off so that glyph shapes and advances scale evenly with the size. cairo copies the
// options, so they can be destroyed at once.
void SetTextFont(cairo_t* cr, const FontFace& face, double pixels) {
  cairo_set_font_face(cr, face.face);
  cairo_set_font_size(cr, pixels);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

// Every four points an upright rectangle of one colour, drawn with its edges on the nearest whole
// pixels and without smoothing; false (nothing drawn) when a quad is not such a rectangle.
bool DrawSharpQuads(cairo_t* cr, const std::vector<Point>& points,
                    const std::vector<Color>& colors) {
  struct Cell {
    double left, top, right, bottom;
    // The index of the quad's first point, whose colour stands for the whole cell.
    std::size_t first;
  };
  std::vector<Cell> cells;
  cells.reserve(points.size() / 4);
  constexpr double kSlack = 1e-6;
  for (std::size_t i = 0; i + 3 < points.size(); i += 4) {
    double left = points[i].x, right = left, top = points[i].y, bottom = top;
    for (std::size_t k = 1; k < 4; ++k) {
      left = std::min(left, points[i + k].x);
      right = std::max(right, points[i + k].x);
      top = std::min(top, points[i + k].y);
      bottom = std::max(bottom, points[i + k].y);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      const Point& q = points[i + k];
      const bool on_side = std::abs(q.x - left) < kSlack || std::abs(q.x - right) < kSlack;
      const bool on_end = std::abs(q.y - top) < kSlack || std::abs(q.y - bottom) < kSlack;
      // Each corner must lie on the bounding box's sides and share one colour. The quads are all
      // checked before the first is drawn, so a false leaves the picture untouched for the smooth
      // path.
      if (!on_side || !on_end || !(colors[i + k] == colors[i])) return false;
    }
    cells.push_back({left, top, right, bottom, i});
  }
  cairo_save(cr);
  cairo_matrix_t to_device;
  cairo_get_matrix(cr, &to_device);
  // Rounding has to happen in device pixels, so the corners are transformed by hand and the
  // rectangles drawn with no transform left.
  cairo_identity_matrix(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (Cell& c : cells) {
    cairo_matrix_transform_point(&to_device, &c.left, &c.top);
    cairo_matrix_transform_point(&to_device, &c.right, &c.bottom);
    // The transform may mirror an axis, so left and right are ordered again. Edges at 10.4 and
    // 20.6 become 10 and 21; two cells sharing an edge round it alike and stay joined.
    const double x0 = std::round(std::min(c.left, c.right)),
                 x1 = std::round(std::max(c.left, c.right));
    const double y0 = std::round(std::min(c.top, c.bottom)),
                 y1 = std::round(std::max(c.top, c.bottom));
    // A cell thinner than a pixel can round to nothing: 10.6 to 11.4 becomes 11 to 11 and is left
    // out.
    if (x1 <= x0 || y1 <= y0) continue;
    SetSource(cr, colors[c.first]);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  return true;
}

}  // namespace

// The stored colours are multiplied by alpha, as cairo keeps them, and are divided back here with
// rounding: a channel of 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. A point outside the
// image gives a default Pixel, and alpha 0 gives black without dividing.
Pixel PaintedImage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const std::uint32_t p = argb_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                static_cast<std::size_t>(x)];
  const int a = static_cast<int>(p >> 24);
  const auto channel = [&](int shift) {
    const int v = static_cast<int>((p >> shift) & 0xFF);
    return a == 0 ? 0 : std::min(255, (v * 255 + a / 2) / a);
  };
  return {channel(16), channel(8), channel(0), a};
}

// One pixel per unit, rounded to the nearest and at least 1 each way, so a size of 0.2 units still
// gives a picture.
std::pair<int, int> DefaultPictureSize(double width_units, double height_units) {
  return {std::max(1, static_cast<int>(std::lround(width_units))),
          std::max(1, static_cast<int>(std::lround(height_units)))};
}

struct Painter::Impl {
  // The fonts, textures and log are held by reference and must outlive the painter.
  const HostFonts& fonts;
  const HostTextures& textures;
  HostLog& log;
  FontFaces faces;
  PictureCache pictures;
  StageRenderer stages;
  StageImage stage_pixels;
  bool stage_drawn = false;  // in the picture being painted
  bool stage_unavailable_logged = false;
  // The last reason warned about, so the same one is not logged again for each picture while a new
  // one is.
  std::string stage_glow_refusal_logged;
  // Names already warned about. They last as long as the painter, or a missing picture would add a
  // log line with each frame.
  std::set<std::string, std::less<>> missing_logged, fonts_logged;

  // For the picture being painted.
  double screen_width = 0, screen_height = 0, pixels_per_unit = 1;
  // Textures painted for this picture, by name: a target shown by several sprites is painted once.
  // The map owns the surfaces that picture() hands out as plain pointers.
  std::map<std::string, Surface, std::less<>> targets;
  // Names whose trees are being walked right now; target_surface uses them to stop a target from
  // painting itself without end.
  std::set<std::string, std::less<>> targets_in_progress;
  // Where the tree being painted finds render targets by texture name: its scene's runtime,
  // else the one in scope.
  const scene::Runtime* runtime = nullptr;

  // What the 3D stage's renderer asks for: a picture by its path (a file's lasts, a render
  // target's does not), a model's real path.
  const StageRenderer::Pictures stage_pictures = [this](const std::string& path) {
    if (is_render_target(path)) {
      bool missing = false;
      cairo_surface_t* s = picture(path, missing);
      return StageRenderer::Picture{s ? SharedSurface(s) : Surface(), false};
    }
    // A file's picture goes up once and the renderer keeps it: it is decoded for that alone,
    // unless the flat screen keeps it already.
    const std::optional<std::string> real = textures.real_path(path);
    return StageRenderer::Picture{real ? pictures.borrow(*real) : Surface(), true};
  };
  const StageRenderer::Files stage_files = [this](const std::string& path) {
    return textures.real_path(path);
  };

  // stage_pictures and stage_files capture this, so an Impl must stay at the address it was made
  // at.
  Impl(const HostFonts& f, const HostTextures& t, HostLog& l) : fonts(f), textures(t), log(l) {}

  bool is_render_target(const std::string& path) const {
    const scene::Runtime& in = runtime ? *runtime : scene::Runtime::Current();
    return in.find_render_target(path) != nullptr;
  }
  bool render_stage(const scene::Stage& stage, int w, int h, StageImage& out);

  Surface paint_surface(const Roots& roots, double wu, double hu, int pw, int ph);
  template <class Walk>
  void draw_walk(cairo_t* cr, Walk&& walk);
  // Draws an object, through the walk's mask or into it.
  void draw_item(cairo_t* cr, const scene::DrawItem& item, const Placement& at, Surface& mask);
  void draw_shape(cairo_t* cr, const scene::DrawItem& item, const Placement& at,
                  cairo_operator_t op);
  void draw_quad(cairo_t* cr, const scene::Actor& a, const scene::ActorState& d, const Color& tint,
                 const Placement& at);
  void draw_sprite(cairo_t* cr, const scene::Sprite& s, const scene::ActorState& d,
                   const Color& tint, const Placement& at);
  void draw_text(cairo_t* cr, const scene::Text& t, const scene::ActorState& d, const Color& tint,
                 const Placement& at);
  // Text in a font drawn from a sheet of glyphs: each character's frame centred on its advance.
  void draw_sheet_text(cairo_t* cr, const scene::Text& t, const SheetFont& font,
                       const scene::ActorState& d, const Color& tint, const Placement& at);
  void draw_mesh(cairo_t* cr, const scene::Mesh& m, const scene::ActorState& d, const Color& tint,
                 const Placement& at);
  void draw_missing(cairo_t* cr, const std::string& path, const scene::ActorState& d,
                    const Placement& at);
  // The 3D stage rendered offscreen at the picture's size and laid over the whole screen.
  void draw_stage(cairo_t* cr, const scene::Stage& stage, const Color& tint);
  // A sprite's or mesh's picture: a render target's texture or a file. `missing` tells a
  // picture that cannot be had from one that draws nothing (a render target drawing itself).
  cairo_surface_t* picture(const std::string& path, bool& missing);
  cairo_surface_t* target_surface(const scene::RenderTarget& target);
  // The render targets' textures go after each picture: the next shows them as they are then.
  void forget_targets() {
    // The tinted copies are looked up by surface pointer, so they go while the surfaces still
    // live; a later target could be given the same address.
    for (auto& [name, surface] : targets) pictures.forget_tinted(surface.get());
    targets.clear();
  }
  // On success fills in the size and halo; on failure warns once, returns null and leaves both as
  // they were.
  const FontFace* font_face(const std::string& font, double& pixels, bool& halo);
  // The face drawing a character the text's font lacks: the metrics' choice; null when no
  // fallback font has it or its file cannot be opened.
  const FontFace* fallback_face(char32_t c);
};

Painter::Painter(const HostFonts& fonts, const HostTextures& textures, HostLog& log)
    : impl_(std::make_unique<Impl>(fonts, textures, log)) {}

Painter::~Painter() = default;

PaintedImage Painter::paint(const Roots& roots, double width_units, double height_units,
                            int pixel_width, int pixel_height) {
  Surface s = impl_->paint_surface(roots, width_units, height_units, pixel_width, pixel_height);
  if (!s) return {};
  // cairo may still hold drawing back; the pixels are complete in memory only after the flush.
  cairo_surface_flush(s.get());
  const int w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  const unsigned char* data = cairo_image_surface_get_data(s.get());
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // Copied row by row, since cairo's stride may be wider than the row's own pixels.
  for (int y = 0; y < h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    std::copy(row, row + w, argb.begin() + static_cast<std::ptrdiff_t>(y) * w);
  }
  return PaintedImage(w, h, std::move(argb));
}

Painter::Kept Painter::kept() const {
  return {impl_->pictures.picture_bytes(), impl_->pictures.tinted_bytes(),
          impl_->pictures.most_picture_bytes(), impl_->stages.holds_context()};
}

bool Painter::paint_png(const Roots& roots, double width_units, double height_units,
                        int pixel_width, int pixel_height, const std::string& png_path,
                        const std::string& within) {
  // Painting, encoding and writing can each fail; each failure is logged with the path and returns
  // false, and the writing comes last, so a failed encoding does not touch the file.
  Surface s = impl_->paint_surface(roots, width_units, height_units, pixel_width, pixel_height);
  if (!s) {
    impl_->log.write_failed("picture not made (" + std::to_string(pixel_width) + "x" +
                            std::to_string(pixel_height) + "): " + png_path);
    return false;
  }
  cairo_surface_flush(s.get());
  std::string png;
  if (!EncodePng(cairo_image_surface_get_data(s.get()), cairo_image_surface_get_width(s.get()),
                 cairo_image_surface_get_height(s.get()), cairo_image_surface_get_stride(s.get()),
                 png)) {
    impl_->log.write_failed("picture not encoded: " + png_path);
    return false;
  }
  std::string error;
  if (!WriteFileAtomically(png_path, png, &error, within)) {
    impl_->log.write_failed("picture not written: " + png_path + ": " + error);
    return false;
  }
  return true;
}

Surface Painter::Impl::paint_surface(const Roots& roots, double wu, double hu, int pw, int ph) {
  // Written as !(wu > 0) so that a size that is not a number is refused along with 0 and below.
  if (pw <= 0 || ph <= 0 || !(wu > 0) || !(hu > 0)) return nullptr;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  screen_width = wu;
  screen_height = hu;
  // One figure for both directions, the geometric mean. 640 by 480 units on 1280 by 720 pixels
  // scale by 2 and 1.5, giving about 1.73. Render targets are sized by it, and it tells how far
  // smoothing reaches in a picture.
  pixels_per_unit = std::sqrt((pw / wu) * (ph / hu));
  cairo_t* cr = cairo_create(surface.get());
  // The picture starts as opaque black, so what is not drawn on does not come out transparent.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  // From here on drawing is in screen units; code that needs device pixels sets the identity
  // matrix itself.
  cairo_scale(cr, pw / wu, ph / hu);
  for (const scene::Actor* root : roots) {
    if (!root || root->hidden_by_parent()) continue;
    // Set for each root before its walk, because picture() finds render targets by name through it
    // and roots may belong to different scenes.
    runtime = root->scene() ? &root->scene()->runtime() : &scene::Runtime::Current();
    draw_walk(cr, [root](const scene::DrawVisitor& v) { scene::WalkDrawn(*root, v); });
  }
  cairo_destroy(cr);
  // Comes after the last root, as roots painted in one picture share the targets' textures.
  forget_targets();
  // A picture without the 3D stage lets go of what its renderer holds (the context, its pixels
  // and textures: tens of megabytes in Mesa), to be made again for the next stage.
  bool let_go = !stage_drawn && stages.let_go();
  stage_drawn = false;
  // What a picture let go of goes back to the system: the heap would otherwise keep the room
  // of every large picture once decoded.
  let_go = pictures.trim() || let_go;
  // In the || above trim() stands first so that it runs even when the stage has already let go;
  // the other way round it would be skipped.
  if (let_go) malloc_trim(0);
  runtime = nullptr;
  return surface;
}

// The walk calls back once per object, parents before children, with a depth. levels is a stack of
// the open frames that have a field of view: a frame at depth 2 applies to the deeper items that
// follow, and is popped by the next item at depth 2 or less. The frame itself is placed by the
// perspective outside it, as its level is pushed after it is drawn.
template <class Walk>
void Painter::Impl::draw_walk(cairo_t* cr, Walk&& walk) {
  // The perspective each frame with a field of view gives the objects under it.
  struct Level {
    int depth;
    scene::Matrix projection;
  };
  std::vector<Level> levels;
  const scene::Matrix none;
  // One mask for the whole walk: a source marks it for the objects drawn after it, whatever their
  // parent. A render target's tree has its own, since it goes through a separate walk.
  Surface mask;  // made by the first mask source
  walk([&](const scene::DrawItem& item) {
    while (!levels.empty() && levels.back().depth >= item.depth) levels.pop_back();
    const scene::Matrix& projection = levels.empty() ? none : levels.back().projection;
    draw_item(cr, item, Placement(projection * item.world), mask);
    const scene::Kind kind = item.actor->kind();
    if (kind != scene::Kind::Frame && kind != scene::Kind::RenderTarget) return;
    const auto& frame = static_cast<const scene::Frame&>(*item.actor);
    if (frame.field_of_view() <= 0) return;
    // A vanishing point never set is the screen's centre.
    const bool unset = frame.vanish_x() == 0 && frame.vanish_y() == 0;
    // Multiplied onto the enclosing projection, so frames with a field of view can be nested.
    levels.push_back(
        {item.depth,
         projection * Perspective(frame.field_of_view(),
                                  unset ? screen_width / 2 : frame.vanish_x(),
                                  unset ? screen_height / 2 : frame.vanish_y(), screen_height)});
  });
}

// Objects without a mask mode are drawn straight onto the picture. Sources and clears draw into
// the mask instead and do not show. The others are drawn aside and laid down through the mask, or
// through its inverse for Outside.
void Painter::Impl::draw_item(cairo_t* cr, const scene::DrawItem& item, const Placement& at,
                              Surface& mask) {
  const scene::Actor& a = *item.actor;
  const scene::Kind kind = a.kind();
  // The stage is dealt with before blend and mask modes are looked at, so neither affects it.
  if (kind == scene::Kind::Stage) {
    draw_stage(cr, static_cast<const scene::Stage&>(a), item.tint);
    return;
  }
  if (kind != scene::Kind::Quad && kind != scene::Kind::Sprite && kind != scene::Kind::Text &&
      kind != scene::Kind::Mesh)
    return;
  const cairo_operator_t blend =
      a.blend_mode() == scene::BlendMode::Add ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER;
  const scene::MaskMode mode = a.mask_mode();
  // With no mask made yet nothing is marked, so everything counts as outside and the object is
  // drawn whole.
  if (mode == scene::MaskMode::None || (mode == scene::MaskMode::Outside && !mask)) {
    draw_shape(cr, item, at, blend);
    return;
  }
  if (!mask && mode != scene::MaskMode::Source) return;  // nothing marked: nothing inside
  cairo_surface_t* target = cairo_get_target(cr);
  const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
  // The same size in pixels as the picture, so the two line up one to one; cairo clears a new
  // image surface, which here means nothing is marked.
  const auto blank_mask = [w, h] {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
  };
  if (mode == scene::MaskMode::Source || mode == scene::MaskMode::Clear) {
    if (!mask) mask = blank_mask();
    cairo_t* m = cairo_create(mask.get());
    // The mask's context takes the picture's transform, so a mark lands on the same pixels the
    // shape would have covered.
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    cairo_set_matrix(m, &ctm);
    // A source adds its coverage to what is marked already; a clear takes its own coverage away
    // from it. The marks carry the shape's alpha, so a half transparent source lets half through.
    draw_shape(m, item, at,
               mode == scene::MaskMode::Source ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_DEST_OUT);
    cairo_destroy(m);
    return;
  }
  cairo_surface_t* through = mask.get();
  Surface outside;
  if (mode == scene::MaskMode::Outside) {
    outside = blank_mask();
    cairo_t* o = cairo_create(outside.get());
    // Filled with the context's default source, opaque black, and then the mask is cut out of it:
    // a pixel marked 0.25 is left with 0.75.
    cairo_paint(o);
    cairo_set_operator(o, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_surface(o, mask.get(), 0, 0);
    cairo_paint(o);
    cairo_destroy(o);
    through = outside.get();
  }
  // The shape is painted normally onto an empty layer and blended once as a whole. Blended while
  // drawing, its glow or shadow would meet the picture before the mask had its say.
  cairo_push_group(cr);
  draw_shape(cr, item, at, CAIRO_OPERATOR_OVER);
  Pattern shown(cairo_pop_group(cr));
  cairo_save(cr);
  cairo_set_operator(cr, blend);
  // The source is set while the context still has its scale, which the layer's pattern is laid out
  // for. The identity comes after it, for the mask, which is in pixels.
  cairo_set_source(cr, shown.get());
  cairo_identity_matrix(cr);
  cairo_mask_surface(cr, through, 0, 0);
  cairo_restore(cr);
}

// The save and restore keep the operator, font, line settings and source of one object from
// reaching the next.
void Painter::Impl::draw_shape(cairo_t* cr, const scene::DrawItem& item, const Placement& at,
                               cairo_operator_t op) {
  const scene::Actor& a = *item.actor;
  const scene::ActorState d = a.drawn();
  cairo_save(cr);
  cairo_set_operator(cr, op);
  switch (a.kind()) {
    case scene::Kind::Quad:
      draw_quad(cr, a, d, item.tint, at);
      break;
    case scene::Kind::Sprite:
      draw_sprite(cr, static_cast<const scene::Sprite&>(a), d, item.tint, at);
      break;
    case scene::Kind::Text:
      draw_text(cr, static_cast<const scene::Text&>(a), d, item.tint, at);
      break;
    case scene::Kind::Mesh:
      draw_mesh(cr, static_cast<const scene::Mesh&>(a), d, item.tint, at);
      break;
    default:
      break;
  }
  cairo_restore(cr);
}

void Painter::Impl::draw_quad(cairo_t* cr, const scene::Actor&, const scene::ActorState& d,
                              const Color& tint, const Placement& at) {
  // Shading is laid out over the whole box and the fill over the cropped part, so a crop cuts the
  // colours off without squeezing them together.
  const Rect box = Box(d, d.width, d.height), drawn = Cropped(box, d);
  if (drawn.empty()) return;
  const Shading shading = ShadingOf(d, tint);
  Pattern fill(ShadingPattern(at, box, drawn, shading));
  TraceRect(cr, at, drawn);
  cairo_set_source(cr, fill.get());
  if (d.glow.a <= 0) {
    cairo_fill(cr);
    return;
  }
  // fill_preserve keeps the outline for the glow; a plain fill would drop it and the second fill
  // would have nothing to paint.
  cairo_fill_preserve(cr);
  Pattern glow(ShadingPattern(at, box, drawn, Recoloured(shading, Clamped(d.glow))));
  cairo_set_source(cr, glow.get());
  cairo_fill(cr);
}

void Painter::Impl::draw_sprite(cairo_t* cr, const scene::Sprite& s, const scene::ActorState& d,
                                const Color& tint, const Placement& at) {
  if (s.blank()) return;
  bool missing = false;
  cairo_surface_t* pic = picture(s.texture_path(), missing);
  // Null without missing is a render target that has nothing to show, for instance because it is
  // showing itself; that draws nothing, not even the marker.
  if (!pic) {
    if (missing) draw_missing(cr, s.texture_path(), d, at);
    return;
  }
  const Rect box = Box(d, d.width, d.height), drawn = Cropped(box, d);
  if (drawn.empty()) return;
  const Shading shading = ShadingOf(d, tint);
  // The picture is tinted in one colour, the mean of the corners; the corners' different alphas
  // and the fades come in later through a mask.
  const Color mean = shading.mean();
  const int pw = cairo_image_surface_get_width(pic), ph = cairo_image_surface_get_height(pic);
  const double sw = pw, sh = ph;
  const scene::TextureRect tr = s.texture_rect();
  // Only the part of a sheet the sprite shows is tinted: how many of the picture's pixels one
  // pixel on screen spans tells how far smoothing reaches around it.
  const cairo_matrix_t on_screen = at.fit(box);
  // The drawn size in pixels, along each side of the box. The texture pixels shown divided by this
  // gives how many of them fall under one screen pixel; the floor of 1e-6 guards the division when
  // a box is seen edge on.
  const double across = std::hypot(on_screen.xx, on_screen.yx) * box.width() * pixels_per_unit;
  const double down = std::hypot(on_screen.xy, on_screen.yy) * box.height() * pixels_per_unit;
  // A wrapping texture may be read anywhere, so it is tinted whole.
  const TintedPart tinted = pictures.tinted(
      pic,
      s.texture_wrapping() ? PixelBox{0, 0, pw, ph}
                           : SampledPart(pw, ph, tr.left, tr.top, tr.right, tr.bottom,
                                         std::abs(tr.right - tr.left) * sw / std::max(across, 1e-6),
                                         std::abs(tr.bottom - tr.top) * sh / std::max(down, 1e-6)),
      mean.r, mean.g, mean.b);
  // From the object's plane to the picture's pixels.
  cairo_matrix_t to_picture;
  // A 256 pixel wide picture shown from 0.5 to 1 on a box from -50 to 50 has ax = 1.28 and an
  // offset of 192: x = -50 reads pixel 128 and x = 50 pixel 256. A flipped texture rectangle gives
  // a negative ax, which mirrors the picture.
  const double ax = sw * (tr.right - tr.left) / box.width();
  const double ay = sh * (tr.bottom - tr.top) / box.height();
  cairo_matrix_init(&to_picture, ax, 0, 0, ay, sw * tr.left - ax * box.left,
                    sh * tr.top - ay * box.top);
  const bool outside = tr.left < 0 || tr.top < 0 || tr.right > 1 || tr.bottom > 1;
  const auto source = [&](cairo_surface_t* surface, const cairo_matrix_t& matrix) {
    Pattern p(cairo_pattern_create_for_surface(surface));
    cairo_pattern_set_matrix(p.get(), &matrix);
    // Pad holds the edge pixels, so smoothing at the border does not mix in transparency. A
    // rectangle reaching past the picture repeats it, even when wrapping is off.
    cairo_pattern_set_extend(
        p.get(), s.texture_wrapping() || outside ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p.get(),
                             s.texture_filtering() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    return p;
  };
  // The identity, because inside ForEachCell drawing is already in the object's own plane; using
  // at again would place the mask twice.
  const Placement plane{scene::Matrix()};
  // The tinted surface may hold just a part of the picture, so the matrix is shifted to its
  // corner; the glow below reads the whole picture with the unshifted one.
  const cairo_matrix_t to_tinted = tinted.onto(to_picture);
  ForEachCell(cr, at, drawn, [&] {
    Pattern pattern = source(tinted.surface.get(), to_tinted);
    cairo_set_source(cr, pattern.get());
    // With equal corners and no fades one alpha does, and the gradient mask is not needed.
    if (shading.uniform()) {
      cairo_paint_with_alpha(cr, shading.corners[0].a);
    } else {
      Pattern mask(ShadingPattern(plane, box, drawn, Recoloured(shading, {1, 1, 1, 1})));
      cairo_mask(cr, mask.get());
    }
    if (d.glow.a > 0) {
      const Color g = Clamped(d.glow);
      // The untinted picture serves as a stencil here: its alpha shapes a flat layer of the glow's
      // colour, and its own colours do not matter.
      cairo_set_source_rgba(cr, g.r, g.g, g.b, g.a * mean.a);
      Pattern shape = source(pic, to_picture);
      cairo_mask(cr, shape.get());
    }
  });
}

const FontFace* Painter::Impl::font_face(const std::string& font, double& pixels, bool& halo) {
  const std::optional<FontEntry> entry = fonts.resolve(font);
  const FontFace* face = entry ? faces.get(entry->file) : nullptr;
  if (!face) {
    // insert tells whether the name is new, so a font that cannot be drawn is reported once and
    // not for each text and frame.
    if (fonts_logged.insert(font).second)
      log.warn("font cannot be drawn: " + font + (entry ? " (" + entry->file + ")" : ""));
    return nullptr;
  }
  pixels = entry->pixels;
  halo = entry->halo;
  return face;
}

// Works in three parts: clip the box, lay glyphs out into runs by face, then paint shadow, halo,
// letters and glow in that order, each over the one before. Fonts drawn from a sheet go to
// draw_sheet_text before any of that.
void Painter::Impl::draw_text(cairo_t* cr, const scene::Text& t, const scene::ActorState& d,
                              const Color& tint, const Placement& at) {
  if (t.line_count() == 0) return;
  if (const SheetFont* sheet = fonts.sheet_font(t.font())) {
    draw_sheet_text(cr, t, *sheet, d, tint, at);
    return;
  }
  double pixels = 0;
  bool halo = false;
  const FontFace* face = font_face(t.font(), pixels, halo);
  if (!face) return;
  const Rect box = Box(d, t.width(), t.height());
  // Glyphs reach past their advances and below the baseline: only crops cut them.
  const double margin = pixels;
  Rect clip = Cropped(box, d);
  if (d.crop_left <= 0) clip.left -= margin;
  if (d.crop_right <= 0) clip.right += margin;
  if (d.crop_top <= 0) clip.top -= margin;
  if (d.crop_bottom <= 0) clip.bottom += margin;
  if (clip.empty()) return;

  // The glyphs where the layout put its characters, each with the attribute colouring it: in
  // the font's own face, and in runs of fallback faces for the characters it lacks (chosen as
  // the metrics chose them).
  const double line_height = t.line_height();
  // Centres the face's own height in the line: a line of 24 at 20 pixels, with ascent 0.8 and
  // descent 0.2, puts the baseline at (24 - 20) / 2 + 16 = 18.
  const double baseline =
      (line_height - (face->ascent + face->descent) * pixels) / 2 + face->ascent * pixels;
  struct Run {
    const FontFace* face;
    std::vector<cairo_glyph_t> glyphs;
    // Runs alongside glyphs: entry i is the index of the attribute colouring glyph i, or -1 for
    // none.
    std::vector<int> attribute_of;
  };
  std::vector<cairo_glyph_t> glyphs;
  std::vector<int> attribute_of;
  std::vector<Run> fallback_runs;
  bool attributed = false;
  const auto& attributes = t.attributes();
  for (std::size_t i = 0; i < t.line_count(); ++i) {
    const scene::TextLine line = t.line(i);
    double x = t.line_left(i);
    const double y = t.line_top(i) + baseline;
    for (std::size_t k = 0; k < line.characters.size(); ++k) {
      const char32_t c = line.characters[k];
      // Attributes count characters through the whole text, so the line's first index is added.
      const auto index = static_cast<int>(line.first + k);
      int attribute = -1;
      // The loop does not stop at a match: where ranges overlap the later attribute wins.
      for (std::size_t n = 0; n < attributes.size(); ++n)
        if (index >= attributes[n].start && index < attributes[n].start + attributes[n].length)
          attribute = static_cast<int>(n);
      attributed = attributed || attribute >= 0;
      unsigned glyph = face->glyph(c);
      std::vector<cairo_glyph_t>* run_glyphs = &glyphs;
      std::vector<int>* run_attributes = &attribute_of;
      if (glyph == 0) {
        // Glyph 0 is what a font gives for a character it lacks. If no fallback has it either, the
        // text's own font draws its glyph 0, so the gap is seen.
        if (const FontFace* other = fallback_face(c); other && other->glyph(c) != 0) {
          auto run = std::find_if(fallback_runs.begin(), fallback_runs.end(),
                                  [&](const Run& r) { return r.face == other; });
          // The insert may move the runs, so the pointers below are taken after it and used before
          // the next character.
          if (run == fallback_runs.end()) run = fallback_runs.insert(run, Run{other, {}, {}});
          glyph = other->glyph(c);
          run_glyphs = &run->glyphs;
          run_attributes = &run->attribute_of;
        }
      }
      run_glyphs->push_back({glyph, x, y});
      run_attributes->push_back(attribute);
      // The advance comes from the metrics that laid the text out, whichever face draws the glyph,
      // so the letters stay in step with the measured width.
      x += t.metrics().advance(c);
    }
  }
  if (glyphs.empty() && fallback_runs.empty()) return;

  const Shading shading = ShadingOf(d, tint);
  const Color mean = shading.mean();
  const Placement plane{scene::Matrix()};
  const auto show = [&](const std::vector<cairo_glyph_t>& run) {
    cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
  };
  // Draws every run, each in its face (the font's own is set before and after).
  const auto each_run = [&](auto&& draw) {
    // The main run relies on the font's own face being set already; the faces switched to for
    // fallback runs are undone at the end, so the next pass can rely on it too.
    draw(glyphs, attribute_of);
    if (fallback_runs.empty()) return;
    for (const Run& run : fallback_runs) {
      SetTextFont(cr, *run.face, pixels);
      draw(run.glyphs, run.attribute_of);
    }
    SetTextFont(cr, *face, pixels);
  };
  const auto show_all = [&] {
    each_run([&](const std::vector<cairo_glyph_t>& run, const std::vector<int>&) { show(run); });
  };
  ForEachCell(cr, at, clip, [&] {
    SetTextFont(cr, *face, pixels);
    if (t.shadow_length() != 0) {
      const Color sc = Clamped(t.shadow_color() * tint);
      // The shadow has its own colour, times the tint, and takes the text's mean alpha, so it
      // fades out together with the letters.
      cairo_set_source_rgba(cr, sc.r, sc.g, sc.b, sc.a * mean.a);
      cairo_save(cr);
      cairo_translate(cr, t.shadow_length(), t.shadow_length());
      show_all();
      cairo_restore(cr);
    }
    if (halo) {
      // The outlines of the runs are gathered into one path and stroked together, so where letters
      // meet the glow of one does not pile up on its neighbour's.
      each_run([&](const std::vector<cairo_glyph_t>& run, const std::vector<int>&) {
        cairo_glyph_path(cr, run.data(), static_cast<int>(run.size()));
      });
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_source_rgba(cr, mean.r, mean.g, mean.b, mean.a * kHaloAlpha);
      for (double w : kHaloWidths) {
        cairo_set_line_width(cr, w * pixels);
        // Keeps the path for the next, narrower stroke; cairo_new_path drops it afterwards, or it
        // would be part of whatever is drawn next.
        cairo_stroke_preserve(cr);
      }
      cairo_new_path(cr);
    }
    // Spread over the whole text box, not over the clip, so a gradient does not shift when the
    // text is cropped.
    Pattern fill(ShadingPattern(plane, box, box, shading));
    cairo_set_source(cr, fill.get());
    if (!attributed) {
      show_all();
    } else {
      std::vector<cairo_glyph_t> subset;
      each_run(
          [&](const std::vector<cairo_glyph_t>& run, const std::vector<int>& attribute_of_run) {
            // Set again for each run, because the run before may have left an attribute's colour
            // as the source.
            cairo_set_source(cr, fill.get());
            subset.clear();
            for (std::size_t g = 0; g < run.size(); ++g)
              if (attribute_of_run[g] < 0) subset.push_back(run[g]);
            show(subset);
            // Each attribute is drawn in one flat colour in place of the corner colours, keeping
            // just the text's mean alpha.
            for (std::size_t a = 0; a < attributes.size(); ++a) {
              subset.clear();
              for (std::size_t g = 0; g < run.size(); ++g)
                if (attribute_of_run[g] == static_cast<int>(a)) subset.push_back(run[g]);
              if (subset.empty()) continue;
              const Color c = Clamped(attributes[a].color * tint);
              cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * mean.a);
              show(subset);
            }
          });
    }
    if (d.glow.a > 0) {
      const Color g = Clamped(d.glow);
      cairo_set_source_rgba(cr, g.r, g.g, g.b, g.a * mean.a);
      show_all();
    }
  });
}

// A negative index means that no fallback font has the character. The faces come from the same
// cache as the main fonts, so a font file is opened once however many characters need it.
const FontFace* Painter::Impl::fallback_face(char32_t c) {
  const FontFallback& fallback = fonts.fallback();
  const int k = fallback.font_for(c);
  if (k < 0) return nullptr;
  const FallbackFont& font = fallback.fonts()[static_cast<std::size_t>(k)];
  return faces.get(font.file, font.index);
}

// Cuts each character's frame out of one picture, laid out in rows and columns. The text takes a
// single mean colour, so corner gradients and fades are not shown, and attributes and glow play no
// part.
void Painter::Impl::draw_sheet_text(cairo_t* cr, const scene::Text& t, const SheetFont& font,
                                    const scene::ActorState& d, const Color& tint,
                                    const Placement& at) {
  bool missing = false;
  cairo_surface_t* pic = picture(font.sheet, missing);
  if (!pic) {
    if (missing && missing_logged.insert(font.sheet).second)
      log.warn("picture cannot be drawn: " + font.sheet);
    return;
  }
  const double sw = cairo_image_surface_get_width(pic), sh = cairo_image_surface_get_height(pic);
  const double frame_w = sw / font.columns, frame_h = sh / font.rows;
  // A double resolution sheet has two pixels to a unit: 512 pixels in 16 columns are frames of 32,
  // drawn 16 units wide.
  const double density = scene::ParseSheetHint(font.sheet).double_resolution ? 2 : 1;
  const double glyph_w = frame_w / density, glyph_h = frame_h / density;
  const Rect box = Box(d, t.width(), t.height());
  Rect clip = Cropped(box, d);
  // Glyphs reach past their advances: only crops cut them.
  if (d.crop_left <= 0) clip.left -= glyph_w;
  if (d.crop_right <= 0) clip.right += glyph_w;
  if (d.crop_top <= 0) clip.top -= glyph_h;
  if (d.crop_bottom <= 0) clip.bottom += glyph_h;
  if (clip.empty()) return;
  struct Glyph {
    double left, top;
    int frame;
  };
  std::vector<Glyph> glyphs;
  for (std::size_t i = 0; i < t.line_count(); ++i) {
    const scene::TextLine line = t.line(i);
    double x = t.line_left(i);
    const double middle = t.line_top(i) + t.line_height() / 2;
    for (const char32_t c : line.characters) {
      const double advance = t.metrics().advance(c);
      // A character without a frame draws nothing, yet x still moves on by its advance.
      if (const std::optional<int> frame = font.frame(c))
        glyphs.push_back({x + advance / 2 - glyph_w / 2, middle - glyph_h / 2, *frame});
      x += advance;
    }
  }
  if (glyphs.empty()) return;
  const Color mean = ShadingOf(d, tint).mean();
  const auto draw = [&](cairo_surface_t* surface, double alpha, double shift) {
    for (const Glyph& g : glyphs) {
      const double left = g.left + shift, top = g.top + shift;
      Pattern p(cairo_pattern_create_for_surface(surface));
      cairo_matrix_t to_picture;
      // Frames are numbered along the rows: with 16 columns, frame 18 is column 2 of row 1. The
      // offset makes the glyph's left edge read exactly that column's first pixel.
      cairo_matrix_init(&to_picture, density, 0, 0, density,
                        (g.frame % font.columns) * frame_w - density * left,
                        (g.frame / font.columns) * frame_h - density * top);
      cairo_pattern_set_matrix(p.get(), &to_picture);
      cairo_pattern_set_filter(p.get(), CAIRO_FILTER_GOOD);
      cairo_save(cr);
      // The clip is the frame's own size, or the neighbouring frames of the sheet would show
      // around the letter.
      cairo_rectangle(cr, left, top, glyph_w, glyph_h);
      cairo_clip(cr);
      cairo_set_source(cr, p.get());
      cairo_paint_with_alpha(cr, alpha);
      cairo_restore(cr);
    }
  };
  ForEachCell(cr, at, clip, [&] {
    if (t.shadow_length() != 0) {
      const Color sc = Clamped(t.shadow_color() * tint);
      // The tinted part is a temporary that lives until draw returns, so the plain pointer taken
      // from it stays good for the whole call.
      draw(pictures.tinted(pic, sc.r, sc.g, sc.b).surface.get(), sc.a * mean.a, t.shadow_length());
    }
    draw(pictures.tinted(pic, mean.r, mean.g, mean.b).surface.get(), mean.a, 0);
  });
}

// Unlike the flat kinds, a mesh has its vertices placed one by one here and is then drawn in
// screen units. Lines are stroked; everything else becomes patches of three or four corners,
// filled by the sharp, the plain or the textured path.
void Painter::Impl::draw_mesh(cairo_t* cr, const scene::Mesh& m, const scene::ActorState& d,
                              const Color& tint, const Placement& at) {
  const std::vector<scene::Vertex>& vs = m.vertices();
  if (vs.empty()) return;
  // A mesh has colours of its own at its vertices; of the object's corners just the top left one
  // is used, for the whole mesh.
  const Color own = tint * d.corner(scene::Corner::TopLeft);
  std::vector<Point> points;
  std::vector<Color> colors;
  points.reserve(vs.size());
  colors.reserve(vs.size());
  for (const scene::Vertex& v : vs) {
    points.push_back(at.at(v.x, v.y, v.z));
    colors.push_back(Clamped(v.color * own));
  }
  const auto mean_of = [&](std::initializer_list<std::size_t> idx) {
    Color c{0, 0, 0, 0};
    const double n = static_cast<double>(idx.size());
    for (std::size_t i : idx) {
      c.r += colors[i].r / n;
      c.g += colors[i].g / n;
      c.b += colors[i].b / n;
      c.a += colors[i].a / n;
    }
    return c;
  };
  const std::size_t n = vs.size();
  const scene::MeshMode mode = m.mode();
  if (mode == scene::MeshMode::LineStrip || mode == scene::MeshMode::LineLoop) {
    cairo_set_line_width(cr, m.line_width() * at.scale());
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A loop adds the segment back to the start, but with two points that would draw the same line
    // again. A single point has n - 1 = 0 segments.
    const std::size_t segments = mode == scene::MeshMode::LineLoop && n > 2 ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      const std::size_t j = (i + 1) % n;
      // A segment is stroked in one colour, the mean of its two ends, so a colour change along a
      // line goes in steps.
      SetSource(cr, mean_of({i, j}));
      cairo_move_to(cr, points[i].x, points[i].y);
      cairo_line_to(cr, points[j].x, points[j].y);
      cairo_stroke(cr);
    }
    return;
  }

  // Every primitive as a patch of three or four corners.
  std::vector<std::array<std::size_t, 4>> patches;  // a fourth index of n: a triangle
  switch (mode) {
    case scene::MeshMode::Quads:
      for (std::size_t i = 0; i + 3 < n; i += 4) patches.push_back({i, i + 1, i + 2, i + 3});
      break;
    case scene::MeshMode::QuadStrip:
      // A strip gives its points in pairs, so the last two are swapped to go round the quad's
      // outline; taken in order the sides would cross.
      for (std::size_t i = 0; i + 3 < n; i += 2) patches.push_back({i, i + 1, i + 3, i + 2});
      break;
    case scene::MeshMode::Fan:
      // Every triangle shares point 0: five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4). The n
      // in fourth place is no valid index, which is how the code below knows a triangle.
      for (std::size_t i = 1; i + 1 < n; ++i) patches.push_back({0, i, i + 1, n});
      break;
    case scene::MeshMode::Strip:
      for (std::size_t i = 0; i + 2 < n; ++i) patches.push_back({i, i + 1, i + 2, n});
      break;
    default:
      for (std::size_t i = 0; i + 2 < n; i += 3) patches.push_back({i, i + 1, i + 2, n});
      break;
  }
  if (patches.empty()) return;

  // Sharp drawing holds only for upright one-colour rectangles; when DrawSharpQuads finds another
  // shape it has drawn nothing, and the mesh goes on to the smooth path.
  if (m.is_sharp() && mode == scene::MeshMode::Quads && m.texture_path().empty() &&
      DrawSharpQuads(cr, points, colors))
    return;
  if (m.texture_path().empty()) {
    Pattern mesh(cairo_pattern_create_mesh());
    for (const auto& p : patches) {
      const unsigned corners = p[3] == n ? 3 : 4;
      cairo_mesh_pattern_begin_patch(mesh.get());
      for (unsigned k = 0; k < corners; ++k) {
        const Point& q = points[p[k]];
        if (k == 0)
          cairo_mesh_pattern_move_to(mesh.get(), q.x, q.y);
        else
          cairo_mesh_pattern_line_to(mesh.get(), q.x, q.y);
      }
      for (unsigned k = 0; k < 4; ++k) {
        // cairo closes a three-sided patch at its first point, so the fourth corner lies there and
        // must have the first corner's colour.
        const Color& c = colors[p[k < corners ? k : 0]];
        cairo_mesh_pattern_set_corner_color_rgba(mesh.get(), k, c.r, c.g, c.b, c.a);
      }
      cairo_mesh_pattern_end_patch(mesh.get());
    }
    cairo_set_source(cr, mesh.get());
    // A mesh pattern is transparent outside its patches, so painting everything marks just the
    // patches.
    cairo_paint(cr);
    return;
  }

  bool missing = false;
  cairo_surface_t* pic = picture(m.texture_path(), missing);
  if (!pic) {
    // Warned once per path; a mesh has no box to put a marker in, so nothing is drawn in its
    // place.
    if (missing && missing_logged.insert(m.texture_path()).second)
      log.warn("picture missing or unreadable: " + m.texture_path());
    return;
  }
  const double sw = cairo_image_surface_get_width(pic), sh = cairo_image_surface_get_height(pic);
  for (const auto& p : patches) {
    // Each triangle maps its texture coordinates onto its corners by its own affine map.
    const std::size_t a = p[0], b = p[1], c = p[2];
    cairo_matrix_t from_picture;
    const double ux = vs[b].u * sw - vs[a].u * sw, uy = vs[b].v * sh - vs[a].v * sh;
    const double wx = vs[c].u * sw - vs[a].u * sw, wy = vs[c].v * sh - vs[a].v * sh;
    // Twice the triangle's signed area in the picture. Near 0 its texture points lie on one line,
    // no map can be solved from them, and the patch is left out.
    const double det = ux * wy - wx * uy;
    if (std::abs(det) < 1e-12) continue;
    // Solve M (tex) = screen for the linear part from the two edges.
    const double ex = points[b].x - points[a].x, ey = points[b].y - points[a].y;
    const double fx = points[c].x - points[a].x, fy = points[c].y - points[a].y;
    // Picture edges (64, 0) and (0, 64) shown as (32, 0) and (0, 32) have det 4096 and give xx =
    // yy = 0.5 with xy and yx at 0.
    const double xx = (ex * wy - fx * uy) / det, xy = (fx * ux - ex * wx) / det;
    const double yx = (ey * wy - fy * uy) / det, yy = (fy * ux - ey * wx) / det;
    cairo_matrix_init(&from_picture, xx, yx, xy, yy,
                      points[a].x - xx * vs[a].u * sw - xy * vs[a].v * sh,
                      points[a].y - yx * vs[a].u * sw - yy * vs[a].v * sh);
    // cairo wants the map from the screen to the picture, so the solved one is turned round: 0.5
    // units per picture pixel becomes 2 pixels per unit. From here on from_picture holds that
    // inverse. A patch seen edge on has none and is skipped.
    if (cairo_matrix_invert(&from_picture) != CAIRO_STATUS_SUCCESS) continue;
    // The texture is tinted in one colour for the whole patch, so differing corner colours show as
    // steps between patches.
    const Color mean = p[3] == n ? mean_of({a, b, c}) : mean_of({a, b, c, p[3]});
    // Only the part of the picture the patch shows is tinted.
    const int pw = static_cast<int>(sw), ph = static_cast<int>(sh);
    // The bounds of the patch's texture coordinates; the fourth corner counts where there is one.
    double u0 = vs[a].u, v0 = vs[a].v, u1 = u0, v1 = v0;
    for (std::size_t k = 1; k < (p[3] == n ? 3u : 4u); ++k) {
      u0 = std::min(u0, vs[p[k]].u);
      v0 = std::min(v0, vs[p[k]].v);
      u1 = std::max(u1, vs[p[k]].u);
      v1 = std::max(v1, vs[p[k]].v);
    }
    // One pixel on screen spans this much of the picture.
    const double reach_u =
        (std::abs(from_picture.xx) + std::abs(from_picture.xy)) / pixels_per_unit;
    const double reach_v =
        (std::abs(from_picture.yx) + std::abs(from_picture.yy)) / pixels_per_unit;
    PixelBox part = SampledPart(pw, ph, u0, v0, u1, v1, reach_u, reach_v);
    // The picture repeats: past an edge of the picture smoothing reads the far edge.
    if (part.x0 == 0 || part.x1 == pw) part.x0 = 0, part.x1 = pw;
    // Widening to the full height puts both edges into the tinted part, so that its repeat joins
    // where the picture's own would.
    if (part.y0 == 0 || part.y1 == ph) part.y0 = 0, part.y1 = ph;
    const TintedPart tinted = pictures.tinted(pic, part, mean.r, mean.g, mean.b);
    const cairo_matrix_t to_tinted = tinted.onto(from_picture);
    Pattern pattern(cairo_pattern_create_for_surface(tinted.surface.get()));
    cairo_pattern_set_matrix(pattern.get(), &to_tinted);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_save(cr);
    // The pattern repeats without end, so the patch's outline has to be the clip.
    cairo_move_to(cr, points[a].x, points[a].y);
    for (std::size_t k = 1; k < (p[3] == n ? 3u : 4u); ++k)
      cairo_line_to(cr, points[p[k]].x, points[p[k]].y);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_set_source(cr, pattern.get());
    cairo_paint_with_alpha(cr, mean.a);
    cairo_restore(cr);
  }
}

void Painter::Impl::draw_missing(cairo_t* cr, const std::string& path, const scene::ActorState& d,
                                 const Placement& at) {
  if (missing_logged.insert(path).second) log.warn("picture missing or unreadable: " + path);
  // A picture that could not be read may have left the object without a size; each side that is
  // not above 0 gets the default.
  const double w = d.width > 0 ? d.width : kMissingSize, h = d.height > 0 ? d.height : kMissingSize;
  const Rect box = Box(d, w, h);
  ForEachCell(cr, at, box, [&] {
    SetSource(cr, kMissingColor);
    cairo_set_line_width(cr, 2);
    // Set in by 1 because the line is 2 wide: the frame's outer edge then runs along the box
    // instead of past it.
    cairo_rectangle(cr, box.left + 1, box.top + 1, box.width() - 2, box.height() - 2);
    cairo_move_to(cr, box.left, box.top);
    cairo_line_to(cr, box.right, box.bottom);
    cairo_move_to(cr, box.right, box.top);
    cairo_line_to(cr, box.left, box.bottom);
    cairo_stroke(cr);
    double pixels = 0;
    bool halo = false;
    // The size and halo are asked for because font_face returns them, and are not used: the label
    // has a fixed size. Without the face the crossed box is still drawn.
    const FontFace* face = font_face(fonts.table().fallback_name(), pixels, halo);
    if (!face) return;
    SetTextFont(cr, *face, kMissingLabelPixels);
    const std::size_t slash = path.find_last_of('/');
    // Just the file's name, as a whole path would run far out of the box.
    const std::string label = slash == std::string::npos ? path : path.substr(slash + 1);
    cairo_move_to(cr, box.left + 4, box.top + 4 + face->ascent * kMissingLabelPixels);
    cairo_show_text(cr, label.c_str());
  });
}

// Renders the stage to pixels and lays them over the whole picture in device pixels, as the stage
// has no box. Where no renderer can be had it warns once, and the rest of the picture is drawn
// without it.
void Painter::Impl::draw_stage(cairo_t* cr, const scene::Stage& stage, const Color& tint) {
  cairo_surface_t* target = cairo_get_target(cr);
  const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
  // Set before rendering, even if that then fails, so paint_surface does not drop the renderer at
  // the end of this picture.
  stage_drawn = true;
  // A stage's first render makes its context and compiles its shaders, Mesa's busiest moment
  // for memory: the flat pictures kept go first, to be decoded again as they are drawn.
  if (!stages.holds_context()) pictures.let_go_all();
  if (!render_stage(stage, w, h, stage_pixels)) {
    if (!stage_unavailable_logged) log.warn("the 3D stage cannot be drawn: no offscreen OpenGL");
    stage_unavailable_logged = true;
    return;
  }
  if (const std::string& why = stages.glow_refusal();
      !why.empty() && why != stage_glow_refusal_logged) {
    log.warn("the 3D stage's glow shaders do not run, so it has no glow: " + why);
    stage_glow_refusal_logged = why;
  }
  const int sw = stage_pixels.width, sh = stage_pixels.height;
  // Wraps the pixels without copying them, so stage_pixels must not change until shown is done
  // with. A row is sw * 4 bytes, with nothing between rows.
  Surface shown(cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(stage_pixels.argb.data()), CAIRO_FORMAT_ARGB32, sw, sh,
      sw * 4));
  if (cairo_surface_status(shown.get()) != CAIRO_STATUS_SUCCESS) return;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  // A world drawn smaller than the screen (the stage's presented size) is stretched over it.
  if (sw != w || sh != h) cairo_scale(cr, static_cast<double>(w) / sw, static_cast<double>(h) / sh);
  // Set after the scaling, since cairo fixes a source to the transform in force at that moment;
  // set before it, the image would not stretch.
  cairo_set_source_surface(cr, shown.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  // Only alpha is taken from the object and its tint; their colours do not reach the stage's
  // picture.
  cairo_paint_with_alpha(
      cr, std::clamp(stage.drawn().corner(scene::Corner::TopLeft).a * tint.a, 0.0, 1.0));
  cairo_restore(cr);
}

bool Painter::Impl::render_stage(const scene::Stage& stage, int w, int h, StageImage& out) {
  return stages.render(stage, w, h, stage_pictures, stage_files, out);
}

bool Painter::render_stage(const scene::Stage& stage, int width, int height, StageImage& out) {
  const scene::Runtime* outer = impl_->runtime;
  // The stage may be rendered outside a picture, when runtime is null, yet its textures may name
  // render targets of its own scene. The former value is put back afterwards.
  impl_->runtime = stage.scene() ? &stage.scene()->runtime() : &scene::Runtime::Current();
  const bool drawn = impl_->render_stage(stage, width, height, out);
  impl_->runtime = outer;
  return drawn;
}

// A render target's name comes before a file's, so a target hides a file of the same path. The
// surface stays the cache's or the target map's; callers do not destroy it.
cairo_surface_t* Painter::Impl::picture(const std::string& path, bool& missing) {
  missing = false;
  const scene::Runtime& in = runtime ? *runtime : scene::Runtime::Current();
  if (const scene::RenderTarget* target = in.find_render_target(path)) {
    return target_surface(*target);
  }
  const std::optional<std::string> real = textures.real_path(path);
  cairo_surface_t* s = real ? pictures.load(*real) : nullptr;
  missing = s == nullptr;
  // A picture refused for its size is named once, with why; it is drawn as a missing one.
  if (missing && real)
    if (const std::string why = pictures.refusal(*real);
        !why.empty() && missing_logged.insert(path).second)
      log.warn("picture refused: " + path + " " + why);
  return s;
}

// Paints a render target's tree into a texture on first use and returns the same surface for the
// rest of the picture. Its size follows the picture's scale, rounded up so that no part of a pixel
// is lost: 100.5 units at 2 pixels a unit make 201. A size of 0 or less, or a surface that cannot
// be made, gives null.
cairo_surface_t* Painter::Impl::target_surface(const scene::RenderTarget& target) {
  const std::string& name = target.texture_name();
  auto it = targets.find(name);
  if (it != targets.end()) return it->second.get();
  // A render target cannot show its own texture.
  if (targets_in_progress.count(name)) return nullptr;
  const int w = static_cast<int>(std::ceil(target.texture_width() * pixels_per_unit));
  const int h = static_cast<int>(std::ceil(target.texture_height() * pixels_per_unit));
  if (w <= 0 || h <= 0) return nullptr;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_t* cr = cairo_create(surface.get());
  // Without an alpha buffer the texture is opaque from the start; otherwise it stays transparent
  // where nothing is drawn.
  if (!target.alpha_buffer()) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
  }
  cairo_scale(cr, pixels_per_unit, pixels_per_unit);
  // Held for the length of the walk, which may come back here for other targets. A target reached
  // again through them finds its name and gets null, which ends the circle.
  targets_in_progress.insert(name);
  draw_walk(cr, [&target](const scene::DrawVisitor& v) { scene::WalkRenderTarget(target, v); });
  targets_in_progress.erase(name);
  cairo_destroy(cr);
  // Stored after the walk, during which nested targets may have been added; a std::map does not
  // move its entries, and the surfaces already handed out stay where they are.
  return targets.emplace(name, std::move(surface)).first->second.get();
}

}  // namespace qlv::host
