#pragma once
// The product's note-field preview: gameplay's note field for one player, with the player's
// noteskin and options, playing the loaded chart in time with the preview music as though
// every note were hit perfectly. The engine offers the display class "NoteFieldPreview" when
// the build has it.

#include <memory>

#include "platform/songs.hpp"
#include "platform/types.hpp"

namespace qlv {

namespace scene {
class Frame;
}  // namespace scene

class NoteFieldPreview {
 public:
  virtual ~NoteFieldPreview() = default;
  virtual void SetPlayer(PlayerNumber pn) = 0;
  // The chart to play; null clears the field.
  virtual void LoadSteps(const Steps* chart) = 0;
  // How far the notes are drawn behind the receptors and ahead of them, in the field's pixels.
  virtual void SetDrawDistance(double before, double after) = 0;
};

// A new preview: its display object, and the preview's operations on it (alive as long as the
// object).
struct MadeNoteFieldPreview {
  std::unique_ptr<scene::Frame> object;
  NoteFieldPreview* preview = nullptr;
};

class NoteFieldPreviews {
 public:
  virtual ~NoteFieldPreviews() = default;
  virtual MadeNoteFieldPreview make() = 0;
};

}  // namespace qlv
