/*
 * Queues news about money matches and shows it one piece at a time on a panel that comes down,
 * stays a while and goes up. A message reaches `Heard`, waits in `NoticeQueue`, and is taken by
 * `LookAtQueue` once no notice is up and the top screen allows one; its truth and words are worked
 * out only then, so stale news is dropped. Screen and menu changes run `WaitCheck` first, which
 * may send the notice back to the queue. A tap, SELECT and the exported function end in
 * `Notices::Open`. The handlers share one `Notices`, which refers to the context and must not
 * outlive it.
 */
#include "moneymatch/screens/notices.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "look/chrome.hpp"
#include "look/common_sound.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/titles.hpp"
#include "moneymatch/clock.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/reading.hpp"
#include "moneymatch/screens/routing.hpp"
#include "moneymatch/text_fit.hpp"
#include "moneymatch/words.hpp"
#include "online/context.hpp"
#include "platform/display.hpp"
#include "platform/input.hpp"
#include "platform/messages.hpp"
#include "platform/screens.hpp"
#include "platform/sound_objects.hpp"
#include "platform/theme.hpp"
#include "platform/touch_controls.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/runtime.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "scene/timers.hpp"

namespace qlv::moneymatch {

namespace {

// These are prefixes, so `ScreenGameplay` also covers longer names that begin with it. On such
// screens notices stay queued, and one that is up is taken down; the matches screen, where a
// notice would lead, is among them.
constexpr std::array<std::string_view, 7> kWaitingScreens = {
    "ScreenGameplay", "ScreenEdit",     "ScreenInit",      "ScreenLogo",
    kMatchesScreen,   "ScreenPractice", "ScreenHeartEntry"};
// Also prefixes. A notice may come down on these screens but cannot be opened from them, so
// `HintOf` gives no hint there.
constexpr std::array<std::string_view, 3> kNeverOpensFrom = {
    "ScreenEvaluation", "ScreenPlayerOptions", "ScreenProfileSave"};

bool StartsWithAny(std::string_view screen, std::span<const std::string_view> starts) {
  return std::any_of(starts.begin(), starts.end(),
                     [screen](std::string_view s) { return screen.starts_with(s); });
}

std::string Say(const MoneyMatchContext& cx, const char* key, const std::vector<Value>& args = {}) {
  // Without arguments the string is returned as it stands and is not run through the formatter, so
  // a lone percent sign in it is harmless.
  const std::string text = cx.theme.get_string(kStrings, key);
  return args.empty() ? text : FormatPrintf(text, args);
}

// The match the notice speaks of: the view kept for its player, else as anyone here sees it.
const MoneyMatchView* MatchOf(const MoneyMatchContext& cx, const Notice& n) {
  if (const MoneyMatchView* v = View(cx, n.id, n.username)) return v;
  return Any(cx, n.id);
}

std::string PlayerName(const MoneyMatchContext& cx, const std::string& username) {
  const PlayerHere* p = Player(cx, username);
  return p ? p->name() : username;
}

// A name that is not the challenger's gives the challenger, so a name on neither side still gets a
// valid side back.
const MoneyMatchSide& OtherSide(const MoneyMatchView& m, std::string_view username) {
  return SameName(m.challenger.username, username) ? m.opponent : m.challenger;
}

bool Again(const MoneyMatchContext& cx, const MoneyMatchView& m, const Notice& n) {
  // One sign is enough for the rejoin wording: a rejoin clock that runs for this player, a song
  // past the first, or the match played here having been dropped.
  if (RejoinLeft(cx, m, n.username)) return true;
  if (m.song.value_or(0) > 1) return true;
  const LiveState& s = LiveOf(cx);
  return s.current && s.current->id == n.id && s.current->dropped;
}

}  // namespace

bool NoticeQueue::Push(Notice n) {
  // Only waiting notices are compared. The one on show has already left the queue, and `opened`
  // plays no part in `same`.
  if (std::any_of(waiting_.begin(), waiting_.end(), [&n](const Notice& w) { return w.same(n); }))
    return false;
  waiting_.push_back(std::move(n));
  return true;
}

// Unlike `Push`, this makes no check for duplicates; `WaitCheck` uses it so that an interrupted
// notice comes back before later news.
void NoticeQueue::PushFront(Notice n) {
  waiting_.push_front(std::move(n));
}

std::optional<Notice> NoticeQueue::Take() {
  if (waiting_.empty()) return std::nullopt;
  Notice n = std::move(waiting_.front());
  waiting_.pop_front();
  return n;
}

bool NoticeWaitsOn(std::string_view screen, bool menu_open, bool live) {
  if (StartsWithAny(screen, kWaitingScreens)) return true;
  // Song selection holds notices back only while its menu has the controls or a match is live;
  // otherwise they may come down there.
  return screen.starts_with("ScreenSelectMusic") && (menu_open || live);
}

bool NoticeOpensFrom(std::string_view screen, bool menu_open, bool live) {
  // Opening is stricter than showing: the screen must not be a waiting one nor begin with a name
  // in `kNeverOpensFrom`. `ScreenMultiplayer` is compared whole, so longer names that start with
  // it are not shut out.
  return !NoticeWaitsOn(screen, menu_open, live) && !StartsWithAny(screen, kNeverOpensFrom) &&
         screen != "ScreenMultiplayer";
}

bool SelectOpensOn(std::string_view screen) {
  return screen == "ScreenTitleMenu" || screen.starts_with("ScreenSelectMusic");
}

NoticePlace PlaceOf(double screen_w, double screen_h, bool big_title) {
  NoticePlace p;
  // The panel keeps 24 free on each side until it reaches 640: a screen 600 wide gives 552, one
  // 854 wide gives 640. As `y` is the middle and `h` is 96, a `y` of 86 spans 38 to 134.
  p.w = std::min(screen_w - 48, 640.0);
  const bool portrait = screen_h > screen_w;
  p.over_title = big_title && !portrait;
  p.y = portrait ? 150 : (p.over_title ? 54 : 86);
  return p;
}

bool StillTrue(const MoneyMatchContext& cx, const Notice& n) {
  // This kind turns on the player being absent, so it is settled before the view is asked for;
  // signing in again makes the notice stale.
  if (n.kind == "SignedOut") return Player(cx, n.username) == nullptr;
  // The match already current here needs no "Ready" notice, and once play is live its other
  // notices are dropped too.
  if (StoreOf(cx).current == n.id && (n.kind == "Ready" || Live(cx))) return false;
  const MoneyMatchView* v = View(cx, n.id, n.username);
  // Only the player's own view counts here, without the fallback to another's view that `MatchOf`
  // has, because `needs` is read for this player.
  if (!v) return false;
  if (n.kind == "Challenge") return v->needs == MatchNeeds::Answer;
  if (n.kind == "Approve") return v->needs == MatchNeeds::Approve;
  if (n.kind == "Ready") return v->needs == MatchNeeds::Play || v->needs == MatchNeeds::Pick;
  return false;
}

std::optional<NoticeWords> WordsOf(const MoneyMatchContext& cx, const Notice& n) {
  const MoneyMatchView* m = MatchOf(cx, n);
  if (!m) return std::nullopt;
  // With two players here the headings for a challenge and an approval also name the player they
  // are meant for.
  const bool two_here = Here(cx).size() > 1;
  const std::string player = PlayerName(cx, n.username);
  const std::string other = NameOf(cx, OtherSide(*m, n.username));
  NoticeWords w;
  if (n.kind == "Challenge") {
    const std::string challenger = NameOf(cx, m->challenger);
    w.heading = two_here ? Say(cx, "NoticeChallengeFor", {challenger, player})
                         : Say(cx, "NoticeChallenge", {challenger});
    w.detail = Terms(cx.theme, TermsOf(*m));
  } else if (n.kind == "Approve") {
    w.heading = two_here ? Say(cx, "NoticeApproveFor", {player}) : Say(cx, "NoticeApprove");
    const std::string each = Say(cx, "NoticeApproveDetail", {Money(m->stake_minor, m->currency)});
    // Only the challenger is also told that the opponent accepted; the opponent gets the stake
    // line alone.
    w.detail = SameName(m->challenger.username, n.username)
                   ? Say(cx, "NoticeAccepted", {NameOf(cx, m->opponent)}) + " " + each
                   : each;
  } else if (n.kind == "Ready") {
    if (Again(cx, *m, n)) {
      w.heading = Say(cx, "NoticeRejoin", {other});
      // The clock may be missing even when this is a rejoin, since `Again` also answers yes for a
      // later song or a dropped match. The words then leave the time out.
      const std::optional<double> left = RejoinLeft(cx, *m, n.username);
      w.detail = left ? Say(cx, "NoticeRejoinDetail", {Clock(cx.theme, left)})
                      : Say(cx, "NoticeRejoinDetailNoClock");
    } else {
      w.heading = Say(cx, "NoticeReady", {other});
      w.detail = Terms(cx.theme, TermsOf(*m));
    }
  } else if (n.kind == "SignedOut") {
    w.heading = Say(cx, "NoticeSignedOut", {player});
    const std::optional<double> left = SignedOutLeft(cx, n.id, n.username);
    w.detail = left ? Say(cx, "NoticeSignedOutDetail", {Clock(cx.theme, left), other})
                    : Say(cx, "NoticeSignedOutDetailNoClock", {other});
  } else {
    return std::nullopt;
  }
  return w;
}

namespace {

bool MenuOpen(const MoneyMatchContext& cx) {
  return cx.menu_open;
}

}  // namespace

std::string HintOf(const MoneyMatchContext& cx, const Notice& n, std::string_view screen) {
  if (n.kind == "SignedOut") return {};
  const bool opens = NoticeOpensFrom(screen, MenuOpen(cx), Live(cx));
  // Where touch comes first, a tap works on every screen that opens notices. Elsewhere the hint
  // also needs a screen where SELECT is listened to, so an empty hint does not mean that a tap
  // would fail.
  if (Look::TouchFirst(cx.system)) return opens ? Say(cx, "NoticeTap") : std::string();
  return opens && SelectOpensOn(screen) ? Say(cx, "NoticeSelect") : std::string();
}

namespace {

// The notices' opening, for `QLV.MoneyMatch.OpenNotice` (a re-run of the scripts keeps it).
struct NoticeOpener {
  std::function<bool()> open;
};

enum class Stage { Idle, ComingDown, Up, GoingUp };

// The module while the run lasts: the queue, the notice up and its pieces.
struct Notices {
  const MoneyMatchContext& cx;
  scene::Frame* root = nullptr;
  scene::Frame* panel = nullptr;
  scene::Frame* glass = nullptr;
  scene::Frame* heading = nullptr;
  scene::Text* detail = nullptr;
  scene::Text* hint = nullptr;
  NoticeQueue queue;
  std::optional<Notice> up;
  NoticePlace place;
  Stage stage = Stage::Idle;
  // `step` carries the notice through its stages one after another, `look` delays the next look at
  // the queue, and `refresh` keeps the detail line current while a notice is up.
  scene::Timer step, look, refresh;
  Subscription select;

