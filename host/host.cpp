#include "host/host.hpp"

#include "host/screens/conf_rows.hpp"
#include "host/screens/profile_rows.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "host/files/atomic_file.hpp"
#include "platform/gameplay.hpp"
#include "platform/other_games_bringing.hpp"

namespace qlv::host {
namespace fs = std::filesystem;
namespace {

// The longest a settling network step waits for the transfers under way.
constexpr double kSettleSeconds = 5;

// What the host offers for an optional service: its object's address, or the pointer it holds.
template <typename T>
T* Offered(T& object) {
  return &object;
}
template <typename T>
T* Offered(T* object) {
  return object;
}
std::nullptr_t Offered(std::nullptr_t) {
  return nullptr;
}

// Stands FOLDER where game KIND's noteskins are looked for, as its noteskin NAME, so that it is
// listed with them and its pictures are found as theirs are; a noteskin listed already stays.
void AddNoteSkin(HostFileSystem& files, HostNoteSkins& noteskins, const std::string& kind,
                 const std::string& name, const fs::path& folder) {
  const std::string at = std::string(HostNoteSkins::kFolderPath) + "/" + kind + "/" + name;
  if (!files.is_dir(at)) files.mount(at, folder);
  std::vector<std::string> names = noteskins.names(kind);
  if (std::find(names.begin(), names.end(), name) != names.end()) return;
  names.push_back(name);
  noteskins.set_names(kind, std::move(names));
}

}  // namespace

Host::Host(HostOptions options)
    : prefs(files, log),
      game(prefs, songs),
      songs(files, log),
      theme(files, log),
      theme_prefs(files, log, messages, theme),
      wheel(songs, game, files, random, &log),
      screens({.theme = theme,
               .game = game,
               .songs = songs,
               .scripting = scripting,
               .clock = clock,
               .log = log,
               .messages = messages,
               .display = display,
               .gameplay = gameplay,
               .wheel = wheel,
               .profiles = profiles,
               .option_rows = option_rows,
               .music = music,
               .touch = touch,
               .sync = sync,
               .dialogs = dialogs,
               .prefs = prefs,
               .othergames = othergames}),
      input(messages, touch, soft_keyboard),
      loop(clock),
      textures(files, HostThemeResources::kFolderPath),
      options_(std::move(options)) {
  // A pulse of a button is its press and release, delivered to the screens as input.
  touch.set_pulse_sink([this](PlayerNumber pn, const std::string& button) {
    ButtonEvent press = FirstPressOf(pn, button);
    input.queue(press);
    press.type = PressType::Release;
    input.queue(press);
  });
  input_step_ = loop.add(FrameStep::Input, [this](double dt) {
    touch.advance(dt);
    input.deliver(screens);
  });
  network_step_ = loop.add(FrameStep::Network, [this](double dt) {
    if (settle_network_) http.settle(kSettleSeconds, held_transfers_);
    http.deliver();
    websockets.deliver();
    multiplayer.deliver();
    quorlavine.advance(dt);
    wifi.advance(dt);
    bluetooth.advance(dt);
    lights.advance(dt);
    memory_cards.advance();
    playlinks.advance(dt);
    packages.advance(dt);
    pack_sources.advance(dt);
  });
  tweens_step_ = loop.add(FrameStep::Tweens, [this](double dt) { screens.update_trees(dt); });
  screens_step_ = loop.add(FrameStep::Screens, [this](double dt) {
    if (theme_switched_) {
      theme_switched_ = false;
      theme.load();
      screens.start();
    }
    menu_timer.advance();
    screens.update(dt);
    // The sync measurement waits while a song is played.
    sync_check.update(screens.top<PlayingScreen>() != nullptr);
  });
  pictures_step_ = loop.add(FrameStep::Pictures, [this](double) { screens.take_due_picture(); });
  files.set_log(&log);
  option_rows.set_engine_rows("conf",
                              [this](const std::string& name) { return ConfRow(prefs, name); });
  option_rows.set_engine_rows(
      "profile", [this](const std::string& name) { return ProfileRow(profiles, name); });
  multiplayer.set_options(multiplayer_options());
  quorlavine.set_qr_maker([this](const std::string& text) { return qr_codes.QRCode(text); });
  quorlavine.set_log(&log);
  // A ranked play is the players' own, at the song's rate, of one song.
  quorlavine.set_ranking_problems([this](PlayerNumber pn) {
    std::vector<std::string> problems;
    if (game.controller(pn) != PlayerController::Human) problems.push_back("autoplay");
    if (game.song_options(ModsLevel::Song).music_rate != 1) problems.push_back("music rate");
    if (game.current_course()) problems.push_back("course");
    return problems;
  });
  // The feedback chord: a picture of the screen as it stands, then the feedback form over it.
  input.set_key_watch([this](const KeyEvent& key) {
    return quorlavine.feedback_chord(key, [this] {
      const std::string screen = screens.top_screen_name();
      if (screen == kFeedbackFormScreen || !screens.has_screen(kFeedbackFormScreen)) return;
      if (screenshots.save_screenshot(std::nullopt, "Feedback/Shot_", false, false))
        quorlavine.set_feedback_shot({screenshots.last_path(), screen});
      else
        quorlavine.set_feedback_shot({"", screen});
      screens.go_to(kFeedbackFormScreen);
    });
  });
  theme.set_installed_themes([this] { return installed_themes(); });
  theme.set_switch_listener([this](const std::string&) { theme_switched_ = true; });
  screens.set_modal(&dialogs);
  screens.set_beat(&beat);
  screens.set_runtime(&runtime);
  dialogs.set_runtime(&runtime);
  fonts.set_log(&log);
  fonts.set_files(&files);
  log.set_echo(options_.errors_to_stderr);
  std::error_code ec;
  if (!options_.out_dir.empty()) {
    fs::create_directories(options_.out_dir, ec);
    log.write_to(fs::path(options_.out_dir) / "log.txt", clock);
  }
  if (options_.save_dir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "qlv-save-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) {
      options_.save_dir = buf.data();
      owns_save_dir_ = true;
    } else {
      log.error("Could not make a temporary save folder");
    }
  }
  if (options_.songs_dir.empty()) options_.songs_dir = options_.data_dir + "/songs";
  if (!options_.save_dir.empty() && !fs::create_directories(options_.save_dir, ec) && ec)
    log.write_failed("Could not make the save folder " + options_.save_dir + ": " + ec.message());

