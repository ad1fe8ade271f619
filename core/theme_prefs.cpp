/*
 * Declares the theme's preferences with their defaults and choices, repairs saved values that do
 * not fit, and answers reads and writes of single preferences. One Builder table serves two uses:
 * with theme resources it gives the full declarations, without them just the defaults. At load,
 * Init declares the table to the preference service, lets Validate correct what was saved, and
 * then saves. The same round runs again when the operator menu opens. When there is no preference
 * service, reads fall back to the declared defaults and writes are refused.
 */
#include "core/theme_prefs.hpp"

#include <algorithm>
#include <map>

#include "core/screen_names.hpp"
#include "core/system.hpp"

namespace qlv {
namespace {

// The day from which the operator may pick the event style.
constexpr int kEventStyleFrom = 20260629;

enum class Kind { Nil, Bool, Number, Text, Table };

Kind KindOf(const Value& v) {
  if (v.is_bool()) return Kind::Bool;
  if (v.is_number()) return Kind::Number;
  if (v.is_text()) return Kind::Text;
  if (v.is_table()) return Kind::Table;
  return Kind::Nil;
}

// "M:SS" for a whole number of seconds (not negative).
std::string MinutesSeconds(int seconds) {
  // The seconds take two digits, so 65 gives "1:05".
  std::string out = std::to_string(seconds / 60);
  const int rest = seconds % 60;
  out += ':';
  out += static_cast<char>('0' + rest / 10);
  out += static_cast<char>('0' + rest % 10);
  return out;
}

// Builds the declaration table. Without theme resources only the defaults are filled in (the
// choice lists stay empty), which is all the typed reads need.
class Builder {
 public:
  Builder(const ThemeResources* theme, int today) : theme_(theme), today_(today) {}

  ThemePrefDeclarations Build() {
    // One slot for each of the 46 declarations below; the number affects capacity only.
    out_.reserve(46);
    // Validate puts the default back when a stored value is not among the choices, so a default
    // has to be one of its own choices. Other code reads these keys by name, and a saved key that
    // is not declared here is cleared at the next check.
    YesNo("AllowFailingOutOfSet", true);
    Numbers("NumberOfContinuesAllowed", 0, 0, 9, 1, false);
    Add("HideStockNoteSkins", false, [&] {
      // The key says hide, so "Show" stores false and "Hide" stores true, the reverse of the order
      // in YesNo.
      return Choice({Str("ThemePrefs", "Show"), Str("ThemePrefs", "Hide")}, {false, true});
    });
    Literal("MusicWheelStyle", "ITG", {"ITG", "IIDX"});
    YesNo("HideInactiveSeries", false);
    YesNo("AllowDanceSolo", false);
    Strings("DefaultGameMode", "ITG", kScreenSelectPlayMode, {"Casual", "ITG"}, {"Casual", "ITG"});
    Strings("DefaultSort", "Series", kScreenSelectMusic,
            {"Series", "Group", "Title", "Meter", "Popularity", "Recent"},
            {"Series", "Group", "Title", "Meter", "Popularity", "Recent"});
    Strings("PreferredStyle", "none", kScreenSelectStyle,
            {"None", "Auto", "Single", "Versus", "Double"},
            {"none", "auto", "single", "versus", "double"});
    Add("VisualStyle", "Rarovovaz", [&] {
      std::vector<std::string> shown{"\u2196",     "\U0001F43B", "\U0001F986",
                                     "\U0001F63A", "\U0001F383", "\U0001F308",
                                     "\u2B50",     "\U0001F914", "\U0001F300"};
      std::vector<Value> stored{"Arrows", "Bears", "Ducks", "Cats",     "Spooky",
                                "Gay",    "Stars", "Zavur", "Rarovovaz"};
      // Before that day the extra style is not among the stored values, so Validate turns a saved
      // "ZUDI10" back into the default.
      if (today_ >= kEventStyleFrom) {
        shown.emplace_back("\U0001F58C");
        stored.emplace_back("ZUDI10");
      }
      return Choice(std::move(shown), std::move(stored));
    });
    YesNo("AllowThemeVideos", true);
    OnOff("RainbowMode", false);
    YesNo("WriteCustomScores", false);
    YesNo("KeyboardFeatures", false);
    YesNo("SampleMusicLoops", true);
    YesNo("SampleMusicStartsImmediately", true);
    OnOff("AnimateBanners", true);
    Numbers("TessalineColor", 3, 1, 12, 1, false);
    Free("EditModeLastSeenSong", "");
    Free("EditModeLastSeenStepsType", "");
    Free("EditModeLastSeenStyleType", "");
    Free("EditModeLastSeenDifficulty", "");
    // Menu timers are in seconds: 60 to 450 in steps of 15 makes 27 choices, shown as 1:00 to
    // 7:30. InitializeTessaline finds such keys by joining a screen's name and "MenuTimer", so the
    // names have to keep that form.
    Numbers("ScreenSelectMusicMenuTimer", 300, 60, 450, 15, true);
    Numbers("ScreenSelectMusicCasualMenuTimer", 300, 60, 450, 15, true);
    Numbers("ScreenPlayerOptionsMenuTimer", 90, 30, 450, 15, true);
    Numbers("ScreenEvaluationMenuTimer", 60, 15, 450, 15, true);
    Numbers("ScreenEvaluationNonstopMenuTimer", 60, 15, 450, 15, true);
    Numbers("ScreenEvaluationSummaryMenuTimer", 60, 30, 450, 15, true);
    Numbers("ScreenNameEntryMenuTimer", 60, 15, 450, 15, true);
    // A marker rather than a setting: ApplyProductLoadSteps sets it once the touch buttons have
    // been dealt with, and declaring it keeps Validate from clearing it.
    YesNo("TouchMenuButtonsChosen", false);
    Free("StageCharacter", "");
    Free("StageDance", "Mix");
    YesNo("AllowScreenSelectProfile", false);
    YesNo("AllowScreenSelectColor", false);
    YesNo("AllowScreenSelectPlayMode", true);
    YesNo("AllowScreenSelectPlayMode2", true);
    YesNo("AllowScreenEvalSummary", true);
    YesNo("AllowScreenGameOver", true);
    YesNo("AllowScreenNameEntry", true);
    Numbers("CasualMaxMeter", 10, 5, 15, 1, false);
    YesNo("UseImageCache", false);
    Add("nice", 0, [&] {
      return Choice(
          {Str("ThemePrefs", "Off"), Str("ThemePrefs", "On"), Str("ThemePrefs", "OnWithSound")},
          {0, 1, 2});
    });
    YesNo("EnableTournamentMode", false);
    Literal("ScoringSystem", "EX", {"EX", "ITG"});
    Literal("StepStats", "Show", {"Show", "Hide"});
    YesNo("EnforceNoCmod", true);
    // Moves the table out, so a Builder is good for one Build call.
    return std::move(out_);
  }

