#include "host/screens/start_up_screen.hpp"

#include <algorithm>

#include "host/screens/stand_in_look.hpp"

namespace qlv::host {
namespace {

// "1234567" as "1,234,567".
std::string Grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

StartUpScreen::StartUpScreen(const std::string& program, double w, double h)
    : root_(std::make_unique<scene::Frame>(
          scene::Frame::make().name(std::string("Screen") + kName))) {
  root_->add(StandInGround(w, h));
  root_->add(StandInTitle(program, w, h));
  counts_ = &root_->add(StandInHint(CountsText(0, 0), w, h).name("Counts"));
  root_->add(StandInBarTrack(w, h));
  fill_ = &root_->add(StandInBarFill(w, h));
  shown_ = counts_->text();
}

void StartUpScreen::show(std::size_t read, std::size_t found) {
  read = std::min(read, found);
  std::string text = CountsText(read, found);
  if (text != shown_) counts_->settext(shown_ = std::move(text));
  const double share = found == 0 ? 0 : static_cast<double>(read) / static_cast<double>(found);
  fill_->cropright(1 - share);
}

std::string StartUpScreen::CountsText(std::size_t read, std::size_t found) {
  std::string text = "Loading songs";
  if (found > 0) text += "  " + Grouped(read) + " / " + Grouped(found);
  return text;
}

}  // namespace qlv::host
