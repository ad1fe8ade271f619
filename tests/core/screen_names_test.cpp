/*
 * Checks the fixed list of screen names against the host's theme configuration. With the stock
 * configuration each name resolves to a class and the load succeeds; with some classes blanked the
 * load throws an error that lists them. Each case blanks its metrics on a host of its own before
 * the System loads, because the check runs inside the load.
 */
#include "core/screen_names.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

TEST(ScreenNames, EveryScreenTheSystemNamesIsConfigured) {
  host::Host host;
  System sys{host.services()};
  EXPECT_NO_THROW(sys.load());
  for (const char* name : kScreenNames) EXPECT_NE(host.screens.screen_class(name), "") << name;
}

TEST(ScreenNames, AScreenMissingFromTheConfigurationStopsTheStartNamingIt) {
  const std::vector<const char*> every(kScreenNames.begin(), kScreenNames.end());
  struct Case {
    std::vector<const char*> missing;
    std::string said;  // empty: the load goes on
  };
  // The comma after ScreenSelectMusic pins the end of the name, so a longer name that merely
  // begins the same way does not match.
  const Case cases[] = {
      {{kScreenSelectMusic}, "no screen ScreenSelectMusic,"},
      {{kScreenGameOver, kScreenTitleMenu}, "ScreenGameOver, ScreenTitleMenu"},
      // No configuration at all, as a test's stand-in screen manager has: nothing to check.
      {every, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing.size());
    host::Host host;
    for (const char* name : c.missing) host.theme.set_metric(name, "Class", Value());
    System sys{host.services()};
    try {
      sys.load();
      EXPECT_EQ(c.said, "") << "the load went on without " << c.said;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(c.said, "") << e.what();
      EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace qlv
