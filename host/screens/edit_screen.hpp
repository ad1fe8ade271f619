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
// The cursor's beat stands 120 from the top, right of the help down the screen's left side; on
// the editor's upright screen at 55% of the height, below its help.
//
// The editor (not practice) writes notes: while editing, the keys 1 to 9 and 0 put a tap in
// that column at the cursor, or take away the note that stands there; while recording, those
// keys and the dance pad's arrows of the pressing player put a tap at the music's beat, to the
// nearest sixteenth. A note never goes inside a hold or roll. Leaving saves every chart that
// changed into its song's file and makes the charts as saved the players' current ones.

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
  // The notes of player 1's chart as edited so far; none without a chart.
  const std::vector<Steps::Note>* notes() const;

 protected:
  bool draws_stand_in() const override { return false; }
  void build(scene::Frame& content, double w, double h) override;

 private:
  static constexpr std::size_t kShownNotes = 64;
  // A chart as edited: its notes in beat order, and whether they differ from the file's.
  struct Working {
    const Steps* chart;
    std::vector<Steps::Note> notes;
    bool changed = false;
  };
  struct Field {
    PlayerNumber pn;
    Working* chart;  // null for a side without a chart
    int columns;
    double width;
    std::array<scene::Quad*, kShownNotes> notes{};
  };
  void switch_to(Mode mode);
  void move_to(double beat);
  void refresh();
  double second_of(double beat) const;
  bool take_key(const InputEvent& event);
  // Puts a tap in the column at the beat, or, with `toggle`, takes away the note there.
  void write_note(Field& field, int column, double beat, bool toggle);
  void save();

  HostGameState& game_;
  HostSongLibrary& songs_;
  bool practice_ = false;
  Mode mode_ = Mode::Edit;
  double beat_ = 0, stretch_start_ = 0, stretch_end_ = 16;
  double bpm_ = 120;
  double receptor_y_ = 120;      // where the cursor's beat stands
  std::vector<Working> charts_;  // not moved once built: fields point into it
  std::vector<Field> fields_;
  Subscription keys_;
  scene::Text* info_ = nullptr;
};

}  // namespace qlv::host
