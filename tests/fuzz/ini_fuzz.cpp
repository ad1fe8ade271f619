// The INI reader on any text, and the writer on what it read: the written file must read back
// to the same document (sections, keys, values and stray lines), and typed values to the same
// values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/files/ini.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

// Equal as the writer writes them: line breaks in texts become blanks and numbers keep 14
// significant digits, so a value's written text is what must survive.
void ExpectSame(const qlv::IniSections& written, const qlv::IniSections& read) {
  if (written.size() != read.size()) FuzzCheckFailed("the sections read back differ");
  auto r = read.begin();
  for (const auto& [name, keys] : written) {
    if (r->first != name) FuzzCheckFailed("section [" + name + "] read back as [" + r->first + "]");
    if (r->second.size() != keys.size())
      FuzzCheckFailed("the keys of [" + name + "] read back differ");
    auto rk = r->second.begin();
    for (const auto& [key, value] : keys) {
      if (rk->first != key) FuzzCheckFailed("key " + key + " read back as " + rk->first);
      const qlv::Value& back = rk->second;
      if (value.is_number() != back.is_number() || value.is_bool() != back.is_bool() ||
          value.is_text() != back.is_text())
        FuzzCheckFailed("the value of " + key + " read back as another type");
      if (qlv::host::IniText(value) != qlv::host::IniText(back))
        FuzzCheckFailed("the value of " + key + " read back as " + back.to_plain_text());
      ++rk;
    }
    ++r;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qlv::host;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // The document, stray lines and all, is written back so that it reads the same.
  const IniDocument document = ReadIniDocument(text);
  const std::string file = WriteIni(document);
  const IniDocument again = ReadIniDocument(file);
  if (again.sections != document.sections)
    FuzzCheckFailed("the keys of a written file differ:\n" + file);
  if (again.leading_lines != document.leading_lines || again.stray_lines != document.stray_lines)
    FuzzCheckFailed("the stray lines of a written file differ:\n" + file);
  if (WriteIni(again) != file) FuzzCheckFailed("a file read back writes differently:\n" + file);

  // The typed values, written, read back as the same values.
  const qlv::IniSections typed = TypedIni(document.sections);
  const std::string typed_file = WriteIni(typed);
  std::vector<IniProblem> problems;
  const qlv::IniSections back = ParseIni(typed_file, &problems);
  if (!problems.empty()) FuzzCheckFailed("written values read back with problems:\n" + typed_file);
  ExpectSame(typed, back);
  return 0;
}
