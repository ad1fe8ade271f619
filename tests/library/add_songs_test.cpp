// Songs of the player's own: where songs go on each kind of device, the steps and sentences,
// where PLAY and EDIT lead, Load songs and what it remembers, the library's Songs page rows, and
// the add-songs screen with and without songs, reading the Songs folder again for real.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frontend/later_subsystems.hpp"
#include "library/add_songs.hpp"
#include "library/context.hpp"
#include "look/later_subsystems.hpp"
#include "look/rows_list.hpp"
#include "platform/display.hpp"
#include "platform/songs.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::tests {
namespace {

// A device whose songs go in through the Files app: no path, only the device's name for the
// sentences.
SongsFolder InFilesApp(std::string device) {
  SongsFolder f;
  f.FilesApp = true;
  f.Device = std::move(device);
  return f;
}

// A device with a Songs folder the player can reach by path; FilesApp keeps its default.
SongsFolder InFolder(std::string path) {
  SongsFolder f;
  f.Path = std::move(path);
  return f;
}

class AddSongsTest : public ScreenTest {
 public:
  AddSongsTest() : ScreenTest({}) {}
  const library::LibraryContext& cx() { return sys.context<library::LibraryContext>(); }
  std::string W(const char* key) { return host.theme.get_string("QLVAddSongs", key); }
  // Sets all that the add-songs code asks about the device. An empty optional stands for an engine
  // without the hook, while SongsFolder{} is a hook that reports no place; the two lead to
  // different answers on iOS. Online is defined anew on each call, so a case doesn't inherit the
  // one before.
  void device(std::optional<SongsFolder> hook, const char* platform, bool online = false) {
    host.display.set_songs_folder(std::move(hook));
    host.display.set_platform(platform);
    sys.functions.define(fn::Online, [online] { return online; });
  }
};

TEST_F(AddSongsTest, WhereSongsGoAndWhatThePlayerIsTold) {
  const struct {
    // Inputs are the hook, the platform and being online; the rest is what the library must
    // answer. One flag, steps, serves both Steps and Place, since they have a value in the same
    // cases.
    std::optional<SongsFolder> hook;
    const char* platform;
    bool online;
    library::SongsPlace where;
    bool steps;
    // The theme's key for the sentence, not the sentence itself; W looks it up when the case is
    // checked.
    const char* cant;
    bool possible;
  } cases[] = {
      {InFilesApp("iPad"), "iOS", true, {true, "iPad", ""}, true, "CantAdd", true},
      {InFolder("/home/me/Songs"),
       "linux",
       false,
       {false, "", "/home/me/Songs"},
       true,
       "CantAdd",
       true},
      {SongsFolder{}, "linux", false, {}, false, "CantAdd", false},
      // No place reported on an iPhone that is not online: go online first.
      {SongsFolder{}, "iOS", false, {}, false, "GoOnline", true},
      {SongsFolder{}, "iOS", true, {}, false, "CantAdd", false},
      // An engine without the hook: every iPhone and iPad has the Files app.
      {std::nullopt, "iOS", true, {true, "", ""}, true, "CantAdd", true},
      {std::nullopt, "Android", false, {}, false, "CantAdd", false},
  };
  for (const auto& c : cases) {
    device(c.hook, c.platform, c.online);
    library::SongsPlace want = c.where;
    // Without a hook no device name is known, so the theme's general word stands in. The table
    // can't hold it as a constant, as it comes from the loaded theme.
    if (!c.hook && want.files) want.device = W("AnyDevice");
    const std::string what = std::string(c.platform) + (c.hook ? " hook" : " no hook");
    EXPECT_EQ(library::Where(cx()), want) << what;
    EXPECT_EQ(library::Steps(cx()).has_value(), c.steps) << what;
    EXPECT_EQ(library::Place(cx()).has_value(), c.steps) << what;
    EXPECT_EQ(library::Cant(cx()), W(c.cant)) << what;
    EXPECT_EQ(library::Possible(cx()), c.possible) << what;
  }
  // In credit mode a cabinet's songs are its operator's.
  device(InFolder("/srv/Songs"), "linux");
  // The folder set just before would make adding possible, as the table's second case shows, so
  // the false below is due to credit mode alone.
  sys.functions.define(fn::CreditMode, [] { return true; });
  EXPECT_FALSE(library::Possible(cx()));
}

TEST_F(AddSongsTest, TheStepsForEachPlace) {
  device(InFilesApp("iPad"), "iOS");
  // The Files app takes four steps, with the device's name filled into the second; a folder takes
  // three, with its path in the first. The last step differs as well: StepLoadTap here, StepLoad
  // for the folder.
  EXPECT_EQ(library::Steps(cx()),
            (std::vector<std::string>{W("StepFiles"), FormatPrintf(W("StepGoTo"), {Value("iPad")}),
                                      W("StepPut"), W("StepLoadTap")}));
  EXPECT_EQ(library::Notes(cx()), W("NotesFiles"));
  EXPECT_EQ(library::Place(cx()), FormatPrintf(W("PlaceFiles"), {Value("iPad")}));
  device(InFolder("/home/me/Songs"), "linux");
  EXPECT_EQ(library::Steps(cx()),
            (std::vector<std::string>{FormatPrintf(W("StepFolder"), {Value("/home/me/Songs")}),
                                      W("StepPut"), W("StepLoad")}));
  EXPECT_EQ(library::Notes(cx()), W("NotesFolder"));
  // Only 1 takes the singular sentence; 0 is worded like the larger numbers.
  for (int n : {0, 1, 2, 40})
    EXPECT_EQ(library::CountText(cx(), n),
              FormatPrintf(W(n == 1 ? "OneSong" : "SomeSongs"), {Value(n)}));
}

TEST_F(AddSongsTest, WherePlayAndEditLead) {
  // With no songs, PLAY and EDIT would lead to the add-songs screen instead, so the checks below
  // need some loaded.
  ASSERT_GT(host.songs.songs().size(), 0u);
  const std::string profiles = sys.branch.ask("AllowScreenSelectProfile");
  EXPECT_EQ(library::PlayScreen(cx()), profiles);
  EXPECT_EQ(library::EditScreen(cx()), "ScreenEditMenu");
  // FromEdit and FromPlay note where the player came from, and Next reads that note to tell where
  // to go on to.
  library::FromEdit(cx());
  EXPECT_EQ(library::Next(cx()), "ScreenEditMenu");
  EXPECT_EQ(library::BackScreen(cx()), sys.branch.ask("TitleMenu"));
  library::FromPlay(cx());
  EXPECT_EQ(library::Next(cx()), profiles);
  // A back screen set by hand wins over the title menu until the next FromPlay, which must clear
  // it; otherwise a later visit from PLAY would go back to the library.
  library::AddSongs(cx()).back = "ScreenQuorlavineLibrary";
  EXPECT_EQ(library::BackScreen(cx()), "ScreenQuorlavineLibrary");
  library::FromPlay(cx());
  EXPECT_EQ(library::AddSongs(cx()).back, std::nullopt);
  host.songs.clear();
  // Asked through the named functions this time, the way in that other code has to the same
  // answers. Both buttons now lead to the add-songs screen.
  EXPECT_TRUE(sys.functions.call(fn::AddSongs::None));
  EXPECT_EQ(sys.functions.call(fn::AddSongs::PlayScreen), "ScreenQuorlavineAddSongs");
  EXPECT_EQ(sys.functions.call(fn::AddSongs::EditScreen), "ScreenQuorlavineAddSongs");
}

TEST_F(AddSongsTest, LoadSongsIsTakenOnceAndOnlyByItsOwnScreen) {
  // The count of songs found is kept with the name of the screen that asked for the loading.
  // Another screen gets nothing, and its asking still uses the note up, so an old count can't turn
  // up later.
  library::AddSongs(cx()).loaded = library::AddSongsState::Loaded{3, "ScreenQuorlavineLibrary"};
  EXPECT_EQ(library::TakeLoaded(cx(), "ScreenQuorlavineAddSongs"), std::nullopt);
  EXPECT_EQ(library::AddSongs(cx()).loaded, std::nullopt);  // cleared all the same
  library::AddSongs(cx()).loaded = library::AddSongsState::Loaded{3, "ScreenQuorlavineAddSongs"};
  EXPECT_EQ(library::TakeLoaded(cx(), "ScreenQuorlavineAddSongs"), 3);
  // The second taking finds nothing: the count is told once.
  EXPECT_EQ(library::TakeLoaded(cx(), "ScreenQuorlavineAddSongs"), std::nullopt);
}

TEST_F(AddSongsTest, TheLibrarySongsPageRows) {
  // A live screen is needed first, because the row's action at the end moves on to another one.
  host.screens.set_new_screen("ScreenTitleMenu");
  run_until_screen("ScreenTitleMenu", 60);
  std::vector<Look::ListRow> rows;
  int left = 0;
  device(SongsFolder{}, "linux");
  // The callback counts how often the page is left; the rows are added to the list it is given.
  library::LibraryRows(cx(), rows, [&left] { ++left; });
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, W("CantAdd"));
  EXPECT_TRUE(rows[0].info);
  // Emptied by hand so that the indexes below count from this call's first row.
  rows.clear();
  device(InFolder("/home/me/Songs"), "linux");
  library::LibraryRows(cx(), rows, [&left] { ++left; });
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].text, W("RowHow"));
  EXPECT_TRUE(rows[0].accent && rows[0].focus);
  EXPECT_EQ(rows[1].value, "/home/me/Songs");
  EXPECT_EQ(rows[1].text, W("RowWhereFolder"));
  EXPECT_EQ(rows[2].value, library::CountText(cx(), static_cast<int>(host.songs.songs().size())));
  // Choosing the row leaves the library page once, notes the library as the screen to come back
  // to, and opens the add-songs screen.
  rows[0].action(std::nullopt);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(library::AddSongs(cx()).back, "ScreenQuorlavineLibrary");
  run_until_screen("ScreenQuorlavineAddSongs", 60);
}

