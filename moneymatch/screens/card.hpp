#pragma once
// The match card: one money match on one card, the same card in every state of the match. The
// matches screen decides what the card says (`MoneyMatchCardLook`); the card draws it on one
// grid of rows from its top, with one of three bodies (lines of text, the approval page's QR
// code beside each player's status, or the scores), a problem line, a clock line and up to
// three buttons that grow to a fingertip's height on touch screens.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "look/widget.hpp"
#include "moneymatch/words.hpp"
#include "platform/color.hpp"
#include "platform/qr_codes.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::moneymatch {

// The rows of a card w x h, as distances down from its top.
struct CardGrid {
  double k = 1;  // 1.2 upright: the rows from the heading to the clock line are scaled by it
  double button_h = 32;
  double heading = 0, terms = 0, rule = 0, names = 0, statuses = 0, body_from = 0;
  double body_end = 0, problem = 0, clock = 0, buttons = 0;
  double column = 0;  // the players' columns stand this far left and right of the middle
  double qr_size = 0, qr_top = 0;
};
CardGrid LayOutCard(double w, double h, bool portrait, double fingertip);

// A row of n buttons: each one's width, the labels' zoom and each one's centre from the middle.
struct ButtonRow {
  double width = 0, zoom = 0.8;
  std::vector<double> x;
};
// `held(label, zoom, width)`: the label can be held on a button that wide at that zoom.
ButtonRow LayOutButtons(double w, bool portrait, const std::vector<std::string>& labels,
                        const std::function<bool(const std::string&, double, double)>& held);

enum class CardButtonKind { Primary, Ending, Neutral };
struct CardButton {
  std::string text;
  CardButtonKind kind = CardButtonKind::Neutral;
};
struct CardText {
  std::string text;
  std::optional<Color> color;
};
struct CardCodeSide {
  std::string status;
  std::optional<Color> color;
  std::string detail;
};
enum class CardLayout { None, Text, Code, Scores };

struct CardScores {
  MoneyMatchScoreTable table;
  std::optional<int> winner;  // 1 the left, 2 the right
  std::string label, tie_label;
};

// What the card draws; every field may be missing.
struct MoneyMatchCardLook {
  bool pink = false;
  std::string heading, terms;
  std::optional<std::array<std::optional<CardText>, 2>> names;
  std::array<std::optional<CardText>, 2> status;
  CardLayout layout = CardLayout::Text;
  std::vector<std::string> body;
  std::string code_url;
  std::array<CardCodeSide, 2> code_sides;
  std::optional<CardScores> scores;
  std::string problem, note;
  std::optional<CardText> clock;
  std::vector<CardButton> buttons;
  int focus = 1;
  bool busy = false;
};

inline constexpr Color kProblemColor{1.0, 0x6b / 255.0, 0x6b / 255.0, 1};
inline constexpr std::size_t kCardBodyLines = 3, kCardSongs = 5;

// Which totals are drawn bright: the winner's once there is one, else the higher (both level).
std::array<bool, 2> BrightTotals(const CardScores& scores);

// The card's own words: the mark between the names, a song without a play, a song without a
// title (with its number).
struct CardWords {
  std::string versus = "VS", no_play = "-", song_number = "Song %d";
};

class MoneyMatchCard final : public Look::Widget {
 public:
  // The card's middle at (screen width / 2, y).
  using QrMaker = std::function<std::optional<QrRows>(std::string_view url)>;
  MoneyMatchCard(System& sys, double w, double h, double y,
                 std::function<MoneyMatchCardLook()> look, QrMaker qr, CardWords words);
  // Asks the look once and sets every part from it.
  void Draw();
  // The button (1 to 3) whose edge holds the screen point, none when no shown one does.
  std::optional<int> ButtonAt(double x, double y) const;
  const CardGrid& grid() const { return grid_; }
  const MoneyMatchCardLook& drawn() const { return drawn_; }
  // The URL of the QR code drawn, empty when none.
  const std::string& code_url() const { return qr_url_; }

 private:
  void Build() override;
  void DrawText(const MoneyMatchCardLook& look);
  void DrawCode(const MoneyMatchCardLook& look);
  void DrawScores(const MoneyMatchCardLook& look);
  void DrawButtons(const MoneyMatchCardLook& look);
  const ButtonRow& RowFor(const std::vector<std::string>& labels);
  double Width(std::string_view text, double zoom);
  double Y(double from_top) const { return from_top - h_ / 2; }

  double w_, h_, y_;
  bool portrait_ = false;
  std::function<MoneyMatchCardLook()> look_;
  QrMaker qr_maker_;
  CardWords words_;
  CardGrid grid_;
  MoneyMatchCardLook drawn_;
  std::string qr_url_;
  bool qr_empty_ = true;
  std::map<std::string, ButtonRow> rows_;
  ButtonRow shown_row_;
  std::size_t shown_buttons_ = 0;

  Part<scene::Frame> gold_, pink_, gold_heading_, pink_heading_;
  Part<scene::Text> terms_, mark_, problem_, clock_, measure_;
  std::array<Part<scene::Text>, 2> names_, status_;
  std::array<Part<scene::Text>, kCardBodyLines> body_;
  Part<scene::Frame> qr_;
  Part<scene::Mesh> modules_;
  std::array<Part<scene::Text>, 2> big_, detail_;
  Part<scene::Frame> scores_;
  std::array<Part<scene::Text>, 2> totals_, ties_;
  Part<scene::Text> label_, tie_label_;
  std::array<std::array<Part<scene::Text>, 2>, kCardSongs> song_scores_;
  std::array<Part<scene::Text>, kCardSongs> titles_, numbers_;
  struct ButtonParts {
    Part<scene::Frame> frame;
    Part<scene::Quad> edge, fill;
    Part<scene::Text> label;
  };
  std::array<ButtonParts, 3> buttons_;
};

}  // namespace qlv::moneymatch
