/*
 * Turns a grade name, with or without the play's statistics, into a tree of actors. GradeLookOf
 * parses the name, and GradeGraphic builds stars, a picture or a letter from the result. For the
 * star tiers, Stars places one Star per entry of StarLayout, and OneExcellent and GoldStarOf
 * decide on the extras. Timed effects are chains of queued commands that start at On, each step
 * queuing the next. DefineGradeGraphics registers the same trees by name, without statistics.
 */
#include "results/grades.hpp"

#include <algorithm>

#include "core/typed_reads.hpp"
#include "look/chrome.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "platform/random.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

// Phases in the tables below are shares of this period: 0.2 starts a star 0.32 s into its pulse.
constexpr double kPulsePeriod = 1.6;
// Only the shaking depends on it: a twentieth is 8 units and a fifth is 32.
constexpr double kStarPicture = 160;  // the star picture's size in pixels

// Only the tables of five and four stars carry a first spin delay, because tiers 00 and 01 are the
// only ones that spin. The delays differ so that the stars don't all turn together.
constexpr StarPlace kFive[] = {
    {0, -54, 0.35, {1, 0.9}, 0, 5},    {-52, -16, 0.35, {1, 0.9}, 0, 60},
    {52, -16, 0.35, {0.9, 1}, 0.2, 3}, {-32, 50, 0.35, {0.9, 1}, 0.4, 11},
    {32, 50, 0.35, {1, 0.9}, 0.6, 48},
};
constexpr StarPlace kFour[] = {
    {-46, -46, 0.5, {1, 0.9}, 0, 60},
    {46, -46, 0.5, {0.9, 1}, 0.2, 3},
    {-46, 46, 0.5, {0.9, 1}, 0.4, 11},
    {46, 46, 0.5, {1, 0.9}, 0.6, 48},
};
constexpr StarPlace kThree[] = {
    {-45, 40, 0.5, {1, 0.9}, 0, std::nullopt},
    {0, -40, 0.5, {0.9, 1}, 0.2, std::nullopt},
    {45, 40, 0.5, {0.9, 1}, 0.4, std::nullopt},
};
constexpr StarPlace kTwo[] = {
    {-39, 40, 0.6, {1, 0.9}, 0, std::nullopt},
    {39, -40, 0.6, {0.9, 1}, 0.2, std::nullopt},
};
constexpr StarPlace kOne[] = {{0, 0, 0.8, {1, 0.9}, 0, std::nullopt}};

struct Letter {
  const char* text;
  Color color;
};

std::string Picture(const ResultsContext& cx, const char* name) {
  return cx.theme.graphic_path(std::string("_grades/") + name);
}

// Moves in steps of 1/10000 from 0 to 0.9999, so 1 itself is never reached.
double Uniform01(const ResultsContext& cx) {
  return cx.random.uniform(0, 9999) / 10000.0;
}

// Rests, then turns by a random share of a turn at 360 degrees a second, and again.
void Spin(const ResultsContext& cx, scene::Actor& star, std::shared_ptr<int> steps) {
  // The counter is in steps of 10 degrees. It is below 36 after this and grows by at most 36, so
  // one subtraction is enough the next time. Going back a full turn looks the same: 30 steps plus
  // 20 ends at 500 degrees, and the next call resumes from 14 steps, or 140 degrees.
  if (*steps >= 36) {
    *steps -= 36;
    star.rotationz(*steps * 10.0);
  }
  // Every draw from 36 to 51 becomes a full turn, which makes full turns far more common than any
  // other.
  const int r = SpinSteps(cx.random.uniform(3, 51));
  *steps += r;
  const double rest = cx.random.uniform(100, 799) / 100.0;
  // A step takes 1/36 s, so the speed is the same for every spin: 18 steps take half a second. The
  // command queued after the rest of 1 to 7.99 s is what keeps the star going.
  star.linear(r / 36.0).rotationz(*steps * 10.0).sleep(rest).queuecommand("Spin");
}

