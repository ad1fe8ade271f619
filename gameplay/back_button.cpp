/*
 * Puts a touch button on the playing screen that either stands for pausing or leaves after a long
 * enough hold. Make creates one shared Button state, Draw fills it with shapes, and the "On"
 * command calls show, which picks the job. From then on update reads the touch state each frame,
 * redraws the button and lets LeaveHold decide when to leave, until "Off" or "Cancel" stops it.
 */
#include "gameplay/back_button.hpp"

#include <algorithm>
#include <vector>

#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "gameplay/hud.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/touch_buttons.hpp"
#include "platform/gameplay.hpp"
#include "platform/touch_controls.hpp"
#include "scene/all.hpp"
#include "scene/time.hpp"

namespace qlv {

BackJob BackJobOf(bool hud_pauses, bool screen_can_pause) {
  return hud_pauses && screen_can_pause ? BackJob::Pause : BackJob::HoldToLeave;
}

// Rounding both times to whole units keeps a tiny floating-point shortfall from holding a finished
// press just under 1. Longer holds stay at 1.
double BackHoldShare(double held) {
  // Counted in whole units of scene time, as the engine's seconds held come in frames.
  const scene::TimeUnits whole = scene::UnitsIn(kBackHoldSeconds);
  return std::min(1.0, static_cast<double>(scene::UnitsIn(held)) / static_cast<double>(whole));
}

// Call this every frame, releases included. The first frame with a full share sets fired and
// returns the action, and later frames of the same hold return None. A release re-arms it only
// during a live money match; otherwise one hold is all the button acts on. A live money match
// takes precedence over a workout.
LeaveAction LeaveHold::step(double held, bool money_match_live, bool workout_on) {
  if (held <= 0) {
    if (money_match_live) fired = false;
    return LeaveAction::None;
  }
  if (fired || BackHoldShare(held) < 1) return LeaveAction::None;
  fired = true;
  if (money_match_live) return LeaveAction::MoneyMatchLeave;
  if (workout_on) return LeaveAction::GiveUp;
  return LeaveAction::BackOut;
}

namespace {

// The colour is taken by value, so the shared Look colours keep their own alpha.
Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

// The button as it lives on the screen.
struct Button {
  Button(System& sys, const Hud::Square& sq) : sys(sys), sq(sq) {}

  void show() {
    PlayingScreen* screen = sys.svc.screens.top<PlayingScreen>();
    const bool can_pause = screen && screen->offers("CanPause") && screen->CanPause();
    // The job is settled once here and kept until the next "On"; update does not look at it
    // afresh.
    job = BackJobOf(Hud::Pauses(Hud::ViewOf(sys)), can_pause);
    sys.part<HudBackState>().shown = true;
    up = true;
    // The touch area is registered at the resting place straight away, while the drawn button is
    // still sliding down to it.
    sys.svc.touch->SetBackButton(sq.x, sq.y, sq.x + sq.w, sq.y + sq.h);
    bars->visible(job == BackJob::Pause);
    chevron->visible(job == BackJob::HoldToLeave);
  }

  void update() {
    const std::vector<TouchButton>& buttons = sys.svc.touch->GetButtons();
    const auto back = std::find_if(buttons.begin(), buttons.end(),
                                   [](const TouchButton& b) { return b.Name == "Back"; });
    const bool listed = back != buttons.end();
    // With no "Back" entry in the list the hold counts as 0, so the body is hidden and no leave
    // can start.
    const double held = listed ? back->Held : 0;
    body->visible(listed);
    if (job == BackJob::Pause) {
      // This branch only mirrors the screen's state in the colours and the line; it returns before
      // the hold logic, so a long press does not leave.
      PlayingScreen* screen = sys.svc.screens.top<PlayingScreen>();
      const bool paused = screen && screen->IsPaused();
      Tint(held > 0 || paused);
      line->diffusealpha(paused ? 1 : 0.7);
      return;
    }
    const double t = BackHoldShare(held);
    // The fill is anchored at its foot, so a share of 0.5 covers the lower half.
    fill->visible(t > 0).zoomy(t);
    Tint(held > 0);
    word->visible(held > 0);
    line->diffusealpha(held > 0 ? 1 : 0.7);
    const bool money_match = sys.functions.call(fn::MoneyMatch::Live);
    // Stepped even when nothing is held, since that is how LeaveHold learns of a release.
    switch (hold.step(held, money_match, sys.functions.call(fn::Workout::On))) {
      case LeaveAction::None:
        break;
      case LeaveAction::MoneyMatchLeave:
        sys.svc.messages.broadcast("QLVMoneyMatchLeave");
        break;
      case LeaveAction::GiveUp:
        if (PlayingScreen* screen = sys.svc.screens.top<PlayingScreen>()) screen->GiveUp();
        break;
      case LeaveAction::BackOut:
        // When the top screen is not a playing screen there is nothing to back out of, so the
        // screen stack itself goes back.
        if (PlayingScreen* screen = sys.svc.screens.top<PlayingScreen>())
          screen->BackOut();
        else
          sys.svc.screens.go_back();
        break;
    }
  }

  void Tint(bool lit) {
    const Color c = lit ? Look::Colors.Cyan : Look::Colors.Text;
    bars->diffuse(c);
    chevron->diffuse(c);
  }

