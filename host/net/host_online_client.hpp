#pragma once
// The host's online-service client (`QUORLAVINE`) over the host's HTTP client: device sign-in
// by code for each side and for linking a local profile, the account's features, the service's
// configuration, and sign-ins kept with local profiles. The service address is the engine
// preference "QuorlavineServer". Session tokens of the sides live in memory only; a local
// profile's kept sign-in is kept in "/Save/Quorlavine/KeptSignIns.json", a file only the game's
// user can read (this host's stand-in for the operating system's credential store). The log
// hears only of that file's troubles, never a token or a code.
//
// A sign-in's code is polled every second of the host's clock (`advance`, in the network step).
// A side's sign-in for this game only (not kept) ends as the side leaves the game.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/net/outside_scores.hpp"
#include "platform/api_envelope.hpp"
#include "platform/feedback.hpp"
#include "platform/http.hpp"
#include "platform/input.hpp"
#include "platform/online_client.hpp"
#include "platform/players.hpp"
#include "platform/subscription.hpp"

namespace qlv {
class EnginePreferences;
class EngineInfo;
class MessageBus;
class Machine;
class Profiles;
class CardReaders;
class Players;
class SongSelection;
class Stages;
}  // namespace qlv

namespace qlv::host {

class HostFileSystem;
class HostLog;
struct MachineAndLinks;
struct ProfileLinks;

inline constexpr const char* kServerPreference = "QuorlavineServer";
inline constexpr const char* kDefaultServer = "https://online.quorlavine.example";
// The screen the feedback chord opens.
inline constexpr const char* kFeedbackFormScreen = "ScreenFeedback";
inline constexpr const char* kKeptSignInsFile = "/Save/Quorlavine/KeptSignIns.json";
// The largest kept sign-ins file read; a larger one is set aside unread.
inline constexpr std::size_t kKeptSignInsLimit = std::size_t{1} << 20;
// What a kept sign-ins file that cannot be read is renamed to, beside itself, with this added.
inline constexpr const char* kSetAsideSuffix = ".unreadable";
// A kept sign-in's `Error` when the file could not take it: it lasts until the game closes.
inline constexpr const char* kKeptForTheSession =
    "This device couldn't save the sign-in, so it lasts until the game closes.";

// A side's play of the current song as submit_play takes it: the chart, the score, and whether
// it may not count (not played by a human, or disqualified).
nlohmann::json PlayOf(const Stages& stages, const SongSelection& selection, const Players& players,
                      PlayerNumber pn);

using QrMaker = std::function<std::vector<std::string>(const std::string& text)>;

class HostOnlineClient : public OnlineClient, public FeedbackReports {
 public:
  struct Deps {
    HttpClient& http;
    EnginePreferences& prefs;
    const EngineInfo& engine;
    const HostFileSystem& files;
    MessageBus& messages;
    const Machine& machine;
    CardReaders* cards;
    const Profiles* profiles;
    // Whose sides are joined: a side's sign-in for this game only ends as the side leaves.
    const Players* players = nullptr;
    // Makes a new local profile of that display name (for a sign-in kept with a new profile).
    std::function<std::optional<ProfileInfo>(const std::string& name)> make_profile;
    // The sides' current charts, whose outside boards are asked for.
    const SongSelection* selection = nullptr;
  };
  explicit HostOnlineClient(Deps deps);
  ~HostOnlineClient() override;

  // Reads the configuration and confirms the kept sign-ins.
  void start();
  // While offered to the system, the client hears the cards presented at the readers.
  void set_offered(bool on);
  // The network step: codes' time left and their polls.
  void advance(double dt);
  // A gameplay stage begins: the FA+ Fantastics heard from its judgments are counted anew.
  void stage_begins() { fa_plus_.reset(); }
  // A side finished a song (`play`: {chart {hash, title, artist, steps_type, difficulty, meter},
  // score {percent, judgments {W1..Miss}, holds {held, total}, rolls {held, total}, mines {hit,
  // total}, max_combo, failed}, disqualified}): a signed-in side's play goes to the service
  // ("scores") with the outside event's judgments (`itl_judgments`) and becomes its last song,
  // "sending", then the service's answer (and GrooveStats' reply when the service passed the play
  // on); a side not signed in has no last song. Each answer is told by QuorlavineSongSubmitted
  // {Player}.
  void submit_play(PlayerNumber pn, nlohmann::json play);
  // Where the kept sign-ins file's troubles are told (none: not told).
  void set_log(HostLog* log) { log_ = log; }
  // How approval addresses become QR rows (none: no rows).
  void set_qr_maker(QrMaker maker) { qr_ = std::move(maker); }

