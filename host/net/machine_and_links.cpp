// The host's online-service client: the machine's pairing with an arcade (a claim code polled
// until a manager of the arcade claims it, then the machine's token, arcade mode and the
// release), and each linked local profile's links with the outside score services (GrooveStats
// and ArrowCloud: an approval page polled until it is approved, the link's standing and the
// GrooveStats import as the service reports them). Every answer is untrusted: a field of the
// wrong kind reads as missing, an unknown state as nothing under way.

#include <algorithm>
#include <utility>

#include "host/net/host_online_client.hpp"
#include "host/net/json_fields.hpp"
#include "host/net/kept_sign_ins.hpp"
#include "host/net/machine_and_links.hpp"
#include "platform/messages.hpp"
#include "platform/value.hpp"

namespace qlv::host {
namespace {

using nlohmann::json;

// Shown when an answer arrives but lacks what the next step needs, such as an id, a code or a
// usable token.
constexpr const char* kMisunderstood = "Quorlavine sent an answer the game did not understand.";

// The base address of one service's link; callers add "/poll", or "/pending/" and the link's id.
const char* ServicePath(bool arrowcloud) {
  return arrowcloud ? "me/outside-links/arrowcloud" : "me/outside-links/groovestats";
}

// A number the service sent, as a whole count never below 0.
int Count(const json& j, const char* key) {
  // The upper bound keeps the conversion inside an int, whose usual limit is about 2.1e9. A
  // missing field gives 0, -3 gives 0 and 2.7 gives 2.
  return static_cast<int>(std::clamp(JsonNumber(j, key, 0), 0.0, 1e9));
}

void StartCode(PolledCode& code, const json& data, const char* id_key) {
  // Prepares a code for Due, in seconds. Missing fields give 600 to live and 1 between polls; an
  // interval of 0 is raised to 0.25, so the service is not asked on every frame. The first poll
  // waits one full interval. The generation is left alone: it belongs to whoever starts or
  // cancels.
  code.id = JsonText(data, id_key);
  code.seconds_left = std::clamp(JsonNumber(data, "expires_in", 600), 0.0, 3600.0);
  code.interval = std::clamp(JsonNumber(data, "interval", 1), 0.25, 30.0);
  code.until_poll = code.interval;
  code.polling = false;
}

// Counts a waiting code down; true when it is time to poll it.
bool Due(PolledCode& code, double dt) {
  // With an interval of 1 and steps of 0.25, the fourth call answers true. While a poll is
  // unanswered the timer keeps falling but nothing is due, so two polls never overlap. Reaching
  // zero seconds ends nothing here: the state changes when the service says the code expired.
  code.seconds_left = std::max(0.0, code.seconds_left - dt);
  code.until_poll -= dt;
  if (code.polling || code.until_poll > 0) return false;
  code.until_poll = code.interval;
  return true;
}

// A pairing in that state with nothing else to show but the error.
MachinePairing PairingIn(std::string state, std::string error = {}) {
  // Built from a fresh object, so the code, address and QR picture of an earlier pairing do not
  // linger.
  MachinePairing p;
  p.State = std::move(state);
  p.Error = std::move(error);
  return p;
}

}  // namespace

// ---- the machine

std::optional<MachineState> HostOnlineClient::GetMachine() const {
  return outside_->machine.state;
}

std::optional<bool> HostOnlineClient::IsArcadeMode() const {
  const MachineState& m = outside_->machine.state;
  // A machine that is not paired answers false, not an empty value.
  return m.Paired && m.ArcadeMode;
}

void HostOnlineClient::machine_changed() {
  deps_.messages.broadcast(kQuorlavineMachineChanged, Value::table(true));
}

void HostOnlineClient::StartMachinePairing() {
  MachineKeeping& m = outside_->machine;
  // Each start, cancel and final result raises the generation, and each answer compares the one it
  // was sent with. If a start makes it 5 and a cancel 6, the late answer carrying 5 changes
  // nothing on the screen.
  const int generation = ++m.code.generation;
  m.state.Pairing = PairingIn("asking");
  machine_changed();
  call(nullptr, "POST", "machine/pairings", std::nullopt, std::nullopt,
       [this, generation](const ApiAnswer& a) {
         MachineKeeping& m = outside_->machine;
         if (generation != m.code.generation) {
           // Cancelled while the code was asked for: the service lets it go too.
           if (const std::string id = JsonText(a.data, "pairing_id"); a.ok && !id.empty())
             call(nullptr, "DELETE", "machine/pairings/" + id, std::nullopt, std::nullopt,
                  [](const ApiAnswer&) {});
           return;
         }
         MachinePairing& p = m.state.Pairing;
         if (!a.ok) {
           p = PairingIn("failed", a.error ? a.error->message : "");
           return machine_changed();
         }
         StartCode(m.code, a.data, "pairing_id");
         p.Code = JsonText(a.data, "claim_code");
         p.Url = JsonText(a.data, "claim_url");
         // The address is shown to the player and drawn as a QR code, so anything but https fails
         // the pairing, as does a missing id or code.
         if (m.code.id.empty() || p.Code.empty() || !p.Url.starts_with("https://")) {
           p = PairingIn("failed", kMisunderstood);
           return machine_changed();
         }
         p.State = "waiting";
         // Without a QR maker the picture stays empty; the code and address still serve.
         p.QR = qr_ ? qr_(p.Url) : std::vector<std::string>{};
         p.SecondsLeft = m.code.seconds_left;
         machine_changed();
       });
}

void HostOnlineClient::CancelMachinePairing() {
  MachineKeeping& m = outside_->machine;
  MachinePairing& p = m.state.Pairing;
  // Only a pairing under way can be cancelled; a finished or failed one keeps its state.
  if (p.State != "asking" && p.State != "waiting") return;
  ++m.code.generation;
  // While still "asking" there is no id to delete yet. The raised generation then makes the late
  // answer in StartMachinePairing delete the pairing itself.
  if (p.State == "waiting" && !m.code.id.empty())
    call(nullptr, "DELETE", "machine/pairings/" + m.code.id, std::nullopt, std::nullopt,
         [](const ApiAnswer&) {});
  p = PairingIn("cancelled");
  machine_changed();
}

void HostOnlineClient::poll_pairing() {
  MachineKeeping& m = outside_->machine;
  const int generation = m.code.generation;
  // Holds Due back until the answer clears it. A stale answer leaves it alone, since by then it
  // may belong to a newer code.
  m.code.polling = true;
  call(nullptr, "POST", "machine/pairings/poll", json{{"pairing_id", m.code.id}}, std::nullopt,
       [this, generation](const ApiAnswer& a) {
         MachineKeeping& m = outside_->machine;
         if (generation != m.code.generation) return;
         m.code.polling = false;
         MachinePairing& p = m.state.Pairing;
         if (!a.ok) {
           if (a.status == 0) return;  // not reached this time: asked again
           // The state stays "waiting", so the error is shown and the next interval polls again. A
           // refused poll does not end the pairing.
           p.Error = a.error ? a.error->message : std::string(kMisunderstood);
           return machine_changed();
         }
         const std::string status = JsonText(a.data, "status");
         if (status == "paired") {
           const std::string token = JsonText(a.data, "token");
           // The token goes into the headers of later requests, so a malformed one fails the
           // pairing before anything is stored.
           if (!IsPlainToken(token)) {
             p = PairingIn("failed", kMisunderstood);
             return machine_changed();
           }
           // The pairing is settled: any answer still on its way is now out of date.
           ++m.code.generation;
           m.token = token;
           const json* machine = JsonObject(a.data, "machine");
           // Stands in for a missing "machine" object, so the names read as empty and arcade mode
           // as off while the pairing itself still holds.
           const json none = json::object();
           m.state.Paired = true;
           m.state.Name = JsonText(machine ? *machine : none, "name");
           m.state.ArcadeName = JsonText(machine ? *machine : none, "arcade_name");
           m.state.ArcadeMode = JsonTrue(machine ? *machine : none, "arcade_mode");
           m.state.Connection = "online";
           m.state.Kept = false;  // the token lives in memory only
           m.state.Error.clear();
           p = PairingIn("paired");
         } else if (status == "expired" || status == "collected") {
           // Both mean that this code can no longer give a token; the service's own word becomes
           // the state shown.
           ++m.code.generation;
           p = PairingIn(status);
         } else if (status != "waiting") {
           // An unknown status changes nothing: the pairing stays "waiting" and is polled again.
           return;
         }
         machine_changed();
       });
}

void HostOnlineClient::SetArcadeMode(bool on) {
  MachineKeeping& m = outside_->machine;
  if (!m.state.Paired || !m.token) return;
  // The choice takes effect at once and is marked unsent until the service confirms it, so the
  // machine follows it while offline too.
  m.state.ArcadeMode = on;
  m.state.ArcadeModeUnsent = true;
  machine_changed();
  call(nullptr, "PUT", "machine/arcade-mode", json{{"on", on}}, m.token,
       [this, on](const ApiAnswer& a) {
         MachineState& s = outside_->machine.state;
         s.Connection = a.status == 0 ? "offline" : "online";
         // Switched on and then quickly off, the answer to "on" finds the mode off and leaves the
         // mark; only the answer to the latest choice clears it.
         if (a.ok && s.ArcadeMode == on) s.ArcadeModeUnsent = false;
         machine_changed();
       });
}

void HostOnlineClient::UnpairMachine() {
  MachineKeeping& m = outside_->machine;
  // A second request while the first is unanswered is ignored.
  if (!m.state.Paired || !m.token || m.state.Unpairing == "asking") return;
  m.state.Unpairing = "asking";
  machine_changed();
  call(nullptr, "DELETE", "machine", std::nullopt, m.token, [this](const ApiAnswer& a) {
    MachineKeeping& m = outside_->machine;
    m.state.Unpairing.clear();
    // A 401 means the service no longer accepts this token, so the machine forgets the pairing
    // just as after a success. On any other failure it stays paired, keeps its token and shows the
    // error.
    if (a.ok || a.status == 401) {
      m.token.reset();
      m.state = MachineState{};
    } else {
      m.state.Error = a.error ? a.error->message : std::string("The service didn't answer.");
    }
    machine_changed();
  });
}

// ---- the profiles' outside links

void HostOnlineClient::links_changed(const std::string& id, bool arrowcloud) {
  Value params = Value::table(true);
  // The message names the profile, so a listener can tell whose link changed.
  params.as_table().set("ProfileId", Value(id));
  deps_.messages.broadcast(
      arrowcloud ? kQuorlavineArrowCloudChanged : kQuorlavineGrooveStatsChanged, params);
}

namespace {

// The account's links as the service reports them ("me/outside-links").
void ReadLinks(const json& data, ProfileLinks& p) {
  p.read = true;
  // Must outlive the references below, which point at it wherever the answer lacks an object; the
  // fields then read as false, empty or 0.
  const json none = json::object();
  const json* gs = JsonObject(data, "groovestats");
  const json& g = gs ? *gs : none;
  p.groovestats.Allowed = JsonTrue(g, "allowed");
  p.groovestats.Linked = JsonTrue(g, "linked");
  p.groovestats.Name = JsonText(g, "name");
  // Unlike the other flags, a missing "pad_player" counts as true.
  p.groovestats.PadPlayer = !JsonField(g, "pad_player") || JsonTrue(g, "pad_player");
  const json* import = JsonObject(g, "import");
  const json& i = import ? *import : none;
  // The import has no name of its own in the answer; it carries the linked account's.
  p.import.Name = p.groovestats.Name;
  p.import.Import = JsonText(i, "state");
  p.import.ImportTotal = Count(i, "total");
  p.import.ImportChecked = Count(i, "checked");
  p.import.ImportFound = Count(i, "found");
  p.import.ImportError = JsonText(i, "error");
  p.import.Imported = JsonTrue(i, "imported");
  p.import.CanImport = JsonTrue(i, "can_import");
  const json* ac = JsonObject(data, "arrowcloud");
  const json& c = ac ? *ac : none;
  p.arrowcloud.Allowed = JsonTrue(c, "allowed");
  p.arrowcloud.Linked = JsonTrue(c, "linked");
  p.arrowcloud.Name = JsonText(c, "name");
  // Link, Url, QR and SecondsLeft are not overwritten by this reading, so a link being made
  // survives it. The refused key below is the one exception, and it spares a link under way.
  p.arrowcloud.Kept = Count(c, "kept");
  // A key the service no longer takes, unless a link is under way.
  if (JsonTrue(c, "key_refused") && p.arrowcloud.Link != "starting" &&
      p.arrowcloud.Link != "waiting")
    p.arrowcloud.Link = "invalid";
}

}  // namespace

void HostOnlineClient::read_links(const std::string& id) {
  const std::optional<std::string> token = GetProfileSessionToken(id);
  if (!token) return;
  call(nullptr, "GET", "me/outside-links", std::nullopt, token, [this, id](const ApiAnswer& a) {
    // A failed read keeps what was known before; no error is shown for it.
    if (!a.ok || !a.data.is_object()) return;
    ReadLinks(a.data, outside_->profiles[id]);
    // One answer covers both services, so both messages go out.
    links_changed(id, false);
    links_changed(id, true);
  });
}

void HostOnlineClient::read_side_links(PlayerNumber pn) {
  const std::size_t side = static_cast<std::size_t>(pn);
  const std::optional<std::string> token = GetSessionToken(pn);
  // Emptied before the token is looked at, so the links of whoever played here before are not
  // shown for the next player.
  outside_->sides[side] = ProfileLinks{};
  if (!token) return;
  call(nullptr, "GET", "me/outside-links", std::nullopt, token,
       [this, pn, side, token](const ApiAnswer& a) {
         // The session may have ended or changed while the answer was on its way; then the links
         // belong to someone else and are dropped.
         if (!a.ok || !a.data.is_object() || GetSessionToken(pn) != token) return;
         ReadLinks(a.data, outside_->sides[side]);
       });
}

const ProfileLinks* HostOnlineClient::links_of(PlayerNumber pn) const {
  const ProfileLinks& side = outside_->sides[static_cast<std::size_t>(pn)];
  // A signed-in side answers from its own session alone: until that is read the result is null,
  // without falling back to the local profile's links.
  if (GetSessionToken(pn)) return side.read ? &side : nullptr;
  const std::optional<std::string> id = profile_id_of(pn);
  if (!id) return nullptr;
  const auto it = outside_->profiles.find(*id);
  return it != outside_->profiles.end() && it->second.read ? &it->second : nullptr;
}

std::optional<GrooveStatsImportState> HostOnlineClient::GetProfileGrooveStats(
    const std::string& id) const {
  const auto it = outside_->profiles.find(id);
  // Nothing is reported before the first reading or while no account is linked, so a caller cannot
  // take default values for a real import.
  if (it == outside_->profiles.end() || !it->second.read || !it->second.groovestats.Linked)
    return std::nullopt;
  return it->second.import;
}

std::optional<GrooveStatsLinkState> HostOnlineClient::GetProfileGrooveStatsLink(
    const std::string& id) const {
  const auto it = outside_->profiles.find(id);
  // The profile's own record comes first. Failing that, a side playing on this profile with a
  // session of its own answers with that session's links.
  if (it != outside_->profiles.end() && it->second.read) return it->second.groovestats;
  for (const PlayerNumber pn : {PlayerNumber::P1, PlayerNumber::P2})
    if (profile_id_of(pn) == id && GetSessionToken(pn))
      if (const ProfileLinks* links = links_of(pn)) return links->groovestats;
  return std::nullopt;
}

std::optional<ArrowCloudLinkState> HostOnlineClient::GetProfileArrowCloud(
    const std::string& id) const {
  const auto it = outside_->profiles.find(id);
  // A record may exist before any answer has filled it; `read` tells the two apart.
  if (it == outside_->profiles.end() || !it->second.read) return std::nullopt;
  return it->second.arrowcloud;
}

void HostOnlineClient::start_link(const std::string& id, bool arrowcloud) {
  const std::optional<std::string> token = GetProfileSessionToken(id);
  ProfileLinks& p = outside_->profiles[id];
  OutsideLinkState& s = arrowcloud ? static_cast<OutsideLinkState&>(p.arrowcloud)
                                   : static_cast<OutsideLinkState&>(p.groovestats);
  PolledCode& code = arrowcloud ? p.ac_code : p.gs_code;
  // A second start makes the first one's answer stale, so only the latest attempt reaches the
  // screen.
  const int generation = ++code.generation;
  // The first state has a different name for each service, and cancel_link tests for the same two
  // words. After that both use "waiting".
  s.Link = arrowcloud ? "starting" : "connecting";
  s.Url.clear();
  s.QR.clear();
  s.Error.clear();
  s.SecondsLeft = 0;
  if (arrowcloud) p.arrowcloud.Code.clear();
  // The link's record stands from now on; what the service says of the links follows.
  p.read = true;
  // Without a session this returns at once and changes nothing; the failure is then reported
  // below.
  read_links(id);
  links_changed(id, arrowcloud);
  if (!token) {
    s.Link = "failed";
    s.Error = "The profile isn't linked to a Quorlavine account.";
    return links_changed(id, arrowcloud);
  }
  call(nullptr, "POST", ServicePath(arrowcloud), std::nullopt, token,
       [this, id, arrowcloud, generation, token](const ApiAnswer& a) {
         ProfileLinks& p = outside_->profiles[id];
         PolledCode& code = arrowcloud ? p.ac_code : p.gs_code;
         // The late answer deletes the link with the token captured at the start, so it works even
         // if the profile has signed out since.
         if (generation != code.generation) {
           // Stopped while the link was asked for: the service stops it too.
           if (const std::string link = JsonText(a.data, "link_id"); a.ok && !link.empty())
             call(nullptr, "DELETE", std::string(ServicePath(arrowcloud)) + "/pending/" + link,
                  std::nullopt, token, [](const ApiAnswer&) {});
           return;
         }
         OutsideLinkState& s = arrowcloud ? static_cast<OutsideLinkState&>(p.arrowcloud)
                                          : static_cast<OutsideLinkState&>(p.groovestats);
         if (!a.ok) {
           s.Link = "failed";
           s.Error = a.error ? a.error->message : std::string();
           return links_changed(id, arrowcloud);
         }
         StartCode(code, a.data, "link_id");
         s.Url = JsonText(a.data, "url");
         // As with pairing, a link without an id cannot be polled and an address that is not https
         // is not shown; the address is cleared again here.
         if (code.id.empty() || !s.Url.starts_with("https://")) {
           s.Link = "failed";
           s.Error = kMisunderstood;
           s.Url.clear();
           return links_changed(id, arrowcloud);
         }
         s.Link = "waiting";
         s.QR = qr_ ? qr_(s.Url) : std::vector<std::string>{};
         s.SecondsLeft = code.seconds_left;
         if (arrowcloud) p.arrowcloud.Code = JsonText(a.data, "code");
         links_changed(id, arrowcloud);
       });
}

void HostOnlineClient::poll_link(const std::string& id, bool arrowcloud) {
  const std::optional<std::string> token = GetProfileSessionToken(id);
  ProfileLinks& p = outside_->profiles[id];
  PolledCode& code = arrowcloud ? p.ac_code : p.gs_code;
  // Signed out in the meantime: `polling` is not set yet, so Due simply comes round again after
  // another interval.
  if (!token) return;
  const int generation = code.generation;
  code.polling = true;
  call(nullptr, "POST", std::string(ServicePath(arrowcloud)) + "/poll", json{{"link_id", code.id}},
       token, [this, id, arrowcloud, generation](const ApiAnswer& a) {
         ProfileLinks& p = outside_->profiles[id];
         PolledCode& code = arrowcloud ? p.ac_code : p.gs_code;
         if (generation != code.generation) return;
         code.polling = false;
         OutsideLinkState& s = arrowcloud ? static_cast<OutsideLinkState&>(p.arrowcloud)
                                          : static_cast<OutsideLinkState&>(p.groovestats);
         if (!a.ok) {
           // Status 0 means the service was not reached, and the link goes on waiting. Any other
           // failure ends it, unlike a pairing, which keeps polling.
           if (a.status == 0) return;
           ++code.generation;
           s.Link = "failed";
           s.Error = a.error ? a.error->message : std::string();
           return links_changed(id, arrowcloud);
         }
         const std::string status = JsonText(a.data, "status");
         if (status == "linked") {
           ++code.generation;
           s.Link = "linked";
           // Set at once so that the screen shows the link now; read_links then brings the rest,
           // such as the import's state.
           s.Linked = true;
           s.Name = JsonText(a.data, "name");
           s.Url.clear();
           s.QR.clear();
           links_changed(id, arrowcloud);
           return read_links(id);
         }
         // Any other status, "waiting" among them, leaves the link as it is until the next poll.
         if (status == "expired" || status == "cancelled") {
           ++code.generation;
           s.Link = status;
           return links_changed(id, arrowcloud);
         }
       });
}

void HostOnlineClient::cancel_link(const std::string& id, bool arrowcloud) {
  // Looked up with find, since indexing would create a record for a profile that has none.
  const auto it = outside_->profiles.find(id);
  if (it == outside_->profiles.end()) return;
  ProfileLinks& p = it->second;
  OutsideLinkState& s = arrowcloud ? static_cast<OutsideLinkState&>(p.arrowcloud)
                                   : static_cast<OutsideLinkState&>(p.groovestats);
  PolledCode& code = arrowcloud ? p.ac_code : p.gs_code;
  const bool under_way = arrowcloud ? (s.Link == "starting" || s.Link == "waiting")
                                    : (s.Link == "connecting" || s.Link == "waiting");
  if (!under_way) return;
  ++code.generation;
  // Only a waiting link has an id to delete. One still starting is deleted by its own late answer
  // in start_link, which sees the raised generation.
  if (const std::optional<std::string> token = GetProfileSessionToken(id);
      token && s.Link == "waiting" && !code.id.empty())
    call(nullptr, "DELETE", std::string(ServicePath(arrowcloud)) + "/pending/" + code.id,
         std::nullopt, token, [](const ApiAnswer&) {});
  s.Link.clear();
  s.Url.clear();
  s.QR.clear();
  links_changed(id, arrowcloud);
}

void HostOnlineClient::StartProfileGrooveStatsLink(const std::string& id) {
  start_link(id, false);
}
void HostOnlineClient::CancelProfileGrooveStatsLink(const std::string& id) {
  cancel_link(id, false);
}
void HostOnlineClient::StartProfileArrowCloudLink(const std::string& id) {
  start_link(id, true);
}
void HostOnlineClient::CancelProfileArrowCloudLink(const std::string& id) {
  cancel_link(id, true);
}

void HostOnlineClient::UnlinkProfileGrooveStats(const std::string& id) {
  const std::optional<std::string> token = GetProfileSessionToken(id);
  if (!token) return;
  call(nullptr, "DELETE", ServicePath(false), std::nullopt, token, [this, id](const ApiAnswer& a) {
    // Nothing changes here until the service agrees; the new standing then comes from reading the
    // links again.
    if (a.ok) read_links(id);
  });
}

void HostOnlineClient::UnlinkProfileArrowCloud(const std::string& id) {
  const std::optional<std::string> token = GetProfileSessionToken(id);
  if (!token) return;
  call(nullptr, "DELETE", ServicePath(true), std::nullopt, token, [this, id](const ApiAnswer& a) {
    if (!a.ok) return;
    // ReadLinks does not reset Link, so an old "linked" or "invalid" would outlast the unlinking
    // if it were not cleared first.
    outside_->profiles[id].arrowcloud.Link.clear();
    read_links(id);
  });
}

void HostOnlineClient::advance_outside(double dt) {
  MachineKeeping& m = outside_->machine;
  // Only a waiting code is counted down: before that there is no id to poll with, and afterwards
  // the outcome is settled.
  if (m.state.Pairing.State == "waiting") {
    if (Due(m.code, dt)) poll_pairing();
    // Copied after Due has taken dt off, so the screen shows this step's time.
    m.state.Pairing.SecondsLeft = m.code.seconds_left;
  }
  for (auto& [id, p] : outside_->profiles) {
    if (p.groovestats.Link == "waiting") {
      // poll_link indexes the same map being walked here, but with an id already in it, so that
      // lookup adds no entry during the loop.
      if (Due(p.gs_code, dt)) poll_link(id, false);
      p.groovestats.SecondsLeft = p.gs_code.seconds_left;
    }
    if (p.arrowcloud.Link == "waiting") {
      if (Due(p.ac_code, dt)) poll_link(id, true);
      p.arrowcloud.SecondsLeft = p.ac_code.seconds_left;
    }
  }
}

}  // namespace qlv::host
