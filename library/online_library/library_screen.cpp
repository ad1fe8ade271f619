/*
 * Runs the online library screen: a row of tabs, one list of rows across the screen, and a
 * narrower list beside a preview box for pages with a browser. Build makes the pages, both lists
 * and the message handlers, then Open works out the accounts and starts the reading. The lists ask
 * Rows for their content, and only the list that fits the shown page gets any. Pages act back on
 * the screen through the LibraryFrame methods, sharing its open item, pending question and
 * message. A page change goes through OpenPage and a queued ShowPage, and once leaving_ is set,
 * redraws and page swaps stop.
 */
#include "library/online_library/library_screen.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/notefield.hpp"
#include "core/screen_flow.hpp"
#include "core/screen_names.hpp"
#include "frontend/later_subsystems.hpp"
#include "library/context.hpp"
#include "library/model.hpp"
#include "library/online_library/pages.hpp"
#include "library/online_library/songs_page.hpp"
#include "library/online_library/themes_page.hpp"
#include "library/package_rows.hpp"
#include "look/chrome.hpp"
#include "look/common_sound.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/rows_list.hpp"
#include "look/screen_form.hpp"
#include "look/titles.hpp"
#include "online/realtime.hpp"
#include "platform/display.hpp"
#include "platform/library.hpp"
#include "platform/packages.hpp"
#include "platform/screens.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::library {

// In credit play only the two sides count, P1 first, and the same account on both is listed twice.
// Otherwise the local profiles come first and a side is added only if its username isn't there
// yet: profiles a and b with P1 as b and P2 as c give a, b, c. Empty records and accounts without
// the feature are left out.
std::vector<online::Record> LibraryAccounts(bool credit,
                                            const std::vector<online::Record>& profiles,
                                            const online::Record& p1, const online::Record& p2) {
  constexpr const char* kFeature = "online_library";
  std::vector<online::Record> out;
  if (!credit)
    for (const online::Record& r : profiles)
      if (r && online::AccountFeature(r.get(), kFeature)) out.push_back(r);
  for (const online::Record* side : {&p1, &p2}) {
    const online::Record& r = *side;
    if (!r || !online::AccountFeature(r.get(), kFeature)) continue;
    const bool listed = std::any_of(out.begin(), out.end(), [&r](const online::Record& o) {
      return o->player.username == r->player.username;
    });
    if (credit || !listed) out.push_back(r);
  }
  return out;
}

// The sum is done in signed numbers because a step back from 0 goes below zero, and C++ keeps the
// sign in the remainder: index 0, step -1, count 5 gives -1, then 4. Index 4 with step 1 gives 0.
// An empty list gives 0, which is not a valid index into it.
std::size_t WrapIndex(std::size_t index, int d, std::size_t count) {
  if (count == 0) return 0;
  const long long n = static_cast<long long>(count);
  const long long at = (static_cast<long long>(index) + d) % n;
  return static_cast<std::size_t>(at < 0 ? at + n : at);
}

// Centres the row on the screen and then pushes it inside the edges. Three tabs of 100 with a gap
// of 44 take 388, so on a 640 screen they start at 126, 270 and 414. Between 24 and 360 they don't
// fit, and the gap shrinks to (336 - 300) / 2 = 18.
TabPlaces PlaceTabs(const std::vector<double>& widths, double screen_width, double gap, double left,
                    double right) {
  TabPlaces out;
  if (widths.empty()) return out;
  double sum = 0;
  for (double w : widths) sum += w;
  const double gaps = static_cast<double>(widths.size() - 1);
  if (gaps > 0 && sum + gap * gaps > right - left)
    gap = std::max(12.0, (right - left - sum) / gaps);
  out.gap = gap;
  const double total = sum + gap * gaps;
  double x = (screen_width - total) / 2;
  if (x + total > right) x = right - total;
  // The left edge is applied last and so wins: a row still too wide at the smallest gap of 12
  // starts at `left` and runs on past `right`.
  if (x < left) x = left;
  for (double w : widths) {
    out.left.push_back(x);
    x += w + gap;
  }
  return out;
}

