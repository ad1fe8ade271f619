/*
 * Keeps one display object's state and moves it through time. Setters write through target(), into
 * the live state or the last queued segment; update_units() plays the queue into state_; drawn()
 * lays the effect over a copy, which the geometry code uses, so an effect never leaks into the
 * stored state. The queue is a vector whose entries before head_ have already run, so code that
 * reads it starts at head_. Named handlers live in a small list and are registered with the scene
 * while the object is attached to one.
 */
#include "scene/actor.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/frame.hpp"
#include "scene/scene.hpp"

namespace qlv::scene {

namespace {

const CommandName kInit("Init");
const CommandName kOn("On");
const CommandName kOff("Off");

// Lifecycle commands are sent by the screens, never heard as broadcasts.
bool IsMessageName(CommandName name) {
  // attach(), detach(), on() and the destructor share this test, so each name registered with the
  // scene is also forgotten there.
  return !name.empty() && name != kInit && name != kOn && name != kOff;
}

double Fraction(double v) {
  // Rounds down rather than toward zero, so a negative clock or offset still gives a rising phase:
  // -0.25 becomes 0.75.
  return v - std::floor(v);
}

// A repeatable value in -1..1 for a clock reading and an axis.
double Noise(double t, int axis) {
  // Depends on nothing but the arguments: drawing twice at one clock reading gives the same
  // position, and the axis term keeps x, y and z from moving together.
  const double s = std::sin(t * 12.9898 * 60 + axis * 78.233) * 43758.5453;
  return Fraction(s) * 2 - 1;
}

Color Hue(double phase) {
  // The whole part of h picks the pair of colours and f mixes them. Phase 0.5 gives h = 1.5 and f
  // = 0.5, which is half green and half blue.
  const double h = Fraction(phase) * 3;  // red -> green -> blue -> red
  const double f = h - std::floor(h);
  if (h < 1) return {1 - f, f, 0, 1};
  if (h < 2) return {0, 1 - f, f, 1};
  return {f, 0, 1 - f, 1};
}

}  // namespace

// The object's clock and the timers it keeps itself; the handles go before their clock.
struct Actor::OwnTimers {
  // Members are destroyed in reverse order of declaration, so `kept` has to stay below `clock`.
  Timers clock;
  std::vector<Timer> kept;
};

Actor::Actor(Kind kind) : kind_(kind) {}

// parent_ and scene_ are not carried over and stay null, as a moved object belongs to no tree.
// head_ is reset in the source along with its queue; a head_ left beyond an empty queue would make
// queued_segments() wrap around.
Actor::Actor(Actor&& other) noexcept
    : kind_(other.kind_),
      name_(std::move(other.name_)),
      slot_(std::move(other.slot_)),
      state_(other.state_),
      queue_(std::move(other.queue_)),
      head_(std::exchange(other.head_, 0)),
      serial_(other.serial_),
      base_zoom_x_(other.base_zoom_x_),
      base_zoom_y_(other.base_zoom_y_),
      content_zoom_x_(other.content_zoom_x_),
      content_zoom_y_(other.content_zoom_y_),
      draw_order_(other.draw_order_),
      blend_(other.blend_),
      mask_(other.mask_),
      shadow_length_(other.shadow_length_),
      shadow_color_(other.shadow_color_),
      hibernate_left_(other.hibernate_left_),
      effect_(other.effect_),
      effect_time_(other.effect_time_),
      handlers_(std::move(other.handlers_)),
      update_fn_(std::move(other.update_fn_)),
      timers_(std::move(other.timers_)),
      initialized_(other.initialized_) {
  // Refs handed out before the move, including those captured by every() and after(), share this
  // slot and now reach the new object. The source's slot_ is empty after the move, so its
  // destructor does not null the shared pointer.
  if (slot_) *slot_ = this;
  other.queue_.clear();
  other.handlers_.clear();
}

// Takes the object off the scene's listener lists so that no broadcast reaches a dead pointer. The
// scene is called here, so it must outlive the objects still attached to it.
Actor::~Actor() {
  if (scene_)
    for (auto& [name, handler] : handlers_)
      if (IsMessageName(name)) scene_->forget(name, this);
  if (slot_) *slot_ = nullptr;
}

Actor& Actor::name(std::string name) {
  name_ = std::move(name);
  return *this;
}

ActorRef Actor::ref() {
  // The slot is made on first use and shared by all refs to this object; an object nobody refers
  // to never allocates one.
  if (!slot_) slot_ = std::make_shared<Actor*>(this);
  return ActorRef(slot_);
}

// ---- Properties

ActorState& Actor::target() {
  // The reference points into queue_ or at state_, and queuing or dropping a segment can leave it
  // dangling. Use it at once and do not keep it across push_segment().
  return head_ < queue_.size() ? queue_.back().target : state_;
}

const ActorState& Actor::final_state() const {
  return head_ < queue_.size() ? queue_.back().target : state_;
}

ActorState Actor::drawn() const {
  // Works on a copy: writing the effect into state_ would pile it up frame after frame and let the
  // next segment start from a displaced value.
  ActorState d = state_;
  if (effect_.kind == EffectKind::None) return d;
  const double t = effect_clock_time() + effect_.offset;
  // A zero or negative period counts as 1, which keeps the division below valid.
  const double period = effect_.period > 0 ? effect_.period : 1;
  const double phase = Fraction(t / period);
  const double wave = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase);
  const double sine = std::sin(2 * std::numbers::pi * phase);
  const Vec3& m = effect_.magnitude;
  switch (effect_.kind) {
    case EffectKind::None:
      break;
    case EffectKind::Pulse: {
      // With magnitude x = 1 and y = 1.1, phase 0.25 gives wave 0.5 and a factor of 1.05; phase
      // 0.5 gives the full 1.1. The factor multiplies the tweened zoom, so both can run together.
      const double f = m.x + (m.y - m.x) * wave;
      d.zoom_x *= f;
      d.zoom_y *= f;
      d.zoom_z *= f;
      break;
    }
    case EffectKind::DiffuseShift:
    case EffectKind::Rainbow: {
      const Color c = effect_.kind == EffectKind::Rainbow
                          ? Hue(phase)
                          : Lerp(effect_.color1, effect_.color2, wave);
      for (Color& corner : d.corners) corner = corner * c;
      break;
    }
    case EffectKind::GlowShift:
      // Replaces the glow that was set, unlike the diffuse effects above, which multiply the
      // corners.
      d.glow = Lerp(effect_.color1, effect_.color2, wave);
      break;
    case EffectKind::Vibrate:
      d.x += m.x * Noise(t, 0);
      d.y += m.y * Noise(t, 1);
      d.z += m.z * Noise(t, 2);
      break;
    case EffectKind::Wag:
      d.rotation_x += m.x * sine;
      d.rotation_y += m.y * sine;
      d.rotation_z += m.z * sine;
      break;
    case EffectKind::Bob:
      d.x += m.x * sine;
      d.y += m.y * sine;
      d.z += m.z * sine;
      break;
    case EffectKind::Bounce: {
      // Half a sine turn per period, so the arc never changes sign: with y magnitude 20 the object
      // is 20 higher at phase 0.5 and back in place at phase 1.
      const double arc = std::sin(std::numbers::pi * phase);
      d.x -= m.x * arc;
      d.y -= m.y * arc;
      d.z -= m.z * arc;
      break;
    }
    case EffectKind::Spin:
      // Uses the clock itself and not the phase, so the angle keeps growing and effectperiod() has
      // no influence on a spin.
      d.rotation_x += m.x * t;
      d.rotation_y += m.y * t;
      d.rotation_z += m.z * t;
      break;
  }
  return d;
}

