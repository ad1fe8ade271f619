/*
 * Puts each human player's calories, session clock and goal progress on the gameplay screen, and a
 * banner over the notes when the goal is met. PerPlayer builds both layers, calling PlayerCalories
 * or PlayerBanner once per human player. The plate piece finds the score when its On command runs,
 * then rewrites it from an update function that also polls the goal. The two layers share no
 * state: the plate piece broadcasts QLVWorkoutGoal with the player's name, and the banner of that
 * player plays its animation.
 */
#include "modes/workout_layers.hpp"

#include <cmath>
#include <cstdio>

#include "gameplay/hud.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "modes/plate_score.hpp"
#include "modes/workout.hpp"
#include "platform/judgment.hpp"
#include "platform/messages.hpp"
#include "platform/players.hpp"
#include "platform/theme.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "scene/time.hpp"

namespace qlv::Workout {
namespace {

std::string Words(const ModesContext& cx, const std::string& key) {
  return cx.theme.get_string("QLVWorkout", key);
}

// How often the goal is checked.
constexpr double kCheckSeconds = 0.25;

// One player's calories on the plate and the line under it.
std::unique_ptr<scene::Frame> PlayerCalories(const ModesContext& cx, PlayerNumber pn,
                                             const Hud::HudView& view) {
  const std::string tag(ShortName(pn));
  // The side of the number the unit stands on: 1 puts it to the left, right-aligned, and -1 to the
  // right, left-aligned.
  const double dir = pn == PlayerNumber::P1 ? 1 : -1;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Calories" + tag));
  scene::Text& unit = root->add(scene::Text::make(Look::Fonts.Wide16)
                                    .name("Unit")
                                    .settext(Words(cx, "CAL"))
                                    .zoom(0.62)
                                    .diffuse(Look::Colors.Green)
                                    .visible(false));
  const double info_zoom = view.portrait ? 0.7 : 0.62;
  // The maxwidth counts before the zoom, so it is divided by the zoom to hold the drawn line to
  // 46% of view.W in portrait and 30% otherwise.
  scene::Text& info = root->add(scene::Text::make("Common Normal")
                                    .name("Info")
                                    .zoom(info_zoom)
                                    .shadowlength(1)
                                    .maxwidth(view.W * (view.portrait ? 0.46 : 0.3) / info_zoom)
                                    .visible(false));
  // Shared by the On handler and the update function, which both run after PlayerCalories has
  // returned.
  struct State {
    scene::ActorRef score;
    double plate_x = 0;
    bool done = false;
    scene::Stopwatch since_check;
  };
  auto st = std::make_shared<State>();
  const std::optional<double> at_load = Progress(cx, pn);
  // A goal already met when the stage loads counts as done from the start, so it is shown as
  // complete but not announced again.
  st->done = at_load && *at_load >= 1;
  // The first frame checks at once.
  st->since_check.advance(kCheckSeconds + 1);
  // Both texts begin hidden and are shown only once the plate is found. Without a plate no update
  // function is set, so the goal is not checked or announced for this player either.
  root->on("On", [&cx, pn, dir, st, &unit, &info](scene::Actor& a) {
    const Modes::PlateScore found = Modes::FindPlateScore(a, pn);
    if (!found) return;
    scene::Actor* plate = found.plate;
    scene::Text* score = found.score;
    st->score = score->ref();
    st->plate_x = plate->state().x;
    const double align = dir > 0 ? 1 : 0;
    unit.halign(align).visible(true);
    info.halign(align)
        .xy(st->plate_x + score->state().x,
            Modes::UnderPlate(Hud::ViewOf(cx.system), pn, st->plate_x + score->state().x, 12))
        .visible(true);
    a.set_update_function([&cx, pn, dir, st, &unit, &info](scene::Actor&, double dt) {
      // The score is looked up through its ref every frame; once it is gone the update does
      // nothing.
      auto* s = static_cast<scene::Text*>(st->score.get());
      if (!s) return;
      char text[32];
      const int n = std::snprintf(text, sizeof text, "%.1f", SessionCalories(cx, pn, true));
      s->settext(std::string_view(text, n > 0 ? static_cast<std::size_t>(n) : 0));
      // Placed by the width of the number just written, so this must follow settext. A number 40
      // wide puts the unit's near edge 46 from the score's x.
      unit.xy(st->plate_x + s->state().x - dir * (s->zoomed_width() + 6), s->state().y + 1);
      st->since_check.advance(dt);
      // The calories above are renewed every frame; the goal check and the info line below only
      // when the check is due.
      if (!st->since_check.reached(kCheckSeconds)) return;
      st->since_check.reset();
      const std::optional<double> progress = Progress(cx, pn);
      // The flag is set before the broadcast and is not cleared again, so the goal is announced at
      // most once, even if the progress later drops under 1.
      if (progress && *progress >= 1 && !st->done) {
        st->done = true;
        Value params = Value::table(true);
        params.as_table().set_text("Player", EngineName(pn));
        cx.messages.broadcast("QLVWorkoutGoal", params);
      }
      info.settext(InfoLine(Clock(SessionSeconds(cx, true)), GoalPart(cx, pn, progress, st->done)))
          .diffuse(st->done ? Look::Colors.Gold : Look::Colors.Text);
    });
  });
  return root;
}

// One player's banner over the notes.
std::unique_ptr<scene::Frame> PlayerBanner(const ModesContext& cx, PlayerNumber pn,
                                           const Hud::HudView& view) {
  const double width = Hud::FieldWidth(cx.system, pn);
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make()
          .name("Goal" + std::string(ShortName(pn)))
          .xy(Hud::FieldX(cx.system, pn), (view.portrait ? 230 : view.H / 2) + 30));
  // Transparent until the goal message comes, and transparent again when its animation ends.
  root->diffusealpha(0);
  root->add(
      scene::Quad::make()
          .size(width + 24, 84)
          .diffuse(Color{Look::Colors.Night.r, Look::Colors.Night.g, Look::Colors.Night.b, 0.75})
          .fadeleft(0.15)
          .faderight(0.15));
  root->add(std::make_unique<scene::Frame>(Look::GlowText({.font = Look::Fonts.Display48,
                                                           .text = Words(cx, "GoalComplete"),
                                                           .color = Look::Colors.Text,
                                                           .glow = Look::Colors.Gold,
                                                           .zoom = 0.7,
                                                           .maxwidth = width + 40,
                                                           .Name = "Complete"})))
      .y(-10);
  root->add(scene::Text::make(Look::Fonts.Wide16)
                .name("Goal")
                .settext(GoalText(cx, pn))
                .zoom(0.8)
                .y(24)
                .diffuse(Look::Colors.Gold));
  // The broadcast reaches the banners of both players, so each one answers only to its own
  // player's name.
  root->on("QLVWorkoutGoal", [pn](scene::Actor& a, const Value& params) {
    if (PlayerField(params) != pn) return;
    // Drops an animation still running, so that a new one starts from its first state. The whole
    // takes 2.9 s: 0.3 in, 2.2 held and 0.4 out.
    a.stoptweening().zoom(0.6).diffusealpha(0);
    a.decelerate(0.3).zoom(1).diffusealpha(1).sleep(2.2).accelerate(0.4).diffusealpha(0);
  });
  return root;
}

// Outside a workout the named frame is returned with no children, so the callers get a frame in
// either case.
template <typename Piece>
std::unique_ptr<scene::Frame> PerPlayer(const ModesContext& cx, const char* name, Piece piece) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name(name));
  if (!On(cx)) return root;
  const Hud::HudView view = Hud::ViewOf(cx.system);
  for (PlayerNumber pn : kPlayers)
    if (cx.players.is_human_player(pn)) root->add(piece(cx, pn, view));
  return root;
}

}  // namespace

std::string GoalPart(const ModesContext& cx, PlayerNumber pn, std::optional<double> progress,
                     bool done) {
  // Missing progress is tested first, so NoGoal wins even when done is set.
  if (!progress) return Words(cx, "NoGoal");
  if (done) return Words(cx, "GoalComplete");
  char text[32];
  // Floored, so a goal not yet met does not read 100%: 0.4567 gives 45% and 0.999 gives 99%.
  // Negative progress reads as 0%.
  std::snprintf(text, sizeof text, "%d%%",
                SaturatingInt(std::floor(std::max(0.0, *progress) * 100)));
  return std::string(text) + " " + Words(cx, "Of") + " " + GoalText(cx, pn);
}

std::string InfoLine(const std::string& clock, const std::string& goal_part) {
  return clock + "  \xC2\xB7  " + goal_part;
}

std::unique_ptr<scene::Frame> PlateLayer(const ModesContext& cx) {
  return PerPlayer(cx, "Workout", PlayerCalories);
}

std::unique_ptr<scene::Frame> GoalBanner(const ModesContext& cx) {
  return PerPlayer(cx, "WorkoutGoal", PlayerBanner);
}

}  // namespace qlv::Workout
