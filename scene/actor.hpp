#pragma once
// The one base of every display object: its place in the tree, its property state, its tween
// queue, its effect, its named commands and its per-frame update function.
//
// Setters chain and read like the layer files (`a.linear(0.2).diffusealpha(1)`). While tweens
// are queued a setter writes the target of the last queued segment, so
// `a.linear(0.2).diffusealpha(1).linear(0.3).x(10)` fades in, then moves. Tweens advance by the
// time the host's clock gives each update, counted in whole scene time units (scene/time.hpp):
// a duration in seconds is rounded to the unit as it is queued, so a tween of n ticks ends on
// tick n.
//
// A segment begins from the state reached when it starts. `visible` is not interpolated: a
// segment whose target is visible shows the object as it begins; one whose target is hidden
// hides it as it ends.
//
// Effects (the exact curves, on the effect clock t plus the effect offset, phase = the fraction
// of the period reached, wave = (1 - cos(2 pi phase)) / 2 going 0 -> 1 -> 0):
//   pulse         zoom times mix(magnitude.x, magnitude.y, wave)    default zooms 1 -> 1.1
//   diffuseshift  diffuse times mix(color1, color2, wave)           default white -> black
//   glowshift     glow = mix(color1, color2, wave)                  default alpha 0.2 -> 0.8
//   rainbow       diffuse times the hue at the phase (red, green, blue, red)
//   vibrate       position plus magnitude times a deterministic noise in -1..1 per axis,
//                 changing with the clock                           default (10, 10, 10)
//   wag           rotation plus magnitude times sin(2 pi phase)     default (0, 0, 20) degrees
//   bob           position plus magnitude times sin(2 pi phase)     default (0, 20, 0)
//   bounce        position minus magnitude times sin(pi phase): arcs up (y points down) and
//                 lands at each period's end                        default (0, 20, 0)
//   spin          rotation plus magnitude times t (degrees a second, or a beat)
//                                                                   default (0, 0, 180)
// Choosing an effect resets the period (1, or 2 for wag, bob, bounce and rainbow), magnitude and
// colours to that effect's defaults; set them after choosing it. The clock is seconds since the
// effect was chosen (derived from the count of time units), or the music beat of the scene the
// object is attached to (beat 0 off screen).
//
// Update order, per object: the tween queue (queued commands run as their turn comes), the
// kind's own time (sprite frames, a frame's children, in child order), its timers, then the
// update function; effects are evaluated when the state is read for drawing (drawn()).

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/value.hpp"
#include "scene/command_name.hpp"
#include "scene/ease.hpp"
#include "scene/state.hpp"
#include "scene/time.hpp"
#include "scene/timers.hpp"
#include "scene/transform.hpp"

namespace qlv::scene {

class Actor;
class Frame;
class Scene;

enum class Kind { Frame, Quad, Text, Sprite, Mesh, Model, Proxy, RenderTarget, Sound, Stage };
enum class BlendMode { Normal, Add };
// Drawing through a per-pixel mask kept in draw order: a mask source marks the pixels it covers
// and shows nothing itself, a mask clear unmarks them; an object drawn outside (inside) the mask
// shows only on pixels not marked (marked).
enum class MaskMode { None, Source, Clear, Outside, Inside };
enum class EffectKind {
  None,
  Pulse,
  DiffuseShift,
  GlowShift,
  Rainbow,
  Vibrate,
  Wag,
  Bob,
  Bounce,
  Spin
};
enum class EffectClock { Seconds, Beat, BeatNoOffset };

struct Vec3 {
  double x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Effect {
  EffectKind kind = EffectKind::None;
  EffectClock clock = EffectClock::Seconds;
  double period = 1;  // seconds or beats a cycle
  double offset = 0;  // added to the clock
  Vec3 magnitude;
  Color color1, color2;
};

using Handler = std::function<void(Actor&, const Value& params)>;
using UpdateFunction = std::function<void(Actor&, double dt)>;

// A handle that turns null when its actor goes, for code that keeps an actor found by name.
class ActorRef {
 public:
  ActorRef() = default;
  Actor* get() const { return slot_ ? *slot_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }

