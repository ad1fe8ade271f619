#pragma once
// The host's screen of a configured class: "songselect", "gameplay", "styleselect", the title
// screens' joining stand-in, else the plain stand-in. Each is handed, as it is made, what it uses
// of the screen manager's parts.

#include <memory>
#include <string>

#include "host/screen_manager.hpp"
#include "host/screens/screen.hpp"

namespace qlv::host {

std::unique_ptr<HostScreen> MakeScreen(const std::string& screen_class, const std::string& screen,
                                       HostScreenManager& manager,
                                       const HostScreenManager::Parts& parts);

}  // namespace qlv::host
