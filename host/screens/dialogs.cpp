/*
 * Runs one modal dialog at a time: text entry, prompt, menu of rows, number pad or context menu.
 * Opening one builds its tree into a scene of its own and plays "On". take() then hands each event
 * to the dialog, which updates its state and tree and returns nothing until it is done. When it
 * returns an answer, the dialog is closed first and the answer is called after, so a callback can
 * open the next dialog. Opening over an open dialog, or the end of the screen, cancels the open
 * one.
 */
#include "host/screens/dialogs.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "host/devices/display.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/scene.hpp"
#include "scene/text.hpp"

namespace qlv::host {
namespace {

constexpr const char* kFont = "Common Normal";
constexpr Color kWhite{1, 1, 1, 1}, kDim{0.62, 0.66, 0.78, 1}, kFocus{0.31, 0.89, 1, 1};

// What a press or key asks of a dialog.
enum class Ask { Nothing, Ok, Cancel, Left, Right, Up, Down, Erase };

// A button goes through FirstPress, while a key counts on every press type but Release. Game
// buttons and keys end in the same few requests, so the dialogs need not know which device was
// used.
Ask AskOf(const InputEvent& event) {
  if (const ButtonEvent* b = FirstPress(event)) {
    const std::string& g = b->GameButton;
    if (g == "Start" || g == "Center") return Ask::Ok;
    if (g == "Back") return Ask::Cancel;
    if (g == "Select") return Ask::Erase;
    if (g == "MenuLeft" || g == "Left") return Ask::Left;
    if (g == "MenuRight" || g == "Right") return Ask::Right;
    if (g == "MenuUp" || g == "Up") return Ask::Up;
    if (g == "MenuDown" || g == "Down") return Ask::Down;
  }
  if (const auto* k = std::get_if<KeyEvent>(&event); k && k->type != PressType::Release) {
    if (k->key == "Key_enter" || k->key == "Key_KP_enter") return Ask::Ok;
    if (k->key == "Key_escape") return Ask::Cancel;
    if (k->key == "Key_backspace") return Ask::Erase;
    if (k->key == "Key_left") return Ask::Left;
    if (k->key == "Key_right") return Ask::Right;
    if (k->key == "Key_up") return Ask::Up;
    if (k->key == "Key_down") return Ask::Down;
  }
  return Ask::Nothing;
}

// The text a key typed, when it typed any.
std::string TypedText(const InputEvent& event) {
  const auto* k = std::get_if<KeyEvent>(&event);
  if (!k || k->type == PressType::Release) return {};
  // One control character rejects the whole text, so a key that types one is left for AskOf to
  // read. The cast matters: bytes of UTF-8 from 0x80 up would be negative in a signed char and
  // pass for control characters.
  for (char c : k->text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};  // control characters
  return k->text;
}

// Characters of UTF-8 text (continuation bytes are not counted).
std::size_t Characters(const std::string& s) {
  // The top two bits of a continuation byte are 10. A two-byte character such as C3 A9 counts
  // once, because A9 & C0 is 80 and is skipped.
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

void PopCharacter(std::string& s) {
  // Bytes are dropped until a lead byte has gone, so no half character stays behind: 61 C3 A9
  // loses A9, then C3, and leaves 61. Empty text stays empty.
  while (!s.empty()) {
    const bool lead = (static_cast<unsigned char>(s.back()) & 0xc0) != 0x80;
    s.pop_back();
    if (lead) break;
  }
}

Value SetText(const std::string& text) {
  Value p = Value::table(true);
  p.as_table().set("text", text);
  return p;
}

// The text belongs to the parent; pointers the dialogs keep to it hold only as long as the tree
// does.
scene::Text& Label(scene::Frame& parent, const std::string& name, double x, double y,
                   const std::string& text, Color color = kWhite) {
  return parent.add(
      scene::Text::make(kFont).name(name).xy(x, y).diffuse(color).zoom(0.9).settext(text));
}

// The width of a key's label, with a little room, for the cursor to take.
double KeyWidth(const scene::Actor& key) {
  // Only the first child is looked at, and a key that starts with anything but a text gets 16. A
  // text 20 wide at zoom 0.9 gives 26; one 5 wide gives 12.5, raised to 16.
  const scene::Actor* first = key.child_count() > 0 ? key.child_at(0) : nullptr;
  const auto* text = dynamic_cast<const scene::Text*>(first);
  if (!text) return 16;
  return std::max(16.0, text->width() * text->state().zoom_x + 8);
}

std::size_t Wrap(std::size_t at, int d, std::size_t n) {
  if (n == 0) return 0;
  const long m = static_cast<long>(n);
  // In C++ the remainder of a negative number is negative, hence the second step: from 0 by -1
  // among 4, -1 % 4 is -1, plus 4 is 3. The casts to long keep the sum signed.
  return static_cast<std::size_t>(((static_cast<long>(at) + d) % m + m) % m);
}

// The answer a dialog gives once it is closed: `value`, to `done` when there is one.
template <typename Done, typename V>
std::function<void()> Answering(const Done& done, V value) {
  // The closure owns copies of the callback and the value and never refers to the dialog, which is
  // already closed when it runs.
  return [done, value = std::move(value)] {
    if (done) done(value);
  };
}

// The row a press of Up or Down moves to among n, wrapping; the same row for any other press.
std::size_t RowAfter(Ask ask, std::size_t row, std::size_t n) {
  if (ask == Ask::Up) return Wrap(row, -1, n);
  if (ask == Ask::Down) return Wrap(row, 1, n);
  return row;
}

}  // namespace

// One open dialog: its tree, what it does with input and how it answers.
class HostDialogs::Dialog {
 public:
  virtual ~Dialog() = default;
  virtual std::string kind() const = 0;
  // Builds the dialog's tree for a screen of that size.
  virtual std::unique_ptr<scene::Frame> build(const HostDialogs& host, double w, double h) = 0;
  // An event: the answer to give once the dialog is closed, when it is done.
  virtual std::function<void()> handle(const InputEvent& event) = 0;
  // Returns what to call when the dialog ends without an answer. The caller closes the dialog
  // first and then runs it.
  virtual std::function<void()> cancel() = 0;
  virtual std::string shown() const = 0;
};

namespace {

// The dialog's box and its question, in the middle of the screen.
scene::Frame Box(const std::string& kind, double w, double h, double box_h) {
  scene::Frame root = scene::Frame::make().name(kind);
  root.add(
      scene::Quad::make().name("Dim").size(w, h).xy(w / 2, h / 2).diffuse(Color{0, 0, 0, 0.5}));
  // The box leaves 20 at each side on a narrow screen and stops growing at 560: a width of 480
  // gives 440.
  const double box_w = std::min(w - 40, 560.0);
  // This quad is 4 larger than the box laid over it, which leaves an edge of 2 all round.
  root.add(scene::Quad::make()
               .name("Frame")
               .size(box_w + 4, box_h + 4)
               .xy(w / 2, h / 2)
               .diffuse(Color{0.31, 0.89, 1, 0.8}));
  root.add(scene::Quad::make()
               .name("Box")
               .size(box_w, box_h)
               .xy(w / 2, h / 2)
               .diffuse(Color{0.04, 0.05, 0.12, 1}));
  return root;
}

// A dialog answering its request's `done`; a cancel answers nothing.
template <typename Request>
class DialogOf : public HostDialogs::Dialog {
 public:
  explicit DialogOf(Request r) : r_(std::move(r)) {}
  std::function<void()> cancel() override {
    // nullopt tells a cancel apart from a real answer that happens to be empty text or index 0.
    return [done = r_.done] {
      if (done) done(std::nullopt);
    };
  }

