// Money matches in play against the running local service: a side-by-side match from live to
// settled with every play carried by the online-service client, counted or told why not; the
// pick turns of its songs on their clocks; the machine settings that keep plays from counting;
// and an online match in the room the service manages, played against a second game, its room
// lost and joined again, taken by the player's other device, closed with each code, turned
// away as too old, and the player signed out mid-match.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/message_bus.hpp"
#include "host/net/multiplayer.hpp"
#include "moneymatch/actions.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/tokens.hpp"
#include "platform/game_options.hpp"
#include "tests/moneymatch/live_fixture.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

using moneymatch::MatchMode;
using moneymatch::MoneyMatchView;
using nlohmann::json;
using tests::LiveMatch;
using tests::OnlineMatch;
using tests::OtherGame;

TEST_F(LiveMatch, ASideBySideMatchIsCarriedByEveryPlayCountedOrToldWhyNotUntilSettled) {
  const std::string id = live_match(MatchMode::Local, 1);
  ASSERT_FALSE(id.empty());
  // Live here: the client carries the match with its token; the game plays the ranked mode.
  ASSERT_TRUE(pump([&] { return moneymatch::Live(cx()); }));
  EXPECT_EQ(host.quorlavine.GetMoneyMatch(), std::optional<std::string>(id));
  EXPECT_TRUE(moneymatch::LocalLive(cx()));
  EXPECT_EQ(sys.global().GameMode, "ITG");
  EXPECT_TRUE(moneymatch::ConfirmsOnSongSelect(cx()));
  EXPECT_EQ(moneymatch::FooterName(cx(), P1), std::optional<std::string>("Anna"));

  // bo plays at 1.5x: the play is sent, refused by the ranked rules and told in the words of
  // the rule his play broke; anna's counts.
  set_rate(1.5);
  EXPECT_EQ(moneymatch::RankedProblems(cx()), std::vector<std::string>{"music rate"});
  EXPECT_EQ(moneymatch::PlayProblem(cx()),
            std::optional<std::string>("This play won't count: the music rate isn't 1.00x"));
  plays(P2, 90);
  ASSERT_TRUE(answered(P2));
  ASSERT_TRUE(pump([&] { return live().uncounted.contains("bo"); }));
  EXPECT_EQ(live().uncounted.at("bo").why, "the music rate wasn't 1.00x");
  EXPECT_EQ(live().uncounted.at("bo").own, "your music rate wasn't 1.00x");
  set_rate(1);
  plays(P1, 95.5);
  ASSERT_TRUE(pump([&] { return live().linked.contains(1); }));
  EXPECT_EQ(live().counted_song, std::optional<int>(1));
  // anna's counted play leaves bo's reason standing on the box and the strip.
  EXPECT_EQ(moneymatch::Note(cx(), nullptr),
            std::optional<std::string>("bo's play doesn't count: the music rate wasn't 1.00x"));
  const std::vector<moneymatch::StripItem> strip = moneymatch::StripWhy(cx());
  ASSERT_EQ(strip.size(), 1u);
  EXPECT_EQ(strip[0].key, "bo");
  EXPECT_EQ(strip[0].text("BO"), "BO's play didn't count: the music rate wasn't 1.00x");
  EXPECT_EQ(moneymatch::SongsScored(cx(), nullptr), 1);
  EXPECT_FALSE(moneymatch::ResultDue(cx()));

  // bo plays again at 1.00x: it counts, the last song is in and the service decides.
  plays(P2, 80);
  ASSERT_TRUE(pump([&] { return live().result.has_value(); }));
  EXPECT_FALSE(live().uncounted.contains("bo"));
  EXPECT_EQ(live().result->winner, "anna");
  EXPECT_TRUE(moneymatch::ResultDue(cx()));
  EXPECT_FALSE(moneymatch::Live(cx()));
  // The engine lets go of the match and its token is forgotten, in the file too.
  EXPECT_EQ(host.quorlavine.GetMoneyMatch(), std::nullopt);
  EXPECT_EQ(moneymatch::TokenOf(cx(), id), nullptr);
  EXPECT_EQ(cx().files.read(moneymatch::kTokenFile)->find(id), std::string::npos);
  // Every play carried the match and its token to the service, which the log never shows.
  for (const char* who : {"anna", "bo"})
    for (const json& play : service.plays_of(who)) EXPECT_EQ(play["money_match"]["id"], id);
  EXPECT_FALSE(host.log.contains(mm().token_of(id)));

  // The matches screen is done with it: nothing is played here any more.
  moneymatch::Done(cx());
  EXPECT_FALSE(moneymatch::ResultDue(cx()));
  EXPECT_EQ(moneymatch::Current(cx()), nullptr);
}

