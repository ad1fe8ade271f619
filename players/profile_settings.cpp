/*
 * Moves one player's options between ActiveModifiers and a sectioned text file in the profile's
 * folder. Loading resets the player's record, parses the section named after the theme and lets
 * Acceptable pass or drop each entry before it is stored; saving walks the same table of permitted
 * keys and renders one section. The set of unreadable folders links the two: a load that fails to
 * read an existing file marks the folder, and a save to a marked folder refuses to write.
 */
#include "players/profile_settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "core/game_mode.hpp"
#include "core/later_subsystems.hpp"
#include "core/player_options.hpp"
#include "core/state_table.hpp"
#include "core/system.hpp"
#include "players/later_subsystems.hpp"
#include "players/player_option_rows.hpp"
#include "players/speed.hpp"

namespace qlv {

namespace {

using K = SettingKind;

// Folders whose settings file exists but could not be read: their files are kept as they are.
struct UnreadableSettings {
  std::set<std::string> dirs;
};

// Only the exact lowercase words become truth values, so "True" stays text and then fails the kind
// check of a Bool key. The writer runs texts through this same function to see whether they
// survive being read back, so a change here also changes what can be saved.
Value Typed(std::string_view s) {
  if (s == "true") return Value(true);
  if (s == "false") return Value(false);
  if (auto n = ReadNumber(s)) return Value(*n);
  return Value(s);
}

// Finds the side by comparing folders, since the hooks hand over a profile and no player number.
// If both sides held the same folder, the first in kPlayers would be taken.
std::optional<PlayerNumber> PlayerOf(const System& sys, const ProfileInfo& profile) {
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    const auto loaded = sys.svc.players.profile(pn);
    if (loaded && loaded->dir == profile.dir) return pn;
  }
  return std::nullopt;
}

// A text setting is kept when its row offers it now.
bool RowOffers(System& sys, const std::string& key, const Value& text) {
  const auto row = CustomOptionRow(sys, key);
  if (!row) return false;
  for (std::size_t i = 0; i < row->size(); ++i)
    if (row->value_at(i) == text) return true;
  return false;
}

// Numbers the rows cannot hold go back to their defaults.
struct NumberRange {
  std::string_view key;
  double low, high;
  bool whole;
};
// Both ends are included: TargetScore 18 passes and 2.5 fails for not being whole, while
// TiltMultiplier 2.5 passes.
constexpr NumberRange kRanges[] = {{"TargetScore", 1, 18, true},
                                   {"TiltMultiplier", 1, 3, false},
                                   {"NoteFieldOffsetX", 0, 50, true},
                                   {"NoteFieldOffsetY", -50, 50, true}};

// A key without an entry passes. SpeedMod is one: ReadSettings checks it against its speed type
// instead.
bool InRange(std::string_view key, double v) {
  for (const NumberRange& r : kRanges)
    if (r.key == key) return v >= r.low && v <= r.high && (!r.whole || v == std::floor(v));
  return true;
}

// Whether a setting of the file may stand: a permitted key with a value of its kind, a text its
// row offers now, a number its row can hold (else the default stays, with a warning).
bool Acceptable(System& sys, const std::string& path, const std::string& key, const Value& value) {
  // The kind is settled first, because as_number below is asked only of a value known to be a
  // number. Wrong keys, wrong kinds and texts the row does not offer are dropped here without a
  // log line.
  const auto kind = PermittedSetting(key);
  if (!kind || !HasKind(value, *kind)) return false;
  // Not held to a row's choices, so it has to leave before the row lookup.
  if (key == "PlayerOptionsString") return true;
  if (*kind == K::Text) return RowOffers(sys, key, value);
  if (*kind == K::Number && !InRange(key, value.as_number())) {
    sys.svc.log.warn(path + ": " + key + " " + value.to_plain_text() +
                     " is out of range; the default stays");
    return false;
  }
  return true;
}

void ReadSettings(System& sys, PlayerNumber pn, const std::string& path, std::string_view text) {
  ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
  std::optional<std::string> engine_options;
  const std::string section = sys.svc.theme.display_name();
  const auto settings = FindSettingsSection(text, section);
  if (!settings) {
    sys.svc.log.warn(path + " was not read: it holds no [" + section +
                     "] section, so none of its values were used");
    return;
  }
  for (const auto& [key, value] : *settings) {
    if (!Acceptable(sys, path, key, value)) continue;
    if (key == "PlayerOptionsString")
      engine_options = value.as_text();
    else
      SetMod(mods, key, value);
  }
  // The speed must suit its kind; else both go back to their defaults.
  const auto speed_kind = FindSpeedKind(mods.SpeedModType);
  // Judged after the loop because the two lines may come in either order, and a file holding only
  // SpeedMod is measured against the default SpeedModType. The warning precedes the reset so that
  // it still names the refused pair.
  if (!speed_kind || !SpeedInRange(*speed_kind, mods.SpeedMod)) {
    sys.svc.log.warn(path + ": the speed " + mods.SpeedModType + " " + FormatNumber(mods.SpeedMod) +
                     " is out of range; the default stays");
    const ActiveModifiers defaults;
    mods.SpeedModType = defaults.SpeedModType;
    mods.SpeedMod = defaults.SpeedMod;
  }
  // The engine's options go to their owner, which gives them the player's windows.
  if (engine_options) LoadStoredOptions(sys, pn, *engine_options);
}

}  // namespace