 protected:
  Request r_;
};

class TextEntry final : public DialogOf<TextEntryRequest> {
 public:
  explicit TextEntry(TextEntryRequest r) : DialogOf(std::move(r)), text_(r_.initial) {}
  std::string kind() const override { return "TextEntry"; }
  std::unique_ptr<scene::Frame> build(const HostDialogs& host, double w, double h) override;
  std::function<void()> handle(const InputEvent& event) override {
    // Typed text is looked at before commands, so a key that types a character is never taken for
    // one. Enter or backspace reaches AskOf when its text is empty or a control character.
    const std::string typed = TypedText(event);
    if (!typed.empty()) {
      // A max_length of 0 means no limit. A piece of text goes in whole or not at all: with a
      // limit of 5 and four characters held, two more are both dropped.
      if (r_.max_length == 0 || Characters(text_) + Characters(typed) <= r_.max_length)
        text_ += typed;
      redraw();
      return nullptr;
    }
    switch (AskOf(event)) {
      case Ask::Ok:
        return [done = r_.done, text = text_] {
          if (done) done(text);
        };
      case Ask::Cancel:
        return cancel();
      case Ask::Erase:
        PopCharacter(text_);
        break;
      default:
        break;
    }
    redraw();
    return nullptr;
  }
  // A password shows one dot a character, on screen and to tests alike.
  std::string shown() const override {
    if (!r_.password) return text_;
    std::string dots;
    for (std::size_t i = 0; i < Characters(text_); ++i) dots += "\xE2\x80\xA2";
    return dots;
  }
  // Has to come before build(), which moves the underlay into the tree.
  void set_underlay(std::unique_ptr<scene::Frame> u) { underlay_ = std::move(u); }

