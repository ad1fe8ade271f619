#include "online/website.hpp"

#include <string_view>

#include "core/typed_reads.hpp"
#include "frontend/later_subsystems.hpp"
#include "online/accounts.hpp"
#include "platform/display.hpp"
#include "platform/machine.hpp"
#include "platform/touch_controls.hpp"

namespace qlv::online {
namespace {

// The host and port of an address ("host:port"), lower-cased; a text without a scheme is taken
// as the host and port themselves.
std::string Authority(const std::string& address) {
  const std::size_t scheme = address.find("://");
  const std::size_t from = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t end = address.find_first_of("/?#", from);
  std::string authority = address.substr(from, end == std::string::npos ? end : end - from);
  for (char& c : authority)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return authority;
}

}  // namespace

std::string Website(const OnlineContext& cx) {
  std::string site = EnginePrefText(cx.system, kSitePreference, "http://127.0.0.1:8080");
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site;
}

std::string SecurePage(const std::string& site, const std::string& path) {
  return "https://" + WithoutScheme(site) + path;
}

bool BrowserMayOpen(const std::string& address, const std::string& site) {
  if (!address.starts_with("https://")) return false;
  const std::string host = Authority(address);
  if (host.empty() || host.find('@') != std::string::npos) return false;
  for (char c : address)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\\') return false;
  return host == Authority(site);
}

bool SharedMachine(const OnlineContext& cx) {
  if (cx.machine.coin_mode() != CoinMode::Home) return true;
  if (cx.functions.call_or(fn::CreditMode, false) || ArcadeMode(cx)) return true;
  const std::string platform = cx.display.platform_name();
  const std::string_view p = platform;
  const bool handheld =
      p.starts_with("iOS") || (p.starts_with("Android") && !p.starts_with("Android TV"));
  // A touch screen in use on a machine that is not held in the hand: a kiosk or a cabinet.
  return !handheld && cx.touch && cx.touch->IsActive();
}

}  // namespace qlv::online
