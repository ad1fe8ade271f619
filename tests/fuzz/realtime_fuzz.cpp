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
  }
  return 0;
}
