#pragma once
// The beat-timed intro that the first screen plays over the menus' stage: the theme's song,
// and over it the intro's own elements, each placed on every frame from the song's beat and
// the light show's state alone, so that any frame can be drawn from its beat and a slow frame
// never puts the picture behind the music.
//
// The screen's underlay is the intro's frame; its behaviour plays the song, hears the skip
// presses and stops the song as the next screen takes over. A played-out intro sets
// `IntroLanded` of QLV, and the title screen then shows the intro's last picture at once.

#include <functional>
#include <memory>
#include <vector>

#include "look/show/show.hpp"
#include "platform/input.hpp"

namespace qlv {
class System;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::Intro {

// The measures every element is placed by, worked out once as the frame is built. W and H
// are the screen's size, cx and cy its centre, short_side the smaller of W and H.
struct Measures {
  double W = 0, H = 0, cx = 0, cy = 0, short_side = 0;
  bool portrait = false;
  double home_x = 0, home_y = 0, home_w = 0;  // the logo where the title screen shows it
  double big_w = 0, small_w = 0, small_y = 0;
  double prompt_y = 0;
  double arrow = 0, arrow_gap = 0;
  double word_y = 0, callout_y = 0, high_y = 0;
};
Measures Measure(const System& sys);

// What one intro keeps while it plays: its elements' per-frame work and how it is ending.
class Run {
 public:
  using EveryFrame = std::function<void(const Show::State& show, double beat)>;

  // Hands the frame one function to run on every frame, after those handed before.
  void every_frame(EveryFrame fn) { every_frame_.push_back(std::move(fn)); }
  // Places every element for the beat and the show's state.
  void place(const Show::State& show, double beat) const;

  bool leaving() const { return leaving_; }
  bool landed() const { return landed_; }
  bool quiet() const { return quiet_; }

  // One frame of the playing intro: the show moved on, every element placed, the song's
  // volume kept on its curve, and the ending begun once the song reaches its end.
  void frame(System& sys);
  // A press while the intro plays: true when it skips the intro (the press is then used).
  bool skip(System& sys, const InputEvent& event);
  // Begins the ending, once only: landed when the song reached its end.
  void leave(System& sys, bool landed);
  // The screen's ending or cancel reached the frame: the stage follows the next screen's music
  // and the frame fades out (at once when landed); the song stops once that is done.
  void hand_over(System& sys, scene::Frame& root);
  // Stops the song; no dim is asked after it.
  void hush(System& sys);

 private:
  std::vector<EveryFrame> every_frame_;
  bool leaving_ = false, landed_ = false, quiet_ = false, handed_over_ = false;
};

// Builds the intro's frame over `run`: every element, back to front.
std::unique_ptr<scene::Frame> BuildIntro(System& sys, const std::shared_ptr<Run>& run);

// The song's path: the theme sound "Quorlavine Intro".
std::string SongPath(const System& sys);

// Hangs the intro on the first screen: its underlay and the behaviour that plays the song and
// hears skips. A load step of the front end's, run once.
void InstallIntro(System& sys);

}  // namespace qlv::Intro
