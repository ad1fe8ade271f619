/*
 * Gathers the system's services, the online and stage contexts and the product's two hand-off
 * strings into one LibraryContext. It holds references and pointers to them, so the System must
 * outlive it.
 */
#include "library/context.hpp"

#include "core/system.hpp"
#include "online/context.hpp"
#include "stage/context.hpp"

namespace qlv::library {

LibraryContext LibraryContext::For(System& sys) {
  const Services& s = sys.svc;
  // The values go by position and must follow the struct's order. ReloadThen and LibraryBack have
  // the same type, so swapping those two would still compile.
  return {SystemSide(sys),
          s.files,
          s.display,
          s.messages,
          s.screens,
          s.songs,
          s.log,
          s.theme,
          s.prefs,
          s.style,
          s.http,
          s.library,
          s.quorlavine,
          s.packages,
          s.noteskins,
          s.touch,
          s.pack_sources,
          s.dialogs,
          sys.context<online::OnlineContext>(),
          sys.product.ReloadThen,
          sys.product.LibraryBack,
          sys.context<StageContext>()};
}

}  // namespace qlv::library
