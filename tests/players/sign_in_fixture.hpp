/*
 * Lets a test play the online service, the phone and the profile download by hand. SetUp installs
 * a scripted client and two functions, so that opening a panel adds an attempt to `attempts` and
 * approving it adds a request to `preparations`. The test answers through those records, and a
 * side that finishes lands in `readied`. The records are appended in order of arrival, so index 0
 * is the first request and attempt() the latest. The panels are built by the first open(), which
 * leaves room after SetUp to change the platform, credit mode or accounts that the panels read.
 */
#pragma once
// The sign-in panels on a side frame of their own, over a scripted online-service client whose
// accounts and cards a test sets, with sign-in attempts and profile preparations the test
// answers by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/later_subsystems.hpp"
#include "frontend/load_steps.hpp"
#include "look/load_steps.hpp"
#include "players/offline_client.hpp"
#include "players/sign_in.hpp"
#include "players_fixture.hpp"
#include "scene/frame.hpp"
#include "scene/scene.hpp"
#include "scene/text.hpp"

namespace qlv {

// A client whose sides' accounts and cards the test writes.
struct ScriptedClient : OnlineClient {
  explicit ScriptedClient(System& sys) : sys(sys) {}
  System& sys;
  AccountState accounts[2];
  // Empty until a test fills it, and GetMachine then answers nullopt.
  std::optional<MachineState> machine;
  bool readers = false;
  std::vector<std::string> calls;  // "SignOut P1", "MakeCardProfile P1 ANNA", ...

  AccountState GetAccount(PlayerNumber pn) const override { return accounts[int(pn)]; }
  // Records the call and leaves `accounts` as the test wrote it, so a panel that signs a side out
  // still reads the old state afterwards.
  void SignOut(PlayerNumber pn) override { calls.push_back("SignOut " + Side(pn)); }
  std::optional<MachineState> GetMachine() const override { return machine; }
  std::optional<bool> HasCardReaders() const override { return readers; }
  void MakeCardProfile(PlayerNumber pn, const std::string& name) override {
    calls.push_back("MakeCardProfile " + Side(pn) + " " + name);
  }
  void LinkCardWithPhone(PlayerNumber pn) override {
    calls.push_back("LinkCardWithPhone " + Side(pn));
  }
  void CancelCard(PlayerNumber pn) override { calls.push_back("CancelCard " + Side(pn)); }
  ChartBoardState GetBoard(PlayerNumber) const override { return {}; }
  void RequestBoard(PlayerNumber) override {}
  std::optional<ArrowCloudState> GetArrowCloud(PlayerNumber) const override { return std::nullopt; }
  // Puts a card on the side's account and says so.
  void set_card(PlayerNumber pn, std::optional<CardReaderState> card) {
    // The card goes onto the account before the broadcast, because the message carries just the
    // side: a listener has to read the card back through GetAccount.
    accounts[int(pn)].Card = std::move(card);
    Value p = Value::table(true);
    p.as_table().set("Player", std::string(EngineName(pn)));
    sys.svc.messages.broadcast(kQuorlavineAccountChanged, p);
  }
  static std::string Side(PlayerNumber pn) { return std::string(ShortName(pn)); }
};

// An attempt whose outcome the test decides.
struct ScriptedAttempt : SignInAttempt {
  ScriptedAttempt(SignInTarget target, SignInHandlers handlers)
      : SignInAttempt(std::move(handlers)), target(target) {}
  // Kept so that a test can check which side asked and whether the sign-in was meant to stay on
  // the device.
  SignInTarget target;
  void show(SignInLink link) { shown(link); }
  void approve(OnlineAccount account) { approved(account); }
  void fail(const std::string& message) { failed(message); }
};

// One recorded call to PrepareRemoteProfile. It holds both callbacks, so a test can report
// progress or finish long after the call returned, even after the panel has moved on.
struct Preparation {
  PlayerNumber pn;
  OnlineAccount account;
  bool keep;
  PrepareProgress progress;
  PrepareDone done;
};

// A reader state at the given step. The hint is the same for every card made here; error and
// digits default to none.
inline CardReaderState Card(CardStep step, std::string error = {}, int digits = 0) {
  CardReaderState c;
  c.Step = step;
  c.Error = std::move(error);
  c.Hint = "4711";
  c.Digits = digits;
  return c;
}

inline ButtonEvent Press(PlayerNumber pn, const std::string& button) {
  return FirstPressOf(pn, button);
}

struct SignInTest : PlayersTest {
  std::shared_ptr<ScriptedClient> client;
  std::vector<std::shared_ptr<ScriptedAttempt>> attempts;
  std::vector<Preparation> preparations;
  // The side and the profile name handed to the callback that open() passes; the name can be
  // absent.
  std::vector<std::pair<PlayerNumber, std::optional<std::string>>> readied;
  std::unique_ptr<scene::Frame> root;
  // Borrowed from `root`, which owns the frames. A later make() replaces the tree, so a pointer or
  // piece taken before it must not be used after it.
  scene::Frame* side_frames[2] = {};
  std::vector<bool> button_open[2];  // what the SIGN IN buttons were told
  std::shared_ptr<ProfileSignIn::SignInPanels> panels;

