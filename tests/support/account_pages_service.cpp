/*
 * Answers pairing, arcade mode and outside link requests from state in memory, which the tests
 * change directly. A pairing starts out waiting; claim, expire_claim or collect_claim ends the
 * wait, and the next poll reports the result, with a machine token if the code was claimed. Links
 * go the same way: a POST starts one, approve, turn_down or expire settles it, and one poll
 * collects the outcome. The route handlers and the public methods share one Impl, whose own
 * methods take no lock and expect the caller to hold its mutex.
 */
#include "tests/support/account_pages_service.hpp"

#include <map>
#include <mutex>
#include <utility>

#include "tests/support/local_service.hpp"

namespace qlv::tests {

using nlohmann::json;
using Answer = LocalService::Answer;
using Request = LocalService::Request;

namespace {

// Only reported to the client as expires_in. No clock runs here: a code or link runs out when a
// test calls expire_claim or expire.
constexpr double kCodeSeconds = 600;

// Parsing with exceptions off gives a discarded value for broken text, which is no object either.
// Handing back an empty object lets callers use value() and contains(), since value() throws on
// anything but an object; a missing id then reads as "" and ends in a 404.
json Body(const Request& r) {
  json j = json::parse(r.body, nullptr, false);
  return j.is_object() ? j : json::object();
}

Answer SignInAgain() {
  return LocalService::Fail(401, "SESSION_INVALID", "Sign in again.");
}

}  // namespace

struct AccountPagesService::Impl {
  mutable std::mutex mutex;
  // ---- pairing
  struct Pairing {
    // "waiting" can turn into any of the other three, "paired" only into "collected" when a poll
    // hands out the token. "expired" and "collected" are final.
    std::string id, code, status = "waiting";  // "waiting", "paired", "expired", "collected"
    // Empty until claim fills them in; the poll that hands out the token sends them back as the
    // machine's names.
    std::string arcade, machine;
  };
  // The order is that of the id strings, not of creation: "pairing-10" comes before "pairing-2".
  // It decides which code waiting_claim returns when several wait.
  std::map<std::string, Pairing> pairings;  // by id
  int next_pairing = 0;
  int cancelled = 0;
  // One token for the whole service, empty while no machine is paired. A later pairing overwrites
  // it, so the earlier machine's requests then get a 401.
  std::optional<std::string> machine_token;
  bool arcade_mode = false;
  int next_token = 0;

  // ---- outside links
  struct Link {
    bool allowed = true, linked = false;
    std::string name;
    // A link waits for its outcome while pending is set and outcome is empty. EndLink and
    // link_waiting both rest on that pair, so change the two fields together.
    std::string pending;  // the link id under way, "" for none
    std::string outcome;  // "", "linked", "expired", "cancelled" for the pending one
    std::string outcome_name;
  };
  struct Account {
    Link groovestats, arrowcloud;
    bool pad_player = true, key_refused = false;
    int kept = 0;
    // Passed on as it stands in the "me/outside-links" answer; an empty object until set_import.
    json import = json::object();
  };
  std::map<std::string, Account> accounts;
  int next_link = 0;

  // Creates the account with its defaults on first mention, even when a const method such as
  // linked asks. Any service name other than "arrowcloud" means GrooveStats here, which is why
  // link_route checks the name before calling.
  Link& link_of(const std::string& username, const std::string& service) {
    Account& a = accounts[username];
    return service == "arrowcloud" ? a.arrowcloud : a.groovestats;
  }

  // Matches waiting pairings only, so a code can be settled once: a claim after expire_claim finds
  // nothing and returns false. The pointer stays good until that pairing is erased, so use it
  // under the same lock.
  Pairing* pairing_of_code(const std::string& code) {
    for (auto& [id, p] : pairings)
      if (p.code == code && p.status == "waiting") return &p;
    return nullptr;
  }

  Answer start_pairing(const Request&) {
    Pairing p;
    ++next_pairing;
    p.id = "pairing-" + std::to_string(next_pairing);
    // The first pairing gets ARC407, the second ARC414.
    p.code = "ARC" + std::to_string(400 + next_pairing * 7);
    pairings[p.id] = p;
    return LocalService::Ok(
        {{"pairing_id", p.id},
         {"claim_code", p.code},
         {"claim_url", "https://online.quorlavine.example/arcade/claim?code=" + p.code},
         {"expires_in", kCodeSeconds},
         {"interval", 1}});
  }

