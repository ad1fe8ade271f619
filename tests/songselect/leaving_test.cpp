/*
 * Checks that ChoseSong is true when the next screen is gameplay or player options, and false for
 * a reload, the summary, the title menu or no next screen at all.
 */
#include "songselect/leaving.hpp"

#include <gtest/gtest.h>

namespace qlv {
namespace {

TEST(SongSelectLeaving, TheCardComesUpOnlyAsASongIsChosen) {
  struct Case {
    std::optional<std::string> next;
    bool chosen;
  };
  for (const Case& c : {Case{"ScreenGameplay", true}, Case{"ScreenGameplayShared", true},
                        Case{"ScreenPlayerOptions", true}, Case{"ScreenReloadSSM", false},
                        Case{"ScreenEvaluationSummary", false}, Case{"ScreenTitleMenu", false},
                        Case{std::nullopt, false}}) {
    EXPECT_EQ(SongSelectLeaving::ChoseSong(c.next), c.chosen) << c.next.value_or("none");
  }
}

}  // namespace
}  // namespace qlv
