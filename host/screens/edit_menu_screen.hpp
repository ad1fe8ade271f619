#pragma once
// The engine's edit menu (class "editmenu") in working form: seven rows, the group, the song,
// the steps type, the difficulty, the source steps type and difficulty a new chart starts from
// (shown only while the chosen chart does not exist yet), and the action. Up and Down move the
// cursor over the rows shown, Left and Right change the row's value, Start on the action sets
// the song, style, players and chart and goes on to the editor ("Create New" first stores an
// empty chart of the chosen steps type and difficulty in the song's file, as the song's new
// chart, and nothing when it cannot be stored), Back goes back. It opens on the
// current song and player 1's current chart, and broadcasts "EditMenuChange" with the cursor's
// row as it begins and after every change.

#include <string>
#include <vector>

#include "host/screens/screen.hpp"
#include "platform/songs.hpp"

namespace qlv::host {

class HostGameState;
class HostSongLibrary;

class EditMenuScreen final : public HostScreen {
 public:
  struct Parts {
    HostScreen::Parts screen;
    HostGameState& game;
    HostSongLibrary& songs;
  };
  EditMenuScreen(std::string name, Parts parts);
  void press(PlayerNumber pn, const std::string& button) override;
  void begin() override;
  int row() const { return row_; }

 protected:
  bool draws_stand_in() const override { return false; }
  void build(scene::Frame& content, double w, double h) override;

 private:
  // Rows 5 and 6 stand only while the chosen chart is still to be made.
  bool shown(int row) const;
  const Song* song() const;
  const Steps* chart() const;
  void change(int row, int by);
  void refresh();
  void start();

  HostGameState& game_;
  HostSongLibrary& songs_;
  std::vector<std::string> groups_, steps_types_;
  std::size_t group_ = 0, song_ = 0, steps_type_ = 0, difficulty_ = 2, source_type_ = 0,
              source_difficulty_ = 2;
  int row_ = 1;
  scene::Frame* menu_ = nullptr;
};

}  // namespace qlv::host