 private:
  void redraw() {
    // answer_ is null until build() has run. The underscore is only drawn as a caret and is not
    // part of shown() or of the answer.
    if (answer_) answer_->settext(shown() + "_");
  }
  std::string text_;
  std::unique_ptr<scene::Frame> underlay_;
  scene::Text* answer_ = nullptr;
};

class Prompt final : public DialogOf<PromptRequest> {
 public:
  explicit Prompt(PromptRequest r) : DialogOf(std::move(r)) {
    // Keeps at_ a valid index whenever there are answers: a focus of 5 among three becomes 2. With
    // no answers it is 0 and must not be used to index.
    at_ = r_.answers.empty() ? 0 : std::min(r_.focused, r_.answers.size() - 1);
  }
  std::string kind() const override { return "Prompt"; }
  std::unique_ptr<scene::Frame> build(const HostDialogs& host, double w, double h) override;
  std::function<void()> handle(const InputEvent& event) override {
    switch (AskOf(event)) {
      case Ask::Ok:
        // With no answers there is no index to give, so Ok counts as a cancel.
        if (r_.answers.empty()) return cancel();
        return [done = r_.done, at = at_] {
          if (done) done(at);
        };
      case Ask::Cancel:
        return cancel();
      case Ask::Left:
        at_ = Wrap(at_, -1, r_.answers.size());
        break;
      case Ask::Right:
        at_ = Wrap(at_, 1, r_.answers.size());
        break;
      default:
        break;
    }
    redraw();
    return nullptr;
  }
  std::string shown() const override { return r_.answers.empty() ? "" : r_.answers[at_]; }
  void set_underlay(std::unique_ptr<scene::Frame> u) { underlay_ = std::move(u); }

 private:
  void redraw() {
    // The colours alone mark the answer when there is no cursor piece, since cursor_ is then null.
    for (std::size_t i = 0; i < answers_.size(); ++i)
      answers_[i]->diffuse(i == at_ ? kWhite : kDim);
    if (cursor_ && at_ < answers_.size())
      cursor_->stoptweening().linear(0.1).x(answers_[at_]->state().x);
  }
  // HostDialogs::prompt() reads the placed answers and sets cursor_ once the dialog is open.
  friend class qlv::host::HostDialogs;
  std::size_t at_ = 0;
  std::unique_ptr<scene::Frame> underlay_;
  // These point into the tree, which owns the actors.
  std::vector<scene::Text*> answers_;
  scene::Actor* cursor_ = nullptr;
};

class MiniMenu final : public DialogOf<MiniMenuRequest> {
 public:
  explicit MiniMenu(MiniMenuRequest r) : DialogOf(std::move(r)) {
    // Holds each starting choice inside its list, as RowText() indexes with it unchecked. Rows
    // without choices are left alone; RowText() shows them with nothing between the marks.
    for (MiniMenuRow& row : r_.rows)
      if (!row.choices.empty()) row.chosen = std::min(row.chosen, row.choices.size() - 1);
  }
  std::string kind() const override { return "MiniMenu"; }
  std::unique_ptr<scene::Frame> build(const HostDialogs& host, double w, double h) override;
  std::function<void()> handle(const InputEvent& event) override {
    const std::size_t n = r_.rows.size();
    const Ask ask = AskOf(event);
    switch (ask) {
      case Ask::Ok: {
        std::vector<std::size_t> chosen;
        // The answer holds one index per row, in row order, whichever row the cursor is on.
        for (const MiniMenuRow& row : r_.rows) chosen.push_back(row.chosen);
        return Answering(r_.done, chosen);
      }
      case Ask::Cancel:
        return cancel();
      case Ask::Up:
      case Ask::Down:
        row_ = RowAfter(ask, row_, n);
        break;
      case Ask::Left:
      case Ask::Right:
        // Guards a menu without rows. The choice wraps: Left from index 0 of three goes to 2, and
        // a row with no choices gets 0.
        if (row_ < n) {
          MiniMenuRow& row = r_.rows[row_];
          row.chosen = Wrap(row.chosen, ask == Ask::Left ? -1 : 1, row.choices.size());
        }
        break;
      default:
        break;
    }
    redraw();
    return nullptr;
  }
  std::string shown() const override { return RowText(row_); }
  // The theme's row background, one behind each row, and the menu's opening.
  void set_pieces(std::function<std::unique_ptr<scene::Frame>()> row,
                  std::unique_ptr<scene::Frame> opening) {
    // The row piece is a factory because each row needs a frame of its own; the opening is used
    // once and moved into the tree.
    row_piece_ = std::move(row);
    opening_ = std::move(opening);
  }

