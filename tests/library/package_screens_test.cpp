// The downloads screen and the services menu over the package service: their rows and their
// states worked from the service's answers, the cursor and the window over the rows, and both
// screens driven by buttons and taps.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/banners.hpp"
#include "library/context.hpp"
#include "library/package_rows.hpp"
#include "platform/online_client.hpp"
#include "platform/packages.hpp"
#include "platform/theme.hpp"
#include "playlinks/context.hpp"
#include "playlinks/route.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "tests/library/fake_packages.hpp"
#include "tests/network_wait.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::tests {
namespace {

using library::PackageRow;

// Only the check's flag and error are set; every other field keeps its default, so the rows built
// from this state depend on the check alone.
PackageState Check(bool checking, std::string error) {
  PackageState s;
  s.Checking = checking;
  s.Error = std::move(error);
  return s;
}

// A required update is drawn as a warning with its own value text, so tests pass the flag
// explicitly even where only the version matters.
GameUpdate Update(std::string version, bool required) {
  GameUpdate u;
  u.Version = std::move(version);
  u.Required = required;
  return u;
}

// The unit is picked from the byte count before rounding. One byte short of a megabyte therefore
// rounds up to "1024 KB" instead of becoming "1.0 MB". Gigabytes are the largest unit, so 1024 of
// them stay "1024.0 GB".
TEST(PackagesSize, KilobytesRoundUpAndLargerSizesHaveOneDecimal) {
  const struct {
    double bytes;
    const char* text;
  } cases[] = {{0, "0 KB"},
               {1, "1 KB"},
               {1023, "1 KB"},
               {1536, "2 KB"},
               {1024.0 * 1024 - 1, "1024 KB"},
               {1024.0 * 1024, "1.0 MB"},
               {1.5 * 1024 * 1024, "1.5 MB"},
               {1024.0 * 1024 * 1024, "1.0 GB"},
               {1024.0 * 1024 * 1024 * 1024, "1024.0 GB"}};
  for (const auto& c : cases) EXPECT_EQ(library::PackagesSize(c.bytes), c.text) << c.bytes;
}

// Rows count from 1. A cursor below the window pulls it down just far enough: cursor 7 with 6
// shown gives 7 - 6 + 1 = 2. A cursor above it becomes the first row, and a first row of 9 in a
// list of 10 is brought back to 5, so that no slot past the end is shown.
TEST(PackageListWindow, TheCursorStaysInViewAndTheWindowInTheList) {
  const struct {
    int first, cursor, rows, shown, want;
  } cases[] = {{1, 1, 3, 6, 1},   {1, 6, 10, 6, 1},  {1, 7, 10, 6, 2}, {4, 2, 10, 6, 2},
               {5, 10, 10, 6, 5}, {9, 10, 10, 6, 5}, {3, 1, 2, 3, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(library::KeepInView(c.first, c.cursor, c.rows, c.shown), c.want)
        << c.first << " " << c.cursor << " " << c.rows << " " << c.shown;
}

// Kept in a base class of its own because bases are built in the order they are listed: the fake
// must exist before ScreenTest receives a pointer to it, and must still exist while ScreenTest is
// torn down.
struct PackagesHolder {
  FakePackages packages;
};

class PackageRowsTest : public PackagesHolder, public ScreenTest {
 public:
  // The fake replaces the package service through the harness's service swap, so a screen under
  // test and the test body work on the same object. Changing `packages` in a test is how the
  // service's answer changes.
  explicit PackageRowsTest(std::string screen = {})
      : ScreenTest({.screen = std::move(screen),
                    .services = [this](ServiceSwaps& s) { s.packages = &packages; }}) {}
  const library::LibraryContext& cx() { return sys.context<library::LibraryContext>(); }
  std::string W(const char* key) { return host.theme.get_string("ScreenPackages", key); }
  std::string M(const char* key) { return host.theme.get_string("ScreenQuorlavineMenu", key); }
  std::string F(const char* key, std::vector<Value> values) { return FormatPrintf(W(key), values); }

  // Holds the id of the package whose removal has been asked for once and awaits the second press.
  // Here the fixture plays the part of the screen, which the row functions reach only through the
  // hooks.
  std::optional<std::string> confirming;
  std::vector<std::string> went;
  // The hooks store the question or append to `went`, so a test can check both which hooks ran and
  // in what order. They capture the fixture, not copies, so rows built earlier still change the
  // current state.
  library::DownloadsHooks hooks() {
    library::DownloadsHooks h;
    h.confirming = [this] { return confirming; };
    h.confirm = [this](std::optional<std::string> id) { confirming = std::move(id); };
    h.leaving = [this] { went.push_back("leaving"); };
    h.go_to = [this](const std::string& s) { went.push_back(s); };
    h.back = [this] { went.push_back("back"); };
    return h;
  }
  // Each call builds the rows anew from the fake and the hooks. A vector kept from an earlier call
  // doesn't follow later changes, so tests call this again after changing the state.
  std::vector<PackageRow> rows() { return library::DownloadsRows(cx(), packages, hooks()); }
  // Flattens each row to "text = value", or to the text alone when the value is empty, so a whole
  // list can be compared at once, order included.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const PackageRow& r : rows())
      out.push_back(r.value.empty() ? r.text : r.text + " = " + r.value);
    return out;
  }
  const PackageRow& find_row(const std::vector<PackageRow>& rs, const std::string& text) {
    for (const PackageRow& r : rs)
      if (r.text == text) return r;
    StopTest("no row " + text, CallSite::Here());
  }
};

TEST_F(PackageRowsTest, NothingOfferedNorInstalled) {
  EXPECT_EQ(texts(), (std::vector<std::string>{W("UpToDate"), W("Installed"), W("NothingInstalled"),
                                               W("CheckAgain"), W("Back")}));
  const std::vector<PackageRow> rs = rows();
  EXPECT_TRUE(rs[2].dim);
  EXPECT_TRUE(rs[1].heading);
  // DownloadsCursor counts rows from 1 while the vector counts from 0, so 4 is rs[3].
  EXPECT_EQ(library::DownloadsCursor(rs, 1, false), 4);  // "CheckAgain" is the first to do
}

// The percentage is cut, not rounded: 2 of 3 gives 66. A total of 0 gives 0 instead of a division
// by zero. The seconds left to wait are rounded up, so 2.2 reads as 3. A check under way hides the
// error of the one before it.
TEST_F(PackageRowsTest, TheJobAndTheCheck) {
  const struct {
    PackageState state;
    std::vector<std::string> first;  // the rows before the offers
    bool warn;
  } cases[] = {
      {Job("qlv.theme", "", 3, 0), {F("Working", {Value("qlv.theme"), Value(0)})}, false},
      {Job("n", "Neon", 2, 3), {F("Working", {Value("Neon"), Value(66)})}, false},
      {Job("n", "Neon", 1, 4, 2.2), {F("Waiting", {Value("Neon"), Value(25), Value(3)})}, true},
      {Check(true, "offline"), {W("Checking")}, false},
      {Check(false, "offline"), {W("Problem") + " = offline"}, true},
      // A busy job with no id shows no job row, and a busy service is not "up to date".
      {Job("", "", 0, 0), {W("Installed")}, false},
  };
  for (const auto& c : cases) {
    packages.state = c.state;
    const std::vector<std::string> t = texts();
    // An ASSERT, because the next step takes an iterator `first.size()` places into the list and
    // would run past the end of a shorter one.
    ASSERT_GE(t.size(), c.first.size());
    EXPECT_EQ(std::vector<std::string>(t.begin(), t.begin() + c.first.size()), c.first);
    EXPECT_EQ(rows()[0].warn, c.warn) << t[0];
  }
}

TEST_F(PackageRowsTest, OffersInstallAllReloadsAndOptionalOffers) {
  const std::string dot = "   \xc2\xb7   ";
  packages.offers = {Offer("a", "Alpha"), Offer("b", "", "update"), Offer("c", "Gone", "remove"),
                     Offer("d", "Extra", "install", true)};
  // The flag adds a note to the offer's value but keeps the offer in its place among the main
  // ones; only the optional offer goes under the "MoreToDownload" heading.
  packages.offers[1].RemovedByTheme = true;
  packages.offers[0].Banner = "http://127.0.0.1/a.png";
  packages.reload = {.Theme = true, .Songs = true, .NoteSkins = true};
  const std::vector<std::string> want = {
      "Alpha = " + F("Install", {Value("2.0")}) + dot + "2 KB",
      "b = " + F("UpdateTo", {Value("2.0")}) + dot + "2 KB" + dot + W("RemovedHere"),
      "Gone = " + W("Withdrawn"),
      W("InstallAll"),
      W("ReloadTheme") + " = " + W("ReloadThemeInfo"),
      W("ReloadSongs"),
      W("RefreshNoteSkins"),
      W("MoreToDownload"),
      "Extra = " + F("Install", {Value("2.0")}) + dot + "2 KB",
      W("Installed"),
      W("NothingInstalled"),
      W("CheckAgain"),
      W("Back")};
  EXPECT_EQ(texts(), want);
  std::vector<PackageRow> rs = rows();
  EXPECT_EQ(rs[0].banner, "http://127.0.0.1/a.png");
  // These are the rows whose actions are checked, pressed from top to bottom. Indexes 7, 9 and 10
  // are left out because they are headings or plain notes. The withdrawn package goes through the
  // same install call as the others, as "install c" shows.
  for (int i : {0, 2, 3, 4, 5, 6, 8, 11, 12}) rs[static_cast<std::size_t>(i)].action();
  EXPECT_EQ(packages.asked,
            (std::vector<std::string>{"install a", "install c", "install all", "reload theme",
                                      "clear Songs", "refresh noteskins", "install d", "check "}));
  EXPECT_EQ(went, (std::vector<std::string>{"leaving", "ScreenPackagesReloadSongs", "back"}));

  // One offer: no "install all"; a busy job: no reload rows, however the flags stand.
  packages.offers.resize(1);
  // The reload flags set earlier are still true here, so it is the running job alone that keeps
  // the reload rows away.
  packages.state = Job("a", "Alpha", 1, 2);
  for (const std::string& t : texts()) {
    EXPECT_NE(t, W("InstallAll"));
    EXPECT_NE(t, W("ReloadSongs"));
    EXPECT_NE(t, W("UpToDate"));
  }
}

TEST_F(PackageRowsTest, InstalledPackagesAndRemovingAsksTwice) {
  const std::string dot = "   \xc2\xb7   ";
  packages.installed = {Package("hand", "By Hand", false), Package("old", "Old"),
                        Package("skin", "Skin"),           Package("th", "Other Theme"),
                        Package("here", "This Theme"),     Package("bare", "", false)};
  // A package that is already leaving shows that in place of its version and can't be chosen, so
  // it can't be removed a second time.
  packages.installed[1].Leaving = true;
  // A theme folder put in place by hand that says no version: neither removed nor switched to
  // from here.
  packages.installed[5].Version.clear();
  packages.installed[5].Kind = "theme";
  packages.installed[5].Theme = "bare";
  packages.installed[3].Kind = packages.installed[4].Kind = "theme";
  packages.installed[3].Theme = "Other";
  // The theme in use gets no "UseTheme" row, while the other theme gets one right below its own.
  // That extra row shifts the later indexes by one: "This Theme" is rs[7] and "bare" is rs[8].
  packages.installed[4].Theme = host.theme.current_theme();
  std::vector<std::string> want = {W("UpToDate"),
                                   W("Installed"),
                                   "By Hand = 1.0" + dot + W("AddedByHand"),
                                   "Old = " + W("Leaving"),
                                   "Skin = 1.0" + dot + W("Remove"),
                                   "Other Theme = 1.0" + dot + W("Remove"),
                                   W("UseTheme") + " = Other",
                                   "This Theme = 1.0" + dot + W("Remove"),
                                   "bare = " + W("AddedByHand"),
                                   W("CheckAgain"),
                                   W("Back")};
  EXPECT_EQ(texts(), want);
  std::vector<PackageRow> rs = rows();
  EXPECT_FALSE(library::Selectable(rs[2]));  // added by hand: not removable here
  EXPECT_FALSE(library::Selectable(rs[3]));
  EXPECT_FALSE(library::Selectable(rs[8]));
  // The first press only stores the id through the confirm hook; the service hears nothing yet.
  rs[4].action();
  EXPECT_EQ(confirming, "skin");
  EXPECT_TRUE(packages.asked.empty());
  // The question is part of the row's value, worked out when the rows are built, so they must be
  // built again before it shows.
  rs = rows();
  EXPECT_EQ(rs[4].value, W("ConfirmRemove"));
  EXPECT_TRUE(rs[4].warn);
  // The second press clears the stored id as well as asking for the removal; otherwise the row
  // would go on showing the question.
  rs[4].action();
  EXPECT_EQ(confirming, std::nullopt);
  EXPECT_EQ(packages.asked, std::vector<std::string>{"remove skin"});
}

// The last argument of DownloadsCursor says whether the player has moved. While it is false the
// old position is ignored: 5 and 3 both give row 1. Once it is true, row 4 is kept, but row 2 is a
// heading and falls back to row 1.
TEST_F(PackageRowsTest, TheCursorRestsOnTheFirstThingToDoUntilThePlayerMoves) {
  packages.update = Update("3.1", true);
  std::vector<PackageRow> rs = rows();
  EXPECT_EQ(rs[0].text, F("GameUpdate", {Value("3.1")}));
  EXPECT_EQ(rs[0].value, W("GameRequired"));
  EXPECT_TRUE(rs[0].warn);
  EXPECT_EQ(library::DownloadsCursor(rs, 5, false), 1);
  packages.update.reset();
  packages.offers = {Offer("a", "Alpha")};
  rs = rows();
  EXPECT_EQ(library::DownloadsCursor(rs, 3, false), 1);  // an offer arriving takes the cursor
  EXPECT_EQ(library::DownloadsCursor(rs, 4, true), 4);   // after a move it keeps its place
  EXPECT_EQ(library::DownloadsCursor(rs, 2, true), 1);   // unless its row can't be chosen
  // Stepping doesn't wrap round: with nothing to choose above, there is no result, and the caller
  // must be ready for that.
  EXPECT_EQ(library::StepSelectable(rs, 1, -1), std::nullopt);
  EXPECT_EQ(library::StepSelectable(rs, 1, +1), 4);  // over the headings
}

// The value beside "Downloads" counts only the offers that aren't optional, so three offers with
// one optional read as 2. A game update takes the place of that count, even when it isn't
// required.
TEST_F(PackageRowsTest, TheServicesMenuRows) {
  std::vector<std::string> went_to;
  std::vector<bool> shown;
  library::MenuHooks h;
  h.go_to = [&](const std::string& s) { went_to.push_back(s); };
  h.back = [&] { went_to.push_back("back"); };
  h.show = [&](bool themes) { shown.push_back(themes); };
  h.leaving = [&] { went_to.push_back("leaving"); };
  const auto values = [&] {
    std::vector<std::string> out;
    for (const PackageRow& r : library::MenuRows(cx(), packages, false, h))
      out.push_back(r.text + "=" + r.value);
    return out;
  };
  // One theme to choose: Downloads and Back.
  ASSERT_LE(host.theme.selectable_themes().size(), 1u);
  EXPECT_EQ(values(), (std::vector<std::string>{M("Downloads") + "=", M("Back") + "="}));
  packages.offers = {Offer("a", "A"), Offer("b", "B"), Offer("c", "C", "install", true)};
  EXPECT_EQ(values()[0], M("Downloads") + "=" + FormatPrintf(M("DownloadsAvailable"), {Value(2)}));
  packages.update = Update("3.1", false);
  EXPECT_EQ(values()[0], M("Downloads") + "=" + FormatPrintf(M("GameUpdate"), {Value("3.1")}));
  library::MenuRows(cx(), packages, false, h)[0].action();
  EXPECT_EQ(went_to, std::vector<std::string>{"ScreenPackages"});
}

// ---- The screens, driven

// What a list screen draws in its slots, by the screen's root name.
class ListScreenTest : public PackageRowsTest {
 public:
  ListScreenTest(std::string screen, std::string root)
      : PackageRowsTest(std::move(screen)), root_(std::move(root)) {}
  // Slots are places on the screen, counted from 1, not rows of the list. Once a list has
  // scrolled, slot 1 holds a later row.
  std::string slot(int n) const { return root_ + "/Row" + std::to_string(n); }
  std::string label(int n) { return find<scene::Text>(slot(n) + "/Label").text(); }
  std::string value(int n) { return find<scene::Text>(slot(n) + "/Value").text(); }
  // The cursor is seen through the highlight bar: it counts as lit when its first corner has any
  // opacity.
  bool lit(int n) { return find<scene::Quad>(slot(n) + "/Bar").state().corners[0].a > 0; }
  // Frames are run after the press so that the screen has handled it and redrawn before the test
  // reads a slot.
  void press(const char* button) {
    host.input.press(P1, button);
    run_frames(2);
  }

 private:
  std::string root_;
};

class DownloadsScreenTest : public ListScreenTest {
 public:
  DownloadsScreenTest() : ListScreenTest("ScreenPackages", "PackagesList") {}
  // Sends the tap as the message the screen listens for, at the middle of the width. Slot 1 is at
  // Y 116 and each further slot 28 lower, so slot 4 is tapped at 200. These numbers must follow
  // the screen's layout.
  void tap_slot(int n) {
    Value tap = Value::table(true);
    tap.as_table().set("X", host.display.width() / 2);
    tap.as_table().set("Y", 116.0 + (n - 1) * 28);
    host.messages.broadcast("TouchTap", tap);
    run_frames(1);
  }
};

TEST_F(DownloadsScreenTest, OpensWithACheckAndFollowsTheService) {
  run_frames(2);
  EXPECT_EQ(packages.asked, std::vector<std::string>{"check "});
  EXPECT_EQ(label(1), W("UpToDate"));
  EXPECT_EQ(label(4), W("CheckAgain"));
  EXPECT_TRUE(lit(4));
  EXPECT_FALSE(lit(1));
  // An answer: the offers come first and the first of them takes the cursor.
  packages.offers = {Offer("a", "Alpha"), Offer("b", "Beta")};
  packages.installed = {Package("skin", "Skin")};
  // The screen reads the service again on this message, so the fake's answer has to be complete
  // before it is sent.
  host.messages.broadcast(kPackagesChecked);
  run_frames(1);
  EXPECT_EQ(label(1), "Alpha");
  EXPECT_TRUE(lit(1));
  // Down to the installed package, over the headings; removing asks twice.
  press("MenuDown");
  press("MenuDown");
  // Slots 1 to 3 hold Alpha, Beta and "InstallAll", and slot 4 the "Installed" heading, so the
  // third step goes from 3 straight to 5.
  press("Down");
  EXPECT_EQ(label(5), "Skin");
  EXPECT_TRUE(lit(5));
  press("Start");
  EXPECT_EQ(value(5), W("ConfirmRemove"));
  press("MenuUp");  // moving away drops the question
  press("MenuDown");
  EXPECT_NE(value(5), W("ConfirmRemove"));
  press("Start");
  press("Start");
  EXPECT_EQ(packages.asked.back(), "remove skin");
  // A tap on a row that can't be chosen does nothing; on an offer it installs.
  tap_slot(4);
  EXPECT_EQ(packages.asked.back(), "remove skin");
  // A tap both moves the cursor and acts at once, with no separate Start.
  tap_slot(2);
  EXPECT_EQ(packages.asked.back(), "install b");
  EXPECT_TRUE(lit(2));
}

TEST_F(DownloadsScreenTest, ABusyJobRedrawsOnTheTickAndBackLeaves) {
  run_frames(2);
  packages.state = Job("a", "Alpha", 1, 4);
  // No message is sent after the state changes, so the new percentage can only come from the
  // screen's own timed redraw, which must fall within this span.
  run_for(0.3);
  EXPECT_EQ(label(1), F("Working", {Value("Alpha"), Value(25)}));
  packages.state.Done = 3;
  run_for(0.3);
  EXPECT_EQ(label(1), F("Working", {Value("Alpha"), Value(75)}));
  press("Back");
  run_until_screen("ScreenTitleMenu", 120);
}

TEST_F(DownloadsScreenTest, PlayLinksWaitWhileItDownloads) {
  run_frames(2);
  // Gives an empty text when nothing holds play links back. The tests compare with "a download"
  // alone, so another reason for being busy doesn't fail them.
  const auto reason = [&] {
    return playlinks::PlayLinkBusy(sys.context<playlinks::PlayLinksContext>()).value_or("");
  };
  EXPECT_NE(reason(), "a download");
  packages.state = Job("a", "Alpha", 1, 4);
  EXPECT_EQ(reason(), "a download");
  press("Back");
  run_until_screen("ScreenTitleMenu", 120);
  // The fake's job is still running here, so it is leaving the downloads screen that ends the
  // wait, not the end of the download.
  EXPECT_NE(reason(), "a download");
}

class ServicesMenuTest : public ListScreenTest {
 public:
  ServicesMenuTest() : ListScreenTest({}, "ServicesMenu") {}
  // The themes are added before the screen opens, so they are there when it first builds its rows.
  // They join the theme already running: open(2) gives three to choose from.
  void open(int themes) {
    for (int i = 1; i <= themes; ++i) host.theme.add_theme("Theme" + std::to_string(i));
    host.screens.set_new_screen("ScreenQuorlavineMenu");
    run_frames(3);
  }
};

TEST_F(ServicesMenuTest, TheThemeListAndBackToTheThemeRow) {
  open(2);
  EXPECT_EQ(packages.asked, std::vector<std::string>{"check "});
  EXPECT_EQ(label(1), M("Downloads"));
  EXPECT_EQ(label(2), M("Theme"));
  EXPECT_EQ(value(2), host.theme.display_name());
  EXPECT_EQ(find<scene::Text>("ServicesMenu/Line").text(), M("Subtitle"));
  press("MenuDown");
  press("Start");
  EXPECT_EQ(find<scene::Text>("ServicesMenu/Line").text(), M("Themes"));
  EXPECT_TRUE(lit(1));
  EXPECT_EQ(value(1), M("ThemeInUse"));
  EXPECT_EQ(label(4), M("Back"));
  // Choosing the theme in use neither switches nor closes the list, so the Back that follows is
  // still pressed inside the theme list.
  press("Start");  // the running theme: nothing changes
  EXPECT_EQ(host.theme.theme_switches(), 0);
  press("Back");  // back to the own list, on the Theme row
  EXPECT_EQ(label(2), M("Theme"));
  EXPECT_TRUE(lit(2));
  press("Start");
  press("MenuDown");
  press("Start");
  EXPECT_EQ(host.theme.theme_switches(), 1);
  EXPECT_EQ(host.theme.current_theme(), "Theme1");
}

TEST_F(ServicesMenuTest, ALongThemeListScrollsWithItsCursor) {
  open(12);  // 13 themes and Back: more than the 6 rows a landscape screen shows
  press("MenuDown");
  press("Start");
  // Thirteen steps take the cursor from row 1 to row 14, which is Back. The window then starts at
  // 14 - 6 + 1 = 9, which puts that row in slot 6.
  for (int i = 0; i < 13; ++i) press("MenuDown");
  EXPECT_EQ(label(6), M("Back"));
  EXPECT_TRUE(lit(6));
  EXPECT_FALSE(has(slot(7)));  // six rows fit a landscape screen
  press("MenuDown");           // past the end: nothing
  EXPECT_EQ(label(6), M("Back"));
  press("Start");
  EXPECT_EQ(label(2), M("Theme"));
  EXPECT_TRUE(lit(2));
}

// The focused offer's banner, from the running local service through the banner cache.
struct BannerSite {
  LocalService service;
  // The handler reads this when a request arrives, so a test must fill it before any offer carries
  // a banner address.
  std::string picture;
  // Counts the requests that reach the local service, which tells a picture fetched again from one
  // taken from the cache. It is atomic so the handler can raise it while the test reads it.
  std::atomic<int> asked{0};
  BannerSite() {
    service.route("GET", "banners/*", [this](const LocalService::Request&) {
      ++asked;
      LocalService::Answer a;
      a.raw = picture;
      a.content_type = "image/png";
      return a;
    });
  }
  std::string banner_url(const std::string& name) const {
    return service.url() + "/api/v1/banners/" + name;
  }
};

// BannerSite comes first so that the local service is running before the screen is set up and
// stops only after the screen has gone.
class DownloadsBannerTest : public BannerSite, public DownloadsScreenTest {};

TEST_F(DownloadsBannerTest, TheFocusedOffersBannerFollowsTheCursor) {
  const std::optional<std::string> png =
      host.files.read(host.theme.graphic_path("ScreenSetBGFit 16_9.png"));
  ASSERT_TRUE(png.has_value());
  picture = *png;
  run_frames(2);
  auto& banner = find<scene::Sprite>("PackagesList/Banner");
  EXPECT_FALSE(banner.state().visible);
  packages.offers = {Offer("a", "Alpha"), Offer("b", "Beta")};
  packages.offers[0].Banner = banner_url("alpha.png");
  host.messages.broadcast(kPackagesChecked);
  // The fetch takes an unknown number of frames, so frames are run until the sprite shows instead
  // of for a fixed count.
  ASSERT_TRUE(PumpUntil([&] { run_frames(1); }, [&] { return banner.state().visible; }));
  EXPECT_EQ(banner.texture_path(), std::string(library::kBannerFolder) +
                                       library::BannerCacheName(banner_url("alpha.png")));
  EXPECT_EQ(asked.load(), 1);
  // Beta has none: the banner goes; back on Alpha it comes from the cache, nothing asked again.
  press("MenuDown");
  EXPECT_FALSE(banner.state().visible);
  // Only the two frames of the press pass before the check, with no waiting as on the first fetch,
  // so the picture has to be at hand already.
  press("MenuUp");
  EXPECT_TRUE(banner.state().visible);
  EXPECT_EQ(asked.load(), 1);
  // Landscape: 150 in from the right edge, 70 down.
  EXPECT_DOUBLE_EQ(banner.state().x, host.display.width() - 150);
  EXPECT_DOUBLE_EQ(banner.state().y, 70);
}

}  // namespace
}  // namespace qlv::tests
