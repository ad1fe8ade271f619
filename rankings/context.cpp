/*
 * Binds the platform's services, the online account's record and the product's two hand-off values
 * into one RankingsContext; the list is matched to the struct's members by position, so both must
 * keep the same order.
 */
#include "rankings/context.hpp"

#include "core/system.hpp"
#include "online/context.hpp"

namespace qlv::rankings {

RankingsContext RankingsContext::For(System& sys) {
  const Services& s = sys.svc;
  return {SystemSide(sys),
          s.players,
          s.machine,
          s.selection,
          s.style,
          s.files,
          s.clock,
          s.calendar,
          s.messages,
          s.screens,
          s.log,
          s.options,
          s.stages,
          s.env,
          s.songs,
          s.wheel,
          sys.context<online::OnlineContext>(),
          s.display,
          s.theme,
          s.touch,
          sys.product.RankingsBack,
          sys.product.RankingsPack};
}

}  // namespace qlv::rankings
