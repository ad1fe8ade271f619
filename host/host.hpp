#pragma once
// The reference host: a headless, deterministic implementation of every platform service.
// Tests and the program construct one and hand services() to the system.

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "host/calendar.hpp"
#include "host/clock.hpp"
#include "host/devices/bluetooth.hpp"
#include "host/devices/card_readers.hpp"
#include "host/devices/display.hpp"
#include "host/devices/input.hpp"
#include "host/devices/lights.hpp"
#include "host/devices/memory_cards.hpp"
#include "host/devices/soft_keyboard.hpp"
#include "host/devices/touch_controls.hpp"
#include "host/devices/trackpad.hpp"
#include "host/devices/wifi.hpp"
#include "host/engine_info.hpp"
#include "host/files/data_dir.hpp"
#include "host/files/file_system.hpp"
#include "host/files/ini.hpp"
#include "host/files/preferences.hpp"
#include "host/files/profiles.hpp"
#include "host/files/screenshots.hpp"
#include "host/files/theme_prefs.hpp"
#include "host/files/workouts.hpp"
#include "host/frame_loop.hpp"
#include "host/game_state.hpp"
#include "host/gameplay.hpp"
#include "host/log.hpp"
#include "host/media/music.hpp"
#include "host/media/qr_codes.hpp"
#include "host/media/sound_player.hpp"
#include "host/media/textures.hpp"
#include "host/menu_timer.hpp"
#include "host/message_bus.hpp"
#include "host/net/embed_host.hpp"
#include "host/net/host_online_client.hpp"
#include "host/net/http_client.hpp"
#include "host/net/library.hpp"
#include "host/net/multiplayer.hpp"
#include "host/net/pack_sources.hpp"
#include "host/net/packages.hpp"
#include "host/net/play_links.hpp"
#include "host/net/websocket_client.hpp"
#include "host/play/host_sync_overlay.hpp"
#include "host/random.hpp"
#include "host/screen_manager.hpp"
#include "host/screens/dialogs.hpp"
#include "host/screens/host_option_rows.hpp"
#include "host/screens/music_wheel.hpp"
#include "host/screens/notefield_preview.hpp"
#include "host/screens/start_up_screen.hpp"
#include "host/scripting.hpp"
#include "host/songs/courses.hpp"
#include "host/songs/high_scores.hpp"
#include "host/songs/noteskins.hpp"
#include "host/songs/other_games.hpp"
#include "host/songs/song_beat.hpp"
#include "host/songs/song_library.hpp"
#include "host/songs/sync_check.hpp"
#include "host/text/fonts.hpp"
#include "host/theme_resources.hpp"
#include "host/worker_pool.hpp"
#include "platform/services.hpp"
#include "scene/runtime.hpp"

