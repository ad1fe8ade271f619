#pragma once
// The look of the profile manager's menu of actions on one local profile
// (`ScreenMiniMenuContext`): drawn as a modal over the profile manager, which shows dimly behind
// a dark cover; the rows stand on a neon panel sized for them, with the edited profile's name
// at its head.

#include <cstddef>
#include <memory>

#include "core/screen_names.hpp"
#include "operator/context.hpp"
#include "scene/frame.hpp"

namespace qlv::ProfileActions {

inline constexpr const char* kScreen = kScreenMiniMenuContext;
inline constexpr const char* kRowFrame = "OptionRowMiniMenuContext Frame";
// Rows beyond these scroll inside the same space.
inline constexpr std::size_t kMostRows = 10;

// The panel for a modal of that many rows: 240 wide and 28 a row (at most ten), 12 more each way.
struct PanelSize {
  double w = 0, h = 0;
};
PanelSize PanelFor(std::size_t rows);

// The modal's underlay: the cover, the panel (sized once the rows are there: the unnamed
// children of its screen's "Container") and the edited profile's name.
std::unique_ptr<scene::Frame> Underlay(const OperatorContext& cx);
// The frame of one of its rows: a plain quad, 236 by 24, inside a frame of its own, so that the
// commands the screen plays on the row's frame are the screen's.
std::unique_ptr<scene::Frame> RowFrame();

void InstallProfileActions(const OperatorContext& cx);

}  // namespace qlv::ProfileActions
