#pragma once
// The local test service's side of the outside event and the outside score services: the event
// the configuration names ("config" member `itl`: year, name, packs), the points the service's
// own event board gives a chart and the EX points of a score (`result.itl` of a play's answer),
// GrooveStats' reply to a play of an account linked to it (`groovestats`: the result, its
// board and the event's completed quests), and the outside board service's three boards of a
// chart ("arrowcloud/boards"). docs/local-service.md lists them.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qlv::tests {

class LocalService;
class AccountPagesService;

class OutsideEventService {
 public:
  OutsideEventService(LocalService& service, AccountPagesService& pages);
  ~OutsideEventService();
  OutsideEventService(const OutsideEventService&) = delete;
  OutsideEventService& operator=(const OutsideEventService&) = delete;

  // The event the configuration names: its year, name and the folders of its packs.
  void set_event(int year, const std::string& name, const std::vector<std::string>& packs);
  // A chart's worth on the event's board, by its hash: passing and scoring points.
  void set_chart(const std::string& hash, long long passing, long long scoring);
  // A quest the account's next play sent on to GrooveStats completes, with the song folders it
  // unlocks.
  void complete_quest(const std::string& username, const std::string& title,
                      const std::vector<std::string>& folders);
  // The outside board service's boards of a chart: {HardEx, Ex, Itg: {total, rows [{rank, name,
  // score, date, username}]}}; a row of the asking account is its own, of one of its rivals a
  // rival's.
  void set_boards(const std::string& hash, nlohmann::json boards);
  void set_rivals(const std::string& username, const std::vector<std::string>& rivals);
  // The scenarios' boards of a chart: 40 players on Hard EX (anna at #6, her rival bo at #3, one
  // without a name), anna alone on EX, nobody on ITG.
  void set_demo_boards(const std::string& hash);
  // How many times the boards were asked for.
  int board_requests() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
  LocalService& service_;
};

}  // namespace qlv::tests
