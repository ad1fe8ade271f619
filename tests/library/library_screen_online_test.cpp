// The online library screen against the running local service, with the host's own library and
// package services: a pack's page installs the pack (adding it to the account's library) and
// takes it off again, Install all asks twice, the music download mode, a refused addition's
// message, and the Themes page installing a theme, switching to it and taking its update.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/context.hpp"
#include "library/model.hpp"
#include "library/online_library/library_screen.hpp"
#include "look/rows_list.hpp"
#include "platform/packages.hpp"
#include "scene/frame.hpp"
#include "tests/library/library_rows.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/player_numbers.hpp"
#include "tests/support/library_catalog.hpp"
#include "tests/support/library_packs.hpp"
#include "tests/support/package_offers.hpp"

namespace qlv::tests {
namespace {

// Tests press buttons on the screen and check two sides: the rows a player reads, and what the
// model or the service helpers then hold. Three helpers feed the service: one lists packs, one
// supplies their files and one offers packages. open() has to run before row() or focused(), since
// both read the screen's live list. Service answers take time, so steps that wait on one use
// pump() with a condition instead of a fixed count of frames.
std::string NightSongIni() {
  return "[Song]\nTitle=Night Drive\nMusic=music.ogg\nMusicLength=60\nBPMs=0=120\n\n"
         "[Chart Easy]\nStepsType=dance-single\nMeter=2\nNotes=1000 0100 0010 0001;\n";
}

class LibraryOnlineTest : public OnlineTest {
 public:
  // The three helpers take the service that the base class brings, so the base has to be
  // constructed first. Both accounts carry the online_library feature; without it an account has
  // no library to show.
  LibraryOnlineTest()
      : OnlineTest(kLandscape, false, true), catalog(service), files(service), offers(service) {
    service.add_account({"cleo", "Cleo", {{"online_library", true}}});
    service.add_account({"dana", "Dana", {{"online_library", true}}});
    // The id ties a pack's two halves together: the catalogue lists 12 and 14, and the files are
    // stored under the same ids. The files are added for cleo, the account that SetUp signs in.
    for (const auto& [id, title] : {std::pair{12, "Night Pack"}, std::pair{14, "Lantern Pack"}}) {
      files.add("cleo",
                {id,
                 title,
                 {{"Night Drive",
                   "music.ogg",
                   {{"song.ini", NightSongIni()}, {"music.ogg", std::string(4000, 'm')}}}}});
      catalog.add({id, title, "official", {"dance"}, 4000, "", {{"Night Drive", "Nova"}}});
    }
  }
  // A failed assertion here keeps the test body from running, so no test goes on without cleo
  // signed in. The player joins before the sign-in that names them.
  void SetUp() override {
    OnlineTest::SetUp();
    join({P1});
    ASSERT_TRUE(sign_in(P1, "cleo"));
  }
  const library::LibraryContext& cx() { return sys.context<library::LibraryContext>(); }
  void open() {
    host.screens.set_new_screen(library::kLibraryScreen);
    run_until_screen(library::kLibraryScreen, 120);
  }
  // Null until the screen has a live list of that name, and row() and focused() dereference it
  // unchecked.
  std::shared_ptr<Look::RowsList> shown() { return RowsListNamed(sys, "WholeList"); }
  // The pointer leads into the list's own rows, so the tests look a row up again after each step
  // instead of keeping it across a rebuild.
  const Look::ListRow* row(const std::string& text) { return RowOf(*shown(), text); }
  std::string focused() { return FocusedText(*shown()); }
  bool until_row(const std::string& text) {
    return pump([&] { return row(text) != nullptr; });
  }
  void press(const char* button) {
    host.input.press(P1, button);
    run_frames(2);
  }
  // The 40 presses bound the loop when the row is missing. A failed ASSERT_EQ leaves this helper
  // but not the test that called it, so later lines of the test still run.
  void down_to(const std::string& text) {
    for (int i = 0; i < 40 && focused() != text; ++i) press("MenuDown");
    ASSERT_EQ(focused(), text);
  }
  void up_to(const std::string& text) {
    for (int i = 0; i < 40 && focused() != text; ++i) press("MenuUp");
    ASSERT_EQ(focused(), text);
  }

