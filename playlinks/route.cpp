/*
 * Carries a link's song through the game's screens, with most steps answering the name of the next
 * one. Start either goes on with the game under way or begins a fresh one. When profiles must be
 * saved first, the plan waits in the module's pending record until AfterSave carries it out; a
 * fresh game also leaves a loading record for AfterLoad. The play record marks a link's song as
 * under way, and Leave clears it and puts back the song, steps and style of a continued game.
 * InstallRoute ties these steps to the functions and branches the screens ask for.
 */
#include "playlinks/route.hpp"

#include <map>

#include "core/chart_stats.hpp"
#include "core/game_mode.hpp"
#include "core/player_options.hpp"
#include "core/screen_flow.hpp"
#include "core/screen_names.hpp"
#include "online/sign_in_screen.hpp"
#include "platform/environment.hpp"
#include "platform/game_options.hpp"
#include "platform/machine.hpp"
#include "platform/messages.hpp"
#include "platform/music_wheel.hpp"
#include "platform/online_client.hpp"
#include "platform/option_rows.hpp"
#include "platform/packages.hpp"
#include "platform/play_links.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/preferences.hpp"
#include "platform/screen_config.hpp"
#include "platform/screens.hpp"
#include "platform/song_selection.hpp"
#include "platform/theme.hpp"
#include "players/later_subsystems.hpp"
#include "playlinks/card_words.hpp"
#include "playlinks/module.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv::playlinks {
namespace {

PlayLinkModule& Module(const PlayLinksContext& cx) {
  return cx.part<PlayLinkModule>();
}

// Keyed by the top screen's name; the value is the reason PlayLinkBusy answers word for word. A
// screen that isn't here doesn't block a link by its name alone.
const std::map<std::string, std::string, std::less<>>& BusyScreens() {
  static const std::map<std::string, std::string, std::less<>> screens{
      {kScreenQuorlavineMoneyMatches, "a money match"},
      {kScreenEvaluationStage, "a song's results"},
      {kScreenEvaluationNonstop, "a course's results"},
      {kScreenEvaluationSummary, "a game's results"},
      {kScreenNameEntryTraditional, "a game's results"},
      {kScreenGameOver, "a game's end"},
      {kScreenPlayAgain, "a game's end"},
      {kScreenQuorlavineSignIn, "a sign-in"},
      {kScreenQuorlavineCredit, "a sign-in"},
      {"ScreenQuorlavineArrowCloud", "a sign-in"},
      {"ScreenQuorlavineGrooveStats", "a sign-in"},
      {"ScreenQuorlavineDeleteAccount", "an account being deleted"},
      {"ScreenQuorlavineArcadePair", "an arcade being paired"},
      {"ScreenQuorlavineSongDownload", "a download"},
      {kScreenQuorlavineReloadAll, "songs being read"},
      {"ScreenQuorlavineReloadNew", "songs being read"},
      {kScreenQuorlavineOtherGamesLoad, "songs being read"},
      {kScreenProfileLoad, "a profile being loaded"},
      {kScreenProfileSave, "a profile being saved"},
      {kScreenProfileSaveSummary, "a profile being saved"},
  };
  return screens;
}

// Falls back to P1 when nobody has joined, so callers have a side to name even in an empty game.
PlayerNumber FirstHuman(const PlayLinksContext& cx) {
  const auto humans = HumanPlayers(cx);
  return humans.empty() ? PlayerNumber::P1 : humans.front();
}

std::string TitleMenu(const PlayLinksContext& cx) {
  return cx.branch.ask("TitleMenu");
}
std::string GameplayScreen(const PlayLinksContext& cx) {
  return cx.branch.ask("GameplayScreen");
}

// The result is left unset: that is how AfterSave knows the work is still to be done.
Pending MakePending(std::string kind, std::optional<StartRecord> start = std::nullopt) {
  Pending pending;
  pending.kind = std::move(kind);
  pending.start = std::move(start);
  return pending;
}

void ResetGame(const PlayLinksContext& cx) {
  cx.players.reset_game();
  InitializeTessaline(cx.system);
}

// An empty style in the record keeps the current one, and a style already set isn't set again.
// Style, song and steps go in that order, as they do in Leave. Null steps are still selected, but
// no chart is parsed for them.
void SetSong(const PlayLinksContext& cx, const StartRecord& start) {
  const PlayerNumber pn = FirstHuman(cx);
  const Style* style = cx.style.current_style();
  if (!start.style.empty() && (!style || style->name != start.style))
    cx.style.set_style(start.style);
  cx.selection.set_current_song(start.song);
  cx.selection.set_current_steps(pn, start.steps);
  if (start.steps) ParseChartInfo(cx.system, *start.steps, pn);
}

// Needs module.play to be set, since it is dereferenced unchecked; PlayHere and AfterLoad both see
// to that first. Only "options" makes the play ready and marks it unsaved; anything else goes
// straight to gameplay.
std::string GoOn(const PlayLinksContext& cx, const StartRecord& start) {
  LinkPlay& play = *Module(cx).play;
  play.ready = start.go == "options";
  play.who = start.who;
  play.note = start.note;
  if (start.go == "options") {
    play.unsaved = true;
    return kOptionsScreen;
  }
  return GameplayScreen(cx);
}

std::string PlayHere(const PlayLinksContext& cx, const StartRecord& start) {
  PlayLinkModule& module = Module(cx);
  // What was selected is noted only for the first link. If a second link is taken while the play
  // record stands, noting again would store the first link's song, and Leave would return the
  // player to that instead of their own choice.
  if (!module.play) {
    const Style* style = cx.style.current_style();
    LinkPlay play;
    play.continues = true;
    play.was = {.song = cx.selection.current_song(),
                .steps = cx.selection.current_steps(FirstHuman(cx)),
                .style = style ? std::optional<std::string>(style->name) : std::nullopt};
    module.play = play;
  }
  SetSong(cx, start);
  return GoOn(cx, start);
}

// Sets up a one-player game on P1 from nothing. The song isn't selected here: the record goes to
// module.loading, and AfterLoad selects it once the load screen is through.
std::string PlayFresh(const PlayLinksContext& cx, const StartRecord& start) {
  ResetGame(cx);
  cx.players.join_player(PlayerNumber::P1);
  // Written even without a profile, so an id left from an earlier game doesn't carry over to this
  // one.
  cx.prefs.set("DefaultLocalProfileIDP1", Value(start.profile.value_or("")));
  cx.style.apply_game_command("applydefaultoptions");
  cx.style.apply_game_command("playmode,Regular");
  cx.env.set_env("QLVMode", "Dance");
  if (!start.style.empty()) cx.style.set_style(start.style);
  // The mode has to be in place before its preferences are applied and the metrics are read again,
  // as both calls come after it for that reason.
  cx.global().GameMode = "ITG";
  SetGameModePreferences(cx.system);
  cx.theme.reload_metrics();
  PlayLinkModule& module = Module(cx);
  module.play = LinkPlay{};
  module.loading = start;
  return kLoadScreen;
}

// Players still joined are dropped first, so the sign-in starts with an empty game. The back
// target brings the player to the card again rather than to a menu.
std::string SignIn(const PlayLinksContext& cx) {
  if (!HumanPlayers(cx).empty()) ResetGame(cx);
  Module(cx).signing_in = true;
  online::SignInScreenTarget target;
  target.add = true;
  target.back = kCardScreen;
  online::SignInTargetOf(cx) = target;
  return kScreenQuorlavineSignIn;
}

// The text of a row item (one per player, or one for all) when it differs.
void SetIfDiffers(scene::Actor* actor, const std::string& text) {
  // Gives null for a null actor as well as for one that isn't a text, so callers can pass on what
  // FindPath answers without a check.
  auto* t = dynamic_cast<scene::Text*>(actor);
  if (t && t->text() != text) t->settext(text);
}

}  // namespace

