// The online library screen: whose library it shows, its tabs and the Show row, the rows every
// page shares, an item's page that Back closes first, the way back, the update check as a page
// opens, a browser page beside its preview, the Themes page's rows from the package service, and
// the Songs page's rules for packs.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/screen_flow.hpp"
#include "frontend/later_subsystems.hpp"
#include "library/context.hpp"
#include "library/model.hpp"
#include "library/online_library/library_screen.hpp"
#include "library/online_library/pages.hpp"
#include "library/online_library/songs_page.hpp"
#include "look/look.hpp"
#include "look/rows_list.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/library/fake_packages.hpp"
#include "tests/library/library_rows.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::tests {
namespace {

using library::LibraryPack;

// Covers the library screen at two levels. Tables of cases call the rule functions directly, with
// no screen: accounts, wrapping, tab places, pack lines and answers read from JSON. The fixtures
// then run the screen itself over a fake package service, whose public fields are the state the
// pages read and whose asked list records the requests they make. A test that changes those fields
// while a page is open broadcasts a package message and runs frames before it looks at the rows
// again. A last group adds a page of its own to watch the calls a browser page receives.
online::Record Account(const std::string& username, bool library) {
  auto r = std::make_shared<online::AccountRecord>();
  r->player.username = username;
  r->player.display_name = username + " D";
  if (library) r->features["online_library"] = true;
  return r;
}

// Reduces records to usernames in their order, so a comparison covers order and count and a
// failure prints readable names.
std::vector<std::string> Names(const std::vector<online::Record>& records) {
  std::vector<std::string> out;
  for (const online::Record& r : records) out.push_back(r->player.username);
  return out;
}

TEST(LibraryAccounts, ProfilesFirstThenSidesNotListedYetAndInCreditModeOnlyTheSides) {
  // anna_side is a separate record with anna's username, so the case that lists her once can pass
  // only if duplicates are found by name and not by pointer.
  const online::Record anna = Account("anna", true), bo = Account("bo", true),
                       cy = Account("cy", false), anna_side = Account("anna", true);
  // In the first case the profiles give anna and drop cy, who lacks the feature, and then the
  // side's bo is appended. In credit mode the profiles are skipped altogether, so anna disappears
  // unless she is on a side, and the order is player 1, then player 2.
  const struct {
    bool credit;
    std::vector<online::Record> profiles;
    online::Record p1, p2;
    std::vector<std::string> want;
  } cases[] = {
      {false, {anna, cy}, bo, nullptr, {"anna", "bo"}},
      {false, {anna}, anna_side, bo, {"anna", "bo"}},  // the same username once
      {false, {cy}, nullptr, cy, {}},                  // no online library
      {true, {anna}, nullptr, bo, {"bo"}},             // profiles do not count
      {true, {}, bo, anna, {"bo", "anna"}},            // player 1's, then player 2's
  };
  for (const auto& c : cases)
    EXPECT_EQ(Names(library::LibraryAccounts(c.credit, c.profiles, c.p1, c.p2)), c.want);
}

// The index is unsigned, so a step of -1 from 0 must wrap to count - 1 (3 of 4) and not underflow.
// A count of 0 has nothing to step through and yields 0.
TEST(LibraryScreenRules, StepsWrapAroundBothWays) {
  const struct {
    std::size_t index;
    int d;
    std::size_t count, want;
  } cases[] = {{0, -1, 4, 3}, {3, 1, 4, 0},  {1, 1, 4, 2},
               {0, 1, 1, 0},  {0, -1, 2, 1}, {0, 1, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(library::WrapIndex(c.index, c.d, c.count), c.want) << c.index << " " << c.d;
}

// The third argument counts only when the first is true, and then it wins over the screen handed
// in. "X" stands where it must be ignored, so it would show up in the result if it were used.
TEST(LibraryScreenRules, TheWayBack) {
  EXPECT_EQ(library::LibraryWayBack(false, std::nullopt, "X"), "ScreenTitleMenu");
  EXPECT_EQ(library::LibraryWayBack(false, "ScreenSelectMusic", "X"), "ScreenSelectMusic");
  EXPECT_EQ(library::LibraryWayBack(true, "ScreenSelectMusic", "ScreenSelectMusicCasual"),
            "ScreenSelectMusicCasual");
}

TEST(LibraryScreenRules, TabsCentreThenKeepWithinTheirLimitsTheLeftWinning) {
  // Centred: 100 + 44 + 100 = 244, and (854 - 244) / 2 = 305. Narrowed: the limits leave 830 - 24
  // = 806, the tabs take 750, so each of the two gaps gets 56 / 2 = 28. In the third case 900 of
  // tabs exceed 806, the gap stops at 12 and the row runs past the right limit. In the last,
  // centring 212 in 300 would start at 44, so the left limit moves it to 160.
  const struct {
    std::vector<double> widths;
    double W, gap, left, right;
    std::vector<double> want;
    double want_gap;
  } cases[] = {
      {{100, 100}, 854, 44, 24, 830, {305, 449}, 44},           // centred
      {{250, 250, 250}, 854, 44, 24, 830, {24, 302, 580}, 28},  // narrowed gap
      {{400, 400, 100}, 854, 44, 24, 830, {24, 436, 848}, 12},  // never below 12
      {{100, 100}, 300, 44, 160, 276, {160, 272}, 12},          // the left limit wins
  };
  for (const auto& c : cases) {
    const library::TabPlaces p = library::PlaceTabs(c.widths, c.W, c.gap, c.left, c.right);
    // Vector equality compares the doubles exactly, which works because every expected place is a
    // whole number.
    EXPECT_EQ(p.left, c.want);
    EXPECT_DOUBLE_EQ(p.gap, c.want_gap);
  }
}

// The size is fixed at 2048 bytes, which the pack lines show as 2.0 KB.
LibraryPack MakePack(std::int64_t id, std::string title, std::string origin, int songs = 3) {
  LibraryPack p;
  p.id = id;
  p.title = std::move(title);
  p.origin = std::move(origin);
  p.song_count = songs;
  p.size_bytes = 2048;
  return p;
}

TEST(SongsPageRules, AllPacksTakeEachIdOnceSortedWithTheLibraryOnlyOnesCountedThere) {
  // Given a song count of 0 but two listed songs, so the 2 expected below has to come from
  // counting the list. Its size of 2048 is expected to come out as 0.
  LibraryPack own = MakePack(9, "mine", "community", 0);
  own.songs = {{"a", ""}, {"b", ""}};
  own.source = "owned";
  // Shares id 1 with the first list's pack under another title. The earlier list wins, so "Zed"
  // stays and "Zed again" is dropped.
  LibraryPack dup = MakePack(1, "Zed again", "community");
  const std::vector<LibraryPack> all = library::AllPacks(
      {MakePack(1, "Zed", "official"), MakePack(2, "alpha", "official")}, {dup}, {own});
  ASSERT_EQ(all.size(), 3u);
  // The order alpha, mine, Zed ignores case: a plain byte comparison would put the capital Z
  // first.
  EXPECT_EQ(all[0].title, "alpha");
  EXPECT_EQ(all[1].title, "mine");
  EXPECT_EQ(all[1].song_count, 2);
  EXPECT_EQ(all[1].size_bytes, 0);
  EXPECT_EQ(all[2].title, "Zed");
}

TEST(SongsPageRules, APacksLine) {
  LibraryPack p = MakePack(1, "P", "official", 12);
  p.games = {"dance", "pump"};
  // A null pointer and a pointer to an empty optional differ. Null leaves the state out of the
  // line, while the empty optional reads as a pack that can be installed, the same as "listed".
  const std::optional<std::string> here = "here", coming = "coming", listed = "listed", none;
  EXPECT_EQ(library::PackLine(p, nullptr), "12 songs · Dance, Pump");
  EXPECT_EQ(library::PackLine(p, &here), "12 songs · Dance, Pump · on this device");
  EXPECT_EQ(library::PackLine(p, &coming), "12 songs · Dance, Pump · installing");
  EXPECT_EQ(library::PackLine(p, &listed), "12 songs · Dance, Pump · install · 2.0 KB");
  // With no games the whole part goes, its separator included.
  p.games.clear();
  EXPECT_EQ(library::PackLine(p, &none), "12 songs · install · 2.0 KB");
}

TEST(SongsPageRules, UntrustedPackAnswersKeepOnlyFieldsOfTheirKind) {
  // Each wrong kind falls back on its own and does not reject the pack: the id "7" is read as a
  // number, the title 5 becomes empty, the 3 among the games and the 4 among the songs are
  // skipped, and the size "big" becomes 0. The bare 12 is no pack at all, while the entry with
  // just an id still counts, which makes two.
  const nlohmann::json list = nlohmann::json::parse(
      R"([{"id": "7", "title": 5, "games": ["dance", 3], "size_bytes": "big",
           "songs": [{"title": "S", "artist": null}, 4]}, 12, {"id": 8}])");
  const std::vector<LibraryPack> packs = library::PacksFromJson(list);
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_EQ(packs[0].id, 7);
  EXPECT_EQ(packs[0].title, "");
  EXPECT_EQ(packs[0].games, std::vector<std::string>{"dance"});
  EXPECT_EQ(packs[0].size_bytes, 0);
  ASSERT_EQ(packs[0].songs.size(), 1u);
  EXPECT_EQ(packs[0].songs[0].artist, "");
  // An object where a list belongs gives no packs instead of an exception.
  EXPECT_TRUE(library::PacksFromJson(nlohmann::json::object()).empty());
  // A banner the service names is a web address, never a file of the game's own.
  EXPECT_EQ(library::ServiceBanner("https://x/b.png", "/fb.png"), "https://x/b.png");
  EXPECT_EQ(library::ServiceBanner("/Save/Profiles/secret.png", "/fb.png"), "/fb.png");
  EXPECT_EQ(library::ServiceBanner("", "/fb.png"), "/fb.png");
}

// ---- The screen, with the package service a test's own

struct PackagesFake {
  // Held in a base of its own, listed before ScreenTest, because bases are constructed in that
  // order and destroyed in reverse. The fake therefore exists before the harness is given its
  // address and outlives it.
  FakePackages packages;
};

class LibraryScreenTest : public PackagesFake, public ScreenTest {
 public:
  explicit LibraryScreenTest(ScreenShape shape = kLandscape)
      : ScreenTest(
            {.shape = shape, .services = [this](ServiceSwaps& s) { s.packages = &packages; }}) {}
  const library::LibraryContext& cx() { return sys.context<library::LibraryContext>(); }

