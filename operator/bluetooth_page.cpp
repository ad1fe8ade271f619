/*
 * Builds the operator's Bluetooth screen as lists of rows drawn from what the Bluetooth service
 * reports at that moment. `Rows` picks the list by the service's abilities, its permission and the
 * page's view; choosing a row calls the service or changes the page. The service's news arrives as
 * "BluetoothChanged", which redraws the rows, while `Update` asks for fresh readings on two
 * timers. Both paths also go through `look_when_ready`, which starts a scan when Bluetooth becomes
 * usable. The layer's handlers and the rows' actions share one `Page`, and actions that need the
 * service ask the page for it again when pressed.
 */
#include "operator/bluetooth_page.hpp"

#include <array>
#include <memory>

#include "core/screen_names.hpp"
#include "look/look.hpp"
#include "operator/device_page.hpp"
#include "platform/bluetooth.hpp"
#include "platform/display.hpp"
#include "platform/screens.hpp"
#include "scene/frame.hpp"
#include "scene/timers.hpp"

namespace qlv::BluetoothPage {

using namespace DevicePage::Shorthands;

namespace {

constexpr const char* kScreen = kScreenQuorlavineBluetooth;
constexpr const char* kEllipsis = "\xE2\x80\xA6";
constexpr const char* kDot = " \xC2\xB7 ";
constexpr int kScanSeconds = 30;
// Seconds between reads. The busy time has to be the shorter one: `Update` does nothing until it
// has run out, so an idle time below it would have no effect.
constexpr double kBusyRead = 1.5, kIdleRead = 4;

// How to put a controller of each maker family into pairing mode; the last one is for every
// other family.
struct Tip {
  // Compared as it stands with a device's `Family`; empty in the entry for the rest.
  const char* family;
  const char* name;
  const char* how;
  // A second line of instructions, or "" for none. Never null: the row builders read its first
  // character to decide whether to show it.
  const char* more;
};
// The entry for other controllers has to stay last, because `TipFor` falls back on the array's
// end. `HelpRows` shows the tips in this order.
constexpr std::array<Tip, 5> kTips{{
    {"playstation", "PlayStation 5 and 4 controllers",
     "Hold Create (PS5) or Share (PS4) with the PS button until the light flashes", ""},
    {"xbox", "Xbox controllers",
     "Switch it on, then hold the pair button on top until the Xbox button flashes fast", ""},
    {"nintendo", "Switch Pro Controller and Joy-Con",
     "Hold the small sync button (on top, or on a Joy-Con's rail) until the lights run", ""},
    {"8bitdo", "8BitDo controllers",
     "Switch it on in this system's mode (Start with B, X, Y or A, or its mode switch: see its "
     "manual)",
     "then hold its pair button for 3 seconds"},
    {"", "Other controllers",
     "Usually: hold its pair or home button until a light flashes (see its manual)", ""},
}};

// An exact, case-sensitive match. An empty family already meets the last entry inside the loop; an
// unknown one reaches it through `back()`, so there is a tip for any input.
const Tip& TipFor(const std::string& family) {
  for (const Tip& t : kTips)
    if (family == t.family) return t;
  return kTips.back();
}

enum class View { Main, Device, Help };

// The state behind one layer, held by shared pointer in its handlers and in the rows' actions, so
// it lives as long as any of them can still run.
struct Page : DevicePage::Views<View> {
  using Views::Views;
  // Whether the list also has named devices that are neither input devices nor paired.
  bool show_all = false;
  // Readiness as last seen by `look_when_ready`; kept so that a scan starts on the change and not
  // at each reading.
  bool ready = false;
  // Since the last read: the busy read falls due, then the idle one.
  scene::Timer busy_timer, idle_timer;
  // Set by the timers and cleared together by `Update`. A flag stays up until a read is made, so
  // the busy one is normally up already when the idle one falls due.
  bool busy_due = false, idle_due = false;

