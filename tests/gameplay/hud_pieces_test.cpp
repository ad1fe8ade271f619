// The judgment tally, the song card and the stage badge: where they stand on the gameplay
// screen in both shapes, what they count and show, and their shapes by the room they get; the
// tall glasses behind the notes and panes, which thin over the screen's middle before the 3D
// stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/load_steps.hpp"
#include "core/colors.hpp"
#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "gameplay/hud.hpp"
#include "gameplay/hud_backdrop.hpp"
#include "gameplay/judgment_tally.hpp"
#include "gameplay/song_card.hpp"
#include "gameplay/stage_badge.hpp"
#include "host/host.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/scene.hpp"
#include "scene/text.hpp"
#include "tests/judgment_messages.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// The program's system with the demo's "Night Drive" (Medium) chosen for the joined players in
// a screen of the given size, on song selection; `Play` goes on to the gameplay screen. The
// players ask for no side pane, so the tally and the card have the room beside the notes.
struct Rig : tests::ScreenHarness {
  // `stage`: the engine offers the 3D stage's display class, so gameplay builds the stage.
  Rig(double W, double H, int players, bool stage = false)
      : ScreenHarness({.shape = {W, H}, .before_load = [stage](host::Host& h) {
                         // The lambda keeps its own copy of `stage`, so the offer does not depend
                         // on the constructor's parameter when the harness calls it.
                         if (stage) h.engine.offer_display_class("Stage", true);
                       }}) {
    load();
    for (PlayerNumber pn : kPlayers) sys.player(pn).ActiveModifiers.DataVisualizations = "None";
    host.game.join_player(P1);
    if (players > 1) host.game.join_player(P2);
    // An EXPECT and not an ASSERT, because the fatal macros leave through a return statement that
    // a constructor cannot contain. A style that fails to set is therefore reported, and the setup
    // still goes on.
    EXPECT_TRUE(host.game.set_style(players > 1 ? "versus" : "single"));
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
    run_until_screen("ScreenSelectMusic", 300);
  }
  // Opens gameplay and hands back the underlay the other lookups start from, or null if there is
  // none. The frame is borrowed from the running screen, so the Rig must outlive the pointer.
  // Several tests set options or functions on the system before calling this, so that the screen
  // is built with them.
  scene::Frame* Play() {
    host.screens.set_new_screen("ScreenGameplay");
    run_until_screen("ScreenGameplay", 300);
    run_for(0.1);
    return find_or_null<scene::Frame>("GameplayUnderlay");
  }
};

// Passes a null parent through as null, so a call such as `Child(rig.Play(), "SongCard")` can be
// chained and checked once at the end. A null result means that either the parent or the path was
// not there.
scene::Frame* Child(scene::Frame* in, std::string_view path) {
  return in ? scene::FindPathAs<scene::Frame>(in, path) : nullptr;
}
// Null-tolerant like Child, but most callers dereference the result at once: use it that way only
// for a path the frame surely has, or the test crashes where it should fail.
scene::Text* TextAt(scene::Frame* in, std::string_view path) {
  return in ? scene::FindPathAs<scene::Text>(in, path) : nullptr;
}

// ---- The tall glasses