  void open() {
    host.screens.set_new_screen(library::kLibraryScreen);
    run_until_screen(library::kLibraryScreen, 120);
    run_frames(2);
  }
  std::shared_ptr<Look::RowsList> list(const char* name) { return RowsListNamed(sys, name); }
  // Both lists can be live at once with one of them hidden, so visibility decides which one the
  // player sees. Null when neither is shown, which the helpers below do not check for.
  std::shared_ptr<Look::RowsList> shown() {
    for (const char* name : {"WholeList", "BrowserList"}) {
      auto l = list(name);
      if (l && l->frame()->state().visible) return l;
    }
    return nullptr;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const Look::ListRow& r : shown()->rows()) out.push_back(r.text);
    return out;
  }
  std::string focused() { return FocusedText(*shown()); }
  const Look::ListRow* row(const std::string& text) { return RowOf(*shown(), text); }
  // Tabs are numbered from 1 and the loop ends at the first number without a label, so it needs no
  // count of pages.
  std::vector<std::string> tabs() {
    std::vector<std::string> out;
    for (int i = 1;
         auto* t = find_or_null<scene::Text>("Tabs/Tab" + std::to_string(i) + "/Label/Text"); ++i)
      out.push_back(t->text());
    return out;
  }
  void press(const char* button) {
    host.input.press(P1, button);
    run_frames(2);
  }
  // The cursor to the row of that text, with Down.
  void down_to(const std::string& text) {
    // Presses nothing when the row is already focused. The limit of 40 ends the search for a row
    // that is not there, and the assertion then names the row the cursor stopped on.
    for (int i = 0; i < 40 && focused() != text; ++i) press("MenuDown");
    ASSERT_EQ(focused(), text);
  }
};

