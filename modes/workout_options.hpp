#pragma once
// "ScreenWorkoutOptions", where a workout is set up, begun and left: one rows list with each
// player's weight, goal, the goal's amount and Simple Steps (and a note for a guest), then what
// to play (songs, Marathon courses or random endless courses) and Start; under the list a panel
// says what the focused row is for. Every change is written to the profile or the options at
// once and the list is rebuilt from them. Start begins the workout and goes to song or course
// selection; Back leaves the workout.

#include <memory>
#include <string>
#include <vector>

#include "core/screen_names.hpp"
#include "look/rows_model.hpp"
#include "modes/context.hpp"
#include "scene/frame.hpp"

namespace qlv::WorkoutOptions {

inline constexpr const char* kScreen = kScreenWorkoutOptions;

// The step through a list of names: from the name's place (the first when it is not there) by
// -1 or +1, wrapping around.
std::string Step(const std::vector<std::string>& names, const std::string& name, int d);

// The plays offered: "Songs", then "Courses" with a nonstop course playable now and "Endless"
// with an endless one.
std::vector<std::string> PlaysOffered(const ModesContext& cx);

struct Layout {
  double header_y = 34, row_h = 30, top = 0, hints_y = 0, about_w = 0, about_h = 76;
  int count = 4;
};
Layout LayoutOf(const ModesContext& cx);
// The room kept under the list: the rows now and a goal-amount row for each human player, at
// most the count.
int Most(const Layout& l, int rows_now, int humans);
// The about panel's middle.
double AboutY(const Layout& l, int most);

// The screen's own state: the plays offered and the play chosen, fixed as it loads.
struct Choice {
  std::vector<std::string> offered;
  std::string play = "Songs";
};
Choice ChoiceOf(const ModesContext& cx);
// The rows as they stand now.
std::vector<Look::ListRow> Rows(const ModesContext& cx, const std::shared_ptr<Choice>& choice);

std::unique_ptr<scene::Frame> Overlay(const ModesContext& cx);
void InstallWorkoutOptions(const ModesContext& cx);

}  // namespace qlv::WorkoutOptions