// Keeps the order of kPlayers, so the front entry is the side that FirstHuman and OptionsWords
// treat as the first player.
std::vector<PlayerNumber> HumanPlayers(const PlayLinksContext& cx) {
  std::vector<PlayerNumber> out;
  for (PlayerNumber pn : kPlayers)
    if (cx.players.is_human_player(pn)) out.push_back(pn);
  return out;
}

// Without an online client no side counts as signed in, so Continues then lets a guest link go on
// with the game.
bool SideSignedIn(const PlayLinksContext& cx, PlayerNumber pn) {
  return cx.quorlavine && cx.quorlavine->IsSignedIn(pn);
}

// The first reason found wins, so a live money match is named before the screen it is played on.
std::optional<std::string> PlayLinkBusy(const PlayLinksContext& cx) {
  const bool match_live = cx.functions.call(qlv::fn::MoneyMatch::Live);
  // Looked up rather than called outright because the function is defined elsewhere; if it isn't
  // there, no result counts as due.
  const auto* due = cx.functions.find(fn::MoneyMatchResultDue);
  if (match_live || (due && (*due)())) return "a money match";
  const std::string& top = cx.screens.top_screen_name();
  if (const auto it = BusyScreens().find(top); it != BusyScreens().end()) return it->second;
  if (top == "ScreenPackages" && cx.packages && cx.packages->IsBusy()) return "a download";
  // On the card screen itself a link's song under way doesn't block, so another link can be taken
  // from there.
  if (Module(cx).play && top != kCardScreen) return "a link's song";
  const auto humans = HumanPlayers(cx);
  // The kind of game matters only once somebody has joined. A missing QLVMode counts as Dance, and
  // a game without event mode counts as another kind.
  if (!humans.empty()) {
    const std::string mode = cx.env.env("QLVMode").value_or("Dance");
    if (cx.style.is_course_mode() || cx.style.play_mode() != PlayMode::Regular ||
        !cx.machine.is_event_mode() || mode != "Dance")
      return "a game of another kind";
  }
  return std::nullopt;
}

