#pragma once
// An options screen (class "options"): the rows its "LineNames" configuration value lists
// (comma-separated), each built from the row source as the screen begins. Per human player:
// Up and Down move the player's cursor over the rows; Left and Right move a one-choice row's
// selection, or the cursor over a many-choice row's entries, and then broadcast
// "MenuLeftP1"/"MenuRightP1" (or P2); Select turns the entry under the cursor of a many-choice
// row on or off. Start saves every row for every human player and goes on; Back goes back and
// saves nothing (rows that export on change were saved as they changed).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "host/option_rows.hpp"
#include "host/screens/screen.hpp"

namespace qlv::host {

class OptionsScreen : public HostScreen {
 public:
  using HostScreen::HostScreen;
  void begin() override;
  void press(PlayerNumber pn, const std::string& button) override;

  const std::vector<std::unique_ptr<HostOptionRow>>& rows() const { return rows_; }
  std::size_t cursor(PlayerNumber pn) const { return cursor_[idx(pn)]; }

 protected:
  std::string hint() const override {
    return "UP/DOWN: row · LEFT/RIGHT: choice · SELECT: toggle · START: save · BACK: back";
  }
  std::vector<std::string> details() const override;

 private:
  static std::size_t idx(PlayerNumber pn) { return static_cast<std::size_t>(pn); }

  std::vector<std::unique_ptr<HostOptionRow>> rows_;
  std::array<std::size_t, 2> cursor_{0, 0};
  std::array<std::size_t, 2> entry_{0, 0};  // within a many-choice row
};

}  // namespace qlv::host
