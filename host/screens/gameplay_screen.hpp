#pragma once
// Gameplay in working form: the play as one pipeline. The song position runs on the game clock
// at the music rate from a negative lead-in (the screen configuration's "MinSecondsToMusic",
// 2 s when absent), through the song's tempo changes and stops. Each joined player's judge
// (`host/play/judge.*`) judges every note of the chart at its time (scripted, else W1 at offset
// 0; holds, rolls and mines too) against the player's judgment windows in force; each judgment
// is one typed `JudgmentEvent`, which the player's score keeper (`host/play/score_keeper.*`)
// counts (life meter, health, combo, dance points and the stage's statistics) and which reaches
// the system once, as the engine's judgment message. Each player's note field
// (`host/play/note_field_view.*`, "PlayerP1" with its "NoteField") scrolls the notes at the
// player's speed, in reverse and with mini as the player's options say, and holds the system's
// per-player graphics. The screen fails a player whose life runs out, and goes next when the
// song is over or every player failed. Back backs out; Start on a side nobody joined is told as
// the engine's `LateJoinRequested`.
// In a song played together the lead-in holds until the room starts the song and then runs to
// the room's first beat on the room's clock (the session service's `GetSecondsUntilSong`), so
// that every device's first beat falls together.
// The song pauses as the engine's does: its position, its music and the judging stand still
// together (the time paused is counted in whole clock ticks and left out of the song's) and go
// on from where they stopped. With the touch Back's pausing switched on, a touch-down on the
// touch Back pauses the song and reaches the input callbacks as a first press of Back.
// The song's sync (`host/play/host_sync_overlay.*`) hears the song begin, pause, resume and end,
// each judgment and each frame of play. With the engine preference "TouchPadOverlay" above 0 an
// on-screen pad lies under each player's notes from when the song starts or goes on again (2:
// the lanes drawn up from it too), and the touch service tells where it lies (`GetPadArea`).
// In course mode the songs of the master player's trail play in turn on the one screen
// (`host/play/course_play.*`). Life, combo, scripted judgments and the stage's statistics run
// on across the songs; the screen goes next after the last song, or when every player failed.
// In a Survival course (play mode Oni) each player's life is a clock (`host/play/time_life.hpp`):
// it runs down while the music plays, each judgment gives or takes the course's seconds, each
// song adds its own as it starts, and a player whose clock is empty fails. In a Battle
// (`host/play/battle.*`) each judgment pulls the tug of war and fills the side's attack meter,
// and an attack launched is told as the engine's `AttackLaunched`.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "host/play/course_play.hpp"
#include "host/play/judge.hpp"
#include "host/play/note_field_view.hpp"
#include "host/play/play_messages.hpp"
#include "host/play/score_keeper.hpp"
#include "host/screens/screen.hpp"
#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "platform/multiplayer.hpp"
#include "platform/touch_controls.hpp"
#include "scene/sprite.hpp"

namespace qlv::host {

class HostGameState;
class HostGameplay;
class HostMusic;
class HostProfiles;
class HostSongLibrary;
class HostTouchControls;
class HostSyncOverlay;

class GameplayScreen : public HostScreen, public PlayingScreen {
 public:
  // What the screen uses: every screen's parts and its own.
  struct Parts {
    HostScreen::Parts screen;
    HostGameState& game;
    HostGameplay& gameplay;
    HostSongLibrary& songs;
    Scripting& scripting;
    HostProfiles& profiles;
    HostMusic& music;
    HostTouchControls& touch;
    HostSyncOverlay& sync;
  };
  GameplayScreen(std::string name, Parts parts);
  void begin() override;
  void update(double dt) override;
  void press(PlayerNumber pn, const std::string& button) override;

  // The song position the screen plays at now (music seconds).
  double music_seconds() const { return music_seconds_; }

  // ---- PlayingScreen
  bool offers(std::string_view operation) const override;
  bool CanPause() const override;
  void SetTouchBackPauses(bool on) override { touch_back_pauses_ = on; }
  void PauseGame(bool pause) override;
  bool IsPaused() const override { return paused_; }
  void BackOut() override;
  void GiveUp() override;
  // A build without the operation ("CanPause", "SetTouchBackPauses").
  void withdraw(const std::string& operation) { withdrawn_.insert(operation); }
  bool touch_back_pauses() const { return touch_back_pauses_; }