std::optional<std::string> ProfileOf(const PlayLinksContext& cx, PlayerNumber pn) {
  const auto profile = cx.players.profile(pn);
  // A profile that isn't persistent gives no id, the same answer as no profile at all.
  if (!profile || !profile->persistent) return std::nullopt;
  std::string dir = profile->dir;
  while (dir.ends_with('/')) dir.pop_back();
  static constexpr std::string_view kLocal = "LocalProfiles/";
  const auto at = dir.find(kLocal);
  if (at == std::string::npos) return std::nullopt;
  // For example "/Save/LocalProfiles/00000003/" loses its last slash, the folder name is found at
  // 6, and the text from 6 + 14 = 20 on is "00000003". A deeper path such as "LocalProfiles/3/x"
  // still holds a slash and gives nothing.
  std::string id = dir.substr(at + kLocal.size());
  if (id.empty() || id.find('/') != std::string::npos) return std::nullopt;
  return id;
}

// Decides whether the link's song can be one more song of this game. It takes exactly one joined
// player who fits the link's choice; with two players or none, Start goes the fresh way.
bool Continues(const PlayLinksContext& cx, const PlayLinkState& st) {
  const auto humans = HumanPlayers(cx);
  if (humans.size() != 1 || !st.Who) return false;
  const PlayerNumber pn = humans.front();
  const PlayLinkWho& who = *st.Who;
  if (who.Kind == "joined") return who.Player == pn;
  if (who.Kind == "profile") return ProfileOf(cx, pn) == who.ProfileId;
  // A guest link asks only that the side isn't signed in online; a local profile on that side
  // doesn't rule it out.
  if (who.Kind == "guest") return !SideSignedIn(cx, pn);
  return false;
}

std::string Start(const PlayLinksContext& cx, const PlayLinkState& st, const Song* song,
                  const Steps* steps, const std::string& go) {
  PlayLinkModule& module = Module(cx);
  StartRecord start;
  start.song = song;
  start.steps = steps;
  start.style = st.Style;
  if (st.Who && st.Who->Kind == "profile") start.profile = st.Who->ProfileId;
  // Any other word counts as "play", so GoOn has just two cases to tell apart.
  start.go = go == "options" ? "options" : "play";
  start.who = WhoLine(cx, st);
  start.note = ChosenNote(cx, st).value_or("");
  // Records of an earlier link are dropped first; a finished one still holds its result, and
  // AfterSave or AfterLoad would answer that instead of doing the new work.
  module.pending.reset();
  module.loading.reset();
  if (Continues(cx, st)) {
    // From song selection the song is played at once, with no save between. From any other screen
    // the same work waits as "here" until the save screen is through.
    if (st.Under == kScreenSelectMusic) return PlayHere(cx, start);
    module.pending = MakePending("here", std::move(start));
    return kSaveScreen;
  }
  // With nobody joined there is nothing to save, so the fresh game is set up right away.
  if (HumanPlayers(cx).empty()) return PlayFresh(cx, start);
  module.pending = MakePending("fresh", std::move(start));
  return kSaveScreen;
}

