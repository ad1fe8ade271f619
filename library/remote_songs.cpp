/*
 * Reads the marker of a song that is listed but not yet downloaded, and brings its music file from
 * the address the marker gives. FetchMusic finds the marker, picks the music's entry, and either
 * accepts the file already on the device or starts a transfer. Success on either path rereads the
 * song before the caller hears of it.
 */
#include "library/remote_songs.hpp"

#include <utility>

#include "library/context.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/songs.hpp"

namespace qlv::library {

namespace {

constexpr const char* kMarker = "Quorlavine.remote";
// The most a marker may hold.
constexpr std::size_t kMostMarkerBytes = std::size_t{4} << 20;

// A missing key or a value of another type gives "", so a badly formed marker does not throw here.
std::string TextOf(const Json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string MarkerPath(std::string_view song_root) {
  return std::string(song_root) + kMarker;
}

std::optional<RemoteSongMarker> ReadMarker(std::string_view text) {
  // The size is checked before parsing, which keeps an oversized text away from the parser;
  // exactly 4 MiB still passes.
  if (text.empty() || text.size() > kMostMarkerBytes) return std::nullopt;
  const Json j = ParseOutsideJson(text);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  RemoteSongMarker marker;
  marker.music = TextOf(j, "music");
  const auto files = j.find("files");
  if (files != j.end() && files->is_array())
    for (const Json& f : *files) {
      if (!f.is_object()) continue;
      FetchItem item;
      item.path = TextOf(f, "path");
      item.url = TextOf(f, "url");
      item.sha256 = TextOf(f, "sha256");
      const auto size = f.find("size");
      if (size != f.end() && size->is_number()) item.size = size->get<std::int64_t>();
      marker.files.push_back(std::move(item));
    }
  return marker;
}

void FetchMusic(const LibraryContext& cx, const Song& song, std::function<void(bool ok)> done) {
  const std::string dir = song.dir.str();
  const std::string root = "/Songs/" + dir + "/";
  const std::optional<std::string> text = cx.files.read(MarkerPath(root));
  const std::optional<RemoteSongMarker> marker = text ? ReadMarker(*text) : std::nullopt;
  // The music's entry: the last one of its path.
  const FetchItem* entry = nullptr;
  if (marker)
    for (const FetchItem& f : marker->files)
      if (f.path == marker->music) entry = &f;
  // The path is tested too, because a marker without "music" matches an entry without "path". The
  // target would then be the song's folder itself.
  if (!entry || entry->path.empty()) {
    done(false);
    return;
  }
  FetchItem item = *entry;
  item.target = root + item.path;
  // In place already: the right size is not enough, its bytes must be the ones named.
  const std::optional<std::uint64_t> size = cx.files.file_size(item.target);
  // The sizes are compared first, so the file is hashed only when they agree.
  if (size && static_cast<std::int64_t>(*size) == item.size &&
      cx.files.sha256(item.target) == item.sha256) {
    cx.songs.reread(dir);
    done(true);
    return;
  }
  // The HTTP client holds the transfer until it answers.
  Fetch(cx, item, nullptr, [&cx, dir, done = std::move(done)](bool ok, const std::string&) {
    // Reread comes before done, so a caller told true finds the song up to date. The context is
    // captured by reference and must outlive the transfer; the folder name is copied, so the song
    // need not.
    if (ok) cx.songs.reread(dir);
    done(ok);
  });
}

}  // namespace qlv::library
