/*
 * Reads the screen's configured codes once, at construction, and sorts them into patterns and
 * chords. Each button press is offered to both: the pattern matcher judges the order of presses,
 * while the chord check compares the times at which the player last pressed each button. Either
 * way a match ends in one "Code" broadcast naming the code and the player.
 */
#include "host/screens/casual_select_screen.hpp"

#include "host/screen_manager.hpp"
#include "host/text/text_util.hpp"

namespace qlv::host {

namespace {

// Pressed together: within three frames of each other.
constexpr double kChordSeconds = 0.05;

}  // namespace

CasualSelectScreen::CasualSelectScreen(std::string name, Parts parts)
    : HostScreen(std::move(name), parts) {
  std::vector<CodeSequences::Code> patterns;
  if (const auto names = manager_.metric_text(screen_name(), "CodeNames"))
    for (const std::string& code : SplitNames(*names)) {
      const Value buttons = manager_.metric(screen_name(), "Code" + code);
      if (!buttons.is_text()) continue;
      const std::vector<std::string> list = SplitNames(buttons.as_text());
      // A single entry with a "+" is a chord, so "Left+Right" becomes {Left, Right}. Empty pieces
      // are dropped, so a doubled "+" adds no button.
      if (list.size() == 1 && list[0].find('+') != std::string::npos) {
        std::vector<std::string> chord;
        std::string_view rest = list[0];
        while (!rest.empty()) {
          const std::size_t plus = rest.find('+');
          if (plus != 0) chord.emplace_back(rest.substr(0, plus));
          rest = plus == std::string_view::npos ? std::string_view{} : rest.substr(plus + 1);
        }
        chords_.emplace_back(code, std::move(chord));
      } else {
        patterns.emplace_back(code, list);
      }
    }
  patterns_.set(std::move(patterns));
}

void CasualSelectScreen::report(PlayerNumber pn, const std::string& code) {
  Value params = Value::table();
  params.as_table().set("Name", Value(code));
  params.as_table().set("PlayerNumber", Value(std::string(EngineName(pn))));
  messages_.broadcast("Code", params);
}

void CasualSelectScreen::press(PlayerNumber pn, const std::string& button) {
  if (const std::optional<std::string> code = patterns_.press(pn, button)) report(pn, *code);
  auto& pressed = pressed_at_[static_cast<std::size_t>(pn)];
  const double now = elapsed();
  pressed[button] = now;
  for (const auto& [code, buttons] : chords_) {
    bool held = !buttons.empty();
    bool completes = false;
    for (const std::string& b : buttons) {
      const auto at = pressed.find(b);
      held = held && at != pressed.end() && now - at->second <= kChordSeconds;
      completes = completes || b == button;
    }
    // With Left pressed at 1.00 and Right at 1.04, the 0.04 gap is within 0.05 and the chord
    // counts.
    if (!held || !completes) continue;
    // Forgetting these presses makes the next entry need fresh ones, and keeps a later chord that
    // shares the button from also matching this press.
    for (const std::string& b : buttons) pressed.erase(b);
    report(pn, code);
  }
}

}  // namespace qlv::host
