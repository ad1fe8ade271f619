#pragma once
// The always-present system layer over every screen, built once as the scripts load: the
// players' avatars, the corner credit texts, the credit line, the operator's modules, the
// system message strip, and the always-on pieces of other subsystems (the online-service
// ticker, the touch corner buttons, the downloads line, the money-match notices). It never
// gets the screen-start command; it follows the screens through "ScreenChanged".

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {
class System;
namespace scene {
class Actor;
class Frame;
}  // namespace scene
}  // namespace qlv

namespace qlv::Look {

// ---- Modules: the theme folder's "Modules/", compiled in.

// What a module gives: display objects by screen name.
using ModuleObjects = std::map<std::string, std::vector<std::unique_ptr<scene::Actor>>>;
// Loading a module may fail (it throws); what it loads is then run, which may fail too.
using ModuleRun = std::function<ModuleObjects(System& sys)>;
using ModuleLoader = std::function<ModuleRun(System& sys)>;
// A module file of the theme's "Modules/" folder, by its file name ("Clock.lua").
void AddModule(System& sys, const std::string& file, ModuleLoader loader);

// ---- The system message strip's rules

// A "SystemMessage" as the strip takes it: Stack holding a number swaps with Duration.
struct StripMessage {
  std::string text;
  std::optional<double> duration;
  bool stack = false;
  Value no_animate;
  static StripMessage From(const Value& params);
};
// Until when a message counts as on show, from the time it came.
double ShowingUntil(const StripMessage& m, double now);
// The stacked text: the lines on the strip and the new message, the last 19 lines, empty lines
// dropped.
std::string StackLines(const std::string& current, const std::string& message);

// ---- The credit line and the corners

// What the credit line reads: event mode on a cabinet, the credits in pay mode, free play;
// nothing at home.
std::string CreditLine(const System& sys);
// What a corner credit text reads.
std::string CornerCredit(const System& sys, PlayerNumber pn);

// The layer's tree.
std::unique_ptr<scene::Frame> SystemLayer(System& sys);
// Hangs the layer on the screen manager (a load step of the look's).
void InstallSystemLayer(System& sys);

}  // namespace qlv::Look
