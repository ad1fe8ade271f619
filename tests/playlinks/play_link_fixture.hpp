#pragma once
// The fixture of the play links' tests: the program's system on a host, nobody joined yet.

#include <gtest/gtest.h>

#include <string>

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "platform/value.hpp"
#include "playlinks/module.hpp"

namespace qlv::tests {

struct PlayLinkGame : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  void SetUp() override {
    app::RegisterLoadSteps(sys);
    sys.load();
  }
  std::string S(const std::string& key) { return host.theme.get_string("QLVPlayLink", key); }
  std::string F(const std::string& key, const std::vector<Value>& args) {
    return FormatPrintf(S(key), args);
  }
  void join(PlayerNumber pn = PlayerNumber::P1) {
    host.game.join_player(pn);
    ASSERT_TRUE(host.game.set_style("single"));
  }
  playlinks::PlayLinkModule& module() { return sys.part<playlinks::PlayLinkModule>(); }
};

}  // namespace qlv::tests