// A way back handed over is ignored in credit play, where the screen returns to the song
// selection.
std::string LibraryWayBack(bool credit, const std::optional<std::string>& handed,
                           const std::string& song_selection) {
  if (credit) return song_selection;
  return handed.value_or(kScreenTitleMenu);
}

namespace {

constexpr double kTick = 0.5;

class LibraryScreen : public LibraryFrame, public std::enable_shared_from_this<LibraryScreen> {
 public:
  // The context is kept by reference and must outlive the screen.
  explicit LibraryScreen(const LibraryContext& cx) : cx_(cx) {}

  std::unique_ptr<scene::Frame> Build();
  void Enter() { DrawTabs(); }
  void Exit() { leaving_ = true; }

  // ---- What the pages build on
  void SetMessage(std::optional<std::string> message) override { message_ = std::move(message); }
  const std::optional<std::string>& Message() const override { return message_; }
  // An item's page opens on its own opening row; closing it brings the cursor back to the row
  // that opened it.
  void OpenItem(RowBuilder rows) override {
    item_ = std::move(rows);
    pending_.reset();
    // The key is saved before the focus moves, because the focus handlers overwrite focused_key_
    // with the row the cursor lands on.
    return_key_ = focused_key_;
    FocusShown(std::nullopt);
  }
  void CloseItem() override {
    item_ = nullptr;
    pending_.reset();
    // The exchange empties the saved key, so it serves for one return only.
    FocusShown(std::exchange(return_key_, std::nullopt));
  }
  bool ItemOpen() const override { return static_cast<bool>(item_); }
  std::optional<std::string>& Pending() override { return pending_; }
  const online::AccountRecord* ShownAccount() const override { return ShownRecord().get(); }
  online::Record ShownRecord() const override {
    // Null when there are no accounts or the index is past their end, which callers take as "no
    // account".
    return shown_ < accounts_.size() ? accounts_[shown_] : nullptr;
  }
  bool Leaving() const override { return leaving_; }
  void MarkLeaving() override { leaving_ = true; }
  void LeaveTo(const std::string& screen) override {
    leaving_ = true;
    cx_.screens.go_to(screen);
  }
  std::string Token() const override {
    // A shown account without a token counts like no account, and the packages' own token is used.
    if (const online::AccountRecord* shown = ShownAccount(); shown && !shown->token.empty())
      return shown->token;
    return PackagesTokenText(cx_);
  }
  void Refresh() override {
    if (leaving_) return;
    // Only the list on show is redrawn; the other gets its rows when ShowPage focuses it.
    scene::Actor* list = ShownList();
    if (list) list->playcommand("Refresh");
    DrawTabs();
  }

 private:
  const LibraryPage& Shown() const { return pages_[page_]; }
  bool ShowsBrowser() const { return static_cast<bool>(Shown().browser); }
  scene::Actor* ShownList() const { return (ShowsBrowser() ? browser_list_ : whole_list_).get(); }

  void FocusShown(const std::optional<std::string>& key) {
    if (leaving_) return;
    Value params = Value::table(true);
    // Without a key the table goes out empty, which leaves the choice of row to the list.
    if (key) params.as_table().set("key", Value(*key));
    if (scene::Actor* list = ShownList()) list->playcommand("Focus", params);
  }
  void WorkOutAccounts();
  void Open();
  std::vector<Look::ListRow> Rows(bool browser);
  std::optional<std::uint64_t> Changes(bool browser) const;
  void PageRows(std::vector<Look::ListRow>& rows);
  void OpenPage(std::size_t index, std::optional<std::string> key);
  void ShowPage();
  void Leave();
  void BuildTabs(scene::Frame& root);
  void DrawTabs();
  void TapTabs(double x, double y);
  void PressTabs(double x, double y, bool down);

