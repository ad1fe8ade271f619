/*
 * Compares the pictures a run painted with stored approved copies and reports what differs as an
 * HTML page. Pixels travel as packed 32-bit values: ReadPng decodes, Compare counts differing
 * pixels through PixelMeasure, and Difference::within turns the count into pass or fail.
 * ApprovedStore keeps its map of pictures to files in memory behind a mutex; approve adds files
 * and entries, and only save writes the list and deletes unnamed pictures, so it comes last. For
 * reporting, Review gives the verdicts, WriteReport turns one run's into copied pictures and a
 * rows file, and WritePage joins the rows files into the page.
 */
#include "tests/support/picture_review.hpp"

#include <libimagequant.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "host/files/atomic_file.hpp"
#include "host/paint/png_writer.hpp"

namespace qlv::tests::pictures {
namespace {

// As many colours as an 8-bit PNG palette index can name.
constexpr std::size_t kMaxPalette = 256;
// How far a reduced picture's pixel may lie from the painted one beyond what the palette could
// not show (of 255, in any channel): well within the comparison's tolerance.
constexpr int kNear = 16;

// `why` is optional throughout, so messages go through here rather than through a bare
// dereference.
void Say(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

// An empty file gives an empty string; nothing comes back only when opening or reading fails, so
// callers must test the optional, not the length.
std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// `i` counts pixels, not bytes, and is not checked against the size. Red lands in the lowest byte
// and alpha in the highest whatever the machine's byte order: opaque red is 0xff0000ff. The shifts
// in WritePng and Reduced rely on this layout.
std::uint32_t PixelAt(const Image& image, std::size_t i) {
  const std::uint8_t* p = &image.rgba[i * 4];
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

// The largest difference of two packed pixels' channels.
int ChannelDifference(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift < 32; shift += 8)
    largest = std::max(largest, std::abs(static_cast<int>(a >> shift & 0xff) -
                                         static_cast<int>(b >> shift & 0xff)));
  return largest;
}

// Sums over the four channels, alpha included; at most 4 * 255 * 255 = 260100, which fits an int.
int SquaredDistance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff);
    sum += d * d;
  }
  return sum;
}

// The colours of a picture, when it has few enough for a palette.
std::optional<std::vector<std::uint32_t>> PaletteOf(const Image& image) {
  std::vector<std::uint32_t> colours;
  std::unordered_set<std::uint32_t> seen;  // insert looks before it allocates; emplace does not
  const std::size_t n = image.rgba.size() / 4;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t p = PixelAt(image, i);
    if (i > 0 && p == PixelAt(image, i - 1)) continue;  // runs of one colour are most of a picture
    if (seen.insert(p).second) {
      // Tested before the push, so exactly 256 colours still make a palette and the 257th distinct
      // one gives up at once, without walking the rest of the picture.
      if (colours.size() == kMaxPalette) return std::nullopt;
      colours.push_back(p);
    }
  }
  return colours;
}

// The palette's colour nearest a pixel: the least largest channel difference, then the least
// squared distance, then the first.
struct Nearest {
  // Held by reference: the vector must outlive this object and keep its contents, since the cache
  // stores indices into it.
  const std::vector<std::uint32_t>& palette;
  std::unordered_map<std::uint32_t, std::size_t> cache;
  // The largest channel difference decides before the squared distance. For a pixel (100,100,100),
  // the colour (92,92,92) at 8 and 192 beats (110,100,100) at 10 and 100, though the latter is
  // closer by squares. The palette must not be empty, or the index 0 returned names nothing.
  std::size_t of(std::uint32_t pixel) {
    if (auto it = cache.find(pixel); it != cache.end()) return it->second;
    std::size_t best = 0;
    // 256 is one more than any channel difference, so the first colour is always taken and
    // best_squared is set before it is ever compared.
    int best_channel = 256, best_squared = 0;
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const int channel = ChannelDifference(pixel, palette[i]);
      const int squared = SquaredDistance(pixel, palette[i]);
      if (channel < best_channel || (channel == best_channel && squared < best_squared)) {
        best = i, best_channel = channel, best_squared = squared;
      }
    }
    cache.emplace(pixel, best);
    return best;
  }
};