 private:
  friend class Actor;
  explicit ActorRef(std::shared_ptr<Actor*> slot) : slot_(std::move(slot)) {}
  std::shared_ptr<Actor*> slot_;
};

// The setters that chain; kinds return themselves from each (see Chained below).
// clang-format off
#define QLV_SCENE_ACTOR_SETTERS(X) \
  X(x) X(y) X(z) X(xy) X(addx) X(addy) X(addz) X(zoom) X(zoomx) X(zoomy) X(zoomz) X(zoomto) \
  X(zoomtowidth) X(zoomtoheight) X(basezoom) X(basezoomx) X(basezoomy) X(size) X(setwidth) \
  X(setheight) X(rotationx) X(rotationy) X(rotationz) X(addrotationx) X(addrotationy) \
  X(addrotationz) X(skewx) X(skewy) X(halign) X(valign) X(align) X(diffuse) X(diffusealpha) \
  X(diffusecolor) X(diffusecorner) X(diffuseupperleft) X(diffuseupperright) X(diffuselowerleft) \
  X(diffuselowerright) X(diffusetopedge) X(diffusebottomedge) X(diffuseleftedge) \
  X(diffuserightedge) X(glow) X(cropleft) X(cropright) X(croptop) X(cropbottom) X(fadeleft) \
  X(faderight) X(fadetop) X(fadebottom) X(visible) X(draworder) X(blend) X(mask) X(shadowlength) \
  X(shadowcolor) X(hibernate) X(tween) X(linear) X(accelerate) X(decelerate) X(smooth) \
  X(spring) X(bounceend) X(sleep) X(queuecommand) X(stoptweening) X(finishtweening) \
  X(hurrytweening) X(reservetweens) X(pulse) X(diffuseshift) X(glowshift) X(rainbow) X(vibrate) X(wag) X(bob) \
  X(bounce) X(spin) X(stopeffect) X(effectperiod) X(effectoffset) X(effectmagnitude) \
  X(effectcolor1) X(effectcolor2) X(effectclock) X(on) X(playcommand) X(set_update_function) \
  X(every) X(after)
// clang-format on

class Actor {
 public:
  virtual ~Actor();
  Actor(const Actor&) = delete;
  Actor& operator=(const Actor&) = delete;
  Actor& operator=(Actor&&) = delete;

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  Actor& name(std::string name);
  Frame* parent() const { return parent_; }
  // The scene this object's tree is attached to; null while off screen.
  Scene* scene() const { return scene_; }
  ActorRef ref();

  // ---- Properties
  const ActorState& state() const { return state_; }
  // The state once every queued segment has run (the current state when none is queued).
  const ActorState& final_state() const;
  // The current state with the effect applied: what is drawn.
  ActorState drawn() const;

  Actor& x(double v);
  Actor& y(double v);
  Actor& z(double v);
  Actor& xy(double x, double y);
  Actor& addx(double d);
  Actor& addy(double d);
  Actor& addz(double d);
  Actor& zoom(double v);  // x, y and z
  Actor& zoomx(double v);
  Actor& zoomy(double v);
  Actor& zoomz(double v);
  // Zooms so that the set size is drawn `w` by `h` (the zoom it needs; nothing for a zero size).
  Actor& zoomto(double w, double h);
  Actor& zoomtowidth(double w);
  Actor& zoomtoheight(double h);
  // A zoom under the tweened one, not tweened itself.
  Actor& basezoom(double v);
  Actor& basezoomx(double v);
  Actor& basezoomy(double v);
  Actor& size(double w, double h);
  Actor& setwidth(double w);
  Actor& setheight(double h);
  Actor& rotationx(double degrees);
  Actor& rotationy(double degrees);
  Actor& rotationz(double degrees);
  Actor& addrotationx(double degrees);
  Actor& addrotationy(double degrees);
  Actor& addrotationz(double degrees);
  Actor& skewx(double v);
  Actor& skewy(double v);
  Actor& halign(double v);
  Actor& valign(double v);
  Actor& align(double h, double v);
  Actor& diffuse(const Color& c);       // every corner
  Actor& diffusealpha(double a);        // every corner's alpha
  Actor& diffusecolor(const Color& c);  // every corner's colour, keeping their alphas
  Actor& diffusecorner(Corner corner, const Color& c);
  Actor& diffuseupperleft(const Color& c);
  Actor& diffuseupperright(const Color& c);
  Actor& diffuselowerleft(const Color& c);
  Actor& diffuselowerright(const Color& c);
  Actor& diffusetopedge(const Color& c);
  Actor& diffusebottomedge(const Color& c);
  Actor& diffuseleftedge(const Color& c);
  Actor& diffuserightedge(const Color& c);
  Actor& glow(const Color& c);
  Actor& cropleft(double f);
  Actor& cropright(double f);
  Actor& croptop(double f);
  Actor& cropbottom(double f);
  Actor& fadeleft(double f);
  Actor& faderight(double f);
  Actor& fadetop(double f);
  Actor& fadebottom(double f);
  Actor& visible(bool v);
  Actor& draworder(int order);
  Actor& blend(BlendMode mode);
  Actor& mask(MaskMode mode);
  Actor& shadowlength(double length);
  Actor& shadowcolor(const Color& c);
  // Neither updated nor drawn for this long.
  Actor& hibernate(double seconds);

