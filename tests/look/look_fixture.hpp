#pragma once
// A system on the host with the look loaded, whose texts measure in fixed advances (every
// character 10 wide, lines 20 tall) so that fitting rules give round numbers.

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {

struct LookFixture : tests::ScreenTest {
  LookFixture()
      : ScreenTest(
            {.load_steps = [](System& sys) { RegisterLookLoadSteps(sys); }, .fixed_fonts = true}) {}
};

// A command's parameters with one text.
inline Value TextParam(std::string_view key, std::string_view text) {
  Value v = Value::table(true);
  v.as_table().set(key, std::string(text));
  return v;
}

}  // namespace qlv
