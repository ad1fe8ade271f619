#pragma once
// The Songs page of the online library screen: every pack the shown account can play (the
// official and community catalogs and the account's own library), where each stands on this
// device, installing one pack or all of them, taking one off, the music download mode, and a
// pack's own page with its songs. The page reads the service afresh on every visit of the
// screen and keeps what it read for the screen's life; where packs stand is asked of the library
// service once per pack for each build of the rows. Without an account with an online library
// the page shows how to add songs of one's own instead.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "library/online_library/page.hpp"
#include "online/accounts.hpp"

namespace qlv::library {

struct LibraryContext;

// A pack as the service describes it. Read from its answer as untrusted input: a field of the
// wrong kind counts as missing.
struct LibraryPack {
  std::int64_t id = 0;
  std::string title;
  std::string origin;  // "official" or "community"
  int song_count = 0;
  std::string banner_url;
  std::vector<std::string> games;
  double size_bytes = 0;
  // In the account's library: what the pack is to the account; a pack with one is in it.
  std::optional<std::string> source;
  struct Song {
    std::string title, artist;
  };
  // The account's songs of it (its library), or the pack's songs (the pack's own answer).
  std::vector<Song> songs;
};
LibraryPack PackFromJson(const nlohmann::json& j);
// The packs of a list answer; anything but a list gives none, and entries that are not records
// are left out.
std::vector<LibraryPack> PacksFromJson(const nlohmann::json& list);

// The official catalog's packs, then the community's, then the packs known only from the
// account's library (with the count of its songs there and no size), each id once (the first
// one seen stays), sorted by title compared in lower case.
std::vector<LibraryPack> AllPacks(const std::vector<LibraryPack>& official,
                                  const std::vector<LibraryPack>& community,
                                  const std::vector<LibraryPack>& library);

// "%d songs", then " · " and the games when there are any, then (with the state) " · " and
// "on this device", "installing" or "install · " and the size.
std::string PackLine(const LibraryPack& pack, const std::optional<std::string>* state);

// The banner a row shows for an address the service gave: a web address as it is, anything else
// (none, or a path that would name a file of the game's own) the fallback.
std::string ServiceBanner(const std::string& address, const std::string& fallback);

// The filters the page steps through.
struct PackFilter {
  const char* key;
  const char* label;
};
inline constexpr std::array<PackFilter, 4> kPackFilters{{{"all", "All packs"},
                                                         {"here", "On this device"},
                                                         {"official", "Official"},
                                                         {"community", "Community"}}};
// Whether the filter at `index` (from 0) shows a pack of that origin standing so.
bool FilterShows(std::size_t index, const LibraryPack& pack,
                 const std::optional<std::string>& state);

class SongsPage : public std::enable_shared_from_this<SongsPage> {
 public:
  SongsPage(const LibraryContext& cx, std::weak_ptr<LibraryFrame> frame);

  // GET "library" of the shown account; its failure's message becomes the frame's message.
  void ReadLibrary();
  // Both origins' catalog pages, side by side, at most 10 pages of 50 each.
  void ReadCatalog();
  // Another account is shown: the library read for the last one is dropped.
  void DropLibrary();

  // A count that moves whenever the library service's answers that the rows read (where packs
  // stand, the download mode, the whole flags, the downloads line) may have changed; none
  // where the service does not count its changes. The page's own state changes refresh it.
  std::optional<std::uint64_t> Changes() const;

  // The page's rows after the frame's leading rows.
  void Rows(LibraryFrame& frame, std::vector<Look::ListRow>& rows);
  // The rows for a device without an online library; `scanned` the screen's scanned profiles
  // (none in credit mode).
  void NoLibraryRows(bool credit, const std::vector<online::LinkedProfileEntry>& scanned,
                     std::vector<Look::ListRow>& rows);

  // The screen's scanned profiles (none in credit mode), kept as the screen read them.
  void SetScanned(std::vector<online::LinkedProfileEntry> scanned) {
    scanned_ = std::move(scanned);
  }
  const std::vector<online::LinkedProfileEntry>& scanned() const { return scanned_; }

  // For tests and benchmarks.
  const std::optional<std::vector<LibraryPack>>& library() const { return library_; }
  bool complete(std::size_t origin) const { return origins_[origin].complete; }
  std::size_t filter() const { return filter_; }
  const std::vector<LibraryPack>& all_packs();

 private:
  struct Origin {
    std::vector<LibraryPack> packs;
    bool complete = false;
    int generation = 0;  // a fresh reading drops the answers of the last one
  };
  // The pack of an open pack page, its songs once they came.
  struct OpenPack {
    LibraryPack pack;
    bool songs = false;
  };

  void ReadCatalogPage(std::size_t origin, int page, int generation);
  void OpenPackPage(const LibraryPack& pack);
  void PackRows(LibraryFrame& frame, const std::shared_ptr<OpenPack>& open,
                std::vector<Look::ListRow>& rows);
  // Puts the packs on this device and adds those the account's library lacks to it.
  void Install(std::vector<LibraryPack> packs);
  void AddNext(std::shared_ptr<std::vector<LibraryPack>> queue, std::size_t next,
               std::shared_ptr<std::optional<std::string>> failed);
  void Refresh();
  online::Record Shown() const;

  const LibraryContext& cx_;
  std::weak_ptr<LibraryFrame> frame_;
  std::optional<std::vector<LibraryPack>> library_;
  std::array<Origin, 2> origins_;
  std::size_t filter_ = 0;
  std::shared_ptr<OpenPack> open_;
  int library_generation_ = 0;
  // All packs as last worked out, made again only when the catalog or the library changed.
  std::vector<LibraryPack> all_;
  bool all_stale_ = true;
  // Where each pack of All packs stands for one build of the rows, by its place there.
  std::vector<std::optional<std::string>> states_;
  // Each pack's row as last made (by its place in All packs) and where the pack stood then.
  struct BuiltRow {
    bool made = false;
    std::optional<std::string> state;
    Look::ListRow row;
  };
  std::vector<BuiltRow> built_;
  std::string built_fallback_;
  std::vector<online::LinkedProfileEntry> scanned_;
};

}  // namespace qlv::library
