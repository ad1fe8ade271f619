#pragma once
// The song's card: it ties the choice of a song to its start on the stage. It comes up in the
// middle of the darkened screen as the song is chosen, travels with the song, settles at the
// foot of the screen while the build plays and bursts on the drop. It shows the song's picture
// (its jacket, else its banner, else its background, cropped to a square; the product's logo
// without any),
// which stage this is, the title, the artist and the chart.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "look/widget.hpp"
#include "platform/color.hpp"
#include "platform/songs.hpp"
#include "scene/frame.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv {
class System;
struct StageContext;
}  // namespace qlv

namespace qlv::Stage {

// What the card says, read from the current song, the course in course mode and the master
// player's chart; during a live money match the stage line tells the match's song and stake and
// the chart line who picked the song.
struct CardWords {
  std::optional<std::string> picture;  // none: the logo stands in its square
  std::string title, artist, stage, chart;
  Color colour;  // the chart line's: its difficulty's colour, or the text colour without a chart
};
CardWords ReadCard(const StageContext& cx);

// The card's picture of a song: its jacket, else its banner, else its background; nothing
// without any.
std::optional<std::string> PictureOf(const Song& song);

// The card's shape in screen units, landscape or portrait.
struct CardShape {
  double w = 0, h = 0;
  double side = 0;  // the picture's square
  double picture_x = 0, picture_y = 0;
  double words_x = 0, words_y = 0;
  double words_width = 0;
  double words_align = 0;  // 0 aligned left, 0.5 centred
};
CardShape ShapeOf(double screen_width, bool portrait);

// A card line that holds a bullet and would be squeezed below eight tenths of its width
// (measure(text) x 0.8 > room) broken in two at the bullet that leaves the lines most even;
// any other line unchanged.
std::string TwoLines(const std::string& text, double room,
                     const std::function<double(std::string_view)>& measure);

// The card, named "TitleCard", centred on the screen, with the commands "Refresh" (read what
// it says again), "Appear", "Settle" and "Burst": a widget (look/widget.hpp) that keeps its
// parts and the picture it loaded last (the same picture is not loaded again).
class TitleCard final : public Look::Widget {
 public:
  static std::unique_ptr<scene::Frame> Make(const StageContext& cx);
  // As the widget is mounted (Look::Widget::Mount).
  TitleCard(System& sys, const StageContext& cx);

 private:
  void Build() override;
  void AddWords();
  void Refresh();

  const StageContext& cx_;
  CardShape shape_;
  std::function<double(std::string_view)> stage_width_, chart_width_;
  Part<scene::Sprite> logo_, picture_;
  Part<scene::Frame> stage_, title_;
  Part<scene::Text> artist_, chart_;
  std::string loaded_;
};

}  // namespace qlv::Stage
