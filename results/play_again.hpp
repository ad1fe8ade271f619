#pragma once
// The continue prompt at the end of a set (ScreenPlayAgain's underlay): "Yes" or "No" for all the
// players at once. Yes gives every human player a fresh set of stages, takes the continue's
// price where the machine charges, counts one continue as used and goes back to song selection;
// No, or the menu timer running out, goes on to the end of the set; Back leaves through the
// screen's cancel path counting nothing.

#include <string>

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

// The coins a continue takes: none unless the coin mode is "CoinMode_Pay"; else one credit's
// coins, doubled for "versus" under "Premium_DoubleFor1Credit" and for "versus" or "double"
// under "Premium_Off". The style is read with every "8" removed ("versus8" is "versus").
int ContinuePrice(const std::string& coin_mode, const std::string& premium, std::string style,
                  int coins_per_credit);

// Takes a continue: stages for every human player, the price, the stage count, the continues
// left and the next screen (song selection).
void TakeContinue(const ResultsContext& cx);

void InstallPlayAgain(const ResultsContext& cx);

}  // namespace qlv::Results
