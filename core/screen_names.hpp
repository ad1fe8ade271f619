/*
 * Gives the screens' names as compile-time C strings and gathers them in one array, which
 * CheckScreenNames walks against the screen configuration. The flow steps in core/screen_flow.cpp
 * answer with these constants, turned into std::string. They are plain pointers, so comparing two
 * of them with == compares addresses; compare them as std::string or std::string_view instead.
 */
#pragma once
// Every screen the system names, spelt once. Each is a screen of the screen configuration
// (data/screens.ini): as the system loads, CheckScreenNames fails at once, naming it, when one
// is not configured, so a misspelt screen stops the start rather than a later step to it. (The
// engine's own screens that the configuration does not list, and prefixes of screen names, stay
// written where they are used.)

#include <array>

namespace qlv {

// A new screen needs its constant here, its entry in kScreenNames and a higher array count. The
// check sees only the array, so a constant left out of it compiles and is never looked up. A count
// below the number of entries does not compile; one above it fills the end with null pointers,
// which the check would then use as names.
inline constexpr const char* kScreenAttackMenu = "ScreenAttackMenu";
inline constexpr const char* kScreenCRTTestPatterns = "ScreenCRTTestPatterns";
inline constexpr const char* kScreenEdit = "ScreenEdit";
inline constexpr const char* kScreenEditMenu = "ScreenEditMenu";
// The evaluation for every play mode other than Regular, Rave and Battle; those three go to
// kScreenEvaluationStage.
inline constexpr const char* kScreenEvaluationNonstop = "ScreenEvaluationNonstop";
inline constexpr const char* kScreenEvaluationStage = "ScreenEvaluationStage";
// Shown only while its preference is on; otherwise AllowScreenEvalSummary passes on to the
// name-entry step.
inline constexpr const char* kScreenEvaluationSummary = "ScreenEvaluationSummary";
inline constexpr const char* kScreenExit = "ScreenExit";
// Follows the end of a set when its preference is on; with it off the flow starts again at
// AfterInit.
inline constexpr const char* kScreenGameOver = "ScreenGameOver";
inline constexpr const char* kScreenGameplay = "ScreenGameplay";
inline constexpr const char* kScreenGameplayEmbed = "ScreenGameplayEmbed";
// Gameplay for the "routine" style; the stock GameplayScreen step answers kScreenGameplay for the
// others.
inline constexpr const char* kScreenGameplayShared = "ScreenGameplayShared";
inline constexpr const char* kScreenGameplayTutorial = "ScreenGameplayTutorial";
// Also serves as the metrics group in which AfterGameplay reads HeartEntryEnabled, so changing
// this text moves that lookup too.
inline constexpr const char* kScreenHeartEntry = "ScreenHeartEntry";
inline constexpr const char* kScreenInit = "ScreenInit";
// AfterInit answers this outside Home coin mode and kScreenPressStart in it.
inline constexpr const char* kScreenLogo = "ScreenLogo";
inline constexpr const char* kScreenMapControllers = "ScreenMapControllers";
// Follows the doubles ranking when the MemoryCards preference is on; otherwise kScreenRainbow
// does.
inline constexpr const char* kScreenMemoryCard = "ScreenMemoryCard";
inline constexpr const char* kScreenMiniMenuContext = "ScreenMiniMenuContext";
inline constexpr const char* kScreenMultiplayer = "ScreenMultiplayer";
inline constexpr const char* kScreenNameEntryTraditional = "ScreenNameEntryTraditional";
inline constexpr const char* kScreenOptionsManageProfiles = "ScreenOptionsManageProfiles";
inline constexpr const char* kScreenOptionsService = "ScreenOptionsService";
inline constexpr const char* kScreenOptionsServiceChild = "ScreenOptionsServiceChild";
inline constexpr const char* kScreenOptionsServiceSub = "ScreenOptionsServiceSub";
// Offered at the end of a set only outside Home coin mode, with a continue left and enough credits
// for it.
inline constexpr const char* kScreenPlayAgain = "ScreenPlayAgain";
inline constexpr const char* kScreenPlayerOptions = "ScreenPlayerOptions";
inline constexpr const char* kScreenPlayerOptions2 = "ScreenPlayerOptions2";
inline constexpr const char* kScreenPlayerOptions3 = "ScreenPlayerOptions3";
inline constexpr const char* kScreenPractice = "ScreenPractice";
inline constexpr const char* kScreenPressStart = "ScreenPressStart";
// Where the choice of play mode ends up directly when kScreenSelectPlayMode2 is switched off or
// the mode is not "ITG".
inline constexpr const char* kScreenProfileLoad = "ScreenProfileLoad";
// Follows a stage's evaluation except in Casual, which goes on to the next step without it.
inline constexpr const char* kScreenProfileSave = "ScreenProfileSave";
// Stands in for the name entry when that is switched off. Casual play passes over both.
inline constexpr const char* kScreenProfileSaveSummary = "ScreenProfileSaveSummary";
inline constexpr const char* kScreenPromptToResetPreferencesToStock =
    "ScreenPromptToResetPreferencesToStock";
inline constexpr const char* kScreenQuorlavineAddSongs = "ScreenQuorlavineAddSongs";
inline constexpr const char* kScreenQuorlavineBluetooth = "ScreenQuorlavineBluetooth";
inline constexpr const char* kScreenQuorlavineCredit = "ScreenQuorlavineCredit";
inline constexpr const char* kScreenQuorlavineLibrary = "ScreenQuorlavineLibrary";
inline constexpr const char* kScreenQuorlavineLightbox = "ScreenQuorlavineLightbox";
inline constexpr const char* kScreenQuorlavineMemoryCards = "ScreenQuorlavineMemoryCards";
inline constexpr const char* kScreenQuorlavineMoneyMatches = "ScreenQuorlavineMoneyMatches";
inline constexpr const char* kScreenQuorlavineOtherGames = "ScreenQuorlavineOtherGames";
inline constexpr const char* kScreenQuorlavineOtherGamesLoad = "ScreenQuorlavineOtherGamesLoad";
inline constexpr const char* kScreenQuorlavinePlayLink = "ScreenQuorlavinePlayLink";
inline constexpr const char* kScreenQuorlavinePlayLinkLoad = "ScreenQuorlavinePlayLinkLoad";
inline constexpr const char* kScreenQuorlavinePlayLinkSave = "ScreenQuorlavinePlayLinkSave";
inline constexpr const char* kScreenQuorlavineRankings = "ScreenQuorlavineRankings";
// AfterSelectPlayMode stores the screen that was due in sys.product.ReloadThen before answering
// with this one.
inline constexpr const char* kScreenQuorlavineReloadAll = "ScreenQuorlavineReloadAll";
inline constexpr const char* kScreenQuorlavineSignIn = "ScreenQuorlavineSignIn";
inline constexpr const char* kScreenQuorlavineWifi = "ScreenQuorlavineWifi";
inline constexpr const char* kScreenRainbow = "ScreenRainbow";
inline constexpr const char* kScreenRankingDouble = "ScreenRankingDouble";
inline constexpr const char* kScreenRankingSingle = "ScreenRankingSingle";
inline constexpr const char* kScreenReloadSSM = "ScreenReloadSSM";
inline constexpr const char* kScreenReloadSongsSSM = "ScreenReloadSongsSSM";
inline constexpr const char* kScreenSelectBattle = "ScreenSelectBattle";
// Needs its preference on and RainbowMode off.
inline constexpr const char* kScreenSelectColor = "ScreenSelectColor";
// Chosen in course mode whatever the game mode; outside it, Casual gets kScreenSelectMusicCasual
// and the rest kScreenSelectMusic.
inline constexpr const char* kScreenSelectCourse = "ScreenSelectCourse";
inline constexpr const char* kScreenSelectMusic = "ScreenSelectMusic";
inline constexpr const char* kScreenSelectMusicCasual = "ScreenSelectMusicCasual";
inline constexpr const char* kScreenSelectPlayMode = "ScreenSelectPlayMode";
inline constexpr const char* kScreenSelectPlayMode2 = "ScreenSelectPlayMode2";
inline constexpr const char* kScreenSelectPlayModeZavur = "ScreenSelectPlayModeZavur";
inline constexpr const char* kScreenSelectProfile = "ScreenSelectProfile";
// The last resort for the style: reached when AutoSetStyle is off and PreferredStyle is unset,
// refused by the game, or ignored because of Pay mode.
inline constexpr const char* kScreenSelectStyle = "ScreenSelectStyle";
inline constexpr const char* kScreenSetBGFit = "ScreenSetBGFit";
inline constexpr const char* kScreenSystemOptions = "ScreenSystemOptions";
inline constexpr const char* kScreenTestInput = "ScreenTestInput";
inline constexpr const char* kScreenThemeOptions = "ScreenThemeOptions";
// The title step answers this in every coin mode but Home, which gets kScreenTitleMenu.
inline constexpr const char* kScreenTitleJoin = "ScreenTitleJoin";
inline constexpr const char* kScreenTitleMenu = "ScreenTitleMenu";
inline constexpr const char* kScreenUSBProfileOptions = "ScreenUSBProfileOptions";
// In a workout this takes the place of song selection after the play mode, and it is also where
// cancelling song selection leads.
inline constexpr const char* kScreenWorkoutOptions = "ScreenWorkoutOptions";

// Every name above, for the check at load.
inline constexpr std::array<const char*, 74> kScreenNames{
    kScreenAttackMenu,
    kScreenCRTTestPatterns,
    kScreenEdit,
    kScreenEditMenu,
    kScreenEvaluationNonstop,
    kScreenEvaluationStage,
    kScreenEvaluationSummary,
    kScreenExit,
    kScreenGameOver,
    kScreenGameplay,
    kScreenGameplayEmbed,
    kScreenGameplayShared,
    kScreenGameplayTutorial,
    kScreenHeartEntry,
    kScreenInit,
    kScreenLogo,
    kScreenMapControllers,
    kScreenMemoryCard,
    kScreenMiniMenuContext,
    kScreenMultiplayer,
    kScreenNameEntryTraditional,
    kScreenOptionsManageProfiles,
    kScreenOptionsService,
    kScreenOptionsServiceChild,
    kScreenOptionsServiceSub,
    kScreenPlayAgain,
    kScreenPlayerOptions,
    kScreenPlayerOptions2,
    kScreenPlayerOptions3,
    kScreenPractice,
    kScreenPressStart,
    kScreenProfileLoad,
    kScreenProfileSave,
    kScreenProfileSaveSummary,
    kScreenPromptToResetPreferencesToStock,
    kScreenQuorlavineAddSongs,
    kScreenQuorlavineBluetooth,
    kScreenQuorlavineCredit,
    kScreenQuorlavineLibrary,
    kScreenQuorlavineLightbox,
    kScreenQuorlavineMemoryCards,
    kScreenQuorlavineMoneyMatches,
    kScreenQuorlavineOtherGames,
    kScreenQuorlavineOtherGamesLoad,
    kScreenQuorlavinePlayLink,
    kScreenQuorlavinePlayLinkLoad,
    kScreenQuorlavinePlayLinkSave,
    kScreenQuorlavineRankings,
    kScreenQuorlavineReloadAll,
    kScreenQuorlavineSignIn,
    kScreenQuorlavineWifi,
    kScreenRainbow,
    kScreenRankingDouble,
    kScreenRankingSingle,
    kScreenReloadSSM,
    kScreenReloadSongsSSM,
    kScreenSelectBattle,
    kScreenSelectColor,
    kScreenSelectCourse,
    kScreenSelectMusic,
    kScreenSelectMusicCasual,
    kScreenSelectPlayMode,
    kScreenSelectPlayMode2,
    kScreenSelectPlayModeZavur,
    kScreenSelectProfile,
    kScreenSelectStyle,
    kScreenSetBGFit,
    kScreenSystemOptions,
    kScreenTestInput,
    kScreenThemeOptions,
    kScreenTitleJoin,
    kScreenTitleMenu,
    kScreenUSBProfileOptions,
    kScreenWorkoutOptions,
};

// A forward declaration is enough for the reference below and spares every user of the names
// core/system.hpp. The check collects all missing names before it throws, so one start reports
// them together, and it passes quietly when no name at all is configured.
class System;
// Throws, naming each of them, when the screen configuration has no class for some of
// kScreenNames.
void CheckScreenNames(const System& sys);

}  // namespace qlv
