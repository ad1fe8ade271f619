/*
 * Finds the movable pieces of a screen and places them for the beat, throws them about at random
 * or slides them to and fro. See looks the screen up, and its view is then handed to frame,
 * randomize or a shuffle. frame also records where each style and game-mode piece rests; randomize
 * and the shuffles reach those pieces only through these records, so a piece that frame has not
 * met yet stays still. Hearts need no record, as their rest is the origin of their wheel item.
 * Moves set places counted from the rest, so repeated ones do not add up to a drift.
 */
#include "frontend/zavur_elements.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "core/screen_names.hpp"
#include "frontend/zavur_timeline.hpp"
#include "platform/random.hpp"
#include "scene/frame.hpp"

namespace qlv::Zavur {

namespace {

constexpr double kPi = std::numbers::pi;
// The colour wheel's items, "item1" to "item32"; a wheel builds 7 or 11 of them.
constexpr int kItems = 32;
// The style screen's choices, and the pieces of each, looked at.
constexpr int kChoices = 10;
constexpr int kPieces = 10;
// How far a shuffle slides things.
constexpr double kShuffle = 32;
constexpr double kModeShuffle = 1.2 * kShuffle;

// Built at the first call and kept, because the wheel is searched for all 32 names each time the
// hearts move.
const std::array<std::string, kItems>& ItemNames() {
  static const std::array<std::string, kItems> names = [] {
    std::array<std::string, kItems> out;
    for (int i = 0; i < kItems; ++i)
      out[static_cast<std::size_t>(i)] = "item" + std::to_string(i + 1);
    return out;
  }();
  return names;
}

// The heart is told from its item's other children by having no name; null when there is no parent
// or every child is named.
scene::Actor* FirstUnnamed(const scene::Actor* parent) {
  if (!parent) return nullptr;
  for (std::size_t i = 0; i < parent->child_count(); ++i)
    if (parent->child_at(i)->name().empty()) return parent->child_at(i);
  return nullptr;
}

// Where a heart's colour is going: the colour screen fades its hearts in as it starts and tints
// them as they take colours. Stopping the heart's tweens for a move must not lose that.
struct ColourLeft {
  double seconds = 0;
  std::array<Color, 4> corners{};

  // Has to be taken before the tweens are stopped, since the time left and the final colours are
  // those of the tweens still queued.
  static ColourLeft Of(const scene::Actor& heart) {
    return {heart.tween_time_left(), heart.final_state().corners};
  }
  void resume(scene::Actor& heart) const {
    // Nothing is queued when no time was left or the colours are already there. Otherwise a fade
    // stopped with 0.3 s to go runs on from its present colour for 0.3 s. It queues behind tweens
    // that fn started, so after a lean the colour waits for the lean to end.
    if (seconds <= 0 || heart.state().corners == corners) return;
    heart.linear(seconds);
    for (std::size_t c = 0; c < corners.size(); ++c)
      heart.diffusecorner(static_cast<scene::Corner>(c), corners[c]);
  }
};

// Runs fn(heart, item number, item zoom) for every heart of the wheel whose item is not
// shrunk to nothing (the wide wheel's hidden ends), its tweens stopped.
template <class Fn>
void ForEachHeart(const ScreenView& view, Fn&& fn) {
  if (!view.wheel) return;
  for (int i = 1; i <= kItems; ++i) {
    const scene::Actor* item =
        scene::FindPath(view.wheel, ItemNames()[static_cast<std::size_t>(i - 1)]);
    if (!item) continue;
    const double z = item->state().zoom_x;
    // Callers divide by z so that a move looks equally large on big and small items: 32 units at
    // zoom 0.5 become 64 inside the item. A zoom of 0 must therefore never reach them.
    if (z == 0) continue;
    scene::Actor* heart = FirstUnnamed(item);
    if (!heart) continue;
    const ColourLeft colour = ColourLeft::Of(*heart);
    heart->stoptweening();
    fn(*heart, i, z);
    colour.resume(*heart);
  }
}

// Call it after the piece's place and turn are set: whatever is set after decelerate belongs to
// the tween and would glide instead of jump.
void Lean(scene::Actor& a, bool skew) {
  if (skew)
    a.decelerate(kBeatSeconds).skewx(0.6);
  else
    a.skewx(0);
}

}  // namespace

// The name settles only the kind; underlay and wheel are looked up on any screen, so the hearts
// move wherever there is a colour wheel. Without a screen all pointers stay null.
ScreenView See(scene::Actor* screen) {
  ScreenView v;
  v.screen = screen;
  if (!screen) return v;
  const std::string& name = screen->name();
  if (name == kScreenSelectStyle)
    v.kind = ScreenView::Kind::SelectStyle;
  else if (name == kScreenSelectPlayMode)
    v.kind = ScreenView::Kind::SelectPlayMode;
  else if (name == kScreenSelectPlayMode2)
    v.kind = ScreenView::Kind::SelectPlayMode2;
  v.underlay = scene::FindPath(screen, "Underlay");
  v.wheel = scene::FindPath(v.underlay, "ColorWheel");
  return v;
}

// Gives the piece's record, making one from its present state if it is new, so it must be called
// before the piece is first moved. The reference holds only until the next call, which may grow
// the list and move its contents.
Elements::Place& Elements::remember(std::vector<Place>& list, std::size_t& hint, scene::Actor& a,
                                    Role role, int k) {
  // The pieces are met in the same order every frame: the next one is nearly always the one
  // after the last.
  if (hint < list.size() && list[hint].ref.get() == &a) return list[hint++];
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].ref.get() == &a) {
      // Gets the hint back in step after a gap: with A, B, C recorded and B absent, C is found at
      // index 2 and the next guess is 3.
      hint = i + 1;
      return list[i];
    }
  const scene::ActorState& s = a.state();
  list.push_back(Place{a.ref(), s.x, s.y, s.zoom_x, role, k});
  hint = list.size();
  return list.back();
}

