#pragma once
// The host's screen of a configured class: "songselect", "gameplay", "styleselect", the title
// screens' joining stand-in, else the plain stand-in.

#include <memory>
#include <string>

#include "host/screens/screen.hpp"

namespace qlv::host {

std::unique_ptr<HostScreen> MakeScreen(const std::string& screen_class, const std::string& screen,
                                       HostScreenManager& manager);

}  // namespace qlv::host