// The one table behind both directions: a key missing here is ignored on load and not written on
// save. Its order has no effect on the file, because the save collects the values in a std::map.
const std::vector<std::pair<std::string_view, SettingKind>>& PermittedSettings() {
  static const std::vector<std::pair<std::string_view, SettingKind>> kSettings{
      {"SpeedModType", K::Text},
      {"Mini", K::Text},
      {"NoteSkin", K::Text},
      {"JudgmentGraphic", K::Text},
      {"ComboFont", K::Text},
      {"HoldJudgment", K::Text},
      {"BackgroundFilter", K::Text},
      {"JudgmentLayer", K::Text},
      {"VisualDelay", K::Text},
      {"LifeMeterType", K::Text},
      {"DataVisualizations", K::Text},
      {"ActionOnMissedTarget", K::Text},
      {"MeasureCounter", K::Text},
      {"MeasureLines", K::Text},
      {"ErrorBar", K::Text},
      {"ErrorBarTrim", K::Text},
      {"PlayerOptionsString", K::Text},
      {"SpeedMod", K::Number},
      {"NoteFieldOffsetX", K::Number},
      {"NoteFieldOffsetY", K::Number},
      {"TargetScore", K::Number},
      {"TiltMultiplier", K::Number},
      {"NoteSkinChosen", K::Bool},
      {"HideTargets", K::Bool},
      {"HideSongBG", K::Bool},
      {"HideCombo", K::Bool},
      {"HideLifebar", K::Bool},
      {"HideScore", K::Bool},
      {"HideDanger", K::Bool},
      {"HideComboExplosions", K::Bool},
      {"MeasureCounterLeft", K::Bool},
      {"MeasureCounterUp", K::Bool},
      {"HideLookahead", K::Bool},
      {"FlashMiss", K::Bool},
      {"FlashWayOff", K::Bool},
      {"FlashDecent", K::Bool},
      {"FlashGreat", K::Bool},
      {"FlashExcellent", K::Bool},
      {"FlashFantastic", K::Bool},
      {"SubtractiveScoring", K::Bool},
      {"Pacemaker", K::Bool},
      {"NPSGraphAtTop", K::Bool},
      {"JudgmentTilt", K::Bool},
      {"ColumnCues", K::Bool},
      {"ErrorBarUp", K::Bool},
      {"ErrorBarMultiTick", K::Bool},
      {"ShowFaPlusWindow", K::Bool},
      {"ShowExScore", K::Bool},
      {"ShowHardExScore", K::Bool},
      {"ShowFaPlusPane", K::Bool},
      {"HideEarlyDecentWayOffJudgments", K::Bool},
      {"HideEarlyDecentWayOffFlash", K::Bool}};
  return kSettings;
}