// The statistics are read only here and no handler keeps the pointer, so they need not outlive the
// call. Random values are drawn for each star, so stars of one grade differ.
std::unique_ptr<scene::Frame> Star(const ResultsContext& cx, const PlayerStageStats* stats) {
  auto piece = std::make_unique<scene::Frame>(scene::Frame::make().name("Star"));
  const bool one_excellent = stats && OneExcellent(*stats);
  const std::string star = Picture(cx, "star.png");
  scene::Sprite& base = piece->add(scene::Sprite::make(star).name("Base"));
  if (one_excellent) {
    // Between 2 and just under 4 s, drawn once, so a star keeps its own rainbow speed.
    const double period = 2 + 2 * Uniform01(cx);
    base.on("On", [](scene::Actor& a) { a.sleep(2).queuecommand("Rainbow"); });
    base.on("Rainbow", [period](scene::Actor& a) { a.rainbow().effectperiod(period); });
  }
  // Always added but hidden; only the one-Excellent chain below makes it visible.
  scene::Sprite& mask = piece->add(scene::Sprite::make(star).name("Mask").visible(false));
  if (one_excellent) {
    // Each step queues the next, so that every change applies as its time comes.
    mask.on("On", [](scene::Actor& a) { a.sleep(9).queuecommand("Show"); });
    // From here the second star acts as the mask source that limits the turning picture, which is
    // set to draw inside it.
    mask.on("Show", [](scene::Actor& a) {
      a.visible(true).mask(scene::MaskMode::Source);
      a.sleep(5).queuecommand("Shake");
    });
    mask.on("Shake", [](scene::Actor& a) {
      const double m = kStarPicture / 20;
      a.vibrate().effectmagnitude(m, m, m);
      a.sleep(5).queuecommand("ShakeMore");
    });
    // Reached at 9 + 5 + 5 = 19 s; the shaking becomes four times as strong and stays so.
    mask.on("ShakeMore", [](scene::Actor& a) {
      const double m = kStarPicture / 5;
      a.vibrate().effectmagnitude(m, m, m);
    });
  }
  // With the preference off the star ends here, without turning picture or gold star; the rainbow
  // and the mask set up above still run.
  if (!EnginePrefBool(cx.system, "EasterEggs")) return piece;
  const double rest = 360 * Uniform01(cx);
  scene::Sprite& turning = piece->add(scene::Sprite::make(Picture(cx, "affluent.png"))
                                          .name("Turning")
                                          .y(10)
                                          .zoom(1.2)
                                          .diffusealpha(0)
                                          .rotationz(rest));
  if (one_excellent) {
    const double t = 0.6 + 0.4 * Uniform01(cx);
    turning.mask(scene::MaskMode::Inside);
    // The fade takes 9 to 12 s and the turning begins at 14 s, the moment the mask starts to
    // shake.
    turning.on("On", [](scene::Actor& a) {
      a.sleep(9).linear(3).diffusealpha(0.7).sleep(2).queuecommand("Turn");
    });
    // One turn backwards, gaining speed over the first half and losing it over the second, in 2t
    // seconds (1.2 to just under 2). It ends 360 degrees from where it began, so setting the angle
    // back to rest on the next round shows no jump.
    turning.on("Turn", [rest, t](scene::Actor& a) {
      a.rotationz(rest)
          .accelerate(t)
          .rotationz(rest - 180)
          .decelerate(t)
          .rotationz(rest - 360)
          .queuecommand("Turn");
    });
  }
  // The mark starts black, and the still version simply never gets the handlers that would turn it
  // white.
  const GoldStar gold = GoldStarOf(stats);
  scene::Sprite& mark = piece->add(scene::Sprite::make(Picture(cx, "goldstar (stretch).png"))
                                       .name("GoldStar")
                                       .visible(gold != GoldStar::Hidden)
                                       .diffuse(Color{0, 0, 0, 1}));
  // Puts the mark after its siblings in draw order, so the turning picture can't cover it.
  mark.draworder(1);
  if (gold == GoldStar::Animated) {
    mark.on("On", [](scene::Actor& a) { a.sleep(2).queuecommand("Shine"); });
    mark.on("Shine", [](scene::Actor& a) {
      a.diffuse(Color{1, 1, 1, 1}).wag();
      // Growing and shrinking take 4 s, so the scrolling starts 6 s after On.
      a.linear(3).zoom(5).linear(1).zoom(1.6).queuecommand("Scroll");
    });
    mark.on("Scroll", [](scene::Actor& a) {
      // Handlers receive a plain actor, and the texture scroll is called on a sprite, hence the
      // cast.
      if (auto* s = dynamic_cast<scene::Sprite*>(&a)) s->texcoordvelocity(1, 0);
    });
  }
  return piece;
}

