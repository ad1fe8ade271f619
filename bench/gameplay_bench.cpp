// The gameplay screen's per-frame work with two players: both note fields, the HUD (plates with
// their gauges, lane panels) and every tracker hearing a judgment each frame; the host's whole
// frame from the song's start, each player judged by the host's judge and counted by its score
// keeper, on every machine (landscape, portrait, a phone with its touch Back) with the aids on
// by default and with every one; and a whole two-minute song's 1,500 judgments through one
// player's trackers. Counts the heap allocations of the measured frames, which must be none in
// the steady state. The frame's argument picks its parts: 1 the judgment's delivery, 2 the
// trees' update, 3 both (the whole frame), 7 the whole frame with every gameplay aid on for
// both players (the busiest frame), 11 the whole frame with none (not even those on by
// default). A song judges each of its notes once: after as many judgments as the chart has
// notes, the frames start the song over as a replay does ("ReplayReset"), between two frames.

#include <benchmark/benchmark.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/load_steps.hpp"
#include "bench/allocation_count.hpp"
#include "bench/two_player_song.hpp"
#include "core/system.hpp"
#include "gameplay/stage_trackers.hpp"
#include "host/host.hpp"
#include "host/message_bus.hpp"
#include "host/screens/gameplay_screen.hpp"
#include "host/scripting.hpp"
#include "look/look.hpp"
#include "look/touch_buttons.hpp"
#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "scene/frame.hpp"
#include "scene/scene.hpp"

