/*
 * Tests of the ITL mode run on a screen harness whose service client is replaced by one the tests
 * steer through plain fields. A test sets that client's answers, the current song or the player's
 * options, calls the mode through `sys.functions` or directly in `rankings::itl`, then reads back
 * the returned text and the options. Player options exist once per mods level, so the fixture's
 * helper writes Preferred, Stage and Song together and the tests look for levels left behind. The
 * speed calls work as a pair: one moves a C-mod to an M-mod before play, and a later one puts it
 * back from what was kept.
 */
#include <gtest/gtest.h>

#include "core/state_table.hpp"
#include "gameplay/gameplay_layers.hpp"
#include "moneymatch/context.hpp"
#include "moneymatch/live.hpp"
#include "platform/game_options.hpp"
#include "platform/json.hpp"
#include "platform/songs.hpp"
#include "rankings/context.hpp"
#include "rankings/itl.hpp"
#include "rankings/itl_mode.hpp"
#include "results/later_subsystems.hpp"
#include "songselect/overlay.hpp"
#include "tests/player_numbers.hpp"
#include "tests/results/last_song_client.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

using namespace rankings::itl;

// Answers come from fields read at call time, so a test changes what the service says by assigning
// to them, even after the harness has been built.
struct ModeClient : tests::LastSongClient {
  Value config;
  bool feature = true;
  std::optional<GrooveStatsLinkState> groovestats;
  Value GetConfig() const override { return config; }
  // Another key reads as off even while `feature` is true, so code asking for the wrong feature
  // fails the tests.
  bool IsFeatureOn(const std::string& key, std::optional<PlayerNumber>) const override {
    return feature && key == "itl_mode";
  }
  std::optional<GrooveStatsLinkState> GetProfileGrooveStatsLink(
      const std::string& id) const override {
    // The link is tied to one profile id, the one the fixture gives P1; a lookup by another id
    // gets no link, whatever `groovestats` holds.
    return id == "00000001" ? groovestats : std::nullopt;
  }
};

// Holds the client in a base class because bases are built in the order listed, before members.
// Listed ahead of ScreenTest, it exists before that constructor receives the lambda handing out
// its address, and is destroyed after ScreenTest. As a plain member of ItlModeTest it would be
// built too late and destroyed too early.
struct WithModeClient {
  ModeClient client;
};

struct ItlModeTest : WithModeClient, tests::ScreenTest {
  ItlModeTest()
      : ScreenTest({.services = [this](tests::ServiceSwaps& svc) { svc.quorlavine = &client; }}) {
    Event(R"({"itl": {"year": 2026, "packs": ["Quorlavine Demo"]}})");
    ProfileInfo p;
    p.persistent = true;
    p.dir = "/Save/LocalProfiles/00000001/";
    // Must equal the id ModeClient checks, or the linked cases of PlayerProblem would all look
    // like a player without a link.
    p.id = "00000001";
    p.display_name = "Anna";
    host.game.set_profile(P1, p);
    song = &join_on_demo_chart({P1});
  }
  void Event(const char* config) { client.config = ValueFromJson(Json::parse(config)); }
  const rankings::RankingsContext& cx() { return sys.context<rankings::RankingsContext>(); }
  std::string S(const char* key) { return host.theme.get_string("QLVITL", key); }
  PlayerOptions Options(ModsLevel level) { return sys.svc.options.player_options(P1, level); }
  // Each level's own options are read, changed and written back, so whatever else differs between
  // levels survives. ModsLevel::Current is not written here.
  void SetOptions(const std::function<void(PlayerOptions&)>& change) {
    for (ModsLevel level : {ModsLevel::Preferred, ModsLevel::Stage, ModsLevel::Song}) {
      PlayerOptions o = Options(level);
      change(o);
      sys.svc.options.set_player_options(P1, level, o);
    }
  }
  // A song of a group that names the event's short name, whose subtitle says it takes no C-mod.
  const Song& NoCmodSong() {
    // The song is added once per fixture, and gtest builds a new fixture for each test. Later
    // calls within a test just make it current again, so loops can call this freely without adding
    // duplicates.
    if (!no_cmod) {
      Song s;
      s.dir = "Stamina ITL 2026/Stamina Run";
      s.group = "Stamina ITL 2026";
      s.title = "Stamina Run";
      s.subtitle = "(No CMOD)";
      s.steps.push_back(Steps{});
      no_cmod = &host.songs.add_song(std::move(s));
    }
    host.game.set_current_song(no_cmod);
    return *no_cmod;
  }
  const Song* no_cmod = nullptr;
  const Song* song = nullptr;
};

TEST_F(ItlModeTest, TheChoiceIsShownForADanceGameWhileTheServiceHasTheModeOn) {
  struct Case {
    const char* name;
    bool feature;
    const char* game;
    bool shown;
  };
  // Both conditions are needed: the feature alone does not show the choice for pump, nor does
  // dance alone with the feature off.
  for (const Case& c :
       {Case{"on, dance", true, "dance", true}, Case{"on, pump", true, "pump", false},
        Case{"off, dance", false, "dance", false}}) {
    SCOPED_TRACE(c.name);
    client.feature = c.feature;
    host.game.set_current_game(std::string(c.game));
    EXPECT_EQ(sys.functions.call(fn::ITL::ModeShown), c.shown);
  }
}