TEST_F(LibraryScreenTest, ShowWrapsThroughThePagesAndAsksForUpdatesOnlyWhereThePageDoes) {
  open();
  // Without the outside pack archive there is no Find Packs page.
  EXPECT_EQ(tabs(), (std::vector<std::string>{"SONGS", "THEMES", "NOTESKINS", "CHARACTERS"}));
  EXPECT_TRUE(packages.asked.empty());  // Songs asks for nothing
  EXPECT_EQ(texts().front(), "Show");
  EXPECT_EQ(row("Show")->value, "Songs");
  // No account: the add-songs rows and the way to link one, then Back.
  EXPECT_NE(row("Link your Quorlavine account"), nullptr);
  EXPECT_EQ(texts().back(), "Back");
  down_to("Show");
  press("MenuRight");
  EXPECT_EQ(row("Show")->value, "Themes");
  EXPECT_EQ(focused(), "Show");
  // The recorded text ends in a space, so the comparison has to keep it.
  EXPECT_EQ(packages.asked, std::vector<std::string>{"check "});
  press("MenuLeft");  // back to Songs, which asks for nothing
  EXPECT_EQ(row("Show")->value, "Songs");
  // The count is what shows who asks: still 1 after returning to Songs, 2 after Characters, and
  // still 2 on Noteskins while a check is running.
  EXPECT_EQ(packages.asked.size(), 1u);
  press("MenuLeft");  // around to the last page
  EXPECT_EQ(row("Show")->value, "Characters");
  EXPECT_EQ(focused(), "Show");
  EXPECT_EQ(packages.asked.size(), 2u);
  // Set without a broadcast, since it is the opening of the next page that has to look at it.
  packages.state.Checking = true;
  press("MenuLeft");  // Noteskins does not ask while a check runs
  EXPECT_EQ(row("Show")->value, "Noteskins");
  EXPECT_EQ(packages.asked.size(), 2u);
}