  AccountState GetAccount(PlayerNumber pn) const override;
  void SignOut(PlayerNumber pn) override;
  std::optional<bool> HasCardReaders() const override;
  std::optional<QrRows> QRCode(std::string_view text) const override {
    if (!qr_) return std::nullopt;
    return qr_(std::string(text));
  }
  void MakeCardProfile(PlayerNumber pn, const std::string& name) override;
  void LinkCardWithPhone(PlayerNumber pn) override;
  void CancelCard(PlayerNumber pn) override;
  ChartBoardState GetBoard(PlayerNumber pn) const override;
  void RequestBoard(PlayerNumber pn) override;
  std::optional<ArrowCloudState> GetArrowCloud(PlayerNumber pn) const override;
  Value GetLastSong(PlayerNumber pn) const override;
  // The outside board service's boards of the side's current chart ("arrowcloud/boards"), with
  // the account of the side's profile; "off" while the profile is not linked to it.
  void RequestArrowCloudBoard(PlayerNumber pn) override;
  ArrowCloudBoardState GetArrowCloudBoard(PlayerNumber pn) const override;

  void StartSignIn(PlayerNumber pn, bool keep) override;
  void CancelSignIn(PlayerNumber pn) override;
  std::optional<std::string> GetSessionToken(PlayerNumber pn) const override;
  std::vector<AccountState> GetProfiles() const override;
  std::optional<std::string> GetProfileSessionToken(const std::string& id) const override;
  void RefreshProfiles() override;
  bool CanKeepSignIn() const override { return static_cast<bool>(deps_.make_profile); }
  std::optional<std::string> KeepSignIn(PlayerNumber pn, const std::string& from_dir,
                                        const std::string& existing_id) override;
  void SignOutProfile(const std::string& id) override;
  void StartProfileLink(const std::string& id) override;
  void CancelProfileLink(const std::string& id) override;
  bool IsFeatureOn(const std::string& key, std::optional<PlayerNumber> pn) const override;
  // A signed-in side or a kept sign-in whose account has the feature on.
  std::optional<bool> IsAccountFeatureOn(const std::string& key) const override;
  bool IsOnline() const override { return online_; }
  // The service's last answer to this client refused this build as too old (UPDATE_REQUIRED);
  // any answer it serves takes that back.
  bool IsUpdateRequired() const override { return update_required_; }
  bool IsCreditMode() const override;
  std::string GetServer() const override;
  Value GetConfig() const override;
  void RefreshConfig() override;
  bool ShouldAskToSignIn(PlayerNumber pn) const override;
  std::optional<std::string> GetPlatform() const override { return "linux"; }
  // Side-by-side money matches: every play carries the match set here and its token; the
  // service's answer for the match ("money_match" of the play's answer) is told with the play.
  bool CarriesMoneyMatches() const override { return true; }
  void SetMoneyMatch(const std::string& id, const std::string& token) override;
  std::optional<std::string> GetMoneyMatch() const override;
  void ClearMoneyMatch() override;
  std::optional<std::vector<std::string>> GetRankingProblems(PlayerNumber pn) const override;
  // What would keep a side's play now from counting in a ranked match (the host's game says).
  void set_ranking_problems(std::function<std::vector<std::string>(PlayerNumber)> problems) {
    ranking_problems_ = std::move(problems);
  }

  // ---- Feedback. The chord's picture (a virtual path of a PNG the painter wrote, and the screen
  // it shows) is kept until the next chord; a report goes to the service ("feedback") with the
  // words, the kind and the picture (base64; left out past kFeedbackShotLimit or when it cannot
  // be read), from the first signed-in side when there is one, else without a name.
  void set_feedback_shot(FeedbackShot shot) { shot_ = std::move(shot); }
  // Hears a keyboard key: Ctrl+Shift+F (a first press, either Ctrl and either Shift held) is the
  // feedback chord, which `open` answers (a picture of the screen taken, the form opened) while
  // the client is offered; true when the key was the chord.
  bool feedback_chord(const KeyEvent& key, const std::function<void()>& open);
  std::optional<FeedbackShot> GetFeedbackShot() const override { return shot_; }
  void SendFeedback(const FeedbackReport& report) override;

