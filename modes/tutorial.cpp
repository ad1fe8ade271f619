/*
 * Leads players into the Tutorial, a lesson on one fixed song, and puts things back afterwards.
 * Choice marks the mode in the environment and On reads that mark. Prepare sets the song and
 * charts and notes the stages left and any event mode it turned on; SetUpGameplay then forces the
 * lesson's options, and Return must follow the lesson to restore from those notes. The lesson
 * itself is a list of timed events that BuildScript writes through Author and Script hands out.
 */
#include "modes/tutorial.hpp"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/later_subsystems.hpp"
#include "core/player_options.hpp"
#include "core/screen_names.hpp"
#include "gameplay/play_mode_seams.hpp"
#include "modes/tutorial_overlay.hpp"
#include "platform/environment.hpp"
#include "platform/game_options.hpp"
#include "platform/log.hpp"
#include "platform/machine.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"

namespace qlv::Tutorial {
namespace {

std::string Text(const ModesContext& cx, const char* key) {
  return cx.theme.get_string("QLVTutorial", key);
}

// Prepare writes under this key, and Return reads and removes it, so both must build it the same
// way.
std::string StagesKey(PlayerNumber pn) {
  return "QLVTutorialStages" + std::string(ShortName(pn));
}

// The timeline's authoring forms, each adding one or two events in order.
class Author {
 public:
  using Panels = std::initializer_list<const char*>;
  // `beat` places the event in the song; `at` and `length` are seconds counted from there. With
  // 0.4 s a beat, say(505, 9.5, 8.5) starts at 202 + 9.5 = 211.5 s and ends at 220 s, with the
  // song. Lines shown together take different rows.
  void say(double beat, double at, double length, const char* key, int row = 1) {
    TutorialEvent& e = add("say", beat, at);
    e.length = length;
    e.key = key;
    e.row = row;
  }
  void floor(double beat, double at, bool shown) { add("floor", beat, at).shown = shown; }
  // A flash is a hold of 0.3 s starting on the beat itself.
  void flash(double beat, Panels panels) { hold(beat, 0, 0.3, panels); }
  void hold(double beat, double at, double length, Panels panels) {
    TutorialEvent& e = add("flash", beat, at);
    e.length = length;
    e.panels.assign(panels.begin(), panels.end());
  }
  void center(double beat) { add("center", beat, 0).length = 0.3; }
  void point(double beat, double at, double length, const char* what) {
    TutorialEvent& e = add("point", beat, at);
    e.length = length;
    e.what = what;
  }
  void life(double beat, double at, std::optional<double> level) {
    add("life", beat, at).level = level;
  }
  void judgments(double beat, bool shown) { add("judgments", beat, 0).shown = shown; }
  void veil(double beat, double at, double length) { add("veil", beat, at).length = length; }
  // "Go" comes 3.5 s after the beat, which is 8.75 beats, so a try's first step has to fall later
  // than that: 10 beats on for the final pattern, 12 for the other tries.
  void go(double beat, const char* key) {
    say(beat, 2, 3.3, key, 1);
    say(beat, 3.5, 2, "Go", 2);
  }
  // Placed by seconds instead of a beat, so it does not go through add, and `beat` and `at` keep
  // their defaults.
  void dark(double seconds, double length, Panels panels) {
    TutorialEvent e;
    e.kind = "dark";
    e.seconds = seconds;
    e.length = length;
    e.panels.assign(panels.begin(), panels.end());
    events_.push_back(std::move(e));
  }
  // Moves the events out, so it is called once, when the script is complete.
  std::vector<TutorialEvent> take() { return std::move(events_); }