  const LibraryContext& cx_;
  std::vector<LibraryPage> pages_;
  std::shared_ptr<SongsPage> songs_;
  std::shared_ptr<ThemesPage> themes_;
  std::vector<online::Record> accounts_;
  // Indices into accounts_ and, below, pages_.
  std::size_t shown_ = 0;
  std::size_t page_ = 0;
  RowBuilder item_;
  std::optional<std::string> pending_;
  // Stays above the rows of whichever page is shown until SetMessage changes it; opening another
  // page doesn't clear it.
  std::optional<std::string> message_;
  bool leaving_ = false;
  // The profiles are scanned once in the life of the screen; scanning_ is true only while that
  // scan runs.
  bool scanned_ = false, scanning_ = false;
  // Carries the wanted row from OpenPage to the queued ShowPage, which uses it up.
  std::optional<std::string> opening_key_;
  // The key of the focused row of the shown list, and of the row that opened the item.
  std::optional<std::string> focused_key_, return_key_;

  scene::ActorRef root_, whole_list_, browser_list_, preview_;
  struct Tab {
    scene::Frame* frame = nullptr;
    scene::Frame* label = nullptr;
    scene::Quad* hit = nullptr;
  };
  // One for each page, in the same order as pages_ and tab_widths_. The pointers inside belong to
  // the scene tree under the root frame.
  std::vector<Tab> tabs_;
  scene::Quad* tab_line_ = nullptr;
  std::vector<double> tab_widths_;
};

void LibraryScreen::WorkOutAccounts() {
  const bool credit = cx_.functions.call_or(fn::CreditMode, false);
  std::vector<online::Record> profiles;
  if (!credit) {
    // Reading the profiles makes the client announce a change, which comes back here.
    if (!scanned_ && !scanning_) {
      // The announcement can lead through the root's handler and Open into this method again. The
      // flag makes that inner call skip the scan and use what songs_ holds so far, instead of
      // scanning without end.
      scanning_ = true;
      songs_->SetScanned(online::ScanProfiles(cx_.online));
      scanning_ = false;
      scanned_ = true;
    }
    for (const online::LinkedProfileEntry& entry : songs_->scanned())
      profiles.push_back(entry.account(cx_.online));
  }
  const online::Accounts& held = online::AccountsOf(cx_.online);
  // A side with nobody on it gives an empty record, which LibraryAccounts passes over.
  const auto side = [&held](const char* pn) {
    const auto it = held.players.find(pn);
    return it == held.players.end() ? online::Record() : it->second;
  };
  accounts_ = LibraryAccounts(credit, profiles, side("P1"), side("P2"));
}

void LibraryScreen::Open() {
  WorkOutAccounts();
  // Nothing is read without an account. The handler for a changed account state calls Open again
  // later, for as long as the account list stays empty.
  if (!ShownRecord()) return;
  songs_->ReadLibrary();
  songs_->ReadCatalog();
  themes_->ReadCatalog();
  Start(cx_);
}

std::vector<Look::ListRow> LibraryScreen::Rows(bool browser) {
  std::vector<Look::ListRow> rows;
  // A hidden list builds no rows of another page.
  if (pages_.empty() || browser != ShowsBrowser()) return rows;
  PageRows(rows);
  return rows;
}

std::optional<std::uint64_t> LibraryScreen::Changes(bool browser) const {
  // A hidden list builds nothing anyway; a page shown without an account builds afresh.
  if (pages_.empty() || browser != ShowsBrowser()) return 0;
  const LibraryPage& page = Shown();
  // No value means that nothing can tell whether the rows changed. Pages without a `changes` of
  // their own, such as Find Packs, get this too.
  if (!page.changes || (!ShownRecord() && page.account)) return std::nullopt;
  return page.changes();
}

// Builds the rows in a fixed order: message, page switch, game update, account switch, the page's
// own rows, Back. An open item replaces everything below the message, so it has to bring its own
// row for closing it.
void LibraryScreen::PageRows(std::vector<Look::ListRow>& rows) {
  if (message_) {
    Look::ListRow message;
    message.text = *message_;
    message.key = "Message";
    message.info = message.warn = true;
    rows.push_back(std::move(message));
  }
  if (item_) {
    const RowBuilder item = item_;  // a row of it may close it while it builds
    item(rows);
    return;
  }
  std::weak_ptr<LibraryScreen> weak = weak_from_this();
  const LibraryContext& cx = cx_;
  const LibraryPage& page = Shown();

  Look::ListRow show;
  show.text = "Show";
  show.key = "Show";
  show.value = page.label;
  // Only the direction counts, so one change moves one page. The key "Show" puts the cursor back
  // on this row in the new page's list, letting the player step on through the pages.
  show.adjust = [weak](int d) {
    if (const std::shared_ptr<LibraryScreen> self = weak.lock())
      self->OpenPage(WrapIndex(self->page_, d < 0 ? -1 : 1, self->pages_.size()), "Show");
  };
  rows.push_back(std::move(show));

  if (cx.packages)
    if (const std::optional<GameUpdate> update = cx.packages->GetGameUpdate()) {
      Look::ListRow row;
      row.text = "Quorlavine " + update->Version + " is out";
      row.key = "GameUpdate";
      row.value = update->Required ? "update to keep playing online" : "get the update";
      row.warn = update->Required;
      row.accent = !update->Required;
      row.action = [&cx](std::optional<PlayerNumber>) {
        // The package service is looked up again at the press, as the row may be older than the
        // present state.
        if (cx.packages) cx.packages->OpenGameUpdate();
      };
      rows.push_back(std::move(row));
    }

  if (accounts_.size() > 1) {
    Look::ListRow of;
    of.text = "Library of";
    of.key = "LibraryOf";
    of.value = online::AccountName(ShownAccount()).value_or("you");
    of.adjust = [weak](int d) {
      const std::shared_ptr<LibraryScreen> self = weak.lock();
      if (!self) return;
      self->shown_ = WrapIndex(self->shown_, d < 0 ? -1 : 1, self->accounts_.size());
      // The former account's library is dropped before the new one is read, so the two don't mix
      // under the new name.
      self->songs_->DropLibrary();
      self->songs_->ReadLibrary();
      Start(self->cx_);
    };
    rows.push_back(std::move(of));
  }

  // A page that needs an account but has no rows for this case goes on to its normal ones.
  if (!ShownRecord() && page.account && page.without_account) {
    page.without_account(*this, rows);
  } else if (page.browser) {
    if (page.browser->rows) page.browser->rows(rows);
  } else if (page.rows) {
    page.rows(*this, rows);
  }

  Look::ListRow back;
  back.text = "Back";
  back.key = "Back";
  back.action = [weak](std::optional<PlayerNumber>) {
    if (const std::shared_ptr<LibraryScreen> self = weak.lock()) self->Leave();
  };
  rows.push_back(std::move(back));
}

// Drops any open item and pending question with the old page, so a question asked there can't be
// confirmed on another page.
void LibraryScreen::OpenPage(std::size_t index, std::optional<std::string> key) {
  if (index >= pages_.size()) return;
  // Must be read before page_ changes, since ShowsBrowser looks at the page now shown.
  const bool was_browser = ShowsBrowser();
  page_ = index;
  item_ = nullptr;
  pending_.reset();
  const LibraryPage& page = Shown();
  // A check already under way is left to finish instead of starting a second.
  if (page.check && cx_.packages && !cx_.packages->IsChecking())
    cx_.packages->CheckForUpdates(Token());
  // The list that showed is hidden at once; the new one shows from the next frame, so the press
  // that changed the page is taken by one list only.
  if (was_browser != ShowsBrowser()) {
    scene::Actor* old = (was_browser ? browser_list_ : whole_list_).get();
    if (old) old->visible(false);
    if (was_browser && preview_) preview_.get()->visible(false);
  }
  opening_key_ = std::move(key);
  if (root_) root_.get()->queuecommand("ShowPage");
}

void LibraryScreen::ShowPage() {
  if (leaving_) return;
  const bool browser = ShowsBrowser();
  if (whole_list_) whole_list_.get()->visible(!browser);
  if (browser_list_) browser_list_.get()->visible(browser);
  if (preview_) preview_.get()->visible(browser);
  // The previews of all browser pages lie in the same place, so exactly the shown page's box may
  // be visible.
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].browser && pages_[i].browser->box) pages_[i].browser->box->visible(i == page_);
  Value params = Value::table(true);
  if (opening_key_) params.as_table().set("key", Value(*opening_key_));
  opening_key_.reset();
  if (scene::Actor* list = ShownList()) list->playcommand("Focus", params);
  DrawTabs();
}

