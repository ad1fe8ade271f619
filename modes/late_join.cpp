/*
 * Keeps a waiting flag for each side in a part of the context. Request sets a flag when
 * CanJoinNextSong allows it, JoinWaiting clears it and joins the side, and Forget drops both.
 * Finished and LetFinishedGo handle the way out, unjoining players with no stages left while
 * another still has some. DefineLateJoin publishes rules under their registry names, and Notice
 * turns a join message into a Request.
 */
#include "modes/late_join.hpp"

#include <array>

#include "core/later_subsystems.hpp"
#include "core/screen_names.hpp"
#include "gameplay/play_mode_seams.hpp"
#include "look/look.hpp"
#include "modes/play_modes.hpp"
#include "modes/tutorial.hpp"
#include "modes/workout.hpp"
#include "platform/display.hpp"
#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "platform/machine.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"
#include "players/later_subsystems.hpp"
#include "scene/sound.hpp"
#include "scene/text.hpp"
#include "songselect/overlay.hpp"

namespace qlv::LateJoin {
namespace {

// The sides signed up for the next song, in memory only.
struct LateJoinWaiting {
  // Indexed by the PlayerNumber's own value, which therefore has to be 0 or 1.
  std::array<bool, 2> waiting{false, false};
  bool& of(PlayerNumber pn) { return waiting[static_cast<std::size_t>(pn)]; }
};

// Hands out a reference to the one shared part, so a flag set by Request is the one JoinWaiting
// reads and clears.
LateJoinWaiting& WaitingSides(const ModesContext& cx) {
  return cx.part<LateJoinWaiting>();
}

}  // namespace

int MostStagesLeft(const ModesContext& cx) {
  if (const std::optional<int> most = cx.stages.most_stages_left_for_any_human_player())
    return *most;
  return cx.global().Stages.Remaining;
}

bool Waiting(const ModesContext& cx, PlayerNumber side) {
  return cx.part<LateJoinWaiting>().of(side);
}

bool CanJoinNextSong(const ModesContext& cx, PlayerNumber side) {
  if (cx.players.is_human_player(side) || Waiting(cx, side)) return false;
  if (cx.style.is_course_mode() || cx.style.play_mode() != PlayMode::Regular) return false;
  if (PlayModes::IsBattle(cx) || Tutorial::On(cx) || Workout::On(cx)) return false;
  // The optional is tested, not its number: a rate of 0.0 still bars the side, while an undefined
  // StageRate falls back to empty and does not.
  if (cx.functions.call_or(fn::Together::StageRate, std::optional<double>())) return false;
  const Style* style = cx.style.current_style();
  // Other styles either have both players in already or use both sides for one player, which
  // leaves no side free.
  if (!style || style->type != StyleType::OnePlayerOneSide) return false;
  return cx.machine.is_event_mode() || MostStagesLeft(cx) > 0;
}

bool Request(const ModesContext& cx, PlayerNumber side) {
  if (!CanJoinNextSong(cx, side)) return false;
  WaitingSides(cx).of(side) = true;
  return true;
}

void JoinWaiting(const ModesContext& cx) {
  for (PlayerNumber pn : kPlayers) {
    bool& waiting = WaitingSides(cx).of(pn);
    if (!waiting) continue;
    waiting = false;
    // The side may have joined some other way since it signed up; then only its flag is cleared.
    if (!cx.players.is_human_player(pn)) cx.players.join_from_input(pn);
  }
}

void Forget(const ModesContext& cx) {
  WaitingSides(cx) = {};
}

std::vector<PlayerNumber> Finished(const ModesContext& cx) {
  std::vector<PlayerNumber> finished;
  // With 0 and 2 stages left the most is 2, and the first player alone is finished; with 0 and 0
  // the list stays empty.
  if (cx.machine.is_event_mode() || MostStagesLeft(cx) <= 0) return finished;
  for (PlayerNumber pn : kPlayers)
    if (cx.players.is_human_player(pn) && cx.stages.stages_left(pn) <= 0) finished.push_back(pn);
  return finished;
}

bool LetFinishedGo(const ModesContext& cx) {
  const std::vector<PlayerNumber> finished = Finished(cx);
  if (finished.empty()) return false;
  // The list was made before anyone leaves, so one player's going cannot change who else counts as
  // finished.
  for (PlayerNumber pn : finished) cx.players.unjoin_player(pn);
  // The theme's count follows whoever leads the game now.
  cx.global().Stages.Remaining = cx.stages.stages_left(cx.players.master_player());
  return true;
}

std::unique_ptr<scene::Frame> Notice(const ModesContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("LateJoin"));
  const double W = cx.display.width(), H = cx.display.height();
  std::array<scene::Text*, 2> notes{};
  for (PlayerNumber pn : kPlayers) {
    // The width limit applies before the zoom, hence the division: on a 640 wide screen it is
    // about 411, shown at 0.7 as 288, or 45% of the width.
    notes[static_cast<std::size_t>(pn)] =
        &root->add(scene::Text::make("Common Bold")
                       .name("Note" + std::string(ShortName(pn)))
                       .settext(cx.theme.get_string(kScreenGameplay, "JoiningNextSong"))
                       .xy(W * (pn == PlayerNumber::P1 ? 0.25 : 0.75), H * 0.3)
                       .zoom(0.7)
                       .maxwidth(W * 0.45 / 0.7)
                       .shadowlength(1)
                       .diffusealpha(0));
  }
  scene::Sound& start = root->add(scene::Sound::make().load_theme("Common", "start"));
  root->on(GameplayMessages::LateJoinRequested,
           [&cx, notes, &start](scene::Actor&, const Value& params) {
             const std::optional<PlayerNumber> pn = PlayerField(params);
             // Request both checks and signs up. A side already waiting is refused, so pressing
             // again neither replays the sound nor restarts the note.
             if (!pn || !Request(cx, *pn)) return;
             start.play();
             scene::Text& note = *notes[static_cast<std::size_t>(*pn)];
             // Fades in, holds for three seconds, then dims to half and stays there as a reminder.
             note.stoptweening().linear(0.2).diffusealpha(1).sleep(3).linear(0.5).diffusealpha(0.5);
           });
  return root;
}

// The entries hold cx by reference, so the context has to outlive them.
void DefineLateJoin(const ModesContext& cx) {
  FunctionRegistry& f = cx.functions;
  f.define(fn::LateJoin::MostStagesLeft, [&cx] { return MostStagesLeft(cx); });
  f.define(fn::LateJoin::Finished, [&cx] { return Finished(cx); });
  f.define(fn::LateJoin::LetFinishedGo, [&cx] { return LetFinishedGo(cx); });
  f.define(fn::LateJoin::Forget, [&cx] { Forget(cx); });
  f.define(fn::LateJoin::JoinWaiting, [&cx] { JoinWaiting(cx); });
  f.define(fn::LateJoin::Notice, [&cx] { return Notice(cx); });
}

}  // namespace qlv::LateJoin