namespace {

using namespace qlv;

JudgmentEvent Judged(PlayerNumber pn, TapResult r, double offset, int column) {
  JudgmentEvent e;
  e.player = pn;
  e.tap = r;
  e.offset = offset;
  e.first_track = column - 1;
  e.add_note({column, NoteType::Tap, r, false});
  return e;
}

// A song's worth of judgments, made once, each with its message's table: mostly Fantastics,
// some of every other result.
struct Judgment {
  JudgmentEvent event;
  Value params;
};
std::vector<Judgment> Judgments(PlayerNumber pn, int n) {
  static constexpr TapResult kResults[] = {TapResult::W1, TapResult::W1,  TapResult::W1,
                                           TapResult::W2, TapResult::W1,  TapResult::W3,
                                           TapResult::W1, TapResult::Miss};
  std::vector<Judgment> out;
  for (int i = 0; i < n; ++i) {
    const JudgmentEvent e = Judged(pn, kResults[i % 8], (i % 11 - 5) * 0.004, i % 4 + 1);
    out.push_back({e, JudgmentParams(e)});
  }
  return out;
}

// The first object of that name in the tree, depth first.
const scene::Actor* Named(const scene::Actor& in, std::string_view name) {
  if (in.name() == name) return &in;
  for (std::size_t i = 0; i < in.child_count(); ++i)
    if (const scene::Actor* found = Named(*in.child_at(i), name)) return found;
  return nullptr;
}
// The gameplay screen's underlay.
const scene::Actor* Underlay(const host::Host& host) {
  for (const scene::Actor* tree : host.screens.picture_trees())
    if (const scene::Actor* found = Named(*tree, "GameplayUnderlay")) return found;
  return nullptr;
}

struct GameplayScreen : qlv::bench::TwoPlayerSong {
  enum class Aids { Defaults, EveryOne, None };
  explicit GameplayScreen(Aids aids = Aids::Defaults) {
    if (aids == Aids::EveryOne) TurnEveryAidOn();
    if (aids == Aids::None) TurnEveryAidOff();
    host.screens.set_new_screen("ScreenGameplay");
    host.loop.run_for(30);  // past the build, mid-song
  }
  void TurnEveryAidOn() { bench::TurnEveryAidOn(sys); }
  // No aid at all, not even those on by default (column cues, the versus column's counts).
  void TurnEveryAidOff() {
    for (PlayerNumber pn : kPlayers) {
      ActiveModifiers& o = sys.player(pn).ActiveModifiers;
      o.ColumnCues = false;
      o.DataVisualizations = "None";
    }
  }
};

// One frame of the song: with argument bit 4 every aid is on for both players, and the
// judgments alternate between the two; with bit 8 no aid is on.
void BM_GameplayFrame(benchmark::State& state) {
  const bool every_aid = state.range(0) & 4;
  GameplayScreen screen(every_aid              ? GameplayScreen::Aids::EveryOne
                        : (state.range(0) & 8) ? GameplayScreen::Aids::None
                                               : GameplayScreen::Aids::Defaults);
  if (every_aid) {
    for (const char* aid :
         {"NoteFieldContainerP1/ErrorBarColorful", "NoteFieldContainerP2/MeasureCounter",
          "VersusStepStatistics", "TargetScoreP2", "UpperNPSGraphP1"})
      if (!Underlay(screen.host) || !scene::FindPath(Underlay(screen.host), aid)) {
        state.SkipWithError((std::string("the aid is not on the screen: ") + aid).c_str());
        return;
      }
  }
  const std::string judgment = "Judgment";
  const std::string replay_reset(GameplayMessages::ReplayReset);
  const std::vector<Judgment> p1 = Judgments(PlayerNumber::P1, 64);
  const std::vector<Judgment> p2 = Judgments(PlayerNumber::P2, 64);
  const std::size_t notes = screen.sys.svc.selection.current_steps(PlayerNumber::P1)->notes.size();
  std::size_t next = 0;
  auto judge = [&] {
    const std::vector<Judgment>& from = every_aid && next % 2 == 1 ? p2 : p1;
    const Judgment& j = from[next++ % from.size()];
    screen.host.messages.broadcast(judgment, j.params, Payload::Of(j.event));
  };
  auto between_frames = [&] {
    if (next < notes) return;
    screen.host.messages.broadcast(replay_reset);
    next = 0;
  };
  // Every buffer at its steady size first.
  for (int i = 0; i < 600; ++i) {
    between_frames();
    judge();
    screen.host.screens.update_trees(1.0 / 60);
  }
  long long allocations = 0;
  for (auto _ : state) {
    between_frames();
    const long long before = bench::Allocations();
    if (state.range(0) & 1) judge();
    if (state.range(0) & 2) screen.host.screens.update_trees(1.0 / 60);
    allocations += bench::Allocations() - before;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  bench::RequireNoAllocations(state, allocations);
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond)->Arg(1)->Arg(2)->Arg(3)->Arg(7)->Arg(11);

// The song played from its start as the host plays it: each frame judges what is due through
// each player's judge and score keeper, the judgments reach the trackers, the HUD and the
// engine's messages, and the frame loop runs every step. Every frame from the moment the song
// starts (its position at 0, the engine has heard it and the stage's show has taken its cues) is
// measured, for eighty seconds (4,800 frames) of its ninety-five:
// the script takes each player past a 100 combo (the burst) and full life, then through a run of
// misses into danger (the flash) and out of it again, and with every aid on past the moment
// the pacemaker's target is out of reach. A frame that allocates fails the run: what the song's
// moments need (tween queues, message tables, names) is made before the song starts. The first
// argument picks the machine (kMachines), the second the aids (0 the defaults, 1 every one).
struct PlayedOn {
  const char* what;
  qlv::bench::Machine machine;
};
constexpr PlayedOn kMachines[] = {
    {"landscape, two players", {854, 480, "linux", true}},
    {"portrait, two players", {640, 1138, "linux", true}},
    {"phone sideways, one player (the touch Back pauses)", {854, 480, "iOS 17", false}},
    {"phone upright, one player", {640, 1138, "iOS 17", false}},
    {"phone sideways, two players (the touch Back is held to leave)", {854, 480, "iOS 17", true}},
};
constexpr int kMeasuredFrames = 80 * 60;

// The moments of the song that the measured frames must reach, heard as they come.
struct Moments {
  explicit Moments(host::HostMessageBus& bus) {
    danger_ = bus.subscribe(std::string(GameplayMessages::HealthStateChanged),
                            [this](const Value& params) {
                              dangers += TextField(params, "HealthState") == "HealthState_Danger";
                            });
    missed_ = bus.subscribe("TargetGradeMissed", [this](const Value&) { ++targets_missed; });
  }
  int dangers = 0, targets_missed = 0;

 private:
  Subscription danger_, missed_;
};

// The judgments of each player: a 100 combo on full life, ten misses into danger, a climb out.
constexpr const char* kSongScript =
    "W1 x110, Miss x10, W1 x40, W2 x3, W3, W1 x4, W4, W1 x2, W5, W2, W1 x30, Miss, W1 x20";

void BM_GameplayJudgedByTheHost(benchmark::State& state) {
  const PlayedOn& on = kMachines[state.range(0)];
  const bool every_aid = state.range(1) == 1;
  state.SetLabel(std::string(on.what) + (every_aid ? ", every aid" : ""));
  qlv::bench::ChosenSong song(on.machine);
  if (every_aid) bench::TurnEveryAidOn(song.sys);
  for (PlayerNumber pn : kPlayers) {
    if (!song.host.game.is_side_joined(pn)) continue;
    std::string problem;
    std::optional<host::JudgmentScript> script = host::ParseJudgmentStream(kSongScript, problem);
    if (!script) {
      state.SkipWithError(("the judgment script does not read: " + problem).c_str());
      return;
    }
    song.host.scripting.script_judgments(pn, std::move(*script));
  }
  Moments moments(song.host.messages);
  song.host.screens.set_new_screen("ScreenGameplay");
  auto playing = [&song]() -> const host::GameplayScreen* {
    const auto* screen = dynamic_cast<const host::GameplayScreen*>(song.host.screens.top());
    return screen && song.host.screens.next_screen_name().empty() ? screen : nullptr;
  };
  // Up to the song's start: the build, the lead-in, and the engine hearing the song, as its
  // music plays, which gives the stage's show the song's cues (their one copy).
  auto started = [&] {
    return playing() && playing()->music_seconds() >= 0 && song.host.music.heard_cues();
  };
  for (int i = 0; i < 10 * 60 && playing() && !started(); ++i) song.host.loop.run_frame();
  if (!started()) {
    state.SkipWithError("the song did not start");
    return;
  }
  song.host.loop.run_frame();  // the show takes the cues
  long long allocations = 0, frames_allocating = 0;
  for (auto _ : state) {
    const long long before = bench::Allocations();
    song.host.loop.run_frame();
    const long long made = bench::Allocations() - before;
    allocations += made;
    frames_allocating += made > 0;
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["frames_allocating"] = static_cast<double>(frames_allocating);
  if (!playing()) {
    state.SkipWithError("the song was over before the measured frames were");
    return;
  }
  std::string missing;
  for (PlayerNumber pn : kPlayers) {
    if (!song.host.game.is_side_joined(pn)) continue;
    if (song.host.game.current_stage_stats(pn).max_combo < 100) missing += " a 100 combo,";
  }
  if (moments.dangers == 0) missing += " danger,";
  if (every_aid && moments.targets_missed == 0) missing += " a missed target,";
  if (Look::TouchFirst(song.sys) && !song.sys.functions.call(fn::HudBackShown))
    missing += " the touch Back,";
  if (!missing.empty()) {
    missing.pop_back();
    state.SkipWithError(("the measured frames never reached" + missing).c_str());
    return;
  }
  bench::RequireNoAllocations(state, allocations,
                              "in " + std::to_string(frames_allocating) + " of " +
                                  std::to_string(state.iterations()) + " frames");
}
BENCHMARK(BM_GameplayJudgedByTheHost)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kMeasuredFrames)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kMachines) - 1, 1), {0, 1}});

void BM_TrackersWholeSong(benchmark::State& state) {
  host::Host host;
  System sys{host.services()};
  sys.load();
  host.game.join_player(PlayerNumber::P1);
  host.game.set_style("single");
  const std::string judgment = "Judgment";
  const std::vector<Judgment> song = Judgments(PlayerNumber::P1, 1500);
  scene::Scene scene(host.messages);
  for (auto _ : state) {
    MakeEmptyStageRecord(sys, PlayerNumber::P1);
    scene::Actor& trackers =
        scene.attach(StageTrackers(sys, PlayerNumber::P1, TrackerSet::Gameplay));
    trackers.playcommand("On");
    for (const Judgment& j : song)
      host.messages.broadcast(judgment, j.params, Payload::Of(j.event));
    trackers.playcommand("Off");
    state.PauseTiming();
    scene.detach(trackers);
    state.ResumeTiming();
  }
  state.counters["judgments"] = 1500;
}
BENCHMARK(BM_TrackersWholeSong)->Unit(benchmark::kMillisecond);

}  // namespace
