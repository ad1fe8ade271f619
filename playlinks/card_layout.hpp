#pragma once
// The play-link card: one cyan glass panel, as wide as the screen allows (660 in landscape, 580
// in portrait) and as tall as its content, drawing any PlayLinkCardContent. From the top: a heading
// over a rule; the song (its banner, and beside or under it the title, artist, pack and chart);
// the words (the sentence, who plays, the modifier line, a quieter note); a waiting track; a
// progress bar with its count; the centred row of buttons. The card is a widget
// (look/widget.hpp): "Draw" reads the record again and lays the blocks again only when it or the
// screen's measures changed, and the hit tests read the boxes that laying gave.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "playlinks/card_content.hpp"
#include "playlinks/context.hpp"
#include "scene/frame.hpp"

namespace qlv::playlinks {

// The card's measures for one screen.
struct CardMeasures {
  double K = 1;  // the type scale
  double W = 660, cx = 0, Y = 0;
  double rule = 46, gap = 18, air = 28, foot = 14, button_h = 32;
  double banner_w = 256, banner_h = 100;
  double words_x = 0, words_w = 0;
  double sentence_w = 560, bar_w = 500, min_w = 120, label_zoom = 0.8;
  double sentence_zoom = 0.9, note_zoom = 0.72;
  bool portrait = false, touch = false;
  static CardMeasures For(const PlayLinksContext& cx);
  bool operator==(const CardMeasures&) const = default;
};

// What the card offers its screen: Draw, and the hit tests it fills as it is drawn.
struct CardHits {
  // Reads the record again; lays the blocks again when it changed.
  std::function<void()> Draw;
  // The index (from 1) of the first visible button whose outline holds the screen point.
  std::function<std::optional<int>(double x, double y)> ButtonAt;
  // -1 (the entry before), 1 (the next), or nothing.
  std::function<std::optional<int>(double x, double y)> ChooserAt;
};

// The button row's widths for a set of labels: each button's width and centre.
struct ButtonRow {
  std::vector<double> widths, centres;
};
ButtonRow LayButtonRow(const std::vector<double>& label_widths, double W, double min_w);
// The modifier line that fits the room: every word, else the first k with ", +n", else the
// first word alone.
std::string FitModsLine(const std::vector<std::string>& words, double room,
                        const std::function<double(const std::string&)>& measure);
// The card's height without its words block: what the layout adds around it.
double CardHeight(const CardMeasures& m, const PlayLinkCardContent& content, double words_h);

class PlayLinkCard {
 public:
  using ContentFn = std::function<PlayLinkCardContent()>;
  static std::unique_ptr<scene::Frame> Make(const PlayLinksContext& cx, ContentFn content,
                                            std::shared_ptr<CardHits> hits);
  // The held card of the hold screens: a full-screen dim and the card kept as it went on.
  static std::unique_ptr<scene::Frame> MakeHeld(const PlayLinksContext& cx);
};

}  // namespace qlv::playlinks
