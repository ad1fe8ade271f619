/*
 * Opens the song-select screen on the host and looks into its overlay layer: which pieces exist,
 * what they show, and how they follow the wheel, the display's shape and joining players. Tests
 * put preferences, display size and engine features in place before Open, because the overlay is
 * built with the screen. Open then runs frames so that delayed updates have landed before anything
 * is compared.
 */
#include "songselect/overlay.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/game_mode.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "look/load_steps.hpp"
#include "players/load_steps.hpp"
#include "scene/text.hpp"
#include "songselect/description.hpp"
#include "songselect/load_steps.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/songselect/song_select_screen_test.hpp"

namespace qlv {
namespace {

struct OverlayTest : tests::OnePlayerSongSelectTest {
  // The song is preselected before the screen is built; a second Open in the same test builds the
  // screen again with the settings of that moment.
  void Open(const char* song = "Quorlavine Demo/Night Drive") {
    host.scripting.preselect(song, "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
    run_frames(40);
  }
  // Null when the layer is no Frame. The pointer belongs to the screen now on top, so it has to be
  // fetched again after each Open.
  scene::Frame* Overlay() {
    return dynamic_cast<scene::Frame*>(host.screens.top()->layer(ScreenLayer::Overlay));
  }
  // The frame at that path in the overlay.
  scene::Frame& InOverlay(std::string_view path) {
    return tests::FindIn<scene::Frame>(*host.screens.top()->layer(ScreenLayer::Overlay), path);
  }
  std::vector<std::string> Names(const scene::Frame& f) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < f.child_count(); ++i) out.push_back(f.child_at(i)->name());
    return out;
  }
};

TEST_F(OverlayTest, PiecesInTheirDrawingOrder) {
  Open();
  // Children are drawn in the order they stand, so this list also fixes what covers what: the
  // banner comes last.
  EXPECT_EQ(Names(InOverlay("InfoColumn")),
            (std::vector<std::string>{"InfoFrame", "PaneDisplayMaster", "PerPlayer",
                                      "StepsDisplayList", "SongDescription", "banner"}));
  // Without the engine's note-field preview no column is drawn; landscape has no search band.
  EXPECT_EQ(Overlay()->child("ChartPreviewP1"), nullptr);
  EXPECT_EQ(Overlay()->child("SearchBand"), nullptr);
}

TEST_F(OverlayTest, PortraitDrawsTheSearchBandAndPreviewsTheirColumns) {
  host.display.set_size(640, 1138);
  // The previews exist only where the engine offers this class, so it must be offered before the
  // screen is built.
  host.engine.offer_display_class("NoteFieldPreview", true);
  Open();
  ASSERT_NE(Overlay()->child("SearchBand"), nullptr);
  EXPECT_EQ(Overlay()->child("SearchBand")->state().width, 640);
  scene::Frame& p1 = InOverlay("ChartPreviewP1");
  EXPECT_TRUE(p1.state().visible);
  EXPECT_FALSE(InOverlay("ChartPreviewP2").state().visible);
  ASSERT_NE(p1.child("Field"), nullptr);
}

TEST_F(OverlayTest, TheGridShowsTheSongsCharts) {
  Open();
  scene::Frame* grid = &InOverlay("InfoColumn/StepsDisplayList/Grid");
  const Song* song = host.game.current_song();
  ASSERT_NE(song, nullptr);
  std::vector<std::string> rows;
  for (int n = 1; n <= 5; ++n)
    rows.push_back(grid->child_as<scene::Text>("Meter_" + std::to_string(n))->text());
  // Each chart of the song stands in its difficulty's row; the others are empty.
  for (const Steps& chart : song->steps) {
    const auto it = std::find(rows.begin(), rows.end(), std::to_string(chart.meter));
    EXPECT_NE(it, rows.end()) << chart.difficulty;
  }
  // An unused row has empty text: three charts would leave two such rows. The cast keeps the
  // subtraction signed, as the result of std::count is.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), ""), 5 - static_cast<long>(song->steps.size()));
}

TEST_F(OverlayTest, ThePeakIsShownAtTheMusicRate) {
  sys.global().ActiveModifiers.SetMusicRate(1.5);
  Open();
  auto* peak =
      InOverlay("InfoColumn/PerPlayer/DensityGraphP1/ChartParser").child_as<scene::Text>("NPS");
  ASSERT_NE(peak, nullptr);
  // PeakNPS is kept for rate 1 and the display multiplies it: a peak of 8 would read 12.0 here.
  // With a peak of 0 the rate would make no difference, hence the check that follows.
  const double at_rate = sys.player(P1).Streams.PeakNPS * 1.5;
  ASSERT_GT(at_rate, 0);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.1f", at_rate);
  EXPECT_NE(peak->text().find(expected), std::string::npos) << peak->text();
  EXPECT_TRUE(peak->state().visible);
  // The banner's strip says the rate.
  EXPECT_NE(tests::FindOrNullIn<scene::Frame>(*Overlay(), "InfoColumn/banner/MusicRate"), nullptr);
}

TEST_F(OverlayTest, TheDescriptionsLengthFollowsEveryRowOfTheWheel) {
  Open();
  // Every group's heading in a row, then Random, Portal and Roulette.
  host.wheel.toggle_section(*host.wheel.open_section());
  run_frames(2);
  const auto totals = GroupDurations(sys);
  const auto& length =
      InOverlay("InfoColumn/SongDescription/Fields").child_as<scene::Text>("Length");
  ASSERT_NE(length, nullptr);
  int headings = 0, others = 0;
  // One move per row takes the wheel round once from wherever it stands, so it has to wrap for the
  // counts below to come out. The label is one actor, read again after each move; expected stays
  // empty for rows that are no heading.
  for (std::size_t i = 0; i < host.wheel.rows().size(); ++i) {
    const WheelRow& row = *host.wheel.chosen();
    std::string expected;
    if (row.kind == WheelRowKind::Section) {
      ++headings;
      expected = DescriptionLength(totals.at(row.text), 1, "");
      ASSERT_FALSE(expected.empty());
    } else {
      ++others;
    }
    EXPECT_EQ(length->text(), expected) << row.text;
    host.wheel.move(1);
    run_frames(1);
  }
  EXPECT_GE(headings, 2);
  EXPECT_EQ(others, 3);
  // Totals of the two headings differ, so a heading keeping the last one's would show.
  std::set<double> seen;
  for (const auto& [group, seconds] : totals) seen.insert(seconds);
  EXPECT_GE(seen.size(), 2u);
}

// Beside the bubble of a song that counts as more than one stage, the artist ends clear of it
// in either shape.
TEST_F(OverlayTest, TheArtistEndsClearOfTheLongSongsBubble) {
  struct Shape {
    double w, h;
  };
  for (const Shape shape : {Shape{854, 480}, Shape{640, 1138}}) {
    host.display.set_size(shape.w, shape.h);
    Open("Quorlavine Demo/Marathon Lights");
    scene::Frame& panel = InOverlay("InfoColumn/SongDescription");
    const auto* artist =
        InOverlay("InfoColumn/SongDescription/Fields").child_as<scene::Text>("Artist");
    const auto* bubble = dynamic_cast<const scene::Frame*>(panel.child("LongBubble"));
    ASSERT_NE(artist, nullptr);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->state().visible) << shape.w;
    // Empty text has no width and could pass the distance check without showing anything.
    EXPECT_FALSE(artist->text().empty());
    // The bubble is placed by its centre and zoomed as a whole: a box 100 wide at zoom 0.5 and x
    // 200 would begin at 175, and the artist would have to end by 171.
    const double box_w = bubble->child_at(0)->state().width * bubble->state().zoom_x;
    const double bubble_left = bubble->state().x - box_w / 2;
    const double artist_right = artist->state().x + artist->zoomed_width();
    EXPECT_LE(artist_right + 4, bubble_left) << shape.w;
  }
}

