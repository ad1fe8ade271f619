/*
 * Records what the lamps and the lightbox are told, and plays a scripted lightbox that answers
 * back. Lamp and palette calls go into two separate rings, which dump() merges into one text by
 * time. The lamps that set_cabinet_light writes and cabinet_light reads are a state apart from
 * that record. The lightbox's status changes at once, except for a Wi-Fi join, whose outcome waits
 * on a timer that only advance() moves.
 */
#include "host/devices/lights.hpp"

#include <cmath>
#include <cstdio>

namespace qlv::host {
namespace {

std::string Hex(const Color& c) {
  // The clamp to 0..1 keeps each channel at two hex digits, so "#", six digits and the terminator
  // fill the eight chars exactly. A channel of 0.5 is 127.5, rounds to 128 and prints as "80".
  auto byte = [](double v) {
    return static_cast<int>(std::lround(std::fmax(0.0, std::fmin(1.0, v)) * 255));
  };
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

}  // namespace

template <typename T>
void HostLights::Ring<T>::Keep(const T& call) {
  // The first call takes the whole room, so the pushes that follow never move the record.
  if (calls.capacity() < kKept) calls.reserve(kKept);
  if (calls.size() < kKept) {
    calls.push_back(call);
    return;
  }
  // Once the room is full, next is the oldest call: it is written over, and the one after it
  // becomes the oldest.
  calls[next] = call;
  next = (next + 1) % kKept;
}

template <typename T>
std::vector<T> HostLights::Ring<T>::InOrder() const {
  // While the room is filling, next is 0 and the second piece is empty. Once full, a next of 3
  // gives calls 3 to the end, then 0 to 2.
  std::vector<T> out(calls.begin() + static_cast<long>(next), calls.end());
  out.insert(out.end(), calls.begin(), calls.begin() + static_cast<long>(next));
  return out;
}

bool HostLights::cabinet_light(std::string_view name) const {
  auto i = CabinetLamps::IndexOf(name);
  // A name that is no lamp reads as unlit.
  return i && driven_.lit[*i];
}

void HostLights::set_cabinet_light(std::string_view name, bool lit) {
  if (auto i = CabinetLamps::IndexOf(name)) driven_.lit[*i] = lit;
}

void HostLights::show_cabinet_lights(const CabinetLamps& lamps) {
  lamps_.Keep({clock_.seconds(), lamps});
}

void HostLights::set_lightbox_palette(const Color& primary, const Color& secondary) {
  palettes_.Keep({clock_.seconds(), primary, secondary});
}

std::string HostLights::dump() const {
  std::string out = "# seconds lamps";
  for (std::string_view name : CabinetLamps::kNames) out.append(" ").append(name);
  out += "\n# seconds lightbox primary secondary\n";
  const std::vector<LampsCall> lamps = lamps_calls();
  const std::vector<PaletteCall> palettes = palette_calls();
  auto palette = palettes.begin();
  auto write_palette = [&out](const PaletteCall& p) {
    out += Seconds(p.seconds) + " lightbox " + Hex(p.primary) + " " + Hex(p.secondary) + "\n";
  };
  for (const LampsCall& call : lamps) {
    // Both lists are oldest first, so one pass merges them. A palette stamped with the same time
    // as a lamps call is written before it.
    for (; palette != palettes.end() && palette->seconds <= call.seconds; ++palette)
      write_palette(*palette);
    out += Seconds(call.seconds) + " lamps";
    for (bool lit : call.lamps.lit) out += lit ? " 1" : " 0";
    out += "\n";
  }
  // What is left came after the last lamps call, or is everything when no lamps were shown.
  for (; palette != palettes.end(); ++palette) write_palette(*palette);
  return out;
}

std::optional<LightboxStatus> HostLights::GetLightbox() const {
  if (!has_lightboxes_) return std::nullopt;
  return lightbox_;
}

int HostLights::lightbox_calls(const std::string& name) const {
  auto it = lightbox_calls_.find(name);
  return it == lightbox_calls_.end() ? 0 : it->second;
}

void HostLights::LightboxTakeOver() {
  ++lightbox_calls_["LightboxTakeOver"];
  lightbox_.Busy = false;
  lightbox_.BusyWith.clear();
}

void HostLights::LightboxAskForUsb() {
  ++lightbox_calls_["LightboxAskForUsb"];
}

void HostLights::LightboxJoinWifi(const std::string& network, const std::string& /*password*/) {
  ++lightbox_calls_["LightboxJoinWifi"];
  // Without a USB link the request is counted but changes nothing.
  if (lightbox_.Link != "usb") return;
  joining_ = network;
  lightbox_.Wifi = "joining";
  // The outcome and the network's name are read when the timer fires, so set_lightbox_joins can
  // still decide a join already under way.
  join_ = timers_.after(
      kJoinSeconds, [this] { lightbox_.Wifi = lightbox_joins_ ? "joined " + joining_ : "failed"; });
}

void HostLights::advance(double dt) {
  timers_.advance(dt);
}

void HostLights::set_lightbox_link(const std::string& link, const std::string& where) {
  lightbox_.Link = link;
  lightbox_.Where = where;
}

void HostLights::set_lightbox_busy(bool busy, const std::string& with) {
  lightbox_.Busy = busy;
  lightbox_.BusyWith = with;
}

}  // namespace qlv::host
