#include "host/files/preferences.hpp"

#include <utility>

#include "host/files/ini.hpp"
#include "host/log.hpp"

namespace qlv::host {

HostPreferences::HostPreferences(HostFileSystem& files, HostLog& log) : files_(files), log_(log) {
  const std::pair<const char*, Value> defaults[] = {
      {"SongsPerPlay", 3},
      {"CoinMode", "CoinMode_Home"},
      {"CoinsPerCredit", 1},
      {"Premium", "Premium_Off"},
      {"EventMode", false},
      // The scores each high-score list shows (the host keeps ten).
      {"MaxHighScoresPerListForMachine", 10},
      {"MaxHighScoresPerListForPlayer", 10},
      {"LongVerSongSeconds", 150},
      {"MarathonVerSongSeconds", 300},
      {"SoundVolume", 1},
      {"TimingWindowScale", 1},
      {"TimingWindowAdd", 0},
      // The operator's life and pad settings, and who plays: a money match counts no play on a
      // machine that eases them.
      {"LifeDifficultyScale", 1},
      {"MercifulDrain", false},
      {"PadStickSeconds", 0},
      {"AutoPlay", "PlayerController_Human"},
      {"Disqualification", false},
      {"MemoryCards", false},
      {"DefaultModifiers", ""},
      {"QuorlavineServer", ""},   // the online service's address; empty: its public one
      {"PackArchiveServer", ""},  // the outside pack archive's address; empty: its public one
      // Other dance games on this computer: "<Game>=<folder>|<folder>" entries joined by ";".
      {"OtherGameSongFolders", ""},
      // The online service's website (its feedback page); this build's is on this machine.
      {"QuorlavineSite", "http://127.0.0.1:8080"},
      {"Center1Player", false},
      {"VideoRenderers", "opengl"},
      {"EasterEggs", true},
      {"Theme", "Quorlavine"},
      {"OnlyDedicatedMenuButtons", false},
      {"ShowNativeLanguage", true},
      {"ShowBanners", true},
      {"BackgroundFitMode", "CoverPreserve"},
      {"MenuTimer", true},
      {"ThreeKeyNavigation", false},
      {"MuteActions", false},
      {"DefaultLocalProfileIDP1", ""},
      {"DefaultLocalProfileIDP2", ""},
      {"RegenComboAfterMiss", 5},
      {"MaxRegenComboAfterMiss", 10},
      {"MinTNSToHideNotes", "TapNoteScore_W3"},
      {"HarshHotLifePenalty", true},
      {"PercentageScoring", false},
      {"AllowW1", "AllowW1_Everywhere"},
      {"SubSortByNumSteps", true},
      {"TimingWindowSecondsW1", 0.0225},
      {"TimingWindowSecondsW2", 0.045},
      {"TimingWindowSecondsW3", 0.09},
      {"TimingWindowSecondsW4", 0.135},
      {"TimingWindowSecondsW5", 0.18},
      {"TimingWindowSecondsHold", 0.25},
      {"TimingWindowSecondsMine", 0.09},
      {"TimingWindowSecondsRoll", 0.5},
      {"GlobalOffsetSeconds", 0},
      // The product's touch options: its on-screen menu buttons, and lists scrolled the other
      // way round from the finger.
      {"TouchMenuButtons", true},
      {"TouchReverseScroll", false},
      // Gameplay's on-screen dance pad: 0 off, 1 on, 2 on with the lanes drawn too.
      {"TouchPadOverlay", 0},
      // The operator pages' settings: the wheel's speed, the visual delay, how much of the 3D
      // stage gameplay builds, the editor's noteskin, custom songs on USB profiles and the
      // lightbox (its show, whether one on the network is used, its brightness and address).
      {"MusicWheelSwitchSpeed", 15},
      {"VisualDelaySeconds", 0},
      // The 3D stage behind the notes: "Full", "Lite", "Flat" or "Off".
      {"StageQuality", "Full"},
      {"EditorNoteSkinP1", "quorlavine"},
      {"EditorNoteSkinP2", "quorlavine"},
      {"CustomSongsEnable", true},
      {"CustomSongsMaxSeconds", 600},
      {"CustomSongsMaxMegabytes", 10},
      {"CustomSongsLoadTimeout", 5},
      {"Lightbox", true},
      {"LightboxWifi", false},
      {"LightboxBrightness", 255},
      {"LightboxAddress", ""},
      // The factory password of the lightbox firmware's own access point, shown on its page.
      {"LightboxAccessPointPassword", "pomb7315"},
  };
  for (const auto& [name, value] : defaults) prefs_[name] = Pref{value, value};
}

bool HostPreferences::exists(const std::string& name) const {
  return prefs_.count(name) > 0;
}

Value HostPreferences::get(const std::string& name) const {
  auto it = prefs_.find(name);
  return it == prefs_.end() ? Value() : it->second.value;
}

Value HostPreferences::default_value(const std::string& name) const {
  auto it = prefs_.find(name);
  return it == prefs_.end() ? Value() : it->second.default_value;
}

bool HostPreferences::set(const std::string& name, const Value& value) {
  auto it = prefs_.find(name);
  if (it == prefs_.end()) return false;
  const Value& def = it->second.default_value;
  if (def.is_number()) {
    if (value.is_number()) {
      it->second.value = value;
      return true;
    }
    if (value.is_text()) {
      Value typed = IniValue(value.as_text());
      if (typed.is_number()) {
        it->second.value = typed;
        return true;
      }
    }
    return false;
  }
  if (def.is_bool()) {
    if (value.is_bool()) {
      it->second.value = value;
      return true;
    }
    if (value.is_number()) {
      it->second.value = value.as_number() != 0;
      return true;
    }
    if (value.is_text() && (value.as_text() == "true" || value.as_text() == "false")) {
      it->second.value = value.as_text() == "true";
      return true;
    }
    return false;
  }
  if (value.is_nil() || value.is_table()) return false;
  it->second.value = value.to_plain_text();
  return true;
}

bool HostPreferences::reset_to_default(const std::string& name) {
  auto it = prefs_.find(name);
  if (it == prefs_.end()) return false;
  it->second.value = it->second.default_value;
  return true;
}

bool HostPreferences::save() {
  if (unreadable_) {
    log_.error(std::string("Preferences not saved: ") + kFile +
               " could not be read, so it is not written over");
    return false;
  }
  IniSections sections;
  IniSection& options = sections["Options"];
  for (const auto& [name, pref] : prefs_) options.emplace(name, pref.value);
  if (!files_.write(kFile, WriteIni(sections))) {
    log_.error(std::string("Could not write ") + kFile);
    return false;
  }
  ++save_count_;
  return true;
}

void HostPreferences::load() {
  unreadable_ = false;
  if (!files_.exists(kFile)) return;
  std::string why;
  const std::optional<std::string> text = files_.read_saved(kFile, kFileLimit, &why);
  if (!text) {
    unreadable_ = true;
    log_.error(std::string(kFile) + " " + why +
               ": the preferences keep their defaults and the file is left as it is");
    return;
  }
  std::vector<IniProblem> problems;
  const RawIniSections raw = ParseRawIni(*text, &problems);
  WarnIniProblems(log_, kFile, problems);
  auto section = raw.find("Options");
  if (section == raw.end()) return;
  for (const auto& [name, text_value] : section->second) {
    if (!exists(name)) continue;
    // Texts stay texts for text preferences; numbers and truth values are typed by set().
    set(name, Value(text_value));
  }
}

void HostPreferences::remove_preference(const std::string& name) {
  prefs_.erase(name);
}

}  // namespace qlv::host
