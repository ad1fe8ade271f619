#pragma once
// The results of a stage: the screens "ScreenEvaluationStage" and "ScreenEvaluationNonstop"
// (which takes the stage screen's layers), put together from pieces.
//
// The content is the frame "ScreenEval Common" in the overlay. It holds, in this order (later
// pieces draw over earlier ones), every piece that was defined and builds something:
//   the shared pieces ScreenshotHandler, ExitHandler, TitleAndBanner, SongFeatures,
//   GlobalStorage, CasualHelpText;
//   for each human player (player 1 first): Storage, Upper, Lower, ResultLine;
//   the panes frame "Panes" (results/panes.hpp);
//   the shared pieces ModeResult, OnlineCards, CustomSounds.
// A piece is defined once per system with `DefinePiece` (a later definition stands over an
// earlier one); its factory is asked as the screen is built, with the player for the
// per-player pieces and nothing for the shared ones, and may answer null.
//
// The stage index is n = PlayedThisGame + 1 for as long as the screen stands: as the content
// comes on, GlobalStorage writes the global record of stage n (song or course, music rate) and
// each player's Storage completes that player's record of stage n (profile, grade, score, EX
// score, judgments, chart, timing windows, high-score places). The count advances by one when
// the screen is left forward, however it is left, and only then, so a screen built again for the
// same stage writes the same records again.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/calendar.hpp"
#include "platform/stages.hpp"
#include "platform/subscription.hpp"
#include "platform/types.hpp"

namespace qlv {
struct ResultsContext;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::Results {

enum class Piece {
  // Shared, before the players' pieces.
  ScreenshotHandler,
  ExitHandler,
  TitleAndBanner,
  SongFeatures,
  GlobalStorage,
  CasualHelpText,
  // Per human player.
  Storage,
  Upper,
  Lower,
  ResultLine,
  // Shared, after the panes.
  ModeResult,
  OnlineCards,
  CustomSounds,
};

// Whether the pieces of that kind are built once for each human player.
bool PerPlayer(Piece piece);

// Builds a piece: the player for per-player pieces, nothing for shared ones; null leaves the
// piece out.
using PieceFactory = std::function<std::unique_ptr<scene::Frame>(std::optional<PlayerNumber>)>;
void DefinePiece(const ResultsContext& cx, Piece piece, PieceFactory factory);

// The human players in the engine's order (player 1 first).
std::vector<PlayerNumber> HumanPlayers(const ResultsContext& cx);
// Whether the game mode is "Casual".
bool Casual(const ResultsContext& cx);

// The statistics a side is graded, placed and disqualified by: the player's own, or in the
// routine style the routine's (the same for both sides).
const PlayerStageStats& ScoredStats(const ResultsContext& cx, PlayerNumber pn);

// The pane count: 1 in the casual game mode, else 7, and 8 while playing together.
int PaneCount(const ResultsContext& cx);

// The results content as the screen is built.
std::unique_ptr<scene::Frame> ResultsContent(const ResultsContext& cx);

// The stage whose results stand: PlayedThisGame + 1.
int StageIndex(const ResultsContext& cx);

// Completes the player's record of the stage from the engine's statistics and the options.
void StorePlayerRecord(const ResultsContext& cx, PlayerNumber pn);

// Whether every human player failed the stage.
bool EveryoneFailed(const ResultsContext& cx);

// "%04d/%02d/%02d %02d:%02d": the date line of the results' decorations.
std::string DateTimeText(const Date& date, const TimeOfDay& time);

// Holds a registration for as long as the results screen stands (an input callback, a player's
// input redirected to a pane or a card): it is given back as the screen ends, however it ends
// (going on, going back, a jump to another screen, a switch), and as the next results begin.
void HoldWhileStanding(const ResultsContext& cx, Subscription registration);

// The results screens' layers, behaviours and the stock pieces of this folder.
void InstallResultsScreen(const ResultsContext& cx);

}  // namespace qlv::Results
