/*
 * Follows a play link from its URL to a chart ready to play, as a state machine whose state lives
 * in st_ and is broadcast at each change. A link is parsed, the service is asked what it names,
 * the player is settled, the song is found or downloaded, and a chart is picked. Transfers answer
 * through callbacks, so each step checks that the link it belongs to is still held. A link that
 * comes while the game is busy is kept apart in kept_ and offered later by the per-frame step,
 * which also drives signing in by a pass.
 */
#include "host/net/play_links.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <system_error>

#include "host/files/file_system.hpp"
#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/net/host_online_client.hpp"
#include "host/net/play_link_answer.hpp"
#include "host/screen_manager.hpp"
#include "host/songs/song_library.hpp"
#include "host/songs/zip_archive.hpp"
#include "platform/engine.hpp"
#include "platform/json.hpp"
#include "platform/messages.hpp"

namespace qlv::host {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads the leading numbers of a version so that vectors compare part by part: "1.10.2-beta" gives
// {1, 10, 2}, which stands above {1, 9} as text would not. Reading stops at the first character
// that is neither digit nor dot, and text with no digit before that adds no final part.
std::vector<int> VersionParts(const std::string& text) {
  std::vector<int> parts;
  int n = 0;
  bool any = false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      n = n * 10 + (c - '0');
      any = true;
    } else if (c == '.') {
      parts.push_back(n);
      n = 0;
    } else {
      break;
    }
  }
  if (any) parts.push_back(n);
  return parts;
}

// "StepsType_Dance_Single" -> "dance-single".
std::string ShortStepsType(std::string type) {
  if (type.starts_with("StepsType_")) type = type.substr(10);
  for (char& c : type)
    c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return type;
}

// The case is kept, so "Difficulty_Hard" gives "Hard" and must match the service's spelling
// exactly, unlike the steps type, which is lowered.
std::string ShortDifficulty(const std::string& d) {
  return d.starts_with("Difficulty_") ? d.substr(11) : d;
}

}  // namespace

HostPlayLinks::HostPlayLinks(Parts parts) : p_(parts) {}
// The callbacks of a running transfer hold this object's address, so it is cancelled before the
// object goes.
HostPlayLinks::~HostPlayLinks() {
  if (transfer_) transfer_->cancel();
}

Subscription HostPlayLinks::set_busy_check(PlayLinkBusyCheck check) {
  return busy_checks_.add(std::move(check));
}

std::string HostPlayLinks::server() const {
  return p_.online.GetServer();
}

// One request speaks for one player: the first side with a session token gives the Authorization
// header. With no token the request goes out without one, as a guest's.
HttpHeaders HostPlayLinks::headers() const {
  HttpHeaders h{{"Accept", "application/json"}};
  for (PlayerNumber pn : kPlayers)
    if (const auto token = p_.online.GetSessionToken(pn)) {
      h.emplace_back("Authorization", "Bearer " + *token);
      break;
    }
  return h;
}

// Gives what the game is busy with, in words for the log, or nothing when a link may be followed
// now. One joined player does not make it busy; two do. The registered check is asked last, after
// the game's own reasons.
std::optional<std::string> HostPlayLinks::busy() const {
  const std::string& top = p_.screens.top_screen_name();
  if (top.starts_with("ScreenGameplay")) return "a song";
  int joined = 0;
  for (PlayerNumber pn : kPlayers) {
    if (p_.game.is_side_joined(pn)) ++joined;
    if (p_.online.GetAccount(pn).State == SignInState::Waiting) return "a sign-in code";
  }
  if (joined > 1) return "two players";
  if (const auto check = busy_checks_.last()) return (*check)();
  return std::nullopt;
}

// A refusal lives only as long as the "refused" state: moving to another state empties it, so a
// stale reason is not shown. The message goes out even when the state stays the same, since other
// fields of st_ may have changed.
void HostPlayLinks::set_state(const std::string& state, const std::string& refusal) {
  st_.State = state;
  st_.Refusal = state == "refused" ? refusal : std::string();
  p_.messages.broadcast(kPlayLinkChanged);
}

