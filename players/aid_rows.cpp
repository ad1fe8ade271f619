// The rows that switch the player's gameplay aids and HUD pieces. Most only store their values;
// Hide also sets the engine's Dark and Cover modifiers, FaPlus the results' first pane.
#include <cmath>
#include <string>
#include <vector>

#include "core/notefield.hpp"
#include "core/state_table.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "players/player_option_rows.hpp"

namespace qlv {

namespace {

bool Tournament(const System& sys) {
  return ThemePrefBool(sys, "EnableTournamentMode");
}

// Takes a plain function pointer, so only lambdas without a capture fit; a list that depends on
// the System goes into d.Values directly, or through Flags, which takes a std::function.
RowDescription Values(std::vector<Value> (*values)()) {
  RowDescription d;
  d.Values = values;
  return d;
}

RowDescription Flags(std::function<std::vector<Value>()> values) {
  RowDescription d;
  d.Values = std::move(values);
  d.row.SelectType = RowSelect::SelectMultiple;
  return d;
}

// Shown as "TapNoteScore" strings.
std::vector<std::string> JudgmentNames(const System& sys, std::initializer_list<const char*> keys) {
  std::vector<std::string> out;
  for (const char* key : keys) out.push_back(sys.svc.theme.get_string("TapNoteScore", key));
  return out;
}

// Whether the side pane's step statistics fit beside the note field now.
bool StepStatisticsOffered(const System& sys) {
  // Tournament mode refuses the pane even on a wide screen, so it is asked first. On a narrower
  // screen "versus" refuses it too; otherwise the master player's note field decides. Standing
  // exactly at half the display's width it rules the pane out; anywhere else, or with no position
  // known, the pane is offered.
  if (Tournament(sys)) return false;
  if (WideScreen(sys)) return true;
  const Style* style = sys.svc.style.current_style();
  if (style && style->name == "versus") return false;
  const auto x = GetNotefieldX(sys, sys.svc.players.master_player());
  return !(x && *x == sys.svc.display.width() / 2);
}

}  // namespace

// Stores each row under its name, replacing a description already there. The lambdas keep a
// reference to sys and run later, so the System has to outlive the rows.
void AddGameplayAidRows(System& sys, Overrides& o) {
  {
    RowDescription d = Flags([] {
      return TextValues(
          {"Targets", "SongBG", "Combo", "Lifebar", "Score", "Danger", "ComboExplosions"});
    });
    d.row.LoadSelections = [&sys](const OptionRowDefinition& row, Selections list,
                                  PlayerNumber pn) {
      list.resize(row.size(), false);
      for (std::size_t i = 0; i < row.size(); ++i)
        list[i] =
            GetMod(sys.player(pn).ActiveModifiers, "Hide" + row.value_at(i).as_text()).truthy();
      return list;
    };
    d.row.SaveSelections = [&sys](const OptionRowDefinition& row, const Selections& list,
                                  PlayerNumber pn) {
      ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
      // Every entry is written, false included, so that taking a mark away clears the modifier; a
      // list shorter than the row counts the rest as unmarked.
      for (std::size_t i = 0; i < row.size(); ++i)
        SetMod(mods, "Hide" + row.value_at(i).as_text(), Value(i < list.size() && list[i]));
      // Runs after the loop because both values come from the modifiers just stored. The 0 has to
      // be written too, or the engine would go on hiding a piece the player wants back.
      ChangePlayerOptions(sys, pn, [&](PlayerOptions& p) {
        p.set("Dark", mods.HideTargets ? 1 : 0);
        p.set("Cover", mods.HideSongBG ? 1 : 0);
      });
    };
    o.rows["Hide"] = std::move(d);
  }
  {
    RowDescription d = Flags([&sys] {
      if (Tournament(sys)) return TextValues({"ShowFaPlusWindow"});
      return TextValues({"ShowFaPlusWindow", "ShowExScore", "ShowFaPlusPane", "ShowHardExScore"});
    });
    d.row.SaveSelections = [&sys](const OptionRowDefinition& row, const Selections& list,
                                  PlayerNumber pn) {
      PlayerRecord& player = sys.player(pn);
      ActiveModifiers& mods = player.ActiveModifiers;
      // Positions follow the row's values: 0 the window, 1 the EX score, 2 the pane. A position
      // past the list's end counts as off.
      auto on = [&](std::size_t i) { return i < list.size() && list[i]; };
      if (Tournament(sys)) {
        mods.ShowFaPlusWindow = on(0);
        mods.ShowExScore = ThemePrefText(sys, "ScoringSystem") == "EX";
        mods.ShowFaPlusPane = true;
        player.EvalPanePrimary = 2;
        return;
      }
      GenericSave(sys, row, list, pn);
      // Pane 2 comes first only when it is marked together with the window or the EX score: window
      // and pane give 2, the pane alone gives 1.
      player.EvalPanePrimary = on(2) && (on(0) || on(1)) ? 2 : 1;
    };
    o.rows["FaPlus"] = std::move(d);
  }
  {
    RowDescription d;
    d.Values = [&sys] {
      std::vector<Value> v = TextValues({"None", "Target Score Graph"});
      // Added last, so the other two entries keep their positions whether it is offered or not.
      if (StepStatisticsOffered(sys)) v.emplace_back("Step Statistics");
      return v;
    };
    o.rows["DataVisualizations"] = std::move(d);
  }
  {
    RowDescription d;
    d.Values = [] {
      std::vector<Value> v;
      // Counts down, so position 1 is GradeTier16 and position 16 is GradeTier01; the two bests
      // follow as 17 and 18. Since TargetScore stores positions, another order would change what
      // stored targets mean.
      for (int tier = 16; tier >= 1; --tier) v.emplace_back(FormatPrintf("GradeTier%02d", {tier}));
      v.emplace_back("Machine best");
      v.emplace_back("Personal best");
      return v;
    };
    // The stored value is the entry's position, 1 to 18; anything else reads as 11.
    d.row.LoadSelections = [&sys](const OptionRowDefinition& row, Selections list,
                                  PlayerNumber pn) {
      const int stored = sys.player(pn).ActiveModifiers.TargetScore;
      // The test for at least 1 comes before the cast, which would turn a negative number into a
      // huge one. The stored position counts from 1 and the list from 0: 18 marks entry 17, while
      // 0 or 19 falls back to 11 and marks entry 10, GradeTier06.
      const bool valid = stored >= 1 && static_cast<std::size_t>(stored) <= row.size();
      return Marked(std::move(list), static_cast<std::size_t>(valid ? stored : 11) - 1);
    };
    d.row.SaveSelections = [&sys](const OptionRowDefinition& row, const Selections& list,
                                  PlayerNumber pn) {
      if (const auto i = MarkedEntry(row, list))
        sys.player(pn).ActiveModifiers.TargetScore = static_cast<int>(*i) + 1;
    };
    o.rows["TargetScore"] = std::move(d);
  }
  o.rows["ActionOnMissedTarget"] = Values([] {
    return TextValues({"Nothing", "Fail", "Restart"});
  });
  // NPSGraphAtTop stands here on a wide screen and in GameplayExtrasB otherwise; the two lists
  // have to change together, or it would be offered twice or not at all.
  o.rows["GameplayExtras"] = Flags([&sys] {
    if (WideScreen(sys)) return TextValues({"SubtractiveScoring", "Pacemaker", "NPSGraphAtTop"});
    return TextValues({"SubtractiveScoring", "Pacemaker"});
  });
  o.rows["GameplayExtrasB"] = Flags([&sys] {
    if (WideScreen(sys)) return TextValues({"JudgmentTilt", "ColumnCues"});
    return TextValues({"NPSGraphAtTop", "JudgmentTilt", "ColumnCues"});
  });
  {
    // Static, so that the lambdas can use it without a capture and after this function has
    // returned.
    static constexpr double kTilts[] = {1, 1.5, 2, 2.5, 3};
    RowDescription d;
    d.Values = [] { return std::vector<Value>(std::begin(kTilts), std::end(kTilts)); };
    d.Choices = [] {
      std::vector<std::string> out;
      for (double t : kTilts) out.push_back(FormatG(t));
      return out;
    };
    d.row.LoadSelections = [&sys](const OptionRowDefinition& row, Selections list,
                                  PlayerNumber pn) {
      // Both sides go through FormatG and are compared as text, so no doubles have to match
      // exactly; a multiplier that isn't in the list marks the first entry, 1.
      const std::string stored = FormatG(sys.player(pn).ActiveModifiers.TiltMultiplier);
      for (std::size_t i = 0; i < row.size(); ++i)
        if (row.Choices[i] == stored) return Marked(std::move(list), i);
      return Marked(std::move(list), 0);
    };
    o.rows["TiltMultiplier"] = std::move(d);
  }
  o.rows["ErrorBar"] = Values([] {
    return TextValues({"None", "Colorful", "Monochrome", "Text"});
  });
  {
    RowDescription d = Values([] { return TextValues({"Off", "Great", "Excellent"}); });
    d.Choices = [&sys] {
      std::vector<std::string> out{OptionString(sys, "Off")};
      for (const std::string& s : JudgmentNames(sys, {"W3", "W2"})) out.push_back(s);
      return out;
    };
    o.rows["ErrorBarTrim"] = std::move(d);
  }
  o.rows["ErrorBarOptions"] = Flags([] { return TextValues({"ErrorBarUp", "ErrorBarMultiTick"}); });
  o.rows["MeasureCounter"] = Values([] {
    return TextValues({"None", "8th", "12th", "16th", "24th", "32nd"});
  });
  o.rows["MeasureCounterOptions"] = Flags([] {
    return TextValues({"MeasureCounterLeft", "MeasureCounterUp", "HideLookahead"});
  });
  o.rows["MeasureLines"] = Values([] {
    return TextValues({"Off", "Measure", "Quarter", "Eighth"});
  });
  {
    RowDescription d = Flags([] {
      return TextValues({"FlashMiss", "FlashWayOff", "FlashDecent", "FlashGreat", "FlashExcellent",
                         "FlashFantastic"});
    });
    // Texts and values pair by position, from Miss for FlashMiss to W1 for FlashFantastic; a
    // change to one list needs the same change to the other.
    d.Choices = [&sys] { return JudgmentNames(sys, {"Miss", "W5", "W4", "W3", "W2", "W1"}); };
    o.rows["JudgmentFlash"] = std::move(d);
  }
  o.rows["TimingWindowOptions"] = Flags([] {
    return TextValues({"HideEarlyDecentWayOffJudgments", "HideEarlyDecentWayOffFlash"});
  });
  o.rows["LifeMeterType"] = Values([] { return TextValues({"Standard", "Surround", "Vertical"}); });
}

}  // namespace qlv
