// The 3D stage's numbers: its sets and their crowds, the camera's shots and flights, how the
// world is presented, the dancers' loops and the characters that may lead them.

#include <gtest/gtest.h>

#include <cmath>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "host/host.hpp"
#include "stage/context.hpp"
#include "stage/stage_camera.hpp"
#include "stage/stage_dancers.hpp"
#include "stage/stage_sets.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

using namespace Stage;

// The reference is bound after the ScreenTest base has been constructed, because base classes are
// built before members, so sys is already there to hand out its context.
struct Stage3DTest : tests::ScreenTest {
  const StageContext& cx = sys.context<StageContext>();
};

TEST(StageSets, TheEventStagesLayoutIsMeasuredOnTheModelledSet) {
  const StageSetLayout l = EventLayout();
  EXPECT_NEAR(l.WALL.y, -606.9, 1e-9);
  EXPECT_NEAR(*l.WALL.h, 848.3, 1e-9);
  // The wall keeps a 16:9 face: a height of 848.3 gives a width of about 1508.1.
  EXPECT_NEAR(l.WALL.w, 848.3 * 16 / 9, 1e-9);
  // Ends the test here if the layout has no curve, since the lines below dereference it.
  ASSERT_TRUE(l.WALL.curve);
  EXPECT_NEAR(l.WALL.curve->half, 1071, 1e-9);
  EXPECT_NEAR(l.WALL.curve->bottom, -207.4, 1e-9);
  // The curved face: Z(-4.68) + 8 in the middle, toward the audience by 0.0229 x 170 units a
  // square metre out from it.
  EXPECT_NEAR(l.WALL.curve->At(0), 170 * -4.68 - 470 + 8, 1e-9);
  // At 170 units a metre, 340 units is 2 metres out; 2 squared is 4, so the face has come 0.0229 x
  // 170 x 4 = 15.572 units forward of its middle, which stands at -1257.6.
  EXPECT_NEAR(l.WALL.curve->At(340) - l.WALL.curve->At(0), 0.0229 * 170 * 4, 1e-9);
  EXPECT_NEAR(l.TRUSS.y, -1360, 1e-9);
  EXPECT_NEAR(l.TRUSS.z, -1172, 1e-9);
  EXPECT_NEAR(l.RISER.y, -119, 1e-9);
  EXPECT_NEAR(l.RISER.z, -657, 1e-9);
  EXPECT_NEAR(l.DANCEFLOOR, 406.6, 1e-9);
  EXPECT_NEAR(l.TOWERS.h, 932.96, 1e-9);
  EXPECT_NEAR(l.TOWERS.w, 932.96 / 2.15, 1e-9);
  EXPECT_NEAR(l.TOWERS.z, -1290, 1e-9);
  EXPECT_NEAR(l.TOWERS.y, -476, 1e-9);
  // 382.5136 is 0.41 of the tower's height of 932.96, just as the width is that height divided by
  // 2.15, so a new height calls for new figures in all three places.
  EXPECT_NEAR(l.TOWERS.arrow, 382.5136, 1e-9);
  ASSERT_EQ(l.CROWD.rows.size(), 3u);
  // The first row stands 70 units beyond the dance floor's 406.6, and the third 360 beyond the
  // first.
  EXPECT_NEAR(l.CROWD.rows[0], 476.6, 1e-9);
  EXPECT_NEAR(l.CROWD.rows[2], 836.6, 1e-9);
  EXPECT_NEAR(l.NEBULA.z, -5570, 1e-9);
  EXPECT_NEAR(ArenaLayout().DANCEFLOOR, -330, 1e-9);
}

// SetFor takes the screen's parameter first, then the stored choice, then the event stage. An id
// that names no set falls back to the event stage instead of failing, and the arena can be built
// by id although only one set is offered.
TEST_F(Stage3DTest, TheOfferedEventStageIsBuiltUnlessTheArenaIsAskedFor) {
  EXPECT_EQ(CurrentSet(cx).id, "event");
  ASSERT_EQ(OfferedSets().size(), 1u);
  struct Case {
    std::optional<std::string> chosen, param;
    const char* built;
  };
  for (const Case& c :
       {Case{std::nullopt, std::nullopt, "event"}, Case{std::nullopt, "arena", "arena"},
        Case{"arena", std::nullopt, "arena"}, Case{"arena", "event", "event"},
        Case{"gone", std::nullopt, "event"}, Case{std::nullopt, "gone", "event"}}) {
    // Clears the choice left by the case before, so a case without one really tests the default.
    ForgetChosenSet(cx);
    if (c.chosen) ChooseSet(cx, *c.chosen);
    EXPECT_EQ(SetFor(cx, c.param).id, c.built) << c.chosen.value_or("-") << c.param.value_or("-");
  }
  // A chosen set lasts only until the system reloads: after that the event stage is current again.
  ChooseSet(cx, "arena");
  sys.reload();
  EXPECT_EQ(CurrentSet(cx).id, "event");
}

