// The realtime events on any text, as the service's socket and a match's room are heard: the
// account socket's event with its data as the system's value, and the room's event.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/net/multiplayer.hpp"
#include "online/realtime.hpp"
#include "platform/json.hpp"
#include "tests/fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto event = qlv::online::ReadRealtimeEvent(text))
    (void)qlv::ValueFromJson(event->data);
  if (const auto room = qlv::host::ReadRoomEvent(text)) {
    using Kind = qlv::host::RoomEvent::Kind;
    if (room->kind != Kind::Lobby && !room->lobby.Devices.empty())
      FuzzCheckFailed("devices read from an event that is not the lobby");
    if (room->lobby.Devices.size() > qlv::host::kMaxRoomDevices ||
        room->board.size() > qlv::host::kMaxStandings)
      FuzzCheckFailed("a room's lists read past their bounds");
  }
  if (const auto frame = qlv::host::ReadDeviceFrame(text)) {
    if (frame->players.size() > 2 || frame->scores.size() > 2)
      FuzzCheckFailed("a device's players read past two");
    for (const auto& s : frame->scores)
      if (!(s.Score >= 0 && s.Score <= 100)) FuzzCheckFailed("a score outside 0 to 100");
  }
  return 0;
}