std::unique_ptr<scene::Frame> Stars(const ResultsContext& cx, const GradeLook& look,
                                    const PlayerStageStats* stats) {
  auto root = std::make_unique<scene::Frame>();
  // Three nested frames share the work: the holder has the place, the next one the scale and
  // pulse, and the star itself the rotation. Spinning therefore disturbs neither the place nor the
  // pulse.
  for (const StarPlace& place : StarLayout(look.stars)) {
    scene::Frame& holder = root->add(scene::Frame::make().xy(place.x, place.y));
    scene::Frame& pulsing = holder.add(scene::Frame::make().zoom(place.scale));
    pulsing.pulse()
        .effectperiod(kPulsePeriod)
        .effectmagnitude(place.pulse[0], place.pulse[1], 1)
        .effectoffset(place.phase * kPulsePeriod);
    scene::Frame& star = pulsing.add(Star(cx, stats));
    if (!look.spins || !place.first_spin) continue;
    // Each star has its own counter. It is shared with the handler because it must live on after
    // this loop, from one spin to the next.
    auto steps = std::make_shared<int>(0);
    const double delay = *place.first_spin;
    star.on("On", [delay](scene::Actor& a) { a.sleep(delay).queuecommand("Spin"); });
    star.on("Spin", [&cx, steps](scene::Actor& a) { Spin(cx, a, steps); });
  }
  return root;
}

std::unique_ptr<scene::Frame> LetterGrade(const GradeLook& look) {
  Look::GlowTextParams p;
  p.font = "QLV Grade 80";
  p.text = look.letter;
  const Color text = Look::Colors.Text;
  // The face colour is the normal text colour moved 30 percent towards the grade's: a channel of
  // 1.0 against 0.5 gives 0.85. The glow takes the grade's colour in full.
  p.color = Color{text.r + (look.color.r - text.r) * 0.3, text.g + (look.color.g - text.g) * 0.3,
                  text.b + (look.color.b - text.b) * 0.3, 1};
  p.glow = look.color;
  p.glow_alpha = 1;
  p.zoom = 2.4;
  p.maxwidth = 190;
  p.Name = "Letter";
  auto root = std::make_unique<scene::Frame>();
  root->add(Look::GlowText(p));
  return root;
}

// Has to stay in step with GradeLookOf: a name missing here is not registered, and one it doesn't
// know would yield a null graphic.
constexpr const char* kGradeNames[] = {
    "Grade_Tier00", "Grade_Tier01", "Grade_Tier02", "Grade_Tier03", "Grade_Tier04",
    "Grade_Tier05", "Grade_Tier06", "Grade_Tier07", "Grade_Tier08", "Grade_Tier09",
    "Grade_Tier10", "Grade_Tier11", "Grade_Tier12", "Grade_Tier13", "Grade_Tier14",
    "Grade_Tier15", "Grade_Tier16", "Grade_Tier17", "Grade_Failed", "Grade_Tier99"};

}  // namespace