Actor& Actor::x(double v) {
  target().x = v;
  return *this;
}
Actor& Actor::y(double v) {
  target().y = v;
  return *this;
}
Actor& Actor::z(double v) {
  target().z = v;
  return *this;
}
Actor& Actor::xy(double x, double y) {
  target().x = x;
  target().y = y;
  return *this;
}
Actor& Actor::addx(double d) {
  target().x += d;
  return *this;
}
Actor& Actor::addy(double d) {
  target().y += d;
  return *this;
}
Actor& Actor::addz(double d) {
  target().z += d;
  return *this;
}
Actor& Actor::zoom(double v) {
  ActorState& t = target();
  t.zoom_x = t.zoom_y = t.zoom_z = v;
  return *this;
}
Actor& Actor::zoomx(double v) {
  target().zoom_x = v;
  return *this;
}
Actor& Actor::zoomy(double v) {
  target().zoom_y = v;
  return *this;
}
Actor& Actor::zoomz(double v) {
  target().zoom_z = v;
  return *this;
}
Actor& Actor::zoomto(double w, double h) {
  return zoomtowidth(w).zoomtoheight(h);
}
Actor& Actor::zoomtowidth(double w) {
  ActorState& t = target();
  // Divides by the width in the same target, so a size set earlier in the chain counts: width 64
  // zoomed to 128 gives 2. Base and content zoom are not taken into account and still multiply the
  // result.
  if (t.width != 0) t.zoom_x = w / t.width;
  return *this;
}
Actor& Actor::zoomtoheight(double h) {
  ActorState& t = target();
  if (t.height != 0) t.zoom_y = h / t.height;
  return *this;
}
Actor& Actor::basezoom(double v) {
  // Written straight to the object and not through target(), so it applies at once even while
  // tweens are queued.
  base_zoom_x_ = base_zoom_y_ = v;
  return *this;
}
Actor& Actor::basezoomx(double v) {
  base_zoom_x_ = v;
  return *this;
}
Actor& Actor::basezoomy(double v) {
  base_zoom_y_ = v;
  return *this;
}
Actor& Actor::size(double w, double h) {
  target().width = w;
  target().height = h;
  return *this;
}
Actor& Actor::setwidth(double w) {
  target().width = w;
  return *this;
}
Actor& Actor::setheight(double h) {
  target().height = h;
  return *this;
}
Actor& Actor::rotationx(double degrees) {
  target().rotation_x = degrees;
  return *this;
}
Actor& Actor::rotationy(double degrees) {
  target().rotation_y = degrees;
  return *this;
}
Actor& Actor::rotationz(double degrees) {
  target().rotation_z = degrees;
  return *this;
}
Actor& Actor::addrotationx(double degrees) {
  target().rotation_x += degrees;
  return *this;
}
Actor& Actor::addrotationy(double degrees) {
  target().rotation_y += degrees;
  return *this;
}
Actor& Actor::addrotationz(double degrees) {
  target().rotation_z += degrees;
  return *this;
}
Actor& Actor::skewx(double v) {
  target().skew_x = v;
  return *this;
}
Actor& Actor::skewy(double v) {
  target().skew_y = v;
  return *this;
}
Actor& Actor::halign(double v) {
  target().halign = v;
  return *this;
}
Actor& Actor::valign(double v) {
  target().valign = v;
  return *this;
}
Actor& Actor::align(double h, double v) {
  return halign(h).valign(v);
}
Actor& Actor::diffuse(const Color& c) {
  target().corners.fill(c);
  return *this;
}
Actor& Actor::diffusealpha(double a) {
  for (Color& c : target().corners) c.a = a;
  return *this;
}
Actor& Actor::diffusecolor(const Color& c) {
  for (Color& corner : target().corners) corner = {c.r, c.g, c.b, corner.a};
  return *this;
}
Actor& Actor::diffusecorner(Corner corner, const Color& c) {
  target().corner(corner) = c;
  return *this;
}
Actor& Actor::diffuseupperleft(const Color& c) {
  return diffusecorner(Corner::TopLeft, c);
}
Actor& Actor::diffuseupperright(const Color& c) {
  return diffusecorner(Corner::TopRight, c);
}
Actor& Actor::diffuselowerleft(const Color& c) {
  return diffusecorner(Corner::BottomLeft, c);
}
Actor& Actor::diffuselowerright(const Color& c) {
  return diffusecorner(Corner::BottomRight, c);
}
Actor& Actor::diffusetopedge(const Color& c) {
  return diffuseupperleft(c).diffuseupperright(c);
}
Actor& Actor::diffusebottomedge(const Color& c) {
  return diffuselowerleft(c).diffuselowerright(c);
}
Actor& Actor::diffuseleftedge(const Color& c) {
  return diffuseupperleft(c).diffuselowerleft(c);
}
Actor& Actor::diffuserightedge(const Color& c) {
  return diffuseupperright(c).diffuselowerright(c);
}
Actor& Actor::glow(const Color& c) {
  target().glow = c;
  return *this;
}
Actor& Actor::cropleft(double f) {
  target().crop_left = f;
  return *this;
}
Actor& Actor::cropright(double f) {
  target().crop_right = f;
  return *this;
}
Actor& Actor::croptop(double f) {
  target().crop_top = f;
  return *this;
}
Actor& Actor::cropbottom(double f) {
  target().crop_bottom = f;
  return *this;
}
Actor& Actor::fadeleft(double f) {
  target().fade_left = f;
  return *this;
}
Actor& Actor::faderight(double f) {
  target().fade_right = f;
  return *this;
}
Actor& Actor::fadetop(double f) {
  target().fade_top = f;
  return *this;
}
Actor& Actor::fadebottom(double f) {
  target().fade_bottom = f;
  return *this;
}
Actor& Actor::visible(bool v) {
  target().visible = v;
  return *this;
}
Actor& Actor::draworder(int order) {
  // Only a real change marks the parent's draw list. The order is not part of the tweened state,
  // so it takes effect now and not when a queued segment is reached.
  if (order != draw_order_ && parent_) parent_->draw_list_dirty_ = true;
  draw_order_ = order;
  return *this;
}
Actor& Actor::blend(BlendMode mode) {
  blend_ = mode;
  return *this;
}
Actor& Actor::mask(MaskMode mode) {
  mask_ = mode;
  return *this;
}
Actor& Actor::shadowlength(double length) {
  shadow_length_ = length;
  return *this;
}
Actor& Actor::shadowcolor(const Color& c) {
  shadow_color_ = c;
  return *this;
}
Actor& Actor::hibernate(double seconds) {
  // Replaces whatever sleep was left instead of adding to it.
  hibernate_left_ = UnitsIn(seconds);
  return *this;
}

