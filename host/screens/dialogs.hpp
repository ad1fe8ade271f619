#pragma once
// The host's stock dialogs in working form: text entry, prompt, mini menu and number pad. The
// open dialog is the screen manager's modal layer: it hangs on a scene of its own over the top
// screen, takes every input event first, is updated and pictured with the screen, and is
// cancelled when that screen ends. Its look is plain text on a dark box, with the theme's pieces
// (`Dialogs::set_piece`, the number pad's own pieces) where the theme gives them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/listener_list.hpp"
#include "platform/dialogs.hpp"
#include "platform/input.hpp"
#include "platform/messages.hpp"

namespace qlv::scene {
class Actor;
class Frame;
class Runtime;
class Scene;
}  // namespace qlv::scene

namespace qlv::host {

class HostDisplay;

// What the screen manager asks of a layer over its top screen.
class ModalLayer {
 public:
  virtual ~ModalLayer() = default;
  // Whether it took the event (an open dialog takes them all).
  virtual bool take(const InputEvent& event) = 0;
  virtual void update(double dt) = 0;
  // The tree to picture over the screen; null while nothing is open.
  virtual const scene::Actor* tree() const = 0;
  // The top screen ends.
  virtual void screen_ended() = 0;
};

// The engine's menu of actions on one thing (the profile manager's on one profile): a screen of
// its own over the top screen, which stays in sight behind it. Its tree is a frame named after
// the screen holding the screen's underlay and then its rows, the unnamed children of
// "Container" (centred on the screen, 28 apart; beyond ten they scroll in the same space), each
// with its frame behind its text. Up and Down move the cursor (the focused row's frame is lit);
// Start answers the row, Back nothing.
struct ContextMenuRequest {
  std::string screen;
  std::unique_ptr<scene::Frame> underlay;  // null: none
  std::vector<std::string> rows;
  std::function<std::unique_ptr<scene::Frame>()> row_frame;  // null, or giving null: none
  std::function<void(std::optional<std::size_t> row)> done;
};

class HostDialogs final : public Dialogs, public ModalLayer {
 public:
  HostDialogs(MessageBus& messages, const HostDisplay& display);
  ~HostDialogs() override;

  void text_entry(TextEntryRequest request) override;
  void prompt(PromptRequest request) override;
  void mini_menu(MiniMenuRequest request) override;
  void numpad(NumPadRequest request) override;
  void context_menu(ContextMenuRequest request);
  bool is_open() const override { return open_ != nullptr; }
  Subscription set_piece(DialogPiece kind, LayerFactory factory) override;

  bool take(const InputEvent& event) override;
  void update(double dt) override;
  const scene::Actor* tree() const override;
  void screen_ended() override;

  // The runtime of the dialogs' scene, in scope while one is built; null: the one in scope.
  void set_runtime(scene::Runtime* runtime) { runtime_ = runtime; }

  // The open dialog's kind ("TextEntry", "Prompt", "MiniMenu", "NumPad", or the context menu's
  // screen); empty when none.
  std::string open_kind() const;
  // What it shows as its answer so far (the text, the focused answer, ...), for tests.
  std::string shown_answer() const;

  class Dialog;

 private:
  void open(std::unique_ptr<Dialog> dialog);
  void close();
  std::unique_ptr<scene::Frame> piece(DialogPiece kind) const;

  MessageBus& messages_;
  const HostDisplay& display_;
  scene::Runtime* runtime_ = nullptr;
  std::unique_ptr<scene::Scene> scene_;
  std::unique_ptr<Dialog> open_;
  std::unique_ptr<Dialog> closing_;  // kept until the next update: its own handler may close it
  ListenerList<LayerFactory> pieces_[static_cast<int>(DialogPiece::Count)];
};

}  // namespace qlv::host
