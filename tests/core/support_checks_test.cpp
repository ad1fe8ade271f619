/*
 * Covers the checks of whether the theme can run on this engine, and the theme's own version and
 * author. Versions are split into lists of whole numbers and compared part by part; engine family,
 * game type and video renderer are each read from the host at the time of the call. The tests
 * therefore change one host between cases and ask again without another load. The last tests read
 * the ThemeInfo section, first from an installed file and then from plain text.
 */
#include "core/support_checks.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/system.hpp"
#include "host/host.hpp"
#include "tests/temp_folder.hpp"

namespace qlv {
namespace {

// Each test starts from a System that is already loaded, with the stock host settings.
struct SupportChecksTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  void SetUp() override { sys.load(); }
};

TEST(VersionParts, NumbersBetweenThePoints) {
  using V = std::vector<int>;
  struct Case {
    std::string text;
    V parts;
  };
  // A piece between points counts only if it is a number as a whole, and others are skipped
  // without leaving a gap: "1.3rc.4" loses "3rc" and gives {1, 4}.
  for (const Case& c :
       {Case{"1.3.0", V{1, 3, 0}}, Case{"1.x.2", V{1, 2}}, Case{"10..3", V{10, 3}}, Case{"2", V{2}},
        Case{"", V{}}, Case{"beta", V{}}, Case{"1.3rc.4", V{1, 4}}})
    EXPECT_EQ(GetVersionParts(c.text), c.parts) << c.text;
}

TEST_F(SupportChecksTest, MinimumVersion) {
  struct Case {
    std::optional<std::string> version;
    bool supported;
  };
  // Parts compare as numbers, so 1.10.0 is above 1.3.0. The first differing part decides, which
  // lets the short "1.4" and "2.0" pass, but "1.3" runs out before the third part and fails. No
  // version, or one without numbers, is unsupported.
  for (const Case& c : {Case{"1.3.0", true}, Case{"1.3.0-git-5f3e2a1", true}, Case{"1.10.0", true},
                        Case{"2.0", true}, Case{"1.4", true}, Case{"1.3.1", true},
                        Case{"1.2.9", false}, Case{"1.3", false}, Case{"0.9.9", false},
                        Case{"", false}, Case{"nightly", false}, Case{std::nullopt, false}}) {
    host.engine.set_version(c.version);
    EXPECT_EQ(IsMinimumProductVersion(sys, kMinimumProductVersion), c.supported)
        << c.version.value_or("(none)");
    // The stock engine family is an accepted one, so here the version alone decides.
    EXPECT_EQ(KestruneVersionIsSupported(sys), c.supported) << c.version.value_or("(none)");
  }
  EXPECT_EQ(MinimumVersionString(), "1.3.0");
}

TEST_F(SupportChecksTest, ProductVersionDropsTheBuildSuffix) {
  host.engine.set_version("1.3.0-git-5f3e2a1");
  EXPECT_EQ(GetProductVersion(sys), (std::vector<int>{1, 3, 0}));
  struct Case {
    std::vector<int> wanted;
    bool starts;
  };
  // The wanted parts must be a leading piece of 1.3.0: an empty list matches, and {1, 3, 0, 0}
  // fails because it is longer than the version.
  for (const Case& c : {Case{{}, true}, Case{{1}, true}, Case{{1, 3}, true}, Case{{1, 3, 0}, true},
                        Case{{1, 4}, false}, Case{{2}, false}, Case{{1, 3, 0, 0}, false}})
    EXPECT_EQ(IsProductVersion(sys, c.wanted), c.starts) << c.wanted.size();
  host.engine.set_version(std::nullopt);
  EXPECT_TRUE(GetProductVersion(sys).empty());
}

TEST_F(SupportChecksTest, EngineFamily) {
  struct Case {
    std::optional<std::string> family;
    std::string version;
    bool supported;
  };
  // Both conditions must hold. The family name is matched with its exact case, and a high version
  // such as 9.0 does not make up for another family.
  for (const Case& c : {Case{"Velduro", "1.3.0", true}, Case{"Quorlavine", "1.5.2", true},
                        Case{"Velduro", "1.2.0", false}, Case{"Kestrel", "1.3.0", false},
                        Case{"Kestrel", "9.0", false}, Case{"velduro", "1.3.0", false},
                        Case{std::nullopt, "1.3.0", false}}) {
    host.engine.set_family(c.family);
    host.engine.set_version(c.version);
    // The family check pays no heed to the version, so it holds for 1.2.0 even though that engine
    // is unsupported.
    EXPECT_EQ(IsVelduro(sys), c.family == "Velduro" || c.family == "Quorlavine");
    EXPECT_EQ(KestruneVersionIsSupported(sys), c.supported)
        << c.family.value_or("(none)") << " " << c.version;
  }
}

TEST_F(SupportChecksTest, GameTypes) {
  struct Case {
    std::optional<std::string> game;
    bool supported;
  };
  for (const Case& c : {Case{"dance", true}, Case{"pump", true}, Case{"techno", true},
                        Case{"para", true}, Case{"kb7", true}, Case{"vpx", true},
                        Case{"kickbox", false}, Case{"lights", false}, Case{std::nullopt, false}}) {
    // No current game at all counts as unsupported, as an unknown one does.
    host.game.set_current_game(c.game);
    EXPECT_EQ(CurrentGameIsSupported(sys), c.supported) << c.game.value_or("(none)");
  }
}

TEST_F(SupportChecksTest, RenderToTexture) {
  struct Case {
    std::string platform, renderers;
    bool supported;
  };
  // The answer is no just where the platform is Windows and d3d comes first in the renderer list.
  // Case does not matter, "Windows 10" counts as Windows, and an empty list gives yes.
  for (const Case& c : {Case{"windows", "d3d,opengl", false}, Case{"windows", "opengl,d3d", true},
                        Case{"Windows 10", "D3D", false}, Case{"windows", "", true},
                        Case{"linux", "d3d", true}, Case{"macos", "d3d,opengl", true}}) {
    host.display.set_platform(c.platform);
    // Stops the test if the preference is refused, since the case would otherwise run with the
    // previous renderers.
    ASSERT_TRUE(host.prefs.set("VideoRenderers", c.renderers));
    EXPECT_EQ(SupportsRenderToTexture(sys), c.supported) << c.platform << " " << c.renderers;
  }
}

TEST_F(SupportChecksTest, ThemeVersionAndAuthorFromTheInstalledFile) {
  EXPECT_EQ(GetThemeVersion(sys), "1.0.0");
  EXPECT_EQ(GetAuthor(sys), "Quorlavine team");
}

TEST(ThemeInfo, MissingFileGivesNothing) {
  const tests::TempFolder folder("qlv-theme");
  {
    host::HostOptions options;
    // Points the host at a folder without the theme's file; the load must still succeed, and both
    // reads give no value.
    options.data_dir = folder.string();
    host::Host host(options);
    System sys(host.services());
    sys.load();
    EXPECT_EQ(GetThemeVersion(sys), std::nullopt);
    EXPECT_EQ(GetAuthor(sys), std::nullopt);
  }
}

TEST(ThemeInfo, ValuesOfItsSection) {
  struct Case {
    std::string text;
    std::optional<std::string> version;
  };
  // The key counts only between [ThemeInfo] and the next section header. Blanks around the key and
  // value and Windows line ends are trimmed off.
  for (const Case& c :
       {Case{"[ThemeInfo]\nVersion=2.1\n", "2.1"},
        Case{"[ThemeInfo]\r\nAuthor=x\r\nVersion = 2.1 \r\n", "2.1"},
        Case{"# comment\n[Other]\nVersion=9\n[ThemeInfo]\nAuthor=x\n", std::nullopt},
        Case{"Version=9\n", std::nullopt}, Case{"", std::nullopt},
        Case{"[ThemeInfo]\nVersion=1\n[Other]\nVersion=9\n", "1"}})
    EXPECT_EQ(ThemeInfoValue(c.text, "Version"), c.version) << c.text;
}

}  // namespace
}  // namespace qlv
