/*
 * Takes a choice scroller, keeps nothing and returns an empty subscription.
 */
#include "platform/choice_screen.hpp"

namespace qlv {

Subscription ScreenManager::add_choice_scroller(const std::string&, ChoiceScroller) {
  return {};
}

}  // namespace qlv
