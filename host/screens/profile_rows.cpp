/*
 * Builds option rows that show one numeric setting of the local profile being edited and write a
 * changed choice back through HostProfiles. A table pairs each row name with a getter, a choice
 * builder and a formatter, and ProfileRow turns the matching entry into an OptionRowDefinition.
 * The row's load and save callbacks ask for the edited profile afresh on each call, so they follow
 * the profile manager rather than a snapshot. They keep a reference to the HostProfiles object,
 * which must outlive the row.
 */
#include "host/screens/profile_rows.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/files/profiles.hpp"

namespace qlv::host {

namespace {

// The value is in the unit the profile stores, which can differ from the one in the text: "5 min"
// carries 300.
struct Choice {
  std::string text;
  double value = 0;
};

// A profile setting as the host keeps it.
using Setting = double (*)(const ProfileInfo&);

struct Field {
  const char* name;  // the row's name and the key in [Editable]
  Setting setting;
  std::vector<Choice> (*choices)();
  std::string (*shown)(double value);  // a stored value the choices do not have
};

// %g drops trailing zeros, so 5 gives "5 lb" and 2.5 gives "2.5 min".
std::string Number(double value, const char* unit) {
  char text[48];
  std::snprintf(text, sizeof text, "%g%s", value, unit);
  return text;
}

// Unset (0), then from `first` to `last` in steps, each shown by `shown`.
std::vector<Choice> Steps(double first, double last, double step, double scale,
                          std::string (*shown)(double)) {
  std::vector<Choice> out{{"Unset", 0}};
  // The half step of slack keeps the last choice even if repeated addition drifts slightly past
  // it. The scale applies to both text and value: Steps(5, 60, 1, 60, Minutes) starts at v = 5,
  // which stores 300 and reads "5 min".
  for (double v = first; v <= last + step / 2; v += step)
    out.push_back({shown(v * scale), v * scale});
  return out;
}

std::string Pounds(double v) {
  return Number(v, " lb");
}
std::string Calories(double v) {
  return Number(v, " cal");
}
std::string Minutes(double seconds) {
  return Number(seconds / 60, " min");
}
std::string Plain(double v) {
  return Number(v, "");
}

// Built once, on the first call; later calls return the same vector, so iterators from separate
// calls can be compared.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields{
      {"WeightPounds", [](const ProfileInfo& p) { return p.workout.weight_pounds; },
       [] { return Steps(5, 500, 5, 1, Pounds); }, Pounds},
      {"GoalType", [](const ProfileInfo& p) { return static_cast<double>(p.workout.goal_type); },
       [] {
         return std::vector<Choice>{{"Calories", 0}, {"Time", 1}, {"None", 2}};
       },
       Plain},
      {"GoalCalories", [](const ProfileInfo& p) { return p.workout.goal_calories; },
       [] { return Steps(30, 1000, 10, 1, Calories); }, Calories},
      {"GoalSeconds", [](const ProfileInfo& p) { return p.workout.goal_seconds; },
       [] { return Steps(5, 60, 1, 60, Minutes); }, Minutes},
      {"IgnoreStepCountCalories",
       [](const ProfileInfo& p) { return p.ignore_step_count_calories ? 1.0 : 0.0; },
       [] {
         return std::vector<Choice>{{"Off", 0}, {"On", 1}};
       },
       Plain},
  };
  return fields;
}

}  // namespace

std::optional<OptionRowDefinition> ProfileRow(HostProfiles& profiles, const std::string& name) {
  const auto field = std::find_if(Fields().begin(), Fields().end(),
                                  [&name](const Field& f) { return f.name == name; });
  const std::optional<ProfileInfo> edited = profiles.edit_local_profile();
  if (field == Fields().end() || !edited) return std::nullopt;
  std::vector<Choice> choices = field->choices();
  const double stored = field->setting(*edited);
  // The match is exact. A stored weight of 152 is not among the steps of 5, so "152 lb" goes in
  // before 155; a stored 600 has nothing greater after it and goes at the end.
  if (std::none_of(choices.begin(), choices.end(),
                   [stored](const Choice& c) { return c.value == stored; })) {
    const auto at = std::find_if(choices.begin(), choices.end(),
                                 [stored](const Choice& c) { return c.value > stored; });
    choices.insert(at, {field->shown(stored), stored});
  }
  OptionRowDefinition row;
  row.Name = field->name;
  row.OneChoiceForAllPlayers = true;
  row.ExportOnChange = true;
  std::vector<Value> values;
  for (const Choice& c : choices) {
    row.Choices.push_back(c.text);
    values.push_back(Value(c.value));
  }
  row.Values = values;
  const Setting setting = field->setting;
  // The list and its values are fixed when the row is built, and entry i of the selections stands
  // for values[i]. Without an edited profile the entry for 0 is marked; a value that matches no
  // entry marks nothing.
  row.LoadSelections = [&profiles, setting, values](const OptionRowDefinition&, Selections list,
                                                    PlayerNumber) {
    const std::optional<ProfileInfo> profile = profiles.edit_local_profile();
    const Value now(profile ? setting(*profile) : 0.0);
    for (std::size_t i = 0; i < values.size() && i < list.size(); ++i)
      if (values[i] == now) list[i] = true;
    return list;
  };
  row.SaveSelections = [&profiles, setting, values, key = std::string(field->name)](
                           const OptionRowDefinition&, const Selections& list, PlayerNumber) {
    // The first marked entry counts. With none marked, an index beyond the values or no profile
    // being edited, nothing is written.
    const auto marked = std::find(list.begin(), list.end(), true);
    const std::size_t i = static_cast<std::size_t>(marked - list.begin());
    const std::optional<ProfileInfo> profile = profiles.edit_local_profile();
    if (marked == list.end() || i >= values.size() || !profile) return;
    const double chosen = values[i].as_number();
    // An unchanged choice is not written, so saving the row again leaves the stored setting alone.
    if (chosen != setting(*profile)) profiles.set_editable(profile->id, key, FormatNumber(chosen));
  };
  return row;
}

}  // namespace qlv::host
