/*
 * Reads package ids into noteskin names, lists the noteskins the device can use, and assembles the
 * showcase frame. Showcase draws the rest together: it checks that the engine knows the noteskin,
 * makes sure a style is set, takes columns and offsets from the style SingleStyle picks, loads
 * each piece through LoadPiece, and lets FitShowcase settle position and zoom. Nothing is kept
 * between calls, but setting a style changes the play style shared through the context, so it has
 * to happen before the pieces load.
 */
#include "library/online_library/noteskins.hpp"

#include <algorithm>
#include <array>
#include <exception>

#include "library/context.hpp"
#include "platform/files.hpp"
#include "platform/noteskins.hpp"
#include "platform/play_style.hpp"
#include "players/noteskin_preview.hpp"
#include "scene/frame.hpp"

namespace qlv::library::NoteSkins {
namespace {

constexpr std::string_view kPrefix = "qlv.noteskin.";
constexpr std::string_view kVorplex = "vorplex.";

// One or more ASCII letters, digits or "-".
bool PlainPart(std::string_view part) {
  return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// The comparison is exact, so a name that differs only in letter case is not known.
bool Knows(const qlv::NoteSkins& noteskins, const std::string& game, const std::string& skin) {
  const std::vector<std::string> names = noteskins.names(game);
  return std::find(names.begin(), names.end(), skin) != names.end();
}

// Loads one of a noteskin's elements as the note field draws it, or nothing when that fails.
// Its own initialisation runs with its errors caught, so a failing one leaves the piece as it
// got.
std::unique_ptr<scene::Actor> LoadPiece(const qlv::NoteSkins& noteskins,
                                        const NoteSkinElement& element) {
  std::unique_ptr<scene::Actor> piece = LoadNoteSkinPiece(noteskins, element);
  if (!piece) return nullptr;
  // The wrapper takes the place of the piece's own "Init" handler and holds that handler by shared
  // pointer, so it can still run it.
  if (std::shared_ptr<scene::Handler> init = piece->handler("Init"))
    piece->on("Init", [init](scene::Actor& a, const Value& params) {
      try {
        (*init)(a, params);
      } catch (const std::exception&) {
      }
    });
  return piece;
}

}  // namespace

std::optional<GameSkins> SkinsOf(std::string_view id) {
  if (!id.starts_with(kPrefix)) return std::nullopt;
  std::string_view rest = id.substr(kPrefix.size());
  // This branch comes before the general split, so "vorplex" is never read as a game. The design
  // must be one plain part: "qlv.noteskin.vorplex.a.b" leaves "a.b" and brings nothing.
  if (rest.starts_with(kVorplex)) {
    const std::string_view design = rest.substr(kVorplex.size());
    if (!PlainPart(design)) return std::nullopt;
    const std::string vpx = "vpx-" + std::string(design);
    return GameSkins{{"dance", vpx}, {"pump", vpx}, {"vpx", std::string(design)}};
  }
  // Splits at the first dot. "qlv.noteskin.pump.neo" gives neo in pump, while
  // "qlv.noteskin.pump.neo.x" leaves the name "neo.x", which is refused for its dot.
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view game = rest.substr(0, dot), name = rest.substr(dot + 1);
  if (!PlainPart(game) || !PlainPart(name)) return std::nullopt;
  return GameSkins{{std::string(game), std::string(name)}};
}

std::optional<std::string> SingleStyle(const PlayStyle& style) {
  const std::vector<Style> styles = style.game_styles();
  if (styles.empty()) return std::nullopt;
  // The wanted names form the outer loop, so their order decides, not the order of the game's
  // styles.
  for (const char* wanted : {"single", "single8", "single5", "single4"})
    for (const Style& s : styles)
      if (s.name == wanted) return s.name;
  return styles.front().name;
}

void EnsureStyle(PlayStyle& style) {
  if (style.current_style()) return;
  if (const std::optional<std::string> single = SingleStyle(style)) style.set_style(*single);
}

std::vector<std::string> Here(const LibraryContext& cx) {
  std::vector<std::string> out;
  const std::optional<std::string> game = cx.style.current_game();
  // The game's name becomes part of a folder path below, so anything but a plain part gives an
  // empty list.
  if (!cx.noteskins || !game || !PlainPart(*game)) return out;
  const std::string folder = "/NoteSkins/" + *game + "/";
  const std::vector<std::string> known = cx.noteskins->names(*game);
  for (const std::string& entry : cx.files.list(folder)) {
    if (entry.empty() || entry[0] == '.' || entry[0] == '_') continue;
    if (!cx.files.is_dir(folder + entry)) continue;
    if (std::find(known.begin(), known.end(), entry) == known.end()) continue;
    out.push_back(entry);
  }
  return out;
}

std::size_t CountHere(const LibraryContext& cx) {
  return Here(cx).size();
}

ShowcaseFit FitShowcase(const std::vector<double>& offsets, const ShowcaseArgs& args) {
  ShowcaseFit fit;
  for (double x : offsets) {
    fit.left = std::min(fit.left, x);
    fit.right = std::max(fit.right, x);
  }
  // Offsets are column centres, so half a note is added at each end. Offsets -96, -32, 32 and 96
  // give a span of 192 + 64 = 256.
  fit.span = fit.right - fit.left + kNoteSize;
  fit.tall = kNoteSize * 2.3;
  if (!args.width && !args.height) return fit;
  // The tightest limit wins. With span 256, height 147.2, a room of 400 by 200 and a most of 1.5,
  // the ratios are 1.5625 and about 1.36, so the zoom is about 1.36.
  double zoom = args.max_zoom.value_or(1);
  if (args.width) zoom = std::min(zoom, *args.width / fit.span);
  if (args.height) zoom = std::min(zoom, *args.height / fit.tall);
  fit.zoom = zoom;
  return fit;
}

std::unique_ptr<scene::Frame> Showcase(const LibraryContext& cx, const ShowcaseArgs& args) {
  auto frame = std::make_unique<scene::Frame>(scene::Frame::make().name(args.name));
  const std::optional<std::string> game = cx.style.current_game();
  if (args.skin.empty() || !cx.noteskins || !game || !Knows(*cx.noteskins, *game, args.skin))
    return frame;
  EnsureStyle(cx.style);
  const std::optional<std::string> single = SingleStyle(cx.style);
  if (!single) return frame;
  const std::vector<Style> styles = cx.style.game_styles();
  const auto style =
      std::find_if(styles.begin(), styles.end(), [&](const Style& s) { return s.name == *single; });
  if (style == styles.end()) return frame;
  const std::vector<std::string> buttons = StyleColumnNames(*game, *style);
  const std::vector<double> offsets = StyleColumnOffsets(*style);
  // Receptor and tap note stand 41.6 above and below the centre. Their centres are 83.2 apart, and
  // one more note of 64 makes 147.2, the 2.3 notes FitShowcase counts on; change them together.
  constexpr double kReach = 0.65 * kNoteSize;
  for (std::size_t c = 0; c < buttons.size() && c < offsets.size(); ++c) {
    scene::Frame& column = frame->add(scene::Frame::make().name(buttons[c]).x(offsets[c]));
    const std::array<std::pair<const char*, double>, 2> pieces{
        {{"Receptor", -kReach}, {"Tap Note", kReach}}};
    for (const auto& [element, y] : pieces)
      if (std::unique_ptr<scene::Actor> piece =
              LoadPiece(*cx.noteskins, {*game, args.skin, buttons[c], element, "", false}))
        column.add(scene::Frame::make().name(element).y(y)).add(std::move(piece));
  }
  const ShowcaseFit fit = FitShowcase(offsets, args);
  // The shift is scaled as the columns are: outer offsets 0 and 192 at zoom 0.5 put the frame at X
  // -48.
  frame->x(fit.x()).zoom(fit.zoom);
  // Some parts show only once a note field starts, and some receptors only in the editor.
  frame->queuecommand("On").queuecommand("EditorMode");
  return frame;
}

}  // namespace qlv::library::NoteSkins