 protected:
  bool draws_stand_in() const override { return false; }
  void build(scene::Frame& content, double w, double h) override;
  // The song's background, "SongBackground": its picture (else its jacket, else its banner)
  // cut to cover the screen, behind the underlay and the notes.
  void build_beneath(scene::Frame& root, double w, double h) override;

 private:
  Parts parts_;
  // One joined player's play: the judge of the player's chart, the score it comes to and the
  // note field that shows it.
  struct Player {
    Player(PlayerNumber side, JudgmentScript script, PlayerStageStats& stats)
        : pn(side), judge(side, std::move(script)), score(stats) {}
    PlayerNumber pn;
    Judge judge;
    ScoreKeeper score;
    NoteFieldView view;
    bool fail_midway = false;
    bool shares_field = false;  // the routine: only this player's notes of the shared chart
    scene::Actor* combo_graphic = nullptr;
    // In a Battle: the attack changes and the song's options the current options were last
    // made from (none yet: -1).
    int attacks_seen = -1;
    PlayerOptions attack_base;
  };

  // The chart totals a player's score counts against: the trail's in a course.
  const RadarValues* totals_of(PlayerNumber pn) const;
  // The player's current chart, judged from its first note with the player's windows.
  void load_chart(Player& p);
  // The current song starts from its lead-in, at that time of the screen.
  void start_song(double at);
  // In a song played together: the lead-in holds until the room starts the song, then runs to
  // the room's first beat on the room's clock.
  void follow_room();
  MultiplayerStage room_stage_;  // kept, so that following the room makes nothing
  void load_next_course_song();
  // The song background shows the current song's picture (none: only its black).
  void show_song_background();
  // In a Survival course: the seconds the current song adds to each player's clock, and the
  // clocks running down over a frame of the song.
  void add_song_seconds();
  void run_clocks(double dt);
  // Judges what is due of the player's chart; true when anything was due.
  bool judge_due(Player& p);
  // One judgment on its way: counted (after the meter drained, for a scripted failure), shown
  // on the note field and told to the system.
  void count(Player& p, const JudgmentEvent& e, bool roll, bool drain);
  void scroll(Player& p);
  // In a Battle: the judgment moves the tug and the side's meter, and may launch an attack.
  void hear_in_battle(PlayerNumber pn, const JudgmentEvent& e);
  // In a Battle: the player's current options are the song's with the attacks in force on
  // the side over them, made again only when either changed.
  void dress_for_attacks(Player& p);
  // The routine's statistics from both players' (the routine style only).
  void tally_routine();
  void finish();
  // Seconds of the screen's time the song has played: the time paused left out.
  double played() const;
  // A touch-down on the touch Back while its pausing is on: the pause, and Back to the callbacks.
  void hear_touch_back();
  // The on-screen pad as the preference "TouchPadOverlay" has it now.
  void show_pad();

  std::array<std::optional<Player>, 2> players_;
  std::optional<CoursePlay> course_;
  std::optional<PlayMessages> tell_;
  double rate_ = 1, lead_in_ = 2, end_second_ = 0, music_seconds_ = 0;
  double song_start_ = 0;  // when the current song's lead-in began (screen time)
  // The stage's second of the current song's second 0: in a course, the earlier songs' last
  // seconds together (what the life record counts in).
  double stage_offset_ = 0;
  // The song's music as the host's music plays it, kept on the song's seconds.
  HostMusic* music_ = nullptr;
  std::string music_path_;
  bool done_ = false, routine_ = false, battle_ = false;
  bool paused_ = false, touch_back_pauses_ = false, leaving_ = false;
  std::int64_t paused_ticks_ = 0, pause_began_ = 0;
  std::set<std::string, std::less<>> withdrawn_;
  Subscription ending_;
  // The on-screen pad: under each player's notes, and the lanes drawn up from it.
  scene::Frame* pad_ = nullptr;
  scene::Frame* pad_lanes_ = nullptr;
  PadArea pad_area_;
  scene::Sprite* song_picture_ = nullptr;
  double song_picture_w_ = 0, song_picture_h_ = 0;
};

}  // namespace qlv::host
