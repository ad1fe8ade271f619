#pragma once
// Picture files decoded into cairo surfaces (PNG through cairo, JPEG through libjpeg, BMP by
// host/media/bmp_file.hpp), and tinted copies of the parts of them that sprites drawn in a colour
// show. Both are bounded in bytes: the copies used longest ago go first, and decoded pictures go
// between paints, to be decoded again when shown again.

#include <cairo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qlv::host::paint {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A picture file's bytes decoded, JPEG, BMP or PNG by its signature; null for another format, a
// broken file, or one whose declared size is beyond the limit (host/media/textures.hpp), refused
// before its pixels are allocated; `problem` (when given) then says why.
Surface DecodePicture(const std::vector<unsigned char>& data, std::string* problem = nullptr);

inline Surface SharedSurface(cairo_surface_t* s) {
  return Surface(cairo_surface_reference(s));
}

// Pixels x0 <= x < x1, y0 <= y < y1 of a picture.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The pixels a picture of sw by sh shows between texture coordinates (u0, v0) and (u1, v1), with
// a margin that smoothing reaches into, one pixel on screen spanning `reach_u` by `reach_v` of
// the picture's pixels; the whole picture when the coordinates leave 0..1.
PixelBox SampledPart(int sw, int sh, double u0, double v0, double u1, double v1, double reach_u,
                     double reach_v);

// A tinted copy of a part of a picture: its surface (a reference of its own, so it outlives the
// cache's eviction) and where the part's top left lies in the picture.
struct TintedPart {
  Surface surface;
  int x = 0, y = 0;
  // The pattern matrix `to_picture` (from user space to the picture's pixels) made to reach the
  // copy's pixels instead.
  cairo_matrix_t onto(const cairo_matrix_t& to_picture) const;
};

class PictureCache {
 public:
  // The bounds in bytes: decoded pictures, kept between paints; tinted copies.
  static constexpr std::size_t kPictureBytes = std::size_t{8} << 20;
  static constexpr std::size_t kTintedBytes = std::size_t{8} << 20;

  // The decoded picture of a real path (null when it cannot be read, remembered as such). It
  // stays until the next `trim`, or until another `load` needs its room: the pictures used
  // longest ago go before one is decoded that would take the rest past the bound, so the
  // pointer is the caller's until it loads another.
  cairo_surface_t* load(const std::string& real_path);
  // The decoded picture of a real path for one use: the kept one when there is one, else decoded
  // afresh and not kept (a picture that goes up to the 3D stage's renderer, which keeps its own
  // copy). Null when it cannot be read.
  Surface borrow(const std::string& real_path);
  // Why a loaded path gave no picture, when it was refused for its size; empty otherwise.
  std::string refusal(const std::string& real_path) const;
  // The picture's pixels in `part` with their colours multiplied by (r, g, b), each in 0..1; the
  // picture itself for white.
  TintedPart tinted(cairo_surface_t* picture, const PixelBox& part, double r, double g, double b);
  // The whole picture tinted.
  TintedPart tinted(cairo_surface_t* picture, double r, double g, double b);
  // Drops the tinted copies of a picture that is going away (a render target's texture).
  void forget_tinted(cairo_surface_t* picture);
  // Lets go of every decoded picture and tinted copy (those in use live on in their users'
  // references), before something that needs much memory for a while.
  void let_go_all();
  // Lets go of the decoded pictures used longest ago until the rest are within their bound;
  // whether any went, now or as pictures were loaded since the last trim.
  bool trim();

  std::size_t picture_bytes() const { return picture_bytes_; }
  // The most bytes of decoded pictures held at once between the last trim and the one before.
  std::size_t most_picture_bytes() const { return most_before_trim_; }
  std::size_t tinted_bytes() const { return tinted_bytes_; }

 private:
  struct Decoded {
    Surface surface;
    std::size_t bytes = 0;
    std::uint64_t used = 0;
  };
  struct Copy {
    Surface surface;
    std::size_t bytes = 0;
    std::uint64_t used = 0;
  };
  // The picture, its part and the three levels of the tint.
  using CopyKey = std::pair<cairo_surface_t*, std::array<int, 7>>;
  // Lets go of the decoded pictures used longest ago until `more` bytes fit within the bound
  // with the rest; whether any went.
  bool make_room(std::size_t more);

  std::map<std::string, Decoded> pictures_;
  std::map<std::string, std::string> refusals_;
  std::map<CopyKey, Copy> tinted_;
  std::size_t picture_bytes_ = 0, tinted_bytes_ = 0;
  std::size_t most_picture_bytes_ = 0, most_before_trim_ = 0;  // since the last trim; before it
  bool let_go_ = false;  // a picture went as another was loaded
  std::uint64_t clock_ = 0;
};

}  // namespace qlv::host::paint
