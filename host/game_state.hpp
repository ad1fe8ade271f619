#pragma once
// The host's current game: sides and players, coins, style, modes, songs, options and stages.
// One object implements every concern's interface, since a join, a stage's end and the like
// reach across them (a join sets the stages, an unjoin drops the chart).

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/play/time_life.hpp"
#include "platform/environment.hpp"
#include "platform/game_options.hpp"
#include "platform/machine.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/song_position.hpp"
#include "platform/song_selection.hpp"
#include "platform/stages.hpp"

namespace qlv::host {

class HostPreferences;
class HostSongLibrary;

class HostGameState : public Players,
                      public Machine,
                      public PlayStyle,
                      public Stages,
                      public SongSelection,
                      public GameOptions,
                      public SongPosition,
                      public GameEnvironment {
 public:
  HostGameState(HostPreferences& prefs, HostSongLibrary& songs);
  HostPreferences& prefs() { return prefs_; }

  // Players and sides. A joined side is enabled and human unless its controller says otherwise;
  // a side a CPU controls is enabled without being joined. In a Battle (play mode Battle or
  // Rave) with one side joined the computer plays the other.
  bool is_human_player(PlayerNumber pn) const override;
  bool is_player_enabled(PlayerNumber pn) const override;
  bool is_side_joined(PlayerNumber pn) const override;
  PlayerNumber master_player() const override;
  PlayerController controller(PlayerNumber pn) const override;
  // Joins without paying, as a scripted join does. The first joined side is the master.
  void join_player(PlayerNumber pn) override;
  bool join_from_input(PlayerNumber pn) override { return try_join(pn); }
  void unjoin_player(PlayerNumber pn) override;
  std::optional<ProfileInfo> profile(PlayerNumber pn) const override;

  // A player pressing Start to join: in pay mode (outside event mode) this takes one credit
  // (CoinsPerCredit, as the theme counts credits), none for the second side under
  // "Premium_2PlayersFor1Credit".
  // false, and nothing changes, without enough coins. true for a side already joined.
  // A second side joining a one-player style ("single") makes it the two-player style of the
  // same columns ("versus"); while the style has none, or one player plays both pads, the side
  // may not join. A side leaving a two-player style leaves the other on the one-player style
  // of the same columns.
  bool try_join(PlayerNumber pn);
  // The coins a join of this side would take now.
  int join_cost(PlayerNumber pn) const;
  // The game ends as the machine goes back to its attract loop: nobody joined, no profiles, no
  // style, song or charts. The coins stay.
  void reset_game() override;
  void set_controller(PlayerNumber pn, PlayerController c);
  void set_profile(PlayerNumber pn, std::optional<ProfileInfo> profile);

  // Money and machine.
  CoinMode coin_mode() const override;
  int coins() const override { return coins_; }
  Premium premium() const override;
  bool is_event_mode() const override;
  void set_temporary_event_mode(bool on) override { temporary_event_mode_ = on; }
  // The coins stay from 0 to the largest int.
  void insert_coins(int n) { coins_ = std::max(0, SaturatingAdd(coins_, n)); }
  void InsertCoin(int coins) override { insert_coins(coins); }
  // The host's browser only keeps what it was asked to open.
  bool OpenUrl(const std::string& url) override {
    if (!has_browser_) return false;
    opened_urls_.push_back(url);
    return true;
  }
  void set_browser(bool on) { has_browser_ = on; }
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }
  void set_coins(int n) { coins_ = std::max(0, n); }

  // Game, style and modes.
  std::optional<std::string> current_game() const override { return game_; }
  const Style* current_style() const override { return style_; }
  // Picks a style of the current game by name; false (and no change) for an unknown name.
  bool set_style(const std::string& name) override;
  PlayMode play_mode() const override { return play_mode_; }
  bool is_course_mode() const override { return course_mode_; }
  // Nothing plays a build that cannot name its game. Clears the style.
  void set_current_game(std::optional<std::string> game);
  void set_play_mode(PlayMode mode) override { play_mode_ = mode; }
  void apply_game_command(const std::string& command) override;
  // The play mode as song selection changes it: the course modes (Nonstop, Oni, Endless) turn
  // course mode on and the others off; a change of course mode leaves no current course.
  bool change_play_mode(PlayMode mode) override;
  void set_course_mode(bool on) { course_mode_ = on; }
  void clear_style() { style_ = nullptr; }
  // The styles of a game, in the engine's order.
  static const std::vector<Style>& styles_of(const std::string& game);
  std::vector<Style> game_styles() const override {
    return game_ ? styles_of(*game_) : std::vector<Style>{};
  }

