/*
 * Fills a StageContext from a System's services.
 */
#include "stage/context.hpp"

#include "core/system.hpp"

namespace qlv {

StageContext StageContext::For(System& sys) {
  const Services& s = sys.svc;
  // Values go by position: the SystemSide base first, then the fields in declared order.
  return {SystemSide(sys), s.players, s.style,   s.selection, s.position, s.songs,   s.engine,
          s.theme,         s.files,   s.display, s.clock,     s.calendar, s.random,  s.messages,
          s.screens,       s.log,     s.music,   s.gameplay,  s.lights,   s.trackpad};
}

}  // namespace qlv
