#pragma once
// A text that shows a chart's credits (GetStepsCredit) one after another: each stands for
// kSeconds, then the next (the first again after the last), every one with its emojis in their
// own colours. With one credit it stays.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace qlv {
namespace scene {
class Text;
}

class CreditCycle {
 public:
  static constexpr double kSeconds = 2;
  // The command the text hears to show the next credit.
  static constexpr const char* kNext = "NextCredit";

  // The cycle of a text in its place (not moved from then on); the text keeps it, in its kNext
  // handler, as long as it lives.
  static std::shared_ptr<CreditCycle> On(scene::Text& text);

  // Keeps the credits; shows nothing yet.
  void set(std::vector<std::string> credits);
  const std::vector<std::string>& credits() const { return credits_; }
  // Shows the i-th credit (from 0; an empty text past the last).
  void show(std::size_t i);
  // With more than one credit, the next follows after kSeconds.
  void later();

 private:
  explicit CreditCycle(scene::Text& text) : text_(&text) {}
  void next();

  scene::Text* text_;
  std::vector<std::string> credits_;
  std::size_t shown_ = 0;
};

}  // namespace qlv