  files.mount("/Save", options_.save_dir);
  files.mount("/Songs", options_.songs_dir);
  // The songs play links bring stand in the save folder, never among the songs shipped.
  files.mount(std::string("/Songs/") + HostPlayLinks::kSongsGroup,
              fs::path(options_.save_dir) / "Songs" / HostPlayLinks::kSongsGroup);
  files.mount(HostThemeResources::kFolderPath, options_.data_dir);
  // The themes beside the built-in one: installed as packages, or put in place by hand.
  files.mount(HostPackageService::kThemesFolder, fs::path(options_.save_dir) / "Themes");
  files.mount(HostNoteSkins::kFolderPath, (fs::path(options_.data_dir) / "NoteSkins").string());
  files.mount("/Appearance", fs::path(options_.save_dir) / "Appearance");
  // The 3D stage's characters, dropped in by hand or installed from the library.
  files.mount("/Characters", fs::path(options_.save_dir) / "Characters");
  // The engine's downloads folder: the library's banner cache and downloads under way, and the
  // archives the HTTP client downloads (a profile kept on the service, as it comes). A download's
  // folder is made as it starts.
  files.mount("/Downloads", fs::path(options_.save_dir) / "Downloads");

  prefs.load();
  screens.set_before_first_screen([this] { bring_noteskins(); });
  // Other games' packs answered yes stand under /Songs before the songs are read.
  othergames.start();
  // So do the packs installed from the pack archive.
  pack_sources.start();
  theme.load();
  // The noteskin packages installed in an earlier run join their games' lists as they did when
  // they landed (the packages removed meanwhile are gone with their folders by now).
  take_noteskins(packages.GetInstalled());
  // A save folder of the host's own goes with it: no later start reads a cache there.
  if (owns_save_dir_) songs.set_cache_file("");
  wheel.keep_scores_from(&high_scores);
  profiles.keep_scores(&high_scores);
  fonts.set_table(FontTable::Load(options_.data_dir + "/fonts.ini", options_.data_dir, &log));
  sounds.set_preferences(&prefs);
  runtime.set_fonts(&fonts);
  runtime.set_textures(&textures);
  runtime.set_sounds(&sounds);
  runtime_scope_.emplace(runtime);

