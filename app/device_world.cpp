/*
 * Changes the simulated devices around the game: networks, lightboxes, Bluetooth devices, USB
 * sticks and theme folders. A command passes through here twice, first CheckDeviceCommand while
 * the scenario is parsed, then RunDeviceCommand when its turn comes in the run. The second half
 * indexes arguments and dereferences parsed percents on the strength of the first, so a form
 * accepted by one must be handled by the other. The first argument picks the subcommand, and the
 * changes land in the host's own objects; no state is kept here.
 */
#include "app/device_world.hpp"

#include <algorithm>
#include <filesystem>

#include "host/host.hpp"

namespace qlv::app {

namespace {

// The limit of three digits comes before stoi, so the conversion can neither overflow nor throw.
// "100" gives 100, "101" is refused by the last line, and "-5" or "5%" fail the digit test.
std::optional<int> Percent(const std::string& s) {
  if (s.empty() || s.size() > 3 || !std::all_of(s.begin(), s.end(), ::isdigit)) return std::nullopt;
  const int n = std::stoi(s);
  return n <= 100 ? std::optional<int>(n) : std::nullopt;
}

bool OnOff(const std::string& s) {
  return s == "on" || s == "off";
}

// Gives the problem as text, empty when there is none. The caller has already refused an empty
// list, so a[0] can be read at once.
std::string CheckWifi(const std::vector<std::string>& a) {
  const std::string& what = a[0];
  if (what == "network") {
    // The counts include the subcommand word: network, name, signal and open or secure make 4, and
    // a password makes 5.
    if (a.size() < 4 || a.size() > 5)
      return "wifi network needs a name, a signal and open or secure";
    if (!Percent(a[2])) return "a signal is a whole percent: " + a[2];
    if (a[3] != "open" && a[3] != "secure") return "a network is open or secure: " + a[3];
    if (a[3] == "secure" && a.size() != 5) return "a secure network needs its password";
    return "";
  }
  if (what == "hidden") {
    if (a.size() != 4) return "wifi hidden needs a name, a signal and a password";
    return Percent(a[2]) ? "" : "a signal is a whole percent: " + a[2];
  }
  if (what == "gone" || what == "connect" || what == "answer" || what == "error")
    return a.size() == 2 ? "" : "wifi " + what + " needs one argument";
  // && binds tighter than ?:, so the whole condition picks between the empty text and the message,
  // and the size test keeps a[1] from being read when it is not there.
  if (what == "available" || what == "managed" || what == "permission" || what == "asks" ||
      what == "insettings")
    return a.size() == 2 && OnOff(a[1]) ? "" : "wifi " + what + " needs on or off";
  return "unknown wifi command: " + what;
}

std::string CheckLightbox(const std::vector<std::string>& a) {
  const std::string& what = a[0];
  if (what == "usb" || what == "wifi")
    return a.size() == 2 ? "" : "lightbox " + what + " needs where";
  if (what == "none") return a.size() == 1 ? "" : "lightbox none takes nothing more";
  // The word off ends the other game's drawing, so a game cannot be announced under that name.
  if (what == "busy") return a.size() == 2 ? "" : "lightbox busy needs a game's name or off";
  if (what == "joins" || what == "engine")
    return a.size() == 2 && OnOff(a[1]) ? "" : "lightbox " + what + " needs on or off";
  return "unknown lightbox command: " + what;
}

// The match is exact and case-sensitive. RunBluetooth stores the answer in the device's Input, so
// a kind outside this list, such as "phone", is added with Input false.
bool IsInputKind(const std::string& kind) {
  for (const char* k : {"gamepad", "joystick", "keyboard", "mouse", "remote", "tablet", "input"})
    if (kind == k) return true;
  return false;
}

std::string CheckBluetooth(const std::vector<std::string>& a) {
  const std::string& what = a[0];
  if (what == "device") {
    if (a.size() < 5 || a.size() > 6)
      return "bluetooth device needs an address, a kind, a family and a signal";
    // "-" stands for a signal that is not known; RunBluetooth turns it into -1, which no percent
    // can be.
    if (a[4] != "-" && !Percent(a[4])) return "a signal is a whole percent or -: " + a[4];
    return "";
  }
  if (what == "code") {
    if (a.size() != 4) return "bluetooth code needs an address, type, pin or show, and the code";
    return a[2] == "type" || a[2] == "pin" || a[2] == "show" ? "" : "a code is type, pin or show";
  }
  if (what == "battery") {
    if (a.size() != 3) return "bluetooth battery needs an address and a percent";
    return a[2] == "-" || Percent(a[2]) ? "" : "a battery is a whole percent or -: " + a[2];
  }
  if (what == "controller")
    return a.size() == 3 ? "" : "bluetooth controller needs a name and a device";
  if (what == "gone" || what == "wake" || what == "lost" || what == "paired" || what == "place" ||
      what == "error")
    return a.size() == 2 ? "" : "bluetooth " + what + " needs one argument";
  if (what == "answer")
    return a.size() == 2 && (a[1] == "paired" || a[1] == "declined" || a[1] == "failed")
               ? ""
               : "bluetooth answer needs paired, declined or failed";
  if (what == "available" || what == "adapter" || what == "power" || what == "blocked" ||
      what == "permission" || what == "pairs" || what == "scan" || what == "settings" ||
      what == "asks" || what == "turnon")
    return a.size() == 2 && OnOff(a[1]) ? "" : "bluetooth " + what + " needs on or off";
  return "unknown bluetooth command: " + what;
}

// Expects arguments that CheckBluetooth accepted. The last branch takes what is left over, which
// after that check can only be place, scan, settings, asks or turnon.
std::optional<std::string> RunBluetooth(host::HostBluetooth& bt,
                                        const std::vector<std::string>& a) {
  const std::string& what = a[0];
  const bool on = a.size() > 1 && a[1] == "on";
  if (what == "device") {
    BluetoothDevice d;
    d.Address = a[1];
    d.Kind = a[2];
    d.Family = a[3] == "-" ? "" : a[3];
    // The dereference relies on CheckBluetooth having put the same text through Percent.
    d.Signal = a[4] == "-" ? -1 : *Percent(a[4]);
    d.Name = a.size() > 5 ? a[5] : "";
    d.Input = IsInputKind(d.Kind);
    bt.add_device(d);
  } else if (what == "code") {
    bt.set_code(a[1], a[2], a[3]);
  } else if (what == "battery") {
    bt.set_battery(a[1], a[2] == "-" ? -1 : *Percent(a[2]));
  } else if (what == "controller") {
    bt.add_controller(a[1], a[2]);
  } else if (what == "gone") {
    bt.remove_device(a[1]);
  } else if (what == "wake") {
    bt.wake(a[1]);
  } else if (what == "lost") {
    bt.lose(a[1]);
  } else if (what == "paired") {
    bt.set_paired(a[1]);
  } else if (what == "answer") {
    bt.set_pair_answer(a[1]);
  } else if (what == "error") {
    bt.set_error(a[1] == "-" ? "" : a[1]);
  } else if (what == "available") {
    bt.set_available(on);
  } else if (what == "adapter") {
    bt.set_adapter(on);
  } else if (what == "power") {
    bt.set_powered(on);
  } else if (what == "blocked") {
    bt.set_blocked(on);
  } else if (what == "permission") {
    bt.set_permission(on);
    bt.set_grants_permission(on);
  } else if (what == "pairs") {
    bt.set_pairing_takes(on);
  } else {
    // The abilities are fetched as a copy, one of them is changed and the set is handed back, so
    // the others keep what earlier commands gave them.
    BluetoothAbilities ab = bt.GetAbilities();
    if (what == "place") ab.SettingsPlace = a[1] == "-" ? "" : a[1];
    if (what == "scan") ab.Scan = on;
    if (what == "settings") ab.SystemSettings = on;
    if (what == "asks") ab.PairsInBackground = on;
    // Power and TurnOn are kept opposite: "turnon on" gives Power false and TurnOn true, "turnon
    // off" the reverse.
    if (what == "turnon") {
      ab.Power = !on;
      ab.TurnOn = on;
    }
    bt.set_abilities(ab);
  }
  return std::nullopt;
}

// A stick's port as written: "-" for one that cannot be told.
std::string PortKey(const std::string& s) {
  return s == "-" ? "" : s;
}

std::string CheckStick(const std::vector<std::string>& a) {
  const std::string& what = a[0];
  if (what == "plug") {
    if (a.size() < 3 || a.size() > 5)
      return "stick plug needs a port, a folder and at most a maker and a product";
    const std::filesystem::path folder(a[2]);
    // The folder is later joined to the scenario's own, so an absolute path or a "." or ".." part
    // is refused: "sticks/one" passes, "../one" does not.
    if (folder.is_absolute() || std::any_of(folder.begin(), folder.end(), [](const auto& part) {
          return part == ".." || part == ".";
        }))
      return "a stick's folder must lie in the scenario's folder: " + a[2];
    return "";
  }
  if (what == "pull") return a.size() == 2 ? "" : "stick pull needs a port";
  if (what == "state") {
    if (a.size() < 3 || a.size() > 4) return "stick state needs a port and a state";
    if (a[2] != "ready" && a[2] != "checking" && a[2] != "error")
      return "a stick is ready, checking or error: " + a[2];
    // The code is optional for error and refused for the other states: "state 1 error" and "state
    // 1 error E2" pass, "state 1 ready E2" does not.
    return a.size() == 4 && a[2] != "error" ? "only an error has a code" : "";
  }
  if (what == "problem") return a.size() == 2 ? "" : "stick problem needs a code or -";
  if (what == "slots") return a.size() == 2 && OnOff(a[1]) ? "" : "stick slots needs on or off";
  return "unknown stick command: " + what;
}

// Unlike the Bluetooth commands, these can fail during the run: the stick's folder may not exist,
// or no stick may be in the named port. The text returned becomes a counted failure in
// RunScenario, which then goes on.
std::optional<std::string> RunStick(host::Host& host, const std::vector<std::string>& a,
                                    const std::string& folder) {
  host::HostMemoryCards& cards = host.memory_cards;
  const std::string& what = a[0];
  if (what == "plug") {
    const std::filesystem::path dir = std::filesystem::path(folder) / a[2];
    std::error_code ec;
    // With an error code passed, a folder that cannot be looked at counts as not there instead of
    // throwing.
    if (!std::filesystem::is_directory(dir, ec)) return "no stick folder " + dir.string();
    cards.plug(PortKey(a[1]), dir, a.size() > 3 ? a[3] : "", a.size() > 4 ? a[4] : "");
  } else if (what == "pull") {
    if (!cards.pull(PortKey(a[1]))) return "no stick in port " + a[1];
  } else if (what == "state") {
    if (!cards.set_state(PortKey(a[1]), a[2], a.size() > 3 ? a[3] : ""))
      return "no stick in port " + a[1];
  } else if (what == "problem") {
    cards.set_problem(a[1] == "-" ? "" : a[1]);
  } else if (what == "slots") {
    cards.set_has_slots(a[1] == "on");
  }
  return std::nullopt;
}

}  // namespace

// RunScenario sends a command here by this list. A new name also needs a row in the syntax table
// and a branch in both CheckDeviceCommand and RunDeviceCommand.
bool IsDeviceCommand(const std::string& name) {
  return name == "wifi" || name == "theme" || name == "lightbox" || name == "bluetooth" ||
         name == "stick";
}

std::string CheckDeviceCommand(const std::string& name, const std::vector<std::string>& args) {
  // Must stay first, because the checks below read args[0] without asking whether it exists.
  if (args.empty()) return name + " needs what to change";
  if (name == "wifi") return CheckWifi(args);
  if (name == "lightbox") return CheckLightbox(args);
  if (name == "bluetooth") return CheckBluetooth(args);
  if (name == "stick") return CheckStick(args);
  if (name == "theme") {
    if (args.size() == 2 && args[0] == "install") return "";
    // The name becomes one folder under /Themes/, so an empty name, a leading dot and either kind
    // of slash are refused: "Mine" passes, ".mine" and "a/b" do not.
    const bool plain = args.size() >= 2 && !args[1].empty() && args[1].front() != '.' &&
                       args[1].find('/') == std::string::npos &&
                       args[1].find('\\') == std::string::npos;
    if ((args.size() == 2 || args.size() == 3) && args[0] == "byhand" && plain) return "";
    return "theme needs install and a name, or byhand, a folder's name and maybe a version";
  }
  return "unknown command: " + name;
}

// Expects what CheckDeviceCommand accepted, because arguments are indexed here without a size test
// wherever the check requires them. Stick, theme, Bluetooth and lightbox return early, so the tail
// of the function is the wifi part.
std::optional<std::string> RunDeviceCommand(host::Host& host, const std::string& name,
                                            const std::vector<std::string>& a,
                                            const std::string& folder) {
  if (name == "stick") return RunStick(host, a, folder);
  if (name == "theme") {
    if (a[0] == "install") {
      host.theme.add_theme(a[1]);
      return std::nullopt;
    }
    // A theme folder the player put in place, with its ThemeInfo.ini.
    const std::string info = "[ThemeInfo]\n" + (a.size() > 2 ? "Version=" + a[2] + "\n" : "");
    // With a version of 1.2 the file reads [ThemeInfo] and then Version=1.2; without one it holds
    // the section line alone.
    if (!host.files.write("/Themes/" + a[1] + "/ThemeInfo.ini", info))
      return "the theme folder " + a[1] + " could not be made";
    return std::nullopt;
  }
  if (name == "bluetooth") return RunBluetooth(host.bluetooth, a);
  const std::string& what = a[0];
  const bool on = a.size() > 1 && a[1] == "on";
  if (name == "lightbox") {
    host::HostLights& lights = host.lights;
    if (what == "usb" || what == "wifi")
      lights.set_lightbox_link(what, a[1]);
    else if (what == "none")
      lights.set_lightbox_link("", "");
    else if (what == "busy")
      lights.set_lightbox_busy(a[1] != "off", a[1] == "off" ? "" : a[1]);
    else if (what == "joins")
      lights.set_lightbox_joins(on);
    else if (what == "engine")
      lights.set_has_lightboxes(on);
    return std::nullopt;
  }
  host::HostWifi& wifi = host.wifi;
  if (what == "network") {
    wifi.add_network(a[1], *Percent(a[2]), a[3] == "secure", a.size() > 4 ? a[4] : "");
  } else if (what == "hidden") {
    // A hidden network has no word for open or secure: it is added as secure, and its password is
    // therefore a[3] and not a[4].
    wifi.add_network(a[1], *Percent(a[2]), true, a[3], false, true);
  } else if (what == "gone") {
    wifi.remove_network(a[1]);
  } else if (what == "connect") {
    // "cable" and "none" are taken as words of the command before names are considered, so a
    // network called either cannot be connected this way.
    if (a[1] == "cable")
      wifi.connect_cable();
    else if (a[1] == "none")
      wifi.disconnect();
    else
      wifi.connect(a[1]);
  } else if (what == "available") {
    wifi.set_available(on);
  } else if (what == "managed") {
    wifi.set_managed(on);
  } else if (what == "permission") {
    wifi.set_permission(on);
    wifi.set_grants_permission(on);
  } else if (what == "asks" || what == "insettings") {
    // Works on a copy of the abilities and sets one field through the conditional, which yields a
    // reference to the chosen member; the other fields go back unchanged.
    WifiAbilities abilities = wifi.GetAbilities();
    (what == "asks" ? abilities.Approves : abilities.JoinsInSettings) = on;
    wifi.set_abilities(abilities);
  } else if (what == "answer") {
    wifi.set_join_answer(a[1]);
  } else if (what == "error") {
    wifi.set_error(a[1] == "-" ? "" : a[1]);
  }
  return std::nullopt;
}

}  // namespace qlv::app
