#pragma once
// The product's two noteskin bases. "quorlavine-common" decides for every element of every
// button which file draws it, and draws the receptor, the explosions and the mine itself;
// "quorlavine-styles" stands on it and draws the notes of the four styled looks (by rhythm, a
// cycling gradient, the rainbow, or one colour). Each game's five noteskins stand on these.
//
// A noteskin is a table the engine hands up its chain of fallbacks: each base takes the table of
// the one below it and gives it back with its own entries. To draw an element for a button the
// engine fills a `NoteSkinLoader` and calls the table's `load`.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/color.hpp"
#include "platform/noteskins.hpp"
#include "scene/frame.hpp"

namespace qlv::NoteSkin {

// The name a button's files are drawn under: "Pump" + the button in the game "pump", and for the
// down diagonals ("Down" + a letter) in "techno"; else the button itself.
std::string Art(const std::string& game, const std::string& button);
// The button's colour by its art name; white for any other.
Color ButtonColor(const std::string& game, const std::string& button);

// What the engine sets before each load.
struct NoteSkinLoader {
  std::string game = "dance";
  std::string button;
  std::string element;
  bool sprite_only = false;
  std::string rhythm;  // a note's rhythm name ("4th" .. "192nd"); may be empty
  std::string style;   // the `Style` of the noteskin's `Global` settings
  // The noteskin file that draws a button's element (the engine's lookup).
  std::function<std::string(const std::string& button, const std::string& element)> file;
};

struct Redirect {
  std::string button, element;
  friend bool operator==(const Redirect&, const Redirect&) = default;
};

struct NoteSkinTable {
  std::function<Redirect(const NoteSkinLoader&, const std::string& button,
                         const std::string& element)>
      redir;
  std::set<std::string> blank;
  // Draws the loader's element, asking the table's redirect in force (so that a base above
  // that replaced it is followed); the engine calls load(table, loader).
  using Load =
      std::function<std::unique_ptr<scene::Actor>(const NoteSkinTable&, const NoteSkinLoader&)>;
  Load load;
  Load common_load;
  // A redirect of every button set lower in the chain; cleared by the common base.
  std::function<std::string(const std::string& button)> get_redirect;
};

// Loads the loader's element from a table (its `load`).
std::unique_ptr<scene::Actor> LoadElement(const NoteSkinTable& table, const NoteSkinLoader& l);

// The common base over the table below it (a new table when there is none).
NoteSkinTable CommonBase(NoteSkinTable below = {});
// The styles base over the common base's table.
NoteSkinTable StylesBase(NoteSkinTable common);
// The base of that folder name ("quorlavine-common", "quorlavine-styles") over the table below.
std::optional<NoteSkinTable> Base(const std::string& name, NoteSkinTable below = {});

// The product's noteskins as the engine has their scripts draw an element: "quorlavine" on the
// common base, the styled looks ("quorlavine-" and a `Style` in their `Global` settings) on the
// styles base, each file found through the noteskins' lookup. Null for any other noteskin.
std::unique_ptr<scene::Actor> DrawProductNoteSkin(const NoteSkins& noteskins,
                                                  const NoteSkinElement& e);

// The ring's zoom for an explosion's judgment ("W1".."W3", "Held"); nothing for none (W4, W5).
std::optional<double> RingZoom(const std::string& judgment);

}  // namespace qlv::NoteSkin