// How far a painted pixel lies from its approved one, by its largest channel difference; past
// the channel tolerance, less what the approved copy's palette could not show of the painted
// pixel (its distance from the palette's nearest colour), which is no difference.
class PixelMeasure {
 public:
  // nearest_ refers to the vector inside palette_, so a measure has to stay where it was built: a
  // copied or moved one would still refer to the old object's palette. An approved picture with
  // more than 256 colours gets no palette, and its differences are then plain channel differences.
  PixelMeasure(const Image& approved, int channel)
      : channel_(channel), palette_(PaletteOf(approved)) {
    if (palette_) nearest_.emplace(Nearest{*palette_, {}});
  }
  // Whether the approved copy is a palette picture.
  bool reduced() const { return nearest_.has_value(); }
  // With a channel tolerance of 24, take an approved value of 100 and a painted one of 140 whose
  // nearest palette colour lies 40 away: 40 - 40 = 0, no difference. Were a palette colour only 5
  // away, 35 would remain and the pixel would count. The result is never negative, because the
  // approved colour is itself in the palette and so cannot be nearer than the nearest.
  int difference(std::uint32_t approved, std::uint32_t painted) {
    const int diff = ChannelDifference(approved, painted);
    if (diff <= channel_ || !nearest_) return diff;
    return diff - ChannelDifference(painted, (*palette_)[nearest_->of(painted)]);
  }

 private:
  int channel_;
  std::optional<std::vector<std::uint32_t>> palette_;
  std::optional<Nearest> nearest_;
};

// What libpng is given to write: the rows, and a palette when there is one.
struct PngRows {
  // One byte a pixel for a palette picture, four for RGBA; the caller sets the colour type to suit
  // the rows it points at.
  int width = 0, height = 0, colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
  std::vector<png_color> palette;
  std::vector<png_byte> alpha;  // the palette's, when not all opaque
  // Pointers into a buffer the caller owns, which must neither move nor go before Encode returns.
  std::vector<png_bytep> rows;
};

// libpng reports a failure by jumping back here, so no object with a destructor lives in this
// frame.
bool Encode(png_structp png, png_infop info, const PngRows& in, std::string* out) {
  // Must run before the libpng calls below, since an error in one of them jumps to the buffer
  // filled here. The second return, with a nonzero value, becomes the false result; `out` may then
  // hold part of a picture.
  if (setjmp(png_jmpbuf(png))) return false;
  host::paint::WritePngTo(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(in.width), static_cast<png_uint_32>(in.height),
               8, in.colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (in.colour_type == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, in.palette.data(), static_cast<int>(in.palette.size()));
    if (!in.alpha.empty())
      png_set_tRNS(png, info, in.alpha.data(), static_cast<int>(in.alpha.size()), nullptr);
    // Palette indices pack best unfiltered.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  // Applies to palette and RGBA pictures alike: smaller files at the price of time.
  png_set_compression_level(png, 9);
  png_set_compression_mem_level(png, 9);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(in.rows.data()));
  png_write_end(png, info);
  return true;
}

// Works a character at a time, so an ampersand that a replacement brings in is not replaced again.
// Double quotes are covered because Cell puts the result inside double-quoted attributes; single
// quotes pass through unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A missing folder gives an empty set, not an error. Subfolders are not entered, and the extension
// must be exactly ".png" in lower case.
std::set<std::string> PicturesIn(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return names;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".png")
      names.insert(entry.path().filename().string());
  return names;
}

// Copies bytes without decoding them, so a file that is no readable PNG can still be put in the
// report.
bool CopyFile(const fs::path& from, const fs::path& to, std::string* why) {
  const auto bytes = ReadFile(from);
  if (!bytes) {
    Say(why, "cannot read " + from.string());
    return false;
  }
  return host::WriteFileAtomically(to, *bytes, why);
}