std::optional<GradeLook> GradeLookOf(std::string_view grade) {
  // Thirteen entries for tiers 05 to 17 in order, found by tier - 5: tier 07 is "S-" and tier 17
  // is "D".
  static const Letter kLetters[] = {
      {"S+", Look::Colors.Gold},  {"S", Look::Colors.Gold},  {"S-", Look::Colors.Gold},
      {"A+", Look::Colors.Green}, {"A", Look::Colors.Green}, {"A-", Look::Colors.Green},
      {"B+", Look::Colors.Cyan},  {"B", Look::Colors.Cyan},  {"B-", Look::Colors.Cyan},
      {"C+", Look::Colors.Blue},  {"C", Look::Colors.Blue},  {"C-", Look::Colors.Blue},
      {"D", Look::Colors.Violet}};
  GradeLook look;
  if (grade == "Grade_Failed") {
    look.letter = "F";
    look.color = Look::Colors.Pink;
    return look;
  }
  // Must come before the number is parsed, since tiers above 17 are turned down there.
  if (grade == "Grade_Tier99") {
    look.picture = true;
    return look;
  }
  constexpr std::string_view kTier = "Grade_Tier";
  // Exactly two characters must follow the prefix, which also makes the two reads below stay in
  // range; "Grade_Tier5" is refused.
  if (!grade.starts_with(kTier) || grade.size() != kTier.size() + 2) return std::nullopt;
  const char a = grade[kTier.size()], b = grade[kTier.size() + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
  const int tier = (a - '0') * 10 + (b - '0');
  if (tier <= 4) {
    // Tier 00 gives 5 stars and tier 04 gives 1.
    look.stars = 5 - tier;
    look.spins = tier <= 1;
    return look;
  }
  if (tier > 17) return std::nullopt;
  look.letter = kLetters[tier - 5].text;
  look.color = kLetters[tier - 5].color;
  return look;
}

// The tables have static storage, so the returned view stays valid. Any other count gives an empty
// view, and so no stars.
std::span<const StarPlace> StarLayout(int stars) {
  switch (stars) {
    case 5:
      return kFive;
    case 4:
      return kFour;
    case 3:
      return kThree;
    case 2:
      return kTwo;
    case 1:
      return kOne;
    default:
      return {};
  }
}

// W0 and W1 are not looked at, so their counts make no difference.
bool OneExcellent(const PlayerStageStats& s) {
  return s.tap_count(TapResult::Miss) == 0 && s.tap_count(TapResult::W5) == 0 &&
         s.tap_count(TapResult::W4) == 0 && s.tap_count(TapResult::W3) == 0 &&
         s.tap_count(TapResult::W2) == 1;
}

// Unlike the one-Excellent test this ignores W2, so any number of those may go with the single W3.
bool OneGreat(const PlayerStageStats& s) {
  return s.tap_count(TapResult::Miss) == 0 && s.tap_count(TapResult::W5) == 0 &&
         s.tap_count(TapResult::W4) == 0 && s.tap_count(TapResult::W3) == 1;
}

// The two tests exclude each other, one needing W3 at 0 and the other at 1, so their order doesn't
// matter.
GoldStar GoldStarOf(const PlayerStageStats* stats) {
  if (!stats) return GoldStar::Hidden;
  if (OneGreat(*stats)) return GoldStar::Still;
  if (OneExcellent(*stats)) return GoldStar::Animated;
  return GoldStar::Hidden;
}

int SpinSteps(int drawn) {
  return std::min(36, std::max(0, drawn));
}

// Callers must check for null before adding the result. The spinning stars keep a reference to cx,
// so it must outlive the tree.
std::unique_ptr<scene::Frame> GradeGraphic(const ResultsContext& cx, std::string_view grade,
                                           const PlayerStageStats* stats) {
  const std::optional<GradeLook> look = GradeLookOf(grade);
  if (!look) return nullptr;
  std::unique_ptr<scene::Frame> root;
  if (look->stars > 0) {
    root = Stars(cx, *look, stats);
  } else if (look->picture) {
    root = std::make_unique<scene::Frame>();
    root->add(scene::Sprite::make(Picture(cx, "q.png")).zoom(0.85));
  } else {
    root = LetterGrade(*look);
  }
  root->name(std::string(grade));
  return root;
}

void DefineGradeGraphics(const ResultsContext& cx) {
  for (const char* grade : kGradeNames) {
    const std::string name = grade;
    // The builder keeps its own copy of the name but only a reference to cx, which must therefore
    // outlive the definitions.
    Look::DefineGraphic(
        cx.system, "_grades/" + name,
        [&cx, name](System&) -> std::unique_ptr<scene::Actor> { return GradeGraphic(cx, name); });
  }
}

}  // namespace qlv::Results
