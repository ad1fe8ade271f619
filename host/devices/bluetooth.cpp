/*
 * Plays both sides of a Bluetooth service on shared state: the game's requests and the scripted
 * world's events both change world_ and status_, then report through changed(). Pairing and
 * connecting take time, so they are held in the single job_ until its timer calls finish; the
 * other requests are answered at once. Nothing timed happens unless advance is called with the
 * frame's time.
 */
#include "host/devices/bluetooth.hpp"

#include <algorithm>
#include <utility>

namespace qlv::host {

namespace {

// How the service names a device in its results and texts.
std::string Called(const BluetoothDevice& d) {
  return d.Name.empty() ? "the device" : d.Name;
}

}  // namespace

// The pointer goes into world_, so it holds only until a device is added or erased. Work that ends
// later keeps the address and looks the device up again.
HostBluetooth::Known* HostBluetooth::find(const std::string& address) {
  for (Known& k : world_)
    if (k.device.Address == address) return &k;
  return nullptr;
}

const HostBluetooth::Known* HostBluetooth::find(const std::string& address) const {
  for (const Known& k : world_)
    if (k.device.Address == address) return &k;
  return nullptr;
}

std::optional<BluetoothStatus> HostBluetooth::GetStatus() const {
  if (!known_) return std::nullopt;
  return status_;
}

std::vector<BluetoothDevice> HostBluetooth::GetDevices() const {
  std::vector<BluetoothDevice> out;
  if (!known_ || !status_.Powered) return out;
  // A paired device is listed even when out of range; an unpaired one needs a scan to have found
  // it, or a pairing under way.
  for (const Known& k : world_)
    if (k.device.Paired || k.device.Pairing || (k.in_range && k.found)) out.push_back(k.device);
  return out;
}

std::optional<BluetoothPrompt> HostBluetooth::GetPrompt() const {
  if (!job_ || job_->action != "pair") return std::nullopt;
  const Known* k = find(job_->address);
  // An empty code means the device asks for none, so there is nothing to show.
  if (!k || k->code.empty()) return std::nullopt;
  return BluetoothPrompt{.Kind = k->code_kind, .Code = k->code, .Name = Called(k->device)};
}

std::string HostBluetooth::GetPairing() const {
  if (!job_ || job_->action != "pair") return "";
  const Known* k = find(job_->address);
  // The device may have been taken out of the world while its pairing was still running.
  return k ? "Pairing " + Called(k->device) : "Pairing";
}

std::vector<GameControllerEntry> HostBluetooth::GetGameControllers() const {
  std::vector<GameControllerEntry> out = controllers_;
  for (const Known& k : world_)
    if (k.device.Input && k.device.Connected)
      out.push_back({k.device.Name.empty() ? "Bluetooth controller" : k.device.Name, "Bluetooth"});
  return out;
}

// `k` may be null when the request names no known device; the result then has an empty name and
// address. The result is stored before changed() so that listeners read the new one.
void HostBluetooth::done(const std::string& action, const Known* k, bool ok, std::string error) {
  result_ = BluetoothResult{.Name = k ? Called(k->device) : "",
                            .Address = k ? k->device.Address : "",
                            .Action = action,
                            .Ok = ok,
                            .Error = std::move(error)};
  changed();
}

void HostBluetooth::Refresh() {
  count("Refresh");
  if (!known_) {
    known_ = true;
    changed();
  }
}

void HostBluetooth::Scan(int seconds) {
  count("Scan");
  // Requiring a positive whole number makes the shortest scan one second, which is just long
  // enough to reach kFindSeconds.
  if (!known_ || !status_.Powered || !permission_ || seconds <= 0) return;
  scan_ = timers_.after(seconds, nullptr);
  // Neither timer has a callback: IsScanning and advance only ask whether they are still waiting.
  // Scan(10) finds devices from the first second on and ends at the tenth.
  scan_finding_ = timers_.after(kFindSeconds, nullptr);
  changed();
}

void HostBluetooth::StopScan() {
  count("StopScan");
  if (!IsScanning()) return;
  scan_.cancel();
  changed();
}

void HostBluetooth::SetPower(bool on) {
  count("SetPower");
  if (!on) return;  // the game never turns Bluetooth off
  if (status_.Blocked) {
    done("turnon", nullptr, false, "The system's radio switch keeps Bluetooth off");
  } else if (abilities_.Power) {
    status_.Powered = status_.Adapter;
    done("turnon", nullptr, status_.Adapter, status_.Adapter ? "" : "There is no adapter");
  } else {
    // Here only the answer is reported; Powered stays as it was until set_powered changes it.
    done("turnon", nullptr, abilities_.TurnOn, abilities_.TurnOn ? "" : "It can't be turned on");
  }
}

void HostBluetooth::Pair(const std::string& address) {
  count("Pair");
  Known* k = find(address);
  if (!k || !k->in_range) return done("pair", k, false, "It isn't nearby now");
  // Handed to the system, the pairing has no job_, so GetPrompt, GetPairing and StopPairing don't
  // see it. The result "asked" comes at once, and the outcome appears later in PairAnswer.
  if (abilities_.PairsInBackground) {
    status_.PairAddress = address;
    status_.PairAnswer = "pairing";
    asked_ = timers_.after(kPairSeconds, [this] { answer_asked(); });
    return done("asked", k, true);
  }
  k->device.Pairing = true;
  // Set before start, whose changed() lets listeners read it.
  busy_ = "Pairing " + Called(k->device);
  start(Job{"pair", address}, kPairSeconds);
}

void HostBluetooth::StopPairing() {
  count("StopPairing");
  if (!job_ || job_->action != "pair") return;
  Known* k = find(job_->address);
  if (k) k->device.Pairing = false;
  job_.reset();
  // The timer has to go together with the job, because finish takes job_ without checking that
  // there is one.
  job_done_.cancel();
  busy_.clear();
  done("pair", k, false, "It wasn't paired: the pairing was stopped");
}

void HostBluetooth::Connect(const std::string& address) {
  count("Connect");
  Known* k = find(address);
  if (!k || !k->device.Paired) return done("connect", k, false, "It isn't paired");
  // Range is tested again in finish, along with the power, as both can change during the half
  // second.
  if (!k->in_range) return done("connect", k, false, "It isn't switched on or nearby");
  busy_ = "Connecting " + Called(k->device);
  start(Job{"connect", address}, kConnectSeconds);
}

void HostBluetooth::Disconnect(const std::string& address) {
  count("Disconnect");
  Known* k = find(address);
  if (!k || !k->device.Connected) return done("disconnect", k, false, "It isn't connected");
  k->device.Connected = false;
  done("disconnect", k, true);
}

void HostBluetooth::Forget(const std::string& address) {
  count("Forget");
  Known* k = find(address);
  if (!k || !k->device.Paired) return done("forget", k, false, "It isn't paired");
  // The device stays in world_, so it can be paired again if it is in range.
  k->device.Paired = k->device.Connected = false;
  done("forget", k, true);
}

void HostBluetooth::start(Job job, double seconds) {
  job_ = std::move(job);
  job_done_ = timers_.after(seconds, [this] { finish(); });
  changed();
}

void HostBluetooth::finish() {
  // The job and the busy text are cleared before done() reports, so that listeners see the service
  // idle when they read the result.
  const Job job = *std::exchange(job_, std::nullopt);
  busy_.clear();
  Known* k = find(job.address);
  // False for a null `k` as well, so past the checks on `here` below `k` can be used freely.
  const bool here = k && k->in_range && status_.Powered;
  if (job.action == "pair") {
    if (k) k->device.Pairing = false;
    if (!here || !pairing_takes_)
      return done("pair", k, false, "It didn't answer: put it in pairing mode and try again");
    k->device.Paired = k->device.Connected = true;
    return done("pair", k, true);
  }
  if (!here) return done("connect", k, false, "It isn't switched on or nearby");
  k->device.Connected = true;
  done("connect", k, true);
}

void HostBluetooth::answer_asked() {
  // Read when the timer fires, so an answer set during the two seconds of waiting still counts.
  status_.PairAnswer = pair_answer_;
  if (pair_answer_ == "paired")
    if (Known* k = find(status_.PairAddress)) k->device.Paired = k->device.Connected = true;
  changed();
}

void HostBluetooth::advance(double dt) {
  // Taken before the timers move, so the frame in which a scan runs out still finds devices and
  // reports the end. With Scan(1) both timers end together, and that frame is the one that finds
  // them.
  const bool scanning = IsScanning();
  timers_.advance(dt);
  if (!scanning) return;
  // A second into the scan, and every frame after while it lasts, what is in range is found.
  bool found = false;
  if (!scan_finding_.waiting())
    for (Known& k : world_)
      if (k.in_range && !k.found) k.found = found = true;
  // Later frames of the scan stay silent unless a device has newly come into range.
  if (found || !IsScanning()) changed();
}

void HostBluetooth::add_device(const BluetoothDevice& device) {
  if (Known* k = find(device.Address)) {
    const bool paired = k->device.Paired;
    k->device = device;
    // The new description replaces the old one, but it can't undo a pairing; `found` and the code
    // are kept too.
    k->device.Paired = k->device.Paired || paired;
    k->in_range = true;
  } else {
    // In range but not yet found: unless paired, it is listed only after a scan.
    world_.push_back({device, true, false, "", ""});
  }
  changed();
}

void HostBluetooth::set_code(const std::string& address, const std::string& kind,
                             const std::string& code) {
  if (Known* k = find(address)) {
    k->code_kind = kind;
    k->code = code;
    changed();
  }
}

void HostBluetooth::remove_device(const std::string& address) {
  Known* k = find(address);
  if (!k) return;
  if (k->device.Paired) {
    // A paired device stays known so that wake or add_device can bring it back; an unpaired one is
    // erased, and its code goes with it.
    k->in_range = k->found = false;
    k->device.Connected = false;
  } else {
    world_.erase(world_.begin() + (k - world_.data()));
  }
  changed();
}

void HostBluetooth::wake(const std::string& address) {
  Known* k = find(address);
  if (!k || !k->device.Paired || !status_.Powered) return;
  // Waking also brings the device back into range, so remove_device followed by wake reconnects
  // it.
  k->in_range = true;
  k->device.Connected = true;
  changed();
}

void HostBluetooth::lose(const std::string& address) {
  if (Known* k = find(address); k && k->device.Connected) {
    k->device.Connected = false;
    changed();
  }
}

void HostBluetooth::set_battery(const std::string& address, int percent) {
  if (Known* k = find(address)) {
    k->device.Battery = percent;
    changed();
  }
}

void HostBluetooth::set_paired(const std::string& address) {
  if (Known* k = find(address)) {
    k->device.Paired = true;
    changed();
  }
}

void HostBluetooth::set_adapter(bool on) {
  status_.Adapter = on;
  // Adapter is already false here, as set_powered reads it. Putting the adapter back doesn't
  // restore the power.
  if (!on) set_powered(false);
  changed();
}

void HostBluetooth::set_powered(bool on) {
  // Keeps the rule that Powered implies an adapter and no block. Losing power ends the scan and
  // all connections, but a running job goes on and fails in finish if the power is still off then.
  status_.Powered = on && status_.Adapter && !status_.Blocked;
  if (!status_.Powered) {
    scan_.cancel();
    for (Known& k : world_) k.device.Connected = false;
  }
  changed();
}

void HostBluetooth::set_blocked(bool on) {
  status_.Blocked = on;
  if (on) set_powered(false);
  changed();
}

void HostBluetooth::set_abilities(const BluetoothAbilities& a) {
  abilities_ = a;
  changed();
}

void HostBluetooth::add_controller(const std::string& name, const std::string& device) {
  controllers_.push_back({name, device});
  changed();
}

}  // namespace qlv::host
