/*
 * Writes the current mode's preferences into the engine, brings the players' options into line
 * with them, and reads the fail type out of the default modifiers text. SetGameModePreferences is
 * the full switch and works in order: engine preferences first, then each human player, then the
 * statistics prefix. The others write or reset the engine preferences alone, or answer a question
 * without changing anything.
 */
#include "core/game_mode.hpp"

#include <array>
#include <cctype>
#include <utility>

#include "core/later_subsystems.hpp"
#include "core/player_options.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"

namespace qlv {

namespace {

// The managed preferences of the current mode; an unknown mode is reported and plays as "ITG".
const ModePreferences& CurrentModePrefs(const System& sys) {
  const std::string& mode = sys.global().GameMode;
  if (const ModePreferences* prefs = sys.tl().FindModePrefs(mode)) return *prefs;
  sys.svc.log.warn("Game mode \"" + mode + "\" has no preferences; using those of ITG");
  return sys.tl().ModePrefs("ITG");
}

// The keys must be lower case with letters and digits only, as that is the form the words are
// brought to before they are compared.
constexpr std::array<std::pair<std::string_view, FailType>, 7> kFailWords{{
    {"failarcade", FailType::Immediate},
    {"failimmediate", FailType::Immediate},
    {"failendofsong", FailType::ImmediateContinue},
    {"failimmediatecontinue", FailType::ImmediateContinue},
    {"failatend", FailType::EndOfSong},
    {"failoff", FailType::Off},
    {"faildefault", FailType::ImmediateContinue},
}};

void Apply(System& sys, const ModePreferences& prefs) {
  for (const auto& [name, value] : prefs) {
    // A refused preference is only logged, and the rest are still written.
    if (!sys.svc.prefs.set(name, value))
      sys.svc.log.info("Engine preference " + name + " is not on this build; left alone");
  }
}

Value Find(const ModePreferences& prefs, std::string_view key) {
  for (const auto& [name, value] : prefs)
    if (name == key) return value;
  // An empty value stands for a key that the mode does not manage.
  return {};
}

}  // namespace

void ApplyGameModePreferences(System& sys) {
  Apply(sys, CurrentModePrefs(sys));
}

void SetGameModePreferences(System& sys) {
  // The players get the rules of the preferences written: an unknown mode plays as "ITG".
  const ModePreferences& prefs = CurrentModePrefs(sys);
  Apply(sys, prefs);
  const std::string mode = sys.global().GameMode;
  const Value min_tns = Find(prefs, "MinTNSToHideNotes");
  // Read after the preferences are written, so that a default modifiers text among them already
  // counts.
  const FailType fail_type = GetDefaultFailType(sys);
  const auto timing_row = CustomOptionRow(sys, "TimingWindows");
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    if (mode == "Casual") SetTimingWindows(sys, pn, {true, true, true, false, false});
    // Called for its effect, as the returned list is dropped: the stock row sets the player's
    // timing windows while it loads.
    if (timing_row && timing_row->LoadSelections)
      timing_row->LoadSelections(*timing_row, Selections(timing_row->Choices.size(), false), pn);
    // The engine preference alone does not reach a player who already has the option.
    PlayerOptions options = sys.svc.options.player_options(pn, ModsLevel::Preferred);
    // A mode without a text value for this leaves the player's own threshold alone.
    if (min_tns.is_text()) options.min_tns_to_hide_notes = min_tns.as_text();
    options.fail_type = fail_type;
    // The options above are a copy, so nothing changes until they are written back whole.
    sys.svc.options.set_player_options(pn, ModsLevel::Preferred, options);
  }
  const std::string prefix = StatsPrefixForMode(mode);
  if (sys.svc.env.stats_prefix() != prefix) sys.svc.env.set_stats_prefix(prefix);
}

void ResetPreferencesToStockKE5(System& sys) {
  // Resets only what the current mode manages, or what ITG manages when the mode is unknown.
  for (const auto& entry : CurrentModePrefs(sys)) sys.svc.prefs.reset_to_default(entry.first);
  if (!sys.svc.prefs.save()) sys.svc.log.warn("The engine preferences could not be saved");
}

// "1.5x, FailAtEnd, Overhead" splits into 1, 5x, failatend and overhead; failatend is the
// candidate and gives EndOfSong. Every character that is not a letter or digit splits, so "fail
// off" leaves the bare word fail, which matches nothing and gives Immediate.
FailType FailTypeFromModifiers(std::string_view modifiers) {
  std::string candidate;
  std::string word;
  auto end_word = [&] {
    if (word.find("fail") != std::string::npos) candidate = word;
    word.clear();
  };
  for (char c : modifiers) {
    // The character functions are undefined for negative values, which a plain char can hold.
    const auto uc = static_cast<unsigned char>(c);
    if (std::isalnum(uc)) {
      word.push_back(static_cast<char>(std::tolower(uc)));
    } else {
      end_word();
    }
  }
  // The last word has no separator after it to end it.
  end_word();
  for (const auto& [fail_word, type] : kFailWords)
    if (candidate == fail_word) return type;
  return FailType::Immediate;
}

FailType GetDefaultFailType(const System& sys) {
  return FailTypeFromModifiers(EnginePrefText(sys, "DefaultModifiers"));
}

std::string StatsPrefixForMode(std::string_view mode) {
  if (mode == "Casual") return "Casual-";
  // FA+ weighs and times its judgments differently, so its scores keep a file of their own.
  if (mode == "FA+") return "FAPlus-";
  return "";
}

}  // namespace qlv