// An empty `src` stands for a picture that does not exist and gives a cell saying "none" instead
// of a broken image.
std::string Cell(const std::string& title, const std::string& src) {
  if (src.empty()) return "<td><p>" + Escaped(title) + "</p><p class=none>none</p></td>";
  return "<td><p>" + Escaped(title) + "</p><a href=\"" + Escaped(src) + "\"><img src=\"" +
         Escaped(src) + "\"></a></td>";
}

// FNV-1a over the pixels, as 16 hexadecimal digits: a stored file's name.
std::string Digest(const Image& image) {
  std::uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](std::uint8_t byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  // The size goes in first, so that a 2x8 and an 8x2 picture with the same run of bytes do not
  // hash the same input.
  for (int shift = 0; shift < 32; shift += 8) {
    mix(static_cast<std::uint8_t>(image.width >> shift));
    mix(static_cast<std::uint8_t>(image.height >> shift));
  }
  for (std::uint8_t byte : image.rgba) mix(byte);
  // Sixteen digits and the closing zero; the padding in the format keeps the length fixed, which
  // the substr in approve counts on.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The start of the file names of the pictures of `screen`: its name in letters, digits, "-"
// and "_", then "-"; the rest is the digest of the picture's pixels.
std::string StoredPrefix(const std::string& screen) {
  std::string name;
  for (char c : screen)
    name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
  return name + "-";
}

}  // namespace

bool Difference::within(const Tolerance& tolerance, const Image& of) const {
  const double all = static_cast<double>(of.width) * static_cast<double>(of.height);
  return same_size && static_cast<double>(pixels) <= tolerance.share * all;
}

// Names that pass are joined to folder paths, so a separator or a dot name that could lead out of
// the folder is turned down. A zero byte is refused too, as it would end the path early once
// handed on as a C string.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Drops the extension, then a prefix of exactly three digits and a dash. "1234-Map.png" keeps its
// number because the fourth character is no dash, and "012-.png" stays "012-" because the length
// test leaves no name empty.
std::string ScreenOf(const std::string& picture) {
  std::string stem = fs::path(picture).stem().string();
  if (stem.size() > 4 && std::isdigit(static_cast<unsigned char>(stem[0])) &&
      std::isdigit(static_cast<unsigned char>(stem[1])) &&
      std::isdigit(static_cast<unsigned char>(stem[2])) && stem[3] == '-')
    stem.erase(0, 4);
  return stem;
}

