/*
 * Works out which screen comes next and what a song costs in stages. The two Install functions
 * register named steps on sys.branch; each step answers with a screen name or asks a further step,
 * so replacing one step changes every path that runs through it. The conditions are read when a
 * step is asked, not when it is installed. Several steps also act: they set the style, the game
 * mode, the stages left or the pending reload, so a step is asked to move on, not to peek.
 * AfterProfileSave is where a finished song is charged to the set, by way of SongStageCost.
 */
#include "core/screen_flow.hpp"

#include <cmath>

#include "core/game_mode.hpp"
#include "core/play_helpers.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"

namespace qlv {

namespace {

bool IsCasual(const System& sys) {
  return sys.global().GameMode == "Casual";
}

// With no current style the answer is false for every name, so a caller testing for "routine"
// falls through to ordinary gameplay.
bool StyleIs(const System& sys, std::string_view name) {
  const Style* style = sys.svc.style.current_style();
  return style && style->name == name;
}

bool WorkoutOn(const System& sys) {
  return sys.functions.call(fn::Workout::On);
}

// Course mode is tested first, so it wins over Casual when both hold.
std::string PlainSelectMusicOrCourse(const System& sys) {
  if (sys.svc.style.is_course_mode()) return kScreenSelectCourse;
  if (IsCasual(sys)) return kScreenSelectMusicCasual;
  return kScreenSelectMusic;
}

int MostStagesLeft(System& sys) {
  return sys.functions.call(fn::LateJoin::MostStagesLeft);
}

bool AnyFinished(System& sys) {
  return !sys.functions.call(fn::LateJoin::Finished).empty();
}

// The style without a style screen: from the sides joined, or the operator's preferred style.
std::string AfterScreenSelectColor(System& sys) {
  // With AutoSetStyle on, the sides alone decide and PreferredStyle is not read: both joined gives
  // "versus", one or none gives "single".
  if (MetricBool(sys, "Common", "AutoSetStyle")) {
    // Also with no side joined yet: player 2 can join later.
    const bool both = sys.svc.players.is_side_joined(PlayerNumber::P1) &&
                      sys.svc.players.is_side_joined(PlayerNumber::P2);
    sys.svc.style.set_style(both ? "versus" : "single");
    return sys.branch.ask("AllowScreenSelectPlayMode");
  }
  // An empty text and "none" both mean no preference, and in Pay mode the preference is ignored,
  // so no side is joined here without a credit.
  const std::string preferred = ThemePrefText(sys, "PreferredStyle");
  if (!preferred.empty() && preferred != "none" && sys.svc.machine.coin_mode() != CoinMode::Pay) {
    // The sides are brought into line before the style is set: "versus" joins whoever is missing,
    // "single" drops player 2 only when both are in. A lone player 2 stays, and other styles leave
    // the sides alone.
    if (preferred == "versus") {
      for (PlayerNumber pn : kPlayers)
        if (!sys.svc.players.is_side_joined(pn)) sys.svc.players.join_player(pn);
    } else if (preferred == "single" && sys.svc.players.is_side_joined(PlayerNumber::P1) &&
               sys.svc.players.is_side_joined(PlayerNumber::P2)) {
      sys.svc.players.unjoin_player(PlayerNumber::P2);
    }
    // The preference is free text, so set_style may refuse it; the warning then names it and the
    // player chooses on the style screen.
    if (sys.svc.style.set_style(preferred)) return sys.branch.ask("AllowScreenSelectPlayMode");
    sys.svc.log.warn("PreferredStyle \"" + preferred +
                     "\" is no style of this game; the style screen decides");
  }
  return kScreenSelectStyle;
}

// A tutorial takes over before anything else is looked at. Otherwise the next screen is worked out
// first, because a pending song reload has to store it in ReloadThen before answering with the
// reload screen instead. The package service may be absent, and then no reload is considered.
std::string AfterSelectPlayMode(System& sys) {
  if (sys.functions.call(fn::Tutorial::On)) return sys.functions.call(fn::Tutorial::Prepare);
  std::string next = WorkoutOn(sys) ? std::string(kScreenWorkoutOptions) : SelectMusicOrCourse(sys);
  if (PackageService* packages = sys.svc.packages; packages && packages->songs_reload_needed()) {
    packages->ClearReloadNeeded("Songs");
    sys.product.ReloadThen = next;
    return kScreenQuorlavineReloadAll;
  }
  return next;
}

// Workout, event mode and course mode leave before the accounting, so none of them touches
// Stages.Remaining here.
std::string AfterProfileSave(System& sys) {
  if (WorkoutOn(sys)) return sys.functions.call(fn::Workout::AfterResults);
  if (EnginePrefBool(sys, "EventMode")) return SelectMusicOrCourse(sys);
  if (sys.svc.style.is_course_mode()) return sys.branch.ask("AllowScreenNameEntry");

  auto& stages = sys.global().Stages;
  stages.Remaining -= SongStageCost(sys);

  // Agreement with the engine: a rate that made the song cheaper than the engine counted it, a
  // reloaded gameplay screen, or the engine zeroing everyone's stages after a total fail.
  const int engine_left = sys.svc.stages.stages_left(sys.svc.players.master_player());
  // The engine is only ever topped up, never lowered. Example: 3 stages remain and a sped-up song
  // costs 1, leaving 2; if the engine charged 2 it has 1 left, so missing is 1 and every human
  // player gets one stage back. The shortfall is measured on the master player alone.
  if (engine_left < stages.Remaining) {
    const int missing = stages.Remaining - engine_left;
    for (PlayerNumber pn : kPlayers) {
      if (!sys.svc.players.is_human_player(pn)) continue;
      for (int i = 0; i < missing; ++i) sys.svc.stages.add_stage_to_player(pn);
    }
  }

  // Judged after the top-up above. A stage failed by everyone ends the set early only when
  // AllowFailingOutOfSet is on.
  const bool set_over = MostStagesLeft(sys) <= 0 ||
                        (ThemePrefBool(sys, "AllowFailingOutOfSet") && EveryPlayerFailed(sys));
  if (set_over) {
    // Continuing needs a coin mode other than Home, a continue left, and credits. The credits are
    // tested last, so they are not read when an earlier condition already rules a continue out.
    if (EnginePrefText(sys, "CoinMode") != "CoinMode_Home" && sys.global().ContinuesRemaining > 0 &&
        EnoughCreditsToContinue(sys))
      return kScreenPlayAgain;
    return sys.branch.ask("AllowScreenEvalSummary");
  }
  // Players whose own set is over see their summary; the late joiners play on after.
  if (AnyFinished(sys)) return sys.branch.ask("AllowScreenEvalSummary");
  return SelectMusicOrCourse(sys);
}

// One enabled player whose profile ignores step-count calories is enough to bring up the heart
// entry for the stage. A player without a profile is passed over.
std::string AfterGameplay(System& sys) {
  if (MetricBool(sys, kScreenHeartEntry, "HeartEntryEnabled")) {
    for (PlayerNumber pn : kPlayers) {
      if (!sys.svc.players.is_player_enabled(pn)) continue;
      auto profile = sys.svc.players.profile(pn);
      if (profile && profile->ignore_step_count_calories) return kScreenHeartEntry;
    }
  }
  return sys.branch.ask("AfterHeartEntry");
}

// When LetFinishedGo answers true, play goes on at song selection and Forget is not called.
// Otherwise the late-join state is dropped before the flow leaves for the game-over screen or
// starts again at AfterInit.
std::string AfterProfileSaveSummary(System& sys) {
  if (sys.functions.call(fn::LateJoin::LetFinishedGo)) return SelectMusicOrCourse(sys);
  sys.functions.call(fn::LateJoin::Forget);
  if (ThemePrefBool(sys, "AllowScreenGameOver")) return kScreenGameOver;
  return sys.branch.ask("AfterInit");
}

}  // namespace

// AfterSelectMusic asks GameplayScreen and SSMCancel asks TitleMenu, so both must be defined
// before those steps are asked. The lambdas hold sys by reference and must not outlive it.
void InstallStockBranch(System& sys) {
  sys.branch.define("TitleMenu", [&sys] {
    return std::string(sys.svc.machine.coin_mode() == CoinMode::Home ? kScreenTitleMenu
                                                                     : kScreenTitleJoin);
  });
  sys.branch.define("GameplayScreen", [&sys] {
    return std::string(StyleIs(sys, "routine") ? kScreenGameplayShared : kScreenGameplay);
  });
}

// The steps find each other by name when asked, so their order here does not matter. The
// std::string wraps give all returns of a lambda one type, which its deduced return type requires.
void InstallScreenFlow(System& sys) {
  Branch& b = sys.branch;
  b.define("AfterInit", [&sys] {
    return std::string(sys.svc.machine.coin_mode() == CoinMode::Home ? kScreenPressStart
                                                                     : kScreenLogo);
  });
  b.define("AfterScreenRankingDouble", [&sys] {
    return std::string(EnginePrefBool(sys, "MemoryCards") ? kScreenMemoryCard : kScreenRainbow);
  });
  // Uses the plain choice on purpose: SelectMusicOrCourse asks this very step, so calling it here
  // would never end.
  b.define("SelectMusicOrCourse", [&sys] { return PlainSelectMusicOrCourse(sys); });
  // Back from the player options and from gameplay: song selection, unless a play link's song
  // is under way (the play links define these over the stock steps).
  b.define("PlayLinkBackFromOptions", [&sys] { return SelectMusicOrCourse(sys); });
  b.define("PlayLinkBackFromGameplay", [&sys] { return SelectMusicOrCourse(sys); });
  // A screen switched off passes the question on. With the profile and colour screens both off,
  // the answer comes from AfterScreenSelectColor.
  b.define("AllowScreenSelectProfile", [&sys] {
    if (ThemePrefBool(sys, "AllowScreenSelectProfile")) return std::string(kScreenSelectProfile);
    return sys.branch.ask("AfterSelectProfile");
  });
  b.define("AfterSelectProfile", [&sys] { return sys.branch.ask("AllowScreenSelectColor"); });
  b.define("AllowScreenSelectColor", [&sys] {
    // Rainbow mode skips the colour choice even where the screen is allowed.
    if (ThemePrefBool(sys, "AllowScreenSelectColor") && !ThemePrefBool(sys, "RainbowMode"))
      return std::string(kScreenSelectColor);
    return sys.branch.ask("AfterScreenSelectColor");
  });
  b.define("AfterScreenSelectColor", [&sys] { return AfterScreenSelectColor(sys); });
  b.define("AllowScreenSelectPlayMode", [&sys] {
    // Every pass starts from "ITG", so a mode left from an earlier game, such as "Casual", does
    // not carry over.
    sys.global().GameMode = "ITG";
    return sys.branch.ask("AllowScreenSelectPlayMode2");
  });
  // The mode's preferences are set before the metrics are reloaded, so the reload happens with
  // them in place. Asked directly with another GameMode, this step keeps that mode and goes
  // straight to the profile load.
  b.define("AllowScreenSelectPlayMode2", [&sys] {
    SetGameModePreferences(sys);
    sys.svc.theme.reload_metrics();
    if (sys.global().GameMode == "ITG" && ThemePrefBool(sys, "AllowScreenSelectPlayMode2"))
      return std::string(kScreenSelectPlayMode2);
    return std::string(kScreenProfileLoad);
  });
  b.define("AfterSelectPlayMode", [&sys] { return AfterSelectPlayMode(sys); });
  b.define("AfterSelectMusic", [&sys] {
    if (TopScreenGoesToOptions(sys.svc.screens)) return std::string(kScreenPlayerOptions);
    // Routine is settled before GameplayScreen is asked, so a replacement of that step does not
    // reach routine play.
    if (StyleIs(sys, "routine")) return std::string(kScreenGameplayShared);
    return sys.branch.ask("GameplayScreen");
  });
  b.define("AfterGameplay", [&sys] { return AfterGameplay(sys); });
  b.define("AfterHeartEntry", [&sys] {
    switch (sys.svc.style.play_mode()) {
      case PlayMode::Regular:
      case PlayMode::Rave:
      case PlayMode::Battle:
        return std::string(kScreenEvaluationStage);
      default:
        return std::string(kScreenEvaluationNonstop);
    }
  });
  // Skipping the save screen still runs AfterProfileSave, so a casual song is charged to the set
  // like any other.
  b.define("AfterEvaluationStage", [&sys] {
    // Casual play saves no profile.
    if (IsCasual(sys)) return sys.branch.ask("AfterProfileSave");
    return std::string(kScreenProfileSave);
  });
  // Leaving song selection shows the summary only if something was played; with nothing played it
  // goes back to the title.
  b.define("SSMCancel", [&sys] {
    if (WorkoutOn(sys)) return std::string(kScreenWorkoutOptions);
    if (sys.global().Stages.PlayedThisGame > 0) return sys.branch.ask("AllowScreenEvalSummary");
    return sys.branch.ask("TitleMenu");
  });
  b.define("AllowScreenEvalSummary", [&sys] {
    if (ThemePrefBool(sys, "AllowScreenEvalSummary")) return std::string(kScreenEvaluationSummary);
    return sys.branch.ask("AllowScreenNameEntry");
  });
  b.define("AllowScreenNameEntry", [&sys] {
    if (IsCasual(sys)) return sys.branch.ask("AfterProfileSaveSummary");
    if (ThemePrefBool(sys, "AllowScreenNameEntry")) return std::string(kScreenNameEntryTraditional);
    return std::string(kScreenProfileSaveSummary);
  });
  b.define("AfterProfileSave", [&sys] { return AfterProfileSave(sys); });
  b.define("AfterProfileSaveSummary", [&sys] { return AfterProfileSaveSummary(sys); });
}

// One surviving player settles it as false. The flag keeps an empty game from counting as a total
// fail, which could otherwise end the set.
bool EveryPlayerFailed(const System& sys) {
  bool any = false;
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_player_enabled(pn)) continue;
    any = true;
    if (!sys.svc.stages.current_stage_stats(pn).failed) return false;
  }
  return any;
}