  // Pairing with an arcade and the profiles' outside links (host/net/machine_and_links.cpp).
  bool CanPairMachine() const override { return true; }
  std::optional<MachineState> GetMachine() const override;
  void StartMachinePairing() override;
  void CancelMachinePairing() override;
  void SetArcadeMode(bool on) override;
  void UnpairMachine() override;
  std::optional<bool> IsArcadeMode() const override;
  std::optional<GrooveStatsImportState> GetProfileGrooveStats(const std::string& id) const override;
  // A profile's GrooveStats link: its kept sign-in's, else the one of the account signed in on
  // the side that plays on it.
  std::optional<GrooveStatsLinkState> GetProfileGrooveStatsLink(
      const std::string& id) const override;
  std::optional<ArrowCloudLinkState> GetProfileArrowCloud(const std::string& id) const override;
  void StartProfileGrooveStatsLink(const std::string& id) override;
  void CancelProfileGrooveStatsLink(const std::string& id) override;
  void UnlinkProfileGrooveStats(const std::string& id) override;
  void StartProfileArrowCloudLink(const std::string& id) override;
  void CancelProfileArrowCloudLink(const std::string& id) override;
  void UnlinkProfileArrowCloud(const std::string& id) override;

  struct Link;

 private:
  void begin(Link& link, bool keep);
  void poll(Link& link);
  void approved(Link& link, const nlohmann::json& data);
  void fetch_account(Link& link);
  void end(Link& link, SignInState state, const std::string& error = {});
  void changed(Link& link);
  void call(Link* link, const std::string& method, const std::string& path,
            std::optional<nlohmann::json> body, const std::optional<std::string>& token,
            std::function<void(const ApiAnswer&)> done);
  void read_kept();
  bool copy_profile_files(const std::string& from_dir, const std::string& to_dir) const;
  void set_aside_kept(const std::filesystem::path& path, const std::string& why);
  // False, and said in the log, when the file could not be written.
  bool write_kept();
  Link* link_of(const std::string& id);
  // The machine's and the profiles' outside links' polls, and reading a profile's links.
  void advance_outside(double dt);
  void read_links(const std::string& id);
  void start_link(const std::string& id, bool arrowcloud);
  void cancel_link(const std::string& id, bool arrowcloud);
  void poll_link(const std::string& id, bool arrowcloud);
  void poll_pairing();
  void machine_changed();
  void links_changed(const std::string& id, bool arrowcloud);
  const Link* link_of(const std::string& id) const;
  // The side's account: its own sign-in, else the one kept with the side's profile.
  std::optional<std::string> token_of(PlayerNumber pn) const;
  std::optional<std::string> profile_id_of(PlayerNumber pn) const;
  // The outside links of the side's account, once the service told them.
  void read_side_links(PlayerNumber pn);
  const ProfileLinks* links_of(PlayerNumber pn) const;

  Deps deps_;
  std::unique_ptr<UnreachableCards> cards_;
  QrMaker qr_;
  HostLog* log_ = nullptr;
  std::vector<std::unique_ptr<Link>> sides_;  // P1, P2
  std::map<std::string, std::unique_ptr<Link>> profiles_;
  std::optional<nlohmann::json> config_;
  bool joined_[2] = {false, false};
  nlohmann::json last_song_[2] = {nlohmann::json::object(), nlohmann::json::object()};
  int submission_[2] = {0, 0};  // a newer play makes older answers stale
  // The side-by-side match every play carries (its token never logged), or none.
  std::optional<std::pair<std::string, std::string>> money_match_;
  std::function<std::vector<std::string>(PlayerNumber)> ranking_problems_;
  bool online_ = false;
  bool update_required_ = false;
  bool kept_read_ = false;
  bool kept_broken_ = false;
  std::vector<std::shared_ptr<HttpTransfer>> under_way_;
  std::optional<FeedbackShot> shot_;
  bool ctrl_[2] = {false, false}, shift_[2] = {false, false};  // left, right held
  bool offered_ = false;
  std::unique_ptr<MachineAndLinks> outside_;
  FaPlusCounter fa_plus_;
  Subscription judgments_;
  ArrowCloudBoardState boards_[2];
  int board_asked_[2] = {0, 0};  // a newer request makes older answers stale
};

}  // namespace qlv::host
