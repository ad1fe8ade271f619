#pragma once
// The Money Matches screen `ScreenQuorlavineMoneyMatches`: every money match of the players here
// and what each needs of them, the two views that set up a new challenge (a friend to play
// online, then the stake, songs and scoring), and one match's card in its latest state with what
// it asks of the players here. It is reached through the routing's hand-off values only and
// chooses its next screen itself.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "look/rows_model.hpp"
#include "moneymatch/actions.hpp"
#include "moneymatch/context.hpp"
#include "moneymatch/screens/card.hpp"
#include "moneymatch/screens/routing.hpp"
#include "moneymatch/screens/subtitle.hpp"
#include "platform/input.hpp"
#include "platform/subscription.hpp"
#include "scene/actor.hpp"
#include "scene/timers.hpp"

namespace qlv::moneymatch {

struct CurrentMatch;

// Where the screen's pieces stand on a screen w x h.
struct MatchesLayout {
  double subtitle_y = 74, list_top = 124;
  int rows = 11;
  double card_w = 0, card_top = 0, card_h = 0, card_y = 0;
};
MatchesLayout LayOutMatches(double w, double h, bool portrait);

// The song counts a new challenge offers out of those the service offers (none: 1, 3 and 5).
// Side by side outside event mode both players play every song here, so only the counts within
// the stages both sides have left; online, or in event mode, every count.
struct StagesLeft {
  bool side_by_side = false, event_mode = false;
  int p1 = 0, p2 = 0;  // as the engine counts them
};
std::vector<int> SongChoicesOf(const std::vector<int>& offered, const StagesLeft& left);

// A new challenge as it is set up.
struct MoneyMatchSetup {
  std::optional<PlayerHere> challenger;
  struct Opponent {
    std::string username, name;
    MatchMode mode = MatchMode::Online;
  };
  std::optional<Opponent> opponent;
  std::optional<MoneyMatchOptions> options;
  bool loading = false, limited = false, sending = false;
  std::string error;
  int currency = 1, stake = 1;
  MatchScoring scoring = MatchScoring::Itg;
  int songs = 3;
};

// The card on show, built afresh from the match on every draw.
struct MoneyMatchCardState {
  MoneyMatchCardLook look;
  std::vector<std::function<void(std::optional<PlayerNumber>)>> presses;
  std::optional<std::size_t> rematch;  // the Rematch button's index, from 0
  std::optional<PlayerNumber> who;     // only that side's controls answer
  std::function<void()> back;
  std::function<void()> challenger_back;
  std::string hints;
  bool watch = false;
  std::function<void()> live_go;
  double live_pause = 2.5;
  std::string machine, refused, rematch_note;
  // Carried from draw to draw.
  double opened = 0;
  bool going = false, before_live = false, went_live = false, was_out = false;
  std::string key;
};
struct MoneyMatchCardRequest {
  bool busy = false;
  std::string status, problem;
};

class MatchesScreen : public std::enable_shared_from_this<MatchesScreen> {
 public:
  enum class View { List, Who, Terms, Card };

  explicit MatchesScreen(const MoneyMatchContext& cx);
  ~MatchesScreen();
  std::unique_ptr<scene::Frame> Build();
  void Enter();
  void Exit();

  // What the screen shows, for the program's dump and the tests.
  View view() const { return view_; }
  const std::optional<std::string>& card_id() const { return card_id_; }
  const MoneyMatchCardState& card_state() const { return card_; }
  const MoneyMatchCardRequest& request() const { return request_; }
  MoneyMatchCard* card() const { return card_widget_.get(); }
  const MoneyMatchSetup& setup() const { return setup_; }
  const std::string& subtitle() const { return subtitle_; }
  const std::string& hint() const { return hint_; }
  bool leaving() const { return leaving_; }
  const MatchesLayout& layout() const { return layout_; }
  std::vector<Look::ListRow> ListRows();
  std::vector<Look::ListRow> WhoRows();
  std::vector<Look::ListRow> TermsRows();
  // The look the card is handed on each draw.
  MoneyMatchCardLook CardLook() const;

 private:
  std::string S(const char* key) const;
  std::string F(const char* key, const std::vector<Value>& args) const;
  std::string Name(std::string_view username) const;