  System& sys;
  Hud::Square sq;
  BackJob job = BackJob::HoldToLeave;
  bool up = false;  // shown, until the screen's pieces go off
  LeaveHold hold;
  // These point at actors owned by the frame tree. Make sets body, then Draw sets the rest, and
  // both must happen before show or update runs.
  scene::Frame* body = nullptr;
  scene::Quad* line = nullptr;
  scene::Quad* fill = nullptr;
  scene::Frame* bars = nullptr;
  scene::Frame* chevron = nullptr;
  scene::Text* word = nullptr;
};

// Needs b.body set. Positions count from the button's top left corner, and later pieces are drawn
// over earlier ones.
void Draw(Button& b) {
  const double w = b.sq.w, h = b.sq.h;
  scene::Frame& body = *b.body;
  scene::Quad& glass = body.add(scene::Quad::make()
                                    .name("Glass")
                                    .size(w, h)
                                    .xy(w / 2, h / 2)
                                    .diffuse(WithAlpha(Look::Colors.Night, 0.82)));
  glass.diffuseleftedge(WithAlpha(Look::Colors.Panel, 0.95));
  b.line = &body.add(scene::Quad::make()
                         .name("Line")
                         .size(w, 2)
                         .xy(w / 2, h - 1)
                         .diffuse(Look::Colors.Cyan)
                         .diffusealpha(0.7));
  body.add(scene::Quad::make()
               .name("Side")
               .size(1, h - 12)
               .xy(w - 0.5, h / 2)
               .diffuse(WithAlpha(Look::Colors.Cyan, 0.35)));
  // The fill rises from the foot: anchored at its bottom edge, 2 in from the sides and foot.
  b.fill = &body.add(scene::Quad::make()
                         .name("Fill")
                         .size(w - 4, h - 4)
                         .valign(1)
                         .xy(w / 2, h - 2)
                         .zoomy(0)
                         .visible(false)
                         .diffuse(WithAlpha(Look::Colors.Cyan, 0.38))
                         .blend(scene::BlendMode::Add));
  const double cx = w / 2, cy = h / 2;
  b.bars = &body.add(scene::Frame::make().name("Bars").visible(false));
  for (double side : {-1.0, 1.0})
    b.bars->add(scene::Quad::make().size(0.1 * h, 0.36 * h).xy(cx + side * 0.09 * h, cy));
  b.chevron = &body.add(scene::Frame::make().name("Chevron").visible(false));
  // For h = 60 a stroke is 15 long and 3.9 thick, and its centre lies 7.5 x 0.707 = 5.3 to the
  // right of the point and 5.3 above or below it. The floor of 2 keeps the strokes visible on
  // small buttons.
  const double length = 0.25 * h, thick = std::max(2.0, 0.065 * h);
  const double px = cx - 0.06 * h, py = 0.44 * h;
  // Two strokes from the point, up and down to the right; each is centred half its length on.
  constexpr double kHalfDiagonal = 0.70710678118654752;
  for (double side : {-1.0, 1.0})
    b.chevron->add(scene::Quad::make()
                       .size(length, thick)
                       .xy(px + length / 2 * kHalfDiagonal, py + side * length / 2 * kHalfDiagonal)
                       .rotationz(side * 45));
  b.word = &body.add(scene::Text::make("Common Normal")
                         .name("Hold")
                         .settext("HOLD")
                         .xy(w / 2, 0.8 * h)
                         .zoom(h / 150)
                         .diffuse(Look::Colors.Cyan)
                         .visible(false));
}

}  // namespace

std::unique_ptr<scene::Frame> BackButton::Make(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("BackButton"));
  const std::optional<Hud::Square> sq = Hud::BackButton(Hud::ViewOf(sys));
  // Without a place for the button or touch support, the caller still gets a named but empty frame
  // rather than null.
  if (!sq || !sys.svc.touch) return root;
  // Each handler below holds a copy of this pointer, so the state lives as long as the frame's
  // handlers do.
  auto b = std::make_shared<Button>(sys, *sq);
  // Starts 12 higher and invisible; "On" brings it down to its place.
  root->xy(sq->x, sq->y - 12).diffusealpha(0);
  b->body = &root->add(scene::Frame::make().name("Body"));
  Draw(*b);
  root->on("On", [b](scene::Actor& self) {
    b->show();
    self.decelerate(0.35).y(b->sq.y).diffusealpha(1);
  });
  // Whichever way the screen goes, the flag goes off and the button fades out.
  for (const char* leaving : {"Off", "Cancel"})
    root->on(leaving, [b](scene::Actor& self) {
      // Clearing up stops update at once, so a finger still held during the fade cannot trigger a
      // leave.
      b->up = false;
      b->sys.part<HudBackState>().shown = false;
      // Stops an entrance still under way, so that the fade starts at once from the present alpha.
      self.stoptweening().linear(0.3).diffusealpha(0);
    });
  root->set_update_function([b](scene::Actor&, double) {
    if (b->up) b->update();
  });
  return root;
}

void BackButton::Define(System& sys) {
  // The flag is read at each call, so callers see the button's present state rather than the one
  // at definition.
  sys.functions.define(fn::HudBackShown, [&sys] { return sys.part<HudBackState>().shown; });
}

}  // namespace qlv
