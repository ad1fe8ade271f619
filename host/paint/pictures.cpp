/*
 * Turns the bytes of picture files into cairo surfaces and keeps them, with tinted copies of their
 * parts, in two maps that are emptied by least recent use. A load looks in the map first, then
 * reads the file, makes room, decodes and stores the result, even when that result is null. Tinted
 * copies are keyed by the address of the surface they came from, so a picture's copies have to go
 * before the picture does. One counter, raised at each use, orders the entries of both maps by
 * age.
 */
#include "host/paint/pictures.hpp"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "host/files/file_system.hpp"
#include "host/media/bmp_file.hpp"
#include "host/media/textures.hpp"

namespace qlv::host::paint {

namespace {

// `mgr` has to stay the first member: libjpeg hands back only a pointer to it, and the error
// handler casts that pointer to the whole struct to reach `jump`.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// libjpeg requires that this handler does not return, and its default one ends the process.
// Jumping back to the setjmp in DecodeJpegInto turns a broken file into an ordinary failure.
[[noreturn]] void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

struct PngReader {
  const std::vector<unsigned char>* data;
  std::size_t pos = 0;
};

// Cairo asks for exact lengths, so a short remainder is an error and not a partial read. `pos`
// never passes the size, so the subtraction cannot wrap, as adding `length` to `pos` might.
cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  if (r->data->size() - r->pos < length) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(r->data->begin() + static_cast<std::ptrdiff_t>(r->pos), length, out);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

// Decodes into a surface the caller made; false on a broken file. Nothing with a destructor
// lives in this frame, so leaving it by longjmp is sound.
bool DecodeJpegInto(const std::vector<unsigned char>& data, cairo_surface_t** out,
                    std::string* problem) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = OnJpegError;
  // Volatile because it is assigned after setjmp: without it, its value after a longjmp would be
  // indeterminate, and the cleanup could leak the surface or free a wild pointer.
  cairo_surface_t* volatile surface = nullptr;
  // Reached a second time, with a nonzero result, when a libjpeg call below fails. `problem` is
  // left alone here, so a broken file is not reported as one refused for its size.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    if (surface) cairo_surface_destroy(surface);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  // DecodePicture looks for the size only in the start of the file; this check also covers a JPEG
  // whose frame header lies further in, still before the surface is allocated.
  if (const std::string too_big = PictureSizeProblem(info.image_width, info.image_height);
      !too_big.empty()) {
    if (problem) *problem = too_big;
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Has to stand between reading the header, which sets the default colour space, and starting the
  // decompression, which fixes the output format.
  info.out_color_space = JCS_EXT_BGRX;  // cairo's RGB24 in memory on little-endian machines
  jpeg_start_decompress(&info);
  surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(info.output_width),
                                       static_cast<int>(info.output_height));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    jpeg_destroy_decompress(&info);
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_surface_flush(surface);
  unsigned char* base = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // jpeg_read_scanlines advances output_scanline itself. Rows go straight into the surface, placed
  // by cairo's stride, which need not equal the width times four.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = base + static_cast<std::ptrdiff_t>(info.output_scanline) * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  cairo_surface_mark_dirty(surface);
  // This call can still fail and jump, so `out` is set only after it; until then the surface
  // belongs to this function and is freed by the error branch.
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  *out = surface;
  return true;
}

}  // namespace

// JPEG is known by its first three bytes and BMP by whether its layout can be read; anything else
// is tried as PNG, where cairo's reader rejects what it does not know. `problem` is written only
// for a refused size, which lets the cache tell that case from a broken file.
Surface DecodePicture(const std::vector<unsigned char>& data, std::string* problem) {
  // The size the header declares, looked at before a decoder allocates for it.
  const std::size_t head = std::min<std::size_t>(data.size(), 256 * 1024);
  if (auto size = DeclaredPictureSize(std::string(data.begin(), data.begin() + head))) {
    std::string too_big = PictureSizeProblem(static_cast<unsigned long long>(size->image_width),
                                             static_cast<unsigned long long>(size->image_height));
    if (!too_big.empty()) {
      if (problem) *problem = std::move(too_big);
      return nullptr;
    }
  }
  if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    cairo_surface_t* surface = nullptr;
    return DecodeJpegInto(data, &surface, problem) ? Surface(surface) : nullptr;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  if (const std::optional<BmpLayout> bmp = ReadBmpLayout(bytes)) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(bmp->width),
                                         static_cast<int>(bmp->height)));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(s.get());
    if (!DecodeBmp(bytes, *bmp, cairo_image_surface_get_data(s.get()),
                   static_cast<std::size_t>(cairo_image_surface_get_stride(s.get()))))
      return nullptr;
    cairo_surface_mark_dirty(s.get());
    return s;
  }
  PngReader reader{&data};
  Surface s(cairo_image_surface_create_from_png_stream(ReadPng, &reader));
  // Cairo returns a surface in an error state instead of a null pointer, so the status is what
  // tells a failure.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return s;
}

