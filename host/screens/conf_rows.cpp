/*
 * Turns a fixed table of engine preferences into option rows. A lookup by name copies the entry's
 * labels and values into a new row and gives it two closures: one reads the preference to mark a
 * choice, the other writes the marked choice back. Both closures hold a reference to the
 * preferences, so these must outlive the row.
 */
#include "host/screens/conf_rows.hpp"

#include <vector>

#include "host/files/preferences.hpp"

namespace qlv::host {

namespace {

// choices[i] is the label of values[i], so both lists need the same length and order: in CoinMode,
// "Pay" at index 1 stores "CoinMode_Pay".
struct ConfRowDefinition {
  const char* name;
  const char* pref;
  std::vector<std::string> choices;
  std::vector<Value> values;
};

const std::vector<ConfRowDefinition>& Definitions() {
  static const std::vector<ConfRowDefinition> definitions{
      {"EventMode", "EventMode", {"Off", "On"}, {false, true}},
      {"CoinMode",
       "CoinMode",
       {"Home", "Pay", "Free Play"},
       {"CoinMode_Home", "CoinMode_Pay", "CoinMode_Free"}},
      {"SongsPerPlay", "SongsPerPlay", {"1", "2", "3", "4", "5", "6", "7"}, {1, 2, 3, 4, 5, 6, 7}},
      {"CoinsPerCredit", "CoinsPerCredit", {"1", "2", "3", "4"}, {1, 2, 3, 4}},
      {"MenuTimer", "MenuTimer", {"Off", "On"}, {false, true}},
      {"EasterEggs", "EasterEggs", {"Off", "On"}, {false, true}},
      {"Center1Player", "Center1Player", {"Off", "On"}, {false, true}},
      {"ShowBanners", "ShowBanners", {"Off", "On"}, {false, true}},
      {"OnlyDedicatedMenuButtons", "OnlyDedicatedMenuButtons", {"Off", "On"}, {false, true}},
      {"ThreeKeyNavigation", "ThreeKeyNavigation", {"Off", "On"}, {false, true}},
      {"TouchMenuButtons", "TouchMenuButtons", {"Off", "On"}, {false, true}},
      {"TouchReverseScroll", "TouchReverseScroll", {"Off", "On"}, {false, true}},
  };
  return definitions;
}

}  // namespace

std::optional<OptionRowDefinition> ConfRow(HostPreferences& prefs, const std::string& name) {
  for (const ConfRowDefinition& content : Definitions()) {
    // A name in the table still gets no row when the preferences lack its entry; the loop then
    // runs out to nullopt.
    if (content.name != name || !prefs.exists(content.pref)) continue;
    OptionRowDefinition row;
    row.Name = content.name;
    row.Choices = content.choices;
    row.Values = content.values;
    row.OneChoiceForAllPlayers = true;
    const std::string pref = content.pref;
    const std::vector<Value> values = content.values;
    row.LoadSelections = [&prefs, pref, values](const OptionRowDefinition&, Selections list,
                                                PlayerNumber) {
      const Value stored = prefs.get(pref);
      // A stored value that matches none of the row's values leaves the first choice marked: for
      // SongsPerPlay, 3 marks index 2 and 9 marks index 0.
      std::size_t marked = 0;
      for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == stored) marked = i;
      if (marked < list.size()) list[marked] = true;
      return list;
    };
    row.SaveSelections = [&prefs, pref, values](const OptionRowDefinition&, const Selections& list,
                                                PlayerNumber) {
      for (std::size_t i = 0; i < list.size() && i < values.size(); ++i)
        if (list[i]) {
          // The file is written only when the value changes. The first marked choice decides, and
          // a list with none marked writes nothing.
          if (prefs.get(pref) != values[i]) {
            prefs.set(pref, values[i]);
            prefs.save();
          }
          return;
        }
    };
    return row;
  }
  return std::nullopt;
}

}  // namespace qlv::host