TEST_F(ItlModeTest, TheModePlaysTheEventsGroupsOrHasNowhereToGo) {
  struct Case {
    const char* name;
    const char* config;
    std::vector<std::string> groups;
  };
  const Case cases[] = {
      {"a listed folder", R"({"itl": {"packs": ["Quorlavine Demo"]}})", {"Quorlavine Demo"}},
      {"no folder of the event here", R"({"itl": {"year": 2026, "packs": ["Elsewhere"]}})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Event(c.config);
    std::vector<std::string> groups;
    // Songs gives songs by group; a group with no songs must not appear at all, so an empty entry
    // counts as a failure.
    for (const auto& [group, songs] : Songs(cx())) {
      groups.push_back(group);
      EXPECT_FALSE(songs.empty());
    }
    EXPECT_EQ(groups, c.groups);
    const bool playable = !c.groups.empty();
    EXPECT_EQ(sys.functions.call(fn::ITL::ModeUnavailable),
              playable ? std::nullopt : std::optional<std::string>(S("NeedsPacks")));
    // With nothing to play, the choice keeps its name but loses the play mode, the environment key
    // and the screen, so picking it leads nowhere.
    EXPECT_EQ(sys.functions.call(fn::ITL::Choice),
              playable ? "name,ITL; playmode,Regular; setenv,QLVMode,ITL; screen,ScreenProfileLoad"
                       : "name,ITL");
  }
  // A group whose name holds the event's short name counts with no folder listed.
  Event(R"({"itl": {"year": 2026, "name": "Elsewhere"}})");
  // The configured name matches nothing here, so the match comes from the year: 2026 gives "ITL
  // 2026", which "Stamina ITL 2026" contains.
  NoCmodSong();
  ASSERT_EQ(Songs(cx()).size(), 1u);
  EXPECT_EQ(Songs(cx()).begin()->first, "Stamina ITL 2026");
  // Just the year changes. The song is still installed, but its group holds "ITL 2026" and not the
  // 2027 name, so it drops out.
  Event(R"({"itl": {"year": 2027, "name": "Elsewhere"}})");
  EXPECT_TRUE(Songs(cx()).empty());
}

TEST_F(ItlModeTest, TheModeIsOnWhileTheEnvironmentKeyHoldsIt) {
  EXPECT_FALSE(sys.functions.call(fn::ITL::ModeOn));
  host.game.set_env("QLVMode", "ITL");
  EXPECT_TRUE(sys.functions.call(fn::ITL::ModeOn));
  // The value is compared, not merely its presence: a different mode in the same key turns this
  // one off.
  host.game.set_env("QLVMode", "Workout");
  EXPECT_FALSE(sys.functions.call(fn::ITL::ModeOn));
}

TEST_F(ItlModeTest, KeepNotesTurnsOffEveryNoteModifierAndFailsAtOnce) {
  struct Case {
    FailType before, after;
  };
  // The two immediate kinds are kept as the player had them; EndOfSong and Off, which would let a
  // failed play run on unfailed, both become ImmediateContinue.
  for (const Case& c : {Case{FailType::Immediate, FailType::Immediate},
                        Case{FailType::ImmediateContinue, FailType::ImmediateContinue},
                        Case{FailType::EndOfSong, FailType::ImmediateContinue},
                        Case{FailType::Off, FailType::ImmediateContinue}}) {
    SetOptions([&](PlayerOptions& o) {
      o.fail_type = c.before;
      o.set("NoMines", 1);
      o.set("Little", 1);
      o.set("AttackMines", 1);
      o.set("Mirror", 1);
    });
    KeepNotes(cx(), P1);
    for (ModsLevel level : {ModsLevel::Preferred, ModsLevel::Stage, ModsLevel::Song}) {
      const PlayerOptions o = Options(level);
      EXPECT_EQ(o.fail_type, c.after);
      for (const char* mod : {"NoMines", "Little", "AttackMines"}) EXPECT_FALSE(o.on(mod)) << mod;
      EXPECT_TRUE(o.on("Mirror"));  // a turn keeps the chart's notes
    }
  }
}

TEST_F(ItlModeTest, ApplyRulesPutsTheRateBackToOneAndEveryWindowOn) {
  // Song options are set at four levels, Current included, since a rate left at 1.5 on one of them
  // would fail the check below.
  for (ModsLevel level :
       {ModsLevel::Preferred, ModsLevel::Stage, ModsLevel::Song, ModsLevel::Current}) {
    SongOptions o = sys.svc.options.song_options(level);
    o.music_rate = 1.5;
    sys.svc.options.set_song_options(level, o);
  }
  // Timing windows are held in two places, the player's active modifiers and the player options,
  // so both start with the last two off and both are checked afterwards.
  sys.player(P1).ActiveModifiers.TimingWindows = {true, true, true, false, false};
  SetOptions([](PlayerOptions& o) { o.timing_windows = {true, true, true, false, false}; });
  sys.functions.call(fn::ITL::ApplyRules, P1);
  for (ModsLevel level :
       {ModsLevel::Preferred, ModsLevel::Stage, ModsLevel::Song, ModsLevel::Current})
    EXPECT_EQ(sys.svc.options.song_options(level).music_rate, 1);
  EXPECT_EQ(sys.global().ActiveModifiers.MusicRate(), 1);
  EXPECT_EQ(sys.player(P1).ActiveModifiers.TimingWindows,
            (std::array<bool, 5>{true, true, true, true, true}));
  EXPECT_EQ(Options(ModsLevel::Preferred).timing_windows,
            (std::array<bool, 5>{true, true, true, true, true}));
}

TEST_F(ItlModeTest, AC600OnANoCmodSongPlaysAsM600AndComesBackOnce) {
  struct Case {
    const char* name;
    char type;
    double speed;
    bool no_cmod_song;
    bool moved;
  };
  // A move needs both a C-mod and a No CMOD song. The second and third cases drop the first
  // condition, the last drops the second.
  const Case cases[] = {
      {"a C-mod on a No CMOD song", 'C', 600, true, true},
      {"an X-mod", 'X', 2, true, false},
      {"an M-mod", 'M', 650, true, false},
      {"a C-mod on another song", 'C', 600, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.no_cmod_song)
      NoCmodSong();
    else
      host.game.set_current_song(song);
    SetOptions([&](PlayerOptions& o) {
      o.speed_type = c.type;
      o.speed = c.speed;
    });
    const std::optional<std::string> told = sys.functions.call(fn::ITL::KeepSpeedForNoCmod, P1);
    // The returned text tells the player of the move and names the speed; nullopt means nothing
    // was changed.
    EXPECT_EQ(told, c.moved ? std::optional<std::string>(FormatPrintf(S("NoCmod"), {Value(600.0)}))
                            : std::nullopt);
    for (ModsLevel level : {ModsLevel::Preferred, ModsLevel::Stage, ModsLevel::Song}) {
      // Only the type changes and the number stays, so C600 becomes M600 at all three levels.
      EXPECT_EQ(Options(level).speed_type, c.moved ? 'M' : c.type);
      EXPECT_EQ(Options(level).speed, c.speed);
    }
    // The results put it back, once.
    sys.functions.call(fn::ITL::RestoreSpeed, P1);
    EXPECT_EQ(Options(ModsLevel::Preferred).speed_type, c.type);
    // Setting X by hand shows whether the kept speed was used up. In the first case C600 went to
    // M600 and back to C; had the record remained, this second restore would turn X into C again.
    SetOptions([](PlayerOptions& o) { o.speed_type = 'X'; });
    sys.functions.call(fn::ITL::RestoreSpeed, P1);
    EXPECT_EQ(Options(ModsLevel::Song).speed_type, 'X');
  }
}

TEST_F(ItlModeTest, AMoneyMatchsMoveOffACmodComesBackOnTheResultsToo) {
  SetOptions([](PlayerOptions& o) {
    o.speed_type = 'C';
    o.speed = 700;
  });
  // Returns the speed it moved. RestoreSpeed undoes this move as well, so a C-mod changed by a
  // money match needs no restore call of its own: the type goes C, M, C and 700 reads back.
  EXPECT_EQ(moneymatch::PlayOnMMod(sys.context<moneymatch::MoneyMatchContext>(), P1), 700);
  EXPECT_EQ(Options(ModsLevel::Stage).speed_type, 'M');
  sys.functions.call(fn::ITL::RestoreSpeed, P1);
  EXPECT_EQ(Options(ModsLevel::Stage).speed_type, 'C');
  EXPECT_EQ(Options(ModsLevel::Stage).speed, 700);
}

TEST_F(ItlModeTest, APlayerWhoseScoresCannotReachTheEventIsToldWhy) {
  struct Case {
    const char* name;
    std::optional<GrooveStatsLinkState> link;
    const char* problem;
  };
  GrooveStatsLinkState pad;
  pad.Linked = true;
  // Copied from `pad` so that the two differ in PadPlayer alone. `pad` leaves that field at its
  // default, which counts as no problem; an explicit false is what gives NeedsPadPlayer.
  GrooveStatsLinkState hands = pad;
  hands.PadPlayer = false;
  // Being allowed is not enough: without Linked the player gets the same message as one with no
  // link at all.
  GrooveStatsLinkState unlinked;
  unlinked.Allowed = true;
  const Case cases[] = {{"no key", std::nullopt, "NeedsGrooveStats"},
                        {"allowed, not linked", unlinked, "NeedsGrooveStats"},
                        {"not a pad player", hands, "NeedsPadPlayer"},
                        {"a pad player", pad, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client.groovestats = c.link;
    EXPECT_EQ(sys.functions.call(fn::ITL::PlayerProblem, P1),
              c.problem ? std::optional<std::string>(S(c.problem)) : std::nullopt);
  }
}

}  // namespace
}  // namespace qlv
