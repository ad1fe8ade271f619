// A local profile's files on any text, as the host reads them: the bytes up to the first zero
// byte are its "Editable.ini", those up to the next its "Stats.ini", the rest the profiles'
// order file. What is read is within its bounds; a new display name set in the settings reads
// back as given; a song counted in the stats reads back one more; the order lists plain ids.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/files/ini.hpp"
#include "host/files/profiles.hpp"
#include "platform/high_scores.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

// The next part of the input, up to a zero byte or its end.
std::string_view NextPart(std::string_view& rest) {
  const std::size_t end = std::min(rest.find('\0'), rest.size());
  const std::string_view part = rest.substr(0, end);
  rest.remove_prefix(std::min(end + 1, rest.size()));
  return part;
}

bool Finite(double n) {
  return std::isfinite(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qlv::host;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string editable(NextPart(rest)), stats(NextPart(rest)), order(rest);

  const qlv::ProfileInfo info = ProfileFromFiles(editable, stats);
  if (info.display_name != NormalisedDisplayName(info.display_name))
    FuzzCheckFailed("a display name with blanks at an end: " + info.display_name);
  if (!qlv::IsRankingName(info.last_used_high_score_name))
    FuzzCheckFailed("a last used name that is no ranking name: " + info.last_used_high_score_name);
  if (info.total_songs < 0 || info.total_songs > 999999999)
    FuzzCheckFailed("a count of songs out of range");
  if (!Finite(info.calories_today) || info.calories_today < 0)
    FuzzCheckFailed("calories that are not a count");
  const qlv::WorkoutProfile& w = info.workout;
  if (!Finite(w.weight_pounds) || !Finite(w.goal_calories) || !Finite(w.goal_seconds))
    FuzzCheckFailed("a workout setting that is not a number");

  // A rename, as the profile manager writes it: the settings' other keys are kept.
  const std::string renamed = SetIniEntry(editable, "Editable", "DisplayName", "Fuzzed Name");
  const qlv::ProfileInfo after = ProfileFromFiles(renamed, stats);
  if (after.display_name != "Fuzzed Name")
    FuzzCheckFailed("a new display name read back as " + after.display_name + " from:\n" + renamed);
  if (after.guid != info.guid || after.last_used_high_score_name != info.last_used_high_score_name)
    FuzzCheckFailed("a rename changed the profile's other settings:\n" + renamed);

  if (const auto counted = StatsWithSongPlayed(stats)) {
    const int want = std::min(info.total_songs + 1, 999999999);
    if (counted->songs < 1 || counted->songs > 999999999)
      FuzzCheckFailed("a count of songs out of range");
    if (ProfileFromFiles(editable, counted->text).total_songs != counted->songs)
      FuzzCheckFailed("a song counted reads back otherwise:\n" + counted->text);
    if (counted->songs != want)
      FuzzCheckFailed("a song counted is not one more:\n" + counted->text);
    if (!StatsWithSongPlayed(counted->text)) FuzzCheckFailed("counted stats do not read back");
  }

  if (const auto ids = ReadProfileOrder(order))
    for (std::size_t i = 0; i < ids->size(); ++i) {
      const std::string& id = (*ids)[i];
      if (id.size() != 8 || id.find_first_not_of("0123456789") != std::string::npos)
        FuzzCheckFailed("an order of a profile id " + id);
      for (std::size_t j = 0; j < i; ++j)
        if ((*ids)[j] == id) FuzzCheckFailed("an order listing " + id + " twice");
    }
  return 0;
}
