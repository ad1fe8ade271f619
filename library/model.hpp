#pragma once
// The system's side of the native library service: how a pack stands on this device, the music
// download mode and each pack's whole flag, putting packs on the device and taking them off, the
// background downloads and the line that reports them, sizes and game names in words, and
// whether an online library is open here. Every read gives a neutral answer in a build without
// the service, and every write then does nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.hpp"

namespace qlv::library {

struct LibraryContext;

// A pack id as the service numbers packs: a number, or a text holding one; anything else is 0.
std::int64_t PackIdOf(const Value& id);

// An online library is open here: the feature "online_library" is on for everyone on this
// device, or (where the client can say) for some account held here.
bool Open(const LibraryContext& cx);

// "here", "coming" or "listed"; nothing for a pack not on the device, or without the service.
std::optional<std::string> OnDevice(const LibraryContext& cx, std::int64_t id);
// On the device ("here" or "coming").
bool Installed(const LibraryContext& cx, std::int64_t id);
// "on_play" or "all"; "on_play" without the service or an answer.
std::string Downloads(const LibraryContext& cx);
void SetDownloads(const LibraryContext& cx, const std::string& mode);
void Install(const LibraryContext& cx, std::int64_t id);
void Remove(const LibraryContext& cx, std::int64_t id);
bool IsWhole(const LibraryContext& cx, std::int64_t id);
void SetWhole(const LibraryContext& cx, std::int64_t id, bool whole);
// The pack's music waits until its songs are played: mode "on_play" and not whole.
bool Lazy(const LibraryContext& cx, std::int64_t id);
void Start(const LibraryContext& cx);
void Stop(const LibraryContext& cx);

// The downloads line's record.
struct DownloadsLine {
  bool running = false;
  std::optional<std::string> text;
  bool warn = false;  // the downloads stopped on a problem
  bool operator==(const DownloadsLine&) const = default;
};
DownloadsLine GetState(const LibraryContext& cx);
// What downloads in the background now, or nothing.
std::optional<std::string> StatusText(const LibraryContext& cx);

// A size for people: "0 B", "1023 B", "1.5 KB", "1024.0 GB" (nothing counts as 0).
std::string FormatBytes(std::optional<double> bytes);
// A game key as players call it: "dance" -> "Dance", "vpx" -> "VPX".
std::string GameName(std::string_view game);
// The names of game keys in their order, joined with ", ".
std::string FormatGames(const std::vector<std::string>& games);

// While true, leaving the online library reads every song again (and clears it); false as the
// system loads, and nothing in the system sets it.
bool& ReloadAll(const LibraryContext& cx);

// The title menu opens the library: its way back (`LibraryContext::library_back`) is the title
// menu.
void LibraryFromTitle(const LibraryContext& cx);

}  // namespace qlv::library
