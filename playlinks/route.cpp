#include "playlinks/route.hpp"

#include <map>

#include "core/chart_stats.hpp"
#include "core/game_mode.hpp"
#include "core/screen_flow.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "online/sign_in_screen.hpp"
#include "platform/music_wheel.hpp"
#include "platform/option_rows.hpp"
#include "players/later_subsystems.hpp"
#include "playlinks/card_words.hpp"
#include "playlinks/module.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv::playlinks {
namespace {

PlayLinkModule& Module(const System& sys) {
  return sys.part<PlayLinkModule>();
}

const std::map<std::string, std::string, std::less<>>& BusyScreens() {
  static const std::map<std::string, std::string, std::less<>> screens{
      {"ScreenQuorlavineMoneyMatches", "a money match"},
      {"ScreenEvaluationStage", "a song's results"},
      {"ScreenEvaluationNonstop", "a course's results"},
      {"ScreenEvaluationSummary", "a game's results"},
      {"ScreenNameEntryTraditional", "a game's results"},
      {"ScreenGameOver", "a game's end"},
      {"ScreenPlayAgain", "a game's end"},
      {"ScreenQuorlavineSignIn", "a sign-in"},
      {"ScreenQuorlavineCredit", "a sign-in"},
      {"ScreenQuorlavineArrowCloud", "a sign-in"},
      {"ScreenQuorlavineGrooveStats", "a sign-in"},
      {"ScreenQuorlavineDeleteAccount", "an account being deleted"},
      {"ScreenQuorlavineArcadePair", "an arcade being paired"},
      {"ScreenQuorlavineSongDownload", "a download"},
      {"ScreenQuorlavineReloadAll", "songs being read"},
      {"ScreenQuorlavineReloadNew", "songs being read"},
      {"ScreenQuorlavineOtherGamesLoad", "songs being read"},
      {"ScreenProfileLoad", "a profile being loaded"},
      {"ScreenProfileSave", "a profile being saved"},
      {"ScreenProfileSaveSummary", "a profile being saved"},
  };
  return screens;
}

PlayerNumber FirstHuman(const System& sys) {
  const auto humans = HumanPlayers(sys);
  return humans.empty() ? PlayerNumber::P1 : humans.front();
}

std::string TitleMenu(System& sys) {
  return sys.branch.ask("TitleMenu");
}
std::string GameplayScreen(System& sys) {
  return sys.branch.ask("GameplayScreen");
}

Pending MakePending(std::string kind, std::optional<StartRecord> start = std::nullopt) {
  Pending pending;
  pending.kind = std::move(kind);
  pending.start = std::move(start);
  return pending;
}

void ResetGame(System& sys) {
  sys.svc.players.reset_game();
  InitializeTessaline(sys);
}

void SetSong(System& sys, const StartRecord& start) {
  const PlayerNumber pn = FirstHuman(sys);
  const Style* style = sys.svc.style.current_style();
  if (!start.style.empty() && (!style || style->name != start.style))
    sys.svc.style.set_style(start.style);
  sys.svc.selection.set_current_song(start.song);
  sys.svc.selection.set_current_steps(pn, start.steps);
  if (start.steps) ParseChartInfo(sys, *start.steps, pn);
}

std::string GoOn(System& sys, const StartRecord& start) {
  LinkPlay& play = *Module(sys).play;
  play.ready = start.go == "options";
  play.who = start.who;
  play.note = start.note;
  if (start.go == "options") {
    play.unsaved = true;
    return kOptionsScreen;
  }
  return GameplayScreen(sys);
}

std::string PlayHere(System& sys, const StartRecord& start) {
  PlayLinkModule& module = Module(sys);
  if (!module.play) {
    const Style* style = sys.svc.style.current_style();
    LinkPlay play;
    play.continues = true;
    play.was = {.song = sys.svc.selection.current_song(),
                .steps = sys.svc.selection.current_steps(FirstHuman(sys)),
                .style = style ? std::optional<std::string>(style->name) : std::nullopt};
    module.play = play;
  }
  SetSong(sys, start);
  return GoOn(sys, start);
}

std::string PlayFresh(System& sys, const StartRecord& start) {
  ResetGame(sys);
  sys.svc.players.join_player(PlayerNumber::P1);
  sys.svc.prefs.set("DefaultLocalProfileIDP1", Value(start.profile.value_or("")));
  sys.svc.style.apply_game_command("applydefaultoptions");
  sys.svc.style.apply_game_command("playmode,Regular");
  sys.svc.env.set_env("QLVMode", "Dance");
  if (!start.style.empty()) sys.svc.style.set_style(start.style);
  sys.global().GameMode = "ITG";
  SetGameModePreferences(sys);
  sys.svc.theme.reload_metrics();
  PlayLinkModule& module = Module(sys);
  module.play = LinkPlay{};
  module.loading = start;
  return kLoadScreen;
}

std::string SignIn(System& sys) {
  if (!HumanPlayers(sys).empty()) ResetGame(sys);
  Module(sys).signing_in = true;
  online::SignInScreenTarget target;
  target.add = true;
  target.back = kCardScreen;
  online::SignInTargetOf(sys) = target;
  return "ScreenQuorlavineSignIn";
}

// The text of a row item (one per player, or one for all) when it differs.
void SetIfDiffers(scene::Actor* actor, const std::string& text) {
  auto* t = dynamic_cast<scene::Text*>(actor);
  if (t && t->text() != text) t->settext(text);
}

}  // namespace