TEST(TallGlass, ThinsTowardsTheWindowFromEachEnd) {
  // The two sides differ in alpha so that a mix-up of left and right corners shows in the checks
  // below.
  const Color left{0, 0, 0, 0.8}, right{0, 0, 0, 0.4};
  struct Case {
    const char* what;
    std::optional<GlassWindow> window;
    std::size_t quads;
  };
  // The glass runs from y = -100 to y = 300, 400 in all. A window at 100 falls inside and splits
  // it into two quads; one at 400 lies beyond the foot, so the glass stays a single quad and is
  // not thinned at all, just as with no window.
  const std::vector<Case> cases{{"no stage behind", std::nullopt, 1},
                                {"the window inside", GlassWindow{100, 0.5}, 2},
                                {"the window past the foot", GlassWindow{400, 0.5}, 1}};
  for (const Case& c : cases) {
    auto root = std::make_unique<scene::Frame>(scene::Frame::make());
    AddTallGlass(*root, "Glass", 50, -100, 300, left, right, c.window);
    ASSERT_EQ(root->child_count(), c.quads) << c.what;
    const scene::ActorState& first = root->child_at(0)->state();
    EXPECT_EQ(root->child_at(0)->name(), "Glass") << c.what;
    EXPECT_DOUBLE_EQ(first.corner(scene::Corner::TopLeft).a, 0.8) << c.what;
    EXPECT_DOUBLE_EQ(first.corner(scene::Corner::TopRight).a, 0.4) << c.what;
    // One quad must cover the full height and keep its end alpha at the foot too.
    if (c.quads == 1) {
      EXPECT_DOUBLE_EQ(first.height, 400) << c.what;
      EXPECT_DOUBLE_EQ(first.corner(scene::Corner::BottomLeft).a, 0.8) << c.what;
      continue;
    }
    const scene::ActorState& second = root->child_at(1)->state();
    EXPECT_DOUBLE_EQ(first.height + second.height, 400) << c.what;
    // A quad's y is its centre, so y plus half the height is its lower edge: the first piece has
    // to end exactly at the window's 100.
    EXPECT_DOUBLE_EQ(first.y + first.height / 2, 100) << c.what;
    // At the window each side is multiplied by the share of 0.5: the left goes from 0.8 to 0.4,
    // the right from 0.4 to 0.2. The second piece starts from those values and climbs back to the
    // full 0.8 at the foot.
    EXPECT_DOUBLE_EQ(first.corner(scene::Corner::BottomLeft).a, 0.4) << c.what;
    EXPECT_DOUBLE_EQ(second.corner(scene::Corner::TopRight).a, 0.2) << c.what;
    EXPECT_DOUBLE_EQ(second.corner(scene::Corner::BottomLeft).a, 0.8) << c.what;
  }
}

TEST(TallGlass, TheLanesThinOverTheMiddleOnlyBeforeTheStage) {
  for (const bool offered : {true, false}) {
    Rig rig(854, 480, 1, offered);
    scene::Frame* underlay = rig.Play();
    ASSERT_TRUE(underlay);
    // The stage's presence is read from the built screen and compared with both the offer and the
    // HUD's own flag; if the flag disagreed, the glass would be thinned for a stage that is not
    // there, or left thick before one that is.
    const bool stage = underlay->child("Stage") != nullptr;
    EXPECT_EQ(stage, offered);
    EXPECT_EQ(Hud::State(rig.sys).stage_behind, stage);
    scene::Frame* lanes = Child(underlay, "LanePanelP1");
    ASSERT_TRUE(lanes) << offered;
    auto* glass = dynamic_cast<scene::Quad*>(lanes->child("Glass"));
    ASSERT_TRUE(glass) << offered;
    const double end = glass->state().corner(scene::Corner::TopLeft).a;
    // With a stage, the quad named "Glass" is the upper piece and its bottom corners sit at the
    // window, so they carry the thinned alpha. Without one it is the whole glass, and top and
    // bottom are equal.
    const double middle = glass->state().corner(scene::Corner::BottomLeft).a;
    EXPECT_DOUBLE_EQ(middle, stage ? end * kLaneWindowShare : end) << offered;
  }
}

// ---- The judgment tally

