/*
 * Drives the operator's Bluetooth page through the harness against a simulated Bluetooth service,
 * then checks the page's text helpers on their own. A test changes the simulated world or picks a
 * row by its label, lets frames or seconds pass, and reads back rows, cursor and the service's
 * call counts. The page notices changes in the service as frames run, so a change is followed by a
 * few frames before anything is read. Variants of the fixture alter abilities or power before the
 * page loads, because what the page offers depends on them from the start.
 */
#include "operator/bluetooth_page.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/operator/device_page_test.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

const std::string kLooking = "looking\xE2\x80\xA6";

// `input` defaults to true because most devices here are controllers; the phone and the speaker
// pass false, which keeps them out of the page's normal list. Paired, connected and pairing are
// left unset and are changed through the service or by the test.
BluetoothDevice Device(std::string address, std::string kind, std::string family, int signal,
                       std::string name, bool input = true) {
  BluetoothDevice d;
  d.Address = std::move(address);
  d.Kind = std::move(kind);
  d.Family = std::move(family);
  d.Signal = signal;
  d.Name = std::move(name);
  d.Input = input;
  return d;
}

// The page over a world of a paired controller, two controllers nearby (one nameless), a named
// phone and a nameless speaker; `world` changes it before the page opens.
struct BluetoothPageTest : tests::DevicePageTest {
  // `world` is captured by value because the hook runs later, during the harness's setup. It is
  // called after the standard devices are added, so a variant can override any of them.
  explicit BluetoothPageTest(std::function<void(host::Host&)> world = {})
      : DevicePageTest(
            {.screen = "ScreenQuorlavineBluetooth", .before_load = [world](host::Host& h) {
               host::HostBluetooth& b = h.bluetooth;
               b.add_device(Device("AA:05", "gamepad", "xbox", 60, "Xbox Wireless"));
               b.set_paired("AA:05");
               b.add_device(Device("AA:01", "gamepad", "playstation", 80, "DualSense"));
               b.add_device(Device("AA:02", "gamepad", "", 20, ""));
               b.add_device(Device("AA:03", "phone", "", 70, "sam's phone", false));
               b.add_device(Device("AA:04", "audio", "", 50, "", false));
               // Calling an empty std::function throws, and the default is empty, so it is tested
               // first.
               if (world) world(h);
             }}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    run_for(1.5);  // the scan finds what is in range
  }
};

TEST_F(BluetoothPageTest, TheMainViewListsPairedControllersFirstThenTheOnesNearby) {
  EXPECT_EQ(texts(),
            (std::vector<std::string>{
                "Bluetooth", "Paired controllers", "Xbox Wireless", "Controllers nearby",
                "DualSense", "Unnamed gamepad", "Look for controllers again", "Show other devices",
                "How to put a controller in pairing mode", "Controllers in the game", "Back"}));
  EXPECT_EQ(row("Bluetooth").value, "on \xC2\xB7 seen as quorlavine");
  EXPECT_EQ(row("Xbox Wireless").tag->text, "PAIRED");
  EXPECT_EQ(row("Xbox Wireless").value, "not connected");
  // DualSense reports 80 and the nameless gamepad 20, which fall on either side of the word
  // limits: strong from 60, weak below 30.
  EXPECT_EQ(row("DualSense").value, "gamepad \xC2\xB7 strong signal");
  EXPECT_EQ(row("Unnamed gamepad").value, "gamepad \xC2\xB7 weak signal");
  EXPECT_FALSE(row("DualSense").tag);
  EXPECT_EQ(row("Controllers nearby").value, kLooking);
  EXPECT_EQ(row("Controllers in the game").value, "none yet");
  EXPECT_EQ(under_cursor(), "Xbox Wireless") << "the first device row opens the list";

  // Widening the list also changes the group titles, since "controllers" no longer covers what is
  // in them. The phone appears because it has a name; the speaker has neither a name nor input.
  choose("Show other devices");
  EXPECT_EQ(row("Show other devices").value, "on \xC2\xB7 every named one");
  EXPECT_TRUE(has("Paired devices"));
  EXPECT_TRUE(has("Nearby"));
  EXPECT_TRUE(has("sam's phone")) << "a named device with show all on";
  EXPECT_FALSE(has("Unnamed audio")) << "a nameless device that is not input never shows";
}