  explicit Notices(const MoneyMatchContext& c) : cx(c) {}

  std::string Top() const { return cx.screens.top_screen_name(); }
  bool BigTitle() const {
    const std::optional<std::string>& h = Look::HeaderScreen(cx.system);
    return h && *h == Top();
  }
  NoticePlace PlaceHere() const {
    return PlaceOf(cx.online.display.width(), cx.online.display.height(), BigTitle());
  }
  bool Waits() const { return NoticeWaitsOn(Top(), MenuOpen(cx), Live(cx)); }
  bool Shown() const { return up && (stage == Stage::ComingDown || stage == Stage::Up); }

  void LookSoon(double seconds) {
    look = root->timers().after(seconds, [this] { LookAtQueue(); });
  }

  void LookAtQueue() {
    // Returning here leaves the queue untouched. The next look comes from `Gone`, from a screen or
    // menu change, or from new news.
    if (up || Waits()) return;
    while (std::optional<Notice> n = queue.Take()) {
      std::optional<NoticeWords> words = WordsOf(cx, *n);
      // A notice that fails here has already been taken and is not put back, so the loop goes on
      // to the next until one can be shown or none is left.
      if (!words || !StillTrue(cx, *n)) continue;
      ComeDown(std::move(*n), *words);
      return;
    }
  }