class AddSongsScreenTest : public AddSongsTest {
 public:
  // Takes the last of the live lists and stops the test if there is none, since back() on an empty
  // list is undefined.
  const Look::RowsList& list() const {
    auto lists = Look::LiveRowsLists(sys);
    if (lists.empty()) StopTest("no rows list", CallSite::Here());
    return *lists.back();
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const Look::ListRow& r : list().rows()) out.push_back(r.text);
    return out;
  }
  std::string status() { return find<scene::Text>("AddSongs/Status").text(); }
  // Some frames run after the screen is reached, so that its first updates are done before
  // anything is read from it.
  void open() {
    host.screens.set_new_screen("ScreenQuorlavineAddSongs");
    run_until_screen("ScreenQuorlavineAddSongs", 60);
    run_frames(3);
  }
  // The two frames let the press be handled before the next check.
  void press(const char* button) {
    host.input.press(P1, button);
    run_frames(2);
  }
};

TEST_F(AddSongsScreenTest, ADeviceWithoutSongsLoadsThemAndGoesOnToPlay) {
  device(InFolder("/home/me/Songs"), "linux");
  // Counted before clearing, to compare with what the reading from disk brings back.
  const std::size_t songs = host.songs.songs().size();
  ASSERT_GT(songs, 0u);
  host.songs.clear();
  library::FromPlay(cx());
  open();
  EXPECT_EQ(status(), W("None"));
  EXPECT_TRUE(has("AddSongs/Panel/Body/Step3"));
  EXPECT_EQ(rows(), (std::vector<std::string>{W("RowLoad"), W("RowBack")}));
  // The cursor counts from 1, so it starts on Load songs and Start chooses that row.
  EXPECT_EQ(list().cursor(), 1);
  // Load songs reads the Songs folder again and comes back saying what it found.
  press("Start");
  // Loading goes through a screen of its own and returns by itself; the second wait is longer
  // because the Songs folder is read on the way.
  run_until_screen("ScreenQuorlavineReloadNew", 60);
  run_until_screen("ScreenQuorlavineAddSongs", 120);
  run_frames(3);
  EXPECT_EQ(host.songs.songs().size(), songs);
  EXPECT_EQ(status(),
            FormatPrintf(W("Ready"), {Value(library::CountText(cx(), static_cast<int>(songs)))}));
  // With songs there, the way on to PLAY comes first in the list, and the next Start takes it.
  EXPECT_EQ(rows(), (std::vector<std::string>{W("GoPlay"), W("RowLoad"), W("RowBack")}));
  press("Start");
  run_until_screen(sys.branch.ask("AllowScreenSelectProfile"), 120);
}