// The same controller is paired and forgotten four times, so each round also proves that Forget
// put it back to a plain nearby device that can be paired again.
TEST_F(BluetoothPageTest, PairingShowsTheDevicesCodeThenConnectsAndForgetRemovesIt) {
  struct Case {
    const char* kind;
    const char* code;
    const char* prompt;
  };
  // A six-digit code is split for reading, so "654321" becomes "654 321", while five digits stay
  // together as "65432". A PIN is printed unsplit, as the game has already given it and nobody has
  // to type it.
  for (const Case& c : {
           Case{"type", "123456", "Type 123 456 on DualSense, then press Enter"},
           Case{"pin", "000000", "DualSense asked for a PIN: the game gave it 000000"},
           Case{"show", "65432", "DualSense should show 65432"},
           Case{"show", "654321", "DualSense should show 654 321"},
       }) {
    SCOPED_TRACE(c.prompt);
    // The code has to be set before Pair is chosen, since the prompt is expected as soon as the
    // pairing starts.
    host.bluetooth.set_code("AA:01", c.kind, c.code);
    choose("DualSense");
    EXPECT_EQ(row("What it is").value, "PlayStation 5 and 4 controllers");
    EXPECT_EQ(row("Pair").value, "and connect");
    EXPECT_EQ(under_cursor(), "Pair");
    choose("Pair");
    EXPECT_TRUE(has(c.prompt)) << testing::PrintToString(texts());
    EXPECT_TRUE(has("Stop pairing"));
    EXPECT_FALSE(has("Pair")) << "no second pairing while one is under way";
    EXPECT_EQ(row("DualSense").value, "pairing\xE2\x80\xA6");
    // Long enough for the simulated pairing to finish; the prompt is then replaced by the result.
    run_for(2.2);
    EXPECT_TRUE(has("Paired DualSense: it's ready to play")) << testing::PrintToString(texts());
    EXPECT_EQ(row("DualSense").value, "connected");
    EXPECT_TRUE(has("Disconnect"));
    choose("Forget this device");
    EXPECT_TRUE(has("Forgot DualSense")) << "forget acts at once and shows the main view";
    EXPECT_TRUE(has("Back"));
    EXPECT_FALSE(row("DualSense").tag);
  }
  EXPECT_EQ(host.bluetooth.calls("Forget"), 4);
}

// A paired controller's view opens on its first choice, never on the row that unpairs it.
TEST_F(BluetoothPageTest, AControllersViewOpensOnItsFirstChoice) {
  // Moves the cursor off the Xbox row first, so that finding it there at the end proves the main
  // view put it back. The limit of 8 steps keeps a missing row from looping forever, and the
  // ASSERT after it reports that case.
  for (int i = 0; i < 8 && under_cursor() != "Unnamed gamepad"; ++i) {
    host.input.press(P1, "MenuDown");
    run_frames(2);
  }
  ASSERT_EQ(under_cursor(), "Unnamed gamepad");
  choose("Xbox Wireless");
  EXPECT_EQ(under_cursor(), "Connect");
  choose("Back");
  EXPECT_EQ(under_cursor(), "Xbox Wireless") << "the main view opens where it opened before";
}

// Leaving the device view must not abandon the pairing: it goes on, and the main view offers the
// way to stop it.
TEST_F(BluetoothPageTest, APairingUnderWaySitsWithThePairedAndCanBeStopped) {
  choose("Unnamed gamepad");
  choose("Pair");
  choose("Back");
  EXPECT_EQ(row("Unnamed gamepad").tag->text, "PAIRING");
  // Positions matter here. The busy text and its stop row come straight after the "Bluetooth" row
  // and before the groups, and index 4, not checked, is the paired Xbox controller.
  EXPECT_EQ(texts()[1], "Pairing the device\xE2\x80\xA6") << "the busy text";
  EXPECT_EQ(texts()[2], "Stop pairing");
  EXPECT_EQ(texts()[3], "Paired controllers");
  EXPECT_EQ(texts()[5], "Unnamed gamepad") << "in the paired group, in the service's order";
  choose("Stop pairing");
  // A nameless device is called "The device" in sentences, where its row says "Unnamed gamepad".
  EXPECT_TRUE(has("The device wasn't paired: the pairing was stopped"));
  EXPECT_TRUE(row("The device wasn't paired: the pairing was stopped").warn);
}