double Elements::offset(int power) {
  return random_.uniform(-60 * power, 60 * power);
}

void Elements::frame(const ScreenView& view, double beat, bool bounce, bool sway) {
  hearts(view, beat, bounce, sway);
  style(view, beat, bounce, sway);
  modes(view, beat, bounce, sway);
}

void Elements::hearts(const ScreenView& view, double beat, bool bounce, bool sway) {
  // With both moves off the hearts keep the pose the last randomize or shuffle gave them.
  if (!bounce && !sway) return;
  ForEachHeart(view, [&](scene::Actor& heart, int i, double z) {
    heart.xy(0, 0).rotationz(0).skewx(0);
    if (bounce) heart.addy(BeatBounce(beat, 50 * Alternate(i) / z));
    if (sway) {
      // One swing takes eight beats, with its first peak at beat 2; the turn below makes a full
      // circle every four.
      heart.addy(128 * Alternate(i) / z * std::sin(kPi * beat / 4));
      heart.rotationz(90 * beat);
    }
  });
}

void Elements::style(const ScreenView& view, double beat, bool bounce, bool sway) {
  if (view.kind != ScreenView::Kind::SelectStyle || !view.underlay) return;
  // The walk starts again from the first piece, so the guess must too.
  style_hint_ = 0;
  int texts = 0, pads = 0, choices = 0;
  const scene::Actor& underlay = *view.underlay;
  for (std::size_t c = 0; c < underlay.child_count() && choices < kChoices; ++c) {
    const scene::Actor& choice = *underlay.child_at(c);
    if (!choice.name().empty()) continue;
    ++choices;
    int pieces = 0;
    for (std::size_t e = 0; e < choice.child_count() && pieces < kPieces; ++e) {
      scene::Actor& piece = *choice.child_at(e);
      if (!piece.name().empty()) continue;
      // The first unnamed piece of a choice is its text, the rest are pads. The numbers run on
      // across choices: two choices of three pieces give texts 1 and 2 and pads 1 to 4.
      const bool text = ++pieces == 1;
      const int k = text ? ++texts : ++pads;
      // Comes before the check for bounce and sway, so that places are recorded even while nothing
      // moves.
      const Place& p = remember(style_, style_hint_, piece, text ? Role::Text : Role::Pad, k);
      if (!bounce && !sway) continue;
      const double s = Alternate(k);
      if (text) {
        // A moving text swings about a point 40 below its recorded place; shuffle uses the same
        // 40.
        piece.stoptweening().xy(p.x, p.y + 40).rotationy(0).rotationz(0).skewx(0);
        if (bounce) piece.addx(BeatBounce(beat, 32 * s));
        if (sway) piece.addx(64 * s * std::sin(kPi * beat / 4)).rotationy(90 * beat);
      } else {
        piece.stoptweening().xy(p.x, p.y).rotationz(0).skewx(0);
        if (bounce) piece.addy(BeatBounce(beat, 32 * s));
        if (sway) piece.addy(64 * s * std::sin(kPi * beat / 4)).skewx(std::sin(kPi * beat / 2));
      }
    }
  }
}

