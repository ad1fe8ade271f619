// The high-score file's reader on any text, as a folder's scores are read at their first use:
// a file refused says why; a file read has lists best first and no longer than a list keeps,
// and written again reads back to the same lists and writes the same again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/songs/high_scores.hpp"
#include "tests/fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto lists = qlv::host::ReadHighScores(text, why);
  if (!lists) {
    if (why.empty()) FuzzCheckFailed("a refused high-score file without a reason");
    return 0;
  }
  for (const auto& [chart, list] : *lists) {
    if (list.size() > static_cast<std::size_t>(qlv::host::kHighScoreListSize))
      FuzzCheckFailed("a list longer than a list keeps");
    for (std::size_t i = 1; i < list.size(); ++i)
      if (list[i].percent_dp > list[i - 1].percent_dp)
        FuzzCheckFailed("a list of " + chart.song + " not best first");
  }
  const std::string written = qlv::host::WriteHighScores(*lists);
  const auto again = qlv::host::ReadHighScores(written, why);
  if (!again) FuzzCheckFailed("a written high-score file does not read: " + why);
  if (again->size() != lists->size()) FuzzCheckFailed("a written file reads back other charts");
  if (qlv::host::WriteHighScores(*again) != written)
    FuzzCheckFailed("a high-score file read back writes differently:\n" + written);
  return 0;
}