std::optional<Image> ReadPng(const fs::path& file, std::string* why) {
  const auto bytes = ReadFile(file);
  if (!bytes) {
    Say(why, "cannot read " + file.string());
    return std::nullopt;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes->data(), bytes->size())) {
    Say(why, file.string() + " is not a PNG picture: " + png.message);
    return std::nullopt;
  }
  // Set between the two read calls: libpng converts to this format whatever the file holds, and
  // PNG_IMAGE_SIZE below depends on it. `bytes` has to live until the second call, which still
  // reads from it.
  png.format = PNG_FORMAT_RGBA;
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    Say(why, file.string() + " cannot be decoded: " + png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

bool WritePng(const Image& image, const fs::path& file, std::string* why) {
  // Everything below trusts this check: the row pointers and pixel indices stay in bounds only if
  // the buffer holds exactly width * height * 4 bytes. The cast makes the product a size_t, so it
  // does not overflow an int.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    Say(why, "no picture to write to " + file.string());
    return false;
  }
  const std::size_t n = image.rgba.size() / 4;
  PngRows in;
  in.width = image.width;
  in.height = image.height;
  std::vector<png_byte> bytes;
  std::size_t row_bytes = 0;
  if (const auto palette = PaletteOf(image)) {
    in.colour_type = PNG_COLOR_TYPE_PALETTE;
    std::unordered_map<std::uint32_t, png_byte> index;
    bool opaque = true;
    for (std::size_t i = 0; i < palette->size(); ++i) {
      const std::uint32_t c = (*palette)[i];
      // The cast loses nothing, since PaletteOf gives at most 256 colours and indices end at 255.
      // It saw the same pixels, so the lookups below find each colour and add no new entry.
      index[c] = static_cast<png_byte>(i);
      in.palette.push_back({static_cast<png_byte>(c), static_cast<png_byte>(c >> 8),
                            static_cast<png_byte>(c >> 16)});
      in.alpha.push_back(static_cast<png_byte>(c >> 24));
      opaque = opaque && (c >> 24) == 0xff;
    }
    // An empty alpha makes Encode leave out the transparency chunk, which an opaque picture does
    // not need.
    if (opaque) in.alpha.clear();
    row_bytes = static_cast<std::size_t>(image.width);
    bytes.resize(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = index[PixelAt(image, i)];
  } else {
    in.colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
    row_bytes = static_cast<std::size_t>(image.width) * 4;
    bytes.assign(image.rgba.begin(), image.rgba.end());
  }
  in.rows.resize(static_cast<std::size_t>(image.height));
  // Taken only after `bytes` has its final size; resizing it later would leave these pointers
  // dangling.
  for (std::size_t y = 0; y < in.rows.size(); ++y) in.rows[y] = bytes.data() + row_bytes * y;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) {
    Say(why, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  std::string out;
  const bool encoded = info && Encode(png, info, in, &out);
  // Reached whether encoding succeeded or jumped out, so the libpng structures are released on
  // both paths before the result is looked at.
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!encoded) {
    Say(why, "cannot encode " + file.string());
    return false;
  }
  // The picture is encoded in memory first, so a failed encode never touches the target file.
  return host::WriteFileAtomically(file, out, why);
}

// Falls back to the unchanged picture whenever no palette can be made, so a caller cannot take the
// result to be reduced. libimagequant only picks the colours here; assigning them to pixels is
// done below.
Image Reduced(const Image& image, int colours) {
  const std::size_t n = image.rgba.size() / 4;
  // One pixel that is not fully opaque is enough to return the picture as it is, because the
  // palette entries built below are forced to alpha 255.
  for (std::size_t i = 0; i < n; ++i)
    if (image.rgba[i * 4 + 3] != 255) return image;
  liq_attr* attr = liq_attr_create();
  if (!attr) return image;
  // libimagequant accepts 2 to 256 colours, so a request outside that range is pulled to its
  // nearer end.
  liq_set_max_colors(attr, std::clamp(colours, 2, 256));
  // Fast enough for a whole run's pictures at once; a slower search saves only a few percent.
  liq_set_speed(attr, 8);
  // The library reads the caller's pixels in place, so `image` has to stay alive until the handle
  // is destroyed; the last 0 selects the default gamma.
  liq_image* input = liq_image_create_rgba(attr, image.rgba.data(), image.width, image.height, 0);
  liq_result* result = nullptr;
  std::vector<std::uint32_t> palette;
  if (input && liq_image_quantize(input, attr, &result) == LIQ_OK) {
    const liq_palette* p = liq_get_palette(result);
    for (unsigned i = 0; i < p->count; ++i)
      palette.push_back(std::uint32_t{p->entries[i].r} | std::uint32_t{p->entries[i].g} << 8 |
                        std::uint32_t{p->entries[i].b} << 16 | 0xff000000u);
    liq_result_destroy(result);
  }
  if (input) liq_image_destroy(input);
  liq_attr_destroy(attr);
  if (palette.empty()) return image;
  // Each pixel the nearest colour by the measure the comparison uses, so that a picture painted
  // again the same matches its reduced copy exactly as far as the palette allows.
  //
  // Where the colour of the pixel to the left, or else above, lies within `kNear` of a pixel,
  // the pixel takes it: runs of one colour pack far tighter, and a picture painted again still
  // matches within the tolerance.
  Nearest nearest{palette, {}};
  Image out = image;
  const std::size_t w = static_cast<std::size_t>(image.width);
  std::vector<std::uint32_t> chosen(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t p = PixelAt(image, i);
    // With a painted value of 100, a nearest colour of 101 and a left neighbour that took 112, the
    // pixel takes 112, as 12 is within 16. The test is against the pixel's own painted colour, so
    // the error cannot build up along a run.
    std::uint32_t c = palette[nearest.of(p)];
    // The remainder test keeps the first pixel of a row from taking the colour at the end of the
    // row above.
    if (i % w != 0 && ChannelDifference(p, chosen[i - 1]) <= kNear)
      c = chosen[i - 1];
    else if (i >= w && ChannelDifference(p, chosen[i - w]) <= kNear)
      c = chosen[i - w];
    chosen[i] = c;
    // The reverse of PixelAt: the conversion to a byte keeps only the channel shifted to the
    // bottom.
    for (int k = 0; k < 4; ++k) out.rgba[i * 4 + static_cast<std::size_t>(k)] = c >> (k * 8);
  }
  return out;
}

Difference Compare(const Image& approved, const Image& painted, const Tolerance& tolerance,
                   std::int64_t stop_after) {
  Difference d;
  d.same_size = approved.width == painted.width && approved.height == painted.height;
  // Pictures of different sizes are not compared pixel by pixel: the larger area stands as the
  // count and 255 as the largest difference.
  if (!d.same_size) {
    d.pixels = std::max(static_cast<std::int64_t>(approved.width) * approved.height,
                        static_cast<std::int64_t>(painted.width) * painted.height);
    d.largest = 255;
    return d;
  }
  PixelMeasure measure(approved, tolerance.channel);
  const std::size_t n = approved.rgba.size() / 4;
  // Stops once the count is one above `stop_after`, so slight_pixels and largest then cover only
  // the part walked. The default limit is never passed, so the whole picture is counted.
  for (std::size_t i = 0; i < n && d.pixels <= stop_after; ++i) {
    const std::uint32_t a = PixelAt(approved, i), p = PixelAt(painted, i);
    if (a == p) continue;
    // Records the raw difference, before any allowance for the palette, so it can exceed the
    // channel tolerance in a picture that passes.
    d.largest = std::max(d.largest, ChannelDifference(a, p));
    if (measure.difference(a, p) > tolerance.channel)
      ++d.pixels;
    else
      ++d.slight_pixels;
  }
  return d;
}

// Takes the larger width and the larger height separately: 10x5 against 5x10 gives 10x10. Whatever
// lies outside either picture is magenta, including the corner that neither covers.
Image DifferenceImage(const Image& approved, const Image& painted, const Tolerance& tolerance) {
  Image out;
  out.width = std::max(approved.width, painted.width);
  out.height = std::max(approved.height, painted.height);
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  PixelMeasure measure(approved, tolerance.channel);
  auto inside = [](const Image& image, int x, int y) {
    return x < image.width && y < image.height;
  };
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4];
      o[3] = 255;
      if (!inside(approved, x, y) || !inside(painted, x, y)) {
        o[0] = 255, o[1] = 0, o[2] = 255;
        continue;
      }
      // Each picture is indexed by its own width, as the two may differ in size.
      const std::uint32_t a = PixelAt(approved, static_cast<std::size_t>(y) * approved.width + x);
      const std::uint32_t p = PixelAt(painted, static_cast<std::size_t>(y) * painted.width + x);
      const int diff = measure.difference(a, p);
      if (diff > tolerance.channel) {
        o[0] = 255, o[1] = 0, o[2] = 255;
      } else if (measure.reduced() ? diff > kNear : a != p) {
        o[0] = 255, o[1] = 220, o[2] = 0;
      } else {
        // The approved picture, grey and faint, to show where the difference lies.
        const int grey = (static_cast<int>(a & 0xff) * 3 + static_cast<int>(a >> 8 & 0xff) * 6 +
                          static_cast<int>(a >> 16 & 0xff)) /
                         10;
        // Squeezes the grey from 0..255 into 32..95, dark enough for the marks to stand out: white
        // gives 32 + 63 = 95.
        o[0] = o[1] = o[2] = static_cast<std::uint8_t>(32 + grey / 4);
      }
    }
  }
  return out;
}

