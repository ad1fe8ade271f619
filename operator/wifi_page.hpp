#pragma once
// The Wi-Fi page (`ScreenQuorlavineWifi`): the machine's connection and the networks in range
// from the native Wi-Fi service; joining (a password asked when one is needed, or a network named
// that does not announce itself), joining a saved network with a new password, forgetting one,
// the radio, the Wi-Fi country and the connection's addressing. Its texts are fixed English
// texts; what the service names, reports and refuses is shown as the service gives it. Typed
// passwords go to the service as plain values and nowhere else.

#include <optional>
#include <string>

#include "operator/context.hpp"
#include "platform/wifi.hpp"

namespace qlv::WifiPage {

// "Connected to"'s value, and the address row's.
std::string ConnectionText(const std::optional<WifiStatus>& status);
std::string AddressText(const std::optional<WifiStatus>& status);

// The row that says how the last join, forget, address, radio or country change went.
struct ResultLine {
  std::string text;
  bool warn = false;
};
std::optional<ResultLine> ResultRow(const WifiResult& result,
                                    const std::optional<WifiStatus>& status);

void InstallWifiPage(const OperatorContext& cx);

}  // namespace qlv::WifiPage