// Swapped coordinates, as in a mirrored sprite, give the same box. For example, with sw = 256, u
// from 0.25 to 0.5 and reach_u = 1, the part spans pixels 64 to 128, the margin is max(4, 64 / 4)
// + 2 = 18, and the box runs from 46 to 146.
PixelBox SampledPart(int sw, int sh, double u0, double v0, double u1, double v1, double reach_u,
                     double reach_v) {
  const PixelBox whole{0, 0, sw, sh};
  const double lo_u = std::min(u0, u1), hi_u = std::max(u0, u1);
  const double lo_v = std::min(v0, v1), hi_v = std::max(v0, v1);
  if (!(lo_u >= 0 && hi_u <= 1 && lo_v >= 0 && hi_v <= 1)) return whole;
  // Smoothing reads the pixels around each one shown, as far as one pixel on screen reaches
  // across the picture; a quarter of the part's size more on each side leaves room to spare.
  const double w = (hi_u - lo_u) * sw, h = (hi_v - lo_v) * sh;
  const double mx = std::max(4.0, w / 4) + 2 * std::min(reach_u, 1e6);
  const double my = std::max(4.0, h / 4) + 2 * std::min(reach_v, 1e6);
  // The clamp comes before the cast, because converting a double beyond int's range is undefined.
  const auto clamp = [](double v, int limit) {
    return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit)));
  };
  PixelBox box{clamp(std::floor(lo_u * sw - mx), sw), clamp(std::floor(lo_v * sh - my), sh),
               clamp(std::ceil(hi_u * sw + mx), sw), clamp(std::ceil(hi_v * sh + my), sh)};
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return whole;
  return box;
}

// cairo_matrix_multiply applies its first matrix first: user space goes to picture pixels, then
// the part's corner is taken off. With x = 46, picture pixel 50 becomes pixel 4 of the copy.
cairo_matrix_t TintedPart::onto(const cairo_matrix_t& to_picture) const {
  cairo_matrix_t shift, out;
  cairo_matrix_init_translate(&shift, -x, -y);
  cairo_matrix_multiply(&out, &to_picture, &shift);
  return out;
}

// A failed read or decode is stored as a null surface of zero bytes, so later loads of that path
// return null without touching the disk again. Making room may destroy surfaces that earlier calls
// returned.
cairo_surface_t* PictureCache::load(const std::string& real_path) {
  auto it = pictures_.find(real_path);
  if (it != pictures_.end()) {
    it->second.used = ++clock_;
    return it->second.surface.get();
  }
  // Only a regular file is read: a pipe or a device in a picture's place is a missing picture.
  const std::optional<std::string> bytes = ReadRegularFile(real_path);
  Surface picture;
  std::string problem;
  if (bytes) {
    // Room is made before the pixels are: a screen of many large pictures holds no more of them
    // at once than the bound (or the one picture larger than it).
    if (const std::optional<TextureSize> declared = PictureSize(*bytes))
      make_room(static_cast<std::size_t>(declared->image_width) *
                static_cast<std::size_t>(declared->image_height) * 4);
    picture = DecodePicture(std::vector<unsigned char>(bytes->begin(), bytes->end()), &problem);
  }
  if (!problem.empty()) refusals_.emplace(real_path, std::move(problem));
  const std::size_t size =
      picture ? static_cast<std::size_t>(cairo_image_surface_get_stride(picture.get())) *
                    static_cast<std::size_t>(cairo_image_surface_get_height(picture.get()))
              : 0;
  picture_bytes_ += size;
  // Taken right after the addition, since a later eviction would hide the peak.
  most_picture_bytes_ = std::max(most_picture_bytes_, picture_bytes_);
  return pictures_.emplace(real_path, Decoded{std::move(picture), size, ++clock_})
      .first->second.surface.get();
}

// A path already remembered as failed gives null at once. On a miss nothing is stored: neither the
// byte counts nor the refusals change, and a failure is tried again next time.
Surface PictureCache::borrow(const std::string& real_path) {
  if (auto it = pictures_.find(real_path); it != pictures_.end()) {
    it->second.used = ++clock_;
    return it->second.surface ? SharedSurface(it->second.surface.get()) : Surface();
  }
  const std::optional<std::string> bytes = ReadRegularFile(real_path);
  if (!bytes) return nullptr;
  return DecodePicture(std::vector<unsigned char>(bytes->begin(), bytes->end()));
}

std::string PictureCache::refusal(const std::string& real_path) const {
  auto it = refusals_.find(real_path);
  return it == refusals_.end() ? std::string() : it->second;
}

// make_room also raises `let_go_`, so the flag is cleared only after it has run. The peak is
// handed over to `most_before_trim_` and starts again from what is still held, not from zero.
bool PictureCache::trim() {
  const bool any = make_room(0) || let_go_;
  let_go_ = false;
  most_before_trim_ = most_picture_bytes_;
  most_picture_bytes_ = picture_bytes_;
  return any;
}

