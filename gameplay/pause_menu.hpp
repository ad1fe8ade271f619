#pragma once
// The pause menu of a one-player touch screen: when the engine pauses the song (a tap of the
// HUD's Back), a glass panel headed "PAUSED" with the song's title and its rows: Resume (a
// count of three, then the song goes on), AutoSync, Pad Overlay, Restart (event mode) and the
// way out (back to song selection, or in a Workout the end of the song to its results). The
// rows take taps; a pad or keyboard moves with up and down, steps a switch with left and
// right, presses with Start and resumes with Back.
//
// Once a restart or a way out is under way, or the screen leaves by any other way, the menu is
// leaving: it takes nothing more and its count stops, so what leaves is asked for once and a
// song that is going is never resumed.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_options.hpp"
#include "platform/input.hpp"
#include "scene/frame.hpp"
#include "scene/time.hpp"

namespace qlv {

class System;

struct PauseFacts {
  bool course = false;
  bool workout = false;
  bool event_mode = false;
  bool pad_preference = false;  // the engine has the preference TouchPadOverlay
};

// One row: an action when it has no choices, else a switch over them.
struct PauseRow {
  std::string id;  // "resume", "autosync", "pad", "restart", "exit"
  std::string label;
  std::vector<std::string> choices;
  bool is_switch() const { return !choices.empty(); }
};

std::vector<std::string> AutosyncChoices(bool course);
std::vector<PauseRow> PauseRows(const PauseFacts& facts);

// The cursor (1 to rows) moved by a step, wrapping at both ends.
int CursorAfter(int cursor, int step, int rows);
// The choice a step from the current one, wrapping; from the first place when the current one
// is not among them.
std::string ChoiceAfter(std::span<const std::string> choices, std::string_view current, int step);

std::string AutosyncName(AutosyncType type);
std::optional<AutosyncType> AutosyncOf(std::string_view name);
// What to store in TouchPadOverlay for the choice ("Off" or "On") over the present value; nothing
// when the value stays (On keeps a value above 0).
std::optional<double> PadOverlayToStore(std::string_view choice, double present);

// The count after Resume: "3", "2", "1", each this long.
inline constexpr double kCountDigitSeconds = 0.45;
// The digit showing that long into the count; 0 once it is over.
int CountDigitAt(scene::TimeUnits elapsed);

// Back within this long of the menu opening is the tap that paused reaching the menu.
inline constexpr double kBackIgnoredSeconds = 0.3;

// What a pad or keyboard event does to the menu.
enum class MenuAct { NotTaken, Taken, Up, Down, StepLeft, StepRight, Press, Resume };
MenuAct ReadMenuInput(bool shown, bool counting, bool on_switch, scene::TimeUnits since_open,
                      const ButtonEvent& event);

class PauseMenu {
 public:
  // The piece "PauseMenu" of the gameplay overlay: an empty frame unless the HUD pauses.
  static std::unique_ptr<scene::Frame> Make(System& sys);
};

}  // namespace qlv
