#pragma once
// The engine's music wheel on song selection: the list of rows in the sort's order, the chosen
// row, opening and closing groups, the lock, the preferred song it opens on, and the graphics
// the system gives it for each kind of row. The wheel recycles a fixed set of item objects:
// each time an item is given a row, its graphics hear a row event (and, on a song row, a grade
// event per player).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.hpp"
#include "platform/songs.hpp"
#include "platform/subscription.hpp"
#include "platform/types.hpp"

namespace qlv {

namespace scene {
class Frame;
class Text;
}  // namespace scene

enum class WheelSort {
  Group,
  Title,
  Bpm,
  Level,
  Popularity,
  Recent,
  Preferred,
  Series,
  Artist,
  Genre,
  Length,
  TopGrades,
  PopularityP1,
  RecentP1,
  TopP1Grades,
  PopularityP2,
  RecentP2,
  TopP2Grades
};
// "SortOrder_Group", ...
std::string_view EngineName(WheelSort sort);
// The sort's short name as the wheel's menu and its Sort message name it ("Group", "BPM",
// "Meter", "TopP1Grades", ...), and the sort of a short name.
std::string_view ShortName(WheelSort sort);
std::optional<WheelSort> WheelSortNamed(std::string_view short_name);

enum class WheelRowKind { Song, Section, Course, Random, Roulette, Portal, Sort };

// One row of the wheel.
struct WheelRow {
  WheelRowKind kind = WheelRowKind::Song;
  const Song* song = nullptr;     // song rows
  std::string text;               // a section's name, a course's or sort's title
  std::optional<Color> color;     // a section's colour, when it has one
  bool parent_group = false;      // a section that holds other sections
  std::string parent;             // the section a section sits in; empty at the top level
  std::optional<WheelSort> sort;  // a sort row's sort
};

// One score of a player's high-score list, as the wheel's grade event gives it.
struct WheelHighScore {
  std::string grade = "Grade_Tier01";  // "Grade_Tier01".."Grade_Tier17", "Grade_Failed"
  double percent_dp = 0;               // share of the dance points, 1.0 for 100%
  int w1 = 0;                          // Fantastic steps
  std::string stage_award;             // "StageAward_FullComboW1", ...; empty for none
  int score = 0;                       // the score field (this system keeps the white count)
};

// One player's grade on a song row.
struct WheelGradeEvent {
  PlayerNumber player = PlayerNumber::P1;
  std::optional<std::string> grade;  // the best grade at the player's difficulty; none: unplayed
  int times_played = 0;
  const std::vector<WheelHighScore>* scores = nullptr;  // null: no list
};

// A graphic of a wheel item, made by the system's factory; the wheel keeps it with its item.
class WheelGraphic {
 public:
  virtual ~WheelGraphic() = default;
  // The graphic's display objects, taken once by the wheel to hang on its item; the graphic
  // goes on reaching them.
  virtual std::unique_ptr<scene::Frame> take_frame() = 0;
  // The item was given a row.
  virtual void set(const WheelRow& /*row*/) {}
  // A player's grade on the item's song row.
  virtual void set_grade(const WheelGradeEvent& /*grade*/) {}
};
using WheelGraphicFactory = std::function<std::unique_ptr<WheelGraphic>()>;

// The graphic names the wheel asks for.
inline constexpr const char* kWheelSongPart = "MusicWheelItem Song NormalPart";
inline constexpr const char* kWheelCoursePart = "MusicWheelItem Course NormalPart";
inline constexpr const char* kWheelSectionCollapsedPart =
    "MusicWheelItem SectionCollapsed NormalPart";
inline constexpr const char* kWheelSectionExpandedPart =
    "MusicWheelItem SectionExpanded NormalPart";
inline constexpr const char* kWheelRandomPart = "MusicWheelItem Random NormalPart";
inline constexpr const char* kWheelGrades = "MusicWheelItem Grades";
inline constexpr const char* kWheelHighlight = "MusicWheel highlight";

// Where the wheel's items stand on screen, asked as song selection is built.
struct WheelPlacement {
  double x = 0, y = 0;  // the chosen item's place
  double item_height = 32;
  int items = 17;       // item objects, an odd number: the chosen one in the middle
  double title_x = 75;  // the title's start from the items' left edge
  double title_width = 200;
  double item_left = 28;  // the items' left edge from x
  // How many rows show above and below the chosen one; every item when not given.
  std::optional<int> rows_above, rows_below;
};

class MusicWheel {
 public:
  // Called after the engine wrote a row's title and subtitle into its text banner.
  using TextBannerHook = std::function<void(scene::Text& title, scene::Text& subtitle)>;

  virtual ~MusicWheel() = default;

  // ---- The list
  virtual WheelSort sort() const = 0;
  // Rebuilds the list in that sort, keeping the chosen song where it can; false (and no
  // change) when the sort would hold no rows.
  virtual bool change_sort(WheelSort sort) = 0;
  // The rows shown now, in order (the open section's songs under its row).
  virtual const std::vector<WheelRow>& rows() const = 0;
  virtual std::size_t chosen_index() const = 0;
  const WheelRow* chosen() const { return rows().empty() ? nullptr : &rows()[chosen_index()]; }
  // Moves the choice by that many rows, round the list's ends; nothing while locked.
  virtual void move(int rows) = 0;
  // Stops the wheel's motion where it is: a spinning roulette stops on the row it has reached
  // without choosing it, and the wheel is free again.
  virtual void halt() = 0;
  // Opens the section (closing any other), or closes it when it is open.
  virtual void toggle_section(const std::string& name) = 0;
  virtual std::optional<std::string> open_section() const = 0;

  // ---- The song it opens on
  virtual void set_preferred_song(const Song* song) = 0;
  virtual const Song* preferred_song() const = 0;
  // The preferred-songs list for the preferred sort: a file of song keys in sections begun by
  // "---<name>" lines. False when the file cannot be read.
  virtual bool set_preferred_songs_file(const std::string& path) = 0;
  // Whether the preferred sort would hold any songs.
  virtual bool has_preferred_songs() const = 0;

  // ---- Lock (a choice made, the roulette spinning)
  virtual bool is_locked() const = 0;

  // ---- Graphics
  // The factory the wheel uses for items of that graphic name while the handle lives.
  [[nodiscard]] virtual Subscription set_graphic(const std::string& name,
                                                 WheelGraphicFactory factory) = 0;
  [[nodiscard]] virtual Subscription set_text_banner_hook(TextBannerHook hook) = 0;
  [[nodiscard]] virtual Subscription set_placement(std::function<WheelPlacement()> placement) = 0;
  // Which courses course mode lists, while the handle lives; every playable one without it.
  [[nodiscard]] virtual Subscription set_course_filter(
      std::function<bool(const Course& course)> filter) = 0;
};

}  // namespace qlv
