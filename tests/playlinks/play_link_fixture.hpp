#pragma once
// The fixture of the play links' tests: the program's system on the screen harness's host, nobody
// joined yet, and the play links' texts.

#include <string>
#include <utility>
#include <vector>

#include "platform/json.hpp"
#include "platform/value.hpp"
#include "playlinks/module.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::tests {

struct PlayLinkGame : ScreenTest {
  explicit PlayLinkGame(ScreenSetup setup = {}) : ScreenTest(std::move(setup)) {}
  std::string S(const std::string& key) { return host.theme.get_string("QLVPlayLink", key); }
  std::string F(const std::string& key, const std::vector<Value>& args) {
    return FormatPrintf(S(key), args);
  }
  playlinks::PlayLinkModule& module() { return sys.part<playlinks::PlayLinkModule>(); }
};

// A value written as JSON, as a link's page or the service gives it.
inline Value JsonValue(const char* text) {
  return ValueFromJson(nlohmann::json::parse(text));
}

}  // namespace qlv::tests
