#pragma once
// Where the stage show joins the gameplay screen: the 3D stage behind the notes. The stock
// definition builds nothing, so the song's own background shows; the stage show defines it.

#include <memory>
#include <string>

#include "core/overridable.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

namespace fn::Gameplay {
// The stage built with its quality ("Full" or "Lite"); nothing when there is none.
inline constexpr Overridable<std::unique_ptr<scene::Frame>(const std::string& quality)> Stage3D{
    "QLV.Gameplay.Stage3D"};
}  // namespace fn::Gameplay

// The underlay's stage piece, named "Stage": only with the engine preference "StageQuality"
// "Full" or "Lite" (a missing preference counts as "Off") and a stage to build.
std::unique_ptr<scene::Frame> GameplayStage(System& sys);

// Defines the stock stage (none).
void DefineGameplaySeams(System& sys);

}  // namespace qlv
