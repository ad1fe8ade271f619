/*
 * Shows the players' money matches and takes them through a new challenge, its approval, the match
 * and its result. Four views share one root: the list, the choice of opponent, the terms and the
 * card; view_ names the one that is up and setup_ carries a new match's choices between them.
 * Build makes the frames, then Enter picks the first view and starts loading. View changes are
 * queued through Later, and answers to requests are dropped once leaving_ is set. DrawCard
 * rebuilds the card from the stored match, with BuildCard choosing the builder for its state.
 */
#include "moneymatch/screens/matches_screen.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "core/notefield.hpp"
#include "core/screen_flow.hpp"
#include "frontend/later_subsystems.hpp"
#include "look/common_sound.hpp"
#include "look/glow_text.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/rows_list.hpp"
#include "look/screen_form.hpp"
#include "look/titles.hpp"
#include "moneymatch/clock.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/reading.hpp"
#include "moneymatch/text_fit.hpp"
#include "moneymatch/words.hpp"
#include "online/context.hpp"
#include "online/website.hpp"
#include "platform/clock.hpp"
#include "platform/display.hpp"
#include "platform/machine.hpp"
#include "platform/online_client.hpp"
#include "platform/players.hpp"
#include "platform/screens.hpp"
#include "platform/sound_objects.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"
#include "platform/touch_controls.hpp"
#include "platform/value.hpp"
#include "players/sign_in.hpp"
#include "scene/frame.hpp"
#include "scene/runtime.hpp"

namespace qlv::moneymatch {
namespace {

// The view that is up is brought up to date twice a second, which keeps its countdowns moving.
constexpr double kTickSeconds = 0.5;
// Seconds after a card opens in which Press and the card's Back ignore the player, so the press
// that opened the card does not also answer it.
constexpr double kPressGuard = 0.3;
// Seconds after which money that is still moving gets the wording for a slow transfer; see
// MoneyLine.
constexpr double kSlowMoney = 40;

// Finished with the match played here, where the live match's piece says how.
void FinishWithMatch(const MoneyMatchContext& cx) {
  if (const auto* done = cx.functions.find(seam::Done)) (*done)();
}

Look::ListRow Info(std::string text, bool warn = false, bool dim = false) {
  Look::ListRow row;
  row.text = std::move(text);
  row.info = true;
  row.warn = warn;
  row.dim = dim;
  return row;
}

// The song being played or next, never above the count.
int SongOf(const MoneyMatchView& m) {
  // A match of 3 songs with scores for two gives 3; with scores for all three, 4 is held at 3. The
  // inner max keeps the range valid for a count of 0, since clamp needs its upper bound to be no
  // less than its lower.
  if (m.song) return std::clamp(*m.song, 1, std::max(1, m.songs));
  int played = 0;
  for (const MoneyMatchPlayedSong& s : m.played)
    if (!s.scores.empty()) ++played;
  return std::clamp(played + 1, 1, std::max(1, m.songs));
}

}  // namespace

// Everything hangs from the subtitle's height. On a landscape screen of 854 by 480 the subtitle is
// at 74, the list starts at 124, and the card is 814 wide and 346 high from 92, which puts its
// middle at 265. The last 42 units stay free for the hints.
MatchesLayout LayOutMatches(double w, double h, bool portrait) {
  MatchesLayout l;
  l.subtitle_y = portrait ? 118 : 74;
  l.list_top = l.subtitle_y + 50;
  l.rows = portrait ? 14 : 11;
  l.card_w = std::min(w - 40, portrait ? 680.0 : 820.0);
  l.card_top = l.subtitle_y + 18;
  l.card_h = std::min(h - l.card_top - 42, portrait ? 620.0 : 420.0);
  l.card_y = l.card_top + l.card_h / 2;
  return l;
}

MatchesScreen::MatchesScreen(const MoneyMatchContext& cx) : cx_(cx) {}
MatchesScreen::~MatchesScreen() = default;

std::string MatchesScreen::S(const char* key) const {
  return cx_.theme.get_string(kStrings, key);
}
std::string MatchesScreen::F(const char* key, const std::vector<Value>& args) const {
  return FormatPrintf(S(key), args);
}
std::string MatchesScreen::Name(std::string_view username) const {
  return NameOf(cx_, username);
}

// ---- Building, opening and leaving ----

std::unique_ptr<scene::Frame> MatchesScreen::Build() {
  const double w = cx_.online.display.width(), h = cx_.online.display.height();
  portrait_ = IsPortraitScreen(cx_.system);
  touch_first_ = Look::TouchFirst(cx_.system);
  layout_ = LayOutMatches(w, h, portrait_);
  // Handlers set up here hold the screen weakly, so the frame does not keep the screen alive.
  std::weak_ptr<MatchesScreen> weak = weak_from_this();
  // Gives the screen only while it exists and is not leaving, so handlers that use it fall silent
  // as soon as LeaveFor has run.
  auto live = [weak] {
    std::shared_ptr<MatchesScreen> s = weak.lock();
    return s && !s->leaving_ ? s : nullptr;
  };

  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("MoneyMatches"));
  root_ = root->ref();
  switcher_ = &root->add(scene::Frame::make().name("ViewSwitcher"));
  switcher_->on("Switch", [live](scene::Actor&) {
    if (auto s = live())
      if (std::function<void()> change = std::exchange(s->pending_, nullptr)) change();
  });
  root->add(Look::Header(cx_.system, {.title = S("Title"), .color = Look::Colors.Gold}));
  auto [strip_root, strip] =
      Look::Widget::Mount<SubtitleStrip>(cx_.system, "Subtitle", w, layout_.subtitle_y);
  strip_ = strip;
  root->add(std::move(strip_root));

  // Makes one of the three row lists. They differ in where their rows come from, what Back does,
  // where the frame pointer is kept, and whether the list belongs to the challenger's side.
  auto list = [&](std::function<std::vector<Look::ListRow>(MatchesScreen&)> rows,
                  std::function<void(MatchesScreen&)> back, scene::Frame** into, bool challenger) {
    Look::RowsArgs args;
    args.rows = [weak, rows] {
      std::shared_ptr<MatchesScreen> s = weak.lock();
      if (!s) return std::vector<Look::ListRow>{};
      std::vector<Look::ListRow> made = rows(*s);
      // A row's choice acts only while the screen it was made for is up.
      for (Look::ListRow& row : made) {
        // The row builders capture a bare this. That holds because each action and step is wrapped
        // here: the lock keeps the screen alive for the length of the call, and a row outliving
        // its screen does nothing. Row handlers added elsewhere need the same care.
        if (row.action)
          row.action = [weak, act = std::move(row.action)](std::optional<PlayerNumber> pn) {
            if (auto t = weak.lock(); t && !t->leaving_) act(pn);
          };
        if (row.adjust)
          row.adjust = [weak, step = std::move(row.adjust)](int d) {
            if (auto t = weak.lock(); t && !t->leaving_) step(d);
          };
      }
      return made;
    };
    args.back = [live, back](std::optional<PlayerNumber>) {
      if (auto s = live()) back(*s);
    };
    args.top = layout_.list_top;
    args.count = layout_.rows;
    args.ready = [into](scene::Frame& frame) { *into = &frame; };
    // The opponent and terms lists name the challenger's side as their player, asked for anew each
    // time because the challenger changes from one new match to the next.
    if (challenger)
      args.player = [weak]() -> std::optional<PlayerNumber> {
        std::shared_ptr<MatchesScreen> s = weak.lock();
        if (!s || !s->setup_.challenger) return std::nullopt;
        return s->setup_.challenger->pn;
      };
    root->add(Look::MakeRowsList(cx_.system, std::move(args)));
  };
  list([](MatchesScreen& s) { return s.ListRows(); },
       [](MatchesScreen& s) { s.LeaveFor(PrevScreen(s.cx_)); }, &list_, false);
  list([](MatchesScreen& s) { return s.WhoRows(); },
       [](MatchesScreen& s) { s.Later([&s] { s.ViewList(); }); }, &who_, true);
  list([](MatchesScreen& s) { return s.TermsRows(); }, [](MatchesScreen& s) { s.TermsBack(); },
       &terms_, true);
  if (who_) who_->visible(false);
  if (terms_) terms_->visible(false);

  card_frame_ = &root->add(scene::Frame::make().name("CardFrame").visible(false));
  CardWords words{S("VersusMark"), S("NoPlay"), S("SongNumber")};
  auto [card_root, card] = Look::Widget::Mount<MoneyMatchCard>(
      cx_.system, "Card", layout_.card_w, layout_.card_h, layout_.card_y,
      [weak] {
        std::shared_ptr<MatchesScreen> s = weak.lock();
        return s ? s->CardLook() : MoneyMatchCardLook{};
      },
      [online = &cx_.online](std::string_view url) -> std::optional<QrRows> {
        // Without an online client there is no code to draw, and the card is told so with nullopt.
        OnlineClient* client = online->quorlavine;
        return client ? client->QRCode(url) : std::nullopt;
      },
      std::move(words));
  card_widget_ = card;
  card_root->xy(w / 2, layout_.card_y);
  card_frame_->add(std::move(card_root));

  Look::HintsParams hints;
  if (portrait_) hints.y = h - 42;
  hints_ = &root->add(Look::Hints(cx_.system, hints));

  root->on("On", [weak](scene::Actor& self) {
    std::shared_ptr<MatchesScreen> s = weak.lock();
    if (!s) return;
    // The timer belongs to the root frame and its handle is kept in tick_, so Exit can cancel it.
    s->tick_ = self.timers().every(kTickSeconds, [weak] {
      if (auto t = weak.lock(); t && !t->leaving_) t->Tick();
    });
  });
  root->on(kMoneyMatchChanged, [live](scene::Actor&) {
    if (auto s = live()) s->Changed();
  });
  // Who is signed in may have changed. On the list that is the whole subtitle; the card works its
  // own line out again at each draw.
  root->on("QuorlavineChanged", [live](scene::Actor&) {
    if (auto s = live(); s && s->view_ == View::List) s->Subtitle(s->HereLine());
  });
  root->on("TouchTap", [live](scene::Actor&, const Value& p) {
    const Value x = p.get("X"), y = p.get("Y");
    if (auto s = live(); s && x.is_number() && y.is_number()) s->Tap(x.as_number(), y.as_number());
  });
  // Clears the shared hand-off as the screen ends, as Exit does too, so the next visit does not
  // begin in the result or leave mode of this one. It uses the weak pointer rather than live,
  // because leaving_ is already set by then when the screen left through LeaveFor.
  Look::OnScreenEnd(*root, [weak](scene::Actor&) {
    if (auto s = weak.lock()) {
      s->leaving_ = true;
      SetWatching(s->cx_, false);
      HandOffOf(s->cx_).open_mode = OpenMode::None;
      HandOffOf(s->cx_).leaving.reset();
    }
  });
  return root;
}

// Picks the first view in this order: the result of the match played here, the question about
// leaving it, the match another screen asked for, the single match that needs something from a
// player here, and otherwise the list.
void MatchesScreen::Enter() {
  std::weak_ptr<MatchesScreen> weak = weak_from_this();
  input_.push_back(cx_.screens.add_input_callback([weak](const InputEvent& event) {
    std::shared_ptr<MatchesScreen> s = weak.lock();
    return s && s->Input(event);
  }));
  MoneyMatchHandOff& h = HandOffOf(cx_);
  // Taken out of the hand-off, so a later visit does not open the same match again.
  const std::optional<std::string> id = std::exchange(h.open_id, std::nullopt);
  // A result that is due opens by itself, unless a particular match was asked for or a player is
  // about to leave one.
  if (!id && h.open_mode != OpenMode::Leave && ResultDue(cx_)) h.open_mode = OpenMode::Result;
  open_mode_ = h.open_mode;
  const std::string& current = StoreOf(cx_).current;
  std::optional<std::string> first;
  if (h.open_mode == OpenMode::Result && !current.empty() && ResultDue(cx_))
    first = current;
  else if (h.open_mode == OpenMode::Leave && !current.empty())
    first = current;
  else if (id)
    first = id;
  else {
    std::vector<std::string> needing;
    for (const MoneyMatchEntry& e : Entries(cx_))
      if (!e.needs.empty()) needing.push_back(e.id);
    // With two or more matches waiting there is no obvious one to open, and the list lets the
    // players choose.
    if (needing.size() == 1) first = needing.front();
  }
  if (first)
    ViewCard(*first);
  else
    ViewList();
  // The first view is drawn from what is already stored; this brings it up to date. A failure is
  // kept as text for the list, which shows it only when there are no matches to show.
  LoadAll(cx_, [weak](bool, const std::optional<ApiError>& error) {
    std::shared_ptr<MatchesScreen> s = weak.lock();
    if (!s || s->leaving_) return;
    s->loaded_ = true;
    if (error) s->load_error_ = ErrorText(s->cx_, &*error);
    // The load may have turned up the one match that needs a player. The screen jumps to it only
    // from the list and only if nobody has pressed a button yet, so that a player already choosing
    // is not pulled away.
    if (s->view_ == View::List && !s->pressed_) {
      std::vector<std::string> needing;
      for (const MoneyMatchEntry& e : Entries(s->cx_))
        if (!e.needs.empty()) needing.push_back(e.id);
      if (needing.size() == 1) return s->ViewCard(needing.front());
    }
    s->Changed();
  });
}