// Stacked and Under tell whether the card stands over another screen and which one, so they are
// set before the card is added and becomes the top screen itself.
void HostPlayLinks::show() {
  const std::string& top = p_.screens.top_screen_name();
  if (top.starts_with(kCardScreen)) return;  // the card is up already
  st_.Stacked = !top.empty();
  st_.Under = top;
  // The card stands over the menu, which waits beneath it as it was.
  p_.screens.add_screen_on_top(kCardScreen);
}

// Drops all that belongs to the current link, its transfer and timer included, without
// broadcasting; callers set a state afterwards. Stacked and Under survive because they describe
// the screens and not the link. A kept link survives as well, and Kept is set again from it.
void HostPlayLinks::reset_link() {
  if (transfer_) transfer_->cancel();
  transfer_.reset();
  link_.reset();
  named_.reset();
  song_ = nullptr;
  steps_ = nullptr;
  redeemed_code_.clear();
  code_wait_.cancel();
  const bool stacked = st_.Stacked;
  const std::string under = st_.Under;
  st_ = PlayLinkState{};
  st_.Stacked = stacked;
  st_.Under = under;
  st_.Kept = kept_.has_value();
}

void HostPlayLinks::open(const std::string& url) {
  Link link{.url = url, .id = {}, .pass = {}};
  std::string path = url;
  if (const auto scheme = path.find("://"); scheme != std::string::npos) {
    const auto slash = path.find('/', scheme + 3);
    path = slash == std::string::npos ? "/" : path.substr(slash);
  }
  if (const auto q = path.find('?'); q != std::string::npos) {
    const std::string query = path.substr(q + 1);
    path.resize(q);
    static constexpr std::string_view kPass = "pass=";
    // The pass is read only as the first parameter. With no "&", find gives npos, and the huge
    // count left after the subtraction makes substr take the rest of the query.
    if (query.starts_with(kPass))
      link.pass = query.substr(kPass.size(), query.find('&') - kPass.size());
  }
  if (path.starts_with("/s/")) link.id = path.substr(3);
  if (!IsPlainLinkId(link.id)) {
    // Not a link the game follows: it goes back to a browser.
    if (!p_.game.OpenUrl(url)) {
      reset_link();
      refuse("no_browser");
      show();
    }
    return;
  }
  // The link under way, if there is one, is left alone, and no card shows. A newer link replaces
  // one kept before.
  if (const auto why = busy()) {
    p_.log.info("Play link kept while the game is busy with " + *why);
    kept_ = link;
    st_.Kept = true;
    st_.KeptTitle.clear();
    p_.messages.broadcast(kPlayLinkChanged);
    return;
  }
  reset_link();
  link_ = link;
  // Asked before the card shows: a card that starts the game begins at once, and must find the
  // link under way rather than the service idle (which closes it).
  ask();
  show();
}

void HostPlayLinks::advance(double dt) {
  // A kept link is offered only from idle, with no link's song being played, and when a screen is
  // up that is neither the card nor about to be replaced. Offering leaves the idle state, so it
  // happens once and not on every frame.
  if (kept_ && st_.State == "idle" && !play_.Active && !busy()) {
    const std::string& top = p_.screens.top_screen_name();
    if (!top.empty() && !top.starts_with(kCardScreen) && !p_.screens.next_screen_name().size()) {
      set_state("offer");
      show();
    }
  }
  // Signing in by pass waits for player one's account to show a code, then redeems the pass
  // against it. A new code is redeemed again, but the time limit runs from the first code and is
  // not started afresh.
  if (st_.State == "signing_in" && link_) {
    const AccountState account = p_.online.GetAccount(PlayerNumber::P1);
    if (account.State == SignInState::Waiting && !account.Code.empty()) {
      if (!code_wait_.waiting())
        code_wait_ = signing_in_time_.after(kPassSeconds, [this] {
          // The pass is forgotten along with the refusal; otherwise asking again would lead
          // decide_who straight back to signing in.
          link_->pass.clear();
          refuse("sign_in_needed");
        });
      if (redeemed_code_ != account.Code) redeem(account.Code);
    }
    // This frame counts, the one the code came on included.
    signing_in_time_.advance(dt);
    // The state stays "signing_in" here; AskAgain is what moves on from it, and with the pass gone
    // decide_who settles on the account that signed in.
    if (account.SignedIn()) {
      link_->pass.clear();
      code_wait_.cancel();
    }
  }
}