// With an item open this only closes the item; a second Back leaves the screen. That holds for the
// Back row and for the lists' back action alike, as both come here.
void LibraryScreen::Leave() {
  if (leaving_) return;
  if (item_) {
    CloseItem();
    Refresh();
    return;
  }
  // Set before anything else, so a message arriving during the change of screen no longer redraws
  // the lists.
  leaving_ = true;
  const bool credit = cx_.functions.call_or(fn::CreditMode, false);
  // The way back is worked out before library_back is cleared, as it serves for one visit only.
  // The song selection is asked for only in credit play, where it is used.
  const std::string way =
      LibraryWayBack(credit, cx_.library_back, credit ? SelectMusicOrCourse(cx_.system) : "");
  cx_.library_back.reset();
  // Kept in the context because the reload screen comes in between and the way back would
  // otherwise be lost.
  cx_.reload_then = way;
  if (ReloadAll(cx_)) {
    // The flag is a shared one, so it is lowered here to ask for one reload, not one at every
    // leaving.
    ReloadAll(cx_) = false;
    if (cx_.packages) cx_.packages->ClearReloadNeeded("Songs");
    cx_.screens.go_to(kScreenQuorlavineReloadAll);
    return;
  }
  cx_.screens.go_to(way);
}

// ---- The tabs