 private:
  // The reference points into the vector and holds only until the next event is added; each form
  // fills in its event before adding another.
  TutorialEvent& add(const char* kind, double beat, double at) {
    TutorialEvent e;
    e.kind = kind;
    e.beat = beat;
    e.at = at;
    events_.push_back(std::move(e));
    return events_.back();
  }
  std::vector<TutorialEvent> events_;
};

// Flashes on every second beat from `beat`, the panels taking turns.
void Alternate(Author& a, double beat, int count, std::initializer_list<Author::Panels> turns) {
  const auto* first = turns.begin();
  // The turns wrap around: 8 flashes from beat 168 with Up and Down put Up on 168, 172, 176 and
  // 180 and Down on the even beats between. `turns` must not be empty, since its size is the
  // divisor.
  for (int i = 0; i < count; ++i) a.flash(beat + 2 * i, first[i % turns.size()]);
}

// The lesson on the training song (150 beats a minute): its beats are where the chart's steps
// of each try fall (docs/song-format.md, "The training song").
std::vector<TutorialEvent> BuildScript() {
  // Events stay in the order written here, which is not strictly by time: the dark ones come last,
  // though the first of them starts at 36 s.
  Author a;
  const Author::Panels all{"Left", "Down", "Up", "Right"};
  // Welcome.
  a.veil(-8, 0, 9);
  // The three lines come in a second apart and leave together, 6.2 s after beat -8.
  a.say(-8, 0.2, 6, "Welcome1", 1);
  a.say(-8, 1.2, 5, "Smile", 2);
  a.say(-8, 2.2, 4, "Welcome2", 3);
  // How to play.
  a.say(16, 0, 4, "HowToPlay1");
  a.floor(16, 0.5, true);
  a.flash(20, all);
  a.flash(22, all);
  a.floor(26, 0, false);
  a.say(28, 0, 4, "HowToPlay2");
  a.point(28, 0, 4, "targets");
  a.say(40, 0, 5, "HowToPlay3", 1);
  a.say(40, 0, 5, "HowToPlay4", 2);
  // The notes.
  a.say(56, 0, 4, "NotesIntro");
  a.say(66, 0, 4, "NotesDemo1");
  a.point(66, 0.5, 3, "now");
  // The judgments stay hidden until beat 112, shortly before the first try's steps begin at 116.
  a.judgments(78, false);
  // A first try, on Right.
  a.say(80, 0, 4, "TryIt1a");
  a.floor(80, 0, true);
  a.flash(86, {"Right"});
  a.flash(88, {"Right"});
  a.say(92, 0, 4, "TryIt1b", 1);
  a.say(92, 0, 4, "TryIt1c", 2);
  // 1.6 s is 4 beats, so the panel goes out at beat 104, just as the call to go begins.
  a.hold(100, 0, 1.6, {"Right"});
  a.go(104, "Go1");
  a.judgments(112, true);
  Alternate(a, 116, 4, {{"Right"}});
  // The judgments.
  a.floor(126, 0, false);
  a.say(128, 0, 5, "Flashes1", 1);
  a.say(128, 0, 5, "Flashes2", 2);
  a.point(128, 0.5, 4, "judgments");
  // A try on Up and Down.
  a.say(144, 0, 4, "TryIt2");
  a.floor(144, 0, true);
  a.flash(150, {"Up"});
  a.flash(152, {"Down"});
  a.go(156, "Go2");
  Alternate(a, 168, 8, {{"Up"}, {"Down"}});
  // The meters.
  a.floor(186, 0, false);
  a.say(188, 0, 4, "Meters1");
  a.say(198, 0, 4, "Meters2");
  // The life gauge at five levels, then the players' own again.
  a.say(210, 0, 4, "LifeMeter1");
  // 26 s is 65 beats: the pointer stays on the gauge through all its levels, to beat 275, and
  // leaves just before the song bar's turn at 276.
  a.point(210, 0, 26, "life");
  a.life(214, 0, 0.5);
  a.say(220, 0, 4, "LifeMeter2");
  a.life(222, 0, 1.0);
  a.say(230, 0, 4, "LifeMeter3");
  a.life(232, 0, 0.25);
  a.say(240, 0, 4, "LifeMeter4");
  a.life(242, 0, 0.08);
  a.say(250, 0, 4, "LifeMeter5");
  a.life(252, 0, 0.0);
  a.say(260, 0, 4, "LifeMeter6");
  a.life(268, 0, std::nullopt);
  // The song bar.
  a.say(276, 0, 4, "SongBar1");
  a.point(276, 0, 8, "progress");
  a.say(286, 0, 4, "SongBar2");
  // Faster steps.
  a.say(296, 0, 4, "FinalIntro");
  a.floor(306, 0, true);
  a.say(306, 0, 4, "MoveFaster1");
  // One event a beat, eight in all, from 308 to 315.
  for (int beat = 308; beat < 316; ++beat) a.center(beat);
  a.floor(318, 0, false);
  a.say(318, 0, 4, "MoveFaster2");
  a.say(328, 0, 4, "MoveFaster3");
  // A try on Up and Right.
  a.floor(338, 0, true);
  a.say(338, 0, 4, "TryIt3a");
  a.flash(344, {"Up"});
  a.flash(346, {"Right"});
  a.say(348, 0, 4, "TryIt3b");
  a.hold(356, 0, 1.6, {"Up", "Right"});
  a.go(360, "Go3");
  Alternate(a, 372, 8, {{"Up"}, {"Right"}});
  // Jumps.
  a.say(392, 0, 4, "Jumps1");
  a.say(400, 0, 4, "Jumps2");
  a.hold(404, 0, 1.6, {"Left", "Right"});
  // 4.4 s is 11 beats, to beat 421, which is when the "Go4" line appears (416 and 2 s).
  a.hold(410, 0, 4.4, {"Left", "Right"});
  a.go(416, "Go4");
  Alternate(a, 428, 4, {{"Left", "Right"}});
  a.go(436, "Go5");
  Alternate(a, 448, 4, {{"Up", "Down"}});
  // The final pattern.
  a.say(458, 0, 4, "Final");
  a.flash(462, all);
  a.flash(464, all);
  a.go(466, "Go6");
  // There are as many flashes as turns, so each turn is shown once, from beat 476 to 502, before
  // the wrap-up at 505.
  Alternate(a, 476, 14,
            {{"Left"},
             {"Down"},
             {"Up"},
             {"Right"},
             {"Left", "Right"},
             {"Up", "Down"},
             {"Left"},
             {"Right"},
             {"Down"},
             {"Up"},
             {"Left", "Right"},
             {"Up", "Down"},
             {"Left"},
             {"Right"}});
  // Wrap-up, over a veil to the end of the song (beat 505 falls at 202 s of its 220).
  a.veil(505, 0, 18);
  a.say(505, 0.5, 4, "WrapUp1", 1);
  a.say(505, 0.5, 4, "WrapUp2", 2);
  a.say(505, 5, 4, "PickSongs");
  a.say(505, 9.5, 8.5, "Goodbye", 1);
  a.say(505, 9.5, 8.5, "Smile", 2);
  // The panels each try does not use, in seconds from beat 0.
  a.dark(36, 14, {"Left", "Down", "Up"});
  a.dark(65, 9, {"Left", "Right"});
  a.dark(147, 9, {"Left", "Down"});
  a.dark(169, 6, {"Up", "Down"});
  a.dark(177, 24, {"Left", "Right"});
  return a.take();
}

}  // namespace

// The answer points into the song's own list of steps and is good only while that list stays
// unchanged.
const Steps* BeginnerChart(const Song& song) {
  for (const Steps& steps : song.steps)
    if (steps.steps_type == "StepsType_Dance_Single" && steps.difficulty == "Difficulty_Beginner")
      return &steps;
  return nullptr;
}

const Song* TrainingSong(const ModesContext& cx) {
  const Song* song = cx.songs.find(kSongPath);
  // A song that is locked or has no Beginner chart counts as missing, so whoever gets a song here
  // can rely on its chart.
  if (!song || song->locked_disabled || !BeginnerChart(*song)) return nullptr;
  return song;
}

std::optional<std::string> Unavailable(const ModesContext& cx) {
  // The game is checked first; having no current game gives the same reason as having another one.
  if (cx.style.current_game() != std::optional<std::string>("dance")) return Text(cx, "NeedsDance");
  if (!TrainingSong(cx)) return Text(cx, "NeedsPack");
  return std::nullopt;
}

bool On(const ModesContext& cx) {
  const auto mode = cx.env.env("QLVMode");
  return mode && *mode == "Tutorial";
}

std::string Choice(const ModesContext& cx) {
  // Only a name: choosing it sets neither mode, style nor screen.
  if (Unavailable(cx)) return "name,Tutorial";
  int joined = 0;
  for (PlayerNumber pn : kPlayers) joined += cx.players.is_side_joined(pn) ? 1 : 0;
  // The QLVMode set here is what On looks for.
  return std::string("name,Tutorial; playmode,Regular; setenv,QLVMode,Tutorial; style,") +
         (joined > 1 ? "versus" : "single") + "; screen,ScreenProfileLoad";
}

std::string Prepare(const ModesContext& cx) {
  const Song* song = TrainingSong(cx);
  // Nothing has been changed at this point, so going back to the mode selection needs no clean-up.
  if (!song) {
    cx.log.warn(std::string("The training song ") + kSongPath + " cannot be played here");
    return kScreenSelectPlayMode2;
  }
  const Steps* chart = BeginnerChart(*song);
  cx.selection.set_current_song(song);
  for (PlayerNumber pn : kPlayers) {
    if (!cx.players.is_human_player(pn)) continue;
    cx.selection.set_current_steps(pn, chart);
    // Kept as text for each human player until Return reads it.
    cx.env.set_env(StagesKey(pn), std::to_string(cx.stages.stages_left(pn)));
  }
  // The note is made only when event mode was off before, so that Return does not switch it off on
  // a machine that was already in it.
  if (!cx.machine.is_event_mode()) {
    cx.machine.set_temporary_event_mode(true);
    cx.env.set_env("QLVTutorialEvent", "1");
  }
  return kScreenGameplayTutorial;
}

PlayerOptions LessonOptions(const std::string& noteskin, double mini_percent) {
  // Starts from the defaults, so that the player's other modifiers do not reach the lesson.
  PlayerOptions o;
  o.noteskin = noteskin;
  o.speed_type = 'C';
  o.speed = 150;
  o.set("Overhead", 1);
  // With failing off, an empty life gauge does not end the lesson.
  o.fail_type = FailType::Off;
  // Rounded to a whole percent first: 35 and 35.4 both give 0.35.
  o.set("Mini", static_cast<double>(std::lround(mini_percent)) / 100);
  return o;
}

void SetUpGameplay(const ModesContext& cx) {
  // Asked through the registry, so that a later definition of On counts here too.
  if (!cx.functions.call(fn::Tutorial::On)) return;
  GameOptions& options = cx.options;
  for (PlayerNumber pn : kPlayers) {
    if (!cx.players.is_human_player(pn)) continue;
    // The Mini as the player's option row holds it ("35%"), by which the HUD is laid out.
    const double mini = OptionNumber(cx.player(pn).ActiveModifiers.Mini, "%");
    // The preferred options are only read; the lesson's go to the stage level, which leaves the
    // player's own choice as it was.
    options.set_player_options(
        pn, ModsLevel::Stage,
        LessonOptions(options.player_options(pn, ModsLevel::Preferred).noteskin, mini));
  }
}

void Return(const ModesContext& cx) {
  GameEnvironment& env = cx.env;
  for (PlayerNumber pn : kPlayers) {
    const auto kept = env.env(StagesKey(pn));
    // Without a note there is nothing to give back, so a second call of Return changes nothing.
    if (!kept) continue;
    if (cx.players.is_human_player(pn)) {
      const int want = SaturatingInt(std::strtod(kept->c_str(), nullptr));
      // A stage that adds nothing ends the return rather than looping on it.
      for (int left = cx.stages.stages_left(pn); left < want;) {
        cx.stages.add_stage_to_player(pn);
        const int now = cx.stages.stages_left(pn);
        if (now <= left) {
          cx.log.warn("The stages kept before the Tutorial could not all be given back");
          break;
        }
        left = now;
      }
    }
    // Removed for a side without a human as well, so that an old count does not reach a later
    // player.
    env.remove_env(StagesKey(pn));
  }
  if (env.env("QLVTutorialEvent")) {
    cx.machine.set_temporary_event_mode(false);
    env.remove_env("QLVTutorialEvent");
  }
}

const std::vector<TutorialEvent>& Script() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<TutorialEvent> script = BuildScript();
  return script;
}

void DefineTutorial(const ModesContext& cx) {
  FunctionRegistry& f = cx.functions;
  // The callbacks keep the context by reference, so it must live as long as they can be called.
  f.define(fn::Tutorial::On, [&cx] { return On(cx); });
  f.define(fn::Tutorial::Prepare, [&cx] { return Prepare(cx); });
  f.define(fn::Tutorial::SetUpGameplay, [&cx] { SetUpGameplay(cx); });
  f.define(fn::Tutorial::Overlay, [&cx] { return TutorialOverlay::Layer(cx); });
}

}  // namespace qlv::Tutorial
