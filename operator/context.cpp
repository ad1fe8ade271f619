/*
 * Hands each operator piece its services by gathering references and pointers from the System into
 * one struct.
 */
#include "operator/context.hpp"

#include "core/system.hpp"

namespace qlv {

OperatorContext OperatorContext::For(System& sys) {
  const Services& s = sys.svc;
  // Filled by position: the base SystemSide first, then the members in their declared order, so a
  // new member needs its value at the matching place here.
  return {SystemSide(sys),
          s.prefs,
          s.players,
          s.style,
          s.selection,
          s.songs,
          s.theme,
          s.files,
          s.display,
          s.messages,
          s.screens,
          s.log,
          s.noteskins,
          s.profiles,
          s.option_rows,
          s.touch,
          s.lights,
          s.memory_cards,
          s.dialogs,
          s.wifi,
          s.bluetooth,
          s.theme_prefs,
          sys.product.ProfilesBack};
}

}  // namespace qlv
