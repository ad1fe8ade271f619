/*
 * Matches button presses against a screen's configured codes in two ways. CodesEntered is
 * stateless and reads the configuration at each call, for codes that one button enters.
 * CodeSequences loads its codes once through read or set, then press compares each player's recent
 * presses with them.
 */
#include "host/codes.hpp"

#include <algorithm>

namespace qlv::host {
namespace {

// Trims spaces and drops empty parts, so "a, ,b" gives "a" and "b". The parts are views into
// `text`, so the caller must keep that string alive while using them.
std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(by, start), text.size());
    std::string_view part = text.substr(start, end - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::vector<std::string> CodesEntered(const std::function<Value(const std::string& key)>& metric,
                                      std::string_view button) {
  std::vector<std::string> entered;
  const Value codes = metric("Codes");
  if (!codes.is_text()) return entered;
  const std::string names = codes.as_text();
  for (std::string_view name : Split(names, ',')) {
    const Value buttons = metric("Code" + std::string(name));
    const std::string listed = buttons.is_text() ? buttons.as_text() : std::string(name);
    for (std::string_view b : Split(listed, '|'))
      if (b == button) {
        entered.emplace_back(name);
        // One match is enough; going on would list the code twice if its value repeats the button.
        break;
      }
  }
  return entered;
}

void CodeSequences::read(
    const std::function<std::optional<std::string>(const std::string& key)>& text) {
  std::vector<Code> codes;
  if (const std::optional<std::string> names = text("CodeNames")) {
    for (std::string_view name : Split(*names, ',')) {
      const std::optional<std::string> buttons = text("Code" + std::string(name));
      // A name without a value is skipped here, since a sequence has no button of its own name to
      // fall back on.
      if (!buttons) continue;
      std::vector<std::string> list;
      for (std::string_view b : Split(*buttons, ',')) list.emplace_back(b);
      codes.emplace_back(std::string(name), std::move(list));
    }
  }
  set(std::move(codes));
}

void CodeSequences::set(std::vector<Code> codes) {
  codes_ = std::move(codes);
  // Presses made under the old codes must not complete a new one.
  for (auto& pressed : pressed_) pressed.clear();
}

std::optional<std::string> CodeSequences::press(PlayerNumber pn, const std::string& button) {
  if (codes_.empty()) return std::nullopt;
  std::vector<std::string>& pressed = pressed_[static_cast<std::size_t>(pn)];
  std::size_t longest = 0;
  for (const auto& [name, buttons] : codes_) longest = std::max(longest, buttons.size());
  pressed.push_back(button);
  // One removal is enough to keep the history within the longest code, as each call adds one
  // press.
  if (pressed.size() > longest) pressed.erase(pressed.begin());
  for (const auto& [name, buttons] : codes_) {
    if (buttons.empty() || buttons.size() > pressed.size()) continue;
    // Compared from the newest press backwards: after Up, Left, Right, Left, the code
    // "Left,Right,Left" matches whatever came before it. If several codes match, the first in the
    // list wins.
    if (!std::equal(buttons.rbegin(), buttons.rend(), pressed.rbegin())) continue;
    pressed.clear();
    return name;
  }
  return std::nullopt;
}

}  // namespace qlv::host
