/*
 * Puts the package service on screen as two lists, each a subclass of ListScreen that supplies its
 * layout, heading, rows and cursor rules. Rows come from DownloadsRows or MenuRows, and what a row
 * does comes back to the screen through hooks that hold it weakly. Both subclasses share the
 * base's rows_, cursor_ and first_, where rows count from 1. Settle brings cursor and scroll back
 * into range for the current rows, and Drawn then fits the parts outside the list, the banner or
 * the subtitle line, to them.
 */
#include "library/package_screens.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "library/banners.hpp"
#include "library/context.hpp"
#include "library/list_screen.hpp"
#include "library/package_rows.hpp"
#include "look/common_sound.hpp"
#include "look/look.hpp"
#include "look/screen_form.hpp"
#include "platform/display.hpp"
#include "platform/packages.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "scene/frame.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::library {
namespace {

const Color kQuiet{0.78, 0.78, 0.78, 1};
constexpr double kBannerW = 256, kBannerH = 80;

// ---- The downloads screen

class DownloadsScreen final : public ListScreen {
 public:
  explicit DownloadsScreen(const LibraryContext& cx) : ListScreen(cx) {}

 private:
  const char* Name() const override { return "PackagesList"; }

  // The 13 slots belong together with two other places: Settle scrolls by 6 and 12, and
  // BuildHeading puts the portrait banner under 13 rows (116 + 13 * 28 + 56 = 536). Change the
  // count in all three.
  ListPlace Place() const override {
    ListPlace p;
    p.top = 116;
    p.spacing = 28;
    p.bar = 24;
    p.slots = 13;
    p.width = std::min(cx_.display.width() - 60, 760.0);
    p.text_share = 0.5;
    p.value_share = 0.47;
    return p;
  }

  void BuildHeading(scene::Frame& root) override {
    const double W = cx_.display.width(), H = cx_.display.height();
    const bool portrait = H > W;
    // In landscape the banner stands in the top right corner: the heading keeps clear of it.
    const double room = portrait ? W - 40 : std::max(200.0, W - 2 * 290);
    // On a landscape screen 854 wide, room is 854 - 580 = 274, so the centred title ends at 427 +
    // 137 = 564, short of the banner's left edge at 704 - 128 = 576. Below a width of 780 the
    // floor of 200 takes over.
    root.add(scene::Text::make(Look::Fonts.Display22)
                 .name("Title")
                 .xy(W / 2, 36)
                 .maxwidth(room)
                 .settext(cx_.theme.get_string("ScreenPackages", "Title")));
    // The width limit is divided by the zoom because the text is scaled after it is fitted: for a
    // room of 200 the limit is 250, which shows as 200.
    root.add(scene::Text::make(Look::Fonts.Body16)
                 .name("Subtitle")
                 .xy(W / 2, 72)
                 .zoom(0.8)
                 .maxwidth(room / 0.8)
                 .diffuse(kQuiet)
                 .settext(cx_.theme.get_string("ScreenPackages", "Subtitle")));
    const double bx = portrait ? W / 2 : W - 150;
    const double by = portrait ? Place().top + 13 * Place().spacing + 56 : 70;
    banner_ = &root.add(scene::Sprite::make().name("Banner").xy(bx, by).visible(false));
  }

  void Opening() override { CheckUnlessBusy(cx_, *cx_.packages); }

  // The hooks may be called after the screen has gone, so they hold no strong reference. An
  // expired weak pointer locks to null, the cast keeps it null, and the hook then does nothing or
  // reports no pending removal. This needs the screen to be owned by a shared_ptr; otherwise each
  // hook is idle from the start.
  std::vector<PackageRow> Rows() override {
    std::weak_ptr<ListScreen> weak = weak_from_this();
    const auto self = [weak]() -> DownloadsScreen* {
      const std::shared_ptr<ListScreen> live = weak.lock();
      return static_cast<DownloadsScreen*>(live.get());
    };
    DownloadsHooks hooks;
    hooks.confirming = [self] {
      DownloadsScreen* s = self();
      return s ? s->confirm_remove_ : std::nullopt;
    };
    hooks.confirm = [self](std::optional<std::string> id) {
      if (DownloadsScreen* s = self()) s->confirm_remove_ = std::move(id);
    };
    hooks.leaving = [self] {
      if (DownloadsScreen* s = self()) s->MarkLeaving();
    };
    hooks.go_to = [self](const std::string& screen) {
      if (DownloadsScreen* s = self()) s->GoTo(screen);
    };
    hooks.back = [self] {
      if (DownloadsScreen* s = self()) s->GoBack();
    };
    return DownloadsRows(cx_, *cx_.packages, hooks);
  }

  void Settle() override {
    cursor_ = DownloadsCursor(rows_, cursor_, moved_);
    const int count = static_cast<int>(rows_.size());
    // Keeps the cursor in the seventh of 13 slots where it can. With 30 rows, cursor 10 gives
    // min(4, 18) = 4, and cursor 28 gives min(22, 18) = 18, so rows 18 to 30 fill the list. With 5
    // rows the result is negative and is raised to 1.
    first_ = std::max(1, std::min(cursor_ - 6, count - 12));
  }

  std::optional<int> Step(int d) const override { return StepSelectable(rows_, cursor_, d); }

  // A pending removal survives only a tap that leaves the cursor on its row, so that a second tap
  // there can confirm it. A step by button, or a tap on another row, withdraws the question.
  void Moved(bool by_tap, int from) override {
    moved_ = true;
    if (!by_tap || from != cursor_) confirm_remove_.reset();
  }