// Also stops the timers and drops the input, so nothing of this screen runs after it; go_on_ could
// otherwise still leave for another screen.
void MatchesScreen::Exit() {
  leaving_ = true;
  tick_.cancel();
  go_on_.cancel();
  input_.clear();
  SetWatching(cx_, false);
  HandOffOf(cx_).open_mode = OpenMode::None;
  HandOffOf(cx_).leaving.reset();
}

// The join function answers with an empty string when the player may go to the room, or with the
// reason why not. A reason is shown on the card and the screen stays; where no such function is
// set, the screen goes straight to the room.
void MatchesScreen::JoinRoom(const std::string& id, const std::string& username) {
  if (leaving_) return;
  if (const auto* join = cx_.functions.find(seam::JoinRoom))
    if (std::string why = (*join)(id, username); !why.empty()) {
      request_.problem = std::move(why);
      DrawCard();
      return;
    }
  LeaveFor(kRoomScreen);
}

// leaving_ is set before anything else, so a second call, a timer or an answer arriving later
// cannot choose another screen or change the view. A queued change of view is dropped.
void MatchesScreen::LeaveFor(const std::string& screen) {
  if (leaving_) return;
  leaving_ = true;
  pending_ = nullptr;
  SetWatching(cx_, false);
  cx_.screens.go_to(screen);
}

// ---- Views ----

void MatchesScreen::Later(std::function<void()> change) {
  if (leaving_) return;
  // The change runs from the queued Switch command and not inside the caller, which may be a row's
  // or button's own handler that the change would redraw. Of several changes asked for before the
  // command runs, the last one wins.
  pending_ = std::move(change);
  if (switcher_) switcher_->stoptweening().queuecommand("Switch");
}

// Shows one frame and hides the other three. Frames that were never made are skipped, and passing
// null hides them all.
void MatchesScreen::ShowOnly(scene::Frame* shown) {
  for (scene::Frame* f : {list_, who_, terms_, card_frame_})
    if (f) f->visible(f == shown);
}

// The strip's own text is compared as well as the remembered one, so the line is set again if the
// strip shows something else.
void MatchesScreen::Subtitle(const std::string& text) {
  if (text == subtitle_ && strip_ && strip_->text() == text) return;
  subtitle_ = text;
  if (strip_) strip_->SetText(text);
}

// Swaps in the touch wording on a touch screen. The key is not known here, only the text, so the
// text is compared with each known hint. The free function Hint of the namespace is hidden by this
// member, which is why callers write moneymatch::Hint for it.
void MatchesScreen::Hint(const std::string& text) {
  std::string shown = text;
  if (touch_first_) {
    for (const char* key : {"ListHints", "WhoHintsOne", "TermsHintsOne", "CardHints",
                            "CardHintsBack", "LeaveHintsOne", "ResultHints"}) {
      if (text != S(key)) continue;
      // WhoHintsOne becomes WhoHintsTouch and ListHints becomes ListHintsTouch. A theme without
      // the touch string keeps the ordinary hint.
      std::string touch = key;
      if (touch.ends_with("One")) touch.resize(touch.size() - 3);
      touch += "Touch";
      if (cx_.theme.has_string(kStrings, touch)) shown = S(touch.c_str());
      break;
    }
  }
  if (shown == hint_) return;
  hint_ = shown;
  if (hints_) hints_->playcommand("SetText", Look::SetTextParams(shown));
}

std::string MatchesScreen::HereLine() const {
  const std::vector<PlayerHere>& here = Here(cx_);
  if (here.empty()) return {};
  if (here.size() == 1) return F("HereOne", {here[0].name()});
  return F("HereTwo", {here[0].name(), here[1].name()});
}

// Where two players are signed in but one of them is in this match, only that one is named. With
// both or neither in it, or with no match loaded, the line is the same as on the list.
std::string MatchesScreen::CardLine(const MoneyMatchView* match) const {
  const std::vector<PlayerHere>& here = Here(cx_);
  if (match && here.size() >= 2) {
    const std::array<SideView, 2> sides = Sides(cx_, *match);
    const int count = (sides[0].here ? 1 : 0) + (sides[1].here ? 1 : 0);
    if (count == 1) return F("HereOne", {(sides[0].here ? sides[0].here : sides[1].here)->name()});
  }
  return HereLine();
}

// Leaving the card cancels its pending automatic step through go_on_ and stops the watching that
// the card had asked for.
void MatchesScreen::ViewList() {
  view_ = View::List;
  card_id_.reset();
  go_on_.cancel();
  SetWatching(cx_, false);
  ShowOnly(list_);
  if (list_) list_->playcommand("Refresh");
  Subtitle(HereLine());
  RefreshList();
}

// The rows are built a second time only to see whether there is anything to choose besides Back;
// if not, the hints speak of going back alone.
void MatchesScreen::RefreshList() {
  if (list_) list_->playcommand("Refresh");
  bool open = false;
  for (const Look::ListRow& row : ListRows())
    if (row.key != "back" && row.action && !row.info) open = true;
  Hint(open ? S("ListHints") : S("CardHintsBack"));
}

// The card and the list are refreshed at every tick because of their clocks. The two setup views
// have a clock only while the service limits requests, so they are left alone otherwise.
void MatchesScreen::Tick() {
  switch (view_) {
    case View::Card:
      DrawCard();
      break;
    case View::List:
      RefreshList();
      break;
    case View::Who:
    case View::Terms:
      if (setup_.limited) {
        scene::Frame* f = view_ == View::Who ? who_ : terms_;
        if (f) f->playcommand("Refresh");
      }
      break;
  }
}

// Redraws whichever view is up after stored data or an answer has changed. The setup views are
// refreshed here at once, whether limited or not.
void MatchesScreen::Changed() {
  if (leaving_) return;
  if (view_ == View::Card)
    DrawCard();
  else if (view_ == View::List)
    RefreshList();
  else if (scene::Frame* f = view_ == View::Who ? who_ : terms_)
    f->playcommand("Refresh");
}

// ---- The list ----

std::vector<Look::ListRow> MatchesScreen::ListRows() {
  std::vector<Look::ListRow> rows;
  Look::ListRow back;
  back.text = S("Back");
  back.key = "back";
  back.action = [this](std::optional<PlayerNumber>) { LeaveFor(PrevScreen(cx_)); };
  // Offline, or with nobody signed in, the list is one line of explanation and Back. Both cases
  // return before any match is read.
  if (!cx_.functions.call_or(fn::Online, false)) {
    rows.push_back(Info(S("Offline"), true));
    rows.push_back(back);
    return rows;
  }
  if (Here(cx_).empty()) {
    rows.push_back(Info(S("NobodyHere")));
    rows.push_back(back);
    return rows;
  }
  const std::vector<MoneyMatchEntry> entries = Entries(cx_);
  // Loading and the load error stand only in an empty list. Matches already stored are shown even
  // when the latest load failed.
  if (entries.empty() && !loaded_) rows.push_back(Info(S("Loading"), false, true));
  if (entries.empty() && loaded_ && !load_error_.empty()) rows.push_back(Info(load_error_, true));
  bool cursor = false;
  bool any_needs = false;
  for (const MoneyMatchEntry& e : entries)
    if (!e.needs.empty()) any_needs = true;
  bool new_rows_done = false;
  for (const MoneyMatchEntry& e : entries) {
    // The rows for a new match go in before the first entry that needs nothing, so what waits for
    // a player stays above them and the rest below. If no such entry turns up, they are added
    // after the loop.
    if (e.needs.empty() && !new_rows_done) {
      for (Look::ListRow& r : NewRows(cursor)) rows.push_back(std::move(r));
      new_rows_done = true;
    }
    Look::ListRow row = EntryRow(e);
    // The first match that needs someone gets the cursor. If there is none, NewRows gives it to
    // its first usable row, and the shared flag keeps a second row from taking it.
    if (!e.needs.empty() && !cursor) {
      row.focus = true;
      cursor = true;
    }
    rows.push_back(std::move(row));
  }
  if (!new_rows_done) {
    if (any_needs) cursor = true;
    for (Look::ListRow& r : NewRows(cursor)) rows.push_back(std::move(r));
  }
  rows.push_back(back);
  return rows;
}

// Builds the row of one match. The first part covers matches that need something from a player
// here and returns; the second covers matches that are waiting, being played or over.
Look::ListRow MatchesScreen::EntryRow(const MoneyMatchEntry& e) {
  const MoneyMatchView& m = *e.match;
  Look::ListRow row;
  row.key = "match " + e.id;
  // Copied, since the row's action runs long after the entry it was built from is gone.
  const std::string id = e.id;
  row.action = [this, id](std::optional<PlayerNumber>) { Later([this, id] { ViewCard(id); }); };
  const std::string terms = Terms(cx_.theme, TermsOf(m));
  const std::string short_terms =
      F("TermsShort", {Money(m.stake_minor, m.currency), SongsText(cx_.theme, m.songs)});
  const std::array<PlacedSide, 2> placed = Placed(cx_, m);
  const std::string versus =
      F("Versus", {Name(placed[0].side.username), Name(placed[1].side.username)});
  // Puts the terms in the value, together with the time left when a clock key is given and
  // Countdown still has something to count. The short form gets the same treatment for narrow
  // rows.
  auto terms_row = [&](const char* clock_key, const std::string& iso) {
    row.group = "open";
    const std::optional<std::string> left =
        clock_key ? Countdown(cx_, iso) : std::optional<std::string>{};
    if (left) {
      row.value = F(clock_key, {terms, *left});
      row.short_value = F(clock_key, {short_terms, *left});
    } else {
      row.value = terms;
      row.short_value = short_terms;
    }
  };
  auto tag = [&](const std::string& key, Color c) { row.tag = Look::RowTag{S(key.c_str()), c}; };
  const std::array<SideView, 2> sides = Sides(cx_, m);
  if (!e.needs.empty()) {
    const NeedHere& first = e.needs.front();
    const bool both = e.needs.size() >= 2;
    // True when two players are signed in and only one of them is needed, in which case the row
    // has to say which.
    const bool whose = !both && Here(cx_).size() >= 2;
    // Picks the wording by who is needed. RowPlay becomes RowPlayBoth when both are, or RowPlayFor
    // with the player's name put in front of the other arguments when one of two is. A theme
    // without that variant falls back to the plain key.
    auto text = [&](const std::string& key, std::vector<Value> args) {
      const std::string both_key = key + "Both", for_key = key + "For";
      if (both && cx_.theme.has_string(kStrings, both_key)) return F(both_key.c_str(), args);
      if (whose && cx_.theme.has_string(kStrings, for_key)) {
        args.insert(args.begin(), Value(first.player->name()));
        return F(for_key.c_str(), args);
      }
      return F(key.c_str(), args);
    };
    const std::string need(kMatchNeedsNames.name(first.needs));
    tag("Tag_" + need, Look::Colors.Gold);
    const int song = SongOf(m);
    switch (first.needs) {
      case MatchNeeds::Answer:
        row.text = text("RowAnswer", {Name(m.challenger.username)});
        terms_row("ValueToAnswer", m.times.challenge_expires_at);
        break;
      case MatchNeeds::Approve:
        row.text = text("RowApprove", {});
        terms_row("ValueToApprove", m.times.approval_expires_at);
        break;
      case MatchNeeds::Pick:
        row.text = text(m.songs <= 1 ? "RowPickOne" : "RowPick",
                        {static_cast<double>(song), static_cast<double>(m.songs)});
        row.value = versus;
        break;
      default: {
        // Tried before the ordinary play rows: a game too old for online matches cannot join, so
        // the row asks for the update and its tag is replaced by the live one.
        if (m.mode == MatchMode::Online && TooOld(cx_)) {
          row.text = versus;
          row.value = S("UpdateGameValue");
          tag("TagLive", Look::Colors.Cyan);
        } else if (m.mode == MatchMode::Online && song > 1) {
          row.text = text("RowRejoin", {Name(OtherOf(m, first.player->username()).username)});
          row.value = StandingText(m);
        } else {
          // Names the opponent of the player the row is about. When the row is not for one named
          // player, that is the challenged player if the challenger is here, and the challenger
          // otherwise.
          const std::string other = whose ? OtherOf(m, first.player->username()).username
                                          : (sides[0].here && sides[1].here ? m.opponent.username
                                             : sides[0].here                ? m.opponent.username
                                                             : m.challenger.username);
          row.text = text("RowPlay", {Name(other)});
          terms_row(nullptr, {});
        }
      }
    }
    return row;
  }
  // This test has to come before the general one for live matches, which would also accept this
  // match and call it simply live.
  if (m.state == MatchState::Live && TokenGone(cx_, m)) {
    row.text = versus;
    const std::optional<std::string> left = Countdown(cx_, m.times.expires_at);
    row.value = left ? F("TokenGoneValue", {*left}) : S("TokenGoneValueNoClock");
    tag("TagWaiting", Look::Colors.Violet);
  } else if (m.state == MatchState::Live) {
    row.text = versus;
    row.value = StandingText(m);
    tag("TagLive", Look::Colors.Cyan);
  } else if (m.state == MatchState::Open) {
    row.text = S("RowHolding");
    row.value = versus;
    tag("TagWaiting", Look::Colors.Violet);
  } else if (m.state == MatchState::Challenged) {
    row.text = F("RowWaitingAnswer", {Name(m.opponent.username)});
    terms_row("ValueToAnswer", m.times.challenge_expires_at);
    tag("TagWaiting", Look::Colors.Violet);
  } else if (m.state == MatchState::Approving) {
    row.text = F("RowWaitingApproval",
                 {Name(m.challenger.approved ? m.opponent.username : m.challenger.username)});
    terms_row("ValueToApprove", m.times.approval_expires_at);
    tag("TagWaiting", Look::Colors.Violet);
  } else {
    // Any other state counts as past. While money is still moving the row stays bright and says
    // so; after that it is dimmed and shows the terms.
    row.text = OutcomeText(m);
    const std::optional<std::string> moving = MoneyMoving(cx_, &m);
    row.value = moving.value_or(terms);
    row.group = "past";
    if (!moving) row.short_value = short_terms;
    row.dim = !moving;
    tag("TagPast", Look::Colors.Dim);
  }
  return row;
}

