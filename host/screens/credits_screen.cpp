/*
 * Builds a roll of text lines inside one frame and scrolls them by a single linear move of that
 * frame. The lines are read once, at construction, and build() lays them out below the bottom edge
 * and starts the move. Fading stops the move and dims the frame where it stands.
 */
#include "host/screens/credits_screen.hpp"

#include <algorithm>

#include "host/screen_manager.hpp"
#include "host/theme_resources.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::host {
namespace {

constexpr const char* kFont = "Common Normal";
constexpr Color kNight{0.02, 0.03, 0.08, 1};
constexpr Color kLight{0.9, 0.93, 1, 1};

// The theme's lines of the roll, Line1 on, up to the first one it lacks.
std::vector<std::string> RollLines(const HostThemeResources& theme, const std::string& section) {
  std::vector<std::string> lines;
  for (int i = 1;; ++i) {
    const std::string key = "Line" + std::to_string(i);
    if (!theme.has_string(section, key)) return lines;
    lines.push_back(theme.get_string(section, key));
  }
}

}  // namespace

// The base is constructed before lines_, so screen_name() already answers when the section of the
// roll is looked up.
CreditsScreen::CreditsScreen(std::string name, Parts parts)
    : HostScreen(std::move(name), parts.screen), lines_(RollLines(parts.theme, screen_name())) {
  offer<CreditRoll>(*this);
}

void CreditsScreen::build(scene::Frame& content, double w, double h) {
  content.add(scene::Quad::make().name("Ground").size(w, h).xy(w / 2, h / 2).diffuse(kNight));
  // The shorter side sets the scale, held between 0.75 and 2: 1280 by 720 gives 1.5 and a line
  // pitch of 36.
  const double zoom = std::clamp(std::min(w, h) / 480.0, 0.75, 2.0);
  const double line = 24 * zoom;
  // Line i stands (lead-in + i) lines below the bottom edge at the start and rises a line
  // every half second.
  roll_ = &content.add(scene::Frame::make().name("Roll").y(h + kCreditLeadInLines * line));
  for (std::size_t i = 0; i < lines_.size(); ++i)
    roll_->add(scene::Text::make(kFont)
                   .name("Line" + std::to_string(i + 1))
                   .xy(w / 2, static_cast<double>(i) * line)
                   .zoom(0.7 * zoom)
                   .diffuse(kLight)
                   .maxwidth((w - 40) / (0.7 * zoom))
                   .settext(lines_[i]));
  // The distance is derived from the run time, so the speed stays one line per kCreditLineSeconds
  // however long the roll is. An empty roll does not move.
  const double lines_run = lines_.empty() ? 0 : run_seconds() / kCreditLineSeconds;
  roll_->linear(run_seconds()).y(h + kCreditLeadInLines * line - lines_run * line);
}

void CreditsScreen::press(PlayerNumber pn, const std::string& button) {
  if (button == "Start") {
    if (manager_.config().boolean(screen_name(), "StartEndsScreen", true)) manager_.go_next();
    return;
  }
  HostScreen::press(pn, button);
}

void CreditsScreen::fade_out(double seconds) {
  // roll_ is null until build() has run, so a fade asked for earlier does nothing.
  if (roll_) roll_->stoptweening().linear(seconds).diffusealpha(0);
}

}  // namespace qlv::host