 private:
  std::string RowText(std::size_t i) const {
    if (i >= r_.rows.size()) return {};
    const MiniMenuRow& row = r_.rows[i];
    const std::string choice = row.choices.empty() ? "" : row.choices[row.chosen];
    return row.name + ":  \u2039 " + choice + " \u203a";
  }
  void redraw() {
    for (std::size_t i = 0; i < lines_.size(); ++i)
      lines_[i]->settext(RowText(i)).diffuse(i == row_ ? kFocus : kWhite);
    // frames_ stays empty without a row piece. Otherwise every frame is told on each redraw
    // whether it has the cursor, so a piece must bear being told the same thing again.
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      Value focus = Value::table(true);
      focus.as_table().set("on", i == row_);
      frames_[i]->playcommand("Focus", focus);
    }
  }
  std::size_t row_ = 0;
  std::vector<scene::Text*> lines_;
  std::vector<scene::Actor*> frames_;
  std::function<std::unique_ptr<scene::Frame>()> row_piece_;
  std::unique_ptr<scene::Frame> opening_;
};

class NumPad final : public DialogOf<NumPadRequest> {
 public:
  explicit NumPad(NumPadRequest r) : DialogOf(std::move(r)), value_(r_.initial) {
    // The default pad is four rows of three, 40 apart, filled row by row: key 4, counting from 0,
    // lands at (0, 0).
    if (r_.keys.empty())
      for (double y : {-40.0, 0.0, 40.0, 80.0})
        for (double x : {-40.0, 0.0, 40.0}) r_.keys.push_back({x, y});
    // The column count is used as a divisor when the cursor moves sideways, so it must not be 0.
    if (r_.columns <= 0) r_.columns = 3;
    const std::size_t n = r_.keys.size();
    // Digits first ("1" to "9", then "0" before the last key on a pad of twelve), the key that
    // takes a digit away and the one that finishes last.
    for (std::size_t i = 0; i < n; ++i) labels_.push_back(std::to_string((i + 1) % 10));
    // On twelve keys the loop has given 1 to 9, 0, 1, 2; the last three then become DEL, 0 and OK,
    // which makes up the bottom row.
    if (n >= 3) {
      labels_[n - 1] = "OK";
      labels_[n - 3] = "DEL";
      if (n == 12) labels_[n - 2] = "0";
    }
  }
  std::string kind() const override { return "NumPad"; }
  std::unique_ptr<scene::Frame> build(const HostDialogs& host, double w, double h) override;
  std::function<void()> handle(const InputEvent& event) override {
    const std::string typed = TypedText(event);
    // A typed digit goes straight into the value and leaves the cursor where it is. Any other text
    // falls through to the commands.
    if (typed.size() == 1 && typed[0] >= '0' && typed[0] <= '9') {
      add(typed);
      return nullptr;
    }
    const std::size_t n = keys_.size();
    const std::size_t cols = static_cast<std::size_t>(r_.columns);
    const std::size_t before = at_;
    switch (AskOf(event)) {
      case Ask::Ok: {
        // Ok acts on the key under the cursor, and only the one labelled OK ends the dialog; the
        // others edit the value.
        const std::string& label = labels_[at_];
        if (label == "OK")
          return [done = r_.done, value = value_] {
            if (done) done(value);
          };
        if (label == "DEL")
          PopCharacter(value_);
        else
          add(label);
        break;
      }
      case Ask::Cancel:
        return cancel();
      case Ask::Erase:
        PopCharacter(value_);
        break;
      case Ask::Left:
        // Sideways moves wrap within the row: with 3 columns, Left from key 3 is row start 3 plus
        // column 2, key 5.
        at_ = at_ - at_ % cols + Wrap(at_ % cols, -1, cols);
        break;
      case Ask::Right:
        at_ = at_ - at_ % cols + Wrap(at_ % cols, 1, cols);
        break;
      case Ask::Up:
        // A step of one row wraps over the whole pad: with 12 keys in 3 columns, Up from key 1
        // gives -2, which wraps to key 10 in the same column.
        at_ = Wrap(at_, -static_cast<int>(cols), n);
        break;
      case Ask::Down:
        at_ = Wrap(at_, static_cast<int>(cols), n);
        break;
      default:
        break;
    }
    // A sideways step in a short last row can pass the last key: with 11 keys in 3 columns, Left
    // from key 9 gives 11, so the cursor stays on 9.
    if (at_ >= n) at_ = before;
    focus(before);
    if (value_text_) value_text_->settext(value_);
    return nullptr;
  }
  std::string shown() const override { return value_; }
  std::string focused_key() const { return labels_.empty() ? "" : labels_[at_]; }

