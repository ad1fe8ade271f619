#pragma once
// Font metrics for the scene's text: each font name resolves through the font table to a font
// file at a pixel size, measured with FreeType (unhinted advances, so widths do not depend on
// hinting settings). A fixed-advance mode (every character the same width) gives exact numbers
// for tests. A font file that cannot be read is measured as a fixed-advance stand-in of the same
// size, still deterministic, with one error in the log. A font named by a path whose
// description "<path>.ini" the file system holds is drawn from a sheet of glyphs
// (host/text/sheet_fonts.hpp). A character the font lacks is measured in the first fallback font
// that has it (host/text/font_fallback.hpp), at the same pixel size, as the painter draws it.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "host/text/font_fallback.hpp"
#include "host/text/font_table.hpp"
#include "host/text/sheet_fonts.hpp"
#include "platform/files.hpp"
#include "platform/fonts.hpp"
#include "platform/log.hpp"

namespace qlv::host {

class FallbackFaces;

class HostFonts : public Fonts {
 public:
  HostFonts();
  ~HostFonts() override;
  HostFonts(const HostFonts&) = delete;
  HostFonts& operator=(const HostFonts&) = delete;

  void set_log(Log* log) { log_ = log; }
  void set_table(FontTable table) { table_ = std::move(table); }
  const FontTable& table() const { return table_; }
  // The fonts for characters a font lacks: the installed ones (found once per program) unless
  // set otherwise. Setting them forgets the metrics made so far.
  void set_fallback(std::shared_ptr<const FontFallback> fallback);
  const FontFallback& fallback() const { return *fallback_; }
  // Where fonts named by a path find their descriptions; none: no sheet fonts.
  void set_files(const FileSystem* files) { files_ = files; }

  // The sheet font a name is, read once; null when the name is not a path to a readable
  // description (a description that does not parse is an error in the log, once).
  const SheetFont* sheet_font(std::string_view font) const;

  std::shared_ptr<const FontMetrics> metrics(std::string_view font) override;
  // What a font name is drawn with (the painter uses the same): the fallback font for an
  // unknown name (warned once), nothing when the table has neither.
  std::optional<FontEntry> resolve(std::string_view font) const;

  // Later metrics use a fixed advance: every character `advance` wide, lines `line_height`
  // tall (the advance when 0). An advance of 0 switches back to the fonts.
  void set_fixed_advance(double advance, double line_height = 0);
  // Whether the font a name resolves to could be opened.
  bool font_loaded(std::string_view font);

 private:
  struct Library;
  struct Face;
  std::shared_ptr<Face> face(const std::string& file);

  Log* log_ = nullptr;
  const FileSystem* files_ = nullptr;
  FontTable table_;
  mutable std::map<std::string, std::optional<SheetFont>, std::less<>> sheet_fonts_;
  std::shared_ptr<Library> library_;
  std::shared_ptr<const FontFallback> fallback_;
  std::shared_ptr<FallbackFaces> fallback_faces_;       // opened as characters need them
  std::map<std::string, std::shared_ptr<Face>> faces_;  // null: the file could not be read
  std::map<std::pair<std::string, int>, std::shared_ptr<const FontMetrics>> metrics_;
  std::shared_ptr<const FontMetrics> fixed_;
};

}  // namespace qlv::host