TEST_F(BluetoothPageTest, APairedControllerConnectsDisconnectsAndIsLost) {
  choose("Xbox Wireless");
  EXPECT_EQ(texts(), (std::vector<std::string>{"Xbox Wireless", "What it is",
                                               "Press its home button: it connects by itself",
                                               "Connect", "Forget this device", "Back"}));
  EXPECT_EQ(row("What it is").value, "Xbox controllers");
  choose("Connect");
  EXPECT_TRUE(has("Connecting Xbox Wireless\xE2\x80\xA6"));
  // Connecting takes time in the simulated service, so the busy text is checked before this wait
  // and the result after it.
  run_for(0.7);
  EXPECT_TRUE(has("Connected Xbox Wireless"));
  EXPECT_TRUE(row("Xbox Wireless").accent);
  host.bluetooth.set_battery("AA:05", 40);
  run_frames(2);
  EXPECT_EQ(row("Xbox Wireless").value, "connected \xC2\xB7 40% battery");
  choose("Disconnect");
  EXPECT_TRUE(has("Disconnected Xbox Wireless"));
  // The controller comes back by itself, as when its home button is pressed, with no row chosen.
  // The battery reading from before the disconnect is still shown.
  host.bluetooth.wake("AA:05");
  run_frames(2);
  EXPECT_EQ(row("Xbox Wireless").value, "connected \xC2\xB7 40% battery");
  // A lost link must leave the controller in the list as paired but not connected, so it can be
  // connected again.
  host.bluetooth.lose("AA:05");
  run_frames(2);
  EXPECT_EQ(row("Xbox Wireless").value, "not connected");
}

TEST_F(BluetoothPageTest, TheChosenDeviceGoingAwayShowsNotNearby) {
  choose("DualSense");
  // The device disappears while its own view is open. The view stays and explains itself with a
  // way back; it must not keep offering to pair something that is gone.
  host.bluetooth.remove_device("AA:01");
  run_frames(2);
  EXPECT_EQ(texts(), (std::vector<std::string>{"That device", "Back"}));
  EXPECT_EQ(row("That device").value, "not nearby now");
  choose("Back");
  EXPECT_FALSE(has("DualSense"));
}

// Scanning follows the moment Bluetooth becomes usable, not just the page's opening: off and on
// again gives a second scan. Leaving must stop it, since the service would otherwise go on
// searching behind other screens.
TEST_F(BluetoothPageTest, ScansWheneverReadinessRisesAndStopsAsThePageIsLeft) {
  EXPECT_EQ(host.bluetooth.calls("Scan"), 1) << "as the page opened";
  host.bluetooth.set_powered(false);
  run_frames(2);
  EXPECT_EQ(row("Bluetooth is off").value, "turn it on");
  EXPECT_EQ(under_cursor(), "Bluetooth is off");
  // Choosing this row switches the power on here, as the default abilities allow it; the count of
  // 2 then shows the scan started without a further choice.
  choose("Bluetooth is off");
  EXPECT_EQ(host.bluetooth.calls("Scan"), 2) << "Bluetooth came on";
  EXPECT_TRUE(host.bluetooth.IsScanning());
  host.input.press(P1, "Back");
  run_until_screen("ScreenOptionsService", 120);
  EXPECT_EQ(host.bluetooth.calls("StopScan"), 1);
  EXPECT_FALSE(host.bluetooth.IsScanning());
}

TEST_F(BluetoothPageTest, TheStatusIsReadOftenOnlyWhileSomethingIsGoingOn) {
  int reads = host.bluetooth.calls("Refresh");
  // At 60 frames a second this is 900 frames, or 10 reads 90 frames apart; 9 are accepted because
  // the count may begin partway through a wait.
  run_for(15);  // scanning
  const int busy = host.bluetooth.calls("Refresh") - reads;
  EXPECT_GE(busy, 9);
  EXPECT_LE(busy, 10);
  host.bluetooth.StopScan();
  reads = host.bluetooth.calls("Refresh");
  // 1200 idle frames hold 5 reads 240 frames apart, or 4, depending on where the wait began.
  run_for(20);
  const int idle = host.bluetooth.calls("Refresh") - reads;
  EXPECT_GE(idle, 4);
  EXPECT_LE(idle, 5);
}