void Elements::modes(const ScreenView& view, double beat, bool bounce, bool sway) {
  if (view.kind != ScreenView::Kind::SelectPlayMode &&
      view.kind != ScreenView::Kind::SelectPlayMode2)
    return;
  mode_hint_ = 0;
  scene::Actor* underlay = view.underlay;
  // The underlay's sixth, seventh and eighth unnamed children: the description, a piece that
  // moves as the meters do, and the playfield.
  std::array<scene::Actor*, 3> nth{};
  if (underlay) {
    int unnamed = 0;
    for (std::size_t i = 0; i < underlay->child_count() && unnamed < 8; ++i) {
      scene::Actor* c = underlay->child_at(i);
      if (!c->name().empty()) continue;
      // Counts 6, 7 and 8 fill slots 0, 1 and 2, and the loop's limit of 8 keeps the index in
      // range. With fewer children the slots stay null and visit skips them.
      if (++unnamed >= 6) nth[static_cast<std::size_t>(unnamed - 6)] = c;
    }
  }
  const bool second = view.kind == ScreenView::Kind::SelectPlayMode2;
  const std::array<std::string_view, 2> icons =
      second ? std::array<std::string_view, 2>{"IconChoiceRegular", "IconChoiceMarathon"}
             : std::array<std::string_view, 2>{"IconChoiceCasual", "IconChoiceITG"};
  const std::array<scene::Actor*, 3> meters{scene::FindPath(view.screen, "LifeMeter"),
                                            scene::FindPath(view.screen, "Cursor"), nth[1]};

  // The number k comes from the fixed list, not from what was found: without a life meter the
  // cursor is still meter 2.
  auto visit = [&](scene::Actor* a, Role role, int k) {
    if (!a) return;
    Place& p = remember(mode_, mode_hint_, *a, role, k);
    if (bounce || sway) mode_piece(*a, p, beat, bounce, sway);
  };
  // The description and the playfield are children of the underlay, so they carry its movement on
  // top of their own.
  visit(underlay, Role::Underlay, 1);
  for (int i = 0; i < 2; ++i)
    visit(scene::FindPath(view.screen, icons[static_cast<std::size_t>(i)]), Role::Icon, i + 1);
  for (int i = 0; i < 3; ++i) visit(meters[static_cast<std::size_t>(i)], Role::Meter, i + 1);
  visit(nth[0], Role::Description, 1);
  visit(nth[2], Role::Playfield, 1);
}

void Elements::mode_piece(scene::Actor& a, const Place& p, double beat, bool bounce, bool sway) {
  // The circle the pieces swing round while the sway is on: its radius grows over beats 64 to
  // 72 and shrinks over 88 to 96; the swing up and down keeps its size.
  double r = 0;
  if (beat >= 64 && beat < 72)
    r = (beat - 64) / 8;
  else if (beat >= 72 && beat < 88)
    r = 1;
  else if (beat >= 88 && beat < 96)
    r = (96 - beat) / 8;
  // A round takes eight beats. At beat 68 r is 0.5 and the cosine -1, giving xp -50 and yp 0;
  // where r is 0 only the up and down swing is left.
  const double xp = 100 * r * std::cos(kPi * beat / 4);
  const double yp = 100 * std::sin(kPi * beat / 4);
  const double s = Alternate(p.k);
  switch (p.role) {
    case Role::Underlay: {
      const bool circling = beat >= 64 && beat < 96;
      a.xy(p.x + (circling ? xp : 0), p.y + (circling ? yp : 0)).rotationz(0);
      // Breathes once a beat around the recorded zoom, from 0.04 below it on the beat to 0.04
      // above it halfway.
      a.zoom(bounce ? p.zoom - 0.04 + std::abs(0.08 * std::sin(kPi * beat)) : p.zoom);
      break;
    }
    case Role::Icon:
      a.finishtweening().xy(p.x, p.y).rotationy(0).rotationz(0).skewx(0);
      if (bounce) a.addx(BeatBounce(beat, 32 * s));
      if (sway) a.rotationx(90 * beat).addx(xp).addy(yp);
      break;
    case Role::Meter:
      a.xy(p.x, p.y).zoom(p.zoom).rotationy(0).rotationz(0).skewx(0);
      if (bounce) a.addx(BeatBounce(beat, 32 * s));
      if (sway) a.rotationx(90 * beat);
      break;
    case Role::Description:
      a.xy(p.x, p.y).zoom(p.zoom).rotationx(0).rotationy(0).rotationz(0).skewx(0);
      if (bounce) a.addy(BeatBounce(beat, 32));
      if (sway) a.rotationz(30 * std::sin(kPi * beat / 4));
      break;
    case Role::Playfield:
      a.xy(p.x, p.y).zoom(p.zoom).rotationx(0).rotationy(0).rotationz(0).skewx(0);
      // With a recorded zoom of 1, beat 1 gives zoom 1 and a turn of -30, beat 1.5 gives zoom 1.5
      // and no turn, and beat 2 gives zoom 1 and a turn of 30.
      if (bounce)
        a.zoom(p.zoom + std::abs(0.5 * std::sin(kPi * beat))).rotationz(30 * std::cos(kPi * beat));
      if (sway) a.skewx(std::sin(kPi * beat / 4));
      break;
    // modes never passes these roles; style moves such pieces itself.
    case Role::Text:
    case Role::Pad:
      break;
  }
}