  Answer poll_pairing(const Request& r) {
    const json body = Body(r);
    const auto it = pairings.find(body.value("pairing_id", std::string()));
    if (it == pairings.end()) return LocalService::Fail(404, "NOT_FOUND", "No such pairing.");
    Pairing& p = it->second;
    // Waiting, expired and collected pairings just report their status and can be polled again
    // without changing anything.
    if (p.status != "paired") return LocalService::Ok({{"status", p.status}});
    // The token goes to the first machine that hears; a second hearing finds it collected.
    p.status = "collected";
    // Only here does paired() become true; claim by itself issues no token. collect_claim skips
    // this step, so the machine hears "collected" and gets none.
    machine_token = "machine-token-" + std::to_string(++next_token);
    return LocalService::Ok(
        {{"status", "paired"},
         {"token", *machine_token},
         {"machine", {{"name", p.machine}, {"arcade_name", p.arcade}, {"arcade_mode", false}}}});
  }

  Answer cancel_pairing(const Request& r) {
    const std::string id = r.path.substr(std::string("machine/pairings/").size());
    const auto it = pairings.find(id);
    if (it == pairings.end()) return LocalService::Fail(404, "NOT_FOUND", "No such pairing.");
    // Any pairing can be deleted, but only one still waiting counts as cancelled. Deleting one
    // already collected leaves the machine token in force.
    if (it->second.status == "waiting") ++cancelled;
    pairings.erase(it);
    return LocalService::Ok(json::object());
  }

  // False for everyone while no token has been issued, and false for a request without a token, so
  // neither optional is read when empty.
  bool machine_allowed(const Request& r) const {
    return machine_token && r.token && *r.token == *machine_token;
  }

  Answer set_arcade_mode(const Request& r) {
    if (!machine_allowed(r)) return SignInAgain();
    const json body = Body(r);
    // The contains check has to come first: operator[] on a const json must not be used with a
    // missing key. The strict type check turns away 1 or "true".
    if (!body.contains("on") || !body["on"].is_boolean())
      return LocalService::Fail(400, "BAD_REQUEST", "Say on or off.");
    arcade_mode = body["on"].get<bool>();
    return LocalService::Ok({{"arcade_mode", arcade_mode}});
  }

  Answer release_machine(const Request& r) {
    if (!machine_allowed(r)) return SignInAgain();
    // The token is dropped, so paired() turns false and a second release with the same token gets
    // a 401.
    machine_token.reset();
    arcade_mode = false;
    return LocalService::Ok(json::object());
  }

  Answer links(const Request& r) {
    if (!r.username) return SignInAgain();
    // An account not seen before is created here and reported as allowed, unlinked and a pad
    // player.
    Account& a = accounts[*r.username];
    return LocalService::Ok({{"groovestats",
                              {{"allowed", a.groovestats.allowed},
                               {"linked", a.groovestats.linked},
                               {"name", a.groovestats.name},
                               {"pad_player", a.pad_player},
                               {"import", a.import}}},
                             {"arrowcloud",
                              {{"allowed", a.arrowcloud.allowed},
                               {"linked", a.arrowcloud.linked},
                               {"name", a.arrowcloud.name},
                               {"key_refused", a.key_refused},
                               {"kept", a.kept}}}});
  }

