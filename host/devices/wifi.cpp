/*
 * Plays a machine's Wi-Fi over a scripted set of networks. world_ is what is in range, listed_ the
 * sorted copy that list() makes of it, and status_ the machine's own connection, which may be
 * absent. connect, connect_cable and disconnect change the networks' Connected marks and status_
 * together, then list again. Scan and Join only set a busy text and start a timer; their outcome
 * comes through advance(). One request can broadcast more than once, since these helpers announce
 * their own changes.
 */
#include "host/devices/wifi.hpp"

#include <algorithm>
#include <cctype>

namespace qlv::host {

namespace {

// A dotted address of four numbers 0 to 255.
bool IsAddress(const std::string& text) {
  int parts = 0;
  std::size_t i = 0;
  // The test includes the end of the text so that a trailing dot gets one more turn: "1.2.3." then
  // finds an empty part and is refused, as is an empty text.
  while (i <= text.size()) {
    std::size_t j = i;
    int n = 0;
    // Three digits at most keep n under 1000. A fourth digit is left where a dot must be, so
    // "1234" fails below.
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && j - i < 3)
      n = n * 10 + (text[j++] - '0');
    if (j == i || n > 255) return false;
    ++parts;
    if (j == text.size()) break;
    if (text[j] != '.') return false;
    i = j + 1;
  }
  return parts == 4;
}

// A prefix length 1 to 32, or a mask; nothing for anything else.
std::optional<int> PrefixOf(const std::string& text) {
  // One or two digits are a prefix length and are settled here: "24" passes, "0" and "33" do not.
  // Anything longer has to be a mask.
  if (!text.empty() && text.size() <= 2 &&
      std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(c) != 0; })) {
    const int n = std::stoi(text);
    if (n >= 1 && n <= 32) return n;
    return std::nullopt;
  }
  if (!IsAddress(text)) return std::nullopt;
  unsigned bits = 0;
  std::size_t i = 0;
  for (int part = 0; part < 4; ++part) {
    // The last part has no dot after it, so find gives npos and substr takes the rest. IsAddress
    // has already made sure that each part is one to three digits.
    std::size_t j = text.find('.', i);
    bits = (bits << 8) | static_cast<unsigned>(std::stoi(text.substr(i, j - i)));
    i = j + 1;
  }
  int n = 0;
  while (n < 32 && (bits & (0x80000000u >> n))) ++n;
  if (n == 0 || (bits << n) != 0) return std::nullopt;
  return n;
}

// A status before anything is joined: the machine has a Wi-Fi device.
WifiStatus Fresh(const std::string& state, bool radio_on) {
  WifiStatus s;
  s.State = state;
  s.RadioOn = radio_on;
  s.WifiDevice = true;
  return s;
}

}  // namespace

HostWifi::HostWifi(MessageBus& messages)
    : ScriptedDevice(messages, "WifiChanged"), status_(Fresh("unavailable", true)) {}

// Names are unique in world_, since add_network updates a name it already has. The pointer lasts
// until a network is added or removed.
HostWifi::InRange* HostWifi::find(const std::string& ssid) {
  for (InRange& n : world_)
    if (n.network.Ssid == ssid) return &n;
  return nullptr;
}

void HostWifi::list() {
  listed_.clear();
  for (const InRange& n : world_) {
    // A hidden network shows only while the machine is on it.
    if (n.hidden && !n.network.Connected) continue;
    listed_.push_back(n.network);
  }
  std::stable_sort(listed_.begin(), listed_.end(), [](const WifiNetwork& a, const WifiNetwork& b) {
    // The network in use comes first, then the stronger signal; equal signals keep the order of
    // world_.
    return a.Connected != b.Connected ? a.Connected : a.Signal > b.Signal;
  });
}

void HostWifi::SetManaged(bool on) {
  count("SetManaged");
  managed_ = on;
  changed();
}

void HostWifi::Scan() {
  count("Scan");
  if (!managed_ || !permission_) return;
  // Only a radio known to be off stops the scan; with no status at all it goes ahead.
  if (status_ && !status_->RadioOn) return;
  busy_ = "Looking for networks";
  scan_ = timers_.after(kScanSeconds, [this] {
    // From now on add_network refreshes the list by itself.
    scanned_ = true;
    // A join still under way keeps its own "Joining" text.
    if (!pending_) busy_.clear();
    list();
    changed();
  });
  changed();
}