TEST_F(LibraryScreenTest, TheGameUpdateRowOpensItsPage) {
  // Put in place before open(), so the row is there when the screen first builds its list.
  packages.update = GameUpdate{"2.0", true, true};
  open();
  const Look::ListRow* update = row("Quorlavine 2.0 is out");
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(update->value, "update to keep playing online");
  EXPECT_TRUE(update->warn);
  down_to("Quorlavine 2.0 is out");
  press("Start");
  EXPECT_EQ(packages.asked.back(), "open update");
}

TEST_F(LibraryScreenTest, BackLeavesToTheWayItCameAndClearsIt) {
  const struct {
    std::optional<std::string> handed;
    bool credit;
    std::string want;
  } cases[] = {{std::nullopt, false, "ScreenTitleMenu"},
               {"ScreenSelectMusic", false, "ScreenSelectMusic"},
               {"ScreenTitleMenu", true, ""}};
  // All cases run on one harness, so each also starts from what the previous one left behind.
  for (const auto& c : cases) {
    // The flag is captured by value because the function stays defined in the fixture's system
    // after the local table of cases is gone.
    sys.functions.define(fn::CreditMode, [credit = c.credit] { return credit; });
    cx().library_back = c.handed;
    open();
    // In credit mode the handed screen is ignored and the target is whatever SelectMusicOrCourse
    // gives, so the empty string in the table is not used.
    const std::string want = c.credit ? SelectMusicOrCourse(sys) : c.want;
    press("Back");
    run_until_screen(want, 120);
    // Cleared on leaving, or the next visit would return to a screen that this visit was given.
    EXPECT_EQ(cx().library_back, std::nullopt);
    EXPECT_EQ(cx().reload_then, want);
  }
}

TEST_F(LibraryScreenTest, LeavingWhileEveryongSongIsToBeReadGoesThroughTheReading) {
  // ReloadAll gives a reference to the flag the screen reads on leaving. While it is set, Back
  // goes to the reading screen first, lowers the flag and clears the package service's waiting
  // songs.
  library::ReloadAll(cx()) = true;
  open();
  press("Back");
  run_until_screen("ScreenQuorlavineReloadAll", 120);
  EXPECT_FALSE(library::ReloadAll(cx()));
  EXPECT_EQ(packages.asked.back(), "clear Songs");
}

TEST_F(LibraryScreenTest, ATapOnATabOpensItsPageAndOnTheShownOneDoesNothing) {
  open();
  const auto tap = [&](int tab) {
    // The point is the centre of the tab's touch area as it lies on the screen, so the tap follows
    // the layout instead of fixed coordinates.
    const ScreenBox box = BoxOnScreen(find<scene::Quad>("Tabs/Tab" + std::to_string(tab) + "/Hit"));
    Value p = Value::table(true);
    p.as_table().set("X", (box.left + box.right) / 2);
    p.as_table().set("Y", (box.top + box.bottom) / 2);
    host.messages.broadcast("TouchTap", p);
    run_frames(2);
  };
  tap(1);
  EXPECT_TRUE(packages.asked.empty());
  tap(2);
  EXPECT_EQ(row("Show")->value, "Themes");
  EXPECT_EQ(packages.asked, std::vector<std::string>{"check "});
}