// The counts per row follow from the layout: 24 + 24 + 22 = 70 people in the arena, 36 + 36 + 34 =
// 106 at the event stage. Lights are pinned only as a total over the three rows, so moving one
// between rows would still pass.
TEST_F(Stage3DTest, EachSetsCrowdHasItsRowsOfPeopleAndLights) {
  const std::vector<CrowdPose> hands = CrowdHands(cx);
  ASSERT_EQ(hands.size(), 16u);
  struct Case {
    StageSetLayout layout;
    std::vector<std::size_t> people;
    std::size_t lights;
  };
  for (const Case& c :
       {Case{ArenaLayout(), {24, 24, 22}, 10}, Case{EventLayout(), {36, 36, 34}, 14}}) {
    const std::vector<CrowdRow> rows = PlaceCrowd(c.layout, hands);
    ASSERT_EQ(rows.size(), 3u);
    std::size_t lights = 0;
    for (std::size_t r = 0; r < 3; ++r) {
      EXPECT_EQ(rows[r].people.size(), c.people[r]) << r;
      lights += rows[r].lights.size();
    }
    EXPECT_EQ(lights, c.lights);
  }
  // A pose with both hands up holds the light in the higher one.
  std::vector<CrowdPose> up(16, CrowdPose{{0.2, 0.5, true}, {0.8, 0.3, true}});
  // All sixteen poses are the same here, so it doesn't matter which one the placement gives to a
  // person.
  const std::vector<CrowdRow> rows = PlaceCrowd(ArenaLayout(), up);
  const CrowdPerson& p = rows[0].people[0];
  ASSERT_FALSE(rows[0].lights.empty());
  // A hand's height is a fraction measured down from the top of the person, so 0.3 is higher than
  // 0.5. With the feet at 0 and up being negative, the light sits at -h + 0.3h = -0.7h.
  EXPECT_NEAR(rows[0].lights[0].y, -p.h + 0.3 * p.h, 1e-9);
}

// The shot is floor(beat / 16) wrapped over five, plus one, so a full round takes 80 beats. Beats
// before the song's start must round down, not toward zero: -0.5 gives -1, which wraps to the
// fifth shot, and -16.5 gives -2, the fourth.
TEST(StageCamera, TheShotChangesEvery16BeatsRoundTheCycle) {
  struct Case {
    double beat;
    int shot;
  };
  for (const Case& c : {Case{0, 1}, Case{15.99, 1}, Case{16, 2}, Case{63.5, 4}, Case{64, 5},
                        Case{80, 1}, Case{-0.5, 5}, Case{-16, 5}, Case{-16.5, 4}})
    EXPECT_EQ(ShotAt(c.beat), c.shot) << c.beat;
}

// Each axis of the eye has its own factor and the field of view gains a flat 16, while the point
// looked at stays put, so a shot keeps its subject on both screen shapes.
TEST(StageCamera, ATallScreenStandsFurtherBackAndSeesWider) {
  const auto wide = ShotCycle(false), tall = ShotCycle(true);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(tall[i].eye.x, 0.7 * wide[i].eye.x);
    EXPECT_DOUBLE_EQ(tall[i].eye.y, 1.15 * wide[i].eye.y);
    EXPECT_DOUBLE_EQ(tall[i].eye.z, 1.45 * wide[i].eye.z);
    EXPECT_DOUBLE_EQ(tall[i].fov, wide[i].fov + 16);
    EXPECT_EQ(tall[i].at, wide[i].at);
  }
}

TEST(StageCamera, TheFlightsStartAndEndWhereTheyShould) {
  for (bool tall : {false, true}) {
    const CameraPath in = ArrivalPath(tall);
    // At t 0 on A1, landing exactly on the first shot of the cycle.
    EXPECT_EQ(Along(in, Ease(0)).eye, in[0].eye);
    // Landing is compared exactly, not nearly: the path must return its last key untouched at 1,
    // with no sway left, or the picture would jump when the shot cycle takes over.
    const CameraShot landed = Along(in, Ease(1));
    EXPECT_EQ(landed.eye, ShotCycle(tall)[0].eye);
    EXPECT_EQ(landed.fov, ShotCycle(tall)[0].fov);
    EXPECT_EQ(landed.sway, 0);
    // The pull-back starts from the eye the camera has, whichever shot showed, and ends on D3.
    const Vec3d now{123, -456, 789};
    // The eye comes from the camera as it stands and the target from the shot on show, so the
    // pull-back can begin in the middle of a shot without a cut.
    const CameraPath out = DeparturePath(now, ShotCycle(tall)[2], tall);
    EXPECT_EQ(Along(out, 0).eye, now);
    EXPECT_EQ(Along(out, 0).at, ShotCycle(tall)[2].at);
    EXPECT_EQ(Along(out, 1).eye, Shot({0, -1650, 2550}, {}, 40, 0, tall).eye);
  }
  struct Ease_ {
    double t, eased;
  };
  // These values fit 6t^5 - 15t^4 + 10t^3: at 0.25 that is 0.005859375 - 0.05859375 + 0.15625 =
  // 0.103515625. The simpler 3t^2 - 2t^3 would give 0.15625 there, so this case tells the two
  // curves apart.
  for (const Ease_& e : {Ease_{0, 0}, Ease_{0.5, 0.5}, Ease_{1, 1}, Ease_{0.25, 0.103515625}})
    EXPECT_DOUBLE_EQ(Ease(e.t), e.eased) << e.t;
}