std::optional<SettingKind> PermittedSetting(std::string_view key) {
  for (const auto& [name, kind] : PermittedSettings())
    if (name == key) return kind;
  return std::nullopt;
}

bool HasKind(const Value& value, SettingKind kind) {
  switch (kind) {
    case K::Text:
      return value.is_text();
    case K::Number:
      // NaN and infinity are refused on load and on save alike.
      return value.is_number() && std::isfinite(value.as_number());
    case K::Bool:
      return value.is_bool();
  }
  return false;
}

std::vector<std::pair<std::string, Value>> ReadSettingsSection(std::string_view text,
                                                               std::string_view section) {
  return FindSettingsSection(text, section).value_or(std::vector<std::pair<std::string, Value>>{});
}

std::optional<std::vector<std::pair<std::string, Value>>> FindSettingsSection(
    std::string_view text, std::string_view section) {
  std::vector<std::pair<std::string, Value>> out;
  bool in_section = false, found = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // With CRLF line ends the "\r" would otherwise join the value and turn "true" into a text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line[first] == '#') continue;
    // A header must start in the first column, unlike a comment, and runs to the last "]", so
    // "[a]b]" names the section "a]b". "[]" and a "[" without a "]" go on to the key check
    // instead.
    if (!line.empty() && line[0] == '[') {
      const auto close = line.rfind(']');
      if (close != std::string_view::npos && close > 1) {
        in_section = line.substr(1, close - 1) == section;
        // Stays set once the section has been seen; a second section of the same name adds its
        // lines to the same list.
        found = found || in_section;
        continue;
      }
    }
    // "A=B=1" splits into key "A=B" and value 1, which is why the writer refuses any text with "="
    // in it.
    const auto eq = line.rfind('=');
    if (!in_section || eq == std::string_view::npos || eq == 0) continue;
    out.emplace_back(std::string(line.substr(0, eq)), Typed(line.substr(eq + 1)));
  }
  if (!found) return std::nullopt;
  return out;
}

WrittenSettings WriteSettingsSection(std::string_view section,
                                     const std::map<std::string, Value>& settings) {
  WrittenSettings out;
  std::ostringstream file;
  file << '[' << section << "]\n";
  // std::map orders its keys byte by byte.
  for (const auto& [key, value] : settings) {
    std::string text;
    if (value.is_bool())
      text = value.as_bool() ? "true" : "false";
    else if (value.is_number())
      text = FormatNumber(value.as_number());
    else if (value.is_text())
      text = value.as_text();
    // Each test mirrors a rule of the reader: a leading "[" could read as a header, and a first
    // visible "#" as a comment. The last test indexes the key and relies on the one before it
    // having ruled out a blank key.
    const bool key_stands = !key.empty() && key.find_first_of("=\r\n") == std::string::npos &&
                            key[0] != '[' && key.find_first_not_of(" \t") != std::string::npos &&
                            key[key.find_first_not_of(" \t")] != '#';
    const bool value_stands =
        (value.is_bool() || value.is_number() || value.is_text()) &&
        text.find_first_of("=\r\n") == std::string::npos &&
        // A text that would read back as a number or a truth value is not itself.
        (!value.is_text() || Typed(text).is_text());
    if (!key_stands || !value_stands) {
      out.refused.push_back(key);
      continue;
    }
    file << key << '=' << text << '\n';
  }
  file << '\n';
  out.text = file.str();
  return out;
}

std::string SettingsFileName(const System& sys) {
  return sys.svc.theme.display_name() + " UserPrefs.ini";
}

std::string SettingsPath(const System& sys, const std::string& dir) {
  std::string path = dir;
  // The test for empty comes first, as back() on an empty string is undefined. "a/b" and "a/b/"
  // give the same path.
  if (path.empty() || path.back() != '/') path += '/';
  return path + SettingsFileName(sys);
}