// With players joined, their profiles are saved first, and AfterSave then reaches SignIn through
// its last branch.
std::string StartSignIn(const PlayLinksContext& cx) {
  PlayLinkModule& module = Module(cx);
  module.pending.reset();
  module.loading.reset();
  if (HumanPlayers(cx).empty()) return SignIn(cx);
  module.pending = MakePending("sign_in");
  return kSaveScreen;
}

// Goes through the save screen even in an empty game. AfterSave then resets the game and shows the
// card.
std::string StartPass(const PlayLinksContext& cx) {
  PlayLinkModule& module = Module(cx);
  module.pending = MakePending("pass");
  module.loading.reset();
  return kSaveScreen;
}

std::string AfterSave(const PlayLinksContext& cx) {
  PlayLinkModule& module = Module(cx);
  if (!module.pending) return TitleMenu(cx);
  // The work is done once and its answer kept, so asking this branch again gives the same screen
  // and doesn't reset the game or set up the song a second time.
  if (!module.pending->result) {
    // The step's work may end the record (Leave); its answer is kept in a copy first.
    Pending pending = *module.pending;
    std::string result;
    if (pending.kind == "here" && pending.start) {
      result = PlayHere(cx, *pending.start);
    } else if (pending.kind == "fresh" && pending.start) {
      result = PlayFresh(cx, *pending.start);
    } else if (pending.kind == "pass") {
      ResetGame(cx);
      result = kCardScreen;
    } else if (pending.kind == "leave") {
      result = Leave(cx);
    } else {
      // "sign_in" lands here, and so would a "here" or "fresh" record that came without its start.
      result = SignIn(cx);
    }
    pending.result = result;
    // Puts the record back with its answer, since Leave has cleared module.pending by now in the
    // "leave" case.
    module.pending = std::move(pending);
  }
  return *module.pending->result;
}

std::string AfterLoad(const PlayLinksContext& cx) {
  PlayLinkModule& module = Module(cx);
  if (!module.loading) return TitleMenu(cx);
  // Answered once, as in AfterSave: a repeated ask returns the kept screen without selecting the
  // song again.
  if (!module.loading->result) {
    SetSong(cx, *module.loading);
    // PlayFresh has normally set this; it is made anew if it's gone, because GoOn dereferences it.
    if (!module.play) module.play = LinkPlay{};
    module.loading->result = GoOn(cx, *module.loading);
  }
  return *module.loading->result;
}

// Marks the play unsaved again, so that leaving a fresh game afterwards passes through the profile
// save.
std::string OptionsAgain(const PlayLinksContext& cx) {
  PlayLinkModule& module = Module(cx);
  if (module.play) module.play->unsaved = true;
  return kOptionsScreen;
}

std::string LeaveSaving(const PlayLinksContext& cx) {
  PlayLinkModule& module = Module(cx);
  // Only a fresh game with unsaved play and somebody joined goes through the save. A continued
  // game leaves directly, back into the game it belongs to.
  if (module.play && !module.play->continues && module.play->unsaved && !HumanPlayers(cx).empty()) {
    module.pending = MakePending("leave");
    module.loading.reset();
    return kSaveScreen;
  }
  return Leave(cx);
}