TEST(StageCamera, TheWorldsTargetIsAtMost35MillionPixelsAndTheGlowAQuarterOfIt) {
  struct Case {
    double w, h;
    bool rtt, shaders, straight;
    int tw, th, gw, gh;
  };
  // The cap is 3.5 million pixels. A 3840 x 2160 screen has 8,294,400, so both sides shrink by the
  // square root of the ratio, about 0.65, which keeps the picture's shape.
  const double s4k = std::sqrt(3.5e6 / (3840.0 * 2160));
  const int w4k = static_cast<int>(std::floor(3840 * s4k)),
            h4k = static_cast<int>(std::floor(2160 * s4k));
  // The world is drawn straight when the display has no render targets, or when it fits under the
  // cap and no shaders are there to make a glow. Over the cap a target is still needed for
  // shrinking, even without a glow. Glow sizes round down: 854 / 4 = 213.
  for (const Case& c : {Case{1920, 1080, true, true, false, 1920, 1080, 480, 270},
                        Case{1920, 1080, true, false, true, 0, 0, 0, 0},
                        Case{1920, 1080, false, true, true, 0, 0, 0, 0},
                        Case{3840, 2160, true, true, false, w4k, h4k, w4k / 4, h4k / 4},
                        Case{3840, 2160, true, false, false, w4k, h4k, 0, 0},
                        Case{854, 480, true, true, false, 854, 480, 213, 120}}) {
    const Presentation p = Present(c.w, c.h, c.rtt, c.shaders);
    EXPECT_EQ(p.straight, c.straight) << c.w << c.shaders;
    EXPECT_EQ(p.width, c.tw) << c.w;
    EXPECT_EQ(p.height, c.th) << c.w;
    EXPECT_EQ(p.glow_width, c.gw) << c.w;
    EXPECT_EQ(p.glow_height, c.gh) << c.w;
  }
  // Literal sizes back up the formula repeated above: 2494 x 1403 is 3,499,082 pixels, just under
  // the cap because both sides are rounded down.
  EXPECT_EQ(w4k, 2494);
  EXPECT_EQ(h4k, 1403);
}

TEST_F(Stage3DTest, EachLoopIsPlayedOverAWholeNumberOfSongBeats) {
  const std::vector<DanceLoop>& loops = DanceLoops(cx);
  ASSERT_EQ(loops.size(), 47u);
  struct Case {
    const char* name;
    double bpm;
    int beats;
  };
  // The third argument is beats per second, hence the division by 60. At one and a half times the
  // tempo these loops take twice the beats, keeping to powers of two: BounceLean goes from 8 to
  // 16, not to 12. An unknown loop gives 0, so a caller that divides by the count must guard
  // against it.
  for (const Case& c :
       {Case{"BounceLean", 120, 8}, Case{"Dance_Loop", 120, 2}, Case{"Twist", 120, 4},
        Case{"ClubPhrase", 120, 16}, Case{"Gangnam", 120, 8}, Case{"BounceLean", 180, 16},
        Case{"Twist", 180, 8}, Case{"ClubPhrase", 180, 32}, Case{"Moonwalk", 120, 0}})
    EXPECT_EQ(SongBeats(loops, c.name, c.bpm / 60), c.beats) << c.name << " " << c.bpm;
  EXPECT_DOUBLE_EQ(OneBeat(2), 0.5);
  // At one beat a second the result is 0.75 and not the full second.
  EXPECT_DOUBLE_EQ(OneBeat(1), 0.75);
}

