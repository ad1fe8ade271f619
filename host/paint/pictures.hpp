#pragma once
// Picture files decoded into cairo surfaces, each file once (PNG through cairo, JPEG through
// libjpeg, BMP by host/media/bmp_file.hpp), and tinted copies of them for sprites drawn in a
// colour.

#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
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

class PictureCache {
 public:
  // The decoded picture of a real path (null when it cannot be read, remembered as such).
  cairo_surface_t* load(const std::string& real_path);
  // Why a loaded path gave no picture, when it was refused for its size; empty otherwise.
  std::string refusal(const std::string& real_path) const;
  // The picture with its colours multiplied by (r, g, b), each in 0..1; the picture itself for
  // white. Copies are kept while few; the cache is cleared when it grows past that.
  cairo_surface_t* tinted(cairo_surface_t* picture, double r, double g, double b);
  // Drops the tinted copies of a picture that is going away (a render target's texture).
  void forget_tinted(cairo_surface_t* picture);

 private:
  std::map<std::string, Surface> pictures_;
  std::map<std::string, std::string> refusals_;
  std::map<std::tuple<cairo_surface_t*, int, int, int>, Surface> tinted_;
};

}  // namespace qlv::host::paint