// The tabs' line. On an upright screen the header's title stands at 64, under its logo, so the
// tabs keep clear of it (and of the touch Back button's bottom).
constexpr double kPortraitTabs = 102;
// Upright, a Back button ending at 150 puts the tabs at 114, while one ending at 130 would give 94
// and the fixed 102 holds.
double TabsLine(const System& sys, bool portrait) {
  return portrait ? std::max(kPortraitTabs, Look::BackButtonBottom(sys) - 36) : 62;
}

// Works in two passes: first every label is made and measured, then all are placed, since the gap
// and the start depend on the sum of the widths.
void LibraryScreen::BuildTabs(scene::Frame& root) {
  const System& sys = cx_.system;
  const double W = cx_.display.width();
  const bool portrait = IsPortraitScreen(sys);
  const double y = TabsLine(sys, portrait);
  const double zoom = portrait ? 1 : 0.9;
  auto& tabs = root.add(scene::Frame::make().name("Tabs").y(y));
  tabs.add(scene::Quad::make()
               .name("Shelf")
               .xy(W / 2, 17)
               .size(std::min(W - 48, 820.0) + 24, 1)
               .diffuse(Look::Colors.Blue)
               .diffusealpha(0.35));
  tab_line_ =
      &tabs.add(scene::Quad::make().name("TabLine").y(15).size(0, 3).diffuse(Look::Colors.Cyan));
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    Tab tab;
    tab.frame = &tabs.add(scene::Frame::make().name("Tab" + std::to_string(i + 1)));
    tab.label = &tab.frame->add(Look::GlowText({.font = Look::Fonts.Display22,
                                                .text = Look::AllCapitals(pages_[i].label),
                                                .color = Look::Colors.Dim,
                                                .zoom = zoom,
                                                .Name = "Label"}));
    const auto* text = tab.label->child_as<scene::Text>("Text");
    tab_widths_.push_back(text ? text->zoomed_width() : 0);
    tab.hit = &tab.frame->add(scene::Quad::make().name("Hit").diffuse(Look::Colors.Panel));
    // At 1/512 the panel is under half a step of an 8-bit colour channel, so it doesn't show; the
    // quad is there for its area, which taps are tested against.
    tab.hit->diffusealpha(1.0 / 512);
    tabs_.push_back(tab);
  }
  // Upright with a touch Back button, the row starts further in to clear it, growing with the
  // shorter side: 56 at 480, 84 at 720. Otherwise the margin is 24.
  const double left = portrait && Look::BackButtonBottom(sys) > 0
                          ? 56 * std::min(W, cx_.display.height()) / 480
                          : 24;
  const TabPlaces places = PlaceTabs(tab_widths_, W, portrait ? 36 : 44, left, W - 24);
  const double tall = std::max(32.0, 0.9 * Look::Fingertip(sys));
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    const double cx = places.left[i] + tab_widths_[i] / 2;
    tabs_[i].frame->x(cx);
    // Each area reaches half a gap beyond its label on both sides, so neighbours meet and a tap
    // between two labels still lands on a tab. A label of 100 with a gap of 44 gets 144.
    tabs_[i].hit->size(tab_widths_[i] + places.gap, tall);
  }
}

