#pragma once
// The music wheel as song selection draws it: a fixed set of items, the chosen one in the
// middle, each holding the system's graphic for every kind of row (only the one for its row
// shown), a grade graphic per player and the row's texts; the highlight bar over the middle.
// A refresh gives every item its row again, with a row event for its graphics and, on a song
// row, a grade event per player from the kept high scores (the player's profile's, a guest's
// the machine's) of the song's chart at the player's difficulty.

#include <array>
#include <memory>
#include <vector>

#include "platform/music_wheel.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv::host {

class HostGameState;
class HostMusicWheel;

class WheelView {
 public:
  WheelView(HostMusicWheel& wheel, HostGameState& game) : wheel_(wheel), game_(game) {}
  // Adds the wheel's frame to the content; w and h are the screen's.
  void build(scene::Frame& content, double w, double h);
  void refresh();
  const scene::Frame* frame() const { return root_; }

 private:
  static constexpr std::size_t kParts = 5;  // song, course, closed and open section, random
  struct Item {
    scene::Frame* frame = nullptr;
    std::array<std::unique_ptr<WheelGraphic>, kParts> parts;
    std::array<scene::Frame*, kParts> part_frames{};
    std::array<std::unique_ptr<WheelGraphic>, 2> grades;
    std::array<scene::Frame*, 2> grade_frames{};
    scene::Text* title = nullptr;
    scene::Text* subtitle = nullptr;
    scene::Text* label = nullptr;  // a section's or another row's name
  };
  void set_item(Item& item, const WheelRow& row);
  // The player's kept high scores of the song's chart, as the grade event gives them (kept in
  // `scores_` until the next call for that player); null without a chart or kept scores.
  const std::vector<WheelHighScore>* kept_scores(PlayerNumber pn, const Song& song,
                                                 const Steps* chart);

  HostMusicWheel& wheel_;
  HostGameState& game_;
  scene::Frame* root_ = nullptr;
  long long rows_above_ = 0, rows_below_ = 0;  // rows shown each side of the chosen one
  std::vector<Item> items_;
  std::unique_ptr<WheelGraphic> highlight_;
  std::array<std::vector<WheelHighScore>, 2> scores_;
};

}  // namespace qlv::host
