#pragma once
// The lights service of a cabinet: its four marquee lamps and two bass lights, which the
// lights drivers play (during a song from the chart's lights), and the lightbox, which plays
// its own show in two colours.

#include <array>
#include <cstddef>
#include <optional>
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
};

}  // namespace qlv
