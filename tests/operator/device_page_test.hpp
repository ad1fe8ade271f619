#pragma once
// What the device pages' tests share: the page's rows list as it stands, its rows found by their
// text, a row chosen as a press of Start would, and the text entry answered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "look/rows_list.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::tests {

struct DevicePageTest : ScreenTest {
  using ScreenTest::ScreenTest;

  const Look::RowsList& list() const {
    auto lists = Look::LiveRowsLists(sys);
    if (lists.empty()) StopTest("no rows list", CallSite::Here());
    return *lists.back();
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Look::ListRow& r : list().rows()) out.push_back(r.text);
    return out;
  }
  const Look::ListRow& row(const std::string& text) const {
    for (const Look::ListRow& r : list().rows())
      if (r.text == text) return r;
    StopTest("no row " + text + " in " + testing::PrintToString(texts()), CallSite::Here());
  }
  std::string under_cursor() const { return list().rows().at(list().cursor() - 1).text; }
  bool has(const std::string& text) const {
    for (const Look::ListRow& r : list().rows())
      if (r.text == text) return true;
    return false;
  }
  void choose(const std::string& text) {
    auto action = row(text).action;  // a copy: the rows are rebuilt as it runs
    ASSERT_TRUE(action) << text << " cannot be chosen";
    action(std::nullopt);
    run_frames(2);
  }
  // Answers the open text entry with that text.
  void answer(const std::string& text) {
    ASSERT_EQ(host.dialogs.open_kind(), "TextEntry");
    while (!host.dialogs.shown_answer().empty()) {  // the initial text goes first
      host.input.press(PlayerNumber::P1, "Select");
      run_frames(1);
    }
    host.input.type(text);
    run_frames(1);
    host.input.press(PlayerNumber::P1, "Start");
    run_frames(2);
  }
  // The frames until the device's next call of that name.
  template <class Device>
  int frames_to_next(const Device& device, const std::string& name, int limit = 4000) {
    const int before = device.calls(name);
    return run_until(
        name, [&] { return device.calls(name) > before; }, limit);
  }
};

// How the system's question about a join or a pairing ends, and the row the page then shows.
struct SystemAnswer {
  const char* answer;
  const char* row;
  bool warn;
};

}  // namespace qlv::tests
