// The session's banners on song selection and the player options: the lines each form says for
// each state of the stage, in a plain room and in a money match's room, the time left and its
// warning, and the banners on their screens (the download's percent moving on, and a money
// match's song called off before the options sending the screen back once).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "look/look.hpp"
#include "look/money_words.hpp"
#include "platform/multiplayer.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"
#include "tests/together/standings_session.hpp"
#include "together/banner_words.hpp"

namespace qlv {
namespace {

using together::OptionsFacts;
using together::SongSelectFacts;

// These two name sections of the theme's language strings: the same key can have one text in a
// plain room and another in a money match's room.
constexpr const char* kPlain = "ScreenMultiplayer";
constexpr const char* kMoney = "QLVMoneyMatch";

// The language string of that section and key, filled in.
struct Said {
  // An empty pair of braces in a case table ends up here, with an empty key, and stands for no
  // text at all.
  Said() = default;
  Said(const char* s, const char* k, std::vector<Value> a = {})
      : section(s), key(k), args(std::move(a)) {}
  const char* section = kPlain;
  const char* key = "";
  std::vector<Value> args;
};

struct BannerWords : tests::ScreenTest {
  const ThemeResources& theme() const { return sys.svc.theme; }
  // The expected text is built from the theme's own string, so the tests check which key and
  // arguments are chosen and not the wording. An empty key returns before any lookup.
  std::string said(const Said& s) const {
    if (!*s.key) return {};
    return FormatPrintf(theme().get_string(s.section, s.key), s.args);
  }
};

// A stage with a picked song that this device has, unless a case says otherwise. The title and
// picker's name here are the arguments that the expected strings are filled with.
MultiplayerStage Chosen(std::string match = "found", std::string download = "") {
  MultiplayerStage s;
  s.Phase = "selected";
  s.Title = "Night Drive";
  s.PickerName = "Attic";
  s.SongMatch = std::move(match);
  s.Download = std::move(download);
  return s;
}

// ready sets StageReady alone; Loaded, which also counts as ready on the options line, is set by
// the test that needs it.
MultiplayerLobbyDevice Device(std::string name, std::string state, bool ready, bool me = false) {
  MultiplayerLobbyDevice d;
  d.Name = std::move(name);
  d.State = std::move(state);
  d.StageReady = ready;
  d.IsMe = me;
  return d;
}

// The first condition that fits decides: outside a session there is no text, and this device's own
// pick hides even a running download. Next come the download, the state of the local copy, and
// then who picked. With no song chosen yet, the picker's wheel decides.
TEST_F(BannerWords, SongSelectionSaysWhosePickAndWhatWasPicked) {
  struct Case {
    const char* what;
    SongSelectFacts facts;
    Said said;
  };
  MultiplayerStage downloading = Chosen("missing", "downloading");
  // 99.9% must read as 99: the percent is cut, not rounded, so 100 is not shown while the download
  // is still running.
  downloading.DownloadProgress = 0.999;
  MultiplayerStage managed = Chosen();
  managed.Managed = true;
  MultiplayerStage to_options = Chosen();
  to_options.OptionsFlow = true;
  MultiplayerStage idle;
  // No phase or title is set, so no song counts as picked and the lines about browsing or waiting
  // apply.
  idle.PickerName = "Attic";
  MultiplayerStage idle_managed = idle;
  idle_managed.Managed = true;
  // The two wheels differ in the flag that says whether this device has the song. Lacking it names
  // the song; having it gives the ordinary waiting line.
  const MultiplayerPickerWheel lacking{"song", false, "Far Song", "x/far"};
  const MultiplayerPickerWheel having{"song", true, "Near Song", "x/near"};
  const Case cases[] = {
      {"outside a session", {false, true, Chosen(), {}}, {}},
      {"this device picks, even while a song downloads",
       {true, true, downloading, {}},
       {kPlain, "YourPick"}},
      {"downloading at 99.9%",
       {true, false, downloading, {}},
       {kPlain, "GettingSong", {"Night Drive", "Attic", 99}}},
      {"failed",
       {true, false, Chosen("missing", "failed"), {}},
       {kPlain, "GettingSongFailed", {"Night Drive"}}},
      {"a different copy",
       {true, false, Chosen("different"), {}},
       {kPlain, "SongDiffers", {"Night Drive"}}},
      {"missing", {true, false, Chosen("missing"), {}}, {kPlain, "SongMissing", {"Night Drive"}}},
      {"managed", {true, false, managed, {}}, {kPlain, "ManagedPicked", {"Night Drive"}}},
      {"on to the options",
       {true, false, to_options, {}},
       {kPlain, "PickedToOptions", {"Attic", "Night Drive"}}},
      {"choose a difficulty",
       {true, false, Chosen(), {}},
       {kPlain, "PickedPickDifficulty", {"Attic", "Night Drive"}}},
      {"the picker on a song this device lacks",
       {true, false, idle, lacking},
       {kPlain, "PickerBrowsingMissing", {"Attic", "Far Song"}}},
      {"the manager on a song this device lacks",
       {true, false, idle_managed, lacking},
       {kPlain, "ManagedBrowsingMissing", {"Far Song"}}},
      {"managed, waiting", {true, false, idle_managed, having}, {kPlain, "ManagedWaiting"}},
      {"waiting for the picker",
       {true, false, idle, having},
       {kPlain, "WaitingForPick", {"Attic"}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(together::SongSelectBannerText(theme(), c.facts), said(c.said)) << c.what;
  // The banner asks again by itself while a download runs, and not for a song that is already
  // here.
  EXPECT_TRUE(together::SongSelectPolls({true, false, downloading, {}}));
  EXPECT_FALSE(together::SongSelectPolls({true, false, Chosen(), {}}));
}

// Each case gives two expected lines from the same stage: the theme's form, and the plain form,
// which has no wording of its own for money matches or locked options.
TEST_F(BannerWords, TheOptionsStatusInEachFormAndRoom) {
  struct Case {
    const char* what;
    MultiplayerStage stage;
    bool money, upright;
    Said theme_form, plain_form;
  };
  // Go is set together with IsController to show that starting wins over the controller's own
  // line.
  MultiplayerStage go;
  go.Go = true;
  go.IsController = true;
  MultiplayerStage controls;
  controls.IsController = true;
  MultiplayerStage controls_ready = controls;
  controls_ready.IAmReady = true;
  // Three ready of two expected would leave -1 to wait for; the line must say 0.
  controls_ready.Expected = 2;
  controls_ready.StageReady = 3;
  MultiplayerStage ready;
  ready.IAmReady = true;
  ready.ControllerName = "Attic";
  MultiplayerStage choosing;
  // At 39 characters the title is longer than the 28 allowed upright, so the upright line takes
  // the shortened form while the other takes it in full.
  choosing.Title = "A Title Far Longer Than Any Room Allows";
  MultiplayerStage locked;
  locked.Managed = true;
  locked.Locked.Options = true;
  const std::string short_title = MoneyMatch::ShortTitle(choosing.Title, 28);
  const Case cases[] = {
      {"everyone goes", go, false, false, {kPlain, "OptionsStarting"}, {kPlain, "OptionsStarting"}},
      {"the controller chooses",
       controls,
       true,
       false,
       {kPlain, "OptionsYouStart"},
       {kPlain, "OptionsYouStart"}},
      {"more counted ready than expected",
       controls_ready,
       false,
       false,
       {kPlain, "OptionsWaitingForOthers", {0}},
       {kPlain, "OptionsWaitingForOthers", {0}}},
      {"ready in a plain room",
       ready,
       false,
       false,
       {kPlain, "OptionsReadyWaiting", {"Attic"}},
       {kPlain, "OptionsReadyWaiting", {"Attic"}}},
      {"ready in a money match's room",
       ready,
       true,
       false,
       {kMoney, "OptionsReady"},
       {kPlain, "OptionsReadyWaiting", {"Attic"}}},
      {"choosing in a money match's room",
       choosing,
       true,
       false,
       {kMoney, "OptionsOnline", {"Anna", choosing.Title}},
       {kPlain, "OptionsChooseThenExit"}},
      {"choosing upright",
       choosing,
       true,
       true,
       {kMoney, "OptionsOnlineUpright", {"Anna", short_title}},
       {kPlain, "OptionsChooseThenExit"}},
      {"a managed room's locked options",
       locked,
       false,
       false,
       {kPlain, "ManagedOptionsLocked"},
       {kPlain, "OptionsChooseThenExit"}},
      {"choosing",
       MultiplayerStage{},
       false,
       false,
       {kPlain, "OptionsChooseThenExit"},
       {kPlain, "OptionsChooseThenExit"}},
  };
  for (const Case& c : cases) {
    OptionsFacts f;
    f.stage = c.stage;
    f.money = c.money;
    f.upright = c.upright;
    // The match is known in the money cases, so the line can name the picker. That name comes from
    // the facts and not from the stage, whose PickerName is left unset here.
    f.match = c.money;
    f.picker = "Anna";
    EXPECT_EQ(together::OptionsStatus(theme(), f, true), said(c.theme_form)) << c.what;
    EXPECT_EQ(together::OptionsStatus(theme(), f, false), said(c.plain_form)) << c.what;
  }
  // Follows this device's own readiness, whatever the other devices do.
  EXPECT_TRUE(together::OptionsStatusReady(ready));
  EXPECT_FALSE(together::OptionsStatusReady(choosing));
}

TEST_F(BannerWords, TheDevicesLineInEachFormAndRoom) {
  const std::string ready = theme().get_string(kPlain, "OptionsReady");
  const std::string choosing = theme().get_string(kPlain, "OptionsChoosing");
  OptionsFacts f;
  // One device for each reading: ready on the options, still choosing at song selection, and in
  // the lobby, where it is left off the line.
  f.lobby.Devices = {Device("Den", "options", true, true), Device("Attic", "select", false),
                     Device("Hall", "lobby", false)};
  MultiplayerLobbyDevice loaded = Device("Porch", "gameplay", false);
  // StageReady is false here, so the "ready" shown for Porch comes from Loaded alone.
  loaded.Loaded = true;
  f.lobby.Devices.push_back(loaded);
  // A plain room: name and readiness; the device in the lobby is not listed.
  EXPECT_EQ(together::OptionsDevicesTheme(theme(), f),
            "Den  " + ready + "   ·   Attic  " + choosing + "   ·   Porch  " + ready);
  // The plain form takes its device names from a function given by the caller; the angle brackets
  // prove that the function was used.
  const auto label = [](const MultiplayerLobbyDevice& d) { return "<" + d.Name + ">"; };
  EXPECT_EQ(together::OptionsDevicesPlain(theme(), f, label),
            "<Den>: " + ready + "     <Attic>: " + choosing + "     <Porch>: " + ready);
  // The rate shows from 0.001 away from 1; the chart part leads on a managed, locked stage.
  struct RateCase {
    double rate;
    bool part;
  };
  // Keeps Den alone, so that the rate part is the one thing that changes between the cases.
  f.lobby.Devices.resize(1);
  for (const RateCase& c : {RateCase{1.0005, false}, RateCase{1.5, true}, RateCase{0.75, true}}) {
    f.stage.Rate = c.rate;
    const std::string rate = said({kPlain, "OptionsRate", {together::RateText(c.rate)}});
    EXPECT_EQ(together::OptionsDevicesTheme(theme(), f),
              "Den  " + ready + (c.part ? "   ·   " + rate : std::string()))
        << c.rate;
  }
  EXPECT_EQ(together::RateText(1.5), "1.5");
  // The rate goes back to 1 so that its part is gone and the chart part stands alone before the
  // devices.
  f.stage.Rate = 1;
  f.stage.Managed = true;
  f.stage.Locked.Difficulty = true;
  EXPECT_EQ(together::OptionsDevicesTheme(theme(), f),
            said({kPlain, "ManagedChartLocked"}) + "   ·   Den  " + ready);
  // A money match's room: this device is "you", the other the match's other player (the
  // device's own name while no match is known), joined by " · ".
  f.money = true;
  f.match = true;
  f.other = "Bo";
  f.lobby.Devices = {Device("Den", "options", true, true), Device("Bo's game", "options", false)};
  const std::string you = theme().get_string(kMoney, "OptionsYou");
  EXPECT_EQ(together::OptionsDevicesTheme(theme(), f),
            said({kMoney, "OptionsChart"}) + " · " + said({kMoney, "OptionsPlayerReady", {you}}) +
                " · " + said({kMoney, "OptionsPlayerChoosing", {"Bo"}}));
  // f.other is still "Bo", but without a known match it is not used and the device's own name
  // appears.
  f.match = false;
  // The difficulty is still marked as locked, yet the chart part goes: it needs a managed stage as
  // well.
  f.stage.Managed = false;
  EXPECT_EQ(together::OptionsDevicesTheme(theme(), f),
            said({kMoney, "OptionsPlayerReady", {you}}) + " · " +
                said({kMoney, "OptionsPlayerChoosing", {"Bo's game"}}));
}

// Rounding up means that 0 shows only when no time is left: 5.01 still shows 6 and does not warn,
// while 5.0 shows 5 and does. A negative time means no limit to show, and once everyone goes no
// number shows even with 30 seconds left.
TEST(BannerTime, TheTimeLeftRoundsUpAndWarnsAtFiveSeconds) {
  struct Case {
    double left;
    bool go;
    std::optional<int> shown;
    bool warns;
  };
  for (const Case& c : std::vector<Case>{{-1, false, std::nullopt, true},
                                         {0, false, 0, true},
                                         {5.0, false, 5, true},
                                         {5.01, false, 6, false},
                                         {30, true, std::nullopt, false}}) {
    MultiplayerStage s;
    s.OptionsSecondsLeft = c.left;
    s.Go = c.go;
    EXPECT_EQ(together::OptionsSecondsShown(s), c.shown) << c.left;
    // The warning is checked just where a number shows, since it colours that number.
    if (c.shown) {
      EXPECT_EQ(together::OptionsTimeWarns(s), c.warns) << c.left;
    }
  }
  MultiplayerStage flow;
  flow.OptionsFlow = true;
  // Both flags and the stage's OptionsFlow are needed; the three lines below each take one of them
  // away.
  EXPECT_TRUE(together::OptionsShown(true, true, flow));
  EXPECT_FALSE(together::OptionsShown(true, false, flow));
  EXPECT_FALSE(together::OptionsShown(false, true, flow));
  EXPECT_FALSE(together::OptionsShown(true, true, MultiplayerStage{}));
}

// Made before the screen test, whose system is given the session as it is made.
struct WithSession {
  tests::StandingsSession session;
};

struct BannersOnScreens : WithSession, tests::ScreenTest {
  BannersOnScreens()
      : ScreenTest({.services = [this](tests::ServiceSwaps& s) { s.multiplayer = &session; }}) {}
  // Looks up the plain room's section, as no money match is set up in these tests.
  std::string said(const char* key, const std::vector<Value>& args = {}) const {
    return FormatPrintf(sys.svc.theme.get_string(kPlain, key), args);
  }
  const scene::Text& Line(const char* path) { return find<scene::Text>(path); }
};

TEST_F(BannersOnScreens, SongSelectionsBannerFollowsTheDownloadAndStopsWhenItEnds) {
  // The download is under way before the screen opens, so the banner starts out asking again by
  // itself.
  session.stage = Chosen("missing", "downloading");
  session.stage.DownloadProgress = 0.5;
  join_on_demo_song({PlayerNumber::P1});
  run_frames(2);
  EXPECT_EQ(Line("SessionBanner/Text").text(), said("GettingSong", {"Night Drive", "Attic", 50}));
  // The percent moves on with no message: the banner asks again every 0.25 s.
  session.stage.DownloadProgress = 0.8;
  // 0.3 seconds is long enough for one pass of 0.25.
  run_for(0.3);
  EXPECT_EQ(Line("SessionBanner/Text").text(), said("GettingSong", {"Night Drive", "Attic", 80}));
  // The song is in: the next pass tells the song as it stands, and no pass follows.
  session.stage = Chosen();
  run_for(0.3);
  EXPECT_EQ(Line("SessionBanner/Text").text(),
            said("PickedPickDifficulty", {"Attic", "Night Drive"}));
  // A title changed silently shows up only if the banner is still asking. A whole second would
  // hold several passes, so the unchanged text proves that they have stopped.
  session.stage.Title = "Changed without a message";
  run_for(1);
  EXPECT_EQ(Line("SessionBanner/Text").text(),
            said("PickedPickDifficulty", {"Attic", "Night Drive"}));
}

TEST_F(BannersOnScreens, TheOptionsBannerShowsInAStageThroughTheOptionsWithItsTimeRunning) {
  session.stage = Chosen();
  session.stage.OptionsFlow = true;
  // Rounded up, 12.2 seconds reads as 13.
  session.stage.OptionsSecondsLeft = 12.2;
  session.lobby.Devices = {Device("Den", "options", false, true), Device("Attic", "options", true)};
  join_on_demo_song({PlayerNumber::P1});
  // The stage, with OptionsFlow set, and the devices are in place before this switch, so the
  // options screen finds them when it opens.
  host.screens.set_new_screen("ScreenPlayerOptions");
  run_until_screen("ScreenPlayerOptions", 300);
  run_frames(2);
  EXPECT_TRUE(find("SessionBanner").state().visible);
  EXPECT_EQ(Line("SessionBanner/Status").text(), said("OptionsChooseThenExit"));
  EXPECT_EQ(Line("SessionBanner/TimeLeft/Count").text(), "13");
  // The time runs on with each 0.1 s pass; at 5 s it turns pink; Go hides it.
  session.stage.OptionsSecondsLeft = 5;
  // 0.15 seconds covers one pass of 0.1, so the new time is read without any message being sent.
  run_for(0.15);
  EXPECT_EQ(Line("SessionBanner/TimeLeft/Count").text(), "5");
  EXPECT_EQ(Line("SessionBanner/TimeLeft/Count").state().corners[0], Look::Colors.Pink);
  // The seconds left stay at 5, so it is Go and not an expired time that hides the count.
  session.stage.Go = true;
  run_for(0.15);
  EXPECT_FALSE(find("SessionBanner/TimeLeft").state().visible);
  EXPECT_EQ(Line("SessionBanner/Status").text(), said("OptionsStarting"));
  // Out of the stage, the banner hides.
  session.in_stage = false;
  run_for(0.15);
  EXPECT_FALSE(find("SessionBanner").state().visible);
}

}  // namespace
}  // namespace qlv
