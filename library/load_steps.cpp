/*
 * Enters the library's pieces in the system's load order and publishes the functions through which
 * other code reaches the library. Each piece is a plain function taking the `LibraryContext`,
 * which `Step` turns into the form that `load_steps` takes.
 */
#include "library/load_steps.hpp"

#include "core/system.hpp"
#include "library/add_songs.hpp"
#include "library/banners.hpp"
#include "library/bringing.hpp"
#include "library/context.hpp"
#include "library/downloads_line.hpp"
#include "library/model.hpp"
#include "library/online_library/library_screen.hpp"
#include "library/package_screens.hpp"
#include "library/song_download.hpp"
#include "look/later_subsystems.hpp"

namespace qlv {
namespace {

using library::LibraryContext;

// The piece is a template argument, so each step is its own constant with no state to capture.
template <void (*Piece)(const LibraryContext&)>
constexpr auto Step = ContextStep<LibraryContext, Piece>;

// What the earlier folders ask of the library.
void DefineModel(const LibraryContext& cx) {
  // These functions hold the context by reference, so it must outlive their entries in the table.
  cx.functions.define(fn::Library::Open, [&cx] { return library::Open(cx); });
  cx.functions.define(fn::LibraryFromTitle, [&cx] { library::LibraryFromTitle(cx); });
  cx.functions.define(fn::Banners::Request,
                      [&cx](const std::string& url, const fn::Banners::BannerDone& done) {
                        library::FetchBanner(cx, url, done);
                      });
}

}  // namespace

// Each step carries its phase, and the two phases are mixed in this list: a new piece needs the
// phase that fits it, not just a place among its neighbours.
void RegisterLibraryLoadSteps(System& sys) {
  constexpr Subsystem lib = Subsystem::Library;
  sys.load_steps.add(lib, LoadPhase::Definitions, "LibraryModel", Step<DefineModel>);
  sys.load_steps.add(lib, LoadPhase::Definitions, "DownloadsLine",
                     Step<library::InstallDownloadsLine>);
  sys.load_steps.add(lib, LoadPhase::Screens, "SongDownload",
                     Step<library::InstallSongDownloadScreen>);
  sys.load_steps.add(lib, LoadPhase::Definitions, "AddSongs", Step<library::DefineAddSongs>);
  sys.load_steps.add(lib, LoadPhase::Screens, "AddSongsScreen",
                     Step<library::InstallAddSongsScreen>);
  sys.load_steps.add(lib, LoadPhase::Screens, "PackageScreens",
                     Step<library::InstallPackageScreens>);
  sys.load_steps.add(lib, LoadPhase::Screens, "LibraryScreen", Step<library::InstallLibraryScreen>);
  sys.load_steps.add(lib, LoadPhase::Screens, "OtherGamesBringing",
                     Step<library::InstallBringingLayers>);
}

}  // namespace qlv
