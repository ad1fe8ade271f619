/*
 * Checks the game over screen from its helpers up to the built scene. The plain tests cover the
 * time text, the totals over a player's stage records and the shortened feedback address. The
 * fixture tests prepare records and profiles first, then call Open, which joins the players,
 * enters the screen and lets it run before actors are looked up by path. One fixture takes the
 * host's QR code service away to see what the card shows without it.
 */
#include "results/game_over.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "scene/mesh.hpp"
#include "scene/qr_code.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Results {
namespace {

TEST(GameOverTime, HoursMinutesAndSeconds) {
  struct Case {
    double seconds;
    const char* text;
  };
  // The time is rounded to whole seconds before it is split, so 59.6 carries into "1m 0s" and
  // 7322.5 becomes 7323, or 2h 2m 3s. Hours appear from 3600 seconds on, minutes even at zero, and
  // a negative time counts as zero.
  const Case cases[] = {
      {3600 + 120 + 5.4, "1h 2m 5s"},
      {59.6, "1m 0s"},
      {30, "0m 30s"},
      {0, "0m 0s"},
      {59.4, "0m 59s"},
      {3600, "1h 0m 0s"},
      {7322.5, "2h 2m 3s"},
      {-4, "0m 0s"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TimeSpentText(c.seconds, "h", "m", "s"), c.text) << c.seconds;
}

// Builds one column's judgment table; a judgment that is not given has no key at all, as in a
// column without hits.
Value Column(std::initializer_list<std::pair<const char*, double>> counts) {
  Value column = Value::table();
  for (const auto& [key, n] : counts) column.as_table().set(key, n);
  return column;
}

TEST(GameOverTotals, EveryRecordCountsAndOnlyHitsAreNotes) {
  std::map<int, PlayerStageRecord> stats;
  // A stage whose four columns counted W1 10, W2 3, Miss 2 (one of them while held).
  PlayerStageRecord third;
  third.column_judgments = Value::list({Column({{"W1", 4}, {"Miss", 1}}),
                                        Column({{"W1", 6}, {"W2", 1}, {"MissBecauseHeld", 1}}),
                                        Column({{"W2", 2}, {"Miss", 1}}), Column({})});
  third.duration = 100.25;
  stats[3] = third;
  PlayerStageRecord fourth;  // no counts and no duration: a song, nothing more
  stats[4] = fourth;
  PlayerStageRecord fifth;
  fifth.column_judgments = Value::list({Column({{"W0", 2}, {"W5", 1}, {"W3", 1}, {"W4", 1}})});
  fifth.duration = 20;
  stats[5] = fifth;
  const GameTotals t = TotalsOf(stats);
  EXPECT_EQ(t.songs, 3);  // joined at stage 3 of 5
  // The third stage gives 4 + 6 + 1 + 2 = 13 and the fifth 2 + 1 + 1 + 1 = 5. Neither Miss nor
  // MissBecauseHeld adds to the notes, while W0 counts like the other hits.
  EXPECT_EQ(t.notes_hit, 13 + 5);
  EXPECT_DOUBLE_EQ(t.seconds, 120.25);
}

// An address that has no scheme comes back unchanged.
TEST(GameOverFeedback, TheAddressWithoutItsScheme) {
  EXPECT_EQ(WithoutScheme("http://127.0.0.1:8080/feedback"), "127.0.0.1:8080/feedback");
  EXPECT_EQ(WithoutScheme("127.0.0.1/feedback"), "127.0.0.1/feedback");
}

struct GameOver : tests::ScreenTest {
  explicit GameOver(tests::ScreenSetup setup = {}) : tests::ScreenTest(std::move(setup)) {}
  // Records and profiles that the screen is to show must be set before this call, because the
  // screen is built and run here.
  void Open(std::initializer_list<PlayerNumber> players) {
    for (PlayerNumber pn : players) host.game.join_player(pn);
    host.screens.set_new_screen("ScreenGameOver");
    run_for(2);
  }
  std::string TextAt(const char* path) { return find<scene::Text>(path).text(); }
};

TEST_F(GameOver, OnePlayerFillsOnlyTheirColumnAndTheCardCarriesTheFeedbackCode) {
  PlayerStageRecord stage;
  stage.duration = 30;
  stage.column_judgments = Value::list({Column({{"W1", 7}})});
  // The record goes to player two alone, so a column that mixed up the sides would show 0 songs or
  // none.
  sys.player(P2).Stages.Stats[1] = stage;
  Open({P2});
  // The side without a player keeps its glass panel but gets no figures.
  EXPECT_TRUE(has("ColumnP1/Glass"));
  EXPECT_FALSE(has("ColumnP1/Songs"));
  EXPECT_FALSE(has("ColumnP2/Name"));  // a guest: no profile lines
  EXPECT_EQ(TextAt("ColumnP2/Songs"), "Songs played this game\n1");
  EXPECT_EQ(TextAt("ColumnP2/Notes"), "Notes hit this game\n7");
  EXPECT_EQ(TextAt("ColumnP2/Time"), "Time spent this game\n0m 30s");
  EXPECT_EQ(TextAt("Feedback/Address"), "127.0.0.1:8080/feedback");
  const auto& modules = find<scene::Mesh>("Feedback/QR/Modules");
  EXPECT_FALSE(modules.vertices().empty());
  EXPECT_TRUE(modules.is_sharp());
  const QrRows rows = host.qr_codes.QRCode("http://127.0.0.1:8080/feedback");
  // The mesh must match the code for the full address, scheme included, although the text beside
  // it leaves the scheme out.
  EXPECT_EQ(modules.vertices(), scene::QrVertices(rows, 92));
}

// Same screen, on a host set up without the QR code service.
struct GameOverWithoutCodes : GameOver {
  GameOverWithoutCodes() : GameOver(tests::ScreenSetup{.without = {.qr_codes = true}}) {}
};

TEST_F(GameOverWithoutCodes, TheCardShowsAnEmptyWhiteSquareWithItsTexts) {
  Open({P1});
  // The mesh still exists, with no vertices, so the lookup by path succeeds and the white margin
  // remains.
  EXPECT_TRUE(find<scene::Mesh>("Feedback/QR/Modules").vertices().empty());
  EXPECT_TRUE(has("Feedback/QR/Margin"));
  EXPECT_EQ(TextAt("Feedback/Ask"), "Found a bug? Got an idea?");
}

TEST_F(GameOver, AKeptProfileShowsItsNameCaloriesAndSongs) {
  // The player joins here so that the profile can be set before the screen opens; Open then joins
  // the same player again.
  host.game.join_player(P1);
  ProfileInfo profile;
  profile.persistent = true;
  profile.dir = "/Save/LocalProfiles/00000000/";
  profile.display_name = "ANNA";
  profile.calories_today = 41.5;
  profile.total_songs = 12;
  host.game.set_profile(P1, profile);
  Open({P1});
  EXPECT_EQ(TextAt("ColumnP1/Name"), "ANNA");
  // 41.5 calories are rounded to 42 for display.
  EXPECT_EQ(TextAt("ColumnP1/Calories"), "Calories burned today\n42");
  EXPECT_EQ(TextAt("ColumnP1/TotalSongs"), "Total songs played\n12");
  EXPECT_TRUE(has("ColumnP1/Avatar"));
  profile.ignore_step_count_calories = true;
  host.game.set_profile(P1, profile);
  // The screen is entered a second time to take up the changed profile. Only the calories line
  // goes blank; the song total stays.
  host.screens.set_new_screen("ScreenGameOver");
  run_for(1);
  EXPECT_EQ(TextAt("ColumnP1/Calories"), "");
  EXPECT_EQ(TextAt("ColumnP1/TotalSongs"), "Total songs played\n12");
}

}  // namespace
}  // namespace qlv::Results
