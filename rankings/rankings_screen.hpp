#pragma once
// The rankings screen `ScreenQuorlavineRankings`: every board the service keeps and where the
// players here stand on each. One rows list with two pages (the boards page: the scope rows
// Game, Where and Inputs, then every board with the players' standing on it; and one board's
// page: its players best first, a hundred at a time), a side panel explaining the row under the
// cursor, a heading with a line under it and a hint line. The rival comparison pages take over
// the list, heading and panel while open. Everything is read through the rankings' cache; the
// screen keeps only its own choices and what it draws.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/screen_names.hpp"
#include "look/rows_model.hpp"
#include "online/accounts.hpp"
#include "platform/input.hpp"
#include "platform/subscription.hpp"
#include "rankings/boards.hpp"
#include "rankings/context.hpp"
#include "rankings/rivals.hpp"
#include "rankings/screen_panel.hpp"
#include "scene/actor.hpp"
#include "scene/timers.hpp"

namespace qlv::scene {
class Frame;
class Text;
}  // namespace qlv::scene

namespace qlv::rankings {

class RivalPages;

inline constexpr const char* kRankingsScreen = kScreenQuorlavineRankings;
// The account page, where a profile here is linked to an account.
inline constexpr const char* kAccountScreen = "ScreenQuorlavine";
inline constexpr double kRefreshSeconds = 15;
inline constexpr double kIdleCheckSeconds = 1;

// Where the pieces stand on a screen w x h.
struct RankingsLayout {
  double title_y = 0, line_y = 0;
  double list_x = 0, list_w = 0, list_top = 0;
  int list_count = 12;
  double panel_x = 0, panel_y = 0, panel_w = 0, panel_h = 0;  // the panel's centre and size
};
RankingsLayout LayOutRankings(double w, double h, bool portrait, double back_button_bottom);

// "Anna", "Anna and Bo", "Anna, Bo and Cy".
std::string JoinNames(const std::vector<std::string>& names);
// The word for a board's choice by its key parameter; `other` for one not known.
std::string ChoiceWord(const std::string& key_param, const std::string& other);

// The packs the Pack board is made of and how asking for them went.
struct PackLists {
  std::optional<std::string> folder;    // handed over by song selection
  std::optional<LeaderboardPack> song;  // the service pack of that folder
  bool looked = false;                  // the service answered about the folder
  std::map<std::string, std::vector<LeaderboardPack>> played;  // by lower-case username
  std::vector<LeaderboardPack> ranked;
  int asked = 0;  // requests out
  std::optional<ApiError> err;
  bool pending() const { return asked > 0; }
};

class RankingsScreen : public std::enable_shared_from_this<RankingsScreen> {
 public:
  enum class Showing { Boards, Board };
  struct Choices {
    std::map<std::string, std::string, std::less<>> keys;  // board id to its chosen key
    std::string game, area, inputs = "all";
  };

  explicit RankingsScreen(const RankingsContext& cx);
  ~RankingsScreen();
  std::unique_ptr<scene::Frame> Build();
  void Enter();
  void Exit();

  // What the screen shows, for the program's dump and the tests.
  Showing showing() const { return page_; }
  bool leaving() const { return leaving_; }
  const std::optional<std::vector<RankingsBoard>>& boards() const { return boards_; }
  const RankingsBoard* picked_board() const;
  const Choices& choices() const { return choices_; }
  const PackLists& packs() const { return packs_; }
  const std::vector<online::Record>& accounts() const { return accounts_; }
  const Usernames& rivals() const { return rivals_; }
  const RankingsPanelContent& panel_shown() const;
  struct HeadingText {
    std::string title, line;
  };
  HeadingText heading() const;
  std::string hint() const;
  bool comparing() const;
  int idle_timeout() const { return idle_timeout_; }
  // Drops the players' rows made for the last page read, as though its answer had just come
  // (the benchmarks time the redraw that follows an answer).
  void ForgetRowsOfLastPage();

 private:
  // The players here, the pack lists, the catalog and reading what is shown.
  void FindPlayers();
  void AskPacks();
  void PackCame(const RankingsAnswer& answer);
  std::vector<LeaderboardPack> PackBoardPacks() const;
  void AskCatalog();
  void RebuildBoards();
  void ReadShown();
  LoadArgs Args();
  std::optional<std::string> Token() const;
  RankingsView& ViewOf(const RankingsBoard& board);
  QueryChoices QueryOf(const RankingsBoard& board) const;