  // Null both without a service and with one that isn't available, so callers need a single check.
  Bluetooth* bluetooth() const {
    Bluetooth* b = cx.bluetooth;
    return b && b->IsAvailable() ? b : nullptr;
  }
  // Looks for devices for half a minute whenever readiness rises.
  void look_when_ready() {
    Bluetooth* b = bluetooth();
    if (!b || !b->GetAbilities().Scan) return;
    const std::optional<BluetoothStatus> status = b->GetStatus();
    // A status not known yet counts as not ready. Readings of unknown, off, on, on therefore start
    // one scan, at the first "on"; switching off and on again starts another.
    const bool now = b->HasPermission() && status && status->Powered;
    const bool rose = now && !ready;
    ready = now;  // first: the scan's own message comes back here
    if (rose) b->Scan(kScanSeconds);
  }
};

// Marks the row that asks for the focus when the list is shown.
ListRow Opening(ListRow row) {
  row.focus = true;
  return row;
}

ListRow Styled(const ResultLine& line) {
  switch (line.tone) {
    case ResultLine::Tone::Warn:
      return Warn(line.text);
    case ResultLine::Tone::Accent:
      return Accent(line.text);
    case ResultLine::Tone::Dim:
      break;
  }
  return Dim(line.text);
}

// The name at the start of a sentence: a lower-case first letter in capitals.
std::string Capitalised(std::string name) {
  // Works on ASCII letters alone: "xbox pad" becomes "Xbox pad" ('x' 120 - 32 = 'X' 88), while a
  // name starting with a digit or a multi-byte letter is left as it is.
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 32);
  return name;
}

}  // namespace

// Turns the service's kind into a word for the player; a kind that isn't in the table, an empty
// one included, reads "device".
std::string KindWord(const std::string& kind) {
  static constexpr std::array<std::pair<const char*, const char*>, 10> kWords{{
      {"gamepad", "gamepad"},
      {"joystick", "joystick"},
      {"keyboard", "keyboard"},
      {"mouse", "mouse"},
      {"remote", "remote"},
      {"tablet", "drawing tablet"},
      {"input", "input device"},
      {"audio", "audio"},
      {"phone", "phone"},
      {"computer", "computer"},
  }};
  for (const auto& [k, word] : kWords)
    if (kind == k) return word;
  return "device";
}

std::string DeviceName(const BluetoothDevice& d) {
  return d.Name.empty() ? "Unnamed " + KindWord(d.Kind) : d.Name;
}

// A negative signal means there is nothing to tell and gives an empty text. The bounds belong to
// the better word: 60 is strong, 59 and 30 are fair, 29 down to 0 is weak.
std::string SignalWords(int signal) {
  if (signal < 0) return "";
  if (signal >= 60) return "strong signal";
  if (signal >= 30) return "fair signal";
  return "weak signal";
}

// Splits a six-character code for easier reading, "123456" to "123 456"; codes of other lengths
// pass unchanged.
std::string SpacedCode(const std::string& code) {
  if (code.size() != 6) return code;
  return code.substr(0, 3) + " " + code.substr(3);
}

std::string SentenceAbout(const std::string& name, const std::string& text) {
  if (name.empty()) return text;
  // The name takes the place of "It", and cutting two characters keeps the blank after it: "pad"
  // with "It didn't answer" gives "Pad didn't answer". Other texts follow the name after a dot.
  if (text.starts_with("It ")) return Capitalised(name) + text.substr(2);
  return Capitalised(name) + kDot + text;
}

std::string DeviceState(const BluetoothDevice& d) {
  // The order decides when several flags are set: pairing hides connected, and connected hides
  // paired. The signal is told for unpaired devices only.
  if (d.Pairing) return std::string("pairing") + kEllipsis;
  if (d.Connected)
    return d.Battery >= 0 ? Format("connected \xC2\xB7 %d%% battery", {Value(d.Battery)})
                          : "connected";
  if (d.Paired) return "not connected";
  const std::string signal = SignalWords(d.Signal);
  return signal.empty() ? KindWord(d.Kind) : KindWord(d.Kind) + kDot + signal;
}