  // A managed room's forced options hold for one gameplay stage.
  // Each joined side's finished song goes to the online service.
  managed_stage_begins_ = screens.add_screen_begin_listener([this](const std::string& screen) {
    if (screens.screen_class(screen) != "gameplay") return;
    embed.stage_begins();
    quorlavine.stage_begins();
    stages_at_begin_ = game.stages_played();
  });
  managed_stage_ends_ = screens.add_screen_end_listener([this](const std::string& screen, bool) {
    if (screens.screen_class(screen) != "gameplay") return;
    embed.stage_ends();
    if (game.stages_played() == stages_at_begin_) return;  // backed out
    for (PlayerNumber pn : {PlayerNumber::P1, PlayerNumber::P2})
      if (game.is_side_joined(pn)) quorlavine.submit_play(pn, PlayOf(game, game, game, pn));
  });

  if (!options_.out_dir.empty()) {
    // A new host starts a new log.
    const fs::path file = fs::path(options_.out_dir) / "messages.log";
    if (std::string error; !WriteFileAtomically(file, "", &error))
      log.write_failed("Could not write " + file.string() + ": " + error);
    system_messages_ = messages.subscribe(
        "SystemMessage", [this](const Value& params) { write_system_message(params); });
  }
  if (!options_.songs_off_frame_loop) {
    songs.load("/Songs", &song_progress_);
    songs_read();
  }
}

Host::~Host() {
  // The reading thread uses the songs, the files and the log: it ends first.
  if (reading_songs_.valid()) reading_songs_.wait();
  // A screen's objects may cancel a sign-in or a transfer as they go: the services they call
  // outlive them.
  screens.close_all();
  system_messages_.reset();
  managed_stage_begins_.reset();
  managed_stage_ends_.reset();
  screens.set_modal(nullptr);  // the dialogs go before the screen manager
  if (owns_save_dir_) {
    std::error_code ec;
    fs::remove_all(options_.save_dir, ec);
  }
}

// The session service plays with this host's pieces: the online service's address, the
// machine's audio offset, the song library and the theme's sounds.
std::string Host::song_checksum(const std::string& song) const {
  const Song* mine = songs.find(song);
  // A song of the online library has no file here until it is played.
  if (!mine || mine->remote) return {};
  return files.sha256(songs.song_file(*mine)).value_or("");
}

HostMultiplayerOptions Host::multiplayer_options() {
  HostMultiplayerOptions o;
  o.service_url = [this] { return quorlavine.GetServer(); };
  o.get_offset = [this] {
    const Value v = prefs.get("GlobalOffsetSeconds");
    return v.is_number() ? v.as_number() : 0.0;
  };
  o.set_offset = [this](double seconds) {
    prefs.set("GlobalOffsetSeconds", seconds);
    prefs.save();
  };
  o.song_checksum = [this](const std::string& song) { return song_checksum(song); };
  o.song_match = [this](const std::string& song, const std::string& checksum) {
    return SongMatchOf(songs.find(song) != nullptr, song_checksum(song), checksum);
  };
  o.click = [this] {
    SoundRequest click;
    click.section = "Common";
    click.name = "value";
    sounds.play(click);
  };
  o.log = &log;
  return o;
}

