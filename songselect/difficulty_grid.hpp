#pragma once
// The difficulty grid of song selection's info column: five rows, each the meter of the chart
// the chart window puts there, in its difficulty's colour. Hidden in the auto style, whose
// charts the panes' tab strips show instead.

#include <memory>

#include "scene/frame.hpp"

namespace qlv {

class System;

// The frame "StepsDisplayList", holding "Grid" with the rows "MeterBackground_<n>" and
// "Meter_<n>" (n from 1 at the top), placed in the info column. Redraws on the song's and
// either player's chart change.
std::unique_ptr<scene::Frame> DifficultyGrid(System& sys);
// The height of row n (1 to 5) from the grid's middle.
double GridRowY(int row);

}  // namespace qlv
