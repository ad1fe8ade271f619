/*
 * Draws the side panel: a heading, body text, an optional block with a large value and a name,
 * detail text and a foot. Build creates the parts once, and Show refills and stacks them from top
 * to bottom, each starting where the last one ended. The foot comes last and is cut to the whole
 * lines that still fit. Coordinates are measured from the panel's centre, so Build has to run
 * before Show can place anything.
 */
#include "rankings/screen_panel.hpp"

#include <algorithm>
#include <cmath>

#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"

namespace qlv::rankings {
namespace {

constexpr double kMargin = 18;
constexpr double kBodyZoom = 0.76, kFootZoom = 0.72;
constexpr const char* kNormal = "Common Normal";

void SetGlow(scene::Frame& frame, const std::string& text) {
  frame.playcommand("SetText", Look::SetTextParams(text));
}

}  // namespace

int LinesKept(int lines, double room, double line) {
  if (line <= 0) return 0;
  // Rounds down so no line is cut in half: 5 lines of height 14 in a room of 50 keep 3. A negative
  // room, when the text above has passed the bottom, gives 0.
  return std::max(0, std::min(lines, static_cast<int>(std::floor(room / line))));
}

RankingsPanel::RankingsPanel(System& sys, double w, double h) : Widget(sys), w_(w), h_(h) {}

void RankingsPanel::Build() {
  const double inner = w_ - 2 * kMargin;
  const double left = -w_ / 2 + kMargin;
  add(Look::Panel(sys(),
                  {.w = w_, .h = h_, .color = Look::Colors.Cyan, .fill = 0.86, .Name = "Glass"}));
  heading_ = add(Look::GlowText({.font = Look::Fonts.Display22,
                                 .color = Look::Colors.Text,
                                 .glow = Look::Colors.Cyan,
                                 .zoom = 0.9,
                                 .maxwidth = inner,
                                 .align = 0,
                                 .Name = "Heading"}));
  heading_->x(left);
  auto words = [&](const char* name, double zoom, Color color) {
    Part<scene::Text> t = add(scene::Text::make(kNormal)
                                  .name(name)
                                  .zoom(zoom)
                                  .wrapwidthpixels(inner / zoom)
                                  .diffuse(color));
    t->align(0, 0).x(left);
    return t;
  };
  body_ = words("Body", kBodyZoom, Look::Colors.Text);
  rule_ = Part<scene::Actor>(root().add(scene::Quad::make()
                                            .name("Rule")
                                            .size(inner, 1)
                                            .diffuse(Look::Colors.Cyan)
                                            .diffusealpha(0.35)));
  rank_ = add(Look::GlowText({.font = Look::Fonts.Display32,
                              .color = Look::Colors.Text,
                              .glow = Look::Colors.Cyan,
                              .align = 0,
                              .Name = "Big"}));
  rank_->x(left);
  name_ = add(Look::GlowText({.font = Look::Fonts.Display22,
                              .color = Look::Colors.Text,
                              .glow = Look::Colors.Violet,
                              .glow_alpha = 0.5,
                              .zoom = 0.9,
                              .align = 0,
                              .Name = "Name"}));
  detail_ = words("Detail", kBodyZoom, Look::Colors.Text);
  foot_ = words("Foot", kFootZoom, Look::Colors.Dim);
  // Never shown; it only supplies the font's height for one line, which Show needs to count the
  // foot lines that fit.
  measure_ = add(scene::Text::make(kNormal).name("LineMeasure").settext("Ag").visible(false));
  // Must stay last, since Show uses every part made above. It hides the parts that have no content
  // yet.
  Show({});
}

// Sets a wrapped text at `top` (hidden without words) and gives its bottom.
double RankingsPanel::Place(scene::Text& text, const std::optional<std::string>& words,
                            double top) {
  // Empty text counts as none. The top is then returned unchanged, which lets Show add a gap only
  // after text that is really there.
  const bool shows = words && !words->empty();
  text.settext(shows ? *words : std::string()).visible(shows).y(top);
  return shows ? top + text.zoomed_height() : top;
}

void RankingsPanel::Show(const RankingsPanelContent& content) {
  // Skips the layout when nothing changed. The flag lets Build's empty first call through, which
  // could otherwise equal the initial content and never hide anything.
  if (drawn_ && content == shown_) return;
  drawn_ = true;
  shown_ = content;
  const double inner = w_ - 2 * kMargin;
  const double top = -h_ / 2 + kMargin;
  const double bottom = h_ / 2 - kMargin;

  double y = top;
  SetGlow(*heading_, content.heading.value_or(""));
  heading_->y(y + 12);
  // The heading's space is kept even when it has no words, so the body always starts at the same
  // height.
  y += 32;
  const double body_end = Place(*body_, content.body, y);
  if (body_end > y) y = body_end + 10;

  const bool big = content.big.has_value();
  rule_->visible(big);
  rank_->visible(big);
  name_->visible(big);
  if (big) {
    rule_->xy(0, y);
    // The text has to be set before its width is read below, or the name would be placed by the
    // previous value's width.
    SetGlow(*rank_, *content.big);
    auto* rank_glow = scene::FindPathAs<scene::Text>(rank_.get(), "Glow");
    auto* rank_text = scene::FindPathAs<scene::Text>(rank_.get(), "Text");
    // Both colours are set each time because the parts are reused; otherwise gold would remain
    // after a row of the player's own.
    if (rank_glow) rank_glow->diffuse(content.mine ? Look::Colors.Gold : Look::Colors.Cyan);
    rank_->y(y + 26);
    const double rank_w = rank_text ? rank_text->zoomed_width() : 0;
    name_->x(-w_ / 2 + kMargin + rank_w + 14).y(y + 28);
    SetGlow(*name_, content.name.value_or(""));
    if (auto* name_text = scene::FindPathAs<scene::Text>(name_.get(), "Text")) {
      name_text->diffuse(content.mine ? Look::Colors.Gold : Look::Colors.Text);
      // What the value leaves for the name: 364 inside with a value 120 wide leaves 230. The
      // minimum of 1 keeps the limit positive when the value fills the row.
      const double room = std::max(1.0, inner - rank_w - 14);
      name_text->maxwidth(room / 0.9);
      if (auto* name_glow = scene::FindPathAs<scene::Text>(name_.get(), "Glow"))
        name_glow->maxwidth(room / 0.9);
    }
    y += 54;
  }
  const double detail_end = Place(*detail_, content.detail, y);
  if (detail_end > y) y = detail_end + 8;

  Place(*foot_, content.foot, y);
  foot_lines_ = 0;
  if (content.foot && !content.foot->empty()) {
    const double line = measure_->line_height() * kFootZoom;
    const int lines = static_cast<int>(foot_->line_count());
    foot_lines_ = LinesKept(lines, bottom - y, line);
    if (foot_lines_ == 0) {
      // Place has just made the foot visible, so it must be hidden again when not even one line
      // fits.
      foot_->visible(false);
    } else {
      // Back to unzoomed units to match height(). With a line height of 24, 3 of 5 lines kept make
      // 72 of 120, so 0.4 is cropped from the bottom. A foot that fits gets a crop of about 0,
      // which also clears an earlier one.
      const double kept = foot_lines_ * line / kFootZoom;
      const double whole = foot_->height();
      foot_->cropbottom(whole > 0 ? std::clamp(1 - kept / whole, 0.0, 1.0) : 0);
    }
  }
}

}  // namespace qlv::rankings
