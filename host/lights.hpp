#pragma once
// The cabinet's lamps and lightbox on the headless host: nothing lights; every call is recorded,
// stamped with the clock's time, for tests and for a scenario's `dump lamps`. Tests light lamps
// as the lights drivers would (a chart's lights during a song) with `set_cabinet_light`.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"
#include "platform/lights.hpp"

namespace qlv::host {

class HostLights : public Lights {
 public:
  // The record keeps this many of the latest calls of each kind.
  static constexpr std::size_t kKept = 20000;

  struct LampsCall {
    double seconds = 0;
    CabinetLamps lamps;
  };
  struct PaletteCall {
    double seconds = 0;
    Color primary, secondary;
  };

  explicit HostLights(const Clock& clock) : clock_(clock) {}

  bool cabinet_light(std::string_view name) const override;
  bool showing_cabinet_lights() const override { return showing_; }
  void show_cabinet_lights(const CabinetLamps& lamps) override;
  void set_lightbox_palette(const Color& primary, const Color& secondary) override;

  // What the drivers have lit this frame, and whether they show the system's own lamps.
  void set_cabinet_light(std::string_view name, bool lit);
  void set_showing(bool on) { showing_ = on; }

  // The calls kept, oldest first.
  std::vector<LampsCall> lamps_calls() const { return lamps_.InOrder(); }
  std::vector<PaletteCall> palette_calls() const { return palettes_.InOrder(); }
  // The record as text: one line per call, "<seconds> lamps <six 0/1 by lamp name>" or
  // "<seconds> lightbox <primary> <secondary>" (colours as #rrggbb), in time order.
  std::string dump() const;

 private:
  const Clock& clock_;
  CabinetLamps driven_;
  bool showing_ = true;
  // The latest kKept calls, in room taken once: recording allocates nothing frame by frame.
  template <typename T>
  struct Ring {
    std::vector<T> calls;
    std::size_t next = 0;  // where the next call goes once the room is full
    void Keep(const T& call);
    std::vector<T> InOrder() const;
  };
  Ring<LampsCall> lamps_;
  Ring<PaletteCall> palettes_;
};

}  // namespace qlv::host