void HostPlayLinks::ask() {
  if (!link_) return;
  set_state("asking");
  HttpRequest request;
  request.url = server() + "/api/v1/play/links/" + link_->id;
  request.headers = headers();
  request.max_body = 1 << 20;
  transfer_ = p_.http.send(std::move(request), [this](const HttpOutcome& o) { answered(o); });
}

// The song's fields are copied into st_ before the game and version are checked, so a refusal for
// either still has a title and chart to show. A link dropped in the meantime ends the answer here.
void HostPlayLinks::answered(const HttpOutcome& o) {
  transfer_.reset();
  if (!link_) return;
  PlayLinkAnswer answer = ReadPlayLinkAnswer(o);
  using Kind = PlayLinkAnswer::Kind;
  switch (answer.kind) {
    case Kind::Unreachable:
      return refuse("unreachable");
    case Kind::RateLimited:
      return refuse("rate_limited");
    case Kind::Trouble:
      return refuse("trouble");
    case Kind::NotFound: {
      bool anyone = false;
      for (PlayerNumber pn : kPlayers) anyone = anyone || p_.online.IsSignedIn(pn);
      return refuse(anyone ? "song_unavailable" : "song_unavailable_guest");
    }
    case Kind::Named:
      break;
  }
  named_ = std::make_unique<PlayLinkNamed>(std::move(answer.named));
  st_.HasSong = true;
  st_.Title = named_->title;
  st_.Subtitle = named_->subtitle;
  st_.Artist = named_->artist;
  st_.Pack = named_->pack;
  st_.StepsType = named_->steps_type;
  st_.Style = named_->style;
  st_.Difficulty = named_->difficulty;
  st_.Meter = named_->meter;
  st_.ChartChosen = named_->chosen;
  play_.SongUrl = named_->song_url;
  const std::string game = p_.game.current_game().value_or("dance");
  if (!named_->game.empty() && named_->game != game) {
    st_.OtherGame = named_->game;
    return refuse("other_game");
  }
  if (!named_->min_version.empty()) {
    const auto have = VersionParts(p_.engine.version_text().value_or("0.0.0"));
    if (have < VersionParts(named_->min_version)) return refuse("update_game");
  }
  decide_who();
}

namespace {
PlayLinkWho ProfileWho(const PlayLinkProfile& p) {
  return PlayLinkWho{.Kind = "profile",
                     .Name = p.Name,
                     .Username = p.Username,
                     .Player = std::nullopt,
                     .ProfileId = p.ProfileId};
}
}  // namespace

