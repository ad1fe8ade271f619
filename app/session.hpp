#pragma once
// One session of the game on the reference host: the host, the system on it, the frame loop,
// and what the session leaves in its output folder.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/paint/painter.hpp"

namespace qlv::tests {
class LibraryCatalog;
class LibraryPacks;
class PackArchive;
class PackageOffers;
class LocalService;
}  // namespace qlv::tests

namespace qlv::app {

class StandInRoom;

struct SessionOptions {
  std::string out_dir = "out";
  std::optional<std::string> save_dir;   // default: <out_dir>/Save
  std::optional<std::string> songs_dir;  // default: the bundled demo songs

  std::string save_dir_or_default() const;
  std::string songs_dir_or_default() const;
};

// The port the local test service of a run with that output folder asks for: the same for the
// same folder's name, so that its address on screen is too.
unsigned short ServicePortOf(const std::string& out_dir);
// The first of the four ports where a run's rooms on this network are looked for, its own so
// that runs side by side never find each other's rooms.
unsigned short RoomDiscoveryPortOf(const std::string& out_dir);
inline constexpr int kRoomDiscoveryPorts = 4;

class Session {
 public:
  explicit Session(const SessionOptions& options);
  // The screens go first: their objects may call on the system as they go.
  ~Session();

  // Reads the songs (frames show the host's start-up screen meanwhile), then loads the system
  // and shows the first screen. Idempotent.
  void start();
  // The game closed and started again on the same machine: its screens, system and host go,
  // and a new host and system are made on the same save and songs folders (the local test
  // service goes on, and the new host is pointed at it); the machine keeps its screen's size,
  // its platform and its calendar. The new game starts at the next
  // start(); the flow log and the pictures go on counting. False before the game started.
  bool restart();
  bool started() const { return started_; }
  // One frame of the host's loop.
  void frame();
  // Frames for that long on the host clock (60 a second).
  void wait(double seconds);
  // Frames until the named screen is on top, for at most `limit` seconds.
  bool until_screen(const std::string& screen, double limit);
  // Frames until the music's beat, as the light show counts it, reaches `beat`, for at most
  // `limit` seconds.
  bool until_beat(double beat, double limit);
  // The music's beat as the light show last counted it.
  double beat();

  // Pictures of the whole screen (its trees, the system layer) in <out>/screens/: one
  // "NNN-ScreenName.png" for every screen passed, taken by the screen manager a moment after the
  // screen's entrance (or as it goes, when sooner); snapshot() takes "<name>.png" now. The
  // picture has the screen's shape, one pixel a theme unit.
  bool snapshot(const std::string& name);
  int pictures_taken() const { return pictures_; }
  std::string pictures_dir() const;

  // flow.log and state.json in the output folder, and the picture of the screen the session
  // ends on.
  bool write_outputs();
  // Writes a file atomically; a failure is reported on the log and counted.
  bool write_file(const std::string& path, const std::string& data);
  // Files that could not be written so far (saves, outputs, the logs).
  int write_failures() const { return host_->log.write_failures(); }
  const std::vector<std::string>& flow_lines() const { return flow_lines_; }

  const std::string& out_dir() const { return out_dir_; }
  const std::string& save_dir() const { return host_->save_dir(); }
  host::Host& host() { return *host_; }
  System& system() { return *system_; }

  // ---- The online service
  // Starts the local test service (docs/local-service.md) for this run and points the service
  // address at it; false once the game has started (the address is read as it starts). The
  // service lives as long as the session. Stored: the service keeps its store in the output
  // folder's "Service/", so that a second run with that output folder finds the first's.
  bool start_service(bool stored = false);
  // The host's session service is offered (rooms on this network, found and served on
  // 127.0.0.1); before the game starts only (false after). `plain`: the Play Together screen
  // is the fallback layer's plain one, as a theme without its own shows it.
  bool offer_rooms(bool plain = false);
  // The host's package service is on; false once the game has started.
  bool offer_packages();
  bool rooms_offered() const { return rooms_; }
  // Before the game starts: the game plays in a room of that many devices held in the program
  // (app/scenario_together.hpp); `plain`: with the fallback's plain session graphics, as a
  // theme without its own shows them; `options`: its songs go through the player options. False
  // once the game has started.
  bool play_together(int devices, bool plain, bool options = false);
  // The fallback layer's plain sign-in screen in place of this theme's; before the game starts.
  bool use_plain_sign_in();
  // The seed of the service's codes and tokens.
  static constexpr std::uint64_t kServiceSeed = 20261225;
  // ---- The songs
  // Plays a generated library of that many songs (host/songs/generated_library.hpp) instead of the
  // songs folder: written into a fresh temporary folder that goes with the session, and the
  // start-up screen shows from the first frame while it is read. False once the game has
  // started (the songs are read as it starts) or when the library could not be written.
  bool use_generated_songs(std::size_t count);

  // The local test service, or null before start_service.
  tests::LocalService* service() { return service_.get(); }
  // The packs of the service's accounts' libraries, made as first asked for; null before
  // start_service.
  tests::LibraryPacks* library_packs();
  // The packages the service offers, made as first asked for; null before start_service.
  // The online library's catalog and the accounts' libraries as the library screen reads them.
  tests::LibraryCatalog* library_catalog();
  tests::PackageOffers* package_offers();
  // The outside pack archive the service serves, made as first asked for, and the pack-archive
  // client pointed at it from then on; null before start_service.
  tests::PackArchive* pack_archive();
  // The real folder behind /Songs.
  const std::string& songs_dir() const { return host_options_.songs_dir; }

 private:
  std::string out_dir_;
  host::HostOptions host_options_;
  // Before the service, so that they go after its last answer.
  std::unique_ptr<tests::LibraryPacks> library_packs_;
  std::unique_ptr<tests::LibraryCatalog> library_catalog_;
  std::unique_ptr<tests::PackageOffers> package_offers_;
  std::unique_ptr<tests::PackArchive> pack_archive_;
  // Before the host, so that it goes after the host's transfers and sockets.
  std::unique_ptr<tests::LocalService> service_;
  // The room of play_together, and whether its graphics are the plain ones.
  std::unique_ptr<StandInRoom> room_;
  bool plain_session_ = false;
  bool plain_sign_in_ = false;
  // The host's services, with the room of play_together in place of its session service.
  Services services();
  std::unique_ptr<host::Host> host_;
  std::unique_ptr<System> system_;
  std::vector<std::string> flow_lines_;
  bool picture(const std::string& file_name);
  // The host and the system on it, as the session starts and as it restarts.
  void make_host();
  // The service address and its certificate, for the host.
  void point_at_service();

  Subscription flow_listener_;
  std::unique_ptr<host::Painter> painter_;
  int pictures_ = 0;  // of screens passed
  bool started_ = false;
  bool rooms_ = false;
  bool plain_rooms_ = false;
  bool packages_ = false;
  std::string generated_songs_dir_;  // removed with the session
};

}  // namespace qlv::app
