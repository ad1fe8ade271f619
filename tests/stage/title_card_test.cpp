/*
 * Checks the card that announces a song: the words read from the game's state, the picture, the
 * layout for both screen orientations, and the card's movements. ReadCard gathers the words afresh
 * from the current song, steps, course and money match, and a card that has been made takes them
 * up when it is sent Refresh. ShapeOf, PictureOf and TwoLines are tested on their own, without a
 * running system. The fixtures change the data the game points to and then read or refresh again,
 * so a test must do one of these before it looks at the result.
 */
#include "stage/title_card.hpp"

#include <gtest/gtest.h>

#include "core/colors.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "look/later_subsystems.hpp"
#include "look/load_steps.hpp"
#include "look/look.hpp"
#include "look/song_card.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "stage/context.hpp"
#include "stage/load_steps.hpp"
#include "tests/player_numbers.hpp"
#include "tests/stage/stage_fixture.hpp"

namespace qlv {
namespace {

// The game is given pointers to this fixture's song and steps, so editing a field here changes
// what the card reads next, with no need to set the song again. The base SetUp has to run first,
// since the player and the song are set on the host it prepares.
struct TitleCardTest : testing_stage::StageOnTheTheme {
  Song song;
  Steps steps;
  void SetUp() override {
    StageOnTheTheme::SetUp();
    host.game.join_player(P1);
    song.title = "Night Drive";
    song.artist = "The Lamps";
    steps.difficulty = "Difficulty_Hard";
    steps.meter = 9;
    host.game.set_current_song(&song);
    host.game.set_current_steps(P1, &steps);
  }
};

// PlayedThisGame counts the songs already finished, so 2 makes this the third stage. Event mode
// replaces the number altogether. In a course the title is the course's own and the artist is left
// empty.
TEST_F(TitleCardTest, TheStageLineByTheFirstCaseThatHolds) {
  struct Case {
    bool course, event;
    int played;
    std::string stage, title, artist;
  };
  // The song's full display title, its subtitle with it; a course's own full title.
  song.subtitle = "(Extended Mix)";
  for (const Case& c :
       {Case{false, false, 2, "STAGE 3", "Night Drive (Extended Mix)", "The Lamps"},
        Case{false, true, 2, "EVENT STAGE", "Night Drive (Extended Mix)", "The Lamps"},
        Case{true, false, 0, "STAGE 1 / 5", "After Dark", ""}}) {
    host.game.set_course_mode(c.course);
    ASSERT_TRUE(host.prefs.set("EventMode", c.event));
    sys.global().Stages.PlayedThisGame = c.played;
    Trail trail;
    // The length of the trail supplies the 5 in "STAGE 1 / 5"; the entries themselves can stay
    // blank.
    trail.entries.resize(5);
    Course after_dark;
    after_dark.title = "After Dark";
    // Outside a course both are set to nothing, so that a case can't pick up the course or trail
    // of another.
    host.game.set_current_course(c.course ? std::optional<Course>(after_dark) : std::nullopt);
    host.game.set_current_trail(P1, c.course ? std::optional<Trail>(trail) : std::nullopt);
    const Stage::CardWords w = Stage::ReadCard(cx);
    EXPECT_EQ(w.stage, c.stage);
    EXPECT_EQ(w.title, c.title);
    EXPECT_EQ(w.artist, c.artist);
  }
}

TEST_F(TitleCardTest, TheChartLineAndItsColour) {
  Stage::CardWords w = Stage::ReadCard(cx);
  EXPECT_EQ(w.chart, "HARD 9");
  // The expected colour is asked of the registered function instead of being written out, so a
  // change to the palette doesn't break this test.
  EXPECT_EQ(w.colour, sys.functions.call(fn::DifficultyColor, std::string_view("Difficulty_Hard")));
  EXPECT_FALSE(w.picture);  // the logo stands in
  host.game.set_current_steps(P1, nullptr);
  w = Stage::ReadCard(cx);
  EXPECT_EQ(w.chart, "");
  // Without steps the line is empty and its colour falls back to the ordinary text colour, so
  // reading the card with no chart chosen must not fail.
  EXPECT_EQ(w.colour, Look::Colors.Text);
}

// An empty path counts as no picture, and with all three empty the result is nullopt, not an empty
// string. The order isn't that of the gameplay screen's song background, which tries the
// background first.
TEST(TitleCardPicture, JacketElseBannerElseBackground) {
  struct Case {
    const char *jacket, *banner, *background;
    std::optional<std::string> picture;
  };
  for (const Case& c :
       {Case{"j.png", "b.png", "bg.png", "j.png"}, Case{"", "b.png", "bg.png", "b.png"},
        Case{"", "", "bg.png", "bg.png"}, Case{"", "", "", std::nullopt}}) {
    Song song;
    song.jacket = c.jacket;
    song.banner = c.banner;
    song.background = c.background;
    EXPECT_EQ(Stage::PictureOf(song), c.picture) << c.jacket << c.banner << c.background;
  }
}

TEST(TitleCardShape, LandscapeAndPortrait) {
  struct Case {
    double screen_w;
    bool portrait;
    double w, h, side, picture_x, picture_y, words_x, words_y, words_width;
  };
  // Positions are measured from the card's centre. At 854 wide the card stops at 660, since 0.8 x
  // 854 would be 683.2; at 640 it is 512. The picture's centre is the left edge, a margin of 24
  // and half of 164: -330 + 24 + 82 = -224. The words run from -118 for 424 units and end at 306,
  // again 24 from the edge. Portrait takes 0.88 of the width up to 520, with the words below the
  // picture.
  for (const Case& c : {
           Case{854, false, 660, 210, 164, -330 + 24 + 82, 0, -330 + 164 + 48, 0, 660 - 164 - 72},
           Case{640, false, 512, 210, 164, -256 + 106, 0, -256 + 212, 0, 512 - 236},
           Case{480, true, 0.88 * 480, 410, 220, 0, -205 + 20 + 110, 0, 205 - 82, 0.88 * 480 - 48},
           Case{720, true, 520, 410, 220, 0, -75, 0, 123, 472},
       }) {
    const Stage::CardShape s = Stage::ShapeOf(c.screen_w, c.portrait);
    EXPECT_DOUBLE_EQ(s.w, c.w) << c.screen_w;
    EXPECT_DOUBLE_EQ(s.h, c.h) << c.screen_w;
    EXPECT_DOUBLE_EQ(s.side, c.side) << c.screen_w;
    EXPECT_DOUBLE_EQ(s.picture_x, c.picture_x) << c.screen_w;
    EXPECT_DOUBLE_EQ(s.picture_y, c.picture_y) << c.screen_w;
    EXPECT_DOUBLE_EQ(s.words_x, c.words_x) << c.screen_w;
    EXPECT_DOUBLE_EQ(s.words_y, c.words_y) << c.screen_w;
    EXPECT_DOUBLE_EQ(s.words_width, c.words_width) << c.screen_w;
    // Words start at the left beside the picture and are centred beneath it in portrait.
    EXPECT_EQ(s.words_align, c.portrait ? 0.5 : 0) << c.screen_w;
  }
}

TEST_F(TitleCardTest, TheCardSettlesAtTheFootAndBursts) {
  const auto made = Stage::TitleCard::Make(cx);
  scene::Frame& card = *made;
  EXPECT_EQ(card.name(), "TitleCard");
  const double h = sys.svc.display.height();
  card.playcommand("Appear");
  // Jumps to the end of the queued tweens, so the resting state can be checked without running any
  // frames.
  card.finishtweening();
  EXPECT_DOUBLE_EQ(card.state().zoom_x, 1);
  EXPECT_DOUBLE_EQ(card.state().y, h / 2);
  card.playcommand("Settle");
  card.finishtweening();
  EXPECT_DOUBLE_EQ(card.state().zoom_x, 0.62);
  // Zoom works about the centre, so half the scaled height is taken off: 210 x 0.62 / 2 = 65.1.
  // The centre is then 105.1 above the bottom of the screen and the card's lower edge 40 above it.
  EXPECT_DOUBLE_EQ(card.state().y, h - 40 - 210 * 0.62 / 2);
  card.playcommand("Burst");
  card.finishtweening();
  EXPECT_DOUBLE_EQ(card.state().zoom_x, 0.62 * 1.16);
  // The burst builds on the settled place: it grows by 1.16 to a zoom of 0.7192 and rises 24 more.
  EXPECT_DOUBLE_EQ(card.state().y, h - 40 - 210 * 0.62 / 2 - 24);
  // The words follow the song: a new chart after a refresh.
  steps.meter = 12;
  // The new meter is in the steps already, but the text on the card changes only with this
  // command.
  card.playcommand("Refresh");
  auto* words = card.child_as<scene::Frame>("Words");
  ASSERT_NE(words, nullptr);
  auto* chart = words->child_as<scene::Text>("Chart");
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->text(), "HARD 12");
  EXPECT_FALSE(card.child("Picture")->state().visible);
  EXPECT_TRUE(card.child("Logo")->state().visible);
}

TEST_F(TitleCardTest, ABannerFillsTheSquareCroppedAndTheLogoGoes) {
  const auto made_without = Stage::TitleCard::Make(cx);
  scene::Frame& without = *made_without;
  EXPECT_TRUE(without.child("Logo")->state().visible);
  EXPECT_FALSE(without.child("Picture")->state().visible);
  // A wide banner of the theme's art, cropped to the square rather than squeezed.
  song.banner = sys.svc.theme.graphic_path("_Quorlavine/Logo.png");
  EXPECT_EQ(Stage::ReadCard(cx).picture, song.banner);
  const auto made = Stage::TitleCard::Make(cx);
  scene::Frame& card = *made;
  const auto* picture = card.child_as<scene::Sprite>("Picture");
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->has_texture());
  EXPECT_TRUE(picture->state().visible);
  EXPECT_FALSE(card.child("Logo")->state().visible);
  const double side = Stage::ShapeOf(sys.svc.display.width(), false).side;
  // Both sides must come to the same length after zooming; the picture's shape is kept by showing
  // only part of the texture, which the rectangle below tells.
  EXPECT_DOUBLE_EQ(picture->state().width * picture->state().zoom_x, side);
  EXPECT_DOUBLE_EQ(picture->state().height * picture->state().zoom_y, side);
  const scene::TextureRect shown = picture->texture_rect();
  // With a centred crop, a left edge above 0.2 leaves less than 0.6 of the width on show, which
  // takes a picture more than 5 / 3 as wide as it is high. The top at 0 means no height is lost.
  EXPECT_GT(shown.left, 0.2);  // the sides of the wide picture are cut
  EXPECT_NEAR(shown.top, 0, 1e-9);
  // A song without one shows the logo again on the next refresh.
  song.banner = "";
  card.playcommand("Refresh");
  EXPECT_FALSE(card.child("Picture")->state().visible);
  EXPECT_TRUE(card.child("Logo")->state().visible);
}