  LibraryCatalog catalog;
  LibraryPacks files;
  PackageOffers offers;
};

TEST_F(LibraryOnlineTest, APacksPageInstallsItAndTakesItOffAndBackClosesItFirst) {
  open();
  ASSERT_TRUE(until_row("Night Pack"));
  // The size is the catalogue's 4000 bytes over 1024, 3.906, shown with one decimal.
  EXPECT_EQ(row("Night Pack")->value, "1 songs · Dance · install · 3.9 KB");
  EXPECT_EQ(row("Library of"), nullptr);  // one account
  down_to("Night Pack");
  press("Start");
  ASSERT_TRUE(until_row("Night Drive  ·  Nova"));
  EXPECT_TRUE(row("Night Drive  ·  Nova")->dim || row("Night Drive  ·  Nova")->bright);
  down_to("Install on this device");
  press("Start");
  // Added to the account's library, then on this device.
  ASSERT_TRUE(pump([&] { return catalog.library("cleo") == std::vector<std::int64_t>{12}; }));
  ASSERT_TRUE(pump([&] { return row("On this device") != nullptr; }, 20));
  EXPECT_EQ(row("Message"), nullptr);
  EXPECT_TRUE(library::Installed(cx(), 12));
  // The pack's own music row, in mode "on_play".
  ASSERT_NE(row("Music"), nullptr);
  EXPECT_EQ(row("Music")->value, "downloads when played");
  down_to("On this device");
  press("Start");
  // The first Start changes the row under the cursor into the question, so the second press
  // confirms without any move in between.
  EXPECT_EQ(focused(), "Remove it from this device?");
  press("Start");
  ASSERT_TRUE(pump([&] { return row("Install on this device") != nullptr; }));
  EXPECT_FALSE(library::Installed(cx(), 12));
  // Back closes the pack's page, and then leaves.
  press("Back");
  // The Filter row belongs to the list of packs, so its return shows that the pack's page closed
  // while the library screen stayed on top. The next Back is the one that leaves.
  ASSERT_TRUE(until_row("Filter"));
  EXPECT_EQ(top_screen(), library::kLibraryScreen);
  press("Back");
  run_until_screen("ScreenTitleMenu", 300);
}

TEST_F(LibraryOnlineTest, InstallAllAsksTwiceAndTheMusicModeChangesWhatItSays) {
  open();
  ASSERT_TRUE(until_row("Install all packs"));
  EXPECT_EQ(row("Install all packs")->value, "2 not on this device");
  down_to("Music");
  EXPECT_EQ(row("Music")->value, "downloads when played");
  press("MenuRight");
  EXPECT_EQ(row("Music")->value, "downloads right away");
  EXPECT_EQ(library::Downloads(cx()), "all");
  down_to("Install all packs");
  press("Start");
  ASSERT_NE(row("Install all 2 packs?"), nullptr);
  // Two packs of 4000 bytes make 8000, and 8000 / 1024 = 7.81.
  EXPECT_EQ(row("Install all 2 packs?")->value, "7.8 KB · press again");
  EXPECT_FALSE(library::Installed(cx(), 12));  // one press installs nothing
  press("Start");
  // The account's library is waited for first: the confirming press has to add both packs there as
  // well as install them.
  ASSERT_TRUE(pump([&] { return catalog.library("cleo").size() == 2; }));
  EXPECT_TRUE(library::Installed(cx(), 12));
  EXPECT_TRUE(library::Installed(cx(), 14));
  // Both wordings have to be gone. Checking one alone would also pass while the row merely changed
  // between the offer and its question.
  ASSERT_TRUE(pump([&] {
    return row("Install all packs") == nullptr && row("Install all 2 packs?") == nullptr;
  }));
  up_to("Music");
  press("MenuLeft");
  EXPECT_EQ(library::Downloads(cx()), "on_play");
}

TEST_F(LibraryOnlineTest, LibraryOfShowsWithTwoAccountsAndStepsThroughThemBothWays) {
  // Only dana owns this pack, so its row can appear only once her library is the one shown and has
  // been read.
  catalog.own("dana", {30, "Dana's Own", "community", {"dance"}, 0, "", {{"Mine", ""}}});
  host.game.join_player(P2);  // player 1 stays, signed in
  // Once the client has learnt the second account's features.
  ASSERT_TRUE(sign_in(P2, "dana"));
  const auto& players = online::AccountsOf(sys.context<online::OnlineContext>()).players;
  // The player entry can exist before its features are known, so the wait covers both. The screen
  // opens afterwards, because an account without the feature is not among those it steps through.
  ASSERT_TRUE(pump([&] {
    const auto it = players.find("P2");
    return it != players.end() && online::AccountFeature(it->second.get(), "online_library");
  }));
  open();
  ASSERT_TRUE(until_row("Library of"));
  EXPECT_EQ(row("Library of")->value, "Cleo");
  down_to("Library of");
  press("MenuRight");
  EXPECT_EQ(row("Library of")->value, "Dana");
  ASSERT_TRUE(until_row("Dana's Own"));  // her library read
  press("MenuRight");                    // around to the first
  EXPECT_EQ(row("Library of")->value, "Cleo");
  press("MenuLeft");  // and back the other way
  EXPECT_EQ(row("Library of")->value, "Dana");
}

TEST_F(LibraryOnlineTest, ARefusedAdditionStaysOnTopAfterTheInstallStarted) {
  catalog.refuse_additions("Your library is full.");
  open();
  ASSERT_TRUE(until_row("Night Pack"));
  down_to("Night Pack");
  press("Start");
  down_to("Install on this device");
  press("Start");
  // The refusal concerns the account's library, not the device: the message row appears and pack
  // 12 is installed all the same. Waiting for two library requests lets the screen read the
  // library again, which must not clear the message.
  ASSERT_TRUE(pump(
      [&] { return row("Your library is full.") != nullptr && catalog.asked("library") >= 2; }));
  EXPECT_TRUE(row("Your library is full.")->warn);
  EXPECT_TRUE(library::Installed(cx(), 12));
  press("Back");  // the pack's page closes; the message stays on every page
  ASSERT_TRUE(until_row("Filter"));
  EXPECT_EQ(shown()->rows().front().text, "Your library is full.");
}

TEST_F(LibraryOnlineTest, TheThemesPageInstallsAndUpdates) {
  offers.offer({"qlv.theme.neon", "theme", "Neon", "1", {{"theme.ini", "version=1"}}});
  open();
  ASSERT_TRUE(until_row("Filter"));
  up_to("Show");
  press("MenuRight");
  ASSERT_TRUE(until_row("Neon"));
  EXPECT_EQ(row("Neon")->value, "install · 1 KB");
  down_to("Neon");
  press("Start");
  // The row is tested for null before its value is read, since the pump runs while the list may be
  // rebuilt.
  ASSERT_TRUE(pump([&] { return row("Neon") && row("Neon")->value.starts_with("installed"); }, 30));
  EXPECT_EQ(row("Neon")->value, "installed · use it");
  // The same id with version 2 replaces the offer on the service. The screen learns of it through
  // the check below, which turns the row from installed to update.
  offers.offer({"qlv.theme.neon", "theme", "Neon", "2", {{"theme.ini", "version=2"}}});
  down_to("Check for updates");
  press("Start");
  ASSERT_TRUE(pump([&] { return row("Neon") && row("Neon")->value == "update · 1 KB"; }, 30));
  up_to("Neon");
  press("Start");
  ASSERT_TRUE(pump([&] { return row("Neon") && row("Neon")->value.starts_with("installed"); }, 30));
  // One request for the first install and one for the update; a third would mean a package was
  // fetched again without need.
  EXPECT_EQ(offers.asked("qlv.theme.neon"), 2);
}

// An installed theme joins the engine's themes: the Themes page switches the game to it, which
// starts again from its first screen in it, and the services menu switches back.
TEST_F(LibraryOnlineTest, AnInstalledThemeIsSwitchedToAndBack) {
  offers.offer({"qlv.theme.neon", "theme", "Neon", "1", {{"theme.ini", "version=1"}}});
  // Read before the switch, so the screen expected after both switches is the one the starting
  // theme names.
  const std::string first = host.theme.metric("Common", "FirstScreen").as_text();
  open();
  ASSERT_TRUE(until_row("Filter"));
  up_to("Show");
  press("MenuRight");
  ASSERT_TRUE(until_row("Neon"));
  down_to("Neon");
  press("Start");
  ASSERT_TRUE(pump([&] { return row("Neon") && row("Neon")->value == "installed · use it"; }, 30));
  const std::vector<std::string> themes = host.theme.selectable_themes();
  // The installed theme is listed by its package id, while the name shown to players comes from
  // display_name_of.
  EXPECT_EQ(themes, (std::vector<std::string>{"Quorlavine", "qlv.theme.neon"}));
  EXPECT_EQ(host.theme.display_name_of("qlv.theme.neon"), "Neon");

  press("Start");
  EXPECT_EQ(host.theme.theme_switches(), 1);
  EXPECT_EQ(host.theme.current_theme(), "qlv.theme.neon");
  run_until_screen(first, 60);
  EXPECT_EQ(top_screen(), first);

  // Back through the services menu: its Theme row names the running theme, its list the others.
  host.screens.set_new_screen("ScreenQuorlavineMenu");
  run_until_screen("ScreenQuorlavineMenu", 60);
  run_frames(3);
  // Finds the actor anew on each call, as the same row paths hold other texts once Start has
  // opened the list of themes.
  const auto text = [&](const std::string& path) { return find<scene::Text>(path).text(); };
  EXPECT_EQ(text("ServicesMenu/Row2/Value"), "Neon");
  press("MenuDown");
  press("Start");
  EXPECT_EQ(text("ServicesMenu/Row1/Label"), "Quorlavine");
  EXPECT_EQ(text("ServicesMenu/Row2/Label"), "Neon");
  // No move comes before this press: it counts on the cursor standing on Row1, the Quorlavine
  // entry.
  press("Start");
  EXPECT_EQ(host.theme.theme_switches(), 2);
  EXPECT_EQ(host.theme.current_theme(), "Quorlavine");
  run_until_screen(first, 60);
  EXPECT_EQ(top_screen(), first);
}

}  // namespace
}  // namespace qlv::tests