std::string SelectMusicOrCourse(System& sys) {
  // Asked through the flow so that the wraps of other parts apply.
  if (sys.branch.has("SelectMusicOrCourse")) return sys.branch.ask("SelectMusicOrCourse");
  // Reached only while the step is not defined, for example before InstallScreenFlow has run.
  return PlainSelectMusicOrCourse(sys);
}

// An empty style type equals no StyleType. Without a style, Off therefore asks for 2 credits,
// since only one player on one side costs 1, while DoubleFor1Credit asks for 1.
bool CreditsPayForContinue(int credits, Premium premium, std::optional<StyleType> style_type) {
  switch (premium) {
    case Premium::TwoPlayersFor1Credit:
      return credits >= 1;
    case Premium::DoubleFor1Credit: {
      const bool two_players = style_type == StyleType::TwoPlayersTwoSides ||
                               style_type == StyleType::TwoPlayersSharedSides;
      return credits >= (two_players ? 2 : 1);
    }
    case Premium::Off:
      return credits >= (style_type == StyleType::OnePlayerOneSide ? 1 : 2);
    case Premium::Other:
      return false;
  }
  // Reached only by a value outside the enumerators; it pays for nothing, like Other.
  return false;
}

// Only Pay mode counts credits; in every other mode a continue is covered.
bool EnoughCreditsToContinue(System& sys) {
  if (EnginePrefText(sys, "CoinMode") != "CoinMode_Pay") return true;
  const Style* style = sys.svc.style.current_style();
  return CreditsPayForContinue(GetCredits(sys).Credits, sys.svc.machine.premium(),
                               style ? std::optional<StyleType>(style->type) : std::nullopt);
}