TEST_F(BluetoothPageTest, TheStatusIsReadEvery90FramesWhileBusyAnd240Otherwise) {
  ASSERT_TRUE(host.bluetooth.IsScanning());
  // Runs up to a read and drops the count, so the intervals measured next start exactly at a read
  // and not somewhere in between.
  frames_to_next(host.bluetooth, "Refresh");
  for (int read = 0; read < 5; ++read)
    ASSERT_EQ(frames_to_next(host.bluetooth, "Refresh"), 90) << "scanning, read " << read;
  host.bluetooth.StopScan();
  for (int read = 0; read < 5; ++read)
    ASSERT_EQ(frames_to_next(host.bluetooth, "Refresh"), 240) << "idle, read " << read;
  // Busy again within an idle wait: the read comes 90 frames after the last one, or at once
  // when those have passed.
  struct Case {
    int idle_frames, frames_to_read;
  };
  // Becoming busy shortens a wait already under way. After 60 idle frames 30 of the 90 remain;
  // after 100 or 239 the 90 have passed, so the read comes on the next frame. Starting a fresh 90
  // on each change would give 90 in all three cases.
  for (const Case& c : {Case{60, 30}, Case{100, 1}, Case{239, 1}}) {
    SCOPED_TRACE(c.idle_frames);
    host.bluetooth.StopScan();
    frames_to_next(host.bluetooth, "Refresh");
    run_frames(c.idle_frames);
    host.bluetooth.Scan(30);
    EXPECT_EQ(frames_to_next(host.bluetooth, "Refresh"), c.frames_to_read);
    // The early read also restarts the count, so the normal busy interval follows it.
    EXPECT_EQ(frames_to_next(host.bluetooth, "Refresh"), 90);
  }
}

TEST_F(BluetoothPageTest, LosingThePermissionInTheDeviceViewKeepsBackToTheMainView) {
  choose("DualSense");
  host.bluetooth.set_permission(false);
  run_frames(2);
  // The permission rows replace whichever view was open, and there is no Back row among them, so
  // the button is the way out.
  EXPECT_EQ(texts(), (std::vector<std::string>{"Quorlavine isn't allowed to find nearby devices",
                                               "Allow it", "Controllers in the game"}));
  // Back acts on the hidden device view, not on the page. The effect shows once the permission
  // returns: the main view is up and the screen has not been left.
  host.input.press(P1, "Back");
  run_frames(2);
  host.bluetooth.set_permission(true);
  run_frames(2);
  EXPECT_TRUE(has("Controllers nearby")) << "the main view";
  EXPECT_EQ(top_screen(), "ScreenQuorlavineBluetooth");
}

TEST_F(BluetoothPageTest, APairingTheSystemAsksAboutShowsItsAnswer) {
  using Case = tests::SystemAnswer;
  for (const Case& c :
       {Case{"declined", "DualSense wasn't paired: the system's question was turned down", true},
        Case{"failed", "DualSense didn't pair: put it in pairing mode and try again", true},
        Case{"paired", "Paired DualSense", false}}) {
    SCOPED_TRACE(c.answer);
    // Starts from the current abilities and changes one, so the rest of the page behaves as in the
    // other tests.
    BluetoothAbilities ab = host.bluetooth.GetAbilities();
    ab.PairsInBackground = true;
    host.bluetooth.set_abilities(ab);
    // Fixes the system's answer in advance; the page shows the waiting text first and the matching
    // row once the answer arrives.
    host.bluetooth.set_pair_answer(c.answer);
    choose("DualSense");
    EXPECT_EQ(row("Pair").value, "the system may ask to confirm");
    choose("Pair");
    EXPECT_TRUE(has("Pairing DualSense\xE2\x80\xA6 the system may ask to confirm"));
    run_for(2.2);
    EXPECT_TRUE(has(c.row)) << testing::PrintToString(texts());
    EXPECT_EQ(row(c.row).warn, c.warn);
    // The result appears in the device view, so the next round has to return to the main view
    // before it can choose DualSense again.
    choose("Back");
  }
}

struct BluetoothAsksTheSystem : BluetoothPageTest {
  BluetoothAsksTheSystem()
      : BluetoothPageTest([](host::Host& h) {
          BluetoothAbilities ab = h.bluetooth.GetAbilities();
          // Without Power the game can't switch Bluetooth on itself, and TurnOn lets it ask the
          // system. Taking Forget away as well moves disconnecting and forgetting to the system's
          // settings, which is what the row texts in the test say.
          ab.Power = false;
          ab.TurnOn = true;
          ab.SystemSettings = true;
          ab.Forget = false;
          h.bluetooth.set_abilities(ab);
          h.bluetooth.set_powered(false);
          h.bluetooth.set_blocked(true);
        }) {}
};

