/*
 * Gathers the system's services into the one record that the play links' functions take.
 */
#include "playlinks/context.hpp"

#include "core/system.hpp"
#include "stage/context.hpp"

namespace qlv::playlinks {

PlayLinksContext PlayLinksContext::For(System& sys) {
  const Services& s = sys.svc;
  // Filled by position, so the order must stay that of the struct's fields, with the base part
  // first.
  return {
      SystemSide(sys), s.prefs,   s.players, s.machine,    s.style,    s.selection,
      s.options,       s.env,     s.theme,   s.files,      s.display,  s.clock,
      s.messages,      s.screens, s.log,     s.noteskins,  s.touch,    s.quorlavine,
      s.playlinks,     s.embed,   s.wheel,   s.othergames, s.packages, sys.context<StageContext>()};
}

}  // namespace qlv::playlinks
