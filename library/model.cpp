/*
 * Puts plain functions over the native library service, held as a pointer in the context that may
 * be null. Reads turn a missing service or an empty answer into a fixed default, so callers need
 * not test for either. The rest turns pack ids, sizes and game keys into the forms the screens
 * use.
 */
#include "library/model.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/screen_names.hpp"
#include "library/context.hpp"
#include "platform/library.hpp"
#include "platform/online_client.hpp"

namespace qlv::library {

namespace {
constexpr const char* kFeature = "online_library";
}  // namespace

// A fraction is cut toward zero, so 12.7 gives 12. The bound of 9e15 lies below 2^53, where a
// double still holds every whole number exactly, and keeps the cast in range.
std::int64_t PackIdOf(const Value& id) {
  if (id.is_number()) {
    const double n = id.as_number();
    return std::isfinite(n) && std::abs(n) < 9e15 ? static_cast<std::int64_t>(n) : 0;
  }
  if (!id.is_text()) return 0;
  const std::string& text = id.as_text();
  std::int64_t n = 0;
  // The whole text must be the number: "42" gives 42, while "42a", " 42" and an empty text give 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  return error == std::errc{} && end == text.data() + text.size() ? n : 0;
}

bool Open(const LibraryContext& cx) {
  if (!cx.quorlavine) return false;
  if (cx.quorlavine->IsFeatureOn(kFeature)) return true;
  // An account answer that is not known counts as off.
  return cx.quorlavine->IsAccountFeatureOn(kFeature).value_or(false);
}

std::optional<std::string> OnDevice(const LibraryContext& cx, std::int64_t id) {
  if (!cx.library) return std::nullopt;
  std::optional<std::string> state = cx.library->OnDevice(id);
  // The service's empty text and its missing answer become one case for callers.
  if (state && state->empty()) return std::nullopt;
  return state;
}

bool Installed(const LibraryContext& cx, std::int64_t id) {
  const std::optional<std::string> state = OnDevice(cx, id);
  return state && (*state == "here" || *state == "coming");
}

std::string Downloads(const LibraryContext& cx) {
  if (!cx.library) return "on_play";
  std::string mode = cx.library->GetDownloads();
  return mode.empty() ? "on_play" : mode;
}

void SetDownloads(const LibraryContext& cx, const std::string& mode) {
  if (cx.library) cx.library->SetDownloads(mode);
}

void Install(const LibraryContext& cx, std::int64_t id) {
  if (cx.library) cx.library->SetInstalled(id, true);
}

void Remove(const LibraryContext& cx, std::int64_t id) {
  if (cx.library) cx.library->SetInstalled(id, false);
}

bool IsWhole(const LibraryContext& cx, std::int64_t id) {
  return cx.library && cx.library->IsWhole(id);
}

void SetWhole(const LibraryContext& cx, std::int64_t id, bool whole) {
  if (cx.library) cx.library->SetWhole(id, whole);
}

// Without the service this is true, since the mode falls back to "on_play" and no pack is whole.
bool Lazy(const LibraryContext& cx, std::int64_t id) {
  return Downloads(cx) == "on_play" && !IsWhole(cx, id);
}

void Start(const LibraryContext& cx) {
  if (cx.library) cx.library->Sync();
}

void Stop(const LibraryContext& cx) {
  if (cx.library) cx.library->Stop();
}

// The status text goes before the problem, and the problem before the summary. `warn` is set apart
// from that choice, so a stopped service with a problem warns even while the status text is the
// one shown.
DownloadsLine GetState(const LibraryContext& cx) {
  if (!cx.library) return {};
  const LibraryState state = cx.library->GetState();
  std::string status = cx.library->GetStatusText();
  DownloadsLine line;
  if (!status.empty())
    line.text = std::move(status);
  else if (!state.Problem.empty())
    line.text = state.Problem;
  else if (!state.Summary.empty())
    line.text = state.Summary;
  line.running = state.Running;
  line.warn = !state.Running && !state.Problem.empty();
  return line;
}

std::optional<std::string> StatusText(const LibraryContext& cx) {
  if (!cx.library) return std::nullopt;
  std::string text = cx.library->GetStatusText();
  if (text.empty()) return std::nullopt;
  return text;
}

// 1536 is divided once and gives "1.5 KB". The loop stops at the last unit, so larger sizes stay
// in GB.
std::string FormatBytes(std::optional<double> bytes) {
  static constexpr const char* kUnits[] = {"B", "KB", "MB", "GB"};
  double value = bytes && std::isfinite(*bytes) ? *bytes : 0;
  std::size_t unit = 0;
  while (value >= 1024 && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
  }
  char text[64];
  if (unit == 0)
    std::snprintf(text, sizeof text, "%.0f %s", std::trunc(value), kUnits[unit]);
  else
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

std::string GameName(std::string_view game) {
  if (game == "dance") return "Dance";
  if (game == "pump") return "Pump";
  if (game == "vpx") return "VPX";
  std::string name(game);
  // Only an ASCII small letter is raised; other first characters stay as they are.
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 32);
  return name;
}

std::string FormatGames(const std::vector<std::string>& games) {
  std::string out;
  for (const std::string& game : games) {
    if (!out.empty()) out += ", ";
    out += GameName(game);
  }
  return out;
}

namespace {
// A type of its own, because the context's `part` is asked for by type.
struct ReloadAllFlag {
  bool on = false;
};
}  // namespace

bool& ReloadAll(const LibraryContext& cx) {
  return cx.part<ReloadAllFlag>().on;
}

void LibraryFromTitle(const LibraryContext& cx) {
  cx.library_back = kScreenTitleMenu;
}

}  // namespace qlv::library
