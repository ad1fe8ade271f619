// The host's sync: AutoSync's decision on the offsets it gathered, the corrections it applies
// and saves, the machine's offset moved by a finger and by the sync keys, and the reports.
#include "host/play/host_sync_overlay.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "host/host.hpp"
#include "scene/all.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::host {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(AutosyncCorrection, FromTheOffsetsGathered) {
  struct Case {
    const char* what;
    std::vector<double> offsets;
    SyncCorrection expected;
  };
  // The mean of 0.03, 0.02, 0.04 and 0.03 is 0.03. The last two cases both have a mean of 0, so
  // the spread alone decides: 0.03 either side is accepted and 0.05 is not.
  const Case cases[] = {
      {"no offsets: nothing, and no number that is not finite", {}, {false, 0}},
      {"only offsets that are not finite", {kNaN, kNaN}, {false, 0}},
      {"close together: their mean", {0.03, 0.02, 0.04, 0.03}, {true, 0.03}},
      {"the non-finite one is left out", {0.01, kNaN, 0.01}, {true, 0.01}},
      {"spread just inside", {-0.03, 0.03}, {true, 0}},
      {"spread wider", {-0.05, 0.05}, {false, 0}},
  };
  for (const Case& c : cases) {
    const SyncCorrection got = CorrectionOf(c.offsets);
    EXPECT_EQ(got.applied, c.expected.applied) << c.what;
    EXPECT_NEAR(got.seconds, c.expected.seconds, 1e-12) << c.what;
    // A mean over no offsets would be 0/0, so the empty list and the list of NaNs both have to end
    // with a plain 0.
    EXPECT_TRUE(std::isfinite(got.seconds)) << c.what;
  }
}

// An empty offset stands for a judgment that carries no timing.
JudgmentEvent Tap(TapResult r, std::optional<double> offset) {
  JudgmentEvent e;
  e.player = PlayerNumber::P1;
  e.tap = r;
  e.offset = offset;
  return e;
}

// A tap counts when it is no miss, has a finite offset, is not a hold's result and was not made
// while seeking. Each refused event breaks exactly one of these conditions.
TEST(AutosyncCorrection, WhatItGathers) {
  JudgmentEvent hold = Tap(TapResult::W1, 0.01);
  hold.hold = HoldResult::Held;
  JudgmentEvent seeking = Tap(TapResult::W1, 0.01);
  seeking.seeking = true;
  EXPECT_TRUE(GathersForAutosync(Tap(TapResult::W1, 0.01)));
  EXPECT_TRUE(GathersForAutosync(Tap(TapResult::W5, -0.15)));
  EXPECT_FALSE(GathersForAutosync(Tap(TapResult::Miss, 0.2)));
  EXPECT_FALSE(GathersForAutosync(Tap(TapResult::W2, std::nullopt)));
  EXPECT_FALSE(GathersForAutosync(Tap(TapResult::W2, kNaN)));
  EXPECT_FALSE(GathersForAutosync(hold));
  EXPECT_FALSE(GathersForAutosync(seeking));
}

// Listens to the overlay from two sides: the layer turns each SetSync command into an entry in
// reports, and the spy keeps the corrections broadcast as messages. The host comes first because
// the members after it refer to it while they are built.
struct HostSync : ::testing::Test {
  Host host;
  HostSyncOverlay& sync = host.sync;
  scene::Frame layer = scene::Frame::make();
  std::vector<SyncReport> reports;
  int helps = 0;
  tests::MessageSpy heard{host.messages};
  // Whether each correction told was applied, oldest first.
  std::vector<bool> outcomes() const {
    std::vector<bool> out;
    for (const Value& p : heard.all(kAutosyncCorrection)) out.push_back(p.get("Applied").truthy());
    return out;
  }

  void SetUp() override {
    sync.set_layer(&layer);
    layer.on(SyncCommands::SetSync,
             [this](scene::Actor&, const Value& p) { reports.push_back(ReadSyncReport(p)); });
    layer.on(SyncCommands::ShowHelp, [this](scene::Actor&) { ++helps; });
  }
  // The layer is destroyed before the host, being declared after it, so the overlay must let go of
  // its pointer first.
  void TearDown() override { sync.set_layer(nullptr); }
  // Reads the current options, changes one field and writes them all back, so the other song
  // options keep their values.
  void Autosync(AutosyncType t) {
    SongOptions o = host.game.song_options(ModsLevel::Current);
    o.autosync = t;
    host.game.set_song_options(ModsLevel::Current, o);
  }
  double Offset() { return host.prefs.get("GlobalOffsetSeconds").as_number(); }
  // Feeds one full batch of taps whose offsets alternate around the given one, starting below it.
  // With 0.03 and a spread of 0.08 they run -0.05, 0.11, -0.05 and so on.
  void Steps(double offset, double spread = 0) {
    for (int i = 0; i < kAutosyncSamples; ++i)
      sync.hear(Tap(TapResult::W2, offset + (i % 2 ? spread : -spread)));
  }
  void Key(const char* key, bool down) {
    KeyEvent e;
    e.type = down ? PressType::FirstPress : PressType::Release;
    e.key = std::string("Key_") + key;
    sync.input(e);
  }
};

TEST_F(HostSync, MachineAutosyncAppliesTheMeanAndSavesIt) {
  Autosync(AutosyncType::Machine);
  sync.song_began();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().Autosync, "Machine");
  EXPECT_EQ(reports.back().SampleCount, kAutosyncSamples);
  // Counted after the song has begun, so that the difference is the correction's own save.
  const int saves = host.prefs.save_count();
  Steps(0.03);
  EXPECT_EQ(outcomes(), std::vector<bool>{true});
  EXPECT_NEAR(Offset(), -0.03, 1e-9);  // late steps: the notes come later
  EXPECT_EQ(host.prefs.save_count(), saves + 1);
  // Reports carry whole milliseconds: -0.03 s reads as -30.
  EXPECT_EQ(reports.back().GlobalOffsetMs, -30);
  EXPECT_EQ(reports.back().GlobalOffsetWasMs, 0);
  EXPECT_EQ(reports.back().Samples, 0);  // gathering again
}

