/*
 * Answers three noteskin questions from in-memory tables: the names of a game, its stock names,
 * and the variants of a noteskin. The constructor fills the tables, the getters read them through
 * Find, and the setters replace one entry.
 */
#include "host/noteskins.hpp"

namespace qlv::host {

namespace {

// Returns a copy; an unknown key gives an empty list and leaves the table as it was, which
// operator[] would not.
std::vector<std::string> Find(const std::map<std::string, std::vector<std::string>>& table,
                              const std::string& key) {
  auto it = table.find(key);
  return it == table.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace

HostNoteSkins::HostNoteSkins() {
  stock_["dance"] = {"cel", "default", "metal"};
  names_["dance"] = {"cel", "couples", "default", "metal", "quorlavine", "quorlavine-flat"};
  variants_["couples"] = {"couples__blue", "couples__red"};
  for (const char* game : {"pump", "techno", "kb7", "para", "vpx"}) {
    stock_[game] = {"default"};
    names_[game] = {"default"};
  }
}

std::vector<std::string> HostNoteSkins::names(const std::string& game) const {
  return Find(names_, game);
}

std::vector<std::string> HostNoteSkins::stock_names(const std::string& game) const {
  return Find(stock_, game);
}

std::vector<std::string> HostNoteSkins::variants(const std::string& noteskin) const {
  return Find(variants_, noteskin);
}

// Replaces the game's whole list; stock_ keeps its own, so the two are set separately.
void HostNoteSkins::set_names(const std::string& game, std::vector<std::string> names) {
  names_[game] = std::move(names);
}

void HostNoteSkins::set_stock_names(const std::string& game, std::vector<std::string> names) {
  stock_[game] = std::move(names);
}

void HostNoteSkins::set_variants(const std::string& noteskin, std::vector<std::string> variants) {
  variants_[noteskin] = std::move(variants);
}

}  // namespace qlv::host
