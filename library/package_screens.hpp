#pragma once
// The two screens every theme gets over the package service: the downloads screen
// `ScreenPackages` and the services menu `ScreenQuorlavineMenu` (library/package_rows.hpp has
// their rows). A build without the package service offers neither: their layers then draw an
// empty frame and their ways on lead nowhere new.

namespace qlv::library {

struct LibraryContext;

// The downloads screen, the services menu and the song-reading screen after a download (a load
// step).
void InstallPackageScreens(const LibraryContext& cx);

}  // namespace qlv::library
