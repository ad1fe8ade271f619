#pragma once
// The local test service's side of the account pages: a machine's pairing with an arcade by a
// claim code ("machine/pairings", "machine/pairings/poll", "machine/pairings/<id>"), the paired
// machine's arcade mode and release ("machine/arcade-mode", "machine"), and each account's
// links with the outside score services and its GrooveStats import ("me/outside-links",
// "me/outside-links/<service>", its "/poll" and "/pending/<id>"). The tests play the arcade's
// manager and the outside services: they claim a code, approve or turn down a link, and set
// how an import stands. Codes and ids come from counters, so every run shows the same.
// docs/local-service.md lists the endpoints.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace qlv::tests {

class LocalService;

class AccountPagesService {
 public:
  explicit AccountPagesService(LocalService& service);
  ~AccountPagesService();
  AccountPagesService(const AccountPagesService&) = delete;
  AccountPagesService& operator=(const AccountPagesService&) = delete;

  // ---- the arcade's manager
  // The claim code now waiting, "" when none.
  std::string waiting_claim() const;
  // Claims a waiting code for the arcade under that machine name; false when no such code waits.
  bool claim(const std::string& code, const std::string& arcade, const std::string& machine);
  // The code runs out; or its token goes to another machine before this one hears.
  bool expire_claim(const std::string& code);
  bool collect_claim(const std::string& code);
  // Whether a machine is paired, and its arcade mode as the service heard it.
  bool paired() const;
  bool arcade_mode() const;
  // How many pairings were cancelled by the machine.
  int cancelled_pairings() const;

  // ---- the outside services, per account; service is "groovestats" or "arrowcloud"
  void allow(const std::string& username, const std::string& service, bool allowed);
  // The account's link under way is approved under that outside name, turned down, or runs out;
  // false when none waits.
  bool approve(const std::string& username, const std::string& service, const std::string& name);
  bool turn_down(const std::string& username, const std::string& service);
  bool expire(const std::string& username, const std::string& service);
  // Whether a link is under way for the account (it was started and not cancelled or ended).
  bool link_waiting(const std::string& username, const std::string& service) const;
  // A linked account already (as if linked before).
  void link(const std::string& username, const std::string& service, const std::string& name);
  bool linked(const std::string& username, const std::string& service) const;
  // GrooveStats: whether the profile plays on a pad; the import as the service reports it
  // ({state, total, checked, found, error, imported, can_import}).
  void set_pad_player(const std::string& username, bool pad);
  bool pad_player(const std::string& username) const;
  void set_import(const std::string& username, nlohmann::json import);
  // ArrowCloud: the key is refused; posts waiting to be sent.
  void set_key_refused(const std::string& username, bool refused);
  void set_kept(const std::string& username, int kept);

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace qlv::tests
