/*
 * Shows the state of the lightbox and changes its preferences. Layer makes one shared Page, and
 * the rows list calls Rows, which asks the lights service and the preferences afresh each time and
 * decides from them which rows fit. Choosing a row writes a preference or calls the lights
 * service, and most of these closures then refresh the list so that the new state shows. A timer
 * refreshes it as well, since the box can come and go by itself.
 */
#include "operator/lightbox_page.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/screen_names.hpp"
#include "core/typed_reads.hpp"
#include "look/look.hpp"
#include "operator/device_page.hpp"
#include "platform/display.hpp"
#include "platform/lights.hpp"
#include "platform/preferences.hpp"
#include "platform/screens.hpp"
#include "scene/frame.hpp"
#include "scene/timers.hpp"

namespace qlv::LightboxPage {

using namespace DevicePage::Shorthands;

namespace {

constexpr const char* kScreen = kScreenQuorlavineLightbox;

// Shared by the row closures, the text entry callbacks and the timer, so it stays alive while an
// answer is still awaited.
struct Page {
  explicit Page(const OperatorContext& c) : cx(c) {}
  const OperatorContext& cx;
  // The last name typed: offered again at the next try and shown while the box is joining.
  std::string last_network;
  std::shared_ptr<scene::Frame*> list = std::make_shared<scene::Frame*>(nullptr);
  scene::Timer refresh;  // the rows read again every second
};

// A preference that is not a boolean counts as off.
bool PrefOn(const OperatorContext& cx, const std::string& name) {
  const Value v = cx.prefs.get(name);
  return v.is_bool() && v.as_bool();
}

// Saves at once, then rebuilds the rows, whose closures hold the values they were built with.
void SetPref(Page& page, const std::string& name, const Value& value) {
  page.cx.prefs.set(name, value);
  page.cx.prefs.save();
  DevicePage::Refresh(page.list);
}

// Two questions in a row: the password is asked from the first answer's callback. An empty name
// stops there, while an empty password is passed on. The name is remembered even if the password
// entry is cancelled.
void JoinWifi(const std::shared_ptr<Page>& page) {
  DevicePage::Ask(page->cx, "The Wi-Fi network's name", page->last_network, 32, false,
                  [page](const std::string& name) {
                    if (name.empty()) return;
                    page->last_network = name;
                    DevicePage::Ask(page->cx, "The password for " + name, "", 63, true,
                                    [page, name](const std::string& password) {
                                      if (Lights* lights = page->cx.lights)
                                        lights->LightboxJoinWifi(name, password);
                                      DevicePage::Refresh(page->list);
                                    });
                  });
}

std::vector<ListRow> Rows(const std::shared_ptr<Page>& page) {
  const OperatorContext& cx = page->cx;
  std::vector<ListRow> rows;
  auto back = DevicePage::BackToMenu(cx);
  Lights* lights = cx.lights;
  // A missing lights service and a service without a lightbox status lead to the same short page.
  const std::optional<LightboxStatus> status =
      lights ? lights->GetLightbox() : std::optional<LightboxStatus>();
  if (!status) {
    rows.push_back(Warn("Lightboxes need a newer Quorlavine"));
    rows.push_back(back);
    return rows;
  }
  const std::string platform = cx.display.platform_name();
  // `rfind(x, 0) == 0` tests for a prefix, so a longer platform name starting with "iOS" or "tvOS"
  // matches too.
  const bool no_usb = platform.rfind("iOS", 0) == 0 || platform.rfind("tvOS", 0) == 0;
  const bool web = platform == "Web";
  const bool touch = Look::TouchFirst(cx.system);
  const bool on = PrefOn(cx, "Lightbox");
  const bool has_wifi_pref = cx.prefs.exists("LightboxWifi");
  // Where the LightboxWifi preference does not exist, Wi-Fi counts as on and its row further down
  // is left out.
  const bool over_wifi = !has_wifi_pref || PrefOn(cx, "LightboxWifi");
  const std::string& link = status->Link;
  const std::string dot = " \xC2\xB7 ";

  // The link is tested first, so a connected box shows where it is even with the light show off.
  // With no link, the show on and LightboxWifi off, the value is "USB only (Wi-Fi off)", except on
  // the web, where it is "not found yet".
  std::string value = link == "usb"      ? "on USB" + dot + status->Where
                      : link == "wifi"   ? "on Wi-Fi" + dot + status->Where
                      : !on              ? "off"
                      : over_wifi || web ? "not found yet"
                                         : "USB only (Wi-Fi off)";
  ListRow box = Info("Lightbox", value);
  box.accent = !link.empty();
  rows.push_back(box);

  // A box on USB is left out here: taking over is offered only for one that would be used over
  // Wi-Fi.
  if (status->Busy && on && over_wifi && link != "usb") {
    rows.push_back(Warn("In use by another game", status->BusyWith));
    rows.push_back(Action("Use it here", "the other game lets it go", [page] {
      if (Lights* l = page->cx.lights) l->LightboxTakeOver();
      DevicePage::Refresh(page->list);
    }));
  }
  // Hints for finding a box, shown only while the show is on and no box is linked or busy. The web
  // needs an action because its browser has to ask; elsewhere the rows only tell what to do.
  if (link.empty() && on && !status->Busy) {
    if (web) {
      rows.push_back(Action("Connect it over USB", "pick it from the browser's list", [page] {
        if (Lights* l = page->cx.lights) l->LightboxAskForUsb();
      }));
    } else if (no_usb && !over_wifi) {
      rows.push_back(Dim("Turn on Over Wi-Fi", "below, to use it from here"));
    } else if (no_usb) {
      rows.push_back(
          Dim("Join its own Wi-Fi",
              "WLED-AP, password " + EnginePrefText(page->cx.system, kAccessPointPasswordPref)));
      rows.push_back(Dim("Or put it on your Wi-Fi", "it's found by itself"));
    } else {
      rows.push_back(Dim(touch ? "Plug it in, or put it on Wi-Fi" : "Plug it in over USB",
                         "it's found by itself"));
    }
  }
  rows.push_back(Toggle("Light show", on ? "on" : "off",
                        [page, on] { SetPref(*page, "Lightbox", Value(!on)); }));
  if (has_wifi_pref && !web) {
    const bool wifi_on = PrefOn(cx, "LightboxWifi");
    rows.push_back(Toggle("Over Wi-Fi", wifi_on ? "on" : "off \xC2\xB7 for the game that lights it",
                          [page, wifi_on] { SetPref(*page, "LightboxWifi", Value(!wifi_on)); }));
  }
  const Value stored = cx.prefs.get("LightboxBrightness");
  const int brightness = stored.is_number() ? static_cast<int>(stored.as_number()) : 255;
  // Starts as an info row for its look, then clears `info` so that the cursor can rest on it. It
  // has no action, only Left and Right.
  ListRow bright = Info("Brightness", Percent(brightness));
  bright.info = false;
  bright.adjust = [page, brightness](int d) {
    SetPref(*page, "LightboxBrightness", Value(Stepped(brightness, d)));
  };
  rows.push_back(bright);
  if (!web) {
    const std::string& w = status->Wifi;
    // The network's name follows "joined " (seven characters): "joined Home" gives "Home", and a
    // bare "joined" gives an empty value.
    if (w == "joining")
      rows.push_back(Info("Joining Wi-Fi\xE2\x80\xA6", page->last_network));
    else if (w.rfind("joined", 0) == 0)
      rows.push_back(Accent("On Wi-Fi", w.rfind("joined ", 0) == 0 ? w.substr(7) : ""));
    else if (w == "failed")
      rows.push_back(Warn("It didn't join", "check the network's name and password"));
    // Only a box on USB can be given a network; elsewhere a hint may say where to plug it in.
    if (link == "usb")
      rows.push_back(
          Action("Put it on Wi-Fi", "for phones and TVs to find it", [page] { JoinWifi(page); }));
    else if (no_usb)
      rows.push_back(Dim("To put it on Wi-Fi", "plug it into a computer running Quorlavine"));
    else if (touch)
      rows.push_back(Dim("To put it on Wi-Fi", "plug it in here first"));
    const Value address = cx.prefs.get("LightboxAddress");
    const std::string current = address.is_text() ? address.as_text() : std::string();
    rows.push_back(Action(
        "Address on the network", current.empty() ? "found by itself" : current, [page, current] {
          DevicePage::Ask(page->cx, "Its address on the network (empty: find it by itself)",
                          current, 64, false, [page](const std::string& typed) {
                            SetPref(*page, "LightboxAddress", Value(typed));
                          });
        }));
  }
  rows.push_back(back);
  return rows;
}

std::unique_ptr<scene::Frame> Layer(const OperatorContext& cx) {
  auto page = std::make_shared<Page>(cx);
  DevicePage::PageParams p;
  p.title = "LIGHTBOX";
  p.glow = Look::Colors.Violet;
  p.subtitle = "A grid of lights the game plays a light show on, over USB or Wi-Fi";
  p.rows_below = 86;
  p.rows = [page] { return Rows(page); };
  p.back = [&cx] { DevicePage::GoTo(cx, DevicePage::kMenu); };
  auto root = DevicePage::Make(cx, p, page->list);
  // The status is read only while rows are built, so without this timer a box found or lost would
  // not show until something else refreshed the list.
  root->on("On", [page](scene::Actor& self) {
    page->refresh = self.timers().every(1, [page] { DevicePage::Refresh(page->list); });
  });
  return root;
}

}  // namespace

// From 240, Right gives 256, held to 255; from 255, Left gives 239. The way down therefore passes
// other values than the way up from 16.
int Stepped(int brightness, int direction) {
  return std::clamp(brightness + 16 * direction, 16, 255);
}

// Adding 0.5 before the floor rounds to the nearest: 239 is 93.7 and gives "94%", 16 is 6.3 and
// gives "6%".
std::string Percent(int brightness) {
  return FormatNumber(std::floor(brightness / 255.0 * 100 + 0.5)) + "%";
}

void InstallLightboxPage(const OperatorContext& cx) {
  DevicePage::Install(cx, kScreen, Layer);
}

}  // namespace qlv::LightboxPage
