/*
 * Turns the online client's state into one list of rows and carries out what choosing a row asks
 * for. AccountRows works purely from its inputs: a snapshot of facts, the open questions and the
 * callbacks. The page scans the local profiles when it is built, then takes a new snapshot each
 * time the list wants its rows. Callbacks change the question slots, the client or the
 * preferences, or move to another screen, and a refresh afterwards makes the list show the result.
 */
#include "online/account_page.hpp"

#include <memory>
#include <utility>

#include "core/notefield.hpp"
#include "core/screen_names.hpp"
#include "core/typed_reads.hpp"
#include "frontend/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/rows_list.hpp"
#include "look/titles.hpp"
#include "online/outside_links.hpp"
#include "online/overlay_screen.hpp"
#include "online/remote_profiles.hpp"
#include "online/sign_in_screen.hpp"
#include "platform/display.hpp"
#include "platform/messages.hpp"
#include "platform/players.hpp"
#include "platform/preferences.hpp"
#include "platform/screens.hpp"
#include "players/offline_client.hpp"
#include "scene/frame.hpp"

namespace qlv::online {

using Look::ListRow;

namespace {

constexpr const char* kSubRow = "      ";  // six blanks set a row in under its profile's name

ListRow Row(std::string text, std::string value = {}) {
  ListRow r;
  r.text = std::move(text);
  r.value = std::move(value);
  return r;
}

ListRow InfoRow(std::string text, std::string value = {}, bool warn = false) {
  ListRow r = Row(std::move(text), std::move(value));
  r.info = true;
  r.warn = warn;
  return r;
}

// The key names the row apart from its text, which changes as questions are asked. The player who
// chose the row is dropped here, so a row that needs to know sets its action directly. An empty
// act is skipped, since calling an empty std::function throws.
ListRow Choice(std::string text, std::string value, std::string key, std::function<void()> act) {
  ListRow r = Row(std::move(text), std::move(value));
  r.key = std::move(key);
  r.action = [act = std::move(act)](std::optional<PlayerNumber>) {
    if (act) act();
  };
  return r;
}

// The counts go in as doubles, the number form Value is given here: 12 and 40 with "%d of %d
// charts" give "12 of 40 charts".
std::string Counted(const char* format, int a, int b) {
  return FormatPrintf(format, {Value(static_cast<double>(a)), Value(static_cast<double>(b))});
}

// The import row, from the first line that applies; nothing when none does.
std::optional<ListRow> ImportRow(const GrooveStatsImportState& s) {
  auto sub = [](const char* text, std::string value, bool warn = false) {
    ListRow r = InfoRow(std::string(kSubRow) + text, std::move(value), warn);
    r.dim = true;
    return r;
  };
  const std::string from = s.Name.empty() ? std::string() : "from " + s.Name;
  if (s.Import == "sending" || s.Import == "running")
    return sub("Bringing in GrooveStats scores",
               s.ImportTotal > 0 ? Counted("%d of %d charts", s.ImportChecked, s.ImportTotal)
                                 : std::string("starting"));
  // Import is looked at before the Imported flag, so a finished run shows its count, such as "7
  // found". The two flags below matter when Import holds none of the words tested above them.
  if (s.Import == "done")
    return sub("GrooveStats scores up to date",
               FormatPrintf("%d found", {Value(static_cast<double>(s.ImportFound))}));
  if (s.Import == "failed")
    return sub("GrooveStats scores come in later",
               s.ImportError.empty() ? std::string("GrooveStats didn't answer") : s.ImportError,
               true);
  if (s.Imported) return sub("GrooveStats scores up to date", from);
  if (s.CanImport) return sub("GrooveStats scores coming in", from);
  return std::nullopt;
}

std::string LinkedAs(const std::string& name) {
  return name.empty() ? std::string("linked") : "linked as " + name;
}

// The question row of a kind: the warning look and its words while asked about, else dim.
void Asked(ListRow& r, bool asked, const std::string& otherwise) {
  // Writes over whatever value the row had, which is why callers pass the text here and not to
  // Choice. Exactly one of warn and dim ends up set.
  r.warn = asked;
  r.dim = !asked;
  r.value = asked ? std::string("choose again to unlink") : otherwise;
}

// Adds one profile's rows in a fixed order: account, GrooveStats, ArrowCloud. The outside services
// follow their own states, so a profile without an account can still show them. Keys and question
// slots use the folder, so two profiles of the same name stay apart.
void ProfileBlock(std::vector<ListRow>& rows, const AccountFacts& f, const AccountFacts::Profile& p,
                  const AccountQuestions& asked, const AccountActions& act) {
  const ShownAddresses& at = f.addresses;
  if (p.linked) {
    ListRow name = InfoRow(p.name, "linked to " + p.account_name.value_or("your account"));
    name.accent = true;
    rows.push_back(std::move(name));
    const bool asking = asked.unlink == p.dir;
    // The lambda copies the callback and the profile, because the facts behind p are gone by the
    // time the row is chosen. The callback has to be set: the guard in Choice sees this wrapper,
    // which is never empty.
    ListRow unlink = Choice("Unlink " + p.name + (asking ? "?" : ""), {}, "unlink " + p.dir,
                            [f = act.unlink, p] { f(p); });
    Asked(unlink, asking, {});
    rows.push_back(std::move(unlink));
    if (p.import)
      if (std::optional<ListRow> import = ImportRow(*p.import)) rows.push_back(std::move(*import));
  } else {
    rows.push_back(Choice(p.name, "not linked: link it to an account", "link " + p.dir,
                          [f = act.link, p] { f(p); }));
  }
  // With neither Linked nor Allowed there is no row. An existing link still shows when Allowed is
  // off, so it can be removed.
  if (const auto& gs = p.groovestats; gs && (gs->Linked || gs->Allowed)) {
    const std::string key = "groovestats " + p.dir;
    if (gs->Linked) {
      const bool asking = asked.groovestats == p.dir;
      ListRow r = Choice(std::string(kSubRow) + "GrooveStats" + (asking ? ": unlink?" : ""), {},
                         key, [f = act.groovestats, p] { f(p); });
      Asked(r, asking,
            LinkedAs(gs->Name) + (gs->PadPlayer ? "" : " · not posting: not set as a pad player"));
      rows.push_back(std::move(r));
    } else {
      ListRow r = Choice(std::string(kSubRow) + "Link GrooveStats",
                         "post scores to " + at.groovestats + " too", key,
                         [f = act.groovestats, p] { f(p); });
      r.dim = true;
      rows.push_back(std::move(r));
    }
  }
  if (const auto& ac = p.arrowcloud; ac && (ac->Linked || ac->Allowed)) {
    const std::string key = "arrowcloud " + p.dir;
    const bool invalid = ac->Link == "invalid";
    // A link marked "invalid" gets the link row while linking is allowed; otherwise it keeps the
    // row that unlinks. The arrowcloud action in Build makes the same test and has to agree, or
    // choosing a row would do something other than its text says.
    if (ac->Linked && !(invalid && ac->Allowed)) {
      const bool asking = asked.arrowcloud == p.dir;
      std::string value = LinkedAs(ac->Name);
      if (!ac->Allowed)
        value += " · not posting: it comes with a Quorlavine account it's on for";
      else if (ac->Kept > 0)
        value += FormatPrintf(" · %d to send", {Value(static_cast<double>(ac->Kept))});
      ListRow r = Choice(std::string(kSubRow) + "ArrowCloud" + (asking ? ": unlink?" : ""), {}, key,
                         [f = act.arrowcloud, p] { f(p); });
      Asked(r, asking, value);
      rows.push_back(std::move(r));
    } else {
      ListRow r = Choice(std::string(kSubRow) + "Link ArrowCloud",
                         invalid ? std::string("link it again: ArrowCloud no longer takes its key")
                                 : "post scores to " + at.arrowcloud + " too",
                         key, [f = act.arrowcloud, p] { f(p); });
      r.warn = invalid;
      r.dim = !invalid;
      rows.push_back(std::move(r));
    }
  }
}

}  // namespace

// Rows appear in the order pushed. Outside credit and arcade mode, with BoogieStats off, two
// unlinked profiles without outside services give eight: the address, the add row, two link rows,
// the profile manager, Rankings, deletion and Back.
std::vector<ListRow> AccountRows(const AccountFacts& f, const AccountQuestions& asked,
                                 const AccountActions& act) {
  std::vector<ListRow> rows;
  if (f.update_required)
    rows.push_back(InfoRow("A newer Quorlavine is out", "update to play online", true));
  else if (f.online)
    rows.push_back(InfoRow(f.addresses.site, "connected"));
  else
    rows.push_back(InfoRow(f.addresses.site, "can't be reached: check the network", true));

  if (f.credit_mode) {
    rows.push_back(InfoRow("On this cabinet players sign in when they start a game."));
  } else {
    ListRow add = Choice("Add my profile", "sign in with your phone", "add", act.add);
    add.focus = true;
    rows.push_back(std::move(add));
    for (const AccountFacts::Profile& p : f.profiles) ProfileBlock(rows, f, p, asked, act);
    if (!f.arcade_mode) {
      // Built without Choice because the manage action needs the player who chose the row.
      ListRow manage = Row("Profiles on this device");
      manage.key = "manage";
      manage.action = act.manage;
      rows.push_back(std::move(manage));
      if (f.boogiestats.value_or(false))
        rows.push_back(Choice("GrooveStats posts go",
                              f.via_boogiestats
                                  ? "through BoogieStats (" + f.addresses.boogiestats + ")"
                                  : std::string("straight to GrooveStats"),
                              "service", act.posting));
    }
  }
  rows.push_back(Choice("Rankings", {}, "rankings", act.rankings));
  ListRow remove = Choice("Delete a Quorlavine account", "for good", "delete", act.remove);
  remove.dim = true;
  rows.push_back(std::move(remove));
  rows.push_back(Choice("Back", {}, "Back", act.back));
  return rows;
}

ShownAddresses ShownAddressesOf(const OnlineContext& cx) {
  auto setting = [&cx](const char* key, const char* fallback) {
    return MetricText(cx.system, kAccountSection, key, fallback);
  };
  // Filled by position, and each member is a string, so the order must stay that of
  // ShownAddresses: a swap would still compile.
  return {remote::SiteAddress(cx), setting("GrooveStatsAddress", "groovestats.example"),
          setting("ArrowCloudAddress", "arrowcloud.example"),
          setting("BoogieStatsAddress", "boogiestats.example")};
}

AccountFacts ReadAccountFacts(const OnlineContext& cx,
                              const std::vector<LinkedProfileEntry>& profiles) {
  OnlineClient& client = Quorlavine(cx.system);
  AccountFacts f;
  f.update_required = UpdateRequired(cx);
  f.online = client.IsOnline();
  f.credit_mode = cx.functions.call_or(fn::CreditMode, client.IsCreditMode());
  f.arcade_mode = ArcadeMode(cx);
  f.boogiestats = client.IsAccountFeatureOn("boogiestats");
  f.via_boogiestats = EnginePrefText(cx.system, kGrooveStatsServicePreference) == "BoogieStats";
  f.addresses = ShownAddressesOf(cx);
  for (const LinkedProfileEntry& e : profiles) {
    AccountFacts::Profile& p = f.profiles.emplace_back();
    p.name = e.name;
    p.dir = e.dir;
    p.id = e.id;
    // Forget clears the token of a record it signs out, so having a record doesn't prove a link;
    // the token must be there too.
    const Record account = e.account(cx);
    p.linked = account && !account->token.empty();
    if (p.linked) p.account_name = AccountName(account.get());
    p.import = client.GetProfileGrooveStats(e.id);
    p.groovestats = client.GetProfileGrooveStatsLink(e.id);
    p.arrowcloud = client.GetProfileArrowCloud(e.id);
  }
  return f;
}

namespace {

// The page while it is up: the profiles as last scanned and the three question slots.
class AccountPage : public std::enable_shared_from_this<AccountPage> {
 public:
  explicit AccountPage(const OnlineContext& cx) : cx_(cx) {}