namespace qlv::host {

struct HostOptions {
  std::string data_dir = DefaultDataDir();  // the theme folder's real place
  std::string save_dir;   // real folder behind /Save; empty: a fresh folder under /tmp, removed
                          // when the host goes
  std::string songs_dir;  // real folder behind /Songs; empty: <data_dir>/songs
  std::string out_dir;    // where messages.log and log.txt go; empty: no log files
  bool errors_to_stderr = false;  // the log's errors also go to stderr
  // The songs are read by start_reading_songs(), off the frame loop, while frames show the
  // start-up screen; otherwise the host reads them as it is made.
  bool songs_off_frame_loop = false;
  std::string program_name = "Quorlavine";  // as the start-up screen names it
  // How long the songs may take before the start-up screen shows: a start that is ready sooner
  // shows nothing. The screen is pictured, once every song is read, only when this is 0.
  double start_up_quiet_seconds = 0.1;
};

class Host {
 public:
  explicit Host(HostOptions options = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // References into this host; packages is null unless enable_packages(true).
  Services services();

  HostPreferences prefs;
  HostGameState game;
  HostSongLibrary songs;
  HostCourses courses;  // read from the songs folder with the songs
  HostEngineInfo engine;
  HostThemeResources theme;
  HostThemePrefService theme_prefs;
  HostFileSystem files;
  HostDisplay display;
  TickClock clock;
  FixedCalendar calendar{&clock};
  SeededRandom random;
  HostMessageBus messages;
  Scripting scripting;
  HostMusicWheel wheel;
  // The fonts, pictures, sounds and render targets of every scene this host makes (fonts,
  // textures and sounds below); it outlives the screens. Also in scope for the host's lifetime,
  // for what is built outside the screen manager.
  scene::Runtime runtime;
  // The song's sync (AutoSync, the offset moved by hand) and its reports to the sync overlay.
  HostSyncOverlay sync{prefs, game, messages};
  HostScreenManager screens;
  HostTouchControls touch;
  HostSoftKeyboard soft_keyboard;
  HostInput input;
  FrameLoop loop;
  // What the scene's display objects measure and play with (through `runtime`) and the beat
  // their effects follow.
  HostFonts fonts;
  HostTextures textures;
  RecordingSoundPlayer sounds;
  HostSongBeat beat{game, prefs, &sync};
  HostLog log;
  HostMusic music{clock};
  HostNoteSkins noteskins{&files};
  HostProfiles profiles{files, game, log};
  HostWorkouts workouts{game, profiles};
  HostOptionRowService option_rows;
  HostHighScores high_scores{game, calendar, files, log};
  HostGameplay gameplay{game, prefs, &high_scores, &noteskins};
  HostLights lights{clock};
  HostTrackpad trackpad{clock};
  // The engine offers them as a display class once `engine` says so.
  HostNoteFieldPreviews notefield_previews{game};
  HostCardReaders cards;
  HostSyncCheck sync_check{songs, files, messages};
  HostDialogs dialogs{messages, display};
  HostMenuTimer menu_timer{screens, prefs, clock, messages, display};
  HostScreenshots screenshots{
      {files, game, screens, display, calendar, clock, fonts, textures, log}};
  HostQrCodes qr_codes;
  HostWorkers workers;
  // Transfers and sockets, handed on in the frame loop's network step.
  CurlHttpClient http{&files};
  BeastWebSocketClient websockets;
  // The session service (rooms on this network, online rooms and money matches' rooms),
  // offered once enable_multiplayer(true).
  HostMultiplayer multiplayer{websockets, messages};
  // The online-service client, offered once enable_online(true).
  HostOnlineClient quorlavine{{http, prefs, engine, files, messages, game, &cards, &profiles, &game,
                               [this](const std::string& name) { return profiles.create(name); },
                               &game}};
  // The native device services over the scripted world of a scenario.
  HostWifi wifi{messages};
  HostBluetooth bluetooth{messages};
  // USB sticks as memory cards, plugged into ports by the same world.
  HostMemoryCards memory_cards{files, profiles, prefs, messages};
  // The play-link service (a link reaches it through open()).
  HostPlayLinks playlinks{{http, files, songs, messages, game, screens, quorlavine, engine, log}};
  // The online libraries' packs and their downloads, offered with the online-service client.
  HostLibrary library{{http, files, songs, messages, quorlavine, log, game, screens}};
  // The package service (themes, noteskins, characters, game updates), offered once
  // enable_packages(true).
  HostPackageService packages{
      {http, files, messages, quorlavine, log, [this] { theme.load(); },
       [this](const std::vector<InstalledPackage>& installed) { take_noteskins(installed); },
       [this](const std::string& url) {
         opened_pages_.push_back(url);
         return true;
       }}};
  // The outside pack archive's client, offered with the online-service client.
  HostPackSources pack_sources{
      {http, files, songs, messages, quorlavine, prefs, log, [this](const std::string& url) {
         opened_pages_.push_back(url);
         return true;
       }}};
  // The pages the package service and the pack archive opened, in order.
  const std::vector<std::string>& opened_pages() const { return opened_pages_; }
  // Other dance games' songs, found from the preference HostOtherGames::kSetting.
  HostOtherGames othergames{{prefs, files, songs, log}};
  // The embedding host of the website's game; a page's game once embed.set_mode(...).
  HostEmbed embed;

  // One frame of the loop: the clock's tick, then input, ..., screen updates, ..., pictures.
  // While the songs are read off the frame loop, a start-up frame instead (see below).
  void frame();

  // ---- The start (with songs_off_frame_loop)
  // Starts reading the songs on a thread of their own; once only. Until they are read, each
  // frame is a start-up frame: the game clock stands and no host step runs; the start-up screen
  // shows the counts once the songs have taken longer than the quiet time, and is pictured (as a
  // screen named StartUpScreen::kName) once it has shown for half a second or as it goes; then
  // the frame waits up to a frame's time for the songs, and the frame that finds them read
  // reads the courses. Meanwhile nothing may touch the songs, the courses or the screens but the
  // frames, and the system must not start: the frames only read the file system (the reading
  // thread writes the library's cache), and the log takes lines from both.
  void start_reading_songs();
  // Whether the songs are read: at once without songs_off_frame_loop; else once a frame found
  // them read. Only then may the system start.
  bool songs_ready() const { return songs_ready_; }
  // How far the reading has come (the song folders found and looked at).
  const SongLoadProgress& song_progress() const { return song_progress_; }
  // The real folder behind /Songs; false, and nothing changed, once the songs are being read
  // or are read: the library's songs come from the folder they were read from.
  bool set_songs_dir(const std::string& dir);
  void set_start_up_quiet_seconds(double seconds) { options_.start_up_quiet_seconds = seconds; }

  void enable_packages(bool on) { packages_enabled_ = on; }
  void enable_multiplayer(bool on) { multiplayer_enabled_ = on; }
  void enable_online(bool on) {
    online_enabled_ = on;
    quorlavine.set_offered(on);
  }
  // Each network step first waits (a few seconds of real time at most) for every HTTP transfer
  // under way to finish, so that a run against the local service hears the same answers on the
  // same frames every time; `held` tells how many of them the service holds back on purpose,
  // which are not waited for.
  void settle_network(bool on, std::function<std::size_t()> held = {}) {
    settle_network_ = on;
    held_transfers_ = std::move(held);
  }
  // Trusts a certificate (PEM) for the HTTP and WebSocket clients' TLS (the local test
  // service's: tests and scenarios only).
  void trust_certificate(const std::string& pem) {
    http.trust_certificate(pem);
    websockets.trust_certificate(pem);
  }
  const HostOptions& options() const { return options_; }
  // The real folder behind /Save.
  const std::string& save_dir() const { return options_.save_dir; }
  // The session service's options on this host: its songs, audio offset, clicks and log.
  HostMultiplayerOptions multiplayer_options();
  // The SHA-256 of this host's copy of a song's file, by the song's key; empty without one.
  std::string song_checksum(const std::string& song) const;

 private:
  void write_system_message(const Value& params);
  void start_up_frame();
  // Takes in what the reading thread did, then reads the courses; the start-up screen goes.
  void songs_read();
  // The other games' noteskins join the engine's, each shown on the layer `OtherGames
  // bringing` as it comes (before the first screen).
  void bring_noteskins();

  HostOptions options_;
  bool owns_save_dir_ = false;
  bool packages_enabled_ = false;
  std::vector<std::string> opened_pages_;
  // Installed noteskin packages ("qlv.noteskin.<game>.<name>") join their game's list.
  void take_noteskins(const std::vector<InstalledPackage>& installed);
  // The theme folders in /Themes beside the built-in one, as the package service lists them
  // (installed by it or put in place by hand), none of them leaving, named as their package (or
  // their ThemeInfo.ini) calls them.
  std::vector<HostThemeResources::InstalledTheme> installed_themes() const;
  // A theme switch starts the game again in the new theme, from its first screen, as the next
  // frame's screens step begins (never inside the press that asked for it).
  bool theme_switched_ = false;
  bool online_enabled_ = false;
  bool multiplayer_enabled_ = false;
  bool settle_network_ = false;
  std::function<std::size_t()> held_transfers_;
  bool messages_failed_ = false;
  int stages_at_begin_ = 0;  // the stages played as the last gameplay screen began
  Subscription system_messages_;
  Subscription managed_stage_begins_, managed_stage_ends_;
  Subscription input_step_, network_step_, tweens_step_, screens_step_, pictures_step_;
  std::optional<scene::Runtime::Scope> runtime_scope_;
  // The start: the songs' reading thread (its result), its counts, the start-up screen.
  std::future<void> reading_songs_;
  SongLoadProgress song_progress_;
  bool songs_ready_ = false;
  std::chrono::steady_clock::time_point reading_since_;
  std::unique_ptr<StartUpScreen> start_up_;
};

}  // namespace qlv::host
