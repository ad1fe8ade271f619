/*
 * Assembles the library screen's tabs in order: Songs, Find Packs when its maker returns a page,
 * Themes, Noteskins, Characters. The Songs and Themes entries forward to page objects made
 * beforehand and passed in through the arguments, while the other makers return finished pages.
 * The maker itself sits in a replaceable slot that starts out as BuildPages.
 */
#include "library/online_library/pages.hpp"

#include "core/overridable.hpp"
#include "frontend/later_subsystems.hpp"
#include "library/context.hpp"
#include "library/online_library/characters.hpp"
#include "library/online_library/find_packs.hpp"
#include "library/online_library/noteskins_page.hpp"
#include "library/online_library/songs_page.hpp"
#include "library/online_library/themes_page.hpp"

namespace qlv::library {

std::vector<LibraryPage> BuildPages(const LibraryContext& cx, const PagesArgs& args) {
  std::vector<LibraryPage> pages;

  LibraryPage songs;
  songs.label = "Songs";
  songs.account = true;
  // Each lambda copies the shared_ptr, so the page object lives as long as the entry that calls
  // it.
  songs.rows = [page = args.songs](LibraryFrame& frame, std::vector<Look::ListRow>& rows) {
    page->Rows(frame, rows);
  };
  songs.changes = [page = args.songs] { return page->Changes(); };
  // In credit mode the scanned profiles are not asked for; NoLibraryRows returns before it would
  // read them.
  songs.without_account = [&cx, page = args.songs](LibraryFrame&,
                                                   std::vector<Look::ListRow>& rows) {
    const bool credit = cx.functions.call_or(fn::CreditMode, false);
    page->NoLibraryRows(credit,
                        credit ? std::vector<online::LinkedProfileEntry>() : page->scanned(), rows);
  };
  pages.push_back(std::move(songs));

  // Only where the outside pack archive's client is there and available as the screen is made.
  if (std::optional<LibraryPage> find_packs = MakeFindPacksPage(cx))
    pages.push_back(std::move(*find_packs));

  LibraryPage themes;
  themes.label = "Themes";
  themes.check = true;
  themes.rows = [page = args.themes](LibraryFrame& frame, std::vector<Look::ListRow>& rows) {
    page->Rows(frame, rows);
  };
  pages.push_back(std::move(themes));

  pages.push_back(MakeNoteSkinsPage(cx, args.browser));
  pages.push_back(MakeCharactersPage(cx, args.browser));

  return pages;
}

namespace {
struct PageListSlot {
  PageListMaker make = BuildPages;
};
}  // namespace

// Returns a reference into the context's slot, so assigning to it changes what later calls use.
PageListMaker& PageList(const LibraryContext& cx) {
  return cx.part<PageListSlot>().make;
}

}  // namespace qlv::library
