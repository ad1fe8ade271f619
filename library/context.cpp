#include "library/context.hpp"

#include "core/system.hpp"
#include "online/context.hpp"
#include "stage/context.hpp"

namespace qlv::library {

LibraryContext LibraryContext::For(System& sys) {
  const Services& s = sys.svc;
  return {SystemSide(sys),
          s.files,
          s.display,
          s.messages,
          s.screens,
          s.songs,
          s.log,
          s.theme,
          s.prefs,
          s.http,
          s.library,
          s.quorlavine,
          s.packages,
          s.touch,
          sys.context<online::OnlineContext>(),
          sys.product.ReloadThen,
          sys.context<StageContext>()};
}

}  // namespace qlv::library
