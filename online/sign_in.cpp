#include "online/sign_in.hpp"

#include <utility>
#include <vector>

#include "online/accounts.hpp"
#include "platform/messages.hpp"
#include "players/offline_client.hpp"

namespace qlv::online {
namespace {

class ServiceAttempt final : public SignInAttempt {
 public:
  ServiceAttempt(const OnlineContext& cx, SignInTarget target, SignInHandlers handlers)
      : SignInAttempt(std::move(handlers)), cx_(cx), target_(std::move(target)) {
    if (target_.dir) {
      std::string id = *target_.dir;
      if (id.ends_with("/")) id.pop_back();
      const std::size_t at = id.rfind("LocalProfiles/");
      profile_id_ = at == std::string::npos ? id.substr(id.rfind('/') + 1) : id.substr(at + 14);
    }
  }

  bool finished() const { return finished_; }
  void start() {
    OnlineClient& client = Quorlavine(cx_.system);
    if (profile_id_) {
      client.RefreshProfiles();
      client.StartProfileLink(*profile_id_);
    } else {
      client.StartSignIn(target_.pn, target_.keep);
    }
  }
  void fail_now(const std::string& message) {
    finished_ = true;
    failed(message);
  }

  void tick() {
    OnlineClient& client = Quorlavine(cx_.system);
    std::optional<AccountState> state;
    if (profile_id_) {
      for (AccountState& s : client.GetProfiles())
        if (s.Id == *profile_id_) state = std::move(s);
    } else {
      state = client.GetAccount(target_.pn);
    }
    if (!state) return;
    const std::string& st = state->State;
    if (st == "waiting" && !shown_) {
      shown_ = true;
      SignInLink link;
      link.code = state->Code;
      if (!state->Url.empty()) link.verify_url = state->Url;
      link.qr = state->QR;
      shown(link);
    } else if (st == "signed_in") {
      finished_ = true;
      Sync(cx_);
      const Accounts& accounts = AccountsOf(cx_);
      Record record;
      if (profile_id_) {
        auto it = accounts.profiles.find(ProfileDir(*profile_id_));
        if (it != accounts.profiles.end()) record = it->second;
      } else {
        auto it = accounts.players.find(target_.pn == PlayerNumber::P2 ? "P2" : "P1");
        if (it != accounts.players.end()) record = it->second;
      }
      cx_.messages.broadcast(kChanged);
      approved(record ? record->player : OnlineAccount{});
    } else if (st == "denied") {
      fail_now(kDeclined);
    } else if (st == "expired") {
      fail_now(kExpired);
    } else if (st == "failed") {
      fail_now(state->Error.empty() ? kDidNotWork : state->Error);
    } else if (st == "signed_out" && !profile_id_ && !shown_ && restarts_ < kMostRestarts) {
      ++restarts_;
      client.StartSignIn(target_.pn, target_.keep);
    }
  }

 protected:
  void on_cancel() override {
    if (finished_) return;
    finished_ = true;
    OnlineClient& client = Quorlavine(cx_.system);
    if (profile_id_)
      client.CancelProfileLink(*profile_id_);
    else
      client.CancelSignIn(target_.pn);
  }

 private:
  const OnlineContext& cx_;
  SignInTarget target_;
  std::optional<std::string> profile_id_;
  bool finished_ = false, shown_ = false;
  int restarts_ = 0;
};

struct Attempts {
  std::vector<std::shared_ptr<ServiceAttempt>> list;
};

}  // namespace

std::shared_ptr<SignInAttempt> StartSignIn(const OnlineContext& cx, SignInTarget target,
                                           SignInHandlers handlers) {
  auto attempt = std::make_shared<ServiceAttempt>(cx, std::move(target), std::move(handlers));
  attempt->start();
  cx.part<Attempts>().list.push_back(attempt);
  return attempt;
}

void Tick(const OnlineContext& cx) {
  auto& list = cx.part<Attempts>().list;
  // Newest first; a handler may start or cancel attempts: new ones are heard next tick.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (i >= list.size()) continue;
    std::shared_ptr<ServiceAttempt> attempt = list[i];
    if (attempt->finished()) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    attempt->tick();
  }
}

std::size_t AttemptCount(const OnlineContext& cx) {
  return cx.part<Attempts>().list.size();
}

std::string ShortUrl(const std::string& url) {
  std::string out = url;
  for (const char* scheme : {"http://", "https://"})
    if (out.starts_with(scheme)) out.erase(0, std::string_view(scheme).size());
  if (const std::size_t q = out.find('?'); q != std::string::npos) out.erase(q);
  return out;
}

void InstallSignIn(const OnlineContext& cx) {
  cx.functions.define(fn::StartSignIn, [&cx](SignInTarget target, SignInHandlers handlers) {
    return StartSignIn(cx, std::move(target), std::move(handlers));
  });
  cx.functions.define(fn::OnlineTick, [&cx] { Tick(cx); });
}

}  // namespace qlv::online
