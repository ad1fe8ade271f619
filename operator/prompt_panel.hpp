#pragma once
// The look of the engine's question prompt: the shared prompt backdrop dims the screen behind,
// and a neon panel is fitted around the question and its answers once the engine has filled
// them in.

#include <optional>
#include "operator/context.hpp"

namespace qlv::PromptPanel {

// The question as drawn: its middle, its height and width with their zooms.
struct Question {
  double y = 0, height = 0, width = 0;
};
struct Fit {
  double x = 0, y = 0, w = 0, h = 0;  // the panel's middle and size
};
// The panel around a question and the row of its answers (the first answer's middle), or the
// question alone, on a screen that wide.
Fit Fitted(double screen_w, const Question& q, std::optional<double> answer_y);

void InstallPromptPanel(const OperatorContext& cx);

}  // namespace qlv::PromptPanel
