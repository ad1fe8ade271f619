/*
 * Runs the play-link card while its screen is up: it polls the service, turns its state into card
 * content, and turns presses into service calls or screen changes. Begin resets the visit and
 * calls Refresh, which runs Read and then Draw; after that a timer or the service's change message
 * brings Refresh back. Presses go from Input through Press to Act. All of them share the one
 * CardScreen kept in the context, whose up, leaving and starting flags decide whether a late event
 * may still act. Hold copies the card into the module, so that the save and load screens can go on
 * showing it.
 */
#include "playlinks/card_screen.hpp"

#include <array>
#include <memory>
#include <utility>

#include "core/notefield.hpp"
#include "frontend/later_subsystems.hpp"
#include "frontend/system_alive.hpp"
#include "look/common_sound.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/titles.hpp"
#include "online/sign_in_screen.hpp"
#include "platform/clock.hpp"
#include "platform/display.hpp"
#include "platform/machine.hpp"
#include "platform/messages.hpp"
#include "platform/online_client.hpp"
#include "platform/play_links.hpp"
#include "platform/players.hpp"
#include "platform/preferences.hpp"
#include "platform/screens.hpp"
#include "platform/song_selection.hpp"
#include "platform/theme.hpp"
#include "platform/touch_controls.hpp"
#include "players/player_option_rows.hpp"
#include "players/profile_settings.hpp"
#include "playlinks/card_layout.hpp"
#include "playlinks/card_words.hpp"
#include "playlinks/module.hpp"
#include "playlinks/route.hpp"
#include "scene/quad.hpp"
#include "scene/runtime.hpp"
#include "scene/text.hpp"
#include "scene/timers.hpp"