// Every service is the host's object of the member's name (an optional one by its address),
// but for these: the current game's concerns are one object, the package service is offered
// once enabled (so are the online-service client, the library, the pack archive and the session
// service), and the host has no controllers list.
Services Host::services() {
  HostGameState &players = game, &machine = game, &style = game, &stages = game, &selection = game,
                &options = game, &position = game, &env = game;
  HostPackageService* const packages = packages_enabled_ ? &this->packages : nullptr;
  constexpr std::nullptr_t controllers = nullptr;
  HostLibrary* const library = online_enabled_ ? &this->library : nullptr;
  HostPackSources* const pack_sources = online_enabled_ ? &this->pack_sources : nullptr;
  HostMultiplayer* const multiplayer = multiplayer_enabled_ ? &this->multiplayer : nullptr;
  // A song played together starts on the room's first beat.
  gameplay.set_session(multiplayer);
  HostOnlineClient* const quorlavine = online_enabled_ ? &this->quorlavine : nullptr;
#define QLV_OFFER(Type, member) .member = member,
#define QLV_OFFER_OPTIONAL(Type, member) .member = Offered(member),
  return Services{QLV_SERVICES(QLV_OFFER, QLV_OFFER_OPTIONAL)};
#undef QLV_OFFER
#undef QLV_OFFER_OPTIONAL
}

std::vector<HostThemeResources::InstalledTheme> Host::installed_themes() const {
  std::vector<HostThemeResources::InstalledTheme> out;
  for (const InstalledPackage& p : packages.GetInstalled()) {
    if (p.Kind != "theme" || p.Leaving || p.Theme.empty()) continue;
    if (!files.is_dir(std::string(HostPackageService::kThemesFolder) + "/" + p.Theme)) continue;
    out.push_back({p.Theme, p.Title});
  }
  return out;
}

void Host::take_noteskins(const std::vector<InstalledPackage>& installed) {
  constexpr std::string_view kPrefix = "qlv.noteskin.";
  // A part of a noteskin package's id: ASCII letters, digits and "-", so that it names one
  // folder and never climbs out of one.
  const auto plain = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    });
  };
  for (const InstalledPackage& p : installed) {
    if (p.Kind != "noteskin" || !p.Managed || p.Leaving || !p.Id.starts_with(kPrefix)) continue;
    const std::string rest = p.Id.substr(kPrefix.size());
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos) continue;
    const std::string first = rest.substr(0, dot), second = rest.substr(dot + 1);
    if (!plain(first) || !plain(second)) continue;
    // A Vorplex design plays in dance and pump as "vpx-<design>" and in vpx as itself.
    const std::vector<std::pair<std::string, std::string>> skins =
        first == "vorplex"
            ? std::vector<std::pair<std::string, std::string>>{{"dance", "vpx-" + second},
                                                               {"pump", "vpx-" + second},
                                                               {"vpx", second}}
            : std::vector<std::pair<std::string, std::string>>{{first, second}};
    const std::string where = HostPackageService::FolderOf(p.Kind, p.Id, p.Title);
    const std::optional<fs::path> real = files.real_path(where);
    std::error_code ec;
    // A package whose folder went (or is no plain folder any more) brings nothing to play.
    if (!real || !fs::is_directory(fs::symlink_status(*real, ec))) {
      log.warn("Noteskins: the package " + p.Id + " has no folder at " + where + "; left out");
      continue;
    }
    for (const auto& [game_name, name] : skins)
      AddNoteSkin(files, noteskins, game_name, name, *real);
  }
}

