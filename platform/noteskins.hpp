#pragma once
// The engine's noteskins: their names per game and their variants.

#include <string>
#include <vector>

namespace qlv {

class NoteSkins {
 public:
  virtual ~NoteSkins() = default;
  // The installed noteskins of a game, in the engine's order.
  virtual std::vector<std::string> names(const std::string& game) const = 0;
  // The engine's own stock noteskins of a game.
  virtual std::vector<std::string> stock_names(const std::string& game) const = 0;
  // The variants of a noteskin (each itself a noteskin name); empty when it has none.
  virtual std::vector<std::string> variants(const std::string& noteskin) const = 0;
};

}  // namespace qlv
