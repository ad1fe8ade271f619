/*
 * Gathers the system's services into one context; the list is matched by position, so its order
 * must follow the struct: the SystemSide base first, then the members as declared.
 */
#include "online/context.hpp"

#include "core/system.hpp"

namespace qlv::online {

OnlineContext OnlineContext::For(System& sys) {
  const Services& s = sys.svc;
  return {SystemSide(sys),
          s.players,
          s.machine,
          s.selection,
          s.engine,
          s.theme,
          s.files,
          s.display,
          s.messages,
          s.screens,
          s.log,
          s.clock,
          s.prefs,
          s.profiles,
          s.touch,
          s.http,
          s.websockets,
          s.multiplayer,
          s.quorlavine,
          sys.product.RankingsBack,
          sys.product.ProfilesBack};
}

}  // namespace qlv::online