std::string Leave(const PlayLinksContext& cx) {
  PlayLinkModule& module = Module(cx);
  // Copied before the records are cleared, as the choice below still needs what was selected
  // before the link.
  const std::optional<LinkPlay> play = module.play;
  module.play.reset();
  module.pending.reset();
  module.loading.reset();
  if (cx.playlinks) cx.playlinks->Finished();
  // A continued game whose player is still joined returns to song selection. A fresh game, or one
  // that everybody has left, ends at the title menu.
  if (play && play->continues && !HumanPlayers(cx).empty()) {
    const Style* style = cx.style.current_style();
    if (style && play->was.style && style->name != *play->was.style)
      cx.style.set_style(*play->was.style);
    // Steps are put back only together with their song, since they'd make no sense beside the
    // link's one.
    if (play->was.song) {
      cx.selection.set_current_song(play->was.song);
      // Song selection opens on the song it had, not on one of its own choosing.
      if (cx.wheel) cx.wheel->set_preferred_song(play->was.song);
      if (play->was.steps) cx.selection.set_current_steps(FirstHuman(cx), play->was.steps);
    }
    return SelectMusicOrCourse(cx.system);
  }
  return TitleMenu(cx);
}

std::string BackFromGameplay(const PlayLinksContext& cx, const std::string& screen) {
  PlayLinkModule& module = Module(cx);
  if (!module.play) return screen;
  // The play record stays, so the card still knows about the link's song; only the options' link
  // behaviour is switched off.
  module.play->ready = false;
  return kCardScreen;
}

// True between going to the options for a link and the end of that play; BackFromGameplay and the
// profile save step turn it off. The options functions below leave an ordinary game alone by
// asking this.
bool Ready(const PlayLinksContext& cx) {
  const PlayLinkModule& module = Module(cx);
  return module.play && module.play->ready;
}

std::string BackFromOptions(const PlayLinksContext& cx, const std::string& screen) {
  return Ready(cx) ? std::string(kCardScreen) : screen;
}

std::string OptionsCodes(const PlayLinksContext& cx) {
  return Ready(cx) ? "LinkBack" : "";
}

bool BackOutOfOptions(const PlayLinksContext& cx) {
  if (!Ready(cx)) return false;
  OptionListScreen* list = cx.screens.top<OptionListScreen>();
  // A next screen already named means the page is on its way out, and a second way back mustn't
  // replace it.
  if (!list || !cx.screens.next_screen_name().empty()) return false;
  // The page's own way back, a step of the flow on the first page (the card), the page before
  // on the others; the page leaves as Start leaves it, every row taken.
  const std::string screen = cx.screens.top_screen_name();
  const ScreenConfig config(cx.theme, cx.log, cx.part<BadValueReports>());
  const std::string previous = config.text(screen, "PrevScreen", "");
  std::string target = previous;
  if (previous.starts_with("Branch.")) {
    // "Branch." is 7 characters, so "Branch.PlayLinkBackFromOptions" asks the step
    // "PlayLinkBackFromOptions". A step that isn't defined leaves the target empty, and the page
    // stays where it is.
    const std::string step = previous.substr(7);
    target = cx.branch.has(step) ? cx.branch.ask(step) : std::string();
  }
  if (target.empty()) return false;
  list->leave_taking_rows(target);
  return true;
}

void TakeOptions(const PlayLinksContext& cx) {
  if (!Ready(cx)) return;
  for (PlayerNumber pn : HumanPlayers(cx)) KeepStoredOptions(cx.system, pn);
}

// Starts each visit from "Gameplay", so a choice made on an earlier visit doesn't name the exit
// row.
void OptionsOpened(const PlayLinksContext& cx) {
  Module(cx).options_next = "Gameplay";
}

// Answers false whether or not the choice was noted. The broadcast tells listeners that the words
// may have changed.
bool OptionsNextChosen(const PlayLinksContext& cx, const std::string& value) {
  if (Ready(cx)) {
    Module(cx).options_next = value;
    cx.messages.broadcast("PlayLinkOptionsNext");
  }
  return false;
}

