#include "core/system.hpp"

#include "core/event_style.hpp"
#include "core/later_subsystems.hpp"
#include "core/notefield.hpp"
#include "core/screen_flow.hpp"
#include "core/screen_names.hpp"
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"

namespace qlv {

System::System(Services services) : svc(services) {
  RegisterCoreLoadSteps(*this);
}

namespace {

// The product's steps at every load: the one visual style is forced, and on the first run
// only the engine's on-screen touch menu buttons are switched off.
void ApplyProductLoadSteps(System& sys) {
  bool changed = false;
  auto force = [&](const char* key, const Value& v) {
    if (!(GetThemePref(sys, key) == v)) {
      SetThemePref(sys, key, v);
      changed = true;
    }
  };
  force("VisualStyle", "Rarovovaz");
  force("RainbowMode", false);
  force("AllowScreenSelectColor", false);
  // The engine's preferences are saved before the choice is remembered, so a run that stops in
  // between switches the buttons off again next time rather than never.
  if (!ThemePrefBool(sys, "TouchMenuButtonsChosen")) {
    if (sys.svc.prefs.exists("TouchMenuButtons")) {
      sys.svc.prefs.set("TouchMenuButtons", false);
      sys.svc.prefs.save();
    }
    SetThemePref(sys, "TouchMenuButtonsChosen", true);
    changed = true;
  }
  if (changed) SaveThemePrefs(sys);
}

}  // namespace

void System::load() {
  load_steps.run(LoadPhase::Preferences, *this);
  load_steps.run(LoadPhase::Definitions, *this);
  build_state_table();
  load_steps.run(LoadPhase::Tables, *this);
  load_steps.run(LoadPhase::Product, *this);
  load_steps.run(LoadPhase::Screens, *this);
  if (load_count_ == 0) {
    keep(svc.screens.set_step_resolver([this](const std::string& e) { return resolve(e); }));
    keep(svc.theme.set_value_resolver([this](const std::string& e) { return resolve_value(e); }));
  }
  ++load_count_;
}

// "TL_Init": a new table; the old one's records carried over, or a reset at the first load.
void System::build_state_table() {
  std::unique_ptr<TL> old = std::move(tl_);
  tl_ = TL::Build();
  if (old) {
    tl_->TakeOver(*old);
    return;
  }
  tl_->Global->ActiveModifiers.bind(svc.options);
  tl_->Global->initial_color_index = SaturatingInt(ThemePrefNumber(*this, "TessalineColor"));
  InitializeTessaline(*this);
}

void RegisterCoreLoadSteps(System& sys) {
  LoadSteps& steps = sys.load_steps;
  constexpr Subsystem core = Subsystem::Core;
  // Before anything is written: every screen the system names is configured.
  steps.add(core, LoadPhase::Preferences, "ScreenNames", CheckScreenNames);
  // "06 TL-Utilities" defines functions only. "99 TL-ThemePrefs":
  steps.add(core, LoadPhase::Preferences, "ThemePrefs", TL_CustomPrefs::Init);
  steps.add(core, LoadPhase::Definitions, "ThemePrefsOperatorMenu",
            TL_CustomPrefs::InstallOperatorMenuRefresh, Repeat::Once);
  // The fallback layer's Branch table, then the theme's steps and functions.
  steps.add(core, LoadPhase::Definitions, "StockBranch", InstallStockBranch);
  steps.add(core, LoadPhase::Definitions, "ScreenFlow", InstallScreenFlow);
  steps.add(core, LoadPhase::Definitions, "PlayModeServices", InstallPlayModeServices);
  steps.add(core, LoadPhase::Definitions, "StockOptionRows", InstallStockOptionRows);
  steps.add(core, LoadPhase::Definitions, "MarginFunctions", DefineMarginFunctions);
  // "TL_RODI6".
  steps.add(core, LoadPhase::Tables, "ZUDI10", InstallZudi10);
  // The product's scripts.
  steps.add(core, LoadPhase::Product, "ForcedVisualStyle", ApplyProductLoadSteps);
}

std::optional<std::string> System::resolve(const std::string& e) {
  static constexpr std::string_view kBranch = "Branch.";
  if (e.starts_with(kBranch)) {
    std::string name = e.substr(kBranch.size());
    if (!branch.has(name)) return std::nullopt;
    return branch.ask(name);
  }
  if (e == "SelectMusicOrCourse" || e == "SelectMusicOrCourse()") return SelectMusicOrCourse(*this);
  const auto& after = global().ScreenAfter;
  if (e == "TL.Global.ScreenAfter.PlayAgain") return after.PlayAgain;
  if (e == "TL.Global.ScreenAfter.PlayerOptions") return after.PlayerOptions;
  if (e == "TL.Global.ScreenAfter.PlayerOptions2") return after.PlayerOptions2;
  if (e == "TL.Global.ScreenAfter.PlayerOptions3") return after.PlayerOptions3;
  if (e == "QLV.ReloadThen") return product.ReloadThen;
  return std::nullopt;
}

std::optional<Value> System::resolve_value(const std::string& e) const {
  if (e == "QLV.Workout.StopCourseEarly()")
    return std::optional<Value>(std::in_place,
                                functions.call_or(fn::Workout::StopCourseEarly, false));
  if (e == "QLV.MoneyMatch.ConfirmsOnSongSelect()")
    return std::optional<Value>(std::in_place,
                                functions.call_or(fn::MoneyMatch::ConfirmsOnSongSelect, false));
  // A screen's menu timer length kept in the state table (from its theme preference).
  static constexpr std::string_view kMenuTimer = "TL.Global.MenuTimer.";
  if (e.starts_with(kMenuTimer) && tl_) {
    const auto& timers = global().MenuTimer;
    const auto timer = timers.find(e.substr(kMenuTimer.size()));
    if (timer == timers.end()) return std::nullopt;
    return std::optional<Value>(std::in_place, timer->second);
  }
  return ThemePrefComparison(*this, e);
}

void InitializeTessaline(System& sys) {
  sys.player(PlayerNumber::P1).initialize();
  sys.player(PlayerNumber::P2).initialize();
  GlobalRecord::ResetInputs in;
  in.songs_per_play = SaturatingInt(EnginePrefNumber(sys, "SongsPerPlay", 3));
  in.gameplay_screen = sys.branch.ask("GameplayScreen");
  in.continues_allowed = SaturatingInt(ThemePrefNumber(sys, "NumberOfContinuesAllowed"));
  for (const char* screen : kMenuTimerScreens)
    in.menu_timers[screen] = ThemePrefNumber(sys, std::string(screen) + "MenuTimer");
  in.sample_music_loops = ThemePrefBool(sys, "SampleMusicLoops");
  in.sample_music_starts_immediately = ThemePrefBool(sys, "SampleMusicStartsImmediately");
  sys.global().initialize(in);
}

SystemSide::SystemSide(System& sys)
    : system(sys),
      functions(sys.functions),
      branch(sys.branch),
      keeps(sys.keeps()),
      table(sys.table()) {}

}  // namespace qlv