TEST_F(BluetoothAsksTheSystem, TurningOnIsAskedAndTheSettingsRowSaysWhatItIsFor) {
  EXPECT_TRUE(has("It's switched off by the system's radio switch"));
  EXPECT_EQ(row("The system's Bluetooth settings").value, "disconnect and forget");
  host.bluetooth.set_blocked(false);
  run_frames(2);
  choose("Bluetooth is off");
  EXPECT_TRUE(has("The system is asking to turn Bluetooth on"));
  // Asking is not the same as being on. A scan begun here would run against an adapter without
  // power, so the count stays 0 until the service reports the change.
  EXPECT_EQ(host.bluetooth.calls("Scan"), 0);
  // Plays the system's yes. The waiting text must go and the scan must start without the player
  // choosing anything.
  host.bluetooth.set_powered(true);
  run_frames(2);
  EXPECT_FALSE(has("The system is asking to turn Bluetooth on"));
  EXPECT_EQ(host.bluetooth.calls("Scan"), 1) << "on the service's message";
  choose("Xbox Wireless");
  EXPECT_EQ(row("Disconnect or forget it").value, "in the system's settings");
  choose("Disconnect or forget it");
  EXPECT_EQ(host.bluetooth.calls("OpenSystemSettings"), 1);
}

struct BluetoothInSystemSettings : BluetoothPageTest {
  BluetoothInSystemSettings()
      : BluetoothPageTest([](host::Host& h) {
          // Begins with a fresh set of abilities, not the service's current ones, and fills in
          // just the place to send the player to. The page then has no pairing of its own to
          // offer.
          BluetoothAbilities ab{};
          ab.SettingsPlace = "Settings > Bluetooth";
          h.bluetooth.set_abilities(ab);
          h.bluetooth.add_controller("Keyboard", "Key");
          h.display.set_platform("Web");
        }) {}
};

TEST_F(BluetoothInSystemSettings, NeverScansAndSendsThePlayerToTheSettings) {
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Controllers pair in the system's settings:", "Settings > Bluetooth",
                         "The browser sees a controller once a button on it is pressed",
                         "How to put a controller in pairing mode", "Controllers in the game",
                         "Keyboard", "Back"}));
  EXPECT_EQ(row("Keyboard").value, "Key");
  run_for(10);
  // Ten seconds would be ample for a scan to start, as the other pages have begun theirs by the
  // time they open.
  EXPECT_EQ(host.bluetooth.calls("Scan"), 0);
  choose("How to put a controller in pairing mode");
  EXPECT_EQ(texts().front(),
            "Put it in pairing mode, then pair it in the system's Bluetooth settings");
  // A heading, five tips of two rows, one further row and Back add up to 13.
  EXPECT_EQ(texts().size(), 1u + 5 * 2 + 1 + 1) << "five tips, one with more, and Back";
  EXPECT_EQ(under_cursor(), "Back");
  // Back from the tips returns to the page's main view and does not leave the page.
  host.input.press(P1, "Back");
  run_frames(2);
  EXPECT_EQ(texts().front(), "Controllers pair in the system's settings:");
}

struct BluetoothUnavailable : BluetoothPageTest {
  BluetoothUnavailable()
      : BluetoothPageTest([](host::Host& h) { h.bluetooth.set_available(false); }) {}
};

TEST_F(BluetoothUnavailable, ShowsOnlyTheReasonAndBack) {
  EXPECT_EQ(texts(), (std::vector<std::string>{"This machine has no Bluetooth", "Back"}));
  // Five seconds is longer than the idle wait of 240 frames, so a page that still read the status
  // would have done so at least once.
  run_for(5);
  EXPECT_EQ(host.bluetooth.calls("Refresh"), 0);
  choose("Back");
  run_until_screen("ScreenOptionsService", 120);
}

