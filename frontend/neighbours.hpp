#pragma once
// What the front end uses of the online account, as overridable functions with the least stock
// behaviour (`QLV.Online` is `fn::Online`). Until that subsystem exists the game is offline, no
// machine is paired with an arcade, and the title menu's choices lose only what this machine
// itself cannot offer.

#include <string>

#include "core/overridable.hpp"

namespace qlv {

class System;

namespace fn {
// The online-service client reaches the service.
inline constexpr Overridable<bool()> Online{"QLV.Online"};
// The machine, paired with an arcade, is in arcade mode.
inline constexpr Overridable<bool()> ArcadeMode{"QLV.ArcadeMode"};
// The title menu's comma-separated choice names without those this machine or its accounts
// cannot use.
inline constexpr Overridable<std::string(const std::string& choices)> TitleChoices{
    "QLV.TitleChoices"};
// The product's brand word for the version line: a native function of the product, which a
// build may lack (tested for before it is called; nothing defines it here).
inline constexpr Overridable<std::string()> ProductBrand{"ProductBrand"};
}  // namespace fn

// The messages of the online account.
inline constexpr const char* kQuorlavineChanged = "QuorlavineChanged";
inline constexpr const char* kMachineChanged = "QuorlavineMachineChanged";

// The choice names of the title menu that this machine cannot use whatever its accounts: Exit
// in a browser, on phones, tablets and TVs and outside home coin mode.
std::string StockTitleChoices(const System& sys, const std::string& choices);

// Defines the stock functions (a load step of the front end's).
void InstallFrontendNeighbours(System& sys);

}  // namespace qlv
