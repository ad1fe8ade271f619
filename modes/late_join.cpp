#include "modes/late_join.hpp"

#include <array>

#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "gameplay/play_mode_seams.hpp"
#include "look/look.hpp"
#include "modes/play_modes.hpp"
#include "modes/tutorial.hpp"
#include "modes/workout.hpp"
#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "players/later_subsystems.hpp"
#include "scene/sound.hpp"
#include "scene/text.hpp"
#include "songselect/overlay.hpp"

namespace qlv::LateJoin {
namespace {

// The sides signed up for the next song, in memory only.
struct LateJoinWaiting {
  std::array<bool, 2> waiting{false, false};
  bool& of(PlayerNumber pn) { return waiting[static_cast<std::size_t>(pn)]; }
};

LateJoinWaiting& WaitingSides(System& sys) {
  return sys.part<LateJoinWaiting>();
}

}  // namespace

int MostStagesLeft(const System& sys) {
  if (const std::optional<int> most = sys.svc.stages.most_stages_left_for_any_human_player())
    return *most;
  return sys.global().Stages.Remaining;
}

bool Waiting(const System& sys, PlayerNumber side) {
  return sys.part<LateJoinWaiting>().of(side);
}

bool CanJoinNextSong(System& sys, PlayerNumber side) {
  if (sys.svc.players.is_human_player(side) || Waiting(sys, side)) return false;
  if (sys.svc.style.is_course_mode() || sys.svc.style.play_mode() != PlayMode::Regular)
    return false;
  if (PlayModes::IsBattle(sys) || Tutorial::On(sys) || Workout::On(sys)) return false;
  if (sys.functions.call_or(fn::Together::StageRate, std::optional<double>())) return false;
  const Style* style = sys.svc.style.current_style();
  if (!style || style->type != StyleType::OnePlayerOneSide) return false;
  return sys.svc.machine.is_event_mode() || MostStagesLeft(sys) > 0;
}

bool Request(System& sys, PlayerNumber side) {
  if (!CanJoinNextSong(sys, side)) return false;
  WaitingSides(sys).of(side) = true;
  return true;
}

void JoinWaiting(System& sys) {
  for (PlayerNumber pn : kPlayers) {
    bool& waiting = WaitingSides(sys).of(pn);
    if (!waiting) continue;
    waiting = false;
    if (!sys.svc.players.is_human_player(pn)) sys.svc.players.join_from_input(pn);
  }
}

void Forget(System& sys) {
  WaitingSides(sys) = {};
}

std::vector<PlayerNumber> Finished(const System& sys) {
  std::vector<PlayerNumber> finished;
  if (sys.svc.machine.is_event_mode() || MostStagesLeft(sys) <= 0) return finished;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_human_player(pn) && sys.svc.stages.stages_left(pn) <= 0)
      finished.push_back(pn);
  return finished;
}

bool LetFinishedGo(System& sys) {
  const std::vector<PlayerNumber> finished = Finished(sys);
  if (finished.empty()) return false;
  for (PlayerNumber pn : finished) sys.svc.players.unjoin_player(pn);
  // The theme's count follows whoever leads the game now.
  sys.global().Stages.Remaining = sys.svc.stages.stages_left(sys.svc.players.master_player());
  return true;
}

std::unique_ptr<scene::Frame> Notice(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("LateJoin"));
  const double W = sys.svc.display.width(), H = sys.svc.display.height();
  std::array<scene::Text*, 2> notes{};
  for (PlayerNumber pn : kPlayers) {
    notes[static_cast<std::size_t>(pn)] =
        &root->add(scene::Text::make("Common Bold")
                       .name("Note" + std::string(ShortName(pn)))
                       .settext(sys.svc.theme.get_string("ScreenGameplay", "JoiningNextSong"))
                       .xy(W * (pn == PlayerNumber::P1 ? 0.25 : 0.75), H * 0.3)
                       .zoom(0.7)
                       .maxwidth(W * 0.45 / 0.7)
                       .shadowlength(1)
                       .diffusealpha(0));
  }
  scene::Sound& start = root->add(scene::Sound::make().load_theme("Common", "start"));
  root->on(GameplayMessages::LateJoinRequested,
           [&sys, notes, &start](scene::Actor&, const Value& params) {
             const std::optional<PlayerNumber> pn = PlayerField(params);
             if (!pn || !Request(sys, *pn)) return;
             start.play();
             scene::Text& note = *notes[static_cast<std::size_t>(*pn)];
             note.stoptweening().linear(0.2).diffusealpha(1).sleep(3).linear(0.5).diffusealpha(0.5);
           });
  return root;
}

void DefineLateJoin(System& sys) {
  FunctionRegistry& f = sys.functions;
  f.define(fn::LateJoin::MostStagesLeft, [&sys] { return MostStagesLeft(sys); });
  f.define(fn::LateJoin::Finished, [&sys] { return Finished(sys); });
  f.define(fn::LateJoin::LetFinishedGo, [&sys] { return LetFinishedGo(sys); });
  f.define(fn::LateJoin::Forget, [&sys] { Forget(sys); });
  f.define(fn::LateJoin::JoinWaiting, [&sys] { JoinWaiting(sys); });
  f.define(fn::LateJoin::Notice, [&sys] { return Notice(sys); });
}

}  // namespace qlv::LateJoin
