/*
 * Tests the page where the operator gives each player a USB port and sees which sticks are in.
 * Sticks are real folders in a temporary directory, plugged into a fake card service under a port
 * key such as "1.4"; profile names are read from the files in them. Tests plug sticks, run frames,
 * and compare the rows as text along with the slots the service then holds. The guided set-up is
 * the part with state: it takes the next stick plugged in for player 1, then one for player 2, and
 * puts the old ports back if it is left early.
 */
#include "operator/memory_cards_page.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "look/rows_list.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/temp_folder.hpp"

namespace qlv {
namespace {

namespace fs = std::filesystem;
const std::string kDot = " \xC2\xB7 ";

struct MemoryCardsPageTest : tests::ScreenTest {
  // Whether the service knows slots is settled before the load, so the page is built for that case
  // from its first frame.
  explicit MemoryCardsPageTest(bool slots = true)
      : ScreenTest({.screen = "ScreenQuorlavineMemoryCards", .before_load = [slots](host::Host& h) {
                      h.memory_cards.set_has_slots(slots);
                    }}) {}
  tests::TempFolder world{"qlv-sticks"};

  // A stick's folder, with a profile of that name when one is given.
  fs::path stick(const std::string& name, const std::string& profile = "") {
    const fs::path dir = world.path() / name;
    fs::create_directories(dir);
    if (!profile.empty()) {
      fs::create_directories(dir / "Profile");
      std::ofstream(dir / "Profile" / "Editable.ini")
          << "[Editable]\nDisplayName=" << profile << "\n";
    }
    return dir;
  }
  // Vendor and product are left empty, so the page names the stick by its label, here the folder's
  // name.
  void plug(const std::string& port, const std::string& name = "STICK") {
    host.memory_cards.plug(port, stick(name), "", "");
    run_frames(1);
  }
  const Look::RowsList& list() const {
    auto lists = Look::LiveRowsLists(sys);
    if (lists.empty()) tests::StopTest("no rows list", tests::CallSite::Here());
    return *lists.back();
  }
  // Each row as "text = value".
  std::vector<std::string> shown() {
    run_for(0.6);
    std::vector<std::string> out;
    for (const Look::ListRow& r : list().rows())
      out.push_back(r.value.empty() ? r.text : r.text + " = " + r.value);
    return out;
  }
  void choose(const std::string& text) {
    for (const Look::ListRow& r : list().rows())
      if (r.text == text) {
        auto action = r.action;  // a copy: the rows are rebuilt as it runs
        action(std::nullopt);
        run_frames(1);
        // Leaves at once: the action may have replaced the rows, and then the loop's reference and
        // iterators no longer point at anything.
        return;
      }
    tests::StopTest("no row " + text, tests::CallSite::Here());
  }
  // The key of the port a player has; it is empty when the player takes any port.
  std::string slot(PlayerNumber pn) { return host.memory_cards.GetSlot(pn)->Key; }
  std::string cursor() const {
    const Look::RowsList& l = list();
    // The cursor counts from 1 and a value below that means no row has it, so it is checked before
    // it is used as an index.
    if (l.cursor() < 1) return "";
    return Look::Identity(l.rows()[l.cursor() - 1]);
  }
};

TEST_F(MemoryCardsPageTest, NamesSticksAndTheirStates) {
  struct Case {
    StorageDevice stick;
    std::string name, state;
  };
  // Both helpers return a device by value, so "blank" can be passed to state() again and again
  // without one case changing the next.
  auto with = [](std::string vendor, std::string product, std::string label) {
    StorageDevice d;
    d.Vendor = std::move(vendor);
    d.Product = std::move(product);
    d.VolumeLabel = std::move(label);
    return d;
  };
  auto state = [](StorageDevice d, std::string s, std::string error,
                  std::optional<std::string> profile = std::nullopt) {
    d.State = std::move(s);
    d.Error = std::move(error);
    d.Profile = std::move(profile);
    return d;
  };
  const StorageDevice blank = with("", "", "");
  for (const Case& c : std::vector<Case>{
           {state(with("SanDisk", "Cruzer Blade", "X"), "ready", "", "Ann"), "SanDisk Cruzer Blade",
            "profile Ann"},
           {state(with("kingston", "Kingston DataTraveler ", ""), "ready", ""),
            "Kingston DataTraveler", "no profile yet"},
           {state(with("", "  ", " DANCE "), "checking", ""), "DANCE", "checking\xE2\x80\xA6"},
           {state(blank, "error", "full"), "A USB stick", "it's full"},
           {state(blank, "error", "melted"), "A USB stick", "it can't be read"},
           {state(with("Acme", "", ""), "error", ""), "Acme", "it can't be read"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MemoryCardsPage::StickName(sys.context<OperatorContext>(), c.stick), c.name);
    EXPECT_EQ(MemoryCardsPage::StateText(sys.context<OperatorContext>(), c.stick), c.state);
  }
  EXPECT_EQ(MemoryCardsPage::ProblemText(sys.context<OperatorContext>(), "nopermission"),
            "Quorlavine isn't allowed to look at USB sticks");
  EXPECT_EQ(MemoryCardsPage::ProblemText(sys.context<OperatorContext>(), "busy"),
            "USB sticks can't be looked at now");
  // Ports are related when one key equals the other or begins it at a dot, in either order. So
  // "1.2" belongs to "1", but "12" does not, though it starts with the same digit, and neither do
  // the siblings "1.2" and "1.3".
  for (auto [a, b, related] :
       std::vector<std::tuple<std::string, std::string, bool>>{{"1", "1", true},
                                                               {"1.2", "1", true},
                                                               {"1", "1.2", true},
                                                               {"1.2", "1.3", false},
                                                               {"12", "1", false},
                                                               {"2", "1", false}})
    EXPECT_EQ(MemoryCardsPage::RelatedPorts(a, b), related) << a << " " << b;
}

TEST_F(MemoryCardsPageTest, ListsThePortsAndEverySticksPluggedIn) {
  EXPECT_EQ(
      shown(),
      (std::vector<std::string>{
          "USB profiles = off", "      Sticks are still listed, but no profile is read from them",
          "Player 1's port = any port", "      nothing plugged in", "Player 2's port = any port",
          "      nothing plugged in", "Set up the ports = plug a stick into each in turn",
          "Any port for both = sticks go to players as they're plugged in",
          "Sticks plugged in = none", "Custom songs on USB profiles = length, size and load time",
          "Back"}));
  EXPECT_EQ(cursor(), "profiles");

  host.memory_cards.plug("1", stick("ANN", "Ann"), "SanDisk", "SanDisk Ultra");
  host.memory_cards.plug("2", stick("BEN"), "", "");
  // An empty key is a stick whose port is unknown. It is listed but goes to nobody, and set_state
  // finds it by that same empty key.
  host.memory_cards.plug("", stick("ODD"), "", "");
  host.memory_cards.set_state("", "error", "full");
  host.memory_cards.set_problem("nopermission");
  // Player 2 now owns port 2, so player 1, still on any port, gets the stick in port 1.
  host.memory_cards.SetSlot(P2, "2");
  const std::vector<std::string> rows = shown();
  const std::vector<std::string> want{
      "USB profiles = off",
      "      Sticks are still listed, but no profile is read from them",
      "Quorlavine isn't allowed to look at USB sticks",
      "Player 1's port = any port",
      "      SanDisk Ultra" + kDot + "profile Ann",
      "Player 2's port = USB 2",
      "      BEN" + kDot + "no profile yet",
      "Set up the ports = plug a stick into each in turn",
      "Any port for both = sticks go to players as they're plugged in",
      "Sticks plugged in",
      "      USB 1" + kDot + "SanDisk Ultra = Player 1" + kDot + "profile Ann",
      "      USB 2" + kDot + "BEN = Player 2" + kDot + "no profile yet",
      "      a port it can't tell" + kDot + "ODD = nobody's" + kDot + "it's full",
      "Custom songs on USB profiles = length, size and load time",
      "Back"};
  EXPECT_EQ(rows, want);
  // The problem line near the top pushes the later rows down by one, so the stick with the error
  // is at index 12 and player 2's port at index 5.
  EXPECT_TRUE(list().rows()[12].warn) << "a stick with an error";
  EXPECT_TRUE(list().rows()[5].accent) << "a player with a port";
  EXPECT_EQ(host.memory_cards.CardName(P1), std::nullopt) << "USB profiles are off";

  // Start flips USB profiles and saves at once; the cards are then read.
  const int saves = host.prefs.save_count();
  choose("USB profiles");
  EXPECT_EQ(host.prefs.get("MemoryCards"), Value(true));
  EXPECT_GT(host.prefs.save_count(), saves);
  EXPECT_EQ(shown()[0], "USB profiles = on");
  EXPECT_EQ(host.memory_cards.CardName(P1), "Ann");
  choose("Any port for both");
  // Port 2, given to player 2 above, is taken away again: an empty key means any port.
  EXPECT_EQ(slot(P2), "");
}

TEST_F(MemoryCardsPageTest, AStickProfileIsReadOnlyInsideItsFolder) {
  const fs::path outside = stick("OUTSIDE", "Mallory");
  const fs::path dir = stick("LINKED");
  // The link's parent folder must exist before the link can be made in it.
  fs::create_directories(dir / "Profile");
  fs::create_symlink(outside / "Profile" / "Editable.ini", dir / "Profile" / "Editable.ini");
  host.memory_cards.plug("1", dir, "", "");
  host.memory_cards.plug("2", stick("FINE", "Ann"), "", "");
  const StorageDevices sticks = host.memory_cards.GetStorageDevices();
  // An ASSERT, because the two lines after it index the list and must not run if a stick is
  // missing.
  ASSERT_EQ(sticks.Devices.size(), 2u);
  EXPECT_EQ(sticks.Devices[0].Profile, std::nullopt) << "a link out of the stick is not followed";
  // The second stick holds an ordinary file, which shows that profiles are read here and that only
  // the link made the difference.
  EXPECT_EQ(sticks.Devices[1].Profile, "Ann");
}

// The second case starts with the ports the first one left, 1.4 and 1.5. Player 2's port stays at
// 1.5 until a new stick replaces it, which is why the "+" event expects 2 and 1.5.
TEST_F(MemoryCardsPageTest, SetsBothPortsUpBySticksPluggedInTurn) {
  struct Event {
    std::string port;             // a stick plugged in there ("" a port unknown); "+" two at once
    std::string p1, p2;           // the ports then
    std::vector<std::string> on;  // rows that must be shown then
  };
  struct Case {
    const char* what;
    std::vector<Event> events;
  };
  // Player 1 starts with port 3, so the first event can show that a stick with an unknown port
  // leaves it unchanged.
  host.memory_cards.SetSlot(P1, "3");
  plug("1", "ALREADY");  // already in as the set-up starts: counts only once plugged again
  const std::string plug1 = "Plug a stick into Player 1's port";
  const std::string plug2 = "Plug a stick into Player 2's port";
  for (const Case& c : std::vector<Case>{
           {"in turn, refusing a port it cannot tell and player 1's own ports",
            {{"", "3", "", {plug1, "It can't tell which port that is: try another"}},
             {"1.4", "1.4", "", {plug2, "Player 1's port: USB 1-4"}},
             {"1.4", "1.4", "", {"That's Player 1's port: use another"}},
             {"1", "1.4", "", {"That's Player 1's port: use another"}},
             {"1.4.2", "1.4", "", {"That's Player 1's port: use another"}},
             {"1.5", "1.4", "1.5", {"Both ports are set", "Player 2's port = USB 1-5", "Done"}}}},
           {"two at once: one sets player 1's port, the other counts for nobody",
            {{"+", "2", "1.5", {plug2}}, {"5", "2", "5", {"Both ports are set"}}}},
       }) {
    SCOPED_TRACE(c.what);
    shown();
    choose("Set up the ports");
    EXPECT_EQ(cursor(), "cancel");
    EXPECT_EQ(shown()[0], plug1) << "the stick already in does not count";
    for (const Event& e : c.events) {
      SCOPED_TRACE(e.port);
      if (e.port == "+") {
        // No frame runs between the two plugs, so the page meets both sticks in the same look and
        // must not hand the second to player 2.
        host.memory_cards.plug("2", stick("A"), "", "");
        host.memory_cards.plug("6", stick("B"), "", "");
      } else {
        host.memory_cards.plug(e.port, stick("S"), "", "");
      }
      const std::vector<std::string> rows = shown();
      EXPECT_EQ(slot(P1), e.p1);
      EXPECT_EQ(slot(P2), e.p2);
      // Only the rows an event names are looked for, wherever they stand in the list; others may
      // be there too.
      for (const std::string& want : e.on)
        EXPECT_NE(std::find(rows.begin(), rows.end(), want), rows.end()) << want;
    }
    EXPECT_EQ(cursor(), "done");
    host.input.press(P1, "Back");  // Back on the done view keeps both
    run_frames(2);
    EXPECT_EQ(shown()[0], "USB profiles = off");
    EXPECT_EQ(cursor(), "setup");
    EXPECT_EQ(top_screen(), "ScreenQuorlavineMemoryCards");
    EXPECT_EQ(slot(P2), c.events.back().p2);
  }
  // Two cases set two ports each, which makes 4. The refused sticks must add none.
  const std::vector<std::string> sounds = host.sounds.played_names();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Common/start"), 4)
      << "each port set plays the start sound";
}

TEST_F(MemoryCardsPageTest, ASetUpLeftUnfinishedPutsBothPortsBack) {
  for (const char* how : {"Cancel", "Back"}) {
    SCOPED_TRACE(how);
    // Both ports are set anew in each pass. The stick from the first pass is still in port 1
    // during the second, and counts there because plug() puts it in again.
    host.memory_cards.SetSlot(P1, "3");
    host.memory_cards.SetSlot(P2, "4");
    shown();
    choose("Set up the ports");
    plug("1");
    EXPECT_EQ(slot(P1), "1");
    // Made a string first, as comparing two const char pointers would compare addresses.
    if (std::string(how) == "Cancel") {
      choose("Cancel");
    } else {
      host.input.press(P1, "Back");
      run_frames(2);
    }
    EXPECT_EQ(slot(P1), "3");
    EXPECT_EQ(slot(P2), "4");
    EXPECT_EQ(cursor(), "setup");
    EXPECT_EQ(shown()[0], "USB profiles = off");
  }
  // In the set-up Back returned to the page; with no set-up running the same button leaves the
  // page.
  host.input.press(P1, "Back");
  run_until_screen("ScreenOptionsService", 120);
}

struct MemoryCardsWithoutSlots : MemoryCardsPageTest {
  MemoryCardsWithoutSlots() : MemoryCardsPageTest(false) {}
};

// Without slots the rows for profiles, ports and sticks all go, even with a stick plugged in. The
// cursor starts on the songs row, passing over the note above it, which is text and not a choice.
TEST_F(MemoryCardsWithoutSlots, OnlySaysANewerVersionIsNeeded) {
  host.memory_cards.plug("1", stick("ANN", "Ann"), "", "");
  EXPECT_EQ(shown(), (std::vector<std::string>{
                         "USB ports for each player = need a newer Quorlavine",
                         "Custom songs on USB profiles = length, size and load time", "Back"}));
  EXPECT_EQ(cursor(), "songs");
  choose("Custom songs on USB profiles");
  run_until_screen("ScreenUSBProfileOptions", 120);
}

}  // namespace
}  // namespace qlv
