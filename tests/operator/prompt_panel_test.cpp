/*
 * Checks the panel drawn behind an operator prompt, first as bare arithmetic through Fitted, then
 * on a running screen. The second part raises real prompts and recomputes the panel's centre from
 * the question and answer nodes, so a layout that passes the wrong numbers to the arithmetic also
 * fails.
 */
#include "operator/prompt_panel.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

using PromptPanel::Fitted;
using PromptPanel::Question;

// The top is the question's centre less half its height and 28: 200 - 10 - 28 = 162. The bottom is
// 40 under the answers, 260 + 40 = 300, or 40 under the question's lower edge without them: 110 +
// 40 = 150. The width is the question's plus 90, held between 440 and the screen less 40: 500
// gives 590, 200 gives 440, and 1000 gives 814 on 854.
TEST(PromptPanel, ThePanelFitsTheQuestionAndItsAnswers) {
  struct Case {
    const char* what;
    double screen_w;
    Question q;
    std::optional<double> answer_y;
    double w, top, bottom;
  };
  const std::vector<Case> cases = {
      {"a narrow question takes the least width", 854, {200, 20, 200}, 260, 440, 162, 300},
      {"a wide question is held inside the screen", 854, {200, 20, 1000}, 260, 814, 162, 300},
      {"a middling question gets its own width and a margin",
       854,
       {200, 40, 500},
       250,
       590,
       152,
       290},
      {"without an answer the panel ends under the question",
       640,
       {100, 20, 100},
       std::nullopt,
       440,
       62,
       150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PromptPanel::Fit f = Fitted(c.screen_w, c.q, c.answer_y);
    EXPECT_DOUBLE_EQ(f.x, c.screen_w / 2);
    EXPECT_DOUBLE_EQ(f.w, c.w);
    EXPECT_DOUBLE_EQ(f.y - f.h / 2, c.top);
    EXPECT_DOUBLE_EQ(f.y + f.h / 2, c.bottom);
  }
}

struct PromptPanelTest : tests::ScreenTest {
  PromptPanelTest() : ScreenTest({.screen = "ScreenOptionsService"}) {}
};

TEST_F(PromptPanelTest, EveryPromptGetsItsPanelFortyBelowItsAnswers) {
  for (std::size_t answers = 1; answers <= 3; ++answers) {
    SCOPED_TRACE(answers);
    PromptRequest r;
    r.question = "Keep the changes?";
    for (std::size_t i = 0; i < answers; ++i) r.answers.push_back("Answer " + std::to_string(i));
    r.done = [](std::optional<std::size_t>) {};
    host.dialogs.prompt(std::move(r));
    run_frames(2);
    const auto& panel = find("Prompt/PromptUnderlay/Panel");
    // Answer nodes are named by place and count, so the first of two is Answer1Of2.
    const std::string first = "Prompt/Answer1Of" + std::to_string(answers);
    ASSERT_TRUE(panel.state().visible);
    EXPECT_TRUE(has(first));
    // Centred between 28 over the question and 40 under the answers' row.
    const auto& q = find<scene::Text>("Prompt/Question");
    const double top = q.state().y - q.height() * q.state().zoom_y / 2 - 28;
    EXPECT_DOUBLE_EQ(panel.state().y, (top + find(first).state().y + 40) / 2);
    EXPECT_DOUBLE_EQ(panel.state().x, sys.svc.display.width() / 2);
    // Back is pressed so that the next pass raises its prompt without this one still up.
    host.input.press(PlayerNumber::P1, "Back");
    run_frames(2);
  }
}

}  // namespace
}  // namespace qlv
