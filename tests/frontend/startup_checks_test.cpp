/*
 * Builds simulated machines, runs the startup checks on them and compares the system messages
 * shown and the screen reached. Prepare fills the host, calls load() and then picks the visual
 * style; starting the screens begins the first screen, which sets the checks off. When several
 * checks fail, their messages add up while the last one decides the screen. The spy keeps what it
 * heard for the life of the machine, so counts grow within one test.
 */
#include "frontend/startup_checks.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "frontend/load_steps.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// The defaults describe a machine that passes, so a case names only what differs. The table fills
// members by position, so their order matters: {"Velduro", "1.2.9"} sets family and version and
// leaves the rest.
struct MachineSetup {
  std::optional<std::string> family = "Quorlavine";
  std::string version = "1.3.0";
  std::optional<std::string> game = "dance";
  bool zavur = false;
  std::string platform = "linux";
  std::string renderers = "opengl";
};

struct Case {
  std::string name;
  MachineSetup setup;
  std::vector<std::string> messages;
  std::string screen;
};

// A machine on the host with the three message texts replaced by traceable ones.
struct Machine : tests::ScreenHarness {
  Machine()
      : ScreenHarness({.load_steps = [](System& sys) {
          RegisterLookLoadSteps(sys);
          RegisterFrontendLoadSteps(sys);
        }}) {}
  tests::MessageSpy heard{host.messages};

  // The system messages shown, oldest first.
  std::vector<std::string> SystemMessages() const {
    std::vector<std::string> out;
    for (const Value& params : heard.all("SystemMessage"))
      out.push_back(params.get("Message").to_plain_text());
    return out;
  }
  void Prepare(const MachineSetup& s) {
    host.engine.set_family(s.family);
    host.engine.set_version(s.version);
    host.game.set_current_game(s.game);
    host.display.set_platform(s.platform);
    host.prefs.set("VideoRenderers", s.renderers);
    // The slots take the family, the version and the minimum: Velduro at 1.2.9 reads "engine
    // Velduro 1.2.9 < 1.3.0".
    host.theme.set_string("ScreenInit", "UnsupportedKEVersion", "engine %s %s < %s");
    host.theme.set_string("ScreenInit", "UnsupportedGame", "game %s");
    host.theme.set_string("ScreenThemeOptions", "ZavurRequiresRenderToTexture", "no rtt");
    load();
    // The product's load step forces the style back at every load: choose it afterwards.
    if (s.zavur) SetThemePref(sys, "VisualStyle", "Zavur");
  }
};

struct StartupChecksTest : ::testing::Test, Machine {};

TEST(StartupChecks, EveryFailingCheckShowsItsMessageAndTheLastScreenWins) {
  MachineSetup kickbox_zavur;
  kickbox_zavur.game = "kickbox";
  kickbox_zavur.zavur = true;
  kickbox_zavur.platform = "windows";
  kickbox_zavur.renderers = "d3d,opengl";
  MachineSetup zavur_ok;
  zavur_ok.zavur = true;
  zavur_ok.platform = "windows";
  zavur_ok.renderers = "opengl,d3d";
  // With the game supported again, the renderer order is the one failing check left: "d3d,opengl"
  // fails where "opengl,d3d" passes.
  MachineSetup zavur_d3d = kickbox_zavur;
  zavur_d3d.game = "dance";

  const std::vector<Case> cases = {
      {"all pass", {}, {}, "ScreenInit"},
      {"other family",
       {"Kestrel", "1.3.0"},
       {"engine Kestrel 1.3.0 < 1.3.0"},
       "ScreenSystemOptions"},
      {"old version",
       {"Velduro", "1.2.9"},
       {"engine Velduro 1.2.9 < 1.3.0"},
       "ScreenSystemOptions"},
      {"unsupported game",
       {"Velduro", "1.3.0", "kickbox"},
       {"game kickbox"},
       "ScreenSystemOptions"},
      {"version and game",
       {"Velduro", "1.3", "lights"},
       {"engine Velduro 1.3 < 1.3.0", "game lights"},
       "ScreenSystemOptions"},
      {"game and zavur", kickbox_zavur, {"game kickbox", "no rtt"}, "ScreenThemeOptions"},
      {"zavur on direct3d", zavur_d3d, {"no rtt"}, "ScreenThemeOptions"},
      {"zavur with render-to-texture", zavur_ok, {}, "ScreenInit"},
  };
  for (const Case& c : cases) {
    // A new machine per case keeps one case's messages out of the next one's list.
    Machine m;
    m.Prepare(c.setup);
    m.host.screens.start();
    EXPECT_EQ(m.SystemMessages(), c.messages) << c.name;
    EXPECT_EQ(m.top_screen(), c.screen) << c.name;
  }
}

TEST_F(StartupChecksTest, InstalledOnceAcrossReloads) {
  MachineSetup s;
  s.game = "kickbox";
  Prepare(s);
  // Prepare has already loaded once. If registering again and reloading installed the checks a
  // second time, "game kickbox" would be listed twice.
  RegisterLookLoadSteps(sys);
  RegisterFrontendLoadSteps(sys);
  sys.reload();
  host.screens.start();
  EXPECT_EQ(SystemMessages(), (std::vector<std::string>{"game kickbox"}));
  EXPECT_EQ(top_screen(), "ScreenSystemOptions");
}

TEST_F(StartupChecksTest, ChecksAgainEachTimeTheFirstScreenBegins) {
  MachineSetup s;
  s.game = "kickbox";
  Prepare(s);
  host.screens.start();
  ASSERT_EQ(top_screen(), "ScreenSystemOptions");
  // Leaving the operator page without a fix lands there again.
  host.screens.go_next();
  run_for(1);  // the operator page's leaving
  EXPECT_EQ(top_screen(), "ScreenSystemOptions");
  // One message from the start and one from the return to the first screen.
  EXPECT_EQ(SystemMessages().size(), 2u);
  // A supported game type lets the first screen play on.
  host.game.set_current_game("pump");
  host.screens.go_next();
  run_for(1);  // the operator page's leaving
  EXPECT_EQ(top_screen(), "ScreenInit");
  EXPECT_EQ(SystemMessages().size(), 2u);
}

TEST_F(StartupChecksTest, ChecksSwitchNothingByThemselves) {
  MachineSetup s;
  // No family leaves the first slot empty, hence the two spaces in the expected text. The version
  // is the minimum itself, so the missing family alone fails the check.
  s.family = std::nullopt;
  Prepare(s);
  // Called directly, without start(): the result is just a screen name, and no screen is open
  // afterwards.
  EXPECT_EQ(RunStartupChecks(sys), "ScreenSystemOptions");
  EXPECT_EQ(SystemMessages(), (std::vector<std::string>{"engine  1.3.0 < 1.3.0"}));
  EXPECT_EQ(top_screen(), "");
}

}  // namespace
}  // namespace qlv