TEST_F(HostSync, UnevenStepsTakeNothing) {
  Autosync(AutosyncType::Machine);
  sync.song_began();
  const int saves = host.prefs.save_count();
  // The taps lie 0.08 s either side of their mean, too far apart to trust. The refusal is still
  // told, with Applied false, but neither the offset nor the save count moves.
  Steps(0.03, 0.08);
  EXPECT_EQ(outcomes(), std::vector<bool>{false});
  EXPECT_EQ(Offset(), 0);
  EXPECT_EQ(host.prefs.save_count(), saves);
}

TEST_F(HostSync, SongAutosyncMovesTheSongsOwnOffset) {
  Autosync(AutosyncType::Song);
  sync.song_began();
  // One tap alone is counted and corrects nothing yet. It also fills the first place of the batch,
  // so the correction falls on the last but one tap of the Steps call below.
  sync.hear(Tap(TapResult::W1, -0.02));
  EXPECT_EQ(reports.back().Samples, 1);
  Steps(-0.02);
  EXPECT_EQ(Offset(), 0);
  // The change has the opposite sign of the taps: steps 0.02 s early move the song's offset by
  // +0.02, and the machine's offset stays at 0.
  EXPECT_NEAR(sync.song_offset_change(), 0.02, 1e-9);
  EXPECT_EQ(reports.back().Notices, "Song offset +20 ms");
}

TEST_F(HostSync, NothingIsGatheredWithAutosyncOffOrPaused) {
  sync.song_began();
  // The first batch arrives with AutoSync off, the second with it on but the sync paused; neither
  // may leave a sample behind.
  Steps(0.03);
  Autosync(AutosyncType::Machine);
  sync.set_paused(true);
  Steps(0.03);
  EXPECT_TRUE(outcomes().empty());
  EXPECT_EQ(sync.samples(), 0);
}

TEST_F(HostSync, AFingerStepsAtOnceRepeatsWhileHeldAndSavesOnLettingGo) {
  sync.song_began();
  const int saves = host.prefs.save_count();
  sync.HoldGlobalOffset(1);
  EXPECT_NEAR(Offset(), 0.02, 1e-9);
  EXPECT_EQ(reports.back().GlobalOffsetMs, 20);
  EXPECT_TRUE(reports.back().ByHand);
  // 23 frames come to about 0.383 s, so the offset still stands at the single step of 0.02 made on
  // touching.
  for (int i = 0; i < 23; ++i) sync.update(1.0 / 60);  // under the repeat's delay
  EXPECT_NEAR(Offset(), 0.02, 1e-9);
  for (int i = 0; i < 13; ++i) sync.update(1.0 / 60);  // 0.6 s: the first repeat and two more
  EXPECT_NEAR(Offset(), 0.08, 1e-9);
  // The repeats change the preference without saving it. One save follows when the finger lifts,
  // however many steps were made.
  EXPECT_EQ(host.prefs.save_count(), saves);
  sync.HoldGlobalOffset(0);
  EXPECT_EQ(host.prefs.save_count(), saves + 1);
  // A whole second would bring many repeats if letting go had not stopped them.
  sync.update(1);
  EXPECT_NEAR(Offset(), 0.08, 1e-9);
}

TEST_F(HostSync, TheSyncKeys) {
  sync.song_began();
  Key("left shift", true);
  Key("F12", true);
  EXPECT_NEAR(Offset(), 0.02, 1e-9);
  EXPECT_EQ(reports.back().Held, 1);
  EXPECT_FALSE(reports.back().Controller);
  Key("F12", false);
  EXPECT_EQ(reports.back().Held, 0);
  // Shift has to be let go first, since the overlay follows it through its own press and release
  // events and would otherwise move the machine's offset again.
  Key("left shift", false);
  Key("F11", true);  // without Shift: the song's own offset
  EXPECT_NEAR(sync.song_offset_change(), -0.02, 1e-9);
  EXPECT_NEAR(Offset(), 0.02, 1e-9);
  Key("F4", true);  // both back to where they began
  EXPECT_EQ(Offset(), 0);
  EXPECT_EQ(sync.song_offset_change(), 0);
  // Three so far, matching the presses of F12, F11 and F4; Shift and the releases add none.
  EXPECT_EQ(helps, 3);
  // A controller: Select with Up.
  sync.input(FirstPressOf(PlayerNumber::P1, "Select"));
  sync.input(FirstPressOf(PlayerNumber::P1, "Up"));
  EXPECT_TRUE(reports.back().Controller);
  EXPECT_EQ(reports.back().Held, 1);
  EXPECT_NEAR(Offset(), 0.02, 1e-9);
}

TEST_F(HostSync, AReportOnlyWhenSomethingChanged) {
  sync.song_began();
  const std::size_t n = reports.size();
  // A second of frames in which nothing moves must not add a single report.
  for (int i = 0; i < 60; ++i) sync.update(1.0 / 60);
  EXPECT_EQ(reports.size(), n);
  sync.song_ended();
  EXPECT_FALSE(reports.back().ByHand);
  EXPECT_EQ(reports.back().Autosync, "Off");
  // Keys after the song are not the sync's.
  KeyEvent f12{PressType::FirstPress, "Key_F12", ""};
  // The answer false means the key was not taken.
  EXPECT_FALSE(sync.input(f12));
}

}  // namespace
}  // namespace qlv::host