void PictureCache::let_go_all() {
  // No total can fit one byte more than the bound, so this runs until only the zero-byte entries
  // of failed paths are left. It also marks `let_go_`, so the next trim reports that pictures
  // went.
  make_room(kPictureBytes + 1);
  tinted_.clear();
  tinted_bytes_ = 0;
}

// Entries of zero bytes are passed over: dropping them frees nothing and would forget failures.
// With 6 MiB held and 4 MiB wanted, pictures go until at most 4 MiB remain. When `more` alone
// exceeds the bound, all pictures with bytes go and the loop breaks, letting the large one in.
bool PictureCache::make_room(std::size_t more) {
  bool any = false;
  while (picture_bytes_ + more > kPictureBytes) {
    auto oldest = pictures_.end();
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
      if (it->second.bytes > 0 &&
          (oldest == pictures_.end() || it->second.used < oldest->second.used))
        oldest = it;
    if (oldest == pictures_.end()) break;
    // Before the erase, while the address is still this picture's: a new surface could be given
    // the same address and would then match the old copies.
    forget_tinted(oldest->second.surface.get());
    picture_bytes_ -= oldest->second.bytes;
    pictures_.erase(oldest);
    any = true;
  }
  let_go_ = let_go_ || any;
  return any;
}

TintedPart PictureCache::tinted(cairo_surface_t* picture, double r, double g, double b) {
  return tinted(picture,
                PixelBox{0, 0, cairo_image_surface_get_width(picture),
                         cairo_image_surface_get_height(picture)},
                r, g, b);
}

// The tint is rounded to levels of 0 to 255 before the lookup, so nearly equal colours share a
// copy: 0.5 becomes 128. The factors must lie in 0..1, as a larger level could spill into the
// neighbouring channel. White makes no copy and returns the whole picture with offset 0, 0,
// whatever `part` is, so callers must go by the returned offset.
TintedPart PictureCache::tinted(cairo_surface_t* picture, const PixelBox& part, double r, double g,
                                double b) {
  const auto level = [](double v) { return static_cast<int>(v * 255 + 0.5); };
  const int lr = level(r), lg = level(g), lb = level(b);
  if (lr == 255 && lg == 255 && lb == 255) return {SharedSurface(picture), 0, 0};
  const CopyKey key{picture, {part.x0, part.y0, part.x1, part.y1, lr, lg, lb}};
  auto it = tinted_.find(key);
  if (it != tinted_.end()) {
    it->second.used = ++clock_;
    return {SharedSurface(it->second.surface.get()), part.x0, part.y0};
  }
  const int w = part.x1 - part.x0, h = part.y1 - part.y0;
  Surface copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_t* cr = cairo_create(copy.get());
  cairo_set_source_surface(cr, picture, -part.x0, -part.y0);
  // SOURCE replaces the pixels, alpha included, instead of blending. An RGB24 picture, which has
  // no alpha, arrives fully opaque.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(copy.get());
  // Premultiplied pixels: multiplying the colour channels keeps them under the alpha.
  unsigned char* data = cairo_image_surface_get_data(copy.get());
  const int stride = cairo_image_surface_get_stride(copy.get());
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x];
      // Red 128 at level 128 gives 128 * 128 / 255 = 64, rounded down.
      const std::uint32_t cr8 = ((p >> 16) & 0xFF) * static_cast<std::uint32_t>(lr) / 255;
      const std::uint32_t cg8 = ((p >> 8) & 0xFF) * static_cast<std::uint32_t>(lg) / 255;
      const std::uint32_t cb8 = (p & 0xFF) * static_cast<std::uint32_t>(lb) / 255;
      row[x] = (p & 0xFF000000u) | (cr8 << 16) | (cg8 << 8) | cb8;
    }
  }
  cairo_surface_mark_dirty(copy.get());
  // Room for the copy: the copies used longest ago go.
  const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(h);
  // Runs before the new copy is inserted, so that copy cannot be its own victim. One larger than
  // the bound empties the map and is kept all the same.
  while (!tinted_.empty() && tinted_bytes_ + size > kTintedBytes) {
    auto oldest = tinted_.begin();
    for (auto i = tinted_.begin(); i != tinted_.end(); ++i)
      if (i->second.used < oldest->second.used) oldest = i;
    tinted_bytes_ -= oldest->second.bytes;
    tinted_.erase(oldest);
  }
  tinted_bytes_ += size;
  // The caller's reference is taken before `copy` is moved into the map, and keeps the surface
  // alive if the entry is evicted later.
  TintedPart made{SharedSurface(copy.get()), part.x0, part.y0};
  tinted_.emplace(key, Copy{std::move(copy), size, ++clock_});
  return made;
}

// Compares the address only, so it drops the copies of all parts and tints of that picture. erase
// returns the next iterator, hence no increment in that branch.
void PictureCache::forget_tinted(cairo_surface_t* picture) {
  for (auto it = tinted_.begin(); it != tinted_.end();) {
    if (it->first.first == picture) {
      tinted_bytes_ -= it->second.bytes;
      it = tinted_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace qlv::host::paint
