#include "host/screens/options_screen.hpp"

#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/screen_manager.hpp"

namespace qlv::host {

namespace {

std::vector<std::string> RowNames(const Value& line_names) {
  std::vector<std::string> names;
  if (!line_names.is_text()) return names;
  const std::string& text = line_names.as_text();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string name = text.substr(start, comma - start);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) names.push_back(name);
    start = comma + 1;
  }
  return names;
}

// What a player has chosen in a row, as the row shows it.
std::string ChoiceText(const HostOptionRow& row, PlayerNumber pn) {
  const OptionRowDefinition& d = row.definition();
  std::string text;
  if (d.SelectType == RowSelect::SelectOne && d.size()) {
    text = d.Choices[row.selected(pn)];
  } else {
    for (std::size_t i = 0; i < d.size(); ++i)
      if (row.selections(pn)[i]) text += (text.empty() ? "" : "+") + d.Choices[i];
  }
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text.empty() ? "-" : text;
}

}  // namespace

void OptionsScreen::begin() {
  HostOptionRowService* source = manager_.option_rows();
  for (const std::string& name : RowNames(manager_.metric(screen_name(), "LineNames"))) {
    auto definition = source ? source->row(name) : std::nullopt;
    if (!definition) {
      manager_.log().warn(screen_name() + ": no option row is called " + name);
      continue;
    }
    rows_.push_back(std::make_unique<HostOptionRow>(std::move(*definition), manager_.messages()));
  }
}

void OptionsScreen::press(PlayerNumber pn, const std::string& button) {
  HostGameState& game = manager_.game();
  if (button == "Start") {
    for (const auto& row : rows_)
      for (PlayerNumber p : kPlayers)
        if (game.is_human_player(p)) row->save(p);
    manager_.go_next();
    return;
  }
  if (button == "Back") {
    manager_.go_back();
    return;
  }
  if (rows_.empty() || !game.is_human_player(pn)) return;
  std::size_t& cursor = cursor_[idx(pn)];
  std::size_t& entry = entry_[idx(pn)];
  const std::size_t n = rows_.size();
  if (button == "MenuUp" || button == "Up") {
    cursor = (cursor + n - 1) % n;
    entry = 0;
  } else if (button == "MenuDown" || button == "Down") {
    cursor = (cursor + 1) % n;
    entry = 0;
  } else if (button == "MenuLeft" || button == "Left" || button == "MenuRight" ||
             button == "Right") {
    const bool right = button == "MenuRight" || button == "Right";
    HostOptionRow& row = *rows_[cursor];
    if (row.definition().SelectType == RowSelect::SelectOne) {
      row.step(pn, right ? 1 : -1);
    } else if (const std::size_t size = row.definition().size()) {
      entry = (entry + (right ? 1 : size - 1)) % size;
    }
    manager_.messages().broadcast(std::string(right ? "MenuRight" : "MenuLeft") +
                                  std::string(ShortName(pn)));
  } else if (button == "Select") {
    HostOptionRow& row = *rows_[cursor];
    if (row.definition().SelectType == RowSelect::SelectMultiple) row.choose(pn, entry);
  }
}

std::vector<std::string> OptionsScreen::details() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const HostOptionRow& row = *rows_[i];
    std::string line = row.definition().Name + ":";
    for (PlayerNumber pn : kPlayers) {
      if (!manager_.game().is_human_player(pn)) continue;
      line += std::string(" ") + std::string(ShortName(pn)) + (cursor_[idx(pn)] == i ? ">" : " ") +
              ChoiceText(row, pn);
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace qlv::host
