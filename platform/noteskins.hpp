#pragma once
// The engine's noteskins: their names per game, their variants, the files and settings each
// noteskin's folder holds, and the scripts that draw their elements, which the system provides.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/subscription.hpp"

namespace qlv {

namespace scene {
class Actor;
}  // namespace scene

// One element of a noteskin the engine has a noteskin's scripts draw for a button: the element
// by the engine's name ("Tap Note", "Hold Body Active", "Receptor", "Tap Explosion Bright", ...),
// for notes their rhythm name ("4th" .. "192nd", empty when none), and whether only a plain
// sprite will do.
struct NoteSkinElement {
  std::string game, noteskin, button, element;
  std::string rhythm;
  bool sprite_only = false;
};
// Draws an element; null for a noteskin the scripts do not draw.
using NoteSkinDrawer = std::function<std::unique_ptr<scene::Actor>(const NoteSkinElement&)>;

class NoteSkins {
 public:
  virtual ~NoteSkins() = default;
  // The installed noteskins of a game, in the engine's order.
  virtual std::vector<std::string> names(const std::string& game) const = 0;
  // The engine's own stock noteskins of a game.
  virtual std::vector<std::string> stock_names(const std::string& game) const = 0;
  // The variants of a noteskin (each itself a noteskin name); empty when it has none.
  virtual std::vector<std::string> variants(const std::string& noteskin) const = 0;
  // The file of a noteskin that draws a button's element (the engine's lookup, through the
  // noteskin's fallbacks); the path it would have when there is none.
  virtual std::string element_file(const std::string& /*game*/, const std::string& /*noteskin*/,
                                   const std::string& /*button*/,
                                   const std::string& /*element*/) const {
    return {};
  }
  // A value of a noteskin's settings (its section and key); empty when it has none.
  virtual std::string setting(const std::string& /*game*/, const std::string& /*noteskin*/,
                              const std::string& /*section*/, const std::string& /*key*/) const {
    return {};
  }
  // The scripts that draw the noteskins' elements while the handle lives (a later one stands
  // over an earlier one).
  [[nodiscard]] virtual Subscription add_drawer(NoteSkinDrawer /*drawer*/) { return {}; }
  // An element drawn as the note field draws it in play: by the scripts, the product's own
  // noteskin standing in for one they do not draw; null when no script draws anything. It may
  // throw what the scripts throw.
  virtual std::unique_ptr<scene::Actor> load(const NoteSkinElement& element) const = 0;
};

}  // namespace qlv
