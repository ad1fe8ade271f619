// The rankings screen's boards page: the scope rows, every board with where the players here
// stand on it, and the panel that explains the row under the cursor.

#include <algorithm>

#include "look/glow_text.hpp"
#include "moneymatch/views.hpp"
#include "online/accounts.hpp"
#include "platform/value.hpp"
#include "rankings/rankings_screen.hpp"
#include "rankings/screen_rows.hpp"

namespace qlv::rankings {

using moneymatch::Lower;

namespace {

using Look::ListRow;

constexpr const char* kHowBody =
    "Each ranked chart of Quorlavine's official packs counts once, by your best pass on it.";

}  // namespace

// Lists the page from top to bottom: the compare row, a warning if an update is required, the
// scope rows, the boards, then the help and Back rows. The row callbacks hold a weak pointer to
// the screen, since a row can outlive it.
void RankingsScreen::BoardsRows(std::vector<ListRow>& rows) {
  std::weak_ptr<RankingsScreen> weak = weak_from_this();
  // Wraps an action so that it runs on the screen only while the screen still exists; otherwise a
  // press does nothing.
  auto with = [weak](auto fn) {
    return [weak, fn] {
      if (auto self = weak.lock()) fn(*self);
    };
  };
  rows.push_back(CompareRow());
  if (online::UpdateRequired(cx_.online))
    rows.push_back(WarnRow("A newer Quorlavine is out", "update to see the rankings"));
  // Without a catalog the list ends early with a message and Back, so everything below may
  // dereference boards_.
  if (!boards_) {
    if (catalog_err_) {
      rows.push_back(WarnRow(Problem(catalog_err_, Site(cx_))));
      ListRow again = ActionRow("Try again", "", "again", with([](RankingsScreen& s) {
                                  // Forget comes first because it clears the failure times; Get
                                  // would otherwise repeat the held failure until kRetry seconds
                                  // have passed.
                                  Forget(s.cx_);
                                  s.AskCatalog();
                                }));
      again.focus = true;
      rows.push_back(std::move(again));
    } else {
      rows.push_back(InfoRow("Loading the boards…"));
    }
    rows.push_back(ActionRow("Back", "", "Back", with([](RankingsScreen& s) { s.Back(); })));
    return;
  }

  ListRow game;
  game.text = "Game";
  game.value = GameNameOf(choices_.game);
  game.key = "game";
  game.adjust = [weak](int d) {
    const std::shared_ptr<RankingsScreen> self = weak.lock();
    if (!self) return;
    std::vector<std::string> keys;
    for (const auto& g : kGames) keys.push_back(g.key);
    const std::size_t at =
        PlaceOf(keys, [&](const std::string& k) { return k == self->choices_.game; });
    // The step starts from the place of the current choice, and the new key has to be stored
    // before the reads that follow, which work from choices_.
    self->choices_.game = keys[StepIn(at, d, keys.size())];
    self->AskPacks();
    self->ReadShown();
  };
  rows.push_back(std::move(game));

  // The row is there only once some areas are known, as World would be its sole value without
  // them.
  if (!areas_.empty()) {
    ListRow where;
    where.text = "Where";
    where.value = "World";
    // World stays as the value for an empty choice and also for a chosen code that the list does
    // not contain.
    for (const Area& a : areas_)
      if (a.code == choices_.area && !choices_.area.empty()) where.value = a.name;
    where.key = "area";
    where.adjust = [weak](int d) {
      const std::shared_ptr<RankingsScreen> self = weak.lock();
      if (!self) return;
      // The empty code stands first and means the whole world, so area i sits at place i + 1. Two
      // areas give three places to step through.
      std::vector<std::string> codes{""};
      for (const Area& a : self->areas_) codes.push_back(a.code);
      const std::size_t at =
          PlaceOf(codes, [&](const std::string& c) { return c == self->choices_.area; });
      self->choices_.area = codes[StepIn(at, d, codes.size())];
      self->ReadShown();
    };
    rows.push_back(std::move(where));
  }

  ListRow inputs;
  inputs.text = "Inputs";
  inputs.value = choices_.inputs == "pads" ? "Pads" : "Every input";
  inputs.key = "inputs";
  // The direction is ignored: with two values, a step either way is the same switch.
  inputs.adjust = [weak](int) {
    const std::shared_ptr<RankingsScreen> self = weak.lock();
    if (!self) return;
    self->choices_.inputs = self->choices_.inputs == "pads" ? "all" : "pads";
    self->ReadShown();
  };
  rows.push_back(std::move(inputs));

  // The loop runs over a copy, so its references hold whatever the calls inside it do to boards_.
  const std::vector<RankingsBoard> boards = *boards_;
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const RankingsBoard& board = boards[i];
    // BoardsPanel finds the board again by this "board " key, while the press opens it by its
    // place in the catalog.
    ListRow r = ActionRow(board.name, StandingValue(board), "board " + board.board,
                          with([i](RankingsScreen& s) { s.OpenBoard(i); }));
    if (board.board == kPackBoardId && board.keys.size() > 1) r.adjust = ChoiceStepper(board.board);
    // OpenBoard records its index in picked_, so coming back to this page puts the cursor on the
    // board that was opened.
    r.focus = i == picked_;
    rows.push_back(std::move(r));
  }
  ListRow how;
  how.text = "How rankings work";
  how.value = "every board in a few words";
  how.key = "how";
  how.browse = true;
  rows.push_back(std::move(how));
  rows.push_back(ActionRow("Back", "", "Back", with([](RankingsScreen& s) { s.Back(); })));
}

