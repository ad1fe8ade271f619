// The fallback layer's pieces of the account: the sign-in step after profile selection (asked
// only for a theme without its own flow) and the plain line under each half of the results,
// against a client whose sides and last songs the test sets.

#include <gtest/gtest.h>

#include <string>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "online/context.hpp"
#include "online/fallback/sign_in_step.hpp"
#include "online/result_lines.hpp"
#include "platform/json.hpp"
#include "results/context.hpp"
#include "results/song_lines.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/results/last_song_client.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

struct AskingClient : tests::LastSongClient {
  bool ask[2] = {false, false};
  bool ShouldAskToSignIn(PlayerNumber pn) const override { return ask[int(pn)]; }
};

struct WithAskingClient {
  AskingClient client;
};

struct FallbackPieces : WithAskingClient, tests::ScreenTest {
  FallbackPieces()
      : ScreenTest({.services = [this](tests::ServiceSwaps& s) { s.quorlavine = &client; },
                    .fixed_fonts = true}) {}
  const online::OnlineContext& cx() { return sys.context<online::OnlineContext>(); }
};

TEST_F(FallbackPieces, TheThemesFlowStandsOverTheFallbackStep) {
  // This system's flow defines the step after profile selection anew.
  EXPECT_EQ(sys.branch.ask("AfterSelectProfile"), sys.branch.ask("AllowScreenSelectColor"));
  EXPECT_TRUE(sys.branch.has(online::kAfterQuorlavineSignIn));
}

TEST_F(FallbackPieces, TheFallbackStepAsksWhenAnyJoinedSideShouldSignIn) {
  // The step as a theme without its own flow has it, standing over a step of its own.
  sys.branch.define("AfterSelectProfile", [] { return std::string("ScreenNext"); });
  sys.branch.define(online::kAfterQuorlavineSignIn, [] { return std::string("ScreenNext"); });
  host.game.join_player(P1);
  host.game.join_player(P2);
  EXPECT_FALSE(online::QuorlavineSignInWanted(cx()));
  EXPECT_EQ(online::FallbackAfterSelectProfile(cx()), "ScreenNext");
  client.ask[1] = true;
  EXPECT_TRUE(online::QuorlavineSignInWanted(cx()));
  EXPECT_EQ(online::FallbackAfterSelectProfile(cx()), kScreenQuorlavineSignIn);
  // A side that is not joined is not asked.
  host.game.unjoin_player(P2);
  EXPECT_EQ(online::FallbackAfterSelectProfile(cx()), "ScreenNext");
}

TEST_F(FallbackPieces, TheResultsWordTheirLinesThroughTheAccount) {
  client.last[0] = ValueFromJson(nlohmann::json::parse(
      R"({"Quorlavine": "sent", "Result": {"itg_rank": 2, "improved_itg": true}})"));
  const ResultsContext& results = sys.context<ResultsContext>();
  EXPECT_EQ(Results::SongLines(results, P1),
            (std::vector<std::string>{"#2 on this chart", "New personal best!"}));
  EXPECT_EQ(Results::SongSummary(results, P1), "Quorlavine #2 \xC2\xB7 new best");
  EXPECT_TRUE(Results::SongLines(results, P2).empty());
}

TEST_F(FallbackPieces, ThePlainLineShowsUnderEachJoinedSidesHalf) {
  host.game.join_player(P1);
  host.game.join_player(P2);
  client.last[0] = ValueFromJson(nlohmann::json::parse(
      R"({"Quorlavine": "sent", "ItgRank": 3, "GrooveStats": "skipped",
          "GrooveStatsProblems": "rate, mods, fail"})"));
  client.ask[1] = true;
  std::unique_ptr<scene::Frame> lines = online::FallbackLines(cx());
  lines->playcommand("On");
  auto& p1 = *tests::FindOrNullIn<scene::Frame>(*lines, "PlayerNumber_P1");
  auto& p2 = *tests::FindOrNullIn<scene::Frame>(*lines, "PlayerNumber_P2");
  EXPECT_EQ(tests::FindOrNullIn<scene::Text>(p1, "Text")->text(),
            "Saved to Quorlavine: #3 on this chart  -  Not for GrooveStats: rate (and 2 more)");
  EXPECT_EQ(tests::FindOrNullIn<scene::Text>(p2, "Text")->text(),
            "Sign in to save your scores to Quorlavine");
  EXPECT_TRUE(p1.state().visible);
  EXPECT_LT(p1.state().x, host.display.width() / 2);
  EXPECT_GT(p2.state().x, host.display.width() / 2);
  // Nothing to say hides the line; the client's news redraws it.
  client.ask[1] = false;
  lines->playcommand("QuorlavineAccountChanged");
  EXPECT_FALSE(p2.state().visible);
}

}  // namespace
}  // namespace qlv