bool LoadProfileCustom(System& sys, const ProfileInfo& profile, const std::string& dir) {
  const auto pn = PlayerOf(sys, profile);
  if (!pn) return true;
  // The order counts from here on: the reset would wipe settings read before it, and ProfileLoaded
  // is called last so that the record is complete by then.
  sys.functions.call(fn::DropManagedOptions, *pn);
  sys.player(*pn).initialize_keeping_stages();
  const std::string path = SettingsPath(sys, dir);
  auto& unreadable = sys.part<UnreadableSettings>().dirs;
  // Each load starts with the folder unmarked, so a file that has become readable, or has been
  // removed, can be saved again.
  unreadable.erase(dir);
  if (sys.svc.files.exists(path)) {
    if (const auto text = sys.svc.files.read(path)) {
      ReadSettings(sys, *pn, path, *text);
    } else {
      unreadable.insert(dir);
      sys.svc.log.error(path + " could not be read; it is kept as it is and not saved over");
    }
  }
  ActiveModifiers& mods = sys.player(*pn).ActiveModifiers;
  // A noteskin the player never picked only records what was in use at the last save.
  if (mods.NoteSkinChosen != true) mods.NoteSkin.reset();
  sys.functions.call(fn::ProfileLoaded, *pn, dir);
  return true;
}

bool SaveProfileCustom(System& sys, const ProfileInfo& profile, const std::string& dir) {
  // Starts true: a profile that matches no human player writes nothing here and still returns
  // true.
  bool written = true;
  if (const auto pn = PlayerOf(sys, profile)) {
    const PlayerRecord& player = sys.player(*pn);
    // When there is a snapshot, its options replace KeptOptions, and its mods, if it has them,
    // replace the player's own. It stays in a local for the whole block because mods may refer
    // into it.
    const auto snapshot = sys.functions.call(fn::ManagedOptionsFor, *pn);
    const ActiveModifiers& mods =
        snapshot && snapshot->mods ? *snapshot->mods : player.ActiveModifiers;
    const std::optional<std::string> options =
        StoredOptionsText(sys, snapshot ? snapshot->options : player.KeptOptions);
    std::map<std::string, Value> settings;
    for (const auto& [key, kind] : PermittedSettings()) {
      const Value value = GetMod(mods, key);
      if (HasKind(value, kind)) settings[std::string(key)] = value;
    }
    // Set after the loop so that it replaces whatever GetMod gave for this key.
    if (options) settings["PlayerOptionsString"] = Value(*options);
    const std::string path = SettingsPath(sys, dir);
    const WrittenSettings file = WriteSettingsSection(sys.svc.theme.display_name(), settings);
    for (const std::string& key : file.refused)
      sys.svc.log.warn(path + ": the setting " + key + " cannot be written as one line");
    // Tested before the write: the options in memory started from defaults when the read failed,
    // and writing them would replace contents that were not loaded.
    if (sys.part<UnreadableSettings>().dirs.count(dir)) {
      sys.svc.log.error(path + " was not saved: it could not be read and is kept as it is");
      written = false;
    } else if (!sys.svc.files.write(path, file.text)) {
      sys.svc.log.error(path + " could not be written; the profile's options were not saved");
      written = false;
    }
  }
  // Nothing is sent on from a file that was not written.
  if (written) sys.functions.call(fn::RemoteProfileSaved, dir);
  return written;
}

// Does the drop and reset of LoadProfileCustom without a file. The engine's own options are reset
// too, as no stored string follows to replace them.
void LoadGuest(System& sys, PlayerNumber pn) {
  sys.functions.call(fn::DropManagedOptions, pn);
  sys.svc.options.reset_player_options(pn);
  sys.player(pn).initialize_keeping_stages();
}

void InstallProfileHooks(System& sys) {
  // Without profiles no hooks are set. Both lambdas hold sys by reference, so it must outlive
  // them; what set_hooks returns is handed to sys.keep.
  Profiles* profiles = sys.svc.profiles;
  if (!profiles) return;
  sys.keep(profiles->set_hooks({[&sys](const ProfileInfo& p, const std::string& dir) {
                                  return LoadProfileCustom(sys, p, dir);
                                },
                                [&sys](const ProfileInfo& p, const std::string& dir) {
                                  return SaveProfileCustom(sys, p, dir);
                                }}));
}

}  // namespace qlv