  // "me/outside-links/<service>[/poll | /pending/<id>]".
  Answer link_route(const Request& r) {
    if (!r.username) return SignInAgain();
    const std::string rest = r.path.substr(std::string("me/outside-links/").size());
    // For "me/outside-links/arrowcloud/poll" the rest is "arrowcloud/poll", the service
    // "arrowcloud" and the tail "/poll". Without a slash find gives npos, so the service is the
    // whole rest and the tail is empty.
    const std::string service = rest.substr(0, rest.find('/'));
    if (service != "groovestats" && service != "arrowcloud")
      return LocalService::Fail(404, "NOT_FOUND", "No such service.");
    const std::string tail = rest.substr(service.size());
    Link& link = link_of(*r.username, service);
    if (r.method == "POST" && tail.empty()) {
      if (!link.allowed)
        return LocalService::Fail(403, "NOT_ALLOWED", "This account can't link " + service + ".");
      // Starting again replaces the link under way, and polls with the old id then get a 404. The
      // old outcome must be cleared too, or the new link would look settled at its first poll.
      link.pending = "link-" + std::to_string(++next_link);
      link.outcome.clear();
      json data{{"link_id", link.pending}, {"expires_in", kCodeSeconds}, {"interval", 1}};
      if (service == "arrowcloud") {
        data["url"] = "https://arrowcloud.example/link/" + link.pending;
        // The counter is shared by both services and all accounts: the first link started gives
        // AC11 if it is an ArrowCloud one, but AC12 if a GrooveStats link came before it.
        data["code"] = "AC" + std::to_string(10 + next_link);
      } else {
        data["url"] = "https://groovestats.example/sign-in/" + link.pending;
      }
      return LocalService::Ok(data);
    }
    if (r.method == "POST" && tail == "/poll") {
      const json body = Body(r);
      // The empty check keeps a body without link_id, read as "", from matching an account that
      // has no link under way.
      if (link.pending.empty() || body.value("link_id", std::string()) != link.pending)
        return LocalService::Fail(404, "NOT_FOUND", "No such link.");
      if (link.outcome.empty()) return LocalService::Ok({{"status", "waiting"}});
      json data{{"status", link.outcome}};
      if (link.outcome == "linked") data["name"] = link.outcome_name;
      // An outcome is told once; the next poll with this id gets a 404. The account's linked state
      // was already set by EndLink and does not depend on this poll.
      link.pending.clear();
      return LocalService::Ok(data);
    }
    if (r.method == "DELETE" && tail.starts_with("/pending/")) {
      // "/pending/" is 9 characters long, so the id starts at 9. An id that is no longer the
      // current one changes nothing and still gets an Ok.
      if (tail.substr(9) == link.pending) link.pending.clear();
      return LocalService::Ok(json::object());
    }
    if (r.method == "DELETE" && tail.empty()) {
      link.linked = false;
      link.name.clear();
      if (service == "arrowcloud") accounts[*r.username].key_refused = false;
      return LocalService::Ok(json::object());
    }
    return LocalService::Fail(404, "NOT_FOUND", "No such page.");
  }
};

AccountPagesService::AccountPagesService(LocalService& service) : impl_(std::make_shared<Impl>()) {
  const std::shared_ptr<Impl> impl = impl_;
  // Wraps an Impl method as a route handler that holds the mutex for the whole call. Each handler
  // owns a share of Impl, so the state lives as long as the route does. The mutex is not
  // recursive, so a wrapped method must not lock it again.
  const auto locked = [impl](Answer (Impl::*member)(const Request&)) {
    return [impl, member](const Request& r) {
      std::lock_guard lock(impl->mutex);
      return (impl.get()->*member)(r);
    };
  };
  service.route("POST", "machine/pairings", locked(&Impl::start_pairing));
  service.route("POST", "machine/pairings/poll", locked(&Impl::poll_pairing));
  service.route("DELETE", "machine/pairings/*", locked(&Impl::cancel_pairing));
  service.route("PUT", "machine/arcade-mode", locked(&Impl::set_arcade_mode));
  service.route("DELETE", "machine", locked(&Impl::release_machine));
  service.route("GET", "me/outside-links", locked(&Impl::links));
  for (const char* method : {"POST", "DELETE"})
    service.route(method, "me/outside-links/*", locked(&Impl::link_route));
}

AccountPagesService::~AccountPagesService() = default;

std::string AccountPagesService::waiting_claim() const {
  std::lock_guard lock(impl_->mutex);
  for (const auto& [id, p] : impl_->pairings)
    if (p.status == "waiting") return p.code;
  return {};
}

bool AccountPagesService::claim(const std::string& code, const std::string& arcade,
                                const std::string& machine) {
  std::lock_guard lock(impl_->mutex);
  Impl::Pairing* p = impl_->pairing_of_code(code);
  if (!p) return false;
  // The token is not made yet; the machine's next poll does that and moves the pairing on to
  // "collected".
  p->status = "paired";
  p->arcade = arcade;
  p->machine = machine;
  return true;
}

bool AccountPagesService::expire_claim(const std::string& code) {
  std::lock_guard lock(impl_->mutex);
  Impl::Pairing* p = impl_->pairing_of_code(code);
  if (!p) return false;
  p->status = "expired";
  return true;
}

bool AccountPagesService::collect_claim(const std::string& code) {
  std::lock_guard lock(impl_->mutex);
  Impl::Pairing* p = impl_->pairing_of_code(code);
  if (!p) return false;
  p->status = "collected";
  return true;
}

bool AccountPagesService::paired() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->machine_token.has_value();
}

