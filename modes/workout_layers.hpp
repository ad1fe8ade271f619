#pragma once
// The Workout on the gameplay screen: the plate layer writes each player's calories burned this
// session in the score's place on the plate, with the unit beside it, and under the plate the
// session's clock and how far the player is toward the goal; it checks the goal every 0.25 s and
// announces (`QLVWorkoutGoal` {Player}) the first moment in a stage that the goal is met. The
// goal banner shows that announcement over the player's notes for a moment. Both are empty
// outside a workout.

#include <memory>
#include <optional>
#include <string>

#include "modes/context.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv::Workout {

// The goal part of the line under the plate: NoGoal without progress, GoalComplete once done,
// else "%d%% Of <goal>" with the progress floored to a percent.
std::string GoalPart(const ModesContext& cx, PlayerNumber pn, std::optional<double> progress,
                     bool done);
// The whole line: "<clock>  ·  <goal part>".
std::string InfoLine(const std::string& clock, const std::string& goal_part);

std::unique_ptr<scene::Frame> PlateLayer(const ModesContext& cx);
std::unique_ptr<scene::Frame> GoalBanner(const ModesContext& cx);

}  // namespace qlv::Workout
