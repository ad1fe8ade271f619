#pragma once
// The host's play-link service (`PLAYLINKS`). A link reaches it from a scenario command
// (`open`); it asks the online service what the link names ("play/links/<id>"), works out who
// plays, downloads a song the device lacks as a ZIP archive with progress, unpacks it into the
// songs folder for downloaded songs and reads it there (nothing in it is run), redeems a
// sign-in pass for the device sign-in the game starts, and lays the card screen over the menu
// on screen. A link that comes while the game is busy is kept and offered at a later menu.
//
// An archive entry that is absolute, climbs out of the song's folder, is a link, or would make
// the song larger than the size limit refuses the song; nothing of a song that failed to arrive
// is kept.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/listener_list.hpp"
#include "platform/http.hpp"
#include "platform/play_links.hpp"
#include "scene/timers.hpp"

namespace qlv {
class MessageBus;
class EngineInfo;
}  // namespace qlv

namespace qlv::host {

class HostFileSystem;
class HostGameState;
class HostLog;
class HostOnlineClient;
class HostScreenManager;
class HostSongLibrary;
struct PlayLinkNamed;

class HostPlayLinks : public PlayLinkService {
 public:
  struct Parts {
    HttpClient& http;
    HostFileSystem& files;
    HostSongLibrary& songs;
    MessageBus& messages;
    HostGameState& game;
    HostScreenManager& screens;
    HostOnlineClient& online;
    const EngineInfo& engine;
    HostLog& log;
  };
  // The songs a link brings are unpacked here (a virtual folder under /Songs).
  static constexpr const char* kSongsGroup = "Downloaded";
  static constexpr const char* kCardScreen = "ScreenQuorlavinePlayLink";
  static constexpr double kPassSeconds = 10;
  // The local profile that played the last link's song (its ID on the first line): of several
  // signed-in profiles that could play, that one plays without asking.
  static constexpr const char* kLastPlayerFile = "/Save/Quorlavine/PlayLinkLast.txt";
  // The most that file may hold: an ID and a line end, with room to spare.
  static constexpr std::size_t kLastPlayerLimit = 4096;

  explicit HostPlayLinks(Parts parts);
  ~HostPlayLinks() override;

  // A link tapped on the device: "http://.../s/<id>" (with "?pass=<pass>" when it brings one).
  void open(const std::string& url);
  // Every frame: offers a kept link at a menu, redeems a pass, times it out.
  void advance(double dt);
  // The most bytes one song may unpack to (256 MiB by default).
  void set_size_limit(std::size_t bytes) { size_limit_ = bytes; }

  PlayLinkState GetState() const override { return st_; }
  PlayLinkPlay GetPlay() const override { return play_; }
  const Song* GetSong() const override { return song_; }
  const Steps* GetSteps() const override { return steps_; }
  void Cancel() override;
  void NotNow() override;
  void PlayAsGuest() override;
  void ChooseProfile(const std::string& profile_id) override;
  void Download() override;
  void TryAgain() override;
  void PlayKept() override;
  void HandBack() override;
  void AskAgain() override;
  bool HasSignInFailed() const override { return true; }
  void SignInFailed() override;
  void TakeStage() override;
  void Started() override;
  void Finished() override;
  Subscription set_busy_check(PlayLinkBusyCheck check) override;

 private:
  struct Link {
    std::string url, id, pass;
  };
  std::optional<std::string> busy() const;
  void show();
  void set_state(const std::string& state, const std::string& refusal = {});
  void refuse(const std::string& refusal) { set_state("refused", refusal); }
  void ask();
  void answered(const HttpOutcome& outcome);
  void decide_who();
  void find_song();
  void downloaded(const HttpOutcome& outcome);
  bool unpack(const std::string& archive, const std::string& folder);
  void take_song(const Song* song);
  void redeem(const std::string& code);
  void reset_link();
  std::string server() const;
  HttpHeaders headers() const;
  // The profile that played the last link's song: empty when none did; nothing, reported, when
  // the file is there but refused, so that it is not written over.
  std::optional<std::string> last_player() const;

  Parts p_;
  PlayLinkState st_;
  PlayLinkPlay play_;
  std::optional<Link> link_, kept_;
  std::unique_ptr<PlayLinkNamed> named_;  // what the service said the link names
  const Song* song_ = nullptr;
  const Steps* steps_ = nullptr;
  std::shared_ptr<HttpTransfer> transfer_;
  ListenerList<PlayLinkBusyCheck> busy_checks_;
  std::size_t size_limit_ = std::size_t{256} << 20;
  // The pass: the code it was redeemed for, and how long the sign-in may wait once its code
  // came, counted on the frame loop's time while it signs in.
  std::string redeemed_code_;
  scene::Timers signing_in_time_;
  scene::Timer code_wait_;
};

}  // namespace qlv::host
