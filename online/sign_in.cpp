#include "online/sign_in.hpp"

#include <utility>
#include <vector>

#include "online/accounts.hpp"
#include "platform/messages.hpp"
#include "players/offline_client.hpp"

namespace qlv::online {
namespace {

class ServiceAttempt;
// The attempts under way, until each is approved, fails or is cancelled.
struct Attempts {
  std::vector<std::shared_ptr<ServiceAttempt>> list;
};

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

  // Hears the client's news of its sign-in from now on, then asks for the sign-in.
  void start(const std::weak_ptr<ServiceAttempt>& self) {
    news_ = cx_.messages.subscribe(
        profile_id_ ? kQuorlavineProfilesChanged : kQuorlavineAccountChanged,
        [this, self](const Value&) {
          // Held for the call: what it does may drop the last other hold of the attempt.
          const std::shared_ptr<ServiceAttempt> held = self.lock();
          const AccountNews* news = cx_.messages.delivering_payload().as<AccountNews>();
          if (held && news && mine(*news)) heard(news->account);
        });
    ask();
  }
  // A side's sign-in for this credit only.
  bool for_credit() const { return !profile_id_ && !target_.keep; }
  void fail_now(const std::string& message) {
    finish();
    failed(message);
  }

 protected:
  void on_cancel() override {
    if (finished_) return;
    finish();
    OnlineClient& client = Quorlavine(cx_.system);
    if (profile_id_)
      client.CancelProfileLink(*profile_id_);
    else
      client.CancelSignIn(target_.pn);
  }

 private:
  bool mine(const AccountNews& news) const {
    if (profile_id_) return !news.player && news.account.Id == *profile_id_;
    return news.player == target_.pn;
  }

  // Asks the client for the sign-in. What the client says while it is being asked (an earlier
  // sign-in of the side ending, the new one starting) is the asking itself, not news of this
  // attempt.
  void ask() {
    OnlineClient& client = Quorlavine(cx_.system);
    asking_ = true;
    if (profile_id_) {
      client.RefreshProfiles();
      client.StartProfileLink(*profile_id_);
    } else {
      client.StartSignIn(target_.pn, target_.keep);
    }
    asking_ = false;
  }

  // The sign-in as the client now has it.
  void heard(const AccountState& state) {
    if (finished_ || asking_) return;
    switch (state.State) {
      case SignInState::Waiting:
        if (shown_) return;
        shown_ = true;
        {
          SignInLink link;
          link.code = state.Code;
          if (!state.Url.empty()) link.verify_url = state.Url;
          link.qr = state.QR;
          shown(link);
        }
        return;
      case SignInState::SignedIn: {
        finish();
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
        return;
      }
      case SignInState::Denied:
        return fail_now(kDeclined);
      case SignInState::Expired:
        return fail_now(kExpired);
      case SignInState::Failed:
        return fail_now(state.Error.empty() ? kDidNotWork : state.Error);
      case SignInState::SignedOut:
        if (profile_id_ || shown_ || restarts_ >= kMostRestarts) return;
        ++restarts_;
        ask();
        return;
      case SignInState::Starting:
      case SignInState::Checking:
        return;
    }
  }

  // Hears no more news, and leaves the attempts under way.
  void finish() {
    finished_ = true;
    news_ = Subscription();
    auto& list = cx_.part<Attempts>().list;
    std::erase_if(list,
                  [this](const std::shared_ptr<ServiceAttempt>& a) { return a.get() == this; });
  }

  const OnlineContext& cx_;
  SignInTarget target_;
  std::optional<std::string> profile_id_;
  bool finished_ = false, shown_ = false, asking_ = false;
  int restarts_ = 0;
  Subscription news_;
};

}  // namespace

std::shared_ptr<SignInAttempt> StartSignIn(const OnlineContext& cx, SignInTarget target,
                                           SignInHandlers handlers) {
  auto attempt = std::make_shared<ServiceAttempt>(cx, std::move(target), std::move(handlers));
  cx.part<Attempts>().list.push_back(attempt);
  attempt->start(attempt);
  return attempt;
}

void CancelCreditAttempts(const OnlineContext& cx) {
  // A copy: each cancel leaves the list.
  const std::vector<std::shared_ptr<ServiceAttempt>> open = cx.part<Attempts>().list;
  for (const std::shared_ptr<ServiceAttempt>& attempt : open)
    if (attempt->for_credit()) attempt->Cancel();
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
    // Without the service there is no news to hear: the stock attempt, which the ticker fails.
    if (!cx.quorlavine) return StartOfflineSignIn(cx.system, std::move(handlers));
    return StartSignIn(cx, std::move(target), std::move(handlers));
  });
}

}  // namespace qlv::online