// Lists the sides in the order of Placed, the same order as on the card. A side without a total
// yet hands Score an empty value instead of a zero.
std::string MatchesScreen::StandingText(const MoneyMatchView& m) const {
  const std::array<PlacedSide, 2> placed = Placed(cx_, m);
  auto total = [&](const PlacedSide& p) {
    const MoneyMatchTotal* t = TotalOf(m, p.side.username);
    return Score(t ? std::optional<double>(t->score) : std::nullopt);
  };
  const std::vector<Value> names{Name(placed[0].side.username), total(placed[0]),
                                 Name(placed[1].side.username), total(placed[1])};
  // A match of one song has no use for a song number, so its wording takes the four names and
  // totals alone.
  if (OneSong(&m)) return F("StandingOne", names);
  std::vector<Value> args{static_cast<double>(SongOf(m)), static_cast<double>(m.songs)};
  args.insert(args.end(), names.begin(), names.end());
  return F("Standing", args);
}

// Words the end of a match from the point of view of whoever is here. The tests go from the
// particular to the general: a match marked unpaid is told as refunded whatever its outcome says.
std::string MatchesScreen::OutcomeText(const MoneyMatchView& m) const {
  const std::array<SideView, 2> sides = Sides(cx_, m);
  const bool both = sides[0].here && sides[1].here;
  // With just the challenged player here, that side is us; in all other cases, both here or
  // neither, it is the challenger's.
  const SideView& us = sides[1].here && !sides[0].here ? sides[1] : sides[0];
  const SideView& them = &us == &sides[0] ? sides[1] : sides[0];
  if (m.unpaid) return S("Outcome_refunded");
  if ((m.outcome == MatchOutcome::Won || m.outcome == MatchOutcome::Forfeit)) {
    const bool won = m.outcome == MatchOutcome::Won;
    const std::string payout = Payout(m);
    // With both players here there is no single you to speak to, so the line names winner and
    // loser.
    if (both || m.winner.empty()) {
      const std::string loser =
          SameName(m.winner, m.challenger.username) ? m.opponent.username : m.challenger.username;
      return F(won ? "WonLine" : "ForfeitLine", {Name(m.winner), payout, Name(loser)});
    }
    if (SameName(m.winner, us.username))
      return F(won ? "WonYou" : "ForfeitYou", {payout, Name(them.username)});
    return F(won ? "WonThey" : "ForfeitThey", {Name(them.username), payout});
  }
  if (m.state == MatchState::Declined || m.outcome == MatchOutcome::Declined)
    return F("DeclinedLine", {Name(m.opponent.username)});
  if (m.outcome == MatchOutcome::Refused) {
    // Uses the reason if there is one, then the name of the player whose stake was refused, then a
    // line that gives neither.
    const std::optional<RefusedStake> r = Refused(cx_, m);
    if (r && r->reason) return F("RefusedLine", {*r->reason});
    if (r && !r->username.empty()) return F("RefusedLineOf", {Name(r->username)});
    return F("RefusedLine", {S("RefusedNoReason")});
  }
  // An expired match that was never agreed on ran out while waiting for the answer, so it reads
  // the same as an unanswered one.
  if (m.outcome == MatchOutcome::Unanswered ||
      (m.outcome == MatchOutcome::Expired && m.times.agreed_at.empty()))
    return S("Outcome_unanswered");
  if (m.outcome != MatchOutcome::None && m.outcome != MatchOutcome::Other) {
    // The remaining outcomes look up a string by their own name. One without a string in the theme
    // ends at the general line below instead of showing a bare key.
    const std::string key = "Outcome_" + std::string(kMatchOutcomeNames.name(m.outcome));
    if (cx_.theme.has_string(kStrings, key)) return S(key.c_str());
  }
  return S("Outcome_over");
}

// cursor_taken is read and written: a usable row takes the cursor if it is still free and marks it
// taken for the caller.
std::vector<Look::ListRow> MatchesScreen::NewRows(bool& cursor_taken) {
  std::vector<Look::ListRow> rows;
  const std::vector<PlayerHere>& here = Here(cx_);
  const std::optional<std::string> machine = MachineProblem(cx_);
  auto machine_value = [&] { return S(("Machine" + *machine + "Value").c_str()); };
  // A match side by side needs both players free, so one busy player blocks it; an online match
  // needs a single free player, so it is blocked only when all are busy. With nobody here all_busy
  // starts false.
  bool any_busy = false, all_busy = !here.empty();
  for (const PlayerHere& p : here) {
    const bool busy = Busy(cx_, Lower(p.username()));
    any_busy = any_busy || busy;
    all_busy = all_busy && busy;
  }
  // A new-match row: usable unless a reason stands as its value.
  auto new_row = [&](std::string text, const char* value, const char* key, const char* tag,
                     Color color, MatchMode mode, bool busy,
                     void (MatchesScreen::*start)(std::optional<PlayerNumber>)) {
    Look::ListRow row;
    row.text = std::move(text);
    row.value = S(value);
    row.key = key;
    row.tag = Look::RowTag{S(tag), color};
    std::optional<std::string> why;
    // One reason is shown, the most basic first: the game cannot play this mode, then a problem
    // with the machine, then a player who is busy. A row with a reason has no action and cannot be
    // chosen.
    if (!EngineCan(cx_, mode))
      why = S(mode == MatchMode::Local ? "NewUpdateLocal" : "NewUpdateOnline");
    else if (machine)
      why = machine_value();
    else if (busy)
      why = S("NewBusyValue");
    if (why) {
      row.info = true;
      row.dim = true;
      row.value = *why;
    } else {
      row.action = [this, start](std::optional<PlayerNumber> pn) { (this->*start)(pn); };
      if (!cursor_taken) row.focus = cursor_taken = true;
    }
    rows.push_back(std::move(row));
  };
  if (SideBySideHere(cx_) && here.size() >= 2) {
    const PlayerHere* p1 = OnSide(cx_, PlayerNumber::P1);
    const PlayerHere* p2 = OnSide(cx_, PlayerNumber::P2);
    new_row(F("NewHere", {p1 ? p1->name() : std::string(), p2 ? p2->name() : std::string()}),
            "NewHereValue", "new here", "TagHere", Look::Colors.Cyan, MatchMode::Local, any_busy,
            &MatchesScreen::NewHere);
  } else if (here.size() == 1 && here[0].pn && SideBySidePossible(cx_)) {
    // One player is here and the machine could seat a second, so the row stays visible and says
    // what it needs instead of disappearing.
    Look::ListRow row = Info(S("NewHereNeeds"), false, true);
    row.value = S("NewHereNeedsValue");
    row.key = "new here";
    row.tag = Look::RowTag{S("TagHere"), Look::Colors.Cyan};
    rows.push_back(std::move(row));
  }
  new_row(S("NewOnline"), "NewOnlineValue", "new online", "TagOnline", Look::Colors.Magenta,
          MatchMode::Online, all_busy, &MatchesScreen::NewOnline);
  return rows;
}

// ---- A new match ----

void MatchesScreen::NewHere(std::optional<PlayerNumber> pn) {
  const PlayerHere* p1 = OnSide(cx_, PlayerNumber::P1);
  const PlayerHere* p2 = OnSide(cx_, PlayerNumber::P2);
  if (!p1 || !p2) return;
  // The player who pressed the row is the challenger. A press that names no player counts as the
  // first player's.
  const bool two = pn == PlayerNumber::P2;
  setup_.challenger = two ? *p2 : *p1;
  const PlayerHere& other = two ? *p1 : *p2;
  setup_.opponent = MoneyMatchSetup::Opponent{other.username(), other.name(), MatchMode::Local};
  LoadOptions();
  Later([this] { ViewTerms(); });
}

// Chooses the challenger in three steps: the player who pressed, if free; else the first free
// player here; else, with everyone busy, the one who pressed or simply the first.
void MatchesScreen::NewOnline(std::optional<PlayerNumber> pn) {
  const std::vector<PlayerHere>& here = Here(cx_);
  if (here.empty()) return;
  auto free = [&](const PlayerHere* p) { return p && !Busy(cx_, Lower(p->username())); };
  const PlayerHere* side = pn ? OnSide(cx_, *pn) : nullptr;
  const PlayerHere* chosen = nullptr;
  if (free(side)) chosen = side;
  for (const PlayerHere& p : here)
    if (!chosen && free(&p)) chosen = &p;
  if (!chosen) chosen = side ? side : &here.front();
  setup_.challenger = *chosen;
  setup_.opponent.reset();
  LoadOptions();
  Later([this] { ViewWho(); });
}

// Starts from a clean slate, so options or an error from another challenger cannot show while the
// new ones load.
void MatchesScreen::LoadOptions() {
  if (!setup_.challenger) return;
  setup_.options.reset();
  setup_.error.clear();
  setup_.limited = false;
  setup_.loading = true;
  const std::string asked = setup_.challenger->username();
  std::weak_ptr<MatchesScreen> weak = weak_from_this();
  Options(
      cx_, *setup_.challenger,
      [weak, asked](bool ok, const MoneyMatchOptions* options, const std::optional<ApiError>& error,
                    std::optional<int> wait) {
        std::shared_ptr<MatchesScreen> s = weak.lock();
        // The name is compared because the challenger may have been changed while the answer was
        // under way; an answer for the earlier one is ignored.
        if (!s || s->leaving_ || !s->setup_.challenger || s->setup_.challenger->username() != asked)
          return;
        s->setup_.loading = false;
        // A wait means that the service is limiting requests. Options that come along with it are
        // still used, and the lists then show them under a line saying so; a wait by itself is not
        // recorded as an error.
        s->setup_.limited = wait.has_value();
        if ((ok || wait) && options) {
          s->setup_.options = *options;
          s->LastTerms();
        } else if (!wait) {
          s->setup_.error = ErrorText(s->cx_, error ? &*error : nullptr);
        }
        s->Changed();
      });
}

// Puts the choices of the last challenge back. The currency and stake are stored as positions
// counted from 1: the third stake offered gives 3. A currency or stake no longer offered leaves
// the position as it was, and ChosenCurrency and TermsRows bring it into range later.
void MatchesScreen::LastTerms() {
  const std::optional<LastChoice>& last = ChoiceOf(cx_);
  if (!last || !setup_.options) return;
  const std::vector<OfferedCurrency>& cs = setup_.options->currencies;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    if (cs[i].currency.code != last->currency) continue;
    setup_.currency = static_cast<int>(i) + 1;
    const std::vector<std::int64_t> stakes = Stakes(cs[i]);
    for (std::size_t j = 0; j < stakes.size(); ++j)
      if (stakes[j] == last->stake_minor) setup_.stake = static_cast<int>(j) + 1;
  }
  setup_.scoring = last->scoring;
  setup_.songs = last->songs;
}

// Empty unless requests are limited. It tells apart whether older options can still be used, and
// whether the wait is still running or already over.
std::string MatchesScreen::LimitedLine() const {
  if (!setup_.limited || !setup_.challenger) return {};
  const std::optional<int> wait = OptionsWait(cx_, setup_.challenger->username());
  const bool with = setup_.options.has_value();
  if (wait)
    return F(with ? "OptionsKept" : "WhyRateLimited",
             {Clock(cx_.theme, static_cast<double>(*wait))});
  return S(with ? "OptionsKeptOver" : "WhyRateLimitedOver");
}

