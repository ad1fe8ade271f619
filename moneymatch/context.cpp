/*
 * Gathers the system's services, the product's menu flag and the online account's record into the
 * one context the money-match pieces share.
 */
#include "moneymatch/context.hpp"

#include "core/system.hpp"
#include "online/context.hpp"

namespace qlv::moneymatch {

MoneyMatchContext MoneyMatchContext::For(System& sys) {
  const Services& s = sys.svc;
  // Filled by position: the base first, then the members in their declared order.
  return {SystemSide(sys),
          s.players,
          s.machine,
          s.style,
          s.selection,
          s.env,
          s.theme,
          s.files,
          s.clock,
          s.messages,
          s.screens,
          s.log,
          s.multiplayer,
          s.menu_timer,
          s.prefs,
          s.options,
          s.songs,
          s.stages,
          s.wheel,
          sys.product.MoneyMatchMenuOpen,
          sys.context<online::OnlineContext>()};
}

}  // namespace qlv::moneymatch