  std::unique_ptr<scene::Frame> Build();
  void Enter() {}
  // GoTo does nothing after this, so a late callback can't move on from a page already left.
  void Exit() { leaving_ = true; }

 private:
  std::vector<ListRow> Rows();
  void Refresh() const {
    if (list_ && *list_) (*list_)->playcommand("Refresh");
  }
  // An outside service's row: a linked one asks, then unlinks; else its link screen opens.
  void Outside(const AccountFacts::Profile& profile, OutsideService service, bool linked,
               std::optional<std::string>& asked) {
    OnlineClient& client = Quorlavine(cx_.system);
    const bool arrowcloud = service == OutsideService::ArrowCloud;
    if (!linked) {
      OutsideTargetOf(cx_, service) = OutsideTarget{profile.id, profile.name, kAccountPage};
      GoTo(arrowcloud ? kArrowCloudScreen : kGrooveStatsScreen);
    } else if (asked != profile.dir) {
      // The first choice only records the folder. If the slot held another profile's folder, the
      // question moves here and that profile stays linked.
      asked = profile.dir;
    } else {
      asked.reset();
      if (arrowcloud)
        client.UnlinkProfileArrowCloud(profile.id);
      else
        client.UnlinkProfileGrooveStats(profile.id);
    }
  }
  void GoTo(const std::string& screen) {
    // One move per visit: two choices in quick succession would otherwise ask for two screens.
    if (leaving_) return;
    leaving_ = true;
    cx_.screens.go_to(screen);
  }