// Needs both link_ and named_. It tries the players already in the game first, then signed-in
// profiles, then the pass, and last asks. It can run more than once for a link, so the earlier
// choice is cleared first.
void HostPlayLinks::decide_who() {
  st_.Who.reset();
  st_.Profiles.clear();
  for (PlayerNumber pn : kPlayers)
    if (p_.game.is_human_player(pn)) {
      const AccountState account = p_.online.GetAccount(pn);
      const auto profile = p_.game.profile(pn);
      PlayLinkWho who{.Kind = "joined",
                      .Name = profile ? profile->display_name : std::string(),
                      .Username = account.Username,
                      .Player = pn,
                      .ProfileId = profile ? profile->id : std::string()};
      if (who.Name.empty()) who.Name = account.DisplayName;
      // A pass signs the game in for a player in it who is not signed in: the card saves and
      // ends their game first.
      if (!link_->pass.empty() && !account.SignedIn()) return set_state("signing_in");
      // A player in without a profile or a sign-in plays as a guest.
      if (!(profile && profile->persistent) && !account.SignedIn())
        who =
            PlayLinkWho{.Kind = "guest", .Name = {}, .Username = {}, .Player = pn, .ProfileId = {}};
      // A song for signed-in players only cannot go to this player, so the search leaves the loop
      // and tries the signed-in profiles instead of giving up.
      if (named_->players_only && !account.SignedIn()) break;
      st_.Who = who;
      return find_song();
    }
  std::vector<PlayLinkProfile> signed_in;
  for (const AccountState& profile : p_.online.GetProfiles())
    if (profile.SignedIn())
      signed_in.push_back({profile.Name.empty() ? profile.DisplayName : profile.Name,
                           profile.Username, profile.Id});
  // One profile plays; of several, the one that played last.
  const std::string last = signed_in.size() > 1 ? last_player().value_or("") : std::string();
  for (const PlayLinkProfile& p : signed_in)
    if (signed_in.size() == 1 || (!last.empty() && p.ProfileId == last)) {
      st_.Who = ProfileWho(p);
      return find_song();
    }
  if (signed_in.size() > 1) {
    st_.Profiles = signed_in;
    return set_state("who");
  }
  // No profile is signed in by this point, since one would have played and several would have been
  // asked about.
  if (!link_->pass.empty()) return set_state("signing_in");
  if (named_->players_only) return refuse("sign_in_needed");
  set_state("who");
}

// The links' own group is searched before the pack the service named, so a song fetched by an
// earlier link is found without a second download. When neither has it, the player confirms the
// size first.
void HostPlayLinks::find_song() {
  const Song* song = p_.songs.find(std::string(kSongsGroup) + "/" + named_->folder);
  if (!song) song = p_.songs.find(named_->pack + "/" + named_->folder);
  if (song) {
    st_.Own = true;
    set_state("loading");
    return take_song(song);
  }
  st_.Own = false;
  st_.AskBytes = named_->bytes;
  set_state("confirm");
}

// Looks for the named type and difficulty, and otherwise falls back to the first chart of that
// type. If "dance-single" "Hard" is named and the song has only Easy and Medium in that order,
// Easy is taken, and st_ is corrected to its difficulty and meter. Charts of another type are
// never taken. steps_ points into the song's own list, so it is good only while that song stays
// loaded.
void HostPlayLinks::take_song(const Song* song) {
  song_ = song;
  steps_ = nullptr;
  const Steps* same_type = nullptr;
  for (const Steps& s : song->steps) {
    if (ShortStepsType(s.steps_type) != named_->steps_type) continue;
    if (!same_type) same_type = &s;
    if (ShortDifficulty(s.difficulty) == named_->difficulty) steps_ = &s;
  }
  if (!steps_ && same_type) {
    steps_ = same_type;
    st_.ChartChosen = true;
    st_.Difficulty = ShortDifficulty(same_type->difficulty);
    st_.Meter = same_type->meter;
  }
  if (!steps_) return refuse("no_chart");
  st_.Banner = song->banner;
  set_state("ready");
}

// Runs only from "confirm", so a second press during the transfer does nothing. The plain id keeps
// the archive's name within its folder.
void HostPlayLinks::Download() {
  if (st_.State != "confirm" || !named_) return;
  st_.Bytes = 0;
  st_.TotalBytes = named_->bytes;
  set_state("loading");
  HttpRequest request;
  request.url = server() + "/api/v1/play/songs/" + named_->id + "/archive";
  request.headers = headers();
  request.download_to = "/Save/Downloads/PlayLinks/" + named_->id + ".zip";
  // The folders are made with the first download, so a machine that never follows a link keeps
  // its save folder as it was.
  if (const auto folder = p_.files.real_path("/Save/Downloads/PlayLinks")) {
    std::error_code ec;
    fs::create_directories(*folder, ec);
  }
  // The archive itself may be 1 MiB larger than size_limit_, which caps what it unpacks into.
  request.max_body = size_limit_ + (std::size_t{1} << 20);
  request.transfer_timeout = 300;
  request.progress = [this](std::int64_t received, std::int64_t total) {
    st_.Bytes = received;
    // A total of 0 or less leaves the size the service gave in place.
    if (total > 0) st_.TotalBytes = total;
    p_.messages.broadcast(kPlayLinkChanged);
  };
  transfer_ = p_.http.send(std::move(request), [this](const HttpOutcome& o) { downloaded(o); });
}

