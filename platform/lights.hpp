#pragma once
// The lights service of a cabinet: its four marquee lamps and two bass lights, which the
// lights drivers play (during a song from the chart's lights), and the lightbox, which plays
// its own show in two colours.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/color.hpp"

namespace qlv {

// The six lamps by the service's names, lit or not this frame.
struct CabinetLamps {
  static constexpr std::array<std::string_view, 6> kNames{"MarqueeUpLeft",  "MarqueeUpRight",
                                                          "MarqueeLrRight", "MarqueeLrLeft",
                                                          "BassLeft",       "BassRight"};
  std::array<bool, 6> lit{};  // in the order of kNames

  // The place of a lamp's name in kNames; nothing for a name the cabinet has not.
  static std::optional<std::size_t> IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
      if (kNames[i] == name) return i;
    return std::nullopt;
  }
  friend bool operator==(const CabinetLamps&, const CabinetLamps&) = default;
};

// The lightbox as the lights service sees it now.
struct LightboxStatus {
  std::string Link;      // "usb", "wifi", or empty when none is connected
  std::string Where;     // where it is reached
  bool Busy = false;     // another game is drawing on it
  std::string BusyWith;  // that game's name, when the service can tell
  std::string Wifi;      // "joining", "joined <network>", "failed", or empty
};

class Lights {
 public:
  virtual ~Lights() = default;
  // Whether the drivers have a lamp lit this frame; false for a name the cabinet has not.
  virtual bool cabinet_light(std::string_view name) const = 0;
  // Whether the drivers are showing the lamps this system sends, not a chart's.
  virtual bool showing_cabinet_lights() const = 0;
  // The lamps this system would have lit now; the drivers show them while such calls keep
  // coming, on the screens they choose.
  virtual void show_cabinet_lights(const CabinetLamps& lamps) = 0;
  // The lightbox plays its own show in these two colours.
  virtual void set_lightbox_palette(const Color& primary, const Color& secondary) = 0;

  // The lightbox's operations, for the operator's page: nothing on an engine without lightboxes.
  virtual std::optional<LightboxStatus> GetLightbox() const { return std::nullopt; }
  // The other game lets the lightbox go and this one uses it.
  virtual void LightboxTakeOver() {}
  // The browser build: the browser's own list of USB devices, to pick the lightbox from.
  virtual void LightboxAskForUsb() {}
  // The lightbox on USB is told to join that network (the password may be empty).
  virtual void LightboxJoinWifi(const std::string& /*network*/, const std::string& /*password*/) {}
};

}  // namespace qlv
