// Profile selection as the screen is built, over a machine with many local profiles (10, 100
// and 1,000), each with a settings file: reading the list (every profile's settings), and the
// whole underlay (the list, the previews and both side panels). Nothing of it runs per frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/system.hpp"
#include "frontend/load_steps.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "players/load_steps.hpp"
#include "players/profile_list.hpp"
#include "players/profile_select.hpp"
#include "players/profile_settings.hpp"
#include "scene/frame.hpp"

namespace {

struct Machine {
  qlv::host::Host host;
  qlv::System sys{host.services()};
  explicit Machine(std::int64_t profiles) {
    qlv::RegisterLookLoadSteps(sys);
    qlv::RegisterFrontendLoadSteps(sys);
    qlv::RegisterPlayersLoadSteps(sys);
    sys.load();
    // Written straight into the save folder, as a machine that has kept them for years has
    // them: making them one by one through the host would read every profile made before.
    const std::filesystem::path root = *host.files.real_path("/Save/LocalProfiles/");
    for (std::int64_t i = 0; i < profiles; ++i) {
      char id[24];
      std::snprintf(id, sizeof id, "%08lld", static_cast<long long>(i));
      const std::filesystem::path dir = root / id;
      std::filesystem::create_directories(dir);
      std::ofstream(dir / "Editable.ini")
          << "[Editable]\nDisplayName=Player " << i << "\nGuid=" << id << "0000000000000000\n";
      const std::string settings = qlv::SettingsPath(sys, "/");
      std::ofstream(dir / settings.substr(1))
          << "[Quorlavine]\nSpeedModType=C\nSpeedMod=450\nMini=0%\nNoteSkin=metal\n"
             "NoteSkinChosen=true\nHideTargets=true\nColumnCues=true\n";
    }
    host.game.join_player(qlv::PlayerNumber::P1);
    host.game.join_player(qlv::PlayerNumber::P2);
  }
};

void BM_PlayerProfileData(benchmark::State& state) {
  Machine m(state.range(0));
  for (auto _ : state) {
    qlv::SelectProfile::ProfileList rows = qlv::SelectProfile::PlayerProfileData(m.sys);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_PlayerProfileData)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Underlay(benchmark::State& state) {
  Machine m(state.range(0));
  for (auto _ : state) {
    auto underlay = qlv::SelectProfile::Underlay(m.sys);
    benchmark::DoNotOptimize(underlay.get());
  }
}
BENCHMARK(BM_Underlay)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
