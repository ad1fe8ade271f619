/*
 * Turns a picture's address into a cache file name and brings the file in when it is missing.
 * FetchBanner first tries BannerPath, then joins a request already under way for that address, and
 * only then sends a new one. The askers wait in the context's BannerRequests record, which the
 * download's callback looks up again by address. The callback holds the context by reference, so
 * the context must outlive the transfers.
 */
#include "library/banners.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "library/context.hpp"
#include "platform/files.hpp"
#include "platform/http.hpp"

namespace qlv::library {

namespace {

constexpr std::array<std::string_view, 6> kExtensions = {".png", ".jpg",  ".jpeg",
                                                         ".gif", ".webp", ".bmp"};

// The address's picture extension in lower case, when it has one of the known ones.
std::string_view ExtensionOf(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const std::size_t slash = url.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? url : url.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos) return ".img";
  std::string lower(last.substr(dot));
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  // Returns the table's own view, since `lower` is gone once the function returns.
  for (std::string_view known : kExtensions)
    if (lower == known) return known;
  return ".img";
}

// 64-bit FNV-1a over every byte of the whole address, its query and fragment included.
std::uint64_t AddressHash(std::string_view url) {
  std::uint64_t h = 14695981039346656037ull;
  // Read as unsigned, so that bytes above 127 are not sign-extended into the hash.
  for (unsigned char c : url) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

BannerRequests& Requests(const LibraryContext& cx) {
  return cx.part<BannerRequests>();
}

}  // namespace

bool ServiceAddress(std::string_view url) {
  return url.starts_with("https://") || url.starts_with("http://");
}

std::string BannerCacheName(std::string_view url) {
  // Sixteen hex digits, zero-padded, and the terminator.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(AddressHash(url)));
  return std::string(hex) + std::string(ExtensionOf(url));
}

std::optional<std::string> BannerPath(const LibraryContext& cx, const std::string& url) {
  if (!ServiceAddress(url)) return std::nullopt;
  std::string path = kBannerFolder + BannerCacheName(url);
  const std::optional<std::uint64_t> size = cx.files.file_size(path);
  if (!size || *size == 0) return std::nullopt;
  return path;
}

void FetchBanner(const LibraryContext& cx, const std::string& url, BannerDone done) {
  if (!done) done = [](const std::optional<std::string>&) {};
  if (const std::optional<std::string> path = BannerPath(cx, url)) {
    done(path);
    return;
  }
  if (!ServiceAddress(url) || !cx.http) {
    done(std::nullopt);
    return;
  }
  BannerRequests& requests = Requests(cx);
  if (const auto it = requests.under_way.find(url); it != requests.under_way.end()) {
    it->second.askers.push_back(std::move(done));
    return;
  }
  BannerRequests::Waiting& waiting = requests.under_way[url];
  waiting.askers.push_back(std::move(done));
  const std::string path = kBannerFolder + BannerCacheName(url);
  HttpRequest request;
  request.url = url;
  request.connect_timeout = 15;
  request.transfer_timeout = 120;
  request.download_to = path;
  request.max_body = std::size_t{16} << 20;
  waiting.transfer = cx.http->send(std::move(request), [&cx, url, path](const HttpOutcome& out) {
    BannerRequests& all = Requests(cx);
    const auto it = all.under_way.find(url);
    if (it == all.under_way.end()) return;
    // The askers are moved out and the entry erased before any is called, so one that asks for the
    // same address again cannot disturb the list being walked.
    std::vector<BannerDone> askers = std::move(it->second.askers);
    all.under_way.erase(it);
    std::optional<std::string> answer;
    if (!out.failure && out.status == 200 && cx.files.exists(path))
      answer = path;
    else
      cx.files.remove(path);
    // A failed download's leftovers are gone by now, so BannerPath cannot take an error page for a
    // cached picture.
    for (const BannerDone& asker : askers) asker(answer);
  });
}

}  // namespace qlv::library