// The higher limit is tested first, as a marathon length also exceeds the long limit. With limits
// 150 and 300, 150 s costs 1, 200 s costs 2 and 301 s costs 3.
int StageCostForLength(double seconds, double long_seconds, double marathon_seconds) {
  if (seconds > marathon_seconds) return 3;
  if (seconds > long_seconds) return 2;
  return 1;
}

// At rate 1 the engine's own long and marathon marks decide; at another rate the played length is
// measured against the limits. Without a song the cost is 1.
int SongStageCost(System& sys) {
  const Song* song = sys.svc.selection.current_song();
  if (!song) return 1;
  auto engine_cost = [&] {
    return sys.svc.selection.is_marathon_ver(*song) ? 3
           : sys.svc.selection.is_long_ver(*song)   ? 2
                                                    : 1;
  };
  const double rate = sys.global().ActiveModifiers.MusicRate();
  if (rate == 1.0) return engine_cost();
  // Written as a negated test so that NaN is caught along with zero and negative rates; infinity
  // is caught by isfinite. The division below relies on this.
  if (!(rate > 0) || !std::isfinite(rate)) {
    sys.svc.log.warn("Music rate " + FormatNumber(rate) +
                     " cannot measure a song; it costs what the engine counts");
    return engine_cost();
  }
  const double long_s = EnginePrefNumber(sys, "LongVerSongSeconds", 0);
  const double marathon_s = EnginePrefNumber(sys, "MarathonVerSongSeconds", 0);
  // A limit that cannot be read defaults to 0 and lands here; measured against 0, every song would
  // count as a marathon.
  if (!(long_s > 0) || !(marathon_s > 0)) {
    sys.svc.log.warn("Song length limits missing; the song costs what the engine counts");
    return engine_cost();
  }
  // Example with limits 150 and 300: a song ending at 330 s played at 1.5 lasts 220 s and costs 2,
  // where its unscaled length would cost 3.
  return StageCostForLength(song->last_second / rate, long_s, marathon_s);
}

}  // namespace qlv
