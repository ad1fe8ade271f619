/*
 * Puts a player's remaining time in place of the plate's score and announces the changes to it.
 * Layer builds a clock and a call-out for each human player; both do their work later, in commands
 * and messages. On its On command the clock looks up the plate and keeps a reference to the score
 * in a state its handlers share; from then on it rewrites the text at each update. The helpers for
 * text, colour and size keep no state. The callbacks hold the context by reference, so it must
 * outlive the layer.
 */
#include "modes/survival_clock.hpp"

#include <cmath>
#include <cstdio>

#include "gameplay/hud.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "modes/plate_score.hpp"
#include "modes/play_modes.hpp"
#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "platform/players.hpp"
#include "platform/song_position.hpp"
#include "platform/song_selection.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"
#include "scene/text.hpp"

namespace qlv::Survival {

// 65.3 s is 6530 hundredths: 1 minute and 530 over, so "1:05.30". NaN and infinity count as 0,
// like negative times.
std::size_t ClockText(double seconds, char* out, std::size_t size) {
  // Hundredths first, so that the seconds never read 60.
  const long long hundredths =
      std::isfinite(seconds) && seconds > 0 ? std::llround(std::floor(seconds * 100 + 0.5)) : 0;
  const long long minutes = hundredths / 6000;
  const double rest = static_cast<double>(hundredths % 6000) / 100.0;
  const int n = std::snprintf(out, size, "%lld:%05.2f", minutes, rest);
  // snprintf answers the length it wanted even when it had to cut the text, so the answer is
  // capped at what `out` holds. `size` must not be 0.
  return n > 0 ? std::min(static_cast<std::size_t>(n), size - 1) : 0;
}

std::string ClockText(double seconds) {
  char text[32];
  return std::string(text, ClockText(seconds, text, sizeof text));
}

std::string ChangeText(double difference) {
  char text[32];
  // NaN and infinity show as "+0.0".
  std::snprintf(text, sizeof text, "%+.1f", std::isfinite(difference) ? difference : 0.0);
  return text;
}

std::string GainText(double seconds) {
  char text[32];
  // floor(x + 0.5) sends halves upwards, 29.5 to 30; llround then only turns the whole number into
  // an integer.
  std::snprintf(text, sizeof text, "+%lld", std::llround(std::floor(seconds + 0.5)));
  return text;
}

std::optional<Color> ChangeColor(const Value& params) {
  // A score that names no result (none, or a name the engine does not have) judged nothing.
  const HoldResult hold = ParseHoldResult(TextField(params, "HoldNoteScore"));
  // The hold's result goes first: an event that names both a hold and a tap is coloured by the
  // hold.
  if (hold != HoldResult::None && hold != HoldResult::Other)
    return hold == HoldResult::Held ? Look::Colors.Green : kRed;
  const TapResult tap = ParseTapResult(TextField(params, "TapNoteScore"));
  if (tap == TapResult::None || tap == TapResult::Other) return std::nullopt;
  if (tap == TapResult::W1) return Look::Colors.Green;
  if (tap == TapResult::W2) return Look::Colors.Gold;
  return kRed;
}

double Swell(double beat) {
  // floor keeps the fraction between 0 and 1 for beats before 0 too: -0.25 gives 0.75. The size
  // jumps to 1.12 on the beat and is back to about 1.01 half a beat later.
  const double fraction = beat - std::floor(beat);
  return 1 + 0.12 * std::exp(-5 * fraction);
}

double SongGainSeconds(const ModesContext& cx) {
  const Course* course = cx.selection.current_course();
  if (!course) return 0;
  const int index = cx.selection.course_entry_index();
  // The index can be negative or lie past the listed gains; such a song adds nothing, and no
  // call-out is shown.
  if (index < 0 || static_cast<std::size_t>(index) >= course->gain_seconds.size()) return 0;
  return course->gain_seconds[static_cast<std::size_t>(index)];
}

namespace {

// The clock of one player, over the plate's score.
std::unique_ptr<scene::Frame> PlayerClock(const ModesContext& cx, PlayerNumber pn) {
  const std::string tag(ShortName(pn));
  auto clock = std::make_unique<scene::Frame>(scene::Frame::make().name("Clock" + tag));
  // The LifeChanged handler holds this text by reference. The clock owns both, so the text is
  // there whenever the handler runs.
  scene::Text& change = clock->add(scene::Text::make(Look::Fonts.Count)
                                       .name("Change")
                                       .zoom(0.5)
                                       .halign(pn == PlayerNumber::P1 ? 1 : 0)
                                       .diffusealpha(0));
  // Shared by the On, update and LifeChanged handlers; `score` stays empty until On has found the
  // plate.
  struct Found {
    scene::ActorRef score;
    double base = 1;
  };
  auto found = std::make_shared<Found>();
  clock->on("On", [&cx, pn, found](scene::Actor& a) {
    // The search starts from the parent, which the clock does not have yet while it is being
    // built, so it waits for On.
    const Modes::PlateScore found_plate = Modes::FindPlateScore(a, pn);
    if (!found_plate) return;
    scene::Actor* plate = found_plate.plate;
    scene::Text* score = found_plate.score;
    found->score = score->ref();
    // The swell multiplies the size the plate gave its score, so that size is read before the
    // clock changes it.
    found->base = score->state().zoom_x;
    const double x = plate->state().x + score->state().x;
    a.xy(x, Modes::UnderPlate(Hud::ViewOf(cx.system), pn, x, 14));
    a.set_update_function([&cx, pn, found](scene::Actor&, double) {
      // The score belongs to the plate, not to this clock, so the reference is checked at each
      // update in case it is gone.
      auto* s = static_cast<scene::Text*>(found->score.get());
      if (!s) return;
      const double left = cx.stages.current_stage_stats(pn).life_remaining_seconds;
      char text[32];
      s->settext(std::string_view(text, ClockText(left, text, sizeof text)));
      // At 10 s the clock still looks ordinary. At 0 it turns dim, and the zoom goes back to its
      // base so that the last swell does not stick.
      if (left > 0 && left < 10) {
        s->diffuse(kRed).zoom(found->base * Swell(cx.position.song_beat()));
      } else {
        s->diffuse(left > 0 ? Look::Colors.Text : Look::Colors.Dim).zoom(found->base);
      }
    });
  });
  clock->on(GameplayMessages::LifeChanged,
            [pn, found, &change](scene::Actor&, const Value& params) {
              if (!found->score || PlayerField(params) != pn) return;
              const std::optional<Color> color = ChangeColor(params);
              if (!color) return;
              const Value difference = params.get("Difference");
              change.settext(ChangeText(difference.is_number() ? difference.as_number() : 0));
              // Stopping the running tweens lets a quick second step start its own 1.1 s (0.3 +
              // 0.6 + 0.2) instead of queueing behind the first.
              change.stoptweening().diffuse(*color).zoom(0.62);
              change.linear(0.3).zoom(0.5).sleep(0.6).linear(0.2).diffusealpha(0);
            });
  return clock;
}

// The call-out of the seconds a new song adds, over one player's notes.
std::unique_ptr<scene::Frame> GainCallOut(const ModesContext& cx, PlayerNumber pn,
                                          const Hud::HudView& view) {
  auto callout = std::make_unique<scene::Frame>(
      scene::Frame::make()
          .name("Gain" + std::string(ShortName(pn)))
          .xy(Hud::FieldX(cx.system, pn), (view.portrait ? 230 : view.H / 2) + 30));
  callout->diffusealpha(0);
  callout->add(std::make_unique<scene::Frame>(Look::GlowText({.font = Look::Fonts.Display48,
                                                              .color = Look::Colors.Text,
                                                              .glow = Look::Colors.Green,
                                                              .Name = "Number"})));
  callout->add(scene::Text::make(Look::Fonts.Wide16)
                   .name("Seconds")
                   .settext(cx.theme.get_string("QLVSurvival", "Seconds"))
                   .zoom(0.8)
                   .y(36)
                   .diffuse(Look::Colors.Green));
  auto show = [](scene::Actor& a) {
    // On the next frame, once the song's entry is the current one.
    a.sleep(0).queuecommand("ShowGain");
  };
  callout->on("On", show);
  callout->on(GameplayMessages::CurrentSongChanged,
              [show](scene::Actor& a, const Value&) { show(a); });
  callout->on("ShowGain", [&cx](scene::Actor& a) {
    const double gain = SongGainSeconds(cx);
    // A song that adds nothing leaves the call-out hidden.
    if (gain <= 0) return;
    if (scene::Actor* number = static_cast<scene::Frame&>(a).child("Number"))
      number->playcommand("SetText", Look::SetTextParams(GainText(gain)));
    // In for 0.25 s, still for 1.4 s and out for 0.4 s, starting again from transparent if a new
    // song comes sooner.
    a.stoptweening().zoom(0.7).diffusealpha(0);
    a.decelerate(0.25).zoom(1).diffusealpha(1).sleep(1.4).accelerate(0.4).diffusealpha(0);
  });
  return callout;
}

}  // namespace

std::unique_ptr<scene::Frame> Layer(const ModesContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Survival"));
  // Outside Survival the caller still gets a frame, not null.
  if (!PlayModes::IsSurvival(cx)) return root;
  const Hud::HudView view = Hud::ViewOf(cx.system);
  for (PlayerNumber pn : kPlayers) {
    if (!cx.players.is_human_player(pn)) continue;
    // Both pieces go directly under the root, because FindPlateScore expects a piece whose parent
    // is the layer.
    root->add(PlayerClock(cx, pn));
    root->add(GainCallOut(cx, pn, view));
  }
  return root;
}

}  // namespace qlv::Survival