// ---- The Themes page

class ThemesPageTest : public LibraryScreenTest {
 public:
  void open_themes() {
    open();
    down_to("Show");
    press("MenuRight");
  }
  // Gives a text of its own for a missing row, so a failure prints it instead of dereferencing
  // null, and a row whose value is empty stays distinct from no row.
  std::string value(const std::string& text) {
    const Look::ListRow* r = row(text);
    return r ? r->value : "(no row)";
  }
};

TEST_F(ThemesPageTest, TheBuiltInThemeReadsBuiltInOrInstalledWithItsUpdate) {
  open_themes();
  EXPECT_EQ(value("Quorlavine"), "built in · in use");
  EXPECT_FALSE(Look::Selectable(row("Quorlavine")));
  PackageOffer update = Offer(kBuiltInThemePackage, "Quorlavine", "update");
  update.Kind = "theme";
  packages.offers = {update};
  host.messages.broadcast(kPackagesChecked);
  run_frames(2);
  EXPECT_EQ(value("Quorlavine"), "built in · update · 2 KB");
  // The built-in theme's update is offered on its own row and is not counted among those that
  // Update all takes.
  EXPECT_EQ(row("Update all (1)"), nullptr);
  down_to("Quorlavine");
  press("Start");
  EXPECT_EQ(packages.asked.back(), std::string("install ") + kBuiltInThemePackage);
  // The fake does not install anything itself, so the test moves the package from offered to
  // installed by hand before it announces the change.
  packages.installed = {Package(kBuiltInThemePackage, "Quorlavine")};
  packages.offers.clear();
  host.messages.broadcast(kPackageInstalled);
  run_frames(2);
  EXPECT_EQ(value("Quorlavine"), "installed · in use");
}

TEST_F(ThemesPageTest, InstalledThemesAndOffersEachReadWhatCanBeDone) {
  const auto theme = [](InstalledPackage p, std::string folder, bool leaving = false) {
    p.Kind = "theme";
    p.Theme = std::move(folder);
    p.Leaving = leaving;
    return p;
  };
  const auto offer = [](std::string id, std::string title, std::string action) {
    PackageOffer o = Offer(std::move(id), std::move(title), std::move(action));
    o.Kind = "theme";
    return o;
  };
  // One package for each state: leaving at the next start, in use, able to be switched to, not
  // managed by the service, and one with no theme folder. The current theme's own name goes into
  // "Here", which is what makes it read as in use.
  packages.installed = {theme(Package("t.gone", "Gone"), "Gone", true),
                        theme(Package("t.here", "Here"), host.theme.current_theme()),
                        theme(Package("t.other", "Other"), "OtherFolder"),
                        theme(Package("t.hand", "Hand", false), "HandFolder"),
                        theme(Package("t.plain", "Plain"), "")};
  packages.offers = {offer("t.gone", "Gone", "update"), offer("t.new", "New", "install"),
                     offer("t.off", "Off", "remove"), offer("t.plain", "Plain", "update")};
  // 2 of 5 gives the 40%, and a wait of 2.5 seconds is shown as 3s.
  packages.state = Job("t.new", "New", 2, 5, 2.5);
  // The package alone does not make the folder a theme of the engine; it is added here so that the
  // switch at the end has something to switch to.
  host.theme.add_theme("OtherFolder");
  open_themes();
  EXPECT_EQ(value("Getting New"), "40% · again in 3s");
  EXPECT_TRUE(row("Getting New")->warn);
  // Counts the offers whose action is "update", t.gone and t.plain. The install offer for t.new
  // and the removal of t.off are left out.
  EXPECT_EQ(value("Update all (2)"), "");
  EXPECT_EQ(value("Gone"), "removed when the game restarts");
  EXPECT_TRUE(row("Gone")->dim);
  EXPECT_FALSE(Look::Selectable(row("Gone")));
  EXPECT_EQ(value("Here"), "installed · in use");
  EXPECT_EQ(value("Other"), "installed · use it");
  EXPECT_EQ(row("Hand"), nullptr);  // put here by hand
  EXPECT_EQ(row("Off"), nullptr);
  EXPECT_EQ(value("New"), "install · 2 KB");
  EXPECT_EQ(value("Plain"), "update · 2 KB");
  // Sorted by title after the built-in theme's own place among them.
  std::vector<std::string> order;
  // Picks out the theme rows alone, so the rows for progress, updates and Back do not matter to
  // the order checked.
  for (const std::string& t : texts())
    if (t == "Gone" || t == "Here" || t == "New" || t == "Other" || t == "Plain" ||
        t == "Quorlavine")
      order.push_back(t);
  EXPECT_EQ(order,
            (std::vector<std::string>{"Gone", "Here", "New", "Other", "Plain", "Quorlavine"}));
  // While busy no reload row; once idle it shows.
  packages.reload.Theme = true;
  host.messages.broadcast(kPackagesChecked);
  run_frames(2);
  EXPECT_EQ(row("Reload the theme now"), nullptr);
  // A fresh state drops the running job, which is all that held the reload row back: the reload
  // flag has been set since before the last check.
  packages.state = PackageState{};
  host.messages.broadcast(kPackagesChecked);
  run_frames(2);
  EXPECT_EQ(value("Reload the theme now"), "to use its update");
  down_to("Update all (2)");
  press("Start");
  // Looks at the last two requests, because the list also holds whatever was asked earlier.
  EXPECT_EQ(std::vector<std::string>(packages.asked.end() - 2, packages.asked.end()),
            (std::vector<std::string>{"install t.gone", "install t.plain"}));
  down_to("Other");
  press("Start");
  // The switch goes by the package's theme folder, not by its id "t.other" or its title.
  EXPECT_EQ(host.theme.current_theme(), "OtherFolder");
}

