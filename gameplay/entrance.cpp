/*
 * Hooks begin, update and end handlers onto five gameplay screens. Begin prepares the first song
 * and reads GameplayReloadCheck to tell a fresh build from a restart; update raises that flag once
 * the build's time has passed, and end stops listening for song changes. The handlers share one
 * EntranceState held by the System, so the restart count outlives a single screen.
 */
#include "gameplay/entrance.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/chart_stats.hpp"
#include "core/play_helpers.hpp"
#include "core/player_options.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "look/custom_sounds.hpp"

namespace qlv {

namespace {

struct EntranceState {
  RestartCount restarts;
  // Empty when no build is running, which turns update into a no-op.
  std::optional<double> building_since;  // the build's start, by the game clock
  // The trail entry that the next song change will prepare.
  int song_in_course = 0;
  Subscription song_changes;
};

EntranceState& State(System& sys) {
  return sys.part<EntranceState>();
}

// The first run of digits in a measure counter's value ("16th" -> 16).
std::optional<int> CounterThreshold(const std::string& value) {
  auto digit = std::find_if(value.begin(), value.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  int n = 0;
  bool any = false;
  // The bound is tested before each digit, so n never passes 99999 and cannot overflow: "123456"
  // gives 12345.
  for (; digit != value.end() && std::isdigit(static_cast<unsigned char>(*digit)) && n < 10000;
       ++digit, any = true)
    n = n * 10 + (*digit - '0');
  if (!any || n <= 0) return std::nullopt;
  return n;
}

}  // namespace

void PrepareStage(System& sys, int song_in_course) {
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    PlayerRecord& player = sys.player(pn);
    // Done before the counter checks, so players without a measure counter get it too.
    KeepStoredOptions(sys, pn);
    const std::string& counter = player.ActiveModifiers.MeasureCounter;
    if (counter.empty() || counter == "None") continue;
    const std::optional<int> threshold = CounterThreshold(counter);
    if (!threshold) continue;
    const Steps* steps = sys.svc.selection.current_steps(pn);
    if (sys.svc.style.is_course_mode()) {
      const Trail* trail = sys.svc.selection.current_trail(pn);
      const auto index = static_cast<std::size_t>(std::max(0, song_in_course));
      // An index past the trail's end gives no steps, and the player's earlier stream segments
      // then stay as they were.
      steps = trail && index < trail->entries.size() ? trail->entries[index].steps : nullptr;
    }
    if (!steps) continue;
    // Has to come first: the segments are worked out from the player's notes per measure for this
    // chart.
    ParseChartInfo(sys, *steps, pn);
    player.Streams.Measures = GetStreamSequences(player.Streams.NotesPerMeasure, *threshold);
  }
}

bool IsPlayingScreen(const std::string& screen) {
  return screen == kScreenGameplay || screen == kScreenGameplayTutorial ||
         screen == kScreenGameplayEmbed;
}

void CountRestart(RestartCount& restarts, const std::string& song) {
  // Compared before the name is overwritten: restarts of A, A, B count 1, 2, 1.
  restarts.count = restarts.song == song ? restarts.count + 1 : 1;
  restarts.song = song;
}

const RestartCount& Restarts(const System& sys) {
  return sys.part<EntranceState>().restarts;
}

void InstallEntrance(System& sys) {
  for (const char* screen : {kScreenGameplay, kScreenGameplayShared, kScreenGameplayTutorial,
                             kScreenGameplayEmbed, "ScreenGameplayReplay"}) {
    ScreenBehaviour entrance;
    entrance.begin = [&sys, screen = std::string(screen)] {
      EntranceState& state = State(sys);
      PrepareStage(sys, 0);
      // Entry 0 was prepared just above, so the first song change takes entry 1, the next one
      // entry 2.
      state.song_in_course = 1;
      state.song_changes = sys.svc.messages.subscribe("CurrentSongChanged", [&sys](const Value&) {
        if (sys.svc.style.is_course_mode()) PrepareStage(sys, State(sys).song_in_course++);
      });
      const bool playing = IsPlayingScreen(screen);
      state.building_since.reset();
      if (playing && !sys.global().GameplayReloadCheck) {
        // With the name cleared, the next restart of a song counts from 1.
        state.restarts.song.clear();
        state.building_since = sys.svc.clock.seconds();
        return;
      }
      if (playing) {
        const Song* song = sys.svc.selection.current_song();
        CountRestart(state.restarts, song ? song->dir.str() : std::string());
        PlayRestartSound(sys, sys.svc.players.master_player(), state.restarts.count);
      }
      sys.global().GameplayReloadCheck = true;
    };
    entrance.update = [&sys](double) {
      EntranceState& state = State(sys);
      // The tiny addend keeps rounding from delaying the end by an update. A build begun at 10.0
      // ends with the first update from about 12.43 on.
      if (!state.building_since ||
          sys.svc.clock.seconds() - *state.building_since + 1e-9 < kEntranceSeconds)
        return;
      // Cleared so that the flag is raised once per build; otherwise later updates would undo the
      // reset made at the song's end.
      state.building_since.reset();
      sys.global().GameplayReloadCheck = true;
    };
    entrance.end = [&sys](bool) { State(sys).song_changes.reset(); };
    sys.keep(sys.svc.screens.add_behaviour(screen, std::move(entrance)));
  }
}

}  // namespace qlv
