/*
 * Fills a ModesContext from the system's services by position, so the list has to follow the order
 * of the struct's members.
 */
#include "modes/context.hpp"

#include "core/system.hpp"

namespace qlv {

ModesContext ModesContext::For(System& sys) {
  const Services& s = sys.svc;
  return {SystemSide(sys), s.players, s.machine,   s.style,    s.stages,  s.selection, s.options,
          s.position,      s.env,     s.songs,     s.theme,    s.display, s.clock,     s.messages,
          s.screens,       s.log,     s.noteskins, s.gameplay, s.wheel,   s.courses,   s.workouts};
}

}  // namespace qlv