void LibraryScreen::DrawTabs() {
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    const bool lit = i == page_;
    scene::Frame& label = *tabs_[i].label;
    if (auto* text = label.child_as<scene::Text>("Text"))
      text->diffuse(lit ? Look::Colors.Text : Look::Colors.Dim);
    if (auto* glow = label.child_as<scene::Text>("Glow")) {
      Color c = Look::Colors.Text;
      // The glow is faded out rather than hidden, so changing page only changes colours and the
      // line's place.
      c.a = lit ? 0.8 : 0;
      glow->diffuse(c);
    }
  }
  if (tab_line_ && page_ < tabs_.size()) {
    tab_line_->x(tabs_[page_].frame->state().x).size(tab_widths_[page_] + 12, 3);
  }
}

void LibraryScreen::PressTabs(double x, double y, bool down) {
  for (Tab& tab : tabs_) {
    // A press shrinks only the tab under the finger, but a release restores them all, since the
    // finger may have slid off the tab it pressed. Running tweens are stopped first, so quick taps
    // don't queue up.
    if (down && !tab.hit->hit(x, y)) continue;
    tab.frame->stoptweening().linear(down ? 0.05 : 0.12).zoom(down ? 0.94 : 1);
  }
}

void LibraryScreen::TapTabs(double x, double y) {
  if (leaving_) return;
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (!tabs_[i].hit->hit(x, y)) continue;
    // The tab already shown stays silent and keeps its open item and cursor.
    if (i == page_) return;
    PlayCommonSound("value");
    // No key is given, so the page opens on its usual first row, unlike a change through the
    // "Show" row.
    OpenPage(i, std::nullopt);
    return;
  }
}

