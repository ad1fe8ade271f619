// Song selection during a money match: which sides the turn holds and what each press does (the
// rules on plain facts), then against the running local service a side-by-side match whose
// picker chooses and whose other player confirms, and an online match whose pick goes from song
// selection to the room, its strip's clock running on the service's time.

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/colors.hpp"
#include "host/menu_timer.hpp"
#include "look/layouts.hpp"
#include "moneymatch/clock.hpp"
#include "moneymatch/screens/routing.hpp"
#include "moneymatch/screens/song_select.hpp"
#include "moneymatch/words.hpp"
#include "platform/screens.hpp"
#include "scene/text.hpp"
#include "tests/moneymatch/live_fixture.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

using moneymatch::HoldOf;
using moneymatch::MatchMode;
using moneymatch::PressAction;
using moneymatch::PressActionOf;
using moneymatch::PressFacts;
using moneymatch::TurnFacts;
using moneymatch::TurnHold;

constexpr std::optional<PlayerNumber> kNone = std::nullopt;

TEST(SongSelectTurn, TheTurnHoldsTheSidesThatAreNotThePickersOrNobodysOnline) {
  const struct {
    const char* what;
    TurnFacts facts;
    std::array<bool, 2> held;
    std::optional<PlayerNumber> picking;
  } cases[] = {
      {"player 1 picks",
       {.joined = {true, true}, .turn = true, .turn_side = P1},
       {false, true},
       P1},
      {"player 2 picks",
       {.joined = {true, true}, .turn = true, .turn_side = P2},
       {true, false},
       P2},
      {"a side not joined is never held",
       {.joined = {true, false}, .turn = true, .turn_side = P1},
       {false, false},
       P1},
      {"picked: the confirm is free",
       {.joined = {true, true}, .turn = true, .turn_side = P1, .picked = true},
       {false, false},
       kNone},
      {"every song played", {.joined = {true, true}}, {false, false}, kNone},
      {"a picker not here", {.joined = {true, true}, .turn = true}, {false, false}, kNone},
      {"online on side 1", {.online = true, .own_side = P1}, {false, true}, kNone},
      {"online on side 2", {.online = true, .own_side = P2}, {true, false}, kNone},
      {"online out of the room",
       {.online = true, .dropped = true, .own_side = P1},
       {true, true},
       kNone},
      {"online, the player not on a side", {.online = true}, {true, true}, kNone},
  };
  for (const auto& c : cases) {
    const TurnHold h = HoldOf(c.facts);
    EXPECT_EQ(h.held, c.held) << c.what;
    EXPECT_EQ(h.picking, c.picking) << c.what;
  }
}

TEST(SongSelectTurn, EachPressIsTheFirstRuleThatHolds) {
  const PressFacts start{.button = "Start"};
  const PressFacts back{.button = "Back"};
  const PressFacts pick{.button = "Start",
                        .online = true,
                        .pick_turn = true,
                        .picks_on_song_select = true,
                        .song = true,
                        .on_song_row = true,
                        .chart = true};
  auto with = [](PressFacts f, auto change) {
    change(f);
    return f;
  };
  const struct {
    const char* what;
    PressFacts facts;
    PressAction action;
  } cases[] = {
      {"a side nobody plays on", with(back, [](PressFacts& f) { f.nobodys = true; }),
       PressAction::None},
      {"a release", with(back, [](PressFacts& f) { f.type = PressType::Release; }),
       PressAction::None},
      {"a repeat", with(back, [](PressFacts& f) { f.type = PressType::Repeat; }),
       PressAction::None},
      {"the menu's or a board's press", with(back, [](PressFacts& f) { f.elsewhere = true; }),
       PressAction::None},
      {"Select with Start: the menu's", with(pick, [](PressFacts& f) { f.select_down = true; }),
       PressAction::None},
      {"Back of a side the turn leaves free", back, PressAction::Leave},
      {"Back of a held side", with(back, [](PressFacts& f) { f.held = true; }),
       PressAction::LeaveHeld},
      {"Back out of the room",
       with(back, [](PressFacts& f) { f.online = f.dropped = f.held = true; }),
       PressAction::LeaveToCard},
      {"the confirmer's Start while the charts are chosen",
       with(start, [](PressFacts& f) { f.confirmer = f.choosing_charts = true; }),
       PressAction::Confirm},
      {"the confirmer's Start before the song is chosen",
       with(start, [](PressFacts& f) { f.confirmer = true; }), PressAction::None},
      {"the picker's Start side by side: song selection's own", start, PressAction::None},
      {"MenuRight", with(start, [](PressFacts& f) { f.button = "MenuRight"; }), PressAction::None},
      {"the online picker's Start on a song", pick, PressAction::Pick},
      {"a pick on its way", with(pick, [](PressFacts& f) { f.sending = true; }), PressAction::None},
      {"out of the room", with(pick, [](PressFacts& f) { f.dropped = true; }), PressAction::None},
      {"not this game's pick", with(pick, [](PressFacts& f) { f.pick_turn = false; }),
       PressAction::None},
      {"an engine whose picker can't browse",
       with(pick, [](PressFacts& f) { f.picks_on_song_select = false; }), PressAction::None},
      {"no current song", with(pick, [](PressFacts& f) { f.song = false; }), PressAction::None},
      {"the wheel on a folder", with(pick, [](PressFacts& f) { f.on_song_row = false; }),
       PressAction::None},
      {"no chart for the side", with(pick, [](PressFacts& f) { f.chart = false; }),
       PressAction::None},
  };
  for (const auto& c : cases) EXPECT_EQ(PressActionOf(c.facts), c.action) << c.what;
}

