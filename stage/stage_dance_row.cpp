/*
 * Builds an option row that shows translated names but loads, compares and stores the untranslated
 * values, so the preference does not depend on the language. Loading marks the stored dance, and
 * saving writes a changed one and announces it. Registration wraps the same builder, so the
 * choices can be built anew on request.
 */
#include "stage/stage_dance_row.hpp"

#include <algorithm>

#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "look/show/dances.hpp"
#include "platform/messages.hpp"
#include "platform/theme.hpp"
#include "players/player_option_rows.hpp"
#include "stage/context.hpp"

namespace qlv::Stage {

namespace {

constexpr const char* kRow = "StageDance";

}  // namespace

// The load and save callbacks hold the context by reference, so it must outlive the row.
OptionRowDefinition StageDanceRow(const StageContext& cx) {
  OptionRowDefinition row;
  row.Name = kRow;
  const std::vector<std::string> values = Dances::Choices(cx.system);
  // The list must exist before the loop pushes through it; values and choices stay paired by
  // index.
  row.Values.emplace();
  for (const std::string& v : values) {
    row.Choices.push_back(cx.theme.get_string("StageDances", v));
    row.Values->push_back(Value(v));
  }
  row.LayoutType = RowLayout::ShowOneInRow;
  row.OneChoiceForAllPlayers = true;
  row.ExportOnChange = true;
  // Opens on the stored dance; on Mix when the stored value is not among the choices.
  row.LoadSelections = [&cx](const OptionRowDefinition& r, Selections list, PlayerNumber) {
    const std::string stored = ThemePrefText(cx.system, kRow);
    for (std::size_t i = 0; i < r.size(); ++i)
      if (r.value_at(i).to_plain_text() == stored) return Marked(std::move(list), i);
    return Marked(std::move(list), 0);
  };
  row.SaveSelections = [&cx](const OptionRowDefinition& r, const Selections& list, PlayerNumber) {
    // Putting a player's options into effect is not a choice of the row.
    if (OptionRowOverrides(cx.system).applying) return;
    const std::optional<std::size_t> i = MarkedEntry(r, list);
    if (!i) return;
    const std::string chosen = r.value_at(*i).to_plain_text();
    // Saving the dance already stored neither writes nor broadcasts.
    if (chosen == ThemePrefText(cx.system, kRow)) return;
    // Set before the broadcast, so a listener that reads the preference finds the new dance.
    SetThemePref(cx.system, kRow, Value(chosen));
    SaveThemePrefs(cx.system);
    cx.messages.broadcast("StageDanceChanged");
  };
  return row;
}

void AddStageDanceRow(const StageContext& cx) {
  RowDescription d;
  d.Choices = [&cx] { return StageDanceRow(cx).Choices; };
  d.Values = [&cx] { return *StageDanceRow(cx).Values; };
  d.row = StageDanceRow(cx);
  OptionRowOverrides(cx.system).rows[kRow] = std::move(d);
}

}  // namespace qlv::Stage