TEST_F(LiveMatch, APlayTheServiceRefusesIsToldInItsReasonsWords) {
  const std::string id = live_match(MatchMode::Local, 3);
  ASSERT_TRUE(pump([&] { return moneymatch::Live(cx()); }));
  const struct {
    const char* reason;
    const char* why;
  } cases[] = {{"update_game", "the game needs an update"},
               {"some_new_rule", "some new rule"},
               {"token_mismatch", "the play came from another machine"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    mm().refuse_next_play(id, c.reason);
    plays(P1, 90);
    ASSERT_TRUE(pump([&] {
      return live().uncounted.contains("anna") && live().uncounted.at("anna").why == c.why;
    }));
  }
  // A game told it is too old stays so, and says so on the match's refusals.
  EXPECT_TRUE(moneymatch::RoomTooOld(cx()));
  EXPECT_TRUE(moneymatch::TooOld(cx()));
  // None of them counted: the match still carries every play.
  EXPECT_TRUE(live().linked.empty());
  EXPECT_EQ(host.quorlavine.GetMoneyMatch(), std::optional<std::string>(id));
}

TEST_F(LiveMatch, TheStandingSaysWhichPlaysDidNotCount) {
  const std::string id = live_match(MatchMode::Local, 3);
  ASSERT_TRUE(pump([&] { return moneymatch::Live(cx()); }));
  moneymatch::LiveState& s = moneymatch::LiveOf(cx());
  const struct {
    const char* anna;  // anna's reason, "" for none
    const char* bo;
    std::optional<std::string> note;
    std::vector<std::string> strip;  // each item's key and words
  } cases[] = {
      {"", "", std::nullopt, {}},
      {"", "late", "bo's play doesn't count: late", {"bo: bo's play didn't count: late"}},
      {"late", "late", "Neither play counts: late", {"both: Neither play counted: late"}},
      {"late",
       "early",
       "Neither play counts:\nAnna: late\nbo: early",
       {"anna: Anna's play didn't count: late", "bo: bo's play didn't count: early"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.anna) + "/" + c.bo);
    s.uncounted.clear();
    long news = 0;
    for (const auto& [who, why] : {std::pair{"anna", c.anna}, std::pair{"bo", c.bo}})
      if (*why) s.uncounted[who] = {why, why, ++news};
    EXPECT_EQ(moneymatch::Note(cx(), nullptr), c.note);
    std::vector<std::string> strip;
    for (const moneymatch::StripItem& item : moneymatch::StripWhy(cx()))
      strip.push_back(item.key + ": " + item.text(item.name.value_or("")));
    EXPECT_EQ(strip, c.strip);
  }
  // Two refusals for one reason: one item, news the later.
  EXPECT_EQ(moneymatch::StripWhy(cx()).size(), 2u);
  s.uncounted["bo"].why = s.uncounted["anna"].why;
  ASSERT_EQ(moneymatch::StripWhy(cx()).size(), 1u);
  EXPECT_EQ(moneymatch::StripWhy(cx())[0].news, 2);
  (void)id;
}

TEST_F(LiveMatch, GameplayPlaysTheRankedRulesAndTheResultsHearTheSongAndItsSkippedPlays) {
  const std::string id = live_match(MatchMode::Local, 3);
  ASSERT_TRUE(pump([&] { return moneymatch::Live(cx()); }));
  join_on_demo_chart({P1, P2});
  // The song is built: its rate goes back to 1.00x before the stage copies the options.
  set_rate(1.5);
  host.screens.set_new_screen("ScreenGameplay");
  host.frame();
  EXPECT_EQ(host.game.song_options(ModsLevel::Song).music_rate, 1);
  // bo's play was never sent (disqualified at 1.50x): the results say so in the rule's words.
  set_rate(1.5);
  host.quorlavine.submit_play(P2, json{{"score", {{"percent", 50}}}, {"disqualified", true}});
  host.screens.set_new_screen("ScreenEvaluationStage");
  host.frame();
  EXPECT_EQ(live().songs_over, 1);
  ASSERT_TRUE(live().uncounted.contains("bo"));
  EXPECT_EQ(live().uncounted.at("bo").why, "the music rate wasn't 1.00x");
  EXPECT_TRUE(service.plays_of("bo").empty());
  (void)id;
}

TEST_F(LiveMatch, MachineSettingsKeepEveryPlayFromCounting) {
  const struct {
    const char* preference;
    Value value;
    std::optional<std::string> problem;
  } cases[] = {{"TimingWindowScale", Value(1.0001), std::nullopt},
               {"TimingWindowScale", Value(1.01), "Judging"},
               {"LifeDifficultyScale", Value(1.2), "Life"},
               {"MercifulDrain", Value(true), "Life"},
               {"PadStickSeconds", Value(0.05), "Pad"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preference);
    for (const char* p :
         {"TimingWindowScale", "LifeDifficultyScale", "MercifulDrain", "PadStickSeconds"})
      host.prefs.reset_to_default(p);
    host.prefs.set(c.preference, c.value);
    EXPECT_EQ(moneymatch::MachineProblem(cx()), c.problem);
  }
}

TEST_F(LiveMatch, SongsArePickedInTurnsOnTheirClocks) {
  mm().set_clocks(60, 30, std::nullopt);
  const std::string id = live_match(MatchMode::Local, 3);
  ASSERT_TRUE(pump([&] { return moneymatch::Live(cx()); }));
  // The options asked as the match went live give the pick time.
  ASSERT_TRUE(pump([&] { return moneymatch::ClockLengthsOf(cx()).pick.has_value(); }));
  // Song 1 is the challenger's; song 2 the opponent's, then the challenger's after a pick
  // time, the opponent's again after two.
  std::optional<moneymatch::LocalTurnInfo> turn = moneymatch::LocalTurn(cx());
  ASSERT_TRUE(turn);
  EXPECT_EQ(turn->song, 1);
  EXPECT_EQ(turn->username, "anna");
  EXPECT_EQ(turn->side, std::optional(P1));
  ASSERT_TRUE(mm().play(id, "anna", 1, 9000));
  ASSERT_TRUE(mm().play(id, "bo", 1, 8000));
  moneymatch::ReadAll(cx(), id);
  ASSERT_TRUE(pump([&] { return moneymatch::LocalSong(cx()) == std::optional(2); }));
  const struct {
    double after;
    const char* picker;
  } song2[] = {{0, "bo"}, {61, "anna"}, {60, "bo"}};
  for (const auto& c : song2) {
    advance(c.after);
    turn = moneymatch::LocalTurn(cx());
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->song, 2);
    EXPECT_EQ(turn->username, c.picker) << "after " << c.after;
  }
  EXPECT_NEAR(turn->left, 59, 0.5);
  // The picker chooses: the ready time runs, never below 0, and both play the picker's chart.
  moneymatch::Picked(cx());
  EXPECT_EQ(moneymatch::ChartSide(cx()), P2);
  advance(10);
  EXPECT_NEAR(*moneymatch::ReadyLeft(cx()), 20, 0.5);
  advance(40);
  EXPECT_EQ(moneymatch::ReadyLeft(cx()), std::optional(0.0));
  ASSERT_TRUE(mm().play(id, "bo", 2, 9000));
  moneymatch::ReadAll(cx(), id);
  ASSERT_TRUE(pump([&] { return moneymatch::LocalSong(cx()) == std::optional(3); }));
  EXPECT_EQ(moneymatch::LocalTurn(cx())->username, "anna");
}