  void SetHint() { hint->settext(up ? HintOf(cx, *up, Top()) : std::string()); }

  void ComeDown(Notice n, const NoticeWords& words) {
    up = std::move(n);
    stage = Stage::ComingDown;
    place = PlaceHere();
    heading->playcommand("SetText", TextParam(Caps(words.heading)));
    detail->settext(words.detail);
    SetHint();
    PlayCommonSound("value");
    OverHeader(place.over_title);
    // The panel starts 24 above its place and clear, then moves down as it fades in. With the
    // default times that is 0.25 seconds down, 9 shown and 0.2 up.
    panel->stoptweening().visible(true).xy(cx.online.display.width() / 2, place.y - 24);
    panel->diffusealpha(0).decelerate(kNoticeDown).y(place.y).diffusealpha(1);
    step = root->timers().after(kNoticeDown, [this] {
      stage = Stage::Up;
      step = root->timers().after(kNoticeShown, [this] { GoUp(); });
    });
    refresh = root->timers().every(kRefreshEvery, [this] { Refresh(); });
  }

  void Refresh() {
    if (!Shown()) return;
    // Only the detail is renewed, since it can hold a running clock. When the words can no longer
    // be made, the last ones stay until the notice goes.
    if (std::optional<NoticeWords> words = WordsOf(cx, *up);
        words && detail->text() != words->detail)
      detail->settext(words->detail);
  }

