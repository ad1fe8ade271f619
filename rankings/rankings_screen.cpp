/*
 * Runs the rankings screen: a page of all boards, a page for one board, and a rival comparison
 * that takes over from both while it is active. Build lays the screen out and asks for the
 * players, pack lists and catalog; their answers come back through callbacks that store the
 * result, rebuild the boards, redraw and start reading the views now shown. Rows, heading, panel
 * and hint are worked out from the current page, the picked board and the choices at each redraw.
 * The callbacks hold weak pointers, and leaving_ stops drawing and input once the screen is on its
 * way out.
 */
#include "rankings/rankings_screen.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "core/notefield.hpp"
#include "core/typed_reads.hpp"
#include "look/common_sound.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/rows_list.hpp"
#include "look/screen_form.hpp"
#include "look/titles.hpp"
#include "moneymatch/views.hpp"
#include "online/accounts.hpp"
#include "platform/clock.hpp"
#include "platform/display.hpp"
#include "platform/screens.hpp"
#include "platform/sound_objects.hpp"
#include "platform/value.hpp"
#include "rankings/dates.hpp"
#include "rankings/rival_pages.hpp"
#include "rankings/screen_rows.hpp"
#include "scene/frame.hpp"
#include "scene/runtime.hpp"
#include "scene/text.hpp"
#include "songselect/wheel_menu.hpp"

