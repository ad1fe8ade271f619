#include "core/system.hpp"

#include "core/event_style.hpp"
#include "core/screen_flow.hpp"
#include "core/theme_prefs.hpp"

namespace qlv {

System::System(Services services) : svc(services) {}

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
  if (!ThemePrefBool(sys, "TouchMenuButtonsChosen")) {
    SetThemePref(sys, "TouchMenuButtonsChosen", true);
    if (sys.svc.prefs.exists("TouchMenuButtons")) sys.svc.prefs.set("TouchMenuButtons", false);
    changed = true;
  }
  if (changed) SaveThemePrefs(sys);
}

}  // namespace

void System::load() {
  // "06 TL-Utilities" defines functions only. "99 TL-ThemePrefs":
  TL_CustomPrefs::Init(*this);
  TL_CustomPrefs::InstallOperatorMenuRefresh(*this);
  // The fallback layer's Branch table, then the theme's steps.
  InstallStockBranch(*this);
  InstallScreenFlow(*this);
  InstallPlayModeServices(*this);
  InstallStageResultsBookkeeping(*this);
  // "TL_Init": a new table; carry the old one's records over, or reset at the first load.
  std::unique_ptr<TL> old = std::move(tl_);
  tl_ = TL::Build();
  if (old) {
    tl_->TakeOver(*old);
  } else {
    Value color = GetThemePref(*this, "TessalineColor");
    tl_->Global->initial_color_index = color.is_number() ? static_cast<int>(color.as_number()) : 1;
    InitializeTessaline(*this);
  }
  // "TL_RODI6".
  InstallZudi10(*this);
  // The product's scripts.
  ApplyProductLoadSteps(*this);
  svc.screens.set_step_resolver([this](const std::string& e) { return resolve(e); });
  ++load_count_;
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
  if (e == "QLV.ReloadThen") return qlv.ReloadThen;
  return std::nullopt;
}

void InitializeTessaline(System& sys) {
  sys.player(PlayerNumber::P1).initialize();
  sys.player(PlayerNumber::P2).initialize();
  GlobalRecord::ResetInputs in;
  Value songs = sys.svc.prefs.get("SongsPerPlay");
  in.songs_per_play = songs.is_number() ? static_cast<int>(songs.as_number()) : 3;
  in.gameplay_screen = sys.branch.ask("GameplayScreen");
  Value continues = GetThemePref(sys, "NumberOfContinuesAllowed");
  in.continues_allowed = continues.is_number() ? static_cast<int>(continues.as_number()) : 0;
  for (const char* screen : kMenuTimerScreens)
    in.menu_timers[screen] = ThemePrefNumber(sys, std::string(screen) + "MenuTimer");
  in.sample_music_loops = ThemePrefBool(sys, "SampleMusicLoops");
  in.sample_music_starts_immediately = ThemePrefBool(sys, "SampleMusicStartsImmediately");
  sys.global().initialize(in);
}

}  // namespace qlv