TEST_F(OverlayTest, WithBannersOffTheFallbackShowsForEverySong) {
  for (const bool banners : {true, false}) {
    SCOPED_TRACE(banners ? "banners on" : "banners off");
    ASSERT_TRUE(host.prefs.set("ShowBanners", banners));
    Open();  // a song with a banner of its own
    // For a song without a banner of its own, a visible fallback would not show that the
    // preference caused it.
    ASSERT_FALSE(host.game.current_song()->banner.empty());
    EXPECT_EQ(InOverlay("InfoColumn/banner").child("FallbackBanner")->state().visible, !banners);
    EXPECT_EQ(InOverlay("InfoColumn/banner").child("BannerProxy") != nullptr, banners);
  }
}

TEST_F(OverlayTest, StoredOptionsComeBackWithTheDefaultFailType) {
  PlayerOptions kept;
  kept.speed = 2;
  kept.fail_type = FailType::Off;
  sys.player(P1).KeptOptions = kept;
  // The two sources differ in speed, so a 2 afterwards shows that the stored options won over
  // 1.5x. Their fail type, Off, is not taken over.
  host.game.set_player_options_text(P1, ModsLevel::Preferred, "1.5x");
  Open();
  EXPECT_EQ(host.game.player_options(P1, ModsLevel::Preferred).speed, 2);
  EXPECT_EQ(host.game.player_options(P1, ModsLevel::Preferred).fail_type, GetDefaultFailType(sys));
}

TEST_F(OverlayTest, AJoinRebuildsTheScreenOnlyWithPreviews) {
  Open();
  host.game.join_player(P2);
  Value params = Value::table();
  params.as_table().set("Player", Value("PlayerNumber_P2"));
  host.messages.broadcast("PlayerJoined", params);
  run_frames(12);
  EXPECT_FALSE(host.screens.is_leaving());
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenSelectMusic");

  host.engine.offer_display_class("NoteFieldPreview", true);
  // P2 leaves so that the next join is a real one, on a screen built with previews.
  host.game.unjoin_player(P2);
  Open();
  host.game.join_player(P2);
  host.messages.broadcast("PlayerJoined", params);
  // The rebuild is put off: nothing after three frames, on its way after nine.
  run_frames(3);
  EXPECT_FALSE(host.screens.is_leaving());
  run_frames(6);
  EXPECT_EQ(host.screens.next_screen_name(), "ScreenReloadSSM");
}

TEST_F(OverlayTest, TheEscapeCodeLeavesTheScreen) {
  Open();
  Value params = Value::table();
  params.as_table().set("Name", Value("EscapeFromEventMode"));
  params.as_table().set("PlayerNumber", Value("PlayerNumber_P1"));
  // The input code arrives as a message with its name and player; no button is pressed here.
  host.messages.broadcast("Code", params);
  EXPECT_TRUE(host.screens.is_leaving());
}

}  // namespace
}  // namespace qlv
