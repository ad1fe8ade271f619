/*
 * Builds the operator's Wi-Fi page out of rows that are made anew from the Wi-Fi service's state
 * at each refresh. Rows picks what to show from the service, its management switch, its permission
 * and the current view, and one shared Page carries the view, the refusal text and the read timers
 * between builds. A row's action calls the service, and the service's "WifiChanged" message brings
 * the next refresh. Timers mark reads as due, and Update makes them while management is on.
 */
#include "operator/wifi_page.hpp"

#include <memory>

#include "core/screen_names.hpp"
#include "look/look.hpp"
#include "operator/device_page.hpp"
#include "platform/screens.hpp"
#include "platform/wifi.hpp"
#include "scene/frame.hpp"
#include "scene/timers.hpp"

namespace qlv::WifiPage {

using namespace DevicePage::Shorthands;

namespace {

constexpr const char* kScreen = kScreenQuorlavineWifi;
// StatusLines compares the service's busy text with this one exactly, so a scan is recognised only
// while both are spelled alike.
constexpr const char* kLooking = "Looking for networks";

enum class View { Main, Network, Address };

// Held by shared_ptr: the row actions, the prompts' callbacks and the layer's handlers each keep a
// share, so it outlives the call that made them.
struct Page : DevicePage::Views<View> {
  using Views::Views;
  // Why the service refused a country or an addressing. While set, it stands in place of the last
  // result and the error in StatusLines.
  std::optional<std::string> notice;
  // The reads fall due on these timers and are made once management is on.
  scene::Timer status_timer, scan_timer;
  // Set by the timers and cleared by Update only when it makes the read, so a due read waits here
  // while management is off.
  bool status_due = false, scan_due = false;
  // The permission as last seen; a change from false to true makes Update scan at once.
  bool allowed = false;

  // Null when there is no service or it isn't available. Callbacks ask again through this instead
  // of keeping the pointer, since they run long after the rows were built.
  Wifi* wifi() const {
    Wifi* w = cx.wifi;
    return w && w->IsAvailable() ? w : nullptr;
  }

