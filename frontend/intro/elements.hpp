#pragma once
// The intro's elements as its frame builds them, back to front, and the three kinds of element
// several of them share. Each element is made once and hands the frame its per-frame work.

#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "frontend/intro/intro.hpp"
#include "frontend/title_picture.hpp"
#include "look/look.hpp"
#include "scene/frame.hpp"

namespace qlv::Intro {

// What an element is made with: the system, the measures, the run and the frame to add to.
struct Maker {
  System& sys;
  const Measures& m;
  Run& run;
  scene::Frame& root;

  // The language string of section ScreenInit.
  std::string Words(std::string_view key) const;
  // A picture of the look's interface art.
  std::string Ui(std::string_view name) const;
};

// Draws from 0 up to 1 for the picture's scattered pieces (stars, glints): the same on every run
// for the same seed.
class Draws {
 public:
  explicit Draws(unsigned seed) : gen_(seed) {}
  double next() { return static_cast<double>(gen_()) / 4294967296.0; }

 private:
  std::mt19937 gen_;
};

// ---- The shared kinds

struct SlamParams {
  std::string_view font = Look::Fonts.Display48;
  std::string text{};
  Color color = Look::Colors.Text;
  Color glow = Look::Colors.Cyan;
  double zoom = 1;
  std::optional<double> maxwidth{};  // 0.9 W when not given
  std::optional<double> x{};         // cx when not given
  double y = 0;
  double from = 0, to = 0;
  double enter = 0.5, fade = 0.35, big = 1.5;
};
// A glowing text slammed in on a beat: it lands from `big` times its size, swells on each
// kick and grows a little as it fades over its last `fade` beats; hidden in a gap.
scene::Frame& Slam(Maker& mk, SlamParams p);

// A streak of light across something that has just landed, for 0.6 beat from `at`.
void Sheen(Maker& mk, double at, double x, double y, double width, double height);

// A dark band across the screen behind words, while from <= beat < to; hidden in a gap.
void Band(Maker& mk, double y, double height, double from, double to);

// ---- The elements, in the frame's order

// The darkness over the stage, the night sky and the two lines of light.
void AddDarkness(Maker& mk);
void AddSky(Maker& mk);
void AddLines(Maker& mk);
// The beams behind the logo.
void AddBeams(Maker& mk);
// The flying arrows of both builds.
void AddFlyingArrows(Maker& mk);
// The greeting and the four words, each with its sheens.
void AddGreeting(Maker& mk);
void AddWords(Maker& mk);
// The four pad arrows.
void AddPadArrows(Maker& mk);
// The first build's call to get ready.
void AddReady(Maker& mk);
// The logo with its shock waves, sheens and glints.
void AddLogo(Maker& mk);
// The three feature callouts; the break's backlight, dancers and two callouts.
void AddCallouts(Maker& mk);
void AddBreak(Maker& mk);
// The modes of the second build, the second drop's steps, the ways to play, the prompt.
void AddModes(Maker& mk);
void AddSteps(Maker& mk);
void AddInputs(Maker& mk);
void AddHome(Maker& mk);
// The flash and the vignette over everything.
void AddFlash(Maker& mk);
void AddVignette(Maker& mk);

}  // namespace qlv::Intro