  void GoUp() {
    // The guard keeps a second call from starting the way up again. A notice still coming down may
    // be sent up, as happens when it is opened early.
    if (!up || stage == Stage::GoingUp) return;
    stage = Stage::GoingUp;
    refresh.cancel();
    panel->stoptweening().linear(kNoticeUp).addy(-16).diffusealpha(0);
    step = root->timers().after(kNoticeUp, [this] { Gone(); });
  }

  void Gone() {
    // `WaitCheck` can come here in the middle of any stage, so both timers are cancelled and the
    // panel is put back hidden, opaque and in place. Otherwise a late step could act on the next
    // notice.
    step.cancel();
    refresh.cancel();
    panel->stoptweening().visible(false).y(place.y).diffusealpha(1);
    up.reset();
    stage = Stage::Idle;
    OverHeader(false);
    LookSoon(kAfterGone);
  }

  // The wait check: a notice opened, on a waiting screen or out of its place goes at once.
  void WaitCheck() {
    if (!up) return;
    // A changed place counts too: turning the screen or moving to or from the big title alters
    // `y`, and the notice then has to come down afresh.
    if (!up->opened && !Waits() && PlaceHere() == place) return;
    // The copy must be queued before `Gone` resets `up`. An opened notice is not queued again, as
    // its news has been acted on.
    if (!up->opened) queue.PushFront(*up);
    Gone();
  }

  void ScreenChanged() {
    WaitCheck();
    const std::string top = Top();
    // The callback of the previous screen is let go first; screens where SELECT opens nothing are
    // left with none.
    select = {};
    if (SelectOpensOn(top))
      select = cx.screens.add_input_callback([this](const InputEvent& event) {
        const ButtonEvent* b = FirstPress(event);
        if (b && b->GameButton == "Select") Open();
        return false;
      });
    if (up) {
      SetHint();
      // The notice stayed up across the change, so the new screen has to be told that its title is
      // covered.
      if (place.over_title && BigTitle()) OverHeader(true);
    }
    LookSoon(kAfterScreen);
  }

  void MenuChanged() {
    WaitCheck();
    LookSoon(kAfterScreen);
  }

  bool Open() {
    if (!Shown() || up->kind == "SignedOut" || !NoticeOpensFrom(Top(), MenuOpen(cx), Live(cx)))
      return false;
    // This is set before the screen changes, so that `WaitCheck` does not put the opened notice
    // back in the queue.
    up->opened = true;
    // A copy is taken because `up` may be reset while the other screen is being opened.
    const std::string id = up->id;
    GoUp();
    PlayCommonSound("start");
    // The qualified name is needed: inside this struct a plain `Open` finds the member and hides
    // the routing function.
    moneymatch::Open(cx, Top(), id);
    return true;
  }

  void Tap(double x, double y) {
    if (!Shown()) return;
    const double cx0 = cx.online.display.width() / 2;
    // The hit area is the resting place, even while the panel still moves. On a screen 854 wide
    // with a panel of 640, x from 107 to 747 counts.
    if (std::abs(x - cx0) > place.w / 2 || std::abs(y - place.y) > place.h / 2) return;
    // The gesture is claimed only when a notice really opened, so other taps on the panel stay
    // available to the screen.
    if (Open() && cx.online.touch) cx.online.touch->SetGestureHandled();
  }

  void Heard(const Value& p) {
    Notice n;
    // The typed payload is preferred; without one the same three fields are read from the
    // message's plain table.
    if (const MoneyMatchNotice* typed = cx.messages.delivering_payload().as<MoneyMatchNotice>()) {
      n.kind = std::string(kNoticeKindNames.name(typed->kind));
      n.username = typed->username;
      n.id = typed->id;
    } else {
      n.kind = p.get("Kind").to_plain_text();
      n.username = p.get("Username").to_plain_text();
      n.id = p.get("Id").to_plain_text();
    }
    // Both are needed to look up the match and its player, so a message without either is ignored.
    if (n.id.empty() || n.username.empty()) return;
    queue.Push(std::move(n));
    LookAtQueue();
  }