// The archive is removed whether the transfer failed or not, and before unpacking, since its bytes
// are then in memory. A kReadError failure is told to the player as lack of room.
void HostPlayLinks::downloaded(const HttpOutcome& o) {
  transfer_.reset();
  if (!named_) return;
  const std::string archive_path = "/Save/Downloads/PlayLinks/" + named_->id + ".zip";
  if (o.failure || o.status != 200) {
    p_.files.remove(archive_path);
    return refuse(o.failure && o.failure->kind == http_failure::kReadError ? "no_room"
                                                                           : "file_failed");
  }
  const std::optional<std::string> bytes = p_.files.read(archive_path);
  p_.files.remove(archive_path);
  if (!bytes) return refuse("file_failed");
  if (!unpack(*bytes, named_->folder)) return;
  if (const Song* song = p_.songs.find(std::string(kSongsGroup) + "/" + named_->folder))
    return take_song(song);
  refuse("file_failed");
}

// Returns false only after refusing, so the caller just stops. The song.ini must lie at the
// archive's top: an entry named "Song/song.ini" does not match. Its text is caught while the
// entries are looked over and handed to the library without reading the disk again.
bool HostPlayLinks::unpack(const std::string& archive, const std::string& folder) {
  const std::string group = std::string("/Songs/") + kSongsGroup;
  const auto root = p_.files.real_path(group);
  if (!root) {
    refuse("file_failed");
    return false;
  }
  // The song is written whole into a staging folder beside it, then swapped in: a game stopped
  // midway leaves only a hidden folder, which the library never reads as a song, and the song
  // there before stays until the new one has taken its place.
  const fs::path target = *root / folder;
  std::string song_text;
  ZipInstall how;
  how.most_bytes = size_limit_;
  how.wanted = [&song_text](const ZipRead& read) {
    for (const ZipEntry& e : read.entries)
      if (!e.folder && e.name == "song.ini") {
        song_text = e.data;
        return true;
      }
    return false;
  };
  const ZipRead read = InstallZip(archive, target, how);
  if (read.refusal) {
    if (*read.refusal == "unwanted") {
      p_.log.warn("Play link: the song's archive holds no song.ini");
      refuse("file_failed");
    } else if (*read.refusal == "unwritable") {
      p_.log.warn("Play link: the song could not be written (" + read.entry + ": " + read.error +
                  ")");
      refuse("no_room");
    } else {
      p_.log.warn("Play link: the song's archive is refused (" + *read.refusal +
                  (read.entry.empty() ? std::string() : ": " + read.entry) + ")");
      refuse(*read.refusal == "too_large" ? "no_room" : "file_failed");
    }
    return false;
  }
  std::error_code ec;
  // A song the library does not take is removed from disk too, so the folder and the library
  // agree.
  if (!p_.songs.add_song_text(song_text, kSongsGroup, folder)) {
    fs::remove_all(target, ec);
    refuse("file_failed");
    return false;
  }
  return true;
}

// The code is noted before sending, so advance does not redeem it again on the next frame. The
// answer is not read: success shows as the account becoming signed in, and failure as the time
// limit running out.
void HostPlayLinks::redeem(const std::string& code) {
  redeemed_code_ = code;
  HttpRequest request;
  request.method = "POST";
  request.url = server() + "/api/v1/play/passes/redeem";
  request.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
  request.body = json{{"pass", link_->pass}, {"user_code", code}}.dump();
  transfer_ = p_.http.send(std::move(request), [this](const HttpOutcome&) { transfer_.reset(); });
}

