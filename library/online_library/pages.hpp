#pragma once
// The online library screen's page list, made once as the screen is made: Songs, Find Packs
// (where the outside pack archive is available), Themes, Noteskins and Characters; each page is
// one line of BuildPages.

#include <functional>
#include <memory>
#include <vector>

#include "library/online_library/page.hpp"

namespace qlv::library {

struct LibraryContext;
class SongsPage;
class ThemesPage;

// What the pages are made with.
struct PagesArgs {
  std::weak_ptr<LibraryFrame> frame;
  PageBrowserArgs browser;  // for the browser pages
  std::shared_ptr<SongsPage> songs;
  std::shared_ptr<ThemesPage> themes;
};

std::vector<LibraryPage> BuildPages(const LibraryContext& cx, const PagesArgs& args);

// What the screen makes its page list with: BuildPages, unless a test put its own pages in.
using PageListMaker =
    std::function<std::vector<LibraryPage>(const LibraryContext&, const PagesArgs&)>;
PageListMaker& PageList(const LibraryContext& cx);

}  // namespace qlv::library
