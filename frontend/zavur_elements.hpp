#pragma once
// What the easter-egg style moves of the screen under it: the colour wheel's hearts, the style
// screen's texts and pads, and the game-mode screens' pieces. They are found by name or
// position every frame (whatever is missing is skipped); the places of the style and game-mode
// screens' pieces are recorded the first time they are seen, and every move starts from them.

#include <string_view>
#include <vector>

#include "scene/actor.hpp"

namespace qlv {
class Random;
}

namespace qlv::Zavur {

// The screen under the layer, as one frame finds it.
struct ScreenView {
  enum class Kind { Other, SelectStyle, SelectPlayMode, SelectPlayMode2 };
  Kind kind = Kind::Other;
  scene::Actor* screen = nullptr;
  scene::Actor* underlay = nullptr;  // the screen's "Underlay"
  scene::Actor* wheel = nullptr;     // the underlay's "ColorWheel"
};
ScreenView See(scene::Actor* screen);

class Elements {
 public:
  explicit Elements(Random& random) : random_(random) {}

  // A frame's work: records what is seen for the first time, and while the bounce or the sway
  // is on places every piece for the beat.
  void frame(const ScreenView& view, double beat, bool bounce, bool sway);
  // Every piece jumps by a random offset of up to 60 x power units each way and turns at
  // random; with `skew` everything leans over within a beat.
  void randomize(const ScreenView& view, int power, bool skew);
  // The pieces slide 32 units (1.2 x 32 on the game-mode screens) one way or the other,
  // alternately; each kind of shuffle turns its direction after every use.
  void shuffle_lr(const ScreenView& view);
  void shuffle_ud(const ScreenView& view);

  // The pieces recorded so far, in the order first seen.
  std::size_t style_count() const { return style_.size(); }
  std::size_t mode_count() const { return mode_.size(); }

 private:
  enum class Role { Text, Pad, Underlay, Icon, Meter, Description, Playfield };
  struct Place {
    scene::ActorRef ref;
    double x = 0, y = 0, zoom = 1;
    Role role = Role::Text;
    int k = 0;  // its number among its kind (texts, pads, icons, meters), from 1
  };

  Place& remember(std::vector<Place>& list, std::size_t& hint, scene::Actor& a, Role role, int k);
  void hearts(const ScreenView& view, double beat, bool bounce, bool sway);
  void style(const ScreenView& view, double beat, bool bounce, bool sway);
  void modes(const ScreenView& view, double beat, bool bounce, bool sway);
  void mode_piece(scene::Actor& a, const Place& p, double beat, bool bounce, bool sway);
  void shuffle(const ScreenView& view, bool across);
  double offset(int power);

  Random& random_;
  std::vector<Place> style_, mode_;
  std::size_t style_hint_ = 0, mode_hint_ = 0;
  double across_ = 1, updown_ = 1;  // the shuffles' directions
};

}  // namespace qlv::Zavur
