// The account page's and the arcade page's rows worked out from their facts, table by table:
// each mode's rows, a profile's link rows and its import row, the questions; the pairing
// screen's status line in each state; the addresses handed to the browser; the time left.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "look/rows_model.hpp"
#include "online/account_page.hpp"
#include "online/arcade_page.hpp"
#include "online/outside_links.hpp"

namespace qlv {
namespace {

using online::AccountFacts;

// A row as the tables write it: its text, value and the looks that are set.
std::string Shown(const Look::ListRow& r) {
  // The bar is written even when the value is empty, so a plain row reads "Back |" and a flagged
  // one "Unlink Dana | [dim]". The flags follow in the fixed order info, warn, accent, dim, and
  // expected strings must list them in that order to match.
  std::string s = r.text + " |" + (r.value.empty() ? "" : " " + r.value);
  if (r.info) s += " [info]";
  if (r.warn) s += " [warn]";
  if (r.accent) s += " [accent]";
  if (r.dim) s += " [dim]";
  return s;
}

// Keeps the rows in page order. The tests compare whole vectors, so a missing, extra or moved row
// fails a case just as a changed word does.
std::vector<std::string> AllShown(const std::vector<Look::ListRow>& rows) {
  std::vector<std::string> out;
  for (const Look::ListRow& r : rows) out.push_back(Shown(r));
  return out;
}

// Every action counts what it was asked for, so a row can be chosen in a test.
struct AccountCalls {
  // Filled in the order the actions run, so a test can check order as well as which rows acted.
  std::vector<std::string> done;
  // The lambdas capture this, so the AccountCalls object must stay in place and outlive both the
  // returned actions and the rows built from them.
  online::AccountActions actions() {
    online::AccountActions a;
    auto say = [this](const char* what) { return [this, what] { done.push_back(what); }; };
    // For actions that take a profile: the id is added to the word, as in "link 00000002", which
    // shows that a row passed its own profile and not a neighbour's.
    auto about = [this](const char* what) {
      // The parentheses matter: " " + p.id makes a std::string first, while what + " " would try
      // to add two character pointers and not compile.
      return [this, what](const AccountFacts::Profile& p) { done.push_back(what + (" " + p.id)); };
    };
    a.add = say("add");
    a.rankings = say("rankings");
    a.remove = say("delete");
    a.back = say("back");
    a.posting = say("posting");
    // The player number is dropped, so the record says "manage" whoever chose the row.
    a.manage = [this](std::optional<PlayerNumber>) { done.push_back("manage"); };
    a.link = about("link");
    a.unlink = about("unlink");
    a.groovestats = about("groovestats");
    a.arrowcloud = about("arrowcloud");
    return a;
  }
};

// The common starting point: online, with no profiles and no special mode, so a case sets just the
// facts it is about.
AccountFacts BaseFacts() {
  AccountFacts f;
  f.online = true;
  // Filled by position: the service, GrooveStats, ArrowCloud, then BoogieStats. Swapping two would
  // still compile but put the wrong host in the row texts.
  f.addresses = {"online.quorlavine.example", "groovestats.example", "arrowcloud.example",
                 "boogiestats.example"};
  return f;
}

// The directory is derived from the id, so "00000001" gives "/Save/LocalProfiles/00000001/". A
// question names its profile by this directory, so tests that ask one must spell it the same way.
AccountFacts::Profile Profile(const std::string& id, const std::string& name, bool linked) {
  AccountFacts::Profile p;
  p.id = id;
  p.name = name;
  p.dir = "/Save/LocalProfiles/" + id + "/";
  p.linked = linked;
  // An unlinked profile is left without an account name. A linked one may lack it too, and a case
  // below clears it to get "linked to your account".
  if (linked) p.account_name = "Anna";
  return p;
}

struct ModeCase {
  const char* name;
  // A plain function pointer: lambdas convert to it as long as they capture nothing, so a case
  // must build what it needs inside its own body.
  void (*set)(AccountFacts&);
  std::vector<std::string> rows;
};

TEST(AccountRows, EachModeShowsItsRows) {
  // The closing rows that the modes share, written once so that a change of wording is made in one
  // place.
  const std::string rankings = "Rankings |",
                    remove = "Delete a Quorlavine account | for good [dim]", back = "Back |";
  const std::vector<ModeCase> cases = {
      {"credit mode: only the service, the cabinet line and the three ways on",
       [](AccountFacts& f) { f.credit_mode = true; },
       {"online.quorlavine.example | connected [info]",
        "On this cabinet players sign in when they start a game. | [info]", rankings, remove,
        back}},
      {"offline without profiles: the manager, no posting row",
       [](AccountFacts& f) { f.online = false; },
       {"online.quorlavine.example | can't be reached: check the network [info] [warn]",
        "Add my profile | sign in with your phone", "Profiles on this device |", rankings, remove,
        back}},
      {"a newer build is out",
       [](AccountFacts& f) { f.update_required = true; },
       {"A newer Quorlavine is out | update to play online [info] [warn]",
        "Add my profile | sign in with your phone", "Profiles on this device |", rankings, remove,
        back}},
      {"BoogieStats on: the posting row, straight to GrooveStats",
       [](AccountFacts& f) { f.boogiestats = true; },
       {"online.quorlavine.example | connected [info]", "Add my profile | sign in with your phone",
        "Profiles on this device |", "GrooveStats posts go | straight to GrooveStats", rankings,
        remove, back}},
      {"BoogieStats chosen",
       [](AccountFacts& f) {
         // Both flags are set: boogiestats brings the posting row in, and via_boogiestats picks
         // its value, "through BoogieStats" instead of "straight to GrooveStats".
         f.boogiestats = true;
         f.via_boogiestats = true;
       },
       {"online.quorlavine.example | connected [info]", "Add my profile | sign in with your phone",
        "Profiles on this device |",
        "GrooveStats posts go | through BoogieStats (boogiestats.example)", rankings, remove,
        back}},
      {"arcade mode: profile rows, no manager, no posting",
       [](AccountFacts& f) {
         // BoogieStats is turned on here as well, so the missing posting row is down to arcade
         // mode and not to a setting left off.
         f.arcade_mode = true;
         f.boogiestats = true;
         f.profiles.push_back(Profile("00000001", "Cleo", false));
       },
       {"online.quorlavine.example | connected [info]", "Add my profile | sign in with your phone",
        "Cleo | not linked: link it to an account", rankings, remove, back}},
  };
  // Facts are built afresh for each case, so nothing one case sets leaks into the next. The empty
  // second argument to AccountRows means no question is open.
  for (const ModeCase& c : cases) {
    AccountFacts f = BaseFacts();
    c.set(f);
    AccountCalls calls;
    EXPECT_EQ(AllShown(online::AccountRows(f, {}, calls.actions())), c.rows) << c.name;
  }
}

// The set function changes a profile that starts out linked to Anna, and asked holds the directory
// of the profile whose question is open, if there is one.
struct ProfileCase {
  const char* name;
  void (*set)(AccountFacts::Profile&);
  online::AccountQuestions asked;
  std::vector<std::string> rows;  // the profile's block
};

TEST(AccountRows, AProfileBlockFollowsItsLinks) {
  // Must equal the directory that Profile() builds for id 00000001. With a different string the
  // question would match no profile and the ordinary rows would show.
  const std::string dir = "/Save/LocalProfiles/00000001/";
  const std::vector<ProfileCase> cases = {
      {"linked, nothing else",
       [](AccountFacts::Profile&) {},
       {},
       {"Dana | linked to Anna [info] [accent]", "Unlink Dana | [dim]"}},
      {"linked, asked about",
       [](AccountFacts::Profile&) {},
       {.unlink = dir},
       {"Dana | linked to Anna [info] [accent]", "Unlink Dana? | choose again to unlink [warn]"}},
      {"linked to an account without a name",
       [](AccountFacts::Profile& p) { p.account_name.reset(); },
       {},
       {"Dana | linked to your account [info] [accent]", "Unlink Dana | [dim]"}},
      {"GrooveStats linked, not a pad player; ArrowCloud allowed",
       [](AccountFacts::Profile& p) {
         GrooveStatsLinkState gs;
         gs.Linked = true;
         gs.Name = "DANA";
         // The account is linked, so its row stays and gives the reason for not posting instead of
         // disappearing.
         gs.PadPlayer = false;
         p.groovestats = gs;
         ArrowCloudLinkState ac;
         ac.Allowed = true;
         p.arrowcloud = ac;
       },
       {},
       {"Dana | linked to Anna [info] [accent]", "Unlink Dana | [dim]",
        "      GrooveStats | linked as DANA · not posting: not set as a pad player [dim]",
        "      Link ArrowCloud | post scores to arrowcloud.example too [dim]"}},
      {"neither linked nor allowed: no rows",
       [](AccountFacts::Profile& p) {
         // The states are present but hold their defaults. Having a state is not enough for a row:
         // it must be linked or allowed.
         p.groovestats = GrooveStatsLinkState{};
         p.arrowcloud = ArrowCloudLinkState{};
       },
       {},
       {"Dana | linked to Anna [info] [accent]", "Unlink Dana | [dim]"}},
      {"ArrowCloud's key refused while allowed: link again",
       [](AccountFacts::Profile& p) {
         // Linked stays true although the key is refused. With Allowed also true, the row turns
         // back into an offer to link, marked as a warning.
         ArrowCloudLinkState ac;
         ac.Allowed = ac.Linked = true;
         ac.Link = "invalid";
         p.arrowcloud = ac;
       },
       {},
       {"Dana | linked to Anna [info] [accent]", "Unlink Dana | [dim]",
        "      Link ArrowCloud | link it again: ArrowCloud no longer takes its key [warn]"}},
      {"ArrowCloud linked but no longer allowed: not posting",
       [](AccountFacts::Profile& p) {
         // The same refused key but without Allowed: the row now explains why nothing is posted
         // and doesn't offer a new link that couldn't be used.
         ArrowCloudLinkState ac;
         ac.Linked = true;
         ac.Link = "invalid";
         p.arrowcloud = ac;
       },
       {},
       {"Dana | linked to Anna [info] [accent]", "Unlink Dana | [dim]",
        "      ArrowCloud | linked · not posting: it comes with a Quorlavine account it's on for "
        "[dim]"}},
      {"ArrowCloud linked with posts to send, asked about",
       [](AccountFacts::Profile& p) {
         // Name and waiting posts are filled in to show that an open question replaces the whole
         // row: neither "dana" nor the 3 appears in the expected text.
         ArrowCloudLinkState ac;
         ac.Allowed = ac.Linked = true;
         ac.Kept = 3;
         ac.Name = "dana";
         p.arrowcloud = ac;
       },
       {.arrowcloud = dir},
       {"Dana | linked to Anna [info] [accent]", "Unlink Dana | [dim]",
        "      ArrowCloud: unlink? | choose again to unlink [warn]"}},
      {"not linked: the link row, and GrooveStats offered",
       [](AccountFacts::Profile& p) {
         // Undoes the link Profile() made but leaves the account name "Anna" in place, so the row
         // has to go by the linked flag and not by whether a name is there.
         p.linked = false;
         GrooveStatsLinkState gs;
         gs.Allowed = true;
         p.groovestats = gs;
       },
       {},
       {"Dana | not linked: link it to an account",
        "      Link GrooveStats | post scores to groovestats.example too [dim]"}},
  };
  for (const ProfileCase& c : cases) {
    AccountFacts f = BaseFacts();
    f.profiles.push_back(Profile("00000001", "Dana", true));
    // Changes the profile already in the list, so it must come after the push_back.
    c.set(f.profiles.back());
    AccountCalls calls;
    // A linked profile with no further links gives 8 rows: 2 before the block, its own 2, then the
    // manager, Rankings, Delete and Back. BoogieStats has to stay off here, since its posting row
    // would make the tail 5 rows and break the slice.
    const std::vector<std::string> all = AllShown(online::AccountRows(f, c.asked, calls.actions()));
    // The block stands between "Add my profile" and "Profiles on this device".
    const std::vector<std::string> block(all.begin() + 2, all.end() - 4);
    EXPECT_EQ(block, c.rows) << c.name;
  }
}

struct ImportCase {
  GrooveStatsImportState state;
  // No value means the import row must be absent, which differs from a row with empty text.
  std::optional<std::string> row;
};

TEST(AccountRows, TheImportRowTakesTheFirstLineThatApplies) {
  // The three numbers go in the order total, checked, found, so 40, 12, 0 reads as "12 of 40
  // charts". The name comes last and may be left out, as one case alone shows it.
  auto with = [](std::string import, int total, int checked, int found, std::string error,
                 bool imported, bool can, std::string name = {}) {
    GrooveStatsImportState s;
    s.Import = std::move(import);
    s.ImportTotal = total;
    s.ImportChecked = checked;
    s.ImportFound = found;
    s.ImportError = std::move(error);
    s.Imported = imported;
    s.CanImport = can;
    s.Name = std::move(name);
    return s;
  };
  // The first case has Imported and CanImport set yet shows progress, so the import's own word
  // goes before the flags. With an empty word, Imported gives "up to date", else CanImport gives
  // "coming in", and with neither there is no row.
  const std::vector<ImportCase> cases = {
      {with("running", 40, 12, 0, "", true, true),
       "      Bringing in GrooveStats scores | 12 of 40 charts [info] [dim]"},
      {with("sending", 0, 0, 0, "", false, false),
       "      Bringing in GrooveStats scores | starting [info] [dim]"},
      {with("done", 40, 40, 17, "", true, true),
       "      GrooveStats scores up to date | 17 found [info] [dim]"},
      {with("failed", 0, 0, 0, "", false, true),
       "      GrooveStats scores come in later | GrooveStats didn't answer [info] [warn] [dim]"},
      {with("failed", 0, 0, 0, "Too many asks", false, true),
       "      GrooveStats scores come in later | Too many asks [info] [warn] [dim]"},
      {with("", 0, 0, 0, "", true, true, "DANA"),
       "      GrooveStats scores up to date | from DANA [info] [dim]"},
      {with("", 0, 0, 0, "", false, true), "      GrooveStats scores coming in | [info] [dim]"},
      {with("", 0, 0, 0, "", false, false), std::nullopt},
  };
  for (const ImportCase& c : cases) {
    AccountFacts f = BaseFacts();
    f.profiles.push_back(Profile("00000001", "Dana", true));
    f.profiles.back().import = c.state;
    AccountCalls calls;
    const std::vector<std::string> all = AllShown(online::AccountRows(f, {}, calls.actions()));
    // Service, Add, Name, Unlink, then the import row when there is one.
    ASSERT_GE(all.size(), 5u);
    // Without an import row the manager row moves up to index 4, so finding it there proves the
    // absence. The size check before this keeps the index in range.
    if (c.row)
      EXPECT_EQ(all[4], *c.row) << c.state.Import;
    else
      EXPECT_EQ(all[4], "Profiles on this device |") << c.state.Import;
  }
}

TEST(AccountRows, ChoosingEachRowDoesItsPart) {
  AccountFacts f = BaseFacts();
  f.boogiestats = true;
  f.profiles.push_back(Profile("00000001", "Dana", true));
  f.profiles.push_back(Profile("00000002", "Eli", false));
  GrooveStatsLinkState gs;
  gs.Allowed = true;
  // Goes to Eli, the profile added last, so the recorded "groovestats 00000002" shows that the row
  // kept its own profile.
  f.profiles.back().groovestats = gs;
  AccountCalls calls;
  // Of the 11 rows, the service line and Dana's linked line are information and are skipped, which
  // leaves the 9 entries expected. Unlink reports on the first choice with no question open, so
  // holding it back for a second one is not the rows' work.
  for (const Look::ListRow& r : online::AccountRows(f, {}, calls.actions()))
    if (Look::Selectable(&r)) r.action(std::nullopt);
  EXPECT_EQ(calls.done, (std::vector<std::string>{"add", "unlink 00000001", "link 00000002",
                                                  "groovestats 00000002", "manage", "posting",
                                                  "rankings", "delete", "back"}));
}

TEST(AccountRows, TheCursorOpensOnAddOrOnRankings) {
  AccountCalls calls;
  AccountFacts f = BaseFacts();
  const std::vector<Look::ListRow> rows = online::AccountRows(f, {}, calls.actions());
  // Index 1 is "Add my profile", right after the service line.
  EXPECT_TRUE(rows[1].focus);
  EXPECT_EQ(Look::Identity(rows[1]), "add");
  f.credit_mode = true;
  // In credit mode nothing asks for the cursor: the list opens on the first row that can be
  // chosen, "Rankings".
  for (const Look::ListRow& r : online::AccountRows(f, {}, calls.actions())) EXPECT_FALSE(r.focus);
}

// ---- the arcade page

struct ArcadeCase {
  const char* name;
  // No value stands for a build that cannot pair; a record with Paired unset stands for a machine
  // that could pair but hasn't.
  std::optional<MachineState> machine;
  bool asked;
  std::vector<std::string> rows;
};

// Gives both names, so the title reads "Paired with Neon Pier as Cab 2"; the cases vary the
// connection word and then single fields.
MachineState Paired(std::string connection) {
  MachineState m;
  m.Paired = true;
  m.ArcadeName = "Neon Pier";
  m.Name = "Cab 2";
  m.Connection = std::move(connection);
  return m;
}

TEST(ArcadeRows, FollowTheMachineRecord) {
  const std::string unpair = "Unpair this machine | let Neon Pier go of it";
  const std::string off = "      Players can open everything, the options too | [info] [dim]";
  MachineState not_paired;
  not_paired.Error = "The service didn't answer.";
  MachineState checking = Paired("online");
  // The connection is still "online", yet the row must say "checking…" without the accent: the
  // state word goes before the connection.
  checking.State = "checking";
  MachineState on = Paired("online");
  on.ArcadeMode = true;
  // Adds the line about the service hearing of it later, while Kept = false on the next line adds
  // the warning row under the title. Each extra row has its own flag.
  on.ArcadeModeUnsent = true;
  on.Kept = false;
  MachineState releasing = Paired("offline");
  // Replaces the unpair row with an information row, so the request can't be chosen a second time
  // while it runs.
  releasing.Unpairing = "asking";
  // With both names empty the texts fall back to "an arcade" and "this machine". The connection
  // word "satellite" has no wording of its own and is shown as it came.
  MachineState nameless = Paired("satellite");
  nameless.ArcadeName.clear();
  nameless.Name.clear();
  // Neighbouring string literals join into one row where no comma stands between them, so a comma
  // added or lost at a line break changes the number of rows expected.
  const std::vector<ArcadeCase> cases = {
      {"a build that cannot pair",
       std::nullopt,
       false,
       {"Pairing with an arcade isn't in this version of Quorlavine | update Quorlavine first "
        "[info] [warn]",
        "Back |"}},
      {"not paired, with an error",
       not_paired,
       false,
       {"Not paired | with no arcade on online.quorlavine.example [info] [accent]",
        "The service didn't answer. | [info] [warn]",
        "Pair with an arcade | a code a manager claims on the website",
        "Arcade mode | once the machine is paired [info] [dim]", "Back |"}},
      {"paired and online",
       Paired("online"),
       false,
       {"Paired with Neon Pier as Cab 2 | online [info] [accent]", "Arcade mode | Off", off, unpair,
        "Back |"}},
      {"checking",
       checking,
       false,
       {"Paired with Neon Pier as Cab 2 | checking… [info]", "Arcade mode | Off", off, unpair,
        "Back |"}},
      {"another copy connected",
       Paired("elsewhere"),
       true,
       {"Paired with Neon Pier as Cab 2 | offline: another copy of this machine is connected as "
        "it [info] [warn]",
        "Arcade mode | Off", off, "Unpair this machine? | choose again to unpair it [warn]",
        "Back |"}},
      {"arcade mode on, unsent, kept until the game closes",
       on,
       false,
       {"Paired with Neon Pier as Cab 2 | online [info] [accent]",
        "This system keeps the pairing only until the game closes | [info] [warn]",
        "Arcade mode | On",
        "      Players can't open the options, the song library, edit mode or Exit | [info] [dim]",
        "      The operator's button opens the options | [info] [dim]",
        "      online.quorlavine.example hears of it once the machine is online | [info] [dim]",
        unpair, "Back |"}},
      {"being released",
       releasing,
       false,
       {"Paired with Neon Pier as Cab 2 | offline [info]", "Arcade mode | Off", off,
        "Unpairing… | [info] [dim]", "Back |"}},
      {"unnamed, with a connection word of its own",
       nameless,
       false,
       {"Paired with an arcade as this machine | satellite [info]", "Arcade mode | Off", off,
        "Unpair this machine | let the arcade go of it", "Back |"}},
  };
  for (const ArcadeCase& c : cases)
    EXPECT_EQ(AllShown(online::ArcadeRows(c.machine, c.asked, "online.quorlavine.example", {})),
              c.rows)
        << c.name;
}

TEST(ArcadeRows, LeftRightAndStartAllToggleArcadeMode) {
  int toggles = 0;
  online::ArcadeActions act;
  act.toggle = [&toggles] { ++toggles; };
  // The row is found by its identity, not its position. If it were missing, the count would stay 0
  // and the check for 3 would still fail.
  for (const Look::ListRow& r : online::ArcadeRows(Paired("online"), false, "site", act))
    if (Look::Identity(r) == "arcade mode") {
      r.action(std::nullopt);
      // The direction makes no difference: with two settings, left and right both switch to the
      // other one. Start, left and right make the 3 toggles.
      r.adjust(-1);
      r.adjust(1);
    }
  EXPECT_EQ(toggles, 3);
}

struct PairCase {
  const char* state;
  std::string error;
  bool touch;
  std::string text;
  online::PairTone tone;
  // Whether a new code may be asked for in this state. It is separate from the text: "cancelled"
  // and "none" show nothing but still allow one.
  bool new_code;
};

TEST(PairingStatus, EachStateHasItsLine) {
  using online::PairTone;
  // The time comes from the 599.7 seconds set in the loop: cut to 599, that is 9 minutes and 59
  // seconds, not rounded up to 10:00.
  const std::string waiting =
      "A manager of the arcade opens this page signed in, picks the arcade and names this "
      "machine. 9:59 left.";
  // An error while waiting is added on a new line and the tone stays normal. After "failed", the
  // error or "No code came." is followed by two spaces and the prompt, which says Tap or Start by
  // the touch flag. An unknown word gives no text and no new code.
  const std::vector<PairCase> cases = {
      {"asking", "", false, "Getting a code…", PairTone::Normal, false},
      {"waiting", "", false, waiting, PairTone::Normal, false},
      {"waiting", "Slow network", false, waiting + "\nSlow network", PairTone::Normal, false},
      {"paired", "", false, "Paired with Neon Pier as Cab 2.", PairTone::Success, false},
      {"expired", "", false,
       "The code ran out before a manager claimed it. Press Start for a new code.",
       PairTone::Failure, true},
      {"collected", "", true,
       "That code's machine was paired already, but this machine didn't hear. Tap for a new code.",
       PairTone::Failure, true},
      {"failed", "", false, "No code came.  Press Start for a new code.", PairTone::Failure, true},
      {"failed", "Refused", true, "Refused  Tap for a new code.", PairTone::Failure, true},
      {"cancelled", "", false, "", PairTone::Normal, true},
      {"none", "", false, "", PairTone::Normal, true},
      {"odd", "", false, "", PairTone::Normal, false},
  };
  for (const PairCase& c : cases) {
    // Uses the paired record for every state, since the "paired" line needs both names; the other
    // lines follow Pairing.State although Paired is true.
    MachineState m = Paired("online");
    m.Pairing.State = c.state;
    m.Pairing.Error = c.error;
    m.Pairing.SecondsLeft = 599.7;
    const online::PairStatus s = online::PairingStatus(m, c.touch);
    EXPECT_EQ(s.text, c.text) << c.state;
    EXPECT_EQ(s.tone, c.tone) << c.state;
    EXPECT_EQ(s.new_code, c.new_code) << c.state;
  }
}

TEST(OutsideLinks, OnlySecureAddressesOnTheServiceHostGoToTheBrowser) {
  struct Case {
    const char* url;
    bool opens;
  };
  // The host must match as a whole, ignoring case, and may be followed directly by a path or
  // query. The fourth address begins with the right host and the fifth has it in its path, so a
  // prefix or substring test would wrongly accept them. A user name or port also rules an address
  // out.
  const std::vector<Case> cases = {
      {"https://arrowcloud.example/link/1", true},
      {"https://ArrowCloud.example?x=1", true},
      {"http://arrowcloud.example/link/1", false},
      {"https://arrowcloud.example.evil.example/link", false},
      {"https://evil.example/arrowcloud.example", false},
      {"https://user@arrowcloud.example/link", false},
      {"https://arrowcloud.example:8443/link", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(online::BrowserMayOpen(c.url, "arrowcloud.example"), c.opens) << c.url;
  // An empty service host matches nothing, so no address opens while the host isn't known.
  EXPECT_FALSE(online::BrowserMayOpen("https://arrowcloud.example/", ""));
}

TEST(OutsideLinks, TimeLeftIsWholeMinutesAndSeconds) {
  // Fractions are cut off, so 59.99 gives "0:59"; seconds are padded to two digits, so 61 gives
  // "1:01"; and a time already past stays at "0:00".
  const std::vector<std::pair<double, std::string>> cases = {
      {600, "10:00"}, {59.99, "0:59"}, {61, "1:01"}, {0.4, "0:00"}, {-5, "0:00"}};
  for (const auto& c : cases) EXPECT_EQ(online::TimeLeft(c.first), c.second) << c.first;
}

}  // namespace
}  // namespace qlv