TEST_F(OnlineMatch, TwoGamesPlayTheRoomsSongsWithThePicksOnTheirTurns) {
  join();
  EXPECT_TRUE(moneymatch::Live(cx()));
  // bo's game comes in: the pick's time runs, and it is anna's to pick song 1.
  tests::OtherGame bo(host, service);
  const MoneyMatchView* bo_view = moneymatch::View(cx(), id, "bo");
  ASSERT_TRUE(bo_view);
  ASSERT_EQ(bo.session.JoinUrl(bo_view->room_url, service.sign_in("bo")), std::optional(true));
  ASSERT_TRUE(pump([&] { return host.multiplayer.GetLobby().Devices.size() == 2; }));
  ASSERT_TRUE(pump([&] { return moneymatch::PickTurn(cx()); }));
  EXPECT_TRUE(current().together);
  EXPECT_EQ(moneymatch::PickerName(cx(), *moneymatch::Current(cx())), "Anna");
  // The managed picker is on for anna's game.
  ASSERT_TRUE(pump([&] {
    const std::vector<std::string> frames = service.frames_from("anna");
    return !frames.empty() &&
           json::parse(frames.back()) == json{{"type", "room:picker"}, {"data", {{"on", true}}}};
  }));
  // anna picks the demo song's chart: the room chooses it, and both games hear it.
  const Song& song = join_on_demo_chart({P1, P2});
  bool picked = false, ok = false;
  moneymatch::Pick(
      cx(), &song, host.game.current_steps(P1),
      [&](bool good, const MoneyMatchView*, std::string) { picked = true, ok = good; });
  EXPECT_TRUE(live().picking.has_value());
  ASSERT_TRUE(pump([&] { return picked; }));
  ASSERT_TRUE(ok);
  ASSERT_TRUE(pump([&] { return live().stage.has_value(); }));
  EXPECT_TRUE(live().stage->mine);
  EXPECT_FALSE(live().stage->missing);
  EXPECT_FALSE(live().picking.has_value());
  EXPECT_FALSE(moneymatch::PickTurn(cx()));
  const json body = json::parse(mm().bodies_to(id).back());
  EXPECT_EQ(body["song"].get<std::string>().size(), 40u);
  EXPECT_EQ(body["steps_type"], "dance-single");
  EXPECT_FALSE(body.contains("chart"));

  // The stage starts; both plays count for song 1, and song 2 is bo's pick.
  mm().room_stage(id, "started");
  ASSERT_TRUE(pump([&] { return live().stage && live().stage->started; }));
  plays(P1, 93);
  ASSERT_TRUE(pump([&] { return live().counted_song == std::optional(1); }));
  EXPECT_TRUE(moneymatch::ResultsWaiting(cx(), nullptr));
  // bo's play, sent by the other game's own client, is played here by the service.
  ASSERT_TRUE(mm().play(id, "bo", 1, 9100));
  moneymatch::ReadAll(cx(), id);
  ASSERT_TRUE(pump([&] { return moneymatch::SongsPlayed(cx()) == 1; }));
  EXPECT_FALSE(moneymatch::ResultsWaiting(cx(), nullptr));
  bo.session.Leave();
}

