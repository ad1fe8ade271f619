#pragma once
// The memory cards page (`ScreenQuorlavineMemoryCards`): USB profiles on or off, each player's
// USB port (or any port), setting both ports up by plugging a stick into each in turn, what each
// player's port holds and every stick plugged in, and the custom songs' settings for USB
// profiles. It looks for sticks twice a second and on "StorageDevicesChanged" the whole time it
// is open. Its texts are the language strings of its screen's section.

#include <string>

#include "operator/context.hpp"
#include "platform/memory_cards.hpp"

namespace qlv::MemoryCardsPage {

// A stick's name: maker and product (the maker left out when the product's name begins with
// it, in any case), else its volume's label, else the string "AStick".
std::string StickName(const OperatorContext& cx, const StorageDevice& stick);
// "Error<code>" (or "ErrorOther"), "Checking", "ProfileOf" the profile, or "NoProfileYet".
std::string StateText(const OperatorContext& cx, const StorageDevice& stick);
// "Problem<code>", or "ProblemOther" without a string for the code.
std::string ProblemText(const OperatorContext& cx, const std::string& code);
// Whether two port keys are the same port or one lies behind the other.
bool RelatedPorts(const std::string& a, const std::string& b);

void InstallMemoryCardsPage(const OperatorContext& cx);

}  // namespace qlv::MemoryCardsPage
