#pragma once
// The online library screen's contract with its pages. The screen (the frame) owns the tabs,
// the two lists and the preview box; a page either fills the whole-width list, each row with its
// banner (Songs, Find Packs, Themes), or is a browser: its list beside a preview of the focused
// row (Noteskins, Characters).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "look/rows_model.hpp"

namespace qlv::scene {
class Actor;
}  // namespace qlv::scene

namespace qlv::online {
struct AccountRecord;
}  // namespace qlv::online

namespace qlv::library {

// Appends rows to a list; a page's rows, and an open item's page, are built by one.
using RowBuilder = std::function<void(std::vector<Look::ListRow>& rows)>;

// What a browser page is given as it is made.
struct PageBrowserArgs {
  // The preview box's size.
  double width = 0;
  double height = 0;
  // Asks the package service to check for updates with the screen's token; the page calls it
  // from a row of its own. Does nothing without the package service.
  std::function<void()> check;
};

// A page that shows its list beside (or, on a tall screen, under) a preview of the focused row.
struct PageBrowser {
  // Appends the page's rows to the list, which already holds the frame's leading rows; the frame
  // adds Back after them. Called on every build of the browser list while the page is shown.
  // A row may carry the page's own fields in its `data`, passed back unchanged to `show`.
  RowBuilder rows;
  // One display-object tree; the screen places it in the preview box (in `box`).
  std::unique_ptr<scene::Actor> preview;
  // The focused row on every redraw of the browser list: one of the page's rows, one of the
  // frame's (Show, the game update, Library of, Back), or none; for those the page shows what it
  // shows by default (its first entry).
  std::function<void(const Look::ListRow* row)> show;
  // Set by the screen: the frame in the preview box that holds this page's preview. Only the
  // shown page's box is visible.
  scene::Actor* box = nullptr;
};

// What the frame offers the pages that build their rows with it.
class LibraryFrame {
 public:
  virtual ~LibraryFrame() = default;

  // The one sentence shown as the first row of every page (not selectable, in the warning
  // colour) until a page clears it (nullopt).
  virtual void SetMessage(std::optional<std::string> message) = 0;
  virtual const std::optional<std::string>& Message() const = 0;

  // One item's page shown in place of the page's rows (the builder holds the page's own record
  // of the item); Back closes it. Opening or closing one clears the pending confirmation.
  virtual void OpenItem(RowBuilder rows) = 0;
  virtual void CloseItem() = 0;
  virtual bool ItemOpen() const = 0;

  // Which row waits for its second press ("remove", "all", "stop", "install"), or none.
  virtual std::optional<std::string>& Pending() = 0;

  // The account whose library is shown, or none.
  virtual const online::AccountRecord* ShownAccount() const = 0;
  // True from the moment the screen is being left: nothing refreshes after it.
  virtual bool Leaving() const = 0;
  // Marks the screen as leaving and goes to that screen (a page's row that leaves, such as the
  // account page's link or the add-songs rows).
  virtual void LeaveTo(const std::string& screen) = 0;
  // The shown account's session token, else the token the online account gives the package
  // service, else "".
  virtual std::string Token() const = 0;
  // Rebuilds the shown list and redraws the tabs; nothing while leaving.
  virtual void Refresh() = 0;

  // The shown account's record, for the requests made with its sign-in; null for none.
  virtual std::shared_ptr<online::AccountRecord> ShownRecord() const { return nullptr; }
  // Marks the screen as leaving, for a page's row that goes elsewhere on its own.
  virtual void MarkLeaving() {}
};

// One page of the screen.
struct LibraryPage {
  std::string label;  // the tab's text
  // A whole-width page's rows, built with the frame's services; empty for a browser page.
  std::function<void(LibraryFrame& frame, std::vector<Look::ListRow>& rows)> rows;
  // A browser page's browser; null for a whole-width page.
  std::shared_ptr<PageBrowser> browser;
  bool account = false;  // needs an account with the online library (Songs)
  bool check = false;    // opening it asks the package service for updates
  // Run on each PackageInstalled while the page is shown.
  std::function<void()> installed;
  // A count that moves whenever the page's rows (and its open item's) would build differently
  // without the screen refreshing: the lists' ticks build nothing while it stands. Absent, or
  // giving none: the page is built afresh on every tick.
  std::function<std::optional<std::uint64_t>()> changes;
  // A page that needs an account: its rows while no account with the online library is found.
  std::function<void(LibraryFrame& frame, std::vector<Look::ListRow>& rows)> without_account;
};

}  // namespace qlv::library
