#include "platform/music_wheel.hpp"

namespace qlv {

std::string_view EngineName(WheelSort sort) {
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
  }
  return "SortOrder_Group";
}

}  // namespace qlv
