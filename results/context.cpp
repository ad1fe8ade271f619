/*
 * Gathers the system's own side and its platform services into one ResultsContext.
 */
#include "results/context.hpp"

#include "core/system.hpp"

namespace qlv {

ResultsContext ResultsContext::For(System& sys) {
  const Services& s = sys.svc;
  // Values fill the members by position, the SystemSide base first, so this order must follow the
  // struct's declaration.
  return {SystemSide(sys), s.prefs,       s.players,     s.machine,  s.style,      s.stages,
          s.selection,     s.options,     s.songs,       s.engine,   s.theme,      s.files,
          s.display,       s.calendar,    s.random,      s.messages, s.screens,    s.fonts,
          s.log,           s.music,       s.noteskins,   s.profiles, s.gameplay,   s.touch,
          s.menu_timer,    s.high_scores, s.screenshots, s.courses,  s.quorlavine, s.multiplayer};
}

}  // namespace qlv
