/*
 * Declares the in-memory noteskin source: getters return copies by value, so a later setter does
 * not change a list already handed out.
 */
#pragma once
// The host's noteskins: a fixed list per game, which tests may replace.

#include <map>
#include <string>
#include <vector>

#include "platform/noteskins.hpp"

namespace qlv::host {

class HostNoteSkins : public NoteSkins {
 public:
  HostNoteSkins();
  std::vector<std::string> names(const std::string& game) const override;
  std::vector<std::string> stock_names(const std::string& game) const override;
  std::vector<std::string> variants(const std::string& noteskin) const override;

  void set_names(const std::string& game, std::vector<std::string> names);
  void set_stock_names(const std::string& game, std::vector<std::string> names);
  void set_variants(const std::string& noteskin, std::vector<std::string> variants);

 private:
  // names_ and stock_ are keyed by game, variants_ by noteskin; the setters add a missing key.
  std::map<std::string, std::vector<std::string>> names_, stock_, variants_;
};

}  // namespace qlv::host
