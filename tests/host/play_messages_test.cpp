#include "host/play/play_messages.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "host/host.hpp"
#include "scene/frame.hpp"

namespace qlv::host {
namespace {

JudgmentEvent Row(TapResult r, int columns) {
  JudgmentEvent e;
  e.player = PlayerNumber::P1;
  e.tap = r;
  e.offset = 0.01;
  e.first_track = 0;
  for (int c = 1; c <= columns; ++c) e.add_note({c, NoteType::Tap, r, false, false});
  return e;
}
JudgmentEvent HoldEnd(HoldResult h) {
  JudgmentEvent e;
  e.player = PlayerNumber::P1;
  e.tap = TapResult::W1;
  e.hold = h;
  e.first_track = 2;
  e.add_note({3, NoteType::HoldHead, TapResult::W1, h == HoldResult::Held, false});
  return e;
}
JudgmentEvent Mine(TapResult r) {
  JudgmentEvent e;
  e.player = PlayerNumber::P1;
  e.tap = r;
  e.first_track = 1;
  e.add_note({2, NoteType::Mine, r, false, false});
  return e;
}

// Prepared before the song, the play writes every message of the song over a table it made
// then: judgments of every kind, the combo from a full one to a run of misses, the life meter
// from full to danger and back, and makes no table more.
TEST(PlayMessages, ASongsMessagesAreWrittenOverTheTablesMadeBeforeIt) {
  Host host;
  PlayMessages tell(host.gameplay, host.messages);
  tell.prepare(4);
  const std::size_t made = tell.kept_tables();
  EXPECT_GT(made, 0u);
  PlayerStageStats stats;
  ScoreKeeper keeper(stats);
  scene::Frame combo = scene::Frame::make();
  int health_changes = 0;
  Subscription health =
      host.messages.subscribe("HealthStateChanged", [&](const Value&) { ++health_changes; });
  auto judge = [&](const JudgmentEvent& e) {
    tell.judged(e, keeper.count(e, false), keeper, &combo);
  };
  std::vector<JudgmentEvent> song;
  for (int i = 0; i < 120; ++i) song.push_back(Row(TapResult::W1, i % 7 ? 1 : 2));
  for (int i = 0; i < 10; ++i) song.push_back(Row(TapResult::Miss, 1));
  for (TapResult r : {TapResult::W2, TapResult::W3, TapResult::W4, TapResult::W5})
    song.push_back(Row(r, 1));
  for (HoldResult h : {HoldResult::Held, HoldResult::LetGo, HoldResult::MissedHold})
    song.push_back(HoldEnd(h));
  for (TapResult r : {TapResult::AvoidMine, TapResult::HitMine}) song.push_back(Mine(r));
  for (int i = 0; i < 60; ++i) song.push_back(Row(TapResult::W2, 1));
  for (const JudgmentEvent& e : song) judge(e);
  EXPECT_GE(health_changes, 3) << "to full life, into danger, out of it";
  EXPECT_EQ(tell.kept_tables(), made);
}

}  // namespace
}  // namespace qlv::host
