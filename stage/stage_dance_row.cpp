#include "stage/stage_dance_row.hpp"

#include <algorithm>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "look/show/dances.hpp"
#include "players/player_option_rows.hpp"

namespace qlv::Stage {

namespace {

constexpr const char* kRow = "StageDance";

}  // namespace

OptionRowDefinition StageDanceRow(System& sys) {
  OptionRowDefinition row;
  row.Name = kRow;
  const std::vector<std::string> values = Dances::Choices(sys);
  row.Values.emplace();
  for (const std::string& v : values) {
    row.Choices.push_back(sys.svc.theme.get_string("StageDances", v));
    row.Values->push_back(Value(v));
  }
  row.LayoutType = RowLayout::ShowOneInRow;
  row.OneChoiceForAllPlayers = true;
  row.ExportOnChange = true;
  // Opens on the stored dance; on Mix when the stored value is not among the choices.
  row.LoadSelections = [&sys](const OptionRowDefinition& r, Selections list, PlayerNumber) {
    const std::string stored = ThemePrefText(sys, kRow);
    for (std::size_t i = 0; i < r.size(); ++i)
      if (r.value_at(i).to_plain_text() == stored) return Marked(std::move(list), i);
    return Marked(std::move(list), 0);
  };
  row.SaveSelections = [&sys](const OptionRowDefinition& r, const Selections& list, PlayerNumber) {
    // Putting a player's options into effect is not a choice of the row.
    if (OptionRowOverrides(sys).applying) return;
    const std::optional<std::size_t> i = MarkedEntry(r, list);
    if (!i) return;
    const std::string chosen = r.value_at(*i).to_plain_text();
    if (chosen == ThemePrefText(sys, kRow)) return;
    SetThemePref(sys, kRow, Value(chosen));
    SaveThemePrefs(sys);
    sys.svc.messages.broadcast("StageDanceChanged");
  };
  return row;
}

void AddStageDanceRow(System& sys) {
  RowDescription d;
  d.Choices = [&sys] { return StageDanceRow(sys).Choices; };
  d.Values = [&sys] { return *StageDanceRow(sys).Values; };
  d.row = StageDanceRow(sys);
  OptionRowOverrides(sys).rows[kRow] = std::move(d);
}

}  // namespace qlv::Stage