// The store can be returned by value because its mutex sits behind a pointer; a std::mutex itself
// cannot be moved. A moved-from store has no mutex and must not be used.
std::optional<ApprovedStore> ApprovedStore::Open(const fs::path& folder, std::string* why) {
  ApprovedStore store(folder);
  std::error_code ec;
  const fs::path list = folder / kListName;
  if (!fs::exists(list, ec)) return store;
  const auto text = ReadFile(list);
  if (!text) {
    Say(why, "cannot read " + list.string());
    return std::nullopt;
  }
  std::istringstream lines(*text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    // The first space ends the key, so only the file part may hold further spaces, and a slash
    // after that space does not count as the one between run and picture.
    const auto space = line.find(' ');
    const auto slash = line.find('/');
    const std::string key = line.substr(0, space);
    const std::string file = space == std::string::npos ? "" : line.substr(space + 1);
    if (space == std::string::npos || slash == std::string::npos || slash > space ||
        !PlainName(key.substr(0, slash)) || !PlainName(key.substr(slash + 1)) || !PlainName(file) ||
        !file.ends_with(".png")) {
      Say(why, list.string() + ":" + std::to_string(number) +
                   ": not a line \"<run>/<picture> <file>.png\" of plain names");
      return std::nullopt;
    }
    // When a key is listed twice, the later line wins.
    store.files_[key] = file;
  }
  return store;
}