namespace qlv::playlinks {
namespace {

// A sign-in run on the card itself while nobody is joined. Player 1 is joined for its length, and
// PassTidy undoes whatever it has done so far.
struct PassSignIn {
  std::shared_ptr<SignInAttempt> attempt;
  // Clock time at which the sign-in link was shown, empty until then. Read counts the service's
  // silence from here.
  std::optional<double> sent;
  bool approved = false;
  bool kept = false;         // the approved sign-in is kept with a local profile
  int number = 0;            // which pass sign-in of the screen's this is
  scene::Timer join, begin;  // its join and begin steps, 0.1 s apart from its start
};

// What the card screen keeps while it is up.
struct CardScreen {
  // up holds from Begin to End. leaving is set once a screen change is asked for, and a second
  // change is then refused. starting covers the stretch before that, when the service is already
  // being told things but Refresh must stay out.
  bool up = false, leaving = false, starting = false;
  PlayLinkState st;
  std::optional<AfterPlay> after;
  PlayLinkCardContent content;
  // Both count from 1: focus among the buttons, chosen among the chooser's entries. A change of
  // Key puts both back to 1.
  int focus = 1, chosen = 1;
  // The Key of the view last refreshed.
  std::string shown;
  double opened = 0;
  std::optional<PassSignIn> pass;
  int passes = 0;
  // The last "signing_in" state, shown on while the service is "asking" straight after it, so the
  // card does not change between the two.
  std::optional<PlayLinkState> signing;
  // Stays set until the sign-in refusal ends, since the pass it was measured from is gone by the
  // next read.
  bool silent = false;
  std::shared_ptr<CardHits> hits;
  scene::Text* hint = nullptr;
  scene::Actor* ground = nullptr;
  std::vector<Subscription> holds;
  scene::ActorRef layer;  // the screen's layer, on whose timers the pass's steps run
  // The card is read again every kRefreshSeconds, after the pass's steps due with it.
  scene::Timer refresh;
  bool refresh_due = false;
};

CardScreen& Screen(const PlayLinksContext& cx) {
  return cx.part<CardScreen>();
}
PlayLinkService* Service(const PlayLinksContext& cx) {
  return cx.playlinks;
}

// Names the view, to tell a new one from the same one with fresh figures. A refusal for
// "sign_in_needed" with two buttons and no chooser gives "refused|sign_in_needed|2|". Progress
// counts are left out, so a running download does not throw the focus back to the first button.
std::string Key(const CardScreen& s) {
  std::string view = s.after ? (s.after->Ready ? "ready again" : "after") : s.st.State;
  return view + "|" + s.st.Refusal + "|" + std::to_string(s.content.buttons.size()) + "|" +
         (s.content.chooser.empty() ? "" : "choose");
}

void Draw(const PlayLinksContext& cx);
void Refresh(const PlayLinksContext& cx);

// Ends the pass and takes back its effects; does nothing without one. The pass is moved out of the
// screen before Cancel, so a handler called from there finds none and stops. An approved account
// that was not yet kept is signed out, while a kept one stays.
void PassTidy(const PlayLinksContext& cx) {
  CardScreen& s = Screen(cx);
  if (!s.pass) return;
  PassSignIn pass = std::move(*s.pass);
  s.pass.reset();
  if (pass.attempt) pass.attempt->Cancel();
  if (pass.approved && !pass.kept && cx.quorlavine) cx.quorlavine->SignOut(PlayerNumber::P1);
  if (cx.players.is_human_player(PlayerNumber::P1)) cx.players.unjoin_player(PlayerNumber::P1);
}

// The pass is cleared first, so whatever the service sends in answer finds no pass and no joined
// player 1. A service without a sign-in-failed call has the link cancelled instead.
void PassFailed(const PlayLinksContext& cx) {
  PassTidy(cx);
  if (PlayLinkService* svc = Service(cx)) {
    if (svc->HasSignInFailed())
      svc->SignInFailed();
    else
      svc->Cancel();
  }
}

// Leaves a copy of the card in the module for the hold screens and marks the button whose action
// was pressed. With the buttons "start", "options", "cancel", the action "options" gives pressed
// 2; an empty or unmatched action gives 0, no button pressed. Of the state, just the song's fields
// are copied. Call it before leaving, while s.content is still the card on screen.
void Hold(const PlayLinksContext& cx, const std::string& action) {
  CardScreen& s = Screen(cx);
  int pressed = 0;
  for (std::size_t i = 0; i < s.content.buttons.size(); ++i)
    if (!action.empty() && s.content.buttons[i].action == action) pressed = static_cast<int>(i) + 1;
  PlayLinkCardContent card;
  card.heading = s.content.heading;
  card.song = s.content.song;
  card.sentence = s.content.sentence;
  card.mods = s.content.mods;
  card.note = s.content.note;
  card.tone = s.content.tone;
  card.waiting = s.content.waiting;
  card.keeps_row = true;
  card.buttons = s.content.buttons;
  card.pressed = pressed;
  card.focus = pressed;
  card.st.Title = s.st.Title;
  card.st.Subtitle = s.st.Subtitle;
  card.st.Artist = s.st.Artist;
  card.st.Pack = s.st.Pack;
  card.st.Banner = s.st.Banner;
  card.st.StepsType = s.st.StepsType;
  card.st.Difficulty = s.st.Difficulty;
  card.st.Meter = s.st.Meter;
  PlayLinkModule& module = cx.part<PlayLinkModule>();
  module.card = card;
  module.holding = true;
  // Marked on the live card too, for the Draw that callers make next; HintLine then goes blank.
  // The next Read builds new content and drops the mark.
  s.content.pressed = pressed;
  if (pressed > 0) s.focus = pressed;
}

// The first screen asked for wins; later calls do nothing until Begin clears leaving.
void Go(const PlayLinksContext& cx, const std::string& next) {
  CardScreen& s = Screen(cx);
  if (s.leaving) return;
  s.leaving = true;
  cx.screens.go_to(next);
}

// Leaves the card for good. A stacked card is simply taken off its menu. Otherwise, when an
// unsaved play that does not continue has human players, the card is held first with "done"
// pressed, and LeaveSaving names the next screen.
void Close(const PlayLinksContext& cx) {
  CardScreen& s = Screen(cx);
  if (s.leaving) return;
  // A card over a menu goes, and the menu beneath is on top again as it was.
  if (s.st.Stacked && cx.screens.top_is_laid()) {
    s.leaving = true;
    cx.screens.go_back();
    return;
  }
  const PlayLinkModule& module = cx.part<PlayLinkModule>();
  if (module.play && module.play->unsaved && !module.play->continues && !HumanPlayers(cx).empty()) {
    Hold(cx, "done");
    Draw(cx);
  }
  // Leaving tells the service the play is over, whose message must find the card gone.
  s.starting = true;
  // LeaveSaving runs before Go can set leaving, so until then starting alone keeps Refresh from
  // reading a card on its way out.
  Go(cx, LeaveSaving(cx));
}

// Rebuilds s.st, s.after and s.content from the service and the module. s.st is a copy, so the
// fields filled in below never reach the service. Without a service the state is a default one.
void Read(const PlayLinksContext& cx) {
  CardScreen& s = Screen(cx);
  PlayLinkService* svc = Service(cx);
  s.st = svc ? svc->GetState() : PlayLinkState{};
  s.after.reset();
  const PlayLinkModule& module = cx.part<PlayLinkModule>();
  // An idle service with a play still active means the song is over: the card then shows what
  // follows it, with who plays and the note added when it can be played again.
  if (s.st.State == "idle" && module.play && svc) {
    const PlayLinkPlay play = svc->GetPlay();
    if (play.Active) {
      AfterPlay after{.play = play, .Ready = false, .Who = {}, .Note = {}};
      if (Ready(cx)) {
        after.Ready = true;
        after.Who = module.play->who;
        after.Note = module.play->note;
      }
      s.after = after;
    }
  }
  // The song fields are then taken from the current selection, for the first human player or, with
  // nobody joined, the master player.
  if (s.after) {
    const Song* song = cx.selection.current_song();
    const auto humans = HumanPlayers(cx);
    const PlayerNumber pn = humans.empty() ? cx.players.master_player() : humans.front();
    const Steps* steps = cx.selection.current_steps(pn);
    s.st.HasSong = song != nullptr;
    if (song) {
      s.st.Title = song->title;
      s.st.Subtitle = song->subtitle;
      s.st.Artist = song->artist;
      s.st.Pack = song->group;
      s.st.Banner = song->banner;
    }
    if (steps) {
      // "StepsType_Dance_Single" becomes "dance-single": the ten characters of the prefix go,
      // capitals are lowered and underscores turn to hyphens. The difficulty just loses its
      // prefix, "Difficulty_Hard" becoming "Hard".
      std::string type = steps->steps_type;
      if (type.starts_with("StepsType_")) type = type.substr(10);
      for (char& c : type)
        c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      s.st.StepsType = type;
      s.st.Difficulty = steps->difficulty.starts_with("Difficulty_") ? steps->difficulty.substr(11)
                                                                     : steps->difficulty.str();
      s.st.Meter = steps->meter;
    }
  } else if (s.st.Own && s.st.Banner.empty() && svc && svc->GetSong()) {
    s.st.Banner = svc->GetSong()->banner;
  }
  // A refusal that asks for sign-in after the link has been up for kSilenceSeconds is shown as
  // "unreachable". The test must come before Refresh tidies the pass, which holds the time sent.
  const bool nobody = s.st.State == "refused" && s.st.Refusal == "sign_in_needed";
  if (!nobody)
    s.silent = false;
  else if (s.pass && s.pass->sent && cx.clock.seconds() - *s.pass->sent >= kSilenceSeconds)
    s.silent = true;
  if (s.silent) {
    // The changed refusal goes to the content alone. s.st keeps the real one, which the test above
    // needs again at the next read.
    PlayLinkState copy = s.st;
    copy.Refusal = "unreachable";
    s.content = CardContentOf(cx, copy, s.after);
  } else {
    s.content = CardContentOf(cx, s.st, s.after);
  }
  s.content.st = s.st;
  if (s.st.State == "signing_in") {
    s.signing = s.st;
  } else if (s.st.State == "asking" && s.signing && !s.after) {
    s.content = CardContentOf(cx, *s.signing, std::nullopt);
    s.content.st = *s.signing;
  } else {
    s.signing.reset();
  }
}

// Picks the key hints for the card's present shape. A pressed card has none, and touch screens get
// a line only with two or more buttons. With several buttons the line names the last one, with a
// single button that one.
std::string HintLine(const PlayLinksContext& cx, const CardScreen& s) {
  const PlayLinkCardContent& content = s.content;
  if (content.pressed) return {};
  auto caps = [](const std::string& t) { return Look::Capitals(t); };
  if (Look::TouchFirst(cx.system))
    return content.buttons.size() > 1 ? cx.theme.get_string(kSection, "HintsTouch") : "";
  if (!content.chooser.empty()) return cx.theme.get_string(kSection, "HintsChoose");
  if (content.buttons.size() >= 2)
    return FormatPrintf(cx.theme.get_string(kSection, "Hints"),
                        {Value(caps(content.buttons.back().text))});
  if (content.buttons.size() == 1)
    return FormatPrintf(cx.theme.get_string(kSection, "HintsNone"),
                        {Value(caps(content.buttons.front().text))});
  return {};
}

// Focus and chosen are copied in each time because Read replaces the whole content. The card
// fetches that content through the function given to it in CardOverlay, so it must be up to date
// before the hits' Draw is called.
void Draw(const PlayLinksContext& cx) {
  CardScreen& s = Screen(cx);
  s.content.focus = s.focus;
  s.content.chosen = s.chosen;
  if (s.hits && s.hits->Draw) s.hits->Draw();
  if (s.hint) s.hint->settext(HintLine(cx, s));
  if (s.ground) s.ground->visible(s.st.Stacked);
}

// The approved sign-in is kept with player 1's local profile; the service then asks again as
// that player, whose profile now signs in by itself.
void PassKeep(const PlayLinksContext& cx, const OnlineAccount& account) {
  auto alive = AliveToken(cx);
  // The answer may come after this pass was dropped and another begun. If pass 1 asked and pass 2
  // is now running, the numbers differ and the answer is ignored. The caller must have a pass in
  // place.
  const int started = Screen(cx).pass->number;
  cx.functions.call(
      qlv::fn::KeepProfile, PlayerNumber::P1, account, [](const std::string&) {},
      [&cx, alive, started](bool ok, const std::string&, const std::optional<std::string>&,
                            const std::optional<PreparedHere>&) {
        if (alive.expired()) return;
        CardScreen& s = Screen(cx);
        if (!s.pass || s.pass->number != started || s.leaving) return;
        if (!ok) return PassFailed(cx);
        // Set before PassTidy, which would otherwise sign player 1 out again.
        s.pass->kept = true;
        cx.functions.call(qlv::fn::Sync);
        PassTidy(cx);
        if (PlayLinkService* svc = Service(cx)) svc->AskAgain();
      });
}

// Starts the sign-in for player 1. The handlers can outlive the pass or the screen, so each looks
// both up afresh instead of keeping a reference.
void PassBegin(const PlayLinksContext& cx) {
  CardScreen& s = Screen(cx);
  auto alive = AliveToken(cx);
  SignInHandlers handlers{.shown =
                              [&cx, alive](const SignInLink&) {
                                if (alive.expired()) return;
                                CardScreen& s = Screen(cx);
                                if (s.pass && !s.leaving) s.pass->sent = cx.clock.seconds();
                              },
                          .approved =
                              [&cx, alive](const OnlineAccount& account) {
                                if (alive.expired()) return;
                                CardScreen& s = Screen(cx);
                                if (!s.pass || s.leaving) return;
                                // Set before the profile is written, so that a failure there still
                                // signs the account out in PassTidy.
                                s.pass->approved = true;
                                PassKeep(cx, account);
                              },
                          .failed =
                              [&cx, alive](const std::string&) {
                                if (alive.expired()) return;
                                CardScreen& s = Screen(cx);
                                if (s.pass && !s.leaving) PassFailed(cx);
                              }};
  s.pass->attempt = cx.functions.call(
      qlv::fn::StartSignIn, SignInTarget{.pn = PlayerNumber::P1, .keep = true, .dir = std::nullopt},
      std::move(handlers));
}

// Starts a sign-in in one of two ways. With players joined, the card is held with nothing pressed
// and StartPass names the screen to go to. With nobody joined, the pass runs here: player 1 joins
// after 0.1 s and the sign-in begins at 0.2 s, once there is a player for it.
void PassStart(const PlayLinksContext& cx) {
  CardScreen& s = Screen(cx);
  if (PlayLinkService* svc = Service(cx)) svc->TakeStage();
  if (!HumanPlayers(cx).empty()) {
    Hold(cx, "");
    Draw(cx);
    Go(cx, StartPass(cx));
    return;
  }
  s.pass = PassSignIn{};
  // The counter is not reset by Begin, so a late answer from an earlier visit cannot match a new
  // pass.
  s.pass->number = ++s.passes;
  scene::Actor* layer = s.layer.get();
  if (!layer) return;
  auto alive = AliveToken(cx);
  s.pass->join = layer->timers().after(0.1, [&cx, alive] {
    if (alive.expired() || Screen(cx).leaving) return;
    if (!cx.players.is_human_player(PlayerNumber::P1)) cx.players.join_player(PlayerNumber::P1);
  });
  s.pass->begin = layer->timers().after(0.2, [&cx, alive] {
    if (!alive.expired() && !Screen(cx).leaving) PassBegin(cx);
  });
}

// Brings the card in line with the service. It does nothing before Begin, after End, or once a
// start or a leave is under way, so callers need not check.
void Refresh(const PlayLinksContext& cx) {
  CardScreen& s = Screen(cx);
  if (!s.up || s.leaving || s.starting) return;
  Read(cx);
  const std::string key = Key(s);
  if (key != s.shown) {
    s.shown = key;
    s.focus = 1;
    s.chosen = 1;
  }
  // The service has moved on from signing in, so the pass is over, however it ended.
  if (s.pass && s.st.State != "signing_in") PassTidy(cx);
  // Nothing is left to show: no link under way and no finished play.
  if (s.st.State == "idle" && !s.after) {
    Close(cx);
    return;
  }
  Draw(cx);
  // Last, because PassStart may hold the card and leave the screen.
  if (s.st.State == "signing_in" && !s.pass) PassStart(cx);
}

// Takes the ready song into play. If the song or its steps cannot be had, the link is cancelled
// and the card stays.
void StartSong(const PlayLinksContext& cx, const std::string& go) {
  CardScreen& s = Screen(cx);
  PlayLinkService* svc = Service(cx);
  if (!svc) return;
  const Song* song = svc->GetSong();
  const Steps* steps = svc->GetSteps();
  if (!song || !steps) {
    svc->Cancel();
    return;
  }
  // Set before the service is called, so that a change message sent from TakeStage or Started does
  // not redraw or close the card halfway. Hold comes before Start so that the pressed card is
  // ready for the next screen.
  s.starting = true;
  Hold(cx, go == "options" ? "options" : "start");
  Draw(cx);
  svc->TakeStage();
  const std::string next = Start(cx, s.st, song, steps, go);
  svc->Started();
  Go(cx, next);
}

// Opens a page of the server the online client uses, or of the one in the preferences when there
// is no client or it gives no address.
void OpenSite(const PlayLinksContext& cx, const std::string& path) {
  std::string site = cx.quorlavine ? cx.quorlavine->GetServer() : std::string();
  if (site.empty()) site = cx.prefs.get("QuorlavineServer").to_plain_text();
  cx.machine.OpenUrl(site + path);
}

// The common sound an action plays: "cancel" for those that go back or close, none for an
// action the card does not know, "start" for the rest.
const char* ActionSound(const std::string& action) {
  static constexpr std::array<const char*, 4> kCancel = {"cancel", "close", "not_now", "done"};
  // "options" is not listed: Act deals with it, and with "start", before it asks for a sound here.
  static constexpr std::array<const char*, 12> kStart = {
      "options_again", "guest",   "choose", "sign_in", "download", "try_again",
      "play",          "browser", "update", "again",   "page",     "start"};
  for (const char* a : kCancel)
    if (action == a) return "cancel";
  for (const char* a : kStart)
    if (action == a) return "start";
  return nullptr;
}

// Carries out a button's action. Those that leave the screen return early; those that change the
// service's state end in Refresh, so the result shows without waiting for the timer; those that
// open a web page need no new reading. action may refer into s.content, which Refresh replaces, so
// do not read it after a service call.
void Act(const PlayLinksContext& cx, const std::string& action) {
  CardScreen& s = Screen(cx);
  if (s.leaving) return;
  PlayLinkService* svc = Service(cx);
  if (!svc) return;
  bool refresh = true;
  if (action == "start" || action == "options") {
    // Checked before the sound, so a press that comes when the link is no longer ready is silent.
    if (s.st.State != "ready") return;
    PlayCommonSound("start");
    StartSong(cx, action == "options" ? "options" : "play");
    return;
  }
  // A choice without an entry to choose is no press at all.
  const bool nothing_chosen =
      action == "choose" &&
      !(s.chosen >= 1 && s.chosen <= static_cast<int>(s.content.chooser.size()));
  if (const char* sound = ActionSound(action); sound && !nothing_chosen) PlayCommonSound(sound);
  if (action == "options_again") {
    Hold(cx, "options_again");
    Draw(cx);
    Go(cx, OptionsAgain(cx));
    return;
  }
  if (action == "again") {
    Hold(cx, "again");
    Draw(cx);
    Go(cx, cx.branch.ask("GameplayScreen"));
    return;
  }
  if (action == "sign_in") {
    // Player 1, if joined for a pass here, is taken out before the sign-in screen starts its own.
    PassTidy(cx);
    svc->TakeStage();
    Go(cx, StartSignIn(cx));
    return;
  }
  if (action == "done") {
    Close(cx);
    return;
  }
  if (action == "cancel" || action == "close") {
    PassTidy(cx);
    svc->Cancel();
  } else if (action == "not_now") {
    svc->NotNow();
  } else if (action == "guest") {
    svc->PlayAsGuest();
  } else if (action == "choose") {
    const PlayLinkCardContent& content = s.content;
    if (s.chosen >= 1 && s.chosen <= static_cast<int>(content.chooser.size()))
      svc->ChooseProfile(content.chooser[static_cast<std::size_t>(s.chosen - 1)].ProfileId);
  } else if (action == "download") {
    svc->Download();
  } else if (action == "try_again") {
    svc->TryAgain();
  } else if (action == "play") {
    svc->PlayKept();
  } else if (action == "browser") {
    svc->HandBack();
  } else if (action == "update") {
    OpenSite(cx, "/download/");
    refresh = false;
  } else if (action == "page") {
    if (s.after && !s.after->play.SongUrl.empty()) cx.machine.OpenUrl(s.after->play.SongUrl);
    refresh = false;
  }
  if (refresh) Refresh(cx);
}

// index counts from 1. Buttons past the third cannot be pressed, the same limit Move keeps; an
// index outside that range is ignored.
void Press(const PlayLinksContext& cx, int index) {
  const CardScreen& s = Screen(cx);
  if (index >= 1 && index <= static_cast<int>(std::min<std::size_t>(3, s.content.buttons.size())))
    Act(cx, s.content.buttons[static_cast<std::size_t>(index - 1)].action);
}

// Stops at either end instead of wrapping, and makes no sound when the focus stays where it was.
void Move(const PlayLinksContext& cx, int by) {
  CardScreen& s = Screen(cx);
  const int n = static_cast<int>(std::min<std::size_t>(3, s.content.buttons.size()));
  if (n < 2) return;
  const int focus = std::clamp(s.focus + by, 1, n);
  if (focus == s.focus) return;
  s.focus = focus;
  PlayCommonSound("value");
  Draw(cx);
}

void Choose(const PlayLinksContext& cx, int by) {
  CardScreen& s = Screen(cx);
  const int n = static_cast<int>(s.content.chooser.size());
  if (n < 2) return;
  // Wraps round. With three entries, going back from 1 gives (0 - 1 + 3) % 3 + 1 = 3, and going on
  // from 3 gives (2 + 1 + 3) % 3 + 1 = 1. Adding n keeps the remainder from going negative.
  s.chosen = (s.chosen - 1 + by + n) % n + 1;
  PlayCommonSound("value");
  Draw(cx);
}

// Turns taps and first presses into card actions; key repeats and releases are dropped. It returns
// false whether or not the event was used.
bool Input(const PlayLinksContext& cx, const InputEvent& event) {
  CardScreen& s = Screen(cx);
  if (!s.up || s.leaving) return false;
  if (const auto* touch = std::get_if<TouchEvent>(&event)) {
    if (touch->kind != TouchEvent::Kind::Tap || !s.hits) return false;
    if (const auto button = s.hits->ButtonAt(touch->x, touch->y)) {
      if (cx.touch) cx.touch->SetGestureHandled();
      s.focus = *button;
      Press(cx, *button);
    } else if (const auto turn = s.hits->ChooserAt(touch->x, touch->y)) {
      if (cx.touch) cx.touch->SetGestureHandled();
      Choose(cx, *turn);
    }
    return false;
  }
  const auto* button = std::get_if<ButtonEvent>(&event);
  if (!button || button->type != PressType::FirstPress) return false;
  const std::string& b = button->GameButton;
  const bool chooser = !s.content.chooser.empty();
  // With a chooser, up and down turn its entries and left and right alone move the focus. Without
  // one, all four move the focus.
  if (chooser && (b == "Up" || b == "MenuUp")) {
    Choose(cx, -1);
  } else if (chooser && (b == "Down" || b == "MenuDown")) {
    Choose(cx, 1);
  } else if (b == "Left" || b == "MenuLeft" || b == "Up" || b == "MenuUp") {
    Move(cx, -1);
  } else if (b == "Right" || b == "MenuRight" || b == "Down" || b == "MenuDown") {
    Move(cx, 1);
  } else if (b == "Start" || b == "Center") {
    // A Start pressed within kStartGuardSeconds of Begin is ignored, so a press meant for the
    // screen before does not set off the first button.
    if (cx.clock.seconds() - s.opened >= kStartGuardSeconds) Press(cx, s.focus);
  } else if (b == "Back" || b == "Select") {
    if (s.content.back) Act(cx, *s.content.back);
  }
  return false;
}

// Builds the screen's layer and leaves in CardScreen what the other functions reach it by: the
// hits, the hint, the ground and the layer. The root owns those actors, so the plain pointers hold
// only while it lives.
std::unique_ptr<scene::Frame> CardOverlay(const PlayLinksContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PlayLinkScreen"));
  const double w = cx.display.width(), h = cx.display.height();
  root->add(
      scene::Quad::make()
          .name("Dim")
          .xy(w / 2, h / 2)
          .size(w, h)
          .diffuse(Color{Look::Colors.Night.r, Look::Colors.Night.g, Look::Colors.Night.b, 0.86}));
  CardScreen& s = Screen(cx);
  s.hits = std::make_shared<CardHits>();
  root->add(PlayLinkCard::Make(
      cx, [&cx] { return Screen(cx).content; }, s.hits));
  const double ground_h = IsPortraitScreen(cx.system) ? 48 : 36;
  s.ground = &root->add(scene::Quad::make()
                            .name("Ground")
                            .xy(w / 2, h - ground_h / 2)
                            .size(w, ground_h)
                            .diffuse(Look::Colors.Night));
  // Hidden until the first Draw knows whether the card lies over a menu.
  s.ground->visible(false);
  scene::Text& hint = root->add(scene::Text::make(Look::Fonts.Body16).name("Hint"));
  hint.xy(w / 2, h - (IsPortraitScreen(cx.system) ? 24 : 18))
      .zoom(0.8)
      .diffuse(Look::Colors.Violet);
  s.hint = &hint;
  auto alive = AliveToken(cx);
  s.layer = root->ref();
  s.refresh = root->timers().every(kRefreshSeconds, [&cx] { Screen(cx).refresh_due = true; });
  s.refresh_due = false;
  root->set_update_function([&cx, alive](scene::Actor&, double) {
    if (alive.expired()) return;
    CardScreen& s = Screen(cx);
    // The timer only raises the flag, and it is cleared before the reading, so several ticks
    // within one frame cost one Refresh.
    if (!std::exchange(s.refresh_due, false)) return;
    Refresh(cx);
  });
  root->on(kPlayLinkChanged, [&cx, alive](scene::Actor&) {
    if (!alive.expired()) Refresh(cx);
  });
  return root;
}

// Starts a visit. CardScreen outlives the screen, so what the last visit left must be put back
// here before the first Refresh.
void Begin(const PlayLinksContext& cx) {
  CardScreen& s = Screen(cx);
  s.up = true;
  s.leaving = false;
  s.starting = false;
  // No Key is empty, so the first Refresh always counts as a new view.
  s.shown.clear();
  s.focus = s.chosen = 1;
  s.silent = false;
  s.signing.reset();
  s.refresh.restart();
  s.refresh_due = false;
  s.holds.clear();
  s.holds.push_back(
      cx.screens.add_input_callback([&cx](const InputEvent& event) { return Input(cx, event); }));
  for (PlayerNumber pn : kPlayers) s.holds.push_back(cx.screens.redirect_input(pn));
  PlayLinkModule& module = cx.part<PlayLinkModule>();
  // The live card is up again, so the copy made by Hold is done with.
  module.holding = false;
  module.card.reset();
  TakeOptions(cx);
  cx.messages.broadcast("PlayLinkCard");
  // Back from the sign-in screen: the flag is used up, its target cleared, and the service asks
  // again before the first Refresh reads it.
  if (module.signing_in) {
    module.signing_in = false;
    online::SignInTargetOf(cx).reset();
    if (PlayLinkService* svc = Service(cx)) svc->AskAgain();
  }
  s.opened = cx.clock.seconds();
  Refresh(cx);
}

// Ends the visit. Input is let go first, then an unfinished pass is undone, and up goes false so
// that a late message no longer refreshes. Hint and ground are cleared because Draw tests those
// pointers before it uses them.
void End(const PlayLinksContext& cx) {
  CardScreen& s = Screen(cx);
  s.holds.clear();
  PassTidy(cx);
  s.up = false;
  s.hint = nullptr;
  s.ground = nullptr;
  cx.messages.broadcast("PlayLinkCard");
}

}  // namespace

// Hooks the card screen's layer and its Begin and End into the screen manager, and puts the held
// card over the save and load screens.
void InstallCardScreens(const PlayLinksContext& cx) {
  ScreenManager& screens = cx.screens;
  cx.keep(screens.add_layer(kCardScreen, ScreenLayer::Overlay, [&cx] { return CardOverlay(cx); }));
  cx.keep(screens.add_behaviour(kCardScreen, {.begin = [&cx] { Begin(cx); },
                                              .update = nullptr,
                                              .input = nullptr,
                                              .end = [&cx](bool) { End(cx); }}));
  for (const char* hold : {kSaveScreen, kLoadScreen})
    cx.keep(screens.add_layer(hold, ScreenLayer::Overlay,
                              [&cx] { return PlayLinkCard::MakeHeld(cx); }));
  // The fresh game's profile is in force as the load screen goes.
  cx.keep(screens.add_behaviour(
      kLoadScreen, {.begin = nullptr, .update = nullptr, .input = nullptr, .end = [&cx](bool) {
                      for (PlayerNumber pn : HumanPlayers(cx)) {
                        const auto profile = cx.players.profile(pn);
                        // A player without a lasting profile gets the guest one. ApplyMods
                        // follows, so the modifiers go onto the profile that will be played with.
                        if (!profile || !profile->persistent) LoadGuest(cx.system, pn);
                        ApplyMods(cx.system, pn);
                      }
                    }}));
}

}  // namespace qlv::playlinks
