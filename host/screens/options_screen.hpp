#pragma once
// An options screen (class "options") in working form: the rows its "LineNames" configuration
// value lists (comma-separated; it may be an expression, asked as the screen begins, as
// "CodeNames" may), each built from the row source as the screen begins, and an
// exit row after them, drawn in the child "Container" (platform/option_rows.hpp gives the
// tree). Each human player has a cursor of their own, and both players act at once:
// - Up and Down move the player's cursor over the rows shown, wrapping through the exit row;
// - Left and Right move a one-choice row's selection, or the cursor over a many-choice row's
//   entries, and then broadcast "MenuLeftP1"/"MenuRightP1" (or P2);
// - Select, or Start on a many-choice row, turns the entry under the cursor on or off; Start on
//   a one-choice row moves the cursor down;
// - Start on the exit row saves every row for every human player and goes on; Back goes back
//   and saves nothing (rows that export on change were saved as they changed), unless the
//   configuration's "CancelOnBack" is false: then the screen's input callbacks decide.
// Each row's frame is the graphic "OptionRow<group> Frame" (told "Focus" {on} as a cursor
// comes onto its row and leaves it), the group named by the
// configuration's "RowGroup" (a setting), "PageRowGroup" (a row that opens a page) or
// "ExitRowGroup" (the exit row, "Exit" when not set).
// The explanation of the first player's row ("OptionExplanations" by the row's name) stands at
// the foot of the screen.
// The screen's codes ("CodeNames", which may be an expression asked as the screen begins; each
// "Code<Name>" the buttons pressed in turn) broadcast "Code" {Name, PlayerNumber}; the press
// that enters a code does nothing else.
// A row that hides on disable is left out of the list while no player may change it.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/codes.hpp"
#include "host/screens/host_option_rows.hpp"
#include "host/screens/screen.hpp"
#include "platform/option_rows.hpp"

namespace qlv::scene {
class Text;

}

namespace qlv::host {

class HostGameState;
class HostLog;
class HostOptionRowService;
class HostThemeResources;

class OptionsScreen : public HostScreen, public OptionListScreen {
 public:
  // What the screen uses: every screen's parts and its own.
  struct Parts {
    HostScreen::Parts screen;
    HostGameState& game;
    const HostThemeResources& theme;
    HostOptionRowService& option_rows;
    HostLog& log;
  };
  OptionsScreen(std::string name, Parts parts);
  void begin() override;
  void update(double dt) override;
  void press(PlayerNumber pn, const std::string& button) override;

  const std::vector<std::unique_ptr<HostOptionRow>>& rows() const { return rows_; }
  std::size_t cursor(PlayerNumber pn) const { return cursor_[idx(pn)]; }

  std::size_t row_count() const override { return rows_.size(); }
  std::string row_name(std::size_t i) const override;
  std::size_t current_row(PlayerNumber pn) const override { return cursor(pn); }
  void set_current_row(PlayerNumber pn, std::size_t row) override;
  void redraw() override;
  void leave_taking_rows(const std::string& screen) override;
  void place_rows(const RowPlace& place) override;
  scene::Frame* container() const override { return container_; }
  scene::Frame* overlay() const override;

 protected:
  bool draws_stand_in() const override { return false; }
  void build(scene::Frame& content, double w, double h) override;

 private:
  Parts parts_;
  static std::size_t idx(PlayerNumber pn) { return static_cast<std::size_t>(pn); }
  // What a row draws.
  struct Drawn {
    scene::Frame* frame = nullptr;
    scene::Text* title = nullptr;
    std::array<scene::Text*, 2> items{nullptr, nullptr};
    std::array<std::string, 2> shown;  // what the screen last wrote in each text
    bool lit = false;                  // whether the frame was last told it has a cursor
  };
  bool shown(std::size_t row) const;
  void move(PlayerNumber pn, int direction);
  void write_item(std::size_t row, PlayerNumber pn, bool always);
  void write_items(std::size_t row, bool always);
  void gained(PlayerNumber pn);
  // Every row saves for every player in the game.
  void take_rows();
  void layout();
  std::vector<PlayerNumber> humans() const;

  std::vector<std::unique_ptr<HostOptionRow>> rows_;
  std::vector<Drawn> drawn_;  // one per row, then the exit row
  std::array<std::size_t, 2> cursor_{0, 0};
  std::array<std::size_t, 2> entry_{0, 0};  // within a many-choice row
  std::array<scene::Frame*, 2> cursors_{nullptr, nullptr};
  scene::Frame* container_ = nullptr;
  scene::Text* explanation_ = nullptr;
  RowPlace place_{};
  std::string hidden_;  // which rows were hidden at the last layout
  CodeSequences codes_;
  std::map<std::size_t, std::string> pages_;  // the rows that open a page, and its screen
  bool told_ = false;
};

}  // namespace qlv::host
