#pragma once
// The session's banners on song selection and the player options, which the engine loads by
// name while devices play together ("ScreenSelectMusic Multiplayer", "ScreenPlayerOptions
// Multiplayer"). Both read the session service afresh on each pass and show nothing outside a
// session. The song-selection banner is the fallback layer's, which this theme shows unchanged
// (song selection leaves it out in a money match's room); the options banner has the fallback
// layer's centred form and this theme's form in the header's right end, with its money-match
// variants.

#include <memory>

#include "scene/actor.hpp"

namespace qlv::together {

struct TogetherContext;

// Who picks, what was picked and what the others do now, centred at the song-selection banner's
// height; worked out on each session message, and every 0.25 s while the song downloads.
std::unique_ptr<scene::Actor> SongSelectBanner(const TogetherContext& cx);
// The options banner in the fallback layer's form: a centred banner with the status, the
// devices and the time left.
std::unique_ptr<scene::Actor> PlainOptionsBanner(const TogetherContext& cx);
// The options banner in this theme's form: in the header's right end, or in a money match's
// room on its band or, upright, beside the title; the time left in the header's corner.
std::unique_ptr<scene::Actor> OptionsBanner(const TogetherContext& cx);

}  // namespace qlv::together