// Captures the board's id and looks the record up at each step, since a reference or an index
// could be out of date if the catalog is read again. Returning straight after StepChoice also
// means the loop never continues over boards_ after the reads it starts.
std::function<void(int)> RankingsScreen::ChoiceStepper(const std::string& id) {
  std::weak_ptr<RankingsScreen> weak = weak_from_this();
  return [weak, id](int d) {
    const std::shared_ptr<RankingsScreen> self = weak.lock();
    if (!self || !self->boards_) return;
    for (const RankingsBoard& b : *self->boards_)
      if (b.board == id) return self->StepChoice(b, d);
  };
}

// A board's choice stepped by one; then what is shown is read and the heading drawn.
void RankingsScreen::StepChoice(const RankingsBoard& board, int d) {
  // A board without keys has nothing to step, and indexing its empty list below would be invalid.
  if (board.keys.empty()) return;
  // Starts from the key the query settles on, because the board may have no stored choice of its
  // own yet.
  const RankingsQuery q = Query(cx_, board, QueryOf(board));
  const std::size_t at = PlaceOf(board.keys, [&](const BoardKey& k) { return k.key == q.key; });
  choices_.keys[board.board] = board.keys[StepIn(at, d, board.keys.size())].key;
  ReadShown();
  DrawHeading();
}

// The index counts boards in catalog order, as the loop in BoardsRows does. The page and the board
// are set before the reading and drawing calls, which depend on what is shown.
void RankingsScreen::OpenBoard(std::size_t i) {
  page_ = Showing::Board;
  picked_ = i;
  focused_.reset();
  ReadShown();
  Focus(std::nullopt);
  DrawHeading();
}

// Gives a board row's short value by the first case that fits: no readable pack, nothing read yet,
// a player here, an empty board, then the size and leader. A total of 1 led by Ann reads "1 player
// · Ann leads".
std::string RankingsScreen::StandingValue(const RankingsBoard& board) {
  RankingsView& view = ViewOf(board);
  if (board.board == kPackBoardId && !Readable(view)) {
    // Pending is tested before the error, so a new try shows as loading and not as the last
    // failure.
    if (packs_.pending()) return "…";
    if (packs_.err) return FailureWords(packs_.err);
    return "no pack yet";
  }
  // An error shows only while no page is held; once one is, a later failure leaves the standings
  // visible.
  if (view.pages == 0) return view.err ? FailureWords(view.err) : std::string("…");
  const BoardKey* key = KeyNamed(board, view.q.key);
  const std::string before = key ? key->name + " · " : std::string();
  const std::vector<RankingsEntry> mine = Mine(view, usernames_);
  // The row has room for one player, so the first found is shown; StandingLines lists all of them.
  if (!mine.empty())
    return before + FormatPrintf("you %s of %s", {qlv::Value(Rank(mine.front().rank)),
                                                  qlv::Value(Thousands(view.total))});
  if (view.total == 0) return before + "nobody yet";
  std::string text = view.total == 1 ? std::string("1 player") : Thousands(view.total) + " players";
  if (!view.rows.empty()) text += " · " + view.rows.front().name + " leads";
  return before + text;
}

