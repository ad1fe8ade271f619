#pragma once
// The rival comparison pages, read-only head to head inside the rankings screen: a player here
// picks one of their accounts and one of its rivals and sees, over the ranked charts both have
// passed, how many each leads on EX and on ITG, the charts closest to changing hands or every
// shared chart page by page, and for one chart both bests and what it takes to lead. While they
// are open they take over the screen's rows list, its heading and its side panel, and its Back;
// everything on them is a row to choose or a setting to change.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "look/rows_model.hpp"
#include "online/accounts.hpp"
#include "rankings/context.hpp"
#include "rankings/rivals.hpp"
#include "rankings/screen_panel.hpp"

namespace qlv::rankings {

// What the pages say of a failed read.
std::string CompareProblem(const RankingsContext& cx, const std::optional<ApiError>& err);

// What the player behind needs on a chart to take the EX lead.
std::string Guidance(const VersusChart& chart, const std::string& left, const std::string& right);

// The pages' state. The host gives two callbacks: `changed(key)` (redraw; with a key the cursor
// goes to that row) and `closed()` (the pages closed).
class RivalPages : public std::enable_shared_from_this<RivalPages> {
 public:
  enum class Page { Picker, Compare, Detail, Help };

  RivalPages(const RankingsContext& cx, std::function<void(std::optional<std::string>)> changed,
             std::function<void()> closed);

  bool active() const { return active_; }
  Page page() const { return state_; }
  int generation() const { return generation_; }

  // Opens the pages on the picker for the accounts here (those without a token left out) in
  // the game the rankings show (empty: every game).
  void open(const std::vector<online::Record>& accounts, const std::string& game);
  // While open, opens them again on the picker with these accounts and the game chosen.
  void reset(const std::vector<online::Record>& accounts);
  void back();
  struct Heading {
    std::string title, line;
  };
  Heading heading() const;
  std::vector<Look::ListRow> rows();
  RankingsPanelContent panel(const Look::ListRow* row) const;

 private:
  void invalidate();
  void pick();
  void load(std::optional<std::string> focus);
  void redraw(std::optional<std::string> focus = std::nullopt) const;
  void again_then(void (RivalPages::*then)());
  void help();
  online::Record chosen_account() const;
  std::string left_name() const;
  std::string right_name() const;
  std::string leader(const std::string& side) const;
  const std::vector<VersusChart>* chart_list() const;
  std::string game_words() const;

  void picker_rows(std::vector<Look::ListRow>& rows);
  bool nothing_to_show(std::vector<Look::ListRow>& rows);
  void compare_rows(std::vector<Look::ListRow>& rows);
  void detail_rows(std::vector<Look::ListRow>& rows);
  void help_rows(std::vector<Look::ListRow>& rows) const;

  const RankingsContext& cx_;
  std::function<void(std::optional<std::string>)> changed_;
  std::function<void()> closed_;

  bool active_ = false;
  Page state_ = Page::Picker;
  std::vector<online::Record> accounts_;
  std::size_t account_ = 0;
  std::vector<RivalChoice> choices_;
  std::size_t rival_ = 0;
  std::string game_ = "all";
  int page_ = 1;
  bool all_mode_ = false;
  std::optional<RivalComparison> data_;
  VersusMeta meta_;
  std::optional<std::size_t> detail_;
  std::optional<ApiError> err_;
  bool loading_ = false;
  std::optional<Page> helpback_;
  int generation_ = 0;
};

}  // namespace qlv::rankings