TEST_F(ThemesPageTest, StateRowsAndNoService) {
  packages.state.Error = "No network";
  open_themes();
  EXPECT_EQ(value("Couldn't check for updates"), "No network");
  // Replacing the whole state also drops the error, so the checking row is tested without it.
  packages.state = PackageState{};
  packages.state.Checking = true;
  host.messages.broadcast(kPackagesChecked);
  run_frames(2);
  EXPECT_NE(row("Checking for updates…"), nullptr);
  down_to("Check for updates");
  press("Start");
  EXPECT_EQ(packages.asked.back(), "check ");
}

class NoPackagesTest : public ScreenTest {
 public:
  // Built straight on ScreenTest, since LibraryScreenTest would put its fake in the place of the
  // service that has to be absent here.
  NoPackagesTest() : ScreenTest({.without = {.packages = true}}) {}
};

TEST_F(NoPackagesTest, TheThemesPageSaysDownloadsArentAvailable) {
  host.screens.set_new_screen(library::kLibraryScreen);
  run_until_screen(library::kLibraryScreen, 120);
  run_frames(2);
  host.input.press(P1, "MenuRight");  // Show is the first row
  run_frames(3);
  std::vector<std::string> texts;
  for (const Look::ListRow& r : RowsListNamed(sys, "WholeList")->rows()) texts.push_back(r.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Show", "Downloads aren't available on this device",
                                             "Back"}));
}

// ---- A browser page beside its preview

struct BrowserSeen {
  std::vector<std::string> shown;  // the focused row's text ("" for none) on every redraw
  // Counts calls of the page's row builder, so a test can tell that a hidden page was not built.
  int rows_built = 0;
};

class BrowserPageTest : public LibraryScreenTest {
 public:
  explicit BrowserPageTest(ScreenShape shape = kLandscape) : LibraryScreenTest(shape) {}
  void SetUp() override {
    LibraryScreenTest::SetUp();
    // Replaces the function that lists the pages and has to be in place before open(). It calls
    // BuildPages first and appends to the result, so the normal pages keep their positions and the
    // new one comes last. The callbacks share seen by pointer, so the record lasts as long as any
    // of them.
    library::PageList(cx()) = [seen = seen_](const library::LibraryContext& c,
                                             const library::PagesArgs& args) {
      std::vector<library::LibraryPage> pages = library::BuildPages(c, args);
      auto browser = std::make_shared<library::PageBrowser>();
      browser->preview = std::make_unique<scene::Frame>(scene::Frame::make().name("Swatch"));
      browser->rows = [seen](std::vector<Look::ListRow>& rows) {
        ++seen->rows_built;
        for (const char* name : {"Red", "Blue"}) {
          Look::ListRow r;
          r.text = name;
          r.browse = true;
          r.data = Value(std::string("colour ") + name);
          rows.push_back(std::move(r));
        }
      };
      browser->show = [seen](const Look::ListRow* row) {
        // Prefers the row's data to its text, so "colour Red" shows that the page got back the row
        // it built, data included. A row without data, such as Show, is recorded by its text, and
        // no row as an empty string.
        seen->shown.push_back(row ? row->data.is_nil() ? row->text : row->data.to_plain_text()
                                  : "");
      };
      seen->size = {args.browser.width, args.browser.height};
      library::LibraryPage page;
      page.label = "Swatches";
      // Makes the opening of this page ask for updates, which the single recorded check confirms.
      page.check = true;
      page.browser = browser;
      page.installed = [seen] { seen->installed = true; };
      pages.push_back(std::move(page));
      return pages;
    };
  }
  struct Seen : BrowserSeen {
    std::pair<double, double> size;
    bool installed = false;
  };
  std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
};