void OptionsWords(const PlayLinksContext& cx) {
  if (!Ready(cx)) return;
  const OptionListScreen* list = cx.screens.top<OptionListScreen>();
  scene::Frame* container = list ? list->container() : nullptr;
  auto* exit = container ? scene::FindPathAs<scene::Frame>(container, "Exit") : nullptr;
  if (!exit) return;
  const std::string& next = Module(cx).options_next;
  // No choice yet counts as going to play, the same as "Gameplay".
  const bool plays = next.empty() || next == "Gameplay";
  const std::string label = plays ? cx.theme.get_string(kSection, "OptionsPlay")
                                  : cx.theme.get_string("TLPlayerOptions", next);
  // The exit row's items where it has them, else its title.
  bool items = false;
  for (const char* item : {"Item", "ItemP1", "ItemP2"})
    if (scene::Actor* actor = scene::FindPath(exit, item)) {
      SetIfDiffers(actor, label);
      items = true;
    }
  if (!items) SetIfDiffers(scene::FindPath(exit, "Title"), label);
  const std::string& screen = cx.screens.top_screen_name();
  const std::string way_back = cx.theme.get_string(
      kSection, screen == kOptionsScreen ? "OptionsBackCard" : "OptionsBackPage");
  const std::vector<PlayerNumber> humans = HumanPlayers(cx);
  for (PlayerNumber pn : humans) {
    const std::size_t row = list->current_row(pn);
    std::string line;
    // A row index at or past the count means the exit row: with 12 rows, 0 to 11 are options and
    // 12 is the exit. Rows other than the exit and the next-screen row keep their own explanation.
    if (row >= list->row_count())
      line =
          (plays ? cx.theme.get_string(kSection, "OptionsPlayLine")
                 : FormatPrintf(cx.theme.get_string(kSection, "OptionsGoOnLine"), {Value(label)})) +
          " " + way_back;
    else if (list->row_name(row).starts_with("ScreenAfterPlayerOptions"))
      line = cx.theme.get_string(kSection, "OptionsNextLine");
    else
      continue;
    // The player's own explanation among the rows, else the screen's one, the first player's.
    scene::Actor* text = scene::FindPath(container, "Explanation" + std::string(ShortName(pn)));
    // The shared explanation is used for the first player only; otherwise two players on different
    // rows would overwrite each other's line.
    if (!text && pn == humans.front())
      if (scene::Frame* top = cx.screens.top_frame()) text = scene::FindPath(top, "Explanation");
    SetIfDiffers(text, line);
  }
}

// The lambdas hold the context by reference, so it must outlive the function registry and the
// branches.
void InstallRoute(const PlayLinksContext& cx) {
  FunctionRegistry& f = cx.functions;
  f.define(qlv::fn::PlayLink::Ready, [&cx] { return Ready(cx); });
  f.define(qlv::fn::PlayLink::OptionsNextChosen,
           [&cx](const std::string& value) { return OptionsNextChosen(cx, value); });
  f.define(qlv::fn::PlayLink::OptionsOpened, [&cx] { OptionsOpened(cx); });
  f.define(qlv::fn::PlayLink::OptionsWords, [&cx] { OptionsWords(cx); });
  f.define(qlv::fn::PlayLink::BackOutOfOptions, [&cx] { BackOutOfOptions(cx); });
  Branch& b = cx.branch;
  b.define("PlayLinkAfterSave", [&cx] { return AfterSave(cx); });
  b.define("PlayLinkAfterLoad", [&cx] { return AfterLoad(cx); });
  // The screens' usual previous screen is asked only when no link's song is there.
  b.define("PlayLinkBackFromGameplay", [&cx] {
    return Module(cx).play ? BackFromGameplay(cx, kCardScreen) : SelectMusicOrCourse(cx.system);
  });
  b.define("PlayLinkBackFromOptions", [&cx] {
    return Ready(cx) ? BackFromOptions(cx, kCardScreen) : SelectMusicOrCourse(cx.system);
  });
  b.wrap("AfterProfileSave", "PlayLinkAfterProfileSave", [&cx](const Branch::Step& inner) {
    PlayLinkModule& module = Module(cx);
    // Without a link the wrapped step decides. With one, the save that just ended clears unsaved,
    // so a later LeaveSaving goes straight to Leave instead of saving twice.
    if (!module.play) return inner();
    module.play->ready = false;
    module.play->unsaved = false;
    return std::string(kCardScreen);
  });
}

}  // namespace qlv::playlinks
