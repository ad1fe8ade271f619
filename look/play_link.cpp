#include "look/play_link.hpp"

#include <string>

#include "core/screen_names.hpp"
#include "core/system.hpp"

namespace qlv::PlayLink {
namespace {

// The card's screen and the two that hold the card up around a profile save and load.
constexpr std::string_view kCardScreens = kScreenQuorlavinePlayLink;

// The answer given while no screen is on top.
struct LastAnswer {
  bool card_up = false;
};

bool StockCardUp(const System& sys) {
  LastAnswer& last = sys.part<LastAnswer>();
  const std::string& top = sys.svc.screens.top_screen_name();
  if (!top.empty()) last.card_up = top.starts_with(kCardScreens);
  return last.card_up;
}

bool StockCardGone(const System& sys) {
  const std::string& top = sys.svc.screens.top_screen_name();
  if (top.empty() || StockCardUp(sys)) return false;
  return !top.starts_with(kScreenGameplay);
}

}  // namespace

void DefinePlayLinkServices(System& sys) {
  sys.functions.define_default(fn::PlayLink::CardUp, [&sys] { return StockCardUp(sys); });
  sys.functions.define_default(fn::PlayLink::CardGone, [&sys] { return StockCardGone(sys); });
  sys.functions.define_default(fn::PlayLink::Holding, [] { return false; });
}

bool CardUp(const System& sys) {
  return sys.functions.call(fn::PlayLink::CardUp);
}

bool CardGone(const System& sys) {
  return sys.functions.call(fn::PlayLink::CardGone);
}

bool Holding(const System& sys) {
  return sys.functions.call(fn::PlayLink::Holding);
}

}  // namespace qlv::PlayLink