// Builds one line for each player here who is on the board, or a single hint on how to get on it.
// The result is empty while neither applies, and BoardsPanel then adds nothing.
std::string RankingsScreen::StandingLines(const RankingsBoard& board, RankingsView& view) {
  std::vector<std::string> lines;
  const std::vector<RankingsEntry> mine = Mine(view, usernames_);
  const std::string label = Lower(ValueLabel(board, view.q));
  // The number of accounts, not of rows found, decides the wording: with two accounts and one of
  // them ranked, the line still carries the name, as "You" would be unclear.
  for (const RankingsEntry& e : mine)
    lines.push_back(
        FormatPrintf("%s: %s of %s  ·  %s %s",
                     {qlv::Value(accounts_.size() > 1 ? e.name : std::string("You")),
                      qlv::Value(Rank(e.rank)), qlv::Value(Thousands(view.total)),
                      qlv::Value(rankings::Value(board.unit, e.value)), qlv::Value(label)}));
  // A player not found yet may stand further down, so the hint waits until the search is over. It
  // also needs an account, since it speaks to someone who can be ranked.
  if (mine.empty() && !accounts_.empty() && SearchOver(view)) {
    const bool pads = view.q.inputs == "pads";
    if (board.board == kPackBoardId)
      lines.push_back(pads ? "Not on this pack's pads ranking yet: pass one of its charts on a "
                             "dance pad or a cabinet, signed in."
                           : "Not on this pack's ranking yet: pass one of its charts signed in.");
    else if (board.board == "level")
      lines.push_back("Not on this board yet: play ranked charts signed in to earn XP.");
    else if (board.board == "season")
      lines.push_back("Not in this race yet: pass a ranked chart signed in before it ends.");
    else
      lines.push_back(pads ? "Not on the pads ranking yet: pass a ranked chart on a dance pad or "
                             "a cabinet, signed in."
                           : "Not on this board yet: pass a ranked chart that counts here, "
                             "signed in.");
  }
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

// Explains the row under the cursor, chosen by the row's key. Keys that match no case, such as
// "how" or "Back", end at the general text.
RankingsPanelContent RankingsScreen::BoardsPanel(const ListRow* row) {
  // A null row gives an empty key, which matches none of the cases, so row is dereferenced below
  // only after its key has matched.
  const std::string key = row ? Look::Identity(*row) : std::string();
  if (key == "compare rivals") return ComparePanel();
  RankingsPanelContent p;
  const std::string foot = "Every board explained: " + Site(cx_) + "/rankings/how";
  if (key == "area") {
    p.heading = "WHERE";
    std::string name;
    for (const Area& a : areas_)
      if (a.code == choices_.area) name = a.name;
    // An area without a known name reads as everyone, in step with the World shown on the row.
    p.body = choices_.area.empty() || name.empty() ? std::string("Everyone, wherever they play.")
                                                   : "Only the players of " + name + ".";
    p.foot = foot;
    return p;
  }
  if (key == "game" || key == "inputs") {
    p.heading = Look::Capitals(row->text);
    p.body = key == "game" ? "Dance, Pump and VPX rate their charts on scales of their own, so "
                             "each game ranks apart. Level is the same in every game."
                           : "Every input: every ranked pass counts. Pads: only scores played on "
                             "dance pads and arcade cabinets count.";
    p.foot = foot;
    return p;
  }
  const RankingsBoard* board = nullptr;
  if (boards_ && key.starts_with("board "))
    for (const RankingsBoard& b : *boards_)
      if ("board " + b.board == key) board = &b;
  if (!board) {
    p.heading = "HOW RANKINGS WORK";
    p.body = kHowBody;
    p.foot = foot;
    return p;
  }
  RankingsView& view = ViewOf(*board);
  p.heading = Look::Capitals(board->name);
  p.body = board->explanation;
  std::vector<std::string> detail;
  const bool pack_board = board->board == kPackBoardId;
  if (!board->keys.empty()) {
    std::string word = pack_board ? (board->keys.size() == 1 ? "Pack" : "Packs")
                                  : ChoiceWord(board->key_param, "Choices");
    std::string names;
    // Packs can be many, so at most four are named and the rest counted: six packs give four names
    // and " and 2 more". Other boards name every key.
    const std::size_t shown =
        pack_board ? std::min<std::size_t>(4, board->keys.size()) : board->keys.size();
    for (std::size_t i = 0; i < shown; ++i) names += (i ? " · " : "") + board->keys[i].name;
    if (pack_board && board->keys.size() > shown)
      names += FormatPrintf(" and %d more", {qlv::Value(double(board->keys.size() - shown))});
    detail.push_back(word + ": " + names);
  }
  detail.push_back(board->per_game ? "Each game apart" : "One board for every game");
  detail.push_back(board->inputs.size() > 1 ? "Every input, or pads only" : "Every input");
  std::string d;
  for (const std::string& l : detail) d += (d.empty() ? "" : "\n") + l;
  p.detail = d;

  // The same order of cases as in StandingValue, so the row and its panel agree.
  if (pack_board && !Readable(view)) {
    if (packs_.pending())
      p.foot = "Loading the packs…";
    else if (packs_.err)
      p.foot = Problem(packs_.err, Site(cx_));
    else
      p.foot = "No pack yet: open Rankings from song selection on a song of one of " + Site(cx_) +
               "'s packs.";
  } else if (view.pages > 0) {
    if (view.total == 0) {
      p.foot = "Nobody is on it yet.";
    } else {
      std::string lines;
      // Shows up to three leaders, fewer if fewer rows are held. A player here who is among them
      // appears again in the lines below, with the total.
      for (std::size_t i = 0; i < std::min<std::size_t>(3, view.rows.size()); ++i) {
        const RankingsEntry& e = view.rows[i];
        lines += (i ? "\n" : "") + Rank(e.rank) + "  " + e.name + "  ·  " +
                 rankings::Value(board->unit, e.value);
      }
      const std::string mine = StandingLines(*board, view);
      if (!mine.empty()) lines += "\n" + mine;
      p.foot = lines;
    }
  } else if (view.err) {
    p.foot = Problem(view.err, Site(cx_));
  } else {
    p.foot = "Loading…";
  }
  return p;
}

}  // namespace qlv::rankings
