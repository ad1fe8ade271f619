/*
 * Mixes and multiplies colours and whole actor states number by number, clamping nothing, so that
 * values past their usual range survive.
 */
#include "scene/state.hpp"

namespace qlv::scene {

namespace {

double Mix(double a, double b, double f) {
  // A fraction outside 0 to 1 overshoots: from 0 to 10, 1.5 gives 15.
  return a + (b - a) * f;
}

}  // namespace

Color Lerp(const Color& a, const Color& b, double f) {
  return {Mix(a.r, b.r, f), Mix(a.g, b.g, f), Mix(a.b, b.b, f), Mix(a.a, b.a, f)};
}

Color operator*(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

ActorState Lerp(const ActorState& a, const ActorState& b, double f) {
  // Starting from b means that whatever is not mixed below, such as visible, takes b's value at
  // once, even at f = 0. A new number must join the list to move gradually.
  ActorState r = b;
  for (double ActorState::*p :
       {&ActorState::x,           &ActorState::y,          &ActorState::z,
        &ActorState::zoom_x,      &ActorState::zoom_y,     &ActorState::zoom_z,
        &ActorState::rotation_x,  &ActorState::rotation_y, &ActorState::rotation_z,
        &ActorState::skew_x,      &ActorState::skew_y,     &ActorState::width,
        &ActorState::height,      &ActorState::halign,     &ActorState::valign,
        &ActorState::crop_left,   &ActorState::crop_right, &ActorState::crop_top,
        &ActorState::crop_bottom, &ActorState::fade_left,  &ActorState::fade_right,
        &ActorState::fade_top,    &ActorState::fade_bottom})
    r.*p = Mix(a.*p, b.*p, f);
  for (std::size_t i = 0; i < r.corners.size(); ++i)
    r.corners[i] = Lerp(a.corners[i], b.corners[i], f);
  r.glow = Lerp(a.glow, b.glow, f);
  return r;
}

}  // namespace qlv::scene