// The map is sorted, so a run's keys lie side by side and the walk ends at the first other one.
// The slash in the prefix keeps run "a" from picking up the pictures of run "ab".
std::map<std::string, fs::path> ApprovedStore::pictures_of(const std::string& run) const {
  std::lock_guard hold(*lock_);
  std::map<std::string, fs::path> out;
  const std::string prefix = run + "/";
  for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.starts_with(prefix);
       ++it)
    out[it->first.substr(prefix.size())] = folder_ / it->second;
  return out;
}

std::set<std::string> ApprovedStore::runs() const {
  std::lock_guard hold(*lock_);
  std::set<std::string> out;
  for (const auto& [key, file] : files_) out.insert(key.substr(0, key.find('/')));
  return out;
}

// The pointer stays valid while more pictures are added, as map nodes do not move. A failed read
// is not remembered, so it is tried again next time. `decoded` is not under the lock, so threads
// must not share one.
const Image* ApprovedStore::decode(const std::string& file, Decoded& decoded) const {
  if (auto it = decoded.find(file); it != decoded.end()) return &it->second;
  auto image = ReadPng(folder_ / file);
  if (!image) return nullptr;
  return &decoded.emplace(file, std::move(*image)).first->second;
}

bool ApprovedStore::approve(const std::string& run, const std::string& picture,
                            const Image& painted, const Tolerance& tolerance, Decoded& decoded,
                            bool* changed, std::string* why) {
  // Cleared first, so it also reads false when the approval fails or the current copy already
  // matches.
  if (changed) *changed = false;
  const std::string key = run + "/" + picture;
  const std::string screen = ScreenOf(picture);
  // Rounded down to whole pixels, so Compare stops at the first count that within would refuse:
  // 184.32 allowed gives a limit of 184 and a stop at 185.
  const std::int64_t limit = static_cast<std::int64_t>(
      tolerance.share * static_cast<double>(painted.width) * painted.height);
  std::optional<std::string> current;
  std::set<std::string> candidates;
  {
    // Held only while names are copied out; decoding, comparing and writing run unlocked, so
    // approvals on other threads are not held up by them.
    std::lock_guard hold(*lock_);
    if (auto it = files_.find(key); it != files_.end()) current = it->second;
    // The prefix test can also catch another screen: "Map-" fits a file stored for "Map-Large".
    // The pixel comparison still decides whether it is shared.
    for (const auto& [other, file] : files_)
      if (file.starts_with(StoredPrefix(screen))) candidates.insert(file);
  }
  // A file that cannot be decoded counts as no match, so approval moves on to another candidate or
  // a new file.
  auto matches = [&](const std::string& file) {
    const Image* image = decode(file, decoded);
    return image && Compare(*image, painted, tolerance, limit).within(tolerance, *image);
  };
  if (current && matches(*current)) return true;
  std::string chosen;
  // Goes in name order and takes the first match, not the closest one. The current file is skipped
  // because it has just failed.
  for (const std::string& file : candidates) {
    if (file != current && matches(file)) {
      chosen = file;
      break;
    }
  }
  if (chosen.empty()) {
    Image reduced = Reduced(painted, kColours);
    // The name follows from the reduced pixels, so approving the same pixels again leads to the
    // same file name.
    chosen = StoredPrefix(screen) + Digest(reduced).substr(0, 12) + ".png";
    if (!WritePng(reduced, folder_ / chosen, why)) return false;
    // Spares a later approval with the same cache from reading the file back.
    decoded[chosen] = std::move(reduced);
  }
  std::lock_guard hold(*lock_);
  // Recorded only after the file is written, so the list never gains a name whose write failed.
  // The file it replaces stays on disk until save.
  files_[key] = chosen;
  if (changed) *changed = true;
  return true;
}