TEST_F(BrowserPageTest, TheBrowserListAndItsBoxShowOnlyWithTheirPage) {
  open();
  EXPECT_EQ(tabs(),
            (std::vector<std::string>{"SONGS", "THEMES", "NOTESKINS", "CHARACTERS", "SWATCHES"}));
  // The box's size as the layout gives it in landscape: W − floor(W/2) − 96 by min(296, H − 70 −
  // 112).
  EXPECT_DOUBLE_EQ(seen_->size.first, 854 - 427 - 96);
  EXPECT_DOUBLE_EQ(seen_->size.second, 296);
  EXPECT_FALSE(find("Preview").state().visible);
  EXPECT_EQ(seen_->rows_built, 0);  // a hidden list builds no rows of another page
  down_to("Show");
  press("MenuLeft");  // around to the last page
  EXPECT_EQ(row("Show")->value, "Swatches");
  EXPECT_FALSE(find("WholeList").state().visible);
  EXPECT_TRUE(find("BrowserList").state().visible);
  EXPECT_TRUE(find("Preview").state().visible);
  // The box carries the page's position, and this page is the fifth after the four normal ones.
  EXPECT_TRUE(find("Preview/Box5").state().visible);
  EXPECT_TRUE(has("Preview/Box5/Swatch"));
  EXPECT_EQ(focused(), "Show");
  EXPECT_EQ(seen_->shown.back(), "Show");
  EXPECT_EQ(packages.asked, std::vector<std::string>{"check "});
  press("MenuDown");
  EXPECT_EQ(seen_->shown.back(), "colour Red");  // the page's own fields come back
  // The page supplies only Red and Blue; the screen puts Show before them and Back after them.
  EXPECT_EQ(texts(), (std::vector<std::string>{"Show", "Red", "Blue", "Back"}));
  host.messages.broadcast(kPackageInstalled);
  run_frames(1);
  EXPECT_TRUE(seen_->installed);
  // Returns the cursor to Show, the row on which left and right change the page.
  press("MenuUp");
  press("MenuRight");  // around to Songs: the whole-width list again
  EXPECT_TRUE(find("WholeList").state().visible);
  EXPECT_FALSE(find("Preview").state().visible);
  EXPECT_EQ(focused(), "Show");
}

class PortraitBrowserPageTest : public BrowserPageTest {
 public:
  PortraitBrowserPageTest() : BrowserPageTest(kPortrait) {}
};

TEST_F(PortraitBrowserPageTest, TheBoxStandsOverTheListOnATallScreen) {
  open();
  EXPECT_DOUBLE_EQ(seen_->size.first, 640 - 72);
  EXPECT_DOUBLE_EQ(seen_->size.second, 240);
  // Its top 16 over the first row, under the tabs (which stand under the header's title and the
  // touch Back button where there is one); the browser list's first row 258 under that first row.
  const double first = std::max(102.0, Look::BackButtonBottom(sys) - 36) + 56;
  // The frame's y is its centre: with the first row at 158, the top is 142 and half of the height
  // of 240 brings it to 262. The list below then starts at 158 + 258 = 416, which is 34 under the
  // box's lower edge at 382.
  EXPECT_DOUBLE_EQ(find("Preview").state().y, first - 16 + 120);
  EXPECT_DOUBLE_EQ(list("BrowserList")->measures().top, first + 258);
}

}  // namespace
}  // namespace qlv::tests