  int draw_order() const { return draw_order_; }
  BlendMode blend_mode() const { return blend_; }
  MaskMode mask_mode() const { return mask_; }
  double shadow_length() const { return shadow_length_; }
  const Color& shadow_color() const { return shadow_color_; }
  double base_zoom_x() const { return base_zoom_x_; }
  double base_zoom_y() const { return base_zoom_y_; }
  bool hibernating() const { return hibernate_left_ > 0; }

  // ---- Tweens
  Actor& tween(double seconds, Ease ease);
  Actor& linear(double seconds);
  Actor& accelerate(double seconds);
  Actor& decelerate(double seconds);
  Actor& smooth(double seconds);
  Actor& spring(double seconds);
  Actor& bounceend(double seconds);
  // A wait in the queue: the state holds, then takes the values set after it.
  Actor& sleep(double seconds);
  // Runs the command (as playcommand) when the queue reaches it: on the next update when
  // nothing is queued before it.
  Actor& queuecommand(CommandName name);
  // Keeps the values reached; drops what is still queued (waits and queued commands too).
  Actor& stoptweening();
  // Jumps to the end of the queue (queued commands do not run) and stops the effect.
  Actor& finishtweening();
  // What is left of every queued segment goes `factor` times faster.
  Actor& hurrytweening(double factor);
  // Seconds until this object's queue is empty; for a subtree, the longest of its objects'.
  double tween_time_left() const;
  double subtree_tween_time_left() const;
  std::size_t queued_segments() const { return queue_.size() - head_; }
  // Makes room for that many queued segments now, so that queuing as many later allocates
  // nothing: for an object that first moves in the middle of a song (a burst, a flash).
  Actor& reservetweens(std::size_t segments);
  std::size_t tween_room() const { return queue_.capacity(); }

  // ---- Effects
  Actor& pulse();
  Actor& diffuseshift();
  Actor& glowshift();
  Actor& rainbow();
  Actor& vibrate();
  Actor& wag();
  Actor& bob();
  Actor& bounce();
  Actor& spin();
  Actor& stopeffect();
  Actor& effectperiod(double period);
  Actor& effectoffset(double offset);
  Actor& effectmagnitude(double x, double y, double z);
  Actor& effectcolor1(const Color& c);
  Actor& effectcolor2(const Color& c);
  Actor& effectclock(EffectClock clock);
  const Effect& effect() const { return effect_; }

  // ---- Commands
  // A handler by name; a second one of the same name replaces the first. A handler named
  // after a message also hears that broadcast while the object is on screen (every name but
  // the lifecycle commands Init, On and Off).
  Actor& on(CommandName name, std::function<void(Actor&)> fn);
  Actor& on(CommandName name, Handler fn);
  bool has_command(CommandName name) const;
  // The handler of that name, or null: kept by the caller, it outlives a replacement (a wrap
  // of a handler holds the one it wraps).
  std::shared_ptr<Handler> handler(CommandName name) const;
  // Runs the handler of that name here and then in every child, depth first, in child order.
  Actor& playcommand(CommandName name, const Value& params = {});
  // Runs only this object's own handler; false when it has none.
  bool run_handler(CommandName name, const Value& params = {});
  // Runs Init once in this subtree (parents before children) on objects that have not had it;
  // attaching a tree to a scene does this too.
  void init();

  // ---- Time
  Actor& set_update_function(UpdateFunction fn);
  // One update of `dt` seconds, rounded to whole time units.
  void update(double dt);
  void update_units(TimeUnits units);
  // Timers on this object's time (scene/timers.hpp), counted as it is updated, after its
  // kind's own time and before its update function; they wait while it is off screen or
  // asleep and end with it. `every` and `after` keep theirs with the object; `timers()` makes
  // one whose handle the caller keeps, to cancel or restart it.
  Actor& every(double seconds, std::function<void(Actor&)> fn);
  Actor& after(double seconds, std::function<void(Actor&)> fn);
  Timers& timers();

  // ---- Geometry and touches
  // Placement in the parent's space (from drawn()) and on the screen, without perspective.
  Matrix local_transform() const;
  Matrix world_transform() const;
  // Some ancestor is hidden (or asleep).
  bool hidden_by_parent() const;
  // The product of the ancestors' tints (each frame's top-left diffuse colour).
  Color inherited_tint() const;
  // Visible through every ancestor, awake, not fully transparent and not a mask's source or
  // clear (which show nothing themselves).
  bool is_drawn() const;
  // Whether a screen point falls inside the set size as placed through every ancestor (rotated,
  // zoomed, aligned). What is not drawn takes no touches.
  bool hit(double screen_x, double screen_y) const;

  // Children, for code that walks any tree (frames have them).
  virtual std::size_t child_count() const { return 0; }
  virtual Actor* child_at(std::size_t) const { return nullptr; }

