/*
 * Checks the rows of the song wheel from the inside out: first the plain rules for grades, lamps,
 * offsets and title places, then single row graphics fed by hand, then whole rows on the opened
 * selection screens. A graphic gives its frame to the test and goes on changing it each time it is
 * given a row or a grade, so the tests set an event and then read the frame's named children. The
 * screen tests store plays through the host's high scores before opening the screen, so that the
 * wheel reads them as it would after a real stage.
 */
#include "songselect/wheel_rows.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/look.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "songselect/favorites.hpp"
#include "songselect/load_steps.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

WheelHighScore Score(std::string grade, double percent, int w1, std::string award, int whites) {
  WheelHighScore s;
  s.grade = std::move(grade);
  s.percent_dp = percent;
  s.w1 = w1;
  s.stage_award = std::move(award);
  // The score field carries the number of whites, not points. With a full W1 combo, 0 here makes a
  // quint and 1 does not.
  s.score = whites;
  return s;
}

TEST(WheelRules, TheUsualGroupOffsetGivesAPlainRow) {
  struct Case {
    double offset;
    bool usual;
  };
  // The cases close in on both ends of the range: -0.0095 still counts and -0.0096 does not, while
  // -0.00851 counts and -0.0085 itself does not.
  for (const Case& c :
       {Case{-0.0095, true}, Case{-0.009, true}, Case{-0.00851, true}, Case{-0.0096, false},
        Case{-0.0085, false}, Case{0, false}, Case{-0.01, false}}) {
    EXPECT_EQ(IsUsualGroupOffset(c.offset), c.usual) << c.offset;
  }
}

TEST(WheelRules, LampsAndQuints) {
  struct Case {
    WheelHighScore score;
    bool quint;
    std::optional<int> lamp;
  };
  // Lamp 0 needs the full W1 combo award, no whites and at least one W1; when one of these fails
  // the same award gives lamp 1. The other lamps follow the judgement at the end of the award, so
  // FullComboW2, SingleDigitW2 and OneW2 all give 2. An award such as 80PercentW3 is no full combo
  // and gives no lamp.
  const Case cases[] = {
      {Score("Grade_Tier01", 1.0, 500, "StageAward_FullComboW1", 0), true, 0},
      {Score("Grade_Tier01", 1.0, 500, "StageAward_FullComboW1", 1), false, 1},
      {Score("Grade_Tier01", 1.0, 0, "StageAward_FullComboW1", 0), false, 1},  // no Fantastic
      {Score("Grade_Tier02", 0.99, 400, "StageAward_FullComboW2", 30), false, 2},
      {Score("Grade_Tier02", 0.99, 400, "StageAward_SingleDigitW2", 30), false, 2},
      {Score("Grade_Tier02", 0.99, 400, "StageAward_OneW2", 30), false, 2},
      {Score("Grade_Tier03", 0.97, 300, "StageAward_FullComboW3", 30), false, 3},
      {Score("Grade_Tier03", 0.97, 300, "StageAward_SingleDigitW3", 30), false, 3},
      {Score("Grade_Tier03", 0.97, 300, "StageAward_OneW3", 30), false, 3},
      {Score("Grade_Tier03", 0.97, 300, "StageAward_100PercentW3", 30), false, 3},
      {Score("Grade_Tier05", 0.93, 300, "StageAward_FullComboW4", 30), false, 4},
      {Score("Grade_Tier05", 0.93, 300, "StageAward_80PercentW3", 30), false, std::nullopt},
      {Score("Grade_Failed", 0.2, 3, "", 3), false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsQuint(c.score), c.quint) << c.score.stage_award;
    EXPECT_EQ(ScoreLamp(c.score), c.lamp) << c.score.stage_award;
  }
  // A list's lamp is its best.
  const std::vector<WheelHighScore> two{
      Score("Grade_Tier03", 0.97, 1, "StageAward_FullComboW3", 9),
      Score("Grade_Tier02", 0.99, 1, "StageAward_SingleDigitW2", 9)};
  // A lower number is a better lamp, so of 3 and 2 the list gives 2, although the better score
  // comes second.
  EXPECT_EQ(ClearLamp(&two), 2);
  // An empty list and a null pointer both mean that there is no lamp.
  const std::vector<WheelHighScore> none;
  EXPECT_EQ(ClearLamp(&none), std::nullopt);
  EXPECT_EQ(ClearLamp(nullptr), std::nullopt);
}