std::vector<Look::ListRow> MatchesScreen::WhoRows() {
  std::vector<Look::ListRow> rows;
  Look::ListRow back;
  back.text = S("Back");
  back.key = "back";
  back.action = [this](std::optional<PlayerNumber>) { Later([this] { ViewList(); }); };
  auto again = [this] {
    Look::ListRow row;
    row.text = S("TryAgain");
    row.key = "again";
    row.focus = true;
    // Loading begins before the refresh, so the list immediately shows that it is loading.
    row.action = [this](std::optional<PlayerNumber>) {
      LoadOptions();
      if (who_) who_->playcommand("Refresh");
    };
    return row;
  };
  bool choosable = false;
  if (!EngineCan(cx_, MatchMode::Online)) {
    rows.push_back(Info(S("UpdateOnline"), true));
  } else if (setup_.loading) {
    rows.push_back(Info(S("LoadingFriends"), false, true));
  } else if (!setup_.error.empty() || (setup_.limited && !setup_.options)) {
    // A limit without any options is as much a dead end as an error, so both offer to try again.
    Look::ListRow problem = Info(setup_.error.empty() ? LimitedLine() : setup_.error, true);
    problem.key = "problem";
    rows.push_back(std::move(problem));
    rows.push_back(again());
    choosable = true;
  } else if (setup_.options) {
    if (setup_.limited) {
      Look::ListRow l = Info(LimitedLine(), true);
      l.key = "limited";
      rows.push_back(std::move(l));
    }
    std::vector<MoneyMatchFriend> friends;
    // Friends signed in on this machine are left out, as are entries without a name; against a
    // player here the match is made side by side.
    for (const MoneyMatchFriend& f : setup_.options->friends)
      if (!f.username.empty() && !Player(cx_, f.username)) friends.push_back(f);
    // Friends who can be challenged come first, then those online, then by name without regard to
    // case.
    std::stable_sort(friends.begin(), friends.end(), [](const auto& a, const auto& b) {
      if (a.can_challenge != b.can_challenge) return a.can_challenge;
      if (a.online != b.online) return a.online;
      return Lower(a.username) < Lower(b.username);
    });
    const std::vector<MatchMode>& modes = setup_.options->modes;
    // An empty list of modes is read as no restriction.
    const bool online_open =
        modes.empty() || std::find(modes.begin(), modes.end(), MatchMode::Online) != modes.end();
    // The service gives the challenger's own limit as every friend's reason.
    std::optional<std::string> own;
    // When nobody can be challenged and all give the same reason, one of these two, a single line
    // says it once in place of a list of blocked friends.
    if (!friends.empty() &&
        std::none_of(friends.begin(), friends.end(),
                     [](const auto& f) { return f.can_challenge; }) &&
        std::all_of(friends.begin(), friends.end(),
                    [&](const auto& f) { return f.why_not == friends.front().why_not; }) &&
        (friends.front().why_not == "too_many" || friends.front().why_not == "rate"))
      own = S(("Why_" + friends.front().why_not).c_str());
    if (friends.empty())
      rows.push_back(Info(S("NoFriends"), false, true));
    else if (!online_open)
      rows.push_back(Info(S("OnlineOff"), false, true));
    else if (own)
      rows.push_back(Info(*own, true));
    else
      for (const MoneyMatchFriend& f : friends) {
        Look::ListRow row;
        row.text = f.username;
        if (f.can_challenge) {
          row.value = S(f.online ? "FriendOnline" : "FriendOffline");
          row.key = "friend " + f.username;
          if (!choosable) row.focus = true;
          // Copied for the action, since the list of friends here ends with this call.
          const std::string username = f.username;
          row.action = [this, username](std::optional<PlayerNumber>) {
            setup_.opponent = MoneyMatchSetup::Opponent{username, username, MatchMode::Online};
            Later([this] { ViewTerms(); });
          };
          choosable = true;
        } else {
          row.info = true;
          row.dim = true;
          row.value = WhyNot(cx_, f);
        }
        rows.push_back(std::move(row));
      }
  }
  rows.push_back(back);
  // Building the rows sets the hints too, because only here is it known whether there is anything
  // to choose. The test keeps this list from overwriting the hints of another view when its rows
  // are built in the background.
  if (view_ == View::Who)
    Hint(choosable && setup_.challenger
             ? moneymatch::Hint(cx_, "WhoHints", setup_.challenger->username())
             : S("CardHintsBack"));
  return rows;
}

void MatchesScreen::ViewWho() {
  // Set before the list is told to take the focus, since WhoRows sets the hints only while this
  // view is the one that is up.
  view_ = View::Who;
  ShowOnly(who_);
  if (who_) who_->playcommand("Focus", Value());
  Subtitle(F("WhoSubtitle", {setup_.challenger ? setup_.challenger->name() : std::string()}));
}

// The position counts from 1. One out of range, such as 3 with two currencies offered, falls back
// to the first currency. The pointer leads into setup_.options and is good only until the options
// are loaded again.
const OfferedCurrency* MatchesScreen::ChosenCurrency() const {
  if (!setup_.options || setup_.options->currencies.empty()) return nullptr;
  const auto& cs = setup_.options->currencies;
  const int i = setup_.currency;
  return i >= 1 && i <= static_cast<int>(cs.size()) ? &cs[i - 1] : &cs.front();
}

std::vector<std::int64_t> MatchesScreen::ChosenStakes() const {
  const OfferedCurrency* c = ChosenCurrency();
  return c ? Stakes(*c) : std::vector<std::int64_t>{};
}

// An empty offer stands for 1, 3 and 5 songs. Side by side and outside event mode, both players
// need enough stages: with 3 and 2 left the limit is 2, and of 1, 3 and 5 only 1 remains. With no
// stages left the result is empty and no challenge can be sent.
std::vector<int> SongChoicesOf(const std::vector<int>& offered, const StagesLeft& left) {
  std::vector<int> songs = offered.empty() ? std::vector<int>{1, 3, 5} : offered;
  if (!left.side_by_side || left.event_mode) return songs;
  const int most = std::min(left.p1, left.p2);
  std::erase_if(songs, [most](int n) { return n > most; });
  return songs;
}

std::vector<int> MatchesScreen::SongChoices() const {
  StagesLeft left;
  left.side_by_side = setup_.opponent && setup_.opponent->mode == MatchMode::Local;
  left.event_mode = cx_.machine.is_event_mode();
  left.p1 = cx_.stages.stages_left(PlayerNumber::P1);
  left.p2 = cx_.stages.stages_left(PlayerNumber::P2);
  return SongChoicesOf(setup_.options ? setup_.options->songs : std::vector<int>{}, left);
}

// Builds the terms from setup_ and also corrects it on the way: the stake and the number of songs
// are brought back into what is offered. Send relies on the values this leaves behind.
std::vector<Look::ListRow> MatchesScreen::TermsRows() {
  std::vector<Look::ListRow> rows;
  Look::ListRow back;
  back.text = S("Back");
  back.key = "back";
  back.action = [this](std::optional<PlayerNumber>) { TermsBack(); };
  if (!setup_.opponent) {
    rows.push_back(back);
    return rows;
  }
  const OfferedCurrency* currency = ChosenCurrency();
  // Without a currency there are no terms to set. The list then gives the cause, an error, a
  // limit, loading or no currency at all, and only the limit comes with a row to try again.
  if (!currency) {
    if (!setup_.error.empty()) {
      rows.push_back(Info(setup_.error, true));
    } else if (setup_.limited) {
      Look::ListRow l = Info(LimitedLine(), true);
      l.key = "problem";
      rows.push_back(std::move(l));
      Look::ListRow again;
      again.text = S("TryAgain");
      again.key = "again";
      again.focus = true;
      again.action = [this](std::optional<PlayerNumber>) {
        LoadOptions();
        if (terms_) terms_->playcommand("Refresh");
      };
      rows.push_back(std::move(again));
    } else {
      rows.push_back(setup_.loading ? Info(S("Loading"), false, true)
                                    : Info(S("NoCurrency"), true));
    }
    rows.push_back(back);
    return rows;
  }
  if (setup_.limited) {
    Look::ListRow l = Info(LimitedLine(), true);
    l.key = "limited";
    rows.push_back(std::move(l));
  }
  const auto& cs = setup_.options->currencies;
  const int count = static_cast<int>(cs.size());
  if (count > 1) {
    Look::ListRow row;
    row.text = S("Currency");
    row.key = "currency";
    const MoneyMatchCurrency& c = currency->currency;
    row.value =
        !c.name.empty() && c.name != c.code ? FormatPrintf("%s (%s)", {c.name, c.code}) : c.code;
    row.adjust = [this, count](int d) {
      // Goes round at both ends, with the extra count keeping the remainder from being negative:
      // from 1 of 3, one step left gives -1, then 2, and so position 3. The stake starts over
      // because each currency has its own stakes.
      setup_.currency = ((setup_.currency - 1 + d) % count + count) % count + 1;
      setup_.stake = 1;
      if (terms_) terms_->playcommand("Refresh");
    };
    rows.push_back(std::move(row));
  }
  const std::vector<std::int64_t> stakes = Stakes(*currency);
  if (stakes.empty()) {
    rows.push_back(Info(
        F("NotEnough", {Money(currency->min_stake_minor.value_or(0), currency->currency)}), true));
  } else {
    // Brings the position into range before it is used as an index: 6 with four stakes becomes 4.
    setup_.stake = std::clamp(setup_.stake, 1, static_cast<int>(stakes.size()));
    Look::ListRow row;
    row.text = S("Stake");
    row.key = "stake";
    row.value = F("Each", {Money(stakes[setup_.stake - 1], currency->currency)});
    const int n = static_cast<int>(stakes.size());
    row.adjust = [this, n](int d) {
      // The stake stops at its lowest and highest value, where the other rows go round, so one
      // step too many cannot jump from the smallest stake to the largest.
      setup_.stake = std::clamp(setup_.stake + d, 1, n);
      if (terms_) terms_->playcommand("Refresh");
    };
    rows.push_back(std::move(row));
  }
  // With two players here the balance row names its owner, as the other player could take it for
  // theirs.
  Look::ListRow balance =
      Info(Here(cx_).size() >= 2 ? F("BalanceOf", {setup_.challenger->name()}) : S("Balance"));
  balance.bright = true;
  balance.value =
      F("Available", {Money(currency->available_minor.value_or(0), currency->currency)});
  rows.push_back(std::move(balance));
  const std::vector<int> songs = SongChoices();
  if (songs.empty()) {
    rows.push_back(Info(S("NoStagesLeft"), true));
  } else {
    // A count that is not offered, perhaps from the last match or because stages were used up, is
    // replaced by the first that is.
    if (std::find(songs.begin(), songs.end(), setup_.songs) == songs.end())
      setup_.songs = songs.front();
    Look::ListRow row;
    row.text = S("Songs");
    row.key = "songs";
    row.value = SongsText(cx_.theme, setup_.songs);
    row.adjust = [this, songs](int d) {
      const auto it = std::find(songs.begin(), songs.end(), setup_.songs);
      const int n = static_cast<int>(songs.size());
      const int at = static_cast<int>(it - songs.begin());
      // Goes round: with 1, 3 and 5 songs offered, one step right from 5 is 3 % 3 = 0 and leads
      // back to 1.
      setup_.songs = songs[static_cast<std::size_t>(((at + d) % n + n) % n)];
      if (terms_) terms_->playcommand("Refresh");
    };
    rows.push_back(std::move(row));
  }
  std::vector<MatchScoring> scorings = setup_.options->scorings;
  if (scorings.empty()) scorings = {MatchScoring::Itg, MatchScoring::Ex};
  {
    Look::ListRow row;
    row.text = S("Scoring");
    row.key = "scoring";
    row.value = ScoringName(cx_.theme, setup_.scoring);
    row.adjust = [this, scorings](int d) {
      const auto it = std::find(scorings.begin(), scorings.end(), setup_.scoring);
      const int n = static_cast<int>(scorings.size());
      // A scoring that is not offered steps as if it were the first. It stays as it is until the
      // player changes it.
      const int at = it == scorings.end() ? 0 : static_cast<int>(it - scorings.begin());
      setup_.scoring = scorings[static_cast<std::size_t>(((at + d) % n + n) % n)];
      if (terms_) terms_->playcommand("Refresh");
    };
    rows.push_back(std::move(row));
  }
  Look::ListRow explain = Info(S("Explain"), false, true);
  explain.pieces = Sentences(explain.text);
  rows.push_back(std::move(explain));
  if (!setup_.error.empty()) rows.push_back(Info(setup_.error, true));
  // The row for sending appears only when there is a stake to play for and a number of songs to
  // play, so an impossible challenge cannot be chosen.
  if (!stakes.empty() && !songs.empty()) {
    MatchTerms t;
    t.stake_minor = stakes[static_cast<std::size_t>(setup_.stake - 1)];
    t.currency = currency->currency;
    t.songs = setup_.songs;
    t.scoring = setup_.scoring;
    t.mode = setup_.opponent->mode;
    Look::ListRow send;
    send.text = S(setup_.sending ? "Sending" : "Send");
    send.key = "send";
    send.value = Terms(cx_.theme, t);
    send.short_value =
        F("TermsShort", {Money(t.stake_minor, t.currency), SongsText(cx_.theme, t.songs)});
    send.group = "send";
    send.accent = true;
    send.focus = true;
    send.action = [this](std::optional<PlayerNumber>) { Send(); };
    rows.push_back(std::move(send));
  }
  rows.push_back(back);
  return rows;
}

