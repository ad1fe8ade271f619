#pragma once
// The engine's stock dialogs, each opened over the top screen: it takes every player's input
// while it is up, answers its caller once and closes. An answer of nothing is a cancel (Back, or
// the dialog's screen going away). One dialog is up at a time; opening another while one is up
// cancels the first.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/screens.hpp"
#include "platform/subscription.hpp"

namespace qlv {

// A text typed on the keyboard (or the on-screen keys of a scenario's `type`).
struct TextEntryRequest {
  std::string question;
  std::string initial;
  std::size_t max_length = 0;  // 0: no limit (characters, not bytes)
  std::function<void(std::optional<std::string> answer)> done;
  bool password = false;  // what is typed is hidden: shown as dots, never logged
};

// A question with its answers side by side ("Yes", "No").
struct PromptRequest {
  std::string question;
  std::vector<std::string> answers;
  std::size_t focused = 0;  // the answer the cursor starts on
  std::function<void(std::optional<std::size_t> answer)> done;
};

// A few rows, each with its choices.
struct MiniMenuRow {
  std::string name;
  std::vector<std::string> choices;
  std::size_t chosen = 0;
};
struct MiniMenuRequest {
  std::string title;
  std::vector<MiniMenuRow> rows;
  // The choice of every row, in row order.
  std::function<void(std::optional<std::vector<std::size_t>> chosen)> done;
};

// A number typed on a pad of keys: digits, one that takes the last digit away and one that
// finishes. The theme gives the pieces; the stock dialog lays them out and moves the cursor.
struct NumPadKeyPlace {
  double x = 0, y = 0;
};
struct NumPadRequest {
  std::string name;
  std::vector<NumPadKeyPlace> keys;  // row by row, `columns` a row
  int columns = 3;
  NumPadKeyPlace value_place, prompt_place;
  std::string initial;
  std::size_t max_digits = 0;  // 0: no limit
  // The pieces: the cursor ("Move" {x, y}, "Fit" {width}), a key ("Set" {text}, "GainFocus",
  // "LoseFocus") and the prompt ("Set" {text}); each made once (a key once per key).
  LayerFactory cursor, key, prompt;
  bool cursor_on_top = false;
  std::function<void(std::optional<std::string> value)> done;
};

// The kinds of the theme's pieces of the stock dialogs.
enum class DialogPiece {
  TextEntryUnderlay,  // behind the text entry (answers "On" as it opens, "Off" as it closes)
  PromptCursor,       // on the prompt's focused answer
  // Behind the prompt in place of its plain box (answers "On" as it opens, "Off" as it closes);
  // beside it, the question is the child "Question" and the answers "Answer1Of2", "Answer2Of2".
  PromptUnderlay,
  MiniMenuRow,  // behind each row of the mini menu ("Focus" {on} as the cursor moves)
  MiniMenuIn,   // the mini menu's opening (answers "On" as it opens, on the menu's tree)
  Count         // how many kinds there are
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void text_entry(TextEntryRequest request) = 0;
  virtual void prompt(PromptRequest request) = 0;
  virtual void mini_menu(MiniMenuRequest request) = 0;
  virtual void numpad(NumPadRequest request) = 0;
  virtual bool is_open() const = 0;
  // The theme's piece of that kind while the handle lives.
  [[nodiscard]] virtual Subscription set_piece(DialogPiece kind, LayerFactory factory) = 0;
};

}  // namespace qlv