  void Drawn() override {
    std::string address;
    // The cursor can be 1 while the list is empty, so it is checked before it becomes an index.
    if (cursor_ >= 1 && cursor_ <= static_cast<int>(rows_.size()))
      address = rows_[static_cast<std::size_t>(cursor_ - 1)].banner;
    if (address == banner_address_) return;
    // Noted before the fetch starts, since the answer is matched against it. If the cursor goes
    // from A to B while A still loads, A's answer finds B here and is dropped. A failed fetch
    // leaves the banner hidden, and it is not asked for again until the address changes.
    banner_address_ = address;
    banner_->visible(false);
    if (address.empty()) return;
    std::weak_ptr<ListScreen> weak = weak_from_this();
    FetchBanner(cx_, address, [weak, address](const std::optional<std::string>& path) {
      const std::shared_ptr<ListScreen> live = weak.lock();
      if (!live || !path) return;
      auto* s = static_cast<DownloadsScreen*>(live.get());
      if (s->banner_address_ != address || s->leaving()) return;
      s->banner_->load(*path);
      s->banner_->zoomto(kBannerW, kBannerH);
      s->banner_->visible(true);
    });
  }

  void Back() override { GoBack(); }

  std::vector<const char*> RefreshOn() const override {
    return {kPackagesChecked, kPackageInstalled, kPackageRemoved, kPackageFailed};
  }
  bool TickRefreshes() override { return cx_.packages->IsBusy(); }

  bool moved_ = false;
  std::optional<std::string> confirm_remove_;
  // Not owned: the sprite belongs to the frame given to BuildHeading, which must run before Drawn.
  scene::Sprite* banner_ = nullptr;
  std::string banner_address_;
};

// ---- The services menu

class ServicesMenu final : public ListScreen {
 public:
  explicit ServicesMenu(const LibraryContext& cx) : ListScreen(cx) {}

 private:
  const char* Name() const override { return "ServicesMenu"; }

  ListPlace Place() const override {
    const double W = cx_.display.width(), H = cx_.display.height();
    ListPlace p;
    p.spacing = 40;
    p.bar = 34;
    p.top = H / 2 - 40;
    p.width = std::min(W - 60, 620.0);
    // Fits as many rows of 40 as there is height for, less a margin of 30: at height 480 the top
    // is 200, and 250 / 40 gives 6. Low screens still get 3. The 40 must stay equal to the spacing
    // above.
    p.slots = std::max(3, static_cast<int>(std::floor((H - 30 - p.top) / 40)));
    p.text_share = 0.58;
    p.value_share = 0.35;
    return p;
  }

  void BuildHeading(scene::Frame& root) override {
    const double W = cx_.display.width();
    line_ = &root.add(scene::Text::make(Look::Fonts.Body16)
                          .name("Line")
                          .xy(W / 2, Place().top - 48)
                          .maxwidth(W - 40)
                          .diffuse(kQuiet));
  }

  void Opening() override { CheckUnlessBusy(cx_, *cx_.packages); }

  std::vector<PackageRow> Rows() override {
    std::weak_ptr<ListScreen> weak = weak_from_this();
    const auto self = [weak]() -> ServicesMenu* {
      const std::shared_ptr<ListScreen> live = weak.lock();
      return static_cast<ServicesMenu*>(live.get());
    };
    MenuHooks hooks;
    hooks.go_to = [self](const std::string& screen) {
      if (ServicesMenu* s = self()) s->GoTo(screen);
    };
    hooks.back = [self] {
      if (ServicesMenu* s = self()) s->GoBack();
    };
    hooks.leaving = [self] {
      if (ServicesMenu* s = self()) s->MarkLeaving();
    };
    // Sets state only. The rows change when Rows next runs and reads choosing_theme_.
    hooks.show = [self](bool themes) {
      ServicesMenu* s = self();
      if (!s) return;
      s->choosing_theme_ = themes;
      // Into the themes: their first row; back: the Theme row; either shown from the top.
      s->cursor_ = themes ? 1 : 2;
      s->first_ = 1;
    };
    return MenuRows(cx_, *cx_.packages, choosing_theme_, hooks);
  }

  void Settle() override {
    const int count = static_cast<int>(rows_.size());
    // The upper bound is at least 1 because std::clamp is undefined when its bounds cross, as they
    // would with no rows. When the list has shrunk, the cursor falls to the last row: 9 of 4
    // becomes 4.
    cursor_ = std::clamp(cursor_, 1, std::max(1, count));
    first_ = KeepInView(first_, cursor_, count, Place().slots);
  }

  std::optional<int> Step(int d) const override {
    const int to = cursor_ + d;
    if (to < 1 || to > static_cast<int>(rows_.size())) return std::nullopt;
    return to;
  }

  void Drawn() override {
    line_->settext(
        cx_.theme.get_string("ScreenQuorlavineMenu", choosing_theme_ ? "Themes" : "Subtitle"));
  }

  void Back() override {
    if (!choosing_theme_) {
      GoBack();
      return;
    }
    // The theme list's own Back row acts, with its sound.
    PlayCommonSound("start");
    choosing_theme_ = false;
    cursor_ = 2;
    first_ = 1;
    // Back changes only members, so without this the themes would stay on show while the flag
    // already says otherwise.
    Refresh();
  }

  std::vector<const char*> RefreshOn() const override { return {kPackagesChecked}; }

  bool choosing_theme_ = false;
  scene::Text* line_ = nullptr;
};

}  // namespace

void InstallPackageScreens(const LibraryContext& cx) {
  // Both screens dereference cx_.packages in Opening and Rows without a check, so neither may be
  // installed without the service.
  if (!cx.packages) return;
  Look::InstallScreenForm<DownloadsScreen>(cx, cx.screens, kPackagesScreen);
  Look::InstallScreenForm<ServicesMenu>(cx, cx.screens, kServicesMenu);
}

}  // namespace qlv::library
