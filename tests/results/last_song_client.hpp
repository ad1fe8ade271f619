#pragma once
// An online-service client for the results' tests: each side's account and its record of the
// side's last song, as the test sets them; everything else answers as a client with no service.

#include <optional>
#include <string>

#include "platform/online_client.hpp"

namespace qlv::tests {

struct LastSongClient : OnlineClient {
  AccountState account[2];
  Value last[2];
  bool online = true;
  AccountState GetAccount(PlayerNumber pn) const override { return account[int(pn)]; }
  void SignOut(PlayerNumber) override {}
  void MakeCardProfile(PlayerNumber, const std::string&) override {}
  void LinkCardWithPhone(PlayerNumber) override {}
  void CancelCard(PlayerNumber) override {}
  ChartBoardState GetBoard(PlayerNumber) const override { return {}; }
  void RequestBoard(PlayerNumber) override {}
  std::optional<ArrowCloudState> GetArrowCloud(PlayerNumber) const override { return {}; }
  Value GetLastSong(PlayerNumber pn) const override { return last[int(pn)]; }
  bool IsOnline() const override { return online; }
};

}  // namespace qlv::tests
