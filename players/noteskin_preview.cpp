/*
 * Builds a hidden frame holding one tap note of a noteskin. NoteSkinPreview names the frame first,
 * then checks the game and the noteskin, picks a column and loads the note through
 * LoadNoteSkinPiece. Each early return hands back the same named frame without a note, so callers
 * always get a frame to find by name.
 */
#include "players/noteskin_preview.hpp"

#include <algorithm>
#include <exception>
#include <vector>

#include "core/system.hpp"
#include "platform/noteskins.hpp"
#include "scene/all.hpp"

namespace qlv {

std::unique_ptr<scene::Actor> LoadNoteSkinPiece(const NoteSkins& noteskins,
                                                const NoteSkinElement& element) {
  try {
    return noteskins.load(element);
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::string UsualPreviewColumn(const std::optional<std::string>& game) {
  // An absent game equals none of these strings, so it falls through to "Up".
  if (game == "pump") return "UpRight";
  if (game == "kb7") return "Key1";
  return "Up";
}

std::unique_ptr<scene::Frame> NoteSkinPreview(const System& sys, const NoteSkinPreviewParams& p) {
  // With the noteskin "metal" this gives "NoteSkin_metal", or "NoteSkinVariant_metal" for a
  // variant; code that looks the piece up must build the same name.
  const std::string name = (p.using_variant ? "NoteSkinVariant_" : "NoteSkin_") + p.noteskin_name;
  auto piece = std::make_unique<scene::Frame>(scene::Frame::make().name(name).visible(false));
  const std::optional<std::string> game = sys.svc.style.current_game();
  if (!sys.svc.noteskins || !game) return piece;
  const std::vector<std::string> names = sys.svc.noteskins->names(*game);
  // An unknown noteskin ends here without a log entry; only one the game lists but that yields no
  // note is reported below.
  if (std::find(names.begin(), names.end(), p.noteskin_name) == names.end()) return piece;
  const std::string column = p.column.value_or(UsualPreviewColumn(game));
  std::unique_ptr<scene::Actor> note = LoadNoteSkinPiece(
      *sys.svc.noteskins, {*game, p.noteskin_name, column, "Tap Note", "", false});
  if (!note) {
    sys.svc.log.error(
        FormatPrintf(sys.svc.theme.get_string("ScreenPlayerOptions", "NoteSkinErrors"),
                     {Value(p.noteskin_name)}));
    return piece;
  }
  // The noteskin's own start-up is not run here; in play it starts as usual.
  note->on("Init", [](scene::Actor&) {});
  piece->add(std::move(note));
  return piece;
}

}  // namespace qlv
