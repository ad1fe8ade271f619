/*
 * Signs sides and local profiles in to an online service and sends plays, feedback and board
 * requests with their tokens. Each sign-in is a Link: begin() asks for a code, advance() polls
 * until it is answered, approved() stores the token, fetch_account() confirms it and end() closes
 * whatever is pending, with changed() broadcasting the new state. Requests go through call(),
 * which drops an answer when its link's generation has moved on. Profile tokens are also kept in a
 * file, which must be read before the first write; a side's own token lives in memory only.
 */
#include "host/net/host_online_client.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "host/files/atomic_file.hpp"
#include "host/files/file_system.hpp"
#include "host/log.hpp"
#include "host/net/json_fields.hpp"
#include "host/net/kept_sign_ins.hpp"
#include "host/net/machine_and_links.hpp"
#include "platform/engine.hpp"
#include "platform/gameplay.hpp"
#include "platform/json.hpp"
#include "platform/machine.hpp"
#include "platform/messages.hpp"
#include "platform/players.hpp"
#include "platform/preferences.hpp"
#include "platform/profiles.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/stages.hpp"
#include "scene/time.hpp"
#include "scene/timers.hpp"

namespace qlv::host {
namespace {

using nlohmann::json;

// Covers the request for a code as well as the wait for its entry, the two states a sign-in can be
// cancelled from.
bool Waiting(const AccountState& s) {
  return s.State == SignInState::Starting || s.State == SignInState::Waiting;
}

}  // namespace

// A missing song or chart leaves its fields out instead of failing. A side not controlled by a
// human is marked disqualified, which makes submit_play() skip the upload.
json PlayOf(const Stages& stages, const SongSelection& selection, const Players& players,
            PlayerNumber pn) {
  json chart = json::object();
  if (const Song* song = selection.current_song()) {
    chart["title"] = std::string(song->title);
    chart["artist"] = std::string(song->artist);
  }
  if (const Steps* steps = selection.current_steps(pn)) {
    chart["hash"] = std::string(steps->hash);
    chart["steps_type"] = std::string(steps->steps_type);
    chart["difficulty"] = std::string(steps->difficulty);
    chart["meter"] = steps->meter;
  }
  const PlayerStageStats& stats = stages.current_stage_stats(pn);
  json judgments = json::object();
  // Paired with kTapGrades by index: both must keep the same order, and kTapGrades may not grow
  // past these six names.
  constexpr const char* kGradeNames[] = {"W1", "W2", "W3", "W4", "W5", "Miss"};
  for (std::size_t i = 0; i < kTapGrades.size(); ++i)
    judgments[kGradeNames[i]] = stats.tap_count(kTapGrades[i]);
  // The radar counts are doubles: 11.6 becomes 12, and a negative count becomes 0.
  const auto whole = [](double n) { return static_cast<int>(std::max(0.0, std::round(n))); };
  return json{
      {"chart", std::move(chart)},
      {"score",
       {{"percent", stats.percent_dp},
        {"judgments", std::move(judgments)},
        {"holds",
         {{"held", whole(stats.radar_actual_holds)}, {"total", whole(stats.radar_possible_holds)}}},
        {"rolls",
         {{"held", whole(stats.radar_actual_rolls)}, {"total", whole(stats.radar_possible_rolls)}}},
        {"mines",
         {{"hit", stats.tap_count(TapResult::HitMine)},
          {"total", whole(stats.radar_possible_mines)}}},
        {"max_combo", stats.max_combo},
        {"failed", stats.failed}}},
      {"disqualified", stats.disqualified || players.controller(pn) != PlayerController::Human}};
}

// Request callbacks capture a Link by reference, so it must keep its address while an answer may
// still come; sides_ and profiles_ hold it by unique_ptr, which lets those containers grow without
// moving it.
struct HostOnlineClient::Link {
  std::optional<PlayerNumber> pn;  // a side's sign-in, else a local profile's link
  std::string id;
  AccountState state;
  std::optional<std::string> token;
  std::string device_code;
  // Sent with the request for a code. A side approved without it is marked Credit and is signed
  // out once it is no longer joined.
  bool keep = false;
  // Counted while the sign-in waits for its code to be entered: the time since the code came
  // (its seconds left are derived from it) and the wait before the next poll.
  scene::Timers waiting_time;
  scene::Timer poll_wait;
  double expires_in = 0, interval = 1;
  scene::TimeUnits code_came = 0;
  // A token request is unanswered, so advance() sends no second one.
  bool polling = false;
  // A "me" request is unanswered, so fetch_account() does not start another.
  bool confirming = false;
  int generation = 0;  // a new start or an end makes older answers stale
  std::shared_ptr<HttpTransfer> transfer;
};

HostOnlineClient::HostOnlineClient(Deps deps)
    : deps_(deps),
      cards_(std::make_unique<UnreachableCards>(nullptr, deps.messages)),
      outside_(std::make_unique<MachineAndLinks>()) {
  // Pushed in player order, because a side is found by using its PlayerNumber as the index.
  for (PlayerNumber pn : {PlayerNumber::P1, PlayerNumber::P2}) {
    auto link = std::make_unique<Link>();
    link->pn = pn;
    sides_.push_back(std::move(link));
  }
  // The outside event's FA+ split is the client's own count of the stage's judgments.
  judgments_ =
      deps_.messages.subscribe(std::string(GameplayMessages::Judgment), [this](const Value&) {
        // The count reads the payload, not the parameters; a broadcast that carries no
        // JudgmentEvent is passed over.
        if (const JudgmentEvent* e = deps_.messages.delivering_payload().as<JudgmentEvent>())
          fa_plus_.hear(*e);
      });
}

HostOnlineClient::~HostOnlineClient() {
  // The callbacks hold a bare pointer to this client, so no request may be left to answer after it
  // is gone.
  for (const auto& t : under_way_) t->cancel();
}

// Builds the cards anew, so card state held until now is dropped; when off they get no card
// source. offered_ also decides whether the feedback chord opens anything.
void HostOnlineClient::set_offered(bool on) {
  offered_ = on;
  cards_ = std::make_unique<UnreachableCards>(on ? deps_.cards : nullptr, deps_.messages);
}

void HostOnlineClient::start() {
  RefreshConfig();
  RefreshProfiles();
}

// Read for each request, so a changed preference counts from the next one. A value that is not
// text, or is empty, gives the default server.
std::string HostOnlineClient::GetServer() const {
  const Value v = deps_.prefs.get(kServerPreference);
  return v.is_text() && !v.as_text().empty() ? v.as_text() : std::string(kDefaultServer);
}

// Sends one request and hands the parsed answer to done. link ties the answer to one sign-in; null
// is for requests whose answer counts whatever becomes of the sign-in. done is not called for a
// cancelled or stale answer, so a caller must not rely on it to clean up.
void HostOnlineClient::call(Link* link, const std::string& method, const std::string& path,
                            std::optional<json> body, const std::optional<std::string>& token,
                            std::function<void(const ApiAnswer&)> done) {
  HttpRequest r;
  r.method = method;
  r.url = GetServer() + "/api/v1/" + path;
  r.headers = {{"Accept", "application/json"},
               {"X-Client-Platform", "linux"},
               {"X-Client-Version", VersionNumber(deps_.engine.version_text().value_or(""))}};
  if (token) r.headers.emplace_back("Authorization", "Bearer " + *token);
  if (body) {
    r.headers.emplace_back("Content-Type", "application/json");
    r.body = body->dump();
  }
  r.max_body = std::size_t{1} << 20;
  const int generation = link ? link->generation : 0;
  // A transfer held by nothing but this list is let go here, which keeps the list from growing. A
  // link's latest transfer has a second owner in link->transfer and stays.
  std::erase_if(under_way_,
                [](const std::shared_ptr<HttpTransfer>& t) { return t.use_count() == 1; });
  auto transfer = deps_.http.send(
      std::move(r), [this, link, generation, done = std::move(done)](const HttpOutcome& o) {
        const ApiAnswer answer = ReadEnvelope(o);
        if (answer.cancelled) return;
        // Set before the stale check: whether the service was reached, and whether it wants an
        // update, holds even if the sign-in that asked is over.
        online_ = !o.failure;
        if (answer.error && answer.error->code == kUpdateRequired)
          update_required_ = true;
        else if (answer.ok)
          update_required_ = false;
        // Sent at generation 3 and cancelled since, the link now stands at 4, so the answer
        // belongs to an earlier sign-in and may not touch this one.
        if (link && link->generation != generation) return;
        done(answer);
      });
  // Just the latest request can be cancelled through the link; an earlier one still on its way is
  // stopped by the generation check.
  if (link) link->transfer = transfer;
  under_way_.push_back(std::move(transfer));
}

// ---- sides

AccountState HostOnlineClient::GetAccount(PlayerNumber pn) const {
  AccountState s = sides_[static_cast<std::size_t>(pn)]->state;
  // Card state is not stored in the link; it is joined on at each call.
  s.Card = cards_->card(pn);
  return s;
}

std::optional<std::string> HostOnlineClient::GetSessionToken(PlayerNumber pn) const {
  return sides_[static_cast<std::size_t>(pn)]->token;
}

void HostOnlineClient::StartSignIn(PlayerNumber pn, bool keep) {
  Link& link = *sides_[static_cast<std::size_t>(pn)];
  // Signing out first also ends the old token at the service, and leaves begin() a link without
  // one.
  if (link.token) SignOut(pn);
  begin(link, keep);
}

void HostOnlineClient::CancelSignIn(PlayerNumber pn) {
  Link& link = *sides_[static_cast<std::size_t>(pn)];
  // A side that is already signed in is left alone.
  if (Waiting(link.state)) end(link, SignInState::SignedOut);
}

void HostOnlineClient::SignOut(PlayerNumber pn) {
  Link& link = *sides_[static_cast<std::size_t>(pn)];
  // Sent without a link, since end() below cancels the link's own transfer and makes its answers
  // stale. The token has to be sent before it is reset, and reset before end(), which keeps a link
  // that has a token signed in.
  if (link.token)
    call(nullptr, "POST", "auth/sign-out", std::nullopt, link.token, [](const ApiAnswer&) {});
  link.token.reset();
  end(link, SignInState::SignedOut);
}

// A feature is on for anyone here when a joined side's account has it, or when the service's
// configuration turns it on for every device.
bool HostOnlineClient::IsFeatureOn(const std::string& key, std::optional<PlayerNumber> pn) const {
  // The service-wide switch is looked at just when no side is named, and nothing but a JSON true
  // turns it on.
  if (!pn && config_ && config_->is_object() && config_->contains("features")) {
    const json& features = (*config_)["features"];
    if (features.is_object() && features.value(key, json(false)) == json(true)) return true;
  }
  for (const auto& link : sides_) {
    if (pn && link->pn != pn) continue;
    if (!link->token) continue;
    auto it = link->state.Features.find(key);
    if (it != link->state.Features.end() && it->second) return true;
  }
  return false;
}

// Unlike IsFeatureOn(), this leaves the service's configuration out and also looks at the
// profiles' sign-ins. A sign-in read from the file has no features until fetch_account() is
// answered, so it counts as off until then.
std::optional<bool> HostOnlineClient::IsAccountFeatureOn(const std::string& key) const {
  const auto has = [&key](const Link& link) {
    if (!link.token) return false;
    const auto it = link.state.Features.find(key);
    return it != link.state.Features.end() && it->second;
  };
  for (const auto& link : sides_)
    if (has(*link)) return true;
  for (const auto& [id, link] : profiles_)
    if (has(*link)) return true;
  return false;
}

bool HostOnlineClient::IsCreditMode() const {
  return deps_.machine.coin_mode() != CoinMode::Home;
}

bool HostOnlineClient::ShouldAskToSignIn(PlayerNumber pn) const {
  const AccountState& s = sides_[static_cast<std::size_t>(pn)]->state;
  // Asks for no sign-in while one is under way, nor after the latest request failed to reach the
  // service.
  return online_ && !s.SignedIn() && !Waiting(s);
}

// ---- the code's life

void HostOnlineClient::begin(Link& link, bool keep) {
  ++link.generation;
  if (link.transfer) link.transfer->cancel();
  link.state = AccountState{};
  link.state.Id = link.id;
  link.state.State = SignInState::Starting;
  link.keep = keep;
  link.polling = false;
  changed(link);
  call(&link, "POST", "auth/device", json{{"keep", keep}}, std::nullopt,
       [this, &link](const ApiAnswer& a) {
         if (!a.ok)
           return end(link, SignInState::Failed, a.error ? a.error->message : std::string());
         const std::string code = JsonText(a.data, "user_code"),
                           url = JsonText(a.data, "verification_url");
         link.device_code = JsonText(a.data, "device_code");
         // Without the user code there is nothing to enter, and without the device code nothing to
         // poll with. A missing address is accepted and just leaves the QR empty.
         if (code.empty() || link.device_code.empty())
           return end(link, SignInState::Failed,
                      "Quorlavine sent an answer the game did not understand.");
         link.state.State = SignInState::Waiting;
         link.state.Code = code;
         link.state.Url = url;
         link.state.QR = qr_ && !url.empty() ? qr_(url) : std::vector<std::string>{};
         // An answer without a lifetime counts as 600 seconds, a negative one as 0.
         link.expires_in = std::max(0.0, JsonNumber(a.data, "expires_in", 600));
         link.state.SecondsLeft = link.expires_in;
         // The link's clock is not set back between sign-ins, so the moment the code came is noted
         // instead of assuming 0.
         link.code_came = link.waiting_time.now();
         // Whatever the service asks, polls come between 0.25 and 30 seconds apart: 0 becomes
         // 0.25, and 120 becomes 30.
         link.interval = std::clamp(JsonNumber(a.data, "interval", 1), 0.25, 30.0);
         // No callback is given: advance() looks at whether the timer is still waiting.
         link.poll_wait = link.waiting_time.after(link.interval, nullptr);
         changed(link);
       });
}

void HostOnlineClient::advance(double dt) {
  if (deps_.players)
    for (PlayerNumber pn : {PlayerNumber::P1, PlayerNumber::P2}) {
      const bool joined = deps_.players->is_side_joined(pn);
      bool& was = joined_[static_cast<std::size_t>(pn)];
      const Link& side = *sides_[static_cast<std::size_t>(pn)];
      // Acts on the change from joined to not joined, which is why the last call's value is kept
      // in joined_. A side that signs in before it joins is therefore left signed in, and so is
      // one that asked to be kept.
      if (was && !joined && side.token && side.state.Credit) SignOut(pn);
      was = joined;
    }
  auto step = [&](Link& link) {
    if (link.state.State != SignInState::Waiting) return;
    link.waiting_time.advance(dt);
    // Worked out afresh from the clock: with 600 seconds to live and 45 passed, 555 are left.
    // Reaching 0 ends nothing here; the link waits for the service to answer "expired".
    link.state.SecondsLeft =
        std::max(0.0, link.expires_in - scene::SecondsOf(link.waiting_time.now() - link.code_came));
    // Both must be over, so a slow answer never leads to two polls at once.
    if (!link.poll_wait.waiting() && !link.polling) poll(link);
  };
  for (auto& link : sides_) step(*link);
  for (auto& [id, link] : profiles_) step(*link);
  advance_outside(dt);
}

// Asks once whether the code was entered. The link keeps waiting unless the answer is a final
// status or an error other than a rate limit or an unreached service.
void HostOnlineClient::poll(Link& link) {
  link.polling = true;
  call(&link, "POST", "auth/device/token", json{{"device_code", link.device_code}}, std::nullopt,
       [this, &link](const ApiAnswer& a) {
         link.polling = false;
         // Counted from the answer, not from the request, so a slow service is asked less often.
         link.poll_wait = link.waiting_time.after(link.interval, nullptr);
         if (!a.ok) {
           if (a.error && a.error->code == "RATE_LIMITED") {
             const json d = a.error->details.value_or(json());
             // Never sooner than the usual interval and at most 60 seconds: at an interval of 5, a
             // retry_after of 2 gives 5, 20 gives 20 and 300 gives 60. The interval is at most 30,
             // so the clamp's bounds stay in order.
             link.poll_wait = link.waiting_time.after(
                 std::clamp(JsonNumber(d, "retry_after", link.interval), link.interval, 60.0),
                 nullptr);
             return;
           }
           if (a.status == 0) return;  // not reached this time: asked again
           return end(link, SignInState::Failed, a.error ? a.error->message : std::string());
         }
         // Any status not named below leaves the link as it is, to be polled again after the wait.
         const std::string status = JsonText(a.data, "status");
         if (status == "approved") return approved(link, a.data);
         if (status == "denied") return end(link, SignInState::Denied);
         if (status == "expired") return end(link, SignInState::Expired);
       });
}

void HostOnlineClient::approved(Link& link, const json& data) {
  const std::string token = JsonText(data, "token");
  // Checked before it is stored, since the token is later put into a request header and, for a
  // profile, into the file.
  if (!IsPlainToken(token))
    return end(link, SignInState::Failed, "Quorlavine sent an answer the game did not understand.");
  // The code's phase is over: an answer still to come from it may not change the signed-in link.
  ++link.generation;
  link.token = token;
  link.device_code.clear();
  AccountState s;
  s.Id = link.id;
  s.State = SignInState::SignedIn;
  const json player = data.is_object() && data.contains("player") ? data["player"] : json();
  s.Username = JsonText(player, "username");
  s.DisplayName = JsonText(player, "display_name");
  // True just for a side that did not ask to be kept; a profile's sign-in is never Credit.
  s.Credit = link.pn && !link.keep;
  link.state = s;
  // Must follow the token and the state, which write_kept() reads from the link. If the file
  // cannot be written the sign-in still works, and its Error says how long it lasts.
  if (!link.pn && !write_kept()) link.state.Error = kKeptForTheSession;
  changed(link);
  // The approval gives the names to show at once; the features come with this request.
  fetch_account(link);
}

// Confirms the token and reads the names and features that belong to it. A failure other than an
// invalid session changes nothing: a sign-in from the file keeps its token and stays Checking, so
// the next RefreshProfiles() asks again.
void HostOnlineClient::fetch_account(Link& link) {
  if (!link.token || link.confirming) return;
  link.confirming = true;
  call(&link, "GET", "me", std::nullopt, link.token, [this, &link](const ApiAnswer& a) {
    link.confirming = false;
    if (!a.ok) {
      if (a.error && a.error->code == kSessionInvalid) {
        // The token goes first, so that write_kept() leaves this profile out of the file and end()
        // can report it signed out.
        link.token.reset();
        if (!link.pn) write_kept();
        end(link, SignInState::SignedOut);
      }
      return;
    }
    const json player = a.data.is_object() && a.data.contains("player") ? a.data["player"] : json();
    // An answer without a username keeps the one known, while the display name is replaced even by
    // an empty one.
    if (const std::string u = JsonText(player, "username"); !u.empty()) link.state.Username = u;
    link.state.DisplayName = JsonText(player, "display_name");
    // Emptied first, so a feature the account has lost does not linger; only those that are a JSON
    // true are put back.
    link.state.Features.clear();
    if (a.data.is_object() && a.data.contains("features") && a.data["features"].is_object())
      for (const auto& [key, on] : a.data["features"].items())
        if (on.is_boolean() && on.get<bool>()) link.state.Features[key] = true;
    link.state.State = SignInState::SignedIn;
    changed(link);
    if (link.pn) read_side_links(*link.pn);
  });
}

// Closes the pending work and clears the code shown. The state asked for is taken only by a link
// without a token: one that still has it becomes SignedIn and keeps its names and features, so a
// caller that means to sign out resets the token beforehand.
void HostOnlineClient::end(Link& link, SignInState state, const std::string& error) {
  ++link.generation;
  if (link.transfer) link.transfer->cancel();
  // The answers that would have cleared these flags are stale now and no longer reach their
  // callbacks.
  link.polling = link.confirming = false;
  link.device_code.clear();
  link.state.State = link.token ? SignInState::SignedIn : state;
  if (!link.token) {
    link.state.Username.clear();
    link.state.DisplayName.clear();
    link.state.Features.clear();
  }
  link.state.Error = error;
  link.state.Code.clear();
  link.state.Url.clear();
  link.state.QR.clear();
  link.state.SecondsLeft = 0;
  changed(link);
}

// For a side the parameters name the player. For a profile they are empty, and a listener learns
// which one changed from the Id in the payload's state.
void HostOnlineClient::changed(Link& link) {
  Value params = Value::table(true);
  const AccountNews news{link.pn, link.state};
  if (link.pn) {
    params.as_table().set("Player", std::string(EngineName(*link.pn)));
    deps_.messages.broadcast(kQuorlavineAccountChanged, params, Payload::Of(news));
  } else {
    deps_.messages.broadcast(kQuorlavineProfilesChanged, params, Payload::Of(news));
  }
}

// ---- local profiles

HostOnlineClient::Link* HostOnlineClient::link_of(const std::string& id) {
  auto it = profiles_.find(id);
  return it == profiles_.end() ? nullptr : it->second.get();
}

const HostOnlineClient::Link* HostOnlineClient::link_of(const std::string& id) const {
  auto it = profiles_.find(id);
  return it == profiles_.end() ? nullptr : it->second.get();
}

// Goes by the machine's profiles, not by the links: a profile never linked gets a default state,
// and a link whose profile no longer exists is not listed. Id and name come from the profile, over
// what the link holds.
std::vector<AccountState> HostOnlineClient::GetProfiles() const {
  std::vector<AccountState> out;
  if (!deps_.profiles) return out;
  for (const ProfileInfo& p : deps_.profiles->local_profiles()) {
    AccountState s;
    if (const Link* link = link_of(p.id)) s = link->state;
    s.Id = p.id;
    s.Name = p.display_name;
    s.HasProfile = true;
    out.push_back(std::move(s));
  }
  return out;
}

std::optional<std::string> HostOnlineClient::GetProfileSessionToken(const std::string& id) const {
  const Link* link = link_of(id);
  return link ? link->token : std::nullopt;
}

void HostOnlineClient::RefreshProfiles() {
  // Needed before anything else touches the profiles, and done once, since the links in memory are
  // the newer ones afterwards.
  if (!kept_read_) read_kept();
  for (auto& [id, link] : profiles_) {
    // Sign-ins already confirmed are not asked about again; those still Checking are.
    if (link->token && link->state.State == SignInState::Checking) fetch_account(*link);
    if (link->token) read_links(id);
  }
}

void HostOnlineClient::StartProfileLink(const std::string& id) {
  // The file comes first: a write before it was read would lose the other profiles' sign-ins, and
  // a read afterwards would replace the link made here.
  if (!kept_read_) read_kept();
  std::unique_ptr<Link>& link = profiles_[id];
  if (!link) {
    link = std::make_unique<Link>();
    link->id = id;
  }
  link->token.reset();
  begin(*link, true);
}

void HostOnlineClient::CancelProfileLink(const std::string& id) {
  if (Link* link = link_of(id); link && Waiting(link->state)) end(*link, SignInState::SignedOut);
}

void HostOnlineClient::SignOutProfile(const std::string& id) {
  Link* link = link_of(id);
  if (!link) return;
  if (link->token)
    call(nullptr, "POST", "auth/sign-out", std::nullopt, link->token, [](const ApiAnswer&) {});
  // Reset before write_kept(), which saves just the links that have a token, so the file forgets
  // this profile.
  link->token.reset();
  write_kept();
  end(*link, SignInState::SignedOut);
}

// The side's sign-in moves to the local profile, which from now on signs in by itself; the
// side's own sign-in ends here without signing the account out at the service.
std::optional<std::string> HostOnlineClient::KeepSignIn(PlayerNumber pn,
                                                        const std::string& from_dir,
                                                        const std::string& existing_id) {
  Link& side = *sides_[static_cast<std::size_t>(pn)];
  if (!side.token || !deps_.profiles) return std::nullopt;
  if (!kept_read_) read_kept();
  std::string id;
  // A given id must name an existing local profile. Without one a new profile is made, named by
  // the display name or else the username, and the files of from_dir are copied into it. Each
  // failure returns before the token moves, so the side stays signed in.
  if (!existing_id.empty()) {
    for (const ProfileInfo& p : deps_.profiles->local_profiles())
      if (p.id == existing_id) id = p.id;
    if (id.empty()) return std::nullopt;
  } else {
    if (!deps_.make_profile) return std::nullopt;
    const std::string name =
        side.state.DisplayName.empty() ? side.state.Username : side.state.DisplayName;
    const std::optional<ProfileInfo> made = deps_.make_profile(name);
    if (!made) return std::nullopt;
    if (!from_dir.empty() && !copy_profile_files(from_dir, made->dir)) return std::nullopt;
    id = made->id;
  }
  std::unique_ptr<Link>& link = profiles_[id];
  if (!link) link = std::make_unique<Link>();
  // Answers to what this profile's link asked earlier may not overwrite the sign-in it receives
  // here.
  ++link->generation;
  link->id = id;
  link->keep = true;
  link->token = side.token;
  link->state = side.state;
  link->state.Id = id;
  link->state.Credit = false;
  link->state.HasProfile = true;
  if (!write_kept()) link->state.Error = kKeptForTheSession;
  // Reset directly and not through SignOut(), which would end at the service the very token the
  // profile now holds. Only then does end() report the side as signed out.
  side.token.reset();
  end(side, SignInState::SignedOut);
  changed(*link);
  return id;
}

// Every file of the copy but its name's, which the new profile keeps.
bool HostOnlineClient::copy_profile_files(const std::string& from_dir,
                                          const std::string& to_dir) const {
  const std::optional<std::filesystem::path> to = deps_.files.real_path(to_dir);
  if (!to) return false;
  for (const std::string& name : deps_.files.list(from_dir)) {
    // Names are appended as they are, so from_dir has to end with a separator. Folders are left
    // out, and the first file that cannot be read or written stops the copy.
    if (name == "Editable.ini" || deps_.files.is_dir(from_dir + name)) continue;
    const std::optional<std::string> data = deps_.files.read(from_dir + name);
    if (!data || !WriteFileAtomically(*to / name, *data)) return false;
  }
  return true;
}

// The kept sign-ins: {"profiles": {id: {token, username, display_name}}}, read as every saved
// file is (a regular file, at most kKeptSignInsLimit bytes). A file that is not that, or does
// not read as that, is set aside beside itself and said so in the log, and the next kept
// sign-in starts a new file; one that cannot even be set aside is never written over, and the
// sign-ins kept meanwhile last for the session.
void HostOnlineClient::read_kept() {
  // Set before the early returns, so a file that is absent or unreadable is not tried again.
  kept_read_ = true;
  const std::optional<std::filesystem::path> path = deps_.files.real_path(kKeptSignInsFile);
  std::error_code ec;
  // Looks at the entry itself without following a link: a link that leads nowhere still counts as
  // a file that is there, and not as a first start.
  if (!path || !std::filesystem::exists(std::filesystem::symlink_status(*path, ec))) return;
  // The reason logged when the text could be read but not understood; ReadSavedFile is given the
  // string to put its own reason in.
  std::string why = "does not read as kept sign-ins";
  const std::optional<std::string> text = ReadSavedFile(*path, kKeptSignInsLimit, &why);
  std::optional<std::vector<KeptSignIn>> kept;
  if (text) kept = ReadKeptSignIns(*text);
  if (!kept) {
    set_aside_kept(*path, why);
    return;
  }
  for (KeptSignIn& k : *kept) {
    auto link = std::make_unique<Link>();
    link->id = k.id;
    link->token = std::move(k.token);
    link->keep = true;
    link->state.Id = k.id;
    // A token from the file is unproven until fetch_account() is answered; the saved names can be
    // shown meanwhile.
    link->state.State = SignInState::Checking;
    link->state.Username = std::move(k.username);
    link->state.DisplayName = std::move(k.display_name);
    profiles_[k.id] = std::move(link);
  }
}

void HostOnlineClient::set_aside_kept(const std::filesystem::path& path, const std::string& why) {
  std::filesystem::path aside = path;
  aside += kSetAsideSuffix;
  std::error_code ec;
  // A file set aside earlier under the same name is replaced by this one.
  std::filesystem::rename(path, aside, ec);
  kept_broken_ = static_cast<bool>(ec);
  if (!log_) return;
  const std::string file = std::string(kKeptSignInsFile) + " " + why;
  if (ec)
    log_->error(file + " and cannot be set aside (" + ec.message() +
                "): sign-ins kept now last for this session only");
  else
    log_->warn(file + ": set aside as " + aside.filename().string() +
               "; the kept sign-ins it held must be made again");
}

// Writes the whole file anew from the links that have a token, so tokens must be up to date before
// the call. false means nothing was saved, while the sign-ins in memory go on working.
bool HostOnlineClient::write_kept() {
  if (kept_broken_) {
    if (log_)
      log_->error(std::string("Kept sign-ins not saved: ") + kKeptSignInsFile +
                  " could not be read, so it is not written over");
    return false;
  }
  std::vector<KeptSignIn> kept;
  for (const auto& [id, link] : profiles_)
    if (link->token)
      kept.push_back({id, *link->token, link->state.Username, link->state.DisplayName});
  const std::optional<std::filesystem::path> path = deps_.files.real_path(kKeptSignInsFile);
  // Stands as the reason when there is no path and the write is not even tried.
  std::string error = "the save folder is not there";
  if (path && WritePrivateFileAtomically(*path, WriteKeptSignIns(kept), &error)) return true;
  if (log_)
    log_->error(std::string("Kept sign-ins not saved to ") + kKeptSignInsFile + ": " + error);
  return false;
}

// ---- song submission

Value HostOnlineClient::GetLastSong(PlayerNumber pn) const {
  return ValueFromJson(last_song_[static_cast<std::size_t>(pn)]);
}

// Sends a side's play and tells in last_song_ how it went: an empty object when the side has no
// token, else "skipped" or "sending", then "sent" or "failed" with the answer. play is taken over
// by the request.
void HostOnlineClient::submit_play(PlayerNumber pn, json play) {
  const std::size_t side = static_cast<std::size_t>(pn);
  // Counted even if nothing is sent in the end. When play 4 comes while play 3 is unanswered, the
  // answer to 3 is dropped and cannot fill in the record of 4.
  const int submission = ++submission_[side];
  json& last = last_song_[side];
  last = json::object();
  // A side signed in for this game sends as that sign-in; a profile that keeps one sends as its.
  const std::optional<std::string> token = token_of(pn);
  if (!token) return;
  // What keeps the play from counting in a ranked match goes with it, in the engine's words.
  const std::vector<std::string> problems =
      ranking_problems_ ? ranking_problems_(pn) : std::vector<std::string>{};
  if (!problems.empty()) {
    std::string text;
    for (const std::string& p : problems) text += (text.empty() ? "" : ", ") + p;
    last["GrooveStatsProblems"] = text;
  }
  // Checked after the problems are noted, so a skipped play still shows them.
  if (play.is_object() && play.value("disqualified", false)) {
    last["Quorlavine"] = "skipped";
    return;
  }
  last["Quorlavine"] = "sending";
  // Worked out while play is still here; it is moved into the request below.
  last["Judgments"] = OutsideJudgments(play, fa_plus_.count(pn));
  if (play.is_object()) {
    play["itl_judgments"] = last["Judgments"];
    if (!problems.empty()) play["problems"] = problems;
    if (money_match_)
      play["money_match"] = {{"id", money_match_->first}, {"token", money_match_->second}};
  }
  Value params = Value::table(true);
  params.as_table().set("Player", std::string(EngineName(pn)));
  // Sent without a link: a play is still recorded when the side signs out before the answer, and
  // the submission number sorts out old answers.
  call(nullptr, "POST", "scores", std::move(play), token,
       [this, side, submission, params](const ApiAnswer& a) {
         if (submission_[side] != submission) return;
         json& last = last_song_[side];
         Value told = params;
         // The match's answer is the service's (untrusted): the model reads it once.
         if (a.ok && a.data.is_object() && a.data.contains("money_match") &&
             a.data["money_match"].is_object())
           told.as_table().set("MoneyMatch", ValueFromJson(a.data["money_match"]));
         if (a.ok && a.data.is_object() && a.data.contains("result") &&
             a.data["result"].is_object()) {
           json result = a.data["result"];
           if (result.contains("replay") && result["replay"].is_object()) {
             json& replay = result["replay"];
             const std::string url = JsonText(replay, "url");
             // A code in the service's answer is never used: the one kept is drawn here from the
             // address, or there is none.
             replay.erase("qr");
             if (qr_ && !url.empty()) replay["qr"] = qr_(url);
           }
           last["Quorlavine"] = "sent";
           last["Result"] = std::move(result);
           // The service passed the play on to GrooveStats: its reply as it came.
           if (const json* reply = JsonObject(a.data, "groovestats")) {
             last["GrooveStats"] = "sent";
             last["GrooveStatsReply"] = *reply;
           }
         } else {
           // Also reached by a successful answer without a result object, in which case the error
           // text may be empty.
           last["Quorlavine"] = "failed";
           last["Error"] = a.error ? a.error->message : std::string();
         }
         // Comes after the record is filled in, so a listener can read the outcome from
         // GetLastSong().
         deps_.messages.broadcast(kQuorlavineSongSubmitted, told);
       });
}

// Replaces an earlier match and stays until ClearMoneyMatch(), so every play sent in between
// carries it.
void HostOnlineClient::SetMoneyMatch(const std::string& id, const std::string& token) {
  money_match_.emplace(id, token);
}

std::optional<std::string> HostOnlineClient::GetMoneyMatch() const {
  if (!money_match_) return std::nullopt;
  // Gives the id alone; the match's token is not handed out.
  return money_match_->first;
}

void HostOnlineClient::ClearMoneyMatch() {
  money_match_.reset();
}

std::optional<std::vector<std::string>> HostOnlineClient::GetRankingProblems(
    PlayerNumber pn) const {
  return ranking_problems_ ? ranking_problems_(pn) : std::vector<std::string>{};
}

// ---- feedback

namespace {

// Turns three bytes at a time into four digits and pads a short last group. "Ma" gives 0x4D6100,
// whose digits are 19, 22 and 4, so the result is "TWE=".
std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Past the end it reads 0. Going through unsigned char keeps a byte such as 0x89 from being
    // sign-extended over its neighbours' bits.
    const auto at = [&](std::size_t k) {
      return k < bytes.size() ? static_cast<unsigned>(static_cast<unsigned char>(bytes[k])) : 0u;
    };
    const unsigned n = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

}  // namespace

// Follows Ctrl and Shift from the events given to it, so it needs every key event, releases
// included and also while feedback is not offered. It returns true just when it has called open.
bool HostOnlineClient::feedback_chord(const KeyEvent& key, const std::function<void()>& open) {
  const bool down = key.type != PressType::Release;
  const auto held = [&](const char* left, const char* right, bool(&keys)[2]) {
    if (key.key == left) keys[0] = down;
    if (key.key == right) keys[1] = down;
  };
  // Left and right are kept apart, so letting go of one while the other is down leaves the
  // modifier held.
  held("Key_left ctrl", "Key_right ctrl", ctrl_);
  held("Key_left shift", "Key_right shift", shift_);
  // A first press only: holding the key down does not open it again.
  const bool chord = key.type == PressType::FirstPress &&
                     (key.key == "Key_f" || key.key == "Key_F") && (ctrl_[0] || ctrl_[1]) &&
                     (shift_[0] || shift_[1]);
  if (!chord || !offered_) return false;
  open();
  return true;
}

void HostOnlineClient::SendFeedback(const FeedbackReport& report) {
  json body = {{"kind", report.Kind}, {"message", report.Message}};
  if (shot_) {
    body["screen"] = shot_->Screen;
    // The size is asked before reading, so a picture over the limit is never loaded; the report
    // then goes without it.
    const std::optional<std::uint64_t> size =
        shot_->Screenshot.empty() ? std::nullopt : deps_.files.file_size(shot_->Screenshot);
    if (size && *size <= kFeedbackShotLimit)
      if (const std::optional<std::string> png = deps_.files.read(shot_->Screenshot))
        body["screenshot"] = Base64(*png);
  }
  std::optional<std::string> token;
  // The first signed-in side's token is used. Sign-ins kept by profiles are not looked at, and
  // with no token the report goes without an Authorization header.
  for (const auto& side : sides_)
    if (!token && side->token) token = side->token;
  call(nullptr, "POST", "feedback", std::move(body), token, [this](const ApiAnswer& a) {
    Value params = Value::table(true);
    params.as_table().set("Ok", a.ok);
    if (a.ok && a.data.is_object() && a.data.contains("id") && a.data["id"].is_number())
      params.as_table().set("Id", a.data["id"].get<double>());
    if (!a.ok) params.as_table().set("Error", a.error ? a.error->message : std::string());
    deps_.messages.broadcast(kQuorlavineFeedbackSent, params);
  });
}

// ---- configuration

Value HostOnlineClient::GetConfig() const {
  return config_ ? ValueFromJson(*config_) : Value();
}

void HostOnlineClient::RefreshConfig() {
  call(nullptr, "GET", "config", std::nullopt, std::nullopt, [this](const ApiAnswer& a) {
    // A failed refresh keeps the configuration read before and tells nobody.
    if (!a.ok || !a.data.is_object()) return;
    config_ = a.data;
    deps_.messages.broadcast(kQuorlavineConfigChanged, Value::table(true));
  });
}

// ---- cards and the service's own boards: the service does not look cards up or send boards
// in this build.

std::optional<bool> HostOnlineClient::HasCardReaders() const {
  return cards_->attached();
}
void HostOnlineClient::MakeCardProfile(PlayerNumber pn, const std::string&) {
  cards_->unreachable(pn);
}
void HostOnlineClient::LinkCardWithPhone(PlayerNumber pn) {
  cards_->unreachable(pn);
}
void HostOnlineClient::CancelCard(PlayerNumber pn) {
  cards_->cancel(pn);
}
ChartBoardState HostOnlineClient::GetBoard(PlayerNumber) const {
  return {};
}
void HostOnlineClient::RequestBoard(PlayerNumber) {}

// ---- the outside board service

std::optional<std::string> HostOnlineClient::profile_id_of(PlayerNumber pn) const {
  if (!deps_.players) return std::nullopt;
  const std::optional<ProfileInfo> profile = deps_.players->profile(pn);
  if (!profile || profile->id.empty()) return std::nullopt;
  return profile->id;
}

std::optional<std::string> HostOnlineClient::token_of(PlayerNumber pn) const {
  // A profile's token is given even while it is still Checking, so a request sent with it may yet
  // be refused.
  if (const Link& side = *sides_[static_cast<std::size_t>(pn)]; side.token) return side.token;
  const std::optional<std::string> id = profile_id_of(pn);
  return id ? GetProfileSessionToken(*id) : std::nullopt;
}

std::optional<ArrowCloudState> HostOnlineClient::GetArrowCloud(PlayerNumber pn) const {
  const ProfileLinks* links = links_of(pn);
  if (!links) return std::nullopt;
  return ArrowCloudState{links->arrowcloud.Linked, links->arrowcloud.Allowed};
}

ArrowCloudBoardState HostOnlineClient::GetArrowCloudBoard(PlayerNumber pn) const {
  return boards_[static_cast<std::size_t>(pn)];
}

// Asks for the boards of the side's current chart. Only the service's answer is broadcast: the
// states set here, "loading" and those of the early returns, have to be read from
// GetArrowCloudBoard() after the call.
void HostOnlineClient::RequestArrowCloudBoard(PlayerNumber pn) {
  const std::size_t side = static_cast<std::size_t>(pn);
  // Raised before the early returns, so an answer for an earlier chart cannot overwrite the state
  // set here.
  const int asked = ++board_asked_[side];
  ArrowCloudBoardState& board = boards_[side];
  board = ArrowCloudBoardState{};
  const std::optional<ArrowCloudState> linked = GetArrowCloud(pn);
  const std::optional<std::string> token = token_of(pn);
  if (!linked || !linked->Linked || !token) return;  // "off"
  const Steps* steps = deps_.selection ? deps_.selection->current_steps(pn) : nullptr;
  if (!steps || std::string_view(steps->hash).empty()) {
    board.State = "ready";  // no chart: no scores
    return;
  }
  board.State = "loading";
  std::string chart;
  for (const char c : std::string_view(steps->hash)) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (plain) {
      chart += c;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      // Percent-encoded for the query: "/" is 0x2F, so its halves 2 and 15 give "%2F".
      chart += {'%', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  Value params = Value::table(true);
  params.as_table().set("Player", std::string(EngineName(pn)));
  call(nullptr, "GET", "arrowcloud/boards?chart=" + chart, std::nullopt, token,
       [this, side, asked, params](const ApiAnswer& a) {
         if (board_asked_[side] != asked) return;
         ArrowCloudBoardState& board = boards_[side];
         board = ArrowCloudBoardState{};
         if (a.ok) {
           auto boards = ReadArrowCloudBoards(a.data);
           board.State = boards ? "ready" : "failed";
           if (boards) board.Boards = std::move(*boards);
         } else {
           // The service may know that the link is gone while the links read earlier still say
           // otherwise; that is "off" and not a failure.
           board.State = a.error && a.error->code == "NOT_LINKED" ? "off" : "failed";
         }
         deps_.messages.broadcast(kQuorlavineArrowCloudBoardChanged, params);
       });
}

}  // namespace qlv::host