std::vector<PlayerNumber> HumanPlayers(const System& sys) {
  std::vector<PlayerNumber> out;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_human_player(pn)) out.push_back(pn);
  return out;
}

bool SideSignedIn(const System& sys, PlayerNumber pn) {
  return sys.svc.quorlavine && sys.svc.quorlavine->IsSignedIn(pn);
}

std::optional<std::string> PlayLinkBusy(System& sys) {
  const bool match_live = sys.functions.call(qlv::fn::MoneyMatch::Live);
  const auto* due = sys.functions.find(fn::MoneyMatchResultDue);
  if (match_live || (due && (*due)())) return "a money match";
  const std::string& top = sys.svc.screens.top_screen_name();
  if (const auto it = BusyScreens().find(top); it != BusyScreens().end()) return it->second;
  if (Module(sys).play && top != kCardScreen) return "a link's song";
  const auto humans = HumanPlayers(sys);
  if (!humans.empty()) {
    const std::string mode = sys.svc.env.env("QLVMode").value_or("Dance");
    if (sys.svc.style.is_course_mode() || sys.svc.style.play_mode() != PlayMode::Regular ||
        !sys.svc.machine.is_event_mode() || mode != "Dance")
      return "a game of another kind";
  }
  return std::nullopt;
}

std::optional<std::string> ProfileOf(const System& sys, PlayerNumber pn) {
  const auto profile = sys.svc.players.profile(pn);
  if (!profile || !profile->persistent) return std::nullopt;
  std::string dir = profile->dir;
  while (dir.ends_with('/')) dir.pop_back();
  static constexpr std::string_view kLocal = "LocalProfiles/";
  const auto at = dir.find(kLocal);
  if (at == std::string::npos) return std::nullopt;
  std::string id = dir.substr(at + kLocal.size());
  if (id.empty() || id.find('/') != std::string::npos) return std::nullopt;
  return id;
}

bool Continues(const System& sys, const PlayLinkState& st) {
  const auto humans = HumanPlayers(sys);
  if (humans.size() != 1 || !st.Who) return false;
  const PlayerNumber pn = humans.front();
  const PlayLinkWho& who = *st.Who;
  if (who.Kind == "joined") return who.Player == pn;
  if (who.Kind == "profile") return ProfileOf(sys, pn) == who.ProfileId;
  if (who.Kind == "guest") return !SideSignedIn(sys, pn);
  return false;
}

std::string Start(System& sys, const PlayLinkState& st, const Song* song, const Steps* steps,
                  const std::string& go) {
  PlayLinkModule& module = Module(sys);
  StartRecord start;
  start.song = song;
  start.steps = steps;
  start.style = st.Style;
  if (st.Who && st.Who->Kind == "profile") start.profile = st.Who->ProfileId;
  start.go = go == "options" ? "options" : "play";
  start.who = WhoLine(sys, st);
  start.note = ChosenNote(sys, st).value_or("");
  module.pending.reset();
  module.loading.reset();
  if (Continues(sys, st)) {
    if (st.Under == "ScreenSelectMusic") return PlayHere(sys, start);
    module.pending = MakePending("here", std::move(start));
    return kSaveScreen;
  }
  if (HumanPlayers(sys).empty()) return PlayFresh(sys, start);
  module.pending = MakePending("fresh", std::move(start));
  return kSaveScreen;
}