  // Drawing.
  void Redraw();
  void DrawHeading();
  void Refresh();
  void Focus(const std::optional<std::string>& key);
  void Focused(const Look::ListRow& row);
  std::vector<Look::ListRow> Rows();

  // The boards page.
  void BoardsRows(std::vector<Look::ListRow>& rows);
  std::string StandingValue(const RankingsBoard& board);
  RankingsPanelContent BoardsPanel(const Look::ListRow* row);
  std::string StandingLines(const RankingsBoard& board, RankingsView& view);
  std::string FailureWords(const std::optional<ApiError>& err) const;
  void OpenBoard(std::size_t i);
  void StepChoice(const RankingsBoard& board, int d);
  // Left and Right on a board's choice (by the board's id, as the boards list is rebuilt).
  std::function<void(int)> ChoiceStepper(const std::string& id);

  // A board's page.
  void BoardRows(std::vector<Look::ListRow>& rows);
  bool PackRows(std::vector<Look::ListRow>& rows, const RankingsBoard& board, RankingsView& view);
  Look::ListRow PlayerRow(const RankingsBoard& board, const RankingsEntry& entry,
                          const std::string& key);
  RankingsPanelContent BoardPanel(const Look::ListRow* row);
  std::string PackFacts(const RankingsBoard& board, RankingsView& view);
  std::optional<std::string> SeasonDetail(const RankingsBoard& board, RankingsView& view);
  std::optional<double> TimeLeft(const RankingsBoard& board, const RankingsView& view) const;
  void MoveBoard(int d);
  std::optional<RankingsEntry> StandingOf(const Look::ListRow* row);
  Look::ListRow CompareRow();
  RankingsPanelContent ComparePanel() const;

  // Going back, leaving, input and timers.
  void Back();
  void BackToBoards();
  void Leave(const std::string& to);
  bool Input(const InputEvent& event);
  void Touched();
  void Tick();
  void CheckIdle();
  void OpenCompare();
  void CompareClosed();
  bool Here(const std::string& username) const;

  const RankingsContext& cx_;
  bool portrait_ = false, touch_first_ = false;
  RankingsLayout layout_;
  int idle_timeout_ = 0;
  Showing page_ = Showing::Boards;
  std::size_t picked_ = 0;
  Choices choices_;
  std::optional<std::vector<RankingsBoard>> catalog_;
  std::optional<ApiError> catalog_err_;
  bool had_catalog_ = false;
  std::optional<std::vector<RankingsBoard>> boards_;
  std::vector<online::LinkedProfileEntry> profiles_;
  std::vector<online::Record> accounts_;
  Usernames usernames_, rivals_;
  std::vector<Area> areas_;
  int generation_ = 0;
  PackLists packs_;
  std::optional<Look::ListRow> focused_;
  struct CompareReturn {
    Showing page = Showing::Boards;
    std::string key;
  };
  std::optional<CompareReturn> compare_return_;
  bool leaving_ = false;
  double idle_since_ = 0;
  int pending_move_ = 0;  // a board step asked by Left or Right on a player's row
  // The players' rows of the board shown, as made for its pages read so far; made again when
  // the first page is read again or the players here or their rivals change (`marks_`).
  struct KeptRows {
    std::string view;
    std::optional<double> at;
    int marks = -1;
    std::vector<Look::ListRow> rows;
  };
  KeptRows kept_rows_;
  int marks_ = 0;
  std::shared_ptr<RivalPages> compare_;

  scene::ActorRef root_;
  scene::Frame* list_ = nullptr;
  scene::Frame* title_ = nullptr;
  scene::Text* line_ = nullptr;
  scene::Frame* hints_ = nullptr;
  std::shared_ptr<RankingsPanel> panel_;
  scene::Timer refresh_, idle_;
  std::vector<Subscription> input_;
};

// The screen's layer and behaviour (a load step), and the rankings' presence for song
// selection's menu.
void InstallRankingsScreen(const RankingsContext& cx);

}  // namespace qlv::rankings