void MatchesScreen::ViewTerms() {
  view_ = View::Terms;
  // An error of an earlier attempt belongs to other terms and would otherwise still stand under
  // the new ones.
  setup_.error.clear();
  ShowOnly(terms_);
  if (terms_) terms_->playcommand("Focus", Value());
  const std::string challenger = setup_.challenger ? setup_.challenger->name() : std::string();
  const std::string opponent = setup_.opponent ? setup_.opponent->name : std::string();
  Subtitle(F(setup_.opponent && setup_.opponent->mode == MatchMode::Local ? "TermsSubtitle"
                                                                          : "TermsSubtitleOnline",
             {challenger, opponent}));
  Hint(setup_.challenger ? moneymatch::Hint(cx_, "TermsHints", setup_.challenger->username())
                         : S("CardHintsBack"));
}

// Returns to the step before: the list of friends for an online match, or the main list when the
// opponent is the other player here and was never chosen from a list.
void MatchesScreen::TermsBack() {
  if (setup_.opponent && setup_.opponent->mode == MatchMode::Online)
    Later([this] { ViewWho(); });
  else
    Later([this] { ViewList(); });
}

void MatchesScreen::Send() {
  // A second press while a challenge is under way is ignored, so it cannot go out twice.
  if (setup_.sending || !setup_.challenger || !setup_.opponent) return;
  const OfferedCurrency* currency = ChosenCurrency();
  const std::vector<std::int64_t> stakes = ChosenStakes();
  if (!currency || stakes.empty()) return;
  MoneyMatchTerms terms;
  terms.opponent = setup_.opponent->username;
  terms.currency = currency->currency.code;
  // The stakes are read again here, so the position is clamped again too; it counts from 1, hence
  // the - 1.
  terms.stake_minor = stakes[static_cast<std::size_t>(
      std::clamp(setup_.stake, 1, static_cast<int>(stakes.size())) - 1)];
  terms.scoring = setup_.scoring;
  terms.songs = setup_.songs;
  terms.mode = setup_.opponent->mode;
  setup_.sending = true;
  setup_.error.clear();
  if (terms_) terms_->playcommand("Refresh");
  // Kept by the callback as its own copy, because the options that currency points into may be
  // replaced before the answer comes.
  const MoneyMatchCurrency money = currency->currency;
  std::weak_ptr<MatchesScreen> weak = weak_from_this();
  Challenge(cx_, *setup_.challenger, terms,
            [weak, money, opponent = terms.opponent](bool ok, const MoneyMatchView* match,
                                                     const std::optional<ApiError>& error) {
              std::shared_ptr<MatchesScreen> s = weak.lock();
              if (!s || s->leaving_) return;
              s->setup_.sending = false;
              // On success the new match's card opens. Otherwise the terms stay as chosen, with
              // the reason shown above the row for sending.
              if (ok && match) {
                const std::string id = match->id;
                s->Later([s, id] { s->ViewCard(id); });
                return;
              }
              ErrorContext context;
              context.opponent = opponent;
              context.currency = &money;
              s->setup_.error = ErrorText(s->cx_, error ? &*error : nullptr, context);
              if (s->terms_) s->terms_->playcommand("Refresh");
            });
}

// ---- The card ----

void MatchesScreen::ViewCard(const std::string& id) {
  view_ = View::Card;
  card_id_ = id;
  MoneyMatchHandOff& h = HandOffOf(cx_);
  const std::string& current = StoreOf(cx_).current;
  const bool played_here = current == id;
  // The two special modes apply to the match played here. Opening any other card, or a result that
  // is no longer due, turns them off, so BuildCard draws the card for its ordinary state.
  if (h.open_mode == OpenMode::Result && !(played_here && ResultDue(cx_)))
    h.open_mode = OpenMode::None;
  if (h.open_mode == OpenMode::Leave && !played_here) h.open_mode = OpenMode::None;
  request_ = {};
  go_on_.cancel();
  // Forgets everything remembered between draws, such as the focus and whether the match was seen
  // going live; the time of opening starts the guard that Press checks.
  card_ = {};
  card_.opened = cx_.clock.seconds();
  ShowOnly(card_frame_);
  DrawCard();
  // The card is drawn from the stored match first and read afresh afterwards, so the player does
  // not face an empty card while waiting.
  ReadAll(cx_, id);
}

// Adds to the built card what can change without rebuilding it. A request on its way replaces the
// clock line, and of the possible problems the failed request comes first, then the reason this
// match cannot be joined, then the machine's.
MoneyMatchCardLook MatchesScreen::CardLook() const {
  MoneyMatchCardLook look = card_.look;
  if (request_.busy) {
    look.clock = CardText{request_.status, Look::Colors.Dim};
    look.busy = true;
  }
  look.problem = !request_.problem.empty() ? request_.problem
                 : !card_.refused.empty()  ? card_.refused
                                           : card_.machine;
  // rematch is an index from 0 and focus counts from 1: with Continue first and Rematch second,
  // index 1 matches focus 2. The note shows only while that button has the focus and no problem
  // needs the space.
  if (look.problem.empty() && card_.rematch && look.focus == static_cast<int>(*card_.rematch) + 1)
    look.note = card_.rematch_note;
  return look;
}

void MatchesScreen::AddButton(MoneyMatchCardState& c, const char* key, CardButtonKind kind,
                              std::function<void(std::optional<PlayerNumber>)> press) {
  // A card holds three buttons and a fourth is dropped without a word, so they have to be added in
  // order of importance. look.buttons and presses grow together, since Press uses one index for
  // both.
  if (c.look.buttons.size() >= 3) return;
  c.look.buttons.push_back({S(key), kind});
  c.presses.push_back(std::move(press));
}

void MatchesScreen::AddBack(MoneyMatchCardState& c) {
  AddButton(c, "Back", CardButtonKind::Neutral,
            [this](std::optional<PlayerNumber>) { Later([this] { ViewList(); }); });
}

// Adds the button that opens the approval page on this device, which a player on a touch screen
// needs because they cannot scan their own screen. Without a page, a touch screen or a function to
// open it, the card keeps the code alone.
void MatchesScreen::AddOpenHere(MoneyMatchCardState& c, const std::string& url) {
  if (url.empty() || !touch_first_ || !cx_.functions.find(fn::OpenUrl)) return;
  // Only the service's own secure page is handed to the browser.
  const std::string server = cx_.online.quorlavine ? cx_.online.quorlavine->GetServer() : "";
  if (!online::BrowserMayOpen(url, server)) return;
  // The match is noted now, as card_id_ may name another by the time of the press. Once the page
  // has opened, opened_here_ makes the cards say so instead of asking for a scan.
  const std::string id = card_id_.value_or("");
  AddButton(c, "OpenHere", CardButtonKind::Primary, [this, url, id](std::optional<PlayerNumber>) {
    const auto* opener = cx_.functions.find(fn::OpenUrl);
    if (opener && (*opener)(url)) {
      opened_here_ = id;
      DrawCard();
    }
  });
}

void MatchesScreen::Names(const MoneyMatchView& m, MoneyMatchCardState& c) const {
  const std::array<PlacedSide, 2> placed = Placed(cx_, m);
  std::array<std::optional<CardText>, 2> names;
  for (int i = 0; i < 2; ++i) names[i] = CardText{Name(placed[i].side.username), placed[i].color};
  c.look.names = names;
}

// Gives 1 or 2, the place of the name on the card from the left. A name that is not the first
// side's is taken to be the second's, without checking that it is in the match at all.
int MatchesScreen::PlaceOf(const MoneyMatchView& m, std::string_view username) const {
  return SameName(Placed(cx_, m)[0].side.username, username) ? 1 : 2;
}

CardScores MatchesScreen::ScoresOf(const MoneyMatchView& m) const {
  CardScores s;
  s.table = ScoreTable(cx_, m);
  s.label = F("TotalLabel", {ShortScoring(cx_.theme, m.scoring)});
  // The tie is broken by the scoring the match is not played in.
  s.tie_label = F("TieBreakLabel",
                  {ShortScoring(cx_.theme, m.scoring == MatchScoring::Ex ? MatchScoring::Itg
                                                                         : MatchScoring::Ex)});
  return s;
}

// Gives the live state's match only if it is online and the same as this one, so a card opened for
// another match does not show its room.
const CurrentMatch* MatchesScreen::OnlineHere(const MoneyMatchView& m) const {
  const std::optional<CurrentMatch>& c = LiveOf(cx_).current;
  return c && c->mode == MatchMode::Online && c->id == m.id ? &*c : nullptr;
}

int MatchesScreen::SongsPlayed(const MoneyMatchView& m) const {
  return static_cast<int>(std::count_if(m.played.begin(), m.played.end(),
                                        [](const auto& s) { return !s.scores.empty(); }));
}

// The link comes from each player's own view of the match. Players who have approved are passed
// over, so with two still to approve the first one's link is given, and the other's once that one
// is done.
std::string MatchesScreen::ApprovalUrl(const MoneyMatchView& m) const {
  const std::array<SideView, 2> sides = Sides(cx_, m);
  for (const SideView& side : sides) {
    if (!side.here || side.approved) continue;
    const MoneyMatchView* own = moneymatch::View(cx_, m.id, Lower(side.username));
    if (own && !own->approve_url.empty()) return own->approve_url;
  }
  return {};
}

// Builds a new state from scratch and swaps it in at the end, so that the old one can still be
// consulted for the focus and the buttons. It runs at every tick, change and request, and
// therefore must not lose what happened between two draws.
void MatchesScreen::DrawCard() {
  if (view_ != View::Card || !card_id_ || leaving_) return;
  const MoneyMatchView* m = Any(cx_, *card_id_);
  Subtitle(CardLine(m));
  MoneyMatchCardState c;
  // These few values are carried over from the last draw; everything else is worked out again.
  c.opened = card_.opened;
  c.going = card_.going;
  c.before_live = card_.before_live;
  c.went_live = card_.went_live;
  c.was_out = card_.was_out;
  if (!m) {
    c.look.heading = S("LoadingHeading");
    c.look.body = {S("LoadingMatch")};
    AddBack(c);
    c.back = [this] { Later([this] { ViewList(); }); };
    c.hints = S("CardHintsBack");
  } else {
    // before_live records that this card showed the match before it began, and went_live that it
    // then began while the card was open. A card opened on a match already live has neither, and
    // so does not move on by itself.
    if (m->state != MatchState::Live && !Over(m)) c.before_live = true;
    if (c.before_live && m->state == MatchState::Live) c.went_live = true;
    if (const CurrentMatch* here = OnlineHere(*m); here && here->dropped) c.was_out = true;
    BuildCard(*m, c);
  }
  // The buttons' texts joined together tell whether the choices are still the same. If they
  // changed, an old problem no longer fits them and is cleared, except while a request is under
  // way.
  std::string key;
  for (const CardButton& b : c.look.buttons) key += (key.empty() ? "" : "|") + b.text;
  if (!card_.key.empty() && key != card_.key && !request_.busy) request_.problem.clear();
  c.key = key;
  const int n = static_cast<int>(c.look.buttons.size());
  int focus = 0;
  // With the same buttons the focus stays where the player put it, so the redraw at each tick does
  // not move it.
  if (key == card_.key && !card_.key.empty()) focus = card_.look.focus;
  // Otherwise the first button of kind 0 gets the focus, then the first of kind 2. If there is
  // neither, the clamp below starts from the first button.
  for (int kind : {0, 2})
    for (int i = 0; i < n && focus == 0; ++i)
      if (static_cast<int>(c.look.buttons[static_cast<std::size_t>(i)].kind) == kind) focus = i + 1;
  c.look.focus = std::clamp(focus == 0 ? 1 : focus, 1, std::max(1, n));
  SetWatching(cx_, c.watch);
  Hint(c.hints);
  // The automatic step starts once: going is carried from draw to draw, so the redraws during the
  // pause do not start it again. It is held back while a result or leave question is open, or
  // while another screen waits in the hand-off.
  const bool go =
      c.live_go && !c.going && HandOffOf(cx_).open_mode == OpenMode::None && !HandOffOf(cx_).after;
  if (go) c.going = true;
  card_ = std::move(c);
  if (go && card_frame_) {
    std::weak_ptr<MatchesScreen> weak = weak_from_this();
    // The state may have changed during the pause, so the step is taken from the card as it is
    // then, and skipped if a redraw has removed it.
    go_on_ = card_frame_->timers().after(card_.live_pause, [weak] {
      std::shared_ptr<MatchesScreen> s = weak.lock();
      if (!s || s->leaving_ || s->view_ != View::Card || !s->card_.live_go) return;
      s->card_.live_go();
    });
  }
  if (card_widget_) card_widget_->Draw();
}