 private:
  void add(const std::string& digit) {
    // A max_digits of 0 means no limit. Counting bytes is enough here, as each added digit is one
    // byte.
    if (r_.max_digits == 0 || value_.size() < r_.max_digits) value_ += digit;
    if (value_text_) value_text_->settext(value_);
  }
  void focus(std::size_t before) {
    if (keys_.empty()) return;
    // LoseFocus is played only when the cursor has left a key, but GainFocus is played again even
    // when it stayed.
    if (before != at_) keys_[before]->playcommand("LoseFocus");
    keys_[at_]->playcommand("GainFocus");
    // The cursor is steered by commands alone: "Move" carries the key's place and "Fit" the width
    // of its label, so a cursor piece decides for itself how to follow.
    if (cursor_) {
      Value move = Value::table(true);
      move.as_table().set("x", r_.keys[at_].x);
      move.as_table().set("y", r_.keys[at_].y);
      cursor_->playcommand("Move", move);
      Value fit = Value::table(true);
      fit.as_table().set("width", KeyWidth(*keys_[at_]));
      cursor_->playcommand("Fit", fit);
    }
  }
  friend class qlv::host::HostDialogs;
  std::string value_;
  std::vector<std::string> labels_;
  std::size_t at_ = 0;
  std::vector<scene::Actor*> keys_;
  scene::Actor* cursor_ = nullptr;
  scene::Text* value_text_ = nullptr;
};

class ContextMenu final : public DialogOf<ContextMenuRequest> {
 public:
  static constexpr double kPitch = 28;
  static constexpr std::size_t kShown = 10;
  explicit ContextMenu(ContextMenuRequest r) : DialogOf(std::move(r)) {}
  // The kind is the request's screen name rather than a fixed word, and build() names the root the
  // same.
  std::string kind() const override { return r_.screen; }
  std::unique_ptr<scene::Frame> build(const HostDialogs& host, double w, double h) override;
  std::function<void()> handle(const InputEvent& event) override {
    const Ask ask = AskOf(event);
    // Ok on an empty menu has no row to answer with, so it cancels.
    if (ask == Ask::Cancel || (ask == Ask::Ok && r_.rows.empty())) return cancel();
    if (ask == Ask::Ok) return Answering(r_.done, row_);
    row_ = RowAfter(ask, row_, r_.rows.size());
    redraw();
    return nullptr;
  }
  std::string shown() const override { return row_ < r_.rows.size() ? r_.rows[row_] : ""; }