// Forgets the entry only; its file may be shared with other pictures and is left for save to
// judge. An unknown key does nothing.
void ApprovedStore::remove(const std::string& run, const std::string& picture) {
  std::lock_guard hold(*lock_);
  files_.erase(run + "/" + picture);
}

// Call it once the approvals have returned: a file that approve has written but not yet recorded
// is unnamed here and would be deleted.
bool ApprovedStore::save(std::string* why) {
  std::lock_guard hold(*lock_);
  std::string text =
      "# The approved pictures: a line \"<run>/<picture> <file>\" for each picture each run\n"
      "# paints. Written by scripts/approve_pictures.sh.\n";
  std::set<std::string> named;
  for (const auto& [key, file] : files_) {
    text += key + " " + file + "\n";
    named.insert(file);
  }
  // The list goes first. If writing it fails, no picture is deleted, and the old list still finds
  // its files.
  if (!host::WriteFileAtomically(folder_ / kListName, text, why)) return false;
  for (const std::string& file : PicturesIn(folder_)) {
    std::error_code ec;
    if (!named.contains(file)) fs::remove(folder_ / file, ec);
  }
  return true;
}

// Walks the union of painted and approved names, so pictures missing on either side get a verdict
// too, in name order.
std::vector<PictureResult> Review(const ApprovedStore& store, const std::string& run,
                                  const fs::path& painted, const Tolerance& tolerance) {
  const std::map<std::string, fs::path> approved = store.pictures_of(run);
  std::set<std::string> names = PicturesIn(painted);
  const std::set<std::string> painted_names = names;
  for (const auto& [name, file] : approved) names.insert(name);
  std::vector<PictureResult> results;
  for (const std::string& name : names) {
    PictureResult result{name, Verdict::kSame, "", {}};
    const auto it = approved.find(name);
    if (it != approved.end()) result.approved = it->second;
    if (!painted_names.contains(name)) {
      result.verdict = Verdict::kGone;
      result.detail = "approved, but no longer painted";
    } else if (it == approved.end()) {
      result.verdict = Verdict::kNew;
      result.detail = "painted, but has no approved copy";
    } else {
      std::string why;
      const auto a = ReadPng(it->second, &why);
      // Read only if the approved copy decoded, so `why` tells of the first failure alone.
      const auto p = a ? ReadPng(painted / name, &why) : std::nullopt;
      if (!a || !p) {
        result.verdict = Verdict::kUnreadable;
        result.detail = why;
      } else {
        // Uses no early stop, since the counts go into the report text.
        const Difference d = Compare(*a, *p, tolerance);
        std::ostringstream words;
        if (!d.same_size)
          words << "the size changed from " << a->width << "x" << a->height << " to " << p->width
                << "x" << p->height;
        else
          words << d.pixels << " pixels differ past the tolerance (" << tolerance.channel
                << " of 255), " << d.slight_pixels << " within it";
        result.detail = words.str();
        if (!d.within(tolerance, *a)) result.verdict = Verdict::kChanged;
      }
    }
    results.push_back(std::move(result));
  }
  return results;
}