  void SetUp() override {
    RegisterLookLoadSteps(sys);
    RegisterFrontendLoadSteps(sys);
    PlayersTest::SetUp();
    client = std::make_shared<ScriptedClient>(sys);
    InstallOnlineClient(sys, client);
    sys.functions.define(fn::StartSignIn, [this](SignInTarget t, SignInHandlers h) {
      // The fixture shares ownership of the attempt, so a test can still answer it, or ask whether
      // it was cancelled, after the panel has let go of it.
      attempts.push_back(std::make_shared<ScriptedAttempt>(t, std::move(h)));
      return std::shared_ptr<SignInAttempt>(attempts.back());
    });
    sys.functions.define(fn::PrepareRemoteProfile,
                         [this](PlayerNumber pn, const OnlineAccount& a, bool keep,
                                PrepareProgress progress, PrepareDone done) {
                           preparations.push_back({pn, a, keep, progress, done});
                         });
  }
  // Makes the module and hangs each side's panel in a side frame of its own.
  void make() {
    panels = std::make_shared<ProfileSignIn::SignInPanels>(sys);
    root = std::make_unique<scene::Frame>(scene::Frame::make().name("Root"));
    for (PlayerNumber pn : kPlayers) {
      // These positions are the origin for taps: a piece at offset (x, y) in player 1's panel is
      // hit at (200 + x, 240 + y). A test that moves a frame has to move its tap points too.
      scene::Frame& f = root->add(scene::Frame::make()
                                      .name(pn == P1 ? "P1Frame" : "P2Frame")
                                      .xy(pn == P1 ? 200 : 600, 240));
      // The panel looks for its neighbours in the side frame: it hides ScrollerFrame while open
      // and sends SignInButton a "SignIn" message with `open`, so both are hung before the panel.
      f.add(scene::Frame::make().name("ScrollerFrame"));
      f.add(scene::Frame::make().name("SignInButton"))
          .on("SignIn", [this, pn](scene::Actor&, const Value& p) {
            button_open[int(pn)].push_back(p.get("open").truthy());
          });
      f.add(panels->Panel(pn));
      side_frames[int(pn)] = &f;
    }
  }
  // Builds the panels on first use. A test that resets `panels` gets a new module and a new tree
  // here, while `attempts`, `readied` and `button_open` keep their earlier entries.
  void open(PlayerNumber pn = P1) {
    if (!panels) make();
    panels->Open(pn, [this](PlayerNumber p, std::optional<std::string> name) {
      readied.emplace_back(p, std::move(name));
    });
  }
  // The piece at that path ("Keep.Hit") in the side's panel.
  scene::Actor& piece(PlayerNumber pn, std::string path,
                      tests::CallSite where = tests::CallSite::Here()) {
    // Dots become slashes under the panel's own name: "Keep.Hit" is looked up as
    // "SignIn/Keep/Hit". An empty path gives "SignIn/", which is how shows(pn, "") asks about the
    // panel itself.
    std::replace(path.begin(), path.end(), '.', '/');
    return tests::FindIn(*side_frames[int(pn)], "SignIn/" + path, where);
  }
  bool shows(PlayerNumber pn, const std::string& path) { return piece(pn, path).state().visible; }
  std::string text(PlayerNumber pn, const std::string& path) {
    // The cast is unchecked, so the path must name a Text.
    return static_cast<scene::Text&>(piece(pn, path)).text();
  }
  const ProfileSignIn::Side& side(PlayerNumber pn = P1) { return panels->side(pn); }
  const std::string& status(PlayerNumber pn = P1) { return side(pn).status.text; }
  ScriptedAttempt& attempt() { return *attempts.back(); }
  // A 3 by 3 code with five dark modules, small enough to count its mesh by hand.
  static SignInLink Link(std::optional<std::string> url = std::nullopt) {
    return {"ABCD-1234", std::move(url), {"101", "010", "101"}};
  }
};

}  // namespace qlv
