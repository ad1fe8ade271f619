#pragma once
// The layer drawn, one frame a noteskin, while the other games' noteskins are brought in at
// start (platform/other_games.hpp): before each one it hears "Bringing" with {Game, Number,
// Total}, the other game's name, which noteskin this is and how many are coming.

namespace qlv {

inline constexpr const char* kOtherGamesBringing = "OtherGames bringing";
// The name each of its frames is pictured by.
inline constexpr const char* kOtherGamesBringingPicture = "OtherGamesBringing";

}  // namespace qlv