std::string StartSignIn(System& sys) {
  PlayLinkModule& module = Module(sys);
  module.pending.reset();
  module.loading.reset();
  if (HumanPlayers(sys).empty()) return SignIn(sys);
  module.pending = MakePending("sign_in");
  return kSaveScreen;
}

std::string StartPass(System& sys) {
  PlayLinkModule& module = Module(sys);
  module.pending = MakePending("pass");
  module.loading.reset();
  return kSaveScreen;
}

std::string AfterSave(System& sys) {
  PlayLinkModule& module = Module(sys);
  if (!module.pending) return TitleMenu(sys);
  if (!module.pending->result) {
    // The step's work may end the record (Leave); its answer is kept in a copy first.
    Pending pending = *module.pending;
    std::string result;
    if (pending.kind == "here" && pending.start) {
      result = PlayHere(sys, *pending.start);
    } else if (pending.kind == "fresh" && pending.start) {
      result = PlayFresh(sys, *pending.start);
    } else if (pending.kind == "pass") {
      ResetGame(sys);
      result = kCardScreen;
    } else if (pending.kind == "leave") {
      result = Leave(sys);
    } else {
      result = SignIn(sys);
    }
    pending.result = result;
    module.pending = std::move(pending);
  }
  return *module.pending->result;
}

std::string AfterLoad(System& sys) {
  PlayLinkModule& module = Module(sys);
  if (!module.loading) return TitleMenu(sys);
  if (!module.loading->result) {
    SetSong(sys, *module.loading);
    if (!module.play) module.play = LinkPlay{};
    module.loading->result = GoOn(sys, *module.loading);
  }
  return *module.loading->result;
}

std::string OptionsAgain(System& sys) {
  PlayLinkModule& module = Module(sys);
  if (module.play) module.play->unsaved = true;
  return kOptionsScreen;
}

std::string LeaveSaving(System& sys) {
  PlayLinkModule& module = Module(sys);
  if (module.play && !module.play->continues && module.play->unsaved &&
      !HumanPlayers(sys).empty()) {
    module.pending = MakePending("leave");
    module.loading.reset();
    return kSaveScreen;
  }
  return Leave(sys);
}

std::string Leave(System& sys) {
  PlayLinkModule& module = Module(sys);
  const std::optional<LinkPlay> play = module.play;
  module.play.reset();
  module.pending.reset();
  module.loading.reset();
  if (sys.svc.playlinks) sys.svc.playlinks->Finished();
  if (play && play->continues && !HumanPlayers(sys).empty()) {
    const Style* style = sys.svc.style.current_style();
    if (style && play->was.style && style->name != *play->was.style)
      sys.svc.style.set_style(*play->was.style);
    if (play->was.song) {
      sys.svc.selection.set_current_song(play->was.song);
      // Song selection opens on the song it had, not on one of its own choosing.
      if (sys.svc.wheel) sys.svc.wheel->set_preferred_song(play->was.song);
      if (play->was.steps) sys.svc.selection.set_current_steps(FirstHuman(sys), play->was.steps);
    }
    return SelectMusicOrCourse(sys);
  }
  return TitleMenu(sys);
}

std::string BackFromGameplay(System& sys, const std::string& screen) {
  PlayLinkModule& module = Module(sys);
  if (!module.play) return screen;
  module.play->ready = false;
  return kCardScreen;
}

bool Ready(const System& sys) {
  const PlayLinkModule& module = Module(sys);
  return module.play && module.play->ready;
}

std::string BackFromOptions(System& sys, const std::string& screen) {
  return Ready(sys) ? std::string(kCardScreen) : screen;
}

std::string OptionsCodes(const System& sys) {
  return Ready(sys) ? "LinkBack" : "";
}

bool BackOutOfOptions(System& sys) {
  if (!Ready(sys)) return false;
  OptionListScreen* list = sys.svc.screens.top<OptionListScreen>();
  if (!list || !sys.svc.screens.next_screen_name().empty()) return false;
  // The page's own way back, a step of the flow on the first page (the card), the page before
  // on the others; the page leaves as Start leaves it, every row taken.
  const std::string screen = sys.svc.screens.top_screen_name();
  const std::string previous = ScreenConfigOf(sys).text(screen, "PrevScreen", "");
  const std::string target =
      previous.starts_with("Branch.") ? sys.resolve(previous).value_or("") : previous;
  if (target.empty()) return false;
  list->leave_taking_rows(target);
  return true;
}

