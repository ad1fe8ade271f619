#include "gameplay/gameplay_layers.hpp"

#include <utility>

#include "core/game_mode.hpp"
#include "core/later_subsystems.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "core/utilities.hpp"
#include "gameplay/aids/aids_frame.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "gameplay/aids/player_flashes.hpp"
#include "gameplay/aids/step_statistics.hpp"
#include "gameplay/aids/target_score.hpp"
#include "gameplay/aids/upper_nps_graph.hpp"
#include "gameplay/aids/versus_column.hpp"
#include "gameplay/back_button.hpp"
#include "gameplay/combo.hpp"
#include "gameplay/entrance.hpp"
#include "gameplay/hud.hpp"
#include "gameplay/judgment_graphic.hpp"
#include "gameplay/judgment_tally.hpp"
#include "gameplay/keyboard_restart.hpp"
#include "gameplay/lane_panel.hpp"
#include "gameplay/later_subsystems.hpp"
#include "gameplay/noteskins/noteskin_bases.hpp"
#include "gameplay/pause_menu.hpp"
#include "gameplay/plate.hpp"
#include "gameplay/play_mode_seams.hpp"
#include "gameplay/song_card.hpp"
#include "gameplay/speed_mods.hpp"
#include "gameplay/stage_badge.hpp"
#include "gameplay/stage_seams.hpp"
#include "gameplay/stage_trackers.hpp"
#include "gameplay/tournament_mode.hpp"
#include "look/chrome.hpp"
#include "look/later_subsystems.hpp"
#include "songselect/overlay.hpp"