// A money match played here, as the money matches would report it.
struct LiveMatchCardTest : TitleCardTest {
  bool live = true;
  // The stake is in minor units: 500 is $5.00.
  MoneyMatch::Match match{"online", 500, {"USD", "US dollar", "$", {}, {}}};
  MoneyMatch::SongCount songs{2, 3};
  std::optional<std::string> picker_name;
  std::optional<PlayerNumber> picked_side;
  void SetUp() override {
    TitleCardTest::SetUp();
    FunctionRegistry& f = sys.functions;
    // These functions read the fixture's members when they are called, not when they are defined,
    // so a test can change a member and see it in the next ReadCard or Refresh.
    f.define(fn::MoneyMatch::Live, [this] { return live; });
    f.define(fn::MoneyMatch::Current, [this] { return std::optional<MoneyMatch::Match>(match); });
    f.define(fn::MoneyMatch::SongNumber, [this](const MoneyMatch::Match&) { return songs; });
    f.define(fn::MoneyMatch::PickerName, [this](const MoneyMatch::Match&) { return picker_name; });
    f.define(fn::MoneyMatch::PickedSide, [this] { return picked_side; });
    f.define(fn::MoneyMatch::OnSide, [](PlayerNumber pn) {
      return std::optional<std::string>(pn == PlayerNumber::P2 ? "Vela" : "Oren");
    });
  }
};

