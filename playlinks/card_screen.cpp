#include "playlinks/card_screen.hpp"

#include <array>
#include <memory>
#include <utility>

#include "core/notefield.hpp"
#include "core/system.hpp"
#include "frontend/later_subsystems.hpp"
#include "frontend/system_alive.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/titles.hpp"
#include "online/sign_in_screen.hpp"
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

struct PassSignIn {
  std::shared_ptr<SignInAttempt> attempt;
  std::optional<double> sent;
  bool approved = false;
  bool kept = false;         // the approved sign-in is kept with a local profile
  int number = 0;            // which pass sign-in of the screen's this is
  scene::Timer join, begin;  // its join and begin steps, 0.1 s apart from its start
};

// What the card screen keeps while it is up.
struct CardScreen {
  bool up = false, leaving = false, starting = false;
  PlayLinkState st;
  std::optional<AfterPlay> after;
  PlayLinkCardContent content;
  int focus = 1, chosen = 1;
  std::string shown;
  double opened = 0;
  std::optional<PassSignIn> pass;
  int passes = 0;
  std::optional<PlayLinkState> signing;
  bool silent = false;
  std::string under;  // the menu beneath a stacked card
  std::shared_ptr<CardHits> hits;
  scene::Text* hint = nullptr;
  scene::Actor* ground = nullptr;
  std::vector<Subscription> holds;
  scene::ActorRef layer;  // the screen's layer, on whose timers the pass's steps run
  // The card is read again every kRefreshSeconds, after the pass's steps due with it.
  scene::Timer refresh;
  bool refresh_due = false;
};

CardScreen& Screen(System& sys) {
  return sys.part<CardScreen>();
}
PlayLinkService* Service(System& sys) {
  return sys.svc.playlinks;
}

std::string Key(const CardScreen& s) {
  std::string view = s.after ? (s.after->Ready ? "ready again" : "after") : s.st.State;
  return view + "|" + s.st.Refusal + "|" + std::to_string(s.content.buttons.size()) + "|" +
         (s.content.chooser.empty() ? "" : "choose");
}

void Draw(System& sys);
void Refresh(System& sys);

void PassTidy(System& sys) {
  CardScreen& s = Screen(sys);
  if (!s.pass) return;
  PassSignIn pass = std::move(*s.pass);
  s.pass.reset();
  if (pass.attempt) pass.attempt->Cancel();
  if (pass.approved && !pass.kept && sys.svc.quorlavine)
    sys.svc.quorlavine->SignOut(PlayerNumber::P1);
  if (sys.svc.players.is_human_player(PlayerNumber::P1))
    sys.svc.players.unjoin_player(PlayerNumber::P1);
}

void PassFailed(System& sys) {
  PassTidy(sys);
  if (PlayLinkService* svc = Service(sys)) {
    if (svc->HasSignInFailed())
      svc->SignInFailed();
    else
      svc->Cancel();
  }
}

void Hold(System& sys, const std::string& action) {
  CardScreen& s = Screen(sys);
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
  PlayLinkModule& module = sys.part<PlayLinkModule>();
  module.card = card;
  module.holding = true;
  s.content.pressed = pressed;
  if (pressed > 0) s.focus = pressed;
}

void Go(System& sys, const std::string& next) {
  CardScreen& s = Screen(sys);
  if (s.leaving) return;
  s.leaving = true;
  sys.svc.screens.go_to(next);
}

void Close(System& sys) {
  CardScreen& s = Screen(sys);
  if (s.leaving) return;
  if (s.st.Stacked && !s.under.empty()) {
    s.leaving = true;
    sys.svc.screens.go_back_to(s.under);
    return;
  }
  const PlayLinkModule& module = sys.part<PlayLinkModule>();
  if (module.play && module.play->unsaved && !module.play->continues &&
      !HumanPlayers(sys).empty()) {
    Hold(sys, "done");
    Draw(sys);
  }
  // Leaving tells the service the play is over, whose message must find the card gone.
  s.starting = true;
  Go(sys, LeaveSaving(sys));
}