void HostWifi::Refresh() {
  count("Refresh");
  if (!managed_) return;
  // A status already there is left alone, and nothing is broadcast.
  if (!status_) {
    status_ = Fresh("unavailable", true);
    changed();
  }
}

void HostWifi::advance(double dt) {
  timers_.advance(dt);
}

void HostWifi::Join(const std::string& ssid, const std::string& password, bool hidden) {
  count("Join");
  // There is room for one join: a later request writes over these fields.
  pending_ = PendingJoin{ssid, password, hidden};
  join_ = timers_.after(kJoinSeconds, [this] { finish_join(); });
  busy_ = "Joining " + ssid;
  // The answer to an earlier join must not be read as this one's.
  if (status_) status_->JoinAnswer.clear();
  changed();
}

void HostWifi::finish_join() {
  // Copied first, because the reset destroys the fields still needed below.
  const PendingJoin join = *pending_;
  pending_.reset();
  // A scan that outlasts the join gets its text back.
  busy_ = scan_.waiting() ? "Looking for networks" : "";
  InRange* n = find(join.ssid);
  // A hidden network in range counts as found only when the request says it is hidden.
  const bool reachable = n && (!n->hidden || join.hidden);
  // An open or already known network needs no password; any other needs one that is not empty and
  // matches.
  const bool right = reachable && (!n->network.Secure || n->network.Known ||
                                   (!join.password.empty() && join.password == n->password));
  // Where the system has its own say in joining, the result reports only that it was asked, with
  // Ok true even if the join fails. The outcome goes into JoinAnswer.
  if (abilities_.Approves || abilities_.JoinsInSettings) {
    result_ = WifiResult{.Action = "asked", .Ok = true, .Ssid = join.ssid, .Error = ""};
    // A join left to the system's settings never connects here. Otherwise the scripted answer
    // applies to a join that could work, and any other has "failed".
    const std::string answer =
        abilities_.JoinsInSettings ? "settings" : (right ? join_answer_ : "failed");
    if (!status_) status_ = WifiStatus{};
    status_->JoinAnswer = answer;
    if (answer == "joined") connect(join.ssid);
    changed();
    return;
  }
  if (!right) {
    result_ = WifiResult{.Action = "join",
                         .Ok = false,
                         .Ssid = join.ssid,
                         .Error = reachable ? "the password isn't right" : "it isn't in range"};
    changed();
    return;
  }
  // Past the check above n is not null, since right implies reachable.
  if (!join.password.empty()) n->password = join.password;
  connect(join.ssid);
  result_ = WifiResult{.Action = "join", .Ok = true, .Ssid = join.ssid, .Error = ""};
  changed();
}

void HostWifi::Forget(const std::string& ssid) {
  count("Forget");
  InRange* n = find(ssid);
  if (!n || !n->network.Known) {
    result_ = WifiResult{.Action = "forget", .Ok = false, .Ssid = ssid, .Error = "it isn't saved"};
  } else {
    n->network.Known = false;
    // Forgetting the network in use also drops the connection. Its entry stays in world_, so it
    // can be joined again.
    if (n->network.Connected) disconnect();
    result_ = WifiResult{.Action = "forget", .Ok = true, .Ssid = ssid, .Error = ""};
    list();
  }
  changed();
}

void HostWifi::SetRadio(bool on) {
  count("SetRadio");
  if (!status_) status_ = Fresh("off", false);
  // Set before the disconnect below, which picks "off" or "unavailable" by it.
  status_->RadioOn = on;
  if (!on) {
    if (status_->Kind == "wifi") disconnect();
    // A cable connection outlives the radio. After a disconnect Kind is empty, so Wi-Fi ends up
    // "off".
    status_->State = status_->Kind == "ethernet" ? "connected" : "off";
    listed_.clear();
  } else if (status_->State == "off") {
    // Only "off" moves on; a machine connected by cable stays "connected".
    status_->State = "unavailable";
  }
  result_ = WifiResult{.Action = "radio", .Ok = true, .Ssid = "", .Error = ""};
  changed();
}

WifiAnswer HostWifi::SetCountry(const std::string& code) {
  count("SetCountry");
  // The length is checked first, so both letters exist when they are read. A refused code changes
  // nothing and broadcasts nothing; "gb" is taken and kept as "GB".
  if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
      !std::isalpha(static_cast<unsigned char>(code[1])))
    return {false, "A country is two letters, like GB"};
  std::string upper = code;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!status_) status_ = WifiStatus{};
  status_->Country = upper;
  result_ = WifiResult{.Action = "country", .Ok = true, .Ssid = upper, .Error = ""};
  changed();
  return {true, ""};
}

