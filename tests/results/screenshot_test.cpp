/*
 * Checks how results screenshots are named, where they are saved and how the picture is animated
 * afterwards. The name tests call the text helpers alone; the fixture gives the host a real
 * temporary save folder, a fixed date and an open evaluation screen, so saved files can be counted
 * on disk. A prefix is built from the date and the current song and handed to SaveScreenshot,
 * while the keeper frame does the same work when it hears the "Screenshot" code. A song has to be
 * current before a results prefix is asked for.
 */
#include "results/screenshot.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "results/context.hpp"
#include "scene/frame.hpp"
#include "scene/sprite.hpp"
#include "songselect/load_steps.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/temp_folder.hpp"

namespace qlv {
namespace {

namespace fs = std::filesystem;
using Results::ScreenshotFolder;
using Results::ScreenshotTitlePart;

TEST(ScreenshotNames, TitlePartKeepsOnlyLettersAndDigits) {
  struct Case {
    const char* title;
    const char* part;
  };
  // The limit is ten characters of the title, not ten bytes of the result. "Café del M" is ten
  // characters, but the accent's two bytes give two underscores, so the part is eleven long. In
  // the passwd case nine dots and slashes leave room for just the "e".
  const Case cases[] = {
      {"Caf\xC3\xA9 del Mar!", "Caf___del_M"},  // the two bytes of the accent: two underscores
      {"Short", "Short"},
      {"!?.,;:", "______"},
      {"", ""},
      {"../../../etc/passwd", "_________e"},
      {"..\\..\\boot", "______boot"},
      {"a/b", "a_b"},
      {"\xE6\x9D\xB1\xE4\xBA\xAC", "______"},  // two characters of three bytes each
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJ"},
      {"\xFF\xFE"
       "abc",
       "__abc"},  // bytes that start no character stand one each
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenshotTitlePart(c.title), c.part) << c.title;
}

TEST(ScreenshotNames, FolderOfTheMonth) {
  // The month is padded to two digits, so folders sort in calendar order.
  EXPECT_EQ(ScreenshotFolder(2020, 4, "April"), "Tessaline/2020/04-April/");
  EXPECT_EQ(ScreenshotFolder(2026, 12, "December"), "Tessaline/2026/12-December/");
  // A language text that names folders stays one name.
  EXPECT_EQ(ScreenshotFolder(2026, 1, "../../x"), "Tessaline/2026/01-______x/");
}

TEST(ScreenshotNames, HostTakesOnlySafePrefixes) {
  struct Case {
    const char* prefix;
    bool safe;
  };
  // Turned down are an empty prefix, a leading slash, "." and ".." segments, empty segments,
  // backslashes, spaces and bytes outside ASCII. A closing slash is fine, as the summary's prefix
  // ends in one.
  const Case cases[] = {
      {"Tessaline/2020/04-April/Caf___del_M_", true},
      {"Tessaline/2020/04-April/", true},
      {"Name_", true},
      {"", false},
      {"/etc/x", false},
      {"a/../b", false},
      {"a/./b", false},
      {"..", false},
      {"a//b", false},
      {"a\\b", false},
      {"caf\xC3\xA9", false},
      {"a b", false},
  };
  for (const Case& c : cases) EXPECT_EQ(host::IsSafeScreenshotPrefix(c.prefix), c.safe) << c.prefix;
}

// Builds the options in one expression, as the fixture's base initializer needs.
host::HostOptions SaveIn(const std::string& dir) {
  host::HostOptions options;
  options.save_dir = dir;
  return options;
}

ProfileInfo Kept(const std::string& dir, const std::string& name) {
  ProfileInfo p;
  p.persistent = true;
  p.dir = dir;
  p.display_name = name;
  return p;
}

// The save folder, made before the host and gone after it.
struct ShotsFolder {
  tests::TempFolder save{"qlv-shots"};
};

// Bases are built in the order listed and destroyed in reverse. ShotsFolder must stay first, since
// the arguments to ScreenTest already read save.
struct ScreenshotTest : ShotsFolder, tests::ScreenTest {
  explicit ScreenshotTest(tests::ServicesLeftOut without = {})
      : ScreenTest({.load_steps =
                        [](System& s) {
                          RegisterLookLoadSteps(s);
                          RegisterSongselectLoadSteps(s);
                        },
                    .without = without,
                    .host = SaveIn(save.string())}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    // A fixed day makes the expected folders constant: all prefixes begin with Tessaline/2020/04-.
    host.calendar.set({2020, 4, 9});
    host.game.set_current_game("dance");
    join({P1});
    host.screens.set_new_screen("ScreenEvaluationStage");
  }
  const Song& Current(const std::string& title) {
    Song s;
    // The counter gives every song its own dir, even when titles repeat or are empty.
    s.dir = "Test/" + std::to_string(++made);
    s.group = "Test";
    s.title = title;
    s.steps.push_back(Steps{});
    const Song& added = host.songs.add_song(std::move(s));
    // Points at the host's song, not at the local one, which has been moved from and ends with
    // this call.
    host.game.set_current_song(&added);
    return added;
  }
  // Every file under the save folder, as paths relative to it.
  std::vector<std::string> Saved() const {
    // Counts only .png files, so anything else the host saves does not disturb the totals. Sorting
    // puts LocalProfiles ahead of Screenshots, which the tests rely on when they index the list.
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(save.path()))
      if (e.is_regular_file() && e.path().extension() == ".png")
        files.push_back(fs::relative(e.path(), save.path()).generic_string());
    std::sort(files.begin(), files.end());
    return files;
  }
  // A player enters the code "Screenshot".
  static void PressScreenshot(scene::Frame& keeper, const char* player = "PlayerNumber_P1") {
    // Mimics the message's parameters, in which the player is the text of the enum name and not a
    // number.
    Value code = Value::table(true);
    code.as_table().set("Name", std::string("Screenshot"));
    code.as_table().set("PlayerNumber", std::string(player));
    keeper.playcommand("CodeMessage", code);
  }
  int made = 0;
  // Initialized after the bases, so sys already exists when the context is taken from it.
  const ResultsContext& cx = sys.context<ResultsContext>();
};

TEST_F(ScreenshotTest, AwkwardTitlesStayInsideTheScreenshotFolder) {
  const char* titles[] = {"../../../../tmp/escape",
                          "/abs/olute",
                          "C:\\Windows",
                          "..",
                          "a/b/c",
                          "\xC3\xA9t\xC3\xA9 ..",
                          ""};
  for (const char* title : titles) {
    Current(title);
    const std::string prefix = Results::ResultsScreenshotPrefix(cx);
    EXPECT_TRUE(host::IsSafeScreenshotPrefix(prefix)) << prefix;
    ASSERT_TRUE(Results::SaveScreenshot(cx, P1, prefix)) << title;
    // The host reports a path of its own under /Save; it is turned into the path on disk so that
    // containment is checked where the file really landed.
    const fs::path written = *host.files.real_path(host.screenshots.last_path());
    EXPECT_TRUE(host::PathWithin(written, save.path() / "Screenshots" / "Tessaline" / "2020"))
        << written;
  }
  // One file per title, the empty title included, so no picture replaced another.
  EXPECT_EQ(Saved().size(), std::size(titles));
}

TEST_F(ScreenshotTest, PrefixOfTodayAndTheSong) {
  Current("Caf\xC3\xA9 del Mar!");
  // The month's name comes from the theme's language text, so the expectation cleans it the same
  // way the prefix does.
  const std::string month = host.theme.get_string("Months", "Month4");
  EXPECT_EQ(Results::ResultsScreenshotPrefix(cx),
            "Tessaline/2020/04-" + Results::SafeNamePart(month) + "/Caf___del_M_");
  EXPECT_EQ(Results::SummaryScreenshotPrefix(cx),
            "Tessaline/2020/04-" + Results::SafeNamePart(month) + "/");
}

TEST_F(ScreenshotTest, KeptProfilesGetTheirOwnFolderAndNothingIsWrittenOver) {
  Current("Song");
  host.game.set_profile(P1, Kept("/Save/LocalProfiles/00000001/", "Demo"));
  const std::string prefix = Results::ResultsScreenshotPrefix(cx);
  ASSERT_TRUE(Results::SaveScreenshot(cx, P1, prefix));
  ASSERT_TRUE(Results::SaveScreenshot(cx, P1, prefix));  // the same second
  ASSERT_TRUE(Results::SaveScreenshot(cx, P2, prefix));  // no profile: the machine's
  const std::vector<std::string> files = Saved();
  // In sorted order the two from player 1's profile come first and the machine's last.
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].rfind("LocalProfiles/00000001/Screenshots/Tessaline/2020/04-", 0), 0u)
      << files[0];
  EXPECT_NE(files[0], files[1]);
  EXPECT_EQ(files[2].rfind("Screenshots/Tessaline/2020/04-", 0), 0u) << files[2];
  // Refused prefixes write nothing.
  EXPECT_FALSE(host.screenshots.save_screenshot(P1, "../x_", false, false));
  EXPECT_EQ(Saved().size(), 3u);
}