  // Songs and charts.
  const Song* current_song() const override { return song_; }
  void set_current_song(const Song* song) override { song_ = song; }
  const Steps* current_steps(PlayerNumber pn) const override { return steps_[idx(pn)]; }
  const HostSongLibrary& songs() const { return songs_; }
  // A chart of the library chosen to play has its notes read from its song file.
  void set_current_steps(PlayerNumber pn, const Steps* steps) override;
  const Trail* current_trail(PlayerNumber pn) const override;
  void set_current_trail(PlayerNumber pn, std::optional<Trail> trail);
  const Course* current_course() const override {
    return course_mode_ && course_ ? &*course_ : nullptr;
  }
  void set_current_course(std::optional<Course> course) { course_ = std::move(course); }
  void clear_current_course() override { course_.reset(); }
  // What each judgment gives a Survival course's clock: the current course's.
  const TimeGains& time_gains() const { return time_gains_; }
  void set_time_gains(const TimeGains& gains) { time_gains_ = gains; }
  void set_current_trail(PlayerNumber pn, const Trail& trail) override {
    set_current_trail(pn, std::optional<Trail>(trail));
  }
  // The current course's trails, as course mode starts it (`StartCourse`).
  std::vector<Trail> playable_trails() const override { return course_trails_; }
  void set_playable_trails(std::vector<Trail> trails) { course_trails_ = std::move(trails); }
  std::optional<std::string> preferred_difficulty(PlayerNumber pn) const override {
    return preferred_difficulty_[idx(pn)];
  }
  void set_preferred_difficulty(PlayerNumber pn, const std::string& difficulty) override {
    preferred_difficulty_[idx(pn)] = difficulty;
  }
  bool offers_preferred_vpx_difficulty() const override { return true; }
  std::optional<std::string> preferred_vpx_difficulty(PlayerNumber pn) const override {
    return preferred_vpx_difficulty_[idx(pn)];
  }
  void set_preferred_vpx_difficulty(PlayerNumber pn,
                                    std::optional<std::string> difficulty) override {
    preferred_vpx_difficulty_[idx(pn)] = std::move(difficulty);
  }
  int course_entry_index() const override { return course_entry_; }
  void set_course_entry_index(int index) { course_entry_ = index; }
  bool is_long_ver(const Song& song) const override;
  bool is_marathon_ver(const Song& song) const override;
  // Stages a song costs as the engine counts them: 3 marathon, 2 long, else 1.
  int stage_cost(const Song& song) const;

  // Stages.
  int stages_left(PlayerNumber pn) const override { return stages_left_[idx(pn)]; }
  void add_stage_to_player(PlayerNumber pn) override { ++stages_left_[idx(pn)]; }
  // The most stages left of any joined human player; nothing while nobody is joined.
  std::optional<int> most_stages_left_for_any_human_player() const override;
  int current_stage_index() const override { return stages_played_; }
  const PlayerStageStats& current_stage_stats(PlayerNumber pn) const override {
    return stage_stats_[idx(pn)];
  }
  void set_stages_left(PlayerNumber pn, int n) { stages_left_[idx(pn)] = n; }
  PlayerStageStats& mutable_stage_stats(PlayerNumber pn) { return stage_stats_[idx(pn)]; }
  // The routine's statistics, while the current style is the routine (two players sharing the
  // sides); whatever plays the stage keeps them.
  const PlayerStageStats* routine_stage_stats() const override;
  PlayerStageStats& mutable_routine_stage_stats() { return routine_stats_; }
  const PlayerStageStats* played_stage_stats(PlayerNumber pn, int rounds_ago) const override;
  // Keeps each joined player's statistics of the stage just played among the stages they
  // played this game (forgotten as the next game begins).
  void keep_played_stages();
  // The games begun since the start (each `reset_game` begins one): what is kept "for this
  // game" elsewhere is kept under it.
  int game_number() const { return game_number_; }
  // Ends the stage just played: every joined player's stages left drop by the current song's
  // cost (1 without a song), and all drop to 0 when every joined player failed. Event mode
  // takes no stages. Counts the stage.
  void end_stage();
  // Stages ended since the start.
  int stages_played() const { return stages_played_; }
  // The workout's session: the steps each player hit and the gameplay seconds of the stages
  // ended since the last reset, and of the stage under way (begun by the gameplay screen, its
  // seconds counted while its music plays, ended by end_stage() or abandoned when backed out).
  void begin_stage();
  void add_stage_seconds(double seconds) { stage_seconds_ += seconds; }
  void abandon_stage();
  void reset_session();
  bool stage_under_way() const { return stage_under_way_; }
  // Steps hit: taps and hold heads judged W1 to W5.
  int session_steps(PlayerNumber pn, bool playing) const;
  double session_seconds(bool playing) const;