// Ends the current link but not a kept one, which advance may offer once the state is idle; NotNow
// drops both.
void HostPlayLinks::Cancel() {
  reset_link();
  set_state("idle");
}

void HostPlayLinks::NotNow() {
  kept_.reset();
  Cancel();
}

void HostPlayLinks::PlayAsGuest() {
  if (st_.State != "who" || !named_) return;
  st_.Who = PlayLinkWho{
      .Kind = "guest", .Name = {}, .Username = {}, .Player = std::nullopt, .ProfileId = {}};
  find_song();
}

void HostPlayLinks::ChooseProfile(const std::string& profile_id) {
  if (st_.State != "who" || !named_) return;
  for (const PlayLinkProfile& p : st_.Profiles)
    if (p.ProfileId == profile_id) {
      st_.Who = ProfileWho(p);
      return find_song();
    }
}

// The link is copied first because reset_link clears it. A pass already cleared stays cleared.
void HostPlayLinks::TryAgain() {
  if (!link_) return;
  const Link link = *link_;
  reset_link();
  link_ = link;
  ask();
}

// kept_ is emptied before reset_link, which sets Kept from it.
void HostPlayLinks::PlayKept() {
  if (!kept_) return;
  const Link link = *kept_;
  kept_.reset();
  reset_link();
  link_ = link;
  ask();
}

// When no browser opens, the link stays held, so it can still be tried again.
void HostPlayLinks::HandBack() {
  const std::string url = link_ ? link_->url : std::string();
  if (!url.empty() && !p_.game.OpenUrl(url)) return refuse("no_browser");
  Cancel();
}

// Decides again from the answer already held, without a new request, for when a player has joined
// or signed in since.
void HostPlayLinks::AskAgain() {
  if (!link_ || !named_) return;
  if (st_.State == "signing_in" || st_.State == "who" || st_.State == "refused") {
    set_state("asking");
    decide_who();
  }
}

void HostPlayLinks::SignInFailed() {
  if (link_) link_->pass.clear();
  code_wait_.cancel();
  refuse("sign_in_needed");
}

void HostPlayLinks::TakeStage() {
  st_.Stacked = false;
}

// Gives an empty string when nothing was saved yet and nullopt when the file is there but does not
// read. Started relies on the difference: it writes over the first and leaves the second alone.
// Only the first line counts, so "abc\n" gives "abc".
std::optional<std::string> HostPlayLinks::last_player() const {
  if (!p_.files.exists(kLastPlayerFile)) return std::string();
  std::string why;
  const std::optional<std::string> text =
      p_.files.read_saved(kLastPlayerFile, kLastPlayerLimit, &why);
  if (!text) {
    p_.log.error(std::string(kLastPlayerFile) + " " + why +
                 ": no profile is taken as the last link's player, and it is left as it is");
    return std::nullopt;
  }
  return text->substr(0, text->find_first_of("\r\n"));
}

// Active holds back a kept link until Finished clears it. The profile is saved before reset_link,
// which empties Who; a guest has no profile id and leaves the file as it was.
void HostPlayLinks::Started() {
  play_.Active = true;
  // A local profile that plays is remembered for the next link.
  const std::optional<std::string> last = last_player();
  if (st_.Who && !st_.Who->ProfileId.empty() && last && st_.Who->ProfileId != *last)
    p_.files.write(kLastPlayerFile, st_.Who->ProfileId + "\n");
  const std::string url = play_.SongUrl;
  reset_link();
  play_.SongUrl = url;
  st_.Stacked = false;
  st_.Under.clear();
  set_state("idle");
}

void HostPlayLinks::Finished() {
  play_ = PlayLinkPlay{};
  p_.messages.broadcast(kPlayLinkChanged);
}

}  // namespace qlv::host