// The strip's place for each shape and width: under the header, ending on a wheel row's edge,
// to the wheel's right edge; one player on a narrow landscape screen from the song pane's frame.
struct StripPlaces : tests::MoneyMatchTest {};

TEST_F(StripPlaces, UnderTheHeaderEndingOnAWheelRowsEdge) {
  struct PlaceCase {
    double w, h;
    bool two;
  };
  for (const PlaceCase& c :
       {PlaceCase{854, 480, true}, PlaceCase{854, 480, false}, PlaceCase{640, 480, true},
        PlaceCase{640, 480, false}, PlaceCase{640, 1138, true}}) {
    host.display.set_size(c.w, c.h);
    if (c.two)
      host.game.join_player(PlayerNumber::P2);
    else
      host.game.unjoin_player(PlayerNumber::P2);
    SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)) +
                 (c.two ? " two players" : " one player"));
    const moneymatch::StripPlace p = moneymatch::StripPlaceOf(cx());
    const double row = SSMLayout::ItemHeight(sys);
    const double right = SSMLayout::WheelLeft(sys) + SSMLayout::ItemWidth(sys);
    EXPECT_DOUBLE_EQ(p.grow, row);
    if (c.h > c.w) {
      // Upright over the wheel's first two rows, as wide as an item.
      EXPECT_DOUBLE_EQ(p.top, SSMLayout::WheelTop(sys) - 0.5);
      EXPECT_DOUBLE_EQ(p.h, 2 * row + 1);
      EXPECT_DOUBLE_EQ(p.w, SSMLayout::ItemWidth(sys));
      EXPECT_DOUBLE_EQ(p.x + p.w / 2, right);
      continue;
    }
    EXPECT_DOUBLE_EQ(p.top, 36);
    EXPECT_GE(p.h, 40.5);
    // Its frame's line, half a unit inside, lies on a row's edge, the lowest that leaves it 40.
    const double rows_up = (SSMLayout::WheelY(sys) - row / 2 - (p.top + p.h - 0.5)) / row;
    EXPECT_NEAR(rows_up, std::round(rows_up), 1e-9);
    EXPECT_LT(p.h - 0.5 - row, 40);
    EXPECT_DOUBLE_EQ(p.x + p.w / 2, right);
    const bool from_pane = !c.two && 2 * (right - c.w / 2) - 24 < 400;
    if (!from_pane) {
      EXPECT_DOUBLE_EQ(p.x, c.w / 2) << "centred on the screen";
    } else {
      // From the song pane's frame line, left of where a centred strip would start.
      EXPECT_LT(p.x - p.w / 2, c.w - right);
      EXPECT_GE(p.x - p.w / 2, 4 - 1.4);
    }
  }
}