// Results with verdict kSame are skipped. The others get whichever of the two pictures exist, and
// a difference picture only when both were readable and did not match.
bool WriteReport(const std::string& run, const std::vector<PictureResult>& results,
                 const fs::path& painted, const fs::path& report, const Tolerance& tolerance,
                 std::string* why) {
  std::error_code ec;
  // Clears what an earlier report left for this run, so pictures that match by now do not linger.
  fs::remove_all(report / run, ec);
  std::string rows;
  for (const PictureResult& result : results) {
    if (result.verdict == Verdict::kSame) continue;
    const std::string base = run + "/" + fs::path(result.name).stem().string();
    std::string approved_src, painted_src, difference_src;
    if (!result.approved.empty() && fs::exists(result.approved, ec)) {
      // Kept relative to the report folder, because the same string serves as the link in the
      // page, which lies at the top of that folder.
      approved_src = base + ".approved.png";
      if (!CopyFile(result.approved, report / approved_src, why)) return false;
    }
    if (fs::exists(painted / result.name, ec)) {
      painted_src = base + ".painted.png";
      if (!CopyFile(painted / result.name, report / painted_src, why)) return false;
    }
    if (result.verdict == Verdict::kChanged) {
      // Decoded again, since a PictureResult carries only paths and words, no pixels.
      const auto a = ReadPng(result.approved, why);
      const auto p = a ? ReadPng(painted / result.name, why) : std::nullopt;
      if (!a || !p) return false;
      difference_src = base + ".difference.png";
      if (!WritePng(DifferenceImage(*a, *p, tolerance), report / difference_src, why)) return false;
    }
    rows += "<tr><th><p>" + Escaped(run) + "</p><p>" + Escaped(result.name) + "</p><p class=why>" +
            Escaped(result.detail) + "</p></th>" + Cell("approved", approved_src) +
            Cell("painted", painted_src) + Cell("difference", difference_src) + "</tr>\n";
  }
  const fs::path rows_file = report / (run + ".rows.html");
  // Removing the rows file takes the run off the next page, as WritePage finds runs by these
  // files.
  if (rows.empty()) {
    fs::remove(rows_file, ec);
    return true;
  }
  return host::WriteFileAtomically(rows_file, rows, why);
}

// Call after the WriteReport of each run that should appear. Rows files are joined in name order,
// and one that cannot be read is left out of both page and count.
int WritePage(const fs::path& report, std::string* why) {
  std::map<std::string, std::string> runs;
  std::error_code ec;
  if (fs::is_directory(report, ec)) {
    for (const auto& entry : fs::directory_iterator(report, ec)) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with(".rows.html")) continue;
      if (auto rows = ReadFile(entry.path())) runs[name] = *rows;
    }
  }
  const fs::path page = report / "index.html";
  if (runs.empty()) {
    fs::remove(page, ec);
    return 0;
  }
  std::string html =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Pictures that changed</title>\n"
      "<style>body{font:14px sans-serif;background:#222;color:#eee}"
      "table{border-collapse:collapse}td,th{border:1px solid #555;padding:6px;"
      "vertical-align:top;text-align:left}img{max-width:427px;image-rendering:pixelated}"
      "p{margin:2px 0}.why{color:#fc6;max-width:220px;font-weight:normal}.none{color:#888}"
      "</style></head><body>\n<h1>Pictures that changed</h1>\n<p>Difference: magenta where "
      "pixels differ past the tolerance, yellow where they differ within it. The approved "
      "copies are kept in a few dozen colours. Approve an intended change with "
      "<code>scripts/approve_pictures.sh</code>.</p>\n<table>\n";
  // Inserted as they are: WriteReport has already escaped the names and words in them, and doing
  // it again would show the tags as text.
  for (const auto& [name, rows] : runs) html += rows;
  html += "</table></body></html>\n";
  if (!host::WriteFileAtomically(page, html, why)) return -1;
  return static_cast<int>(runs.size());
}

}  // namespace qlv::tests::pictures