void Actor::set_natural_size(double w, double h) {
  state_.width = w;
  state_.height = h;
  // Start and target both get the new size; otherwise a running segment would interpolate back
  // toward the old one on the next update.
  for (std::size_t i = head_; i < queue_.size(); ++i) {
    queue_[i].start.width = queue_[i].target.width = w;
    queue_[i].start.height = queue_[i].target.height = h;
  }
}

void Actor::set_content_zoom(double x, double y) {
  content_zoom_x_ = x;
  content_zoom_y_ = y;
}

// ---- Tweens

Actor::Segment& Actor::push_segment(double seconds, Ease ease) {
  // A copy, not a reference: the erase and the emplace_back below can both move or free the
  // storage that target() points into. The new segment begins as a copy of the last target, so
  // properties no setter touches stay as they were.
  const ActorState from = target();
  // The segments run make room before the queue grows.
  if (head_ > 0 && (head_ == queue_.size() || queue_.size() == queue_.capacity())) {
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  Segment& s = queue_.emplace_back();
  s.target = from;
  s.span = UnitsIn(seconds);
  s.ease = ease;
  // Remembers which update it was queued in; advance_tweens() compares this with serial_ to hold
  // back steps that take no time.
  s.queued_at = serial_;
  return s;
}

// Moves head_ on instead of erasing at the front each time, which would shift the whole queue. The
// front is cut off once at least 16 entries have run and they make up half the vector: with 40
// queued, that happens at the 20th and moves the other 20.
void Actor::pop_segment() {
  ++head_;
  if (head_ == queue_.size()) {
    queue_.clear();
    head_ = 0;
  } else if (head_ >= 16 && head_ * 2 >= queue_.size()) {
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

Actor& Actor::tween(double seconds, Ease ease) {
  push_segment(seconds, ease);
  return *this;
}
Actor& Actor::linear(double seconds) {
  return tween(seconds, Ease::Linear);
}
Actor& Actor::accelerate(double seconds) {
  return tween(seconds, Ease::Accelerate);
}
Actor& Actor::decelerate(double seconds) {
  return tween(seconds, Ease::Decelerate);
}
Actor& Actor::smooth(double seconds) {
  return tween(seconds, Ease::Smooth);
}
Actor& Actor::spring(double seconds) {
  return tween(seconds, Ease::Spring);
}
Actor& Actor::bounceend(double seconds) {
  return tween(seconds, Ease::Bounce);
}
Actor& Actor::sleep(double seconds) {
  return tween(seconds, Ease::Sleep);
}

Actor& Actor::queuecommand(CommandName name) {
  // A segment of zero length that carries the command. Setters chained after it write into this
  // segment's target, so their values are in place just before the command runs.
  push_segment(0, Ease::Linear).command = name;
  return *this;
}

Actor& Actor::stoptweening() {
  // Clearing a vector keeps its capacity, so room made by reservetweens() survives. head_ has to
  // return to 0 with it.
  queue_.clear();
  head_ = 0;
  return *this;
}

Actor& Actor::finishtweening() {
  // The last target holds the outcome of all the segments before it, since each began as a copy of
  // its predecessor. It must be copied out before the queue is cleared.
  if (head_ < queue_.size()) state_ = queue_.back().target;
  stoptweening();
  return stopeffect();
}

Actor& Actor::reservetweens(std::size_t segments) {
  // Counts entries of the vector, including those already run. push_segment() reclaims the run
  // ones before it lets a full vector grow.
  queue_.reserve(segments);
  return *this;
}

Actor& Actor::hurrytweening(double factor) {
  // Written as a negated comparison so that NaN is refused along with zero and negative factors.
  if (!(factor > 0)) return *this;
  for (std::size_t i = head_; i < queue_.size(); ++i) {
    Segment& s = queue_[i];
    // What is done so far is kept as a fraction, so nothing jumps; what is left is shortened
    // and rounded to the unit.
    if (s.elapsed > 0) {
      // fraction() reads span and elapsed, so it must be taken before they change. A segment of
      // 100 units with 40 done and factor 2 gets reached = 0.4 and span 60, then 30; 15 units
      // later it stands at 0.4 + 0.6 * 0.5 = 0.7.
      s.reached = s.fraction();
      s.span -= s.elapsed;
      s.elapsed = 0;
    }
    s.span = UnitsIn(SecondsOf(s.span) / factor);
  }
  return *this;
}

double Actor::tween_time_left() const {
  // Summed in whole units and converted once, so rounding does not build up over a long queue.
  // Time still to be slept in hibernation is not included.
  TimeUnits left = 0;
  for (std::size_t i = head_; i < queue_.size(); ++i) left += queue_[i].span - queue_[i].elapsed;
  return SecondsOf(left);
}

double Actor::subtree_tween_time_left() const {
  // Objects in a tree play their queues side by side, hence the maximum and not the sum.
  double left = tween_time_left();
  for (std::size_t i = 0; i < child_count(); ++i)
    left = std::max(left, child_at(i)->subtree_tween_time_left());
  return left;
}

// Plays the queue for `left` units. Time a segment does not need passes to the next: with 50 units
// and 30 needed, the next segment gets 20, so the end of a chain does not depend on how the
// updates are cut. The queue is looked up afresh on each turn because a command may have added to
// it or cleared it.
void Actor::advance_tweens(TimeUnits left) {
  while (head_ < queue_.size()) {
    Segment& s = queue_[head_];
    const TimeUnits need = s.span - s.elapsed;
    // A step queued during this very update with no time of its own waits for the next one,
    // so a command that queues itself again cannot loop within one frame.
    if (s.queued_at == serial_ && need <= 0) return;
    if (!s.begun) {
      s.begun = true;
      // Taken when the segment begins and not when it was queued, so it starts from where the
      // object really is.
      s.start = state_;
    }
    if (left < need) {
      s.elapsed += left;
      const bool was_visible = s.start.visible;
      state_ = Lerp(s.start, s.target, ApplyEase(s.ease, s.fraction()));
      // Overrides whatever the interpolation made of the flag: the object shows during the segment
      // if either end is visible.
      state_.visible = s.target.visible || was_visible;
      return;
    }
    left -= need;
    state_ = s.target;
    // Copied out because pop_segment() may free the segment behind `s`. The command runs last,
    // when the state is final and the segment is gone, so a handler is free to queue, stop or
    // finish tweens.
    const CommandName command = s.command;
    pop_segment();
    if (!command.empty()) playcommand(command);
  }
}

// ---- Effects

Actor& Actor::set_effect(EffectKind kind) {
  effect_.kind = kind;
  // Restarts the seconds clock, so choosing the same effect again starts it over. The offset and
  // the choice of clock are left as they were.
  effect_time_ = 0;
  effect_.period = 1;
  effect_.color1 = Color{1, 1, 1, 1};
  effect_.color2 = Color{1, 1, 1, 1};
  switch (kind) {
    case EffectKind::None:
      effect_.magnitude = {};
      break;
    case EffectKind::Pulse:
      effect_.magnitude = {1, 1.1, 1};
      break;
    case EffectKind::DiffuseShift:
      effect_.magnitude = {};
      effect_.color2 = Color{0, 0, 0, 1};
      break;
    case EffectKind::GlowShift:
      effect_.magnitude = {};
      effect_.color1 = Color{1, 1, 1, 0.2};
      effect_.color2 = Color{1, 1, 1, 0.8};
      break;
    case EffectKind::Rainbow:
      effect_.magnitude = {};
      effect_.period = 2;
      break;
    case EffectKind::Vibrate:
      effect_.magnitude = {10, 10, 10};
      break;
    case EffectKind::Wag:
      effect_.magnitude = {0, 0, 20};
      effect_.period = 2;
      break;
    case EffectKind::Bob:
    case EffectKind::Bounce:
      effect_.magnitude = {0, 20, 0};
      effect_.period = 2;
      break;
    case EffectKind::Spin:
      effect_.magnitude = {0, 0, 180};
      break;
  }
  return *this;
}

Actor& Actor::pulse() {
  return set_effect(EffectKind::Pulse);
}
Actor& Actor::diffuseshift() {
  return set_effect(EffectKind::DiffuseShift);
}
Actor& Actor::glowshift() {
  return set_effect(EffectKind::GlowShift);
}
Actor& Actor::rainbow() {
  return set_effect(EffectKind::Rainbow);
}
Actor& Actor::vibrate() {
  return set_effect(EffectKind::Vibrate);
}
Actor& Actor::wag() {
  return set_effect(EffectKind::Wag);
}
Actor& Actor::bob() {
  return set_effect(EffectKind::Bob);
}
Actor& Actor::bounce() {
  return set_effect(EffectKind::Bounce);
}
Actor& Actor::spin() {
  return set_effect(EffectKind::Spin);
}
Actor& Actor::stopeffect() {
  // Only the kind is cleared, which is enough for drawn() to return the plain state.
  effect_.kind = EffectKind::None;
  return *this;
}
Actor& Actor::effectperiod(double period) {
  effect_.period = period;
  return *this;
}
Actor& Actor::effectoffset(double offset) {
  effect_.offset = offset;
  return *this;
}
Actor& Actor::effectmagnitude(double x, double y, double z) {
  effect_.magnitude = {x, y, z};
  return *this;
}
Actor& Actor::effectcolor1(const Color& c) {
  effect_.color1 = c;
  return *this;
}
Actor& Actor::effectcolor2(const Color& c) {
  effect_.color2 = c;
  return *this;
}
Actor& Actor::effectclock(EffectClock clock) {
  effect_.clock = clock;
  return *this;
}

double Actor::effect_clock_time() const {
  switch (effect_.clock) {
    case EffectClock::Seconds:
      return SecondsOf(effect_time_);
    case EffectClock::Beat:
      // Off a scene the clock stands at 0, so the effect freezes at the phase its offset gives.
      return scene_ ? scene_->beat(false) : 0;
    case EffectClock::BeatNoOffset:
      return scene_ ? scene_->beat(true) : 0;
  }
  return SecondsOf(effect_time_);
}

// ---- Commands

Actor& Actor::on(CommandName name, std::function<void(Actor&)> fn) {
  // Wraps the short form in a handler that ignores the parameters, so handlers_ holds a single
  // type.
  return on(name, Handler([fn = std::move(fn)](Actor& a, const Value&) { fn(a); }));
}

Actor& Actor::on(CommandName name, Handler fn) {
  auto handler = std::make_shared<Handler>(std::move(fn));
  for (auto& [n, h] : handlers_)
    if (n == name) {
      // Swaps the pointer instead of assigning into the old function, so a handler that is running
      // or held through handler() stays intact. No new listen() is needed, as the name was
      // registered with the first handler.
      h = std::move(handler);
      return *this;
    }
  handlers_.emplace_back(name, std::move(handler));
  // Before attachment there is no scene to tell; attach() then registers the names collected so
  // far.
  if (scene_ && IsMessageName(name)) scene_->listen(name, this);
  return *this;
}

bool Actor::has_command(CommandName name) const {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [name](const auto& h) { return h.first == name; });
}

std::shared_ptr<Handler> Actor::handler(CommandName name) const {
  for (const auto& [n, h] : handlers_)
    if (n == name) return h;
  return nullptr;
}

bool Actor::run_handler(CommandName name, const Value& params) {
  for (auto& [n, h] : handlers_)
    if (n == name) {
      // Held for the call, so a handler may replace itself.
      std::shared_ptr<Handler> keep = h;
      (*keep)(*this, params);
      // Leaves the loop at once: the handler may have called on() and made handlers_ reallocate,
      // after which n and h no longer refer to anything.
      return true;
    }
  return false;
}

Actor& Actor::playcommand(CommandName name, const Value& params) {
  // The children are played even when this object has no such handler, so a command reaches deep
  // objects through parents that ignore it.
  run_handler(name, params);
  play_children(name, params);
  return *this;
}

void Actor::init() {
  if (!initialized_) {
    // Set before the handler runs, so a handler that calls init() does not start itself again.
    initialized_ = true;
    run_handler(kInit);
  }
  // Runs for objects already initialized too, so children added later still get their Init. The
  // count is read on each turn, which takes in children appended meanwhile.
  for (std::size_t i = 0; i < child_count(); ++i) child_at(i)->init();
}

void Actor::attach(Scene* scene) {
  scene_ = scene;
  for (auto& [name, handler] : handlers_)
    if (IsMessageName(name)) scene->listen(name, this);
  // Comes after scene_ is set and before the children are attached, so a kind can rely on its
  // scene here but not on that of its children.
  on_attach();
  for (std::size_t i = 0; i < child_count(); ++i) child_at(i)->attach(scene);
}

void Actor::detach() {
  // Also skips the children, relying on a whole tree being attached and detached together.
  if (!scene_) return;
  for (auto& [name, handler] : handlers_)
    if (IsMessageName(name)) scene_->forget(name, this);
  // Cleared only after the forget() calls, which need it.
  scene_ = nullptr;
  for (std::size_t i = 0; i < child_count(); ++i) child_at(i)->detach();
}

std::unique_ptr<Actor> Actor::take_out(std::vector<std::unique_ptr<Actor>>& list, Actor& a) {
  auto it = std::find_if(list.begin(), list.end(), [&a](const auto& p) { return p.get() == &a; });
  if (it == list.end()) return nullptr;
  // Ownership leaves the list first, which keeps `a` alive through erase() and detach(). The
  // caller then owns the object; dropping the result destroys it.
  std::unique_ptr<Actor> out = std::move(*it);
  list.erase(it);
  out->detach();
  out->parent_ = nullptr;
  return out;
}

// ---- Time

Actor& Actor::set_update_function(UpdateFunction fn) {
  update_fn_ = std::move(fn);
  return *this;
}

void Actor::update(double dt) {
  update_units(UnitsIn(dt));
}

void Actor::update_units(TimeUnits units) {
  // Time never runs backwards; a negative step is treated as an empty update.
  if (units < 0) units = 0;
  if (hibernate_left_ > 0) {
    if (hibernate_left_ > units) {
      hibernate_left_ -= units;
      return;
    }
    // Waking in the middle of an update uses the rest of it: 30 units of sleep and a step of 50
    // leave 20 for the object. While it sleeps, tweens, effect, timers and children all stand
    // still.
    units -= hibernate_left_;
    hibernate_left_ = 0;
  }
  // Raised before the queue advances, so steps queued since the last update count as older and may
  // run now, while those queued from here on carry the current number.
  ++serial_;
  advance_tweens(units);
  effect_time_ += units;
  update_self(units);
  if (timers_) timers_->clock.advance_units(units);
  // Passes the time that was really used, after rounding and any sleep, not the dt given to
  // update().
  if (update_fn_) update_fn_(*this, SecondsOf(units));
}

Timers& Actor::timers() {
  // Made on demand, as many objects may need none. It lives on the heap, so the returned reference
  // stays valid when the actor is moved.
  if (!timers_) timers_ = std::make_unique<OwnTimers>();
  return timers_->clock;
}

Actor& Actor::every(double seconds, std::function<void(Actor&)> fn) {
  // Captures a ref and not `this`, because the actor may be moved after the timer is set, as in a
  // chain on a freshly made object. The ref follows the move.
  Timer t = timers().every(seconds, [self = ref(), fn = std::move(fn)] {
    if (Actor* a = self.get()) fn(*a);
  });
  // The handle is stored with the object, since no caller receives it.
  timers_->kept.push_back(std::move(t));
  return *this;
}

Actor& Actor::after(double seconds, std::function<void(Actor&)> fn) {
  Timer t = timers().after(seconds, [self = ref(), fn = std::move(fn)] {
    if (Actor* a = self.get()) fn(*a);
  });
  timers_->kept.push_back(std::move(t));
  return *this;
}

// ---- Geometry

Matrix Actor::local_transform() const {
  const ActorState d = drawn();
  // Only the parts that do something: most objects neither turn nor skew.
  Matrix m = Matrix::Translation(d.x, d.y, d.z);
  if (d.rotation_z != 0) m = m * Matrix::RotationZ(d.rotation_z);
  if (d.rotation_y != 0) m = m * Matrix::RotationY(d.rotation_y);
  if (d.rotation_x != 0) m = m * Matrix::RotationX(d.rotation_x);
  // Three zooms multiply: a tweened 2 with a base of 0.5 and a content zoom of 1 draws at 1. Depth
  // has only the tweened zoom. Reading the product from the right, a point is skewed, scaled,
  // turned about x, y and z, then moved.
  m = m * Matrix::Scaling(d.zoom_x * base_zoom_x_ * content_zoom_x_,
                          d.zoom_y * base_zoom_y_ * content_zoom_y_, d.zoom_z);
  if (d.skew_x != 0 || d.skew_y != 0) m = m * Matrix::Skew(d.skew_x, d.skew_y);
  return m;
}

Matrix Actor::world_transform() const {
  Matrix m = local_transform();
  // Each ancestor goes on the left, so the object's own transform applies first and the root's
  // last.
  for (const Actor* p = parent_; p; p = p->parent_) m = p->local_transform() * m;
  return m;
}

bool Actor::hidden_by_parent() const {
  for (const Actor* p = parent_; p; p = p->parent_)
    if (!p->state_.visible || p->hibernating()) return true;
  return false;
}

Color Actor::inherited_tint() const {
  // Starts from white, which leaves an object without ancestors untinted. The object's own colour
  // is not part of it.
  Color tint{1, 1, 1, 1};
  for (const Actor* p = parent_; p; p = p->parent_)
    tint = tint * p->drawn().corner(Corner::TopLeft);
  return tint;
}

bool Actor::is_drawn() const {
  if (!state_.visible || hibernating() || hidden_by_parent()) return false;
  if (mask_ == MaskMode::Source || mask_ == MaskMode::Clear) return false;
  const ActorState d = drawn();
  double alpha = 0;
  // One corner with some alpha is enough to count as drawn, so the largest is taken and then
  // scaled by the ancestors' alpha.
  for (const Color& c : d.corners) alpha = std::max(alpha, c.a);
  return alpha * inherited_tint().a > 0;
}

bool Actor::hit(double screen_x, double screen_y) const {
  if (!is_drawn()) return false;
  const ActorState& s = state_;
  if (s.width <= 0 || s.height <= 0) return false;
  double lx = 0, ly = 0;
  // The screen point is brought into the object's own space, so the test below stays a plain
  // rectangle however the object is turned or zoomed. A failed conversion counts as a miss.
  if (!UnprojectToPlane(world_transform(), screen_x, screen_y, lx, ly)) return false;
  // The alignment says which part of the size lies before the origin: width 100 with halign 0.5
  // spans -50 to 50. Points on the edges count as inside.
  const double left = -s.halign * s.width, top = -s.valign * s.height;
  return lx >= left && lx <= left + s.width && ly >= top && ly <= top + s.height;
}

}  // namespace qlv::scene
