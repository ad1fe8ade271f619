#pragma once
// A noteskin's elements as the note field draws them (`LoadNoteSkinPiece`, shared by every
// screen that shows a noteskin), and the noteskin preview piece: one hidden tap note of a
// noteskin in one column, named "NoteSkin_" and the noteskin's name ("NoteSkinVariant_" and the
// name for a variant), which screens draw through proxies. A noteskin the game does not have, or
// one that fails to load, gives an inert piece of the same name.

#include <memory>
#include <optional>
#include <string>

namespace qlv {
class System;
class NoteSkins;
struct NoteSkinElement;
namespace scene {
class Actor;
class Frame;
}  // namespace scene
}  // namespace qlv

namespace qlv {

// One of a noteskin's elements as the note field draws it, with every error of the loading
// caught; null when it throws or nothing draws it. Its own initialisation is left as it is.
std::unique_ptr<scene::Actor> LoadNoteSkinPiece(const NoteSkins& noteskins,
                                                const NoteSkinElement& element);

struct NoteSkinPreviewParams {
  std::string noteskin_name;
  std::optional<std::string> column{};  // the game's usual column when absent
  bool using_variant = false;
};

// The column a preview shows when none is asked for: "UpRight" in pump, "Key1" in kb7, else "Up".
std::string UsualPreviewColumn(const std::optional<std::string>& game);

// The hidden piece holding the noteskin's "Tap Note" for the column, its own initialisation
// dropped (a preview needs none of it, and a failing one would leave it half set up). A noteskin
// that fails to load is reported as a script error and gives the inert piece.
std::unique_ptr<scene::Frame> NoteSkinPreview(const System& sys, const NoteSkinPreviewParams& p);

}  // namespace qlv