namespace qlv::rankings {

using moneymatch::Lower;

namespace {

constexpr const char* kIdleMetric = "IdleTimeoutSeconds";

// `d` is written only when the result is true; other buttons leave it as it was.
bool SideButton(const ButtonEvent& b, int& d) {
  const std::string& g = b.GameButton;
  if (g == "Left" || g == "MenuLeft")
    d = -1;
  else if (g == "Right" || g == "MenuRight")
    d = 1;
  else
    return false;
  return true;
}

}  // namespace

// Positions are centres, except list_top. On a wide screen of 854 by 480 the list is floor(782 *
// 0.6) = 469 wide from x 24 to 493, and the panel is 289 wide from 529 to 818. The 96 taken from
// the width is the 24 at the left, 36 between the two and 36 at the right, so these numbers must
// change together.
RankingsLayout LayOutRankings(double w, double h, bool portrait, double back_button_bottom) {
  RankingsLayout l;
  if (!portrait) {
    l.title_y = 58;
    l.line_y = l.title_y + 30;
    l.list_w = std::floor((w - 72) * 0.6);
    l.list_x = 24 + l.list_w / 2;
    l.list_top = l.line_y + 46;
    l.list_count = 12;
    l.panel_w = w - l.list_w - 96;
    const double top = l.list_top - 23;
    l.panel_h = std::min(330.0, h - 54 - top);
    l.panel_x = w - 36 - l.panel_w / 2;
    l.panel_y = top + l.panel_h / 2;
    return l;
  }
  // Upright, the panel sits above the list and the title stays clear of the back button. With 480
  // by 854 and a button ending at 40, title_y is max(76, 64) = 76, the panel starts at 136 and is
  // floor(256.2) = 256 high, and list_top is 136 + 256 + 40 = 432.
  l.title_y = std::max(76.0, back_button_bottom + 24);
  l.line_y = l.title_y + 30;
  l.panel_w = w - 48;
  const double top = l.line_y + 30;
  l.panel_h = std::min(290.0, std::floor(h * 0.3));
  l.panel_x = w / 2;
  l.panel_y = top + l.panel_h / 2;
  l.list_w = w - 48;
  l.list_x = w / 2;
  l.list_top = top + l.panel_h + 40;
  l.list_count = 24;
  return l;
}

// Three names give "A, B and C", two give "A and B", and an empty list gives an empty string.
std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

std::string ChoiceWord(const std::string& key_param, const std::string& other) {
  if (key_param == "lamp") return "Lamp";
  if (key_param == "band") return "Ratings";
  if (key_param == "period") return "Season";
  if (key_param == "pack") return "Pack";
  return other;
}

RankingsScreen::RankingsScreen(const RankingsContext& cx) : cx_(cx) {}

RankingsScreen::~RankingsScreen() = default;

// The screen must already be owned by a shared_ptr: otherwise weak_from_this gives an empty
// pointer and the callbacks made here do nothing.
std::unique_ptr<scene::Frame> RankingsScreen::Build() {
  const double w = cx_.display.width(), h = cx_.display.height();
  portrait_ = IsPortraitScreen(cx_.system);
  touch_first_ = Look::TouchFirst(cx_.system);
  layout_ = LayOutRankings(w, h, portrait_, Look::BackButtonBottom(cx_.system));
  const double idle = MetricNumber(cx_.system, kRankingsScreen, kIdleMetric, 0);
  // A metric that is missing, not finite or not positive becomes 0, which CheckIdle takes as no
  // timeout. Fractions are cut, so 0.5 counts as 0 too.
  idle_timeout_ = std::isfinite(idle) && idle > 0 ? static_cast<int>(idle) : 0;
  // A pack folder handed over by another screen opens the board page at once; until the catalog
  // arrives there are no boards, so Rows still gives the other page's rows.
  if (cx_.rankings_pack) {
    page_ = Showing::Board;
    packs_.folder = cx_.rankings_pack;
  }
  choices_.game = CurrentGame(cx_);
  std::weak_ptr<RankingsScreen> weak = weak_from_this();
  compare_ = std::make_shared<RivalPages>(
      cx_,
      [weak](std::optional<std::string> key) {
        const std::shared_ptr<RankingsScreen> self = weak.lock();
        if (!self || self->leaving_) return;
        if (key)
          self->Focus(key);
        else
          self->Refresh();
        self->DrawHeading();
      },
      [weak] {
        if (auto self = weak.lock()) self->CompareClosed();
      });

  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Rankings"));
  root_ = root->ref();
  // title_, line_ and hints_ are plain pointers into the tree that root owns, so DrawHeading tests
  // root_ before it uses them.
  title_ = &root->add(Look::GlowText({.font = Look::Fonts.Display32,
                                      .color = Look::Colors.Text,
                                      .glow = Look::Colors.Cyan,
                                      .zoom = 0.8,
                                      .maxwidth = w - 240,
                                      .Name = "Title"}));
  title_->xy(w / 2, layout_.title_y);
  // The width limit is divided by the zoom so that the zoomed line spans at most w - 60.
  line_ = &root->add(scene::Text::make("Common Normal")
                         .name("Line")
                         .zoom(0.85)
                         .maxwidth((w - 60) / 0.85)
                         .diffuse(Look::Colors.Dim)
                         .xy(w / 2, layout_.line_y));

  auto [panel_root, panel] =
      Look::Widget::Mount<RankingsPanel>(cx_.system, "Panel", layout_.panel_w, layout_.panel_h);
  panel_ = panel;
  scene::Frame& panel_frame = root->add(std::move(panel_root));
  panel_frame.xy(layout_.panel_x, layout_.panel_y).diffusealpha(0);
  panel_frame.on("On", [](scene::Actor& self) {
    self.stoptweening().diffusealpha(0).sleep(0.12).linear(0.3).diffusealpha(1);
  });
  Look::OnScreenEnd(panel_frame,
                    [](scene::Actor& self) { self.stoptweening().linear(0.15).diffusealpha(0); });

  Look::RowsArgs args;
  args.rows = [weak] {
    const std::shared_ptr<RankingsScreen> self = weak.lock();
    return self ? self->Rows() : std::vector<Look::ListRow>{};
  };
  args.back = [weak](std::optional<PlayerNumber>) {
    if (auto self = weak.lock()) self->Back();
  };
  args.top = layout_.list_top;
  args.count = layout_.list_count;
  args.x = layout_.list_x;
  args.width = layout_.list_w;
  // list_ stays null until the list reports itself here, which is why Refresh and Focus test it.
  args.ready = [weak](scene::Frame& frame) {
    if (auto self = weak.lock()) self->list_ = &frame;
  };
  args.on_focus = [weak](const Look::ListRow& row) {
    if (auto self = weak.lock()) self->Focused(row);
  };

  // The players here, the pack lists and the catalog are asked before the list first asks for
  // its rows, so a kept answer shows at once.
  profiles_ = online::ScanProfiles(cx_.online);
  // FindPlayers comes first because the two requests after it need its accounts: AskPacks goes
  // through them, and both take the token from the first.
  FindPlayers();
  AskPacks();
  AskCatalog();

  root->add(Look::MakeRowsList(cx_.system, std::move(args)));
  // Upright, the hint line stands clear of the corner's player line under it.
  Look::HintsParams hints{.text = hint(), .touch = hint()};
  if (portrait_) hints.y = h - 42;
  hints_ = &root->add(Look::Hints(cx_.system, hints));

  root->on("On", [weak](scene::Actor& self) {
    const std::shared_ptr<RankingsScreen> screen = weak.lock();
    if (!screen) return;
    screen->idle_since_ = screen->cx_.clock.seconds();
    // The timers start with the On command, and their handles are kept so that Exit can cancel
    // them.
    screen->refresh_ = self.timers().every(kRefreshSeconds, [weak] {
      if (auto s = weak.lock()) s->Tick();
    });
    screen->idle_ = self.timers().every(kIdleCheckSeconds, [weak] {
      if (auto s = weak.lock()) s->CheckIdle();
    });
    screen->DrawHeading();
  });
  root->on(online::kChanged, [weak](scene::Actor&) {
    const std::shared_ptr<RankingsScreen> self = weak.lock();
    if (!self || self->leaving_) return;
    // A change of accounts can change both the token and the played packs, so the pack lists are
    // asked again after the players.
    self->FindPlayers();
    self->AskPacks();
    self->Redraw();
  });
  root->on("MoveBoard", [weak](scene::Actor&) {
    const std::shared_ptr<RankingsScreen> self = weak.lock();
    if (!self || self->leaving_ || self->pending_move_ == 0) return;
    // The move is taken and cleared in one step. If two presses come before the first command
    // runs, the later direction is used once and the second command finds 0 and stops.
    const int d = std::exchange(self->pending_move_, 0);
    self->MoveBoard(d);
    PlayCommonSound("value");
    self->Redraw();
  });
  for (const char* touch : {"TouchTap", "TouchDragBegin", "TouchDragMove"})
    root->on(touch, [weak](scene::Actor&) {
      // Touches only restart the idle clock here.
      if (auto self = weak.lock()) self->Touched();
    });
  Look::OnScreenEnd(*root, [weak](scene::Actor&) {
    // Set as the screen starts to close, so answers that arrive during the closing animation no
    // longer redraw it.
    if (auto self = weak.lock()) self->leaving_ = true;
  });
  DrawHeading();
  return root;
}

void RankingsScreen::Enter() {
  std::weak_ptr<RankingsScreen> weak = weak_from_this();
  input_.push_back(cx_.screens.add_input_callback([weak](const InputEvent& event) {
    const std::shared_ptr<RankingsScreen> self = weak.lock();
    return self && self->Input(event);
  }));
}

void RankingsScreen::Exit() {
  // Set before the rest, so an answer that arrives from here on finds the screen leaving and does
  // not redraw it.
  leaving_ = true;
  refresh_.cancel();
  idle_.cancel();
  input_.clear();
  SaveCache(cx_, true);
}

// ---- The players here, the pack lists, the catalog, reading ----

void RankingsScreen::FindPlayers() {
  // Each call takes a new number, and an answer carrying an older one is dropped. If the players
  // change while call 3 is waiting, call 4 starts and the answer to 3 can no longer put the former
  // players' areas or rivals on the screen.
  const int generation = ++generation_;
  ++marks_;
  accounts_ = Accounts(cx_, profiles_);
  usernames_ = UsernamesOf(accounts_);
  // Cleared before asking, so the former players' areas and rivals do not stay up while the new
  // answers are awaited.
  areas_.clear();
  rivals_.clear();
  std::weak_ptr<RankingsScreen> weak = weak_from_this();
  Areas(cx_, accounts_, [weak, generation](const std::vector<Area>& found) {
    const std::shared_ptr<RankingsScreen> self = weak.lock();
    if (!self || self->generation_ != generation) return;
    self->areas_ = found;
    self->Redraw();
  });
  Rivals(cx_, accounts_, [weak, generation](const Usernames& found) {
    const std::shared_ptr<RankingsScreen> self = weak.lock();
    if (!self || self->generation_ != generation) return;
    self->rivals_ = found;
    ++self->marks_;
    self->Redraw();
  });
  // An open comparison was built for the former accounts, so it starts again with the new ones.
  if (compare_ && compare_->active()) compare_->reset(accounts_);
}

// The first account speaks for requests that belong to no single player. No accounts, an empty
// record or an empty token all mean that such requests go out without a token.
std::optional<std::string> RankingsScreen::Token() const {
  if (accounts_.empty() || !accounts_.front() || accounts_.front()->token.empty())
    return std::nullopt;
  return accounts_.front()->token;
}

void RankingsScreen::AskPacks() {
  // Cleared here and not by a good answer: with several requests out, one success must not hide
  // another's failure from Tick.
  packs_.err.reset();
  std::weak_ptr<RankingsScreen> weak = weak_from_this();
  const std::optional<std::string> token = Token();
  if (packs_.folder) {
    // Counted before the request goes out, so an answer that comes at once from the kept ones
    // still finds its own count for PackCame to take down.
    ++packs_.asked;
    PackInFolder(cx_, *packs_.folder, token,
                 [weak](const std::optional<LeaderboardPack>& pack, const RankingsAnswer& answer) {
                   const std::shared_ptr<RankingsScreen> self = weak.lock();
                   if (!self) return;
                   // The folder's pack becomes the pack board's choice only until a look has
                   // succeeded; a later answer must not undo what the player has picked since.
                   if (pack && !self->packs_.looked) self->choices_.keys[kPackBoardId] = pack->slug;
                   // An answer without a pack and without an error counts as looked, as the folder
                   // simply has none. An error without a pack leaves `looked` false, and Tick asks
                   // again.
                   if (!answer.err || pack) {
                     self->packs_.song = pack;
                     self->packs_.looked = true;
                   }
                   self->PackCame(answer);
                 });
  }
  for (const online::Record& account : accounts_) {
    ++packs_.asked;
    // The name is lowered here and in PackBoardPacks; the two must agree or a player's list would
    // not be found.
    const std::string username = Lower(account->player.username);
    PlayedPacks(
        cx_, account, choices_.game,
        [weak, username](const std::vector<LeaderboardPack>& packs, const RankingsAnswer& answer) {
          const std::shared_ptr<RankingsScreen> self = weak.lock();
          if (!self) return;
          // An error with an empty list leaves the earlier list in place; an error that still
          // brings packs, or a good empty answer, replaces it.
          if (!answer.err || !packs.empty()) self->packs_.played[username] = packs;
          self->PackCame(answer);
        });
  }
  ++packs_.asked;
  RankedPacks(cx_, token,
              [weak](const std::vector<LeaderboardPack>& packs, const RankingsAnswer& answer) {
                const std::shared_ptr<RankingsScreen> self = weak.lock();
                if (!self) return;
                if (!answer.err || !packs.empty()) self->packs_.ranked = packs;
                self->PackCame(answer);
              });
}

// Each pack answer ends here, good or bad, so the count of open requests always comes down. The
// boards are rebuilt before the reading, since the new packs can change what the pack board asks
// for.
void RankingsScreen::PackCame(const RankingsAnswer& answer) {
  packs_.asked = std::max(0, packs_.asked - 1);
  if (answer.err) packs_.err = answer.err;
  RebuildBoards();
  Redraw();
  ReadShown();
}

// The order is the order of choice: the folder's own pack, then each player's packs in account
// order. The ranked packs are added only when no player has a played pack; a player whose list
// came back empty does not count as having one.
std::vector<LeaderboardPack> RankingsScreen::PackBoardPacks() const {
  std::vector<std::vector<LeaderboardPack>> lists;
  if (packs_.song) lists.push_back({*packs_.song});
  bool played_any = false;
  for (const online::Record& account : accounts_) {
    auto it = packs_.played.find(Lower(account->player.username));
    if (it == packs_.played.end()) continue;
    played_any = played_any || !it->second.empty();
    lists.push_back(it->second);
  }
  if (!played_any) lists.push_back(packs_.ranked);
  return PackChoices(lists);
}

void RankingsScreen::AskCatalog() {
  std::weak_ptr<RankingsScreen> weak = weak_from_this();
  Catalog(cx_, Token(),
          [weak](const std::optional<std::vector<RankingsBoard>>& boards,
                 const RankingsAnswer& answer) {
            const std::shared_ptr<RankingsScreen> self = weak.lock();
            if (!self) return;
            // An empty list is treated like a failure, so a catalog already held stays in use.
            if (boards && !boards->empty()) {
              self->catalog_ = *boards;
              self->catalog_err_.reset();
              self->RebuildBoards();
              // RebuildBoards has just added the pack board, so the size is at least 1 and the
              // subtraction cannot wrap. With 4 boards in the new catalog there are 5 in all, and
              // a picked_ of 6 becomes 4.
              self->picked_ = std::min(self->picked_, self->boards_->size() - 1);
              // Opened for a pack, the screen starts on the pack board, which is the last one.
              // This happens with the first catalog only, so a later one does not pull the player
              // away from another board.
              if (!self->had_catalog_ && self->packs_.folder)
                self->picked_ = self->boards_->size() - 1;
              self->had_catalog_ = true;
            } else {
              self->catalog_err_ =
                  answer.err ? *answer.err
                             : ApiError{"BAD_RESPONSE", Site(self->cx_) + " sent no boards.", {}};
            }
            self->Redraw();
            self->ReadShown();
          });
}

void RankingsScreen::RebuildBoards() {
  // Pack answers can come before the catalog; they wait in packs_ until it arrives and this runs
  // again.
  if (!catalog_) return;
  std::vector<RankingsBoard> boards = *catalog_;
  // The pack board must stay last, since AskCatalog finds it by that place.
  boards.push_back(PackBoard(PackBoardPacks()));
  // The vector is replaced, so pointers and references into the former boards, such as
  // picked_board gives, must not be held across this call.
  boards_ = std::move(boards);
}

QueryChoices RankingsScreen::QueryOf(const RankingsBoard& board) const {
  QueryChoices q;
  if (auto it = choices_.keys.find(board.board); it != choices_.keys.end()) q.key = it->second;
  q.game = choices_.game;
  q.area = choices_.area;
  q.inputs = choices_.inputs;
  return q;
}

RankingsView& RankingsScreen::ViewOf(const RankingsBoard& board) {
  return View(cx_, board, Query(cx_, board, QueryOf(board)));
}

LoadArgs RankingsScreen::Args() {
  LoadArgs args;
  args.token = Token();
  args.usernames = usernames_;
  std::weak_ptr<RankingsScreen> weak = weak_from_this();
  // A view that changes later redraws the screen, so the code that calls Load need not wait for
  // the answer.
  args.changed = [weak](const RankingsView&) {
    if (auto self = weak.lock()) self->Redraw();
  };
  return args;
}

// The single-board page reads just the picked board, while the other page reads them all because
// its rows span every board.
void RankingsScreen::ReadShown() {
  if (!boards_) return;
  const LoadArgs args = Args();
  if (page_ == Showing::Board) {
    const std::vector<RankingsBoard> boards = *boards_;
    if (picked_ < boards.size()) Load(cx_, ViewOf(boards[picked_]), args);
    return;
  }
  // A copy: an answer during a Load may rebuild the boards list.
  const std::vector<RankingsBoard> boards = *boards_;
  for (const RankingsBoard& board : boards) Load(cx_, ViewOf(board), args);
}

// Null before the catalog has come or when the pick is out of range. The pointer leads into
// boards_ and lasts until the next rebuild.
const RankingsBoard* RankingsScreen::picked_board() const {
  if (!boards_ || picked_ >= boards_->size()) return nullptr;
  return &(*boards_)[picked_];
}

bool RankingsScreen::Here(const std::string& username) const {
  return usernames_.contains(Lower(username));
}

// ---- Drawing ----

void RankingsScreen::Redraw() {
  // The one gate for redraws asked for by answers and timers: once the screen is leaving, nothing
  // is drawn.
  if (leaving_) return;
  Refresh();
  DrawHeading();
}

void RankingsScreen::Refresh() {
  if (list_ && root_) list_->playcommand("Refresh");
}

void RankingsScreen::Focus(const std::optional<std::string>& key) {
  if (!list_ || !root_) return;
  qlv::Value params = qlv::Value::table(true);
  // Without a key the table goes out empty and names no row.
  if (key) params.as_table().set("key", qlv::Value(*key));
  list_->playcommand("Focus", params);
}

bool RankingsScreen::comparing() const {
  return compare_ && compare_->active();
}

RankingsScreen::HeadingText RankingsScreen::heading() const {
  if (comparing()) {
    const RivalPages::Heading h = compare_->heading();
    return {h.title, h.line};
  }
  if (page_ == Showing::Board && boards_ && picked_board()) {
    const RankingsBoard& board = *picked_board();
    // ViewOf is not const because asking for a view may create it, so the cast is needed to read
    // the shown view from a const method.
    auto& self = const_cast<RankingsScreen&>(*this);
    const RankingsView& view = self.ViewOf(board);
    std::vector<std::string> scope;
    // The game the view itself carries comes first. Without one, a board kept per game names the
    // game asked for, and any other board reads "Every game".
    if (view.game && !view.game->empty())
      scope.push_back(GameNameOf(*view.game));
    else
      scope.push_back(board.per_game ? GameNameOf(view.q.game) : std::string("Every game"));
    if (choices_.area.empty()) {
      scope.push_back("World");
    } else {
      // The area's code stands in until the list of areas has arrived with its name.
      std::string name = choices_.area;
      for (const Area& a : areas_)
        if (a.code == choices_.area) name = a.name;
      scope.push_back(name);
    }
    scope.push_back(view.q.inputs == "pads" ? "Pads" : "Every input");
    std::string line;
    for (const std::string& s : scope) line += (line.empty() ? "" : "  ·  ") + s;
    if (const std::optional<double> left = TimeLeft(board, view))
      line += "  ·  " + Until(*left) + " left";
    return {Look::Capitals(Title(board, view.q)), line};
  }
  std::vector<std::string> names;
  for (const online::Record& a : accounts_)
    names.push_back(online::AccountName(a.get()).value_or(""));
  std::string line;
  // One account gives "Where A stands on " and two give "Where A and B stand on ", followed by the
  // site; with no accounts the line stays empty.
  if (!names.empty())
    line = FormatPrintf("Where %s stand%s on ",
                        {qlv::Value(JoinNames(names)), qlv::Value(names.size() == 1 ? "s" : "")}) +
           Site(cx_);
  return {"EVERY BOARD", line};
}

std::string RankingsScreen::hint() const {
  if (comparing())
    return touch_first_
               ? "TAP TO OPEN • TAP SETTING SIDES TO CHANGE • DRAG TO SCROLL • BACK RETURNS"
               : "↑ ↓ CHOOSE • ← → CHANGE SETTING • START OPEN • BACK RETURN";
  if (page_ == Showing::Board)
    return touch_first_ ? "TAP EITHER SIDE OF A SETTING TO CHANGE IT • DRAG TO SCROLL"
                        : "↑ ↓ PLAYERS • ← → ANOTHER BOARD • START CHOOSE • BACK ALL BOARDS";
  return touch_first_ ? "TAP A BOARD TO OPEN IT • DRAG TO SCROLL"
                      : "↑ ↓ CHOOSE • START OPEN • ← → CHANGE • BACK RETURN";
}

void RankingsScreen::DrawHeading() {
  if (leaving_ || !root_) return;
  const HeadingText h = heading();
  if (title_) title_->playcommand("SetText", Look::SetTextParams(h.title));
  if (line_) line_->settext(h.line);
  if (hints_) hints_->playcommand("SetText", Look::SetTextParams(hint()));
}

const RankingsPanelContent& RankingsScreen::panel_shown() const {
  // The result is a reference, so an empty content that lives on is needed for the time without a
  // panel.
  static const RankingsPanelContent kNone;
  return panel_ ? panel_->shown() : kNone;
}

void RankingsScreen::Focused(const Look::ListRow& row) {
  // A copy is kept, because the list may rebuild its rows while Input, OpenCompare and the panel
  // still go by the focused one.
  focused_ = row;
  if (!panel_ || leaving_) return;
  const Look::ListRow* at = &*focused_;
  RankingsPanelContent content;
  if (comparing())
    content = compare_->panel(at);
  else if (page_ == Showing::Board && boards_)
    content = BoardPanel(at);
  else
    content = BoardsPanel(at);
  panel_->Show(content);
}

std::vector<Look::ListRow> RankingsScreen::Rows() {
  std::vector<Look::ListRow> rows;
  // The comparison brings its own rows and skips the fallback below, which would put a board's
  // text in the panel.
  if (comparing()) return compare_->rows();
  if (page_ == Showing::Board && boards_)
    BoardRows(rows);
  else
    BoardsRows(rows);
  // With no row under the cursor the panel still explains the page.
  if (rows.empty() && panel_)
    panel_->Show(page_ == Showing::Board ? BoardPanel(nullptr) : BoardsPanel(nullptr));
  return rows;
}

Look::ListRow RankingsScreen::CompareRow() {
  Look::ListRow r;
  r.text = "Compare a rival";
  // OpenCompare falls back to this same key when no row is focused, so the two must stay alike for
  // the cursor to return here.
  r.key = "compare rivals";
  std::weak_ptr<RankingsScreen> weak = weak_from_this();
  r.action = [weak](std::optional<PlayerNumber>) {
    if (auto self = weak.lock()) self->OpenCompare();
  };
  return r;
}

RankingsPanelContent RankingsScreen::ComparePanel() const {
  RankingsPanelContent p;
  p.heading = "COMPARE A RIVAL";
  p.body = "The ranked charts you and a rival have both passed, and who leads on each.";
  return p;
}

std::string RankingsScreen::FailureWords(const std::optional<ApiError>& err) const {
  return Unreached(err) ? "can't be reached" : "didn't answer";
}

// ---- Back, leaving, input, timers ----

void RankingsScreen::Back() {
  if (leaving_) return;
  if (comparing()) {
    compare_->back();
    return;
  }
  if (page_ == Showing::Board && boards_) {
    BackToBoards();
    return;
  }
  Leave(cx_.rankings_back.value_or(cx_.branch.ask("TitleMenu")));
}

void RankingsScreen::BackToBoards() {
  // The page changes before ReadShown, so that call now reads all the boards and not just the
  // picked one.
  page_ = Showing::Boards;
  focused_.reset();
  ReadShown();
  const RankingsBoard* board = picked_board();
  // The text must match the key that the board's row carries, so the cursor lands on the board
  // just left.
  Focus(board ? std::optional<std::string>("board " + board->board) : std::nullopt);
  DrawHeading();
}

// The return screen and the pack folder serve one visit and are cleared, so the next visit does
// not open on this pack. They are cleared before `to` is used, so `to` must not refer to
// rankings_back itself; value_or hands over a copy.
void RankingsScreen::Leave(const std::string& to) {
  if (leaving_) return;
  leaving_ = true;
  cx_.rankings_back.reset();
  cx_.rankings_pack.reset();
  cx_.screens.go_to(to);
}

void RankingsScreen::Touched() {
  idle_since_ = cx_.clock.seconds();
}

// Any event, a release included, restarts the idle clock. The result is false on every path, so
// the list still gets the press.
bool RankingsScreen::Input(const InputEvent& event) {
  idle_since_ = cx_.clock.seconds();
  const auto* button = std::get_if<ButtonEvent>(&event);
  if (!button) return false;
  if (leaving_ || button->type == PressType::Release) return false;
  int d = 0;
  if (!SideButton(*button, d) || page_ != Showing::Board || !boards_ || comparing()) return false;
  // Left and right change the board only from a row that shows a player's standing; a row with its
  // own `adjust` keeps these buttons for its setting.
  if (!focused_ || focused_->adjust || !StandingOf(&*focused_)) return false;
  // The list takes the same press after this callback: the board moves once it has, so the row
  // the cursor lands on is not changed by it too.
  pending_move_ = d;
  if (scene::Actor* root = root_.get()) root->queuecommand("MoveBoard");
  return false;
}

void RankingsScreen::CheckIdle() {
  if (leaving_ || idle_timeout_ <= 0 || !AwayFromHome(cx_)) return;
  // The timer looks at intervals, so with a timeout of 60 the screen leaves at the first check at
  // or after 60 seconds without input.
  if (cx_.clock.seconds() - idle_since_ >= idle_timeout_)
    Leave(cx_.rankings_back.value_or(cx_.branch.ask("TitleMenu")));
}

void RankingsScreen::Tick() {
  if (leaving_) return;
  // Packs are asked again only when no request is still out, and then either after an error or
  // while the folder's pack has not been settled.
  if (!packs_.pending() && (packs_.err || (packs_.folder && !packs_.looked))) AskPacks();
  // Without boards there is nothing to read yet, so the catalog is asked for again.
  if (!boards_) {
    AskCatalog();
    return;
  }
  if (page_ == Showing::Board) {
    ReadShown();
    return;
  }
  const LoadArgs args = Args();
  const std::vector<RankingsBoard> boards = *boards_;
  for (const RankingsBoard& board : boards) {
    RankingsView& view = ViewOf(board);
    // On the page of all boards just the views that failed are tried again, which spares a request
    // per board at each tick.
    if (view.err) Load(cx_, view, args);
  }
}

void RankingsScreen::OpenCompare() {
  // The page and the focused row are noted before the comparison opens, because its own rows then
  // take the focus.
  CompareReturn back;
  back.page = page_;
  back.key = focused_ ? Look::Identity(*focused_) : std::string("compare rivals");
  compare_return_ = back;
  compare_->open(accounts_, choices_.game);
}

void RankingsScreen::CompareClosed() {
  // If no return place was noted, a default one is used, and its key may be empty.
  const CompareReturn back = compare_return_.value_or(CompareReturn{});
  compare_return_.reset();
  page_ = back.page;
  // The focused row still belongs to the comparison, and Input must not act on it once the former
  // page is back.
  focused_.reset();
  if (leaving_) return;
  Focus(back.key.empty() ? std::optional<std::string>() : back.key);
  DrawHeading();
}

// ---- Installing ----

void InstallRankingsScreen(const RankingsContext& cx) {
  Look::InstallScreenForm<RankingsScreen>(cx, cx.screens, kRankingsScreen);
  cx.functions.define(fn::Rankings::Exists, [] { return true; });
}

}  // namespace qlv::rankings
