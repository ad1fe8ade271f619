#pragma once
// The product's website as the account's pages hand it out: its address (the engine preference
// "QuorlavineSite"), a page of it on the secure scheme, the same shown without its scheme, and
// which addresses the system browser is handed.

#include <string>

#include "online/context.hpp"
#include "results/game_over.hpp"

namespace qlv::online {

inline constexpr const char* kSitePreference = "QuorlavineSite";

// The website's address as set, without trailing slashes.
std::string Website(const OnlineContext& cx);
// The website's page at `path` ("/settings/delete") on the secure scheme, whatever scheme the
// setting gives.
std::string SecurePage(const std::string& site, const std::string& path);
// An address without its scheme ("https://", "http://" or any "<scheme>://").
using Results::WithoutScheme;
// Whether the address may go to the system browser: an https address on the host (and port) the
// website's setting names (or `site` itself, when it is a host and port without a scheme).
// Anything else (another scheme, another host, user info smuggled in before the host, blanks or
// backslashes) stays on screen only.
bool BrowserMayOpen(const std::string& address, const std::string& site);
// Whether players share this machine: a coin-op cabinet, a credit's or an arcade's machine, or a
// touch screen that is not a phone or tablet. Such a machine never opens the website in its own
// browser, where a sign-in would stay for the next player: it hands the page over by QR code.
bool SharedMachine(const OnlineContext& cx);

}  // namespace qlv::online
