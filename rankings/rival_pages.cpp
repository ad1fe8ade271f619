/*
 * Runs the rival comparison as four pages: a picker for account and rival, the head to head, one
 * chart's detail and a help page. A choice on a row calls a method that changes the page state
 * and, where new data is needed, starts a read through `pick` or `load`. The answer's callback
 * stores the result and calls `redraw`, after which `rows`, `heading` and `panel` describe the
 * current state afresh. A generation number shared by both reads marks older answers as stale, so
 * `invalidate` has to run before a new request notes its number.
 */
#include "rankings/rival_pages.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/value.hpp"
#include "rankings/boards.hpp"
#include "rankings/cache.hpp"
#include "rankings/screen_rows.hpp"

namespace qlv::rankings {
namespace {

using Look::ListRow;

// The panel's fallback body, used when the row under the cursor carries no text of its own and no
// chart is being described.
constexpr const char* kExplanation =
    "Each shared ranked chart counts once: the players' best passes on its boards. EX and ITG "
    "can come from different plays. Every input; no area or pack filter.";

// The name doubles as the end of the row's key, "compare help " plus name, so renaming a topic
// also changes the key that focus requests use.
struct Topic {
  const char* name;
  const char* text;
};
// `help` puts the cursor on the first entry, so the array must not become empty.
constexpr std::array<Topic, 6> kTopics{{
    {"Shared charts",
     "Only ranked charts both players have passed count, once each. Unranked and protected "
     "packs do not count."},
    {"EX and ITG tallies",
     "Counts of charts led by each player, plus ties; not summed percentages or global rank. EX "
     "and ITG bests may be different plays."},
    {"Closest to flip",
     "Up to ten charts with the smallest non-zero EX gap. Both sides' leads appear; tied charts "
     "are in All shared charts."},
    {"Take a lead",
     "The player behind must beat the leading EX best, not just match it. The target is the "
     "lead plus 0.01 percentage points, not a number of judgments."},
    {"Missing ITG best",
     "No ITG best means no qualifying mines-on pass. Any ITG best beats a missing one; two "
     "missing bests tie. Mines-off passes can still count for EX."},
    {"Scope and privacy",
     "Every input, no area or pack filter. Choose a game here separately. Private profiles need "
     "permission; a blocked or missing player cannot be opened."},
}};

// The games the comparison steps through, every game first.
constexpr std::array<const char*, 4> kCompareGames{"all", "dance", "pump", "vpx"};

// A row that explains a text on the panel.
ListRow Explains(ListRow row, const std::string& body) {
  // An existing table is kept, so a row can carry this text beside other data; any other kind of
  // value is replaced by a fresh table.
  if (!row.data.is_table()) row.data = qlv::Value::table();
  row.data.as_table().set("comparebody", qlv::Value(body));
  return row;
}

// Reads back what `Explains` stored. No row, no table or no text under the key gives an empty
// string, which `panel` takes as "nothing to explain".
std::string BodyOf(const ListRow* row) {
  if (!row || !row->data.is_table()) return {};
  const qlv::Value& v = row->data.as_table().get("comparebody");
  return v.is_text() ? v.as_text() : std::string();
}

// The index `compare_rows` put on a chart's row. Negative numbers are refused before the cast to
// an unsigned type; the upper bound is left to the caller, since the list's size isn't known here.
std::optional<std::size_t> ChartOf(const ListRow* row) {
  if (!row || !row->data.is_table()) return std::nullopt;
  const qlv::Value& v = row->data.as_table().get("comparechart");
  if (!v.is_number() || v.as_number() < 0) return std::nullopt;
  return static_cast<std::size_t>(v.as_number());
}

std::string Shown(const VersusPlayer& p) {
  return p.display_name.empty() ? p.username : p.display_name;
}

// The order left, right, tied must match the labels written beside it in `compare_rows`.
std::string Counts(const VersusTally& t) {
  return FormatPrintf("%d / %d / %d", {qlv::Value(double(t.left)), qlv::Value(double(t.right)),
                                       qlv::Value(double(t.tied))});
}

}  // namespace

// Two error codes get words of their own because the general message would not fit a comparison.
// NOT_FOUND covers both a missing player and a private one, so its text names both. Everything
// else, including no error at all, goes to `Problem`.
std::string CompareProblem(const RankingsContext& cx, const std::optional<ApiError>& err) {
  if (err && err->code == "NOT_FOUND")
    return "Comparison unavailable: player missing or privacy does not allow it.";
  if (err && err->code == "SESSION_INVALID")
    return "Sign in again on the Account screen to compare.";
  return Problem(err, Site(cx));
}

// EX is counted here in hundredths of a percent, so 10000 is 100% and adding 1 is the smallest
// step that takes a lead. With left at 9512 and right at 9498, left leads and the target is 9513:
// the right player needs 95.13%.
std::string Guidance(const VersusChart& chart, const std::string& left, const std::string& right) {
  // Any value other than "left" or "right" counts as a tie, so there is no player behind to
  // address.
  if (chart.ex_ahead != "left" && chart.ex_ahead != "right") {
    if (chart.left_ex >= 10000)
      return "Both have 100% EX: tied at the maximum; neither can take a higher lead.";
    return "EX is tied. A best at least 0.01 percentage points higher takes the lead; matching a "
           "score stays tied.";
  }
  const bool left_leads = chart.ex_ahead == "left";
  const std::string& behind = left_leads ? right : left;
  const std::string& leader = left_leads ? left : right;
  const double target = std::max(chart.left_ex, chart.right_ex) + 1;
  // A leader at 10000 would give a target of 10001, which no score reaches, so the text offers a
  // tie instead.
  if (target > 10000) return leader + " has 100% EX: it can be tied, not beaten.";
  return FormatPrintf(
      "%s needs at least %s EX to lead (gap + 0.01 percentage points). An equal score only ties.",
      {qlv::Value(behind), qlv::Value(ComparePercent(target))});
}

RivalPages::RivalPages(const RankingsContext& cx,
                       std::function<void(std::optional<std::string>)> changed,
                       std::function<void()> closed)
    : cx_(cx), changed_(std::move(changed)), closed_(std::move(closed)) {}

void RivalPages::redraw(std::optional<std::string> focus) const {
  if (changed_) changed_(std::move(focus));
}

// Drops whatever was read and raises the generation, so an answer still on its way no longer
// matches and is ignored. The account, rival choices, game and page number stay, as `load` needs
// them for its next request.
void RivalPages::invalidate() {
  ++generation_;
  data_.reset();
  detail_.reset();
  err_.reset();
  meta_ = {};
  loading_ = false;
}

// Null when the index is past the end, which includes an empty account list; callers test for that
// before reading.
online::Record RivalPages::chosen_account() const {
  return account_ < accounts_.size() ? accounts_[account_] : nullptr;
}

// Goes to the picker and reads the chosen account's rivals from scratch, with the first rival
// selected. With no account it stops loading at once and draws, so the page doesn't wait for an
// answer that was never asked for.
void RivalPages::pick() {
  invalidate();
  state_ = Page::Picker;
  choices_.clear();
  rival_ = 0;
  loading_ = true;
  const online::Record account = chosen_account();
  if (!account) {
    loading_ = false;
    redraw();
    return;
  }
  // Taken after `invalidate`, or this request's own answer would look stale.
  const int asked = generation_;
  // A weak pointer, so a request still out doesn't keep closed pages alive.
  std::weak_ptr<RivalPages> weak = weak_from_this();
  RivalChoices(
      cx_, account,
      [weak, asked](const std::vector<RivalChoice>& choices, const std::optional<ApiError>& err) {
        const std::shared_ptr<RivalPages> self = weak.lock();
        // Drops the answer if the pages were closed or something newer was asked meanwhile, such
        // as a step to another account.
        if (!self || !self->active_ || self->generation_ != asked) return;
        self->choices_ = choices;
        self->err_ = err;
        self->loading_ = false;
        self->redraw();
      });
  // The callback may already have run inside the call above, in which case `loading_` is false and
  // it has drawn the result. Only a read still out needs the loading row drawn.
  if (generation_ == asked && loading_) redraw();
}

// Reads the comparison for the current account, rival, game and page. Callers set `page_` first,
// since it is sent as it stands. Without an account or a valid rival nothing changes, not even the
// page shown. `focus` is the key of the row to put the cursor on, and is handed over only once the
// answer is in, as the loading page lacks most rows.
void RivalPages::load(std::optional<std::string> focus) {
  const online::Record account = chosen_account();
  if (!account || rival_ >= choices_.size()) return;
  invalidate();
  state_ = Page::Compare;
  loading_ = true;
  const int asked = generation_;
  std::weak_ptr<RivalPages> weak = weak_from_this();
  Versus(cx_, account, choices_[rival_].username, game_, page_,
         [weak, asked, focus](const std::optional<RivalComparison>& data, const VersusMeta& meta,
                              const std::optional<ApiError>& err) {
           const std::shared_ptr<RivalPages> self = weak.lock();
           if (!self || !self->active_ || self->generation_ != asked) return;
           self->data_ = data;
           self->meta_ = meta;
           self->err_ = err;
           self->loading_ = false;
           self->redraw(focus);
         });
  if (generation_ == asked && loading_) redraw();
}

// Starts afresh at the picker. Accounts that are null or have no token are left out, so indexes
// into `accounts_` need not match the caller's list. An empty game means "all". The last redraw
// comes after `pick` so that the cursor ends on the account row.
void RivalPages::open(const std::vector<online::Record>& accounts, const std::string& game) {
  accounts_.clear();
  for (const online::Record& a : accounts)
    if (a && !a->token.empty()) accounts_.push_back(a);
  active_ = true;
  account_ = 0;
  game_ = game.empty() ? "all" : game;
  page_ = 1;
  all_mode_ = false;
  pick();
  redraw("compare account");
}

// For a change of accounts while the pages are open: back to the picker with the game kept. Does
// nothing when closed, so it cannot open the pages by itself.
void RivalPages::reset(const std::vector<online::Record>& accounts) {
  if (!active_) return;
  open(accounts, game_);
}

// One step back: detail to comparison, help to the page it was opened from, comparison to picker,
// and picker out of the pages altogether.
void RivalPages::back() {
  switch (state_) {
    case Page::Detail: {
      const std::vector<VersusChart>* list = chart_list();
      std::optional<std::string> key;
      // The key is built before `detail_` is cleared below, so the cursor returns to the chart
      // just viewed, even after stepping to a neighbour.
      if (list && detail_ && *detail_ < list->size())
        key = "compare chart " + (*list)[*detail_].chart_hash;
      state_ = Page::Compare;
      detail_.reset();
      redraw(key);
      return;
    }
    case Page::Help:
      state_ = helpback_.value_or(Page::Compare);
      helpback_.reset();
      redraw("compare how");
      return;
    case Page::Compare:
      invalidate();
      pick();
      redraw("compare open");
      return;
    case Page::Picker:
      // Made inactive before `closed_` is told, so a late answer cannot redraw a list that now
      // belongs to someone else.
      active_ = false;
      invalidate();
      choices_.clear();
      if (closed_) closed_();
      return;
  }
}

// Remembers the current page for `back`. The help page has no row that opens help again, so the
// remembered page isn't overwritten by Help itself.
void RivalPages::help() {
  helpback_ = state_;
  state_ = Page::Help;
  redraw(std::string("compare help ") + kTopics[0].name);
}

// `Forget` has to come first, because the method given starts its read straight away.
void RivalPages::again_then(void (RivalPages::*then)()) {
  Forget(cx_);
  (this->*then)();
}

// The name from the comparison once it is loaded, before that the account's own; empty if there is
// neither.
std::string RivalPages::left_name() const {
  if (data_) return Shown(data_->left);
  return online::AccountName(chosen_account().get()).value_or("");
}

std::string RivalPages::right_name() const {
  if (data_) return Shown(data_->right);
  return rival_ < choices_.size() ? choices_[rival_].name : std::string();
}

std::string RivalPages::leader(const std::string& side) const {
  if (side == "left") return left_name();
  if (side == "right") return right_name();
  return "Tied";
}

// The list the Charts row selects, or null until a comparison is loaded. The pointer leads into
// `data_`, so it must not be kept across `invalidate`. Row indexes and `detail_` refer to this
// list.
const std::vector<VersusChart>* RivalPages::chart_list() const {
  if (!data_) return nullptr;
  return all_mode_ ? &data_->charts : &data_->closest;
}

std::string RivalPages::game_words() const {
  return game_ == "all" ? std::string("Every game") : GameNameOf(game_);
}

RivalPages::Heading RivalPages::heading() const {
  const std::string scope = game_words() + " · Shared ranked charts · Every input";
  switch (state_) {
    case Page::Picker:
      return {"COMPARE A RIVAL", "Choose your account and one of its rivals"};
    case Page::Help:
      return {"HEAD TO HEAD EXPLAINED", "Read-only: comparing never changes a score or ranking"};
    case Page::Compare:
      return {"HEAD TO HEAD", scope};
    case Page::Detail:
      return {"CHART COMPARISON", scope};
  }
  return {};
}

// Builds the page's rows anew on each call. The back row comes first on every page, so "compare
// back" is a key that can always be focused. Actions hold weak pointers, so rows kept by the list
// don't keep the pages alive.
std::vector<ListRow> RivalPages::rows() {
  std::vector<ListRow> rows;
  std::weak_ptr<RivalPages> weak = weak_from_this();
  rows.push_back(ActionRow(state_ == Page::Picker ? "‹  Back to rankings" : "‹  Back", "",
                           "compare back", [weak] {
                             if (auto self = weak.lock()) self->back();
                           }));
  switch (state_) {
    case Page::Picker:
      picker_rows(rows);
      break;
    case Page::Compare:
      // `nothing_to_show` adds its own message when it returns true; false means `data_` is set,
      // which the two row builders rely on when they dereference it.
      if (!nothing_to_show(rows)) compare_rows(rows);
      break;
    case Page::Detail:
      if (!nothing_to_show(rows)) detail_rows(rows);
      break;
    case Page::Help:
      help_rows(rows);
      break;
  }
  return rows;
}

void RivalPages::picker_rows(std::vector<ListRow>& rows) {
  std::weak_ptr<RivalPages> weak = weak_from_this();
  if (accounts_.empty()) {
    rows.push_back(InfoRow("Sign in on the Account screen to compare rivals."));
    return;
  }
  ListRow account;
  account.text = "Your account";
  account.value = online::AccountName(chosen_account().get()).value_or("");
  account.key = "compare account";
  account.adjust = [weak](int d) {
    const std::shared_ptr<RivalPages> self = weak.lock();
    if (!self) return;
    // The rival list belongs to one account, so a step here reads it again through `pick`, which
    // also selects the first rival.
    self->account_ = StepIn(self->account_, d, self->accounts_.size());
    self->pick();
  };
  rows.push_back(std::move(account));
  const std::string site = Site(cx_);
  if (loading_) {
    rows.push_back(InfoRow("Loading this account's rivals…"));
  } else if (err_) {
    rows.push_back(InfoRow(CompareProblem(cx_, err_)));
    rows.push_back(ActionRow("Try again", "", "compare retry", [weak] {
      if (auto self = weak.lock()) self->again_then(&RivalPages::pick);
    }));
  } else if (choices_.empty()) {
    rows.push_back(InfoRow("No rivals for this account yet."));
    rows.push_back(InfoRow("Add rivals on " + site + ", then choose Refresh rivals."));
  } else {
    ListRow rival;
    rival.text = "Rival";
    // This branch runs only with a non-empty list, so the subtraction cannot wrap below zero.
    rival.value = choices_[std::min(rival_, choices_.size() - 1)].name;
    rival.key = "compare rival";
    rival.adjust = [weak](int d) {
      const std::shared_ptr<RivalPages> self = weak.lock();
      if (!self) return;
      self->rival_ = StepIn(self->rival_, d, self->choices_.size());
      self->redraw();
    };
    rows.push_back(std::move(rival));
    rows.push_back(ActionRow("Compare", "open head to head", "compare open", [weak] {
      const std::shared_ptr<RivalPages> self = weak.lock();
      if (!self) return;
      // The page number may be left from an earlier comparison, so a new one starts at page 1.
      self->page_ = 1;
      self->load("compare game");
    }));
  }
  rows.push_back(ActionRow("Refresh rivals", "", "compare refresh rivals", [weak] {
    if (auto self = weak.lock()) self->again_then(&RivalPages::pick);
  }));
  rows.push_back(ActionRow("How head to head works", "", "compare how", [weak] {
    if (auto self = weak.lock()) self->help();
  }));
}

// The order matters: loading comes before an error, and an error before absent data. Retrying
// loads the same game and page again.
bool RivalPages::nothing_to_show(std::vector<ListRow>& rows) {
  std::weak_ptr<RivalPages> weak = weak_from_this();
  if (loading_) {
    rows.push_back(InfoRow("Loading comparison…"));
  } else if (err_) {
    rows.push_back(InfoRow(CompareProblem(cx_, err_)));
    rows.push_back(ActionRow("Try again", "", "compare retry", [weak] {
      if (auto self = weak.lock()) {
        Forget(self->cx_);
        self->load(std::nullopt);
      }
    }));
  } else if (!data_) {
    rows.push_back(InfoRow("Comparison unavailable."));
  } else {
    return false;
  }
  return true;
}

void RivalPages::compare_rows(std::vector<ListRow>& rows) {
  std::weak_ptr<RivalPages> weak = weak_from_this();
  const RivalComparison& c = *data_;
  rows.push_back(InfoRow(left_name() + " vs " + right_name(),
                         Thousands(double(meta_.total)) + " shared charts"));
  rows.push_back(InfoRow("EX charts led: left / right / tied", Counts(c.ex)));
  rows.push_back(InfoRow("ITG charts led: left / right / tied", Counts(c.itg)));

  ListRow game;
  game.text = "Game";
  game.value = game_words();
  game.key = "compare game";
  game.adjust = [weak](int d) {
    const std::shared_ptr<RivalPages> self = weak.lock();
    if (!self) return;
    // A game not among the steps counts as "all", so stepping starts from the first entry.
    std::size_t at = 0;
    for (std::size_t i = 0; i < kCompareGames.size(); ++i)
      if (self->game_ == kCompareGames[i]) at = i;
    self->game_ = kCompareGames[StepIn(at, d, kCompareGames.size())];
    // Another game has its own number of pages, so the old page number might not exist there.
    self->page_ = 1;
    self->load("compare game");
  };
  rows.push_back(std::move(game));

  ListRow mode;
  mode.text = "Charts";
  mode.value = all_mode_ ? "All shared charts" : "Closest to flip";
  mode.key = "compare mode";
  // Both lists came with the same answer, so switching needs a redraw but no read. The direction
  // is ignored, as there are just two modes.
  mode.adjust = [weak](int) {
    const std::shared_ptr<RivalPages> self = weak.lock();
    if (!self) return;
    self->all_mode_ = !self->all_mode_;
    self->redraw();
  };
  rows.push_back(std::move(mode));

  const std::vector<VersusChart>& list = *chart_list();
  // No shared charts at all is told apart from an empty list. In the closest mode charts may be
  // shared yet all tied, and the text then points to the other mode.
  if (meta_.total == 0) {
    rows.push_back(InfoRow("No shared ranked charts in this game yet."));
    rows.push_back(InfoRow("Both players must pass the same ranked chart."));
  } else if (list.empty()) {
    rows.push_back(InfoRow(all_mode_ ? "No charts on this page."
                                     : "No non-tied EX leads: try All shared charts."));
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const VersusChart& chart = list[i];
    ListRow r;
    r.text = chart.song_title;
    r.value =
        chart.ex_ahead == "left" || chart.ex_ahead == "right"
            ? leader(chart.ex_ahead) + " +" + rankings::Value("percent", chart.ex_margin) + " EX"
            : std::string("EX tied");
    r.key = "compare chart " + chart.chart_hash;
    r.data = qlv::Value::table();
    // Lets `panel` describe this chart while the cursor is on its row.
    r.data.as_table().set("comparechart", qlv::Value(double(i)));
    r.action = [weak, i](std::optional<PlayerNumber>) {
      const std::shared_ptr<RivalPages> self = weak.lock();
      if (!self) return;
      self->state_ = Page::Detail;
      self->detail_ = i;
      self->redraw("compare back");
    };
    rows.push_back(std::move(r));
  }
  // Only the full list is paged. The two rows below appear only where a neighbouring page exists:
  // on page 2 of 3 both show, on page 1 of 1 neither, which keeps `turn` within range.
  if (all_mode_) {
    rows.push_back(
        InfoRow(FormatPrintf("Page %d of %d · %d shared charts",
                             {qlv::Value(double(page_)), qlv::Value(double(meta_.total_pages)),
                              qlv::Value(double(meta_.total))})));
    auto turn = [weak](int d) {
      const std::shared_ptr<RivalPages> self = weak.lock();
      if (!self) return;
      self->page_ += d;
      self->load("compare mode");
    };
    if (page_ > 1)
      rows.push_back(ActionRow("Previous page", "", "compare previous page", [turn] { turn(-1); }));
    if (page_ < meta_.total_pages)
      rows.push_back(ActionRow("Next page", "", "compare next page", [turn] { turn(1); }));
  }
  rows.push_back(ActionRow("Refresh comparison", "", "compare refresh", [weak] {
    if (auto self = weak.lock()) {
      Forget(self->cx_);
      self->load(std::nullopt);
    }
  }));
  rows.push_back(ActionRow("How head to head works", "", "compare how", [weak] {
    if (auto self = weak.lock()) self->help();
  }));
}

void RivalPages::detail_rows(std::vector<ListRow>& rows) {
  std::weak_ptr<RivalPages> weak = weak_from_this();
  const std::vector<VersusChart>& list = *chart_list();
  // The index is checked again here because it was stored when a row was chosen, not when this
  // list is drawn.
  if (!detail_ || *detail_ >= list.size()) {
    rows.push_back(InfoRow("Comparison unavailable."));
    return;
  }
  const std::size_t at = *detail_;
  const VersusChart& c = list[at];
  const std::string left = left_name(), right = right_name();
  rows.push_back(
      BrowseRow(c.song_title, c.difficulty + " " + FormatNumber(c.meter), "compare title"));
  rows.push_back(BrowseRow(left + " EX", ComparePercent(c.left_ex), "compare left ex"));
  rows.push_back(BrowseRow(right + " EX", ComparePercent(c.right_ex), "compare right ex"));
  rows.push_back(BrowseRow(left + " ITG", ComparePercent(c.left_itg), "compare left itg"));
  rows.push_back(BrowseRow(right + " ITG", ComparePercent(c.right_itg), "compare right itg"));
  rows.push_back(BrowseRow("EX leader", leader(c.ex_ahead), "compare ex leader"));
  rows.push_back(BrowseRow("ITG leader", leader(c.itg_ahead), "compare itg leader"));
  // The guidance travels with the row, so the panel shows it as its main text here; on the other
  // rows it stands at the panel's foot.
  rows.push_back(
      Explains(BrowseRow("EX target to take the lead", "read guidance", "compare target"),
               Guidance(c, left, right)));
  // Steps within the loaded list only, without turning the service's pages. The conditions below
  // keep the index in range: in a list of ten, index 0 has no previous row and index 9 no next
  // one.
  auto go = [weak](std::size_t to) {
    const std::shared_ptr<RivalPages> self = weak.lock();
    if (!self) return;
    self->detail_ = to;
    self->redraw();
  };
  if (at > 0)
    rows.push_back(
        ActionRow("Previous chart", "", "compare previous chart", [go, at] { go(at - 1); }));
  if (at + 1 < list.size())
    rows.push_back(ActionRow("Next chart", "", "compare next chart", [go, at] { go(at + 1); }));
  rows.push_back(ActionRow("How head to head works", "", "compare how", [weak] {
    if (auto self = weak.lock()) self->help();
  }));
}

void RivalPages::help_rows(std::vector<ListRow>& rows) const {
  for (const Topic& t : kTopics)
    rows.push_back(Explains(
        BrowseRow(t.name, "read explanation", std::string("compare help ") + t.name), t.text));
}

// Picks the first that applies: a text carried by the row or the help page, then a chart's scores,
// then the general explanation.
RankingsPanelContent RivalPages::panel(const ListRow* row) const {
  RankingsPanelContent p;
  const std::string body = BodyOf(row);
  if (state_ == Page::Help || !body.empty()) {
    p.heading = row ? row->text : std::string("HEAD TO HEAD");
    p.body = body.empty() ? std::string(kExplanation) : body;
    return p;
  }
  const std::vector<VersusChart>* list = chart_list();
  // On the detail page the chart stays the same whichever row the cursor is on; elsewhere it
  // follows the row, and rows without a chart fall through to the general text.
  std::optional<std::size_t> at = state_ == Page::Detail ? detail_ : ChartOf(row);
  if (list && at && *at < list->size() && !loading_ && !err_) {
    const VersusChart& c = (*list)[*at];
    const std::string left = left_name(), right = right_name();
    p.heading = c.song_title;
    p.body = c.pack_title + " · " + c.steps_type;
    p.detail = FormatPrintf("%s / %s", {qlv::Value(left), qlv::Value(right)}) + "\n" + "EX  " +
               FormatPrintf("%s / %s", {qlv::Value(ComparePercent(c.left_ex)),
                                        qlv::Value(ComparePercent(c.right_ex))}) +
               "\n" + "ITG  " +
               FormatPrintf("%s / %s", {qlv::Value(ComparePercent(c.left_itg)),
                                        qlv::Value(ComparePercent(c.right_itg))});
    p.foot = Guidance(c, left, right);
    return p;
  }
  p.heading = "HEAD TO HEAD";
  p.body = kExplanation;
  // An error takes the place of the usual hint, so the panel gives the same reason as the row in
  // the list.
  p.detail = err_ ? CompareProblem(cx_, err_)
                  : std::string(
                        "EX and ITG tallies count charts led, not total score. Open a "
                        "chart for both bests and the EX target.");
  p.foot = "Choose How head to head works for ties, mines-off scores and close-to-flip guidance.";
  return p;
}

}  // namespace qlv::rankings
