// One board's page of the rankings screen: the board's own choice, its players best first a
// hundred at a time (the players here in gold, their rivals marked), where the players here
// stand, the Pack board's own rows, moving to another board, and the panel on this page.

#include <algorithm>

#include "frontend/later_subsystems.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "moneymatch/views.hpp"
#include "online/accounts.hpp"
#include "platform/clock.hpp"
#include "platform/value.hpp"
#include "rankings/dates.hpp"
#include "rankings/rankings_screen.hpp"
#include "rankings/screen_rows.hpp"

namespace qlv::rankings {

using moneymatch::Lower;

namespace {

using Look::ListRow;

// PlayerRow tags ranks 2 and 3 with these two colours; rank 1 takes the gold of Look::Colors.
constexpr Color kSilver = Look::Rgb(0xc9d4ea);
constexpr Color kBronze = Look::Rgb(0xe39b5f);

// A tier says more than the rank when it is not empty and is not a place ("#1").
bool TierSaysMore(const RankingsEntry& e) {
  // BoardPanel and the "Your rank" rows print the tier beside the rank, so a tier such as "#1"
  // would say the same thing twice.
  return !e.tier.empty() && !e.tier.starts_with("#");
}

// Only a total of exactly 1 takes the singular; 0 reads as a plural. Callers pass ranked as false
// for the Pack board, so its count says just "players".
std::string Players(double total, bool ranked) {
  if (total == 1) return ranked ? "1 ranked player" : "1 player";
  return Thousands(total) + (ranked ? " ranked players" : " players");
}

}  // namespace

// The standing a row carries, by its key: a player's row, a player here after the gap, or a
// player here's rank row.
std::optional<RankingsEntry> RankingsScreen::StandingOf(const ListRow* row) {
  // Returns nothing for a null row, with no board picked, and on the rankings screen's other
  // pages, so callers can pass whatever row has the focus.
  const RankingsBoard* board = picked_board();
  if (!row || !board || page_ != Showing::Board) return std::nullopt;
  const std::string& key = Look::Identity(*row);
  std::string user;
  // The space that ends each prefix matters: the key "you" alone belongs to the row shown when
  // there is no standing, and must not match. "player ann" leaves "ann", already lowercase because
  // the rows are keyed by the lowercased username. Keys such as "more" or "columns" leave the user
  // empty.
  for (const std::string_view prefix : {"player ", "me ", "you "})
    if (key.starts_with(prefix)) user = key.substr(prefix.size());
  if (user.empty()) return std::nullopt;
  RankingsView& view = ViewOf(*board);
  // The kept rows may still be those of another view, and then their positions mean nothing here,
  // so the ids are compared first. This is the path that finds players who are neither here nor
  // the board's own `me`.
  if (key.starts_with("player ") && kept_rows_.view == view.id) {
    // A row among those shown: the kept rows stand in the view's order.
    for (std::size_t i = 0; i < kept_rows_.rows.size() && i < view.rows.size(); ++i)
      if (kept_rows_.rows[i].key == key) return view.rows[i];
  }
  // A "you" or "me" row can stand for a player beyond the rows shown, or on the Pack board for one
  // known only from the answer's `me`, so these are looked up among the standings of the players
  // here.
  for (const RankingsEntry& e : Mine(view, usernames_))
    if (Lower(e.username) == user) return e;
  return std::nullopt;
}

// Makes the row for one standing. BoardRows uses it under three keys, "player", "me" and "you"
// plus the username, and StandingOf reads the same keys back, so a change to their form must be
// made in both.
ListRow RankingsScreen::PlayerRow(const RankingsBoard& board, const RankingsEntry& entry,
                                  const std::string& key) {
  const std::string user = Lower(entry.username);
  const bool here = Here(entry.username);
  const bool rival = !here && rivals_.contains(user);
  ListRow r;
  r.text = entry.name + (here ? "  ·  you" : rival ? "  ·  rival" : "");
  std::vector<std::string> value{"Lv " + FormatNumber(entry.level)};
  // The heading row in BoardRows leaves out the charts column under the same condition; the two
  // must agree or the figures stand under the wrong words.
  if (!board.charts_label.empty() && !portrait_) value.push_back(Thousands(entry.charts));
  value.push_back(rankings::Value(board.unit, entry.value));
  r.value = Joined(value, "  ·  ");
  // The first match wins: a player here is green even at rank 1, and a rival at rank 2 is silver
  // rather than magenta, with only the word "rival" in the text to mark them.
  const Color color = here              ? Look::Colors.Green
                      : entry.rank == 1 ? Look::Colors.Gold
                      : entry.rank == 2 ? kSilver
                      : entry.rank == 3 ? kBronze
                      : rival           ? Look::Colors.Magenta
                                        : Look::Colors.Dim;
  r.tag = Look::RowTag{Thousands(entry.rank), color};
  r.accent = here;
  r.browse = true;
  r.key = key;
  return r;
}

// Builds the page from top to bottom out of the view's present state. It stops early when the Pack
// board has no pack to read, when the first read failed, while that read is under way and when the
// ranking is empty; each of these leaves its own message as the last rows.
void RankingsScreen::BoardRows(std::vector<ListRow>& rows) {
  // The actions hold the screen weakly, so a row that outlives the screen does nothing when
  // pressed and does not keep the screen alive.
  std::weak_ptr<RankingsScreen> weak = weak_from_this();
  const RankingsBoard* picked = picked_board();
  if (!picked) return;
  const RankingsBoard board = *picked;
  RankingsView& view = ViewOf(board);
  if (touch_first_) {
    ListRow all;
    all.text = "‹  All boards";
    all.key = "all boards";
    all.action = [weak](std::optional<PlayerNumber>) {
      if (auto self = weak.lock()) self->Back();
    };
    rows.push_back(std::move(all));
  }
  ListRow pick;
  pick.text = "Board";
  pick.value = board.name;
  pick.key = "pick board";
  pick.focus = true;
  pick.adjust = [weak](int d) {
    if (auto self = weak.lock()) self->MoveBoard(d);
  };
  rows.push_back(std::move(pick));

  if (!board.keys.empty()) {
    // The query can hold a key the board does not list, such as a default key without an entry;
    // its raw text is then shown in place of a name.
    const BoardKey* key = KeyNamed(board, view.q.key);
    ListRow choice;
    choice.text = ChoiceWord(board.key_param, "Choice");
    choice.value = key ? key->name : view.q.key;
    choice.key = "key";
    choice.browse = true;
    // With a single key there is nothing to step through, so the row stays without an adjust
    // handler.
    if (board.keys.size() > 1) choice.adjust = ChoiceStepper(board.board);
    rows.push_back(std::move(choice));
  }
  rows.push_back(CompareRow());
  // PackRows has already added the reason when it returns false, and nothing below makes sense
  // without a pack.
  if (board.board == kPackBoardId && !PackRows(rows, board, view)) return;

  const std::vector<RankingsEntry> mine = Mine(view, usernames_);
  const int shown = Shown(view);
  for (const RankingsEntry& e : mine) {
    const std::string user = Lower(e.username);
    std::vector<std::string> value{
        FormatPrintf("%s of %s", {qlv::Value(Rank(e.rank)), qlv::Value(Thousands(view.total))})};
    if (TierSaysMore(e)) value.push_back(e.tier);
    // Starts from the player's ordinary row to keep its accent, then replaces the text and value
    // and drops the rank tag, since the rank is now in the value.
    ListRow r = PlayerRow(board, e, "you " + user);
    r.text = accounts_.size() > 1 ? e.name : std::string("Your rank");
    r.value = Joined(value, "  ·  ");
    r.tag.reset();
    r.browse = false;
    // Decides which row further down stands for this player. With 100 rows shown, rank 57 is
    // focused as "player ann", while rank 240 is focused as "me ann", the row after the gap. The
    // loop that adds the gap rows tests the same range; if the two differed, Focus would be given
    // a key that no row has.
    const bool among = e.rank >= 1 && e.rank <= shown;
    const std::string to = (among ? "player " : "me ") + user;
    r.action = [weak, to](std::optional<PlayerNumber>) {
      if (auto self = weak.lock()) self->Focus(to);
    };
    rows.push_back(std::move(r));
  }
  // Waits until the search through the pages is over, because until then a later page may still
  // hold the player. If pages remain unread, the row names only how many were looked through; with
  // every page read it can say that the player is not on the board.
  if (mine.empty() && !accounts_.empty() && SearchOver(view) && view.total > 0) {
    ListRow r = InfoRow(
        "Your rank",
        view.pages < view.pages_total
            ? FormatPrintf("not in the top %s", {qlv::Value(Thousands(double(view.rows.size())))})
            : std::string("not on this board yet"));
    r.key = "you";
    rows.push_back(std::move(r));
  } else if (accounts_.empty() && !cx_.functions.call_or(fn::CreditMode, false)) {
    ListRow r;
    r.text = "Your rank";
    r.value = "link a profile on the Account screen";
    r.key = "you";
    r.action = [weak](std::optional<PlayerNumber>) {
      if (auto self = weak.lock()) self->Leave(kAccountScreen);
    };
    rows.push_back(std::move(r));
  }

  if (view.err) {
    // A failed read does not hide standings that came earlier: they stay below a warning with
    // their age, counted in the screen clock's seconds. With no page read there is nothing to fall
    // back on, so the page ends at "Try again".
    if (view.pages > 0 && view.at) {
      ListRow r = WarnRow(
          FormatPrintf("%s · from %s ago", {qlv::Value(Problem(view.err, Site(cx_))),
                                            qlv::Value(Ago(cx_.clock.seconds() - *view.at))}));
      rows.push_back(std::move(r));
    } else {
      rows.push_back(WarnRow(Problem(view.err, Site(cx_))));
      ListRow again;
      again.text = "Try again";
      again.key = "again";
      again.focus = true;
      again.action = [weak](std::optional<PlayerNumber>) {
        // The strong pointer is kept in a local so that the screen stays alive through both calls.
        const std::shared_ptr<RankingsScreen> self = weak.lock();
        if (!self) return;
        Forget(self->cx_);
        self->ReadShown();
      };
      rows.push_back(std::move(again));
      return;
    }
  }
  // Tested after the error, so that a failed first read shows its problem instead of a loading
  // line that would never end.
  if (view.pages == 0) {
    rows.push_back(InfoRow("Loading " + Title(board, view.q) + "…"));
    return;
  }
  const bool pack_board = board.board == kPackBoardId;
  if (view.total == 0) {
    const bool pads = view.q.inputs == "pads";
    ListRow first = InfoRow(pack_board ? (pads ? "Nobody is on this pack's pads ranking yet."
                                               : "Nobody has passed a chart of this pack yet.")
                                       : (pads ? "Nobody is on this pads ranking yet."
                                               : "Nobody is on this ranking yet."));
    first.key = "empty";
    rows.push_back(std::move(first));
    rows.push_back(DimRow(
        pack_board ? (pads ? "To be first: sign in and pass one of its charts on a dance pad or a "
                             "cabinet."
                           : "To be first: sign in and pass one of its charts.")
                   : (pads ? "To be first: sign in and pass a ranked chart from an official pack "
                             "on a dance pad or a cabinet."
                           : "To be first: sign in and pass a ranked chart from an official "
                             "pack.")));
    return;
  }
  // The words follow the order in which PlayerRow joins its figures: level, charts, value.
  std::vector<std::string> columns{"Level"};
  if (!board.charts_label.empty() && !portrait_) columns.push_back(board.charts_label);
  columns.push_back(ValueLabel(board, view.q));
  ListRow heads = InfoRow(Players(view.total, !pack_board), Joined(columns, "  ·  "));
  heads.key = "columns";
  rows.push_back(std::move(heads));

  // The rows of the pages read before stay as they were made: a page's answer makes only its
  // own rows.
  const std::size_t count = std::min<std::size_t>(std::max(shown, 0), view.rows.size());
  KeptRows& kept = kept_rows_;
  // The kept rows are good only for the same view, the same reading of its first page and the same
  // marks. Having more of them than are now shown also starts them over, which is why the copy
  // below can rely on there being exactly `count`.
  if (kept.view != view.id || kept.at != view.at || kept.marks != marks_ ||
      kept.rows.size() > count)
    kept = {view.id, view.at, marks_, {}};
  // Goes on from the last kept row: with 100 kept and 200 to show, only the rows at positions 100
  // to 199 are made.
  for (std::size_t i = kept.rows.size(); i < count; ++i)
    kept.rows.push_back(PlayerRow(board, view.rows[i], "player " + Lower(view.rows[i].username)));
  rows.insert(rows.end(), kept.rows.begin(), kept.rows.begin() + static_cast<long>(count));
  // A player here who is beyond the rows shown gets a "…" row and then their own. An entry without
  // a readable rank has rank 0 and lands here too.
  for (const RankingsEntry& e : mine) {
    if (e.rank >= 1 && e.rank <= shown) continue;
    const std::string user = Lower(e.username);
    ListRow gap = InfoRow("…");
    gap.key = "gap " + user;
    rows.push_back(std::move(gap));
    rows.push_back(PlayerRow(board, e, "me " + user));
  }
  if (static_cast<double>(count) < view.total) {
    // The range is the next page, cut at the total: with a hundred a page, 100 shown and 150 in
    // all, it reads #101 to #150.
    ListRow more;
    more.text = view.loading ? "Loading more players…" : "More players";
    more.value = FormatPrintf("%s to %s of %s",
                              {qlv::Value(Rank(double(count + 1))),
                               qlv::Value(Rank(std::min(double(count + kPerPage), view.total))),
                               qlv::Value(Thousands(view.total))});
    more.key = "more";
    const std::string id = view.id;
    // The view is looked up when the row is pressed instead of being captured by reference, so the
    // action does not depend on how long this one lives.
    more.action = [weak, board](std::optional<PlayerNumber>) {
      const std::shared_ptr<RankingsScreen> self = weak.lock();
      if (!self) return;
      More(self->cx_, self->ViewOf(board), self->Args());
    };
    rows.push_back(std::move(more));
  }
}

// Adds the rows that only the Pack board has, and returns whether there is a pack whose standings
// can follow. True comes from Readable, that is, from the query having a key.
bool RankingsScreen::PackRows(std::vector<ListRow>& rows, const RankingsBoard& board,
                              RankingsView& view) {
  const std::string site = Site(cx_);
  // The folder the player came from was not matched to a pack. This only adds a line: the page
  // still goes on to whatever pack the query names.
  if (packs_.folder && !packs_.song) {
    if (!packs_.looked && packs_.pending()) {
      rows.push_back(
          InfoRow(FormatPrintf("Finding %s on ", {qlv::Value(*packs_.folder)}) + site + "…"));
    } else if (packs_.looked) {
      ListRow r = DimRow(*packs_.folder + " isn't one of " + site + "'s packs");
      r.key = "folder";
      rows.push_back(std::move(r));
    }
  }
  if (Readable(view)) {
    // The answer can be for another game than the one asked for; this row tells the player whose
    // ranking they are looking at.
    if (view.game && !view.game->empty() && *view.game != view.q.game)
      rows.push_back(DimRow(
          FormatPrintf("No %s charts in this pack: its %s ranking",
                       {qlv::Value(GameNameOf(view.q.game)), qlv::Value(GameNameOf(*view.game))})));
    return true;
  }
  (void)board;
  if (packs_.pending()) {
    rows.push_back(InfoRow("Loading the packs…"));
  } else if (packs_.err) {
    rows.push_back(WarnRow(Problem(packs_.err, site)));
    ListRow again;
    again.text = "Try again";
    again.key = "again";
    again.focus = true;
    std::weak_ptr<RankingsScreen> weak = weak_from_this();
    again.action = [weak](std::optional<PlayerNumber>) {
      const std::shared_ptr<RankingsScreen> self = weak.lock();
      if (!self) return;
      Forget(self->cx_);
      self->AskPacks();
    };
    rows.push_back(std::move(again));
  } else {
    ListRow none = InfoRow("No pack to show yet.");
    none.key = "empty";
    rows.push_back(std::move(none));
    rows.push_back(DimRow("Play songs of " + site +
                          "'s packs signed in, or open Rankings from song selection on one."));
  }
  return false;
}

// Drops the rows of the last page, full or not, so that BoardRows makes them again. With a hundred
// a page, 250 kept rows become 200, and 200 become 100, because one is subtracted before dividing.
// The test for an empty list keeps that subtraction from wrapping around.
void RankingsScreen::ForgetRowsOfLastPage() {
  std::vector<Look::ListRow>& rows = kept_rows_.rows;
  const std::size_t keep = rows.empty() ? 0 : (rows.size() - 1) / kPerPage * kPerPage;
  rows.resize(keep);
}

// Does nothing until the catalogue has come with at least one board, so StepIn is not given a size
// of 0.
void RankingsScreen::MoveBoard(int d) {
  if (!boards_ || boards_->empty()) return;
  picked_ = StepIn(picked_, d, boards_->size());
  ReadShown();
  DrawHeading();
}

// Seconds until the season of a "period" board ends, or nothing when a time is missing or the
// season is over. The present moment is the answer's own date moved on by the clock seconds since
// it came: date 1000, read at 50 and now 80 make 1030, so an end at 1600 leaves 570.
std::optional<double> RankingsScreen::TimeLeft(const RankingsBoard& board,
                                               const RankingsView& view) const {
  if (board.key_param != "period") return std::nullopt;
  const BoardKey* key = KeyNamed(board, view.q.key);
  if (!key || !key->season || !key->season->starts_at || !key->season->ends_at) return std::nullopt;
  if (!view.date || !view.at) return std::nullopt;
  const double now = *view.date + (cx_.clock.seconds() - *view.at);
  if (now >= *key->season->ends_at) return std::nullopt;
  return *key->season->ends_at - now;
}

// Needs both ends of the season. The time left is optional, so a race that is over keeps its dates
// and simply ends with a full stop.
std::optional<std::string> RankingsScreen::SeasonDetail(const RankingsBoard& board,
                                                        RankingsView& view) {
  const BoardKey* key = KeyNamed(board, view.q.key);
  if (!key || !key->season || !key->season->starts_at || !key->season->ends_at) return std::nullopt;
  std::string text = FormatPrintf("This race runs from %s to %s, 00:00 UTC",
                                  {qlv::Value(Day(*key->season->starts_at, false)),
                                   qlv::Value(Day(*key->season->ends_at, false))});
  if (const std::optional<double> left = TimeLeft(board, view))
    text += FormatPrintf(": %s left.", {qlv::Value(Until(*left))});
  else
    text += ".";
  return text;
}

// Prefers the pack in the answer and falls back on the one the board's key carries, so there is
// something to show before the answer arrives. With neither it returns an empty text.
std::string RankingsScreen::PackFacts(const RankingsBoard& board, RankingsView& view) {
  std::optional<LeaderboardPack> pack = view.pack;
  if (!pack)
    if (const BoardKey* key = KeyNamed(board, view.q.key); key && key->pack) pack = key->pack;
  if (!pack) return {};
  const std::string game = view.game && !view.game->empty() ? *view.game : view.q.game;
  std::vector<std::string> lines{PackAbout(*pack)};
  std::vector<std::string> counts;
  if (pack->songs > 0)
    counts.push_back(pack->songs == 1 ? std::string("1 song") : Thousands(pack->songs) + " songs");
  if (view.charts)
    counts.push_back((*view.charts == 1
                          ? "1 " + GameNameOf(game) + " chart"
                          : Thousands(*view.charts) + " " + GameNameOf(game) + " charts") +
                     " ranking here");
  if (!counts.empty()) lines.push_back(Joined(counts, "  ·  "));
  if (game != view.q.game)
    lines.push_back(
        FormatPrintf("No %s charts: its %s ranking shows.",
                     {qlv::Value(GameNameOf(view.q.game)), qlv::Value(GameNameOf(game))}));
  return Joined(lines, "\n");
}

// Fills the side panel for the focused row. The first case that fits wins: the compare row, no
// board picked, a row with a standing, then the board itself with a detail for its choice rows. A
// null row has an empty key and gets the plain board panel.
RankingsPanelContent RankingsScreen::BoardPanel(const ListRow* row) {
  const std::string key = row ? Look::Identity(*row) : std::string();
  if (key == "compare rivals") return ComparePanel();
  const RankingsBoard* picked = picked_board();
  if (!picked) return BoardsPanel(row);
  const RankingsBoard board = *picked;
  RankingsView& view = ViewOf(board);
  RankingsPanelContent p;
  p.heading = Look::Capitals(Title(board, view.q));
  p.body =
      Explanation(board, view.q) +
      (view.q.inputs == "pads" ? " Only scores played on dance pads and arcade cabinets count here."
                               : "");
  const bool pack_board = board.board == kPackBoardId;
  if (const std::optional<RankingsEntry> e = StandingOf(row)) {
    const bool here = Here(e->username);
    p.big = Rank(e->rank);
    p.name = e->name;
    p.mine = here;
    std::vector<std::string> detail;
    detail.push_back("of " + Players(view.total, !pack_board) +
                     (TierSaysMore(*e) ? "  ·  " + e->tier : std::string()));
    detail.push_back(ValueLabel(board, view.q) + ": " + rankings::Value(board.unit, e->value));
    if (!board.charts_label.empty())
      detail.push_back(board.charts_label + ": " + Thousands(e->charts));
    detail.push_back("Level " + FormatNumber(e->level) +
                     (e->country.empty() ? std::string() : "  ·  " + e->country));
    p.detail = Joined(detail, "\n");
    std::vector<std::string> foot;
    if (here) {
      if (e->rank == 1)
        foot.push_back("You lead this ranking.");
      else if (const std::optional<double> gap = ToPass(view, *e))
        foot.push_back(FormatPrintf("%s more to pass the player above you.",
                                    {qlv::Value(rankings::Value(board.unit, *gap))}));
    } else if (rivals_.contains(Lower(e->username))) {
      foot.push_back("Your rival.");
    }
    if (e->reached && board.board != "skill")
      foot.push_back("Reached " + Day(*e->reached, true) + ".");
    p.foot = Joined(foot, "\n");
    return p;
  }
  if (key == "key" && board.key_param == "period") {
    p.detail = SeasonDetail(board, view);
  } else if (key == "key" && board.key_param == "pack") {
    p.detail = PackFacts(board, view);
  } else if (key == "pick board") {
    p.detail = board.board == "skill" || pack_board
                   ? "Equal points rank by who joined Quorlavine first."
                   : "Equal values rank by who reached them first.";
  }
  p.foot = StandingLines(board, view);
  return p;
}

}  // namespace qlv::rankings