TEST_F(ScreenshotTest, KeeperTakesThePictureAndAnnouncesIt) {
  Current("Song");
  std::unique_ptr<scene::Frame> keeper = Results::ScreenshotHandler(cx);
  ASSERT_TRUE(keeper);
  // Listening has to start before the press, or the message would be missed.
  const tests::MessageSpy heard(host.messages);
  PressScreenshot(*keeper);
  EXPECT_EQ(heard.count("ScreenshotCurrentScreen"), 1);
  EXPECT_EQ(host.screenshots.saved(), 1);
}

// A system without a way to take screenshots.
struct NoScreenshots : ScreenshotTest {
  // The flag names a service to leave out, so true means there are no screenshots.
  NoScreenshots() : ScreenshotTest({.screenshots = true}) {}
};

TEST_F(NoScreenshots, TheKeeperAnnouncesNothing) {
  Current("Song");
  std::unique_ptr<scene::Frame> keeper = Results::ScreenshotHandler(cx);
  ASSERT_TRUE(keeper);
  const tests::MessageSpy heard(host.messages);
  PressScreenshot(*keeper);
  // With nothing saved there must be no message either, or the animation would show a picture that
  // was never taken.
  EXPECT_EQ(heard.count("ScreenshotCurrentScreen"), 0);
  EXPECT_EQ(host.screenshots.saved(), 0);
}

