/*
 * Turns INI text into a lookup from font name to file, pixel size and halo flag. Load reads the
 * file, hands its text to Parse, then drops entries whose file exists but is not a regular file;
 * Parse takes entries from the Fonts section and the fallback name from the Fallback section.
 * Lookups return copies. Only the set of names already warned about changes after loading, and it
 * does so even in the const resolve.
 */
#include "host/text/font_table.hpp"

#include <charconv>
#include <filesystem>
#include <vector>

#include "host/files/file_system.hpp"
#include "host/files/ini.hpp"
#include "host/text/text_util.hpp"

namespace qlv::host {

namespace {

// "file, pixels" or "file, pixels, halo".
std::optional<FontEntry> ParseEntry(std::string_view value, const std::string& base_dir) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  // The piece after the last comma is kept too, so an empty value gives one empty part and "a.ttf,
  // 20," gives three, the last one empty; the checks below refuse both.
  while (true) {
    const std::size_t comma = value.find(',', pos);
    parts.push_back(
        Trim(value.substr(pos, comma == std::string_view::npos ? value.npos : comma - pos)));
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  if (parts.size() < 2 || parts.size() > 3 || parts[0].empty()) return std::nullopt;
  FontEntry entry;
  const std::string_view px = parts[1];
  auto [end, ec] = std::from_chars(px.data(), px.data() + px.size(), entry.pixels);
  // Comparing the end pointer refuses trailing text such as "20px", which from_chars alone would
  // read as 20. Accepted sizes are 1 to 1000.
  if (ec != std::errc() || end != px.data() + px.size() || entry.pixels <= 0 || entry.pixels > 1000)
    return std::nullopt;
  if (parts.size() == 3) {
    if (parts[2] != "halo") return std::nullopt;
    entry.halo = true;
  }
  const std::filesystem::path file(parts[0]);
  entry.file =
      file.is_absolute() ? file.string() : (std::filesystem::path(base_dir) / file).string();
  return entry;
}

}  // namespace

FontTable FontTable::Parse(std::string_view text, const std::string& base_dir, Log* log,
                           std::string_view where) {
  FontTable table;
  std::vector<IniProblem> problems;
  RawIniSections sections = ParseRawIni(text, &problems);
  if (log) WarnIniProblems(*log, where, problems);
  if (auto it = sections.find("Fonts"); it != sections.end())
    for (const auto& [name, value] : it->second) {
      if (auto entry = ParseEntry(value, base_dir)) {
        table.fonts_.emplace(name, std::move(*entry));
      } else if (log) {
        log->warn(std::string(where) + ": font \"" + name +
                  "\" needs \"file, pixels\" or \"file, pixels, halo\"");
      }
    }
  if (auto it = sections.find("Fallback"); it != sections.end())
    if (auto f = it->second.find("Font"); f != it->second.end()) table.fallback_ = f->second;
  // Looked up only after all fonts are in the table, as the fallback is itself one of the listed
  // names.
  if (log && !table.fallback_.empty() && !table.find(table.fallback_))
    log->warn(std::string(where) + ": the fallback font \"" + table.fallback_ + "\" is not listed");
  return table;
}

FontTable FontTable::Load(const std::string& path, const std::string& base_dir, Log* log) {
  const std::optional<std::string> text = ReadRegularFile(path);
  if (!text) {
    if (log) log->error("Could not read the font table " + path);
    return {};
  }
  FontTable table = Parse(*text, base_dir, log, path);
  // A font file that is there but is not a regular file (a pipe, a device, a folder) is never
  // handed to the font loader, which would block on it or fail.
  for (auto it = table.fonts_.begin(); it != table.fonts_.end();) {
    // With an error code, exists reports a failure as false instead of throwing, so a missing or
    // unreachable file keeps its entry here.
    std::error_code ec;
    const bool there = std::filesystem::exists(it->second.file, ec);
    if (there && !IsRegularFile(it->second.file)) {
      if (log)
        log->warn(path + ": font \"" + it->first + "\" is not a regular file: " + it->second.file);
      it = table.fonts_.erase(it);
    } else {
      ++it;
    }
  }
  return table;
}

std::optional<FontEntry> FontTable::find(std::string_view name) const {
  auto it = fonts_.find(name);
  if (it == fonts_.end()) return std::nullopt;
  return it->second;
}

std::optional<FontEntry> FontTable::resolve(std::string_view name, Log* log) const {
  if (auto entry = find(name)) return entry;
  // The insertion succeeds only the first time a name is seen, which limits the warning to one.
  // Without a log the name is not recorded, so a later call with a log still warns.
  if (log && warned_.emplace(name).second)
    log->warn("Unknown font \"" + std::string(name) + "\": using \"" + fallback_ + "\"");
  return find(fallback_);
}

}  // namespace qlv::host