  const OnlineContext& cx_;
  std::vector<LinkedProfileEntry> profiles_;
  AccountQuestions asked_;
  AccountActions act_;
  bool leaving_ = false;
  // A shared slot holding a plain pointer. The ready callback owns the slot too, so it can fill it
  // in without holding the page.
  std::shared_ptr<scene::Frame*> list_ = std::make_shared<scene::Frame*>(nullptr);
};

std::vector<ListRow> AccountPage::Rows() {
  return AccountRows(ReadAccountFacts(cx_, profiles_), asked_, act_);
}

// The page must already be owned by a shared_ptr: weak_from_this is empty otherwise, and then no
// action would do anything.
std::unique_ptr<scene::Frame> AccountPage::Build() {
  // Clears the way back that the manage action sets when it opens the profile manager.
  cx_.profiles_back.reset();
  profiles_ = ScanProfiles(cx_);
  RefreshConfig(cx_);

  // Weak because act_ belongs to the page: a shared pointer stored there would keep the page alive
  // for good.
  std::weak_ptr<AccountPage> weak = weak_from_this();
  // Every action finds the page again, and does nothing once it is gone.
  auto with = [weak](auto fn) {
    return [weak, fn](auto&&... args) {
      // The lock keeps the page alive until both the action and the refresh have run. The refresh
      // follows even when fn returned early, so a question just asked shows up at once.
      if (std::shared_ptr<AccountPage> page = weak.lock()) {
        fn(*page, args...);
        page->Refresh();
      }
    };
  };
  act_.add = with([](AccountPage& p) {
    SignInTargetOf(p.cx_) = SignInScreenTarget{.add = true, .back = kAccountPage};
    p.GoTo(kSignInScreen);
  });
  act_.link = with([](AccountPage& p, const AccountFacts::Profile& profile) {
    SignInTargetOf(p.cx_) =
        SignInScreenTarget{.dir = profile.dir, .name = profile.name, .back = kAccountPage};
    p.GoTo(kSignInScreen);
  });
  act_.unlink = with([](AccountPage& p, const AccountFacts::Profile& profile) {
    if (p.asked_.unlink != profile.dir) {
      p.asked_.unlink = profile.dir;
      return;
    }
    p.asked_.unlink.reset();
    // Forget replaces the account records but not profiles_, so the loop's entries stay valid, and
    // the new scan waits until the loop is over. An entry without a record hands over null, which
    // Forget ignores.
    for (const LinkedProfileEntry& e : p.profiles_)
      if (e.dir == profile.dir) Forget(p.cx_, e.account(p.cx_));
    p.profiles_ = ScanProfiles(p.cx_);
  });
  act_.groovestats = with([](AccountPage& p, const AccountFacts::Profile& profile) {
    // Taken from the copy the row was built with, so the choice acts on what the row showed.
    const bool linked = profile.groovestats && profile.groovestats->Linked;
    p.Outside(profile, OutsideService::GrooveStats, linked, p.asked_.groovestats);
  });
  act_.arrowcloud = with([](AccountPage& p, const AccountFacts::Profile& profile) {
    const auto& ac = profile.arrowcloud;
    const bool linked = ac && ac->Linked && !(ac->Link == "invalid" && ac->Allowed);
    p.Outside(profile, OutsideService::ArrowCloud, linked, p.asked_.arrowcloud);
  });
  act_.manage = with([](AccountPage& p, std::optional<PlayerNumber> pn) {
    p.cx_.profiles_back = kAccountPage;
    // The profile manager's cursor belongs to a joined player.
    if (!p.cx_.players.is_side_joined(PlayerNumber::P1) &&
        !p.cx_.players.is_side_joined(PlayerNumber::P2))
      p.cx_.players.join_player(pn.value_or(PlayerNumber::P1));
    p.GoTo(kManageProfilesScreen);
  });
  // Flips between the two words and saves at once. The refresh that follows reads the preference
  // again, so the row's value changes with it.
  act_.posting = with([](AccountPage& p) {
    const bool via = EnginePrefText(p.cx_.system, kGrooveStatsServicePreference) == "BoogieStats";
    p.cx_.prefs.set(kGrooveStatsServicePreference,
                    Value(std::string(via ? "GrooveStats" : "BoogieStats")));
    p.cx_.prefs.save();
  });
  act_.rankings = with([](AccountPage& p) {
    p.cx_.rankings_back = kAccountPage;
    p.GoTo(kScreenQuorlavineRankings);
  });
  act_.remove = with([](AccountPage& p) { p.GoTo(kDeleteAccountScreen); });
  act_.back = with([](AccountPage& p) { p.GoTo(p.cx_.branch.ask("TitleMenu")); });

  const bool portrait = IsPortraitScreen(cx_.system);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Account"));
  root->add(Look::Header(cx_.system, {.title = cx_.theme.get_string(kAccountSection, "Title"),
                                      .color = Look::Colors.Cyan}));
  Look::RowsArgs args;
  args.rows = [weak] {
    std::shared_ptr<AccountPage> page = weak.lock();
    return page ? page->Rows() : std::vector<ListRow>{};
  };
  args.back = [weak](std::optional<PlayerNumber>) {
    if (std::shared_ptr<AccountPage> page = weak.lock())
      page->GoTo(page->cx_.branch.ask("TitleMenu"));
  };
  // In portrait the list starts 40 past the bottom of the back button, and at 140 or more: a
  // button ending at 120 gives 160, one ending at 60 gives 140.
  args.top = portrait ? std::max(140.0, Look::BackButtonBottom(cx_.system) + 40) : 104;
  args.count = 12;
  args.ready = [list = list_](scene::Frame& frame) { *list = &frame; };
  scene::Frame& list = root->add(Look::MakeRowsList(cx_.system, std::move(args)));
  // The outside links' news refreshes the rows as QuorlavineChanged does.
  for (const char* message : {kQuorlavineArrowCloudChanged, kQuorlavineGrooveStatsChanged})
    list.on(message, [](scene::Actor& self) { self.playcommand("Refresh"); });
  return root;
}

}  // namespace

void InstallAccountPage(const OnlineContext& cx) {
  InstallOverlayScreen<AccountPage>(cx, kAccountPage);
}

}  // namespace qlv::online