TEST_F(Stage3DTest, WhichDanceEachDancerDancesForTheChoiceAndTheMix) {
  const std::vector<DanceLoop>& loops = DanceLoops(cx);
  EXPECT_EQ(MoodSet(loops, 0, false).size(), 4u);
  EXPECT_EQ(MoodSet(loops, 1, false).size(), 22u);
  EXPECT_EQ(MoodSet(loops, 1, true).size(), 21u);
  EXPECT_EQ(MoodSet(loops, 2, false).size(), 21u);
  struct Case {
    std::optional<std::string> chosen;
    int mode;
    long long phrase;
    int dancer;
    bool character;
    const char* dance;
  };
  // A stored dance that the loops have wins over mode and phrase. Otherwise the phrase steps
  // through the mood's set and wraps, also below zero: phrase -1 of the four calm dances lands on
  // the last. In mode 2, dancers 1 and 3 share one dance while 4 and 5 share another.
  for (const Case& c :
       {Case{std::nullopt, 2, 0, 1, false, "Twist"}, Case{std::nullopt, 2, 0, 3, false, "Twist"},
        Case{std::nullopt, 2, 0, 4, false, "Bboy"}, Case{std::nullopt, 2, 0, 5, false, "Bboy"},
        Case{std::nullopt, 2, 1, 1, false, "ClubPhrase"},
        Case{std::nullopt, 2, 1, 5, false, "Chicken"},
        // Calm phrases go HipSway, Step, SideToSide, StepTouch, then round again.
        Case{std::nullopt, 0, 0, 1, false, "HipSway"}, Case{std::nullopt, 0, 1, 1, false, "Step"},
        Case{std::nullopt, 0, 2, 1, false, "SideToSide"},
        Case{std::nullopt, 0, 3, 1, false, "StepTouch"},
        Case{std::nullopt, 0, 4, 1, false, "HipSway"},
        Case{std::nullopt, 0, -1, 1, false, "StepTouch"},
        // The player's dance throughout, where the loops have it.
        Case{"Robot", 2, 3, 4, false, "Robot"}, Case{"Dance_Loop", 0, 0, 1, false, "Dance_Loop"},
        // A character never takes the mannequin's own loop; the 2D sway is no 3D loop.
        Case{"Dance_Loop", 0, 0, 1, true, "HipSway"}, Case{"Idle_Loop", 0, 1, 1, false, "Step"}})
    EXPECT_EQ(PickDance(loops, c.chosen, c.mode, c.phrase, c.dancer, c.character), c.dance)
        << c.chosen.value_or("Mix") << " mode " << c.mode << " phrase " << c.phrase << " dancer "
        << c.dancer;
}

// The argument is true for Full.
TEST(StageDancers, FullHasFiveDancersLiteThree) {
  EXPECT_EQ(DancerSpots(true).size(), 5u);
  EXPECT_EQ(DancerSpots(false).size(), 3u);
  EXPECT_EQ(DancerSpots(true)[0].z, 70);
}

TEST_F(Stage3DTest, OnlyACharactersNameAndModelMakeALead) {
  for (const char* name : {"Zed", "Ana", "Bo"}) host.files.write(CharacterModel(name), "{}");
  host.files.write("/Characters/lower/lower.gltf", "{}");
  host.files.write("/Characters/Two Words/Two Words.gltf", "{}");
  host.files.write("/Characters/Empty/card.png", "x");
  // The list comes back sorted by name, whatever order the files were written in. A folder without
  // a model of its own name, such as Empty, is left out.
  EXPECT_EQ(CharactersHere(cx), (std::vector<std::string>{"Ana", "Bo", "Zed"}));
  struct Case {
    const char* pref;
    std::optional<std::string> chosen;
  };
  // A name that breaks the asset-name rule never becomes a path: the mannequins dance.
  for (const Case& c : {Case{"Ana", "Ana"}, Case{"", std::nullopt}, Case{"Nobody", std::nullopt},
                        Case{"../Ana", std::nullopt}, Case{"Ana/../../Save", std::nullopt},
                        Case{"lower", std::nullopt}, Case{"Two Words", std::nullopt},
                        Case{"Empty", std::nullopt}}) {
    SetThemePref(sys, "StageCharacter", c.pref);
    EXPECT_EQ(ChosenCharacter(cx), c.chosen) << c.pref;
  }
  SetThemePref(sys, "StageCharacter", "Bo");
  // The chosen character leads, and the others fill the remaining places in sorted order, starting
  // over when they run out. The lead isn't repeated: with Bo in front, four places go Ana, Zed,
  // Ana, Zed.
  const std::vector<std::optional<std::string>> crew = Crew(cx, 5);
  EXPECT_EQ(crew, (std::vector<std::optional<std::string>>{
                      CharacterModel("Bo"), CharacterModel("Ana"), CharacterModel("Zed"),
                      CharacterModel("Ana"), CharacterModel("Zed")}));
  ChooseCharacter(cx, std::nullopt);
  // Choosing nobody stores an empty preference, and the crew keeps its size with an empty entry
  // for each mannequin.
  EXPECT_EQ(Crew(cx, 3), (std::vector<std::optional<std::string>>(3)));
  EXPECT_EQ(ThemePrefText(sys, "StageCharacter"), "");
}

}  // namespace
}  // namespace qlv
