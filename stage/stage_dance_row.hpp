#pragma once
// The Stage Dancers row of the option screens ("StageDance"): the dances the stages' dancers
// may dance, Mix first, each shown as its "StageDances" string; one choice for all players,
// applied as it changes: choosing another sets the theme preference "StageDance", saves the
// theme preferences and broadcasts "StageDanceChanged", so the menu stage dances it at once.

#include "platform/option_rows.hpp"

namespace qlv {
struct StageContext;
}

namespace qlv::Stage {

OptionRowDefinition StageDanceRow(const StageContext& cx);
// Offers the row by its name to the option screens with the other rows.
void AddStageDanceRow(const StageContext& cx);

}  // namespace qlv::Stage
