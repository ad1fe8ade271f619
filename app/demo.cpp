/*
 * Supplies the built-in session as scenario text, one raw string literal that main plays when no
 * scenario file is named. main copies it, parses it under the name demo and checks its songs
 * against the songs folder as it does for a file, so with a songs folder that lacks them the run
 * ends before anything is written. While it plays, a wait that runs out counts as a failure but
 * the next command still runs, so one screen reached late can send later presses to the wrong
 * screen.
 */
#include "app/scenario.hpp"

namespace qlv::app {

// The view points at a string literal, which lasts as long as the program, so a caller may keep it
// without a copy. Size, date and themepref stand first because they are set-up commands: the game
// starts at the profile line, and the theme preference is held until then and applied right after
// the start. A select, and a judge where there is one, stands before the press that leads to song
// selection, because both prepare what the next song does.
std::string_view DemoScenario() {
  // The literal ends at the first closing bracket directly followed by a double quote, so the text
  // must not hold that pair before its end. Song names are quoted because they contain blanks,
  // which would otherwise split them into words. The stage costs can be followed through the
  // expectations: 3 remain on the first results, 2 on the next song selection, and 0 at the set
  // summary because the long song takes 2. A size changed in mid-run is followed by reload before
  // the next press.
  return R"(# The built-in demo: start-up and the intro played to its end, PRESS START, the title menu, one set of three stages
# (a normal song that costs one stage and a long one that costs two) and the end of the set.
# Player 1 picks the local profile "Demo" on profile selection (its list opens on it); player 2
# joins the second set there as a guest. Demo's settings file keeps the C450 speed set on
# the first song selection, and with the same save folder the next run starts with it. Then a
# second set for two players. Style selection and the player options are visited in both
# screen shapes, with one player and with two. Gameplay is pictured mid-song for one and two
# players, landscape and portrait (the screen turned between songs). Player 1 takes a screenshot
# of the second set's last results (into Demo's Screenshots folder); its set summary is pictured
# in landscape, the first set's in portrait. Player 1's first set sets records, and player 1
# types the name DEMO on name entry, which the profile keeps for the second set's name entry.
# Each screen is looked at for half a second, once it has come in, before it is left. On the
# first song selection player 1 moves the wheel and the chart away and back before choosing.
size 854x480
date 2026-12-25
themepref AllowScreenSelectProfile true
profile P1 Demo
until beat 48 40
snapshot intro-drop
until beat 113 60
snapshot intro-steps
until screen ScreenPressStart 20
wait 0.5
press P1 Start
until screen ScreenTitleMenu 1
wait 0.5
press P1 MenuRight
press P1 MenuRight
wait 0.5
snapshot title-menu-options
press P1 MenuLeft
press P1 MenuLeft
wait 0.5
press P1 Start
until screen ScreenSelectProfile 1
wait 1
press P1 Start
until screen ScreenSelectStyle 2
wait 0.5
press P1 MenuRight
wait 0.2
press P1 MenuLeft
wait 0.2
press P1 Start
until screen ScreenSelectPlayMode2 1
wait 0.5
select "Quorlavine Demo/Night Drive" Medium
judge P1 W1 x260, W2 x40, W3 x12, W4 x2, Miss x3, LetGo x1
press P1 Start
until screen ScreenSelectMusic 2
option P1 SpeedMod C450
expect state /P1/ActiveModifiers/SpeedMod 450
wait 0.5
press P1 MenuRight
wait 0.3
press P1 MenuLeft
wait 0.2
press P1 MenuUp
wait 0.3
press P1 MenuDown
wait 0.5
# The wheel's menu, once: its Sorts, and the Group sort the wheel is in.
press P1 Select
press P1 MenuRight
wait 0.3
press P1 MenuRight
press P1 MenuRight
press P1 Start
wait 0.2
press P1 MenuRight
press P1 Start
wait 0.3
expect state /P1/ActiveModifiers/SpeedMod 450
# The search box: a search typed, and the wheel jumps to its match.
key down /
type "night drive"
wait 0.3
key down enter
until screen ScreenReloadSSM 2
until screen ScreenSelectMusic 2
wait 0.5
press P1 Select
press P1 Start
until screen ScreenPlayerOptions 2
wait 0.2
press P1 MenuDown
press P1 MenuRight
wait 0.1
press P1 MenuRight
wait 0.1
expect state /P1/ActiveModifiers/SpeedMod 460
press P1 MenuLeft
wait 0.1
press P1 MenuLeft
wait 0.1
expect state /P1/ActiveModifiers/SpeedMod 450
wait 0.5
press P1 MenuUp
press P1 MenuUp
press P1 Start
until screen ScreenGameplay 2
wait 30
snapshot gameplay-one-player-landscape
until screen ScreenEvaluationStage 120
wait 1.6
snapshot results-one-player-landscape
expect state /Global/Stages/Remaining 3
wait 0.5
select "Quorlavine Demo/Long Way Home" Medium
size 640x1138
reload
press P1 Start
until screen ScreenSelectMusic 2
expect state /Global/Stages/Remaining 2
wait 0.5
press P1 Start
until screen ScreenGameplay 1
wait 30
snapshot gameplay-one-player-portrait
until screen ScreenEvaluationStage 240
wait 1.6
snapshot results-one-player-portrait
wait 0.5
press P1 Start
until screen ScreenEvaluationSummary 2
expect state /Global/Stages/Remaining 0
wait 0.5
press P1 Start
until screen ScreenNameEntryTraditional 1
wait 0.5
press P1 MenuRight
press P1 MenuRight
press P1 MenuRight
press P1 Start
press P1 MenuRight
press P1 Start
press P1 MenuRight
press P1 MenuRight
press P1 MenuRight
press P1 MenuRight
press P1 MenuRight
press P1 MenuRight
press P1 MenuRight
press P1 MenuRight
press P1 Start
press P1 MenuRight
press P1 MenuRight
press P1 Start
wait 0.5
snapshot name-entry-one-player-portrait
expect state /P1/HighScores/Name DEMO
press P1 Start
until screen ScreenGameOver 2
until screen ScreenPressStart 10
wait 0.5
press P1 Start
until screen ScreenTitleMenu 1
press P2 Start
wait 0.5
press P1 Start
until screen ScreenSelectProfile 1
wait 1
press P2 Start
press P1 Start
until screen ScreenSelectStyle 2
wait 0.5
press P1 Start
until screen ScreenSelectPlayMode2 1
wait 0.5
select "Quorlavine Demo/Paper Lanterns" Medium
judge P2 W1 x150, W2 x40, W3 x20, W4 x5, W5 x2, Miss x8, HitMine x1
press P1 Start
until screen ScreenSelectMusic 2
wait 0.5
press P2 Select
press P2 Start
until screen ScreenPlayerOptions 2
press P2 MenuDown
press P2 MenuRight
wait 0.5
press P1 MenuUp
press P1 Start
until screen ScreenGameplay 2
wait 30
snapshot gameplay-two-players-portrait
until screen ScreenEvaluationStage 240
wait 1.6
snapshot results-two-players-portrait
wait 0.5
select "Quorlavine Demo/Night Drive" Medium
size 854x480
reload
press P1 Start
until screen ScreenSelectMusic 2
wait 0.5
press P1 Select
press P1 Start
until screen ScreenPlayerOptions 2
press P1 MenuDown
press P2 MenuDown
wait 0.5
press P2 MenuUp
press P2 MenuUp
press P2 Start
until screen ScreenGameplay 2
wait 30
snapshot gameplay-two-players-landscape
until screen ScreenEvaluationStage 240
wait 1.6
snapshot results-two-players-landscape
press P1 Select
select "Quorlavine Demo/Paper Lanterns" Medium
press P1 Start
until screen ScreenSelectMusic 2
wait 0.5
press P1 Start
until screen ScreenGameplay 1
until screen ScreenEvaluationStage 240
wait 0.5
press P1 Start
until screen ScreenEvaluationSummary 2
wait 1
snapshot summary-two-players-landscape
press P1 Start
until screen ScreenNameEntryTraditional 1
wait 1
snapshot name-entry-two-players-landscape
)";
}

}  // namespace qlv::app