 private:
  using Choices = std::pair<std::vector<std::string>, std::vector<Value>>;

  // The two lists pair up by position: the shown text at index i stands for the stored value at i.
  static Choices Choice(std::vector<std::string> shown, std::vector<Value> stored) {
    return {std::move(shown), std::move(stored)};
  }

  std::string Str(const std::string& section, const std::string& key) const {
    return theme_->get_string(section, key);
  }

  // The choice maker runs inside this call and only with theme resources, so its by-reference
  // captures are still valid and Str never meets a null theme_.
  template <typename MakeChoices>
  void Add(const char* key, Value def, MakeChoices make) {
    ThemePrefDeclaration d;
    d.Default = std::move(def);
    if (theme_) {
      Choices c = make();
      d.Choices = std::move(c.first);
      d.Values = std::move(c.second);
    }
    out_.emplace_back(key, std::move(d));
  }

  void Free(const char* key, Value def) {
    out_.emplace_back(key, ThemePrefDeclaration{std::move(def), {}, {}});
  }

  void YesNo(const char* key, bool def) {
    Add(key, def, [&] {
      return Choice({Str("ThemePrefs", "Yes"), Str("ThemePrefs", "No")}, {true, false});
    });
  }

  void OnOff(const char* key, bool def) {
    Add(key, def, [&] {
      return Choice({Str("ThemePrefs", "On"), Str("ThemePrefs", "Off")}, {true, false});
    });
  }

  // Choices shown as they are stored.
  void Literal(const char* key, const char* def, std::vector<std::string> words) {
    // With the stored list empty, Validate compares the saved text with the shown words instead.
    Add(key, def, [&] { return Choice(std::move(words), {}); });
  }

  // Choices from language strings of one section, each storing its own word.
  void Strings(const char* key, const char* def, const char* section,
               const std::vector<std::string>& string_keys,
               const std::vector<std::string>& stored) {
    Add(key, def, [&] {
      Choices c;
      for (const auto& k : string_keys) c.first.push_back(Str(section, k));
      for (const auto& s : stored) c.second.emplace_back(s);
      return c;
    });
  }

  // Whole numbers lo..hi; shown as plain numbers, or as M:SS for menu timers.
  void Numbers(const char* key, int def, int lo, int hi, int step, bool as_time) {
    Add(key, def, [&] {
      Choices c;
      // Counts both ends: 0 to 9 in steps of 1 gives 10.
      const std::size_t count = static_cast<std::size_t>((hi - lo) / step + 1);
      c.first.reserve(count);
      c.second.reserve(count);
      for (int n = lo; n <= hi; n += step) {
        c.first.push_back(as_time ? MinutesSeconds(n) : std::to_string(n));
        c.second.emplace_back(n);
      }
      return c;
    });
  }

