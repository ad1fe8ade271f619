#pragma once
// The online library's Find Packs page: the song packs of an outside pack archive, the newest or
// those a search by name finds, installed on this device on request. The native pack-archive
// client (`PackSources`, platform/pack_sources.hpp) does the work; the page draws what it reports
// on every build of its rows and forwards the player's choices to it. Its search (the query and
// how many packs show) lives with the page for the life of the library screen.

#include <optional>
#include <string>

#include "library/online_library/page.hpp"
#include "platform/pack_sources.hpp"

namespace qlv::library {

struct LibraryContext;

// The page, or none where the client is missing or says it is not available now.
std::optional<LibraryPage> MakeFindPacksPage(const LibraryContext& cx);

// The archive as its texts name it: its address without the scheme.
std::string ArchiveSite(const LibraryContext& cx);

// A job's two words, as its rows and the pack lines show them: "Downloading" with
// "40% · 2.0 KB of 5.0 KB", "Waiting to download" with "next", and so on.
struct JobWords {
  std::string state;
  std::string value;
};
JobWords WordsOf(const ArchiveJob& job);
// floor(100 × Done / Total), 0 while Total is 0, at most 100.
int JobPercent(const ArchiveJob& job);
// "%d songs · %s", then where the pack stands on this device.
std::string PackLine(const ArchivePack& pack);
// How a pack's charts are timed, in words.
std::string SyncWords(const std::string& sync);
// The sentence for a refused install.
std::string RefusalSentence(const std::string& why, const std::string& site);

}  // namespace qlv::library