TEST_F(ScreenshotTest, CasualTakesNoScreenshots) {
  sys.global().GameMode = "Casual";
  // No frame is made at all, so whoever asks for the handler has to accept null.
  EXPECT_EQ(Results::ScreenshotHandler(cx), nullptr);
}

TEST_F(ScreenshotTest, AnimationFliesToTheCornerOrDropsForTheMachine) {
  Current("Song");
  // Named before the handler is made, so the picture has a texture to show.
  sys.global().ScreenshotTexture = "ScreenshotTarget";
  std::unique_ptr<scene::Frame> keeper = Results::ScreenshotHandler(cx);
  auto* picture = dynamic_cast<scene::Sprite*>(keeper->child("ScreenshotPicture"));
  ASSERT_TRUE(picture);
  host.game.set_profile(P2, Kept("/Save/LocalProfiles/00000002/", "Two"));
  // The press decides whose picture flies, so it comes before the animation. Player 2 has a kept
  // profile here and therefore gets the right corner.
  PressScreenshot(*keeper, "PlayerNumber_P2");
  keeper->playcommand("AnimateScreenshot");
  EXPECT_TRUE(picture->state().visible);
  // Half of the 854 wide screen: the picture starts in the middle.
  EXPECT_DOUBLE_EQ(picture->state().x, 427);
  // The first step covers the pause and the second the flight, which ends 20 short of the right
  // edge, 10 below the bottom and shrunk to nothing.
  keeper->update(0.4);
  keeper->update(0.75);
  EXPECT_DOUBLE_EQ(picture->state().x, 854 - 20);
  EXPECT_DOUBLE_EQ(picture->state().y, 480 + 10);
  EXPECT_DOUBLE_EQ(picture->state().zoom_x, 0);

  // A guest's picture drops straight down, after the machine's message.
  host.game.set_profile(P2, std::nullopt);
  PressScreenshot(*keeper, "PlayerNumber_P2");
  keeper->playcommand("AnimateScreenshot");
  keeper->update(0.4);
  keeper->update(0.01);
  keeper->update(0.25 + 0.75);
  // For the machine x never leaves the middle, while y still ends 10 below the 480 high screen.
  EXPECT_DOUBLE_EQ(picture->state().x, 427);
  EXPECT_DOUBLE_EQ(picture->state().y, 490);
}

}  // namespace
}  // namespace qlv
