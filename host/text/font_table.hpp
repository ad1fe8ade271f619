#pragma once
// The table of font names (data/fonts.ini): for each name the font file, its pixel size and
// whether it is a glowing ("halo") twin. The host measures text with it and the painter draws
// with the same files and sizes.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/log.hpp"

namespace qlv::host {

struct FontEntry {
  std::string file;  // a real path
  int pixels = 0;
  bool halo = false;
  friend bool operator==(const FontEntry&, const FontEntry&) = default;
};

class FontTable {
 public:
  // Reads the table; lines it cannot use are warned about and skipped. Relative files are
  // taken under `base_dir`. An unreadable table is an error in the log and an empty table.
  static FontTable Load(const std::string& path, const std::string& base_dir, Log* log);
  // From INI text, as Load reads it.
  static FontTable Parse(std::string_view text, const std::string& base_dir, Log* log,
                         std::string_view where = "fonts.ini");

  std::optional<FontEntry> find(std::string_view name) const;
  // The font of that name; an unknown name gets the fallback font, with one warning per name.
  // Nothing when neither is listed.
  std::optional<FontEntry> resolve(std::string_view name, Log* log) const;
  const std::string& fallback_name() const { return fallback_; }
  std::size_t size() const { return fonts_.size(); }

 private:
  std::map<std::string, FontEntry, std::less<>> fonts_;
  std::string fallback_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace qlv::host