namespace qlv {
namespace {

bool HumanPlayer(const System& sys, PlayerNumber pn) {
  return sys.svc.players.is_human_player(pn);
}

// The routine style gives both players the master player's speed and mini, as one game command
// for each, player 2's first.
void ApplyRoutineSpeed(System& sys) {
  const Style* style = sys.svc.style.current_style();
  if (!style || style->type != StyleType::TwoPlayersSharedSides) return;
  const PlayerNumber master = sys.svc.players.master_player();
  const char kind = sys.svc.options.player_options(master, ModsLevel::Song).speed_type;
  const ActiveModifiers& mods = sys.player(master).ActiveModifiers;
  const std::string command =
      RoutineSpeedCommand(kind, mods.SpeedMod, mods.Mini.empty() ? "0%" : mods.Mini);
  for (PlayerNumber pn : {PlayerNumber::P2, PlayerNumber::P1})
    sys.svc.options.apply_game_command(pn, command);
}

// The outside event's mode holds each human player to its rules; a player moved off a C-mod
// for a chart that takes none is told on the system message strip.
void ApplyItlRules(System& sys) {
  if (!sys.functions.call_or(fn::ITL::ModeOn, false)) return;
  for (PlayerNumber pn : kPlayers) {
    if (!HumanPlayer(sys, pn)) continue;
    if (sys.functions.find(fn::ITL::ApplyRules)) sys.functions.call(fn::ITL::ApplyRules, pn);
    if (!sys.functions.find(fn::ITL::KeepSpeedForNoCmod)) continue;
    if (const std::optional<std::string> told = sys.functions.call(fn::ITL::KeepSpeedForNoCmod, pn))
      SM(sys, Value(*told));
  }
}

}  // namespace

std::string RoutineSpeedCommand(char speed_type, double speed, const std::string& mini) {
  return SpeedCommand(speed_type, speed) + ";mod," + mini + " mini";
}

void ApplyStartOfStageRules(System& sys, GameplayFlags& flags) {
  if (EnginePrefBool(sys, "MenuTimer"))
    sys.global().MenuTimer[kScreenSelectMusic] = ThemePrefNumber(sys, "ScreenSelectMusicMenuTimer");
  // No play-together session here: the shared stage's rate never applies.
  ApplyGameModePreferences(sys);
  const PlayMode mode = sys.svc.style.play_mode();
  flags.battle = mode == PlayMode::Battle || mode == PlayMode::Rave;
  sys.functions.call(fn::PlayModes::SetUpCpu);
  flags.tutorial = sys.functions.call(fn::Tutorial::On);
  // A money match's song is played by the ranked rules (and takes no restart key); a C-mod
  // that had to become an M-mod is told on the system message strip.
  flags.money_match = sys.functions.call_or(fn::MoneyMatch::Live, false);
  if (flags.money_match && sys.functions.find(fn::MoneyMatch::ApplyRulesForSong))
    if (const std::optional<double> speed = sys.functions.call(fn::MoneyMatch::ApplyRulesForSong))
      SM(sys, Value(FormatPrintf(sys.svc.theme.get_string("QLVMoneyMatch", "PlaysOnMMod"),
                                 {Value(*speed)})));
  ApplyItlRules(sys);
  ApplyRoutineSpeed(sys);
}

std::unique_ptr<scene::Frame> GameplayUnderlay(System& sys) {
  auto flags = std::make_shared<GameplayFlags>();
  ApplyStartOfStageRules(sys, *flags);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name(kGameplayUnderlay));
  std::unique_ptr<scene::Frame> stage = GameplayStage(sys);
  Hud::HudState& hud = Hud::State(sys);
  hud.stage_behind = stage != nullptr;
  if (stage) root->add(std::move(stage));
  hud.StepStats.clear();
  hud.VersusStats.reset();
  auto add = [&root](std::unique_ptr<scene::Frame> piece) {
    if (piece) root->add(std::move(piece));
  };
  for (PlayerNumber pn : kPlayers) {
    if (!HumanPlayer(sys, pn)) continue;
    add(PlayerFlashes::Danger(sys, pn));
    if (!flags->battle && !flags->tutorial) {
      std::unique_ptr<scene::Frame> pane = StepStatistics::Make(sys, pn);
      hud.StepStats[pn] = pane != nullptr;
      flags->step_stats_built |= pane != nullptr;
      add(std::move(pane));
    }
    add(LanePanel::Make(sys, pn));
    add(PlayerFlashes::Nice(sys, pn));
  }
  std::unique_ptr<scene::Frame> versus;
  if (!flags->battle && !flags->tutorial) versus = VersusColumn::Make(sys);
  const bool versus_built = versus != nullptr;
  add(std::move(versus));
  add(StageBadge::Make(sys));
  // A step statistics pane carries the song's details itself, and the versus column, standing
  // where the card would, its banner.
  if (!flags->step_stats_built && !versus_built) add(SongCard::Make(sys));
  bool first_human = true;
  for (PlayerNumber pn : kPlayers) {
    if (!HumanPlayer(sys, pn)) continue;
    // First among the player's pieces: it changes the speed as the screen starts, before the
    // pieces after it start.
    add(TournamentMode(sys, pn));
    add(UpperNpsGraph::Make(sys, pn));
    if (!flags->battle) add(Plate::Make(sys, pn));
    // The touch Back once a screen, with the first human player's pieces.
    if (std::exchange(first_human, false)) add(BackButton::Make(sys));
    if (!flags->tutorial) add(JudgmentTally::Make(sys, pn));
    add(TargetScore::Make(sys, pn));
    // Last of the player's pieces: the aids drawn with the player's notes.
    add(NoteFieldAids::Make(sys, pn));
  }
  // The play modes' layers, each empty outside its mode: the Battle's and Survival's after the
  // plates, the Workout's last.
  add(sys.functions.call(fn::PlayModes::BattleLayer));
  add(sys.functions.call(fn::PlayModes::SurvivalLayer));
  add(sys.functions.call(fn::Workout::PlateLayer));
  root->on("On", [&sys, flags](scene::Actor&) {
    flags->keyboard_restart = AddKeyboardRestart(sys, *flags);
    // The play modes' set-up, once the engine has copied the options into the stage.
    sys.functions.call(fn::PlayModes::FailCourseImmediately);
    sys.functions.call(fn::Workout::SetUpGameplay);
    sys.functions.call(fn::Tutorial::SetUpGameplay);
  });
  return root;
}

