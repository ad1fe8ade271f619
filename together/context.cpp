/*
 * Gathers the system's services and the two other records into one TogetherContext by position, so
 * the values must stand in the order of its fields, with the SystemSide base first.
 */
#include "together/context.hpp"

#include "core/system.hpp"
#include "moneymatch/context.hpp"
#include "online/context.hpp"

namespace qlv::together {

TogetherContext TogetherContext::For(System& sys) {
  const Services& s = sys.svc;
  return {SystemSide(sys),
          s.players,
          s.style,
          s.options,
          s.machine,
          s.theme,
          s.display,
          s.messages,
          s.screens,
          s.log,
          s.clock,
          s.stages,
          s.selection,
          s.multiplayer,
          s.menu_timer,
          s.touch,
          sys.context<online::OnlineContext>(),
          sys.context<moneymatch::MoneyMatchContext>()};
}

}  // namespace qlv::together
