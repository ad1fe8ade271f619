/*
 * Brings one file of a song to its place on the device. Fetch checks the digest, the target and
 * the connection before sending, and each refusal calls `done` at once and returns null. Otherwise
 * the file goes to a temporary name, is checked against its digest, and is renamed to the target.
 * `progress` may be empty, but `done` must hold a function.
 */
#include "library/fetch.hpp"

#include <algorithm>
#include <utility>

#include "library/context.hpp"
#include "online/requests.hpp"
#include "platform/files.hpp"
#include "platform/http.hpp"
#include "platform/plain_path.hpp"

namespace qlv::library {

namespace {

// The biggest file one fetch brings.
constexpr std::size_t kMostBytes = std::size_t{4} << 30;

// Each fetch's own temporary file, counted for the run.
struct FetchCounter {
  std::uint64_t n = 0;
};

std::string Checksum(const FetchItem& item) {
  return item.path + " did not match its checksum";
}

std::string CannotWrite(const FetchItem& item) {
  return "could not write " + item.target;
}

}  // namespace

std::shared_ptr<HttpTransfer> Fetch(const LibraryContext& cx, const FetchItem& item,
                                    FetchProgress progress, FetchDone done) {
  if (!Sha256Digest(item.sha256)) {
    done(false, Checksum(item));
    return nullptr;
  }
  // The target is the item's path inside its song folder, and stays there with its links
  // resolved: nothing the service names is written anywhere else.
  const bool placed = PlainPath(item.path) && item.target.size() > item.path.size() + 1 &&
                      item.target.ends_with("/" + item.path);
  // Takes the item's path and the slash before it off the target: "/Songs/A/b/c.ogg" with path
  // "b/c.ogg" leaves 16 - 7 - 1 = 8 characters, "/Songs/A".
  const std::string folder =
      placed ? item.target.substr(0, item.target.size() - item.path.size() - 1) : std::string();
  // PlainPath is given the folder without its leading slash, which is checked separately.
  if (!placed || folder.empty() || folder.front() != '/' || !PlainPath(folder.substr(1)) ||
      !cx.files.lies_within(item.target, folder)) {
    done(false, CannotWrite(item));
    return nullptr;
  }
  if (!cx.http) {
    done(false, "there is no connection to download it with");
    return nullptr;
  }
  const std::uint64_t n = ++cx.part<FetchCounter>().n;
  // The temporary file sits beside its target, so the rename stays within one folder. The count
  // keeps two fetches of the same file from writing to one name.
  const std::size_t slash = item.target.rfind('/');
  const std::string temporary =
      item.target.substr(0, slash + 1) + "." + item.sha256 + "-" + std::to_string(n) + ".download";
  HttpRequest request;
  request.url = item.url;
  request.headers = {{"X-Client-Platform", online::Platform(cx.online)},
                     {"X-Client-Version", online::Version(cx.online)}};
  request.connect_timeout = 15;
  request.transfer_timeout = 600;
  request.download_to = temporary;
  request.max_body = kMostBytes;
  if (progress)
    request.progress = [progress = std::move(progress)](std::int64_t received, std::int64_t) {
      progress(received);
    };
  // The item is captured by copy, because the caller's may be gone when the answer comes.
  return cx.http->send(std::move(request), [&cx, item, temporary,
                                            done = std::move(done)](const HttpOutcome& out) {
    // Only status 200 counts. The message prefers the failure's text, then its kind, then the
    // status number.
    if (out.failure || out.status != 200) {
      cx.files.remove(temporary);
      done(false, out.failure ? (out.failure->text.empty() ? out.failure->kind : out.failure->text)
                              : "the server answered " + std::to_string(out.status));
      return;
    }
    // The digest is taken from the file as written, so a cut-off or altered download is removed
    // before it can replace the old file.
    if (cx.files.sha256(temporary) != item.sha256) {
      cx.files.remove(temporary);
      done(false, Checksum(item));
      return;
    }
    // The old file stays until the checked one takes its name.
    if (!cx.files.rename(temporary, item.target)) {
      cx.files.remove(temporary);
      done(false, CannotWrite(item));
      return;
    }
    done(true, "");
  });
}

}  // namespace qlv::library
