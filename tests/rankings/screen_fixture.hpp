/*
 * Opens the rankings screen on the demo service and reads it back through the rows of its list. A
 * call to open comes first, since it stores the pack and back choices in the context before the
 * screen is set. The row helpers look up the last live list anew on each call, so they follow the
 * screen after a press.
 */
#pragma once
// The rankings screen against the running local service, which serves the demo rankings
// (tests/support/rankings_demo.hpp): anna and bo are accounts, bo is anna's rival.

#include <optional>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "look/rows_list.hpp"
#include "look/screen_form.hpp"
#include "rankings/context.hpp"
#include "rankings/rankings_screen.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/player_numbers.hpp"
#include "tests/support/rankings_demo.hpp"

namespace qlv::tests {

struct RankingsScreenTest : OnlineTest {
  explicit RankingsScreenTest(ScreenShape shape = kLandscape) : OnlineTest(shape) {
    ServeDemoRankings(service);
  }

  const rankings::RankingsContext& cx() { return sys.context<rankings::RankingsContext>(); }
  rankings::RankingsScreen* screen() {
    return cx().part<Look::ScreenSlot<rankings::RankingsScreen>>().screen.get();
  }
  void open(std::optional<std::string> pack = std::nullopt,
            std::optional<std::string> back = std::nullopt) {
    cx().rankings_pack = std::move(pack);
    cx().rankings_back = std::move(back);
    host.screens.set_new_screen(rankings::kRankingsScreen);
    run_frames(2);
  }
  Look::RowsList& list() {
    auto lists = Look::LiveRowsLists(sys);
    if (lists.empty()) StopTest("no rows list", CallSite::Here());
    return *lists.back();
  }
  const Look::ListRow* row(const std::string& key) {
    // The result points into the list's rows, so look the row up again after running frames
    // instead of keeping it.
    for (const Look::ListRow& r : list().rows())
      if (Look::Identity(r) == key) return &r;
    return nullptr;
  }
  std::string value(const std::string& key) {
    const Look::ListRow* r = row(key);
    return r ? r->value : "(no row " + key + ")";
  }
  std::vector<std::string> keys() {
    std::vector<std::string> out;
    for (const Look::ListRow& r : list().rows()) out.push_back(Look::Identity(r));
    return out;
  }
  std::string at_cursor() {
    const int c = list().cursor();
    const auto& rows = list().rows();
    // The cursor counts from 1 and the rows from 0; a cursor outside the rows gives an empty
    // string.
    return c >= 1 && c <= int(rows.size()) ? Look::Identity(rows[c - 1]) : std::string();
  }
  void press(const std::string& button) {
    host.screens.press(P1, button);
    run_frames(2);
  }
  // Presses Down until the cursor is on the row.
  bool move_to(const std::string& key, const char* button = "MenuDown") {
    for (int i = 0; i < 400 && at_cursor() != key; ++i) press(button);
    return at_cursor() == key;
  }
  bool boards_read() {
    // The row is tested first because value answers a missing row with text that also differs from
    // "…".
    return pump([&] { return row("board level") && value("board level") != "…"; });
  }
};

}  // namespace qlv::tests
