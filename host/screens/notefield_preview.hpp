#pragma once
// The host's note-field preview: the loaded chart's notes as simple arrows (and hold bodies)
// rising to a row of receptors, placed each frame at the song position's beat, every note
// "hit" with a flash of its receptor as it arrives. The field's columns are 64 pixels apart,
// its receptors at its origin; notes are drawn from `before` pixels above the receptors to
// `after` below them.

#include <array>
#include <memory>
#include <vector>

#include "platform/notefield_preview.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"

namespace qlv::host {

class HostGameState;

class HostNoteFieldPreview : public scene::Frame, public NoteFieldPreview {
 public:
  explicit HostNoteFieldPreview(const HostGameState& game);

  void SetPlayer(PlayerNumber pn) override { player_ = pn; }
  void LoadSteps(const Steps* chart) override;
  void SetDrawDistance(double before, double after) override;

  const Steps* chart() const { return chart_; }
  double draw_before() const { return before_; }
  double draw_after() const { return after_; }
  // The notes drawn at the last update.
  std::size_t shown_notes() const { return shown_; }

 protected:
  void update_self(scene::TimeUnits units) override;

 private:
  void place(double beat_now, double seconds_now);

  const HostGameState& game_;
  PlayerNumber player_ = PlayerNumber::P1;
  const Steps* chart_ = nullptr;
  double before_ = 40, after_ = 400;
  int columns_ = 4;
  std::vector<scene::Mesh*> receptors_;
  std::vector<scene::Mesh*> arrows_;
  std::vector<scene::Quad*> bodies_;
  std::size_t shown_ = 0;
};

class HostNoteFieldPreviews : public NoteFieldPreviews {
 public:
  explicit HostNoteFieldPreviews(const HostGameState& game) : game_(game) {}
  MadeNoteFieldPreview make() override;

 private:
  const HostGameState& game_;
};

}  // namespace qlv::host