void MatchesScreen::BuildCard(const MoneyMatchView& m, MoneyMatchCardState& c) {
  c.look.terms = Terms(cx_.theme, TermsOf(m));
  c.look.layout = CardLayout::Text;
  c.back = [this] { Later([this] { ViewList(); }); };
  c.hints = S("CardHints");
  const MoneyMatchHandOff& h = HandOffOf(cx_);
  const bool played_here = StoreOf(cx_).current == m.id;
  // These two cards come before the rest, as a match that is over or whose result is being shown
  // no longer needs the card of its state. ResultCard and LeaveQuestion fill in the names
  // themselves.
  if (Over(&m) || h.open_mode == OpenMode::Result) return ResultCard(m, c);
  // The question stands only while there is something to leave: a local match being played, or an
  // online one whose room the player is in. Otherwise the ordinary card is drawn.
  if (h.open_mode == OpenMode::Leave && played_here &&
      ((m.mode == MatchMode::Local && LocalLive(cx_)) ||
       (m.mode == MatchMode::Online && InRoom(cx_))))
    return LeaveQuestion(m, c);
  Names(m, c);
  const std::optional<std::string> clock = ClockLine(cx_, &m);
  if (clock) c.look.clock = CardText{*clock, Look::Colors.Gold};
  const std::array<SideView, 2> sides = Sides(cx_, m);
  switch (m.state) {
    case MatchState::Challenged:
      // The challenged player, the second side, is the one who answers. If that player is not
      // here, the card is for the challenger, who waits.
      return sides[1].here ? AnswerCard(m, c) : SentCard(m, c);
    case MatchState::Approving:
      return ApprovingCard(m, c);
    case MatchState::Open:
      c.look.heading = S("HoldingHeading");
      c.look.status = {CardText{S("SideApproved"), Look::Colors.Green},
                       CardText{S("SideApproved"), Look::Colors.Green}};
      c.look.body = {S("HoldingText")};
      c.look.clock = CardText{S("Holding"), Look::Colors.Dim};
      AddBack(c);
      c.hints = S("CardHintsBack");
      // Nobody here can do anything in this state, so the card asks for the match to be watched
      // until it moves on.
      c.watch = true;
      return;
    case MatchState::Live:
      return LiveCard(m, c);
    default:
      c.look.heading = S("OverHeading");
      AddBack(c);
      c.hints = S("CardHintsBack");
  }
}

// When the match cannot be played here, Accept is left out and the machine's or game's reason is
// given. Decline stays, so the challenger need not wait for the time to run out.
void MatchesScreen::AnswerCard(const MoneyMatchView& m, MoneyMatchCardState& c) {
  const std::array<SideView, 2> sides = Sides(cx_, m);
  const bool both = sides[0].here && sides[1].here;
  const int challenger_place = PlaceOf(m, m.challenger.username);
  const std::array<PlacedSide, 2> placed = Placed(cx_, m);
  c.look.heading = S("ChallengeHeading");
  c.look.status[challenger_place - 1] = CardText{S("SideChallenger"), Look::Colors.Dim};
  // Places count from 1 and the array from 0. With the challenger in place 1 the statuses go to
  // index 0 and 1; in place 2, to index 1 and 0.
  c.look.status[2 - challenger_place] =
      CardText{S("SideAnswers"), placed[2 - challenger_place].color};
  const std::optional<std::string> machine = MachineProblem(cx_);
  const bool can = EngineCan(cx_, m.mode) && !machine;
  const std::string stake = Money(m.stake_minor, m.currency);
  c.look.body = {F("AnswerText", {SongsText(cx_.theme, m.songs), stake})};
  if (can) c.look.body.push_back(S("AnswerDetail"));
  if (!can) {
    c.look.heading =
        both ? F("NoticeChallengeFor", {Name(m.challenger.username), Name(m.opponent.username)})
             : F("AnswerHeadingCant", {Name(m.challenger.username)});
    c.machine = machine ? S(("Machine" + *machine).c_str())
                        : S(m.mode == MatchMode::Local ? "UpdateSideBySide" : "UpdateOnline");
  }
  const std::string id = m.id;
  const std::string challenged = m.opponent.username;
  const std::string challenger = m.challenger.username;
  // With both players here only the challenged one may answer; who makes Input ignore the other's
  // buttons, apart from Back, and makes Tap ignore the screen.
  if (both) c.who = sides[1].here->pn;
  if (can)
    AddButton(c, "Accept", CardButtonKind::Primary, [this, id, challenged, challenger](auto) {
      ErrorContext context;
      context.opponent = challenger;
      // The match is looked up again at the press, since the one this card was drawn from may have
      // been replaced.
      const MoneyMatchView* v = Any(cx_, id);
      context.currency = v ? &v->currency : nullptr;
      if (Here(cx_).size() >= 2) context.player = challenged;
      Request(
          "Accepting", challenged,
          [this, id](const PlayerHere& p, MatchDone done) { Accept(cx_, p, id, std::move(done)); },
          nullptr, context);
      request_.problem = request_.problem;
    });
  auto decline = [this, id, challenged](auto) {
    Request(
        "Declining", challenged,
        [this, id](const PlayerHere& p, MatchDone done) { Decline(cx_, p, id, std::move(done)); },
        nullptr);
  };
  AddButton(c, "Decline", CardButtonKind::Ending, decline);
  // With both here and able to play, Back itself declines, so no button for going back is offered.
  if (!both || !can) AddBack(c);
  if (both) {
    // Back means something different for each of the two: the challenged player declines with it,
    // and the challenger takes the challenge back.
    c.back = [decline] { decline(std::nullopt); };
    c.challenger_back = [this, id, challenger] {
      Request(
          "Cancelling", challenger,
          [this, id](const PlayerHere& p, MatchDone done) {
            Withdraw(cx_, p, id, std::move(done));
          },
          nullptr);
    };
    c.hints = F("AnswerHints", {Caps(Name(challenged)), Caps(Name(challenger))});
  }
  c.watch = true;
}

void MatchesScreen::SentCard(const MoneyMatchView& m, MoneyMatchCardState& c) {
  c.look.heading = S("SentHeading");
  const int challenger_place = PlaceOf(m, m.challenger.username);
  const int other_place = 3 - challenger_place;
  // The challenger's own view is preferred for the approval and its link, and the general one is
  // used where there is no own view.
  const MoneyMatchView* own = moneymatch::View(cx_, m.id, Lower(m.challenger.username));
  const bool approved = own ? own->own().approved : m.challenger.approved;
  const std::string url =
      !approved ? (own && !own->approve_url.empty() ? own->approve_url : m.approve_url)
                : std::string();
  const std::string them = Name(m.opponent.username);
  // The challenger may approve before the answer comes. While that is still open the card shows
  // the code; once it is done, or if there is no link, it shows text.
  if (!url.empty()) {
    c.look.layout = CardLayout::Code;
    c.look.code_url = url;
    const bool opened = opened_here_ == m.id;
    c.look.code_sides[challenger_place - 1] = {S(opened ? "OpenedHereStatus" : "SideScan"),
                                               Look::Colors.Gold,
                                               S(opened ? "OpenedHere" : "ApproveEarly")};
    c.look.code_sides[other_place - 1] = {S("SideNoAnswer"), Look::Colors.Gold,
                                          S("WaitingAnswerOnline")};
    AddOpenHere(c, url);
  } else {
    if (approved)
      c.look.status[challenger_place - 1] = CardText{S("SideApproved"), Look::Colors.Green};
    c.look.status[other_place - 1] = CardText{S("SideNoAnswer"), Look::Colors.Gold};
    c.look.body = {F("WaitingAnswer", {them}),
                   approved ? F("ApprovedEarly", {them}) : F("WaitingAnswerBody", {them})};
  }
  const std::string id = m.id, challenger = m.challenger.username;
  AddButton(c, "CancelMatch", CardButtonKind::Ending, [this, id, challenger](auto) {
    Request(
        "Cancelling", challenger,
        [this, id](const PlayerHere& p, MatchDone done) { Withdraw(cx_, p, id, std::move(done)); },
        nullptr);
  });
  AddBack(c);
  c.watch = true;
}

void MatchesScreen::ApprovingCard(const MoneyMatchView& m, MoneyMatchCardState& c) {
  const std::array<SideView, 2> sides = Sides(cx_, m);
  const std::array<PlacedSide, 2> placed = Placed(cx_, m);
  int to_approve = 0;
  // Counts the players here who still have to approve. 0 leaves only waiting for the other side,
  // and 2 changes the heading and rules out opening the page here, as it would not be clear whose
  // page that is.
  for (const SideView& s : sides)
    if (s.here && !s.approved) ++to_approve;
  const bool opened = opened_here_ == m.id && to_approve == 1;
  if (to_approve > 0) {
    c.look.heading = S(to_approve == 2 ? "ApproveBothHeading" : "ApproveHeading");
    c.look.layout = CardLayout::Code;
    c.look.code_url = ApprovalUrl(m);
    for (int i = 0; i < 2; ++i) {
      const SideView& s = placed[i].side;
      if (s.approved)
        c.look.code_sides[i] = {S("SideApproved"), Look::Colors.Green, {}};
      else if (s.here)
        c.look.code_sides[i] = {S(opened ? "OpenedHereStatus" : "SideScan"), Look::Colors.Gold,
                                S(opened ? "OpenedHere" : "ApproveHow")};
      else
        c.look.code_sides[i] = {S("SideWaiting"), Look::Colors.Gold, S("ApproveTheirs")};
    }
    if (to_approve == 1) AddOpenHere(c, c.look.code_url);
  } else {
    const SideView& them = !sides[0].here ? sides[0] : sides[1];
    c.look.heading = F("ApprovedHeading", {Name(them.username)});
    for (int i = 0; i < 2; ++i)
      c.look.status[i] = placed[i].side.approved ? CardText{S("SideApproved"), Look::Colors.Green}
                                                 : CardText{S("SideWaiting"), Look::Colors.Gold};
    c.look.body = {F("OtherApproving", {Name(them.username)}), S("ApproveText")};
  }
  const std::string id = m.id, challenger = m.challenger.username, challenged = m.opponent.username;
  const bool both = sides[0].here && sides[1].here;
  const bool challenged_here = sides[1].here != nullptr;
  const std::optional<PlayerNumber> challenged_side =
      challenged_here ? sides[1].here->pn : std::nullopt;
  AddButton(c, "CancelMatch", CardButtonKind::Ending,
            [this, id, challenger, challenged, both, challenged_here,
             challenged_side](std::optional<PlayerNumber> pn) {
              // Withdrawing belongs to the challenger and declining to the challenged player, so
              // Cancel has to know who pressed. With just the challenged player here it is theirs;
              // with both here the side decides, and a tap, which names no side, counts as the
              // challenger's.
              const bool theirs = challenged_here && (!both || (pn && pn == challenged_side));
              if (theirs)
                Request(
                    "Cancelling", challenged,
                    [this, id](const PlayerHere& p, MatchDone done) {
                      Decline(cx_, p, id, std::move(done));
                    },
                    nullptr);
              else
                Request(
                    "Cancelling", challenger,
                    [this, id](const PlayerHere& p, MatchDone done) {
                      Withdraw(cx_, p, id, std::move(done));
                    },
                    nullptr);
            });
  AddBack(c);
  c.watch = true;
}