TEST_F(AddSongsScreenTest, NothingFoundOnceThenNoneAgainAndNoStepsWhereSongsCantGo) {
  device(InFolder("/home/me/Songs"), "linux");
  host.songs.clear();
  // Stands for a loading that this screen asked for and that found nothing. It is told as
  // NoneFound on the first opening only; the second opening has no note left and says None.
  library::AddSongs(cx()).loaded = library::AddSongsState::Loaded{0, "ScreenQuorlavineAddSongs"};
  open();
  EXPECT_EQ(status(), W("NoneFound"));
  host.screens.set_new_screen("ScreenTitleMenu");
  run_until_screen("ScreenTitleMenu", 60);
  open();
  EXPECT_EQ(status(), W("None"));
  device(SongsFolder{}, "linux");
  // Going by way of the title screen builds the add-songs screen anew, so that it meets the
  // changed device.
  host.screens.set_new_screen("ScreenTitleMenu");
  run_until_screen("ScreenTitleMenu", 60);
  open();
  EXPECT_EQ(status(), W("CantAdd"));
  // The lookup that may answer null is used because the panel with the steps must be absent here.
  EXPECT_EQ(FindOrNullIn(*host.screens.top_frame(), "AddSongs/Panel"), nullptr);
  EXPECT_EQ(rows(), std::vector<std::string>{W("RowBack")});
  press("Back");
  run_until_screen("ScreenTitleMenu", 60);
}

}  // namespace
}  // namespace qlv::tests
