#pragma once
// The cabinet's lamps and lightbox on the headless host: nothing lights; every call is recorded,
// stamped with the clock's time, for tests and for a scenario's `dump lamps`. Tests light lamps
// as the lights drivers would (a chart's lights during a song) with `set_cabinet_light`.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"
#include "platform/lights.hpp"
#include "scene/timers.hpp"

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
  static constexpr double kJoinSeconds = 1.0;

  bool cabinet_light(std::string_view name) const override;
  bool showing_cabinet_lights() const override { return showing_; }
  void show_cabinet_lights(const CabinetLamps& lamps) override;
  void set_lightbox_palette(const Color& primary, const Color& secondary) override;
  std::optional<LightboxStatus> GetLightbox() const override;
  void LightboxTakeOver() override;
  void LightboxAskForUsb() override;
  void LightboxJoinWifi(const std::string& network, const std::string& password) override;

  // The scripted lightbox: whether this engine has lightboxes at all, the link it is found on
  // ("usb", "wifi" or none), another game drawing on it, and whether a join takes.
  void set_has_lightboxes(bool on) { has_lightboxes_ = on; }
  void set_lightbox_link(const std::string& link, const std::string& where);
  void set_lightbox_busy(bool busy, const std::string& with);
  void set_lightbox_joins(bool joins) { lightbox_joins_ = joins; }
  // A join under way ends a second after it was asked (the frame loop's time).
  void advance(double dt);
  int lightbox_calls(const std::string& name) const;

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
  bool has_lightboxes_ = true, lightbox_joins_ = true;
  LightboxStatus lightbox_;
  std::string joining_;
  scene::Timers timers_;  // the frame loop's time
  scene::Timer join_;
  std::map<std::string, int> lightbox_calls_;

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
