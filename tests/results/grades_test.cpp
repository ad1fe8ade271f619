/*
 * Checks how a grade name becomes a picture. The plain tests pin the table from grade names to
 * stars, letters and colours, and the rules that flag near-perfect plays from tap counts. The
 * GradeTrees tests then build the actor tree with GradeGraphic, attach it to a scene, play its On
 * command and advance time frame by frame to see the flourishes start. Preferences and statistics
 * have to be chosen before the tree is built, since they decide which actors it holds and how
 * those behave.
 */
#include "results/grades.hpp"

#include <gtest/gtest.h>

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "look/look.hpp"
#include "results/context.hpp"
#include "scene/frame.hpp"
#include "scene/scene.hpp"
#include "scene/text.hpp"

namespace qlv::Results {
namespace {

TEST(Grades, EachGradeNameDrawsItsTier) {
  struct Case {
    const char* grade;
    int stars;
    bool spins;
    const char* letter;
    Color color;
  };
  // Tiers 00 to 04 are stars, fewer as the tier number rises, and the two best also spin. From
  // tier 05 on a letter replaces the stars.
  const Case cases[] = {
      {"Grade_Tier00", 5, true, "", {}},
      {"Grade_Tier01", 4, true, "", {}},
      {"Grade_Tier02", 3, false, "", {}},
      {"Grade_Tier04", 1, false, "", {}},
      {"Grade_Tier05", 0, false, "S+", Look::Colors.Gold},
      {"Grade_Tier07", 0, false, "S-", Look::Colors.Gold},
      {"Grade_Tier08", 0, false, "A+", Look::Colors.Green},
      {"Grade_Tier13", 0, false, "B-", Look::Colors.Cyan},
      {"Grade_Tier15", 0, false, "C", Look::Colors.Blue},
      {"Grade_Tier17", 0, false, "D", Look::Colors.Violet},
      {"Grade_Failed", 0, false, "F", Look::Colors.Pink},
  };
  for (const Case& c : cases) {
    const std::optional<GradeLook> look = GradeLookOf(c.grade);
    ASSERT_TRUE(look) << c.grade;
    EXPECT_EQ(look->stars, c.stars) << c.grade;
    EXPECT_EQ(look->spins, c.spins) << c.grade;
    EXPECT_EQ(look->letter, c.letter) << c.grade;
    // Star grades leave the colour empty in the table, so colour is compared for letters alone.
    if (*c.letter) {
      EXPECT_EQ(look->color, c.color) << c.grade;
    }
    // The layout yields one place per star, and none for a letter grade.
    EXPECT_EQ(StarLayout(look->stars).size(), static_cast<std::size_t>(c.stars)) << c.grade;
  }
  // Tier 99 is a known grade outside the run of numbered tiers and is drawn with a picture.
  EXPECT_TRUE(GradeLookOf("Grade_Tier99")->picture);
  // Names must match exactly: tier 18 is past the last letter, and "Grade_Tier1" lacks the second
  // digit. Such names give an empty result, not a default look.
  for (const char* outside : {"Grade_Tier18", "Grade_Tier1", "Grade_None", "Tier05", ""})
    EXPECT_FALSE(GradeLookOf(outside)) << outside;
}

// W1 is fixed at 500 in every case, so the flags cannot depend on it.
PlayerStageStats Counts(int w2, int w3, int w4, int w5, int miss) {
  PlayerStageStats s;
  s.tap_note_scores = {{TapResult::W1, 500}, {TapResult::W2, w2}, {TapResult::W3, w3},
                       {TapResult::W4, w4},  {TapResult::W5, w5}, {TapResult::Miss, miss}};
  s.tap_note_scores[TapResult::HitMine] = 3;  // mines take no part
  return s;
}

TEST(Grades, NearPerfectPlaysAreFlaggedByTheirTapCounts) {
  struct Case {
    PlayerStageStats stats;
    bool one_excellent, one_great;
    GoldStar gold;
  };
  // One excellent means a single W2 and nothing worse. One great means a single W3 and nothing
  // worse, whatever the W2 count: five W2 beside one W3 still qualify. The gold star is animated
  // for the first, still for the second and hidden otherwise.
  const Case cases[] = {
      {Counts(1, 0, 0, 0, 0), true, false, GoldStar::Animated},
      {Counts(0, 0, 0, 0, 0), false, false, GoldStar::Hidden},
      {Counts(2, 0, 0, 0, 0), false, false, GoldStar::Hidden},
      {Counts(5, 1, 0, 0, 0), false, true, GoldStar::Still},
      {Counts(1, 1, 0, 0, 0), false, true, GoldStar::Still},
      {Counts(1, 2, 0, 0, 0), false, false, GoldStar::Hidden},
      {Counts(1, 0, 0, 0, 1), false, false, GoldStar::Hidden},
      {Counts(0, 1, 1, 0, 0), false, false, GoldStar::Hidden},
      {Counts(1, 0, 0, 1, 0), false, false, GoldStar::Hidden},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OneExcellent(c.stats), c.one_excellent);
    EXPECT_EQ(OneGreat(c.stats), c.one_great);
    EXPECT_EQ(GoldStarOf(&c.stats), c.gold);
  }
  // Without statistics there is nothing to judge, so the star stays hidden.
  EXPECT_EQ(GoldStarOf(nullptr), GoldStar::Hidden);
}

// Counts up to 36 pass through unchanged; 51 is cut to 36.
TEST(Grades, ASpinIsAtMostAFullTurn) {
  EXPECT_EQ(SpinSteps(3), 3);
  EXPECT_EQ(SpinSteps(36), 36);
  EXPECT_EQ(SpinSteps(51), 36);
}

struct GradeTrees : ::testing::Test {
  // The order of these members matters: the system is built from the host's services and the scene
  // from its messages, so the host must be constructed first and destroyed last.
  host::Host host;
  System sys{host.services()};
  scene::Scene scene{host.messages};
  void SetUp() override {
    // The steps have to be registered before load, which runs them.
    app::RegisterLoadSteps(sys);
    sys.load();
  }
  // Walks the whole tree with a stack, the root included, and collects the actors of that name.
  // Later children are popped first, so the result does not follow child order.
  static std::vector<const scene::Actor*> Named(const scene::Actor& root, std::string_view name) {
    std::vector<const scene::Actor*> found, stack{&root};
    while (!stack.empty()) {
      const scene::Actor* a = stack.back();
      stack.pop_back();
      if (a->name() == name) found.push_back(a);
      for (std::size_t i = 0; i < a->child_count(); ++i) stack.push_back(a->child_at(i));
    }
    return found;
  }
  // Advances in frames of a sixtieth of a second, so timed commands and effects unfold as they
  // would on screen, not in one jump.
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) scene.update(1.0 / 60);
  }
  // The scene takes ownership of the tree; use the returned reference from here on, as the
  // argument has been moved from.
  scene::Frame& Show(std::unique_ptr<scene::Frame> tree) {
    scene::Frame& shown = scene.attach(std::move(tree));
    shown.playcommand("On");
    return shown;
  }
};

