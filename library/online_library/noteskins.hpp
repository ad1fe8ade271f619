#pragma once
// Noteskins as the library meets them: which noteskins a package brings, read from its id alone;
// the current game's single-player style, in which noteskins are shown; the noteskins of the
// current game on this device; and the showcase, a noteskin as players meet it in play (its
// receptors with a tap note under each, for every column of the single-player style), zoomed to
// fit a box. The showcase's pieces are the note field's own drawings of the noteskin's elements
// (`NoteSkins::load`), each loaded on its own so that a faulty one leaves a gap and the rest
// shows.
//
// The namespace stands for the product's `NoteSkins` table; the engine's noteskins are the
// platform's `qlv::NoteSkins`.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlv {
class PlayStyle;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::library {

struct LibraryContext;

namespace NoteSkins {

// A noteskin's name in each game that plays it, by the game's key.
using GameSkins = std::map<std::string, std::string, std::less<>>;

// The noteskins a package of kind "noteskin" brings, from its id: "qlv.noteskin.vorplex.<design>"
// is "vpx-<design>" in dance and pump and "<design>" in vpx; "qlv.noteskin.<game>.<name>" is
// <name> in that one game. A part is one or more ASCII letters, digits or "-"; any other id
// brings none.
std::optional<GameSkins> SkinsOf(std::string_view id);

// The current game's style named "single", else "single8", "single5", "single4" (in that order,
// whatever the game's order), else its first; none when the game has no style.
std::optional<std::string> SingleStyle(const PlayStyle& style);
// Where no style is set (as in the menus), sets the one SingleStyle gives: some noteskins read
// the style being played as they load.
void EnsureStyle(PlayStyle& style);

// The current game's noteskins on this device: every folder under "/NoteSkins/<game>/" whose
// name does not begin with "." or "_" and which the engine knows as a noteskin, in the folder's
// listing order (none left out for another style, as the engine's list for a style may).
std::vector<std::string> Here(const LibraryContext& cx);
std::size_t CountHere(const LibraryContext& cx);

// What a showcase is asked for.
struct ShowcaseArgs {
  std::string skin;                  // the noteskin; required
  std::string name = "Showcase";     // the frame's name
  std::optional<double> width{};     // the most room across
  std::optional<double> height{};    // the most room up and down
  std::optional<double> max_zoom{};  // the most it zooms in to fill that room (1 when absent)
};

inline constexpr double kNoteSize = 64;

// How a showcase of columns at those X offsets fits its room: the outer offsets (0 always lies
// between them), the span across (right - left + a note), the height (2.3 notes) and the zoom.
struct ShowcaseFit {
  double left = 0, right = 0, span = kNoteSize, tall = kNoteSize * 2.3, zoom = 1;
  // The frame's X that centres the columns, at the zoom.
  double x() const { return -(left + right) / 2 * zoom; }
};
ShowcaseFit FitShowcase(const std::vector<double>& offsets, const ShowcaseArgs& args);

// The showcase: a frame named by `name`, centred on its own origin; empty when the engine does
// not know the noteskin in the current game or the game has no style. On its first update it
// plays "On" and "EditorMode" over its pieces (some parts show only once a note field starts,
// some receptors only in the editor).
std::unique_ptr<scene::Frame> Showcase(const LibraryContext& cx, const ShowcaseArgs& args);

}  // namespace NoteSkins
}  // namespace qlv::library
