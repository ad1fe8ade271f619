#pragma once
// The online library's Noteskins page: every noteskin of the game being played, on this device
// or offered by the package service, in a list beside a big preview of the focused one. A
// noteskin on this device is drawn live (the showcase); one still to download shows the picture
// its package carries. Installing, updating and removing go through the package service; which
// noteskin a package brings is read from its id. Every word on the page is literal English.

#include <optional>
#include <string>
#include <vector>

#include "library/online_library/page.hpp"
#include "platform/packages.hpp"

namespace qlv::library {

struct LibraryContext;

// One noteskin of the current game, gathered from the device, the installed packages and the
// offers; names that differ only in case are one entry, named as first met.
struct NoteSkinEntry {
  std::string name;
  bool here = false;                        // on this device
  std::optional<InstalledPackage> package;  // the managed installed package that brings it
  std::optional<PackageOffer> offer;        // the offer that brings it
};

// The entries for `game`, sorted by lower-cased name: the device's noteskins (`here`), then the
// managed noteskin packages and the noteskin offers whose ids bring one for that game.
std::vector<NoteSkinEntry> NoteSkinEntries(const std::vector<std::string>& here,
                                           const std::vector<InstalledPackage>& installed,
                                           const std::vector<PackageOffer>& offers,
                                           const std::string& game);

// The page, with its browser (rows, the preview, show) and what it does as a package lands
// while it is shown: reads in installed noteskins the package service says are waiting.
LibraryPage MakeNoteSkinsPage(const LibraryContext& cx, const PageBrowserArgs& args);

}  // namespace qlv::library
