#pragma once
// The look of the stand-in screens: light text on a dark night-blue ground, the screen's name
// big and centred, what the players can do under it, details below, and a progress bar. Sizes
// follow the screen's (w x h theme units), so landscape and portrait both fit.

#include <cstddef>
#include <string>

#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::host {

// Opaque, or half see-through over the screen's own background.
scene::Quad StandInGround(double w, double h, bool see_through = false);
scene::Text StandInTitle(const std::string& name, double w, double h);
scene::Text StandInHint(const std::string& hint, double w, double h);
// Empty at first; the screen sets its lines.
scene::Text StandInDetails(double w, double h);
// A bar across the lower screen: its track and, above it, the fill (cropped from the right to
// show how far along).
scene::Quad StandInBarTrack(double w, double h);
scene::Quad StandInBarFill(double w, double h);
// A count as the stand-ins write it, grouped by thousands: 1234567 as "1,234,567".
std::string StandInCount(std::size_t n);

}  // namespace qlv::host
