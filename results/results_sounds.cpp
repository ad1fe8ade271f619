/*
 * Gathers what the online record and the stage statistics say of each human player, reduces that
 * to one choice, and plays the folder that fits. The piece's commands drive it: a first try 0.3 s
 * after On, another try at each submission message, and a last try 3 s after the first. The tries
 * share one state, so the first that need not wait decides and later ones do nothing. SoundFactsOf
 * and ChooseResultsSound work on their arguments alone, and PlayResultsSound does the playing.
 */
#include "results/results_sounds.hpp"

#include <memory>

#include "look/custom_sounds.hpp"
#include "platform/online_client.hpp"
#include "platform/players.hpp"
#include "platform/stages.hpp"
#include "results/context.hpp"
#include "results/results_screen.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

// A rank may arrive as the number 1 or the text "1"; both count.
bool IsOne(const Value& v) {
  if (v.is_number()) return v.as_number() == 1;
  if (v.is_text()) return v.as_text() == "1";
  return false;
}

bool IsTrue(const Value& v) {
  return v.is_bool() && v.as_bool();
}

bool Sending(const Value& v) {
  return v.is_text() && v.as_text() == "sending";
}

// What a results screen's try keeps: decided once, then silent.
struct SoundState {
  bool decided = false;
};

void Try(const ResultsContext& cx, SoundState& state, bool last_try) {
  if (state.decided) return;
  std::vector<SoundFacts> players;
  for (PlayerNumber pn : HumanPlayers(cx)) {
    // Without an online client the record is an empty value, so nobody waits and the local
    // statistics decide on the first try.
    const Value record = cx.quorlavine ? cx.quorlavine->GetLastSong(pn) : Value();
    const PlayerStageStats& stats = cx.stages.current_stage_stats(pn);
    players.push_back(SoundFactsOf(pn, record, stats.failed, stats.personal_high_score_index));
  }
  const SoundChoice choice = ChooseResultsSound(players, last_try);
  if (choice.wait) return;
  // Set before playing, so a choice that finds no sound is final too and is not tried again.
  state.decided = true;
  PlayResultsSound(cx, choice);
}

}  // namespace

SoundFacts SoundFactsOf(PlayerNumber pn, const Value& last_song, bool failed, int personal_place) {
  SoundFacts f;
  f.player = pn;
  f.failed = failed;
  // Places count from 0, so 0 is the top of the player's own list.
  f.personal_first = personal_place == 0;
  if (!last_song.is_table()) return f;
  f.waiting = Sending(last_song.get("Quorlavine")) || Sending(last_song.get("GrooveStats"));
  const Value result = last_song.get("Result");
  if (result.is_table()) {
    f.first_on_chart = IsOne(result.get("itg_rank")) || IsOne(result.get("ex_rank"));
    f.improved = IsTrue(result.get("improved_itg")) || IsTrue(result.get("improved_ex"));
  }
  const Value reply = last_song.get("GrooveStatsReply");
  if (reply.is_table()) {
    const Value board = reply.get("gsLeaderboard");
    if (board.is_table())
      for (const Value& entry : board.as_table().array)
        if (entry.is_table() && IsTrue(entry.get("isSelf")) && IsOne(entry.get("rank")))
          f.first_on_chart = true;
    const Value outcome = reply.get("result");
    if (outcome.is_text() &&
        (outcome.as_text() == "improved" || outcome.as_text() == "score-added"))
      f.improved = true;
  }
  return f;
}

SoundChoice ChooseResultsSound(const std::vector<SoundFacts>& players, bool last_try) {
  SoundChoice c;
  bool waiting = false;
  for (const SoundFacts& p : players) {
    // Taken before the failed check: a failed player's unfinished submission also holds the choice
    // back until the last try.
    waiting = waiting || p.waiting;
    if (p.failed) continue;
    c.passed = true;
    // The first player in order keeps the place: if both are first on the chart, player 1's sound
    // is played.
    if (p.first_on_chart && !c.record) c.record = p.player;
    if ((p.improved || p.personal_first) && !c.best) c.best = p.player;
  }
  c.wait = waiting && !last_try;
  return c;
}

std::string PlayResultsSound(const ResultsContext& cx, const SoundChoice& choice) {
  if (choice.record && PlayCustomSound(cx.system, "Evaluation WR", choice.record))
    return "Evaluation WR";
  if (choice.best && PlayCustomSound(cx.system, "Evaluation PB", choice.best))
    return "Evaluation PB";
  // One pass is enough: with player 1 failed and player 2 through, the folder is "Evaluation
  // Pass".
  const char* folder = choice.passed ? "Evaluation Pass" : "Evaluation Fail";
  if (PlayCustomSound(cx.system, folder, cx.players.master_player())) return folder;
  return {};
}

void DefineResultsSounds(const ResultsContext& cx) {
  DefinePiece(cx, Piece::CustomSounds, [&cx](std::optional<PlayerNumber>) {
    auto state = std::make_shared<SoundState>();
    auto piece = std::make_unique<scene::Frame>(scene::Frame::make().name("CustomSounds"));
    piece->on("On", [](scene::Actor& a) {
      a.sleep(0.3).queuecommand("FirstTry").sleep(3).queuecommand("LastTry");
    });
    piece->on("FirstTry", [&cx, state](scene::Actor&) { Try(cx, *state, false); });
    piece->on("LastTry", [&cx, state](scene::Actor&) { Try(cx, *state, true); });
    piece->on(kQuorlavineSongSubmitted, [&cx, state](scene::Actor&) { Try(cx, *state, false); });
    return piece;
  });
}

}  // namespace qlv::Results