 private:
  struct Row {
    scene::Frame* row = nullptr;
    // Stays null when the request gives no row frame; the actors belong to the tree.
    scene::Actor* frame = nullptr;
    scene::Text* text = nullptr;
  };
  void redraw() {
    const std::size_t n = rows_.size();
    const std::size_t shown = std::min(n, kShown);
    // The window of rows around the cursor, the cursor as near its middle as the ends allow.
    const std::size_t first =
        std::min(row_ > shown / 2 ? row_ - shown / 2 : 0, n > shown ? n - shown : 0);
    // All rows stay in the tree and only those in the window are visible. With 20 rows, row 12
    // shows 7 to 16, while row 18 is held to the last window, 10 to 19.
    for (std::size_t i = 0; i < n; ++i) {
      const bool in = i >= first && i < first + shown;
      // Computed in floating point because rows above the window have negative slots. Ten shown
      // rows are centred on the container, from -126 to 126.
      const double slot = static_cast<double>(i) - static_cast<double>(first);
      rows_[i].row->visible(in).y((slot - (static_cast<double>(shown) - 1) / 2) * kPitch);
      rows_[i].text->diffuse(i == row_ ? kWhite : kDim);
      if (rows_[i].frame) rows_[i].frame->diffuse(i == row_ ? kLitRow : kRow);
    }
  }
  static constexpr Color kRow{0.06, 0.08, 0.18, 0.9}, kLitRow{0.2, 0.55, 0.7, 0.9};
  std::size_t row_ = 0;
  std::vector<Row> rows_;
};

// Null for an unset factory, which the number pad takes as the sign to use its own plain piece.
std::unique_ptr<scene::Frame> Made(const LayerFactory& factory) {
  return factory ? factory() : nullptr;
}

}  // namespace

std::unique_ptr<scene::Frame> TextEntry::build(const HostDialogs&, double w, double h) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("TextEntry"));
  // The underlay replaces both the box and the dimming behind it. It is moved out here, so a
  // dialog can be built only once.
  if (underlay_)
    root->add(std::move(underlay_));
  else
    root->add(Box("Plain", w, h, 120));
  Label(*root, "Question", w / 2, h / 2 - 40, r_.question);
  // Kept so that redraw() can rewrite the answer; going through shown() masks an initial password
  // as well.
  answer_ = &Label(*root, "Answer", w / 2, h / 2 + 16, shown() + "_");
  return root;
}

std::unique_ptr<scene::Frame> Prompt::build(const HostDialogs&, double w, double h) {
  // The theme's underlay, when it gives one, stands in for the plain box; it finds the question
  // and the answers by name ("Answer1Of2": the first of two).
  auto root = std::make_unique<scene::Frame>(underlay_ ? scene::Frame::make().name("Prompt")
                                                       : Box("Prompt", w, h, 140));
  if (underlay_) root->add(std::move(underlay_));
  Label(*root, "Question", w / 2, h / 2 - 30, r_.question);
  const std::size_t n = r_.answers.size();
  // Centres the answers as a group, 160 apart: three on a width of 640 stand at 160, 320 and 480.
  const double step = 160, first = w / 2 - step * (static_cast<double>(n) - 1) / 2;
  for (std::size_t i = 0; i < n; ++i)
    answers_.push_back(&Label(*root, "Answer" + std::to_string(i + 1) + "Of" + std::to_string(n),
                              first + step * static_cast<double>(i), h / 2 + 30, r_.answers[i]));
  return root;
}

std::unique_ptr<scene::Frame> MiniMenu::build(const HostDialogs&, double w, double h) {
  // The box grows with the rows: three give a height of 160, so on a screen 480 high the top is
  // 160 and the rows stand at 220, 250 and 280.
  const double pitch = 30, box_h = 70 + pitch * static_cast<double>(r_.rows.size());
  auto root = std::make_unique<scene::Frame>(Box("MiniMenu", w, h, box_h));
  const double top = h / 2 - box_h / 2;
  Label(*root, "Title", w / 2, top + 24, r_.title);
  for (std::size_t i = 0; i < r_.rows.size(); ++i) {
    const double y = top + 60 + pitch * static_cast<double>(i);
    // The frame goes in before the row's text so that it lies behind it.
    if (std::unique_ptr<scene::Frame> frame = row_piece_ ? row_piece_() : nullptr)
      frames_.push_back(
          &root->add(std::move(frame)).name("Frame" + std::to_string(i + 1)).xy(w / 2, y));
    lines_.push_back(&Label(*root, "Row" + std::to_string(i + 1), w / 2, y, ""));
  }
  if (opening_) root->add(std::move(opening_));
  // The row labels were made empty; this fills in their text and colours and sends the first
  // "Focus".
  redraw();
  return root;
}