TEST(BluetoothTexts, DevicesAndSentences) {
  // A sentence starting with "It" has that word replaced by the name, with its first letter
  // raised. Other text is joined to the name by a dot, and an empty name leaves the sentence as it
  // is.
  EXPECT_EQ(BluetoothPage::SentenceAbout("pad", "It didn't answer"), "Pad didn't answer");
  EXPECT_EQ(BluetoothPage::SentenceAbout("pad", "low battery"), "Pad \xC2\xB7 low battery");
  EXPECT_EQ(BluetoothPage::SentenceAbout("", "It failed"), "It failed");
  EXPECT_EQ(BluetoothPage::SentenceAbout("8BitDo", "It failed"), "8BitDo failed");
  // The values sit on both sides of each limit: 29 is weak and 30 fair, 59 fair and 60 strong. -1
  // stands for no reading and gives no words, unlike 0, which is a real and weak signal.
  for (const auto& [signal, words] :
       std::vector<std::pair<int, std::string>>{{-1, ""},
                                                {0, "weak signal"},
                                                {29, "weak signal"},
                                                {30, "fair signal"},
                                                {59, "fair signal"},
                                                {60, "strong signal"},
                                                {100, "strong signal"}})
    EXPECT_EQ(BluetoothPage::SignalWords(signal), words) << signal;
  // An unknown or empty kind becomes "device", so a new kind from the service still reads as a
  // word.
  for (const auto& [kind, word] :
       std::vector<std::pair<std::string, std::string>>{{"tablet", "drawing tablet"},
                                                        {"input", "input device"},
                                                        {"gamepad", "gamepad"},
                                                        {"toaster", "device"},
                                                        {"", "device"}})
    EXPECT_EQ(BluetoothPage::KindWord(kind), word) << kind;
  BluetoothDevice d = Device("X", "tablet", "", -1, "");
  EXPECT_EQ(BluetoothPage::DeviceName(d), "Unnamed drawing tablet");
  EXPECT_EQ(BluetoothPage::DeviceState(d), "drawing tablet") << "no signal words without a reading";
  d.Paired = true;
  d.Connected = true;
  EXPECT_EQ(BluetoothPage::DeviceState(d), "connected");
  // The flags have an order: pairing is told before connected, and connected before the kind and
  // signal. The device here has both flags set and must show the pairing.
  d.Pairing = true;
  EXPECT_EQ(BluetoothPage::DeviceState(d), "pairing\xE2\x80\xA6");
}

TEST(BluetoothTexts, ResultRows) {
  using L = BluetoothPage::ResultLine::Tone;
  struct Case {
    BluetoothResult result;
    const char* text;  // none: no row
    L tone;
  };
  // An adapter that is present but has no power, which is the state in which the turn-on row has
  // something to say.
  BluetoothStatus off{};
  off.Adapter = true;
  // A failure is a warning in its own words. A success with a message shows that message in the
  // accent tone, and one without gets a standard sentence for its action, such as "Connected Pad".
  for (const Case& c : {
           Case{{"pad", "A", "pair", false, "It didn't answer"}, "Pad didn't answer", L::Warn},
           Case{{"Pad", "A", "pair", true, "update its firmware"},
                "Pad \xC2\xB7 update its firmware",
                L::Accent},
           Case{{"Pad", "A", "connect", true, ""}, "Connected Pad", L::Dim},
           Case{{"", "", "turnon", true, ""}, "The system is asking to turn Bluetooth on", L::Dim},
           Case{{"Pad", "A", "asked", true, ""},
                "Pairing Pad\xE2\x80\xA6 the system may ask to confirm",
                L::Accent},
       }) {
    SCOPED_TRACE(c.text);
    auto line = BluetoothPage::ResultRow(c.result, off);
    // The row is optional, so it has to be checked before it is dereferenced below.
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, c.text);
    EXPECT_EQ(line->tone, c.tone);
  }
  BluetoothStatus on = off;
  on.Powered = true;
  // Once the power is on the request has been answered, so the same result gives no row.
  EXPECT_FALSE(BluetoothPage::ResultRow({"", "", "turnon", true, ""}, on));
  // The status now holds an answer for device "B" while the result is about "A". The addresses
  // differ, so the row must keep saying that the system may ask, in the accent tone.
  on.PairAddress = "B";
  on.PairAnswer = "paired";
  EXPECT_EQ(BluetoothPage::ResultRow({"Pad", "A", "asked", true, ""}, on)->tone, L::Accent)
      << "the answer is about another device";
}

}  // namespace
}  // namespace qlv