  void OverHeader(bool on) {
    Value params = Value::table(true);
    params.as_table().set("On", on);
    cx.messages.broadcast(kNoticeOverHeader, params);
  }

  static Value TextParam(const std::string& text) {
    Value params = Value::table(true);
    params.as_table().set("text", text);
    return params;
  }
};

}  // namespace

std::unique_ptr<scene::Frame> NoticeTree(const MoneyMatchContext& cx) {
  System& sys = cx.system;
  const double sw = cx.online.display.width();
  const NoticePlace at = PlaceOf(sw, cx.online.display.height(), false);
  const double w = at.w, h = at.h;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("QLV MoneyMatch Notice"));
  auto state = std::make_shared<Notices>(cx);
  Notices& n = *state;
  n.root = root.get();
  n.panel = &root->add(scene::Frame::make().name("Panel").xy(sw / 2, at.y).visible(false));
  n.glass = &n.panel->add(Look::Panel(sys, {.w = w,
                                            .h = h,
                                            .color = Look::Colors.Gold,
                                            .glow = true,
                                            .fill = 1,
                                            .hollow = true,
                                            .Name = "Glass"}));
  n.panel->add(scene::Sprite::make(Look::Art(sys, "modes/money.png"))
                   .name("Icon")
                   .zoomto(64, 64)
                   .x(-w / 2 + 48)
                   .diffuse(Look::Colors.Gold)
                   .blend(scene::BlendMode::Add));
  // Measured from the panel's middle: at a width of 640 the text starts at -228 and has 524,
  // ending 24 short of the right edge. The icon covers -304 to -240, which leaves 12 before the
  // text.
  const double left = -w / 2 + 92, room = w - 116;
  n.heading = &n.panel->add(Look::GlowText({.font = Look::Fonts.Display32,
                                            .color = Look::Colors.Text,
                                            .glow = Look::Colors.Gold,
                                            .zoom = 0.62,
                                            .maxwidth = room,
                                            .align = 0,
                                            .Name = "Heading"}));
  n.heading->xy(left, -h / 2 + 24);
  n.detail = &n.panel->add(scene::Text::make("Common Normal")
                               .name("Detail")
                               .halign(0)
                               .valign(0)
                               .zoom(0.8)
                               .xy(left, -h / 2 + 44)
                               .diffuse(Look::Colors.Text)
                               .wrapwidthpixels(room / 0.8));
  n.hint = &n.panel->add(scene::Text::make(Look::Fonts.Wide16)
                             .name("Hint")
                             .halign(0)
                             .zoom(0.8)
                             .xy(left, h / 2 - 15)
                             .diffuse(Look::Colors.Gold));
  // The handlers' shared pointers keep the state alive as long as the root holds them; the state
  // points back at the root with a plain pointer, so there is no cycle of ownership.
  root->on(kMoneyMatchNotice, [state](scene::Actor&, const Value& p) { state->Heard(p); });
  root->on("ScreenChanged", [state](scene::Actor&) { state->ScreenChanged(); });
  root->on(kMoneyMatchMenu, [state](scene::Actor&) { state->MenuChanged(); });
  root->on("TouchTap", [state](scene::Actor&, const Value& p) {
    const Value x = p.get("X"), y = p.get("Y");
    if (x.is_number() && y.is_number()) state->Tap(x.as_number(), y.as_number());
  });
  // A weak pointer is kept here so that this function does not hold the state past its tree; once
  // the tree is gone it answers false.
  cx.part<NoticeOpener>().open = [weak = std::weak_ptr<Notices>(state)] {
    const std::shared_ptr<Notices> s = weak.lock();
    return s && s->Open();
  };
  return root;
}

void InstallNotices(const MoneyMatchContext& cx) {
  Look::DefineGraphic(cx.system, kNoticeModule,
                      [&cx](System&) -> std::unique_ptr<scene::Actor> { return NoticeTree(cx); });
  cx.functions.define(fn::MoneyMatch::OpenNotice, [&cx] {
    // The function may be called before the tree was built, when `open` is still empty, and then
    // returns false.
    const std::function<bool()>& open = cx.part<NoticeOpener>().open;
    return open && open();
  });
}

}  // namespace qlv::moneymatch