  // Extra zoom a kind applies to its content (text squeezed to its maximum width).
  double content_zoom_x() const { return content_zoom_x_; }
  double content_zoom_y() const { return content_zoom_y_; }

 protected:
  explicit Actor(Kind kind);
  // Only for an object outside any tree.
  Actor(Actor&& other) noexcept;

  virtual void update_self(TimeUnits /*units*/) {}
  virtual void play_children(CommandName, const Value&) {}
  // Runs as the object's tree is attached to a scene (scene() is set), before its children's.
  virtual void on_attach() {}
  // The kind's natural size (a text's measure, a sprite's frame), now and in every queued
  // target.
  void set_natural_size(double w, double h);
  void set_content_zoom(double x, double y);

 private:
  friend class Frame;
  friend class Scene;

  // The fraction of the way reached is `reached` plus the rest of the way times elapsed / span:
  // `reached` holds what was done before the segment was last hurried, so hurrying never jumps
  // and the end still falls on a whole unit.
  struct Segment {
    ActorState start, target;
    TimeUnits span = 0, elapsed = 0;
    double reached = 0;
    double fraction() const {
      return span > 0 ? reached +
                            (1 - reached) * static_cast<double>(elapsed) / static_cast<double>(span)
                      : 1;
    }
    Ease ease = Ease::Linear;
    CommandName command;  // run as the segment ends
    std::uint32_t queued_at = 0;
    bool begun = false;
  };

  // Moves `a` out of the list that owns it, off the screen and out of its parent; null when the
  // list does not hold it.
  static std::unique_ptr<Actor> take_out(std::vector<std::unique_ptr<Actor>>& list, Actor& a);
  ActorState& target();
  Segment& push_segment(double seconds, Ease ease);
  void pop_segment();
  void advance_tweens(TimeUnits left);
  Actor& set_effect(EffectKind kind);
  double effect_clock_time() const;
  void attach(Scene* scene);
  void detach();

  Kind kind_;
  std::string name_;
  Frame* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::shared_ptr<Actor*> slot_;

  ActorState state_;
  std::vector<Segment> queue_;
  std::size_t head_ = 0;
  std::uint32_t serial_ = 0;

  double base_zoom_x_ = 1, base_zoom_y_ = 1;
  double content_zoom_x_ = 1, content_zoom_y_ = 1;
  int draw_order_ = 0;
  BlendMode blend_ = BlendMode::Normal;
  MaskMode mask_ = MaskMode::None;
  double shadow_length_ = 0;
  Color shadow_color_{0, 0, 0, 0.5};
  TimeUnits hibernate_left_ = 0;

  Effect effect_;
  TimeUnits effect_time_ = 0;

  std::vector<std::pair<CommandName, std::shared_ptr<Handler>>> handlers_;
  UpdateFunction update_fn_;
  struct OwnTimers;
  std::unique_ptr<OwnTimers> timers_;
  bool initialized_ = false;
};

// Gives every chaining setter of Base back as returning the kind itself, so a chain keeps the
// kind's own setters in reach (`Text::make("Common Normal").zoom(0.5).settext("x")`), and a
// chain on a freshly made object stays movable (`Quad q = Quad::make().size(4, 4);`).
template <class Self, class Base = Actor>
class Chained : public Base {
 public:
  const std::string& name() const { return Base::name(); }
  template <class... A>
  requires(sizeof...(A) > 0) Self& name(A&&... a) & {
    Base::name(std::forward<A>(a)...);
    return static_cast<Self&>(*this);
  }
  template <class... A>
  requires(sizeof...(A) > 0) Self && name(A&&... a) && {
    Base::name(std::forward<A>(a)...);
    return static_cast<Self&&>(*this);
  }
#define QLV_SCENE_CHAIN(fn)            \
  template <class... A>                \
  Self& fn(A&&... a)& {                \
    Base::fn(std::forward<A>(a)...);   \
    return static_cast<Self&>(*this);  \
  }                                    \
  template <class... A>                \
  Self&& fn(A&&... a)&& {              \
    Base::fn(std::forward<A>(a)...);   \
    return static_cast<Self&&>(*this); \
  }
  QLV_SCENE_ACTOR_SETTERS(QLV_SCENE_CHAIN)
#undef QLV_SCENE_CHAIN

 protected:
  using Base::Base;
};

// For a kind's own setters (declared `&`): the same setter on a freshly made object.
#define QLV_SCENE_RVALUE_SETTER(Self, fn)                        \
  template <class... A>                                          \
  Self&& fn(A&&... a)&& {                                        \
    return static_cast<Self&&>(this->fn(std::forward<A>(a)...)); \
  }

}  // namespace qlv::scene
