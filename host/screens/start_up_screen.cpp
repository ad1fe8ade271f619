/*
 * Shows loading progress in a scene tree that is built once, in the constructor. Each later update
 * changes just the counts text and the bar's crop, through plain pointers to elements that root_
 * owns.
 */
#include "host/screens/start_up_screen.hpp"

#include <algorithm>

#include "host/screens/stand_in_look.hpp"

namespace qlv::host {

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
  // Keeps the share from passing 1 if more were read than found.
  read = std::min(read, found);
  std::string text = CountsText(read, found);
  if (text != shown_) counts_->settext(shown_ = std::move(text));
  // 50,000 of 200,000 gives a share of 0.25 and so a right crop of 0.75. With nothing found the
  // division is skipped and the bar stays empty.
  const double share = found == 0 ? 0 : static_cast<double>(read) / static_cast<double>(found);
  fill_->cropright(1 - share);
}

std::string StartUpScreen::CountsText(std::size_t read, std::size_t found) {
  std::string text = "Loading songs";
  if (found > 0) text += "  " + StandInCount(read) + " / " + StandInCount(found);
  return text;
}

}  // namespace qlv::host
