#include "app/session.hpp"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/load_steps.hpp"
#include "app/scenario_together.hpp"
#include "app/state_dump.hpp"
#include "host/files/atomic_file.hpp"
#include "host/songs/generated_library.hpp"
#include "look/show/show.hpp"
#include "platform/pack_sources.hpp"
#include "tests/support/library_catalog.hpp"
#include "tests/support/library_packs.hpp"
#include "tests/support/local_service.hpp"
#include "tests/support/pack_archive.hpp"
#include "tests/support/package_offers.hpp"
#include "together/load_steps.hpp"

namespace qlv::app {

namespace fs = std::filesystem;

std::string SessionOptions::save_dir_or_default() const {
  return save_dir.value_or((fs::path(out_dir) / "Save").string());
}

std::string SessionOptions::songs_dir_or_default() const {
  return songs_dir.value_or(host::HostOptions{}.data_dir + "/songs");
}

unsigned short ServicePortOf(const std::string& out_dir) {
  // FNV-1a of the folder's name, into ports below those the system hands out for connections.
  fs::path folder = fs::path(out_dir).lexically_normal();
  if (folder.filename().empty()) folder = folder.parent_path();
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : folder.filename().string()) {
    hash ^= c;
    hash *= 16777619u;
  }
  return static_cast<unsigned short>(20000 + hash % 10000);
}

unsigned short RoomDiscoveryPortOf(const std::string& out_dir) {
  return static_cast<unsigned short>(12000 + (ServicePortOf(out_dir) - 20000) % 2000 * 4);
}

Session::Session(const SessionOptions& options) : out_dir_(options.out_dir) {
  host_options_.out_dir = out_dir_;
  host_options_.save_dir = options.save_dir_or_default();
  host_options_.songs_dir = options.songs_dir_or_default();
  host_options_.errors_to_stderr = true;
  host_options_.songs_off_frame_loop = true;
  make_host();
  // The pictures of an earlier session in the same folder would pass for this one's. Only the
  // program's own pictures go, from a pictures folder that is itself inside the output folder
  // (not a link to another); a link named like a picture goes itself, never what it points at.
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(pictures_dir(), ec)) &&
      host::FolderLiesWithin(fs::path(pictures_dir()) / "x", out_dir_)) {
    for (const auto& entry : fs::directory_iterator(pictures_dir(), ec)) {
      const std::string name = entry.path().filename().string();
      const auto type = entry.symlink_status(ec).type();
      if (name.size() > 8 && std::isdigit(static_cast<unsigned char>(name[0])) && name[3] == '-' &&
          name.ends_with(".png") &&
          (type == fs::file_type::regular || type == fs::file_type::symlink))
        fs::remove(entry.path(), ec);
    }
  }
}

void Session::make_host() {
  host_ = std::make_unique<host::Host>(host_options_);
  // The program's engine has the product's note-field preview.
  host_->engine.offer_display_class("NoteFieldPreview", true);
  // ... and the 3D stage behind the notes, drawn by the host's offscreen renderer.
  host_->engine.offer_display_class("Stage", true);
  system_ = std::make_unique<System>(host_->services());
  RegisterLoadSteps(*system_);
  flow_listener_ = host_->screens.add_screen_begin_listener([this](const std::string& screen) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", host_->clock.seconds());
    flow_lines_.push_back(std::string(time) + " " + screen);
  });
  painter_ = std::make_unique<host::Painter>(host_->fonts, host_->textures, host_->log);
  host_->screens.set_picture_taker([this](const std::string& screen) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d-", ++pictures_);
    picture(number + screen + ".png");
  });
  if (service_) point_at_service();
}

bool Session::restart() {
  if (!started_) return false;
  // As the game closes: its screens go first, then the system, then the host with its
  // transfers and sockets. What it saved stays in the save folder.
  // The machine stays what it was: its screen's size and shape, its platform and its calendar.
  const double width = host_->display.width(), height = host_->display.height();
  const std::string platform = host_->display.platform_name();
  const Date today = host_->calendar.today();
  host_->screens.close_all();
  painter_.reset();
  flow_listener_ = {};
  system_.reset();
  host_.reset();
  make_host();
  host_->display.set_size(width, height);
  host_->display.set_platform(platform);
  host_->calendar.set(today);
  started_ = false;
  return true;
}