std::unique_ptr<scene::Frame> ContextMenu::build(const HostDialogs&, double w, double h) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name(r_.screen));
  if (r_.underlay) root->add(std::move(r_.underlay));
  scene::Frame& container = root->add(scene::Frame::make().name("Container").xy(w / 2, h / 2));
  for (const std::string& text : r_.rows) {
    Row row;
    row.row = &container.add(scene::Frame::make());
    if (std::unique_ptr<scene::Frame> frame = r_.row_frame ? r_.row_frame() : nullptr)
      row.frame = &row.row->add(std::move(frame)).name("Frame");
    row.text = &Label(*row.row, "Text", 0, 0, text);
    // The limit is divided by the zoom set next: 275 at 0.8 comes to 220 on screen.
    row.text->maxwidth(220 / 0.8);
    row.text->zoom(0.8);
    rows_.push_back(row);
  }
  // Rows are added without a place of their own; this gives them their position and visibility.
  redraw();
  return root;
}

std::unique_ptr<scene::Frame> NumPad::build(const HostDialogs&, double w, double h) {
  auto root = std::make_unique<scene::Frame>(Box("NumPad", w, h, 260));
  scene::Frame& pad = root->add(scene::Frame::make().name("Pad").xy(w / 2, h / 2));
  // The theme's pieces place themselves: the cursor on "Move", the prompt where it is made.
  std::unique_ptr<scene::Frame> cursor = Made(r_.cursor);
  if (!cursor) {
    cursor = std::make_unique<scene::Frame>(scene::Frame::make());
    // The plain cursor answers the same two commands focus() sends to a theme's cursor, so focus()
    // needs no case for it.
    cursor->add(scene::Quad::make().size(16, 24).diffuse(kFocus))
        .on("Move",
            [](scene::Actor& a, const Value& m) {
              a.stoptweening().linear(0.1).xy(m.get("x").as_number(), m.get("y").as_number());
            })
        .on("Fit", [](scene::Actor& a, const Value& f) { a.setwidth(f.get("width").as_number()); });
  }
  cursor->name("Cursor");
  // The order of adding sets what covers what, so the cursor goes in either here, before the keys,
  // or after them, never both.
  if (!r_.cursor_on_top) cursor_ = &pad.add(std::move(cursor));
  for (std::size_t i = 0; i < r_.keys.size(); ++i) {
    std::unique_ptr<scene::Frame> key = Made(r_.key);
    if (!key) {
      key = std::make_unique<scene::Frame>(scene::Frame::make());
      // The label has to be the key's first child, since KeyWidth() measures only that one.
      key->add(scene::Text::make(kFont).name("Label"))
          .on("Set", [](scene::Actor& a, const Value& p) {
            static_cast<scene::Text&>(a).settext(p.get("text").to_plain_text());
          });
    }
    key->name("Key" + std::to_string(i + 1)).xy(r_.keys[i].x, r_.keys[i].y);
    scene::Frame& placed = pad.add(std::move(key));
    placed.playcommand("Set", SetText(labels_[i]));
    keys_.push_back(&placed);
  }
  if (r_.cursor_on_top) cursor_ = &pad.add(std::move(cursor));
  if (std::unique_ptr<scene::Frame> prompt = Made(r_.prompt)) {
    pad.add(std::move(prompt)).name("Prompt");
  }
  value_text_ = &Label(pad, "Value", r_.value_place.x, r_.value_place.y, value_);
  // Called with the current key, so no LoseFocus is played. It has to follow the loop and the
  // cursor, as it uses both to place the cursor for the first time.
  focus(at_);
  return root;
}

// ---- The dialogs' host

HostDialogs::HostDialogs(MessageBus& messages, const HostDisplay& display)
    : messages_(messages), display_(display) {}

// Defined here because Dialog is only declared to users of the header, and destroying the owned
// dialog needs the complete type.
HostDialogs::~HostDialogs() = default;

std::unique_ptr<scene::Frame> HostDialogs::piece(DialogPiece kind) const {
  std::unique_ptr<scene::Frame> out;
  // Each set factory is run and its result replaces the one before. With none set the result is
  // null, and the dialogs then keep their plain look.
  pieces_[static_cast<int>(kind)].each([&](const LayerFactory& f) {
    if (f) out = f();  // the latest one stands
  });
  return out;
}

