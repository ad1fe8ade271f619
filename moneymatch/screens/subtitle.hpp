#pragma once
// The one line under a money-match screen's title (who is here, whom a new match is against, or
// a match's terms) on a dark strip of its own, so that it reads over the menu stage's lights.
// Its holders give it whole texts and set one only when it changes.

#include <string>

#include "look/widget.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::moneymatch {

class SubtitleStrip final : public Look::Widget {
 public:
  // The line's middle centred across a screen `screen_w` wide, y down from its top.
  SubtitleStrip(System& sys, double screen_w, double y);
  // Shows the text as the line; an empty one empties the line and hides the strip.
  void SetText(const std::string& text);
  const std::string& text() const { return text_; }
  // The strip as drawn: its width (0 while hidden) and the line's drawn width.
  double strip_width() const;
  double line_width() const;

 private:
  void Build() override;

  double screen_w_, y_;
  std::string text_;
  Part<scene::Quad> strip_;
  Part<scene::Text> line_;
};

}  // namespace qlv::moneymatch