  const ThemeResources* theme_;
  int today_;
  ThemePrefDeclarations out_;
};

using DefaultMap = std::map<std::string, Value, std::less<>>;

// The declared defaults do not depend on the date or the language: built once.
const DefaultMap& Defaults() {
  // The language runs this initializer once, even when several threads arrive together. The day 0
  // is never looked at, as no choices are made without a theme.
  static const DefaultMap defaults = [] {
    DefaultMap m;
    for (auto& [key, decl] : Builder(nullptr, 0).Build()) m.emplace(key, decl.Default);
    return m;
  }();
  return defaults;
}

}  // namespace

Value ThemePrefDefault(const std::string& key) {
  const DefaultMap& d = Defaults();
  auto it = d.find(key);
  // An undeclared key gives a nil Value rather than an error.
  return it == d.end() ? Value() : it->second;
}

namespace TL_CustomPrefs {

// The choices hold translated words and depend on the day, so the table is built anew for each
// call.
ThemePrefDeclarations Get(const System& sys) {
  return Builder(&sys.svc.theme, sys.svc.calendar.today().as_number()).Build();
}

// Takes its keys from the theme's own section of the saved file, but judges the value the service
// holds now. Corrections go to the service alone, and Init saves them afterwards.
void Validate(System& sys) {
  ThemePrefService* prefs = sys.svc.theme_prefs;
  if (!prefs) return;
  std::optional<IniSections> file = prefs->read_file();
  if (!file) {
    sys.svc.log.warn(
        "Theme preferences: the saved file could not be read; its values are not "
        "checked");
    return;
  }
  auto section = file->find(sys.svc.theme.folder_name());
  if (section == file->end()) return;

  ThemePrefDeclarations decls = Get(sys);
  for (const auto& entry : section->second) {
    const std::string& key = entry.first;
    auto decl = std::find_if(decls.begin(), decls.end(),
                             [&](const auto& entry) { return entry.first == key; });
    if (decl == decls.end()) {
      // A nil value clears a key that the table does not declare.
      prefs->set(key, Value());
      continue;
    }
    const ThemePrefDeclaration& d = decl->second;
    // A value set since the last save stands over the file's and is the one checked.
    const Value current = prefs->get(key);
    if (current.is_nil()) continue;
    // The kind is compared first, then the stored values, or the shown words where no values are
    // given; a free entry passes on its kind alone. A TessalineColor of 13 is a number but outside
    // 1 to 12, so it goes back to 3.
    bool ok = KindOf(current) == KindOf(d.Default);
    if (ok && !d.Values.empty()) {
      ok = std::find(d.Values.begin(), d.Values.end(), current) != d.Values.end();
    } else if (ok && !d.Choices.empty()) {
      ok = current.is_text() &&
           std::find(d.Choices.begin(), d.Choices.end(), current.as_text()) != d.Choices.end();
    }
    if (!ok) prefs->set(key, d.Default);
  }
}

bool Init(System& sys) {
  ThemePrefService* prefs = sys.svc.theme_prefs;
  if (!prefs) return false;
  const bool declared = prefs->declare(Get(sys));
  Validate(sys);
  // save stands on the left so that it runs even when declaring failed; the result is true only if
  // both succeeded.
  return prefs->save() && declared;
}

void InstallOperatorMenuRefresh(System& sys) {
  ScreenBehaviour refresh;
  refresh.begin = [&sys] {
    // Saving first brings values set during the session into the file whose keys Validate walks.
    // Init then declares again with the choices for the current day and language.
    SaveThemePrefs(sys);
    Init(sys);
  };
  // The callback holds a reference to sys, so the registration is handed to keep and ends with the
  // system. The load step is registered with Repeat::Once, so that a reload does not add a second
  // refresh.
  sys.keep(sys.svc.screens.add_behaviour(kScreenOptionsService, std::move(refresh)));
}

}  // namespace TL_CustomPrefs

// "ThemePref.VisualStyle == Rarovovaz" gives the key VisualStyle and compares its plain text with
// the rest, untrimmed. No result means the text is not such a comparison, while an unset
// preference gives false.
std::optional<Value> ThemePrefComparison(const System& sys, std::string_view expression) {
  static constexpr std::string_view kPrefix = "ThemePref.";
  static constexpr std::string_view kEquals = " == ";
  if (!expression.starts_with(kPrefix)) return std::nullopt;
  const auto eq = expression.find(kEquals);
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string key(expression.substr(kPrefix.size(), eq - kPrefix.size()));
  const std::string_view word = expression.substr(eq + kEquals.size());
  const Value pref = GetThemePref(sys, key);
  return Value(!pref.is_nil() && pref.to_plain_text() == word);
}

Value GetThemePref(const System& sys, const std::string& key) {
  if (!sys.svc.theme_prefs) return ThemePrefDefault(key);
  return sys.svc.theme_prefs->get(key);
}

bool SetThemePref(System& sys, const std::string& key, const Value& value) {
  // Without a service nothing is stored and the result is false, so a later read still gives the
  // default.
  return sys.svc.theme_prefs && sys.svc.theme_prefs->set(key, value);
}

bool SaveThemePrefs(System& sys) {
  return sys.svc.theme_prefs ? sys.svc.theme_prefs->save() : false;
}

}  // namespace qlv
