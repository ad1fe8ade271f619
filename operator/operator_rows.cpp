/*
 * Builds the operator menu's option rows and finds the right one for the call text written in a
 * screen's configuration. `RowForCall` takes the text apart and picks a maker; the maker reads the
 * stored setting, lists the choices, marks the one in force and attaches a save function.
 * `BaseRow` sets what all the rows share, and `PrefRow` adds the usual save to an engine
 * preference. Choices and values are parallel lists, so an index marked in one must mean the same
 * entry in the other. The save functions keep `cx` or a service by reference or pointer, which
 * therefore has to outlive the rows.
 */
#include "operator/operator_rows.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "core/game_mode.hpp"
#include "core/later_subsystems.hpp"
#include "core/screen_names.hpp"
#include "core/support_checks.hpp"
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "look/later_subsystems.hpp"
#include "look/show/dances.hpp"
#include "platform/display.hpp"
#include "platform/files.hpp"
#include "platform/messages.hpp"
#include "platform/noteskins.hpp"
#include "platform/option_rows.hpp"
#include "platform/play_style.hpp"
#include "platform/preferences.hpp"
#include "platform/screen_config.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "platform/theme_prefs.hpp"

namespace qlv::OperatorRows {

namespace {

// The limit stored for "Off": more than eleven days, so no song of ordinary length reaches it.
constexpr double kOffSeconds = 999999;

// A row's stored values, kept beside its choices inside the row.
struct Stored {
  std::vector<Value> values;
  std::size_t marked = 0;
};

// One choice for all players, a single choice; marks `marked` as it loads.
OptionRowDefinition BaseRow(std::string name, std::vector<std::string> choices, RowLayout layout,
                            std::size_t marked) {
  OptionRowDefinition row;
  row.Name = std::move(name);
  row.Choices = std::move(choices);
  row.LayoutType = layout;
  row.SelectType = RowSelect::SelectOne;
  row.OneChoiceForAllPlayers = true;
  // The default for these rows; `StageDance` and `ThemePref` turn it on after calling this.
  row.ExportOnChange = false;
  row.LoadSelections = [marked](const OptionRowDefinition&, Selections list, PlayerNumber) {
    // An index past the end marks nothing. This covers a row with no choices at all, for which
    // callers still pass 0.
    if (marked < list.size()) list[marked] = true;
    return list;
  };
  return row;
}

// The first marked entry; nothing when none is.
std::optional<std::size_t> FirstMarked(const Selections& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]) return i;
  return std::nullopt;
}

// A row whose save writes the marked entry's stored value to an engine preference, saving the
// preferences at once.
OptionRowDefinition PrefRow(const OperatorContext& cx, std::string name,
                            std::vector<std::string> choices, std::vector<Value> values,
                            RowLayout layout, std::size_t marked, std::string pref) {
  OptionRowDefinition row = BaseRow(std::move(name), std::move(choices), layout, marked);
  // The row and its save function each get their own copy of the values, so the save does not
  // depend on what happens to the row's list.
  row.Values = values;
  row.SaveSelections = [&cx, values, pref](const OptionRowDefinition&, const Selections& list,
                                           PlayerNumber) {
    const auto i = FirstMarked(list);
    // With no mark, or a mark beyond the values, the preference keeps what it had and nothing is
    // saved.
    if (!i || *i >= values.size()) return;
    cx.prefs.set(pref, values[*i]);
    cx.prefs.save();
  };
  return row;
}

// Gives nothing for a missing preference or one that is not a number, which leaves each caller to
// pick its own default.
std::optional<double> PrefNumber(const OperatorContext& cx, const std::string& pref) {
  const Value v = cx.prefs.get(pref);
  if (v.is_number()) return v.as_number();
  return std::nullopt;
}

std::string PrefText(const OperatorContext& cx, const std::string& pref) {
  const Value v = cx.prefs.get(pref);
  return v.is_text() ? v.as_text() : std::string();
}

std::string StringOr(const OperatorContext& cx, const std::string& section, const std::string& key,
                     const std::string& fallback) {
  return cx.theme.has_string(section, key) ? cx.theme.get_string(section, key) : fallback;
}