// Song selection opened with the demo song during a match.
struct SongSelectMatch : tests::LiveMatch {
  void open_song_selection() {
    host.prefs.set("MenuTimer", true);
    host.scripting.preselect(tests::kDemoSong, "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
    run_until_screen("ScreenSelectMusic", 600);
    run_frames(2);
  }
  bool held(PlayerNumber pn) { return host.screens.input_redirected(pn); }
  std::string line() { return find<scene::Text>("MoneyMatch/Strip/Standing/Line").text(); }
  bool line_has(const std::string& words) { return line().find(words) != std::string::npos; }
  // The last turn the chart previews heard: the side, "" for none; nothing when none was said.
  static std::optional<std::string> last_turn(const tests::MessageSpy& spy) {
    const std::vector<Value> said = spy.all(moneymatch::kMoneyMatchTurn);
    if (said.empty()) return std::nullopt;
    const Value side = said.back().get("Side");
    return side.is_text() ? side.as_text() : std::string();
  }
  bool choosing_charts() {
    const SongSelectionScreen* s = host.screens.top<SongSelectionScreen>();
    return s && s->choosing_charts();
  }
  void press(PlayerNumber pn, const std::string& button) {
    host.screens.press(pn, button);
    run_frames(2);
  }
};

TEST_F(SongSelectMatch, SideBySideThePickerChoosesAndTheOtherPlayerConfirms) {
  mm().set_clocks(60, 30, std::nullopt);
  const std::string id = live_match(MatchMode::Local, 3);
  ASSERT_TRUE(pump([&] { return moneymatch::Live(cx()); }));
  ASSERT_TRUE(pump([&] { return moneymatch::ClockLengthsOf(cx()).pick.has_value(); }));
  tests::MessageSpy spy = this->spy();
  open_song_selection();
  // Song 1 is anna's pick: bo's side is held and his chart column dims; the pick's clock is the
  // only clock.
  EXPECT_FALSE(held(P1));
  EXPECT_TRUE(held(P2));
  EXPECT_EQ(last_turn(spy), std::optional<std::string>("PlayerNumber_P1"));
  EXPECT_TRUE(line_has("ANNA PICKS SONG 1 OF 3")) << line();
  EXPECT_TRUE(line_has("THEN BO PICKS")) << line();
  ASSERT_TRUE(host.menu_timer.paused());
  EXPECT_TRUE(host.menu_timer.hidden());
  EXPECT_GE(host.menu_timer.seconds_left(), 10);
  // bo's wheel moves are not song selection's.
  const std::size_t at = host.wheel.chosen_index();
  press(P2, "MenuRight");
  EXPECT_EQ(host.wheel.chosen_index(), at);

  // anna's pick time runs out: the pick passes to bo, and the hold with it.
  advance(61);
  run_frames(20);
  EXPECT_TRUE(held(P1));
  EXPECT_FALSE(held(P2));
  EXPECT_EQ(last_turn(spy), std::optional<std::string>("PlayerNumber_P2"));
  EXPECT_TRUE(line_has("BO PICKS SONG 1 OF 3")) << line();

  // bo's Start settles the song and his chart; nothing is held while anna may agree.
  press(P2, "Start");
  ASSERT_TRUE(choosing_charts());
  EXPECT_FALSE(held(P1));
  EXPECT_FALSE(held(P2));
  EXPECT_EQ(last_turn(spy), std::optional<std::string>(""));
  EXPECT_EQ(moneymatch::ChartSide(cx()), P2);
  EXPECT_EQ(host.game.current_steps(P1), host.game.current_steps(P2));
  EXPECT_TRUE(line_has("ANNA: START TO AGREE")) << line();
  EXPECT_FALSE(host.screens.is_leaving());
  // anna's Start agrees: the song begins.
  press(P1, "Start");
  EXPECT_TRUE(host.screens.is_leaving() || host.screens.top_screen_name() != "ScreenSelectMusic");
}

TEST_F(SongSelectMatch, WithoutAConfirmTheSongStartsWhenTheTimeToGetReadyRunsOut) {
  mm().set_clocks(60, 30, std::nullopt);
  live_match(MatchMode::Local, 1);
  ASSERT_TRUE(pump([&] { return moneymatch::Live(cx()); }));
  ASSERT_TRUE(pump([&] { return moneymatch::ClockLengthsOf(cx()).pick.has_value(); }));
  open_song_selection();
  EXPECT_TRUE(line_has("ANNA PICKS THE SONG")) << line();
  press(P1, "Start");
  ASSERT_TRUE(choosing_charts());
  advance(29);
  run_frames(20);
  EXPECT_TRUE(choosing_charts());
  advance(2);
  run_frames(20);
  EXPECT_TRUE(host.screens.is_leaving() || host.screens.top_screen_name() != "ScreenSelectMusic");
}

TEST_F(SongSelectMatch, TheWaitingPlayersBackAsksWhetherToLeaveTheMatch) {
  live_match(MatchMode::Local, 3);
  ASSERT_TRUE(pump([&] { return moneymatch::Live(cx()); }));
  open_song_selection();
  ASSERT_TRUE(held(P2));
  press(P2, "Back");
  run_until_screen(moneymatch::kMatchesScreen, 600);
  EXPECT_EQ(moneymatch::HandOffOf(cx()).leaving, std::optional(P2));
}

TEST_F(SongSelectMatch, APlayThatDidntCountStandsTogetherOverTheLineInTheNewsColour) {
  const std::string id = live_match(MatchMode::Local, 3);
  ASSERT_TRUE(pump([&] { return moneymatch::Live(cx()); }));
  mm().refuse_next_play(id, "late");
  plays(P1, 90);
  ASSERT_TRUE(pump([&] { return live().uncounted.contains("anna"); }));
  open_song_selection();
  const scene::Text& text = find<scene::Text>("MoneyMatch/Strip/Standing/Line");
  const std::string reason = "ANNA'S PLAY DIDN'T COUNT: LATE";
  ASSERT_TRUE(line().starts_with(reason + "\n")) << line();
  EXPECT_TRUE(line_has("PICKS")) << line();
  ASSERT_EQ(text.attributes().size(), 1u);
  EXPECT_EQ(text.attributes()[0].start, 0);
  EXPECT_EQ(text.attributes()[0].length, static_cast<int>(reason.size()));
  EXPECT_EQ(text.attributes()[0].color, ColorFromHex("#ff6b6b"));
  // Spaced: the reason 19 over the line as drawn.
  EXPECT_NEAR((text.line_height() + text.vert_spacing()) * text.state().zoom_y, 19, 0.5);
  // It stays for as long as the news is there.
  advance(7);
  run_frames(16);
  EXPECT_TRUE(line().starts_with(reason + "\n")) << line();
}

TEST_F(SongSelectMatch, TwoReasonsTakeTurnsInTheLinesPlaceThenTheLine) {
  const std::string id = live_match(MatchMode::Local, 3);
  ASSERT_TRUE(pump([&] { return moneymatch::Live(cx()); }));
  mm().refuse_next_play(id, "late");
  mm().refuse_next_play(id, "slow");
  plays(P1, 90);
  ASSERT_TRUE(pump([&] { return live().uncounted.contains("anna"); }));
  plays(P2, 90);
  ASSERT_TRUE(pump([&] { return live().uncounted.contains("bo"); }));
  open_song_selection();
  // The left player's reason first, 6 s from the end of the strip's fade-in, then the right's.
  EXPECT_EQ(line(), "ANNA'S PLAY DIDN'T COUNT: LATE");
  advance(6.5);
  run_frames(16);
  EXPECT_EQ(line(), "BO'S PLAY DIDN'T COUNT: SLOW");
  advance(6);
  run_frames(16);
  EXPECT_TRUE(line_has("PICKS")) << line();
  // The strip kept the three rows it took for the reasons.
  EXPECT_TRUE(host.log.contains("song selection's strip has its line on two lines"));
  EXPECT_FALSE(host.log.contains("one line again"));
  // Song selection opened again starts with the line: the reasons were said.
  host.screens.set_new_screen("ScreenSelectMusic");
  run_until_screen("ScreenSelectMusic", 600);
  run_frames(20);
  EXPECT_TRUE(line_has("PICKS")) << line();
}

struct SongSelectOnline : SongSelectMatch {
  std::string id;
  void SetUp() override {
    // The service's clock stands still: every answer says the same time, so the estimate of it
    // follows the game's clock alone.
    tests::LocalService::FixClock(std::time(nullptr));
    SongSelectMatch::SetUp();
    id = live_match(MatchMode::Online, 3);
    ASSERT_FALSE(id.empty());
    const moneymatch::PlayResult r = moneymatch::Play(cx(), id, "anna");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(
        pump([&] { return moneymatch::InRoom(cx()) && host.multiplayer.GetState() == "lobby"; }));
  }
  void TearDown() override {
    SongSelectMatch::TearDown();
    tests::LocalService::FixClock(std::nullopt);
  }
};

TEST_F(SongSelectOnline, ThePickersStartSendsTheSongToTheRoomAndTheStripsClockRunsOnTheService) {
  tests::OtherGame bo(host, service);
  const moneymatch::MoneyMatchView* bo_view = moneymatch::View(cx(), id, "bo");
  ASSERT_TRUE(bo_view);
  ASSERT_EQ(bo.session.JoinUrl(bo_view->room_url, service.sign_in("bo")), std::optional(true));
  ASSERT_TRUE(pump([&] { return moneymatch::PickTurn(cx()); }));
  open_song_selection();
  // Only anna plays here: bo's side is nobody's and stays held; the footer says nothing under it.
  EXPECT_FALSE(held(P1));
  EXPECT_TRUE(held(P2));
  EXPECT_EQ(moneymatch::LiveOf(cx()).keeps_free, "ScreenSelectMusic");
  EXPECT_TRUE(line_has("YOUR PICK: SONG 1 OF 3")) << line();
  EXPECT_TRUE(line_has("THEN BO PICKS")) << line();

  // The pick's clock counts down to the service's deadline on the service's clock.
  const moneymatch::MoneyMatchView* view = moneymatch::Current(cx());
  ASSERT_TRUE(view);
  const std::optional<double> left = moneymatch::SecondsLeft(cx(), view->times.pick_by);
  ASSERT_TRUE(left);
  EXPECT_NEAR(*left, 120, 2);
  // Each tick draws the clock of the seconds then left; 16 frames hold at least one tick.
  const double after[] = {0, 30, 45.5};
  double gone = 0;
  for (double step : after) {
    advance(step);
    run_frames(16);
    gone += step + 17.0 / 60;
    const std::optional<double> now = moneymatch::SecondsLeft(cx(), view->times.pick_by);
    ASSERT_TRUE(now);
    EXPECT_NEAR(*now, *left - gone, 0.3) << "after " << gone;
    const std::string clock = moneymatch::Clock(cx().theme, *now);
    EXPECT_TRUE(line_has(clock) || line_has(moneymatch::Clock(cx().theme, *now + 0.25)))
        << line() << " after " << gone << " wants " << clock;
  }

  // Start on the song sends anna's pick; a second Start meanwhile sends nothing more.
  // The pick waits at the service, unread, until the strip has been seen sending: once read, the
  // room's stage says the song is picked, which the strip then shows in its place.
  const std::string pick = "money-matches/" + id + "/pick";
  service.set_fault(pick, {.held = true, .unread = true});
  const std::size_t sent = mm().bodies_to(id).size();
  host.screens.press(P1, "Start");
  run_frames(1);
  EXPECT_TRUE(line_has("SENDING YOUR PICK")) << line();
  host.screens.press(P1, "Start");
  ASSERT_TRUE(pump([&] { return service.held(pick) == 1; }));
  service.release(pick);
  ASSERT_TRUE(pump([&] { return moneymatch::LiveOf(cx()).stage.has_value(); }));
  ASSERT_EQ(mm().bodies_to(id).size(), sent + 1);
  const nlohmann::json body = nlohmann::json::parse(mm().bodies_to(id).back());
  EXPECT_EQ(body["steps_type"], "dance-single");
  run_frames(16);
  EXPECT_TRUE(line_has("ANNA PICKED")) << line();
  bo.session.Leave();
}

TEST_F(SongSelectOnline, OutOfTheRoomBothSidesAreHeldAndBackOpensTheMatchsCard) {
  open_song_selection();
  EXPECT_TRUE(held(P2));
  moneymatch::LiveState& s = moneymatch::LiveOf(cx());
  ASSERT_TRUE(s.current);
  // The room is lost: until the game is in it again the wheel is nobody's.
  s.current->dropped = true;
  s.current->checking = true;  // the room's goodbye is being looked into: the card waits
  run_frames(16);
  EXPECT_TRUE(held(P1));
  EXPECT_TRUE(held(P2));
  EXPECT_TRUE(line_has("CHECKING THE MATCH")) << line();
  press(P1, "Back");
  run_until_screen(moneymatch::kMatchesScreen, 600);
  EXPECT_EQ(moneymatch::HandOffOf(cx()).leaving, std::optional(P1));
}

}  // namespace
}  // namespace qlv