void Elements::randomize(const ScreenView& view, int power, bool skew) {
  ForEachHeart(view, [&](scene::Actor& heart, int, double z) {
    // Two statements fix the order of the random draws, which C++ leaves open between the
    // arguments of one call.
    const double x = offset(power) / z;
    const double y = offset(power) / z;
    heart.xy(x, y).rotationz(random_.uniform(0, 360));
    Lean(heart, skew);
  });
  for (const Place& p : style_) {
    scene::Actor* a = p.ref.get();
    if (!a) continue;
    a->stoptweening();
    const double x = p.x + offset(power);
    const double y = p.y + offset(power);
    a->xy(x, y).rotationz(random_.uniform(0, 360));
    Lean(*a, skew);
  }
  for (const Place& p : mode_) {
    scene::Actor* a = p.ref.get();
    if (!a) continue;
    const double x = p.x + offset(power);
    const double y = p.y + offset(power);
    // Game-mode pieces tilt by at most 45 degrees either way, where hearts and style pieces may
    // land at any angle.
    a->xy(x, y).rotationz(random_.uniform(-45, 45));
    // The bounce may have left the playfield up to 0.5 larger.
    if (p.role == Role::Playfield) a->zoom(p.zoom);
    Lean(*a, skew);
  }
}

void Elements::shuffle_lr(const ScreenView& view) {
  shuffle(view, true);
}

void Elements::shuffle_ud(const ScreenView& view) {
  shuffle(view, false);
}

void Elements::shuffle(const ScreenView& view, bool across) {
  // A reference, so the flip at the end reaches the member. Each axis keeps its own direction: two
  // across shuffles give 32 and then -32, whatever up and down shuffles come between.
  double& d = across ? across_ : updown_;
  ForEachHeart(view, [&](scene::Actor& heart, int i, double z) {
    if (across)
      heart.xy(kShuffle * d / z, 0);
    else
      heart.xy(0, Alternate(i) * kShuffle * d / z);
    heart.rotationz(0);
  });
  for (const Place& p : style_) {
    scene::Actor* a = p.ref.get();
    if (!a) continue;
    const double slide = Alternate(p.k) * kShuffle * d;
    a->stoptweening().rotationz(0).skewx(0);
    if (p.role == Role::Text) {
      a->rotationy(0);
      if (across)
        a->xy(p.x + slide, p.y + 40);
      else
        a->xy(p.x, p.y + 40 + slide);
    } else if (across) {
      // Pads take the other axis: the across shuffle moves them up or down, the other one
      // sideways.
      a->xy(p.x, p.y + slide);
    } else {
      a->xy(p.x + slide, p.y);
    }
  }
  for (const Place& p : mode_) {
    scene::Actor* a = p.ref.get();
    if (!a) continue;
    // No alternation here: all game-mode pieces slide the same way by 38.4.
    if (across)
      a->xy(p.x + kModeShuffle * d, p.y);
    else
      a->xy(p.x, p.y + kModeShuffle * d);
    a->rotationz(0).skewx(0);
    if (p.role == Role::Playfield) a->zoom(p.zoom);
  }
  d = -d;
}

}  // namespace qlv::Zavur