TEST(WheelRules, GradeFrames) {
  struct Case {
    const char* grade;
    bool quint;
    int tiers;
    std::optional<int> frame;
  };
  // Frame 0 is the quint and tier n has frame n. A failed grade comes right after the last tier,
  // so it is 17 + 1 = 18 with seventeen tiers and 7 + 1 = 8 with seven. The quint flag changes the
  // first tier alone. Tiers above the count, tier 00 and a tier written with one digit have no
  // frame.
  const Case cases[] = {
      {"Grade_Tier01", true, 17, 0},   {"Grade_Tier01", false, 17, 1},
      {"Grade_Tier02", true, 17, 2},   {"Grade_Tier17", false, 17, 17},
      {"Grade_Failed", false, 17, 18}, {"Grade_Failed", false, 7, 8},
      {"Grade_Tier08", false, 7, {}},  {"Grade_None", false, 17, {}},
      {"Grade_Tier1", false, 17, {}},  {"Grade_Tier00", false, 17, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GradeFrame(c.grade, c.quint, c.tiers), c.frame) << c.grade << " " << c.tiers;
}

TEST(WheelRules, TheTitleSitsByItsSubtitle) {
  scene::Text title = scene::Text::make("x"), subtitle = scene::Text::make("x");
  // Starts away from every expected place, so that the checks show y being set outright and not
  // added to.
  title.y(40).zoom(0.5);
  TextBannerAfterSet(title, subtitle);
  EXPECT_EQ(title.state().y, 0);
  subtitle.settext("(Remix)");
  // With a subtitle the two lines part evenly around the middle, 6 up and 6 down. Without one the
  // title went back to 0.
  TextBannerAfterSet(title, subtitle);
  EXPECT_EQ(title.state().y, -6);
  EXPECT_EQ(subtitle.state().y, 6);
  EXPECT_EQ(title.state().zoom_x, 0.5);  // nothing else changes
}

// Builds row graphics without opening a screen. The game and player 1 are set up first, because
// rows and grades are drawn for the joined players.
struct WheelRowsTest : tests::ScreenTest {
  WheelRowsTest() : ScreenTest({.load_steps = RegisterSongselectLoadSteps}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    host.game.set_current_game("dance");
    join({P1});
  }
  // A graphic given a row, with its frame kept here.
  struct Built {
    std::unique_ptr<WheelGraphic> graphic;
    std::unique_ptr<scene::Frame> frame;
  };
  Built Make(std::unique_ptr<WheelGraphic> g) {
    Built b{std::move(g), nullptr};
    b.frame = b.graphic->take_frame();
    return b;
  }
  // Looks a child up by name and type, and names it in the failure if it is not there. The child
  // belongs to the frame, so the Built it came from must outlive the reference.
  template <class T>
  static T& Child(const scene::Frame& f, const char* name) {
    T* c = f.child_as<T>(name);
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
  Song& AddSong(const std::string& title, bool remote, bool edits) {
    Song s;
    s.group = "Test";
    s.title = title;
    // The folder is made from the title, so songs added in one test need different titles to have
    // different folders. Favourites are matched by this folder.
    s.dir = "Test/" + title;
    s.remote = remote;
    s.steps.push_back(Steps{});
    // Each song has one ordinary chart; the edit comes on top of it, so the mark depends on the
    // chart's difficulty and not on the song having charts at all.
    if (edits) {
      Steps edit;
      edit.difficulty = "Difficulty_Edit";
      s.steps.push_back(edit);
    }
    return const_cast<Song&>(host.songs.add_song(std::move(s)));
  }
};

TEST_F(WheelRowsTest, MarksAtTheSongRowsRightEnd) {
  const RowGeometry g = WheelRowGeometry(sys);
  struct Case {
    bool remote, edits;
    double edits_x;
  };
  // The mark for edits sits 8 from the right end when it is alone. With the cloud shown that place
  // is taken, so it moves another 22 to the left. Where there are no edits the x is a filler and
  // is not compared.
  for (const Case& c : {Case{true, true, g.width - 8 - 22}, Case{true, false, 0},
                        Case{false, true, g.width - 8}, Case{false, false, 0}}) {
    Built b = Make(SongRow(sys));
    WheelRow row;
    // The letters keep the four titles apart, from SongRE to Song, and with them the songs'
    // folders.
    row.song = &AddSong(std::string("Song") + (c.remote ? "R" : "") + (c.edits ? "E" : ""),
                        c.remote, c.edits);
    b.graphic->set(row);
    auto& cloud = Child<scene::Sprite>(*b.frame, "Cloud");
    auto& edits = Child<scene::Sprite>(*b.frame, "HasEdits");
    EXPECT_EQ(cloud.state().visible, c.remote);
    EXPECT_EQ(cloud.state().x, g.width - 8);
    EXPECT_EQ(edits.state().visible, c.edits);
    if (c.edits) {
      EXPECT_EQ(edits.state().x, c.edits_x);
    }
  }
}

TEST_F(WheelRowsTest, FavouriteStarsForEachPlayer) {
  Song& song = AddSong("Starred", false, false);
  // A player's favourites are the folders of songs, not their titles.
  sys.player(P1).Favorites = {song.dir};
  Built b = Make(SongRow(sys));
  WheelRow row;
  row.song = &song;
  b.graphic->set(row);
  auto& star1 = Child<scene::Sprite>(*b.frame, "FavoriteP1");
  auto& star2 = Child<scene::Sprite>(*b.frame, "FavoriteP2");
  EXPECT_TRUE(star1.state().visible);
  EXPECT_FALSE(star2.state().visible);
  EXPECT_EQ(star1.state().y, 0);
  EXPECT_EQ(star1.state().x, -23);
  // Two players with the same favourite: both, smaller, above and below the middle.
  host.game.join_player(P2);
  sys.player(P2).Favorites = {song.dir};
  // The stars are worked out when the row is set, so a change in the players or their favourites
  // shows after the next set. Here star 1 moves from 0 to -8 to make room for star 2 at 8.
  b.graphic->set(row);
  EXPECT_TRUE(star2.state().visible);
  EXPECT_EQ(star1.state().y, -8);
  EXPECT_EQ(star2.state().y, 8);
  // Not a favourite any more: hidden at the next row event.
  sys.player(P1).Favorites.clear();
  b.graphic->set(row);
  EXPECT_FALSE(star1.state().visible);
}

TEST_F(WheelRowsTest, ThePinkEndFollowsTheGroupsOffset) {
  Built b = Make(CourseRow(sys));
  WheelRow row;
  row.song = &AddSong("Offset", false, false);
  b.graphic->set(row);
  // A pink end would make the right corner differ from the left one, so equal top corners mean a
  // row of one colour.
  auto& glass = Child<scene::Quad>(*b.frame, "Glass");
  // The host's groups keep the usual offset: a plain row.
  EXPECT_EQ(glass.state().corner(scene::Corner::TopRight),
            glass.state().corner(scene::Corner::TopLeft));
}

TEST_F(WheelRowsTest, GroupRowsWithAndWithoutColours) {
  struct Case {
    std::optional<Color> color;
    bool parent;
    std::string in;
    bool back_shown;
    double icons_x;
  };
  const Color red{1, 0, 0, 1};
  // Top-level groups, parents included, have their icons at -3, and a group inside a parent has
  // them at 8. The back icon is shown for the parent alone.
  for (const Case& c : {Case{red, false, "", false, -3}, Case{std::nullopt, false, "", false, -3},
                        Case{red, true, "", true, -3}, Case{red, false, "Parent", false, 8}}) {
    Built b = Make(SectionRow(sys, false));
    WheelRow row;
    row.kind = WheelRowKind::Section;
    row.text = "Group";
    row.color = c.color;
    row.parent_group = c.parent;
    row.parent = c.in;
    b.graphic->set(row);
    auto& bar = Child<scene::Quad>(*b.frame, "Bar");
    // A group without a colour of its own falls back to the look's blue.
    EXPECT_EQ(bar.state().corner(scene::Corner::TopLeft), c.color.value_or(Look::Colors.Blue));
    auto& icons = Child<scene::Frame>(*b.frame, "Folders");
    EXPECT_EQ(icons.state().x, c.icons_x);
    EXPECT_EQ(icons.child_at(0)->state().visible, c.back_shown);
    EXPECT_TRUE(icons.child_at(1)->state().visible);
    const Color middle = icons.child_at(1)->state().corner(scene::Corner::TopLeft);
    // The middle icon takes the group's colour when there is one and the group is not a parent. In
    // the other cases it is a see-through icon, of which just the alpha is compared.
    if (c.color && !c.parent) {
      EXPECT_EQ(middle, *c.color);
    } else {
      EXPECT_EQ(middle.a, 0.7);
    }
  }
  // The open group adds its white wash.
  EXPECT_EQ(Make(SectionRow(sys, false)).frame->child("Wash"), nullptr);
  // The graphic and its frame live until the end of this statement, so the child can be compared
  // with null but must not be kept.
  EXPECT_NE(Make(SectionRow(sys, true)).frame->child("Wash"), nullptr);
}

TEST_F(WheelRowsTest, GradesAndLampsForPlayedAndUnplayedCharts) {
  Built b = Make(GradeGraphic(sys));
  auto& grade = Child<scene::Sprite>(*b.frame, "Grade");
  auto& lamp = Child<scene::Quad>(*b.frame, "Lamp");
  // An event left at its defaults stands for a chart that has not been played.
  WheelGradeEvent unplayed;
  b.graphic->set_grade(unplayed);
  EXPECT_FALSE(grade.state().visible);
  EXPECT_FALSE(lamp.state().visible);

  const std::vector<WheelHighScore> quint{
      Score("Grade_Tier01", 1.0, 500, "StageAward_FullComboW1", 0)};
  // The event holds a pointer to the list, so the list has to be alive while the event is used.
  // The same graphic takes every event in this test, so each one must also clear what the one
  // before it showed.
  WheelGradeEvent played{P1, "Grade_Tier01", 1, &quint};
  b.graphic->set_grade(played);
  EXPECT_TRUE(grade.state().visible);
  EXPECT_EQ(grade.frame_index(), 0);
  EXPECT_TRUE(lamp.state().visible);
  EXPECT_LT(lamp.state().x, 0);  // player 1's lamp on the grade's left

  const std::vector<WheelHighScore> one_white{
      Score("Grade_Tier01", 1.0, 500, "StageAward_FullComboW1", 1)};
  WheelGradeEvent p2{P2, "Grade_Tier01", 1, &one_white};
  b.graphic->set_grade(p2);
  // The grade name is the same as for the quint above; the single white in the list is what moves
  // the frame from 0 to 1.
  EXPECT_EQ(grade.frame_index(), 1);
  // Player 2's lamp lies on the other side of the grade from player 1's.
  EXPECT_GT(lamp.state().x, 0);

  const std::vector<WheelHighScore> failed{Score("Grade_Failed", 0.3, 4, "", 4)};
  WheelGradeEvent fail{P1, "Grade_Failed", 1, &failed};
  b.graphic->set_grade(fail);
  // The grade of a failed play is still drawn, at the frame after the seventeen tiers, but there
  // is no lamp to go with it.
  EXPECT_EQ(grade.frame_index(), 18);
  EXPECT_FALSE(lamp.state().visible);
}

TEST_F(WheelRowsTest, LampColours) {
  // The index is the number that ScoreLamp gives: 0 for the quint, then 1 to 4 for full combos
  // from W1 to W4.
  EXPECT_EQ(LampColor(sys, 0), (Color{1, 0.2, 0.406, 1}));
  EXPECT_EQ(LampColor(sys, 1), Look::Rgb(0x21CCE8));
  EXPECT_EQ(LampColor(sys, 2), Look::Rgb(0xe29c18));
  EXPECT_EQ(LampColor(sys, 3), Look::Rgb(0x66c955));
  EXPECT_EQ(LampColor(sys, 4), Look::Rgb(0xb45cff));
}

TEST_F(WheelRowsTest, CourseModeShowsNoGrades) {
  // Course mode is set before the graphic is made, since it decides whether the frame gets any
  // children.
  host.game.set_course_mode(true);
  Built b = Make(GradeGraphic(sys));
  EXPECT_EQ(b.frame->child_count(), 0u);
  const std::vector<WheelHighScore> quint{
      Score("Grade_Tier01", 1.0, 500, "StageAward_FullComboW1", 0)};
  // A grade may still arrive in course mode; it has to leave the empty frame as it is.
  b.graphic->set_grade(WheelGradeEvent{P1, "Grade_Tier01", 1, &quint});
  EXPECT_EQ(b.frame->child_count(), 0u);
}

TEST_F(WheelRowsTest, TheRandomRowDrawsNothing) {
  Built b = Make(EmptyRow());
  EXPECT_EQ(b.frame->child_count(), 0u);
}

// ---- On song selection

const scene::Frame* FindFrame(const scene::Actor& a, const std::string& name) {
  // Searches depth first and looks at a frame before its children, so the outermost match on a
  // branch wins. Actors that are not frames are passed over, even if they have the name.
  const auto* f = dynamic_cast<const scene::Frame*>(&a);
  if (!f) return nullptr;
  if (f->name() == name) return f;
  for (std::size_t i = 0; i < f->child_count(); ++i)
    if (const scene::Frame* found = FindFrame(*f->child_at(i), name)) return found;
  return nullptr;
}

// Adds stored plays and the opened selection screens to the row fixture. Plays must be kept before
// a screen is opened for its wheel to show them.
struct WheelScreenTest : WheelRowsTest {
  static const Steps* Chart(const Song& song, const std::string& difficulty) {
    for (const Steps& st : song.steps)
      if (st.difficulty == difficulty) return &st;
    return nullptr;
  }
  // Keeps a play of the chart by player 1, as the end of a stage does.
  void Keep(const Song& song, const Steps& chart, double share, const TapCounts& taps, int whites) {
    // The call that records the stage is given nothing but the grade tiers, so the song, the chart
    // and the stats must be in place on the game before it.
    host.game.set_current_song(&song);
    host.game.set_current_steps(P1, &chart);
    PlayerStageStats& stats = host.game.mutable_stage_stats(P1);
    // Cleared first, so that a test keeping several plays does not carry values over from one to
    // the next.
    stats = PlayerStageStats{};
    stats.percent_dp = share;
    stats.tap_note_scores = taps;
    stats.score = whites;
    host.high_scores.record_stage(host::StockGradeTiers());
  }
  // The item's grade graphic that is shown (player 1's).
  static const scene::Frame& GradesOf(const scene::Frame& item) {
    // An item can hold more than one frame with a grade in it, and the visible one is taken. If
    // there is none, the failure is recorded and an empty static frame gives the reference
    // something to refer to.
    for (std::size_t i = 0; i < item.child_count(); ++i)
      if (const auto* f = dynamic_cast<const scene::Frame*>(item.child_at(i)))
        if (f->child("Grade") && f->state().visible) return *f;
    ADD_FAILURE() << "no grade shown";
    static scene::Frame none;
    return none;
  }
  const scene::Frame& Wheel() {
    // The wheel may be in any of the trees that make up the picture, so each is searched in turn.
    for (const scene::Actor* tree : host.screens.picture_trees())
      if (const scene::Frame* w = FindFrame(*tree, "MusicWheel")) return *w;
    ADD_FAILURE() << "no wheel";
    static scene::Frame none;
    return none;
  }
};

TEST_F(WheelScreenTest, RowsShowTheirTextsAndThePlayersKeptGrades) {
  const Song* night = host.songs.find("Quorlavine Demo/Night Drive");
  const Steps* medium = Chart(*night, "Difficulty_Medium");
  ASSERT_NE(medium, nullptr);
  // A guest's kept play of the chart (the machine's list): 98.5%, a full combo with Greats.
  Keep(*night, *medium, 0.985, {{TapResult::W1, 300}, {TapResult::W3, 30}}, 0);
  host.scripting.preselect(night->dir, "Medium");
  host.screens.set_new_screen("ScreenSelectMusic");
  const scene::Frame& wheel = Wheel();
  EXPECT_EQ(wheel.child_count(), 18u);  // 17 items and the highlight
  // Index 8 is the middle of the 17 items, with eight on either side, and it holds the chosen row.
  const scene::Frame& chosen = *dynamic_cast<const scene::Frame*>(wheel.child_at(8));
  auto* title = chosen.child_as<scene::Text>("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Night Drive");
  EXPECT_EQ(title->state().y, 0);  // no subtitle
  // The chosen row's grade is player 1's: tier 3 with the Great lamp.
  const scene::Frame& grades = GradesOf(chosen);
  const auto& grade = Child<scene::Sprite>(grades, "Grade");
  const auto& lamp = Child<scene::Quad>(grades, "Lamp");
  EXPECT_TRUE(grade.state().visible);
  EXPECT_EQ(grade.frame_index(), 3);
  EXPECT_TRUE(lamp.state().visible);
  // The lamp's colour is read from its effect, not from the quad's corners.
  EXPECT_EQ(lamp.effect().color1, LampColor(sys, 3));
  // One row down: an unplayed chart, no grade and no lamp.
  host.screens.press(P1, "MenuRight");
  // The wheel moves by giving its items new rows, not by choosing another item, so the pointers
  // taken before the press now show the next song.
  EXPECT_EQ(title->text(), "Paper Lanterns");
  EXPECT_FALSE(grade.state().visible);
  EXPECT_FALSE(lamp.state().visible);
  EXPECT_EQ(host.game.current_song()->title, "Paper Lanterns");
}

TEST_F(WheelScreenTest, AProfilesOwnScoresGiveItsGradeAndAQuintShowsAsOne) {
  const Song* night = host.songs.find("Quorlavine Demo/Night Drive");
  const Steps* medium = Chart(*night, "Difficulty_Medium");
  ASSERT_NE(medium, nullptr);
  struct Case {
    const char* what;
    int whites;  // the white count kept in the score field
    TapCounts taps;
    double share;
    int frame;
    std::optional<int> lamp;
  };
  // The three plays have the same chart and differ in whites and taps. The single W5 in the last
  // one breaks the combo, so it has a grade, at frame 4, but no lamp.
  const Case cases[] = {
      {"a quint", 0, {{TapResult::W1, 300}}, 1.0, 0, 0},
      {"one white", 1, {{TapResult::W1, 300}}, 1.0, 1, 1},
      {"a Way Off breaks the combo", 0, {{TapResult::W1, 290}, {TapResult::W5, 1}}, 0.97, 4, {}},
  };
  int profile = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProfileInfo own;
    own.persistent = true;
    // Each pass gets a folder of its own, ending in 1, 2 and 3, so a profile holds one play and
    // its grade cannot come from an earlier, better one.
    own.dir = "/Save/LocalProfiles/0000000" + std::to_string(++profile) + "/";
    own.display_name = "Player";
    // The profile is put in force before the play is kept, so that the play is stored as its own.
    host.game.set_profile(P1, own);
    Keep(*night, *medium, c.share, c.taps, c.whites);
    host.scripting.preselect(night->dir, "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
    const scene::Frame& chosen = *dynamic_cast<const scene::Frame*>(Wheel().child_at(8));
    const scene::Frame& grades = GradesOf(chosen);
    EXPECT_EQ(Child<scene::Sprite>(grades, "Grade").frame_index(), c.frame);
    const auto& lamp = Child<scene::Quad>(grades, "Lamp");
    EXPECT_EQ(lamp.state().visible, c.lamp.has_value());
    if (c.lamp) {
      EXPECT_EQ(lamp.effect().color1, LampColor(sys, *c.lamp));
    }
  }
  // A guest sees the machine's list, which holds every one of those plays: the quint's.
  host.game.set_profile(P1, std::nullopt);
  host.scripting.preselect(night->dir, "Medium");
  host.screens.set_new_screen("ScreenSelectMusic");
  const scene::Frame& chosen = *dynamic_cast<const scene::Frame*>(Wheel().child_at(8));
  // The first play is the best of the three, so it is the one shown although it was not the last
  // to be stored.
  EXPECT_EQ(Child<scene::Sprite>(GradesOf(chosen), "Grade").frame_index(), 0);
}

TEST_F(WheelScreenTest, CourseModeListsTheCoursesAndPlaysTheChosenOne) {
  host.game.set_course_mode(true);
  host.screens.set_new_screen("ScreenSelectCourse");
  std::vector<std::string> rows;
  for (const WheelRow& row : host.wheel.rows()) {
    EXPECT_EQ(row.kind, WheelRowKind::Course) << row.text;
    rows.push_back(row.text);
  }
  // The rows are compared as a whole, so their order and number count too.
  EXPECT_EQ(rows,
            (std::vector<std::string>{"After Dark", "Lantern Road", "Night Shift", "Workout Mix"}));
  const scene::Frame& chosen = *dynamic_cast<const scene::Frame*>(Wheel().child_at(8));
  EXPECT_EQ(Child<scene::Text>(chosen, "Label").text(), "After Dark");
  // The chosen course is the one played: its trail, its first song.
  auto first_song = [this] {
    // The trail is looked up anew on each call, so the same helper can be used before and after
    // the wheel moves. No trail, or an empty one, gives an empty title that fails the comparison
    // instead of crashing.
    const Trail* trail = host.game.current_trail(P1);
    return trail && !trail->entries.empty() ? trail->entries.front().song->title : "";
  };
  EXPECT_EQ(first_song(), "Night Drive");
  host.screens.press(P1, "MenuRight");
  EXPECT_EQ(Child<scene::Text>(chosen, "Label").text(), "Lantern Road");
  EXPECT_EQ(first_song(), "Paper Lanterns");
  EXPECT_EQ(host.game.current_song()->title, "Paper Lanterns");
}

TEST_F(WheelScreenTest, TheLockIsFollowedEachFrame) {
  host.screens.set_new_screen("ScreenSelectMusic");
  // The global flag is copied from the wheel once a frame, so a frame has to run before each check
  // of it.
  host.frame();
  EXPECT_FALSE(sys.global().MusicWheelLocked);
  while (host.wheel.chosen()->kind != WheelRowKind::Roulette) host.wheel.move(1);
  host.screens.press(P1, "Start");  // the roulette spins, locked
  host.frame();
  EXPECT_TRUE(sys.global().MusicWheelLocked);
  host.screens.press(P1, "MenuRight");  // a locked wheel does not move
  // Read while the roulette still spins and after the ignored press: the song it will land on is
  // already fixed, and the last check compares the song played with it.
  const Song* landed = host.wheel.chosen_song();
  ASSERT_NE(landed, nullptr);
  // Landing chooses the song and leaves the screen without another press, so the change of the top
  // screen is what ends the wait.
  run_until(
      "the roulette to rest", [&] { return top_screen() != "ScreenSelectMusic"; }, 180);
  // It came to rest on its song and song selection went on with it.
  EXPECT_NE(host.screens.top_screen_name(), "ScreenSelectMusic");
  EXPECT_EQ(host.game.current_song(), landed);
}

}  // namespace
}  // namespace qlv