  // Options. Setting the Preferred level also sets Stage, Song and Current.
  const PlayerOptions& player_options(PlayerNumber pn, ModsLevel level) const override;
  void set_player_options(PlayerNumber pn, ModsLevel level, const PlayerOptions& o) override;
  std::vector<std::string> player_options_words(PlayerNumber pn, ModsLevel level) const override;
  static std::vector<std::string> OptionsWords(const PlayerOptions& o);
  std::string player_options_text(PlayerNumber pn, ModsLevel level) const override;
  std::string options_text(const PlayerOptions& o) const override;
  void set_player_options_text(PlayerNumber pn, ModsLevel level, const std::string& text) override;
  // The machine's defaults are the engine preference "DefaultModifiers" read as options words.
  void reset_player_options(PlayerNumber pn) override;
  void apply_game_command(PlayerNumber pn, const std::string& command) override;
  // The game commands carried out, oldest first (the latest 64).
  struct AppliedCommand {
    PlayerNumber pn = PlayerNumber::P1;
    std::string command;
  };
  const std::vector<AppliedCommand>& applied_commands() const { return applied_commands_; }
  // Reads a comma-separated text of options words over `o`; "clearall" first puts every option
  // back to the engine's defaults.
  static void ReadOptionsWords(const std::string& text, PlayerOptions& o);
  // Setting the Preferred level also sets Stage, Song and Current; the music rate plays at the
  // Current level.
  const SongOptions& song_options(ModsLevel level) const override;
  void set_song_options(ModsLevel level, const SongOptions& o) override;

  // Song position: set by whatever plays the song; the beat follows the current song's tempo.
  double music_seconds() const override { return music_seconds_; }
  double song_beat() const override;
  // The beat at any second of the current song.
  double song_beat_at(double seconds) const;
  void set_music_seconds(double seconds) { music_seconds_ = seconds; }

  std::optional<std::string> env(const std::string& key) const override;
  void set_env(const std::string& key, const std::string& value) override { env_[key] = value; }
  void remove_env(const std::string& key) override { env_.erase(key); }
  std::string stats_prefix() const override { return stats_prefix_; }
  void set_stats_prefix(const std::string& prefix) override { stats_prefix_ = prefix; }

 private:
  bool has_browser_ = true;
  std::vector<std::string> opened_urls_;
  static std::size_t idx(PlayerNumber pn) { return static_cast<std::size_t>(pn); }
  bool battle_computer(PlayerNumber pn) const;
  // The current game's first style of that type with the current style's columns; null
  // without a style or such a style.
  const Style* StyleFor(StyleType type) const;
  double pref_number(const char* name, double fallback) const;

  HostPreferences& prefs_;
  HostSongLibrary& songs_;
  std::array<bool, 2> joined_{false, false};
  std::array<PlayerController, 2> controllers_{PlayerController::Human, PlayerController::Human};
  std::array<std::optional<ProfileInfo>, 2> profiles_;
  PlayerNumber master_ = PlayerNumber::P1;
  int coins_ = 0;
  bool temporary_event_mode_ = false;
  std::optional<std::string> game_ = "dance";
  const Style* style_ = nullptr;
  PlayMode play_mode_ = PlayMode::Regular;
  bool course_mode_ = false;
  const Song* song_ = nullptr;
  std::array<const Steps*, 2> steps_{nullptr, nullptr};
  std::array<std::optional<Trail>, 2> trails_;
  std::optional<Course> course_;
  TimeGains time_gains_ = TimeGains::Usual();
  std::vector<Trail> course_trails_;
  std::array<std::optional<std::string>, 2> preferred_difficulty_;
  // Each player starts on the lowest difficulty as they join.
  std::array<std::optional<std::string>, 2> preferred_vpx_difficulty_;
  int course_entry_ = 0;
  std::array<int, 2> stages_left_{0, 0};
  std::array<PlayerStageStats, 2> stage_stats_;
  std::array<int, 2> session_steps_{0, 0};
  double session_seconds_ = 0, stage_seconds_ = 0;
  bool stage_under_way_ = false;
  PlayerStageStats routine_stats_;
  std::array<std::vector<PlayerStageStats>, 2> played_;  // this game's, oldest first
  int game_number_ = 0;
  std::vector<AppliedCommand> applied_commands_;
  int stages_played_ = 0;
  std::array<std::array<PlayerOptions, 4>, 2> options_;
  std::array<SongOptions, 4> song_options_;
  double music_seconds_ = 0;
  std::map<std::string, std::string> env_;
  std::string stats_prefix_;
};

}  // namespace qlv::host