Subscription HostDialogs::set_piece(DialogPiece kind, LayerFactory factory) {
  return pieces_[static_cast<int>(kind)].add(std::move(factory));
}

void HostDialogs::text_entry(TextEntryRequest request) {
  auto d = std::make_unique<TextEntry>(std::move(request));
  // The underlay must be in place before open(), which builds the tree at once.
  d->set_underlay(piece(DialogPiece::TextEntryUnderlay));
  open(std::move(d));
}

void HostDialogs::prompt(PromptRequest request) {
  auto d = std::make_unique<Prompt>(std::move(request));
  d->set_underlay(piece(DialogPiece::PromptUnderlay));
  // Taken before d is moved away; the dialog itself stays where it is, now owned by open_.
  Prompt& p = *d;
  open(std::move(d));
  // The cursor can be placed only after open(), because the answers get their positions when the
  // tree is built.
  if (std::unique_ptr<scene::Frame> cursor = piece(DialogPiece::PromptCursor);
      cursor && !p.answers_.empty()) {
    const scene::ActorState& at = p.answers_[p.at_]->state();
    cursor->name("Cursor").xy(at.x, at.y);
    scene::Frame& root = static_cast<scene::Frame&>(scene_->tree(0));
    p.cursor_ = &root.add(std::move(cursor));
    // The tree's own "On" was played inside open(), before this cursor was added, so it needs one
    // of its own.
    p.cursor_->playcommand("On");
  }
}

void HostDialogs::mini_menu(MiniMenuRequest request) {
  auto d = std::make_unique<MiniMenu>(std::move(request));
  d->set_pieces([this] { return piece(DialogPiece::MiniMenuRow); }, piece(DialogPiece::MiniMenuIn));
  open(std::move(d));
}

void HostDialogs::numpad(NumPadRequest request) {
  open(std::make_unique<NumPad>(std::move(request)));
}

void HostDialogs::context_menu(ContextMenuRequest request) {
  open(std::make_unique<ContextMenu>(std::move(request)));
}

void HostDialogs::open(std::unique_ptr<Dialog> dialog) {
  if (open_) {
    std::function<void()> cancelled = open_->cancel();
    close();
    if (cancelled) cancelled();
  }
  // The scope, made only when there is a runtime, lasts to the end of the function and so covers
  // both the building of the tree and its "On".
  std::optional<scene::Runtime::Scope> scope;
  if (runtime_) scope.emplace(*runtime_);
  scene_ = std::make_unique<scene::Scene>(messages_, nullptr, runtime_);
  scene_->attach(dialog->build(*this, display_.width(), display_.height())).playcommand("On");
  open_ = std::move(dialog);
}

void HostDialogs::close() {
  // The scene is dropped just below, so only what "Off" does at once takes effect; a tween it
  // starts is never shown.
  if (scene_ && scene_->tree_count() > 0) scene_->tree(0).playcommand("Off");
  // The dialog outlives its tree until the next update or close. Its pointers to actors no longer
  // hold, so it must not be handed input or redrawn.
  closing_ = std::move(open_);
  scene_.reset();
}

bool HostDialogs::take(const InputEvent& event) {
  if (!open_) return false;
  // An empty function means the dialog goes on. Closing before the answer runs leaves open_ empty,
  // so a dialog opened by the answer does not cancel this one.
  if (std::function<void()> answer = open_->handle(event)) {
    close();
    answer();
  }
  // An open dialog uses up every event, even one it does nothing with, so the caller can tell that
  // input was taken.
  return true;
}

void HostDialogs::update(double dt) {
  closing_.reset();
  if (scene_) scene_->update(dt);
}

// The pointer is good only while this dialog is open, as closing destroys the scene.
const scene::Actor* HostDialogs::tree() const {
  return scene_ && scene_->tree_count() > 0 ? &scene_->tree(0) : nullptr;
}

// The request still hears of it: its callback gets nullopt, just as when the player cancels.
void HostDialogs::screen_ended() {
  if (!open_) return;
  std::function<void()> cancelled = open_->cancel();
  close();
  if (cancelled) cancelled();
}

std::string HostDialogs::open_kind() const {
  return open_ ? open_->kind() : "";
}

std::string HostDialogs::shown_answer() const {
  return open_ ? open_->shown() : "";
}

}  // namespace qlv::host