TEST(JudgmentTally, CountsOnlyTheTapResultsOfItsPlayer) {
  struct Case {
    const char* what;
    std::optional<PlayerNumber> player;
    TapResult tap;
    std::optional<HoldResult> hold;
    std::optional<std::size_t> count;
  };
  // The count is a row index from 0: W1 gives 0, W5 gives 4 and a miss gives 5. A hold result
  // rules an event out even when its tap says W1, since otherwise a held note would be counted a
  // second time. Mines, checkpoints and the other player's events give no index.
  const std::vector<Case> cases{
      {"a Fantastic", P1, TapResult::W1, std::nullopt, 0},
      {"a Way Off", P1, TapResult::W5, std::nullopt, 4},
      {"a miss", P1, TapResult::Miss, std::nullopt, 5},
      {"a hold's end", P1, TapResult::W1, HoldResult::Held, std::nullopt},
      {"a hold let go", P1, TapResult::None, HoldResult::LetGo, std::nullopt},
      {"a mine hit", P1, TapResult::HitMine, std::nullopt, std::nullopt},
      {"a checkpoint", P1, TapResult::CheckpointHit, std::nullopt, std::nullopt},
      {"the other player's", P2, TapResult::W2, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    JudgmentEvent e;
    e.player = c.player;
    e.tap = c.tap;
    e.hold = c.hold;
    EXPECT_EQ(TallyCountOf(e, P1), c.count) << c.what;
  }
  // The section the row labels are looked up in depends on the game mode's name.
  EXPECT_EQ(TallyLabelSection("ITG"), "TapNoteScore");
  EXPECT_EQ(TallyLabelSection("FA+"), "TapNoteScoreFA+");
}

TEST(JudgmentTally, InsideTheWideAndTheNarrowBox) {
  struct Case {
    Hud::TallyPlace place;
    double rows_left, rows_right, row1, row6, block, block_x;
  };
  // Horizontal values are measured from the box's centre, row positions from its top. In the
  // narrow box the rows end 10 inside each edge: a width of 170 gives 170 / 2 - 10 = 75, and 120
  // gives 50. Rows are one row height apart, so the wide box's sixth stands at 32.25 + 5 * 12.5 =
  // 94.75.
  const std::vector<Case> cases{
      {{true, 12.5, 0, 0, 214, 107}, -27, 97, 32.25, 94.75, 38, -72},
      {{false, 14, 0, 0, 170, 132}, -75, 75, 47, 117, 28, -61},
      {{false, 14, 0, 0, 120, 132}, -50, 50, 47, 117, 28, -36},
  };
  for (const Case& c : cases) {
    const TallyInside in = TallyInsideOf(c.place);
    SCOPED_TRACE(c.place.w);
    EXPECT_DOUBLE_EQ(in.rows_left, c.rows_left);
    EXPECT_DOUBLE_EQ(in.rows_right, c.rows_right);
    EXPECT_DOUBLE_EQ(TallyRowY(c.place, 1), c.row1);
    EXPECT_DOUBLE_EQ(TallyRowY(c.place, 6), c.row6);
    EXPECT_DOUBLE_EQ(in.block, c.block);
    EXPECT_DOUBLE_EQ(in.block_x, c.block_x);
    // The last row stays inside the box.
    EXPECT_LT(TallyRowY(c.place, 6) + c.place.row_h / 2, c.place.h);
  }
}

TEST(JudgmentTally, PlacesOnTheGameplayScreenByShapePlayersAndScroll) {
  struct Case {
    const char* what;
    double W, H;
    int players;
    bool reverse;
    std::optional<bool> p1_wide, p2_wide;  // nothing: no tally
  };
  const std::vector<Case> cases{
      {"one player, landscape", 854, 480, 1, false, true, std::nullopt},
      {"one player, landscape, reverse", 854, 480, 1, true, true, std::nullopt},
      {"one player, 4:3: narrow", 640, 480, 1, false, false, std::nullopt},
      {"one player, portrait", 640, 1138, 1, false, false, std::nullopt},
      {"two players, landscape", 854, 480, 2, false, std::nullopt, std::nullopt},
      {"two players, portrait", 640, 1138, 2, false, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(c.W, c.H, c.players);
    // Reverse is written to all four option levels before Play, so it holds whichever of them the
    // layout reads. The check on the view's field below confirms that it arrived; without it the
    // reverse case could pass as an ordinary one.
    if (c.reverse)
      for (ModsLevel level :
           {ModsLevel::Preferred, ModsLevel::Stage, ModsLevel::Song, ModsLevel::Current})
        rig.sys.svc.options.set_player_options_text(P1, level, "Reverse");
    scene::Frame* underlay = rig.Play();
    ASSERT_NE(underlay, nullptr);
    const Hud::HudView view = Hud::ViewOf(rig.sys);
    EXPECT_EQ(view.field(P1).reverse, c.reverse);
    for (PlayerNumber pn : {P1, P2}) {
      const std::optional<bool> wide = pn == P1 ? c.p1_wide : c.p2_wide;
      scene::Frame* box = underlay->child_as<scene::Frame>("JudgeBox" + std::string(ShortName(pn)));
      // Fatal on purpose: past this point a box and an expected shape either both exist or are
      // both missing, so the `continue` below skips just the players who should have no tally.
      ASSERT_EQ(box != nullptr, wide.has_value()) << ShortName(pn);
      if (!box) continue;
      // The place is worked out afresh from the view and compared with the frame on the screen,
      // which ties the drawn box to the same layout function the other HUD pieces are placed by.
      const std::optional<Hud::TallyPlace> place = Hud::Tally(view, pn);
      ASSERT_TRUE(place);
      EXPECT_EQ(place->wide, *wide);
      EXPECT_DOUBLE_EQ(box->state().x, place->x);
      EXPECT_DOUBLE_EQ(box->state().y, place->top);
      // Level with the receptors: the top at the receptors' top, or the foot at their foot.
      const Hud::FieldView& f = view.field(pn);
      const double reach = Hud::ReceptorReach(view, pn);
      if (c.reverse)
        EXPECT_DOUBLE_EQ(place->top + place->h, f.receptor_line + reach);
      else
        EXPECT_DOUBLE_EQ(place->top, f.receptor_line - reach);
      // Clear of the notes, on the side toward the screen's middle.
      EXPECT_GE(std::fabs(place->x - f.x), f.width / 2 + 10 + place->w / 2 - 1e-9);
      // The heading is part of the wide shape only; the narrow box leaves it out.
      EXPECT_EQ(box->child("JudgeLabel") != nullptr, *wide);
      const TallyInside in = TallyInsideOf(*place);
      EXPECT_DOUBLE_EQ(TextAt(box, "Row1/Label")->state().x, in.rows_left);
      EXPECT_DOUBLE_EQ(TextAt(box, "Row6/Count")->state().x, in.rows_right);
      EXPECT_DOUBLE_EQ(Child(box, "Row3")->state().y, TallyRowY(*place, 3));
      EXPECT_EQ(TextAt(box, "Row1/Label")->text(), "FANTASTIC");
      EXPECT_EQ(TextAt(box, "Row6/Label")->text(), "MISS");
      EXPECT_EQ(TextAt(box, "Level/Text")->text(), "6");
      EXPECT_EQ(TextAt(box, "Difficulty")->text(), "MEDIUM");
    }
  }
}

TEST(JudgmentTally, CountsTheEnginesJudgmentsAndStartsOverOnAReplayReset) {
  Rig rig(854, 480, 1);
  scene::Frame* box = Child(rig.Play(), "JudgeBoxP1");
  ASSERT_NE(box, nullptr);
  // Sends a judgment the way the engine does, through the message broadcast, so the tally's
  // subscription is tested along with its counting.
  auto judge = [&rig](TapResult tap, std::optional<HoldResult> hold = std::nullopt,
                      PlayerNumber pn = P1) {
    JudgmentEvent e;
    e.player = pn;
    e.tap = tap;
    e.hold = hold;
    tests::BroadcastJudgment(rig.host.messages, e);
  };
  auto counts = [box] {
    std::vector<std::string> out;
    for (int row = 1; row <= 6; ++row)
      out.push_back(TextAt(box, "Row" + std::to_string(row) + "/Count")->text());
    return out;
  };
  // Expected values are sums on top of what the box shows now, since the song has already been
  // running for a moment when Play returns.
  const std::vector<std::string> before = counts();
  judge(TapResult::W1);
  judge(TapResult::W1);
  judge(TapResult::W3);
  judge(TapResult::Miss);
  // This and the next two must leave all six rows alone: a hold's end, a mine, and a tap of the
  // other player.
  judge(TapResult::W1, HoldResult::Held);
  judge(TapResult::HitMine);
  judge(TapResult::W2, std::nullopt, P2);
  JudgmentEvent fake;
  fake.player = P1;
  fake.tap = TapResult::W5;
  // The same message with a valid W5 for player 1, but sent from a script. The tally has to ignore
  // it, so nothing is added to the fifth row in the expected counts.
  rig.host.messages.broadcast_from_script("Judgment", JudgmentParams(fake));
  std::vector<std::string> expected = before;
  auto add = [&expected](std::size_t i, int n) {
    expected[i] = std::to_string(std::stoi(expected[i]) + n);
  };
  // Indexes are rows from 0: two W1 on the first, one W3 on the third, one miss on the sixth.
  add(0, 2);
  add(2, 1);
  add(5, 1);
  EXPECT_EQ(counts(), expected);
  rig.host.messages.broadcast("ReplayReset");
  // A reset goes to zero, not back to the counts read before the judgments, and the tally keeps
  // listening: the W4 after it makes the fourth row 1.
  EXPECT_EQ(counts(), std::vector<std::string>(6, "0"));
  judge(TapResult::W4);
  EXPECT_EQ(counts()[3], "1");
}

TEST(JudgmentTally, NoneInTheTutorialNorBesideAStepStatisticsPane) {
  Rig tutorial(854, 480, 1);
  // Defined before Play, because whether a tally exists is settled while the gameplay screen is
  // being built.
  tutorial.sys.functions.define(fn::Tutorial::On, [] { return true; });
  EXPECT_EQ(Child(tutorial.Play(), "JudgeBoxP1"), nullptr);

  Rig pane(854, 480, 1);
  // No gameplay screen is opened here; the flag alone must be enough. The layout then yields no
  // place and the factory returns null, so a caller of Make has to expect null.
  Hud::State(pane.sys).StepStats[P1] = true;
  EXPECT_FALSE(Hud::Tally(Hud::ViewOf(pane.sys), P1));
  EXPECT_EQ(JudgmentTally::Make(pane.sys, P1), nullptr);
}

TEST(JudgmentTally, WithoutAChartTheLevelAndNameAreEmptyInMediumsColour) {
  Rig rig(854, 480, 1);
  // The chart is taken away while still on song selection, and the tally is made directly, since
  // the case is about the box and not the screen around it.
  rig.sys.svc.selection.set_current_steps(P1, nullptr);
  std::unique_ptr<scene::Frame> box = JudgmentTally::Make(rig.sys, P1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextAt(box.get(), "Level/Text")->text(), "");
  EXPECT_EQ(TextAt(box.get(), "Difficulty")->text(), "");
  EXPECT_EQ(TextAt(box.get(), "Level/Text")->state().corner(scene::Corner::TopLeft),
            rig.sys.functions.call(fn::DifficultyColor, "Difficulty_Medium"));
}

// ---- The song card

TEST(SongCard, TextsOfTheClockTheBpmTheInfoLineAndThePicture) {
  // Time before the song's start shows as zero, and fractions are cut off, not rounded: 59.99 is
  // still 0:59.
  EXPECT_EQ(SongCardClock(-2.5), "0:00");
  EXPECT_EQ(SongCardClock(59.99), "0:59");
  EXPECT_EQ(SongCardClock(95), "1:35");
  // Both ends are rounded before they are compared, so 149.6 and 150.4 collapse into one number
  // instead of reading "150-150".
  EXPECT_EQ(SongCardBpm(149.6, 150.4), "150");
  EXPECT_EQ(SongCardBpm(120, 180), "120-180");
  Song song;
  // The length never falls below 1, neither for a missing song nor for one of 0.4 seconds.
  EXPECT_EQ(SongCardLength(nullptr), 1);
  song.music_length = 0.4;
  EXPECT_EQ(SongCardLength(&song), 1);
  song.music_length = 95;
  song.display_bpm_low = song.display_bpm_high = 150;
  EXPECT_EQ(SongCardInfo(&song, ChartWords{"MEDIUM", "6", {}}),
            "BPM 150  \u00b7  1:35  \u00b7  MEDIUM 6");
  // Without a chart its name and level are empty but the separators stay, which leaves the single
  // space at the end. Without a song the whole line is empty.
  EXPECT_EQ(SongCardInfo(&song, std::nullopt), "BPM 150  \u00b7  1:35  \u00b7   ");
  EXPECT_EQ(SongCardInfo(nullptr, std::nullopt), "");
  Rig rig(854, 480, 1);
  const std::string fallback = rig.sys.functions.call(fn::GetFallbackBanner);
  // Each assignment below adds a picture that outranks the ones before it: the jacket wins over
  // the banner, the banner over the background, and the fallback serves a null song or one with no
  // picture.
  EXPECT_EQ(SongCardPicture(rig.sys, nullptr), fallback);
  EXPECT_EQ(SongCardPicture(rig.sys, &song), fallback);
  song.background = "/Songs/G/S/bg.png";
  EXPECT_EQ(SongCardPicture(rig.sys, &song), "/Songs/G/S/bg.png");
  song.banner = "/Songs/G/S/banner.png";
  EXPECT_EQ(SongCardPicture(rig.sys, &song), "/Songs/G/S/banner.png");
  song.jacket = "/Songs/G/S/jacket.png";
  EXPECT_EQ(SongCardPicture(rig.sys, &song), "/Songs/G/S/jacket.png");
  // The share played is clamped to 0..1, so the fill neither goes negative before the start nor
  // runs past the track after the end.
  EXPECT_EQ(SongCardDone(-1, 95), 0);
  EXPECT_EQ(SongCardDone(200, 95), 1);
  EXPECT_DOUBLE_EQ(SongCardDone(47.5, 95), 0.5);
}

TEST(SongCard, DensityBarsByMeasuresAndRoom) {
  const CardBar bar{100, 84, 18, 0};  // room for 25 bars
  // Three measures share the width of 100, each bar filling 0.7 of its third and the first
  // starting at the left edge, -50. Heights are relative to the densest measure: 4 gets the full
  // 18, and 1 gets 18 / 4 = 4.5.
  const std::vector<DensityBar> few = DensityBarsOf({1, 4, 2}, bar);
  ASSERT_EQ(few.size(), 3u);
  EXPECT_DOUBLE_EQ(few[0].x, -50);
  EXPECT_NEAR(few[1].x, -50 + 100.0 / 3, 1e-9);
  EXPECT_NEAR(few[0].w, 0.7 * 100 / 3, 1e-9);
  EXPECT_DOUBLE_EQ(few[1].h, 18);
  EXPECT_DOUBLE_EQ(few[0].h, 4.5);
  // 50 measures in 25 bars: each the higher of its two.
  std::vector<double> many(50, 1);
  // Bar 0 covers measures 0 and 1, so the 8 sets its height and also the peak. Bar 24 covers
  // measures 48 and 49 and gets 18 * 4 / 8 = 9; bar 1 holds only ones and gets 18 / 8 = 2.25.
  many[1] = 8;
  many[49] = 4;
  const std::vector<DensityBar> grouped = DensityBarsOf(many, bar);
  ASSERT_EQ(grouped.size(), 25u);
  EXPECT_DOUBLE_EQ(grouped[0].h, 18);
  EXPECT_DOUBLE_EQ(grouped[24].h, 9);
  EXPECT_DOUBLE_EQ(grouped[1].h, 2.25);
  EXPECT_DOUBLE_EQ(DensityBarsOf({0.01, 8}, bar)[0].h, 1.5);  // never under 1.5
  // With no notes there is no peak to scale by, so the result is empty, as it is for no measures
  // at all.
  EXPECT_TRUE(DensityBarsOf({0, 0, 0}, bar).empty());
  EXPECT_TRUE(DensityBarsOf({}, bar).empty());
  EXPECT_TRUE(DensityBarsOf({3, 4}, CardBar{172, 0, 0, 0}).empty());  // the bar has none
  // Bars are numbered from 1 and light once the song reaches their middle, (i - 0.5) / n: the
  // first of four at 0.125, the last at 0.875.
  EXPECT_FALSE(DensityLit(1, 4, 0.124));
  EXPECT_TRUE(DensityLit(1, 4, 0.125));
  EXPECT_FALSE(DensityLit(4, 4, 0.874));
  EXPECT_TRUE(DensityLit(4, 4, 1));
}

// A landscape view with one player's field in the middle, leaving `room` free on the left.
Hud::HudView ViewWithRoom(double room, bool portrait = false, double fingertip = 0) {
  Hud::HudView v;
  v.portrait = portrait;
  v.fingertip = fingertip;
  v.H = portrait ? 1138 : 480;
  v.human_players = 1;
  Hud::FieldView& f = v.fields[0];
  f.enabled = f.human = true;
  f.width = 256;
  // Free on the left: x - 142 - 16 = room; as much again on the right.
  f.x = room + 158;
  // Twice the field's x as the width puts the field in the exact middle. A room of 300 gives x =
  // 458 and W = 916.
  v.W = 2 * f.x;
  return v;
}

TEST(SongCard, ShapesByTheRoomAtAndAroundEachThreshold) {
  struct Case {
    double room;
    bool phone;
    const char* layout;
    bool info, times, density;
    double bar_width;
  };
  // Each threshold belongs to the larger shape: 300 is still wide, 110 still tall, 70 still slim.
  // The bar follows the room only up to the card's widest: 299.9 is tall but capped at 210, giving
  // 186. With the phone view a room of 200, which would otherwise be tall, becomes slim, capped at
  // 170. Below 70 the bar has a fixed 172.
  const std::vector<Case> cases{
      {440, false, "wide", true, true, true, 440 - 76 - 36},
      {300, false, "wide", true, true, true, 300 - 76 - 36},
      {299.9, false, "tall", true, true, true, 210 - 24},
      {110, false, "tall", true, true, true, 110 - 24},
      {200, true, "slim", false, false, true, 170 - 14},
      {109.9, false, "slim", false, false, true, 109.9 - 14},
      {70, false, "slim", false, false, true, 70 - 14},
      {69.9, false, "bar", false, false, false, 172},
  };
  Rig rig(854, 480, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    const Hud::HudView view = ViewWithRoom(c.room, c.phone, c.phone ? 50 : 0);
    const Hud::CardPlace place = Hud::Card(view);
    ASSERT_EQ(place.layout, c.layout);
    const CardBar bar = CardBarOf(place);
    EXPECT_NEAR(bar.width, c.bar_width, 1e-9);
    std::unique_ptr<scene::Frame> card = SongCard::Make(rig.sys, place);
    ASSERT_NE(card, nullptr);
    // Every layout but "bar" has a backdrop, picture and title; the track is there in all of them.
    const bool body = place.layout != "bar";
    EXPECT_EQ(card->child("Backdrop") != nullptr, body);
    EXPECT_EQ(card->child("Jacket") != nullptr, body);
    EXPECT_EQ(card->child("Title") != nullptr, body);
    EXPECT_EQ(card->child("Info") != nullptr, c.info);
    EXPECT_EQ(card->child("Now") != nullptr, c.times);
    EXPECT_EQ(card->child("Total") != nullptr, c.times);
    EXPECT_EQ(card->child("Density") != nullptr, c.density);
    scene::Frame* track = Child(card.get(), "Track");
    ASSERT_NE(track, nullptr);
    // CardBar's x is the centre of the bar, while the track frame stands at its left end.
    EXPECT_NEAR(track->state().x, bar.x - bar.width / 2, 1e-9);
    EXPECT_DOUBLE_EQ(track->state().y, bar.line_y);
    if (scene::Frame* jacket = Child(card.get(), "Jacket")) {
      // The wide card's picture at its left, the others' in the middle at the top; inside.
      EXPECT_DOUBLE_EQ(jacket->state().x,
                       place.layout == "wide" ? -place.w / 2 + 12 + place.jacket / 2 : 0);
      EXPECT_LE(jacket->state().y + place.jacket / 2 + 2, place.h);
    }
    // The density and the times stay clear of the picture.
    if (body && place.layout == "wide") {
      EXPECT_GE(bar.x - bar.width / 2, -place.w / 2 + 12 + place.jacket + 2);
    }
  }
}

TEST(SongCard, OnTheGameplayScreenItFollowsTheSong) {
  Rig rig(854, 480, 1);
  scene::Frame* card = Child(rig.Play(), "SongCard");
  ASSERT_NE(card, nullptr);
  const Hud::CardPlace place = Hud::Card(Hud::ViewOf(rig.sys));
  EXPECT_DOUBLE_EQ(card->state().x, place.cx);
  EXPECT_DOUBLE_EQ(card->state().y, place.top);
  EXPECT_EQ(TextAt(card, "Title")->text(), "Night Drive");
  EXPECT_EQ(TextAt(card, "Info")->text(), "BPM 150  \u00b7  1:35  \u00b7  MEDIUM 6");
  EXPECT_EQ(TextAt(card, "Total")->text(), "1:35");
  rig.host.loop.run_for(3);
  // Read after the loop has stopped, so the clock on the card and this value refer to the same
  // moment, up to one poll.
  const double now = rig.sys.svc.position.music_seconds();
  EXPECT_EQ(TextAt(card, "Now")->text(), SongCardClock(now));
  scene::Frame* fill_in = Child(card, "Track");
  const CardBar bar = CardBarOf(place);
  EXPECT_NEAR(fill_in->child("Fill")->state().width, bar.width * SongCardDone(now, 95),
              bar.width * 0.1 / 95 + 1e-9);  // polled every 0.1 s
  // Lit bars are at full brightness, the rest at 0.3 of it.
  const auto& v = static_cast<scene::Mesh*>(card->child("Density"))->vertices();
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v[0].color, Look::Colors.Violet);
  // Bars take four vertices each and alternate in colour, violet first. An odd number of bars
  // therefore ends on violet, an even number on magenta: 100 vertices are 25 bars, so violet.
  const Color last = v.size() / 4 % 2 == 1 ? Look::Colors.Violet : Look::Colors.Magenta;
  EXPECT_NEAR(v.back().color.r, 0.3 * last.r, 1e-9);
}

TEST(SongCard, OnlyWhenNoStepStatisticsPaneWasBuilt) {
  Rig portrait(640, 1138, 2);
  scene::Frame* card = Child(portrait.Play(), "SongCard");
  ASSERT_NE(card, nullptr);  // the bar under the plates
  // A card with no backdrop is the "bar" layout, the only one built without it.
  EXPECT_EQ(card->child("Backdrop"), nullptr);
  EXPECT_DOUBLE_EQ(card->state().y, 65);
}

// ---- The stage badge

TEST(StageBadge, LinesByStageCourseAndMode) {
  struct Case {
    const char* what;
    BadgeFacts facts;
    const char* stage;
    const char* style;
  };
  BadgeFacts plain;
  plain.stage_text = "Stage 2";
  plain.style = "single";
  // Copies `plain` for each case, so a change made for one never carries over into the next.
  auto with = [&plain](auto change) {
    BadgeFacts b = plain;
    change(b);
    return b;
  };
  // A course replaces the stage with its song number, and an endless one leaves out the total.
  // Survival, and Workout within a course, take the style line, whereas a Workout of songs takes
  // the stage line and keeps the style. Battle changes only the style. A money match fills both
  // lines, and with more than one song its name moves to the lower line to make way for the song
  // count. A style with no string of its own is shown in capitals.
  const std::vector<Case> cases{
      {"a stage", plain, "STAGE 2", "SINGLE"},
      {"versus", with([](BadgeFacts& b) { b.style = "versus"; }), "STAGE 2", "VERSUS"},
      {"a style without its own string", with([](BadgeFacts& b) { b.style = "solo-ish"; }),
       "STAGE 2", "SOLO-ISH"},
      {"no style", with([](BadgeFacts& b) { b.style.clear(); }), "STAGE 2", ""},
      {"a course's second of five", with([](BadgeFacts& b) {
         b.course = true;
         b.course_song = 2;
         b.trail_entries = 5;
       }),
       "SONG 2 / 5", "SINGLE"},
      {"an endless course's seventh", with([](BadgeFacts& b) {
         b.course = b.endless = true;
         b.course_song = 7;
       }),
       "SONG 7", "SINGLE"},
      {"Survival", with([](BadgeFacts& b) {
         b.course = b.survival = true;
         b.course_song = 1;
         b.trail_entries = 4;
       }),
       "SONG 1 / 4", "SURVIVAL"},
      {"a Workout of courses", with([](BadgeFacts& b) {
         b.course = b.workout = true;
         b.course_song = 3;
         b.trail_entries = 3;
       }),
       "SONG 3 / 3", "WORKOUT"},
      {"a Workout of songs", with([](BadgeFacts& b) { b.workout = true; }), "WORKOUT", "SINGLE"},
      {"the Tutorial", with([](BadgeFacts& b) {
         b.tutorial = true;
         b.style = "versus";
       }),
       "TUTORIAL", "VERSUS"},
      {"Battle", with([](BadgeFacts& b) { b.battle = true; }), "STAGE 2", "BATTLE"},
      {"a one-song money match", with([](BadgeFacts& b) {
         b.match = MoneyMatch::SongCount{1, 1};
         b.match_current = true;
       }),
       "MONEY MATCH", "ONE SONG"},
      {"a three-song match on its second", with([](BadgeFacts& b) {
         b.match = MoneyMatch::SongCount{2, 3};
         b.match_current = true;
       }),
       "SONG 2 OF 3", "MONEY MATCH"},
  };
  Rig rig(854, 480, 1);
  for (const Case& c : cases) {
    EXPECT_EQ(BadgeStageLine(rig.sys, c.facts), c.stage) << c.what;
    EXPECT_EQ(BadgeStyleLine(rig.sys, c.facts), c.style) << c.what;
  }
}

TEST(StageBadge, BetweenThePlatesInLandscapeAndNoneInPortrait) {
  Rig landscape(854, 480, 2);
  scene::Frame* badge = Child(landscape.Play(), "StageBadge");
  ASSERT_NE(badge, nullptr);
  // Half of the 854 width: the badge is centred on the screen, at its very top.
  EXPECT_DOUBLE_EQ(badge->state().x, 427);
  EXPECT_DOUBLE_EQ(badge->state().y, 0);
  EXPECT_EQ(TextAt(badge, "Stage/Text")->text(), "STAGE 1");
  EXPECT_EQ(TextAt(badge, "Stage/Glow")->text(), "STAGE 1");
  EXPECT_EQ(TextAt(badge, "Style")->text(), "VERSUS");
  // A course's next song sets the stage line again.
  landscape.sys.functions.define(fn::Tutorial::On, [] { return true; });
  // The badge found earlier is read again after the message, so its text has to change in place
  // rather than in a newly built frame. The style line must come through the update unchanged.
  landscape.host.messages.broadcast("CurrentSongChanged");
  EXPECT_EQ(TextAt(badge, "Stage/Text")->text(), "TUTORIAL");
  EXPECT_EQ(TextAt(badge, "Style")->text(), "VERSUS");

  Rig portrait(640, 1138, 1);
  EXPECT_EQ(Child(portrait.Play(), "StageBadge"), nullptr);
}

}  // namespace
}  // namespace qlv
