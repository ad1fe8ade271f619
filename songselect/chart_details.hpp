#pragma once
// Each player's chart details in song selection's info column: the density graph with its
// peak and stream breakdown (and, beside or over it, a pane of pattern counts), the step
// artist bar cycling through the chart's credits, and the bouncing cursor beside the
// difficulty grid's row of the player's chart. Built for both players whether or not both
// have joined, so that a late joiner's pieces only need showing.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "scene/frame.hpp"

namespace qlv {

class System;

// The frame "PerPlayer": both players' density graphs and step artist bars, then both cursors.
std::unique_ptr<scene::Frame> ChartDetails(System& sys, const std::string& screen);

// ---- The rules, on plain inputs
// The peak's text, the label, ": " and the peak times the rate with one decimal; nothing for a
// peak of 0.
std::optional<std::string> PeakText(const std::string& label, double peak, double rate);
// "stream/all (share%)" of stream and break measures; with no stream measure, `none` and
// " (0.0%)".
std::string TotalStreamText(int stream, int breaks, const std::string& none);
// The density graph's width: 352 in the auto style, else 286 on a wide screen and 276.
double DensityGraphWidth(bool wide, bool auto_style);
// The cursor's row: the position (from 1) of the chart in the window, else the last row; held
// within 1 to 5.
int CursorRow(std::optional<std::size_t> position, int last_row);

}  // namespace qlv
