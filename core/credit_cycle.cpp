/*
 * Rotates credits on the text's own command queue: set stores them, show draws one, and later
 * queues the command whose handler calls next, which queues itself again.
 */
#include "core/credit_cycle.hpp"

#include <string_view>

#include "core/text_fitting.hpp"
#include "scene/text.hpp"

namespace qlv {

std::shared_ptr<CreditCycle> CreditCycle::On(scene::Text& text) {
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<CreditCycle> cycle(new CreditCycle(text));
  text.on(kNext, [cycle](scene::Actor&) { cycle->next(); });
  return cycle;
}

void CreditCycle::set(std::vector<std::string> credits) {
  credits_ = std::move(credits);
  shown_ = 0;
}

void CreditCycle::show(std::size_t i) {
  shown_ = i;
  text_->clear_attributes();
  text_->settext(i < credits_.size() ? std::string_view(credits_[i]) : std::string_view());
  DiffuseEmojis(*text_);
}

void CreditCycle::later() {
  if (credits_.size() > 1) text_->sleep(kSeconds).queuecommand(kNext);
}

void CreditCycle::next() {
  if (credits_.empty()) return;
  show((shown_ + 1) % credits_.size());
  later();
}

}  // namespace qlv