void TakeOptions(System& sys) {
  if (!Ready(sys)) return;
  for (PlayerNumber pn : HumanPlayers(sys))
    sys.player(pn).PlayerOptionsString =
        sys.svc.options.player_options_text(pn, ModsLevel::Preferred);
}

void OptionsOpened(System& sys) {
  Module(sys).options_next = "Gameplay";
}

bool OptionsNextChosen(System& sys, const std::string& value) {
  if (Ready(sys)) {
    Module(sys).options_next = value;
    sys.svc.messages.broadcast("PlayLinkOptionsNext");
  }
  return false;
}

void OptionsWords(System& sys) {
  if (!Ready(sys)) return;
  const OptionListScreen* list = sys.svc.screens.top<OptionListScreen>();
  scene::Frame* container = list ? list->container() : nullptr;
  auto* exit = container ? scene::FindPathAs<scene::Frame>(container, "Exit") : nullptr;
  if (!exit) return;
  const std::string& next = Module(sys).options_next;
  const bool plays = next.empty() || next == "Gameplay";
  const std::string label = plays ? sys.svc.theme.get_string(kSection, "OptionsPlay")
                                  : sys.svc.theme.get_string("TLPlayerOptions", next);
  // The exit row's items where it has them, else its title.
  bool items = false;
  for (const char* item : {"Item", "ItemP1", "ItemP2"})
    if (scene::Actor* actor = scene::FindPath(exit, item)) {
      SetIfDiffers(actor, label);
      items = true;
    }
  if (!items) SetIfDiffers(scene::FindPath(exit, "Title"), label);
  const std::string& screen = sys.svc.screens.top_screen_name();
  const std::string way_back = sys.svc.theme.get_string(
      kSection, screen == kOptionsScreen ? "OptionsBackCard" : "OptionsBackPage");
  const std::vector<PlayerNumber> humans = HumanPlayers(sys);
  for (PlayerNumber pn : humans) {
    const std::size_t row = list->current_row(pn);
    std::string line;
    if (row >= list->row_count())
      line = (plays ? sys.svc.theme.get_string(kSection, "OptionsPlayLine")
                    : FormatPrintf(sys.svc.theme.get_string(kSection, "OptionsGoOnLine"),
                                   {Value(label)})) +
             " " + way_back;
    else if (list->row_name(row).starts_with("ScreenAfterPlayerOptions"))
      line = sys.svc.theme.get_string(kSection, "OptionsNextLine");
    else
      continue;
    // The player's own explanation among the rows, else the screen's one, the first player's.
    scene::Actor* text = scene::FindPath(container, "Explanation" + std::string(ShortName(pn)));
    if (!text && pn == humans.front())
      if (scene::Frame* top = sys.svc.screens.top_frame())
        text = scene::FindPath(top, "Explanation");
    SetIfDiffers(text, line);
  }
}

void InstallRoute(System& sys) {
  FunctionRegistry& f = sys.functions;
  f.define(qlv::fn::PlayLink::Ready, [&sys] { return Ready(sys); });
  f.define(qlv::fn::PlayLink::OptionsNextChosen,
           [&sys](const std::string& value) { return OptionsNextChosen(sys, value); });
  f.define(qlv::fn::PlayLink::OptionsOpened, [&sys] { OptionsOpened(sys); });
  f.define(qlv::fn::PlayLink::OptionsWords, [&sys] { OptionsWords(sys); });
  f.define(qlv::fn::PlayLink::BackOutOfOptions, [&sys] { BackOutOfOptions(sys); });
  Branch& b = sys.branch;
  b.define("PlayLinkAfterSave", [&sys] { return AfterSave(sys); });
  b.define("PlayLinkAfterLoad", [&sys] { return AfterLoad(sys); });
  // The screens' usual previous screen is asked only when no link's song is there.
  b.define("PlayLinkBackFromGameplay", [&sys] {
    return Module(sys).play ? BackFromGameplay(sys, kCardScreen) : SelectMusicOrCourse(sys);
  });
  b.define("PlayLinkBackFromOptions", [&sys] {
    return Ready(sys) ? BackFromOptions(sys, kCardScreen) : SelectMusicOrCourse(sys);
  });
  b.wrap("AfterProfileSave", "PlayLinkAfterProfileSave", [&sys](const Branch::Step& inner) {
    PlayLinkModule& module = Module(sys);
    if (!module.play) return inner();
    module.play->ready = false;
    module.play->unsaved = false;
    return std::string(kCardScreen);
  });
}

}  // namespace qlv::playlinks
