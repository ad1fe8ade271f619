// The play modes' gameplay texts and rules that need no screen: the Survival clock, the Battle
// layer's tug, attack line and meter, and the Tutorial overlay's timeline.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "look/look.hpp"
#include "modes/battle_layer.hpp"
#include "modes/survival_clock.hpp"
#include "modes/tutorial_overlay.hpp"
#include "modes/workout_options.hpp"

namespace qlv {
namespace {

// The time is rounded to hundredths before it is split into minutes and seconds, so 59.996 carries
// over to 1:00.00 and does not read 0:60.00. A negative time shows as zero, and there is no field
// for hours: 3600 seconds read 60:00.00.
TEST(SurvivalClock, TheTimeLeftAsShown) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {{9.99, "0:09.99"}, {10, "0:10.00"},     {75.5, "1:15.50"},
                        {65.3, "1:05.30"}, {59.996, "1:00.00"}, {119.999, "2:00.00"},
                        {0, "0:00.00"},    {-3.2, "0:00.00"},   {3600, "60:00.00"}};
  for (const Case& c : cases) EXPECT_EQ(Survival::ClockText(c.seconds), c.text) << c.seconds;
}

// The two texts round differently. A change keeps one decimal, and the exact tie -0.25 goes to
// -0.2; a gain is a whole number, and its tie 30.5 goes up to +31. A change of zero takes the plus
// sign.
TEST(SurvivalClock, WhatAStepGaveOrTookAndWhatASongAdds) {
  struct Change {
    double difference;
    const char* text;
  };
  for (const Change& c : {Change{0, "+0.0"}, Change{0.5, "+0.5"}, Change{-1, "-1.0"},
                          Change{-0.25, "-0.2"}, Change{12.34, "+12.3"}})
    EXPECT_EQ(Survival::ChangeText(c.difference), c.text) << c.difference;
  struct Gain {
    double seconds;
    const char* text;
  };
  for (const Gain& g : {Gain{29.6, "+30"}, Gain{29.4, "+29"}, Gain{30.5, "+31"}, Gain{45, "+45"}})
    EXPECT_EQ(Survival::GainText(g.seconds), g.text) << g.seconds;
}

// A hold score that is known wins over the tap score, and one that is not known falls back to it:
// W2 with a bogus hold is still gold. With neither known there is no colour at all, which differs
// from a default colour.
TEST(SurvivalClock, EachChangeTakesTheColourOfItsJudgment) {
  struct Case {
    const char* tap;
    const char* hold;
    std::optional<Color> color;
  };
  const Case cases[] = {
      {"TapNoteScore_W1", nullptr, Look::Colors.Green},
      {"TapNoteScore_W2", nullptr, Look::Colors.Gold},
      {"TapNoteScore_W3", nullptr, Survival::kRed},
      {"TapNoteScore_Miss", nullptr, Survival::kRed},
      {"TapNoteScore_HitMine", nullptr, Survival::kRed},
      {nullptr, "HoldNoteScore_Held", Look::Colors.Green},
      {nullptr, "HoldNoteScore_LetGo", Survival::kRed},
      {"TapNoteScore_W1", "HoldNoteScore_LetGo", Survival::kRed},  // the hold decides
      {nullptr, nullptr, std::nullopt},                            // no judgment made it: not shown
      {"TapNoteScore_None", nullptr, std::nullopt},
      // A score of no result the engine has judged nothing.
      {"TapNoteScore_Bogus", nullptr, std::nullopt},
      {"TapNoteScore_W2", "HoldNoteScore_Bogus", Look::Colors.Gold},
      {nullptr, "HoldNoteScore_Bogus", std::nullopt},
  };
  for (const Case& c : cases) {
    Value params = Value::table(true);
    // A null leaves the field out of the table altogether, so the cases also cover messages that
    // lack one score or both.
    if (c.tap) params.as_table().set_text("TapNoteScore", c.tap);
    if (c.hold) params.as_table().set_text("HoldNoteScore", c.hold);
    EXPECT_EQ(Survival::ChangeColor(params), c.color)
        << (c.tap ? c.tap : "-") << " " << (c.hold ? c.hold : "-");
  }
}

// The size peaks at 1.12 on the whole number and decays until the next one. Halfway, at 4.5, about
// 1.01 is left, so 4.9 is smaller than 5.1, which comes just after a new peak.
TEST(SurvivalClock, TheLastSecondsSwellOnTheBeat) {
  EXPECT_DOUBLE_EQ(Survival::Swell(4), 1.12);
  EXPECT_DOUBLE_EQ(Survival::Swell(4.5), 1 + 0.12 * std::exp(-2.5));
  EXPECT_LT(Survival::Swell(4.9), Survival::Swell(5.1));
}

TEST(BattleLayer, TheTugsSharesAndSplit) {
  struct Case {
    double share;
    const char *p1, *p2;
    Color split;
  };
  // Only an exact half takes the neutral text colour; otherwise the side with the larger share
  // gives its own. The percents may add up to 101, as 62.5 and 37.5 both round up.
  const Case cases[] = {
      {0.5, "50%", "50%", Look::Colors.Text},
      {0.625, "63%", "38%", Look::PlayerColor(PlayerNumber::P1)},  // each rounded on its own
      {0.2, "20%", "80%", Look::PlayerColor(PlayerNumber::P2)},
      {1, "100%", "0%", Look::PlayerColor(PlayerNumber::P1)},
      {0, "0%", "100%", Look::PlayerColor(PlayerNumber::P2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    EXPECT_EQ(Battle::TugTextsOf(c.share), (Battle::TugTexts{c.p1, c.p2}));
    EXPECT_EQ(Battle::SplitColor(c.share), c.split);
  }
  // The bar goes a fifth of the way each frame, the first frame all the way.
  EXPECT_EQ(Battle::ShownShare(std::nullopt, 0.7), 0.7);
  // From 0.5 toward 1 a fifth of the gap is 0.1, giving 0.6; the next fifth is of the 0.4 that
  // remains, 0.08, giving 0.68.
  double shown = 0.5;
  shown = Battle::ShownShare(shown, 1);
  EXPECT_DOUBLE_EQ(shown, 0.6);
  shown = Battle::ShownShare(shown, 1);
  EXPECT_DOUBLE_EQ(shown, 0.68);
}

// Seconds are rounded up, so an attack with 0.2 left still reads 1s, and one that is past stops at
// 0s. The modifiers are put in capitals without their commas, and no attack gives an empty line.
TEST(BattleLayer, AttackLinesAndTheMeter) {
  const ActiveAttack drunk{"drunk", 3.2};
  const ActiveAttack almost{"1.5x, hidden", 0.2};
  const ActiveAttack past{"tipsy", -0.4};
  EXPECT_EQ(Battle::AttackLine(&drunk), "DRUNK  4s");
  EXPECT_EQ(Battle::AttackLine(&almost), "1.5X HIDDEN  1s");
  EXPECT_EQ(Battle::AttackLine(&past), "TIPSY  0s");
  EXPECT_EQ(Battle::AttackLine(nullptr), "");
  struct Case {
    double level;
    double fills[3];
  };
  // Segments count from 1, and segment i shows the part of the level above i - 1, held between 0
  // and 1. Level 2.5 fills two segments and half of the third.
  const Case cases[] = {
      {0, {0, 0, 0}}, {2.5, {1, 1, 0.5}}, {1, {1, 0, 0}}, {3, {1, 1, 1}}, {0.3, {0.3, 0, 0}}};
  for (const Case& c : cases)
    for (int i = 1; i <= 3; ++i)
      EXPECT_DOUBLE_EQ(Battle::SegmentFill(c.level, i), c.fills[i - 1]) << c.level << " " << i;
}

TEST(BattleLayer, ThePlatesMeetTowardTheMiddle) {
  struct Case {
    PlayerNumber pn;
    double W;
    bool portrait;
    double start;
    Battle::PlateExtent extent;
  };
  // An extent is the outer edge and the length from there toward the middle. In landscape player 1
  // runs from 8 for 323 and ends at 331, 96 short of the middle at 427; player 2 mirrors this from
  // 846. In portrait the plates stop 4 short of the middle, and player 2 still begins 8 in from
  // the edge although the start given is 64.
  const Case cases[] = {
      {PlayerNumber::P1, 854, false, 8, {8, 427 - 96 - 8}},
      {PlayerNumber::P2, 854, false, 8, {846, 846 - 523}},
      {PlayerNumber::P1, 640, true, 64, {64, 320 - 4 - 64}},
      {PlayerNumber::P2, 640, true, 64, {632, 632 - 324}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Battle::PlateExtentOf(c.pn, c.W, c.portrait, c.start), c.extent)
        << static_cast<int>(c.pn) << " " << c.W;
}

// Sets the fields that all the kinds here share and leaves the others at their defaults, for the
// helpers below or the test to fill in.
Tutorial::TutorialEvent Event(const char* kind, double beat, double length) {
  Tutorial::TutorialEvent e;
  e.kind = kind;
  e.beat = beat;
  e.length = length;
  return e;
}
Tutorial::TutorialEvent Say(double beat, double length, const char* key, int row) {
  Tutorial::TutorialEvent e = Event("say", beat, length);
  e.key = key;
  e.row = row;
  return e;
}
// Takes the event by value and returns the changed copy, so calls can be nested around Event.
Tutorial::TutorialEvent Panels(Tutorial::TutorialEvent e, std::vector<std::string> panels) {
  e.panels = std::move(panels);
  return e;
}
Tutorial::TutorialEvent Shown(Tutorial::TutorialEvent e, bool shown) {
  e.shown = shown;
  return e;
}

// A small timeline on a song of 120 beats a minute whose beat 0 falls at second 1.
struct Timeline : ::testing::Test {
  std::vector<Tutorial::TutorialEvent> script;
  std::vector<TutorialOverlay::TimedEvent> events;
  void add(Tutorial::TutorialEvent e) { script.push_back(std::move(e)); }
  // Turns the script's beats into seconds: beat 4 falls at 1 + 4 / 2 = 3. Call it after the last
  // add and before at, since at reads only the timed events.
  void time() {
    events = TutorialOverlay::Timed(script, [](double beat) { return 1 + beat / 2; });
  }
  TutorialOverlay::Moment at(double now) {
    TutorialOverlay::Moment m;
    TutorialOverlay::MomentAt(events, now, m);
    return m;
  }
};

TEST_F(Timeline, SaysOverlapInRowOrderAndTheVeilHidesThePads) {
  // The order of adding is deliberately not the row order: Third goes in before First, yet must
  // come out after it.
  add(Say(-8, 3, "Welcome", 1));
  add(Say(0, 4, "Third", 3));
  add(Say(0, 4, "First", 1));
  // A switch with no length: the pads are still shown long after its beat.
  add(Shown(Event("floor", 0, 0), true));
  add(Event("veil", 4, 1));
  add(Panels(Event("flash", 2, 1), {"Left"}));
  add(Panels(Event("flash", 2, 1), {"Right", "Up"}));
  Tutorial::TutorialEvent dark = Panels(Event("dark", 0, 1), {"Left", "Down"});
  // Puts the start 2 seconds after beat 0, at second 3, which is why nothing is dimmed yet at 2.2.
  dark.seconds = 2;
  add(dark);
  add(Event("center", 2, 0.5));
  time();
  // Beat -8 falls in the lead-in, at second -3.
  EXPECT_EQ(events[0].from, -3);
  EXPECT_EQ(at(-2).keys, "Welcome");
  EXPECT_FALSE(at(-2).pads_shown);  // no floor event has begun
  const TutorialOverlay::Moment m = at(2.2);
  EXPECT_EQ(m.keys, "First|Third");  // packed without a gap for row 2
  EXPECT_TRUE(m.pads_shown);
  // The panels of both flashes are merged into one mask: Left is 1, and Right and Up make up the 4
  // and the 8. Down is 2, as the dimmed mask further on shows.
  EXPECT_EQ(m.lit, 1 | 4 | 8);
  EXPECT_EQ(m.dimmed, 0);
  EXPECT_TRUE(m.centre);
  // The dark event counts from beat 0's time: second 3 to 4.
  EXPECT_EQ(at(3.2).dimmed, 1 | 2);
  EXPECT_FALSE(at(3.2).centre);
  // Beat 4 is second 3: veiled (and the pads hidden) for a second, then back.
  EXPECT_TRUE(at(3.5).veiled);
  EXPECT_FALSE(at(3.5).pads_shown);
  EXPECT_TRUE(at(4.1).pads_shown);
  EXPECT_EQ(at(6).keys, "");
}

TEST_F(Timeline, FireOnceEventsFireOnceInListOrder) {
  Tutorial::TutorialEvent point = Event("point", 0, 2);
  point.what = "targets";
  add(point);
  Tutorial::TutorialEvent life = Event("life", 2, 0);
  life.level = 0.2;
  add(life);
  add(Say(1, 1, "Hi", 1));
  add(Shown(Event("judgments", 1, 0), false));
  add(Event("life", 8, 0));
  time();
  // Starts empty and is carried from call to call; it is what keeps an event from firing again.
  std::vector<bool> done;
  // Everything already past on the first frame fires on it, in list order.
  EXPECT_EQ(TutorialOverlay::DueOnce(events, 2.1, done), (std::vector<std::size_t>{0, 1, 3}));
  EXPECT_TRUE(TutorialOverlay::DueOnce(events, 2.2, done).empty());
  // Beat 8 falls exactly at second 5, so an event is due at its own time and not only after it.
  // The say at index 2 is never reported, because it is a state with a span and not a single act.
  EXPECT_EQ(TutorialOverlay::DueOnce(events, 5, done), (std::vector<std::size_t>{4}));
}

TEST(TutorialScript, TheTimelinesEventsByKind) {
  std::map<std::string, int> kinds;
  for (const Tutorial::TutorialEvent& e : Tutorial::Script()) ++kinds[e.kind];
  int total = 0;
  for (const auto& [kind, n] : kinds) total += n;
  // Pins the size of the whole script, so adding or removing an event means changing this number
  // too.
  EXPECT_EQ(total, 144);
  // Every kind the overlay plays is in the lesson.
  for (const char* kind :
       {"say", "floor", "flash", "center", "point", "life", "judgments", "veil", "dark"})
    EXPECT_GT(kinds[kind], 0) << kind;
}

TEST(WorkoutOptions, StepsWrapAroundTheList) {
  const std::vector<std::string> goals{"Calories", "Time", "None"};
  EXPECT_EQ(WorkoutOptions::Step(goals, "Calories", -1), "None");
  EXPECT_EQ(WorkoutOptions::Step(goals, "None", 1), "Calories");
  EXPECT_EQ(WorkoutOptions::Step(goals, "Time", 1), "None");
  // A value that is not in the list counts as index 0, so a step of 1 lands on index 1.
  EXPECT_EQ(WorkoutOptions::Step(goals, "Other", 1), "Time");  // from the first place
  EXPECT_EQ(WorkoutOptions::Step({"Songs"}, "Songs", 1), "Songs");
}

}  // namespace
}  // namespace qlv