TEST_F(GradeTrees, WithoutStatisticsStarsArePlainAndTheBestTiersStillSpin) {
  host.prefs.set("EasterEggs", Value(true));
  scene::Frame& quint = Show(GradeGraphic(sys.context<ResultsContext>(), "Grade_Tier00"));
  EXPECT_EQ(Named(quint, "Star").size(), 5u);
  EXPECT_TRUE(Named(quint, "GoldStar").size() == 5u);
  // The gold stars are part of the tree because the preference is on, but stay invisible without
  // statistics.
  for (const scene::Actor* mark : Named(quint, "GoldStar")) EXPECT_FALSE(mark->state().visible);
  // With one excellent the rainbow is running by 2.1 seconds, so 2.5 seconds is late enough to
  // show that it does not start here.
  Run(2.5);
  for (const scene::Actor* base : Named(quint, "Base"))
    EXPECT_EQ(base->effect().kind, scene::EffectKind::None);
  Run(4);  // the top middle star's first spin begins at 5 s
  bool turned = false;
  for (const scene::Actor* star : Named(quint, "Star"))
    turned = turned || star->state().rotation_z != 0;
  EXPECT_TRUE(turned);
}

TEST_F(GradeTrees, OneExcellentShowsTheFlourishesInTime) {
  const PlayerStageStats stats = Counts(1, 0, 0, 0, 0);
  for (bool eggs : {false, true}) {
    // Set before the tree is built: the Turning and GoldStar actors exist only when the preference
    // is on.
    host.prefs.set("EasterEggs", Value(eggs));
    scene::Frame& star = Show(GradeGraphic(sys.context<ResultsContext>(), "Grade_Tier04", &stats));
    EXPECT_EQ(Named(star, "Turning").empty(), !eggs);
    EXPECT_EQ(Named(star, "GoldStar").empty(), !eggs);
    const scene::Actor* mask = Named(star, "Mask").at(0);
    // The runs add up, so the checks below fall at about 2.1, 9.1 and 14.1 seconds: first the
    // rainbow on the base, then the mask appearing, and last its vibration.
    Run(2.1);
    EXPECT_EQ(Named(star, "Base").at(0)->effect().kind, scene::EffectKind::Rainbow);
    EXPECT_FALSE(mask->state().visible);
    Run(7);
    EXPECT_TRUE(mask->state().visible);
    EXPECT_EQ(mask->mask_mode(), scene::MaskMode::Source);
    Run(5);
    EXPECT_EQ(mask->effect().kind, scene::EffectKind::Vibrate);
    // With the preference off there is no gold star to look up, and at(0) would throw.
    if (eggs) {
      EXPECT_GT(Named(star, "GoldStar").at(0)->state().zoom_x, 1);
    }
  }
}

TEST_F(GradeTrees, ALetterWiderThanTheSquareIsSqueezed) {
  scene::Frame& grade = Show(GradeGraphic(sys.context<ResultsContext>(), "Grade_Tier05"));
  for (const scene::Actor* a : Named(grade, "Text")) {
    const auto* text = dynamic_cast<const scene::Text*>(a);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "S+");
    // The limit is on the width after zoom; the small term absorbs rounding when the text is
    // squeezed to exactly 190.
    EXPECT_LE(text->zoomed_width(), 190 + 1e-9);
  }
  // A grade name that has no look gives a null tree, which a caller must expect.
  EXPECT_EQ(GradeGraphic(sys.context<ResultsContext>(), "Grade_Tier18"), nullptr);
}

}  // namespace
}  // namespace qlv::Results
