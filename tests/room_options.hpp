#pragma once
// A session service's options for the room tests: discovery on 127.0.0.1 on four ports from
// `discovery_port` (a range of the test process's own), asked often and forgotten soon, so that
// the tests see rooms come and go quickly.

#include <string>

#include "host/net/multiplayer.hpp"

namespace qlv::tests {

inline host::HostMultiplayerOptions LoopbackRoomOptions(unsigned short discovery_port,
                                                        const std::string& device_name) {
  host::HostMultiplayerOptions o;
  o.network.discovery_port = discovery_port;
  o.network.discovery_ports = 4;
  o.network.forget_seconds = 1.5;
  o.network.ask_every_seconds = 0.2;
  o.device_name = device_name;
  return o;
}

}  // namespace qlv::tests
