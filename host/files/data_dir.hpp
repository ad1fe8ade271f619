#pragma once
// Where the game's own files (the theme, its fonts, the demo songs) are found by default: the
// data folder of the source tree the program was built from.

#include <string>

namespace qlv::host {

std::string DefaultDataDir();

}  // namespace qlv::host