  // Views and their changes.
  void Later(std::function<void()> change);
  void ViewList();
  void ViewWho();
  void ViewTerms();
  void ViewCard(const std::string& id);
  void ShowOnly(scene::Frame* shown);
  void Subtitle(const std::string& text);
  void Hint(const std::string& text);
  std::string HereLine() const;
  std::string CardLine(const MoneyMatchView* match) const;
  void RefreshList();
  void Tick();
  void Changed();

  // The list.
  Look::ListRow EntryRow(const MoneyMatchEntry& entry);
  std::string OutcomeText(const MoneyMatchView& m) const;
  std::string StandingText(const MoneyMatchView& m) const;
  std::vector<Look::ListRow> NewRows(bool& cursor_taken);

  // A new match.
  void NewHere(std::optional<PlayerNumber> pn);
  void NewOnline(std::optional<PlayerNumber> pn);
  void LoadOptions();
  void LastTerms();
  std::string LimitedLine() const;
  std::vector<int> SongChoices() const;
  const OfferedCurrency* ChosenCurrency() const;
  std::vector<std::int64_t> ChosenStakes() const;
  void Send();
  void TermsBack();

  // The card.
  void DrawCard();
  void BuildCard(const MoneyMatchView& m, MoneyMatchCardState& c);
  void AnswerCard(const MoneyMatchView& m, MoneyMatchCardState& c);
  void SentCard(const MoneyMatchView& m, MoneyMatchCardState& c);
  void ApprovingCard(const MoneyMatchView& m, MoneyMatchCardState& c);
  void LiveCard(const MoneyMatchView& m, MoneyMatchCardState& c);
  void LeaveQuestion(const MoneyMatchView& m, MoneyMatchCardState& c);
  void ResultCard(const MoneyMatchView& m, MoneyMatchCardState& c);
  std::optional<std::string> MoneyLine(const MoneyMatchView& m, Color& color);
  void Names(const MoneyMatchView& m, MoneyMatchCardState& c) const;
  int PlaceOf(const MoneyMatchView& m, std::string_view username) const;
  // The online match played here when it is this one.
  const CurrentMatch* OnlineHere(const MoneyMatchView& m) const;
  CardScores ScoresOf(const MoneyMatchView& m) const;
  int SongsPlayed(const MoneyMatchView& m) const;
  std::string ApprovalUrl(const MoneyMatchView& m) const;
  void AddButton(MoneyMatchCardState& c, const char* key, CardButtonKind kind,
                 std::function<void(std::optional<PlayerNumber>)> press);
  void AddBack(MoneyMatchCardState& c);
  void AddOpenHere(MoneyMatchCardState& c, const std::string& url);
  void Request(
      const char* status, const std::string& username,
      const std::function<void(const PlayerHere&, MatchDone)>& send,
      std::function<void(bool ok, const MoneyMatchView*, const std::optional<ApiError>&)> after,
      ErrorContext context = {});
  void LeaveCard();
  void Press(std::size_t index, std::optional<PlayerNumber> pn);
  bool Input(const InputEvent& event);
  void Tap(double x, double y);

  void LeaveFor(const std::string& screen);
  // Joins the online match's room as that player and goes there; a refusal stands on the
  // problem line.
  void JoinRoom(const std::string& id, const std::string& username);

  const MoneyMatchContext& cx_;
  bool portrait_ = false, touch_first_ = false;
  MatchesLayout layout_;
  View view_ = View::List;
  std::optional<std::string> card_id_;
  OpenMode open_mode_ = OpenMode::None;
  bool leaving_ = false, loaded_ = false, pressed_ = false;
  std::string load_error_;
  std::map<std::string, double> money_seen_;
  std::string subtitle_, hint_;
  std::function<void()> pending_;
  MoneyMatchSetup setup_;
  MoneyMatchCardState card_;
  MoneyMatchCardRequest request_;
  std::string opened_here_;

  scene::ActorRef root_;
  scene::Frame* switcher_ = nullptr;
  scene::Frame* list_ = nullptr;
  scene::Frame* who_ = nullptr;
  scene::Frame* terms_ = nullptr;
  scene::Frame* card_frame_ = nullptr;
  scene::Frame* hints_ = nullptr;
  std::shared_ptr<SubtitleStrip> strip_;
  std::shared_ptr<MoneyMatchCard> card_widget_;
  scene::Timer tick_, go_on_;
  std::vector<Subscription> input_;
};

// The screen's layer and behaviour (a load step).
void InstallMatchesScreen(const MoneyMatchContext& cx);

}  // namespace qlv::moneymatch
