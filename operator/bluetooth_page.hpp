#pragma once
// The Bluetooth page (`ScreenQuorlavineBluetooth`): the controllers paired with the machine and
// the ones nearby from the native Bluetooth service; pairing one (showing the code it asks for),
// connecting, disconnecting and forgetting it, and turning Bluetooth on. Where pairing is the
// system's own business the page sends the player to the system's settings. Tips for putting
// common controllers into pairing mode, and the controllers the game has now. Its texts are
// fixed English texts; names, busy texts, errors and reasons are shown as the service gives them.

#include <optional>
#include <string>

#include "operator/context.hpp"
#include "platform/bluetooth.hpp"

namespace qlv::BluetoothPage {

// The kind word for a device's `Kind` ("tablet" is "drawing tablet"; unknown ones "device").
std::string KindWord(const std::string& kind);
// `Name`, or "Unnamed " and the kind word.
std::string DeviceName(const BluetoothDevice& device);
// "strong signal", "fair signal", "weak signal", or empty without a reading.
std::string SignalWords(int signal);
// Six characters as three, a blank and three; any other code unchanged.
std::string SpacedCode(const std::string& code);
// A sentence about a device: "It ..." becomes the name (capitalised); else "<Name> · <text>".
std::string SentenceAbout(const std::string& name, const std::string& text);
// The device's state as its row's value.
std::string DeviceState(const BluetoothDevice& device);

// The row that says how the last action went; none when nothing is worth saying.
struct ResultLine {
  std::string text;
  enum class Tone { Dim, Accent, Warn } tone = Tone::Dim;
};
std::optional<ResultLine> ResultRow(const BluetoothResult& result,
                                    const std::optional<BluetoothStatus>& status);

void InstallBluetoothPage(const OperatorContext& cx);

}  // namespace qlv::BluetoothPage
