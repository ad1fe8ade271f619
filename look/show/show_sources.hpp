#pragma once
// What a light show reads from the theme and beside its music, each read once for the life of
// the program and shared by every show of the system: the theme's light-cue tracks, and the
// timing file beside a music file. Problems are logged with the file and line.

#include <optional>
#include <string>

#include "look/show/light_cues.hpp"
#include "look/show/show_clock.hpp"
#include "look/show/timing_file.hpp"

namespace qlv {
class System;
}

namespace qlv::Show {

// The theme's light-cue tracks, in the theme folder.
inline constexpr const char* kLightCuesFile = "LightCues.txt";

const LightCues& ThemeLightCues(const System& sys);
// The timing record of the timing file beside a music file, or nothing when it is missing or
// has no usable first tempo; remembered either way.
const std::optional<TimingRecord>& TimingFileOf(const System& sys, const std::string& music_path);

// Where the music the engine plays stands: the engine's own timing of it (a song, `on_song`
// set), else the timing record the show was given for it, else a steady 120 beats a minute.
// Without a report of the music its seconds count on the game clock from `given_at`.
ShowClock::Reading ReadMusic(const System& sys, const std::optional<TimingRecord>& music,
                             double given_at, bool& on_song);

}  // namespace qlv::Show
