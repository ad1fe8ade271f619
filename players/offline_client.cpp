/*
 * Serves the online client's calls when there is no service, and chooses which client is in force.
 * Card state is left to cards_, while failed_ remembers for each side that a sign-in was tried;
 * GetAccount joins the two into one answer. StartSignIn sets the flag, and SignOut or CancelSignIn
 * clears it.
 */
#include "players/offline_client.hpp"

#include <utility>

#include "core/system.hpp"
#include "frontend/later_subsystems.hpp"

namespace qlv {
namespace {

struct ClientSlot {
  std::shared_ptr<OnlineClient> client;
};

}  // namespace

OfflineClient::OfflineClient(System& sys)
    : cards_(sys.svc.cards, sys.svc.messages), qr_codes_(sys.svc.qr_codes) {}

AccountState OfflineClient::GetAccount(PlayerNumber pn) const {
  AccountState account;
  account.Card = cards_.card(pn);
  // The side's number is used directly as an index into two entries, so pn must be one of the two
  // players.
  if (failed_[static_cast<int>(pn)]) {
    account.State = SignInState::Failed;
    account.Error = kOfflineSignIn;
  }
  return account;
}

void OfflineClient::SignOut(PlayerNumber pn) {
  failed_[static_cast<int>(pn)] = false;
}

void OfflineClient::StartSignIn(PlayerNumber pn, bool) {
  // Nothing is broadcast here; the failure shows when GetAccount is next asked.
  failed_[static_cast<int>(pn)] = true;
}

void OfflineClient::CancelSignIn(PlayerNumber pn) {
  failed_[static_cast<int>(pn)] = false;
}

std::optional<bool> OfflineClient::HasCardReaders() const {
  return cards_.attached();
}

std::optional<QrRows> OfflineClient::QRCode(std::string_view text) const {
  if (!qr_codes_) return std::nullopt;
  return qr_codes_->QRCode(text);
}

void OfflineClient::MakeCardProfile(PlayerNumber pn, const std::string&) {
  cards_.unreachable(pn);
}

void OfflineClient::LinkCardWithPhone(PlayerNumber pn) {
  cards_.unreachable(pn);
}

void OfflineClient::CancelCard(PlayerNumber pn) {
  cards_.cancel(pn);
}

ChartBoardState OfflineClient::GetBoard(PlayerNumber) const {
  return {};
}

void OfflineClient::RequestBoard(PlayerNumber) {}

std::optional<ArrowCloudState> OfflineClient::GetArrowCloud(PlayerNumber) const {
  return std::nullopt;
}

OnlineClient& Quorlavine(System& sys) {
  ClientSlot& slot = sys.part<ClientSlot>();
  // An installed client wins over the platform's. An offline client made below is stored in this
  // same slot, so from then on it also comes before a platform client that appears later.
  if (slot.client) return *slot.client;
  if (sys.svc.quorlavine) return *sys.svc.quorlavine;
  slot.client = std::make_shared<OfflineClient>(sys);
  return *slot.client;
}

void InstallOnlineClient(System& sys, std::shared_ptr<OnlineClient> client) {
  // Null empties the slot, so the next call to Quorlavine chooses afresh. The slot gives up its
  // share of the old client, so don't keep a reference from Quorlavine across this call.
  sys.part<ClientSlot>().client = std::move(client);
}

}  // namespace qlv