bool AccountPagesService::arcade_mode() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->arcade_mode;
}

int AccountPagesService::cancelled_pairings() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->cancelled;
}

void AccountPagesService::allow(const std::string& username, const std::string& service,
                                bool allowed) {
  std::lock_guard lock(impl_->mutex);
  // Looked at only when a link is started; a link already made or under way stays as it is.
  impl_->link_of(username, service).allowed = allowed;
}

namespace {

// Ends the account's link under way with that outcome; false when none waits.
bool EndLink(AccountPagesService::Impl& impl, const std::string& username,
             const std::string& service, const std::string& outcome, const std::string& name) {
  // Takes the lock itself, so approve, turn_down and expire must call it without holding the
  // mutex.
  std::lock_guard lock(impl.mutex);
  auto& link = impl.link_of(username, service);
  // A link that already has an outcome but has not been polled is refused too, so approve followed
  // by turn_down keeps the approval and returns false.
  if (link.pending.empty() || !link.outcome.empty()) return false;
  link.outcome = outcome;
  link.outcome_name = name;
  // The account counts as linked from here on, before the client polls. The other outcomes leave
  // an earlier link and its name alone.
  if (outcome == "linked") {
    link.linked = true;
    link.name = name;
  }
  return true;
}

}  // namespace

bool AccountPagesService::approve(const std::string& username, const std::string& service,
                                  const std::string& name) {
  return EndLink(*impl_, username, service, "linked", name);
}

bool AccountPagesService::turn_down(const std::string& username, const std::string& service) {
  return EndLink(*impl_, username, service, "cancelled", {});
}

bool AccountPagesService::expire(const std::string& username, const std::string& service) {
  return EndLink(*impl_, username, service, "expired", {});
}

bool AccountPagesService::link_waiting(const std::string& username,
                                       const std::string& service) const {
  std::lock_guard lock(impl_->mutex);
  const auto& link = impl_->link_of(username, service);
  return !link.pending.empty() && link.outcome.empty();
}

void AccountPagesService::link(const std::string& username, const std::string& service,
                               const std::string& name) {
  std::lock_guard lock(impl_->mutex);
  auto& link = impl_->link_of(username, service);
  link.linked = true;
  link.name = name;
}

bool AccountPagesService::linked(const std::string& username, const std::string& service) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->link_of(username, service).linked;
}

bool AccountPagesService::pad_player(const std::string& username) const {
  std::lock_guard lock(impl_->mutex);
  const auto it = impl_->accounts.find(username);
  // Looks up without creating the account; an unknown one answers true, the same as the default in
  // Account.
  return it == impl_->accounts.end() || it->second.pad_player;
}

void AccountPagesService::set_pad_player(const std::string& username, bool pad) {
  std::lock_guard lock(impl_->mutex);
  impl_->accounts[username].pad_player = pad;
}

void AccountPagesService::set_import(const std::string& username, json import) {
  std::lock_guard lock(impl_->mutex);
  impl_->accounts[username].import = std::move(import);
}

void AccountPagesService::set_key_refused(const std::string& username, bool refused) {
  std::lock_guard lock(impl_->mutex);
  impl_->accounts[username].key_refused = refused;
}

void AccountPagesService::set_kept(const std::string& username, int kept) {
  std::lock_guard lock(impl_->mutex);
  impl_->accounts[username].kept = kept;
}

}  // namespace qlv::tests