// Puts the last action's outcome into one line, or gives nothing when there is nothing worth
// saying, as for an action not named here that went well.
std::optional<ResultLine> ResultRow(const BluetoothResult& r,
                                    const std::optional<BluetoothStatus>& status) {
  using L = ResultLine::Tone;
  // An "asked" result only says that the system was asked to pair; how it went comes later in the
  // status. The addresses must agree, or the answer about one device would be told of another.
  const std::string answer = r.Action == "asked" && status && status->PairAddress == r.Address
                                 ? status->PairAnswer
                                 : std::string();
  if (r.Action == "asked" && r.Ok) {
    if (answer == "paired") return ResultLine{"Paired " + r.Name, L::Dim};
    if (answer == "declined")
      return ResultLine{
          Capitalised(r.Name) + " wasn't paired: the system's question was turned down", L::Warn};
    if (answer == "failed")
      return ResultLine{Capitalised(r.Name) + " didn't pair: put it in pairing mode and try again",
                        L::Warn};
    // No final answer yet, or one that belongs to another device: the line goes on saying that
    // pairing is under way.
    return ResultLine{"Pairing " + r.Name + kEllipsis + " the system may ask to confirm",
                      L::Accent};
  }
  // Failures of whatever action end here, so the branches below deal with successes alone.
  if (!r.Ok) return ResultLine{SentenceAbout(r.Name, r.Error), L::Warn};
  if (r.Action == "pair") {
    // A pairing that succeeded can still carry a text; it is shown as a note in the accent colour
    // instead of the "ready to play" line.
    if (!r.Error.empty()) return ResultLine{SentenceAbout(r.Name, r.Error), L::Accent};
    return ResultLine{"Paired " + r.Name + ": it's ready to play", L::Dim};
  }
  if (r.Action == "connect") return ResultLine{"Connected " + r.Name, L::Dim};
  if (r.Action == "disconnect") return ResultLine{"Disconnected " + r.Name, L::Dim};
  if (r.Action == "forget") return ResultLine{"Forgot " + r.Name, L::Dim};
  // Holds only until the power is on; after that the line would be out of date and is dropped.
  if (r.Action == "turnon" && !(status && status->Powered))
    return ResultLine{"The system is asking to turn Bluetooth on", L::Dim};
  return std::nullopt;
}

