/*
 * Shows one line of text centred on a dark strip that follows the line's width. Build makes both
 * parts, and SetText then fills and resizes them.
 */
#include "moneymatch/screens/subtitle.hpp"

#include <algorithm>

#include "look/look.hpp"
#include "scene/frame.hpp"

namespace qlv::moneymatch {

SubtitleStrip::SubtitleStrip(System& sys, double screen_w, double y)
    : Widget(sys), screen_w_(screen_w), y_(y) {}

void SubtitleStrip::Build() {
  root().xy(screen_w_ / 2, y_);
  strip_ = add(scene::Quad::make()
                   .name("Strip")
                   .size(0, 22)
                   .diffuse(Look::Colors.Night)
                   .diffusealpha(0.75)
                   .visible(false));
  line_ = add(scene::Text::make(Look::Fonts.Body16)
                  .name("Line")
                  .diffuse(Look::Colors.Text)
                  .maxwidth(screen_w_ - 80));
}

void SubtitleStrip::SetText(const std::string& text) {
  text_ = text;
  line_->settext(text);
  strip_->size(line_width() + 24, 22).visible(!text.empty());
}

double SubtitleStrip::line_width() const {
  // The same limit as maxwidth in Build.
  return text_.empty() ? 0 : std::min(line_->zoomed_width(), screen_w_ - 80);
}

double SubtitleStrip::strip_width() const {
  return text_.empty() ? 0 : line_width() + 24;
}

}  // namespace qlv::moneymatch
