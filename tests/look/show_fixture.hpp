#pragma once
// A system over a theme folder of its own, with the look's load steps (a fixture may add the
// folders it tests), and helpers to run it a frame at a time.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "look/show/show.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::testing_show {

namespace fs = std::filesystem;
inline constexpr double kFrame = host::TickClock::kTickSeconds;

struct ThemeFolder {
  tests::TempFolder folder{"qlv-show"};
  const fs::path& dir = folder.path();
  ThemeFolder() { fs::create_directories(dir / "Sounds"); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name) << text;
  }
};

struct ShowFixture : ::testing::Test {
  ThemeFolder theme;
  host::Host host{Options(theme)};
  System sys{host.services()};

  static host::HostOptions Options(const ThemeFolder& theme) {
    host::HostOptions o;
    o.data_dir = theme.dir.string();
    return o;
  }
  // The load steps of the folders under test.
  virtual void Register(System& system) { RegisterLookLoadSteps(system); }
  void SetUp() override {
    Register(sys);
    sys.load();
  }

  const Show::State& Frame() {
    host.clock.tick();
    return Show::Update(sys);
  }
  // A frame at a time until the clock has moved on by `seconds`.
  const Show::State& Run(double seconds) {
    for (auto n = host::TickClock::TicksIn(seconds); n > 0; --n) Frame();
    return Show::state(sys);
  }
  void SaveFile(const std::string& name, const std::string& text) {
    ASSERT_TRUE(host.files.write("/Save/" + name, text));
  }
  static std::string Sound(const std::string& name) {
    return "/Themes/Quorlavine/Sounds/" + name + ".ogg";
  }
};

}  // namespace qlv::testing_show