TEST_F(LiveMatchCardTest, TheStageLineTellsTheSongAndTheStake) {
  struct Case {
    bool live;
    MoneyMatch::SongCount songs;
    std::string stage;
  };
  // A live match takes over the stage line, and a match of a single song has wording of its own
  // instead of "SONG 1 OF 1". Once the match isn't live the usual line returns, whatever the song
  // count says.
  for (const Case& c :
       {Case{true, {2, 3}, "SONG 2 OF 3 \u2022 $5.00 AT STAKE"},
        Case{true, {1, 1}, "ONE SONG \u2022 $5.00 AT STAKE"}, Case{false, {2, 3}, "STAGE 1"}}) {
    live = c.live;
    songs = c.songs;
    EXPECT_EQ(Stage::ReadCard(cx).stage, c.stage);
  }
}

TEST_F(LiveMatchCardTest, TheChartLineNamesWhoPickedTheSong) {
  struct Case {
    std::string mode;
    std::optional<std::string> picker_name;
    std::optional<PlayerNumber> picked_side;
    std::string chart;
  };
  // The mode decides who is asked: online only the picker's name counts, and locally only the side
  // that picked, turned into a name through OnSide. The other source is ignored even when it is
  // set, and with no name the suffix is dropped. Names are put in capitals, and a middle dot in
  // one becomes a bullet.
  for (const Case& c : {
           Case{"online", "the server", std::nullopt, "HARD 9 \u2022 PICKED BY THE SERVER"},
           Case{"online", "Mira\u00b7K", PlayerNumber::P2, "HARD 9 \u2022 PICKED BY MIRA\u2022K"},
           Case{"online", std::nullopt, PlayerNumber::P2, "HARD 9"},
           Case{"local", std::nullopt, PlayerNumber::P2, "HARD 9 \u2022 PICKED BY VELA"},
           Case{"local", "the server", std::nullopt, "HARD 9"},
       }) {
    match.mode = c.mode;
    picker_name = c.picker_name;
    picked_side = c.picked_side;
    EXPECT_EQ(Stage::ReadCard(cx).chart, c.chart) << c.mode;
  }
  live = false;
  picker_name = "the server";
  EXPECT_EQ(Stage::ReadCard(cx).chart, "HARD 9");
}