// The order matters: the songs and themes pages come before the page list that takes them, the
// page list before the tabs and preview boxes made from it, and Open last.
std::unique_ptr<scene::Frame> LibraryScreen::Build() {
  const LibraryContext& cx = cx_;
  const System& sys = cx.system;
  const double W = cx.display.width(), H = cx.display.height();
  const bool portrait = IsPortraitScreen(sys);
  const double tabs_y = TabsLine(sys, portrait);
  const double first = tabs_y + (portrait ? 56 : 50);
  const double browser_w = portrait ? W - 48 : std::floor(W * 0.5);
  // Sideways, a 960 wide screen gives the list 480, from 24 to 504, and the box 960 - 480 - 96 =
  // 384, from 540 to 924, which leaves 36 between them and at the right edge.
  const double box_w = portrait ? W - 72 : W - browser_w - 96;
  const double box_h = portrait ? 240 : std::min(296.0, H - 70 - first);
  const double box_cx = portrait ? W / 2 : W - 36 - box_w / 2;
  const double box_top = first - 16;

  // Pages, rows and handlers hold the screen weakly. The screen owns the pages, so a strong
  // pointer back would keep both alive for good; a late call finds nothing and does nothing.
  std::weak_ptr<LibraryScreen> weak = weak_from_this();
  songs_ = std::make_shared<SongsPage>(cx, weak);
  themes_ = std::make_shared<ThemesPage>(cx, weak);
  PagesArgs args;
  args.frame = weak;
  args.browser.width = box_w;
  args.browser.height = box_h;
  args.browser.check = [weak] {
    const std::shared_ptr<LibraryScreen> self = weak.lock();
    if (self && self->cx_.packages) self->cx_.packages->CheckForUpdates(self->Token());
  };
  args.songs = songs_;
  args.themes = themes_;
  const PageListMaker& make = PageList(cx);
  // A page list maker set for the context replaces the built-in pages entirely.
  pages_ = make ? make(cx, args) : BuildPages(cx, args);

  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Library"));
  root_ = root->ref();
  root->add(Look::Header(sys, {.title = Look::ScreenHeaderText(sys, kLibraryScreen)}));
  BuildTabs(*root);

  // The preview box, with one frame for each browser page's preview.
  auto& preview = root->add(scene::Frame::make().name("Preview").xy(box_cx, box_top + box_h / 2));
  preview_ = preview.ref();
  preview.add(scene::Quad::make()
                  .name("Backing")
                  .size(box_w, box_h)
                  .diffuse(Look::Colors.Panel)
                  .diffusealpha(0.85));
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const std::shared_ptr<PageBrowser>& browser = pages_[i].browser;
    if (!browser) continue;
    auto& box = preview.add(scene::Frame::make().name("Box" + std::to_string(i + 1)));
    box.visible(false);
    // The preview moves into the scene tree here, which owns it from now on; the browser keeps
    // only a plain pointer to its box for showing and hiding it.
    if (browser->preview) box.add(std::move(browser->preview));
    browser->box = &box;
  }
  // The screen starts in the layout of a page without a browser, with the preview and the side
  // list hidden. ShowPage swaps them when a page is opened.
  preview.visible(false);

  const auto back = [weak](std::optional<PlayerNumber>) {
    if (const std::shared_ptr<LibraryScreen> self = weak.lock()) self->Leave();
  };
  Look::RowsArgs whole;
  whole.rows = [weak] {
    const std::shared_ptr<LibraryScreen> self = weak.lock();
    return self ? self->Rows(false) : std::vector<Look::ListRow>();
  };
  whole.changes = [weak] {
    const std::shared_ptr<LibraryScreen> self = weak.lock();
    return self ? self->Changes(false) : std::nullopt;
  };
  whole.back = back;
  whole.top = first;
  whole.count = portrait ? 24 : 13;
  whole.tick = kTick;
  whole.banners = true;
  whole.on_focus = [weak](const Look::ListRow& row) {
    const std::shared_ptr<LibraryScreen> self = weak.lock();
    // Each list reports its focus only while it is the one on show, so the hidden one can't
    // overwrite the key that OpenItem saves for the way back.
    if (self && !self->ShowsBrowser()) self->focused_key_ = Look::Identity(row);
  };
  whole.ready = [weak](scene::Frame& f) {
    if (const std::shared_ptr<LibraryScreen> self = weak.lock()) self->whole_list_ = f.ref();
  };
  auto& whole_list = root->add(Look::MakeRowsList(cx.system, std::move(whole)));
  whole_list.name("WholeList");

  Look::RowsArgs side;
  side.rows = [weak] {
    const std::shared_ptr<LibraryScreen> self = weak.lock();
    return self ? self->Rows(true) : std::vector<Look::ListRow>();
  };
  side.changes = [weak] {
    const std::shared_ptr<LibraryScreen> self = weak.lock();
    return self ? self->Changes(true) : std::nullopt;
  };
  side.back = back;
  // Upright, the box ends at first - 16 + 240 = first + 224, so the list's top lies 34 below it.
  side.top = portrait ? first + 258 : first;
  side.count = portrait ? 20 : 11;
  side.width = browser_w;
  side.x = portrait ? W / 2 : 24 + browser_w / 2;
  side.tick = kTick;
  side.on_focus = [weak](const Look::ListRow& row) {
    const std::shared_ptr<LibraryScreen> self = weak.lock();
    if (!self || !self->ShowsBrowser()) return;
    self->focused_key_ = Look::Identity(row);
    // Not null here, because ShowsBrowser has just been checked.
    const PageBrowser& b = *self->Shown().browser;
    if (b.show) b.show(&row);
  };
  side.ready = [weak](scene::Frame& f) {
    if (const std::shared_ptr<LibraryScreen> self = weak.lock()) self->browser_list_ = f.ref();
  };
  auto& browser_list = root->add(Look::MakeRowsList(cx.system, std::move(side)));
  browser_list.name("BrowserList");
  browser_list.visible(false);

  root->add(Look::Hints(sys, {.text = "START CHOOSE \xe2\x80\xa2 \xe2\x86\x90 \xe2\x86\x92 CHANGE "
                                      "\xe2\x80\xa2 BACK RETURN",
                              .touch = "TAP TO CHOOSE \xe2\x80\xa2 DRAG TO SCROLL \xe2\x80\xa2 "
                                       "TAP A TAB FOR ITS PAGE"}));

  root->on("ShowPage", [weak](scene::Actor&) {
    if (const std::shared_ptr<LibraryScreen> self = weak.lock()) self->ShowPage();
  });
  root->on(kQuorlavineChanged, [weak](scene::Actor&) {
    const std::shared_ptr<LibraryScreen> self = weak.lock();
    // Serves only until the first account turns up, for one that signs in after the screen was
    // built. Later changes of the account state don't rebuild the list or move the player to
    // another library.
    if (!self || self->leaving_ || !self->accounts_.empty()) return;
    self->Open();
    self->Refresh();
  });
  for (const char* name : {online::kLibraryChanged, kQuorlavinePlayerLibraryChanged})
    root->on(name, [weak](scene::Actor&) {
      const std::shared_ptr<LibraryScreen> self = weak.lock();
      if (self && !self->leaving_ && self->ShownRecord()) self->songs_->ReadLibrary();
    });
  for (const char* name : {kQuorlavineDownloads, kPackagesChecked, kPackageRemoved, kPackageFailed,
                           "QuorlavinePackSourcesChanged"})
    root->on(name, [weak](scene::Actor&) {
      if (const std::shared_ptr<LibraryScreen> self = weak.lock()) self->Refresh();
    });
  root->on(kPackageInstalled, [weak](scene::Actor&) {
    const std::shared_ptr<LibraryScreen> self = weak.lock();
    if (!self) return;
    // The shown page hears of the new package before the redraw, so the rows already reflect what
    // it reads again. Pages not on show aren't told.
    if (self->Shown().installed) self->Shown().installed();
    self->Refresh();
  });
  root->on("TouchTap", [weak](scene::Actor&, const Value& p) {
    const std::shared_ptr<LibraryScreen> self = weak.lock();
    // A touch without number coordinates is ignored.
    if (self && p.get("X").is_number() && p.get("Y").is_number())
      self->TapTabs(p.get("X").as_number(), p.get("Y").as_number());
  });
  for (const bool down : {true, false})
    root->on(down ? "TouchBegan" : "TouchEnded", [weak, down](scene::Actor&, const Value& p) {
      const std::shared_ptr<LibraryScreen> self = weak.lock();
      if (self && p.get("X").is_number() && p.get("Y").is_number())
        self->PressTabs(p.get("X").as_number(), p.get("Y").as_number(), down);
    });
  Look::OnScreenEnd(*root, [weak](scene::Actor&) {
    // Covers the ways of ending the screen that don't pass through Leave.
    if (const std::shared_ptr<LibraryScreen> self = weak.lock()) self->leaving_ = true;
  });

  // Called once the handlers and lists exist, since the profile scan inside it may announce a
  // change that they answer.
  Open();
  DrawTabs();
  return root;
}

}  // namespace

// The form makes the screen from this same context, so `cx` has to stay alive as long as the
// screen can be opened.
void InstallLibraryScreen(const LibraryContext& cx) {
  Look::InstallScreenForm<LibraryScreen>(cx, cx.screens, kLibraryScreen);
}

}  // namespace qlv::library