void Host::bring_noteskins() {
  std::vector<HostOtherGames::NoteSkin> coming;
  for (HostOtherGames::NoteSkin& n : othergames.noteskins()) {
    // Only for a game the engine plays, and never over a noteskin of the same name.
    const std::vector<std::string> names = noteskins.names(n.kind);
    if (noteskins.stock_names(n.kind).empty() ||
        std::find(names.begin(), names.end(), n.name) != names.end() ||
        files.is_dir(std::string(HostNoteSkins::kFolderPath) + "/" + n.kind + "/" + n.name)) {
      log.info("Other games' noteskins: " + n.game + "'s " + n.kind + " noteskin " + n.name +
               " is not brought in: the engine has no such game, or a noteskin of that name");
      continue;
    }
    coming.push_back(std::move(n));
  }
  if (coming.empty()) return;
  const std::unique_ptr<scene::Frame> layer = screens.element(kOtherGamesBringing);
  if (layer) screens.set_start_up_screen(layer.get());
  const int total = static_cast<int>(coming.size());
  for (int i = 0; i < total; ++i) {
    const HostOtherGames::NoteSkin& n = coming[static_cast<std::size_t>(i)];
    if (layer) {
      Value params = Value::table(true);
      params.as_table().set("Game", n.game);
      params.as_table().set("Number", i + 1);
      params.as_table().set("Total", total);
      layer->playcommand("Bringing", params);
      layer->update(0);
      screens.take_start_up_picture(kOtherGamesBringingPicture);
    }
    // Read where it lies.
    AddNoteSkin(files, noteskins, n.kind, n.name, n.folder);
  }
  if (layer) screens.set_start_up_screen(nullptr);
}

bool Host::set_songs_dir(const std::string& dir) {
  if (songs_ready_ || reading_songs_.valid()) return false;
  options_.songs_dir = dir;
  files.mount("/Songs", dir);
  return true;
}

void Host::frame() {
  if (songs_ready_)
    loop.run_frame();
  else
    start_up_frame();
}

void Host::start_reading_songs() {
  if (songs_ready_ || reading_songs_.valid()) return;
  reading_since_ = std::chrono::steady_clock::now();
  // Only the library and what it reads through (the files, the log, the workers) are used there.
  reading_songs_ =
      std::async(std::launch::async, [this] { songs.load("/Songs", &song_progress_); });
}

void Host::start_up_frame() {
  if (!reading_songs_.valid()) return;  // not started
  constexpr std::chrono::duration<double> kFrame(TickClock::kTickSeconds);
  const std::chrono::duration<double> reading = std::chrono::steady_clock::now() - reading_since_;
  if (!start_up_ && reading.count() >= options_.start_up_quiet_seconds) {
    start_up_ =
        std::make_unique<StartUpScreen>(options_.program_name, display.width(), display.height());
    screens.set_start_up_screen(&start_up_->tree());
  }
  if (start_up_) {
    start_up_->show(song_progress_.read.load(std::memory_order_relaxed),
                    song_progress_.found.load(std::memory_order_relaxed));
  }
  if (reading_songs_.wait_for(kFrame) == std::future_status::ready) songs_read();
}

void Host::songs_read() {
  if (reading_songs_.valid()) {
    try {
      reading_songs_.get();
    } catch (const std::exception& e) {
      // Whatever the reading left is not trusted: the game starts with no songs.
      songs.clear();
      log.error(std::string("The songs could not be read: ") + e.what());
    } catch (...) {
      songs.clear();
      log.error("The songs could not be read");
    }
  }
  if (start_up_) {
    // Pictured once every song is read, with the whole count, and only when it shows from the
    // first frame: whether a quick start outlasts its quiet time depends on the machine, and its
    // picture would shift the numbers of every later one.
    if (options_.start_up_quiet_seconds <= 0) {
      start_up_->show(song_progress_.read.load(std::memory_order_relaxed),
                      song_progress_.found.load(std::memory_order_relaxed));
      screens.take_start_up_picture(StartUpScreen::kName);
    }
    screens.set_start_up_screen(nullptr);
    start_up_.reset();
  }
  courses.load(files, log);
  courses.set_songs(&songs);
  wheel.list_courses(&courses);
  songs_ready_ = true;
}

// One message per entry, stamped with the clock's time.
void Host::write_system_message(const Value& params) {
  Value message = params.get("Message");
  std::string entry =
      TimedEntry(clock.seconds(), message.is_nil() ? std::string() : message.to_plain_text());
  const fs::path file = fs::path(options_.out_dir) / "messages.log";
  std::string error;
  if (!AppendToFile(file, entry, &error) && !messages_failed_) {
    messages_failed_ = true;  // reported once
    log.write_failed("Could not add to " + file.string() + ": " + error);
  }
}

}  // namespace qlv::host