void Read(System& sys) {
  CardScreen& s = Screen(sys);
  PlayLinkService* svc = Service(sys);
  s.st = svc ? svc->GetState() : PlayLinkState{};
  s.after.reset();
  const PlayLinkModule& module = sys.part<PlayLinkModule>();
  if (s.st.State == "idle" && module.play && svc) {
    const PlayLinkPlay play = svc->GetPlay();
    if (play.Active) {
      AfterPlay after{.play = play, .Ready = false, .Who = {}, .Note = {}};
      if (Ready(sys)) {
        after.Ready = true;
        after.Who = module.play->who;
        after.Note = module.play->note;
      }
      s.after = after;
    }
  }
  if (s.after) {
    const Song* song = sys.svc.selection.current_song();
    const auto humans = HumanPlayers(sys);
    const PlayerNumber pn = humans.empty() ? sys.svc.players.master_player() : humans.front();
    const Steps* steps = sys.svc.selection.current_steps(pn);
    s.st.HasSong = song != nullptr;
    if (song) {
      s.st.Title = song->title;
      s.st.Subtitle = song->subtitle;
      s.st.Artist = song->artist;
      s.st.Pack = song->group;
      s.st.Banner = song->banner;
    }
    if (steps) {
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
  const bool nobody = s.st.State == "refused" && s.st.Refusal == "sign_in_needed";
  if (!nobody)
    s.silent = false;
  else if (s.pass && s.pass->sent && sys.svc.clock.seconds() - *s.pass->sent >= kSilenceSeconds)
    s.silent = true;
  if (s.silent) {
    PlayLinkState copy = s.st;
    copy.Refusal = "unreachable";
    s.content = CardContentOf(sys, copy, s.after);
  } else {
    s.content = CardContentOf(sys, s.st, s.after);
  }
  s.content.st = s.st;
  if (s.st.State == "signing_in") {
    s.signing = s.st;
  } else if (s.st.State == "asking" && s.signing && !s.after) {
    s.content = CardContentOf(sys, *s.signing, std::nullopt);
    s.content.st = *s.signing;
  } else {
    s.signing.reset();
  }
}

std::string HintLine(System& sys, const CardScreen& s) {
  const PlayLinkCardContent& content = s.content;
  if (content.pressed) return {};
  auto caps = [](const std::string& t) { return Look::Capitals(t); };
  if (Look::TouchFirst(sys))
    return content.buttons.size() > 1 ? sys.svc.theme.get_string(kSection, "HintsTouch") : "";
  if (!content.chooser.empty()) return sys.svc.theme.get_string(kSection, "HintsChoose");
  if (content.buttons.size() >= 2)
    return FormatPrintf(sys.svc.theme.get_string(kSection, "Hints"),
                        {Value(caps(content.buttons.back().text))});
  if (content.buttons.size() == 1)
    return FormatPrintf(sys.svc.theme.get_string(kSection, "HintsNone"),
                        {Value(caps(content.buttons.front().text))});
  return {};
}

void Draw(System& sys) {
  CardScreen& s = Screen(sys);
  s.content.focus = s.focus;
  s.content.chosen = s.chosen;
  if (s.hits && s.hits->Draw) s.hits->Draw();
  if (s.hint) s.hint->settext(HintLine(sys, s));
  if (s.ground) s.ground->visible(s.st.Stacked);
}

// The approved sign-in is kept with player 1's local profile; the service then asks again as
// that player, whose profile now signs in by itself.
void PassKeep(System& sys, const OnlineAccount& account) {
  auto alive = AliveToken(sys);
  const int started = Screen(sys).pass->number;
  sys.functions.call(
      qlv::fn::KeepProfile, PlayerNumber::P1, account, [](const std::string&) {},
      [&sys, alive, started](bool ok, const std::string&, const std::optional<std::string>&,
                             const std::optional<PreparedHere>&) {
        if (alive.expired()) return;
        CardScreen& s = Screen(sys);
        if (!s.pass || s.pass->number != started || s.leaving) return;
        if (!ok) return PassFailed(sys);
        s.pass->kept = true;
        sys.functions.call(qlv::fn::Sync);
        PassTidy(sys);
        if (PlayLinkService* svc = Service(sys)) svc->AskAgain();
      });
}

void PassBegin(System& sys) {
  CardScreen& s = Screen(sys);
  auto alive = AliveToken(sys);
  SignInHandlers handlers{.shown =
                              [&sys, alive](const SignInLink&) {
                                if (alive.expired()) return;
                                CardScreen& s = Screen(sys);
                                if (s.pass && !s.leaving) s.pass->sent = sys.svc.clock.seconds();
                              },
                          .approved =
                              [&sys, alive](const OnlineAccount& account) {
                                if (alive.expired()) return;
                                CardScreen& s = Screen(sys);
                                if (!s.pass || s.leaving) return;
                                s.pass->approved = true;
                                PassKeep(sys, account);
                              },
                          .failed =
                              [&sys, alive](const std::string&) {
                                if (alive.expired()) return;
                                CardScreen& s = Screen(sys);
                                if (s.pass && !s.leaving) PassFailed(sys);
                              }};
  s.pass->attempt = sys.functions.call(
      qlv::fn::StartSignIn, SignInTarget{.pn = PlayerNumber::P1, .keep = true, .dir = std::nullopt},
      std::move(handlers));
}

void PassStart(System& sys) {
  CardScreen& s = Screen(sys);
  if (PlayLinkService* svc = Service(sys)) svc->TakeStage();
  if (!HumanPlayers(sys).empty()) {
    Hold(sys, "");
    Draw(sys);
    Go(sys, StartPass(sys));
    return;
  }
  s.pass = PassSignIn{};
  s.pass->number = ++s.passes;
  scene::Actor* layer = s.layer.get();
  if (!layer) return;
  auto alive = AliveToken(sys);
  s.pass->join = layer->timers().after(0.1, [&sys, alive] {
    if (alive.expired() || Screen(sys).leaving) return;
    if (!sys.svc.players.is_human_player(PlayerNumber::P1))
      sys.svc.players.join_player(PlayerNumber::P1);
  });
  s.pass->begin = layer->timers().after(0.2, [&sys, alive] {
    if (!alive.expired() && !Screen(sys).leaving) PassBegin(sys);
  });
}

void Refresh(System& sys) {
  CardScreen& s = Screen(sys);
  if (!s.up || s.leaving || s.starting) return;
  Read(sys);
  const std::string key = Key(s);
  if (key != s.shown) {
    s.shown = key;
    s.focus = 1;
    s.chosen = 1;
  }
  if (s.pass && s.st.State != "signing_in") PassTidy(sys);
  if (s.st.State == "idle" && !s.after) {
    Close(sys);
    return;
  }
  Draw(sys);
  if (s.st.State == "signing_in" && !s.pass) PassStart(sys);
}

void StartSong(System& sys, const std::string& go) {
  CardScreen& s = Screen(sys);
  PlayLinkService* svc = Service(sys);
  if (!svc) return;
  const Song* song = svc->GetSong();
  const Steps* steps = svc->GetSteps();
  if (!song || !steps) {
    svc->Cancel();
    return;
  }
  s.starting = true;
  Hold(sys, go == "options" ? "options" : "start");
  Draw(sys);
  svc->TakeStage();
  const std::string next = Start(sys, s.st, song, steps, go);
  svc->Started();
  Go(sys, next);
}

void OpenSite(System& sys, const std::string& path) {
  std::string site = sys.svc.quorlavine ? sys.svc.quorlavine->GetServer() : std::string();
  if (site.empty()) site = sys.svc.prefs.get("QuorlavineServer").to_plain_text();
  sys.svc.machine.OpenUrl(site + path);
}

void PlaySound(const char* name) {
  if (SoundPlayer* sounds = scene::Runtime::Current().sounds())
    sounds->play({"Common", name, {}, false});
}

// The common sound an action plays: "cancel" for those that go back or close, none for an
// action the card does not know, "start" for the rest.
const char* ActionSound(const std::string& action) {
  static constexpr std::array<const char*, 4> kCancel = {"cancel", "close", "not_now", "done"};
  static constexpr std::array<const char*, 12> kStart = {
      "options_again", "guest",   "choose", "sign_in", "download", "try_again",
      "play",          "browser", "update", "again",   "page",     "start"};
  for (const char* a : kCancel)
    if (action == a) return "cancel";
  for (const char* a : kStart)
    if (action == a) return "start";
  return nullptr;
}

void Act(System& sys, const std::string& action) {
  CardScreen& s = Screen(sys);
  if (s.leaving) return;
  PlayLinkService* svc = Service(sys);
  if (!svc) return;
  bool refresh = true;
  if (action == "start" || action == "options") {
    if (s.st.State != "ready") return;
    PlaySound("start");
    StartSong(sys, action == "options" ? "options" : "play");
    return;
  }
  // A choice without an entry to choose is no press at all.
  const bool nothing_chosen =
      action == "choose" &&
      !(s.chosen >= 1 && s.chosen <= static_cast<int>(s.content.chooser.size()));
  if (const char* sound = ActionSound(action); sound && !nothing_chosen) PlaySound(sound);
  if (action == "options_again") {
    Hold(sys, "options_again");
    Draw(sys);
    Go(sys, OptionsAgain(sys));
    return;
  }
  if (action == "again") {
    Hold(sys, "again");
    Draw(sys);
    Go(sys, sys.branch.ask("GameplayScreen"));
    return;
  }
  if (action == "sign_in") {
    PassTidy(sys);
    svc->TakeStage();
    Go(sys, StartSignIn(sys));
    return;
  }
  if (action == "done") {
    Close(sys);
    return;
  }
  if (action == "cancel" || action == "close") {
    PassTidy(sys);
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
    OpenSite(sys, "/download/");
    refresh = false;
  } else if (action == "page") {
    if (s.after && !s.after->play.SongUrl.empty()) sys.svc.machine.OpenUrl(s.after->play.SongUrl);
    refresh = false;
  }
  if (refresh) Refresh(sys);
}

void Press(System& sys, int index) {
  const CardScreen& s = Screen(sys);
  if (index >= 1 && index <= static_cast<int>(std::min<std::size_t>(3, s.content.buttons.size())))
    Act(sys, s.content.buttons[static_cast<std::size_t>(index - 1)].action);
}

void Move(System& sys, int by) {
  CardScreen& s = Screen(sys);
  const int n = static_cast<int>(std::min<std::size_t>(3, s.content.buttons.size()));
  if (n < 2) return;
  const int focus = std::clamp(s.focus + by, 1, n);
  if (focus == s.focus) return;
  s.focus = focus;
  PlaySound("value");
  Draw(sys);
}

void Choose(System& sys, int by) {
  CardScreen& s = Screen(sys);
  const int n = static_cast<int>(s.content.chooser.size());
  if (n < 2) return;
  s.chosen = (s.chosen - 1 + by + n) % n + 1;
  PlaySound("value");
  Draw(sys);
}

bool Input(System& sys, const InputEvent& event) {
  CardScreen& s = Screen(sys);
  if (!s.up || s.leaving) return false;
  if (const auto* touch = std::get_if<TouchEvent>(&event)) {
    if (touch->kind != TouchEvent::Kind::Tap || !s.hits) return false;
    if (const auto button = s.hits->ButtonAt(touch->x, touch->y)) {
      if (sys.svc.touch) sys.svc.touch->SetGestureHandled();
      s.focus = *button;
      Press(sys, *button);
    } else if (const auto turn = s.hits->ChooserAt(touch->x, touch->y)) {
      if (sys.svc.touch) sys.svc.touch->SetGestureHandled();
      Choose(sys, *turn);
    }
    return false;
  }
  const auto* button = std::get_if<ButtonEvent>(&event);
  if (!button || button->type != PressType::FirstPress) return false;
  const std::string& b = button->GameButton;
  const bool chooser = !s.content.chooser.empty();
  if (chooser && (b == "Up" || b == "MenuUp")) {
    Choose(sys, -1);
  } else if (chooser && (b == "Down" || b == "MenuDown")) {
    Choose(sys, 1);
  } else if (b == "Left" || b == "MenuLeft" || b == "Up" || b == "MenuUp") {
    Move(sys, -1);
  } else if (b == "Right" || b == "MenuRight" || b == "Down" || b == "MenuDown") {
    Move(sys, 1);
  } else if (b == "Start" || b == "Center") {
    if (sys.svc.clock.seconds() - s.opened >= kStartGuardSeconds) Press(sys, s.focus);
  } else if (b == "Back" || b == "Select") {
    if (s.content.back) Act(sys, *s.content.back);
  }
  return false;
}

std::unique_ptr<scene::Frame> CardOverlay(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PlayLinkScreen"));
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  root->add(
      scene::Quad::make()
          .name("Dim")
          .xy(w / 2, h / 2)
          .size(w, h)
          .diffuse(Color{Look::Colors.Night.r, Look::Colors.Night.g, Look::Colors.Night.b, 0.86}));
  CardScreen& s = Screen(sys);
  s.hits = std::make_shared<CardHits>();
  root->add(PlayLinkCard::Make(
      sys, [&sys] { return Screen(sys).content; }, s.hits));
  const double ground_h = IsPortraitScreen(sys) ? 48 : 36;
  s.ground = &root->add(scene::Quad::make()
                            .name("Ground")
                            .xy(w / 2, h - ground_h / 2)
                            .size(w, ground_h)
                            .diffuse(Look::Colors.Night));
  s.ground->visible(false);
  scene::Text& hint = root->add(scene::Text::make(Look::Fonts.Body16).name("Hint"));
  hint.xy(w / 2, h - (IsPortraitScreen(sys) ? 24 : 18)).zoom(0.8).diffuse(Look::Colors.Violet);
  s.hint = &hint;
  auto alive = AliveToken(sys);
  s.layer = root->ref();
  s.refresh = root->timers().every(kRefreshSeconds, [&sys] { Screen(sys).refresh_due = true; });
  s.refresh_due = false;
  root->set_update_function([&sys, alive](scene::Actor&, double) {
    if (alive.expired()) return;
    CardScreen& s = Screen(sys);
    if (!std::exchange(s.refresh_due, false)) return;
    Refresh(sys);
  });
  root->on(kPlayLinkChanged, [&sys, alive](scene::Actor&) {
    if (!alive.expired()) Refresh(sys);
  });
  return root;
}

void Begin(System& sys) {
  CardScreen& s = Screen(sys);
  s.up = true;
  s.leaving = false;
  s.starting = false;
  s.shown.clear();
  s.focus = s.chosen = 1;
  s.silent = false;
  s.signing.reset();
  s.refresh.restart();
  s.refresh_due = false;
  s.holds.clear();
  s.holds.push_back(sys.svc.screens.add_input_callback(
      [&sys](const InputEvent& event) { return Input(sys, event); }));
  for (PlayerNumber pn : kPlayers) s.holds.push_back(sys.svc.screens.redirect_input(pn));
  PlayLinkModule& module = sys.part<PlayLinkModule>();
  module.holding = false;
  module.card.reset();
  TakeOptions(sys);
  sys.svc.messages.broadcast("PlayLinkCard");
  if (module.signing_in) {
    module.signing_in = false;
    online::SignInTargetOf(sys).reset();
    if (PlayLinkService* svc = Service(sys)) svc->AskAgain();
  }
  if (PlayLinkService* svc = Service(sys)) {
    const PlayLinkState st = svc->GetState();
    if (st.Stacked && !st.Under.empty() && !st.Under.starts_with(kCardScreen)) s.under = st.Under;
    if (!st.Stacked) s.under.clear();
  }
  s.opened = sys.svc.clock.seconds();
  Refresh(sys);
}

void End(System& sys) {
  CardScreen& s = Screen(sys);
  s.holds.clear();
  PassTidy(sys);
  s.up = false;
  s.hint = nullptr;
  s.ground = nullptr;
  sys.svc.messages.broadcast("PlayLinkCard");
}

}  // namespace

void InstallCardScreens(System& sys) {
  ScreenManager& screens = sys.svc.screens;
  sys.keep(
      screens.add_layer(kCardScreen, ScreenLayer::Overlay, [&sys] { return CardOverlay(sys); }));
  sys.keep(screens.add_behaviour(kCardScreen, {.begin = [&sys] { Begin(sys); },
                                               .update = nullptr,
                                               .input = nullptr,
                                               .end = [&sys](bool) { End(sys); }}));
  for (const char* hold : {kSaveScreen, kLoadScreen})
    sys.keep(screens.add_layer(hold, ScreenLayer::Overlay,
                               [&sys] { return PlayLinkCard::MakeHeld(sys); }));
  // The fresh game's profile is in force as the load screen goes.
  sys.keep(screens.add_behaviour(
      kLoadScreen, {.begin = nullptr, .update = nullptr, .input = nullptr, .end = [&sys](bool) {
                      for (PlayerNumber pn : HumanPlayers(sys)) {
                        const auto profile = sys.svc.players.profile(pn);
                        if (!profile || !profile->persistent) LoadGuest(sys, pn);
                        ApplyMods(sys, pn);
                      }
                    }}));
}

}  // namespace qlv::playlinks
