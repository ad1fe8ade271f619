#pragma once
// The one record a play-link card is drawn from: words, flags and actions only; where each
// block goes is the card layout's. The card words build one for every state of a link, the
// card screen keeps the one it shows (and a held copy), and the layout draws it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/play_links.hpp"

namespace qlv::playlinks {

struct CardButton {
  std::string text;
  std::string kind;  // "primary" or "neutral" (empty counts as neutral)
  std::string action;
  bool operator==(const CardButton&) const = default;
};

struct CardProgress {
  std::int64_t bytes = 0, total = 0;
  bool operator==(const CardProgress&) const = default;
};

struct PlayLinkCardContent {
  std::string heading;
  bool song = false;
  PlayLinkState st;  // the song's words for the song block and the chart line
  std::string sentence;
  std::string tone;  // "bad" or empty
  std::vector<std::string> mods;
  std::string note;
  std::vector<PlayLinkProfile> chooser;
  int chosen = 1;  // from 1; outside the chooser counts as the first
  std::optional<CardProgress> progress;
  bool waiting = false;
  std::vector<CardButton> buttons;  // at most three are drawn
  std::optional<std::string> back;
  int focus = 1;               // from 1
  std::optional<int> pressed;  // a held card: that button lit, the others dim (0 dims all)
  bool keeps_row = false;

  bool operator==(const PlayLinkCardContent&) const = default;

  // The chooser's entry shown.
  const PlayLinkProfile* chosen_entry() const {
    if (chooser.empty()) return nullptr;
    if (chosen < 1 || chosen > static_cast<int>(chooser.size())) return &chooser.front();
    return &chooser[static_cast<std::size_t>(chosen - 1)];
  }
};

}  // namespace qlv::playlinks
