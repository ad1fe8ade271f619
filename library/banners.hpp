#pragma once
// The pictures the service's answers name by address (a pack's or a theme's banner, a noteskin
// package's picture, a character's card), each downloaded once into a cache folder and shown
// from there. One request runs per address however many ask; every asker is answered in the
// order it asked. A file is cached while it is there and not empty; nothing expires, since the
// service's addresses change whenever their pictures do.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlv {
class HttpTransfer;
}

namespace qlv::library {

struct LibraryContext;

inline constexpr const char* kBannerFolder = "/Downloads/Quorlavine/banners/";

// Whether an address may be asked for at all: http or https, never a file of the device.
bool ServiceAddress(std::string_view url);
// The cache file's name: a hash of the whole address (two hosts' pictures of one name never
// meet), with the picture's own extension where it has a known one, else ".img".
std::string BannerCacheName(std::string_view url);

// The cached file's path, or nothing when the address is empty, not a service address, or not
// cached (no file, or an empty one).
std::optional<std::string> BannerPath(const LibraryContext& cx, const std::string& url);

using BannerDone = std::function<void(const std::optional<std::string>& path)>;
// Makes sure the banner is cached, then calls `done` with its path, or with nothing when the
// download failed. At once (before returning) when it is cached or cannot be asked for.
void FetchBanner(const LibraryContext& cx, const std::string& url, BannerDone done);

// The downloads under way, by address, with their askers.
struct BannerRequests {
  struct Waiting {
    std::vector<BannerDone> askers;
    std::shared_ptr<HttpTransfer> transfer;
  };
  std::map<std::string, Waiting, std::less<>> under_way;
};

}  // namespace qlv::library
