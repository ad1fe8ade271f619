#pragma once
// The engine's chart editor (class "ScreenEdit") and its practice variant (the same class with
// "Practice=1"), in working form to the extent the system's layers dress and drive them: each
// joined player's note field (an unnamed frame holding "NoteField", its receptors and the notes
// of the beats around the cursor), the cursor's line and the editor's information ("EditInfo").
//
// Editing, Up and Down move the cursor a beat, Left and Right a measure (in practice they set
// the stretch's start and end at the cursor); Start plays the chart from the cursor (practice:
// the stretch, and back to its start when it ends), Start or Back while playing stops it;
// Select records from the cursor, Select again pauses the recording, Start ends it. Back while
// editing leaves. As it switches it plays "Edit", "Playing", "Record" or "RecordPaused" on the
// screen's trees and keeps the music's time at the cursor.

#include <array>
#include <string>
#include <vector>

#include "host/screens/screen.hpp"
#include "platform/songs.hpp"
#include "scene/quad.hpp"

namespace qlv::host {

class HostGameState;
class HostSongLibrary;

class EditScreen final : public HostScreen {
 public:
  struct Parts {
    HostScreen::Parts screen;
    HostGameState& game;
    HostSongLibrary& songs;
  };
  enum class Mode { Edit, Playing, Record, RecordPaused };
  EditScreen(std::string name, Parts parts);
  void begin() override;
  void update(double dt) override;
  void press(PlayerNumber pn, const std::string& button) override;

  Mode mode() const { return mode_; }
  double beat() const { return beat_; }

 protected:
  bool draws_stand_in() const override { return false; }
  void build(scene::Frame& content, double w, double h) override;

 private:
  static constexpr std::size_t kShownNotes = 64;
  struct Field {
    PlayerNumber pn;
    const Steps* chart;
    int columns;
    double width;
    std::array<scene::Quad*, kShownNotes> notes{};
  };
  void switch_to(Mode mode);
  void move_to(double beat);
  void refresh();
  double second_of(double beat) const;

  HostGameState& game_;
  HostSongLibrary& songs_;
  bool practice_ = false;
  Mode mode_ = Mode::Edit;
  double beat_ = 0, stretch_start_ = 0, stretch_end_ = 16;
  double bpm_ = 120;
  std::vector<Field> fields_;
  scene::Text* info_ = nullptr;
};

}  // namespace qlv::host
