/*
 * Checks the player's plate in two layers. The geometry tests call the layout functions with
 * literal widths and verify edges, segment counts and how the texts on the score row share their
 * room. The PlateOnScreen tests attach a real plate to a scene, drive it with messages, engine
 * state and mode functions, and read back its texts and the colours of its gauge mesh. Modes,
 * options and screen size are set before the plate is shown, while life and scores may change
 * afterwards and are mostly read after a scene update.
 */
#include "gameplay/plate.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/scene.hpp"
#include "scene/text.hpp"
#include "tests/judgment_messages.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

// In landscape the inner edge lies 96 from the middle: at 853.33 player 1 ends at 426.665 - 96 =
// 330.665 and player 2 starts at 522.665. In portrait two players split the width with 4 to either
// side of the middle, and a lone player takes all of it but the margins of 8. At 260 the plate is
// just 26 wide and still keeps ten segments.
TEST(PlateGeometry, WidthsAvatarsAndSegments) {
  struct Case {
    const char* name;
    PlayerNumber pn;
    double W;
    bool portrait;
    int humans;
    bool avatar;
    double left, right;
    bool avatar_shown;
    int segments;
  };
  const std::vector<Case> cases{
      {"4:3, under 220: no avatar", P1, 640, false, 1, true, 8, 224, false, 15},
      {"16:9 without a picture", P1, 853.33, false, 1, false, 8, 330.665, false, 27},
      {"16:9 with a picture", P1, 853.33, false, 1, true, 8, 330.665, true, 22},
      {"16:9, player 2", P2, 853.33, false, 2, false, 522.665, 845.33, false, 27},
      {"portrait, two players, player 1", P1, 640, true, 2, false, 8, 316, false, 24},
      {"portrait, one player 2 takes the top", P2, 640, true, 1, false, 8, 632, false, 32},
      {"a narrow screen keeps ten", P1, 260, false, 1, false, 8, 34, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlateGeometry g = PlateGeometryOf(c.pn, c.W, c.portrait, c.humans, 8, c.avatar);
    EXPECT_NEAR(g.left, c.left, 1e-9);
    EXPECT_NEAR(g.right, c.right, 1e-9);
    EXPECT_EQ(g.avatar.has_value(), c.avatar_shown);
    // The avatar is a square side derived from the plate's height; it is empty both when there is
    // no picture and when the plate is too narrow.
    if (g.avatar) {
      EXPECT_EQ(*g.avatar, g.h - 14);
    }
    EXPECT_EQ(g.segments, c.segments);
  }
}

TEST(PlateGeometry, TextsOnTheScoreRowKeepClearOfTheContent) {
  // 16:9 landscape: w 322.665, content start 63.68.
  const PlateGeometry wide = PlateGeometryOf(P1, 853.33, false, 1, 8, false);
  // The spot is the text's inner edge, from which it runs back towards the badge. Here 322.665 -
  // 20 - 90 = 212.665, and 80 more reaches 132.665, well clear of the content start. A max_width
  // of 0 means that the text is drawn at its natural width.
  const RowSpot other = SecondScoreSpot(wide, 90, 80);
  EXPECT_NEAR(other.inner, wide.w - 110, 1e-9);
  EXPECT_EQ(other.max_width, 0);  // it fits where it stands
  EXPECT_TRUE(other.shown);
  // Portrait with two players: the second score would run into the badge; it ends at the
  // content start instead.
  const PlateGeometry narrow = PlateGeometryOf(P2, 640, true, 2, 8, false);
  const PlateGeometry four_three = PlateGeometryOf(P1, 640, false, 2, 8, false);
  // On this plate, 308 wide, the inner edge is 308 - 20 - 120 = 168, so a text of 120 would begin
  // at 48, before the content start.
  const RowSpot squeezed = SecondScoreSpot(narrow, 120, 120);
  EXPECT_NEAR(squeezed.inner - squeezed.max_width, narrow.content_start, 1e-9);

  // The Hard EX beside the second score: as it stands, squeezed to its room, or sharing the
  // room beside the main score with the second score; hidden only when there is none.
  struct HardCase {
    const char* what;
    // A reference is enough, since the geometries are declared before the cases and outlive them.
    const PlateGeometry& g;
    double score, other, hard;
    enum { Fits, Squeezed, Shared, Hidden } expected;
  };
  // On the wide plate, 90 and 80 leave the Hard EX an inner edge of 212.665 - 80 - 10 = 122.665. A
  // text of 40 ends at 82.665 and fits; one of 70 would pass 63.68 and is squeezed to 58.985. With
  // 105, 97 and 100, the 123.985 left after the gap is split 97 to 100, about 61.05 and 62.94. A
  // main score of 250 puts the inner edge at 52.665, already past the content start.
  const std::vector<HardCase> hards{
      {"fits outside the second score", wide, 90, 80, 40, HardCase::Fits},
      {"squeezed to the content start", wide, 90, 80, 70, HardCase::Squeezed},
      {"a landscape plate's percent and EX", wide, 105, 97, 100, HardCase::Shared},
      {"two players in portrait", narrow, 120, 120, 60, HardCase::Shared},
      {"no room beside the score", wide, 250, 80, 60, HardCase::Hidden},
      {"a 4:3 plate's percent and EX", four_three, 105, 97, 100, HardCase::Hidden},
  };
  for (const HardCase& c : hards) {
    SCOPED_TRACE(c.what);
    const ScoreRowSpots spots = HardExSpots(c.g, c.score, c.other, c.hard);
    const RowSpot alone = SecondScoreSpot(c.g, c.score, c.other);
    // Adding the Hard EX may narrow the second score but must not move its inner edge.
    EXPECT_EQ(spots.other.inner, alone.inner);
    EXPECT_EQ(spots.hard.shown, c.expected != HardCase::Hidden);
    if (c.expected == HardCase::Hidden) continue;
    // A max_width of 0 stands for no squeeze, so the drawn width is then the text's own. The gap
    // of 10 is measured from what is drawn, not from the widest text.
    const double other_drawn = spots.other.max_width > 0 ? spots.other.max_width : c.other;
    EXPECT_NEAR(spots.hard.inner, spots.other.inner - other_drawn - 10, 1e-9);
    const double hard_drawn = spots.hard.max_width > 0 ? spots.hard.max_width : c.hard;
    EXPECT_GE(spots.hard.inner - hard_drawn, c.g.content_start - 1e-9);  // clear of the badge
    switch (c.expected) {
      case HardCase::Fits:
        EXPECT_EQ(spots.hard.max_width, 0);
        EXPECT_EQ(spots.other.max_width, alone.max_width);
        break;
      case HardCase::Squeezed:
        EXPECT_NEAR(spots.hard.max_width, spots.hard.inner - c.g.content_start, 1e-9);
        break;
      default:  // shared in proportion to the widest texts, ending at the content start
        EXPECT_NEAR(spots.hard.inner - spots.hard.max_width, c.g.content_start, 1e-9);
        EXPECT_NEAR(spots.other.max_width / spots.hard.max_width, c.other / c.hard, 1e-9);
        break;
    }
  }

  struct NameCase {
    double score;
    std::optional<double> other;
    std::optional<double> room;
  };
  // The room before any score is taken off: 322.665 - 22 - 63.68 = 236.985. A second score costs
  // its width and a gap of 10, so 90 and 80 leave 56.985.
  const double base = wide.w - 10 - 12 - wide.content_start;
  // Below 28 units the name gets no room at all. The last case leaves 100 - 63 - 10 = 27, so its
  // expectation is empty.
  const std::vector<NameCase> names{
      {90, std::nullopt, base - 90},
      {90, 80, base - 90 - 90},
      {base - 28, std::nullopt, 28.0},  // exactly 28 is squeezed
      {base - 27.9, std::nullopt, std::nullopt},
      {base - 100, 63, 27.0 < 28 ? std::optional<double>() : std::optional<double>(27.0)},
  };
  for (const NameCase& c : names) {
    // Presence is asserted before the values are compared, so a mismatch stops the test before an
    // empty optional is read.
    const std::optional<double> room = NameRoom(wide, c.score, c.other);
    ASSERT_EQ(room.has_value(), c.room.has_value()) << c.score;
    if (room) {
      EXPECT_NEAR(*room, *c.room, 1e-9);
    }
  }
}

// ---- The plate on a system

struct PlateOnScreen : ::testing::Test {
  // Declaration order matters: the system takes the host's services and the scene takes its
  // messages, so the host must be built first and destroyed last.
  host::Host host;
  System sys{host.services()};
  scene::Scene scene{host.messages};
  // Player 1 is joined and a style chosen before any plate is made; tests that need another size
  // or play mode change it before calling show.
  void SetUp() override {
    sys.load();
    host.game.join_player(P1);
    ASSERT_TRUE(host.game.set_style("single"));
    host.display.set_size(854, 480);
  }
  void name_player(const std::string& name) {
    ProfileInfo profile;
    profile.display_name = name;
    host.game.set_profile(P1, profile);
  }
  // Plays On and runs one short update, so callers see a plate that has settled for a frame. A
  // test that changes the screen size or an option calls this again to get a plate built for it.
  scene::Frame& show(PlayerNumber pn = P1) {
    scene::Frame& plate = scene.attach(Plate::Make(sys, pn));
    plate.playcommand("On");
    scene.update(0.016);
    return plate;
  }
  static scene::Text& text(scene::Frame& plate, std::string_view name) {
    scene::Text* t = plate.child_as<scene::Text>(name);
    EXPECT_NE(t, nullptr) << name;
    return *t;
  }
  // Each segment is a quad of four vertices, so segment i, counted from 0, starts at index i * 4.
  // The vertices change with updates, so tests that compare two moments copy a vertex first.
  static const std::vector<scene::Vertex>& segments(scene::Frame& plate) {
    return plate.child_as<scene::Frame>("Life")->child_as<scene::Mesh>("Segments")->vertices();
  }
  // Leaving out hard omits the key from the message, which is how a count without a Hard EX
  // arrives.
  void ex_counts(double ex, std::optional<double> hard = std::nullopt) {
    Value p = Value::table();
    p.as_table().set("Player", "PlayerNumber_P1");
    p.as_table().set("ExScore", ex);
    if (hard) p.as_table().set("HardExScore", *hard);
    host.messages.broadcast("ExCountsChanged", p);
  }
};

TEST_F(PlateOnScreen, TheNameIsSqueezedBesideTheScoresOrHidden) {
  name_player("A Rather Long Player Name For The Plate");
  host.display.set_size(480, 854);  // portrait, one player: the whole top
  scene::Frame& plate = show();
  scene::Text& name = text(plate, "Name");
  EXPECT_EQ(name.text(), "A Rather Long Player Name For The Plate");
  EXPECT_TRUE(name.state().visible);
  // A positive max_width is the sign that the name has been squeezed into the room it was given.
  EXPECT_GT(name.max_width(), 0);
  const scene::Text& score = text(plate, "Score");
  EXPECT_EQ(score.text(), "0.00%");
  EXPECT_EQ(text(plate, "Other").text(), "EX 0.00");
  // A landscape plate leaves no 28 units beside the widest scores: the name is hidden.
  host.display.set_size(854, 480);
  scene::Frame& small = show();
  EXPECT_FALSE(text(small, "Name").state().visible);
}

TEST_F(PlateOnScreen, TheScoreIsTheEnginesPercentText) {
  scene::Frame& plate = show();
  // Short of every point: the plate never reads 100.00%, as the results never do.
  host.game.mutable_stage_stats(P1).percent_dp = 0.99996;
  JudgmentEvent e;
  e.player = P1;
  tests::BroadcastJudgment(host.messages, e);
  scene.update(0.016);
  EXPECT_EQ(text(plate, "Score").text(), "99.99%");
  EXPECT_EQ(text(plate, "Score").text(), PercentScoreText(0.99996));
}

TEST_F(PlateOnScreen, ExCountsFillTheScoresAndTheHardEx) {
  // With this option the two scores change places: the main text carries the EX score without a
  // prefix and the second one carries the percent.
  sys.player(P1).ActiveModifiers.ShowExScore = true;
  sys.player(P1).ActiveModifiers.ShowHardExScore = true;
  scene::Frame& plate = show();
  EXPECT_EQ(text(plate, "Other").text(), "0.00%");
  EXPECT_EQ(text(plate, "HardEx").text(), "H.EX 0.00");
  ex_counts(87.5, 61.25);
  EXPECT_EQ(text(plate, "Score").text(), "87.50");
  EXPECT_EQ(text(plate, "HardEx").text(), "H.EX 61.25");
  // A message without a Hard EX resets the text to zero; the earlier 61.25 must not linger.
  ex_counts(88);
  EXPECT_EQ(text(plate, "HardEx").text(), "H.EX 0.00");
  // On a wide landscape plate the Hard EX is shown, clear of the badge.
  for (double W : {854.0, 1138.0}) {
    host.display.set_size(W, 480);
    // Both settings are tried because swapping the scores changes the widths beside the Hard EX.
    for (bool ex : {false, true}) {
      sys.player(P1).ActiveModifiers.ShowExScore = ex;
      scene::Text& hard = text(show(), "HardEx");
      // The widest text the Hard EX can need is set by hand, and its left edge, x less the drawn
      // width, is then checked.
      hard.settext("H.EX 100.00");
      EXPECT_TRUE(hard.state().visible) << W << ex;
      EXPECT_GT(hard.state().x - hard.zoomed_width(), 60) << W << ex;
    }
  }
  // Without the option there is no Hard EX text.
  sys.player(P1).ActiveModifiers.ShowHardExScore = false;
  EXPECT_EQ(show().child("HardEx"), nullptr);
}

TEST_F(PlateOnScreen, SurvivalKeepsItsClockInTheScore) {
  host.game.set_play_mode(PlayMode::Oni);
  sys.player(P1).ActiveModifiers.ShowExScore = true;
  sys.player(P1).ActiveModifiers.ShowHardExScore = true;
  scene::Frame& plate = show();
  // The clock is written into the score text from outside the plate, so the EX message that
  // follows must leave it alone.
  text(plate, "Score").settext("1:23");
  ex_counts(50, 40);
  EXPECT_EQ(text(plate, "Score").text(), "1:23");
  EXPECT_FALSE(text(plate, "Other").state().visible);
  EXPECT_EQ(plate.child("HardEx"), nullptr);
  // The gauge follows the meter every frame.
  host.gameplay.set_life(P1, 0.8);
  scene.update(0.016);
  const auto& v = segments(plate);
  const std::size_t count = v.size() / 4;
  // With 27 segments, for instance, 0.8 lights 21.6 of them, and this index picks the 20th, which
  // is fully lit. The last segment keeps the unlit alpha.
  EXPECT_GT(v[(count * 3 / 4 - 1) * 4].color.a, 0.99);  // lit to 0.8
  EXPECT_EQ(v[(count - 1) * 4].color.a, 0.55);
}

TEST_F(PlateOnScreen, TheTutorialHidesTheScoresAndShowsItsOwnLevel) {
  // The tutorial must be switched on before the plate is made for the scores to be hidden.
  sys.functions.define(fn::Tutorial::On, [] { return true; });
  host.gameplay.set_life(P1, 0.6);
  scene::Frame& plate = show();
  // The score stays in place with zero alpha, whereas the second score is switched to invisible.
  EXPECT_EQ(text(plate, "Score").state().corner(scene::Corner::TopLeft).a, 0);
  EXPECT_FALSE(text(plate, "Other").state().visible);
  Value low = Value::table();
  low.as_table().set("level", 0.12);
  host.messages.broadcast("QLVTutorialLife", low);
  scene.update(0.016);
  const scene::Vertex first = segments(plate)[0];
  // The pulse scales red and green together, so the ratio of 0.18 holds at whatever phase the
  // update lands on; a fixed green value would not.
  EXPECT_EQ(first.color.g, 0.18 * first.color.r);  // red, pulsing
  // A message without a level ends the override, and the gauge goes back to the player's life of
  // 0.6.
  host.messages.broadcast("QLVTutorialLife", Value::table());
  scene.update(0.016);
  EXPECT_GT(segments(plate)[0].color.g, 0.18 * segments(plate)[0].color.r);  // the own 0.6
}

TEST_F(PlateOnScreen, TheTutorialLevelIsHeardOnlyInTheTutorial) {
  host.gameplay.set_life(P1, 0.6);
  scene::Frame& plate = show();
  // A copy taken before the message; exact equality works because a life of 0.6 neither pulses nor
  // shimmers.
  const scene::Vertex before = segments(plate)[0];
  Value low = Value::table();
  low.as_table().set("level", 0.12);
  host.messages.broadcast("QLVTutorialLife", low);
  scene.update(0.016);
  EXPECT_EQ(segments(plate)[0], before);
}

TEST_F(PlateOnScreen, TheGaugeIsPointedOutWithTheTutorialsTimings) {
  scene::Frame& plate = show();
  scene::Actor* pointer = plate.child_as<scene::Frame>("Life")->child("TutorialPointer");
  ASSERT_NE(pointer, nullptr);
  auto alpha = [pointer] { return pointer->state().corner(scene::Corner::TopLeft).a; };
  EXPECT_EQ(alpha(), 0);
  Value p = Value::table();
  p.as_table().set("what", "life");
  p.as_table().set("length", 2.0);
  host.messages.broadcast("QLVTutorialPoint", p);
  struct Step {
    double dt, alpha;
  };
  // Up over 0.1, held 0.5, down to 0.2 over 0.1, up over 0.1, held 0.8, out over 0.3.
  const std::vector<Step> steps{{0.1, 1}, {0.5, 1},    {0.1, 0.2}, {0.1, 1},
                                {0.8, 1}, {0.15, 0.5}, {0.15, 0}};
  for (const Step& s : steps) {
    scene.update(s.dt);
    EXPECT_NEAR(alpha(), s.alpha, 1e-6);
  }
  // Another piece pointed out leaves the gauge alone.
  p.as_table().set("what", "progress");
  host.messages.broadcast("QLVTutorialPoint", p);
  // Had the gauge reacted, 0.05 into the rise of 0.1 would show an alpha of about 0.5.
  scene.update(0.05);
  EXPECT_EQ(alpha(), 0);
}

TEST_F(PlateOnScreen, AWorkoutGaugeFollowsTheGoal) {
  sys.functions.define(fn::Workout::On, [] { return true; });
  EXPECT_EQ(show().child("Life"), nullptr);  // no goal, no gauge
  double progress = 0.1;
  // The function captures progress by reference, so changing the variable below changes the goal
  // without defining the function again.
  sys.functions.define(fn::Workout::Progress,
                       [&progress](PlayerNumber) { return std::optional<double>(progress); });
  scene::Frame& plate = show();
  ASSERT_NE(plate.child("Life"), nullptr);
  scene.update(0.016);
  const scene::Vertex low = segments(plate)[0];
  // Ordinary life this low would be painted in the danger red, with green at 0.18 of red.
  EXPECT_GT(low.color.g, 0.18 * low.color.r);  // never danger
  // Progress beyond the goal counts as a full gauge.
  progress = 1.2;
  scene.update(0.016);
  const scene::Vertex full = segments(plate)[0];
  // The host clock is moved as well as the scene, so that time passes for the shimmer before the
  // colours are compared.
  host.clock.tick(15);
  scene.update(0.25);
  EXPECT_NE(segments(plate)[0].color.r, full.color.r);  // the goal met shimmers
  EXPECT_FALSE(text(plate, "Other").state().visible);
}

}  // namespace
}  // namespace qlv