std::unique_ptr<scene::Frame> GameplayOverlay(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name(kGameplayOverlay));
  root->add(FailOnHoldStart(sys));
  // The Workout's goal banner and the Tutorial's lesson under the pause menu; the late-join
  // notice over it.
  root->add(sys.functions.call(fn::Workout::GoalBanner));
  root->add(sys.functions.call(fn::Tutorial::Overlay));
  root->add(PauseMenu::Make(sys));
  root->add(sys.functions.call(fn::LateJoin::Notice));
  // A song played together carries the session's graphic (waiting, countdown, live standings),
  // as the engine loads it by name.
  if (InMultiplayerSession(sys))
    if (std::unique_ptr<scene::Actor> session =
            Look::LoadGraphic(sys, kScreenGameplay, "Multiplayer"))
      root->add(std::move(session));
  for (PlayerNumber pn : kPlayers) {
    if (!HumanPlayer(sys, pn)) continue;
    MakeEmptyStageRecord(sys, pn);
    root->add(StageTrackers(sys, pn, TrackerSet::Gameplay));
  }
  // A money match's standing and its question on Back, last, over everything else.
  if (std::unique_ptr<scene::Frame> match = sys.functions.call(fn::MoneyMatch::GameplayLayer))
    root->add(std::move(match));
  return root;
}

namespace {

std::unique_ptr<scene::Frame> RecordsOverlay(System& sys, TrackerSet set) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name(kGameplayOverlay));
  for (PlayerNumber pn : kPlayers) {
    if (!HumanPlayer(sys, pn)) continue;
    MakeEmptyStageRecord(sys, pn);
    root->add(StageTrackers(sys, pn, set));
  }
  return root;
}

}  // namespace

std::unique_ptr<scene::Frame> EmbedOverlay(System& sys) {
  return RecordsOverlay(sys, TrackerSet::Embed);
}

std::unique_ptr<scene::Frame> ReplayOverlay(System& sys) {
  return RecordsOverlay(sys, TrackerSet::Replay);
}

void InstallGameplayLayers(System& sys) {
  ScreenManager& screens = sys.svc.screens;
  sys.keep(screens.add_layer(kScreenGameplay, ScreenLayer::Underlay,
                             [&sys] { return GameplayUnderlay(sys); }));
  sys.keep(screens.add_layer(kScreenGameplay, ScreenLayer::Overlay,
                             [&sys] { return GameplayOverlay(sys); }));
  sys.keep(screens.add_layer(kScreenGameplayEmbed, ScreenLayer::Overlay,
                             [&sys] { return EmbedOverlay(sys); }));
  sys.keep(screens.add_layer("ScreenGameplayReplay", ScreenLayer::Overlay,
                             [&sys] { return ReplayOverlay(sys); }));
  if (Gameplay* gameplay = sys.svc.gameplay) {
    sys.keep(
        gameplay->add_player_graphic(std::string(PlayerGraphics::Judgment),
                                     [&sys](PlayerNumber pn) { return PlayerJudgment(sys, pn); }));
    sys.keep(
        gameplay->add_player_graphic(std::string(PlayerGraphics::Combo),
                                     [&sys](PlayerNumber pn) { return PlayerCombo(sys, pn); }));
    sys.keep(gameplay->add_player_graphic(
        std::string(PlayerGraphics::HoldJudgment),
        [&sys](PlayerNumber pn) { return HoldJudgmentLabel(sys, pn); }));
  }
  // The product's noteskins are drawn by their bases.
  if (NoteSkins* noteskins = sys.svc.noteskins)
    sys.keep(noteskins->add_drawer([noteskins](const NoteSkinElement& e) {
      return NoteSkin::DrawProductNoteSkin(*noteskins, e);
    }));
  InstallEntrance(sys);
  // As the screen goes off at the end of its song: the white counts, and the next gameplay
  // screen is a fresh entrance. A restart backs out instead and keeps the flag.
  for (const char* screen :
       {kScreenGameplay, kScreenGameplayShared, kScreenGameplayTutorial, kScreenGameplayEmbed}) {
    ScreenBehaviour end;
    end.end = [&sys](bool went_back) {
      if (went_back) return;
      WriteWhiteCounts(sys);
      sys.global().GameplayReloadCheck = false;
    };
    sys.keep(screens.add_behaviour(screen, std::move(end)));
  }
}

}  // namespace qlv