// Handles local matches first and returns; the rest is online. There the cases are tried in order,
// from already in the room to joining it, and each that applies ends the card, so moving one
// changes which card is shown.
void MatchesScreen::LiveCard(const MoneyMatchView& m, MoneyMatchCardState& c) {
  c.look.heading = S("LiveHeading");
  if (const std::optional<std::string> machine = MachineProblem(cx_))
    c.machine = S(("Machine" + *machine).c_str());
  const bool played = SongsPlayed(m) > 0;
  const std::array<SideView, 2> sides = Sides(cx_, m);
  if (m.mode == MatchMode::Local) {
    // Without the token the songs cannot be played from here, so this card offers no more than the
    // way back.
    if (TokenGone(cx_, m)) {
      c.look.heading = S("TokenGoneHeading");
      c.look.body = {S("TokenGoneText")};
      AddBack(c);
      c.hints = S("CardHintsBack");
      return;
    }
    AddButton(c, "ToTheSongs", CardButtonKind::Primary,
              [this](auto) { LeaveFor(SelectMusicOrCourse(cx_.system)); });
    AddBack(c);
    const std::optional<LocalTurnInfo> turn =
        StoreOf(cx_).current == m.id ? LocalTurn(cx_) : std::nullopt;
    // The match began while this card was open, so the screen goes on to the songs by itself after
    // the pause. If no turn is known yet, the challenger picks, and it is the first song.
    if (c.went_live) {
      const std::string picker = turn ? turn->username : m.challenger.username;
      const int song = turn ? turn->song : 1;
      c.look.body = {OneSong(&m) ? F("LiveFirstPickOne", {Name(picker)})
                                 : F("LiveFirstPick", {Name(picker), static_cast<double>(song)})};
      c.look.clock = CardText{S("LiveGo"), Look::Colors.Dim};
      c.live_go = [this] { LeaveFor(SelectMusicOrCourse(cx_.system)); };
      return;
    }
    if (turn && !turn->username.empty()) {
      const int place = PlaceOf(m, turn->username);
      c.look.status[place - 1] = CardText{
          OneSong(&m) ? S("SidePicksOne") : F("SidePicks", {static_cast<double>(turn->song)}),
          Placed(cx_, m)[place - 1].color};
    }
    if (played) {
      c.look.layout = CardLayout::Scores;
      c.look.scores = ScoresOf(m);
    } else {
      c.look.body = {S("LiveRules"), S("LiveForfeit")};
    }
    return;
  }
  const CurrentMatch* here = OnlineHere(m);
  const bool out = here && here->dropped;
  // Shows the scores once a song has been played and the line as text before that. With scores on
  // the card the line survives only if as_note is set.
  auto scores_or = [&](const std::string& line, bool as_note) {
    if (played) {
      c.look.layout = CardLayout::Scores;
      c.look.scores = ScoresOf(m);
      if (as_note) c.look.note = line;
    } else {
      c.look.body = {line};
    }
  };
  auto back_alone = [&] {
    AddBack(c);
    c.hints = S("CardHintsBack");
  };
  // The first side that is here, or the second if neither is; mine.here can therefore be null and
  // is tested further down.
  const SideView& mine = sides[0].here ? sides[0] : sides[1];
  const SideView& them = sides[0].here ? sides[1] : sides[0];
  const std::optional<std::string> come_back =
      mine.here ? RejoinLine(cx_, m, mine.username) : std::nullopt;
  if (here && InRoom(cx_) && !out) {
    scores_or(S("InRoom"), false);
    // The player lost the room and is back in it, so the card returns to the room without waiting
    // for a press, after a pause of 0.4 seconds.
    if (c.was_out) {
      // Back in the room after it was lost: the room goes on with the match.
      c.live_pause = 0.4;
      c.live_go = [this] {
        if (const auto* back = cx_.functions.find(seam::BackToRoom)) (*back)();
        LeaveFor(kRoomScreen);
      };
    }
    AddButton(c, "BackToRoom", CardButtonKind::Primary, [this](auto) {
      if (const auto* back = cx_.functions.find(seam::BackToRoom)) (*back)();
      LeaveFor(kRoomScreen);
    });
    AddButton(c, "LeaveMatch", CardButtonKind::Ending, [this](auto) {
      // Only notes that the question is wanted and that it came from the card. The redraw then
      // lands in LeaveQuestion, and keeping on playing returns to this card.
      HandOffOf(cx_).open_mode = OpenMode::Leave;
      HandOffOf(cx_).leave_from = "card";
      DrawCard();
    });
    return;
  }
  // Nobody of this match is here, so there is nothing to offer but the way back, and the match is
  // not watched either.
  if (!mine.here) return back_alone();
  c.watch = true;
  if (TooOld(cx_)) {
    c.look.body = {S("UpdateGameText")};
    c.refused = S("UpdateGameRoom");
    if (come_back) c.look.clock = CardText{*come_back, Look::Colors.Gold};
    return back_alone();
  }
  // The match is open in another place; the button takes it over here, and the redraw shows what
  // became of it.
  if (here && Elsewhere(cx_)) {
    c.look.heading = S("ElsewhereHeading");
    c.look.body = {S("ElsewhereText"), S("ElsewhereDetail")};
    AddButton(c, "Rejoin", CardButtonKind::Primary, [this](auto) {
      RejoinNow(cx_);
      DrawCard();
    });
    AddBack(c);
    return;
  }
  // While the connection is being checked there is no button to rejoin, as it is not yet settled
  // whether that is needed.
  if (out && Checking(cx_)) {
    c.look.body = {S("RejoinText")};
    c.look.clock = CardText{S("Checking"), Look::Colors.Dim};
    return back_alone();
  }
  if (here && Rejoining(cx_)) {
    c.look.pink = true;
    c.look.heading = S("RejoiningHeading");
    scores_or(S("RejoiningText"), true);
    c.look.clock = come_back ? CardText{*come_back, Look::Colors.Gold}
                             : CardText{S("RoomRejoining"), Look::Colors.Dim};
    return back_alone();
  }
  // Joining counts as a return when the time to come back is running, when a song after the first
  // is due, or when the room was lost. On song 2 of 3 the button reads Rejoin even with no clock
  // running.
  const bool rejoin = (mine.here && RejoinLeft(cx_, m, mine.username)) || SongOf(m) > 1 || out;
  if (rejoin) {
    c.look.pink = true;
    c.look.heading = S("RejoinHeading");
    if (come_back) {
      c.look.clock = CardText{*come_back, Look::Colors.Gold};
      scores_or(S("RejoinText"), false);
    } else {
      c.look.clock.reset();
      const std::string no_clock =
          F("RejoinTextNoClock",
            {Name(them.username), Clock(cx_.theme, ClockSeconds(cx_, MatchClock::Rejoin))});
      if (played) {
        scores_or(no_clock, true);
      } else {
        c.look.body = {S("RejoinText"), no_clock};
      }
    }
  } else {
    c.look.body = {F("PlayText", {Name(them.username)})};
  }
  const bool joinable = cx_.multiplayer != nullptr;
  // Undoes what the part above may have put on the card, scores and note included, since without
  // multiplayer the match cannot be joined from here at all.
  if (!joinable) {
    c.look.layout = CardLayout::Text;
    c.look.body = {S("UpdateOnline")};
    c.look.note.clear();
    return back_alone();
  }
  if (!rejoin && !EngineCan(cx_, MatchMode::Online))
    c.look.body = {S("UpdateOnlinePlay"),
                   F("UpdateOnlinePlay2", {Name(them.username), Name(them.username)})};
  // The name and match are copied, as the button or the pause may use them after this match has
  // been replaced.
  auto join = [this, id = m.id, username = mine.here->username()] { JoinRoom(id, username); };
  if (here && Checking(cx_)) {
    c.look.clock = CardText{S("Checking"), Look::Colors.Dim};
  } else if (!rejoin && c.went_live) {
    c.look.clock = CardText{S("LiveJoin"), Look::Colors.Dim};
    c.live_go = join;
  }
  AddButton(c, rejoin ? "Rejoin" : "Play", CardButtonKind::Primary, [join](auto) { join(); });
  AddBack(c);
}

// Asks the player who wants to leave, or the master player if none was noted. If that side has
// nobody signed in, the first side of the match that is here stands in, and with no one at all the
// result card is drawn instead.
void MatchesScreen::LeaveQuestion(const MoneyMatchView& m, MoneyMatchCardState& c) {
  MoneyMatchHandOff& h = HandOffOf(cx_);
  const std::optional<PlayerNumber> asking = h.leaving.value_or(cx_.players.master_player());
  const PlayerHere* leaver = asking ? OnSide(cx_, *asking) : nullptr;
  const std::array<SideView, 2> sides = Sides(cx_, m);
  if (!leaver) leaver = sides[0].here ? sides[0].here : sides[1].here;
  if (!leaver) return ResultCard(m, c);
  const std::string leaver_name = leaver->username();
  const MoneyMatchSide& stays = OtherOf(m, leaver_name);
  c.look.pink = true;
  c.look.heading =
      m.mode == MatchMode::Online ? S("LeaveHeading") : F("LeaveHeadingHere", {Name(leaver_name)});
  Names(m, c);
  c.look.body = {F("LeaveText", {Name(stays.username), Money(m.stake_minor, m.currency)}),
                 S("LeaveDetail")};
  // Side by side the other player must not answer for the one leaving, so the card takes that
  // side's buttons and no taps.
  if (m.mode == MatchMode::Local) c.who = asking;
  auto keep = [this, mode = m.mode] {
    MoneyMatchHandOff& ho = HandOffOf(cx_);
    ho.open_mode = OpenMode::None;
    // Taken out so that it is used once. Asked from the card, the question just gives way to the
    // card; asked from elsewhere, it goes back to the screen named, or to the room or the song
    // choice if none was.
    const std::optional<std::string> from = std::exchange(ho.leave_from, std::nullopt);
    if (from == "card") return DrawCard();
    ho.after.reset();
    LeaveFor(from                        ? *from
             : mode == MatchMode::Online ? std::string(kRoomScreen)
                                         : SelectMusicOrCourse(cx_.system));
  };
  AddButton(c, "KeepPlaying", CardButtonKind::Primary, [keep](auto) { keep(); });
  const std::string id = m.id;
  const bool online = m.mode == MatchMode::Online;
  AddButton(c, "Forfeit", CardButtonKind::Ending, [this, id, leaver_name, online](auto) {
    ErrorContext context;
    context.forfeit = true;
    Request(
        "Forfeiting", leaver_name,
        [this, id](const PlayerHere& p, MatchDone done) { Forfeit(cx_, p, id, std::move(done)); },
        [this, online](bool ok, const MoneyMatchView*, const std::optional<ApiError>&) {
          // A failed forfeit changes nothing here: the question stays, and Request has already put
          // the reason on the card.
          if (!ok) return;
          MoneyMatchHandOff& ho = HandOffOf(cx_);
          if (online) {
            FinishWithMatch(cx_);
            // The match's room is no place to return to after a forfeit, so the way back leads to
            // what lay behind the room, or to the title menu.
            if (ho.back == kRoomScreen)
              ho.back =
                  std::exchange(ho.after_room, std::nullopt).value_or(cx_.branch.ask("TitleMenu"));
          }
          // From here on the same card shows the result, drawn at once since the mode is tested
          // before the state.
          ho.open_mode = OpenMode::Result;
          ho.leave_from.reset();
          DrawCard();
        },
        context);
  });
  // Back is the harmless answer: it keeps playing and never forfeits.
  c.back = keep;
  c.hints = online ? S("LeaveHintsOne") : moneymatch::Hint(cx_, "LeaveHints", leaver_name);
}

// Says where the stakes are and sets the colour to go with it: green once they are paid, gold
// before that. Gives nothing when there is no money to speak of, and color is set to gold even
// then.
std::optional<std::string> MatchesScreen::MoneyLine(const MoneyMatchView& m, Color& color) {
  color = Look::Colors.Gold;
  const bool moving = m.state == MatchState::Settling || m.state == MatchState::Cancelling;
  bool slow = false;
  if (moving) {
    // try_emplace keeps the time at which the move was first seen, however often the card is
    // redrawn. First seen at 100 seconds, it counts as slow from 140 on. The count starts when
    // this screen sees it, not when the transfer began.
    auto [it, fresh] = money_seen_.try_emplace(m.id, cx_.clock.seconds());
    slow = cx_.clock.seconds() - it->second >= kSlowMoney;
  }
  if (m.state == MatchState::Settling)
    return slow ? F("PayoutOnItsWay", {Name(m.winner)}) : MoneyMoving(cx_, &m);
  if (m.state == MatchState::Settled && !m.winner.empty()) {
    color = Look::Colors.Green;
    return F("Paid", {Name(m.winner), Payout(m)});
  }
  if (m.state == MatchState::Cancelling) return slow ? S("StakesOnTheirWay") : MoneyMoving(cx_, &m);
  return std::nullopt;
}