WifiAnswer HostWifi::SetAddressing(const WifiAddressing& fields) {
  count("SetAddressing");
  if (!status_ || status_->State != "connected") return {false, "The machine isn't connected"};
  if (!fields.Manual) {
    status_->Manual = false;
    status_->Address = "192.168.1.23";
    status_->Prefix = 24;
    status_->Gateway = "192.168.1.1";
    status_->Dns = "192.168.1.1";
  } else {
    const std::optional<int> prefix = PrefixOf(fields.Prefix);
    // All the refusals come before the first write to status_, so a refused form leaves the
    // addressing as it was.
    if (!IsAddress(fields.Address)) return {false, "That address can't work: " + fields.Address};
    if (!prefix) return {false, "The network's size is a number to 32 or a mask"};
    if (!fields.Gateway.empty() && !IsAddress(fields.Gateway))
      return {false, "The router's address can't work"};
    status_->Manual = true;
    status_->Address = fields.Address;
    status_->Prefix = *prefix;
    status_->Gateway = fields.Gateway;
    status_->Dns = fields.Dns;
  }
  result_ = WifiResult{.Action = "address", .Ok = true, .Ssid = "", .Error = ""};
  changed();
  return {true, ""};
}

void HostWifi::OpenSystemSettings() {
  count("OpenSystemSettings");
}

void HostWifi::add_network(const std::string& ssid, int signal, bool secure,
                           const std::string& password, bool known, bool hidden) {
  if (InRange* n = find(ssid)) {
    // A name already in range is updated where it stands and keeps its Known and Connected marks;
    // the known argument counts only for a new network.
    n->network.Signal = signal;
    n->network.Secure = secure;
    n->password = password;
    n->hidden = hidden;
  } else {
    world_.push_back({WifiNetwork{ssid, signal, secure, known, false}, password, hidden});
  }
  // Before the first scan has finished, a new network does not show by itself.
  if (scanned_) list();
  changed();
}

void HostWifi::remove_network(const std::string& ssid) {
  // The kind is checked too, so that removing a network leaves a cable connection alone.
  const bool in_use = status_ && status_->Kind == "wifi" && status_->Ssid == ssid;
  world_.erase(std::remove_if(world_.begin(), world_.end(),
                              [&](const InRange& n) { return n.network.Ssid == ssid; }),
               world_.end());
  if (in_use) disconnect();
  list();
  changed();
}

void HostWifi::connect(const std::string& ssid) {
  // At most one network is connected at a time.
  for (InRange& n : world_) n.network.Connected = false;
  InRange* n = find(ssid);
  if (n) {
    n->network.Connected = true;
    n->network.Known = true;
  }
  // Starting from the old status keeps what this connection does not set, such as the country and
  // the last join's answer.
  WifiStatus s = status_.value_or(WifiStatus{});
  s.State = "connected";
  s.Kind = "wifi";
  s.Ssid = ssid;
  // A name that is not in range still connects, with a signal of 0.
  s.Signal = n ? n->network.Signal : 0;
  s.RadioOn = true;
  s.WifiDevice = true;
  // Addressing set by hand is not written over.
  if (!s.Manual) {
    s.Address = "192.168.1.23";
    s.Prefix = 24;
    s.Gateway = "192.168.1.1";
    s.Dns = "192.168.1.1";
  }
  status_ = s;
  list();
  changed();
}

void HostWifi::connect_cable() {
  for (InRange& n : world_) n.network.Connected = false;
  WifiStatus s = status_.value_or(Fresh("unavailable", true));
  s.State = "connected";
  s.Kind = "ethernet";
  s.Ssid.clear();
  s.Signal = 0;
  s.Address = "10.0.0.12";
  s.Prefix = 24;
  s.Gateway = "10.0.0.1";
  s.Dns = "10.0.0.1";
  // A cable starts with automatic addressing, whatever was set before it.
  s.Manual = false;
  status_ = s;
  list();
  changed();
}

void HostWifi::disconnect() {
  for (InRange& n : world_) n.network.Connected = false;
  if (status_) {
    // Without a connection the state follows the radio, so RadioOn has to be right before this is
    // called.
    status_->State = status_->RadioOn ? "unavailable" : "off";
    status_->Kind.clear();
    status_->Ssid.clear();
    status_->Signal = 0;
    status_->Address.clear();
    status_->Gateway.clear();
    status_->Dns.clear();
  }
  list();
  changed();
}

}  // namespace qlv::host