void Session::point_at_service() {
  host_->prefs.set(host::kServerPreference, Value(service_->url()));
  // The service's TLS certificate, made as it started, is trusted for this run only.
  host_->trust_certificate(service_->certificate());
  if (pack_archive_) host_->prefs.set(kPackArchivePreference, Value(service_->url()));
}

Session::~Session() {
  host_->screens.close_all();
  // The songs are read by now: start() waits for them.
  if (!generated_songs_dir_.empty()) {
    std::error_code ec;
    fs::remove_all(generated_songs_dir_, ec);
  }
}

bool Session::use_generated_songs(std::size_t count) {
  if (started_) return false;
  std::string pattern = (fs::temp_directory_path() / "qlv-generated-songs-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return false;
  if (!generated_songs_dir_.empty()) {
    std::error_code ec;
    fs::remove_all(generated_songs_dir_, ec);
  }
  generated_songs_dir_ = pattern;
  host_options_.songs_dir = generated_songs_dir_;
  if (!host::WriteGeneratedSongsFolder(generated_songs_dir_, count) ||
      !host_->set_songs_dir(generated_songs_dir_))
    return false;
  host_->set_start_up_quiet_seconds(0);
  return true;
}

std::string Session::pictures_dir() const {
  return (fs::path(out_dir_) / "screens").string();
}

bool Session::snapshot(const std::string& name) {
  start();
  return picture(name + ".png");
}

bool Session::picture(const std::string& file_name) {
  const double w = host_->display.width(), h = host_->display.height();
  const auto [pixel_w, pixel_h] = host::DefaultPictureSize(w, h);
  return painter_->paint_png(host_->screens.picture_trees(), w, h, pixel_w, pixel_h,
                             (fs::path(pictures_dir()) / file_name).string(), out_dir_);
}

bool Session::start_service(bool stored) {
  if (started_) return false;
  if (!service_)
    // Seeded, and on a port of the run's own, so that a scenario's sign-in codes and the
    // approval page's address, and with them its pictures, are the same on every run.
    service_ =
        std::make_unique<tests::LocalService>(stored ? fs::path(out_dir_) / "Service" : fs::path(),
                                              kServiceSeed, ServicePortOf(out_dir_));
  point_at_service();
  return true;
}

tests::LibraryPacks* Session::library_packs() {
  if (!service_) return nullptr;
  if (!library_packs_) library_packs_ = std::make_unique<tests::LibraryPacks>(*service_);
  return library_packs_.get();
}

tests::LibraryCatalog* Session::library_catalog() {
  if (!service_) return nullptr;
  if (!library_catalog_) library_catalog_ = std::make_unique<tests::LibraryCatalog>(*service_);
  return library_catalog_.get();
}

tests::PackageOffers* Session::package_offers() {
  if (!service_) return nullptr;
  if (!package_offers_) package_offers_ = std::make_unique<tests::PackageOffers>(*service_);
  return package_offers_.get();
}

tests::PackArchive* Session::pack_archive() {
  if (!service_) return nullptr;
  if (!pack_archive_) {
    pack_archive_ = std::make_unique<tests::PackArchive>(*service_);
    point_at_service();
  }
  return pack_archive_.get();
}

bool Session::offer_rooms(bool plain) {
  if (started_) return false;
  rooms_ = true;
  plain_rooms_ = plain;
  return true;
}

bool Session::offer_packages() {
  if (started_) return false;
  packages_ = true;
  return true;
}

bool Session::play_together(int devices, bool plain, bool options) {
  if (started_) return false;
  room_ = std::make_unique<StandInRoom>(*host_, devices, options);
  plain_session_ = plain;
  system_ = std::make_unique<System>(services());
  RegisterLoadSteps(*system_);
  return true;
}

bool Session::use_plain_sign_in() {
  if (started_) return false;
  plain_sign_in_ = true;
  return true;
}

Services Session::services() {
  Services s = host_->services();
  if (room_) s.multiplayer = room_.get();
  return s;
}

void Session::start() {
  if (started_) return;
  started_ = true;
  // The online-service client is offered when the service address is a setting of this run; the
  // system is made again so that it sees the client among its services.
  const Value server = host_->prefs.get(host::kServerPreference);
  const bool online = server.is_text() && !server.as_text().empty();
  if (online) {
    host_->enable_online(true);
    // Against the local service every run hears the same answers on the same frames.
    if (service_)
      host_->settle_network(
          true, [service = service_.get()] { return static_cast<std::size_t>(service->held()); });
  }
  if (rooms_) {
    host::HostMultiplayerOptions rooms = host_->multiplayer_options();
    rooms.network.discovery_port = RoomDiscoveryPortOf(out_dir_);
    rooms.network.discovery_ports = kRoomDiscoveryPorts;
    rooms.service_url = [this] { return host_->quorlavine.GetServer(); };
    rooms.log = &host_->log;
    host_->multiplayer.set_options(std::move(rooms));
    host_->enable_multiplayer(true);
  }
  if (packages_) host_->enable_packages(true);
  if (online || rooms_ || packages_) {
    system_ = std::make_unique<System>(services());
    RegisterLoadSteps(*system_);
  }
  host_->start_reading_songs();
  while (!host_->songs_ready()) host_->frame();
  // This theme's sign-in screen left out: the fallback layer's plain one, registered before it,
  // shows.
  if (plain_sign_in_)
    system_->load_steps.add(Subsystem::Online, LoadPhase::Screens, "SignInScreen", [](System&) {});
  // Likewise this theme's Play Together screen: the plain one shows.
  if (plain_rooms_)
    system_->load_steps.add(Subsystem::Together, LoadPhase::Screens, "PlayTogetherLobby",
                            [](System&) {});
  system_->load();
  if (plain_session_) UsePlainSessionGraphics(*system_);
  host_->screens.start();
  if (online) host_->quorlavine.start();
}

void Session::frame() {
  start();
  host_->frame();
}

void Session::wait(double seconds) {
  start();
  host_->loop.run_for(seconds);
}

bool Session::until_screen(const std::string& screen, double limit) {
  start();
  const std::int64_t frames = host::TickClock::TicksIn(limit);
  for (std::int64_t i = 0; i <= frames; ++i) {
    if (host_->screens.top_screen_name() == screen) return true;
    if (i < frames) frame();
  }
  return false;
}

bool Session::until_beat(double beat, double limit) {
  start();
  const std::int64_t frames = host::TickClock::TicksIn(limit);
  for (std::int64_t i = 0; i <= frames; ++i) {
    if (this->beat() >= beat) return true;
    if (i < frames) frame();
  }
  return false;
}

double Session::beat() {
  start();
  return Show::state(system()).beat;
}

bool Session::write_outputs() {
  // The screen the session ends on is one it passed too.
  host_->screens.take_missing_picture();
  // Theme preferences set but never written (a save that failed or was refused) are lost.
  if (host_->theme_prefs.dirty())
    host_->log.write_failed(std::string("Theme preference changes were not saved to ") +
                            host::HostThemePrefService::kFile);
  std::string flow;
  for (const auto& line : flow_lines_) flow += line + "\n";
  bool ok = write_file((fs::path(out_dir_) / "flow.log").string(), flow);
  if (system_->loaded())
    ok = write_file((fs::path(out_dir_) / "state.json").string(),
                    StateJson(*system_).dump(2) + "\n") &&
         ok;
  return ok;
}

bool Session::write_file(const std::string& path, const std::string& data) {
  std::string error;
  if (host::WriteFileAtomically(path, data, &error, out_dir_)) return true;
  host_->log.write_failed("Could not write " + path + ": " + error);
  return false;
}

}  // namespace qlv::app