// Chooses the texts by how the match ended. The order matters: a match not yet decided comes
// first, then one left unpaid, and the tests for an expired match run from never agreed on through
// never begun to cut short.
void MatchesScreen::ResultCard(const MoneyMatchView& m, MoneyMatchCardState& c) {
  Names(m, c);
  const bool played = SongsPlayed(m) > 0;
  const bool returned = m.state == MatchState::Cancelled;
  // A declined match may not carry the outcome as well, so its state is enough.
  const MatchOutcome outcome = m.state == MatchState::Declined ? MatchOutcome::Declined : m.outcome;
  Color money_color = Look::Colors.Gold;
  const std::optional<std::string> money = MoneyLine(m, money_color);
  auto clock = [&](const std::optional<std::string>& text, Color color) {
    if (text) c.look.clock = CardText{*text, color};
  };
  auto money_clock = [&] { clock(money, money_color); };
  auto returned_clock = [&] {
    if (money)
      money_clock();
    else
      clock(S("Returned"), Look::Colors.Green);
  };
  auto scores = [&](std::optional<int> winner) {
    c.look.layout = CardLayout::Scores;
    c.look.scores = ScoresOf(m);
    c.look.scores->winner = winner;
  };
  auto text = [&](std::string line) { c.look.body = {std::move(line)}; };
  const std::array<SideView, 2> sides = Sides(cx_, m);
  if (!Over(&m)) {
    c.look.heading = S("DecidingHeading");
    scores(std::nullopt);
    // With a time to decide by, the line counts down to it; without one it says only that the
    // decision is being made.
    const std::optional<std::string> left = Countdown(cx_, m.times.decide_at);
    if (left)
      clock(DecideLine(cx_, m, *left), Look::Colors.Gold);
    else
      clock(S("Deciding"), Look::Colors.Dim);
  } else if (m.unpaid) {
    c.look.heading = S("Heading_refunded");
    if (played) {
      scores(std::nullopt);
      c.look.note = S("Body_refunded");
    } else {
      text(S("Body_refunded"));
    }
    returned_clock();
  } else if ((outcome == MatchOutcome::Won || outcome == MatchOutcome::Forfeit) &&
             !m.winner.empty()) {
    c.look.heading = F("WinsHeading", {Name(m.winner), Payout(m)});
    const int place = PlaceOf(m, m.winner);
    // Place 1 puts the winner at index 0 and the loser at index 1; place 2 the other way round.
    c.look.status[place - 1] = CardText{S("SideWinner"), Look::Colors.Gold};
    if (outcome == MatchOutcome::Forfeit)
      c.look.status[2 - place] = CardText{S("SideLeft"), Look::Colors.Pink};
    if (played)
      scores(place);
    else
      text(S("NoSongsPlayed"));
    money_clock();
  } else if (outcome == MatchOutcome::Draw) {
    c.look.heading = S("Heading_draw");
    scores(std::nullopt);
    if (money)
      money_clock();
    else if (returned)
      clock(S("Returned"), Look::Colors.Green);
  } else if (outcome == MatchOutcome::Declined) {
    c.look.heading = S("Heading_declined");
    text(F("Body_declined", {Name(m.opponent.username)}));
  } else if (outcome == MatchOutcome::Withdrawn) {
    c.look.heading = S("Heading_withdrawn");
    text(F("Body_withdrawn", {Name(m.challenger.username)}));
  } else if (outcome == MatchOutcome::Unapproved) {
    c.look.heading = S("Heading_unapproved");
    const std::array<PlacedSide, 2> placed = Placed(cx_, m);
    for (int i = 0; i < 2; ++i)
      c.look.status[i] = placed[i].side.approved ? CardText{S("SideApproved"), Look::Colors.Green}
                                                 : CardText{S("SideNotApproved"), Look::Colors.Dim};
    // Names the one player who did not approve, or speaks of both when neither did.
    if (!m.challenger.approved && !m.opponent.approved)
      text(S("Body_unapproved_both"));
    else
      text(F("Body_unapproved",
             {Name(m.challenger.approved ? m.opponent.username : m.challenger.username)}));
  } else if (outcome == MatchOutcome::Unanswered ||
             (outcome == MatchOutcome::Expired && m.times.agreed_at.empty())) {
    c.look.heading = S("Heading_unanswered");
    text(F("Body_unanswered", {Name(m.opponent.username)}));
  } else if (outcome == MatchOutcome::Expired && m.times.live_at.empty()) {
    // Both sides had agreed, but the match never went live, so there are no scores to show. The
    // wording depends on whether the stakes are already back.
    c.look.heading = S("Heading_expired");
    text(S(returned ? "Body_expired_open" : "Body_expired_open_moving"));
    money_clock();
  } else if (outcome == MatchOutcome::Expired) {
    c.look.heading = S("Heading_expired");
    // This match did go live and then ran out of time. Scores are shown only if a song was played.
    if (played) {
      scores(std::nullopt);
      c.look.note = S("Body_expired_short");
      returned_clock();
    } else {
      text(S(returned ? "Body_expired" : "Body_expired_short"));
      money_clock();
    }
  } else if (outcome == MatchOutcome::Refused) {
    c.look.heading = S("Heading_refused");
    const std::optional<RefusedStake> r = Refused(cx_, m);
    if (r && r->reason)
      text(F("Body_refused_yours", {*r->reason}));
    else if (r && !r->username.empty())
      text(F("Body_refused_of", {Name(r->username)}));
    else
      text(S("Body_refused"));
  } else if (outcome == MatchOutcome::NoShow || outcome == MatchOutcome::NoSongs) {
    const bool show = outcome == MatchOutcome::NoShow;
    c.look.heading = S(show ? "Heading_no_show" : "Heading_no_songs");
    text(S(show ? (returned ? "Body_no_show" : "Body_no_show_short")
                : (returned ? "Body_no_songs" : "Body_no_songs_short")));
    money_clock();
  } else {
    c.look.heading = S("OverHeading");
    text(OutcomeText(m));
  }
  (void)sides;
  AddButton(c, "Continue", CardButtonKind::Primary, [this](auto) { LeaveCard(); });
  if (Over(&m)) {
    if (const PlayerHere* by = RematchBy(cx_, m)) {
      // Read before the button is added, so it is the index that button will have.
      c.rematch = c.look.buttons.size();
      c.rematch_note = F("RematchNote", {Name(OtherOf(m, by->username()).username)});
      const std::string id = m.id;
      AddButton(c, "Rematch", CardButtonKind::Primary, [this, id](std::optional<PlayerNumber> pn) {
        const MoneyMatchView* match = Any(cx_, id);
        // Chosen again at the press, now with the side that pressed, so either of two players can
        // ask for the rematch. If neither may any more, the press does nothing.
        const PlayerHere* sender = match ? RematchBy(cx_, *match, pn) : nullptr;
        if (!match || !sender) return;
        // A copy, because the rematch is sent and answered after the stored match may have
        // changed.
        const MoneyMatchView copy = *match;
        ErrorContext context;
        context.opponent = OtherOf(copy, sender->username()).username;
        Request(
            "Sending", sender->username(),
            [this, copy](const PlayerHere& p, MatchDone done) {
              Rematch(cx_, copy, p, std::move(done));
            },
            [this, copy](bool ok, const MoneyMatchView* fresh, const std::optional<ApiError>&) {
              if (!ok || !fresh) return;
              // Ends the old match before the new card opens: the result mode is turned off, and
              // the played match is finished if it was this one. A screen that was to follow the
              // result becomes the way back, so that the new match is not skipped on the way
              // there.
              request_ = {};
              MoneyMatchHandOff& ho = HandOffOf(cx_);
              ho.open_mode = OpenMode::None;
              if (StoreOf(cx_).current == copy.id) FinishWithMatch(cx_);
              if (ho.after) ho.back = std::exchange(ho.after, std::nullopt);
              const std::string next = fresh->id;
              Later([this, next] { ViewCard(next); });
            },
            context);
      });
    }
  }
  c.back = [this] { LeaveCard(); };
  c.hints = S(c.look.buttons.size() >= 2 ? "CardHints" : "ResultHints");
  // Goes on watching after the end while the money is still moving, so that the line about it
  // changes once it has arrived.
  c.watch = !Over(&m) || m.state == MatchState::Settling || m.state == MatchState::Cancelling;
}

// The way out of a result. The played match is finished if it is over, and then the screen that
// was waiting in the hand-off comes next, or the list if there was none.
void MatchesScreen::LeaveCard() {
  MoneyMatchHandOff& h = HandOffOf(cx_);
  h.open_mode = OpenMode::None;
  const std::string& current = StoreOf(cx_).current;
  if (!current.empty() && Over(Any(cx_, current))) FinishWithMatch(cx_);
  if (h.after) {
    // Taken out of the hand-off as it is used, so it does not send a later card the same way.
    const std::string to = *std::exchange(h.after, std::nullopt);
    return LeaveFor(to);
  }
  Later([this] { ViewList(); });
}

// Runs one request for a card: it marks the card busy, sends, and on the answer clears the mark,
// words a failure, calls after and redraws. Nothing is sent if the named player is not here or
// another request is still under way, which keeps a double press from sending twice.
void MatchesScreen::Request(
    const char* status, const std::string& username,
    const std::function<void(const PlayerHere&, MatchDone)>& send,
    std::function<void(bool, const MoneyMatchView*, const std::optional<ApiError>&)> after,
    ErrorContext context) {
  const PlayerHere* player = Player(cx_, username);
  if (!player || request_.busy) return;
  request_.busy = true;
  request_.status = S(status);
  request_.problem.clear();
  // Drawn before sending, so that the card shows the request as running whenever the answer comes.
  DrawCard();
  std::weak_ptr<MatchesScreen> weak = weak_from_this();
  const std::string id = card_id_.value_or("");
  const bool accepting = std::string_view(status) == "Accepting";
  std::optional<MoneyMatchCurrency> currency;
  // context.currency may point into a stored match, so the currency itself is copied and the
  // pointer set again in the callback, to the copy it holds.
  if (context.currency) currency = *context.currency;
  send(*player, [weak, after, context, currency, id, accepting](
                    bool ok, const MoneyMatchView* match, const std::optional<ApiError>& error) {
    std::shared_ptr<MatchesScreen> s = weak.lock();
    if (!s || s->leaving_) return;
    s->request_.busy = false;
    s->request_.status.clear();
    if (!ok) {
      ErrorContext words = context;
      words.currency = currency ? &*currency : nullptr;
      std::string text = ErrorText(s->cx_, error ? &*error : nullptr, words);
      // When accepting fails, the reason is set into a sentence which says that nothing was
      // agreed; its own full stop is taken off first.
      if (accepting) {
        if (text.ends_with(".")) text.pop_back();
        text = FormatPrintf(s->S("NothingAgreed"), {text});
      }
      s->request_.problem = text;
      // A failure can mean that the match has moved on in the meantime, so it is read again.
      if (!id.empty()) ReadAll(s->cx_, id);
    }
    // Comes before the redraw, so what it changes, such as the mode, is already on the card that
    // gets drawn.
    if (after) after(ok, match, error);
    s->DrawCard();
  });
}

// ---- Input ----

void MatchesScreen::Press(std::size_t index, std::optional<PlayerNumber> pn) {
  // An index past the last button does nothing; this also covers Start on a card without buttons,
  // where the focus is still 1.
  if (index >= card_.presses.size() || request_.busy) return;
  if (cx_.clock.seconds() - card_.opened < kPressGuard) return;
  card_.look.focus = static_cast<int>(index) + 1;
  PlayCommonSound("start");
  // Copied before the call, because a press usually redraws the card, which replaces card_.presses
  // and would destroy the function while it runs.
  std::function<void(std::optional<PlayerNumber>)> press = card_.presses[index];
  press(pn);
}

// Handles the buttons on the card; the other views have their own lists. It returns false on every
// path, so it never claims an event.
bool MatchesScreen::Input(const InputEvent& event) {
  const ButtonEvent* b = FirstPress(event);
  // Noted in every view and before any other test, because the load started in Enter asks whether
  // a player has begun to choose.
  if (b) pressed_ = true;
  if (!b || leaving_ || view_ != View::Card || !b->PlayerNumber || request_.busy) return false;
  const std::string& g = b->GameButton;
  const PlayerNumber pn = *b->PlayerNumber;
  // The one thing the other player may do while a question is put to somebody else: the
  // challenger's Back withdraws the challenge.
  if (card_.who && card_.challenger_back && pn != *card_.who && g == "Back") {
    PlayCommonSound("cancel");
    std::function<void()> back = card_.challenger_back;
    back();
    return false;
  }
  // Only that player's own controls answer a question put to them.
  if (card_.who && pn != *card_.who) return false;
  const int n = static_cast<int>(card_.look.buttons.size());
  int d = 0;
  if (g == "Left" || g == "MenuLeft" || g == "Up" || g == "MenuUp") d = -1;
  if (g == "Right" || g == "MenuRight" || g == "Down" || g == "MenuDown") d = 1;
  if (d != 0) {
    if (n < 2) return false;
    // Goes round in both directions. With three buttons and the focus on 1, a step left gives -1,
    // then 2, and so button 3.
    card_.look.focus = ((card_.look.focus - 1 + d) % n + n) % n + 1;
    PlayCommonSound("value");
    if (card_widget_) card_widget_->Draw();
  } else if (g == "Start") {
    Press(static_cast<std::size_t>(card_.look.focus - 1), pn);
  } else if ((g == "Back" || g == "Select") && card_.back &&
             cx_.clock.seconds() - card_.opened >= kPressGuard) {
    PlayCommonSound("cancel");
    // Copied for the same reason as in Press: going back may redraw the card and replace the
    // function being run.
    std::function<void()> back = card_.back;
    back();
  }
  return false;
}

void MatchesScreen::Tap(double x, double y) {
  // A question put to one player takes only that player's own controls, never a tap.
  if (leaving_ || view_ != View::Card || card_.who || !card_widget_) return;
  const std::optional<int> at = card_widget_->ButtonAt(x, y);
  if (!at) return;
  // Marked as handled only when a button was hit, so other taps remain free for gestures.
  if (cx_.online.touch) cx_.online.touch->SetGestureHandled();
  // ButtonAt counts from 1 and Press from 0. A tap names no player, and each button decides for
  // itself what that means.
  Press(static_cast<std::size_t>(*at - 1), std::nullopt);
}

void InstallMatchesScreen(const MoneyMatchContext& cx) {
  Look::InstallScreenForm<MatchesScreen>(cx, cx.screens, kMatchesScreen);
}

}  // namespace qlv::moneymatch