TEST_F(OnlineMatch, ALostRoomIsJoinedAgainByItselfOrLeftToTheOtherDevice) {
  join();
  tests::MessageSpy heard{host.messages};
  // The place taken while the match needs anna to play (after her pick is in): one read, then
  // a join.
  const struct {
    int code;
    bool needs_play;
    bool elsewhere;
  } cases[] = {{4002, false, true}, {4002, true, false}, {4004, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    if (c.needs_play && moneymatch::Current(cx())->needs != moneymatch::MatchNeeds::Play) {
      // anna's pick makes the match need her play.
      const Song& song = join_on_demo_chart({P1, P2});
      bool picked = false;
      moneymatch::Pick(cx(), &song, host.game.current_steps(P1),
                       [&](bool, const MoneyMatchView*, std::string) { picked = true; });
      ASSERT_TRUE(pump([&] { return picked; }));
      moneymatch::ReadAll(cx(), id);
      ASSERT_TRUE(
          pump([&] { return moneymatch::Current(cx())->needs == moneymatch::MatchNeeds::Play; }));
    }
    heard.clear();
    mm().room_goodbye(id, "", c.code);
    ASSERT_TRUE(pump([&] { return current().dropped; }));
    EXPECT_EQ(heard.count(moneymatch::kMoneyMatchDropped), 1);
    EXPECT_TRUE(current().taken);
    if (c.elsewhere) {
      ASSERT_TRUE(pump([&] { return moneymatch::Elsewhere(cx()); }));
      advance(3);
      EXPECT_FALSE(current().joined);
      // The card's Rejoin takes the room back.
      EXPECT_TRUE(moneymatch::RejoinNow(cx()));
    }
    ASSERT_TRUE(pump([&] { return heard.heard(moneymatch::kMoneyMatchRejoined); }));
    EXPECT_FALSE(current().dropped);
    EXPECT_TRUE(moneymatch::InRoom(cx()));
  }
  EXPECT_TRUE(host.log.contains("Money match: back in the room"));
  EXPECT_TRUE(host.log.contains("Money match: out of the room (close code 4002"));
}

TEST_F(OnlineMatch, ARoomThatTakesNoGameAsOldAsThisOneIsNotAskedAgain) {
  join();
  tests::MessageSpy heard{host.messages};
  mm().room_goodbye(id, "update_game", 4001);
  ASSERT_TRUE(pump([&] { return moneymatch::NeedsUpdate(cx()); }));
  EXPECT_EQ(heard.count(moneymatch::kMoneyMatchDropped), 1);
  EXPECT_TRUE(moneymatch::RoomTooOld(cx()));
  EXPECT_FALSE(moneymatch::Rejoining(cx()));
  advance(3);
  EXPECT_FALSE(current().joined);
  const moneymatch::PlayResult again = moneymatch::Play(cx(), id, "anna");
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.error, "Update the game to play in this match's room.");
}

