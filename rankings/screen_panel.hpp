#pragma once
// The rankings screen's side panel: what it draws for the row under the cursor (a heading, a
// body, a rank with whose it is, a detail and a foot cut at the panel's bottom a whole line at a
// time), on a glass panel of the look. The rival comparison pages hand it the same record.

#include <optional>
#include <string>

#include "look/widget.hpp"
#include "scene/text.hpp"

namespace qlv::rankings {

struct RankingsPanelContent {
  std::optional<std::string> heading, body, detail;
  std::optional<std::string> big;   // a rank such as "#12"
  std::optional<std::string> name;  // whose rank
  bool mine = false;                // the rank is a player here's
  std::optional<std::string> foot;
  bool operator==(const RankingsPanelContent&) const = default;
};

// How many of a text's lines fit between its top and the panel's room's bottom, `line` tall
// each: the smaller of its lines and floor(room / line), at least 0.
int LinesKept(int lines, double room, double line);

class RankingsPanel final : public Look::Widget {
 public:
  RankingsPanel(System& sys, double w, double h);
  // Draws the content; the same content again changes nothing.
  void Show(const RankingsPanelContent& content);
  const RankingsPanelContent& shown() const { return shown_; }
  // The foot's lines kept on the last Show.
  int foot_lines() const { return foot_lines_; }

 private:
  void Build() override;
  double Place(scene::Text& text, const std::optional<std::string>& words, double top);

  double w_, h_;
  RankingsPanelContent shown_;
  bool drawn_ = false;
  int foot_lines_ = 0;
  Part<scene::Frame> heading_, rank_, name_;
  Part<scene::Text> body_, detail_, foot_, measure_;
  Part<scene::Actor> rule_;
};

}  // namespace qlv::rankings
