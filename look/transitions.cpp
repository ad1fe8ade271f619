/*
 * Moves screens in and out by fading and zooming them, and keeps the small record that one screen
 * leaves for the next. An exit such as GoOut works out the direction, stores it with Leaving and
 * starts the fade; the next screen's FadeIn reads the stored direction to choose which side of
 * full size to start from. The card and black records are consumed by the Take functions, so they
 * serve one hand-over at most. The remaining functions time option rows and dialogs and place the
 * title logo.
 */
#include "look/transitions.hpp"

#include <algorithm>

#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/look.hpp"
#include "scene/frame.hpp"

namespace qlv::Transitions {
namespace {

// Clock readings are tick counts divided out: a difference meant to be whole seconds may fall
// a hair short of them.
constexpr double kClockSlack = 1e-9;
// The title menu's header line, as its mode layout places it.
constexpr double kHeaderLine = 34, kHeaderLinePortrait = 100;

// Option rows: where the deal starts, how fast it goes down the screen and its longest wait.
constexpr double kRowTop = 60, kRowDelayPerUnit = 0.0008, kRowMaxDelay = 0.4;
// The row starts this far to the left, and the base wait is added to its own delay.
constexpr double kRowInWait = 0.06, kRowInSeconds = 0.26, kRowInShift = 30;
constexpr double kRowOutWaitShare = 0.3, kRowOutSeconds = 0.14, kRowOutShift = 24;

}  // namespace

Table& Records(System& sys) {
  return sys.part<Table>();
}

scene::Actor* ScreenOf(scene::Actor* object) {
  if (!object) return nullptr;
  scene::Actor* root = object;
  while (root->parent()) root = root->parent();
  return root;
}

// Overwrites the previous record, so it has to run before the next screen calls From, TakeCard or
// FadeIn.
void Leaving(System& sys, const scene::Actor* screen, bool back) {
  Records(sys).left = Left{screen ? screen->name() : std::string(), back};
}

bool From(System& sys, const std::string& name) {
  return Records(sys).left.name == name;
}

// The empty check matters: without it, having neither a previous nor a next screen would count as
// going back.
bool TopGoingBack(const System& sys) {
  const std::string previous = sys.svc.screens.previous_screen_name();
  return !previous.empty() && sys.svc.screens.next_screen_name() == previous;
}

// The previous and next names belong to the top screen, so for a screen that is not on top the
// answer is false.
bool GoingBack(const System& sys, const scene::Actor* screen) {
  const std::string& top = sys.svc.screens.top_screen_name();
  return screen && !top.empty() && screen->name() == top && TopGoingBack(sys);
}

void LeftCard(System& sys, const scene::Actor* screen) {
  Table& t = Records(sys);
  if (screen)
    t.card = screen->name();
  else
    t.card.reset();
}

// The card counts only if the screen that left it is also the last one to have ended; one from an
// earlier screen is dropped.
bool TakeCard(System& sys) {
  Table& t = Records(sys);
  const bool taken = t.card && From(sys, *t.card);
  t.card.reset();
  return taken;
}

void LeftBlack(System& sys) {
  Records(sys).black_at = sys.svc.clock.seconds();
}

// The slack makes a gap meant to be exactly 5 s count as 5 even if it reads as 4.9999999999, so
// the black is not taken.
bool TakeBlack(System& sys) {
  Table& t = Records(sys);
  const bool taken =
      t.black_at && sys.svc.clock.seconds() - *t.black_at < BlackSeconds - kClockSlack;
  t.black_at.reset();
  return taken;
}

// Recording it again restarts the 5 s from now.
bool PassBlack(System& sys) {
  if (!TakeBlack(sys)) return false;
  LeftBlack(sys);
  return true;
}

// Zooming works from the top left corner, so the screen is shifted to keep its centre still: at
// 640 wide and zoom 0.96, x is 320 * 0.04 = 12.8, and 12.8 + 0.96 * 320 is 320 again.
void SizeScreen(const System& sys, scene::Actor& screen, double z) {
  const double cx = sys.svc.display.width() / 2, cy = sys.svc.display.height() / 2;
  screen.zoom(z).xy(cx * (1 - z), cy * (1 - z));
}

// The first SizeScreen sets the starting size at once; the one after decelerate sets the target.
// Swapping them would lose the motion.
void FadeIn(System& sys, scene::Actor& screen, bool under_black) {
  screen.stoptweening();
  SizeScreen(sys, screen, Records(sys).left.back ? 1 + Depth : 1 - Depth);
  if (!under_black) screen.diffusealpha(0);
  screen.decelerate(InSeconds).diffusealpha(1);
  SizeScreen(sys, screen, 1);
}

void FadeOut(const System& sys, scene::Actor& screen, bool back) {
  screen.stoptweening().accelerate(OutSeconds).diffusealpha(0);
  SizeScreen(sys, screen, back ? 1 - Depth : 1 + Depth);
}

// The layer sleeps as long as the fade lasts, and the exit is recorded even when there is no
// screen to fade.
void GoOut(System& sys, scene::Actor& layer) {
  scene::Actor* screen = ScreenOf(&layer);
  const bool back = GoingBack(sys, screen);
  Leaving(sys, screen, back);
  if (screen) FadeOut(sys, *screen, back);
  layer.sleep(OutSeconds);
}

// A row whose inner frame is at y 260 waits 200 * 0.0008 = 0.16 s, and from y 560 down the wait
// stays at 0.4. A row without an inner frame counts as y 0 and does not wait.
double OptionRowDelay(const scene::Actor& row) {
  const auto* frame = dynamic_cast<const scene::Frame*>(&row);
  const scene::Actor* inner = frame ? frame->unnamed_child(0) : nullptr;
  const double y = inner && inner->kind() == scene::Kind::Frame ? inner->state().y : 0;
  return std::clamp((y - kRowTop) * kRowDelayPerUnit, 0.0, kRowMaxDelay);
}

// The two shifts cancel out, so the row ends at the x it had before.
void OptionRowOn(scene::Actor& row) {
  const double delay = OptionRowDelay(row);
  row.draworder(-1).diffusealpha(0).addx(-kRowInShift);
  row.sleep(kRowInWait + delay).decelerate(kRowInSeconds).diffusealpha(1).addx(kRowInShift);
}

// Uses 0.3 of the entrance delay, so the lowest rows wait 0.12 s at most. Rows leave to the left
// when going back, otherwise to the right.
void OptionRowOff(const System& sys, scene::Actor& row) {
  const bool back = TopGoingBack(sys);
  row.stoptweening().sleep(kRowOutWaitShare * OptionRowDelay(row));
  row.accelerate(kRowOutSeconds).diffusealpha(0).addx(back ? -kRowOutShift : kRowOutShift);
}

// Matches by prefix, so longer names that begin with the gameplay screen's name count too.
bool ToSong(const std::optional<std::string>& name) {
  return name && name->starts_with(kScreenGameplay);
}

// Grows from 0.97 to full size, a smaller change than a whole screen's; DialogOut shrinks only to
// 0.98.
void DialogIn(const System& sys, scene::Actor& screen) {
  screen.stoptweening().diffusealpha(0);
  SizeScreen(sys, screen, 1 - 0.75 * Depth);
  screen.decelerate(DialogInSeconds).diffusealpha(1);
  SizeScreen(sys, screen, 1);
}

void DialogOut(const System& sys, scene::Actor& screen) {
  screen.stoptweening().accelerate(DialogOutSeconds).diffusealpha(0);
  SizeScreen(sys, screen, 1 - 0.5 * Depth);
}

// In landscape the width is also capped by the screen's height, which keeps the logo in bounds on
// very wide screens.
LogoPlace TitleLogo(const System& sys) {
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  const bool portrait = IsPortraitScreen(sys);
  const Look::Point at = Look::StagePoint(sys, 0.5, portrait ? 0.4 : 0.35);
  return {at.x, at.y, portrait ? 0.9 * w : std::min(0.56 * w, h)};
}

LogoPlace HeaderLogo(const System& sys) {
  const double w = sys.svc.display.width();
  // Landscape: clear of the touch Back button in the top left corner.
  if (!IsPortraitScreen(sys)) return {72 + 150.0 / 2, kHeaderLine, 150};
  return {w / 2, kHeaderLinePortrait - 30, w / 2};
}

double StageDim(const System& sys, const std::string& screen) {
  return ScreenConfigOf(sys).number(screen, "StageDim", DefaultStageDim);
}

}  // namespace qlv::Transitions
