#pragma once
// The online-service client as profile and song selection call it (platform/online_client.hpp).
// The one in force is the platform's when the build offers one; else the offline client:
// nobody is signed in, no board ever loads and a presented card cannot be looked up.

#include <memory>
#include <optional>
#include <string>

#include "platform/online_client.hpp"

namespace qlv {

class System;

// The client without the service: every side signed out, a sign-in by code fails, boards
// never load, and a card
// presented at a reader (the platform's card readers, when the machine has them) is reported
// as a service that cannot be reached.
class OfflineClient : public OnlineClient {
 public:
  explicit OfflineClient(System& sys);

  AccountState GetAccount(PlayerNumber pn) const override;
  void SignOut(PlayerNumber pn) override;
  std::optional<bool> HasCardReaders() const override;
  // Made by the platform's QR codes; nothing when the platform makes none.
  std::optional<QrRows> QRCode(std::string_view text) const override;
  void MakeCardProfile(PlayerNumber pn, const std::string& name) override;
  void LinkCardWithPhone(PlayerNumber pn) override;
  void CancelCard(PlayerNumber pn) override;
  ChartBoardState GetBoard(PlayerNumber pn) const override;
  void RequestBoard(PlayerNumber pn) override;
  std::optional<ArrowCloudState> GetArrowCloud(PlayerNumber pn) const override;
  // A sign-in by code fails at once: the service cannot be reached.
  void StartSignIn(PlayerNumber pn, bool keep) override;
  void CancelSignIn(PlayerNumber pn) override;

 private:
  UnreachableCards cards_;
  const QrCodes* qr_codes_;
  bool failed_[2] = {false, false};
};

// The client in force: one installed here, else the platform's, else the offline one.
OnlineClient& Quorlavine(System& sys);
// Puts a client in force for this system; null puts the offline one back.
void InstallOnlineClient(System& sys, std::shared_ptr<OnlineClient> client);

}  // namespace qlv
