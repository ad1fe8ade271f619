/*
 * Turns a configured text such as "linear,0.2;zoom,1.1" into a function that plays those steps on
 * an actor. The text is split at semicolons, then at commas, and each word is checked with its
 * arguments while parsing, so nothing is read from the text when the command runs. One bad step
 * rejects the whole command. `ScreenCommand` replaces a missing or unreadable command with one
 * that does nothing, so its callers always get something to call.
 */
#include "look/screen_settings.hpp"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/system.hpp"
#include "core/typed_reads.hpp"

namespace qlv::Look {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Empty parts are kept and there is always at least one, which lets callers use `front()`.
// "sleep," gives "sleep" and an empty argument. The parts are views, valid only while the source
// text lives.
std::vector<std::string_view> Split(std::string_view s, char by) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t next = s.find(by, at);
    parts.push_back(Trim(s.substr(at, next == std::string_view::npos ? next : next - at)));
    if (next == std::string_view::npos) return parts;
    at = next + 1;
  }
}

// The whole text must be a number: "1.5s", "+1" and an empty text are refused, and so are "inf"
// and "nan", which `from_chars` itself accepts.
std::optional<double> Number(std::string_view s) {
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> Truth(std::string_view s) {
  if (s == "true" || s == "1") return true;
  if (s == "false" || s == "0") return false;
  return std::nullopt;
}

using Step = std::function<void(scene::Actor&)>;

std::optional<Step> ParseStep(std::string_view word, const std::vector<std::string_view>& args) {
  using A = scene::Actor;
  if (word == "stoptweening" || word == "finishtweening") {
    if (!args.empty()) return std::nullopt;
    if (word == "stoptweening") return Step([](A& a) { a.stoptweening(); });
    return Step([](A& a) { a.finishtweening(); });
  }
  if (args.size() != 1) return std::nullopt;
  // Handled ahead of the numeric words because "true" and "false" would fail as numbers.
  if (word == "visible") {
    const std::optional<bool> on = Truth(args[0]);
    if (!on) return std::nullopt;
    return Step([v = *on](A& a) { a.visible(v); });
  }
  const std::optional<double> n = Number(args[0]);
  if (!n) return std::nullopt;
  const double v = *n;
  if (word == "sleep") return Step([v](A& a) { a.sleep(v); });
  if (word == "linear") return Step([v](A& a) { a.linear(v); });
  if (word == "accelerate") return Step([v](A& a) { a.accelerate(v); });
  if (word == "decelerate") return Step([v](A& a) { a.decelerate(v); });
  if (word == "smooth") return Step([v](A& a) { a.smooth(v); });
  if (word == "x") return Step([v](A& a) { a.x(v); });
  if (word == "y") return Step([v](A& a) { a.y(v); });
  if (word == "addx") return Step([v](A& a) { a.addx(v); });
  if (word == "addy") return Step([v](A& a) { a.addy(v); });
  if (word == "zoom") return Step([v](A& a) { a.zoom(v); });
  if (word == "diffusealpha") return Step([v](A& a) { a.diffusealpha(v); });
  return std::nullopt;
}

}  // namespace

std::optional<ConfiguredCommand> ParseConfiguredCommand(std::string_view text, std::string* error) {
  std::vector<Step> steps;
  for (std::string_view piece : Split(text, ';')) {
    // Lets a text end in a semicolon, and makes an empty text a valid command without steps.
    if (piece.empty()) continue;
    std::vector<std::string_view> words = Split(piece, ',');
    const std::string_view word = words.front();
    words.erase(words.begin());
    std::optional<Step> step = ParseStep(word, words);
    if (!step) {
      if (error) *error = std::string(piece);
      return std::nullopt;
    }
    steps.push_back(std::move(*step));
  }
  // The steps own their numbers and move into the command, so it may outlive the parsed text.
  return ConfiguredCommand([steps = std::move(steps)](scene::Actor& a) {
    for (const Step& step : steps) step(a);
  });
}

ConfiguredCommand ScreenCommand(const System& sys, const std::string& screen,
                                const std::string& key) {
  const Value v = ScreenConfigOf(sys).value(screen, key);
  if (v.is_nil()) return [](scene::Actor&) {};
  // Stays as the reason when the value is not a text; a failed parse overwrites it with the
  // offending step.
  std::string error = "not a text";
  if (v.is_text())
    if (std::optional<ConfiguredCommand> command = ParseConfiguredCommand(v.as_text(), &error))
      return *command;
  sys.svc.log.warn("The command " + key + " of " + screen + " cannot be read (" + error + ")");
  return [](scene::Actor&) {};
}

}  // namespace qlv::Look
