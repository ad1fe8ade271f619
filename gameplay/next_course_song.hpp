#pragma once
// The gameplay screen's layer between the songs of a course (`ScreenGameplay next course
// song`): the cover, black with the next song's background over it, which comes up as the
// change starts and goes once the next song is ready; and, in course mode, the speed change a
// player may still make with the dedicated menu buttons from each course song's start until
// its first judgment.

#include <memory>
#include <optional>

#include "platform/input.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// The cover comes up after this wait, over this fade.
inline constexpr double kCourseCoverWait = 0.75;
inline constexpr double kCourseCoverFadeIn = 0.5;
// How long the cover takes to go once the next song is ready: 1 s, or 1 / rate above a rate
// of 1, so that it never hides the first notes at a high rate. It waits half of that and fades
// over the other half.
double CourseCoverFadeOut(double music_rate);

// The speed a menu button gives before the first note: MenuRight steps up, MenuLeft down (as
// `SteppedSpeed` allows). Only a press or repeat of the dedicated menu button counts (not a
// pad panel mapped to a menu direction); nothing for any other event or a refused step.
std::optional<double> SpeedAfterMenuButton(const ButtonEvent& event, char speed_type, double speed);

std::unique_ptr<scene::Frame> NextCourseSongLayer(System& sys);

// Registers the layer for the gameplay screens.
void InstallNextCourseSong(System& sys);

}  // namespace qlv