// Every character ten units wide.
double TenEach(std::string_view s) {
  double n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) n += 10;
  return n;
}

TEST(TitleCardLines, OnlyASqueezedLineWithABulletTakesTwoLines) {
  struct Case {
    std::string text;
    double room;
    std::string lines;
  };
  for (const Case& c : {
           // 130 wide: squeezed below eight tenths of its width in 100.
           Case{"ABCDE \u2022 FGHIJ", 100, "ABCDE\nFGHIJ"},
           // 130 x 0.8 = 104 fits 110: only squeezed.
           Case{"ABCDE \u2022 FGHIJ", 110, "ABCDE \u2022 FGHIJ"},
           // Without a bullet a line is only squeezed.
           Case{"ABCDE FGHIJ KLMNO", 50, "ABCDE FGHIJ KLMNO"},
       }) {
    // The line breaks only if eight tenths of its width is still more than the room: 104 is over
    // 100 but under 110. The break takes the place of the bullet and the spaces round it.
    EXPECT_EQ(Stage::TwoLines(c.text, c.room, TenEach), c.lines) << c.room;
  }
}

TEST_F(LiveMatchCardTest, AStageLineOnTwoLinesMovesUp) {
  const auto made = Stage::TitleCard::Make(cx);
  scene::Frame& card = *made;
  // This pointer is used again after the refresh below, which relies on the refresh changing the
  // card's actors in place and not building new ones.
  auto* stage = card.child_as<scene::Frame>("Words")->child_as<scene::Frame>("Stage");
  ASSERT_NE(stage, nullptr);
  EXPECT_DOUBLE_EQ(stage->state().y, -62);
  // A stake long enough to squeeze the line far below its width.
  match.stake_minor = 123456789012345;
  match.currency = {"SOMEVERYLONGCURRENCYCODE", "", "", {}, {}};
  card.playcommand("Refresh");
  // Two lines need more height, so the stage line goes up by 4, from -62 to -66.
  EXPECT_DOUBLE_EQ(stage->state().y, -66);
  const auto* text = stage->child_as<scene::Text>("Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->line_count(), 2u);
  // Its two lines stand 16 apart.
  EXPECT_NEAR(text->line_top(1) - text->line_top(0), 16, 1e-9);
}

// The look can give out a card only where the stage's load steps have run as well. With the look's
// steps alone SongCard returns null, so its callers must be ready to go without one.
TEST_F(TitleCardTest, TheScreensBeforeTheStageGetTheCardThroughTheLook) {
  std::unique_ptr<scene::Frame> card = Look::SongCard(sys);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->name(), "TitleCard");
  // Declared before the system that uses its services, so it is destroyed after it.
  host::Host bare;
  System look_only{bare.services()};
  RegisterLookLoadSteps(look_only);
  look_only.load();
  EXPECT_EQ(Look::SongCard(look_only), nullptr);
}

}  // namespace
}  // namespace qlv