namespace {

void ControllersBlock(Bluetooth& b, std::vector<ListRow>& rows) {
  const std::vector<GameControllerEntry> controllers = b.GetGameControllers();
  rows.push_back(Dim("Controllers in the game", controllers.empty() ? "none yet" : ""));
  for (const GameControllerEntry& c : controllers) rows.push_back(Info(c.Name, c.Device));
}

// The lines on what the service is doing, shared by the main and device views: work under way, a
// code to enter or compare, the way to stop pairing, then the last result and error.
void StatusLines(const std::shared_ptr<Page>& page, Bluetooth& b,
                 const std::optional<BluetoothStatus>& status, std::vector<ListRow>& rows) {
  const std::string busy = b.GetBusy();
  if (!busy.empty()) rows.push_back(Accent(busy + kEllipsis));
  if (const std::optional<BluetoothPrompt> prompt = b.GetPrompt()) {
    // "type" asks the player to enter the code on the device, "pin" reports a code already given,
    // and any other kind shows a code to compare.
    if (prompt->Kind == "type")
      rows.push_back(Accent(Format("Type %s on %s, then press Enter",
                                   {Value(SpacedCode(prompt->Code)), Value(prompt->Name)})));
    else if (prompt->Kind == "pin")
      rows.push_back(Dim(Format("%s asked for a PIN: the game gave it %s",
                                {Value(Capitalised(prompt->Name)), Value(prompt->Code)})));
    else
      rows.push_back(Dim(Format("%s should show %s", {Value(Capitalised(prompt->Name)),
                                                      Value(SpacedCode(prompt->Code))})));
  }
  const bool pairing = !b.GetPairing().empty();
  if (pairing) {
    ListRow stop = Action("Stop pairing", "", [page] {
      if (Bluetooth* bt = page->bluetooth()) bt->StopPairing();
    });
    stop.key = "stop pairing";
    rows.push_back(stop);
  }
  // The last result waits while something is running, so that an old outcome doesn't stand beside
  // new work.
  if (const std::optional<BluetoothResult> result = b.GetLastResult();
      result && busy.empty() && !pairing)
    if (const std::optional<ResultLine> line = ResultRow(*result, status))
      rows.push_back(Styled(*line));
  if (const std::string error = b.GetError(); !error.empty()) rows.push_back(Warn(error));
}

ListRow SettingsRow(const std::shared_ptr<Page>& page, std::string text, std::string value) {
  return Action(std::move(text), std::move(value), [page] {
    if (Bluetooth* b = page->bluetooth()) b->OpenSystemSettings();
  });
}

ListRow HelpRow(const std::shared_ptr<Page>& page) {
  return Action("How to put a controller in pairing mode", "", [page] { page->show(View::Help); });
}

void DeviceList(const std::shared_ptr<Page>& page, Bluetooth& b, std::vector<ListRow>& rows) {
  std::vector<BluetoothDevice> paired, nearby;
  for (const BluetoothDevice& d : b.GetDevices()) {
    // Input devices and paired ones are always listed. The rest need the toggle and a name, so an
    // unnamed, unpaired phone never shows. A device being paired goes into the upper list with the
    // paired ones.
    if (!(d.Input || d.Paired || (page->show_all && !d.Name.empty()))) continue;
    (d.Paired || d.Pairing ? paired : nearby).push_back(d);
  }
  // Up for the first device row drawn, whichever list it is in; if no device is listed, the focus
  // falls to the "Look for controllers again" row.
  bool first = true;
  auto device_row = [&](const BluetoothDevice& d) {
    ListRow row = Action(DeviceName(d), DeviceState(d),
                         [page, address = d.Address] { page->show(View::Device, address); });
    // The address tells apart devices that share a name, and the action keeps it too, as the
    // device view finds its device by address.
    row.key = "device " + d.Address;
    if (d.Pairing)
      row.tag = Look::RowTag{"PAIRING", Look::Colors.Cyan};
    else if (d.Connected)
      row.tag = Look::RowTag{"CONNECTED", Look::Colors.Cyan};
    else if (d.Paired)
      row.tag = Look::RowTag{"PAIRED", Look::Colors.Gold};
    row.focus = first;
    first = false;
    rows.push_back(row);
  };
  const bool scanning = b.IsScanning();
  const std::string looking = std::string("looking") + kEllipsis;
  if (!paired.empty()) {
    rows.push_back(Dim(page->show_all ? "Paired devices" : "Paired controllers"));
    for (const BluetoothDevice& d : paired) device_row(d);
  }
  rows.push_back(Dim(page->show_all ? "Nearby" : "Controllers nearby", scanning ? looking : ""));
  if (nearby.empty())
    rows.push_back(
        Dim(scanning ? "Put a controller in pairing mode: it shows up here" : "None found"));
  for (const BluetoothDevice& d : nearby) device_row(d);
  ListRow again = Action("Look for controllers again", scanning ? looking : "", [page] {
    if (Bluetooth* bt = page->bluetooth()) bt->Scan(kScanSeconds);
  });
  again.focus = first;
  rows.push_back(again);
  rows.push_back(Toggle(
      "Show other devices",
      page->show_all ? "on \xC2\xB7 every named one" : "off \xC2\xB7 controllers only", [page] {
        page->show_all = !page->show_all;
        // The switch is the page's own and not the service's, so the rows are rebuilt right here.
        page->refresh();
      }));
}

void MainRows(const std::shared_ptr<Page>& page, Bluetooth& b, const BluetoothAbilities& ab,
              const std::optional<BluetoothStatus>& status, std::vector<ListRow>& rows) {
  // An empty status means not known yet, which is told apart from a machine whose adapter is
  // missing and from one that is switched off.
  if (!status) {
    rows.push_back(Info("Bluetooth", std::string("finding out") + kEllipsis));
  } else if (!status->Adapter) {
    rows.push_back(Warn("This machine's Bluetooth isn't there"));
  } else if (status->Powered) {
    rows.push_back(
        Info("Bluetooth", status->Name.empty() ? "on" : "on \xC2\xB7 seen as " + status->Name));
  } else if (ab.Power || ab.TurnOn) {
    rows.push_back(Opening(Action("Bluetooth is off", "turn it on", [page] {
      if (Bluetooth* bt = page->bluetooth()) bt->SetPower(true);
    })));
  } else {
    rows.push_back(Warn("Bluetooth is off", "turn it on in the system's settings"));
  }
  if (status && status->Blocked && !status->Powered)
    rows.push_back(Dim("It's switched off by the system's radio switch"));
  StatusLines(page, b, status, rows);
  // The device list is left out unless the power is known to be on; help, settings and the game's
  // controllers stay in any case.
  if (status && status->Powered) DeviceList(page, b, rows);
  rows.push_back(HelpRow(page));
  if (ab.SystemSettings)
    rows.push_back(SettingsRow(page, "The system's Bluetooth settings",
                               !ab.SettingsPlace.empty() ? ab.SettingsPlace
                               : ab.Forget               ? "everything else"
                                                         : "disconnect and forget"));
  ControllersBlock(b, rows);
}

// Shows the device whose address is in `page->chosen`. It is looked up anew at each drawing, so
// its state is current and it may be gone.
void DeviceRows(const std::shared_ptr<Page>& page, Bluetooth& b, const BluetoothAbilities& ab,
                const std::optional<BluetoothStatus>& status, std::vector<ListRow>& rows) {
  std::optional<BluetoothDevice> shown;
  for (const BluetoothDevice& d : b.GetDevices())
    if (d.Address == page->chosen) {
      // A copy, since the list the loop walks may not outlive it.
      shown = d;
      break;
    }
  ListRow back = DevicePage::BackToMain(page);
  if (!shown) {
    rows.push_back(Warn("That device", "not nearby now"));
    rows.push_back(back);
    return;
  }
  const BluetoothDevice d = *shown;
  ListRow heading = Info(DeviceName(d), DeviceState(d));
  heading.accent = d.Connected;
  rows.push_back(heading);
  // Left out for a paired device of unknown family, where the line would have nothing but the kind
  // to tell.
  if (!d.Family.empty() || !d.Paired)
    rows.push_back(Info("What it is", d.Family.empty() ? KindWord(d.Kind) : TipFor(d.Family).name));
  StatusLines(page, b, status, rows);
  // Offered while no pairing is running, this device's or another's; until then `StatusLines` has
  // the row to stop it.
  if (!d.Paired && !d.Pairing && ab.Pair && b.GetPairing().empty()) {
    const Tip& tip = TipFor(d.Family);
    rows.push_back(Dim("First, put it in pairing mode:"));
    rows.push_back(Dim(tip.how));
    if (*tip.more) rows.push_back(Dim(tip.more));
    rows.push_back(Opening(
        Action("Pair", ab.PairsInBackground ? "the system may ask to confirm" : "and connect",
               [page, address = d.Address] {
                 if (Bluetooth* bt = page->bluetooth()) bt->Pair(address);
               })));
  }
  if (d.Paired) {
    if (d.Connected && ab.Disconnect)
      rows.push_back(Action("Disconnect", "", [page, address = d.Address] {
        if (Bluetooth* bt = page->bluetooth()) bt->Disconnect(address);
      }));
    if (!d.Connected) {
      // Shown even where the game can't connect a device itself, as the controller can do it from
      // its side.
      rows.push_back(Dim("Press its home button: it connects by itself"));
      if (ab.Connect)
        rows.push_back(Action("Connect", "with it switched on", [page, address = d.Address] {
          if (Bluetooth* bt = page->bluetooth()) bt->Connect(address);
        }));
    }
    if (ab.Forget)
      rows.push_back(Action("Forget this device", "unpair it", [page, address = d.Address] {
        if (Bluetooth* bt = page->bluetooth()) bt->Forget(address);
        // Goes back without waiting for the outcome, which the main view's status lines tell.
        page->show(View::Main);
      }));
    else if (ab.SystemSettings)
      rows.push_back(SettingsRow(
          page, "Disconnect or forget it",
          ab.SettingsPlace.empty() ? "in the system's settings" : "in " + ab.SettingsPlace));
  }
  rows.push_back(back);
}

void HelpRows(const std::shared_ptr<Page>& page, const BluetoothAbilities& ab,
              std::vector<ListRow>& rows) {
  rows.push_back(Accent(ab.Pair ? "Put it in pairing mode, then choose it under Controllers nearby"
                                : "Put it in pairing mode, then pair it in the system's Bluetooth "
                                  "settings"));
  for (const Tip& tip : kTips) {
    rows.push_back(Info(tip.name));
    rows.push_back(Dim(tip.how));
    if (*tip.more) rows.push_back(Dim(tip.more));
  }
  rows.push_back(Opening(DevicePage::BackToMain(page)));
}

// For machines where the game can't scan: pairing happens in the system's settings, opened from
// here if possible, else only named.
void SystemSettingsRows(const std::shared_ptr<Page>& page, Bluetooth& b,
                        const BluetoothAbilities& ab, std::vector<ListRow>& rows) {
  if (ab.SystemSettings) {
    rows.push_back(Accent("Controllers pair in the system's Bluetooth settings"));
    rows.push_back(Opening(SettingsRow(page, "Open the system's Bluetooth settings", "")));
  } else {
    rows.push_back(Accent("Controllers pair in the system's settings:"));
    rows.push_back(Info(ab.SettingsPlace));
  }
  if (page->cx.display.platform_name() == "Web")
    rows.push_back(Dim("The browser sees a controller once a button on it is pressed"));
  rows.push_back(HelpRow(page));
  ControllersBlock(b, rows);
}

// Nothing waits for the system's answer here. Missing permission counts as busy in `Update`, so
// the service is read again about every 1.5 s, and once it is granted with the power on, the scan
// starts by itself.
void PermissionRows(const std::shared_ptr<Page>& page, Bluetooth& b, const BluetoothAbilities& ab,
                    std::vector<ListRow>& rows) {
  rows.push_back(Warn("Quorlavine isn't allowed to find nearby devices"));
  rows.push_back(Opening(Action("Allow it", "the system asks", [page] {
    if (Bluetooth* bt = page->bluetooth()) bt->AskPermission();
  })));
  if (ab.SystemSettings) rows.push_back(SettingsRow(page, "The system's Bluetooth settings", ""));
  ControllersBlock(b, rows);
}

std::vector<ListRow> Rows(const std::shared_ptr<Page>& page) {
  std::vector<ListRow> rows;
  Bluetooth* b = page->bluetooth();
  if (!b) {
    rows.push_back(Warn("This machine has no Bluetooth"));
    rows.push_back(DevicePage::BackToMenu(page->cx));
    return rows;
  }
  const BluetoothAbilities ab = b->GetAbilities();
  // Help needs the abilities only, so it comes before the checks on scanning and permission; the
  // list for machines that can't scan has a row leading to it.
  if (page->view == View::Help) {
    HelpRows(page, ab, rows);
    return rows;
  }
  if (!ab.Scan) {
    SystemSettingsRows(page, *b, ab, rows);
  } else if (!b->HasPermission()) {
    PermissionRows(page, *b, ab, rows);
  } else if (page->view == View::Device) {
    DeviceRows(page, *b, ab, b->GetStatus(), rows);
  } else {
    MainRows(page, *b, ab, b->GetStatus(), rows);
  }
  if (page->view == View::Main) rows.push_back(DevicePage::BackToMenu(page->cx));
  return rows;
}

// Reads the service every 1.5 s while something is going on, else every 4 s.
void Update(Page& page) {
  Bluetooth* b = page.bluetooth();
  // Runs at every update of the layer; this check keeps the service from being queried until 1.5 s
  // have passed since the last read.
  if (!b || !page.busy_due) return;
  const std::optional<BluetoothStatus> status = b->GetStatus();
  const bool busy = b->IsScanning() || !b->GetPairing().empty() || !b->GetBusy().empty() ||
                    (status && status->PairAnswer == "pairing") || !b->HasPermission();
  // With nothing going on, the read waits for the idle time at 4 s. If work starts at 2.3 s, the
  // busy time has already run out and the read comes at the next update.
  if (!busy && !page.idle_due) return;
  // Both times start over at any read, so the idle one is counted from the last read of either
  // sort.
  page.busy_due = page.idle_due = false;
  page.busy_timer.restart();
  page.idle_timer.restart();
  b->Refresh();
  page.look_when_ready();
}

std::unique_ptr<scene::Frame> Layer(const OperatorContext& cx) {
  auto page = std::make_shared<Page>(cx);
  auto root = DevicePage::MakeViews(page, "BLUETOOTH", Rows);
  root->on("On", [page](scene::Actor& self) {
    Bluetooth* b = page->bluetooth();
    // Without a usable service no timers or updates are set up, and the page stays with its "no
    // Bluetooth" row.
    if (!b) return;
    // Forgotten at each opening, so that a scan starts anew even if Bluetooth was on all along.
    page->ready = false;
    b->Refresh();
    page->look_when_ready();
    page->busy_timer = self.timers().every(kBusyRead, [page] { page->busy_due = true; });
    page->idle_timer = self.timers().every(kIdleRead, [page] { page->idle_due = true; });
    self.set_update_function([page](scene::Actor&, double) { Update(*page); });
  });
  root->on("Off", [page](scene::Actor&) {
    // Asks the context directly and not `bluetooth()`, so a running scan is also stopped when the
    // service no longer calls itself available.
    if (Bluetooth* b = page->cx.bluetooth; b && b->IsScanning()) b->StopScan();
  });
  root->on("BluetoothChanged", [page](scene::Actor&) {
    // Before the refresh, so the rows can already show a scan started here.
    page->look_when_ready();
    page->refresh();
  });
  return root;
}

}  // namespace

void InstallBluetoothPage(const OperatorContext& cx) {
  DevicePage::Install(cx, kScreen, Layer);
}

}  // namespace qlv::BluetoothPage