TEST_F(OnlineMatch, AnEndedMatchsRoomIsNotJoinedAgainAndTheMatchFinishes) {
  join();
  ASSERT_TRUE(mm().settle(id, "bo"));
  mm().room_goodbye(id, "match_over", 4001);
  ASSERT_TRUE(pump([&] { return live().result.has_value(); }));
  EXPECT_EQ(live().result->winner, "bo");
  EXPECT_TRUE(moneymatch::ResultDue(cx()));
  // The result can be read before the room's goodbye is heard: wait for both, then give the
  // match time to try the room again, which it must not.
  ASSERT_TRUE(pump([&] { return !current().joined; }));
  advance(3);
  EXPECT_FALSE(current().joined);
  EXPECT_EQ(service.room_sockets(id), 0);
  moneymatch::Done(cx());
  EXPECT_EQ(live().current, std::nullopt);
}

TEST_F(OnlineMatch, APlayerSignedOutMidMatchLeavesItToGoOnWithoutThisGame) {
  join();
  tests::OtherGame bo(host, service);
  ASSERT_EQ(bo.session.JoinUrl(moneymatch::View(cx(), id, "bo")->room_url, service.sign_in("bo")),
            std::optional(true));
  ASSERT_TRUE(pump([&] { return current().together; }));
  tests::MessageSpy heard{host.messages};
  // The sign-in ends: the room closes with 4401 and the read after it finds anna gone.
  for (const std::string& token : service.sessions_of("anna")) service.invalidate(token);
  mm().room_goodbye(id, "", 4401);
  ASSERT_TRUE(pump([&] { return live().signed_out.has_value(); }));
  EXPECT_EQ(live().current, std::nullopt);
  EXPECT_EQ(live().signed_out->username, "anna");
  // Both games had been in the room: the player has the rejoin time to come back.
  const std::optional<double> left = moneymatch::SignedOutLeft(cx(), id, "ANNA");
  ASSERT_TRUE(left);
  EXPECT_NEAR(*left, 60, 5);
  EXPECT_TRUE(heard.heard(moneymatch::kMoneyMatchNotice));
  EXPECT_TRUE(host.log.contains("isn't signed in here any more"));
  bo.session.Leave();
}

TEST_F(OnlineMatch, ARoomAddressOffTheServicesHostGetsNoToken) {
  const std::string token = service.sign_in("anna");
  for (const char* url : {"ws://192.0.2.1/api/v1/rooms/x", "wss://rooms.example/api/v1/rooms/x"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(host.multiplayer.JoinUrl(url, token), std::optional(false));
    EXPECT_FALSE(host.multiplayer.GetLastError().empty());
    EXPECT_FALSE(host.multiplayer.IsActive());
  }
  EXPECT_FALSE(host.log.contains(token));
}

}  // namespace
}  // namespace qlv
