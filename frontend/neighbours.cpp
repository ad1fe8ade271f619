/*
 * Filters the title menu's comma-separated choices for this machine and registers the front end's
 * default functions. The list is split at commas, each entry is judged by its trimmed name against
 * the platform name and coin mode, and the kept entries are joined again in their order. The
 * registered title-choices default runs this filter at each call, so it follows a changed coin
 * mode.
 */
#include "frontend/neighbours.hpp"

#include <string_view>
#include <vector>

#include "core/system.hpp"

namespace qlv {
namespace {

// A browser, a phone or tablet, or a TV: nowhere to exit to.
bool NoExit(std::string_view platform) {
  return platform.starts_with("Browser") || platform.starts_with("Web") ||
         platform.starts_with("iOS") || platform.starts_with("Android") ||
         platform.starts_with("tvOS");
}

std::vector<std::string> SplitChoices(const std::string& choices) {
  std::vector<std::string> out;
  std::string current;
  for (char c : choices) {
    if (c == ',') {
      out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // The last entry has no comma after it, so it is added here; "1,2," gives "1", "2" and "", and
  // an empty string gives one empty entry.
  out.push_back(current);
  return out;
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string StockTitleChoices(const System& sys, const std::string& choices) {
  const std::string platform = sys.svc.display.platform_name();
  const bool browser = std::string_view(platform).starts_with("Browser") ||
                       std::string_view(platform).starts_with("Web");
  const bool home = sys.svc.machine.coin_mode() == CoinMode::Home;
  std::string out;
  bool changed = false;
  for (const std::string& raw : SplitChoices(choices)) {
    // Trimming serves the comparison only: on "1, 2,5" the result is "1, 2", its space kept.
    const std::string name = Trimmed(raw);
    // Play Together needs a session service, money matches a player who can play them: neither
    // is on this machine until those subsystems exist.
    const bool drop = name == "5" || name == "9" || (name == "7" && browser) ||
                      (name == "4" && (NoExit(platform) || !home));
    if (drop) {
      changed = true;
      continue;
    }
    if (!out.empty()) out += ',';
    out += raw;
  }
  // Rejoining loses leading empty entries (",1" would become "1"), so an unfiltered list is
  // returned exactly as given.
  return changed ? out : choices;
}

void InstallFrontendNeighbours(System& sys) {
  sys.functions.define_default(fn::Online, [] { return false; });
  sys.functions.define_default(fn::ArcadeMode, [] { return false; });
  sys.functions.define_default(fn::TitleChoices, [&sys](const std::string& choices) {
    return StockTitleChoices(sys, choices);
  });
}

}  // namespace qlv
