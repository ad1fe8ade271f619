#pragma once
// The song description of song selection's info column: the artist (in course mode the number
// of the course's songs), the BPM at the music rate (a line per player when their charts
// differ) and the length at that rate, a group heading's whole playing time, and outside
// event mode a bubble warning that a long or marathon song counts as more than one stage.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "scene/frame.hpp"

namespace qlv {

class System;

// The frame "SongDescription", placed in the info column.
std::unique_ptr<scene::Frame> SongDescription(System& sys);

// Seconds of music of each song group, counting the songs with a chart of the current style
// that the master player's stages left pay for (every such song in event mode).
std::map<std::string, double> GroupDurations(const System& sys);
// The length field's text: `fixed` for exactly 105 seconds (at any rate), else the length at
// the rate (see LengthText); empty without seconds.
std::string DescriptionLength(std::optional<double> seconds, double rate, const std::string& fixed);

}  // namespace qlv