 private:
  void shown() override { notice.reset(); }
};

}  // namespace

// An empty status means none has been read yet, which is told apart from a state of "not
// connected". A connection to "Home" at signal 70 reads as the name, a dot and "70%"; a state not
// named here falls through to "not connected".
std::string ConnectionText(const std::optional<WifiStatus>& status) {
  if (!status) return "finding out\xE2\x80\xA6";
  if (status->State == "connected") {
    // A cable is settled first, because the text below speaks of a network name and a signal.
    if (status->Kind == "ethernet") return "a network cable";
    return Format(
        "%s \xC2\xB7 %d%%",
        {Value(status->Ssid.empty() ? std::string("Wi-Fi") : status->Ssid), Value(status->Signal)});
  }
  if (status->State == "connecting") return "connecting\xE2\x80\xA6";
  if (status->State == "off") return "Wi-Fi is off";
  if (status->State == "unavailable") return "no network here";
  return "not connected";
}

std::string AddressText(const std::optional<WifiStatus>& status) {
  if (!status || status->Address.empty()) return "none yet";
  return Format("%s \xC2\xB7 %s", {Value(status->Address),
                                   Value(status->Manual ? "set by hand" : "from the network")});
}

// Words the last result, with the system's later answer taken into account when the action was
// "asked". The order matters: a declined or failed answer is tested before Ok, so it warns even if
// the asking itself succeeded.
std::optional<ResultLine> ResultRow(const WifiResult& r, const std::optional<WifiStatus>& status) {
  // The answer counts for "asked" alone; otherwise one left from an earlier question would colour
  // the result of a later forget or address change.
  const std::string answer = r.Action == "asked" && status ? status->JoinAnswer : std::string();
  const std::string& s = r.Ssid;
  if (answer == "declined")
    return ResultLine{s + " wasn't joined: the system's question was turned down", true};
  if (answer == "failed")
    return ResultLine{s + ": the system couldn't join it (is the password right?)", true};
  // A failure without a network name shows the bare error; with "Home" and "timed out" it reads
  // "Home: timed out".
  if (!r.Ok) return ResultLine{s.empty() ? r.Error : s + ": " + r.Error, true};
  if (r.Action == "join") return ResultLine{"Joined " + s, false};
  if (r.Action == "asked") {
    // Being connected to the asked network counts as joined, whatever answer has come, so this is
    // tested before the remaining answers.
    const bool on_it = status && status->State == "connected" && status->Ssid == s;
    if (answer == "joined" || on_it) return ResultLine{"Joined " + s, false};
    if (answer == "settings")
      return ResultLine{"Choose " + s + " in the system's Wi-Fi settings", false};
    if (answer == "returned") return ResultLine{s + " isn't joined", false};
    if (answer == "saved")
      return ResultLine{"The system saved " + s + ": it joins once it's in range", false};
    // No answer yet, or one not named above: the question is taken as still open.
    return ResultLine{"The system is asking to join " + s, false};
  }
  if (r.Action == "forget") return ResultLine{"Forgot " + s, false};
  if (r.Action == "address") return ResultLine{"The new address is in use", false};
  if (r.Action == "country") return ResultLine{"The Wi-Fi country is " + s, false};
  return ResultLine{"Done", false};
}

namespace {

// Adds what the service is doing, then either the page's own refusal or the service's last result
// and error. All three views use it.
void StatusLines(const Page& page, Wifi& w, const std::optional<WifiStatus>& status,
                 std::vector<ListRow>& rows) {
  const std::string busy = w.GetBusy();
  // Only the first scan shows its busy row. Once HasScanned is true the repeat scans pass without
  // one, so the list doesn't jump each time they run.
  if (!busy.empty() && !(busy == kLooking && w.HasScanned()))
    rows.push_back(Accent(busy + "\xE2\x80\xA6"));
  if (page.notice) {
    rows.push_back(Warn(*page.notice));
    return;
  }
  // The last result is held back while something is under way, as it tells of an earlier action.
  if (auto result = w.GetLastResult(); result && busy.empty())
    if (auto line = ResultRow(*result, status))
      rows.push_back(line->warn ? Warn(line->text) : Dim(line->text));
  if (const std::string error = w.GetError(); !error.empty()) rows.push_back(Warn(error));
}

// JoinNetwork joins a saved network without asking, so this is the way to give such a network a
// different password.
void AskNewPassword(const std::shared_ptr<Page>& page, const std::string& ssid) {
  DevicePage::Ask(page->cx, Format("The new password for %s", {Value(ssid)}), "", 64, true,
                  [page, ssid](const std::string& typed) {
                    if (Wifi* w = page->wifi()) w->Join(ssid, typed, false);
                    page->show(View::Main);
                    page->refresh();
                  });
}

// Joins at once with an empty password when none has to be typed here, else asks for it first. A
// saved "Home" joins straight away; an unsaved one with a password brings the prompt.
void JoinNetwork(const std::shared_ptr<Page>& page, const WifiNetwork& n,
                 const WifiAbilities& abilities) {
  // A refusal left standing would make StatusLines return before it shows this join's result.
  page->notice.reset();
  Wifi* w = page->wifi();
  if (!w) return;
  if (n.Known || !n.Secure || abilities.JoinsInSettings) {
    w->Join(n.Ssid, "", false);
    page->show(View::Main);
    return;
  }
  // Copied, because the prompt's callback runs after this call has returned and can't rely on the
  // reference.
  const std::string ssid = n.Ssid;
  DevicePage::Ask(page->cx, Format("The password for %s", {Value(ssid)}), "", 64, true,
                  [page, ssid](const std::string& typed) {
                    if (Wifi* wifi = page->wifi()) wifi->Join(ssid, typed, false);
                    page->show(View::Main);
                    page->refresh();
                  });
}

// Asks for the name, then for the password in a second prompt opened from the first one's
// callback. An empty name ends it there, while an empty password goes on to Join, for an open
// network. The last argument, true, sets this apart from joins of listed networks.
void JoinHidden(const std::shared_ptr<Page>& page) {
  DevicePage::Ask(
      page->cx, "The hidden network's name", "", 32, false, [page](const std::string& name) {
        if (name.empty()) return;
        DevicePage::Ask(page->cx,
                        Format("The password for %s (none for an open network)", {Value(name)}), "",
                        64, true, [page, name](const std::string& password) {
                          if (Wifi* w = page->wifi()) w->Join(name, password, true);
                          page->show(View::Main);
                          page->refresh();
                        });
      });
}

// SetCountry answers at once, unlike a join, so its refusal is kept as the notice. The typed text
// is passed on as it is, and the service decides whether it is a country.
void AskCountry(const std::shared_ptr<Page>& page, const std::string& current) {
  DevicePage::Ask(page->cx,
                  "The country the machine is in, as two letters (US, GB, DE\xE2\x80\xA6)", current,
                  2, false, [page](const std::string& typed) {
                    Wifi* w = page->wifi();
                    if (!w) return;
                    const WifiAnswer answer = w->SetCountry(typed);
                    if (answer.ok)
                      page->notice.reset();
                    else
                      page->notice = answer.why;
                    page->refresh();
                  });
}

// The common end of both ways to set the addressing: an accepted change leads back to the main
// view, a refused one stays where it is with the reason shown.
void Addressed(const std::shared_ptr<Page>& page, const WifiAnswer& answer) {
  if (answer.ok) {
    page->show(View::Main);
  } else {
    page->notice = answer.why;
  }
  page->refresh();
}

// Four prompts, each opened from the callback of the one before, fill in one set of fields.
// SetAddressing is reached only from the last, so a chain that stops halfway changes nothing.
void AskByHand(const std::shared_ptr<Page>& page, const WifiStatus& s) {
  // Shared, since every callback in the chain writes to the same fields after this function has
  // returned.
  auto fields = std::make_shared<WifiAddressing>();
  fields->Manual = true;
  const OperatorContext& cx = page->cx;
  const std::string dns = s.Dns, gateway = s.Gateway;
  DevicePage::Ask(
      cx, "The machine's address (like 192.168.1.50)", s.Address, 15, false,
      [page, fields, s](const std::string& address) {
        fields->Address = address;
        DevicePage::Ask(
            page->cx, "The network's size: 24, or a mask like 255.255.255.0",
            FormatNumber(s.Prefix), 15, false, [page, fields, s](const std::string& prefix) {
              fields->Prefix = prefix;
              DevicePage::Ask(page->cx, "The router's address (empty for none)", s.Gateway, 15,
                              false, [page, fields, s](const std::string& gateway) {
                                fields->Gateway = gateway;
                                DevicePage::Ask(
                                    page->cx, "Name servers, up to three (like 1.1.1.1, 8.8.8.8)",
                                    s.Dns, 48, false, [page, fields](const std::string& dns) {
                                      fields->Dns = dns;
                                      if (Wifi* w = page->wifi())
                                        Addressed(page, w->SetAddressing(*fields));
                                    });
                              });
            });
      });
}

// Looks the chosen network up by name in the current list at each build, so its signal and state
// stay fresh. If several entries bear the name, the last one is shown.
void NetworkRows(const std::shared_ptr<Page>& page, Wifi& w, const WifiAbilities& ab,
                 const std::optional<WifiStatus>& status, std::vector<ListRow>& rows) {
  std::optional<WifiNetwork> shown;
  for (const WifiNetwork& n : w.GetNetworks())
    if (n.Ssid == page->chosen) shown = n;
  auto back = DevicePage::BackToMain(page);
  // A network can drop out of the list while its view is open; then nothing is known to act on,
  // and only the way back is offered.
  if (!shown) {
    rows.push_back(Warn(page->chosen, "not in range now"));
    rows.push_back(back);
    return;
  }
  const WifiNetwork n = *shown;
  // Connected is tested before Known, so a saved network that is in use reads "in use". A saved
  // one at signal 70 with a password reads "saved", "70%", "password".
  ListRow heading = Info(n.Ssid, Format("%s \xC2\xB7 %d%% \xC2\xB7 %s",
                                        {Value(n.Connected ? "in use"
                                               : n.Known   ? "saved"
                                                           : "not joined"),
                                         Value(n.Signal), Value(n.Secure ? "password" : "open")}));
  heading.accent = n.Connected;
  rows.push_back(heading);
  StatusLines(*page, w, status, rows);
  if (!n.Connected && ab.Join) {
    ListRow join = Action("Join",
                          ab.JoinsInSettings ? "in the system's Wi-Fi settings"
                          : ab.Approves      ? "the system asks first"
                                             : "",
                          [page, n, ab] { JoinNetwork(page, n, ab); });
    join.focus = true;
    rows.push_back(join);
  }
  // Left out where joining happens in the system's settings, as a password typed here would have
  // no use.
  if (n.Known && n.Secure && ab.Join && !ab.JoinsInSettings)
    rows.push_back(Action("Join with a new password", "",
                          [page, ssid = n.Ssid] { AskNewPassword(page, ssid); }));
  // The status describes a single connection. Without the test for "wifi", this row could open the
  // addressing of a cable instead of this network's.
  if (n.Connected && ab.Addressing && status && status->Kind == "wifi")
    rows.push_back(Action("Address", AddressText(status), [page] { page->show(View::Address); }));
  if (n.Known && ab.Forget)
    rows.push_back(
        Action("Forget this network", n.Connected ? "and leave it" : "", [page, ssid = n.Ssid] {
          if (Wifi* wifi = page->wifi()) wifi->Forget(ssid);
          page->show(View::Main);
        }));
  rows.push_back(back);
}

// Checks the connection again at each build, because it can be lost while this view is open.
void AddressRows(const std::shared_ptr<Page>& page, Wifi& w, const WifiAbilities& ab,
                 const std::optional<WifiStatus>& status, std::vector<ListRow>& rows) {
  auto back = DevicePage::BackToMain(page);
  if (!status || status->State != "connected" || !ab.Addressing) {
    rows.push_back(Warn("The machine isn't connected"));
    rows.push_back(back);
    return;
  }
  // The action below keeps this copy, so the prompts offer the values that were on screen when the
  // row was built.
  const WifiStatus s = *status;
  rows.push_back(Accent(s.Kind == "ethernet" ? "The cable's connection" : s.Ssid,
                        Format("%s/%d", {Value(s.Address), Value(s.Prefix)})));
  rows.push_back(Info("Router", s.Gateway.empty() ? "none" : s.Gateway));
  rows.push_back(Info("Name servers", s.Dns.empty() ? "none" : s.Dns));
  StatusLines(*page, w, status, rows);
  // Only Manual is set; the other fields keep their defaults, since the network supplies the
  // values.
  rows.push_back(Action("From the network", s.Manual ? "automatic (DHCP)" : "in use", [page] {
    if (Wifi* wifi = page->wifi()) {
      WifiAddressing fields;
      fields.Manual = false;
      Addressed(page, wifi->SetAddressing(fields));
    }
  }));
  rows.push_back(
      Action("Set it by hand", s.Manual ? "in use" : "", [page, s] { AskByHand(page, s); }));
  rows.push_back(back);
}

// Lists the connection, the radio, the networks and the actions, leaving out what the service's
// abilities don't cover.
void MainRows(const std::shared_ptr<Page>& page, Wifi& w, const WifiAbilities& ab,
              const std::optional<WifiStatus>& status, std::vector<ListRow>& rows) {
  const bool connected = status && status->State == "connected";
  ListRow connection = Info("Connected to", ConnectionText(status));
  connection.accent = connected;
  rows.push_back(connection);
  if (connected) {
    if (ab.Addressing)
      rows.push_back(Action("Address", AddressText(status), [page] { page->show(View::Address); }));
    else
      rows.push_back(Info("Address", AddressText(status)));
  }
  StatusLines(*page, w, status, rows);
  // The action keeps the radio state the row showed and sends its opposite: a row reading "on"
  // calls SetRadio(false).
  if (ab.Radio && status && status->WifiDevice)
    rows.push_back(Toggle("Wi-Fi", status->RadioOn ? "on" : "off", [page, on = status->RadioOn] {
      if (Wifi* wifi = page->wifi()) wifi->SetRadio(!on);
    }));
  const std::vector<WifiNetwork> networks = w.GetNetworks();
  if (!networks.empty()) rows.push_back(Dim("Networks it can see"));
  // An empty list means "none in range" only after a scan has finished, and not when the radio is
  // known to be off. With no status read yet, the finished scan alone decides.
  if (networks.empty() && w.HasScanned() && !(status && status->WifiDevice && !status->RadioOn))
    rows.push_back(Dim("No networks in range"));
  for (const WifiNetwork& n : networks) {
    ListRow row =
        Action(n.Ssid,
               Format("%d%% \xC2\xB7 %s", {Value(n.Signal), Value(n.Secure ? "password" : "open")}),
               [page, ssid = n.Ssid] { page->show(View::Network, ssid); });
    // Made from the name, not the position, so it stays the same when a new scan reorders the
    // list.
    row.key = "network " + n.Ssid;
    if (n.Connected)
      row.tag = Look::RowTag{"IN USE", Look::Colors.Cyan};
    else if (n.Known)
      row.tag = Look::RowTag{"SAVED", Look::Colors.Gold};
    rows.push_back(row);
  }
  if (ab.Join && !ab.JoinsInSettings)
    rows.push_back(
        Action("Join a network that's hidden", "by its name", [page] { JoinHidden(page); }));
  rows.push_back(Action("Look for networks again", "", [page] {
    page->notice.reset();
    if (Wifi* wifi = page->wifi()) wifi->Scan();
  }));
  // Waits for a status, which holds the current country to show and to hand to the prompt.
  if (ab.Country && status)
    rows.push_back(Action("Wi-Fi country", status->Country.empty() ? "not set" : status->Country,
                          [page, c = status->Country] { AskCountry(page, c); }));
  if (ab.SystemSettings)
    rows.push_back(Action("The system's Wi-Fi settings", "everything else", [page] {
      if (Wifi* wifi = page->wifi()) wifi->OpenSystemSettings();
    }));
}

// Passes through the gates in order: a service, management on, permission granted. Status and
// networks are asked for only behind the last one, so the views can count on all three.
std::vector<ListRow> Rows(const std::shared_ptr<Page>& page) {
  std::vector<ListRow> rows;
  Wifi* w = page->wifi();
  if (!w) {
    rows.push_back(Warn("This system keeps its network settings itself"));
    rows.push_back(DevicePage::BackToMenu(page->cx));
    return rows;
  }
  const WifiAbilities ab = w->GetAbilities();
  const bool managed = w->IsManaged();
  if (page->view == View::Main)
    rows.push_back(Toggle("Wi-Fi management", managed ? "on" : "off", [page, managed] {
      if (Wifi* wifi = page->wifi()) wifi->SetManaged(!managed);
    }));
  if (!managed) {
    rows.push_back(Dim("Turn it on to see and join networks here"));
    if (ab.SystemSettings) rows.push_back(Dim("The system asks to allow it, once"));
  } else if (!w->HasPermission()) {
    rows.push_back(Warn("Quorlavine isn't allowed to see networks"));
    ListRow allow = Action("Allow it", "the system asks", [page] {
      if (Wifi* wifi = page->wifi()) wifi->AskPermission();
    });
    allow.focus = true;
    rows.push_back(allow);
    if (ab.SystemSettings)
      rows.push_back(Action("The system's Wi-Fi settings", "", [page] {
        if (Wifi* wifi = page->wifi()) wifi->OpenSystemSettings();
      }));
  } else {
    const std::optional<WifiStatus> status = w->GetStatus();
    switch (page->view) {
      case View::Network:
        NetworkRows(page, *w, ab, status, rows);
        break;
      case View::Address:
        AddressRows(page, *w, ab, status, rows);
        break;
      case View::Main:
        MainRows(page, *w, ab, status, rows);
        break;
    }
  }
  // The other views add their own row back to the main view, so the way to the menu is offered
  // here alone.
  if (page->view == View::Main) rows.push_back(DevicePage::BackToMenu(page->cx));
  return rows;
}

// The status every 3 seconds and the networks every 30 while management is on; a read that
// fell due while it was off is made as it comes on, and the period counts again from there.
void Update(Page& page) {
  Wifi* w = page.wifi();
  if (!w || !w->IsManaged()) return;
  const bool now = w->HasPermission();
  // Permission just granted, so the networks are read now instead of after the rest of the 30
  // seconds.
  if (now && !page.allowed) page.scan_due = true;
  page.allowed = now;
  // A scan stands in for the status read too: when both are due, one Scan is made, both flags are
  // cleared and both periods start again.
  if (page.scan_due) {
    page.scan_due = page.status_due = false;
    page.scan_timer.restart();
    page.status_timer.restart();
    w->Scan();
  } else if (page.status_due) {
    page.status_due = false;
    page.status_timer.restart();
    w->Refresh();
  }
}

// Makes the page and its views. The reads begin only when "On" arrives, and without a service
// neither the timers nor the update function are set.
std::unique_ptr<scene::Frame> Layer(const OperatorContext& cx) {
  auto page = std::make_shared<Page>(cx);
  auto root = DevicePage::MakeViews(page, "WI-FI", Rows);
  root->on("On", [page](scene::Actor& self) {
    Wifi* w = page->wifi();
    if (!w) return;
    w->Scan();
    // Records permission already held, so the first Update doesn't scan again right after the line
    // above. With management off this stays false, and turning it on with permission granted then
    // brings a scan.
    page->allowed = w->IsManaged() && w->HasPermission();
    // The timers only raise flags. They are set before the update function, because Update
    // restarts them.
    page->scan_timer = self.timers().every(30, [page] { page->scan_due = true; });
    page->status_timer = self.timers().every(3, [page] { page->status_due = true; });
    self.set_update_function([page](scene::Actor&, double) { Update(*page); });
  });
  root->on("WifiChanged", [page](scene::Actor&) { page->refresh(); });
  return root;
}

}  // namespace

void InstallWifiPage(const OperatorContext& cx) {
  DevicePage::Install(cx, kScreen, Layer);
}

}  // namespace qlv::WifiPage
