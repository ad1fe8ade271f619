/*
 * Works out a sprite's frame size, current frame and texture rectangle from a picture's path and
 * size. load() reads the sheet layout from the file name and asks the runtime for the size;
 * attaching to a scene of another runtime asks again. update_self advances the frame and the
 * scroll clock in whole time units, and texture_rect combines frame or custom rectangle, crop and
 * scroll when asked.
 */
#include "scene/sprite.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "scene/render_target.hpp"
#include "scene/scene.hpp"

namespace qlv::scene {

namespace {

constexpr std::string_view kBlank = "_blank";

double Fraction(double v) {
  return v - std::floor(v);
}

}  // namespace

// Reads the layout from the file name alone, ignoring folders: "walk 4x2 (doubleres).png" gives 4
// columns, 2 rows and double resolution. Each space is tried in turn until one is followed by a
// valid size; without one the hint keeps its default layout.
SheetHint ParseSheetHint(std::string_view path) {
  SheetHint hint;
  const std::size_t slash = path.find_last_of('/');
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  hint.double_resolution = file.find("(doubleres)") != std::string_view::npos;
  auto digits = [&](std::size_t& i) {
    int n = 0;
    const std::size_t from = i;
    // The bound stops the number at six digits at most, so n cannot overflow; a longer run leaves
    // a digit where the "x" or the end is expected and is rejected.
    while (i < file.size() && std::isdigit(static_cast<unsigned char>(file[i])) && n < 100000)
      n = n * 10 + (file[i++] - '0');
    return i > from ? n : -1;
  };
  for (std::size_t at = file.find(' '); at != std::string_view::npos; at = file.find(' ', at + 1)) {
    std::size_t i = at + 1;
    const int w = digits(i);
    if (w <= 0 || i >= file.size() || file[i] != 'x') continue;
    ++i;
    const int h = digits(i);
    if (h <= 0) continue;
    // The size has to end cleanly: "4x2b" is not taken as a sheet.
    if (i < file.size() && file[i] != ' ' && file[i] != '.' && file[i] != '(') continue;
    hint.columns = w;
    hint.rows = h;
    break;
  }
  return hint;
}

Sprite Sprite::make(std::string_view path) {
  Sprite s;
  s.load(path);
  return s;
}

Sprite::Sprite() : Chained<Sprite>(Kind::Sprite) {}

Sprite& Sprite::load(std::string_view path) & {
  path_.assign(path);
  blank_ = path.empty() || path == kBlank;
  size_.reset();
  runtime_ = nullptr;
  hint_ = {};
  if (!blank_) {
    hint_ = ParseSheetHint(path);
    look_up(scene() ? scene()->runtime() : Runtime::Current());
  }
  frame_ = 0;
  frame_time_ = 0;
  animate_ = frame_count() > 1;
  crop_ = {};
  // This follows the look-up because the frame size depends on both size_ and hint_.
  set_natural_size(frame_width(), frame_height());
  return *this;
}

void Sprite::look_up(Runtime& runtime) {
  runtime_ = &runtime;
  // Render targets come first, so a live one hides a picture of the same name. Its size is copied
  // here, so a later create() does not change this sprite until it looks up again.
  if (const RenderTarget* target = runtime.find_render_target(path_)) {
    const double w = target->texture_width(), h = target->texture_height();
    size_ = TextureSize{w, h, w, h};
  } else if (TextureInfo* textures = runtime.textures()) {
    size_ = textures->size(path_);
  } else {
    size_.reset();
  }
}

void Sprite::on_attach() {
  // A blank or never loaded sprite has no runtime to compare and nothing to look up.
  if (!runtime_) return;
  Runtime& now = scene()->runtime();
  if (&now == runtime_) return;
  const std::optional<TextureSize> before = size_;
  look_up(now);
  // An unchanged size leaves the natural size alone; the current frame, crop and scroll are kept
  // either way.
  if (size_ == before) return;
  set_natural_size(frame_width(), frame_height());
}

double Sprite::frame_width() const {
  if (!size_) return 0;
  // A 400 wide image with 4 columns at double resolution gives frames 50 units wide.
  return size_->image_width / hint_.columns / (hint_.double_resolution ? 2 : 1);
}

double Sprite::frame_height() const {
  if (!size_) return 0;
  return size_->image_height / hint_.rows / (hint_.double_resolution ? 2 : 1);
}

Sprite& Sprite::setstate(int frame) & {
  const int n = frame_count();
  // The remainder of a negative number is negative in C++, so n is added before the second one:
  // with 8 frames, -1 becomes 7 and 9 becomes 1.
  frame_ = ((frame % n) + n) % n;
  frame_time_ = 0;
  return *this;
}

Sprite& Sprite::animate(bool on) & {
  animate_ = on;
  return *this;
}

Sprite& Sprite::setallstatedelays(double seconds) & {
  frame_delay_ = UnitsIn(seconds);
  return *this;
}

Sprite& Sprite::customtexturerect(double left, double top, double right, double bottom) & {
  custom_ = TextureRect{left, top, right, bottom};
  wrapping_ = true;
  return *this;
}

Sprite& Sprite::texcoordvelocity(double u, double v) & {
  // The scroll reached so far stays; the new speed counts from here.
  scroll_base_u_ = scroll_u();
  scroll_base_v_ = scroll_v();
  // The clock and the velocities change only after both bases are read, since scroll_u() and
  // scroll_v() compute from the old ones.
  scroll_time_ = 0;
  velocity_u_ = u;
  velocity_v_ = v;
  if (u != 0 || v != 0) wrapping_ = true;
  return *this;
}

Sprite& Sprite::texturewrapping(bool on) & {
  wrapping_ = on;
  return *this;
}

Sprite& Sprite::texturefiltering(bool on) & {
  filtering_ = on;
  return *this;
}

TextureRect Sprite::texture_rect() const {
  TextureRect r;
  if (custom_) {
    r = *custom_;
  } else if (size_ && size_->texture_width > 0 && size_->texture_height > 0) {
    // The image may fill only part of its texture, so frames are measured within the used share.
    const double u = size_->image_width / size_->texture_width;
    const double v = size_->image_height / size_->texture_height;
    // Frames run left to right, then down: with 4 columns and 2 rows, frame 5 is column 1, row 1,
    // and in a full texture spans 0.25 to 0.5 across and 0.5 to 1 down.
    const int col = frame_ % hint_.columns, row = frame_ / hint_.columns;
    r = {u * col / hint_.columns, v * row / hint_.rows, u * (col + 1) / hint_.columns,
         v * (row + 1) / hint_.rows};
  }
  // The crop is a fraction of the chosen rectangle, not of the texture: 0.25 to 0.75 of a span
  // from 0.25 to 0.5 gives 0.3125 to 0.4375.
  const double w = r.right - r.left, h = r.bottom - r.top;
  const double su = scroll_u(), sv = scroll_v();
  return {r.left + w * crop_.left + su, r.top + h * crop_.top + sv, r.left + w * crop_.right + su,
          r.top + h * crop_.bottom + sv};
}

Sprite& Sprite::zoom_into_box(double left, double top, double right, double bottom, bool cover) {
  const double fw = frame_width(), fh = frame_height();
  const double bw = std::abs(right - left), bh = std::abs(bottom - top);
  xy((left + right) / 2, (top + bottom) / 2).align(0.5, 0.5);
  // With no known frame size the sprite is still placed and centred, but its zoom stays, which
  // avoids a division by zero.
  if (fw <= 0 || fh <= 0) return *this;
  const double zx = bw / fw, zy = bh / fh;
  // A 200 by 100 frame in a 100 by 100 box has ratios 0.5 and 1: fitting takes 0.5, covering takes
  // 1.
  return zoom(cover ? std::max(zx, zy) : std::min(zx, zy));
}

Sprite& Sprite::scaletofit(double left, double top, double right, double bottom) & {
  return zoom_into_box(left, top, right, bottom, false);
}

Sprite& Sprite::scaletocover(double left, double top, double right, double bottom) & {
  return zoom_into_box(left, top, right, bottom, true);
}

Sprite& Sprite::cropto(double w, double h) & {
  const double fw = frame_width(), fh = frame_height();
  crop_ = {};
  zoom(1);
  if (fw <= 0 || fh <= 0 || w <= 0 || h <= 0) return size(w, h);
  // The frame zoomed to cover the box; the part that shows is the box, centred.
  const double z = std::max(w / fw, h / fh);
  // For a 200 by 100 frame and a 100 by 100 box, z is 1, keep_u is 0.5 and keep_v is 1, so the
  // crop runs from 0.25 to 0.75 across and keeps the full height.
  const double keep_u = w / z / fw, keep_v = h / z / fh;
  crop_ = {(1 - keep_u) / 2, (1 - keep_v) / 2, (1 + keep_u) / 2, (1 + keep_v) / 2};
  return size(w, h);
}

void Sprite::update_self(TimeUnits units) {
  if (animate_ && frame_count() > 1 && frame_delay_ > 0) {
    frame_time_ += units;
    // One long step can pass several frames, and the remainder carries over: with a delay of 30,
    // 20 carried plus 50 new units advance 2 frames and keep 10. From frame 7 of 8 that lands on
    // frame 1.
    const TimeUnits frames = frame_time_ / frame_delay_;
    frame_time_ %= frame_delay_;
    frame_ = static_cast<int>((frame_ + frames) % frame_count());
  }
  if (velocity_u_ != 0 || velocity_v_ != 0) scroll_time_ += units;
}

double Sprite::scroll_u() const {
  // Only the fraction is kept, so the offset stays within one picture width: 0.5 a second for 3
  // seconds gives 0.5, and a scroll of -0.25 gives 0.75.
  return Fraction(scroll_base_u_ + velocity_u_ * SecondsOf(scroll_time_));
}

double Sprite::scroll_v() const {
  return Fraction(scroll_base_v_ + velocity_v_ * SecondsOf(scroll_time_));
}

}  // namespace qlv::scene
