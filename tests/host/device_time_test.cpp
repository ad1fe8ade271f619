// The host's scripted devices: each thing that takes time (a scan and its first second, a
// pairing, a connection, the system's answer, a join) ends on the frame its seconds make in
// whole ticks of the frame loop.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/clock.hpp"
#include "host/devices/bluetooth.hpp"
#include "host/devices/lights.hpp"
#include "host/devices/wifi.hpp"
#include "host/message_bus.hpp"

namespace qlv::host {
namespace {

// Builds a gamepad record whose name is derived from its address, so a test can tell pads apart by
// address alone.
BluetoothDevice Pad(const std::string& address) {
  BluetoothDevice d;
  d.Address = address;
  d.Kind = "gamepad";
  d.Name = "Pad " + address;
  d.Input = true;
  return d;
}

// The bus and the clock are declared before the devices built on them. C++ constructs members in
// order of declaration and destroys them in reverse, so moving either below its users would hand
// out references to unbuilt objects.
struct Devices {
  HostMessageBus bus;
  TickClock clock;
  HostBluetooth bt{bus};
  HostWifi wifi{bus};
  HostLights lights{clock};
  Devices() {
    bt.Refresh();
    bt.add_device(Pad("AA:01"));
    wifi.add_network("Cafe", 80, false, "");
    wifi.Refresh();
  }
  // The frames until the condition holds, checked after each; -1 past the limit.
  int frames_until(const std::function<bool()>& done, int limit = 4000) {
    // Counting starts at 1 because the condition is first tested after a tick, so one that already
    // holds still gives 1, not 0.
    for (int frame = 1; frame <= limit; ++frame) {
      clock.tick();
      bt.advance(TickClock::kTickSeconds);
      wifi.advance(TickClock::kTickSeconds);
      lights.advance(TickClock::kTickSeconds);
      if (done()) return frame;
    }
    return -1;
  }
  bool found(const std::string& address) const {
    for (const BluetoothDevice& d : bt.GetDevices())
      if (d.Address == address) return true;
    return false;
  }
};

TEST(HostDeviceTime, ABluetoothScanFindsAfterOneSecondAndEndsOnItsLastTick) {
  Devices d;
  // The scan lasts 30 seconds, which is 1800 frames at 60 ticks a second.
  d.bt.Scan(30);
  EXPECT_EQ(d.frames_until([&] { return d.found("AA:01"); }), 60);
  // What comes in range later in the scan is found on the next frame.
  d.bt.add_device(Pad("AA:02"));
  EXPECT_FALSE(d.found("AA:02"));
  EXPECT_EQ(d.frames_until([&] { return d.found("AA:02"); }), 1);
  // Of the scan's 1800 frames, 60 went on the first find and 1 on the second, which leaves 1739.
  EXPECT_EQ(d.frames_until([&] { return !d.bt.IsScanning(); }), 30 * 60 - 61);
  d.bt.Scan(10);
  // Stopping takes effect at once, with no tick between the call and the check.
  d.bt.StopScan();
  EXPECT_FALSE(d.bt.IsScanning());
}

TEST(HostDeviceTime, WhatTakesTimeEndsOnTheFrameItsSecondsMake) {
  // Each case starts one action on fresh devices and polls `done` after every frame. At 60 ticks a
  // second, 120 frames are two seconds and 30 are half a second.
  struct Case {
    const char* what;
    std::function<void(Devices&)> start;
    std::function<bool(const Devices&)> done;
    int frames;
  };
  // Holds only for a successful result of the named action, so one that fails runs into the frame
  // limit and shows up as -1.
  const auto last = [](const Devices& d, const char* action) {
    const auto result = d.bt.GetLastResult();
    return result && result->Action == action && result->Ok;
  };
  for (const Case& c : {
           Case{"a Bluetooth pairing", [](Devices& d) { d.bt.Pair("AA:01"); },
                [&](const Devices& d) { return last(d, "pair"); }, 120},
           Case{"a Bluetooth connection",
                [](Devices& d) {
                  // Marking the pad as paired first keeps the pairing's own 120 frames out of the
                  // count.
                  d.bt.set_paired("AA:01");
                  d.bt.Connect("AA:01");
                },
                [&](const Devices& d) { return last(d, "connect"); }, 30},
           Case{"a pairing the system asks about",
                [](Devices& d) {
                  // The abilities are read, changed in one field and put back, so the others keep
                  // their values.
                  BluetoothAbilities a = d.bt.GetAbilities();
                  a.PairsInBackground = true;
                  d.bt.set_abilities(a);
                  d.bt.Pair("AA:01");
                },
                [](const Devices& d) {
                  // Here the answer is read from the status, which may be absent, rather than from
                  // the last result.
                  return d.bt.GetStatus() && d.bt.GetStatus()->PairAnswer == "paired";
                },
                120},
           Case{"a Wi-Fi scan", [](Devices& d) { d.wifi.Scan(); },
                [](const Devices& d) { return d.wifi.GetBusy().empty(); }, 60},
           Case{"a Wi-Fi join", [](Devices& d) { d.wifi.Join("Cafe", "", false); },
                [](const Devices& d) { return d.wifi.GetBusy().empty(); }, 30},
           Case{"a lightbox joining Wi-Fi",
                [](Devices& d) {
                  d.lights.set_lightbox_link("usb", "ttyACM0");
                  d.lights.LightboxJoinWifi("Cafe", "");
                },
                [](const Devices& d) { return d.lights.GetLightbox()->Wifi == "joined Cafe"; }, 60},
       }) {
    SCOPED_TRACE(c.what);
    // New devices for each case, so that no earlier result or leftover time can satisfy `done`.
    Devices d;
    c.start(d);
    EXPECT_EQ(d.frames_until([&] { return c.done(d); }), c.frames);
  }
}

}  // namespace
}  // namespace qlv::host