// Runs of letters and digits.
std::vector<std::pair<std::size_t, std::string>> Words(const std::string& text) {
  // Each word comes with its position, so `WithFailWord` can replace it in place. "1.5x,failoff"
  // gives "1" at 0, "5x" at 2 and "failoff" at 5, since the dot and the comma both end a word.
  std::vector<std::pair<std::size_t, std::string>> out;
  std::size_t i = 0;
  while (i < text.size()) {
    // The cast matters: `isalnum` is undefined for negative values, which bytes above 127 would be
    // where `char` is signed.
    if (!std::isalnum(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && std::isalnum(static_cast<unsigned char>(text[j]))) ++j;
    out.emplace_back(i, text.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int RoundHalfUp(double x) {
  // Halves go up for negative numbers too: 2.5 gives 3 and -2.5 gives -2.
  return static_cast<int>(std::floor(x + 0.5));
}

bool OfTheFamily(std::string_view name) {
  // Looks for either name anywhere in the text, with exact case, so a folder name with a suffix
  // still matches.
  return name.find("Tessaline") != std::string_view::npos ||
         name.find("Quorlavine") != std::string_view::npos;
}

// A theme's folder name that stays inside /Themes/.
bool SafeThemeName(const std::string& name) {
  // `HowToSwitch` puts the name into a path, where a separator or ".." would lead to some other
  // folder. An empty name or "." would point at the themes folder itself.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::string MinutesSeconds(int seconds) {
  // Minutes are not turned into hours: 150 gives "2:30" and 7200 gives "120:00". Rows that look up
  // their stored value by this text depend on the exact form.
  return FormatPrintf("%d:%02d", {Value(seconds / 60), Value(seconds % 60)});
}

// Swaps the fail setting inside a modifiers string and leaves the rest as written, separators
// included. The result is empty when there is nothing to change. Any type other than
// "ImmediateContinue" and "Off" is written as "failimmediate".
std::optional<std::string> WithFailWord(const std::string& modifiers, const std::string& type) {
  const std::string fresh = type == "ImmediateContinue" ? "failimmediatecontinue"
                            : type == "Off"             ? "failoff"
                                                        : "failimmediate";
  std::optional<std::string> current;
  for (const auto& [at, word] : Words(modifiers))
    if (Lower(word).find("fail") != std::string::npos) {
      current = word;
      break;
    }
  if (!current) {
    // Having no fail word already counts as Immediate, so nothing needs writing. Other types are
    // put in front: "1.5x" with "Off" becomes "failoff,1.5x".
    if (type == "Immediate") return std::nullopt;
    return modifiers.empty() ? fresh : fresh + "," + modifiers;
  }
  std::string out;
  std::size_t from = 0;
  for (const auto& [at, word] : Words(modifiers)) {
    if (word != *current) continue;
    // Copies the text between matches unchanged and puts the new word in place of the old. For
    // "1.5x,failoff" and "Immediate" this gives "1.5x," and then "failimmediate"; repeats of the
    // same word are replaced as well.
    out += modifiers.substr(from, at - from) + fresh;
    from = at + word.size();
  }
  return out + modifiers.substr(from);
}

// Goes from the cheapest test to the dearest: the current theme, the folder's name, then the
// `DisplayName` in the theme's ThemeInfo.ini. An unreadable file, a missing entry or a refused
// folder name all end in asking first.
ThemeSwitch HowToSwitch(const OperatorContext& cx, const std::string& name) {
  if (name == cx.theme.current_theme()) return ThemeSwitch::Nothing;
  if (OfTheFamily(name)) return ThemeSwitch::Switch;
  if (SafeThemeName(name))
    if (auto text = cx.files.read("/Themes/" + name + "/ThemeInfo.ini"))
      if (auto display = ThemeInfoValue(*text, "DisplayName"); display && OfTheFamily(*display))
        return ThemeSwitch::Switch;
  return ThemeSwitch::AskFirst;
}

namespace {

// Where `name` stands among `names`; the first choice when it is not there.
std::size_t PlaceOrFirst(const std::vector<std::string>& names, const std::string& name) {
  const auto at = std::find(names.begin(), names.end(), name);
  // The result is 0 for an empty list too, where no such entry exists; `BaseRow` and the save
  // functions check the range.
  return at == names.end() ? 0 : static_cast<std::size_t>(at - names.begin());
}

}  // namespace

OptionRowDefinition Theme(const OperatorContext& cx) {
  std::vector<std::string> names = cx.theme.selectable_themes();
  const std::string current = cx.theme.current_theme();
  OptionRowDefinition row =
      BaseRow("Theme", names, RowLayout::ShowAllInRow, PlaceOrFirst(names, current));
  // Keeps the same `names` that the choices were made from, so the marked index still means the
  // same theme even if the themes on disk have changed since.
  row.SaveSelections = [&cx, names](const OptionRowDefinition&, const Selections& list,
                                    PlayerNumber) {
    const auto i = FirstMarked(list);
    if (!i || *i >= names.size()) return;
    const std::string& name = names[*i];
    switch (HowToSwitch(cx, name)) {
      case ThemeSwitch::Nothing:
        return;
      case ThemeSwitch::Switch:
        cx.theme.switch_theme(name);
        return;
      case ThemeSwitch::AskFirst:
        // The theme is not switched here. The picked name is stored before the screen changes, so
        // that it is already there when the prompt opens.
        cx.tl().extra["NextTheme"] = Value(name);
        cx.screens.go_to(kScreenPromptToResetPreferencesToStock);
        return;
    }
  };
  return row;
}

OptionRowDefinition EditorNoteskin(const OperatorContext& cx) {
  // Stays empty without a noteskin service or a current game; the row then has no choices and its
  // save does nothing.
  std::vector<std::string> names;
  if (cx.noteskins)
    if (auto game = cx.style.current_game()) names = cx.noteskins->names(*game);
  std::string stored;
  // Player 1's preference comes first, then player 2's, then the theme's default. Existing is
  // enough to be chosen: a stored name that is no longer among the skins marks the first choice,
  // and the next source is not tried.
  if (cx.prefs.exists("EditorNoteSkinP1"))
    stored = PrefText(cx, "EditorNoteSkinP1");
  else if (cx.prefs.exists("EditorNoteSkinP2"))
    stored = PrefText(cx, "EditorNoteSkinP2");
  else
    stored = ScreenConfigOf(cx.system).text("Common", "DefaultNoteSkinName", "");
  OptionRowDefinition row =
      BaseRow("EditorNoteSkin", names, RowLayout::ShowOneInRow, PlaceOrFirst(names, stored));
  row.SaveSelections = [&cx, names](const OptionRowDefinition&, const Selections& list,
                                    PlayerNumber) {
    const auto i = FirstMarked(list);
    if (!i || *i >= names.size()) return;
    // One choice serves both players, so both preferences get the same name and are saved
    // together.
    cx.prefs.set("EditorNoteSkinP1", Value(names[*i]));
    cx.prefs.set("EditorNoteSkinP2", Value(names[*i]));
    cx.prefs.save();
  };
  return row;
}

OptionRowDefinition OtherGamesSongs(const OperatorContext& cx) {
  const bool on = cx.functions.call(fn::OtherGames::SongsOn);
  OptionRowDefinition row =
      BaseRow("OtherGamesSongs", {"Off", "On"}, RowLayout::ShowAllInRow, on ? 1 : 0);
  row.Values = std::vector<Value>{Value(false), Value(true)};
  row.SaveSelections = [&cx](const OptionRowDefinition&, const Selections& list, PlayerNumber) {
    // The index stands for the value: 0 is Off and 1 is On, in the order of the choices above.
    if (const auto i = FirstMarked(list)) cx.functions.call(fn::OtherGames::SetSongsOn, *i == 1);
  };
  return row;
}

OptionRowDefinition DefaultFailType(const OperatorContext& cx) {
  static const std::vector<std::string> kTypes{"Immediate", "ImmediateContinue", "Off"};
  std::string_view type = EngineName(GetDefaultFailType(cx.system));
  // The engine's name carries a prefix that the choices lack: "FailType_Off" becomes "Off". A type
  // outside the list marks Immediate.
  type.remove_prefix(std::string_view("FailType_").size());
  const auto at = std::find(kTypes.begin(), kTypes.end(), type);
  const std::size_t marked = at == kTypes.end() ? 0 : static_cast<std::size_t>(at - kTypes.begin());
  OptionRowDefinition row = BaseRow("DefaultFailType", kTypes, RowLayout::ShowAllInRow, marked);
  row.SaveSelections = [&cx](const OptionRowDefinition&, const Selections& list, PlayerNumber) {
    const auto i = FirstMarked(list);
    if (!i || *i >= kTypes.size()) return;
    // Read when saving and not when the row is built, so other modifiers changed in between are
    // kept. A missing preference counts as "failimmediate", which gives `WithFailWord` a word to
    // replace.
    const std::string modifiers = cx.prefs.exists("DefaultModifiers")
                                      ? PrefText(cx, "DefaultModifiers")
                                      : std::string("failimmediate");
    if (auto changed = WithFailWord(modifiers, kTypes[*i])) {
      cx.prefs.set("DefaultModifiers", Value(*changed));
      cx.prefs.save();
    }
  };
  return row;
}

OptionRowDefinition LongAndMarathonTime(const OperatorContext& cx, const std::string& kind) {
  const bool is_long = kind == "Long";
  // Long runs from 2:30 to 5:00 and Marathon from 5:00 to 10:00, in steps of 15 seconds, which
  // makes 11 and 21 times before "Off" is added. Any other kind would get the Marathon range;
  // `RowForCall` lets just these two through.
  const int from = is_long ? 150 : 300, to = is_long ? 300 : 600;
  std::vector<std::string> choices;
  std::vector<Value> values;
  for (int s = from; s <= to; s += 15) {
    choices.push_back(MinutesSeconds(s));
    values.emplace_back(s);
  }
  choices.push_back(StringOr(cx, "ThemePrefs", "Off", "Off"));
  values.emplace_back(kOffSeconds);
  const std::string pref = kind + "VerSongSeconds";
  std::size_t marked = 0;
  if (auto stored = PrefNumber(cx, pref)) {
    // Compared as a number, because the label for this value is a word and not a time;
    // `MinutesSeconds` would give "16666:39" and find nothing.
    if (*stored == kOffSeconds) {
      marked = choices.size() - 1;
    } else {
      const auto at =
          std::find(choices.begin(), choices.end(), MinutesSeconds(static_cast<int>(*stored)));
      // The cast drops fractions, so 150.5 would find "2:30". The floor test turns that down and
      // the row opens on the first choice.
      if (at != choices.end() && std::floor(*stored) == *stored)
        marked = static_cast<std::size_t>(at - choices.begin());
    }
  }
  return PrefRow(cx, kind + " Time", std::move(choices), std::move(values), RowLayout::ShowOneInRow,
                 marked, pref);
}

OptionRowDefinition MusicWheelSpeed(const OperatorContext& cx) {
  static const std::vector<std::pair<const char*, int>> kSpeeds{
      {"Slow", 5},        {"Normal", 10},    {"Fast", 15},  {"Faster", 25},
      {"Ridiculous", 30}, {"Ludicrous", 45}, {"Plaid", 100}};
  std::vector<std::string> choices;
  std::vector<Value> values;
  for (const auto& [key, speed] : kSpeeds) {
    choices.push_back(StringOr(cx, "MusicWheelSpeed", key, key));
    values.emplace_back(speed);
  }
  // Without a stored speed the row opens on 15, the "Fast" entry.
  const double stored = PrefNumber(cx, "MusicWheelSwitchSpeed").value_or(15);
  std::size_t marked = 0;
  const auto at = std::find_if(kSpeeds.begin(), kSpeeds.end(),
                               [&](const auto& s) { return s.second == stored; });
  if (at != kSpeeds.end()) {
    marked = static_cast<std::size_t>(at - kSpeeds.begin());
  } else {
    // A speed outside the list gets a choice of its own at the end. A stored 20 becomes the eighth
    // entry, marked, with 20 as its value, so leaving the row alone writes the same speed back.
    choices.push_back(StringOr(cx, "MusicWheelSpeed", "Custom", "Custom"));
    values.emplace_back(stored);
    marked = choices.size() - 1;
  }
  return PrefRow(cx, "MusicWheelSpeed", std::move(choices), std::move(values),
                 RowLayout::ShowAllInRow, marked, "MusicWheelSwitchSpeed");
}

OptionRowDefinition VideoRenderer(const OperatorContext& cx) {
  const bool windows = Lower(cx.display.platform_name()).find("windows") != std::string::npos;
  std::vector<std::string> choices =
      windows ? std::vector<std::string>{"opengl", "d3d"} : std::vector<std::string>{"opengl"};
  // The choice shows one renderer, but the preference holds the whole order of preference. The two
  // lists must stay in step: "d3d" at index 1 stores "d3d,opengl".
  std::vector<std::string> stored = windows ? std::vector<std::string>{"opengl,d3d", "d3d,opengl"}
                                            : std::vector<std::string>{"opengl"};
  std::vector<Value> values(stored.begin(), stored.end());
  const auto words = Words(PrefText(cx, "VideoRenderers"));
  std::size_t marked = 0;
  if (!words.empty()) {
    // The first renderer named in the preference decides the mark: "d3d,opengl" marks "d3d". One
    // that is not offered on this platform leaves the first choice marked.
    const auto at = std::find(choices.begin(), choices.end(), words.front().second);
    if (at != choices.end()) marked = static_cast<std::size_t>(at - choices.begin());
  }
  return PrefRow(cx, "VideoRenderer", std::move(choices), std::move(values),
                 RowLayout::ShowAllInRow, marked, "VideoRenderers");
}

OptionRowDefinition StageQuality(const OperatorContext& cx) {
  std::vector<std::string> words{"Full", "Lite", "Off"};
  const std::string stored = PrefText(cx, "StageQuality");
  // "Flat" is shown as "Off". Anything else unknown, a missing preference included, is shown as
  // "Lite", and saving writes the word shown.
  const std::size_t marked = stored == "Full" ? 0 : (stored == "Off" || stored == "Flat") ? 2 : 1;
  std::vector<Value> values(words.begin(), words.end());
  return PrefRow(cx, "StageQuality", words, std::move(values), RowLayout::ShowAllInRow, marked,
                 "StageQuality");
}

OptionRowDefinition StageDance(const OperatorContext& cx) {
  const std::vector<std::string> values = Dances::Choices(cx.system);
  std::vector<std::string> choices;
  // Labels come from the language strings and fall back on the value's own name, while the mark
  // and the save go by `values`, so translating a label does not affect what is stored.
  for (const std::string& v : values) choices.push_back(StringOr(cx, "StageDances", v, v));
  const std::string stored = ThemePrefText(cx.system, "StageDance");
  const auto at = std::find(values.begin(), values.end(), stored);
  const std::size_t marked = at == values.end() ? 0 : static_cast<std::size_t>(at - values.begin());
  OptionRowDefinition row = BaseRow("StageDance", choices, RowLayout::ShowOneInRow, marked);
  row.Values = std::vector<Value>(values.begin(), values.end());
  row.ExportOnChange = true;
  row.SaveSelections = [&cx, values](const OptionRowDefinition&, const Selections& list,
                                     PlayerNumber) {
    const auto i = FirstMarked(list);
    // Compared with the preference as it is now. Saving an unchanged row would otherwise write the
    // preferences and send "StageDanceChanged" for nothing.
    if (!i || *i >= values.size() || values[*i] == ThemePrefText(cx.system, "StageDance")) return;
    SetThemePref(cx.system, "StageDance", Value(values[*i]));
    // Saved before the message goes out, so whoever hears it finds the new dance already stored.
    SaveThemePrefs(cx.system);
    cx.messages.broadcast("StageDanceChanged");
  };
  return row;
}

// Builds a row from what the preference service knows about the key. There is no row at all
// without the service or when the key has no choices.
std::optional<OptionRowDefinition> ThemePref(const OperatorContext& cx, const std::string& key) {
  ThemePrefService* prefs = cx.theme_prefs;
  if (!prefs) return std::nullopt;
  std::vector<std::string> choices = prefs->row_choices(key);
  if (choices.empty()) return std::nullopt;
  const int opens_on = prefs->row_selection(key);
  // Zero, negative and too large selections all open on the first choice; the sign is tested
  // before the cast, which would turn a negative number into a huge one.
  const std::size_t marked = opens_on > 0 && static_cast<std::size_t>(opens_on) < choices.size()
                                 ? static_cast<std::size_t>(opens_on)
                                 : 0;
  // Up to three choices are laid out side by side; longer lists show one at a time.
  const RowLayout layout = choices.size() <= 3 ? RowLayout::ShowAllInRow : RowLayout::ShowOneInRow;
  OptionRowDefinition row = BaseRow(key, std::move(choices), layout, marked);
  row.ExportOnChange = true;
  row.SaveSelections = [prefs, key](const OptionRowDefinition&, const Selections& list,
                                    PlayerNumber) {
    const auto i = FirstMarked(list);
    // Asks the service again when saving, so a choice that is already in force is not made a
    // second time.
    if (!i || static_cast<int>(*i) == prefs->row_selection(key)) return;
    prefs->choose(key, static_cast<int>(*i));
  };
  return row;
}

OptionRowDefinition MemoryCards(const OperatorContext& cx) {
  const Value stored = cx.prefs.get("MemoryCards");
  // A missing preference, or one that is not true or false, counts as off.
  const bool on = stored.is_bool() && stored.as_bool();
  return PrefRow(
      cx, "MemoryCards",
      {StringOr(cx, "OptionNames", "Off", "Off"), StringOr(cx, "OptionNames", "On", "On")},
      {Value(false), Value(true)}, RowLayout::ShowAllInRow, on ? 1 : 0, "MemoryCards");
}

OptionRowDefinition CustomSongsMaxSeconds(const OperatorContext& cx) {
  std::vector<std::string> choices;
  std::vector<Value> values;
  // Steps of 15 seconds from 1:45 to 15:00 give 54 choices, and two hours comes last as the 55th.
  for (int s = 105; s <= 900; s += 15) {
    choices.push_back(MinutesSeconds(s));
    values.emplace_back(s);
  }
  choices.emplace_back("2:00:00");
  values.emplace_back(7200);
  std::size_t marked = 0;
  if (auto stored = PrefNumber(cx, "CustomSongsMaxSeconds")) {
    // Two hours needs its own test: its label is "2:00:00", while `MinutesSeconds` would look for
    // "120:00".
    if (*stored == 7200) {
      marked = choices.size() - 1;
    } else {
      const auto at =
          std::find(choices.begin(), choices.end(), MinutesSeconds(static_cast<int>(*stored)));
      if (at != choices.end() && std::floor(*stored) == *stored)
        marked = static_cast<std::size_t>(at - choices.begin());
    }
  }
  return PrefRow(cx, "CustomSongsMaxSeconds", std::move(choices), std::move(values),
                 RowLayout::ShowAllInRow, marked, "CustomSongsMaxSeconds");
}

OptionRowDefinition CustomSongsMaxMegabytes(const OperatorContext& cx) {
  std::vector<std::string> choices;
  std::vector<Value> values;
  for (int mb = 3; mb <= 9; ++mb) {
    choices.push_back(FormatPrintf("%d MB", {Value(mb)}));
    values.emplace_back(mb);
  }
  // Steps of 2.5 are exact in binary, so the loop does reach 30 and the equality test below can be
  // trusted for 12.5 and the like. Together with the whole numbers from 3 to 9 there are 16 sizes
  // before the largest.
  for (double mb = 10; mb <= 30; mb += 2.5) {
    const bool whole = std::floor(mb) == mb;
    choices.push_back(whole ? FormatPrintf("%d MB", {Value(static_cast<int>(mb))})
                            : FormatPrintf("%.1f MB", {Value(mb)}));
    values.emplace_back(mb);
  }
  choices.emplace_back("1 GB \xF0\x9F\x98\xAE");
  values.emplace_back(1000);
  std::size_t marked = 0;
  // Compares the numbers and not the labels, since whole and fractional sizes are written
  // differently. A size that is not in the list leaves the first choice marked.
  if (auto stored = PrefNumber(cx, "CustomSongsMaxMegabytes"))
    for (std::size_t i = 0; i < values.size(); ++i)
      if (values[i].as_number() == *stored) marked = i;
  return PrefRow(cx, "CustomSongsMaxMegabytes", std::move(choices), std::move(values),
                 RowLayout::ShowAllInRow, marked, "CustomSongsMaxMegabytes");
}

OptionRowDefinition CustomSongsLoadTimeout(const OperatorContext& cx) {
  std::vector<double> numbers{3, 4, 5, 6, 7, 8, 9, 10, 60};
  const auto stored = PrefNumber(cx, "CustomSongsLoadTimeout");
  // A stored time outside the list is added at the end, not in order: 12 would follow 60 and be
  // marked there. With no stored time the row opens on 3.
  if (stored && std::find(numbers.begin(), numbers.end(), *stored) == numbers.end())
    numbers.push_back(*stored);
  std::vector<std::string> choices;
  std::vector<Value> values;
  std::size_t marked = 0;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    choices.push_back(FormatNumber(numbers[i]));
    values.emplace_back(numbers[i]);
    if (stored && numbers[i] == *stored) marked = i;
  }
  return PrefRow(cx, "CustomSongsLoadTimeout", std::move(choices), std::move(values),
                 RowLayout::ShowAllInRow, marked, "CustomSongsLoadTimeout");
}

OptionRowDefinition OffsetMs(const OperatorContext& cx, const std::string& pref, int low,
                             int high) {
  // The preference is in seconds and the row in milliseconds: 0.009 becomes 9, and a missing
  // preference becomes 0. Parts of a millisecond are rounded away and would be lost on saving.
  const int ms = RoundHalfUp(PrefNumber(cx, pref).value_or(0) * 1000);
  // Widens the range to take in the stored value, so the marked entry always exists. A stored 1.2
  // seconds with limits of -1000 and 1000 gives 2201 choices with index 2200 marked. It also
  // ensures that `low` is not above `high` when the size is reserved.
  low = std::min(low, ms);
  high = std::max(high, ms);
  std::vector<std::string> choices;
  std::vector<Value> values;
  choices.reserve(static_cast<std::size_t>(high - low + 1));
  for (int i = low; i <= high; ++i) {
    choices.push_back(FormatPrintf("%ims", {Value(i)}));
    // Divides by a double on purpose; with whole numbers every offset under a second would become
    // 0.
    values.emplace_back(i / 1000.0);
  }
  return PrefRow(cx, pref, std::move(choices), std::move(values), RowLayout::ShowOneInRow,
                 static_cast<std::size_t>(ms - low), pref);
}

namespace {

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The arguments of a call "name(a, b, ...)": quoted texts unquoted, the rest as written.
std::optional<std::pair<std::string, std::vector<std::string>>> ParseCall(std::string_view call) {
  // Takes `OperatorMenuOptionRows.LongAndMarathonTime("Long")` apart into the name before the
  // bracket and the one argument Long. Spaces around the whole, the name and each argument are
  // dropped; text without an opening bracket or not ending in a closing one is no call.
  call = TrimView(call);
  const std::size_t open = call.find('(');
  if (open == std::string_view::npos || call.back() != ')') return std::nullopt;
  std::pair<std::string, std::vector<std::string>> out{std::string(TrimView(call.substr(0, open))),
                                                       {}};
  std::string_view inside = call.substr(open + 1, call.size() - open - 2);
  // Blank brackets give no arguments, so "Theme()" and "Theme( )" are the same call. A comma at
  // the very end adds no empty argument either.
  while (!TrimView(inside).empty()) {
    const std::size_t comma = inside.find(',');
    std::string_view arg = TrimView(inside.substr(0, comma));
    // Either kind of quote will do, as long as both ends match. The length test keeps a lone quote
    // from being taken for a pair.
    if (arg.size() >= 2 && (arg.front() == '"' || arg.front() == '\'') && arg.back() == arg.front())
      arg = arg.substr(1, arg.size() - 2);
    out.second.emplace_back(arg);
    if (comma == std::string_view::npos) break;
    inside.remove_prefix(comma + 1);
  }
  return out;
}

std::optional<int> WholeNumber(const std::string& s) {
  try {
    std::size_t used = 0;
    const int n = std::stoi(s, &used);
    // `stoi` stops at the first character it cannot use, so "12px" would pass as 12 without this
    // test. Text that is no number, or too large for an int, throws and ends up as nothing.
    if (used == s.size()) return n;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

// Matches on the name and the number of arguments together. Whatever is not recognised gives
// nothing, so that `InstallOperatorRowSource` can try elsewhere.
std::optional<OptionRowDefinition> RowForCall(const OperatorContext& cx, std::string_view call) {
  const auto parsed = ParseCall(call);
  if (!parsed) return std::nullopt;
  const auto& [name, args] = *parsed;
  if (name == "offsetMS" && args.size() == 3) {
    const auto low = WholeNumber(args[1]), high = WholeNumber(args[2]);
    // An unknown preference or a limit that is not a whole number makes no row, so a slip in the
    // configuration does not create a new preference on saving.
    if (!low || !high || !cx.prefs.exists(args[0])) return std::nullopt;
    return OffsetMs(cx, args[0], *low, *high);
  }
  constexpr std::string_view kTable = "OperatorMenuOptionRows.";
  if (name.rfind(kTable, 0) != 0) return std::nullopt;
  const std::string entry = name.substr(kTable.size());
  if (entry == "LongAndMarathonTime" && args.size() == 1 &&
      (args[0] == "Long" || args[0] == "Marathon"))
    return LongAndMarathonTime(cx, args[0]);
  if (entry == "ThemePref" && args.size() == 1) return ThemePref(cx, args[0]);
  // Rows that take arguments have been dealt with above; from here on any argument means that the
  // call is not one of ours.
  if (!args.empty()) return std::nullopt;
  using Maker = OptionRowDefinition (*)(const OperatorContext&);
  // Built once and searched in order. The lambdas capture nothing, which lets them stand beside
  // plain functions as the same pointer type; a row that needs arguments has to be handled above
  // instead.
  static const std::vector<std::pair<std::string_view, Maker>> kRows{
      {"Theme", Theme},
      {"EditorNoteskin", EditorNoteskin},
      {"OtherGamesSongs", OtherGamesSongs},
      {"DefaultFailType", DefaultFailType},
      {"MusicWheelSpeed", MusicWheelSpeed},
      {"VideoRenderer", VideoRenderer},
      {"StageQuality", StageQuality},
      {"StageDance", StageDance},
      {"GlobalOffsetSeconds",
       [](const OperatorContext& c) { return OffsetMs(c, "GlobalOffsetSeconds", -1000, 1000); }},
      {"VisualDelaySeconds",
       [](const OperatorContext& c) { return OffsetMs(c, "VisualDelaySeconds", -1000, 1000); }},
      {"MemoryCards", MemoryCards},
      {"CustomSongsMaxSeconds", CustomSongsMaxSeconds},
      {"CustomSongsMaxMegabytes", CustomSongsMaxMegabytes},
      {"CustomSongsLoadTimeout", CustomSongsLoadTimeout},
  };
  for (const auto& [row_name, make] : kRows)
    if (row_name == entry) return make(cx);
  return std::nullopt;
}

void InstallOperatorRowSource(const OperatorContext& cx) {
  if (OptionRowService* service = cx.option_rows)
    cx.keep(service->set_row_source([&cx](const std::string& name) {
      // The rows here come first, so a custom row with the same call text is never reached. Names
      // that `RowForCall` does not know are passed on to `CustomOptionRow`.
      if (auto row = RowForCall(cx, name)) return row;
      return CustomOptionRow(cx.system, name);
    }));
}

}  // namespace qlv::OperatorRows
