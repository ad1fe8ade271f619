/*
 * Translates wheel sorts to and from the two vocabularies that name them. One constant table
 * serves the short names in both directions, so a sort turned into its short name and parsed back
 * gives the same sort. The engine's names come from a separate switch and go one way only. A new
 * sort therefore needs an entry in both places.
 */
#include "platform/music_wheel.hpp"

#include <array>
#include <utility>

namespace qlv {
namespace {

// The names must stay unique, since a lookup by name takes the first match. Raise the size with
// each added row: a spare slot would be zero-filled as Group with an empty name, and an empty
// string would then parse as Group.
constexpr std::array<std::pair<WheelSort, std::string_view>, 18> kShortNames{{
    {WheelSort::Series, "Series"},
    {WheelSort::Group, "Group"},
    {WheelSort::Title, "Title"},
    {WheelSort::Artist, "Artist"},
    {WheelSort::Genre, "Genre"},
    {WheelSort::Bpm, "BPM"},
    {WheelSort::Length, "Length"},
    {WheelSort::Level, "Meter"},
    {WheelSort::Popularity, "Popularity"},
    {WheelSort::Recent, "Recent"},
    {WheelSort::TopGrades, "TopGrades"},
    {WheelSort::PopularityP1, "PopularityP1"},
    {WheelSort::RecentP1, "RecentP1"},
    {WheelSort::TopP1Grades, "TopP1Grades"},
    {WheelSort::PopularityP2, "PopularityP2"},
    {WheelSort::RecentP2, "RecentP2"},
    {WheelSort::TopP2Grades, "TopP2Grades"},
    {WheelSort::Preferred, "Preferred"},
}};

}  // namespace

std::string_view ShortName(WheelSort sort) {
  for (const auto& [s, name] : kShortNames)
    if (s == sort) return name;
  // Reached only by a value the table lacks, which is thus indistinguishable from a real Group.
  return "Group";
}

// Matching is exact and case-sensitive: "Meter" gives Level, while "Level" or "meter" gives
// nothing.
std::optional<WheelSort> WheelSortNamed(std::string_view short_name) {
  for (const auto& [s, name] : kShortNames)
    if (name == short_name) return s;
  return std::nullopt;
}

std::string_view EngineName(WheelSort sort) {
  // Without a default case, compilers can warn when an enumerator is left out.
  switch (sort) {
    case WheelSort::Group:
      return "SortOrder_Group";
    case WheelSort::Title:
      return "SortOrder_Title";
    case WheelSort::Bpm:
      return "SortOrder_BPM";
    case WheelSort::Level:
      return "SortOrder_Level";
    case WheelSort::Popularity:
      return "SortOrder_Popularity";
    case WheelSort::Recent:
      return "SortOrder_Recent";
    case WheelSort::Preferred:
      return "SortOrder_Preferred";
    case WheelSort::Series:
      return "SortOrder_Series";
    case WheelSort::Artist:
      return "SortOrder_Artist";
    case WheelSort::Genre:
      return "SortOrder_Genre";
    case WheelSort::Length:
      return "SortOrder_Length";
    case WheelSort::TopGrades:
      return "SortOrder_TopGrades";
    case WheelSort::PopularityP1:
      return "SortOrder_PopularityP1";
    case WheelSort::RecentP1:
      return "SortOrder_RecentP1";
    case WheelSort::TopP1Grades:
      return "SortOrder_TopP1Grades";
    case WheelSort::PopularityP2:
      return "SortOrder_PopularityP2";
    case WheelSort::RecentP2:
      return "SortOrder_RecentP2";
    case WheelSort::TopP2Grades:
      return "SortOrder_TopP2Grades";
  }
  return "SortOrder_Group";
}

}  // namespace qlv
